// Instant messages relayed by talvora-localservice between 100 logged-in clients on loopback:
// messages per second and the median time from send to arrival.
#include "CCssTestClient.h"
#include "CLoadSeed.h"
#include "CServiceProcess.h"
#include "CssFrames.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <vector>

namespace {

constexpr int kClients = 100;
using Clock = std::chrono::steady_clock;

// Pads the number with zeros to three digits: 7 gives "u007".
std::string Id(int i)
{
    return QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
}

// Starts the service and logs in all clients. Any failure returns early and leaves ok false, so
// the benchmarks must check it before they use clients. The clients are declared after the service
// and are therefore destroyed before it.
struct Setup
{
    QTemporaryDir dir;
    CServiceProcess service;
    std::vector<std::unique_ptr<CCssTestClient>> clients;
    bool ok = false;

    Setup()
    {
        setenv("XDG_CONFIG_HOME", qPrintable(dir.filePath(QStringLiteral("config"))), 1);
        if (!service.Start({QStringLiteral("--data"), WriteRingSeed(dir.path(), kClients)}))
            return;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<CCssTestClient>());
            // The password is the ID followed by "pass", such as "u007pass", and has to match the
            // seed the service was started with.
            if (!clients.back()->LogIn(service.pr, service.css, Id(i), Id(i) + "pass"))
                return;
            clients.back()->Css().DropKept();
        }
        ok = true;
    }
};

// Built on the first call and used by both benchmarks. A failed set-up is not tried again: each
// later caller sees the same ok == false.
Setup& Shared()
{
    static Setup setup;
    return setup;
}

// Each round: every client sends `burst` messages to the next one in the ring; the round ends when
// all have arrived. The message's ConfID carries the round's send index, to match arrivals to sends.
void BM_RelayInstantMessages(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("service did not start");
        return;
    }
    const int burst = int(state.range(0));
    // Message k of client i stands at i * burst + k, which is also its ConfID. With a burst of 10,
    // message 4 of client 3 is number 34, and the last one is 999.
    std::vector<QByteArray> messages;
    for (int i = 0; i < kClients; ++i) {
        for (int k = 0; k < burst; ++k)
            messages.push_back(
                cssframes::Instant(Id(i), Id((i + 1) % kClients), uint32_t(i * burst + k), "ping"));
    }
    std::vector<double> latencies;
    // Uses the same index as messages. The times are overwritten in each round, which works
    // because a round ends only when all its messages have arrived.
    std::vector<Clock::time_point> sentAt(messages.size());
    std::vector<pollfd> fds(kClients);
    for (auto _ : state) {
        // The burst is the outer loop, so every client sends its first message before any client
        // sends its second.
        for (int k = 0; k < burst; ++k) {
            for (int i = 0; i < kClients; ++i) {
                // Taken before Send, so the latency includes the send call itself.
                sentAt[size_t(i * burst + k)] = Clock::now();
                s.clients[size_t(i)]->Css().Send(messages[size_t(i * burst + k)]);
            }
        }
        int pending = kClients * burst;
        while (pending > 0) {
            for (int i = 0; i < kClients; ++i)
                fds[size_t(i)] = {s.clients[size_t(i)]->Css().Fd(), POLLIN, 0};
            // The 5 seconds limit one wait without any readable socket, not the whole round. A
            // timeout (0) and an error (-1) both end the benchmark.
            if (poll(fds.data(), fds.size(), 5000) <= 0) {
                state.SkipWithError("messages lost");
                return;
            }
            for (int i = 0; i < kClients; ++i) {
                if (!(fds[size_t(i)].revents & POLLIN))
                    continue;
                // One wake-up can stand for several frames, so frames are taken until Receive
                // gives none.
                while (const std::optional<CFrame> f = s.clients[size_t(i)]->Css().Receive(0)) {
                    const std::optional<uint32_t> index = cssframes::ReadInstantConfId(*f);
                    // Frames without a ConfID, or with one outside this round's range, do not
                    // count as arrivals. The range check also protects the access to sentAt.
                    if (!index || *index >= sentAt.size())
                        continue;
                    latencies.push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - sentAt[*index]).count());
                    --pending;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * burst);
    if (!latencies.empty()) {
        // Only the middle element has to be in its sorted place, so a full sort is not needed.
        // With an even count this is the upper of the two middle values: index 50 of 100.
        std::nth_element(latencies.begin(), latencies.begin() + long(latencies.size() / 2), latencies.end());
        state.counters["median_latency_us"] = latencies[latencies.size() / 2];
    }
}
// The rounds carry 100 and 1,000 messages. Real time is used because much of a round is spent
// waiting in poll, which CPU time would leave out.
BENCHMARK(BM_RelayInstantMessages)->Arg(1)->Arg(10)->UseRealTime()->Unit(benchmark::kMillisecond);

// One message at a time around the ring, the next sent only when the previous has arrived: the
// relay's latency without queueing behind other messages.
void BM_RelayOneAtATime(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("service did not start");
        return;
    }
    std::vector<QByteArray> messages;
    for (int i = 0; i < kClients; ++i)
        messages.push_back(cssframes::Instant(Id(i), Id((i + 1) % kClients), uint32_t(i), "ping"));
    std::vector<double> latencies;
    int from = 0;
    for (auto _ : state) {
        const int to = (from + 1) % kClients;
        const Clock::time_point start = Clock::now();
        s.clients[size_t(from)]->Css().Send(messages[size_t(from)]);
        if (!s.clients[size_t(to)]->Css().ReceiveType(19)) {
            state.SkipWithError("message lost");
            return;
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The receiver sends next, so client 99 passes on to client 0 and the ring starts again.
        from = to;
    }
    state.SetItemsProcessed(state.iterations());
    // No check for an empty vector is needed: the loop runs at least once, and a lost message
    // returns before this point.
    std::nth_element(latencies.begin(), latencies.begin() + long(latencies.size() / 2), latencies.end());
    state.counters["median_latency_us"] = latencies[latencies.size() / 2];
}
BENCHMARK(BM_RelayOneAtATime)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
