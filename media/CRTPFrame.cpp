/*
 * Reads and writes RTP header fields straight in the packet buffer, so sending needs no separate
 * encoding step. A received datagram is first brought into one plain form by TakeDatagram; after
 * that the 12-byte header, payload pointer and size agree. The payload size lives beside the
 * buffer, because the RTP header has no length field.
 */
#include "media/CRTPFrame.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t Get32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Put32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace

CRTPFrame::CRTPFrame(int payloadCapacity) : CPacketBuffer(kHeaderSize + std::max(payloadCapacity, 0))
{
    GetPointer()[0] = 0x80;
}

void CRTPFrame::SetMarker(bool marker)
{
    GetPointer()[1] = static_cast<std::uint8_t>((GetPointer()[1] & 0x7F) | (marker ? 0x80 : 0));
}

void CRTPFrame::SetPayloadType(int type)
{
    GetPointer()[1] = static_cast<std::uint8_t>((GetPointer()[1] & 0x80) | (type & 0x7F));
}

void CRTPFrame::SetExtension(bool extension)
{
    GetPointer()[0] = static_cast<std::uint8_t>((GetPointer()[0] & ~0x10) | (extension ? 0x10 : 0));
}

std::uint16_t CRTPFrame::GetSequenceNumber() const
{
    return static_cast<std::uint16_t>((GetPointer()[2] << 8) | GetPointer()[3]);
}

void CRTPFrame::SetSequenceNumber(std::uint16_t sequence)
{
    GetPointer()[2] = static_cast<std::uint8_t>(sequence >> 8);
    GetPointer()[3] = static_cast<std::uint8_t>(sequence);
}

std::uint32_t CRTPFrame::GetTimestamp() const
{
    return Get32(GetPointer() + 4);
}

void CRTPFrame::SetTimestamp(std::uint32_t timestamp)
{
    Put32(GetPointer() + 4, timestamp);
}

std::uint32_t CRTPFrame::GetSyncSource() const
{
    return Get32(GetPointer() + 8);
}

void CRTPFrame::SetSyncSource(std::uint32_t ssrc)
{
    Put32(GetPointer() + 8, ssrc);
}

void CRTPFrame::SetPayloadSize(int size)
{
    m_payloadSize = std::clamp(size, 0, GetPayloadCapacity());
}

bool CRTPFrame::TakeDatagram(int length)
{
    std::uint8_t* p = GetPointer();
    // A datagram that also filled the spare byte has length size + 1 and is refused here.
    if (length < GetHeaderSize() || length > static_cast<int>(GetSize()))
        return false;
    int start = GetHeaderSize();
    if (p[0] & 0x10) {
        if (start + 4 > length)
            return false;
        // The extension length counts 32-bit words after its own 4-byte head: a field of 2 skips 4
        // + 8 = 12 bytes.
        start += 4 + 4 * ((p[start + 2] << 8) | p[start + 3]);
        if (start > length)
            return false;
    }
    int end = length;
    if (p[0] & 0x20) {
        const int padding = p[length - 1];
        // The padding count includes its own byte, so 0 is invalid; a count equal to all remaining
        // bytes leaves an empty payload.
        if (padding == 0 || padding > length - start)
            return false;
        end -= padding;
    }
    // Source and target can overlap, hence memmove. Nothing is written before this point, which
    // keeps a refused frame unchanged.
    std::memmove(p + kHeaderSize, p + start, end - start);
    p[0] &= 0xC0; // no padding, no extension, no CSRC list any more
    m_payloadSize = end - start;
    return true;
}

void CRTPFrame::CopyFrom(const CRTPFrame& other)
{
    SetPayloadType(other.GetPayloadType());
    SetExtension(other.GetExtension());
    SetMarker(other.GetMarker());
    SetSequenceNumber(other.GetSequenceNumber());
    SetTimestamp(other.GetTimestamp());
    SetSyncSource(other.GetSyncSource());
    // The size must be set before the copy: it is clamped to this frame's capacity and then bounds
    // the memcpy.
    SetPayloadSize(other.GetPayloadSize());
    std::memcpy(GetPayloadPtr(), other.GetPayloadPtr(), m_payloadSize);
}
