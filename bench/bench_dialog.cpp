// The dialog framework's hot paths: the timer check at every event fetch,
// and routing one control event through a dialog to its handler.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/timers.h"

namespace {

void noop(unsigned) {}

void BM_TickTockNoneDue(benchmark::State& state)
{
    host::ManualClock clock;
    host::setClock(&clock);
    std::vector<std::unique_ptr<qozTimer>> timers;
    for (int i = 0; i < state.range(0); ++i) {
        timers.push_back(std::make_unique<qozTimer>(noop, 1000000));
        timers.back()->Enable(1);
    }
    for (auto _ : state)
        qozTimer::Timers().TickTock();
    timers.clear();
    host::setClock(nullptr);
}
BENCHMARK(BM_TickTockNoneDue)->Arg(1)->Arg(10)->Arg(100);

class Plain : public qozControl {
public:
    Plain(qozDialog* d, unsigned id) : qozControl(d, QOZ_KIND_PUSHBTN, id, 0) {}
};

class Handler : public qozDialog {
public:
    Handler() : qozDialog(100, "Bench", {100, 100, 499, 399}, 0, 0, "Bench") {}
    void DispatchEvent(unsigned, qozEvent& e) override { e.handled = 1; }
};

void BM_RouteControlEvent(benchmark::State& state)
{
    host::Screen screen;
    platform::useScreen(&screen);
    globals = new GlobalClass;
    {
        Handler dialog;
        for (int i = 0; i < state.range(0); ++i)
            dialog.AddControl(new Plain(&dialog, 101 + i));
        // The first control added: the last one the search from the end reaches.
        for (auto _ : state) {
            qozEventPushBtn push;
            dialog.SysDispatchEvent(&dialog, 101, push);
            benchmark::DoNotOptimize(push.handled);
        }
    }
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
BENCHMARK(BM_RouteControlEvent)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
