#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class CChannelThread;
class CMediaCodec;
class CRTPFrame;
class CRTPManager;
class CRTPSession;

// One direction of a media session with its own thread: the transmit channel reads frames from its
// codec and hands RTP packets to the session; the receive channel takes frames from the session
// (through the jitter buffer or the mixer for voice) and hands their payload to its codec.
class CMediaChannel
{
public:
    static constexpr int kTransmit = 1;
    static constexpr int kReceive = 2;
    static constexpr int kMismatchLimit = 8;

    // The codec is made at once by the manager.
    CMediaChannel(CRTPManager& manager, int direction, CRTPSession* session);
    virtual ~CMediaChannel();

    CMediaChannel(const CMediaChannel&) = delete;
    CMediaChannel& operator=(const CMediaChannel&) = delete;

    // Opens the codec (once) and starts the thread: 1, or 0 when the codec does not open.
    int Start(int sessionType);
    // Ends the loop and joins its thread before the codec is closed and freed; a second call
    // does nothing.
    virtual void Close();
    virtual void Receive();
    virtual void Transmit();

    void SetStop() { m_stop = true; }
    CMediaCodec* GetCodec() const { return m_codec.get(); }
    bool IsReceive() const { return m_receive; }

private:
    // Plays a payload frame by frame; false when the codec failed.
    bool DecodePayload(const std::uint8_t* data, int length, CRTPFrame& frame, std::uint32_t& t);

    CRTPManager& m_manager;
    std::unique_ptr<CMediaCodec> m_codec;
    bool m_codecOpened = false;
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closed{false};
    std::unique_ptr<CChannelThread> m_thread;
    std::chrono::steady_clock::time_point m_lastSend{};
    CRTPSession* m_session;
    bool m_receive;
    bool m_closeDone = false;
};
