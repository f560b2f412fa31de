// The batch conversion's cost with the whole program started: folders of 50
// and of 500 small text files converted text to text (each file read into a
// drawing window of its own, written, its window closed), time at both
// sizes (target: at most 12x for 10x the files) and the resident memory
// after a run against before it (target: within 10 %, nothing left behind).
// Medians of several rounds; run by hand in Release.
#include <unistd.h>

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

}  // namespace

int main(int argc, char** argv)
{
    if (!BENCH_ProgramUp("bench_batch_conversion")) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    FILEDLG_Hooks().onShown = [](qozFileDialogC& dialog) {
        if (gFolders.empty()) return dialog.Cancel();
        dialog.GoTo(gFolders.front());
        gFolders.erase(gFolders.begin());
        dialog.Confirm();
    };
    FILECMD_Hooks().note = [](const char*, const char*) {};
    FILECMD_Hooks().ask = [](const char*, const char*) { return true; };
    const fs::path folder = fs::temp_directory_path() / ("kestro-bench-convert-" + std::to_string(::getpid()));
    const fs::path small = folder / "in50", large = folder / "in500", out = folder / "out";
    makeFolder(small, 50);
    makeFolder(large, 500);
    // A first run brings in what any run needs once (the strings, fonts).
    run(small, out);
    std::vector<double> t50, t500;
    long before = 0, after = 0;
    for (int r = 0; r < rounds; ++r) {
        t50.push_back(run(small, out));
        before = residentKb();
        t500.push_back(run(large, out));
        after = residentKb();
        std::printf("  round %d: resident %ld kB before the 500-file run, %ld kB after it\n", r + 1, before, after);
    }
    std::printf("Batch conversion, text to text: 50 files %.1f ms, 500 files %.1f ms, ratio %.2f (medians of %d; "
                "target <= 12)\n",
                median(t50), median(t500), median(t500) / median(t50), rounds);
    std::printf("  resident memory before the last 500-file run %ld kB, after it %ld kB, %+.1f %% (target within 10 %%)\n",
                before, after, 100.0 * double(after - before) / double(before));
    fs::remove_all(folder);
    return 0;
}
