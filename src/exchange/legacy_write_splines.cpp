// Free-form geometry as legacy drawing records: curves as spline records
// (a piecewise Bezier form followed by the B-spline form), faces as NURBS
// surface records with their trimming regions in parameter space, and
// solids and free-form surfaces as volume records of faces and edge curves.
#include "exchange/legacy_write.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "display/drawing_windows.h"
#include "entities/core/entity.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_records.h"
#include "kernel/kernel.h"

namespace {

// Boehm's insertion uses one blending factor a control point of a span.
constexpr int kMaxOrder = 17;
// Bits of a record's flags. The B-spline form of a rational curve carries 4 | 1 = 5 and its Bezier
// form 5 | 2 = 7; without weights the two are 4 and 6.
constexpr int16_t kRationalBit = 1;
constexpr int16_t kBezierBit = 2;
constexpr int16_t kWriterBit = 4;

// The coordinate arrays of a spline being refined, weighted when rational.
struct Net {
    int degree = 0;
    std::vector<double> knots;
    // Borrowed, not owned, and all of one length, since count() looks at the first alone. The
    // knots number count() + degree + 1, so a step that adds or drops points must add or drop as
    // many knots.
    std::vector<std::vector<double>*> arrays;
    size_t count() const { return arrays.empty() ? 0 : arrays.front()->size(); }
};

// Inserts the knot u once. The span is the smallest from the degree on
// whose end is not below u; a factor whose knot interval vanishes is 0.
void insertKnot(Net& net, double u)
{
    const int p = net.degree;
    const long n = long(net.count());
    std::vector<double>& t = net.knots;
    // The clamp means that the knots must already be scaled to 0..1.
    u = std::clamp(u, 0.0, 1.0);
    // For degree 2 and knots 0 0 0 1 1 1, u = 0.5 stops at l = 2, so the new knot goes in at index
    // 3.
    long l = p;
    while (l + 1 < long(t.size()) - 1 && u > t[size_t(l + 1)]) ++l;
    if (l >= n) l = n - 1;
    std::vector<double> a(size_t(p) + 1, 0.0);
    for (long i = l - p + 1; i <= l; ++i) {
        const double span = t[size_t(i + p)] - t[size_t(i)];
        const double along = u - t[size_t(i)];
        // The test also catches 0 / 0, where both sides are 0; without it a repeated knot would
        // put NaN into the points.
        a[size_t(i - (l - p + 1))] = std::fabs(along) >= std::fabs(span) * 1e60 ? 0.0 : along / span;
    }
    // All arrays are blended with the same factors. In the example above both are 0.5, so P0 P1 P2
    // become P0, (P0 + P1) / 2, (P1 + P2) / 2, P2.
    for (std::vector<double>* values : net.arrays) {
        std::vector<double>& P = *values;
        // The new points are collected in q first, because they are computed from old points that
        // are overwritten below.
        std::vector<double> q(static_cast<size_t>(p));
        for (long i = l - p + 1; i <= l; ++i) {
            const double f = a[size_t(i - (l - p + 1))];
            q[size_t(i - (l - p + 1))] = f * P[size_t(i)] + (1 - f) * P[size_t(i - 1)];
        }
        // P_0..P_(l-p), the new points, then the old P_l onwards.
        P.insert(P.begin() + (l - p + 1), 0.0);
        for (long i = 0; i < p; ++i) P[size_t(l - p + 1 + i)] = q[size_t(i)];
    }
    t.insert(t.begin() + (l + 1), u);
}

// Brings a knot vector to the clamped form at both ends by inserting the
// ends of the curve's range until each is repeated degree + 1 times, and
// drops the knots and points outside the range.
void clampEnds(Net& net)
{
    const int p = net.degree;
    std::vector<double>& t = net.knots;
    // Taken by value, since the insertions shift t and may move its storage. For degree 2 and
    // seven knots at 0, 1/6 .. 1, the range is 2/6 to 4/6.
    const double lo = t[size_t(p)], hi = t[t.size() - 1 - size_t(p)];
    // Comparing doubles exactly works here because every inserted knot is a copy of lo or hi.
    auto multiplicity = [&](double u) { return long(std::count(t.begin(), t.end(), u)); };
    // Insertion stops at degree copies; the one still lacking comes from the overwriting at the
    // end. In sixths, the example is now 0 1 2 2 3 4 4 5 6 with six points.
    for (long m = multiplicity(lo); m < p; ++m) insertKnot(net, lo);
    for (long m = multiplicity(hi); m < p; ++m) insertKnot(net, hi);
    // The first point at the range's start: the knots before the first lo
    // run and their points go.
    const long first = long(std::find(t.begin(), t.end(), lo) - t.begin());
    // One knot before the first lo is kept, to be turned into the extra copy. In the example first
    // is 2, so one knot and one point go, leaving 1 2 2 3 4 4 5 6.
    const long dropFront = first > 0 ? first - 1 : 0;
    if (dropFront > 0) {
        t.erase(t.begin(), t.begin() + dropFront);
        for (std::vector<double>* v : net.arrays) v->erase(v->begin(), v->begin() + dropFront);
    }
    const long last = long(t.rend() - std::find(t.rbegin(), t.rend(), hi)) - 1;
    // The same at the far end: the last hi is at index 5 of 8 knots, so 8 - 1 - 5 - 1 = 1 knot
    // goes and one stays behind it.
    const long dropBack = long(t.size()) - 1 - last - 1;
    if (dropBack > 0) {
        t.erase(t.end() - dropBack, t.end());
        for (std::vector<double>* v : net.arrays) v->erase(v->end() - dropBack, v->end());
    }
    // The kept outer knots take the values of the ends: 1 2 2 3 4 4 5 becomes 2 2 2 3 4 4 4, seven
    // knots for four points.
    for (long i = 0; i <= p; ++i) {
        t[size_t(i)] = lo;
        t[t.size() - 1 - size_t(i)] = hi;
    }
}

// True when the first p + 1 knots are equal and the last p + 1 are too. The comparison is exact,
// so ends that differ by a rounding error go through clampEnds.
bool clamped(const std::vector<double>& t, int p)
{
    for (int i = 1; i <= p; ++i)
        if (t[size_t(i)] != t[0] || t[t.size() - 1 - size_t(i)] != t.back()) return false;
    return true;
}

// The spline record pair of a curve's B-spline data, or false.
bool recordsOfCurve(EntData* curve, vspline* out)
{
    NURBCurveClass nurbs;
    std::unique_ptr<EntData> fitted;
    // Each try starts from blank data, so nothing from a failed query mixes with that of the
    // fitted curve.
    auto usable = [&](EntData* c) {
        nurbs = NURBCurveClass{};
        return GEI_GetBSplineInfo(c, &nurbs, 1) != 0 && nurbs.degree > 0 && !nurbs.ctrlPts.empty();
    };
    if (!usable(curve)) {
        CurveClass* made = nullptr;
        if (CRVFit_ConvertCurve(static_cast<CurveClass*>(curve), &made, 0) == 0 || made == nullptr) return false;
        // Owned from here on, so that the failure below and the normal return both free the fitted
        // curve.
        fitted.reset(made);
        if (!usable(made)) return false;
    }
    std::vector<double> x, y, z;
    for (const Pt3D& p : nurbs.ctrlPts) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    // Weights count only when there is one for each control point; otherwise the curve is written
    // as non-rational.
    const bool rational = nurbs.rational != 0 && nurbs.weights.size() == nurbs.ctrlPts.size();
    return SARNIX_SplineRecords(nurbs.degree, rational, x, y, z, rational ? nurbs.weights : std::vector<double>{},
                                nurbs.knots, out);
}

void writeSplineRecord(EntData* look, vspline& bezier, io_buf* buf)
{
    sr_SetEntityAttributes(look, &bezier.hdr, buf);
    bezier.hdr.classId = kClassSpline;
    // The header is copied after the class id is set, so that both forms carry the same attributes
    // and id.
    if (bezier.next) bezier.next->hdr = bezier.hdr;
    SARNIX_WriteRecord(buf, kClassSpline, &bezier, splineIO);
}

void deleteLoops(qozList& loops)
{
    // Frees the curves and the inner lists but does not empty the outer list, whose entries must
    // not be used afterwards.
    for (long i = 0; i < loops.Count(); ++i) {
        auto* loop = static_cast<qozList*>(loops.Data(i));
        if (loop == nullptr) continue;
        for (long k = 0; k < loop->Count(); ++k) delete static_cast<EntData*>(loop->Data(k));
        delete loop;
    }
}

// The spline records of one parameter-space loop: only the curves that
// have one, so that the loop's count is what follows it.
std::vector<std::unique_ptr<vspline>> loopRecords(qozList* loop)
{
    // A null loop or one without usable curves gives an empty vector, which writeLoop writes as a
    // count of 0.
    std::vector<std::unique_ptr<vspline>> out;
    for (long k = 0; loop != nullptr && k < loop->Count(); ++k) {
        auto r = std::make_unique<vspline>();
        if (auto* curve = static_cast<EntData*>(loop->Data(k)); curve != nullptr && recordsOfCurve(curve, r.get()))
            out.push_back(std::move(r));
    }
    return out;
}

void writeLoop(EntData* owner, std::vector<std::unique_ptr<vspline>>& records, io_buf* buf)
{
    // The records are not used up by writing; nurbSurfWrite passes the same ones again for another
    // region.
    int32_t k = int32_t(records.size());
    ioFormat(buf, "i", &k);
    for (auto& r : records) writeSplineRecord(owner, *r, buf);
}

void isoCounts(EntData* owner, int16_t* u, int16_t* v)
{
    // Anything that is not a solid is cast to a free-form surface unchecked, here and in
    // edgeCurvesOf, so callers must pass one of the two.
    if (owner->m_flags.type == ENT_SOLID) {
        auto* s = static_cast<SolidClass*>(owner);
        *u = s->data.isoU;
        *v = s->data.isoV;
    } else {
        auto* s = static_cast<ASurfClass*>(owner);
        *u = s->Block().S3;
        *v = s->Block().S4;
    }
}

qozList* edgeCurvesOf(EntData* owner)
{
    if (owner->m_flags.type == ENT_SOLID) return &static_cast<SolidClass*>(owner)->data.edgeCurves.List();
    return static_cast<ASurfClass*>(owner)->EdgeCurves();
}

}  // namespace

// Builds the clamped B-spline form first and then refines a copy of it into the Bezier form.
// *bezier is not touched until every check has passed, so after false it still holds what the
// caller had in it. The degree may run from 1 to 16.
bool SARNIX_SplineRecords(int degree, bool rational, const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& z, const std::vector<double>& weights,
                          const std::vector<double>& knots, vspline* bezier)
{
    const int p = degree, order = degree + 1;
    const size_t n = x.size();
    if (bezier == nullptr || p < 1 || order > kMaxOrder || n < size_t(order) || y.size() != n || z.size() != n ||
        knots.size() != n + size_t(order) || (rational && weights.size() != n))
        return false;
    // The comparison is negated so that a NaN knot is refused too; the test of the range below
    // works the same way.
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    const double range = knots.back() - knots.front();
    if (!(range > 0)) return false;
    // The record holds rational points times their weights.
    auto spline = std::make_unique<vspline>();
    spline->x = x, spline->y = y, spline->z = z;
    // Knot insertion blends linearly, which keeps a rational curve's shape only if the weighted
    // coordinates and the weights themselves are blended alike.
    if (rational) {
        spline->weights = weights;
        for (size_t i = 0; i < n; ++i) {
            spline->x[i] *= weights[i];
            spline->y[i] *= weights[i];
            spline->z[i] *= weights[i];
        }
    }
    Net net;
    net.degree = p;
    net.knots = knots;
    // insertKnot needs this scale. Knots 2 2 2 4 6 6 6 become 0 0 0 0.5 1 1 1.
    for (double& t : net.knots) t = (t - knots.front()) / range;
    net.arrays = {&spline->x, &spline->y, &spline->z};
    if (rational) net.arrays.push_back(&spline->weights);
    if (!clamped(net.knots, p)) {
        clampEnds(net);
        // Clamping may have cut the knots down to a part of 0..1, so they are stretched again: a
        // range of 2/6 to 4/6 turns back into 0 to 1. A range of no length is refused.
        const double lo = net.knots.front(), span = net.knots.back() - lo;
        if (!(span > 0)) return false;
        for (double& t : net.knots) t = (t - lo) / span;
    }
    net.knots.back() = 1.0;
    spline->knots = net.knots;
    spline->order = int16_t(order);
    spline->dimension = 3;
    // Counted from the array, not from n, because clamping can change the number of points.
    spline->count = int32_t(spline->x.size());
    spline->room = spline->count;
    // In this form the field holds the point count less one; in the Bezier form below it is the
    // number of pieces.
    spline->segments = int16_t(spline->count - 1);
    spline->flags = int16_t(kWriterBit | (rational ? kRationalBit : 0));

    // The Bezier form: every interior knot raised to the degree's
    // multiplicity.
    vspline& b = *bezier;
    b = vspline{};
    b.x = spline->x, b.y = spline->y, b.z = spline->z, b.weights = spline->weights;
    Net refined;
    refined.degree = p;
    refined.knots = spline->knots;
    refined.arrays = {&b.x, &b.y, &b.z};
    if (rational) refined.arrays.push_back(&b.weights);
    // Starts at the first knot after the clamped start; a step of p passes a knot that now has p
    // copies. The bound is read afresh as points are added. Degree 3 with knots 0 0 0 0 0.5 1 1 1
    // 1 and five points: 0.5 is inserted twice, giving seven points, and j = 7 ends the loop.
    for (size_t j = size_t(order); j < refined.count(); j += size_t(p)) {
        const double u = refined.knots[j];
        size_t s = 0;
        while (j + s < refined.knots.size() && refined.knots[j + s] == u) ++s;
        for (size_t k = s; k < size_t(p); ++k) insertKnot(refined, u);
    }
    const int32_t count = int32_t(refined.count());
    const int32_t segments = (count - 1) / p;
    // The Bezier form keeps one break for each end of a piece, in an array as long as a full knot
    // vector and filled up with 1. In the example (7 - 1) / 3 = 2 pieces give 0 0.5 1 and then
    // eight more 1s.
    std::vector<double> breaks(size_t(count) + size_t(order), 1.0);
    breaks[0] = 0.0;
    for (int32_t k = 1; k <= segments; ++k) {
        const size_t at = size_t(order) + size_t(k - 1) * size_t(p);
        if (at > size_t(count) || at >= refined.knots.size()) break;
        breaks[size_t(k)] = refined.knots[at];
    }
    if (segments != 0) breaks[size_t(segments)] = 1.0;
    b.knots = std::move(breaks);
    b.order = int16_t(order);
    b.dimension = 3;
    b.count = count;
    b.room = count;
    b.segments = int16_t(segments);
    // The flags are read before the next statement moves spline away, after which it is null.
    b.flags = int16_t(spline->flags | kBezierBit);
    b.next = std::move(spline);
    return true;
}

int splineWrite(EntData* curve, io_buf* buf)
{
    if (curve == nullptr) return 0;
    vspline bezier;
    // The records are built before any output, so a curve that cannot be converted leaves the
    // buffer untouched.
    if (!recordsOfCurve(curve, &bezier)) return 0;
    writeSplineRecord(curve, bezier, buf);
    return 1;
}

int SARNIX_WriteEllipseAsSpline(EntData* ellipse, io_buf* buf)
{
    CurveClass* fitted = nullptr;
    if (CRVFit_ConvertCurve(static_cast<CurveClass*>(ellipse), &fitted, 0) == 0 || fitted == nullptr) return 0;
    std::unique_ptr<EntData> owned(fitted);
    // The record's attributes are read from the curve being written, so the fitted one must first
    // take on the ellipse's layer, fonts and colour.
    ENTU_CopyLayerFonts(ellipse, fitted);
    fitted->Color(ellipse->Color());
    return splineWrite(fitted, buf);
}

void nurbSurfWrite(EntData* owner, FACE* face, io_buf* buf)
{
    nurbSurf r;
    sr_SetEntityAttributes(owner, &r.hdr, buf);
    r.hdr.classId = kClassNurbSurf;
    // Opened before the face is examined, so a face that fails still yields a record and
    // volumeWrite's item count holds. Both ways out must close it with ioWriteBufA.
    ioPushBufA(buf, unsigned(ioFindClass(buf, kClassNurbSurf, 1)));
    NurbSurfClass net;
    qozList modelLoops, parameterLoops;
    if (face == nullptr || GEI_GetNurbPCurves(face, &net, &modelLoops, &parameterLoops) == 0) {
        // A face the kernel cannot give as NURBS: a record of no points,
        // which the reader passes over.
        nurbSurfIO(&r, buf);
        ioWriteBufA(buf, 1);
        deleteLoops(modelLoops);
        deleteLoops(parameterLoops);
        return;
    }
    int16_t isoU = 0, isoV = 0;
    isoCounts(owner, &isoU, &isoV);
    const long nu = net.uCount, nv = net.vCount;
    r.orders[0] = net.uDegree + 1;
    r.orders[1] = net.vDegree + 1;
    r.counts[0] = int32_t(nu);
    r.counts[1] = int32_t(nv);
    // A count of 0 is written as 3, the same as a count of 1; 5 is written as 7.
    r.iso[0] = isoU == 0 ? 3 : isoU + 2;
    r.iso[1] = isoV == 0 ? 3 : isoV + 2;
    const bool rational = net.uRational != 0 || net.vRational != 0;
    r.flags = uint8_t(rational ? 1 : 0);
    // The bridge gives rational points already times their weights, as the
    // record holds them.
    const size_t points = size_t(nu > 0 && nv > 0 ? nu * nv : 0);
    r.pointBytes.assign(points, 0);
    r.points.resize(points * 3);
    // Weights stay 1 for a surface that is not rational, so the array matches the points either
    // way.
    r.weights.assign(points, 1.0);
    for (size_t i = 0; i < points; ++i) {
        const Pt3D& p = net.controlPoints[i];
        r.points[3 * i] = p.x;
        r.points[3 * i + 1] = p.y;
        r.points[3 * i + 2] = p.z;
        if (rational && net.weights != nullptr) r.weights[i] = net.weights[i];
    }
    r.uKnots.assign(net.uKnots, net.uKnots + net.uKnotCount);
    r.vKnots.assign(net.vKnots, net.vKnots + net.vKnotCount);
    const long loops = parameterLoops.Count();
    if (loops > 0) r.flags |= 2;
    nurbSurfIO(&r, buf);
    if (modelLoops.Count() > 0 && loops > 0) {
        std::vector<std::vector<std::unique_ptr<vspline>>> records;
        // All loops are converted before any is written, since the regions below repeat them in
        // different selections.
        for (long i = 0; i < loops; ++i) records.push_back(loopRecords(static_cast<qozList*>(parameterLoops.Data(i))));
        // With three loops in both lists there are three regions: the square with the last loop,
        // then all three loops, then the first two.
        int32_t regions = modelLoops.Count() == 1 ? 2 : 3;
        ioFormat(buf, "i", &regions);
        // The first region, ignored by readers: the unit square around the
        // last loop.
        int16_t flags = 1;
        // Two loops in this region, the first of them with four lines; writeLoop adds the count of
        // the second itself.
        int32_t count = 2, four = 4;
        ioFormat(buf, "s i i", &flags, &count, &four);
        static const double kSquare[5][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
        for (int i = 0; i < 4; ++i) SARNIX_WriteLine(owner, kSquare[i], kSquare[i + 1], buf);
        writeLoop(owner, records.back(), buf);
        flags = 0;
        // Loops without usable curves are counted as well, because writeLoop still writes their 0.
        count = int32_t(loops);
        ioFormat(buf, "s i", &flags, &count);
        for (auto& loop : records) writeLoop(owner, loop, buf);
        if (regions == 3) {
            flags = 1;
            count = int32_t(loops - 1);
            ioFormat(buf, "s i", &flags, &count);
            for (long i = 0; i + 1 < loops; ++i) writeLoop(owner, records[size_t(i)], buf);
        }
    }
    ioWriteBufA(buf, 1);
    deleteLoops(modelLoops);
    deleteLoops(parameterLoops);
}

void volumeWrite(EntData* owner, io_buf* buf)
{
    volume r;
    sr_SetEntityAttributes(owner, &r.hdr, buf);
    r.hdr.classId = kClassVolume;
    ioPushBufA(buf, unsigned(ioFindClass(buf, kClassVolume, 1)));
    ioVersion(buf, kClassVolume, 1);
    gobjectIO(&r.hdr, buf);
    int16_t isoU = 0, isoV = 0;
    isoCounts(owner, &isoU, &isoV);
    // At least 4 in each direction: 0 is written as 4, while 6 stays 6.
    int32_t counts[2] = {std::max<int32_t>(isoU, 4), std::max<int32_t>(isoV, 4)};
    ioFormat(buf, "2i", counts);
    qozList faces;
    GEI_GetSplineFaces(owner, &faces);
    // The edge curves that write one record each: the item count is what
    // the reader finds.
    std::vector<EntData*> curves;
    if (qozList* edges = edgeCurvesOf(owner))
        for (long i = 0; i < edges->Count(); ++i) {
            // Each curve is written on trial to count its records; one that gives none or several
            // is left out, as it would put the item count wrong.
            auto* curve = static_cast<EntData*>(edges->Data(i));
            if (curve != nullptr &&
                SARNIX_RecordsOf(buf, [&](io_buf* to) { sr_ObjWrite(curve, to, 1); }) == 1)
                curves.push_back(curve);
        }
    int32_t items = int32_t(curves.size()) + int32_t(faces.Count());
    ioFormat(buf, "i", &items);
    for (EntData* curve : curves) {
        // The byte before an item tells its kind: 1 for an edge curve, 0 for a face.
        uint8_t kind = 1;
        ioFormat(buf, "b", &kind);
        sr_ObjWrite(curve, buf, 1);
    }
    for (long i = 0; i < faces.Count(); ++i) {
        uint8_t kind = 0;
        ioFormat(buf, "b", &kind);
        nurbSurfWrite(owner, static_cast<FACE*>(faces.Data(i)), buf);
        WINDOW_ShowFreeMemory();
    }
    // Three rows of four with zeros in the last column, so the transform leaves the geometry where
    // it is.
    static const double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    double transform[12];
    std::copy(kIdentity, kIdentity + 12, transform);
    ioFormat(buf, "12d", transform);
    ioWriteBufA(buf, 1);
    // Must stay last, since the loop above still reads the faces.
    KERNEL_DeleteFaceOwners(&faces);
}
