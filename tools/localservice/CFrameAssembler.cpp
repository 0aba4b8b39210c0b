/*
 * Buffers received bytes and cuts whole frames out of them. Taking a frame only advances m_pos;
 * the used front is removed when Next has to wait for more, so many frames in one read cost one
 * move.
 */
#include "tools/localservice/CFrameAssembler.h"

namespace {

uint32_t ReadBigEndian(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

} // namespace

void CFrameAssembler::Append(const char* data, qsizetype size)
{
    if (m_broken || size <= 0)
        return;
    m_buffer.append(data, size);
}

CFrameAssembler::Result CFrameAssembler::Next(CFrame& out)
{
    if (m_broken)
        return Result::Oversized;
    if (Pending() < kHeaderSize) {
        Compact();
        return Result::NeedMore;
    }
    const char* head = m_buffer.constData() + m_pos;
    // The length is the third header word. With length 5 a frame needs 12 + 5 = 17 pending bytes.
    const uint32_t length = ReadBigEndian(head + 8);
    if (length > m_maxBody) {
        m_broken = true;
        m_oversizedLength = length;
        m_buffer.clear();
        m_pos = 0;
        return Result::Oversized;
    }
    if (Pending() < kHeaderSize + qsizetype(length)) {
        Compact();
        return Result::NeedMore;
    }
    out.type = ReadBigEndian(head);
    out.word1 = ReadBigEndian(head + 4);
    // This copies the body, so the frame stays valid when the buffer is compacted or grows.
    out.body = QByteArray(head + kHeaderSize, qsizetype(length));
    m_pos += kHeaderSize + qsizetype(length);
    return Result::Frame;
}

void CFrameAssembler::Compact()
{
    if (m_pos == 0)
        return;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
}
