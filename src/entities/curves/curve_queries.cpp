// Geometric questions about curve entities: intersections, distances, the
// plane of a curve, straightness, planarity and the points of a curve.
#include "entities/curves/curve_queries.h"

#include <cmath>

#include "base/math/geometry_utils.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"

using curves::dist;
using curves::dot;

// Plane of a curve.

short FindNormal(CurveClass* crv, double t1, double t2, Pt3D* point, Pt3D* normal)
{
    Pt3D p, tangent1, tangent2;
    crv->CalcOnePoint(2, t1, &p, &tangent1);
    crv->CalcOnePoint(2, t2, nullptr, &tangent2);
    if (point != nullptr) *point = p;
    if (normal == nullptr) return 1;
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
        if (count < 3) {
            n = curves::planeNormal();
            result = 2;
            break;
        }
        n = ((crv->GetPts(1) - crv->GetPts(0)) ^ (crv->GetPts(2) - crv->GetPts(1))).normal();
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
