// The mesh's slots, installed at start-up: its document kind, its facets for
// the facet drawing, snapping and picking, its branch of the shared facet
// slots, and the polygons' triangle maker.
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/polygon.h"
#include "entities/surfaces/mesh.h"

namespace {

// The previous answers of the shared slots, for every entity that is not a
// mesh.
struct Previous {
    short (*kind)(EntData*) = nullptr;
    FaceListClass* (*faceList)(EntData*) = nullptr;
    FacetCache* (*cache)(EntData*) = nullptr;
    const RGB8* (*vertexColours)(EntData*, long*) = nullptr;
    bool (*calcFacets)(EntData*) = nullptr;
    void (*clearFacetData)(EntData*) = nullptr;
};
Previous previous;

}  // namespace

void MESH_InstallHooks()
{
    ENT_RegisterKind(ENT_MESH, []() -> EntData* { return new MeshClass(); });

    EntHooks& ent = ENT_Hooks();
    ent.meshVertex = [](EntData* e, long i, Pt3D* point) -> bool {
        MeshClass* mesh = MESH_Cast(e);
        if (mesh == nullptr || i < 0 || i >= mesh->NumVertices() || mesh->Vertices() == nullptr) return false;
        if (point != nullptr) *point = Pt3D(mesh->Vertices()[i]);
        return true;
    };
    // A mesh's facets are its data: it is always faceted, and clearing its
    // facet data drops only what the display made of them.
    previous.calcFacets = ent.calcFacets;
    ent.calcFacets = [](EntData* e) -> bool {
        if (MeshClass* mesh = MESH_Cast(e)) return mesh->NumFacets() > 0;
        return previous.calcFacets != nullptr && previous.calcFacets(e);
    };
    previous.clearFacetData = ent.clearFacetData;
    ent.clearFacetData = [](EntData* e) {
        if (MeshClass* mesh = MESH_Cast(e)) mesh->GeometryChanged();
        else if (previous.clearFacetData != nullptr) previous.clearFacetData(e);
    };

    FacetDrawHooks& draw = RND_FacetHooks();
    previous.kind = draw.kind;
    draw.kind = [](EntData* e) -> short {
        if (MESH_Cast(e) != nullptr) return kFacetMesh;
        return previous.kind != nullptr ? previous.kind(e) : short(0);
    };
    previous.faceList = draw.faceList;
    draw.faceList = [](EntData* e) -> FaceListClass* {
        if (MeshClass* mesh = MESH_Cast(e)) return mesh->GetFaceList();
        return previous.faceList != nullptr ? previous.faceList(e) : nullptr;
    };
    previous.cache = draw.cache;
    draw.cache = [](EntData* e) -> FacetCache* {
        if (MeshClass* mesh = MESH_Cast(e)) return &mesh->Cache();
        return previous.cache != nullptr ? previous.cache(e) : nullptr;
    };
    // Meshes keep no colours at their vertices: they are drawn in their
    // own colour.
    previous.vertexColours = draw.vertexColours;
    draw.vertexColours = [](EntData* e, long* count) -> const RGB8* {
        if (MESH_Cast(e) != nullptr) {
            if (count != nullptr) *count = 0;
            return nullptr;
        }
        return previous.vertexColours != nullptr ? previous.vertexColours(e, count) : nullptr;
    };

    POLY_MeshHooks().makeTriangle = [](const Pt3D* corners, const Pt3D& normal) -> EntData* {
        auto* mesh = new (std::nothrow) MeshClass(corners, 3, &normal);
        if (mesh != nullptr && mesh->NumFacets() == 1) return mesh;
        delete mesh;
        return nullptr;
    };
}
