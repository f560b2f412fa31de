// Pictures and the environments made from them.
#include <cstring>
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
