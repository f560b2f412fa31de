// The cylinder primitive's constructors and accessors.
#include "entities/solids/cylinder_solid.h"

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"

using solids::PrimitiveKind;

// Fills in a cylinder's sub-type, points, radii and height, by defaults or from the arguments, and
// calls Regen last so that the body is built from the finished data. The centre accessors read the
// laid-out primitive back.
CylinderClass::CylinderClass()
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Cylinder, 0);
    Regen();
}

CylinderClass::CylinderClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Cylinder, t);
    Regen();
}

CylinderClass::CylinderClass(Pt3D p, double radius, double topRadius, double height)
{
    m_flags.SetSubType(140);
    AssignPts(&p, 1);
    data.values[0] = radius;
    // An aspect of 1.0 makes the section circular, since the Y radius is the X radius times this
    // value.
    data.values[1] = 1.0;
    data.values[2] = topRadius;
    data.values[3] = height;
    Regen();
}

CylinderClass::CylinderClass(Pt3D const& p0, Pt3D const& p1, double radius, double topRadius)
{
    m_flags.SetSubType(141);
    const Pt3D pts[2] = {p0, p1};
    AssignPts(pts, 2);
    data.values[0] = radius;
    data.values[1] = 1.0;
    data.values[2] = topRadius;
    // The height follows from the two centres and is not a separate argument: (0, 0, 0) and (0, 3,
    // 4) give 5.
    data.values[3] = V3Dist2Pts(p0, p1);
    Regen();
}

CylinderClass::CylinderClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y)
{
    m_flags.SetSubType(142);
    solids::placeOnAxes(*this, p0, p1, height, x, y);
    data.values[1] = 1.0;
    data.values[3] = height;
    Regen();
}

Pt3D CylinderClass::BaseCenterPoint() const
{
    return solids::primitiveLayout(*this, PrimitiveKind::Cylinder) ? solids::primitiveCentre(*this) : Pt3D();
}

Pt3D CylinderClass::TopCenterPoint() const
{
    return solids::primitiveLayout(*this, PrimitiveKind::Cylinder) ? solids::primitiveTop(*this) : Pt3D();
}
