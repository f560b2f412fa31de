// The slope spline entity: slopes and their automatic directions, direct
// evaluation of the segment chain, splitting, trimming, breaking, point
// editing, projection, transforms, copies, picking, drawing, undo and the
// Spline record; the kind's kernel reader.
#include "entities/curves/spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/curve_support.h"

namespace {

// A spline of m through points is held as one array of 2m points, the through points first and
// then one slope point for each, beside a parallel list of slope records with a kind and a
// magnitude. Each pair of neighbouring through points spans one cubic Bezier segment: the slope
// point is the outgoing handle, and the magnitude sets the length of the incoming handle on the
// opposite side. Edits build new arrays in this layout, store points and records together and then
// regenerate, which recalculates the automatic slopes. Evaluation, splitting and nearest-point
// search share one chain parameter from 0 to 1 in which each segment takes an equal step, whatever
// its length.
constexpr const char* kSource = "cad_entities/curves/spline";

using curves::along;
using curves::dist;

bool isSpline(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SPLINE; }

// Compares each axis on its own against 1e-6, so this is a small box around the point and not a
// distance.
bool samePoint(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

Pt3D affine(const Pt3D& a, const Pt3D& b, double u) { return a + along(b - a, u); }

Pt3D bezierPoint(const Pt3D b[4], double u)
{
    const double v = 1 - u;
    return along(b[0], v * v * v) + along(b[1], 3 * u * v * v) + along(b[2], 3 * u * u * v) + along(b[3], u * u * u);
}

Pt3D bezierTangent(const Pt3D b[4], double u)
{
    const double v = 1 - u;
    return along(along(b[1] - b[0], v * v) + along(b[2] - b[1], 2 * u * v) + along(b[3] - b[2], u * u), 3.0);
}

// The undo snapshot: the record count, then the records.
struct SlopeSnapshotRecord {
    double magnitude;
    unsigned char kind;
};

}  // namespace

// Gives the incoming handle of p: it lies on the far side of p from the slope point s, so both
// handles share one line and the curve passes p without a corner. The factor f sets how far back
// it reaches.
Pt3D SPLINE_GetLeftBPoint(const Pt3D& p, const Pt3D& s, double f) { return p - (s - p) * f; }

// De Casteljau subdivision. The first half has the controls b[0], out[0], out[1], X and the second
// X, out[2], out[3], b[3]. X itself is not returned; the caller gets it by interpolating out[1]
// and out[2] at u. In one coordinate, controls 0, 0, 8, 8 at u = 0.5 give out = 0, 2, 6, 8 and X =
// 4.
void SPLINE_SplitSegment(double u, const Pt3D* b, Pt3D* out)
{
    const Pt3D q0 = affine(b[0], b[1], u), q1 = affine(b[1], b[2], u), q2 = affine(b[2], b[3], u);
    out[0] = q0;
    out[1] = affine(q0, q1, u);
    out[2] = affine(q1, q2, u);
    out[3] = q2;
}

// ---------------------------------------------------------------------------
// Construction and data

SplineClass::SplineClass()
{
    m_flags.type = ENT_SPLINE;
    m_flags.shown = 1;
}

SplineClass::SplineClass(const Pt3D* pts, long count, short) : SplineClass()
{
    m_flags.SetSubType(SPLINE_AUTO_KIND);
    // The cast picks the overload that takes records; a bare nullptr would fit both overloads.
    // With no records given, each point starts with a default one.
    AssignSplineData(count, pts, static_cast<const SlopeData*>(nullptr));
    Regen();
}

// A null `pts` keeps the present points and replaces the records alone; a null `data` resets the
// records to m defaults. Nothing is regenerated here, so the caller has to do it.
void SplineClass::AssignSplineData(long m, const Pt3D* pts, const SlopeData* data)
{
    if (m < 0) return;
    if (pts != nullptr) {
        std::vector<Pt3D> all(pts, pts + m);
        // The slope points are placed by the next regeneration; until then
        // each sits on its own point.
        all.insert(all.end(), pts, pts + m);
        AssignPts(all.data(), 2 * m);
    }
    if (data != nullptr) m_slopes.assign(data, data + m);
    else m_slopes.assign(m, SlopeData{});
}

// Here `slopes` holds directions, not points. Each becomes a slope point at a handle length taken
// from the shorter neighbouring chord, and the end points use their one chord. Chords of 8 and 16
// around a point give 8 * 0.390625 = 3.125. The records are explicit, so regeneration leaves these
// slope points where they are.
void SplineClass::AssignSplineData(long m, const Pt3D* pts, const Pt3D* slopes)
{
    if (m < 1 || pts == nullptr || slopes == nullptr) return;
    std::vector<Pt3D> all(pts, pts + m);
    all.resize(2 * m);
    m_slopes.assign(m, SlopeData{});
    for (long i = 0; i < m; i++) {
        double f;
        // The last point is tested before the first so that a single point, which is both, does
        // not read pts[1].
        if (i == m - 1) f = m > 1 ? dist(pts[m - 1], pts[m - 2]) : 0.0;
        else if (i == 0) f = dist(pts[0], pts[1]);
        else f = std::min(dist(pts[i], pts[i + 1]), dist(pts[i - 1], pts[i]));
        const double magnitude = f * 0.390625;
        all[m + i] = pts[i] + slopes[i] * magnitude;
        m_slopes[i] = SlopeData{SLOPE_EXPLICIT, magnitude};
    }
    AssignPts(all.data(), 2 * m);
}

// Returns the slope point, a position in the model and not a direction. With m = 3 the slope of
// point 1 is stored at index 4.
Pt3D SplineClass::GetControlSlope(long i) const { return GetPts(ThroughCount() + i); }

// Changes the kinds alone; the slope points and magnitudes keep their old values until the next
// regeneration of an automatic spline.
long SplineClass::FreeSlopes()
{
    for (SlopeData& s : m_slopes) s.kind = SLOPE_AUTO;
    return GetNumDefPts();
}

// Looks at the first segment only, crossing its outgoing handle with its chord. When these are
// nearly parallel or there are fewer than two points, the default plane normal is still written
// but 0 is returned, so a caller must check the result to know whether the plane is the spline's
// own.
short SplineClass::Normal(Pt3D* normal)
{
    if (normal == nullptr) return 0;
    if (ThroughCount() >= 2) {
        const Pt3D n = (GetControlSlope(0) - GetPts(0)) ^ (GetPts(1) - GetPts(0));
        if (n.length() >= 1e-4) {
            *normal = n.normal();
            return 1;
        }
    }
    *normal = curves::planeNormal();
    return 0;
}

// ---------------------------------------------------------------------------
// Automatic slopes

Pt3D SplineClass::GetCircleSlope(short which, const Pt3D* a, const Pt3D* b, const Pt3D* c) const
{
    if (which < 1 || which > 3 || a == nullptr || b == nullptr || c == nullptr) return Pt3D(0, 0, 0);
    const Pt3D normal = ((*c - *b) ^ (*a - *b)).normal();
    Pt3D centre;
    if (V3Colinear(*a, *b, *c) || normal.length() < 0.5 || !CIRCLE_Calc3PtRadius(normal, *a, *b, *c, &centre, nullptr))
        return *b - *a;
    const Pt3D& x = which == 1 ? *a : which == 2 ? *b : *c;
    return normal ^ (x - centre);
}

// Leaves a direction in each automatic slope slot, not a point. CalcBezierPts has to follow at
// once and turn it into a position; until then the segments cannot be evaluated. Explicit slopes
// are skipped.
void SplineClass::CalcAutoSlopes()
{
    const long m = ThroughCount();
    if (m_slopes.empty() || m < 2) return;
    const long n = GetNumDefPts();
    for (long i = 0; i < m && i < static_cast<long>(m_slopes.size()); i++) {
        if (m_slopes[i].kind != SLOPE_AUTO) continue;
        const Pt3D p[3] = {GetPts(std::max(0L, i - 1)), GetPts(i), GetPts(std::min(m - 1, i + 1))};
        Pt3D d;
        // Four stored points are two through points: there is no third point for a circle, so both
        // ends take the chord direction. Past this test m is at least 3, which the reads of
        // GetPts(2) and GetPts(m - 3) below depend on.
        if (n == 4) {
            d = GetPts(1) - GetPts(0);
        } else if (i == 0) {
            const Pt3D a = GetPts(0), b = GetPts(1), c = GetPts(2);
            d = GetCircleSlope(1, &a, &b, &c);
        } else if (i == m - 1) {
            const Pt3D a = GetPts(m - 3), b = GetPts(m - 2), c = GetPts(m - 1);
            d = GetCircleSlope(3, &a, &b, &c);
        } else {
            d = GetCircleSlope(2, &p[0], &p[1], &p[2]);
        }
        SetPts(m + i, d);
    }
}

// Mode 2 just replaces the records, and `data` must then hold m of them. Other modes ignore `data`
// and work out the automatic slopes. The result is the stored point count, or `mode` itself when
// there are no records.
long SplineClass::CalcBezierPts(short mode, const SlopeData* data)
{
    if (m_slopes.empty()) return mode;
    const long m = ThroughCount();
    if (mode == 2) {
        if (data != nullptr) m_slopes.assign(data, data + m);
        return GetNumDefPts();
    }
    if (m < 2) return GetNumDefPts();
    m_slopes.resize(m);
    CalcAutoSlopes();
    // No segment arrives at the first point, so it has no incoming handle.
    m_slopes[0].magnitude = 0;
    for (long i = 0; i < m; i++) {
        if (m_slopes[i].kind != SLOPE_AUTO) continue;
        const Pt3D p = GetPts(i);
        // Each handle is a quarter of the chord on its own side. An interior point 4 from its
        // predecessor and 8 from its successor gets an incoming length of 1 and an outgoing one of
        // 2. The last point has no successor and uses its one chord for both.
        if (i > 0) m_slopes[i].magnitude = 0.25 * dist(p, GetPts(i - 1));
        const double out = 0.25 * (i < m - 1 ? dist(p, GetPts(i + 1)) : dist(p, GetPts(i - 1)));
        SetPts(m + i, p + GetPts(m + i) * out);
    }
    return GetNumDefPts();
}

// ---------------------------------------------------------------------------
// Evaluation

void SplineClass::globalToLocal(double t, double* u, short* segment)
{
    const long m = ThroughCount();
    const long spans = std::max(1L, m - 1);
    double lu;
    long k;
    if (t < 1e-4) {
        lu = 0, k = 0;
    } else if (t > 0.999) {
        lu = 1.0, k = spans - 1;
    } else {
        // The 1e-8 keeps a t meant to lie on a joint, but rounded slightly below it, in the
        // segment that starts there; the min keeps the index on an existing segment.
        k = std::min(spans - 1, static_cast<long>(spans * t + 1e-8));
        const double a = double(k) / spans, b = double(k + 1) / spans;
        lu = (t - a) / (b - a);
        if (lu > 0.999) lu = 1.0;
        if (lu < 0.001) lu = 0;
    }
    if (u != nullptr) *u = lu;
    if (segment != nullptr) *segment = static_cast<short>(k);
}

// Needs i + 1 to be a through point, so i runs from 0 to m - 2. The incoming handle takes its
// direction from the slope point of the next through point and its length from that point's
// record, not from record i.
void SplineClass::SegmentControls(long i, Pt3D out[4]) const
{
    const long m = ThroughCount();
    const double f = static_cast<size_t>(i + 1) < m_slopes.size() ? m_slopes[i + 1].magnitude : 1.0;
    out[0] = GetPts(i);
    out[1] = GetPts(m + i);
    out[3] = GetPts(i + 1);
    out[2] = SPLINE_GetLeftBPoint(out[3], GetPts(m + i + 1), f);
}

// The tangent is written in mode 2 only. At the ends it is the vector from the point to its slope
// point, while inside it is the derivative by the segment's own u, so its direction can be
// compared between places but its length cannot.
short SplineClass::OldCalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent)
{
    const long m = ThroughCount();
    if (m < 1) return 1;
    Pt3D p, d;
    if (t <= 0 || m < 2) {
        p = GetPts(0), d = GetPts(m) - GetPts(0);
    } else if (t >= 1) {
        p = GetPts(m - 1), d = GetPts(2 * m - 1) - GetPts(m - 1);
    } else {
        double u;
        short k;
        globalToLocal(t, &u, &k);
        Pt3D b[4];
        SegmentControls(k, b);
        p = bezierPoint(b, u);
        d = bezierTangent(b, u);
    }
    if (point != nullptr) *point = p;
    if (mode == 2 && tangent != nullptr) *tangent = d;
    return 1;
}

namespace {

// The chain parameter of the point of the spline nearest to p, found on
// the segments themselves (so that it is the parameter of the chain's own
// equal steps): a coarse walk, then Newton steps within the best segment.
double nearestChainParameter(SplineClass& s, const Pt3D& p, Pt3D* foot)
{
    const long m = s.ThroughCount();
    const long spans = std::max(1L, m - 1);
    constexpr int kSamples = 48;
    long bestSegment = 0;
    double bestU = 0, bestD = 1e300;
    for (long k = 0; k < spans && m >= 2; k++) {
        Pt3D b[4];
        s.SegmentControls(k, b);
        for (int j = 0; j <= kSamples; j++) {
            const double u = double(j) / kSamples;
            const double d = dist(bezierPoint(b, u), p);
            // The strict comparison keeps the first of equal distances, so a joint shared by two
            // segments is credited to the earlier one.
            if (d < bestD) bestD = d, bestSegment = k, bestU = u;
        }
    }
    if (m < 2) {
        if (foot != nullptr) *foot = s.GetPts(0);
        return 0;
    }
    Pt3D b[4];
    s.SegmentControls(bestSegment, b);
    double u = bestU;
    for (int it = 0; it < 20; it++) {
        const Pt3D c = bezierPoint(b, u), d1 = bezierTangent(b, u);
        const double v = 1 - u;
        // Second derivative of the cubic.
        const Pt3D d2 = along(along(b[2] - along(b[1], 2.0) + b[0], v) + along(b[3] - along(b[2], 2.0) + b[1], u), 6.0);
        const Pt3D r = c - p;
        // Newton on the derivative of half the squared distance: g is zero where the offset from p
        // is square to the tangent, and h is the derivative of g. The clamp on the next step keeps
        // u within the chosen segment, so a nearest end point is reached as u = 0 or 1.
        const double g = curves::dot(r, d1), h = curves::dot(d1, d1) + curves::dot(r, d2);
        if (std::fabs(h) < 1e-300) break;
        const double next = std::clamp(u - g / h, 0.0, 1.0);
        if (std::fabs(next - u) < 1e-14) break;
        u = next;
    }
    if (foot != nullptr) *foot = bezierPoint(b, u);
    // The inverse of globalToLocal without its snapping: segment 2 at u = 0.4 out of 4 gives 2.4 /
    // 4 = 0.6.
    return (bestSegment + u) / spans;
}

}  // namespace

// ---------------------------------------------------------------------------
// Splitting

namespace {

struct Cut {
    long segment = 0;
    double u = 0;
    Pt3D x, sub[4];  // the cut point; Q0, R0, R1, Q2
};

// The cut at t. A cut that falls on a through point is taken at the end
// of the segment before it for a start part (`forStart`), at the start of
// the one after it for an end part, so that neither part gets a doubled
// point with a handle of no length.
Cut cutAt(SplineClass& s, double t, bool forStart)
{
    Cut c;
    short k = 0;
    s.globalToLocal(t, &c.u, &k);
    const long spans = std::max(1L, s.ThroughCount() - 1);
    // With 3 points, t = 0.5 arrives as segment 1 at u = 0. A start part takes it as segment 0 at
    // u = 1, where R0 is the full incoming handle; an end part leaves it, and R1 is then the full
    // outgoing handle.
    if (forStart && c.u == 0 && k > 0) k--, c.u = 1;
    if (!forStart && c.u == 1 && k + 1 < spans) k++, c.u = 0;
    c.segment = k;
    Pt3D b[4];
    s.SegmentControls(k, b);
    SPLINE_SplitSegment(c.u, b, c.sub);
    c.x = affine(c.sub[1], c.sub[2], c.u);
    return c;
}

// The slope point that continues a chain ending at x coming from `before`.
Pt3D continuing(const Pt3D& x, const Pt3D& before, const Pt3D& fallback)
{
    // Mirrors the incoming handle through x, so the record's magnitude, the same distance, leads
    // back to `before`. When the two points coincide there is no direction to mirror and the
    // tangent is used.
    const Pt3D d = x - before;
    return d.length() > 1e-12 ? x + d : x + fallback;
}

}  // namespace

// Gives the part before t in the storage layout, through points and then slope points, with one
// explicit record per through point. Cutting inside segment 1 keeps P0, P1 and the cut point: 3
// records and 6 points. Both lists come back empty when there is no part.
void SplitStartCurve(SplineClass* spline, double t, std::vector<Pt3D>& points, std::vector<SlopeData>& records)
{
    points.clear();
    records.clear();
    if (spline == nullptr || spline->ThroughCount() < 2) return;
    const long m = spline->ThroughCount();
    const Cut c = cutAt(*spline, t, true);
    const long k = c.segment;
    // A part of no length is none.
    if (k == 0 && c.u == 0) return;
    Pt3D tangent;
    spline->OldCalcOnePoint(2, t, nullptr, &tangent);
    std::vector<Pt3D> through, slopes;
    for (long i = 0; i <= k; i++) {
        through.push_back(spline->GetPts(i));
        slopes.push_back(spline->GetPts(m + i));
        // Indexes the records without a check, so the spline must have one per through point;
        // Regen brings the list to that size.
        records.push_back(SlopeData{SLOPE_EXPLICIT, spline->Slopes()[i].magnitude});
    }
    // The last kept point leaves along the first half of the cut segment,
    // and the cut point is reached along it, so the piece follows the curve.
    slopes[k] = c.sub[0];
    through.push_back(c.x);
    slopes.push_back(continuing(c.x, c.sub[1], tangent));
    records.push_back(SlopeData{SLOPE_EXPLICIT, dist(c.x, c.sub[1])});
    points = through;
    points.insert(points.end(), slopes.begin(), slopes.end());
}

// The counterpart for the part after t: the cut point comes first and leaves along the second half
// of the cut segment. Both lists come back empty when the cut is at the very end.
void SplitEndCurve(SplineClass* spline, double t, std::vector<Pt3D>& points, std::vector<SlopeData>& records)
{
    points.clear();
    records.clear();
    if (spline == nullptr || spline->ThroughCount() < 2) return;
    const long m = spline->ThroughCount();
    const Cut c = cutAt(*spline, t, false);
    const long k = c.segment;
    if (k == m - 2 && c.u == 1) return;
    std::vector<Pt3D> through{c.x}, slopes{c.sub[2]};
    records.push_back(SlopeData{SLOPE_EXPLICIT, dist(c.x, c.sub[1])});
    for (long i = k + 1; i < m; i++) {
        through.push_back(spline->GetPts(i));
        slopes.push_back(spline->GetPts(m + i));
        records.push_back(SlopeData{SLOPE_EXPLICIT, spline->Slopes()[i].magnitude});
    }
    // Record 1 belongs to P(k+1), the first point after the cut. Its segment has been shortened,
    // so its incoming handle now starts at Q2. The loop above has run at least once because k is
    // at most m - 2, so the record exists.
    records[1].magnitude = dist(c.sub[3], spline->GetPts(k + 1));
    points = through;
    points.insert(points.end(), slopes.begin(), slopes.end());
}

// ---------------------------------------------------------------------------
// Editing

short SplineClass::TrimCurve(const Pt3D& p, short side)
{
    if (ThroughCount() < 2) return 0;
    const double t = nearestChainParameter(*this, p, nullptr);
    // A piece that would have no length is no trim.
    if ((side == 2 && t <= 1e-9) || (side != 2 && t >= 1 - 1e-9)) return 0;
    std::vector<Pt3D> pts;
    std::vector<SlopeData> records;
    if (side == 2) SplitStartCurve(this, t, pts, records);
    else SplitEndCurve(this, t, pts, records);
    if (records.size() < 2) return 0;
    FreeRenderPrimitive();
    AssignPts(pts.data(), static_cast<long>(pts.size()));
    m_slopes = records;
    m_flags.SetSubType(SPLINE_AUTO_KIND);
    Regen();
    return 1;
}

// Hands the parts back through EntList, first the part before t and then the one after. Both slots
// are cleared up front, so a null slot means that part was not made. This spline itself is not
// changed or removed; the pieces join its list if it is in one.
void SplineClass::EntBreak(short, double t, const Pt3D&)
{
    EntList.first = EntList.second = nullptr;
    if (ThroughCount() < 2 || t <= 1e-9 || t >= 1 - 1e-9) return;
    EntData** slots[2] = {&EntList.first, &EntList.second};
    for (int part = 0; part < 2; part++) {
        std::vector<Pt3D> pts;
        std::vector<SlopeData> records;
        if (part == 0) SplitStartCurve(this, t, pts, records);
        else SplitEndCurve(this, t, pts, records);
        // A t very near an end passes the test above but still snaps to the end: at t = 0.00005
        // the start part is empty, so only the second slot is filled.
        if (records.size() < 2) continue;
        auto* piece = new SplineClass();
        piece->m_flags.SetSubType(SPLINE_AUTO_KIND);
        piece->m_flags.resolution = m_flags.resolution;
        piece->AssignPts(pts.data(), static_cast<long>(pts.size()));
        piece->m_slopes = records;
        ENTU_CopyLayerFonts(this, piece);
        if (thelist != nullptr) thelist->Insert(piece);
        piece->Regen();
        *slots[part] = piece;
    }
}

// Inserts the point of the curve nearest p, not p itself. Nothing happens when that point falls on
// or snaps to an existing through point.
void SplineClass::AddOnePoint(const Pt3D* p)
{
    const long m = ThroughCount();
    if (p == nullptr || m < 2) return;
    const double t = nearestChainParameter(*this, *p, nullptr);
    const Cut c = cutAt(*this, t, true);
    if (!(c.u > 0 && c.u < 1)) return;
    const long k = c.segment;
    std::vector<Pt3D> through, slopes;
    std::vector<SlopeData> records;
    for (long i = 0; i < m; i++) {
        through.push_back(GetPts(i));
        slopes.push_back(GetPts(m + i));
        records.push_back(m_slopes[i]);
        if (i != k) continue;
        // P k leaves along the first half of the cut segment, the new point
        // along the second, and P(k+1) is reached from the second's end:
        // the curve keeps its shape.
        slopes.back() = c.sub[0];
        // Explicit on both neighbours as well as the new point, or regeneration would recalculate
        // their slopes and change the shape.
        records.back().kind = SLOPE_EXPLICIT;
        through.push_back(c.x);
        slopes.push_back(c.sub[2]);
        records.push_back(SlopeData{SLOPE_EXPLICIT, dist(c.x, c.sub[1])});
    }
    // The insertion moved P(k+1) to index k + 2. GetPts still reads the old array here, so this
    // has to come before AssignPts.
    records[k + 2] = SlopeData{SLOPE_EXPLICIT, dist(GetPts(k + 1), c.sub[3])};
    through.insert(through.end(), slopes.begin(), slopes.end());
    AssignPts(through.data(), static_cast<long>(through.size()));
    m_slopes = records;
    Regen();
}

// Removes the first through point that matches p, with its slope point and record, and keeps at
// least two through points. The slope points lie behind the through points, so both halves are
// rebuilt and not cut out in place.
void SplineClass::RemovePoint(Pt3D p)
{
    const long m = ThroughCount();
    if (GetNumDefPts() == 4 || m < 3) return;
    for (long i = 0; i < m; i++) {
        if (!samePoint(GetPts(i), p)) continue;
        std::vector<Pt3D> through, slopes;
        for (long j = 0; j < m; j++) {
            if (j == i) continue;
            through.push_back(GetPts(j));
            slopes.push_back(GetPts(m + j));
        }
        through.insert(through.end(), slopes.begin(), slopes.end());
        if (static_cast<size_t>(i) < m_slopes.size()) m_slopes.erase(m_slopes.begin() + i);
        AssignPts(through.data(), static_cast<long>(through.size()));
        Regen();
        return;
    }
}

CurveClass* SplineClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& direction, short mode)
{
    Pt3D own;
    const Pt3D d = direction.normal();
    // Looking straight along the normal of its own plane, a planar spline projects without
    // distortion: moving its points and slope points reproduces the curve, and the handle lengths
    // can be copied unchanged. The limit allows a tilt of about 0.08 degrees, in either sense
    // because of fabs.
    if (CURVE_GetPlane(this, &own, nullptr) == 1 && std::fabs(curves::dot(own.normal(), d)) > 0.999999) {
        auto* made = new SplineClass();
        made->m_flags.SetSubType(m_flags.subType);
        made->m_flags.resolution = m_flags.resolution;
        std::vector<Pt3D> pts(GetNumDefPts());
        for (long i = 0; i < GetNumDefPts(); i++) pts[i] = V3ProjPtPlane(GetPts(i), d, planePoint);
        made->AssignPts(pts.data(), static_cast<long>(pts.size()));
        made->m_slopes = m_slopes;
        made->Regen();
        return made;
    }
    // The fitted projection, else the kernel's.
    return CurveClass::ProjectCurve(planePoint, direction, mode);
}

// The caller owns the result. On failure a partly made curve is deleted, so the caller sees null.
CurveClass* SPLINE_FromCurve(CurveClass* curve)
{
    CurveClass* result = nullptr;
    if (curve == nullptr || !CRVFit_ConvertCurve(curve, &result, 0)) {
        delete result;
        return nullptr;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Regeneration, transforms and copies

short SplineClass::Regen()
{
    FreeRenderPrimitive();
    if (!LINK_RegenUpdateParents(this)) return 0;
    const long m = ThroughCount();
    // Records the points have no slope data for are automatic.
    if (static_cast<long>(m_slopes.size()) != m) m_slopes.resize(m, SlopeData{});
    if (m_flags.subType == SPLINE_AUTO_KIND) CalcBezierPts(1, m_slopes.data());
    if (!GEI_CurveRegen(this)) return 0;
    curves::FinishRegen(this);
    return 1;
}

// Mode 1 shifts the picked points by the matrix's translation, held in its fourth row; modes 2 and
// 3 transform the whole spline, and mode 3 does not mark the links as due. With nothing picked,
// mode 2 is used.
void SplineClass::Modify(short mode, Matrix4 mat, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    FreeRenderPrimitive();
    const long n = GetNumDefPts();
    const long m = ThroughCount();
    if (m_numPartIds == 0 || n == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        const Pt3D step(mat.m[3][0], mat.m[3][1], mat.m[3][2]);
        const bool carries = m_flags.subType == 3 || m_flags.subType == 5;
        curves::MoveOnce move(m_defPts, n, step);
        for (long k = 0; k < m_numPartIds; k++) {
            const long id = m_partIds[k].id;
            move(id);
            // In these sub-kinds an explicit slope point travels with its through point, which
            // keeps the handle's direction and length. With m = 4, picking point 1 also moves
            // index 5.
            if (carries && id >= 0 && id < m && static_cast<size_t>(id) < m_slopes.size() &&
                m_slopes[id].kind == SLOPE_EXPLICIT)
                move(m + id);
        }
    } else if (mode == 2 || mode == 3) {
        // The incoming handles are lengths in the model: they go through
        // the matrix with the points, so that a scaled spline keeps its shape.
        for (long i = 1; i < m && static_cast<size_t>(i) < m_slopes.size(); i++) {
            // Measured on the old points, so this loop must run before MAT_MultPts. An incoming
            // handle of length 3 under a uniform scale of 2 gets the magnitude 6. Point 0 has no
            // incoming handle and is left out.
            const Pt3D handle = SPLINE_GetLeftBPoint(GetPts(i), GetPts(m + i), m_slopes[i].magnitude) - GetPts(i);
            m_slopes[i].magnitude = curves::MapVector(mat, handle).length();
        }
        MAT_MultPts(n, m_defPts, mat);
    } else {
        return;
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* SplineClass::Copy(const Matrix4& m)
{
    auto* copy = curves::NewWithPointsOf<SplineClass>(*this);
    if (copy == nullptr) return nullptr;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // The records must be in place before Modify, which maps their magnitudes and regenerates the
    // copy.
    copy->m_slopes = m_slopes;
    copy->Modify(2, m, nullptr);
    return copy;
}

// ---------------------------------------------------------------------------
// Display and picking

short SplineClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    if (curves::OutsidePickBox(this, box)) return 0;
    if (m_flags.displayFlags & DISPLAY_ShowPoints) return EntData::EntSelect(settings, box, info);
    // Without the points shown the slope points are not offered.
    const int32_t held = m_numDefPts;
    // The slope points are the second half of the array, so halving the count hides exactly these:
    // 8 stored points become 4. The real count has to be restored before returning, since the
    // slope indices are derived from it.
    m_numDefPts = static_cast<int32_t>(ThroughCount());
    const short hit = EntData::EntSelect(settings, box, info);
    m_numDefPts = held;
    return hit;
}

void SplineClass::Draw(short mode)
{
    EntData::Draw(mode);
    const EntHooks& h = ENT_Hooks();
    if (m_flags.displayFlags & DISPLAY_ShowPoints) {
        const long m = ThroughCount();
        for (long i = 0; i < m; i++) {
            Pt3D s = GetPts(m + i);
            if (h.drawDashedVector != nullptr) h.drawDashedVector(GetPts(i), s);
            if (h.drawMarker != nullptr) h.drawMarker(&s, mode);
        }
    }
    curves::DrawCurveExtras(this, mode);
}

// ---------------------------------------------------------------------------
// Undo

void SplineClass::Undo(UndoActionType action, UndoFlagType flag)
{
    if (action == 1 || action == 6) {
        std::vector<SlopeSnapshotRecord> block;
        block.reserve(m_slopes.size());
        for (const SlopeData& s : m_slopes) block.push_back(SlopeSnapshotRecord{s.magnitude, s.kind});
        // An empty spline still gives a block the undo list can hold.
        if (block.empty()) block.push_back(SlopeSnapshotRecord{-1.0, 0});
        const EntHooks& h = ENT_Hooks();
        if (h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(this, reinterpret_cast<long*>(block.data()),
                               static_cast<long>(block.size() * sizeof(SlopeSnapshotRecord)), RestoreSplineData,
                               nullptr);
        if (h.undoSavePts != nullptr) h.undoSavePts(this);
        return;
    }
    curves::RecordUndo(this, action, flag, kSource, 214);
}

// `size` is in bytes and must be a whole number of records. It replaces the slope records alone;
// the points are saved by a separate hook, and nothing is regenerated here.
short RestoreSplineData(EntData* entity, long* snapshot, long size)
{
    if (!isSpline(entity) || snapshot == nullptr || size < 0 || size % sizeof(SlopeSnapshotRecord) != 0) return 0;
    const long count = size / static_cast<long>(sizeof(SlopeSnapshotRecord));
    std::vector<SlopeSnapshotRecord> block(count);
    if (count > 0) std::memcpy(static_cast<void*>(block.data()), snapshot, size);
    std::vector<SlopeData> records;
    for (const SlopeSnapshotRecord& r : block)
        if (r.kind != 0) records.push_back(SlopeData{r.kind, r.magnitude});
    static_cast<SplineClass*>(entity)->Slopes() = records;
    return 1;
}

// ---------------------------------------------------------------------------
// The record

short SplineClass::WriteOther(FileStream file, char kind, short)
{
    // Remembered so that the data size can be filled in once the end of the block is known.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, 1);
    FILEIO_write_start(file, kind, "Spline");
    FILEIO_write_record(file, kind, "Slopes", [&] {
        const long m = ThroughCount();
        for (long i = 0; i < m; i++) {
            const SlopeData s = static_cast<size_t>(i) < m_slopes.size() ? m_slopes[i] : SlopeData{};
            FILEIO_write_char(file, kind, static_cast<char>(s.kind));
            FILEIO_write_double(file, kind, s.magnitude);
        }
    });
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

// The points must already be set, since ThroughCount decides how many records are read. They go
// into a local list and replace the spline's own only after all checks, so a failed read leaves
// the old records.
short SplineClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Spline", kSource, 1, 1, &version)) return status;
    const long m = ThroughCount();
    bool damaged = false;
    std::vector<SlopeData> records;
    FILEIO_read_start(file, kind);
    FILEIO_read_record(file, kind, [&] {
        // The count comes from the header's points: each record takes at
        // least two bytes, so a count the stream cannot hold is damage.
        const long left = FILEIO_BytesLeft(file);
        // A negative byte count skips this test. With 1000 points at least 2000 bytes must be
        // left, which is checked before memory for the records is taken.
        if (left >= 0 && 2 * m > left) {
            damaged = true;
            return;
        }
        records.resize(m);
        for (SlopeData& s : records) {
            s.kind = static_cast<unsigned char>(FILEIO_read_char(file, kind));
            s.magnitude = FILEIO_read_double(file, kind);
        }
    });
    FILEIO_read_end(file, kind);
    if (damaged || ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("Spline: damaged record", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    m_slopes = std::move(records);
    block.SkipToEnd(file);
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Installation

void SPLINE_InstallKind()
{
    ENT_RegisterPlainKind(ENT_SPLINE, []() -> EntData* { return new SplineClass(); });
    KERNEL_CurveReaders().slopeSplineForm = [](EntData* e, KernelSlopeSplineForm* form) {
        if (!isSpline(e) || form == nullptr) return false;
        auto* s = static_cast<SplineClass*>(e);
        const long m = s->ThroughCount();
        form->points.clear();
        form->slopes.clear();
        form->magnitudes.clear();
        for (long i = 0; i < m; i++) {
            form->points.push_back(s->GetPts(i));
            form->slopes.push_back(s->GetControlSlope(i));
            // The default of 1.0 matches the one in SegmentControls, so the kernel gets the same
            // handle as direct evaluation.
            form->magnitudes.push_back(static_cast<size_t>(i) < s->Slopes().size() ? s->Slopes()[i].magnitude : 1.0);
        }
        return true;
    };
}

void SplineClass::AddShapeFields(ShapeDigest& d) const
{
    // The count goes in before the records, so lists of different lengths feed the digest
    // differently from the start.
    d.word(m_slopes.size());
    for (const SlopeData& s : m_slopes) {
        d.word(s.kind);
        d.real(s.magnitude);
    }
}
