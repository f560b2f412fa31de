// An independent NURBS evaluator for the tests: the plain Cox-de Boor
// recursion on the full knot vector, and helpers that build test records.
#pragma once

#include "base/math/nurbs_records.h"

#include <cmath>
#include <vector>

namespace nurbs_test {

// Basis function N(i, p) on the full knot vector U, or its k-th derivative.
// The last non-empty span is closed on the right so that the domain end counts.
inline double basis(const std::vector<double>& U, int i, int p, double t, int k = 0)
{
    if (k > p) return 0;
    if (k > 0) {
        double r = 0;
        const double d1 = U[i + p] - U[i], d2 = U[i + p + 1] - U[i + 1];
        if (d1 > 0) r += p / d1 * basis(U, i, p - 1, t, k - 1);
        if (d2 > 0) r -= p / d2 * basis(U, i + 1, p - 1, t, k - 1);
        return r;
    }
    if (p == 0) {
        if (U[i] <= t && t < U[i + 1]) return 1;
        // Closed last span: t at the end of the highest non-empty span.
        if (t == U[i + 1] && U[i] < U[i + 1]) {
            for (size_t j = i + 1; j + 1 < U.size(); ++j)
                if (U[j] < U[j + 1]) return 0;
            return 1;
        }
        return 0;
    }
    double r = 0;
    const double d1 = U[i + p] - U[i], d2 = U[i + p + 1] - U[i + 1];
    if (d1 > 0) r += (t - U[i]) / d1 * basis(U, i, p - 1, t);
    if (d2 > 0) r += (U[i + p + 1] - t) / d2 * basis(U, i + 1, p - 1, t);
    return r;
}

// The full knot vector of an inner-form one (the end values repeated once).
inline std::vector<double> fullKnots(const std::vector<double>& inner, int count)
{
    std::vector<double> U(inner.begin(), inner.begin() + count);
    U.insert(U.begin(), U.front());
    U.push_back(U.back());
    return U;
}

// Homogeneous k-th derivative of a curve in inner form at t.
inline PT4D curveDeriv(const NURBCurveData& c, double t, int k = 0)
{
    const std::vector<double> U = fullKnots(c.knots, c.knotCount);
    PT4D r;
    for (int i = 0; i < c.ctrlCount; ++i) {
        const double b = basis(U, i, c.degree, t, k);
        const double w = c.rational ? c.weights[i] : 1.0;
        r.x += b * c.ctrlPts[i].x * w;
        r.y += b * c.ctrlPts[i].y * w;
        r.z += b * c.ctrlPts[i].z * w;
        r.w += b * w;
    }
    return r;
}

inline PT3D curvePoint(const NURBCurveData& c, double t)
{
    const PT4D h = curveDeriv(c, t);
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Homogeneous mixed derivative of a surface in inner form.
inline PT4D surfaceDeriv(const NURBSurfaceDataStruct& s, double u, double v, int ku = 0, int kv = 0)
{
    const std::vector<double> U = fullKnots(s.knotsU, s.knotCountU);
    const std::vector<double> V = fullKnots(s.knotsV, s.knotCountV);
    PT4D r;
    for (int i = 0; i < s.ctrlCountU; ++i) {
        const double bu = basis(U, i, s.degreeU, u, ku);
        if (bu == 0) continue;
        for (int j = 0; j < s.ctrlCountV; ++j) {
            const double b = bu * basis(V, j, s.degreeV, v, kv);
            const double w = s.rational ? s.weights[i][j] : 1.0;
            r.x += b * s.ctrlPts[i][j].x * w;
            r.y += b * s.ctrlPts[i][j].y * w;
            r.z += b * s.ctrlPts[i][j].z * w;
            r.w += b * w;
        }
    }
    return r;
}

inline PT3D surfacePoint(const NURBSurfaceDataStruct& s, double u, double v)
{
    const PT4D h = surfaceDeriv(s, u, v);
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

inline NURBCurveData makeCurve(int degree, const std::vector<double>& innerKnots,
                               const std::vector<PT3D>& pts, const std::vector<double>& weights = {})
{
    NURBCurveData c;
    c.degree = degree;
    c.ctrlCount = static_cast<int>(pts.size());
    c.ctrlPts = pts;
    c.rational = weights.empty() ? 0 : 1;
    c.weights = weights.empty() ? std::vector<double>(pts.size(), 1.0) : weights;
    c.knotCount = static_cast<int>(innerKnots.size());
    c.knots = innerKnots;
    getKnotMultip(c.knotCount, c.knots, NURB_KNOT_TOL, c.knotMult);
    return c;
}

// A surface over a net given by a function of the indexes.
template <class F>
NURBSurfaceDataStruct makeSurface(int degreeU, const std::vector<double>& knotsU, int degreeV,
                                  const std::vector<double>& knotsV, F point, bool rational = false)
{
    NURBSurfaceDataStruct s;
    s.degreeU = degreeU;
    s.degreeV = degreeV;
    s.knotCountU = static_cast<int>(knotsU.size());
    s.knotCountV = static_cast<int>(knotsV.size());
    s.knotsU = knotsU;
    s.knotsV = knotsV;
    getKnotMultip(s.knotCountU, s.knotsU, NURB_KNOT_TOL, s.knotMultU);
    getKnotMultip(s.knotCountV, s.knotsV, NURB_KNOT_TOL, s.knotMultV);
    s.ctrlCountU = s.knotCountU - degreeU + 1;
    s.ctrlCountV = s.knotCountV - degreeV + 1;
    s.rational = rational ? 1 : 0;
    s.ctrlPts.assign(s.ctrlCountU, std::vector<PT3D>(s.ctrlCountV));
    s.weights.assign(s.ctrlCountU, std::vector<double>(s.ctrlCountV, 1.0));
    for (int i = 0; i < s.ctrlCountU; ++i)
        for (int j = 0; j < s.ctrlCountV; ++j) {
            double w = 1;
            s.ctrlPts[i][j] = point(i, j, w);
            if (rational) s.weights[i][j] = w;
        }
    return s;
}

// Clamped inner-form knots on [0, 1]: degree copies of each end and the
// given interior values.
inline std::vector<double> clampedKnots(int degree, const std::vector<double>& interior)
{
    std::vector<double> k(degree, 0.0);
    k.insert(k.end(), interior.begin(), interior.end());
    k.insert(k.end(), degree, 1.0);
    return k;
}

inline double distance(const PT3D& a, const PT3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace nurbs_test
