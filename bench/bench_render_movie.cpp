// A fixed-camera movie of 50 frames at 320 x 240 through the movie loop
// (the scene built once, then a render a frame copied into the movie and
// encoded) beside one render of the same scene into an image of the same
// size in a world of its own, timed in turns in the same run. The scene is
// a mesh of 20,000 triangles under the default lights. Counters: the
// medians of the time a frame (the whole movie over its frames, ms), of
// the bare render (ms) and of their ratio, and the frames a minute. A frame
// must stay within 1.1x the bare render.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_grid_mesh.h"
#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "bench_bare_compare.h"
#include "entities/core/entity_list.h"
#include "entities/surfaces/mesh.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/movies.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "render/render_image.h"
#include "render/render_movies.h"
#include "render/render_world.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

constexpr long kGridSide = 100; // 2 x 100^2 = 20,000 triangles
constexpr unsigned kWidth = 320, kHeight = 240;
constexpr size_t kFrames = 50;

// A wavy grid of quads split into triangles over the unit square.
MeshClass* gridMesh()
{
    return BENCH_GridMesh(kGridSide, 1.0f, [](long i, long j) { return 0.05f * float((i + j) % 7); });
}

// The program's screen in memory, its globals, the document of the mesh and
// the movie file the movie functions are handed.
struct Setting {
    testing_support::TempHome home;
    host::ManualClock clock;
    host::Screen screen;
    EntListClass list;
    Setting()
    {
        host::setClock(&clock);
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = 800;
        options.height = 600;
        screen.open(options);
        platform::useScreen(&screen);
        if (globals == nullptr) globals = new GlobalClass;
        SYS_InitWindows();
        thelist = &list;
        engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
        ShaderMgr.Clear();
        static std::string movie;
        movie = home.file("bench.mov");
        QTMOV_Hooks().chooseMovieFile = [](std::string& path) {
            path = movie;
            return true;
        };
    }
    ~Setting()
    {
        QTMOV_Hooks() = MovieHooks{};
        std::remove(home.file("bench.mov").c_str());
        list.FreeList(1);
        thelist = nullptr;
        ShaderMgr.Clear();
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }
};

const Pt3D kEye(0.5, -1.5, 1.2), kRef(0.5, 0.5, 0.1), kUp(0, 0, 1);

void setCamera(qozRenderWorld& world)
{
    world._ImgWidth = kWidth;
    world._ImgHeight = kHeight;
    world._RenderMode = 1;
    world._Projection = 1;
    world._PerspFieldOfView = 50.0;
    world._Eye = kEye;
    world._Ref = kRef;
    world._Up = kUp;
}

void BM_FixedCameraMovie(benchmark::State& state)
{
    Setting setting;
    MeshClass* mesh = gridMesh();
    setting.list.Insert(mesh);
    qozRenderWorld movieWorld, bareWorld;
    qozRenderWorld* saved = REN2_pRenderWorld;
    REN2_pRenderWorld = &movieWorld;
    setCamera(movieWorld);
    // The bare scene, built once in a world of its own.
    bareWorld.ResetWorld();
    setCamera(bareWorld);
    bareWorld.AddObject(mesh, nullptr, nullptr);
    qozRenderImage image(kWidth, kHeight);
    const std::vector<Pt3D> eyes(kFrames, kEye), targets(kFrames, kRef), ups(kFrames, kUp);
    std::vector<double> ours, bare, ratios;
    auto oursTurn = [&] {
        const auto start = bench::Clock::now();
        const short done = ren2_RenderPath(&eyes, &targets, &ups);
        return done != 0 ? bench::msSince(start) / double(kFrames) : -1.0;
    };
    auto bareTurn = [&] {
        const auto start = bench::Clock::now();
        const short done = bareWorld.RenderToImage(image, nullptr);
        return done != 0 ? bench::msSince(start) : -1.0;
    };
    const bool timed = bench::timeTurns(state, oursTurn, bareTurn, "a movie or a render failed", ours, bare, ratios);
    REN2_pRenderWorld = saved;
    if (!timed) return;
    state.counters["frame_ms"] = bench::median(ours);
    state.counters["bare_ms"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["frames_per_minute"] = 60000.0 / bench::median(ours);
}
BENCHMARK(BM_FixedCameraMovie)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
