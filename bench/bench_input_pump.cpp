// What the input pump adds to the platform's event fetch: one pointer move
// over an empty drawing window fetched raw (SYS_GetEvent), through the pump
// with the user's snapping off (EVT_GetMouse: keys, gestures, context-menu
// check, cursor, location display) and with it on (plus the snap step), and
// a whole two-point acquisition of fifty hover moves and two clicks.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/memory_screen.h"
#include "ui/dialog.h"

namespace {

struct PumpBenchSession {
    PumpBenchSession()
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        testing_support::openMemoryScreen(screen, 1280, 800);
        globals = new GlobalClass;
        SS = new InternationalString(std::vector<std::string>(4000));
        SYS_InitUniverse(0);
        WINDOW_Init();
        CP_Init();
        VIEW_InstallHooks();
        WINDOW_InstallHooks();
        SNAP_InstallHooks();
        // The engine the program's preferences make at start-up.
        SNAP_MakeEngine();
        RenderOptions = new RenderClass(false);
        WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
        WINDOW_Create(0, 758, 1280, 800, kStatusKind, nullptr, &StatusWindowId);
        WINDOW_AddDrawing(1);
        WINDOW_CurDrawWinClass(&window);
        WINDOW_SetCurrentWindow(window->WindowId, 0);
        screen.events().flush();
        for (auto& w : screen.windows().frontToBack())
            screen.windows().beginUpdate(w);
        short x = 100, y = 100;
        SYS_LocalToGlobal(window->WindowId, &x, &y);
        origin = {x, y};
        // Opening the drawing ended the (absent) running tool.
        NewOption = 0;
    }
    ~PumpBenchSession()
    {
        delete SmartCursor;
        SmartCursor = nullptr;
        WINDOW_Quit();
        WINDOW_CleanUp();
        delete RenderOptions;
        RenderOptions = nullptr;
        delete SS;
        testing_support::endScreenProgram();
        host::setClock(nullptr);
    }

    // Posts a null event i pixels along a diagonal from the window's (100, 100).
    void postMove(int i, uint16_t what = host::kNullEvent)
    {
        host::EventRecord e;
        e.what = what;
        e.message = what == host::kNullEvent ? 0u : static_cast<uint32_t>(host::kLeftButton);
        e.where = {origin.x + (i % 200), origin.y + (i % 150)};
        e.modifiers = what == host::kMouseDown ? 0 : host::kModButtonUp;
        clock.advanceTicks(1);
        e.when = host::ticks();
        screen.events().post(e);
    }

    host::ManualClock clock;
    host::Screen screen;
    qozWindowClass* window = nullptr;
    host::Point origin;
};

void BM_RawFetch(benchmark::State& state)
{
    PumpBenchSession session;
    short x, y, button, window;
    char key;
    int i = 0;
    for (auto _ : state) {
        session.postMove(++i);
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_RawFetch)->Unit(benchmark::kMicrosecond);

// range(0): the user's snapping switch.
void BM_PumpMove(benchmark::State& state)
{
    PumpBenchSession session;
    SmartCursor->EnableSnaps(1, static_cast<short>(state.range(0)));
    short x, y, button, window;
    char key;
    int i = 0;
    for (auto _ : state) {
        session.postMove(++i);
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_PumpMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One acquisition of two points after fifty hover moves each.
void BM_TwoPointAcquisition(benchmark::State& state)
{
    PumpBenchSession session;
    SmartCursor->EnableSnaps(1, 0);
    long points = 0;
    for (auto _ : state) {
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < 50; ++i)
                session.postMove(i + 60 * p);
            session.postMove(55 + 60 * p, host::kMouseDown);
            session.postMove(55 + 60 * p, host::kMouseUp);
        }
        EVT_DAClass action(2, 2);
        action.markPts = 0;
        action.GetModelPoints(1);
        points += action.numPts;
        NewOption = 0;
    }
    NewOption = 0;
    state.counters["points"] = benchmark::Counter(static_cast<double>(points) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TwoPointAcquisition)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
