// The curve base's projection of a point onto the curve and its point at an
// arc length: points and lines answer from their defining points, every
// other kind through the kernel bridge.
#include <cmath>

#include "base/math/vector_geometry.h"
#include "entities/curves/curve.h"

namespace {

// A parameter exactly this on entry asks for the kernel's own parameter.
constexpr double kRawParameter = -10.0;
constexpr unsigned char kSegmentsSubKind = 2;

// A foot on no segment: the nearest clamped foot of the pairs (i, i + 1),
// i stepping by `step`; its pair index and parameter along that pair.
long nearestClampedPair(const Pt3D* p, long n, long step, const Pt3D& point, Pt3D* foot, double* t)
{
    long best = -1;
    double bestDistance = 1e300;
    for (long i = 0; i + 1 < n; i += step) {
        Pt3D f;
        double s = V3ProjPtToLine(point, p[i], p[i + 1], &f);
        if (s < 0 || s > 1) {
            s = s < 0 ? 0.0 : 1.0;
            f = s == 0 ? p[i] : p[i + 1];
        }
        const double d = V3Dist2Pts(point, f);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            *foot = f;
            *t = s;
        }
    }
    return best;
}

}  // namespace

short CurveClass::ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t)
{
    Pt3D localFoot, localTangent;
    double localT = 0;
    if (foot == nullptr) foot = &localFoot;
    if (tangent == nullptr) tangent = &localTangent;
    if (t == nullptr) t = &localT;
    const bool clamp = *t != kRawParameter;
    if (clamp) *t = 0;
    *foot = Pt3D();
    *tangent = Pt3D();
    short result = 1;
    const long n = GetNumDefPts();
    const Pt3D* p = m_defPts;

    if (m_flags.type == ENT_POINT) {
        if (n < 1 || p == nullptr) return 0;
        *foot = p[0];
        *t = 0;
        return 1;
    }
    if (m_flags.type == ENT_LINE) {
        if (n < 1 || p == nullptr) return 0;
        if (n == 1) {
            *foot = p[0];
            *t = 0;
            return 1;
        }
        if (n == 2) {
            // A construction line is projected like any other: a query
            // draws nothing (snapping asks on every mouse move).
            *t = V3ProjPtToLine(point, p[0], p[1], foot);
            *tangent = (p[1] - p[0]).normal();
            if (!extend) {
                if (*t < 0) {
                    *foot = p[0];
                    *t = 0;
                    return 0;
                }
                if (*t > 1) {
                    *foot = p[1];
                    *t = 1;
                    return 0;
                }
            }
            return 1;
        }
        if (m_flags.subType == kSegmentsSubKind) {
            double best = 200000;
            bool found = false;
            for (long i = 0; i + 1 < n; i += 2) {
                Pt3D f;
                const double s = V3ProjPtToLine(point, p[i], p[i + 1], &f);
                const double d = V3Dist2Pts(point, f);
                if (s >= 0 && s <= 1 && d < best) {
                    best = d;
                    found = true;
                    *t = s;
                    *foot = f;
                    *tangent = (p[i + 1] - p[i]).normal();
                }
            }
            if (!found) {
                // No pair holds the foot: the nearest end of the nearest
                // pair, never the origin.
                const long i = nearestClampedPair(p, n, 2, point, foot, t);
                if (i < 0) return 0;
                *tangent = (p[i + 1] - p[i]).normal();
                if (extend) {
                    *t = V3ProjPtToLine(point, p[i], p[i + 1], foot);
                    return 1;
                }
                return 0;
            }
            if (!extend && (*t < 0 || *t > 1)) {
                *foot = *t < 0 ? p[0] : p[n - 1];
                return 0;
            }
            return 1;
        }
        // A polyline.
        const double d0 = V3Dist2Pts(point, p[0]), dn = V3Dist2Pts(point, p[n - 1]);
        double best = 1e12;
        long k = 0;
        for (long i = 0; i + 1 < n; ++i) {
            Pt3D f;
            const double s = V3ProjPtToLine(point, p[i], p[i + 1], &f);
            if (s < 0) f = p[i];
            else if (s > 1) f = p[i + 1];
            const double d = V3Dist2Pts(point, f);
            if (d < best) {
                best = d;
                k = i;
                *foot = f;
            }
        }
        if (k == 0 && std::fabs(best - d0) < 1e-4 && extend) {
            *t = V3ProjPtToLine(point, p[0], p[1], foot);
            *tangent = (p[1] - p[0]).normal();
        } else if (k == n - 2 && std::fabs(best - dn) < 1e-4 && extend) {
            *t = V3ProjPtToLine(point, p[n - 2], p[n - 1], foot);
            *tangent = (p[n - 1] - p[n - 2]).normal();
        } else {
            const double total = GetCurveLength(0.0, 1.0);
            if (total > 1e-4) {
                double along = V3Dist2Pts(p[k], *foot);
                for (long i = 0; i < k; ++i) along += V3Dist2Pts(p[i], p[i + 1]);
                *t = along / total;
            }
            // The direction of the segment that holds the foot (the same as
            // from its start to the foot, and defined also at its start).
            *tangent = (p[k + 1] - p[k]).normal();
        }
        result = 1;
    } else {
        if (!GEI_CurveProjectPoint(this, point, foot, tangent, t)) {
            *foot = Pt3D();
            *tangent = Pt3D();
            return 0;
        }
        if (clamp && !extend && (*t < 0 || *t > 1)) {
            *t = *t < 0 ? 0.0 : 1.0;
            CalcOnePoint(2, *t, foot, tangent);
            return 0;
        }
    }
    if (clamp && !extend && (*t < 0 || *t > 1)) return 0;
    return result;
}

short CurveClass::CalcPointAtLength(double length, Pt3D* point, Pt3D* tangent, double* t)
{
    Pt3D localPoint, localTangent;
    double localT = 0;
    if (point == nullptr) point = &localPoint;
    if (tangent == nullptr) tangent = &localTangent;
    if (t == nullptr) t = &localT;
    *t = 0;
    const long n = GetNumDefPts();
    const Pt3D* p = m_defPts;
    if (m_flags.type == ENT_POINT) {
        // A point has no length: every length is its position.
        *point = n > 0 && p != nullptr ? p[0] : Pt3D();
        *tangent = Pt3D(1, 0, 0);
        return 1;
    }
    if (length == 0) {
        CalcOnePoint(2, 0.0, point, tangent);
        return 1;
    }
    if (m_flags.type == ENT_LINE) {
        // Separate segments are walked pair by pair, the gaps between them
        // not counted, as their length counts them.
        const long step = m_flags.subType == kSegmentsSubKind ? 2 : 1;
        double before = 0;
        for (long i = 0; p != nullptr && i + 1 < n; i += step) {
            const double segment = V3Dist2Pts(p[i], p[i + 1]);
            if (segment > 0 && before + segment >= length) {
                const Pt3D at = V3AffComb((length - before) / segment, p[i], p[i + 1]);
                ProjectPoint(0, at, point, tangent, t);
                return 1;
            }
            before += segment;
        }
        *t = 1;
        CalcOnePoint(2, 1.0, point, tangent);
        return 1;
    }
    // A kernel failure gives no point: 0 with the outputs cleared.
    if (!GEI_GetPtAtLength(this, 0.01, length, t, point, tangent)) {
        *point = Pt3D();
        *tangent = Pt3D();
        *t = 0;
        return 0;
    }
    return 1;
}
