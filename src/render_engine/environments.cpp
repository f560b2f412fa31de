// Pictures and the environments made from them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "render_engine/render_engine_internal.h"

namespace engine {

struct Face {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

struct Environment {
    uint32_t mapType = 0;
    bool fixed = false;
    std::vector<Face> faces;
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float size = 0.0f;
};

namespace {

std::unordered_set<const Environment*>& liveEnvironments()
{
    static std::unordered_set<const Environment*> live;
    return live;
}

bool isLive(const Image* image) { return imageIsLive(image); }

Face faceOf(const Image* image)
{
    Face face;
    if (!isLive(image) || !image->held()) return face;
    face.width = image->width;
    face.height = image->height;
    face.rgb = imageRgbRows(image);
    return face;
}

Environment* made(Environment* environment)
{
    liveEnvironments().insert(environment);
    return environment;
}

Environment* cube(Image* const faces[6], bool fixed, const float* centre, float size)
{
    if (faces == nullptr) return nullptr;
    auto* environment = new Environment;
    environment->mapType = kEnvironmentCube;
    environment->fixed = fixed;
    for (int i = 0; i < 6; ++i) environment->faces.push_back(faceOf(faces[i]));
    if (fixed) {
        std::memcpy(environment->centre, centre, sizeof environment->centre);
        environment->size = size;
    }
    return made(environment);
}

Environment* single(const Image* image, uint32_t mapType, bool fixed, const float* centre, float size)
{
    if (!isLive(image) || !image->held()) return nullptr;
    auto* environment = new Environment;
    environment->mapType = mapType;
    environment->fixed = fixed;
    environment->faces.push_back(faceOf(image));
    if (fixed) {
        std::memcpy(environment->centre, centre, sizeof environment->centre);
        environment->size = size;
    }
    return made(environment);
}

} // namespace

Environment* environmentCreateCube(Image* const faces[6]) { return cube(faces, false, nullptr, 0.0f); }

Environment* environmentCreateFixedCube(Image* const faces[6], const float centre[3], float size)
{
    return centre == nullptr ? nullptr : cube(faces, true, centre, size);
}

Environment* environmentCreateCross(const Image* image) { return single(image, kEnvironmentCross, false, nullptr, 0.0f); }

Environment* environmentCreateFixedCross(const Image* image, const float centre[3], float size)
{
    return centre == nullptr ? nullptr : single(image, kEnvironmentCross, true, centre, size);
}

Environment* environmentCreateSphere(const Image* image)
{
    return single(image, kEnvironmentSphere, false, nullptr, 0.0f);
}

Environment* environmentCreate(Image* const* images, uint32_t count, uint32_t mapType)
{
    if (images == nullptr || count != 1) return nullptr;
    switch (mapType) {
    case kEnvironmentCross:
    case kEnvironmentLatLong:
    case kEnvironmentAngular:
    case kEnvironmentSphere: return single(images[0], mapType, false, nullptr, 0.0f);
    default: return nullptr;
    }
}

Status environmentDetectMapType(const Image* image, uint32_t& mapType)
{
    if (!isLive(image)) return kBadArgument;
    const long w = image->width, h = image->height;
    if (w == 2 * h) mapType = kEnvironmentLatLong;
    else if (3 * w == 4 * h || 4 * w == 3 * h) mapType = kEnvironmentCross;
    else if (w == h) mapType = kEnvironmentAngular;
    else return kFailed;
    return kOk;
}

Status environmentDestroy(Environment* environment)
{
    if (environment == nullptr || liveEnvironments().erase(environment) == 0) return kBadArgument;
    forgetEnvironment(environment);
    delete environment;
    return kOk;
}

int liveEnvironmentCount() { return static_cast<int>(liveEnvironments().size()); }

Status environmentEnquire(const Environment* environment, EnvironmentInfo& info)
{
    if (environment == nullptr || liveEnvironments().count(environment) == 0) return kBadArgument;
    info = EnvironmentInfo{};
    info.mapType = environment->mapType;
    info.fixed = environment->fixed;
    info.faceCount = static_cast<int>(environment->faces.size());
    for (int i = 0; i < info.faceCount && i < 6; ++i) {
        info.width[i] = environment->faces[size_t(i)].width;
        info.height[i] = environment->faces[size_t(i)].height;
    }
    std::memcpy(info.centre, environment->centre, sizeof info.centre);
    info.size = environment->size;
    return kOk;
}

}  // namespace engine

namespace engine {
namespace {

ShaderList*& toneList()
{
    static ShaderList* list = nullptr;
    return list;
}

} // namespace

Status toneListSet(ShaderList* list)
{
    toneList() = list;
    return kOk;
}

ShaderList* toneListGet() { return toneList(); }

}  // namespace engine

// --- Looking up an environment ----------------------------------------------

namespace engine {
namespace {

// The faces of a cube seen from inside: each face's outward axis, and the
// directions of its picture's right and its top. The side faces stand
// upright (+z at the top); the top face is seen looking up from the front,
// the bottom one looking down, so that both join the front face's edges.
struct CubeFace {
    double axis[3], right[3], up[3];
};
constexpr CubeFace kCubeFaces[6] = {
    {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // right
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // left
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  // top
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // bottom
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // front
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, // back
};

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The pixel of a face at (s, t), 0 to 1 from its left and its top.
bool facePixel(const Face& face, double s, double t, double rgb[3])
{
    if (face.width <= 0 || face.height <= 0 || face.rgb.size() < size_t(face.width) * size_t(face.height) * 3)
        return false;
    const int x = std::clamp(int(s * face.width), 0, face.width - 1);
    const int y = std::clamp(int(t * face.height), 0, face.height - 1);
    const uint8_t* p = &face.rgb[(size_t(y) * size_t(face.width) + size_t(x)) * 3];
    for (int k = 0; k < 3; ++k)
        rgb[k] = p[k] / 255.0;
    return true;
}

// The face a direction meets and where on it.
int cubeFaceOf(const double d[3], double& s, double& t)
{
    int best = 0;
    double most = -1.0;
    for (int i = 0; i < 6; ++i) {
        const double a = dot3(d, kCubeFaces[i].axis);
        if (a > most) {
            most = a;
            best = i;
        }
    }
    const CubeFace& f = kCubeFaces[best];
    s = 0.5 + 0.5 * dot3(d, f.right) / most;
    t = 0.5 - 0.5 * dot3(d, f.up) / most;
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    return best;
}

// A cross: four faces wide and three high (the top and the bottom above
// and below the front, then left, front, right and back in the middle
// row), or three wide and four high (the back below the bottom, upside
// down).
bool crossPixel(const Face& picture, int face, double s, double t, double rgb[3])
{
    const bool wide = picture.width * 3 == picture.height * 4;
    const int columns = wide ? 4 : 3, rows = wide ? 3 : 4;
    static constexpr int kWide[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    static constexpr int kTall[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {1, 3}};
    const int* cell = wide ? kWide[face] : kTall[face];
    if (!wide && face == 5) {
        s = 1.0 - s;
        t = 1.0 - t;
    }
    return facePixel(picture, (cell[0] + std::min(s, 0.999999)) / columns,
                     (cell[1] + std::min(t, 0.999999)) / rows, rgb);
}

} // namespace

bool environmentSample(const Environment* environment, const double origin[3], const double direction[3],
                       double rgb[3])
{
    if (environment == nullptr || liveEnvironments().count(environment) == 0 || environment->faces.empty())
        return false;
    double d[3] = {direction[0], direction[1], direction[2]};
    if (environment->fixed && environment->size > 0.0f) {
        // Where the ray leaves the cube about the centre, seen from there.
        double o[3], tExit = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k)
            o[k] = origin[k] - environment->centre[k];
        for (int k = 0; k < 3; ++k) {
            if (d[k] == 0.0) continue;
            const double wall = d[k] > 0.0 ? environment->size : -double(environment->size);
            tExit = std::min(tExit, (wall - o[k]) / d[k]);
        }
        if (std::isfinite(tExit) && tExit > 0.0)
            for (int k = 0; k < 3; ++k)
                d[k] = o[k] + tExit * d[k];
    }
    const double l = std::sqrt(dot3(d, d));
    if (l == 0.0) return false;
    for (double& c : d)
        c /= l;
    const Face& first = environment->faces.front();
    constexpr double kPi = 3.14159265358979323846;
    switch (environment->mapType) {
    case kEnvironmentCube: {
        double s, t;
        const int face = cubeFaceOf(d, s, t);
        return size_t(face) < environment->faces.size() &&
               facePixel(environment->faces[size_t(face)], s, t, rgb);
    }
    case kEnvironmentCross: {
        double s, t;
        const int face = cubeFaceOf(d, s, t);
        return crossPixel(first, face, s, t, rgb);
    }
    case kEnvironmentLatLong: {
        // The front in the middle, the zenith along the top row.
        const double longitude = std::atan2(d[0], d[1]);
        return facePixel(first, 0.5 + longitude / (2.0 * kPi), std::acos(std::clamp(d[2], -1.0, 1.0)) / kPi,
                         rgb);
    }
    case kEnvironmentAngular:
    case kEnvironmentSphere: {
        // Angular: the front at the centre, the angle from it growing evenly
        // to the rim. Sphere: a mirror ball photographed looking to the
        // front, the back at its centre.
        const double across = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        double r;
        if (environment->mapType == kEnvironmentAngular)
            r = std::acos(std::clamp(d[1], -1.0, 1.0)) / kPi;
        else
            r = std::sin(0.5 * std::acos(std::clamp(-d[1], -1.0, 1.0)));
        // Straight ahead or straight behind: the centre, or a point of the rim.
        const double sx = across > 0.0 ? d[0] / across : 1.0, sz = across > 0.0 ? d[2] / across : 0.0;
        return facePixel(first, 0.5 + 0.5 * r * sx, 0.5 - 0.5 * r * sz, rgb);
    }
    default:
        return false;
    }
}

} // namespace engine
