// Reading generated legacy drawings of 10,000 and 100,000 lines on 20
// layers into a document with the legacy reader, beside the bare path over
// the same file: the record reading alone, each line made, coloured and put
// on its layer by the same entity-creation calls, and one hand-over of the
// list to the document. The reader should grow linearly with the lines and
// stay within 1.5 times the bare path.
//
// Drawings of 5,000 and 50,000 lines with a sheet of 20 views, each view
// copying the whole model: the time and the peak memory of the read, each
// read in a fresh process. The peak memory should grow at most 11-fold
// between the two. The time is set against a floor read in turns with it,
// each in its fresh process: the file read whole by fread and as many
// line-sized blocks as the read makes entities taken from operator new and
// filled (fresh memory grows that work some 10-fold too); the read's time
// over the floor's at 50,000 over the same at 5,000, within 1.2x.
//
// The boundary curves of a volume of 200 faces and 1,000 boundary curves
// matched to the faces' region curves: through the box index, through the
// exact test of every boundary curve, and the bare kernel calls the matches
// need (each face evaluated at the eleven parameters of each region curve,
// and those points projected onto the matching curve).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_legacy_document.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_tables.h"
#include "exchange/legacy_surfaces.h"
#include "exchange/legacy_views.h"
#include "kernel/kernel.h"
#include "support/import_state.h"
#include "support/settings_home.h"

namespace {

using bench_legacy::home;
using bench_legacy::kLayers;
using Document = bench_legacy::LayeredDocument;

std::string pathFor(const char* name)
{
    return bench_legacy::pathFor("read", name);
}

// The stream up to the first object record, as the file is written below.
void readToObjects(io_buf* r)
{
    char* title = nullptr;
    srTitleIO2(&title, r);
    std::free(title);
    title = nullptr;
    int16_t words[4];
    int32_t v = 0;
    ioFormat(r, "4s i i i", words, &v, &v, &v);
    srTitleIO2(&title, r);
    std::free(title);
    ioFormat(r, "i", &v);
    srWPIOList(r, 0);
    ioFormat(r, "i", &v);
}

// The file's head and its model of `count` lines up to the model's end, as
// the reader meets them; `onLine` finishes each line record before it is
// written. Null when the file could not be opened.
template <class OnLine>
io_buf* writeModel(const std::string& path, long count, OnLine onLine)
{
    io_buf* w = nullptr;
    if (ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite) != 1) return nullptr;
    ioVersion(w, kClassFile, 12);
    char* title = const_cast<char*>("generated");
    srTitleIO2(&title, w);
    int16_t words[4] = {5, 45, 640, 480};
    int32_t zero = 0, one = 1, n = int32_t(count);
    ioFormat(w, "4s i i i", words, &zero, &zero, &one);
    char* model = const_cast<char*>("Model 1");
    srTitleIO2(&model, w);
    ioFormat(w, "i", &zero);
    srWPIOList(w, 1);
    ioFormat(w, "i", &n);
    for (long i = 0; i < count; ++i) {
        line l;
        l.hdr.style = 2 << 5;
        l.hdr.colour = uint8_t(1 + i % 7);
        onLine(w, l, i);
        const double a[3] = {i * 0.37, i * 1.1, 0}, b[3] = {i * 0.37 + 10, i * 1.1 - 2.5, 0};
        for (int k = 0; k < 3; ++k) l.start[k] = a[k], l.end[k] = b[k];
        SARNIX_WriteRecord(w, kClassLine, &l, lineIO);
    }
    return w;
}

bool writeFile(const std::string& path, long count)
{
    Document doc;
    SARNIX_InstallReader();
    io_buf* w = writeModel(path, count, [&](io_buf* f, line& l, long i) {
        l.hdr.layer = SARNIX_FileLayerIndex(f, doc.ids[size_t(i % kLayers)]);
    });
    if (w == nullptr) return false;
    int32_t zero = 0;
    ioFormat(w, "i", &zero);
    return ioClose(w) == 1;
}

// The bare path's state: the exchange list and the layers by file index.
long gBareList = 0;
const std::vector<uint16_t>* gBareLayers = nullptr;

void bareLine(unsigned short classId, void* record, int)
{
    if (classId != kClassLine) return;
    const line& r = *static_cast<line*>(record);
    LineClass* l = nullptr;
    if (kx_Line(Pt3D(r.start[0], r.start[1], r.start[2]), Pt3D(r.end[0], r.end[1], r.end[2]), &l) != 0) return;
    kx_colorEntity(l, SARNIX_Colour(r.hdr.colour));
    kx_layerId(l, short((*gBareLayers)[r.hdr.layer % gBareLayers->size()]));
    kx_addEntity(gBareList, l);
}

double oursOnce(const std::string& path, long count)
{
    Document doc;
    const double ms = bench::timeMs([&] { SARNIX_Read(FileNameSpec(path), nullptr); });
    return doc.list.Count() == count ? ms : -1;
}

double bareOnce(const std::string& path, long count)
{
    Document doc;
    SarnixSectionHooks saved = SARNIX_SectionHooks();
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    const double ms = bench::timeMs([&] {
        kx_createEntityList(&gBareList);
        gBareLayers = &doc.ids;
        SARNIX_RecordHooks().recordRead = bareLine;
        io_buf* r = nullptr;
        if (ioOpen(&r, path.c_str(), int(path.size()), 0x43) != 1) return;
        readToObjects(r);
        int stop = 0;
        for (long i = 0; i < count && stop == 0; ++i) objRead(r, &stop);
        ioClose(r);
        kx_addToCurWindow(&gBareList, 1, 0);
        kx_destroyEntityList(gBareList);
    });
    SARNIX_SectionHooks() = saved;
    SARNIX_InstallReader();
    return doc.list.Count() == count ? ms : -1;
}

void BM_ReadLines(benchmark::State& state)
{
    (void)home();
    const long count = state.range(0);
    const std::string path = pathFor("lines.srx");
    if (!writeFile(path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    bench::takeTurns(
        state, "reader", [&] { return oursOnce(path, count); }, "bare", [&] { return bareOnce(path, count); },
        "lines were lost");
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Sheet views

constexpr int kSheetViews = 20;

// One model of `count` lines, then one sheet of 21 views of it (the last
// sheet's last view is not read): 20 drawing views, each copying every line.
bool writeSheetFile(const std::string& path, long count)
{
    SARNIX_InstallReader();
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    io_buf* w = writeModel(path, count, [](io_buf*, line&, long) {});
    if (w == nullptr) return false;
    int16_t words[4] = {5, 45, 640, 480};
    int32_t one = 1;
    ioFormat(w, "i", &one);
    char* sheet = const_cast<char*>("Sheet 1");
    srTitleIO2(&sheet, w);
    unsigned char kind = 1;
    int32_t views = kSheetViews + 1;
    ioFormat(w, "c ssss i", &kind, &words[0], &words[1], &words[2], &words[3], &views);
    for (int v = 0; v < views; ++v) srWriteView(w);
    SARNIX_InstallReader();
    return ioClose(w) == 1;
}

// One read in a fresh process of its own (this program run again), so that
// every read meets fresh memory as a program's first read does: a forked
// child would reuse the heap the parent freed and start from the parent's
// high-water mark. Its milliseconds, the growth of its peak resident size
// over its resident size before the read (the peak is set to the resident
// size first where the system can), and whether every copy was made.
struct SheetRead {
    double ms = -1, peakBytes = 0;
    bool whole = false;
};

constexpr const char* kFreshReadOption = "--fresh-sheet-read";

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when not found.
long statusKb(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb;
}

// The read of the fresh process, its figures written to `fd`.
int freshSheetRead(const std::string& path, long count, int fd)
{
    (void)home();
    SARNIX_InstallReader();
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    SheetRead r;
    // The document is left to the process's end: its freeing is no part of
    // the read.
    auto* doc = new Document;
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);  // the peak resident size back to the resident size
        std::fclose(clear);
    }
    const long before = statusKb("VmRSS");
    r.ms = bench::timeMs([&] { SARNIX_Read(FileNameSpec(path), nullptr); });
    const long peak = statusKb("VmHWM");
    r.peakBytes = before >= 0 && peak >= before ? double(peak - before) * 1024 : 0;
    // The lines, 20 copies of each, and the 20 drawing views.
    r.whole = doc->list.Count() == count * (kSheetViews + 1) + kSheetViews;
    const bool written = ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    ::_exit(written ? 0 : 1);
}

// The floor of one sheet read, in a fresh process as the read is: the file
// read whole by fread, then as many blocks as the read makes entities (the
// lines, their 20 copies and the views), each the size of a line with its
// two points, taken from operator new, filled and kept to the end. Nothing
// of ours: what fresh memory and the caches cost at that size.
int freshSheetFloor(const std::string& path, long count, int fd)
{
    SheetRead r;
    std::vector<char> file;
    std::vector<void*> blocks;
    const long before = statusKb("VmRSS");
    r.ms = bench::timeMs([&] {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char chunk[1 << 16];
            size_t got = 0;
            while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) file.insert(file.end(), chunk, chunk + got);
            std::fclose(f);
        }
        const long made = count * (kSheetViews + 1) + kSheetViews;
        blocks.reserve(size_t(made) * 2);
        for (long i = 0; i < made; ++i) {
            void* entity = ::operator new(sizeof(LineClass));
            std::memset(entity, int(i & 0x7f), sizeof(LineClass));
            void* points = ::operator new(2 * sizeof(Pt3D));
            std::memset(points, 0, 2 * sizeof(Pt3D));
            blocks.push_back(entity);
            blocks.push_back(points);
        }
    });
    const long peak = statusKb("VmHWM");
    r.peakBytes = before >= 0 && peak >= before ? double(peak - before) * 1024 : 0;
    r.whole = !file.empty();
    benchmark::DoNotOptimize(blocks.data());
    const bool written = ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    ::_exit(written ? 0 : 1);
}

constexpr const char* kFreshFloorOption = "--fresh-sheet-floor";

SheetRead readSheetInChild(const std::string& path, long count, const char* which = kFreshReadOption)
{
    SheetRead out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string option =
            std::string(which) + "=" + std::to_string(count) + "," + std::to_string(fds[1]) + "," + path;
        char* args[] = {const_cast<char*>("bench_legacy_read"), const_cast<char*>(option.c_str()), nullptr};
        ::execv("/proc/self/exe", args);
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid > 0) {
        if (::read(fds[0], &out, sizeof out) != ssize_t(sizeof out)) out = SheetRead{};
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return out;
}

void BM_ReadSheetViews(benchmark::State& state)
{
    (void)home();
    const long count = state.range(0);
    const std::string path = pathFor("sheet.srx");
    if (!writeSheetFile(path, count)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    std::vector<double> times, peaks, floors, ratios;
    bool floorFirst = false;
    for (auto _ : state) {
        SheetRead f;
        if (floorFirst) f = readSheetInChild(path, count, kFreshFloorOption);
        const SheetRead r = readSheetInChild(path, count);
        if (!floorFirst) f = readSheetInChild(path, count, kFreshFloorOption);
        floorFirst = !floorFirst;
        if (!r.whole || r.ms < 0) {
            state.SkipWithError("the views do not hold their copies");
            break;
        }
        if (!f.whole || f.ms <= 0) {
            state.SkipWithError("the floor could not read the file");
            break;
        }
        times.push_back(r.ms);
        peaks.push_back(r.peakBytes);
        floors.push_back(f.ms);
        ratios.push_back(r.ms / f.ms);
    }
    state.counters["read_ms"] = bench::median(times);
    state.counters["floor_ms"] = bench::median(floors);
    state.counters["over_floor"] = bench::median(ratios);
    state.counters["peak_MB"] = bench::median(peaks) / (1024.0 * 1024.0);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadSheetViews)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(9);

// ---- Volume boundaries

constexpr int kFaces = 200;
constexpr int kBoundaries = 1000;

struct VolumeScene {
    std::vector<std::unique_ptr<ASurfClass>> faces;
    std::vector<std::unique_ptr<LineClass>> owned;
    std::vector<std::vector<CurveClass*>> regions;  // per face, in parameter space
    std::vector<CurveClass*> boundaries;
    std::vector<std::vector<long>> matches;  // per face, the boundary of each region curve

    CurveClass* line(Pt3D a, Pt3D b)
    {
        owned.push_back(std::make_unique<LineClass>(a, b));
        owned.back()->Regen();
        return owned.back().get();
    }
    // Unit squares on a 20 by 10 grid, each with its four edges as boundary
    // curves (shuffled by a fixed stride) and 200 curves that bound nothing.
    VolumeScene()
    {
        std::vector<CurveClass*> edges;
        for (int f = 0; f < kFaces; ++f) {
            const double x = 2.0 * (f % 20), y = 2.0 * (f / 20);
            nurbSurf r;
            r.orders[0] = r.orders[1] = 2;
            r.counts[0] = r.counts[1] = 2;
            r.pointBytes.assign(4, 0);
            r.points = {x, y, 0, x, y + 1, 0, x + 1, y, 0, x + 1, y + 1, 0};
            r.weights.assign(4, 1);
            r.uKnots = r.vKnots = {0, 0, 1, 1};
            faces.emplace_back(SARNIX_SurfaceOfRecord(r));
            regions.push_back({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0}), line({1, 1, 0}, {0, 1, 0}),
                               line({0, 1, 0}, {0, 0, 0})});
            for (const auto& [a, b] : std::vector<std::pair<Pt3D, Pt3D>>{{{x, y, 0}, {x + 1, y, 0}},
                                                                         {{x + 1, y, 0}, {x + 1, y + 1, 0}},
                                                                         {{x + 1, y + 1, 0}, {x, y + 1, 0}},
                                                                         {{x, y + 1, 0}, {x, y, 0}}})
                edges.push_back(line(a, b));
        }
        for (int d = 0; d < kBoundaries - 4 * kFaces; ++d)
            edges.push_back(line({0.5 + 2.0 * (d % 20), 0.5 + 2.0 * (d / 20), 0}, {1.5 + 2.0 * (d % 20), 0.5, 0}));
        boundaries.resize(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) boundaries[(i * 397) % edges.size()] = edges[i];
    }
    bool valid() const
    {
        for (const auto& f : faces)
            if (!f) return false;
        return true;
    }
};

double matchOnce(VolumeScene& scene, bool indexed)
{
    scene.matches.assign(scene.faces.size(), {});
    const double ms = bench::timeMs([&] {
        for (size_t f = 0; f < scene.faces.size(); ++f)
            scene.matches[f] = SARNIX_MatchBoundaries(scene.faces[f].get(), scene.regions[f], scene.boundaries, indexed);
    });
    for (const auto& m : scene.matches)
        for (long b : m)
            if (b < 0) return -1;
    return ms;
}

// The kernel calls alone: each face evaluated at the eleven parameters of
// each region curve, and each point projected onto its matching curve.
double bareMatchOnce(VolumeScene& scene)
{
    static const double kAt[11] = {0.5, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    long missed = 0;
    const double ms = bench::timeMs([&] {
        for (size_t f = 0; f < scene.faces.size(); ++f)
            for (size_t r = 0; r < scene.regions[f].size(); ++r) {
                CurveClass* target = scene.boundaries[size_t(scene.matches[f][r])];
                for (double t : kAt) {
                    Pt3D uv, p, n, q, tangent;
                    double at = 0;
                    scene.regions[f][r]->CalcOnePoint(1, t, &uv, nullptr);
                    if (GEI_SurfaceEvalPtNormal(scene.faces[f].get(), uv.x, uv.y, &p, &n, 1) == 0 ||
                        target->ProjectPoint(0, p, &q, &tangent, &at) == 0)
                        ++missed;
                }
            }
    });
    return missed == 0 ? ms : -1;
}

void BM_VolumeBoundaries(benchmark::State& state)
{
    (void)home();
    Document doc;
    VolumeScene scene;
    if (!scene.valid()) {
        state.SkipWithError("the faces could not be made");
        return;
    }
    if (matchOnce(scene, true) < 0) {
        state.SkipWithError("a region curve found no boundary");
        return;
    }
    std::vector<double> indexed, exact, bare;
    for (auto _ : state) {
        indexed.push_back(matchOnce(scene, true));
        bare.push_back(bareMatchOnce(scene));
        exact.push_back(matchOnce(scene, false));
        if (indexed.back() < 0 || exact.back() < 0 || bare.back() < 0) {
            state.SkipWithError("a match was lost");
            return;
        }
    }
    const double i = bench::median(indexed), e = bench::median(exact), b = bench::median(bare);
    state.counters["indexed_ms"] = i;
    state.counters["every_curve_ms"] = e;
    state.counters["bare_ms"] = b;
    state.counters["speedup"] = e / i;
    state.counters["ratio"] = i / b;
}
BENCHMARK(BM_VolumeBoundaries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The fresh process of one sheet read: count, pipe, path.
    const size_t n = std::strlen(kFreshReadOption);
    if (argc == 2 && std::strncmp(argv[1], kFreshReadOption, n) == 0 && argv[1][n] == '=') {
        char* rest = argv[1] + n + 1;
        const long count = std::strtol(rest, &rest, 10);
        const int fd = int(std::strtol(rest + 1, &rest, 10));
        return freshSheetRead(rest + 1, count, fd);
    }
    const size_t m = std::strlen(kFreshFloorOption);
    if (argc == 2 && std::strncmp(argv[1], kFreshFloorOption, m) == 0 && argv[1][m] == '=') {
        char* rest = argv[1] + m + 1;
        const long count = std::strtol(rest, &rest, 10);
        const int fd = int(std::strtol(rest + 1, &rest, 10));
        return freshSheetFloor(rest + 1, count, fd);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
