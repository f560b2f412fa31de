// Decal placement and wrapping: the wrap chosen from the face's curvatures,
// the two points, the texture space and crop range, and regeneration from
// the face id and face parameters.
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/scalar_math.h"
#include "base/math/transforms.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "render/decal.h"

namespace {

// Places a decal on its body's face and derives its texture mapping from that placement. Regen
// without arguments turns the stored face id and parameters into a point, a normal and curvatures,
// then passes them to the other Regen, which picks wrap and radius, stores the two points, and
// refreshes outline, box and shaders from them. The state they share is that pair of points,
// location first and wrap centre second: normal and radius are not stored but worked out from it.
// The wrap mode and the points must therefore be set before anything that draws or maps the decal
// is recalculated.
constexpr double kPi = 3.14159265358979323846;

Pt3D times(const Pt3D& p, double s) { return Pt3D(p.x * s, p.y * s, p.z * s); }

Pt3D unit(const Pt3D& p)
{
    const double l = p.length();
    // A zero vector stays zero instead of being divided by its length.
    return l > 0.0 ? times(p, 1.0 / l) : Pt3D(0, 0, 0);
}

// p turned by `degrees` about the axis through `through` along `axis`.
Pt3D turned(const Pt3D& p, const Pt3D& through, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(through, axis, degrees, &m);
    return p * m;
}

bool zero(double k) { return !MATHU_ValChanged(k, 0.0); }

} // namespace

Pt3D qozRenderDecal::GetLocation() const { return GetNumDefPts() >= 2 ? GetPts(0) : Pt3D(0, 0, 0); }

// The fallback lies one unit behind the fallback location, which agrees with the normal (0, 0, 1)
// given for a decal without points.
Pt3D qozRenderDecal::GetWrapCenter() const { return GetNumDefPts() >= 2 ? GetPts(1) : Pt3D(0, 0, -1); }

Pt3D qozRenderDecal::Normal() const
{
    if (GetNumDefPts() < 2) return Pt3D(0, 0, 1);
    return unit(GetPts(0) - GetPts(1));
}

double qozRenderDecal::GetWrapRadius() const
{
    if (GetNumDefPts() < 2) return m_pendingRadius;
    return (GetPts(0) - GetPts(1)).length();
}

short qozRenderDecal::SetWrapRadius(double r)
{
    if (r <= 0.0001) return 0;
    if (GetNumDefPts() < 2) {
        // Nothing to move yet: the radius waits for the placement.
        m_pendingRadius = r;
        return 1;
    }
    // Only the centre moves, along the current normal; the location stays on the face. Outline and
    // texture space are not refreshed here.
    SetPts(1, GetLocation() - times(Normal(), r));
    return 1;
}

short qozRenderDecal::_CalcXYAxis(const Pt3D& normal, Pt3D& x, Pt3D& y) const
{
    const short result = GEOMU_AxisFromNormal(normal, &x, &y);
    // With a rotation of 30, a cylindrical wrap turns the axes by -60 and the other wraps by 30.
    // Outline and texture space both take their axes from here, so they stay aligned.
    const double angle = m_data.rotation - (m_data.wrapMode == DECAL_WRAP_CYLINDRICAL ? 90.0 : 0.0);
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), normal, angle, &m);
    x = x * m;
    y = y * m;
    return result;
}

short qozRenderDecal::Regen(const Pt3D& point, Pt3D& normal, double k1, double k2, double r)
{
    if (globals == nullptr) return 0;
    if (LINK_RegenUpdateParents(this) == 0) {
        globals->regenLinksState = 0;
        return 0;
    }
    // With auto-wrap off and a usable radius, this block is skipped and both mode and radius stay
    // as given.
    if (m_data.autoWrap != 0 || zero(r)) {
        const double larger = std::max(m_data.height, m_data.width);
        unsigned short mode = DECAL_WRAP_PLANAR;
        if (zero(k1) && zero(k2)) {
            if (zero(r)) r = larger;
        } else if (zero(k1) || zero(k2)) {
            // One flat direction makes a cylinder: curvatures 0.5 and 0 give a radius of 2.
            r = 1.0 / std::fabs(zero(k1) ? k2 : k1);
            mode = DECAL_WRAP_CYLINDRICAL;
        } else {
            const double r1 = 1.0 / std::fabs(k1), r2 = 1.0 / std::fabs(k2);
            const double big = std::max(r1, r2), small = std::min(r1, r2);
            // Radii more than ten times apart count as a cylinder too: curvatures 1 and 0.05 give
            // radii 1 and 20, so the wrap is cylindrical with radius 20.
            if (big / small > 10.0) {
                r = big;
                mode = DECAL_WRAP_CYLINDRICAL;
            } else {
                const double m = (r1 + r2) / 2.0;
                const double diagonal = (globals->modelExtentsMax - globals->modelExtentsMin).length();
                // Curvatures 1 and 0.5 give a mean radius of 1.5, spherical if the model's
                // diagonal is at least that long. A larger mean leaves the wrap planar but still
                // sets the radius.
                if (m <= diagonal) {
                    r = m;
                    mode = DECAL_WRAP_SPHERICAL;
                } else {
                    r = zero(m) ? larger : m;
                }
            }
        }
        SetWrapMode(mode, 0);
    }
    // The fallback of 1 keeps the two points apart, since a normal cannot be worked out from
    // coinciding points.
    const double s = r > 0.0001 ? r : 1.0;
    // Scales the caller's vector in place, so it does not come back as it was passed.
    normal.scale(s);
    const Pt3D points[2] = {point, point - normal};
    // The points go in first because the outline, the box and the shader data read them back; the
    // outline precedes the box because the stored box includes it.
    AssignPts(points, 2);
    CalcDisplayPts(0, 0.0);
    CalcExtents(17);
    _SetShaderData(points[0], points[1]);
    // Through the slot, as every entity does: the snap cache it makes is
    // freed with the decal by the slot that goes with it.
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.SetRegenDue(0);
    return 1;
}

short qozRenderDecal::Regen()
{
    // Parents are brought up to date first, so that the face is evaluated on the current body.
    if (LINK_RegenUpdateParents(this) == 0) {
        if (globals != nullptr) globals->regenLinksState = 0;
        return 0;
    }
    EntData* parent = m_data.faceId >= 0 ? _GetDisplayParent() : nullptr;
    if (parent == nullptr) return 0;
    Pt3D point(0, 0, 0), normal(0, 0, 1);
    if (GEI_SolidPtNorm(parent, m_data.faceId, m_data.u, m_data.v, &point, &normal) == 0) {
        // The face is gone or cannot be evaluated: the decal stays where it
        // was instead of going to the origin.
        return 0;
    }
    // A decal without points keeps these zeros, which the other Regen turns into a planar wrap
    // with the larger of width and height as radius.
    double k1 = 0.0, k2 = 0.0, r = 0.0;
    if (DataIsValid()) {
        r = GetWrapRadius();
        // With the normal unlocked, the decal keeps its own direction and only its location
        // follows the face.
        if (m_data.lockNormal == 0) normal = Normal();
        // The curvatures are asked at fractions of the face's parameter
        // box, which face parameters above 1000 are already.
        const double fu = m_data.u >= 1000.0 ? m_data.u - 1000.0 : m_data.u;
        const double fv = m_data.v >= 1000.0 ? m_data.v - 1000.0 : m_data.v;
        if (m_data.autoWrap != 0) GEI_CurvatureAtUV(parent, m_data.faceId, fu, fv, &k1, &k2);
    }
    return Regen(point, normal, k1, k2, r);
}

short qozRenderDecal::_SetShaderData(Pt3D p, Pt3D q)
{
    // The axes come from the stored points, not from the arguments, so both must describe the same
    // placement.
    const Pt3D n = Normal();
    Pt3D x(1, 0, 0), y(0, 1, 0);
    double upScale = m_data.height, rightScale = m_data.width;
    double tMin = 0.0, tMax = 1.0;
    // The axes always come: GEOMU_AxisFromNormal finds two for any normal.
    _CalcXYAxis(n, x, y);
    {
        const double circle = 2.0 * kPi * (p - q).length();
        // Half the angle the width covers on the wrap circle: width 2 at radius 1 gives about 57.3
        // degrees to each side.
        const double a = circle > 0.0 ? m_data.width * 180.0 / circle : 0.0;
        switch (m_data.wrapMode) {
        case DECAL_WRAP_CYLINDRICAL:
            // Moves the origin from the middle of the picture to a corner: back by half the angle,
            // then up by half the height.
            p = turned(p, q, y, -a) + times(y, m_data.height / 2.0);
            rightScale = circle > 0.0 ? m_data.width / circle : m_data.width;
            break;
        case DECAL_WRAP_SPHERICAL: {
            // The height as a fraction of half the circle; height 1 at radius 1 gives about 0.318.
            const double u = circle > 0.0 ? 2.0 * m_data.height / circle : 1.0;
            const double qq = -1.0 / u;
            rightScale = circle > 0.0 ? m_data.width / circle : m_data.width;
            upScale = u;
            // Picks the whole tile that contains qq / 2. In the same example qq is about -3.14, so
            // the crop runs from -2 to -1.
            tMin = std::floor(qq / 2.0);
            tMax = tMin + 1.0;
            // The tile's middle, here -1.5, rarely falls on qq / 2, here -1.571; b is that
            // difference as an angle, about 4.06 degrees, and the mapping is tilted by it.
            const double b = ((tMin + 0.5) * (-2.0) / qq + 1.0) * 90.0;
            p = turned(p, q, x, -b);
            // The up axis must be tilted before the next turn, which uses it as its axis.
            y = turned(y, Pt3D(0, 0, 0), x, -b);
            p = turned(p, q, y, -a);
            break;
        }
        default: {
            const Pt3D corner = times(y, m_data.height / 2.0) - times(x, m_data.width / 2.0);
            p = p + corner;
            // The centre shifts with the origin, so the direction between them stays the decal's
            // normal.
            q = q + corner;
            break;
        }
        }
    }
    m_txSpace.SetUpVector(y);
    m_txSpace.SetOrigin(p);
    m_txSpace.SetCenter(q);
    m_txSpace.SetUpScale(upScale);
    m_txSpace.SetRightScale(rightScale);
    m_crop.SetArg("t min", tMin);
    m_crop.SetArg("t max", tMax);
    m_crop.SetArg("s min", 0.0);
    const short result = m_crop.SetArg("s max", 1.0);
    // Comes after the texture space and crop are set, so that both decal shaders receive the new
    // values.
    _Wire();
    return result;
}

EntData* qozRenderDecal::_GetParent() const
{
    return LINK_FirstPartnerOfKind(this, LINK_DIR_PARENT, LINK_RENDER_DECAL);
}

EntData* qozRenderDecal::_GetDisplayParent(EntData** out) const
{
    EntData* parent = _GetParent();
    EntData* display = nullptr;
    if (parent != nullptr) {
        // The 0 here, against the 1 in _GetContainerParent, asks for an existing container only;
        // without one, the last history entity and then the body itself stand in.
        if (parent->m_flags.type == ENT_SOLID) display = SOLIDU_GetHistoryContainer(parent, 0);
        if (display == nullptr) display = SOLIDU_GetLastHistory(parent, 0, 0, 0);
        if (display == nullptr) display = parent;
    }
    if (out != nullptr) *out = display;
    return display;
}

EntData* qozRenderDecal::_GetContainerParent(EntData** out) const
{
    EntData* parent = _GetParent();
    EntData* container = nullptr;
    if (parent != nullptr) {
        // This call may add a container to the solid, although the method is const for the decal.
        if (parent->m_flags.type == ENT_SOLID) container = SOLIDU_GetHistoryContainer(parent, 1);
        if (container == nullptr) container = SOLIDU_GetLastHistory(parent, 0, 0, 0);
        if (container == nullptr) container = parent;
    }
    if (out != nullptr) *out = container;
    return container;
}
