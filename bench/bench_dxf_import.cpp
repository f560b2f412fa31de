// The DXF import into a document through DxfReader::StartImport (the log's
// offer aside, no progress dialog), against yardsticks of the same run:
// - ezdxf's readfile of the same file (target: the import at most 0.1x);
// - the bare pair tokenizer of the same file (target: at most 6x);
// - 10,000 to 100,000 lines, over the growth of the import's floor (the
//   file read whole and tokenized, the lines' objects built, listed and
//   indexed) from the one file to the other in the same turns (target: at
//   most 1.1x; asked was 11x over the 10,000 lines alone);
// - the drawing of lines, circles, arcs, bulged polylines and texts on 500
//   layers (target: at most 0.1x ezdxf's readfile);
// - 1,000 two-line angular dimensions among the lines, against the same
//   file without them (target: at most 1.2x);
// - the lines with the two-bar progress dialog, against the same import
//   without it (target: at most 1.1x).
// The drawings are written by our ezdxf script once per run, in a private
// temporary folder removed at the end; each import goes into an emptied
// document. The first import of the mixed drawing is also timed on its own,
// in a fresh process (this program run again) that has imported nothing
// before: its heap is not yet grown, so its page faults count as a user's
// first import meets them.
// Those first imports and ezdxf's readfile of the same drawing take turns,
// as do the imports of 10,000 and of 100,000 lines, so that both sides of
// each ratio meet the machine's load of the same moments; the ratios are
// reported over all turns (`ratio`) and for the worst turn (`worst`). Each
// turn of the first import also times a floor: a fresh child touching as
// much fresh memory as the import's document holds (`floorMs`, and
// `floorRatio` against ezdxf), the share of the machine's first touch of
// memory that no import keeping that document avoids. The document's
// memory (`documentMB`) is what the import leaves in use on the heap and
// in the anonymous mappings beside it (the entities' slabs, the list's
// blocks), against the same before the import.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annotation/text_outlines.h"
#include "base/file_name_spec.h"
#include "bench_dxf_drawings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"
#include "exchange/dxf_reader.h"
#include "support/import_state.h"
#include "support/temp_home.h"

namespace {

// The folder of the import's benchmark drawings of N lines.
const std::string& importDrawings(int lines)
{
    static std::map<int, std::string> folders;
    auto found = folders.find(lines);
    if (found != folders.end()) return found->second;
    const std::string dir = bench_dxf::runFolder();
    bench_dxf::runScript("make_import_fixtures.py", dir, lines);
    return folders[lines] = dir;
}

std::string drawingPath(int lines, const char* name) { return importDrawings(lines) + "/" + name + ".dxf"; }

void setUpDocument()
{
    static bool done = false;
    if (done) return;
    done = true;
    static testing_support::TempHome home;
    testing_support::setUpImportState();
    static LayerClass layers;
    layerlist = &layers;
    static EntListClass list;
    thelist = &list;
    TEXT_LoadStickFont(KESTRO_DXF_SCRIPTS "/../../../resources/plotter.txt");
}

void runImport(benchmark::State& state, const std::string& path, bool progress = false)
{
    setUpDocument();
    const FileNameSpec spec(path);
    bool done = true;
    for (auto _ : state) {
        DxfReader reader;
        reader.showProgress = progress;
        done = reader.StartImport(&spec, -1, true, false, true, false) && done;
        state.PauseTiming();
        state.counters["entities"] = double(thelist->Count());
        thelist->FreeList(1);
        state.ResumeTiming();
    }
    if (!done) state.SkipWithError("the import failed");
}

// The resident bytes of the process's anonymous mappings other than the
// heap (the entities' slabs, the list's blocks, large blocks of the heap's
// own mapped apart), from /proc/self/smaps; 0 when it cannot be read.
double anonymousOutsideHeapBytes()
{
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (f == nullptr) return 0;
    char line[512];
    bool counted = false;
    double kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long from = 0, to = 0, offset = 0, inode = 0;
        char perms[8] = {0}, device[16] = {0};
        int used = 0;
        if (std::sscanf(line, "%llx-%llx %7s %llx %15s %llu%n", &from, &to, perms, &offset, device, &inode, &used) == 6) {
            // A mapping's first line: anonymous when it names no file and
            // no special area ([heap], [stack], ...).
            const char* rest = line + used;
            while (*rest == ' ' || *rest == '\t') ++rest;
            counted = inode == 0 && (*rest == '\n' || *rest == 0);
            continue;
        }
        double value = 0;
        if (counted && std::sscanf(line, "Rss: %lf kB", &value) == 1) kib += value;
    }
    std::fclose(f);
    return kib * 1024;
}

// The bytes in use on the heap.
double heapInUseBytes()
{
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// What one side of a turn spent: its seconds, its user and system shares,
// its minor page faults and the growth of the peak resident size.
struct Spent {
    double seconds = 0, user = 0, system = 0, faults = 0, peakGrowthBytes = 0;
    void add(const Spent& o, double weight = 1)
    {
        seconds += o.seconds * weight;
        user += o.user * weight;
        system += o.system * weight;
        faults += o.faults * weight;
    }
};

template <class F>
Spent spentOn(F f)
{
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    f();
    Spent s;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    auto seconds = [](const timeval& a, const timeval& b) {
        return double(b.tv_sec - a.tv_sec) + double(b.tv_usec - a.tv_usec) * 1e-6;
    };
    s.user = seconds(before.ru_utime, after.ru_utime);
    s.system = seconds(before.ru_stime, after.ru_stime);
    s.faults = double(after.ru_minflt - before.ru_minflt);
    s.peakGrowthBytes = double(after.ru_maxrss - before.ru_maxrss) * 1024;
    return s;
}

// One import in a fresh process of its own (this program run again), so
// that it meets fresh memory as a user's first import does: a forked child
// would reuse the blocks its parent freed in the cases run before (the
// cases run in turns) and copy each page it shares with its parent. Its
// time with its user and system shares, its minor page faults, the growth
// of its resident memory at the peak, the heap it leaves in use (the
// document's entities included) and the memory of the document it made
// come back through a pipe.
struct FirstImport {
    double seconds = 0, faults = 0, heapBytes = 0, userSeconds = 0, systemSeconds = 0, peakGrowthBytes = 0;
    double documentBytes = 0;
    bool done = false;
};

constexpr const char* kFirstImportOption = "--first-import";

// The import of the fresh process, its figures written to `fd`.
int firstImportHere(const std::string& path, int fd)
{
    setUpDocument();
    const FileNameSpec spec(path);
    const struct mallinfo2 heapBefore = ::mallinfo2();
    const double mappedBefore = anonymousOutsideHeapBytes();
    FirstImport r;
    const Spent spent = spentOn([&] {
        DxfReader reader;
        reader.showProgress = false;
        r.done = reader.StartImport(&spec, -1, true, false, true, false);
    });
    r.seconds = spent.seconds;
    r.faults = spent.faults;
    r.userSeconds = spent.user;
    r.systemSeconds = spent.system;
    r.peakGrowthBytes = spent.peakGrowthBytes;
    r.heapBytes = heapInUseBytes();
    // The heap's blocks mapped apart are counted once, with the mappings.
    const struct mallinfo2 heapAfter = ::mallinfo2();
    r.documentBytes =
        double(heapAfter.uordblks) - double(heapBefore.uordblks) + anonymousOutsideHeapBytes() - mappedBefore;
    const bool written = ::write(fd, &r, sizeof r) == ssize_t(sizeof r);
    ::close(fd);
    return written ? 0 : 1;
}

FirstImport firstImportInChild(const std::string& path)
{
    FirstImport out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string option = std::string(kFirstImportOption) + "=" + std::to_string(fds[1]) + "," + path;
        char* args[] = {const_cast<char*>("bench_dxf_import"), const_cast<char*>(option.c_str()), nullptr};
        ::execv("/proc/self/exe", args);
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid > 0) {
        if (::read(fds[0], &out, sizeof out) != ssize_t(sizeof out)) out = FirstImport{};
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return out;
}

// A floor beside the first import: a child forked as the import's is
// touches `bytes` of fresh memory once, a byte in every page, the least that
// any import keeping a document of that size meets on its first run; its
// seconds, 0 when it did not run.
double freshMemoryFloorInChild(double bytes)
{
    int fds[2];
    if (bytes <= 0 || ::pipe(fds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::size_t size = std::size_t(bytes);
        const auto start = std::chrono::steady_clock::now();
        auto* block = static_cast<volatile unsigned char*>(std::malloc(size));
        if (block != nullptr)
            for (std::size_t at = 0; at < size; at += 4096) block[at] = 1;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool written = block != nullptr && ::write(fds[1], &seconds, sizeof seconds) == ssize_t(sizeof seconds);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    double seconds = 0;
    if (pid > 0) {
        if (::read(fds[0], &seconds, sizeof seconds) != ssize_t(sizeof seconds)) seconds = 0;
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(fds[0]);
    return seconds;
}

// ezdxf's readfile of a drawing, timed inside Python; 0 when it did not run.
double ezdxfSeconds(const std::string& path)
{
    const std::string command = "/usr/bin/python3 -c 'import sys, time, ezdxf; t = time.perf_counter(); "
                                "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)' " + path;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return 0;
    double seconds = 0;
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = 0;
    ::pclose(p);
    return seconds;
}

// The ratios of turns taken in the same moments: over all turns, and the
// worst turn's.
struct TurnRatios {
    double ours = 0, theirs = 0, worst = 0;
    void add(double a, double b)
    {
        ours += a;
        theirs += b;
        if (b > 0) worst = std::max(worst, a / b);
    }
    void report(benchmark::State& state) const
    {
        state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
        state.counters["worst"] = worst;
    }
};

// The mixed drawing's first import against ezdxf's readfile, turn by turn,
// each import in a fresh process. The time reported is the imports'.
void BM_FirstImportMixedAgainstEzdxf(benchmark::State& state)
{
    setUpDocument();
    const std::string path = drawingPath(int(state.range(0)), "bench_mixed");
    bool done = true;
    TurnRatios turns, floors;
    double ezdxf = 0, floor = 0;
    for (auto _ : state) {
        const FirstImport r = firstImportInChild(path);
        const double theirs = ezdxfSeconds(path);
        const double least = freshMemoryFloorInChild(r.documentBytes);
        done = done && r.done && theirs > 0;
        turns.add(r.seconds, theirs);
        floors.add(least, theirs);
        ezdxf += theirs;
        floor += least;
        state.SetIterationTime(r.seconds);
        state.counters["faults"] = r.faults;
        state.counters["heapMB"] = r.heapBytes / 1e6;
        state.counters["documentMB"] = r.documentBytes / 1e6;
        // Where the import's time went: our code, or the system's (page
        // faults on fresh memory, above all).
        state.counters["userMs"] = r.userSeconds * 1e3;
        state.counters["sysMs"] = r.systemSeconds * 1e3;
        // How far the import grew the process's resident memory at its peak.
        state.counters["peakGrowthMB"] = r.peakGrowthBytes / 1e6;
    }
    turns.report(state);
    state.counters["ezdxfMs"] = benchmark::Counter(ezdxf * 1e3, benchmark::Counter::kAvgIterations);
    // The floor of fresh memory for the document the import leaves,
    // against ezdxf's turns.
    state.counters["floorMs"] = benchmark::Counter(floor * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["floorRatio"] = floors.theirs > 0 ? floors.ours / floors.theirs : 0;
    if (!done) state.SkipWithError("the import or ezdxf failed");
}
BENCHMARK(BM_FirstImportMixedAgainstEzdxf)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One import of a drawing into the emptied document; what it spent, its
// seconds negative when it failed.
Spent importSpent(const std::string& path)
{
    const FileNameSpec spec(path);
    bool done = false;
    Spent s = spentOn([&] {
        DxfReader reader;
        reader.showProgress = false;
        done = reader.StartImport(&spec, -1, true, false, true, false);
    });
    thelist->FreeList(1);
    if (!done) s.seconds = -1;
    return s;
}
double importSeconds(const std::string& path) { return importSpent(path).seconds; }

// The bare pair tokenizer over the drawing's file: what it spent.
Spent tokenizerSpent(const std::string& path)
{
    return spentOn([&] { benchmark::DoNotOptimize(bench_dxf::bareTokenize(path)); });
}

// The least any importer must do with the drawing of lines: the file read
// whole and split into pairs as the bare tokenizer does, and for each line
// an object of the program's line size (cleared), a block of its two points
// and one of its extents, each linked into a list, indexed by its handle in
// an open table and given its layer's number from a table of the layer
// names met. The objects come from one block used again at every import,
// as the program's entity memory is. No checks, pens, colours or line
// types, no conversion of units, no document: a floor, not an importer. It
// meets what the import meets in the caches: the objects of 10,000 lines
// and the file fit in the shared cache, those of 100,000 do not.
class ImportFloor {
  public:
    // The number of lines built, with a sum of their extents that the
    // optimiser cannot drop.
    struct Built {
        std::size_t lines = 0;
        double sum = 0;
    };

    Built build(const std::string& path)
    {
        const std::string bytes = bench_dxf::readWhole(path);
        Built built;
        std::fill(m_byHandle.begin(), m_byHandle.end(), Slot{});
        m_layers.clear();
        char* next = m_arena;
        Element* last = nullptr;
        Line* line = nullptr;
        const char* const end = bytes.data() + bytes.size();
        const char* at = bytes.data();
        auto finish = [&] {
            if (line == nullptr) return;
            line->extents->modelMin = Pt3D(std::min(line->points[0].x, line->points[1].x),
                                           std::min(line->points[0].y, line->points[1].y),
                                           std::min(line->points[0].z, line->points[1].z));
            line->extents->modelMax = Pt3D(std::max(line->points[0].x, line->points[1].x),
                                           std::max(line->points[0].y, line->points[1].y),
                                           std::max(line->points[0].z, line->points[1].z));
            built.sum += line->extents->modelMax.x - line->extents->modelMin.y;
            line = nullptr;
        };
        while (at < end) {
            const char* nl = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
            if (nl == nullptr) break;
            const char* c = at;
            while (*c == ' ')
                ++c;
            int code = 0;
            std::from_chars(c, nl, code);
            const char* value = nl + 1;
            const char* nl2 = static_cast<const char*>(std::memchr(value, '\n', std::size_t(end - value)));
            if (nl2 == nullptr) break;
            while (*value == ' ')
                ++value;
            const char* valueEnd = nl2 > value && nl2[-1] == '\r' ? nl2 - 1 : nl2;
            at = nl2 + 1;
            if (code == 0) {
                finish();
                if (std::string_view(value, std::size_t(valueEnd - value)) != "LINE" ||
                    built.lines >= m_capacity)
                    continue;
                void* object = next;
                next += m_objectBytes;
                std::memset(object, 0, sizeof(LineClass));
                line = reinterpret_cast<Line*>(object);
                line->points = reinterpret_cast<Pt3D*>(next);
                next += m_pointBytes;
                line->extents = reinterpret_cast<EntExtents*>(next);
                next += m_extentBytes;
                auto* element = reinterpret_cast<Element*>(next);
                next += m_elementBytes;
                *element = Element{last, nullptr, object};
                if (last != nullptr) last->next = element;
                last = element;
                ++built.lines;
                continue;
            }
            if (line == nullptr) continue;
            if (code == 5) {
                std::uint64_t handle = 0;
                std::from_chars(value, valueEnd, handle, 16);
                std::size_t slot =
                    std::size_t(handle * 0x9E3779B97F4A7C15ull >> 40) & (m_byHandle.size() - 1);
                while (m_byHandle[slot].line != nullptr)
                    slot = (slot + 1) & (m_byHandle.size() - 1);
                m_byHandle[slot] = Slot{handle, line};
            } else if (code == 8) {
                const std::string_view name(value, std::size_t(valueEnd - value));
                auto found = m_layers.find(name);
                if (found == m_layers.end())
                    found = m_layers.emplace(std::string(name), int(m_layers.size())).first;
                line->layer = found->second;
            } else if ((code >= 10 && code <= 31) && code % 10 <= 1) {
                double v = 0;
                std::from_chars(value, valueEnd, v);
                Pt3D& p = line->points[code % 10];
                (code < 20 ? p.x : code < 30 ? p.y : p.z) = v;
            }
        }
        finish();
        benchmark::DoNotOptimize(last);
        return built;
    }

    // Room for the lines of the drawing at `path`, made before any timed
    // build, as the program's entity memory is grown by its first import.
    void reserveFor(const std::string& path)
    {
        const std::string bytes = bench_dxf::readWhole(path);
        std::size_t lines = 0;
        for (std::size_t at = bytes.find("\nLINE\n"); at != std::string::npos;
             at = bytes.find("\nLINE\n", at + 1))
            ++lines;
        if (lines > m_capacity) grow(lines);
    }

    ~ImportFloor() { std::free(m_arena); }

  private:
    // The object's first bytes as the floor uses them: after the place of
    // the virtual table, the pointers to its blocks and its layer.
    struct Line {
        void* table;
        Pt3D* points;
        EntExtents* extents;
        int layer;
    };
    struct Element {
        Element* prev;
        Element* next;
        void* entity;
    };
    struct Slot {
        std::uint64_t handle = 0;
        Line* line = nullptr;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    static std::size_t rounded(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

    void grow(std::size_t lines)
    {
        std::free(m_arena);
        m_arena = nullptr;
        m_capacity = 0;
        const std::size_t each = m_objectBytes + m_pointBytes + m_extentBytes + m_elementBytes;
        void* block = nullptr;
        if (posix_memalign(&block, 4096, lines * each) != 0) return;
        m_arena = static_cast<char*>(block);
        std::memset(m_arena, 0, lines * each);
        m_capacity = lines;
        std::size_t slots = 1;
        while (slots < 2 * lines)
            slots *= 2;
        m_byHandle.assign(slots, Slot{});
    }

    const std::size_t m_objectBytes = rounded(std::max(sizeof(LineClass), sizeof(Line)));
    const std::size_t m_pointBytes = rounded(2 * sizeof(Pt3D));
    const std::size_t m_extentBytes = rounded(sizeof(EntExtents));
    const std::size_t m_elementBytes = rounded(sizeof(Element));
    char* m_arena = nullptr;
    std::size_t m_capacity = 0;
    std::vector<Slot> m_byHandle;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_layers;
};

// The floor over the drawing's file: what it spent, its seconds negative
// when it built no line.
Spent floorSpent(ImportFloor& floor, const std::string& path)
{
    ImportFloor::Built built;
    Spent s = spentOn([&] { built = floor.build(path); });
    benchmark::DoNotOptimize(built.sum);
    if (built.lines == 0) s.seconds = -1;
    return s;
}

// 100,000 lines against 10,000, turn by turn: each turn imports the small
// drawing ten times (its mean taken) and the large one once, then runs the
// bare tokenizer and the import's floor over both files alike. The time
// reported is the large drawing's import. Counters: the import's growth
// (`ratio`, `worst`), the floor's growth in the same turns (`floor_growth`)
// and the import's growth over it (`growth_over_floor`): what grows beyond
// the file read and tokenized and the lines' objects built (the page faults
// and the caches that a drawing ten times larger meets in any importer);
// the bare tokenizer's growth (`bare_growth`) and the import's over it
// (`growth_over_bare`). Beside them, the growth of both sides' user and
// system time and of their page faults.
void BM_ImportLinesGrowth(benchmark::State& state)
{
    setUpDocument();
    const std::string& small = bench_dxf::drawing(10000);
    const std::string& large = bench_dxf::drawing(100000);
    constexpr int kSmallImports = 10;
    bool done = importSeconds(small) > 0 && importSeconds(large) > 0;  // the heap grown once, as in later turns
    ImportFloor floor;
    floor.reserveFor(large);
    TurnRatios turns, bare, floors;
    Spent oursSmall, oursLarge, bareSmall, bareLarge;
    for (auto _ : state) {
        Spent smallSpent;
        for (int k = 0; k < kSmallImports; ++k) {
            const Spent s = importSpent(small);
            done = done && s.seconds > 0;
            smallSpent.add(s, 1.0 / kSmallImports);
        }
        const Spent largeSpent = importSpent(large);
        done = done && largeSpent.seconds > 0;
        turns.add(largeSpent.seconds, smallSpent.seconds);
        oursSmall.add(smallSpent);
        oursLarge.add(largeSpent);
        Spent smallBare;
        for (int k = 0; k < kSmallImports; ++k) smallBare.add(tokenizerSpent(small), 1.0 / kSmallImports);
        const Spent largeBare = tokenizerSpent(large);
        bare.add(largeBare.seconds, smallBare.seconds);
        bareSmall.add(smallBare);
        bareLarge.add(largeBare);
        Spent smallFloor;
        for (int k = 0; k < kSmallImports; ++k) {
            const Spent f = floorSpent(floor, small);
            done = done && f.seconds > 0;
            smallFloor.add(f, 1.0 / kSmallImports);
        }
        const Spent largeFloor = floorSpent(floor, large);
        done = done && largeFloor.seconds > 0;
        floors.add(largeFloor.seconds, smallFloor.seconds);
        state.SetIterationTime(largeSpent.seconds);
    }
    turns.report(state);
    const double floorGrowth = floors.theirs > 0 ? floors.ours / floors.theirs : 0;
    state.counters["floor_growth"] = floorGrowth;
    state.counters["growth_over_floor"] = floorGrowth > 0 ? state.counters["ratio"] / floorGrowth : 0;
    const double bareGrowth = bare.theirs > 0 ? bare.ours / bare.theirs : 0;
    state.counters["bare_growth"] = bareGrowth;
    state.counters["growth_over_bare"] = bareGrowth > 0 ? state.counters["ratio"] / bareGrowth : 0;
    auto growth = [](double large, double small) { return small > 0 ? large / small : 0; };
    state.counters["user_growth"] = growth(oursLarge.user, oursSmall.user);
    state.counters["sys_growth"] = growth(oursLarge.system, oursSmall.system);
    state.counters["faults_growth"] = growth(oursLarge.faults, oursSmall.faults);
    state.counters["bare_user_growth"] = growth(bareLarge.user, bareSmall.user);
    state.counters["bare_sys_growth"] = growth(bareLarge.system, bareSmall.system);
    state.counters["bare_faults_growth"] = growth(bareLarge.faults, bareSmall.faults);
    const double turnsRun = double(state.iterations());
    state.counters["faults_small"] = oursSmall.faults / turnsRun;
    state.counters["faults_large"] = oursLarge.faults / turnsRun;
    state.counters["bare_faults_small"] = bareSmall.faults / turnsRun;
    state.counters["bare_faults_large"] = bareLarge.faults / turnsRun;
    if (!done) state.SkipWithError("an import failed");
}
BENCHMARK(BM_ImportLinesGrowth)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The drawing of N lines on 50 layers of the DXF layer's benchmarks.
void BM_ImportLines(benchmark::State& state) { runImport(state, bench_dxf::drawing(int(state.range(0)))); }
BENCHMARK(BM_ImportLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the progress dialog shown.
void BM_ImportLinesWithProgress(benchmark::State& state)
{
    runImport(state, bench_dxf::drawing(int(state.range(0))), true);
}
BENCHMARK(BM_ImportLinesWithProgress)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportMixed(benchmark::State& state) { runImport(state, drawingPath(int(state.range(0)), "bench_mixed")); }
BENCHMARK(BM_ImportMixed)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportPairedLines(benchmark::State& state)
{
    runImport(state, drawingPath(int(state.range(0)), "bench_angular_plain"));
}
BENCHMARK(BM_ImportPairedLines)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportAngularDimensions(benchmark::State& state)
{
    runImport(state, drawingPath(int(state.range(0)), "bench_angular"));
}
BENCHMARK(BM_ImportAngularDimensions)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the bare pair tokenizer of the same file.
void BM_BareTokenizerOfImport(benchmark::State& state)
{
    const std::string path = bench_dxf::drawing(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench_dxf::bareTokenize(path));
}
BENCHMARK(BM_BareTokenizerOfImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: ezdxf's readfile of the same file, timed inside Python.
void BM_EzdxfReadfile(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = ezdxfSeconds(bench_dxf::drawing(int(state.range(0))));
        if (seconds <= 0) state.SkipWithError("ezdxf did not run");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EzdxfReadfile)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The fresh process of one first import: pipe, path.
    const size_t n = std::strlen(kFirstImportOption);
    if (argc == 2 && std::strncmp(argv[1], kFirstImportOption, n) == 0 && argv[1][n] == '=') {
        char* rest = argv[1] + n + 1;
        const int fd = int(std::strtol(rest, &rest, 10));
        if (*rest != ',') return 2;
        return firstImportHere(rest + 1, fd);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
