// The lights the ray tracer samples at each shaded point (projector, sun,
// goniometric, area and line lights) and the soft edges of shadows: every
// kind becomes, at a point, a few point or distant samples that the shading
// lights like its simple lights, each with its own shadow rays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render_engine/render_engine.h"

namespace engine {

class RayScene;
struct Ray;

// How far a light's shadow edge spreads: the half-angle the light seems to
// span from a point it lights (0 a hard edge) and the shadow rays spread
// over that angle.
struct ShadowSoftness {
    double radius = 0.0; // radians
    int samples = 1;
};

// The softness of a light's shadows: its shadow data where the light has
// some, else its own shadow arguments. Only mapped shadows (shadow type 1)
// have soft edges; each unit of softness widens the light's apparent radius
// by 1.5 degrees, and the shadow quality (4 to 64) is the rays a point.
ShadowSoftness shadowSoftness(const Shader* light);

// The rays a shadow test casts towards a light: the one given for a hard
// edge, else the softness's rays spread over a cone about it, each ending at
// the light's distance, in a pattern fixed by the point, so that the same
// scene renders the same pixels every time.
void shadowRays(const Ray& ray, const ShadowSoftness& soft, std::vector<Ray>& out);

// What one sample of a light sends towards a point.
struct LightSample {
    bool distant = false;           // `position` is the unit direction towards the light
    double position[3] = {0, 0, 0}; // else the place it comes from
    double colour[3] = {0, 0, 0};   // before the fall-off and the surface's angle
    uint32_t fallOff = 1;
    bool shadows = false;
    ShadowSoftness soft;
};

// The sampled lights of the light list, read on the calling thread (their
// slides, emission sets and primitives copied), then asked from the workers.
class SampledLights {
  public:
    // `shadows`: the style lets lights cast shadows.
    static std::unique_ptr<SampledLights> gather(bool shadows);
    ~SampledLights();
    SampledLights(const SampledLights&) = delete;
    SampledLights& operator=(const SampledLights&) = delete;

    bool empty() const;
    // Replaces `out` with the samples that reach `point`: a projector's
    // light through its slide, the sun along its direction, a goniometric
    // light weighted by its emission towards the point, an area light from
    // points spread over its face and a line light from points along its
    // path. Safe from several threads at once.
    void samplesAt(const double point[3], std::vector<LightSample>& out) const;

    struct Impl;

  private:
    explicit SampledLights(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
