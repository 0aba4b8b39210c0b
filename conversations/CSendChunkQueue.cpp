#include "conversations/CSendChunkQueue.h"

#include <algorithm>
#include <cerrno>

#include <sys/uio.h>
#include <unistd.h>

namespace {

// Reads into the bodies in order until they are full or the file ends: the bytes read, or -1.
long ReadInto(int fd, iovec* bodies, std::size_t count)
{
    long total = 0;
    std::size_t first = 0;
    while (first < count) {
        ssize_t n = ::readv(fd, bodies + first, static_cast<int>(count - first));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        total += n;
        while (n > 0) {
            const auto step = std::min(static_cast<std::size_t>(n), bodies[first].iov_len);
            bodies[first].iov_base = static_cast<std::uint8_t*>(bodies[first].iov_base) + step;
            bodies[first].iov_len -= step;
            n -= static_cast<ssize_t>(step);
            if (bodies[first].iov_len == 0)
                ++first;
        }
    }
    return total;
}

} // namespace

bool CSendChunkQueue::Fill(int fd, std::size_t chunks)
{
    if (m_count > 0 || m_end)
        return true;
    chunks = std::clamp<std::size_t>(chunks, 1, kSlots);
    iovec bodies[kSlots];
    for (std::size_t i = 0; i < chunks; ++i)
        bodies[i] = {m_frames.data() + i * kFrameSize + ftframe::kHeaderSize, ftframe::kMaxChunk};
    const long got = ReadInto(fd, bodies, chunks);
    if (got < 0)
        return false;
    const auto bytes = static_cast<std::size_t>(got);
    const std::size_t whole = bytes / ftframe::kMaxChunk;
    // A short read ends the file with one more, shorter (perhaps empty) chunk.
    m_end = bytes < chunks * ftframe::kMaxChunk;
    m_first = 0;
    m_count = m_end ? whole + 1 : whole;
    m_lastLength = m_end ? bytes % ftframe::kMaxChunk : ftframe::kMaxChunk;
    return true;
}

std::size_t CSendChunkQueue::LengthOf(std::size_t slot) const
{
    return slot + 1 == m_first + m_count ? m_lastLength : ftframe::kMaxChunk;
}

CSendChunkQueue::Run CSendChunkQueue::Take(std::size_t count, std::uint32_t firstChunk)
{
    Run run;
    run.chunks = std::min(count, m_count);
    std::size_t size = 0;
    for (std::size_t i = 0; i < run.chunks; ++i) {
        const std::size_t slot = m_first + i;
        const std::size_t length = LengthOf(slot);
        ftframe::EncodeHeader(
            {ftframe::kData, static_cast<std::uint32_t>(length), firstChunk + static_cast<std::uint32_t>(i)},
            m_frames.data() + slot * kFrameSize);
        size += ftframe::kHeaderSize + length;
        run.dataBytes += length;
    }
    run.frames = {m_frames.data() + m_first * kFrameSize, size};
    m_first += run.chunks;
    m_count -= run.chunks;
    return run;
}
