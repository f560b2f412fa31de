// The kernel's checks of one edge or one face as status codes, and the
// short reports of those checks that the validation log and the curve tools
// show: the last recognised status as a result code and a numbered text.
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/occt_body.h"

namespace {

// OCCT's check statuses in the kernel's numbering; those not listed are passed over.
struct StatusRow {
    BRepCheck_Status occt;
    short status;
};
constexpr StatusRow kStatusRows[] = {
    {BRepCheck_No3DCurve, KCHECK_IRREGULAR},
    {BRepCheck_Multiple3DCurve, KCHECK_IRREGULAR},
    {BRepCheck_Invalid3DCurve, KCHECK_IRREGULAR},
    {BRepCheck_NoSurface, KCHECK_IRREGULAR},
    {BRepCheck_UnorientableShape, KCHECK_IRREGULAR},
    {BRepCheck_IntersectingWires, KCHECK_SELF_INTERSECTS},
    {BRepCheck_InvalidImbricationOfWires, KCHECK_SELF_INTERSECTS},
    {BRepCheck_SelfIntersectingWire, KCHECK_SELF_INTERSECTS},
    {BRepCheck_NotClosed, KCHECK_BAD_CLOSURE},
    {BRepCheck_BadOrientationOfSubshape, KCHECK_BAD_CLOSURE},
    {BRepCheck_InvalidDegeneratedFlag, KCHECK_DEGENERATE},
    {BRepCheck_InvalidRange, KCHECK_BAD_RANGE},
    {BRepCheck_InvalidSameRangeFlag, KCHECK_BAD_RANGE},
    {BRepCheck_InvalidPointOnCurve, KCHECK_VERTEX_OFF},
    {BRepCheck_InvalidPointOnCurveOnSurface, KCHECK_VERTEX_OFF},
    {BRepCheck_InvalidPointOnSurface, KCHECK_VERTEX_OFF},
    {BRepCheck_NoCurveOnSurface, KCHECK_CURVE_OFF_SURFACE},
    {BRepCheck_InvalidCurveOnSurface, KCHECK_CURVE_OFF_SURFACE},
    {BRepCheck_InvalidCurveOnClosedSurface, KCHECK_CURVE_OFF_SURFACE},
    {BRepCheck_InvalidSameParameterFlag, KCHECK_CURVE_OFF_SURFACE},
};

// Appends without clearing, so several checks can share one list in the order they ran.
// BRepCheck_NoError has no row in the table, so a shape that passes adds nothing.
void addStatuses(const BRepCheck_ListOfStatus& list, std::vector<short>& out)
{
    for (BRepCheck_ListIteratorOfListOfStatus it(list); it.More(); it.Next())
        for (const StatusRow& row : kStatusRows)
            if (row.occt == it.Value()) {
                out.push_back(row.status);
                break;
            }
}

// Unit tangents closer than this (dot product) are one direction.
constexpr double kTangentContinuity = 0.999;

// Tangent and curvature breaks at the inner knots of a B-spline within the
// range [first, last]: a knot where the curve is only C0 is tested for a
// tangent break, one where it is only C1 for a curvature break.
void smoothness(const Handle(Geom_BSplineCurve) & spline, double first, double last, std::vector<short>& out)
{
    const int degree = spline->Degree();
    // Starts and stops one knot inside the ends, since each test needs a span on both sides of the
    // knot.
    for (int k = spline->FirstUKnotIndex() + 1; k < spline->LastUKnotIndex(); k++) {
        const double u = spline->Knot(k);
        if (u <= first || u >= last)
            continue;
        // A cubic with a double knot gives 3 - 2 = 1 and goes on to the curvature test; a triple
        // knot gives 0 and gets only the tangent test; a simple knot gives 2 and is skipped.
        const int continuity = degree - spline->Multiplicity(k);
        if (continuity >= 2)
            continue;
        gp_Pnt p;
        gp_Vec a1, a2, b1, b2;
        // LocalD2 evaluates the polynomial piece of the named span, so the two calls give the
        // derivatives just left and just right of the same knot. A plain D2 would give one side
        // only.
        spline->LocalD2(u, k - 1, k, p, a1, a2);
        spline->LocalD2(u, k, k + 1, p, b1, b2);
        // Normalized() raises an exception on a null vector, so a vanishing derivative is recorded
        // here and the knot left.
        if (a1.Magnitude() < 1e-12 || b1.Magnitude() < 1e-12) {
            out.push_back(KCHECK_IRREGULAR);
            continue;
        }
        gp_Vec ta = a1.Normalized(), tb = b1.Normalized();
        // A dot product of 0.999 is an angle of about 2.56 degrees; smaller turns pass as smooth.
        if (ta.Dot(tb) < kTangentContinuity) {
            out.push_back(KCHECK_NOT_G1);
            continue;
        }
        // The double cross product drops the part of the second derivative along the tangent, so a
        // mere change in parameter speed is not taken for a curvature break.
        if (continuity == 1) {
            // Curvature vectors: (d1 x d2) x d1 / |d1|^4 on each side.
            gp_Vec ka = a1.Crossed(a2).Crossed(a1) / std::pow(a1.Magnitude(), 4);
            gp_Vec kb = b1.Crossed(b2).Crossed(b1) / std::pow(b1.Magnitude(), 4);
            // The allowance is absolute for flat curves and relative for tight ones: at a radius
            // of 2 the curvature is 0.5 and the allowance 1.5e-6.
            if ((ka - kb).Magnitude() > 1e-6 * (1.0 + std::max(ka.Magnitude(), kb.Magnitude())))
                out.push_back(KCHECK_NOT_G2);
        }
    }
}

void checkEdgeShape(const TopoDS_Edge& edge, const TopoDS_Shape& context, std::vector<short>& out)
{
    // A degenerated edge, such as the pole of a sphere, normally has no 3D curve and would
    // otherwise be reported as irregular below.
    if (BRep_Tool::Degenerated(edge))
        return;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull()) {
        out.push_back(KCHECK_IRREGULAR);
        return;
    }
    BRepCheck_Edge checker(edge);
    checker.Minimum();
    addStatuses(checker.Status(), out);
    // With a face as context the explorer yields that face itself, which is how api_check_face
    // confines the check to one face. With a body, each face that holds the edge is checked.
    if (!context.IsNull())
        for (TopExp_Explorer ex(context, TopAbs_FACE); ex.More(); ex.Next()) {
            // IsSame ignores orientation, so the edge is also found in a neighbouring face that
            // uses it reversed.
            bool holds = false;
            for (TopExp_Explorer e(ex.Current(), TopAbs_EDGE); e.More() && !holds; e.Next())
                holds = e.Current().IsSame(edge);
            if (!holds)
                continue;
            checker.InContext(ex.Current());
            // Findings against a face are kept in a list of their own, apart from Status(), and
            // exist only after InContext has run for that face.
            addStatuses(checker.StatusOnShape(ex.Current()), out);
        }
    // A zero-length edge that is not flagged degenerate.
    if (std::abs(last - first) < 1e-12 || curve->Value(first).Distance(curve->Value(last)) < 1e-12) {
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(edge, v1, v2);
        // The ends of a full circle coincide too, but it has one vertex at both ends; two
        // different vertices tell a collapsed edge from a closed one.
        if (!v1.IsSame(v2))
            out.push_back(KCHECK_DEGENERATE);
    }
    // A closed edge (one vertex at both ends) whose curve ends apart.
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(edge, v1, v2);
    // An unbounded edge may have no vertices, hence the null test before the tolerance is read.
    // Each curve end may lie one tolerance from the vertex, so with 1e-7 the ends may be 2e-7
    // apart.
    if (!v1.IsNull() && v1.IsSame(v2)
        && curve->Value(first).Distance(curve->Value(last)) > 2.0 * BRep_Tool::Tolerance(v1))
        out.push_back(KCHECK_BAD_CLOSURE);
    // Periodic curves are exempt because their edges may run past the seam, as an arc from 3π/2 to
    // 5π/2 does.
    if (!curve->IsPeriodic() && (first < curve->FirstParameter() - 1e-9 || last > curve->LastParameter() + 1e-9))
        out.push_back(KCHECK_BAD_RANGE);
    // A trimmed curve is evaluated at its basis curve's parameters, so first and last still hold
    // once the trims are removed.
    Handle(Geom_Curve) basis = curve;
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = trimmed->BasisCurve();
    if (auto spline = Handle(Geom_BSplineCurve)::DownCast(basis))
        smoothness(spline, first, last, out);
}

// Result code and string number of each recognised status.
// The texts stand in when the strings file has none.
struct ReportRow {
    short status;
    // Starts at 2, because report() returns 1 when no status is recognised and its callers return
    // 0 when there is nothing to check.
    short result;
    short text;
    const char* fallback;
};
constexpr ReportRow kReportRows[] = {
    {KCHECK_IRREGULAR, 3, 17, "The geometry is missing or its parametrisation is irregular."},
    {KCHECK_SELF_INTERSECTS, 2, 16, "The boundary crosses itself."},
    {KCHECK_BAD_CLOSURE, 4, 18, "A closed curve or face does not close."},
    {KCHECK_DEGENERATE, 5, 19, "An edge of no length is not marked degenerate."},
    {KCHECK_BAD_RANGE, 6, 20, "The edge runs outside its curve's range."},
    {KCHECK_NOT_G1, 7, 21, "The geometry has a tangent break."},
    {KCHECK_NOT_G2, 8, 22, "The geometry has a curvature break."},
    {KCHECK_VERTEX_OFF, 9, 23, "A vertex does not lie on its edge."},
    {KCHECK_CURVE_OFF_SURFACE, 10, 24, "An edge does not lie on its face's surface."},
};
constexpr short kReportHeading = 25;
constexpr const char* kReportHeadingText = "Kernel check";

short report(const std::vector<short>& statuses, std::string* text)
{
    if (text)
        text->clear();
    // The order of the statuses decides, not that of the rows: a tangent break followed by a bad
    // range gives 6, the reverse order gives 7.
    const ReportRow* last = nullptr;
    for (short status : statuses)
        for (const ReportRow& row : kReportRows)
            if (row.status == status)
                last = &row;
    if (last == nullptr)
        return 1;
    if (text) {
        // snprintf cuts a longer text to 511 characters and still terminates it.
        char line[512];
        std::snprintf(line, sizeof line, "%s: %s\n", KERNEL_NumberedString(kReportHeading, kReportHeadingText),
                      KERNEL_NumberedString(last->text, last->fallback));
        *text = line;
    }
    return last->result;
}

}  // namespace

outcome api_check_edge(EDGE* edge, std::vector<short>& statuses)
{
    statuses.clear();
    if (edge == nullptr || edge->Kind() != KernelKind::Edge)
        return outcome{KERR_NULL_ENTITY, {}};
    // Defects found do not make the outcome a failure; they are reported only through `statuses`,
    // so a caller has to look at both.
    return KERNEL_Bracket([&] {
        TopoDS_Shape s = KERNEL_SubShape(edge);
        checkEdgeShape(TopoDS::Edge(s), KERNEL_Shape(edge->Owner()), statuses);
    });
}

outcome api_check_face(FACE* face, std::vector<short>& statuses)
{
    statuses.clear();
    if (face == nullptr || face->Kind() != KernelKind::Face)
        return outcome{KERR_NULL_ENTITY, {}};
    return KERNEL_Bracket([&] {
        TopoDS_Face f = TopoDS::Face(KERNEL_SubShape(face));
        // The checks below work on the surface, so a face without one gets this single status.
        if (BRep_Tool::Surface(f).IsNull()) {
            statuses.push_back(KCHECK_IRREGULAR);
            return;
        }
        BRepCheck_Face checker(f);
        // These four calls all add to the face's own list, so Status() is read only after the last
        // of them.
        checker.Minimum();
        checker.IntersectWires();
        checker.ClassifyWires();
        checker.OrientationOfWires();
        addStatuses(checker.Status(), statuses);
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            BRepCheck_Wire wire(TopoDS::Wire(w.Current()));
            wire.Minimum();
            // Closure and self-crossing of a wire are judged on the face's surface, so the wire
            // needs the face as context and its findings are read from the list for `f`.
            wire.InContext(f);
            addStatuses(wire.StatusOnShape(f), statuses);
        }
        // Edges come last, so in report() an edge's status outranks those of the face and its
        // wires. A seam edge is visited once per orientation and can add its statuses twice.
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next())
            checkEdgeShape(TopoDS::Edge(e.Current()), f, statuses);
    });
}

short GEI_SurfaceProperties(EntData* entity, std::string* text)
{
    std::vector<FACE*> faces;
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    // On this early return `text` keeps its old content; only report() clears it.
    if (kernelEntity == nullptr || !api_get_faces(kernelEntity, faces).ok() || faces.empty())
        return 0;
    std::vector<short> statuses;
    // Only the first face is checked, even when the entity has several.
    api_check_face(faces.front(), statuses);
    return report(statuses, text);
}

short GEI_CurveProperties(EntData* curve, std::string* text)
{
    EDGE* edge = GEI_GetEdge(curve);
    if (edge == nullptr)
        return 0;
    std::vector<short> statuses;
    api_check_edge(edge, statuses);
    return report(statuses, text);
}
