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
#include <GeomFill_Pipe.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopExp_Explorer.hxx>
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

// Whether a contour of the fillet holds an edge not among those given.
bool reachesBeyond(const BRepFilletAPI_MakeFillet& fillet, const std::vector<std::pair<TopoDS_Edge, double>>& given)
{
    for (int ic = 1; ic <= fillet.NbContours(); ic++)
        for (int i = 1; i <= fillet.NbEdges(ic); i++)
            if (std::none_of(given.begin(), given.end(),
                             [&](const auto& g) { return g.first.IsSame(fillet.Edge(ic, i)); }))
                return true;
    return false;
}

bool roundOnTheirOwn(const TopoDS_Shape& shape, const std::vector<std::pair<TopoDS_Edge, double>>& edges,
                     TopoDS_Shape& result, Handle(BRepTools_History) & history);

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
        const TopoDS_Shape shape = KERNEL_Shape(body);
        BRepFilletAPI_MakeFillet fillet(shape);
        std::vector<std::pair<TopoDS_Edge, double>> given;
        for (const auto& [edge, radius] : edges) {
            TopoDS_Edge e = TopoDS::Edge(KERNEL_SubShape(edge));
            given.emplace_back(e, radius);
            if (law)
                fillet.Add(e);
            else
                fillet.Add(radius, e);
        }
        if (law)
            for (int ic = 1; ic <= fillet.NbContours(); ic++)
                for (int i = 1; i <= fillet.NbEdges(ic); i++)
                    setLawRadius(fillet, ic, i, law);
        Handle(BRepTools_History) history;
        // OCCT carries a contour on along the edges tangent to it; the
        // edges asked for are the ones the fillet is to round (the callers
        // have added the chain where it is wanted). Where the contours
        // reach further, straight edges between planes are rounded on
        // their own by cutters and fillers of the ball's section.
        if (law || !reachesBeyond(fillet, given) || !roundOnTheirOwn(shape, given, result, history)) {
            // The fillet rarely asks its progress range; the user may stop
            // it before and after the long computation.
            ACISCheckInterrupt("blend");
            fillet.Build(KERNEL_Progress());
            ACISCheckInterrupt("blend");
            if (!fillet.IsDone() || fillet.Shape().IsNull())
                throw Standard_Failure("the edges could not be blended");
            result = fillet.Shape();
            // The fillet's history is complete: what it does not reach is
            // new (the fillet faces), so no geometric matching is needed.
            TopTools_ListOfShape arguments;
            arguments.Append(shape);
            history = new BRepTools_History(arguments, fillet);
        }
        if (checked && !BRepCheck_Analyzer(result).IsValid())
            throw Standard_Failure("the fillet gives no valid solid");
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
// body), an edge's tube (exact about a line or a circle, else swept round
// the edge's curve to within the fillet's own tolerance).
Handle(Geom_Surface) centresOf(const BallSupport& s, double r, bool outside)
{
    if (!s.IsFace()) {
        GeomAdaptor_Curve c(s.curve, s.first, s.last);
        if (c.GetType() == GeomAbs_Line)
            return new Geom_CylindricalSurface(gp_Ax3(c.Line().Location(), c.Line().Direction()), r);
        // A circle's tube: the torus about its axis, while it has a hole.
        if (c.GetType() == GeomAbs_Circle && c.Circle().Radius() > r * (1 + 1e-9))
            return new Geom_ToroidalSurface(gp_Ax3(c.Circle().Position()), c.Circle().Radius(), r);
        if (c.GetType() == GeomAbs_Circle)
            return nullptr;
        GeomFill_Pipe tube(s.curve, r);
        tube.Perform(1e-8 * std::max(1.0, r), Standard_False, GeomAbs_C2, 14, 60);
        if (!tube.IsDone() || !(tube.ErrorOnSurf() < 1e-7 * std::max(1.0, r)))
            return nullptr;
        return tube.Surface();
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

// The line, circle or curve the ball's centre runs along.
struct BallSpine {
    bool circular = false;
    gp_Lin line;
    gp_Circ circle;
    Handle(Geom_Curve) curve;  // any other spine
    bool Curved() const { return !curve.IsNull(); }
    // A closed spine is searched all round for the run where the ball rolls.
    bool Closed() const { return circular || (Curved() && curve->IsPeriodic()); }
    gp_Pnt Point(double t) const
    {
        if (Curved())
            return curve->Value(t);
        return circular ? ElCLib::Value(t, circle) : ElCLib::Value(t, line);
    }
    gp_Dir Tangent(double t) const
    {
        if (!circular && !Curved())
            return line.Direction();
        gp_Pnt p;
        gp_Vec d;
        if (Curved())
            curve->D1(t, p, d);
        else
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

// The section of the fillet where the ball's centre is at t: the contact
// points, the corner the section closes on and the middle of the ball's arc
// between the contacts. A corner between two faces is where their tangent
// lines meet; with an edge among the supports, the corner across the centre
// from the contacts. `reach` moves the corner out from the centre: the
// straight sides then lean into the supports (a filler) or away from them
// (a cutter), which a curved support needs for them to stay on its side.
//
// With an edge among the supports the section may instead close through
// the supports themselves (`Rays`): a side from each contact goes on away
// from the centre, `reach` radii long, and a third side joins their ends.
// A ball across a channel or a wide V touches its edges more than a right
// angle apart, where no corner across the centre lies beyond the ball's
// arc, and the channel's walls keep the sides of any such corner in the
// air; the sides along the radii run into the material behind each edge.
enum class SectionForm { Corner, Rays };

struct BallSection {
    gp_Pnt c1, corner, c2, mid;
    gp_Pnt corner2;           // the second corner of the `Rays` form
    bool twoCorners = false;
};

// The section, or false when the form cannot close it: the region between
// the ball and the supports is not bounded by such a section there.
bool sectionAt(const BallSupport& a, const BallSupport& b, const BallSpine& spine, double t, double r, double reach,
               SectionForm form, BallSection& s)
{
    gp_Pnt centre = spine.Point(t);
    if (!footOn(a, centre, r, &s.c1) || !footOn(b, centre, r, &s.c2))
        throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
    gp_Dir along = spine.Tangent(t);
    gp_Vec r1(centre, s.c1), r2(centre, s.c2);
    const bool faces = a.IsFace() && b.IsFace();
    if (form == SectionForm::Rays) {
        if (faces)
            return false;
        s.corner = s.c1.Translated(r1 * reach);
        s.corner2 = s.c2.Translated(r2 * reach);
        s.twoCorners = true;
    } else if (faces) {
        gp_Vec v1 = gp_Vec(along).Crossed(r1), v2 = gp_Vec(along).Crossed(r2);
        gp_Vec w = v1.Crossed(v2);
        if (w.Magnitude() < 1e-9 * r * r)
            return false;
        // c1 + s v1 = c2 + q v2: s from the cross products.
        double k = gp_Vec(s.c1, s.c2).Crossed(v2).Dot(w) / w.SquareMagnitude();
        s.corner = s.c1.Translated(v1 * k);
    } else {
        if (r1.Dot(r2) < -1e-9 * r * r)
            return false;
        s.corner = s.c1.Translated(r2);
    }
    if (form == SectionForm::Corner && reach != 1)
        s.corner = centre.Translated(gp_Vec(centre, s.corner) * reach);
    gp_Vec half = gp_Vec(centre, gp_Pnt((s.c1.XYZ() + s.c2.XYZ()) / 2));
    if (half.Magnitude() < 1e-9 * r)
        return false;
    s.mid = centre.Translated(half.Normalized() * r);
    return true;
}

BallSection ballSection(const BallSupport& a, const BallSupport& b, const BallSpine& spine, double t, double r,
                        double reach, SectionForm form = SectionForm::Corner)
{
    BallSection s;
    if (!sectionAt(a, b, spine, t, r, reach, form, s))
        throw BallRefusal{kBallRegionText,
                          "The region between the rolling ball and the two entities is not closed by them."};
    return s;
}

// The point a little behind the middle of the section's arc, inside what
// the fillet fills or cuts.
gp_Pnt behindTheArc(const BallSection& s, double r)
{
    gp_Pnt across = s.twoCorners ? gp_Pnt((s.corner.XYZ() + s.corner2.XYZ()) / 2) : s.corner;
    gp_Vec deeper(s.mid, across);
    double step = std::min(0.02 * r, 0.25 * deeper.Magnitude());
    return step > 1e-9 ? s.mid.Translated(deeper.Normalized() * step) : s.mid;
}

// The straight sides of the section, in order from c1 to c2.
std::vector<std::pair<gp_Pnt, gp_Pnt>> straightSides(const BallSection& s)
{
    if (s.twoCorners)
        return {{s.c1, s.corner}, {s.corner, s.corner2}, {s.corner2, s.c2}};
    return {{s.c1, s.corner}, {s.corner, s.c2}};
}

// Whether the section's straight sides lie in the body (a filler) or
// outside it (a cutter), carried by `place`, as they must for the section to
// be the fillet's.
template <class Place>
bool sidesOnTheirSide(BRepClass3d_SolidClassifier& where, const BallSection& s, bool outside, Place place)
{
    for (const auto& [from, to] : straightSides(s))
        for (double f : {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}) {
            where.Perform(place(from.Translated(gp_Vec(from, to) * f)), 1e-7);
            TopAbs_State state = where.State();
            if (state != TopAbs_ON && state != (outside ? TopAbs_IN : TopAbs_OUT))
                return false;
        }
    return true;
}

TopoDS_Wire sectionWire(const BallSection& s)
{
    BRepBuilderAPI_MakeWire wire;
    for (const auto& [from, to] : straightSides(s))
        wire.Add(BRepBuilderAPI_MakeEdge(from, to).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(s.c2, s.mid, s.c1).Value()).Edge());
    if (!wire.IsDone())
        throw Standard_Failure("the fillet's section could not be made");
    return wire.Wire();
}

constexpr double kCanalTolerance = 1e-5;
constexpr int kClearSamples = 32;  // where a ball along a curve is checked clear of the body

// Whether the swept face of the ball's arc keeps within the tolerance of the
// radius from the spine everywhere between the sections.
bool followsTheBall(const TopoDS_Face& face, const BallSpine& spine, double t0, double t1, double r)
{
    BRepAdaptor_Surface s(face);
    GeomAPI_ProjectPointOnCurve foot;
    double margin = (t1 - t0) * 0.05;
    foot.Init(spine.curve, t0 - margin, t1 + margin);
    constexpr int kAcross = 7, kAlong = 97;
    for (int i = 0; i <= kAcross; i++)
        for (int j = 0; j <= kAlong; j++) {
            double u = s.FirstUParameter() + (s.LastUParameter() - s.FirstUParameter()) * i / kAcross;
            double v = s.FirstVParameter() + (s.LastVParameter() - s.FirstVParameter()) * (j + 0.5) / (kAlong + 1);
            foot.Perform(s.Value(u, v));
            if (foot.NbPoints() == 0 || std::fabs(foot.LowerDistance() - r) > kCanalTolerance * std::max(1.0, r))
                return false;
        }
    return true;
}

// Whether every edge of the shape bounds two faces, or one face twice
// along its seam.
bool closedShape(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    for (int i = 1; i <= facesOf.Extent(); i++) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOf.FindKey(i));
        if (BRep_Tool::Degenerated(edge) || facesOf(i).Extent() >= 2)
            continue;
        if (facesOf(i).Extent() == 0 || !BRep_Tool::IsClosed(edge, TopoDS::Face(facesOf(i).First())))
            return false;
    }
    return true;
}

// The loft's face swept by the ball's arc: the one whose middle lies at the
// radius from the spine.
TopoDS_Face ballFace(const TopoDS_Shape& loft, const BallSpine& spine, double t0, double t1, double r)
{
    TopoDS_Face best;
    double bestGap = std::numeric_limits<double>::max();
    GeomAPI_ProjectPointOnCurve foot;
    foot.Init(spine.curve, t0, t1);
    for (TopExp_Explorer x(loft, TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
        foot.Perform(s.Value((s.FirstUParameter() + s.LastUParameter()) / 2,
                             (s.FirstVParameter() + s.LastVParameter()) / 2));
        if (foot.NbPoints() > 0 && std::fabs(foot.LowerDistance() - r) < bestGap)
            bestGap = std::fabs(foot.LowerDistance() - r), best = TopoDS::Face(x.Current());
    }
    if (best.IsNull())
        throw Standard_Failure("the fillet's loft has no face of the ball");
    return best;
}

// The filler or cutter along a curved spine: the sections lofted through,
// more of them until the ball's face keeps to the radius. A closed run is
// lofted in four pieces that meet at common sections.
TopoDS_Shape loftedBallTool(const BallSupport& a, const BallSupport& b, const BallSpine& spine, double t0, double t1,
                            double r, double reach, SectionForm form, bool whole)
{
    int pieces = whole ? 4 : 1;
    for (int steps = 8; steps <= 64; steps *= 2) {
        // A ring's pieces are sewn into one solid along their common
        // sections, so that no face of their own stands inside the tool.
        BRepBuilderAPI_Sewing ring(1e-7);
        TopoDS_Shape single;
        bool held = true;
        for (int p = 0; p < pieces && held; p++) {
            double from = t0 + (t1 - t0) * p / pieces, to = t0 + (t1 - t0) * (p + 1) / pieces;
            BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-7);
            loft.CheckCompatibility(Standard_False);
            for (int k = 0; k <= steps; k++)
                loft.AddWire(sectionWire(ballSection(a, b, spine, from + (to - from) * k / steps, r, reach, form)));
            loft.Build();
            if (!loft.IsDone())
                throw Standard_Failure("the fillet's sections could not be lofted");
            held = followsTheBall(ballFace(loft.Shape(), spine, from, to, r), spine, from, to, r);
            if (pieces == 1) {
                single = loft.Shape();
                continue;
            }
            for (TopExp_Explorer x(loft.Shape(), TopAbs_FACE); x.More(); x.Next())
                if (!x.Current().IsSame(loft.FirstShape()) && !x.Current().IsSame(loft.LastShape()))
                    ring.Add(x.Current());
        }
        if (!held)
            continue;
        if (pieces == 1)
            return single;
        ring.Perform();
        TopoDS_Shell shell;
        for (TopExp_Explorer x(ring.SewedShape(), TopAbs_SHELL); x.More() && shell.IsNull(); x.Next())
            shell = TopoDS::Shell(x.Current());
        if (shell.IsNull() || ring.NbFreeEdges() > 0)
            throw Standard_Failure("the fillet's pieces could not be sewn into a ring");
        BRepBuilderAPI_MakeSolid solid(shell);
        if (!solid.IsDone())
            throw Standard_Failure("the fillet's ring is not a solid");
        TopoDS_Solid tool = solid.Solid();
        BRepLib::OrientClosedSolid(tool);
        if (!BRepCheck_Analyzer(tool).IsValid())
            throw Standard_Failure("the fillet's ring is not a valid solid");
        return tool;
    }
    throw BallRefusal{kBallCurvedSpineText,
                      "The rolling ball's face along this curve cannot be made within the tolerance."};
}

// The forms of section tried, in order, each with the reaches of its
// corners: a curved spine moves the corner out (1.5 to 3 radii; a straight
// spine keeps it at 1), and the sides along the radii are made long enough
// to meet inside the supports' material.
const std::pair<SectionForm, std::vector<double>> kSectionTries[] = {
    {SectionForm::Corner, {1.0, 1.5, 2.0, 3.0}},
    {SectionForm::Rays, {1.0, 2.0, 3.0, 4.0, 6.0, 8.0}},
};

// The filler (ball outside) or cutter (ball inside) of the fillet: the
// section between the contact points, the corner the section closes on and
// the arc of the ball, carried along the spine from t0 to t1 (a prism along
// a line, a revolution about a circle's axis, sections lofted along any
// other curve). `whole`: the run is all of a closed spine.
TopoDS_Shape ballTool(BRepClass3d_SolidClassifier& where, const TopoDS_Shape& shape, const BallSupport& a,
                      const BallSupport& b, const BallSpine& spine, double t0, double t1, double r, bool outside,
                      bool whole)
{
    const BallRefusal open{kBallRegionText,
                           "The region between the rolling ball and the two entities is not closed by them."};
    double middle = (t0 + t1) / 2;
    if (spine.Curved()) {
        // The ball must keep clear of the body all along, and the straight
        // sides to their side: the corner is moved out until they do, at
        // sections spread over the run.
        for (int k = 1; k < kClearSamples; k++)
            if (!sideOk(where, shape, spine.Point(t0 + (t1 - t0) * k / kClearSamples), r, outside))
                throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
        for (const auto& [form, reaches] : kSectionTries)
            for (double reach : reaches) {
                if (form == SectionForm::Corner && reach < 1.5)
                    continue;
                bool fits = true;
                BallSection s;
                for (int k = 1; k <= 7 && fits; k++)
                    fits = sectionAt(a, b, spine, t0 + (t1 - t0) * k / 8, r, reach, form, s) &&
                           sidesOnTheirSide(where, s, outside, [](const gp_Pnt& p) { return p; });
                if (fits)
                    return loftedBallTool(a, b, spine, t0, t1, r, reach, form, whole);
            }
        throw open;
    }
    // The first section that closes on the supports, checked halfway along,
    // where it is carried to. Between two faces only the corner of their
    // tangent lines does.
    BallSection s;
    bool fits = false;
    for (const auto& [form, reaches] : kSectionTries)
        for (double reach : reaches) {
            const bool tried = form == SectionForm::Corner ? reach == 1 : !(a.IsFace() && b.IsFace());
            if (fits || !tried)
                continue;
            fits = sectionAt(a, b, spine, t0, r, reach, form, s) &&
                   sidesOnTheirSide(where, s, outside, [&](const gp_Pnt& p) { return spine.Carry(p, t0, middle); });
        }
    if (!fits)
        throw open;
    BRepBuilderAPI_MakeFace section(sectionWire(s), Standard_True);
    if (!section.IsDone())
        throw Standard_Failure("the fillet's section could not be made");
    if (!spine.circular)
        return BRepPrimAPI_MakePrism(section.Face(), gp_Vec(spine.Tangent(t0)) * (t1 - t0)).Shape();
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
    if (spine.Closed()) {
        // Start a closed spine where the ball does not touch, so that no run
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

// A ball along a curve as the result must show it: its centre at the radius
// from the result, the point behind its arc filled or cut.
struct BallCheck {
    gp_Pnt centre, behind;
};

// The filler or cutter of one pair on the shape; throws a refusal.
TopoDS_Shape pairTool(const TopoDS_Shape& shape, BRepClass3d_SolidClassifier& where, const Bnd_Box& box,
                      const KERNEL_BallPair& pair, double radius, bool outside, std::vector<BallCheck>& checks)
{
    BallSupport a = supportOf(pair.first), b = supportOf(pair.second);
    Handle(Geom_Surface) sa = centresOf(a, radius, outside), sb = centresOf(b, radius, outside);
    if (sa.IsNull() || sb.IsNull())
        throw BallRefusal{kBallCurvedSpineText,
                          "The rolling ball's face along this curve cannot be made within the tolerance."};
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
            spine.curve = Handle(Geom_Curve)::DownCast(spines.Line(i)->Copy());
            // A closed curve trimmed to its whole period is the curve itself.
            auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(spine.curve);
            if (!trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic() &&
                std::fabs(trimmed->LastParameter() - trimmed->FirstParameter() - trimmed->BasisCurve()->Period()) <
                    1e-9)
                spine.curve = trimmed->BasisCurve();
            auto spline = Handle(Geom_BSplineCurve)::DownCast(spine.curve);
            if (!spline.IsNull() && spline->IsClosed() && !spline->IsPeriodic()) {
                try {
                    spline->SetPeriodic();
                } catch (const Standard_Failure&) {
                    // An open run of a closed curve is still filleted.
                }
            }
            lo = spine.curve->FirstParameter(), hi = spine.curve->LastParameter();
            if (Precision::IsInfinite(lo) || Precision::IsInfinite(hi)) {
                curved = true;
                continue;
            }
        }
        double t0, t1;
        if (!spineRun(a, b, spine, lo, hi, radius, &t0, &t1))
            continue;
        if (!sideOk(where, shape, spine.Point((t0 + t1) / 2), radius, outside))
            continue;
        bool whole = spine.Closed() && std::fabs((t1 - t0) - (hi - lo)) < 1e-9 * std::max(1.0, hi - lo);
        // Where a ball along a curve is checked again on the result: its
        // centre, and a point just behind the middle of its arc, which the
        // fillet fills or cuts.
        if (spine.Curved())
            for (int k = 1; k < kClearSamples; k++) {
                double t = t0 + (t1 - t0) * (k - 0.5) / kClearSamples;
                BallSection s;
                if (!sectionAt(a, b, spine, t, radius, 1, SectionForm::Corner, s))
                    s = ballSection(a, b, spine, t, radius, 1, SectionForm::Rays);
                const gp_Pnt behind = behindTheArc(s, radius);
                if (behind.Distance(s.mid) > 1e-9)
                    checks.push_back({spine.Point(t), behind});
            }
        return ballTool(where, shape, a, b, spine, t0, t1, radius, outside, whole);
    }
    if (curved)
        throw BallRefusal{kBallCurvedSpineText,
                          "The rolling ball's face along this curve cannot be made within the tolerance."};
    throw BallRefusal{kBallNoSpineText, "No ball of the radius rolls between the two entities."};
}

// The boolean that adds a filler (a ball outside the body) or takes off a
// cutter.
std::unique_ptr<BRepAlgoAPI_BooleanOperation> ballBoolean(bool filler)
{
    if (filler)
        return std::make_unique<BRepAlgoAPI_Fuse>();
    return std::make_unique<BRepAlgoAPI_Cut>();
}

// The history of booleans run one after another.
void mergeHistory(Handle(BRepTools_History) & into, const Handle(BRepTools_History) & more)
{
    if (into.IsNull())
        into = more;
    else
        into->Merge(more);
}

// Each straight edge between two planes rounded on its own, from its one
// end to the other: the ball's section carried along the edge is cut from
// the shape at a convex edge and added at a concave one. False, with the
// shape untouched, when an edge is not straight, a face beside it not
// plane, or a section cannot be made.
bool roundOnTheirOwn(const TopoDS_Shape& shape, const std::vector<std::pair<TopoDS_Edge, double>>& edges,
                     TopoDS_Shape& result, Handle(BRepTools_History) & history)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    BRepClass3d_SolidClassifier where(shape);
    std::vector<std::pair<TopoDS_Shape, bool>> tools;  // the tool, added (a filler)
    for (const auto& [edge, radius] : edges) {
        BRepAdaptor_Curve c(edge);
        if (c.GetType() != GeomAbs_Line || !facesOf.Contains(edge))
            return false;
        std::vector<TopoDS_Face> faces;
        for (const TopoDS_Shape& f : facesOf.FindFromKey(edge))
            if (std::none_of(faces.begin(), faces.end(), [&](const TopoDS_Face& g) { return g.IsSame(f); }))
                faces.push_back(TopoDS::Face(f));
        if (faces.size() != 2)
            return false;
        BallSupport a, b;
        for (auto [support, face] : {std::pair{&a, faces[0]}, std::pair{&b, faces[1]}}) {
            if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane)
                return false;
            support->face = face;
            support->surface = BRep_Tool::Surface(face);
            support->inside = std::make_shared<BRepTopAdaptor_FClass2d>(face, 1e-7);
        }
        bool made = false;
        for (bool outside : {false, true}) {
            Handle(Geom_Surface) sa = centresOf(a, radius, outside), sb = centresOf(b, radius, outside);
            GeomAPI_IntSS spines(sa, sb, 1e-7);
            if (!spines.IsDone() || spines.NbLines() != 1)
                continue;
            GeomAdaptor_Curve line(spines.Line(1));
            if (line.GetType() != GeomAbs_Line)
                continue;
            BallSpine spine;
            spine.line = line.Line();
            double t0 = ElCLib::Parameter(spine.line, c.Value(c.FirstParameter()));
            double t1 = ElCLib::Parameter(spine.line, c.Value(c.LastParameter()));
            if (t0 > t1)
                std::swap(t0, t1);
            gp_Pnt centre = spine.Point((t0 + t1) / 2);
            where.Perform(centre, 1e-7);
            if (where.State() != (outside ? TopAbs_OUT : TopAbs_IN))
                continue;
            try {
                tools.emplace_back(ballTool(where, shape, a, b, spine, t0, t1, radius, outside, false), outside);
                made = true;
                break;
            } catch (const BallRefusal&) {
                // The other side, or no section at all.
            }
        }
        if (!made)
            return false;
    }
    TopoDS_Shape now = shape;
    Handle(BRepTools_History) merged;
    for (const auto& [tool, filler] : tools) {
        ACISCheckInterrupt("blend");
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op = ballBoolean(filler);
        KERNEL_RunBoolean(*op, now, tool);
        now = op->Shape();
        mergeHistory(merged, op->History());
    }
    if (now.IsNull() || !closedShape(now))
        return false;
    result = now;
    history = merged;
    return true;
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
            std::vector<BallCheck> checks;
            for (const KERNEL_BallPair& pair : pairs)
                tools.push_back(pairTool(shape, where, box, pair, radius, outside, checks));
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
            // A face lofted along a curve touches its supports along curves
            // the boolean finds only to within their approximation: where
            // the exact boolean gives no sound result, it is run again with
            // more fuzz, up to ten times the fillet's own tolerance. A sound
            // result is valid and closed, its volume between the body's and
            // the body's with every tool added (or taken off), and shows
            // every ball along a curve as the checks below ask.
            const double scale = std::max(1.0, radius);
            const double shapeVolume = std::fabs(KERNEL_SignedVolume(shape));
            double toolsVolume = 0;
            for (const TopoDS_Shape& tool : tools)
                toolsVolume += std::fabs(KERNEL_SignedVolume(tool));
            auto sound = [&](const TopoDS_Shape& made) {
                if (!BRepCheck_Analyzer(made).IsValid() || !closedShape(made))
                    return false;
                const double v = std::fabs(KERNEL_SignedVolume(made)), slack = 1e-7 * (shapeVolume + toolsVolume);
                if (outside ? (v < shapeVolume - slack || v > shapeVolume + toolsVolume + slack)
                            : (v > shapeVolume + slack || v < shapeVolume - toolsVolume - slack))
                    return false;
                if (checks.empty())
                    return true;
                // A ball along a curve rests on the result's faces and
                // crosses them nowhere: the lofted face keeps to the ball.
                BRepClass3d_SolidClassifier now(made);
                for (const BallCheck& check : checks) {
                    BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(check.centre).Vertex(), made);
                    now.Perform(check.behind, 1e-9);
                    if (!gap.IsDone() || std::fabs(gap.Value() - radius) > kCanalTolerance * scale ||
                        now.State() != (outside ? TopAbs_IN : TopAbs_OUT))
                        return false;
                }
                return true;
            };
            Handle(BRepTools_History) history;
            bool made = false;
            for (double fuzz : {0.0, 0.1 * kCanalTolerance * scale, kCanalTolerance * scale, 10 * kCanalTolerance * scale}) {
                result = shape;
                history.Nullify();
                for (const std::vector<size_t>& group : groups) {
                    ACISCheckInterrupt("blend");
                    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op = ballBoolean(outside);
                    TopTools_ListOfShape objects, apart;
                    objects.Append(result);
                    for (size_t j : group)
                        apart.Append(tools[j]);
                    try {
                        KERNEL_RunBoolean(*op, objects, apart, fuzz);
                    } catch (const Standard_Failure&) {
                        // With faces along curves, more fuzz may succeed.
                        if (checks.empty())
                            throw;
                        result.Nullify();
                        break;
                    }
                    result = op->Shape();
                    mergeHistory(history, op->History());
                }
                made = !result.IsNull() && sound(result);
                // Fuzz only helps faces that touch along curves.
                if (made || checks.empty())
                    break;
            }
            if (!made && checks.empty())
                throw Standard_Failure("the rolling-ball fillet gives no valid solid");
            if (!made)
                throw BallRefusal{kBallCurvedSpineText,
                                  "The rolling ball's face along this curve cannot be made within the tolerance."};
            attributes = KERNEL_CarryAttributes(body, result, history, false);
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

