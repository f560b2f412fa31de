// The ray tracer's pixels: primary rays from view 0's pinhole camera over
// the primitive list, the background where they meet nothing, and at a hit
// the surface's colour lit by the light list, with shadow rays where the
// render allows shadows and the light casts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

namespace engine {

// The colour a background shows at a height of the picture (0 the top row,
// 1 the bottom): plain, graduated, and a ray cube's primary shader; black
// for the others (a scaled image and the environment vary along the row:
// the secondary rays' code draws them).
void backgroundColour(const Shader* background, double down, uint8_t out[3]);

struct ShadeRequest {
    bool shadows = false; // the style lets lights cast shadows
    bool surfaces = true; // false for an overlay, which colours no pixel
    const Shader* style = nullptr; // the render style (null: the preview)
};

// Renders the pixels of `area` (clipped to the frame) into `frame` on the
// tile runner, which reports the progress and polls the interrupt on the
// calling thread. `rowsDone` gets, for each row of the frame, whether every
// pixel of the area in that row was done (an interrupted render leaves some
// undone). kOk, kInterrupted, or kFailed with the reason in `error` (the
// scene could not be built: the ray tracer is missing, say).
Status renderView(const ViewInfo& view, const ShadeRequest& request, Image* frame, const PixelRect& area,
                  std::vector<bool>& rowsDone, std::string& error);

} // namespace engine
