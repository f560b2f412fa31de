// Planar polygon services: triangulation into facets, point in triangle and
// in polygon, hole bridging and winding order.
#include "base/math/geometry_utils.h"

#include "base/math/math_upcalls.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/math/work_buffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

short GEOMU_PtInTriangle(const Pt3D& p, Pt3D* tri)
{
    if (!tri)
        return 0;
    constexpr double kTol = 1e-4;
    const double whole = GEOMU_TriArea(tri);
    if (std::fabs(whole) < kTol)
        return 0;
    double parts[3];
    for (int e = 0; e < 3; ++e) {
        Pt3D sub[3] = {tri[e], tri[(e + 1) % 3], p};
        parts[e] = GEOMU_TriArea(sub);
    }
    for (int e = 0; e < 3; ++e) {
        if (parts[e] < kTol) {
            Pt3D foot;
            const double t = V3ProjPtToLine(p, tri[e], tri[(e + 1) % 3], &foot);
            return t > 0.0 && t < 1.0 ? 2 : 0;
        }
    }
    return parts[0] + parts[1] + parts[2] - std::fabs(whole) < kTol ? 1 : 0;
}

short GEOMU_PtInTriangle2D(const Pt3D& p, Pt3D* tri)
{
    if (!tri)
        return 0;
    constexpr double kTol = 1e-6;
    auto allBelow = [&](double Pt3D::*c) {
        return p.*c < tri[0].*c - kTol && p.*c < tri[1].*c - kTol && p.*c < tri[2].*c - kTol;
    };
    auto allAbove = [&](double Pt3D::*c) {
        return p.*c > tri[0].*c + kTol && p.*c > tri[1].*c + kTol && p.*c > tri[2].*c + kTol;
    };
    if (allBelow(&Pt3D::x) || allBelow(&Pt3D::y) || allAbove(&Pt3D::x) || allAbove(&Pt3D::y))
        return 0;
    const double whole = std::fabs(GEOMU_TriArea2D(tri));
    if (whole < 1e-8)
        return 0;
    double parts[3];
    for (int e = 0; e < 3; ++e) {
        Pt3D sub[3] = {tri[e], tri[(e + 1) % 3], p};
        parts[e] = std::fabs(GEOMU_TriArea2D(sub));
    }
    for (int e = 0; e < 3; ++e) {
        if (parts[e] < kTol) {
            const Pt3D a(tri[e].x, tri[e].y, 0.0), b(tri[(e + 1) % 3].x, tri[(e + 1) % 3].y, 0.0);
            Pt3D foot;
            const double t = V3ProjPtToLine(p, a, b, &foot);
            return t > -kTol && t < 1.000001 ? 2 : 0;
        }
    }
    return parts[0] + parts[1] + parts[2] - whole < kTol ? 1 : 0;
}

short GEOMU_PtInPolygon(Pt3D p, Pt3D* normal, Pt3D* pts, long n)
{
    if (!pts || n < 3)
        return 0;
    Matrix4 M;
    if (normal) {
        M = Matrix4(*normal, Pt3D(0, 0, 1));
        p = p * M;
    } else if (!GEOM_ViewMatrix(&M)) {
        M.ResetMatrix();  // no view: the points are taken as they stand
    }
    WorkBuffer<Pt3D> work(n);
    if (!work.ok())
        return 0;
    Pt3D* q = work.data();
    std::copy(pts, pts + n, q);
    MAT_MultPts(n, q, M);

    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (long k = 1; k < n; ++k) {
        minX = std::min(minX, q[k].x);
        maxX = std::max(maxX, q[k].x);
        minY = std::min(minY, q[k].y);
        maxY = std::max(maxY, q[k].y);
    }
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
        return 0;

    // Cast a ray toward +x and count the edges it crosses. Where the ray
    // passes through a vertex, the two edges meeting there cross at the same
    // point and count once; edges of no length are passed over so that a
    // repeated point does not separate the two. Only neighbouring edges are
    // compared: an outline that runs twice along a bridge must count both
    // crossings of it.
    const Pt3D rayEnd = p + Pt3D(3.0 * (maxX - minX), 0.0, 0.0);
    long crossings = 0;
    long edges = 0;                       // edges of some length seen so far
    bool firstCrossed = false, lastCrossed = false;
    Pt3D firstHit, lastHit;
    for (long k = 0; k < n; ++k) {
        const Pt3D& a = q[k];
        const Pt3D& b = q[(k + 1) % n];
        if (a == b)
            continue;
        Pt3D seg[4] = {p, rayEnd, a, b};
        Pt3D hit;
        const bool crossed = V3Intersect(seg, &hit, nullptr, 3, 0) != 0;
        if (crossed && !(lastCrossed && hit == lastHit))
            ++crossings;
        if (edges == 0) {
            firstCrossed = crossed;
            firstHit = hit;
        }
        lastCrossed = crossed;
        lastHit = hit;
        ++edges;
    }
    // The last edge and the first meet at the first point.
    if (edges > 2 && firstCrossed && lastCrossed && firstHit == lastHit)
        --crossings;
    return crossings % 2 ? 1 : 0;
}

namespace {

// The two coordinates left by dropping axis 1 (x), 2 (y) or 3 (z).
struct Plane2D {
    short axis;
    explicit Plane2D(short dropped) : axis(dropped) {}
    double u(const Pt3D& p) const { return axis == 1 ? p.y : p.x; }
    double v(const Pt3D& p) const { return axis == 3 ? p.y : p.z; }
    double orient(const Pt3D& a, const Pt3D& b, const Pt3D& c) const
    {
        return (u(b) - u(a)) * (v(c) - v(a)) - (v(b) - v(a)) * (u(c) - u(a));
    }
    // The segments a–b and c–d cross at a point inside both; touching ends
    // and collinear overlaps do not count.
    bool properlyCross(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) const
    {
        const double scale = 1e-12 * ((u(b) - u(a)) * (u(b) - u(a)) + (v(b) - v(a)) * (v(b) - v(a))
                                      + (u(d) - u(c)) * (u(d) - u(c)) + (v(d) - v(c)) * (v(d) - v(c)));
        const double d1 = orient(a, b, c), d2 = orient(a, b, d), d3 = orient(c, d, a), d4 = orient(c, d, b);
        return ((d1 > scale && d2 < -scale) || (d1 < -scale && d2 > scale))
            && ((d3 > scale && d4 < -scale) || (d3 < -scale && d4 > scale));
    }
};

// Reverses the points unless their area about the normal (from the points
// when null) has the sign asked for; a zero area always reverses.
void orderAbout(long n, Pt3D* pts, short positive, Pt3D* normal)
{
    Pt3D centroid;
    const double a = GEOMU_CalcAreaCG(pts, normal, n, &centroid);
    if ((a > 0.0 && positive) || (a < 0.0 && !positive))
        return;
    GEOMU_ReversePts(pts, n);
}

// The normal of a polygon by Newell's sums, pointing to the side its
// largest component has positive: the same for both windings.
Pt3D planeNormal(long n, const Pt3D* pts)
{
    Pt3D s;
    for (long i = 0; i < n; ++i) {
        const Pt3D& a = pts[i];
        const Pt3D& b = pts[(i + 1) % n];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    Pt3D drop = s;
    const short axis = V3CalcDrop(&drop);
    const double major = axis == 1 ? s.x : axis == 2 ? s.y : s.z;
    if (major < 0.0)
        s.negate();
    s.normalize();
    return s;
}

}  // namespace

void GEOMU_OrderPoints(long n, Pt3D* pts, short positive)
{
    if (!pts || n <= 0)
        return;
    orderAbout(n, pts, positive, nullptr);
}

short GEOMU_PolyAddHole(long n, Pt3D* outer, long m, Pt3D* hole, long* count, Pt3D** merged)
{
    if (!outer || !hole || !count || !merged || n < 2 || m < 2)
        return 0;
    // Opposite windings about one normal for both outlines. A normal taken
    // from each outline's own points would follow its first corner, and on
    // a tilted plane two outlines could then keep the same winding.
    Pt3D normal = planeNormal(n, outer);
    if (normal.length() > 0.0) {
        orderAbout(n, outer, 1, &normal);
        orderAbout(m, hole, 0, &normal);
    } else {
        GEOMU_OrderPoints(n, outer, 1);
        GEOMU_OrderPoints(m, hole, 0);
    }

    // The nearest foot on the outer outline of hole vertex h: its edge and
    // distance, or -1 when no foot falls within an edge.
    struct Bridge {
        double distance = 1e12;
        long h = -1, j = -1;
        Pt3D foot;
    };
    auto nearestFoot = [&](long h, Bridge* b) {
        for (long j = 0; j + 1 < n; ++j) {
            Pt3D foot;
            const double t = V3ProjPtToLine(hole[h], outer[j], outer[j + 1], &foot);
            if (t < 0.0 || t > 1.0)
                continue;
            const double d = (hole[h] - foot).length();
            if (d < b->distance)
                *b = Bridge{d, h, j, foot};
        }
    };
    Bridge best;
    for (long h = 0; h + 1 < m; ++h)
        nearestFoot(h, &best);
    if (best.h < 0)
        return 0;
    // The nearest bridge can still pass through the hole itself (a hole edge
    // nearer to the outline than its end points); the outline would then
    // cross itself. Take the nearest bridge that crosses no edge.
    Pt3D drop = normal.length() > 0.0 ? normal : Pt3D(0, 0, 1);
    const Plane2D plane(V3CalcDrop(&drop));
    auto crossesAnEdge = [&](const Bridge& b) {
        for (long i = 0; i + 1 < n; ++i)
            if (plane.properlyCross(hole[b.h], b.foot, outer[i], outer[i + 1]))
                return true;
        for (long i = 0; i + 1 < m; ++i)
            if (plane.properlyCross(hole[b.h], b.foot, hole[i], hole[i + 1]))
                return true;
        return false;
    };
    if (crossesAnEdge(best)) {
        std::vector<Bridge> candidates;
        // Each hole vertex with its nearest foot, and with its nearest
        // outer vertex: behind a notch the nearest outer point is a corner.
        for (long h = 0; h + 1 < m; ++h) {
            Bridge b;
            nearestFoot(h, &b);
            if (b.h >= 0)
                candidates.push_back(b);
            Bridge corner;
            for (long j = 0; j + 1 < n; ++j) {
                const double d = (hole[h] - outer[j]).length();
                if (d < corner.distance)
                    corner = Bridge{d, h, j, outer[j]};
            }
            if (corner.h >= 0)
                candidates.push_back(corner);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Bridge& a, const Bridge& b) { return a.distance < b.distance; });
        for (const Bridge& b : candidates)
            if (!crossesAnEdge(b)) {
                best = b;
                break;
            }
    }
    const long hBest = best.h, jBest = best.j;
    const Pt3D bridge = best.foot;

    Pt3D* out = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(sizeof(Pt3D)) * (n + m + 9), 0));
    if (!out)
        return 0;
    long k = 0;
    out[k++] = bridge;
    for (long i = jBest + 1; i < n; ++i)
        out[k++] = outer[i];
    for (long i = 1; i <= jBest; ++i)
        out[k++] = outer[i];
    out[k++] = bridge;
    for (long i = hBest; i < m; ++i)
        out[k++] = hole[i];
    for (long i = 1; i < hBest; ++i)
        out[k++] = hole[i];
    out[k++] = hole[hBest];
    out[k++] = bridge;
    *count = k;
    *merged = out;
    return 1;
}

// Triangulation by ear clipping in the plane of the two coordinates that the
// normal's largest component leaves. The outline is a ring of vertices; a
// convex corner whose triangle holds no reflex vertex of the ring is cut off,
// and the walk goes on from two corners further, which keeps the triangles
// from fanning out of one vertex. The reflex vertices that could lie in an
// ear are found through a uniform grid, which keeps outlines of 100,000
// points to a fraction of a second. A hole bridged into the outline (a slit,
// walked there and back) needs nothing special: its repeated points are
// separate vertices of the ring.
namespace {

struct Ring {
    std::vector<double> u, v;       // working coordinates, counter-clockwise
    std::vector<long> index;        // the vertex of the caller's array
    std::vector<long> prev, next;
    std::vector<char> removed;
    double eps = 0.0;               // twice-area below which a corner is flat: rounding noise

    double orient(long a, long b, long c) const
    {
        return (u[b] - u[a]) * (v[c] - v[a]) - (v[b] - v[a]) * (u[c] - u[a]);
    }
    // Repeated points: both coordinates within 1e-6.
    bool same(long a, long b) const { return std::fabs(u[a] - u[b]) < 1e-6 && std::fabs(v[a] - v[b]) < 1e-6; }

    void unlink(long p)
    {
        next[prev[p]] = next[p];
        prev[next[p]] = prev[p];
        removed[p] = 1;
    }
};

// A uniform grid over the outline's box holding the vertices that can block
// an ear, about one a cell. Only reflex (or flat) corners can lie inside an
// ear's triangle, and cutting ears never makes a convex corner reflex, so the
// grid is built from the reflex corners alone.
class Grid {
public:
    Grid(const Ring& r, const std::vector<long>& ids) : m_ring(&r)
    {
        const long count = std::max<long>(1, static_cast<long>(ids.size()));
        m_u0 = *std::min_element(r.u.begin(), r.u.end());
        m_v0 = *std::min_element(r.v.begin(), r.v.end());
        const double du = *std::max_element(r.u.begin(), r.u.end()) - m_u0;
        const double dv = *std::max_element(r.v.begin(), r.v.end()) - m_v0;
        const double side = std::max(std::sqrt(std::max(du * dv, 1e-300) / static_cast<double>(count)),
                                     std::max(du, dv) / 4096.0);
        m_cell = side > 0.0 ? side : 1.0;
        m_nu = std::max<long>(1, static_cast<long>(du / m_cell) + 1);
        m_nv = std::max<long>(1, static_cast<long>(dv / m_cell) + 1);
        m_start.assign(static_cast<size_t>(m_nu * m_nv + 1), 0);
        for (long i : ids)
            ++m_start[static_cast<size_t>(cellOf(i) + 1)];
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_items.resize(ids.size());
        std::vector<long> fill(m_start.begin(), m_start.end() - 1);
        for (long i : ids)
            m_items[static_cast<size_t>(fill[static_cast<size_t>(cellOf(i))]++)] = i;
    }

    // Calls f(vertex) for the vertices in cells overlapping the box until f
    // returns false; returns false when it was stopped.
    template <class F>
    bool forEachIn(double u0, double v0, double u1, double v1, F f) const
    {
        const long i0 = column(u0), i1 = column(u1), j0 = row(v0), j1 = row(v1);
        for (long j = j0; j <= j1; ++j)
            for (long i = i0; i <= i1; ++i) {
                const size_t c = static_cast<size_t>(j * m_nu + i);
                for (long k = m_start[c]; k < m_start[c + 1]; ++k)
                    if (!f(m_items[static_cast<size_t>(k)]))
                        return false;
            }
        return true;
    }

private:
    long column(double u) const { return std::clamp(static_cast<long>((u - m_u0) / m_cell), 0L, m_nu - 1); }
    long row(double v) const { return std::clamp(static_cast<long>((v - m_v0) / m_cell), 0L, m_nv - 1); }
    long cellOf(long i) const
    {
        return row(m_ring->v[static_cast<size_t>(i)]) * m_nu + column(m_ring->u[static_cast<size_t>(i)]);
    }

    const Ring* m_ring;
    double m_u0, m_v0, m_cell;
    long m_nu, m_nv;
    std::vector<long> m_start, m_items;
};

class EarClipper {
public:
    EarClipper(Ring& ring, long start, FacetStruct* out, long capacity)
        : r(ring), m_grid(ring, blockers(ring, start)), m_out(out), m_capacity(capacity)
    {
    }

    long count() const { return m_count; }

    void run(long start)
    {
        long ear = start;
        long stop = ear;
        int pass = 0;
        while (r.prev[ear] != r.next[ear]) {
            const long a = r.prev[ear], c = r.next[ear];
            if (isEar(a, ear, c)) {
                emit(a, ear, c);
                r.unlink(ear);
                ear = r.next[c];
                stop = ear;
                pass = 0;
                continue;
            }
            ear = c;
            if (ear != stop)
                continue;
            // A whole round without an ear: drop flat and repeated corners,
            // then untangle small self-crossings; give up after that.
            // Dropping a hairpin or untangling may turn a corner reflex:
            // index the blockers afresh after either.
            if (pass == 0)
                ear = filter(ear);
            else if (pass == 1)
                ear = cureCrossings(ear);
            else
                return;
            if (ear >= 0)
                m_grid = Grid(r, blockers(r, ear));
            if (ear < 0)
                return;
            stop = ear;
            ++pass;
        }
    }

private:
    // The reflex and flat corners of the ring through `start`.
    static std::vector<long> blockers(const Ring& r, long start)
    {
        std::vector<long> ids;
        long p = start;
        do {
            if (r.orient(r.prev[p], p, r.next[p]) <= r.eps)
                ids.push_back(p);
            p = r.next[p];
        } while (p != start);
        return ids;
    }

    bool isEar(long a, long b, long c) const
    {
        if (r.orient(a, b, c) <= r.eps)
            return false;  // reflex or flat
        const double u0 = std::min({r.u[a], r.u[b], r.u[c]}), u1 = std::max({r.u[a], r.u[b], r.u[c]});
        const double v0 = std::min({r.v[a], r.v[b], r.v[c]}), v1 = std::max({r.v[a], r.v[b], r.v[c]});
        return m_grid.forEachIn(u0, v0, u1, v1, [&](long p) {
            if (r.removed[p] || p == a || p == b || p == c)
                return true;
            if (r.u[p] < u0 || r.u[p] > u1 || r.v[p] < v0 || r.v[p] > v1)
                return true;
            // A repeated point of a corner blocks only when its edges enter
            // the triangle, which the reflex test below decides.
            if (r.orient(a, b, p) >= 0 && r.orient(b, c, p) >= 0 && r.orient(c, a, p) >= 0
                && r.orient(r.prev[p], p, r.next[p]) <= r.eps)
                return false;
            return true;
        });
    }

    void emit(long a, long b, long c)
    {
        if (m_count >= m_capacity)
            return;
        FacetStruct& f = m_out[m_count++];
        f.vIndex[0] = static_cast<int32_t>(r.index[a]);
        f.vIndex[1] = static_cast<int32_t>(r.index[b]);
        f.vIndex[2] = static_cast<int32_t>(r.index[c]);
        f.vIndex[3] = -1;
        f.nIndex[0] = f.nIndex[1] = f.nIndex[2] = 0;
        f.nIndex[3] = -1;
        f.flags = 0;
        f.rayData = nullptr;
    }

    // Removes corners that repeat their successor or lie flat between their
    // neighbours; returns a vertex still in the ring, or -1 when fewer than
    // three are left.
    long filter(long start)
    {
        long p = start, end = start;
        bool again;
        do {
            again = false;
            if (r.next[p] == r.prev[p])
                return -1;
            const long n = r.next[p];
            if (r.same(p, n) || std::fabs(r.orient(r.prev[p], p, n)) <= r.eps) {
                const long back = r.prev[p];
                r.unlink(p);
                p = end = back;
                again = true;
            } else {
                p = n;
            }
        } while (again || p != end);
        return r.next[end] == r.prev[end] ? -1 : end;
    }

    static bool segmentsCross(const Ring& r, long p1, long q1, long p2, long q2)
    {
        const double o1 = r.orient(p1, q1, p2), o2 = r.orient(p1, q1, q2);
        const double o3 = r.orient(p2, q2, p1), o4 = r.orient(p2, q2, q1);
        return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0)) && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0;
    }

    // Whether the diagonal a–b leaves a into the inside of the ring.
    bool locallyInside(long a, long b) const
    {
        const long ap = r.prev[a], an = r.next[a];
        if (r.orient(ap, a, an) > 0)
            return r.orient(a, b, an) <= 0 && r.orient(a, ap, b) <= 0;
        return r.orient(a, b, ap) > 0 || r.orient(a, an, b) > 0;
    }

    // Where the edges a→p and p.next→b cross, the triangle a, p, b is cut off
    // and p and its successor leave the ring.
    long cureCrossings(long start)
    {
        long p = start;
        do {
            if (r.next[p] == r.prev[p])
                return -1;
            const long a = r.prev[p], pn = r.next[p], b = r.next[pn];
            if (a != b && !r.same(a, b) && segmentsCross(r, a, p, pn, b) && locallyInside(a, b)
                && locallyInside(b, a)) {
                emit(a, p, b);
                r.unlink(p);
                r.unlink(pn);
                p = start = b;
            }
            p = r.next[p];
        } while (p != start);
        return filter(p);
    }

    Ring& r;
    Grid m_grid;
    FacetStruct* m_out;
    long m_capacity;
    long m_count = 0;
};

}  // namespace

short GEOMU_PolygonToFacets(Pt3D* pts, long n, const Pt3D& normal, FacetStruct** facets, long* count)
{
    if (count)
        *count = 0;
    if (facets)
        *facets = nullptr;
    if (!pts || !facets || !count || n < 3)
        return 0;
    const long capacity = 4 * n;
    FacetStruct* out = static_cast<FacetStruct*>(SafeMalloc(static_cast<long>(sizeof(FacetStruct)) * capacity, 12345));
    if (!out)
        return 0;

    Pt3D drop = normal;
    const short axis = V3CalcDrop(&drop);
    auto coordU = [axis](const Pt3D& p) { return axis == 1 ? p.y : p.x; };
    auto coordV = [axis](const Pt3D& p) { return axis == 3 ? p.y : p.z; };

    // The ring without repeated neighbours (a last point repeating the first
    // included).
    Ring ring;
    for (long i = 0; i < n; ++i) {
        if (!ring.index.empty() && pts[i] == pts[ring.index.back()])
            continue;
        ring.index.push_back(i);
    }
    while (ring.index.size() > 1 && pts[ring.index.back()] == pts[ring.index.front()])
        ring.index.pop_back();
    const long m = static_cast<long>(ring.index.size());
    if (m < 3) {
        SafeFree(reinterpret_cast<long*>(out));
        return 0;
    }
    ring.u.resize(m);
    ring.v.resize(m);
    double area2 = 0.0;
    for (long k = 0; k < m; ++k) {
        ring.u[k] = coordU(pts[ring.index[k]]);
        ring.v[k] = coordV(pts[ring.index[k]]);
    }
    for (long k = 0; k < m; ++k) {
        const long l = (k + 1) % m;
        area2 += ring.u[k] * ring.v[l] - ring.u[l] * ring.v[k];
    }
    const double du = *std::max_element(ring.u.begin(), ring.u.end()) - *std::min_element(ring.u.begin(), ring.u.end());
    const double dv = *std::max_element(ring.v.begin(), ring.v.end()) - *std::min_element(ring.v.begin(), ring.v.end());
    ring.eps = 1e-14 * (du * du + dv * dv);
    if (std::fabs(area2) <= ring.eps) {
        SafeFree(reinterpret_cast<long*>(out));
        return 0;  // no area: all points on a line
    }
    // Work counter-clockwise: a clockwise outline is mirrored in u, which
    // keeps the vertex order and so the facets' direction.
    if (area2 < 0.0)
        for (double& x : ring.u)
            x = -x;
    ring.prev.resize(m);
    ring.next.resize(m);
    ring.removed.assign(m, 0);
    for (long k = 0; k < m; ++k) {
        ring.prev[k] = (k + m - 1) % m;
        ring.next[k] = (k + 1) % m;
    }

    EarClipper clipper(ring, 1, out, capacity);
    clipper.run(1);  // the first corner tried is (0, 1, 2)
    *count = clipper.count();
    if (*count == 0) {
        SafeFree(reinterpret_cast<long*>(out));
        return 0;
    }
    *facets = out;
    return 1;
}
