// The section generators of the fitted revolve, the fitted sweep and the
// two-rail sweep: arcs of the profile's points about the axis, and copies
// of the profile moved along the path or scaled and turned between the two
// rails. Each returns a new curve in no list (the profile never changes),
// or null where there is no section.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
struct SurfRules;

CurveClass* GetSORSection(double t, SurfRules* rules);
CurveClass* GetSweepSection(double t, SurfRules* rules);
// The two-rail sweep by arc length, honouring the rail reverse flags.
CurveClass* GetSweep2Section3(double t, SurfRules* rules);
// The two-rail sweep by curve parameter.
CurveClass* GetSweep2Section2(double t, SurfRules* rules);

// With byLength 0 the point and derivative at parameter t; otherwise the
// point and tangent at the fraction t of the curve's length. 1.
short GetPointSlope(CurveClass* c, short byLength, double t, Pt3D* point, Pt3D* tangent);
