// The STL files' costs, each against its yardstick in the same run: writing
// 1,000,000 triangles of a mesh's facet arrays as binary STL against one
// fwrite of the same bytes (target at most 1.5x); reading that file against
// one fread of it plus the same facet-by-facet mesh building (at most
// 1.5x); and text STL written and read at 100,000 and 1,000,000 triangles,
// whose cost must grow at most 11x, with the peak memory. One round of
// each an iteration, the two sides of each ratio in alternating order; the
// counters are the medians (ms) and the medians of the rounds' ratios. Run
// by hand in Release; the usual benchmark options apply.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "exchange/stl_files.h"
#include "support/settings_home.h"

#include "bench_bare_compare.h"

namespace {

using bench::median;
using bench::timeMs;

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A wavy grid of quads split into `triangles` triangles, one normal a vertex.
struct Arrays {
    std::vector<FacetStruct> facets;
    std::vector<DPt3D> vertices, normals;
};

Arrays grid(long triangles)
{
    Arrays a;
    const long side = long(std::sqrt(double(triangles) / 2)) + 2;
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x) {
            a.vertices.emplace_back(float(x) * 0.01f, float(y) * 0.01f, float((x * 7 + y * 3) % 11) * 0.001f);
            a.normals.emplace_back(0.0f, 0.0f, 1.0f);
        }
    for (long y = 0; y + 1 < side && long(a.facets.size()) < triangles; ++y)
        for (long x = 0; x + 1 < side && long(a.facets.size()) < triangles; ++x) {
            const int32_t v0 = int32_t(y * side + x), v1 = v0 + 1, v2 = int32_t(v0 + side + 1), v3 = int32_t(v0 + side);
            for (const auto& t : {std::array<int32_t, 3>{v0, v1, v2}, std::array<int32_t, 3>{v2, v3, v0}}) {
                FacetStruct f{};
                for (int k = 0; k < 3; ++k) f.vIndex[k] = f.nIndex[k] = t[size_t(k)];
                f.vIndex[3] = f.nIndex[3] = -1;
                a.facets.push_back(f);
            }
        }
    a.facets.resize(size_t(triangles));
    return a;
}

long writeStl(const std::string& path, const Arrays& a, bool binary)
{
    std::FILE* f = std::fopen(path.c_str(), binary ? "wb+" : "w+");
    if (!binary) std::fputs("solid bench\n", f);
    StlWriter writer(f, binary, 1.0);
    writer.begin("Kestro");
    writer.facets(a.facets.data(), long(a.facets.size()), a.vertices.data(), long(a.vertices.size()), a.normals.data(),
                  long(a.normals.size()));
    writer.finish();
    if (!binary) std::fputs("endsolid\n", f);
    std::fclose(f);
    return long(writer.triangles());
}

long readStl(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    StlReadResult r = STL_ParseFile(f, uint64_t(size));
    std::fclose(f);
    long facets = 0;
    for (MeshClass* m : r.meshes) {
        facets += m->NumFacets();
        delete m;
    }
    return facets;
}

// The yardstick of the read: one fread and the same mesh building.
long bareRead(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::rewind(f);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    MeshClass* mesh = nullptr;
    for (long at = 84; at + 50 <= size; at += 50) {
        float v[9];
        std::memcpy(v, bytes.data() + at + 12, 36);
        const Pt3D a(v[0], v[1], v[2]), b(v[3], v[4], v[5]), c(v[6], v[7], v[8]);
        if (mesh == nullptr) {
            if (kx_Mesh(a, b, c, a, &mesh) != 0) mesh = nullptr;
        } else {
            mesh->AddFacet(a, b, c, a);
        }
    }
    const long facets = mesh != nullptr ? mesh->NumFacets() : 0;
    if (mesh != nullptr) mesh->Regen();
    delete mesh;
    return facets;
}

std::filesystem::path& folder()
{
    static std::filesystem::path f =
        std::filesystem::temp_directory_path() / ("kestro-bench-stl-" + std::to_string(::getpid()));
    return f;
}

// Two sides timed in alternating order from one round to the next.
template <class A, class B> void inTurns(int round, A a, B b)
{
    if (round % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

void BM_BinaryStl(benchmark::State& state)
{
    const std::string binary = (folder() / "big.stl").string(), copy = (folder() / "copy.stl").string();
    const Arrays big = grid(1000000);
    // The bytes the yardstick writes: the writer's own file.
    if (writeStl(binary, big, true) != 1000000) {
        state.SkipWithError("the writer did not write every triangle");
        return;
    }
    std::vector<char> bytes(size_t(std::filesystem::file_size(binary)));
    {
        std::FILE* in = std::fopen(binary.c_str(), "rb");
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::abort();
        std::fclose(in);
    }
    std::vector<double> write, plain, read, bare, writeRatio, readRatio;
    int round = 0;
    for (auto _ : state) {
        long written = 0;
        // Both writes go to new files, as an export does (into a temporary
        // file that then replaces the target): the kernel's freeing of an
        // old file's pages is no part of either.
        std::filesystem::remove(binary);
        std::filesystem::remove(copy);
        inTurns(
            round, [&] { write.push_back(timeMs([&] { written = writeStl(binary, big, true); })); },
            [&] {
                plain.push_back(timeMs([&] {
                    std::FILE* out = std::fopen(copy.c_str(), "wb");
                    std::fwrite(bytes.data(), 1, bytes.size(), out);
                    std::fclose(out);
                }));
            });
        if (written != 1000000) {
            state.SkipWithError("the writer did not write every triangle");
            break;
        }
        writeRatio.push_back(write.back() / plain.back());
        long got = 0, want = 0;
        inTurns(
            round++, [&] { read.push_back(timeMs([&] { got = readStl(binary); })); },
            [&] { bare.push_back(timeMs([&] { want = bareRead(binary); })); });
        readRatio.push_back(read.back() / bare.back());
        if (got != want) {
            state.SkipWithError("the reader and its yardstick read different triangle counts");
            break;
        }
    }
    state.counters["write_ms"] = median(write);
    state.counters["fwrite_ms"] = median(plain);
    state.counters["write_ratio"] = median(writeRatio);
    state.counters["read_ms"] = median(read);
    state.counters["bare_read_ms"] = median(bare);
    state.counters["read_ratio"] = median(readRatio);
}
BENCHMARK(BM_BinaryStl)->Unit(benchmark::kMillisecond)->Iterations(6);

// Text STL written and read at 100,000 and 1,000,000 triangles in each
// round, the two sizes in alternating order.
void BM_TextStlGrowth(benchmark::State& state)
{
    const long sizes[2] = {100000, 1000000};
    const Arrays arrays[2] = {grid(sizes[0]), grid(sizes[1])};
    std::vector<double> cost[2], growth;
    int round = 0;
    for (auto _ : state) {
        double c[2] = {0, 0};
        auto one = [&](int s) {
            const std::string text = (folder() / ("text" + std::to_string(s) + ".stl")).string();
            c[s] = timeMs([&] { writeStl(text, arrays[s], false); }) + timeMs([&] { readStl(text); });
        };
        inTurns(round++, [&] { one(0); }, [&] { one(1); });
        cost[0].push_back(c[0]);
        cost[1].push_back(c[1]);
        growth.push_back(c[1] / c[0]);
    }
    state.counters["text100k_ms"] = median(cost[0]);
    state.counters["text1M_ms"] = median(cost[1]);
    state.counters["growth"] = median(growth);
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_TextStlGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const testing_support::SettingsHome home;
    std::filesystem::create_directories(folder());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
