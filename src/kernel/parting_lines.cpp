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
    // Rulings that turn along the edge (a face curved across the line) would
    // need a ruled sheet through the line whose far edge is approximated;
    // splitting a drum by one took a minute: refused.
    if (!alike)
        throw Standard_Failure(notPlanarText());
    Handle(Geom_Surface) sheet =
        new Geom_SurfaceOfLinearExtrusion(new Geom_TrimmedCurve(basis, t0, t1), gp_Dir(rulings[0]));
    BRepBuilderAPI_MakeFace made(sheet, t0, t1, 0, reach, 1e-7);
    if (!made.IsDone())
        throw Standard_Failure(notPlanarText());
    return made.Face();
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
        return outcome{KERR_NOT_DONE, KERNEL_NumberedString(5374, "The draft direction has no length.")};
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
