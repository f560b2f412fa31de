// Shared pieces of the free-form surface tests: the surface fixture, spline
// faces made through OCCT, and distances of a body's faces from points.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <initializer_list>
#include <memory>
#include <vector>

#include "base/math/nurbs_surface_record.h"
#include "kops2_support.h"

class Surf1Test : public KOps2Test {
  protected:
    // A kernel curve entity holding an OCCT edge, owned by the test.
    EntData* edgeCurve(const TopoDS_Edge& edge)
    {
        auto* c = new CurveDouble(ENT_KERNEL_CURVE);
        c->regenerates = false;
        GEI_SetEntity(c, KERNEL_MakeFreeEdge(edge)->Owner());
        return curve(c);
    }
    EntData* edgeCurve(const Handle(Geom_Curve) & c) { return edgeCurve(BRepBuilderAPI_MakeEdge(c).Edge()); }

    EntData* line(const Pt3D& a, const Pt3D& b) { return curve(makeLine(a, b)); }
    // A pointer list of entities, owned by the test.
    qozList& list(std::initializer_list<EntData*> items)
    {
        m_lists.emplace_back(std::make_unique<qozList>());
        for (EntData* e : items)
            m_lists.back()->Add(e);
        return *m_lists.back();
    }

    // The faces of a surface entity's body.
    static std::vector<FACE*> facesOf(const EntData* e)
    {
        std::vector<FACE*> faces;
        if (BODY* b = KERNEL_EntityBody(e)) api_get_faces(b, faces);
        return faces;
    }
    static int faceCount(const EntData* e) { return static_cast<int>(facesOf(e).size()); }

    // The distance of a point from the entity's body.
    static double distanceTo(const EntData* e, const gp_Pnt& p)
    {
        BODY* b = KERNEL_EntityBody(e);
        if (b == nullptr) return 1e9;
        BRepExtrema_DistShapeShape d(KERNEL_Shape(b), BRepBuilderAPI_MakeVertex(p).Vertex());
        return d.IsDone() ? d.Value() : 1e9;
    }
    // The largest distance of n + 1 points along a curve entity's edge from
    // the entity's body.
    static double curveGap(const EntData* surface, EntData* c, int n = 16)
    {
        double gap = 0;
        for (const Pt3D& p : sample(c, n))
            gap = std::max(gap, distanceTo(surface, KERNEL_Pnt(p)));
        return gap;
    }

  private:
    std::vector<std::unique_ptr<qozList>> m_lists;
};
