// The surface tools' remembered values and their start-up sizes.
#include "tools/surfaces/surface_tool_values.h"

#include <cmath>

#include "base/units.h"
#include "display/view.h"
#include "entities/surfaces/free_surface.h"
#include "tools/surfaces/creation_tools.h"
#include "tools/surfaces/polygon_surface_tool.h"

// Holds the two value blocks that last as long as the program, and sets them back to their
// start-up state or to starts that follow the view and the unit. Each accessor returns a reference
// to a function-local static, so a block is built on the first call and keeps its address from
// then on. The reset assigns into the blocks and applies neither the view start nor the metric
// starts; a caller that wants those runs the two setters after it.
SurfaceToolValues& SURF_ToolValues()
{
    static SurfaceToolValues values;
    return values;
}

SurfacePrimitiveValues& SURFPRIM_Values()
{
    static SurfacePrimitiveValues values;
    return values;
}

void SURF_ResetToolValues()
{
    SurfaceToolValues& v = SURF_ToolValues();
    v.SrfList.Reset();
    v.selSurfaces.Reset();
    // A default-built struct supplies the start values, so the header stays the one place to
    // change them. A field added there needs its own line below to be reset.
    const SurfaceToolValues fresh;
    // Field by field for the values; the lists stay the same objects.
    v.gArcLenParam = fresh.gArcLenParam;
    v.gMinimizeTwist = fresh.gMinimizeTwist;
    v.gAutoAlignSections = fresh.gAutoAlignSections;
    v.gSimplifySurf = fresh.gSimplifySurf;
    v.gCloseLastWithFirst = fresh.gCloseLastWithFirst;
    v.gSkinPerp = fresh.gSkinPerp;
    v.gUseDraft = fresh.gUseDraft;
    v.gDraftStart = fresh.gDraftStart;
    v.gDraftEnd = fresh.gDraftEnd;
    v.gMaxStitchGapSize = fresh.gMaxStitchGapSize;
    v.gMaxHealGapSize = fresh.gMaxHealGapSize;
    v.gSimplifyStitch = fresh.gSimplifyStitch;
    v.gUseTolerantEdges = fresh.gUseTolerantEdges;
    v.gBlendTrim = fresh.gBlendTrim;
    v.lastBlendTrimID = fresh.lastBlendTrimID;
    v.gDraftSurfaceDerivatives = fresh.gDraftSurfaceDerivatives;
    v.lastOptionID = fresh.lastOptionID;
    v.gNumKnots = fresh.gNumKnots;
    v.gFilletRadius = fresh.gFilletRadius;
    v.gOffsetRadius = fresh.gOffsetRadius;
    v.gBulge = fresh.gBulge;
    v.gDraftMag = fresh.gDraftMag;
    v.gDraftAngle = fresh.gDraftAngle;
    v.gTubeRadius = fresh.gTubeRadius;
    v.gExtrudeDZ = fresh.gExtrudeDZ;
    v.gDistance = fresh.gDistance;
    v.gNorm = fresh.gNorm;
    v.gPlaneOption = fresh.gPlaneOption;
    v.gKnotOption = fresh.gKnotOption;
    v.SurfaceMethod = fresh.SurfaceMethod;
    v.joinOptionsBusy = false;
    // These values live outside the struct, so the assignments above do not reach them.
    SurfFitTolerance = kSurfFitToleranceStart;
    SURFPRIM_Values() = SurfacePrimitiveValues{};
    SURFCREATE_ResetValues();
    PolySurfMethod = 1.0;
}

short SURF_SurfaceMethod()
{
    const double m = SURF_ToolValues().SurfaceMethod;
    // The finite test comes first because lround has no defined result for NaN or infinity. A
    // stored 2.4 rounds to 2 and is taken as 2; 0, 3 or -2 give 1.
    return std::isfinite(m) && std::lround(m) == 2 ? 2 : 1;
}

void SURF_SetTubeRadiusFromView()
{
    SurfaceToolValues& v = SURF_ToolValues();
    if (curview == nullptr) {
        v.gTubeRadius = 1.0;
        return;
    }
    // A view from x = -30 to x = 34 is 64 wide and gives 3.2, rounded to 3; a width of 12 gives
    // 0.6 and is stored unrounded.
    double radius = 0.05 * (curview->data.viewMax.x - curview->data.viewMin.x);
    // std::round takes halves away from zero.
    if (radius > 1.0) radius = std::round(radius);
    v.gTubeRadius = radius;
}

void SURF_SetMetricStartValues(short unit)
{
    // The factor gives both units the same physical lengths: 20 steps are 20 mm or 2 cm. Any other
    // unit returns before a value is touched.
    double base = 0;
    if (unit == UNIT_Millimeter) base = 1;
    else if (unit == UNIT_Centimeter) base = 0.1;
    else return;
    SurfaceToolValues& v = SURF_ToolValues();
    const auto steps = [&](double n) { return UNIT_ConvertFrom(n * base, unit); };
    v.gTubeRadius = steps(20);
    v.gFilletRadius = steps(10);
    v.gOffsetRadius = steps(10);
    v.gExtrudeDZ = steps(10);
    v.gDistance = steps(10);
    v.gDraftMag = steps(20);
}
