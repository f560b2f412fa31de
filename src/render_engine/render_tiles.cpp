// Tiles handed out one at a time to workers through a shared counter, so
// that slow tiles (much geometry) and quick ones (background) even out.
#include "render_engine/render_tiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "render_engine/ray_scene.h"

namespace engine {

namespace {

// The percentage reported for a share of the pixels done.
double percent(const TileOptions& options, double share)
{
    // With progressFrom 50 and progressTo 100, a share of 0.5 gives 75.
    return options.progressFrom + (options.progressTo - options.progressFrom) * share;
}

using Clock = std::chrono::steady_clock;

// What the calling thread and the workers share. runBand sets the plain fields before it starts a
// thread, and the workers only read them; what changes during a band is atomic. One record serves
// the bands in turn: stop and failed are not cleared between them, so either one ends the whole
// render.
struct TileWork {
    PixelRect area;
    int tileSize = 16;
    int columns = 0;
    long tiles = 0;
    std::atomic<long> next{0};
    std::atomic<long> pixelsDone{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<int> running{0};
    std::mutex mutex;
    std::condition_variable finished;
};

// The body of a worker thread. Workers call `pixel` at the same time through one shared reference,
// so the function must bear concurrent calls.
void work(TileWork& w, const PixelFunction& pixel, int worker)
{
    try {
        for (;;) {
            if (w.stop.load(std::memory_order_relaxed)) break;
            // The fetch_add gives each tile number to one worker only, so no pixel is done twice.
            // Numbers past the end are harmless and end the loop.
            const long tile = w.next.fetch_add(1);
            if (tile >= w.tiles) break;
            // Tiles are numbered row by row. With 3 columns of 16-pixel tiles from the corner (0,
            // 0), tile 4 is column 1, row 1 and starts at (16, 16).
            const int x0 = w.area.left + int(tile % w.columns) * w.tileSize;
            const int y0 = w.area.top + int(tile / w.columns) * w.tileSize;
            // Edge tiles are cut to the area: 40 pixels wide, the third tile runs from 32 to 39,
            // not to 47.
            const int x1 = std::min(w.area.right, x0 + w.tileSize - 1);
            const int y1 = std::min(w.area.bottom, y0 + w.tileSize - 1);
            // A stop is seen after each row, so that a tile of slow pixels
            // does not hold the interrupt up.
            for (int y = y0; y <= y1 && !w.stop.load(std::memory_order_relaxed); ++y) {
                for (int x = x0; x <= x1; ++x)
                    pixel(x, y, worker);
                w.pixelsDone.fetch_add(x1 - x0 + 1);
            }
        }
    } catch (...) {
        // An exception that left a thread's function would end the process, so it is kept as a
        // flag here. Setting stop as well makes the other workers give up soon.
        w.failed = true;
        w.stop = true;
    }
    // The count falls under the mutex although it is atomic. Otherwise the last worker could
    // notify between the waiter's test and its sleep, and the waiter would miss it until its poll
    // interval ran out.
    std::lock_guard<std::mutex> lock(w.mutex);
    if (--w.running == 0) w.finished.notify_all();
}

} // namespace

namespace {

// Renders one band of rows on the workers while the calling thread polls
// and reports; false when no worker could start.
bool runBand(TileWork& w, const PixelRect& band, const TileOptions& options, const PixelFunction& pixel,
             long pixelsBefore, double total, uint32_t word, Clock::time_point& lastReport, bool& interrupted)
{
    w.area = band;
    w.next = 0;
    const long areaWidth = long(band.right) - band.left + 1, areaHeight = long(band.bottom) - band.top + 1;
    // Both divisions round up, so that a partial tile at the edge counts: 40 pixels in tiles of 16
    // make (40 + 15) / 16 = 3 columns.
    w.columns = int((areaWidth + w.tileSize - 1) / w.tileSize);
    w.tiles = long(w.columns) * ((areaHeight + w.tileSize - 1) / w.tileSize);

    long threads =
        options.threads > 0 ? options.threads : long(std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency may answer 0, hence the 1 above. More workers than tiles would find
    // nothing to do.
    threads = std::max(1L, std::min(threads, w.tiles));
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    // Set to the full number before the first thread starts. Counted up one by one, it could fall
    // to 0 while later workers were still to come.
    w.running = int(threads);
    for (long i = 0; i < threads; ++i) {
        try {
            workers.emplace_back(work, std::ref(w), std::cref(pixel), int(i));
        } catch (const std::system_error&) {
            // Fewer threads than asked for: those that started do the work.
            std::lock_guard<std::mutex> lock(w.mutex);
            // Takes off the workers that never started: with 8 wanted and the failure at i = 5, 3
            // go. If the others have already ended, this reaches 0 without a notification, which
            // is fine because the wait below tests the count first.
            w.running -= int(threads - i);
            break;
        }
    }
    if (workers.empty()) return false;

    // The floor of a millisecond keeps a zero or negative interval from turning the loop into a
    // busy wait.
    const auto pollEvery = std::chrono::duration<double>(std::max(0.001, options.interruptSeconds));
    const auto reportEvery = std::chrono::duration<double>(std::max(0.001, options.progressSeconds));
    for (;;) {
        bool done;
        {
            // The lock ends with this block, before the callbacks run, so that a slow handler does
            // not keep workers from signing off.
            std::unique_lock<std::mutex> lock(w.mutex);
            done = w.finished.wait_for(lock, pollEvery, [&] { return w.running == 0; });
        }
        if (done) break;
        // After an interrupt the loop goes on without asking again until the workers have wound
        // down.
        if (!interrupted && pollInterrupt() == kInterrupted) {
            interrupted = true;
            w.stop = true;
        }
        const auto now = Clock::now();
        if (now - lastReport >= reportEvery) {
            lastReport = now;
            reportProgress(
                word, Value::ofDFloat(percent(options, double(pixelsBefore + w.pixelsDone.load()) / total)));
        }
    }
    // A count of 0 only says that the workers are about to return. They must be joined before the
    // vector goes, since destroying a joinable thread ends the process, and before the next band
    // changes `w`.
    for (std::thread& t : workers)
        t.join();
    return true;
}

} // namespace

Status renderTiles(int width, int height, const TileOptions& options, const PixelFunction& pixel)
{
    if (width < 1 || height < 1 || options.tileSize < 1 || options.bandRows < 0 || !pixel) return kBadArgument;
    TileWork w;
    PixelRect area{0, 0, width - 1, height - 1};
    if (options.useSubImage) {
        area.left = std::max(area.left, options.subImage.left);
        area.top = std::max(area.top, options.subImage.top);
        area.right = std::min(area.right, options.subImage.right);
        area.bottom = std::min(area.bottom, options.subImage.bottom);
    }
    const uint32_t word = progressWord(kProgressStep, options.process, options.module);
    reportProgress(word, Value::ofDFloat(percent(options, 0.0)));
    // A sub-image wholly outside the image is no error: the first and last percentages are
    // reported and no pixel is called.
    if (area.left > area.right || area.top > area.bottom) {
        reportProgress(word, Value::ofDFloat(percent(options, 1.0)));
        return kOk;
    }
    w.tileSize = options.tileSize;
    const long areaWidth = long(area.right) - area.left + 1, areaHeight = long(area.bottom) - area.top + 1;
    const double total = double(areaWidth) * double(areaHeight);
    const long bandRows = options.bandRows > 0 ? options.bandRows : areaHeight;

    auto lastReport = Clock::now();
    bool interrupted = false;
    long pixelsBefore = 0;
    // With rows 0 to 99 and bandRows 40 the bands are 0 to 39, 40 to 79 and 80 to 99.
    for (long top = area.top; top <= area.bottom && !interrupted && !w.failed; top += bandRows) {
        if (top > area.top) {
            if (pollInterrupt() == kInterrupted) {
                interrupted = true;
                break;
            }
            reportProgress(word, Value::ofDFloat(percent(options, double(pixelsBefore) / total)));
            lastReport = Clock::now();
        }
        PixelRect band = area;
        band.top = int(top);
        band.bottom = int(std::min<long>(area.bottom, top + bandRows - 1));
        // Counts the current band only; pixelsBefore carries the earlier ones, and the two
        // together give the share done.
        w.pixelsDone = 0;
        if (!runBand(w, band, options, pixel, pixelsBefore, total, word, lastReport, interrupted)) return kFailed;
        pixelsBefore += w.pixelsDone.load();
    }
    // A failure outranks an interrupt when both happened, and neither reports the final
    // percentage.
    if (w.failed) return kFailed;
    if (interrupted) return kInterrupted;
    reportProgress(word, Value::ofDFloat(percent(options, 1.0)));
    return kOk;
}

Status renderPrimaryRays(const RayScene& scene, int width, int height, const RayGrid& grid,
                         const TileOptions& options, PrimaryImage& image)
{
    if (width < 1 || height < 1) return kBadArgument;
    image.width = width;
    image.height = height;
    const size_t count = size_t(width) * size_t(height);
    // The image has its full size even when a sub-image is rendered. Pixels left out, missed or
    // cut off by an interrupt keep kNoItem and infinity.
    image.items.assign(count, kNoItem);
    image.depths.assign(count, std::numeric_limits<float>::infinity());
    return renderTiles(width, height, options, [&](int x, int y, int) {
        Ray ray;
        for (int k = 0; k < 3; ++k) {
            // Each ray is worked out from the pixel's own x and y, not from its neighbour's,
            // because tiles finish in no fixed order. With direction -1 and a step of 0.01, x = 50
            // gives -0.5.
            ray.origin[k] = grid.origin[k] + x * grid.originStepX[k] + y * grid.originStepY[k];
            ray.direction[k] = grid.direction[k] + x * grid.directionStepX[k] + y * grid.directionStepY[k];
        }
        double t;
        uint32_t item;
        if (scene.nearest(ray, t, item)) {
            // Each pixel writes its own element and the vectors do not grow meanwhile, so the
            // workers need no lock.
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            image.items[at] = item;
            image.depths[at] = float(t);
        }
    });
}

} // namespace engine
