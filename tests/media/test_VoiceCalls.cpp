// Voice calls and conferences between sessions on loopback, with WAV files as microphones and
// speakers.
#include "AudioSignal.h"
#include "media/CMediaNotify.h"
#include "media/CRTPManager.h"
#include "media/SessionType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_THREAD__)
// GCC defines __SANITIZE_THREAD__ under -fsanitize=thread. The flag only loosens limits: the
// allowed delay grows from 4000 to 12000 samples and the correlation needed drops from 0.5 to 0.3.
constexpr bool kSanitizedThreads = true;
#else
constexpr bool kSanitizedThreads = false;
#endif

class RecordingNotify : public CMediaNotify
{
public:
    struct Event
    {
        std::string id;
        int talking;
    };
    void OnSoundDetection(const std::string& id, int talking) override
    {
        std::lock_guard lock(m_lock);
        events.push_back({id, talking});
    }
    void OnMessageBox(const std::string& text, const std::string& caption) override
    {
        std::lock_guard lock(m_lock);
        boxes.push_back(caption + ": " + text);
    }
    bool Heard(const std::string& id, int talking)
    {
        std::lock_guard lock(m_lock);
        for (const auto& e : events)
            if (e.id == id && e.talking == talking)
                return true;
        return false;
    }
    // Whether some participant whose ID begins with prefix was reported talking.
    bool HeardTalking(const std::string& prefix)
    {
        std::lock_guard lock(m_lock);
        for (const auto& e : events)
            if (e.talking && e.id.rfind(prefix, 0) == 0 && e.id.size() > prefix.size())
                return true;
        return false;
    }
    std::vector<Event> events;
    std::vector<std::string> boxes;

    std::mutex& Lock() { return m_lock; }

private:
    std::mutex m_lock;
};

void WriteWav(const fs::path& path, const std::vector<std::int16_t>& samples)
{
    audio_signal::WriteWav(path.string(), samples);
}

std::vector<std::int16_t> ReadWav(const fs::path& path)
{
    return audio_signal::ReadWav(path.string());
}

using audio_signal::Tone;

// Power of one frequency in a stretch (Goertzel), per sample.
double PowerAt(const std::vector<std::int16_t>& s, double hz, int from, int length)
{
    // Phase step per sample at 8000 Hz: 400 Hz gives 0.314 rad, or 20 samples a cycle.
    const double w = 2 * M_PI * hz / 8000.0;
    double s1 = 0, s2 = 0;
    // A recording that ends early cuts the loop short, but the division below still uses the full
    // length, so missing samples lower the result.
    for (int i = from; i < from + length && i < static_cast<int>(s.size()); ++i) {
        const double s0 = s[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Dividing by the length squared makes the result independent of the stretch: a sine of
    // amplitude A that fits whole cycles gives about A²/4, so 12000 gives about 36,000,000.
    return (s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / (double(length) * length);
}

// Builds a fresh entry on each call, because AddUser is handed the pointer itself while
// UpdateUserInfo is given only the object.
std::unique_ptr<CUserInfo> Participant(const std::string& id, int port, std::uint32_t ssrc)
{
    auto u = std::make_unique<CUserInfo>();
    u->SetID(id);
    u->SetIP("127.0.0.1");
    u->m_nPort = port;
    u->m_uiAudioSSRC = ssrc;
    u->m_bUsed = 1;
    return u;
}

class VoiceCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs in parallel out of each other's files.
        dir = fs::temp_directory_path() / ("talvora_calls_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::int16_t> CallWith(const std::vector<std::int16_t>& input, int milliseconds);

    std::string Device(const std::string& in, const std::string& out)
    {
        // The microphone file stands before the bar and the speaker file after it. With no input
        // the first part stays empty, as in "wav:|<dir>/b_out.wav", and the session only listens.
        return "wav:" + (in.empty() ? std::string() : (dir / in).string()) + "|" + (dir / out).string();
    }

    fs::path dir;
};

// A call from a to b with the input as a's microphone for the given time; gives what b played, and
// checks the call itself.
std::vector<std::int16_t> VoiceCallTest::CallWith(const std::vector<std::int16_t>& input, int milliseconds)
{
    WriteWav(dir / "a_in.wav", input);
    RecordingNotify notifyA, notifyB;
    CRTPManager a(&notifyA, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    CRTPManager b(&notifyB, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    int portA = 34000, portB = 34000;
    EXPECT_EQ(a.OpenSession("127.0.0.1", portA), 1);
    EXPECT_EQ(b.OpenSession("127.0.0.1", portB), 1);
    // b skips a's pair (and any other process's) in steps of one pair.
    EXPECT_GT(portB, portA);
    EXPECT_EQ((portB - portA) % 2, 0);
    a.m_strSoundDevice = Device("a_in.wav", "a_out.wav");
    b.m_strSoundDevice = Device("", "b_out.wav");
    EXPECT_EQ(a.CreateChannels(), 1);
    EXPECT_EQ(b.CreateChannels(), 1);
    EXPECT_EQ(b.StartChannels(), 1);
    EXPECT_EQ(b.AddUser(Participant("alice", portA, 0), 1), 1);
    EXPECT_EQ(a.AddUser(Participant("bob", portB, 0), 1), 1);
    EXPECT_EQ(a.StartChannels(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    a.CloseChannels();
    b.CloseChannels();
    EXPECT_TRUE(notifyA.Heard("", 1)); // the speaker's own talk state, slot 0 being empty
    EXPECT_TRUE(notifyA.boxes.empty());
    return ReadWav(dir / "b_out.wav");
}

// Half a second of delay bounds the engine: 60 ms packets, 50 ms jitter, 90 ms player. A
// thread-sanitizer build runs too slowly to keep real time, so only the content is checked.
constexpr int kMaxLag = kSanitizedThreads ? 12000 : 4000;
// The sound is compared a quarter of a second at a time: a player that misses its clock under load
// plays silence and so delays what follows, by a few milliseconds at a time.
constexpr int kSegment = 2000;
constexpr int kMaxDrift = 400;

TEST_F(VoiceCallTest, SpeechGoesInOnOneSideAndComesOutOnTheOther)
{
    const auto speech = audio_signal::Speechlike(8000 * 2, 28000);
    const auto heard = CallWith(speech, 2600);
    ASSERT_GT(heard.size(), 8000u * 2);
    int lag = 0;
    const double r =
        audio_signal::DriftingCorrelation(speech, heard, kMaxLag, kMaxDrift, kSegment, 2400, 6000, &lag);
    std::printf("call: correlation %.3f at delays of up to %d ms\n", r, lag / 8);
    EXPECT_GT(r, kSanitizedThreads ? 0.3 : 0.5);
    EXPECT_LT(lag, kMaxLag);
}

// The same with a spoken phrase, when the speech synthesizer and ffmpeg (to take it to 8 kHz) are
// installed.
TEST_F(VoiceCallTest, SpokenPhraseGoesThroughACall)
{
    const std::string synthesize = "espeak-ng -v ko -w " + (dir / "phrase.wav").string() +
                                   " '여보세요, 잘 들리세요? 음성 통화 시험입니다.' >/dev/null 2>&1 && "
                                   "ffmpeg -v error -y -i " +
                                   (dir / "phrase.wav").string() +
                                   " -ar 8000 -ac 1 -c:a pcm_s16le -bitexact -map_metadata -1 " +
                                   (dir / "phrase8k.wav").string() + " </dev/null";
    if (std::system("espeak-ng --version >/dev/null 2>&1") != 0 || std::system(synthesize.c_str()) != 0)
        GTEST_SKIP() << "espeak-ng or ffmpeg is not installed";
    const auto phrase = ReadWav(dir / "phrase8k.wav");
    ASSERT_GT(phrase.size(), 8000u * 2);
    const auto heard = CallWith(phrase, static_cast<int>(phrase.size() / 8) + 800);
    ASSERT_GT(heard.size(), phrase.size());
    int lag = 0;
    const double r = audio_signal::DriftingCorrelation(phrase, heard, kMaxLag, kMaxDrift, kSegment, 0,
                                                       static_cast<int>(phrase.size()) - kMaxLag, &lag);
    std::printf("spoken phrase: correlation %.3f at delays of up to %d ms\n", r, lag / 8);
    EXPECT_GT(r, kSanitizedThreads ? 0.3 : 0.5);
    EXPECT_LT(lag, kMaxLag);
}

// Each member's speaker file must hold the tones of the other speakers but not its own, which
// tells a mix made per member from one shared by all.
TEST_F(VoiceCallTest, ConferenceOfFourMixesTheOthersForEachMember)
{
    constexpr int kMembers = 4;
    const double tones[kMembers] = {400, 1000, 0, 0}; // members 0 and 1 speak
    RecordingNotify notify[kMembers];
    std::vector<std::unique_ptr<CRTPManager>> m;
    int ports[kMembers];
    std::uint32_t ssrc[kMembers];
    for (int i = 0; i < kMembers; ++i) {
        m.push_back(std::make_unique<CRTPManager>(&notify[i], nullptr, nullptr, ST_AUDIO_CONF, 10, 4));
        ports[i] = 34100;
        ASSERT_EQ(m[i]->OpenSession("127.0.0.1", ports[i]), 1);
        // The ids are gathered while the sessions open, as each member needs those of all the
        // others; that is why the participants are entered in a second loop.
        m[i]->GetSSRC(ssrc[i]);
        std::string in;
        if (tones[i] > 0) {
            in = "in" + std::to_string(i) + ".wav";
            WriteWav(dir / in, Tone(tones[i], 8000 * 3));
        }
        m[i]->m_strSoundDevice = Device(in, "out" + std::to_string(i) + ".wav");
        ASSERT_EQ(m[i]->CreateChannels(), 1);
    }
    for (int i = 0; i < kMembers; ++i) {
        // Slots run on without a gap where the member skips itself: member 1 puts members 0, 2 and
        // 3 in slots 1, 2 and 3.
        int slot = 1; // slot 0 is the member itself
        for (int j = 0; j < kMembers; ++j) {
            if (j == i)
                continue;
            const std::string id = "member" + std::to_string(j);
            m[i]->UpdateUserInfo(*Participant(id, ports[j], ssrc[j]), slot++);
            m[i]->AddUser(Participant(id, ports[j], ssrc[j]), 1);
        }
    }
    for (auto& s : m)
        ASSERT_EQ(s->StartChannels(), 1);
    // Shorter than the 3 s of tone, so the speakers do not run out of input during the call.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    for (auto& s : m)
        s->CloseChannels();

    for (int i = 0; i < kMembers; ++i) {
        SCOPED_TRACE("member " + std::to_string(i));
        const auto out = ReadWav(dir / ("out" + std::to_string(i) + ".wav"));
        ASSERT_GT(out.size(), 8000u);
        // Skips the first half second, where the sound may not have arrived yet. One second at 8
        // kHz holds whole cycles of 400, 1000 and 2500 Hz, so the tones do not leak into each
        // other's measurement.
        const int from = 8000 / 2, length = 8000;
        const double p400 = PowerAt(out, 400, from, length), p1000 = PowerAt(out, 1000, from, length);
        // Nobody sends 2500 Hz, so it serves as the noise level. The added 1.0 keeps the floor
        // above zero in digital silence.
        const double floor = PowerAt(out, 2500, from, length) + 1.0;
        // A tone counts as present at 100 times the floor, or 20 dB. The comparison with i != 0
        // checks both ways: members 1 to 3 must hear 400 Hz and member 0 must not.
        EXPECT_EQ(p400 > 100 * floor, i != 0) << p400 << " / " << floor;
        EXPECT_EQ(p1000 > 100 * floor, i != 1) << p1000 << " / " << floor;
        if (i >= 2) {
            EXPECT_TRUE(notify[i].Heard("member0", 1));
            EXPECT_TRUE(notify[i].Heard("member1", 1));
        }
    }
}

TEST_F(VoiceCallTest, HangUpWhileTalkingAndParticipantsChanging)
{
    WriteWav(dir / "in.wav", Tone(700, 8000 * 3, 12000));
    RecordingNotify notify[3];
    std::vector<std::unique_ptr<CRTPManager>> m;
    int ports[3];
    std::uint32_t ssrc[3];
    for (int i = 0; i < 3; ++i) {
        m.push_back(std::make_unique<CRTPManager>(&notify[i], nullptr, nullptr, ST_AUDIO_CONF, 10, 4));
        ports[i] = 34200;
        ASSERT_EQ(m[i]->OpenSession("127.0.0.1", ports[i]), 1);
        m[i]->GetSSRC(ssrc[i]);
        m[i]->m_strSoundDevice = Device("in.wav", "out" + std::to_string(i) + ".wav");
        ASSERT_EQ(m[i]->CreateChannels(), 1);
        ASSERT_EQ(m[i]->StartChannels(), 1);
    }
    // The GUI side adds, updates and removes participants while packets flow, until every member
    // has heard another one talk through the changing slots (and for at least 60 rounds).
    const auto heardAll = [&] {
        return std::all_of(std::begin(notify), std::end(notify),
                           [](auto& n) { return n.HeardTalking("member"); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int round = 0;
    for (; (round < 60 || !heardAll()) && std::chrono::steady_clock::now() < deadline; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1 + round % 2) % 3;
            const std::string id = "member" + std::to_string(j);
            m[i]->AddUser(Participant(id, ports[j], ssrc[j]), 1);
            m[i]->UpdateUserInfo(*Participant(id, ports[j], ssrc[j]), 1 + round % 5);
            if (round % 3 == 2) {
                m[i]->RemoveUser(id, 1 + round % 5, 1);
                m[i]->UpdateUserInfo(CUserInfo(), 1 + round % 5);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(notify[i].HeardTalking("member"))
            << "member " << i << " heard nobody in " << round << " rounds";
    for (auto& s : m) {
        s->CloseChannels();
        s->CloseChannels(); // a second close does nothing
        EXPECT_EQ(s->GetSession(), nullptr);
        EXPECT_EQ(s->GetReceiveChannel(), nullptr);
        EXPECT_EQ(s->GetTransmitChannel(), nullptr);
    }
    for (auto& n : notify) {
        std::lock_guard lock(n.Lock());
        EXPECT_TRUE(n.boxes.empty());
    }
    m.clear();
}

// Records the devices tried and opens none.
class NoDeviceManager : public CRTPManager
{
public:
    using CRTPManager::CRTPManager;
    std::vector<std::string> tried;

protected:
    // A null result means that the device could not be opened, which drives the manager on to its
    // next candidate.
    std::unique_ptr<CSoundChannel> OpenSoundDevice(const std::string& name, CSoundChannel::Direction) override
    {
        tried.push_back(name);
        return nullptr;
    }
    std::vector<std::string> ListSoundDevices(CSoundChannel::Direction) override
    {
        return {"card1", "card2"};
    }
};

TEST_F(VoiceCallTest, SoundDeviceFallbackAndItsBox)
{
    RecordingNotify notify;
    NoDeviceManager m(&notify, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    int port = 34300;
    ASSERT_EQ(m.OpenSession("127.0.0.1", port), 1);
    m.m_strSoundDevice = "USB Headset";
    ASSERT_EQ(m.CreateChannels(), 1);
    EXPECT_EQ(m.StartChannels(), 0);
    // The order is the point: the configured name, then "default", then the listed cards. Each
    // appears once, so the start gives up after one direction has failed.
    EXPECT_EQ(m.tried, (std::vector<std::string>{"USB Headset", "default", "card1", "card2"}));
    ASSERT_EQ(notify.boxes.size(), 1u);
    // The box names the configured device, not the last one tried; the text says that the sound
    // card is in use by another program.
    EXPECT_EQ(notify.boxes[0], "RecvChannel: USB Headset 사운드 카드가 다른 프로그램이 사용중입니다.");
}

// Without OpenSession each step must report 0 rather than crash, and closing must be harmless,
// even twice.
TEST_F(VoiceCallTest, ChannelsNeedASession)
{
    RecordingNotify notify;
    CRTPManager m(&notify, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    EXPECT_EQ(m.CreateChannels(), 0);
    // Two boxes in this order show that the transmit channel is still attempted after the receive
    // channel has failed.
    EXPECT_EQ(notify.boxes, (std::vector<std::string>{"Talvora: Create Receive Channel fail",
                                                      "Talvora: Create Transmit Channel fail"}));
    EXPECT_EQ(m.AddUser(Participant("x", 1, 2), 1), 0);
    EXPECT_EQ(m.StartChannels(), 0);
    m.CloseChannels();
    m.CloseChannels();
}

TEST(SlotLookup, EmptySlotsMatchNoSsrc)
{
    CRTPManager conf(nullptr, nullptr, nullptr, ST_AUDIO_CONF, 10, 4);
    // The "no source" value must not match the unused slots, or a lookup would return an empty
    // slot as if it were a participant.
    EXPECT_EQ(conf.FindIndexByAudioSSRC(CUserInfo::kNoSSRC), -1);
    EXPECT_EQ(conf.FindIndexByVideoSSRC(CUserInfo::kNoSSRC), -1);
    CUserInfo u;
    u.m_uiAudioSSRC = 77;
    conf.UpdateUserInfo(u, 3);
    EXPECT_EQ(conf.FindIndexByAudioSSRC(77), 3);
    CRTPManager video(nullptr, nullptr, nullptr, ST_VIDEO_CALL, 10, 4);
    // A two-party video call answers slot 0 for an id it was never given, unlike the conference,
    // which searches its slots.
    EXPECT_EQ(video.FindIndexByVideoSSRC(12345), 0);
}

} // namespace
