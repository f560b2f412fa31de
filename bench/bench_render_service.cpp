// A window render of the emulated edition on a document of 100,000 lines:
// what the client writes for it (the job file and the snapshot of the
// document with its facets) beside a save of the same document with its
// facets in the native binary form, and the whole job through the tests'
// stand-in service (its start, which answers at once with a flat picture,
// and the reading of its reply). The snapshot's size is a counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "document/document_stream.h"
#include "document/file_commands.h"
#include "document/save.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/render_service.h"
#include "render/render_world.h"
#include "support/memory_screen.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Puts up the whole program in memory with a document of `count` lines and takes it down again. It
// works through process-wide state (the globals, the preferences, the window system, the pushed
// edition), so only one session may live at a time. Each benchmark builds its session before its
// loop, which keeps this work out of the timings.
class Session {
public:
    explicit Session(long count)
    {
        platform::useScreen(&screen);
        testing_support::openMemoryScreen(screen, 1024, 768);
        globals = new GlobalClass;
        // SS points into this object, so the strings must not be read through it once the session
        // is gone.
        SS = &strings;
        prefs = new UserPrefs;
        SYS_InitWindows();
        WINDOW_Init();
        testing_support::installDocumentWindows();
        WINDOW_AddDrawing(1);
        for (long i = 0; i < count; ++i) {
            // Rows of 1000 lines: i = 2345 starts at (345, 2, 0) and ends at (345.5, 2.25, 1), so
            // 100,000 lines fill 100 rows.
            const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
            thelist->Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.5, y + 0.25, 1)));
        }
        curDrawView->MakeView(3, 0);
        // The box encloses the lines up to a count of 100,000, whose last one ends at (999.5,
        // 99.25, 1). A larger count needs a larger y here.
        curDrawView->UpdateExtents(Pt3D(0, 0, -1), Pt3D(1000, 100, 2));
        qozRenderApp::SetServiceProgram(KESTRO_FAKE_RENDER_SERVICE);
        // The tool is added to a copy, which leaves rtiKestro itself as it was; the destructor
        // pops the pushed edition.
        qozRTInfo edition = rtiKestro;
        edition.AddTool(RTI_PhotoEmulated);
        rtiMgr.PushRuntimeFlavor(edition);
        copies = home.file("copies");
        fs::create_directories(copies);
        environment.set("KESTRO_FAKE_SERVICE", "ok");
        // Cleared so that a value inherited from the caller's environment cannot add the copying
        // of the snapshot to the timed jobs.
        environment.unset("KESTRO_FAKE_COPY");
        savedPath = home.file("Big.ke");
    }
    // The windows are closed while the preferences, the screen and the strings still exist: prefs
    // is deleted after them, and the members go only once this body has ended.
    ~Session()
    {
        rtiMgr.PopRuntimeFlavor();
        qozRenderApp::SetServiceProgram("");
        WINDOW_Quit();
        WINDOW_CleanUp();
        delete prefs;
        prefs = nullptr;
        testing_support::endScreenProgram();
    }

    testing_support::TempHome home;
    testing_support::ScopedEnvironment environment;
    host::Screen screen;
    InternationalString strings{std::vector<std::string>{}};
    std::string copies;
    std::string savedPath;
};

// Times the client's writing alone, with no service started. The job file is written only if the
// snapshot succeeded, and both go to the same paths in every iteration.
void BM_EmulatedJobAndSnapshot(benchmark::State& state)
{
    Session session(state.range(0));
    qozRenderWorld world;
    qozRenderApp::Job job;
    job.type = qozRenderApp::kRenderToWindow;
    job.a = 1;
    const std::string jobPath = session.home.file(qozRenderApp::kJobFile);
    const std::string snapshot = session.home.file(qozRenderApp::kSnapshotFile);
    for (auto _ : state)
        if (qozRenderApp::_WriteSnapshot(snapshot.c_str()) != 1 ||
            qozRenderApp::_WriteInfoFile(jobPath.c_str(), 2, &world, job) != 1)
            state.SkipWithError("the job was not written");
    // With an error code a missing file raises no exception: file_size then returns the largest
    // uintmax_t, which shows as an absurdly big counter.
    std::error_code error;
    state.counters["snapshot_mb"] = static_cast<double>(fs::file_size(snapshot, error)) / 1e6;
}

// Times whole jobs. The copy of the snapshot is asked for only after the loop, so that making it
// costs the measured jobs nothing.
void BM_EmulatedWindowRender(benchmark::State& state)
{
    Session session(state.range(0));
    qozRenderWorld world;
    for (auto _ : state)
        if (qozRenderApp::CallFunc(&world, qozRenderApp::kRenderToWindow, 1, 0, 0) != 1)
            state.SkipWithError("the render job failed");
    // One more job, whose snapshot the service keeps a copy of.
    session.environment.set("KESTRO_FAKE_COPY", session.copies);
    qozRenderApp::CallFunc(&world, qozRenderApp::kRenderToWindow, 1, 0, 0);
    std::error_code error;
    state.counters["snapshot_mb"] = static_cast<double>(fs::file_size(session.copies + "/snapshot", error)) / 1e6;
}

void BM_SaveWithFacets(benchmark::State& state)
{
    Session session(state.range(0));
    // Needs no undoing, since each session makes its own preferences and deletes them.
    prefs->fileGroup->current.CompactFile = false;
    FileNameSpec spec(session.savedPath);
    for (auto _ : state)
        if (FILE_WriteTheFile(spec, kNativeBinaryType, kWriteBackup) != 1) state.SkipWithError("save failed");
    std::error_code error;
    state.counters["file_mb"] = static_cast<double>(fs::file_size(session.savedPath, error)) / 1e6;
}

}  // namespace

// The argument is the number of lines. The library picks the iterations and may call the function
// several times, each with a new session.
BENCHMARK(BM_EmulatedJobAndSnapshot)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatedWindowRender)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithFacets)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
