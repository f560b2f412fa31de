// The torus primitive's constructors and accessors.
#include "entities/solids/torus_solid.h"

#include "entities/solids/primitive_layout.h"

using solids::PrimitiveKind;

// Each constructor sets up sub-type, points and radii before calling Regen, whichever form the
// input takes. The two radii are kept in values 0 and 1, so the accessors read them directly,
// while the centre depends on the sub-type and is worked out from the layout.
TorusClass::TorusClass()
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Torus, 0);
    Regen();
}

TorusClass::TorusClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Torus, t);
    Regen();
}

TorusClass::TorusClass(Pt3D c, double major, double minor)
{
    m_flags.SetSubType(150);
    AssignPts(&c, 1);
    data.values[0] = major;
    data.values[1] = minor;
    Regen();
}

TorusClass::TorusClass(Pt3D c, double dx, double dy, double dz)
{
    m_flags.SetSubType(151);
    const Pt3D d(dx, dy, dz);
    const Pt3D pts[2] = {c, c + d};
    AssignPts(pts, 2);
    data.values[0] = d.length();
    // An offset of (3, 0, 4) gives a major radius of 5 and a minor radius of 1.25.
    data.values[1] = d.length() * 0.25;
    Regen();
}

TorusClass::TorusClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y)
{
    m_flags.SetSubType(152);
    // The third point rises from p1 along X x Y, by `height` when the axes are unit and
    // perpendicular.
    const Pt3D pts[3] = {p0, p1, p1 + (x ^ y) * height};
    AssignPts(pts, 3);
    data.xAxis = x;
    data.yAxis = y;
    // A height of 2 gives radii 8 and 2.
    data.values[0] = 4 * height;
    data.values[1] = height;
    Regen();
}

Pt3D TorusClass::CenterPoint() const
{
    return solids::primitiveLayout(*this, PrimitiveKind::Torus) ? solids::primitiveCentre(*this) : Pt3D();
}

short TorusClass::CenterRadii(Pt3D& centre, double& major, double& minor) const
{
    if (!solids::primitiveLayout(*this, PrimitiveKind::Torus)) return 0;
    centre = CenterPoint();
    major = data.values[0];
    minor = data.values[1];
    return 1;
}
