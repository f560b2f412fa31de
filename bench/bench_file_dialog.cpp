// The file dialog's folder change: reading a folder of 100, 1,000 and
// 10,000 files, filtering by kind and filling the list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_screen.h"
#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "ui/file_dialog.h"

namespace {

using Session = bench::ControlsSession;

// A folder of n files, every fourth one a drawing.
std::string makeFolder(long n)
{
    char pattern[] = "/tmp/kestro-bench-files-XXXXXX";
    const std::string folder = std::string(::mkdtemp(pattern)) + "/";
    for (long i = 0; i < n; ++i)
        std::ofstream(folder + "part " + std::to_string(i) + (i % 4 ? ".ke" : ".dxf")) << "";
    return folder;
}

void BM_FileDialogShowsAFolder(benchmark::State& state)
{
    Session session;
    const std::string folder = makeFolder(state.range(0));
    // The dialogs' settings go into the bench's own folder, not the user's.
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder + ".local").c_str(), 1);
    qozFileDialogC dialog(qozFileDialogMode::Save, folder, "untitled.dxf", ".dxf");
    for (auto _ : state) benchmark::DoNotOptimize(dialog.GoTo(folder));
    state.counters["listed"] = double(dialog.Entries().size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileDialogShowsAFolder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
