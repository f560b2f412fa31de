// The values the surface tools remember while the program runs: one struct
// for the tools of the surface palette, apart from the solid stitch tool's
// values of the same names, and one for the primitive tools. They are
// shared by all documents and never written to a document or the
// preferences (the plane method, the knot option and the matching method
// excepted, which the last-tools store keeps). Lengths are in inches.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

struct SurfaceToolValues {
    // The advanced skin options.
    short gArcLenParam = 1;
    short gMinimizeTwist = 1;
    short gAutoAlignSections = 1;
    short gSimplifySurf = 0;
    short gCloseLastWithFirst = 0;
    short gSkinPerp = 0;
    short gUseDraft = 0;
    // Degrees, kept as typed.
    double gDraftStart = 0;
    double gDraftEnd = 0;
    // The join (stitch) options: the largest gap stitching closes, the
    // largest gap healing closes, simplification to analytic faces,
    // tolerant edges.
    double gMaxStitchGapSize = 0.1;
    double gMaxHealGapSize = 0.1;
    short gSimplifyStitch = 0;
    short gUseTolerantEdges = 0;
    // The fillet tool trims its two surfaces while Option is held; the
    // press already answered.
    short gBlendTrim = 0;
    long lastBlendTrimID = -1;
    // The draft tool keeps the base surface's derivatives while Option is
    // held; the press already answered.
    short gDraftSurfaceDerivatives = 0;
    long lastOptionID = -1;
    // Knots the add-knot tool inserts.
    short gNumKnots = 6;
    double gFilletRadius = 0.5;
    double gOffsetRadius = 0.25;
    double gBulge = 1.0;
    double gDraftMag = 2.0;
    double gDraftAngle = 0;
    double gTubeRadius = 1.0;
    double gExtrudeDZ = 1.0;
    double gDistance = 1.0;
    // The normal the plane tool gives new planes.
    Pt3D gNorm{0, 0, 0};
    // The plane tool's method (1 to 6) and the add-knot tool's choice, kept
    // by the last-tools store.
    int16_t gPlaneOption = 1;
    int16_t gKnotOption = 1;
    // The surface matching method (1 or 2), kept by the last-tools store as
    // a double; read through SURF_SurfaceMethod.
    double SurfaceMethod = 1.0;
    // The offset tool's last surfaces and plane copies; the creation tools'
    // surfaces of their last command.
    qozList SrfList;
    qozList selSurfaces;
    // Whether the join options dialog is up.
    bool joinOptionsBusy = false;
};
SurfaceToolValues& SURF_ToolValues();

// The matching method as a tool takes it: the stored choice clamped to 1
// or 2 (a value the settings file spoiled reads as 1).
short SURF_SurfaceMethod();

// The primitive tools' values: the distance of the last two points, the
// radii (the minor kept equal to the major), the pyramid's side count, the
// block's cross-section, and whether each of the block, cylinder and
// pyramid tools still has its first start ahead.
struct SurfacePrimitiveValues {
    double gHeight = 1.0;
    double gMajorRadius = 1.0;
    double gMinorRadius = 1.0;
    double gRadiusRatio = 1.0;
    short gNumSides = 6;
    double gLength = 1.0;
    double gWidth = 1.0;
    bool blockFirstUse = true;
    bool cylinderFirstUse = true;
    bool pyramidFirstUse = true;
};
SurfacePrimitiveValues& SURFPRIM_Values();

// Back to the start-up values (the last-tools bindings keep their
// addresses).
void SURF_ResetToolValues();

// The start-up values that follow the view and the unit: the tube radius 5 %
// of the view's visible width (whole above 1; 1 without a view), and with
// millimetres or centimetres the metric lengths of the surface tools.
void SURF_SetTubeRadiusFromView();
void SURF_SetMetricStartValues(short unit);
