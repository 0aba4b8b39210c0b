// The receive channel of a one-to-one call, fed hand-made packets by a peer socket on loopback and
// heard through a WAV file: the payload-type rule and two-frame packets through the whole loop.
#include "AudioSignal.h"
#include "LoopbackUdp.h"
#include "media/CRTPManager.h"
#include "media/SessionType.h"
#include "platform/truespeech/TrueSpeech.h"

#include <gtest/gtest.h>

#include "media/CJitterBuffer.h"
#include "media/CRTPSession.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The coded frames of a steady tone, two to a packet as a call sends them.
std::vector<std::vector<std::uint8_t>> TonePackets(int count)
{
    const auto pcm = audio_signal::Tone(500, count * 480);
    TrueSpeechHandle encoder = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    std::vector<std::vector<std::uint8_t>> packets(count, std::vector<std::uint8_t>(48));
    for (int i = 0; i < count; ++i) {
        TrueSpeech_3_Encoder(encoder, &pcm[i * 480], packets[i].data(), 0, 1);
        TrueSpeech_3_Encoder(encoder, &pcm[i * 480 + 240], packets[i].data() + 24, 0, 1);
    }
    TrueSpeech_3_Term_Encoder(encoder);
    return packets;
}

class ReceiveChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("talvora_receive_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_GE(peer.fd, 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh call that plays into out.wav and takes packets from the peer.
    void StartCall()
    {
        call = std::make_unique<CRTPManager>(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
        port = 34400;
        ASSERT_EQ(call->OpenSession("127.0.0.1", port), 1);
        call->m_strSoundDevice = "wav:|" + (dir / "out.wav").string();
        ASSERT_EQ(call->CreateChannels(), 1);
        ASSERT_EQ(call->StartChannels(), 1);
        auto user = std::make_unique<CUserInfo>();
        user->SetID("peer");
        user->SetIP("127.0.0.1");
        user->m_nPort = peer.port;
        user->m_bUsed = 1;
        ASSERT_EQ(call->AddUser(std::move(user), 1), 1);
    }

    // Sends one 48-byte packet per payload type every 60 ms, as a peer's transmit loop does, and
    // gives back what was played once the player has drained. A late send is never made up for,
    // so packets never bunch and none is dropped for lying too far behind the newest. Two
    // one-byte packets follow, which the codec refuses to play: should the buffer have run empty
    // and begun pre-buffering again, they still bring out the last counted packet.
    std::vector<std::int16_t> PlayStream(const std::vector<int>& payloadTypes)
    {
        const auto coded = TonePackets(static_cast<int>(payloadTypes.size()));
        for (std::size_t i = 0; i < payloadTypes.size() + 2; ++i) {
            RtpPacketFields f;
            f.payloadType = i < payloadTypes.size() ? payloadTypes[i] : 4;
            f.marker = i == 0;
            f.sequence = static_cast<std::uint16_t>(100 + i);
            f.timestamp = static_cast<std::uint32_t>(480 * i);
            f.ssrc = 0x5EED;
            const std::vector<std::uint8_t> payload =
                i < payloadTypes.size() ? coded[i] : std::vector<std::uint8_t>(1, 0);
            EXPECT_TRUE(peer.SendTo(port, MakeRtpPacket(f, payload)));
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        call.reset();
        return audio_signal::ReadWav((dir / "out.wav").string());
    }

    fs::path dir;
    LoopbackUdp peer;
    std::unique_ptr<CRTPManager> call;
    int port = 0;
};

TEST_F(ReceiveChannelTest, ForeignPayloadTypeIsPlayedFromTheEighthPacketInARow)
{
    struct Case
    {
        const char* name;
        std::vector<int> types;
        int playedPackets;
        std::size_t minStretches; // separate stretches of sound; a late thread may add one
        std::size_t maxStretches;
    };
    std::vector<int> reset(6, 0);
    reset.push_back(4);
    reset.insert(reset.end(), 9, 0);
    const Case cases[] = {
        // Each 48-byte packet plays as two frames and advances the playout time by both: the next
        // packet is due right after it, without a frame of silence between.
        {"the codec's type throughout", std::vector<int>(12, 4), 12, 1, 2},
        {"type 0 throughout: seven skipped", std::vector<int>(12, 0), 5, 1, 2},
        // The type-4 packet is played and restarts the count: the 8th and 9th type-0 after it play.
        {"one type-4 packet among type 0", reset, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartCall());
        const auto runs = audio_signal::SoundRuns(PlayStream(c.types));
        const int sound = std::accumulate(runs.begin(), runs.end(), 0);
        // Each played packet gives two 30 ms frames of sound.
        EXPECT_NEAR(sound / 240.0, 2.0 * c.playedPackets, 0.5);
        EXPECT_GE(runs.size(), c.minStretches);
        EXPECT_LE(runs.size(), c.maxStretches);
    }
}

// A player that records what it is given.
class RecordingPlayer : public CSoundChannel
{
public:
    struct Log
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<bool> writes; // per 30 ms frame written, true: the frame held sound
        int buffers = 0;
    };

    explicit RecordingPlayer(std::shared_ptr<Log> log)
        : CSoundChannel("recording", Direction::Player), m_log(log)
    {}
    bool SetBuffers(int, int count) override
    {
        std::lock_guard lock(m_log->lock);
        m_log->buffers = count;
        return true;
    }
    bool Read(void*, int) override { return false; }
    bool Write(const void* buffer, int bytes) override
    {
        // A write may hold several frames.
        const auto* s = static_cast<const std::int16_t*>(buffer);
        std::lock_guard lock(m_log->lock);
        for (int at = 0; at < bytes / 2; at += CRTPManager::kAudioSamples) {
            const int n = std::min(bytes / 2 - at, CRTPManager::kAudioSamples);
            m_log->writes.push_back(std::any_of(s + at, s + at + n, [](std::int16_t v) { return v != 0; }));
        }
        m_log->changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<Log> m_log;
};

class RecordingCall : public CRTPManager
{
public:
    RecordingCall() : CRTPManager(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4) {}
    std::shared_ptr<RecordingPlayer::Log> log = std::make_shared<RecordingPlayer::Log>();

protected:
    std::unique_ptr<CSoundChannel> OpenSoundDevice(const std::string&,
                                                   CSoundChannel::Direction direction) override
    {
        if (direction == CSoundChannel::Direction::Player)
            return std::make_unique<RecordingPlayer>(log);
        return CSoundChannel::Open("null", direction);
    }
};

template <typename Predicate> bool WaitFor(Predicate done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Silence written while nothing is due would wait in the player ahead of the next packet and delay
// everything after it; the player itself plays silence when it is left without data.
TEST(ReceiveLoop, WritesNoSilenceIntoThePlayerWhileNothingIsDue)
{
    LoopbackUdp peer;
    RecordingCall call;
    int port = 34450;
    ASSERT_EQ(call.OpenSession("127.0.0.1", port), 1);
    ASSERT_EQ(call.CreateChannels(), 1);
    ASSERT_EQ(call.StartChannels(), 1);
    auto user = std::make_unique<CUserInfo>();
    user->SetIP("127.0.0.1");
    user->m_nPort = peer.port;
    ASSERT_EQ(call.AddUser(std::move(user), 1), 1);
    ASSERT_TRUE(WaitFor([&] { return call.GetSession()->GetJitterBuffer() != nullptr; }));
    CJitterBuffer& buffer = *call.GetSession()->GetJitterBuffer();

    const auto coded = TonePackets(2);
    const auto send = [&](int i) {
        RtpPacketFields f;
        f.sequence = static_cast<std::uint16_t>(i);
        f.timestamp = static_cast<std::uint32_t>(480 * i);
        f.ssrc = 0x5EED;
        ASSERT_TRUE(peer.SendTo(port, MakeRtpPacket(f, coded[i])));
    };
    // One packet is not enough to end pre-buffering: the loop finds nothing due again and again.
    send(0);
    ASSERT_TRUE(WaitFor([&] { return buffer.GetDepth() == 1; }));
    const int reads = buffer.GetEmptyReads();
    ASSERT_TRUE(WaitFor([&] { return buffer.GetEmptyReads() >= reads + 3; }));
    {
        std::lock_guard lock(call.log->lock);
        EXPECT_TRUE(call.log->writes.empty()) << call.log->writes.size() << " frames written";
        EXPECT_EQ(call.log->buffers, CRTPManager::kPlayerBuffers);
    }
    send(1);
    std::unique_lock lock(call.log->lock);
    ASSERT_TRUE(call.log->changed.wait_for(lock, std::chrono::seconds(10),
                                           [&] { return call.log->writes.size() >= 2; }));
    EXPECT_TRUE(call.log->writes[0] && call.log->writes[1]); // the first packet's two frames
    lock.unlock();
    call.CloseChannels();
}

} // namespace
