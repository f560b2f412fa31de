// The ray-tracing kernel the renderer casts its rays with, opened on the
// first scene built rather than at start: it and the threading library it
// pulls in are some 45 MB the program need not map unless it renders.
// Its headers are read at build time only; every call goes through a slot.
#pragma once

#include <embree3/rtcore.h>

#include <string>

namespace engine {

struct EmbreeFunctions {
    decltype(&::rtcNewDevice) newDevice = nullptr;
    decltype(&::rtcReleaseDevice) releaseDevice = nullptr;
    decltype(&::rtcGetDeviceError) getDeviceError = nullptr;
    decltype(&::rtcNewScene) newScene = nullptr;
    decltype(&::rtcReleaseScene) releaseScene = nullptr;
    decltype(&::rtcSetSceneBuildQuality) setSceneBuildQuality = nullptr;
    decltype(&::rtcCommitScene) commitScene = nullptr;
    decltype(&::rtcAttachGeometryByID) attachGeometryByID = nullptr;
    decltype(&::rtcNewGeometry) newGeometry = nullptr;
    decltype(&::rtcReleaseGeometry) releaseGeometry = nullptr;
    decltype(&::rtcCommitGeometry) commitGeometry = nullptr;
    decltype(&::rtcSetSharedGeometryBuffer) setSharedGeometryBuffer = nullptr;
    decltype(&::rtcSetGeometryUserPrimitiveCount) setGeometryUserPrimitiveCount = nullptr;
    decltype(&::rtcSetGeometryUserData) setGeometryUserData = nullptr;
    decltype(&::rtcSetGeometryBoundsFunction) setGeometryBoundsFunction = nullptr;
    decltype(&::rtcSetGeometryIntersectFunction) setGeometryIntersectFunction = nullptr;
    decltype(&::rtcSetGeometryOccludedFunction) setGeometryOccludedFunction = nullptr;
    decltype(&::rtcSetGeometryOccludedFilterFunction) setGeometryOccludedFilterFunction = nullptr;
    decltype(&::rtcIntersect1) intersect1 = nullptr;
    decltype(&::rtcOccluded1) occluded1 = nullptr;
};

// Opens the library the first time and answers its functions; null when it
// is missing or lacks a function, with the reason in `missing` (the same
// text is logged once).
const EmbreeFunctions* embreeFunctions(std::string& missing);

// The file the library is opened from ("libembree3.so.3"), for tests that
// point the loader elsewhere.
extern const char* const kEmbreeLibraryFile;

} // namespace engine
