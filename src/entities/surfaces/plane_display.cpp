// The plane surface in a 3-D view: the square of constant screen size or the
// filled plane of a model size, its handles and extents, the sketch plane's
// axis arrows, and a clip plane's capped section slices (a stencil count of
// the clipped solid's inside, then the slice square where it shows).
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/gl_drawing.h"
#include "display/handle_markers.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "input/select_tools.h"
#include "platform/g2d.h"

namespace {

constexpr int kClipPlanes = 6;

Pt3D midpoint(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// o + (p - o) scaled component-wise by h (not rescaled to a length).
Pt3D scaledAbout(const Pt3D& o, const Pt3D& p, double h)
{
    return Pt3D(o.x + (p.x - o.x) * h, o.y + (p.y - o.y) * h, o.z + (p.z - o.z) * h);
}

// Which of the six clip planes are on; switches them all off.
void suspendClipPlanes(bool enabled[kClipPlanes])
{
    for (int i = 0; i < kClipPlanes; ++i) {
        enabled[i] = SYS_ClipPlaneIsEnabled(i) != 0;
        if (enabled[i]) SYS_disableClipPlane(i);
    }
}

void resumeClipPlanes(const bool enabled[kClipPlanes])
{
    for (int i = 0; i < kClipPlanes; ++i)
        if (enabled[i]) SYS_enableClipPlane(i);
}

void setWireDepth(short how) { RND_SetWireDepth(how, RND_RepaintMode(), nullptr, true); }

// Where the plane through origin with the normal crosses the edges of the
// box lo..hi: the corners of the box's section (a corner on the plane may
// come more than once). None when the plane misses the box; -1 when the
// normal has no direction.
int boxSection(const Pt3D& lo, const Pt3D& hi, const Pt3D& origin, const Pt3D& normal, Pt3D section[12])
{
    if (!(normal.length() > 0)) return -1;
    Pt3D corner[8];
    double side[8];
    for (int c = 0; c < 8; ++c) {
        corner[c] = Pt3D(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
        side[c] = dot(corner[c] - origin, normal);
    }
    int count = 0;
    // The twelve edges join corners that differ in one coordinate's bit.
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a) continue;
            if ((side[a] > 0 && side[b] > 0) || (side[a] < 0 && side[b] < 0)) continue;
            const double t = side[a] == side[b] ? 0 : side[a] / (side[a] - side[b]);
            section[count++] = scaledAbout(corner[a], corner[b], t);
        }
    return count;
}

// The size factor of each displayed size; -1 fits the model.
double sizeFactor(int mode)
{
    static constexpr double kFactors[6] = {1, -1, 1, 15, 30, 50};
    return kFactors[mode];
}

}  // namespace

double SurfClass::pixelLength()
{
    if (curview == nullptr) return 1.0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    curview->WinToView(short(0), short(0), &x0, &y0, &z0);
    curview->WinToView(short(0), static_cast<short>(planeWidth), &x1, &y1, &z1);
    return std::hypot(x1 - x0, y1 - y0);
}

void SurfClass::SurfGetPlaneCornerPts(Pt3D corners[5], double factor)
{
    const double d = pixelLength();
    if (m_plane.planeXAxis.length() == 0 || m_plane.planeYAxis.length() == 0)
        GEOMU_AxisFromNormal(m_plane.planeNormal, &m_plane.planeXAxis, &m_plane.planeYAxis);
    const Pt3D o = GetNumDefPts() > 0 ? GetPts(0) : Pt3D();
    const Pt3D x = m_plane.planeXAxis * d, y = m_plane.planeYAxis * d;  // rescaled to length d
    corners[0] = o - x + y;
    corners[1] = o + x + y;
    corners[2] = o + x - y;
    corners[3] = o - x - y;
    corners[4] = corners[0];
    if (m_flags.subType != PSURF_PLANE) return;
    double h = factor;
    if (factor < 0) {
        // Fitted to the model: half the diagonal of everything but the
        // planes, or thirty squares when the document gives no box.
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        ENTLIST_Extents(6, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
        bool none = false;
        for (double c : {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]})
            if (!(std::fabs(c) < 1e9)) none = true;
        const double half = 0.5 * std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                            (hi[2] - lo[2]) * (hi[2] - lo[2]));
        h = none || !(d > 0) ? 30.0 : half / d;
    }
    for (int i = 0; i < 4; ++i) corners[i] = scaledAbout(o, corners[i], h);
    corners[4] = corners[0];
}

short SurfClass::Scale(int mode)
{
    if (mode < 0 || mode > 5) return 0;
    m_plane.sizeMode = mode;
    SetCtrlPts(sizeFactor(mode));
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    CalcExtents(17);
    return 1;
}

void SurfClass::SetCtrlPts(double factor)
{
    if (m_flags.subType != PSURF_PLANE) return;
    const Pt3D o = GetNumDefPts() > 0 ? GetPts(0) : Pt3D();
    if (m_plane.sizeMode == 0) {
        AssignPts(&o, 1);
        return;
    }
    if (GetNumDefPts() != 9) AssignPts(&o, 1);
    Pt3D c[5];
    SurfGetPlaneCornerPts(c, factor);
    const Pt3D pts[9] = {o,
                         c[1],
                         c[2],
                         c[3],
                         c[0],
                         midpoint(c[1], c[2]),
                         midpoint(c[2], c[3]),
                         midpoint(c[3], c[0]),
                         midpoint(c[0], c[1])};
    AssignPts(pts, 9);
}

void SurfClass::setSectionColor(int mode, const RGB8& colour)
{
    m_plane.sectionColorMode = mode;
    if (mode == 2) m_plane.sectionColor = m_flags.pen.GetRGB();
    else if (mode >= 3) m_plane.sectionColor = colour;
}

void SurfClass::Draw(short mode)
{
    bool clipEnabled[kClipPlanes] = {};
    const bool clip = IsClipPlane();
    if (clip) {
        const bool slot = m_plane.clipSlot >= 0 && m_plane.clipSlot < kClipPlanes;
        const SurfaceHooks& h = SURF_Hooks();
        if (m_plane.sectionColorMode != 0 && slot && thelist != nullptr && h.isSolid != nullptr) {
            // Each solid's slice clears the stencil it counts in (over its
            // window box, or the whole window when it has none): no clear of
            // the whole window first.
            for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
                EntData* e = el->Data();
                if (e == nullptr || !h.isSolid(e) || !e->CheckFlags()) continue;
                if (m_flags.selected) setWireDepth(3);
                if (!m_plane.clipSelectedOnly || e->m_flags.selected) drawSlice(e, mode);
                if (m_flags.selected) setWireDepth(2);
            }
        }
        // The plane itself is never clipped.
        suspendClipPlanes(clipEnabled);
    }
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const double d = pixelLength();
    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, mode);
    if (m_flags.subType == PSURF_PLANE && GetNumDefPts() > 0) {
        if (m_plane.sizeMode == 0) {
            Pt3D c[5];
            SurfGetPlaneCornerPts(c, 1);
            DSP_DrawLine(5, c, nullptr, 2);
            DSP_DrawNormal(midpoint(c[0], c[2]), m_plane.planeNormal, d, mode);
        } else {
            _drawPlane(mode);
        }
    } else if (m_flags.subType == PSURF_SKETCH && GetNumDefPts() >= 3) {
        // Pale axes, pure ones while a sketch is being edited.
        const bool sketching = ENT_Hooks().sketchActive != nullptr && ENT_Hooks().sketchActive();
        static const RGB8 kPale[3] = {{255, 100, 100}, {100, 255, 100}, {100, 100, 255}};
        static const RGB8 kPure[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        const Pt3D o = GetPts(0);
        const Pt3D directions[3] = {GetPts(1) - o, GetPts(2) - o, m_plane.planeNormal};
        for (int i = 0; i < 3; ++i) {
            if (mode != 10) ENTU_SetColor(this, mode, sketching ? &kPure[i] : &kPale[i]);
            DSP_DrawNormal(o, directions[i], 6 * d, mode);
        }
    }
    // The legacy spline kinds have no body here: nothing to draw.
    if (!PREFS_SelectMode() && (mode == 10 || mode == -10 || m_flags.selected)) ENTSEL_DrawEnds(this, mode);
    if (SelectPIdCount() > 0) ENTU_DrawSelectMarkers(this, mode);
    if (clip) resumeClipPlanes(clipEnabled);
}

void SurfClass::_drawPlane(short mode)
{
    if (GetNumDefPts() < 9) return;
    SYS_UseSPTransparencyFactor();
    if (m_flags.selected) {
        SYS_UseSelectTransparencyFactor();
        mode = 10;
    }
    ENTU_SetColor(this, mode, nullptr);
    G2D_pushRGBcolor(nullptr);
    if (m_flags.selected == 2) {
        // Being dragged: in its pen colour, as transparent as when shown.
        SYS_UseSPTransparencyFactor();
        const RGB8 pen = m_flags.pen.GetRGB();
        ENTU_SetColor(this, mode, &pen);
    }
    const unsigned depthFunc = SYS_GetDepthFunc();
    const Pt3D v = RND_GetDepth(2, nullptr);
    const double f = dot(v, m_plane.planeNormal);
    if (f > 0) setWireDepth(2);
    else if (m_flags.selected) setWireDepth(3);
    SYS_SetDepthFunc(SYS_DEPTH_LEQUAL);
    const bool culled = SYS_FaceCulling(false);
    const Pt3D quad[4] = {GetPts(1), GetPts(2), GetPts(3), GetPts(4)};
    SYS_DrawQuad(quad, m_plane.planeNormal);
    SYS_FaceCulling(culled);
    const bool blended = SYS_Blending(false);
    Pt3D outline[5] = {GetPts(1), GetPts(2), GetPts(3), GetPts(4), GetPts(1)};
    DSP_DrawLine(5, outline, nullptr, 2);
    Pt3D across[2] = {GetPts(5), GetPts(7)};
    DSP_DrawLine(2, across, nullptr, 2);
    Pt3D along[2] = {GetPts(6), GetPts(8)};
    DSP_DrawLine(2, along, nullptr, 2);
    DSP_DrawNormal(GetPts(0), m_plane.planeNormal, 0.25 * V3Dist2Pts(GetPts(1), GetPts(2)), mode);
    SYS_Blending(blended);
    if (f > 0) setWireDepth(3);
    else if (m_flags.selected) setWireDepth(2);
    SYS_UseTransparencyFactor();
    SYS_SetDepthFunc(depthFunc);
    G2D_popRGBcolor();
}

double SurfClass::SliceRadius(EntData* solid)
{
    constexpr double kLeast = 1000.0;
    if (solid == nullptr || GetNumDefPts() == 0) return kLeast;
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    solid->GetExtents(0, &lo, &hi);
    if (!(hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z) || std::fabs(lo.x) >= 1e11) return kLeast;
    // Every point of the box lies within its half diagonal of the box's
    // centre, and the centre within its distance of the origin: a square
    // of that half diagonal about the origin covers the whole section.
    const Pt3D centre = midpoint(lo, hi);
    const double reach = 0.5 * V3Dist2Pts(lo, hi) + V3Dist2Pts(centre, GetPts(0));
    // The corners lie at the radius, the sides at radius / sqrt(2).
    return std::max(kLeast, reach * std::sqrt(2.0) * 1.01);
}

void SurfClass::_Draw(double radius)
{
    Pt3D c[5];
    SurfGetPlaneCornerPts(c, 1);
    const Pt3D centre = midpoint(c[0], c[2]);
    for (Pt3D& p : c) p = centre + (p - centre) * radius;  // rescaled: at the radius
    const int colourMode = m_plane.sectionColorMode;
    RGB8 colour{0, 0, 0};
    if (colourMode == 2) colour = m_flags.pen.GetRGB();
    else if (colourMode >= 3) colour = m_plane.sectionColor;
    if (colourMode != 1)
        SYS_Set3DColorF(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f);
    const bool culled = SYS_FaceCulling(false);
    SYS_DrawQuad(c, m_plane.planeNormal.normal());
    SYS_FaceCulling(culled);
}

void SurfClass::drawSlice(EntData* solid, short)
{
    const SurfaceHooks& h = SURF_Hooks();
    const int slot = m_plane.clipSlot;
    if (solid == nullptr || slot < 0 || slot >= kClipPlanes || h.drawSolidFaces == nullptr ||
        GetNumDefPts() == 0)
        return;
    // The stencil of one solid is cleared, counted and read only over the
    // window box of its cut, so that its slice touches its own pixels alone
    // and the clears and slice squares do not fill the whole window once per
    // solid. The cut lies in the plane's section of the solid's box, whose
    // corners are where the plane crosses the box's edges; a plane that
    // misses the box cuts nothing of the solid and leaves nothing to cap.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    solid->GetExtents(0, &lo, &hi);
    Pt3D section[12];
    int corners = -1;
    if (hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z)
        corners = boxSection(lo, hi, GetPts(0), m_plane.planeNormal, section);
    if (corners == 0) return;
    // A cut whose window box lies outside the window shows nowhere.
    const BoxScissor scissor = corners > 0 ? SYS_BeginBoxScissor(section, corners) : BoxScissor::None;
    if (scissor == BoxScissor::Empty) return;
    const bool blended = SYS_Blending(false);
    const unsigned depthFunc = SYS_GetDepthFunc();
    const bool depthMask = SYS_GetDepthMask();

    SYS_Lighting(false);
    SYS_SetDepthFunc(SYS_DEPTH_LEQUAL);
    SYS_SetDepthMask(true);
    SYS_ClearStencil(0);
    SYS_StencilTest(true);
    clipMode = 1;

    bool enabled[kClipPlanes] = {};
    suspendClipPlanes(enabled);
    SYS_enableClipPlane(slot);

    // Count the clipped solid's faces per pixel: back faces up, front faces
    // down. Where its inside shows through the cut, one is left.
    SYS_ColorMask(false);
    SYS_StencilFunc(SYS_STENCIL_NEVER, 0, 0);
    SYS_StencilOp(SYS_STENCIL_INCR, SYS_STENCIL_KEEP, SYS_STENCIL_KEEP);
    SYS_CullFrontFaces(true);
    h.drawSolidFaces(solid);
    SYS_StencilFunc(SYS_STENCIL_NEVER, 0, 0);
    SYS_StencilOp(SYS_STENCIL_DECR, SYS_STENCIL_KEEP, SYS_STENCIL_KEEP);
    SYS_CullFrontFaces(false);
    h.drawSolidFaces(solid);

    SYS_ColorMask(true);
    SYS_StencilFunc(SYS_STENCIL_EQUAL, 1, 1);
    SYS_StencilOp(SYS_STENCIL_KEEP, SYS_STENCIL_KEEP, SYS_STENCIL_KEEP);
    resumeClipPlanes(enabled);
    SYS_disableClipPlane(slot);

    SYS_Set3DColorF(1, 0, 1);
    SYS_3DSetRenderMethod(RND_RepaintMode());
    SYS_ZMask(1);
    if (h.drawSolidSlice != nullptr) h.drawSolidSlice(solid, 1, this);

    SYS_enableClipPlane(slot);
    SYS_StencilTest(false);
    SYS_SetDepthFunc(depthFunc);
    SYS_SetDepthMask(depthMask);
    if (blended) SYS_Blending(true);
    if (scissor == BoxScissor::Set) SYS_EndBoxScissor();
    clipMode = 0;
}

void SurfClass::Hilite(short mode, short markerKind)
{
    if (m_flags.subType != PSURF_PLANE || m_plane.sizeMode == 0 || GetNumDefPts() < 9) {
        if (GetNumDefPts() > 0) EntData::Hilite(mode, markerKind);
        return;
    }
    EntData::Hilite(mode, markerKind);
    if (SelectPIdCount() > 0) {
        ENTU_DrawSelectMarkers(this, mode);
    } else if (m_plane.hotHandle >= 0 && m_plane.hotHandle < GetNumDefPts()) {
        Pt3D p = GetPts(m_plane.hotHandle);
        DSP_DrawMarker(&p, markerKind);
    }
    const long active = ActiveHandle();
    if (!m_flags.selected && active < 0) return;
    Pt3D n = m_plane.planeNormal;
    for (long i = 1; i <= 4; ++i) {
        Pt3D corner = GetPts(i);
        Pt3D e = GetPts(i == 4 ? 1 : i + 1) - corner;
        const double side = e.length();
        if (!(side > 0)) continue;
        Pt3D up = n * (side / 24), down = up;
        down.x = -down.x, down.y = -down.y, down.z = -down.z;
        const double size = side / 192 * (active == i ? 2 : 1);
        Draw3DDragMarker(corner, e, up, size);
        Draw3DDragMarker(corner, e, down, size);
    }
    static constexpr long kAxisFrom[4] = {5, 6, 7, 8}, kAxisTo[4] = {7, 8, 5, 6};
    for (long k = 0; k < 4 && 5 + k < GetNumDefPts(); ++k) {
        Pt3D centre = GetPts(5 + k);
        Pt3D axis = GetPts(kAxisFrom[k]) - GetPts(kAxisTo[k]);
        const double size = axis.length() / 48 * (active == 5 + k ? 2 : 1);
        Draw3DRotateMarker(centre, axis, n, size);
    }
}

void SurfClass::GetExtents(short flags, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr || GetNumDefPts() == 0) return;
    if (m_flags.subType == PSURF_PLANE) {
        V3GetDExtents(AccessPts(0), GetNumDefPts(), 0, flags, min, max);
    } else if (m_flags.subType == PSURF_SKETCH && GetNumDefPts() >= 3) {
        const double L = 6 * pixelLength();
        const Pt3D o = GetPts(0);
        Pt3D tips[4] = {o, o + (GetPts(1) - o) * L, o + (GetPts(2) - o) * L, o + m_plane.planeNormal * L};
        V3GetDExtents(tips, 4, 0, flags, min, max);
        V3GetDExtents(AccessPts(0), GetNumDefPts(), 0, flags, min, max);
    }
}
