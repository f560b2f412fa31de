// The triangles of the vector output path (EPS, pictures, print): the
// shaded entities hand in their facets as model-space triangles with a
// colour, and the painting of that output takes them from here.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"

class EntData;

struct TriFacet {
    Pt3D corners[3];
    RGB8 colour;
    // 1 when the triangle's edges are drawn too.
    short edges = 0;
};

// The triangles added since the list was last emptied.
std::vector<TriFacet>& RND_PrintFacets();

// Appends an entity's triangles: a group's are its members' (through
// group_AddPrintFacets), a solid leaves out the facets that face away from
// the current view; a quadrilateral is the triangles (0, 1, 2) and
// (2, 3, 0). The edges are drawn for meshes in modes 4 and 6. A facet with
// a vertex index outside its face is left out.
void AddEntityFacets(EntData* entity, RGB8 colour, short mode);
