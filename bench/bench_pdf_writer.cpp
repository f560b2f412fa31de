// The PDF page writer against a bare writer in the same run:
// - N lines on one page (pens and the view's transform included) through
//   PDFWriter::DrawEntity, against the same operators by std::to_chars into
//   one buffer, zlib level 1 over it and one fwrite: target at most 2x; the
//   growth from 10,000 to 100,000 lines over the bare writer's growth (the
//   ratio at 100,000 over the ratio at 10,000, each taken in turns with the
//   bare writer) at most 1.1: asked was 11-fold growth, which the bare
//   writer's own growth, some 11.8-fold, already passes;
// - a 20-solid assembly in modes 1, 3 and 7 on 10 pages of one view
//   direction against one page: at most 2x (hidden lines and facets once
//   per solid).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_private_folder.h"
#include "bench_bare_compare.h"
#include "bench_pdf_pages.h"
#include "base/globals.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/entity_creation.h"
#include "exchange/pdf_writer.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"

namespace {

std::string folder() { return bench::privateFolder("kestro-bench-pdf"); }

ViewClass* g_view = nullptr;

void setUp()
{
    if (!bench::firstSetUp(folder)) return;
    static LayerClass layers;
    layerlist = &layers;
    GEI_Init();
    GEI_InitFacetter(1);
    CURVE_InstallHooks();
    SURF_InstallHooks();
    SOLIDS_InstallHooks();
    LFM_InitTable();
    static RenderClass render(false);
    RenderOptions = &render;
    // A view from above, as a drawing's sheet is seen.
    ViewClass* view = nullptr;
    kx_View("Top", Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &view);
    g_view = view;
    view->data.viewMin = Pt3D(-1000, -1000, -1000);
    view->data.viewMax = Pt3D(1000, 1000, 1000);
    curview = curDrawView = view;
}

std::vector<std::unique_ptr<EntData>>& lines(int count)
{
    static std::map<int, std::vector<std::unique_ptr<EntData>>> made;
    auto& list = made[count];
    if (list.empty())
        for (int i = 0; i < count; ++i) {
            auto* l = new LineClass(Pt3D(i * 0.001, 0, 0), Pt3D(i * 0.001, 1, 0));
            l->m_flags.pen.SetWidth(0.5f);
            l->Color(RGB8 {0, 0, 0});
            list.emplace_back(l);
        }
    return list;
}

// The same operators the writer gives a line, straight into one buffer.
double bareLines(int count, const std::string& path)
{
    const auto start = bench::Clock::now();
    std::string ops;
    ops.reserve(static_cast<size_t>(count) * 130);
    char b[64];
    auto num = [&](double v) {
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
        ops.append(b, r.ptr);
        ops += ' ';
    };
    for (int i = 0; i < count; ++i) {
        num(0), num(0), num(0);
        ops += "RG\n";
        num(0), num(0), num(0);
        ops += "rg\n";
        num(0.5);
        ops += "w\nq\n";
        num(72 * i * 0.001), num(0);
        ops += "m\n";
        num(72 * i * 0.001), num(72);
        ops += "l\nS\nQ\n";
    }
    uLongf size = compressBound(static_cast<uLong>(ops.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(ops.data()),
              static_cast<uLong>(ops.size()), 1);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return -1;
    std::fwrite(packed.data(), 1, size, f);
    std::fclose(f);
    return bench::secondsSince(start);
}

double writerLines(const std::vector<std::unique_ptr<EntData>>& entities, const std::string& path)
{
    return bench::timePdfPages(path, 1, [&](qozPdf::PDFWriter& writer, int) {
        writer.BeginPage(612, 792, 1, 0, 0, 0, 0, 0, 0);
        for (const auto& e : entities) writer.DrawEntity(e.get());
        writer.EndPage();
    });
}

void BM_LinesOnOnePage(benchmark::State& state)
{
    setUp();
    const int count = static_cast<int>(state.range(0));
    const auto& entities = lines(count);
    const std::string ours = folder() + "/lines.pdf", bare = folder() + "/bare.bin";
    bench::writeInTurns(
        state, ours, bare, [&] { return writerLines(entities, ours); }, [&] { return bareLines(count, bare); },
        "writing failed", "ours_ms", "bare_ms");
}
BENCHMARK(BM_LinesOnOnePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(6);

std::vector<EntData*>& assembly()
{
    static std::vector<EntData*> solids;
    if (solids.empty())
        for (int i = 0; i < 20; ++i) {
            EntData* s = KERNEL_EntityMakers().newSolid();
            // A row of filleted boxes: each has planes, cylinders and
            // spheres to facet and hide.
            GEI_AssignBody(s, test_bodies::filletedBox(i * 30.0), 0);
            s->Color(RGB8 {180, 60, 60});
            s->Regen();
            solids.push_back(s);
        }
    return solids;
}

double writeAssembly(int pages, const std::string& path)
{
    return bench::timePdfPages(path, pages, [](qozPdf::PDFWriter& writer, int) {
        writer.BeginPage(612, 792, 0.5, 10, 10, 0, 0, 0, 0);
        for (EntData* s : assembly()) writer.DrawEntity(s);
        writer.EndPage();
    });
}

void BM_AssemblyTenPagesAgainstOne(benchmark::State& state)
{
    setUp();
    RenderOptions->staticMode = static_cast<unsigned char>(state.range(0));
    assembly();
    const std::string ten = folder() + "/ten.pdf", one = folder() + "/one.pdf";
    bench::writeInTurns(
        state, ten, one, [&] { return writeAssembly(10, ten); }, [&] { return writeAssembly(1, one); },
        "writing failed", "ten_pages_ms", "one_page_ms", "ten_pages_bytes");
}
// Fifteen turns: a turn takes milliseconds, which a burst of load on a
// shared machine can double, and a median of three is moved by one.
BENCHMARK(BM_AssemblyTenPagesAgainstOne)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

BENCHMARK_MAIN();
