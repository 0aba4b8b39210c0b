// Round trip of an instant message between two messenger processes through talvora-localservice on
// loopback: demo1 types "ping", demo2's messenger answers "pong" as soon as the ping is shown, and demo1
// times from pressing send to the answer shown. Both are the program's main window and IM windows
// (offscreen platform), driven through standard input. Reported: median and 99th percentile over
// 1,000 round trips, in microseconds.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 1000;

void BM_InstantMessageRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    LocalServiceProcess service(LOCALSERVICE_BIN, CHAT_SEED, dir.path());
    if (!service.Start()) {
        state.SkipWithError("the local service did not start");
        return;
    }
    e2e::ChatUser one(IMDRIVER_BIN, "demo1", dir.filePath("demo1"), service.HttpPort());
    e2e::ChatUser two(IMDRIVER_BIN, "demo2", dir.filePath("demo2"), service.HttpPort());
    if (!one.Start() || !two.Start() || !one.SeesOnline("demo2")) {
        state.SkipWithError("the messengers did not log in");
        return;
    }
    const QString conf = one.Ask("open demo2");
    // The first text opens the IM session; the round trips start once it stands.
    one.Ask("send " + conf + " hello");
    if (two.WindowWith("demo1") != conf || !two.ViewShows(conf, "hello")) {
        state.SkipWithError("no IM session");
        return;
    }
    two.Ask("echo on");
    for (auto _ : state) {
        const QStringList figures = one.Ask("pingpong " + conf + " " + QString::number(kMessages)).split(' ');
        if (figures.size() != 2 || figures[0] == "err") {
            state.SkipWithError("a round trip got no answer");
            return;
        }
        state.counters["median_us"] = figures[0].toDouble();
        state.counters["p99_us"] = figures[1].toDouble();
        // The goals: a median of 0.5 ms and a 99th percentile of 2 ms.
        state.counters["goal_median_us"] = 500;
        state.counters["goal_p99_us"] = 2000;
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_InstantMessageRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
