// The tangent Coons patch and its cross curves.
#include "entities/surfaces/tangent_coons.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_queries.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"

namespace {

// Both sorting steps take this one tolerance, so ends that chain while the sides are ordered are
// judged alike when their directions are settled.
constexpr double kChainTolerance = 0.001;

using Owned = std::vector<std::unique_ptr<EntData>>;

Pt3D scaled(const Pt3D& v, double s)
{
    Pt3D out;
    V3ScalMult(s, v, &out);
    return out;
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unit length, so that a blend of two such tangents is weighted by the fraction alone and not by
// how fast each curve runs through its parameter. The parameter here is the curve's own, not an
// arc-length fraction.
Pt3D tangentAt(CurveClass* curve, double t)
{
    Pt3D p, d;
    curve->CalcOnePoint(2, t, &p, &d);
    d.normalize();
    return d;
}

// The side a parent gives: a copy of a curve, or a copy of the surface's
// edge whose id the patch keeps for the parent's place.
CurveClass* sideOf(ASurfClass* patch, EntData* parent, long place, Owned& owned)
{
    if (parent == nullptr) return nullptr;
    CurveClass* source = nullptr;
    if (parent->ClassType() == 1) {
        source = dynamic_cast<CurveClass*>(parent);
    } else if (ASurfClass* surface = SURF_Cast(parent)) {
        // The ids are kept as doubles and cut to whole numbers before they are compared. Places
        // count from 0, so the third parent, place 2, reads R3; a surface at place 5 or later has
        // no id and gives no side.
        const KernelSurfaceBlock& b = patch->Block();
        const double ids[5] = {b.R1, b.R2, b.R3, b.R4, b.R5};
        if (place > 4) return nullptr;
        const long id = static_cast<long>(ids[place]);
        // The edge curves may not have been built yet, so an absent or empty list is filled by
        // working out the display first. The loop still tests the list for null, and the first
        // edge with the wanted id ends it.
        if (surface->EdgeCurves() == nullptr || surface->EdgeCurves()->Count() == 0) surface->CalcDisplayPts(1, 0.0);
        qozList* edges = surface->EdgeCurves();
        for (long i = 0; source == nullptr && edges != nullptr && i < edges->Count(); ++i) {
            auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(edges->Data(i)));
            if (c != nullptr && c->EdgeId() == id) source = c;
        }
    }
    if (source == nullptr) return nullptr;
    // The patch works on a copy because SURFU_TangentCoons later orders and turns its sides, which
    // must not change the parent drawn on its own. `owned` frees the copy; the pointer returned
    // only borrows it.
    auto* copy = dynamic_cast<CurveClass*>(source->Copy(Matrix4()));
    if (copy != nullptr) owned.emplace_back(copy);
    return copy;
}

}  // namespace

Pt3D ProjectToFacets(ASurfClass* surface, const Pt3D& point)
{
    FacetStruct* facets = nullptr;
    DPt3D* vertices = nullptr;
    long nv = 0, nf = 0;
    if (surface == nullptr || !SURFU_GetFacetPtr(surface, &facets, &nv, &nf, nullptr, &vertices, nullptr, 0) ||
        facets == nullptr || vertices == nullptr)
        return point;
    // Starts as the point itself, so a search that finds no foot returns a distance of zero to the
    // caller. A foot 1000 or more away is not taken either.
    Pt3D result = point;
    double best = 1000;
    for (long i = 0; i < nf; ++i) {
        const FacetStruct& f = facets[i];
        const int corners = f.vIndex[3] >= 0 ? 4 : 3;
        bool valid = true;
        // An index outside the vertex array drops the whole facet before any of its corners is
        // read.
        for (int k = 0; k < corners; ++k) valid = valid && f.vIndex[k] >= 0 && f.vIndex[k] < nv;
        if (!valid) continue;
        // A facet is split as a fan from corner 0: four corners give the triangles 0-1-2 and
        // 0-2-3, three corners just the first.
        for (int k = 1; k + 1 < corners; ++k) {
            Pt3D tri[3] = {Pt3D(vertices[f.vIndex[0]]), Pt3D(vertices[f.vIndex[k]]), Pt3D(vertices[f.vIndex[k + 1]])};
            const Pt3D n = V3TriNormal(tri[0], tri[1], tri[2]);
            // A triangle without area has no normal, hence no plane to project onto.
            if (n.length() == 0) continue;
            const Pt3D foot = V3ProjPtPlane(point, n, tri[0]);
            if (!GEOMU_PtInTriangle(foot, tri)) continue;
            const double d = (foot - point).length();
            if (d < best) {
                best = d;
                result = foot;
                // A foot this close is as good as on the facet, so the remaining facets are not
                // searched.
                if (d < 0.00001) return result;
            }
        }
    }
    return result;
}

Pt3D GetSurfSlope(const Pt3D& point, const Pt3D& du, const Pt3D& dv, const Pt3D& edgeTangent, ASurfClass* surface)
{
    const Pt3D e = edgeTangent.normal();
    // The absolute cosines of the angles to the edge, so the sense of either derivative does not
    // matter. With the edge along x, du = (2,0,0) and dv = (0,3,0), they are 1 and 0 and dv is
    // taken. A tie also takes dv.
    const double alongU = std::fabs(dot(du.normal(), e)), alongV = std::fabs(dot(dv.normal(), e));
    Pt3D slope = alongU < alongV ? du : dv;
    // Only the probe is brought to a fixed length of 0.1. The slope returned keeps the length of
    // the derivative, which GetTangentCurve compares with the chord.
    const Pt3D step = scaled(slope.normal(), 0.1);
    const Pt3D ahead = point + step, behind = point - step;
    // A point beyond the edge has no facet under it and stays where it is.
    if ((ProjectToFacets(surface, ahead) - ahead).length() > (ProjectToFacets(surface, behind) - behind).length())
        slope.negate();
    return slope;
}

ASurfClass* GetSurfaceFromEdge(CurveClass* edge, qozList& parents)
{
    if (edge == nullptr) return nullptr;
    // Parents are tried in list order, so where two surfaces share the edge the earlier one is
    // returned. Curves among the parents are passed over by the cast.
    for (long i = 0; i < parents.Count(); ++i) {
        ASurfClass* surface = SURF_Cast(static_cast<EntData*>(parents.Data(i)));
        if (surface == nullptr) continue;
        bool on = true;
        // Four samples by arc length; one that lies too far off rules the surface out at once,
        // which keeps a surface that merely touches an end of the edge from being chosen.
        for (double f : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
            Pt3D p, closest;
            CURVE_EvalAtPercentLength(edge, f, nullptr, &p, nullptr);
            double u = 0, v = 0;
            long id = -1;
            if (GEI_FindClosestPoint(surface, p, &closest, &u, &v, &id) && (closest - p).length() > kCoonsOnSurface) {
                on = false;
                break;
            }
        }
        if (on) return surface;
    }
    return nullptr;
}

CurveClass* GetTangentCurve(CurveClass* railA, CurveClass* railB, CurveClass* firstSide, CurveClass* lastSide,
                            double t, qozList& parents)
{
    if (railA == nullptr || railB == nullptr || firstSide == nullptr || lastSide == nullptr) return nullptr;
    Pt3D pA, tA, pB, tB;
    CURVE_EvalAtPercentLength(railA, t, nullptr, &pA, &tA);
    CURVE_EvalAtPercentLength(railB, t, nullptr, &pB, &tB);
    tA.normalize();
    tB.normalize();
    // The surfaces depend on the rails and not on t, so for one pair of rails the result is null
    // at every fraction or at none.
    ASurfClass* sA = GetSurfaceFromEdge(railA, parents);
    ASurfClass* sB = GetSurfaceFromEdge(railB, parents);
    if (sA == nullptr && sB == nullptr) return nullptr;
    Pt3D startHandle, endHandle, nearest, du, dv;
    if (sA != nullptr) {
        GEI_SurfaceDerivatives(sA, pA, &nearest, &du, &dv);
        startHandle = pA + GetSurfSlope(pA, du, dv, tA, sA);
    } else {
        Pt3D blend;
        V3LinComb(1 - t, tangentAt(lastSide, 0), t, tangentAt(firstSide, 0), &blend);
        startHandle = pA + blend;
    }
    if (sB != nullptr) {
        GEI_SurfaceDerivatives(sB, pB, &nearest, &du, &dv);
        // The slope points off sB, so it is subtracted: both handles then point the way the curve
        // travels, off sA at its start and onto sB at its end.
        endHandle = pB - GetSurfSlope(pB, du, dv, tB, sB);
    } else {
        Pt3D blend;
        V3LinComb(1 - t, tangentAt(lastSide, 1), t, tangentAt(firstSide, 1), &blend);
        endHandle = pB + blend;
    }
    // A slope longer than the chord is scaled by half the chord, keeping
    // the proportion of slopes along the patch.
    const double chord = (pA - pB).length();
    if ((startHandle - pA).length() > chord) startHandle = pA + scaled(startHandle - pA, 0.5 * chord);
    if ((endHandle - pB).length() > chord) endHandle = pB + scaled(endHandle - pB, 0.5 * chord);
    // The two end points come first and their handles after them, the start's before the end's.
    // m_slopeStart marks index 2 as the first handle, and SURFU_TangentCoons reads the four back
    // in this order.
    const Pt3D def[4] = {pA, pB, startHandle, endHandle};
    auto* curve = new BSplClass(def, 4, BSPL_BEZIER);
    curve->AssignPts(def, 4);
    curve->m_slopeStart = 2;
    curve->Regen();
    return curve;
}

short SURFU_TangentCoons(ASurfClass* surface, qozList* parents)
{
    if (surface == nullptr || parents == nullptr) return 0;
    KernelSurfaceBlock& block = surface->Block();
    // The raised value is stored before the sides are checked, so it stays even when the result is
    // 0. At least 2 also keeps the divisor n - 1 below from being zero. A fraction is cut off: 4.9
    // gives 4 curves.
    if (block.R6 < 2.0) block.R6 = 2.0;
    const long n = static_cast<long>(block.R6);
    Owned owned;
    qozList sides;
    // The index handed on counts every parent, also those that give no side, since it selects the
    // edge id.
    for (long i = 0; i < parents->Count(); ++i)
        if (CurveClass* side = sideOf(surface, static_cast<EntData*>(parents->Data(i)), i, owned)) sides.Add(side);
    if (sides.Count() != 4) return 0;
    qozList sorted;
    CURVE_SortList(&sides, &sorted, kChainTolerance, 1);
    CURVE_SortDirections(&sorted, kChainTolerance);
    if (sorted.Count() != 4) return 0;
    CurveClass* s[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = dynamic_cast<CurveClass*>(static_cast<EntData*>(sorted.Data(k)));
        if (s[k] == nullptr) return 0;
    }
    // S0 and S2 then run from the S3 side to the S1 side, S1 and S3 from
    // the S0 side to the S2 side.
    s[2]->Direction(0);
    s[3]->Direction(0);
    // A family: its first curve, the cross curves between two rails (the
    // two other sides lending their tangents where a rail has no
    // neighbouring surface), its last curve.
    const auto family = [&](qozList& out, CurveClass* begin, CurveClass* end, CurveClass* railA, CurveClass* railB,
                            CurveClass* firstSide, CurveClass* lastSide) {
        out.Add(begin);
        // With n = 4 the cross curves lie at 1/3 and 2/3; with n = 2 there are none and the family
        // is its two sides.
        for (long i = 1; i <= n - 2; ++i)
            if (CurveClass* c = GetTangentCurve(railA, railB, firstSide, lastSide, double(i) / (n - 1), *parents)) {
                owned.emplace_back(c);
                out.Add(c);
            }
        out.Add(end);
    };
    qozList first, second;
    family(first, s[0], s[2], s[3], s[1], s[0], s[2]);
    family(second, s[3], s[1], s[0], s[2], s[1], s[3]);
    // The second family is pulled through the first: each of its cross
    // curves passes through the first family's curves at its own fraction.
    const long m = first.Count(), g = second.Count();
    for (long j = 1; j + 1 < g; ++j) {
        auto* v = dynamic_cast<BSplClass*>(static_cast<EntData*>(second.Data(j)));
        if (v == nullptr || v->GetNumDefPts() != 4) continue;
        const double fraction = double(j) / (g - 1);
        // Read before AssignPts below replaces the points; the handles are needed again once the
        // curve has its new points.
        const Pt3D p = v->GetPts(0), q = v->GetPts(1), h0 = v->GetPts(2), h1 = v->GetPts(3);
        std::vector<Pt3D> points(static_cast<size_t>(m));
        // The ends stay where they were: v starts and ends on the first family's outer sides at
        // this same fraction.
        points[0] = p;
        points[static_cast<size_t>(m - 1)] = q;
        for (long k = 1; k + 1 < m; ++k) {
            auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(first.Data(k)));
            if (c != nullptr) CURVE_EvalAtPercentLength(c, fraction, nullptr, &points[static_cast<size_t>(k)], nullptr);
        }
        v->AssignPts(points.data(), m);
        v->m_slopeStart = 0;
        v->BezAutoSlopes(1);
        // The automatic slopes are expected to add one handle for each point. With m = 4, the
        // points are 0 to 3 and the handles 4 to 7, so the two end handles set below are 4 and 7.
        // With any other count these indexes would not fit, and the curve is left as it is.
        if (v->GetNumDefPts() != 2 * m) continue;
        // The automatic end slopes give way to those of the neighbouring surfaces, scaled by half
        // the first and last span, since the curve now has shorter spans than the single one its
        // handles were made for.
        v->SetPts(m, p + scaled(h0 - p, 0.5 * (points[0] - points[1]).length()));
        v->SetPts(2 * m - 1, q + scaled(h1 - q, 0.5 * (points[static_cast<size_t>(m - 1)] - points[static_cast<size_t>(m - 2)]).length()));
        v->Regen();
    }
    // The net is fitted while `owned` still holds the copies and cross curves; they are freed on
    // return, so nothing may keep pointers from these lists.
    return GEI_NetSurface(&first, &second, surface, 1) ? 1 : 0;
}
