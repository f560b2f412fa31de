// The prism primitive's constructors.
#include "entities/solids/prism_solid.h"

#include "base/math/vector_geometry.h"
#include "entities/solids/primitive_layout.h"

namespace {

// The ratio of the minor radius to the major; 1 for a major radius of 0.
double ratio(double major, double minor)
{
    // The ratio is stored instead of the minor radius: major 4 and minor 2 give 0.5.
    return major == 0 ? 1.0 : minor / major;
}

} // namespace

// Sub-type 0 is no prism's, so the defaults come from the kind's own rule.
PrismClass::PrismClass()
{
    solids::applyPrimitiveDefaults(*this, solids::PrimitiveKind::Prism, 0);
    Regen();
}

PrismClass::PrismClass(unsigned char t)
{
    solids::applyPrimitiveDefaults(*this, solids::PrimitiveKind::Prism, t);
    Regen();
}

// Regeneration derives nothing from the points for sub-type 135, so the height, radius and ratio
// set here reach the builder as given.
PrismClass::PrismClass(Pt3D p, double major, double minor, double height, short sides)
{
    m_flags.SetSubType(135);
    AssignPts(&p, 1);
    data.options[0] = sides;
    data.values[0] = height;
    data.values[1] = major;
    data.values[2] = ratio(major, minor);
    Regen();
}

PrismClass::PrismClass(Pt3D const& p0, Pt3D const& p1, double major, double minor, short sides)
{
    m_flags.SetSubType(136);
    const Pt3D pts[2] = {p0, p1};
    AssignPts(pts, 2);
    data.options[0] = sides;
    data.values[0] = V3Dist2Pts(p0, p1);
    data.values[1] = major;
    data.values[2] = ratio(major, minor);
    Regen();
}

PrismClass::PrismClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y,
                       short sides)
{
    m_flags.SetSubType(137);
    solids::placeOnAxes(*this, p0, p1, height, x, y);
    data.options[0] = sides;
    data.values[0] = height;
    // Regen overwrites both ones from the base diagonal: p0 (0,0,0) and p1 (4,2,0) on the model's
    // X and Y give 2 and 0.5.
    data.values[1] = 1.0;
    data.values[2] = 1.0;
    Regen();
}
