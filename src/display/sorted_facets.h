// The depth-sorted triangle list of vector output (EPS, pictures, print):
// vector output has no depth buffer, so shaded entities are cut into small
// triangles in view coordinates, clipped to the view box, sorted from back
// to front and painted in that order. The picture and PDF writers take the
// sorted list of one entity through RENDER_SortFacets and draw it
// themselves.
#pragma once

#include "base/draw_records.h"
#include "base/math/dpt3d.h"
#include "base/math/pt3d.h"

class EntData;

// One triangle of the list.
struct TriFacet {
    // The corners in view coordinates (x, y).
    double vertices[3][2] = {};
    // The mean of the three corners' view z.
    double depth = 0;
    // The source triangle's normal in model coordinates.
    DPt3D normal{0, 0, 0};
    RGB8 colour;
    // 1 when the triangle's edges are drawn too.
    short edges = 0;
};

// The process-wide list: one user at a time. Each build starts a new list.
struct SortedFacetList {
    TriFacet* facets = nullptr;
    long count = 0;
    long capacity = 0;
};
SortedFacetList& RND_SortedFacets();
// Releases the list (count and capacity 0).
void RND_FreeSortedFacets();
// Starts an empty list with room for `capacity` triangles (at least 1);
// false when the memory could not be had (the list is then empty).
bool RND_StartSortedFacets(long capacity);

// Appends an entity's triangles: a group's are its members' (through
// group_AddPrintFacets) with the colour and the mode. A solid takes its
// face colour (FacetDrawHooks faceColour) and leaves out the facets whose
// three normals all point away from the current view; a quadrilateral is
// the triangles (0, 1, 2) and (2, 3, 0). The edges are drawn for meshes in
// modes 4 and 6. A facet with a vertex index outside its face is left out.
void AddEntityFacets(EntData* entity, RGB8 colour, short mode);
// Appends one model-space triangle (the second argument is not used); 1.
short AddFacet3(Pt3D* corners, Pt3D* unused, RGB8* colour, short edges);
// Appends one triangle: from model coordinates (fromModel) its normal is
// the triangle's own and its corners are taken to view coordinates; else
// the corners are view coordinates and the normal is kept. What lies
// outside the view box is clipped away (a triangle crossing the box with
// every corner outside keeps its inner piece); degenerate triangles (area
// or a side below 1e-6) are dropped; a side longer than 5 % of the box
// width is split at the midpoints into four. Returns 1.
short AddOneFacet(Pt3D* corners, Pt3D* normal, RGB8* colour, short edges, short fromModel);
// Sorts the list by ascending depth: index 0 the farthest.
void SortTriFacet();
// Builds and sorts the list of one entity (its colour, black and white as
// grey 128, mode 5): 1 with the list and its count, 0 without memory. The
// list stays owned here until the next build.
short RENDER_SortFacets(EntData* entity, long estimate, TriFacet** list, long* count);

// The vector painting of the current view in a render mode: every shown
// entity's triangles, lit, back to front, into the EPS file while one is
// written and into the window.
void RND_PaintSortedFacets(short mode);
