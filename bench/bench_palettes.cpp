// Palette paths that run per mouse move or per redraw: the tooltip report of
// a palette item (hit test, shortcut look-up, tracking) and the hit test
// alone, and drawing a 13-item tools column in full.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/drawing_windows.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "ui/picture_resources.h"

namespace {

struct Setup {
    host::Screen screen;
    PopUpClass* tools = nullptr;
    Setup()
    {
        screen.windows().setScreen({0, 0, 1280, 1024});
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        PLATFORM_DrawHooks().screenDepth = [] { return static_cast<short>(32); };
        PICTRES_InstallHooks();
        WINDOW_Init();
        WINDOW_Create(0, 37, 1280, 67, kPromptKind, nullptr, &PromptWindowId);
        POPUP_init();
        tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 2, 76);
        tools->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
        const short pictures[] = {129, 400, 506, 501, 600, 1400, 705, 300, 224, 1300, 207, 1800, 1500};
        for (short p : pictures)
            tools->AddItemPict(p, "Tool", "Help text of a tool", "Tool");
        tools->SetMenuID(kToolsPaletteId);
        tools->Create(0);
        POPUP_Display(kToolsPaletteId, -1, -1, 3);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_PaletteTooltipReportPerMove(benchmark::State& state)
{
    PopUpClass* tools = setup().tools;
    short x = 10;
    for (auto _ : state) {
        // Moves along one item and on to the next, as the mouse does.
        x = static_cast<short>(x == 30 ? 10 : x + 1);
        tools->DoHelp(x, static_cast<short>(80 + (x % 13) * 24));
    }
}
BENCHMARK(BM_PaletteTooltipReportPerMove);

void BM_PaletteHitTest(benchmark::State& state)
{
    PopUpClass* tools = setup().tools;
    short y = 0;
    for (auto _ : state) {
        short item = -1;
        y = static_cast<short>((y + 7) % 320);
        tools->GetItemHit(15, y, item);
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_PaletteHitTest);

void BM_PaletteDrawThirteenTools(benchmark::State& state)
{
    PopUpClass* tools = setup().tools;
    for (auto _ : state)
        tools->display(0, -1, -1);
}
BENCHMARK(BM_PaletteDrawThirteenTools);

} // namespace

BENCHMARK_MAIN();
