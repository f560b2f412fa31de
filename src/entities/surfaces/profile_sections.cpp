// The profile-copy section generators of revolved, swept and two-rail
// surfaces.
#include "entities/surfaces/profile_sections.h"

#include <new>

#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "entities/core/entity_utils.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/point.h"
#include "entities/surfaces/section_fit.h"
#include "kernel/kernel.h"

namespace {

// Rail points that close are one point: the section degenerates there.
constexpr double kMeeting = 1e-6;

// A slot that is empty or holds something other than a curve gives null, which the generators turn
// into no section. The slot number itself is not checked.
CurveClass* curveIn(SurfRules* rules, int slot)
{
    return rules != nullptr ? dynamic_cast<CurveClass*>(rules->parents[slot]) : nullptr;
}

Matrix4 translation(const Pt3D& v)
{
    Matrix4 m;
    m.translate(v.x, v.y, v.z);
    return m;
}

Matrix4 scaling(double s)
{
    Matrix4 m;
    m.scale(s);
    return m;
}

// The rotation about `centre` turning direction a onto b.
Matrix4 turnAbout(const Pt3D& centre, const Pt3D& a, const Pt3D& b)
{
    // The leftmost factor acts first: the centre goes to the origin, the turn leaves it there, and
    // the last factor takes it back.
    return translation(centre.neg()) * Matrix4(a, b) * translation(centre);
}

CurveClass* pointSection(Pt3D p) { return new (std::nothrow) PointClass(p); }

bool fullCircle(EntData* e)
{
    auto* c = dynamic_cast<CircleClass*>(e);
    return c != nullptr && c->Angle() == 360.0;
}

bool fullEllipse(EntData* e)
{
    auto* c = dynamic_cast<EllipseClass*>(e);
    return c != nullptr && c->IsFull();
}

// The circle on the diameter a-b whose plane has the given normal.
CurveClass* diameterCircle(const Pt3D& a, const Pt3D& b, const Pt3D& normal)
{
    auto* c = new (std::nothrow) CircleClass();
    if (c == nullptr) return nullptr;
    c->m_flags.SetSubType(7);
    const Pt3D ends[2] = {a, b};
    c->AssignPts(ends, 2);
    c->SetAxis(normal);
    // Until the circle has regenerated it belongs to this function, so a failure deletes it here;
    // after that the caller owns it.
    if (!c->Regen()) {
        delete c;
        return nullptr;
    }
    return c;
}

CurveClass* copyOf(CurveClass* profile, const Matrix4& m)
{
    return dynamic_cast<CurveClass*>(profile->Copy(m));
}

// The bounded foot of p on the curve and its parameter.
bool footOn(CurveClass* c, const Pt3D& p, Pt3D* foot, double* u)
{
    *u = 0;
    return c->ProjectPoint(0, p, foot, nullptr, u) != 0;
}

}  // namespace

// The result is 1 even for a null curve, which leaves both outputs untouched, so it cannot serve
// as a success test.
short GetPointSlope(CurveClass* c, short byLength, double t, Pt3D* point, Pt3D* tangent)
{
    if (c == nullptr) return 1;
    if (byLength == 0) {
        c->CalcOnePoint(1, t, point, tangent);
        return 1;
    }
    double u = 0;
    // On a curve 80 long, t 0.25 asks for the point 20 along it. When that lookup fails, t is
    // taken as a plain parameter instead.
    if (!c->CalcPointAtLength(c->GetCurveLength(0, 1) * t, point, tangent, &u)) c->CalcOnePoint(1, t, point, tangent);
    return 1;
}

CurveClass* GetSORSection(double t, SurfRules* rules)
{
    CurveClass* profile = curveIn(rules, 0);
    CurveClass* axis = curveIn(rules, 1);
    Pt3D P, F, D;
    double u = -10;
    if (profile == nullptr || axis == nullptr || !profile->CalcOnePoint(1, t, &P, nullptr)) return nullptr;
    if (!axis->ProjectPoint(1, P, &F, &D, &u) || !D.normalize()) return nullptr;
    // A profile point on the axis has no circle to run round. Written as a negated comparison, the
    // test also turns away a distance that is not a number.
    if (!((F - P).length() > rules->tolerance)) return nullptr;
    double angle = rules->value1;
    // A turn of -90 about D equals one of 90 about the opposite axis. The flip must come before X
    // is derived, because the frame is built from D.
    if (angle < 0) {
        D.negate();
        angle = -angle;
    }
    Pt3D X, Y;
    GEOMU_AxisFromNormal(D, &X, &Y);
    Pt3D pts[2] = {F, P};
    return CIRCLE_Create2PtAngle(pts, D, X, angle, 2);
}

CurveClass* GetSweepSection(double t, SurfRules* rules)
{
    CurveClass* profile = curveIn(rules, 0);
    CurveClass* path = curveIn(rules, 1);
    // The order matters: parents[0] is dereferenced only once profile is known to be non-null,
    // which also proves that rules is.
    if (profile == nullptr || path == nullptr || rules->parents[0]->m_flags.type == ENT_FREEFORM_SURFACE) return nullptr;
    Pt3D P, T, S0, n;
    if (!path->CalcOnePoint(1, t, &P, &T) || !profile->CalcOnePoint(1, 0.0, &S0, nullptr)) return nullptr;
    GEOMU_NormFromEntity(profile, &n);
    // The profile's start goes to the origin, its normal is turned onto the path's tangent, and
    // the start then lands on the path point. Each section is made from the unmoved profile, so
    // errors do not add up along the path.
    return copyOf(profile, translation(S0.neg()) * Matrix4(n, T) * translation(P));
}

CurveClass* GetSweep2Section3(double t, SurfRules* rules)
{
    CurveClass* rail1 = curveIn(rules, 0);
    CurveClass* rail2 = curveIn(rules, 1);
    CurveClass* profile = curveIn(rules, 2);
    if (rail1 == nullptr || rail2 == nullptr || profile == nullptr) return nullptr;
    double t1 = t, e1 = 0, t2 = t, e2 = 0;
    // A reversed rail is read from its far end: t 0.25 becomes 0.75, and its reference end, used
    // below to locate the rail on the profile, becomes fraction 1.
    if (rules->value1 > 0.1) t1 = 1 - t, e1 = 1;
    if (rules->value2 > 0.1) t2 = 1 - t, e2 = 1;
    Pt3D R1, T1, R2, T2;
    if (fullCircle(profile)) {
        GetPointSlope(rail1, 1, t, &R1, &T1);
        GetPointSlope(rail2, 1, t, &R2, &T2);
        if ((R1 - R2).length() < kMeeting) return pointSection(R1);
        const Pt3D D = (R1 - R2).normal();
        // The double cross product leaves the part of the rail's tangent that is perpendicular to
        // the chord, so the circle's plane contains both rail points.
        return diameterCircle(R1, R2, D ^ (D ^ T1).normal());
    }
    Pt3D n;
    CURVE_GetPlane(profile, &n, nullptr);
    GetPointSlope(rail1, 1, t1, &R1, &T1);
    GetPointSlope(rail2, 1, t2, &R2, &T2);
    Pt3D Ra, Ta, Rb, Tb, S, E;
    GetPointSlope(rail1, 1, e1, &Ra, &Ta);
    GetPointSlope(rail2, 1, e2, &Rb, &Tb);
    double uS = 0, u2 = 0;
    // The feet of the two rail ends show which profile points ride on which rail. Copying keeps
    // parameters, so u2 finds the second of these points again on the moved copy.
    if (!footOn(profile, Ra, &S, &uS) || !footOn(profile, Rb, &E, &u2)) return nullptr;
    if ((R1 - R2).length() < kMeeting) return pointSection(R1);
    T1.normalize();
    T2.normalize();
    n.normalize();
    // A plane's normal may come with either sign. Comparing it with the tangent at the rail's
    // reference end, not at t, gives all sections the same choice.
    if (n.x * Ta.x + n.y * Ta.y + n.z * Ta.z < 0) n.negate();
    const double span = (S - E).length();
    if (span < kMeeting) return nullptr;
    const Pt3D D = (R1 - R2).normal();
    const Pt3D W = (D ^ (D ^ T1)).normal();
    // With the feet 20 apart and the rail points 30 apart the scale is 1.5. S is at the origin
    // while scaling and turning act, so it ends exactly on R1.
    CurveClass* K = copyOf(profile, translation(S.neg()) * scaling((R1 - R2).length() / span) * Matrix4(n, W) *
                                        translation(R1));
    if (K == nullptr) return nullptr;
    Pt3D Q;
    // Matching the normals leaves the copy free to spin about R1. This turn points its second foot
    // at R2, and the scale has already made the distance right.
    if (K->CalcOnePoint(1, u2, &Q, nullptr)) K->Modify(3, turnAbout(R1, (Q - R1).normal(), (R2 - R1).normal()), nullptr);
    Pt3D pa, pb;
    double d = 0;
    // Only a measured gap above 0.001 rejects the copy; if the distance cannot be computed, the
    // copy is kept.
    if (GEI_EntityDistance(rail2, K, &pa, &pb, &d) && d > 0.001) {
        delete K;
        return nullptr;
    }
    return K;
}

CurveClass* GetSweep2Section2(double t, SurfRules* rules)
{
    CurveClass* rail1 = curveIn(rules, 0);
    CurveClass* rail2 = curveIn(rules, 1);
    CurveClass* profile = curveIn(rules, 2);
    if (rail1 == nullptr || rail2 == nullptr || profile == nullptr) return nullptr;
    Pt3D R1, T1, R2;
    if (fullCircle(profile) || fullEllipse(profile)) {
        if (!rail1->CalcOnePoint(1, t, &R1, &T1)) return nullptr;
        double u = 0;
        // The second point is the foot of R1 on the other rail, so the rails need not run at the
        // same pace. The point at the same t stands in when there is no foot.
        if (!footOn(rail2, R1, &R2, &u)) rail2->CalcOnePoint(1, t, &R2, nullptr);
        if ((R1 - R2).length() < kMeeting) return pointSection(R1);
        const Pt3D chord = R2 - R1;
        const Pt3D normal = (chord ^ (T1 ^ chord)).normal();
        if (fullCircle(profile)) return diameterCircle(R1, R2, normal);
        // The cast holds because a full circle has already returned, which leaves only the full
        // ellipse.
        auto* e = static_cast<EllipseClass*>(profile);
        const double ratio = e->MajorRadius() > 0 ? e->MinorRadius() / e->MajorRadius() : 1.0;
        // The chord becomes the major axis: a chord of 8 gives a half axis of 4, and a ratio of
        // 0.5 a minor half axis of 2.
        const Pt3D half(chord.x / 2, chord.y / 2, chord.z / 2);
        auto* made = new (std::nothrow) EllipseClass(R1 + half, half, normal, ratio, 0, 360, 2);
        return made;
    }
    Pt3D A0, T10, B0;
    if (!rail1->CalcOnePoint(1, 0.0, &A0, &T10) || !rail2->CalcOnePoint(1, 0.0, &B0, nullptr)) return nullptr;
    // The gap between the rail starts is the divisor of the scale below, so it must not vanish.
    if ((A0 - B0).length() < kMeeting) return pointSection(A0);
    if (!rail1->CalcOnePoint(1, t, &R1, &T1) || !rail2->CalcOnePoint(1, t, &R2, nullptr)) return nullptr;
    // Rails that meet here would scale the copy to nothing: a point stands
    // for it, as in the arc-length form.
    if ((R1 - R2).length() < kMeeting) return pointSection(R1);
    Pt3D n;
    CURVE_GetPlane(profile, &n, nullptr);
    if (n.x * T10.x + n.y * T10.y + n.z * T10.z < 0) n.negate();
    Pt3D foot;
    double u = 0;
    // Only the parameter u is used later, to find on the copy the point that belongs on the second
    // rail.
    if (!footOn(profile, B0, &foot, &u)) return nullptr;
    // The scale is the rails' gap at t over their gap at the start: 5 over 10 halves the profile.
    // The pivot is the first rail's start, not a foot on the profile.
    CurveClass* K = copyOf(profile, translation(A0.neg()) * scaling((R1 - R2).length() / (A0 - B0).length()) *
                                        Matrix4(n, T1) * translation(R1));
    if (K == nullptr) return nullptr;
    Pt3D Q;
    if (K->CalcOnePoint(1, u, &Q, nullptr)) K->Modify(3, turnAbout(R1, (Q - R1).normal(), (R2 - R1).normal()), nullptr);
    Pt3D end, start;
    // Either end of the copy may be the one on the second rail, since the profile can be drawn in
    // either direction. An end that cannot be evaluated counts as missing it.
    const bool atEnd = K->CalcOnePoint(1, 1.0, &end, nullptr) && (end - R2).length() <= 0.01;
    const bool atStart = K->CalcOnePoint(1, 0.0, &start, nullptr) && (start - R2).length() <= 0.01;
    if (!atEnd && !atStart) {
        delete K;
        return nullptr;
    }
    return K;
}
