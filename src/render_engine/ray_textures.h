// The ray tracer's colour patterns: a primitive's colour shader (wrapped
// images, chequers, grids, blends, solid patterns and decals) seen through
// its texture space (u-v, the axis planes, "auto axis", a free plane, a
// cylinder or a sphere), read once before a render and evaluated at the hits.
#pragma once

#include <memory>
#include <vector>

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
struct ReflectancePattern;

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
    // The choice a "decal" reflectance makes between the reflectances it
    // holds, by its selector through its texture space; null for any other
    // reflectance, which is the same all over the surface.
    const ReflectancePattern* prepareReflectance(const Primitive* primitive);

    struct Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};

// The colour (0 to 1 a component) of the pattern at the point; safe from
// several threads at once.
void patternColour(const SurfacePattern& pattern, const PatternPoint& at, double rgb[3]);

// The reflectance shaders a decal reflectance chooses among, each once, at
// most kMaxReflectanceLeaves of them (the last is always there); a null one
// stands for the matte reflectance a surface has without one.
constexpr size_t kMaxReflectanceLeaves = 32;
const std::vector<const Shader*>& reflectanceLeaves(const ReflectancePattern& pattern);
// How much of each of those shows at the point, in their order, 0 to 1,
// adding up to 1; safe from several threads at once.
void reflectanceShares(const ReflectancePattern& pattern, const PatternPoint& at, double* shares);

} // namespace engine
