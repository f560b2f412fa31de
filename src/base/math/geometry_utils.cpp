// Small geometric chores on points and normals: boxes, normals and axes,
// planes, areas and centroids, clean-up and chaining of point lists.
#include "base/math/geometry_utils.h"

#include "base/math/math_upcalls.h"
#include "base/math/math_upcalls.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/math/work_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Every coordinate differs by less than 1e-6.
bool coincide(const Pt3D& a, const Pt3D& b) { return a == b; }

double l1(const Pt3D& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

// Drawing mode of the chaining routines' feedback lines.
constexpr short kFeedbackMode = 2;

void drawLink(const Pt3D& a, const Pt3D& b)
{
    Pt3D link[2] = {a, b};
    GEOM_DrawLine(2, link, kFeedbackMode);
}

}  // namespace

// Corners 0 to 3 run round the face y = min.y and 4 to 7 repeat that order at y = max.y, so box[i
// + 4] is box[i] moved along y.
short GEOMU_ExtentsToBox(const Pt3D& min, const Pt3D& max, Pt3D* box)
{
    if (!box)
        return 0;
    const double x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    box[0] = Pt3D(x0, y0, z0);
    box[1] = Pt3D(x1, y0, z0);
    box[2] = Pt3D(x1, y0, z1);
    box[3] = Pt3D(x0, y0, z1);
    box[4] = Pt3D(x0, y1, z0);
    box[5] = Pt3D(x1, y1, z0);
    box[6] = Pt3D(x1, y1, z1);
    box[7] = Pt3D(x0, y1, z1);
    return 1;
}

short GEOMU_BoxToExtents(Pt3D* box, Pt3D* min, Pt3D* max)
{
    if (!box || !min || !max)
        return 0;
    // The corners may come in any order, but coordinates are expected within ±1e12, the starting
    // bounds. Gathering in locals lets min and max point into box.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    for (int i = 0; i < 8; ++i) {
        lo.x = std::min(lo.x, box[i].x);
        lo.y = std::min(lo.y, box[i].y);
        lo.z = std::min(lo.z, box[i].z);
        hi.x = std::max(hi.x, box[i].x);
        hi.y = std::max(hi.y, box[i].y);
        hi.z = std::max(hi.z, box[i].z);
    }
    *min = lo;
    *max = hi;
    return 1;
}

// Builds the closed outline of a rectangle with a and b as opposite corners, after MATH_ModToView
// has converted them; rect needs room for five points. If they become (1, 2, 0) and (5, 7, 0),
// rect[1] is (5, 2, 0) and rect[3] is (1, 7, 0).
short GEOMU_CalcCorners(const Pt3D& a, const Pt3D& b, Pt3D* rect)
{
    if (!rect)
        return 1;
    rect[0] = a;
    rect[1] = Pt3D();
    rect[2] = b;
    MATH_ModToView(3, rect);
    const Pt3D corner = rect[2];
    V3ProjPtToLine(rect[0], corner, corner + Pt3D(0, 1, 0), &rect[1]);
    V3ProjPtToLine(rect[0], corner, corner + Pt3D(1, 0, 0), &rect[3]);
    rect[4] = rect[0];
    return 1;
}

// Crosses the first edge of usable length with the later ones until one is not parallel to it, so
// repeated and collinear leading points are passed over. The sign follows that first turn: edges
// along +x and then +y give +z. Points on one line give 0 and leave *normal as it was.
short GEOMU_NormFromPts(Pt3D* pts, long n, Pt3D* normal)
{
    if (!pts || !normal || n <= 2)
        return 0;
    constexpr double kTiny = 1e-7;
    Pt3D r;
    bool haveReference = false;
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D v = pts[i + 1] - pts[i];
        if (l1(v) <= kTiny)
            continue;
        if (!haveReference) {
            r = v;
            r.normalize();
            haveReference = true;
            continue;
        }
        Pt3D c = r ^ v;
        if (c.length() > kTiny) {
            c.normalize();
            *normal = c;
            return 1;
        }
    }
    return 0;
}

short GEOMU_AxisFromNormal(Pt3D n, Pt3D* xAxis, Pt3D* yAxis)
{
    n.normalize();
    constexpr double kAlong = 0.999999;
    // Away from ±z the x axis is the horizontal (0, 0, 1) ^ n. The fixed answers near ±x and ±y
    // are what that product gives there, for example (0, 0, 1) ^ (0, 1, 0) = (-1, 0, 0). Near ±z
    // the product shrinks towards zero, so (1, 0, 0) is used instead.
    Pt3D x;
    if (std::fabs(n.z) > kAlong)
        x = Pt3D(1, 0, 0);
    else if (n.y < -kAlong)
        x = Pt3D(1, 0, 0);
    else if (n.y > kAlong)
        x = Pt3D(-1, 0, 0);
    else if (n.x < -kAlong)
        x = Pt3D(0, -1, 0);
    else if (n.x > kAlong)
        x = Pt3D(0, 1, 0);
    else if (std::fabs(n.x) < 1e-6 && std::fabs(n.y) < 1e-6)
        x = Pt3D(0, 1, 0) ^ n;
    else
        x = Pt3D(0, 0, 1) ^ n;
    x.normalize();
    // Completes a right-handed frame x, y, n: n = (0, 0, -1) with x = (1, 0, 0) gives y = (0, -1,
    // 0).
    Pt3D y = n ^ x;
    y.normalize();
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    return 1;
}

short GEOMU_PtNormToEquation(const Pt3D& p, const Pt3D& n, double* eq)
{
    if (!eq)
        return 1;
    eq[0] = n.x;
    eq[1] = n.y;
    eq[2] = n.z;
    // Makes eq[0]·x + eq[1]·y + eq[2]·z + eq[3] zero on the plane: p = (0, 0, 5) with n = (0, 0,
    // 1) gives (0, 0, 1, -5).
    eq[3] = -(n.x * p.x + n.y * p.y + n.z * p.z);
    return 1;
}

short GEOMU_3PlaneIntersect(double* a, double* b, double* c, Pt3D* p)
{
    if (!a || !b || !c || !p)
        return 0;
    // MAT_Gauss works on its rows in place: give it copies.
    double r0[4], r1[4], r2[4];
    std::copy(a, a + 4, r0);
    std::copy(b, b + 4, r1);
    std::copy(c, c + 4, r2);
    double* rows[3] = {r0, r1, r2};
    double x[3];
    if (!MAT_Gauss(3, rows, x))
        return 0;
    *p = Pt3D(x[0], x[1], x[2]);
    return 1;
}

double GEOMU_TriArea(Pt3D* tri)
{
    if (!tri)
        return 0.0;
    return ((tri[0] - tri[1]) ^ (tri[2] - tri[1])).length() / 2.0;
}

// Signed area of the triangle seen along z, with z ignored. Clockwise corners count as positive:
// (0, 0), (1, 0), (0, 1) run counter-clockwise and give -0.5.
double GEOMU_TriArea2D(Pt3D* tri)
{
    if (!tri)
        return 0.0;
    return ((tri[0].x - tri[1].x) * (tri[2].y - tri[1].y) - (tri[0].y - tri[1].y) * (tri[2].x - tri[1].x)) / 2.0;
}

// A corner's weight is the area spanned by p and the other two corners, divided by the sum of the
// three areas. At p = a this gives u = 1 and v = w = 0. The areas carry no sign, so the weights
// stay between 0 and 1 even for p outside the triangle and cannot serve as an inside test.
short GEOMU_BarycentricCoords(Pt3D& p, Pt3D& a, Pt3D& b, Pt3D& c, double* u, double* v, double* w)
{
    const Pt3D da = a - p, db = b - p, dc = c - p;
    double wu = (db ^ dc).length(), wv = (dc ^ da).length(), ww = (da ^ db).length();
    const double s = wu + wv + ww;
    short ok = 1;
    if (s >= 1e-6) {
        wu /= s;
        wv /= s;
        ww /= s;
    } else {
        // The areas vanish when the corners and p lie on one line; dividing by their sum would
        // then be meaningless, so equal weights go out with result 0.
        wu = wv = ww = 1.0 / 3.0;
        ok = 0;
    }
    if (u)
        *u = wu;
    if (v)
        *v = wv;
    if (w)
        *w = ww;
    return ok;
}

// Turns a copy of the polygon until its normal lies along +z, sums signed strips between the edges
// and y = 0, and turns the centroid back. The sign tells the winding: a unit square running
// counter-clockwise about the normal gives -1. The early returns of 0 leave *centroid unwritten.
double GEOMU_CalcAreaCG(Pt3D* pts, Pt3D* normal, long n, Pt3D* centroid)
{
    if (!pts || n <= 0)
        return 0.0;
    Pt3D nrm;
    if (normal)
        nrm = *normal;
    else if (!GEOMU_NormFromPts(pts, n, &nrm))
        return 0.0;
    WorkBuffer<Pt3D> work(n);
    if (!work.ok())
        return 0.0;
    Pt3D* q = work.data();
    std::copy(pts, pts + n, q);
    MAT_MultPts(n, q, Matrix4(nrm, Pt3D(0, 0, 1)));

    double area = 0.0, mx = 0.0, my = 0.0;
    auto addEdge = [&](const Pt3D& P, const Pt3D& Q) {
        // The strip under the edge: a rectangle down to y = 0 and the
        // triangle above it.
        const double dx = Q.x - P.x, dy = Q.y - P.y;
        // From P = (0, 2) to Q = (3, 4) rect is 6 and tri is 3, so the area grows by 9. An edge
        // running towards -x subtracts, which takes away the strip below the polygon.
        const double rect = dx * P.y;
        const double tri = dx * dy / 2.0;
        area += rect + tri;
        mx += rect * (P.x + dx / 2.0) + tri * (P.x + 2.0 * dx / 3.0);
        my += rect * (P.y / 2.0) + tri * (P.y + dy / 3.0);
    };
    for (long k = 0; k + 1 < n; ++k)
        addEdge(q[k], q[k + 1]);
    // An outline whose last point already repeats the first within 0.001 needs no closing edge.
    if ((pts[n - 1] - pts[0]).length() > 0.001)
        addEdge(q[n - 1], q[0]);

    if (centroid) {
        if (std::fabs(area) <= 0.001) {
            *centroid = pts[0];
        } else {
            // Area and moments share the winding's sign, so it cancels in the quotients. After the
            // turn a flat polygon has one common z, taken from its first point.
            Pt3D c(mx / area, my / area, q[0].z);
            *centroid = c * Matrix4(Pt3D(0, 0, 1), nrm);
        }
    }
    return area;
}

double GEOMU_GetXYAngle(Pt3D a, Pt3D b)
{
    const Pt3D d = b - a;
    double angle = MATHU_atan2(d.y, d.x) * 57.29577951308232;
    // Moves the negative half of the range up by a full turn: b straight below a gives -90,
    // returned as 270.
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

void GEOMU_ReversePts(Pt3D* pts, long n)
{
    if (!pts)
        return;
    for (long i = 0; i < n / 2; ++i)
        std::swap(pts[i], pts[n - 1 - i]);
}

short GEOMU_RemoveDuplicates(Pt3D* pts, long n, long* count)
{
    if (count)
        *count = 0;
    if (!pts || n <= 0)
        return 0;
    // Compacted in place: the write position never passes the read position.
    long kept = 1;
    // The comparison is with the last point kept, so repeats that are not neighbours survive: A,
    // A, B, A becomes A, B, A and a closed loop stays closed.
    for (long i = 1; i < n; ++i)
        if (!coincide(pts[i], pts[kept - 1]))
            pts[kept++] = pts[i];
    if (count)
        *count = kept;
    return 1;
}

// Drops an inner point when the midpoint of its neighbours lies within tol of the input polyline,
// in passes until one removes nothing; the end points stay. Testing against the copy made on entry
// keeps deviations from adding up over the passes. For (0, 0), (1, 0.1), (2, 0) the midpoint (1,
// 0) is about 0.0995 from the input, so tol 0.2 removes the middle point and 0.05 keeps it.
short GEOMU_ReducePts(double tol, Pt3D* pts, long n, long* count)
{
    if (!pts || n <= 0)
        return 0;
    WorkBuffer<Pt3D> input(n);
    if (!input.ok())
        return 0;
    Pt3D* original = input.data();
    std::copy(pts, pts + n, original);
    long current = n;
    if (count)
        *count = current;

    // Whether m lies within tol of a segment of the polyline as it was on entry.
    auto nearInput = [&](const Pt3D& m) {
        for (long j = 0; j + 1 < n; ++j) {
            Pt3D foot;
            const double t = V3ProjPtToLine(m, original[j], original[j + 1], &foot);
            if (t >= 0.0 && t <= 1.0 && (m - foot).length() <= tol)
                return true;
        }
        return false;
    };

    bool removed = true;
    while (removed && current > 1) {
        removed = false;
        long k = 1;
        while (k + 1 < current) {
            const Pt3D& before = pts[k - 1];
            const Pt3D& after = pts[k + 1];
            // In A, B, A the midpoint is A itself, which would pass the test and lose the
            // excursion to B, so a point between coinciding neighbours is kept.
            if (!coincide(before, after)) {
                const Pt3D mid((before.x + after.x) / 2.0, (before.y + after.y) / 2.0, (before.z + after.z) / 2.0);
                if (nearInput(mid)) {
                    std::copy(pts + k + 1, pts + current, pts + k);
                    --current;
                    removed = true;
                    continue;  // the point now at k is tested next
                }
            }
            ++k;
        }
        if (count)
            *count = current;
    }
    return 1;
}

// Greedy chaining in place: the slot after a placed segment gets the remaining one with an end
// nearest to the placed segment's second point, flipped when that is its second end. Segment 0
// keeps its place and direction. Gaps are bridged rather than refused, so neighbours in the result
// need not touch.
short GEOMU_SortSegments(Pt3D* pts, long n)
{
    if (!pts)
        return 1;
    auto segment = [pts](long s) { return pts + 2 * s; };
    for (long p = 1; 2 * p + 2 < n; ++p) {
        const Pt3D end = segment(p - 1)[1];
        double best = 1e12;
        long found = -1;
        bool atSecond = false;
        for (long s = p; 2 * s < n - 1; ++s) {
            for (int e = 0; e < 2; ++e) {
                const double d = (segment(s)[e] - end).length();
                if (d < best) {
                    best = d;
                    found = s;
                    atSecond = e == 1;
                }
            }
        }
        if (found < 0)
            break;
        Pt3D* here = segment(p);
        Pt3D* there = segment(found);
        if (found == p) {
            if (atSecond)
                std::swap(here[0], here[1]);
        } else {
            std::swap(here[0], there[0]);
            std::swap(here[1], there[1]);
            if (atSecond) {
                std::swap(here[0], here[1]);
                std::swap(there[0], there[1]);
            }
        }
        drawLink(here[0], here[1]);
    }
    return 1;
}

// Grows one chain from segment 0 at its tail, then reverses it to grow the other end, stopping
// early once it closes. Segments that do not connect are left out and pts is not changed. On
// success the caller owns *chain, which comes from SafeMalloc.
short GEOMU_ReducePairedPoints(Pt3D* pts, long n, Pt3D** chain, long* count)
{
    if (!pts || !chain || !count || n < 2)
        return 0;
    // The chain starts with two points and each further segment adds one, so it needs at most n /
    // 2 + 1 points, which n covers from n = 2 on.
    Pt3D* out = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(sizeof(Pt3D)) * n, 0));
    WorkBuffer<char> used(n / 2);
    if (!out || !used.ok()) {
        SafeFree(reinterpret_cast<long*>(out));
        return 0;
    }
    const long segments = n / 2;
    std::fill(used.data(), used.data() + segments, 0);
    out[0] = pts[0];
    out[1] = pts[1];
    long length = 2;
    used[0] = 1;

    // Appends links at the chain's last point while a free segment ends
    // within 0.005 of it; true when at least one was found.
    auto extend = [&]() {
        bool any = false;
        for (;;) {
            const Pt3D last = out[length - 1];
            double best = 20000.0;
            long found = -1;
            int end = 0;
            for (long s = 1; s < segments; ++s) {
                if (used[s])
                    continue;
                for (int e = 0; e < 2; ++e) {
                    const double d = (pts[2 * s + e] - last).length();
                    if (d < best) {
                        best = d;
                        found = s;
                        end = e;
                    }
                }
            }
            if (found < 0 || best > 0.005)
                return any;
            used[found] = 1;
            // Appends the link's far end: index 2·found + 1 when its first point matched, 2·found
            // when its second did. The matched end is dropped in favour of the chain's last point.
            out[length++] = pts[2 * found + 1 - end];
            GEOM_SetColor(2);
            drawLink(out[length - 2], out[length - 1]);
            any = true;
        }
    };

    bool firstTry = true;
    for (int reversals = 0;;) {
        const bool grew = extend();
        // Nothing fitted the second point of segment 0, so the chain is still that one segment and
        // swapping its points tries the other end.
        if (firstTry && !grew) {
            std::swap(out[0], out[1]);
            extend();
        }
        firstTry = false;
        if (coincide(out[0], out[length - 1]))
            break;
        // The first reversal brings the chain's start to the tail for the next extend(); the
        // second restores the direction and ends the loop.
        GEOMU_ReversePts(out, length);
        if (++reversals == 2)
            break;
    }
    *chain = out;
    *count = length;
    return 1;
}

short GEOMU_ProjectPoint(DPt3D* pts, long n, Pt3D p, Pt3D* foot, Pt3D* dir, double* param)
{
    if (pts == nullptr || n < 2)
        return 0;
    Pt3D localFoot, localDir;
    double localParam = 0;
    if (foot == nullptr)
        foot = &localFoot;
    if (dir == nullptr)
        dir = &localDir;
    if (param == nullptr)
        param = &localParam;
    auto at = [pts](long i) { return Pt3D(pts[i]); };
    const double d0 = V3Dist2Pts(at(0), p), dn = V3Dist2Pts(at(n - 1), p);
    double best = 1e300;
    long s = 0;
    for (long i = 0; i + 1 < n; i++) {
        Pt3D f;
        const double t = V3ProjPtToLine(p, at(i), at(i + 1), &f);
        *param = t;
        if (t < 0)
            f = at(i);
        else if (t > 1)
            f = at(i + 1);
        // f has been clamped to the segment by now, so d is the distance to the segment and not to
        // its endless line. On equal distances the earlier segment wins.
        const double d = V3Dist2Pts(f, p);
        if (d < best) {
            best = d;
            s = i;
            *foot = f;
        }
    }
    // The nearest point is an end point: the parameter on the end segment's
    // line, below 0 before the start and above 1 past the end.
    if (s == 0 && std::fabs(best - d0) < 1e-4) {
        *param = V3ProjPtToLine(p, at(0), at(1), foot);
        *dir = (at(1) - at(0)).normal();
        return 1;
    }
    if (s == n - 2 && std::fabs(best - dn) < 1e-4) {
        *param = V3ProjPtToLine(p, at(n - 2), at(n - 1), foot);
        *dir = (at(n - 1) - at(n - 2)).normal();
        return 1;
    }
    // Between the ends the parameter is a fraction of the whole length. On (0, 0), (1, 0), (3, 0)
    // the point (2, 1) has its foot at (2, 0) in segment 1, so along = 1 + 1 = 2, total = 3 and
    // the result is 2/3.
    double total = 0, along = V3Dist2Pts(*foot, at(s));
    for (long i = 0; i + 1 < n; i++) {
        const double length = V3Dist2Pts(at(i), at(i + 1));
        total += length;
        if (i < s)
            along += length;
    }
    if (total > 1e-4)
        *param = along / total;
    *dir = (at(s + 1) - at(s)).normal();
    return 1;
}

namespace {

// The transform that puts the centre at the origin and the plane's normal
// along +z; with an axis, that axis (turned with the plane) along +x.
Matrix4 planeFrame(const Pt3D& normal, const Pt3D& centre, const Pt3D* axis)
{
    Matrix4 M;
    M.translate(-centre.x, -centre.y, -centre.z);
    const Matrix4 toZ(normal, Pt3D(0, 0, 1));
    // Points are multiplied from the left, as p * M, so the move to the origin takes effect before
    // the turn.
    M = M * toZ;
    if (axis != nullptr) {
        // The axis is a direction, so it takes the turn without the move. Clearing z drops what it
        // has along the normal, which keeps the second turn within the plane.
        Pt3D turned = *axis * toZ;
        turned.z = 0;
        M = M * Matrix4(turned, Pt3D(1, 0, 0));
    }
    return M;
}

short backToModel(const Matrix4& M, Pt3D* t)
{
    Matrix4 inverse;
    if (!MAT_InverseMatrix(M, &inverse))
        return 0;
    t[0] = t[0] * inverse;
    t[1] = t[1] * inverse;
    return 1;
}

}  // namespace

short GEOMU_CirTangentFromPt(const Pt3D& normal, const Pt3D& centre, double r, Pt3D p, Pt3D* t)
{
    if (t == nullptr)
        return 0;
    const Matrix4 M = planeFrame(normal, centre, nullptr);
    // The height q.z goes unused below: the tangents are those from the foot of p in the circle's
    // plane.
    const Pt3D q = p * M;
    const double s = q.x * q.x + q.y * q.y;
    if (s < 1e-4)
        return 0;
    const double d = MATHU_sqrt(s);
    if (r > d)
        return 0;
    // k·q is the middle of the chord between the tangent points and e its half length in units of
    // |q|. With r = 3 and q = (5, 0), k = 0.36 and e = 0.48 give (1.8, 2.4) and (1.8, -2.4). For p
    // on the circle k may round to just above 1, and fabs keeps the root's argument from going
    // negative.
    const double k = r * r / s, e = MATHU_sqrt(std::fabs(k - k * k));
    t[0] = Pt3D(k * q.x - e * q.y, k * q.y + e * q.x, 0);
    t[1] = Pt3D(k * q.x + e * q.y, k * q.y - e * q.x, 0);
    return backToModel(M, t);
}

short GEOMU_EllipseTangentFromPt(const Pt3D& normal, const Pt3D& centre, const Pt3D& axis, double a, double b,
                                 Pt3D p, Pt3D* t)
{
    if (t == nullptr)
        return 0;
    const Matrix4 M = planeFrame(normal, centre, &axis);
    const Pt3D q = p * M;
    // The tangent at angle θ passes through q when e·cos θ + f·sin θ = a·b.
    const double e = b * q.x, f = a * q.y, r = MATHU_sqrt(e * e + f * f);
    // No tangent from the centre or from inside the ellipse.
    if (r < 1e-12 || a * b > r)
        return 0;
    // With this φ the condition reads r·sin(θ + φ) = a·b, solved by θ + φ = ψ and π - ψ. For a =
    // 2, b = 1 and q = (4, 0), r is 4, φ is 90° and ψ is 30°, so θ is -60° and 60° and the points
    // are about (1, -0.87) and (1, 0.87).
    const double phi = MATHU_atan2(e, f), psi = MATHU_asin(a * b / r);
    const double theta1 = psi - phi, theta2 = M_PI - psi - phi;
    t[0] = Pt3D(a * std::cos(theta1), b * std::sin(theta1), 0);
    t[1] = Pt3D(a * std::cos(theta2), b * std::sin(theta2), 0);
    return backToModel(M, t);
}
