// The wireframe repaint of a view over documents of 10, 1,000 and 100,000
// two-point lines: the list walk, every line through the line routine and
// the view's transforms, into a null 2-D sink (no port is current, so the
// 2-D layer draws nothing and the cost is the repaint's own).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "platform/draw_hooks.h"

namespace {

class BenchLine : public EntData {
public:
    BenchLine(const Pt3D& a, const Pt3D& b)
    {
        m_flags.SetType(ENT_LINE);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
};

void BM_RepaintWireframe(benchmark::State& state)
{
    globals = new GlobalClass;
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
    auto* view = new ViewClass;
    view->SetWinLimits(0, 0, 1920, 1080);
    view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(1000, 100, 0));
    views.Insert(view);
    VIEW_SetCurviewPtr(view);
    for (auto _ : state) view->Repaint(1, 1, 0, nullptr);
    state.SetItemsProcessed(state.iterations() * n);
    curview = curDrawView = nullptr;
    doc.FreeList(1);
    views.FreeList(1);
    thelist = viewlist = nullptr;
    delete globals;
    globals = nullptr;
}
BENCHMARK(BM_RepaintWireframe)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
