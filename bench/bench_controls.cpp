// The standard controls' hot paths: a progress dialog polled by a long
// operation (mostly no visible change, sometimes a one-pixel strip), and
// filling a drop-down whose items carry user values.
#include <benchmark/benchmark.h>

#include "bench_screen.h"
#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "ui/list_controls.h"
#include "ui/progress_dialog.h"

namespace {

using Session = bench::ControlsSession;

// 10,000 steps over a 248-pixel bar: most calls change no pixel.
void BM_ProgressPollWithoutChange(benchmark::State& state)
{
    Session session;
    qozProgressDlgC progress(QOZ_PROGRESS_CANCEL);
    progress.Manage();
    long step = 0;
    for (auto _ : state) {
        progress.SetProgressVal1(double(step % 10000) / 10000.0);
        progress.SetLabel1("Reading entities");
        benchmark::DoNotOptimize(progress.CancelBtnHit());
        ++step;
    }
}
BENCHMARK(BM_ProgressPollWithoutChange);

// Every call grows the bar by one pixel: one strip painted each time.
void BM_ProgressOnePixelStrip(benchmark::State& state)
{
    Session session;
    qozProgressDlgC progress(0);
    progress.Manage();
    long step = 0;
    for (auto _ : state) {
        progress.SetProgressVal1(double(step % 249) / 248.0);
        ++step;
    }
}
BENCHMARK(BM_ProgressOnePixelStrip);

// Items inserted at the front: the user values move up each time.
void BM_DropDownFillAtFront(benchmark::State& state)
{
    Session session;
    qozDialog dialog(100, "Bench", {100, 100, 399, 299}, 0, 0, "Bench");
    auto* list = new qozDropDownControl(&dialog, 101, QOZ_LIST_USERDATA, {10, 10, 200, 30});
    dialog.AddControl(list);
    for (auto _ : state) {
        list->Reset();
        for (long i = 0; i < state.range(0); ++i)
            list->AddItem(0u, "item", unsigned(i));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropDownFillAtFront)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
