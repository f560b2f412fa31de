// Curves drawn on kernel bodies: iso-parameter lines of the faces trimmed
// to the faces, the edges of faulty coedges, and silhouette curves of faces
// seen from an eye point.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <TColgp_Array1OfPnt.hxx>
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
#include <map>
#include <set>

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
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return out;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    for (int direction = 0; direction < 2; direction++) {
        const long n = direction == 0 ? nu : nv;
        for (long i = 1; i <= n; i++) {
            double value = direction == 0 ? u0 + i * (u1 - u0) / (n + 1) : v0 + i * (v1 - v0) / (n + 1);
            Handle(Geom_Curve) iso = direction == 0 ? surface->UIso(value) : surface->VIso(value);
            if (iso.IsNull())
                continue;
            for (auto [a, b] : insideFace(face, direction == 0, value))
                out.push_back(BRepBuilderAPI_MakeEdge(iso, a, b).Edge());
        }
    }
    return out;
}

}  // namespace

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

namespace {

constexpr int kSilhouetteGrid = 64;

// The zero contour of n(u, v) . d over the face, traced on a grid of the
// face's parameter box and refined on the cell sides, kept where it lies
// inside the face: polylines of model points.
std::vector<std::vector<gp_Pnt>> silhouettePolylines(const TopoDS_Face& face, const gp_Vec& view)
{
    std::vector<std::vector<gp_Pnt>> out;
    BRepAdaptor_Surface surface(face);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // Kept a hair inside the box, where a pole has no normal.
    const double du0 = 1e-7 * (u1 - u0), dv0 = 1e-7 * (v1 - v0);
    u0 += du0, u1 -= du0, v0 += dv0, v1 -= dv0;
    const int n = kSilhouetteGrid;
    auto g = [&](double u, double v) {
        gp_Pnt p;
        gp_Vec du, dv;
        surface.D1(u, v, p, du, dv);
        gp_Vec normal = du.Crossed(dv);
        double m = normal.Magnitude();
        return m < 1e-14 ? 0.0 : normal.Dot(view) / m;
    };
    auto uAt = [&](double i) { return u0 + (u1 - u0) * i / n; };
    auto vAt = [&](double j) { return v0 + (v1 - v0) * j / n; };
    std::vector<double> value((n + 1) * (n + 1));
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            value[i * (n + 1) + j] = g(uAt(i), vAt(j));
    auto at = [&](int i, int j) { return value[i * (n + 1) + j]; };
    // A crossing on a cell side, refined by bisection on the surface.
    std::map<long, gp_Pnt2d> crossings;
    auto crossing = [&](int i, int j, bool alongV) -> long {
        long id = 2L * (i * (n + 1) + j) + (alongV ? 1 : 0);
        if (crossings.count(id))
            return id;
        double a = 0, b = 1, ga = at(i, j);
        auto point = [&](double t) {
            return alongV ? gp_Pnt2d(uAt(i), vAt(j + t)) : gp_Pnt2d(uAt(i + t), vAt(j));
        };
        for (int k = 0; k < 40; k++) {
            double m = (a + b) / 2;
            gp_Pnt2d q = point(m);
            double gm = g(q.X(), q.Y());
            if ((gm < 0) == (ga < 0))
                a = m, ga = gm;
            else
                b = m;
        }
        crossings[id] = point((a + b) / 2);
        return id;
    };
    auto sides = [&](int i, int j) {
        // The four sides of cell (i, j) with their crossings.
        std::vector<long> ids;
        if ((at(i, j) < 0) != (at(i + 1, j) < 0))
            ids.push_back(crossing(i, j, false));
        if ((at(i + 1, j) < 0) != (at(i + 1, j + 1) < 0))
            ids.push_back(crossing(i + 1, j, true));
        if ((at(i, j + 1) < 0) != (at(i + 1, j + 1) < 0))
            ids.push_back(crossing(i, j + 1, false));
        if ((at(i, j) < 0) != (at(i, j + 1) < 0))
            ids.push_back(crossing(i, j, true));
        return ids;
    };
    std::multimap<long, long> links;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            std::vector<long> ids = sides(i, j);
            for (size_t k = 0; k + 1 < ids.size(); k += 2) {
                links.emplace(ids[k], ids[k + 1]);
                links.emplace(ids[k + 1], ids[k]);
            }
        }
    // Chains of crossings, walked from their ends first, then round loops.
    BRepTopAdaptor_FClass2d inside(face, 1e-7);
    std::set<long> used;
    auto walk = [&](long start) {
        std::vector<long> chain{start};
        used.insert(start);
        long here = start;
        while (true) {
            long next = -1;
            auto range = links.equal_range(here);
            for (auto it = range.first; it != range.second; ++it)
                if (!used.count(it->second)) {
                    next = it->second;
                    break;
                }
            if (next < 0)
                break;
            used.insert(next);
            chain.push_back(next);
            here = next;
        }
        // Split where the contour leaves the face.
        std::vector<gp_Pnt> piece;
        for (long id : chain) {
            const gp_Pnt2d& q = crossings[id];
            if (inside.Perform(q) == TopAbs_OUT) {
                if (piece.size() >= 2)
                    out.push_back(piece);
                piece.clear();
                continue;
            }
            piece.push_back(surface.Value(q.X(), q.Y()));
        }
        if (piece.size() >= 2)
            out.push_back(piece);
    };
    for (const auto& [id, point] : crossings)
        if (!used.count(id) && links.count(id) == 1)
            walk(id);
    for (const auto& [id, point] : crossings)
        if (!used.count(id))
            walk(id);
    return out;
}

TopoDS_Edge polylineEdge(const std::vector<gp_Pnt>& points)
{
    if (points.size() == 2)
        return BRepBuilderAPI_MakeEdge(points[0], points[1]).Edge();
    TColgp_Array1OfPnt array(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); i++)
        array.SetValue(static_cast<int>(i + 1), points[i]);
    GeomAPI_PointsToBSpline fit(array, 3, 8, GeomAbs_C2, 1e-6);
    if (!fit.IsDone())
        throw Standard_Failure("no curve through the silhouette points");
    return BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
}

// The silhouette edges of one face (none for a plane), in model space.
outcome silhouetteEdges(FACE* face, const Pt3D& eye, const Pt3D& target, std::vector<TopoDS_Edge>& edges)
{
    edges.clear();
    if (face == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    return KERNEL_Bracket([&] {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        // A plane has no silhouette of its own: its edges show it.
        if (BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane)
            return;
        gp_Vec view(KERNEL_Pnt(eye), KERNEL_Pnt(target));
        if (view.Magnitude() < 1e-14)
            throw Standard_Failure("the eye is the target");
        for (const std::vector<gp_Pnt>& line : silhouettePolylines(f, view.Normalized()))
            edges.push_back(polylineEdge(line));
    });
}

}  // namespace

short GEI_GetSilhouette(EntData* entity, const Pt3D& eye, const Pt3D& target, qozList* list)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr || list == nullptr)
        return 0;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    if (list->Capacity() < static_cast<long>(faces.size()))
        list->SetIncr(static_cast<long>(faces.size()));
    for (FACE* face : faces) {
        std::vector<TopoDS_Edge> edges;
        if (!silhouetteEdges(face, eye, target, edges).ok())
            continue;  // faces that fail are passed over
        for (const TopoDS_Edge& e : edges) {
            EntData* curve = nullptr;
            if (KERNEL_EdgeToCurve(e, 2, &curve, 6))
                list->Add(curve);
        }
    }
    return 1;
}
