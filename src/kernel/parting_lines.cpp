// Parting lines: the parting line is imprinted on a copy of the solid (from
// curves, or where a tool body cuts it), the faces on its two sides are
// found along the parting edges, and each side is tapered about those
// edges by its own angle, relative to one draft direction.
//
// The taper turns every face about its own parting edges: a face whose
// parting edges lie in one plane turns about the line where that plane
// meets it. Where the faces cannot be turned so that they still pass
// through the parting line, the feature fails and says so.
#include <BRepAdaptor_Surface.hxx>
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

// The faces turned about their parting edges, in place: each face of
// `faces` by the angle of the same place (radians, 0: not turned), its
// parting edges those of the same place of `edges`. A face met more than
// once turns by the angle it was first met with (a line that runs back
// across a face leaves it on its first side). Call inside the bracket.
void taperAboutEdges(BODY* body, const std::vector<FACE*>& faces, const std::vector<EDGE*>& edges,
                     const std::vector<double>& angles, const gp_Dir& direction, KERNEL_Operation& op)
{
    // Every face once, with all its parting edges' points.
    std::vector<FACE*> order;
    std::vector<double> turn;
    std::vector<std::vector<gp_Pnt>> points;
    for (size_t i = 0; i < faces.size(); i++) {
        if (angles[i] == 0)
            continue;
        std::vector<gp_Pnt> p = edgePoints(edges[i]);
        auto at = std::find(order.begin(), order.end(), faces[i]);
        if (at == order.end()) {
            order.push_back(faces[i]);
            turn.push_back(angles[i]);
            points.push_back(p);
        } else {
            auto& own = points[static_cast<size_t>(at - order.begin())];
            own.insert(own.end(), p.begin(), p.end());
        }
    }
    if (order.empty())
        return;
    BRepOffsetAPI_DraftAngle draft(KERNEL_Shape(body));
    for (size_t i = 0; i < order.size(); i++) {
        TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(order[i]));
        gp_Pln plane;
        if (!neutralPlane(points[i], face, direction, plane)) {
            op.SetErrorEntity(order[i]);
            throw Standard_Failure(notPlanarText());
        }
        draft.Add(face, direction, turn[i], plane);
        if (!draft.AddDone()) {
            op.SetErrorEntity(order[i]);
            throw Standard_Failure(notPlanarText());
        }
    }
    draft.Build();
    if (!draft.IsDone())
        throw Standard_Failure(notPlanarText());
    TopoDS_Shape result = draft.Shape();
    // Each tapered face still passes through its parting edges.
    for (size_t i = 0; i < order.size(); i++) {
        TopoDS_Shape image = draft.ModifiedShape(KERNEL_SubShape(order[i]));
        for (const gp_Pnt& p : points[i]) {
            BRepExtrema_DistShapeShape gap(BRepBuilderAPI_MakeVertex(p).Vertex(), image);
            if (!gap.IsDone() || gap.Value() > kOnParting)
                throw Standard_Failure(notPlanarText());
        }
    }
    // The taper keeps the topology: every face, edge and vertex has one image.
    AttributeMap attributes =
        KERNEL_MapAttributes(body, [&](const TopoDS_Shape& sub) { return draft.ModifiedShape(sub); });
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
    for (size_t i = 0; i < sides.edges.size(); i++) {
        faces.push_back(sides.first[i]), edges.push_back(sides.edges[i]), angles.push_back(first * kDegrees);
        if (second != 0)
            faces.push_back(sides.second[i]), edges.push_back(sides.edges[i]), angles.push_back(-second * kDegrees);
    }
    return KERNEL_Bracket([&] { taperAboutEdges(body, faces, edges, angles, gp_Dir(d), op); });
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
