// The batch conversion's cost with the whole program started: folders of 50
// and of 500 small text files converted text to text (each file read into a
// drawing window of its own, written, its window closed), time at both
// sizes (target: at most 12x for 10x the files) and the resident memory
// after a run against before it (target: within 10 %, nothing left behind).
// One round of both sizes an iteration; the counters are the medians of
// both (ms), `ratio`, the median of the rounds' ratios, and `rss_growth_pct`,
// the growth of the resident memory over the last 500-file run. Run by hand
// in Release; the usual benchmark options apply.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_program.h"
#include "document/file_commands.h"
#include "exchange/convert_files_dialog.h"
#include "exchange/text_filter.h"
#include "ui/file_dialog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory in kB.
long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::vector<std::string> gFolders;
fs::path gSmall, gLarge, gOut;

void makeFolder(const fs::path& in, int files)
{
    fs::remove_all(in);
    fs::create_directories(in);
    for (int i = 0; i < files; ++i) {
        std::ofstream f(in / ("part" + std::to_string(i) + ".txt"));
        f << "Part " << i << "\nmaterial,steel\nmass,1.25\n";
    }
}

// One run over the folder; the milliseconds it took.
double run(const fs::path& in, const fs::path& out)
{
    fs::remove_all(out);
    fs::create_directories(out);
    gFolders = {in.string(), out.string()};
    qozTEXTFilterC reader(nullptr, 0, nullptr, "*.TXT"), writer(nullptr, 0, nullptr, "*.TXT");
    ConvertReport report;
    const auto t0 = Clock::now();
    EXCH_ConvertFiles(reader, writer, true, "\r\n", &report);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (report.converted == 0) std::fprintf(stderr, "nothing converted\n");
    return ms;
}

void BM_BatchConversion(benchmark::State& state)
{
    // A first run brings in what any run needs once (the strings, fonts).
    run(gSmall, gOut);
    std::vector<double> t50, t500, ratios;
    long before = 0, after = 0;
    for (auto _ : state) {
        t50.push_back(run(gSmall, gOut));
        before = residentKb();
        t500.push_back(run(gLarge, gOut));
        after = residentKb();
        ratios.push_back(t500.back() / t50.back());
    }
    state.counters["files50_ms"] = median(t50);
    state.counters["files500_ms"] = median(t500);
    state.counters["ratio"] = median(ratios);
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(after);
    state.counters["rss_growth_pct"] = 100.0 * double(after - before) / double(before);
}
BENCHMARK(BM_BatchConversion)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!BENCH_ProgramUp("bench_batch_conversion")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
        if (gFolders.empty()) return dialog.Cancel();
        dialog.GoTo(gFolders.front());
        gFolders.erase(gFolders.begin());
        dialog.Confirm();
    };
    FILECMD_Hooks().note = [](const char*, const char*) {};
    FILECMD_Hooks().ask = [](const char*, const char*) { return true; };
    const fs::path folder = fs::temp_directory_path() / ("kestro-bench-convert-" + std::to_string(::getpid()));
    gSmall = folder / "in50", gLarge = folder / "in500", gOut = folder / "out";
    makeFolder(gSmall, 50);
    makeFolder(gLarge, 500);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
