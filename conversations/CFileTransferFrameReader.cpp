#include "conversations/CFileTransferFrameReader.h"

bool CFileTransferFrameReader::Feed(std::span<const std::uint8_t> data, const Handler& handler)
{
    // Without pending bytes the frames are parsed in place and only a tail is kept.
    std::span<const std::uint8_t> bytes = data;
    if (!m_pending.empty()) {
        m_pending.insert(m_pending.end(), data.begin(), data.end());
        bytes = m_pending;
    }
    const long used = ParseFrames(bytes, handler);
    if (used < 0) {
        m_pending.clear();
        return false;
    }
    std::vector<std::uint8_t> rest(bytes.begin() + used, bytes.end());
    m_pending.swap(rest);
    return true;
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
