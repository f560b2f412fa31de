// Space warps of bodies: bend about an axis, bend along a curve, stretch
// and twist.
//
// OCCT has no warp of space, so a warp is built from its pieces: the body is
// converted to splines (BRepBuilderAPI_NurbsConvert), and each surface and
// edge curve is raised to degree 3 and given knots until its poles, moved
// by the map and corrected once at their Greville points, follow the
// warped shape within the warp tolerance. Knot insertion keeps every
// parameterisation, so the parameter curves of the edges stay as they were.
// The vertices move exactly. The result is repaired (tolerances, same
// parameter) and checked before a feature receives it.
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Type.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "base/math/clamp_to_integer.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "kernel/curve_geometry.h"
#include "kernel/occt_body.h"
#include "kernel/warp_shapes.h"

namespace {

// Pi over 180: a stored angle of 90 degrees becomes about 1.5708 radians.
constexpr double kDegrees = 0.017453292519943295;
// Spans of a surface or curve are halved until the warped poles follow the
// warped shape this closely, for at most this many rounds and spans.
constexpr double kWarpTolerance = 1e-4;
// The two limits meet for a single span: halved after each of the first eight rounds, it reaches
// 2^8 = 256 spans in the ninth. The span count is tested before the insertion, so a round that
// starts just under the limit may end above it.
constexpr int kMaxRounds = 9;
constexpr int kMaxSpans = 256;

gp_XYZ xyz(const Pt3D& p) { return gp_XYZ(p.x, p.y, p.z); }

// The Greville abscissae of a clamped knot sequence of the degree.
std::vector<double> greville(const TColStd_Array1OfReal& sequence, int poles, int degree)
{
    // Pole i gets the mean of knots i + 1 to i + degree of the flat sequence, counted from 1. For
    // one cubic span with the sequence 0,0,0,0,1,1,1,1 the four poles get 0, 1/3, 2/3 and 1, so
    // the first and last values are the ends of the spline.
    std::vector<double> g(static_cast<size_t>(poles));
    for (int i = 1; i <= poles; i++) {
        double sum = 0;
        for (int k = i + 1; k <= i + degree; k++)
            sum += sequence(sequence.Lower() + k - 1);
        g[static_cast<size_t>(i - 1)] = sum / degree;
    }
    return g;
}

// The distinct knots of a direction.
std::vector<double> knotsOf(const TColStd_Array1OfReal& knots)
{
    // The result counts from 0: span i lies between entries i and i + 1, and n knots bound n - 1
    // spans. The marks for halving use the same index.
    std::vector<double> out;
    for (int i = knots.Lower(); i <= knots.Upper(); i++)
        out.push_back(knots(i));
    return out;
}

// The surface's poles moved by the map, then corrected twice by what the
// warped surface still misses at the Greville points of its poles.
Handle(Geom_BSplineSurface) movePoles(const Handle(Geom_BSplineSurface)& s, const KERNEL_WarpMap& map)
{
    // The warp goes into a copy so that the unmoved surface can still be evaluated beside it at
    // equal parameters. Only poles are replaced, so knots and weights stay those of the input.
    Handle(Geom_BSplineSurface) out = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    TColStd_Array1OfReal us(1, nu + s->UDegree() + 1), vs(1, nv + s->VDegree() + 1);
    s->UKnotSequence(us);
    s->VKnotSequence(vs);
    const std::vector<double> gu = greville(us, nu, s->UDegree()), gv = greville(vs, nv, s->VDegree());
    // Stored row by row: with nv = 4, pole (2, 3) has its target at index 6. The reads in the
    // passes below must use the same formula.
    std::vector<gp_XYZ> target(static_cast<size_t>(nu * nv));
    for (int i = 1; i <= nu; i++)
        for (int j = 1; j <= nv; j++) {
            // Moving the poles themselves is exact for an affine map. For a curved map it is a
            // first guess, because poles lie off the surface and the map treats them differently
            // from the points they control.
            out->SetPole(i, j, gp_Pnt(map(s->Pole(i, j).XYZ())));
            target[static_cast<size_t>((i - 1) * nv + j - 1)] =
                map(s->Value(gu[static_cast<size_t>(i - 1)], gv[static_cast<size_t>(j - 1)]).XYZ());
        }
    // A pass adds to each pole the difference between the target and the warped surface at that
    // pole's Greville point. The differences are gathered in a separate array and written back
    // afterwards, so they are measured on one and the same surface and the order of the poles does
    // not matter.
    for (int pass = 0; pass < 2; pass++) {
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        out->Poles(poles);
        for (int i = 1; i <= nu; i++)
            for (int j = 1; j <= nv; j++) {
                const gp_XYZ at = out->Value(gu[static_cast<size_t>(i - 1)], gv[static_cast<size_t>(j - 1)]).XYZ();
                poles(i, j).ChangeCoord() += target[static_cast<size_t>((i - 1) * nv + j - 1)] - at;
            }
        for (int i = 1; i <= nu; i++)
            for (int j = 1; j <= nv; j++)
                out->SetPole(i, j, poles(i, j));
    }
    return out;
}

Handle(Geom_BSplineCurve) movePoles(const Handle(Geom_BSplineCurve)& c, const KERNEL_WarpMap& map)
{
    Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
    const int n = c->NbPoles();
    TColStd_Array1OfReal seq(1, n + c->Degree() + 1);
    c->KnotSequence(seq);
    const std::vector<double> g = greville(seq, n, c->Degree());
    std::vector<gp_XYZ> target(static_cast<size_t>(n));
    for (int i = 1; i <= n; i++) {
        out->SetPole(i, gp_Pnt(map(c->Pole(i).XYZ())));
        target[static_cast<size_t>(i - 1)] = map(c->Value(g[static_cast<size_t>(i - 1)]).XYZ());
    }
    // The same correction as for a surface, but the two end poles are left out. The new poles are
    // gathered before the first is written, so that a moved pole does not disturb the differences
    // of its neighbours.
    for (int pass = 0; pass < 2; pass++) {
        std::vector<gp_XYZ> moved(static_cast<size_t>(n));
        for (int i = 1; i <= n; i++)
            moved[static_cast<size_t>(i - 1)] =
                out->Pole(i).XYZ() + target[static_cast<size_t>(i - 1)] - out->Value(g[static_cast<size_t>(i - 1)]).XYZ();
        // The ends lie on the curve: they are the warped end points exactly.
        for (int i = 2; i < n; i++)
            out->SetPole(i, gp_Pnt(moved[static_cast<size_t>(i - 1)]));
    }
    return out;
}

// Where a span's middle is missed by more than the tolerance, the span is
// marked for halving.
void markSpan(std::vector<char>& marks, size_t span, double error, double& worst)
{
    // The largest error is kept whether or not the span is marked, so that after a round it tells
    // how well the result follows the map even where nothing is left to halve.
    worst = std::max(worst, error);
    if (error > kWarpTolerance)
        marks[span] = 1;
}

}  // namespace

// Two surfaces are kept in step: s is the unwarped one that gathers knots, and out is rebuilt from
// it by movePoles in each round. Their parameters agree, so the error at (a, b) is the distance
// between the mapped point of s and the point of out.
Handle(Geom_BSplineSurface) KERNEL_WarpSurface(const Handle(Geom_BSplineSurface)& surface, const KERNEL_WarpMap& map,
                                              double* missed)
{
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    // The Greville mean needs a clamped knot sequence with one abscissa per pole, which a periodic
    // spline does not offer. Unwrapping keeps the shape and the parameters.
    if (s->IsUPeriodic())
        s->SetUNotPeriodic();
    if (s->IsVPeriodic())
        s->SetVNotPeriodic();
    // Cubic each way for a smooth warp; OCCT cannot raise a rational
    // surface (a cylinder's or a sphere's), which keeps its degrees.
    if ((s->UDegree() < 3 || s->VDegree() < 3) && !s->IsURational() && !s->IsVRational())
        s->IncreaseDegree(std::max(3, s->UDegree()), std::max(3, s->VDegree()));
    Handle(Geom_BSplineSurface) out;
    double worst = 0;
    for (int round = 0; round < kMaxRounds; round++) {
        // What is returned is the surface measured last. Knots inserted at the end of the final
        // round do not reach it, and the reported error still belongs to it.
        out = movePoles(s, map);
        TColStd_Array1OfReal uk(1, s->NbUKnots()), vk(1, s->NbVKnots());
        s->UKnots(uk);
        s->VKnots(vk);
        const std::vector<double> u = knotsOf(uk), v = knotsOf(vk);
        // One mark stands for a whole strip of the surface, since a knot inserted in u runs across
        // the full range of v and the other way round. One bad cell is enough to halve its strip.
        std::vector<char> badU(u.size() - 1, 0), badV(v.size() - 1, 0);
        worst = 0;
        auto error = [&](double a, double b) { return (map(s->Value(a, b).XYZ()) - out->Value(a, b).XYZ()).Modulus(); };
        for (size_t i = 0; i + 1 < u.size(); i++)
            for (size_t j = 0; j + 1 < v.size(); j++) {
                const double mu = 0.5 * (u[i] + u[i + 1]), mv = 0.5 * (v[j] + v[j + 1]);
                // Along u at a v knot, along v at a u knot; a miss in the
                // middle halves the direction that misses more.
                double eu = error(mu, v[j]), ev = error(u[i], mv);
                // A cell measures its lower edges; its upper edges are the lower edges of the next
                // cell. The last cell has no neighbour, so it measures its far edge too. With four
                // knots in v that is j = 2.
                if (j + 2 == v.size())
                    eu = std::max(eu, error(mu, v[j + 1]));
                if (i + 2 == u.size())
                    ev = std::max(ev, error(u[i + 1], mv));
                const double centre = error(mu, mv);
                // The error at the centre is charged to one direction, u on a tie, so that a cell
                // does not grow in both without need. With eu = 3e-4, ev = 2e-5 and 5e-4 at the
                // centre, the u span is marked and the v span is not. Either way the centre counts
                // towards the worst error.
                markSpan(badU, i, eu >= ev ? std::max(centre, eu) : eu, worst);
                markSpan(badV, j, ev > eu ? std::max(centre, ev) : ev, worst);
            }
        const bool refineU = std::count(badU.begin(), badU.end(), 1) > 0 && u.size() - 1 < kMaxSpans;
        const bool refineV = std::count(badV.begin(), badV.end(), 1) > 0 && v.size() - 1 < kMaxSpans;
        if (!refineU && !refineV)
            break;
        // The midpoints come from the knots read before the insertions, so the new knots do not
        // shift the spans still to be halved. Multiplicity 1 keeps a cubic smooth to its second
        // derivative there.
        for (size_t i = 0; refineU && i < badU.size(); i++)
            if (badU[i])
                s->InsertUKnot(0.5 * (u[i] + u[i + 1]), 1, 0.0);
        for (size_t j = 0; refineV && j < badV.size(); j++)
            if (badV[j])
                s->InsertVKnot(0.5 * (v[j] + v[j + 1]), 1, 0.0);
    }
    // Running out of rounds or spans is not a failure here. The remaining distance is handed out,
    // and the modification below widens the tolerance of the face by it.
    if (missed)
        *missed = worst;
    return out;
}

// The curve counterpart of KERNEL_WarpSurface, with the same split between an unwarped curve that
// gathers knots and a warped one rebuilt from it. Edges are warped on their own and not taken from
// the warped faces, so the two agree only within the distances they miss.
Handle(Geom_BSplineCurve) KERNEL_WarpCurve(const Handle(Geom_BSplineCurve)& curve, const KERNEL_WarpMap& map,
                                          double* missed)
{
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    if (c->IsPeriodic())
        c->SetNotPeriodic();
    // Raised to cubic for a smooth warp; OCCT cannot raise a rational one
    // (a circle's), whose quadratic is smooth already.
    if (c->Degree() < 3 && !c->IsRational())
        c->IncreaseDegree(3);
    Handle(Geom_BSplineCurve) out;
    double worst = 0;
    for (int round = 0; round < kMaxRounds; round++) {
        out = movePoles(c, map);
        TColStd_Array1OfReal k(1, c->NbKnots());
        c->Knots(k);
        const std::vector<double> t = knotsOf(k);
        std::vector<char> bad(t.size() - 1, 0);
        worst = 0;
        // Three inner points are measured per span: 0.5, 1 and 1.5 for a span from 0 to 2. The
        // knots themselves are not measured.
        for (size_t i = 0; i + 1 < t.size(); i++)
            for (double f : {0.25, 0.5, 0.75}) {
                const double at = t[i] + f * (t[i + 1] - t[i]);
                markSpan(bad, i, (map(c->Value(at).XYZ()) - out->Value(at).XYZ()).Modulus(), worst);
            }
        if (std::count(bad.begin(), bad.end(), 1) == 0 || t.size() - 1 >= kMaxSpans)
            break;
        for (size_t i = 0; i < bad.size(); i++)
            if (bad[i])
                c->InsertKnot(0.5 * (t[i] + t[i + 1]), 1, 0.0);
    }
    if (missed)
        *missed = worst;
    return out;
}

namespace {

// A spline where its shape puts it (a copy when that moves it).
template <class Spline>
opencascade::handle<Spline> placed(const opencascade::handle<Spline>& spline, const TopLoc_Location& at)
{
    // Without a location the shape's own spline is returned, not a copy, so the caller must not
    // change it. Both warp functions copy their input before they touch it.
    if (at.IsIdentity())
        return spline;
    opencascade::handle<Spline> moved = opencascade::handle<Spline>::DownCast(spline->Copy());
    moved->Transform(at.Transformation());
    return moved;
}

// The warp of a spline shape's geometry: every face, edge and vertex
// rebuilt, in model space (without locations), parameter curves kept.
class WarpModification : public BRepTools_Modification {
public:
    explicit WarpModification(const KERNEL_WarpMap& map) : m_map(map) {}
    double Missed() const { return m_missed; }

    // The modifier asks these methods for the new geometry of each sub-shape; returning true means
    // that the geometry given back replaces the old.
    Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface)& S, TopLoc_Location& L, Standard_Real& Tol,
                                Standard_Boolean& RevWires, Standard_Boolean& RevFace) override
    {
        RevWires = RevFace = Standard_False;
        TopLoc_Location at;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(F, at);
        // The wires of the face bound it, so the trimming rectangle can be dropped and the spline
        // beneath it warped.
        if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface); !trimmed.IsNull())
            surface = trimmed->BasisSurface();
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (spline.IsNull())
            throw Standard_Failure("a face of the body is not a spline");
        double missed = 0;
        // The map works in model space, so the location is put into the spline before the warp.
        // The location given back must then be empty, or it would be applied a second time.
        S = KERNEL_WarpSurface(placed(spline, at), m_map, &missed);
        m_missed = std::max(m_missed, missed);
        L = TopLoc_Location();
        // The tolerance grows to cover what the warp misses, so that edges and vertices placed by
        // the exact map still count as lying on the face.
        Tol = std::max(BRep_Tool::Tolerance(F), missed);
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve)& C, TopLoc_Location& L,
                              Standard_Real& Tol) override
    {
        Tol = BRep_Tool::Tolerance(E);
        L = TopLoc_Location();
        // A degenerated edge, such as the one at the pole of a sphere, has no curve in space. It
        // is handed back with a null curve, and NewCurve2d still carries its parameter curve over.
        if (BRep_Tool::Degenerated(E)) {
            C.Nullify();
            return Standard_True;
        }
        TopLoc_Location at;
        double first, last;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(E, at, first, last);
        if (curve.IsNull())
            throw Standard_Failure("an edge of the body has no curve");
        if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve); !trimmed.IsNull())
            curve = trimmed->BasisCurve();
        Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
        if (spline.IsNull())
            throw Standard_Failure("an edge of the body is not a spline");
        double missed = 0;
        C = KERNEL_WarpCurve(placed(spline, at), m_map, &missed);
        m_missed = std::max(m_missed, missed);
        Tol = std::max(Tol, missed);
        return Standard_True;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex& V, gp_Pnt& P, Standard_Real& Tol) override
    {
        // The vertex goes through the map directly, not through a warped spline, so it takes on no
        // approximation error.
        P = gp_Pnt(m_map(BRep_Tool::Pnt(V).XYZ()));
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&, const TopoDS_Face&,
                                Handle(Geom2d_Curve)& C, Standard_Real& Tol) override
    {
        // The old parameter curve still fits because the warped surface keeps the parameters of
        // the old one. A change that reparameterised surfaces would break this. An edge without a
        // curve on the face gives false.
        double first, last;
        C = BRep_Tool::CurveOnSurface(E, F, first, last);
        Tol = BRep_Tool::Tolerance(E);
        return C.IsNull() ? Standard_False : Standard_True;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                  Standard_Real& Tol) override
    {
        // The position of a vertex along its edge holds for the same reason: degree raising and
        // knot insertion leave the curve's parameter unchanged.
        P = BRep_Tool::Parameter(V, E);
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2, const TopoDS_Edge&,
                             const TopoDS_Face&, const TopoDS_Face&) override
    {
        return BRep_Tool::Continuity(E, F1, F2);
    }

private:
    // Held by reference, so the map must live as long as this object. In KERNEL_WarpBody the
    // caller's map does.
    const KERNEL_WarpMap& m_map;
    // The largest miss over the surfaces and curves rebuilt so far; it has its final value once
    // the modifier has run.
    double m_missed = 0;
};

// Volume of a shape (0 for one without solids).
double volumeOf(const TopoDS_Shape& shape)
{
    // The volume is signed: a solid turned inside out gives a negative one, which the test in
    // KERNEL_WarpBody relies on.
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

bool hasSolid(const TopoDS_Shape& shape) { return TopExp_Explorer(shape, TopAbs_SOLID).More(); }

}  // namespace

BODY* KERNEL_SplineBody(const BODY* body)
{
    const BODY::Data& d = body->data();
    BRepBuilderAPI_NurbsConvert convert(d.Shape(), Standard_True);
    if (!convert.IsDone())
        throw Standard_Failure("the body could not be converted to splines");
    BODY* out = KERNEL_MakeBody(convert.Shape());
    // The converter knows the sub-shapes as they lie in the placed body. One taken from the
    // attributes is therefore moved by the body's transform before it is looked up, unless that
    // transform is the identity.
    out->data().attributes = KERNEL_MapAttributes(body, [&](const TopoDS_Shape& sub) {
        return convert.ModifiedShape(d.trsf.Form() == gp_Identity ? sub : sub.Moved(TopLoc_Location(d.trsf)));
    });
    out->data().bodyAttributes = d.bodyAttributes;
    return out;
}

BODY* KERNEL_WarpBody(const BODY* body, const KERNEL_WarpMap& map)
{
    // Noted from the input before anything is converted, so that a sheet or a wire is not refused
    // later for having no volume.
    const bool solid = hasSolid(body->data().base);
    std::unique_ptr<BODY> spline(KERNEL_SplineBody(body));
    const TopoDS_Shape& splineShape = spline->data().base;
    Handle(WarpModification) warp = new WarpModification(map);
    // The constructor already runs the whole warp and calls back into the modification, so the
    // miss read below is complete.
    BRepTools_Modifier modifier(splineShape, warp);
    if (!modifier.IsDone())
        throw Standard_Failure("the body could not be warped");
    TopoDS_Shape warped = modifier.ModifiedShape(splineShape);
    // The edges' curves and their parameter curves on the warped surfaces
    // agree within what the warp missed: tolerances to match.
    BRepLib::SameParameter(warped, std::max(1e-7, warp->Missed()), Standard_True);
    BRepLib::UpdateTolerances(warped);
    std::unique_ptr<BODY> moved(KERNEL_MakeBody(warped));
    // Attributes travel in steps: from the body to its spline form in KERNEL_SplineBody, here from
    // the spline form to the warped shape, and through the history of the repair at the end.
    // Looking up a sub-shape in the wrong step would lose its attributes.
    moved->data().attributes =
        KERNEL_MapAttributes(spline.get(), [&](const TopoDS_Shape& sub) { return modifier.ModifiedShape(sub); });
    moved->data().bodyAttributes = spline->data().bodyAttributes;
    // The context must be set before the repair runs, since it records which sub-shapes the repair
    // replaces, and that history goes into the final body.
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
    ShapeFix_Shape fix(warped);
    fix.SetContext(context);
    fix.SetPrecision(1e-7);
    // The repair may widen tolerances up to 1e-2, a hundred times the warp tolerance.
    fix.SetMaxTolerance(1e-2);
    fix.Perform();
    TopoDS_Shape fixed = fix.Shape();
    if (!BRepCheck_Analyzer(fixed).IsValid())
        throw Standard_Failure("the warped body is not valid");
    if (solid) {
        // Written as a negated comparison so that a volume that is not a number is refused along
        // with zero and negative ones.
        if (!hasSolid(fixed) || !(volumeOf(fixed) > 0))
            throw Standard_Failure("the warped body is not a closed solid");
    }
    return KERNEL_ResultBody(moved.get(), fixed, context->History());
}

// ---------------------------------------------------------------------------
// The maps

namespace {

// The blend of the continuity (0 straight, 1 tangent, 2 curvature) over
// t in [0, 1], and its greatest slope.
double blend(int continuity, double t)
{
    // Holding t within the range makes the material beyond either end move rigidly with that end.
    // At t = 0.25 the blends give 0.25 for continuity 0, 0.15625 for 1 and about 0.1035 for 2.
    t = std::clamp(t, 0.0, 1.0);
    switch (continuity) {
    case 1: return t * t * (3 - 2 * t);
    case 2: return t * t * t * (10 + t * (-15 + 6 * t));
    default: return t;
    }
}
// The steepest point of both curved blends is the middle: 6t(1 - t) gives 1.5 and 30t²(1 - t)²
// gives 1.875 at t = 0.5. A new blend needs its slope here, or the fold test of the stretch goes
// wrong.
double blendSlope(int continuity) { return continuity == 1 ? 1.5 : continuity == 2 ? 1.875 : 1.0; }

// The stored continuity (plus one) as 0, 1 or 2; a damaged file's value
// beyond them takes the nearest end before it becomes an integer.
int continuityOf(double stored) { return MATHU_ClampToInteger<int>(stored, 1, 3) - 1; }

bool readWarp(EntData* feature, KernelWarpData* data)
{
    // The reader may not be set. The warp data then count as unreadable, just as for a null
    // feature.
    auto read = KERNEL_FeatureFields().warpData;
    return feature != nullptr && read != nullptr && read(feature, data);
}

// The feature's definition point i, false when it has none there.
bool point(const EntData* feature, long i, gp_XYZ* out)
{
    // Points count from 0, so a successful read of point 1 also shows that point 0 exists. The
    // stretch and the twist rely on this.
    if (feature->GetNumDefPts() <= i)
        return false;
    *out = xyz(feature->GetPts(i));
    return true;
}

// Runs the warp on a copy of the parent's body and hands it over; a failure
// is reported with the feature. `check` may refuse the warp for the copy's
// converted body before it runs (a bend that would fold it).
short warpFeature(EntData* parent, EntData* feature, BODY* input, const KERNEL_WarpMap& map)
{
    KERNEL_Operation op(feature);
    // A body passed in is handed to the operation, so the caller must have released it. Null means
    // that the parent's body is copied here.
    BODY* copy = input ? op.Own(input) : op.CopyInput(parent);
    if (copy == nullptr)
        return 0;
    BODY* result = nullptr;
    op.Step([&] { result = op.Own(KERNEL_WarpBody(copy, map)); });
    return op.Finish(result);
}

}  // namespace

KERNEL_WarpMap KERNEL_TwistMap(const Pt3D& from, const Pt3D& to, double startAngle, double endAngle, int continuity)
{
    const gp_XYZ a0 = xyz(from), axis = xyz(to) - a0;
    const double length = axis.Modulus();
    if (length < 1e-9)
        return {};
    const gp_XYZ a = axis / length;
    // The point is split into a part along the axis, which stays, and a part across it, which
    // turns right-handed about the axis. For an axis from the origin to (0, 0, 10) and angles from
    // 0 to 90 degrees at continuity 0, the point (1, 0, 5) turns by 45 degrees to about (0.707,
    // 0.707, 5).
    return [=](const gp_XYZ& p) {
        const gp_XYZ q = p - a0;
        const double s = q.Dot(a);
        const double angle = startAngle + (endAngle - startAngle) * blend(continuity, s / length);
        const gp_XYZ along = a * s, across = q - along, side = a.Crossed(across);
        return a0 + along + across * std::cos(angle) + side * std::sin(angle);
    };
}

KERNEL_WarpMap KERNEL_StretchMap(const Pt3D& from, const Pt3D& to, double distance, int continuity)
{
    const gp_XYZ a0 = xyz(from), axis = xyz(to) - a0;
    // A point at s along the axis moves to s + distance * blend(s / length), which keeps its order
    // while 1 + distance / length * slope is above 0. For length 10 and distance -6 that leaves
    // 0.4 at continuity 0 and 0.1 at 1, but -0.125 at 2, which is refused.
    const double length = axis.Modulus();
    // The planes between must keep their order: no fold.
    if (length < 1e-9 || (distance < 0 && 1 + distance / length * blendSlope(continuity) <= 1e-6))
        return {};
    const gp_XYZ a = axis / length;
    return [=](const gp_XYZ& p) { return p + a * (distance * blend(continuity, (p - a0).Dot(a) / length)); };
}

KERNEL_WarpMap KERNEL_BendMap(const Pt3D& root, const Pt3D& neutralAxis, const Pt3D& direction, double radius,
                              double angle, bool centred, const Pt3D* region)
{
    gp_XYZ a = xyz(neutralAxis), d = xyz(direction);
    if (a.Modulus() < 1e-12 || !(radius > 0) || !(std::abs(angle) < 2 * M_PI - 1e-9))
        return {};
    a.Normalize();
    d -= a * d.Dot(a);
    if (d.Modulus() < 1e-12)
        return {};
    d.Normalize();
    const gp_XYZ r0 = xyz(root);
    // A negative angle becomes a positive one toward the opposite direction. This must come before
    // b, the length and the centre are derived, since they depend on the final d and angle.
    if (angle < 0) {
        d.Reverse();
        angle = -angle;
    }
    // Turning the axis round makes the bent part, which runs from 0 to the full length, grow
    // toward the region point. A centred bend has no side to choose, and a point level with the
    // root keeps the given axis.
    if (!centred && region != nullptr && (xyz(*region) - r0).Dot(a) < -1e-6)
        a.Reverse();
    const gp_XYZ b = a.Crossed(d);
    // The bent part is as long as its arc on the neutral surface, which keeps its length: radius
    // 10 and 90 degrees take about 15.708 of the body, or 7.854 to either side when centred.
    const double length = radius * angle;
    const double s0 = centred ? -0.5 * length : 0, s1 = centred ? 0.5 * length : length;
    const gp_XYZ centre = r0 + d * radius;
    // Height h toward the centre becomes a smaller radius, w is kept, and what lies past the bent
    // part runs on along the end tangent. With radius 10 and 90 degrees from the root, a point at
    // s = 20, h = 0 lands 10 along a and about 14.292 along d. At h = radius the bent part shrinks
    // onto the centre line.
    return [=](const gp_XYZ& p) {
        const gp_XYZ q = p - r0;
        const double s = q.Dot(a), h = q.Dot(d), w = q.Dot(b);
        const double sc = std::clamp(s, s0, s1), phi = sc / radius;
        const gp_XYZ radial = d * -std::cos(phi) + a * std::sin(phi);
        const gp_XYZ tangent = d * std::sin(phi) + a * std::cos(phi);
        return centre + radial * (radius - h) + b * w + tangent * (s - sc);
    };
}

bool KERNEL_BendFolds(const BODY* body, const Pt3D& root, const Pt3D& neutralAxis, const Pt3D& direction,
                      double radius, double angle, bool centred, const Pt3D* region)
{
    // This frame must match the one KERNEL_BendMap builds, sign of the angle and side of the
    // region included. Zero vectors are not tested here, so call it only once that function has
    // returned a map for the same arguments.
    gp_XYZ a = xyz(neutralAxis), d = xyz(direction);
    a.Normalize();
    d -= a * d.Dot(a);
    d.Normalize();
    if (angle < 0)
        d.Reverse();
    const gp_XYZ r0 = xyz(root);
    if (!centred && region != nullptr && (xyz(*region) - r0).Dot(a) < -1e-6)
        a.Reverse();
    const double length = radius * std::abs(angle);
    const double s0 = centred ? -0.5 * length : 0, s1 = centred ? 0.5 * length : length;
    // The poles of each face's spline form hold the face: a face whose
    // poles reach into the bent part may not reach the centre of the bend.
    BRepBuilderAPI_NurbsConvert convert(body->data().Shape(), Standard_True);
    for (TopExp_Explorer x(convert.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location at;
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(x.Current()), at);
        if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s); !trimmed.IsNull())
            s = trimmed->BasisSurface();
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(s);
        if (spline.IsNull())
            continue;
        // Extents over the poles of one face, in the frame of the bend: low and high along the
        // axis, reach toward the centre.
        double low = 1e300, high = -1e300, reach = -1e300;
        for (int i = 1; i <= spline->NbUPoles(); i++)
            for (int j = 1; j <= spline->NbVPoles(); j++) {
                const gp_XYZ q = spline->Pole(i, j).Transformed(at.Transformation()).XYZ() - r0;
                low = std::min(low, q.Dot(a));
                high = std::max(high, q.Dot(a));
                reach = std::max(reach, q.Dot(d));
            }
        // The extents are judged together, so a face may be refused although the part that reaches
        // the centre lies outside the bent range; the test errs toward refusing. With radius 10
        // and a bent range of 0 to 15.708, a face reaching 10 is refused if it spans -5 to 3 and
        // passes if it spans -5 to -1.
        if (high > s0 && low < s1 && reach >= radius - 1e-9)
            return true;
    }
    return false;
}

KERNEL_WarpMap KERNEL_CurveBendMap(const KERNEL_EdgeCurve& path, const Pt3D& start, const Pt3D& end,
                                   const Pt3D& direction)
{
    const gp_XYZ p0 = xyz(start);
    gp_XYZ w = xyz(end) - p0;
    const double length = w.Modulus();
    gp_XYZ u = xyz(direction);
    if (length < 1e-9 || u.Modulus() < 1e-12)
        return {};
    w /= length;
    u.Normalize();
    // The double cross product leaves the part of the direction square to the line. A direction
    // along the line leaves nothing, and there is no map.
    gp_XYZ v = w.Crossed(u.Crossed(w));
    if (v.Modulus() < 1e-9)
        return {};
    v.Normalize();
    // The path by arc length: parameters, points and rotation-minimising
    // normals at even steps of its length.
    constexpr int kSteps = 1024;
    struct Station {
        double param;
        gp_XYZ point, tangent, normal;
    };
    auto at = [&](double param, gp_XYZ* p, gp_XYZ* t) {
        gp_Pnt pp;
        gp_Vec d1;
        path.adaptor.D1(param, pp, d1);
        *p = pp.XYZ();
        *t = (path.reversed ? -d1 : d1).XYZ();
    };
    // Cumulative length over fine parameter steps.
    constexpr int kFine = 8 * kSteps;
    // A table of parameter against length, summed from 8192 short chords. It allows a search by
    // length on a path whose parameter does not run evenly.
    std::vector<double> params(kFine + 1), lengths(kFine + 1, 0.0);
    gp_XYZ previous, tangent;
    for (int k = 0; k <= kFine; k++) {
        params[static_cast<size_t>(k)] = path.Param(static_cast<double>(k) / kFine);
        gp_XYZ p;
        at(params[static_cast<size_t>(k)], &p, &tangent);
        if (k > 0)
            lengths[static_cast<size_t>(k)] = lengths[static_cast<size_t>(k - 1)] + (p - previous).Modulus();
        previous = p;
    }
    const double pathLength = lengths.back();
    if (pathLength < 1e-9)
        return {};
    auto paramAt = [params, lengths](double sigma) {
        auto it = std::lower_bound(lengths.begin(), lengths.end(), sigma);
        size_t k = static_cast<size_t>(std::clamp<long>(it - lengths.begin(), 1, static_cast<long>(lengths.size()) - 1));
        const double span = lengths[k] - lengths[k - 1];
        // Linear between two table entries: with lengths 0, 2, 5 and parameters 0, 1, 2, a length
        // of 3 gives k = 2, f = 1/3 and the parameter 1.333. Equal neighbouring lengths would
        // divide by zero, hence the test.
        const double f = span > 0 ? (sigma - lengths[k - 1]) / span : 0;
        return params[k - 1] + f * (params[k] - params[k - 1]);
    };
    std::vector<Station> stations(kSteps + 1);
    for (int k = 0; k <= kSteps; k++) {
        Station& st = stations[static_cast<size_t>(k)];
        // Stations lie at equal steps of length, not of parameter. The map relies on this when it
        // finds its station by a division instead of a search.
        st.param = paramAt(pathLength * k / kSteps);
        at(st.param, &st.point, &st.tangent);
        if (st.tangent.Modulus() < 1e-12)
            return {};
        st.tangent.Normalize();
    }
    // The body's frame turned onto the path's start: w onto the tangent,
    // carrying v along.
    {
        Station& first = stations.front();
        gp_XYZ n = v;
        const gp_XYZ axis = w.Crossed(first.tangent);
        const double sine = axis.Modulus(), cosine = w.Dot(first.tangent);
        // The turn about the axis square to both directions, by their sine and cosine. If the two
        // are parallel there is no such axis: nothing is turned when they agree, and a half turn
        // about the side axis reverses v when they are opposed.
        if (sine > 1e-12) {
            const gp_XYZ k = axis / sine;
            n = v * cosine + k.Crossed(v) * sine + k * (k.Dot(v) * (1 - cosine));
        } else if (cosine < 0) {
            n = v.Reversed();
        }
        n -= first.tangent * n.Dot(first.tangent);
        if (n.Modulus() < 1e-12)
            return {};
        first.normal = n.Normalized();
    }
    // Double reflection from station to station.
    for (int k = 1; k <= kSteps; k++) {
        const Station& a = stations[static_cast<size_t>(k - 1)];
        Station& b = stations[static_cast<size_t>(k)];
        const gp_XYZ v1 = b.point - a.point;
        const double c1 = v1.SquareModulus();
        // Coincident stations have no chord to reflect in, so the normal is passed on as it is.
        if (c1 < 1e-24) {
            b.normal = a.normal;
            continue;
        }
        // The first reflection is in the plane square to the chord, the second takes the reflected
        // tangent onto the tangent of the next station. The normal follows without added twist
        // and, needing no curvature, stays defined on straight stretches, where it does not
        // change.
        const gp_XYZ rL = a.normal - v1 * (2 / c1 * v1.Dot(a.normal));
        const gp_XYZ tL = a.tangent - v1 * (2 / c1 * v1.Dot(a.tangent));
        const gp_XYZ v2 = b.tangent - tL;
        const double c2 = v2.SquareModulus();
        gp_XYZ n = c2 < 1e-24 ? rL : rL - v2 * (2 / c2 * v2.Dot(rL));
        // Takes out the rounding left along the tangent, which would otherwise build up over the
        // 1024 steps.
        n -= b.tangent * n.Dot(b.tangent);
        b.normal = n.Normalized();
    }
    const gp_XYZ side = w.Crossed(v);
    // The line is stretched or shrunk to the whole path: a line of 10 on a path of 25 gives 2.5.
    // Distances across the line are not scaled.
    const double scale = pathLength / length;
    // Stations and frame are copied into the map, but the path is evaluated again at each call
    // through the reference.
    return [=, &path](const gp_XYZ& p) {
        const gp_XYZ q = p - p0;
        const double sigma = q.Dot(w) * scale, x = q.Dot(v), y = q.Dot(side);
        const double clamped = std::clamp(sigma, 0.0, pathLength);
        const double place = clamped / pathLength * kSteps;
        // On a path of length 25, sigma 12.5 gives place 512. At the very end place is 1024, and
        // the cap at 1023 with f = 1 keeps station k + 1 inside the list.
        const size_t k = static_cast<size_t>(std::min<double>(std::floor(place), kSteps - 1));
        const double f = place - static_cast<double>(k);
        const Station& a = stations[k];
        const Station& b = stations[k + 1];
        gp_XYZ point, t;
        gp_Pnt pp;
        gp_Vec d1;
        path.adaptor.D1(a.param + f * (b.param - a.param), pp, d1);
        point = pp.XYZ();
        t = (path.reversed ? -d1 : d1).XYZ();
        t.Normalize();
        // A blend of two unit normals is neither of unit length nor square to the tangent at this
        // point, so both are restored before it is used.
        gp_XYZ n = a.normal * (1 - f) + b.normal * f;
        n -= t * n.Dot(t);
        n.Normalize();
        // Past either end, sigma differs from its clamped value and the body runs on straight
        // along the end tangent. The cross product of t and n takes the place of w and v, so the
        // body is not mirrored.
        return point + t * (sigma - clamped) + n * x + t.Crossed(n) * y;
    };
}

// ---------------------------------------------------------------------------
// The features

short GEI_BendSolid(EntData* parent, EntData* feature)
{
    KernelWarpData data;
    gp_XYZ p;
    if (parent == nullptr || !readWarp(feature, &data) || !point(feature, 0, &p))
        return 0;
    const Pt3D root = feature->GetPts(0);
    const double angle = data.angleDegrees * kDegrees;
    const bool centred = data.mode == 1;
    // Mode 0: the body's point nearest definition point 0 names the side.
    Pt3D region = root;
    bool hasRegion = false;
    if (data.mode == 0) {
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        if (GEI_FindClosestPoint(parent, root, &closest, &u, &v, &id)) {
            region = closest;
            hasRegion = true;
        }
    }
    // The first try bends toward the side of the closest point, the second toward the axis's own
    // side. Without a region point the first try already uses the axis's own side and no second
    // one follows.
    for (int attempt = 0; attempt < 2; attempt++) {
        const Pt3D* at = attempt == 0 && hasRegion ? &region : nullptr;
        if (attempt == 1 && !hasRegion)
            break;
        BODY* copy = nullptr;
        if (!GEI_CopyBody(parent, &copy) || copy == nullptr)
            return 0;
        std::unique_ptr<BODY> owned(copy);
        KERNEL_WarpMap map = KERNEL_BendMap(root, data.xAxis, data.yAxis, data.radius, angle, centred, at);
        // Starts as true so that an empty map is refused in the same way as a fold. A check that
        // fails inside the bracket counts as a fold too.
        bool folds = true;
        if (map) {
            outcome checked = KERNEL_Bracket([&] {
                folds = KERNEL_BendFolds(copy, root, data.xAxis, data.yAxis, data.radius, angle, centred, at);
            });
            folds = !checked.ok() || folds;
        }
        if (folds) {
            if (attempt == 0 && hasRegion)
                continue;
            KERNEL_Operation op(feature, KERNEL_NumberedString(
                6257, "The bend cannot be made: its radius is not above 0, its angle is a whole turn or "
                "more, or the body reaches the centre of the bend."));
            op.Step(outcome{KERR_NOT_DONE, {}});
            return op.Finish(nullptr);
        }
        if (attempt == 0 && hasRegion) {
            // The first try stays quiet: its failure leads to the retry.
            BODY* result = nullptr;
            outcome tried = KERNEL_Bracket([&] { result = KERNEL_WarpBody(copy, map); });
            if (tried.ok() && result != nullptr)
                return GEI_AssignBody(feature, result, 0);
            delete result;
            // An interruption ends the command here; going on would start the whole warp again for
            // the second side.
            if (tried.err == KERR_INTERRUPTED)
                return 0;
            continue;
        }
        // Reached when no other side is left to try, so a failure is now reported with the
        // feature. The copy is released because the operation takes it over.
        return warpFeature(parent, feature, owned.release(), map);
    }
    return 0;
}

short GEI_BendToCurve(EntData* parent, EntData* path, EntData* feature)
{
    KernelWarpData data;
    if (parent == nullptr || path == nullptr || feature == nullptr || feature->GetNumDefPts() < 4)
        return 0;
    (void)readWarp(feature, &data);
    BODY* input = nullptr;
    // A parent of this class has no body to copy, so a wire is made from it and bent instead.
    if (parent->ClassType() == 1) {
        if (!GEI_QOZToWire(parent, &input) || input == nullptr)
            return 0;
    } else if (!GEI_CopyBody(parent, &input) || input == nullptr) {
        return 0;
    }
    std::unique_ptr<BODY> owned(input);
    EDGE* edge = nullptr;
    if (!GEI_QOZToEdge(path, &edge) || edge == nullptr)
        return 0;
    // Holds the body of the path's edge until the function returns, which covers the time the map
    // evaluates the curve.
    std::unique_ptr<BODY> edgeBody(edge->Owner());
    KERNEL_EdgeCurve curve;
    if (!KERNEL_GetEdgeCurve(edge, curve))
        return 0;
    // Points 0 and 1 give the line laid onto the path; the step from point 2 to point 3 gives the
    // direction, so its position does not matter.
    const Pt3D p0 = feature->GetPts(0), p1 = feature->GetPts(1), p2 = feature->GetPts(2), p3 = feature->GetPts(3);
    KERNEL_WarpMap map;
    outcome made = KERNEL_Bracket(
        [&] { map = KERNEL_CurveBendMap(curve, p0, p1, Pt3D(p3.x - p2.x, p3.y - p2.y, p3.z - p2.z)); });
    // A throw while the map is built and an empty map end in the same message.
    if (!made.ok() || !map) {
        KERNEL_Operation op(feature, KERNEL_NumberedString(
            5380, "The bend along the curve cannot be made: its points or the curve give no "
            "direction."));
        op.Step(outcome{KERR_NOT_DONE, {}});
        return op.Finish(nullptr);
    }
    return warpFeature(parent, feature, owned.release(), map);
}

short GEI_StretchSolid(EntData* parent, EntData* feature)
{
    KernelWarpData data;
    gp_XYZ p;
    if (parent == nullptr || !readWarp(feature, &data) || !point(feature, 1, &p) || GEI_GetEntity(parent) == nullptr)
        return 0;
    KERNEL_WarpMap map =
        KERNEL_StretchMap(feature->GetPts(0), feature->GetPts(1), data.stretch, continuityOf(data.continuity));
    if (!map) {
        KERNEL_Operation op(feature, KERNEL_NumberedString(
            6258, "The stretch cannot be made: its axis has no length or it would fold the body "
            "back."));
        op.Step(outcome{KERR_NOT_DONE, {}});
        return op.Finish(nullptr);
    }
    // No body is passed in, so the parent's is copied inside the operation.
    return warpFeature(parent, feature, nullptr, map);
}

short GEI_TwistSolid(EntData* parent, EntData* feature)
{
    KernelWarpData data;
    gp_XYZ p;
    if (parent == nullptr || !readWarp(feature, &data) || !point(feature, 1, &p) || GEI_GetEntity(parent) == nullptr)
        return 0;
    // The map takes radians while the feature stores degrees, so both angles are converted here.
    // Equal angles turn the whole body rigidly, since the blend then has nothing to add.
    KERNEL_WarpMap map = KERNEL_TwistMap(feature->GetPts(0), feature->GetPts(1), data.startDegrees * kDegrees,
                                         data.endDegrees * kDegrees, continuityOf(data.continuity));
    if (!map) {
        KERNEL_Operation op(feature, KERNEL_NumberedString(6259, "The twist cannot be made: its axis has no length."));
        op.Step(outcome{KERR_NOT_DONE, {}});
        return op.Finish(nullptr);
    }
    return warpFeature(parent, feature, nullptr, map);
}
