/*
 * Builds outgoing RTCP packets by writing each header field byte by byte in network order,
 * whatever the machine's own order is.
 */
#include "media/CRTCPFrame.h"

CRTCPFrame::CRTCPFrame(int capacity) : CPacketBuffer(12 + static_cast<std::size_t>(capacity))
{
    GetPointer()[0] = 0x80;
}

void CRTCPFrame::SetCount(int count)
{
    // The mask keeps the top three bits: count 1 on a fresh 0x80 gives 0x81.
    GetPointer()[0] = static_cast<std::uint8_t>((GetPointer()[0] & 0xE0) | (count & 0x1F));
}

void CRTCPFrame::SetLengthWords(int words)
{
    GetPointer()[2] = static_cast<std::uint8_t>(words >> 8);
    GetPointer()[3] = static_cast<std::uint8_t>(words);
}

void CRTCPFrame::Put32(int offset, std::uint32_t value)
{
    std::uint8_t* p = GetPointer() + offset;
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}
