#pragma once

#include "common/CUserList.h"
#include "media/CPacketSource.h"
#include "platform/sys/CBlockingSocket.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CConferenceMixer;
class CJitterBuffer;
class CMediaCodec;
class CRTCPFrame;
class CRTPFrame;
class CRTPManager;

// The network end of a media session: an RTP/RTCP UDP port pair, the participants that packets
// go to and are accepted from, send sequence and statistics, per-index receive checks, SDES,
// sender and receiver reports, and the talk-state hysteresis. For voice sessions it owns the
// jitter buffer (one-to-one) or the conference mixer, which read from it on their own threads.
class CRTPSession : public CPacketSource
{
public:
    static constexpr int kSlots = 6;
    static constexpr int kFramePayload = 2048;
    static constexpr int kIntervalPeriod = 100;
    static constexpr int kTalkOn = 1600;
    static constexpr int kTalkOff = 80;

    CRTPSession(CRTPManager* manager, int sessionType, std::uint32_t ssrc);
    ~CRTPSession() override;

    CRTPSession(const CRTPSession&) = delete;
    CRTPSession& operator=(const CRTPSession&) = delete;

    // Binds an RTP/RTCP pair from port on (even/odd), writing the RTP port back: 1, or 0.
    int Open(const char* localAddress, int& port);
    int AddUser(std::unique_ptr<CUserInfo> user);
    int RemoveUser(std::string_view id, int index, int flag);
    // Makes (or resizes) the jitter buffer or the mixer; delay 0 deletes it.
    void SetJitterBuffer(int delay, CMediaCodec* codec);
    // The receive loop's next frame: 0 ends the loop.
    int ReadData(std::uint32_t playoutTime, CRTPFrame& frame);
    // After ReadData gave an empty frame (voice): waits until a packet has arrived or timeout has
    // passed, so that the receive loop need not fill the player with silence meanwhile.
    void WaitData(std::chrono::milliseconds timeout);
    int ReadRTP(CRTPFrame& frame) override;
    int SendRTP(CRTPFrame& frame);
    void UpdateTalkState(int index, int level);
    int DecodeAndDetect(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index) override;
    int FindAudioSlot(std::uint32_t ssrc) override;
    // 1: closed for good, every reader woken; 0: the next send is refused.
    void Close(int flag);
    // After Close(1): waits for the jitter buffer's or the mixer's thread to end and forgets the
    // receive codec, so that the codec can be freed.
    void StopReader();

    int GetRTPPort() const { return m_rtpPort; }
    std::uint16_t GetSequenceNumber() const { return m_sequence; }
    std::uint32_t GetPacketsLost() const { return m_packetsLost; }
    std::uint32_t GetPacketsReceived() const { return m_packetsReceived; }
    std::uint32_t GetPacketsSent() const { return m_packetsSent; }
    std::uint16_t GetExpectedSequence(int index) const { return m_expected[index]; }
    int GetTalkState(int index) const { return m_talkState[index]; }
    // The receive loop makes them when it starts: read under the lock from other threads.
    CJitterBuffer* GetJitterBuffer() const
    {
        std::lock_guard lock(m_readerLock);
        return m_jitter.get();
    }
    CConferenceMixer* GetMixer() const
    {
        std::lock_guard lock(m_readerLock);
        return m_mixer.get();
    }
    // The "user@host" text of the SDES CNAME.
    static std::string MakeCName();

private:
    int PrepareSend(CRTPFrame& frame);
    bool CheckReceivedPacket(CRTPFrame& frame);
    int FindIndex(std::uint32_t ssrc);
    bool SendSDES();
    bool SendSenderReport();
    bool SendReceiverReport();
    void WriteReportBlock(CRTCPFrame& frame, int offset);
    bool SendRTCP(const std::uint8_t* data, int length);
    bool IsParticipant(const std::string& ip);

    std::atomic<CMediaCodec*> m_codec{nullptr}; // the receive channel's, for the conference decode
    mutable std::mutex m_readerLock;            // guards the two pointers against the GUI thread
    std::unique_ptr<CJitterBuffer> m_jitter;
    std::unique_ptr<CConferenceMixer> m_mixer;
    CRTPManager* m_manager;
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_skipNextSend{false};
    int m_sessionType;
    int m_rtpPort = 0;
    int m_rtcpPort = 0;
    std::string m_localAddress;
    CBlockingSocket m_rtpSocket;
    CBlockingSocket m_rtcpSocket;
    bool m_open = false;

    std::mutex m_usersLock; // the GUI changes the list while both directions walk it
    std::unique_ptr<CUserList> m_users;

    // Sending: the transmit thread only.
    std::uint16_t m_sequence;
    std::uint32_t m_ssrc;
    std::atomic<std::uint32_t> m_packetsSent{0};
    std::uint32_t m_octetsSent = 0;
    std::chrono::steady_clock::time_point m_lastSend{};
    int m_sendIntervals = 0;

    // Receiving: the reading thread, except what the sender report reads.
    std::array<std::atomic<std::uint32_t>, kSlots> m_lastSSRC{};
    std::array<std::atomic<std::uint16_t>, kSlots> m_expected{};
    std::array<bool, kSlots> m_receiving{}; // something was received for the index
    std::atomic<std::uint32_t> m_packetsReceived{0};
    std::uint32_t m_octetsReceived = 0;
    std::chrono::steady_clock::time_point m_lastArrival{};
    int m_arrivalIntervals = 0;
    std::atomic<std::uint32_t> m_packetsLost{0};
    std::uint16_t m_savedExpected = 0; // the transmit or reading thread that reports, under m_reportLock
    std::mutex m_reportLock;

    std::array<std::atomic<int>, kSlots> m_talkState{};
};
