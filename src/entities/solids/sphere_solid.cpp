// The sphere primitive's constructors and accessors.
#include "entities/solids/sphere_solid.h"

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"

using solids::PrimitiveKind;

// Each constructor stores its form of input under its own sub-type and finishes with Regen, which
// must come after the points and values are set. CenterRadius turns the three forms back into one
// centre and radius, and Radius and Center are read through it.
SphereClass::SphereClass() : SphereClass(static_cast<unsigned char>(100)) {}

SphereClass::SphereClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Sphere, t);
    Regen();
}

SphereClass::SphereClass(Pt3D c, double r)
{
    m_flags.SetSubType(100);
    AssignPts(&c, 1);
    data.values[0] = r;
    Regen();
}

SphereClass::SphereClass(Pt3D c, double dx, double dy, double dz)
{
    m_flags.SetSubType(101);
    // The offset becomes a second absolute point; no radius is stored for this form.
    const Pt3D pts[2] = {c, c + Pt3D(dx, dy, dz)};
    AssignPts(pts, 2);
    Regen();
}

SphereClass::SphereClass(Pt3D a, Pt3D b)
{
    m_flags.SetSubType(102);
    const Pt3D pts[2] = {a, b};
    AssignPts(pts, 2);
    Regen();
}

short SphereClass::CenterRadius(Pt3D& centre, double& radius) const
{
    switch (SubType()) {
    case 100:
        centre = GetPts(0);
        radius = data.values[0];
        return 1;
    case 101:
        centre = GetPts(0);
        // Measured afresh from the points: an offset of (3, 0, 4) gives radius 5.
        radius = V3Dist2Pts(GetPts(0), GetPts(1));
        return 1;
    case 102:
        solids::sphereOnBase(*this, &radius, &centre);
        return 1;
    default:
        return 0;
    }
}

double SphereClass::Radius() const
{
    Pt3D centre;
    double radius = 0;
    CenterRadius(centre, radius);
    return radius;
}

Pt3D SphereClass::Center() const
{
    Pt3D centre;
    double radius = 0;
    CenterRadius(centre, radius);
    return centre;
}
