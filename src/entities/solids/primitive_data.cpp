// The primitives' data extraction and the kernel fields their builders read.
#include "entities/solids/primitive_data.h"

#include <vector>

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"

using solids::PrimitiveFrame;
using solids::PrimitiveKind;
using solids::primitiveLayout;

// Turns a primitive solid's stored values and definition points into the centres, radii and
// heights its body is built from, leaving the solid as it is. The getters go by the sub-type, and
// a null output pointer means that the caller does not want that result. The file-local functions
// below them start from an EntData, cast it to a solid and answer false when the cast or the kind
// does not fit. SOLIDS_InstallPrimitiveFields hands those functions to the kernel as pointers, so
// it has to run before the kernel can call them.
short SOLIDU_GetSphereData(SolidClass* s, double* radius, Pt3D* centre)
{
    if (s == nullptr || !primitiveLayout(*s, PrimitiveKind::Sphere)) return 0;
    double r = 0;
    Pt3D c;
    switch (s->SubType()) {
    case 100:
        r = s->data.values[0], c = s->GetPts(0);
        break;
    case 101:
        // The radius comes from the points alone; value 1 is not read for this sub-type.
        r = V3Dist2Pts(s->GetPts(0), s->GetPts(1)), c = s->GetPts(0);
        break;
    default:
        // The radius is the distance from the midpoint of D0 and D1 to the nearer base side. With
        // model axes, D0 (0,0,0) and D1 (4,2,0) give the midpoint (2,1,0), distances 2 and 1, so
        // radius 1 and centre (2,1,1).
        solids::sphereOnBase(*s, &r, &c);
        break;
    }
    if (radius != nullptr) *radius = r;
    if (centre != nullptr) *centre = c;
    return 1;
}

short SOLIDU_GetBlockData(SolidClass* s, double* sizes, Pt3D* centre)
{
    if (s == nullptr) return 0;
    // Filled before the kind is tested, so an answer of 0 does not mean that sizes is untouched.
    if (sizes != nullptr)
        for (int i = 0; i < 3; ++i)
            sizes[i] = s->data.values[i];
    if (!primitiveLayout(*s, PrimitiveKind::Block)) return 0;
    if (centre != nullptr) *centre = solids::primitiveCentre(*s);
    return 1;
}

short SOLIDU_GetCylinderData(SolidClass* s, Pt3D* ends, double* out)
{
    if (s == nullptr) return 0;
    const double* v = s->data.values;
    if (out != nullptr) {
        out[0] = v[0];
        // Value 2 is the ratio of the Y radius to the X radius: values 2 and 0.5 give radii 2 and
        // 1.
        out[1] = v[0] * v[1];
        out[2] = v[2];
        out[3] = v[3];
    }
    if (!primitiveLayout(*s, PrimitiveKind::Cylinder) && !primitiveLayout(*s, PrimitiveKind::Cone)) return 0;
    if (ends != nullptr) {
        ends[0] = solids::primitiveCentre(*s);
        // The top comes from D1 or D2 for the two-point and diagonal sub-types, while out[3] is
        // the stored value 4. The two agree only while that value matches the points.
        ends[1] = solids::primitiveTop(*s);
    }
    return 1;
}

short SOLIDU_GetTorusData(SolidClass* s, Pt3D* centre, double* radii)
{
    if (s == nullptr) return 0;
    if (radii != nullptr) {
        radii[0] = s->data.values[0];
        radii[1] = s->data.values[1];
    }
    if (!primitiveLayout(*s, PrimitiveKind::Torus)) return 0;
    if (centre != nullptr) *centre = solids::primitiveCentre(*s);
    return 1;
}

namespace {

// Shared by prism and pyramid, whose first three values have the same meaning. `count` is the
// length of the caller's `out` array, not the number of sides.
short polygonalData(SolidClass* s, PrimitiveKind kind, Pt3D* centre, double* out, short* sides, int count)
{
    if (s == nullptr) return 0;
    const double* v = s->data.values;
    if (out != nullptr) {
        out[0] = v[0];
        out[1] = v[1];
        out[2] = v[1] * v[2];
        // A prism caller provides room for three doubles only, so the top radius is written just
        // for the pyramid.
        if (count > 3) out[3] = v[3];
    }
    if (sides != nullptr) *sides = s->data.options[0];
    if (!primitiveLayout(*s, kind)) return 0;
    if (centre != nullptr) *centre = solids::primitiveCentre(*s);
    return 1;
}

} // namespace

short SOLIDU_GetPrismData(SolidClass* s, Pt3D* centre, double* out, short* sides)
{
    return polygonalData(s, PrimitiveKind::Prism, centre, out, sides, 3);
}

short SOLIDU_GetPyramidData(SolidClass* s, Pt3D* centre, double* out, short* sides)
{
    return polygonalData(s, PrimitiveKind::Pyramid, centre, out, sides, 4);
}

// Splits the diagonal at the foot of D1 on the X line through D0. With model axes, D0 (0,0,0), D1
// (4,2,0) and D2 (4,2,6) give the foot (4,0,0), so a = 2, b = 1 and c = 3.
void SOLIDU_EllipsoidBox(const SolidClass& s, double* a, double* b, double* c)
{
    const PrimitiveFrame f(s);
    const Pt3D pX = f.xFoot(f.d1);
    Pt3D t;
    // Only the part of D2 - D1 along N counts, so a D2 that is also shifted sideways gives the
    // same height.
    V3ProjPtToLine(f.d2, f.d1, f.d1 + f.n, &t);
    const double up = V3Dist2Pts(t, f.d1);
    if (a != nullptr) *a = 0.5 * V3Dist2Pts(f.d0, pX);
    if (b != nullptr) *b = 0.5 * V3Dist2Pts(pX, f.d1);
    if (c != nullptr) *c = up > 1e-6 ? 0.5 * up : s.data.values[2];
}

short SOLIDU_GetEllipsoidData(SolidClass& s, double& a, double& b, double& c, Pt3D& centre)
{
    switch (s.SubType()) {
    case 163:
        a = s.data.values[0], b = s.data.values[1], c = s.data.values[2];
        centre = s.GetPts(0);
        return 1;
    case 164:
        a = V3Dist2Pts(s.GetPts(0), s.GetPts(1)), b = s.data.values[1], c = s.data.values[2];
        centre = s.GetPts(0);
        return 1;
    case 165: {
        SOLIDU_EllipsoidBox(s, &a, &b, &c);
        const PrimitiveFrame f(s);
        // Uses the c just derived from the points, not value 3, so the centre fits the box even if
        // the stored values are older.
        centre = f.along(f.m, f.side() * c);
        return 1;
    }
    default:
        return 0;
    }
}

namespace {

// ---- the kernel's fields, each false for a solid of another kind
bool sphereData(EntData* e, double* radius, Pt3D* centre)
{
    return SOLIDU_GetSphereData(SOLID_Cast(e), radius, centre) != 0;
}
bool blockData(EntData* e, double sizes[3], Pt3D* centre)
{
    SolidClass* s = SOLID_Cast(e);
    return s != nullptr && primitiveLayout(*s, PrimitiveKind::Block) && SOLIDU_GetBlockData(s, sizes, centre);
}
// `values` must hold four doubles and not be null, since its height may be rewritten after the
// getter has filled it.
bool pyramidData(EntData* e, Pt3D* centre, double values[4], short* sides)
{
    SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || !primitiveLayout(*s, PrimitiveKind::Pyramid) ||
        !SOLIDU_GetPyramidData(s, centre, values, sides))
        return false;
    // A diagonal pyramid built below its base narrows downwards, from the
    // base rectangle towards its height point.
    if (s->SubType() == 132 && PrimitiveFrame(*s).side() < 0) values[0] = -values[0];
    return true;
}
bool prismData(EntData* e, Pt3D* centre, double values[3], short* sides)
{
    SolidClass* s = SOLID_Cast(e);
    return s != nullptr && primitiveLayout(*s, PrimitiveKind::Prism) &&
           SOLIDU_GetPrismData(s, centre, values, sides);
}
bool cylinderData(EntData* e, Pt3D centres[2], double values[4])
{
    SolidClass* s = SOLID_Cast(e);
    // No test for a single kind here, because the getter accepts both cylinders and cones. On
    // false, `values` may already have been written.
    return s != nullptr && SOLIDU_GetCylinderData(s, centres, values) != 0;
}
bool torusData(EntData* e, Pt3D* centre, double radii[2])
{
    SolidClass* s = SOLID_Cast(e);
    return s != nullptr && primitiveLayout(*s, PrimitiveKind::Torus) && SOLIDU_GetTorusData(s, centre, radii);
}
bool ellipsoidData(EntData* e, Pt3D* centre, double radii[3])
{
    SolidClass* s = SOLID_Cast(e);
    // Without a definition point the frame would put D0 at the origin and yield a centre that the
    // solid does not have.
    if (s == nullptr || !primitiveLayout(*s, PrimitiveKind::Ellipsoid) || s->GetNumDefPts() <= 0)
        return false;
    *centre = solids::primitiveCentre(*s);
    for (int i = 0; i < 3; ++i)
        radii[i] = s->data.values[i];
    return true;
}
bool slabData(EntData* e, KernelSlabData* slab)
{
    SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || !primitiveLayout(*s, PrimitiveKind::Slab) || slab == nullptr) return false;
    const long n = s->GetNumDefPts();
    // With no points allocated the range is empty, and the slab gets an empty outline whatever the
    // count says.
    slab->outline.assign(s->AccessPts(0), s->AccessPts(0) + (s->AllocatedPts() ? n : 0));
    // The kernel closes the outline itself: a last point on the first (within
    // the slab's closing tolerance) would leave a sliver of an edge.
    if (slab->outline.size() > 3 && V3Dist2Pts(slab->outline.front(), slab->outline.back()) <= 0.001)
        slab->outline.pop_back();
    slab->thickness = s->data.values[0];
    slab->draftDegrees = s->data.values[1];
    // For a slab the Y axis field supplies the direction, with no cross product of X and Y.
    slab->direction = s->data.yAxis;
    return true;
}

} // namespace

void SOLIDS_InstallPrimitiveFields()
{
    // Bound by reference, so that the pointers land in the kernel's own structure and not in a
    // copy. A second call stores the same pointers again.
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    fields.sphereData = &sphereData;
    fields.blockData = &blockData;
    fields.pyramidData = &pyramidData;
    fields.prismData = &prismData;
    fields.cylinderData = &cylinderData;
    fields.torusData = &torusData;
    fields.ellipsoidData = &ellipsoidData;
    fields.slabData = &slabData;
}
