// Regeneration of primitive solids.
//
// BM_RegenPrimitives/<n>: n primitives of the nine kinds (every sub-type in
// turn: one point, two points, diagonal; slabs of five corners), in a
// document, each regenerated through SolidClass::Regen (its values and axes
// made again from its points, then its kernel builder). Against it, in the
// same run and in alternating order, the same builders (GEI_SphereSolid ...
// GEI_SlabSolid) called directly on the same records. Counters: the medians
// of both (ms) and their ratio, which must stay at most 1.3: the bookkeeping
// of a regeneration (ids, containers, display lists) is small beside the
// kernel's work. BM_RegenBlocks/<n>: the same with diagonal blocks only,
// whose builder is cheap, so that the bookkeeping's own growth with n shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/globals.h"
#include "bench_solid_support.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitive_layout.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;
using solids::PrimitiveKind;

using bench_solids::median;

// The primitive of the i-th row (a diagonal block for every row when
// `blocks`), placed on a grid so that none overlaps.
SolidClass* make(int i, bool blocks)
{
    static const unsigned char kSubTypes[] = {100, 101, 102, 110, 120, 121, 122, 130, 131, 132, 135, 136, 137,
                                              140, 141, 142, 150, 151, 152, 160, 161, 162, 163, 164, 165};
    const unsigned char t = blocks ? 122 : kSubTypes[i % std::size(kSubTypes)];
    const Pt3D o(10.0 * (i % 100), 10.0 * (i / 100), 0);
    const Pt3D x(1, 0, 0), y(0, 1, 0);
    switch (t) {
    case 100:
        return new SphereClass(o, 2.0);
    case 101:
        return new SphereClass(o, 1.0, 1.0, 1.0);
    case 102:
        return new SphereClass(o, o + Pt3D(4, 3, 0));
    case 110: {
        Pt3D outline[] = {o, o + Pt3D(0, 4, 0), o + Pt3D(3, 5, 0), o + Pt3D(5, 2, 0), o + Pt3D(3, 0, 0)};
        return new SlabClass(5, outline, 1.5, 5);
    }
    case 120:
        return new BlockClass(o, 2, 3, 4);
    case 121:
        return new BlockClass(o, o + Pt3D(1, 1, 3), 2, 3);
    case 122:
        return new BlockClass(o, o + Pt3D(2, 3, 0), 4.0, x, y);
    case 130:
        return new PyramidClass(o, 2, 3, 5);
    case 131:
        return new PyramidClass(o, o + Pt3D(0, 1, 3), 2, 6);
    case 132:
        return new PyramidClass(o, o + Pt3D(4, 2, 0), 3.0, x, y, 7);
    case 135:
        return new PrismClass(o, 2, 1.5, 3, 6);
    case 136:
        return new PrismClass(o, o + Pt3D(1, 0, 3), 2, 1, 5);
    case 137:
        return new PrismClass(o, o + Pt3D(4, 2, 0), 3.0, x, y, 8);
    case 140:
        return new CylinderClass(o, 2, 2, 4);
    case 141:
        return new CylinderClass(o, o + Pt3D(1, 1, 4), 1.5, 1.5);
    case 142:
        return new CylinderClass(o, o + Pt3D(4, 2, 0), 3.0, x, y);
    case 150:
        return new TorusClass(o, 3.0, 1.0);
    case 151:
        return new TorusClass(o, 2.0, 1.0, 0.0);
    case 152:
        return new TorusClass(o, o + Pt3D(4, 4, 0), 1.0, x, y);
    case 160:
        return new ConeClass(o, 2, 4);
    case 161:
        return new ConeClass(o, o + Pt3D(1, 0, 4), 2);
    case 162:
        return new ConeClass(o, o + Pt3D(4, 2, 0), 3.0, x, y);
    case 163:
        return new EllipsoidClass(o, 3, 2, 1);
    case 164:
        return new EllipsoidClass(2.0, 1.0, 0.0, o, 1.5, 1.0);
    default:
        return new EllipsoidClass(o, o + Pt3D(4, 2, 0), o + Pt3D(4, 2, 3), nullptr);
    }
}

// The kind's builder, called directly.
short build(SolidClass* s)
{
    switch (solids::primitiveLayout(s->SubType())->kind) {
    case PrimitiveKind::Sphere:
        return GEI_SphereSolid(s);
    case PrimitiveKind::Slab:
        return GEI_SlabSolid(s);
    case PrimitiveKind::Block:
        return GEI_BlockSolid(s);
    case PrimitiveKind::Pyramid:
        return GEI_PyramidSolid(s);
    case PrimitiveKind::Prism:
        return GEI_PrismSolid(s);
    case PrimitiveKind::Cylinder:
    case PrimitiveKind::Cone:
        return GEI_CylinderSolid(s);
    case PrimitiveKind::Torus:
        return GEI_TorusSolid(s);
    case PrimitiveKind::Ellipsoid:
        return GEI_EllipsoidSolid(s);
    }
    return 0;
}

using bench_solids::setUp;

void regenPrimitives(benchmark::State& state, bool blocks)
{
    setUp();
    const int n = static_cast<int>(state.range(0));
    EntListClass doc;
    thelist = &doc;
    std::vector<SolidClass*> solids;
    for (int i = 0; i < n; ++i) {
        SolidClass* s = make(i, blocks);
        if (GEI_GetEntity(s) == nullptr) state.SkipWithError("a primitive was not built");
        doc.Insert(s);
        solids.push_back(s);
    }
    std::vector<double> regen, direct;
    bool regenFirst = true;
    for (auto _ : state) {
        auto runRegen = [&] {
            const auto t0 = Clock::now();
            for (SolidClass* s : solids)
                if (s->Regen() != 1) state.SkipWithError("a regeneration failed");
            regen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        auto runDirect = [&] {
            const auto t0 = Clock::now();
            for (SolidClass* s : solids)
                if (build(s) != 1) state.SkipWithError("a builder failed");
            direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        if (regenFirst)
            runRegen(), runDirect();
        else
            runDirect(), runRegen();
        regenFirst = !regenFirst;
    }
    const double r = median(regen), d = median(direct);
    state.counters["regen_ms"] = r;
    state.counters["builders_ms"] = d;
    state.counters["ratio"] = d > 0 ? r / d : 0;
    doc.FreeList(1);
    thelist = nullptr;
}

void BM_RegenPrimitives(benchmark::State& state)
{
    regenPrimitives(state, false);
}
void BM_RegenBlocks(benchmark::State& state)
{
    regenPrimitives(state, true);
}
// Each pass over 10,000 primitives takes about a minute (the ellipsoids'
// and elliptic cylinders' bodies are the dear ones): three runs of each.
BENCHMARK(BM_RegenPrimitives)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegenPrimitives)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The same with blocks only, whose builder is cheap: the bookkeeping shows.
BENCHMARK(BM_RegenBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
