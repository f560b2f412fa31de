// Intersections of faceted geometry (meshes, faceted surfaces and solids)
// with a plane, a segment, a ray or another facet set. Facets index a vertex
// array of single-precision points (double precision in ISECT_RAY_DFacet);
// results are Pt3D. Output arrays of segments hold two points per segment,
// come from SafeMalloc and belong to the caller (SafeFree). Index values are
// trusted: they must be valid for the arrays passed.
#pragma once

#include "base/math/dpt3d.h"
#include "base/math/facet.h"

// The segments where the plane through o with normal n cuts the nf facets:
// *out gets room for 2·nf points, *count the number of points written. 0,
// with null and 0, when the array cannot be allocated.
short ISECT_Pln_FacetPtr(FacetStruct* f, DPt3D* v, long nf, const Pt3D& o, const Pt3D& n, Pt3D** out, long* count);

// The points where the segment line[0]–line[1] passes through the facets. On
// entry *count is the mode: −1 asks for the first hit only (written to
// hits[0]; *count stays 0), anything else for all hits in facet order (hits
// needs room for nf points; *count receives their number). 1 when something
// was hit. A segment lying beyond one face of the vertices' box is rejected
// before any facet is looked at.
short ISECT_Line_FacetPtr(Pt3D* line, FacetStruct* f, DPt3D* v, long nv, long nf, short* count, Pt3D* hits);

// The segments where the facet edges of set 1 pass through set 2: for each
// facet of set 1 the first hits of its first two edges that hit. *out gets
// room for 4·max(nf1, nf2) points (segments beyond it are dropped), *count
// the number stored; each segment found is drawn in the current view. 0, with
// null and 0, when the array cannot be allocated.
short ISECT_Facet_FacetPtr(FacetStruct* f1, DPt3D* V1, long nv1, long nf1, FacetStruct* f2, DPt3D* V2, long nv2,
                           long nf2, Pt3D** out, long* count);

// The nearest hit of the ray origin + t·dir (t > 0) with the facets: 1 with
// the point and the normal interpolated there, 0 when nothing is hit. A
// negative mode takes the first hit in array order; mode 1 skips facets
// whose window box misses the pixel being ray-cast.
short ISECT_RAY_Facet(const Pt3D& origin, const Pt3D& dir, short mode, FacetStruct* f, DPt3D* v, DPt3D* normals,
                      short nf, Pt3D* point, Pt3D* normal);
short ISECT_RAY_DFacet(const Pt3D& origin, const Pt3D& dir, short mode, FacetStruct* f, Pt3D* v, Pt3D* normals,
                       short nf, Pt3D* point, Pt3D* normal);
