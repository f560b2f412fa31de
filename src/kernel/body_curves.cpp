// Curves drawn on kernel bodies: iso-parameter lines of the faces trimmed
// to the faces, the edges of faulty coedges, and silhouette curves of faces
// seen from an eye point (traced by the edge conversion).
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <HatchGen_Domain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/pen.h"
#include "kernel/curve_geometry.h"
#include "kernel/edge_output.h"

namespace {

// The stretches of the iso line (u = value when `alongV`, else v = value)
// that lie inside the face, as (from, to) parameters along the line.
std::vector<std::pair<double, double>> insideFace(const TopoDS_Face& face, bool alongV, double value)
{
    std::vector<std::pair<double, double>> out;
    Geom2dHatch_Hatcher hatcher(Geom2dHatch_Intersector(1e-10, 1e-10), 1e-8, 1e-7, Standard_True, Standard_False);
    TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    for (TopExp_Explorer e(forward, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double f, l;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, forward, f, l);
        if (pcurve.IsNull() || std::abs(l - f) < 1e-12)
            continue;
        hatcher.AddElement(Geom2dAdaptor_Curve(pcurve, f, l), edge.Orientation());
    }
    Handle(Geom2d_Line) line = alongV ? new Geom2d_Line(gp_Pnt2d(value, 0), gp_Dir2d(0, 1))
                                      : new Geom2d_Line(gp_Pnt2d(0, value), gp_Dir2d(1, 0));
    int index = hatcher.AddHatching(Geom2dAdaptor_Curve(line));
    hatcher.Trim(index);
    if (!hatcher.TrimDone(index))
        return out;
    hatcher.ComputeDomains(index);
    if (!hatcher.IsDone(index))
        return out;
    for (int i = 1; i <= hatcher.NbDomains(index); i++) {
        const HatchGen_Domain& domain = hatcher.Domain(index, i);
        if (!domain.HasFirstPoint() || !domain.HasSecondPoint())
            continue;
        double a = domain.FirstPoint().Parameter(), b = domain.SecondPoint().Parameter();
        if (b - a > 1e-9)
            out.emplace_back(a, b);
    }
    return out;
}

// Iso edges of one face: nu lines of constant u and nv of constant v,
// spread evenly inside the face's parameter box, in model space.
std::vector<TopoDS_Edge> isoEdges(const TopoDS_Face& face, long nu, long nv)
{
    std::vector<TopoDS_Edge> out;
    if (BRep_Tool::Surface(face).IsNull())
        return out;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    for (int direction = 0; direction < 2; direction++) {
        const long n = direction == 0 ? nu : nv;
        for (long i = 1; i <= n; i++) {
            double value = direction == 0 ? u0 + i * (u1 - u0) / (n + 1) : v0 + i * (v1 - v0) / (n + 1);
            std::vector<TopoDS_Edge> line = KERNEL_FaceIsoEdges(face, direction == 0, value);
            out.insert(out.end(), line.begin(), line.end());
        }
    }
    return out;
}

}  // namespace

std::vector<TopoDS_Edge> KERNEL_FaceIsoEdges(const TopoDS_Face& face, bool constantU, double value)
{
    std::vector<TopoDS_Edge> out;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return out;
    Handle(Geom_Curve) iso = constantU ? surface->UIso(value) : surface->VIso(value);
    if (iso.IsNull())
        return out;
    for (auto [a, b] : insideFace(face, constantU, value))
        out.push_back(BRepBuilderAPI_MakeEdge(iso, a, b).Edge());
    return out;
}

short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, qozList* list)
{
    if ((nu <= 0 && nv <= 0) || list == nullptr)
        return 0;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    std::vector<FACE*> faces;
    api_get_faces(kernelEntity, faces);
    for (FACE* face : faces) {
        std::vector<TopoDS_Edge> edges;
        // A face that fails is passed over.
        if (!KERNEL_Bracket([&] { edges = isoEdges(TopoDS::Face(KERNEL_SubShape(face)), std::max(0L, nu), std::max(0L, nv)); })
                 .ok())
            continue;
        for (const TopoDS_Edge& e : edges) {
            EntData* curve = nullptr;
            if (!KERNEL_EdgeToCurve(e, entity->m_flags.resolution, &curve, 3))
                continue;
            ENTU_CopyLayerFonts(entity, curve);
            list->Add(curve);
        }
    }
    return 1;
}

void GEI_CheckBadFaces(EntData* entity, qozList* list)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr || list == nullptr)
        return;
    std::vector<FACE*> faces;
    api_get_faces(kernelEntity, faces);
    for (FACE* face : faces) {
        std::vector<TopoDS_Edge> bad;
        KERNEL_Bracket([&] {
            TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
            // Each use of an edge in a face is a coedge, checked in that face.
            for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                if (BRep_Tool::Degenerated(edge))
                    continue;
                BRepCheck_Edge check(edge);
                check.Minimum();
                check.InContext(f);
                bool faulty = false;
                for (const BRepCheck_ListOfStatus* statuses : {&check.Status(), &check.StatusOnShape(f)})
                    for (BRepCheck_ListIteratorOfListOfStatus it(*statuses); it.More(); it.Next())
                        faulty = faulty || it.Value() != BRepCheck_NoError;
                if (faulty)
                    bad.push_back(edge);
            }
        });
        for (const TopoDS_Edge& e : bad) {
            EntData* curve = nullptr;
            if (KERNEL_EdgeToCurve(e, 2, &curve, 6))
                list->Add(curve);
        }
    }
}

// ---------------------------------------------------------------------------
// Silhouettes

short GEI_GetSilhouette(EntData* entity, const Pt3D& eye, const Pt3D& target, qozList* list)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr || list == nullptr)
        return 0;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    if (list->Capacity() < static_cast<long>(faces.size()))
        list->SetIncr(static_cast<long>(faces.size()));
    // Every face with geometry (2), as B-splines where they are splines, at
    // resolution 2; the edges themselves are not wanted.
    Pt3D from = eye, to = target;
    GEI_BodyToCurves(body, 1, 2, 2, &from, &to, nullptr, list);
    return 1;
}
