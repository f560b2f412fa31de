// Secondary rays and the surroundings they see. The optics of each item
// (mirror and environment factors, transparency, rough displacement) and
// the pictures of backgrounds and masks are copied here before the workers
// start; a worker keeps the depth of the ray it is tracing in thread-local
// counters, so that the shading it calls back for a hit can send the next
// bounce without being told how deep it is.
#include "render_engine/ray_secondary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "render_engine/ray_pictures.h"
#include "render_engine/render_engine_internal.h"
#include "render_engine/ray_args.h"
#include "render_engine/ray_vectors.h"

namespace engine {

namespace {

void put(double out[3], Vec v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec reflect(Vec d, Vec n)
{
    return d - n * (2.0 * dot(d, n));
}

Rgb mix(Rgb a, Rgb b, Rgb share)
{
    return {a.r + (b.r - a.r) * share.r, a.g + (b.g - a.g) * share.g, a.b + (b.b - a.b) * share.b};
}
double largest(Rgb c)
{
    return std::max({c.r, c.g, c.b});
}

const Shader* readShader(const Shader* shader, const char* name)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kShader) return nullptr;
    return v.shader;
}

// A picture's colour at (s, t), 0 to 1 across it from its top left corner.
Rgb colourAt(const Picture& picture, double s, double t)
{
    const uint8_t* p = picture.pixel(s, t);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

enum class Transparency { None, Plain, Mask, Square };

struct Optics {
    double mirror = 0.0;
    double environment = 0.0; // the environment reflectance's factor
    const Environment* reflected = nullptr;
    Transparency transparency = Transparency::None;
    Rgb through; // plain: the colour let through
    double index = 1.0;
    bool sheet = false; // a polygon or disk: no thickness to bend the light in
    Picture mask;       // wrapped mask: its brightness is the opaqueness
    bool invert = false;
    double sMin = 0, sMax = 1, tMin = 0, tMax = 1, sFuzz = 0, tFuzz = 0;
    double amplitude = 0.0, scale = 1.0; // rough displacement
    bool casts = true;
    bool any() const
    {
        return mirror > 0.0 || environment > 0.0 || transparency != Transparency::None || amplitude > 0.0;
    }
};

// 0 outside [low, high], 1 inside, rising over `fuzz` within the edges.
double inside(double v, double low, double high, double fuzz)
{
    if (fuzz <= 0.0) return v >= low && v <= high ? 1.0 : 0.0;
    return std::clamp((v - low) / fuzz, 0.0, 1.0) * std::clamp((high - v) / fuzz, 0.0, 1.0);
}

double wrap(double v)
{
    return v - std::floor(v);
}

// The colour a surface lets through at a hit, 0 (opaque) to 1 a channel.
Rgb transmission(const Optics& o, const RayHit& hit)
{
    switch (o.transparency) {
    case Transparency::Plain:
        return o.through;
    case Transparency::Mask: {
        if (o.mask.empty()) return {};
        const Rgb c = colourAt(o.mask, wrap(hit.u), 1.0 - wrap(hit.v));
        double opaque = (c.r + c.g + c.b) / 3.0;
        if (o.invert) opaque = 1.0 - opaque;
        return {1.0 - opaque, 1.0 - opaque, 1.0 - opaque};
    }
    case Transparency::Square: {
        const double opaque = inside(hit.u, o.sMin, o.sMax, o.sFuzz) * inside(hit.v, o.tMin, o.tMax, o.tFuzz);
        return {1.0 - opaque, 1.0 - opaque, 1.0 - opaque};
    }
    default:
        return {};
    }
}

// Smooth noise of our own, -1 to 1: values at the integer lattice from a
// hash, blended with a smooth step.
double lattice(int64_t x, int64_t y, int64_t z, uint32_t seed)
{
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^
                 uint64_t(z) * 0x165667B19E3779F9ull ^ seed;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return double(h >> 11) / double(1ull << 52) - 1.0;
}
double noise(Vec p, uint32_t seed)
{
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int64_t ix = int64_t(fx), iy = int64_t(fy), iz = int64_t(fz);
    auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double u = smooth(p.x - fx), v = smooth(p.y - fy), w = smooth(p.z - fz);
    double out = 0.0;
    for (int c = 0; c < 8; ++c) {
        const int dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
        out +=
            (dx ? u : 1 - u) * (dy ? v : 1 - v) * (dz ? w : 1 - w) * lattice(ix + dx, iy + dy, iz + dz, seed);
    }
    return out;
}

// What a miss shows: a background shader's look.
enum class Look { Black, Plain, Graduated, Picture, Environment };
struct Surround {
    Look look = Look::Black;
    Rgb colour, top, bottom;
    Picture picture;
};

Surround surroundOf(const Shader* background)
{
    Surround s;
    if (background == nullptr || !shaderIsLive(background)) return s;
    const std::string& name = background->prototype->name;
    if (name == "plain") {
        if (argColour(background, "colour", s.colour)) s.look = Look::Plain;
    } else if (name == "graduated") {
        if (argColour(background, "top colour", s.top) && argColour(background, "bottom colour", s.bottom))
            s.look = Look::Graduated;
    } else if (name == "scaled image") {
        s.picture = pictureOf(background);
        if (!s.picture.empty()) s.look = Look::Picture;
    } else if (name == "environment") {
        s.look = Look::Environment;
    }
    return s;
}

enum RayKind { kPrimary, kReflected, kRefracted, kKinds };

struct Depth {
    int bounces = 0, reflections = 0, refractions = 0;
    double weight = 1.0;
};
thread_local Depth t_depth;

} // namespace

struct SecondaryRays::Impl {
    SecondaryLimits limits;
    std::vector<Optics> kinds;
    std::vector<uint32_t> itemKind; // into kinds; kNoItem for a plain opaque item
    bool anyOptics = false;
    Surround surround[kKinds];
    const Environment* environment = nullptr;
    std::vector<Environment*> ownEnvironments;
    RayGrid grid;
    int width = 1, height = 1;
    Vec right{1, 0, 0}, up{0, 0, 1};
    Rgb fog;
    double fogDensity = 0.0; // a unit of model length

    ~Impl()
    {
        for (Environment* e : ownEnvironments)
            environmentDestroy(e);
    }
    const Optics* optics(uint32_t item) const
    {
        if (item >= itemKind.size() || itemKind[item] == kNoItem) return nullptr;
        return &kinds[itemKind[item]];
    }
    Rgb miss(RayKind kind, Vec origin, Vec direction) const;
    Optics read(const Primitive* primitive);
};

Rgb SecondaryRays::Impl::miss(RayKind kind, Vec origin, Vec direction) const
{
    const Surround& s = surround[kind];
    const Vec d = unit(direction);
    double across = 0.5, down = 0.5;
    if (s.look == Look::Graduated || s.look == Look::Picture) {
        // Where a pinhole camera's picture shows the direction, the picture
        // seen through clear glass stays where it is. Directions it does not
        // see (behind it, or every one but its own in a parallel view) lie
        // on the pictures laid around the view: across by the share along
        // the camera's right, down by the share along its up.
        const Vec stepX = vec(grid.directionStepX), stepY = vec(grid.directionStepY);
        const Vec forward =
            unit(vec(grid.direction) + stepX * (0.5 * (width - 1)) + stepY * (0.5 * (height - 1)));
        const double ahead = dot(d, forward);
        if (dot(stepX, stepX) > 0.0 && dot(stepY, stepY) > 0.0 && ahead > 1e-9) {
            const Vec offset =
                d * (1.0 / ahead) *
                    length(vec(grid.direction) + stepX * (0.5 * (width - 1)) + stepY * (0.5 * (height - 1))) -
                vec(grid.direction);
            const double x = dot(offset, stepX) / dot(stepX, stepX),
                         y = dot(offset, stepY) / dot(stepY, stepY);
            across = std::clamp((x + 0.5) / width, 0.0, 1.0);
            down = std::clamp(height > 1 ? y / (height - 1) : 0.0, 0.0, 1.0);
            if (s.look == Look::Picture) down = std::clamp((y + 0.5) / height, 0.0, 1.0);
        } else {
            across = 0.5 + 0.5 * dot(d, right);
            down = 0.5 - 0.5 * dot(d, up);
        }
    }
    switch (s.look) {
    case Look::Plain:
        return s.colour;
    case Look::Graduated:
        return mix(s.top, s.bottom, {down, down, down});
    case Look::Picture:
        return colourAt(s.picture, across, down);
    case Look::Environment: {
        double o[3], dir[3], rgb[3];
        put(o, origin);
        put(dir, d);
        if (!environmentSample(environment, o, dir, rgb)) return {};
        return {rgb[0], rgb[1], rgb[2]};
    }
    default:
        return {};
    }
}

Optics SecondaryRays::Impl::read(const Primitive* primitive)
{
    Optics o;
    if (const Shader* r = primitiveGetShader(primitive, kReflectanceClass)) {
        const std::string& name = r->prototype->name;
        if (name == "mirror") {
            o.mirror = std::clamp(argNumber(r, "mirror factor", 0.0), 0.0, 1.0);
        } else if (name == "environment") {
            o.environment = std::clamp(argNumber(r, "reflection factor", 0.0), 0.0, 1.0);
            // Its own picture when it names one, else the render's environment.
            o.reflected = environment;
            Value v;
            if (shaderGetArg(r, "file name", v) == kOk && v.type == kString && v.text != nullptr &&
                *v.text != '\0') {
                Image* image = imageRead(v.text);
                uint32_t type = 0;
                if (image != nullptr && environmentDetectMapType(image, type) == kOk) {
                    Image* one[1] = {image};
                    if (Environment* e = environmentCreate(one, 1, type)) {
                        ownEnvironments.push_back(e);
                        o.reflected = e;
                    }
                }
                if (o.reflected == environment) warnUnreadPicture(r, v.text);
                if (image != nullptr) imageDestroy(image);
            }
            if (o.reflected == nullptr) o.environment = 0.0;
        }
    }
    if (const Shader* t = primitiveGetShader(primitive, kTransparencyClass)) {
        const std::string& name = t->prototype->name;
        if (name == "plain") {
            // Its colour is the surface's opaqueness, a channel at a time:
            // white is opaque (the transparency of a material made empty),
            // black clear glass.
            Rgb c{0.5, 0.5, 0.5};
            argColour(t, "colour", c);
            o.through = {1.0 - std::clamp(c.r, 0.0, 1.0), 1.0 - std::clamp(c.g, 0.0, 1.0),
                         1.0 - std::clamp(c.b, 0.0, 1.0)};
            o.index = std::max(1e-3, argNumber(t, "refractive index", 1.0));
            if (largest(o.through) > 0.0) o.transparency = Transparency::Plain;
        } else if (name == "wrapped mask") {
            o.mask = pictureOf(t);
            o.invert = argNumber(t, "invert", 0.0) != 0.0;
            if (!o.mask.empty()) o.transparency = Transparency::Mask;
        } else if (name == "wrapped square") {
            o.sMin = argNumber(t, "s min", 0.0);
            o.sMax = argNumber(t, "s max", 1.0);
            o.tMin = argNumber(t, "t min", 0.0);
            o.tMax = argNumber(t, "t max", 1.0);
            o.sFuzz = std::max(0.0, argNumber(t, "s fuzz", 0.0));
            o.tFuzz = std::max(0.0, argNumber(t, "t fuzz", 0.0));
            o.transparency = Transparency::Square;
        }
    }
    if (const Shader* d = primitiveGetShader(primitive, kDisplacementClass)) {
        const std::string& name = d->prototype->name;
        if (name == "rough" || name == "casting" || name == "dented") {
            double a = argNumber(d, "amplitude", -1.0);
            if (a < 0.0) {
                // The older kinds keep their amplitudes under their own names.
                const double casting = argNumber(d, "casting amplitude", -1.0);
                const double dented = argNumber(d, "dented amplitude", -1.0);
                a = casting >= 0.0 && dented >= 0.0 ? 0.5 * (casting + dented)
                                                    : std::max({casting, dented, 0.0});
            }
            o.amplitude = std::max(0.0, a);
            o.scale = std::max(1e-9, argNumber(d, "scale", 1.0));
        }
    }
    int32_t cast = 1, receive = 1, sides = 0, backDrop = 0;
    if (primitiveGetFlags(primitive, cast, receive, sides, backDrop) == kOk) o.casts = cast != 0;
    PrimitiveGeometry geometry;
    o.sheet = primitiveGeometry(primitive, geometry) &&
              (geometry.kind == kPolygonPrimitive || geometry.kind == kDiskPrimitive);
    return o;
}

constexpr uint32_t kMostBounces = 64;

SecondaryLimits secondaryLimitsOf(const Shader* style)
{
    SecondaryLimits limits;
    if (style == nullptr || !shaderIsLive(style)) return limits;
    const std::string& name = style->prototype->name;
    if (name == "photorealistic") {
        limits.reflections = argNumber(style, "reflections", 1.0) != 0.0;
        limits.transparency = argNumber(style, "transparency", 1.0) != 0.0;
        limits.maxReflections = uint32_t(std::clamp(argNumber(style, "max reflections", 5.0), 0.0, 64.0));
        limits.maxRefractions = uint32_t(std::clamp(argNumber(style, "max refractions", 5.0), 0.0, 64.0));
        limits.maxBounces = uint32_t(std::clamp(argNumber(style, "max ray bounces", 5.0), 0.0, 64.0));
        limits.minContribution = std::max(0.0, argNumber(style, "min ray contribution", 0.0));
        // The world gives the style its own maxima only when they override
        // the global one of reflections, which then bounds both.
        Value global;
        if (argNumber(style, "override global bounces", 0.0) == 0.0 && controlGet(0xC0013, global) == kOk &&
            global.type == kUInt32 && global.u32 > 0)
            limits.maxReflections = limits.maxRefractions = global.u32;
    } else if (name == "IIR") {
        limits.reflections = limits.transparency = true;
        limits.maxReflections = limits.maxRefractions = limits.maxBounces = 5;
    } else {
        return limits;
    }
    // At most the styles' own bound: a style read from a file may ask for
    // any number, and a ray between two mirrors would go on as deep as it
    // is let.
    limits.maxReflections = std::min(limits.maxReflections, kMostBounces);
    limits.maxRefractions = std::min(limits.maxRefractions, kMostBounces);
    limits.maxBounces = std::min(limits.maxBounces, kMostBounces);
    Value shadows;
    limits.transparentShadows = limits.transparency && controlGet(0x50007, shadows) == kOk &&
                                shadows.type == kBoolean && shadows.i32 != 0;
    return limits;
}

SecondaryRays::SecondaryRays(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SecondaryRays::~SecondaryRays() = default;

std::unique_ptr<SecondaryRays> SecondaryRays::prepare(const PrimitiveReference* list,
                                                      const SecondaryLimits& limits, const ViewInfo& view,
                                                      const RayGrid& grid, int width, int height)
{
    auto impl = std::make_unique<Impl>();
    impl->limits = limits;
    impl->grid = grid;
    impl->width = std::max(1, width);
    impl->height = std::max(1, height);
    impl->environment = environmentGet();
    const Shader* foreground = foregroundGet();
    if (foreground != nullptr && shaderIsLive(foreground) && foreground->prototype->name == "fog") {
        impl->fogDensity = std::max(0.0, argNumber(foreground, "density", 0.0));
        argColour(foreground, "colour", impl->fog);
    }
    const Vec forward = unit(vec(view.to) - vec(view.eye));
    const Vec upHint = vec(view.up);
    const Vec right =
        unit(Vec{forward.y * upHint.z - forward.z * upHint.y, forward.z * upHint.x - forward.x * upHint.z,
                 forward.x * upHint.y - forward.y * upHint.x});
    if (length(right) > 0.0) {
        impl->right = right;
        impl->up = Vec{right.y * forward.z - right.z * forward.y, right.z * forward.x - right.x * forward.z,
                       right.x * forward.y - right.y * forward.x};
    }
    // A ray cube shows one background to each kind of ray; another
    // background shows itself to all.
    const Shader* background = backgroundGet();
    const Shader* seen[kKinds] = {background, background, background};
    if (background != nullptr && shaderIsLive(background) && background->prototype->name == "ray cube") {
        const Shader* primary = readShader(background, "primary shader");
        const Shader* reflected = readShader(background, "reflected shader");
        const Shader* refracted = readShader(background, "refracted shader");
        // The secondary shader stands for the two it leaves unset, the
        // primary one for all three.
        const Shader* secondary = readShader(background, "secondary shader");
        if (secondary == nullptr) secondary = primary;
        seen[kPrimary] = primary;
        seen[kReflected] = reflected != nullptr ? reflected : secondary;
        seen[kRefracted] = refracted != nullptr ? refracted : secondary;
    }
    for (int k = 0; k < kKinds; ++k) {
        // Each shader is read once.
        const Shader* const* same = std::find(seen, seen + k, seen[k]);
        impl->surround[k] = same != seen + k ? impl->surround[same - seen] : surroundOf(seen[k]);
    }

    const uint32_t count = list != nullptr ? primitiveReferenceCount(list) : 0;
    impl->itemKind.assign(count, kNoItem);
    // Primitives of the same shaders and shadow flag share their optics.
    using Key = std::tuple<const Shader*, const Shader*, const Shader*, bool>;
    std::map<Key, uint32_t> byShaders;
    Key last{};
    for (uint32_t i = 0; i < count; ++i) {
        const Primitive* p = primitiveReferenceGet(list, i);
        int32_t cast = 1, receive = 1, sides = 0, backDrop = 0;
        primitiveGetFlags(p, cast, receive, sides, backDrop);
        const Key key{primitiveGetShader(p, kReflectanceClass), primitiveGetShader(p, kTransparencyClass),
                      primitiveGetShader(p, kDisplacementClass), cast != 0};
        if (i > 0 && key == last) {
            impl->itemKind[i] = impl->itemKind[i - 1];
            continue;
        }
        last = key;
        const auto found = byShaders.find(key);
        if (found != byShaders.end()) {
            impl->itemKind[i] = found->second;
            continue;
        }
        uint32_t kind = kNoItem;
        const Optics o = impl->read(p);
        if (o.any()) {
            kind = uint32_t(impl->kinds.size());
            impl->kinds.push_back(o);
        }
        byShaders.emplace(key, kind);
        impl->itemKind[i] = kind;
    }
    return std::unique_ptr<SecondaryRays>(new SecondaryRays(std::move(impl)));
}

void SecondaryRays::bump(const RayHit& hit, double normal[3]) const
{
    const Optics* o = m_impl->optics(hit.item);
    if (o == nullptr || o->amplitude <= 0.0) return;
    const Vec n = vec(normal);
    const Vec p = vec(hit.point) * (1.0 / o->scale);
    const Vec wobble{noise(p, 1), noise(p, 2), noise(p, 3)};
    // Only the part across the surface turns the normal.
    const Vec across = wobble - n * dot(wobble, n);
    const Vec turned = unit(n + across * o->amplitude);
    if (dot(turned, n) > 0.0) put(normal, turned);
}

namespace {

// Traces a secondary ray and restores the depth after it.
Rgb traceOn(const SecondaryRays::Impl& m, const SecondaryRays::ShadeFn& shade, const RayScene& scene,
            const Ray& ray, RayKind kind, double share)
{
    const Depth saved = t_depth;
    ++t_depth.bounces;
    (kind == kReflected ? t_depth.reflections : t_depth.refractions)++;
    t_depth.weight *= share;
    Rgb out;
    RayHit hit;
    if (scene.intersect(ray, hit) && shade) {
        double rgb[3] = {0, 0, 0};
        shade(hit, ray.direction, rgb);
        out = {rgb[0], rgb[1], rgb[2]};
    } else {
        out = m.miss(kind, vec(ray.origin), vec(ray.direction));
    }
    t_depth = saved;
    return out;
}

Ray rayFrom(Vec origin, Vec direction, double eps)
{
    Ray r;
    put(r.origin, origin);
    put(r.direction, direction);
    r.tnear = eps;
    return r;
}

// Mixes into a hit's colour what its surface reflects and lets through.
void mixOptics(const SecondaryRays::Impl& m, const SecondaryRays::ShadeFn& shade, const RayScene& scene,
               const RayHit& hit, const Optics& optics, const double direction[3], const double normal[3],
               double rgb[3])
{
    const Optics* o = &optics;
    const SecondaryLimits& limits = m.limits;
    const Vec d = unit(vec(direction)), n = vec(normal), p = vec(hit.point);
    const double eps = 1e-6 * (1.0 + length(p));
    Rgb colour{rgb[0], rgb[1], rgb[2]};
    const bool deeper = uint32_t(t_depth.bounces) < limits.maxBounces;
    if (o->environment > 0.0) {
        double from[3], along[3], seen[3];
        put(from, p);
        put(along, reflect(d, n));
        if (environmentSample(o->reflected, from, along, seen))
            colour =
                mix(colour, {seen[0], seen[1], seen[2]}, {o->environment, o->environment, o->environment});
    }
    if (o->mirror > 0.0 && limits.reflections && deeper &&
        uint32_t(t_depth.reflections) < limits.maxReflections &&
        t_depth.weight * o->mirror >= limits.minContribution) {
        const Rgb seen = traceOn(m, shade, scene, rayFrom(p + n * (eps * 10.0), reflect(d, n), eps),
                                 kReflected, o->mirror);
        colour = mix(colour, seen, {o->mirror, o->mirror, o->mirror});
    }
    const Rgb through = transmission(*o, hit);
    const double share = largest(through);
    if (share > 0.0 && limits.transparency && deeper &&
        uint32_t(t_depth.refractions) < limits.maxRefractions &&
        t_depth.weight * share >= limits.minContribution) {
        // Snell's law at the boundary: into the surface where the ray meets
        // its outside, out of it on the way back. Total internal reflection
        // sends the ray back inside. A sheet is gone through at once, as a
        // thin pane is: the light leaves it along the way it came.
        const double eta = o->sheet ? 1.0 : hit.frontFacing ? 1.0 / o->index : o->index;
        const double cosIn = std::max(0.0, -dot(d, n));
        const double k = 1.0 - eta * eta * (1.0 - cosIn * cosIn);
        const bool total = k < 0.0;
        const Vec out = total ? reflect(d, n) : unit(d * eta + n * (eta * cosIn - std::sqrt(k)));
        const Vec from = p + n * (total ? eps * 10.0 : -eps * 10.0);
        const Rgb seen = traceOn(m, shade, scene, rayFrom(from, out, eps), kRefracted, share);
        colour = mix(colour, seen, through);
    }
    rgb[0] = colour.r;
    rgb[1] = colour.g;
    rgb[2] = colour.b;
}

} // namespace

void SecondaryRays::finish(const RayScene& scene, const RayHit& hit, const double direction[3],
                           const double normal[3], double rgb[3]) const
{
    const Impl& m = *m_impl;
    const Optics* o = m.optics(hit.item);
    if (o != nullptr) mixOptics(m, m_shade, scene, hit, *o, direction, normal, rgb);
    if (m.fogDensity > 0.0) {
        const double veil = 1.0 - std::exp(-m.fogDensity * hit.t * length(vec(direction)));
        const Rgb c = mix({rgb[0], rgb[1], rgb[2]}, m.fog, {veil, veil, veil});
        rgb[0] = c.r;
        rgb[1] = c.g;
        rgb[2] = c.b;
    }
}

bool SecondaryRays::shadowPasses(const RayScene& scene, const Ray& shadow, double filter[3]) const
{
    const Impl& m = *m_impl;
    if (!m.limits.transparentShadows || m.kinds.empty()) return !scene.occluded(shadow);
    Ray ray = shadow;
    const double step =
        1e-6 * (1.0 + length(vec(shadow.origin))) / std::max(1e-300, length(vec(shadow.direction)));
    // Each surface on the way takes its share; a deep stack of them is dark.
    for (int layer = 0; layer < 64; ++layer) {
        RayHit hit;
        if (!scene.intersect(ray, hit)) return true;
        const Optics* o = m.optics(hit.item);
        const bool casts = o != nullptr ? o->casts : true;
        if (casts) {
            // An item without optics casts shadows when the scene says it
            // does: ask it along this stretch alone.
            if (o == nullptr) {
                Ray rest = ray;
                rest.tfar = hit.t + step;
                if (scene.occluded(rest)) return false;
            } else {
                const Rgb t = transmission(*o, hit);
                filter[0] *= t.r;
                filter[1] *= t.g;
                filter[2] *= t.b;
                if (std::max({filter[0], filter[1], filter[2]}) <= 1e-6) return false;
            }
        }
        ray.tnear = hit.t + step + hit.t * 1e-9;
        if (!(ray.tnear < ray.tfar)) return true;
    }
    return false;
}

bool SecondaryRays::ownsBackground() const
{
    const Look look = m_impl->surround[kPrimary].look;
    return look == Look::Picture || look == Look::Environment;
}

void SecondaryRays::background(int x, int y, uint8_t rgb[3]) const
{
    const Impl& m = *m_impl;
    const Surround& s = m.surround[kPrimary];
    Rgb c;
    if (s.look == Look::Picture) {
        // The picture stretched over the whole frame.
        c = colourAt(s.picture, (x + 0.5) / m.width, (y + 0.5) / m.height);
    } else {
        double origin[3], direction[3];
        for (int k = 0; k < 3; ++k) {
            origin[k] = m.grid.origin[k] + x * m.grid.originStepX[k] + y * m.grid.originStepY[k];
            direction[k] = m.grid.direction[k] + x * m.grid.directionStepX[k] + y * m.grid.directionStepY[k];
        }
        c = m.miss(kPrimary, vec(origin), vec(direction));
    }
    auto byte = [](double v) {
        return static_cast<uint8_t>(v <= 0.0 ? 0 : v >= 1.0 ? 255 : v * 255.0 + 0.5);
    };
    rgb[0] = byte(c.r);
    rgb[1] = byte(c.g);
    rgb[2] = byte(c.b);
}

} // namespace engine
