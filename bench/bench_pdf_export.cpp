// The PDF export of a document of 10,000 lines on 10 layers, one layer a
// page, as 10 and as 100 pages, against the page writer drawing the same
// entity lists on the same pages in the same run (the lists built before the
// clock starts): the driver's layer filtering, extents and refit add at most
// 30% a page (ratio at most 1.3), and 100 pages take at most 11 times 10.
// And a drawing of 10,000 lines, arcs and circles exported on one page
// beside cairo's PDF surface stroking the same lines, arcs and circles at
// the same places: at most 3 times cairo's time.
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/globals.h"
#include "bench_private_folder.h"
#include "bench_bare_compare.h"
#include "bench_pdf_pages.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "exchange/entity_creation.h"
#include "exchange/pdf_export.h"
#include "exchange/pdf_filter.h"
#include "exchange/pdf_writer.h"
#include "kernel/kernel.h"

namespace {

constexpr int kEntities = 10000;
constexpr int kLayers = 10;

std::string folder() { return bench::privateFolder("kestro-bench-pdf-export"); }

std::vector<uint16_t> g_layers;
// Each layer's lines in document order.
std::map<uint16_t, std::vector<EntData*>> g_byLayer;

void setUp()
{
    if (!bench::firstSetUp(folder)) return;
    static LayerClass layers(0);
    layerlist = &layers;
    static EntListClass list;
    thelist = &list;
    GEI_Init();
    CURVE_InstallHooks();
    LFM_InitTable();
    ViewClass* view = nullptr;
    kx_View("Top", Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &view);
    view->data.viewMin = Pt3D(-1000, -1000, -1000);
    view->data.viewMax = Pt3D(1000, 1000, 1000);
    curview = curDrawView = view;
    for (int k = 0; k < kLayers; ++k)
        g_layers.push_back(layers.AddLayerUser(("Layer " + std::to_string(k)).c_str(), 0, 0));
    for (uint16_t id : g_layers)
        layers.SetVisible(id, 1);
    layers.SetWork(g_layers[0]);
    // The layers' lines interleaved through the document, as drawing work
    // leaves them.
    for (int i = 0; i < kEntities; ++i) {
        const uint16_t layer = g_layers[size_t(i % kLayers)];
        const double x = (i % 100) * 0.1, y = (i / 100) * 0.1;
        auto* l = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.05, y + 0.05, 0));
        l->m_flags.pen.SetWidth(0.5f);
        l->SetLayerId(layer);
        l->Regen();
        list.Insert(l);
        g_byLayer[layer].push_back(l);
    }
}

double exportPages(int pages, const std::string& path)
{
    qozPDFFilterC filter(nullptr, nullptr, "*.PDF");
    filter.attachItself = false;
    filter.openResult = false;
    for (int p = 0; p < pages; ++p)
        filter.pageLayers.push_back({g_layers[size_t(p % kLayers)]});
    const auto start = bench::Clock::now();
    FileNameSpec spec(path);
    if (PDF_Write(spec, &filter) != 1) return -1;
    return bench::secondsSince(start);
}

// The writer alone: the same lists on pages of the size the export gives.
double writerPages(int pages, const std::string& path)
{
    return bench::timePdfPages(path, pages, [](qozPdf::PDFWriter& writer, int p) {
        writer.BeginPage(720, 720, 1, 0.5, 0.5, 0, 0, 0, 0);
        for (EntData* e : g_byLayer[g_layers[size_t(p % kLayers)]])
            writer.DrawEntity(e);
        writer.EndPage();
    });
}

void BM_LayerPages(benchmark::State& state)
{
    setUp();
    const int pages = static_cast<int>(state.range(0));
    const std::string ours = folder() + "/export.pdf", bare = folder() + "/writer.pdf";
    bench::writeInTurns(
        state, ours, bare, [&] { return exportPages(pages, ours); }, [&] { return writerPages(pages, bare); },
        "export failed", "export_ms", "writer_ms");
}
BENCHMARK(BM_LayerPages)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(6);

// The curve drawing: lines, arcs and circles in turn on a grid, on the
// first layer, in a document of their own.
EntListClass g_curves;
struct Stroke {
    int kind; // 0 line, 1 arc, 2 circle
    double x0, y0, x1, y1, r, a0, a1;
};
std::vector<Stroke> g_strokes;

void setUpCurves()
{
    setUp();
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < kEntities; ++i) {
        const double x = (i % 100) * 0.1, y = (i / 100) * 0.1;
        EntData* e = nullptr;
        switch (i % 3) {
        case 0:
            e = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.05, y + 0.05, 0));
            g_strokes.push_back({0, x, y, x + 0.05, y + 0.05, 0, 0, 0});
            break;
        case 1:
            e = new CircleClass(Pt3D(x, y, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.04, 30, 240);
            g_strokes.push_back({1, x, y, 0, 0, 0.04, 30, 240});
            break;
        default:
            e = new CircleClass(Pt3D(x, y, 0), 0.04);
            g_strokes.push_back({2, x, y, 0, 0, 0.04, 0, 360});
            break;
        }
        e->m_flags.pen.SetWidth(0.5f);
        e->SetLayerId(g_layers[0]);
        e->Regen();
        g_curves.Insert(e);
    }
}

double exportCurves(const std::string& path)
{
    EntListClass* saved = thelist;
    thelist = &g_curves;
    qozPDFFilterC filter(nullptr, nullptr, "*.PDF");
    filter.attachItself = false;
    filter.openResult = false;
    filter.pageLayers.push_back({g_layers[0]});
    const auto start = bench::Clock::now();
    FileNameSpec spec(path);
    const int written = PDF_Write(spec, &filter);
    const double seconds = bench::secondsSince(start);
    thelist = saved;
    return written == 1 ? seconds : -1;
}

// cairo's PDF surface: the same strokes, each with its colour and width,
// at 72 points an inch.
double cairoCurves(const std::string& path)
{
    const auto start = bench::Clock::now();
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 760, 760);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 20, 740);
    cairo_scale(cr, 1, -1);
    for (const Stroke& s : g_strokes) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.5);
        cairo_new_path(cr);
        if (s.kind == 0) {
            cairo_move_to(cr, 72 * s.x0, 72 * s.y0);
            cairo_line_to(cr, 72 * s.x1, 72 * s.y1);
        } else {
            cairo_arc(cr, 72 * s.x0, 72 * s.y0, 72 * s.r, s.a0 * M_PI / 180, s.a1 * M_PI / 180);
        }
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    const double seconds = bench::secondsSince(start);
    return ok ? seconds : -1;
}

void BM_CurvesAgainstCairo(benchmark::State& state)
{
    setUpCurves();
    const std::string ours = folder() + "/curves.pdf", bare = folder() + "/cairo.pdf";
    if (!bench::countTurns(
            state, [&] { return exportCurves(ours); }, [&] { return cairoCurves(bare); }, "export failed",
            "export_ms", "cairo_ms", 1000))
        return;
    std::filesystem::remove(ours);
    std::filesystem::remove(bare);
}
BENCHMARK(BM_CurvesAgainstCairo)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
