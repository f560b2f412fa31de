// The searches of one cursor step of the snap engine: cached points of
// objects, points on curves and polygons with the tangent and perpendicular
// points seen from the previous input point, intersections of the two
// curves snapped to, the origin and the tool's input points, and faces.
// Every search looks only at the objects that the document's spatial index
// finds near the pointer.
#include <cmath>
#include <cstdlib>

#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/entity_projection.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "input/spatial_index.h"
#include "kernel/kernel.h"

namespace {

constexpr EntType kCurveFamily = static_cast<EntType>(1);
// Marks a solid or surface hit by one of its own cached points.
constexpr short kHitItself = 1000;
// x of the saved cursor point while cached points are searched: no current
// snap point stands in the way of the first candidate.
constexpr double kNoPointYet = -1e9;
constexpr int kTangentRoom = 10;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == kCurveFamily; }
bool isPolygon(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_POLYGON; }
bool isSolidOrSurface(const EntData* e)
{
    return e != nullptr && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE);
}
// A line of a drawing view that draws a model edge.
bool isDrawingViewEdge(const EntData* e)
{
    return e->m_flags.type == ENT_LINE && e->m_flags.subType == LINE_SUBKIND_SEGMENTS;
}

bool layerVisible(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()); }

// While a drawing view is worked in only its own objects take part, else
// only the model's.
bool inActiveSpace(const EntData* e) { return e->m_flags.owningViewId == ENT_State().activeDrawingViewId; }

// The direction of sight of the current view, from the eye towards the
// reference point.
Pt3D sightDirection()
{
    if (curview == nullptr) return Pt3D(0, 0, -1);
    const ViewData& d = curview->data;
    Pt3D s = d.refPt - d.eyePt;
    if (s.length() <= 0) s = d.viewNorm;
    s.normalize();
    return s;
}

// Squared window distance of p from (x, y) when p lies in the hit square of
// radius r about it, else -1.
long hitDistance(short x, short y, const Pt3D& p, int r)
{
    short wx = 0, wy = 0;
    curview->ModToWin(p, &wx, &wy);
    const long dx = wx - x, dy = wy - y;
    if (std::labs(dx) >= r || std::labs(dy) >= r) return -1;
    return dx * dx + dy * dy;
}

// The point of the polygon's display outline nearest to p.
bool polygonFoot(EntData* e, const Pt3D& p, Pt3D* foot)
{
    const long n = e->NumDisplayPts();
    const DPt3D* d = e->DisplayPts();
    if (n <= 0 || d == nullptr) return false;
    double bestDist = -1;
    for (long i = 0; i < n; ++i) {
        const Pt3D a(d[i].x, d[i].y, d[i].z);
        const Pt3D b = i + 1 < n ? Pt3D(d[i + 1].x, d[i + 1].y, d[i + 1].z) : a;
        Pt3D q = a;
        if (i + 1 < n) {
            const double t = V3ProjPtToLine(p, a, b, &q);
            if (t < 0) q = a;
            else if (t > 1) q = b;
        }
        const double dd = (q - p).length();
        if (bestDist < 0 || dd < bestDist) {
            bestDist = dd;
            *foot = q;
        }
        if (i + 1 >= n) break;
    }
    return true;
}

// The constraint-selection mode of the current request is off while the
// searches ask the request about objects, and restored on every way out.
class RequestModeOff {
public:
    RequestModeOff() : m_saved(LastSelect.constraintMode) { LastSelect.constraintMode = 0; }
    ~RequestModeOff() { LastSelect.constraintMode = m_saved; }
    RequestModeOff(const RequestModeOff&) = delete;
    RequestModeOff& operator=(const RequestModeOff&) = delete;

private:
    unsigned char m_saved;
};

} // namespace

// ---- Candidates and the object filter ----

void SCData::fetchCandidates(short x, short y)
{
    m_candidates.clear();
    m_haveCandidates = true;
    if (thelist == nullptr || curview == nullptr) return;
    const int r = hitRadius;
    const auto clampShort = [](int v) { return static_cast<short>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    const WinRect rect{clampShort(x - r), clampShort(y - r), clampShort(x + r), clampShort(y + r)};
    SPATIAL_IndexFor(thelist)->Query(curview, rect, &m_candidates);
}

// Fetches the candidates for a search called outside a cursor step, and
// forgets them when that search ends.
class SnapCandidateScope {
public:
    SnapCandidateScope(SCData* sc, bool* have, std::vector<EntData*>* list, short x, short y)
        : m_have(have), m_list(list), m_own(!*have)
    {
        if (m_own) sc->fetchCandidates(x, y);
    }
    ~SnapCandidateScope()
    {
        if (!m_own) return;
        *m_have = false;
        m_list->clear();
    }
    SnapCandidateScope(const SnapCandidateScope&) = delete;
    SnapCandidateScope& operator=(const SnapCandidateScope&) = delete;

private:
    bool* m_have;
    std::vector<EntData*>* m_list;
    bool m_own;
};

bool SCData::passesFilter(EntData* e, short x, short y, bool forFaces, bool hard) const
{
    const FlagData& f = e->m_flags;
    const bool partsSelected = e->SelectPIdCount() > 0;
    if (selFilter == 2 && !(f.selected != 0 || (hard && partsSelected))) return false;
    if (selFilter == 1 && (f.selected != 0 || partsSelected)) return false;
    if (!forFaces && !WorkPlaneOnlyCheck(e)) return false;
    if (f.shown == 0 || f.deleted != 0 || (f.ownerKind != 0 && f.ownerKind != 2) || f.displayed == 0) return false;
    if (!layerVisible(e)) return false;
    if (ENTSEL_CheckMask(e, LastSelect, 1) == 0) return false;
    if (!inActiveSpace(e)) return false;
    if (e->CursorSelect(x, y, hitRadius) == 0) return false;
    return forFaces || CheckGroupHideFlag(*e);
}

// Shown group members on visible layers count as displayed for the searches
// that project onto objects.
static void markShownMembers(const std::vector<EntData*>& list)
{
    for (EntData* e : list) {
        FlagData& f = e->m_flags;
        if (f.ownerKind == 2 && f.shown != 0 && layerVisible(e)) f.displayed = 1;
    }
}

bool SCData::PointInRegion(short x, short y, const Pt3D& p) const
{
    return curview != nullptr && hitDistance(x, y, p, hitRadius) >= 0;
}

// ---- Cached points ----

short SCData::FindHardSnaps(short x, short y, Pt3D* pts, short* found, long* best)
{
    if (curview == nullptr) return 0;
    SnapCandidateScope scope(this, &m_haveCandidates, &m_candidates, x, y);
    RequestModeOff modeOff;
    const Pt3D saved = curSnap.point;
    curSnap.point.x = kNoPointYet;
    short success = 0;
    for (EntData* e : m_candidates) {
        if (!passesFilter(e, x, y, false, true)) continue;
        short k = CheckPoint(x, y, e, found, pts, best);
        EntData* snapped = e;
        if (isCurve(e)) {
            // The curve of the current snap comes first, the one before it
            // second.
            if (k != 0 && snapCurve != e) {
                snapCurve2 = snapCurve;
                snapCurve = e;
            }
        } else if (isSolidOrSurface(e)) {
            // A solid or surface hit by one of its own points; the points of
            // its edge curves are looked at only when it offers none, and
            // solids keep no edge curves of their own yet.
            if (k != 0) k = kHitItself;
        }
        if (k == 0) continue;
        success = 1;
        if (snapEntity != nullptr && snapEntity != snapped && snapEntity2 != nullptr) {
            // A later object took the snap over: it is the object of the
            // current snap, the one before becomes the second.
            snapEntity2 = snapEntity;
            snapEntity = snapped;
            continue;
        }
        if (k != kHitItself) {
            if (snapEntity == nullptr) snapEntity = snapped;
            else if (snapEntity2 == nullptr) snapEntity2 = snapped;
        }
        if (snapEntity == nullptr) snapEntity = e;
        else if (snapEntity2 == nullptr) snapEntity2 = e;
    }
    if (FindSheetViewSnap(x, y, found, pts, best)) success = 1;
    if (success == 0) curSnap.point = saved;
    return success;
}

short SCData::FindSheetViewSnap(short x, short y, short* found, Pt3D* pts, long* best)
{
    // The views' curves lie in the views' own space, which the sheet's
    // candidates leave out: the views say where their points lie on the
    // sheet. No object is attached: what is placed on the sheet measures
    // the sheet.
    const auto sheetViewPoint = SNAPPTS_Hooks().sheetViewPoint;
    if (sheetViewPoint == nullptr || ENT_State().activeDrawingViewId != 0 || curview != curDrawView) return 0;
    if (selFilter != 0) return 0;
    Pt3D p;
    short kind = 0;
    if (sheetViewPoint(x, y, hitRadius, maskOptions, &p, &kind) == 0) return 0;
    if (kind <= 0 || kind >= SNAP_OPTION_COUNT) return 0;
    const long d = hitDistance(x, y, p, hitRadius);
    if (d < 0 || d > *best) return 0;
    *best = d;
    curSnap.point = p;
    curSnap.kind = kind;
    AddWakeUpPoint(p, nullptr);
    found[kind] = kind;
    pts[kind] = p;
    return kind;
}

short SCData::CheckPoint(short x, short y, EntData* e, short* found, Pt3D* pts, long* best)
{
    if (curview == nullptr || e == nullptr) return 0;
    SCObjectData* cache = GetSCData(e, 0);
    if (cache == nullptr || cache->slots == nullptr) return 0;
    const int r = hitRadius;
    const bool planeOnly = workPlaneOnly != 0 && cp != nullptr;
    const Pt3D planeNormal = planeOnly ? cp->CurNormal() : Pt3D();
    const Pt3D planeOrigin = planeOnly ? cp->CurLoc() : Pt3D();

    bool have = false;
    Pt3D candidate;
    short candidateKind = 0;
    // The best distance of this object's points: it becomes the step's only
    // when the object's point becomes the current snap, so that a point
    // behind the current snap, which cannot take it over, does not shut out
    // a nearer point of a later object in front.
    long objectBest = *best;
    const long slots = cache->slotCount;
    for (long head = 0; head < slots;) {
        // A header slot: the count and the kind, read back by truncation.
        const long count = static_cast<long>(cache->slots[head].x);
        const long kind = static_cast<long>(cache->slots[head].y);
        const long first = head + 1;
        if (count < 0 || count > slots - first) break;
        head = first + count;
        if (kind < 0 || kind >= SNAP_OPTION_COUNT || maskOptions[kind] == 0) continue;
        for (long i = first; i < first + count; ++i) {
            const Pt3D& p = cache->slots[i];
            if (planeOnly && std::fabs(V3DistPtPlaneNormal(p, planeNormal, planeOrigin)) > 1e-4) continue;
            const long d = hitDistance(x, y, p, r);
            if (d < 0 || d > objectBest + 2) continue;
            // Within 2 squared pixels of the best it is a tie, which the point
            // nearer the eye wins; a later point wins an exact tie.
            if (have && !CloserToEye(p, candidate)) continue;
            have = true;
            candidate = p;
            candidateKind = static_cast<short>(kind);
            if (d <= objectBest) objectBest = d;
        }
    }
    if (!have) return 0;
    // An object behind the current snap does not take it over.
    if (curSnap.point.x != kNoPointYet && !CloserToEye(candidate, curSnap.point)) return 0;
    *best = objectBest;
    curSnap.point = candidate;
    curSnap.kind = candidateKind;
    AddWakeUpPoint(candidate, e);
    found[candidateKind] = candidateKind;
    pts[candidateKind] = candidate;
    return candidateKind;
}

// ---- Curves and polygons ----

short SCData::FindProjectedSnaps(short x, short y, Pt3D* pts, short* found, long* best)
{
    if (curview == nullptr) return 0;
    SnapCandidateScope scope(this, &m_haveCandidates, &m_candidates, x, y);
    RequestModeOff modeOff;
    markShownMembers(m_candidates);
    const bool project = maskOptions[SK_OnCurve] != 0 || maskOptions[SK_Intersect] != 0;
    short success = 0;
    for (EntData* e : m_candidates) {
        if (!passesFilter(e, x, y, false, false)) continue;
        if (project) {
            EntData* hit = nullptr;
            if (CheckCrvProjection(x, y, e, found, pts, best, &hit) != 0) {
                success = 1;
                continue;
            }
        }
        if (CheckPolygonProjection(x, y, e, found, pts) != 0) success = 1;
    }
    return success;
}

short SCData::CheckCrvProjection(short x, short y, EntData* e, short* found, Pt3D* pts, long* best, EntData** hit)
{
    // Solids and surfaces would project onto their edge curves here; they
    // keep none of their own yet.
    if (curview == nullptr || !isCurve(e)) return 0;
    Pt3D projected;
    if (GEOMU_ViewProjectPoint(e, curSnap.point, &projected) == 0) return 0;
    const long d = hitDistance(x, y, projected, hitRadius);
    if (d < 0) return 0;
    if (d > *best + 2) {
        // Only passed near.
        snapEntity2 = snapCurve2 = e;
        return 0;
    }
    *best = d;
    if (hit != nullptr) *hit = e;
    found[SK_OnCurve] = SK_OnCurve;
    const auto registerCurve = [&] {
        if (snapEntity != nullptr) snapEntity2 = snapEntity;
        snapEntity = e;
        if (snapCurve != nullptr) snapCurve2 = snapCurve;
        snapCurve = e;
    };
    if (maskOptions[SK_OnCurve] == 0) {
        registerCurve();
        return SK_OnCurve;
    }
    const Pt3D keptPoint = curSnap.point;
    const short keptKind = curSnap.kind;
    curSnap.kind = CheckPrevPoint(e, projected, Point2Struct{x, y});
    if (keptKind == 0 || CloserToEye(curSnap.point, keptPoint)) {
        pts[SK_OnCurve] = curSnap.point;
        registerCurve();
        return curSnap.kind;
    }
    curSnap.point = keptPoint;
    curSnap.kind = keptKind;
    // The curve is in reach but behind the point kept: it counts as passed
    // near, so that the intersection with the curve kept is still looked
    // for (in a perspective view the two points on crossing curves under
    // the pointer are never at quite the same depth).
    snapEntity2 = snapCurve2 = e;
    return 0;
}

short SCData::CheckPolygonProjection(short x, short y, EntData* e, short* found, Pt3D* pts)
{
    if (curview == nullptr || !isPolygon(e)) return 0;
    SelectStruct request = LastSelect;
    pickInfo.partCount = 0;
    pickInfo.ent = nullptr;
    double box[4];
    hitBox(x, y, box);
    if (e->EntSelect(request, box, &pickInfo) == 0 || pickInfo.partCount <= 0) return 0;
    Pt3D projected;
    if (GEOMU_ViewProjectPoint(e, pickInfo.points[0], &projected) == 0) return 0;
    if (!PointInRegion(x, y, projected)) return 0;
    found[SK_OnCurve] = SK_OnCurve;
    if (snapEntity != nullptr) snapEntity2 = snapEntity;
    snapEntity = e;
    if (maskOptions[SK_OnCurve] == 0) return SK_OnCurve;
    curSnap.kind = CheckPrevPoint(e, projected, Point2Struct{x, y});
    pts[SK_OnCurve] = curSnap.point;
    return curSnap.kind;
}

short SCData::CheckPictureProjection(short x, short y, EntData* e, short* found, Pt3D* pts)
{
    return CheckPolygonProjection(x, y, e, found, pts);
}

short SCData::CheckPrevPoint(EntData* curve, Pt3D p, Point2Struct cursor)
{
    if (prevPointSet != 0 && maskOptions[SK_TanPerp] != 0) {
        Pt3D from = prevPoint, foot;
        // The foot must be a true perpendicular foot: a curve's nearest point
        // clamped to its end is no perpendicular point.
        if (GetPerp(curve, &from, &foot) != 0 && isPerpendicularFoot(curve, from, foot) &&
            PointInRegion(cursor.x, cursor.y, foot)) {
            curSnap.point = foot;
            return SK_Perpendicular;
        }
        if (isCurve(curve)) {
            Pt3D tangents[kTangentRoom];
            short count = 0;
            static_cast<CurveClass*>(curve)->TangentPoints(prevPoint, tangents, &count);
            if (count > kTangentRoom) count = kTangentRoom;
            for (short i = 0; i < count; ++i) {
                if (!PointInRegion(cursor.x, cursor.y, tangents[i])) continue;
                curSnap.point = tangents[i];
                return SK_Tangent;
            }
        }
    }
    if (GetPerp(curve, &p, &p) == 0) return 0;
    curSnap.point = p;
    return SK_OnCurve;
}

bool SCData::isPerpendicularFoot(EntData* curve, const Pt3D& from, const Pt3D& foot) const
{
    if (!isCurve(curve)) return true;
    Pt3D f, tangent;
    double t = 0;
    static_cast<CurveClass*>(curve)->ProjectPoint(0, from, &f, &tangent, &t);
    const Pt3D off = from - foot;
    const double len = off.length();
    if (len <= 1e-9 || tangent.length() <= 0) return true;
    tangent.normalize();
    return std::fabs(dot(off, tangent)) <= 1e-6 * len;
}

short GetPerp(EntData* e, Pt3D* from, Pt3D* foot)
{
    if (e == nullptr || from == nullptr || foot == nullptr) return 0;
    if (isCurve(e)) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr) return 0;
        const Pt3D p = *from;
        Pt3D tangent;
        double t = 0;
        curve->ProjectPoint(0, p, foot, &tangent, &t);
        return 1;
    }
    if (isPolygon(e)) {
        const Pt3D p = *from;
        return polygonFoot(e, p, foot) ? 1 : 0;
    }
    return 0;
}

// ---- Intersections, input points and the origin ----

short SCData::CheckIntersections(short x, short y, short* found, Pt3D* pts, long* best)
{
    if (curview == nullptr || snapCurve == nullptr || snapCurve2 == nullptr) return 0;
    for (EntData* c : {snapCurve, snapCurve2})
        if ((!isCurve(c) && !isPolygon(c)) || isDrawingViewEdge(c)) return 0;
    Pt3D points[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(snapCurve, snapCurve2, 0, points, &count, CURVE_MAX_INTERSECTIONS);
    for (long i = 0; i < count && i < CURVE_MAX_INTERSECTIONS; ++i) {
        const long d = hitDistance(x, y, points[i], hitRadius);
        if (d < 0 || (d >= *best && curSnap.kind != SK_OnCurve)) continue;
        *best = d;
        curSnap.point = points[i];
        curSnap.kind = SK_Intersect;
        found[SK_Intersect] = SK_Intersect;
        pts[SK_Intersect] = points[i];
        return SK_Intersect;
    }
    return 0;
}

short SCData::CheckInputPts(short x, short y, short* found, Pt3D* pts, long* best)
{
    if (curview == nullptr) return 0;
    const auto qualifies = [&](const Pt3D& p, long* d) {
        *d = hitDistance(x, y, p, hitRadius);
        return *d >= 0 && *d < *best;
    };
    const auto takeOrigin = [&](const Pt3D& p, long d) {
        *best = d;
        found[SK_Origin] = SK_Origin;
        pts[SK_Origin] = p;
        AddWakeUpPoint(p, nullptr);
        curSnap.point = p;
        curSnap.kind = SK_Origin;
        return SK_Origin;
    };
    long d = 0;
    if (PREFS_ShowAxis() && qualifies(Pt3D(), &d)) return takeOrigin(Pt3D(), d);
    if (cp != nullptr && cp->DisplayCP() != 0 && qualifies(cp->CurLoc(), &d)) return takeOrigin(cp->CurLoc(), d);
    const int32_t n = inputCount < 0 ? 0 : inputCount > 15 ? 15 : inputCount;
    for (int32_t i = 0; i < n; ++i) {
        if (!qualifies(inputPts[i], &d)) continue;
        *best = d;
        found[SK_InputPoint] = SK_InputPoint;
        pts[SK_InputPoint] = curSnap.point = inputPts[i];
        curSnap.kind = SK_InputPoint;
        return SK_InputPoint;
    }
    return 0;
}

// ---- Faces ----

short SCData::FindFaceSnaps(short x, short y, Pt3D* pts, short* found, long*)
{
    if (curview == nullptr) return 0;
    SnapCandidateScope scope(this, &m_haveCandidates, &m_candidates, x, y);
    RequestModeOff modeOff;
    markShownMembers(m_candidates);
    bool hit = false;
    for (EntData* e : m_candidates) {
        if (!passesFilter(e, x, y, true, false)) continue;
        if (CheckFaceProjection(x, y, e, found, pts) != 0) hit = true;
    }
    if (!hit) return 0;
    const auto takeFace = [&] {
        const int16_t cx = curSnap.cursorX, cy = curSnap.cursorY;
        curSnap = faceSnap;
        curSnap.cursorX = cx;
        curSnap.cursorY = cy;
    };
    if (curSnap.kind == SK_None) {
        takeFace();
        return 1;
    }
    const Pt3D sight = sightDirection();
    const Pt3D eye = curview->data.eyePt;
    const double dFace = dot(faceSnap.point - eye, sight);
    const double dCur = dot(curSnap.point - eye, sight);
    if (std::fabs(dFace - dCur) < 0.001) {
        takeFace();
        return 1;
    }
    if (dFace < dCur) {
        takeFace();
        alignData.segCount = 0;
        return 1;
    }
    return 0;
}

void SCData::hitBox(short x, short y, double box[4]) const
{
    const short h = static_cast<short>(hitRadius / 2);
    double x1, y1, x2, y2;
    curview->WinToView(static_cast<short>(x - h), static_cast<short>(y - h), &x1, &y1, nullptr);
    curview->WinToView(static_cast<short>(x + h), static_cast<short>(y + h), &x2, &y2, nullptr);
    box[0] = std::fmin(x1, x2);
    box[1] = std::fmin(y1, y2);
    box[2] = std::fmax(x1, x2);
    box[3] = std::fmax(y1, y2);
}

// The ray of the face tests: along the direction of sight through the
// current snap point, from one eye-to-target distance before it; the
// tolerance is the view-space diagonal of the hit box.
bool SCData::faceRay(short x, short y, Pt3D* direction, Pt3D* origin, double* tolerance) const
{
    const ViewData& v = curview->data;
    if (curview->Perspective()) {
        // Seen through a perspective the point under the pointer lies on the
        // line from the eye through it, not on a parallel to the sight.
        Pt3D eye;
        curview->ViewToMod((v.viewMin.x + v.viewMax.x) / 2, (v.viewMin.y + v.viewMax.y) / 2, v.perspDist, &eye.x,
                           &eye.y, &eye.z);
        Pt3D d = curSnap.point - eye;
        if (d.length() > 0) {
            d.normalize();
            *direction = d;
            *origin = eye;
            double box[4];
            hitBox(x, y, box);
            *tolerance = std::hypot(box[2] - box[0], box[3] - box[1]);
            return true;
        }
    }
    const double distance = (v.refPt - v.eyePt).length();
    *direction = sightDirection();
    const Pt3D back = *direction * distance;
    *origin = curSnap.point - back;
    double box[4];
    hitBox(x, y, box);
    *tolerance = std::hypot(box[2] - box[0], box[3] - box[1]);
    return true;
}

short SCData::rayTest(short x, short y, EntData* e, short mode, Pt3D points[2], Pt3D* normal, double* u, double* v,
                      long* id) const
{
    Pt3D direction, origin;
    double tolerance = 0;
    faceRay(x, y, &direction, &origin, &tolerance);
    return GEI_ProjectPt(e, mode, direction, origin, tolerance, points, normal, u, v, id);
}

short SCData::CheckFaceProjection(short x, short y, EntData* e, short*, Pt3D*)
{
    if (curview == nullptr || !isSolidOrSurface(e)) return 0;
    Pt3D points[2], normal;
    double u = 0, v = 0;
    long id = 0;
    if (rayTest(x, y, e, 1, points, &normal, &u, &v, &id) == 0) return 0;
    faceSnap.u = u;
    faceSnap.v = v;
    faceSnap.faceId = static_cast<int32_t>(id);
    faceSnap.point = points[0];
    faceSnap.normal = normal;
    if (snapEntity != nullptr) snapEntity2 = snapEntity;
    snapEntity = e;
    return SK_OnFace;
}

short SCData::CheckFaceEdgeProjection(short x, short y, EntData* e, short* found, Pt3D* pts)
{
    if (curview == nullptr || e == nullptr || e->m_flags.type != ENT_SOLID) return 0;
    Pt3D points[2], normal;
    double u = 0, v = 0;
    long id = 0;
    const short r = rayTest(x, y, e, 2, points, &normal, &u, &v, &id);
    if (r == 0) return 0;
    if (r == 2 && maskOptions[SK_MidPoint] != 0 && PointInRegion(x, y, points[1])) {
        curSnap.point = points[1];
        curSnap.kind = SK_MidPoint;
        found[SK_MidPoint] = SK_MidPoint;
        pts[SK_MidPoint] = points[1];
        return SK_MidPoint;
    }
    curSnap.point = points[0];
    curSnap.kind = SK_OnEdge;
    found[SK_OnEdge] = SK_OnEdge;
    pts[SK_OnEdge] = points[0];
    return SK_OnEdge;
}

void CheckDist(SCData* sc, const Pt3D& p, short* kind, Pt3D* axisEnd, Pt3D* foot)
{
    if (sc == nullptr || cp == nullptr || curview == nullptr) return;
    const Pt3D axes[3] = {cp->CurXAxis(), cp->CurYAxis(), cp->CurNormal()};
    const Pt3D target = sc->curSnap.point;
    double tx = 0, ty = 0;
    curview->ModToWin(target, &tx, &ty);
    double bestDist = -1;
    for (short i = 0; i < 3; ++i) {
        const Pt3D end = p + axes[i];
        // The distance in the window of the snap point from the line's image.
        double ax, ay, bx, by;
        curview->ModToWin(p, &ax, &ay);
        curview->ModToWin(end, &bx, &by);
        const double lx = bx - ax, ly = by - ay;
        const double len = std::hypot(lx, ly);
        const double d = len <= 1e-12 ? std::hypot(tx - ax, ty - ay) : std::fabs((tx - ax) * ly - (ty - ay) * lx) / len;
        if (bestDist >= 0 && d >= bestDist) continue;
        bestDist = d;
        if (kind != nullptr) *kind = static_cast<short>(121 + i);
        if (axisEnd != nullptr) *axisEnd = end;
        if (foot != nullptr) V3ProjPtToLine(target, p, end, foot);
    }
}

// ---- Free helpers ----

bool CheckGroupHideFlag(const EntData& e)
{
    const EntData* member = &e;
    // A group held by a group must pass the same test; the depth bound keeps
    // a damaged chain of groups from looping.
    for (int depth = 0; depth < 1000; ++depth) {
        if (member->m_flags.ownerKind != 2) return true;
        const GroupClass* group = GROUP_OwnerOf(member);
        if (group == nullptr) return true;
        const FlagData& f = group->m_flags;
        if (f.shown == 0 || f.deleted != 0 || !layerVisible(group)) return false;
        member = group;
    }
    return false;
}

bool CloserToEye(const Pt3D& a, const Pt3D& b)
{
    // Distances from the eye are compared along the direction of sight: in a
    // parallel view two points of a flat drawing lie equally far, whatever
    // their place on the sheet.
    const Pt3D sight = sightDirection();
    return dot(a, sight) <= dot(b, sight);
}
