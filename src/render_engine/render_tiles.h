// Pixels rendered in tiles on worker threads. The calling thread only
// waits: it reports the progress through the progress callback and asks the
// interrupt callback whether to stop, so that both always run on the thread
// that started the render (their handlers draw and read the keyboard).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "render_engine/render_engine.h"

namespace engine {

class RayScene;

// The report word of a progress callback: bit 0 a main process (clear for a
// sub-process), bits 1 to 7 the event (2 start, 4 progress, 8 end), bits 8
// to 15 the process, bits 16 to 31 the module. A progress event carries the
// share done as a DFLOAT percentage. Renders report as the execution
// module's render process.
constexpr uint32_t kProgressMainProcess = 1;
constexpr uint32_t kProgressStart = 2;
constexpr uint32_t kProgressStep = 4;
constexpr uint32_t kProgressEnd = 8;
constexpr uint32_t kExecutionModule = 0x1A;
constexpr uint32_t kRenderProcess = 1;
constexpr uint32_t progressWord(uint32_t event, uint32_t process, uint32_t module, bool main = true)
{
    return (main ? kProgressMainProcess : 0u) | ((event & 0x7Fu) << 1) | ((process & 0xFFu) << 8) |
           (module << 16);
}

// A rectangle of pixels, its edges included; x grows to the right, y down.
struct PixelRect {
    int left = 0, top = 0, right = -1, bottom = -1;
};

struct TileOptions {
    int threads = 0; // workers; 0 one a core of the machine
    int tileSize = 16;
    bool useSubImage = false; // only the pixels of `subImage` (clipped to the image)
    PixelRect subImage;
    uint32_t process = kRenderProcess;
    uint32_t module = kExecutionModule;
    double progressSeconds = 0.5; // between progress reports (at most)
    // The percentages reported as the first and the last pixel are done,
    // so that the passes of one render report one rising percentage.
    double progressFrom = 0.0, progressTo = 100.0;
    double interruptSeconds = 0.05; // between interrupt polls
    // Rows of a band, 0 for one band of the whole area: the bands render in
    // turn from the top, and between two the calling thread asks the
    // interrupt callback and reports the progress, so that even a render
    // quicker than a poll interval sees the interrupt before every band.
    int bandRows = 0;
};

// Called once for each pixel, on a worker: `worker` numbers the workers
// from 0, so that a caller may keep scratch space a worker.
using PixelFunction = std::function<void(int x, int y, int worker)>;

// Runs `pixel` over the image of width x height (or its sub-image) and
// answers kOk when every pixel was done; kInterrupted when the interrupt
// callback answered it (the workers stop after the row they are on; the pixels done
// stay done); kBadArgument for a side below 1 or a tile below 1; kFailed
// when a pixel threw.
Status renderTiles(int width, int height, const TileOptions& options, const PixelFunction& pixel);

// A ray a pixel: pixel (x, y) casts origin + x · originStepX + y ·
// originStepY along direction + x · directionStepX + y · directionStepY
// (a parallel view steps the origin, a pinhole the direction).
struct RayGrid {
    double origin[3] = {0, 0, 0}, originStepX[3] = {0, 0, 0}, originStepY[3] = {0, 0, 0};
    double direction[3] = {0, 0, -1}, directionStepX[3] = {0, 0, 0}, directionStepY[3] = {0, 0, 0};
};

// What a pixel's ray met first, without shading: the item's index and the
// ray parameter, or kNoItem and infinity.
constexpr uint32_t kNoItem = 0xFFFFFFFFu;
struct PrimaryImage {
    int width = 0, height = 0;
    std::vector<uint32_t> items; // row by row from the top
    std::vector<float> depths;
};
Status renderPrimaryRays(const RayScene& scene, int width, int height, const RayGrid& grid,
                         const TileOptions& options, PrimaryImage& image);

} // namespace engine
