/*
 * Turns camera pictures into a queue of H.261 packets. GrabAndEncode fills the queue and stamps
 * the picture, and TakePacket empties it; the caller drains one picture before coding the next,
 * since they share one timestamp.
 */
#include "media/CH261EncoderDriver.h"

#include "media/H261Packetizer.h"

#include <algorithm>

CH261EncoderDriver::CH261EncoderDriver(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent,
                                       int x, int y, int sendRate, std::string device, int quantizer,
                                       int backgroundFill)
    : m_camera(sessionType, notify, captureParent, x, y, sendRate, std::move(device)),
      m_start(std::chrono::steady_clock::now())
{
    m_encoder.SetQuantizer(quantizer);
    m_encoder.SetBackgroundFill(backgroundFill);
}

CH261EncoderDriver::~CH261EncoderDriver()
{
    m_camera.Stop();
}

bool CH261EncoderDriver::GrabAndDrop()
{
    CVideoFrame frame;
    return m_camera.Grab(frame) != 0;
}

bool CH261EncoderDriver::GrabAndEncode()
{
    CVideoFrame frame;
    // A picture of any other size counts as none, because the encoder takes exactly kPictureBytes.
    if (!m_camera.Grab(frame) || frame.size != H261Encoder::kPictureBytes)
        return false;
    // Time since construction, so 500 ms gives 45000. The cast wraps modulo 2^32, after about 13
    // hours.
    const auto now = std::chrono::steady_clock::now();
    // One timestamp per picture, on the 90 kHz clock.
    m_timestamp = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count() * 90);
    H261CodedPicture coded;
    m_encoder.Encode(frame.data, coded);
    for (auto& packet : H261Packetizer::Packetize(coded, true))
        m_packets.push_back(std::move(packet));
    return true;
}

int CH261EncoderDriver::TakePacket(std::uint8_t* out, int room, bool& marker)
{
    marker = false;
    // A packet larger than room stays at the front of the queue.
    if (m_packets.empty() || static_cast<int>(m_packets.front().size()) > room)
        return 0;
    const std::vector<std::uint8_t> packet = std::move(m_packets.front());
    m_packets.pop_front();
    std::copy(packet.begin(), packet.end(), out);
    // Three queued packets give false, false, true.
    marker = m_packets.empty();
    return static_cast<int>(packet.size());
}
