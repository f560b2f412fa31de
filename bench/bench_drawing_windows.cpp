// Switching the document context between two drawing windows (a click into
// the other window) and opening and closing a drawing window with its empty
// document, on the in-memory screen.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// Google Benchmark may call a benchmark function several times while settling its iteration count,
// so each call builds its own session and the destructor must leave the globals ready for the
// next.
struct Session {
    Session()
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_InstallHooks();
        WINDOW_Create(0, 0, 1000, 30, kPromptKind, nullptr, &PromptWindowId);
        WINDOW_Create(0, 700, 1000, 742, kStatusKind, nullptr, &StatusWindowId);
    }
    ~Session()
    {
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        // The screen is detached here while it still exists: members are destroyed only after the
        // destructor's body.
        platform::useScreen(nullptr);
    }
    host::Screen screen;
};

qozWindowClass* currentWindow()
{
    qozWindowClass* w = nullptr;
    WINDOW_CurDrawWinClass(&w);
    return w;
}

void BM_SwitchDocuments(benchmark::State& state)
{
    Session session;
    WINDOW_AddDrawing(1);
    // Read before the second window is added, since the lookup gives whichever drawing window is
    // current.
    qozWindowClass* a = currentWindow();
    WINDOW_AddDrawing(0);
    qozWindowClass* b = currentWindow();
    for (auto _ : state) {
        a->UpdateGlobalPtrs(1);
        b->UpdateGlobalPtrs(1);
    }
    // Each iteration switches twice, to a and back to b, so 100 iterations count as 200 items.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SwitchDocuments);

void BM_OpenAndCloseDrawing(benchmark::State& state)
{
    Session session;
    // This first drawing is opened outside the timing and the loop does not close it by name; each
    // pass closes whichever window is current after its own add.
    WINDOW_AddDrawing(1);
    for (auto _ : state) {
        WINDOW_AddDrawing(0);
        WINDOW_Close(globals->curWindowId);
    }
}
BENCHMARK(BM_OpenAndCloseDrawing);

} // namespace

BENCHMARK_MAIN();
