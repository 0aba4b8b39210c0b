#pragma once

#include "conversations/CFileTransferFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The sender's chunks read ahead from the file: up to ten data frames laid back to back, so that the
// next ten are read while the acknowledgement of the last one travels, and a run of them goes out in
// one send. Only the end of the file makes a chunk short (or empty), and that chunk is the last.
class CSendChunkQueue
{
public:
    static constexpr std::size_t kFrameSize = ftframe::kHeaderSize + ftframe::kMaxChunk;
    static constexpr std::size_t kSlots = ftframe::kAckEvery;

    CSendChunkQueue() : m_frames(kFrameSize * kSlots) {}

    // Reads the next chunks (at most kSlots) when none is queued and the file has not ended: false on
    // a read error.
    bool Fill(int fd, std::size_t chunks);
    std::size_t Queued() const { return m_count; }
    // Empty again, for the next file.
    void Reset() { m_first = m_count = 0, m_end = false; }
    // Every chunk of the file has been taken.
    bool Done() const { return m_end && m_count == 0; }

    struct Run
    {
        std::span<const std::uint8_t> frames; // the whole frames, ready to send
        std::uint64_t dataBytes = 0;
        std::size_t chunks = 0;
    };
    // Takes up to count queued chunks as data frames numbered from firstChunk.
    Run Take(std::size_t count, std::uint32_t firstChunk);

private:
    std::size_t LengthOf(std::size_t slot) const;

    std::vector<std::uint8_t> m_frames;
    std::size_t m_first = 0; // the first queued slot
    std::size_t m_count = 0;
    std::size_t m_lastLength = ftframe::kMaxChunk; // of the last queued chunk
    bool m_end = false;                            // the last queued chunk ends the file
};
