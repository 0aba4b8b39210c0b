#pragma once

#include "media/CPacketBuffer.h"

#include <cstdint>

// An RTCP packet under construction: byte 0 starts as 0x80 (version 2).
class CRTCPFrame : public CPacketBuffer
{
public:
    explicit CRTCPFrame(int capacity);

    int GetCount() const { return GetPointer()[0] & 0x1F; }
    void SetCount(int count);
    int GetPayloadType() const { return GetPointer()[1]; }
    void SetPayloadType(int type) { GetPointer()[1] = static_cast<std::uint8_t>(type); }
    int GetLength() const { return (GetPointer()[2] << 8) | GetPointer()[3]; }
    void SetLengthWords(int words);
    // The length field from a byte count (the packet length minus 4): (bytes + 3) / 4.
    void SetLength(int bytes) { SetLengthWords((bytes + 3) / 4); }

    void Put32(int offset, std::uint32_t value);
};
