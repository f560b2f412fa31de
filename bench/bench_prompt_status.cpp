// The per-call cost of the prompt line's progress reports and read-out as the
// inner loops of long operations and the input loop call them: the prompt-line
// bar with its step thinning, the busy cursor (at most one frame every 3
// ticks), and the read-out asked again for a position it already shows.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

struct Session {
    Session()
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        RenderOptions = new RenderClass(false);
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_InstallHooks();
        PROMPT_CreateWindow();
        WINDOW_CreateStatusWindow();
        PROMPT_InstallHooks();
        WINDOW_AddDrawing(1);
        PROMPT_Init();
        PROMPT_Message(kPromptInstruction, 0, "Saving");
    }
    ~Session()
    {
        PROMPT_CleanUp();
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        delete RenderOptions;
        RenderOptions = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    host::Screen screen;
};

// A million-step operation reporting every value, the bar repainted on every
// 1000th.
void BM_PromptBarReport(benchmark::State& state)
{
    Session session;
    long current = 0;
    for (auto _ : state) {
        PROMPT_ShowStatus(kStatusPromptBar, nullptr, 1000000, 1000, current);
        current = (current + 1) % 1000000;
    }
    PROMPT_ClearStatus(kStatusPromptBar);
}
BENCHMARK(BM_PromptBarReport);

void BM_BusyCursorTick(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
        PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
}
BENCHMARK(BM_BusyCursorTick);

void BM_ReadoutUnchanged(benchmark::State& state)
{
    Session session;
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    PROMPT_UpdateLocation(kLocationCursor, 200, 150);
    for (auto _ : state)
        PROMPT_UpdateLocation(kLocationCursor, 200, 150);
}
BENCHMARK(BM_ReadoutUnchanged);

void BM_ReadoutMoved(benchmark::State& state)
{
    Session session;
    PROMPT_UpdateLocation(kLocationLabels, 0, 0);
    short x = 0;
    for (auto _ : state)
        PROMPT_UpdateLocation(kLocationCursor, static_cast<short>(100 + (x++ & 255)), 150);
}
BENCHMARK(BM_ReadoutMoved);

} // namespace

BENCHMARK_MAIN();
