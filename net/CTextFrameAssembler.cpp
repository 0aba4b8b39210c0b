/*
 * Gathers received bytes and moves each complete frame into a queue that is emptied oldest first,
 * while an incomplete tail waits for the next Append.
 */
#include "net/CTextFrameAssembler.h"

#include <algorithm>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace

bool CTextFrameAssembler::Append(const std::uint8_t* data, std::size_t size)
{
    if (m_bFailed) {
        return false;
    }
    m_partial.insert(m_partial.end(), data, data + size);
    return CutFrames();
}

bool CTextFrameAssembler::CutFrames()
{
    std::size_t pos = 0;
    while (m_partial.size() - pos >= kHeaderSize) {
        // Points into m_partial, which must not change until the frame has been copied.
        const std::uint8_t* header = m_partial.data() + pos;
        const std::uint32_t length = ReadU32(header + 8);
        if (length > m_maxBodyLength) {
            // The length is checked before the body is waited for, so it is never buffered.
            m_bFailed = true;
            // Frames cut before the bad header stay queued and can still be taken.
            m_partial.clear();
            return false;
        }
        const std::size_t total = kHeaderSize + length;
        // A body length of 5 needs 17 bytes; with 16, the loop stops and keeps them.
        if (m_partial.size() - pos < total) {
            break;
        }
        Frame frame;
        frame.type = ReadU32(header);
        frame.bodyLength = length;
        frame.bytes.assign(header, header + total);
        m_frames.push_back(std::move(frame));
        pos += total;
    }
    // One erase after the loop shifts the tail once, however many frames were cut.
    m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

std::optional<CTextFrameAssembler::Frame> CTextFrameAssembler::Take()
{
    if (m_frames.empty()) {
        return std::nullopt;
    }
    Frame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}
