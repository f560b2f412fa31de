// Circles and arcs built from other geometry: by centre and a point, three
// points, centre, start and sweep, from a circular spline, tangent to two or
// three curves, through points and tangent to curves; and the circle's
// analytic questions: whether a point lies on it, and where it meets another
// circle or a line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/circle.h"

namespace {

// Circles are built by working out defining points, a sub-kind and an axis, storing them in a
// CircleClass and calling Regen. The plane geometry sits in circleCircle and circleLine, which
// turn the circle's plane onto XY, solve there relative to the centre and turn the answers back.
// intersectExtended applies them to whole circles and infinite lines for the two-curve tangent
// constructions, while the public intersection calls can narrow the same points down to the arc or
// segment. Creators hand back the circle, or null on the failures they test for. Offset curves and
// helper lines made along the way are deleted here.
double dot(const Pt3D& a, const Pt3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Goes by the type tag and accepts null, so a caller can test and static_cast in one step.
bool isCircle(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_CIRCLE;
}

// The line formulas read points 0 and 1 and nothing else, so a line with more points must not
// pass; intersectExtended leaves it to the kernel.
bool isTwoPointLine(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2;
}

// The rotation that turns n onto +Z, and back; the identity for +Z itself.
struct PlaneFrame {
    explicit PlaneFrame(const Pt3D& n)
    {
        const Pt3D z(0, 0, 1);
        const Pt3D u = n.normal();
        // The sign of z matters: (0, 0, -1) also has zero x and y but still needs the half turn.
        if (!(u.x == 0 && u.y == 0 && u.z > 0)) {
            toZ = Matrix4(u, z);
            fromZ = Matrix4(z, u);
        }
    }
    Matrix4 toZ, fromZ;
};

// Where two coplanar full circles meet: 0, 1 or 2 points; -1 when their
// planes are not parallel. Concentric circles meet nowhere.
long circleCircle(const Pt3D& ca, const Pt3D& na, double ra, const Pt3D& cb, const Pt3D& nb, double rb,
                  Pt3D* out)
{
    // The absolute value lets opposite normals pass as parallel. The limit 0.9999 allows a tilt of
    // about 0.8 degrees.
    if (std::fabs(dot(na.normal(), nb.normal())) < 0.9999) return -1;
    const PlaneFrame frame(na);
    // Subtracting the image of the origin leaves the pure rotation, whatever offset the matrix
    // carries. d is the second centre seen from the first; its z is not used below, but the 3D
    // distance check on the results still feels a height difference.
    const Pt3D d = (cb - ca) * frame.toZ - Pt3D() * frame.toZ;
    const double f = d.x * d.x + d.y * d.y;
    // f is a squared distance, so centres closer than about 0.0003 count as concentric. This also
    // keeps f from being a zero divisor below.
    if (f < 1e-7) return 0;
    const double dist = std::sqrt(f);
    const bool touching = std::fabs(ra + rb - dist) < 1e-6;
    if (!touching && (dist - rb > ra + 1e-7 || ra - 1e-7 > dist + rb)) return 0;
    // h and s are fractions of d: h along the line of centres to the common chord, s sideways from
    // it. With ra = rb = 5 and d = (6, 0), f = 36, h = 0.5 and s = sqrt(25/36 - 0.25) = 0.667,
    // giving (3, 4) and (3, -4).
    const double h = ((ra * ra - rb * rb) / f + 1) / 2;
    const double s2 = ra * ra / f - h * h;
    // For touching circles rounding can push s2 just below zero; it then counts as zero and both
    // candidates fall on the line of centres.
    const double s = s2 > 0 ? std::sqrt(s2) : 0;
    const Pt3D local[2] = {Pt3D(h * d.x - s * d.y, h * d.y + s * d.x, 0),
                           Pt3D(h * d.x + s * d.y, h * d.y - s * d.x, 0)};
    const Pt3D origin = Pt3D() * frame.fromZ;
    // Only points on both circles count: a circle inside the other gives
    // candidates that lie on neither.
    long kept = 0;
    for (int i = 0; i < 2; ++i) {
        const Pt3D p = ca + (local[i] * frame.fromZ - origin);
        if (std::fabs((p - ca).length() - ra) > 1e-5 || std::fabs((p - cb).length() - rb) > 1e-5) continue;
        // Touching circles give the same point twice; candidates within 1e-4 of each other are
        // kept as one.
        if (kept == 1 && (p - out[0]).length() <= 1e-4) continue;
        out[kept++] = p;
    }
    return kept;
}

// Where the infinite line through l0, l1 in the circle's plane meets the
// full circle: 0 when it passes by, 1 when it touches, else 2.
long circleLine(const Pt3D& c, const Pt3D& n, double r, const Pt3D& l0, const Pt3D& l1, Pt3D* out)
{
    const PlaneFrame frame(n);
    const Pt3D origin = Pt3D() * frame.toZ;
    // Both line points are taken relative to the centre, so the circle sits at the origin of the
    // working plane.
    const Pt3D g = (l0 - c) * frame.toZ - origin, k = (l1 - c) * frame.toZ - origin;
    if ((g - k).length() <= 1e-6) return 0;
    Pt3D u(k.x - g.x, k.y - g.y, 0);
    // A line running along the normal has no direction left once z is dropped.
    if (!u.normalize()) return 0;
    const double p = g.x * u.y - g.y * u.x; // signed distance of the centre from the line
    // The point of the line nearest the centre. For g = (-5, 3) and u = (1, 0), p is -3 and the
    // foot is (0, 3); with r = 5, left is 16 and s is 4, so the line meets the circle at (-4, 3)
    // and (4, 3).
    const Pt3D foot(p * u.y, -p * u.x, 0);
    const double left = r * r - p * p;
    const Pt3D back = Pt3D() * frame.fromZ;
    auto place = [&](const Pt3D& local) { return c + (local * frame.fromZ - back); };
    // This test must come before the sign test: a tangent line whose left is slightly negative
    // from rounding still yields its one point. The tolerance grows with the squared radius, so
    // large circles are not held to an absolute limit.
    if (std::fabs(left) <= 1e-10 * std::max(1.0, r * r)) {
        out[0] = place(Pt3D(foot.x, foot.y, g.z));
        return 1;
    }
    if (left < 0) return 0;
    const double s = std::sqrt(left);
    // The two points come in the direction from l0 to l1, and out needs room for both.
    out[0] = place(Pt3D(foot.x - s * u.x, foot.y - s * u.y, g.z));
    out[1] = place(Pt3D(foot.x + s * u.x, foot.y + s * u.y, g.z));
    return 2;
}

// Two infinite lines in a plane.
long lineLine(EntData* a, EntData* b, Pt3D* out)
{
    Pt3D seg[4] = {a->GetPts(0), a->GetPts(1), b->GetPts(0), b->GetPts(1)};
    return V3Intersect(seg, out, nullptr, 0, 1) ? 1 : 0;
}

// Where two curves meet when lines and circles are taken whole (the
// extension the tangent constructions need); other curves through the
// kernel. At most `room` points.
long intersectExtended(EntData* a, EntData* b, Pt3D* out, long room)
{
    Pt3D found[50];
    long n = 0;
    if (isCircle(a) && isCircle(b)) {
        auto* ca = static_cast<CircleClass*>(a);
        auto* cb = static_cast<CircleClass*>(b);
        // circleCircle answers -1 for planes that are not parallel; here that simply means no
        // points.
        n = std::max(0L, circleCircle(ca->Center(), ca->Normal(), ca->Radius(), cb->Center(), cb->Normal(),
                                      cb->Radius(), found));
    } else if (isCircle(a) && isTwoPointLine(b)) {
        auto* c = static_cast<CircleClass*>(a);
        n = circleLine(c->Center(), c->Normal(), c->Radius(), b->GetPts(0), b->GetPts(1), found);
    } else if (isTwoPointLine(a) && isCircle(b)) {
        auto* c = static_cast<CircleClass*>(b);
        n = circleLine(c->Center(), c->Normal(), c->Radius(), a->GetPts(0), a->GetPts(1), found);
    } else if (isTwoPointLine(a) && isTwoPointLine(b)) {
        n = lineLine(a, b, found);
    } else {
        if (!GEI_CurveCurveIntersect(a, b, nullptr, found, &n)) n = 0;
        // The count comes from the kernel, so it is held to the size of found before it drives the
        // copy.
        n = std::clamp(n, 0L, 50L);
    }
    n = std::min(n, room);
    std::copy(found, found + n, out);
    return n;
}

// The circle through the three points as the sub-kind, regenerated;
// deleted and null when that fails.
CircleClass* regenerated(CircleClass* circle, const Pt3D* pts, unsigned char kind)
{
    // Takes over the circle passed in: after a failed Regen the pointer is dead, and callers must
    // use the returned value instead.
    circle->m_flags.SetSubType(kind);
    circle->AssignPts(pts, 3);
    if (circle->Regen()) return circle;
    delete circle;
    return nullptr;
}

bool commonNormal(EntData* a, EntData* b, Pt3D* n)
{
    qozList curves;
    curves.Add(a);
    curves.Add(b);
    // The tangent constructions offset both curves about this one normal, so they give up when
    // none is found for the pair.
    return GEOMU_NormFromList(&curves, n) != 0;
}

} // namespace

// Simple creators.

CircleClass* CIRCLE_CreateCenterPtOn(Pt3D* pts)
{
    if (pts == nullptr) return nullptr;
    auto* circle = new CircleClass();
    // Two points do not fix a plane, so the current construction plane supplies the axis, or +Z
    // when there is none.
    circle->SetAxis(cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1));
    circle->m_flags.SetSubType(2);
    circle->AssignPts(pts, 2);
    circle->Angle(360);
    // pts[0] is the centre and pts[1] a point on the circle.
    circle->Radius((pts[0] - pts[1]).length());
    circle->Regen();
    return circle;
}

// Mode 5 reads centre and point and ignores the circle and normal arguments; mode 1 makes the full
// circle through three points, and other modes make the arc. A circle passed in is refilled and
// returned, otherwise a new one is made.
CircleClass* CIRCLE_Create3Pt(Pt3D* pts, short mode, CircleClass* circle, Pt3D* normal)
{
    if (pts == nullptr) return nullptr;
    if (mode == 5) {
        CircleClass* made = CIRCLE_CreateCenterPtOn(pts);
        if (made != nullptr) made->Regen();
        return made;
    }
    // Without a given normal the order of the points decides it: (1, 0, 0), (0, 1, 0), (-1, 0, 0)
    // run counter-clockwise and give +Z.
    Pt3D n = normal != nullptr ? *normal : ((pts[2] - pts[1]) ^ (pts[0] - pts[1])).normal();
    Pt3D centre;
    double radius = 0;
    // Leaves before anything is allocated or the caller's circle is touched, so a failure changes
    // nothing.
    if (!CIRCLE_Calc3PtRadius(n, pts[0], pts[1], pts[2], &centre, &radius)) return nullptr;
    if (circle == nullptr) circle = new CircleClass();
    double sweep = 360;
    if (mode == 1) {
        circle->m_flags.SetSubType(3);
    } else {
        sweep = circle_FindNumDegrees(pts[0], pts[1], pts[2], centre);
        circle->m_flags.SetSubType(8);
    }
    circle->AssignPts(pts, 3);
    circle->SetAxis(n);
    circle->Center(centre);
    circle->Radius(radius);
    circle->Angle(sweep);
    circle->Regen();
    return circle;
}

// pts[0] and pts[1] give the radius by their distance, xDirection the zero direction and hint the
// side the normal should face. Null when the circle does not regenerate.
CircleClass* CIRCLE_Create2PtAngle(Pt3D* pts, const Pt3D& hint, const Pt3D& xDirection, double sweep,
                                   unsigned char resolution)
{
    if (pts == nullptr) return nullptr;
    auto* circle = new CircleClass();
    // Values above 5 are replaced by 2 rather than cut to 5.
    circle->m_flags.resolution = resolution <= 5 ? resolution : 2;
    circle->m_flags.SetSubType(5);
    circle->AssignPts(pts, 2);
    circle->Angle(sweep);
    circle->Radius((pts[0] - pts[1]).length());
    const Pt3D x = xDirection.normal();
    circle->XAxis(x);
    // The double cross product keeps the part of hint square to x. With x = (1, 0, 0) and hint =
    // (0.6, 0, 0.8) it gives (0, 0, 0.8), which normalises to +Z. A hint along x leaves no normal
    // to find.
    circle->Normal((x ^ (hint.normal() ^ x)).normal());
    if (!circle->Regen()) {
        delete circle;
        return nullptr;
    }
    return circle;
}

// Fits a circle through three samples and accepts it if fifty samples stay within tolerance of its
// radius. The curve itself is neither changed nor deleted.
CircleClass* CIRCLE_SplineToCircle(CurveClass* curve, double tolerance)
{
    if (curve == nullptr) return nullptr;
    Pt3D q[4];
    // The circle is fitted to the first three samples. The end is left out of the fit because on a
    // closed curve it coincides with the start.
    const double at[4] = {0, 0.3, 0.6, 1};
    for (int i = 0; i < 4; ++i)
        if (!curve->CalcOnePoint(1, at[i], &q[i], nullptr)) return nullptr;
    const double gap = (q[0] - q[3]).length();
    const Pt3D n = V3TriNormal(q[0], q[1], q[2]);
    Pt3D centre;
    double radius = 0;
    if (!CIRCLE_Calc3PtRadius(n, q[0], q[1], q[2], &centre, &radius)) return nullptr;
    for (int i = 0; i < 50; ++i) {
        Pt3D p;
        // Dividing by 49 makes the fifty samples include both ends of the curve.
        if (!curve->CalcOnePoint(1, i / 49.0, &p, nullptr)) return nullptr;
        if (std::fabs((p - centre).length() - radius) > tolerance) return nullptr;
    }
    auto* circle = new CircleClass();
    // Ends that lie apart make an arc, whose middle point at 0.3 tells which way round it runs.
    // Ends closer than 1e-4 make a full circle from centre and start.
    if (gap >= 1e-4) {
        Pt3D pts[3] = {q[0], q[1], q[3]};
        circle->m_flags.SetSubType(8);
        circle->AssignPts(pts, 3);
    } else {
        Pt3D pts[2] = {centre, q[0]};
        circle->m_flags.SetSubType(2);
        circle->AssignPts(pts, 2);
    }
    circle->SetAxis(n);
    circle->Regen();
    return circle;
}

// Tangent constructions.

CircleClass* CIRCLE_2Tangents(double r, EntData** curves, Pt3D pick, short arc)
{
    if (curves == nullptr || curves[0] == nullptr || curves[1] == nullptr) return nullptr;
    Pt3D n;
    if (!commonNormal(curves[0], curves[1], &n)) return nullptr;
    auto* a = dynamic_cast<CurveClass*>(curves[0]);
    auto* b = dynamic_cast<CurveClass*>(curves[1]);
    if (a == nullptr || b == nullptr) return nullptr;
    // A circle of radius r touching a curve has its centre at distance r from it, so the centre is
    // sought where the two offsets meet. The pick steers both offsets.
    CurveClass* oa = a->Offset(3, 0.01, r, n, pick);
    CurveClass* ob = b->Offset(3, 0.01, r, n, pick);
    CircleClass* result = nullptr;
    Pt3D points[50];
    const long count = (oa && ob) ? intersectExtended(oa, ob, points, 50) : 0;
    if (count > 0) {
        Pt3D centre;
        // Several meeting points are possible; the one nearest the pick becomes the centre.
        V3GetClosestPt(pick, points, count, &centre);
        Pt3D t1, t2;
        a->ProjectPoint(1, centre, &t1, nullptr, nullptr);
        b->ProjectPoint(1, centre, &t2, nullptr, nullptr);
        const double d = (t1 - centre).length();
        const Pt3D m((t1.x + t2.x) / 2, (t1.y + t2.y) / 2, (t1.z + t2.z) / 2);
        // The arc's middle point is taken from the centre towards the midpoint of the tangent
        // points, so the arc runs on the side facing the curves. For the x and y axes with r = 2
        // and centre (2, 2), the tangent points are (2, 0) and (0, 2), and the direction (-1, -1)
        // points into the corner.
        Pt3D toMid = m - centre;
        toMid.scale(d);
        Pt3D pts[3] = {t1, centre + toMid, t2};
        result = CIRCLE_Create3Pt(pts, arc ? 2 : 1, nullptr, &n);
    }
    delete oa;
    delete ob;
    return result;
}

// Collects the circles of radius r for several offset pairs instead of choosing one by the pick.
// The circles written to out belong to the caller, and the count is zeroed before the other
// arguments are checked.
void CIRCLE_2Tangents_variants(double r, EntData** curves, Pt3D pick, short, CircleClass** out, long* count,
                               long capacity)
{
    if (count == nullptr) return;
    *count = 0;
    if (curves == nullptr || out == nullptr || curves[0] == nullptr || curves[1] == nullptr) return;
    Pt3D n;
    if (!commonNormal(curves[0], curves[1], &n)) return;
    auto* a = dynamic_cast<CurveClass*>(curves[0]);
    auto* b = dynamic_cast<CurveClass*>(curves[1]);
    if (a == nullptr || b == nullptr) return;
    std::vector<std::pair<double, double>> distances = {{r, r}};
    if (isCircle(a) && isCircle(b)) {
        const double r0 = static_cast<CircleClass*>(a)->Radius(), r1 = static_cast<CircleClass*>(b)->Radius();
        // For a circle of radius r0, offsetting by r leads to r0 + r, where the new circle touches
        // from outside, and by r - 2 * r0 to r - r0, where it encloses the old one. With r = 10
        // and r0 = 3 these are 13 and 7. The mixed pairs below enclose one circle and touch the
        // other from outside.
        distances.push_back({r - 2 * r0, r - 2 * r1});
        distances.push_back({r, r - 2 * r1});
        distances.push_back({r - 2 * r0, r});
    }
    for (const auto& [da, db] : distances) {
        CurveClass* oa = a->Offset(3, 1e-14, da, n, pick);
        CurveClass* ob = b->Offset(3, 1e-14, db, n, pick);
        if (oa != nullptr && ob != nullptr) {
            Pt3D points[50];
            const long found = intersectExtended(oa, ob, points, 50);
            // Stops at capacity without an error, so a count equal to capacity may mean that
            // further solutions were left out.
            for (long i = 0; i < found && *count < capacity; ++i)
                out[(*count)++] = new CircleClass(points[i], r, n);
        }
        delete oa;
        delete ob;
    }
}

// The kernel finds the circle. Without arc it is returned as it came; with arc it is redefined by
// its tangent points, and a failed projection deletes it and returns null.
CircleClass* CIRCLE_3Tangents(EntData** curves, Pt3D* picks, short arc)
{
    if (curves == nullptr || picks == nullptr) return nullptr;
    EntData* three[3] = {curves[0], curves[1], curves[2]};
    EntData* out = nullptr;
    if (!GEI_CircleFrom3Curves(three, picks, &out) || out == nullptr) return nullptr;
    // The kernel hands back a general entity; one that is not a circle is deleted, since the cast
    // below would be wrong for it.
    if (!isCircle(out)) {
        delete out;
        return nullptr;
    }
    auto* circle = static_cast<CircleClass*>(out);
    if (arc) {
        // The arc through the three tangent points in the curves' order.
        Pt3D touch[3];
        for (int i = 0; i < 3; ++i) {
            auto* curve = dynamic_cast<CurveClass*>(three[i]);
            if (curve == nullptr || !curve->ProjectPoint(1, circle->Center(), &touch[i], nullptr, nullptr)) {
                delete circle;
                return nullptr;
            }
        }
        // The order of the picks, not of the tangent points, sets the axis and with it the arc's
        // sense.
        const Pt3D n = ((picks[0] - picks[1]) ^ (picks[2] - picks[1])).normal();
        circle->m_flags.SetSubType(4);
        circle->AssignPts(touch, 3);
        circle->SetAxis(n);
        circle->Regen();
    }
    return circle;
}

// pts[0] is a first guess for the tangent point, while pts[1] and pts[2] stay as given. The circle
// through all three supplies a centre, and that centre's foot on the curve then replaces pts[0].
CircleClass* CIRCLE_1Tangent(EntData* curve, Pt3D* pts, short arc)
{
    auto* tangentTo = dynamic_cast<CurveClass*>(curve);
    if (tangentTo == nullptr || pts == nullptr) return nullptr;
    CircleClass* circle = regenerated(new CircleClass(), pts, 3);
    if (circle == nullptr) return nullptr;
    Pt3D foot;
    tangentTo->ProjectPoint(1, circle->Center(), &foot, nullptr, nullptr);
    Pt3D defining[3] = {foot, pts[1], pts[2]};
    // regenerated deletes the circle if this second step fails, so nothing is left to free here.
    return regenerated(circle, defining, arc ? 4 : 3);
}

// Finds the foot of centre on the curve. A circle has a second such point diametrically opposite,
// and near chooses between the two. Returns 0 when the first projection fails.
short GetProjPt(CurveClass* curve, Pt3D centre, Pt3D near, Pt3D& out)
{
    if (curve == nullptr || !curve->ProjectPoint(0, centre, &out, nullptr, nullptr)) return 0;
    if (isCircle(curve)) {
        const Pt3D cc = static_cast<CircleClass*>(curve)->Center();
        const Pt3D opposite = cc - (out - cc);
        Pt3D foot;
        curve->ProjectPoint(0, opposite, &foot, nullptr, nullptr);
        // The opposite point must lie on the curve itself, since an arc may not reach that far.
        // For a circle of radius 2 about the origin and centre (5, 0), out is (2, 0) and opposite
        // (-2, 0); with near at (-3, 0) the distances are 5 and 1, so opposite wins.
        if ((foot - opposite).length() <= 0.005 && (opposite - near).length() < (out - near).length())
            out = opposite;
    }
    return 1;
}

// Finds by repetition a circle touching both curves and passing through pts[1]. The first and
// third defining points slide along their curves, while pts[1] stays fixed. Null when ten passes
// do not settle.
CircleClass* CIRCLE_2TanPtOn(CurveClass* first, CurveClass* second, Pt3D* pts, short arc)
{
    if (first == nullptr || second == nullptr || pts == nullptr) return nullptr;
    CircleClass* circle = regenerated(new CircleClass(), pts, 3);
    if (circle == nullptr) return nullptr;
    for (int pass = 0; pass < 10; ++pass) {
        Pt3D f1, f2;
        // near is the caller's original point in every pass, so the choice of side on a circle
        // does not drift with the moving solution.
        if (!GetProjPt(first, circle->Center(), pts[0], f1)) continue;
        circle->SetPts(0, f1);
        // Regenerating between the two steps lets the second foot be taken from the centre already
        // corrected for the first curve.
        circle->Regen();
        if (!GetProjPt(second, circle->Center(), pts[2], f2)) continue;
        circle->SetPts(2, f2);
        circle->m_flags.SetSubType(arc ? 4 : 3);
        if (!circle->Regen()) continue;
        Pt3D g1, g2;
        // Settled when the new centre projects back onto the defining points within 1e-5: each
        // radius then meets its curve at the foot, which is the condition for touching.
        if (GetProjPt(first, circle->Center(), circle->GetPts(0), g1) &&
            GetProjPt(second, circle->Center(), circle->GetPts(2), g2) &&
            (g1 - circle->GetPts(0)).length() <= 1e-5 && (g2 - circle->GetPts(2)).length() <= 1e-5)
            return circle;
    }
    delete circle;
    return nullptr;
}

// Questions.

short PointOnCircle(CircleClass* circle, const Pt3D& p, double* t, short checkRadius)
{
    if (circle == nullptr) return 0;
    const Pt3D c = circle->Center();
    // With checkRadius off, just the direction from the centre is judged, not the distance.
    if (checkRadius && std::fabs((p - c).length() - circle->Radius()) > 1e-5) return 0;
    const unsigned char k = circle->SubKind();
    const double sweep = circle->Angle();
    if (k == 1 || k == 2 || k == 3 || k == 7 || std::fabs(sweep) >= 359.9999) {
        // A full circle's parameter runs from its 0-degree point.
        if (t) *t = circle->AngleOf(p) / 360.0;
        return 1;
    }
    const Pt3D s = circle->StartPt(), e = circle->EndPt();
    // The ends are answered directly, so t is exactly 0 or 1 there and not a rounded quotient.
    if (p == s) {
        if (t) *t = 0;
        return 1;
    }
    if (p == e) {
        if (t) *t = 1;
        return 1;
    }
    const Pt3D n = circle->Normal();
    const double a = CIRCLE_AngleAbout(s - c, p - c, n);
    const double b = CIRCLE_AngleAbout(p - c, e - c, n);
    // On the arc, the angle from the start and the angle on to the end add up to the sweep: for a
    // sweep of 90 and a point at 30, 30 + 60 = 90 and t is 0.333. t is written even when the
    // answer turns out to be 0.
    if (t) *t = std::fabs(a / sweep);
    return std::fabs(std::fabs(a + b) - sweep) < 1e-5 ? 1 : 0;
}

// Returns -1 for planes that are not parallel, 0 for bad arguments or full circles that do not
// meet, and 1 when the full circles meet. The points are then filtered by both arcs, so 1 can come
// with a count of 0. points needs room for two.
short CIRCLE_Intersect(CircleClass* a, CircleClass* b, long* count, Pt3D* points)
{
    if (count == nullptr || points == nullptr || a == nullptr || b == nullptr) return 0;
    *count = 0;
    Pt3D found[2];
    const long n =
        circleCircle(a->Center(), a->Normal(), a->Radius(), b->Center(), b->Normal(), b->Radius(), found);
    if (n < 0) return -1;
    if (n == 0) return 0;
    for (long i = 0; i < n; ++i)
        if (PointOnCircle(a, found[i], nullptr, 1) && PointOnCircle(b, found[i], nullptr, 1))
            points[(*count)++] = found[i];
    return 1;
}

short CIRCLE_LineIntersect(CircleClass* circle, Pt3D* line, short extend, long* count, Pt3D* points)
{
    if (count == nullptr || points == nullptr || circle == nullptr || line == nullptr) return 0;
    *count = 0;
    const Pt3D c = circle->Center(), n = circle->Normal().normal();
    const double d0 = V3DistPtPlaneNormal(line[0], n, c), d1 = V3DistPtPlaneNormal(line[1], n, c);
    // Both ends must lie within 1e-5 of the circle's plane for the plane formula to apply.
    if (std::fabs(d0) <= 1e-5 && std::fabs(d1) <= 1e-5) {
        Pt3D found[2];
        // A line that passes the circle meets it nowhere, one that touches
        // it once.
        const long made = circleLine(c, n, circle->Radius(), line[0], line[1], found);
        // With extend the line is infinite and the circle whole, so neither the segment nor the
        // sweep is checked.
        if (extend) {
            std::copy(found, found + made, points);
            *count = made;
            return made > 0 ? 1 : 0;
        }
        for (long i = 0; i < made; ++i) {
            Pt3D foot;
            const double u = V3ProjPtToLine(found[i], line[0], line[1], &foot);
            // u runs from 0 at line[0] to 1 at line[1]; the small slack keeps a hit exactly on an
            // end from being lost to rounding.
            if (u < -1e-9 || u > 1 + 1e-9 || !PointOnCircle(circle, found[i], nullptr, 1)) continue;
            points[(*count)++] = found[i];
        }
        return *count > 0 ? 1 : 0;
    }
    // A line that leaves the plane: the kernel decides.
    const auto newLine = KERNEL_EntityMakers().newLine;
    if (newLine == nullptr) return 0;
    EntData* temp = newLine(line[0], line[1]);
    if (temp == nullptr) return 0;
    Pt3D found[50];
    long n50 = 0;
    const short hit = GEI_CurveCurveIntersect(temp, circle, nullptr, found, &n50);
    delete temp;
    // A line meets a circle in at most two points, and the caller's array is filled on that basis
    // in both branches.
    n50 = std::clamp(n50, 0L, 2L);
    std::copy(found, found + n50, points);
    *count = n50;
    return hit && n50 > 0 ? 1 : 0;
}

// Spreads count points over a full turn with both ends included: 5 points stand 90 degrees apart
// and the last returns to the first.
void CIRCLE_CalcPts(const Pt3D& centre, double radius, const Pt3D& normal, long count, Pt3D* out)
{
    if (out == nullptr || count < 1) return;
    // The reference direction must not lie along the normal.
    Pt3D first = normal ^ Pt3D(1, 2, 3).normal();
    // A normal along (1, 2, 3) makes the first cross product vanish, so (3, 2, 1) steps in. The
    // limit scales with the length of the normal.
    if (first.length() < 1e-9 * std::max(1.0, normal.length())) first = normal ^ Pt3D(3, 2, 1).normal();
    out[0] = centre + first * radius;
    Matrix4 step;
    // A count of 1 is caught before the division by count - 1. If no rotation can be made, the
    // remaining points repeat the first.
    if (count < 2 || !MAT_RotateArbAxis(centre, normal, 360.0 / (count - 1), &step)) {
        for (long i = 1; i < count; ++i)
            out[i] = out[0];
        return;
    }
    for (long i = 1; i < count; ++i)
        out[i] = out[i - 1] * step;
}

// Turns first about the axis through centre in equal steps, both ends included: 4 points over 90
// degrees stand at 0, 30, 60 and 90. A single point, or an axis that gives no rotation, yields
// copies of first.
void CIRCLE_CalcPtsAngles(const Pt3D& centre, const Pt3D& first, short count, double angle, const Pt3D& axis,
                          Pt3D* out)
{
    if (out == nullptr || count < 1) return;
    out[0] = first;
    Matrix4 step;
    if (count < 2 || !MAT_RotateArbAxis(centre, axis, angle / (count - 1), &step)) {
        for (short i = 1; i < count; ++i)
            out[i] = first;
        return;
    }
    // Each point is turned from the one before, so rounding adds up along the row and the order of
    // the loop matters.
    for (short i = 1; i < count; ++i)
        out[i] = out[i - 1] * step;
}
