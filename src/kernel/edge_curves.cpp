// Kernel edges to program curves: straight edges become lines, circular and
// elliptic edges circles, arcs or ellipses, every other edge a kernel-curve
// entity holding a copy of it; whole bodies into curves with their ids; the
// B-spline data of a curve's edge; the centre and radius of a circular edge.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTopAdaptor_TopolTool.hxx>
#include <Contap_Contour.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/nurbs_records.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

constexpr double kPi = M_PI;

// The rigid motion of a program transform as OCCT's.
gp_Trsf toTrsf(const SPAtransf& t)
{
    gp_Trsf out;
    if (t.identity)
        return out;
    Pt3D o = t.Point(Pt3D()), x = t.Vector(Pt3D(1, 0, 0)), y = t.Vector(Pt3D(0, 1, 0)), z = t.Vector(Pt3D(0, 0, 1));
    out.SetValues(x.x, y.x, z.x, o.x, x.y, y.y, z.y, o.y, x.z, y.z, z.z, o.z);
    return out;
}

Pt3D mapPoint(const SPAtransf& t, const gp_Pnt& p) { return t.Point(KERNEL_Pt(p.XYZ())); }
Pt3D mapVector(const SPAtransf& t, const gp_Vec& v) { return t.identity ? KERNEL_Pt(v.XYZ()) : t.Vector(KERNEL_Pt(v.XYZ())); }

// The body-space edge, its curve and range, and whether it runs against the
// curve. The curve is placed where the edge lies, unless it was read as the
// edge stores it (`unplaced`): then `at` places its points.
struct BodyEdge {
    TopoDS_Edge edge;
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    bool reversed = false;
    bool unplaced = false;
    gp_Trsf place;
    double startParam() const { return reversed ? last : first; }
    double endParam() const { return reversed ? first : last; }
    gp_Pnt at(double u) const
    {
        gp_Pnt p = curve->Value(u);
        if (unplaced)
            p.Transform(place);
        return p;
    }
};

// With `unplaced` the curve is the edge's own, without the placed copy of
// it that reading a located edge's curve makes each time, as long as the
// location keeps lengths (a scaled one would change the curve's
// parameters, so its curve is placed as before).
bool bodyEdge(EDGE* edge, BodyEdge& out, bool unplaced = false)
{
    if (edge == nullptr || edge->Kind() != KernelKind::Edge)
        return false;
    TopoDS_Shape s = KERNEL_BodySpaceEdge(edge);
    if (s.IsNull())
        return false;
    out.edge = TopoDS::Edge(s);
    if (BRep_Tool::Degenerated(out.edge))
        return false;
    out.reversed = out.edge.Orientation() == TopAbs_REVERSED;
    if (unplaced) {
        TopLoc_Location where;
        out.curve = BRep_Tool::Curve(out.edge, where, out.first, out.last);
        if (where.IsIdentity())
            return !out.curve.IsNull();
        const gp_Trsf& t = where.Transformation();
        if (std::fabs(std::fabs(t.ScaleFactor()) - 1) < 1e-12) {
            out.place = t;
            out.unplaced = true;
            return !out.curve.IsNull();
        }
    }
    out.curve = BRep_Tool::Curve(out.edge, out.first, out.last);
    return !out.curve.IsNull();
}

// Kernel curve kinds: 1 straight, 2 ellipse (circles too), 11 any other.
// The curve's own type, a trimmed curve's by its basis, as a curve adaptor
// would find it without being set up for every edge drawn.
int curveKind(const BodyEdge& e)
{
    Handle(Geom_Curve) c = e.curve;
    while (!c.IsNull() && c->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    if (c.IsNull())
        return 11;
    const Handle(Standard_Type)& type = c->DynamicType();
    if (type == STANDARD_TYPE(Geom_Line))
        return 1;
    if (type == STANDARD_TYPE(Geom_Circle) || type == STANDARD_TYPE(Geom_Ellipse))
        return 2;
    return 11;
}

// The edges under a shape in the order an explorer meets them (depth
// first: a face's wires in turn), walked without the heap stack an
// explorer sets up, which costs more than the walk of a face's few edges.
template <class Visit>
void forEachEdge(const TopoDS_Shape& shape, Visit&& visit)
{
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        const TopoDS_Shape& child = it.Value();
        if (child.ShapeType() == TopAbs_EDGE)
            visit(child);
        else if (child.ShapeType() < TopAbs_EDGE)
            forEachEdge(child, visit);
    }
}

// The first two faces of an edge, in the body's face order (null where it
// has fewer), with their ids (0 for none).
struct EdgeFaces {
    FACE* first = nullptr;
    FACE* second = nullptr;
    long firstId = 0, secondId = 0;
};

// The faces of each edge of a body; a seam meets its face twice, which
// counts once. Each face's id is looked up once, not for each of its edges.
std::vector<EdgeFaces> facesOfEdges(ENTITY* entity)
{
    std::vector<EdgeFaces> out;
    if (entity == nullptr || entity->Kind() != KernelKind::Body)
        return out;
    BODY::Data& d = static_cast<BODY*>(entity)->data();
    out.resize(d.edges.Extent());
    for (int f = 1; f <= d.faces.Extent(); f++) {
        FACE* face = d.faceHandles[f - 1].get();
        const long id = GEI_GetId(face);
        forEachEdge(d.faces(f), [&](const TopoDS_Shape& edge) {
            const int i = d.edges.FindIndex(edge);
            if (i <= 0)
                return;
            EdgeFaces& e = out[i - 1];
            if (e.first == nullptr) {
                e.first = face;
                e.firstId = id;
            } else if (e.second == nullptr && e.first != face) {
                e.second = face;
                e.secondId = id;
            }
        });
    }
    return out;
}

// The angle at v from the direction to a to that to b, counter-clockwise
// about n, in degrees in [0, 360): exact down to the smallest angles, so
// that an arc just short of closing is not taken for an empty one.
double turnAngle(const Pt3D& a, const Pt3D& v, const Pt3D& b, const Pt3D& n)
{
    gp_Vec u = KERNEL_Vec(a) - KERNEL_Vec(v), w = KERNEL_Vec(b) - KERNEL_Vec(v), axis = KERNEL_Vec(n);
    if (u.Magnitude() < 1e-300 || w.Magnitude() < 1e-300 || axis.Magnitude() < 1e-300)
        return 0;
    double angle = std::atan2(u.Crossed(w).Dot(axis.Normalized()), u.Dot(w)) * 180 / kPi;
    return angle < 0 ? angle + 360 : angle;
}

// A spline fitted to the edge through the fitting slot, sampled along the
// edge's own range (reversed: the range negated). 0 without a fitter or a fit.
short fitEdge(EDGE* edge, const BodyEdge& e, unsigned char resolution, EntData** curve)
{
    auto fit = KERNEL_EntityMakers().fitCurve;
    if (fit == nullptr)
        return 0;
    CrvRules rules;
    rules.source = edge;
    rules.value1 = e.reversed ? -e.last : e.first;
    rules.value2 = e.reversed ? -e.first : e.last;
    EntData* fitted = nullptr;
    if (!fit(rules, GetACISPt, &fitted) || fitted == nullptr) {
        delete fitted;
        return 0;
    }
    fitted->SetResolution(resolution);
    *curve = fitted;
    return 1;
}

}  // namespace

TopoDS_Shape KERNEL_EdgeCopy(EDGE* edge, const SPAtransf* transform)
{
    TopoDS_Shape s = KERNEL_BodySpaceEdge(edge);
    if (s.IsNull())
        throw Standard_Failure("No edge to copy.");
    TopoDS_Shape copy = BRepBuilderAPI_Copy(s, Standard_True, Standard_False).Shape();
    gp_Trsf t = transform ? toTrsf(*transform) : edge->Owner()->data().trsf;
    if (t.Form() != gp_Identity)
        copy = BRepBuilderAPI_Transform(copy, t, Standard_True).Shape();
    return copy;
}

short GEI_ConvertEdge(EDGE* edge, SPAtransf* bodyTransform, short mode, unsigned char resolution, EntData** curve)
{
    if (curve == nullptr)
        return 0;
    *curve = nullptr;
    BodyEdge e;
    int kind = 0;
    outcome result = KERNEL_Bracket([&] {
        if (bodyEdge(edge, e, true))
            kind = curveKind(e);
    });
    if (!result.ok() || kind == 0)
        return 0;
    // An identity of its own only when the caller gives none: a body's
    // display curves pass the body's transform for each of its edges.
    std::optional<SPAtransf> identity;
    if (bodyTransform == nullptr)
        identity.emplace();
    SPAtransf& t = bodyTransform ? *bodyTransform : *identity;
    if (kind == 1) {
        auto makeLine = KERNEL_EntityMakers().newLine;
        if (makeLine == nullptr)
            return 0;
        *curve = makeLine(mapPoint(t, e.at(e.startParam())), mapPoint(t, e.at(e.endParam())));
        return *curve ? 1 : 0;
    }
    if (kind == 2)
        return CreateCircleEllipse(edge, t, e.startParam(), e.endParam(), resolution, curve);
    // Modes 3 and 4 keep the spline edge as a kernel curve, mode 6 makes a
    // B-spline entity of a non-rational spline edge; any other mode fits a
    // spline to the edge, sampled along its own range (reversed: the range
    // negated).
    if (mode != 3 && mode != 4 && mode != 6 && fitEdge(edge, e, resolution, curve))
        return 1;
    // No fitter, or no fit: the edge is kept as it is rather than lost.
    return CreateASpline(edge, &t, resolution, mode == 6 ? 1 : 0, curve);
}

short CreateCircleEllipse(EDGE* edge, SPAtransf& t, double start, double end, unsigned char resolution,
                          EntData** curve)
{
    if (curve == nullptr)
        return 0;
    *curve = nullptr;
    BodyEdge e;
    gp_Pnt centre;
    gp_Vec major, normal, minorDir;
    double majorRadius = 0, ratio = 1, length = 0;
    gp_Pnt P, Q;
    outcome result = KERNEL_Bracket([&] {
        if (!bodyEdge(edge, e))
            throw Standard_Failure("No edge.");
        GeomAdaptor_Curve a(e.curve, e.first, e.last);
        gp_Ax2 frame;
        if (a.GetType() == GeomAbs_Circle) {
            gp_Circ c = a.Circle();
            frame = c.Position();
            majorRadius = c.Radius();
            ratio = 1;
        } else if (a.GetType() == GeomAbs_Ellipse) {
            gp_Elips el = a.Ellipse();
            frame = el.Position();
            majorRadius = el.MajorRadius();
            ratio = el.MinorRadius() / el.MajorRadius();
        } else {
            throw Standard_Failure("Not an ellipse.");
        }
        centre = frame.Location();
        major = gp_Vec(frame.XDirection()) * majorRadius;
        // A reversed edge runs clockwise about its curve's normal: the
        // opposite normal keeps the same points running the edge's way.
        normal = gp_Vec(frame.Direction()) * (e.reversed ? -1.0 : 1.0);
        minorDir = gp_Vec(normal).Crossed(major).Normalized();
        P = e.curve->Value(start);
        Q = e.curve->Value(end);
        length = GCPnts_AbscissaPoint::Length(a, e.first, e.last);
    });
    if (!result.ok())
        return 0;
    Pt3D C = mapPoint(t, centre), M = mapVector(t, major), N = mapVector(t, normal);
    Pt3D p = mapPoint(t, P), q = mapPoint(t, Q);
    double d = KERNEL_Pnt(p).Distance(KERNEL_Pnt(q));
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    if (ratio > 0.99999999) {
        if (makers.newCircle == nullptr)
            return 0;
        Pt3D points[2] = {C, d < 1e-6 ? q : p};
        double sweep = d < 1e-6 ? 360.0 : turnAngle(p, C, q, N);
        *curve = makers.newCircle(points, N, M, sweep, resolution);
        return *curve ? 1 : 0;
    }
    if (makers.newEllipse == nullptr)
        return 0;
    if (d < 1e-5) {
        *curve = makers.newEllipse(C, M, N, ratio, 0, 360, resolution);
        return *curve ? 1 : 0;
    }
    // The ellipse's own angles of the ends (its parameters, as its edge is
    // built from them), not the polar angles, which differ off the axes.
    gp_Elips frame(gp_Ax2(KERNEL_Pnt(C), gp_Dir(KERNEL_Vec(N)), gp_Dir(KERNEL_Vec(M))), KERNEL_Vec(M).Magnitude(),
                   KERNEL_Vec(M).Magnitude() * ratio);
    double a0 = ElCLib::Parameter(frame, KERNEL_Pnt(p)) * 180 / kPi;
    double a1 = ElCLib::Parameter(frame, KERNEL_Pnt(q)) * 180 / kPi;
    if (a1 <= a0)
        a1 += 360;
    // The rebuilt ellipse must run as long as the edge; otherwise the edge
    // is kept as a kernel curve.
    Handle(Geom_Ellipse) rebuilt = new Geom_Ellipse(frame);
    double rebuiltLength = 0;
    KERNEL_Bracket([&] {
        rebuiltLength = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(rebuilt), a0 * kPi / 180, a1 * kPi / 180);
    });
    if (std::fabs(rebuiltLength - length) > 0.001)
        return fitEdge(edge, e, resolution, curve) ? 1 : CreateASpline(edge, &t, resolution, 0, curve);
    *curve = makers.newEllipse(C, M, N, ratio, a0, a1 >= 360 ? a1 - 360 : a1, resolution);
    return *curve ? 1 : 0;
}

namespace {
bool edgeSpline(EDGE* edge, bool trim, Handle(Geom_BSplineCurve) & spline, double* start, double* end);
}

// A B-spline entity of the edge's spline where it is non-rational: its
// control points where the body shows the edge (through the transform),
// its degree and knots in the kernel's full form. Null otherwise.
static EntData* bsplineOfEdge(EDGE* edge, SPAtransf* t, unsigned char resolution)
{
    auto make = KERNEL_EntityMakers().newBSpline;
    if (make == nullptr)
        return nullptr;
    SPAtransf identity;
    TopoDS_Shape copy;
    if (!KERNEL_Bracket([&] { copy = KERNEL_EdgeCopy(edge, t ? t : &identity); }).ok())
        return nullptr;
    EDGE* placed = KERNEL_MakeFreeEdge(copy);
    if (placed == nullptr)
        return nullptr;
    Handle(Geom_BSplineCurve) spline;
    double start = 0, end = 0;
    const bool read = edgeSpline(placed, true, spline, &start, &end);
    Delete(placed);
    if (!read || spline->IsRational())
        return nullptr;
    std::vector<Pt3D> poles;
    for (int i = 1; i <= spline->NbPoles(); i++)
        poles.push_back(KERNEL_Pt(spline->Pole(i).XYZ()));
    std::vector<double> knots;
    for (int i = 1; i <= spline->NbKnots(); i++)
        for (int m = 0; m < spline->Multiplicity(i); m++)
            knots.push_back(spline->Knot(i));
    EntData* made = make(static_cast<short>(spline->Degree()), poles, {}, knots);
    if (made != nullptr)
        made->SetResolution(resolution);
    return made;
}

short CreateASpline(EDGE* edge, SPAtransf* t, unsigned char resolution, short tryBSpline, EntData** curve)
{
    if (curve == nullptr)
        return 0;
    *curve = nullptr;
    if (tryBSpline) {
        if (EntData* made = bsplineOfEdge(edge, t, resolution)) {
            *curve = made;
            return 1;
        }
    }
    auto make = KERNEL_EntityMakers().newKernelCurve;
    if (make == nullptr)
        return 0;
    // The copy is put where the body shows the edge: through the transform.
    TopoDS_Shape copy;
    SPAtransf identity;
    outcome result = KERNEL_Bracket([&] { copy = KERNEL_EdgeCopy(edge, t ? t : &identity); });
    if (!result.ok())
        return 0;
    EDGE* free = KERNEL_MakeFreeEdge(copy);
    if (free == nullptr)
        return 0;
    EntData* made = make();
    if (made == nullptr) {
        Delete(free);
        return 0;
    }
    if (GEI_SetEntity(made, free->Owner()) == nullptr)
        Delete(free);
    made->SetResolution(resolution);
    if (!made->Regen()) {
        delete made;
        return 0;
    }
    *curve = made;
    return 1;
}

namespace {

// Whether a point of the surface lies on the face (inside its boundary).
bool onFace(const TopoDS_Face& face, const gp_Pnt& p)
{
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(face));
    if (project.NbPoints() == 0)
        return false;
    double u = 0, v = 0;
    project.LowerDistanceParameters(u, v);
    BRepClass_FaceClassifier classify(face, gp_Pnt2d(u, v), 1e-7);
    return classify.State() == TopAbs_IN || classify.State() == TopAbs_ON;
}

// The silhouette of a face seen along the view direction (parallel
// projection): the lines of the surface where its normal is square to the
// view, cut to the face. Lines and circles stay exact; other outlines are
// fitted through the points the contour gives.
std::vector<TopoDS_Shape> silhouetteEdges(const TopoDS_Face& face, const gp_Vec& view)
{
    std::vector<TopoDS_Shape> out;
    Handle(BRepAdaptor_Surface) surface = new BRepAdaptor_Surface(face);
    Handle(BRepTopAdaptor_TopolTool) domain = new BRepTopAdaptor_TopolTool(surface);
    Contap_Contour contour(surface, domain, view);
    if (!contour.IsDone())
        return out;
    for (int i = 1; i <= contour.NbLines(); i++) {
        const Contap_Line& line = contour.Line(i);
        Contap_IType type = line.TypeContour();
        if (type == Contap_Lin || type == Contap_Circle) {
            // Pieces between the contour's vertices, kept where they lie on the face.
            std::vector<double> cuts;
            for (int k = 1; k <= line.NbVertex(); k++)
                cuts.push_back(line.Vertex(k).ParameterOnLine());
            // A circle without vertices is closed on the face.
            if (type == Contap_Circle && cuts.empty())
                cuts = {0, 2 * kPi};
            std::sort(cuts.begin(), cuts.end());
            for (size_t k = 0; k + 1 < cuts.size(); k++) {
                double a = cuts[k], b = cuts[k + 1];
                if (b - a < 1e-9)
                    continue;
                double mid = (a + b) / 2;
                gp_Pnt p = type == Contap_Lin ? ElCLib::Value(mid, line.Line()) : ElCLib::Value(mid, line.Circle());
                if (!onFace(face, p))
                    continue;
                BRepBuilderAPI_MakeEdge maker = type == Contap_Lin ? BRepBuilderAPI_MakeEdge(line.Line(), a, b)
                                                                   : BRepBuilderAPI_MakeEdge(line.Circle(), a, b);
                if (maker.IsDone())
                    out.push_back(maker.Edge());
            }
        } else if (type == Contap_Walking) {
            // Runs of points on the face, each fitted by one spline.
            std::vector<gp_Pnt> run;
            auto flush = [&] {
                if (run.size() >= 2) {
                    TColgp_Array1OfPnt pts(1, static_cast<int>(run.size()));
                    for (size_t k = 0; k < run.size(); k++)
                        pts(static_cast<int>(k) + 1) = run[k];
                    GeomAPI_PointsToBSpline fit(pts, 3, 8, GeomAbs_C2, 1e-6);
                    if (fit.IsDone()) {
                        BRepBuilderAPI_MakeEdge maker(fit.Curve());
                        if (maker.IsDone())
                            out.push_back(maker.Edge());
                    }
                }
                run.clear();
            };
            for (int k = 1; k <= line.NbPnts(); k++) {
                gp_Pnt p = line.Point(k).Value();
                if (onFace(face, p))
                    run.push_back(p);
                else
                    flush();
            }
            flush();
        }
    }
    return out;
}

}  // namespace

short GEI_BodyToCurves(ENTITY* body, short bspline, unsigned char resolution, unsigned char silhouettes, Pt3D* eye,
                       Pt3D* target, qozList* edgeCurves, qozList* silhouetteCurves)
{
    if (body == nullptr)
        return 0;
    short mode = bspline ? 6 : 4;
    SPAtransf transform;
    GEI_GetXForm(body, &transform);
    auto ids = KERNEL_CurveReaders().curveIds;
    if (edgeCurves) {
        std::vector<EDGE*> edges;
        api_get_edges(body, edges);
        const std::vector<EdgeFaces> edgeFaces = facesOfEdges(body);
        for (EDGE* edge : edges) {
            EntData* curve = nullptr;
            if (!GEI_ConvertEdge(edge, &transform, mode, resolution, &curve) || curve == nullptr)
                continue;
            edgeCurves->Add(curve);
            if (EdgeCurveIds* rec = ids ? ids(curve) : nullptr) {
                const EdgeFaces& faces = edgeFaces[edge->Index()];
                rec->firstFaceId = faces.firstId;
                rec->secondFaceId = faces.secondId;
                rec->edgeId = GEI_GetId(edge);
            }
        }
    }
    if (silhouetteCurves == nullptr || silhouettes == 0 || eye == nullptr || target == nullptr)
        return 1;
    gp_Vec view(KERNEL_Pnt(*eye), KERNEL_Pnt(*target));
    if (view.Magnitude() < 1e-12)
        return 1;
    SPAtransf identity;
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces) {
        std::vector<TopoDS_Shape> outline;
        KERNEL_Bracket([&] {
            TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(f).GetType();
            bool curved = type == GeomAbs_Cylinder || type == GeomAbs_Cone || type == GeomAbs_Sphere ||
                          type == GeomAbs_Torus;
            if (curved || silhouettes == 2)
                outline = silhouetteEdges(f, view);
        });
        for (const TopoDS_Shape& s : outline) {
            EDGE* edge = KERNEL_MakeFreeEdge(s);
            EntData* curve = nullptr;
            if (edge && GEI_ConvertEdge(edge, &identity, mode, resolution, &curve) && curve) {
                silhouetteCurves->Add(curve);
                if (EdgeCurveIds* rec = ids ? ids(curve) : nullptr) {
                    rec->firstFaceId = GEI_GetId(face);
                    rec->secondFaceId = 0;
                    rec->edgeId = 0;
                }
            }
            Delete(edge);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// B-spline data

namespace {

// The edge's spline in model space: with `trim` the edge's piece running the
// edge's way, else its curve's whole B-spline form; the range as the
// program gives it (negated and swapped for a reversed edge).
bool edgeSpline(EDGE* edge, bool trim, Handle(Geom_BSplineCurve) & spline, double* start, double* end)
{
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape s = KERNEL_SubShape(edge);
        if (s.IsNull())
            return;
        Standard_Real first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(s), first, last);
        if (c.IsNull())
            return;
        bool reversed = s.Orientation() == TopAbs_REVERSED;
        *start = reversed ? -last : first;
        *end = reversed ? -first : last;
        if (trim) {
            spline = KERNEL_EdgeBSpline(edge);
        } else {
            Handle(Geom_BSplineCurve) own = Handle(Geom_BSplineCurve)::DownCast(c);
            spline = own.IsNull() ? KERNEL_EdgeBSpline(edge) : Handle(Geom_BSplineCurve)::DownCast(own->Copy());
        }
        if (!spline.IsNull() && spline->IsPeriodic())
            spline->SetNotPeriodic();
    });
    return result.ok() && !spline.IsNull();
}

}  // namespace

short GEI_GetBSplineInfo(EntData* curve, NURBCurveClass* nurbs, short trim)
{
    if (nurbs == nullptr)
        return 0;
    Handle(Geom_BSplineCurve) spline;
    double start = 0, end = 0;
    bool ok = false;
    {
        KERNEL_QuietScope quiet(true);
        EDGE* edge = GEI_GetEdge(curve);
        ok = edge && edgeSpline(edge, trim != 0, spline, &start, &end);
    }
    if (!ok)
        return 0;
    NURBCurveClass out;
    out.degree = static_cast<short>(spline->Degree());
    out.rational = spline->IsRational() ? 1 : 0;
    out.ctrlCount = static_cast<short>(spline->NbPoles());
    for (int i = 1; i <= spline->NbPoles(); i++) {
        out.ctrlPts.push_back(KERNEL_Pt(spline->Pole(i).XYZ()));
        out.weights.push_back(spline->IsRational() ? spline->Weight(i) : 1.0);
    }
    out.knots = KERNEL_FlatKnots(spline);
    out.knotCount = static_cast<short>(out.knots.size());
    out.start = start;
    out.end = end;
    if (trim && !out.knots.empty()) {
        // The knot range, searched from the first knot.
        out.start = out.end = out.knots.front();
        for (double k : out.knots)
            out.start = std::min(out.start, k), out.end = std::max(out.end, k);
    }
    *nurbs = std::move(out);
    return 1;
}

short GEI_GetBSplineInfo(EntData* curve, short* degree, short* rational, qozList** points, qozList** weights,
                         qozList** knots)
{
    if (degree == nullptr || rational == nullptr || points == nullptr || weights == nullptr || knots == nullptr)
        return 0;
    *points = *weights = *knots = nullptr;
    Handle(Geom_BSplineCurve) spline;
    double start = 0, end = 0;
    EDGE* edge = GEI_GetEdge(curve);
    if (edge == nullptr || !edgeSpline(edge, true, spline, &start, &end))
        return 0;
    *degree = static_cast<short>(spline->Degree());
    *rational = spline->IsRational() ? 1 : 0;
    long n = spline->NbPoles();
    *points = new qozList(sizeof(Pt3D), n);
    for (int i = 1; i <= n; i++) {
        Pt3D p = KERNEL_Pt(spline->Pole(i).XYZ());
        (*points)->Add(&p);
    }
    if (*rational) {
        *weights = new qozList(sizeof(double), n);
        for (int i = 1; i <= n; i++) {
            double w = spline->Weight(i);
            (*weights)->Add(&w);
        }
    }
    // The kernel's convention: the first and last knot once less.
    const std::vector<double> flat = KERNEL_FlatKnots(spline);
    long count = static_cast<long>(flat.size()) - 2;
    *knots = new qozList(sizeof(double), std::max(1L, count));
    for (long i = 1; i + 1 < static_cast<long>(flat.size()); i++)
        (*knots)->Add(&flat[i]);
    return 1;
}

short GEI_CurveNurbRecord(EntData* curve, NURBCurveData* record)
{
    NURBCurveClass nurbs;
    if (record == nullptr || !GEI_GetBSplineInfo(curve, &nurbs, 1))
        return 0;
    NURBCurveData out;
    out.degree = nurbs.degree;
    out.rational = nurbs.rational;
    out.ctrlCount = nurbs.ctrlCount;
    for (const Pt3D& p : nurbs.ctrlPts)
        out.ctrlPts.push_back(PT3D{p.x, p.y, p.z});
    out.weights = nurbs.weights;
    out.knotCount = nurbs.knotCount;
    out.knots = nurbs.knots;
    *record = std::move(out);
    return 1;
}

short GEI_GetCenterRadius(EDGE* edge, SPAtransf* bodyTransform, Pt3D* centre, double* radius, double* sweep,
                          Pt3D* normal)
{
    BodyEdge e;
    bool circle = false;
    gp_Circ c;
    gp_Pnt P, Q;
    outcome result = KERNEL_Bracket([&] {
        if (!bodyEdge(edge, e))
            return;
        GeomAdaptor_Curve a(e.curve, e.first, e.last);
        if (a.GetType() == GeomAbs_Circle) {
            c = a.Circle();
            circle = true;
        } else if (a.GetType() == GeomAbs_Ellipse) {
            gp_Elips el = a.Ellipse();
            if (std::fabs(1 - el.MinorRadius() / el.MajorRadius()) < 1e-5) {
                c = gp_Circ(el.Position(), el.MajorRadius());
                circle = true;
            }
        }
        P = e.curve->Value(e.first);
        Q = e.curve->Value(e.last);
    });
    if (!result.ok() || !circle)
        return 0;
    SPAtransf identity;
    const SPAtransf& t = bodyTransform ? *bodyTransform : identity;
    if (centre)
        *centre = mapPoint(t, c.Location());
    if (normal)
        *normal = mapVector(t, gp_Vec(c.Axis().Direction()));
    if (radius)
        *radius = c.Radius();
    // Degrees whether closed or not, so that every caller reads one unit.
    if (sweep)
        *sweep = KERNEL_Pnt(mapPoint(t, P)).Distance(KERNEL_Pnt(mapPoint(t, Q))) < 1e-4
                     ? 360.0
                     : (e.last - e.first) * 180 / kPi;
    return 1;
}

