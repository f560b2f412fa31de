// Fillets over OCCT: the engine every blend route ends in (constant radii
// and radius laws over BRepFilletAPI_MakeFillet), the calibration of an edge
// chain, and the simple edge fillet and face fillet features.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <TopTools_ListOfShape.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "entities/core/entity.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

// ---------------------------------------------------------------------------
// Calibration of a chain

namespace {

constexpr int kChainSamples = 64;

// The points of an edge from the fraction 0 to 1 as it runs (its own start
// first, or its end first when `backwards`).
void sampleEdge(EDGE* edge, bool backwards, std::vector<gp_Pnt>& out)
{
    for (int k = 0; k <= kChainSamples; k++) {
        double u = double(k) / kChainSamples;
        Pt3D p;
        EdgeEvalPoint(edge, backwards ? 1 - u : u, &p, nullptr);
        out.emplace_back(p.x, p.y, p.z);
    }
}

gp_Pnt endPoint(EDGE* edge, double u)
{
    Pt3D p;
    EdgeEvalPoint(edge, u, &p, nullptr);
    return gp_Pnt(p.x, p.y, p.z);
}

}  // namespace

bool KERNEL_Calibration::Build(const ENTITY_LIST& list)
{
    m_points.clear();
    m_length.clear();
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        if (e != nullptr && e->Kind() == KernelKind::Edge) {
            Pt3D p;
            if (!EdgeEvalPoint(static_cast<EDGE*>(e), 0.5, &p, nullptr))
                return false;
            edges.push_back(static_cast<EDGE*>(e));
        }
    if (edges.empty())
        return false;
    m_startEdge = edges.front();
    m_endEdge = edges.back();
    // The first edge runs away from the second; each next edge starts where
    // the one before ended.
    bool backwards = false;
    if (edges.size() > 1) {
        gp_Pnt s = endPoint(edges[0], 0), e = endPoint(edges[0], 1);
        gp_Pnt n0 = endPoint(edges[1], 0), n1 = endPoint(edges[1], 1);
        backwards = std::min(s.Distance(n0), s.Distance(n1)) < std::min(e.Distance(n0), e.Distance(n1));
    }
    for (size_t i = 0; i < edges.size(); i++) {
        if (i > 0) {
            gp_Pnt last = m_points.back();
            backwards = endPoint(edges[i], 1).Distance(last) < endPoint(edges[i], 0).Distance(last);
        }
        std::vector<gp_Pnt> pts;
        sampleEdge(edges[i], backwards, pts);
        for (size_t k = (i == 0 ? 0 : 1); k < pts.size(); k++)
            m_points.push_back(pts[k]);
    }
    m_length.assign(m_points.size(), 0.0);
    for (size_t k = 1; k < m_points.size(); k++)
        m_length[k] = m_length[k - 1] + m_points[k].Distance(m_points[k - 1]);
    return true;
}

double KERNEL_Calibration::LengthAt(const gp_Pnt& p) const
{
    double best = std::numeric_limits<double>::max(), at = 0;
    for (size_t k = 1; k < m_points.size(); k++) {
        gp_Vec seg(m_points[k - 1], m_points[k]);
        double len2 = seg.SquareMagnitude();
        double f = len2 > 0 ? std::clamp(gp_Vec(m_points[k - 1], p).Dot(seg) / len2, 0.0, 1.0) : 0.0;
        gp_Pnt foot = m_points[k - 1].Translated(f * seg);
        double d = foot.SquareDistance(p);
        if (d < best) {
            best = d;
            at = m_length[k - 1] + f * (m_length[k] - m_length[k - 1]);
        }
    }
    return at;
}

gp_Pnt KERNEL_Calibration::PointAt(double length) const
{
    if (m_points.empty())
        return gp_Pnt();
    for (size_t k = 1; k < m_points.size(); k++)
        if (m_length[k] >= length) {
            double span = m_length[k] - m_length[k - 1];
            double f = span > 0 ? std::clamp((length - m_length[k - 1]) / span, 0.0, 1.0) : 0.0;
            return m_points[k - 1].Translated(f * gp_Vec(m_points[k - 1], m_points[k]));
        }
    return m_points.back();
}

outcome api_smooth_edges_to_curve(const ENTITY_LIST& edges, KERNEL_Calibration& curve, EDGE** startEdge,
                                  EDGE** endEdge)
{
    if (!curve.Build(edges))
        return outcome{KERR_NOT_DONE, "the edges give no calibration curve"};
    if (startEdge)
        *startEdge = curve.StartEdge();
    if (endEdge)
        *endEdge = curve.EndEdge();
    return outcome{};
}

// ---------------------------------------------------------------------------
// The fillet engine

namespace {

// Samples of a radius law along one edge of a contour.
constexpr int kLawSamples = 48;

// The (u, r) pairs of the law along the contour's edge E, u running from 0
// to 1 the way the contour runs over the edge.
void setLawRadius(BRepFilletAPI_MakeFillet& fillet, int contour, int index, const KERNEL_RadiusLaw& law)
{
    TopoDS_Edge e = fillet.Edge(contour, index);
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(e, v1, v2);
    bool forward = fillet.RelativeAbscissa(contour, v1) <= fillet.RelativeAbscissa(contour, v2);
    if (fillet.NbEdges(contour) == 1)
        forward = true;
    BRepAdaptor_Curve c(e);
    TColgp_Array1OfPnt2d pairs(1, kLawSamples);
    for (int k = 0; k < kLawSamples; k++) {
        double u = double(k) / (kLawSamples - 1);
        double t = forward ? c.FirstParameter() + u * (c.LastParameter() - c.FirstParameter())
                           : c.LastParameter() - u * (c.LastParameter() - c.FirstParameter());
        pairs.SetValue(k + 1, gp_Pnt2d(u, law(c.Value(t))));
    }
    fillet.SetRadius(pairs, contour, index);
}

}  // namespace

outcome KERNEL_FilletEdges(const std::vector<std::pair<EDGE*, double>>& edges, const KERNEL_RadiusLaw& law,
                           bool checked)
{
    if (edges.empty())
        return outcome{KERR_NOT_DONE, "there are no edges to blend"};
    BODY* body = edges.front().first->Owner();
    for (const auto& [edge, radius] : edges)
        if (edge == nullptr || edge->Owner() != body)
            return outcome{KERR_NOT_DONE, "the edges are not of one body"};
        else if (!law && !(radius > 0))
            return outcome{KERR_NOT_DONE, "the radius must be above 0"};
    TopoDS_Shape result;
    AttributeMap attributes;
    outcome r = KERNEL_Bracket([&] {
        BRepFilletAPI_MakeFillet fillet(KERNEL_Shape(body));
        for (const auto& [edge, radius] : edges) {
            TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
            if (law)
                fillet.Add(e);
            else
                fillet.Add(radius, e);
        }
        if (law)
            for (int ic = 1; ic <= fillet.NbContours(); ic++)
                for (int i = 1; i <= fillet.NbEdges(ic); i++)
                    setLawRadius(fillet, ic, i, law);
        // The fillet rarely asks its progress range; the user may stop it
        // before and after the long computation.
        ACISCheckInterrupt("blend");
        fillet.Build(KERNEL_Progress());
        ACISCheckInterrupt("blend");
        if (!fillet.IsDone() || fillet.Shape().IsNull())
            throw Standard_Failure("the edges could not be blended");
        result = fillet.Shape();
        if (checked && !BRepCheck_Analyzer(result).IsValid())
            throw Standard_Failure("the fillet gives no valid solid");
        // The fillet's history is complete: what it does not reach is new
        // (the fillet faces), so no geometric matching is needed.
        TopTools_ListOfShape arguments;
        arguments.Append(KERNEL_Shape(body));
        Handle(BRepTools_History) history = new BRepTools_History(arguments, fillet);
        attributes = KERNEL_CarryAttributes(body, result, history, false);
    });
    if (!r.ok())
        return r;
    KERNEL_ReplaceShape(body, result, std::move(attributes));
    KERNEL_ForgetVertexBlends(body);
    return r;
}

// ---------------------------------------------------------------------------
// The simple edge fillet and the face fillet

EDGE* CheckEdgeFace(EntData* feature, EntData* parent, BODY* body, EDGE* edge)
{
    KernelBlendData data;
    KERNEL_BlendData(feature, &data);
    double f1 = data.chamferSetback, f2 = data.flipAll;
    long a = -1, b = -1;
    if (edge != nullptr && FacesFromEdge(edge, &a, &b) && double(a) == f1 && double(b) == f2)
        return edge;
    std::vector<EDGE*> all;
    if (body == nullptr || !api_get_edges(body, all).ok())
        return nullptr;
    EDGE* found = nullptr;
    int count = 0;
    for (EDGE* e : all)
        if (FacesFromEdge(e, &a, &b) && double(a) == f1 && double(b) == f2) {
            found = e;
            count++;
        }
    // Shows which edge the fillet moved to.
    if (found != nullptr && parent != nullptr) {
        GEI_DrawEntityId(GEI_GetId(found), parent, 1);
        GEI_DrawEntityId(long(f1), parent, 1);
        GEI_DrawEntityId(long(f2), parent, 1);
    }
    return count == 1 ? found : nullptr;
}

namespace {

// The feature's fields and a copy of its parent's body owned by `op`; null
// without a parent, fields or body.
BODY* startFillet(EntData* feature, KERNEL_Operation& op, KernelBlendData& data, EntData** parent)
{
    *parent = KERNEL_BlendParent(feature, 1);
    if (*parent == nullptr || !KERNEL_BlendData(feature, &data))
        return nullptr;
    return op.CopyInput(*parent);
}

}  // namespace

short GEI_EdgeFillet(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = nullptr;
    KERNEL_Operation op(feature);
    BODY* body = startFillet(feature, op, data, &parent);
    if (body == nullptr)
        return 0;
    EDGE* edge = ACISIdToEdge(body, long(data.edgeIdValue), 0);
    edge = CheckEdgeFace(feature, parent, body, edge);
    if (edge == nullptr)
        return 0;
    ENTITY_LIST list{edge};
    if (data.blendKind != 0 && !api_smooth_edge_seq(edge, list).ok())
        return 0;
    op.Step(api_blend_edges(list, data.radius));
    return op.Finish(body);
}

short GEI_FaceFillet(EntData* feature)
{
    KernelBlendData data;
    EntData* parent = nullptr;
    KERNEL_Operation op(feature);
    BODY* body = startFillet(feature, op, data, &parent);
    if (body == nullptr)
        return 0;
    FACE* face = ACISIdToFace(body, data.firstId, 0);
    if (face == nullptr)
        return 0;
    std::vector<EDGE*> faceEdges;
    if (!api_get_edges(face, faceEdges).ok())
        return 0;
    ENTITY_LIST list;
    for (EDGE* e : faceEdges) {
        Pt3D p;
        if (EdgeEvalPoint(e, 0.5, &p, nullptr) && !BlendedEdge(body, e))
            list.push_back(e);
    }
    if (list.empty())
        return 0;
    op.Step(api_blend_edges(list, data.radius));
    return op.Finish(body);
}

// ---------------------------------------------------------------------------
// Rolling-ball fillets between supports that need not meet

namespace {

constexpr short kBallNoSpineText = 5284, kBallRegionText = 5285, kBallCurvedSpineText = 6120;

// One support of the ball: a face or an edge of the body.
struct BallSupport {
    TopoDS_Face face;
    TopoDS_Edge edge;
    Handle(Geom_Surface) surface;
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    std::shared_ptr<BRepTopAdaptor_FClass2d> inside;  // a face's classifier, built once
    bool IsFace() const { return !face.IsNull(); }
};

struct BallRefusal {
    short number;
    const char* text;
};

BallSupport supportOf(const KERNEL_BallSupport& s)
{
    BallSupport out;
    if (s.face != nullptr) {
        out.face = TopoDS::Face(KERNEL_SubShape(s.face));
        out.surface = BRep_Tool::Surface(out.face);
        out.inside = std::make_shared<BRepTopAdaptor_FClass2d>(out.face, 1e-7);
    } else if (s.edge != nullptr) {
        out.edge = TopoDS::Edge(KERNEL_SubShape(s.edge));
        out.curve = BRep_Tool::Curve(out.edge, out.first, out.last);
    }
    if (out.surface.IsNull() && out.curve.IsNull())
        throw Standard_Failure("a support of the fillet has no geometry");
    return out;
}

// The surface of the points at the radius from the support: a face's
// offset to the side of the ball (its outward side for a ball outside the
// body), a straight edge's tube.
Handle(Geom_Surface) centresOf(const BallSupport& s, double r, bool outside)
{
    if (!s.IsFace()) {
        GeomAdaptor_Curve c(s.curve, s.first, s.last);
        if (c.GetType() == GeomAbs_Line)
            return new Geom_CylindricalSurface(gp_Ax3(c.Line().Location(), c.Line().Direction()), r);
        // A circle's tube: the torus about its axis, while it has a hole.
        if (c.GetType() == GeomAbs_Circle && c.Circle().Radius() > r * (1 + 1e-9))
            return new Geom_ToroidalSurface(gp_Ax3(c.Circle().Position()), c.Circle().Radius(), r);
        return nullptr;
    }
    double d = outside ? r : -r;
    if (s.face.Orientation() == TopAbs_REVERSED)
        d = -d;
    GeomAdaptor_Surface a(s.surface);
    if (a.GetType() == GeomAbs_Plane) {
        gp_Pln p = a.Plane();
        gp_Dir n = p.Position().Direct() ? p.Axis().Direction() : p.Axis().Direction().Reversed();
        return new Geom_Plane(p.Translated(gp_Vec(n) * d));
    }
    if (a.GetType() == GeomAbs_Cylinder) {
        gp_Cylinder c = a.Cylinder();
        double radius = c.Radius() + (c.Position().Direct() ? d : -d);
        if (!(radius > 1e-9))
            return nullptr;
        c.SetRadius(radius);
        return new Geom_CylindricalSurface(c);
    }
    return new Geom_OffsetSurface(s.surface, d);
}

// The point of the support nearest to the centre, when it lies on the
// support (inside the face, within the edge) at the radius from it.
bool footOn(const BallSupport& s, const gp_Pnt& centre, double r, gp_Pnt* foot)
{
    if (s.IsFace()) {
        GeomAPI_ProjectPointOnSurf p(centre, s.surface);
        if (!p.IsDone() || p.NbPoints() == 0 || std::fabs(p.LowerDistance() - r) > 1e-7 * std::max(1.0, r))
            return false;
        double u, v;
        p.LowerDistanceParameters(u, v);
        TopAbs_State where = s.inside->Perform(gp_Pnt2d(u, v));
        if (where != TopAbs_IN && where != TopAbs_ON)
            return false;
        *foot = p.NearestPoint();
        return true;
    }
    GeomAPI_ProjectPointOnCurve p(centre, s.curve, s.first, s.last);
    if (p.NbPoints() == 0 || std::fabs(p.LowerDistance() - r) > 1e-7 * std::max(1.0, r))
        return false;
    *foot = p.NearestPoint();
    return true;
}

bool sideOk(BRepClass3d_SolidClassifier& where, const TopoDS_Shape& body, const gp_Pnt& centre, double r, bool outside)
{
    where.Perform(centre, 1e-7);
    if (where.State() != (outside ? TopAbs_OUT : TopAbs_IN))
        return false;
    BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(centre).Vertex(), body);
    return gap.IsDone() && gap.Value() >= r * (1 - 1e-7) - 1e-9;
}

// The line or circle the ball's centre runs along.
struct BallSpine {
    bool circular = false;
    gp_Lin line;
    gp_Circ circle;
    gp_Pnt Point(double t) const { return circular ? ElCLib::Value(t, circle) : ElCLib::Value(t, line); }
    gp_Dir Tangent(double t) const
    {
        if (!circular)
            return line.Direction();
        gp_Pnt p;
        gp_Vec d;
        ElCLib::D1(t, circle, p, d);
        return gp_Dir(d);
    }
    // A point carried along the spine from t0 to t1: moved along the line, or
    // turned about the circle's axis.
    gp_Pnt Carry(const gp_Pnt& p, double t0, double t1) const
    {
        if (!circular)
            return p.Translated(gp_Vec(line.Direction()) * (t1 - t0));
        return p.Rotated(circle.Axis(), t1 - t0);
    }
};

// The filler (ball outside) or cutter (ball inside) of the fillet: the
// section between the contact points, the corner the section closes on and
// the arc of the ball, carried along the spine from t0 to t1 (a prism along
// a line, a revolution about a circle's axis). A corner between two faces is
// where their tangent lines meet; with an edge among the supports, the
// corner across the centre from the contacts.
TopoDS_Shape ballTool(BRepClass3d_SolidClassifier& where, const BallSupport& a, const BallSupport& b,
                      const BallSpine& spine, double t0, double t1, double r, bool outside)
{
    gp_Pnt centre = spine.Point(t0), c1, c2;
    if (!footOn(a, centre, r, &c1) || !footOn(b, centre, r, &c2))
        throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
    gp_Dir along = spine.Tangent(t0);
    gp_Vec r1(centre, c1), r2(centre, c2);
    gp_Pnt corner;
    if (a.IsFace() && b.IsFace()) {
        gp_Vec v1 = gp_Vec(along).Crossed(r1), v2 = gp_Vec(along).Crossed(r2);
        gp_Vec w = v1.Crossed(v2);
        if (w.Magnitude() < 1e-9 * r * r)
            throw BallRefusal{kBallRegionText,
                              "The region between the rolling ball and the two entities is not closed by them."};
        // c1 + s v1 = c2 + q v2: s from the cross products.
        double s = gp_Vec(c1, c2).Crossed(v2).Dot(w) / w.SquareMagnitude();
        corner = c1.Translated(v1 * s);
    } else {
        if (r1.Dot(r2) < -1e-9 * r * r)
            throw BallRefusal{kBallRegionText,
                              "The region between the rolling ball and the two entities is not closed by them."};
        corner = c1.Translated(r2);
    }
    gp_Vec half = gp_Vec(centre, gp_Pnt((c1.XYZ() + c2.XYZ()) / 2));
    if (half.Magnitude() < 1e-9 * r)
        throw BallRefusal{kBallRegionText, "The region between the rolling ball and the two entities is not closed by them."};
    gp_Pnt mid = centre.Translated(half.Normalized() * r);
    // The section's straight sides must lie in the body (a filler) or
    // outside it (a cutter) halfway along, or the section is not the
    // fillet's.
    double middle = (t0 + t1) / 2;
    for (const auto& [from, to] : {std::pair{c1, corner}, std::pair{corner, c2}})
        for (double f : {0.25, 0.5, 0.75}) {
            gp_Pnt p = spine.Carry(from.Translated(gp_Vec(from, to) * f), t0, middle);
            where.Perform(p, 1e-7);
            TopAbs_State state = where.State();
            if (state != TopAbs_ON && state != (outside ? TopAbs_IN : TopAbs_OUT))
                throw BallRefusal{kBallRegionText,
                                  "The region between the rolling ball and the two entities is not closed by them."};
        }
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(c1, corner).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(corner, c2).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c2, mid, c1).Value()).Edge());
    BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
    if (!section.IsDone())
        throw Standard_Failure("the fillet's section could not be made");
    if (!spine.circular)
        return BRepPrimAPI_MakePrism(section.Face(), gp_Vec(along) * (t1 - t0)).Shape();
    BRepPrimAPI_MakeRevol ring(section.Face(), spine.circle.Axis(), t1 - t0, Standard_True);
    if (!ring.IsDone())
        throw Standard_Failure("the fillet's section could not be carried round the circle");
    return ring.Shape();
}

// The run of the spine where the ball touches both supports: the longest
// run of the sampled parameters whose feet lie on both, its ends found by
// bisection. A whole circle when it touches all round. False when there is
// none.
bool spineRun(const BallSupport& a, const BallSupport& b, const BallSpine& spine, double lo, double hi, double r,
              double* t0, double* t1)
{
    auto touches = [&](double t) {
        gp_Pnt centre = spine.Point(t), f;
        return footOn(a, centre, r, &f) && footOn(b, centre, r, &f);
    };
    constexpr int kSamples = 64;
    std::vector<bool> on(kSamples + 1);
    if (spine.circular) {
        // Start the circle where the ball does not touch, so that no run
        // wraps round the start.
        int off = -1;
        for (int k = 0; k < kSamples && off < 0; k++)
            if (!touches(lo + (hi - lo) * k / kSamples))
                off = k;
        if (off < 0) {
            *t0 = lo, *t1 = hi;
            return true;
        }
        double shift = (hi - lo) * off / kSamples;
        lo += shift, hi += shift;
    }
    int bestStart = -1, bestEnd = -1, start = -1;
    for (int k = 0; k <= kSamples; k++) {
        on[size_t(k)] = touches(lo + (hi - lo) * k / kSamples);
        if (on[size_t(k)] && start < 0)
            start = k;
        if (start >= 0 && (!on[size_t(k)] || k == kSamples)) {
            int end = on[size_t(k)] ? k : k - 1;
            if (end - start > bestEnd - bestStart)
                bestStart = start, bestEnd = end;
            start = -1;
        }
    }
    if (bestStart < 0)
        return false;
    auto edgeOf = [&](double in, double out) {
        for (int i = 0; i < 44; i++) {
            double m = (in + out) / 2;
            (touches(m) ? in : out) = m;
        }
        return in;
    };
    double step = (hi - lo) / kSamples;
    *t0 = bestStart > 0 ? edgeOf(lo + step * bestStart, lo + step * (bestStart - 1)) : lo;
    *t1 = bestEnd < kSamples ? edgeOf(lo + step * bestEnd, lo + step * (bestEnd + 1)) : hi;
    return *t1 - *t0 > 1e-9;
}

}  // namespace

namespace {

// The filler or cutter of one pair on the shape; throws a refusal.
TopoDS_Shape pairTool(const TopoDS_Shape& shape, BRepClass3d_SolidClassifier& where, const Bnd_Box& box,
                      const KERNEL_BallPair& pair, double radius, bool outside)
{
    BallSupport a = supportOf(pair.first), b = supportOf(pair.second);
    Handle(Geom_Surface) sa = centresOf(a, radius, outside), sb = centresOf(b, radius, outside);
    if (sa.IsNull() || sb.IsNull())
        throw BallRefusal{kBallCurvedSpineText,
                          "A rolling-ball fillet is made only where the ball's centres run along a straight line or "
                          "a circle."};
    GeomAPI_IntSS spines(sa, sb, 1e-7);
    if (!spines.IsDone() || spines.NbLines() == 0)
        throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
    double diagonal = std::sqrt(box.SquareExtent());
    gp_Pnt middle = box.IsVoid() ? gp_Pnt() : gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
    bool curved = false;
    for (int i = 1; i <= spines.NbLines(); i++) {
        GeomAdaptor_Curve c(spines.Line(i));
        BallSpine spine;
        double lo, hi;
        if (c.GetType() == GeomAbs_Line) {
            spine.line = c.Line();
            // The spine's run lies within the body's box, widened by the radius.
            double centreAt = ElCLib::Parameter(spine.line, middle);
            lo = centreAt - diagonal / 2 - radius, hi = centreAt + diagonal / 2 + radius;
        } else if (c.GetType() == GeomAbs_Circle) {
            spine.circular = true;
            spine.circle = c.Circle();
            lo = 0, hi = 2 * M_PI;
        } else {
            curved = true;
            continue;
        }
        double t0, t1;
        if (!spineRun(a, b, spine, lo, hi, radius, &t0, &t1))
            continue;
        if (!sideOk(where, shape, spine.Point((t0 + t1) / 2), radius, outside))
            continue;
        return ballTool(where, a, b, spine, t0, t1, radius, outside);
    }
    if (curved)
        throw BallRefusal{kBallCurvedSpineText,
                          "A rolling-ball fillet is made only where the ball's centres run along a straight line or "
                          "a circle."};
    throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
}

}  // namespace

outcome KERNEL_RollingBallFillet(BODY* body, const KERNEL_BallSupport& first, const KERNEL_BallSupport& second,
                                 double radius, bool outside)
{
    return KERNEL_RollingBallFillets(body, {KERNEL_BallPair{first, second}}, radius, outside);
}

outcome KERNEL_RollingBallFillets(BODY* body, const std::vector<KERNEL_BallPair>& pairs, double radius, bool outside)
{
    if (body == nullptr)
        return outcome{KERR_NULL_ENTITY, "the fillet has no body"};
    if (!(radius > 0))
        return outcome{KERR_NOT_DONE, "the radius must be above 0"};
    if (pairs.empty())
        return outcome{KERR_NOT_DONE, "there is nothing to fillet"};
    // Faces that meet: the ball rolling between them touches both along the
    // edges where they meet, and the fillet is the constant one of those
    // edges, made in one go when every pair meets.
    std::vector<std::pair<EDGE*, double>> meeting;
    for (const KERNEL_BallPair& pair : pairs) {
        std::vector<EDGE*> a, b;
        if (pair.first.face == nullptr || pair.second.face == nullptr || !api_get_edges(pair.first.face, a).ok() ||
            !api_get_edges(pair.second.face, b).ok()) {
            meeting.clear();
            break;
        }
        bool meets = false;
        for (EDGE* e : a)
            if (std::find(b.begin(), b.end(), e) != b.end()) {
                meets = true;
                if (std::none_of(meeting.begin(), meeting.end(), [&](const auto& m) { return m.first == e; }))
                    meeting.emplace_back(e, radius);
            }
        if (!meets) {
            meeting.clear();
            break;
        }
    }
    if (!meeting.empty())
        return KERNEL_FilletEdges(meeting, {}, true);
    BallRefusal refusal{0, nullptr};
    TopoDS_Shape result;
    AttributeMap attributes;
    outcome r = KERNEL_Bracket([&] {
        try {
            TopoDS_Shape shape = KERNEL_Shape(body);
            Bnd_Box box;
            BRepBndLib::Add(shape, box);
            BRepClass3d_SolidClassifier where(shape);
            // Every pair's tool found on the body as it is, then added or
            // cut in groups of tools whose boxes keep apart: tools that
            // overlap one another (at the corners where fillets meet) make
            // one boolean of them all far slower than booleans one after
            // another, while apart they cost little more than one.
            std::vector<TopoDS_Shape> tools;
            for (const KERNEL_BallPair& pair : pairs)
                tools.push_back(pairTool(shape, where, box, pair, radius, outside));
            std::vector<std::vector<size_t>> groups;
            std::vector<Bnd_Box> boxes(tools.size());
            for (size_t i = 0; i < tools.size(); i++) {
                BRepBndLib::Add(tools[i], boxes[i]);
                boxes[i].Enlarge(1e-6 * std::max(1.0, radius));
                auto apart = [&](const std::vector<size_t>& group) {
                    return std::none_of(group.begin(), group.end(), [&](size_t j) { return !boxes[i].IsOut(boxes[j]); });
                };
                auto home = std::find_if(groups.begin(), groups.end(), apart);
                if (home == groups.end())
                    groups.push_back({i});
                else
                    home->push_back(i);
            }
            result = shape;
            Handle(BRepTools_History) history;
            for (const std::vector<size_t>& group : groups) {
                ACISCheckInterrupt("blend");
                std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
                if (outside)
                    op = std::make_unique<BRepAlgoAPI_Fuse>();
                else
                    op = std::make_unique<BRepAlgoAPI_Cut>();
                TopTools_ListOfShape objects, apart;
                objects.Append(result);
                for (size_t j : group)
                    apart.Append(tools[j]);
                KERNEL_RunBoolean(*op, objects, apart);
                result = op->Shape();
                if (history.IsNull())
                    history = op->History();
                else
                    history->Merge(op->History());
            }
            attributes = KERNEL_CarryAttributes(body, result, history, false);
            if (!BRepCheck_Analyzer(result).IsValid())
                throw Standard_Failure("the rolling-ball fillet gives no valid solid");
        } catch (const BallRefusal& why) {
            refusal = why;
        }
    });
    if (refusal.text != nullptr)
        return outcome{KERR_NOT_DONE, KERNEL_NumberedString(refusal.number, refusal.text)};
    if (!r.ok())
        return r;
    KERNEL_ReplaceShape(body, result, std::move(attributes));
    return r;
}
