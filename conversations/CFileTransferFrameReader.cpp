#include "conversations/CFileTransferFrameReader.h"

#include <algorithm>

bool CFileTransferFrameReader::Feed(std::span<const std::uint8_t> data, const Handler& handler,
                                    const LookAhead& ahead)
{
    // A frame begun in an earlier read is completed with only the bytes it lacks; the rest of the
    // read is parsed in place and only its tail is kept.
    if (!m_pending.empty()) {
        const std::size_t taken = Complete(data);
        data = data.subspan(taken);
        if (m_pending.size() < ftframe::kHeaderSize)
            return true;
        const ftframe::Header header = ftframe::DecodeHeader(m_pending.data());
        if (header.length > ftframe::kMaxChunk) {
            m_pending.clear();
            return false;
        }
        if (m_pending.size() < ftframe::kHeaderSize + header.length)
            return true;
        if (ahead && ahead(header))
            LookAt(data, ahead);
        const bool ok = ParseFrames(m_pending, handler) >= 0;
        m_pending.clear();
        if (!ok)
            return false;
    } else if (ahead) {
        LookAt(data, ahead);
    }
    const long used = ParseFrames(data, handler);
    if (used < 0)
        return false;
    m_pending.assign(data.begin() + used, data.end());
    return true;
}

std::size_t CFileTransferFrameReader::Complete(std::span<const std::uint8_t> data)
{
    const auto append = [this, &data](std::size_t from, std::size_t count) {
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(from);
        m_pending.insert(m_pending.end(), first, first + static_cast<std::ptrdiff_t>(count));
        return from + count;
    };
    std::size_t taken = 0;
    if (m_pending.size() < ftframe::kHeaderSize) {
        taken = append(0, std::min(data.size(), ftframe::kHeaderSize - m_pending.size()));
        if (m_pending.size() < ftframe::kHeaderSize)
            return taken;
    }
    const std::uint32_t length = ftframe::DecodeHeader(m_pending.data()).length;
    if (length > ftframe::kMaxChunk)
        return taken;
    // The pending bytes are one frame not yet whole, never more.
    const std::size_t lacking = ftframe::kHeaderSize + length - m_pending.size();
    return append(taken, std::min(data.size() - taken, lacking));
}

long CFileTransferFrameReader::ParseFrames(std::span<const std::uint8_t> bytes, const Handler& handler)
{
    std::size_t at = 0;
    while (bytes.size() - at >= ftframe::kHeaderSize) {
        const ftframe::Header header = ftframe::DecodeHeader(bytes.data() + at);
        if (header.length > ftframe::kMaxChunk)
            return -1;
        const std::size_t frame = ftframe::kHeaderSize + header.length;
        if (bytes.size() - at < frame)
            break;
        if (!handler(header, bytes.subspan(at + ftframe::kHeaderSize, header.length)))
            return -1;
        at += frame;
    }
    return static_cast<long>(at);
}

void CFileTransferFrameReader::LookAt(std::span<const std::uint8_t> bytes, const LookAhead& ahead)
{
    for (std::size_t at = 0; bytes.size() - at >= ftframe::kHeaderSize;) {
        const ftframe::Header header = ftframe::DecodeHeader(bytes.data() + at);
        const std::size_t frame = ftframe::kHeaderSize + header.length;
        if (header.length > ftframe::kMaxChunk || bytes.size() - at < frame || !ahead(header))
            return;
        at += frame;
    }
}
