// A voice call through an impairment relay on loopback: the jitter buffer plays reordered packets
// in order, drops the packets that fell too far behind the newest, and plays silence while it has
// nothing due. The receiving end reads its session as the receive loop does, on the clock of a
// device that plays each packet's two frames in 60 ms and a silence frame in 30 ms, and notes
// what it played.
#include "ImpairmentRelay.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/CRTPSession.h"
#include "media/SessionType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace {

constexpr int kPackets = 60;
constexpr std::uint32_t kPacketUnits = 480; // two frames per packet
constexpr int kSilence = -1;

std::unique_ptr<CUserInfo> Participant(const std::string& id, int port)
{
    auto u = std::make_unique<CUserInfo>();
    u->SetID(id);
    u->SetIP("127.0.0.1");
    u->m_nPort = port;
    u->m_bUsed = 1;
    return u;
}

// What the receive loop plays until it has played packet last (or a time limit): packet numbers,
// and kSilence for each silence frame.
std::vector<int> PlayOut(CRTPSession& session, int last)
{
    using Clock = std::chrono::steady_clock;
    std::vector<int> played;
    session.SetJitterBuffer(50 * 8, nullptr);
    CRTPFrame frame(2048);
    frame.SetTimestamp(0);
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    auto next = Clock::now();
    for (std::uint32_t t = 0; Clock::now() < deadline && session.ReadData(t, frame);) {
        t = frame.GetTimestamp();
        if (frame.GetPayloadSize() == 0) {
            played.push_back(kSilence);
            t += 240;
            next += std::chrono::milliseconds(30);
        } else {
            played.push_back(static_cast<int>(t / kPacketUnits));
            t += kPacketUnits;
            next += std::chrono::milliseconds(60);
            if (played.back() >= last)
                break;
        }
        std::this_thread::sleep_until(next);
    }
    return played;
}

TEST(ImpairedCall, JitterBufferPlaysInOrderAndDropsWhatFellBehind)
{
    // One impairment every 8 packets from packet 6 on, its kind drawn with a fixed seed.
    std::map<std::uint32_t, ImpairmentRelay::Step> plan;
    std::set<int> drops, swaps, bursts;
    std::mt19937 rng(7);
    for (int at = 6; at + 8 < kPackets; at += 8) {
        switch (rng() % 3) {
        case 0:
            plan[at] = {ImpairmentRelay::Action::Drop, 0};
            drops.insert(at);
            break;
        case 1: // at comes just after at + 1
            plan[at] = {ImpairmentRelay::Action::HoldAfter, static_cast<std::uint32_t>(at + 1)};
            swaps.insert(at);
            break;
        default: // at to at + 2 come 180 ms late, all at once just before at + 3
            for (int k = 0; k < 3; ++k)
                plan[at + k] = {ImpairmentRelay::Action::HoldBefore, static_cast<std::uint32_t>(at + 3)};
            bursts.insert(at);
            break;
        }
    }
    ASSERT_FALSE(drops.empty() || swaps.empty() || bursts.empty());

    CRTPSession receiver(nullptr, ST_AUDIO_CALL, 1);
    CRTPManager sender(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    int receiverPort = 34500, senderPort = 34500;
    ASSERT_EQ(receiver.Open("127.0.0.1", receiverPort), 1);
    ASSERT_EQ(sender.OpenSession("127.0.0.1", senderPort), 1);
    ASSERT_EQ(receiver.AddUser(Participant("sender", senderPort)), 1);
    ImpairmentRelay relay(receiverPort, plan);
    sender.m_strSoundDevice = "null";
    ASSERT_EQ(sender.CreateChannels(), 1);
    ASSERT_EQ(sender.AddUser(Participant("receiver", relay.GetPort()), 1), 1);
    ASSERT_EQ(sender.StartChannels(), 1);
    const std::vector<int> played = PlayOut(receiver, kPackets);
    sender.CloseChannels();
    receiver.Close(1);

    std::string trace = "drops";
    for (const int at : drops)
        trace += " " + std::to_string(at);
    trace += ", swaps";
    for (const int at : swaps)
        trace += " " + std::to_string(at);
    trace += ", bursts";
    for (const int at : bursts)
        trace += " " + std::to_string(at);
    trace += "; played (- for silence)";
    for (const int p : played)
        trace += p == kSilence ? std::string(" -") : " " + std::to_string(p);
    SCOPED_TRACE(trace);

    std::vector<int> packets;
    for (const int p : played)
        if (p != kSilence)
            packets.push_back(p);
    ASSERT_FALSE(packets.empty());
    ASSERT_EQ(packets.back(), kPackets);
    for (std::size_t i = 1; i < packets.size(); ++i)
        EXPECT_GT(packets[i], packets[i - 1]) << "played out of order or twice";
    const std::set<int> heard(packets.begin(), packets.end());
    auto before = [&](int number) { // what was played just before the packet
        const auto at = std::find(played.begin(), played.end(), number);
        return at == played.end() || at == played.begin() ? kSilence - 1 : *(at - 1);
    };
    for (const int at : drops)
        EXPECT_FALSE(heard.count(at)) << "dropped packet " << at << " was played";
    for (const int at : bursts) {
        SCOPED_TRACE("burst at " + std::to_string(at));
        // Held back, the buffer ran empty and played silence. Of the packets that then came at
        // once, the oldest was due and played; those more than 400 units behind the newest were
        // dropped.
        EXPECT_EQ(before(at), kSilence);
        EXPECT_TRUE(heard.count(at));
        EXPECT_FALSE(heard.count(at + 1));
        EXPECT_FALSE(heard.count(at + 2));
        EXPECT_TRUE(heard.count(at + 3));
    }
    // Reordered pairs are both played, in order, and away from the impairments every packet is
    // played. Just after an impairment the silence played while waiting can leave the buffer
    // three packets deep, and one of them is dropped. A thread of this process that the machine
    // runs late is such a delay too: one packet lost for it is allowed.
    std::vector<int> missing;
    for (const int at : swaps)
        for (const int n : {at, at + 1})
            if (!heard.count(n))
                missing.push_back(n);
    for (int n = 0; n < kPackets; ++n) {
        bool near = false;
        for (const auto& step : plan)
            near = near || (n >= static_cast<int>(step.first) - 1 && n <= static_cast<int>(step.first) + 3);
        if (!near && !heard.count(n))
            missing.push_back(n);
    }
    EXPECT_LE(missing.size(), 1u) << "missing " << ::testing::PrintToString(missing);
}

} // namespace
