// The fitter's routines that take no entity: sample buffers and their
// sorted insertion, the end retries, the join-mode choice, the degree-5
// point-and-slope assembly and the display tolerances.
#include "base/math/curve_fitting.h"

#include <cmath>
#include <cstring>

#include "base/safe_memory.h"

namespace {

// Sized in elements, not bytes. No constructor runs on the block, so T has to be a type that plain
// assignment can fill and a byte-wise move can shift, as InsertPt does with the samples.
template <typename T>
T* allocArray(long n)
{
    return static_cast<T*>(SafeMalloc(static_cast<long>(sizeof(T)) * n, 0));
}

template <typename T>
T* growArray(T* block, long n)
{
    return static_cast<T*>(SafeRealloc(reinterpret_cast<long*>(block), static_cast<long>(sizeof(T)) * n, 0));
}

template <typename T>
void freeArray(T* block)
{
    SafeFree(reinterpret_cast<long*>(block));
}

double dist(const Pt3D& a, const Pt3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The buffer must not hold arrays when this is called: the three pointers are overwritten without
// being released. A capacity below 2 is refused before the record is touched.
short CRVFit_AllocBuffer(CrvStruct* crv, long capacity)
{
    if (crv == nullptr || capacity < 2)
        return 0;
    crv->parameters = allocArray<double>(capacity + 2);
    crv->points = allocArray<Pt3D>(capacity + 2);
    crv->tangents = allocArray<Pt3D>(capacity + 2);
    crv->count = 0;
    crv->capacity = capacity;
    crv->allocated = capacity;
    // Tested only after all three pointers are stored, so that CRVFit_FreeBuffer can release
    // whichever allocations succeeded.
    if (crv->parameters == nullptr || crv->points == nullptr || crv->tangents == nullptr) {
        CRVFit_FreeBuffer(crv);
        return 0;
    }
    return 1;
}

void CRVFit_FreeBuffer(CrvStruct* crv)
{
    if (crv == nullptr)
        return;
    freeArray(crv->parameters);
    freeArray(crv->points);
    freeArray(crv->tangents);
    // With the pointers null, a later InsertPt returns 0 instead of writing to released memory.
    // The capacity field keeps its value.
    crv->parameters = nullptr;
    crv->points = nullptr;
    crv->tangents = nullptr;
    crv->count = 0;
    crv->allocated = 0;
}

// The first two samples must be the start and then the end of the range. Their order is not
// tested, and later samples are only accepted between stored parameters, so the range can never
// widen.
short InsertPt(double t, const Pt3D& point, const Pt3D& tangent, CrvStruct* crv)
{
    if (crv == nullptr || crv->parameters == nullptr)
        return 0;
    // Room first: the arrays always keep two slots beyond the samples for
    // the spline's end handles.
    if (crv->count >= crv->allocated - 1) {
        // With 8 entries allocated, growth comes when 7 samples are held and makes room for 16
        // plus the two handle slots. It happens before the parameter is examined, so a refused
        // sample can still enlarge the arrays.
        const long grown = crv->allocated * 2;
        auto* params = growArray(crv->parameters, grown + 2);
        if (params == nullptr)
            return 0;
        // Each pointer is stored as soon as its array has grown, because the old block may be gone
        // by then. The entry count is raised only after all three succeed, so a call after a
        // partial failure asks for the same size again.
        crv->parameters = params;
        auto* points = growArray(crv->points, grown + 2);
        if (points == nullptr)
            return 0;
        crv->points = points;
        auto* tangents = growArray(crv->tangents, grown + 2);
        if (tangents == nullptr)
            return 0;
        crv->tangents = tangents;
        crv->allocated = grown;
    }
    long at = -1;
    if (crv->count < 2) {
        at = crv->count;
    } else {
        // Both comparisons are strict, so a duplicate parameter or one outside the range finds no
        // interval. With 0 and 1 stored, 0.5 gets index 1 and the old entry 1 moves to index 2.
        for (long j = 0; j + 1 < crv->count; j++)
            if (crv->parameters[j] < t && t < crv->parameters[j + 1]) {
                at = j + 1;
                break;
            }
        if (at < 0)
            return 0;
        const long moved = crv->count - at;
        std::memmove(crv->parameters + at + 1, crv->parameters + at, sizeof(double) * moved);
        std::memmove(crv->points + at + 1, crv->points + at, sizeof(Pt3D) * moved);
        std::memmove(crv->tangents + at + 1, crv->tangents + at, sizeof(Pt3D) * moved);
    }
    crv->parameters[at] = t;
    crv->points[at] = point;
    crv->tangents[at] = tangent;
    crv->count++;
    return 1;
}

short GetStartEndPt(double t, CrvEvaluator eval, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (eval == nullptr || rules == nullptr)
        return 0;
    // The sign makes the steps go into the range from either end. With tolerance 0.01 and t = 1
    // the trials run 1, 0.999, 0.998 and so on, down to 0.801 at the last one.
    const double step = 0.1 * rules->tolerance * (t < 0.5 ? 1.0 : -1.0);
    for (int i = 0; i < 200; i++)
        if (eval(t + i * step, rules, point, tangent))
            return 1;
    return 0;
}

short CRVFit_JoinMode(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1)
{
    // The order of these four distances is the meaning of the returned index, so it must stay in
    // step with the join modes.
    const double d[4] = {dist(a1, b0), dist(a1, b1), dist(a0, b0), dist(a0, b1)};
    for (short i = 0; i < 4; i++) {
        bool smallest = true;
        // A tie for the smallest distance disqualifies both candidates, so closed or coincident
        // curves can end in the default 0.
        for (short j = 0; j < 4; j++)
            if (j != i && !(d[i] < d[j]))
                smallest = false;
        if (smallest)
            return i;
    }
    return 0;
}

void ptslope_to_deg5(const BPt3DStruct* P0, const BPt3DStruct* T0, const BPt3DStruct* P1, const BPt3DStruct* T1,
                     BezierDeg5Struct* Q)
{
    if (P0 == nullptr || T0 == nullptr || P1 == nullptr || T1 == nullptr || Q == nullptr)
        return;
    const double p0[3] = {P0->x, P0->y, P0->z}, p1[3] = {P1->x, P1->y, P1->z};
    const double t0[3] = {T0->x, T0->y, T0->z}, t1[3] = {T1->x, T1->y, T1->z};
    double out[6][3];
    for (int k = 0; k < 3; k++) {
        // These are the inner control points of the cubic Bezier form; the weights below raise it
        // to degree 5 without changing its shape. With p0 = 0, p1 = 3 and both slopes 3, a = 1 and
        // b = 2, giving the evenly spaced 0, 0.6, 1.2, 1.8, 2.4, 3.
        const double a = p0[k] + t0[k] / 3, b = p1[k] - t1[k] / 3;
        out[0][k] = p0[k];
        out[1][k] = 0.4 * p0[k] + 0.6 * a;
        out[2][k] = 0.1 * p0[k] + 0.6 * a + 0.3 * b;
        out[3][k] = 0.3 * a + 0.6 * b + 0.1 * p1[k];
        out[4][k] = 0.6 * b + 0.4 * p1[k];
        out[5][k] = p1[k];
    }
    for (int i = 0; i < 6; i++)
        Q->Q[i] = {out[i][0], out[i][1], out[i][2]};
}

// The result is -1 when a, b, c run straight on and 1 when the path folds back. The floor eps
// avoids a division by zero: an arm of length zero gives 0, and very short arms are drawn toward
// 0.
double turning_cosangle(const double* a, const double* b, const double* c, double eps)
{
    double u[3], w[3];
    for (int k = 0; k < 3; k++) {
        u[k] = a[k] - b[k];
        w[k] = c[k] - b[k];
    }
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double denom = std::fmax(eps, lu * lw);
    return (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / denom;
}

namespace {

BPt3DStruct toB(const Pt3D& p) { return {p.x, p.y, p.z}; }
Pt3D fromB(const BPt3DStruct& p) { return Pt3D(p.x, p.y, p.z); }
const double* raw(const BPt3DStruct& p) { return &p.x; }

// The second derivative of a degree-5 piece at one end: 20·(a − 2b + c).
Pt3D second(const BPt3DStruct& a, const BPt3DStruct& b, const BPt3DStruct& c)
{
    return Pt3D(20 * (a.x - 2 * b.x + c.x), 20 * (a.y - 2 * b.y + c.y), 20 * (a.z - 2 * b.z + c.z));
}

}  // namespace

short BEZU_Deg5FromPointsSlopes(const Pt3D* points, const Pt3D* slopes, long n, double* knots, Pt3D* controls)
{
    if (points == nullptr || slopes == nullptr || knots == nullptr || controls == nullptr || n < 2)
        return 0;
    long k = 0;
    for (long i = 0; i < n; i++) {
        // Three-fold interior knots in degree 5 leave the second derivative continuous. For n = 3
        // the multiplicities 5, 3, 5 give 13 knots, which is 3n + 4.
        const int repeats = (i == 0 || i == n - 1) ? 5 : 3;
        for (int r = 0; r < repeats; r++)
            knots[k++] = static_cast<double>(i);
    }
    auto span = [&](long i) {
        BezierDeg5Struct s;
        const BPt3DStruct p0 = toB(points[i]), t0 = toB(slopes[i]), p1 = toB(points[i + 1]), t1 = toB(slopes[i + 1]);
        ptslope_to_deg5(&p0, &t0, &p1, &t1, &s);
        return s;
    };
    BezierDeg5Struct q = span(0);
    controls[0] = fromB(q.Q[0]);
    controls[1] = fromB(q.Q[1]);
    controls[2] = fromB(q.Q[2]);
    for (long i = 1; i + 1 < n; i++) {
        BezierDeg5Struct s = span(i);
        const Pt3D d1 = second(q.Q[3], q.Q[4], q.Q[5]);
        const Pt3D d2 = second(s.Q[0], s.Q[1], s.Q[2]);
        // Adding 1 turns the cosine into a bend measure: 0 for a straight control polygon, 2 for
        // one folded back. The weights are applied crosswise below, so the straighter side
        // dominates: w1 = 0.5 and w2 = 1.5 give 0.75·d1 + 0.25·d2. When both sides are nearly
        // straight the divisor vanishes, hence the plain mean.
        const double w1 = turning_cosangle(raw(q.Q[3]), raw(q.Q[4]), raw(q.Q[5]), 1e-4) + 1;
        const double w2 = turning_cosangle(raw(s.Q[0]), raw(s.Q[1]), raw(s.Q[2]), 1e-4) + 1;
        Pt3D d;
        if (w1 + w2 < 1e-4)
            d = Pt3D((d1.x + d2.x) / 2, (d1.y + d2.y) / 2, (d1.z + d2.z) / 2);
        else
            d = Pt3D((w2 * d1.x + w1 * d2.x) / (w1 + w2), (w2 * d1.y + w1 * d2.y) / (w1 + w2),
                     (w2 * d1.z + w1 * d2.z) / (w1 + w2));
        const Pt3D q4 = fromB(q.Q[4]), q5 = fromB(q.Q[5]);
        const Pt3D s0 = fromB(s.Q[0]), s1 = fromB(s.Q[1]);
        // Solves the formula of second() for the control point two places from the joint, on each
        // side. The joint and its direct neighbours stay put, so the given points and slopes are
        // still met.
        const Pt3D q3(d.x / 20 + 2 * q4.x - q5.x, d.y / 20 + 2 * q4.y - q5.y, d.z / 20 + 2 * q4.z - q5.z);
        const Pt3D s2(d.x / 20 + 2 * s1.x - s0.x, d.y / 20 + 2 * s1.y - s0.y, d.z / 20 + 2 * s1.z - s0.z);
        s.Q[2] = toB(s2);
        controls[3 * i] = q3;
        // The two pieces have equal knot spans, so q4 is the midpoint between q3 and this control
        // point. Computing it from s1 and s2 would give the same point, the joint minus d/20.
        controls[3 * i + 1] = Pt3D(2 * q4.x - q3.x, 2 * q4.y - q3.y, 2 * q4.z - q3.z);
        controls[3 * i + 2] = s2;
        q = s;
    }
    controls[3 * n - 3] = fromB(q.Q[3]);
    controls[3 * n - 2] = fromB(q.Q[4]);
    controls[3 * n - 1] = fromB(q.Q[5]);
    return 1;
}

double CRVFit_DisplayTolerance(unsigned char resolution, double size)
{
    struct Row {
        double factor, fallback;
    };
    // The rows are not in order of fineness: level 5 lies between levels 3 and 4. Level 4 with
    // size 200 gives 0.1, and with size 0 it gives 0.001.
    static const Row rows[] = {{0.01, 0.05}, {0.005, 0.01}, {0.0025, 0.005}, {0.0005, 0.001}, {0.001, 0.0025}};
    if (resolution < 1 || resolution > 5)
        return 0.01;
    const Row& r = rows[resolution - 1];
    return size != 0 ? r.factor * size : r.fallback;
}

double CRVFit_PointsSize(const Pt3D* points, long n)
{
    if (points == nullptr || n < 2)
        return 0;
    Pt3D lo = points[0], hi = points[0];
    for (long i = 1; i < n; i++) {
        lo = Pt3D(std::fmin(lo.x, points[i].x), std::fmin(lo.y, points[i].y), std::fmin(lo.z, points[i].z));
        hi = Pt3D(std::fmax(hi.x, points[i].x), std::fmax(hi.y, points[i].y), std::fmax(hi.z, points[i].z));
    }
    const double d = dist(lo, hi);
    // The lower bound keeps coincident points from yielding 0, which CRVFit_DisplayTolerance takes
    // as an unknown size.
    return std::fmin(1000.0, std::fmax(0.01, d));
}

// Unlike InsertPt this never grows the arrays, and both need a free slot at index count on entry.
// The first two entries are not checked against each other, so they must be given in increasing
// order.
short AddDisplayPt(double t, const Pt3D& p, Pt3D* pts, double* params, long& count)
{
    if (pts == nullptr || params == nullptr)
        return 0;
    if (count < 2) {
        pts[count] = p;
        params[count] = t;
        count++;
        return 1;
    }
    for (long j = 0; j < count; j++)
        if (std::fabs(t - params[j]) < 1e-5)
            return 0;
    for (long j = 0; j + 1 < count; j++)
        if (params[j] < t && t < params[j + 1]) {
            // Shifts the entries after j up by one. With count = 4 and j = 1, entries 2 and 3 move
            // to 3 and 4 and the new sample takes index 2.
            std::memmove(pts + j + 2, pts + j + 1, sizeof(Pt3D) * (count - j - 1));
            std::memmove(params + j + 2, params + j + 1, sizeof(double) * (count - j - 1));
            pts[j + 1] = p;
            params[j + 1] = t;
            count++;
            return 1;
        }
    return 0;
}
