// A click that switches the drawing view edited in place between two of
// ten views, on sheets of 10,000 and 100,000 lines (each view showing a
// tenth, its lines linked to it as generated curves), with and without the
// repaint of the sheet that follows it, beside a bare walk of the entity
// list that reads each entity's owning-view id, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "platform/draw_hooks.h"
#include "tools/drawing/auxview_tools.h"

namespace {

constexpr int kViews = 10;

struct ClickSheet {
    EntListClass doc, views;
    ViewClass* sheet = nullptr;
    AuxViewClass* drawingViews[kViews] = {};

    explicit ClickSheet(long lines)
    {
        globals = new GlobalClass;
        prefs = new UserPrefs;
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        VIEW_InstallCommandHooks();
        CURVE_InstallHooks();
        DRAWING_InstallHooks();
        DRAW_SetCurrentPort(nullptr);
        globals->printing = 1;
        thelist = &doc;
        viewlist = &views;
        sheet = new ViewClass;
        sheet->MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet->SetWinLimits(0, 0, 1000, 1000);
        sheet->UpdateExtents(Pt3D(0, 0, 0), Pt3D(1000, 1000, 0));
        views.Insert(sheet);
        VIEW_SetCurviewPtr(sheet);
        // Ten frames side by side on the sheet, each 80 wide.
        for (int k = 0; k < kViews; ++k) {
            Pt3D corners[2] = {Pt3D(100.0 * k + 10, 900, 0), Pt3D(100.0 * k + 90, 100, 0)};
            drawingViews[k] = new AuxViewClass(sheet, corners, 0);
            drawingViews[k]->m_flags.SetSubType(AUXVIEW_Standard);
            doc.Insert(drawingViews[k]);
            AUXVIEW_UpdateWindowFrame(drawingViews[k]);
        }
        for (long i = 0; i < lines; ++i) {
            const double x = static_cast<double>(i % 1000) / 20, y = static_cast<double>(i / 1000);
            auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
            doc.Insert(line);
            AuxViewClass* v = drawingViews[std::min<long>(kViews - 1, i * kViews / lines)];
            line->m_flags.owningViewId = v->m_flags.id;
            LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
    }
    ~ClickSheet()
    {
        DRAWING_ResetState();
        curview = curDrawView = nullptr;
        doc.FreeList(1);
        views.FreeList(1);
        thelist = viewlist = nullptr;
        delete globals;
        globals = nullptr;
        delete prefs;
        prefs = nullptr;
    }
};

// range(0) lines; each iteration clicks into the view that is not active.
// With range(1) 0 the sheet's repaint that follows the switch is held, so
// that the click's own work is timed apart from drawing the sheet.
void BM_SwitchViewByClick(benchmark::State& state)
{
    ClickSheet s(state.range(0));
    globals->repaintEnabled = static_cast<uint8_t>(state.range(1));
    const short window = globals->curWindowId;
    int k = 0;
    for (auto _ : state) {
        k = k == 2 ? 7 : 2;
        benchmark::DoNotOptimize(AUXVIEW_Activate(static_cast<short>(100 * k + 50), 500, window, 1));
    }
    if (ENT_State().activeAuxView == nullptr) state.SkipWithError("no view was activated");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchViewByClick)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"lines", "repaint"})
    ->Unit(benchmark::kMicrosecond);

// The bare walk: every entity's owning-view id read once.
void BM_WalkOwningViewIds(benchmark::State& state)
{
    ClickSheet s(state.range(0));
    for (auto _ : state) {
        long owned = 0;
        s.doc.ForEachData([&](EntData* e) { owned += e->m_flags.owningViewId != 0 ? 1 : 0; });
        benchmark::DoNotOptimize(owned);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkOwningViewIds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
