// Closest points and pick rays on a body of about 2,000 faces, the queries
// that snapping and picking run on every mouse move.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include "kernel/occt_body.h"

namespace {

// A grid of 18 x 19 boxes: 342 boxes, 2,052 faces.
BODY* gridBody()
{
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    // Unit boxes stand at a pitch of 2, so a gap of 1 keeps them from touching and each keeps its
    // own six faces.
    for (int i = 0; i < 18; i++)
        for (int j = 0; j < 19; j++)
            b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 2.0 * j, 0), 1, 1, 1).Shape());
    BODY* body = KERNEL_MakeBody(c);
    GEI_SetEdgeFaceID(body, 0);
    return body;
}

void BM_ClosestPointOnBody(benchmark::State& state)
{
    GEI_Init();
    // The body is built before the loop, so its cost stays out of the timing; the pointer frees it
    // at the end.
    std::unique_ptr<BODY> body(gridBody());
    long k = 0;
    for (auto _ : state) {
        // Steps of 1 alternate between box and gap: k = 0 lies 0.5 above the middle of a top face,
        // k = 37 gives (1.5, 1.5), equally far from four boxes.
        Pt3D p(0.5 + (k % 36), 0.5 + (k / 36 % 38), 1.5), closest;
        double u, v;
        long id = -1;
        benchmark::DoNotOptimize(GEI_FindClosestToBody(body.get(), p, &closest, &u, &v, &id));
        k++;
    }
}
BENCHMARK(BM_ClosestPointOnBody)->Unit(benchmark::kMillisecond);

void BM_PickRayOnBody(benchmark::State& state)
{
    GEI_Init();
    std::unique_ptr<BODY> body(gridBody());
    long k = 0;
    for (auto _ : state) {
        Pt3D hits[20], normal;
        long ids[20];
        double uv[2];
        short count = 0;
        // Steps of 2 keep each ray over a box's centre: k = 19 starts at (2.5, 2.5, 10) and meets
        // the top at z = 1, then the bottom at z = 0.
        Pt3D origin(0.5 + 2 * (k % 18), 0.5 + 2 * (k / 18 % 19), 10);
        benchmark::DoNotOptimize(
            ProjPtOnFace(body.get(), origin, Pt3D(0, 0, -1), 0, hits, uv, &normal, ids, nullptr, &count));
        k++;
    }
}
BENCHMARK(BM_PickRayOnBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
