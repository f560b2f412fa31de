// Sketch geometry: where a sketch keeps its plane and layers, the sketch of
// an entity, a sketch's curves, its axis lines and plane surface, and the
// regeneration that carries a sketch along when its carrier moves and
// rebuilds its planar body when features depend on it.
#pragma once

#include <cstdint>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class EntData;
class SolidClass;

inline constexpr unsigned char SKETCH_SubType = 237;
inline constexpr unsigned char SKETCH_PlaneSurfaceSubType = 73;
inline constexpr unsigned char SKETCH_ProfileSubType = 36;
inline constexpr unsigned char SKETCH_AxisSubType = 6;
// The edge id of a curve that stays where it is when its sketch moves.
inline constexpr long SKETCH_StayPut = -10;

// The sketch's fields in the solid's general block.
namespace sketch {

// A live sketch: a solid of sub-type 237 that is not deleted.
bool isSketch(const EntData* e);
SolidClass* asSketch(EntData* e);
Pt3D normal(const SolidClass* s);     // the first axis
Pt3D xDirection(const SolidClass* s);  // the second axis
Pt3D origin(const SolidClass* s);     // definition point 0
void setPlane(SolidClass* s, const Pt3D& normal, const Pt3D& xDir, const Pt3D& origin);
double planeOffset(const SolidClass* s);
void setPlaneOffset(SolidClass* s, double offset);
long faceId(const SolidClass* s);
void setFaceId(SolidClass* s, long id);
double faceU(const SolidClass* s);
double faceV(const SolidClass* s);
void setFaceUV(SolidClass* s, double u, double v);
// The four sub-layer ids: profile, constraint, auxiliary, construction.
uint16_t* layerIds(SolidClass* s);
// Whether the auxiliary and constraint layers were visible when the sketch
// was last left.
short auxWasVisible(const SolidClass* s);
short constraintWasVisible(const SolidClass* s);
void setLayersVisible(SolidClass* s, short aux, short constraint);
// A plane surface's normal: the one it stores, else that of its points.
Pt3D planeSurfaceNormal(EntData* surface);
// Whether the entity is a plane surface (type 2, sub-type 73).
bool isPlaneSurface(const EntData* e);
// A curve or a point (not deleted or otherwise).
bool isCurveOrPoint(const EntData* e);
// The body edge a curve or point was taken from (0 for anything else).
long edgeId(EntData* e);
void setEdgeId(EntData* e, long id);

}  // namespace sketch

// The axis lines of the sketch last handled.
extern EntData* DCMxAxis;
extern EntData* DCMyAxis;

EntData* DCM_GetSketchSurface(EntData* e);
short DCM_GetSketchCurves(EntData* sketch, qozList* curves);
short DCM_DefaultSketchList(EntData* e, qozList* list, short withRelated);
void DCM_GetAllSketches(qozList* list);

void DCM_AddAxis(SolidClass* sketch);
short DCM_UpdateAxisFromSketch(SolidClass* sketch);
short DCM_GetAxis(EntData* e, Pt3D& normal, Pt3D& xDir, Pt3D& origin);
void TestAxis();

short DCM_UpdateSketchPlane(SolidClass* sketch, Pt3D& normal, Pt3D& xDir, Pt3D& point, EntData* planeSurface);
short DCM_SketchRegen(EntData* sketch, short moveAxes);
short DCM_RegenSketchPlane(EntData* surface, const Matrix4& m);
short DCM_ProfileToSketch(EntData* profile);

short DCM_ListToXY(SolidClass* sketch, qozList* list, Matrix4& m);
short DCM_XYToList(SolidClass* sketch, qozList* list);
void DCM_GeomSetUp(SolidClass* sketch, qozList* list);

// The transform from the frame (origin; x, normal × x, normal) of one plane
// onto that of another; each axis normalised.
Matrix4 SKETCH_FrameTransform(const Pt3D& fromOrigin, const Pt3D& fromNormal, const Pt3D& fromX,
                              const Pt3D& toOrigin, const Pt3D& toNormal, const Pt3D& toX);
