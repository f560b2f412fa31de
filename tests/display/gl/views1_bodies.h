// Solids for the shaded display's tests and benchmark: a kernel body
// faceted through the bridge into a facet list, and an entity that owns
// that list and reaches the display through the facet hooks.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Pnt.hxx>

#include <vector>

#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace views1_testing {

// Facets a shape into `out` (maximum edge length and normal tolerance in
// degrees); the facet count.
inline long facetShape(const TopoDS_Shape& shape, FaceListClass& out, double maxEdge, double normalTolerance)
{
    BODY* body = KERNEL_MakeBody(shape);
    const double params[5] = {6.0, 0.5, normalTolerance, maxEdge, 0};
    std::vector<KernelFaceFacets> faces;
    long nodes = 0;
    const long n = GEI_FacetBody(body, params, 0, &faces, &nodes);
    api_del_entity(body);
    out.DeleteAll();
    for (KernelFaceFacets& f : faces) {
        KERNEL_OrientFacets(f);
        out.Init(f.faceId, 0, 0, 0);
        for (const DPt3D& v : f.vertices) out.AddVertex(f.faceId, &v);
        for (const DPt3D& m : f.normals) out.AddNormal(f.faceId, &m);
        for (const FacetStruct& t : f.facets)
            out.AddFacet(f.faceId, t.vIndex[0], t.vIndex[1], t.vIndex[2], t.vIndex[3], t.nIndex[0], t.nIndex[1],
                         t.nIndex[2], t.nIndex[3]);
    }
    return n;
}

inline TopoDS_Shape sphere(const Pt3D& c, double r) { return BRepPrimAPI_MakeSphere(gp_Pnt(c.x, c.y, c.z), r).Shape(); }
inline TopoDS_Shape box(const Pt3D& lo, const Pt3D& hi)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(lo.x, lo.y, lo.z), gp_Pnt(hi.x, hi.y, hi.z)).Shape();
}

// A solid of the tests: its facet list and colour; drawn as the shaded
// entities draw, through RND_EntFacets in the repaint's mode.
class Views1Solid : public EntData {
public:
    explicit Views1Solid(RGB8 colour, EntType type = ENT_SOLID) : m_colour(colour) { m_flags.SetType(type); }
    void Draw(short) override { RND_EntFacets(this, RND_RepaintMode()); }
    RGB8 Color() const override { return m_colour; }
    FaceListClass faces;

private:
    RGB8 m_colour;
};

// The facet hooks for Views1Solid entities.
inline void installFacetHooks()
{
    FacetDrawHooks& h = RND_FacetHooks();
    h.kind = [](EntData* e) -> short {
        auto* s = dynamic_cast<Views1Solid*>(e);
        if (s == nullptr) return 0;
        return s->m_flags.IsType(ENT_MESH) ? kFacetMesh : kFacetSolid;
    };
    h.faceList = [](EntData* e) -> FaceListClass* {
        auto* s = dynamic_cast<Views1Solid*>(e);
        return s != nullptr ? &s->faces : nullptr;
    };
}

} // namespace views1_testing
