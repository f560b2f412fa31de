// Ray casting and shading of a render's pixels. Everything the workers read
// is gathered on the calling thread first (lights, surfaces, background), so
// that the shaders are never read from several threads.
#include "render_engine/ray_shading.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <tuple>

#include "render_engine/ray_edges.h"
#include "render_engine/ray_lights.h"
#include "render_engine/ray_sampling.h"
#include "render_engine/ray_scene.h"
#include "render_engine/ray_args.h"
#include "render_engine/ray_vectors.h"
#include "render_engine/ray_secondary.h"
#include "render_engine/ray_textures.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;


Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator*(Rgb a, Rgb b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Rgb operator*(Rgb a, double s)
{
    return {a.r * s, a.g * s, a.b * s};
}

uint8_t byte(double v)
{
    return static_cast<uint8_t>(v <= 0.0 ? 0 : v >= 1.0 ? 255 : v * 255.0 + 0.5);
}


// --- Lights ------------------------------------------------------------------

enum class LightKind { Distant, Point, Spot, Eye };

struct Light {
    LightKind kind = LightKind::Distant;
    Rgb colour; // colour times intensity
    Vec location;
    Vec toward;           // distant: the unit direction towards the light; spot: its unit axis
    uint32_t fallOff = 1; // 1 none, 2 clamped linear, 3 clamped quadratic, 4 and 5 unclamped
    double cosOuter = -1.0, cosInner = -1.0, beam = 0.0;
    bool shadows = false;
    ShadowSoftness soft;
};

// How much of a light reaches a point at `distance` by its fall-off.
double attenuation(uint32_t fallOff, double distance)
{
    double a = 1.0;
    switch (fallOff) {
    case 2:
    case 4:
        a = distance > 0.0 ? 1.0 / distance : 1.0;
        break;
    case 3:
    case 5:
        a = distance > 0.0 ? 1.0 / (distance * distance) : 1.0;
        break;
    default:
        return 1.0;
    }
    return fallOff <= 3 ? std::min(1.0, a) : a;
}

struct Lighting {
    Rgb ambient;
    std::vector<Light> lights;
};

// The lights the workers shade with; the kinds not lit yet (projector, sun,
// goniometric and area lights) add nothing.
Lighting gatherLights(bool shadows, const Vec& eye)
{
    Lighting out;
    ShaderList* list = lightListGet();
    const uint32_t count = list != nullptr ? shaderListCount(list) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Shader* s = shaderListGet(list, i);
        if (s == nullptr || s->prototype->cls != kLightClass) continue;
        const std::string& name = s->prototype->name;
        Rgb colour{1, 1, 1};
        argColour(s, "colour", colour);
        colour = colour * argNumber(s, "intensity", 1.0);
        if (name == "ambient") {
            out.ambient = out.ambient + colour;
            continue;
        }
        Light light;
        light.colour = colour;
        light.fallOff = uint32_t(argNumber(s, "fall off", 1));
        light.shadows = shadows && argFlag(s, "shadows");
        if (light.shadows) light.soft = shadowSoftness(s);
        Vec to;
        argVec(s, "location", light.location);
        const bool aimed = argVec(s, "to", to);
        if (name == "distant") {
            light.kind = LightKind::Distant;
            light.toward = unit(light.location - to);
            if (length(light.toward) == 0.0) continue;
        } else if (name == "point") {
            light.kind = LightKind::Point;
        } else if (name == "eye") {
            light.kind = LightKind::Eye;
            light.location = eye;
        } else if (name == "spot" && aimed) {
            light.kind = LightKind::Spot;
            light.toward = unit(to - light.location);
            if (length(light.toward) == 0.0) continue;
            const double half = std::clamp(argNumber(s, "cone angle", 30.0), 0.0, 180.0) * 0.5;
            const double delta = std::clamp(argNumber(s, "cone delta angle", 0.0), 0.0, half);
            light.cosOuter = std::cos(half * kPi / 180.0);
            light.cosInner = std::cos((half - delta) * kPi / 180.0);
            light.beam = std::max(0.0, argNumber(s, "beam distribution", 0.0));
        } else {
            continue;
        }
        out.lights.push_back(light);
    }
    return out;
}

// --- Surfaces ----------------------------------------------------------------

struct Surface {
    Rgb colour{1, 1, 1};
    bool constant = false; // shows its colour unlit
    double ambient = 0.1, diffuse = 0.9, specular = 0.0, exponent = 1.0;
    Rgb specularColour{1, 1, 1};
    bool receives = true;
    const SurfacePattern* pattern = nullptr; // the colour where it varies over the surface
    // A decal's reflectance: the surfaces of the reflectances it shows, one
    // for each of the pattern's leaves.
    const ReflectancePattern* finishes = nullptr;
    const Surface* variants = nullptr;
};

// A surface's reflectance from its shader: matte, and the plastic-like
// kinds with a highlight (plastic, phong, and mirror without its
// reflection yet). A primitive without one is matte.
void readReflectance(const Shader* reflectance, Surface& surface)
{
    const std::string name = reflectance != nullptr ? reflectance->prototype->name : "matte";
    if (name == "constant") {
        surface.constant = true;
        return;
    }
    std::unique_ptr<Shader, Status (*)(Shader*)> fallback(nullptr, shaderDestroy);
    if (reflectance == nullptr ||
        (name != "matte" && name != "plastic" && name != "phong" && name != "mirror")) {
        // The matte prototype's own defaults.
        fallback.reset(shaderCreate(kReflectanceClass, "matte"));
        reflectance = fallback.get();
        if (reflectance == nullptr) return;
    }
    surface.ambient = argNumber(reflectance, "ambient factor", surface.ambient);
    surface.diffuse = argNumber(reflectance, "diffuse factor", surface.diffuse);
    if (name == "plastic" || name == "mirror") {
        surface.specular = argNumber(reflectance, "specular factor", 0.0);
        surface.exponent = 1.0 / std::max(1e-3, argNumber(reflectance, "roughness", 0.1));
        argColour(reflectance, "specular colour", surface.specularColour);
    } else if (name == "phong") {
        surface.specular = argNumber(reflectance, "specular factor", 0.0);
        surface.exponent = std::max(1.0, argNumber(reflectance, "exponent", 20.0));
    }
}

Surface readSurface(const Primitive* primitive, PatternSet& patterns,
                    std::deque<std::vector<Surface>>& variants)
{
    Surface surface;
    surface.pattern = patterns.prepare(primitive);
    if ((surface.finishes = patterns.prepareReflectance(primitive)) != nullptr) {
        std::vector<Surface>& leaves = variants.emplace_back();
        for (const Shader* leaf : reflectanceLeaves(*surface.finishes)) {
            leaves.emplace_back();
            readReflectance(leaf, leaves.back());
        }
        surface.variants = leaves.data();
    }
    // The plain colour; a colour shader without a pattern drawn shows its
    // own "colour" argument where it has one.
    if (const Shader* colour = primitiveGetShader(primitive, kColourClass))
        argColour(colour, "colour", surface.colour);
    readReflectance(primitiveGetShader(primitive, kReflectanceClass), surface);
    int32_t cast = 1, receive = 1, sides = 0, backDrop = 0;
    if (primitiveGetFlags(primitive, cast, receive, sides, backDrop) == kOk) surface.receives = receive != 0;
    return surface;
}

// --- The camera ----------------------------------------------------------------

// Pixel centres, y down. The field of view spans the picture's smaller
// side, as a drawing window's zoom gives it: in model units for a parallel
// camera, in degrees for a perspective one. A pixel's height is its width
// times the pixel aspect.
bool cameraGrid(const ViewInfo& view, RayGrid& grid)
{
    if (!view.hasCamera) return false;
    const Vec eye = vec(view.eye);
    const Vec forward = unit(vec(view.to) - eye);
    const Vec right = unit(cross(forward, vec(view.up)));
    const Vec up = cross(right, forward);
    if (length(forward) == 0.0 || length(right) == 0.0) return false;
    const double w = view.width, h = view.height;
    const bool parallel = view.cameraKind == kOrthographicCamera;
    const double span = std::min(w, h * view.pixelAspect); // in pixel widths
    const double pixel =
        parallel ? view.fieldOfView / span : 2.0 * std::tan(view.fieldOfView * kPi / 360.0) / span;
    const Vec stepX = right * pixel, stepY = up * (-pixel * view.pixelAspect);
    const Vec corner = stepX * (0.5 - w / 2.0) + stepY * (0.5 - h / 2.0);
    auto put = [](double out[3], Vec v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    put(grid.direction, forward);
    put(grid.origin, eye);
    const Vec zero;
    put(grid.originStepX, zero);
    put(grid.originStepY, zero);
    put(grid.directionStepX, zero);
    put(grid.directionStepY, zero);
    if (parallel) {
        put(grid.origin, eye + corner);
        put(grid.originStepX, stepX);
        put(grid.originStepY, stepY);
    } else {
        put(grid.direction, forward + corner);
        put(grid.directionStepX, stepX);
        put(grid.directionStepY, stepY);
    }
    return true;
}

// --- Shading -----------------------------------------------------------------

struct Shading {
    const RayScene* scene = nullptr;
    const Lighting* lighting = nullptr;
    const std::vector<const Surface*>* surfaces = nullptr;
    const SecondaryRays* secondary = nullptr;
    const SampledLights* sampled = nullptr;
    bool smooth = true; // vertex normals shade; else each polygon is flat
};

// The light a point of a surface takes from one light, with its shadow.
Rgb lightAt(const Shading& s, const Light& light, const Surface& surface, Vec point, Vec normal, Vec view)
{
    Vec toLight;
    double distance = std::numeric_limits<double>::infinity();
    double strength = 1.0;
    if (light.kind == LightKind::Distant) {
        toLight = light.toward;
    } else {
        const Vec d = light.location - point;
        distance = length(d);
        if (distance == 0.0) return {};
        toLight = d * (1.0 / distance);
        strength = attenuation(light.fallOff, distance);
        if (light.kind == LightKind::Spot) {
            const double c = dot(toLight * -1.0, light.toward);
            if (c < light.cosOuter) return {};
            if (c < light.cosInner && light.cosInner > light.cosOuter) {
                const double f = (c - light.cosOuter) / (light.cosInner - light.cosOuter);
                strength *= f * f * (3.0 - 2.0 * f);
            }
            if (light.beam > 0.0) strength *= std::pow(std::max(0.0, c), light.beam);
        }
    }
    const double lambert = dot(normal, toLight);
    if (lambert <= 0.0 || strength <= 0.0) return {};
    double through[3] = {1.0, 1.0, 1.0}; // what transparent shadows let through
    if (light.shadows && surface.receives) {
        Ray shadow;
        const double eps = 1e-6 * (1.0 + length(point));
        const Vec from = point + normal * (eps * 10.0);
        shadow.origin[0] = from.x;
        shadow.origin[1] = from.y;
        shadow.origin[2] = from.z;
        shadow.direction[0] = toLight.x;
        shadow.direction[1] = toLight.y;
        shadow.direction[2] = toLight.z;
        shadow.tnear = eps;
        shadow.tfar = std::isinf(distance) ? distance : distance * (1.0 - 1e-9) - eps;
        // A soft shadow casts several rays over the light's disk; each lets
        // through what the transparent surfaces on its way pass.
        thread_local std::vector<Ray> rays;
        shadowRays(shadow, light.soft, rays);
        double passed[3] = {0.0, 0.0, 0.0};
        for (const Ray& ray : rays) {
            double filter[3] = {1.0, 1.0, 1.0};
            if (!s.secondary->shadowPasses(*s.scene, ray, filter)) continue;
            for (int k = 0; k < 3; ++k) passed[k] += filter[k];
        }
        if (passed[0] <= 0.0 && passed[1] <= 0.0 && passed[2] <= 0.0) return {};
        for (int k = 0; k < 3; ++k) through[k] = passed[k] / double(rays.size());
    }
    Rgb out = surface.colour * light.colour * (surface.diffuse * lambert * strength);
    if (surface.specular > 0.0) {
        const Vec half = unit(toLight + view);
        const double n = std::max(0.0, dot(normal, half));
        out = out + surface.specularColour * light.colour *
                        (surface.specular * std::pow(n, surface.exponent) * strength);
    }
    return out * Rgb{through[0], through[1], through[2]};
}

// The surface with the colour its pattern gives at the hit, and the
// reflectance its decal gives there: the factors of the reflectances it
// shows in their shares, and the unlit look of the one most of it is.
const Surface& withPattern(const Surface& stored, const RayHit& hit, Surface& out)
{
    PatternPoint at;
    const double side = hit.frontFacing ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k) {
        at.point[k] = hit.point[k];
        at.normal[k] = hit.geometricNormal[k] * side;
    }
    at.hasTexCoords = hit.hasTexCoords;
    at.u = hit.u;
    at.v = hit.v;
    out = stored;
    if (stored.pattern != nullptr) {
        double rgb[3];
        patternColour(*stored.pattern, at, rgb);
        out.colour = {rgb[0], rgb[1], rgb[2]};
    }
    if (stored.finishes != nullptr) {
        double shares[kMaxReflectanceLeaves];
        reflectanceShares(*stored.finishes, at, shares);
        out.ambient = out.diffuse = out.specular = out.exponent = 0.0;
        out.specularColour = {};
        double most = -1.0;
        const size_t count = reflectanceLeaves(*stored.finishes).size();
        for (size_t i = 0; i < count; ++i) {
            const Surface& v = stored.variants[i];
            out.ambient += v.ambient * shares[i];
            out.diffuse += v.diffuse * shares[i];
            out.specular += v.specular * shares[i];
            out.exponent += v.exponent * shares[i];
            out.specularColour = out.specularColour + v.specularColour * shares[i];
            if (shares[i] > most) {
                most = shares[i];
                out.constant = v.constant;
            }
        }
    }
    return out;
}

// The light of the sampled kinds, each sample lit as a point or distant light.
Rgb sampledLightAt(const Shading& s, const Surface& surface, const RayHit& hit, Vec normal, Vec view)
{
    thread_local std::vector<LightSample> samples;
    s.sampled->samplesAt(hit.point, samples);
    Rgb out;
    for (const LightSample& sample : samples) {
        Light light;
        light.kind = sample.distant ? LightKind::Distant : LightKind::Point;
        (sample.distant ? light.toward : light.location) = vec(sample.position);
        light.colour = {sample.colour[0], sample.colour[1], sample.colour[2]};
        light.fallOff = sample.fallOff;
        light.shadows = sample.shadows;
        light.soft = sample.soft;
        out = out + lightAt(s, light, surface, vec(hit.point), normal, view);
    }
    return out;
}

Rgb shadeHit(const Shading& s, const RayHit& hit, Vec direction)
{
    const Surface& stored = *(*s.surfaces)[hit.item];
    Surface patterned;
    const Surface& surface = stored.pattern != nullptr || stored.finishes != nullptr
                                 ? withPattern(stored, hit, patterned)
                                 : stored;
    Vec normal = vec(s.smooth ? hit.shadingNormal : hit.geometricNormal);
    Vec geometric = vec(hit.geometricNormal);
    // Both sides of a surface are lit: the normals turn to face the eye.
    if (!hit.frontFacing) {
        normal = normal * -1.0;
        geometric = geometric * -1.0;
    }
    if (dot(normal, geometric) <= 0.0) normal = geometric;
    double turned[3] = {normal.x, normal.y, normal.z};
    s.secondary->bump(hit, turned);
    normal = vec(turned);
    const Vec view = unit(direction * -1.0);
    // A constant surface shows its colour unlit.
    Rgb out = surface.constant ? surface.colour : surface.colour * s.lighting->ambient * surface.ambient;
    for (const Light& light : s.lighting->lights)
        if (!surface.constant) out = out + lightAt(s, light, surface, vec(hit.point), normal, view);
    if (!surface.constant && s.sampled != nullptr && !s.sampled->empty())
        out = out + sampledLightAt(s, surface, hit, normal, view);
    double rgb[3] = {out.r, out.g, out.b};
    const double along[3] = {direction.x, direction.y, direction.z};
    s.secondary->finish(*s.scene, hit, along, turned, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

} // namespace

void backgroundColour(const Shader* background, double down, uint8_t out[3])
{
    out[0] = out[1] = out[2] = 0;
    for (int depth = 0; background != nullptr && shaderIsLive(background) && depth <= 4; ++depth) {
        const std::string& name = background->prototype->name;
        Rgb c;
        if (name == "plain") {
            if (!argColour(background, "colour", c)) return;
        } else if (name == "graduated") {
            Rgb top, bottom;
            if (!argColour(background, "top colour", top) ||
                !argColour(background, "bottom colour", bottom))
                return;
            c = top + (bottom + top * -1.0) * down;
        } else if (name == "ray cube") {
            Value v;
            if (shaderGetArg(background, "primary shader", v) != kOk) return;
            background = v.shader;
            continue;
        } else {
            return;
        }
        out[0] = byte(c.r);
        out[1] = byte(c.g);
        out[2] = byte(c.b);
        return;
    }
}

namespace {

// The second pass of an anti-aliased render: the pixels the sampling marks
// take the mean of a grid of rays spread over them, reporting its progress
// in the range its options give.
template <typename Trace>
Status refinePixels(const PixelSampling& sampling, const PixelRect& area, const std::vector<uint32_t>& items,
                    const TileOptions& options, const Trace& trace, Image* frame)
{
    const int bytes = frame->bitsPerPixel / 8;
    std::vector<uint8_t> marks;
    // Nothing to sample again makes no second pass.
    if (pixelsToRefine(sampling, frame->width, frame->height, area, items, frame->data.get(),
                       frame->bytesPerRow, bytes, marks) == 0) {
        reportProgress(progressWord(kProgressStep, options.process, options.module),
                       Value::ofDFloat(options.progressTo));
        return kOk;
    }
    // The marked pixels in a row of their own, so that the workers start
    // once for them all.
    std::vector<uint32_t> marked;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != 0) marked.push_back(uint32_t(i));
    TileOptions pass = options;
    pass.useSubImage = false;
    pass.bandRows = 0;
    const int n = sampling.grid;
    return renderTiles(int(marked.size()), 1, pass, [&](int index, int, int) {
        const int x = int(marked[size_t(index)] % uint32_t(frame->width));
        const int y = int(marked[size_t(index)] / uint32_t(frame->width));
        int sum[3] = {0, 0, 0};
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                uint8_t c[3];
                trace(x + (i + 0.5) / n - 0.5, y + (j + 0.5) / n - 0.5, y, c);
                for (int k = 0; k < 3; ++k)
                    sum[k] += c[k];
            }
        uint8_t* pixel = frame->data.get() + size_t(y) * frame->bytesPerRow + size_t(x) * bytes;
        for (int k = 0; k < std::min(bytes, 3); ++k)
            pixel[k] = uint8_t((sum[k] + n * n / 2) / (n * n));
    });
}

// The polylines of the list (curves and the paths of line lights), drawn
// over the picture in their colour, unlit, at their width in pixels, where
// no surface of the scene lies in front of them.
void drawWires(const PrimitiveReference* list, const RayScene* scene, const RayGrid& grid, const ViewInfo& view,
               const PixelRect& clipped, Image* frame)
{
    if (list == nullptr) return;
    const auto dot = [](const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const bool parallel = dot(grid.directionStepX, grid.directionStepX) == 0.0;
    const double* sx = parallel ? grid.originStepX : grid.directionStepX;
    const double* sy = parallel ? grid.originStepY : grid.directionStepY;
    const double sxx = dot(sx, sx), syy = dot(sy, sy);
    if (sxx <= 0.0 || syy <= 0.0) return;
    // The line of sight: the direction less its parts along the steps.
    double forward[3];
    for (int k = 0; k < 3; ++k)
        forward[k] = grid.direction[k] - dot(grid.direction, sx) / sxx * sx[k] - dot(grid.direction, sy) / syy * sy[k];
    const double ff = dot(forward, forward);
    if (ff <= 0.0) return;
    // A point's place in the picture and its ray parameter; false behind
    // the eye.
    const auto project = [&](const double p[3], double& px, double& py, double& t) {
        double r[3] = {p[0] - grid.origin[0], p[1] - grid.origin[1], p[2] - grid.origin[2]};
        if (parallel) {
            px = dot(r, sx) / sxx;
            py = dot(r, sy) / syy;
            t = dot(r, grid.direction) / dot(grid.direction, grid.direction);
            return true;
        }
        t = dot(r, forward) / ff;
        if (t <= 0.0) return false;
        double q[3];
        for (int k = 0; k < 3; ++k) q[k] = r[k] / t - grid.direction[k];
        px = dot(q, sx) / sxx;
        py = dot(q, sy) / syy;
        return true;
    };
    // Whether a surface lies in front of the wire's point at (px, py).
    const auto hidden = [&](double px, double py, double t) {
        if (scene == nullptr) return false;
        Ray ray;
        for (int k = 0; k < 3; ++k) {
            ray.origin[k] = grid.origin[k] + px * grid.originStepX[k] + py * grid.originStepY[k];
            ray.direction[k] = grid.direction[k] + px * grid.directionStepX[k] + py * grid.directionStepY[k];
        }
        if (!view.autoClipping) {
            ray.tnear = view.nearDistance;
            ray.tfar = view.farDistance;
        }
        RayHit hit;
        return scene->intersect(ray, hit) && hit.t < t * (1.0 - 1e-6) - 1e-9;
    };
    const int bytes = frame->bitsPerPixel / 8;
    const uint32_t count = primitiveReferenceCount(list);
    for (uint32_t i = 0; i < count; ++i) {
        const Primitive* p = primitiveReferenceGet(list, i);
        // The geometry in place: the surfaces' arrays are not copied.
        PrimitiveGeometry info;
        if (p == nullptr || !primitiveGeometry(p, info) || info.kind != kPolyLinePrimitive || info.vertexCount < 2 ||
            info.positions == nullptr)
            continue;
        Rgb colour{1, 1, 1};
        if (const Shader* c = primitiveGetShader(p, kColourClass)) argColour(c, "colour", colour);
        const uint8_t rgb[3] = {byte(colour.r), byte(colour.g), byte(colour.b)};
        uint32_t lineWidth = 1;
        if (Value w; primitivePropertyGet(p, kLineWidthProperty, w) == kOk) lineWidth = w.u32;
        const int width = int(std::clamp<uint32_t>(lineWidth, 1u, 64u));
        const auto paint = [&](double px, double py) {
            const int x0 = int(std::floor(px + 0.5)) - (width - 1) / 2, y0 = int(std::floor(py + 0.5)) - (width - 1) / 2;
            for (int y = std::max(y0, clipped.top); y <= std::min(y0 + width - 1, clipped.bottom); ++y)
                for (int x = std::max(x0, clipped.left); x <= std::min(x0 + width - 1, clipped.right); ++x)
                    std::memcpy(frame->data.get() + size_t(y) * frame->bytesPerRow + size_t(x) * bytes, rgb,
                                size_t(std::min(bytes, 3)));
        };
        for (uint32_t v = 0; v + 1 < info.vertexCount; ++v) {
            const double a[3] = {info.positions[3 * v], info.positions[3 * v + 1], info.positions[3 * v + 2]};
            const double b[3] = {info.positions[3 * v + 3], info.positions[3 * v + 4], info.positions[3 * v + 5]};
            double ax, ay, at, bx, by, bt;
            if (!project(a, ax, ay, at) || !project(b, bx, by, bt)) continue;
            // Samples half a pixel apart along the segment.
            const double steps = std::min(1e5, std::ceil(2.0 * std::hypot(bx - ax, by - ay)));
            for (double k = 0; k <= steps; ++k) {
                const double f = steps > 0 ? k / steps : 0.0;
                const double px = ax + (bx - ax) * f, py = ay + (by - ay) * f;
                if (px < clipped.left - width || px > clipped.right + width || py < clipped.top - width ||
                    py > clipped.bottom + width)
                    continue;
                double point[3];
                for (int c = 0; c < 3; ++c) point[c] = a[c] + (b[c] - a[c]) * f;
                double qx, qy, t;
                if (!project(point, qx, qy, t) || hidden(qx, qy, t)) continue;
                paint(qx, qy);
            }
        }
    }
}

} // namespace

Status renderView(const ViewInfo& view, const ShadeRequest& request, Image* frame, const PixelRect& area,
                  std::vector<bool>& rowsDone, std::string& error)
{
    rowsDone.assign(size_t(frame->height), false);
    PixelRect clipped = area;
    clipped.left = std::max(clipped.left, 0);
    clipped.top = std::max(clipped.top, 0);
    clipped.right = std::min(clipped.right, frame->width - 1);
    clipped.bottom = std::min(clipped.bottom, frame->height - 1);

    // The scene, the surfaces of its items and the lights, gathered here.
    std::unique_ptr<RayScene> scene;
    std::vector<Surface> kinds;
    PatternSet patterns; // what the surfaces' patterns read, for the whole render
    std::deque<std::vector<Surface>> variants;
    std::vector<const Surface*> surfaces;
    const PrimitiveReference* list = primitiveListGet();
    RayGrid grid;
    const bool camera = cameraGrid(view, grid);
    if ((request.surfaces || request.edges.draw) && camera && list != nullptr &&
        primitiveReferenceCount(list) > 0) {
        scene = RayScene::build(list, RaySceneOptions(), error);
        if (scene == nullptr) return kFailed;
        // Primitives of one colour, reflectance, shadow flag and texture
        // space share a surface.
        std::map<std::tuple<const Shader*, const Shader*, bool, const Shader*>, size_t> byShaders;
        const uint32_t count = primitiveReferenceCount(list);
        std::vector<size_t> index(count);
        std::tuple<const Shader*, const Shader*, bool, const Shader*> lastKey{};
        for (uint32_t i = 0; i < count; ++i) {
            const Primitive* p = primitiveReferenceGet(list, i);
            int32_t cast = 1, receive = 1, sides = 0, backDrop = 0;
            primitiveGetFlags(p, cast, receive, sides, backDrop);
            const auto key =
                std::make_tuple(primitiveGetShader(p, kColourClass), primitiveGetShader(p, kReflectanceClass),
                                receive != 0, primitiveGetShader(p, kTextureSpaceClass));
            // Neighbours in a list mostly share their material.
            if (i > 0 && key == lastKey) {
                index[i] = index[i - 1];
                continue;
            }
            const auto [it, fresh] = byShaders.try_emplace(key, kinds.size());
            if (fresh) kinds.push_back(readSurface(p, patterns, variants));
            index[i] = it->second;
            lastKey = key;
        }
        surfaces.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            surfaces[i] = &kinds[index[i]];
    }
    const Lighting lighting = gatherLights(request.shadows, vec(view.eye));
    const std::unique_ptr<SecondaryRays> secondary = SecondaryRays::prepare(
        list, secondaryLimitsOf(request.style), view, grid, frame->width, frame->height);
    const std::unique_ptr<SampledLights> sampled = SampledLights::gather(request.shadows);
    const Shading shading{scene.get(), &lighting, &surfaces, secondary.get(), sampled.get(), request.smoothing};
    secondary->setShade([&shading](const RayHit& hit, const double direction[3], double rgb[3]) {
        const Rgb c = shadeHit(shading, hit, vec(direction));
        rgb[0] = c.r;
        rgb[1] = c.g;
        rgb[2] = c.b;
    });
    // The background's colour of each row.
    std::vector<std::array<uint8_t, 3>> backdrop(size_t(frame->height));
    for (int y = 0; y < frame->height; ++y)
        backgroundColour(backgroundGet(), frame->height > 1 ? double(y) / (frame->height - 1) : 0.0,
                         backdrop[size_t(y)].data());

    const int bytes = frame->bitsPerPixel / 8;
    const int areaWidth = clipped.right - clipped.left + 1;
    std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[size_t(std::max(1, frame->height))]);
    for (int y = 0; y < frame->height; ++y)
        done[y] = 0;
    TileOptions options;
    options.useSubImage = true;
    options.subImage = clipped;
    // At most 32 bands: a small render asks the interrupt about every row,
    // a large one starts its workers few times.
    const int areaRows = std::max(1, clipped.bottom - clipped.top + 1);
    options.bandRows = (areaRows + 31) / 32;
    // The colour of the ray through the point (px, py) of the picture, in
    // pixels, over row y's background; the item it met, or kNoItem.
    const auto trace = [&](double px, double py, int y, uint8_t colour[3]) {
        uint32_t item = kNoItem;
        if (scene != nullptr) {
            Ray ray;
            for (int k = 0; k < 3; ++k) {
                ray.origin[k] = grid.origin[k] + px * grid.originStepX[k] + py * grid.originStepY[k];
                ray.direction[k] =
                    grid.direction[k] + px * grid.directionStepX[k] + py * grid.directionStepY[k];
            }
            if (!view.autoClipping) {
                // The direction's share along the line of sight is 1.
                ray.tnear = view.nearDistance;
                ray.tfar = view.farDistance;
            }
            RayHit hit;
            if (scene->intersect(ray, hit)) {
                const Rgb c = shadeHit(shading, hit, vec(ray.direction));
                colour[0] = byte(c.r);
                colour[1] = byte(c.g);
                colour[2] = byte(c.b);
                item = hit.item;
            }
        }
        if (item == kNoItem && secondary->ownsBackground())
            secondary->background(std::clamp(int(std::floor(px + 0.5)), 0, frame->width - 1), y, colour);
        else if (item == kNoItem)
            std::memcpy(colour, backdrop[size_t(y)].data(), 3);
        return item;
    };
    // An anti-aliased render keeps the item of each pixel for its second pass.
    const bool antiAliased = request.surfaces && request.sampling.grid > 1;
    // The first pass reports up to 90 %, the anti-aliasing or the edges the
    // rest, so that the render reports one rising percentage.
    constexpr double kFirstPassShare = 90.0;
    TileOptions rest = options;
    if (antiAliased || request.edges.draw) {
        options.progressTo = kFirstPassShare;
        rest.progressFrom = kFirstPassShare;
    }
    std::vector<uint32_t> items(antiAliased ? size_t(frame->width) * size_t(frame->height) : 0, kNoItem);
    Status result = renderTiles(frame->width, frame->height, options, [&](int x, int y, int) {
        if (request.surfaces) {
            uint8_t colour[3];
            const uint32_t item = trace(x, y, y, colour);
            if (antiAliased) items[size_t(y) * size_t(frame->width) + size_t(x)] = item;
            uint8_t* row = frame->data.get() + size_t(y) * frame->bytesPerRow;
            std::memcpy(row + size_t(x) * bytes, colour, size_t(std::min(bytes, 3)));
        }
        done[y].fetch_add(1, std::memory_order_relaxed);
    });
    if (antiAliased && result == kOk)
        result = refinePixels(request.sampling, clipped, items, rest, trace, frame);
    std::vector<uint8_t> painted;
    if (request.edges.draw && scene != nullptr && result == kOk)
        result = drawEdges(*scene, grid, view.autoClipping ? 0.0 : view.nearDistance,
                           view.autoClipping ? std::numeric_limits<double>::infinity() : view.farDistance,
                           request.edges, rest, clipped, frame,
                           request.edgePixels ? *request.edgePixels : painted);
    if (camera && result == kOk) drawWires(list, scene.get(), grid, view, clipped, frame);
    for (int y = clipped.top; y <= clipped.bottom; ++y)
        rowsDone[size_t(y)] = done[y].load() == areaWidth;
    return result;
}

} // namespace engine
