// Saving and reading native documents of 10,000 and 100,000 line entities
// in both forms, beside one fwrite of the same bytes to the same file, and
// the entity block alone; reading beside one fread of the same file's bytes,
// the two timed in turn in the same run, and a bare floor of the binary
// read beside the same fread. The program's start-up functions
// run first, so that the first read finds what a real start made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/fileio.h"
#include "base/globals.h"
#include "base/last_tool_options.h"
#include "display/drawing_size.h"
#include "display/view.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/snap_points.h"

namespace {

// What the program's start-up sets up before it reads a document, in its
// order: the hook tables the readers call, the construction plane, the
// last-tool options, the process state, styles, links, line patterns and
// layers, and the snap cache and spatial index that every entity read is
// entered into.
void StartUp()
{
    VIEW_InstallHooks();
    DOC_InstallDocumentStreams();
    CURVE_InstallHooks();
    CP_Init();
    STORE_InitDefault();
    if (globals == nullptr) globals = new GlobalClass;
    InitStyleManager();
    LINK_InitLinkEngine();
    LFM_InitTable();
    LAYER_Init();
    SNAPPTS_InstallHooks();
}

// One generated document of n lines as the current document.
struct Document {
    explicit Document(long n)
    {
        thelist = &entities;
        viewlist = &views;
        layerlist = &layers;
        cp = &plane;
        globals->drawSizeProps = &size;
        for (long i = 0; i < n; ++i) thelist->Insert(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 2)));
        char name[] = "/tmp/kestro-bench-doc-XXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        path = name;
    }
    ~Document()
    {
        std::remove(path.c_str());
        thelist = viewlist = nullptr;
        layerlist = nullptr;
        cp = nullptr;
        globals->drawSizeProps = nullptr;
    }
    bool save(char kind)
    {
        FileStream file = FILEIO_open_file(kind, 21, path.c_str(), nullptr, true);
        return file != nullptr && FILEIO_writedatabase(nullptr, false, file, kind);
    }
    bool load(char kind)
    {
        double version = 8.77;
        FileNameSpec spec(path);
        spec.stream = FILEIO_open_file(kind, 20, path.c_str(), &version, true);
        FileFlags flags;
        return FILEIO_readdatabase(spec, kind, flags, version, kReadOpen, 1);
    }
    std::string bytes() const
    {
        std::string all;
        FILE* f = std::fopen(path.c_str(), "rb");
        char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
        std::fclose(f);
        return all;
    }
    EntListClass entities, views;
    LayerClass layers{1, nullptr};
    CPClass plane{1};
    DrawSizeProps size;
    std::string path;
};

void BM_Save(benchmark::State& state, char kind)
{
    Document doc(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(doc.save(kind));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(doc.bytes().size()));
}

// The same bytes in one fwrite, opened and closed alike.
void BM_FwriteSameBytes(benchmark::State& state, char kind)
{
    Document doc(state.range(0));
    doc.save(kind);
    const std::string bytes = doc.bytes();
    for (auto _ : state) {
        FILE* f = std::fopen(doc.path.c_str(), "wb+");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}

void BM_EntityBlock(benchmark::State& state, char kind)
{
    Document doc(state.range(0));
    FILE* f = std::tmpfile();
    for (auto _ : state) {
        std::rewind(f);
        ENTLIST_WriteEntities(f, kind, *thelist, 10);
        std::fflush(f);
    }
    state.SetBytesProcessed(state.iterations() * std::ftell(f));
    std::fclose(f);
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The calling thread's processor seconds: on a machine busy with other
// work, what a step costs without the time it waited for a core.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One fread of the file's bytes into `buffer`, opened and closed as a read
// opens and closes it: its seconds.
// Its processor seconds on this thread go to `cpu`.
double TimedFread(const std::string& path, std::vector<char>& buffer, std::vector<double>& cpu)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    FILE* f = std::fopen(path.c_str(), "rb");
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
    cpu.push_back(ThreadSeconds() - cpuStart);
    return Seconds(start);
}

// The medians of the reads and of the freads beside them, and their ratio;
// besides, the ratio of the processor time each took on the calling thread
// (x_fread_cpu: beside the first on a busy machine; a read that shares its
// work among threads shows only its own thread's share there).
void ReportReads(benchmark::State& state, const std::vector<double>& reads, const std::vector<double>& freads,
                 const std::vector<double>& readsCpu, const std::vector<double>& freadsCpu)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["read_ms"] = Median(reads) * 1e3;
    state.counters["fread_ms"] = Median(freads) * 1e3;
    state.counters["x_fread"] = Median(freads) > 0 ? Median(reads) / Median(freads) : 0;
    state.counters["x_fread_cpu"] = Median(freadsCpu) > 0 ? Median(readsCpu) / Median(freadsCpu) : 0;
}

// The document read, and in turn with it one fread of the same file's bytes
// into a buffer (opened and closed alike): the time is the read's, the
// counters give the medians of both and their ratio.
void BM_Read(benchmark::State& state, char kind)
{
    Document doc(state.range(0));
    if (!doc.save(kind)) {
        state.SkipWithError("the document was not saved");
        return;
    }
    std::vector<char> buffer(doc.bytes().size() + 1);
    std::vector<double> reads, freads, readsCpu, freadsCpu;
    for (auto _ : state) {
        thelist->FreeList(1);
        freads.push_back(TimedFread(doc.path, buffer, freadsCpu));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        const bool read = doc.load(kind);
        readsCpu.push_back(ThreadSeconds() - cpuStart);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        reads.push_back(seconds);
        if (!read || thelist->Count() < state.range(0)) {
            state.SkipWithError(("the document was not read: " + FILEIO_LastDocumentError()).c_str());
            break;
        }
    }
    ReportReads(state, reads, freads, readsCpu, freadsCpu);
}

// The least any reader must do with the same binary document, timed as
// BM_Read is, beside the same fread: the file's bytes read in one fread
// into a block on a page boundary, every 8 bytes of the entity records
// taken as one big-endian value, and for each entity an object of the
// program's line size (cleared), a block of its two points and one of its
// extents, each entity linked into a list and indexed by its id in an open
// table. The objects come from one block used again at every read, as the
// program's entity memory is. No checks, no flags, pens, layers or links,
// no snap cache (made when a snap first asks), no spatial index: a floor,
// not a reader.
void BM_ReadFloor(benchmark::State& state)
{
    const long count = state.range(0);
    Document doc(count);
    if (!doc.save(2)) {
        state.SkipWithError("the document was not saved");
        return;
    }
    const size_t size = doc.bytes().size();
    std::vector<char> buffer(size + 1);
    struct Element {
        Element* prev;
        Element* next;
        void* entity;
    };
    auto rounded = [](size_t bytes) { return (bytes + 63) / 64 * 64; };
    const size_t entityBytes = rounded(sizeof(LineClass)), pointBytes = rounded(2 * sizeof(Pt3D)),
                 extentBytes = rounded(sizeof(EntExtents)), elementBytes = rounded(sizeof(Element));
    const size_t arenaBytes = static_cast<size_t>(count) * (entityBytes + pointBytes + extentBytes + elementBytes);
    size_t slots = 1;
    while (slots < 2 * static_cast<size_t>(count)) slots *= 2;
    void* fileBlock = nullptr;
    void* arenaBlock = nullptr;
    if (posix_memalign(&fileBlock, 4096, size + 1) != 0 || posix_memalign(&arenaBlock, 4096, arenaBytes) != 0) {
        state.SkipWithError("no memory");
        return;
    }
    char* const bytes = static_cast<char*>(fileBlock);
    char* const arena = static_cast<char*>(arenaBlock);
    std::memset(arena, 0, arenaBytes);
    std::vector<std::pair<int32_t, void*>> byId(slots, {0, nullptr});
    const size_t recordBytes = size / static_cast<size_t>(count) / 8 * 8;
    std::vector<double> reads, freads, readsCpu, freadsCpu;
    uint64_t sum = 0;
    for (auto _ : state) {
        std::fill(byId.begin(), byId.end(), std::pair<int32_t, void*>{0, nullptr});
        freads.push_back(TimedFread(doc.path, buffer, freadsCpu));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        FILE* f = std::fopen(doc.path.c_str(), "rb");
        const size_t have = std::fread(bytes, 1, size + 1, f);
        std::fclose(f);
        char* next = arena;
        Element* last = nullptr;
        for (long i = 0; i < count && (static_cast<size_t>(i) + 1) * recordBytes <= have; ++i) {
            const char* record = bytes + static_cast<size_t>(i) * recordBytes;
            double values[6] = {};
            for (size_t w = 0; w < recordBytes / 8; ++w) {
                uint64_t v;
                std::memcpy(&v, record + 8 * w, 8);
                v = __builtin_bswap64(v);
                sum += v;
                if (w < 6) std::memcpy(&values[w], &v, 8);
            }
            void* entity = next;
            next += entityBytes;
            std::memset(entity, 0, sizeof(LineClass));
            auto* points = reinterpret_cast<Pt3D*>(next);
            next += pointBytes;
            points[0] = Pt3D(values[0], values[1], values[2]);
            points[1] = Pt3D(values[3], values[4], values[5]);
            auto* extents = reinterpret_cast<EntExtents*>(next);
            next += extentBytes;
            extents->modelMin = Pt3D(std::min(values[0], values[3]), std::min(values[1], values[4]),
                                     std::min(values[2], values[5]));
            extents->modelMax = Pt3D(std::max(values[0], values[3]), std::max(values[1], values[4]),
                                     std::max(values[2], values[5]));
            std::memcpy(static_cast<char*>(entity) + 8, &points, sizeof points);
            std::memcpy(static_cast<char*>(entity) + 16, &extents, sizeof extents);
            auto* element = reinterpret_cast<Element*>(next);
            next += elementBytes;
            *element = Element{last, nullptr, entity};
            if (last != nullptr) last->next = element;
            last = element;
            const int32_t id = static_cast<int32_t>(i + 1);
            size_t slot = (static_cast<uint32_t>(id) * 2654435761u) & (slots - 1);
            while (byId[slot].second != nullptr) slot = (slot + 1) & (slots - 1);
            byId[slot] = {id, entity};
        }
        readsCpu.push_back(ThreadSeconds() - cpuStart);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        reads.push_back(seconds);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(last);
    }
    std::free(fileBlock);
    std::free(arenaBlock);
    ReportReads(state, reads, freads, readsCpu, freadsCpu);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Save, binary, 2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FwriteSameBytes, binary, 2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, text, 1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FwriteSameBytes, text, 1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EntityBlock, binary, 2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EntityBlock, text, 1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, binary, 2)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, text, 1)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    StartUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
