// Projection of a point onto an entity as seen in the view, and the circle
// tangent to three curves.
#include "entities/curves/entity_projection.h"

#include <cmath>

#include "base/math/dpt3d.h"
#include "base/math/math_upcalls.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve.h"

namespace {

constexpr unsigned char kSegmentsSubKind = 2, kConstructionSubKind = 3;

// A model point in view coordinates with z dropped; the model point itself
// (the top view) when no view is current.
Pt3D onScreen(Pt3D p)
{
    MATH_ModToView(1, &p);
    p.z = 0;
    return p;
}

// One segment a-b as ProjectDList treats it: the foot of the screen point
// on the segment as seen on the screen. A nearer foot than `best` within the
// segment lowers best and gives the model point under it. A segment seen
// end-on gives no point and is passed over.
bool projectSegment(double* best, const Pt3D& screen, const Pt3D& a, const Pt3D& b, Pt3D* result, double* distance)
{
    const Pt3D av = onScreen(a), bv = onScreen(b);
    const double span = V3Dist2Pts(av, bv);
    if (!(span > 0)) return false;
    Pt3D f;
    const double t = V3ProjPtToLine(screen, av, bv, &f);
    const double d = V3Dist2Pts(f, screen);
    if (t < 0 || t > 1 || !(d < *best)) return false;
    *best = d;
    V3AffComb(V3Dist2Pts(f, av) / span, a, b, result);
    if (distance != nullptr) *distance = d;
    return true;
}

// The polyline of n display points.
bool projectDList(double* best, const Pt3D& screen, const DPt3D* pts, long n, Pt3D* result)
{
    bool hit = false;
    for (long i = 0; i + 1 < n; ++i)
        hit |= projectSegment(best, screen, Pt3D(pts[i]), Pt3D(pts[i + 1]), result, nullptr);
    return hit;
}

// The block of polylines of a solid or surface: element 0 holds the number
// of polylines, each polyline a header holding its point count, then its
// points. Counts that run past the block end the walk.
bool projectBlock(double* best, const Pt3D& screen, const DPt3D* block, long size, Pt3D* result)
{
    if (block == nullptr || size < 1) return false;
    const long lists = static_cast<long>(block[0].x);
    bool hit = false;
    long at = 1;
    for (long l = 0; l < lists && at < size; ++l) {
        const long count = static_cast<long>(block[at].x);
        if (count < 0 || count > size - at - 1) break;
        hit |= projectDList(best, screen, block + at + 1, count, result);
        at += count + 1;
    }
    return hit;
}

short projectLine(EntData* e, const Pt3D& screen, Pt3D* result)
{
    const long n = e->GetNumDefPts();
    const Pt3D* p = e->AccessPts(0);
    if (p == nullptr || n < 2) return 0;
    double best = 1e12;
    bool hit = false;
    if (e->m_flags.subType == kConstructionSubKind) {
        Pt3D ends[2] = {p[0], p[1]};
        if (ENT_Hooks().drawConstructionLine != nullptr) ENT_Hooks().drawConstructionLine(ends, 1, 1, 1);
        return projectSegment(&best, screen, ends[0], ends[1], result, nullptr) ? 1 : 0;
    }
    const long step = e->m_flags.subType == kSegmentsSubKind ? 2 : 1;
    for (long i = 0; i + 1 < n; i += step) {
        double d = 0;
        if (!projectSegment(&best, screen, p[i], p[i + 1], result, &d)) continue;
        hit = true;
        if (d < 1e-4) return 1;
    }
    return hit ? 1 : 0;
}

// A circle through three points in the plane of normal n (through the
// first point): its centre and radius; false for collinear points.
bool circleThrough(const Pt3D& n, const Pt3D& a, Pt3D b, Pt3D c, Pt3D* centre, double* radius)
{
    b = V3ProjPtPlane(b, n, a);
    c = V3ProjPtPlane(c, n, a);
    const Pt3D u = b - a, v = c - a, w = u ^ v;
    const double ww = w.x * w.x + w.y * w.y + w.z * w.z;
    if (ww < 1e-20) return false;
    const double uu = u.x * u.x + u.y * u.y + u.z * u.z, vv = v.x * v.x + v.y * v.y + v.z * v.z;
    const Pt3D s = (v ^ w), r = (w ^ u);
    const double k = 1.0 / (2.0 * ww);
    *centre = a + Pt3D((uu * s.x + vv * r.x) * k, (uu * s.y + vv * r.y) * k, (uu * s.z + vv * r.z) * k);
    *radius = V3Dist2Pts(*centre, a);
    return true;
}

// The point of the curve that the circle about c touches next: the foot of
// c on the curve; on a full circle the opposite point instead when that is
// nearer to the previous touching point.
Pt3D projCenterPoint(EntData* curve, const Pt3D& prev, const Pt3D& c)
{
    Pt3D f, tangent;
    double t = 0;
    if (auto* crv = dynamic_cast<CurveClass*>(curve)) crv->ProjectPoint(1, c, &f, &tangent, &t);
    const KernelCurveReaders& r = KERNEL_CurveReaders();
    if (curve->m_flags.type != ENT_CIRCLE || r.circleInfo == nullptr || r.circleAngle == nullptr ||
        !(r.circleAngle(curve) > 359.0))
        return f;
    Pt3D centre, normal;
    double radius = 0, start = 0, end = 0;
    r.circleInfo(curve, &centre, &normal, &radius, &start, &end);
    const Pt3D away = (f - centre).normal();
    const Pt3D g(centre.x - radius * away.x, centre.y - radius * away.y, centre.z - radius * away.z);
    return V3Dist2Pts(g, prev) < V3Dist2Pts(f, prev) ? g : f;
}

}  // namespace

short GEOMU_ViewProjectPoint(EntData* e, Pt3D p, Pt3D* result)
{
    if (result == nullptr) return 0;
    *result = Pt3D();
    if (e == nullptr) return 0;
    const Pt3D screen = onScreen(p);
    double best = 1e12;
    const DPt3D* display = e->DisplayPts();
    const long count = e->NumDisplayPts();
    Pt3D hit;
    bool found = false;
    switch (e->m_flags.type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
        // Nothing under the point is no hit: the cursor must not jump to
        // the origin.
        found = projectBlock(&best, screen, display, count, &hit);
        break;
    case ENT_POINT:
        if (e->GetNumDefPts() < 1) return 0;
        *result = e->GetPts(0);
        return 1;
    case ENT_LINE:
        found = projectLine(e, screen, &hit) != 0;
        break;
    case ENT_CIRCLE: {
        found = projectDList(&best, screen, display, count, &hit);
        const KernelCurveReaders& r = KERNEL_CurveReaders();
        if (found && r.circleInfo != nullptr) {
            Pt3D centre, normal;
            double radius = 0, start = 0, end = 0;
            r.circleInfo(e, &centre, &normal, &radius, &start, &end);
            const Pt3D out = (hit - centre).normal();
            if (out.length() > 0) hit = centre + Pt3D(out.x * radius, out.y * radius, out.z * radius);
        }
        break;
    }
    default:
        found = projectDList(&best, screen, display, count, &hit);
        break;
    }
    if (!found) return 0;
    *result = hit;
    return 1;
}

short GEOMU_FindTangentCircle(EntData** curves, Pt3D* pts, Pt3D* centre, Pt3D* touch)
{
    if (curves == nullptr || pts == nullptr || centre == nullptr || touch == nullptr) return 0;
    for (int i = 0; i < 3; ++i)
        if (curves[i] == nullptr) return 0;
    bool allLines = true;
    for (int i = 0; i < 3; ++i) allLines &= curves[i]->m_flags.type == ENT_LINE;
    const double tolerance = allLines ? 1e-7 : 1e-6;

    const Pt3D cross = (pts[0] - pts[1]) ^ (pts[2] - pts[1]);
    if (!(cross.length() > 1e-7)) return 0;
    const Pt3D n = cross.normal();
    Pt3D c;
    double r = 0;
    if (!circleThrough(n, pts[0], pts[1], pts[2], &c, &r)) return 0;

    double best = 10000;
    Pt3D previous = c;
    for (int iteration = 0; iteration < 50; ++iteration) {
        for (int i = 0; i < 3; ++i) {
            pts[i] = projCenterPoint(curves[i], pts[i], c);
            if (!circleThrough(n, pts[0], pts[1], pts[2], &c, &r)) return 0;
        }
        const double d = V3Dist2Pts(c, previous);
        if (d < best) {
            *centre = c;
            for (int i = 0; i < 3; ++i) touch[i] = pts[i];
            if (d < tolerance) return 1;
            best = d;
        }
        previous = c;
    }
    return best < 1e-5 ? 1 : 0;
}
