// Assembly constraints and their regeneration.
#include "entities/solids/assembly.h"

#include <cmath>

#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/solids/regen_support.h"
#include "kernel/kernel.h"

namespace {

// Rebuilds the body of an assembly solid from the two parts it links to. ASSEMBLY_Regen picks a
// routine by options[0]; the routine measures a face or connection point on each part, copies the
// moving part's body into the assembly and shifts the copy, after a turn where directions matter.
// Face ids and parameters come from data, so the setters must run before a regeneration.
// GetConnection and GetSphereConnection work the other way, turning a model point into the codes
// that GetConnectPt resolves.
constexpr unsigned char kAssembly = 45;
enum : short { kMate = 1, kAlign = 2, kCoaxial = 3, kConcentric = 4, kConnection = 5, kInsert = 6 };
constexpr short kFacePlane = 1, kFaceAxial = 2, kFaceSphere = 3;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D times(const Pt3D& a, double k) { return Pt3D(a.x * k, a.y * k, a.z * k); }
Pt3D unit(const Pt3D& a)
{
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? times(a, 1.0 / l) : a;
}

Matrix4 translation(const Pt3D& d) { return MAT_Translation(d); }

// Turns the assembly's body about the centre of gravity g so that
// direction `from` comes onto `to`.
void turn(SolidClass* assembly, const Pt3D& g, const Pt3D& from, const Pt3D& to)
{
    GEI_XFormEntity(assembly, ASSEMBLY_TurnAbout(g, from, to));
}

SolidClass* movingPart(SolidClass* assembly)
{
    return SOLID_Cast(SOLIDREGEN_Parent(assembly, LINK_ASSEMBLY, 1));
}
SolidClass* fixedPart(SolidClass* assembly)
{
    return SOLID_Cast(SOLIDREGEN_Parent(assembly, LINK_ASSEMBLY, 2));
}

// The mate and the planar align: `opposite` mates (normals against each
// other), else aligns (normals the same way).
short placePlanar(SolidClass* assembly, SolidClass* source, bool opposite)
{
    SolidClass* moving = movingPart(assembly);
    SolidClass* fixed = fixedPart(assembly);
    if (moving == nullptr || fixed == nullptr) return 0;
    if (source == nullptr) source = moving;
    const SolidStruct& d = assembly->data;
    Pt3D a, na, b, nb;
    if (GEI_SolidPtNorm(source, d.firstRefId, d.values[1], d.values[2], &a, &na) == 0) return 0;
    if (GEI_SolidPtNorm(fixed, d.secondRefId, d.values[3], d.values[4], &b, &nb) == 0) return 0;
    na = unit(na);
    nb = unit(nb);
    // The source may be the assembly itself (the insert's second step):
    // its centre is measured before its body is replaced.
    const Pt3D g = source->GetCG();
    if (source != assembly) GEI_CopyEntity(source, assembly, 0);
    const double c = dot(na, nb);
    // Directions within about 0.26 degrees (cosine 0.99999) count as aligned and skip the turn.
    // For a mate the negated normal is brought onto the fixed one, so the faces end up against
    // each other.
    if (opposite ? c > -0.99999 : c < 0.99999) turn(assembly, g, opposite ? times(na, -1) : na, nb);
    Pt3D moved, movedNormal;
    // The turn has moved the face, so its point is measured again on the assembly's own body; the
    // copy must answer to the moving part's face id.
    if (GEI_SolidPtNorm(assembly, d.firstRefId, d.values[1], d.values[2], &moved, &movedNormal) == 0) return 0;
    const Pt3D q = V3ProjPtPlane(moved, nb, b);
    // The shift runs along the fixed normal alone: with normal (0, 0, 1), fixed point at z 10,
    // offset 5 and the moved point at (3, 4, 2), it is (0, 0, 13).
    GEI_XFormEntity(assembly, translation(q - moved + times(nb, d.values[0])));
    return 1;
}

short faceAxis(SolidClass* solid, long id, short kind, Pt3D* point, Pt3D* direction)
{
    double r1 = 0, r2 = 0;
    return GEI_GetFaceType(solid, id, point, direction, &r1, &r2, nullptr) == kind ? 1 : 0;
}

short concentric(SolidClass* assembly)
{
    SolidClass* moving = movingPart(assembly);
    SolidClass* fixed = fixedPart(assembly);
    if (moving == nullptr || fixed == nullptr) return 0;
    Pt3D s1, s2, d1, d2;
    // Both centres are measured before the copy, so a face that is not a sphere fails with the
    // assembly's body unchanged. No turn follows: the part keeps its orientation.
    if (!faceAxis(moving, assembly->data.firstRefId, kFaceSphere, &s1, &d1) ||
        !faceAxis(fixed, assembly->data.secondRefId, kFaceSphere, &s2, &d2))
        return 0;
    GEI_CopyEntity(moving, assembly, 0);
    GEI_XFormEntity(assembly, translation(s2 - s1));
    return 1;
}

short connection(SolidClass* assembly)
{
    SolidClass* moving = movingPart(assembly);
    SolidClass* fixed = fixedPart(assembly);
    if (moving == nullptr || fixed == nullptr) return 0;
    // GetConnectPt searches the display curves, so both parts need them first. The fixed part's
    // are recalculated on each call, the moving part's only when there are none.
    if (moving->data.edgeCurves.Empty()) moving->CalcDisplayPts(1, 0.0);
    fixed->CalcDisplayPts(1, 0.0);
    const SolidStruct& d = assembly->data;
    if (d.options[1] != 1) return 0;
    Pt3D c1, c2;
    if (!GetConnectPt(moving, d.firstRefId, &c1, d.values[1], d.values[2]) ||
        !GetConnectPt(fixed, d.secondRefId, &c2, d.values[3], d.values[4]))
        return 0;
    GEI_CopyEntity(moving, assembly, 0);
    GEI_XFormEntity(assembly, translation(c2 - c1));
    return 1;
}

// Runs two constraints in turn: a coaxial alignment on the face ids held in values[5] and
// values[6], then a mate on the ordinary ids. RegenAlignCylinder reads firstRefId and secondRefId,
// so the other pair is swapped in for that call.
short insert(SolidClass* assembly)
{
    SolidStruct& d = assembly->data;
    const int32_t from = d.firstRefId, to = d.secondRefId;
    double kept[4] = {d.values[1], d.values[2], d.values[3], d.values[4]};
    d.firstRefId = static_cast<int32_t>(d.values[5]);
    d.secondRefId = static_cast<int32_t>(d.values[6]);
    for (int i = 1; i <= 4; ++i) d.values[i] = 0;
    const short aligned = RegenAlignCylinder(assembly);
    const short valid = aligned ? GEI_CheckValidEntity(assembly) : 0;
    // The ordinary ids and parameters go back before either failure return, so a failed insert
    // does not leave the swapped ones in data.
    d.firstRefId = from;
    d.secondRefId = to;
    for (int i = 1; i <= 4; ++i) d.values[i] = kept[i - 1];
    // A body that fails its check fails the insert.
    if (!aligned || !valid) return 0;
    // With the assembly as its own source the mate starts from the aligned body, not from a fresh
    // copy. Its shift follows the fixed normal, so it keeps the axes in line when that normal is
    // parallel to them.
    if (!RegenMate(assembly, assembly)) return 0;
    return GEI_CheckValidEntity(assembly) ? 1 : 0;
}

}  // namespace

Matrix4 ASSEMBLY_TurnAbout(const Pt3D& g, const Pt3D& from, const Pt3D& to)
{
    // Opposite directions: the two-direction transform that takes one onto
    // the other would be a reflection, and the part would be mirrored.
    if (dot(unit(from), unit(to)) < -0.99999) {
        const Pt3D t = unit(to);
        // The half turn needs an axis square to t. X ^ t shrinks to nothing as t nears X, so Y
        // takes over from 0.9 up; t = (0, 0, 1) gives the axis (0, -1, 0).
        const Pt3D axis = std::fabs(t.x) < 0.9 ? (Pt3D(1, 0, 0) ^ t) : (Pt3D(0, 1, 0) ^ t);
        return Matrix4().rotate(g, unit(axis), 180.0);
    }
    // Factors apply from left to right: g goes to the origin, the turn is made there, and g is put
    // back.
    return translation(times(g, -1)) * Matrix4(from, to) * translation(g);
}

AssemblyClass::AssemblyClass() { m_flags.SetSubType(kAssembly); }

void AssemblyClass::SetFromFace(long id, double u, double v)
{
    // values[0] holds the offset, so this face's parameters start at 1 and the fixed face's at 3.
    data.firstRefId = static_cast<int32_t>(id);
    data.values[1] = u;
    data.values[2] = v;
}
void AssemblyClass::GetFromFace(long* id, double* u, double* v) const
{
    if (id) *id = data.firstRefId;
    if (u) *u = data.values[1];
    if (v) *v = data.values[2];
}
void AssemblyClass::SetToFace(long id, double u, double v)
{
    data.secondRefId = static_cast<int32_t>(id);
    data.values[3] = u;
    data.values[4] = v;
}
void AssemblyClass::GetToFace(long* id, double* u, double* v) const
{
    if (id) *id = data.secondRefId;
    if (u) *u = data.values[3];
    if (v) *v = data.values[4];
}
void AssemblyClass::GetConnection(short* flag) const
{
    if (flag) *flag = data.options[1];
}

short AssemblyClass::AssemblyRegen() { return ASSEMBLY_Regen(this); }

short RegenMate(SolidClass* assembly, SolidClass* source) { return placePlanar(assembly, source, true); }

short RegenAlignCylinder(SolidClass* assembly)
{
    SolidClass* moving = movingPart(assembly);
    SolidClass* fixed = fixedPart(assembly);
    if (moving == nullptr || fixed == nullptr) return 0;
    Pt3D p1, d1, p2, d2;
    if (!faceAxis(moving, assembly->data.firstRefId, kFaceAxial, &p1, &d1) ||
        !faceAxis(fixed, assembly->data.secondRefId, kFaceAxial, &p2, &d2))
        return 0;
    d1 = unit(d1);
    d2 = unit(d2);
    // An axis has no sense of its own, so d1 is reversed if need be to keep the turn within 90
    // degrees: (0, 0, -1) against (0, 0, 1) needs none.
    if (dot(d1, d2) < 0) d1 = times(d1, -1);
    GEI_CopyEntity(moving, assembly, 0);
    if (dot(d1, d2) < 0.99999) turn(assembly, moving->GetCG(), d1, d2);
    Pt3D moved, movedAxis;
    if (!faceAxis(assembly, assembly->data.firstRefId, kFaceAxial, &moved, &movedAxis)) return 0;
    Pt3D q;
    // q is the point of the fixed axis nearest to the moved one, so the part does not slide along
    // it: an axis along z through (5, 0, 0) and a moved point (1, 2, 7) give the shift (4, -2, 0).
    V3ProjPtToLine(moved, p2, p2 + d2, &q);
    GEI_XFormEntity(assembly, translation(q - moved));
    return 1;
}

short GetConnectPt(SolidClass* solid, long id, Pt3D* point, double u, double v)
{
    if (solid == nullptr || point == nullptr) return 0;
    // Exact comparisons work here because the marker codes 0, 0.5 and 1 are held exactly by a
    // double.
    if (u == 0 && v == 1) {
        Pt3D d;
        return faceAxis(solid, id, kFaceSphere, point, &d);
    }
    for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
        EntData* curve = solid->data.edgeCurves.At(i);
        EdgeCurveIds* ids = KERNEL_CurveReaders().curveIds ? KERNEL_CurveReaders().curveIds(curve) : nullptr;
        if (curve == nullptr || ids == nullptr || ids->edgeId != id) continue;
        if (v == 0.5) {
            Pt3D centre, normal;
            double radius = 0, start = 0, end = 0;
            if (KERNEL_CurveReaders().circleInfo == nullptr) return 0;
            KERNEL_CurveReaders().circleInfo(curve, &centre, &normal, &radius, &start, &end);
            *point = centre;
            return 1;
        }
        return curve->CalcOnePoint(1, u, point, nullptr) != 0 ? 1 : 0;
    }
    return 0;
}

short GetConnection(SolidClass* solid, const Pt3D& point, long* id, double* u, double* v)
{
    if (solid == nullptr || id == nullptr || u == nullptr || v == nullptr) return 0;
    *u = *v = 0;
    constexpr double kOnCurve = 0.0001;
    if (solid->data.edgeCurves.Empty()) solid->CalcDisplayPts(1, 0.0);
    for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
        EntData* curve = solid->data.edgeCurves.At(i);
        EdgeCurveIds* ids = curve != nullptr && KERNEL_CurveReaders().curveIds ? KERNEL_CurveReaders().curveIds(curve) : nullptr;
        if (ids == nullptr) continue;
        if (curve->m_flags.type == ENT_CIRCLE && KERNEL_CurveReaders().circleInfo != nullptr) {
            Pt3D centre, normal;
            double radius = 0, start = 0, end = 0;
            KERNEL_CurveReaders().circleInfo(curve, &centre, &normal, &radius, &start, &end);
            // The centre is tried before the curve itself, but only within one circle: the first
            // curve in the list that passes either test wins.
            if (Pt3D(centre - point).length() < kOnCurve) {
                *id = ids->edgeId;
                *u = *v = 0.5;
                return 1;
            }
        }
        auto* c = dynamic_cast<CurveClass*>(curve);
        if (c == nullptr) continue;
        Pt3D foot, tangent;
        double t = 0;
        if (c->ProjectPoint(0, point, &foot, &tangent, &t) == 0) continue;
        if (Pt3D(foot - point).length() < kOnCurve && t >= 0 && t <= 1) {
            *id = ids->edgeId;
            *u = t;
            *v = 0;
            return 1;
        }
    }
    return 0;
}

short GetSphereConnection(SolidClass* solid, const Pt3D& point, long faceId, long* id, double* u, double* v)
{
    constexpr double kAtCentre = 0.00001;
    Pt3D centre, direction;
    if (solid == nullptr || id == nullptr || u == nullptr || v == nullptr ||
        !faceAxis(solid, faceId, kFaceSphere, &centre, &direction) || Pt3D(centre - point).length() >= kAtCentre)
        return 0;
    *id = faceId;
    *u = 0;
    *v = 1;
    return 1;
}

short ASSEMBLY_Regen(SolidClass* assembly)
{
    if (assembly == nullptr) return 0;
    switch (assembly->data.options[0]) {
    case kMate: return RegenMate(assembly, nullptr);
    case kAlign: return placePlanar(assembly, nullptr, false);
    case kCoaxial: return RegenAlignCylinder(assembly);
    case kConcentric: return concentric(assembly);
    case kConnection: return connection(assembly);
    case kInsert: return insert(assembly);
    // An unknown kind leaves the body alone and still counts as success.
    default: return 1;
    }
}
