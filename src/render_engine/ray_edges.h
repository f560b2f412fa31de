// The edges the sketch and vector styles draw: silhouettes where a surface
// ends against another or the background, and creases where a surface
// folds, found from a ray a pixel and drawn in the style's colour and width.
#pragma once

#include <cstdint>
#include <vector>

#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

namespace engine {

class RayScene;

struct EdgeStyle {
    bool draw = false;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    double width = 1.0; // in pixels
    bool silhouettes = true;
    bool creases = true;
    bool allEdges = false; // the edges between the polygons of a mesh as well
    bool hidden = false;   // the edges of the surfaces behind the first one, too
};

// The edges of a render style. The sketch styles (those named "sketch" or
// "lines and shadow") draw silhouettes and creases in their "line colour",
// "line width" pixels wide. The vector style draws the creases with bit 8
// of "visible edges", the silhouettes with bit 4 and the hidden edges with
// bit 1, every polygon's edges with "show all edges", in its "line colour"
// at `lineThickness` (the
// driver's line thickness, at least one pixel). Other styles draw none.
EdgeStyle edgeStyle(const Shader* style, double lineThickness);

// Casts a ray through the centre of each pixel of `area` along `grid`
// (within [tnear, tfar]), finds the edges between neighbouring pixels and
// paints them over `frame`: a silhouette on the side of the nearer surface,
// a crease on both. Hidden edges are those the same rays find on the
// second surface they meet, where the first surfaces have no edge between
// the pixels. `painted` gets 1 for each pixel painted (width x height
// of the frame). kOk, or kInterrupted when the interrupt stopped the rays
// (then nothing is painted).
Status drawEdges(const RayScene& scene, const RayGrid& grid, double tnear, double tfar,
                 const EdgeStyle& style, const TileOptions& options, const PixelRect& area, Image* frame,
                 std::vector<uint8_t>& painted);

} // namespace engine
