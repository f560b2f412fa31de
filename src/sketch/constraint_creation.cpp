// Constraint creation: a new sketch's entities.
#include "sketch/constraint_creation.h"

#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/plane_surface.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"

SolidClass* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xDir, EntData** planeSurface)
{
    if (planeSurface != nullptr) *planeSurface = nullptr;
    if (thelist == nullptr) return nullptr;
    auto* s = new SolidClass();
    const Pt3D yDir = normal ^ xDir;
    normal.normalize();
    xDir.normalize();
    s->m_flags.SetSubType(SKETCH_SubType);
    sketch::setPlane(s, normal, xDir, origin);
    s->SetOwnerKind(1);
    sketch::setPlaneOffset(s, sketchData.planeOffset);
    thelist->Insert(s);

    auto* plane = new SurfClass();
    thelist->Insert(plane);
    plane->m_flags.SetSubType(SKETCH_PlaneSurfaceSubType);
    plane->Plane().planeNormal = normal;
    plane->Plane().planeXAxis = xDir;
    plane->Plane().planeYAxis = yDir;
    const Pt3D corners[3] = {origin, origin + xDir, origin + yDir};
    plane->AssignPts(corners, 3);

    if (sketchData.carrier != nullptr) {
        LINK_AddPCLink(sketchData.carrier, plane, LINK_SKETCH, 0, 1);
        sketch::setFaceId(s, sketchData.carrierFaceId);
        sketch::setFaceUV(s, sketchData.faceU, sketchData.faceV);
    }
    LINK_AddPCLink(plane, s, LINK_SKETCH, 0, 1);
    if (planeSurface != nullptr) *planeSurface = plane;
    DCM_AddAxis(s);
    return s;
}
