// Writing 100,000 log lines against a plain buffered fprintf loop of the same
// layout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

#include "base/log.h"
#include "base/msglog.h"

namespace {

// Times one message written kLines times by a stdio loop and by the log manager with a file
// target. Both set up and take down their output inside the timed loop, so an iteration covers a
// whole pass. The process id in the path keeps runs side by side off each other's files.
constexpr int kLines = 100'000;

std::string tempPath(const char* name) { return "/tmp/kestro-bench-" + std::to_string(::getpid()) + name; }

void PlainFprintf(benchmark::State& state)
{
    const std::string path = tempPath("-plain.log");
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "w");
        for (int i = 0; i < kLines; ++i) {
            // Read and converted anew for each line, so the loop pays for a timestamp per line.
            const std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            std::fprintf(out, "%02d.%02d.%04d.%02d:%02d:%02d:%s:%s/line %d/:\t%s\n", t.tm_mday, t.tm_mon + 1,
                         t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, "Info", "bench.cpp", i,
                         "a typical message of the application log");
        }
        // Closing flushes what stdio still buffers, so those writes are timed too.
        std::fclose(out);
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(PlainFprintf)->Unit(benchmark::kMillisecond);

void LogLines(benchmark::State& state)
{
    const std::string path = tempPath("-log.log");
    for (auto _ : state) {
        auto* appender = new Log::FileAppender(path, Log::Level::Info);
        auto* target = new Log::Target(appender, new Log::LogLayout);
        Log::LogManager::GetInstance().AddTarget(target);
        for (int i = 0; i < kLines; ++i) MSGLOG_AddInfoMsg("a typical message of the application log", "bench.cpp", i);
        // Without this, the next pass would add its target beside this one.
        Log::LogManager::GetInstance().RemoveTarget(target);
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(LogLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
