// The numeric entry bar with a drawing of 10,000 and 100,000 entities: a
// full redraw of the strip (which asks the links whether any regeneration
// is due, a walk of the document) and a live update while the user types
// (five fields read and evaluated, the callback run, the strip redrawn).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/edition.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "host/screen.h"
#include "platform/edit_boxes.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

void keepNothing(char (*)[255], unsigned char const*, unsigned char, short) {}

struct Session {
    explicit Session(long entities)
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        // The flagship edition: the strip shows the associativity icon.
        RTI_PushApplicationEdition();
        RenderOptions = new RenderClass(false);
        SYS_InitWindows();
        WINDOW_Init();
        WINDOW_InstallHooks();
        WINDOW_Create(0, 37, 1440, 67, kPromptKind, nullptr, &PromptWindowId);
        WINDOW_CreateStatusWindow();
        WINDOW_AddDrawing(1);
        for (long i = 0; i < entities; ++i)
            thelist->Insert(new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0)));
        gQBar = new QuickBarClass;
        QBAR_InstallHooks();
        char labels[2 * kQBarFields][255] = {"X", "Y", "Z", "Length", "Angle"};
        const double values[] = {12.5, 40, 0, 2.5, 30};
        const unsigned char types[] = {5, 6, 7, 11, 4};
        QBAR_Load(5, labels, values, types);
        QBAR_Activate(keepNothing, 1);
    }
    ~Session()
    {
        delete gQBar;
        gQBar = nullptr;
        WINDOW_Quit();
        WINDOW_CleanUp();
        SYS_InitWindows();
        delete RenderOptions;
        RenderOptions = nullptr;
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    host::Screen screen;
};

void BM_QuickBarDraw(benchmark::State& state)
{
    Session session(state.range(0));
    for (auto _ : state)
        gQBar->Draw(1);
}
BENCHMARK(BM_QuickBarDraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_QuickBarLiveUpdate(benchmark::State& state)
{
    Session session(state.range(0));
    for (auto _ : state) {
        SYS_SetEditBox(gQBar->valueBoxes[3], "2*3.5", kValueBox);
        updateFieldsFlag = 1;
        QBAR_UpdateStatusLine();
    }
}
BENCHMARK(BM_QuickBarLiveUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
