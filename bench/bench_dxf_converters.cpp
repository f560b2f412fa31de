// The DXF import's converters against bare yardsticks in the same run:
// - the lines of ezdxf's drawing of N lines on 50 layers through their
//   converter (colour, width and pattern from the layer, pens read once an
//   import), against the bare construction of the same LineClass entities
//   given their colour, width and pattern; target at most 2x at 100,000,
//   at most 11x from 10,000 to 100,000;
// - N arcs of a drawing through their converter, each one's kernel edge
//   asked for, against the same GEI_AddArc calls, which make the edges;
//   target at most 1.3x.
// Each made entity is deleted inside the timing, on both sides.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench_kernel_start.h"
#include "bench_dxf_drawings.h"
#include "base/globals.h"
#include "dxf/reader.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "exchange/dxf_dumpers.h"
#include "kernel/kernel.h"

namespace {

void setUp()
{
    if (!BENCH_StartKernelOnce()) return;
    static LayerClass layers;
    layerlist = &layers;
    CURVE_InstallHooks();
}

struct Drawing {
    std::unique_ptr<dxf::Database> db;
    std::vector<const dxf::Entity*> entities;
};

Drawing linesDrawing(int lines)
{
    setUp();
    Drawing d;
    dxf::readFile(bench_dxf::drawing(lines), &d.db);
    if (d.db)
        if (const dxf::BlockRecord* model = d.db->blocks.get(d.db->modelSpaceId()))
            for (dxf::EntityId id : model->entities) d.entities.push_back(d.db->entity(id));
    return d;
}

Drawing arcsDrawing(int arcs)
{
    setUp();
    Drawing d;
    d.db = dxf::Database::createDatabase();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < arcs; ++i) {
        dxf::Entity e = d.db->newEntity(dxf::Kind::Arc);
        e.setCenter(Pt3D(u(rng) * 100, u(rng) * 100, 0));
        e.setRadius(2 + u(rng) * 20);
        const double a = u(rng) * 5;
        e.setStartAngle(a);
        e.setEndAngle(a + 0.2 + u(rng) * 5.5);
        d.db->appendEntity(d.db->modelSpaceId(), std::move(e));
    }
    if (const dxf::BlockRecord* model = d.db->blocks.get(d.db->modelSpaceId()))
        for (dxf::EntityId id : model->entities) d.entities.push_back(d.db->entity(id));
    return d;
}

// One import's conversion: a context (its pen cache) and every entity.
// `edges`: each made entity's kernel edge is asked for too, as the bare
// GEI_AddArc makes it (a converted circle leaves its edge to be made when
// first asked for).
void convertAll(const Drawing& d, bool edges)
{
    DxfImportContext context(*d.db, nullptr);
    for (const dxf::Entity* e : d.entities) {
        const EntityDumper* dumper = DXF_DumperFor(e->kind);
        DumpResult r = dumper->dump(context, *e);
        benchmark::DoNotOptimize(r.entity);
        if (edges && r.entity) benchmark::DoNotOptimize(GEI_GetEdge(r.entity));
        delete r.entity;
    }
}

void runConversions(benchmark::State& state, const Drawing& d, bool edges = false)
{
    ExProtocolExtension registry;
    registry.initialize();
    for (auto _ : state) convertAll(d, edges);
    state.SetItemsProcessed(state.iterations() * long(d.entities.size()));
}

void BM_ConvertLines(benchmark::State& state) { runConversions(state, linesDrawing(int(state.range(0)))); }
BENCHMARK(BM_ConvertLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the same lines built bare, with a colour, width and
// pattern worked out beforehand per layer.
void BM_BareLines(benchmark::State& state)
{
    const Drawing d = linesDrawing(int(state.range(0)));
    std::vector<RGB8> colours(d.db->layers.size() + 1);
    for (size_t i = 0; i < d.db->layers.size(); ++i) {
        const dxf::Rgb c = d.db->layers.get(d.db->layers.idAt(i))->color().toRgb();
        colours[i + 1] = RGB8{c.r, c.g, c.b};
    }
    for (auto _ : state)
        for (const dxf::Entity* e : d.entities) {
            auto* line = new LineClass(e->startPoint(), e->endPoint());
            line->m_flags.pen.SetRGB(colours[e->layer.value < colours.size() ? e->layer.value : 0]);
            line->m_flags.pen.SetWidth(-0.01f);
            line->m_flags.pen.SetLineStyle(0);
            line->m_flags.pen.SetScale(1.0f);
            benchmark::DoNotOptimize(line);
            delete line;
        }
    state.SetItemsProcessed(state.iterations() * long(d.entities.size()));
}
BENCHMARK(BM_BareLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ConvertArcs(benchmark::State& state) { runConversions(state, arcsDrawing(int(state.range(0))), true); }
BENCHMARK(BM_ConvertArcs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the same arcs through the kernel's arc maker.
void BM_BareAddArc(benchmark::State& state)
{
    const Drawing d = arcsDrawing(int(state.range(0)));
    for (auto _ : state)
        for (const dxf::Entity* e : d.entities) {
            double centre[3] = {e->center().x, e->center().y, e->center().z}, normal[3] = {0, 0, 1};
            EntData* arc = nullptr;
            GEI_AddArc(&arc, centre, normal, e->radius(), e->startAngle(), e->endAngle());
            benchmark::DoNotOptimize(arc);
            delete arc;
        }
    state.SetItemsProcessed(state.iterations() * long(d.entities.size()));
}
BENCHMARK(BM_BareAddArc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
