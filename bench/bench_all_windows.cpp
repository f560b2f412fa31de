// Redrawing every window at once with six drawing windows open (each
// repainted with its own document, the current one restored after), and
// tiling them, on the in-memory screen.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/window_hooks.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// Holds the process-wide state one benchmark run needs; the destructor resets the globals, hooks
// and screen pointer, so each run can build its own session.
struct Session {
    explicit Session(int drawings)
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        RenderOptions = new RenderClass(false);
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_InstallHooks();
        WINDOW_Hooks().promptExists = [] { return true; };
        WINDOW_Create(0, 37, 1440, 67, kPromptKind, nullptr, &PromptWindowId);
        WINDOW_CreateStatusWindow();
        WINDOW_AddDrawing(1);
        // Starts at 1 because the call above already added a drawing: 6 asks for five more, 1 for
        // none.
        for (int i = 1; i < drawings; ++i)
            WINDOW_AddDrawing(0);
    }
    ~Session()
    {
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        WINDOW_Hooks() = WindowHooks{};
        delete RenderOptions;
        RenderOptions = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    // Lent by address to the platform layer; the destructor body clears that pointer before this
    // member is destroyed.
    host::Screen screen;
};

void BM_DrawAllWindows(benchmark::State& state)
{
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state)
        WINDOW_DrawAllWindows(1);
    // Counts drawing windows, not passes: at 6, ten iterations give 60 items, so the rates at 1
    // and 6 compare cost per drawing.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawAllWindows)->Arg(1)->Arg(6);

void BM_TileSixWindows(benchmark::State& state)
{
    Session session(6);
    for (auto _ : state)
        WINDOW_Tile();
}
BENCHMARK(BM_TileSixWindows);

} // namespace

BENCHMARK_MAIN();
