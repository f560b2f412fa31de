// The section generators of the polygon surfaces and the hold-line surface:
// each cuts the plane normal to the spine at t with the boundary curves and
// joins the two cut points by a conic (or a straight line where the conic
// degenerates) shaped by a rho curve, an apex curve, a shoulder curve or the
// tangency to neighbouring surfaces; the hold line rolls a ball between two
// bodies. Each returns a new curve in no list, or null where there is none.
#pragma once

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
struct SurfRules;

CurveClass* GetPolyRhoSection(double t, SurfRules* rules);
CurveClass* GetPolyRhoSCSection(double t, SurfRules* rules);
CurveClass* GetPolyFlatSection(double t, SurfRules* rules);
CurveClass* GetPolySHSCSection(double t, SurfRules* rules);
CurveClass* GetPolyTangentSection(double t, SurfRules* rules);
CurveClass* GetPolyEdgeTangentSection(double t, SurfRules* rules);
CurveClass* GetHoldLineSection(double t, SurfRules* rules);

// The surface's edge curve with that edge id; the last edge curve when none
// carries it; null for a surface without edge curves.
CurveClass* GetSpringCurve(ASurfClass* surface, long id);
// The foot of p on a free-form surface and the surface normal there; 0 for
// any other entity or when the projection fails.
short ProjectPt(EntData* e, Pt3D p, Pt3D* foot, Pt3D* normal);
