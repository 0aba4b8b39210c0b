// One chat line appended to a shown conversation view that holds about `lines` lines (offscreen
// platform): the work a message costs the view before it is painted, and that work with the paint that
// follows. The view is filled afresh every kRefill lines, so its length stays near `lines`.
#include "conversations/CChatView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRefill = 200;

struct ShownView
{
    CChatView view;
    int count = 0;

    explicit ShownView(int lines)
    {
        view.Init(true, false);
        view.resize(380, 260);
        view.show();
        for (int i = 0; i < lines; ++i)
            Add(i);
        QApplication::processEvents();
    }

    void Add(int i)
    {
        ++count;
        CFontInfo font;
        font.m_nSize = 10;
        view.AddLine(QStringLiteral("김철수[demo1]"), QStringLiteral("pong %1").arg(i), font, true);
    }
};

// Runs step once per iteration on a view of about `lines` lines.
template <typename Step> void RunOnView(benchmark::State& state, Step step)
{
    const int lines = static_cast<int>(state.range(0));
    auto shown = std::make_unique<ShownView>(lines);
    int i = 0;
    for (auto _ : state) {
        if (shown->count >= lines + kRefill) {
            state.PauseTiming();
            shown = std::make_unique<ShownView>(lines);
            state.ResumeTiming();
        }
        step(*shown, i++);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChatViewAddLine(benchmark::State& state)
{
    RunOnView(state, [](ShownView& shown, int i) { shown.Add(i); });
}
BENCHMARK(BM_ChatViewAddLine)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ChatViewAddLineAndPaint(benchmark::State& state)
{
    RunOnView(state, [](ShownView& shown, int i) {
        shown.Add(i);
        shown.view.viewport()->repaint();
    });
}
BENCHMARK(BM_ChatViewAddLineAndPaint)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
