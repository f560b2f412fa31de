// Ray casting and shading of a render's pixels. Everything the workers read
// is gathered on the calling thread first (lights, surfaces, background), so
// that the shaders are never read from several threads.
#include "render_engine/ray_shading.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "render_engine/ray_scene.h"
#include "render_engine/ray_secondary.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vec a)
{
    return std::sqrt(dot(a, a));
}
Vec unit(Vec a)
{
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : a;
}
Vec vec(const double v[3])
{
    return {v[0], v[1], v[2]};
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};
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

bool readColour(const Shader* shader, const char* name, Rgb& out)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kColor) return false;
    out = {v.colour[0], v.colour[1], v.colour[2]};
    return true;
}
double readNumber(const Shader* shader, const char* name, double fallback)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk) return fallback;
    switch (v.type) {
    case kSFloat:
        return v.sf;
    case kDFloat:
        return v.df;
    case kInt32:
        return v.i32;
    case kUInt32:
    case kEnum:
        return v.u32;
    default:
        return fallback;
    }
}
bool readPoint(const Shader* shader, const char* name, Vec& out)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || (v.type != kPoint && v.type != kVector)) return false;
    out = vec(v.vec);
    return true;
}
bool readFlag(const Shader* shader, const char* name)
{
    Value v;
    return shaderGetArg(shader, name, v) == kOk && v.type == kBoolean && v.i32 != 0;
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
        readColour(s, "colour", colour);
        colour = colour * readNumber(s, "intensity", 1.0);
        if (name == "ambient") {
            out.ambient = out.ambient + colour;
            continue;
        }
        Light light;
        light.colour = colour;
        light.fallOff = uint32_t(readNumber(s, "fall off", 1));
        light.shadows = shadows && readFlag(s, "shadows");
        Vec to;
        readPoint(s, "location", light.location);
        const bool aimed = readPoint(s, "to", to);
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
            const double half = std::clamp(readNumber(s, "cone angle", 30.0), 0.0, 180.0) * 0.5;
            const double delta = std::clamp(readNumber(s, "cone delta angle", 0.0), 0.0, half);
            light.cosOuter = std::cos(half * kPi / 180.0);
            light.cosInner = std::cos((half - delta) * kPi / 180.0);
            light.beam = std::max(0.0, readNumber(s, "beam distribution", 0.0));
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
    surface.ambient = readNumber(reflectance, "ambient factor", surface.ambient);
    surface.diffuse = readNumber(reflectance, "diffuse factor", surface.diffuse);
    if (name == "plastic" || name == "mirror") {
        surface.specular = readNumber(reflectance, "specular factor", 0.0);
        surface.exponent = 1.0 / std::max(1e-3, readNumber(reflectance, "roughness", 0.1));
        readColour(reflectance, "specular colour", surface.specularColour);
    } else if (name == "phong") {
        surface.specular = readNumber(reflectance, "specular factor", 0.0);
        surface.exponent = std::max(1.0, readNumber(reflectance, "exponent", 20.0));
    }
}

Surface readSurface(const Primitive* primitive)
{
    Surface surface;
    // The plain colour; the other colour shaders show their own "colour"
    // argument where they have one until their patterns are drawn.
    if (const Shader* colour = primitiveGetShader(primitive, kColourClass))
        readColour(colour, "colour", surface.colour);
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
        if (!s.secondary->shadowPasses(*s.scene, shadow, through)) return {};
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

Rgb shadeHit(const Shading& s, const RayHit& hit, Vec direction)
{
    const Surface& surface = *(*s.surfaces)[hit.item];
    Vec normal = vec(hit.shadingNormal);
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
            if (!readColour(background, "colour", c)) return;
        } else if (name == "graduated") {
            Rgb top, bottom;
            if (!readColour(background, "top colour", top) ||
                !readColour(background, "bottom colour", bottom))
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
    std::vector<const Surface*> surfaces;
    const PrimitiveReference* list = primitiveListGet();
    RayGrid grid;
    const bool camera = cameraGrid(view, grid);
    if (request.surfaces && camera && list != nullptr && primitiveReferenceCount(list) > 0) {
        scene = RayScene::build(list, RaySceneOptions(), error);
        if (scene == nullptr) return kFailed;
        // Primitives of one colour, reflectance and shadow flag share a surface.
        std::map<std::tuple<const Shader*, const Shader*, bool>, size_t> byShaders;
        const uint32_t count = primitiveReferenceCount(list);
        std::vector<size_t> index(count);
        std::tuple<const Shader*, const Shader*, bool> lastKey{};
        for (uint32_t i = 0; i < count; ++i) {
            const Primitive* p = primitiveReferenceGet(list, i);
            int32_t cast = 1, receive = 1, sides = 0, backDrop = 0;
            primitiveGetFlags(p, cast, receive, sides, backDrop);
            const auto key = std::make_tuple(primitiveGetShader(p, kColourClass),
                                             primitiveGetShader(p, kReflectanceClass), receive != 0);
            // Neighbours in a list mostly share their material.
            if (i > 0 && key == lastKey) {
                index[i] = index[i - 1];
                continue;
            }
            const auto [it, fresh] = byShaders.try_emplace(key, kinds.size());
            if (fresh) kinds.push_back(readSurface(p));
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
    const Shading shading{scene.get(), &lighting, &surfaces, secondary.get()};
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
    const Status result = renderTiles(frame->width, frame->height, options, [&](int x, int y, int) {
        if (request.surfaces) {
            uint8_t colour[3];
            bool hitSomething = false;
            if (scene != nullptr) {
                Ray ray;
                for (int k = 0; k < 3; ++k) {
                    ray.origin[k] = grid.origin[k] + x * grid.originStepX[k] + y * grid.originStepY[k];
                    ray.direction[k] =
                        grid.direction[k] + x * grid.directionStepX[k] + y * grid.directionStepY[k];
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
                    hitSomething = true;
                }
            }
            if (!hitSomething && secondary->ownsBackground())
                secondary->background(x, y, colour);
            else if (!hitSomething)
                std::memcpy(colour, backdrop[size_t(y)].data(), 3);
            uint8_t* row = frame->data.get() + size_t(y) * frame->bytesPerRow;
            std::memcpy(row + size_t(x) * bytes, colour, size_t(std::min(bytes, 3)));
        }
        done[y].fetch_add(1, std::memory_order_relaxed);
    });
    for (int y = clipped.top; y <= clipped.bottom; ++y)
        rowsDone[size_t(y)] = done[y].load() == areaWidth;
    return result;
}

} // namespace engine
