// The tangent Coons patch: a four-sided surface between four boundaries
// whose cross curves leave each neighbouring surface along its slope across
// the shared edge, fitted as a net through both families of curves.
#pragma once

#include "base/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class qozList;

// The distance within which a side lies on a neighbouring surface.
inline constexpr double kCoonsOnSurface = 0.005;

// Builds the patch's body from its parents in link order (curves, or
// free-form surfaces whose edge of id R1..R5, by the parent's place, is the
// side), R6 curves a direction (raised to 2.0 and stored back when below).
// 1 on success, 0 when the parents give other than four sides, the sides do
// not chain, or the net fails.
short SURFU_TangentCoons(ASurfClass* surface, qozList* parents);

// A new Bezier cross curve (sub-kind 4, the caller's) from railA to railB
// at arc-length fraction t of both, its end tangents the slopes of the
// rails' neighbouring surfaces or blends of the side curves' tangents;
// null when neither rail lies on a surface of `parents`.
CurveClass* GetTangentCurve(CurveClass* railA, CurveClass* railB, CurveClass* firstSide, CurveClass* lastSide,
                            double t, qozList& parents);
// The first free-form surface of `parents` within kCoonsOnSurface of the
// edge at its ends and third points, or null.
ASurfClass* GetSurfaceFromEdge(CurveClass* edge, qozList& parents);
// The surface's slope across an edge at `point`: of du and dv the one less
// aligned with the edge, turned to point off the surface.
Pt3D GetSurfSlope(const Pt3D& point, const Pt3D& du, const Pt3D& dv, const Pt3D& edgeTangent, ASurfClass* surface);
// The nearest foot of `point` on the surface's facets inside a facet, or
// the point itself.
Pt3D ProjectToFacets(ASurfClass* surface, const Pt3D& point);
