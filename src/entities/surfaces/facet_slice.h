// Plane sections of faceted geometry: the facets of a mesh, plane surface,
// free-form surface or solid cut by a plane, the segments chained end to
// end into one line entity of segment pairs.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;
class qozList;

// The segments where the plane through `origin` with normal `normal` cuts
// the entity's facets (faceting it first when it has none), reordered and
// turned so that each segment starts where the one before it ends wherever
// they connect. Segments of no length (a plane touching a corner) and
// repeated segments (an edge lying in the plane, shared by two facets) are
// left out. Two points per segment; empty without facets, for a zero
// normal or when the plane cuts nothing.
std::vector<Pt3D> SURFU_SliceSegments(const Pt3D& origin, const Pt3D& normal, EntData* entity);

// Appends to `out` one new line entity of sub-kind 2 (segment pairs)
// holding those segments, drawn in all windows; nothing when there are
// none. 1 when a line was appended.
short SURFU_SliceMesh(const Pt3D& origin, const Pt3D& normal, EntData* entity, qozList* out);
