// The conic section generators of the polygon surfaces and the hold line.
#include "entities/surfaces/conic_sections.h"

#include <new>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/section_fit.h"
#include "kernel/kernel.h"

namespace {

// The room of every curve-plane intersection.
constexpr short kCuts = 9;

// Reads one parent slot as a curve. Null rules, an empty slot and an entity of another kind all
// come out as null, which spinePlane and nearestCut turn into a failure, so the generators need no
// check of their own for each curve slot.
CurveClass* curveIn(SurfRules* rules, int slot)
{
    return rules != nullptr ? dynamic_cast<CurveClass*>(rules->parents[slot]) : nullptr;
}

// The plane normal to the spine at t: its point and unit normal.
bool spinePlane(CurveClass* spine, double t, Pt3D* P, Pt3D* N)
{
    // The order matters: CalcOnePoint fills N before it is normalised, and a spine point without a
    // usable direction gives no plane.
    return spine != nullptr && spine->CalcOnePoint(1, t, P, N) && N->normalize();
}

// The crossing of the curve with the plane nearest the spine point.
bool nearestCut(CurveClass* curve, const Pt3D& P, const Pt3D& N, Pt3D* out)
{
    if (curve == nullptr) return false;
    Pt3D cuts[kCuts];
    // Goes in as the room of the array and comes back as the number of crossings.
    short count = kCuts;
    if (!CURVE_PlnIntersection(curve, P, N, cuts, &count) || count <= 0) return false;
    // A curve may cross the plane more than once, as a closed one does; the crossing nearest the
    // spine point keeps the section on the spine's side. The count is capped so that no more than
    // the array holds is read.
    V3GetClosestPt(P, cuts, count > kCuts ? kCuts : count, out);
    return true;
}

// The crossing of the line through a along da with the line through b
// along db.
bool apexOf(const Pt3D& a, const Pt3D& da, const Pt3D& b, const Pt3D& db, Pt3D* v)
{
    // Each line goes in as two points. With a = (0,0,0), da = (1,0,0), b = (2,3,0) and db =
    // (0,1,0) the lines meet at (2,0,0).
    Pt3D seg[4] = {a, a + da, b, b + db};
    return V3Intersect(seg, v, nullptr, 0, 1) != 0;
}

// The rho curve carries the rho as a percentage in its z: z = 50 at t gives 0.5. A missing curve
// or a failed evaluation gives -1 and does not end the section here.
double rhoAt(CurveClass* rhoCurve, double t)
{
    Pt3D r;
    if (rhoCurve == nullptr || !rhoCurve->CalcOnePoint(1, t, &r, nullptr)) return -1;
    return r.z / 100.0;
}

// The line A-B where the apex falls on the chord, else the conic with the rho.
CurveClass* conicOrLine(const Pt3D& a, const Pt3D& b, const Pt3D& v, double rho)
{
    // With the apex in line with the ends there is no triangle to shape a conic in, and the rho
    // goes unused.
    if (V3Colinear(a, v, b)) return new (std::nothrow) LineClass(a, b);
    const Pt3D pts[3] = {a, b, v};
    return CONIC_Create3Pt(pts, rho);
}

// The tangent kinds: A and B from two curves, the end tangents in the
// section plane and in the tangent planes of the two surfaces.
CurveClass* tangentSection(double t, SurfRules* rules, int curveA, int curveB, int surfA, int surfB, int rhoSlot,
                           int spineSlot)
{
    // Reads rules without a null check; both callers test it first.
    Pt3D P, N, A, B;
    if (!spinePlane(curveIn(rules, spineSlot), t, &P, &N)) return nullptr;
    if (!nearestCut(curveIn(rules, curveA), P, N, &A) || !nearestCut(curveIn(rules, curveB), P, N, &B)) return nullptr;
    Pt3D footA, footB, N1, N2;
    // The surfaces are asked at the cut points themselves, so the normals belong to the ends of
    // this section. A parent that is not a free-form surface ends the section here.
    if (!ProjectPt(rules->parents[surfA], A, &footA, &N1) || !ProjectPt(rules->parents[surfB], B, &footB, &N2))
        return nullptr;
    if (!((A - B).length() > rules->tolerance)) return nullptr;
    Pt3D V;
    // A direction square to both the surface normal and the plane normal lies in the tangent plane
    // and in the section plane. With N1 = (0,1,0) and N = (0,0,1) it is (1,0,0).
    if (!apexOf(A, N1 ^ N, B, N2 ^ N, &V)) return nullptr;
    return conicOrLine(A, B, V, rhoAt(curveIn(rules, rhoSlot), t));
}

}  // namespace

// Slots 0 and 1 hold the boundary curves, 2 the rho curve and 3 the spine. The end tangents run
// along the two axes of the section plane, X at A and Y at B, so swapping the boundary slots moves
// the apex to the opposite corner.
CurveClass* GetPolyRhoSection(double t, SurfRules* rules)
{
    if (rules == nullptr) return nullptr;
    const double rho = rhoAt(curveIn(rules, 2), t);
    Pt3D P, N, X, Y, A, B;
    if (!spinePlane(curveIn(rules, 3), t, &P, &N)) return nullptr;
    GEOMU_AxisFromNormal(N, &X, &Y);
    if (!nearestCut(curveIn(rules, 0), P, N, &A) || !nearestCut(curveIn(rules, 1), P, N, &B)) return nullptr;
    if ((A - B).length() < rules->tolerance) return nullptr;
    Pt3D V;
    if (!apexOf(A, X, B, Y, &V)) return nullptr;
    return conicOrLine(A, B, V, rho);
}

// The apex is read off the curve in slot 3 where the plane cuts it, so no tangents are crossed;
// the spine moves to slot 4 and the rho curve stays in slot 2.
CurveClass* GetPolyRhoSCSection(double t, SurfRules* rules)
{
    if (rules == nullptr) return nullptr;
    Pt3D P, N, A, B, V;
    if (!spinePlane(curveIn(rules, 4), t, &P, &N)) return nullptr;
    if (!nearestCut(curveIn(rules, 0), P, N, &A) || !nearestCut(curveIn(rules, 1), P, N, &B) ||
        !nearestCut(curveIn(rules, 3), P, N, &V))
        return nullptr;
    if (!((A - B).length() > rules->tolerance)) return nullptr;
    return conicOrLine(A, B, V, rhoAt(curveIn(rules, 2), t));
}

// Joins the two cuts with a straight line and takes no rho. Ends exactly the tolerance apart still
// make a section here, while the apex curve form refuses them.
CurveClass* GetPolyFlatSection(double t, SurfRules* rules)
{
    if (rules == nullptr) return nullptr;
    Pt3D P, N, A, B;
    if (!spinePlane(curveIn(rules, 3), t, &P, &N)) return nullptr;
    if (!nearestCut(curveIn(rules, 0), P, N, &A) || !nearestCut(curveIn(rules, 1), P, N, &B)) return nullptr;
    if (!((A - B).length() >= rules->tolerance)) return nullptr;
    return new (std::nothrow) LineClass(A, B);
}

// Puts a conic through four cuts. The ends come first, then the cuts of slot 3 and slot 2, in that
// order and not in slot order. Only the distance between the ends is checked against the
// tolerance.
CurveClass* GetPolySHSCSection(double t, SurfRules* rules)
{
    if (rules == nullptr) return nullptr;
    Pt3D P, N, pts[4];
    if (!spinePlane(curveIn(rules, 4), t, &P, &N)) return nullptr;
    if (!nearestCut(curveIn(rules, 0), P, N, &pts[0]) || !nearestCut(curveIn(rules, 1), P, N, &pts[1]) ||
        !nearestCut(curveIn(rules, 3), P, N, &pts[2]) || !nearestCut(curveIn(rules, 2), P, N, &pts[3]))
        return nullptr;
    if (!((pts[0] - pts[1]).length() > rules->tolerance)) return nullptr;
    return CONIC_Create4Pt(pts);
}

CurveClass* GetPolyTangentSection(double t, SurfRules* rules)
{
    return rules != nullptr ? tangentSection(t, rules, 4, 5, 0, 1, 2, 3) : nullptr;
}

CurveClass* GetPolyEdgeTangentSection(double t, SurfRules* rules)
{
    return rules != nullptr ? tangentSection(t, rules, 0, 1, 2, 3, 4, 5) : nullptr;
}

// Slot 0 holds the hold line, slots 1 and 2 the two bodies. value1 is the ball radius, while
// value2 and value3 are the ids each closest-point search starts from.
CurveClass* GetHoldLineSection(double t, SurfRules* rules)
{
    if (rules == nullptr) return nullptr;
    EntData* first = rules->parents[1];
    EntData* second = rules->parents[2];
    Pt3D H;
    CurveClass* hold = curveIn(rules, 0);
    if (hold == nullptr || first == nullptr || second == nullptr || !hold->CalcOnePoint(1, t, &H, nullptr))
        return nullptr;
    Pt3D Q1, S1, N1, Q2, S2, N2;
    double u = 0, v = 0;
    long id = static_cast<long>(rules->value2);
    if (!GEI_FindClosestPoint(first, H, &Q1, &u, &v, &id) || !GEI_SolidPtNorm(first, id, u, v, &S1, &N1))
        return nullptr;
    // The ball's centre: from the contact on the first body, out along its normal by the radius.
    // The second contact is sought from here and not from the hold line, so the first search must
    // come before it.
    const Pt3D M = Q1 + N1 * rules->value1;
    id = static_cast<long>(rules->value3);
    if (!GEI_FindClosestPoint(second, M, &Q2, &u, &v, &id) || !GEI_SolidPtNorm(second, id, u, v, &S2, &N2))
        return nullptr;
    const Pt3D n = V3TriNormal(S1, M, S2);
    Pt3D V;
    // Each end tangent is square to the ball's radius at that contact and lies in the plane of S1,
    // M and S2. With M at the origin, S1 = (1,0,0) and S2 = (0,1,0), the tangents meet at (1,1,0).
    if (!apexOf(S1, n ^ (M - S1), S2, n ^ (M - S2), &V)) return nullptr;
    return conicOrLine(S1, S2, V, 0.707);
}

// Hands back the list's own entry, not a new curve as the section generators do, so it is not the
// caller's to delete. With a repeated edge id the first one wins.
CurveClass* GetSpringCurve(ASurfClass* surface, long id)
{
    if (surface == nullptr || surface->EdgeCurves() == nullptr) return nullptr;
    qozList* edges = surface->EdgeCurves();
    CurveClass* last = nullptr;
    for (long i = 0; i < edges->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(edges->Data(i)));
        if (c == nullptr) continue;
        if (c->EdgeId() == id) return c;
        last = c;
    }
    return last;
}

// The type flag is tested as well as the cast, so a surface object of another type is refused too.
// The u and v of the foot are dropped.
short ProjectPt(EntData* e, Pt3D p, Pt3D* foot, Pt3D* normal)
{
    ASurfClass* s = SURF_Cast(e);
    if (s == nullptr || e->m_flags.type != ENT_FREEFORM_SURFACE) return 0;
    double u = 0, v = 0;
    return s->ProjectPt(p, &u, &v, foot, normal);
}
