// The outline of a polygon for each of its sub-kinds, and the geometry
// around it: rectangle corners, rounded corners, regular polygons and stars,
// the outline in its plane, the curves that reproduce a curved outline for
// the kernel, and the chaining of curves into a curve-bounded outline.
// Plain computation: nothing here draws or touches the document.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"

class EntData;
class PolyClass;
class LineClass;
class CircleClass;
class ConicClass;

// The most points a curve-bounded outline is chained into.
constexpr long kPolyChainCapacity = 1000000;

// C0 to C4 (C4 = C0) of the rectangle kinds 1 to 4.
void CalcCornerPoints(PolyClass* polygon, Pt3D corners[5]);
// `count` points of rounded corner 1 to 4 of radius r about normal m; any
// other corner writes nothing.
void CalcOneRoundedRect(short corner, double r, short count, const Pt3D& m, const Pt3D corners[5], Pt3D* out);
// The outline of a regular polygon (sub-kinds 7 and 8), also made the
// display points; a side count outside 3 to 100 or no definition points
// keeps the current display points (and gives them as the outline).
void CalcDisplayInOutPolygons(PolyClass* polygon, std::vector<Pt3D>& out);
// The star outline (sub-kind 13), likewise; moves the inner definition
// point onto the star unless it is free.
void CalcStarPolygon(PolyClass* polygon, std::vector<Pt3D>& out);
// The outline projected onto the plane through its first point, with the
// given normal or the polygon's own. 1, or 0 when there is no outline.
short POLY_GetOutline(PolyClass* polygon, const Pt3D* normal, std::vector<Pt3D>& points);
// Curves that reproduce a curved outline: 1 circle (sub-kind 3), 4 conics
// (4), or 4 lines and 4 arcs alternating (2; a line only per side without a
// radius). They belong to the caller and are in no list; the count of curves
// made, 0 for other kinds.
long POLY_GetCurveDef(PolyClass* polygon, std::vector<EntData*>& curves);
// The side from A to B shortened by r at both ends and the quarter arc of
// radius r turning towards D at B (null for r of 0). In no list. 1.
short GetLineArcCurve(const Pt3D& A, const Pt3D& B, const Pt3D& D, double r, LineClass** line, CircleClass** arc);
// The conic from A to B with the apex and shoulder ratio rho; in no list.
// 1, or 0 when it cannot be made.
short GetConCurve(const Pt3D& A, const Pt3D& B, const Pt3D& apex, double rho, ConicClass** conic);
// Chains the curves' polylines into one closed point list, each next curve
// the one with the end nearest either end of the chain. 1; 0 with `out`
// empty when the chain would exceed `capacity` points; an empty chain when
// the first curve gives no points.
short POLY_GetPolyPoints(qozList* curves, std::vector<Pt3D>& out, long capacity, short resolution);
// The polyline of one curve (a line's points, else `resolution` samples),
// thinned. 0 with no points for a non-curve or a curve without points.
short GetEntPoints(EntData* entity, std::vector<Pt3D>& points, short resolution);
