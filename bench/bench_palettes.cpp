// Palette paths that run per mouse move or per redraw: the tooltip report of
// a palette item (hit test, shortcut look-up, tracking) and the hit test
// alone, and drawing a 13-item tools column in full, plain and with the
// shipped skin "Slate" (its pictures cached by the first drawing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "base/prefs_skins.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/drawing_windows.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/picture_resources.h"
#include "ui/skin_cache.h"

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

// The home of the skinned drawing's preferences. It goes at the end of main,
// while the folder state it resets on its way out is still there (a static
// of its own would go after it).
std::unique_ptr<testing_support::TempHome>& skinHome()
{
    static std::unique_ptr<testing_support::TempHome>* home = new std::unique_ptr<testing_support::TempHome>;
    return *home;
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

// range(0): 0 the skin "None", 1 the skin "Slate" of the build's
// installation.
void BM_PaletteDrawThirteenToolsSkinned(benchmark::State& state)
{
    PopUpClass* tools = setup().tools;
    if (prefs == nullptr) {
        skinHome() = std::make_unique<testing_support::TempHome>();
        SYS_SetAppPath(KESTRO_BUILD_DIR);
        prefs = new UserPrefs;
    }
    std::string skin = state.range(0) != 0 ? "Slate" : "None";
    prefs->skinGroup->SetCurSkin(skin, 0);
    if (state.range(0) != 0 && skin != "Slate") state.SkipWithError("the skin Slate is not installed");
    G2D_RemoveAllPictureSkins();
    tools->display(0, -1, -1);
    for (auto _ : state)
        tools->display(0, -1, -1);
    state.counters["skinPictures"] = static_cast<double>(SKIN_Cache().Count());
}
BENCHMARK(BM_PaletteDrawThirteenToolsSkinned)->Arg(0)->Arg(1)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    skinHome().reset();
    return 0;
}
