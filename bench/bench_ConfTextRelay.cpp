// Latency of a conference text across the relay tree, in one process on loopback: alice (level 1)
// invites bob (type 1) and carol (type 2); bob invites dave (type 2). A text dave types travels
// dave -> bob -> alice -> carol, three links and two relays. Timed from handing the frame to dave's
// relay until carol's relay hands it on to its window. Reported: mean, and the median and 99th
// percentile over the iterations, in microseconds.
#include "ConfTextFixtures.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ConfTextRelay";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool Spin(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void BM_TextAcrossThreeLevels(benchmark::State& state)
{
    App();
    RelayMember alice("alice", 61), bob("bob", 62), carol("carol", 63), dave("dave", 64);
    flows::InviteType1(alice, bob);
    flows::InviteType2(alice, carol, {&bob});
    flows::InviteType2(bob, dave, {&alice, &carol});
    if (!Spin([&] {
            return alice.relay->LinkCount() == 2 && bob.relay->LinkCount() == 2 &&
                   carol.relay->LinkCount() == 1 && dave.relay->LinkCount() == 1 &&
                   alice.relay->ConnectionCount() == 2;
        })) {
        state.SkipWithError("the tree did not form");
        return;
    }
    const auto frame = dave.codec.ChatFrames("dave", "ALL", CFontInfo{}, "안녕하세요, 들리세요?")[0];
    std::vector<double> micros;
    for (auto _ : state) {
        const std::size_t before = carol.received.size();
        const auto start = std::chrono::steady_clock::now();
        dave.relay->Send(frame, "ALL");
        if (!Spin([&] { return carol.received.size() > before; })) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
        carol.received.clear();
        alice.received.clear();
        bob.received.clear();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_TextAcrossThreeLevels)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
