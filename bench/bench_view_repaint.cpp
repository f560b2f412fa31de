// The wireframe repaint of a view over documents of 10, 1,000 and 100,000
// two-point lines, and over 100,000 lines with 10,000 arcs of 32 segments:
// the list walk, every polyline through the line routine and the view's
// transforms, into a null 2-D sink (no port is current, so the 2-D layer
// draws nothing and the cost is the repaint's own).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench_entity.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "platform/draw_hooks.h"

namespace {

using BenchLine = BenchSegment;

// An arc drawn as the polyline of its 33 points (the curve entities draw
// their arcs the same way, through their display points).
class BenchArc : public EntData {
public:
    BenchArc(const Pt3D& centre, double radius)
    {
        m_flags.SetType(ENT_LINE);
        Pt3D pts[33];
        for (int k = 0; k <= 32; ++k) {
            const double a = M_PI * k / 32;
            pts[k] = Pt3D(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0);
        }
        AssignPts(pts, 33);
    }
};

// range(0) lines, range(1) arcs.
void BM_RepaintWireframe(benchmark::State& state)
{
    globals = new GlobalClass;
    // The colours are read from the preferences store, as in the program.
    prefs = new UserPrefs;
    VIEW_InstallHooks();
    DSP_InstallDrawingHooks();
    VIEW_InstallCommandHooks();
    DRAW_SetCurrentPort(nullptr);
    EntListClass doc, views;
    thelist = &doc;
    viewlist = &views;
    const long n = state.range(0);
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
        doc.Insert(new BenchLine(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0)));
    }
    const long arcs = state.range(1);
    for (long i = 0; i < arcs; ++i)
        doc.Insert(new BenchArc(Pt3D(static_cast<double>(i % 1000), static_cast<double>(i / 100), 0), 0.4));
    auto* view = new ViewClass;
    view->SetWinLimits(0, 0, 1920, 1080);
    view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(1000, 100, 0));
    views.Insert(view);
    VIEW_SetCurviewPtr(view);
    for (auto _ : state) view->Repaint(1, 1, 0, nullptr);
    state.SetItemsProcessed(state.iterations() * (n + arcs));
    curview = curDrawView = nullptr;
    doc.FreeList(1);
    views.FreeList(1);
    thelist = viewlist = nullptr;
    delete globals;
    globals = nullptr;
    delete prefs;
    prefs = nullptr;
}
BENCHMARK(BM_RepaintWireframe)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
