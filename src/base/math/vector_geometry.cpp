// Vector geometry functions.
#include "base/math/vector_geometry.h"

#include "base/math/math_upcalls.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"

#include <cmath>

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
// Start of a nearest-point search and the empty box.
constexpr double kFar = 1e12;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float dot(const DPt3D& a, const DPt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// a + d·t, component-wise, in the precision of the point type.
template <typename Point, typename Real>
Point along(const Point& a, const Point& d, Real t)
{
    // Written by component because operator* on a point sets its length instead of scaling it.
    // With d = (3, 4, 0) and t = 0.5 this adds (1.5, 2, 0), where d * 0.5 would be (0.3, 0.4, 0).
    return Point(a.x + d.x * t, a.y + d.y * t, a.z + d.z * t);
}

template <typename Point, typename Real>
bool equalWithin(const Point& a, const Point& b, Real tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The foot of the perpendicular from p on the line a–b and its parameter;
// points within endTol of an end snap to it exactly; a line shorter than
// guard (squared) gives the parameter 0.
template <typename Point, typename Real>
Real projectOnLine(const Point& p, const Point& a, const Point& b, Point* out, Real endTol, Real guard)
{
    Point foot;
    Real t;
    if (equalWithin(p, a, endTol)) {
        foot = a;
        t = 0;
    } else if (equalWithin(p, b, endTol)) {
        foot = b;
        t = 1;
    } else {
        const Point d = b - a;
        const Real L = dot(d, d);
        // t is not clamped, so the foot can lie beyond either end. For p = (3, 4, 0) and the line
        // (0, 0, 0) to (10, 0, 0), L = 100, t = 30 / 100 = 0.3 and the foot is (3, 0, 0).
        t = L > guard ? dot(d, p - a) / L : 0;
        foot = along(a, d, t);
    }
    if (out)
        *out = foot;
    return t;
}

// Zero is a class of its own, so that V3LinePlnIntersect counts a single end lying on the plane as
// a crossing.
int signClass(double d) { return d < 0.0 ? -1 : (d > 0.0 ? 1 : 0); }

// The two coordinates of a point within coordinate plane 1 (y, z), 2 (x, z)
// or 3 (x, y).
struct PlaneCoords {
    double u, v;
};

PlaneCoords inPlane(const Pt3D& p, short plane)
{
    switch (plane) {
    case 1: return {p.y, p.z};
    case 2: return {p.x, p.z};
    default: return {p.x, p.y};
    }
}

void growBox(const Pt3D& q, Pt3D* min, Pt3D* max)
{
    // The sides are tested independently, because the first point put into an empty box must set
    // min and max alike.
    if (q.x < min->x) min->x = q.x;
    if (q.y < min->y) min->y = q.y;
    if (q.z < min->z) min->z = q.z;
    if (q.x > max->x) max->x = q.x;
    if (q.y > max->y) max->y = q.y;
    if (q.z > max->z) max->z = q.z;
}

template <typename Point>
void growExtents(Point* pts, long n, short init, short flags, Pt3D* min, Pt3D* max)
{
    // With no points the box stays as it was, even when init asks for a new one.
    if (!pts || n <= 0 || !min || !max)
        return;
    if (init) {
        *min = Pt3D(kFar, kFar, kFar);
        *max = Pt3D(-kFar, -kFar, -kFar);
    }
    if ((flags & V3_EXTENTS_IN_VIEW) != 0) {
        for (long i = 0; i < n; ++i) {
            Pt3D q(pts[i]);
            MATH_ModToView(1, &q);  // without a view the model coordinates stand
            growBox(q, min, max);
        }
        return;
    }
    // In locals, so that the loop keeps the box in registers (a growBox
    // through the pointers stores it at every point).
    Pt3D lo = *min, hi = *max;
    for (long i = 0; i < n; ++i)
        growBox(Pt3D(pts[i]), &lo, &hi);
    *min = lo;
    *max = hi;
}

} // namespace

// A true factor, unlike operator*: s = 2 turns (3, 0, 0) into (6, 0, 0), not (2, 0, 0). The result
// is complete before it is stored, so out may point to the input.
void V3ScalMult(double s, const Pt3D& a, Pt3D* out) { *out = Pt3D(s * a.x, s * a.y, s * a.z); }

void V3LinComb(double s, const Pt3D& a, double t, const Pt3D& b, Pt3D* out)
{
    *out = Pt3D(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z);
}

void V3AddScalMult(double s, const Pt3D& a, const Pt3D& b, Pt3D* out)
{
    *out = Pt3D(s * a.x + b.x, s * a.y + b.y, s * a.z + b.z);
}

void V3ElemMult(double s, const Pt3D& a, const Pt3D& b, Pt3D* out)
{
    *out = Pt3D(s * a.x * b.x, s * a.y * b.y, s * a.z * b.z);
}

void V3AffComb(double t, const Pt3D& a, const Pt3D& b, Pt3D* out) { *out = V3AffComb(t, a, b); }
Pt3D V3AffComb(double t, const Pt3D& a, const Pt3D& b) { return along(a, b - a, t); }
Pt3D V3VectorProductOfVectors(Pt3D a, Pt3D b) { return a ^ b; }

void V3SquaredLength(const Pt3D& a, double* out) { *out = dot(a, a); }
void V3SquaredLength(const DPt3D& a, float* out) { *out = dot(a, a); }

void V3DistSquared(const Pt3D& a, const Pt3D& b, double* out)
{
    const Pt3D d = a - b;
    *out = dot(d, d);
}

double V3Dist2Pts(const Pt3D& a, const Pt3D& b)
{
    const Pt3D d = a - b;
    return MATHU_sqrt(dot(d, d));
}

double V3Dist2Pts(const Pt3D& a, const Pt3D& b, double* out)
{
    const double d = V3Dist2Pts(a, b);
    if (out)
        *out = d;
    return d;
}

// The first point is stored before any distance is measured, so out must not point to p. The
// strict comparison keeps the first of equally near points, and pts[0] stands if none is nearer
// than kFar.
void V3GetClosestPt(const Pt3D& p, Pt3D* pts, long n, Pt3D* out)
{
    if (!pts || n < 1 || !out)
        return;
    *out = pts[0];
    double best = kFar;
    for (long i = 0; i < n; ++i) {
        const double d = V3Dist2Pts(p, pts[i]);
        if (d < best) {
            best = d;
            *out = pts[i];
        }
    }
}

double V3DistPtPlaneNormal(const Pt3D& p, const Pt3D& n, const Pt3D& o) { return dot(p - o, n); }

Pt3D V3ProjPtPlane(const Pt3D& p, const Pt3D& n, const Pt3D& o)
{
    // Needs a unit n: n * distance then has the length of the offset, and a negative distance
    // reverses it. For p = (1, 2, 5) and the plane z = 0 it subtracts (0, 0, 5).
    return p - n * V3DistPtPlaneNormal(p, n, o);
}

double V3DistPtPlane(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    // The cross product is taken at b, so the positive side is opposite to the one V3TriNormal(a,
    // b, c) points to. Points in one line give a null n and the distance 0.
    Pt3D n = (a - b) ^ (c - b);
    n.normalize();
    return dot(n, p - b);
}

Pt3D V3ProjPoint(const Pt3D& p, const Pt3D& dir, const Pt3D& n, const Pt3D& o)
{
    const double nd = dot(n, dir);
    // A direction parallel to the plane returns p unmoved. Otherwise p = (0, 0, 4) along (1, 0,
    // -1) onto z = 0 has nd = -1 and t = 4, landing at (4, 0, 0).
    if (std::fabs(nd) <= 1e-6)
        return p;
    return along(p, dir, (dot(n, o) - dot(n, p)) / nd);
}

double V3ProjPtToAxis(const Pt3D& p, const Pt3D& axis, Pt3D* out)
{
    const double aa = dot(axis, axis);
    // t counts axis lengths: axis (2, 0, 0) and p = (3, 1, 0) give 6 / 4 = 1.5. An almost null
    // axis gives 0.
    const double t = aa > 1e-9 ? dot(axis, p) / aa : 0.0;
    if (out)
        V3ScalMult(t, axis, out);
    return t;
}

double V3ProjPtToLine(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* out)
{
    return projectOnLine(p, a, b, out, 1e-6, 1e-9);
}

float V3ProjPtToLine(const DPt3D& p, const DPt3D& a, const DPt3D& b, DPt3D* out)
{
    return projectOnLine(p, a, b, out, 1e-4f, 1e-8f);
}

short V3LinePlnIntersect(const Pt3D& a, const Pt3D& b, const Pt3D& o, const Pt3D& n, Pt3D* out)
{
    const double da = dot(a - o, n);
    const double db = dot(b - o, n);
    // Ends on the same side, or both on the plane, give no crossing. Past this test the distances
    // cannot both be 0, so the division below has a nonzero divisor; da = -1 and db = 3 give t =
    // 0.25.
    if (signClass(da) == signClass(db))
        return 0;
    const double t = std::fabs(da) / (std::fabs(db) + std::fabs(da));
    if (out)
        *out = along(a, b - a, t);
    return 1;
}

short V3LineHalfPlane(const Pt3D& p, const Pt3D& a, const Pt3D& b, short plane)
{
    if (plane == 0) {
        Pt3D m = (p - a) ^ (b - a);
        m.normalize();
        plane = V3CalcDrop(&m);
    }
    if (plane < 1 || plane > 3)
        return 0;
    const PlaneCoords P = inPlane(p, plane), A = inPlane(a, plane), B = inPlane(b, plane);
    // l - h is the cross product of p - a and b - a in (u, v). For the line (0, 0) to (1, 0), p =
    // (0, 1) gives l = 0, h = 1 and the result -1. The sign belongs to the plane used, so compare
    // only results from the same plane.
    const double l = (P.u - A.u) * (B.v - A.v);
    const double h = (B.u - A.u) * (P.v - A.v);
    if (l > h)
        return 1;
    if (h > l)
        return -1;
    return 0;
}

short V3Intersect(Pt3D* seg, Pt3D* out, double* params, short plane, short unbounded, double /*unused*/)
{
    if (!seg)
        return 0;
    if (plane == 0) {
        // e1 vanishes for parallel segments, and e2 then supplies the normal of their common
        // plane. With all four points in one line both vanish and no crossing is reported.
        const Pt3D e1 = (seg[1] - seg[0]) ^ (seg[3] - seg[2]);
        const Pt3D e2 = (seg[1] - seg[0]) ^ (seg[2] - seg[1]);
        Pt3D e = e1.length() >= e2.length() ? e1 : e2;
        e.normalize();
        if (e.length() < 1e-4)
            return 0;
        plane = V3CalcDrop(&e);
    }
    PlaneCoords P[4];
    if (plane == 4) {
        Pt3D view[4] = {seg[0], seg[1], seg[2], seg[3]};
        if (!MATH_ModToView(4, view))
            return 0;
        for (int i = 0; i < 4; ++i)
            P[i] = {view[i].x, view[i].y};
    } else if (plane >= 1 && plane <= 3) {
        for (int i = 0; i < 4; ++i)
            P[i] = inPlane(seg[i], plane);
    } else {
        return 0;
    }
    const PlaneCoords r = {P[1].u - P[0].u, P[1].v - P[0].v};
    // s runs from the end of the second segment back to its start, so that D * r + E * s = P[2] -
    // P[0]. Segments (0, 0) to (4, 0) and (1, -1) to (1, 1) give B = -8, D = 0.25 and E = 0.5.
    const PlaneCoords s = {P[2].u - P[3].u, P[2].v - P[3].v};
    const double B = r.u * s.v - r.v * s.u;
    if (std::fabs(B) <= 1e-5)
        return 0;
    const double du = P[0].u - P[2].u, dv = P[0].v - P[2].v;
    const double D = (s.u * dv - s.v * du) / B;
    const double E = (du * r.v - r.u * dv) / B;
    if (!unbounded) {
        constexpr double kLow = -1e-6, kHigh = 1.000001;
        if (D < kLow || D > kHigh || E < kLow || E > kHigh)
            return 0;
    }
    // The point is taken on the first segment in space, so for skew segments it need not lie on
    // the second.
    if (out)
        *out = along(seg[0], seg[1] - seg[0], D);
    if (params) {
        params[0] = D;
        params[1] = E;
    }
    return 1;
}

short V3Colinear(const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    if (V3Dist2Pts(a, b) < 1e-6 || V3Dist2Pts(c, b) < 1e-6)
        return 1;
    Pt3D foot;
    V3ProjPtToLine(b, a, c, &foot);
    return V3Dist2Pts(b, foot) < 1e-6 ? 1 : 0;
}

short V3Colinear(const DPt3D& a, const DPt3D& b, const DPt3D& c)
{
    constexpr float kTol = 1e-6f;
    if ((a - b).length() < kTol || (c - b).length() < kTol)
        return 1;
    DPt3D foot;
    V3ProjPtToLine(b, a, c, &foot);
    return (b - foot).length() < kTol ? 1 : 0;
}

Pt3D V3TriNormal(const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    Pt3D n = (b - a) ^ (c - a);
    n.normalize();
    return n;
}

DPt3D V3TriNormal(const DPt3D& a, const DPt3D& b, const DPt3D& c)
{
    DPt3D n = (b - a) ^ (c - a);
    n.normalize();
    return n;
}

// The three points follow each other in cyclic order, which keeps the winding whichever edge has
// collapsed: p1 equal to p2 uses p2, p3, p4, and p2 equal to p3 uses p3, p4, p1.
Pt3D V3QuadNormal(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4)
{
    const auto apart = [](const Pt3D& a, const Pt3D& b) { return V3Dist2Pts(a, b) > 0.0; };
    if (apart(p2, p3)) {
        if (apart(p1, p2))
            return V3TriNormal(p1, p2, p3);
        if (apart(p3, p4))
            return V3TriNormal(p2, p3, p4);
    }
    return V3TriNormal(p3, p4, p1);
}

Pt3D V3GetPerpVec(Pt3D v)
{
    const auto zero = [](double c) { return std::fabs(c) < 1e-6; };
    if (zero(v.x))
        return Pt3D(1, 0, 0);  // also the answer for a null vector
    if (zero(v.y))
        return Pt3D(0, 1, 0);
    if (zero(v.z))
        return Pt3D(0, 0, 1);
    // v.z is not near 0 here, so the division holds: v = (1, 2, 4) gives (0, 1, -0.5), whose dot
    // product with v is 2 - 2 = 0. The result is not of unit length.
    return Pt3D(0, 1, -v.y / v.z);
}

// Picks the coordinate plane in which a figure with normal v projects largest. It overwrites *v
// with absolute values, so pass a temporary. Ties go to z, then y; (0.2, -0.9, 0.4) gives 2, the
// (x, z) plane.
short V3CalcDrop(Pt3D* v)
{
    v->x = std::fabs(v->x);
    v->y = std::fabs(v->y);
    v->z = std::fabs(v->z);
    if (v->z >= v->x && v->z >= v->y)
        return 3;
    if (v->y >= v->x)
        return 2;
    return 1;
}

double V3_2VecAngle(Pt3D a, Pt3D b)
{
    a.normalize();
    b.normalize();
    return MATHU_acos(dot(a, b)) * kRadToDeg;
}

double V3_3PtAngle(const Pt3D& a, const Pt3D& v, const Pt3D& b, const Pt3D& n)
{
    Pt3D u = a - v, w = b - v;
    u.normalize();
    w.normalize();
    // The size of the angle from the sine and cosine together, exact near 0
    // and 180 where the arc cosine alone loses its digits; the side from the
    // turn of u onto w about n, which tells the sides apart however close
    // to a full turn the angle is.
    const Pt3D turn = u ^ w;
    const double theta = std::atan2(turn.length(), dot(u, w)) * kRadToDeg;
    // Only the sign counts, so n may have any length but null. u = X, w = -Y and n = Z give turn =
    // -Z, theta = 90 and the result 270.
    const double side = dot(turn, n);
    return side < 0.0 ? 360.0 - theta : theta;
}

double V3_2PtAngle(const Pt3D& p, const Pt3D& q)
{
    Pt3D d = q - p;
    d.normalize();
    double theta = V3_3PtAngle(d, Pt3D(), MATH_ConstructionXAxis(), MATH_ConstructionNormal());
    const unsigned char subKind = MATH_ViewSubKind();
    if (subKind >= 1 && subKind <= 3 && d.z < 0.0)
        theta = -theta;
    return theta;
}

double V3VecAngle(Pt3D v)
{
    v.normalize();
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    double r;
    // The smallest component is ignored and the angle is measured in the plane of the other two,
    // so angles of vectors that fall into different planes do not compare.
    if (ax <= ay && ax <= az)
        r = MATHU_atan2(v.z, v.y);
    else if (ay <= ax && ay <= az)
        r = MATHU_atan2(v.z, v.x);
    else
        r = MATHU_atan2(v.y, v.x);
    return r * kRadToDeg;
}

void V3VecToAZEL(Pt3D v, double* az, double* el)
{
    if (!az || !el)
        return;
    v.normalize();
    const auto equals = [](double a, double b) { return !MATHU_ScalarChanged(a, b, 1e-14); };
    // At the poles the azimuth is undetermined and is set to 0.
    if (equals(v.z, 1.0)) {
        *az = 0.0;
        *el = 90.0;
        return;
    }
    if (equals(v.z, -1.0)) {
        *az = 0.0;
        *el = -90.0;
        return;
    }
    *el = MATHU_asin(v.z) * kRadToDeg;
    if (equals(v.x, 0.0))
        *az = v.y > 0.0 ? 90.0 : 270.0;
    else if (equals(v.y, 0.0))
        *az = v.x > 0.0 ? 0.0 : 180.0;
    else {
        *az = MATHU_atan(v.y / v.x) * kRadToDeg;
        // The arc tangent covers only -90 to 90, so the quadrant is restored here: (-1, 1, 0)
        // gives -45 + 180 = 135 and (1, -1, 0) gives -45 + 360 = 315.
        if (v.x < 0.0)
            *az += 180.0;
        else if (v.y < 0.0)
            *az += 360.0;
    }
}

Pt3D V3AzElToVec(double az, double el)
{
    const double a = az * kDegToRad, e = el * kDegToRad;
    const double ce = MATHU_cos(e);
    return Pt3D(ce * MATHU_cos(a), ce * MATHU_sin(a), MATHU_sin(e));
}

void V3SetAngle(Pt3D* a, Pt3D* b, double length, double angle)
{
    if (!a || !b)
        return;
    // A length of 0 keeps the present distance, which must be measured before *b is overwritten.
    if (length == 0.0)
        length = V3Dist2Pts(*a, *b);
    // Here operator* is wanted for setting the length, whatever the length of the axis. With X and
    // Z as construction axis and normal, a = (1, 0, 0), length 2 and angle 90 give start (3, 0, 0)
    // and *b = (1, 2, 0).
    const Pt3D start = *a + MATH_ConstructionXAxis() * length;
    Matrix4 turn;
    MAT_RotateArbAxis(*a, MATH_ConstructionNormal(), angle, &turn);
    *b = start * turn;
}

void V3GetDExtents(const Pt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max)
{
    growExtents(pts, n, init, flags, min, max);
}

void V3GetSExtents(DPt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max)
{
    growExtents(pts, n, init, flags, min, max);
}

void V3MultiListExtents(DPt3D* lists, short flags, Pt3D* min, Pt3D* max)
{
    if (!lists)
        return;
    // Counts are stored in the x of header entries: lists[0] holds the number of lists, and each
    // list is one header with its point count followed by its points.
    const long count = static_cast<long>(lists[0].x);
    long at = 1;
    for (long i = 0; i < count; ++i) {
        const long points = static_cast<long>(lists[at].x);
        if (points > 0) {
            // init is 0 so that the lists widen one common box; the caller must have set min and
            // max beforehand.
            V3GetSExtents(lists + at + 1, points, 0, flags, min, max);
            // With a header of 3 at index 1 the points are 2 to 4; at becomes 4 here and 5 after
            // the increment, the next header. An empty list advances by its header alone.
            at += points;
        }
        ++at;
    }
}
