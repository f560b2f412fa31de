// The format readers' costs, each against its own yardstick in the same
// run, with the whole program started (a drawing window open):
//  - 1,000,000 lines through the exchange list and its hand-over, against
//    the same lines made and appended to the document's list directly;
//  - a 3DS file of 1,000,000 triangles in one material read grouped into
//    one mesh, against appending the same triangles to one mesh with
//    AddFacet; and read with a mesh a polygon (time and peak memory);
//  - a facet file of 1,000,000 facets read into the open drawing window,
//    against the same parse with no drawing.
// Medians of several rounds; run by hand in Release.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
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

template <class F>
double timeMs(F f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void emptyDocument()
{
    while (EntListElement* el = thelist->GetFirst()) {
        EntData* e = el->Data();
        thelist->Remove(el);
        delete e;
    }
}

void lines(int rounds)
{
    const long n = 1000000;
    std::vector<double> viaList, direct;
    for (int r = 0; r < rounds; ++r) {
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
    }
    std::printf("1,000,000 lines: direct %.0f ms, through the exchange list %.0f ms, ratio %.2f (target <= 1.3)\n",
                median(direct), median(viaList), median(viaList) / median(direct));
}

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

void threeDS(int rounds)
{
    const Triangles t = heightField(1000000);
    const auto* bytes = reinterpret_cast<const unsigned char*>(t.file.data());
    std::vector<double> grouped, appended, single;
    size_t meshes = 0;
    for (int r = 0; r < rounds; ++r) {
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
    }
    const long before = peakKb();
    size_t polygons = 0;
    single.push_back(timeMs([&] {
        ThreeDSResult result = A3DS_Convert(bytes, t.file.size(), 0, 0);
        polygons = result.meshes.size();
        for (MeshClass* m : result.meshes) delete m;
    }));
    std::printf("3DS 1,000,000 triangles, one material: AddFacet %.0f ms, read grouped (%zu mesh) %.0f ms, ratio %.2f "
                "(target <= 2)\n",
                median(appended), meshes, median(grouped), median(grouped) / median(appended));
    std::printf("  grouping off: %zu meshes in %.0f ms, peak memory %ld MB (before %ld MB)\n", polygons, single[0],
                peakKb() / 1024, before / 1024);
}

void facets(int rounds)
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
    std::vector<double> headless, window, whole;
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
    for (int r = 0; r < rounds; ++r) {
        headless.push_back(timeMs([&] { parse(false); }));
        window.push_back(timeMs([&] { parse(true); }));
        whole.push_back(timeMs([&] { FAC_Read(spec); }));
        emptyDocument();
    }
    std::filesystem::remove(path);
    std::printf("Facet file of 999,698 facets: read headless %.0f ms, with the window's progress %.0f ms, ratio %.2f "
                "(target <= 1.2)\n",
                median(headless), median(window), median(window) / median(headless));
    std::printf("  the whole read into the window, zoom included: %.0f ms\n", median(whole));
}

}  // namespace

// With an argument ("lines", "3ds" or "facets") only that part runs.
int main(int argc, char** argv)
{
    if (!BENCH_ProgramUp("bench_exchange_readers")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "lines") lines(5);
    if (only.empty() || only == "3ds") threeDS(3);
    if (only.empty() || only == "facets") facets(3);
    return 0;
}
