// The plane surface: its construction and the slice square over a cut.
#include "entities/surfaces/plane_surface.h"

#include "base/math/geometry_utils.h"
#include "base/safe_memory.h"
#include "display/gl_drawing.h"
#include "base/math/matrix4.h"
#include "entities/surfaces/surface_hooks.h"
#include "kernel/kernel.h"

SurfClass::SurfClass()
{
    m_flags.type = ENT_SURFACE;
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
    m_transparent = 1;
}

SurfClass::~SurfClass()
{
    GEI_FreeGEPtr(static_cast<char*>(m_kernelGeom));
    m_kernelGeom = nullptr;
    if (m_plane.facets != nullptr) SafeFree(static_cast<long*>(m_plane.facets));
    m_plane.facets = nullptr;
}

void SurfClass::SurfGetPlaneCornerPts(Pt3D corners[5], double factor)
{
    if (m_plane.planeXAxis.length() == 0 || m_plane.planeYAxis.length() == 0)
        GEOMU_AxisFromNormal(m_plane.planeNormal, &m_plane.planeXAxis, &m_plane.planeYAxis);
    // Corners one model unit from the origin along each axis, scaled by the
    // factor (1 when it is not positive): the slice square rescales them.
    const double h = factor > 0 ? factor : 1.0;
    const Pt3D o = GetNumDefPts() > 0 ? GetPts(0) : Pt3D();
    const Pt3D x = m_plane.planeXAxis * h, y = m_plane.planeYAxis * h;
    corners[0] = o - x + y;
    corners[1] = o + x + y;
    corners[2] = o + x - y;
    corners[3] = o - x - y;
    corners[4] = corners[0];
}

void SurfClass::_Draw(double radius)
{
    Pt3D corners[5];
    SurfGetPlaneCornerPts(corners, 1.0);
    const Pt3D centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                      (corners[0].z + corners[2].z) / 2);
    for (Pt3D& c : corners) c = centre + (c - centre) * radius;
    RGB8 colour{0, 0, 0};
    const bool keepColour = m_plane.sectionColorMode == 1;
    if (m_plane.sectionColorMode == 2) colour = m_flags.pen.GetRGB();
    else if (m_plane.sectionColorMode >= 3) colour = m_plane.sectionColor;
    if (!keepColour && m_plane.sectionColorMode != 0) SYS_Set3DColor(&colour);
    DPt3D vertices[4] = {corners[0], corners[1], corners[2], corners[3]};
    const DPt3D n = m_plane.planeNormal.normal();
    DPt3D normals[1] = {n};
    FacetStruct quad{{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr};
    // Culling off: the square is seen from either side of the cut.
    SYS_DrawFacetPtr(&quad, 1, vertices, 4, normals, 3, this, 1, nullptr, 0);
}

void SurfClass::Modify(short kind, Matrix4 m, Pt3D* points)
{
    EntData::Modify(kind, m, points);
    MAT_MultNormals(1, &m_plane.planeNormal, m);
    MAT_MultNormals(1, &m_plane.planeXAxis, m);
    MAT_MultNormals(1, &m_plane.planeYAxis, m);
    if (SURF_Hooks().regenSketchPlane != nullptr) SURF_Hooks().regenSketchPlane(this, m);
}
