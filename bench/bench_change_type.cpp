// Change Type in the running program, headless: 10,000 circles of radius
// 0.5 into line pieces, and a mesh of 10,000 and of 100,000 triangles into
// one mesh and into one flat face per facet, each as one undo command with
// its records; beside the bare loops making the same entities (the line
// constructor and Insert, MeshClass and Insert, GEI_MeshToSurf and Insert).
// Each conversion and its bare loop take turns in one case, in alternating
// order, each side starting from the emptied document and its sources made
// afresh, so that both meet the same heap and the same load of the machine;
// `ratio` is the median of the turns' ratios. Targets: the circles' line
// pieces at most 2x the bare lines, each mesh conversion at most 3x its
// bare loop.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "bench_bare_compare.h"
#include "bench_program.h"
#include "document/undo.h"
#include "edit/convert_dialog.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "input/selection.h"
#include "kernel/kernel.h"

namespace {

bool programUp() { return BENCH_ProgramUp("bench_change_type"); }

void emptyDocument()
{
    if (gSelect != nullptr) gSelect->DeSelect(0);
    undo->Clear();
    thelist->FreeList(1);
}

ConvertSources circles(long n)
{
    emptyDocument();
    ConvertSources out;
    for (long i = 0; i < n; ++i) {
        auto* c = new CircleClass(Pt3D(i % 100, i / 100.0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5, 0, 360);
        c->Regen();
        thelist->Insert(c);
        out.push_back(c);
    }
    return out;
}

// A strip of n triangles.
MeshClass* strip(long n)
{
    emptyDocument();
    std::vector<DPt3D> v;
    std::vector<FacetStruct> f;
    for (long i = 0; i < n + 2; ++i) v.push_back(DPt3D{float(i / 2), float(i % 2), 0});
    for (long i = 0; i < n; ++i) {
        FacetStruct s{};
        s.vIndex[0] = int32_t(i);
        s.vIndex[1] = int32_t(i + 1);
        s.vIndex[2] = int32_t(i + 2);
        s.vIndex[3] = -1;
        for (int32_t& k : s.nIndex) k = -1;
        f.push_back(s);
    }
    const DPt3D up{0, 0, 1};
    auto* m = new MeshClass(f.data(), n, v.data(), n + 2, &up, 1);
    thelist->Insert(m);
    return m;
}

// One conversion of the sources as one undo command; false when it failed
// or converted fewer than all.
bool convert(int32_t kind, unsigned radio, const ConvertSources& sources)
{
    long converted = 0;
    return CONVERT_Run(*CONVERT_Choice(kind, radio), sources, 0, &converted) && converted == long(sources.size());
}

// Each side below empties the document and makes its sources untimed, then
// answers the milliseconds of its work, or -1 when it failed.

double circlesToLinePiecesMs(long n)
{
    const ConvertSources sources = circles(n);
    bool done = false;
    const double ms = bench::timeMs([&] { done = convert(CONVERT_Curves, 102, sources); });
    return done ? ms : -1;
}

double bareLinesOfCirclesMs(long n)
{
    const ConvertSources sources = circles(n);
    return bench::timeMs([&] {
        for (EntData* c : sources) {
            const DPt3D* d = c->DisplayPts();
            for (long i = 0; i + 1 < c->NumDisplayPts(); ++i) {
                auto* l = new LineClass(Pt3D(d[i].x, d[i].y, d[i].z), Pt3D(d[i + 1].x, d[i + 1].y, d[i + 1].z));
                l->Regen();
                thelist->Insert(l);
            }
        }
    });
}

// radio 102: one mesh per facet; 103: one face per facet.
double meshConversionMs(long n, unsigned radio)
{
    MeshClass* m = strip(n);
    bool done = false;
    const double ms = bench::timeMs([&] { done = convert(CONVERT_Meshes, radio, {m}); });
    return done ? ms : -1;
}

double bareMeshLoopMs(long n, unsigned radio)
{
    MeshClass* m = strip(n);
    const Pt3D up(0, 0, 1);
    return bench::timeMs([&] {
        const DPt3D* v = m->Vertices();
        for (long i = 0; i < m->NumFacets(); ++i) {
            const FacetStruct& f = m->Facets()[i];
            const DPt3D a = v[f.vIndex[0]], b = v[f.vIndex[1]], c = v[f.vIndex[2]];
            if (radio == 102) {
                const Pt3D nodes[3] = {Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z), Pt3D(c.x, c.y, c.z)};
                thelist->Insert(new MeshClass(nodes, 3, &up));
            } else {
                ASurfClass* s = SURFU_GetNewSurface(ASURF_PLAIN);
                s->m_flags.SetSubType(ASURF_PLAIN);
                if (GEI_MeshToSurf(s, a, b, c) != 0) thelist->Insert(s);
                else delete s;
            }
        }
    });
}

// The conversions and their bare loops in turns (the figures of the
// targets): `conversion_ms`, `bare_ms` and `ratio`.
// The circles into line pieces, beside the bare lines of their points.
void BM_CirclesToLinePiecesBesideBare(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const long n = state.range(0);
    bench::takeTurns(
        state, "conversion", [n] { return circlesToLinePiecesMs(n); }, "bare", [n] { return bareLinesOfCirclesMs(n); },
        "the conversion failed");
}

// range(0) facets; range(1) 102 one mesh per facet, 103 one face per facet.
void BM_MeshConversionBesideBare(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const long n = state.range(0);
    const auto radio = static_cast<unsigned>(state.range(1));
    bench::takeTurns(
        state, "conversion", [=] { return meshConversionMs(n, radio); }, "bare", [=] { return bareMeshLoopMs(n, radio); },
        "the conversion failed");
}

} // namespace

BENCHMARK(BM_CirclesToLinePiecesBesideBare)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MeshConversionBesideBare)->Args({10000, 102})->Args({10000, 103})->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_MeshConversionBesideBare)->Args({100000, 102})->Args({100000, 103})->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_MAIN();
