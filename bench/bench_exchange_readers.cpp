// The format readers' costs, each against its own yardstick in the same
// run, with the whole program started (a drawing window open):
//  - 1,000,000 lines through the exchange list and its hand-over, against
//    the same lines made and appended to the document's list directly;
//  - a 3DS file of 1,000,000 triangles in one material read grouped into
//    one mesh, against appending the same triangles to one mesh with
//    AddFacet; and read with a mesh a polygon (time and peak memory);
//  - a facet file of 1,000,000 facets read into the open drawing window,
//    against the same parse with no drawing.
// Each iteration is one round of both sides; the counters give the medians
// (in ms) and their ratio. Run by hand in Release; the usual benchmark
// options apply (--benchmark_filter=Lines, --benchmark_format=json).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_bare_compare.h"
#include "bench_empty_document.h"
#include "bench_program.h"
#include "entities/curves/line.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "exchange/facet_files.h"
#include "exchange/three_ds_reader.h"
#include "three_ds_files.h"

namespace {

using bench::Clock;
using bench::median;
using bench::emptyDocument;
using bench::timeMs;

void BM_LinesThroughTheExchangeList(benchmark::State& state)
{
    const long n = 1000000;
    std::vector<double> viaList, direct, ratios;
    for (auto _ : state) {
        viaList.push_back(timeMs([&] {
            long handle = 0;
            kx_createEntityList(&handle);
            for (long i = 0; i < n; ++i) {
                LineClass* line = nullptr;
                kx_Line(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0), &line);
                kx_addEntity(handle, line);
            }
            kx_addToCurWindow(&handle, 0, 0);
            kx_destroyEntityList(handle);
        }));
        emptyDocument();
        direct.push_back(timeMs([&] {
            for (long i = 0; i < n; ++i) thelist->Insert(new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0)));
        }));
        emptyDocument();
        ratios.push_back(viaList.back() / direct.back());
    }
    state.counters["direct_ms"] = median(direct);
    state.counters["exchange_list_ms"] = median(viaList);
    state.counters["ratio"] = median(ratios);
    state.counters["target"] = 1.3;
}
BENCHMARK(BM_LinesThroughTheExchangeList)->Iterations(5)->Unit(benchmark::kMillisecond);

// A height field of triangles that no pair of neighbours lies flat in, in
// objects of at most 65,535 vertices (the format's counts are 16-bit).
struct Triangles {
    std::string file;
    std::vector<Pt3D> corners;  // three a triangle, as the reader hands them over
};

Triangles heightField(long count)
{
    using namespace three_ds_testing;
    Triangles t;
    const int side = 180;  // 180 x 180 vertices: 2 x 179 x 179 triangles an object
    Bytes model = byteMaterial("Grey", 200, 200, 200);
    long made = 0;
    for (int o = 0; made < count; ++o) {
        std::vector<Vertex> v;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                v.push_back({float(x + o * side), float(y), float(((x * 7 + y * 13) % 5) * 0.3)});
        std::vector<Face> f;
        for (int y = 0; y + 1 < side && made < count; ++y)
            for (int x = 0; x + 1 < side && made < count; ++x) {
                const uint16_t a = uint16_t(y * side + x), b = uint16_t(a + 1), c = uint16_t(a + side),
                               d = uint16_t(c + 1);
                f.push_back({a, b, d});
                ++made;
                if (made < count) f.push_back({a, d, c}), ++made;
            }
        for (const Face& face : f)
            for (uint16_t i : {face.b, face.c, face.a}) {
                const Vertex& p = v[i];
                t.corners.emplace_back(p.x, -p.z, p.y);
            }
        model += object(std::to_string(o), v, f, "Grey");
    }
    t.file = file(model);
    return t;
}

long peakKb()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

void BM_ThreeDSOneMaterialGrouped(benchmark::State& state)
{
    const Triangles t = heightField(1000000);
    const auto* bytes = reinterpret_cast<const unsigned char*>(t.file.data());
    std::vector<double> grouped, appended, ratios;
    size_t meshes = 0;
    for (auto _ : state) {
        grouped.push_back(timeMs([&] {
            ThreeDSResult result = A3DS_Convert(bytes, t.file.size(), 1, 0);
            meshes = result.meshes.size();
            for (MeshClass* m : result.meshes) delete m;
        }));
        appended.push_back(timeMs([&] {
            MeshClass* mesh = nullptr;
            kx_Mesh(t.corners[0], t.corners[1], t.corners[2], t.corners[0], &mesh);
            for (size_t i = 3; i + 2 < t.corners.size(); i += 3) {
                const Pt3D c[4] = {t.corners[i], t.corners[i + 1], t.corners[i + 2], t.corners[i]};
                mesh->AddFacet(3, c, 0);
            }
            mesh->Regen();
            delete mesh;
        }));
        ratios.push_back(grouped.back() / appended.back());
    }
    state.counters["add_facet_ms"] = median(appended);
    state.counters["read_grouped_ms"] = median(grouped);
    state.counters["meshes"] = double(meshes);
    state.counters["ratio"] = median(ratios);
    state.counters["target"] = 2;
}
BENCHMARK(BM_ThreeDSOneMaterialGrouped)->Iterations(3)->Unit(benchmark::kMillisecond);

// With grouping off, a mesh a polygon: its time and the peak memory.
void BM_ThreeDSMeshAPolygon(benchmark::State& state)
{
    const Triangles t = heightField(1000000);
    const auto* bytes = reinterpret_cast<const unsigned char*>(t.file.data());
    const long before = peakKb();
    size_t polygons = 0;
    std::vector<double> single;
    for (auto _ : state) {
        single.push_back(timeMs([&] {
            ThreeDSResult result = A3DS_Convert(bytes, t.file.size(), 0, 0);
            polygons = result.meshes.size();
            for (MeshClass* m : result.meshes) delete m;
        }));
    }
    state.counters["read_ms"] = median(single);
    state.counters["meshes"] = double(polygons);
    state.counters["peak_MB"] = double(peakKb()) / 1024;
    state.counters["peak_before_MB"] = double(before) / 1024;
}
BENCHMARK(BM_ThreeDSMeshAPolygon)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FacetFileRead(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kestro-facets-" + std::to_string(::getpid()) + ".fac")).string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        const int side = 708;  // 2 x 707 x 707 = 999,698 facets
        std::fprintf(f, "FACET FILE bench\n1\nfield\n9\n%d 0 0\n", side * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) std::fprintf(f, "%12.5f %12.5f %12.5f\n", double(x), double(y), 0.0);
        std::fprintf(f, "1\nAllFaces\n%d 3\n", 2 * (side - 1) * (side - 1));
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const int a = y * side + x + 1, b = a + 1, c = a + side, d = c + 1;
                std::fprintf(f, "%d %d %d 0\n%d %d %d 0\n", a, b, d, a, d, c);
            }
        std::fclose(f);
    }
    // The parse with its progress outline drawn in the open window against
    // the same parse drawing nothing; then the whole read into the window
    // (the meshes handed to the document and the view zoomed to them).
    std::vector<double> headless, window, whole, ratios;
    FileNameSpec spec(path);
    const auto parse = [&](bool draw) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::rewind(f);
        FacetFileResult result = FAC_Parse(f, size, draw);
        std::fclose(f);
        for (MeshClass* m : result.meshes) delete m;
    };
    for (auto _ : state) {
        headless.push_back(timeMs([&] { parse(false); }));
        window.push_back(timeMs([&] { parse(true); }));
        whole.push_back(timeMs([&] { FAC_Read(spec); }));
        emptyDocument();
        ratios.push_back(window.back() / headless.back());
    }
    std::filesystem::remove(path);
    state.counters["headless_ms"] = median(headless);
    state.counters["with_progress_ms"] = median(window);
    state.counters["whole_read_ms"] = median(whole);
    state.counters["ratio"] = median(ratios);
    state.counters["target"] = 1.2;
}
BENCHMARK(BM_FacetFileRead)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The program is started once, before the cases.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!BENCH_ProgramUp("bench_exchange_readers")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
