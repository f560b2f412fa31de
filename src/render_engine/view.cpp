// The library's view (its pinhole camera, resolution, clipping and
// sub-image) and the process-wide background, foreground and environment.
#include <cmath>

#include "render_engine/render_engine_internal.h"

namespace engine {
namespace {

// Keeps two process-wide records, one with the scene's background, foreground and environment and
// one with the single view, behind setters that check their arguments before they write. Both
// records are function-local statics, made on first use and reached through surroundings() and
// viewOf(). Shaders are held by reference count through hold(), while the environment is a bare
// pointer that forgetEnvironment() clears. The view's id is 0 and other ids give kUnknownId. A
// refused call leaves the stored state as it was.
struct Surroundings {
    Shader* background = nullptr;
    Shader* foreground = nullptr;
    Environment* environment = nullptr;
};

Surroundings& surroundings()
{
    static Surroundings s;
    return s;
}

ViewInfo& viewOf()
{
    static ViewInfo view;
    return view;
}

bool finite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Takes a reference of a top-level shader of the class into the slot and
// lets go of the one held there.
Status hold(Shader*& slot, Shader* shader, uint32_t cls)
{
    if (shader != nullptr) {
        if (!shaderIsLive(shader)) return kBadArgument;
        if (shader->prototype->cls != cls) return kBadType;
        if (shader->parent != nullptr) return kBadArgument;
        // Counted up before the old shader is released: setting the shader that is already held
        // could otherwise drop its last reference and leave a dead one in the slot. A null shader
        // skips the checks and just empties the slot.
        ++shader->refs;
    }
    Shader* old = slot;
    slot = shader;
    if (old != nullptr) releaseShader(old);
    return kOk;
}

}  // namespace

Status backgroundSet(Shader* background) { return hold(surroundings().background, background, kBackgroundClass); }
Shader* backgroundGet() { return surroundings().background; }
Status foregroundSet(Shader* foreground) { return hold(surroundings().foreground, foreground, kForegroundClass); }
Shader* foregroundGet() { return surroundings().foreground; }

Status environmentSet(Environment* environment)
{
    EnvironmentInfo info;
    // The enquiry serves as a test that the environment is known; what it writes to info is not
    // used. No reference is taken here, unlike for the shaders.
    if (environment != nullptr && environmentEnquire(environment, info) != kOk) return kBadArgument;
    surroundings().environment = environment;
    return kOk;
}

Environment* environmentGet() { return surroundings().environment; }

void forgetEnvironment(const Environment* environment)
{
    // Compares before clearing, so that forgetting some other environment leaves the current one
    // in place.
    if (surroundings().environment == environment) surroundings().environment = nullptr;
}

void resetSceneState()
{
    backgroundSet(nullptr);
    foregroundSet(nullptr);
    environmentSet(nullptr);
    lightListSet(nullptr);
    viewReset(0);
}

Status viewSetPinhole(uint32_t view, const double eye[3], const double to[3], const double up[3], uint32_t kind,
                      double fieldOfView)
{
    if (view != 0) return kUnknownId;
    if (eye == nullptr || to == nullptr || up == nullptr || !finite3(eye) || !finite3(to) || !finite3(up))
        return kBadArgument;
    if (kind != kOrthographicCamera && kind != kPerspectiveCamera) return kBadArgument;
    // Written as !(x > 0.0) so that a NaN, which fails the comparison, is refused too.
    if (!(fieldOfView > 0.0) || !std::isfinite(fieldOfView)) return kBadArgument;
    if (kind == kPerspectiveCamera && !(fieldOfView < 180.0)) return kBadArgument;
    const double d[3] = {to[0] - eye[0], to[1] - eye[1], to[2] - eye[2]};
    const double dl = std::hypot(d[0], d[1], d[2]), ul = std::hypot(up[0], up[1], up[2]);
    if (!(dl > 0.0) || !(ul > 0.0)) return kBadArgument;
    // The up vector must leave a side direction: not along the line of sight.
    const double c[3] = {d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2], d[0] * up[1] - d[1] * up[0]};
    // The cross product's length is dl * ul * sin(angle), so the bound is on the sine and does not
    // depend on scale. With d = (0, 0, -5) and up = (0, 1, 0), c is (5, 0, 0) and 5 > 5e-12
    // passes; up = (0, 0, 2) gives 0 and is refused.
    if (!(std::hypot(c[0], c[1], c[2]) > 1e-12 * dl * ul)) return kBadArgument;
    ViewInfo& v = viewOf();
    v.hasCamera = true;
    v.cameraKind = kind;
    for (int i = 0; i < 3; ++i) {
        v.eye[i] = eye[i];
        v.to[i] = to[i];
        v.up[i] = up[i];
    }
    v.fieldOfView = fieldOfView;
    return kOk;
}

Status viewSetResolution(uint32_t view, uint32_t width, uint32_t height, double pixelAspect)
{
    if (view != 0) return kUnknownId;
    if (width == 0 || height == 0 || !(pixelAspect > 0.0) || !std::isfinite(pixelAspect)) return kBadArgument;
    ViewInfo& v = viewOf();
    v.width = width;
    v.height = height;
    v.pixelAspect = pixelAspect;
    // A sub-image that no longer fits goes.
    if (v.hasSubImage && (v.subImage[1] >= width || v.subImage[3] >= height)) v.hasSubImage = false;
    return kOk;
}

Status viewAutoClipping(uint32_t view)
{
    if (view != 0) return kUnknownId;
    viewOf().autoClipping = true;
    return kOk;
}

Status viewSetClipping(uint32_t view, double nearDistance, double farDistance)
{
    if (view != 0) return kUnknownId;
    if (!std::isfinite(nearDistance) || !std::isfinite(farDistance) || !(nearDistance < farDistance))
        return kBadArgument;
    ViewInfo& v = viewOf();
    v.autoClipping = false;
    v.nearDistance = nearDistance;
    v.farDistance = farDistance;
    return kOk;
}

Status viewSetSubImage(uint32_t view, const uint32_t bounds[4])
{
    if (view != 0) return kUnknownId;
    ViewInfo& v = viewOf();
    if (bounds == nullptr) {
        v.hasSubImage = false;
        return kOk;
    }
    // The bounds are inclusive pairs, across and then down, so 0, 99, 0, 49 is the whole of a 100
    // by 50 image. They are checked against the present resolution, which therefore has to be set
    // first.
    if (bounds[0] > bounds[1] || bounds[2] > bounds[3] || bounds[1] >= v.width || bounds[3] >= v.height)
        return kBadArgument;
    v.hasSubImage = true;
    for (int i = 0; i < 4; ++i) v.subImage[i] = bounds[i];
    return kOk;
}

Status viewReset(uint32_t view)
{
    if (view != 0) return kUnknownId;
    viewOf() = ViewInfo{};
    return kOk;
}

Status viewEnquire(uint32_t view, ViewInfo& info)
{
    if (view != 0) return kUnknownId;
    info = viewOf();
    return kOk;
}

}  // namespace engine
