/*
 * Turns an entity into coloured triangles appended to one list that lives as long as the program.
 * A group passes its colour and mode on to its children through a callback; any other entity is
 * asked for its kind and face list through the facet hooks. Its facets are then range-checked,
 * culled for solids and split into triangles. Nothing here empties the list, so successive calls
 * add up.
 */
#include "display/facet_sort.h"

#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "display/entity_facets.h"
#include "display/view.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"

namespace {

// Gouraud w/Edges and Phong w/Edges.
bool drawsEdges(short mode) { return mode == 4 || mode == 6; }

// True only when the first three corner normals all have a positive dot product with viewNorm:
// 0.4, 0.1 and 0 keep the facet. A missing view, normal array or normal index keeps it too.
bool facesAway(const PerFaceInfo& face, const FacetStruct& f)
{
    if (curview == nullptr || face.Normals() == nullptr) return false;
    const Pt3D& n = curview->data.viewNorm;
    for (int k = 0; k < 3; ++k) {
        const int32_t i = f.nIndex[k];
        if (i < 0 || i >= face.NumNormal()) return false;
        const DPt3D& m = face.Normals()[i];
        if (m.x * n.x + m.y * n.y + m.z * n.z <= 0) return false;
    }
    return true;
}

} // namespace

std::vector<TriFacet>& RND_PrintFacets()
{
    static std::vector<TriFacet> facets;
    return facets;
}

void AddEntityFacets(EntData* entity, RGB8 colour, short mode)
{
    if (entity == nullptr) return;
    if (entity->m_flags.IsType(ENT_GROUP)) {
        GroupPrintFacets data{colour, mode};
        LINK_ForEachChild(entity, LINK_GROUP, group_AddPrintFacets, &data);
        return;
    }
    const FacetDrawHooks& h = RND_FacetHooks();
    const short kind = h.kind != nullptr ? h.kind(entity) : 0;
    FaceListClass* faces = kind != 0 && h.faceList != nullptr ? h.faceList(entity) : nullptr;
    if (faces == nullptr) return;
    const short edges = kind == kFacetMesh && drawsEdges(mode) ? 1 : 0;
    std::vector<TriFacet>& out = RND_PrintFacets();
    for (long i = 0; i < faces->NumFaces(); ++i) {
        const PerFaceInfo* face = faces->FaceAt(i);
        if (face == nullptr || face->Vertices() == nullptr) continue;
        const DPt3D* v = face->Vertices();
        for (long k = 0; k < face->NumFacets(); ++k) {
            const FacetStruct& f = face->Facets()[k];
            // A fourth index of -1 marks a triangle: {4, 5, 6, -1} has 3 corners, while -2 counts
            // as a fourth corner and fails the range check below.
            const int corners = f.vIndex[3] == -1 ? 3 : 4;
            bool inside = true;
            for (int c = 0; c < corners; ++c) inside = inside && f.vIndex[c] >= 0 && f.vIndex[c] < face->NumVertex();
            if (!inside || (kind == kFacetSolid && facesAway(*face, f))) continue;
            auto corner = [&](int c) { return Pt3D(v[f.vIndex[c]]); };
            out.push_back(TriFacet{{corner(0), corner(1), corner(2)}, colour, edges});
            if (corners == 4) out.push_back(TriFacet{{corner(2), corner(3), corner(0)}, colour, edges});
        }
    }
}
