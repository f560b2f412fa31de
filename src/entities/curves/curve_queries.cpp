// Geometric questions about curve entities: intersections, distances, the
// plane of a curve, straightness, planarity and the points of a curve.
#include "entities/curves/curve_queries.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_utils.h"
#include "base/math/geometry_utils.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"

using curves::asCurve;
using curves::dist;
using curves::dot;

namespace {

// Queries take a direct answer from defining points or circle fields where there is one, and
// otherwise turn to the kernel or to samples at parameters from 0 to 1. The coplanarity tests
// build on each other: planarity is settled first, then straightness, and only then are directions
// or planes compared. Tolerances are absolute and differ from query to query, so a curve may pass
// one test and miss another. Some calls change an entity for a moment, such as a circle's subtype
// or a pen's width, and put the old value back before they return.
constexpr long kSafeTag = 0x43525651;  // "CRVQ"
// The cosine of 0.01 radians: directions closer than that are parallel.
constexpr double kParallel = 0.9999500004166653;

// Reads through e, so callers rule out null first.
bool isType(const EntData* e, EntType t) { return e->m_flags.type == t; }

// The direction argument of the kernel's intersection (it does not read it).
Pt3D viewNormal()
{
    // The z axis stays as the answer when no view hook is installed.
    Pt3D n(0, 0, 1);
    double width = 0;
    if (ENT_Hooks().viewNormalAndWidth != nullptr) ENT_Hooks().viewNormalAndWidth(&n, &width);
    return n;
}

// The segments of a line (between its defining points) or of a polygon
// (between its display points).
std::vector<Pt3D> segmentPoints(EntData* e)
{
    // Neighbouring points form the segments, so n points give n - 1 of them. A polygon gets a
    // closing segment only if its display points end on the first one again.
    std::vector<Pt3D> pts;
    if (isType(e, ENT_POLYGON)) {
        const DPt3D* d = e->DisplayPts();
        // A polygon without display points yields an empty list, which the callers' loops read as
        // no segments.
        for (long i = 0; d != nullptr && i < e->NumDisplayPts(); ++i) pts.emplace_back(d[i]);
    } else {
        for (long i = 0; i < e->GetNumDefPts(); ++i) pts.push_back(e->GetPts(i));
    }
    return pts;
}

// The kernel's intersection points, at most `capacity` of them.
void kernelIntersect(EntData* a, EntData* b, Pt3D* points, long* count, long capacity)
{
    // Room for the caller's capacity and the seam's repeat: the kernel
    // writes at most the room it is given.
    std::vector<Pt3D> found(static_cast<size_t>(capacity) + 1);
    // Goes in as the room and comes back as the number found; the clamp below keeps the reads
    // inside the vector whatever is returned.
    long n = static_cast<long>(found.size());
    Pt3D direction = viewNormal();
    GEI_CurveCurveIntersect(a, b, &direction, found.data(), &n);
    n = std::clamp(n, 0L, static_cast<long>(found.size()));
    // The kernel reports a crossing at the seam of a closed curve twice.
    long kept = 0;
    // With capacity 2 and A, A, B reported, the room is 3: the second A is dropped and both A and
    // B are still kept.
    for (long i = 0; i < n && kept < capacity; ++i) {
        // Compared with every point kept so far, not just the last, because the two reports of a
        // seam need not be neighbours.
        const bool repeated =
            std::any_of(points, points + kept, [&](const Pt3D& p) { return dist(p, found[i]) < 1e-6; });
        if (!repeated) points[kept++] = found[i];
    }
    *count = kept;
}

// The entity as a circle of this library (the analytic answers read its
// fields), or null.
CircleClass* circleOf(EntData* e) { return isType(e, ENT_CIRCLE) ? dynamic_cast<CircleClass*>(e) : nullptr; }

bool isTwoPointLine(EntData* e) { return isType(e, ENT_LINE) && e->GetNumDefPts() == 2; }

// The count is cut to the capacity before the copy, so surplus points are dropped and the caller's
// array is not overrun.
void keepFound(const Pt3D* found, long n, Pt3D* points, long* count, long capacity)
{
    *count = std::clamp(n, 0L, capacity);
    std::copy(found, found + *count, points);
}

// A temporary full circle on the circle's centre, axis and radius.
std::unique_ptr<EntData> fullCircleOf(EntData* circle)
{
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    const auto make = KERNEL_EntityMakers().newCircle;
    // Both readers and the maker are needed; without them the caller gets null and has to give up
    // on the extension.
    if (r.circleInfo == nullptr || r.circleXAxis == nullptr || make == nullptr) return nullptr;
    Pt3D centre, normal;
    double radius = 0, start = 0, end = 0;
    // The start and end angles are read only because the reader delivers them; the copy gets a
    // sweep of 360 instead.
    r.circleInfo(circle, &centre, &normal, &radius, &start, &end);
    const Pt3D x = r.circleXAxis(circle).normal();
    // The second point lies on the circumference: centre (0,0,0), radius 5 and x axis (1,0,0) give
    // (5,0,0).
    const Pt3D pts[2] = {centre, centre + x * radius};
    return std::unique_ptr<EntData>(make(pts, normal, x, 360.0, circle->m_flags.resolution));
}

// The model box of the entity, computed when it has none; false when there is none.
bool modelBox(EntData* e, Pt3D* min, Pt3D* max)
{
    // Extents are built from display points, so those are calculated first. An entity that already
    // has extents is not recalculated.
    if (e->Extents() == nullptr) {
        e->CalcDisplayPts(1, 0.0);
        e->CalcExtents(17);
    }
    const EntExtents* x = e->Extents();
    // A minimum above the maximum marks a box that was never filled.
    if (x == nullptr || x->modelMin.x > x->modelMax.x) return false;
    *min = x->modelMin;
    *max = x->modelMax;
    return true;
}

// The intersections of the line, lengthened at both ends so that it
// reaches across both boxes, with the other curve. The line itself is not
// touched: a temporary line stands in for it.
void extendedLineIntersect(EntData* line, EntData* other, bool lineFirst, Pt3D* points, long* count, long capacity)
{
    Pt3D lo, hi, olo, ohi;
    const auto make = KERNEL_EntityMakers().newLine;
    // Returning here leaves count as the caller set it, which is 0 at this stage.
    if (make == nullptr || !modelBox(line, &lo, &hi)) return;
    // Without a box for the other curve, the line's own box alone sets the length.
    if (modelBox(other, &olo, &ohi)) {
        lo = Pt3D(std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z));
        hi = Pt3D(std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z));
    }
    // Both line ends lie inside the joint box, so no point of it is farther from them than the
    // diagonal. A box from (0,0,0) to (3,4,0) has diagonal 5, and each end moves out by 7.5.
    const double length = 1.5 * dist(lo, hi);
    const Pt3D p0 = line->GetPts(0), p1 = line->GetPts(1);
    const Pt3D u = (p1 - p0).normal();
    Pt3D step;
    V3ScalMult(length, u, &step);
    std::unique_ptr<EntData> longer(make(p0 - step, p1 + step));
    if (longer == nullptr) return;
    // The kernel gets the two entities in the order the caller gave them.
    if (lineFirst)
        kernelIntersect(longer.get(), other, points, count, capacity);
    else
        kernelIntersect(other, longer.get(), points, count, capacity);
}

}  // namespace

// Intersections.

void CURVE_IntersectObjects(EntData* a, EntData* b, short extend, Pt3D* points, long* count, long capacity)
{
    // Count is zeroed before the other arguments are checked, so every later early return reads as
    // "no points".
    if (count == nullptr) return;
    *count = 0;
    if (a == nullptr || b == nullptr || points == nullptr || capacity <= 0) return;
    const bool segmentsA = isType(a, ENT_LINE) || isType(a, ENT_POLYGON);
    const bool segmentsB = isType(b, ENT_LINE) || isType(b, ENT_POLYGON);
    CircleClass* circleOfA = circleOf(a);
    CircleClass* circleOfB = circleOf(b);
    // The first matching branch wins, so special pairs must stand before general ones: a two-point
    // line is also an ENT_LINE and would otherwise fall into the polyline branch.
    if ((circleOfA != nullptr && isTwoPointLine(b)) || (circleOfB != nullptr && isTwoPointLine(a))) {
        // A circle and a line: in the circle's plane answered directly,
        // with extend on the whole circle and the infinite line.
        CircleClass* circle = circleOfA != nullptr ? circleOfA : circleOfB;
        EntData* line = circle == a ? b : a;
        Pt3D ends[2] = {line->GetPts(0), line->GetPts(1)};
        Pt3D found[CURVE_MAX_INTERSECTIONS];
        long n = 0;
        CIRCLE_LineIntersect(circle, ends, extend, &n, found);
        keepFound(found, n, points, count, capacity);
    } else if (!extend &&
               ((circleOfA != nullptr && isType(b, ENT_LINE)) || (circleOfB != nullptr && isType(a, ENT_LINE)))) {
        // A circle and a polyline (or segment line): each segment answered
        // directly; a crossing at a shared vertex counts once.
        CircleClass* circle = circleOfA != nullptr ? circleOfA : circleOfB;
        EntData* line = circle == a ? b : a;
        // Subtype 2 holds separate segments as point pairs: from P0 to P3, a step of 2 visits P0P1
        // and P2P3, while a step of 1 would also visit the gap P1P2.
        const long step = line->m_flags.subType == 2 ? 2 : 1;
        for (long i = 0; i + 1 < line->GetNumDefPts() && *count < capacity; i += step) {
            Pt3D ends[2] = {line->GetPts(i), line->GetPts(i + 1)};
            Pt3D found[CURVE_MAX_INTERSECTIONS];
            long n = 0;
            CIRCLE_LineIntersect(circle, ends, 0, &n, found);
            // A straight segment meets a circle in two points at most.
            for (long k = 0; k < std::min(n, 2L) && *count < capacity; ++k) {
                // A shared vertex ends one segment and starts the next, so comparing with the last
                // stored point is enough to catch its repeat.
                if (*count > 0 && dist(points[*count - 1], found[k]) < 1e-9) continue;
                points[(*count)++] = found[k];
            }
        }
    } else if (circleOfA != nullptr && circleOfB != nullptr) {
        // Two circles: with extend the first is taken whole; circles in
        // planes that are not parallel go to the kernel.
        const unsigned char kind = circleOfA->SubKind();
        // Subtype 1 makes the solver treat the first circle as whole. It is set on the caller's
        // entity itself, hence the saved kind.
        if (extend) circleOfA->m_flags.SetSubType(1);
        Pt3D found[2];
        long n = 0;
        const short solved = CIRCLE_Intersect(circleOfA, circleOfB, &n, found);
        // Restored before the result is looked at, so the kernel fallback sees the arc as it was.
        circleOfA->m_flags.SetSubType(kind);
        if (solved == -1)
            kernelIntersect(a, b, points, count, capacity);
        else
            keepFound(found, n, points, count, capacity);
    } else if (segmentsA && segmentsB) {
        // Copied once up front, so the nested loops do not fetch points from the entities for each
        // pair.
        const std::vector<Pt3D> pa = segmentPoints(a), pb = segmentPoints(b);
        // Every hit is kept while there is room; none overwrites another.
        for (size_t i = 0; i + 1 < pa.size() && *count < capacity; ++i) {
            for (size_t k = 0; k + 1 < pb.size() && *count < capacity; ++k) {
                Pt3D seg[4] = {pa[i], pa[i + 1], pb[k], pb[k + 1]};
                Pt3D hit;
                if (V3Intersect(seg, &hit, nullptr, 0, 0, 1e-4)) points[(*count)++] = hit;
            }
        }
    } else if (!isType(a, ENT_POLYGON) && !isType(b, ENT_POLYGON)) {
        // Takes the remaining pairs without a polygon. A polygon paired with something other than
        // a line or polygon matches no branch and leaves count at 0.
        kernelIntersect(a, b, points, count, capacity);
    }
    // The extension below is a second attempt, made only when the first pass found nothing; one
    // real crossing is enough to skip it.
    if (!extend || *count > 0) return;
    const bool lineA = isType(a, ENT_LINE), lineB = isType(b, ENT_LINE);
    const bool circleA = isType(a, ENT_CIRCLE), circleB = isType(b, ENT_CIRCLE);
    if (lineA && lineB && a->GetNumDefPts() == 2 && b->GetNumDefPts() == 2) {
        // The fifth argument is 1 here and 0 in the segment loop, so the lines may meet beyond
        // their ends: (0,0)-(1,0) and (3,1)-(3,2) give (3,0).
        Pt3D seg[4] = {a->GetPts(0), a->GetPts(1), b->GetPts(0), b->GetPts(1)};
        double params[2];
        *count = V3Intersect(seg, points, params, 0, 1, 1e-4) ? 1 : 0;
    } else if (lineA || lineB) {
        if (lineA)
            extendedLineIntersect(a, b, true, points, count, capacity);
        else
            extendedLineIntersect(b, a, false, points, count, capacity);
    } else if (circleA || circleB) {
        // Full circles stand in for arcs.
        std::unique_ptr<EntData> fa = circleA ? fullCircleOf(a) : nullptr;
        // Only the circles are replaced; a partner of another type goes into the second attempt
        // unchanged.
        std::unique_ptr<EntData> fb = circleB ? fullCircleOf(b) : nullptr;
        if ((circleA && fa == nullptr) || (circleB && fb == nullptr)) return;
        // Passing extend as 0 ends the recursion after one level. The points land in the caller's
        // array, so the temporary circles can go on return.
        CURVE_IntersectObjects(fa ? fa.get() : a, fb ? fb.get() : b, 0, points, count, capacity);
    }
}

// Works through four stages and stops at the first that answers: a point entity projected on the
// other curve, a crossing, the kernel's distance, and finally sampling.
void CURVE_MinDistance(CurveClass* a, CurveClass* b, Pt3D* pa, Pt3D* pb, double* distance)
{
    Pt3D qa, qb;
    double d = -11.0;
    // Captures by reference, so every exit writes whatever qa, qb and d hold at that moment, and
    // null outputs are skipped.
    auto answer = [&] {
        if (pa != nullptr) *pa = qa;
        if (pb != nullptr) *pb = qb;
        if (distance != nullptr) *distance = d;
    };
    // A point entity is let through by its type even where asCurve turns it down.
    if (asCurve(a) == nullptr && (a == nullptr || !isType(a, ENT_POINT))) return answer();
    if (asCurve(b) == nullptr && (b == nullptr || !isType(b, ENT_POINT))) return answer();
    Pt3D tangent;
    double t = 0.0;
    if (isType(a, ENT_POINT) || isType(b, ENT_POINT)) {
        // When both are points, a plays the point and b is asked for the projection.
        CurveClass* point = isType(a, ENT_POINT) ? a : b;
        CurveClass* other = point == a ? b : a;
        const Pt3D p = point->GetPts(0);
        Pt3D foot;
        other->ProjectPoint(0, p, &foot, &tangent, &t);
        // Puts the pair back in argument order, so that pa belongs to a and pb to b.
        qa = point == a ? p : foot;
        qb = point == a ? foot : p;
        d = dist(qa, qb);
        return answer();
    }
    Pt3D hits[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    Pt3D direction = viewNormal();
    // A reported crossing counts only if it projects back onto a within 1e-5; otherwise the search
    // goes on as if there were none.
    if (GEI_CurveCurveIntersect(a, b, &direction, hits, &count) && count > 0) {
        Pt3D foot;
        a->ProjectPoint(0, hits[0], &foot, &tangent, &t);
        if (dist(foot, hits[0]) < 1e-5) {
            qa = qb = hits[0];
            d = 0.0;
            return answer();
        }
    }
    double kd = 0.0;
    // The kernel's answer is cross-checked by projecting each of its points onto the opposite
    // curve. With kd = 10 a gap of 10.4 between the projections is accepted, while 10.6 exceeds
    // 10.5 and leads to sampling.
    if (GEI_EntityDistance(a, b, &qa, &qb, &kd)) {
        Pt3D fa, fb;
        a->ProjectPoint(0, qb, &fa, &tangent, &t);
        b->ProjectPoint(0, qa, &fb, &tangent, &t);
        if (dist(fa, fb) <= 1.05 * kd) {
            d = kd;
            return answer();
        }
    }
    // Clears what a rejected kernel answer left behind, so that a fruitless search still reports
    // the origin and -11.
    qa = qb = Pt3D();
    d = -11.0;
    double best = 1e12;
    // Dividing by 299 makes the 300 samples include both ends of a. Only a is sampled, so the
    // result is as fine as that spacing.
    for (int i = 0; i < 300; ++i) {
        Pt3D p, foot;
        // A parameter that cannot be evaluated is skipped and does not end the search.
        if (!a->CalcOnePoint(1, i / 299.0, &p, nullptr)) continue;
        b->ProjectPoint(0, p, &foot, &tangent, &t);
        const double gap = dist(p, foot);
        if (gap < best) {
            best = gap;
            qa = p;
            qb = foot;
            d = gap;
        }
    }
    answer();
}

short CURVE_EvalAtPercentLength(CurveClass* curve, double fraction, double* param, Pt3D* point, Pt3D* tangent)
{
    if (curve == nullptr) return 0;
    Pt3D p, t;
    double u = 0;
    // A fraction of 0.25 on a curve of length 40 asks for the point at length 10. The fraction is
    // passed on without a range check.
    const short found = curve->CalcPointAtLength(curve->GetCurveLength(0, 1) * fraction, &p, &t, &u);
    if (point != nullptr) *point = p;
    if (tangent != nullptr) *tangent = t;
    if (param != nullptr) *param = u;
    return found;
}

short CURVE_PlnIntersection(CurveClass* crv, Pt3D planePoint, Pt3D planeNormal, Pt3D* points, short* count)
{
    // A null argument returns 0 and leaves count as it was, still holding the caller's room.
    if (crv == nullptr || points == nullptr || count == nullptr) return 0;
    GEI_CurvePlaneIntersection(crv, planePoint, planeNormal, points, count);
    return *count > 0 ? 1 : 0;
}

// Plane of a curve.

short FindNormal(CurveClass* crv, double t1, double t2, Pt3D* point, Pt3D* normal)
{
    Pt3D p, tangent1, tangent2;
    crv->CalcOnePoint(2, t1, &p, &tangent1);
    crv->CalcOnePoint(2, t2, nullptr, &tangent2);
    if (point != nullptr) *point = p;
    // Without a normal output the tangents are not compared and the result is 1.
    if (normal == nullptr) return 1;
    // The order of t1 and t2 sets the side: tangents (1,0,0) and (0,1,0) give +z, and swapped they
    // give -z.
    Pt3D n = tangent1 ^ tangent2;
    if (n.length() < 1e-14) {
        *normal = curves::planeNormal();
        return 0;
    }
    *normal = n.normal();
    return 1;
}

short CURVE_GetPlane(CurveClass* crv, Pt3D* normal, Pt3D* point)
{
    Pt3D n, p;
    // Stays 1 unless a case below has to use the construction plane's normal.
    short result = 1;
    if (crv == nullptr) return 0;
    const KernelCurveReaders& readers = KERNEL_CurveReaders();
    switch (crv->m_flags.type) {
    case ENT_POINT:
        p = crv->GetPts(0);
        n = curves::planeNormal();
        result = 2;
        break;
    case ENT_LINE: {
        const long count = crv->GetNumDefPts();
        p = crv->GetPts(0);
        // Two points fix a direction but no plane.
        if (count < 3) {
            n = curves::planeNormal();
            result = 2;
            break;
        }
        n = ((crv->GetPts(1) - crv->GetPts(0)) ^ (crv->GetPts(2) - crv->GetPts(1))).normal();
        // The first three points may be collinear, as in (0,0), (1,0), (2,0), (2,1). The normal is
        // then sought from all the points, and the construction plane serves only if that fails
        // too.
        if (n.length() < 1e-4 && !GEOMU_NormFromPts(crv->AccessPts(0), count, &n)) {
            n = curves::planeNormal();
            result = 2;
        }
        break;
    }
    case ENT_CIRCLE:
        if (readers.circleInfo != nullptr) {
            double radius = 0, start = 0, end = 0;
            readers.circleInfo(crv, &p, &n, &radius, &start, &end);
            n = n.normal();
            break;
        }
        // A circle without a reader fails the type test of the ellipse case as well and ends up in
        // the sampled default.
        [[fallthrough]];
    case ENT_ELLIPSE:
        if (crv->m_flags.type == ENT_ELLIPSE && readers.ellipseInfo != nullptr) {
            Pt3D x;
            double rx = 0, ry = 0;
            readers.ellipseInfo(crv, &p, &n, &x, &rx, &ry);
            n = n.normal();
            break;
        }
        [[fallthrough]];
    default: {
        // Tangents at two parameters can be parallel on a curve that does bend, so several pairs
        // are tried. The point comes from the last pair tried; if all fail, it is the one at 0.2.
        static constexpr double kPairs[4][2] = {{0, 0.25}, {0.1, 0.3}, {0.3, 0.6}, {0.2, 0.9}};
        bool found = false;
        for (const auto& pair : kPairs) {
            if (FindNormal(crv, pair[0], pair[1], &p, &n)) {
                found = true;
                break;
            }
        }
        if (!found) {
            n = curves::planeNormal();
            result = 2;
        }
        break;
    }
    }
    if (normal != nullptr) *normal = n;
    if (point != nullptr) *point = p;
    return result;
}

// Straightness and planarity.

short CURVE_IsLinear(CurveClass* crv)
{
    // Compares ten tangents with the one at the start rather than with their neighbours, so a slow
    // drift adds up. The limit 0.999 allows about 2.6 degrees, and a tangent that turns back fails
    // too.
    if (crv == nullptr) return 0;
    Pt3D t0;
    if (!crv->CalcOnePoint(2, 0.0, nullptr, &t0)) return 0;
    t0 = t0.normal();
    for (int i = 0; i <= 9; ++i) {
        Pt3D t;
        crv->CalcOnePoint(2, i / 9.0, nullptr, &t);
        if (dot(t.normal(), t0) < 0.999) return 0;
    }
    return 1;
}

short CURVE_IsLinear(CurveClass& c, Pt3D* dir, Pt3D* mid)
{
    // When the answer is 0, dir and mid are not written.
    if (!isType(&c, ENT_LINE) && !CURVE_IsLinear(&c)) return 0;
    Pt3D start, end, middle;
    curves::endPoints(&c, &start, &end);
    c.CalcOnePoint(1, 0.5, &middle, nullptr);
    // The direction is that of the chord; a curve that ends where it starts has none, which
    // CURVE_AreCoplanar checks by length.
    if (dir != nullptr) *dir = (end - start).normal();
    if (mid != nullptr) *mid = middle;
    return 1;
}

short CURVE_IsPlanar(CurveClass* crv)
{
    if (asCurve(crv) == nullptr) return 0;
    const EntType type = crv->m_flags.type;
    // These types are accepted without sampling.
    if (type == ENT_LINE || type == ENT_CIRCLE || type == ENT_CONIC || type == ENT_ELLIPSE) return 1;
    // Must precede the normal test, because a straight curve has no normal of its own to measure
    // against.
    if (CURVE_IsLinear(crv)) return 1;
    Pt3D n, origin;
    GEOMU_NormFromEntity(crv, &n);
    crv->CalcOnePoint(1, 0.0, &origin, nullptr);
    for (int i = 0; i <= 9; ++i) {
        Pt3D p;
        crv->CalcOnePoint(1, i / 9.0, &p, nullptr);
        // The plane passes through the curve's start, and one of the ten samples more than 0.001
        // away decides against it.
        if (std::fabs(V3DistPtPlaneNormal(p, n, origin)) > 0.001) return 0;
    }
    return 1;
}

void DrawOutOfPlaneCurve(EntData* entity)
{
    if (entity == nullptr) return;
    // The width belongs to the entity, so it is saved here and put back once the drawing is done.
    const float width = entity->m_flags.pen.GetWidth();
    entity->m_flags.pen.SetWidth(width * 2);
    entity->DrawAllWindows(1);
    entity->m_flags.pen.SetWidth(width);
}

short CURVE_CheckForSamePlane(qozList* list, short highlight)
{
    std::vector<CurveClass*> curveList;
    for (EntData* e : curves::entitiesOf(list))
        if (CurveClass* c = asCurve(e)) curveList.push_back(c);
    // A list without curves counts as not coplanar.
    if (curveList.empty()) return 0;
    short result = 1;
    // This pass does not stop at the first non-planar curve, so that highlight reaches all of
    // them.
    for (CurveClass* c : curveList) {
        if (CURVE_IsPlanar(c)) continue;
        result = 0;
        if (highlight) DrawOutOfPlaneCurve(c);
    }
    if (!result) return 0;
    Pt3D planePoint, n;
    // The common plane passes through the middle of the last curve, while its normal is taken from
    // the whole list.
    curveList.back()->CalcOnePoint(1, 0.5, &planePoint, nullptr);
    if (!GEOMU_NormFromList(list, &n)) return 0;
    n = n.normal();
    for (CurveClass* c : curveList) {
        // A straight segment's samples lie between its ends, and no sample
        // is farther from the plane than the farther end.
        const bool segment = c->m_flags.type == ENT_LINE && c->GetNumDefPts() == 2;
        // A step of 9 visits only i = 0 and i = 9, the two ends; other curves get all ten samples.
        for (int i = 0; i <= 9; i += segment ? 9 : 1) {
            Pt3D p;
            c->CalcOnePoint(1, i / 9.0, &p, nullptr);
            if (std::fabs(V3DistPtPlaneNormal(p, n, planePoint)) > 5e-4) {
                result = 0;
                if (highlight) DrawOutOfPlaneCurve(c);
                // Leaves only the sample loop: the curve is drawn once and the next curve is still
                // checked.
                break;
            }
        }
    }
    return result;
}

bool LineLiesInPlane(const Pt3D& dir, const Pt3D& linePoint, const Pt3D& planeNormal, const Pt3D& planePoint)
{
    // Takes a direction square to the normal plus one point in the plane. Both limits assume unit
    // vectors, as the second product is a distance only for a unit normal.
    return std::fabs(dot(planeNormal, dir)) < 1e-4 && std::fabs(dot(planeNormal, planePoint - linePoint)) < 1e-4;
}

double PointToLineDistance(const Pt3D& p, const Pt3D& linePoint, const Pt3D& dir)
{
    // Without a usable direction the line shrinks to its point.
    if (dir.length() < 1e-4) return dist(p, linePoint);
    const Pt3D u = dir.normal();
    const Pt3D w = p - linePoint;
    // The cross product with a unit vector has the length of the perpendicular part: p = (3,4,0)
    // against the x axis gives 4.
    return (w ^ u).length();
}

short CURVE_AreCoplanar(CurveClass& a, CurveClass& b)
{
    if (!CURVE_IsPlanar(&a) || !CURVE_IsPlanar(&b)) return 0;
    Pt3D dirA, midA, dirB, midB;
    const bool straightA = CURVE_IsLinear(a, &dirA, &midA) != 0;
    const bool straightB = CURVE_IsLinear(b, &dirB, &midB) != 0;
    if (straightA && straightB) {
        const double c = dot(dirA, dirB);
        // The absolute value lets opposite directions count as parallel, and parallel lines always
        // share a plane.
        if (std::fabs(c) >= kParallel) return 1;
        if (dirA.length() >= 1e-4 && dirB.length() >= 1e-4) {
            const Pt3D w = midB - midA;
            // The parallel exit above keeps this at about 1e-4 or more, so the divisions below are
            // sound.
            const double denom = 1 - c * c;
            Pt3D ca, cb;
            V3LinComb(1, dirA, -c, dirB, &ca);
            V3LinComb(c, dirA, -1, dirB, &cb);
            // Distances along each line from its midpoint to the closest approach. For A through
            // the origin along x and B through (2,3,0) along y, sA = 2 and sB = -3, and both reach
            // (2,0,0). With B raised to z = 1 the gap is 1 and the answer 0.
            const double sA = dot(w, ca) / denom, sB = dot(w, cb) / denom;
            Pt3D pA, pB;
            V3AddScalMult(sA, dirA, midA, &pA);
            V3AddScalMult(sB, dirB, midB, &pB);
            return dist(pA, pB) < 1e-4 ? 1 : 0;
        }
        // Reached when a direction has almost no length; each midpoint must then lie on the
        // other's line.
        return PointToLineDistance(midA, midB, dirB) < 1e-4 && PointToLineDistance(midB, midA, dirA) < 1e-4 ? 1 : 0;
    }
    if (straightA || straightB) {
        CurveClass& curved = straightA ? b : a;
        const Pt3D& dir = straightA ? dirA : dirB;
        const Pt3D& mid = straightA ? midA : midB;
        Pt3D n, p;
        CURVE_GetPlane(&curved, &n, &p);
        return LineLiesInPlane(dir, mid, n.normal(), p) ? 1 : 0;
    }
    Pt3D nA, pA, nB, pB;
    CURVE_GetPlane(&a, &nA, &pA);
    CURVE_GetPlane(&b, &nB, &pB);
    nA = nA.normal();
    nB = nB.normal();
    // Both offsets are measured along nA, so an opposite nB does not flip a sign. Two curves at z
    // = 2 both give 2 along z and match.
    return std::fabs(dot(nA, nB)) >= kParallel && std::fabs(dot(nA, pA) - dot(nA, pB)) < 1e-4 ? 1 : 0;
}

short CURVE_Get2CrvPlane(CurveClass* a, CurveClass* b, Pt3D* normal, Pt3D* point)
{
    if (a == nullptr || b == nullptr || normal == nullptr || point == nullptr) return 0;
    if (a->GetNumDefPts() < 2 || b->GetNumDefPts() < 2 || isType(a, ENT_POINT) || isType(b, ENT_POINT)) return 0;
    // The first circle in argument order settles the plane alone, and the other curve is not
    // consulted.
    for (CurveClass* c : {a, b}) {
        if (!isType(c, ENT_CIRCLE)) continue;
        CURVE_GetPlane(c, normal, nullptr);
        *point = c->GetPts(0);
        return 1;
    }
    *point = a->GetPts(0);
    *normal = ((a->GetPts(1) - a->GetPts(0)).normal() ^ (b->GetPts(1) - b->GetPts(0)).normal()).normal();
    return 1;
}

long CURVE_GetPoints(EntData* crv, long* count, Pt3D** points)
{
    // Outputs are cleared before the checks, so each failure leaves a null array and a zero count.
    if (points != nullptr) *points = nullptr;
    if (count != nullptr) *count = 0;
    if (crv == nullptr || points == nullptr) return 0;
    const bool line = isType(crv, ENT_LINE);
    const long n = line ? crv->GetNumDefPts() : crv->NumDisplayPts();
    const DPt3D* display = crv->DisplayPts();
    // A line is copied from its defining points and needs no display list.
    if (n <= 0 || (!line && display == nullptr)) return 0;
    auto* array = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(n * sizeof(Pt3D)), kSafeTag));
    if (array == nullptr) return 0;
    // Display points are converted to Pt3D one by one, so both sources give the caller the same
    // type.
    for (long i = 0; i < n; ++i) array[i] = line ? crv->GetPts(i) : Pt3D(display[i]);
    *points = array;
    if (count != nullptr) *count = n;
    return n;
}
