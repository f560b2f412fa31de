// The block primitive's constructors.
#include "entities/solids/block_solid.h"

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"

// Sets up a block's sub-type, points and sizes, by defaults or from the arguments, and calls Regen
// last so that the body is built from the finished data.
BlockClass::BlockClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, solids::PrimitiveKind::Block, t);
    Regen();
}

BlockClass::BlockClass(Pt3D const& p, double length, double width, double height)
{
    m_flags.SetSubType(120);
    AssignPts(&p, 1);
    data.values[0] = length;
    data.values[1] = width;
    data.values[2] = height;
    Regen();
}

BlockClass::BlockClass(Pt3D const& p0, Pt3D const& p1, double length, double width)
{
    m_flags.SetSubType(121);
    const Pt3D pts[2] = {p0, p1};
    AssignPts(pts, 2);
    data.values[0] = length;
    data.values[1] = width;
    data.values[2] = V3Dist2Pts(p0, p1);
    Regen();
}

BlockClass::BlockClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y)
{
    m_flags.SetSubType(122);
    // The height point stands over p1 along x ^ y: x = (1, 0, 0), y = (0, 1, 0) and height 5 put
    // it 5 above p1 in z.
    const Pt3D pts[3] = {p0, p1, p1 + (x ^ y) * height};
    AssignPts(pts, 3);
    data.xAxis = x;
    data.yAxis = y;
    data.values[2] = height;
    Regen();
}
