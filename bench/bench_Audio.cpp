// CPU cost per second of audio (33 frames of 30 ms) of the speech codec and the conference mix, and
// of whole calls.
#include "bench/MediaBench.h"
#include "bench/PacedReference.h"
#include "media/CConferenceMixer.h"
#include "media/CJitterBuffer.h"
#include "media/CPacketSource.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/CRTPSession.h"
#include "media/SessionType.h"
#include "platform/truespeech/TrueSpeech.h"
#include "tests/media/AudioSignal.h"
#include "tests/media/LoopbackUdp.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 8000 / 240 + 1;

std::vector<std::int16_t> Signal()
{
    std::vector<std::int16_t> s(240 * kFramesPerSecond);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(9000 * std::sin(i * 0.11) + 3000 * std::sin(i * 0.37));
    return s;
}

void EncodeOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    std::uint8_t coded[24];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            TrueSpeech_3_Encoder(enc, &pcm[f * 240], coded, 0, 1);
            benchmark::DoNotOptimize(coded);
        }
    TrueSpeech_3_Term_Encoder(enc);
}
BENCHMARK(EncodeOneSecond)->Unit(benchmark::kMicrosecond);

// A one-to-one call's codec work: one encoder and one decoder per second.
void DecodeOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    TrueSpeechHandle dec = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    std::vector<std::uint8_t> coded(24 * kFramesPerSecond);
    for (int f = 0; f < kFramesPerSecond; ++f)
        TrueSpeech_3_Encoder(enc, &pcm[f * 240], &coded[f * 24], 0, 1);
    std::int16_t out[240];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            TrueSpeech_3_Decoder(dec, &coded[f * 24], out, 0, 1);
            benchmark::DoNotOptimize(out);
        }
    TrueSpeech_3_Term_Encoder(enc);
    TrueSpeech_3_Term_Decoder(dec);
}
BENCHMARK(DecodeOneSecond)->Unit(benchmark::kMicrosecond);

// The mixing step of a six-member conference: five remote frames added per 30 ms.
void MixSixMembersOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    std::int16_t mix[240];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            std::copy(&pcm[f * 240], &pcm[f * 240] + 240, mix);
            for (int m = 1; m < 5; ++m)
                CConferenceMixer::MixInto(mix, &pcm[((f + m) % kFramesPerSecond) * 240], 240);
            benchmark::DoNotOptimize(mix);
        }
}
BENCHMARK(MixSixMembersOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace

// Whole-engine figures: real calls on loopback through paced WAV devices, CPU of every thread of
// the process, the one-way delay from microphone to player, and the jitter buffer's late loss.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using media_bench::ProcessCpuSeconds;

using audio_signal::ReadWav;
using audio_signal::WriteWav;
using media_bench::Speech;

struct TempDir
{
    fs::path path = fs::temp_directory_path() / ("talvora_bench_audio_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

std::unique_ptr<CUserInfo> Peer(const std::string& id, int port, std::uint32_t ssrc)
{
    auto u = std::make_unique<CUserInfo>();
    u->SetID(id);
    u->SetIP("127.0.0.1");
    u->m_nPort = port;
    u->m_uiAudioSSRC = ssrc;
    u->m_bUsed = 1;
    return u;
}

// The codec alone, paced as a call paces it: one encoder and the given decoders each take one 30 ms
// frame of speech every 30 ms.
class CodecAlone
{
public:
    explicit CodecAlone(int decoders) : m_pcm(Speech(240 * kFramesPerSecond)), m_coded(24 * kFramesPerSecond)
    {
        m_encoder = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
        for (int f = 0; f < kFramesPerSecond; ++f)
            TrueSpeech_3_Encoder(m_encoder, &m_pcm[f * 240], &m_coded[f * 24], 0, 1);
        m_decoders.resize(decoders);
        for (auto& d : m_decoders)
            d = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    }
    ~CodecAlone()
    {
        TrueSpeech_3_Term_Encoder(m_encoder);
        for (auto d : m_decoders)
            TrueSpeech_3_Term_Decoder(d);
    }
    CodecAlone(const CodecAlone&) = delete;
    CodecAlone& operator=(const CodecAlone&) = delete;

    void Step()
    {
        const int f = m_next++ % kFramesPerSecond;
        std::uint8_t frame[24];
        std::int16_t out[240];
        TrueSpeech_3_Encoder(m_encoder, &m_pcm[f * 240], frame, 0, 1);
        for (auto d : m_decoders)
            TrueSpeech_3_Decoder(d, &m_coded[f * 24], out, 0, 1);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(frame);
    }

private:
    std::vector<std::int16_t> m_pcm;
    std::vector<std::uint8_t> m_coded;
    TrueSpeechHandle m_encoder = nullptr;
    std::vector<TrueSpeechHandle> m_decoders;
    int m_next = 0;
};

// Runs members sessions of the type that all hear each other for the given time and reports the
// CPU per member and second of call beside the codec's own work per member (one encoder, and a
// decoder per remote member), paced the same way on a thread of its own in the same seconds: the
// call's CPU is the process's without that thread's.
void RunCall(benchmark::State& state, int type, int members, int seconds)
{
    TempDir dir;
    WriteWav(dir.path / "speech.wav", Speech(8000 * (seconds + 2)));
    double engine = 0;
    double codec = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CRTPManager>> m;
        std::vector<int> ports(members);
        std::vector<std::uint32_t> ssrc(members);
        for (int i = 0; i < members; ++i) {
            m.push_back(std::make_unique<CRTPManager>(nullptr, nullptr, nullptr, type, 10, 4));
            ports[i] = 35000;
            m[i]->OpenSession("127.0.0.1", ports[i]);
            m[i]->GetSSRC(ssrc[i]);
            m[i]->m_strSoundDevice = "wav:" + (dir.path / "speech.wav").string() + "|";
            m[i]->CreateChannels();
        }
        for (int i = 0; i < members; ++i)
            for (int j = 0, slot = 1; j < members; ++j) {
                if (j == i)
                    continue;
                const std::string id(1, static_cast<char>('a' + j));
                if (type == ST_AUDIO_CONF)
                    m[i]->UpdateUserInfo(*Peer(id, ports[j], ssrc[j]), slot++);
                m[i]->AddUser(Peer(id, ports[j], ssrc[j]), 1);
            }
        CodecAlone alone(members - 1);
        for (auto& s : m)
            s->StartChannels();
        PacedReference reference(std::chrono::milliseconds(30), [&alone] { alone.Step(); });
        // The running call only: its start (threads, devices, codecs) is left out.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double start = ProcessCpuSeconds();
        const double referenceStart = reference.CpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double referenceCpu = reference.CpuSeconds() - referenceStart;
        engine = (ProcessCpuSeconds() - start - referenceCpu) / members / seconds;
        codec = referenceCpu / seconds;
        for (auto& s : m)
            s->CloseChannels();
    }
    state.counters["engine_cpu_ms_per_s"] = engine * 1000;
    state.counters["codec_cpu_ms_per_s"] = codec * 1000;
    state.counters["engine_to_codec"] = engine / codec;
}

void CallOneToOne(benchmark::State& state)
{
    RunCall(state, ST_AUDIO_CALL, 2, 4);
}
BENCHMARK(CallOneToOne)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConferenceOfSix(benchmark::State& state)
{
    RunCall(state, ST_AUDIO_CONF, 6, 4);
}
BENCHMARK(ConferenceOfSix)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The delay from the microphone to the player of a call on loopback: the speech's position in
// what was played, against the two devices' start times.
void OneWayDelay(benchmark::State& state)
{
    TempDir dir;
    const auto speech = Speech(8000 * 3);
    WriteWav(dir.path / "in.wav", speech);
    double delayMs = 0;
    for (auto _ : state) {
        CRTPManager a(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
        CRTPManager b(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
        int portA = 35100, portB = 35100;
        a.OpenSession("127.0.0.1", portA);
        b.OpenSession("127.0.0.1", portB);
        a.m_strSoundDevice = "wav:" + (dir.path / "in.wav").string() + "|";
        b.m_strSoundDevice = "wav:|" + (dir.path / "out.wav").string();
        a.CreateChannels();
        b.CreateChannels();
        a.AddUser(Peer("b", portB, 0), 1);
        b.AddUser(Peer("a", portA, 0), 1);
        // The player's clock starts when the receive channel opens it; the microphone's with the
        // transmit loop's first read.
        const auto playerStart = Clock::now();
        b.StartChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto micStart = Clock::now();
        a.StartChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        a.CloseChannels();
        b.CloseChannels();
        const auto heard = ReadWav(dir.path / "out.wav");
        // The lag of the speech in the output, by normalised correlation over up to a second.
        int bestLag = 0;
        double best = -1;
        for (int lag = 0; lag < 8000 && lag + 16000 < static_cast<int>(heard.size()); ++lag) {
            double ab = 0, aa = 0, bb = 0;
            for (int i = 4000; i < 12000; i += 2) {
                ab += double(speech[i]) * heard[i + lag];
                aa += double(speech[i]) * speech[i];
                bb += double(heard[i + lag]) * heard[i + lag];
            }
            const double r = bb > 0 ? ab / std::sqrt(aa * bb) : 0;
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        delayMs = bestLag / 8.0 - std::chrono::duration<double, std::milli>(micStart - playerStart).count();
        state.counters["correlation"] = best;
    }
    state.counters["one_way_delay_ms"] = delayMs;
}
BENCHMARK(OneWayDelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The jitter buffer in virtual time: packet k of a call leaves every 60 ms and arrives after a
// random delay of up to the argument's milliseconds; the player reads as the receive loop does:
// a packet goes into the player, whose write returns once no more than its buffers' worth (three
// frames, 90 ms) is left in it; after an empty read the loop waits for the next arrival, at most one frame
// (30 ms). Late loss is the share of packets never played; out of order the share played after a newer one;
// the mean time from sending to being heard shows what the buffer and the player wait; gaps counts the times
// the player ran out while the call went on.
class VirtualSource : public CPacketSource
{
public:
    void Push(std::uint32_t timestamp)
    {
        std::lock_guard lock(m_lock);
        m_packets.push_back(timestamp);
        m_changed.notify_all();
    }
    void Close()
    {
        std::lock_guard lock(m_lock);
        m_closed = true;
        m_changed.notify_all();
    }
    void WaitConsumed()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_packets.empty() && m_waiting; });
    }
    int ReadRTP(CRTPFrame& frame) override
    {
        std::unique_lock lock(m_lock);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_closed || !m_packets.empty(); });
        m_waiting = false;
        if (m_closed)
            return 0;
        frame.SetTimestamp(m_packets.front());
        frame.SetSequenceNumber(static_cast<std::uint16_t>(m_packets.front() / 480));
        frame.SetPayloadType(4);
        frame.SetMarker(m_packets.front() == 0);
        frame.SetPayloadSize(48);
        m_packets.pop_front();
        return 1;
    }
    int FindAudioSlot(std::uint32_t) override { return 0; }
    int DecodeAndDetect(const std::uint8_t*, std::uint8_t*, int, int) override { return 0; }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::uint32_t> m_packets;
    bool m_closed = false;
    bool m_waiting = false;
};

void JitterLateLoss(benchmark::State& state)
{
    const int jitterMs = static_cast<int>(state.range(0));
    constexpr int kPacketsSent = 2000;
    double loss = 0, silencePerSecond = 0, outOfOrder = 0, meanDelay = 0;
    for (auto _ : state) {
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> delay(0, jitterMs);
        std::vector<std::pair<int, std::uint32_t>> arrivals; // (arrival ms, timestamp)
        for (int k = 0; k < kPacketsSent; ++k)
            arrivals.emplace_back(60 * k + delay(rng), static_cast<std::uint32_t>(480 * k));
        std::stable_sort(arrivals.begin(), arrivals.end());
        VirtualSource source;
        auto buffer = std::make_unique<CJitterBuffer>(source, 400);
        CRTPFrame frame(2048);
        std::set<std::uint32_t> played;
        int silence = 0;
        int late = 0;
        double delaySum = 0;
        std::uint32_t newest = 0;
        std::size_t next = 0;
        std::uint32_t t = 0;
        int playerEnd = 0; // when the player runs out of what it was given
        const int end = 60 * kPacketsSent;
        for (int now = 0; now < end;) {
            while (next < arrivals.size() && arrivals[next].first <= now)
                source.Push(arrivals[next++].second);
            source.WaitConsumed();
            buffer->Read(t, frame);
            t = frame.GetTimestamp();
            if (frame.GetPayloadSize() == 0) {
                t += 240;
                const int wake = now + 30;
                now = next < arrivals.size() ? std::min(wake, std::max(now, arrivals[next].first)) : wake;
            } else {
                played.insert(frame.GetTimestamp());
                late += !played.empty() && frame.GetTimestamp() < newest;
                newest = std::max(newest, frame.GetTimestamp());
                const int start = std::max(now, playerEnd);
                silence += playerEnd > 0 && start > playerEnd;
                delaySum += start - 60.0 * (frame.GetTimestamp() / 480);
                playerEnd = start + 60;
                t += 480;
                now = std::max(now, playerEnd - 30 * CRTPManager::kPlayerBuffers);
            }
        }
        source.Close();
        buffer.reset();
        loss = 100.0 * (kPacketsSent - static_cast<double>(played.size())) / kPacketsSent;
        silencePerSecond = silence / (end / 1000.0);
        outOfOrder = 100.0 * late / kPacketsSent;
        meanDelay = delaySum / static_cast<double>(std::max<std::size_t>(1, played.size()));
    }
    state.counters["mean_send_to_play_ms"] = meanDelay;
    state.counters["out_of_order_pct"] = outOfOrder;
    state.counters["late_loss_pct"] = loss;
    state.counters["gaps_per_s"] = silencePerSecond;
}
BENCHMARK(JitterLateLoss)
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Arg(120)
    ->Iterations(1);

} // namespace

// A real call on loopback whose packets pass a relay that holds each for a random time of up to
// the argument's milliseconds: late loss is the share of the packets relayed that the receiving
// jitter buffer dropped (too far behind the newest, or behind one already played).
namespace {

class JitterRelay
{
public:
    JitterRelay(int target, int jitterMs)
        : m_target(target), m_jitter(0, jitterMs), m_thread([this] { Run(); })
    {}
    ~JitterRelay()
    {
        m_stop = true;
        m_thread.join();
    }
    JitterRelay(const JitterRelay&) = delete;
    JitterRelay& operator=(const JitterRelay&) = delete;

    int GetPort() const { return m_in.port; }
    int GetRelayed() const { return m_relayed; }

private:
    void Run()
    {
        std::multimap<Clock::time_point, std::vector<std::uint8_t>> due;
        std::vector<std::uint8_t> packet;
        while (!m_stop) {
            for (auto next = due.begin(); next != due.end() && next->first <= Clock::now();
                 next = due.erase(next)) {
                m_out.SendTo(m_target, next->second);
                ++m_relayed;
            }
            if (m_in.Receive(packet, 1))
                due.emplace(Clock::now() + std::chrono::milliseconds(m_jitter(m_random)), packet);
        }
    }

    LoopbackUdp m_in;
    LoopbackUdp m_out;
    int m_target;
    std::mt19937 m_random{99};
    std::uniform_int_distribution<int> m_jitter;
    std::atomic<int> m_relayed{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void JitteredCallLateLoss(benchmark::State& state)
{
    constexpr int kSeconds = 10;
    TempDir dir;
    WriteWav(dir.path / "in.wav", Speech(8000 * (kSeconds + 2)));
    double loss = 0;
    for (auto _ : state) {
        CRTPManager a(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
        CRTPManager b(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
        int portA = 35200, portB = 35200;
        a.OpenSession("127.0.0.1", portA);
        b.OpenSession("127.0.0.1", portB);
        a.m_strSoundDevice = "wav:" + (dir.path / "in.wav").string() + "|";
        b.m_strSoundDevice = "wav:|";
        a.CreateChannels();
        b.CreateChannels();
        JitterRelay relay(portB, static_cast<int>(state.range(0)));
        a.AddUser(Peer("b", relay.GetPort(), 0), 1);
        b.AddUser(Peer("a", portA, 0), 1);
        b.StartChannels();
        a.StartChannels();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        a.CloseChannels(); // the last packets arrive and are played or dropped
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CJitterBuffer* buffer = b.GetSession()->GetJitterBuffer();
        const int dropped = buffer ? buffer->GetOverruns() + buffer->GetLateDrops() : 0;
        loss = 100.0 * dropped / std::max(1, relay.GetRelayed());
        state.counters["packets_relayed"] = relay.GetRelayed();
        b.CloseChannels();
    }
    state.counters["late_loss_pct"] = loss;
}
BENCHMARK(JitteredCallLateLoss)
    ->Arg(0)
    ->Arg(30)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
