// Anti-aliasing of the ray tracer's pictures: how many rays a pixel casts
// under a render style and a refinement pass, which pixels of a first pass
// of one ray each take the extra rays, and the post-process pass that
// smooths a finished picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

namespace engine {

struct PixelSampling {
    int grid = 1;          // rays along each side of a pixel: grid x grid, spread evenly over it
    bool edgesOnly = true; // only pixels beside one that shows another item (or the background)
    bool contrast = false; // also pixels whose colour differs much from a neighbour's
};

// The sampling of a render style. Photorealistic: "anti aliasing" with
// "oversampling level" rays a side (1 to 16), at the edges of items only
// when "anti alias edges" is set, and where colours change sharply too
// when "anti alias shadows" or "anti alias reflections" is. IIR:
// "antialiasing" 1 (none) to 4 rays a side at edges and sharp changes; with
// a refinement object the passes grow from one ray a pixel by one a side
// each until they reach it (`refinementPasses` passes done before). The
// other styles and a render without a style cast one ray a pixel.
PixelSampling pixelSampling(const Shader* style, bool refining, uint32_t refinementPasses);

// Marks (1) the pixels of `area` in a frame of width x height that take
// the extra rays, from the item each pixel's ray met (kNoItem for none) and
// the colours of the first pass (rows of `bytesPerRow`, 3 or 4 bytes a
// pixel); every pixel when the sampling is not at edges only. Nothing is
// marked for a grid of 1. Answers the pixels marked.
size_t pixelsToRefine(const PixelSampling& sampling, int width, int height, const PixelRect& area,
                      const std::vector<uint32_t>& items, const uint8_t* colours, int bytesPerRow,
                      int bytesPerPixel, std::vector<uint8_t>& marks);

// The post-process pass of a finished picture: an "ffaa seed" marks the
// pixels whose colour differs from a neighbour's by more than its
// "threshold" (a share of the full range) in a channel, and each pass of an
// "ffaa propagator" ("passes" of them) gives every marked pixel the
// weighted mean of its 3 x 3 neighbourhood (1 2 1, 2 4 2, 1 2 1). A seed
// without a propagator makes one pass; a propagator without a seed has no
// pixel to work on. The other post-process shaders leave the picture alone.
void smoothPicture(Image* picture, const ShaderList* postProcesses);

} // namespace engine
