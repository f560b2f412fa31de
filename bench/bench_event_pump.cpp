// The cost of one event pump call with the screen full of windows: a hundred
// program windows, and the events over the back-most one so that the hit test
// walks them all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// The clock and screen held here are installed process-wide by address, so only one instance may
// live at a time.
struct PumpBench {
    host::ManualClock clock;
    host::Screen screen;
    // Held by pointer so that each record keeps its address as the vector grows; SYS_CreateWindow
    // is given the raw pointer.
    std::vector<std::unique_ptr<SysWindowRecord>> records;

    explicit PumpBench(int windows)
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        for (int i = 0; i < windows; ++i) {
            auto rec = std::make_unique<SysWindowRecord>();
            rec->kind = i == 0 ? kDrawingWindowKind : kFloatingKind;
            // Only window 0 covers the point (15, 45): window 1 starts at x = 20, and window 50,
            // back at x = 10, starts at y = 290.
            rec->left = static_cast<short>(10 + 10 * (i % 50));
            rec->top = static_cast<short>(40 + 5 * i);
            rec->right = static_cast<short>(rec->left + 200);
            rec->bottom = static_cast<short>(rec->top + 150);
            SYS_CreateWindow(rec.get());
            SYS_SetCurrentWindow(rec->id, 2);
            records.push_back(std::move(rec));
        }
        globals->curWindowId = 0;
        // Drops whatever the setup queued, so that the timed loop starts with an empty queue.
        screen.events().flush();
        for (auto& w : screen.windows().frontToBack())
            screen.windows().beginUpdate(w);
    }

    ~PumpBench()
    {
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        // The screen and clock are unhooked here because the members are destroyed right after
        // this body.
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }
};

void BM_PumpNullEvents(benchmark::State& state)
{
    PumpBench bench(static_cast<int>(state.range(0)));
    host::EventRecord event;
    event.where = {15, 45};
    short x, y, button, window;
    char key;
    for (auto _ : state) {
        bench.clock.advanceTicks(1);
        // Flips x between 14 and 15, so the position changes on each call yet stays inside window
        // 0.
        event.where.x ^= 1;
        bench.screen.events().post(event);
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        benchmark::DoNotOptimize(window);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PumpNullEvents)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
