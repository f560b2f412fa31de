// The clue by which a feature finds a face or edge of its parent again after
// the parent was rebuilt: points, neighbour ids, a value and the type taken
// when the feature was made. The feature code fills and reads clues; the
// solid keeps them, copies them with itself and stores them.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

struct FeatureStruct {
    // A face: a point on it, its normal there, its defining point and
    // direction. An edge: start, end and the curve's vectors at both ends.
    Pt3D point1, point2, point3, point4;
    // A face: its first edge and the face across that edge; an edge: its
    // two faces.
    int32_t neighbour1 = 0;
    int32_t neighbour2 = 0;
    // A face: 0; an edge: its length.
    double value = 0;
    // The face type (1 plane, 2 cone or cylinder, 3 sphere, 4 torus, 5
    // other, 0 none) or the edge's curve type.
    int32_t type = 0;
    // The face or edge id the clue was taken for.
    int32_t id = 0;
    // The parent's number of faces (or edges) when the clue was taken.
    int32_t count = 0;
};
