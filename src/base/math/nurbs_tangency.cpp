// Edge tangency matching: correct rows 1 (G1) and 2 (G2) of M next to the
// edge so that M's cross derivatives at the edge's Greville points follow B,
// then insert knots where the continuity between them is worst.
#include "base/math/nurbs_tangency.h"

#include "base/math/nurbs_elevate.h"
#include "base/math/nurbs_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Shortest knot span that may be split; distance to an earlier insertion
// below which a sample is not chosen again.
constexpr double kMinSplitSpan = 5e-4;
// Both distances are absolute, in knot units, and are not scaled to the length of the domain.
constexpr double kInsertionGap = 0.01;
// Householder thresholds: entries counted in a column norm, floor of 1/beta.
constexpr double kHouseholderEntry = 5e-7;
constexpr double kHouseholderBeta = 5e-6;

PT4D add(const PT4D& a, const PT4D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
PT4D sub(const PT4D& a, const PT4D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
PT4D mul(double s, const PT4D& a) { return {s * a.x, s * a.y, s * a.z, s * a.w}; }
double dot4(const PT4D& a, const PT4D& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
double dot3(const PT3D& a, const PT3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Codes 0 and 1: the edge runs along U; 2 and 3 along V.
bool alongU(int code) { return code <= 1; }
int alongDir(int code) { return alongU(code) ? 0 : 1; }
int crossDir(int code) { return alongU(code) ? 1 : 0; }
bool lowEdge(int code) { return code == 0 || code == 2; }

// Derivative orders (U, V) of order k across the edge.
void crossOrders(int code, int k, int& ou, int& ov)
{
    ou = alongU(code) ? 0 : k;
    ov = alongU(code) ? k : 0;
}

// The Cartesian direction of homogeneous derivative X at homogeneous point P.
PT3D direction(const PT4D& P, const PT4D& X)
{
    // X is added to P as a finite step and each end is divided by its own weight. With P = (2, 0,
    // 0, 1) and X = (2, 0, 0, 1) the point goes from 2 / 1 to 4 / 2, so the direction is zero
    // although X is not.
    const double w1 = nurbSafeDivisor(P.w + X.w), w0 = nurbSafeDivisor(P.w);
    return {(P.x + X.x) / w1 - P.x / w0, (P.y + X.y) / w1 - P.y / w0, (P.z + X.z) / w1 - P.z / w0};
}

// s, t minimising |s·a + t·b - d| (normal equations, determinant floored).
void vec2Plane4D(const PT4D& a, const PT4D& b, const PT4D& d, double& s, double& t)
{
    // For a = (1, 0), b = (1, 1), d = (3, 2), the rest zero: aa = 1, ab = 1, bb = 2, ad = 3, bd =
    // 5, so det = 1, s = 6 - 5 = 1 and t = 5 - 3 = 2, and a + 2b is d. Parallel a and b make the
    // determinant zero, hence the floor.
    const double aa = dot4(a, a), ab = dot4(a, b), bb = dot4(b, b), ad = dot4(a, d), bd = dot4(b, d);
    const double det = nurbSafeDivisor(aa * bb - ab * ab);
    s = (ad * bb - bd * ab) / det;
    t = (aa * bd - ab * ad) / det;
}

// A zero fourth component reduces dot4 to the three Cartesian terms.
PT4D asDir4(const PT3D& v) { return {v.x, v.y, v.z, 0}; }

// D projected onto B's tangent plane at M's point P, as a combination of Bu, Bv.
PT4D project4D(const PT4D& P, const PT4D& D, const PT4D& Bu, const PT4D& Bv)
{
    // The factors are found between Cartesian directions but applied to the homogeneous Bu and Bv,
    // so the result carries a weight component that the interpolation can use.
    double s = 0, t = 0;
    vec2Plane4D(asDir4(direction(P, Bu)), asDir4(direction(P, Bv)), asDir4(direction(P, D)), s, t);
    return add(mul(s, Bu), mul(t, Bv));
}

struct Domain {
    double ua, ub, va, vb;
};

Domain domainOf(const NURBSurfaceDataStruct& s)
{
    // These indices hold for the inner form alone: degree 3 with 4 points has knots 0 0 0 1 1 1,
    // and the domain runs from index 2 to index 3.
    return {s.knotsU[s.degreeU - 1], s.knotsU[s.ctrlCountU - 1], s.knotsV[s.degreeV - 1],
            s.knotsV[s.ctrlCountV - 1]};
}

// g runs along the edge, while the other parameter is pinned to the domain end on which the edge
// lies.
PT2D greville2uv(int code, double g, const Domain& d)
{
    switch (code) {
    case 0: return {g, d.va};
    case 1: return {g, d.vb};
    case 2: return {d.ua, g};
    default: return {d.ub, g};
    }
}

double alongValue(int code, PT2D p) { return alongU(code) ? p.u : p.v; }

// Index in the net of point i of row r across the edge.
void rowIndex(int code, int r, int i, const NURBSurfaceDataStruct& M, int& iu, int& iv)
{
    // r counts inward from the edge whichever side it is on: with code 1 and six points in V, r =
    // 1 is iv = 4. The correction code can therefore speak of rows 0, 1 and 2 for all four edges.
    switch (code) {
    case 0: iu = i; iv = r; break;
    case 1: iu = i; iv = M.ctrlCountV - 1 - r; break;
    case 2: iu = r; iv = i; break;
    default: iu = M.ctrlCountU - 1 - r; iv = i; break;
    }
}

int edgePointCount(int code, const NURBSurfaceDataStruct& M) { return alongU(code) ? M.ctrlCountU : M.ctrlCountV; }
int rowsAcross(int code, const NURBSurfaceDataStruct& M) { return alongU(code) ? M.ctrlCountV : M.ctrlCountU; }

// Row r of M, homogeneous.
std::vector<PT4D> loadPtTRib(int code, int r, const NURBSurfaceDataStruct& M)
{
    const int count = edgePointCount(code, M);
    std::vector<PT4D> row(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int iu = 0, iv = 0;
        rowIndex(code, r, i, M, iu, iv);
        const PT3D& p = M.ctrlPts[iu][iv];
        // The weight is multiplied in, so a point at x = 2 with weight 0.5 becomes x = 1, w = 0.5;
        // updateSurf divides it out again.
        const double w = M.rational ? M.weights[iu][iv] : 1.0;
        row[i] = {p.x * w, p.y * w, p.z * w, w};
    }
    return row;
}

// Writes homogeneous values into row r. 1 on a wrong count or row, 2 when a
// weight fell below zero_divide (it is stored floored), else 0.
int updateSurf(int code, int r, NURBSurfaceDataStruct& M, const std::vector<PT4D>& values, int rationalB)
{
    // Refused before anything is written, so a result of 1 leaves M as it was.
    if (static_cast<int>(values.size()) != edgePointCount(code, M) || r < 0 || r >= rowsAcross(code, M)) return 1;
    // This has to precede the loop, because it decides whether the new weights are stored or
    // replaced by 1.0. The flag is not taken back, so later reads of M use its weights.
    if (rationalB) M.rational = 1;
    int result = 0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        int iu = 0, iv = 0;
        rowIndex(code, r, i, M, iu, iv);
        const PT4D& h = values[i];
        // The row is still written to its end. The corrections turn this 2 into a 4, which
        // matchLoops reports as 7.
        if (h.w < zero_divide) result = 2;
        const double w = nurbSafeDivisor(h.w);
        M.ctrlPts[iu][iv] = {h.x / w, h.y / w, h.z / w};
        M.weights[iu][iv] = M.rational ? w : 1.0;
    }
    return result;
}

// Raises the multiplicity of the knot at the edge in the cross direction to
// the degree, so that row 0 alone defines the edge curve.
int upMultipAtEdge(int code, NURBSurfaceDataStruct& M, std::vector<double>* record)
{
    const bool crossV = alongU(code);
    const std::vector<int>& table = crossV ? M.knotMultV : M.knotMultU;
    const std::vector<double>& knots = crossV ? M.knotsV : M.knotsU;
    const int p = crossV ? M.degreeV : M.degreeU;
    const int count = crossV ? M.knotCountV : M.knotCountU;
    // The knot that bounds the domain at the edge: with p = 3 and six knots it is index 2 at the
    // low edge and index 3 at the high one. Repeats have a zero in the table, so the walk below
    // goes down to the entry that holds the multiplicity.
    const int index = lowEdge(code) ? p - 1 : count - p;
    int first = index;
    while (first >= 0 && table[first] == 0) --first;
    if (first < 0) return 1;
    // Multiplicity and value are copied out first, because the table and the knots belong to M,
    // which the insertions change.
    const int mult = table[first];
    const double value = knots[index];
    for (int n = mult; n < p; ++n) {
        const int code2 = addSurfSeg(crossDir(code), M, value, record);
        if (code2 == 1) return 1;
        // A 2 ends the raising without counting as an error.
        if (code2 == 2) break;
    }
    return 0;
}

// Loads the knots along the edge and nothing else: the Greville points in the structure stay those
// of the earlier knots until greville_abscissae has run.
void loadConnectEdge(int code, const NURBSurfaceDataStruct& M, DomainEdgeStruct& edge)
{
    const bool u = alongU(code);
    edge.degree = u ? M.degreeU : M.degreeV;
    edge.knotCount = u ? M.knotCountU : M.knotCountV;
    edge.knots.assign((u ? M.knotsU : M.knotsV).begin(), (u ? M.knotsU : M.knotsV).begin() + edge.knotCount);
    edge.fullKnots = 0;
}

// M's homogeneous point and derivatives needed at one parameter.
int surfDerivOk(int code, const NURBSurfaceDataStruct& s, PT2D p, int ou, int ov, PT4D& out)
{
    // A 1 means failure and 0 success, which lets callers chain several calls with || and stop at
    // the first that fails.
    return nurbSurfDeriv4D(code, s, p, ou, ov, &out) == 1 ? 1 : 0;
}

// Greville points of the edge on M, their 3D points, and their parameters on B.
int edgeSamples(double tol, int code, const std::vector<double>& along, const NURBSurfaceDataStruct& M,
                const NURBSurfaceDataStruct& B, const NURBCurveData& CB, std::vector<PT2D>& paramsM,
                std::vector<PT2D>& paramsB)
{
    // The way from M to B leads through space: parameters on M's edge, their 3D points, then the
    // nearest samples on B's edge curve. The two surfaces may thus be parametrised differently
    // along the common edge.
    const Domain d = domainOf(M);
    paramsM.resize(along.size());
    std::vector<PT3D> points(along.size());
    for (size_t i = 0; i < along.size(); ++i) {
        paramsM[i] = greville2uv(code, along[i], d);
        if (nurbSurfEval(M, paramsM[i].u, paramsM[i].v, &points[i], nullptr) != 0) return 1;
    }
    return surfPt2Params(tol, B, CB, static_cast<int>(points.size()), points, paramsB);
}

// Solves the interpolation at the Greville abscissae: N·X = targets.
int interpolate(const DomainEdgeStruct& edge, const std::vector<PT4D>& targets, std::vector<PT4D>& solution)
{
    const int n = edge.grevCount;
    // Six knots of degree 3 give 4 control values, which must equal the number of Greville points,
    // or the system would not be square.
    const int ctrlCount = edge.knotCount - edge.degree + 1;
    if (n != ctrlCount || static_cast<int>(targets.size()) != n) return 1;
    std::vector<double> a(static_cast<size_t>(n) * n);
    std::vector<double> basis;
    // Row j holds the basis functions at Greville point j, so the solution is the set of control
    // values of a curve that takes on target j there.
    for (int j = 0; j < n; ++j) {
        bsplBasisEval(edge.degree, ctrlCount, edge.knots, edge.greville[j], basis);
        for (int i = 0; i < n; ++i) a[static_cast<size_t>(j) * n + i] = basis[i];
    }
    // houseHolder overwrites both the matrix and the right side, so the targets are copied.
    std::vector<PT4D> rhs = targets;
    houseHolder(n, a, rhs);
    return backSub(n, a, rhs, solution);
}

// The cross-direction knots, degree and count of M.
struct CrossKnots {
    // A reference into M, not a copy: it has to be used up before a knot insertion changes the
    // vector.
    const std::vector<double>& knots;
    int p, n;
};

CrossKnots crossKnots(int code, const NURBSurfaceDataStruct& M)
{
    if (alongU(code)) return {M.knotsV, M.degreeV, M.ctrlCountV};
    return {M.knotsU, M.degreeU, M.ctrlCountU};
}

// Wanted after each insertion along the edge, which changes the knots, the number of Greville
// points and so the size of the system.
int reloadEdge(int code, const NURBSurfaceDataStruct& M, DomainEdgeStruct& edge)
{
    loadConnectEdge(code, M, edge);
    return greville_abscissae(edge) == 0 ? 0 : 1;
}

int correctG1(double tol, int code, int codeB, bool firstPass, DomainEdgeStruct& edge, NURBSurfaceDataStruct& M,
              const NURBSurfaceDataStruct& B, const NURBCurveData& CB)
{
    // The first pass uses the edge that matchLoops has just loaded; a later one may follow an
    // insertion.
    if (!firstPass && reloadEdge(code, M, edge) != 0) return 1;
    std::vector<PT2D> pm, pb;
    if (edgeSamples(tol, code, edge.greville, M, B, CB, pm, pb) != 0) return 1;
    const std::vector<PT4D> row0 = loadPtTRib(code, 0, M);
    std::vector<PT4D> targets(pm.size());
    int ou = 0, ov = 0;
    // For codes 0 and 1 this gives the orders (0, 1), for codes 2 and 3 it gives (1, 0).
    crossOrders(code, 1, ou, ov);
    for (size_t j = 0; j < pm.size(); ++j) {
        PT4D Bu, Bv, P, D;
        if (surfDerivOk(codeB, B, pb[j], 1, 0, Bu) || surfDerivOk(codeB, B, pb[j], 0, 1, Bv) ||
            surfDerivOk(code, M, pm[j], 0, 0, P) || surfDerivOk(code, M, pm[j], ou, ov, D))
            return 1;
        // The target starts from M's own cross derivative and drops the part that leaves B's
        // tangent plane, so M is bent no further than tangency asks.
        targets[j] = project4D(P, D, Bu, Bv);
    }
    std::vector<PT4D> solved;
    const int solvedCode = interpolate(edge, targets, solved);
    if (solvedCode != 0) return solvedCode;
    // tangDiff2deboor: the first row inward from the edge's cross derivative.
    const CrossKnots ck = crossKnots(code, M);
    // With the edge knot at full multiplicity, the cross derivative at the low edge is (row1 -
    // row0) / h. Knots 0 0 0 1 1 1 of degree 3 give h = 1/3, so row 1 is row 0 plus a third of the
    // solved derivative. At the high edge the parameter grows towards the edge, so the same step
    // is subtracted.
    const double h = lowEdge(code) ? (ck.knots[ck.p] - ck.knots[0]) / ck.p
                                   : (ck.knots[ck.n + ck.p - 2] - ck.knots[ck.n - 2]) / ck.p;
    std::vector<PT4D> row1(row0.size());
    for (size_t i = 0; i < row0.size(); ++i)
        row1[i] = lowEdge(code) ? add(row0[i], mul(h, solved[i])) : sub(row0[i], mul(h, solved[i]));
    // Row 0 is left alone, so the correction does not move the edge curve.
    const int updated = updateSurf(code, 1, M, row1, B.rational);
    return updated == 2 ? 4 : updated;
}

// B's derivatives at a parameter: Bu, Bv, Buu, Buv, Bvv.
int bDerivs(int codeB, const NURBSurfaceDataStruct& B, PT2D p, PT4D d[5])
{
    static const int orders[5][2] = {{1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
    for (int k = 0; k < 5; ++k)
        if (surfDerivOk(codeB, B, p, orders[k][0], orders[k][1], d[k])) return 1;
    return 0;
}

// s, t so that s·Bu + t·Bv is nearest to D, and B's second derivative along it.
PT4D directionalSecond(const PT4D d[5], const PT4D& D, double& s, double& t)
{
    // Here all four homogeneous components enter the fit, unlike in project4D, which compares
    // Cartesian directions.
    vec2Plane4D(d[0], d[1], D, s, t);
    // The second derivative of B along the line (s, t): for s = 1 and t = 2 it is Buu + 4 Buv + 4
    // Bvv.
    return add(add(mul(s * s, d[2]), mul(2 * s * t, d[3])), mul(t * t, d[4]));
}

int correctG2(double tol, int code, int codeB, int pass, DomainEdgeStruct& edge, NURBSurfaceDataStruct& M,
              const NURBSurfaceDataStruct& B, const NURBCurveData& CB)
{
    // On pass 1 matchLoops has reloaded the edge itself.
    if (pass != 1 && reloadEdge(code, M, edge) != 0) return 1;
    std::vector<PT2D> pm, pb;
    if (edgeSamples(tol, code, edge.greville, M, B, CB, pm, pb) != 0) return 1;
    // Rows 0 and 1 are read and row 2 alone is written, so the tangency reached by correctG1
    // survives this step.
    const std::vector<PT4D> row0 = loadPtTRib(code, 0, M), row1 = loadPtTRib(code, 1, M);
    std::vector<PT4D> targets(pm.size());
    int ou = 0, ov = 0;
    crossOrders(code, 1, ou, ov);
    for (size_t j = 0; j < pm.size(); ++j) {
        PT4D d[5], D;
        if (bDerivs(codeB, B, pb[j], d) || surfDerivOk(code, M, pm[j], ou, ov, D)) return 1;
        double s = 0, t = 0;
        // D is M's cross derivative as corrected before; following it on B makes the target a
        // second derivative in the same direction.
        targets[j] = directionalSecond(d, D, s, t);
    }
    std::vector<PT4D> T;
    const int solvedCode = interpolate(edge, targets, T);
    if (solvedCode != 0) return solvedCode;
    // secDiff2deboor: the second row inward from the cross second derivative.
    const CrossKnots ck = crossKnots(code, M);
    const int p = ck.p, n = ck.n;
    // Degree 1 has no second derivative across the edge to set, and c below would divide by p - 1
    // = 0.
    if (p < 2) return 0;
    const std::vector<double>& k = ck.knots;
    double hEdge, hNext, c;
    if (lowEdge(code)) {
        // The first differences (row1 - row0) / hEdge and (row2 - row1) / hNext differ by c times
        // the second derivative T, and solving for row2 gives the sum below. Knots 0 0 0 1 1 1 of
        // degree 3 give hEdge = hNext = 1/3 and c = 1/2, so row2 = row1 + T / 6 + (row1 - row0).
        hEdge = nurbKnotDiff((k[p] - k[0]) / p);
        hNext = (k[p + 1] - k[1]) / p;
        c = (k[p] - k[1]) / (p - 1);
    } else {
        // The same three lengths counted from the upper end. The sum for row2 serves both edges,
        // since reversing the parameter flips the sign of a first derivative but not of a second.
        hEdge = nurbKnotDiff((k[n + p - 2] - k[n - 2]) / p);
        hNext = (k[n + p - 3] - k[n - 3]) / p;
        c = (k[n + p - 3] - k[n - 2]) / (p - 1);
    }
    std::vector<PT4D> row2(row0.size());
    for (size_t i = 0; i < row0.size(); ++i)
        row2[i] = add(add(row1[i], mul(c * hNext, T[i])), mul(hNext / hEdge, sub(row1[i], row0[i])));
    const int updated = updateSurf(code, 2, M, row2, B.rational);
    return updated == 2 ? 4 : updated;
}

bool nearEarlierInsertion(double value, const std::vector<double>& record)
{
    for (double v : record)
        if (std::fabs(value - v) < kInsertionGap) return true;
    return false;
}

// The value at which a sample's span is split: the middle of its span, or of
// the next span long enough. 2 when there is none.
int splitValue(int code, const NURBSurfaceDataStruct& M, double along, double& value)
{
    const bool u = alongU(code);
    const std::vector<double>& knots = u ? M.knotsU : M.knotsV;
    const std::vector<int>& table = u ? M.knotMultU : M.knotMultV;
    const int p = u ? M.degreeU : M.degreeV, n = u ? M.ctrlCountU : M.ctrlCountV;
    const int knotCount = u ? M.knotCountU : M.knotCountV;
    // The span that holds the sample is tried first.
    int span = knotInterval(along, knots, table, p, n, nullptr);
    const int firstTried = span;
    // Short spans are passed over one by one. Coming back to the first span tried, or taking more
    // steps than there are knots, means that none is long enough.
    for (int steps = 0; knots[span + 1] - knots[span] < kMinSplitSpan; ++steps) {
        if (steps > knotCount || incKnotInterval(span, table, p, knotCount) != 0 || span == firstTried) return 2;
    }
    value = 0.5 * (knots[span] + knots[span + 1]);
    return 0;
}

// What a check found: whether the tolerances failed anywhere, and where to
// split next (none when every bad sample would split next to an earlier
// insertion).
struct CheckOutcome {
    bool more = false;
    bool canSplit = false;
    // Meaningful when canSplit is set. Its coordinate along the edge is the split value, not that
    // of the bad sample.
    PT2D param;
};

// Shared scan of the G1 and G2 checks. `measure` scores a sample; `isBad`
// says which samples fail and `worse` orders them. The worst bad sample is
// split unless its split value lies within kInsertionGap of an earlier
// insertion; then the next worst is tried. Bad samples left unsplit still
// count: the tolerances do not hold there.
template <class Measure, class IsBad, class Worse>
int tolCheck(double tol, int code, const DomainEdgeStruct& edge, const NURBSurfaceDataStruct& M,
             const NURBSurfaceDataStruct& B, const NURBCurveData& CB, int direction, const std::vector<double>& record,
             CheckOutcome& out, Measure measure, IsBad isBad, Worse worse)
{
    out = CheckOutcome{};
    // Fewer than two Greville points have no midpoint to measure, so the check passes with nothing
    // to split.
    if (edge.grevCount < 2) return 0;
    std::vector<double> mids(static_cast<size_t>(edge.grevCount - 1));
    // The interpolation fixes the targets at the Greville points, so the deviation is measured
    // halfway between them: 0, 1/3, 2/3, 1 give samples at 1/6, 1/2 and 5/6.
    for (int i = 0; i + 1 < edge.grevCount; ++i) mids[i] = 0.5 * (edge.greville[i] + edge.greville[i + 1]);
    std::vector<PT2D> pm, pb;
    if (edgeSamples(tol, code, mids, M, B, CB, pm, pb) != 0) return 1;
    const int count = static_cast<int>(pm.size());
    std::vector<std::pair<int, double>> bad;  // in scan order
    for (int n = 0; n < count; ++n) {
        // Scanning from the other end changes which of several equally bad samples comes first,
        // and so wins the stable sort.
        const int i = direction == 1 ? n : count - 1 - n;
        const double c = measure(pm[i], pb[i]);
        if (isBad(c)) bad.push_back({i, c});
    }
    if (bad.empty()) return 0;
    out.more = true;
    // Worst first; the first found wins a tie.
    std::stable_sort(bad.begin(), bad.end(), [&](const auto& a, const auto& b) { return worse(a.second, b.second); });
    for (const auto& [i, c] : bad) {
        double value = 0;
        // A missing span ends the whole check with 2, whereas a split value close to an earlier
        // insertion merely moves on to the next sample.
        if (splitValue(code, M, alongValue(code, pm[i]), value) != 0) return 2;
        if (nearEarlierInsertion(value, record)) continue;
        out.canSplit = true;
        // The parameter across the edge is kept from the sample; the next statement replaces the
        // one along it.
        out.param = pm[i];
        (alongU(code) ? out.param.u : out.param.v) = value;
        break;
    }
    return 0;
}

int g1TolCheck(double tol, double angleTol, int code, int codeB, const DomainEdgeStruct& edge,
               const NURBSurfaceDataStruct& M, const NURBSurfaceDataStruct& B, const NURBCurveData& CB, int direction,
               const std::vector<double>& record, CheckOutcome& out)
{
    // measureG1 returns the cosine between the two normals, so angleTol is a cosine too, and the
    // smallest magnitude is the worst. With angleTol = 0.99 a sample of 0.98 fails, while -0.995
    // passes because opposite normals count as tangent.
    return tolCheck(
        tol, code, edge, M, B, CB, direction, record, out,
        [&](PT2D pm, PT2D pb) { return measureG1(code, M, pm, codeB, B, pb); },
        [&](double c) { return std::fabs(c) < angleTol; },
        [](double c, double keptC) { return std::fabs(c) < std::fabs(keptC); });
}

int g2TolCheck(double tol, double angleTol, double curvTol, int code, int codeB, const DomainEdgeStruct& edge,
               const NURBSurfaceDataStruct& M, const NURBSurfaceDataStruct& B, const NURBCurveData& CB, int direction,
               const std::vector<double>& record, CheckOutcome& out)
{
    // measureG2 returns a relative difference, so here large values are bad and the largest is the
    // worst.
    return tolCheck(
        tol, code, edge, M, B, CB, direction, record, out,
        [&](PT2D pm, PT2D pb) { return measureG2(angleTol, code, codeB, B, pb, M, pm); },
        [&](double c) { return c > curvTol; }, [](double c, double keptC) { return c > keptC; });
}

void showProgress(const EdgeMatchRun& run, const char* format, int i, int limit)
{
    if (!run.progress) return;
    char text[64];
    // The casts match the %ld in the two format strings, and longer text would be cut at the
    // buffer's end.
    std::snprintf(text, sizeof text, format, static_cast<long>(i), static_cast<long>(limit));
    run.progress(text);
}

// Subtracts (sign -1) or adds back (sign 1) the centre from every point.
void shiftNet(NURBSurfaceDataStruct& s, const PT3D& c, double sign)
{
    for (int i = 0; i < s.ctrlCountU; ++i)
        for (int j = 0; j < s.ctrlCountV; ++j) {
            // The shift applies to Cartesian points, so the weights need no change.
            PT3D& p = s.ctrlPts[i][j];
            p = {p.x + sign * c.x, p.y + sign * c.y, p.z + sign * c.z};
        }
}

PT3D centreOf(const NURBSurfaceDataStruct& a, const NURBSurfaceDataStruct& b)
{
    // The centre of the box around both nets; starting from a point of the net avoids artificial
    // initial limits.
    PT3D lo = a.ctrlPts[0][0], hi = lo;
    for (const NURBSurfaceDataStruct* s : {&a, &b})
        for (int i = 0; i < s->ctrlCountU; ++i)
            for (int j = 0; j < s->ctrlCountV; ++j) {
                const PT3D& p = s->ctrlPts[i][j];
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    return {0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y), 0.5 * (lo.z + hi.z)};
}

void curveToInner(NURBCurveData& c)
{
    // Whether a conversion took place is not needed here, as the caller goes on with the inner
    // form either way.
    int converted = 0;
    knotsIGES2Normal(c.degree, c.ctrlCount, c.knotCount, c.knots, c.knotMult, converted);
}

void surfaceToInner(NURBSurfaceDataStruct& s)
{
    int converted = 0;
    knotsIGES2Normal(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, converted);
    knotsIGES2Normal(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, converted);
}

// The iterations on M, centred and in the inner form.
int matchLoops(int continuity, double tol, double angleTol, double curvTol, int code, int codeB,
               NURBSurfaceDataStruct& M, const NURBSurfaceDataStruct& B, const NURBCurveData& CB, EdgeMatchRun& run)
{
    // This has to come before the edge is used: with a lower multiplicity the boundary would blend
    // several rows, and the row formulas of correctG1 and correctG2 would not hold.
    if (upMultipAtEdge(code, M, &run.prevInserts) != 0) return 1;
    DomainEdgeStruct edge;
    loadConnectEdge(code, M, edge);
    if (greville_abscissae(edge) != 0) return 2;
    // A check returns 1 for a failed evaluation and 2 for a missing span, which becomes 5. Of the
    // correction codes only 4, the floored weight, is renamed.
    auto checkCode = [](int c) { return c == 1 ? 1 : 5; };
    auto correctionCode = [](int c) { return c == 4 ? 7 : c; };
    CheckOutcome check;
    // With these preset, continuity 1 goes straight into a first correction without a check before
    // it.
    check.more = check.canSplit = true;
    // For continuity 0 a pair that meets the tolerance already skips the loop, and rows 1 and 2
    // get no correction.
    if (continuity == 0) {
        const int c = g1TolCheck(tol, angleTol, code, codeB, edge, M, B, CB, 1, run.prevInserts, check);
        if (c != 0) return checkCode(c);
    }
    // A pass that finds bad samples but nowhere left to split ends the loop:
    // more passes would only repeat the same correction.
    for (int i = 1; check.more && check.canSplit && i <= run.maxIterG1; ++i) {
        showProgress(run, "g1 counter (%ld / %ld)\n", i, run.maxIterG1);
        const int c = correctG1(tol, code, codeB, i == 1, edge, M, B, CB);
        if (c != 0) return correctionCode(c);
        // Odd passes scan forwards and even ones backwards, so ties do not put the new knots at
        // the same end each time.
        const int d = g1TolCheck(tol, angleTol, code, codeB, edge, M, B, CB, i % 2 == 1 ? 1 : -1,
                                 run.prevInserts, check);
        if (d != 0) return checkCode(d);
        // No split follows the last permitted pass, since no correction would come after it to use
        // the new control points.
        if (check.more && check.canSplit && i < run.maxIterG1 &&
            addSurfSeg(alongDir(code), M, alongValue(code, check.param), &run.prevInserts) == 1)
            return 1;
    }
    // Curvature is matched once tangency holds everywhere it was sampled; otherwise the result is
    // EDGEMATCH_NOT_MET without a G2 pass.
    if (continuity == 1 && !check.more) {
        if (reloadEdge(code, M, edge) != 0) return 2;
        const int c = g2TolCheck(tol, angleTol, curvTol, code, codeB, edge, M, B, CB, 1, run.prevInserts, check);
        if (c != 0) return checkCode(c);
        // The first G2 check ran before this loop, so a pair whose curvature agrees already gets
        // no change in row 2.
        for (int j = 1; check.more && check.canSplit && j <= run.maxIterG2; ++j) {
            showProgress(run, "g2 counter (%ld / %ld)\n", j, run.maxIterG2);
            const int e = correctG2(tol, code, codeB, j, edge, M, B, CB);
            if (e != 0) return correctionCode(e);
            const int d = g2TolCheck(tol, angleTol, curvTol, code, codeB, edge, M, B, CB, j % 2 == 1 ? 1 : -1,
                                     run.prevInserts, check);
            if (d != 0) return checkCode(d);
            if (check.more && check.canSplit && j < run.maxIterG2 &&
                addSurfSeg(alongDir(code), M, alongValue(code, check.param), &run.prevInserts) == 1)
                return 1;
        }
    }
    return check.more ? EDGEMATCH_NOT_MET : EDGEMATCH_DONE;
}

}  // namespace

int codeConnectEdge(const NURBCurveData& CA, const NURBSurfaceDataStruct& A)
{
    const PT3D& a = CA.ctrlPts.front();
    const PT3D& b = CA.ctrlPts[CA.ctrlCount - 1];
    // The curve lies in A's parameter plane, x being u and y being v. On the unit square, ends (0,
    // 1) and (1, 1) have the middle (0.5, 1): dv = 0 and du = 0.5, so the edge is along U at the
    // upper V end, code 1.
    const double u = 0.5 * (a.x + b.x), v = 0.5 * (a.y + b.y);
    const Domain d = domainOf(A);
    // Dividing by the length of the domain makes the two distances comparable when U and V have
    // different ranges; the floor keeps an empty range from dividing by zero.
    const double dv = std::min(std::fabs(v - d.vb), std::fabs(v - d.va)) / std::max(zero_divide, std::fabs(d.vb - d.va));
    const double du = std::min(std::fabs(u - d.ub), std::fabs(u - d.ua)) / std::max(zero_divide, std::fabs(d.ub - d.ua));
    // A middle equally far from both directions is taken as an edge along U.
    if (dv > du) return std::fabs(u - d.ub) > std::fabs(u - d.ua) ? 2 : 3;
    return std::fabs(v - d.vb) <= std::fabs(v - d.va) ? 1 : 0;
}

int greville_abscissae(DomainEdgeStruct& edge)
{
    const int p = edge.degree;
    if (p <= 0) return 2;
    const int offset = edge.fullKnots ? 1 : 0;
    // Six inner knots of degree 3 give 6 - 3 + 1 = 4 points; the eight knots of the full form give
    // the same 4, because offset drops one knot at each end.
    const int count = edge.knotCount - p + 1 - 2 * offset;
    if (count < 1 || edge.knotCount > static_cast<int>(edge.knots.size())) return 1;
    edge.greville.assign(static_cast<size_t>(count), 0.0);
    for (int i = 0; i < count; ++i) {
        double sum = 0;
        // Each abscissa is the mean of p successive knots: 0 0 0 1 1 1 yields 0, 1/3, 2/3 and 1.
        for (int k = 0; k < p; ++k) sum += edge.knots[i + offset + k];
        edge.greville[i] = sum / p;
    }
    edge.grevCount = count;
    return 0;
}

int surfPt2Params(double tol, const NURBSurfaceDataStruct& B, const NURBCurveData& CB, int count,
                  const std::vector<PT3D>& points, std::vector<PT2D>& params)
{
    if (!nurbSurfaceIsValid(B, true) || !nurbCurveIsValid(CB, true) || count < 0 ||
        points.size() < static_cast<size_t>(count))
        return 1;
    try {
        const int p = CB.degree;
        // Samples of the edge: 19 steps in every non-empty domain span, the
        // last span's end included.
        std::vector<double> ts;
        // The last span that is not empty is needed in advance, as it alone also samples its end.
        int lastSpan = -1;
        for (int k = p - 1; k <= CB.ctrlCount - 2; ++k)
            if (CB.knots[k + 1] > CB.knots[k]) lastSpan = k;
        for (int k = p - 1; k <= lastSpan; ++k) {
            const double a = CB.knots[k], b = CB.knots[k + 1];
            if (!(b > a)) continue;
            // A knot shared by two spans is sampled once, as the start of the second. Two spans
            // give 19 + 20 = 39 samples, and the indices 0, 19 and 38 are the span boundaries.
            const int steps = k == lastSpan ? 20 : 19;
            for (int i = 0; i < steps; ++i) ts.push_back(a + (b - a) * i / 19);
        }
        const int n = static_cast<int>(ts.size());
        if (n == 0) return 1;
        std::vector<PT2D> uv(static_cast<size_t>(n));
        std::vector<PT3D> xyz(static_cast<size_t>(n));
        // CB yields a parameter pair of B in x and y, which is then evaluated on B; false means
        // that either evaluation failed.
        auto at = [&](double t, PT2D& q, PT3D& x) {
            PT3D c;
            if (nurbCurveEval(CB, t, &c, nullptr) != 0) return false;
            q = {c.x, c.y};
            return nurbSurfEval(B, q.u, q.v, &x, nullptr) == 0;
        };
        for (int i = 0; i < n; ++i)
            if (!at(ts[i], uv[i], xyz[i])) return 1;
        params.assign(static_cast<size_t>(count), PT2D{});
        const double close = tol / 10;
        for (int m = 0; m < count; ++m) {
            const PT3D& target = points[m];
            int coarse = 0;
            // Compares the span boundaries first, so the close search below covers one span to
            // each side instead of all samples.
            for (int i = 0; i < n; i += 19)
                if (distR3(target, xyz[i]) < distR3(target, xyz[coarse])) coarse = i;
            int k = coarse;
            auto consider = [&](int i) {
                if (distR3(target, xyz[i]) < distR3(target, xyz[k])) k = i;
            };
            // The index wraps round, so on a closed edge the search can cross the seam.
            for (int s = 1; s <= 19; ++s) consider((coarse + s) % n);
            // With 20 samples the forward steps have visited each of them already.
            if (n > 20)
                for (int s = 1; s <= 19; ++s) consider(((coarse - s) % n + n) % n);
            // The nearest sample stands as the answer unless the bisection below improves on it.
            params[m] = uv[k];
            const double dk = distR3(target, xyz[k]);
            if (dk < close) continue;
            const bool hasNext = k + 1 < n, hasPrev = k >= 1;
            if (!hasNext && !hasPrev) continue;
            // Goes towards the nearer neighbour; at either end of the samples there is just one to
            // choose.
            const int nb = (!hasPrev || (hasNext && distR3(target, xyz[k + 1]) < distR3(target, xyz[k - 1]))) ? k + 1
                                                                                                              : k - 1;
            // surfPtSearch: bisect the edge parameter between the two samples.
            double ta = ts[k], tb = ts[nb];
            double da = dk, db = distR3(target, xyz[nb]);
            double previous = std::min(da, db);
            PT2D best = uv[k];
            bool found = false;
            for (int iter = 0; iter < 60; ++iter) {
                const double tm = 0.5 * (ta + tb);
                PT2D q;
                PT3D x;
                // If an evaluation fails midway, the nearest sample found before is kept.
                if (!at(tm, q, x)) {
                    found = false;
                    break;
                }
                const double dm = distR3(target, x);
                best = q;
                found = true;
                // The second condition stops the search where the edges do not meet and the
                // distance settles at a value above close; the count of 60 bounds the rest.
                if (dm < close || std::fabs(dm - previous) < close) break;
                previous = dm;
                // The end farther from the target is replaced by the middle, so the interval
                // closes in on the nearer one.
                if (da > db) {
                    ta = tm;
                    da = dm;
                } else {
                    tb = tm;
                    db = dm;
                }
            }
            if (found) params[m] = best;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

double measureG1(int code, const NURBSurfaceDataStruct& M, PT2D pm, int codeB, const NURBSurfaceDataStruct& B,
                 PT2D pb)
{
    PT4D P, Mu, Mv, Bu, Bv;
    // A failed evaluation scores 0, the worst possible cosine, so the sample cannot pass as
    // tangent.
    if (surfDerivOk(code, M, pm, 0, 0, P) || surfDerivOk(code, M, pm, 1, 0, Mu) ||
        surfDerivOk(code, M, pm, 0, 1, Mv) || surfDerivOk(codeB, B, pb, 1, 0, Bu) ||
        surfDerivOk(codeB, B, pb, 0, 1, Bv))
        return 0;
    // Both normals are built at M's point P, B's derivatives included, so that the two are
    // compared from the same base point.
    const PT3D nM = crossProd(direction(P, Mu), direction(P, Mv));
    const PT3D nB = crossProd(direction(P, Bu), direction(P, Bv));
    // A degenerate normal says nothing about tangency: the sample is bad.
    if (vecLgth3D(nM) < zero_divide || vecLgth3D(nB) < zero_divide) return 0;
    // Rounding can push the product of two unit vectors slightly past 1, hence the clamp.
    return std::clamp(dot3(normalize3D(nM), normalize3D(nB)), -1.0, 1.0);
}

double measureG2(double angleTol, int code, int codeB, const NURBSurfaceDataStruct& B, PT2D pb,
                 const NURBSurfaceDataStruct& M, PT2D pm)
{
    PT4D d[5], P, D1, D2;
    int ou1 = 0, ov1 = 0, ou2 = 0, ov2 = 0;
    crossOrders(code, 1, ou1, ov1);
    crossOrders(code, 2, ou2, ov2);
    if (bDerivs(codeB, B, pb, d) || surfDerivOk(code, M, pm, 0, 0, P) || surfDerivOk(code, M, pm, ou1, ov1, D1) ||
        surfDerivOk(code, M, pm, ou2, ov2, D2))
        return 0;
    double s = 0, t = 0;
    // M's cross derivative D1 is expressed through Bu and Bv, and the same s and t give B's second
    // derivative, so the two curvatures belong to matching directions.
    const PT4D second = directionalSecond(d, D1, s, t);
    const PT4D first = add(mul(s, d[0]), mul(t, d[1]));
    // Curvature as |e1 x e2| / |e1|^3: a first derivative of length 2 and a perpendicular second
    // one of length 4 give 8 / 8 = 1.
    auto curvature = [&P](const PT4D& x1, const PT4D& x2) {
        const PT3D e1 = direction(P, x1), e2 = direction(P, x2);
        const double len = vecLgth3D(e1);
        return vecLgth3D(crossProd(e1, e2)) / std::max(zero_divide, len * len * len);
    };
    const double kM = curvature(D1, D2), kB = curvature(first, second);
    // The score lies between 0 and 1: curvatures 3 and 1 give 2 / 4 = 0.5. Small absolute
    // differences score 0 first; with angleTol = 0.99 that is anything below 0.05, which keeps
    // nearly flat surfaces from failing on the ratio.
    if (kM + kB >= zero_divide && std::fabs(kM - kB) >= 5 * (1 - angleTol)) return std::fabs(kM - kB) / (kM + kB);
    return 0;
}

void bsplBasisEval(int degree, int ctrlCount, const std::vector<double>& knots, double t, std::vector<double>& values)
{
    const int p = degree, n = ctrlCount;
    if (p < 0 || n < 1 || knots.size() < static_cast<size_t>(n + p - 1) || n + p - 1 < 1) {
        values.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
        return;
    }
    const int functions = n + p;  // degree-0 functions of the full vector
    // Knot U_i of the full vector; the two ends that the inner form drops
    // only bound functions outside the domain, whose terms are left out.
    auto U = [&](int i) { return knots[i - 1]; };
    auto known = [&](int i) { return i >= 1 && i <= n + p - 1; };
    std::vector<double> N(static_cast<size_t>(functions), 0.0);
    int lastSpan = -1;
    // Looks for the last domain span of usable length, skipping knots that nearly coincide.
    for (int i = p; i <= n - 1; ++i)
        if (U(i + 1) - U(i) >= 1e-8) lastSpan = i;
    for (int i = 1; i + 1 <= n + p - 1; ++i)
        if (U(i) <= t && t < U(i + 1)) N[i] = 1;
    // The spans are half open, so the end of the domain belongs to none of them. Without this the
    // values at the last Greville point would come out wrong and the interpolation matrix would
    // lose its last row.
    if (lastSpan >= 0 && t >= U(lastSpan + 1) && t <= U(lastSpan + 1) + 5e-6) {
        std::fill(N.begin(), N.end(), 0.0);
        N[lastSpan] = 1;
    }
    for (int d = 1; d <= p; ++d) {
        // Works in place: N[i + 1] still holds the value of degree d - 1 when N[i] is rewritten,
        // so i has to ascend.
        for (int i = 0; i < functions - d; ++i) {
            double r = 0;
            if (known(i) && known(i + d)) {
                const double den = U(i + d) - U(i);
                // A term over a span of practically no length is left out, the usual reading of 0
                // / 0 as 0.
                if (den >= 1e-8) r += (t - U(i)) / den * N[i];
            }
            if (known(i + 1) && known(i + d + 1)) {
                const double den = U(i + d + 1) - U(i + 1);
                if (den >= 1e-8) r += (U(i + d + 1) - t) / den * N[i + 1];
            }
            N[i] = r;
        }
    }
    // Two points of degree 1 with knots 0 and 1 give 0.75 and 0.25 at t = 0.25.
    values.assign(N.begin(), N.begin() + n);
}

void houseHolder(int n, std::vector<double>& a, std::vector<PT4D>& rhs)
{
    // Returns without a word on sizes that do not fit; backSub makes the same test and reports it.
    if (n < 1 || a.size() < static_cast<size_t>(n) * n || rhs.size() < static_cast<size_t>(n)) return;
    auto A = [&](int r, int c) -> double& { return a[static_cast<size_t>(r) * n + c]; };
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int r = i; r < n; ++r)
            if (std::fabs(A(r, i)) > kHouseholderEntry) s += A(r, i) * A(r, i);
        const double diag = A(i, i);
        // sigma takes the sign opposite to the diagonal, so that diag - sigma adds two magnitudes
        // and loses no digits.
        const double sigma = diag > 0 ? -std::sqrt(s) : (diag < 0 ? std::sqrt(s) : -std::sqrt(s));
        // For the column (3, 4): s = 25, sigma = -5, div = 25 + 15 = 40 and v = (8, 4). The
        // column's own factor is (24 + 16) / 40 = 1, which takes it to (-5, 0).
        double div = s - diag * sigma;
        if (std::fabs(div) < kHouseholderBeta) div = div < 0 ? -kHouseholderBeta : kHouseholderBeta;
        const double beta = 1 / div;
        A(i, i) = diag - sigma;  // the column below and on the diagonal is now v
        for (int c = i + 1; c < n; ++c) {
            double f = 0;
            for (int r = i; r < n; ++r) f += A(r, i) * A(r, c);
            f *= beta;
            for (int r = i; r < n; ++r) A(r, c) -= f * A(r, i);
        }
        PT4D f;
        // The right side goes through the same reflection as the columns, so the solution of the
        // system stays the same.
        for (int r = i; r < n; ++r) f = add(f, mul(A(r, i), rhs[r]));
        f = mul(beta, f);
        for (int r = i; r < n; ++r) rhs[r] = sub(rhs[r], mul(A(r, i), f));
        // The column served as storage for v until now; this puts in the values that the
        // reflection gives it.
        A(i, i) = sigma;
        for (int r = i + 1; r < n; ++r) A(r, i) = 0;
    }
}

int backSub(int n, const std::vector<double>& a, const std::vector<PT4D>& rhs, std::vector<PT4D>& x)
{
    if (n < 1 || a.size() < static_cast<size_t>(n) * n || rhs.size() < static_cast<size_t>(n)) return 3;
    auto A = [&](int r, int c) { return a[static_cast<size_t>(r) * n + c]; };
    // Every pivot is checked: a small one anywhere makes the solution meaningless.
    for (int i = 0; i < n; ++i)
        if (std::fabs(A(i, i)) < zero_divide) return 3;
    x.assign(static_cast<size_t>(n), PT4D{});
    // Goes from the last row upwards, since each row needs the unknowns to its right.
    for (int i = n - 1; i >= 0; --i) {
        PT4D sum = rhs[i];
        for (int c = i + 1; c < n; ++c) sum = sub(sum, mul(A(i, c), x[c]));
        x[i] = mul(1 / A(i, i), sum);
    }
    return 0;
}

int GEOMKIT_MatchEdgeTangency(int continuity, double tol, double angleTol, double curvTol,
                              const NURBSurfaceDataStruct& A, const NURBCurveData& CA,
                              const NURBSurfaceDataStruct& B, const NURBCurveData& CB, NURBSurfaceDataStruct& M,
                              EdgeMatchRun* run)
{
    // This return precedes any use of M, which keeps its contents; the failures further down free
    // it.
    if (continuity > 1) return EDGEMATCH_BAD_CONTINUITY;
    try {
        EdgeMatchRun ownRun;
        EdgeMatchRun& r = run ? *run : ownRun;
        // The inputs are converted and shifted on copies, so the caller's surfaces and curves keep
        // their form.
        NURBSurfaceDataStruct a = A, b = B;
        NURBCurveData ca = CA, cb = CB;
        surfaceToInner(a);
        surfaceToInner(b);
        curveToInner(ca);
        curveToInner(cb);
        // Invalid input is reported with the same code as exhausted memory.
        if (!nurbSurfaceIsValid(a, true) || !nurbSurfaceIsValid(b, true) || !nurbCurveIsValid(ca, true) ||
            !nurbCurveIsValid(cb, true)) {
            freeNURBSurface(&M);
            return EDGEMATCH_NO_MEMORY;
        }
        // Homogeneous coordinates are positions times weights, so for rational surfaces both nets
        // are moved by one common centre. The edge curves stay, as they live in parameter space.
        const bool centred = a.rational || b.rational;
        PT3D centre;
        if (centred) {
            centre = centreOf(b, a);
            shiftNet(a, centre, -1);
            shiftNet(b, centre, -1);
        }
        const int code = codeConnectEdge(ca, a);
        const int codeB = codeConnectEdge(cb, b);
        NURBSurfaceDataStruct m;
        int result = copyNURBSurface(a, m) != 0 ? EDGEMATCH_NO_MEMORY
                                                 : matchLoops(continuity, tol, angleTol, curvTol, code, codeB, m, b, cb, r);
        if (result == EDGEMATCH_DONE || result == EDGEMATCH_NOT_MET) {
            // The shift is undone before the result is handed over; M is replaced at this point
            // and not during the iterations.
            if (centred) shiftNet(m, centre, 1);
            M = std::move(m);
        } else {
            freeNURBSurface(&M);
        }
        return result;
    } catch (const std::bad_alloc&) {
        freeNURBSurface(&M);
        return EDGEMATCH_NO_MEMORY;
    }
}

int matchIterationLimit(const NURBSurfaceDataStruct& A)
{
    // An 8 x 4 net gets 40 passes; from 14 points in a direction upwards the limit stays at 70.
    return std::min(70, 5 * std::max(A.ctrlCountU, A.ctrlCountV));
}

int matchEdgeTangencyRecords(int continuity, const NURBSurfaceDataStruct& A, const NURBCurveData& CA,
                             const NURBSurfaceDataStruct& B, const NURBCurveData& CB, NURBSurfaceDataStruct& M,
                             void (*progress)(const char* text))
{
    try {
        if (!nurbSurfaceIsValid(A, false)) return EDGEMATCH_NO_MEMORY;
        EdgeMatchRun run;
        // The limit follows the net as it was passed in, before any degree elevation adds points.
        run.maxIterG1 = run.maxIterG2 = matchIterationLimit(A);
        run.progress = progress;
        // Degree 3 at least across and along the edge, so that rows 1 and 2
        // are free for the corrections.
        NURBSurfaceDataStruct a = A;
        for (int dir : {0, 1}) {
            // Elevation repeats until the degree reaches 3, and a direction that starts there is
            // left as it is.
            while ((dir == 0 ? a.degreeU : a.degreeV) < 3) {
                int cu = 0, cv = 0;
                // The elevation is done on inner-form knots, so both directions are converted
                // before it and restored after it; cu and cv carry the outcome of the one step to
                // the other.
                knotsIGES2Normal(a.degreeU, a.ctrlCountU, a.knotCountU, a.knotsU, a.knotMultU, cu);
                knotsIGES2Normal(a.degreeV, a.ctrlCountV, a.knotCountV, a.knotsV, a.knotMultV, cv);
                NURBSurfaceDataStruct up;
                if (degElevSurf(dir, a, up) != 0) return EDGEMATCH_NO_MEMORY;
                ReallocKnots(up);
                knotsNormal2IGES(up.degreeU, up.ctrlCountU, up.knotCountU, up.knotsU, up.knotMultU, cu);
                knotsNormal2IGES(up.degreeV, up.ctrlCountV, up.knotCountV, up.knotsV, up.knotMultV, cv);
                a = std::move(up);
            }
        }
        const int code = GEOMKIT_MatchEdgeTangency(continuity, MATCH_POSITION_TOL, MATCH_ANGLE_TOL,
                                                   MATCH_CURVATURE_TOL, a, CA, B, CB, M, &run);
        if (code == EDGEMATCH_DONE || code == EDGEMATCH_NOT_MET) {
            // Runs for EDGEMATCH_NOT_MET too, because M then holds the best surface reached and is
            // returned to the caller in the full form.
            ReallocKnots(M);
            knotsNormal2IGES(M.degreeU, M.ctrlCountU, M.knotCountU, M.knotsU, M.knotMultU, 1);
            knotsNormal2IGES(M.degreeV, M.ctrlCountV, M.knotCountV, M.knotsV, M.knotMultV, 1);
        }
        return code;
    } catch (const std::bad_alloc&) {
        freeNURBSurface(&M);
        return EDGEMATCH_NO_MEMORY;
    }
}
