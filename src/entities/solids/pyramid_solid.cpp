// The pyramid primitive's constructors.
#include "entities/solids/pyramid_solid.h"

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"

PyramidClass::PyramidClass()
{
    solids::applyPrimitiveDefaults(*this, solids::PrimitiveKind::Pyramid, 0);
    Regen();
}

PyramidClass::PyramidClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, solids::PrimitiveKind::Pyramid, t);
    Regen();
}

// With a single point there is nothing to measure, so the caller's height and radius stand; the
// ratio of 1 keeps both base radii equal.
PyramidClass::PyramidClass(Pt3D p, double radius, double height, short sides)
{
    m_flags.SetSubType(130);
    AssignPts(&p, 1);
    data.options[0] = sides;
    data.values[0] = height;
    data.values[1] = radius;
    data.values[2] = 1.0;
    data.values[3] = 0;
    Regen();
}

PyramidClass::PyramidClass(Pt3D const& p0, Pt3D const& p1, double radius, short sides)
{
    m_flags.SetSubType(131);
    const Pt3D pts[2] = {p0, p1};
    AssignPts(pts, 2);
    data.options[0] = sides;
    // Regen measures this again and turns the axes along p0 to p1, so the height follows the
    // points, not this value.
    data.values[0] = V3Dist2Pts(p0, p1);
    data.values[1] = radius;
    data.values[2] = 1.0;
    data.values[3] = 0;
    Regen();
}

PyramidClass::PyramidClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y,
                           short sides)
{
    m_flags.SetSubType(132);
    solids::placeOnAxes(*this, p0, p1, height, x, y);
    data.options[0] = sides;
    // Regen takes the size of the height from the third point; below 0.001 it uses values[1]
    // instead, which it first derives from the base diagonal.
    data.values[0] = height;
    data.values[2] = 1.0;
    data.values[3] = 0;
    Regen();
}
