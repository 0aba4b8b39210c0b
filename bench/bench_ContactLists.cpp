// The lists of a log-in at the server's limit, applied to a shown contact panel: range(0) groups
// (the group list answer), then 100,000 favourites spread over them (the favourite list answer),
// then the event loop until the window has repainted. Reports the GUI thread's time for the whole;
// the goal for 300,000 groups is under one second.
#include "common/Cp949.h"
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CGroupListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFavourites = 100000;

// Group ids and names in the server's order, which is not the names' order.
std::vector<std::pair<std::string, std::string>> Groups(int count)
{
    std::vector<std::pair<std::string, std::string>> groups;
    groups.reserve(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        const int scrambled = static_cast<int>((static_cast<long long>(g) * 7919) % count);
        groups.emplace_back(std::to_string(1000 + g), cp949::FromUtf8("그룹 " + std::to_string(scrambled)));
    }
    return groups;
}

std::vector<CClientInfo> Favourites(int groups)
{
    std::vector<CClientInfo> records(kFavourites);
    for (int i = 0; i < kFavourites; ++i) {
        records[i].SetID("user" + std::to_string(static_cast<long long>(i) * 7919 % 1000003));
        records[i].SetGroupID(std::to_string(1000 + i % groups));
        records[i].m_nStatus = 1;
    }
    return records;
}

void BM_LogInListsAtScale(benchmark::State& state)
{
    const int groupCount = static_cast<int>(state.range(0));
    const auto groups = Groups(groupCount);
    const auto records = Favourites(groupCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<CBuddyPanelDlg>();
        panel->resize(300, 600);
        panel->SetViewMode(1);
        panel->show();
        QApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer phase;
        phase.start();
        panel->AddGroups(groups);
        state.counters["groups_ms"] = static_cast<double>(phase.restart());
        panel->AddBuddies(1, records);
        state.counters["favourites_ms"] = static_cast<double>(phase.restart());
        panel->repaint();
        QApplication::processEvents();
        state.counters["paint_ms"] = static_cast<double>(phase.elapsed());

        state.PauseTiming(); // the teardown is not part of the apply
        if (panel->GroupList()->GetGroupCount() != groupCount + 1)
            state.SkipWithError("groups missing");
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LogInListsAtScale)->Arg(40000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
