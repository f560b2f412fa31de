// The solid's record and the feature clues.
//
// BM_SolidRecords/<n>: n 48-sided prisms (50 faces each) saved as solid
// records (current version, binary, "CompactFile" off, so every body is in
// its record) and read back; against it, in the same run and in
// alternating order, the same bodies written and read through the bridge's
// body block alone (GEI_WriteBody, GEI_ReadBody). Counters: the medians of
// both (ms) and their ratio, which must stay at or below 1.2.
//
// BM_SolidRecordsCompact/<n>: the same with "CompactFile" on: the records
// leave the primitives' bodies out and reading builds them again from their
// parameters (reported on its own: open_ms includes the rebuilds).
//
// BM_UpdateFaceIds/<faces>: the ids of a feature with 100 face clues
// updated (UpdateFaceIds) on a prism of <faces> faces whose ids were all
// renumbered and whose clue points lie off their faces, so that each clue
// is found by the orientation step after the face-middle step went through
// every face. The time must grow at most linearly from 500 to 5,000 faces.
// The same parent serves every round, so what the kernel keeps of a body
// it was asked about (the faces' boxes and planes) is made in the first.
//
// BM_UpdateFaceIdsFresh/<faces>: the same on a copy of the parent made
// before each round (not timed), as after a rebuild: every round pays for
// what the kernel learns of the body.
//
// BM_UpdateFaceIdsUnchanged/<faces>: the same on a parent that did not
// change: every clue's old id still fits (its face's kind, edge count and
// neighbours), the common case after an edit elsewhere in the history.
//
// All three report beside them, in the same run, two bare walks of the same
// body, once per clue, which is what any search that looks at every face
// per clue must at least do: every face's id and every edge's id of each
// face through the bridge's own lists (walk_ms), and every edge of every
// face of the OCCT shape alone, nothing looked up (occt_walk_ms). Their
// growth from 500 to 5,000 faces (as ..._per_face_ns) shows how much of the
// growth of the update the machine's caches give whatever the algorithm.
// Each also reports its first round (first_ms), in which the kernel learns
// the body (the faces' boxes, planes and tree), and the median of all rounds
// (median_ms).
#include <TopExp_Explorer.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/prism_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

UserPrefs* ownPrefs = nullptr;

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    globals = new GlobalClass;
    ownPrefs = new UserPrefs;
    prefs = ownPrefs;
    GEI_Init();
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    ENT_State().linkRegenEnabled = 1;
}

std::vector<std::unique_ptr<SolidClass>> prisms(int n, short sides)
{
    std::vector<std::unique_ptr<SolidClass>> made;
    made.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<PrismClass>(Pt3D(3.0 * i, 0, 0), 1, 1, 2, sides);
        SOLIDU_RegenPrimitive(p.get());
        p->SetEdgeFaceIds(0);
        made.push_back(std::move(p));
    }
    return made;
}

void records(benchmark::State& state, bool compact)
{
    setUp();
    ownPrefs->fileGroup->current.CompactFile = compact;
    const int n = static_cast<int>(state.range(0));
    auto solids = prisms(n, 48);
    std::vector<double> save, open, bridge;
    long bytes = 0;
    bool recordsFirst = true;
    for (auto _ : state) {
        auto runRecords = [&] {
            FILE* f = std::tmpfile();
            auto t0 = Clock::now();
            for (auto& s : solids) s->WriteOther(f, 2, 10);
            std::fflush(f);
            save.push_back(msSince(t0));
            bytes = std::ftell(f);
            std::rewind(f);
            t0 = Clock::now();
            std::vector<std::unique_ptr<SolidClass>> read;
            read.reserve(solids.size());
            for (auto& s : solids) {
                auto r = std::make_unique<SolidClass>();
                r->m_flags.SetSubType(s->SubType());
                std::vector<Pt3D> pts;
                for (long k = 0; k < s->GetNumDefPts(); ++k) pts.push_back(s->GetPts(k));
                r->AssignPts(pts.data(), s->GetNumDefPts());
                if (r->ReadOther(f, 2) != ENT_IO_DONE) state.SkipWithError("a record did not read");
                // A compact record leaves the body to be built again.
                if (GEI_GetEntity(r.get()) == nullptr) SOLIDU_RegenPrimitive(r.get());
                read.push_back(std::move(r));
            }
            open.push_back(msSince(t0));
            for (auto& r : read)
                if (GEI_GetEntity(r.get()) == nullptr) state.SkipWithError("a solid read has no body");
            std::fclose(f);
        };
        auto runBridge = [&] {
            FILE* f = std::tmpfile();
            const auto t0 = Clock::now();
            for (auto& s : solids) GEI_WriteBody(static_cast<BODY*>(GEI_GetEntity(s.get())), f, 2);
            std::fflush(f);
            std::rewind(f);
            // The bodies are freed after the clock stops, as the records' are.
            std::vector<std::unique_ptr<BODY>> read;
            read.reserve(solids.size());
            for (size_t i = 0; i < solids.size(); ++i) read.emplace_back(GEI_ReadBody(f, 2));
            bridge.push_back(msSince(t0));
            for (auto& b : read)
                if (b == nullptr) state.SkipWithError("a body block did not read");
            std::fclose(f);
        };
        if (recordsFirst) runRecords(), runBridge();
        else runBridge(), runRecords();
        recordsFirst = !recordsFirst;
    }
    state.counters["save_ms"] = median(save);
    state.counters["open_ms"] = median(open);
    state.counters["bridge_ms"] = median(bridge);
    state.counters["ratio"] = median(bridge) > 0 ? (median(save) + median(open)) / median(bridge) : 0;
    state.counters["MB"] = bytes / 1e6;
    ownPrefs->fileGroup->current.CompactFile = false;
}

void BM_SolidRecords(benchmark::State& state) { records(state, false); }
void BM_SolidRecordsCompact(benchmark::State& state) { records(state, true); }

// `rounds` walks over the body's faces, each reading every face's id and,
// through the face's own list, every one of its edges' ids; the sum of the
// ids read, so that nothing of it can be left out.
long walkFacesAndEdges(BODY* body, int rounds)
{
    long sum = 0;
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    for (int r = 0; r < rounds; ++r) {
        api_get_faces(body, faces);
        for (FACE* f : faces) {
            sum += GEI_GetId(f);
            api_get_edges(f, edges);
            for (EDGE* e : edges) sum += GEI_GetId(e);
        }
    }
    benchmark::DoNotOptimize(sum);
    return sum;
}

// The same walks over the OCCT shape alone: each face's edges explored.
long walkShape(BODY* body, int rounds)
{
    long sum = 0;
    const TopoDS_Shape shape = KERNEL_Shape(body);
    for (int r = 0; r < rounds; ++r)
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
                sum += static_cast<long>(reinterpret_cast<uintptr_t>(e.Current().TShape().get()) & 0xff);
    benchmark::DoNotOptimize(sum);
    return sum;
}

enum class Parent { Kept, Fresh, Unchanged };

void updateFaceIds(benchmark::State& state, Parent kind)
{
    const bool fresh = kind == Parent::Fresh;
    const bool unchanged = kind == Parent::Unchanged;
    setUp();
    const long faces = state.range(0);
    auto parent = std::move(prisms(1, static_cast<short>(faces - 2)).front());
    SolidClass feature;
    feature.m_flags.SetSubType(231);
    const std::vector<long> before = parent->data.faceIds;
    const size_t step = before.size() / 100;
    for (size_t k = 0; k < 100; ++k) {
        AttachFaceClues(parent.get(), before[k * step], &feature);
        feature.SetMiscClass(9, before[k * step], before[k * step], 0);
        FeatureStruct& c = feature.data.clues->back();
        // Off the face along its normal: the nearest-point and middle steps miss.
        if (!unchanged) c.point1 = c.point1 + c.point2 * 0.01;
    }
    // Every face renumbered: the old ids are gone.
    const long renumber = unchanged ? 0 : 1000000;
    std::vector<long> renumbered = parent->data.faceIds;
    for (long& id : renumbered) id += renumber;
    parent->data.faceIds = renumbered;
    parent->SetEdgeFaceIds(1);
    long found = 0;
    std::vector<double> walks, shapeWalks, rounds;
    long walked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < 100; ++k) (*feature.data.misc)[k].id = static_cast<int32_t>(before[k * step]);
        // A parent just rebuilt: a body of its own, of which nothing is known yet.
        SolidClass copy;
        if (fresh) {
            GEI_CopyEntity(parent.get(), &copy, 0);
            copy.data.faceIds = parent->data.faceIds;
            copy.data.edgeIds = parent->data.edgeIds;
            copy.SetEdgeFaceIds(1);
        }
        SolidClass* updated = fresh ? &copy : parent.get();
        state.ResumeTiming();
        const auto round = Clock::now();
        UpdateFaceIds(updated, &feature);
        rounds.push_back(msSince(round));
        state.PauseTiming();
        found = 0;
        for (size_t k = 0; k < 100; ++k) found += (*feature.data.misc)[k].id == before[k * step] + renumber ? 1 : 0;
        // The copy's body goes with the clock stopped.
        GEI_Delete(&copy);
        const auto t0 = Clock::now();
        walked = walkFacesAndEdges(static_cast<BODY*>(GEI_GetEntity(parent.get())), 100);
        walks.push_back(msSince(t0));
        const auto t1 = Clock::now();
        walkShape(static_cast<BODY*>(GEI_GetEntity(parent.get())), 100);
        shapeWalks.push_back(msSince(t1));
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["first_ms"] = rounds.empty() ? 0 : rounds.front();
    state.counters["median_ms"] = median(rounds);
    state.counters["walk_ms"] = median(walks);
    state.counters["walk_per_face_ns"] = median(walks) * 1e6 / (static_cast<double>(faces) * 100);
    state.counters["walked"] = static_cast<double>(walked);
    state.counters["occt_walk_ms"] = median(shapeWalks);
    state.counters["occt_walk_per_face_ns"] = median(shapeWalks) * 1e6 / (static_cast<double>(faces) * 100);
    state.counters["per_face_us"] = benchmark::Counter(static_cast<double>(faces) * 100,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_UpdateFaceIds(benchmark::State& state) { updateFaceIds(state, Parent::Kept); }
void BM_UpdateFaceIdsFresh(benchmark::State& state) { updateFaceIds(state, Parent::Fresh); }
void BM_UpdateFaceIdsUnchanged(benchmark::State& state) { updateFaceIds(state, Parent::Unchanged); }

}  // namespace

BENCHMARK(BM_SolidRecords)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidRecordsCompact)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFaceIds)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFaceIdsFresh)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateFaceIdsUnchanged)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
