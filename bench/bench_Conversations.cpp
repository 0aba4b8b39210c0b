// The chat history with 100,000 records: reading the file back, and opening the history viewer on it.
#include "conversations/CMessageHistory.h"
#include "conversations/CMessageHistoryDlg.h"
#include "conversations/IMessageHistoryViewer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Times three uses of one chat history of 100,000 records: streaming it through a viewer that only
// counts bytes, building the history dialog on it, and building, showing and painting that dialog.
// The three share one lazily built store and only read from it, so whichever runs first pays for
// the writing, before its timed loop starts.
constexpr int kRecords = 100000;

struct HistoryFile
{
    QTemporaryDir dir;
    CMessageHistory history;

    HistoryFile()
    {
        // Set before FolderFor is called, so that a path derived from this variable falls inside
        // the temporary directory.
        setenv("XDG_DATA_HOME", qPrintable(dir.path()), 1);
        history.CreateFolder(CMessageHistory::FolderFor("kim01"));
        for (int i = 0; i < kRecords; ++i) {
            // The flag is false for i = 0, 3, 6 and so on: 33,334 records false, 66,666 true.
            history.WriteHistory(i % 3 != 0, "kim01", "lee02",
                                 "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4 a chat line of ordinary length");
        }
    }
};

HistoryFile& File()
{
    static HistoryFile file;
    return file;
}

class CountingViewer : public IMessageHistoryViewer
{
public:
    void UMAddSentMessage(std::string_view record) override { bytes += record.size(); }
    void UMAddReceivedMessage(std::string_view record) override { bytes += record.size(); }
    std::size_t bytes = 0;
};

void BM_ReadHistory(benchmark::State& state)
{
    CMessageHistory& history = File().history;
    for (auto _ : state) {
        CountingViewer viewer;
        history.SetViewerWnd(&viewer);
        history.ReadHistory("lee02");
        benchmark::DoNotOptimize(viewer.bytes);
    }
    // The store outlives the loop's local viewers, so it must not keep a pointer to the last one.
    history.SetViewerWnd(nullptr);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadHistory)->Unit(benchmark::kMillisecond);

void BM_OpenHistoryViewer(benchmark::State& state)
{
    CMessageHistory& history = File().history;
    for (auto _ : state) {
        // Never shown, so no painting is counted; destroying the dialog is.
        CMessageHistoryDlg dlg(history, "lee02");
        benchmark::DoNotOptimize(&dlg);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_OpenHistoryViewer)->Unit(benchmark::kMillisecond)->Iterations(3);

// Goal: the viewer on 100,000 records is on screen, laid out and painted, within 300 ms.
void BM_ShowHistoryViewer(benchmark::State& state)
{
    CMessageHistory& history = File().history;
    for (auto _ : state) {
        CMessageHistoryDlg dlg(history, "lee02");
        dlg.show();
        QCoreApplication::processEvents();
        // repaint() paints at once instead of queuing an update, which keeps the painting inside
        // the timed iteration.
        dlg.repaint();
        benchmark::DoNotOptimize(&dlg);
    }
    state.counters["goal_ms"] = 300;
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ShowHistoryViewer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
