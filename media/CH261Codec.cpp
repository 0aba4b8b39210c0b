#include "media/CH261Codec.h"

#include "media/CH261EncoderDriver.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261PacketOrder.h"
#include "media/H261PayloadHeader.h"

#include <thread>

namespace {

constexpr int kQcifWidth = 176;
constexpr int kQcifHeight = 144;

} // namespace

struct CH261Codec::SlotDecoder
{
    // Reassembly and decoding state is kept per slot, so packets of different participants never
    // mix in one picture.
    explicit SlotDecoder(bool intra) : intraOnly(intra) {}

    // Both kinds decode through libavcodec, which also takes predicted blocks; the kind is kept
    // as the first packet chose it.
    bool intraOnly;
    H261PacketOrder order;
    H261Depacketizer depacketizer;
    H261Decoder decoder;
    VideoPicture picture;
};

CH261Codec::CH261Codec(CRTPManager* manager, int direction, int sessionType, CMediaNotify* notify,
                       CVideoWindow* videoWindow, CVideoWindow* captureParent, int sendRate,
                       std::string device)
    : CMediaCodec(direction, kPayloadType), m_manager(manager), m_sessionType(sessionType), m_notify(notify),
      m_videoWindow(videoWindow), m_captureParent(captureParent), m_sendRate(sendRate),
      m_device(std::move(device))
{}

CH261Codec::~CH261Codec()
{
    Close();
}

void CH261Codec::Install(const std::string& device)
{
    // The factory holds its own copy of device, so the caller's string need not outlive this call.
    // The other arguments are read from the manager whenever a codec is made.
    CRTPManager::SetVideoCodecFactory(
        [device](CRTPManager& manager, bool receive) -> std::unique_ptr<CMediaCodec> {
            return std::make_unique<CH261Codec>(
                &manager, receive ? kDecoder : kEncoder, manager.GetSessionType(), manager.GetNotify(),
                static_cast<CVideoWindow*>(manager.GetVideoWindow()),
                static_cast<CVideoWindow*>(manager.GetCaptureParent()), manager.GetSendRate(), device);
        });
}

bool CH261Codec::Open(CRTPManager& manager)
{
    m_manager = &manager;
    m_renderer = std::make_unique<CVideoRenderer>(m_manager, m_videoWindow, m_sessionType);
    if (GetDirection() == kEncoder) {
        const int quality = manager.GetQuality();
        // A quality of 1 to 31 is used directly as the quantizer; anything else, such as 0 or 50,
        // gives 4.
        m_settings.quantizer = quality >= 1 && quality <= 31 ? quality : 4;
        m_settings.backgroundFill = 20;
        m_settings.frameRate = 15;
        m_renderer->SetSize(kQcifWidth, kQcifHeight);
    }
    return true;
}

void CH261Codec::Close()
{
    // The thread that runs Read or Write must have ended, because its driver and decoders are
    // freed here. The live pointer is cleared before the driver goes, so a later Interrupt finds
    // null.
    Interrupt();
    m_liveDriver = nullptr;
    m_driver.reset();
    for (auto& decoder : m_decoders)
        decoder.reset();
}

void CH261Codec::Interrupt()
{
    // The flag is never cleared again, so pauses that begin after this return at once.
    std::lock_guard lock(m_waitLock);
    m_interrupted = true;
    if (CH261EncoderDriver* driver = m_liveDriver.load())
        driver->Interrupt();
    m_wake.notify_all();
}

bool CH261Codec::Pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_waitLock);
    // True when the full time passed, false when interrupted. The predicate is tested before
    // waiting, so an earlier Interrupt is not missed.
    return !m_wake.wait_for(lock, duration, [this] { return m_interrupted; });
}

int CH261Codec::SetCapturePos(int x, int y)
{
    // Read passes the position to the driver when it makes it; a change after that does not reach
    // the driver.
    m_captureX = x;
    m_captureY = y;
    return 1;
}

int CH261Codec::GetDecoderKind(int slot) const
{
    if (slot < 0 || slot >= kSlots || !m_decoders[slot])
        return -1;
    return m_decoders[slot]->intraOnly ? 1 : 0;
}

bool CH261Codec::Read(std::uint8_t* buffer, int& length, CRTPFrame& frame, int& level)
{
    level = 0;
    if (GetDirection() != kEncoder)
        return false;
    if (!m_driver) {
        // Made on first use, on the transmit thread; this starts the camera.
        m_driver = std::make_unique<CH261EncoderDriver>(m_sessionType, m_notify, m_captureParent, m_captureX,
                                                        m_captureY, m_sendRate, m_device,
                                                        m_settings.quantizer, m_settings.backgroundFill);
        m_driver->Start();
        // Publishing the driver and testing the flag under one lock closes a gap: an Interrupt
        // that came earlier is passed on here, and a later one finds m_liveDriver set.
        std::lock_guard lock(m_waitLock);
        m_liveDriver = m_driver.get();
        if (m_interrupted)
            m_driver->Interrupt();
    }
    if (!m_driver->IsConnected()) {
        // Without a camera a one-byte packet goes out every second.
        buffer[0] = 0;
        length = 1;
        frame.SetMarker(false);
        Pause(kKeepAlivePause);
        return true;
    }
    // False ends the transmit loop, unlike the zero length with true below, which just means
    // nothing to send this time.
    if (!m_renderer || m_renderer->GetWidth() == 0)
        return false;
    if (!m_sendEnabled) {
        // Pictures are still taken while sending is off, so the camera keeps running.
        m_driver->GrabAndDrop();
        length = 0;
        return true;
    }
    return Encode(buffer, length, frame);
}

bool CH261Codec::Encode(std::uint8_t* buffer, int& length, CRTPFrame& frame)
{
    const int room = length;
    length = 0;
    // A new picture is taken once the last one's packets are gone, so the timestamp set below fits
    // the packet being handed out.
    if (!m_driver->HasPacket()) {
        // The exchange reads and clears the request in one step; one that arrives during coding
        // stays set for the next picture.
        if (m_resetPending.exchange(false))
            m_driver->ResetReference();
        if (!m_driver->GrabAndEncode())
            return true;
    }
    bool marker = false;
    length = m_driver->TakePacket(buffer, room, marker);
    frame.SetMarker(marker);
    frame.SetTimestamp(m_driver->GetTimestamp());
    return true;
}

bool CH261Codec::Write(const std::uint8_t* buffer, int length, const CRTPFrame& frame, int& used)
{
    // The whole payload is always consumed: the receive loop asks again while bytes are left.
    used = length;
    if (GetDirection() != kDecoder)
        return false;
    const int slot = m_manager ? m_manager->FindIndexByVideoSSRC(frame.GetSyncSource()) : 0;
    if (slot < 0 || slot >= kSlots) {
        std::this_thread::yield();
        return true;
    }
    auto& decoder = m_decoders[slot];
    const bool tooShort = buffer == nullptr || length <= 3;
    const bool rejected = !tooShort && H261PayloadHeader::Unpack(buffer).gobn > 12;
    if (tooShort || rejected) {
        // Its number still goes into the order (with nothing in it), so that no gap waits for it.
        if (decoder)
            Feed(*decoder, slot, nullptr, 0, frame);
        if (tooShort)
            Pause(kShortPayloadPause);
        return tooShort;
    }
    if (!decoder)
        decoder = std::make_unique<SlotDecoder>(H261PayloadHeader::Unpack(buffer).intra);
    Feed(*decoder, slot, buffer, length, frame);
    return true;
}

void CH261Codec::Feed(SlotDecoder& decoder, int slot, const std::uint8_t* buffer, int length,
                      const CRTPFrame& frame)
{
    decoder.order.Add(buffer, static_cast<size_t>(length), frame.GetMarker(), frame.GetSequenceNumber(),
                      H261PacketOrder::Clock::now());
    for (const auto& packet : decoder.order.Take())
        if (!packet.payload.empty())
            decoder.depacketizer.AddPacket(packet.payload.data(), packet.payload.size(), packet.marker,
                                           packet.sequence);
    for (const auto& picture : decoder.depacketizer.TakePictures())
        if (decoder.decoder.Decode(picture, decoder.picture))
            Render(decoder, slot);
}

void CH261Codec::Render(SlotDecoder& decoder, int slot)
{
    // Covers a codec that was given no renderer through Open or SetRenderer. All slots share this
    // one, so its size is compared again for each picture.
    if (!m_renderer)
        m_renderer = std::make_unique<CVideoRenderer>(m_manager, m_videoWindow, m_sessionType);
    // The picture size comes from the stream.
    if (decoder.picture.width != m_renderer->GetWidth() || decoder.picture.height != m_renderer->GetHeight())
        m_renderer->SetSize(decoder.picture.width, decoder.picture.height);
    m_renderer->Draw(decoder.picture, slot);
}
