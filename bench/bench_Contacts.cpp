// Contact list at scale: 5,000 favourites in 20 groups filled into both views (shown), then
// 10,000 presence indications. Reports milliseconds per fill and the peak resident memory.
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CGroupListCtrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

constexpr int kContacts = 5000;
constexpr int kGroups = 20;

CClientInfo Contact(int i)
{
    CClientInfo c;
    c.SetID("user" + std::to_string(i * 7919 % 100000));
    c.SetGroupID(std::to_string(100 + i % kGroups));
    c.m_nStatus = 1;
    return c;
}

void Fill(CBuddyPanelDlg& panel)
{
    for (int g = 0; g < kGroups; ++g)
        panel.AddGroup(std::to_string(100 + g), QString("group %1").arg(g));
    for (int i = 0; i < kContacts; ++i)
        panel.AddBuddy(1, Contact(i));
}

// The favourite-list answer handed over at once.
void FillBatched(CBuddyPanelDlg& panel)
{
    for (int g = 0; g < kGroups; ++g)
        panel.AddGroup(std::to_string(100 + g), QString("group %1").arg(g));
    std::vector<CClientInfo> records;
    records.reserve(kContacts);
    for (int i = 0; i < kContacts; ++i)
        records.push_back(Contact(i));
    panel.AddBuddies(1, records);
}

// The user-state list after log-in: about 40 % online, 20 % away, 10 % busy, the rest offline.
void ApplyStateList(CBuddyPanelDlg& panel)
{
    const int statuses[] = {2, 2, 2, 2, 3, 3, 5, 1, 1, 1};
    for (int i = 0; i < kContacts; ++i) {
        CClientInfo c = Contact(i);
        c.m_nStatus = statuses[i % 10];
        panel.UpdateBuddyState(c);
    }
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_FillShownPanel(benchmark::State& state)
{
    for (auto _ : state) {
        CBuddyPanelDlg panel;
        panel.resize(300, 600);
        panel.SetViewMode(static_cast<int>(state.range(0)));
        panel.show();
        Fill(panel);
        QApplication::processEvents();
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_FillShownPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The fill with the user-state list that follows it; range(0) is the view mode.
void BM_FillWithStateList(benchmark::State& state)
{
    for (auto _ : state) {
        auto panel = std::make_unique<CBuddyPanelDlg>();
        panel->resize(300, 600);
        panel->SetViewMode(static_cast<int>(state.range(0)));
        panel->show();
        FillBatched(*panel);
        ApplyStateList(*panel);
        QApplication::processEvents();
        state.PauseTiming(); // the teardown is not part of the fill
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_FillWithStateList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 indications in a burst; range(0) 1 = the on/off view is shown, 0 = the panel is hidden
// (the models alone).
void BM_PresenceIndications(benchmark::State& state)
{
    CBuddyPanelDlg panel;
    panel.resize(300, 600);
    panel.SetViewMode(0);
    if (state.range(0))
        panel.show();
    Fill(panel);
    QApplication::processEvents();
    const int statuses[] = {2, 3, 5, 2, 1};
    int n = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10000; ++k, ++n) {
            CClientInfo c = Contact(n % kContacts);
            c.m_nStatus = statuses[(n / kContacts) % 5];
            panel.UpdateBuddyState(c);
        }
        QApplication::processEvents();
    }
    state.counters["per_indication_us"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_PresenceIndications)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Indications one at a time, each followed by the event loop, as they come from the network: the
// shown view lays its rows out again after every move. range(0) is the view mode.
void BM_PresenceIndicationEach(benchmark::State& state)
{
    CBuddyPanelDlg panel;
    panel.resize(300, 600);
    panel.SetViewMode(static_cast<int>(state.range(0)));
    panel.show();
    Fill(panel);
    ApplyStateList(panel);
    QApplication::processEvents();
    const int statuses[] = {2, 3, 5, 2, 1};
    int n = 0;
    for (auto _ : state) {
        CClientInfo c = Contact(n * 13 % kContacts);
        c.m_nStatus = statuses[n % 5];
        ++n;
        panel.UpdateBuddyState(c);
        QApplication::processEvents();
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_PresenceIndicationEach)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
