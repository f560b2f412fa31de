// De Boor evaluation, derivatives, spans and Boehm knot insertion.
#include "base/math/nurbs_eval.h"

#include "base/math/nurbs_work.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Checks an inner-form vector against the arrays behind it. The knot count is derived, not passed
// in: degree 3 with 4 points needs 4 + 3 - 1 = 6 knots and 6 table entries. Longer arrays are
// accepted.
bool innerVectorFits(const std::vector<double>& knots, const std::vector<int>& table, int degree,
                     int ctrlCount)
{
    const int knotCount = ctrlCount + degree - 1;
    return degree >= 1 && ctrlCount >= degree + 1 && knots.size() >= static_cast<size_t>(knotCount) &&
           table.size() >= static_cast<size_t>(knotCount);
}

// De Boor's pyramid on the p + 1 homogeneous points of span k (work[0] is
// point k - p + 1); the last r levels take difference quotients.
PT4D deboorPyramid(int r, int k, int p, PT4D* work, const std::vector<double>& knots, double t)
{
    // Array index of the first control point acting on the span; work[l - base] stands for point l
    // throughout.
    const int base = k - p + 1;
    for (int j = 1; j <= p; ++j) {
        // Runs downwards because work is updated in place: step l still needs the previous level's
        // value at l - 1, which an upward loop would already have overwritten.
        for (int l = k + 1; l >= base + j; --l) {
            const double hi = knots[l + p - j];
            // The floored difference keeps the division finite when the two knots coincide. The
            // highest knot read is k + p, so k must not exceed ctrlCount - 2.
            const double d = nurbKnotDiff(hi - knots[l - 1]);
            double a, b;
            // The upper r levels differentiate: their factors sum to 0 instead of 1. For p = 3 and
            // r = 1 just j = 3 does so, with factors -3/d and 3/d; r = 2 adds level 2, giving the
            // product 3 * 2 of a second derivative.
            if (j > p - r) {
                a = -j / d;
                b = j / d;
            } else {
                // Ordinary interpolation. With p = 2, knots 0 0 1 1, k = 1 and t = 0.25, a is 0.75
                // at both levels, so the three points end up weighted 9/16, 6/16 and 1/16.
                a = (hi - t) / d;
                b = 1 - a;
            }
            PT4D& q = work[l - base];
            const PT4D& q0 = work[l - 1 - base];
            q = {a * q0.x + b * q.x, a * q0.y + b * q.y, a * q0.z + b * q.z, a * q0.w + b * q.w};
        }
    }
    // The last level writes l = k + 1 alone, which is entry p.
    return work[p];
}

// Without multiply the coordinates are taken as already scaled by the weight, and w is just
// carried along as the fourth coordinate.
PT4D homogeneous(const PT3D& p, double w, bool multiply)
{
    return multiply ? PT4D{p.x * w, p.y * w, p.z * w, w} : PT4D{p.x, p.y, p.z, w};
}

// The Cartesian point of a homogeneous result and its weight (1 when not rational).
void cartesianResult(bool rational, const PT4D& r, PT3D* point, double* weight)
{
    // The weight handed back is the floored divisor itself, so point times weight reproduces the
    // homogeneous coordinates.
    const double w = rational ? nurbSafeDivisor(r.w) : 1.0;
    if (point) *point = {r.x / w, r.y / w, r.z / w};
    if (weight) *weight = w;
}

int surfDeriv(int edgeCode, const NURBSurfaceDataStruct& s, PT2D params, int orderU, int orderV,
              PT4D* result, bool nested);

}  // namespace

int knotInterval(double t, const std::vector<double>& knots, const std::vector<int>& table,
                 int degree, int ctrlCount, int* outOfRange)
{
    // A record that does not fit is reported as out of range. The returned span is then a mere
    // placeholder and must not be used to index the arrays.
    if (!innerVectorFits(knots, table, degree, ctrlCount)) {
        if (outOfRange) *outOfRange = 1;
        return std::max(degree - 1, 0);
    }
    const int knotCount = ctrlCount + degree - 1;
    const int last = ctrlCount - 1;
    // The domain starts at knot degree - 1, which may lie inside a run; moving to the end of that
    // run skips the empty spans at the start.
    int k = degree - 1;
    while (k < last && !knotEndsRun(table, knotCount, k)) ++k;
    // The comparison is exact, without the knot tolerance. A t outside still gets a span: the
    // first one below the domain, the last one above it.
    if (outOfRange) *outOfRange = (t < knots[k] || t > knots[last]) ? 1 : 0;
    // Steps from run end to run end. For degree 2, 5 points and knots 0 0 1 2 3 3, t = 1 moves k
    // from 1 to 2 and stops as 1 < 2. For t = 3, k reaches 3 and stops because the next run end is
    // not below last = 4.
    for (;;) {
        int next = k + 1;
        while (next < last && !knotEndsRun(table, knotCount, next)) ++next;
        if (next >= last || t < knots[next]) break;
        k = next;
    }
    // A domain of empty spans only: still give a span whose points exist.
    return std::clamp(k, degree - 1, ctrlCount - 2);
}

int validKnot(const NURBCurveData& curve, double t, int* span, int* multiplicity)
{
    int out = 0;
    const int k = knotInterval(t, curve.knots, curve.knotMult, curve.degree, curve.ctrlCount, &out);
    if (span) *span = k;
    if (multiplicity) *multiplicity = 0;
    // The span is already stored here, so a caller that ignores the code still has the nearest end
    // span.
    if (out) return 1;
    int mult = 0;
    if (std::fabs(t - curve.knots[k]) <= NURB_KNOT_TOL) {
        // Repeats hold 0 in the table, so the search goes back to the start of the run for its
        // length. With degree 3 and knots 0 0 0 1 1 1, t = 0 gives k = 2 and finds the 3 at index
        // 0.
        for (int i = k; i >= 0 && i >= k - curve.degree; --i) {
            if (curve.knotMult[i] != 0) {
                mult = curve.knotMult[i];
                break;
            }
        }
    } else if (std::fabs(t - curve.knots[k + 1]) <= NURB_KNOT_TOL) {
        // The domain end, which belongs to the last span: its own run counts,
        // so that a clamped end is seen as full.
        mult = curve.knotMult[k + 1];
    }
    // Stays 0 for a t that is not within tolerance of either knot bounding the span.
    if (multiplicity) *multiplicity = mult;
    return 0;
}

int incKnotInterval(int& span, const std::vector<int>& table, int degree, int knotCount)
{
    knotCount = std::min(knotCount, static_cast<int>(table.size()));
    // The first and last non-empty spans are run ends inside the domain. For degree 2 and knots 0
    // 0 1 2 3 3 they are 1 and 3, so repeated calls give 1, 2, 3, 1.
    int first = degree - 1;
    while (first < knotCount && !knotEndsRun(table, knotCount, first)) ++first;
    // Equals ctrlCount - 2, since an inner-form vector has ctrlCount + degree - 1 knots.
    int last = knotCount - degree - 1;
    while (last >= 0 && !knotEndsRun(table, knotCount, last)) --last;
    if (first < 0 || first > last) return 1;
    if (span < first || span > last) return 0;
    int next = span + 1;
    while (next <= last && !knotEndsRun(table, knotCount, next)) ++next;
    if (next > last) next = first;
    // Wrapping back to the same span means that the domain has a single non-empty one.
    if (next == span) return 1;
    span = next;
    return 0;
}

int nurbCurveEval(int rational, int degree, int ctrlCount, const std::vector<PT3D>& ctrlPts,
                  const std::vector<double>& weights, const std::vector<double>& knots,
                  const std::vector<int>& table, double t, PT3D* point, double* weight)
{
    if (!innerVectorFits(knots, table, degree, ctrlCount) ||
        ctrlPts.size() < static_cast<size_t>(ctrlCount) ||
        (rational && weights.size() < static_cast<size_t>(ctrlCount)))
        return 1;
    try {
        // The range flag is dropped on purpose of the call: a t outside the domain is not an error
        // here but extends the polynomial of the first or last span.
        const int k = knotInterval(t, knots, table, degree, ctrlCount, nullptr);
        NurbWork<PT4D> work(degree + 1);
        for (int i = 0; i <= degree; ++i) {
            // The degree + 1 points acting on span k are k - degree + 1 to k + 1; knotInterval
            // keeps k within degree - 1 and ctrlCount - 2, so both ends exist.
            const int idx = k - degree + 1 + i;
            work[i] = homogeneous(ctrlPts[idx], rational ? weights[idx] : 1.0, rational != 0);
        }
        cartesianResult(rational != 0, deboorPyramid(0, k, degree, work.data(), knots, t), point, weight);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int nurbCurveEval(const NURBCurveData& c, double t, PT3D* point, double* weight)
{
    // The record's own knotCount is checked as well, which the overload below cannot see because
    // it derives that number.
    if (!nurbCurveIsValid(c, true)) return 1;
    return nurbCurveEval(c.rational, c.degree, c.ctrlCount, c.ctrlPts, c.weights, c.knots,
                         c.knotMult, t, point, weight);
}

int nurbSurfEval(const NURBSurfaceDataStruct& s, double u, double v, PT3D* point, double* weight)
{
    // Only the rows that act on u's span contribute; evaluating the others in
    // V would not change the result.
    PT4D r;
    // Passing nested as true skips the test for a vanishing result, so a surface point at the
    // origin is returned as it is, and 1 remains the sole non-zero code.
    if (surfDeriv(-1, s, {u, v}, 0, 0, &r, true) != 0) return 1;
    cartesianResult(s.rational != 0, r, point, weight);
    return 0;
}

int deboorDeriv4D(int r, int span, int degree, int homogeneousPts, const std::vector<PT3D>& ctrlPts,
                  const std::vector<double>& weights, const std::vector<double>& knots, double t,
                  PT4D* result)
{
    // Decided before the span and the arrays are looked at, so this case succeeds even with a span
    // outside them.
    if (r > degree) {
        *result = {};
        return 0;
    }
    const int base = span - degree + 1;
    // The pyramid reads points base to span + 1 and knots up to span + degree. The sign of base is
    // tested first because the later casts to size_t would hide a negative index.
    if (degree < 1 || base < 0 || static_cast<size_t>(span + 1) >= ctrlPts.size() ||
        static_cast<size_t>(span + 1) >= weights.size() ||
        static_cast<size_t>(span + degree) >= knots.size())
        return 1;
    try {
        NurbWork<PT4D> work(degree + 1);
        for (int i = 0; i <= degree; ++i)
            work[i] = homogeneous(ctrlPts[base + i], weights[base + i], homogeneousPts == 0);
        *result = deboorPyramid(r, span, degree, work.data(), knots, t);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

namespace {

int surfDeriv(int edgeCode, const NURBSurfaceDataStruct& s, PT2D params, int orderU, int orderV,
              PT4D* result, bool nested)
{
    if (!nurbSurfaceIsValid(s, true)) return 1;
    const int pu = s.degreeU, pv = s.degreeV;
    try {
        const int ku = knotInterval(params.u, s.knotsU, s.knotMultU, pu, s.ctrlCountU, nullptr);
        const int kv = knotInterval(params.v, s.knotsV, s.knotMultV, pv, s.ctrlCountV, nullptr);
        // A polynomial of degree p has no derivative above order p, and the pyramid has just p
        // levels to differentiate.
        if (orderU > pu || orderV > pv) {
            *result = {};
        } else {
            NurbWork<PT4D> rows(pu + 1);
            NurbWork<PT4D> work(pv + 1);
            // Tensor-product evaluation: each of the pu + 1 active rows is reduced in V to one
            // point, and these points then form the control polygon in U. They stay homogeneous in
            // between, as dividing by the weight early would give wrong rational results.
            for (int i = 0; i <= pu; ++i) {
                const int row = ku - pu + 1 + i;
                for (int j = 0; j <= pv; ++j) {
                    const int col = kv - pv + 1 + j;
                    // Multiplying is harmless for a non-rational surface, whose weight is taken as
                    // 1 whatever the array holds.
                    work[j] = homogeneous(s.ctrlPts[row][col], s.rational ? s.weights[row][col] : 1.0,
                                          true);
                }
                rows[i] = deboorPyramid(orderV, kv, pv, work.data(), s.knotsV, params.v);
            }
            *result = deboorPyramid(orderU, ku, pu, rows.data(), s.knotsU, params.u);
        }
        // The nested flag also limits the retry below to one level, so a derivative that vanishes
        // there too cannot recurse further.
        if (nested || (orderU != 0 && orderV != 0)) return 0;
        const double tiny = 1e-6;
        // The test is absolute and leaves out w, so a weight derivative alone does not count as a
        // non-vanishing result.
        if (std::fabs(result->x) > tiny || std::fabs(result->y) > tiny || std::fabs(result->z) > tiny)
            return 0;
        // A vanishing derivative at a collapsed edge or corner: take the
        // value a quarter span inside instead.
        if (edgeCode < 0 || edgeCode > 3) return 4;
        const bool alongU = edgeCode <= 1;
        // A reference into the local params, so moving t changes the point passed to the retry
        // while the caller's parameters stay as they were.
        double& t = alongU ? params.u : params.v;
        const std::vector<double>& knots = alongU ? s.knotsU : s.knotsV;
        const int k = alongU ? ku : kv;
        const double spanLength = knots[k + 1] - knots[k];
        bool moved = false;
        // The ends are recognised by the values 0 and 1, not by the knots. With spans of length
        // 0.5, t = 0 moves to 0.125 and t = 1 to 0.875; any other t keeps the first result, still
        // with code 4.
        if (std::fabs(t) <= 1e-12) {
            t = spanLength / 4;
            moved = true;
        }
        if (std::fabs(t - 1) <= 1e-12) {
            t = 1 - spanLength / 4;
            moved = true;
        }
        if (moved) {
            PT4D again;
            if (surfDeriv(edgeCode, s, params, orderU, orderV, &again, true) != 0) return 1;
            *result = again;
        }
        return 4;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

}  // namespace

int nurbSurfDeriv4D(int edgeCode, const NURBSurfaceDataStruct& surface, PT2D params, int orderU,
                    int orderV, PT4D* result)
{
    // Evaluated into a local, so the caller's result is left untouched on failure; code 4 delivers
    // a value just as 0 does.
    PT4D r;
    const int code = surfDeriv(edgeCode, surface, params, orderU, orderV, &r, false);
    if (code != 1 && result) *result = r;
    return code;
}

int knotInsertion(NURBCurveData& c, double t)
{
    if (!nurbCurveIsValid(c, true)) return 4;
    int k = 0, s = 0;
    if (validKnot(c, t, &k, &s) != 0) return 1;
    const int p = c.degree;
    // One more copy would raise the multiplicity above the degree; it also ensures below that at
    // least one point is recomputed.
    if (s >= p) return 3;
    // A value within the tolerance of an existing knot is that knot: the
    // scheme below with s > 0 is exact only for the knot's own value. At the
    // domain end (the right end of the last span) the scheme runs with s = 0.
    if (std::fabs(t - c.knots[k]) <= NURB_KNOT_TOL) {
        if (s > 0) t = c.knots[k];
    } else if (std::fabs(t - c.knots[k + 1]) <= NURB_KNOT_TOL) {
        t = c.knots[k + 1];
        s = 0;
    }
    try {
        const int n = c.ctrlCount;
        // Points before first and after lastAffected keep their values. An existing multiplicity s
        // shortens the affected range by s points.
        const int first = k - p + 1, lastAffected = k - s + 1;
        NurbWork<PT4D> q(lastAffected - first + 1);
        const bool rat = c.rational != 0;
        for (int l = first; l <= lastAffected; ++l)
            q[l - first] = homogeneous(c.ctrlPts[l], rat ? c.weights[l] : 1.0, true);
        // The old last point is saved before the loop overwrites its slot; it becomes the new
        // point one place further on, which is how the net grows by one.
        const PT4D keptOld = q[lastAffected - first];
        // Goes downwards since each new point needs the old value at l - 1. For degree 2, knots 0
        // 0 1 1 and t = 0.5, a is 0.5 twice, and the new points are P0, (P0 + P1)/2, (P1 + P2)/2,
        // P2.
        for (int l = lastAffected; l >= k - p + 2; --l) {
            const double hi = c.knots[l + p - 1];
            const double a = (hi - t) / nurbKnotDiff(hi - c.knots[l - 1]);
            PT4D& cur = q[l - first];
            const PT4D& prev = q[l - 1 - first];
            cur = {a * prev.x + (1 - a) * cur.x, a * prev.y + (1 - a) * cur.y,
                   a * prev.z + (1 - a) * cur.z, a * prev.w + (1 - a) * cur.w};
        }
        auto cartesian = [rat](const PT4D& h, PT3D& pt, double& w) {
            if (rat) {
                w = nurbSafeDivisor(h.w);
                pt = {h.x / w, h.y / w, h.z / w};
            } else {
                w = 1;
                pt = {h.x, h.y, h.z};
            }
        };
        // The new arrays are built beside the old ones, so running out of memory leaves the curve
        // unchanged.
        std::vector<PT3D> pts(static_cast<size_t>(n + 1));
        std::vector<double> wts(static_cast<size_t>(n + 1), 1.0);
        for (int i = 0; i < first; ++i) {
            pts[i] = c.ctrlPts[i];
            wts[i] = rat ? c.weights[i] : 1.0;
        }
        for (int l = first; l <= lastAffected; ++l) cartesian(q[l - first], pts[l], wts[l]);
        cartesian(keptOld, pts[lastAffected + 1], wts[lastAffected + 1]);
        // The untouched tail moves up by one index.
        for (int i = lastAffected + 1; i < n; ++i) {
            pts[i + 1] = c.ctrlPts[i];
            wts[i + 1] = rat ? c.weights[i] : 1.0;
        }
        std::vector<double> knots(c.knots.begin(), c.knots.begin() + c.knotCount);
        // Placing t right after the span's knot keeps the vector non-decreasing, as t lies between
        // knots k and k + 1.
        knots.insert(knots.begin() + k + 1, t);
        std::vector<int> table;
        getKnotMultip(c.knotCount + 1, knots, NURB_KNOT_TOL, table);
        c.ctrlPts = std::move(pts);
        c.weights = std::move(wts);
        c.knots = std::move(knots);
        c.knotMult = std::move(table);
        c.ctrlCount = n + 1;
        c.knotCount += 1;
        return 0;
    } catch (const std::bad_alloc&) {
        return 4;
    }
}

int addSurfSeg(int direction, NURBSurfaceDataStruct& s, double t, std::vector<double>* insertionRecord)
{
    if (!nurbSurfaceIsValid(s, true)) return 1;
    try {
        const bool inU = direction == 0;
        NURBCurveData probe = nurbSurfaceLine(s, inU ? 0 : 1, 0);
        int span = 0, mult = 0;
        if (validKnot(probe, t, &span, &mult) != 0 || mult >= probe.degree) return 2;

        const int lines = inU ? s.ctrlCountV : s.ctrlCountU;
        const int newCountU = s.ctrlCountU + (inU ? 1 : 0);
        const int newCountV = s.ctrlCountV + (inU ? 0 : 1);
        std::vector<std::vector<PT3D>> pts(static_cast<size_t>(newCountU),
                                           std::vector<PT3D>(static_cast<size_t>(newCountV)));
        std::vector<std::vector<double>> wts(static_cast<size_t>(newCountU),
                                             std::vector<double>(static_cast<size_t>(newCountV), 1.0));
        NURBCurveData line;
        for (int li = 0; li < lines; ++li) {
            // Each line is a copy, so a failure part way through leaves the surface as it was.
            line = nurbSurfaceLine(s, inU ? 0 : 1, li);
            if (knotInsertion(line, t) != 0) return 1;
            for (int m = 0; m < line.ctrlCount; ++m) {
                const int i = inU ? m : li, j = inU ? li : m;
                pts[i][j] = line.ctrlPts[m];
                wts[i][j] = s.rational ? line.weights[m] : 1.0;
            }
        }
        // Appending may throw, so it comes before the moves that change the surface.
        if (insertionRecord) insertionRecord->push_back(t);
        s.ctrlPts = std::move(pts);
        s.weights = std::move(wts);
        if (inU) {
            s.ctrlCountU = newCountU;
            // Every line received the same knot, so the vector and table of the last one serve the
            // whole surface.
            s.knotCountU = line.knotCount;
            s.knotsU = std::move(line.knots);
            s.knotMultU = std::move(line.knotMult);
        } else {
            s.ctrlCountV = newCountV;
            s.knotCountV = line.knotCount;
            s.knotsV = std::move(line.knots);
            s.knotMultV = std::move(line.knotMult);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}
