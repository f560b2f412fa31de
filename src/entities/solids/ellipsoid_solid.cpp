// The ellipsoid primitive's constructors and accessors.
#include "entities/solids/ellipsoid_solid.h"

#include "entities/core/construction_plane.h"
#include "entities/solids/primitive_layout.h"

using solids::PrimitiveKind;

namespace {

// Builds ellipsoids from a centre and semi-axes, from a first semi-axis, or from three points, and
// derives their axes from the points when asked. axesFromPts does the vector work for both the
// class method and SOLIDU_EllipsoidAxesFromPts, which stores the result on the solid. The points
// must be assigned before the axes are derived, and Regen comes last.
short axesFromPts(const SolidClass& solid, Pt3D& x, Pt3D& y, Pt3D& z)
{
    if (solid.GetNumDefPts() <= 0) return 0;
    const Pt3D normal = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
    const Pt3D yAxis = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    Pt3D first = solid.GetPts(1) - solid.GetPts(0);
    first.normalize();
    Pt3D second = normal ^ first;
    // A first axis along the normal makes the cross product vanish, and it could not be
    // normalised. With normal and first both (0, 0, 1) and yAxis (0, 1, 0), second becomes (1, 0,
    // 0) and z (0, 1, 0).
    if (second.length() < 0.001) second = yAxis ^ first;
    second.normalize();
    x = first;
    y = second;
    z = (first ^ second).normal();
    return 1;
}

} // namespace

EllipsoidClass::EllipsoidClass()
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Ellipsoid, 0);
    Regen();
}

EllipsoidClass::EllipsoidClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, PrimitiveKind::Ellipsoid, t);
    Regen();
}

EllipsoidClass::EllipsoidClass(Pt3D c, double a, double b, double cz)
{
    m_flags.SetSubType(163);
    AssignPts(&c, 1);
    // The test is written as a > 0 so that a NaN also becomes 1.
    data.values[0] = a > 0 ? a : 1.0;
    data.values[1] = b > 0 ? b : 1.0;
    data.values[2] = cz > 0 ? cz : 1.0;
    Regen();
}

EllipsoidClass::EllipsoidClass(double dx, double dy, double dz, Pt3D c, double b, double cz)
{
    m_flags.SetSubType(164);
    const Pt3D d(dx, dy, dz);
    const Pt3D pts[2] = {c, c + d};
    AssignPts(pts, 2);
    // The first semi-axis takes its length from the vector: (3, 0, 4) gives 5.
    data.values[0] = d.length();
    data.values[1] = b;
    data.values[2] = cz;
    SetAxesFromPts();
    Regen();
}

EllipsoidClass::EllipsoidClass(Pt3D a, Pt3D b, Pt3D c, Pt3D* axes)
{
    m_flags.SetSubType(165);
    const Pt3D pts[3] = {a, b, c};
    AssignPts(pts, 3);
    for (int i = 0; i < 3; ++i)
        data.values[i] = 1.0;
    SetAxis(axes);
    Regen();
}

Pt3D EllipsoidClass::Center() const
{
    if (GetNumDefPts() <= 0 || !solids::primitiveLayout(*this, PrimitiveKind::Ellipsoid)) return Pt3D();
    return solids::primitiveCentre(*this);
}

short EllipsoidClass::CalcAxesFromPts(Pt3D& x, Pt3D& y, Pt3D& z) const
{
    return axesFromPts(*this, x, y, z);
}

short EllipsoidClass::SetAxesFromPts()
{
    return SOLIDU_EllipsoidAxesFromPts(*this);
}

short SOLIDU_EllipsoidAxesFromPts(SolidClass& solid)
{
    Pt3D x, y, z;
    if (!axesFromPts(solid, x, y, z)) return 0;
    const Pt3D axes[2] = {x, y};
    solid.SetAxis(axes);
    return 1;
}
