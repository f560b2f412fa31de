// Speed of the Verify menu's refresh after a selection change in a document
// of 100,000 objects, with one object (the last of the list) and with all of
// them selected, beside one plain walk of the document reading each
// object's flags in the same run; and of the facet sum of an area over
// 100,000 facets beside the same triangles' areas summed in a bare loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_screen.h"
#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "bench_bare_compare.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "dialogs/verify_measures.h"
#include "dialogs/verify_menu.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "host/screen.h"
#include "input/selection.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"

namespace {

// An entity that is a line by its type flag alone: it gets no points, so a document of 100,000 of
// them is made without any geometry.
class VerifyBenchEntity : public EntData {
public:
    VerifyBenchEntity() { m_flags.SetType(ENT_LINE); }
};

// Owns the document, selection, screen and menu bar of one run and points the process-wide
// variables at them. Only one session may live at a time, since a second would redirect the same
// pointers and the first destructor would then clear them.
struct VerifySession {
    VerifySession(long objects, bool all)
    {
        bench::openScreen(screen, 1024, 768);
        globals->curWindowId = 0;
        thelist = &doc;
        gSelect = &selection;
        for (long n = 0; n < objects; ++n) doc.Insert(new VerifyBenchEntity);
        // The one selected object is the last the walk meets.
        std::vector<EntData*> order;
        // The order comes from the walk itself and not from the order of insertion, because the
        // bare side walks with the same ForEachData and "last" has to mean last in that walk.
        doc.ForEachData([&](EntData* e) { order.push_back(e); });
        // With 100,000 objects the start is 0 for all of them, or 99,999 for a single pass. In an
        // empty document size() - 1 wraps to the largest size_t, so the condition fails at once
        // and nothing is indexed.
        for (size_t i = all ? 0 : order.size() - 1; i < order.size(); ++i) {
            SelectInfoStruct record;
            record.ent = order[i];
            record.kind = PICK_KIND_EXTENTS;
            selection.entsel_AddSelect(0, &record, 1, 1);
        }
        // The Verify menu goes into the bar before Finalize, and the global pointer is set only
        // once the bar is complete.
        bar = std::make_unique<qozMenuBar>(1);
        bar->Menu()->AddItem(mbar_Verify());
        bar->Finalize();
        menuBar = bar.get();
    }
    // The global menu bar pointer is cleared before the bar goes, and the selection is emptied
    // while the entities it refers to still exist, before FreeList. The screen is detached here
    // because the member itself is destroyed only after this body.
    ~VerifySession()
    {
        menuBar = nullptr;
        bar.reset();
        selection.DeSelect(0);
        gSelect = nullptr;
        doc.FreeList(1);
        thelist = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }

    // Declared first, so the temporary home exists before the screen opens and is the last member
    // to be destroyed.
    testing_support::TempHome home;
    host::Screen screen;
    EntListClass doc;
    SelectClass selection;
    std::unique_ptr<qozMenuBar> bar;
};

void BM_VerifySetMenuAgainstOneWalk(benchmark::State& state)
{
    VerifySession s(state.range(0), state.range(1) != 0);
    long seen = 0;
    // Each lambda starts and stops its own clock and returns seconds, so the session's setup is in
    // neither figure.
    bench::compareWithBare(
        state,
        [] {
            const auto start = bench::Clock::now();
            VERIFY_SetMenu();
            return bench::secondsSince(start);
        },
        [&] {
            const auto start = bench::Clock::now();
            long selected = 0;
            // The selected flags are summed and the sum handed to DoNotOptimize, otherwise the
            // compiler could drop the walk as having no effect.
            thelist->ForEachData([&](EntData* e) { selected += e->m_flags.selected; });
            benchmark::DoNotOptimize(selected);
            seen = selected;
            return bench::secondsSince(start);
        },
        seen, "no menu");
    state.SetLabel(state.range(1) != 0 ? "all selected" : "one selected");
}
BENCHMARK(BM_VerifySetMenuAgainstOneWalk)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// A grid of quadrilateral facets, each split in the bare loop as the facet
// sum splits it.
struct FacetGrid {
    explicit FacetGrid(long facets)
    {
        // The smallest square that holds the facets: for 100,000 the root is about 316.2, so side
        // is 317, with 318 x 318 vertices and room for 100,489 cells. The size tests in both facet
        // loops below stop the filling at exactly 100,000.
        const long side = long(std::ceil(std::sqrt(double(facets))));
        // The heights run from 0 to 0.6 in steps of 0.1, so many facets are not flat and their
        // area depends on which diagonal splits them.
        for (long j = 0; j <= side; ++j)
            for (long i = 0; i <= side; ++i)
                vertices.push_back(DPt3D{float(i), float(j), float((i * j) % 7) * 0.1f});
        for (long j = 0; j < side && long(facets_.size()) < facets; ++j)
            for (long i = 0; i < side && long(facets_.size()) < facets; ++i) {
                FacetStruct f{};
                // Vertices lie row by row, side + 1 to a row. With side 317, cell i = 2, j = 1 has
                // a = 320 and the corners 320, 321, 639, 638, in order round the facet.
                const int32_t a = int32_t(j * (side + 1) + i);
                f.vIndex[0] = a, f.vIndex[1] = a + 1, f.vIndex[2] = a + int32_t(side) + 2, f.vIndex[3] = a + int32_t(side) + 1;
                // Every corner uses normal 0, the only one passed to the mesh.
                for (int32_t& n : f.nIndex) n = 0;
                facets_.push_back(f);
            }
        const DPt3D normal{0, 0, 1};
        mesh = std::make_unique<MeshClass>(facets_.data(), long(facets_.size()), vertices.data(), long(vertices.size()),
                                           &normal, 1);
    }
    // Half the length of the cross product of two edges: corners (0,0,0), (1,0,0), (0,1,0) give
    // 0.5, and three points on one line give 0.
    static double triangle(const DPt3D& a, const DPt3D& b, const DPt3D& c)
    {
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
        return 0.5 * std::sqrt(x * x + y * y + z * z);
    }
    // Splits along the diagonal from corner 0 to corner 2. Splitting along the other one would
    // give a different sum on the facets that are not flat, and the comparison after the timing
    // relies on equal sums.
    double bare() const
    {
        double sum = 0;
        for (const FacetStruct& f : facets_) {
            const int32_t* v = f.vIndex;
            sum += triangle(vertices[size_t(v[0])], vertices[size_t(v[1])], vertices[size_t(v[2])]);
            sum += triangle(vertices[size_t(v[2])], vertices[size_t(v[3])], vertices[size_t(v[0])]);
        }
        return sum;
    }

    std::vector<DPt3D> vertices;
    std::vector<FacetStruct> facets_;
    std::unique_ptr<MeshClass> mesh;
};

void BM_VerifyFacetAreaAgainstBareLoop(benchmark::State& state)
{
    FacetGrid grid(state.range(0));
    const long facets = long(grid.facets_.size());
    const double expected = grid.bare();
    double ours = 0;
    bench::compareWithBare(
        state,
        [&] {
            const auto start = bench::Clock::now();
            ours = VERIFY_FacetArea(grid.mesh.get());
            benchmark::DoNotOptimize(ours);
            return bench::secondsSince(start);
        },
        [&] {
            const auto start = bench::Clock::now();
            double sum = grid.bare();
            benchmark::DoNotOptimize(sum);
            return bench::secondsSince(start);
        },
        facets, "no facets");
    // The tolerance is relative: 100,000 cells of at least unit area allow a difference of 0.1 or
    // a little more. The negated form also rejects a NaN, which would slip through a plain
    // "greater than" test.
    if (!(std::fabs(ours - expected) <= 1e-6 * expected)) {
        // Static, so the text outlives this block, whatever the library does with the pointer.
        static std::string why;
        why = "the sums differ: " + std::to_string(ours) + " against " + std::to_string(expected);
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_VerifyFacetAreaAgainstBareLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
