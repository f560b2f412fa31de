// The DXF layer against bare yardsticks in the same run:
// - reading ezdxf's drawing of N lines on 50 layers into the database, against
//   a bare pair tokenizer (file read whole, pairs split, numbers by
//   std::from_chars); target at most 3x at 100,000 lines; the growth from
//   10,000 to 100,000 lines set against the bare tokenizer's growth, both
//   timed in turns in one run (the file's pages and the caches grow the
//   bare work too), at most 1.2x; the database's memory at most 3x the
//   file's size;
// - writing N lines on 500 layers at AC1015, against a bare writer (the same
//   records by std::to_chars into one buffer, one fwrite); target at most 3x.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_dxf_drawings.h"
#include "dxf/reader.h"
#include "dxf/writer.h"

extern char** environ;

namespace {

using bench_dxf::drawing;

// The yardstick: the file read whole, split into pairs, numbers parsed.
void BM_BareTokenizer(benchmark::State& state)
{
    const std::string path = drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench_dxf::bareTokenize(path));
}
BENCHMARK(BM_BareTokenizer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadDatabase(benchmark::State& state)
{
    const std::string path = drawing(static_cast<int>(state.range(0)));
    struct stat st {};
    ::stat(path.c_str(), &st);
    for (auto _ : state) {
        std::unique_ptr<dxf::Database> db;
        const dxf::Result r = dxf::readFile(path, &db);
        if (!r.ok()) {
            state.SkipWithError(r.description().c_str());
            break;
        }
        benchmark::DoNotOptimize(db);
    }
    std::unique_ptr<dxf::Database> db;
    dxf::readFile(path, &db);
    const std::size_t memory = db ? db->memoryUse() : 0;
    state.counters["file_MB"] = static_cast<double>(st.st_size) / 1e6;
    state.counters["memory_x_file"] = static_cast<double>(memory) / static_cast<double>(st.st_size);
}
BENCHMARK(BM_ReadDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The database read's growth from 10,000 to 100,000 lines over the bare
// tokenizer's, the four timed in turns.
void BM_ReadGrowth(benchmark::State& state)
{
    const std::string small = drawing(10000), large = drawing(100000);
    const auto ours = [](const std::string& path) {
        bool ok = false;
        const double ms = bench::timeMs([&] {
            std::unique_ptr<dxf::Database> db;
            ok = dxf::readFile(path, &db).ok();
            benchmark::DoNotOptimize(db);
        });
        return ok ? ms : -1;
    };
    const auto bare = [](const std::string& path) {
        return bench::timeMs([&] { benchmark::DoNotOptimize(bench_dxf::bareTokenize(path)); });
    };
    bench::growthAgainstFloor(
        state, [&] { return ours(small); }, [&] { return bare(small); }, [&] { return ours(large); },
        [&] { return bare(large); }, "the read failed");
}
BENCHMARK(BM_ReadGrowth)->Unit(benchmark::kMillisecond)->Iterations(12);

constexpr int kLayers = 500;

std::unique_ptr<dxf::Database> linesDatabase(int lines)
{
    auto db = dxf::Database::createDatabase(dxf::Measurement::Metric);
    std::vector<dxf::LayerId> layers;
    for (int k = 0; k < kLayers; ++k) {
        dxf::Layer layer;
        layer.name = "L" + std::to_string(k);
        layer.colorIndex = 1 + k % 250;
        layer.linetype = db->linetypes.find("Continuous");
        layers.push_back(db->layers.add(layer));
    }
    const dxf::BlockId ms = db->modelSpaceId();
    for (int k = 0; k < lines; ++k) {
        dxf::Entity e = db->newEntity(dxf::Kind::Line);
        e.layer = layers[k % kLayers];
        e.setStartPoint(Pt3D(k * 0.125, k * 0.3, 0.0));
        e.setEndPoint(Pt3D(k * 0.125 + 1.0 / 3.0, k * 0.3 + 2.5, 0.0));
        db->appendEntity(ms, std::move(e));
    }
    return db;
}

std::string benchFolder()
{
    static const std::string dir = [] {
        char folder[] = "/tmp/kestro-bench-dxfw-XXXXXX";
        return std::string(::mkdtemp(folder) ? folder : "/tmp");
    }();
    return dir;
}

// The yardstick: the same layer and line records by std::to_chars, one fwrite.
void BM_BareWriter(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string path = benchFolder() + "/bare.dxf";
    for (auto _ : state) {
        std::string out;
        char buffer[32];
        auto code = [&](const char* c) { out += c; };
        auto num = [&](const char* c, double v) {
            out += c;
            auto r = std::to_chars(buffer, buffer + 32, v);
            out.append(buffer, r.ptr - buffer);
            out += '\n';
        };
        auto hex = [&](const char* c, unsigned long long h) {
            out += c;
            auto r = std::to_chars(buffer, buffer + 32, h, 16);
            out.append(buffer, r.ptr - buffer);
            out += '\n';
        };
        unsigned long long handle = 0x10;
        for (int k = 0; k < kLayers; ++k) {
            code("  0\nLAYER\n");
            hex("  5\n", handle++);
            code("330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nL");
            out += std::to_string(k);
            code("\n 70\n0\n 62\n1\n  6\nContinuous\n370\n-3\n");
        }
        for (int k = 0; k < lines; ++k) {
            code("  0\nLINE\n");
            hex("  5\n", handle++);
            code("330\n1F\n100\nAcDbEntity\n  8\nL");
            out += std::to_string(k % kLayers);
            code("\n100\nAcDbLine\n");
            num(" 10\n", k * 0.125);
            num(" 20\n", k * 0.3);
            num(" 30\n", 0.0);
            num(" 11\n", k * 0.125 + 1.0 / 3.0);
            num(" 21\n", k * 0.3 + 2.5);
            num(" 31\n", 0.0);
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_BareWriter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteDatabase(benchmark::State& state)
{
    const auto db = linesDatabase(static_cast<int>(state.range(0)));
    const std::string path = benchFolder() + "/ours.dxf";
    for (auto _ : state) {
        const dxf::Result r = dxf::writeFile(*db, path, dxf::Version::AC1015);
        if (!r.ok()) {
            state.SkipWithError(r.description().c_str());
            break;
        }
    }
}
BENCHMARK(BM_WriteDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
