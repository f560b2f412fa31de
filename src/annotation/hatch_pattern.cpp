// Hatch generation: the plane and axes of the boundary, each line family
// laid on a grid anchored at the projection of the world origin (so that
// neighbouring hatches of one setting continue each other's lines and
// dashes), every hatch line cut by the boundary into inside stretches by
// the even-odd rule, and each stretch dashed by the family's pattern.
//
// Straight boundary pieces (lines and polygon edges), whole circles and
// whole ellipses are cut in the layer's own coordinates; a line only meets
// the pieces whose extent its row lies in (a sweep over the pieces sorted by
// their lowest row). Other curves go to the curve intersection, only for the
// rows their extents span.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "annotation/hatch.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_utils.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "kernel/kernel.h"

namespace {

constexpr double kNormalFix = 0.9999;
constexpr double kZeroRotation = 3.6e-5;
constexpr double kEmptyExtents = 1e20;
constexpr double kNoExtents = 1e7;
constexpr double kOutOfRange = 1e8;
constexpr double kHalfLength = 0.6;
constexpr double kEndsMeet = 1e-6;
constexpr double kPointsMeet = 1e-4;
constexpr double kZeroLength = 1e-4;
constexpr double kNudge = 0.001;
constexpr int kAttempts = 100;
// How far the nudges of one line reach across the rows.
constexpr double kNudgeReach = kNudge * (kAttempts + 1);
// The most points the curve intersection is asked for at once.
constexpr long kMaxCurvePoints = 1 << 16;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D scaled(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }
bool isFiniteValue(double v) { return std::isfinite(v); }

// A straight piece of the boundary in layer coordinates.
struct Piece {
    double x0, y0, x1, y1;
    double lo() const { return std::min(y0, y1); }
    double hi() const { return std::max(y0, y1); }
};

struct Circle {
    double cx, cy, r;
};

// A whole ellipse in layer coordinates: the point at eccentric angle t is
// (cx + ax cos t + bx sin t, cy + ay cos t + by sin t).
struct Ellipse {
    double cx, cy, ax, ay, bx, by;
};

// Any other usable curve, and the rows its extents span.
struct Other {
    EntData* curve;
    double lo, hi;
};

bool curveEnds(EntData* e, Pt3D* a, Pt3D* b)
{
    if (e == nullptr || e->ClassType() != 1) return false;
    Pt3D t;
    return e->CalcOnePoint(1, 0.0, a, &t) != 0 && e->CalcOnePoint(1, 1.0, b, &t) != 0;
}

bool fullCircle(EntData* e)
{
    if (e->m_flags.type != ENT_CIRCLE) return false;
    auto* c = static_cast<CircleClass*>(e);
    return std::fabs(c->EndAngle() - c->StartAngle()) >= 360.0 - 1e-9 && c->Radius() > 0;
}

// A whole ellipse as centre, semi-axes and their directions (unit, at right
// angles in its plane), as its kernel edge is built; false for any other
// curve, and for the parallelogram forms, whose edges are built otherwise.
bool fullEllipse(EntData* e, Pt3D& centre, Pt3D& x, Pt3D& y, double& rx, double& ry)
{
    if (e->m_flags.type != ENT_ELLIPSE) return false;
    auto* el = static_cast<EllipseClass*>(e);
    const unsigned char form = e->m_flags.subType;
    if (!el->IsFull() || ((form == 2 || form == 4) && e->GetNumDefPts() >= 3)) return false;
    const EllipseStruct& d = el->Data();
    if (!(d.majorRadius >= 1e-6 && d.minorRadius >= 1e-6)) return false;
    Pt3D n = el->Normal();
    if (n.normalize() == 0) return false;
    const bool swapped = d.minorRadius > d.majorRadius;
    Pt3D major = swapped ? d.yAxis : d.xAxis;
    major = major - scaled(n, dot(major, n));
    if (major.normalize() == 0) return false;
    centre = d.center;
    x = major;
    y = n ^ major;
    rx = swapped ? d.minorRadius : d.majorRadius;
    ry = swapped ? d.majorRadius : d.minorRadius;
    return true;
}

// The straight pieces of a line or a polygon; false for other curves.
bool straightPieces(EntData* e, std::vector<Pt3D>& pts, bool& pairs)
{
    pts.clear();
    pairs = false;
    if (e->m_flags.type == ENT_LINE) {
        const unsigned char sub = e->m_flags.subType;
        if (sub != LINE_SUBKIND_LINE && sub != LINE_SUBKIND_SEGMENTS && sub != LINE_SUBKIND_MIDPOINT) return false;
        const long n = e->GetNumDefPts();
        for (long i = 0; i < n; ++i) pts.push_back(e->GetPts(i));
        pairs = sub == LINE_SUBKIND_SEGMENTS;
        return n >= 2;
    }
    if (e->m_flags.type == ENT_POLYGON) {
        static_cast<PolyClass*>(e)->GetDFloatPts(pts);
        if (pts.size() >= 2 && (pts.front() - pts.back()).length() > 0) pts.push_back(pts.front());
        return pts.size() >= 2;
    }
    return false;
}

// Whether the scan line (the points whose v coordinate from O is y) only
// touches the curve at p: the curve runs along the line there and leaves it
// to one side both ways. Such a point crosses nothing. A curve's own end
// is never a touch: the boundary's next curve meets the line there too, and
// the coincident points nudge the line.
bool touchesOnly(EntData* e, const Pt3D& p, const Pt3D& O, const Pt3D& v, double y)
{
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr) return false;
    Pt3D foot, tangent;
    double t = 0;
    if (curve->ProjectPoint(0, p, &foot, &tangent, &t) == 0 || !isFiniteValue(t)) return false;
    if (tangent.normalize() == 0) return false;
    // Well across the line: a crossing.
    if (std::fabs(dot(tangent, v)) > 0.05) return false;
    const bool closed = curve->IsClosed();
    constexpr double kEnd = 1e-9;
    if (!closed && (t < kEnd || t > 1 - kEnd)) return false;
    auto side = [&](double at, int& sign) {
        if (closed) at -= std::floor(at);
        else if (at < 0 || at > 1) return false;
        Pt3D q, qt;
        if (curve->CalcOnePoint(1, at, &q, &qt) == 0) return false;
        const double d = dot(q - O, v) - y;
        if (std::fabs(d) < 1e-12 * (1 + std::fabs(y))) return false;
        sign = d > 0 ? 1 : -1;
        return true;
    };
    // Steps growing until both sides are told apart from the line.
    for (double step = 1e-5; step <= 1e-2; step *= 10) {
        int before = 0, after = 0;
        if (side(t - step, before) && side(t + step, after)) return before == after;
    }
    return false;
}

// Union-find over curve ends.
struct Ends {
    std::vector<int> parent;
    int find(int i)
    {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

} // namespace

// ---- closed chains ---------------------------------------------------------

std::vector<bool> HATCH_ClosedCurves(const std::vector<Pt3D>& starts, const std::vector<Pt3D>& ends)
{
    // A curve is usable when its ends meet, when a chain of other curves
    // joins its start to its end, or when its start lies on a closed loop
    // of other curves (the loop leads back to the start, and the curve
    // itself then to its end). With the ends as nodes and the curves as
    // edges: the curve is on a cycle (not a bridge), or its start node has
    // another edge on a cycle.
    const size_t n = std::min(starts.size(), ends.size());
    std::vector<bool> usable(n, false);
    if (n == 0) return usable;
    // Nodes: ends within 1e-6 of each other, found by a sweep along x.
    std::vector<Pt3D> pts(2 * n);
    for (size_t i = 0; i < n; ++i) {
        pts[2 * i] = starts[i];
        pts[2 * i + 1] = ends[i];
    }
    std::vector<int> order(2 * n);
    std::iota(order.begin(), order.end(), 0);
    auto valid = [&](int i) { return isFiniteValue(pts[i].x) && isFiniteValue(pts[i].y) && isFiniteValue(pts[i].z); };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const bool va = valid(a), vb = valid(b);
        if (va != vb) return va;
        return va && pts[a].x < pts[b].x;
    });
    Ends sets;
    sets.parent.resize(2 * n);
    std::iota(sets.parent.begin(), sets.parent.end(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const int a = order[k];
        if (!valid(a)) break;
        for (size_t m = k + 1; m < order.size(); ++m) {
            const int b = order[m];
            if (!valid(b) || pts[b].x - pts[a].x > kEndsMeet) break;
            if ((pts[a] - pts[b]).length() < kEndsMeet) sets.join(a, b);
        }
    }
    std::vector<int> node(2 * n);
    for (size_t i = 0; i < 2 * n; ++i) node[i] = valid(static_cast<int>(i)) ? sets.find(static_cast<int>(i)) : -1 - static_cast<int>(i);
    // Adjacency of the nodes; invalid ends are nodes of their own.
    std::unordered_map<int, std::vector<std::pair<int, int>>> adjacent;  // node -> (edge, other node)
    for (size_t e = 0; e < n; ++e) {
        adjacent[node[2 * e]].push_back({static_cast<int>(e), node[2 * e + 1]});
        if (node[2 * e] != node[2 * e + 1]) adjacent[node[2 * e + 1]].push_back({static_cast<int>(e), node[2 * e]});
    }
    // Bridges by depth-first search without recursion.
    std::unordered_map<int, int> depth, low;
    std::vector<bool> bridge(n, false);
    int counter = 0;
    struct Frame {
        int node, viaEdge;
        size_t next;
    };
    for (const auto& start : adjacent) {
        if (depth.count(start.first) != 0) continue;
        std::vector<Frame> stack{{start.first, -1, 0}};
        depth[start.first] = low[start.first] = counter++;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const auto& edges = adjacent[f.node];
            if (f.next < edges.size()) {
                const auto [edge, other] = edges[f.next++];
                if (edge == f.viaEdge) continue;
                if (other == f.node) continue;  // a curve closed by itself is on a cycle
                auto seen = depth.find(other);
                if (seen != depth.end()) {
                    low[f.node] = std::min(low[f.node], seen->second);
                } else {
                    depth[other] = low[other] = counter++;
                    stack.push_back({other, edge, 0});
                }
                continue;
            }
            const Frame done = f;
            stack.pop_back();
            if (!stack.empty()) {
                const int parent = stack.back().node;
                low[parent] = std::min(low[parent], low[done.node]);
                if (low[done.node] > depth[parent]) bridge[static_cast<size_t>(done.viaEdge)] = true;
            }
        }
    }
    for (size_t e = 0; e < n; ++e) {
        const int a = node[2 * e], b = node[2 * e + 1];
        if (!valid(static_cast<int>(2 * e))) continue;
        // Ends that meet, or an edge on a cycle: the cycle's other edges
        // join its ends.
        if (a == b || !bridge[e]) {
            usable[e] = true;
            continue;
        }
        for (const auto& [other, far] : adjacent[a]) {
            (void)far;
            if (other != static_cast<int>(e) && !bridge[static_cast<size_t>(other)]) {
                usable[e] = true;
                break;
            }
        }
    }
    return usable;
}

// ---- the pattern along a line ------------------------------------------------

bool HatchLayer::MapStartPattern(double d, double& next, unsigned& index, double s, double period) const
{
    index = 0;
    next = d + 1;
    const double l = std::fabs(s) > 1e-6 ? std::fabs(s) : 1.0;
    if (period < kZeroLength) period = l * Width();
    if (!(period > kZeroLength)) return true;
    const double o = d >= 0 ? d - period * std::floor(d / period) : period + d + period * std::floor(-d / period);
    double sum = 0;
    for (unsigned i = 0; i < 8 && patternSpec[i] > 0; ++i) {
        sum += l * patternSpec[i];
        if (o < sum) {
            next = d + (sum - o);
            index = i;
            return i % 2 == 0;
        }
    }
    return true;
}

bool HatchLayer::ApplyPattern(const Pt3D& origin, double s, const Pt3D* points, long n, std::vector<Pt3D>& out) const
{
    if (points == nullptr || n < 2) return false;
    const int count = PatternSpecValCnt();
    const double period = s * Width();
    if (count < 2 || !(patternSpec[1] > 0) || !(period > kZeroLength)) {
        out.insert(out.end(), points, points + (n & ~1L));
        return n > 0;
    }
    Pt3D dir = points[n - 1] - points[0];
    if (dir.normalize() == 0) return false;
    Pt3D foot;
    V3ProjPtToLine(origin, points[0], points[0] + dir, &foot);
    // The dashes repeat every period: the offset's remainder anchors them alike.
    const Pt3D B = foot + scaled(dir, std::fmod(s * origXOffset, period));
    bool any = false;
    for (long k = 0; k + 1 < n; k += 2) {
        const double da = dot(points[k] - B, dir), db = dot(points[k + 1] - B, dir);
        double next = 0;
        unsigned index = 0;
        bool on = MapStartPattern(da, next, index, s, period);
        double cur = da;
        // Each step passes one element; a pattern too fine for its line
        // stops at the hatch's segment limit, which the caller reports.
        while (cur < db) {
            if (static_cast<long>(out.size() / 2) > HATCH_MaxSegments) return any;
            if (on) {
                if (db < next) {
                    out.push_back(B + scaled(dir, cur));
                    out.push_back(B + scaled(dir, db));
                    any = true;
                    break;
                }
                out.push_back(B + scaled(dir, cur));
                out.push_back(B + scaled(dir, next));
                any = true;
            }
            cur = next;
            index = (index + 1) % static_cast<unsigned>(count);
            on = !on;
            next += s * patternSpec[index];
        }
    }
    return any;
}

// ---- plane, axes and extents ---------------------------------------------------

short HatchClass::HatchStruct::_SetCoordSys(const qozList& curves)
{
    if (curves.Count() == 0) return 0;
    Pt3D n;
    if (!GEOMU_NormFromList(const_cast<qozList*>(&curves), &n) || !isFiniteValue(n.x) || !isFiniteValue(n.y) || !isFiniteValue(n.z))
        return 0;
    if (n.normalize() == 0) return 0;
    if (n.z < -kNormalFix) n.z = 1.0;
    if (n.x < -kNormalFix) n.x = 1.0;
    if (n.y < -kNormalFix) n.y = 1.0;
    EntData* first = LINK_ListEntity(&curves, 0);
    if (first == nullptr) return 0;
    Pt3D on;
    if (first->ClassType() == 1) {
        Pt3D t;
        if (!first->CalcOnePoint(1, 0.0, &on, &t)) return 0;
    } else if (first->ClassType() == ENT_POLYGON && first->GetNumDefPts() > 0) {
        on = first->GetPts(0);
    } else {
        return 0;
    }
    normal = n;
    origin = V3ProjPtPlane(Pt3D(0, 0, 0), normal, on);
    Pt3D x, y;
    if (!GEOMU_AxisFromNormal(normal, &x, &y)) return 0;
    Matrix4 turn;
    if (rotation != 0 && isFiniteValue(rotation) && MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, rotation, &turn)) {
        x = x * turn;
        y = y * turn;
    }
    xAxis = x;
    yAxis = y;
    return 1;
}

void HatchClass::HatchStruct::_CalcLayerAxis(const HatchLayer& layer, Pt3D& u, Pt3D& v) const
{
    u = xAxis;
    v = yAxis;
    if (std::fabs(layer.layerRotation) > kZeroRotation && isFiniteValue(layer.layerRotation)) {
        Matrix4 turn;
        // Axes are directions: turned about the normal through the origin of
        // the world, which is the same turn as about the hatch origin.
        if (MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, layer.layerRotation, &turn)) {
            u = u * turn;
            v = v * turn;
            u.normalize();
            v.normalize();
        }
    }
}

void HatchClass::HatchStruct::_GetHatchLayerExtents(const HatchLayer& layer, Pt3D& lo, Pt3D& hi, const qozList& curves,
                                                    const Pt3D* u, const Pt3D* v) const
{
    Pt3D au, av;
    if (u == nullptr || v == nullptr) {
        _CalcLayerAxis(layer, au, av);
        if (u == nullptr) u = &au;
        if (v == nullptr) v = &av;
    }
    lo = Pt3D(kEmptyExtents, kEmptyExtents, kEmptyExtents);
    hi = Pt3D(-kEmptyExtents, -kEmptyExtents, -kEmptyExtents);
    for (long i = 0; i < curves.Count(); ++i) {
        EntData* e = LINK_ListEntity(&curves, i);
        if (e == nullptr) continue;
        const EntExtents* box = e->Extents();
        if ((box == nullptr || box->modelMin.x > box->modelMax.x) && e->ClassType() == 1 && e->NumDisplayPts() == 0) {
            e->CalcDisplayPts(1, 0.0);
            e->CalcExtents(17);
            box = e->Extents();
        }
        if (box == nullptr || box->modelMin.x > box->modelMax.x || box->modelMin.x > kNoExtents) continue;
        for (int c = 0; c < 8; ++c) {
            const Pt3D corner((c & 1) ? box->modelMax.x : box->modelMin.x, (c & 2) ? box->modelMax.y : box->modelMin.y,
                              (c & 4) ? box->modelMax.z : box->modelMin.z);
            const Pt3D d = corner - origin;
            const double x = dot(d, *u), y = dot(d, *v), z = dot(d, normal);
            lo.x = std::min(lo.x, x);
            hi.x = std::max(hi.x, x);
            lo.y = std::min(lo.y, y);
            hi.y = std::max(hi.y, y);
            lo.z = std::min(lo.z, z);
            hi.z = std::max(hi.z, z);
        }
    }
}

namespace {

double nearestMultiple(double m, double w)
{
    if (!(w > 0)) return 0;
    const double down = std::floor(m / w) * w, up = std::ceil(m / w) * w;
    return m - down < up - m ? down : up;
}

} // namespace

void HatchClass::HatchStruct::_CalcLayerNearestTileCenter(const HatchLayer& layer, Pt3D& centre, const qozList& curves,
                                                          const Pt3D* u, const Pt3D* v, const Pt3D* lo,
                                                          const Pt3D* hi) const
{
    if (curves.Count() == 0) {
        centre = origin;
        return;
    }
    Pt3D au, av, alo, ahi;
    if (u == nullptr || v == nullptr) {
        _CalcLayerAxis(layer, au, av);
        if (u == nullptr) u = &au;
        if (v == nullptr) v = &av;
    }
    if (lo == nullptr || hi == nullptr) {
        _GetHatchLayerExtents(layer, alo, ahi, curves, u, v);
        if (lo == nullptr) lo = &alo;
        if (hi == nullptr) hi = &ahi;
    }
    const double mx = (lo->x + hi->x) / 2, my = (lo->y + hi->y) / 2;
    // A pattern or tile of no length has no grid along it: its line stays
    // at the origin's projection.
    const double X = nearestMultiple(mx, scale * layer.Width());
    const double Y = nearestMultiple(my, scale * layer.layerHeight);
    centre = origin + scaled(*u, X) + scaled(*v, Y);
}

short HatchClass::HatchStruct::_GetApproxCrvCtrPos(Pt3D& centre, const qozList& curves) const
{
    Pt3D sum(0, 0, 0);
    long n = 0;
    for (long i = 0; i < curves.Count(); ++i) {
        Pt3D c;
        if (EntData* e = LINK_ListEntity(&curves, i); e != nullptr && GEOMU_CalcCenter(e, &c)) {
            sum = sum + c;
            ++n;
        }
    }
    centre = n > 0 ? scaled(sum, 1.0 / static_cast<double>(n)) : Pt3D(0, 0, 0);
    return n > 0 ? 1 : 0;
}

// ---- one layer -------------------------------------------------------------------

namespace {

struct LayerInput {
    const HatchClass::HatchStruct* hatch;
    const HatchLayer* layer;
    const qozList* curves;
    const std::vector<bool>* usable;
};

// Whether a layer can lay lines at all: a damaged one (no pattern, no
// height, no lines) lays none and is passed over.
bool layerSound(const HatchLayer& layer, double s)
{
    if (!isFiniteValue(s) || !(s > 0)) return false;
    if (layer.PatternSpecValCnt() == 0 || !(layer.Width() > kZeroLength) || !isFiniteValue(layer.Width())) return false;
    if (!(layer.layerHeight > kZeroLength) || !isFiniteValue(layer.layerHeight)) return false;
    if (layer.lineCnt < 1) return false;
    return isFiniteValue(layer.origXOffset) && isFiniteValue(layer.origYOffset) && isFiniteValue(layer.lineSpacing) &&
           isFiniteValue(layer.layerRotation);
}

HatchGenStatus regenLayer(const LayerInput& in, Pt3DList& out)
{
    const HatchClass::HatchStruct& h = *in.hatch;
    const HatchLayer& layer = *in.layer;
    const double s = h.scale;
    if (!layerSound(layer, s)) return HatchGenStatus::Done;
    Pt3D u, v, lo, hi, T;
    h._CalcLayerAxis(layer, u, v);
    h._GetHatchLayerExtents(layer, lo, hi, *in.curves, &u, &v);
    if (lo.x > kOutOfRange || hi.x > kOutOfRange) return HatchGenStatus::Done;
    h._CalcLayerNearestTileCenter(layer, T, *in.curves, &u, &v, &lo, &hi);
    // The rows repeat every tile: an offset of many tiles is the same as
    // its remainder, which keeps the row numbers small whatever a file holds.
    const double H = s * layer.layerHeight, S = s * layer.lineSpacing, Yo = std::fmod(s * layer.origYOffset, H);
    const double L = kHalfLength * (hi - lo).length();
    const double first = std::trunc(-(L + Yo) / H) - 1, last = std::trunc((L - Yo) / H) + 1;
    const double lines = (last - first) * static_cast<double>(layer.lineCnt);
    if (!isFiniteValue(lines) || lines > static_cast<double>(HATCH_MaxLinesPerLayer)) return HatchGenStatus::TooManyLines;
    // Boundaries of no size in rows (a huge spacing) lay nothing.
    if (!(std::fabs(first) < 1e15 && std::fabs(last) < 1e15)) return HatchGenStatus::Done;
    const long iStart = static_cast<long>(first), iEnd = static_cast<long>(last);
    const Pt3D O = h.origin;
    const double X = dot(T - O, u), Y = dot(T - O, v);

    // The boundary in layer coordinates.
    std::vector<Piece> pieces;
    std::vector<Circle> circles;
    std::vector<Ellipse> ellipses;
    std::vector<Other> others;
    double rx = 0, ry = 0;
    std::vector<Pt3D> pts;
    for (long c = 0; c < in.curves->Count(); ++c) {
        if (!(*in.usable)[static_cast<size_t>(c)]) continue;
        EntData* e = LINK_ListEntity(in.curves, c);
        if (e == nullptr) continue;
        bool pairs = false;
        if (straightPieces(e, pts, pairs)) {
            const size_t step = pairs ? 2 : 1;
            for (size_t k = 0; k + 1 < pts.size(); k += step) {
                const Pt3D a = pts[k] - O, b = pts[k + 1] - O;
                pieces.push_back({dot(a, u), dot(a, v), dot(b, u), dot(b, v)});
            }
        } else if (fullCircle(e)) {
            auto* circle = static_cast<CircleClass*>(e);
            const Pt3D c0 = circle->Center() - O;
            circles.push_back({dot(c0, u), dot(c0, v), circle->Radius()});
        } else if (Pt3D c0, ex, ey; fullEllipse(e, c0, ex, ey, rx, ry)) {
            c0 = c0 - O;
            ellipses.push_back({dot(c0, u), dot(c0, v), rx * dot(ex, u), rx * dot(ex, v), ry * dot(ey, u), ry * dot(ey, v)});
        } else {
            const EntExtents* box = e->Extents();
            if (box == nullptr || box->modelMin.x > box->modelMax.x) continue;
            double a = kEmptyExtents, b = -kEmptyExtents;
            for (int k = 0; k < 8; ++k) {
                const Pt3D corner((k & 1) ? box->modelMax.x : box->modelMin.x, (k & 2) ? box->modelMax.y : box->modelMin.y,
                                  (k & 4) ? box->modelMax.z : box->modelMin.z);
                const double y = dot(corner - O, v);
                a = std::min(a, y);
                b = std::max(b, y);
            }
            others.push_back({e, a, b});
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.lo() < b.lo(); });

    LineClass scan;
    Pt3D ends[2] = {O, O + u};
    scan.AssignPts(ends, 2);
    std::vector<double> xs;
    std::vector<Pt3D> curvePts(128);
    std::vector<Pt3D> line;
    std::vector<size_t> active;

    for (int32_t j = 0; j < layer.lineCnt; ++j) {
        size_t nextPiece = 0;
        active.clear();
        for (long i = iStart; i < iEnd; ++i) {
            double y = Y + S * j + Yo + H * static_cast<double>(i);
            // The pieces this row and its nudges can meet.
            while (nextPiece < pieces.size() && pieces[nextPiece].lo() <= y + kNudgeReach) active.push_back(nextPiece++);
            active.erase(std::remove_if(active.begin(), active.end(), [&](size_t k) { return pieces[k].hi() < y; }),
                         active.end());
            for (int attempt = 0; attempt < kAttempts; ++attempt, y += kNudge) {
                xs.clear();
                bool alongEdge = false;
                for (size_t k : active) {
                    const Piece& p = pieces[k];
                    // An edge along the lines, up to the rounding of turned
                    // coordinates.
                    const double flat = 1e-10 * (1 + std::fabs(y));
                    if (std::fabs(p.y1 - p.y0) <= flat) {
                        // A line running along a straight edge meets the
                        // ends of the edges beside it, which pair up wrongly
                        // wherever the outline steps: it is nudged off like
                        // a line through a vertex.
                        alongEdge = alongEdge || std::fabs(y - p.y0) <= 2 * flat;
                        continue;
                    }
                    const double t = (y - p.y0) / (p.y1 - p.y0);
                    if (t < -1e-12 || t > 1 + 1e-12) continue;
                    xs.push_back(p.x0 + t * (p.x1 - p.x0));
                }
                for (const Circle& c : circles) {
                    const double dy = y - c.cy;
                    // A touch (the line tangent to the circle) crosses nothing.
                    if (std::fabs(dy) >= c.r * (1 - 1e-12)) continue;
                    const double dx = std::sqrt(c.r * c.r - dy * dy);
                    xs.push_back(c.cx - dx);
                    xs.push_back(c.cx + dx);
                }
                for (const Ellipse& e : ellipses) {
                    // ay cos t + by sin t = y - cy, that is R cos(t - phi) = d.
                    const double R = std::hypot(e.ay, e.by), d = y - e.cy;
                    if (!(std::fabs(d) < R * (1 - 1e-12))) continue;
                    const double phi = std::atan2(e.by, e.ay), turn = std::acos(d / R);
                    for (const double t : {phi - turn, phi + turn})
                        xs.push_back(e.cx + e.ax * std::cos(t) + e.bx * std::sin(t));
                }
                if (!others.empty()) {
                    const Pt3D P = O + scaled(u, X) + scaled(v, y);
                    scan.SetPts(0, P + scaled(u, L));
                    scan.SetPts(1, P - scaled(u, L));
                    // The kernel's edge of the line is cached with it: the
                    // moved line needs a new one.
                    GEI_ForgetEntity(&scan);
                    for (const Other& o : others) {
                        if (y < o.lo - kPointsMeet || y > o.hi + kPointsMeet) continue;
                        long room = static_cast<long>(curvePts.size()), count = 0;
                        for (;;) {
                            CURVE_IntersectObjects(&scan, o.curve, 0, curvePts.data(), &count, room);
                            // A full buffer may have held back points: ask again with more room.
                            if (count < room || room >= kMaxCurvePoints) break;
                            room *= 2;
                            curvePts.resize(static_cast<size_t>(room));
                        }
                        for (long k = 0; k < count; ++k) {
                            const Pt3D& p = curvePts[static_cast<size_t>(k)];
                            if (!touchesOnly(o.curve, p, O, v, y)) xs.push_back(dot(p - O, u));
                        }
                    }
                }
                std::sort(xs.begin(), xs.end());
                // An odd count that no touch explains: the middle point
                // goes, as the last resort.
                if (xs.size() % 2 == 1) xs.erase(xs.begin() + static_cast<long>(xs.size() / 2));
                bool degenerate = alongEdge;
                for (size_t k = 1; k < xs.size() && !degenerate; ++k) degenerate = xs[k] - xs[k - 1] < kPointsMeet;
                if (degenerate) continue;
                if (xs.size() >= 2) {
                    line.clear();
                    for (double x : xs) line.push_back(O + scaled(u, x) + scaled(v, y));
                    layer.ApplyPattern(O, s, line.data(), static_cast<long>(line.size()), out);
                    if (static_cast<long>(out.size() / 2) > HATCH_MaxSegments) return HatchGenStatus::TooManySegments;
                }
                break;
            }
        }
    }
    return HatchGenStatus::Done;
}

} // namespace

HatchGenStatus HatchClass::HatchStruct::CalcHatchSegPts(const qozList& curves, Pt3DList& out)
{
    if (!_SetCoordSys(curves)) return HatchGenStatus::NoPlane;
    // Usable curves: circles, ellipses, B-splines and polygons as they are;
    // every other curve only when it closes a chain.
    const long n = curves.Count();
    std::vector<Pt3D> starts(static_cast<size_t>(n)), ends(static_cast<size_t>(n));
    const double none = std::nan("");
    for (long i = 0; i < n; ++i) {
        Pt3D a(none, none, none), b(none, none, none);
        if (!curveEnds(LINK_ListEntity(&curves, i), &a, &b)) a = b = Pt3D(none, none, none);
        starts[static_cast<size_t>(i)] = a;
        ends[static_cast<size_t>(i)] = b;
    }
    std::vector<bool> usable = HATCH_ClosedCurves(starts, ends);
    for (long i = 0; i < n; ++i) {
        EntData* e = LINK_ListEntity(&curves, i);
        if (e == nullptr) continue;
        const unsigned char t = e->m_flags.type;
        if (t == ENT_CIRCLE || t == ENT_ELLIPSE || t == ENT_BSPLINE || t == ENT_POLYGON) usable[static_cast<size_t>(i)] = true;
    }
    const size_t before = out.size();
    for (const HatchLayer& layer : layers) {
        const HatchGenStatus status = regenLayer({this, &layer, &curves, &usable}, out);
        if (status != HatchGenStatus::Done) {
            // Too much to draw: nothing at all rather than a part.
            out.resize(before);
            return status;
        }
    }
    return HatchGenStatus::Done;
}
