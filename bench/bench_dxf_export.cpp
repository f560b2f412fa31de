// The DXF export against the bare writer of the drawing layer in the same run:
// - N lines on 500 layers exported through DxfWriter::StartExport at AC1015
//   (tables, filler, writer, file), against the bare writer of a database
//   that already holds the same N lines; target at most 5x at 100,000, at
//   most 11x from 10,000 to 100,000;
// - the same export in millimetres (every length scaled): at most 1.5x inches;
// - with the progress dialog: at most 1.1x without it;
// - the block table of 1,000 and 10,000 symbol definitions: at most 12x;
//   the same table written, for where the time of a large table goes;
// - a mesh of 1,000,000 facets against the bare writer of as many 3DFACEs:
//   at most 5x.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_private_folder.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "dxf/writer.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/mesh.h"
#include "exchange/dxf_export.h"
#include "exchange/entity_queries.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "kernel/kernel.h"

namespace {

std::string folder() { return bench::privateFolder("kestro-bench-dxf-export"); }

void setUp()
{
    if (!bench::firstSetUp(folder)) return;
    // The progress dialog's screen (run with SDL_VIDEODRIVER=offscreen).
    static host::Screen screen;
    platform::useScreen(&screen);
    static LayerClass layers;
    layerlist = &layers;
    GEI_Init();
    CURVE_InstallHooks();
    LFM_InitTable();
}

// A document of its own for each case, made once and kept for the run.
struct Document {
    std::unique_ptr<EntListClass> list;
};

void use(Document& d)
{
    setUp();
    thelist = d.list.get();
}

Document& linesDocument(int lines)
{
    static std::map<int, Document> made;
    auto found = made.find(lines);
    if (found != made.end()) {
        use(found->second);
        return found->second;
    }
    setUp();
    Document& d = made[lines];
    d.list = std::make_unique<EntListClass>();
    thelist = d.list.get();
    static std::vector<uint16_t> ids;
    if (ids.empty())
        for (int k = 0; k < 500; ++k) ids.push_back(layerlist->AddLayerUser(("Layer" + std::to_string(k)).c_str(), 0, 0));
    for (int i = 0; i < lines; ++i) {
        auto* l = new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
        l->SetLayerId(ids[i % 500]);
        l->m_flags.pen.SetWidth(1.0f);
        thelist->Insert(l);
    }
    return d;
}

void exportDocument(benchmark::State& state, short units, bool progress, long items)
{
    const std::string file = folder() + "/export.dxf";
    FileNameSpec spec(file);
    for (auto _ : state) {
        DxfWriter writer;
        writer.showProgress = progress;
        if (!writer.StartExport(&spec, 2, true, units, 3)) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_ExportLines(benchmark::State& state)
{
    linesDocument(int(state.range(0)));
    exportDocument(state, 1, false, state.range(0));
}
BENCHMARK(BM_ExportLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportLinesMillimetres(benchmark::State& state)
{
    linesDocument(int(state.range(0)));
    exportDocument(state, 4, false, state.range(0));
}
BENCHMARK(BM_ExportLinesMillimetres)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportLinesWithProgress(benchmark::State& state)
{
    linesDocument(int(state.range(0)));
    exportDocument(state, 1, true, state.range(0));
}
BENCHMARK(BM_ExportLinesWithProgress)->Arg(100000)->Unit(benchmark::kMillisecond);

// The drawing layer's writer alone on a database made beforehand, with
// its entities counted as items.
void writeBare(benchmark::State& state, const dxf::Database& db, const char* name)
{
    const std::string file = folder() + "/" + name;
    for (auto _ : state)
        if (!dxf::writeFile(db, file, dxf::Version::AC1015).ok()) state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The yardstick: the drawing layer's writer on a database of the same lines
// on 500 layers, made beforehand.
void BM_BareWriterLines(benchmark::State& state)
{
    setUp();
    auto db = dxf::Database::createDatabase();
    std::vector<dxf::LayerId> layers;
    for (int k = 0; k < 500; ++k) {
        dxf::Layer l;
        l.name = "Layer" + std::to_string(k);
        layers.push_back(db->layers.add(std::move(l)));
    }
    for (long i = 0; i < state.range(0); ++i) {
        dxf::Entity e = db->newEntity(dxf::Kind::Line);
        e.setStartPoint(Pt3D(double(i), 0, 0));
        e.setEndPoint(Pt3D(double(i), 1, 0));
        e.layer = layers[i % 500];
        e.color = dxf::Color::fromRgb(0, 0, 0);
        e.lineWeight = 35;
        db->appendEntity(db->modelSpaceId(), std::move(e));
    }
    writeBare(state, *db, "bare.dxf");
}
BENCHMARK(BM_BareWriterLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The block table: definitions named alike, one line each.
void symbolDocument(int n)
{
    static std::map<int, Document> made;
    setUp();
    Document& d = made[n];
    if (!d.list) {
        d.list = std::make_unique<EntListClass>();
        thelist = d.list.get();
        for (int i = 0; i < n; ++i) {
            SymbolClass* def = nullptr;
            SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), i % 2 ? "Bolt" : ("Nut" + std::to_string(i)).c_str());
            kx_SymbolAdd(def, new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        }
    }
    thelist = d.list.get();
}

void BM_SymbolBlocks(benchmark::State& state)
{
    const int n = int(state.range(0));
    symbolDocument(n);
    for (auto _ : state) {
        auto db = dxf::Database::createDatabase();
        DbFiller filler;
        filler.showProgress = false;
        filler.fillDatabase(db.get(), 2, false);
        benchmark::DoNotOptimize(db->blocks.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SymbolBlocks)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The same block table written, filled beforehand.
void BM_SymbolBlocksWritten(benchmark::State& state)
{
    symbolDocument(int(state.range(0)));
    auto db = dxf::Database::createDatabase();
    DbFiller filler;
    filler.showProgress = false;
    filler.fillDatabase(db.get(), 2, false);
    writeBare(state, *db, "blocks.dxf");
}
BENCHMARK(BM_SymbolBlocksWritten)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A mesh of n facets: triangles of a grid.
MeshClass* gridMesh(long facets)
{
    const long side = long(std::sqrt(double(facets) / 2)) + 1;
    std::vector<DPt3D> vertices;
    for (long j = 0; j <= side; ++j)
        for (long i = 0; i <= side; ++i) vertices.push_back(DPt3D{float(i), float(j), 0.0f});
    std::vector<FacetStruct> faces;
    for (long j = 0; j < side && long(faces.size()) < facets; ++j)
        for (long i = 0; i < side && long(faces.size()) < facets; ++i) {
            const long a = j * (side + 1) + i;
            FacetStruct f{};
            f.vIndex[0] = a;
            f.vIndex[1] = a + 1;
            f.vIndex[2] = a + side + 2;
            f.vIndex[3] = -1;
            faces.push_back(f);
            if (long(faces.size()) < facets) {
                f.vIndex[1] = a + side + 2;
                f.vIndex[2] = a + side + 1;
                faces.push_back(f);
            }
        }
    const DPt3D normal{0, 0, 1};
    return new MeshClass(faces.data(), long(faces.size()), vertices.data(), long(vertices.size()), &normal, 1);
}

void BM_ExportMesh(benchmark::State& state)
{
    static Document d;
    setUp();
    if (!d.list) {
        d.list = std::make_unique<EntListClass>();
        thelist = d.list.get();
        MeshClass* mesh = gridMesh(state.range(0));
        mesh->m_flags.pen.SetWidth(1.0f);
        thelist->Insert(mesh);
    }
    thelist = d.list.get();
    exportDocument(state, 1, false, state.range(0));
}
BENCHMARK(BM_ExportMesh)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareWriterFaces(benchmark::State& state)
{
    setUp();
    auto db = dxf::Database::createDatabase();
    for (long i = 0; i < state.range(0); ++i) {
        dxf::Entity e = db->newEntity(dxf::Kind::Face);
        const double x = double(i % 1000), y = double(i / 1000);
        e.setVertexAt(0, Pt3D(x, y, 0));
        e.setVertexAt(1, Pt3D(x + 1, y, 0));
        e.setVertexAt(2, Pt3D(x + 1, y + 1, 0));
        e.setVertexAt(3, Pt3D(x, y, 0));
        e.color = dxf::Color::fromRgb(0, 0, 0);
        e.lineWeight = 35;
        db->appendEntity(db->modelSpaceId(), std::move(e));
    }
    writeBare(state, *db, "bare-faces.dxf");
}
BENCHMARK(BM_BareWriterFaces)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
