#pragma once

#include <cstdint>

class CRTPFrame;
class CRTPManager;

// One direction of a media stream's coding: the transmit side reads coded frames from its
// device, the receive side writes coded frames to it.
class CMediaCodec
{
public:
    static constexpr int kEncoder = 0; // transmit side
    static constexpr int kDecoder = 1; // receive side

    explicit CMediaCodec(int direction, int payloadType = 96)
        : m_direction(direction), m_payloadType(payloadType)
    {}
    virtual ~CMediaCodec() = default;
    CMediaCodec(const CMediaCodec&) = delete;
    CMediaCodec& operator=(const CMediaCodec&) = delete;

    virtual bool Open(CRTPManager& /*manager*/) { return true; }
    virtual void Close() {}
    // Reads one coded frame into buffer (length in: room, out: bytes); level is its speech level.
    virtual bool Read(std::uint8_t* buffer, int& length, CRTPFrame& frame, int& level) = 0;
    // Consumes coded bytes from buffer; used tells how many. Null data plays silence.
    virtual bool Write(const std::uint8_t* buffer, int length, const CRTPFrame& frame, int& used) = 0;
    // How many frames the used bytes of a Write held (a Write may take several at once).
    virtual int GetFramesIn(int /*used*/) const { return 1; }
    // Timestamp units per frame and per millisecond.
    virtual unsigned int GetFrameTime() const = 0;
    virtual unsigned int GetTimeUnits() const = 0;
    virtual bool IsAudio() const { return false; }

    // Decodes one frame for participant index (the conference receiver): 1, or 0 when nothing
    // was decoded.
    virtual int DecodeFrame(const std::uint8_t* /*coded*/, std::uint8_t* /*pcm*/, int /*length*/,
                            int /*index*/)
    {
        return 0;
    }
    // Video: where the camera preview goes, whether sending may start, and a full refresh.
    virtual int SetCapturePos(int /*x*/, int /*y*/) { return 0; }
    virtual void SetSendEnabled(bool /*enabled*/) {}
    virtual void ResetReference() {}
    // Wakes a Read or Write that waits on a device, so that the channel's thread can be joined.
    virtual void Interrupt() {}

    int GetDirection() const { return m_direction; }
    int GetPayloadType() const { return m_payloadType; }

protected:
    void SetPayloadType(int type) { m_payloadType = type; }

private:
    int m_direction;
    int m_payloadType;
};
