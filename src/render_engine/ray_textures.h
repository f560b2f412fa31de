// The ray tracer's colour patterns: a primitive's colour shader (wrapped
// images, chequers, grids, blends, solid patterns and decals) seen through
// its texture space (u-v, the axis planes, "auto axis", a free plane, a
// cylinder or a sphere), read once before a render and evaluated at the hits.
#pragma once

#include <memory>

#include "render_engine/render_engine.h"

namespace engine {

// Where a pattern is asked for: the hit in the scene's frame (primitives
// stand where they are, so it is also the primitive's own), the unit normal
// turned towards the eye, and the texture coordinates where the primitive
// has them.
struct PatternPoint {
    double point[3] = {0.0, 0.0, 0.0};
    double normal[3] = {0.0, 0.0, 1.0};
    bool hasTexCoords = false;
    double u = 0.0, v = 0.0;
};

struct SurfacePattern;

// The patterns of one render, made on the calling thread: every shader and
// picture they need is read here, so that the workers read nothing but
// these records. They live as long as the set.
class PatternSet {
  public:
    PatternSet();
    ~PatternSet();
    PatternSet(const PatternSet&) = delete;
    PatternSet& operator=(const PatternSet&) = delete;

    // The pattern of the primitive's colour shader through its texture
    // space; null where the colour is the same everywhere (a plain colour,
    // no colour shader), which the surface's own colour then shows.
    const SurfacePattern* prepare(const Primitive* primitive);

    struct Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};

// The colour (0 to 1 a component) of the pattern at the point; safe from
// several threads at once.
void patternColour(const SurfacePattern& pattern, const PatternPoint& at, double rgb[3]);

} // namespace engine
