// Colour patterns at the hits of a render. Each shader tree is read once,
// on the calling thread, into plain records (the texture space it is seen
// through, pictures as unpadded RGB rows); the workers only evaluate them.
//
// Texture coordinates (s, t) run across a pattern with t going down, so
// that a picture's top row lies at t = 0 and s = t = 0 is its top left
// corner, as a decal's texture space has its origin at the decal's top left
// corner. A picture repeats over each unit of s and t.
#include "render_engine/ray_textures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "render_engine/ray_pictures.h"
#include "render_engine/render_engine_internal.h"
#include "render_engine/ray_args.h"
#include "render_engine/ray_vectors.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Some unit vector at right angles to the unit vector n.
Vec across(Vec n)
{
    const Vec other = std::fabs(n.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    return unit(cross(n, other));
}

Rgb mix(Rgb a, Rgb b, double share) // share of b
{
    return {a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share};
}

// --- Reading arguments ---------------------------------------------------------

// A scale that divides: positive, else the fallback.
double argScale(const Shader* shader, const char* name, double fallback = 1.0)
{
    const double s = argNumber(shader, name, fallback);
    return s > 1e-12 ? s : fallback;
}
const Shader* argShader(const Shader* shader, const char* name)
{
    Value v;
    if (shaderGetArg(shader, name, v) != kOk || v.type != kShader || v.shader == nullptr) return nullptr;
    return shaderIsLive(v.shader) ? v.shader : nullptr;
}

// --- Texture spaces ------------------------------------------------------------

struct Space {
    enum Kind { Uv, XPlane, YPlane, ZPlane, AutoAxis, Plane, Cylinder, Sphere };
    Kind kind = AutoAxis;
    double sScale = 1.0, tScale = 1.0;
    Vec origin, centre;
    Vec axis{0, 0, 1}; // the plane's up, the cylinder's or sphere's axis
    Vec right{1, 0, 0}, normal{0, 0, 1};
    Vec reference{1, 0, 0}; // cylinder and sphere: where the angle about the axis is 0
    double originAlong = 0.0, originPolar = 0.5 * kPi;
};

// The kinds by prototype name; the ones not listed map as "auto axis".
Space readSpace(const Shader* shader)
{
    Space s;
    // Without a texture space a primitive's own texture coordinates map it.
    s.kind = Space::Uv;
    if (shader == nullptr) return s;
    s.kind = Space::AutoAxis;
    const std::string& name = shader->prototype->name;
    if (name == "uv") {
        s.kind = Space::Uv;
        s.sScale = argScale(shader, "u scale");
        s.tScale = argScale(shader, "v scale");
        return s;
    }
    if (name == "x plane" || name == "y plane" || name == "z plane" || name == "auto axis" ||
        name == "local auto axis") {
        s.kind = name[0] == 'x'   ? Space::XPlane
                 : name[0] == 'y' ? Space::YPlane
                 : name[0] == 'z' ? Space::ZPlane
                                  : Space::AutoAxis;
        s.sScale = s.tScale = argScale(shader, "scale");
        return s;
    }
    if (name == "arbitrary plane") {
        s.kind = Space::Plane;
        argVec(shader, "origin", s.origin);
        Vec normal{0, 0, 1}, up{0, 1, 0};
        argVec(shader, "normal vector", normal);
        argVec(shader, "up", up);
        s.normal = length(normal) > 0.0 ? unit(normal) : Vec{0, 0, 1};
        // Up is made square to the normal; one along the normal takes any
        // direction across it.
        Vec right = cross(up, s.normal);
        if (length(right) < 1e-12) right = across(s.normal);
        s.right = unit(right);
        s.axis = cross(s.normal, s.right);
        s.sScale = argScale(shader, "scale");
        s.tScale = s.sScale * argScale(shader, "aspect ratio");
        return s;
    }
    if (name == "cylindrical" || name == "spherical") {
        const bool sphere = name == "spherical";
        s.kind = sphere ? Space::Sphere : Space::Cylinder;
        argVec(shader, "origin", s.origin);
        argVec(shader, "centre point", s.centre);
        Vec axis{0, 0, 1};
        argVec(shader, "axis direction", axis);
        s.axis = length(axis) > 0.0 ? unit(axis) : Vec{0, 0, 1};
        const Vec toOrigin = s.origin - s.centre;
        s.originAlong = dot(toOrigin, s.axis);
        const Vec radial = toOrigin - s.axis * s.originAlong;
        s.reference = length(radial) > 1e-12 ? unit(radial) : across(s.axis);
        s.right = cross(s.axis, s.reference);
        if (length(toOrigin) > 1e-12)
            s.originPolar = std::acos(std::clamp(dot(unit(toOrigin), s.axis), -1.0, 1.0));
        if (sphere) {
            s.sScale = argScale(shader, "latitude scale");
            s.tScale = argScale(shader, "longitude scale");
        } else {
            s.sScale = argScale(shader, "scale around axis");
            s.tScale = argScale(shader, "scale along axis");
        }
        return s;
    }
    s.sScale = s.tScale = argScale(shader, "scale");
    return s;
}

// Projection along one of the axes: 0 x, 1 y, 2 z. Looking down the axis,
// the other two run right and up, so that a picture reads upright.
void axisPlane(int axis, Vec p, double& s, double& t)
{
    switch (axis) {
    case 0:
        s = p.y;
        t = -p.z;
        break;
    case 1:
        s = p.x;
        t = -p.z;
        break;
    default:
        s = p.x;
        t = -p.y;
        break;
    }
}

// The angle about the axis from the reference, 0 to a full turn, turning
// towards the space's right.
double turn(const Space& space, Vec d)
{
    double a = std::atan2(dot(d, space.right), dot(d, space.reference));
    if (a < 0.0) a += 2.0 * kPi;
    return a / (2.0 * kPi);
}

void mapPoint(const Space& space, const PatternPoint& at, double& s, double& t)
{
    const Vec p{at.point[0], at.point[1], at.point[2]};
    switch (space.kind) {
    case Space::Uv:
        if (at.hasTexCoords) {
            // v runs up the primitive, t down the picture, whose top left
            // corner is at u = 0, v = 1.
            s = at.u / space.sScale;
            t = 1.0 - at.v / space.tScale;
            return;
        }
        [[fallthrough]];
    case Space::AutoAxis: {
        const double nx = std::fabs(at.normal[0]), ny = std::fabs(at.normal[1]), nz = std::fabs(at.normal[2]);
        axisPlane(nz >= nx && nz >= ny ? 2 : ny >= nx ? 1 : 0, p, s, t);
        break;
    }
    case Space::XPlane:
        axisPlane(0, p, s, t);
        break;
    case Space::YPlane:
        axisPlane(1, p, s, t);
        break;
    case Space::ZPlane:
        axisPlane(2, p, s, t);
        break;
    case Space::Plane: {
        const Vec d = p - space.origin;
        s = dot(d, space.right) / space.sScale;
        t = -dot(d, space.axis) / space.tScale;
        return;
    }
    case Space::Cylinder: {
        const Vec d = p - space.centre;
        const double along = dot(d, space.axis);
        s = turn(space, d) / space.sScale;
        t = (space.originAlong - along) / space.tScale;
        return;
    }
    case Space::Sphere: {
        const Vec d = p - space.centre;
        const double r = length(d);
        const double polar = r > 0.0 ? std::acos(std::clamp(dot(d, space.axis) / r, -1.0, 1.0)) : 0.0;
        s = turn(space, d) / space.sScale;
        // Half a turn down from the origin's latitude spans one unit of t
        // at scale 1, counted from half a unit above it.
        t = ((polar - space.originPolar) / kPi - 0.5) / space.tScale;
        return;
    }
    }
    s /= space.sScale;
    t /= space.tScale;
}

// --- Pictures ----------------------------------------------------------------------

// A picture's pixel at (s, t): repeated over each unit, or held at its
// edges.
const uint8_t* pixelAt(const Picture& picture, double s, double t, bool repeat)
{
    if (repeat) {
        s -= std::floor(s);
        t -= std::floor(t);
    }
    return picture.pixel(s, t);
}

// --- Pattern records -------------------------------------------------------------

// How much of a decal covers a point: 1 the decal, 0 what lies beneath.
struct Coverage {
    enum Kind { Whole, Constant, Square, Mask };
    Kind kind = Whole;
    double amount = 1.0;
    double sMin = 0, sMax = 1, tMin = 0, tMax = 1, sFuzz = 0, tFuzz = 0;
    const Picture* picture = nullptr;
    bool invert = false;
};

} // namespace

struct SurfacePattern {
    // Constant: the shader's own colour argument; Uniform: a colour of its
    // own making, the same everywhere (a blend).
    enum Kind { Constant, Uniform, Image, SolidChequer, WrappedChequer, Grid, Marble, Wood, Decal };
    Kind kind = Constant;
    Rgb colour{1, 1, 1}, other{0, 0, 0};
    double scale = 1.0, size = 0.1; // size: a grid's lines, a wood's fuzz
    double turbulence = 0.0;
    int octaves = 1;
    Vec offset;
    Space space;
    const Picture* picture = nullptr;
    bool repeat = true;
    Coverage coverage;
    const SurfacePattern* decal = nullptr;
    const SurfacePattern* base = nullptr;
};

// A decal reflectance as a tree: each choice shows its decal side where its
// selector covers the point and its base side elsewhere. A side is a
// choice (an index from 0), a leaf (-1 - its index) or nothing (kNone): a
// choice without a base shows the base of the choice around it.
struct ReflectancePattern {
    static constexpr int kNone = std::numeric_limits<int>::min();
    struct Choice {
        Space space;
        Coverage selector;
        int decal = kNone, base = kNone;
    };
    std::vector<Choice> choices;
    std::vector<const Shader*> leaves;
    int root = kNone;
};

struct PatternSet::Impl {
    std::deque<SurfacePattern> patterns;
    std::deque<ReflectancePattern> reflectances;
    std::map<std::pair<const Shader*, const Shader*>, const ReflectancePattern*> madeReflectances;
    std::deque<Picture> pictures;
    std::map<const Shader*, const Picture*> byShader;
    // The pattern made for each colour shader and texture space.
    std::map<std::pair<const Shader*, const Shader*>, const SurfacePattern*> made;

    const Picture* pictureOf(const Shader* shader);
    Coverage coverage(const Shader* transparency);
    // A colour shader seen through `space`; a decal's base beneath it keeps
    // the primitive's own space, `surface`.
    const SurfacePattern* make(const Shader* colour, const Space& space, const Space& surface, int depth);
    int choice(ReflectancePattern& into, const Shader* reflectance, const Space& space, int depth);
};

namespace {

// Nested shaders go at most this deep: a tree that holds itself stops here.
constexpr int kMaxDepth = 8;

} // namespace

// The picture a wrapped shader shows, read once a render; null for none.
const Picture* PatternSet::Impl::pictureOf(const Shader* shader)
{
    const auto found = byShader.find(shader);
    if (found != byShader.end()) return found->second;
    Picture p = engine::pictureOf(shader);
    const Picture* out = nullptr;
    if (!p.empty()) {
        pictures.push_back(std::move(p));
        out = &pictures.back();
    }
    byShader[shader] = out;
    return out;
}

Coverage PatternSet::Impl::coverage(const Shader* transparency)
{
    Coverage c;
    if (transparency == nullptr) return c;
    const std::string& name = transparency->prototype->name;
    if (name == "plain" || name == "plain coverage") {
        // Over a decal the colour is how opaque the decal is: a decal's
        // factor mask gives its opaqueness as that grey.
        Rgb opaque{0.5, 0.5, 0.5};
        argColour(transparency, "colour", opaque);
        c.kind = Coverage::Constant;
        c.amount = std::clamp((opaque.r + opaque.g + opaque.b) / 3.0, 0.0, 1.0);
    } else if (name == "wrapped square") {
        c.kind = Coverage::Square;
        c.sMin = argNumber(transparency, "s min", 0.0);
        c.sMax = argNumber(transparency, "s max", 1.0);
        c.tMin = argNumber(transparency, "t min", 0.0);
        c.tMax = argNumber(transparency, "t max", 1.0);
        c.sFuzz = std::clamp(argNumber(transparency, "s fuzz", 0.0), 0.0, 1.0);
        c.tFuzz = std::clamp(argNumber(transparency, "t fuzz", 0.0), 0.0, 1.0);
    } else if (name == "wrapped mask") {
        c.picture = pictureOf(transparency);
        c.invert = argFlag(transparency, "invert", false);
        // A mask that cannot be read hides nothing of the decal.
        if (c.picture != nullptr) c.kind = Coverage::Mask;
    }
    return c;
}

const SurfacePattern* PatternSet::Impl::make(const Shader* colour, const Space& space, const Space& surface,
                                             int depth)
{
    SurfacePattern p;
    p.space = space;
    if (colour == nullptr || depth > kMaxDepth) {
        patterns.push_back(p);
        return &patterns.back();
    }
    const std::string& name = colour->prototype->name;
    argColour(colour, "colour", p.colour);
    if (name == "wrapped image") {
        p.picture = pictureOf(colour);
        p.repeat = argFlag(colour, "repeat", true);
        // Without its picture the shader shows its colour.
        if (p.picture != nullptr) p.kind = SurfacePattern::Image;
    } else if (name == "checker") {
        p.kind = SurfacePattern::SolidChequer;
        argColour(colour, "checker colour", p.other);
        p.scale = argScale(colour, "scale");
        argVec(colour, "offset", p.offset);
    } else if (name == "wrapped checker") {
        p.kind = SurfacePattern::WrappedChequer;
        p.scale = argScale(colour, "scale");
    } else if (name == "wrapped grid") {
        p.kind = SurfacePattern::Grid;
        argColour(colour, "grid colour", p.colour);
        p.other = {1, 1, 1};
        argColour(colour, "background colour", p.other);
        p.scale = argScale(colour, "scale");
        p.size = std::clamp(argNumber(colour, "grid size", 0.1), 0.0, 1.0);
    } else if (name == "marble") {
        p.kind = SurfacePattern::Marble;
        argColour(colour, "vein colour", p.other);
        p.scale = argScale(colour, "scale");
        p.turbulence = std::clamp(argNumber(colour, "turbulence", 4.0), 0.0, 16.0);
        p.octaves = int(std::clamp(argNumber(colour, "octaves", 3.0), 1.0, 8.0));
    } else if (name == "wood") {
        p.kind = SurfacePattern::Wood;
        argColour(colour, "grain colour", p.other);
        p.scale = argScale(colour, "scale");
        p.size = std::clamp(argNumber(colour, "fuzz", 0.1), 0.0, 1.0);
    } else if (name == "blend") {
        Rgb base{1, 1, 1};
        argColour(colour, "base colour", base);
        p.kind = SurfacePattern::Uniform;
        p.colour = mix(base, p.colour, std::clamp(argNumber(colour, "blend", 0.5), 0.0, 1.0));
    } else if (name == "decal") {
        // The decal's own texture space maps its colour and its coverage
        // (a decal inside another one takes the outer one's without its
        // own); what lies beneath is mapped as the primitive maps it.
        const Shader* own = argShader(colour, "decal texture space");
        const Space decalSpace = own != nullptr ? readSpace(own) : space;
        p.kind = SurfacePattern::Decal;
        p.space = decalSpace;
        p.coverage = coverage(argShader(colour, "decal transparency"));
        p.decal = make(argShader(colour, "decal colour"), decalSpace, surface, depth + 1);
        p.base = make(argShader(colour, "base colour"), surface, surface, depth + 1);
    }
    patterns.push_back(p);
    return &patterns.back();
}

int PatternSet::Impl::choice(ReflectancePattern& into, const Shader* reflectance, const Space& space,
                             int depth)
{
    if (reflectance == nullptr || depth > kMaxDepth) return ReflectancePattern::kNone;
    if (reflectance->prototype->name != "decal") {
        const auto found = std::find(into.leaves.begin(), into.leaves.end(), reflectance);
        if (found != into.leaves.end()) return -1 - int(found - into.leaves.begin());
        // Room is kept for the matte one at the end.
        if (into.leaves.size() + 1 >= kMaxReflectanceLeaves) return ReflectancePattern::kNone;
        into.leaves.push_back(reflectance);
        return -int(into.leaves.size());
    }
    ReflectancePattern::Choice c;
    const Shader* own = argShader(reflectance, "decal texture space");
    c.space = own != nullptr ? readSpace(own) : space;
    c.selector = coverage(argShader(reflectance, "selector"));
    c.decal = choice(into, argShader(reflectance, "decal reflectance"), c.space, depth + 1);
    c.base = choice(into, argShader(reflectance, "base reflectance"), space, depth + 1);
    into.choices.push_back(c);
    return int(into.choices.size()) - 1;
}

PatternSet::PatternSet() : m_impl(std::make_unique<Impl>()) {}
PatternSet::~PatternSet() = default;

const SurfacePattern* PatternSet::prepare(const Primitive* primitive)
{
    const Shader* colour = primitiveGetShader(primitive, kColourClass);
    if (colour == nullptr || colour->prototype->name == "plain") return nullptr;
    const Shader* space = primitiveGetShader(primitive, kTextureSpaceClass);
    const auto key = std::make_pair(colour, space);
    const auto found = m_impl->made.find(key);
    if (found != m_impl->made.end()) return found->second;
    const Space own = readSpace(space);
    const SurfacePattern* made = m_impl->make(colour, own, own, 0);
    if (made->kind == SurfacePattern::Constant) made = nullptr;
    m_impl->made[key] = made;
    return made;
}

const ReflectancePattern* PatternSet::prepareReflectance(const Primitive* primitive)
{
    const Shader* reflectance = primitiveGetShader(primitive, kReflectanceClass);
    if (reflectance == nullptr || reflectance->prototype->name != "decal") return nullptr;
    const Shader* space = primitiveGetShader(primitive, kTextureSpaceClass);
    const auto key = std::make_pair(reflectance, space);
    const auto found = m_impl->madeReflectances.find(key);
    if (found != m_impl->madeReflectances.end()) return found->second;
    ReflectancePattern& made = m_impl->reflectances.emplace_back();
    made.root = m_impl->choice(made, reflectance, readSpace(space), 0);
    // Where nothing is given at all the surface is matte.
    made.leaves.push_back(nullptr);
    m_impl->madeReflectances[key] = &made;
    return &made;
}

namespace {

std::atomic<PatternNoise> gNoise{nullptr};

// Noise about 0, from -0.5 to 0.5; none without the program's noise.
double noiseAt(Vec p)
{
    const PatternNoise noise = gNoise.load(std::memory_order_relaxed);
    return noise != nullptr ? noise(p.x, p.y, p.z) - 0.5 : 0.0;
}

// A solid pattern's point in its own units: in the frame of its texture
// space (a plane's origin and axes, a cylinder's or sphere's centre and
// axis, the scale of the axis kinds), a hair inside the surface, so that a
// face lying on a boundary of the pattern shows one side of it and not both
// by turns.
Vec solidPoint(const PatternPoint& at, const Space& space, double scale, Vec offset)
{
    const bool scaled =
        space.kind != Space::Uv && space.kind != Space::Cylinder && space.kind != Space::Sphere;
    const double unit = scaled ? space.sScale : 1.0;
    const double inset = 1e-6 * scale * unit;
    const Vec p{at.point[0] - at.normal[0] * inset, at.point[1] - at.normal[1] * inset,
                at.point[2] - at.normal[2] * inset};
    Vec q = p;
    if (space.kind == Space::Plane) {
        const Vec d = p - space.origin;
        q = {dot(d, space.right), dot(d, space.axis), dot(d, space.normal)};
    } else if (space.kind == Space::Cylinder || space.kind == Space::Sphere) {
        const Vec d = p - space.centre;
        q = {dot(d, space.reference), dot(d, space.right), dot(d, space.axis)};
    }
    return (q * (1.0 / unit) - offset) * (1.0 / scale);
}

// Whether the whole number at or below x is odd; 0 for a coordinate too
// large to tell, or not finite, so that no point converts out of range.
int odd(double x)
{
    const double f = std::floor(x);
    if (!std::isfinite(f)) return 0;
    return std::fmod(std::fabs(f), 2.0) >= 1.0 ? 1 : 0;
}

// 0 at the integers, 1 halfway between.
double triangle(double x)
{
    return 1.0 - std::fabs(2.0 * (x - std::floor(x)) - 1.0);
}

double coverageAt(const Coverage& c, double s, double t)
{
    switch (c.kind) {
    case Coverage::Whole:
        return 1.0;
    case Coverage::Constant:
        return c.amount;
    case Coverage::Square: {
        // Inside the range the decal shows; the fuzz fades it over that
        // share of the range inside each edge.
        auto along = [](double x, double lo, double hi, double fuzz) {
            if (!(x >= lo && x <= hi)) return 0.0;
            const double band = fuzz * (hi - lo);
            if (band <= 0.0) return 1.0;
            return std::clamp(std::min(x - lo, hi - x) / band, 0.0, 1.0);
        };
        return along(s, c.sMin, c.sMax, c.sFuzz) * along(t, c.tMin, c.tMax, c.tFuzz);
    }
    case Coverage::Mask: {
        const uint8_t* px = pixelAt(*c.picture, s, t, true);
        const double v = c.picture->grey ? px[0] / 255.0 : (px[0] + px[1] + px[2]) / (3.0 * 255.0);
        return c.invert ? 1.0 - v : v;
    }
    }
    return 1.0;
}

Rgb evaluate(const SurfacePattern& p, const PatternPoint& at)
{
    switch (p.kind) {
    case SurfacePattern::Constant:
    case SurfacePattern::Uniform:
        return p.colour;
    case SurfacePattern::Image: {
        double s = 0, t = 0;
        mapPoint(p.space, at, s, t);
        const uint8_t* px = pixelAt(*p.picture, s, t, p.repeat);
        if (p.picture->grey)
            return {px[0] / 255.0 * p.colour.r, px[0] / 255.0 * p.colour.g, px[0] / 255.0 * p.colour.b};
        return {px[0] / 255.0 * p.colour.r, px[1] / 255.0 * p.colour.g, px[2] / 255.0 * p.colour.b};
    }
    case SurfacePattern::SolidChequer: {
        // Cubes of the scale's side through space.
        const Vec q = solidPoint(at, p.space, p.scale, p.offset);
        return (odd(q.x) ^ odd(q.y) ^ odd(q.z)) == 0 ? p.colour : p.other;
    }
    case SurfacePattern::Marble: {
        // Veins across x at each unit, bent by the noise summed over the
        // octaves, each of twice the frequency and half the weight.
        const Vec q = solidPoint(at, p.space, p.scale, {});
        double n = 0.0, frequency = 1.0;
        for (int i = 0; i < p.octaves; ++i, frequency *= 2.0)
            n += noiseAt(q * frequency) / frequency;
        const double vein = std::pow(1.0 - triangle(q.x + 0.25 * p.turbulence * n), 6.0);
        return mix(p.colour, p.other, vein);
    }
    case SurfacePattern::Wood: {
        // Rings about the z axis a unit apart, the grain halfway between
        // them, shifted by the fuzz's share of the noise.
        const Vec q = solidPoint(at, p.space, p.scale, {});
        const double r = std::sqrt(q.x * q.x + q.y * q.y) + 2.0 * p.size * noiseAt(q);
        return mix(p.colour, p.other, triangle(r));
    }
    case SurfacePattern::WrappedChequer: {
        double s = 0, t = 0;
        mapPoint(p.space, at, s, t);
        return (odd(s / p.scale) ^ odd(t / p.scale)) == 0 ? p.colour : p.other;
    }
    case SurfacePattern::Grid: {
        double s = 0, t = 0;
        mapPoint(p.space, at, s, t);
        s /= p.scale;
        t /= p.scale;
        const bool line = s - std::floor(s) < p.size || t - std::floor(t) < p.size;
        return line ? p.colour : p.other;
    }
    case SurfacePattern::Decal: {
        double s = 0, t = 0;
        mapPoint(p.space, at, s, t);
        const double cover = coverageAt(p.coverage, s, t);
        // Only what shows is evaluated.
        if (cover <= 0.0) return evaluate(*p.base, at);
        const Rgb decal = evaluate(*p.decal, at);
        if (cover >= 1.0) return decal;
        return mix(evaluate(*p.base, at), decal, cover);
    }
    }
    return p.colour;
}

} // namespace

void patternColour(const SurfacePattern& pattern, const PatternPoint& at, double rgb[3])
{
    const Rgb c = evaluate(pattern, at);
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
}

} // namespace engine

namespace engine {

const std::vector<const Shader*>& reflectanceLeaves(const ReflectancePattern& pattern)
{
    return pattern.leaves;
}

namespace {

// Adds the shares of a side of a choice; `around` is what shows for a side
// that holds nothing.
void addShares(const ReflectancePattern& pattern, int side, int around, double weight, const PatternPoint& at,
               double* shares)
{
    if (weight <= 0.0) return;
    if (side == ReflectancePattern::kNone) side = around;
    if (side == ReflectancePattern::kNone) {
        shares[pattern.leaves.size() - 1] += weight;
        return;
    }
    if (side < 0) {
        shares[size_t(-1 - side)] += weight;
        return;
    }
    const ReflectancePattern::Choice& c = pattern.choices[size_t(side)];
    double s = 0, t = 0;
    mapPoint(c.space, at, s, t);
    const double cover = coverageAt(c.selector, s, t);
    const int base = c.base != ReflectancePattern::kNone ? c.base : around;
    addShares(pattern, c.decal, base, weight * cover, at, shares);
    addShares(pattern, base, ReflectancePattern::kNone, weight * (1.0 - cover), at, shares);
}

} // namespace

void reflectanceShares(const ReflectancePattern& pattern, const PatternPoint& at, double* shares)
{
    std::fill(shares, shares + pattern.leaves.size(), 0.0);
    addShares(pattern, pattern.root, ReflectancePattern::kNone, 1.0, at, shares);
}

} // namespace engine

namespace engine {

void setPatternNoise(PatternNoise noise)
{
    gNoise.store(noise);
}

} // namespace engine
