// The interference check's speed.
//
// BM_InterferenceCheck: the pair walk of the check over 50 solids (boxes
// and cylinders, alternating, in a row) of which five pairs overlap: every
// pair whose boxes meet goes through the bridge's intersection, each
// overlap is measured, kept in the document and recorded for undo (undone
// after each run). Against it, in the same run and in alternating order,
// the five bare BRepAlgoAPI_Common calls on the overlapping pairs and the
// volumes of their results at 1e-13. Counters: the medians of both (ms) and
// of their ratio (bridge_s, bare_s, ratio), and in "faces" the number of
// result lines the check gave.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solids_session.h"

#include "base/globals.h"
#include "dialogs/verify_interference.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"

namespace {

SolidClass* makeSolid(bool cylinder, const Pt3D& at)
{
    auto* s = new SolidClass();
    s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
    s->AssignPts(&at, 1);
    if (cylinder) {
        s->m_flags.SetSubType(140);
        s->data.values[0] = 1.5, s->data.values[1] = 1, s->data.values[2] = 1.5, s->data.values[3] = 4;
        GEI_CylinderSolid(s);
    } else {
        s->m_flags.SetSubType(120);
        s->data.values[0] = 3, s->data.values[1] = 3, s->data.values[2] = 4;
        GEI_BlockSolid(s);
    }
    s->SetEdgeFaceIds(0);
    return s;
}

void BM_InterferenceCheck(benchmark::State& state)
{
    const bench::SolidsSession session;
    UNDO_InstallHooks();
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;

    // Solid i stands at x = 10 i; the cylinders 1, 11, 21, 31 and 41 move
    // onto the box before them, so that five box-cylinder pairs overlap.
    std::vector<SolidClass*> solids;
    std::vector<std::pair<SolidClass*, SolidClass*>> overlapping;
    for (int i = 0; i < 50; ++i) {
        const bool shifted = i % 10 == 1;
        const double x = shifted ? 10.0 * (i - 1) + 2.0 : 10.0 * i;
        solids.push_back(makeSolid(i % 2 == 1, Pt3D(x, 0, 0)));
        doc.Insert(solids.back());
        if (shifted) overlapping.emplace_back(solids[size_t(i - 1)], solids.back());
    }
    long lineCount = 0;
    double sink = 0;
    auto bare = [&] {
        const auto t0 = bench::Clock::now();
        for (auto [a, b] : overlapping) {
            BRepAlgoAPI_Common common(KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(a))),
                                      KERNEL_Shape(static_cast<BODY*>(GEI_GetEntity(b))));
            GProp_GProps props;
            BRepGProp::VolumeProperties(common.Shape(), props, 1e-13);
            sink += props.Mass();
        }
        return bench::secondsSince(t0);
    };
    auto check = [&] {
        std::vector<std::string> lines;
        undoList.InitList("Interference", 1);
        const auto t0 = bench::Clock::now();
        VERIFY_InterferencePairs(solids, lines);
        const double seconds = bench::secondsSince(t0);
        undoList.CloseList();
        UNDO_UndoCmd(0);
        undoList.Clear();
        lineCount = long(lines.size());
        return seconds;
    };
    // "faces" counts the result lines here.
    bench::compareWithBare(state, check, bare, lineCount, "the check failed");
    benchmark::DoNotOptimize(sink);
    undoList.Clear();
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
BENCHMARK(BM_InterferenceCheck)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
