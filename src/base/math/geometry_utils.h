// Small geometric chores of the whole modeller (GEOMU_): extents boxes,
// normals and in-plane axes, plane equations, areas and centroids, clean-up
// and chaining of point lists; and the planar polygon services: splitting a
// polygon into facets, point in triangle and in polygon, bridging a hole into
// its outline, and bringing a polygon to a winding. Routines that return a
// short give 1 for success and 0 for failure and never show a message.
// Tolerances are absolute lengths in inches. Every routine takes point lists
// of any length.
// The module spans three folders: the routines that take entities
// (GEOMU_CalcCenter, GEOMU_NormFromList, GEOMU_NormFromEntity) read them
// through the entity model and live beside it, in
// entities/core/entity_utils.h; the projection of a point onto an entity as
// seen in the view and the circle tangent to three curves
// (GEOMU_ViewProjectPoint, GEOMU_FindTangentCircle) work on curves and live
// in entities/curves/entity_projection.h.
#pragma once

#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"

// Boxes. Corners of a box from min (x0, y0, z0) to max (x1, y1, z1), in order:
// (x0,y0,z0) (x1,y0,z0) (x1,y0,z1) (x0,y0,z1) (x0,y1,z0) (x1,y1,z0) (x1,y1,z1) (x0,y1,z1).
short GEOMU_ExtentsToBox(const Pt3D& min, const Pt3D& max, Pt3D* box);
// min and max of the eight points of box; 0 when any pointer is null.
short GEOMU_BoxToExtents(Pt3D* box, Pt3D* min, Pt3D* max);
// The closed rectangle a, (b.x, a.y), b, (a.x, b.y), a in the current view's
// coordinates (five points; the added corners take b's depth). Always 1.
short GEOMU_CalcCorners(const Pt3D& a, const Pt3D& b, Pt3D* rect);

// Normals, axes and planes.
// The unit normal of the turn at the first non-degenerate corner; 0 for two
// points or fewer and for collinear or coincident points.
short GEOMU_NormFromPts(Pt3D* pts, long n, Pt3D* normal);
// Two unit axes that, with the unit n, form a right-handed frame (x × y = n).
// For a general normal the x axis is horizontal (perpendicular to world Z).
// Always 1.
short GEOMU_AxisFromNormal(Pt3D n, Pt3D* xAxis, Pt3D* yAxis);
// eq = (n.x, n.y, n.z, −n·p): a·x + b·y + c·z + d = 0. Always 1.
short GEOMU_PtNormToEquation(const Pt3D& p, const Pt3D& n, double* eq);
// The common point of three planes given by their equations; 0 when singular.
short GEOMU_3PlaneIntersect(double* a, double* b, double* c, Pt3D* p);

// Areas and angles.
// Half |(tri0 − tri1) × (tri2 − tri1)|: never negative.
double GEOMU_TriArea(Pt3D* tri);
// The signed XY area: negative when the triangle runs counter-clockwise
// seen from +z.
double GEOMU_TriArea2D(Pt3D* tri);
// Unsigned area weights of p in a, b, c (summing to 1 only inside); 0 and
// 1/3 each for a degenerate case.
short GEOMU_BarycentricCoords(Pt3D& p, Pt3D& a, Pt3D& b, Pt3D& c, double* u, double* v, double* w);
// The signed area of the planar polygon about the normal (taken from the
// points when null): negative when the points run counter-clockwise about it
// (a unit square so walked gives −1). The centroid is the first point for an
// area of 0.001 or less. 0, the centroid not written, when no normal can be
// formed. The closing edge counts only when the last point is more than
// 0.001 from the first.
double GEOMU_CalcAreaCG(Pt3D* pts, Pt3D* normal, long n, Pt3D* centroid);
// The direction angle of b − a in the XY plane, degrees in [0, 360).
double GEOMU_GetXYAngle(Pt3D a, Pt3D b);

// Point lists, changed in place.
void GEOMU_ReversePts(Pt3D* pts, long n);
// Drops points within 1e-6 (every coordinate) of the point kept before them;
// only consecutive duplicates go. 0 for n <= 0 (count 0).
short GEOMU_RemoveDuplicates(Pt3D* pts, long n, long* count);
// Thins a polyline: a point goes when the midpoint of its neighbours lies
// within tol of the polyline as it was on entry. The ends stay. 0 when the
// work copy cannot be allocated.
short GEOMU_ReducePts(double tol, Pt3D* pts, long n, long* count);
// Reorders n points forming n/2 segments into a chain, each segment starting
// nearest to where the one before ends, and draws each placed segment.
// Always 1.
short GEOMU_SortSegments(Pt3D* pts, long n);
// A new polyline chained from the segment pairs (ends within 0.005 join),
// grown from both ends of the first segment; each new link is drawn in colour
// 2. The caller frees *chain with SafeFree. 0 when the chain cannot be
// allocated or there is no segment.
short GEOMU_ReducePairedPoints(Pt3D* pts, long n, Pt3D** chain, long* count);

// Facets and polygons.
// Splits the planar polygon into triangles (a, b, c, −1) indexing pts, with
// normal indexes (0, 0, 0, −1): every corner refers to the polygon's single
// normal, which the caller stores. Both windings are accepted; each facet runs
// in the polygon's own direction. A last point repeating the first,
// repeated points and a hole bridged into the outline are accepted. *facets
// receives an array with room for 4·n facets (SafeMalloc, owned by the
// caller) and *count the number made. 0, with null and 0, when nothing could
// be made or the array cannot be allocated.
short GEOMU_PolygonToFacets(Pt3D* pts, long n, const Pt3D& normal, FacetStruct** facets, long* count);
// 0 outside or degenerate, 1 inside, 2 on an edge (not at a corner); in 3D
// with tolerance 1e-4.
short GEOMU_PtInTriangle(const Pt3D& p, Pt3D* tri);
// The same in the XY plane only, tolerance 1e-6.
short GEOMU_PtInTriangle2D(const Pt3D& p, Pt3D* tri);
// 1 when p lies inside the polygon. With a normal the polygon is turned so
// that the normal points along +z; without one p and the polygon are taken in
// the current view (p already in view coordinates).
short GEOMU_PtInPolygon(Pt3D p, Pt3D* normal, Pt3D* pts, long n);
// One outline made of the closed outer polygon and a closed hole joined by a
// bridge from the hole vertex nearest to the outer outline (the nearest that
// crosses no edge, where the nearest would); the two are first brought to
// opposite windings about one normal (in place). *merged (SafeMalloc, n + m + 9
// points, owned by the caller) and *count receive it. 0 when it cannot be
// allocated or no bridge exists.
short GEOMU_PolyAddHole(long n, Pt3D* outer, long m, Pt3D* hole, long* count, Pt3D** merged);
// Reverses the points unless their signed area (GEOMU_CalcAreaCG, normal from
// the points) is positive and `positive` is non-zero, or negative and
// `positive` is zero. A zero area always reverses.
void GEOMU_OrderPoints(long n, Pt3D* pts, short positive);
// The closest point of a polyline of single-precision points to p: the
// point, the unit direction of its segment and its arc-length fraction along
// the whole polyline. When the first or last point is the nearest, the foot
// lies on the line of the end segment, unclamped, and the fraction is the
// line parameter there (below 0 before the start, above 1 past the end).
// 0 for fewer than two points.
short GEOMU_ProjectPoint(DPt3D* pts, long n, Pt3D p, Pt3D* closest, Pt3D* direction, double* param);
// The two points t[0], t[1] where lines from p touch the circle of radius r
// about the centre in the plane with that normal (p seen in that plane). 0
// when p lies at the centre or inside the circle; a point on the circle
// gives itself twice.
short GEOMU_CirTangentFromPt(const Pt3D& normal, const Pt3D& centre, double r, Pt3D p, Pt3D* t);
// The same for the ellipse with semi-axis a along `axis` and b across it,
// in any plane. 0 when p lies at the centre or inside the ellipse.
short GEOMU_EllipseTangentFromPt(const Pt3D& normal, const Pt3D& centre, const Pt3D& axis, double a, double b,
                                 Pt3D p, Pt3D* t);
