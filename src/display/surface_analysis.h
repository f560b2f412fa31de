// The surface-analysis display: the settings a drawing window keeps for its
// document (the value range of each analysis kind that the false-colour
// plots map onto their colour ramp, the curvature kind last chosen, the
// plots' selected-only switch and the window's environment map), the zebra
// stripe model of the software shading modes 33 and 34, the per-vertex
// analysis arrays of solids and free-form surfaces, and the alphas of
// stacked analysis layers.
#pragma once

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/pt3d.h"
#include "display/render_options.h"

class EntData;
class SurfAnalData;
class ViewClass;
struct DPt3D;

// Analysis kinds of the window's ranges.
enum SurfAnalKind : int {
    kAnalGaussian = 0,         // k1 k2
    kAnalMean = 1,             // (k1 + k2) / 2
    kAnalFirstPrincipal = 2,   // k1
    kAnalSecondPrincipal = 3,  // k2
    kAnalDraftAngle = 4,       // degrees against the construction plane
};

class SurfAnalClass {
public:
    // A range not computed yet.
    static constexpr double kUnsetMin = 1e12;
    static constexpr double kUnsetMax = -1e12;
    static constexpr int kRangeKinds = 5;
    // The document record's version: 2 carries all five ranges, 1 (older
    // documents) every range but the second principal curvature's.
    static constexpr short kRecordVersion = 2;

    SurfAnalClass();

    // Kind 0 to 4; any other kind is ignored (the outputs left untouched).
    // No check of min <= max.
    void setMinMax(int kind, double min, double max);
    void getMinMax(int kind, double& min, double& max) const;
    // 0 to 3, anything else stores 0.
    void setCurvatureCurAnalys(int kind);
    void Update() {}

    // The window's record in the native document. Nothing without a file or
    // with mode 0 (the reader then answers 0); otherwise the reader answers
    // what the environment map's record reader answers (1). A version 1
    // record leaves the second principal range as it was.
    void WriteSurfAnals(FileStream file, char mode) const;
    short ReadSurfAnals(FileStream file, char mode);

    double ranges[kRangeKinds][2];
    int curCurvature = 0;
    short selectedOnly = 1;
    EnvMap envMap;
};

// The process-wide zebra stripe parameters: a stripe cylinder around one
// coordinate axis whose surface is painted with numStripes periods, each
// dark over `ratio` of its angle. Points of the model send a ray (along the
// normal, or the view ray reflected at the normal) to the cylinder and take
// the colour where it meets it.
class CZebraPlotData {
public:
    // Each setter keeps the old value for one outside its range.
    void SetAxis(short axis);            // 0 to 2
    void SetNumStripes(short count);     // above 1
    void SetRadius(double radius);       // above 0.0001
    void SetRatio(double ratio);         // strictly between 0 and 1
    // The axis and, with `direction`, its unit vector.
    short GetAxis(Pt3D* direction = nullptr) const;

    // Once per rendering, before any pixel: the virtual eye of the reflected
    // rays, from the view (its reference point moved back along the view
    // normal by twice the radius); null keeps the eye at the centre.
    void StartZebraRGB(const ViewClass* view);
    // The colour of a point with its unit normal: dark or light by the angle
    // at which its ray meets the cylinder; light when it misses.
    const RGB8* CalcZebraRGB(const Pt3D& point, const Pt3D& normal, short reflected);
    // The ray from origin along direction against the cylinder: 0 no hit
    // (or a ray along the axis), 2 both hits ahead (first the nearer), -2
    // one ahead and one behind (first the one ahead), 1 a touch (hits closer
    // than the tolerance).
    short InfCylIntersect(const Pt3D& origin, const Pt3D& direction, Pt3D& firstHit, Pt3D& secondHit) const;
    // The angle, 0 to 360 degrees, of a point about the axis: about x from
    // +y, about y and z from +x, counter-clockwise looking down the axis.
    double AngleAbout(const Pt3D& point) const;

    short axis = 0;
    short numStripes = 25;
    double radius = 50.0;
    Pt3D center;
    double ratio = 0.4;
    RGB8 color1{20, 20, 20};
    RGB8 color2{190, 190, 190};
    double tolerance = 0.0001;
    Pt3D virtualEye;
};
extern CZebraPlotData ZebraPlotData;

// What the analysis display needs of the entities that carry analysis
// data (solids and free-form surfaces); their owners install it. Which
// entities have facets, and the facets themselves, come through
// RND_FacetHooks().
struct SurfaceAnalysisHooks {
    // The entity's analysis data; null for any other entity.
    SurfAnalData* (*analysisData)(EntData* entity) = nullptr;
};
SurfaceAnalysisHooks& RND_AnalysisHooks();

// The slots of SurfAnalData: arrays[0] the curvature colours (one RGB8 a
// facet vertex), arrays[1] the draft-angle colours, arrays[2] the two
// principal curvatures of each vertex (doubles; NaN where the kernel could
// not evaluate the vertex, so that such vertices stay out of ranges and
// colours); arrayValue the vertex count; switches and values: curvature,
// draft angle, environment map.
enum SurfAnalSlot : int { kAnalCurvatureLayer = 0, kAnalDraftLayer = 1, kAnalEnvMapLayer = 2 };

// The analysis switch of the render options (their environment-map switch).
bool RND_AnalysisOn();

// The view palette's analysis-display switch: sets the render options'
// analysis switch, which holds only in a shaded static mode (outside those
// the analysis has no facets to colour, so the switch goes off). Answers
// the switch as it now stands; false without render options.
bool RND_SwitchAnalysisDisplay(bool on);

// Makes the analysis arrays of a solid or free-form surface from its
// merged facet vertices when a colour array is missing: both colour arrays
// zeroed, the curvatures from the kernel. The vertex count, or 0 when
// nothing was made (other entities, arrays present, no data).
long RND_CurvatureEnt(long count, DPt3D* vertices, EntData* entity);

// The alphas of `count` stacked layers drawn in index order with
// source-alpha blending, so that each positive-opacity layer keeps a
// visible share of opacity / max(1, sum of opacities).
void RND_CalcValues(const double* opacities, double* alphas, int count);

// The colours of one plot layer (kAnalCurvatureLayer or kAnalDraftLayer)
// of a solid or surface at its merged facet vertices, made through the
// plot (without its dialog) when missing; null when there are none, with
// `count` set to the vertex count otherwise.
const RGB8* RND_AnalysisLayerColours(EntData* entity, int layer, long* count);

// The analysis command: 1 zebra by reflection, 5 zebra along the normals,
// 6 the curvature plot, 7 the draft-angle plot, 8 the environment map.
void RND_SurfaceAnalysis(short kind);

// Fills the analysis slots of the entity and window hook tables.
void SA_Install();
