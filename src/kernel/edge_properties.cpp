// Edge evaluation at a fraction of the edge, edge lengths, and finding an
// edge again by its shape (curve type, ends, end tangents and length) when
// its persistent id was lost.
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "base/math/vector_geometry.h"
#include "kernel/occt_body.h"

namespace {

Pt3D toPt(const gp_Pnt& p) { return Pt3D(p.X(), p.Y(), p.Z()); }
Pt3D toPt(const gp_Vec& v) { return Pt3D(v.X(), v.Y(), v.Z()); }

// Tolerance of the identification, in inches; every test is strict.
constexpr double kMatchTolerance = 0.005;

double distance(const Pt3D& a, const Pt3D& b)
{
    Pt3D d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// Line's counterpart is `SPAtransf::Vector`, which reads the matrix the way this function lays it
// out, so the two must change together.
SPAtransf KERNEL_ToTransf(const gp_Trsf& t)
{
    SPAtransf out;
    if (t.Form() == gp_Identity)
        return out;
    // `Vector` returns its argument untouched while this flag is set, so the matrix only counts
    // once it is cleared.
    out.identity = false;
    Matrix4& m = out.matrix;
    // gp_Trsf maps column vectors (x' = R x + T); the program's rows take the
    // transpose, and the translation goes into the fourth row.
    for (int i = 0; i < 3; i++) {
        // For a quarter turn about z, t.Value(2, 1) = 1 lands in m[0][1], and `Vector` then turns
        // (1, 0, 0) into (0, 1, 0).
        for (int j = 0; j < 3; j++)
            m.m[j][i] = t.Value(i + 1, j + 1);
        m.m[3][i] = t.Value(i + 1, 4);
        m.m[i][3] = 0.0;
    }
    m.m[3][3] = 1.0;
    m.Type(0);
    return out;
}

// Multiplies a row vector by the upper 3x3 block only. The fourth row is left out because a
// translation must not change a direction; any scale in the matrix does change the length.
Pt3D SPAtransf::Vector(const Pt3D& v) const
{
    if (identity)
        return v;
    const auto& m = matrix.m;
    return Pt3D(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}

bool KERNEL_GetEdgeCurve(ENTITY* edge, KERNEL_EdgeCurve& out)
{
    // Cleared first because the early returns inside the bracket still end it normally; `valid` is
    // what tells them from success.
    out.valid = false;
    if (edge == nullptr || edge->Kind() != KernelKind::Edge)
        return false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape s = KERNEL_SubShape(edge);
        if (s.IsNull())
            return;
        const TopoDS_Edge& e = TopoDS::Edge(s);
        // A degenerated edge, such as the pole of a sphere, has no 3D curve to evaluate.
        if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e))
            return;
        out.adaptor.Initialize(e);
        // The adaptor's range is that of the edge on its curve; its
        // orientation says which end the edge starts at.
        out.first = out.adaptor.FirstParameter();
        out.last = out.adaptor.LastParameter();
        out.reversed = e.Orientation() == TopAbs_REVERSED;
        out.valid = true;
    });
    return result.ok() && out.valid;
}

// The tangent is the raw first derivative, not a unit vector: on a circle of radius 3 its length
// is 3. A reversed edge has it negated, so that it points along the edge's own direction.
void KERNEL_EdgeCurve::Eval(double u, Pt3D* point, Pt3D* tangent) const
{
    gp_Pnt p;
    gp_Vec d;
    adaptor.D1(Param(u), p, d);
    if (point)
        *point = toPt(p);
    if (tangent)
        *tangent = reversed ? toPt(d.Reversed()) : toPt(d);
}

double KERNEL_EdgeCurve::Length() const { return GCPnts_AbscissaPoint::Length(adaptor, first, last); }

// Lines give 1, circles and ellipses 2, every other curve 11. `GEI_ReverseQOZ` acts on 11 alone,
// and 0 stays free for `GEI_EdgeCurveType` to report an edge it cannot read.
long KERNEL_EdgeCurve::CurveType() const
{
    switch (adaptor.GetType()) {
    case GeomAbs_Line: return 1;
    case GeomAbs_Circle:
    case GeomAbs_Ellipse: return 2;
    default: return 11;
    }
}

long GEI_EdgeCurveType(EDGE* edge)
{
    KERNEL_EdgeCurve c;
    return KERNEL_GetEdgeCurve(edge, c) ? c.CurveType() : 0;
}

// The edge is evaluated in model space afresh on every call: a cached
// transform would go stale when the body moves or an edge handle is reused.
short EdgeEvalPoint(EDGE* edge, double u, Pt3D* point, Pt3D* tangent)
{
    if (point)
        *point = Pt3D();
    if (tangent)
        *tangent = Pt3D();
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0;
    // Evaluated into locals, so a kernel failure leaves the caller's outputs at the defaults set
    // above.
    Pt3D p, t;
    if (!KERNEL_Bracket([&] { c.Eval(u, &p, &t); }).ok())
        return 0;
    if (point)
        *point = p;
    if (tangent)
        *tangent = t;
    return 1;
}

double GetEdgeLength(EDGE* edge)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0.0;
    double length = 0.0;
    if (!KERNEL_Bracket([&] { length = c.Length(); }).ok())
        return 0.0;
    return length;
}

namespace {

struct EdgeShape {
    long curveType = 0;
    Pt3D start, end, startTangent, endTangent;
    double length = 0;
};

// On false, `out` may be partly filled and must be discarded.
bool describe(EDGE* edge, EdgeShape& out)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return false;
    out.curveType = c.CurveType();
    return KERNEL_Bracket([&] {
               c.Eval(0.0, &out.start, &out.startTangent);
               c.Eval(1.0, &out.end, &out.endTangent);
               out.length = c.Length();
           })
        .ok();
}

}  // namespace

// An id of -1 picks the first edge of the body. `edgeCount` is written even when no edge is then
// found; the other outputs change only on success, and each may be null.
short GEI_EdgeProperties(EntData* entity, long id, long* curveType, Pt3D* start, Pt3D* end, Pt3D* startTangent,
                         Pt3D* endTangent, double* length, long* edgeCount)
{
    if (edgeCount)
        *edgeCount = 0;
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    if (edgeCount)
        *edgeCount = static_cast<long>(edges.size());
    EDGE* edge = nullptr;
    if (id == -1)
        edge = edges.empty() ? nullptr : edges.front();
    else
        edge = ACISIdToEdge(body, id, 0);
    EdgeShape shape;
    if (edge == nullptr || !describe(edge, shape))
        return 0;
    if (curveType)
        *curveType = shape.curveType;
    if (start)
        *start = shape.start;
    if (end)
        *end = shape.end;
    if (startTangent)
        *startTangent = shape.startTangent;
    if (endTangent)
        *endTangent = shape.endTangent;
    if (length)
        *length = shape.length;
    return 1;
}

// Returns the id of the first edge that passes every test, in the order of the body's edge list,
// or 0 when none does.
long GEI_EdgeIDFromProperties(EntData* entity, long& curveType, Pt3D& start, Pt3D& end, Pt3D& startTangent,
                              Pt3D& endTangent, double& length)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* edge : edges) {
        EdgeShape s;
        // The type is compared first, which spares the length computation for edges of another
        // kind.
        if (GEI_EdgeCurveType(edge) != curveType || !describe(edge, s))
            continue;
        // Written as a negated "less than" so that a NaN length is rejected too. A length of 2.004
        // matches 2.000; 2.006 does not.
        if (!(std::abs(s.length - length) < kMatchTolerance))
            continue;
        // Ends are compared in order, so the same curve run the other way does not match.
        if (!(distance(s.start, start) < kMatchTolerance && distance(s.end, end) < kMatchTolerance))
            continue;
        // Tangents are compared as raw derivatives, in magnitude as well as direction: (0, 0, 2)
        // and (0, 0, 1) are 1 apart and fail.
        if (!(distance(s.startTangent, startTangent) < kMatchTolerance
              && distance(s.endTangent, endTangent) < kMatchTolerance))
            continue;
        return GEI_GetId(edge);
    }
    return 0;
}

double GEI_EdgeLength(EntData* entity, long id)
{
    BODY* body = KERNEL_EntityBody(entity);
    if (body == nullptr)
        return 0.0;
    EDGE* edge = ACISIdToEdge(body, id, 0);
    return edge ? std::abs(GetEdgeLength(edge)) : 0.0;
}

// The body's first edge takes precedence; `fallback` serves only when there is no body or it has
// no edges. A failed edge listing returns 0 without trying it.
short GEI_GetStartDirection(BODY* body, EDGE* fallback, Pt3D* point, Pt3D* direction)
{
    EDGE* edge = fallback;
    if (body != nullptr) {
        std::vector<EDGE*> edges;
        if (!api_get_edges(body, edges).ok())
            return 0;
        if (!edges.empty())
            edge = edges.front();
    }
    if (edge == nullptr)
        return 0;
    return EdgeEvalPoint(edge, 0.0, point, direction);
}
