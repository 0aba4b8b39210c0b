#include "media/CMediaChannel.h"

#include "media/CChannelThread.h"
#include "media/CMediaCodec.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/CRTPSession.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// 50 ms at 8 timestamp units per millisecond, so 400 units.
constexpr int kJitterDelayUnits = 50 * 8;

} // namespace

CMediaChannel::CMediaChannel(CRTPManager& manager, int direction, CRTPSession* session)
    : m_manager(manager), m_session(session), m_receive(direction == kReceive)
{
    m_codec = m_manager.CreateCodec(m_receive);
}

CMediaChannel::~CMediaChannel()
{
    Close();
}

int CMediaChannel::Start(int sessionType)
{
    if (!m_codec || !m_session)
        return 0;
    // Remembered apart from the thread, so that a Start after a failed Resume does not open the
    // codec twice.
    if (!m_codecOpened) {
        if (!m_codec->Open(m_manager))
            return 0;
        m_codecOpened = true;
    }
    if (m_thread)
        return 1;
    m_thread = std::make_unique<CChannelThread>(*this, m_receive);
    if (sessionType == 3 || sessionType == 5)
        m_thread->SetPriority(CChannelThread::kPriorityBelowNormal);
    if (m_thread->Resume() != 1) {
        m_thread.reset();
        return 0;
    }
    return 1;
}

void CMediaChannel::Close()
{
    if (m_closeDone)
        return;
    m_closeDone = true;
    // Closing the session comes first because the loop may be blocked in it; the join below would
    // otherwise wait on that call.
    if (m_thread && m_session)
        m_session->Close(m_receive ? 1 : 0);
    // No thread can exist here, since Start makes one after the codec has opened. The destructor
    // frees the unopened codec.
    if (!m_codecOpened)
        return;
    // Set before the codec is interrupted, so a receive loop woken from a codec wait sees it and
    // leaves.
    m_closed = true;
    m_codec->Interrupt();
    if (m_thread) {
        // Every blocking call of the loops is bounded or woken by the session's close, so the
        // join ends; nothing the loop uses is freed before it has.
        while (!m_thread->Wait(1000)) {
        }
        m_thread.reset();
    }
    // The mixer thread decodes with this channel's codec: it ends before the codec does.
    if (m_receive && m_session)
        m_session->StopReader();
    m_codec->Close();
    m_codec.reset();
}

void CMediaChannel::Transmit()
{
    const int framesPerPacket = m_manager.GetFramesPerPacket();
    CRTPFrame frame(framesPerPacket * 2048);
    frame.SetPayloadType(m_codec->GetPayloadType());
    const unsigned int frameTime = m_codec->GetFrameTime();
    const bool audio = m_codec->IsAudio();
    std::uint32_t timestamp = 0;
    int bytes = 0;
    int frames = 0;
    bool silent = true;
    for (;;) {
        // In: the room left after the frames already gathered. Out: the bytes the codec added, 0
        // for silence or nothing to send.
        int length = frame.GetPayloadCapacity() - bytes;
        int level = 0;
        if (!m_codec->Read(frame.GetPayloadPtr() + bytes, length, frame, level))
            break;
        m_session->UpdateTalkState(0, level);
        if (m_stop)
            break;
        bool full = false;
        if (audio) {
            // The first sound after silence gets the marker, which starts a talk spurt. Silence
            // sends a part-filled packet at once: with three frames per packet and two gathered,
            // those two go out.
            if (silent && length > 0) {
                frame.SetMarker(true);
                silent = false;
            } else if (!silent && length == 0) {
                silent = true;
                full = bytes > 0;
            }
        }
        if (length > 0) {
            // Audio stamps each packet by its first frame; a video codec stamps each picture itself.
            if (audio && frames == 0)
                frame.SetTimestamp(timestamp);
            bytes += length;
            // Rounds up to units of 2048 bytes: 1 to 2048 bytes count as one frame, 2049 as two.
            frames += (length + 2047) / 2048;
        }
        if (frames >= framesPerPacket || full) {
            frame.SetPayloadSize(bytes);
            m_lastSend = std::chrono::steady_clock::now();
            if (!m_session->SendRTP(frame))
                break;
            // An audio marker belongs to one packet. Video keeps the flag, as its codec sets it
            // for each packet.
            if (audio)
                frame.SetMarker(false);
            bytes = 0;
            frames = 0;
        }
        // Moves on during silence too, so the next talk spurt's timestamp shows the gap.
        timestamp += frameTime;
    }
}

bool CMediaChannel::DecodePayload(const std::uint8_t* data, int length, CRTPFrame& frame, std::uint32_t& t)
{
    const unsigned int frameTime = m_codec->GetFrameTime();
    for (int offset = 0; offset < length;) {
        int used = 0;
        if (!m_codec->Write(data + offset, length - offset, frame, used)) {
            std::fputs("ok false\n", stderr);
            return false;
        }
        // A codec that used nothing has nothing more to take from this payload.
        if (used <= 0)
            return true;
        offset += used;
        t += frameTime * static_cast<unsigned int>(m_codec->GetFramesIn(used));
    }
    return true;
}

void CMediaChannel::Receive()
{
    if (m_codec->IsAudio())
        m_session->SetJitterBuffer(kJitterDelayUnits, m_codec.get());
    CRTPFrame frame(2048);
    frame.SetTimestamp(0);
    const unsigned int frameTime = m_codec->GetFrameTime();
    const auto frameDuration = std::chrono::milliseconds(frameTime / std::max(1u, m_codec->GetTimeUnits()));
    int mismatches = 0;
    if (!m_session->ReadData(0, frame))
        return;
    for (;;) {
        std::uint32_t t = frame.GetTimestamp();
        if (frame.GetPayloadSize() == 0) {
            // Nothing is due: a frame of silence written now would sit in the player ahead of the
            // next packet and delay it. A player left without data plays silence by itself, so
            // the loop waits for the next arrival instead, at most one frame's time.
            m_session->WaitData(frameDuration);
            t += frameTime;
        } else {
            if (frame.GetPayloadType() == m_codec->GetPayloadType())
                mismatches = 0;
            else if (mismatches < kMismatchLimit)
                ++mismatches;
            if ((mismatches == 0 || mismatches >= kMismatchLimit) &&
                !DecodePayload(frame.GetPayloadPtr(), frame.GetPayloadSize(), frame, t))
                std::this_thread::sleep_for(frameDuration);
        }
        if (m_closed)
            break;
        if (!m_session->ReadData(t, frame)) {
            std::fputs("Receive thread Close\n", stderr);
            break;
        }
    }
}
