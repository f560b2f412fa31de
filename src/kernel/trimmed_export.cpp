// Faces written out as trimmed NURBS surfaces: a body's faces turned into
// spline faces (four-sided faces covered anew), and one face's NURBS record
// with its trimming loops, as curves in the record's normalised parameter
// square and as curves in model space.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_GTrsf.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"
#include "kernel/edge_output.h"

namespace {

// A loop end is open when it lies this far or farther from every other
// curve's ends; ends chain within kChain; at most kMaxOpenEnds are kept.
constexpr double kOpenEnd = 0.005;
constexpr double kChain = 0.007;
constexpr double kCoincide = 1e-6;
constexpr size_t kMaxOpenEnds = 20;

// Whether a face of four edges is its B-spline surface whole: the face's
// parameter box is the surface's, and every edge runs along one side of it.
// Such a face covers itself exactly; a blend of its edges would only come
// near it.
bool naturalSplineFace(const TopoDS_Face& f, const std::vector<TopoDS_Edge>& edges)
{
    TopLoc_Location where;
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(f, where));
    if (s.IsNull())
        return false;
    double u0, u1, v0, v1, fu0, fu1, fv0, fv1;
    s->Bounds(u0, u1, v0, v1);
    BRepTools::UVBounds(f, fu0, fu1, fv0, fv1);
    const double tu = 1e-9 * std::max(1.0, u1 - u0), tv = 1e-9 * std::max(1.0, v1 - v0);
    if (std::fabs(fu0 - u0) > tu || std::fabs(fu1 - u1) > tu || std::fabs(fv0 - v0) > tv || std::fabs(fv1 - v1) > tv)
        return false;
    for (const TopoDS_Edge& e : edges) {
        double a = 0, b = 0;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, f, a, b);
        if (c.IsNull())
            return false;
        const gp_Pnt2d p[3] = {c->Value(a), c->Value(0.5 * (a + b)), c->Value(b)};
        auto all = [&](auto on) { return on(p[0]) && on(p[1]) && on(p[2]); };
        const bool side = all([&](const gp_Pnt2d& q) { return std::fabs(q.X() - u0) <= tu; }) ||
                          all([&](const gp_Pnt2d& q) { return std::fabs(q.X() - u1) <= tu; }) ||
                          all([&](const gp_Pnt2d& q) { return std::fabs(q.Y() - v0) <= tv; }) ||
                          all([&](const gp_Pnt2d& q) { return std::fabs(q.Y() - v1) <= tv; });
        if (!side)
            return false;
    }
    return true;
}

unsigned char curveResolution()
{
    auto r = KERNEL_CurveReaders().curveResolution;
    return r ? r() : 2;
}

// The surface type code of a face: 1 plane, 2 cone (a cylinder too), 3
// sphere, 4 torus, 10 spline, 0 another.
short surfaceTypeCode(FACE* face)
{
    short code = 0;
    KERNEL_Bracket([&] {
        switch (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType()) {
        case GeomAbs_Plane: code = 1; break;
        case GeomAbs_Cylinder:
        case GeomAbs_Cone: code = 2; break;
        case GeomAbs_Sphere: code = 3; break;
        case GeomAbs_Torus: code = 4; break;
        case GeomAbs_BSplineSurface:
        case GeomAbs_BezierSurface: code = 10; break;
        default: break;
        }
    });
    return code;
}

bool hasGeometry(FACE* face)
{
    bool has = false;
    if (face)
        KERNEL_Bracket([&] { has = !BRep_Tool::Surface(TopoDS::Face(KERNEL_SubShape(face))).IsNull(); });
    return has;
}

// The first face of a new body over the shape, or null.
FACE* firstFaceOf(const TopoDS_Shape& shape)
{
    BODY* body = KERNEL_MakeBody(shape);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    if (faces.empty()) {
        delete body;
        return nullptr;
    }
    return faces.front();
}

// The face converted to splines, as the first face of a new body.
FACE* splineFace(FACE* face)
{
    FACE* out = nullptr;
    KERNEL_Bracket([&] {
        BRepBuilderAPI_NurbsConvert convert(KERNEL_SubShape(face), Standard_True);
        out = firstFaceOf(convert.Shape());
    });
    return out;
}

// Deletes a face's body unless it is `keep`'s.
void dropOwner(FACE* face, FACE* keep)
{
    if (face && (keep == nullptr || face->Owner() != keep->Owner()))
        delete face->Owner();
}

// The ends of an edge as it runs.
std::pair<gp_Pnt, gp_Pnt> endsOf(const TopoDS_Edge& e)
{
    return {BRep_Tool::Pnt(TopExp::FirstVertex(e, Standard_True)), BRep_Tool::Pnt(TopExp::LastVertex(e, Standard_True))};
}

bool dangling(const std::vector<std::pair<gp_Pnt, gp_Pnt>>& ends, const gp_Pnt& p, size_t skip)
{
    for (size_t i = 0; i < ends.size(); i++)
        if (i != skip && (p.Distance(ends[i].first) < kOpenEnd || p.Distance(ends[i].second) < kOpenEnd))
            return false;
    return true;
}

// The edge running the other way, as a forward edge of the reversed curve.
TopoDS_Edge reversedEdge(const TopoDS_Edge& e)
{
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (e.Orientation() == TopAbs_REVERSED)
        return BRepBuilderAPI_MakeEdge(c, f, l).Edge();
    Handle(Geom_Curve) r = c->Reversed();
    return BRepBuilderAPI_MakeEdge(r, c->ReversedParameter(l), c->ReversedParameter(f)).Edge();
}

// The edges chained end to end within kChain, turned where they run the
// other way; edges that join nothing follow in their order.
std::vector<TopoDS_Edge> chain(std::vector<TopoDS_Edge> edges)
{
    std::vector<TopoDS_Edge> out;
    std::vector<bool> used(edges.size(), false);
    for (size_t start = 0; start < edges.size(); start++) {
        if (used[start])
            continue;
        used[start] = true;
        out.push_back(edges[start]);
        for (bool found = true; found;) {
            found = false;
            gp_Pnt end = endsOf(out.back()).second;
            for (size_t i = 0; i < edges.size() && !found; i++) {
                if (used[i])
                    continue;
                auto [a, b] = endsOf(edges[i]);
                if (end.Distance(a) < kChain || end.Distance(b) < kChain) {
                    used[i] = found = true;
                    out.push_back(end.Distance(a) < kChain ? edges[i] : reversedEdge(edges[i]));
                }
            }
        }
    }
    return out;
}

bool closedChain(const std::vector<TopoDS_Edge>& chained)
{
    if (chained.empty())
        return false;
    for (size_t i = 0; i < chained.size(); i++)
        if (endsOf(chained[i]).second.Distance(endsOf(chained[(i + 1) % chained.size()]).first) >= kChain)
            return false;
    return true;
}

// The signed area the loop encloses in the plane z = 0 (positive:
// counter-clockwise).
double signedArea(const std::vector<TopoDS_Edge>& loop)
{
    std::vector<gp_Pnt> pts;
    for (const TopoDS_Edge& e : loop) {
        BRepAdaptor_Curve c(e);
        const bool back = e.Orientation() == TopAbs_REVERSED;
        for (int i = 0; i < 16; i++) {
            double t = back ? c.LastParameter() - (c.LastParameter() - c.FirstParameter()) * i / 16
                            : c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 16;
            pts.push_back(c.Value(t));
        }
    }
    double area = 0;
    for (size_t i = 0; i < pts.size(); i++) {
        const gp_Pnt &p = pts[i], &q = pts[(i + 1) % pts.size()];
        area += p.X() * q.Y() - q.X() * p.Y();
    }
    return area / 2;
}

// The parameter loops of the work face (pass 1 refuses loops with two or
// more curves open at both ends, pass 2 drops them). False when a loop
// fails; the curves made are then deleted.
bool buildParameterLoops(FACE* work, short kind, const SPAinterval& uRange, const SPAinterval& vRange, short pass,
                    qozList* out)
{
    const double uSpan = uRange.high - uRange.low, vSpan = vRange.high - vRange.low;
    if (!(uSpan > 0) || !(vSpan > 0))
        return false;
    // A planar patch is made square on its longer side and grown by an
    // eighth of that side all round, so the face's own region starts at 0.1
    // of the patch in each direction and spans 0.8 of it along the longer
    // side; any other face fills the whole square.
    const double maxSpan = std::max(uSpan, vSpan);
    gp_GTrsf map;
    if (kind == 1) {
        map.SetValue(1, 1, 0.8 / maxSpan), map.SetValue(2, 2, 0.8 / maxSpan);
        map.SetTranslationPart(gp_XYZ(0.1 - 0.8 * uRange.low / maxSpan, 0.1 - 0.8 * vRange.low / maxSpan, 0));
    } else {
        map.SetValue(1, 1, 1 / uSpan), map.SetValue(2, 2, 1 / vSpan);
        map.SetTranslationPart(gp_XYZ(-uRange.low / uSpan, -vRange.low / vSpan, 0));
    }
    std::vector<std::vector<TopoDS_Edge>> loops;
    TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(work));
    std::vector<EDGE*> handles;
    api_get_edges(work, handles);
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        std::vector<TopoDS_Edge> curves;
        for (BRepTools_WireExplorer x(TopoDS::Wire(w.Current()), face); x.More(); x.Next()) {
            EDGE* handle = nullptr;
            for (EDGE* h : handles)
                if (KERNEL_SubShape(h).IsSame(x.Current()))
                    handle = h;
            EDGE* flat = nullptr;
            PCurveFromCoEdge(work, handle, &flat);
            if (flat == nullptr)
                continue;
            TopoDS_Shape mapped = BRepBuilderAPI_GTransform(KERNEL_SubShape(flat), map, Standard_True).Shape();
            Delete(flat);
            for (TopExp_Explorer e(mapped, TopAbs_EDGE); e.More(); e.Next())
                curves.push_back(TopoDS::Edge(e.Current()));
        }
        if (curves.empty())
            continue;
        if (!closedChain(chain(curves))) {
            // Curves open at both ends are stray; one gap between two open
            // ends is closed by a straight piece.
            std::vector<std::pair<gp_Pnt, gp_Pnt>> ends;
            for (const TopoDS_Edge& e : curves)
                ends.push_back(endsOf(e));
            std::vector<TopoDS_Edge> kept;
            std::vector<gp_Pnt> open;
            int stray = 0;
            for (size_t n = 0; n < curves.size(); n++) {
                bool a = dangling(ends, ends[n].first, n), b = dangling(ends, ends[n].second, n);
                if (a && b) {
                    stray++;
                    continue;
                }
                kept.push_back(curves[n]);
                if ((a || b) && open.size() < kMaxOpenEnds)
                    open.push_back(a ? ends[n].first : ends[n].second);
            }
            if (pass == 1 && stray >= 2)
                return false;
            if (open.size() == 2 && open[0].Distance(open[1]) > kCoincide)
                kept.push_back(BRepBuilderAPI_MakeEdge(open[0], open[1]).Edge());
            curves = kept;
        }
        loops.push_back(chain(curves));
    }
    // The outer loop holds the curve reaching farthest to the left; it goes last.
    if (loops.size() > 1) {
        size_t outer = 0;
        double best = 1e7;
        for (size_t i = 0; i < loops.size(); i++)
            for (const TopoDS_Edge& e : loops[i]) {
                Bnd_Box box;
                BRepBndLib::Add(e, box);
                double x0, y0, z0, x1, y1, z1;
                box.Get(x0, y0, z0, x1, y1, z1);
                if (x0 < best)
                    best = x0, outer = i;
            }
        std::swap(loops[outer], loops.back());
    }
    for (size_t i = 0; i < loops.size(); i++) {
        std::vector<TopoDS_Edge>& loop = loops[i];
        double area = signedArea(loop);
        bool last = i + 1 == loops.size();
        if ((last && area < 0) || (!last && area > 0))
            for (TopoDS_Edge& e : loop)
                e = reversedEdge(e);
        // Curves turned one by one run from the last to the first.
        if (loop.size() > 1 && endsOf(loop[0]).first.Distance(endsOf(loop[1]).second) < kCoincide)
            std::reverse(loop.begin(), loop.end());
    }
    for (const std::vector<TopoDS_Edge>& loop : loops) {
        auto* list = new qozList;
        for (const TopoDS_Edge& e : loop) {
            EntData* curve = nullptr;
            if (KERNEL_EdgeToCurve(e, curveResolution(), &curve, 4))
                list->Add(curve);
        }
        out->Add(list);
    }
    return true;
}

}  // namespace

short GEI_GetSplineFaces(EntData* entity, qozList* faces)
{
    BODY* copy = nullptr;
    if (faces == nullptr || !GEI_CopyBody(entity, &copy))
        return 0;
    std::unique_ptr<BODY> own(copy);
    BODY* converted = nullptr;
    if (!KERNEL_Bracket([&] {
             converted = KERNEL_MakeBody(BRepBuilderAPI_NurbsConvert(KERNEL_Shape(copy), Standard_True).Shape());
         }).ok())
        return 0;
    std::vector<FACE*> list;
    api_get_faces(converted, list);
    bool kept = false;
    for (FACE* face : list) {
        if (!hasGeometry(face))
            continue;
        FACE* spline = GetCoverSurface(face);
        if (!hasGeometry(spline)) {
            if (!kept)
                delete converted;
            return 0;
        }
        kept = kept || spline->Owner() == converted;
        faces->Add(spline);
    }
    if (!kept)
        delete converted;
    return 1;
}

void KERNEL_DeleteFaceOwners(qozList* faces)
{
    std::set<BODY*> owners;
    for (long i = 0; faces && i < faces->Count(); i++)
        if (auto* face = static_cast<FACE*>(faces->Data(i)))
            owners.insert(face->Owner());
    for (BODY* body : owners)
        delete body;
}

FACE* GetApproximateFace(short kind, short keepPlane, FACE* face, SPAtransf* transform)
{
    if (face == nullptr)
        return nullptr;
    if (kind == 2)
        return GetCoverSurface(face);
    if (kind == 3 || kind == 4) {
        FACE* spline = splineFace(face);
        FACE* covered = GetCoverSurface(spline);
        dropOwner(spline, covered);
        return covered;
    }
    if (transform)
        GEI_GetXForm(face, transform);
    if (kind == 1 && !keepPlane)
        return splineFace(face);
    return face;
}

FACE* GetCoverSurface(FACE* face)
{
    if (face == nullptr)
        return nullptr;
    TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next())
        wires.push_back(TopoDS::Wire(w.Current()));
    if (wires.size() != 1)
        return face;
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer x(wires.front(), f); x.More(); x.Next())
        edges.push_back(x.Current());
    if (edges.size() != 4)
        return face;
    FACE* cover = nullptr;
    KERNEL_Bracket([&] {
        // A flat loop is covered by its plane, a B-spline face that is its
        // surface whole by itself; any other by the patch that blends the
        // four edges, opposite edges forming the two families.
        BRepBuilderAPI_MakeWire wire;
        for (const TopoDS_Edge& e : edges)
            wire.Add(e);
        BRepBuilderAPI_MakeFace flat(wire.Wire(), Standard_True);
        if (flat.IsDone()) {
            cover = firstFaceOf(flat.Face());
            return;
        }
        if (naturalSplineFace(f, edges)) {
            cover = face;
            return;
        }
        Handle(Geom_BSplineCurve) c[4];
        for (int i = 0; i < 4; i++) {
            double a, b;
            Handle(Geom_Curve) curve = BRep_Tool::Curve(edges[i], a, b);
            if (curve.IsNull())
                throw Standard_Failure("an edge has no curve");
            c[i] = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, a, b));
            if (edges[i].Orientation() == TopAbs_REVERSED)
                c[i]->Reverse();
        }
        GeomFill_BSplineCurves patch(c[0], c[1], c[2], c[3], GeomFill_StretchStyle);
        BRepBuilderAPI_MakeFace made(patch.Surface(), 1e-6);
        if (made.IsDone())
            cover = firstFaceOf(made.Face());
    });
    return hasGeometry(cover) ? cover : (dropOwner(cover, face), face);
}

short Make3DCurves(FACE* face, qozList* loops)
{
    if (face == nullptr || loops == nullptr)
        return 1;
    TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
    for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
        auto* list = new qozList;
        long coedges = 0;
        for (BRepTools_WireExplorer x(TopoDS::Wire(w.Current()), f); x.More(); x.Next()) {
            coedges++;
            EntData* curve = nullptr;
            if (KERNEL_EdgeToCurve(x.Current(), curveResolution(), &curve, 4))
                list->Add(curve);
        }
        if (coedges > 0)
            loops->Add(list);
        else
            delete list;
    }
    return 1;
}

short DanglingPoint(qozList* curves, Pt3D* point, long skip)
{
    if (curves == nullptr || point == nullptr)
        return 0;
    std::vector<std::pair<gp_Pnt, gp_Pnt>> ends;
    for (long i = 0; i < curves->Count(); i++) {
        auto* curve = static_cast<EntData*>(curves->Data(i));
        if (curve == nullptr || i == skip)
            continue;
        Pt3D a, b, t;
        if (!GEI_CurveEvalPoint(curve, 0.0, &a, &t) || !GEI_CurveEvalPoint(curve, 1.0, &b, &t))
            continue;
        ends.emplace_back(KERNEL_Pnt(a), KERNEL_Pnt(b));
    }
    return dangling(ends, KERNEL_Pnt(*point), ends.size()) ? 1 : 0;
}

short GEI_GetNurbPCurves(FACE* face, NurbSurfClass* net, qozList* modelLoops, qozList* parameterLoops)
{
    if (face == nullptr || net == nullptr)
        return 0;
    BODY* copyBody = nullptr;
    FACE* source = face;
    if (!api_sheet_from_ff(1, &source, copyBody).ok() || copyBody == nullptr)
        return 0;
    std::unique_ptr<BODY> own(copyBody);
    std::vector<FACE*> copies;
    api_get_faces(copyBody, copies);
    if (copies.empty() || !hasGeometry(copies.front()))
        return 0;
    FACE* copy = copies.front();
    short kind = surfaceTypeCode(copy);
    SPAtransf transform;
    FACE* work = GetApproximateFace(kind, 0, copy, &transform);
    if (work == nullptr)
        return 0;
    for (short pass = 1; pass <= 2; pass++) {
        if (!hasGeometry(work))
            break;
        SPAinterval uRange, vRange;
        if (!FillNurbData(work, kind, nullptr, net, &uRange, &vRange, 1))
            continue;
        qozList loops;
        if (parameterLoops && !buildParameterLoops(work, kind, uRange, vRange, pass, &loops))
            continue;
        for (long i = 0; i < loops.Count(); i++)
            parameterLoops->Add(loops.Data(i));
        if (modelLoops)
            Make3DCurves(work, modelLoops);
        dropOwner(work, copy);
        return 1;
    }
    dropOwner(work, copy);
    return 0;
}
