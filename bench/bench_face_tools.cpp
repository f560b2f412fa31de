// The face tools' features through the tool beside the bridge's operation
// called directly, on a prism of 198 sides (200 faces).
//
// BM_FaceToolMove, BM_FaceToolDraft, BM_FaceToolOffset: the face move, the
// draft and the offset of one face as the tool makes them (the feature
// linked, inserted, rebuilt, its body checked and the undo command
// recorded; drawing left out: no windows), beside GEI_SolidMoveFace,
// GEI_SolidTaper and GEI_SolidOffsetFace on the same fields, in alternating
// order. The top face is moved up by 1, drafted by half a degree about the
// line across its middle, and offset by 0.5. Counters: the medians (seconds) and their ratio, which must stay
// at most 1.2.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solid_tools.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/prism_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/solid_tool_values.h"

namespace {

constexpr short kSides = 198;

long faceNear(EntData* solid, const Pt3D& p)
{
    Pt3D closest;
    double u = 0, v = 0;
    long id = -1;
    GEI_FindClosestPoint(solid, p, &closest, &u, &v, &id);
    return id;
}

// One feature through the tool (`tool` answers it, or null) against the
// same feature's operation on the parent called directly (`fill` sets the
// bare feature's fields, `operation` builds it).
void compare(benchmark::State& state, const std::function<SolidClass*(SolidClass*, long)>& tool,
             const std::function<void(TaperSolidClass&, long)>& fill, short (*operation)(EntData*, EntData*),
             const Pt3D& facePoint)
{
    bench::setUpSolidToolsOnce();
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;
    auto* prism = new PrismClass(Pt3D(0, 0, 0), 10, 10, 5, kSides);
    doc.Insert(prism);
    prism->Regen();
    const long face = faceNear(prism, facePoint);
    qozList ids(sizeof(long), 256);
    GEI_GetEntityIds(prism, 1, &ids);
    const long faces = ids.Count();
    auto ours = [&]() -> double {
        const auto t0 = bench::Clock::now();
        SolidClass* made = tool(prism, face);
        const double s = bench::secondsSince(t0);
        // Back to the bare prism for the next turn.
        if (made != nullptr) UNDO_UndoCmd(0);
        undoList.Clear();
        return made != nullptr ? s : -1;
    };
    auto bare = [&]() -> double {
        TaperSolidClass feature;
        fill(feature, face);
        const auto t0 = bench::Clock::now();
        const short made = operation(prism, &feature);
        const double s = bench::secondsSince(t0);
        return made != 0 ? s : -1;
    };
    bench::compareWithBare(state, ours, bare, faces, "a feature was not built");
    undoList.Clear();
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
}

void BM_FaceToolMove(benchmark::State& state)
{
    const Pt3D from(0, 0, 2.5), to(0, 0, 3.5);
    compare(
        state, [&](SolidClass* s, long face) { return FACETOOLS_MakeMove(s, {face}, 3, from, to); },
        [&](TaperSolidClass& f, long face) {
            f.m_flags.SetSubType(234);
            const Pt3D points[2] = {from, to};
            f.AssignPts(points, 2);
            f.data.firstRefId = static_cast<int32_t>(face);
            f.data.options[3] = 3;
            f.SetFaceProperties(face, -1, 0);
        },
        GEI_SolidMoveFace, Pt3D(0, 0, 100));
}
BENCHMARK(BM_FaceToolMove)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_FaceToolDraft(benchmark::State& state)
{
    SOLIDTOOLS_Values().gTaper1 = 0.5;
    const Pt3D neutral(0, 0, 2.5), pull(1, 0, 0);
    compare(
        state, [&](SolidClass* s, long face) { return FACETOOLS_MakeDraft(s, {face}, neutral, pull); },
        [&](TaperSolidClass& f, long face) {
            f.m_flags.SetSubType(231);
            f.AssignPts(&neutral, 1);
            f.data.xAxis = pull;
            f.data.values[0] = 0.5;
            f.data.firstRefId = static_cast<int32_t>(face);
            f.SetFaceProperties(face, -1, 0.5);
        },
        GEI_SolidTaper, Pt3D(0, 0, 100));
}
BENCHMARK(BM_FaceToolDraft)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_FaceToolOffset(benchmark::State& state)
{
    SOLIDTOOLS_Values().gOffsetFace = 0.5;
    compare(
        state, [&](SolidClass* s, long face) { return FACETOOLS_MakeOffset(s, {face}); },
        [&](TaperSolidClass& f, long face) {
            f.m_flags.SetSubType(239);
            f.data.values[0] = 0.5;
            f.data.firstRefId = static_cast<int32_t>(face);
            f.SetFaceProperties(face, -1, 0.5);
        },
        GEI_SolidOffsetFace, Pt3D(0, 0, 100));
}
BENCHMARK(BM_FaceToolOffset)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
