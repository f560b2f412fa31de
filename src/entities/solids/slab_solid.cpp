// The slab primitive's constructors.
#include "entities/solids/slab_solid.h"

#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"

SlabClass::SlabClass()
{
    m_flags.SetSubType(110);
}

SlabClass::SlabClass(long n, Pt3D* pts, double thickness, double angle)
{
    m_flags.SetSubType(110);
    if (n <= 2 || pts == nullptr) return;
    std::vector<Pt3D> outline(pts, pts + n);
    Pt3D normal;
    if (!GEOMU_NormFromPts(outline.data(), n, &normal)) return;
    // A square given as four separate corners is stored as five points.
    if (V3Dist2Pts(outline.front(), outline.back()) > 0.001) outline.push_back(outline.front());
    AssignPts(outline.data(), static_cast<long>(outline.size()));
    // Only the y axis is replaced; the x axis stays as the SolidClass constructor set it.
    normal.negate();
    data.yAxis = normal;
    data.values[0] = thickness;
    data.values[1] = angle;
    // Comes last, when points, axis and values are all in place.
    Regen();
}
