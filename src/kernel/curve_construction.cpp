// New curves made from curve entities with the kernel's curve tools: offsets
// of one curve or of a chain (round or extended gaps), a fillet arc between
// two curves, a circle tangent to three curves, the pieces of a broken
// curve, refits, scaling through control points, projection onto a plane,
// body edges as curves and the move of a four-sided face. All work is done
// in model space on free edges, which become curve entities through
// GEI_ConvertEdge; the caller owns the curves made.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc_Circ2d2TanRad.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <cmath>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/pen.h"
#include "kernel/curve_geometry.h"
#include "kernel/edge_output.h"

namespace {

constexpr double kTolerance = 1e-7;

unsigned char resolutionOf(const EntData* curve) { return curve ? curve->m_flags.resolution : 2; }

// The model-space edges of a wire body, in wire order where they make one wire.
std::vector<TopoDS_Edge> orderedEdges(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Edge> out;
    TopTools_IndexedMapOfShape seen;
    for (TopExp_Explorer w(shape, TopAbs_WIRE); w.More(); w.Next())
        for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current())); e.More(); e.Next())
            if (!seen.Contains(e.Current())) {
                seen.Add(e.Current());
                out.push_back(e.Current());
            }
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        if (!seen.Contains(e.Current())) {
            seen.Add(e.Current());
            out.push_back(TopoDS::Edge(e.Current()));
        }
    return out;
}

// One edge running through the given edges in order: the edge itself when
// there is one, else their curves joined end to end into one B-spline.
TopoDS_Edge joinEdges(const std::vector<TopoDS_Edge>& edges)
{
    if (edges.size() == 1)
        return edges.front();
    GeomConvert_CompCurveToBSplineCurve join;
    for (const TopoDS_Edge& e : edges) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull())
            continue;
        Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
        if (e.Orientation() == TopAbs_REVERSED)
            piece->Reverse();
        if (!join.Add(piece, 1e-6, Standard_True))
            throw Standard_Failure("the pieces do not join");
    }
    Handle(Geom_BSplineCurve) whole = join.BSplineCurve();
    if (whole.IsNull())
        throw Standard_Failure("nothing to join");
    return BRepBuilderAPI_MakeEdge(whole).Edge();
}

// The model-space shape of a curve entity's wire, made for the call.
bool curveWire(EntData* curve, TopoDS_Shape& shape)
{
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(curve, &wire) || wire == nullptr)
        return false;
    shape = KERNEL_Shape(wire);
    Delete(wire);
    return !shape.IsNull();
}

// The plane of planar edges, its normal turned to +z where it has one.
bool planeOf(const TopoDS_Shape& shape, gp_Pln& plane)
{
    BRepLib_FindSurface find(shape, 1e-6, Standard_True);
    if (!find.Found())
        return false;
    auto surface = Handle(Geom_Plane)::DownCast(find.Surface());
    if (surface.IsNull())
        return false;
    plane = surface->Pln();
    if (!find.Location().IsIdentity())
        plane.Transform(find.Location().Transformation());
    gp_Dir n = plane.Axis().Direction();
    if (n.Z() < -1e-12 || (std::abs(n.Z()) <= 1e-12 && (n.Y() < -1e-12 || (std::abs(n.Y()) <= 1e-12 && n.X() < 0))))
        plane = gp_Pln(gp_Ax3(plane.Location(), n.Reversed(), plane.XAxis().Direction()));
    return true;
}

// The open offset of planar wires about a normal: a positive distance goes
// to the side of tangent x normal. Arc joins round the gaps between offset
// pieces, intersection joins extend the pieces until they meet. OCCT's side
// of an offset depends on the spine face's normal, the sign of the distance
// and, for closed wires, their winding; the result is checked at the middle
// of the first edge and the first arrangement that lands on the asked side
// is kept.
TopoDS_Shape offsetWires(const std::vector<TopoDS_Wire>& wires, const gp_Pnt& origin, const gp_Dir& normal,
                         double distance, GeomAbs_JoinType join)
{
    if (wires.size() != 1 || distance == 0)
        return TopoDS_Shape();
    TopExp_Explorer firstEdge(wires.front(), TopAbs_EDGE);
    if (!firstEdge.More())
        return TopoDS_Shape();
    BRepAdaptor_Curve probe(TopoDS::Edge(firstEdge.Current()));
    gp_Pnt middle;
    gp_Vec tangent;
    probe.D1((probe.FirstParameter() + probe.LastParameter()) / 2, middle, tangent);
    if (firstEdge.Current().Orientation() == TopAbs_REVERSED)
        tangent.Reverse();
    gp_Vec side = tangent.Crossed(gp_Vec(normal));
    if (side.Magnitude() < 1e-14)
        return TopoDS_Shape();
    side.Normalize();
    if (distance < 0)
        side.Reverse();
    const double size = std::abs(distance);
    // Spine face against the normal, along it, or (for closed wires, which a
    // face would always shrink) none; each with either sign.
    enum Spine { kAgainst, kAlong, kOwnPlane };
    const std::pair<Spine, double> tries[] = {{kAgainst, size}, {kAlong, size},     {kAgainst, -size},
                                              {kAlong, -size},  {kOwnPlane, size}, {kOwnPlane, -size}};
    for (auto [spine, d] : tries) {
        BRepOffsetAPI_MakeOffset offset;
        if (spine == kOwnPlane) {
            offset.Init(join, Standard_True);
        } else {
            offset.Init(BRepBuilderAPI_MakeFace(gp_Pln(origin, spine == kAgainst ? normal.Reversed() : normal)).Face(),
                        join, Standard_True);
        }
        for (const TopoDS_Wire& w : wires)
            offset.AddWire(w);
        try {
            offset.Perform(d);
        } catch (const Standard_Failure&) {
            continue;
        }
        if (!offset.IsDone() || offset.Shape().IsNull())
            continue;
        BRepExtrema_DistShapeShape nearest(BRepBuilderAPI_MakeVertex(middle).Vertex(), offset.Shape());
        if (!nearest.IsDone() || nearest.NbSolution() == 0)
            continue;
        gp_Vec towards(middle, nearest.PointOnShape2(1));
        if (towards.Dot(side) > 0.5 * size && std::abs(towards.Magnitude() - size) < 1e-6 * (1 + size))
            return offset.Shape();
    }
    return TopoDS_Shape();
}

std::vector<TopoDS_Wire> wiresOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Wire> out;
    for (TopExp_Explorer w(shape, TopAbs_WIRE); w.More(); w.Next())
        out.push_back(TopoDS::Wire(w.Current()));
    // Edges outside any wire get one of their own.
    for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_WIRE); e.More(); e.Next())
        out.push_back(BRepBuilderAPI_MakeWire(TopoDS::Edge(e.Current())).Wire());
    return out;
}

gp_Pnt anyPoint(const TopoDS_Shape& shape)
{
    TopExp_Explorer v(shape, TopAbs_VERTEX);
    return v.More() ? BRep_Tool::Pnt(TopoDS::Vertex(v.Current())) : gp_Pnt();
}

}  // namespace

short KERNEL_EdgeToCurve(const TopoDS_Edge& edge, unsigned char resolution, EntData** out, short mode)
{
    EDGE* free = KERNEL_MakeFreeEdge(edge);
    if (free == nullptr || out == nullptr)
        return 0;
    EntData* made = nullptr;
    short ok = GEI_ConvertEdge(free, nullptr, mode, resolution, &made);
    Delete(free);
    if (!ok || made == nullptr)
        return 0;
    *out = made;
    return 1;
}

// ---------------------------------------------------------------------------
// Offsets

short GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double distance, double, EntData** out)
{
    TopoDS_Shape wire;
    if (out == nullptr || !curveWire(curve, wire))
        return 0;
    gp_Vec n = KERNEL_Vec(normal);
    if (n.Magnitude() < 1e-14)
        return 0;
    TopoDS_Edge made;
    if (!KERNEL_Bracket([&] {
             std::vector<TopoDS_Wire> wires = wiresOf(wire);
             if (wires.size() != 1)
                 throw Standard_Failure("not one wire");
             TopoDS_Shape result = offsetWires(wires, anyPoint(wire), gp_Dir(n), distance, GeomAbs_Arc);
             if (result.IsNull())
                 throw Standard_Failure("no offset");
             // An offset that split comes back as one curve through all its pieces.
             std::vector<TopoDS_Edge> pieces = orderedEdges(result);
             if (pieces.empty())
                 throw Standard_Failure("no offset");
             made = joinEdges(pieces);
         }).ok())
        return 0;
    return KERNEL_EdgeToCurve(made, resolutionOf(curve), out);
}

short GEI_OffsetCollection(qozList* curves, double distance, short mode, qozList* out)
{
    if (curves == nullptr || out == nullptr || curves->Count() == 0)
        return 0;
    // The chain: every curve's wire, joined into one wire where they meet,
    // kept apart where they do not.
    std::vector<TopoDS_Edge> edges;
    EntData* first = nullptr;
    for (long i = 0; i < curves->Count(); i++) {
        auto* curve = static_cast<EntData*>(curves->Data(i));
        TopoDS_Shape wire;
        if (curve == nullptr || !curveWire(curve, wire))
            continue;
        if (first == nullptr)
            first = curve;
        for (const TopoDS_Edge& e : orderedEdges(wire))
            edges.push_back(e);
    }
    if (edges.empty())
        return 0;
    TopoDS_Shape result;
    outcome made = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (const TopoDS_Edge& e : edges)
            builder.Add(all, e);
        std::vector<TopoDS_Wire> wires;
        BRepBuilderAPI_MakeWire chain;
        for (const TopoDS_Edge& e : edges)
            chain.Add(e);
        if (chain.IsDone() && chain.Error() == BRepBuilderAPI_WireDone)
            wires.push_back(chain.Wire());
        else
            wires = wiresOf(all);  // the pieces that do not join are combined
        gp_Pln plane;
        if (!planeOf(all, plane))
            plane = gp_Pln(anyPoint(all), gp_Dir(0, 0, 1));
        GeomAbs_JoinType join = mode == 2 ? GeomAbs_Intersection : GeomAbs_Arc;
        // Pieces that do not join are offset one by one (OCCT's offset of
        // several open wires at once is not safe), into one compound.
        TopoDS_Compound offsets;
        builder.MakeCompound(offsets);
        for (const TopoDS_Wire& w : wires) {
            TopoDS_Shape piece = offsetWires({w}, plane.Location(), plane.Axis().Direction(), distance, join);
            if (piece.IsNull())
                throw Standard_Failure("The chain cannot be offset by that distance.");
            builder.Add(offsets, piece);
        }
        result = offsets;
    });
    if (!made.ok()) {
        if (mode != 1 && mode != 2)
            ReportError(made, first, nullptr);
        return 0;
    }
    BODY* body = KERNEL_MakeBody(result);
    qozList silhouettes;
    Pt3D eye(0, 0, 1), origin;
    short ok = GEI_BodyToCurves(body, 1, 2, 0, &eye, &origin, out, &silhouettes);
    delete body;
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Fillets and tangent circles, solved in the plane of the curves

namespace {

// Curves in the plane of their edges, as 2D curves of that plane.
struct PlanarCurves {
    gp_Pln plane;
    std::vector<Handle(Geom2d_Curve)> curves;
};

// The 2D curve of an edge in the plane: straight lines and circles whole
// (so that the solution may lie on their extension), others over the edge.
Handle(Geom2d_Curve) curve2d(const TopoDS_Edge& edge, const gp_Pln& plane)
{
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull())
        return nullptr;
    Handle(Geom_Curve) basis = c;
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = t->BasisCurve();
    if (!basis->IsKind(STANDARD_TYPE(Geom_Line)) && !basis->IsKind(STANDARD_TYPE(Geom_Circle)))
        basis = new Geom_TrimmedCurve(c, f, l);
    return GeomAPI::To2d(basis, plane);
}

bool planarCurves(const std::vector<EntData*>& entities, PlanarCurves& out)
{
    std::vector<TopoDS_Edge> edges;
    for (EntData* e : entities) {
        EDGE* edge = GEI_GetEdge(e);
        if (edge == nullptr)
            return false;
        edges.push_back(TopoDS::Edge(KERNEL_SubShape(edge)));
    }
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const TopoDS_Edge& e : edges)
        builder.Add(all, e);
    if (!planeOf(all, out.plane))
        return false;
    for (const TopoDS_Edge& e : edges) {
        Handle(Geom2d_Curve) c = curve2d(e, out.plane);
        if (c.IsNull())
            return false;
        out.curves.push_back(c);
    }
    return true;
}

gp_Pnt2d inPlane(const gp_Pln& plane, const Pt3D& p)
{
    double u, v;
    ElSLib::Parameters(plane, KERNEL_Pnt(p), u, v);
    return gp_Pnt2d(u, v);
}

gp_Pnt inSpace(const gp_Pln& plane, const gp_Pnt2d& p) { return ElSLib::Value(p.X(), p.Y(), plane); }

}  // namespace

short GEI_FilletCurve(EntData* c1, EntData* c2, double radius, const Pt3D& p1, const Pt3D& p2, EntData** out)
{
    if (out == nullptr || radius <= 0)
        return 0;
    PlanarCurves planar;
    TopoDS_Edge made;
    outcome result = KERNEL_Bracket([&] {
        if (!planarCurves({c1, c2}, planar))
            throw Standard_Failure("the curves do not lie in one plane");
        Geom2dAdaptor_Curve a(planar.curves[0]), b(planar.curves[1]);
        Geom2dGcc_Circ2d2TanRad solver(Geom2dGcc_QualifiedCurve(a, GccEnt_unqualified),
                                       Geom2dGcc_QualifiedCurve(b, GccEnt_unqualified), radius, kTolerance);
        if (!solver.IsDone() || solver.NbSolutions() == 0)
            throw Standard_Failure("no fillet of that radius");
        // The picks choose among the fillets: the one touching nearest to them.
        gp_Pnt2d q1 = inPlane(planar.plane, p1), q2 = inPlane(planar.plane, p2);
        int best = 0;
        double bestScore = 1e300;
        gp_Pnt2d t1, t2;
        for (int i = 1; i <= solver.NbSolutions(); i++) {
            double u, arg;
            gp_Pnt2d a1, a2;
            solver.Tangency1(i, u, arg, a1);
            solver.Tangency2(i, u, arg, a2);
            double score = a1.Distance(q1) + a2.Distance(q2);
            if (score < bestScore)
                bestScore = score, best = i, t1 = a1, t2 = a2;
        }
        gp_Circ2d circle = solver.ThisSolution(best);
        gp_Circ c3 = ElCLib::To3d(planar.plane.Position().Ax2(), circle);
        // The arc between the two touching points that turns less than half
        // a circle, running from the first curve to the second.
        double a1 = ElCLib::Parameter(c3, inSpace(planar.plane, t1));
        double a2 = ElCLib::Parameter(c3, inSpace(planar.plane, t2));
        double sweep = a2 - a1;
        while (sweep < 0)
            sweep += 2 * M_PI;
        if (sweep <= M_PI) {
            made = BRepBuilderAPI_MakeEdge(c3, a1, a1 + sweep).Edge();
        } else {
            made = BRepBuilderAPI_MakeEdge(c3, a2, a2 + (2 * M_PI - sweep)).Edge();
            made.Reverse();
        }
    });
    if (!result.ok())
        return 0;
    return KERNEL_EdgeToCurve(made, resolutionOf(c1), out);
}

short GEI_CircleFrom3Curves(EntData* curves[3], const Pt3D points[3], EntData** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curves == nullptr || points == nullptr)
        return 0;
    PlanarCurves planar;
    TopoDS_Edge made;
    outcome result = KERNEL_Bracket([&] {
        if (!planarCurves({curves[0], curves[1], curves[2]}, planar))
            throw Standard_Failure("the curves do not lie in one plane");
        Geom2dAdaptor_Curve a[3] = {Geom2dAdaptor_Curve(planar.curves[0]), Geom2dAdaptor_Curve(planar.curves[1]),
                                    Geom2dAdaptor_Curve(planar.curves[2])};
        gp_Pnt2d picks[3];
        double params[3];
        for (int i = 0; i < 3; i++) {
            picks[i] = inPlane(planar.plane, points[i]);
            Geom2dAPI_ProjectPointOnCurve foot(picks[i], planar.curves[i]);
            params[i] = foot.NbPoints() > 0 ? foot.LowerDistanceParameter() : a[i].FirstParameter();
        }
        auto q = [&](int i) { return Geom2dGcc_QualifiedCurve(a[i], GccEnt_unqualified); };
        // Every solution the kernel finds, then the one started from the
        // picks; the nearest to the picks wins.
        std::vector<gp_Circ2d> candidates;
        std::vector<std::array<gp_Pnt2d, 3>> touches;
        auto collect = [&](Geom2dGcc_Circ2d3Tan& s) {
            if (!s.IsDone())
                return;
            for (int i = 1; i <= s.NbSolutions(); i++) {
                double u, arg;
                std::array<gp_Pnt2d, 3> t;
                s.Tangency1(i, u, arg, t[0]);
                s.Tangency2(i, u, arg, t[1]);
                s.Tangency3(i, u, arg, t[2]);
                candidates.push_back(s.ThisSolution(i));
                touches.push_back(t);
            }
        };
        try {
            Geom2dGcc_Circ2d3Tan all(q(0), q(1), q(2), kTolerance, params[0], params[1], params[2]);
            collect(all);
        } catch (const Standard_Failure&) {
        }
        if (candidates.empty())
            throw Standard_Failure("no circle touches the three curves");
        size_t best = 0;
        double bestScore = 1e300;
        for (size_t i = 0; i < candidates.size(); i++) {
            double score = 0;
            for (int k = 0; k < 3; k++)
                score += touches[i][k].Distance(picks[k]);
            if (score < bestScore)
                bestScore = score, best = i;
        }
        made = BRepBuilderAPI_MakeEdge(ElCLib::To3d(planar.plane.Position().Ax2(), candidates[best])).Edge();
    });
    if (!result.ok())
        return 0;
    return KERNEL_EdgeToCurve(made, resolutionOf(curves[0]), out);
}

// ---------------------------------------------------------------------------
// Breaking, refitting and scaling

short GEI_BreakCurve(EntData* curve, const Pt3D& point, qozList* out)
{
    ENTITY* own = GEI_GetCurveEntity(curve);
    std::vector<EDGE*> edges;
    if (own == nullptr || out == nullptr)
        return 0;
    if (own->Kind() == KernelKind::Edge)
        edges.push_back(static_cast<EDGE*>(own));
    else
        api_get_edges(own, edges);
    if (edges.empty())
        return 0;
    std::vector<TopoDS_Edge> pieces;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edges.front()));
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull())
            throw Standard_Failure("The curve has no geometry.");
        GeomAPI_ProjectPointOnCurve foot(KERNEL_Pnt(point), c, f, l);
        if (foot.NbPoints() == 0 || foot.LowerDistance() > 1e-4)
            throw Standard_Failure("The break point does not lie on the curve.");
        double t = foot.LowerDistanceParameter();
        const bool closed = BRep_Tool::IsClosed(e) || (c->IsPeriodic() && std::abs(l - f - c->Period()) < 1e-9);
        auto piece = [&](double a, double b) {
            TopoDS_Edge p = BRepBuilderAPI_MakeEdge(c, a, b).Edge();
            if (e.Orientation() == TopAbs_REVERSED)
                p.Reverse();
            return p;
        };
        if (closed && c->IsPeriodic()) {
            // A closed curve opens at the point.
            pieces.push_back(piece(t, t + (l - f)));
            return;
        }
        if (t - f < 1e-9 || l - t < 1e-9)
            throw Standard_Failure("The break point is an end of the curve.");
        // In the order the edge runs.
        if (e.Orientation() == TopAbs_REVERSED) {
            pieces.push_back(piece(t, l));
            pieces.push_back(piece(f, t));
        } else {
            pieces.push_back(piece(f, t));
            pieces.push_back(piece(t, l));
        }
    });
    if (!result.ok()) {
        ReportError(result, curve, nullptr);
        return 0;
    }
    for (const TopoDS_Edge& p : pieces) {
        EntData* made = nullptr;
        if (KERNEL_EdgeToCurve(p, resolutionOf(curve), &made))
            out->Add(made);
    }
    return 1;
}

short GEI_RebuildCurve(EntData* curve, double tolerance, EntData** out)
{
    EDGE* edge = nullptr;
    if (out == nullptr || !GEI_QOZToEdge(curve, &edge) || edge == nullptr)
        return 0;
    EDGE* refitted = RefitEdge(edge, tolerance);
    Delete(edge);
    if (refitted == nullptr)
        return 0;
    EntData* made = nullptr;
    short ok = GEI_ConvertEdge(refitted, nullptr, 3, 2, &made);
    Delete(refitted);
    if (!ok || made == nullptr)
        return 0;
    *out = made;
    return 1;
}

BODY* RebuildEdge(EDGE* edge)
{
    Pt3D points[20];
    long count = 20;
    if (!GEI_GetEdgePts(edge, points, &count, 0.01, 1, 1) || count < 2)
        return nullptr;
    BODY* wire = nullptr;
    return GEI_PtsToWire(points, count, 0, 0, &wire) ? wire : nullptr;
}

short GEI_ScaleCurve(EntData* entity, const Matrix4& matrix)
{
    EDGE* edge = GEI_GetEdge(entity);
    if (edge == nullptr)
        return 0;
    TopoDS_Edge made;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull())
            throw Standard_Failure("no spline form");
        // The control points move through the matrix; degree, weights and knots stay.
        Handle(Geom_BSplineCurve) moved = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        for (int i = 1; i <= moved->NbPoles(); i++) {
            Pt3D p = KERNEL_Pt(moved->Pole(i).XYZ()) * matrix;
            moved->SetPole(i, KERNEL_Pnt(p));
        }
        made = BRepBuilderAPI_MakeEdge(moved).Edge();
    });
    if (!result.ok())
        return 0;
    EDGE* free = KERNEL_MakeFreeEdge(made);
    if (free == nullptr)
        return 0;
    GEI_AssignBody(entity, free->Owner(), 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Projection onto a plane

short GEI_ProjectCurve(EntData* curve, const Pt3D& planePoint, const Pt3D& normal, short report, EntData** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    TopoDS_Shape wire;
    if (!curveWire(curve, wire))
        return 0;
    gp_Vec n = KERNEL_Vec(normal);
    if (n.Magnitude() < 1e-14)
        return 0;
    EntType type = curve->m_flags.type;
    bool planar = type == ENT_LINE || type == ENT_CIRCLE || type == ENT_ELLIPSE;
    TopoDS_Edge made;
    outcome result = KERNEL_Bracket([&] {
        if (!planar) {
            // A straight curve lies in many planes; any other must lie in one.
            BRepLib_FindSurface find(wire, 1e-4, Standard_True);
            std::vector<TopoDS_Edge> edges = orderedEdges(wire);
            bool straight = !edges.empty();
            for (const TopoDS_Edge& e : edges)
                straight = straight && BRepAdaptor_Curve(e).GetType() == GeomAbs_Line;
            if (!find.Found() && !straight)
                throw Standard_Failure("not planar");
        }
        // Straight along the normal onto the plane, the whole curve.
        Handle(Geom_Plane) plane = new Geom_Plane(KERNEL_Pnt(planePoint), gp_Dir(n));
        std::vector<TopoDS_Edge> projected;
        for (const TopoDS_Edge& e : orderedEdges(wire)) {
            double f, l;
            Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
            if (c.IsNull())
                throw Standard_Failure("an edge without geometry");
            Handle(Geom_Curve) p =
                GeomProjLib::ProjectOnPlane(new Geom_TrimmedCurve(c, f, l), plane, gp_Dir(n), Standard_True);
            if (p.IsNull())
                throw Standard_Failure("the projection failed");
            TopoDS_Edge pe;
            if (BRepAdaptor_Curve(e).GetType() == GeomAbs_Line) {
                // A straight piece runs between its projected ends (the
                // projected line's own parametrisation drifts on long lines).
                auto down = [&](const gp_Pnt& q) {
                    gp_Vec off(KERNEL_Pnt(planePoint), q);
                    return q.Translated(-gp_Vec(gp_Dir(n)) * off.Dot(gp_Vec(gp_Dir(n))));
                };
                pe = BRepBuilderAPI_MakeEdge(down(c->Value(f)), down(c->Value(l))).Edge();
            } else {
                pe = BRepBuilderAPI_MakeEdge(p, p->FirstParameter(), p->LastParameter()).Edge();
            }
            if (e.Orientation() == TopAbs_REVERSED)
                pe.Reverse();
            projected.push_back(pe);
        }
        if (projected.empty())
            throw Standard_Failure("nothing to project");
        made = joinEdges(projected);
    });
    if (!result.ok()) {
        if (report && result.message != "not planar")
            ReportError(result, curve, nullptr);
        return 0;
    }
    return KERNEL_EdgeToCurve(made, resolutionOf(curve), out);
}

// ---------------------------------------------------------------------------
// Body edges as curves

short GEI_QOZToCurves(EntData* entity, short spline, unsigned char silhouettes, Pt3D* eye, Pt3D* target,
                      qozList* edgeCurves, qozList* silhouetteCurves)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    long edgesBefore = edgeCurves ? edgeCurves->Count() : 0;
    long silhouettesBefore = silhouetteCurves ? silhouetteCurves->Count() : 0;
    short result = GEI_BodyToCurves(kernelEntity, spline, resolutionOf(entity), silhouettes, eye, target, edgeCurves,
                                    silhouetteCurves);
    for (auto [list, from] : {std::pair{edgeCurves, edgesBefore}, std::pair{silhouetteCurves, silhouettesBefore}})
        if (list)
            for (long i = from; i < list->Count(); i++)
                ENTU_CopyLayerFonts(entity, static_cast<EntData*>(list->Data(i)));
    return result;
}

short GEI_ExplodeEdge(EntData* entity, long id, EntData** out)
{
    BODY* body = KERNEL_EntityBody(entity);
    EDGE* edge = body ? ACISIdToEdge(body, id, 0) : nullptr;
    EDGE* copy = nullptr;
    if (edge == nullptr || out == nullptr || !api_edge(edge, copy).ok() || copy == nullptr)
        return 0;
    EntData* made = nullptr;
    short ok = GEI_ConvertEdge(copy, nullptr, 6, resolutionOf(entity), &made);
    Delete(copy);
    if (!ok || made == nullptr)
        return 0;
    *out = made;
    return 1;
}

short TranslateFace(FACE* face, const Pt3D& target)
{
    std::vector<VERTEX*> vertices;
    if (face == nullptr || !api_get_vertices(face, vertices).ok() || vertices.size() != 4)
        return 0;
    Pt3D a = KERNEL_VertexPoint(vertices[0]), c = KERNEL_VertexPoint(vertices[2]);
    Pt3D mid((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2);
    return GEI_EntityTranslate(face->Owner(), target - mid);
}

namespace {

// Moves the third pole from the given end of a clamped non-rational
// B-spline so that its curvature vector there becomes `k` (its part square
// to the tangent), keeping the end point, the tangent and the tangential
// part of the second derivative.
void setEndCurvature(const Handle(Geom_BSplineCurve) & s, bool atStart, const gp_Vec& k)
{
    const int p = s->Degree(), n = s->NbPoles();
    TColStd_Array1OfReal flat(1, s->NbPoles() + p + 1);
    s->KnotSequence(flat);
    // Mirror the end onto the start: the same formulas then hold.
    auto pole = [&](int i) { return atStart ? s->Pole(1 + i) : s->Pole(n - i); };
    auto knot = [&](int i) {
        return atStart ? flat(1 + i) - flat(1) : flat(flat.Upper()) - flat(flat.Upper() - i);
    };
    const double a1 = knot(p + 1), a2 = knot(p + 2);
    gp_Vec d1 = gp_Vec(pole(0), pole(1)) * (p / a1);
    gp_Vec d2 = (gp_Vec(pole(1), pole(2)) / a2 - gp_Vec(pole(0), pole(1)) / a1) * (p * (p - 1) / a1);
    const double speed2 = d1.SquareMagnitude();
    if (speed2 < 1e-20)
        throw Standard_Failure("the curve has no tangent at its end");
    gp_Vec t = d1 / std::sqrt(speed2);
    gp_Vec along = t * d2.Dot(t);
    gp_Vec wanted = k - t * k.Dot(t);
    gp_Vec newD2 = along + wanted * speed2;
    // Back from C'' to the third pole.
    gp_Vec step = (newD2 * (a1 / (p * (p - 1))) + gp_Vec(pole(0), pole(1)) / a1) * a2;
    gp_Pnt third = pole(1).Translated(step);
    s->SetPole(atStart ? 3 : n - 2, third);
}

}  // namespace

short GEI_FillCurve(EntData* c1, EntData* c2, EntData* c3, EntData** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    EDGE* edge = GEI_GetEdge(c3);
    if (GEI_GetEdge(c1) == nullptr || GEI_GetEdge(c2) == nullptr || edge == nullptr)
        return 0;
    // The curvature found at the ends of the first two curves.
    Pt3D position, k1, k2;
    if (!GEI_CurveCurvature(c1, 1.0, &position, &k1) || !GEI_CurveCurvature(c2, 1.0, &position, &k2))
        return 0;
    TopoDS_Edge made;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull() || spline->IsRational() || spline->IsPeriodic())
            throw Standard_Failure("The curve cannot be reshaped.");
        // Two degrees more, and poles enough for each end to move its own third pole.
        spline->IncreaseDegree(spline->Degree() + 2);
        while (spline->NbPoles() < 6) {
            double widest = 0, at = 0;
            for (int i = 1; i < spline->NbKnots(); i++)
                if (spline->Knot(i + 1) - spline->Knot(i) > widest)
                    widest = spline->Knot(i + 1) - spline->Knot(i), at = (spline->Knot(i) + spline->Knot(i + 1)) / 2;
            spline->InsertKnot(at);
        }
        setEndCurvature(spline, true, KERNEL_Vec(k1));
        setEndCurvature(spline, false, KERNEL_Vec(k2));
        made = BRepBuilderAPI_MakeEdge(spline).Edge();
    });
    if (!result.ok()) {
        ReportError(result, c3, nullptr);
        return 0;
    }
    return KERNEL_EdgeToCurve(made, resolutionOf(c3), out);
}
