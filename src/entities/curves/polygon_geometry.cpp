/*
 * Turns a polygon's sub-kind, definition points and parameters into a closed run of points or into
 * separate curves. GetDFloatPts picks the construction by Kind(), and the rectangle-based ones
 * start from the corners of CalcCornerPoints. Some constructions also write to the polygon: the
 * fitted circle stores its radius, which POLY_GetCurveDef reads later, and regular polygons and
 * stars replace the display points, which POLY_GetOutline and ProjectPoint read. The last part
 * joins loose curves into one closed outline: GetEntPoints makes a polyline of each curve, EndGrid
 * finds the unused one nearest to the ends, and Chain takes up its points.
 */
#include "entities/curves/polygon_geometry.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"

namespace {

using curves::dist;

Pt3D mid(const Pt3D& a, const Pt3D& b) { return V3AffComb(0.5, a, b); }

// Drops p at a right angle onto the endless line through the given point. Only the direction of
// dir matters, but it must not be zero, since it supplies the line's second point.
Pt3D footOnLine(const Pt3D& p, const Pt3D& through, const Pt3D& dir)
{
    Pt3D foot;
    V3ProjPtToLine(p, through, through + dir, &foot);
    return foot;
}

// R(degrees) about the axis through the centre along n.
Matrix4 turn(const Pt3D& centre, const Pt3D& n, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(centre, n, degrees, &m);
    return m;
}

Pt3D turned(const Pt3D& p, const Matrix4& m)
{
    // MAT_MultPts overwrites the points it is given, so a copy is turned and the caller's point
    // stays.
    Pt3D q = p;
    MAT_MultPts(1, &q, m);
    return q;
}

std::vector<Pt3D> displayAsDoubles(const EntData* e)
{
    // A negative count is taken as none. With a count but a null array the vector keeps its size
    // and its points keep their default value.
    std::vector<Pt3D> pts(static_cast<size_t>(std::max<long>(e->NumDisplayPts(), 0)));
    const DPt3D* d = e->DisplayPts();
    for (size_t i = 0; i < pts.size() && d != nullptr; i++) pts[i] = Pt3D(d[i].x, d[i].y, d[i].z);
    return pts;
}

std::vector<Pt3D> defPoints(const EntData* e)
{
    std::vector<Pt3D> pts(static_cast<size_t>(std::max<long>(e->GetNumDefPts(), 0)));
    for (size_t i = 0; i < pts.size(); i++) pts[i] = e->GetPts(static_cast<long>(i));
    return pts;
}

// Conic corners (sub-kind 4): one conic per corner, from the midpoint before
// it to the midpoint after it.
void conicCorners(PolyClass* polygon, const Pt3D c[5], std::vector<Pt3D>& out)
{
    const Pt3D m0 = mid(c[0], c[1]), m1 = mid(c[1], c[2]), m2 = mid(c[2], c[3]), m3 = mid(c[3], c[0]);
    const Pt3D spans[4][3] = {{m3, m0, c[0]}, {m0, m1, c[1]}, {m1, m2, c[2]}, {m2, m3, c[3]}};
    std::vector<Pt3D> pts;
    for (const auto& s : spans) {
        ConicClass* conic = nullptr;
        // The sides field is no count here: it is the ratio that places the conic's shoulder point
        // between chord and apex, the apex being the rectangle's corner.
        Pt3D four[4] = {s[0], s[1], s[2], CONIC_CalcShoulder(polygon->Info().sides, s[0], s[1], s[2])};
        conic = CONIC_Create4Pt(four);
        if (conic == nullptr) return;
        // The resolution must be set before Regen, and the display points must be read before the
        // conic is deleted.
        conic->SetResolution(polygon->m_flags.resolution);
        conic->Regen();
        std::vector<Pt3D> arc = displayAsDoubles(conic);
        delete conic;
        // One failed corner gives up the whole outline: out is untouched, which for GetDFloatPts
        // means empty.
        if (arc.empty()) return;
        pts.insert(pts.end(), arc.begin(), arc.end());
    }
    // The loop has left at least one point per corner, so front() exists; its copy closes the
    // outline.
    pts.push_back(pts.front());
    out = std::move(pts);
}

}  // namespace

// Gives four rectangle corners, with the first repeated in corners[4] so that sides can be read as
// c[k] to c[k + 1]. Each branch finds only the opposite corners c0 and c2 and the side directions
// u and w; the shared end of the method derives the other two.
void CalcCornerPoints(PolyClass* polygon, Pt3D corners[5])
{
    const PolyInfo& info = polygon->Info();
    const long n = polygon->GetNumDefPts();
    const Pt3D p0 = n > 0 ? polygon->GetPts(0) : Pt3D();
    const Pt3D normal = info.xAxis ^ info.yAxis;
    Pt3D c0, c2, u = info.xAxis, w = info.yAxis;
    // With two definition points, sides acts as a selector: 0 means both points are opposite
    // corners, 1 means the first is the centre and the second gives the direction of the length.
    // Other values fall through to the last branch.
    if (n == 2 && info.sides == 0) {
        c0 = p0;
        c2 = polygon->GetPts(1);
    } else if (n == 2 && info.sides == 1) {
        u = (polygon->GetPts(1) - p0) * (info.length / 2);
        w = (u ^ normal) * (info.width / 2);
        c0 = p0 - u + w;
        c2 = p0 + u - w;
    } else if (n == 3) {
        // Three points: the first is the centre, and the others count only by their offsets along
        // the X and Y axes, so a point dragged off its axis still gives a true rectangle.
        const Pt3D hx = footOnLine(polygon->GetPts(1), p0, info.xAxis) - p0;
        const Pt3D hy = footOnLine(polygon->GetPts(2), p0, info.yAxis) - p0;
        c0 = p0 - hx + hy;
        c2 = p0 + hx - hy;
    } else {
        const Pt3D hx = info.xAxis * (info.length / 2), hy = info.yAxis * (info.width / 2);
        c0 = p0 - hx + hy;
        c2 = p0 + hx - hy;
    }
    corners[0] = c0;
    // The missing corners are the feet of c0 on the two sides through c2. With c0 (-2, 1), c2 (2,
    // -1), u along X and w along Y, corners[1] is (2, 1) and corners[3] is (-2, -1).
    corners[1] = footOnLine(c0, c2, w);
    corners[2] = c2;
    corners[3] = footOnLine(c0, c2, u);
    corners[4] = c0;
}

// Writes the count points of one quarter arc to out, which must have room for them. Corners are
// numbered from 1; another number or a null out writes nothing.
void CalcOneRoundedRect(short corner, double r, short count, const Pt3D& m, const Pt3D c[5], Pt3D* out)
{
    if (corner < 1 || corner > 4 || out == nullptr) return;
    const int k = corner - 1;
    const Pt3D K = c[k];
    const Pt3D next = c[(k + 1) % 4], prev = c[(k + 3) % 4];
    const Pt3D a = (next - K) * r, b = (prev - K) * r;
    // The arc starts on the side towards the previous corner and turns 90 degrees about m to the
    // side towards the next one. That holds only if m is the cross product of the sides to next
    // and prev; the opposite normal would bend the arc out of the rectangle.
    CIRCLE_CalcPtsAngles(K + a + b, K + b, count, 90, m, out);
}

// Builds the regular polygon by turning one vertex about the centre, definition point 0. It also
// replaces the polygon's display points, so a call is not a mere query.
void CalcDisplayInOutPolygons(PolyClass* polygon, std::vector<Pt3D>& out)
{
    const long s = static_cast<long>(polygon->Info().sides);
    const long n = polygon->GetNumDefPts();
    // Side counts outside 3 to 100, too few definition points, or a triangle without exactly two
    // of them give the present display points instead, which may be none.
    if (s <= 2 || s > 100 || n < 2 || (s == 3 && n != 2)) {
        out = displayAsDoubles(polygon);
        return;
    }
    const PolyInfo& info = polygon->Info();
    const Pt3D normal = info.xAxis ^ info.yAxis;
    const Pt3D p0 = polygon->GetPts(0), p1 = polygon->GetPts(1);
    const double step = 360.0 / s;
    Pt3D v0 = p1;
    if (polygon->Kind() == 8) {
        // For kind 8 the second point is the middle of a side, so the first vertex is where the
        // ray half a step further on meets that side. For a square about (0, 0) with p1 (1, 0),
        // the ray at 45 degrees meets x = 1 at (1, 1).
        const Pt3D q = turned(p1, turn(p0, normal, step / 2));
        const Pt3D edge = normal ^ (p1 - p0);
        Pt3D seg[4] = {p0, q, p1, p1 + edge};
        if (!V3Intersect(seg, &v0, nullptr, 0, 1, 1e-4)) {
            out = displayAsDoubles(polygon);
            return;
        }
    }
    const Matrix4 r = turn(p0, normal, step);
    out.assign(static_cast<size_t>(s + 1), v0);
    for (long k = 1; k < s; k++) out[k] = turned(out[k - 1], r);
    // The closing point is copied, not turned once more, so that rounding gathered over the turns
    // cannot leave a gap.
    out[s] = out[0];
    polygon->AssignDPts(out.data(), 1, s + 1);
}

// Fills out with outer and inner points in turn, plus the closing point: 11 points for a
// five-pointed star. It also replaces the display points and may move definition point 2.
void CalcStarPolygon(PolyClass* polygon, std::vector<Pt3D>& out)
{
    const long count = static_cast<long>(polygon->Info().sides);
    if (count < 3 || count > 50 || polygon->GetNumDefPts() < 3) {
        out = displayAsDoubles(polygon);
        return;
    }
    const PolyInfo& info = polygon->Info();
    const Pt3D normal = info.xAxis ^ info.yAxis;
    const Pt3D p0 = polygon->GetPts(0), p1 = polygon->GetPts(1), p2 = polygon->GetPts(2);
    const double step = 360.0 / count;
    Pt3D inner = p2;
    // Unless the inner point is free, only its distance from the centre counts: it is put half a
    // step behind the first outer point. An outer radius of 1e-4 or less takes ratio 0, which
    // avoids dividing by nearly nothing.
    if (!info.innerFree) {
        const double outer = dist(p1, p0);
        const double t = outer <= 1e-4 ? 0 : dist(p2, p0) / outer;
        inner = turned(p0 + curves::along(p1 - p0, t), turn(p0, normal, -step / 2));
    }
    const Matrix4 r = turn(p0, normal, step);
    out.resize(static_cast<size_t>(2 * count + 1));
    Pt3D o = p1, i = inner;
    for (long j = 0; j < 2 * count; j += 2) {
        out[j] = o;
        // The inner point is turned before it is stored. With five points the step is 72 degrees:
        // inner starts at -36, so out[1] lies at 36, between the outer points at 0 and 72.
        i = turned(i, r);
        out[j + 1] = i;
        o = turned(o, r);
    }
    out[2 * count] = out[0];
    polygon->AssignDPts(out.data(), 1, 2 * count + 1);
    // The snapped position goes back into the definition points. Its distance from the centre is
    // unchanged, so a further call gives the same star.
    if (!info.innerFree) polygon->SetPts(2, inner);
}

// The result is 1 whatever happens, so callers have to look at out: it stays empty for an unlisted
// kind, for a failed conic corner, or for kinds 9 to 12 without a definition point.
short PolyClass::GetDFloatPts(std::vector<Pt3D>& out)
{
    out.clear();
    const PolyInfo& info = m_info;
    switch (Kind()) {
    case 1: {
        Pt3D c[5];
        CalcCornerPoints(this, c);
        out.assign(c, c + 5);
        break;
    }
    case 2: {
        Pt3D c[5];
        CalcCornerPoints(this, c);
        const Pt3D e1 = c[1] - c[0], e2 = c[3] - c[4];
        const Pt3D m = (e1 ^ e2).normal();
        double r = info.radius;
        // A radius above half of either side would make neighbouring arcs overlap, so a quarter of
        // the shorter side replaces it here; the stored radius stays. For a 10 by 4 rectangle,
        // radius 3 exceeds 2 and becomes 1.
        if (r > 0.5 * e1.length() || r > 0.5 * e2.length())
            r = e2.length() > e1.length() ? 0.25 * e1.length() : 0.25 * e2.length();
        // Four arcs of 8 points and the closing point make 33. The straight sides need no points
        // of their own: they run from the end of one arc to the start of the next.
        out.resize(33);
        for (short k = 1; k <= 4; k++) CalcOneRoundedRect(k, r, 8, m, c, out.data() + 8 * (k - 1));
        out[32] = out[0];
        break;
    }
    case 3: {
        Pt3D c[5];
        CalcCornerPoints(this, c);
        const Pt3D centre = mid(c[0], c[2]);
        // The smaller distance from the centre to a side's middle makes the circle fit: 2 in a 10
        // by 4 rectangle. Storing it matters, because POLY_GetCurveDef builds its circle from the
        // stored radius without working it out again.
        const double r = std::min(dist(centre, mid(c[0], c[1])), dist(centre, mid(c[1], c[2])));
        m_info.radius = r;
        out.resize(25);
        CIRCLE_CalcPts(centre, r, ((c[2] - c[1]) ^ (c[0] - c[1])).normal(), 25, out.data());
        out[24] = out[0];
        break;
    }
    case 4: {
        Pt3D c[5];
        CalcCornerPoints(this, c);
        conicCorners(this, c, out);
        break;
    }
    case 6:
        // The parents are chained again first, since this call renews the definition points that
        // the next line reads.
        RegenPolyCurves(this);
        out = defPoints(this);
        break;
    case 5: out = defPoints(this); break;
    case 7:
    case 8: CalcDisplayInOutPolygons(this, out); break;
    case 9:
    case 11:
        if (GetNumDefPts() >= 1) {
            // The first point is the centre. With length 4 and width 2 about (0, 0) the corners
            // run (-2, -1), (-2, 1), (2, 1), (2, -1), which is the opposite turning sense to kinds
            // 10 and 12 below.
            const Pt3D p0 = GetPts(0), h = info.xAxis * (info.length / 2), v = info.yAxis * (info.width / 2);
            out = {p0 - h - v, p0 - h + v, p0 + h + v, p0 + h - v, p0 - h - v};
        }
        break;
    case 10:
    case 12:
        if (GetNumDefPts() >= 1) {
            // Here the first point is a corner, and the outline goes along the X axis first, then
            // along Y.
            const Pt3D p0 = GetPts(0), along = p0 + info.xAxis * info.length;
            const Pt3D across = info.yAxis * info.width;
            out = {p0, along, along + across, p0 + across, p0};
        }
        break;
    case 13: CalcStarPolygon(this, out); break;
    default: break;
    }
    return 1;
}

// Gives the outline flattened into one plane, for callers that need strictly planar points. The
// normal passed in wins over the polygon's own. The result is 0 for a null polygon or when neither
// display nor definition points exist.
short POLY_GetOutline(PolyClass* polygon, const Pt3D* normal, std::vector<Pt3D>& points)
{
    points.clear();
    if (polygon == nullptr) return 0;
    if (polygon->NumDisplayPts() == 0) polygon->CalcDisplayPts(0, 0);
    points = polygon->NumDisplayPts() > 0 ? displayAsDoubles(polygon) : defPoints(polygon);
    if (points.empty()) return 0;
    Pt3D n = normal != nullptr ? *normal : polygon->Normal();
    // Without a direction there is no plane to project on, so the points are returned as they are,
    // still with 1.
    if (n.length() == 0) return 1;
    n = n.normal();
    // The plane goes through the first point, so that point stays put and the others move only
    // along the normal.
    const Pt3D origin = points.front();
    for (Pt3D& p : points) p = V3ProjPtPlane(p, n, origin);
    return 1;
}

short PolyClass::ProjectPoint(Pt3D p, Pt3D* foot, Pt3D* tangent, double* t)
{
    std::vector<Pt3D> pts = displayAsDoubles(this);
    if (pts.empty()) pts = defPoints(this);
    Pt3D bestFoot, bestTangent(1, 0, 0);
    double bestT = 0, best = 1e12;
    bool found = false;
    for (size_t i = 0; i + 1 < pts.size(); i++) {
        Pt3D q;
        const double u = V3ProjPtToLine(p, pts[i], pts[i + 1], &q);
        const double d = dist(p, q);
        // A foot counts only within its segment. For the unit square and p (2, 2) every foot falls
        // beyond a side's end, so the vertex search below answers with (1, 1).
        if (u >= 0 && u <= 1 && d < best) {
            best = d;
            bestFoot = q;
            bestTangent = pts[i + 1] - pts[i];
            bestT = u;
            found = true;
        }
    }
    // Beyond every segment's end the nearest vertex answers: a snap to the
    // origin would jump the cursor away from the polygon.
    if (!found && !pts.empty()) {
        size_t nearest = 0;
        for (size_t i = 1; i < pts.size(); i++)
            if (dist(p, pts[i]) < dist(p, pts[nearest])) nearest = i;
        bestFoot = pts[nearest];
        if (pts.size() > 1) {
            // The tangent comes from the segment that starts at the vertex, with parameter 0. The
            // last vertex starts none, so it takes the segment ending there, with parameter 1.
            const size_t next = nearest + 1 < pts.size() ? nearest + 1 : nearest - 1;
            bestTangent = nearest + 1 < pts.size() ? pts[next] - pts[nearest] : pts[nearest] - pts[next];
            bestT = nearest + 1 < pts.size() ? 0 : 1;
        }
    }
    if (foot) *foot = bestFoot;
    if (tangent) *tangent = bestTangent;
    if (t) *t = bestT;
    // With no points at all the outputs are still written, with the default foot, tangent (1, 0,
    // 0) and parameter 0; only the result 0 tells them from a real answer.
    return pts.empty() ? 0 : 1;
}

// Makes one side of a rounded rectangle, shortened by r at both ends, and the arc that rounds
// corner B towards D. The caller owns what it receives; a piece whose output pointer is null is
// deleted here.
short GetLineArcCurve(const Pt3D& A, const Pt3D& B, const Pt3D& D, double r, LineClass** line, CircleClass** arc)
{
    const Pt3D a = (B - A) * r;
    auto* made = new LineClass(A + a, B - a);
    made->Regen();
    if (line) *line = made;
    else delete made;
    CircleClass* circle = nullptr;
    if (r > 0) {
        const Pt3D c = (D - B) * r;
        // The arc's centre comes first, then its start at the line's end. A quarter turn about a ^
        // c ends on side BD at r from B, just where the next call's line begins. Radius 0 makes no
        // arc, leaving a sharp corner.
        Pt3D two[2] = {(B - a) + c, B - a};
        circle = CIRCLE_Create2PtAngle(two, (a ^ c).normal(), a, 90, 2);
    }
    if (arc) *arc = circle;
    else delete circle;
    return 1;
}

// Makes the conic from A to B that bends towards apex. The caller owns it when conic is given, and
// must be ready for null there when the result is 0.
short GetConCurve(const Pt3D& A, const Pt3D& B, const Pt3D& apex, double rho, ConicClass** conic)
{
    Pt3D four[4] = {A, B, apex, CONIC_CalcShoulder(rho, A, B, apex)};
    ConicClass* made = CONIC_Create4Pt(four);
    if (conic) *conic = made;
    else delete made;
    return made != nullptr ? 1 : 0;
}

// Makes new curves for the kinds whose outline is truly curved, and returns their number; the
// caller takes them over. Other kinds return 0 and leave the list empty.
long POLY_GetCurveDef(PolyClass* polygon, std::vector<EntData*>& curves)
{
    curves.clear();
    if (polygon == nullptr) return 0;
    const PolyInfo& info = polygon->Info();
    Pt3D c[5];
    switch (polygon->Kind()) {
    case 3: {
        CalcCornerPoints(polygon, c);
        const Pt3D centre = mid(c[0], c[2]);
        // The radius is the one stored by GetDFloatPts, so the outline has to be calculated after
        // a change of size and before this call.
        Pt3D two[2] = {centre, centre + info.xAxis * info.radius};
        CircleClass* circle = CIRCLE_CreateCenterPtOn(two);
        if (circle == nullptr) return 0;
        circle->XAxis(info.xAxis);
        circle->Normal(info.yAxis ^ info.xAxis);
        circle->Regen();
        curves.push_back(circle);
        return 1;
    }
    case 4: {
        CalcCornerPoints(polygon, c);
        const Pt3D m0 = mid(c[0], c[1]), m1 = mid(c[1], c[2]), m2 = mid(c[2], c[3]), m3 = mid(c[3], c[0]);
        const Pt3D spans[4][3] = {{m0, m1, c[1]}, {m1, m2, c[2]}, {m2, m3, c[3]}, {m3, m0, c[0]}};
        for (const auto& s : spans) {
            ConicClass* conic = nullptr;
            // A corner whose conic cannot be made is left out, so the count may be below four.
            if (GetConCurve(s[0], s[1], s[2], info.sides, &conic)) curves.push_back(conic);
        }
        return static_cast<long>(curves.size());
    }
    case 2: {
        CalcCornerPoints(polygon, c);
        for (int k = 0; k < 4; k++) {
            LineClass* line = nullptr;
            CircleClass* arc = nullptr;
            // Each pass adds side k and then the arc at its far corner, so the list runs round the
            // outline in order, ending with the arc at corner 0.
            GetLineArcCurve(c[k], c[(k + 1) % 4], c[(k + 2) % 4], info.radius, &line, &arc);
            if (line) curves.push_back(line);
            if (arc) curves.push_back(arc);
        }
        return static_cast<long>(curves.size());
    }
    default: return 0;
    }
}

// Reduces one curve to a polyline. A result of 0 comes with no points, which POLY_GetPolyPoints
// takes as a curve to skip.
short GetEntPoints(EntData* entity, std::vector<Pt3D>& points, short resolution)
{
    points.clear();
    if (entity == nullptr || entity->ClassType() != 1) return 0;
    if (entity->m_flags.type == ENT_LINE) {
        points = defPoints(entity);
        // Loose segments have to be sorted into one run before they can act as a polyline; if that
        // fails, the curve counts as having no points.
        if (entity->m_flags.subType == LINE_SUBKIND_SEGMENTS && !points.empty())
            if (!GEOMU_SortSegments(points.data(), static_cast<long>(points.size()))) points.clear();
    } else {
        // At least two samples keep n - 1 above zero and include both ends. Resolution 5 samples
        // the parameters 0, 0.25, 0.5, 0.75 and 1.
        const short n = std::max<short>(resolution, 2);
        points.resize(static_cast<size_t>(n));
        for (short i = 0; i < n; i++) entity->CalcOnePoint(0, static_cast<double>(i) / (n - 1), &points[i], nullptr);
    }
    if (points.empty()) return 0;
    long kept = static_cast<long>(points.size());
    if (GEOMU_ReducePts(0.00001, points.data(), kept, &kept)) points.resize(static_cast<size_t>(kept));
    return points.empty() ? 0 : 1;
}

namespace {

// The chain as a deque that can be read either way round: reversing it
// flips a flag, so joining at either end costs no copy of the chain.
class Chain {
public:
    bool empty() const { return m_pts.empty(); }
    size_t size() const { return m_pts.size(); }
    // Both ends need a chain that is not empty; append tests for that before it asks for last().
    const Pt3D& first() const { return m_flipped ? m_pts.back() : m_pts.front(); }
    const Pt3D& last() const { return m_flipped ? m_pts.front() : m_pts.back(); }
    void reverse() { m_flipped = !m_flipped; }
    // Adds at the reading end and drops a point that repeats it within 1e-6 on each axis, so a
    // joint shared by two curves is stored once. For A B C reversed, adding D stores D A B C,
    // which copyTo gives out as C B A D.
    void append(const Pt3D& p)
    {
        if (!m_pts.empty()) {
            const Pt3D& l = last();
            if (std::fabs(p.x - l.x) < 1e-6 && std::fabs(p.y - l.y) < 1e-6 && std::fabs(p.z - l.z) < 1e-6) return;
        }
        if (m_flipped) m_pts.push_front(p);
        else m_pts.push_back(p);
    }
    void copyTo(std::vector<Pt3D>& out) const
    {
        out.assign(m_pts.begin(), m_pts.end());
        if (m_flipped) std::reverse(out.begin(), out.end());
    }

private:
    std::deque<Pt3D> m_pts;
    bool m_flipped = false;
};

// The curve ends in a grid of the plane of the two widest extents, so
// that the nearest end to a chain end is found by rings of cells around it
// instead of a scan of every unused curve.
class EndGrid {
public:
    // Keeps a reference to the polylines, which must outlive the grid and stay unchanged. At least
    // one must have points before Nearest is called: otherwise the table is never built, and a
    // lookup needs an empty slot to stop at.
    EndGrid(const std::vector<std::vector<Pt3D>>& polys) : m_polys(polys)
    {
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        long ends = 0;
        for (const auto& p : polys) {
            if (p.empty()) continue;
            for (const Pt3D* e : {&p.front(), &p.back()}) {
                lo = Pt3D(std::min(lo.x, e->x), std::min(lo.y, e->y), std::min(lo.z, e->z));
                hi = Pt3D(std::max(hi.x, e->x), std::max(hi.y, e->y), std::max(hi.z, e->z));
            }
            ends += 2;
        }
        if (ends == 0) return;
        const double ext[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
        int order[3] = {0, 1, 2};
        // Leaving out the narrowest axis is harmless: distance in the grid's plane is never more
        // than the true distance, so the limit that ends the search in Nearest still holds.
        std::sort(order, order + 3, [&](int a, int b) { return ext[a] > ext[b]; });
        m_axisA = order[0];
        m_axisB = order[1];
        const double span = std::max(ext[m_axisA], ext[m_axisB]);
        // Cells about as wide as a curve's chord hold few ends each, whether
        // the curves fill an area or line a loop.
        double chords = 0;
        for (const auto& p : polys)
            if (!p.empty()) chords += dist(p.front(), p.back());
        const double chord = chords / (ends / 2);
        // Closed curves have no chord, so if all are closed the width comes from the number of
        // ends. The floor of span / 4096 bounds the number of rings when chords are tiny, and ends
        // all at one place get width 1.
        m_cell = span > 0 ? std::max(chord > 0 ? chord : span / std::sqrt(static_cast<double>(ends)), span / 4096)
                          : 1.0;
        m_loA = coord(lo, m_axisA);
        m_loB = coord(lo, m_axisB);
        m_maxRing = static_cast<long>(span / m_cell) + 2;
        // The ends sorted by cell (in curve order within one), and a table
        // of the cells held, open-addressed: a cell's ends lie side by side
        // and a lookup reads one slot, with nothing allocated per cell.
        m_ends.reserve(static_cast<size_t>(ends));
        for (size_t i = 0; i < polys.size(); i++) {
            if (polys[i].empty()) continue;
            m_ends.push_back({key(polys[i].front()), static_cast<long>(i)});
            m_ends.push_back({key(polys[i].back()), static_cast<long>(i)});
        }
        std::stable_sort(m_ends.begin(), m_ends.end(),
                         [](const End& a, const End& b) { return a.cell < b.cell; });
        // A power of two lets the mask replace a division, and twice the ends keeps at least half
        // the slots empty, so that every probe comes to an end. 16 ends give 32 slots.
        size_t slots = 16;
        while (slots < 2 * m_ends.size()) slots *= 2;
        m_table.assign(slots, -1);
        m_mask = slots - 1;
        for (size_t j = 0; j < m_ends.size(); j++) {
            // Only the first end of each cell is entered; the others follow it in m_ends.
            if (j > 0 && m_ends[j].cell == m_ends[j - 1].cell) continue;
            size_t at = home(m_ends[j].cell);
            while (m_table[at] >= 0) at = (at + 1) & m_mask;
            m_table[at] = static_cast<long>(j);
        }
    }

    // The unused curve whose ends come nearest to s or e (first to s, last
    // to e, first to e, last to s, strictly nearer wins; ties go to the
    // earlier curve); -1 when none is left.
    long Nearest(const Pt3D& s, const Pt3D& e, const std::vector<char>& used) const
    {
        long best = -1;
        double bestD = 1e300;
        auto consider = [&](long i) {
            const auto& p = m_polys[i];
            double d = dist(p.front(), s);
            d = std::min(d, dist(p.back(), e));
            d = std::min(d, dist(p.front(), e));
            d = std::min(d, dist(p.back(), s));
            // The index test is needed because rings meet curves in no fixed order; without it,
            // ties would depend on the cell layout.
            if (d < bestD || (d == bestD && i < best)) {
                bestD = d;
                best = i;
            }
        };
        // Rings around both chain ends grow together, so that a near end at
        // one of them bounds the search around the other.
        const long sa = cellOf(coord(s, m_axisA), m_loA), sb = cellOf(coord(s, m_axisB), m_loB);
        const long ea = cellOf(coord(e, m_axisA), m_loA), eb = cellOf(coord(e, m_axisB), m_loB);
        // The extra rings cover the whole grid even when s or e lies outside it.
        const long last = m_maxRing + std::max(std::labs(sa) + std::labs(sb), std::labs(ea) + std::labs(eb));
        // How far a point lies inside its cell: the least distance to the
        // cell's sides in the grid's plane.
        auto inset = [&](const Pt3D& p, long ca, long cb) {
            const double a = coord(p, m_axisA) - m_loA - ca * m_cell;
            const double b = coord(p, m_axisB) - m_loB - cb * m_cell;
            return std::max(0.0, std::min({a, m_cell - a, b, m_cell - b}));
        };
        // One limit serves both points, so the smaller inset is used. With cells 2 wide and inset
        // 0.5, the search may stop after ring 1 once the best is below 2.5.
        const double inside = std::min(inset(s, sa, sb), inset(e, ea, eb));
        for (long r = 0; r <= last; r++) {
            visitRing(sa, sb, r, used, consider);
            visitRing(ea, eb, r, used, consider);
            // Ends outside ring r around both points lie at least r cells
            // and the points' insets away from them: nothing there can come
            // as near as the best, nor tie with it.
            if (best >= 0 && bestD < r * m_cell + inside) break;
        }
        return best;
    }

private:
    template <class F>
    void visitRing(long ca, long cb, long r, const std::vector<char>& used, F& consider) const
    {
        for (long a = ca - r; a <= ca + r; a++) {
            const bool edge = a == ca - r || a == ca + r;
            // The two outer columns visit every cell, those between only their top and bottom: 16
            // cells for ring 2. Ring 0 counts as an outer column, so the step 2 * r is never zero.
            for (long b = cb - r; b <= cb + r; b += edge ? 1 : 2 * r) {
                const long long cell = pack(a, b);
                for (size_t at = home(cell); m_table[at] >= 0; at = (at + 1) & m_mask) {
                    size_t j = static_cast<size_t>(m_table[at]);
                    // Another cell may hold this slot after a collision, so probing goes on until
                    // the cell or an empty slot turns up.
                    if (m_ends[j].cell != cell) continue;
                    for (; j < m_ends.size() && m_ends[j].cell == cell; j++)
                        if (!used[m_ends[j].curve]) consider(m_ends[j].curve);
                    break;
                }
            }
        }
    }
    static double coord(const Pt3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
    long cellOf(double v, double lo) const { return static_cast<long>(std::floor((v - lo) / m_cell)); }
    // The mask keeps a negative b from spilling its sign bits into the half that holds a. Rings do
    // reach negative cells.
    static long long pack(long a, long b) { return (static_cast<long long>(a) << 32) ^ (b & 0xffffffffLL); }
    long long key(const Pt3D& p) const
    {
        return pack(cellOf(coord(p, m_axisA), m_loA), cellOf(coord(p, m_axisB), m_loB));
    }

    size_t home(long long cell) const
    {
        return static_cast<size_t>((static_cast<unsigned long long>(cell) * 0x9E3779B97F4A7C15ULL) >> 20) & m_mask;
    }

    struct End {
        long long cell;
        long curve;
    };
    const std::vector<std::vector<Pt3D>>& m_polys;
    std::vector<End> m_ends;
    // Slots of the cells held: the first of a cell's ends, -1 for none.
    std::vector<long> m_table;
    size_t m_mask = 0;
    int m_axisA = 0, m_axisB = 1;
    double m_cell = 1, m_loA = 0, m_loB = 0;
    long m_maxRing = 0;
};

}  // namespace

// Starts from the first curve and keeps adding the nearest unused one, whatever the gap, so curves
// that do not touch are bridged by a straight segment. The result is 0 only when capacity is
// exceeded, with out empty; no curves, or a first curve without points, give 1 and an empty out.
short POLY_GetPolyPoints(qozList* curves, std::vector<Pt3D>& out, long capacity, short resolution)
{
    out.clear();
    if (curves == nullptr || curves->Count() == 0) return 1;
    std::vector<std::vector<Pt3D>> polys(static_cast<size_t>(curves->Count()));
    for (long i = 0; i < curves->Count(); i++) GetEntPoints(LINK_ListEntity(curves, i), polys[i], resolution);
    if (polys[0].empty()) return 1;
    std::vector<char> used(polys.size(), 0);
    // Curves without points are marked as used, so that neither the count nor the search meets
    // them.
    for (size_t i = 0; i < polys.size(); i++)
        if (polys[i].empty()) used[i] = 1;
    EndGrid grid(polys);
    Chain chain;
    for (const Pt3D& p : polys[0]) chain.append(p);
    used[0] = 1;
    long left = static_cast<long>(std::count(used.begin(), used.end(), 0));
    for (; left > 0; left--) {
        const Pt3D s = chain.first(), e = chain.last();
        const long next = grid.Nearest(s, e, used);
        if (next < 0) break;
        const auto& p = polys[next];
        // The order matters: even entries add the curve forwards, odd ones backwards, and the last
        // two join at the chain's start, which reversing turns into its end. For a chain from (0,
        // 0) to (1, 0) and a curve from (0, 0) to (0, 1), entry 2 is 0, so the chain is reversed
        // and the curve added forwards.
        const double d[4] = {dist(p.front(), e), dist(p.back(), e), dist(p.front(), s), dist(p.back(), s)};
        int pick = 0;
        for (int k = 1; k < 4; k++)
            if (d[k] < d[pick]) pick = k;
        if (pick >= 2) chain.reverse();
        if (pick == 0 || pick == 2)
            for (const Pt3D& q : p) chain.append(q);
        else
            for (auto it = p.rbegin(); it != p.rend(); ++it) chain.append(*it);
        used[next] = 1;
        if (static_cast<long>(chain.size()) > capacity) return 0;
    }
    // Ends within 0.0001 count as closed and stay as they are. An added closing point counts
    // towards capacity, hence the second test.
    if (dist(chain.first(), chain.last()) > 0.0001) chain.append(chain.first());
    if (static_cast<long>(chain.size()) > capacity) return 0;
    chain.copyTo(out);
    return 1;
}
