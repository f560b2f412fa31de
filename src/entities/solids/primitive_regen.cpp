// The primitive regenerator, the first of the regenerators SolidClass::Regen
// tries: a primitive follows its points (a tool, an edit, a transform or a
// drag only moves points or sets values, and the regeneration derives the
// rest), then its kind's kernel builder makes its body.
#include "entities/solids/primitive_regen.h"

#include <cmath>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "entities/solids/ellipsoid_solid.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/primitive_layout.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"

using solids::PrimitiveFrame;
using solids::PrimitiveKind;

namespace {

// A frame whose N runs along `axis`, keeping the old Y axis as far as it can
// (the old X when the axis runs along Y).
void axesAlong(SolidClass* s, Pt3D axis)
{
    axis.normalize();
    Pt3D x = s->data.yAxis ^ axis;
    if (x.length() < 0.001) x = s->data.xAxis ^ axis;
    x.normalize();
    const Pt3D y = (axis ^ x).normal();
    const Pt3D axes[2] = {x, y};
    s->SetAxis(axes);
}

short regenSphere(SolidClass* s)
{
    double* v = s->data.values;
    const PrimitiveFrame f(*s);
    if (s->SubType() == 101) v[0] = V3Dist2Pts(f.d0, f.d1);
    // The smaller full side of the base; the builder takes the sphere from the points.
    if (s->SubType() == 102)
        v[0] = std::min(V3Dist2Pts(f.d0, f.xFoot(f.d1)), V3Dist2Pts(f.d0, f.yFoot(f.d1)));
    return GEI_SphereSolid(s);
}

short regenBlock(SolidClass* s)
{
    double* v = s->data.values;
    const PrimitiveFrame f(*s);
    if (s->SubType() == 121) {
        v[2] = V3Dist2Pts(f.d0, f.d1);
        Pt3D axes[2];
        GEOMU_AxisFromNormal(f.d1 - f.d0, &axes[0], &axes[1]);
        s->SetAxis(axes);
    } else if (s->SubType() == 122) {
        const Pt3D pX = f.xFoot(f.d1), pY = f.yFoot(f.d1);
        v[0] = V3Dist2Pts(f.d0, pX);
        if (v[0] < 1e-4) v[0] = 1.0;
        v[1] = V3Dist2Pts(f.d0, pY);
        if (v[1] < 1e-4) v[1] = v[0];
        double h = V3DistPtPlane(f.d2, pY, f.d0, pX);
        if (std::fabs(h) < 1e-4) h = v[1];
        v[2] = std::fabs(h);
        // The height point slides parallel to the base until it stands on the
        // normal through D1, at its own distance from the base.
        const Pt3D foot = V3ProjPtPlane(f.d2, f.n, f.d0);
        s->SetPts(2, f.d1 + (f.d2 - foot));
    }
    return GEI_BlockSolid(s);
}

short regenCylinder(SolidClass* s)
{
    double* v = s->data.values;
    const PrimitiveFrame f(*s);
    const unsigned char t = s->SubType();
    if (t == 141 || t == 161) {
        v[3] = V3Dist2Pts(f.d0, f.d1);
        axesAlong(s, f.d1 - f.d0);
    } else if (t == 142 || t == 162) {
        const Pt3D pX = f.xFoot(f.m), pY = f.yFoot(f.m);
        v[0] = V3Dist2Pts(f.m, pY);
        const double e = V3Dist2Pts(f.m, pX);
        v[1] = v[0] >= 1e-6 ? e / v[0] : 1.0;
        // A diagonal cylinder's top radius is its base radius; a cone's stays.
        if (t == 142) v[2] = v[0];
        double h = V3DistPtPlane(f.d2, pY, f.d0, pX);
        if (std::fabs(h) < 0.001) h = v[0];
        v[3] = std::fabs(h);
    }
    return GEI_CylinderSolid(s);
}

short regenEllipsoid(SolidClass* s)
{
    double* v = s->data.values;
    if (s->SubType() == 164) {
        v[0] = V3Dist2Pts(s->GetPts(0), s->GetPts(1));
        if (v[1] < 1e-6) v[1] = v[0];
        if (v[2] < 1e-6) v[2] = v[0];
        SOLIDU_EllipsoidAxesFromPts(*s);
    } else if (s->SubType() == 165) {
        SOLIDU_EllipsoidBox(*s, &v[0], &v[1], &v[2]);
    }
    return GEI_EllipsoidSolid(s);
}

// The recomputation of the two-point and diagonal prisms and pyramids.
void regenPolygonal(SolidClass* s, unsigned char twoPoints, unsigned char diagonal)
{
    double* v = s->data.values;
    const PrimitiveFrame f(*s);
    if (s->SubType() == twoPoints) {
        v[0] = V3Dist2Pts(f.d0, f.d1);
        axesAlong(s, f.d1 - f.d0);
    } else if (s->SubType() == diagonal) {
        const Pt3D pX = f.xFoot(f.m), pY = f.yFoot(f.m);
        v[1] = V3Dist2Pts(f.m, pY);
        v[2] = v[1] >= 1e-6 ? V3Dist2Pts(f.m, pX) / v[1] : 1.0;
        double e = V3DistPtPlane(f.d2, pX, f.d0, pY);
        if (std::fabs(e) < 0.001) e = v[1];
        v[0] = std::fabs(e);
    }
}

} // namespace

void SOLIDU_TorusBoxRadii(const SolidClass& s, double* major, double* minor, double* height)
{
    const PrimitiveFrame f(s);
    const Pt3D pX = f.xFoot(f.m), pY = f.yFoot(f.m);
    const double r = std::min(V3Dist2Pts(f.m, pX), V3Dist2Pts(f.m, pY));
    double p = V3DistPtPlane(f.d2, pX, f.d0, pY);
    if (std::fabs(p) < 0.001) p = 0.5 * r;
    double tube = 0.5 * std::fabs(p);
    if (tube > 0.5 * r) tube = 0.25 * r;
    if (major != nullptr) *major = r - tube;
    if (minor != nullptr) *minor = tube;
    if (height != nullptr) *height = p;
}

short SOLIDU_RegenPyramid(SolidClass* s)
{
    if (s == nullptr) return 0;
    regenPolygonal(s, 131, 132);
    return GEI_PyramidSolid(s);
}

short SOLIDU_RegenPrism(SolidClass* s)
{
    if (s == nullptr) return 0;
    regenPolygonal(s, 136, 137);
    return GEI_PrismSolid(s);
}

short SOLIDU_RegenTorus(SolidClass* s)
{
    if (s == nullptr) return 0;
    double* v = s->data.values;
    const PrimitiveFrame f(*s);
    if (s->SubType() == 151) {
        v[0] = V3Dist2Pts(f.d0, f.d1);
        const Pt3D a = (f.d1 - f.d0).normal();
        // Straight up or down the model's Z axis: the model's Y is the up
        // direction instead.
        Pt3D up(0, 0, 1);
        if (V3Dist2Pts(a, Pt3D(0, 0, 1)) < 1e-4 || V3Dist2Pts(a, Pt3D(0, 0, -1)) < 1e-4) up = Pt3D(0, 1, 0);
        const Pt3D axes[2] = {a, (up ^ a).normal()};
        s->SetAxis(axes);
    } else if (s->SubType() == 152) {
        const Pt3D pX = f.xFoot(f.m), pY = f.yFoot(f.m);
        double height = 0;
        SOLIDU_TorusBoxRadii(*s, &v[0], &v[1], &height);
        // A height point in the base plane is lifted to the height it stands for.
        if (std::fabs(V3DistPtPlane(f.d2, pX, f.d0, pY)) < 0.001) s->SetPts(2, f.d1 + (f.x ^ f.y) * height);
    }
    return GEI_TorusSolid(s);
}

short SOLIDU_RegenPrimitive(SolidClass* s)
{
    if (s == nullptr) return -1;
    const solids::PrimitiveLayout* layout = solids::primitiveLayout(s->SubType());
    if (layout == nullptr) return -1;
    // A primitive read with fewer points than its kind reads cannot be built.
    if (s->GetNumDefPts() < layout->points) return 0;
    switch (layout->kind) {
    case PrimitiveKind::Sphere:
        return regenSphere(s);
    case PrimitiveKind::Slab:
        return GEI_SlabSolid(s);
    case PrimitiveKind::Block:
        return regenBlock(s);
    case PrimitiveKind::Pyramid:
        return SOLIDU_RegenPyramid(s);
    case PrimitiveKind::Prism:
        return SOLIDU_RegenPrism(s);
    case PrimitiveKind::Cylinder:
    case PrimitiveKind::Cone:
        return regenCylinder(s);
    case PrimitiveKind::Torus:
        return SOLIDU_RegenTorus(s);
    case PrimitiveKind::Ellipsoid:
        return regenEllipsoid(s);
    }
    return -1;
}
