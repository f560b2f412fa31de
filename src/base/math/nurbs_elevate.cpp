// Degree elevation by blossoming: each new control point is the mean of the
// old polar values with one of its q arguments left out in turn.
#include "base/math/nurbs_elevate.h"

#include "base/math/math_upcalls.h"
#include "base/math/nurbs_eval.h"
#include "base/math/nurbs_work.h"

#include <algorithm>
#include <new>

namespace {

// The polar value of span k, homogeneous.
PT4D blossom4D(const NURBCurveData& c, const double* args, int k, PT4D* work)
{
    // Runs the de Boor triangle with a separate argument for each of the p levels; p equal
    // arguments t give the curve point at t. Span k reads control points k - p + 1 to k + 1 and
    // knots k - p + 1 to k + p, which must exist, and work needs p + 1 places.
    const int p = c.degree;
    const int base = k - p + 1;
    const bool rat = c.rational != 0;
    for (int i = 0; i <= p; ++i) {
        const PT3D& pt = c.ctrlPts[base + i];
        const double w = rat ? c.weights[base + i] : 1.0;
        work[i] = {pt.x * w, pt.y * w, pt.z * w, w};
    }
    for (int j = 1; j <= p; ++j) {
        const double a = args[j - 1];
        // l runs downwards because each entry is built from its lower neighbour of the previous
        // level; going upwards would read a neighbour that is already replaced.
        for (int l = k + 1; l >= base + j; --l) {
            const double hi = c.knots[l + p - j];
            // alpha is the share of the lower point: between knots 0 and 4 the argument 1 gives
            // 0.75 of it and 0.25 of the upper one.
            const double alpha = (hi - a) / nurbKnotDiff(hi - c.knots[l - 1]);
            PT4D& q = work[l - base];
            const PT4D& q0 = work[l - 1 - base];
            q = {alpha * q0.x + (1 - alpha) * q.x, alpha * q0.y + (1 - alpha) * q.y,
                 alpha * q0.z + (1 - alpha) * q.z, alpha * q0.w + (1 - alpha) * q.w};
        }
    }
    return work[p];
}

bool spanFits(const NURBCurveData& c, int k)
{
    // These are the first and last indices blossom4D reads. A cubic with 4 points and 6 knots has
    // the single span 2; span 3 would need a fifth point.
    return k - c.degree + 1 >= 0 && k + 1 < c.ctrlCount && k + c.degree < c.knotCount;
}

// Elevates the knots in one direction of a surface into `line` form.
NURBSurfaceDataStruct elevatedShell(int direction, const NURBSurfaceDataStruct& s, NURBCurveData& knotsOut)
{
    degElevKnotVec(nurbSurfaceLine(s, direction, 0), knotsOut);
    // Everything but the net comes from the surface.
    NURBSurfaceDataStruct r = s;
    // The elevated direction takes the new knots.
    const bool inU = direction == 0;
    (inU ? r.degreeU : r.degreeV) = knotsOut.degree;
    (inU ? r.knotCountU : r.knotCountV) = knotsOut.knotCount;
    (inU ? r.knotsU : r.knotsV) = knotsOut.knots;
    (inU ? r.knotMultU : r.knotMultV) = knotsOut.knotMult;
    (inU ? r.ctrlCountU : r.ctrlCountV) = knotsOut.knotCount - (inU ? s.degreeU : s.degreeV);
    // Sized only now, when both counts are final. The net is indexed [u][v], and degElevSurf fills
    // it line by line.
    r.ctrlPts.assign(static_cast<size_t>(r.ctrlCountU), std::vector<PT3D>(static_cast<size_t>(r.ctrlCountV)));
    r.weights.assign(static_cast<size_t>(r.ctrlCountU),
                     std::vector<double>(static_cast<size_t>(r.ctrlCountV), 1.0));
    return r;
}

}  // namespace

// Returns 0 on success and 1 on failure. args holds one value per degree, and point and weight may
// each be null. With keepHomogeneous the coordinates stay multiplied by the weight.
int nurbBlossom(int keepHomogeneous, const NURBCurveData& curve, const double* args, int span,
                PT3D* point, double* weight)
{
    if (!nurbCurveIsValid(curve, true) || !spanFits(curve, span)) return 1;
    try {
        NurbWork<PT4D> work(curve.degree + 1);
        const PT4D r = blossom4D(curve, args, span, work.data());
        const double w = curve.rational ? r.w : 1.0;
        if (keepHomogeneous || !curve.rational) {
            if (point) *point = {r.x, r.y, r.z};
        } else {
            const double d = nurbSafeDivisor(w);
            if (point) *point = {r.x / d, r.y / d, r.z / d};
        }
        if (weight) *weight = w;
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

// Raises the multiplicity of the knots in the domain by one and leaves the knots outside it
// single. Only the degree and the knot fields of result are set, after the last read of c; the
// control points are left to degElevNurb.
void degElevKnotVec(const NURBCurveData& c, NURBCurveData& result)
{
    const int p = c.degree;
    const int count = std::min(c.knotCount, static_cast<int>(std::min(c.knots.size(), c.knotMult.size())));
    std::vector<double> knots;
    knots.reserve(static_cast<size_t>(count + countUniqueKnots(c)));
    for (int i = 0; i < count; ++i) {
        knots.push_back(c.knots[i]);
        const bool inDomain = i >= p - 1 && i <= c.knotCount - p;
        // The domain starts at index p - 1, which may lie inside a run, so that knot is doubled
        // whatever its table entry. For a cubic with knots 0 0 0 1 1 1 and index 3 marked in the
        // table, the result is 0 0 0 0 1 1 1 1: 8 knots, hence 8 - 3 = 5 points.
        if (inDomain && (c.knotMult[i] != 0 || i == p - 1)) knots.push_back(c.knots[i]);
    }
    result.degree = p + 1;
    result.knotCount = static_cast<int>(knots.size());
    result.knots = std::move(knots);
    getKnotMultip(result.knotCount, result.knots, NURB_KNOT_TOL, result.knotMult);
}

// r must arrive with the degree and knots made by degElevKnotVec, and must be another object than
// c, because its points are cleared before those of c are read. The degree and knots of r stay as
// they are.
int degElevNurb(const NURBCurveData& c, NURBCurveData& r)
{
    if (!nurbCurveIsValid(c, true) || r.degree != c.degree + 1) return 1;
    try {
        const int p = c.degree, q = p + 1;
        const int newCount = r.knotCount - p;
        if (newCount < q + 1 || static_cast<int>(r.knots.size()) < r.knotCount) return 1;
        r.rational = c.rational;
        r.ctrlCount = newCount;
        r.ctrlPts.assign(static_cast<size_t>(newCount), PT3D{});
        r.weights.assign(static_cast<size_t>(newCount), 1.0);
        NurbWork<PT4D> work(p + 1);
        NurbWork<double> args(p);
        int done = -1;
        int k = p - 1;
        // Computes new point f from the q new knots that start at f. k is captured by reference,
        // so the old span has to be set before the call.
        auto compute = [&](int f) {
            PT4D sum;
            for (int m = 0; m < q; ++m) {
                int a = 0;
                // Leaves out argument m. A line over knots 0 1 becomes a quadratic over 0 0 1 1;
                // its point 1 has the arguments 0 and 1, so it is the mean of the line at 1 and at
                // 0, the midpoint.
                for (int e = 0; e < q; ++e)
                    if (e != m) args[a++] = r.knots[f + e];
                const PT4D b = blossom4D(c, args.data(), k, work.data());
                sum = {sum.x + b.x, sum.y + b.y, sum.z + b.z, sum.w + b.w};
            }
            // The mean is taken in homogeneous form and divided by its weight only here, since the
            // stored points are plain coordinates with the weight beside them.
            const double w = c.rational ? nurbSafeDivisor(sum.w / q) : 1.0;
            r.ctrlPts[f] = {sum.x / q / w, sum.y / q / w, sum.z / q / w};
            r.weights[f] = w;
        };
        // Walks the starts of the non-empty spans of the new domain. The span at i reaches new
        // points up to i + 1, and done keeps the last point computed, so each point is computed
        // once, with the first span that reaches it.
        for (int i = q - 1; i <= r.knotCount - q - 1; ++i) {
            if (!knotEndsRun(r.knotMult, r.knotCount, i)) continue;
            k = knotInterval(r.knots[i], c.knots, c.knotMult, p, c.ctrlCount, nullptr);
            // Points a degenerate first span would skip take this span's polar form.
            for (int f = done + 1; f <= i + 1 && f < newCount; ++f) compute(f);
            done = std::max(done, std::min(i + 1, newCount - 1));
        }
        // Points that no span reached take the last k set, or the first span p - 1 when the loop
        // set none.
        for (int f = done + 1; f < newCount; ++f) compute(f);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int degElevCurve(const NURBCurveData& curve, NURBCurveData& result)
{
    if (!nurbCurveIsValid(curve, true)) return 1;
    try {
        // Built in a local record, so result keeps its old content on failure and may be the same
        // object as curve.
        NURBCurveData r;
        degElevKnotVec(curve, r);
        if (degElevNurb(curve, r) != 0) return 1;
        result = std::move(r);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int degElevSurf(int direction, const NURBSurfaceDataStruct& s, NURBSurfaceDataStruct& result)
{
    if (!nurbSurfaceIsValid(s, true)) return 1;
    try {
        NURBCurveData knots;
        NURBSurfaceDataStruct r = elevatedShell(direction, s, knots);
        const int lines = direction == 0 ? s.ctrlCountV : s.ctrlCountU;
        // One record serves all the lines: degElevNurb needs its degree and knots again each time
        // and replaces only the points, weights and flags.
        NURBCurveData elevated = knots;
        for (int li = 0; li < lines; ++li) {
            const NURBCurveData line = nurbSurfaceLine(s, direction, li);
            if (degElevNurb(line, elevated) != 0) return 1;
            for (int m = 0; m < elevated.ctrlCount; ++m) {
                // m counts along the elevated direction and li across it: with li = 2 and m = 5,
                // direction 0 writes [5][2] and direction 1 writes [2][5].
                const int i = direction == 0 ? m : li, j = direction == 0 ? li : m;
                r.ctrlPts[i][j] = elevated.ctrlPts[m];
                r.weights[i][j] = s.rational ? elevated.weights[m] : 1.0;
            }
        }
        result = std::move(r);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

namespace {

// Converts a surface's two knot vectors to the inner form, remembering which.
struct SurfaceForms {
    int convertedU = 0, convertedV = 0;
};

SurfaceForms toInnerForm(NURBSurfaceDataStruct& s)
{
    SurfaceForms f;
    knotsIGES2Normal(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, f.convertedU);
    knotsIGES2Normal(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, f.convertedV);
    return f;
}

// Takes the degrees and counts that s has now, not those at the time of toInnerForm; only the
// flags come from there, one per direction, so each direction goes back on its own.
void backToForm(NURBSurfaceDataStruct& s, const SurfaceForms& f)
{
    ReallocKnots(s);
    knotsNormal2IGES(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, f.convertedU);
    knotsNormal2IGES(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, f.convertedV);
}

}  // namespace

// Returns 1 on success, 0 on failure and -1 for too high a degree, unlike the inner functions,
// where 0 means success. The degree is tested first, so an invalid curve of too high a degree also
// gives -1. result changes only on 1.
int elevateCurveRecord(const NURBCurveData& curve, NURBCurveData& result)
{
    if (curve.degree > NURB_MAX_ELEVATE_CURVE_DEGREE) return -1;
    if (!nurbCurveIsValid(curve, false)) return 0;
    try {
        NURBCurveData c = curve;
        int converted = 0;
        knotsIGES2Normal(c.degree, c.ctrlCount, c.knotCount, c.knots, c.knotMult, converted);
        NURBCurveData r;
        if (degElevCurve(c, r) != 0) return 0;
        knotsNormal2IGES(r.degree, r.ctrlCount, r.knotCount, r.knots, r.knotMult, converted);
        result = std::move(r);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int elevateSurfaceRecord(const NURBSurfaceDataStruct& surface, NURBSurfaceDataStruct& result)
{
    if (surface.degreeU > NURB_MAX_ELEVATE_SURFACE_DEGREE || surface.degreeV > NURB_MAX_ELEVATE_SURFACE_DEGREE)
        return -1;
    if (!nurbSurfaceIsValid(surface, false)) return 0;
    try {
        NURBSurfaceDataStruct s = surface;
        const SurfaceForms forms = toInnerForm(s);
        NURBSurfaceDataStruct inU, inUV;
        // The second pass works on the result of the first, so both degrees rise by one. Both
        // passes need the inner knot form, which is why converting back waits until after them.
        if (degElevSurf(0, s, inU) != 0 || degElevSurf(1, inU, inUV) != 0) return 0;
        backToForm(inUV, forms);
        result = std::move(inUV);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int insertSurfaceKnotRecord(const NURBSurfaceDataStruct& surface, int direction, double t,
                            NURBSurfaceDataStruct& result)
{
    if (!nurbSurfaceIsValid(surface, false)) return 0;
    try {
        NURBSurfaceDataStruct s;
        if (copyNURBSurface(surface, s) != 0) return 0;
        const SurfaceForms forms = toInnerForm(s);
        // Code 2 is passed on to the caller as it is, while other non-zero codes become 0. The
        // insertion works on the copy s, so result is untouched in either case.
        const int code = addSurfSeg(direction, s, t);
        if (code == 2) return 2;
        if (code != 0) return 0;
        backToForm(s, forms);
        result = std::move(s);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The caller has no multiplicity table, so one is built here for the conversion. The flag is a
// fixed 1, where the functions above pass what knotsIGES2Normal recorded. The result is 1 even
// when memory runs out, and knotCount then keeps its value because it is assigned last.
short SURFU_IGESKnots(std::vector<double>& knots, short& knotCount, short degree, short ctrlCount)
{
    try {
        std::vector<int> table;
        int count = knotCount;
        getKnotMultip(count, knots, NURB_ENTITY_KNOT_TOL, table);
        knotsNormal2IGES(degree, ctrlCount, count, knots, table, 1);
        knotCount = static_cast<short>(count);
    } catch (const std::bad_alloc&) {
        // The vector is unchanged when it could not grow.
    }
    return 1;
}

// The reader is a function pointer that may not be set, which gives 0 just as a null curve does.
// The multiplicity table is computed here from the knots read, and record is replaced only on
// success.
short CurveToNurb(EntData* curve, NURBCurveData& record)
{
    auto read = MATH_Upcalls().curveNurbRecord;
    if (curve == nullptr || read == nullptr)
        return 0;
    try {
        NURBCurveData out;
        if (!read(curve, &out))
            return 0;
        getKnotMultip(out.knotCount, out.knots, NURB_ENTITY_KNOT_TOL, out.knotMult);
        record = std::move(out);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
