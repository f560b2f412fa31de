// Tiles on worker threads: every pixel once, sub-images, the interrupt and
// progress callbacks on the calling thread, and primary rays without
// shading.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/ray_scene.h"
#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

using namespace engine;

namespace {

// The callbacks of one test, taken off again whatever the outcome.
struct Callbacks {
    // What was installed before, as handed back by callbackSet. Keeping it lets these objects
    // nest: one made inside a test covers the fixture's pair and uncovers it again when it goes.
    Callback progressBefore = nullptr, interruptBefore = nullptr;
    Callbacks(ProgressFn progress, InterruptFn interrupt)
    {
        callbackSet(kProgressCallback, reinterpret_cast<Callback>(progress), &progressBefore);
        callbackSet(kInterruptCallback, reinterpret_cast<Callback>(interrupt), &interruptBefore);
    }
    ~Callbacks()
    {
        // Reinstates the earlier callback and does not simply clear the slot, which would leave
        // the rest of an enclosing scope without its recorder.
        callbackSet(kProgressCallback, progressBefore);
        callbackSet(kInterruptCallback, interruptBefore);
    }
};

// Everything the callbacks note during one test. The three vectors grow together, one entry per
// progress report, so the same index in each describes the same report.
struct Recorded {
    std::mutex mutex;
    std::thread::id caller;
    std::vector<uint32_t> words;
    std::vector<double> percents;
    std::vector<uint32_t> types;
    int progressElsewhere = 0;
    int interruptElsewhere = 0;
    std::atomic<int> interruptCalls{0};
    int stopAfter = -1; // interrupt calls before it answers 64; -1 never
};
// The callbacks are plain functions without a context argument, so they find the current test's
// record here. It is set only between SetUp and TearDown, and they must not run outside that time.
Recorded* recorded = nullptr;

void recordProgress(uint32_t word, const Value& value)
{
    std::lock_guard<std::mutex> lock(recorded->mutex);
    if (std::this_thread::get_id() != recorded->caller) ++recorded->progressElsewhere;
    recorded->words.push_back(word);
    recorded->types.push_back(value.type);
    // A value of another type is noted as -1, which no real percentage equals, so it shows up in
    // the checks on order and range.
    recorded->percents.push_back(value.type == kDFloat ? value.df : -1.0);
}

uint32_t recordInterrupt()
{
    if (std::this_thread::get_id() != recorded->caller) ++recorded->interruptElsewhere;
    const int calls = ++recorded->interruptCalls;
    // With stopAfter at 2, the first two calls answer 0 and the third is the first to answer
    // kInterrupted. At 0 the very first call does, and at -1 none does.
    return recorded->stopAfter >= 0 && calls > recorded->stopAfter ? kInterrupted : 0u;
}

// Installs both recorders when it is constructed, but connects them to the record only in SetUp,
// so renders belong in the test bodies.
class Tiles : public testing::Test {
  protected:
    void SetUp() override
    {
        rec.caller = std::this_thread::get_id();
        recorded = &rec;
    }
    void TearDown() override { recorded = nullptr; }
    Recorded rec;
    Callbacks callbacks{recordProgress, recordInterrupt};
};

// Counts the visits to each pixel and expects exactly one inside the area asked for and none
// outside. The cases include tiles that do not divide the image, a tile larger than the image and
// more threads than tiles.
TEST_F(Tiles, EveryPixelIsDoneExactlyOnce)
{
    struct Case {
        int width, height, tile, threads;
        bool sub;
        PixelRect rect;
    } cases[] = {
        {1, 1, 16, 0, false, {}},
        {17, 5, 4, 4, false, {}},
        {33, 31, 7, 3, false, {}},
        {64, 64, 16, 1, false, {}},
        {5, 3, 100, 8, false, {}},
        {20, 15, 3, 2, true, {3, 2, 10, 2}},
        {20, 15, 4, 2, true, {-5, -5, 4, 30}}, // clipped to the image
        {20, 15, 4, 2, true, {18, 13, 40, 40}},
        {20, 15, 4, 2, true, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " tile " +
                     std::to_string(c.tile));
        // One atomic per pixel, since a faulty split could send two workers to the same one.
        // Atomics cannot be moved, so the vector gets its full size here.
        std::vector<std::atomic<int>> counts(size_t(c.width) * c.height);
        TileOptions options;
        options.tileSize = c.tile;
        options.threads = c.threads;
        options.useSubImage = c.sub;
        options.subImage = c.rect;
        std::atomic<int> badWorker{0};
        // Zero threads means one per hardware thread. The standard lets hardware_concurrency
        // return 0 when the number is unknown, hence the floor of one.
        const int workers =
            c.threads > 0 ? c.threads : int(std::max(1u, std::thread::hardware_concurrency()));
        ASSERT_EQ(renderTiles(c.width, c.height, options,
                              [&](int x, int y, int worker) {
                                  if (worker < 0 || worker >= workers) ++badWorker;
                                  ++counts[size_t(y) * c.width + x];
                              }),
                  kOk);
        EXPECT_EQ(badWorker, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Right and bottom belong to the rectangle. {3, 2, 10, 2} is eight pixels of one
                // row, and {18, 13, 40, 40} on a 20 x 15 image leaves columns 18 and 19 of rows 13
                // and 14, four pixels.
                const bool inside = !c.sub || (x >= c.rect.left && x <= c.rect.right && y >= c.rect.top &&
                                               y <= c.rect.bottom);
                ASSERT_EQ(counts[size_t(y) * c.width + x], inside ? 1 : 0) << x << ", " << y;
            }
    }
}

// Tells two outcomes apart: an area with no pixels in it is a success without work, while an
// impossible size or a missing function is a bad argument. The pixel function runs in neither
// case.
TEST_F(Tiles, AnEmptySubImageDoesNothingAndBadSizesAreRefused)
{
    TileOptions options;
    options.useSubImage = true;
    // Left lies beyond right, so the rectangle is empty before any clipping. The next one is well
    // formed but starts at column 30 of a 20 pixel wide image.
    options.subImage = {10, 10, 5, 20};
    int calls = 0;
    EXPECT_EQ(renderTiles(20, 20, options, [&](int, int, int) { ++calls; }), kOk);
    options.subImage = {30, 0, 40, 5};
    EXPECT_EQ(renderTiles(20, 20, options, [&](int, int, int) { ++calls; }), kOk);
    EXPECT_EQ(calls, 0);
    TileOptions plain;
    EXPECT_EQ(renderTiles(0, 10, plain, [&](int, int, int) { ++calls; }), kBadArgument);
    EXPECT_EQ(renderTiles(10, -1, plain, [&](int, int, int) { ++calls; }), kBadArgument);
    plain.tileSize = 0;
    EXPECT_EQ(renderTiles(10, 10, plain, [&](int, int, int) { ++calls; }), kBadArgument);
    EXPECT_EQ(renderTiles(10, 10, TileOptions(), PixelFunction()), kBadArgument);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tiles, AnInterruptStopsTheWorkersAndIsReturned)
{
    // The third poll is the one that stops the render. At one every five milliseconds it comes
    // long before two workers could finish, which would take about two seconds.
    rec.stopAfter = 2;
    TileOptions options;
    options.threads = 2;
    options.tileSize = 4;
    options.interruptSeconds = 0.005;
    std::atomic<long> done{0};
    // 4,096 pixels of a millisecond each: far longer than the interrupt.
    const Status status = renderTiles(64, 64, options, [&](int, int, int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++done;
    });
    EXPECT_EQ(status, kInterrupted);
    // Taken at once after the return. Comparing it again after a pause shows whether a worker was
    // still adding pixels.
    const long atReturn = done;
    EXPECT_LT(atReturn, 64 * 64);
    EXPECT_GE(rec.interruptCalls, 3);
    // No worker runs on after the call returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done, atReturn);
    // The interrupted render never reports that it is complete.
    for (double p : rec.percents)
        EXPECT_LT(p, 100.0);
    EXPECT_EQ(rec.interruptElsewhere, 0);
}

// An image drawn in bands is polled after each band, whatever the time. With one row a band and
// three polls answered 0, the fourth poll stops it after row four; with five rows a band and one
// such poll, the second stops it after ten.
TEST_F(Tiles, BandsOfRowsAskTheInterruptBetweenThemHoweverQuickTheirPixels)
{
    // A render far quicker than a poll interval: only the polls between
    // bands can stop it, and the rows of the bands before the stop are done.
    struct Case {
        // Zero rows means no division into bands. That case would stop at its first poll, yet it
        // completes because no poll comes due.
        int bandRows;
        int stopAfter; // interrupt calls answered 0 before the 64
        Status status;
        int rowsDone;
    };
    const Case cases[] = {
        {1, 0, kInterrupted, 1}, {1, 3, kInterrupted, 4}, {5, 1, kInterrupted, 10},
        {4, -1, kOk, 12},        {0, 0, kOk, 12}, // one band: no poll before a quick render ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bandRows) + " rows a band, stop after " + std::to_string(c.stopAfter));
        // The record is shared by all the cases, so the calls and percentages of the last one have
        // to go before the next is counted.
        rec.interruptCalls = 0;
        rec.stopAfter = c.stopAfter;
        rec.percents.clear();
        TileOptions options;
        options.threads = 3;
        options.tileSize = 4;
        // Far longer than the render takes, so the timed polls stay out of the way and the counts
        // depend on the bands alone.
        options.interruptSeconds = 10.0;
        options.progressSeconds = 10.0;
        options.bandRows = c.bandRows;
        std::vector<std::atomic<int>> rows(12);
        EXPECT_EQ(renderTiles(7, 12, options, [&](int, int y, int) { ++rows[size_t(y)]; }), c.status);
        for (int y = 0; y < 12; ++y)
            EXPECT_EQ(rows[size_t(y)].load(), y < c.rowsDone ? 7 : 0) << "row " << y;
        EXPECT_TRUE(std::is_sorted(rec.percents.begin(), rec.percents.end())) << "progress never goes back";
        ASSERT_FALSE(rec.percents.empty());
        // The closing report of 100 must be there exactly when the render completed, and be absent
        // when it was stopped.
        EXPECT_EQ(rec.percents.back() == 100.0, c.status == kOk);
    }
    TileOptions bad;
    bad.bandRows = -1;
    EXPECT_EQ(renderTiles(4, 4, bad, [](int, int, int) {}), kBadArgument);
}

// With a single tile, a worker that looked for the interrupt only between tiles would draw the
// whole image, about two seconds' work, before it noticed.
TEST_F(Tiles, AnInterruptStopsInsideATileOfSlowPixels)
{
    rec.stopAfter = 0;
    TileOptions options;
    options.threads = 1;
    options.tileSize = 64; // the whole image one tile
    options.interruptSeconds = 0.001;
    std::atomic<long> done{0};
    EXPECT_EQ(renderTiles(64, 64, options,
                          [&](int, int, int) {
                              std::this_thread::sleep_for(std::chrono::microseconds(500));
                              ++done;
                          }),
              kInterrupted);
    EXPECT_LT(done, 64 * 64);
    // The stop takes effect between rows, so the one worker leaves a whole number of 64 pixel rows
    // behind.
    EXPECT_EQ(done % 64, 0) << "a row is finished once begun";
}

// Only kInterrupted ends a render. The callback here answers 1, which is not zero but must be
// treated as permission to go on.
TEST_F(Tiles, OtherInterruptAnswersGoOn)
{
    struct Local {
        static uint32_t answer() { return 1; }
    };
    // Covers the fixture's interrupt callback for this test. It is destroyed when the body ends,
    // before the fixture's own pair, so the callbacks come off in the reverse of the order they
    // went on.
    Callbacks other(recordProgress, Local::answer);
    TileOptions options;
    options.interruptSeconds = 0.001;
    std::atomic<int> calls{0};
    EXPECT_EQ(renderTiles(16, 16, options,
                          [&](int, int, int) {
                              ++calls;
                              std::this_thread::sleep_for(std::chrono::microseconds(200));
                          }),
              kOk);
    EXPECT_EQ(calls, 256);
}

// The workers do all the pixels while the calling thread only waits, polls and reports, so
// callbacks need not be ready for calls from other threads.
TEST_F(Tiles, ProgressAndInterruptRunOnTheCallingThread)
{
    TileOptions options;
    options.threads = 3;
    options.tileSize = 2;
    options.progressSeconds = 0.01;
    options.interruptSeconds = 0.002;
    // These two numbers come back inside every progress word: 12 shifted left by 16 and 7 shifted
    // left by 8 make 0xC0700, with the step kind and the lowest bit added below them.
    options.process = 7;
    options.module = 12;
    std::atomic<int> onCaller{0};
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_EQ(renderTiles(24, 24, options,
                          [&](int, int, int) {
                              if (std::this_thread::get_id() == caller) ++onCaller;
                              // Makes the render last long enough to report on the way: 576 pixels
                              // of 0.3 ms over three workers take nearly 60 ms, against a report
                              // interval of 10 ms.
                              std::this_thread::sleep_for(std::chrono::microseconds(300));
                          }),
              kOk);
    EXPECT_EQ(onCaller, 0);
    EXPECT_EQ(rec.progressElsewhere, 0);
    EXPECT_EQ(rec.interruptElsewhere, 0);
    EXPECT_GT(rec.interruptCalls, 0);
    ASSERT_GE(rec.percents.size(), 3u); // the start, at least one on the way, the end
    EXPECT_EQ(rec.percents.front(), 0.0);
    EXPECT_EQ(rec.percents.back(), 100.0);
    EXPECT_TRUE(std::is_sorted(rec.percents.begin(), rec.percents.end()));
    for (size_t i = 0; i < rec.words.size(); ++i) {
        EXPECT_EQ(rec.types[i], uint32_t(kDFloat));
        const uint32_t w = rec.words[i];
        EXPECT_EQ(w & 1u, 1u); // a main process
        EXPECT_EQ((w >> 1) & 0x7Fu, kProgressStep);
        EXPECT_EQ((w >> 8) & 0xFFu, 7u);
        EXPECT_EQ(w >> 16, 12u);
    }
}

// Leaves process and module at their defaults and decodes them from the words the callback
// received, so the names are checked as a progress display would look them up.
TEST_F(Tiles, ARenderReportsAsTheExecutionModulesRenderProcess)
{
    ASSERT_EQ(renderTiles(4, 4, TileOptions(), [](int, int, int) {}), kOk);
    ASSERT_FALSE(rec.words.empty());
    for (uint32_t w : rec.words) {
        EXPECT_EQ((w >> 1) & 0x7Fu, kProgressStep);
        EXPECT_STREQ(moduleString(w >> 16), "execution");
        EXPECT_STREQ(progressProcessString(w >> 16, (w >> 8) & 0xFFu), "render");
    }
}

TEST_F(Tiles, APixelThatThrowsFailsTheRenderWithoutEndingTheProgram)
{
    TileOptions options;
    options.threads = 2;
    EXPECT_EQ(renderTiles(8, 8, options,
                          [&](int x, int y, int) {
                              // An exception that left a worker's thread function would end the
                              // whole program. It has to be caught there and come back to the
                              // caller as kFailed.
                              if (x == 3 && y == 5) throw std::runtime_error("pixel");
                          }),
              kFailed);
}

// A flat rectangle at height z, its corners in order around the edge as x, y, z triples. The kinds
// and the arrays pair up by index, here a single one with positions. The caller must destroy the
// result.
Primitive* square(float x0, float y0, float x1, float y1, float z)
{
    const float p[12] = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
    const uint32_t kinds[1] = {kPositionData};
    const void* arrays[1] = {p};
    return primitiveCreatePolygon(4, 1, kinds, arrays);
}

TEST_F(Tiles, PrimaryRaysFindTheFirstItemOfEveryPixel)
{
    // A sphere in front of a floor, seen from above through a parallel
    // grid of 9 x 7 rays one unit apart whose pixel (4, 3) looks down the
    // sphere's centre.
    const double centre[3] = {0, 0, 1};
    // Its top is at height 2.5 and it dips below the floor, so the rays through the middle could
    // hit both and must report the ball.
    Primitive* ball = primitiveCreateSphere(centre, 1.5);
    Primitive* floor = square(-3, -2, 3, 2, 0);
    // Results name items by their place in this array: 0 is the floor and 1 the ball.
    const RayItem items[2] = {{floor, nullptr}, {ball, nullptr}};
    std::string error;
    auto scene = RayScene::build(items, 2, RaySceneOptions(), error);
    ASSERT_NE(scene, nullptr) << error;
    RayGrid grid;
    grid.origin[0] = -4;
    grid.origin[1] = 3;
    grid.origin[2] = 10;
    // A pixel's ray starts at the origin plus x and y steps. Pixel (4, 3) starts at -4 + 4 and 3 -
    // 3, right above the centre; the direction is left at its default.
    grid.originStepX[0] = 1;
    grid.originStepY[1] = -1;
    for (int sub = 0; sub < 2; ++sub) {
        TileOptions options;
        options.tileSize = 3;
        options.useSubImage = sub == 1;
        options.subImage = {2, 1, 6, 5};
        PrimaryImage image;
        ASSERT_EQ(renderPrimaryRays(*scene, 9, 7, grid, options, image), kOk);
        // The image keeps its full 9 x 7 size for a sub-image too. Pixels outside the rectangle
        // hold kNoItem and an infinite depth, the same as a ray that hits nothing.
        ASSERT_EQ(image.items.size(), 63u);
        auto at = [&](int x, int y) { return size_t(y) * 9 + size_t(x); };
        struct Pixel {
            int x, y;
            uint32_t item;
            float depth;
        } pixels[] = {
            {4, 3, 1, 7.5f}, // the top of the sphere
            {5, 3, 1, 10.0f - float(1 + std::sqrt(1.25))},
            {6, 4, 0, 10.0f},
            {0, 0, kNoItem, INFINITY},
            {8, 6, kNoItem, INFINITY},
            {2, 2, 0, 10.0f},
        };
        for (const Pixel& p : pixels) {
            const bool outside = sub == 1 && (p.x < 2 || p.x > 6 || p.y < 1 || p.y > 5);
            EXPECT_EQ(image.items[at(p.x, p.y)], outside ? kNoItem : p.item) << p.x << ", " << p.y;
            EXPECT_FLOAT_EQ(image.depths[at(p.x, p.y)], outside ? INFINITY : p.depth) << p.x << ", " << p.y;
        }
    }
    // The scene was built from pointers to the primitives, so it goes before they do.
    scene.reset();
    primitiveDestroy(ball);
    primitiveDestroy(floor);
}

// Intersection code that kept scratch data shared between workers would give wrong hits now and
// then. Comparing with a single worker's image exposes that without any values worked out by hand.
TEST_F(Tiles, ManyWorkersSeeWhatOneSees)
{
    // Every kind of quadric and a polygon, met by rays from every worker at
    // once: the image matches the one a single worker renders.
    const double a[3] = {-3, 0, 0}, b[3] = {-3, 0, 2}, c[3] = {0, 0, 0.5}, z[3] = {0, 0, 1}, t[3] = {3, 0, 0};
    const double t2[3] = {3, 0, 1}, front[3] = {0, -2, 0.3};
    std::vector<Primitive*> prims = {
        primitiveCreateCylinder(a, b, 1),     primitiveCreateCone(c, z, 1, 0.2),
        primitiveCreateDisk(t2, z, 0.2, 0.9), primitiveCreateTorus(t, z, 1.5, 0.4),
        primitiveCreateSphere(front, 0.5),    square(-6, -4, 6, 4, -0.5)};
    std::vector<RayItem> items;
    for (Primitive* p : prims)
        items.push_back({p, nullptr});
    std::string error;
    auto scene = RayScene::build(items.data(), items.size(), RaySceneOptions(), error);
    ASSERT_NE(scene, nullptr) << error;
    // A pinhole above and in front, looking down at the row of them.
    RayGrid grid;
    grid.origin[1] = -12;
    grid.origin[2] = 6;
    grid.direction[0] = -0.6;
    grid.direction[1] = 1;
    grid.direction[2] = -0.2;
    // Only the direction changes from pixel to pixel, so all rays leave one point. Across 120
    // columns x runs from -0.6 to 0.59, and down 80 rows z runs from -0.2 to -0.99.
    grid.directionStepX[0] = 0.01;
    grid.directionStepY[2] = -0.01;
    PrimaryImage one, many;
    TileOptions single;
    single.threads = 1;
    TileOptions eight;
    eight.threads = 8;
    eight.tileSize = 5;
    ASSERT_EQ(renderPrimaryRays(*scene, 120, 80, grid, single, one), kOk);
    ASSERT_EQ(renderPrimaryRays(*scene, 120, 80, grid, eight, many), kOk);
    EXPECT_EQ(one.items, many.items);
    // Compared exactly, not within a tolerance: each ray is the same calculation whichever worker
    // does it, so even the last bit should agree.
    EXPECT_EQ(one.depths, many.depths);
    // Two empty images would match as well. Requiring each primitive to be seen somewhere makes
    // sure the comparison covered every kind.
    std::vector<bool> seen(prims.size(), false);
    for (uint32_t i : one.items)
        if (i != kNoItem) seen[i] = true;
    for (size_t i = 0; i < prims.size(); ++i)
        EXPECT_TRUE(seen[i]) << "item " << i << " is in view";
    scene.reset();
    for (Primitive* p : prims)
        primitiveDestroy(p);
}

} // namespace
