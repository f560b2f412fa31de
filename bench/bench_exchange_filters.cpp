// The exchange filters' costs, each against its own yardstick in the same
// run: the line-end rewrite of a 200 MB text file against a plain block
// copy of it into a file beside one of the same size, renamed over that
// one (the rewrite replaces the file it rewrites, and dropping the old
// 200 MB takes the system some 30 ms), and the one-file-per-object
// export of 1,000 objects of a 100,000-entity document against 100
// objects of 10,000 entities (ten
// times the work must cost about ten times, not a hundred), beside 1,000
// objects of the small document (what the document's size adds) and the
// file system's own cost of as many small files written safely (a
// temporary file, flushed, renamed), whose growth from 100 to 1,000 files is
// the export's floor: `growth_over_floor`, the median of the rounds' export
// growth over the plain files' growth. One round of each an iteration, the
// two sides of each in alternating order; the counters are the medians
// (ms) and `ratio`, the median of the rounds' ratios. Run by hand in
// Release; the usual benchmark options apply (--benchmark_filter=PostAscii).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "document/file_types.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "exchange/file_filter.h"
#include "exchange/import_export_dialog.h"

namespace {

using bench::timeMs;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool blockCopy(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(1 << 20);
    bool ok = in >= 0 && out >= 0;
    while (ok) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n <= 0) break;
        ok = ::write(out, block.data(), size_t(n)) == n;
    }
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return ok;
}

std::filesystem::path& folder()
{
    static std::filesystem::path f =
        std::filesystem::temp_directory_path() / ("kestro-bench-exchange-" + std::to_string(::getpid()));
    return f;
}

void BM_PostAscii(benchmark::State& state)
{
    const std::string source = (folder() / "source.txt").string();
    {
        FILE* f = std::fopen(source.c_str(), "wb");
        const std::string line = "1.23456789 2.34567890 3.45678901 vertex of a facet line\n";
        for (size_t written = 0; written < 200u * 1000 * 1000; written += line.size())
            std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
    qozFileFilterC filter(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    std::vector<double> copy, rewrite, ratio;
    int round = 0;
    for (auto _ : state) {
        const std::string a = (folder() / "copy.txt").string();
        const std::string aBeside = (folder() / ".copy.txt.new").string();
        const std::string b = (folder() / "rewrite.txt").string();
        blockCopy(source, b);
        blockCopy(source, a);
        double c = 0, w = 0;
        auto copyIt = [&] {
            c = timeMs([&] {
                if (blockCopy(source, aBeside)) std::rename(aBeside.c_str(), a.c_str());
            });
        };
        auto rewriteIt = [&] { w = timeMs([&] { filter.PostAscii(b.c_str(), "\r\n", 0); }); };
        if (round++ % 2 == 0) {
            copyIt();
            rewriteIt();
        } else {
            rewriteIt();
            copyIt();
        }
        copy.push_back(c);
        rewrite.push_back(w);
        ratio.push_back(w / c);
        std::filesystem::remove(a);
        std::filesystem::remove(aBeside);
        std::filesystem::remove(b);
    }
    std::filesystem::remove(source);
    state.counters["copy_ms"] = median(copy);
    state.counters["rewrite_ms"] = median(rewrite);
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_PostAscii)->Unit(benchmark::kMillisecond)->Iterations(3);

class GeneratedEntity : public EntData {
public:
    GeneratedEntity() { m_flags.SetType(ENT_POINT); }
};

// A text writer of the selection, as the exchange formats write theirs:
// one line per selected object.
short writeSelection(const FileNameSpec& spec, short)
{
    FILE* f = std::fopen(spec.FullName().c_str(), "w");
    if (f == nullptr) return 0;
    ENTLIST_ForEachSelected(
        [&](EntData* e) { std::fprintf(f, "E %d 0.5 0.25 0.125\n", static_cast<int>(e->m_flags.id)); });
    return std::fclose(f) == 0 ? 1 : 0;
}

double perObject(const std::filesystem::path& folder, long entities, long objects)
{
    thelist = new EntListClass;
    const long step = entities / objects;
    for (long i = 0; i < entities; ++i) {
        auto* e = new GeneratedEntity;
        e->SetId(int(i + 1));
        if (i % step == 0) {
            e->SetName(("part" + std::to_string(i)).c_str());
            e->m_flags.SetSelected(1);
        }
        thelist->Insert(e);
    }
    const std::filesystem::path out = folder / "objects";
    std::filesystem::create_directories(out);
    qozFileFilterC filter(nullptr, 7, "*.FAC", "fac", 1, 1, 1);
    filter.optionFlag = 1;
    FileNameSpec chosen((out / "base.fac").string());
    const double ms = timeMs([&] { EXCH_ExportEachObject(filter, chosen, "\n"); });
    std::filesystem::remove_all(out);
    thelist->FreeList(1);
    delete thelist;
    thelist = nullptr;
    return ms;
}

// The file system's part: `files` small files each written to a temporary
// file, flushed and renamed into one folder.
double plainFiles(const std::filesystem::path& folder, long files)
{
    const std::filesystem::path out = folder / "plain";
    std::filesystem::create_directories(out);
    const double ms = timeMs([&] {
        for (long i = 0; i < files; ++i) {
            std::string temp = (out / ".file.XXXXXX").string();
            const int fd = ::mkstemp(temp.data());
            if (fd < 0) continue;
            const char line[] = "E 1 0.5 0.25 0.125\n";
            if (::write(fd, line, sizeof line - 1) < 0) std::perror("write");
            ::fsync(fd);
            ::close(fd);
            std::filesystem::rename(temp, out / ("file" + std::to_string(i) + ".fac"));
        }
    });
    std::filesystem::remove_all(out);
    return ms;
}

void BM_OneFilePerObject(benchmark::State& state)
{
    FILE_RegisterTypeWriter(7, writeSelection);
    std::vector<double> small, large, ratio, many, plainSmall, plainLarge, overFloor;
    bool plainFirst = false;
    for (auto _ : state) {
        // The file system's rounds before ours in every other iteration, so
        // that neither side always meets the disk's queue as the other left it.
        double ps = 0, pl = 0;
        if (plainFirst) ps = plainFiles(folder(), 100), pl = plainFiles(folder(), 1000);
        const double s = perObject(folder(), 10000, 100);
        const double l = perObject(folder(), 100000, 1000);
        // The same number of files from the small document: what the
        // document's size adds.
        many.push_back(perObject(folder(), 10000, 1000));
        if (!plainFirst) ps = plainFiles(folder(), 100), pl = plainFiles(folder(), 1000);
        plainFirst = !plainFirst;
        plainSmall.push_back(ps);
        plainLarge.push_back(pl);
        small.push_back(s);
        large.push_back(l);
        ratio.push_back(l / s);
        overFloor.push_back(ps > 0 && pl > 0 ? (l / s) / (pl / ps) : 0);
    }
    state.counters["objects100_of_10k_ms"] = median(small);
    state.counters["objects1000_of_100k_ms"] = median(large);
    state.counters["ratio"] = median(ratio);
    state.counters["objects1000_of_10k_ms"] = median(many);
    state.counters["plain100_ms"] = median(plainSmall);
    state.counters["plain1000_ms"] = median(plainLarge);
    state.counters["growth_over_floor"] = median(overFloor);
}
BENCHMARK(BM_OneFilePerObject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::filesystem::create_directories(folder());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
