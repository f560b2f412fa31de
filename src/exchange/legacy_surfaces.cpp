// Legacy NURBS surfaces and volumes into entities.
#include "exchange/legacy_surfaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "base/math/nurbs_surface_record.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/iges_trimmed_surface.h"
#include "entities/surfaces/profiles.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_convert.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "kernel/kernel.h"

namespace {

// Turns legacy NURBS surface and volume records into entities of the active read. While a record
// is read, SARNIX_MarkMember notes where the output of each member begins, and the two conversions
// use these marks to cut the member list into slices. A surface directly inside a volume is not
// delivered but parked with its region curves in ctx.volumeFaces, one depth up, until
// SARNIX_ConvertVolume collects it. The volume then matches regions to its boundary curves, makes
// or trims the faces, and stitches them into a solid or groups them. The rest goes to the level of
// the record's own depth.
constexpr double kNear = 0.001;
// Compared with each coordinate separately, so a point off by 0.9e-6 in x, y and z still counts as
// coincident although it is about 1.56e-6 away.
constexpr double kOnCurve = 1e-6;
constexpr short kSolidFromFaces = 223;
// Goes both into the solid's own data and into the stitching call in SARNIX_ConvertVolume, so that
// the solid records the values it was made with.
constexpr double kStitchGap = 0.1;

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// a + f (b - a), component by component.
Pt3D towards(const Pt3D& a, const Pt3D& b, double f)
{
    return Pt3D(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

// Two less than the record's count, held within what a short can take: 10 gives 8, 1 gives 0, and
// 40000 gives 32767.
short isoCount(int32_t value) { return short(std::clamp(value - 2, 0, 32767)); }

void setIsoCounts(ASurfClass* s, const nurbSurf& r)
{
    s->Block().S3 = isoCount(r.iso[0]);
    s->Block().S4 = isoCount(r.iso[1]);
}

// The control net of the record with every point divided by its weight
// (a weight of 0 read as 1).
struct Net {
    std::vector<Pt3D> points;
    std::vector<double> weights;
};

// The record stores coordinates already multiplied by their weight, so (4, 6, 8) with weight 2
// becomes (2, 3, 4). The caller checks the number of points against the record's counts first.
Net netOf(const nurbSurf& r)
{
    Net n;
    const size_t count = r.pointBytes.size();
    n.points.resize(count);
    n.weights.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double w = r.weights[i] == 0 ? 1.0 : r.weights[i];
        n.weights[i] = w;
        n.points[i] = Pt3D(r.points[3 * i] / w, r.points[3 * i + 1] / w, r.points[3 * i + 2] / w);
    }
    return n;
}

// The net surface through the boundary rows and columns of a repaired net.
ASurfClass* netSurface(const std::vector<Pt3D>& p, long rows, long columns)
{
    // Points lie row after row, so point j of row k is at k * columns + j. A row can be passed on
    // in place, while a column has to be gathered into this buffer first.
    std::vector<Pt3D> column(static_cast<size_t>(rows));
    auto columnAt = [&](long j) {
        for (long k = 0; k < rows; ++k) column[size_t(k)] = p[size_t(k * columns + j)];
        return SARNIX_SplineOrPoint(column.data(), rows);
    };
    // The four boundaries are owned here and deleted on every return. An edge that has shrunk to
    // one point comes back as a point entity rather than a spline, and is still a valid input.
    std::unique_ptr<EntData> edges[4] = {
        std::unique_ptr<EntData>(SARNIX_SplineOrPoint(&p[0], columns)),
        std::unique_ptr<EntData>(SARNIX_SplineOrPoint(&p[size_t((rows - 1) * columns)], columns)),
        std::unique_ptr<EntData>(columnAt(0)), std::unique_ptr<EntData>(columnAt(columns - 1))};
    for (const auto& e : edges)
        if (!e) return nullptr;
    // The lists only borrow the edges: first and last row in one, first and last column in the
    // other.
    qozList first, second;
    first.Add(edges[0].get());
    first.Add(edges[1].get());
    second.Add(edges[2].get());
    second.Add(edges[3].get());
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_PLAIN));
    if (!s || GEI_NetSurface(&first, &second, s.get(), 1) == 0 || GEI_CheckValidEntity(s.get()) == 0) return nullptr;
    // The surface keeps its body; the boundaries were only its inputs.
    LINK_RemoveLinks(s.get(), 0, 1);
    s->m_flags.subType = ASURF_PLAIN;
    return s.release();
}

// Whether the surface has a normal in the middle of each of its edges.
bool hasNormals(ASurfClass* s)
{
    // Parameter pairs (u, v) at the middle of the sides u = 0, u = 1, v = 0 and v = 1. An edge
    // collapsed to a point is where a normal is likely to fail.
    static const double kAt[4][2] = {{0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}};
    for (const auto& uv : kAt) {
        Pt3D p, n;
        if (GEI_SurfaceEvalPtNormal(s, uv[0], uv[1], &p, &n, 1) == 0) return false;
    }
    return true;
}

bool isCurve(const EntData* e) { return dynamic_cast<const CurveClass*>(e) != nullptr; }

// The entities members made that are not taken, back to the level.
void passOn(SarnixReadContext& ctx, SarnixMembers& members, const std::unordered_set<const EntData*>& taken, int depth)
{
    // Both lists are filtered by address alone, so `taken` may hold entities that were already
    // deleted. SARNIX_ConvertSurface relies on this for the curves of ignored regions.
    SarnixMembers& here = SARNIX_Level(ctx, depth);
    for (EntData* e : members.all)
        if (taken.count(e) == 0) here.all.push_back(e);
    for (EntData* e : members.direct)
        if (taken.count(e) == 0) here.direct.push_back(e);
}

void markDerived(EntData* e) { e->SetOwnerKind(1); }

// The trimmed surface of `base` by the parameter-space curves, its edge
// curves appended to `edges` (derived, linked to it); null when none.
ASurfClass* trimmed(ASurfClass* base, const std::vector<EntData*>& uvCurves, std::vector<EntData*>& edges)
{
    // The base is never consumed: the caller still owns it after success and after failure.
    // `edges` grows only on success, so a caller can fall back to the untrimmed base without
    // cleaning up.
    if (base == nullptr || uvCurves.empty()) return nullptr;
    qozList uv, made;
    for (EntData* c : uvCurves) uv.Add(c);
    std::unique_ptr<ASurfClass> result(SURFU_GetNewSurface(ASURF_PLAIN));
    if (!result || PROF_ProfileFromUVCurves(base, &uv, &made, result.get(), 1) == 0) {
        // The profile call may have made some edge curves before it failed. Nothing else refers to
        // them yet, so they are deleted here.
        for (long i = 0; i < made.Count(); ++i) delete static_cast<EntData*>(made.Data(i));
        return nullptr;
    }
    ENTU_CopyLayerFonts(base, result.get());
    for (long i = 0; i < made.Count(); ++i) {
        auto* edge = static_cast<EntData*>(made.Data(i));
        ENTU_CopyLayerFonts(base, edge);
        markDerived(edge);
        LINK_AddPCLink(edge, result.get(), LINK_PROFILE, 0, 1);
        edges.push_back(edge);
    }
    return result.release();
}

void deleteAll(std::vector<EntData*>& list)
{
    // The list is emptied as well, so a second call on it does nothing.
    for (EntData* e : list) delete e;
    list.clear();
}

// A box of a boundary curve, widened by the coincidence tolerance.
struct Box {
    Pt3D lo, hi;
    bool holds(const Pt3D& p) const
    {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

Box boxOf(CurveClass* c)
{
    // Starts as an inside-out box. If GetExtents leaves the corners untouched, the box holds no
    // point and the curve is never matched through it.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    c->GetExtents(0, &lo, &hi);
    // The margin of 1e-5 is wider than the 1e-6 that onCurve allows, so the box does not reject a
    // point near the border of the extents that the exact test would accept.
    const double pad = 10 * kOnCurve;
    return Box{Pt3D(lo.x - pad, lo.y - pad, lo.z - pad), Pt3D(hi.x + pad, hi.y + pad, hi.z + pad)};
}

// Whether the surface is a plane: its normals over a grid of its parameter
// square are one normal, and its points lie in one plane, within the
// coincidence tolerance. Only a plane's face may be made again from its
// boundary curves alone.
bool planar(ASurfClass* surface)
{
    constexpr int kSteps = 6;
    Pt3D origin, normal;
    if (GEI_SurfaceEvalPtNormal(surface, 0.5, 0.5, &origin, &normal, 1) == 0) return false;
    const double n = normal.length();
    // Written as a negation so that a NaN length is refused too, not just zero.
    if (!(n > 0)) return false;
    const Pt3D unit(normal.x / n, normal.y / n, normal.z / n);
    // Samples 7 by 7 points, borders included. One failed evaluation or one vanishing normal makes
    // the answer no, which is the cautious side: the face then keeps its own surface and is
    // trimmed.
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            Pt3D p, m;
            if (GEI_SurfaceEvalPtNormal(surface, double(i) / kSteps, double(j) / kSteps, &p, &m, 1) == 0) return false;
            // Signed distance of the sample from the plane through the middle point of the
            // surface, measured along the unit normal there.
            const double off = (p.x - origin.x) * unit.x + (p.y - origin.y) * unit.y + (p.z - origin.z) * unit.z;
            const double ml = m.length();
            if (!(ml > 0) || std::fabs(off) > kOnCurve) return false;
            // Length of the cross product over the length of m, which is the sine of the angle
            // between the two normals. A normal pointing exactly the opposite way gives 0 as well
            // and passes.
            const double cross = Pt3D(m.y * unit.z - m.z * unit.y, m.z * unit.x - m.x * unit.z,
                                      m.x * unit.y - m.y * unit.x)
                                     .length() /
                                 ml;
            if (cross > 1e-9) return false;
        }
    return true;
}

bool surfacePoint(double t, CurveClass* uvCurve, ASurfClass* surface, Pt3D* s)
{
    Pt3D uv, normal;
    // The curve lives in the parameter plane, so x and y of its point are the u and v at which the
    // surface is evaluated.
    if (uvCurve->CalcOnePoint(1, t, &uv, nullptr) == 0) return false;
    return GEI_SurfaceEvalPtNormal(surface, uv.x, uv.y, s, &normal, 1) != 0;
}

bool onCurve(const Pt3D& s, CurveClass* curve)
{
    Pt3D q, tangent;
    double t = 0;
    if (curve->ProjectPoint(0, s, &q, &tangent, &t) == 0) return false;
    return std::fabs(s.x - q.x) < kOnCurve && std::fabs(s.y - q.y) < kOnCurve && std::fabs(s.z - q.z) < kOnCurve;
}

}  // namespace

// Must run before the member is converted, because it stores the current size of the direct list
// one level deeper as the start of that member's slice. With marks at 0 and 4 and six entities in
// the end, the members own entities 0 to 3 and 4 to 5.
void SARNIX_MarkMember(unsigned short ownerClass, int flags, int depth)
{
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    if (ctx == nullptr || depth < 0) return;
    if (ctx->memberMarks.size() <= size_t(depth)) ctx->memberMarks.resize(size_t(depth) + 1);
    ctx->memberMarks[size_t(depth)].push_back({SARNIX_Level(*ctx, depth + 1).direct.size(), flags, ownerClass});
}

// Works in place in three passes: neighbours within a column, rows that are one point, then
// neighbours within a row. Later steps see points already moved by earlier ones, so the order
// affects the result.
bool SARNIX_RepairNet(std::vector<Pt3D>& P, long rows, long columns)
{
    if (rows <= 0 || columns <= 0 || P.size() < size_t(rows * columns)) return false;
    auto at = [&](long k, long j) -> Pt3D& { return P[size_t(k * columns + j)]; };
    bool changed = false;
    for (long k = 0; k + 1 < rows; ++k)
        for (long j = 0; j < columns; ++j)
            if (distance(at(k, j), at(k + 1, j)) < kNear) {
                changed = true;
                // Puts the point a tenth of the way to the row after next, which must exist.
                // Heights 0, 0.0005 and 10 become 0, 1 and 10.
                if (k < rows - 2) at(k + 1, j) = towards(at(k, j), at(k + 2, j), 0.1);
            }
    // A row whose neighbours all coincide is meant as a single point, so it is made exactly one.
    // The next pass leaves it that way, since a step between equal points gives the same point.
    for (long k = 0; k < rows; ++k) {
        bool one = true;
        for (long j = 0; j + 1 < columns && one; ++j) one = distance(at(k, j), at(k, j + 1)) <= kNear;
        // A single column has no neighbours to compare and would count as collapsed without this
        // check.
        if (!one || columns < 2) continue;
        changed = true;
        for (long j = 1; j < columns; ++j) at(k, j) = at(k, 0);
    }
    for (long k = 0; k < rows; ++k)
        for (long j = 0; j + 1 < columns; ++j)
            if (distance(at(k, j), at(k, j + 1)) < kNear) {
                changed = true;
                // Along a row, 0, 0.0005, 10 becomes 0, 1, 10. For the last pair there is no point
                // beyond, so 0, 10, 10 becomes 0, 9, 10 and the end point of the row stays where
                // it is.
                if (j < columns - 2) at(k, j + 1) = towards(at(k, j), at(k, j + 2), 0.1);
                // The last pair moves its first point back towards the one
                // before, when there is one.
                else if (j >= 1) at(k, j) = towards(at(k, j - 1), at(k, j), 0.9);
            }
    return changed;
}

EntData* SARNIX_SplineOrPoint(const Pt3D* p, long n)
{
    if (p == nullptr || n <= 0) return nullptr;
    bool one = true;
    // Only neighbours are compared, so a chain of small steps counts as one point: five points in
    // line, 0.0009 apart, pass although the ends are 0.0036 apart.
    for (long i = 0; i + 1 < n && one; ++i) one = distance(p[i], p[i + 1]) <= kNear;
    if (one) {
        PointClass* point = nullptr;
        if (kx_Point(p[0], &point) != 0 || point == nullptr) return nullptr;
        point->Regen();
        return point;
    }
    BSplClass* s = nullptr;
    return kx_BSpline(3, p, n, &s) == 0 ? s : nullptr;
}

// Checks the record, lets the kernel build the surface, and falls back to a net surface through
// the repaired boundaries if the result is invalid or lacks a normal on an edge. The caller owns
// what is returned.
ASurfClass* SARNIX_SurfaceOfRecord(nurbSurf& r)
{
    const long nu = r.counts[0], nv = r.counts[1];
    // An order is the degree plus one, and a direction needs points + degree + 1 knots. Four
    // points of order 4 have degree 3 and need 8 knots.
    const long du = r.orders[0] - 1, dv = r.orders[1] - 1;
    if (nu <= 0 || nv <= 0 || du < 1 || dv < 1 || du > NURB_MAX_DEGREE || dv > NURB_MAX_DEGREE) return nullptr;
    if (r.pointBytes.size() != size_t(nu * nv) || r.uKnots.size() != size_t(nu + du + 1) ||
        r.vKnots.size() != size_t(nv + dv + 1))
        return nullptr;
    const short rational = (r.flags & 1) != 0 ? 1 : 0;
    Net net = netOf(r);
    // This record serves only for the validity check. The kernel call below gets its own arrays.
    NurbSurfClass d;
    if (!d.Allocate(int32_t(nu), int32_t(nv), int32_t(r.uKnots.size()), int32_t(r.vKnots.size()))) return nullptr;
    d.uDegree = int16_t(du);
    d.vDegree = int16_t(dv);
    d.uRational = d.vRational = rational;
    std::copy(r.uKnots.begin(), r.uKnots.end(), d.uKnots);
    std::copy(r.vKnots.begin(), r.vKnots.end(), d.vKnots);
    std::copy(net.points.begin(), net.points.end(), d.controlPoints);
    std::copy(net.weights.begin(), net.weights.end(), d.weights);
    if (!NURB_RecordIsValid(d)) return nullptr;
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_PLAIN));
    if (!s) return nullptr;
    // The kernel call takes counts and arrays by non-const pointer, so it works on copies. The net
    // must stay as read, because the repair starts again from net.points.
    long uCount = nu, vCount = nv, uKnotCount = long(r.uKnots.size()), vKnotCount = long(r.vKnots.size());
    std::vector<double> uKnots = r.uKnots, vKnots = r.vKnots;
    std::vector<Pt3D> points = net.points;
    std::vector<double> weights = net.weights;
    if (GEI_ControlPtsToSurf(du, rational, &uCount, &uKnotCount, uKnots.data(), dv, rational, &vCount, &vKnotCount,
                             vKnots.data(), points.data(), weights.data(), s.get(), 0) == 0)
        return nullptr;
    s->m_flags.subType = ASURF_PLAIN;
    setIsoCounts(s.get(), r);
    const bool valid = GEI_CheckValidEntity(s.get()) != 0;
    if (valid && hasNormals(s.get())) return s.release();
    // The net is unfit (the kernel refuses it, or neighbouring rows or
    // columns on top of each other leave an edge without a normal): it is
    // repaired and the surface made again through its boundaries. A surface
    // the kernel took stays when no better one can be made.
    std::vector<Pt3D> repaired = net.points;
    // With nothing too close in the net there is nothing to repair, and no second surface is
    // tried.
    ASurfClass* rebuilt = SARNIX_RepairNet(repaired, nu, nv) ? netSurface(repaired, nu, nv) : nullptr;
    if (rebuilt == nullptr) return valid ? s.release() : nullptr;
    // The rebuilt surface is a new entity, so the counts set on the first one have to be set
    // again.
    setIsoCounts(rebuilt, r);
    return rebuilt;
}

bool SARNIX_SamePoint(double t, CurveClass* uvCurve, CurveClass* curve, ASurfClass* surface)
{
    if (uvCurve == nullptr || curve == nullptr || surface == nullptr) return false;
    Pt3D s;
    return surfacePoint(t, uvCurve, surface, &s) && onCurve(s, curve);
}

// Each region curve takes the first boundary that fits, and several regions may get the same one.
// With `indexed` the surface points are computed once per region curve instead of once per
// boundary.
std::vector<long> SARNIX_MatchBoundaries(ASurfClass* surface, const std::vector<CurveClass*>& regionCurves,
                                         const std::vector<CurveClass*>& boundaries, bool indexed)
{
    std::vector<long> found(regionCurves.size(), -1);
    std::vector<Box> boxes;
    if (indexed) {
        boxes.reserve(boundaries.size());
        for (CurveClass* c : boundaries) boxes.push_back(boxOf(c));
    }
    // The middle comes first, so curves that merely share a start point are usually told apart by
    // one test.
    static const double kAt[11] = {0.5, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    for (size_t r = 0; r < regionCurves.size(); ++r) {
        CurveClass* uv = regionCurves[r];
        Pt3D samples[11];
        bool sampled = true;
        if (indexed)
            for (int i = 0; i < 11 && sampled; ++i) sampled = surfacePoint(kAt[i], uv, surface, &samples[i]);
        // If the surface cannot be evaluated at one of the samples, the region keeps its -1 and
        // counts as unmatched.
        if (!sampled) continue;
        for (size_t b = 0; b < boundaries.size(); ++b) {
            bool all = true;
            if (indexed) {
                // Six comparisons per sample come before the costly projection; one sample outside
                // the box rules the boundary out.
                for (int i = 0; i < 11 && all; ++i) all = boxes[b].holds(samples[i]);
                for (int i = 0; i < 11 && all; ++i) all = onCurve(samples[i], boundaries[b]);
            } else {
                for (int i = 0; i < 11 && all; ++i) all = SARNIX_SamePoint(kAt[i], uv, boundaries[b], surface);
            }
            if (all) {
                found[r] = long(b);
                break;
            }
        }
    }
    return found;
}

void SARNIX_ConvertSurface(SarnixReadContext& ctx, nurbSurf& r, SarnixMembers& members, int depth)
{
    // The curves of the record's regions, in its parameter space; those of
    // ignored regions are dropped.
    std::vector<SarnixReadContext::MemberMark> marks;
    // Swapping takes the marks away from this depth, so the next record read at the same depth
    // starts without them.
    if (ctx.memberMarks.size() > size_t(depth)) marks.swap(ctx.memberMarks[size_t(depth)]);
    std::unordered_set<const EntData*> taken;
    std::vector<EntData*> regions, ignored;
    for (size_t m = 0; m < marks.size(); ++m) {
        // A slice ends where the next mark begins, and the last one ends with the list.
        const size_t end = m + 1 < marks.size() ? marks[m + 1].at : members.direct.size();
        for (size_t i = marks[m].at; i < end && i < members.direct.size(); ++i) {
            EntData* e = members.direct[i];
            // Anything in a slice that is not a curve stays untaken, so passOn delivers it to the
            // level as an entity of its own.
            if (!isCurve(e)) continue;
            taken.insert(e);
            ((marks[m].flags & 1) != 0 ? ignored : regions).push_back(e);
        }
    }
    deleteAll(ignored);
    passOn(ctx, members, taken, depth);
    ASurfClass* surface = SARNIX_SurfaceOfRecord(r);
    if (surface == nullptr) {
        deleteAll(regions);
        return;
    }
    // Comes before trimming, because trimmed() copies attributes from this surface to its result
    // and to the edge curves.
    SARNIX_ApplyHeader(ctx, surface, r.hdr);
    // The volume's marks stay in place until the volume itself is converted, so the latest mark
    // one depth up tells whose member this surface is.
    const bool inVolume = depth >= 1 && ctx.memberMarks.size() > size_t(depth - 1) &&
                          !ctx.memberMarks[size_t(depth - 1)].empty() &&
                          ctx.memberMarks[size_t(depth - 1)].back().owner == kClassVolume;
    if (inVolume) {
        if (ctx.volumeFaces.size() <= size_t(depth - 1)) ctx.volumeFaces.resize(size_t(depth));
        // Surface and region curves now belong to the parked face and are in no list.
        // SARNIX_ConvertVolume either keeps or deletes them.
        ctx.volumeFaces[size_t(depth - 1)].push_back({surface, std::move(regions)});
        return;
    }
    std::vector<EntData*> edges;
    // When trimming fails or there are no regions, the untrimmed surface goes on in its place.
    if (ASurfClass* t = trimmed(surface, regions, edges)) {
        delete surface;
        surface = t;
    }
    deleteAll(regions);
    SarnixMembers& here = SARNIX_Level(ctx, depth);
    here.all.insert(here.all.end(), edges.begin(), edges.end());
    SARNIX_SetEntityValues(ctx, surface, r.hdr, depth);
}

void SARNIX_ConvertVolume(SarnixReadContext& ctx, const volume& r, SarnixMembers& members, int depth)
{
    std::vector<SarnixReadContext::MemberMark> marks;
    if (ctx.memberMarks.size() > size_t(depth)) marks.swap(ctx.memberMarks[size_t(depth)]);
    std::vector<SarnixReadContext::VolumeFace> faces;
    if (ctx.volumeFaces.size() > size_t(depth)) faces.swap(ctx.volumeFaces[size_t(depth)]);
    // The boundary curves: the curves the members of kind 1 made.
    std::vector<CurveClass*> boundaries;
    for (size_t m = 0; m < marks.size(); ++m) {
        // Flag 1 marks a boundary curve. The output of the other members is left to passOn, apart
        // from the surfaces, which wait in volumeFaces.
        if (marks[m].flags != 1 || marks[m].owner != kClassVolume) continue;
        const size_t end = m + 1 < marks.size() ? marks[m + 1].at : members.direct.size();
        for (size_t i = marks[m].at; i < end && i < members.direct.size(); ++i)
            if (auto* c = dynamic_cast<CurveClass*>(members.direct[i])) boundaries.push_back(c);
    }
    // Held back from passOn because the boundaries are added to the level further down; otherwise
    // they would be listed twice.
    std::unordered_set<const EntData*> taken(boundaries.begin(), boundaries.end());
    passOn(ctx, members, taken, depth);
    SarnixMembers& here = SARNIX_Level(ctx, depth);
    std::vector<EntData*> finals, edges;
    for (SarnixReadContext::VolumeFace& face : faces) {
        auto* surface = static_cast<ASurfClass*>(face.surface);
        if (face.regions.empty()) {
            if (surface->m_flags.type == ENT_FREEFORM_SURFACE) {
                finals.push_back(surface);
                // Cleared because the surface itself is now a final face; the clean-up loop below
                // would otherwise delete it.
                face.surface = nullptr;
            }
            continue;
        }
        std::vector<CurveClass*> uv;
        // The cast holds because SARNIX_ConvertSurface stores only entities that passed isCurve.
        for (EntData* e : face.regions) uv.push_back(static_cast<CurveClass*>(e));
        const std::vector<long> found = SARNIX_MatchBoundaries(surface, uv, boundaries, true);
        // A face whose regions all run along the boundaries is made again
        // from them when it is a plane; a curved face keeps its surface,
        // trimmed by its regions.
        const bool everyOne = std::find(found.begin(), found.end(), -1L) == found.end();
        // One unmatched region is enough to choose trimming: matches 2, 0, -1 lead to a trimmed
        // surface, while 2, 0, 1 on a plane lead to a face made from the boundaries.
        if (!everyOne || !planar(surface)) {
            if (ASurfClass* t = trimmed(surface, face.regions, edges)) finals.push_back(t);
            continue;
        }
        qozList bounds;
        std::vector<EntData*> used;
        for (long b : found) {
            EntData* c = boundaries[size_t(b)];
            // Two regions can match the same boundary, and the curve must enter the profile once:
            // matches 2, 0, 2 give the two curves 2 and 0.
            if (std::find(used.begin(), used.end(), c) != used.end()) continue;
            used.push_back(c);
            bounds.Add(c);
        }
        std::unique_ptr<ASurfClass> planar(SURFU_GetNewSurface(ASURF_PROFILE));
        ENTU_CopyLayerFonts(surface, planar.get());
        planar->Color(surface->Color());
        if (PROF_MakePlanarSurface(&bounds, planar.get(), nullptr, 1) == 0) continue;
        planar->m_flags.subType = ASURF_PROFILE;
        // Done only after the face was made, so a failed attempt leaves the curves unmarked. A
        // curve shared by two faces gets a link to each.
        for (EntData* c : used) {
            markDerived(c);
            LINK_AddPCLink(c, planar.get(), LINK_PROFILE, 0, 1);
        }
        finals.push_back(planar.release());
    }
    // The member surfaces give way to the faces made from them; the region
    // curves were only their trimming.
    for (SarnixReadContext::VolumeFace& face : faces) {
        delete face.surface;
        deleteAll(face.regions);
    }
    // Trim edges go only into `all`, since they belong to their faces. The boundaries go into
    // `direct` too, and so remain visible as members to an enclosing record.
    here.all.insert(here.all.end(), edges.begin(), edges.end());
    for (CurveClass* c : boundaries) {
        here.all.push_back(c);
        here.direct.push_back(c);
    }
    if (finals.empty()) return;
    if (ctx.autoHeal != 0) {
        auto solid = std::make_unique<SolidClass>();
        solid->m_flags.subType = kSolidFromFaces;
        solid->data.options[0] = 1;
        solid->data.values[0] = kStitchGap;
        solid->data.values[1] = 1.0;
        solid->data.values[2] = kStitchGap;
        qozList list;
        for (EntData* f : finals) list.Add(f);
        // Success needs both the return value 1 and a count of exactly one item; faces that fall
        // into several pieces are not accepted as a solid.
        const bool stitched = GEI_SolidFromFaces(&list, solid.get(), 0, 0, 0, 0, 1, kStitchGap, kStitchGap, 0) == 1 &&
                              GEI_CountItems(solid.get(), 1) == 1;
        ENTITY* body = stitched ? GEI_GetEntity(solid.get()) : nullptr;
        // The order matters: the cast to BODY is reached only after Kind has confirmed the type. A
        // body that is not closed is refused, and the faces are grouped instead.
        const bool sound = body != nullptr && body->Kind() == KernelKind::Body && GEI_CheckEntity(body) != 0 &&
                           GEI_ClosedBody(static_cast<BODY*>(body), 0) != 0;
        // A volume of one face that makes no closed solid is a surface, and
        // is read as one without a word; more faces were meant as a solid.
        if (!sound && finals.size() > 1) ++ctx.solidsKeptOut;
        if (sound) {
            for (EntData* f : finals) {
                markDerived(f);
                LINK_AddPCLink(f, solid.get(), LINK_SOLID_SURFACE, 0, 1);
                // The faces now belong to the solid, so they are left out of `direct`, where they
                // would count as separate members. No face is marked or linked before the solid is
                // accepted, so the group below gets them unchanged.
                here.all.push_back(f);
            }
            EntData* made = solid.release();
            SARNIX_SetEntityValues(ctx, made, r.hdr, depth);
            // Set after the header values, so the colour of the first face is the one applied
            // last.
            made->Color(finals.front()->Color());
            return;
        }
    }
    GroupClass* group = nullptr;
    if (kx_Group("Volume", &group) != 0 || group == nullptr) {
        // Without a group the faces are delivered one by one, in `direct` as well, so that none is
        // lost.
        for (EntData* f : finals) {
            here.all.push_back(f);
            here.direct.push_back(f);
        }
        return;
    }
    for (EntData* f : finals) {
        kx_GroupAdd(f, group);
        // Records the face as owned by a group, and `direct` is skipped for the same reason as
        // with a solid.
        ctx.groupMembers.insert(f);
        here.all.push_back(f);
    }
    group->Regen();
    SARNIX_SetEntityValues(ctx, group, r.hdr, depth);
}
