// The NURBS kit's records: vector routines, multiplicity tables, the knot
// forms, validation, copying and line extraction.
#include "base/math/nurbs_records.h"

#include <algorithm>
#include <cmath>
#include <new>

PT3D normalize3D(const PT3D& a)
{
    // A vector shorter than the floor does not reach unit length: a length of 1e-5 comes out as
    // 0.2, and the zero vector stays zero without a division by zero.
    const double len = std::max(vecLgth3D(a), zero_divide);
    return {a.x / len, a.y / len, a.z / len};
}

PT4D normalize4D(const PT4D& a)
{
    const double len = std::max(vecLgth4D(a), zero_divide);
    return {a.x / len, a.y / len, a.z / len, a.w / len};
}

double vecLgth3D(const PT3D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

double vecLgth4D(const PT4D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w); }

double distR3(const PT3D& a, const PT3D& b) { return vecLgth3D({a.x - b.x, a.y - b.y, a.z - b.z}); }

PT3D crossProd(const PT3D& a, const PT3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The sign is lost below the floor: -1e-6 becomes +5e-5, while -1 passes unchanged.
double nurbSafeDivisor(double d) { return std::fabs(d) < zero_divide ? zero_divide : d; }

// Unlike nurbSafeDivisor this has no fabs, so a negative difference of any size also becomes the
// floor and the result is always positive for ordinary numbers.
double nurbKnotDiff(double d) { return d < zero_divide ? zero_divide : d; }

void getKnotMultip(int knotCount, const std::vector<double>& knots, double tolerance,
                   std::vector<int>& table)
{
    // The table gets knotCount entries even when fewer knots exist; the surplus entries stay 0.
    const int count = std::max(0, std::min(knotCount, static_cast<int>(knots.size())));
    table.assign(static_cast<size_t>(std::max(knotCount, 0)), 0);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        // Measured from the first knot of the run, not from the previous one, so a chain of close
        // knots cannot stretch a run. With tolerance 0.0005 the knots 0, 0.0004, 0.0008 give the
        // table 2, 0, 1.
        if (i > 0 && std::fabs(knots[i] - knots[first]) <= tolerance) {
            ++table[first];
        } else {
            first = i;
            table[i] = 1;
        }
    }
}

bool knotEndsRun(const std::vector<int>& table, int knotCount, int k)
{
    if (k < 0 || k >= knotCount || k >= static_cast<int>(table.size())) return false;
    // An entry above 1 starts a run that still has repeats after it. In the table 3 0 0 1 2 0 the
    // run ends are therefore 2, 3 and 5.
    if (table[k] != 0 && table[k] != 1) return false;
    return k + 1 >= knotCount || k + 1 >= static_cast<int>(table.size()) || table[k + 1] != 0;
}

void knotsIGES2Normal(int degree, int ctrlCount, int& knotCount, std::vector<double>& knots,
                      std::vector<int>& table, int& converted)
{
    converted = 0;
    // Any count other than the inner one is taken to be the full form, so the caller must pass
    // matching degree and ctrlCount.
    if (knotCount - degree + 1 == ctrlCount || knotCount < 2 ||
        knotCount > static_cast<int>(knots.size()))
        return;
    // Dropping the first knot here and the last one through the resize turns 0 0 0 0 1 1 1 1
    // (degree 3, 4 points) into 0 0 0 1 1 1. The resize also cuts off spare entries beyond the
    // count.
    knots.erase(knots.begin());
    knotCount -= 2;
    knots.resize(static_cast<size_t>(knotCount));
    getKnotMultip(knotCount, knots, NURB_KNOT_TOL, table);
    converted = 1;
}

void knotsNormal2IGES(int /*degree*/, int /*ctrlCount*/, int& knotCount, std::vector<double>& knots,
                      std::vector<int>& table, int converted)
{
    // Passing on the flag from knotsIGES2Normal makes the pair a round trip: a vector that was in
    // inner form already is left alone.
    if (!converted || knotCount < 1 || knotCount > static_cast<int>(knots.size())) return;
    // Trims spare entries first, so that back() is the last counted knot.
    knots.resize(static_cast<size_t>(knotCount));
    knots.push_back(knots.back());
    knots.insert(knots.begin(), knots.front());
    knotCount += 2;
    getKnotMultip(knotCount, knots, NURB_KNOT_TOL, table);
}

int countUniqueKnots(const NURBCurveData& curve)
{
    const int p = curve.degree;
    // Index of the domain end, the same as ctrlCount - 1 in the inner form.
    const int last = curve.knotCount - p;
    int count = 0;
    for (int i = std::max(p - 1, 0); i <= last && i < static_cast<int>(curve.knotMult.size()); ++i)
        if (curve.knotMult[i] != 0 || i == p - 1) ++count;
    return count;
}

namespace {

template <class T>
bool holds(const std::vector<T>& array, int count)
{
    // The sign test comes first because a negative count cast to size_t would become huge.
    return count >= 0 && static_cast<size_t>(count) <= array.size();
}

bool knotVectorFits(int degree, int ctrlCount, int knotCount, const std::vector<double>& knots,
                    const std::vector<int>& table, bool innerForm)
{
    if (degree < 1 || ctrlCount < degree + 1) return false;
    // For degree 3 and 4 points the inner form has 6 knots and the full form 8; any other count is
    // rejected.
    const bool inner = knotCount == ctrlCount + degree - 1;
    const bool full = knotCount == ctrlCount + degree + 1;
    if (!(inner || (full && !innerForm))) return false;
    return holds(knots, knotCount) && holds(table, knotCount);
}

}  // namespace

bool nurbCurveIsValid(const NURBCurveData& c, bool innerForm)
{
    // Weights must be present even for a non-rational curve, where their values are not used.
    return knotVectorFits(c.degree, c.ctrlCount, c.knotCount, c.knots, c.knotMult, innerForm) &&
           holds(c.ctrlPts, c.ctrlCount) && holds(c.weights, c.ctrlCount);
}

bool nurbSurfaceIsValid(const NURBSurfaceDataStruct& s, bool innerForm)
{
    // The outer sizes are checked here before the loop below indexes the rows.
    if (!knotVectorFits(s.degreeU, s.ctrlCountU, s.knotCountU, s.knotsU, s.knotMultU, innerForm) ||
        !knotVectorFits(s.degreeV, s.ctrlCountV, s.knotCountV, s.knotsV, s.knotMultV, innerForm) ||
        !holds(s.ctrlPts, s.ctrlCountU) || !holds(s.weights, s.ctrlCountU))
        return false;
    for (int i = 0; i < s.ctrlCountU; ++i)
        if (!holds(s.ctrlPts[i], s.ctrlCountV) || !holds(s.weights[i], s.ctrlCountV)) return false;
    return true;
}

int copyNURBSurface(const NURBSurfaceDataStruct& from, NURBSurfaceDataStruct& to)
{
    try {
        // Copying into a local first keeps the call correct when both arguments are the same
        // record.
        NURBSurfaceDataStruct copy = from;
        to = std::move(copy);
        return 0;
    } catch (const std::bad_alloc&) {
        freeNURBSurface(&to);
        return 1;
    }
}

void freeNURBSurface(NURBSurfaceDataStruct* surface)
{
    if (surface) *surface = NURBSurfaceDataStruct{};
}

void ReallocKnots(NURBSurfaceDataStruct& surface)
{
    try {
        // Reserving changes capacity, not size, so the records stay valid; the return to full form
        // needs two of the three places.
        surface.knotsU.reserve(surface.knotsU.size() + 3);
        surface.knotMultU.reserve(surface.knotMultU.size() + 3);
        surface.knotsV.reserve(surface.knotsV.size() + 3);
        surface.knotMultV.reserve(surface.knotMultV.size() + 3);
    } catch (const std::bad_alloc&) {
        // Only room ahead of time: the conversion grows the arrays itself.
    }
}

// The index is not checked, and weights are read even when the surface is not rational, so the
// record should have passed nurbSurfaceIsValid first.
NURBCurveData nurbSurfaceLine(const NURBSurfaceDataStruct& s, int direction, int index)
{
    NURBCurveData line;
    line.rational = s.rational;
    if (direction == 0) {
        line.degree = s.degreeU;
        line.ctrlCount = s.ctrlCountU;
        line.knotCount = s.knotCountU;
        line.knots = s.knotsU;
        line.knotMult = s.knotMultU;
        line.ctrlPts.resize(static_cast<size_t>(s.ctrlCountU));
        line.weights.resize(static_cast<size_t>(s.ctrlCountU));
        // A column is scattered over the rows and must be gathered point by point, whereas a row
        // in the other branch is one contiguous range.
        for (int i = 0; i < s.ctrlCountU; ++i) {
            line.ctrlPts[i] = s.ctrlPts[i][index];
            line.weights[i] = s.weights[i][index];
        }
    } else {
        line.degree = s.degreeV;
        line.ctrlCount = s.ctrlCountV;
        line.knotCount = s.knotCountV;
        line.knots = s.knotsV;
        line.knotMult = s.knotMultV;
        line.ctrlPts.assign(s.ctrlPts[index].begin(), s.ctrlPts[index].begin() + s.ctrlCountV);
        line.weights.assign(s.weights[index].begin(), s.weights[index].begin() + s.ctrlCountV);
    }
    return line;
}
