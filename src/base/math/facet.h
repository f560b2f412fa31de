// The facet record of meshes and faceted surfaces: indexes into a vertex
// array and a normal array that travel beside the facet array. The record is
// shared by the mesh code, the solids' ray casting and the geometry routines
// here, so it lives at the bottom of the tree.
#pragma once

#include <cstdint>

// The window-pixel box of one facet triangle as projected in the current
// view, prepared by the solids' ray casting.
struct RayStruct {
    int16_t xMin;
    int16_t xMax;
    int16_t yMin;
    int16_t yMax;
};

// A triangle (vIndex[3] == -1) or a quadrilateral. A quadrilateral
// (V0, V1, V2, V3) is the two triangles (V0, V1, V2) and (V2, V3, V0).
struct FacetStruct {
    int32_t vIndex[4];
    int32_t nIndex[4];  // -1 for none
    uint32_t flags;
    RayStruct* rayData;  // null, or one box per triangle
};
