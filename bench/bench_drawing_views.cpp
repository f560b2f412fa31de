// One repaint of a sheet holding ten drawing views over 10,000 and 100,000
// lines (each view showing a tenth, its lines linked to it as generated
// curves), beside the repaint of the same lines placed on the sheet without
// views, in the same run. Hard-copy mode with no port current: the 2-D layer draws
// nothing, so the cost is the repaint's and the views' own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "platform/draw_hooks.h"

namespace {

constexpr int kViews = 10;

// range(0) lines; range(1): 1 with ten views, 0 the lines on the sheet alone.
void BM_RepaintSheet(benchmark::State& state)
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
    EntListClass doc, views;
    thelist = &doc;
    viewlist = &views;
    auto* sheet = new ViewClass;
    sheet->MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    sheet->SetWinLimits(0, 0, 1920, 1080);
    sheet->UpdateExtents(Pt3D(0, 0, 0), Pt3D(1000, 100, 0));
    views.Insert(sheet);
    VIEW_SetCurviewPtr(sheet);
    const long kLines = state.range(0);
    const bool withViews = state.range(1) != 0;
    AuxViewClass* drawingViews[kViews] = {};
    if (withViews)
        for (int k = 0; k < kViews; ++k) {
            // Rows of 1,000 lines: each view frames a tenth of the rows.
            const double h = static_cast<double>(kLines) / 1000.0 / kViews;
            Pt3D corners[2] = {Pt3D(0, h * (k + 1), 0), Pt3D(1000, h * k, 0)};
            drawingViews[k] = new AuxViewClass(sheet, corners, 0);
            drawingViews[k]->m_flags.SetSubType(AUXVIEW_Standard);
            doc.Insert(drawingViews[k]);
        }
    LineClass* firstLine = nullptr;
    for (long i = 0; i < kLines; ++i) {
        const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
        auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
        doc.Insert(line);
        if (firstLine == nullptr) firstLine = line;
        if (withViews) {
            AuxViewClass* v = drawingViews[std::min<long>(kViews - 1, i * kViews / kLines)];
            line->m_flags.owningViewId = v->m_flags.id;
            LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
    }
    for (auto _ : state) sheet->Repaint(1, 1, 0, nullptr);
    state.SetItemsProcessed(state.iterations() * kLines);
    // Each view's content went through its drawing.
    if (withViews && (globals->auxViewsDrawn == 0 || firstLine->m_flags.displayed == 0))
        state.SkipWithError("the drawing views' content was not drawn");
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
BENCHMARK(BM_RepaintSheet)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
