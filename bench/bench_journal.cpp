// Journals: events recorded per second (every line written and flushed at
// once) and events replayed per second under NODELAY.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "base/globals.h"
#include "document/journal.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"

namespace {

struct Setting {
    Setting()
    {
        // The clock and screen are handed over by address. As members they are already built when
        // this body runs, and they must live as long as the program uses them.
        host::setClock(&clock);
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        JOURN_InstallHooks();
        // Any alert is answered with 1 at once, so none can hold up a run.
        JOURN_Hooks().alert = [](short, const char*, const char*) { return short(1); };
        char name[] = "/tmp/bench_journal.XXXXXX";
        // The closing slash lets file names be appended directly. If no folder can be made, the
        // string stays empty and names are relative to the working directory.
        if (mkdtemp(name))
            folder = std::string(name) + "/";
    }
    ~Setting()
    {
        // With an error code given, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    host::ManualClock clock;
    host::Screen screen;
    std::string folder;
};

Setting& setting()
{
    // Built on first use and shared by both benchmarks.
    static Setting s;
    return s;
}

// The event depends on i alone: 3000 is a multiple of 3, so it is a kJournStillDown at h 440, v 2.
JournEventClass eventAt(long i)
{
    JournEventClass e;
    e.kind = i % 3 == 0 ? kJournStillDown : 0;
    e.when = static_cast<int32_t>(i);
    e.h = static_cast<int32_t>(i % 1280);
    e.v = static_cast<int32_t>(i / 1280 % 1024);
    return e;
}

void BM_RecordEvents(benchmark::State& state)
{
    const std::string path = setting().folder + "record.mj";
    JOURN_StartRecording(path);
    long i = 0;
    for (auto _ : state) {
        JournEventClass e = eventAt(i++);
        JOURN_SaveOneEvent(e);
    }
    // Stopping comes after the loop and is not timed.
    JOURN_Stop();
    journal::reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordEvents);

void BM_PlayEventsWithoutDelay(benchmark::State& state)
{
    const long count = state.range(0);
    const std::string name = "play.mj";
    {
        // The journal is written once, ahead of the timed loop.
        std::FILE* file = std::fopen((setting().folder + name).c_str(), "w");
        std::fputs("NODELAY\n", file);
        for (long i = 0; i < count; ++i)
            std::fputs(journal::formatEvent(eventAt(i)).c_str(), file);
        std::fclose(file);
    }
    for (auto _ : state) {
        // Each pass starts from a reset journal, so nothing of the last replay carries over.
        journal::reset();
        PlayOneFile(name.c_str(), setting().folder.c_str());
        JournEventClass e;
        long n = 0;
        while (JOURN_GetNextEvent(e))
            ++n;
        // A replay that dropped events would look faster than it is, so a wrong count fails the
        // run.
        if (n != count)
            state.SkipWithError("not every event was replayed");
    }
    journal::reset();
    // Each iteration replays the whole file: 5 iterations of 10,000 events count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlayEventsWithoutDelay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
