// The rays a hit sends on: mirror reflections, the light a transparent
// surface lets through (bent by its refractive index), the environment a
// surface of environment reflectance shows, light let through by
// transparent surfaces on its way to a shadowed point, and the bump of a
// rough displacement on the shading normal. Also the backgrounds that vary
// over the picture (a scaled image, the environment), what secondary rays
// that meet nothing see, and the foreground: none, or a fog that veils the
// surfaces with their distance (the background stays clear of it). Everything is read from the shaders on the
// calling thread when the render starts; the workers only read it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "render_engine/ray_scene.h"
#include "render_engine/render_engine.h"
#include "render_engine/render_tiles.h"

namespace engine {

// How deep secondary rays go under a render style: photorealistic renders
// and refinements trace them, the other styles and the preview do not.
struct SecondaryLimits {
    bool reflections = false;
    bool transparency = false;
    uint32_t maxReflections = 0, maxRefractions = 0;
    uint32_t maxBounces = 0;         // reflections and refractions together
    double minContribution = 0.0;    // a ray adding less than this to its pixel is not traced
    bool transparentShadows = false; // control 0x50007: shadow rays pass transparent surfaces
};
// The limits of a style (null: the preview). The global maximum of
// reflections (control 0xC0013, when set) stands for the style's maxima of
// reflections and refractions unless the style overrides it.
SecondaryLimits secondaryLimitsOf(const Shader* style);

class SecondaryRays {
  public:
    // Shades a hit of a secondary ray arriving along `direction` into `rgb`
    // (0 to 1 and beyond), as a primary ray's hit is shaded; it is called on
    // the workers and may come back here for the next bounce.
    using ShadeFn = std::function<void(const RayHit& hit, const double direction[3], double rgb[3])>;

    // Reads the optics of every primitive of the list (may be null), the
    // background and foreground, and the environment, for a render of the
    // picture of width x height whose pixel rays `grid` gives.
    static std::unique_ptr<SecondaryRays> prepare(const PrimitiveReference* list,
                                                  const SecondaryLimits& limits, const ViewInfo& view,
                                                  const RayGrid& grid, int width, int height);
    ~SecondaryRays();
    SecondaryRays(const SecondaryRays&) = delete;
    SecondaryRays& operator=(const SecondaryRays&) = delete;

    void setShade(ShadeFn shade) { m_shade = std::move(shade); }

    // Turns the shading normal (unit, facing the eye) by the surface's rough
    // displacement at the hit.
    void bump(const RayHit& hit, double normal[3]) const;
    // Mixes into `rgb`, the hit's lit colour, what the surface reflects from
    // the scene and the environment and what it lets through, then the fog
    // of the foreground between the ray's origin and the hit. `normal` is
    // the shading normal facing the eye.
    void finish(const RayScene& scene, const RayHit& hit, const double direction[3], const double normal[3],
                double rgb[3]) const;
    // Whether light reaches the end of a shadow ray: without transparent
    // shadows whether nothing casting shadows lies on it; with them, the
    // colour that the transparent surfaces on it let through is multiplied
    // into `filter`, and false once nothing gets through.
    bool shadowPasses(const RayScene& scene, const Ray& shadow, double filter[3]) const;
    // Whether the background of primary rays varies along the rows (a
    // scaled image, the environment): then `background` gives each pixel.
    bool ownsBackground() const;
    void background(int x, int y, uint8_t rgb[3]) const;

    struct Impl;

  private:
    explicit SecondaryRays(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    ShadeFn m_shade;
};

} // namespace engine
