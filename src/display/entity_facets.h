// The shaded facets of one solid, trimmed surface or mesh in the 3-D view:
// a flat triangle cache (nine floats a triangle in a vertex and a normal
// array) built on first use and drawn in one call, or the facet lists face
// by face when there is no cache and little memory.
#pragma once

#include <vector>

class EntData;
class FaceListClass;
struct Pt3D;

// The cached arrays an entity owns; empty means not built.
struct FacetCache {
    std::vector<float> vertices;
    std::vector<float> normals;
    long Length() const { return static_cast<long>(vertices.size()); }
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
    // The back-face culling option.
    bool (*cullBackFaces)() = nullptr;
};
FacetDrawHooks& RND_FacetHooks();

// Builds the cache from every facet of every face: a quadrilateral is the
// triangles (0, 1, 2) and (2, 3, 0). A corner normal that is all but zero is
// made (0, 0, 1) in the face's own table; a corner without a normal takes
// its facet's plane normal; a facet with a vertex index outside its face's
// table is left out. Returns the floats written (0 for no facets).
long RND_BuildFacetCache(FaceListClass* faces, FacetCache* cache);
// Turns round the cached normals that point away from the viewer, that is
// along the viewing direction (eye towards reference point), as the indexed
// facets of normal mode 3 do.
void RND_FaceNormalsToViewer(FacetCache* cache, const Pt3D& viewDirection);

// Draws one entity's facets in the render mode; the triangles drawn from
// the cache, or on the face-by-face path the facets; 0 when nothing is drawn.
long RND_EntFacets(EntData* ent, short mode);
// Does nothing (the print path draws no facet lists).
short RND_RenderFacetList(short);
