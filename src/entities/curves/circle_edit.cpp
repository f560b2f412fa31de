// The circle's analytic curve operations: projecting a point, breaking at a
// parameter and at points, offsetting, trimming an end, projecting onto a
// plane and the tangent points from an outside point.
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/circle.h"

namespace {

double dot(const Pt3D& a, const Pt3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Relies on the circle's Copy giving a CircleClass, since the cast is unchecked. The caller owns
// the result and has to test it for null.
CircleClass* plainCopy(CircleClass* circle)
{
    return static_cast<CircleClass*>(circle->Copy(Matrix4()));
}

// A new entity as a curve; anything else is not a projection and goes.
CurveClass* asCurve(EntData* made)
{
    // A null argument is fine here: the cast gives null and deleting null does nothing.
    auto* curve = dynamic_cast<CurveClass*>(made);
    if (curve == nullptr) delete made;
    return curve;
}

} // namespace

// Projection of a point.

short CircleClass::ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t)
{
    Pt3D localFoot, localTangent;
    double localT = 0;
    // Each output is optional; a null one is pointed at a local so the steps below can write
    // without testing.
    if (foot == nullptr) foot = &localFoot;
    if (tangent == nullptr) tangent = &localTangent;
    if (t == nullptr) t = &localT;
    const Pt3D c = m_data.Center;
    const Pt3D n = m_data.Normal;
    // The point is first dropped onto the circle's plane, so v has no part along the normal.
    const Pt3D p = V3ProjPtPlane(point, n.normal(), c);
    Pt3D v = p - c;
    // The centre itself has every point of the circle at the same distance:
    // it gets the circle's 0-degree point, which lies on it.
    if (v.length() < 1e-14) v = m_data.XAxis;
    *foot = c + v * m_data.Radius;
    *tangent = (n ^ v).normal();
    const double sweep = m_data.Angle;
    // An arc with almost no sweep has no usable parameter, as the division by sweep below would
    // blow up. The foot and tangent are set by now, but t is left as the caller had it.
    if (std::fabs(sweep) < 1e-6) return 0;
    // With extend set, the whole underlying circle counts, so t may fall below 0 or above 1 for an
    // arc.
    if (sweep > 359.999 || extend) {
        const double a = AngleOf(*foot);
        if (IsFull() || sweep > 359.999) {
            // The parameter of a full circle runs once round from its start.
            *t = a / 360.0;
        } else {
            // Adding 720 keeps the remainder from going negative. For a start of 300 and a sweep
            // of 90, a foot at 10 gives d = 70 and t = 0.78. A foot at 280 gives d = 340, past the
            // halfway mark of 225, so d becomes -20 and t = -0.22.
            double d = std::fmod(a - m_data.StartAngle + 720.0, 360.0);
            // Nearer the start than the end going round: before the start.
            if (d > (sweep + 360.0) / 2) d -= 360.0;
            *t = d / sweep;
        }
        return 1;
    }
    // Without extend, the foot counts only if it lies on the arc, and t is filled by this test.
    if (PointOnCircle(this, *foot, t, 0)) return 1;
    const Pt3D s = StartPt(), e = EndPt();
    // Off the arc, the nearer end replaces the foot and the tangent is taken again there. The
    // return of 0 tells the caller that the foot is an end and not a true projection.
    const bool atStart = (p - s).length() < (p - e).length();
    *foot = atStart ? s : e;
    *tangent = (n ^ (*foot - c)).normal();
    *t = atStart ? 0.0 : 1.0;
    return 0;
}

// Breaking.

void CircleClass::EntBreak(short, double t, const Pt3D&)
{
    // The pieces are handed back through EntList, so it is cleared before any early return can
    // leave an earlier break's entities there.
    EntList.first = EntList.second = nullptr;
    if (t < 0 || t > 1) return;
    Pt3D q[5];
    if (IsFull()) {
        // A full circle has no ends, so it is cut at t and at the point opposite. For t = 0.6 the
        // parameters are 0.6, 0.85, 0.1 and 0.35, those past 1 wrapping round.
        const double at[4] = {t, t + 0.25, t + 0.5, t + 0.75};
        for (int i = 0; i < 4; ++i)
            CalcOnePoint(1, at[i] > 1 ? at[i] - 1 : at[i], &q[i], nullptr);
        q[4] = q[0];
    } else {
        // An arc is cut at t alone, and the halfway parameters give each piece its middle point.
        // For t = 0.4 they are 0, 0.2, 0.4, 0.7 and 1.
        const double at[5] = {0, t / 2, t, (1 + t) / 2, 1};
        for (int i = 0; i < 5; ++i)
            CalcOnePoint(1, at[i], &q[i], nullptr);
    }
    Pt3D first[3] = {q[0], q[1], q[2]}, second[3] = {q[2], q[3], q[4]};
    CircleClass* pieces[2] = {CIRCLE_Create3Pt(first, 2, nullptr, nullptr),
                              CIRCLE_Create3Pt(second, 2, nullptr, nullptr)};
    for (CircleClass* piece : pieces) {
        // Either piece may be null, so users of EntList must test first and second separately.
        if (piece == nullptr) continue;
        piece->m_flags.pen = m_flags.pen;
        if (thelist != nullptr) thelist->Insert(piece);
    }
    EntList.first = pieces[0];
    EntList.second = pieces[1];
}

void BreakOneSegment(CircleClass* circle, Pt3D s, Pt3D e, qozList* pieces)
{
    // Ends within 1e-4 of each other make no piece, which also drops repeated break points and a
    // point lying on an arc's end.
    if (circle == nullptr || (s - e).length() <= 1e-4) return;
    CircleClass* piece = plainCopy(circle);
    if (piece == nullptr) return;
    // Sub-kind 6 is defined by centre, start and end, in the order of pts below. It must be set
    // before Regen.
    piece->m_flags.SetSubType(6);
    piece->SetDeleted(0);
    Pt3D pts[3] = {circle->Center(), s, e};
    piece->AssignPts(pts, 3);
    piece->Regen();
    if (pieces != nullptr) pieces->Add(piece);
}

void CircleClass::Break(Pt3D* points, long count, qozList* pieces)
{
    if (points == nullptr || count < 1) return;
    // A full circle needs two points to be cut. The two calls swap start and end, so they yield
    // the two complementary arcs.
    if (m_data.Angle > 359.999) {
        if (count == 1) return;
        BreakOneSegment(this, points[0], points[1], pieces);
        BreakOneSegment(this, points[1], points[0], pieces);
        return;
    }
    Pt3D start, end;
    CalcOnePoint(1, 0.0, &start, nullptr);
    CalcOnePoint(1, 1.0, &end, nullptr);
    // Each piece starts where the last one stopped, so the points must come in order from the
    // arc's start. Points A and B give start to A, A to B and B to end.
    Pt3D prev = start;
    for (long i = 0; i < count; ++i) {
        const Pt3D g = points[i];
        if (!(g == prev && g == end)) BreakOneSegment(this, prev, g, pieces);
        prev = g;
    }
    if (!(points[count - 1] == end)) BreakOneSegment(this, points[count - 1], end, pieces);
}

// Offsetting.

short OffsetByRadius(CircleClass* circle, double r)
{
    if (circle == nullptr) return 0;
    // Here r is the new radius, not the offset distance. The definition points must follow it
    // before Regen at the end, and which of them move depends on the sub-kind.
    circle->Radius(r);
    const Pt3D c = circle->Center();
    auto radial = [&](long i, const Pt3D& from) { circle->SetPts(i, c + (circle->GetPts(i) - from) * r); };
    switch (circle->SubKind()) {
    case 2:
        circle->SetPts(1, circle->GetPts(0) + (circle->GetPts(1) - circle->GetPts(0)) * r);
        break;
    case 3:
    case 4:
    case 8:
        for (long i = 0; i < 3; ++i)
            radial(i, c);
        break;
    case 5:
    case 9:
        radial(1, c);
        break;
    case 6: {
        // Point 0 is the base for both other points and stays where it is.
        const Pt3D p0 = circle->GetPts(0);
        radial(1, p0);
        radial(2, p0);
        break;
    }
    case 7: {
        Pt3D d = circle->GetPts(1) - circle->GetPts(0);
        d.scale(r);
        circle->SetPts(0, c - d);
        circle->SetPts(1, c + d);
        break;
    }
    case 10: {
        // The vector from point 0 to point 1 is saved before point 0 moves, then added back so
        // that it keeps its length and direction.
        const Pt3D t = circle->GetPts(1) - circle->GetPts(0);
        radial(0, c);
        circle->SetPts(1, circle->GetPts(0) + t);
        radial(2, c);
        break;
    }
    default:
        break;
    }
    return circle->Regen();
}

CurveClass* CircleClass::Offset(short mode, double, double distance, const Pt3D&, const Pt3D& side)
{
    CircleClass* copy = plainCopy(this);
    if (copy == nullptr) return nullptr;
    // The offset curve takes the current pen and work layer, not those of the circle it came from.
    copy->m_flags.pen = ENT_State().linePen;
    copy->SetLayerId(layerlist != nullptr ? layerlist->GetWork() : 0);
    // The display options new entities take (as ENTU_InitFlags gives them).
    copy->m_flags.displayFlags = (globals != nullptr && ENT_State().showPoints) ? DISPLAY_ShowPoints : 0;
    const double r = m_data.Radius;
    if (mode == 1) {
        OffsetByRadius(copy, (side - m_data.Center).length());
    } else if (mode == 3) {
        Pt3D foot;
        copy->ProjectPoint(0, side, &foot, nullptr, nullptr);
        // The side point is inside when the step from foot to side runs against the outward
        // radius. With radius 5 and the side point 3 from the centre, a distance of 2 gives radius
        // 3, and a distance of 7 passes the centre and gives 2.
        const bool inside = dot(side - foot, foot - m_data.Center) < 0;
        OffsetByRadius(copy, inside ? std::fabs(r - distance) : r + distance);
    }
    // An offset that shrinks the circle to its centre has no result, so the copy is freed here.
    if (copy->Radius() < 1e-7) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Trimming an end.

short CircleClass::TrimCurve(const Pt3D& at, short end)
{
    const Pt3D c = m_data.Center;
    const Pt3D q = c + (at - c) * m_data.Radius;
    const bool start = end == 1;
    switch (m_flags.subType) {
    case 4:
    case 8:
        SetPts(start ? 0 : 2, q);
        break;
    case 5:
        if (end == 2) return 0; // its end follows from its sweep
        SetPts(1, q);
        break;
    case 6:
        if (end == 2)
            SetPts(2, at);
        else
            SetPts(1, q);
        break;
    case 9:
        SetPts(start ? 1 : 2, q);
        break;
    case 10: {
        // The distance between points 0 and 1 is measured before point 0 can move. Point 1 is then
        // rebuilt from it along the tangent at point 0.
        const double handle = (GetPts(0) - GetPts(1)).length();
        SetPts(start ? 0 : 2, q);
        const Pt3D p0 = GetPts(0);
        SetPts(1, p0 + (m_data.Normal ^ (p0 - c)) * handle);
        break;
    }
    default:
        return 0; // a full circle has no end to trim
    }
    Regen();
    return 1;
}

// Projection onto a plane.

Pt3D CheckTolerance(Pt3D v)
{
    // Expects a unit vector, of which at most one component can pass these tests. It removes small
    // rounding: (0.003, 0, 0.9999955) becomes (0, 0, 1).
    Pt3D r = v;
    if (v.z > 0.99999) r = Pt3D(0, 0, 1);
    if (v.y > 0.99999) r = Pt3D(0, 1, 0);
    if (v.x > 0.99999) r = Pt3D(1, 0, 0);
    if (v.z < -0.99999) r = Pt3D(0, 0, -1);
    if (v.y < -0.99999) r = Pt3D(0, -1, 0);
    if (v.x < -0.99999) r = Pt3D(-1, 0, 0);
    return r;
}

CurveClass* CircleClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short report)
{
    Pt3D n;
    GetPlane(&n, nullptr);
    n.normalize();
    const Pt3D pn = planeNormal.normal();
    const double x = dot(pn, n);
    // Parallel planes, facing either way within about 0.08 degrees, keep the circle a circle, so
    // moving its points and centre is enough.
    if (std::fabs(x) >= 0.999999) {
        CircleClass* copy = plainCopy(this);
        if (copy == nullptr) return nullptr;
        for (long i = 0; i < copy->GetNumDefPts(); ++i)
            copy->SetPts(i, V3ProjPtPlane(copy->GetPts(i), pn, planePoint));
        copy->Center(V3ProjPtPlane(copy->Center(), pn, planePoint));
        copy->Normal(CheckTolerance(copy->Normal()));
        copy->XAxis(CheckTolerance(copy->XAxis()));
        copy->Regen();
        return copy;
    }
    const auto newLine = KERNEL_EntityMakers().newLine;
    // A full circle seen edge-on becomes the line across its diameter. With normal Z, radius 5,
    // centre at the origin and a plane facing X, it runs from y = 5 to y = -5. An arc need not
    // span the diameter, so it goes to the kernel.
    if (std::fabs(x) < 1e-7 && m_data.Angle > 359.9999999 && newLine != nullptr) {
        const Pt3D d = (n ^ pn) * m_data.Radius;
        const Pt3D a = V3ProjPtPlane(m_data.Center + d, pn, planePoint);
        const Pt3D b = V3ProjPtPlane(m_data.Center - d, pn, planePoint);
        return asCurve(newLine(a, b));
    }
    EntData* out = nullptr;
    if (GEI_ProjectCurve(this, planePoint, planeNormal, report, &out) && out != nullptr) return asCurve(out);
    return nullptr;
}

// Tangent points.

short CircleClass::TangentPoints(Pt3D from, Pt3D* points, short* count)
{
    short localCount = 0;
    if (count == nullptr) count = &localCount;
    *count = 0;
    // The array must have room for two points, even when fewer are kept.
    if (points == nullptr) return 0;
    Pt3D c, n;
    double r = 0;
    GetInfo(&c, &n, &r, nullptr, nullptr);
    Pt3D found[2];
    if (!GEOMU_CirTangentFromPt(n, c, r, from, found)) return 0;
    points[0] = found[0];
    points[1] = found[1];
    *count = 2;
    if (IsFull()) return 2;
    short kept = 0;
    for (int i = 0; i < 2; ++i) {
        Pt3D foot;
        // Without extend, a tangent point off the arc is projected to one of its ends. A gap above
        // 0.01 therefore rejects it.
        ProjectPoint(0, found[i], &foot, nullptr, nullptr);
        // Kept points are packed to the front, so entries at or past the count are leftovers and
        // must not be read.
        if ((foot - found[i]).length() <= 0.01) points[kept++] = found[i];
    }
    *count = kept;
    return kept;
}
