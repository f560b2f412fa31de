// The photorenderer's ray casting beside the bare ray tracer on the same
// triangles, timed in turns in the same run, at 640 x 480:
// - BM_PrimaryRays/scene/threads: primary rays without shading through the
//   renderer's tiles and ray scene, beside bare rtcIntersect1 of the same
//   307,200 rays split over as many threads;
// - BM_SceneBuild/scene/threads: the ray scene built from the primitive,
//   beside a bare rtcCommitScene of the same vertex and index arrays;
// - BM_ShadedRender/scene: the whole render of the photorealistic style on
//   all cores into an image in memory (scene build, primary rays, shading
//   and shadow rays of a distant light that casts them), with the longest
//   interval between its progress reports;
// - BM_MirrorRender/scene: the same with the mesh a half mirror, whose
//   reflections are traced (and, on the height field, meet the mesh again).
// Scenes: 0 a tessellated sphere of 1,000,000 triangles filling some 43 %
// of the view; 1 a height field of 1,002,528 triangles (the 708 x 708 grid
// of the scene-fill benchmark) filling most of it. Threads: 1, or 0 for one
// a core. Counters: the medians (ms) of both and of their ratio, the share
// of the view covered (%), and the longest interval between two progress
// reports of the renderer's run (ms).
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_bare_compare.h"
#include "render_engine/ray_scene.h"
#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Positions and normals run in parallel, so one index selects both. The position array carries no
// padding; whoever shares it with Embree as a vertex buffer must append some first.
struct Triangles {
    std::vector<float> positions, normals; // three floats a vertex
    std::vector<uint32_t> indices;         // three a triangle
    double eye[3], target[3], fieldOfView; // degrees, vertical
};

// 500 bands of 1,000 quads, two triangles each.
Triangles tessellatedSphere()
{
    // The grid has 501 x 1,001 vertices: the last column repeats the first at the seam, and each
    // pole is a whole row of practically coincident points. The sphere has radius 1 about the
    // origin, so a vertex's position is also its normal, and both arrays get the same numbers.
    Triangles t;
    const int bands = 500, slices = 1000;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i <= bands; ++i) {
        const double lat = pi * (double(i) / bands - 0.5);
        for (int j = 0; j <= slices; ++j) {
            const double lon = 2 * pi * j / slices;
            const double p[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
            for (double c : p) {
                t.positions.push_back(float(c));
                t.normals.push_back(float(c));
            }
        }
    }
    // Here i is the band and j the slice. A row holds slices + 1 vertices because of the repeated
    // seam column, so at(1, 0) is 1001, not 1000.
    auto at = [&](int i, int j) { return uint32_t(i * (slices + 1) + j); };
    // The corners run counterclockwise seen from outside, which agrees with the outward normals.
    // In the first and last band one triangle of each quad has practically no area, as two of its
    // corners meet at the pole.
    for (int i = 0; i < bands; ++i)
        for (int j = 0; j < slices; ++j)
            t.indices.insert(t.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j + 1),
                                               at(i + 1, j), at(i, j)});
    t.eye[0] = 0.3;
    t.eye[1] = -4.0;
    t.eye[2] = 0.5;
    t.target[0] = t.target[1] = t.target[2] = 0.0;
    // The eye is about 4.04 from the centre, so with this angle the outline is a circle of some
    // 203 pixels radius in a view 240 pixels high from centre to edge: the whole sphere stays in
    // view.
    t.fieldOfView = 33.6;
    return t;
}

Triangles heightField()
{
    // 709 x 709 vertices span -1 to 1 in x and y, and 708 x 708 quads of two triangles give the
    // 1,002,528.
    Triangles t;
    const int side = 708;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i) {
            const double x = 2.0 * i / side - 1.0, y = 2.0 * j / side - 1.0;
            const double z = 0.08 * std::sin(7 * x) * std::cos(5 * y);
            // The normal is (-dz/dx, -dz/dy, 1) before it is scaled to length 1. The factors
            // follow from the height above: 0.08 * 7 = 0.56 and 0.08 * 5 = 0.4, with ny positive
            // because the cosine's derivative brings a second minus. A change to the height
            // formula must be carried over here.
            const double nx = -0.56 * std::cos(7 * x) * std::cos(5 * y),
                         ny = 0.4 * std::sin(7 * x) * std::sin(5 * y);
            const double l = std::sqrt(nx * nx + ny * ny + 1);
            t.positions.insert(t.positions.end(), {float(x), float(y), float(z)});
            t.normals.insert(t.normals.end(), {float(nx / l), float(ny / l), float(1 / l)});
        }
    // Unlike in the sphere, i is the column and j the row, with 709 vertices a row.
    auto at = [&](int i, int j) { return uint32_t(j * (side + 1) + i); };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            t.indices.insert(t.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1),
                                               at(i, j + 1), at(i, j)});
    t.eye[0] = 0.0;
    t.eye[1] = -0.9;
    t.eye[2] = 1.3;
    t.target[0] = 0.0;
    t.target[1] = 0.1;
    t.target[2] = 0.0;
    t.fieldOfView = 45.0;
    return t;
}

const Triangles& scene(int which)
{
    // Both scenes are made at the first call, whichever is asked for, and live until the program
    // ends. The references handed out, and the index arrays that the bare ray tracer shares,
    // therefore stay valid across benchmarks. Any number but 0 gives the height field.
    static const Triangles sphere = tessellatedSphere();
    static const Triangles field = heightField();
    return which == 0 ? sphere : field;
}

// The pinhole camera's rays as a grid: pixel centres, y down.
engine::RayGrid cameraGrid(const Triangles& t)
{
    // f points forward, r = f x up to the right and u = r x f upward in the picture. f and r are
    // scaled to length 1 and are perpendicular, so u needs no scaling. A view straight along z
    // would make r zero and the division by rl meaningless; neither scene looks that way.
    double f[3], r[3], u[3];
    for (int k = 0; k < 3; ++k)
        f[k] = t.target[k] - t.eye[k];
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& c : f)
        c /= fl;
    const double up[3] = {0, 0, 1};
    r[0] = f[1] * up[2] - f[2] * up[1];
    r[1] = f[2] * up[0] - f[0] * up[2];
    r[2] = f[0] * up[1] - f[1] * up[0];
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (double& c : r)
        c /= rl;
    u[0] = r[1] * f[2] - r[2] * f[1];
    u[1] = r[2] * f[0] - r[0] * f[2];
    u[2] = r[0] * f[1] - r[1] * f[0];
    // The side of one pixel on a plane at distance 1. Dividing by 360 rather than 180 halves the
    // angle: 45 degrees gives 2 * tan(22.5 degrees) / 480, about 0.00173. The same size serves
    // both axes, so pixels are square and the width follows from kWidth.
    const double pixel = 2.0 * std::tan(t.fieldOfView * 3.14159265358979323846 / 360.0) / kHeight;
    engine::RayGrid g;
    for (int k = 0; k < 3; ++k) {
        g.origin[k] = t.eye[k];
        // The ray of pixel (0, 0) goes through its centre, 319.5 pixels left of the axis and 239.5
        // above it. Directions are left unnormalised: each has a component of 1 along f, which
        // lets the steps be plain additions.
        g.direction[k] = f[k] + pixel * ((0.5 - kWidth / 2.0) * r[k] - (0.5 - kHeight / 2.0) * u[k]);
        g.directionStepX[k] = pixel * r[k];
        g.directionStepY[k] = -pixel * u[k];
    }
    return g;
}

int threadCount(int asked)
{
    // hardware_concurrency() may answer 0 when the count is unknown; the maximum keeps at least
    // one thread, without which bareRays would trace nothing.
    return asked > 0 ? asked : int(std::max(1u, std::thread::hardware_concurrency()));
}

// The bare ray tracer: its own device, the arrays shared as they are.
struct Bare {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    explicit Bare(int threads)
    {
        // The thread count belongs to the device and holds for every scene built on it. For 0 it
        // is left out and Embree chooses.
        const std::string config = threads > 0 ? "threads=" + std::to_string(threads) : "";
        device = rtcNewDevice(config.c_str());
    }
    ~Bare()
    {
        release();
        rtcReleaseDevice(device);
    }
    void release()
    {
        // Clearing the handle lets build() and the destructor both call this without releasing a
        // scene twice.
        if (scene != nullptr) rtcReleaseScene(scene);
        scene = nullptr;
    }
    // Answers the milliseconds of the commit alone.
    double build(const Triangles& t, const std::vector<float>& padded)
    {
        // The previous scene goes before the clock starts, so freeing it is not timed. The
        // interval then covers making the scene and the geometry, sharing the arrays and both
        // commits.
        release();
        const auto start = bench::Clock::now();
        scene = rtcNewScene(device);
        rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_MEDIUM);
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        // Embree reads these arrays in place, so `padded` and `t` must outlive the scene. It may
        // load 16 bytes at a vertex of 12, which is why callers append one float after the last
        // vertex. The vertex count comes from the unpadded positions, so that float never counts
        // as part of a vertex.
        rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, padded.data(), 0, 12,
                                   t.positions.size() / 3);
        rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, t.indices.data(), 0, 12,
                                   t.indices.size() / 3);
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        // The scene keeps its own reference to the attached geometry, so only the local one is
        // given up.
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
        return bench::msSince(start);
    }
};

// Bare primary rays: rows shared out by a counter, as the tiles are.
double bareRays(RTCScene scene, const engine::RayGrid& g, int threads, long& hits)
{
    // fetch_add hands each row to exactly one thread. At the end every thread draws one number
    // past the last row and stops, so the counter finishes above kHeight.
    std::atomic<int> nextRow{0};
    std::atomic<long> met{0};
    auto work = [&] {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        // Hits are counted locally and added once per thread, which keeps the shared atomic out of
        // the ray loop.
        long mine = 0;
        for (int y; (y = nextRow.fetch_add(1)) < kHeight;)
            for (int x = 0; x < kWidth; ++x) {
                RTCRayHit rh;
                rh.ray.org_x = float(g.origin[0]);
                rh.ray.org_y = float(g.origin[1]);
                rh.ray.org_z = float(g.origin[2]);
                // Each direction is computed in double from the grid's start and rounded once, so
                // no error builds up along a row.
                rh.ray.dir_x = float(g.direction[0] + x * g.directionStepX[0] + y * g.directionStepY[0]);
                rh.ray.dir_y = float(g.direction[1] + x * g.directionStepX[1] + y * g.directionStepY[1]);
                rh.ray.dir_z = float(g.direction[2] + x * g.directionStepX[2] + y * g.directionStepY[2]);
                rh.ray.tnear = 0.0f;
                rh.ray.tfar = HUGE_VALF;
                rh.ray.mask = 0xFFFFFFFFu;
                rh.ray.flags = 0;
                rh.ray.time = 0.0f;
                // Embree writes the hit only when something is met. Without this preset the
                // uninitialised field would make misses count as hits.
                rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &context, &rh);
                if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID) ++mine;
            }
        met += mine;
    };
    // Starting and joining the threads is part of the time. The calling thread only waits, so
    // `threads` must be at least 1.
    const auto start = bench::Clock::now();
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    const double ms = bench::msSince(start);
    hits = met;
    return ms;
}

engine::Primitive* meshOf(const Triangles& t)
{
    // The mesh is described as polygons with a corner count each, hence one 3 for every triangle.
    // The caller destroys the primitive.
    std::vector<uint32_t> sizes(t.indices.size() / 3, 3);
    const uint32_t kinds[2] = {engine::kPositionData, engine::kNormalData};
    const void* arrays[2] = {t.positions.data(), t.normals.data()};
    return engine::primitiveCreateMesh(uint32_t(sizes.size()), 0, sizes.data(), t.indices.data(), 2, kinds,
                                       arrays);
}

// The longest interval between two progress reports of a run.
bench::Clock::time_point lastReport;
// Both variables must be reset just before a run, this one to 0 and lastReport to the present;
// otherwise the pause between runs would count as a gap. The stretch from the last report to the
// end of the run is not measured.
double longestGapMs = 0.0;
void timeReports(uint32_t, const engine::Value&)
{
    const auto now = bench::Clock::now();
    longestGapMs =
        std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - lastReport).count());
    lastReport = now;
}

void BM_PrimaryRays(benchmark::State& state)
{
    const Triangles& t = scene(int(state.range(0)));
    // Resolved to a real count here, so that the tiles and the bare loop split the rays over
    // equally many threads.
    const int threads = threadCount(int(state.range(1)));
    engine::Primitive* mesh = meshOf(t);
    const engine::RayItem item = {mesh, nullptr};
    std::string error;
    auto ours = engine::RayScene::build(&item, 1, engine::RaySceneOptions(), error);
    if (ours == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> padded = t.positions;
    padded.push_back(0.0f);
    // The bare scene is built once, untimed, with Embree's own thread count; only the tracing in
    // bareRays follows `threads`.
    Bare bare(0);
    bare.build(t, padded);
    const engine::RayGrid grid = cameraGrid(t);
    engine::TileOptions options;
    options.threads = threads;
    engine::Callback before = nullptr;
    engine::callbackSet(engine::kProgressCallback, reinterpret_cast<engine::Callback>(timeReports), &before);
    long oursHits = 0, bareHits = 0;
    double gap = 0.0;
    bench::takeTurns(
        state, "ours",
        [&] {
            // Each turn starts with an empty image, and a failed render empties it again, so the
            // check for items after the timing catches the failure and gives -1 in place of a
            // time.
            engine::PrimaryImage image;
            longestGapMs = 0.0;
            lastReport = bench::Clock::now();
            const double ms = bench::timeMs([&] {
                if (engine::renderPrimaryRays(*ours, kWidth, kHeight, grid, options, image) != engine::kOk)
                    image = {};
            });
            gap = std::max(gap, longestGapMs);
            if (image.items.empty()) return -1.0;
            // Counted outside the timed call. The result feeds the coverage counter, to be set
            // beside the bare one: both sides trace the same grid, so the two shares should agree
            // closely.
            oursHits = long(std::count_if(image.items.begin(), image.items.end(),
                                          [](uint32_t i) { return i != engine::kNoItem; }));
            return ms;
        },
        "bare", [&] { return bareRays(bare.scene, grid, threads, bareHits); }, "the render failed");
    engine::callbackSet(engine::kProgressCallback, before);
    state.counters["coverage_pct"] = 100.0 * double(oursHits) / (kWidth * kHeight);
    state.counters["bare_coverage_pct"] = 100.0 * double(bareHits) / (kWidth * kHeight);
    state.counters["progress_gap_ms"] = gap;
    state.counters["threads"] = threads;
    state.counters["triangles"] = double(ours->triangleCount());
    // The ray scene was built from the mesh, so it goes first.
    ours.reset();
    engine::primitiveDestroy(mesh);
}
BENCHMARK(BM_PrimaryRays)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void BM_SceneBuild(benchmark::State& state)
{
    const Triangles& t = scene(int(state.range(0)));
    const int threads = int(state.range(1));
    engine::Primitive* mesh = meshOf(t);
    const engine::RayItem item = {mesh, nullptr};
    engine::RaySceneOptions options;
    // Here 0 is passed on as it is to both sides, since each chooses its own default; only the
    // counter shows the resolved number.
    options.buildThreads = threads;
    std::vector<float> padded = t.positions;
    padded.push_back(0.0f);
    // The device is made once, outside the turns, so its start-up is not part of the bare build
    // times.
    Bare bare(threads);
    bench::takeTurns(
        state, "ours",
        [&] {
            std::string error;
            // Declared outside the timed call, so that destroying the finished scene is not timed,
            // matching the bare side.
            std::unique_ptr<engine::RayScene> ours;
            const double ms =
                bench::timeMs([&] { ours = engine::RayScene::build(&item, 1, options, error); });
            return ours != nullptr ? ms : -1.0;
        },
        "bare", [&] { return bare.build(t, padded); }, "the ray scene was not built");
    state.counters["threads"] = threadCount(threads);
    engine::primitiveDestroy(mesh);
}
BENCHMARK(BM_SceneBuild)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The mirror render gives the mesh a half mirror, whose reflected rays
// are traced and shaded too.
void shadedRender(benchmark::State& state, bool mirror)
{
    const Triangles& t = scene(int(state.range(0)));
    engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    // The engine may still be running from an earlier benchmark in this process, so it is started
    // only when needed, after the registry path is set.
    if (!engine::systemRunning()) engine::initialise();
    engine::Primitive* mesh = meshOf(t);
    // Stays null for the plain render, which leaves the mesh without a material of its own and
    // skips the destruction at the end.
    engine::Material* material = nullptr;
    if (mirror) {
        material = engine::materialCreate();
        engine::Shader* reflectance = engine::shaderCreate(engine::kReflectanceClass, "mirror");
        engine::shaderSetArg(reflectance, "mirror factor", engine::Value::ofSFloat(0.5f));
        engine::materialSetShader(material, reflectance);
        engine::shaderDestroy(reflectance);
        engine::primitiveSetMaterial(mesh, material);
    }
    engine::PrimitiveReference* list = engine::primitiveReferenceCreate(&mesh, 1);
    engine::primitiveListSet(list);
    engine::ShaderList* lights = engine::shaderListCreate();
    engine::Shader* sun = engine::shaderCreate(engine::kLightClass, "distant");
    engine::Value from;
    from.type = engine::kPoint;
    from.vec[0] = -1.0;
    from.vec[1] = -2.0;
    from.vec[2] = 3.0;
    engine::shaderSetArg(sun, "location", from);
    engine::shaderSetArg(sun, "shadows", engine::Value::ofBoolean(1));
    engine::shaderListAppend(lights, sun);
    engine::lightListSet(lights);
    const double up[3] = {0, 0, 1};
    // Eye, target, upward z and vertical angle are those that cameraGrid uses, so this render sees
    // the same view as the primary rays.
    engine::viewSetPinhole(0, t.eye, t.target, up, engine::kPerspectiveCamera, t.fieldOfView);
    engine::viewSetResolution(0, kWidth, kHeight, 1.0);
    engine::Image* image = engine::imageCreate(kWidth, kHeight);
    engine::Driver* memory = engine::driverFind("lidrvimg");
    engine::driverSet(memory);
    // The driver is given the address of the image, which must therefore be withdrawn before the
    // image is destroyed.
    engine::driverSetControl(memory, engine::kDriverImage, engine::Value::ofPointer(image));
    engine::Shader* style = engine::shaderCreate(engine::kInterfaceClass, "photorealistic");
    engine::Callback before = nullptr;
    engine::callbackSet(engine::kProgressCallback, reinterpret_cast<engine::Callback>(timeReports), &before);
    double gap = 0.0;
    for (auto _ : state) {
        longestGapMs = 0.0;
        lastReport = bench::Clock::now();
        // A failure leaves the loop but not the function, so the teardown below still runs.
        if (engine::renderStyleExecute(style) != engine::kOk) {
            state.SkipWithError("the render failed");
            break;
        }
        gap = std::max(gap, longestGapMs);
    }
    // The engine's settings outlive this function, so each is put back or cleared before what it
    // points to is destroyed: the callback, the driver's image, the light list, the primitive
    // list. The material goes after the mesh that uses it.
    engine::callbackSet(engine::kProgressCallback, before);
    state.counters["progress_gap_ms"] = gap;
    engine::shaderDestroy(style);
    engine::driverSetControl(memory, engine::kDriverImage, engine::Value::ofPointer(nullptr));
    engine::imageDestroy(image);
    engine::lightListSet(nullptr);
    engine::shaderListDestroy(lights);
    engine::shaderDestroy(sun);
    engine::primitiveListSet(nullptr);
    engine::primitiveReferenceDestroy(list, 0);
    engine::primitiveDestroy(mesh);
    if (material != nullptr) engine::materialDestroy(material);
    engine::viewReset(0);
}
void BM_ShadedRender(benchmark::State& state)
{
    shadedRender(state, false);
}
// The iteration count is fixed because one iteration is a whole render; the library would
// otherwise choose the count itself.
BENCHMARK(BM_ShadedRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_MirrorRender(benchmark::State& state)
{
    shadedRender(state, true);
}
BENCHMARK(BM_MirrorRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
