// Alignments and wake-up points of the drafting assistant: the points the
// cursor touched recently, the guides of the last snapped curve, and the
// alignment segments through them that move the snap to an aligned point,
// to the crossing of two alignments or to where an alignment meets the
// snapped curve.
#include "input/snap_align.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "input/snap_points.h"
#include "platform/input.h"

AlignData::AlignData() = default;

AlignData::AlignData(const AlignData& from)
{
    creationAngles = from.creationAngles;
    alignAngles = from.alignAngles;
    for (int i = 0; i < 10; ++i) {
        segStart[i] = from.segStart[i];
        segEnd[i] = from.segEnd[i];
        segValue[i] = from.segValue[i];
        segKind[i] = from.segKind[i];
    }
}

namespace {

// Alignment values: a normal alignment, and the two axis-lock angles.
constexpr double kNormalValue = 3000;
// Candidates whose values differ by less than this many degrees (or by
// this much from a half turn) are the same alignment.
constexpr double kSameAngle = 5;
// A guide is offered only while its base is more than this many pixels
// (|dx| + |dy|) from the pointer.
constexpr int kGuideBaseGap = 5;
// Two alignment lines cross when their closest points are nearer than
// this (squared model distance).
constexpr double kCrossingTolerance = 1e-4;
// The segment kept when two alignments do not cross ends within this
// squared window distance of the pointer.
constexpr double kKeptSegmentReach = 100000;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Component-wise a * s (Pt3D's own * rescales to a length).
Pt3D times(const Pt3D& a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }

// The work plane's axes; the model axes without one.
struct PlaneAxes {
    Pt3D x{1, 0, 0}, y{0, 1, 0}, normal{0, 0, 1};
};
PlaneAxes planeAxes()
{
    PlaneAxes a;
    if (cp != nullptr) {
        a.x = cp->CurXAxis();
        a.y = cp->CurYAxis();
        a.normal = cp->CurNormal();
    }
    return a;
}

// The model direction of sight through p: the view's direction in a
// parallel view, from the eye through p in a perspective one.
Pt3D sightThrough(const ViewClass& v, const Pt3D& p)
{
    if (v.Perspective()) {
        const ViewData& d = v.data;
        Pt3D eye;
        v.ViewToMod((d.viewMin.x + d.viewMax.x) / 2, (d.viewMin.y + d.viewMax.y) / 2, d.perspDist, &eye.x, &eye.y,
                    &eye.z);
        Pt3D dir = p - eye;
        if (dir.normalize() != 0) return dir;
    }
    return v.data.viewNorm;
}

// p moved along the direction of sight onto the plane through o with normal
// n, so that it keeps its window position; p itself when the plane is seen
// edge-on or n is null.
Pt3D alongSightOntoPlane(const Pt3D& p, const Pt3D& o, const Pt3D& n)
{
    if (curview == nullptr) return p;
    const Pt3D d = sightThrough(*curview, p);
    const double nd = dot(n, d);
    if (std::fabs(nd) < 1e-12) return p;
    return p + times(d, dot(n, o - p) / nd);
}

// p locked to the work-plane line of the mode (1 X, 2 Y, 4 normal) through ref.
Pt3D lockedTo(short mode, const Pt3D& ref, Pt3D p)
{
    if (cp != nullptr) {
        cp->LockPt(mode, ref, &p);
        return p;
    }
    const PlaneAxes a = planeAxes();
    const Pt3D& dir = mode == 1 ? a.x : mode == 2 ? a.y : a.normal;
    Pt3D foot;
    V3ProjPtToLine(p, ref, ref + dir, &foot);
    return foot;
}

short windowX(const Pt3D& p, short* y)
{
    short x = 0;
    *y = 0;
    if (curview != nullptr) curview->ModToWin(p, &x, y);
    return x;
}

// The foot of p on the line through a and b; a for a line of no length.
Pt3D footOnLine(const Pt3D& p, const Pt3D& a, const Pt3D& b)
{
    if (V3Dist2Pts(a, b) < 1e-12) return a;
    Pt3D foot;
    V3ProjPtToLine(p, a, b, &foot);
    return foot;
}

// The unit direction of an angle (degrees) in the work plane.
Pt3D angleDirection(double a, const PlaneAxes& axes)
{
    if (a == 0 || a == 180) return axes.x;
    if (a == 90 || a == -90) return axes.y;
    if (a == 45 || a == 225) return times(axes.x + axes.y, 0.5);
    if (a == -45 || a == 135) return times(axes.y - axes.x, 0.5);
    const double r = a * M_PI / 180;
    return times(axes.x, std::cos(r)) + times(axes.y, std::sin(r));
}

// The parameters of the closest points of the lines a0-a1 and b0-b1
// (0 at the first point, 1 at the second); false for parallel lines.
bool closestOnLines(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1, double* s, double* t)
{
    const Pt3D u = a1 - a0, v = b1 - b0, w = a0 - b0;
    const double a = dot(u, u), b = dot(u, v), c = dot(v, v), d = dot(u, w), e = dot(v, w);
    const double den = a * c - b * b;
    if (a < 1e-24 || c < 1e-24 || std::fabs(den) <= 1e-12 * a * c) return false;
    *s = (b * e - c * d) / den;
    *t = (a * e - b * d) / den;
    return true;
}

} // namespace

void SCData::AddWakeUpPoint(const Pt3D& p, EntData*)
{
    if (wakeUpsOn == 0) return;
    int count = std::clamp<int>(wakeUpCount, 0, SNAP_MAX_WAKEUPS);
    for (int i = 0; i < count; ++i)
        if (wakeUpPts[i] == p) return;
    if (count == SNAP_MAX_WAKEUPS) {
        std::copy(wakeUpPts + 1, wakeUpPts + count, wakeUpPts);
        --count;
    }
    wakeUpPts[count] = p;
    wakeUpCount = count + 1;
}

short SCData::AddEntAlignments(EntData* e)
{
    if (e == nullptr) return 0;
    SCObjectData* cache = SNAP_GetSCData(e, 0);
    for (short kind : {SK_EndPoint, SK_DefPoint}) {
        long count = 0;
        const Pt3D* points = SNAP_GetSCPoints(cache, kind, nullptr, &count);
        for (long i = 0; points != nullptr && i < count; ++i) AddWakeUpPoint(points[i], e);
    }
    return 0;
}

short SCData::AddCircleWakeUps(const Pt3D& centre)
{
    int count = std::clamp<int>(circleCount, 0, SNAP_MAX_CIRCLES);
    for (int i = 0; i < count; ++i)
        if (circleCenters[i] == centre) return 0;
    // The markers go to the drawing window, wherever the port was left.
    const bool shown = globals != nullptr && globals->curWindowId != -1 &&
                       WINDOW_SetCurrentWindow(globals->curWindowId, 0) != 0;
    if (count == SNAP_MAX_CIRCLES) {
        if (shown) DrawPtPattern(circleCenters[0], SK_WakeUpMark);
        std::copy(circleCenters + 1, circleCenters + count, circleCenters);
        --count;
    }
    circleCenters[count] = centre;
    circleCount = count + 1;
    if (shown) DrawPtPattern(centre, SK_WakeUpMark);
    return 1;
}

short SCData::AddPerpTangents(const Pt3D& base, const Pt3D& d1, const Pt3D& d2)
{
    alignData.guideBase = base;
    alignData.guideTangent = base + d1;
    alignData.guidePerp = base + d2;
    alignData.guides = 1;
    return 1;
}

short SCData::AddPerpTangents()
{
    alignData.guides = 0;
    if (wakeUpsOn == 0 || curSnap.kind == SK_Center || maskOptions[SK_TanPerp] == 0) return 0;
    const Pt3D p = curSnap.point;
    if (auto* curve = dynamic_cast<CurveClass*>(snapCurve)) {
        Pt3D base, tangent;
        double t = 0;
        curve->ProjectPoint(0, p, &base, &tangent, &t);
        // A curve without a direction there (a point) gives no guides.
        if (tangent.normalize() == 0) return 0;
        Pt3D normal;
        CURVE_GetPlane(curve, &normal, nullptr);
        Pt3D perp = tangent ^ normal;
        if (perp.normalize() == 0) return 0;
        return AddPerpTangents(base, tangent, perp);
    }
    if (auto* polygon = dynamic_cast<PolyClass*>(snapCurve)) {
        Pt3D base, tangent;
        double t = 0;
        polygon->ProjectPoint(p, &base, &tangent, &t);
        if (tangent.normalize() == 0) return 0;
        // The polygon's plane: the normal of its two plane axes.
        Pt3D perp = tangent ^ (polygon->Info().xAxis ^ polygon->Info().yAxis);
        if (perp.normalize() == 0) return 0;
        return AddPerpTangents(base, tangent, perp);
    }
    if (snapEntity != nullptr && curSnap.kind == SK_OnFace &&
        (snapEntity->m_flags.type == ENT_SOLID || snapEntity->m_flags.type == ENT_FREEFORM_SURFACE)) {
        alignData.guideBase = alignData.guideTangent = p;
        alignData.guidePerp = p + curSnap.normal;
        alignData.guides = 1;
        return 1;
    }
    return 0;
}

short SCData::CheckAngles(Point2Struct cursor, double* angles, short n, const Pt3D& base, Pt3D* p, double* angle)
{
    if (angles == nullptr || p == nullptr || n <= 0) return 0;
    const PlaneAxes axes = planeAxes();
    double best = 1e12;
    Pt3D bestFoot = *p;
    double bestAngle = 0;
    for (int i = 0; i < n; ++i) {
        const Pt3D dir = angleDirection(angles[i], axes);
        const Pt3D foot = footOnLine(*p, base, base + dir);
        const double d = V3Dist2Pts(foot, *p);
        if (d < best) {
            best = d;
            bestFoot = foot;
            bestAngle = angles[i];
        }
    }
    *p = bestFoot;
    if (angle != nullptr) *angle = bestAngle;
    return PointInRegion(cursor.x, cursor.y, bestFoot) ? 1 : 0;
}

Pt3D SCData::ProjectSnapToLine(const Pt3D& a, const Pt3D& b, const Pt3D& p)
{
    if (curview == nullptr) return footOnLine(p, a, b);
    const ViewClass& v = *curview;
    Pt3D origin, across;
    v.ViewToMod(0, 0, 0, &origin.x, &origin.y, &origin.z);
    v.ViewToMod(1, 0, 0, &across.x, &across.y, &across.z);
    Pt3D n = (b - a) ^ (across - origin);
    if (n.length() < 1e-4) n = (b - a) ^ v.data.upPt;
    return footOnLine(alongSightOntoPlane(p, a, n), a, b);
}

void SCData::AddTmpAlignments(const Pt3D& start, const Pt3D& point, double value, short kind, tmpData* tmp)
{
    if (tmp == nullptr) return;
    const double d = V3Dist2Pts(tmp->ref, footOnLine(tmp->ref, start, point));
    const int count = std::clamp<int>(tmp->count, 0, SNAP_MAX_CANDIDATES);
    for (int i = 0; i < count; ++i) {
        const double f = tmp->value[i] - value;
        const bool same = std::fabs(f) < kSameAngle || std::fabs(std::fabs(f) - 180) < kSameAngle ||
                          start == tmp->start[i];
        if (!same) continue;
        if (d < tmp->dist[i]) {
            tmp->value[i] = value;
            tmp->start[i] = start;
            tmp->point[i] = point;
            tmp->dist[i] = d;
            tmp->kind[i] = kind;
        }
        return;
    }
    // A fifth candidate lands in the scratch entry and is not counted.
    tmp->value[count] = value;
    tmp->start[count] = start;
    tmp->point[count] = point;
    tmp->dist[count] = d;
    tmp->kind[count] = kind;
    if (count < SNAP_MAX_CANDIDATES) tmp->count = static_cast<int16_t>(count + 1);
}

short SCData::AddAlignSegment(const Pt3D& start, const Pt3D& end, short kind, double value)
{
    AlignData& a = alignData;
    const int count = std::clamp<int>(a.segCount, 0, SNAP_MAX_SEGMENTS);
    for (int i = 0; i < count; ++i)
        if (a.segValue[i] == value) return 0;
    a.segStart[count] = start;
    a.segEnd[count] = end;
    a.segKind[count] = kind;
    a.segValue[count] = value;
    if (count >= SNAP_MAX_SEGMENTS) return 0;
    a.segCount = static_cast<int16_t>(count + 1);
    return 1;
}

short SCData::CheckAlignments(short x, short y, long*)
{
    if (curview == nullptr) return 0;
    const PlaneAxes axes = planeAxes();
    const int wakeUps = std::clamp<int>(wakeUpCount, 0, SNAP_MAX_WAKEUPS);
    const int inputs = std::clamp<int>(inputCount, 0, SNAP_MAX_INPUTS);
    const Point2Struct cursor{x, y};

    // Axis lock: X, then Y, then Z held.
    const short mode = SYS_KeyStillDown('x') ? 1 : SYS_KeyStillDown('y') ? 2 : SYS_KeyStillDown('z') ? 4 : 0;
    if (mode != 0 && wakeUps + inputs > 0) {
        const Pt3D& planeNormal = mode == 4 ? axes.x : axes.normal;
        double least = 1e9;
        Pt3D source, locked = curSnap.point;
        for (int i = 0; i < wakeUps + inputs; ++i) {
            const Pt3D& s = i < wakeUps ? wakeUpPts[i] : inputPts[i - wakeUps];
            const Pt3D onPlane = alongSightOntoPlane(curSnap.point, s, planeNormal);
            const Pt3D q = lockedTo(mode, s, onPlane);
            const double moved = V3Dist2Pts(q, onPlane);
            if (moved < least) {
                least = moved;
                source = s;
                locked = q;
            }
        }
        curSnap.point = locked;
        curSnap.kind = SK_XYZAlign;
        AddAlignSegment(source, locked, mode == 4 ? SK_AlignAxis : SK_AlignAngle, mode == 2 ? 90 : 0);
        return 1;
    }

    tmpData tmp;
    tmp.ref = curSnap.point;
    tmp.allow3D = workPlaneOnly == 0 && std::fabs(dot(curview->data.viewNorm, axes.normal)) <= 0.9999;

    // Guides of the last snapped curve or face.
    if (maskOptions[SK_TanPerp] != 0 && alignData.guides > 0) {
        short bx = 0, by = 0;
        bx = windowX(alignData.guideBase, &by);
        const bool baseAway = std::abs(bx - x) + std::abs(by - y) > kGuideBaseGap;
        const struct {
            const Pt3D& end;
            short kind;
        } guides[] = {{alignData.guideTangent, SK_AlignTangent}, {alignData.guidePerp, SK_AlignPerp}};
        for (const auto& g : guides) {
            Pt3D dir = g.end - alignData.guideBase;
            // A face's tangent guide has no direction: nothing to offer.
            if (dir.normalize() == 0) continue;
            const Pt3D pt = ProjectSnapToLine(alignData.guideBase, g.end, curSnap.point);
            if (baseAway && PointInRegion(x, y, pt))
                AddTmpAlignments(alignData.guideBase, pt, dot(dir, axes.x), g.kind, &tmp);
        }
    }

    // From an anchor outside the hit radius: its normal alignment and the
    // angle lines of the lists given.
    const int alignAngles = SNAP_AngleCount(alignData.alignAngles.size());
    const int creationAngles = SNAP_AngleCount(alignData.creationAngles.size());
    auto fromAnchor = [&](const Pt3D& w, bool creation) {
        Pt3D c = alongSightOntoPlane(curSnap.point, w, axes.normal);
        tmp.ref = c;
        if (tmp.allow3D != 0) {
            const Pt3D c2 = alongSightOntoPlane(curSnap.point, w, axes.x);
            tmp.ref = c2;
            const Pt3D onNormal = lockedTo(4, w, c2);
            if (PointInRegion(x, y, onNormal)) AddTmpAlignments(w, onNormal, kNormalValue, SK_AlignAxis, &tmp);
        }
        struct {
            double* angles;
            int count;
            bool use;
        } lists[] = {{alignData.creationAngles.data(), creationAngles, creation},
                     {alignData.alignAngles.data(), alignAngles, true}};
        for (const auto& list : lists) {
            if (!list.use || list.count == 0) continue;
            Pt3D aligned = c;
            double angle = 0;
            if (CheckAngles(cursor, list.angles, static_cast<short>(list.count), w, &aligned, &angle) != 0)
                AddTmpAlignments(w, aligned, angle, SK_AlignAngle, &tmp);
        }
    };
    auto awayFromPointer = [&](const Pt3D& w) {
        short wy = 0;
        const short wx = windowX(w, &wy);
        return std::abs(wx - x) > hitRadius || std::abs(wy - y) > hitRadius;
    };
    if (maskOptions[SK_XYZAlign] != 0 && alignAngles > 0)
        for (int i = 0; i < wakeUps; ++i)
            if (awayFromPointer(wakeUpPts[i])) fromAnchor(wakeUpPts[i], false);
    if (maskOptions[SK_XYZAlign] != 0)
        for (int k = 0; k < inputs; ++k) {
            if (awayFromPointer(inputPts[k]))
                fromAnchor(inputPts[k], k == inputs - 1);
            else
                curSnap.point = inputPts[k];
        }

    // Commit the candidates as segments; each counted one moves the point.
    AlignData& a = alignData;
    int kept[SNAP_MAX_CANDIDATES];
    int keptCount = 0;
    for (int i = 0; i < tmp.count; ++i) {
        const int index = std::clamp<int>(a.segCount, 0, SNAP_MAX_SEGMENTS);
        if (AddAlignSegment(tmp.start[i], tmp.point[i], tmp.kind[i], tmp.value[i]) == 0) continue;
        curSnap.point = tmp.point[i];
        curSnap.kind = SK_XYZAlign;
        kept[keptCount++] = index;
    }
    if (keptCount == 0) return 0;

    if (keptCount >= 2) {
        const int i0 = kept[0], i1 = kept[1];
        double s = 0, t = 0;
        bool crossing = false;
        if (closestOnLines(a.segStart[i0], a.segEnd[i0], a.segStart[i1], a.segEnd[i1], &s, &t) && !(s == 0 && t == 0)) {
            const Pt3D p0 = V3AffComb(s, a.segStart[i0], a.segEnd[i0]);
            const Pt3D p1 = V3AffComb(t, a.segStart[i1], a.segEnd[i1]);
            if (V3Dist2Pts(p0, p1) * V3Dist2Pts(p0, p1) < kCrossingTolerance && PointInRegion(x, y, p0)) {
                curSnap.point = p0;
                a.crossing = 1;
                crossing = true;
            }
        }
        if (!crossing) {
            // One segment stays: the last that ends near the pointer, else
            // the first; the point follows it.
            int keep = 0;
            for (int i = 0; i < a.segCount; ++i) {
                double wx = 0, wy = 0;
                curview->ModToWin(a.segEnd[i], &wx, &wy);
                if ((wx - x) * (wx - x) + (wy - y) * (wy - y) <= kKeptSegmentReach) keep = i;
            }
            a.segStart[0] = a.segStart[keep];
            a.segEnd[0] = a.segEnd[keep];
            a.segKind[0] = a.segKind[keep];
            a.segValue[0] = a.segValue[keep];
            a.segCount = 1;
            curSnap.point = a.segEnd[0];
            kept[0] = 0;
            keptCount = 1;
        }
    }

    // Where an alignment meets the snapped curve.
    if (a.crossing == 0 && snapCurve != nullptr) {
        const double width = curview->data.viewMax.x - curview->data.viewMin.x;
        for (int k = 0; k < keptCount; ++k) {
            const int i = kept[k];
            Pt3D reach = a.segEnd[i] - a.segStart[i];
            if (reach.normalize() == 0) continue;
            reach = times(reach, width);
            const Pt3D from = a.segStart[i] - reach, to = a.segStart[i] + reach;
            if (probeLine == nullptr) probeLine = new LineClass(from, to);
            if (probeLine == nullptr) break;
            probeLine->SetPts(0, from);
            probeLine->SetPts(1, to);
            Pt3D points[CURVE_MAX_INTERSECTIONS];
            long found = 0;
            CURVE_IntersectObjects(probeLine, snapCurve, 0, points, &found, CURVE_MAX_INTERSECTIONS);
            for (long j = 0; j < found; ++j)
                if (PointInRegion(x, y, points[j])) {
                    curSnap.point = points[j];
                    a.crossing = 1;
                    return SK_XYZAlign;
                }
        }
    }
    return SK_XYZAlign;
}
