// Regenerating drawing views: a standard view in line mode 0 over 10,000
// and 100,000 model lines (the copies and their replacement of the earlier
// ones, no hidden lines) beside a bare Copy and Insert of the same lines;
// and a second regeneration of an unchanged part of about 500 faces in
// mode 7 (its hidden lines answered from the cache) beside one bare binary
// write of its body, all in the same run.
#include <BinTools.hxx>
#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace {

// The process-wide state a regeneration reads, made and taken down around
// each benchmark.
class ViewRegenWorld {
public:
    // The preferences and globals come first, then the hooks and the pattern table, and the
    // sheet's view last. Background refinement is switched off so that it does not run beside the
    // timed work.
    ViewRegenWorld()
    {
        globals = new GlobalClass;
        prefs = new UserPrefs;
        CURVE_InstallHooks();
        DRAWING_InstallHooks();
        LFM_InitTable();
        AUXVIEW_SetBackgroundRefinement(false);
        thelist = &doc;
        sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        sheet.SetWinLimits(0, 0, 1000, 1000);
        sheet.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(1000, 1000, 1000));
        curDrawView = curview = &sheet;
    }
    // Refinements are cancelled before the entities are freed, and the switch is turned on again
    // for whatever runs next. The global pointers to the list and the sheet are cleared because
    // both are members that end with this object.
    ~ViewRegenWorld()
    {
        AUXVIEW_CancelRefinements();
        AUXVIEW_SetBackgroundRefinement(true);
        DRAWING_ResetState();
        doc.FreeList(1);
        thelist = nullptr;
        curview = curDrawView = nullptr;
        delete prefs;
        prefs = nullptr;
        delete globals;
        globals = nullptr;
    }
    // Adds one view to the document, its two corners spanning the sheet's whole 1000 x 1000
    // limits. The eye stands 100 units from the target along each axis, so the model is seen
    // isometrically.
    AuxViewClass* standardView(short lineMode)
    {
        Pt3D corners[2] = {Pt3D(0, 1000, 0), Pt3D(1000, 0, 0)};
        auto* v = new AuxViewClass(&sheet, corners, 0);
        v->m_flags.SetSubType(AUXVIEW_Standard);
        v->view->MakeView(Pt3D(105, 105, 105), Pt3D(5, 5, 5), Pt3D(0, 0, 1));
        v->lineMode = lineMode;
        v->shadeMode = 0;
        v->hlOptions[0] = 255;
        v->hlOptions[1] = 255;
        doc.Insert(v);
        return v;
    }
    // Frees the entities earlier regenerations retired, outside the timing.
    void dropRetired()
    {
        // Collected in one walk and removed in a second, because removing an element during the
        // walk would pull it out from under the call to Next().
        std::vector<EntData*> retired;
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data() != nullptr && el->Data()->m_flags.deleted != 0) retired.push_back(el->Data());
        for (EntData* e : retired) {
            doc.Remove(e);
            delete e;
        }
    }

    EntListClass doc;
    ViewClass sheet;
};

std::vector<LineClass*> modelLines(ViewRegenWorld& world, long n)
{
    std::vector<LineClass*> lines;
    lines.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
        auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
        world.doc.Insert(line);
        lines.push_back(line);
    }
    return lines;
}

void BM_RegenLineModeZero(benchmark::State& state)
{
    ViewRegenWorld world;
    const std::vector<LineClass*> lines = modelLines(world, state.range(0));
    AuxViewClass* v = world.standardView(0);
    // Each line is linked to the view as a parent, the same link that ties the solid to its view
    // in the mode 7 benchmark.
    for (LineClass* l : lines) LINK_AddPCLink(l, v, LINK_AUXVIEW_PARENT, 0, 2);
    v->Regen(1);  // the first curves, which the timed runs replace
    for (auto _ : state) {
        if (v->Regen(1) != 1) state.SkipWithError("the regeneration failed");
        // Without this untimed cleaning the retired curves would pile up in the document, and
        // later iterations would work on a longer list than the first.
        state.PauseTiming();
        world.dropRetired();
        state.ResumeTiming();
    }
    // Counts model lines, as the bare benchmark does, so the two rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegenLineModeZero)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick for line mode 0, with the same world and the same lines. The copies go into a list
// of their own, emptied off the clock, so every iteration starts from an empty list and the source
// lines stay untouched.
void BM_BareCopyInsert(benchmark::State& state)
{
    ViewRegenWorld world;
    const std::vector<LineClass*> lines = modelLines(world, state.range(0));
    EntListClass copies;
    const Matrix4 identity;
    for (auto _ : state) {
        for (LineClass* l : lines) copies.Insert(l->Copy(identity));
        state.PauseTiming();
        copies.FreeList(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareCopyInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Made on first use and kept, because the library may call the benchmark function several times
// while it settles the number of iterations.
BODY* gPlate = nullptr;

void BM_SecondRegenOfAnUnchangedPart(benchmark::State& state)
{
    ViewRegenWorld world;
    auto* part = new SolidClass();
    // The same pocketPlate arguments as in the bare write below, so both sides work on the same
    // part. Change them together.
    GEI_AssignBody(part, test_bodies::pocketPlate(6, 6, 6, 8), 0);
    world.doc.Insert(part);
    AuxViewClass* v = world.standardView(7);
    LINK_AddPCLink(part, v, LINK_AUXVIEW_PARENT, 0, 2);
    // This untimed first run computes the hidden lines, which the timed runs then find in the
    // cache.
    if (v->Regen(1) != 1) state.SkipWithError("the first regeneration failed");
    for (auto _ : state) {
        if (v->Regen(1) != 1) state.SkipWithError("the regeneration failed");
        state.PauseTiming();
        world.dropRetired();
        state.ResumeTiming();
    }
    // Shows whether the cache was really used: with no hits, the times would be those of full
    // hidden line computations.
    state.counters["hits"] = static_cast<double>(KERNEL_HiddenLineCacheStats().hits);
}
BENCHMARK(BM_SecondRegenOfAnUnchangedPart)->Unit(benchmark::kMillisecond);

void BM_BareBinaryWriteOfThePart(benchmark::State& state)
{
    if (gPlate == nullptr) gPlate = test_bodies::pocketPlate(6, 6, 6, 8);
    // The shape is fetched once outside the loop, leaving only the stream and the write in the
    // timing.
    const TopoDS_Shape shape = KERNEL_Shape(gPlate);
    for (auto _ : state) {
        // A new stream for each iteration, so the output does not grow from one write to the next.
        std::ostringstream out;
        BinTools::Write(shape, out);
        benchmark::DoNotOptimize(out.tellp());
    }
}
BENCHMARK(BM_BareBinaryWriteOfThePart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
