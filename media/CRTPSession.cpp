/*
 * Carries RTP packets between a UDP port pair and a list of participants, and keeps the counters
 * from which the RTCP reports are built. Outgoing frames are numbered and counted in PrepareSend
 * and then sent to each participant; incoming ones pass the address, SSRC and sequence checks of
 * ReadRTP before a reader gets them. ReadData takes voice from the jitter buffer or the mixer and
 * other received media straight from the socket. Open has to come before AddUser, because it makes
 * the list, and Close(1) before StopReader, because that joins the reading thread. One lock guards
 * the participant list, another the jitter buffer and mixer pointers.
 */
#include "media/CRTPSession.h"

#include "media/CConferenceMixer.h"
#include "media/CJitterBuffer.h"
#include "media/CMediaCodec.h"
#include "media/CRTCPFrame.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/CTrueSpeechCodec.h"
#include "media/Random.h"
#include "media/SessionType.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <thread>

#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kRtcpCapacity = 2048; // 2060-byte frames
constexpr int kSdes = 202;
constexpr int kSenderReport = 200;
constexpr int kReceiverReport = 201;

// The effective user's login name, else the USER variable, else an empty string. The cut at 49
// characters keeps the SDES item short.
std::string LoginName()
{
    // Reentrant: several sessions' transmit threads may ask at once.
    passwd entry{};
    passwd* pw = nullptr;
    char buffer[1024];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &pw) == 0 && pw && pw->pw_name)
        return std::string(pw->pw_name).substr(0, 49);
    const char* user = std::getenv("USER");
    return user ? std::string(user).substr(0, 49) : std::string();
}

std::string HostName()
{
    char host[100] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == 0)
        return "localhost";
    return host;
}

} // namespace

// The sequence starts at a random number; PrepareSend advances it before use, so the first packet
// carries the number after it.
CRTPSession::CRTPSession(CRTPManager* manager, int sessionType, std::uint32_t ssrc)
    : m_manager(manager), m_sessionType(sessionType), m_sequence(static_cast<std::uint16_t>(MediaRandom32())),
      m_ssrc(ssrc)
{}

CRTPSession::~CRTPSession()
{
    // Closing comes first: the thread that StopReader joins may be waiting in ReadRTP and ends
    // only once it is woken.
    Close(1);
    StopReader();
    std::lock_guard lock(m_readerLock);
    m_jitter.reset();
    m_mixer.reset();
}

int CRTPSession::Open(const char* localAddress, int& port)
{
    m_localAddress = localAddress ? localAddress : "";
    {
        std::lock_guard lock(m_usersLock);
        if (!m_users)
            m_users = std::make_unique<CUserList>();
    }
    // Starts two below port so that the first pass tries port itself; steps of two keep its
    // parity. With 5004 free but 5005 taken, both sockets are closed and 5006/5007 is tried next.
    // Zero and negative numbers are stepped over, and port is written only on success.
    for (int rtp = port - 2;;) {
        if (rtp > 65533)
            return 0;
        rtp += 2;
        if (rtp <= 0)
            continue;
        const auto p = static_cast<unsigned short>(rtp);
        // Bound to the announced address, so that what is sent leaves from it: a peer takes only
        // packets from the addresses of its participants.
        const char* bindAddress = m_localAddress.empty() ? nullptr : m_localAddress.c_str();
        if (!m_rtpSocket.Create(p, SOCK_DGRAM, bindAddress) || !m_rtpSocket.Bind()) {
            m_rtpSocket.Close();
            continue;
        }
        // An odd start port must not reach past 65535 for RTCP.
        if (rtp + 1 > 65535) {
            m_rtpSocket.Close();
            return 0;
        }
        if (!m_rtcpSocket.Create(static_cast<unsigned short>(p + 1), SOCK_DGRAM, bindAddress) ||
            !m_rtcpSocket.Bind()) {
            m_rtcpSocket.Close();
            m_rtpSocket.Close();
            continue;
        }
        m_rtpPort = rtp;
        m_rtcpPort = rtp + 1;
        port = rtp;
        m_open = true;
        return 1;
    }
}

// Takes ownership in every case: without a list, that is before Open, the record is freed on
// return and the result is 0.
int CRTPSession::AddUser(std::unique_ptr<CUserInfo> user)
{
    std::lock_guard lock(m_usersLock);
    if (!m_users || !user)
        return 0;
    m_users->AddTail(std::move(user));
    return 1;
}

// A flag of 0 leaves the participant in the list and only clears the mixer's last frame for the
// index. The two locks are taken one after the other, never nested.
int CRTPSession::RemoveUser(std::string_view id, int index, int flag)
{
    {
        std::lock_guard lock(m_usersLock);
        if (!m_users)
            return 0;
        if (flag)
            m_users->RemoveUser(id);
    }
    std::lock_guard lock(m_readerLock);
    if (m_mixer)
        m_mixer->ClearLastFrame(index);
    return 1;
}

void CRTPSession::SetJitterBuffer(int delay, CMediaCodec* codec)
{
    // Set before a buffer or mixer is made, because DecodeAndDetect, which they reach through the
    // CPacketSource interface, fails while there is no codec.
    m_codec = codec;
    std::lock_guard lock(m_readerLock);
    if (m_sessionType == ST_AUDIO_CALL || m_sessionType == ST_AUDIO_CALL2) {
        if (delay == 0)
            m_jitter.reset();
        else if (m_jitter)
            m_jitter->SetDelay(delay);
        else
            m_jitter = std::make_unique<CJitterBuffer>(*this, delay);
    } else if (m_sessionType == ST_AUDIO_CONF) {
        if (delay == 0)
            m_mixer.reset();
        else if (m_mixer)
            m_mixer->SetDelay(delay);
        else
            m_mixer = std::make_unique<CConferenceMixer>(*this, delay);
    }
}

void CRTPSession::StopReader()
{
    {
        std::lock_guard lock(m_readerLock);
        if (m_jitter)
            m_jitter->Join();
        if (m_mixer)
            m_mixer->Join();
    }
    // Cleared only after the joins, when no reader thread can still be decoding with it.
    m_codec = nullptr;
}

// Without its buffer a one-to-one call returns 0, which ends the receive loop, while a conference
// without a mixer returns 1 with the frame untouched and the loop goes on. Sessions that only send
// video have nothing to read.
int CRTPSession::ReadData(std::uint32_t playoutTime, CRTPFrame& frame)
{
    // The pointers change only on this (the receive) thread.
    switch (m_sessionType) {
    case ST_AUDIO_CALL:
    case ST_AUDIO_CALL2:
        return m_jitter ? m_jitter->Read(playoutTime, frame) : 0;
    case ST_AUDIO_CONF:
        return m_mixer ? m_mixer->Read(playoutTime, frame) : 1;
    case ST_VIDEO_SEND:
        return 0;
    default:
        return ReadRTP(frame);
    }
}

void CRTPSession::WaitData(std::chrono::milliseconds timeout)
{
    // The pointers change only on this (the receive) thread.
    if (m_jitter)
        m_jitter->WaitArrival(timeout);
    else if (m_mixer)
        m_mixer->WaitArrival(timeout);
    else
        std::this_thread::sleep_for(timeout);
}

void CRTPSession::Close(int flag)
{
    if (flag == 0) {
        m_skipNextSend = true;
        return;
    }
    // The exchange lets only the first call cancel the sockets. The flag is set before the
    // cancelling, so a reader that wakes up finds it and returns 0. The sockets are not closed
    // here.
    if (!m_closed.exchange(true)) {
        m_rtpSocket.CancelBlocking();
        m_rtcpSocket.CancelBlocking();
    }
}

// Compares the address only, not the port. The record found is not used after the lock is
// released, as the GUI thread may remove it.
bool CRTPSession::IsParticipant(const std::string& ip)
{
    std::lock_guard lock(m_usersLock);
    return m_users && m_users->FindUserByIP(ip) != nullptr;
}

// Returns 1 with a checked frame, or 0 once the session is closed, not open, or the wait fails. A
// rejected datagram only starts the next round, so stray traffic cannot end the receive loop.
int CRTPSession::ReadRTP(CRTPFrame& frame)
{
    CBlockingSocket* sockets[2] = {&m_rtpSocket, &m_rtcpSocket};
    for (;;) {
        if (m_closed || !m_open)
            return 0;
        bool ready[2] = {};
        if (CBlockingSocket::WaitAnyReadable(sockets, ready, -1) < 0)
            return 0;
        unsigned short port = 0;
        std::string ip;
        // RTCP has to be taken off its socket although it is not used: left unread, it would keep
        // the socket readable and the wait would return at once every time.
        if (ready[1]) {
            // Received RTCP is read and dropped.
            CRTCPFrame rtcp(kRtcpCapacity);
            if (m_rtcpSocket.RecvFrom(rtcp.GetPointer(), kRtcpCapacity, port, ip) < 0)
                continue;
        }
        if (!ready[0])
            continue;
        // Cleared on each round, as a rejected datagram may have left its data in the frame.
        frame.Clear();
        // One byte more than the frame holds tells an oversized datagram, which is dropped.
        const int n =
            m_rtpSocket.RecvFrom(frame.GetPointer(), static_cast<int>(frame.GetSize()) + 1, port, ip);
        if (n < 0 || !IsParticipant(ip) || !frame.TakeDatagram(n))
            continue;
        if (CheckReceivedPacket(frame))
            return 1;
    }
}

// Only conferences tell senders apart by SSRC. Other sessions have one peer and use index 0 for
// whatever SSRC arrives.
int CRTPSession::FindIndex(std::uint32_t ssrc)
{
    if (m_sessionType == ST_VIDEO_CONF)
        return m_manager ? m_manager->FindIndexByVideoSSRC(ssrc) : -1;
    if (m_sessionType == ST_AUDIO_CONF)
        return FindAudioSlot(ssrc);
    return 0;
}

// Also notes the SSRC for the slot, which the reports read; an index outside the slots is passed
// back without being stored.
int CRTPSession::FindAudioSlot(std::uint32_t ssrc)
{
    const int index = m_manager ? m_manager->FindIndexByAudioSSRC(ssrc) : -1;
    if (index >= 0 && index < kSlots)
        m_lastSSRC[index] = ssrc;
    return index;
}

bool CRTPSession::CheckReceivedPacket(CRTPFrame& frame)
{
    if (frame.GetVersion() != 2)
        return false;
    const int index = FindIndex(frame.GetSyncSource());
    if (index < 0 || index >= kSlots)
        return false;
    const std::uint32_t ssrc = frame.GetSyncSource();
    const std::uint16_t seq = frame.GetSequenceNumber();
    const bool resync = !m_receiving[index] || ssrc != m_lastSSRC[index];
    // The first packet of an index sets the starting point: its number is accepted as it is and no
    // loss is counted.
    if (resync) {
        m_receiving[index] = true;
        m_lastSSRC[index] = ssrc;
        m_expected[index] = static_cast<std::uint16_t>(seq + 1);
    } else {
        // Serial-number distance, so that the wrap at 65535 counts like any other step.
        const auto gap = static_cast<std::int16_t>(static_cast<std::uint16_t>(seq - m_expected[index]));
        if (gap == 0) {
            m_expected[index] = static_cast<std::uint16_t>(seq + 1);
        } else if (gap > 0) {
            m_packetsLost += static_cast<std::uint32_t>(gap);
            m_expected[index] = static_cast<std::uint16_t>(seq + 1);
        }
        if (!frame.GetMarker())
            ++m_arrivalIntervals;
    }
    m_lastArrival = std::chrono::steady_clock::now();
    m_octetsReceived += static_cast<std::uint32_t>(frame.GetPayloadSize());
    ++m_packetsReceived;
    if (m_arrivalIntervals >= kIntervalPeriod) {
        m_arrivalIntervals = 0;
        // A failed report does not cost the packet.
        if (m_packetsSent == 0)
            SendReceiverReport();
    }
    return true;
}

// Returns 0 only when Close(0) has refused this one send or the socket is not open. A packet held
// back by PrepareSend gives 1, so to the caller it looks like a sent one.
int CRTPSession::SendRTP(CRTPFrame& frame)
{
    if (m_skipNextSend.exchange(false))
        return 0;
    if (!PrepareSend(frame))
        return 1;
    // Taken only after PrepareSend, whose reports go through SendRTCP and lock the same mutex;
    // holding it across that call would deadlock.
    std::lock_guard lock(m_usersLock);
    if (!m_users)
        return 1;
    if (!m_rtpSocket.IsOpen())
        return 0;
    for (auto pos = m_users->GetHeadPosition(); pos;) {
        const CUserInfo* user = m_users->GetNext(pos);
        // The result is not looked at, so one unreachable participant does not keep the packet
        // from the others.
        m_rtpSocket.SendTo(frame.GetPointer(), frame.GetPacketSize(),
                           static_cast<unsigned short>(user->m_nPort), user->m_szIP);
    }
    return 1;
}

int CRTPSession::PrepareSend(CRTPFrame& frame)
{
    // The sequence advances on every attempt, also one that a failed report suppresses.
    ++m_sequence;
    frame.SetSequenceNumber(m_sequence);
    frame.SetSyncSource(m_ssrc);
    // The SDES goes out ahead of the first packet. If it fails, for instance because the list is
    // empty, the count stays 0 and the next packet tries again.
    if (m_packetsSent == 0) {
        if (!SendSDES())
            return 0;
    } else if (!frame.GetMarker()) {
        ++m_sendIntervals;
    }
    m_lastSend = std::chrono::steady_clock::now();
    m_octetsSent += static_cast<std::uint32_t>(frame.GetPayloadSize());
    // Counted before the report below is built, so that the report includes this packet.
    ++m_packetsSent;
    if (m_sendIntervals >= kIntervalPeriod) {
        m_sendIntervals = 0;
        if (!SendSenderReport())
            return 0;
    }
    return 1;
}

std::string CRTPSession::MakeCName()
{
    return LoginName() + "@" + HostName();
}

// Builds one chunk with two items. length is the RTCP length field, in words without the first, so
// the packet has 4 * length + 4 bytes. With the name "bob@pc" the first item raises it from 2 to 4
// and "Caller" to 6, which makes 28 bytes.
bool CRTPSession::SendSDES()
{
    CRTCPFrame frame(kRtcpCapacity);
    std::uint8_t* p = frame.GetPointer();
    frame.SetCount(1);
    frame.SetPayloadType(kSdes);
    frame.Put32(4, m_ssrc);
    int length = 2; // the chunk: SSRC and one zero byte
    int pos = 8;
    auto addItem = [&](std::uint8_t type, const std::string& text) {
        const int n = static_cast<int>(text.size());
        const int next = (4 * length + 2 + n + 3) / 4;
        // An item that does not fit is left out whole, and the packet stays valid with the items
        // before it.
        if (4 * next + 4 > static_cast<int>(frame.GetSize()) ||
            pos + 3 + n > static_cast<int>(frame.GetSize()))
            return;
        p[pos] = type;
        p[pos + 1] = static_cast<std::uint8_t>(n % 256);
        std::memcpy(p + pos + 2, text.data(), n);
        pos += 2 + n;
        // Ends the item list for now; a following item overwrites this byte with its type.
        p[pos] = 0;
        length = next;
    };
    addItem(1, MakeCName());
    addItem(6, "Caller");
    frame.SetLengthWords(length);
    return SendRTCP(p, 4 * length + 4);
}

void CRTPSession::WriteReportBlock(CRTCPFrame& frame, int offset)
{
    std::uint8_t* p = frame.GetPointer() + offset;
    const std::uint32_t lost = m_packetsLost;
    const std::uint32_t received = m_packetsReceived;
    frame.Put32(offset, m_lastSSRC[0]);
    // Nothing received yet (the SSRC is noted before the count): no loss fraction.
    const std::uint64_t fraction = received == 0 ? 0 : (std::uint64_t{lost} * 256 / received) % 256;
    frame.Put32(offset + 4, (lost & 0xFFFFFF));
    // Has to follow the Put32 of the loss count, which writes all four bytes and would erase the
    // fraction.
    p[4] = static_cast<std::uint8_t>(fraction);
    std::lock_guard lock(m_reportLock);
    frame.Put32(offset + 8, m_savedExpected);
    m_savedExpected = m_expected[0];
}

bool CRTPSession::SendSenderReport()
{
    CRTCPFrame frame(kRtcpCapacity);
    // An SSRC of 0 stands for nothing heard yet, and the report then goes without a block. The
    // block adds 24 bytes, 28 to 52, and so 6 words to the length field.
    const bool block = m_lastSSRC[0] != 0;
    frame.SetCount(block ? 1 : 0);
    frame.SetPayloadType(kSenderReport);
    frame.SetLengthWords(block ? 12 : 6);
    frame.Put32(4, m_ssrc);
    frame.Put32(8, static_cast<std::uint32_t>(std::time(nullptr)));
    frame.Put32(12, MediaRandom32() & 0x7FFFFFFF);
    frame.Put32(16, m_sequence);
    frame.Put32(20, m_packetsSent);
    frame.Put32(24, m_octetsSent);
    if (block)
        WriteReportBlock(frame, 28);
    return SendRTCP(frame.GetPointer(), block ? 52 : 28);
}

bool CRTPSession::SendReceiverReport()
{
    CRTCPFrame frame(kRtcpCapacity);
    frame.SetCount(1);
    frame.SetPayloadType(kReceiverReport);
    frame.SetLengthWords(7);
    frame.Put32(4, m_ssrc);
    WriteReportBlock(frame, 8);
    return SendRTCP(frame.GetPointer(), 32);
}

// Locks the participant list itself, so no caller may hold that lock. A missing list counts as
// success; a closed socket, an empty list or a send that fails for everyone gives false, on which
// PrepareSend holds the packet back.
bool CRTPSession::SendRTCP(const std::uint8_t* data, int length)
{
    std::lock_guard lock(m_usersLock);
    if (!m_users)
        return true;
    if (!m_rtcpSocket.IsOpen() || m_users->IsEmpty())
        return false;
    // Only the first participant that takes it gets the report.
    for (auto pos = m_users->GetHeadPosition(); pos;) {
        const CUserInfo* user = m_users->GetNext(pos);
        // RTCP goes to the port after the participant's RTP port, so 65535 is ruled out along with
        // 0.
        if (user->m_nPort > 0 && user->m_nPort < 65535 &&
            m_rtcpSocket.SendTo(data, length, static_cast<unsigned short>(user->m_nPort + 1), user->m_szIP) >
                0)
            return true;
    }
    return false;
}

// Two thresholds keep the state from flickering: a level of 1700 switches talking on, 500 leaves
// it on, and only a level below 80 switches it off. The manager is told of changes only.
void CRTPSession::UpdateTalkState(int index, int level)
{
    if (index < 0 || index >= kSlots)
        return;
    const int state = m_talkState[index];
    int next = state;
    if (state == 0 && level > kTalkOn)
        next = 1;
    else if (state == 1 && level < kTalkOff)
        next = 0;
    if (next == state)
        return;
    m_talkState[index] = next;
    if (m_manager)
        m_manager->NotifySoundDetection(index, next);
}

int CRTPSession::DecodeAndDetect(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index)
{
    // Read once into a local, because StopReader may clear the member between the test and the
    // call.
    CMediaCodec* codec = m_codec;
    if (!codec || !codec->DecodeFrame(coded, pcm, length, index))
        return 0;
    std::int16_t samples[CConferenceMixer::kFrameSamples];
    // Copies a full mixer frame whatever length says, so pcm must hold at least kFrameSamples
    // 16-bit samples. Copying also spares pcm any alignment requirement.
    std::memcpy(samples, pcm, sizeof samples);
    UpdateTalkState(index, CTrueSpeechCodec::Level(samples, CConferenceMixer::kFrameSamples));
    return 1;
}
