// The cone primitive's constructors and accessors.
#include "entities/solids/cone_solid.h"

#include "entities/solids/primitive_layout.h"

using solids::PrimitiveKind;

// Fills in a cone's sub-type, points and radii, by defaults or from the arguments, and calls Regen
// last so that the body is built from the finished data. The centre accessors read the laid-out
// primitive back.
ConeClass::ConeClass()
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Cone, 0);
    Regen();
}

ConeClass::ConeClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Cone, t);
    Regen();
}

ConeClass::ConeClass(Pt3D p, double radius, double height)
{
    m_flags.SetSubType(160);
    AssignPts(&p, 1);
    data.values[0] = radius;
    // The aspect multiplies the X radius to give the Y radius, so 1.0 makes the base circular:
    // radius 3 gives 3 both ways.
    data.values[1] = 1.0;
    data.values[2] = 0;
    data.values[3] = height;
    Regen();
}

ConeClass::ConeClass(Pt3D const& p0, Pt3D const& p1, double radius)
{
    m_flags.SetSubType(161);
    const Pt3D pts[2] = {p0, p1};
    AssignPts(pts, 2);
    data.values[0] = radius;
    data.values[1] = 1.0;
    data.values[2] = 0;
    Regen();
}

ConeClass::ConeClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y)
{
    m_flags.SetSubType(162);
    solids::placeOnAxes(*this, p0, p1, height, x, y);
    data.values[1] = 1.0;
    data.values[3] = height;
    Regen();
}

Pt3D ConeClass::BaseCenterPoint() const
{
    // The layout is checked first, so the centre is asked for only when the solid lays out as a
    // cone.
    return solids::primitiveLayout(*this, PrimitiveKind::Cone) ? solids::primitiveCentre(*this) : Pt3D();
}

Pt3D ConeClass::TopCenterPoint() const
{
    return solids::primitiveLayout(*this, PrimitiveKind::Cone) ? solids::primitiveTop(*this) : Pt3D();
}
