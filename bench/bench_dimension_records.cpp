// Documents of dimensions written and read through the entity streams.
//
// BM_DimensionRecords/<n>/<form>: n dimensions, each with its value text,
// written with ENTLIST_WriteEntities and read back with
// ENTLIST_ReadEntities at the newest level through the in-memory streams
// that documents use, in the binary (2) or text (1)
// form; against it, in the same run and in alternating order, the same
// number of bytes written with one fwrite and read with one fread.
// Counters: the medians of the four times (ms) and the ratios write/fwrite
// and read/fread. Targets for the binary form: write at most 3x, read at
// most 4x, at 10,000 and 100,000 dimensions. Every label read is looked up
// among the nine standards, never in the document.
// Beside them the floor of any reader of the same document (floor_ms,
// floor_x against fread, read_over_floor): the file taken into memory with
// read(2), each of its bytes looked at once, and for each dimension one
// zeroed object of a dimension's size and one of a text's, kept in a list.
// The floor's objects lie in a block kept from one read to the next, in
// pages the process has touched already, as the document's own objects do
// (theirs take the places of the list read before): made in fresh pages
// they would cost the kernel's faults, five times the rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "annotation/text.h"
#include "bench_bare_compare.h"
#include "bench_dimension_standards.h"
#include "bench_settings.h"
#include "annotation/text_outlines.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_record.h"
#include "dimensions/dimension_standards.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

void setUp()
{
    if (!bench::settingsOnce()) return;
    DIMEN_RegisterRecord();
    ENT_RegisterKind(ENT_TEXT, []() -> EntData* { return new TextClass(); });
    gDimStdDefs = bench::builtInStandards();
}

// Kept blocks, touched once, for the floor's file and objects.
struct FloorBlocks {
    std::unique_ptr<char, decltype(&std::free)> file{nullptr, &std::free};
    std::unique_ptr<char, decltype(&std::free)> objects{nullptr, &std::free};
    size_t fileRoom = 0;
    bool Ready(size_t bytes, long n)
    {
        if (fileRoom >= bytes && objects != nullptr) return file != nullptr;
        fileRoom = (bytes / 4096 + 1) * 4096;
        file.reset(static_cast<char*>(std::aligned_alloc(4096, fileRoom)));
        const size_t objectRoom = static_cast<size_t>(n) * kFloorObjectBytes;
        objects.reset(static_cast<char*>(std::malloc(objectRoom)));
        if (file == nullptr || objects == nullptr) return false;
        std::memset(file.get(), 0, fileRoom);
        std::memset(objects.get(), 0, objectRoom);
        return true;
    }
    static constexpr size_t kFloorObjectBytes = sizeof(DimenClass) + sizeof(TextClass);
};

// The floor's read of the `size` bytes at `path`; answers its time (ms), or
// a negative value when the file did not read whole.
double readFloor(const std::string& path, size_t size, long n, FloorBlocks& blocks, std::vector<void*>& made)
{
    if (!blocks.Ready(size, n)) return -1;
    char* block = blocks.file.get();
    const Clock::time_point t0 = Clock::now();
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, block + done, size - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    uint64_t sum = 0;
    for (size_t i = 0; i + 8 <= done; i += 8) {
        uint64_t word;
        std::memcpy(&word, block + i, 8);
        sum += word;
    }
    benchmark::DoNotOptimize(sum);
    made.clear();
    char* place = blocks.objects.get();
    for (long i = 0; i < n; ++i, place += FloorBlocks::kFloorObjectBytes) {
        made.push_back(std::memset(place, 0, sizeof(DimenClass)));
        made.push_back(std::memset(place + sizeof(DimenClass), 0, sizeof(TextClass)));
    }
    benchmark::ClobberMemory();
    const double ms = msSince(t0);
    return done == size ? ms : -1;
}

void BM_DimensionRecords(benchmark::State& state)
{
    setUp();
    const long n = state.range(0);
    const char form = static_cast<char>(state.range(1));
    EntListClass list;
    for (long i = 0; i < n; ++i) {
        auto* d = new DimenClass(&gDimenData);
        d->m_flags.SetSubType(DIMKIND_Horizontal);
        d->Settings().SetDimStandard(static_cast<uint16_t>(1 + i % 9));
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(double(i), 0, 0), Pt3D(0, 1, 0)};
        d->AssignPts(pts, 3);
        char text[32];
        std::snprintf(text, sizeof text, "%ld.250", i);
        d->SetTextStr(DIMEN_ItemValue, text);
        list.Insert(d);
    }
    std::vector<double> writes, reads, fwrites, freads, floors;
    std::vector<void*> made;
    made.reserve(static_cast<size_t>(2 * n));
    FloorBlocks floorBlocks;
    std::vector<char> bytes;
    // The files the document storage would use: streams held in memory
    // and put into the file (or taken from it) whole.
    const std::string ours = std::string(P_tmpdir) + "/bench_dimensions_ours";
    const std::string plain = std::string(P_tmpdir) + "/bench_dimensions_plain";
    int turn = 0;
    for (auto _ : state) {
        auto document = [&] {
            ASC_ResetDepth();
            Clock::time_point t0 = Clock::now();
            FileStream out = FILEIO_OpenInMemory(ours.c_str(), true);
            ENTLIST_WriteEntities(out, form, list, -1);
            std::fclose(out);
            writes.push_back(msSince(t0));
            bytes.assign(static_cast<size_t>(FILEIO_GetFileSize(ours.c_str())), 'x');
            ASC_ResetDepth();
            EntListClass read;
            t0 = Clock::now();
            FileStream in = FILEIO_OpenInMemory(ours.c_str(), false);
            const short ok = ENTLIST_ReadEntities(in, form, read);
            std::fclose(in);
            reads.push_back(msSince(t0));
            if (ok != 1 || read.Count() != n) state.SkipWithError("the document did not read back whole");
            read.FreeList(1);
        };
        auto bare = [&] {
            Clock::time_point t0 = Clock::now();
            std::FILE* out = std::fopen(plain.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            fwrites.push_back(msSince(t0));
            std::vector<char> back(bytes.size());
            t0 = Clock::now();
            std::FILE* in = std::fopen(plain.c_str(), "rb");
            const size_t got = std::fread(back.data(), 1, back.size(), in);
            std::fclose(in);
            freads.push_back(msSince(t0));
            benchmark::DoNotOptimize(got);
            const double floor = readFloor(ours, bytes.size(), n, floorBlocks, made);
            if (floor < 0) state.SkipWithError("the floor did not read the document whole");
            floors.push_back(floor);
        };
        if (turn++ % 2 == 0 || bytes.empty()) {
            document();
            bare();
        } else {
            bare();
            document();
        }
    }
    std::remove(ours.c_str());
    std::remove(plain.c_str());
    list.FreeList(1);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["write_ms"] = median(writes);
    state.counters["read_ms"] = median(reads);
    state.counters["fwrite_ms"] = median(fwrites);
    state.counters["fread_ms"] = median(freads);
    state.counters["write_x"] = median(writes) / std::max(median(fwrites), 1e-6);
    state.counters["read_x"] = median(reads) / std::max(median(freads), 1e-6);
    state.counters["floor_ms"] = median(floors);
    state.counters["floor_x"] = median(floors) / std::max(median(freads), 1e-6);
    state.counters["read_over_floor"] = median(reads) / std::max(median(floors), 1e-6);
}
BENCHMARK(BM_DimensionRecords)
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
