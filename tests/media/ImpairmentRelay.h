#pragma once

// A UDP relay on loopback that stands between a sender and a receiver and impairs the voice
// stream by plan: packets are dropped, held back until a later packet has passed (reordered), or
// held together and released in one burst (late). The plan is by packet number, the RTP
// timestamp divided by the packet's 480 units, so it does not depend on the machine's timing; the
// relay also sends every packet on its own steady 60 ms clock.
#include "LoopbackUdp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

class ImpairmentRelay
{
public:
    enum class Action
    {
        Pass,
        Drop,
        // Held until the packet named by the step's release number arrives, then sent after it
        // (reordered) or just before it (a late burst).
        HoldAfter,
        HoldBefore,
    };
    struct Step
    {
        Action action = Action::Pass;
        std::uint32_t releaseAfter = 0;
    };

    ImpairmentRelay(int targetPort, std::map<std::uint32_t, Step> plan)
        : m_target(targetPort), m_plan(std::move(plan)), m_thread([this] { Run(); })
    {}
    ~ImpairmentRelay()
    {
        m_stop = true;
        m_thread.join();
    }
    ImpairmentRelay(const ImpairmentRelay&) = delete;
    ImpairmentRelay& operator=(const ImpairmentRelay&) = delete;

    int GetPort() const { return m_in.port; }

private:
    using Clock = std::chrono::steady_clock;
    using Packet = std::vector<std::uint8_t>;

    // Packet n goes out 60 ms after packet n - 1, counted from the first packet's arrival plus a
    // margin, so that a late sender thread adds no jitter of its own.
    void Run()
    {
        std::map<std::uint32_t, std::vector<Packet>> before, after; // held packets by release number
        std::multimap<Clock::time_point, Packet> due;
        std::optional<Clock::time_point> start;
        Packet packet;
        while (!m_stop) {
            for (auto next = due.begin(); next != due.end() && next->first <= Clock::now();
                 next = due.erase(next))
                m_out.SendTo(m_target, next->second);
            if (!m_in.Receive(packet, 2))
                continue;
            const std::uint32_t number = ParseRtpPacket(packet).timestamp / 480;
            const auto step = m_plan.find(number);
            const Action action = step == m_plan.end() ? Action::Pass : step->second.action;
            if (action == Action::Drop)
                continue;
            if (action != Action::Pass) {
                (action == Action::HoldBefore ? before : after)[step->second.releaseAfter].push_back(packet);
                continue;
            }
            if (!start)
                start = Clock::now() + std::chrono::milliseconds(40) - std::chrono::milliseconds(60) * number;
            const auto at = std::max(Clock::now(), *start + std::chrono::milliseconds(60) * number);
            // Equal keys keep their order of insertion.
            for (auto& late : before[number])
                due.emplace(at, std::move(late));
            due.emplace(at, packet);
            for (auto& late : after[number])
                due.emplace(at, std::move(late));
            before.erase(number);
            after.erase(number);
        }
    }

    LoopbackUdp m_in;
    LoopbackUdp m_out;
    int m_target;
    std::map<std::uint32_t, Step> m_plan;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
