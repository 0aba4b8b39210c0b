#pragma once

#include "media/CPacketBuffer.h"

#include <cstdint>

// An RTP packet: 12-byte header (big-endian fields), CSRC list, payload.
class CRTPFrame : public CPacketBuffer
{
public:
    static constexpr int kHeaderSize = 12;

    explicit CRTPFrame(int payloadCapacity);

    int GetVersion() const { return GetPointer()[0] >> 6; }
    bool GetMarker() const { return GetPointer()[1] & 0x80; }
    void SetMarker(bool marker);
    int GetPayloadType() const { return GetPointer()[1] & 0x7F; }
    void SetPayloadType(int type);
    bool GetExtension() const { return GetPointer()[0] & 0x10; }
    void SetExtension(bool extension);
    std::uint16_t GetSequenceNumber() const;
    void SetSequenceNumber(std::uint16_t sequence);
    std::uint32_t GetTimestamp() const;
    void SetTimestamp(std::uint32_t timestamp);
    std::uint32_t GetSyncSource() const;
    void SetSyncSource(std::uint32_t ssrc);
    int GetContribSrcCount() const { return GetPointer()[0] & 0x0F; }
    int GetHeaderSize() const { return kHeaderSize + 4 * GetContribSrcCount(); }

    std::uint8_t* GetPayloadPtr() { return GetPointer() + GetHeaderSize(); }
    const std::uint8_t* GetPayloadPtr() const { return GetPointer() + GetHeaderSize(); }
    int GetPayloadCapacity() const { return static_cast<int>(GetSize()) - GetHeaderSize(); }
    int GetPayloadSize() const { return m_payloadSize; }
    // Clamped to the capacity.
    void SetPayloadSize(int size);
    int GetPacketSize() const { return GetHeaderSize() + m_payloadSize; }

    // Takes a received datagram of length bytes that lies in the buffer: skips the CSRC list and a
    // header extension, strips padding, and leaves the payload directly after a plain 12-byte
    // header. False, with the frame unchanged, when a header part or the padding count reaches
    // past the datagram.
    bool TakeDatagram(int length);

    // Copies the header fields a receiver uses (payload type, extension, marker, sequence number,
    // timestamp, SSRC) and the payload from another frame, as far as the capacity holds.
    void CopyFrom(const CRTPFrame& other);

private:
    int m_payloadSize = 0;
};
