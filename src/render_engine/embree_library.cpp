// The ray-tracing kernel's function slots, filled by the optional library
// loader on first use.
#include "render_engine/embree_library.h"

#include <mutex>

#include "base/optional_library.h"

namespace engine {

// Binds the ray-tracing kernel's entry points at run time instead of link time. A static table
// pairs each exported name with the address of a member of one shared function struct, and the
// loader writes the resolved addresses through those pairs. Callers go through a single
// mutex-guarded accessor, which yields either the filled struct or the reason there is none.
const char* const kEmbreeLibraryFile = "libembree3.so.3";

namespace {

EmbreeFunctions functions;

// Takes the member by reference because its address goes to the loader; a by-value parameter would
// have the address land in a dead copy. The cast drops the function's type, so a name paired with
// the wrong member still compiles.
template <class Function> base::LibraryFunction slot(const char* name, Function& member)
{
    return {name, reinterpret_cast<void**>(&member)};
}

base::OptionalLibrary
    embreeLibrary("Photorendering is not available", {kEmbreeLibraryFile},
                  {slot("rtcNewDevice", functions.newDevice),
                   slot("rtcReleaseDevice", functions.releaseDevice),
                   slot("rtcGetDeviceError", functions.getDeviceError),
                   slot("rtcNewScene", functions.newScene),
                   slot("rtcReleaseScene", functions.releaseScene),
                   slot("rtcSetSceneBuildQuality", functions.setSceneBuildQuality),
                   slot("rtcCommitScene", functions.commitScene),
                   slot("rtcAttachGeometryByID", functions.attachGeometryByID),
                   slot("rtcNewGeometry", functions.newGeometry),
                   slot("rtcReleaseGeometry", functions.releaseGeometry),
                   slot("rtcCommitGeometry", functions.commitGeometry),
                   slot("rtcSetSharedGeometryBuffer", functions.setSharedGeometryBuffer),
                   slot("rtcSetGeometryUserPrimitiveCount", functions.setGeometryUserPrimitiveCount),
                   slot("rtcSetGeometryUserData", functions.setGeometryUserData),
                   slot("rtcSetGeometryBoundsFunction", functions.setGeometryBoundsFunction),
                   slot("rtcSetGeometryIntersectFunction", functions.setGeometryIntersectFunction),
                   slot("rtcSetGeometryOccludedFunction", functions.setGeometryOccludedFunction),
                   slot("rtcSetGeometryOccludedFilterFunction", functions.setGeometryOccludedFilterFunction),
                   slot("rtcIntersect1", functions.intersect1),
                   slot("rtcOccluded1", functions.occluded1)});

} // namespace

const EmbreeFunctions* embreeFunctions(std::string& missing)
{
    // Scenes may be built on several threads at once; the loader is not
    // safe for that by itself.
    static std::mutex loading;
    std::lock_guard<std::mutex> lock(loading);
    if (embreeLibrary.load()) {
        // Clears text left in the caller's string by an earlier failure.
        missing.clear();
        return &functions;
    }
    missing = embreeLibrary.missingText();
    return nullptr;
}

} // namespace engine
