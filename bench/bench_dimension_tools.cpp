// One click of the smart dimension tool on a line of a drawing window on the
// in-memory screen, in documents of 10,000 and 100,000 entities (a tenth of
// them point entities): the click filter's look for buttons, the snap
// engine's step at the click, what the click snapped to (with the search of
// point entities at the snap through the spatial index), the choice of the
// kind, and the dimension built, regenerated, inserted and drawn. It is
// taken out of the document again after each click, so the size stays. Beside
// it, the bare pick of the same point through the snap engine alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "base/prefs.h"
#include "bench_settings.h"
#include "bench_snap_session.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "entities/curves/point.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/linear_dimension_tools.h"
#include "tools/dimensions/smart_dimension_tool.h"

namespace {

// The window points of places a quarter along the lines that the window
// shows.
std::vector<Point2Struct> linePicks()
{
    std::vector<Point2Struct> out;
    const ViewData& d = curDrawView->data;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.type != ENT_LINE || out.size() >= 2000) return;
        const Pt3D a = e->GetPts(0), b = e->GetPts(1);
        const Pt3D p(a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4, 0);
        short x = 0, y = 0;
        curDrawView->ModToWin(p, &x, &y);
        if (x > d.sMinX + 20 && x < d.sMaxX - 20 && y > d.sMinY + 20 && y < d.sMaxY - 20) out.push_back({x, y});
    });
    return out;
}

void dimensionDefaults()
{
    static bool done = false;
    if (done) return;
    done = true;
    prefs = new UserPrefs;
    prefs->unitGroup->UnitType = 1;
    TEXT_LoadStickFont();
    DIMEN_InitDimenStruct(&gDimenData, 1);
    gDimenData.font = TEXT_StickFont;
    gDimenData.textPlacement = 1;
    gDimenData.firstOffset = 0.5;
}

// range(0): entities in the document. One iteration is one click.
void BM_SmartToolClick(benchmark::State& state)
{
    SnapBenchSession session(state.range(0), false, true);
    dimensionDefaults();
    const std::vector<Point2Struct> picks = linePicks();
    SCData& sc = *SmartCursor;
    size_t i = 0;
    long made = 0;
    for (auto _ : state) {
        const Point2Struct& m = picks[i];
        i = i + 1 == picks.size() ? 0 : i + 1;
        short x = m.x, y = m.y;
        POINT_CheckNext(x, y);
        sc.CheckCursorSnaps(&x, &y, 1, '~');
        DIMTOOLS_ClearSnaps();
        GetSnapCurve(&gSnapEnt1, &gSnapCurve1, &gSnapPt1);
        SmartPick pick;
        pick.curve1 = gSnapCurve1 != nullptr ? gSnapCurve1 : gSnapEnt1;
        pick.pick1 = gSnapPt1;
        const SmartChoice choice = DIMTOOLS_SmartChoice(pick, Pt3D(gSnapPt1.x, gSnapPt1.y + 3, 0));
        if (choice.kind == 0) continue;
        Pt3D points[2] = {choice.points[0], choice.points[1]};
        if (DimenClass* d = CreateDimension(choice.kind, 0, points, 2, 0.0)) {
            ++made;
            d->DrawAllWindows(0);
            thelist->Remove(d);
            DIMTOOLS_Discard(d);
        }
    }
    state.counters["made"] = benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmartToolClick)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same clicks through the snap engine alone.
void BM_BareSnapPick(benchmark::State& state)
{
    SnapBenchSession session(state.range(0), false, true);
    const std::vector<Point2Struct> picks = linePicks();
    SCData& sc = *SmartCursor;
    size_t i = 0;
    for (auto _ : state) {
        const Point2Struct& m = picks[i];
        i = i + 1 == picks.size() ? 0 : i + 1;
        short x = m.x, y = m.y;
        sc.CheckCursorSnaps(&x, &y, 1, '~');
        benchmark::DoNotOptimize(sc.GetSnapEntity());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSnapPick)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The click filter alone, at the same clicks: its look at every point and
// hot button of the document, the share of the click that grows with it.
void BM_ClickFilterWalk(benchmark::State& state)
{
    SnapBenchSession session(state.range(0), false, true);
    const std::vector<Point2Struct> picks = linePicks();
    size_t i = 0;
    for (auto _ : state) {
        const Point2Struct& m = picks[i];
        i = i + 1 == picks.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(POINT_CheckNext(m.x, m.y));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickFilterWalk)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
