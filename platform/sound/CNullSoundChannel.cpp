/*
 * Keeps a running sample position and lets the pacer hold the caller back: a recorder until its
 * samples would exist, a player until they would fit in the buffer.
 */
#include "platform/sound/CNullSoundChannel.h"

#include <algorithm>
#include <cstring>

CNullSoundChannel::CNullSoundChannel(Direction direction, bool paced)
    : CSoundChannel("null", direction), m_pacer(paced), m_bufferSamples(2 * 240)
{}

bool CNullSoundChannel::SetBuffers(int size, int count)
{
    if (size <= 0 || count <= 0)
        return false;
    m_bufferSamples = std::int64_t{size} * count / kBytesPerSample;
    return true;
}

bool CNullSoundChannel::Read(void* buffer, int bytes)
{
    if (GetDirection() != Direction::Recorder || !buffer || bytes < 0 || bytes % kBytesPerSample)
        return false;
    m_position += bytes / kBytesPerSample;
    m_pacer.WaitUntil(m_position);
    std::memset(buffer, 0, bytes);
    return true;
}

bool CNullSoundChannel::Write(const void* buffer, int bytes)
{
    if (GetDirection() != Direction::Player || !buffer || bytes < 0 || bytes % kBytesPerSample)
        return false;
    // A player that was left without data has played silence meanwhile.
    m_position = std::max(m_position, m_pacer.ElapsedSamples());
    // With 480 buffered samples, two 240-sample writes return immediately, and a third waits for
    // position 720 - 480 = 240, 30 ms after the start.
    m_position += bytes / kBytesPerSample;
    m_pacer.WaitUntil(m_position - m_bufferSamples);
    return true;
}
