// The shaded facets of one solid, trimmed surface or mesh in the 3-D view:
// a flat triangle cache (nine floats a triangle in a vertex and a normal
// array) built on first use and drawn in one call, or the facet lists face
// by face when there is no cache and little memory.
#pragma once

#include <vector>

#include "base/draw_records.h"
#include "display/gl_drawing.h"

class EntData;
class FaceListClass;
struct Pt3D;

// Where one face's triangles lie in a cache: its index in the facet list,
// its id, and its cached vertices [first, first + count).
struct FacetCacheFace {
    long index = 0;
    long faceId = 0;
    long first = 0;
    long count = 0;
};

// The cached arrays an entity owns; empty means not built. A mesh with
// colours at its vertices keeps one colour a cached vertex. The arrays are
// drawn from a buffer object of the context (gl), filled on first drawing;
// whatever changes the arrays drops it (RND_BuildFacetCache, Clear and the
// normals turned to the viewer do).
struct FacetCache {
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<RGB8> colours;
    std::vector<FacetCacheFace> faces;
    GLTriangleBuffer gl;
    long Length() const { return static_cast<long>(vertices.size()); }
    // The entity's facets changed: nothing is cached any more.
    void Clear()
    {
        vertices.clear();
        normals.clear();
        colours.clear();
        faces.clear();
        gl.Invalidate();
    }
};

// Entity kinds that have facets (their entity type numbers).
inline constexpr short kFacetMesh = 3;
inline constexpr short kFacetSolid = 4;
inline constexpr short kFacetSurface = 15;

// What the facet drawing needs of the entities that own facets and of the
// render settings; their owners install them. Null slots act as "none".
struct FacetDrawHooks {
    // kFacetMesh, kFacetSolid, kFacetSurface, or 0 for any other entity.
    short (*kind)(EntData* ent) = nullptr;
    // The facet lists (a mesh: one face holding its facets); null for none.
    FaceListClass* (*faceList)(EntData* ent) = nullptr;
    // The entity's own cache; null when it keeps none.
    FacetCache* (*cache)(EntData* ent) = nullptr;
    // Facets a solid or surface that has none yet.
    void (*updateFacets)(EntData* ent) = nullptr;
    // 3 (two-sided) or 2.
    short (*normalMode)(EntData* ent) = nullptr;
    // The layer or entity colour for the mode.
    void (*setColour)(short mode, EntData* ent) = nullptr;
    // A solid face by face with its face colours.
    void (*drawSolidFacets)(EntData* ent, short mode, short cull) = nullptr;
    // A solid's own colour for one face id; false when the face has none.
    bool (*faceColour)(EntData* ent, long faceId, RGB8* colour) = nullptr;
    // A mesh's colours at its vertices, one for each vertex of its facet
    // list's faces in order, and how many there are; null for none.
    const RGB8* (*vertexColours)(EntData* ent, long* count) = nullptr;
    // Marks a solid's or surface's silhouette curves out of date, so that
    // they are made again for the view it is next drawn in.
    void (*silhouettesStale)(EntData* ent) = nullptr;
};
FacetDrawHooks& RND_FacetHooks();

// Builds the cache from every facet of every face: a quadrilateral is the
// triangles (0, 1, 2) and (2, 3, 0). A corner normal that is all but zero is
// made (0, 0, 1) in the face's own table; a corner without a normal takes
// its facet's plane normal; a facet with a vertex index outside its face's
// table is left out. With colours (count of them, one a vertex of the
// faces in order) every cached vertex takes its vertex's colour; colours
// that do not reach every vertex are not used. Returns the floats written
// (0 for no facets).
long RND_BuildFacetCache(FaceListClass* faces, FacetCache* cache, const RGB8* colours = nullptr, long count = 0);
// Turns round the cached normals that point away from the viewer, that is
// along the viewing direction (eye towards reference point), as the indexed
// facets of normal mode 3 do.
void RND_FaceNormalsToViewer(FacetCache* cache, const Pt3D& viewDirection);

// Draws one entity's facets in the render mode; the triangles drawn from
// the cache, or on the face-by-face path the facets; 0 when nothing is drawn.
long RND_EntFacets(EntData* ent, short mode);
// Marks the silhouettes of every solid and surface of the document out of
// date (after the view turned); nothing without the slot.
void RND_UpdateSilhouettes();
// Does nothing (the print path draws no facet lists).
short RND_RenderFacetList(short);

// The group walks of the display (link kind 34, a group's members), each
// answering 1 (go on) whatever the member:
// a member's triangles for the print list, with the colour and mode of data;
struct GroupPrintFacets {
    RGB8 colour;
    short mode = 0;
};
short group_AddPrintFacets(EntData* child, void* data);
// a member appended to the qozList of entity pointers given as list;
short group_AddFacets(EntData* child, void* list);
// a member drawn as wireframe.
short DrawGroupWireframe(EntData* child, void*);

// The layer slide show: from the work layer, each layer that has entities
// (on it or its sub-layers) shown alone for five seconds, in tree order and
// round again after the last, until a mouse button is pressed or a new
// option is chosen. Nothing to show (no layer with entities): it ends at
// once.
void RND_SlideShow();
