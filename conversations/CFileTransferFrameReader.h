#pragma once

#include "conversations/CFileTransferFrame.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Cuts the byte stream of a file-transfer connection into frames. Bytes arrive in reads of any size;
// a frame split across reads is handed on once complete, several frames in one read one by one.
// A header announcing a body longer than any frame carries (ftframe::kMaxChunk) ends the stream: such
// a frame would never complete and the pending bytes would grow without bound.
class CFileTransferFrameReader
{
public:
    // Called once per whole frame; false ends the stream. The body is valid during the call only.
    using Handler = std::function<bool(const ftframe::Header&, std::span<const std::uint8_t> body)>;

    // Sees the headers of the whole frames at the front of a read before any of them is handled, up
    // to the first that is not accepted (false); a frame's header is seen once.
    using LookAhead = std::function<bool(const ftframe::Header&)>;

    // Parses data after the pending bytes: false when a handler or an oversized header ended the
    // stream (what followed is dropped).
    bool Feed(std::span<const std::uint8_t> data, const Handler& handler, const LookAhead& ahead = {});
    // Bytes of a frame not yet complete.
    std::size_t PendingBytes() const { return m_pending.size(); }

private:
    // Parses whole frames from the start of bytes; returns how many bytes were used, or -1 to end.
    long ParseFrames(std::span<const std::uint8_t> bytes, const Handler& handler);
    // Appends to the pending bytes what the pending frame lacks of data; how many bytes it took.
    std::size_t Complete(std::span<const std::uint8_t> data);
    static void LookAt(std::span<const std::uint8_t> bytes, const LookAhead& ahead);

    std::vector<std::uint8_t> m_pending;
};
