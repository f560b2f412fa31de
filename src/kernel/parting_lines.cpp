// Parting lines: the parting line is imprinted on a copy of the solid (from
// curves, or where a tool body cuts it), the faces on its two sides are
// found along the parting edges, and each side is tapered about those
// edges by its own angle, relative to one draft direction.
//
// The taper turns every face about its own parting edges: a face whose
// parting edges lie in one plane turns about the line where that plane
// meets it; a planar face whose parting edges lie in its own plane (an arc
// across it) is cut back to a ruled sheet through them. Where the faces
// cannot be tapered so that they still pass through the parting line, the
// feature fails and says so.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <BSplCLib.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shell.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools_History.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <tuple>

#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
// How closely two edges must agree to be one curve piece.
constexpr double kSameLength = 1e-6;
constexpr double kSamePoint = 1e-5;
// How closely the tapered faces must still pass through the parting line.
constexpr double kOnParting = 1e-6;
// Samples of a parting edge for its plane and for the check after the taper.
constexpr int kEdgeSamples = 8;

// The refusal of a taper that cannot pass through its parting line.
const char* notPlanarText()
{
    return KERNEL_NumberedString(5373, "The faces cannot be tapered about this parting line: across one face it "
                                       "does not lie in a plane, or the tapered faces would leave it.");
}

struct PartingSides {
    std::vector<EDGE*> edges;
    std::vector<FACE*> first, second;  // first: the face further along the draft direction
};

// The points of an edge at even fractions, ends included, in model space.
std::vector<gp_Pnt> edgePoints(EDGE* edge)
{
    std::vector<gp_Pnt> points;
    KERNEL_EdgeCurve curve;
    if (!KERNEL_GetEdgeCurve(edge, curve))
        return points;
    for (int i = 0; i <= kEdgeSamples; i++) {
        Pt3D p;
        curve.Eval(double(i) / kEdgeSamples, &p, nullptr);
        points.push_back(KERNEL_Pnt(p));
    }
    return points;
}

// The plane a face turns about: through its parting edges' points. A
// plane across the draft direction when they lie in one; else the plane of
// the points when they span one (not the face's own); a straight edge on a
// planar face turns in the plane through it across the face. False when
// there is none.
bool neutralPlane(const std::vector<gp_Pnt>& points, const TopoDS_Face& face, const gp_Dir& direction, gp_Pln& plane)
{
    if (points.size() < 2)
        return false;
    const gp_Pnt& p0 = points.front();
    double scale = 0;
    for (const gp_Pnt& p : points)
        scale = std::max(scale, p.Distance(p0));
    if (scale < 1e-9)
        return false;
    const double flat = 1e-9 * std::max(1.0, scale);
    bool across = true;
    for (const gp_Pnt& p : points)
        across = across && std::abs(gp_Vec(p0, p).Dot(gp_Vec(direction))) <= flat;
    if (across) {
        plane = gp_Pln(p0, direction);
        return true;
    }
    // The farthest point from p0, then the point farthest from that line.
    gp_Pnt p1 = p0;
    for (const gp_Pnt& p : points)
        if (p.Distance(p0) > p1.Distance(p0))
            p1 = p;
    gp_Vec along(p0, p1);
    along.Normalize();
    gp_Vec best;
    for (const gp_Pnt& p : points) {
        gp_Vec off = gp_Vec(p0, p) - along * gp_Vec(p0, p).Dot(along);
        if (off.Magnitude() > best.Magnitude())
            best = off;
    }
    gp_Vec normal;
    BRepAdaptor_Surface surface(face);
    if (best.Magnitude() <= flat) {
        // A straight run: across the face, which must be planar.
        if (surface.GetType() != GeomAbs_Plane)
            return false;
        normal = along.Crossed(gp_Vec(surface.Plane().Axis().Direction()));
    } else {
        normal = along.Crossed(best);
    }
    if (normal.Magnitude() < 1e-12)
        return false;
    gp_Dir n(normal);
    for (const gp_Pnt& p : points)
        if (std::abs(gp_Vec(p0, p).Dot(gp_Vec(n))) > flat)
            return false;
    if (surface.GetType() == GeomAbs_Plane && surface.Plane().Axis().Direction().IsParallel(n, 1e-9))
        return false;
    plane = gp_Pln(p0, n);
    return true;
}

// A face whose parting edges do not give it a plane to turn about (a
// curve in the face's own plane) is tapered by a ruled sheet through its
// parting edges: at each point of an edge the ruling leans from the draft
// direction (along it for the first side, against it for the second)
// towards the inside of the body by the angle, across the face's normal.
// The sheet runs from the edge's own curve, so it holds the parting line
// exactly; across a planar face the rulings all lean alike and the sheet is
// the exact extrusion of that curve. The body is split by the sheets and
// the wedge between them and the face, the piece that holds the face, is
// taken away. Only narrowing tapers are built so.
struct RuledTaper {
    TopoDS_Face face;
    std::vector<TopoDS_Edge> edges;
    double angle;  // radians, above 0
    bool along;    // the first side: the rulings run along the direction
};

// The inward normal of the face at its point nearest p, across the direction.
bool inwardAcross(const TopoDS_Face& face, const Handle(Geom_Surface)& surface, const gp_Pnt& p, const gp_Dir& direction,
                  gp_Vec* inward)
{
    GeomAPI_ProjectPointOnSurf foot(p, surface);
    if (!foot.IsDone() || foot.NbPoints() == 0)
        return false;
    double u, v;
    foot.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(surface, u, v, 1, 1e-9);
    if (!props.IsNormalDefined())
        return false;
    gp_Vec n = props.Normal();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    gp_Vec across = -n - gp_Vec(direction) * (-n).Dot(gp_Vec(direction));
    if (across.Magnitude() < 1e-9)
        return false;
    *inward = across.Normalized();
    return true;
}

// The sheet of one parting edge, its rulings `reach` long; the edge's curve
// extended at both ends by the share `extend` of its run, so that the sheet
// can pass the body's faces that the edge ends on.
TopoDS_Face rulingSheet(const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Dir& direction, double angle,
                        bool along, double reach, double extend)
{
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        throw Standard_Failure(notPlanarText());
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    double grow = extend * (last - first);
    double t0 = first - grow, t1 = last + grow;
    Handle(Geom_Curve) basis = curve;
    if (Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        basis = trimmed->BasisCurve();
    if (grow > 0 && !basis->IsPeriodic() && (t0 < basis->FirstParameter() || t1 > basis->LastParameter())) {
        // A bounded curve is extended by its own tangent-continuous extrapolation.
        Handle(Geom_BSplineCurve) spline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
        GeomLib::ExtendCurveToPoint(spline, spline->Value(first).Translated(-spline->DN(first, 1).Normalized() *
                                                                             grow * spline->DN(first, 1).Magnitude()),
                                    2, Standard_False);
        GeomLib::ExtendCurveToPoint(spline, spline->Value(spline->LastParameter()).Translated(
                                                spline->DN(spline->LastParameter(), 1).Normalized() * grow *
                                                spline->DN(spline->LastParameter(), 1).Magnitude()),
                                    2, Standard_True);
        basis = spline;
        t0 = spline->FirstParameter(), t1 = spline->LastParameter();
    }
    const double lean = along ? 1 : -1;
    auto ruling = [&](double t, gp_Vec* d) {
        gp_Vec inward;
        // Off the edge's own run the face's normal is that at the nearer end.
        double at = std::clamp(t, first, last);
        if (!inwardAcross(face, surface, curve->Value(at), direction, &inward))
            return false;
        *d = gp_Vec(direction) * (lean * std::cos(angle)) + inward * std::sin(angle);
        return true;
    };
    constexpr int kRulings = 32;
    std::vector<gp_Vec> rulings(kRulings + 1);
    bool alike = true;
    for (int k = 0; k <= kRulings; k++) {
        if (!ruling(t0 + (t1 - t0) * k / kRulings, &rulings[size_t(k)]))
            throw Standard_Failure(notPlanarText());
        alike = alike && rulings[size_t(k)].IsEqual(rulings[0], 1e-12, 1e-12);
    }
    // Rulings that turn along the edge (a face curved across the line) are
    // built by taperBand, not by a split.
    if (!alike)
        throw Standard_Failure(notPlanarText());
    Handle(Geom_Surface) sheet =
        new Geom_SurfaceOfLinearExtrusion(new Geom_TrimmedCurve(basis, t0, t1), gp_Dir(rulings[0]));
    BRepBuilderAPI_MakeFace made(sheet, t0, t1, 0, reach, 1e-7);
    if (!made.IsDone())
        throw Standard_Failure(notPlanarText());
    return made.Face();
}

// Whether the rulings along the edge all lean alike (a planar face).
bool rulingsAlike(const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Dir& direction)
{
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return true;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    gp_Vec reference;
    constexpr int kSamples = 16;
    for (int k = 0; k <= kSamples; k++) {
        gp_Vec inward;
        if (!inwardAcross(face, surface, curve->Value(first + (last - first) * k / kSamples), direction, &inward))
            return true;  // refused by the sheet itself
        if (k == 0)
            reference = inward;
        else if (!inward.IsEqual(reference, 1e-12, 1e-12))
            return false;
    }
    return true;
}

// A face curved across its parting line is tapered by a sheet built from
// the line itself: every ruling leans from the direction towards the inside
// by the angle, across the face. On a drum's side about an axis along the
// draft direction the ruling is an affine function of the point, so the
// sheet is the exact ruled spline between the line's curve and its image
// under that map; on any other face the far row runs through the rulings'
// ends at many points of the line, as many as it takes to hold every
// ruling between them within 1e-9 rad of its own direction. Either way the
// sheet's first row is the line's own curve. The face is replaced by the
// sheet up to the planar cap it ends on, and the cap is trimmed to where
// the sheet meets its plane; the parting edges are kept as they are, so
// the sheet holds the line exactly. No surfaces are intersected (the sheet
// meets the face at the small draft angle along the line, where an
// intersection is slow and loose).
struct Band {
    bool affine = false;  // a drum's side about the draft direction
    gp_Ax1 axis;
    double radius = 0;
    double inwardSign = 1;
};

constexpr double kRulingAngle = 1e-9;

// The two rows of the sheet over the line on any face: the line's curve
// and the curve through the ends of the rulings `reach` long at the
// line's Greville points, in the line's own spline space; that space is
// refined (each span halved) until every ruling between keeps its
// direction.
std::pair<Handle(Geom_BSplineCurve), Handle(Geom_BSplineCurve)> sampledRows(
    const Handle(Geom_BSplineCurve)& line, const TopoDS_Face& face, const gp_Dir& direction, double angle, bool along,
    double reach)
{
    if (line->IsRational())
        throw Standard_Failure(notPlanarText());
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    auto ruling = [&](double t) {
        gp_Vec inward;
        if (!inwardAcross(face, surface, line->Value(t), direction, &inward))
            throw Standard_Failure(notPlanarText());
        return gp_Vec(direction) * ((along ? 1 : -1) * std::cos(angle)) + inward * std::sin(angle);
    };
    Handle(Geom_BSplineCurve) near = Handle(Geom_BSplineCurve)::DownCast(line->Copy());
    for (int level = 0; level < 4; level++) {
        if (level > 0) {
            TColStd_Array1OfReal knots(1, near->NbKnots());
            near->Knots(knots);
            for (int k = knots.Lower(); k < knots.Upper(); k++)
                near->InsertKnot((knots(k) + knots(k + 1)) / 2);
        }
        const int n = near->NbPoles(), degree = near->Degree();
        TColStd_Array1OfReal flat(1, n + degree + 1), at(1, n);
        near->KnotSequence(flat);
        BSplCLib::BuildSchoenbergPoints(degree, flat, at);
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfInteger contact(1, n);
        contact.Init(0);
        for (int i = 1; i <= n; i++)
            poles(i) = near->Value(at(i)).Translated(ruling(at(i)) * reach);
        int singular = 0;
        BSplCLib::Interpolate(degree, flat, at, contact, poles, singular);
        if (singular != 0)
            throw Standard_Failure(notPlanarText());
        Handle(Geom_BSplineCurve) far = Handle(Geom_BSplineCurve)::DownCast(near->Copy());
        for (int i = 1; i <= n; i++)
            far->SetPole(i, poles(i));
        // Between the points each ruling of the sheet keeps its direction.
        double worst = 0;
        for (int i = 1; i < n && worst <= kRulingAngle; i++)
            for (double f : {0.25, 0.5, 0.75}) {
                const double t = at(i) + f * (at(i + 1) - at(i));
                worst = std::max(worst, gp_Vec(near->Value(t), far->Value(t)).Angle(ruling(t)));
            }
        if (worst <= kRulingAngle)
            return {near, far};
    }
    throw Standard_Failure(notPlanarText());
}

// The ruling at a point (on or off the face), `reach` long.
gp_Vec bandRuling(const Band& band, const gp_Pnt& p, const gp_Dir& direction, double angle, bool along)
{
    gp_Vec off(band.axis.Location(), p);
    off -= gp_Vec(band.axis.Direction()) * off.Dot(gp_Vec(band.axis.Direction()));
    return gp_Vec(direction) * ((along ? 1 : -1) * std::cos(angle)) -
           off * (band.inwardSign * std::sin(angle) / band.radius);
}

// The parting edge's curve as a spline over the edge's own parameters.
Handle(Geom_BSplineCurve) edgeSpline(const TopoDS_Edge& edge, double* first, double* last)
{
    TopLoc_Location at;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, at, *first, *last);
    if (curve.IsNull())
        return nullptr;
    if (Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (spline.IsNull())
        return nullptr;
    spline = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
    if (spline->IsPeriodic())
        spline->SetNotPeriodic();
    if (*first > spline->FirstParameter() + 1e-12 || *last < spline->LastParameter() - 1e-12)
        spline->Segment(*first, *last);
    if (!at.IsIdentity())
        spline->Transform(at.Transformation());
    return spline;
}

TopoDS_Shape taperBand(const TopoDS_Shape& shape, const RuledTaper& taper, const gp_Dir& direction, double reach,
                       Handle(BRepTools_History)& history)
{
    const TopoDS_Face& face = taper.face;
    BRepAdaptor_Surface surface(face, Standard_False);
    Band band;
    if (surface.GetType() == GeomAbs_Cylinder && surface.Cylinder().Axis().Direction().IsParallel(direction, 1e-12)) {
        band.affine = true;
        band.axis = surface.Cylinder().Axis();
        band.radius = surface.Cylinder().Radius();
    }
    // The face's edges: the parting ones, seams, and those on its cap.
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    TopTools_MapOfShape parting;
    for (const TopoDS_Edge& e : taper.edges)
        parting.Add(e);
    TopoDS_Face cap;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (parting.Contains(e) || BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, face))
            continue;
        TopoDS_Face other;
        for (const TopoDS_Shape& f : facesOf.FindFromKey(e))
            if (!f.IsSame(face))
                other = TopoDS::Face(f);
        if (other.IsNull() || (!cap.IsNull() && !cap.IsSame(other)))
            throw Standard_Failure(notPlanarText());
        cap = other;
    }
    if (cap.IsNull() || BRepAdaptor_Surface(cap).GetType() != GeomAbs_Plane)
        throw Standard_Failure(notPlanarText());
    // One loop of the cap is the face's edge alone; its other loops (a bore
    // through it, say) stay as they are.
    auto onFace = [&](const TopoDS_Shape& edge) {
        const TopTools_ListOfShape& two = facesOf.FindFromKey(edge);
        return two.Extent() == 2 && (two.First().IsSame(face) || two.Last().IsSame(face));
    };
    std::vector<TopoDS_Wire> otherLoops;
    int faceLoops = 0;
    for (TopExp_Explorer w(cap.Oriented(TopAbs_FORWARD), TopAbs_WIRE); w.More(); w.Next()) {
        int on = 0, off = 0;
        for (TopExp_Explorer x(w.Current(), TopAbs_EDGE); x.More(); x.Next())
            (onFace(x.Current()) ? on : off)++;
        if (on > 0 && off > 0)
            throw Standard_Failure(notPlanarText());
        if (on > 0)
            faceLoops++;
        else
            otherLoops.push_back(TopoDS::Wire(w.Current()));
    }
    if (faceLoops != 1)
        throw Standard_Failure(notPlanarText());
    const gp_Pln plane = BRepAdaptor_Surface(cap).Plane();
    // The parting edges in a closed chain, each taken along its curve and
    // marked where the chain runs against it.
    std::vector<TopoDS_Edge> chain{TopoDS::Edge(taper.edges.front().Oriented(TopAbs_FORWARD))};
    std::vector<bool> against{false};
    TopoDS_Vertex end = TopExp::LastVertex(chain.back());
    while (chain.size() < taper.edges.size()) {
        bool found = false;
        for (const TopoDS_Edge& e : taper.edges) {
            if (std::any_of(chain.begin(), chain.end(), [&](const TopoDS_Edge& c) { return c.IsSame(e); }))
                continue;
            const TopoDS_Edge forward = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
            const bool back = TopExp::LastVertex(forward).IsSame(end);
            if (!back && !TopExp::FirstVertex(forward).IsSame(end))
                continue;
            chain.push_back(forward);
            against.push_back(back);
            end = back ? TopExp::FirstVertex(forward) : TopExp::LastVertex(forward);
            found = true;
            break;
        }
        if (!found)
            throw Standard_Failure(notPlanarText());
    }
    if (!end.IsSame(TopExp::FirstVertex(chain.front())))
        throw Standard_Failure(notPlanarText());
    // Which way is inward: the face's own side.
    if (band.affine) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(chain.front(), f, l);
        const gp_Pnt p = c->Value((f + l) / 2);
        gp_Vec inward;
        if (!inwardAcross(face, BRep_Tool::Surface(face), p, direction, &inward))
            throw Standard_Failure(notPlanarText());
        gp_Vec off(band.axis.Location(), p);
        off -= gp_Vec(band.axis.Direction()) * off.Dot(gp_Vec(band.axis.Direction()));
        band.inwardSign = inward.Dot(-off) > 0 ? 1 : -1;
    }
    BRep_Builder builder;
    constexpr double kTol = 1e-7;
    struct Piece {
        TopoDS_Face sheet;
        Handle(Geom_BSplineSurface) surface;
        double first = 0, last = 0;
        Handle(Geom2d_Curve) topOnSheet;
        Handle(Geom_Curve) top3d;
        TopoDS_Edge top;
    };
    std::vector<Piece> pieces;
    // Where the sheet meets the cap's plane, at the parameter along the line.
    auto capAt = [&](const Handle(Geom_BSplineSurface)& s, double t) {
        const gp_Pnt p = s->Value(t, 0), q = s->Value(t, 1);
        const double across = gp_Vec(p, q).Dot(gp_Vec(plane.Axis().Direction()));
        if (std::abs(across) < 1e-12)
            throw Standard_Failure(notPlanarText());
        return gp_Vec(p, plane.Location()).Dot(gp_Vec(plane.Axis().Direction())) / across;
    };
    for (const TopoDS_Edge& edge : chain) {
        Piece piece;
        Handle(Geom_BSplineCurve) line = edgeSpline(edge, &piece.first, &piece.last);
        if (line.IsNull())
            throw Standard_Failure(notPlanarText());
        Handle(Geom_BSplineCurve) far;
        if (band.affine) {
            far = Handle(Geom_BSplineCurve)::DownCast(line->Copy());
            for (int i = 1; i <= line->NbPoles(); i++)
                far->SetPole(i, line->Pole(i).Translated(
                                    bandRuling(band, line->Pole(i), direction, taper.angle, taper.along) * reach));
        } else {
            std::tie(line, far) = sampledRows(line, face, direction, taper.angle, taper.along, reach);
        }
        const int n = line->NbPoles();
        TColgp_Array2OfPnt poles(1, n, 1, 2);
        TColStd_Array2OfReal weights(1, n, 1, 2);
        for (int i = 1; i <= n; i++) {
            poles(i, 1) = line->Pole(i);
            poles(i, 2) = far->Pole(i);
            weights(i, 1) = weights(i, 2) = line->Weight(i);
        }
        TColStd_Array1OfReal uKnots(1, line->NbKnots()), vKnots(1, 2);
        TColStd_Array1OfInteger uMults(1, line->NbKnots()), vMults(1, 2);
        line->Knots(uKnots);
        line->Multiplicities(uMults);
        vKnots(1) = 0, vKnots(2) = 1, vMults(1) = vMults(2) = 2;
        piece.surface = new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, line->Degree(), 1);
        builder.MakeFace(piece.sheet, piece.surface, kTol);
        // The line lies on the sheet's first row.
        builder.UpdateEdge(edge, new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), piece.sheet,
                           std::max(kTol, BRep_Tool::Tolerance(edge)));
        // The cap's curve on the sheet, through many points of the line.
        const int samples = std::clamp(8 * n, 64, 2048);
        TColgp_Array1OfPnt2d uv(1, samples + 1);
        TColStd_Array1OfReal at(1, samples + 1);
        for (int k = 0; k <= samples; k++) {
            const double t = piece.first + (piece.last - piece.first) * k / samples;
            const double v = capAt(piece.surface, t);
            if (!(v > 0) || !(v < 1))
                throw Standard_Failure(notPlanarText());
            uv(k + 1) = gp_Pnt2d(t, v);
            at(k + 1) = t;
        }
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(uv);
        Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(at);
        Geom2dAPI_Interpolate interpolate(points, params, Standard_False, 1e-12);
        interpolate.Perform();
        if (!interpolate.IsDone())
            throw Standard_Failure(notPlanarText());
        piece.topOnSheet = interpolate.Curve();
        TopoDS_Edge traced = BRepBuilderAPI_MakeEdge(piece.topOnSheet, piece.surface, piece.first, piece.last).Edge();
        if (traced.IsNull() || !BRepLib::BuildCurve3d(traced, 1e-9))
            throw Standard_Failure(notPlanarText());
        double f, l;
        piece.top3d = BRep_Tool::Curve(traced, f, l);
        if (piece.top3d.IsNull())
            throw Standard_Failure(notPlanarText());
        pieces.push_back(piece);
    }
    // The rulings at the line's vertices, each shared by the sheets on
    // either side, and the vertices at their tops.
    std::vector<std::pair<TopoDS_Vertex, TopoDS_Edge>> rulings;
    std::vector<TopoDS_Vertex> tops;
    auto rulingAt = [&](const TopoDS_Vertex& vertex, const Piece& p, double u) -> size_t {
        for (size_t k = 0; k < rulings.size(); k++)
            if (rulings[k].first.IsSame(vertex))
                return k;
        const double v = capAt(p.surface, u);
        tops.push_back(BRepBuilderAPI_MakeVertex(p.surface->Value(u, v)).Vertex());
        Handle(Geom2d_Line) up = new Geom2d_Line(gp_Pnt2d(u, 0), gp_Dir2d(0, 1));
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(up, p.surface, vertex, tops.back(), 0, v).Edge();
        if (edge.IsNull() || !BRepLib::BuildCurve3d(edge, 1e-9))
            throw Standard_Failure(notPlanarText());
        rulings.emplace_back(vertex, edge);
        return rulings.size() - 1;
    };
    // Each sheet is bounded by its line piece, the ruling at its end, its
    // top curve and the ruling at its start, all along its own parameter.
    std::vector<TopoDS_Face> sheets;
    for (size_t k = 0; k < pieces.size(); k++) {
        Piece& p = pieces[k];
        const size_t atStart = rulingAt(TopExp::FirstVertex(chain[k]), p, p.first);
        const size_t atEnd = rulingAt(TopExp::LastVertex(chain[k]), p, p.last);
        BRepBuilderAPI_MakeEdge top(p.top3d, tops[atStart], tops[atEnd], p.first, p.last);
        if (!top.IsDone())
            throw Standard_Failure(notPlanarText());
        p.top = top.Edge();
        builder.UpdateEdge(p.top, p.topOnSheet, p.sheet, kTol);
        Handle(Geom2d_Line) startLine = new Geom2d_Line(gp_Pnt2d(p.first, 0), gp_Dir2d(0, 1));
        Handle(Geom2d_Line) endLine = new Geom2d_Line(gp_Pnt2d(p.last, 0), gp_Dir2d(0, 1));
        const TopoDS_Edge& startRuling = rulings[atStart].second;
        const TopoDS_Edge& endRuling = rulings[atEnd].second;
        if (atStart == atEnd) {
            builder.UpdateEdge(startRuling, endLine, startLine, p.sheet, kTol);  // a seam
        } else {
            builder.UpdateEdge(startRuling, startLine, p.sheet, kTol);
            builder.UpdateEdge(endRuling, endLine, p.sheet, kTol);
        }
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        builder.Add(wire, chain[k]);
        builder.Add(wire, endRuling);
        builder.Add(wire, p.top.Reversed());
        builder.Add(wire, startRuling.Reversed());
        builder.Add(p.sheet, wire);
        sheets.push_back(p.sheet);
    }
    // The cap trimmed to the sheets' top curves, in the chain's order.
    TopoDS_Face newCap;
    builder.MakeFace(newCap, BRep_Tool::Surface(cap), BRep_Tool::Tolerance(cap));
    TopoDS_Wire rim;
    builder.MakeWire(rim);
    for (size_t k = 0; k < pieces.size(); k++)
        builder.Add(rim, against[k] ? pieces[k].top.Reversed() : pieces[k].top);
    builder.Add(newCap, rim);
    for (const TopoDS_Wire& loop : otherLoops)
        builder.Add(newCap, loop);
    for (const Piece& p : pieces)
        BRepLib::BuildPCurveForEdgeOnPlane(p.top, newCap);
    // The rim runs round the cap's other loops, whichever way the chain ran.
    if (!otherLoops.empty() || BRepTools::OuterWire(newCap).IsNull()) {
        ShapeFix_Face fixCap(newCap);
        fixCap.FixOrientation();
        newCap = fixCap.Face();
    }
    // The shell: every other face as it was, the sheets and the cap.
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
        if (!x.Current().IsSame(face) && !x.Current().IsSame(cap))
            builder.Add(shell, x.Current());
    for (const TopoDS_Face& s : sheets)
        builder.Add(shell, s);
    builder.Add(shell, newCap);
    for (const TopoDS_Face& s : sheets)
        BRepLib::SameParameter(s, kTol, Standard_True);
    BRepLib::SameParameter(newCap, kTol, Standard_True);
    ShapeFix_Shell fix(shell);
    fix.FixFaceOrientation(shell);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, fix.Shell());
    BRepLib::OrientClosedSolid(solid);
    BRepLib::UpdateTolerances(solid);
    if (!BRepCheck_Analyzer(solid).IsValid())
        throw Standard_Failure(notPlanarText());
    Handle(BRepTools_History) own = new BRepTools_History;
    for (const TopoDS_Face& s : sheets)
        own->AddModified(face, s);
    own->AddModified(cap, newCap);
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        if (!parting.Contains(x.Current()))
            own->Remove(x.Current());
    if (history.IsNull())
        history = own;
    else
        history->Merge(own);
    return solid;
}

// The ruled tapers of the faces on the shape; the result and its history.
TopoDS_Shape taperByRulings(const TopoDS_Shape& shape, const std::vector<RuledTaper>& tapers, const gp_Dir& direction,
                            Handle(BRepTools_History)& history)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    TopoDS_Shape result = shape;
    // The images of a face or edge after the splits before.
    auto imagesOf = [&](const TopoDS_Shape& s) {
        std::vector<TopoDS_Shape> out;
        if (history.IsNull() || (!history->IsRemoved(s) && history->Modified(s).IsEmpty()))
            out.push_back(s);
        else
            for (const TopoDS_Shape& image : history->Modified(s))
                out.push_back(image);
        return out;
    };
    for (const RuledTaper& original : tapers) {
        RuledTaper taper = original;
        std::vector<TopoDS_Shape> faces = imagesOf(original.face);
        if (faces.empty())
            throw Standard_Failure(notPlanarText());
        // The face as the solid holds it, whose orientation gives its outside.
        taper.face = TopoDS::Face(faces.front());
        for (TopExp_Explorer f(result, TopAbs_FACE); f.More(); f.Next())
            if (f.Current().IsSame(taper.face)) {
                taper.face = TopoDS::Face(f.Current());
                break;
            }
        taper.edges.clear();
        for (const TopoDS_Edge& edge : original.edges)
            for (const TopoDS_Shape& image : imagesOf(edge))
                taper.edges.push_back(TopoDS::Edge(image));
        const double reach = 2 * std::sqrt(box.SquareExtent()) / std::max(0.1, std::cos(taper.angle));
        if (!std::all_of(taper.edges.begin(), taper.edges.end(),
                         [&](const TopoDS_Edge& e) { return rulingsAlike(e, taper.face, direction); })) {
            result = taperBand(result, taper, direction, reach, history);
            continue;
        }
        // The sheets end first on the edge's own ends (exact where the faces
        // there hold the rulings), then run a little past them.
        std::vector<TopoDS_Shape> kept;
        std::unique_ptr<BRepAlgoAPI_Splitter> split;
        for (double extend : {0.0, 0.02}) {
            TopTools_ListOfShape objects, sheets;
            objects.Append(result);
            for (const TopoDS_Edge& edge : taper.edges)
                sheets.Append(rulingSheet(edge, taper.face, direction, taper.angle, taper.along, reach, extend));
            split = std::make_unique<BRepAlgoAPI_Splitter>();
            split->SetArguments(objects);
            split->SetTools(sheets);
            split->SetNonDestructive(Standard_True);
            split->Build();
            if (!split->IsDone() || split->HasErrors())
                continue;
            // The wedge holds the face (or its pieces); every other piece
            // stays, and there must be one.
            TopTools_MapOfShape wedgeFaces;
            for (const TopoDS_Shape& face : faces) {
                wedgeFaces.Add(face);
                for (const TopoDS_Shape& piece : split->Modified(face))
                    wedgeFaces.Add(piece);
            }
            kept.clear();
            int wedges = 0;
            for (TopExp_Explorer solid(split->Shape(), TopAbs_SOLID); solid.More(); solid.Next()) {
                bool wedge = false;
                for (TopExp_Explorer f(solid.Current(), TopAbs_FACE); f.More() && !wedge; f.Next())
                    wedge = wedgeFaces.Contains(f.Current());
                if (wedge)
                    wedges++;
                else
                    kept.push_back(solid.Current());
            }
            if (wedges > 0 && kept.size() == 1)
                break;
            kept.clear();
        }
        if (kept.empty())
            throw Standard_Failure(notPlanarText());
        result = kept.front();
        if (history.IsNull())
            history = split->History();
        else
            history->Merge(split->History());
    }
    if (!BRepCheck_Analyzer(result).IsValid())
        throw Standard_Failure(notPlanarText());
    return result;
}

// The faces turned about their parting edges, in place: each face of
// `faces` by the angle of the same place (radians, 0: not turned), its
// parting edges those of the same place of `edges`. A face met more than
// once turns by the angle it was first met with (a line that runs back
// across a face leaves it on its first side). Call inside the bracket.
void taperAboutEdges(BODY* body, const std::vector<FACE*>& faces, const std::vector<EDGE*>& edges,
                     const std::vector<double>& angles, const std::vector<bool>& firstSide, const gp_Dir& direction,
                     KERNEL_Operation& op)
{
    // Every face once, with all its parting edges and their points.
    std::vector<FACE*> order;
    std::vector<double> turn;
    std::vector<bool> along;
    std::vector<std::vector<gp_Pnt>> points;
    std::vector<std::vector<EDGE*>> own;
    for (size_t i = 0; i < faces.size(); i++) {
        if (angles[i] == 0)
            continue;
        std::vector<gp_Pnt> p = edgePoints(edges[i]);
        auto at = std::find(order.begin(), order.end(), faces[i]);
        if (at == order.end()) {
            order.push_back(faces[i]);
            turn.push_back(angles[i]);
            along.push_back(firstSide[i]);
            points.push_back(p);
            own.push_back({edges[i]});
        } else {
            size_t k = static_cast<size_t>(at - order.begin());
            points[k].insert(points[k].end(), p.begin(), p.end());
            own[k].push_back(edges[i]);
        }
    }
    if (order.empty())
        return;
    // The faces that turn about a plane, and those tapered by rulings.
    std::vector<size_t> turned, ruled;
    for (size_t i = 0; i < order.size(); i++) {
        gp_Pln plane;
        (neutralPlane(points[i], TopoDS::Face(KERNEL_SubShape(order[i])), direction, plane) ? turned : ruled).push_back(i);
    }
    for (size_t i : ruled) {
        // The taper narrows away from the line for a positive value on either side.
        double value = along[i] ? turn[i] : -turn[i];
        if (!(value > 0) || value >= M_PI / 2) {
            op.SetErrorEntity(order[i]);
            throw Standard_Failure(notPlanarText());
        }
    }
    TopoDS_Shape result = KERNEL_Shape(body);
    std::function<TopoDS_Shape(const TopoDS_Shape&)> imageOf = [](const TopoDS_Shape& s) { return s; };
    std::unique_ptr<BRepOffsetAPI_DraftAngle> draft;
    if (!turned.empty()) {
        draft = std::make_unique<BRepOffsetAPI_DraftAngle>(KERNEL_Shape(body));
        for (size_t i : turned) {
            TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(order[i]));
            gp_Pln plane;
            neutralPlane(points[i], face, direction, plane);
            draft->Add(face, direction, turn[i], plane);
            if (!draft->AddDone()) {
                op.SetErrorEntity(order[i]);
                throw Standard_Failure(notPlanarText());
            }
        }
        draft->Build();
        if (!draft->IsDone())
            throw Standard_Failure(notPlanarText());
        result = draft->Shape();
        imageOf = [&](const TopoDS_Shape& s) { return draft->ModifiedShape(s); };
    }
    Handle(BRepTools_History) history;
    if (!ruled.empty()) {
        std::vector<RuledTaper> tapers;
        for (size_t i : ruled) {
            RuledTaper taper;
            taper.face = TopoDS::Face(imageOf(KERNEL_SubShape(order[i])));
            for (EDGE* e : own[i])
                taper.edges.push_back(TopoDS::Edge(imageOf(KERNEL_SubShape(e))));
            taper.along = along[i];
            taper.angle = along[i] ? turn[i] : -turn[i];
            tapers.push_back(taper);
        }
        result = taperByRulings(result, tapers, direction, history);
    }
    // Each tapered face still passes through its parting edges: a turned
    // face's image, and the body where rulings cut it.
    for (size_t i = 0; i < order.size(); i++) {
        bool byRulings = std::find(ruled.begin(), ruled.end(), i) != ruled.end();
        TopoDS_Shape image = byRulings ? result : imageOf(KERNEL_SubShape(order[i]));
        for (const gp_Pnt& p : points[i]) {
            BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(p).Vertex(), image);
            if (!gap.IsDone() || gap.Value() > kOnParting)
                throw Standard_Failure(notPlanarText());
        }
    }
    // The taper keeps the topology: every face, edge and vertex has one
    // image; the rulings' split carries them on by its history.
    AttributeMap attributes = KERNEL_MapAttributes(body, imageOf);
    if (!history.IsNull()) {
        BODY* turnedBody = nullptr;
        std::unique_ptr<BODY> owned;
        if (draft) {
            owned.reset(KERNEL_MakeBody(draft->Shape()));
            turnedBody = owned.get();
            KERNEL_ReplaceShape(turnedBody, draft->Shape(), std::move(attributes));
        } else {
            turnedBody = body;
        }
        attributes = KERNEL_CarryAttributes(turnedBody, result, history, false);
    }
    KERNEL_ReplaceShape(body, result, std::move(attributes));
}

// Tapers both sides: the first side by the first value, the second by the
// second (0: that side stays), each away from the parting line for a
// positive value. Reports nothing.
outcome taperSides(BODY* body, const PartingSides& sides, const Pt3D& direction, double first, double second,
                   KERNEL_Operation& op)
{
    gp_Vec d = KERNEL_Vec(direction);
    if (d.Magnitude() < 1e-12)
        return outcome{KERR_NOT_DONE, KERNEL_NumberedString(6252, "The draft direction has no length.")};
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<double> angles;
    std::vector<bool> firstSide;
    for (size_t i = 0; i < sides.edges.size(); i++) {
        faces.push_back(sides.first[i]), edges.push_back(sides.edges[i]), angles.push_back(first * kDegrees);
        firstSide.push_back(true);
        if (second != 0) {
            faces.push_back(sides.second[i]), edges.push_back(sides.edges[i]), angles.push_back(-second * kDegrees);
            firstSide.push_back(false);
        }
    }
    return KERNEL_Bracket([&] { taperAboutEdges(body, faces, edges, angles, firstSide, gp_Dir(d), op); });
}

// Records an edge with its two faces, the one further along the direction first.
void recordEdge(PartingSides& sides, EDGE* edge, FACE* a, FACE* b, const Pt3D& direction)
{
    Pt3D pa = CalcFacePt(a), pb = CalcFacePt(b);
    double ta = pa.x * direction.x + pa.y * direction.y + pa.z * direction.z;
    double tb = pb.x * direction.x + pb.y * direction.y + pb.z * direction.z;
    if (tb > ta)
        std::swap(a, b);
    sides.edges.push_back(edge);
    sides.first.push_back(a);
    sides.second.push_back(b);
}

// The values of the feature: the draft direction and the two angles.
bool partingValues(EntData* feature, Pt3D* direction, double* first, double* second)
{
    KernelLocalOpData data;
    if (KERNEL_FeatureFields().localOpData == nullptr || !KERNEL_FeatureFields().localOpData(feature, &data))
        return false;
    *direction = data.direction;
    *first = data.values[0];
    *second = data.values[1];
    return true;
}

void alertNoPartingEdge()
{
    if (KERNEL_Upcalls().alert)
        KERNEL_Upcalls().alert(3, KERNEL_NumberedString(32, ""), KERNEL_NumberedString(33, ""));
}

// The tool path: the edges the tool's section laid down that lie along
// the tool.
short partFromTool(EntData* parent, EntData* tool, EntData* feature, const Pt3D& direction, double first,
                   double second)
{
    KERNEL_Operation op(feature, nullptr, false);
    BODY* copy = op.CopyInput(parent);
    BODY* toolCopy = copy ? op.CopyInput(tool) : nullptr;
    if (copy == nullptr || toolCopy == nullptr)
        return 0;
    std::vector<TopoDS_Shape> before;
    for (int i = 1; i <= copy->data().edges.Extent(); i++)
        before.push_back(copy->data().edges(i));
    outcome imprinted = KERNEL_Bracket([&] { KERNEL_ImprintShape(copy, KERNEL_Shape(toolCopy)); });
    if (!imprinted.ok()) {
        GEI_ShowErrorEnts(imprinted);
        op.Step(imprinted);
        return op.Finish(nullptr);
    }
    PartingSides sides;
    std::vector<EDGE*> edges;
    api_get_edges(copy, edges);
    const ShapeOrder& now = copy->data().edges;
    for (EDGE* edge : edges) {
        const TopoDS_Shape& base = now(edge->Index() + 1);
        if (std::any_of(before.begin(), before.end(), [&](const TopoDS_Shape& s) { return s.IsSame(base); }))
            continue;
        short relation = -1, second = -1;
        if (!KERNEL_EdgeRelation(edge, toolCopy, &relation, &second) || second != 2)
            continue;
        std::vector<VERTEX*> vertices;
        api_get_vertices(edge, vertices);
        bool outside = false;
        for (VERTEX* v : vertices) {
            short containment = KERNEL_POINT_OUTSIDE;
            if (!api_ptent_rel(KERNEL_VertexPoint(v), toolCopy, &containment).ok() ||
                containment == KERNEL_POINT_OUTSIDE)
                outside = true;
        }
        std::vector<FACE*> faces;
        api_get_faces(edge, faces);
        if (outside || faces.size() < 2)
            continue;
        recordEdge(sides, edge, faces.front(), faces.back(), direction);
    }
    if (sides.edges.empty())
        return 0;
    // A taper that fails is reported: the feature keeps its previous body.
    op.Step(taperSides(copy, sides, direction, first, second, op));
    return op.Finish(op.Failed() ? nullptr : copy, true);
}

// The curve path: every curve imprinted, then the edge that runs along it.
short partFromCurves(EntData* parent, qozList* curves, EntData* feature, const Pt3D& direction, double first,
                     double second)
{
    KERNEL_Operation op(feature, nullptr, false);
    BODY* copy = op.CopyInput(parent);
    if (copy == nullptr)
        return 0;
    for (long i = 0; curves && i < curves->Count(); i++) {
        BODY* wire = nullptr;
        if (!GEI_QOZToWire(static_cast<EntData*>(curves->Data(i)), &wire) || wire == nullptr)
            return 0;
        op.Own(wire);
        outcome imprinted = KERNEL_Bracket([&] { KERNEL_ImprintShape(copy, KERNEL_Shape(wire)); });
        if (!imprinted.ok()) {
            // The curve that would not lie down is shown while the alert is
            // up; a user's stop is no fault of the curve.
            if (imprinted.err != KERR_INTERRUPTED) {
                if (ENT_Hooks().penDrawMode)
                    ENT_Hooks().penDrawMode(1, 2, 1);
                GEOM_SetColor(3);
                DisplayEntity(wire, nullptr);
            }
            op.Step(imprinted);
            return op.Finish(nullptr);
        }
    }
    std::vector<EDGE*> edges;
    api_get_edges(copy, edges);
    PartingSides sides;
    for (long i = 0; curves && i < curves->Count(); i++) {
        EDGE* own = GEI_GetEdge(static_cast<EntData*>(curves->Data(i)));
        if (own == nullptr)
            continue;
        for (EDGE* edge : edges) {
            if (!IsSameEdge(own, edge))
                continue;
            std::vector<FACE*> faces;
            api_get_faces(edge, faces);
            if (faces.size() != 2)
                continue;
            recordEdge(sides, edge, faces[0], faces[1], direction);
            break;
        }
    }
    if (sides.edges.empty()) {
        alertNoPartingEdge();
        return 0;
    }
    op.Step(taperSides(copy, sides, direction, first, second, op));
    return op.Finish(op.Failed() ? nullptr : copy, true);
}

}  // namespace

short GEI_SolidPartingLine(EntData* parent, qozList* curves, EntData* tool, EntData* feature)
{
    if (parent == nullptr || feature == nullptr)
        return 0;
    Pt3D direction;
    double first = 0, second = 0;
    if (!partingValues(feature, &direction, &first, &second))
        return 0;
    return tool ? partFromTool(parent, tool, feature, direction, first, second)
                : partFromCurves(parent, curves, feature, direction, first, second);
}

Pt3D CalcFacePt(FACE* face)
{
    Pt3D middle(0, 0, 0);
    if (face == nullptr)
        return middle;
    KERNEL_Bracket([&] {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        if (surface.IsNull())
            return;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        const double u = u0 + (u1 - u0) * 0.5;
        // The line of that u across the face: the middle of its first run inside.
        constexpr int kSteps = 64;
        int runStart = -1, runEnd = -1;
        BRepClass_FaceClassifier classify;
        for (int i = 0; i <= kSteps; i++) {
            double v = v0 + (v1 - v0) * i / kSteps;
            classify.Perform(f, gp_Pnt2d(u, v), 1e-7);
            bool in = classify.State() == TopAbs_IN || classify.State() == TopAbs_ON;
            if (in && runStart < 0)
                runStart = i;
            if (in && runStart >= 0)
                runEnd = i;
            if (!in && runStart >= 0)
                break;
        }
        if (runStart < 0)
            return;
        double v = v0 + (v1 - v0) * (runStart + runEnd) * 0.5 / kSteps;
        middle = KERNEL_Pt(surface->Value(u, v).XYZ());
    });
    return middle;
}

short IsSameEdge(EDGE* a, EDGE* b)
{
    KERNEL_EdgeCurve ca, cb;
    if (a == nullptr || b == nullptr || !KERNEL_GetEdgeCurve(a, ca) || !KERNEL_GetEdgeCurve(b, cb))
        return 0;
    // Edges built apart from one curve piece need not share its
    // parameterisation here, so the ends (in either sense), the lengths and
    // the middles by arc length are compared. A kernel error on the way is
    // no evidence of sameness: the answer is then 0.
    short same = 0;
    outcome block = KERNEL_Bracket([&] {
        Pt3D a0, a1, b0, b1;
        ca.Eval(0, &a0, nullptr), ca.Eval(1, &a1, nullptr);
        cb.Eval(0, &b0, nullptr), cb.Eval(1, &b1, nullptr);
        auto close = [](const Pt3D& p, const Pt3D& q) { return KERNEL_Pnt(p).Distance(KERNEL_Pnt(q)) <= kSamePoint; };
        if (!(close(a0, b0) && close(a1, b1)) && !(close(a0, b1) && close(a1, b0)))
            return;
        double la = ca.Length(), lb = cb.Length();
        if (std::abs(la - lb) > kSameLength)
            return;
        auto middle = [](KERNEL_EdgeCurve& c, double length) {
            GCPnts_AbscissaPoint at(c.adaptor, length * 0.5, c.first);
            if (!at.IsDone())
                throw Standard_Failure("no middle");
            return c.adaptor.Value(at.Parameter());
        };
        if (middle(ca, la).Distance(middle(cb, lb)) > kSamePoint)
            return;
        same = 1;
    });
    return block.ok() ? same : 0;
}
