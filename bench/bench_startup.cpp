// Start-up of the program in this process, headless, once: its time to the
// first drawn window and what each stage adds to the resident memory (the
// libraries mapped before it runs, the screen, the strings, the menus, the
// palettes, the start-up template, the rest), and what the OpenGL context
// costs where the first shaded view makes it after the start. The median of
// ten whole starts under GNU time is measured by bench_startup.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include <unistd.h>

#include <cstdio>

#include "app/main_program.h"
#include "display/gl_backend.h"
#include "display/view.h"

namespace {

long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The resident growth of a step: its size at the next step less its own.
long growth(const std::string& name)
{
    const auto& trace = APP_StartUpTrace();
    const auto& rss = APP_StartUpResidentKb();
    for (size_t i = 0; i + 1 < trace.size() && i + 1 < rss.size(); ++i)
        if (trace[i] == name) return rss[i + 1] - rss[i];
    return 0;
}

void BM_StartUpToFirstWindow(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const char* argv[] = {"bench_startup"};
        const auto start = std::chrono::steady_clock::now();
        const AppStartResult result = APP_StartUp(APP_ParseCommandLine(1, argv), false);
        const auto up = std::chrono::steady_clock::now();
        if (!result.running) {
            state.SkipWithError("start-up failed");
            return;
        }
        state.counters["startup_ms"] = std::chrono::duration<double, std::milli>(up - start).count();
        const auto& rss = APP_StartUpResidentKb();
        state.counters["rss_first_step_mb"] = rss.empty() ? 0 : rss.front() / 1024.0;
        state.counters["rss_up_mb"] = rss.empty() ? 0 : rss.back() / 1024.0;
        state.counters["screen_mb"] = growth("SYS_InitUniverse") / 1024.0;
        state.counters["strings_mb"] = growth("Init_InternationalStrings") / 1024.0;
        state.counters["menus_mb"] = growth("MENUBAR_BuildMenus") / 1024.0;
        state.counters["palettes_mb"] = growth("MENU_Init") / 1024.0;
        state.counters["template_mb"] = growth("LoadStartupFile") / 1024.0;
        state.counters["opengl_mb"] = growth("SYS_3DLibInit") / 1024.0;
        state.counters["windows_mb"] = (growth("WINDOW_Init") + growth("PROMPT_CreateWindow") +
                                        growth("WINDOW_CreateStatusWindow") + growth("WINDOW_AddDrawing")) /
                                       1024.0;
        // The slowest steps, by name, in milliseconds.
        const auto& trace = APP_StartUpTrace();
        const auto& ms = APP_StartUpMs();
        for (size_t i = 0; i + 1 < trace.size() && i + 1 < ms.size(); ++i)
            if (ms[i + 1] - ms[i] >= 10) state.counters["ms_" + trace[i]] = ms[i + 1] - ms[i];
        // The context the first shaded view makes, out of the start-up's time.
        const long before = residentKb();
        const auto made = std::chrono::steady_clock::now();
        const short started = curview != nullptr ? SYS_3DLibStart(curview) : 0;
        state.counters["opengl_first_use_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made).count();
        state.counters["opengl_first_use_mb"] = started ? (residentKb() - before) / 1024.0 : -1;
        APP_ShutDown();
    }
}
// One start per process: the program starts once.
BENCHMARK(BM_StartUpToFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
