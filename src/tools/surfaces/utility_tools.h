// The surface utility tools of the utilities palette (palette 19): cutting
// objects with planes, projecting or imprinting curves, intersecting
// surfaces and curves with surfaces, silhouette curves, 2D booleans of
// planar faces, joining and trimming surfaces. Derived curves and points
// stay associative through a holder, an entity the user never picks that
// its sources are linked to and that is the parent of the results; its
// regeneration rebuilds them when a source changes. The builders take what
// was picked, so that the picking loops, the tests and the benchmarks
// share them; each records its work in one undo command, and a turn that
// makes nothing leaves none.
#pragma once

#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;

// The tools' process-wide state, kept between uses. The projection end
// condition, the imprint switch and the boolean operation are kept by the
// last-tools store.
struct SurfaceUtilityValues {
    // The cut puts each plane's sections on a layer of its own.
    short gAutoLayers = 0;
    // The cut is picking the objects to cut (1) or the planes (0).
    short pickBodies = 1;
    // The Option-key press the cut's hook answered.
    long lastOptionID = -1;
    // The projection end condition, 1 to 3.
    uint8_t LastProjectImprintSelect = 1;
    int16_t gImprintOpt = 0;
    // 0 union, 1 subtraction, 2 intersection.
    uint8_t LastBooleanSelect = 1;
};
SurfaceUtilityValues& SURFUTIL_Values();
void SURFUTIL_ResetValues();
// Binds the store's keys to the values above.
void SURFUTIL_BindStore();

// The tools (the family tool SURF_UtilsUIO is declared with the palettes).
void PlaneSurfIntersectionUIO();
void CurveSurfProjectionUIO();
void CurveSurfIntersectionUIO();
void SurfBooleanUIO();
void SurfJoinUIO();
// The cut's Option-key hook: while Option is held the sections go to
// layers of their own. 0.
short AutoLayerOptions(short code);

// Cuts every object with every plane (planes in the order given, objects
// in document order: each plane walks the document once). With
// `autoLayers` each plane's sections go on a layer of their own under one
// group layer, the planes move onto the group layer and the work layer is
// restored. The number of holders made.
long SURFUTIL_Cut(const std::vector<EntData*>& planes, const std::vector<EntData*>& objects, bool autoLayers);
// The intersection curves of two solids or surfaces under one holder; null
// when they do not meet.
ASurfClass* SURFUTIL_SurfSurf(EntData* first, EntData* second);
// The points where each curve meets each object (at most 100 a pair),
// each pair's under a holder. The number of holders made.
long SURFUTIL_CurveSurf(const std::vector<EntData*>& curves, const std::vector<EntData*>& objects);
// The silhouette curves of the objects seen from `eye` toward `target`.
// The number of curves made.
long SURFUTIL_Silhouette(const std::vector<EntData*>& objects, const Pt3D& eye, const Pt3D& target);
// Projects the curves (a sketch gives its live curves) onto the target
// along a to b, one holder per curve. The number of holders made.
long SURFUTIL_Project(const std::vector<EntData*>& curves, EntData* target, long faceId, const Pt3D& a,
                      const Pt3D& b, short endCondition);
// Imprints the curves (through a profile, or a sketch alone) on the
// target: an imprint feature of a solid, an imprint surface of a surface.
// The result, or null.
EntData* SURFUTIL_Imprint(const std::vector<EntData*>& curves, EntData* target, long faceId, const Pt3D& a,
                          const Pt3D& b, short endCondition);
// The 2D boolean of two planar faces (0 union, 1 subtraction, 2
// intersection); both operands become derived. The result, or null.
ASurfClass* SURFUTIL_Boolean(EntData* first, EntData* second, short operation);
// The surfaces stitched into one (alert 1534 when it is closed, 1532 when
// stitching fails); the surfaces become derived. Null for fewer than two
// different surfaces or a failure.
ASurfClass* SURFUTIL_Join(const std::vector<EntData*>& surfaces);
// The surface split by the cutters into plain pieces under one holder; the
// surface becomes derived. The holder, or null.
ASurfClass* SURFUTIL_Trim(EntData* surface, const std::vector<EntData*>& cutters);
