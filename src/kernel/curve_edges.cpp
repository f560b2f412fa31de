// Program curves to kernel edges and wires: the two dispatchers, the
// converters of lines, polylines, points, circles, conics, ellipses, groups,
// sketches, polygons, surfaces and kernel-curve entities, the small edge
// builders they share, and the cached kernel edge of a curve entity.
#include <Approx_CurvilinearParameter.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Curve3D.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin2d.hxx>

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include <BRepBuilderAPI_Copy.hxx>

KernelCurveReaders& KERNEL_CurveReaders()
{
    static KernelCurveReaders readers;
    return readers;
}

namespace {

constexpr double kPi = M_PI;
constexpr unsigned char kSketchSubKind = 237;

void clearOut(EDGE** edge, BODY** wire)
{
    if (edge)
        *edge = nullptr;
    if (wire)
        *wire = nullptr;
}

// The kernel's failure as an outcome; ReportError shows it.
outcome failed(const char* what) { return outcome{KERR_NOT_DONE, what}; }

TopoDS_Edge edgeOf(BRepBuilderAPI_MakeEdge& maker)
{
    if (!maker.IsDone())
        throw Standard_Failure("The edge could not be made.");
    return maker.Edge();
}

// api_mk_ed_line.
outcome makeLineEdge(const Pt3D& a, const Pt3D& b, EDGE*& out)
{
    return KERNEL_BuildEdge(
        [&] {
            BRepBuilderAPI_MakeEdge maker(KERNEL_Pnt(a), KERNEL_Pnt(b));
            return TopoDS_Shape(edgeOf(maker));
        },
        out);
}

std::vector<EntData*> parentsOf(EntData* entity, short kind)
{
    qozList list;
    LINK_GetLinks(list, entity, LINK_DIR_PARENT, kind);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); i++)
        if (EntData* e = LINK_ListEntity(&list, i))
            out.push_back(e);
    return out;
}

bool isLiveCurve(EntData* e, bool pointsToo)
{
    return e && !e->m_flags.IsDeleted(FLAG_Stored) &&
           (e->ClassType() == 1 || (pointsToo && e->m_flags.type == ENT_POINT));
}

// Edges of the curves, in order; curves that give none are left out.
std::vector<EDGE*> edgesOf(const std::vector<EntData*>& curves)
{
    std::vector<EDGE*> edges;
    for (EntData* curve : curves) {
        EDGE* edge = nullptr;
        if (GEI_QOZToEdge(curve, &edge) && edge)
            edges.push_back(edge);
    }
    return edges;
}

void deleteEdges(std::vector<EDGE*>& edges)
{
    for (EDGE* e : edges)
        Delete(e);
    edges.clear();
}

// The wire of the edges, or a body of them when they do not chain; the
// edges are used up either way. A single curve whose edge does not make a
// wire is converted once more as a whole.
BODY* wireOfCurves(const std::vector<EntData*>& curves, std::vector<EDGE*> edges)
{
    if (edges.empty())
        return nullptr;
    BODY* wire = nullptr;
    outcome result = api_make_ewire(static_cast<long>(edges.size()), edges.data(), wire);
    if (result.ok())
        return wire;
    if (curves.size() == 1) {
        deleteEdges(edges);
        GEI_QOZToWire(curves.front(), &wire);
        return wire;
    }
    if (BodyFromEdges(edges, &wire))
        return wire;
    deleteEdges(edges);
    ReportError(result, nullptr, nullptr);
    return nullptr;
}

// Merges a wire into the accumulated body (api_unite_wires and
// api_combine_body): one wire where the edges chain, else a body of both.
BODY* uniteBodies(BODY* accumulated, BODY* further)
{
    if (accumulated == nullptr)
        return further;
    TopoDS_Shape merged;
    outcome result = KERNEL_Bracket([&] {
        BRepBuilderAPI_MakeWire maker;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(KERNEL_Shape(accumulated), TopAbs_EDGE, edges);
        TopExp::MapShapes(KERNEL_Shape(further), TopAbs_EDGE, edges);
        TopTools_ListOfShape list;
        for (int i = 1; i <= edges.Extent(); i++)
            list.Append(edges(i));
        maker.Add(list);
        if (maker.IsDone() && maker.Error() == BRepBuilderAPI_WireDone) {
            merged = maker.Wire();
            return;
        }
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        builder.Add(compound, KERNEL_Shape(accumulated));
        builder.Add(compound, KERNEL_Shape(further));
        merged = compound;
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        delete further;
        return accumulated;
    }
    delete accumulated;
    delete further;
    return KERNEL_MakeBody(merged);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared builders

short KERNEL_DeliverEdge(EDGE* edge, short mode, EDGE** edgeOut, BODY** wireOut, bool report)
{
    if (edge == nullptr)
        return 0;
    if (mode == 0) {
        if (edgeOut)
            *edgeOut = edge;
        else
            Delete(edge);
        return 1;
    }
    BODY* wire = nullptr;
    outcome result = api_make_ewire(1, &edge, wire);
    if (!result.ok()) {
        Delete(edge);
        if (report)
            ReportError(result, nullptr, nullptr);
        return 0;
    }
    // The edge belongs to the wire: without a wire out-pointer neither is kept.
    if (wireOut == nullptr) {
        delete wire;
        if (edgeOut)
            *edgeOut = nullptr;
        return 1;
    }
    *wireOut = wire;
    if (edgeOut)
        *edgeOut = wire->data().edgeHandles.empty() ? nullptr : wire->data().edgeHandles.front().get();
    return 1;
}


gp_Pnt KERNEL_Pnt(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }
gp_Vec KERNEL_Vec(const Pt3D& p) { return gp_Vec(p.x, p.y, p.z); }
Pt3D KERNEL_Pt(const gp_XYZ& p) { return Pt3D(p.X(), p.Y(), p.Z()); }

TopoDS_Shape KERNEL_BodySpaceEdge(EDGE* edge)
{
    if (edge == nullptr || edge->Owner() == nullptr)
        return TopoDS_Shape();
    const BODY::Data& d = edge->Owner()->data();
    int i = edge->Index() + 1;
    return i >= 1 && i <= d.edges.Extent() ? d.edges(i) : TopoDS_Shape();
}

// A new vertex at the point, as the builder makes it.
static TopoDS_Vertex newVertex(const gp_Pnt& point, double tolerance)
{
    Handle(BRep_TVertex) made = new BRep_TVertex();
    made->Pnt(point);
    made->UpdateTolerance(tolerance);
    TopoDS_Vertex vertex;
    vertex.TShape(made);
    vertex.Orientation(TopAbs_FORWARD);
    return vertex;
}

TopoDS_Edge KERNEL_ConicArcEdge(const Handle(Geom_Conic) & curve, double first, double last)
{
    if (curve.IsNull() || !(first < last))
        throw Standard_Failure("The arc has no extent.");
    // The steps of the edge maker for a periodic curve without given
    // vertices: the range into the period, a vertex at each end (one for both
    // when they meet), then the edge on the curve over that range (the maker
    // leaves the closed flag alone). The edge's own parts are made here as the
    // builder would make them, without its general updates and look-ups.
    double p1 = first, p2 = last;
    ElCLib::AdjustPeriodic(curve->FirstParameter(), curve->LastParameter(), Precision::PConfusion(), p1, p2);
    gp_Pnt a, b;
    curve->D0(p1, a);
    curve->D0(p2, b);
    const double precision = BRepLib::Precision();
    TopoDS_Vertex v1 = newVertex(a, precision), v2;
    if (a.Distance(b) <= precision)
        v2 = v1;
    else
        v2 = newVertex(b, precision);
    v1.Orientation(TopAbs_FORWARD);
    v2.Orientation(TopAbs_REVERSED);
    Handle(BRep_Curve3D) onCurve = new BRep_Curve3D(curve, TopLoc_Location());
    onCurve->SetRange(p1, p2);
    Handle(BRep_TEdge) made = new BRep_TEdge();
    made->ChangeCurves().Append(onCurve);
    made->UpdateTolerance(precision);
    TopoDS_Edge edge;
    edge.TShape(made);
    edge.Orientation(TopAbs_FORWARD);
    BRep_Builder builder;
    builder.Add(edge, v1);
    builder.Add(edge, v2);
    return edge;
}

bool KERNEL_ReshapeConicArc(ENTITY* entity, const gp_Ax2& frame, bool circle, double major, double minor,
                            double first, double last)
{
    if (!KERNEL_IsFreeEdgeBody(entity))
        return false;
    BODY::Data& d = static_cast<BODY*>(entity)->data();
    const TopoDS_Shape& base = d.base;
    if (d.trsf.Form() != gp_Identity || base.Orientation() != TopAbs_FORWARD || !base.Location().IsIdentity() ||
        base.TShape()->DynamicType() != STANDARD_TYPE(BRep_TEdge))
        return false;
    // Records: none, or the edge's own alone (it stays where it is).
    int records = static_cast<int>(d.attributes.size());
    if (records > 1 || (records == 1 && !d.attributes.begin()->first.IsSame(base)))
        return false;
    // Boxes kept for this shape would hold it, and would not see the change.
    KERNEL_ForgetBodyBoxes(base.TShape().get());
    BRep_TEdge& edge = static_cast<BRep_TEdge&>(*base.TShape());
    // The body holds its edge twice (its base and its order), once more in
    // its record; a further hold is someone else's.
    if (edge.GetRefCount() != 2 + records || edge.Locked() || !edge.SameParameter() || !edge.SameRange() ||
        edge.Degenerated() || edge.Curves().Extent() != 1 || edge.NbChildren() != 2)
        return false;
    const Handle(BRep_CurveRepresentation)& representation = edge.Curves().First();
    if (representation->DynamicType() != STANDARD_TYPE(BRep_Curve3D) || representation->GetRefCount() != 1 ||
        !representation->Location().IsIdentity())
        return false;
    BRep_Curve3D& onCurve = static_cast<BRep_Curve3D&>(*representation);
    const Handle(Geom_Curve)& curve = onCurve.Curve3D();
    if (curve.IsNull() || curve->GetRefCount() != 1 ||
        curve->DynamicType() != (circle ? STANDARD_TYPE(Geom_Circle) : STANDARD_TYPE(Geom_Ellipse)))
        return false;
    // The vertices, forward then reversed, as the edge was made.
    BRep_TVertex* ends[2] = {nullptr, nullptr};
    {
        TopoDS_Iterator it(base, Standard_False, Standard_False);
        for (int i = 0; i < 2 && it.More(); i++, it.Next()) {
            const TopoDS_Shape& v = it.Value();
            if (v.ShapeType() != TopAbs_VERTEX || v.Orientation() != (i == 0 ? TopAbs_FORWARD : TopAbs_REVERSED) ||
                !v.Location().IsIdentity() || v.TShape()->DynamicType() != STANDARD_TYPE(BRep_TVertex))
                return false;
            ends[i] = static_cast<BRep_TVertex*>(v.TShape().get());
        }
    }
    const bool wasClosed = ends[0] == ends[1];
    const int count = wasClosed ? 1 : 2;
    if (ends[1] == nullptr || d.vertices.Extent() != count)
        return false;
    // Each vertex is held by the edge (the one of a closed edge at both
    // ends) and by the body's order; the iterator above has let go.
    for (int i = 0; i < count; i++)
        if (d.vertices(i + 1).TShape().get() != ends[i] || ends[i]->GetRefCount() != (wasClosed ? 3 : 2) ||
            !ends[i]->Points().IsEmpty() || ends[i]->Locked())
            return false;
    // The range and the end points as KERNEL_ConicArcEdge finds them on the
    // curve (a circle's or an ellipse's period runs from 0 to 2 pi).
    double p1 = first, p2 = last;
    ElCLib::AdjustPeriodic(0, 2 * kPi, Precision::PConfusion(), p1, p2);
    const gp_Pnt a = circle ? ElCLib::CircleValue(p1, frame, major) : ElCLib::EllipseValue(p1, frame, major, minor);
    const gp_Pnt b = circle ? ElCLib::CircleValue(p2, frame, major) : ElCLib::EllipseValue(p2, frame, major, minor);
    const double precision = BRepLib::Precision();
    if ((a.Distance(b) <= precision) != wasClosed)
        return false;
    if (circle)
        static_cast<Geom_Circle&>(*curve).SetCirc(gp_Circ(frame, major));
    else
        static_cast<Geom_Ellipse&>(*curve).SetElips(gp_Elips(frame, major, minor));
    onCurve.SetRange(p1, p2);
    edge.Tolerance(precision);
    edge.Modified(Standard_True);
    for (int i = 0; i < count; i++) {
        ends[i]->Pnt(i == 0 ? a : b);
        ends[i]->Tolerance(precision);
        ends[i]->Modified(Standard_True);
    }
    d.bodyAttributes = TopoAttributes{};
    return true;
}

// The body of a curve whose edge is being made anew: its edge is reshaped in
// place where KERNEL_ReshapeConicArc can (`reshaped` set then, and no shape
// made), else the body is only fetched while the new edge is made.
struct ReusedBody {
    ENTITY* body = nullptr;
    bool reshaped = false;
};

// The OCCT edge of KERNEL_MakeEllipseEdge, or `reuse`'s edge made it.
static outcome ellipseArcShape(const Pt3D& centre, const Pt3D& normal, const Pt3D& majorAxis, double ratio,
                               double start, double end, TopoDS_Shape& out, ReusedBody* reuse = nullptr)
{
    out.Nullify();
    ENTITY* pending = reuse ? reuse->body : nullptr;
    outcome result = KERNEL_Bracket([&] {
        gp_Vec major = KERNEL_Vec(majorAxis);
        gp_Vec n = KERNEL_Vec(normal);
        double radius = major.Magnitude();
        if (radius < 1e-9 || n.Magnitude() < 1e-12)
            throw Standard_Failure("The ellipse has no size.");
        // The major axis in the plane of the normal.
        gp_Vec x = major - n.Normalized() * (major.Dot(n.Normalized()));
        if (x.Magnitude() < 1e-9)
            throw Standard_Failure("The major axis lies along the normal.");
        gp_Ax2 frame(KERNEL_Pnt(centre), gp_Dir(n), gp_Dir(x));
        const bool circle = std::fabs(ratio - 1.0) < 1e-12;
        if (!circle && !(ratio > 0 && ratio < 1))
            throw Standard_Failure("The ratio of the ellipse is out of range.");
        const double minor = circle ? radius : radius * ratio;
        KERNEL_PrefetchBody(pending, 2);
        double a = start, b = end;
        while (b <= a + 1e-12)
            b += 2 * kPi;
        if (b - a > 2 * kPi)
            b -= 2 * kPi * std::floor((b - a) / (2 * kPi) - 1e-12);
        if (pending && KERNEL_ReshapeConicArc(pending, frame, circle, radius, minor, a, b)) {
            reuse->reshaped = true;
            return;
        }
        Handle(Geom_Conic) curve;
        if (circle)
            curve = new Geom_Circle(frame, radius);
        else
            curve = new Geom_Ellipse(frame, radius, minor);
        out = KERNEL_ConicArcEdge(curve, a, b);
    });
    if (result.ok() && out.IsNull() && !(reuse && reuse->reshaped))
        result = failed("The kernel made no edge.");
    if (!result.ok())
        out.Nullify();
    return result;
}

outcome KERNEL_MakeEllipseEdge(const Pt3D& centre, const Pt3D& normal, const Pt3D& majorAxis, double ratio,
                               double start, double end, EDGE*& out)
{
    out = nullptr;
    TopoDS_Shape shape;
    outcome result = ellipseArcShape(centre, normal, majorAxis, ratio, start, end, shape);
    if (result.ok())
        out = KERNEL_MakeFreeEdge(shape);
    return result;
}

// api_mk_ed_conic: a rational quadratic from `a` to `b` whose end tangents
// meet at the apex; rho places the shoulder between the chord's middle (0)
// and the apex (1).
outcome KERNEL_MakeConicEdge(const Pt3D& a, const Pt3D& b, const Pt3D& apex, double rho, EDGE*& out)
{
    return KERNEL_BuildEdge(
        [&] {
            if (!(rho > 0 && rho < 1))
                throw Standard_Failure("The rho of the conic is out of range.");
            TColgp_Array1OfPnt poles(1, 3);
            poles(1) = KERNEL_Pnt(a);
            poles(2) = KERNEL_Pnt(apex);
            poles(3) = KERNEL_Pnt(b);
            TColStd_Array1OfReal weights(1, 3);
            weights(1) = 1;
            weights(2) = rho / (1 - rho);
            weights(3) = 1;
            Handle(Geom_BezierCurve) bezier = new Geom_BezierCurve(poles, weights);
            BRepBuilderAPI_MakeEdge maker(GeomConvert::CurveToBSplineCurve(bezier));
            return TopoDS_Shape(edgeOf(maker));
        },
        out);
}

outcome api_make_ewire(long count, EDGE** edges, BODY*& wire)
{
    wire = nullptr;
    if (count <= 0 || edges == nullptr)
        return outcome{KERR_NULL_ENTITY, {}};
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        BRepBuilderAPI_MakeWire maker;
        for (long i = 0; i < count; i++) {
            TopoDS_Shape s = KERNEL_SubShape(edges[i]);
            if (s.IsNull())
                throw Standard_Failure("An edge of the wire is missing.");
            maker.Add(TopoDS::Edge(s));
            if (maker.Error() != BRepBuilderAPI_WireDone)
                throw Standard_Failure("The edges do not make one wire.");
        }
        made = maker.Wire();
    });
    if (!result.ok())
        return result;
    for (long i = 0; i < count; i++)
        Delete(edges[i]);
    wire = KERNEL_MakeBody(made);
    return result;
}

outcome api_edge(EDGE* edge, EDGE*& copy)
{
    copy = nullptr;
    TopoDS_Shape shape;
    outcome result = KERNEL_Bracket([&] { shape = KERNEL_EdgeCopy(edge, nullptr); });
    if (result.ok())
        copy = KERNEL_MakeFreeEdge(shape);
    return result;
}

short BodyFromEdges(const std::vector<EDGE*>& edges, BODY** body)
{
    if (body)
        *body = nullptr;
    if (edges.empty() || body == nullptr)
        return 0;
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (EDGE* e : edges) {
            TopoDS_Shape s = KERNEL_SubShape(e);
            if (s.IsNull())
                throw Standard_Failure("An edge is missing.");
            builder.Add(compound, s);
        }
        made = compound;
    });
    if (!result.ok())
        return 0;
    for (EDGE* e : edges)
        Delete(e);
    *body = KERNEL_MakeBody(made);
    return 1;
}

// ---------------------------------------------------------------------------
// Polylines and points

short GEI_PtsToWire(Pt3D* pts, long count, short closed, short, BODY** wire)
{
    if (wire)
        *wire = nullptr;
    if (pts == nullptr || count <= 0 || wire == nullptr)
        return 0;
    // A point is kept when it is more than 1e-5 from the last point kept, so
    // that a densely sampled polyline keeps its shape.
    std::vector<Pt3D> kept{pts[0]};
    for (long i = 1; i < count; i++)
        if (KERNEL_Pnt(pts[i]).Distance(KERNEL_Pnt(kept.back())) > 1e-5)
            kept.push_back(pts[i]);
    bool close = false;
    if (closed && kept.size() >= 3) {
        // A last point on the first is the closing point itself; otherwise
        // the closing edge is added and no point is lost.
        if (KERNEL_Pnt(kept.back()).Distance(KERNEL_Pnt(kept.front())) <= 1e-5)
            kept.pop_back();
        close = kept.size() >= 3;
    }
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        if (kept.size() < 2)
            throw Standard_Failure("A wire needs two distinct points.");
        BRepBuilderAPI_MakePolygon polygon;
        for (const Pt3D& p : kept)
            polygon.Add(KERNEL_Pnt(p));
        if (close)
            polygon.Close();
        if (!polygon.IsDone())
            throw Standard_Failure("The polyline could not be made.");
        made = polygon.Wire();
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    *wire = KERNEL_MakeBody(made);
    return 1;
}

short GEI_PointToWire(Pt3D pt, BODY** wire)
{
    if (wire == nullptr)
        return 0;
    *wire = nullptr;
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] { made = BRepBuilderAPI_MakeVertex(KERNEL_Pnt(pt)).Vertex(); });
    if (!result.ok())
        return 0;
    *wire = KERNEL_MakeBody(made);
    return 1;
}

// ---------------------------------------------------------------------------
// Per-kind converters

short QOZLineToWire(EntData* line, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    if (line == nullptr)
        return 0;
    long n = line->GetNumDefPts();
    if (n < 2)
        return 0;
    if (n < 3) {
        Pt3D a = line->GetPts(0), b = line->GetPts(1);
        if (std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 && std::fabs(a.z - b.z) <= 1e-6)
            return 0;
        EDGE* made = nullptr;
        outcome result = makeLineEdge(a, b, made);
        if (!result.ok()) {
            ReportError(result, nullptr, nullptr);
            return 0;
        }
        return KERNEL_DeliverEdge(made, mode, edge, wire, true);
    }
    // A polyline has no single edge.
    if (mode == 0 || wire == nullptr)
        return 0;
    std::vector<Pt3D> pts;
    for (long i = 0; i < n; i++)
        pts.push_back(line->GetPts(i));
    if (line->m_flags.IsSubType(FLAG_Stored) != 2)
        return GEI_PtsToWire(pts.data(), n, 0, 0, wire);
    // Separate segments: points 0-1, 2-3, ...
    BODY* accumulated = nullptr;
    for (long i = 0; i + 1 < n; i += 2) {
        BODY* segment = nullptr;
        if (GEI_PtsToWire(&pts[i], 2, 0, 0, &segment) && segment)
            accumulated = uniteBodies(accumulated, segment);
    }
    *wire = accumulated;
    return accumulated ? 1 : 0;
}

// The OCCT edge of a circle or arc: 1 made, 2 `reuse`'s edge reshaped
// instead, 0 none (a kernel failure reported).
// The fields of a circle that its edge is made from; false where they make
// none: a radius below 1e-6, a normal of no length, a field not finite.
struct CircleEdgeFields {
    Pt3D centre, normal, xAxis;
    double radius = 0, start = 0, end = 0, sweep = 0;
};
static bool circleEdgeFields(EntData* circle, CircleEdgeFields& f)
{
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (circle == nullptr || !r.circleInfo || !r.circleXAxis || !r.circleAngle)
        return false;
    r.circleInfo(circle, &f.centre, &f.normal, &f.radius, &f.start, &f.end);
    f.xAxis = r.circleXAxis(circle);
    f.sweep = r.circleAngle(circle);
    const double all[] = {f.centre.x, f.centre.y, f.centre.z, f.normal.x, f.normal.y, f.normal.z, f.xAxis.x,
                          f.xAxis.y,  f.xAxis.z,  f.radius,   f.start,    f.end,      f.sweep};
    for (double v : all)
        if (!std::isfinite(v))
            return false;
    return f.radius >= 1e-6 && KERNEL_Vec(f.normal).Magnitude() >= 1e-12;
}

static short circleShape(EntData* circle, TopoDS_Shape& made, ReusedBody* reuse = nullptr)
{
    CircleEdgeFields f;
    if (!circleEdgeFields(circle, f))
        return 0;
    const Pt3D centre = f.centre, normal = f.normal;
    const double radius = f.radius, start = f.start, end = f.end;
    // The X axis projected into the circle's plane, of length radius.
    gp_Vec n = KERNEL_Vec(normal);
    n.Normalize();
    gp_Vec x = KERNEL_Vec(f.xAxis);
    gp_Vec major = n.Crossed(x.Crossed(n));
    if (major.Magnitude() < 1e-12) {
        Pt3D ax, ay;
        GEOMU_AxisFromNormal(normal, &ax, &ay);
        major = KERNEL_Vec(ax);
    }
    major.Normalize();
    major *= radius;
    Pt3D majorAxis = KERNEL_Pt(major.XYZ());
    KERNEL_PrefetchBody(reuse ? reuse->body : nullptr, 1);
    outcome result;
    if (f.sweep == 360.0) {
        result = ellipseArcShape(centre, normal, majorAxis, 1.0, 0, 2 * kPi, made, reuse);
    } else {
        if (circle->m_flags.IsSubType(FLAG_Stored) == 8 && circle->GetNumDefPts() >= 3) {
            Pt3D p0 = circle->GetPts(0), p1 = circle->GetPts(1), p2 = circle->GetPts(2);
            result = KERNEL_BuildShape(
                [&] {
                    GC_MakeArcOfCircle arc(KERNEL_Pnt(p0), KERNEL_Pnt(p1), KERNEL_Pnt(p2));
                    if (!arc.IsDone())
                        throw Standard_Failure("The three points make no arc.");
                    BRepBuilderAPI_MakeEdge maker(arc.Value());
                    return TopoDS_Shape(edgeOf(maker));
                },
                made);
        }
        if (made.IsNull())
            result = ellipseArcShape(centre, normal, majorAxis, 1.0, start * kPi / 180, end * kPi / 180, made, reuse);
    }
    if (result.ok() && reuse && reuse->reshaped)
        return 2;
    if (!result.ok() || made.IsNull()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short QOZCircleToWire(EntData* circle, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    TopoDS_Shape made;
    if (!circleShape(circle, made))
        return 0;
    return KERNEL_DeliverEdge(KERNEL_MakeFreeEdge(made), mode, edge, wire, true);
}

short QOZConicToWire(EntData* conic, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (conic == nullptr || conic->GetNumDefPts() < 2 || !r.conicSlopeCtl || !r.conicRho)
        return 0;
    Pt3D p0 = conic->GetPts(0), p1 = conic->GetPts(1), apex = r.conicSlopeCtl(conic);
    if (KERNEL_Pnt(apex).Distance(KERNEL_Pnt(p0)) < 1e-4 || KERNEL_Pnt(apex).Distance(KERNEL_Pnt(p1)) < 1e-4)
        return 0;
    double rho = 2 * (r.conicRho(conic) - 0.5);
    if (rho <= 0)
        rho = 0.001;
    else if (rho >= 0.99999999)
        rho = 0.999;
    EDGE* made = nullptr;
    outcome result = KERNEL_MakeConicEdge(p0, p1, apex, rho, made);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_DeliverEdge(made, mode, edge, wire, true);
}

EDGE* ConicFrom3Pts(Pt3D pts[3])
{
    if (pts == nullptr)
        return nullptr;
    // A quarter of the ellipse inscribed in a parallelogram: the exact rho
    // is sqrt(2) - 1 (the shoulder weight cos 45 degrees).
    EDGE* made = nullptr;
    outcome result = KERNEL_MakeConicEdge(pts[0], pts[1], pts[2], std::sqrt(2.0) - 1.0, made);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return nullptr;
    }
    return made;
}

Handle(Geom_BSplineCurve) KERNEL_EdgeBSpline(EDGE* edge)
{
    TopoDS_Shape s = KERNEL_SubShape(edge);
    if (s.IsNull())
        return nullptr;
    const TopoDS_Edge& e = TopoDS::Edge(s);
    Standard_Real first = 0, last = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
    if (c.IsNull())
        return nullptr;
    Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(c->Copy());
    Handle(Geom_BSplineCurve) spline =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(copy, first, last), Convert_RationalC1);
    if (!spline.IsNull() && e.Orientation() == TopAbs_REVERSED)
        spline->Reverse();
    return spline;
}

// Removes the knots that the curve does not need within `tolerance`.
void KERNEL_RemoveExtraKnots(const Handle(Geom_BSplineCurve) & spline, double tolerance)
{
    for (int i = spline->NbKnots() - 1; i >= 2; i--) {
        int m = spline->Multiplicity(i);
        while (m > 0 && i < spline->NbKnots() && spline->RemoveKnot(i, m - 1, tolerance))
            m--;
    }
}

short JoinTwoEdges(EDGE* first, EDGE* second, EDGE** joined)
{
    if (joined)
        *joined = nullptr;
    if (joined == nullptr)
        return 0;
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) a = KERNEL_EdgeBSpline(first), b = KERNEL_EdgeBSpline(second);
        if (a.IsNull() || b.IsNull())
            throw Standard_Failure("An edge has no spline form.");
        GeomConvert_CompCurveToBSplineCurve join(a);
        if (!join.Add(b, 1e-4, Standard_True))
            throw Standard_Failure("The edges do not meet.");
        Handle(Geom_BSplineCurve) spline = join.BSplineCurve();
        KERNEL_RemoveExtraKnots(spline, 0.001);
        BRepBuilderAPI_MakeEdge maker(spline);
        made = edgeOf(maker);
    });
    if (!result.ok())
        return 0;
    *joined = KERNEL_MakeFreeEdge(made);
    return *joined ? 1 : 0;
}

EDGE* RefitEdge(EDGE* edge, double tol)
{
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape s = KERNEL_SubShape(edge);
        if (s.IsNull())
            throw Standard_Failure("No edge.");
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull())
            throw Standard_Failure("No curve.");
        Handle(GeomAdaptor_Curve) curve = new GeomAdaptor_Curve(spline);
        Approx_CurvilinearParameter approx(curve, tol, GeomAbs_C2, 14, 100);
        if (!approx.IsDone() || !approx.HasResult())
            throw Standard_Failure("The edge cannot be parameterised by arc length.");
        BRepBuilderAPI_MakeEdge maker(approx.Curve3d());
        made = edgeOf(maker);
    });
    if (!result.ok())
        return nullptr;
    return KERNEL_MakeFreeEdge(made);
}

// The ellipse's point at a parametric angle (degrees) from GetInfo.
static bool ellipsePoint(EntData* ellipse, double degrees, gp_Pnt* point, gp_Vec* direction)
{
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (!r.ellipseInfo || !r.ellipseYAxis)
        return false;
    Pt3D centre, normal, xAxis;
    double rx = 0, ry = 0;
    r.ellipseInfo(ellipse, &centre, &normal, &xAxis, &rx, &ry);
    gp_Vec x = KERNEL_Vec(xAxis), y = KERNEL_Vec(r.ellipseYAxis(ellipse));
    if (x.Magnitude() < 1e-12 || y.Magnitude() < 1e-12)
        return false;
    x.Normalize();
    y.Normalize();
    double a = degrees * kPi / 180;
    *point = KERNEL_Pnt(centre).Translated(x * (rx * std::cos(a)) + y * (ry * std::sin(a)));
    *direction = x * (-rx * std::sin(a)) + y * (ry * std::cos(a));
    return true;
}

// The closed edge is cut where the ellipse's own points at its start and end
// angles lie on it (not at arc-length fractions of the angles, which put the
// ends elsewhere on an ellipse), running the way the angles grow.
EDGE* TrimToAngles(EntData* ellipse, EDGE* closedEdge)
{
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (ellipse == nullptr || closedEdge == nullptr || !r.ellipseStartAngle || !r.ellipseEndAngle)
        return nullptr;
    double start = r.ellipseStartAngle(ellipse), end = r.ellipseEndAngle(ellipse);
    if (std::fabs(end - start) > 359.99) {
        EDGE* copy = nullptr;
        api_edge(closedEdge, copy);
        return copy;
    }
    gp_Pnt ps, pe;
    gp_Vec ds, de;
    if (!ellipsePoint(ellipse, start, &ps, &ds) || !ellipsePoint(ellipse, end, &pe, &de))
        return nullptr;
    TopoDS_Shape made;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(closedEdge);
        if (spline.IsNull())
            throw Standard_Failure("No curve.");
        spline->SetPeriodic();
        GeomAPI_ProjectPointOnCurve onStart(ps, spline);
        if (onStart.NbPoints() == 0)
            throw Standard_Failure("The start is not on the edge.");
        gp_Pnt p;
        gp_Vec d;
        spline->D1(onStart.LowerDistanceParameter(), p, d);
        if (d.Dot(ds) < 0)
            spline->Reverse();
        GeomAPI_ProjectPointOnCurve s(ps, spline), e(pe, spline);
        if (s.NbPoints() == 0 || e.NbPoints() == 0)
            throw Standard_Failure("The ends are not on the edge.");
        double u0 = s.LowerDistanceParameter(), u1 = e.LowerDistanceParameter();
        double period = spline->LastParameter() - spline->FirstParameter();
        while (u1 <= u0 + 1e-12)
            u1 += period;
        BRepBuilderAPI_MakeEdge maker(new Geom_TrimmedCurve(spline, u0, u1));
        made = edgeOf(maker);
    });
    if (!result.ok()) {
        fprintf(stderr, "%s:%u: failed assertion `%s'\n", "kernel/curve_edges", 0u, "rc.ok()");
        return nullptr;
    }
    return KERNEL_MakeFreeEdge(made);
}

// The ellipse inscribed in the parallelogram of sub-kinds 2 and 4, from four
// conic quarters joined into one closed edge and trimmed to the angles.
// An ellipse drawn in a parallelogram, which gets an edge of its own.
static bool inParallelogram(EntData* ellipse)
{
    unsigned char kind = ellipse->m_flags.IsSubType(FLAG_Stored);
    return (kind == 2 || kind == 4) && ellipse->GetNumDefPts() >= 3;
}

static EDGE* parallelogramEllipse(EntData* ellipse)
{
    if (!inParallelogram(ellipse))
        return nullptr;
    unsigned char kind = ellipse->m_flags.IsSubType(FLAG_Stored);
    gp_Vec p0 = KERNEL_Vec(ellipse->GetPts(0)), p1 = KERNEL_Vec(ellipse->GetPts(1)),
           p2 = KERNEL_Vec(ellipse->GetPts(2));
    gp_Vec c[4];
    if (kind == 4) {
        c[0] = p0, c[1] = p1, c[2] = p2, c[3] = p0 + p2 - p1;
    } else {
        gp_Vec a = p1 - p0, b = p2 - p1;
        c[0] = p0 - b - a, c[1] = p0 - b + a, c[2] = p2, c[3] = p0 + b - a;
    }
    if ((c[0] - c[1]).Magnitude() < 0.001 || (c[1] - c[2]).Magnitude() < 0.001)
        return nullptr;
    auto mid = [&](int i, int j) { return KERNEL_Pt(((c[i] + c[j]) / 2).XYZ()); };
    auto corner = [&](int i) { return KERNEL_Pt(c[i].XYZ()); };
    Pt3D quarters[4][3] = {{mid(1, 2), mid(2, 3), corner(2)},
                           {mid(2, 3), mid(3, 0), corner(3)},
                           {mid(3, 0), mid(0, 1), corner(0)},
                           {mid(0, 1), mid(1, 2), corner(1)}};
    EDGE* q[4] = {};
    for (int i = 0; i < 4; i++)
        q[i] = ConicFrom3Pts(quarters[i]);
    EDGE* joined = q[0] && q[1] && q[2] && q[3] ? q[0] : nullptr;
    std::vector<EDGE*> joins;
    for (int i = 1; i < 4 && joined; i++) {
        EDGE* next = nullptr;
        JoinTwoEdges(joined, q[i], &next);
        joined = next;
        if (next)
            joins.push_back(next);
    }
    EDGE* trimmed = joined ? TrimToAngles(ellipse, joined) : nullptr;
    for (EDGE* e : q)
        Delete(e);
    for (EDGE* e : joins)
        Delete(e);
    return trimmed;
}

static bool ellipseReadersSet(const KernelCurveReaders& r)
{
    return r.ellipseInfo && r.ellipseYAxis && r.ellipseStartAngle && r.ellipseEndAngle;
}

// The OCCT edge of an ellipse by its centre, axes and angles: 1 made, 2
// `reuse`'s edge reshaped instead, 0 none (a kernel failure reported).
static short ellipseShape(EntData* ellipse, TopoDS_Shape& made, ReusedBody* reuse = nullptr)
{
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (ellipse == nullptr || !ellipseReadersSet(r))
        return 0;
    Pt3D centre, normal, xAxis;
    double rx = 0, ry = 0;
    r.ellipseInfo(ellipse, &centre, &normal, &xAxis, &rx, &ry);
    if (std::fabs(rx) < 1e-6 || std::fabs(ry) < 1e-6)
        return 0;
    double start = r.ellipseStartAngle(ellipse), end = r.ellipseEndAngle(ellipse);
    gp_Vec major = KERNEL_Vec(xAxis);
    double ratio = 0;
    if (ry / rx > 1) {
        major = KERNEL_Vec(r.ellipseYAxis(ellipse));
        if (major.Magnitude() < 1e-12)
            return 0;
        major.Normalize();
        major *= ry;
        ratio = rx / ry;
        start -= 90;
        end -= 90;
    } else {
        if (major.Magnitude() < 1e-12)
            return 0;
        major.Normalize();
        major *= rx;
        ratio = ry / rx;
    }
    double a = 0, b = 2 * kPi;
    if (std::fabs(end - start) <= 359.9999)
        a = start * kPi / 180, b = end * kPi / 180;
    KERNEL_PrefetchBody(reuse ? reuse->body : nullptr, 1);
    outcome result = ellipseArcShape(centre, normal, KERNEL_Pt(major.XYZ()), ratio, a, b, made, reuse);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return reuse && reuse->reshaped ? 2 : 1;
}

short QOZEllipseToWire(EntData* ellipse, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    if (ellipse == nullptr || !ellipseReadersSet(KERNEL_CurveReaders()))
        return 0;
    if (EDGE* made = parallelogramEllipse(ellipse))
        return KERNEL_DeliverEdge(made, mode, edge, wire, false);
    TopoDS_Shape made;
    if (!ellipseShape(ellipse, made))
        return 0;
    return KERNEL_DeliverEdge(KERNEL_MakeFreeEdge(made), mode, edge, wire, true);
}

short QOZGroupToWire(EntData* group, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    if (group == nullptr || group->m_flags.type != ENT_GROUP)
        return 0;
    // The group's curves come as connected chains, one list each; the wire
    // takes them chain after chain.
    qozList chains;
    static_cast<GroupClass*>(group)->GetCurves(chains);
    std::vector<EntData*> curves;
    for (long i = 0; i < chains.Count(); i++) {
        auto* chain = static_cast<qozList*>(chains.Data(i));
        if (chain == nullptr)
            continue;
        for (long k = 0; k < chain->Count(); k++)
            if (EntData* e = LINK_ListEntity(chain, k))
                curves.push_back(e);
    }
    GROUP_FreeChains(chains);
    // Every curve of the group takes part, however many there are.
    std::vector<EDGE*> edges = edgesOf(curves);
    if (edges.empty())
        return 0;
    if (mode == 0) {
        if (edge) {
            *edge = edges.front();
            edges.erase(edges.begin());
        }
        deleteEdges(edges);
        return 1;
    }
    BODY* made = wireOfCurves(curves, edges);
    if (made == nullptr)
        return 0;
    if (wire == nullptr) {
        delete made;
        return 1;
    }
    *wire = made;
    if (edge)
        *edge = made->data().edgeHandles.empty() ? nullptr : made->data().edgeHandles.front().get();
    return 1;
}

// ---------------------------------------------------------------------------
// Kernel-curve entities

namespace {

// A helix, or a spring on a cone, as a 2D line on the cylinder or cone
// through the axis: the radius at the start r0, the taper angle (radians;
// the radius grows by tan(taper) per unit of height), the height per turn
// and the turning angle (negative: turning and climbing backwards). The 3D
// curve is fitted to within 1e-7 of the exact helix.
TopoDS_Shape helixEdge(const gp_Pnt& origin, const gp_Dir& axis, const gp_Dir& xDir, double r0, double taper,
                       double pitch, double angle, bool rightHanded)
{
    if (r0 <= 1e-9 || pitch <= 0 || std::fabs(angle) < 1e-12)
        throw Standard_Failure("The helix has no size.");
    gp_Ax3 frame(origin, axis, xDir);
    Handle(Geom_Surface) surface;
    double heightScale = 1;
    if (std::fabs(taper) < 1e-12) {
        surface = new Geom_CylindricalSurface(frame, r0);
    } else {
        if (std::fabs(taper) >= kPi / 2 - 1e-6)
            throw Standard_Failure("The taper angle is out of range.");
        surface = new Geom_ConicalSurface(frame, taper, r0);
        heightScale = 1 / std::cos(taper);  // the cone's v runs along its slant
    }
    // u the turning angle, v the height (slant) at that angle.
    double du = rightHanded ? 1 : -1;
    double dv = pitch / (2 * kPi) * heightScale;
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Lin2d(gp_Pnt2d(0, 0), gp_Dir2d(du, dv)));
    double speed = std::sqrt(1 + dv * dv);  // parameter of the line per unit of angle
    double t0 = std::min(0.0, angle) * speed, t1 = std::max(0.0, angle) * speed;
    BRepBuilderAPI_MakeEdge maker(line, surface, t0, t1);
    TopoDS_Edge edge = edgeOf(maker);
    int segments = std::max(8, static_cast<int>(std::ceil(std::fabs(angle) / (kPi / 2))) * 2);
    if (!BRepLib::BuildCurves3d(edge, 1e-7, GeomAbs_C2, 14, segments))
        throw Standard_Failure("The helix could not be fitted.");
    // Only the 3D curve is kept: the edge is free.
    Standard_Real a = 0, b = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, a, b);
    if (c.IsNull())
        throw Standard_Failure("The helix has no curve.");
    BRepBuilderAPI_MakeEdge free(c, a, b);
    TopoDS_Shape out = edgeOf(free);
    return angle < 0 ? out.Reversed() : out;
}

// The planar spiral r = r0 + width · angle / 2 pi about the centre, from
// the start direction, fitted through samples to within 1e-6.
TopoDS_Shape spiralEdge(const gp_Pnt& centre, const gp_Dir& normal, const gp_Dir& xDir, double r0, double width,
                        double angle, bool rightHanded)
{
    if (r0 <= 0 || angle <= 0)
        throw Standard_Failure("The spiral has no size.");
    gp_Dir yDir = normal.Crossed(xDir);
    int n = std::max(16, static_cast<int>(std::ceil(angle / (2 * kPi) * 128)) + 1);
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; i++) {
        double t = angle * i / (n - 1);
        double r = r0 + width * t / (2 * kPi);
        double a = rightHanded ? t : -t;
        pts->SetValue(i + 1, centre.Translated(gp_Vec(xDir) * (r * std::cos(a)) + gp_Vec(yDir) * (r * std::sin(a))));
        params->SetValue(i + 1, t);
    }
    GeomAPI_Interpolate fit(pts, params, Standard_False, 1e-9);
    fit.Perform();
    if (!fit.IsDone())
        throw Standard_Failure("The spiral could not be fitted.");
    BRepBuilderAPI_MakeEdge maker(fit.Curve());
    return edgeOf(maker);
}

Pt3D unitOr0(const gp_Vec& v) { return v.Magnitude() < 1e-12 ? Pt3D() : KERNEL_Pt(v.Normalized().XYZ()); }

short helixCurve(EntData* curve, const KernelCurveForm& form, short mode, EDGE** edge, BODY** wire)
{
    long n = curve->GetNumDefPts();
    if (n < 2)
        return 0;
    gp_Pnt p0 = KERNEL_Pnt(curve->GetPts(0)), p1 = KERNEL_Pnt(curve->GetPts(1));
    if (p0.Distance(p1) < 1e-6)
        return 0;
    gp_Dir axis(gp_Vec(p0, p1));
    gp_Vec start;
    if (n > 2)
        start = gp_Vec(p0, KERNEL_Pnt(curve->GetPts(2)));
    else {
        Pt3D x, y;
        GEOMU_AxisFromNormal(KERNEL_Pt(axis.XYZ()), &x, &y);
        start = KERNEL_Vec(x);
    }
    // The start direction across the axis.
    gp_Vec across = start - gp_Vec(axis) * start.Dot(gp_Vec(axis));
    if (across.Magnitude() < 1e-9)
        return 0;
    gp_Dir xDir(across);
    bool right = form.s1 != 0;
    const double R1 = form.r1, R2 = form.r2, R3 = form.r3, R4 = form.r4;
    std::function<TopoDS_Shape()> make;
    if (R4 > 0 && R3 == 0) {
        if (R1 <= 0)
            return 0;
        make = [&] { return helixEdge(p0, axis, xDir, R2 * 0.5, 0, R1, R4 / R1 * 2 * kPi, right); };
    } else if (R4 == 0) {
        if (R1 <= 0 || 2 * R1 >= R2)
            return 0;
        // From radius R1 out to R2 / 2, R1 further each turn.
        make = [&] { return spiralEdge(p0, axis, xDir, R1, R1, (R2 * 0.5 / R1 - 1) * 2 * kPi, right); };
    } else {
        if (R1 <= 0)
            return 0;
        // The start radius is held by the function itself: it runs after
        // this block has closed.
        double r0 = across.Magnitude();
        make = [&, r0] { return helixEdge(p0, axis, xDir, r0, R3 * kPi / 180, R1, R4 / R1 * 2 * kPi, right); };
    }
    EDGE* made = nullptr;
    outcome result;
    {
        KERNEL_QuietScope quiet(false);
        result = KERNEL_BuildEdge(make, made);
    }
    if ((globals && globals->errorCode == 333) || !result.ok() || made == nullptr) {
        Delete(made);
        return 0;
    }
    if (mode == 0) {
        if (edge)
            *edge = made;
        else
            Delete(made);
        return 1;
    }
    // A failed wrap is shown; the edge is still the result.
    BODY* body = nullptr;
    outcome wrapped = api_make_ewire(1, &made, body);
    if (!wrapped.ok()) {
        ReportError(wrapped, nullptr, nullptr);
        if (edge)
            *edge = made;
        else
            Delete(made);
        return 1;
    }
    if (wire == nullptr) {
        delete body;
        return 1;
    }
    *wire = body;
    if (edge)
        *edge = body->data().edgeHandles.front().get();
    return 1;
}


// The edge itself, or the first edge of a body; null for anything else.
EDGE* firstEdgeOf(ENTITY* own)
{
    if (own == nullptr)
        return nullptr;
    if (own->Kind() == KernelKind::Edge)
        return static_cast<EDGE*>(own);
    std::vector<EDGE*> edges;
    if (own->Kind() != KernelKind::Body || !api_get_edges(own, edges).ok() || edges.empty())
        return nullptr;
    return edges.front();
}

}  // namespace

// The interpolating cubic through the points with optional end tangents.
TopoDS_Shape KERNEL_CubicEdge(const std::vector<Pt3D>& points, const Pt3D& startTangent, const Pt3D& endTangent,
                       double tolerance)
{
    int n = static_cast<int>(points.size());
    if (n < 2)
        throw Standard_Failure("A cubic needs two points.");
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    for (int i = 0; i < n; i++)
        pts->SetValue(i + 1, KERNEL_Pnt(points[i]));
    GeomAPI_Interpolate fit(pts, Standard_False, tolerance);
    gp_Vec s = KERNEL_Vec(startTangent), e = KERNEL_Vec(endTangent);
    if (s.Magnitude() > 1e-12 || e.Magnitude() > 1e-12) {
        // A free end keeps the natural direction of the chord there.
        if (s.Magnitude() <= 1e-12)
            s = gp_Vec(pts->Value(1), pts->Value(2));
        if (e.Magnitude() <= 1e-12)
            e = gp_Vec(pts->Value(n - 1), pts->Value(n));
        fit.Load(s.Normalized(), e.Normalized());
    }
    fit.Perform();
    if (!fit.IsDone())
        throw Standard_Failure("The points cannot be interpolated.");
    BRepBuilderAPI_MakeEdge maker(fit.Curve());
    return edgeOf(maker);
}

// A B-spline edge from control data; the knots may be in the full form
// (count + degree + 1) or without the two outermost knots.
bool KERNEL_KnotsFromFlat(const std::vector<double>& flatKnots, int degree, int poles, std::vector<double>& values,
                          std::vector<int>& mults, std::string& why)
{
    values.clear();
    mults.clear();
    NurbKnotRuns runs;
    if (!NURB_FlatToKnotRuns(degree, poles, flatKnots.data(), static_cast<long>(flatKnots.size()), &runs)) {
        // Why, for the message: the count, a knot that is no number, a
        // decrease, else a knot repeated beyond the degree.
        const auto n = static_cast<long>(flatKnots.size());
        if (n != poles + degree + 1 && n != poles + degree - 1)
            why = "The knot count does not fit the control points.";
        else if (std::any_of(flatKnots.begin(), flatKnots.end(), [](double k) { return !std::isfinite(k); }))
            why = "A knot is not a number.";
        else if (std::adjacent_find(flatKnots.begin(), flatKnots.end(), std::greater<double>()) != flatKnots.end())
            why = "The knots decrease.";
        else
            why = "A knot repeats more often than the degree allows.";
        return false;
    }
    values = std::move(runs.knots);
    mults = std::move(runs.mults);
    return true;
}

std::vector<double> KERNEL_FlatKnots(const Handle(Geom_BSplineCurve) & spline)
{
    std::vector<double> flat;
    if (spline.IsNull())
        return flat;
    for (int i = 1; i <= spline->NbKnots(); i++)
        for (int m = 0; m < spline->Multiplicity(i); m++)
            flat.push_back(spline->Knot(i));
    return flat;
}

TopoDS_Shape KERNEL_ControlPointEdge(int degree, bool rational, const std::vector<Pt3D>& points,
                              const std::vector<double>& weights, const std::vector<double>& flatKnots)
{
    int n = static_cast<int>(points.size());
    if (degree < 1 || n < degree + 1)
        throw Standard_Failure("Too few control points for the degree.");
    std::vector<double> values;
    std::vector<int> mults;
    std::string why;
    if (!KERNEL_KnotsFromFlat(flatKnots, degree, n, values, mults, why))
        throw Standard_Failure(why.c_str());
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal w(1, n);
    for (int i = 0; i < n; i++) {
        poles(i + 1) = KERNEL_Pnt(points[i]);
        w(i + 1) = rational && i < static_cast<int>(weights.size()) ? weights[i] : 1.0;
        if (w(i + 1) <= 0)
            throw Standard_Failure("A weight is not positive.");
    }
    int m = static_cast<int>(values.size());
    TColStd_Array1OfReal kv(1, m);
    TColStd_Array1OfInteger km(1, m);
    for (int i = 0; i < m; i++)
        kv(i + 1) = values[i], km(i + 1) = mults[i];
    Handle(Geom_BSplineCurve) spline = rational ? new Geom_BSplineCurve(poles, w, kv, km, degree)
                                                : new Geom_BSplineCurve(poles, kv, km, degree);
    BRepBuilderAPI_MakeEdge maker(spline);
    return edgeOf(maker);
}

short QOZACurveToWire(EntData* curve, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    if (curve == nullptr)
        return 0;
    KernelCurveForm form;
    auto read = KERNEL_CurveReaders().kernelCurveForm;
    bool hasForm = read && read(curve, &form);
    unsigned char kind = curve->m_flags.IsSubType(FLAG_Stored);
    long n = curve->GetNumDefPts();
    EDGE* made = nullptr;
    if (kind == 1 && hasForm) {
        // The edge of another body, by its persistent id. Wrapped only when
        // a wire is asked for, so that the edge handed out is the caller's.
        EntData* parent = LINK_FirstPartnerOfKind(curve, LINK_DIR_PARENT, LINK_EDGE_SURF);
        ENTITY* body = GEI_GetEntity(parent);
        if (body == nullptr || body->Kind() != KernelKind::Body)
            return 0;
        EDGE* source = ACISIdToEdge(static_cast<BODY*>(body), form.pid, 0);
        if (source == nullptr || !api_edge(source, made).ok())
            return 0;
        return KERNEL_DeliverEdge(made, mode, edge, wire, false);
    }
    if (kind == 2 && n >= 3) {
        std::vector<Pt3D> pts;
        for (long i = 0; i < n - 2; i++)
            pts.push_back(curve->GetPts(i));
        Pt3D st = form.s1 ? unitOr0(KERNEL_Vec(curve->GetPts(n - 2)) - KERNEL_Vec(curve->GetPts(0))) : Pt3D();
        Pt3D et = form.s2 ? unitOr0(KERNEL_Vec(curve->GetPts(n - 1)) - KERNEL_Vec(curve->GetPts(n - 3))) : Pt3D();
        outcome result = KERNEL_BuildEdge([&] { return KERNEL_CubicEdge(pts, st, et, 0.001); }, made);
        if (!result.ok()) {
            ReportError(result, nullptr, nullptr);
            return 0;
        }
        return KERNEL_DeliverEdge(made, mode, edge, wire, false);
    }
    if (kind == 10 && hasForm)
        return helixCurve(curve, form, mode, edge, wire);
    if (kind == 20) {
        if (!hasForm || form.nurbs == nullptr)
            return 0;
        const NURBCurveClass& nurbs = *form.nurbs;
        outcome result = KERNEL_BuildEdge(
            [&] {
                return KERNEL_ControlPointEdge(nurbs.degree, nurbs.rational != 0, nurbs.ctrlPts, nurbs.weights,
                                        nurbs.knots);
            },
            made);
        if (!result.ok()) {
            ReportError(result, nullptr, nullptr);
            return 0;
        }
        return KERNEL_DeliverEdge(made, mode, edge, wire, true);
    }
    // A kernel curve held as it stands: a copy of its (first) edge. Only the
    // edge it already holds: regenerating here would come back to this
    // function for a curve that has none.
    EDGE* own = firstEdgeOf(GEI_GetEntity(curve));
    if (own == nullptr || !api_edge(own, made).ok())
        return 0;
    return KERNEL_DeliverEdge(made, mode, edge, wire, false);
}

// ---------------------------------------------------------------------------
// Dispatchers

short GEI_QOZToEdge(EntData* entity, EDGE** edge)
{
    if (edge == nullptr)
        return 0;
    *edge = nullptr;
    if (entity == nullptr)
        return 0;
    BODY* none = nullptr;
    switch (entity->m_flags.type) {
    case ENT_LINE: QOZLineToWire(entity, 0, edge, &none); break;
    case ENT_CIRCLE: QOZCircleToWire(entity, 0, edge, &none); break;
    case ENT_CONIC: QOZConicToWire(entity, 0, edge, &none); break;
    case ENT_ELLIPSE: QOZEllipseToWire(entity, 0, edge, &none); break;
    case ENT_KERNEL_CURVE: QOZACurveToWire(entity, 0, edge, &none); break;
    case ENT_GROUP: QOZGroupToWire(entity, 0, edge, &none); break;
    case ENT_SPLINE: QOZSplineToWire(entity, 0, edge, &none); break;
    case ENT_BSPLINE:
        switch (entity->m_flags.IsSubType(FLAG_Stored)) {
        case 3: QOZPolyBSplineToWire(entity, 0, edge, &none); break;
        case 2: QOZBezierToWire(entity, 0, edge, &none); break;
        case 1: QOZBSplineToWire(entity, 0, edge, &none); break;
        case 4:
            // The Bezier spline's own regeneration builds its kernel curve:
            // a copy of the edge it holds. Only that one: making one here
            // would come back to this function for a spline that has none.
            if (EDGE* own = firstEdgeOf(GEI_GetEntity(entity)))
                api_edge(own, *edge);
            break;
        default: break;
        }
        break;
    default: break;
    }
    delete none;
    return *edge ? 1 : 0;
}

short GEI_QOZToWire(EntData* entity, BODY** wire)
{
    if (wire == nullptr)
        return 0;
    *wire = nullptr;
    if (entity == nullptr)
        return 0;
    EDGE* edge = nullptr;
    BODY* made = nullptr;
    switch (entity->m_flags.type) {
    case ENT_SOLID: {
        if (entity->m_flags.IsSubType(FLAG_Stored) != kSketchSubKind || !KERNEL_CurveReaders().sketchCurves)
            return 0;
        std::vector<EntData*> curves;
        KERNEL_CurveReaders().sketchCurves(entity, curves);
        made = wireOfCurves(curves, edgesOf(curves));
        break;
    }
    case ENT_POLYGON: {
        if (entity->m_flags.IsSubType(FLAG_Stored) == 6) {
            qozList members, sorted;
            for (EntData* e : parentsOf(entity, LINK_POLYGON))
                if (isLiveCurve(e, false))
                    LINK_ListAdd(members, e);
            std::vector<EntData*> chain;
            if (ENT_Hooks().sortCurves)
                ENT_Hooks().sortCurves(members, sorted, 0.0001, 1);
            qozList& use = ENT_Hooks().sortCurves ? sorted : members;
            for (long i = 0; i < use.Count(); i++)
                chain.push_back(LINK_ListEntity(&use, i));
            std::vector<EDGE*> edges = edgesOf(chain);
            if (!edges.empty()) {
                if (api_make_ewire(static_cast<long>(edges.size()), edges.data(), made).ok())
                    break;
                deleteEdges(edges);
            }
        }
        std::vector<EntData*> members;
        unsigned char kind = entity->m_flags.IsSubType(FLAG_Stored);
        if ((kind == 2 || kind == 3 || kind == 4) && KERNEL_CurveReaders().polygonCurves)
            KERNEL_CurveReaders().polygonCurves(entity, members);
        else
            members = parentsOf(entity, LINK_POLYGON);
        for (EntData* member : members) {
            BODY* part = nullptr;
            if (member != entity && GEI_QOZToWire(member, &part) && part)
                made = uniteBodies(made, part);
        }
        // The curves that reproduce a curved outline are made for this wire
        // alone and belong to it.
        if ((kind == 2 || kind == 3 || kind == 4) && KERNEL_CurveReaders().polygonCurves)
            for (EntData* member : members)
                if (member != entity)
                    delete member;
        std::vector<Pt3D> outline;
        if (made == nullptr && KERNEL_CurveReaders().polygonOutline &&
            KERNEL_CurveReaders().polygonOutline(entity, outline) && !outline.empty())
            GEI_PtsToWire(outline.data(), static_cast<long>(outline.size()), 1, 0, &made);
        break;
    }
    case ENT_POINT:
        if (entity->GetNumDefPts() >= 1)
            GEI_PointToWire(entity->GetPts(0), &made);
        break;
    case ENT_LINE: QOZLineToWire(entity, 1, &edge, &made); break;
    case ENT_CIRCLE: QOZCircleToWire(entity, 1, &edge, &made); break;
    case ENT_CONIC: QOZConicToWire(entity, 1, &edge, &made); break;
    case ENT_ELLIPSE: QOZEllipseToWire(entity, 1, &edge, &made); break;
    case ENT_KERNEL_CURVE: QOZACurveToWire(entity, 1, &edge, &made); break;
    case ENT_GROUP: QOZGroupToWire(entity, 1, &edge, &made); break;
    case ENT_FREEFORM_SURFACE: {
        if (GEI_GetEntity(entity)) {
            GEI_CopyBody(entity, &made);
            break;
        }
        auto planar = KERNEL_CurveReaders().planarSurface;
        if (planar == nullptr)
            return 0;
        std::vector<EntData*> profile;
        for (EntData* e : parentsOf(entity, LINK_SKETCH))
            if (isLiveCurve(e, true))
                profile.push_back(e);
        EntData* temporary = profile.empty() ? nullptr : planar(profile);
        if (temporary == nullptr)
            return 0;
        // The surface gets a body of its own, the caller another copy.
        BODY* own = nullptr;
        if (GEI_CopyBody(temporary, &own) && own) {
            GEI_AssignBody(entity, own, 0);
            GEI_CopyBody(temporary, &made);
        }
        delete temporary;
        break;
    }
    case ENT_SPLINE: QOZSplineToWire(entity, 1, &edge, &made); break;
    case ENT_BSPLINE:
        switch (entity->m_flags.IsSubType(FLAG_Stored)) {
        case 2: QOZBezierToWire(entity, 1, &edge, &made); break;
        case 3: QOZPolyBSplineToWire(entity, 1, &edge, &made); break;
        case 4:
            if (GEI_QOZToEdge(entity, &edge) && edge && !api_make_ewire(1, &edge, made).ok())
                Delete(edge);
            break;
        default: QOZBSplineToWire(entity, 1, &edge, &made); break;
        }
        break;
    default: {
        std::vector<Pt3D> pts;
        auto points = KERNEL_CurveReaders().curvePoints;
        if (entity->ClassType() == 1 && points && points(entity, pts) && !pts.empty())
            GEI_PtsToWire(pts.data(), static_cast<long>(pts.size()), 0, 0, &made);
        break;
    }
    }
    *wire = made;
    return made ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The cached kernel edge of a curve entity

static bool isOneEdgeBody(ENTITY* entity)
{
    if (entity == nullptr || entity->Kind() != KernelKind::Body)
        return false;
    const BODY::Data& d = static_cast<BODY*>(entity)->data();
    return d.faces.Extent() == 0 && d.edgeHandles.size() == 1;
}

// The OCCT edge of a circle or an ellipse by its axes, made without a body
// of its own: 1 made, 2 `reuse`'s edge reshaped instead, 0 none, -1 for
// curves converted otherwise.
static short plainCurveShape(EntData* entity, TopoDS_Shape& shape, ReusedBody* reuse)
{
    switch (entity->m_flags.type) {
    case ENT_CIRCLE: return circleShape(entity, shape, reuse);
    case ENT_ELLIPSE: return inParallelogram(entity) ? -1 : ellipseShape(entity, shape, reuse);
    default: return -1;
    }
}

// Whether a circle without an edge can leave it to be made when first asked
// for: its fields pass every check that refuses a circle's edge
// (circleEdgeFields), so that its regeneration answers as the making would. The
// edge is then made from the fields as they are when it is asked for.
static bool circleEdgeCanWait(EntData* circle, ENTITY* held)
{
    CircleEdgeFields f;
    if (held != nullptr || circle->m_flags.type != ENT_CIRCLE || !circleEdgeFields(circle, f))
        return false;
    // The three points of an arc through them, which its edge is made from
    // first, are finite too.
    if (circle->m_flags.IsSubType(FLAG_Stored) == 8)
        for (long i = 0; i < std::min(circle->GetNumDefPts(), 3L); ++i) {
            const Pt3D p = circle->GetPts(i);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
        }
    return true;
}

short GEI_CurveRegen(EntData* entity)
{
    if (entity == nullptr)
        return 0;
    // A new circle's edge is made only when something first asks for it: a
    // drawing of many circles and arcs opens without making theirs.
    ENTITY** held = KERNEL_CurveSlot(entity);
    if (held != nullptr && circleEdgeCanWait(entity, *held)) {
        KERNEL_SetEdgeDue(entity, true);
        return 1;
    }
    return KERNEL_MakeCurveEdge(entity);
}

short KERNEL_MakeCurveEdge(EntData* entity)
{
    if (entity == nullptr)
        return 0;
    KERNEL_SetEdgeDue(entity, false);
    KERNEL_QuietScope quiet(true);
    ENTITY** slot = KERNEL_CurveSlot(entity);
    ENTITY* old = slot ? *slot : nullptr;
    // The curve's body is read only once the new edge is made: a drawing's
    // bodies lie far apart in memory, and they arrive meanwhile, step by step.
    KERNEL_PrefetchBody(old, 0);
    TopoDS_Shape shape;
    // The usual case of all: the curve's edge takes its new shape in place.
    ReusedBody reuse{old};
    short made = plainCurveShape(entity, shape, &reuse);
    if (made == 0)
        return 0;
    if (made == 2)
        return 1;
    EDGE* edge = nullptr;
    if (made > 0) {
        // The usual case: a curve that has its edge already gets the new one
        // in its own body, whose edge keeps its ids and colour; the slot stays.
        if (KERNEL_IsFreeEdgeBody(old))
            return KERNEL_ReplaceFreeEdge(static_cast<BODY*>(old), shape) ? 1 : 0;
        edge = KERNEL_MakeFreeEdge(shape);
    } else {
        GEI_QOZToEdge(entity, &edge);
    }
    short done = 0;
    if (edge) {
        BODY* body = edge->Owner();
        if (KERNEL_IsFreeEdgeBody(old) && KERNEL_IsFreeEdge(edge) && body != old) {
            // The new edge moves into the curve's body; the edge's own
            // records pass on where the old edge had none.
            BODY* own = static_cast<BODY*>(old);
            const TopoAttributes* had = KERNEL_Attributes(own->data().edgeHandles[0].get(), false);
            const TopoAttributes* brought = had ? nullptr : KERNEL_Attributes(edge, false);
            TopoAttributes carried = brought ? *brought : TopoAttributes{};
            if (KERNEL_ReplaceFreeEdge(own, KERNEL_SubShape(edge))) {
                if (brought)
                    *KERNEL_Attributes(own->data().edgeHandles[0].get(), true) = carried;
                api_del_entity(edge);  // its body, now spare
                return 1;
            }
        }
        if (isOneEdgeBody(old) && old != body) {
            // One edge for another: its attributes pass on as they are.
            if (const TopoAttributes* attr = KERNEL_Attributes(static_cast<BODY*>(old)->data().edgeHandles[0].get(), false))
                *KERNEL_Attributes(edge, true) = *attr;
            // Its ids live on in the new edge: the old body goes as it is.
            api_del_entity(old);
            *slot = body;
            done = 1;
        } else {
            GEI_AssignBody(entity, body, 0);
            done = GEI_GetEntity(entity) == body ? 1 : 0;
        }
        if (!done)
            Delete(edge);
    }
    return done;
}

ENTITY* GEI_GetCurveEntity(EntData* entity)
{
    if (ENTITY* own = GEI_GetEntity(entity))
        return own;
    EDGE* edge = nullptr;
    if (!GEI_QOZToEdge(entity, &edge) || edge == nullptr)
        return nullptr;
    if (GEI_SetEntity(entity, edge->Owner()) == nullptr) {
        // An entity that keeps no kernel entity: nothing to cache.
        Delete(edge);
        return nullptr;
    }
    return edge->Owner();
}

EDGE* GEI_GetEdge(EntData* entity)
{
    return firstEdgeOf(GEI_GetCurveEntity(entity));
}
