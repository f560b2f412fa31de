// The plane surface picked and edited in the view: the pick test, the
// handle steps of a drag (corners push the plane along its normal, edge
// midpoints tilt it, with 45-degree snapping while Shift is held), and its
// orientation stored as two angles from the home frame.
#include <cmath>

#include "base/globals.h"
#include "base/math/transforms.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_hooks.h"
#include "input/entity_pick_tests.h"
#include "input/selection.h"

namespace {

// Turns mouse positions into small matrices that push or tilt a plane, and decides whether a pick
// box hits it. During a drag, Modify asks ActiveHandle which point is held and handleStep for the
// matrix, applies it to the points and axes, then derives the two stored angles afresh from the
// new normal. RotateToAngle goes the other way, rebuilding the plane from its home axes and two
// angles. The last drag point and the snap counter outlive each call, so SURF_BeginPlaneDrag has
// to run before a new drag, or its first step is measured from the previous one.
constexpr double kEmpty = -100000;
constexpr double kDegrees = 180 / 3.141592653589793;

// The last point of a handle drag and the Shift-snap step counter, shared
// by all planes.
Pt3D prevPt(kEmpty, kEmpty, kEmpty);
int snapCounter = 0;

// Exact comparison works because the marker is stored and never computed; x alone tells whether a
// step has been taken.
bool hasPrevious() { return prevPt.x != kEmpty; }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The window position of a model point (unrounded).
void toWindow(const Pt3D& p, double* x, double* y)
{
    *x = *y = 0;
    if (curview != nullptr) curview->ModToWin(p, x, y);
}

// The mouse movement of this step in window pixels: the x and y movements
// summed.
double movement(const Pt3D& pt)
{
    // Without a view both positions stay 0 and the movement is 0. Opposite directions cancel: 6
    // pixels in x and -2 in y give 4.
    double x = 0, y = 0, px = 0, py = 0;
    toWindow(pt, &x, &y);
    toWindow(prevPt, &px, &py);
    return (x - px) + (y - py);
}

// Whether (px, py) lies strictly inside the triangle a, b, c.
bool insideTriangle(double px, double py, const double a[2], const double b[2], const double c[2])
{
    // The sign tells on which side of the edge p-q the point lies. Accepting all positive or all
    // negative makes the test independent of winding, so a plane seen from behind can still be
    // picked.
    auto side = [&](const double* p, const double* q) { return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0]); };
    const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
}

// The rotation handles: the axis as (point, point), the pivot, which
// angle the snapping reads (0 about X, 1 about Y), the sign of the motion
// and whether the snapped step is negated.
struct RotationHandle {
    long axisFrom, axisTo, pivot;
    int angle;
    double sign;
    bool negated;
};
// Indexed by handle number minus 5. Each axis runs through the handle and the opposite edge's
// midpoint, which is also the pivot. Handles 7 and 8 use the axes of 5 and 8's opposite, 6,
// reversed, hence their opposite sign and negated snap.
constexpr RotationHandle kRotationHandles[4] = {
    {5, 7, 7, 0, +1, false},
    {8, 6, 6, 1, +1, false},
    {7, 5, 5, 0, -1, true},
    {6, 8, 8, 1, -1, true},
};

}  // namespace

Pt3D SURF_PlaneDragPoint() { return prevPt; }

void SURF_BeginPlaneDrag()
{
    prevPt = Pt3D(kEmpty, kEmpty, kEmpty);
    snapCounter = 0;
}

// Brings an angle in degrees into one turn, reducing the whole part and carrying the fraction
// over: 765.5 gives 45.5 and -450 gives 270.
double normalAngle(double a)
{
    if (a >= 360) {
        const double whole = std::floor(a);
        return (a - whole) + std::fmod(whole, 360.0);
    }
    if (a < 0) {
        const double m = -a, whole = std::floor(m);
        return 360 - ((m - whole) + std::fmod(whole, 360.0));
    }
    return a;
}

// A picked point takes precedence over the hot handle; -1 means neither is there.
long SurfClass::ActiveHandle() const
{
    if (SelectPIdCount() > 0 && SelectPIds()[0].id != -1) return SelectPIds()[0].id;
    return m_plane.hotHandle >= 0 ? m_plane.hotHandle : -1;
}

short SurfClass::EntSelect(const SelectStruct& req, double* box, SelectInfoStruct* info)
{
    if (info == nullptr || box == nullptr) return 0;
    if (m_flags.subType == PSURF_SKETCH) return ENTSEL_CheckDefPtInBox(this, req, box, info);
    if (m_flags.subType != PSURF_PLANE) return EntData::EntSelect(req, box, info);
    if (curview == nullptr || GetNumDefPts() == 0) return 0;
    const bool points = ENT_Hooks().pickDefPoints != nullptr ? ENT_Hooks().pickDefPoints(req) : req.pickPoints != 0;
    if (points && ENTSEL_CheckDefPtInBox(this, req, box, info)) {
        if (info->partCount >= GetNumDefPts()) info->kind = 2;
        return 1;
    }
    bool hit = false;
    // The displayed quad is tested as two triangles sharing the diagonal from point 1 to point 3,
    // against the first corner of the pick box only.
    if (m_plane.sizeMode != 0 && GetNumDefPts() >= 9) {
        double c[5][2];
        for (long i = 1; i <= 4; ++i) toWindow(GetPts(i), &c[i][0], &c[i][1]);
        double bx = 0, by = 0;
        curview->ViewToWin(box[0], box[1], 0.0, &bx, &by);
        hit = insideTriangle(bx, by, c[1], c[2], c[3]) || insideTriangle(bx, by, c[1], c[3], c[4]);
    }
    // Fallback for the constant-size square, and for a larger plane missed above. An edge is two
    // pixelLength() long, so r reaches twice the square's half width around its centre; here the
    // whole box need only overlap that area.
    if (!hit) {
        Pt3D c[5];
        SurfGetPlaneCornerPts(c, 1);
        Pt3D centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2);
        const double r = (c[1] - c[0]).length();
        curview->ModToView(1, &centre);
        hit = box[0] <= centre.x + r && box[2] >= centre.x - r && box[1] <= centre.y + r && box[3] >= centre.y - r;
    }
    if (!hit) return 0;
    info->partCount = 0;
    ENTSEL_AddPId(info, this, 0, GetPts(0), nullptr, 2);
    info->ent = this;
    info->kind = 2;
    info->partCount = 1;
    return 1;
}

short SurfClass::getCursor()
{
    const long h = m_plane.hotHandle;
    if (h < 0) return 0;
    if (SelectPIdCount() > 0 && SelectPIds()[0].id != h) return 0;
    if (h <= 4) return 20;
    // The tilt cursor needs a single selected entity, the same condition under which Modify lets a
    // handle drive the motion.
    if (h <= 8) return gSelect != nullptr && gSelect->Count() == 1 ? 125 : 20;
    return 0;
}

// Fills m with one drag step and returns true for handles 1 to 8. For others, the centre point 0
// and -1 included, it returns false and leaves m alone.
bool SurfClass::handleStep(long h, const Pt3D& pt, Matrix4* m)
{
    if (h >= 5 && h <= 8) {
        const RotationHandle& r = kRotationHandles[h - 5];
        const Pt3D axis = GetPts(r.axisFrom) - GetPts(r.axisTo);
        const Pt3D pivot = GetPts(r.pivot);
        const double F = r.angle == 0 ? m_plane.angleAboutX : m_plane.angleAboutY;
        // Degrees for the first step, when there is no earlier point to measure from.
        double a = 1.5;
        const bool real = hasPrevious();
        if (real) {
            const double D = movement(pt), mag = std::fabs(D);
            // The turn grows with the movement: 14 pixels give about 2.15, times 1.5 is 3.2
            // degrees; above 28 pixels it is a flat 3. It is never zero, which the division by its
            // magnitude in the snapping relies on.
            a = mag > 28 ? 2 : mag * mag / 300 + mag / 14 + 0.5;
            a *= D < 0 ? -1.5 : 1.5;
        }
        const bool shift = globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0;
        if (shift && real) {
            // Fourteen steps hold the plane still and the fifteenth jumps, so that snapping does
            // not race through the angles.
            if (++snapCounter < 15) {
                a = 0;
            } else {
                snapCounter = 0;
                const double s = r.sign * a / std::fabs(a);
                int index = 0;
                // Going down from 0 there is no smaller multiple in the table, so 315 stands for
                // -45.
                if (F == 0 && s < 0) {
                    index = 7;
                } else {
                    double least = 0;
                    for (int i = 0; i <= 8; ++i) {
                        // Distance to each multiple of 45 in the direction of motion; the smallest
                        // positive one wins. From F = 30, moving up picks 45 and turns by 15,
                        // moving down picks 0 and turns by -30.
                        const double t = (45.0 * i - F) * s;
                        if (t > 0 && (least == 0 || t < least)) least = t, index = i;
                    }
                }
                a = 45.0 * index - F;
                if (r.negated) a = -a;
            }
        }
        prevPt = pt;
        Matrix4 rotation;
        // An axis that gives no rotation yields the identity, and the step still counts as
        // handled.
        if (MAT_RotateArbAxis(pivot, axis, a, &rotation)) *m = rotation;
        else m->ResetMatrix();
        return true;
    }
    if (h >= 1 && h <= 4) {
        Pt3D n = m_plane.planeNormal.normal();
        if (hasPrevious()) {
            const double D = movement(pt);
            n = n * (D < 0 ? -0.15 : 0.15);                         // rescaled, reversed for D < 0
            // Scaling sets the length, so the 0.15 above contributes only its sign. A movement of
            // 25 pixels pushes the plane by 1.1, one above 50 by 2.
            n = n * (std::fabs(D) > 50 ? 2 : std::fabs(D) / 25 + 0.1);  // the step's length
        }
        prevPt = pt;
        m->ResetMatrix();
        m->translate(n.x, n.y, n.z);
        return true;
    }
    return false;
}

void SurfClass::Modify(short action, Matrix4 m, Pt3D* pt)
{
    if (m_flags.subType != PSURF_PLANE && m_flags.subType != PSURF_SKETCH) return;
    if (action == 1 && m_flags.subType == PSURF_PLANE && pt != nullptr && gSelect != nullptr &&
        gSelect->Count() == 1) {
        Matrix4 step;
        // The handle's matrix replaces the caller's; when no handle applies, the caller's is used.
        if (handleStep(ActiveHandle(), *pt, &step)) m = step;
    }
    if (GetNumDefPts() > 0) MAT_MultPts(GetNumDefPts(), AccessPts(0), m);
    Pt3D vectors[3] = {m_plane.planeNormal, m_plane.planeXAxis, m_plane.planeYAxis};
    MAT_MultNormals(3, vectors, m);
    m_plane.planeNormal = vectors[0], m_plane.planeXAxis = vectors[1], m_plane.planeYAxis = vectors[2];
    double a = 0, b = 0;
    // Taken from the normal instead of adding up steps, so the angles agree with the plane after
    // any matrix.
    CalcAngles(m_plane.planeNormal, a, b);
    m_plane.angleAboutX = normalAngle(a);
    m_plane.angleAboutY = normalAngle(b);
    if (SURF_Hooks().regenSketchPlane != nullptr) SURF_Hooks().regenSketchPlane(this, m);
    Regen();
    if (action != 3) LINK_SetRegenDue(0, this);
}

// Gives the signed angles, in degrees, that turn the home normal to n, first about X and then
// about the turned Y. It expects n of unit length. A local normal of (0.5, 0, 0.866) gives 0 and
// 30.
void SurfClass::CalcAngles(Pt3D n, double& aboutX, double& aboutY) const
{
    const SurfStruct& p = m_plane;
    const Pt3D local(dot(n, p.homeXAxis), dot(n, p.homeYAxis), dot(n, p.homeNormal));
    Pt3D v(0, local.y, local.z);
    v.normalize();
    // Rounding can carry the cosine just past 1, where acos returns NaN.
    const double c1 = std::fmax(-1.0, std::fmin(1.0, v.z));
    aboutX = std::acos(c1);
    if (v.y > 0) aboutX = -aboutX;
    const double c2 = std::fmax(-1.0, std::fmin(1.0, dot(v, local)));
    aboutY = std::acos(c2);
    if (local.x < 0) aboutY = -aboutY;
    aboutX *= kDegrees;
    aboutY *= kDegrees;
}

void SurfClass::RotateToAngle(double aboutX, double aboutY)
{
    SurfStruct& p = m_plane;
    // The angles count from the home frame, so the axes go back first; Scale then lays out the
    // control points from them.
    p.planeNormal = p.homeNormal;
    p.planeXAxis = p.homeXAxis;
    p.planeYAxis = p.homeYAxis;
    Scale(p.sizeMode);
    p.angleAboutX = normalAngle(aboutX);
    p.angleAboutY = normalAngle(aboutY);
    const Pt3D origin = GetNumDefPts() > 0 ? GetPts(0) : Pt3D();
    auto turn = [&](const Pt3D& axis, double degrees) {
        Matrix4 r;
        if (!MAT_RotateArbAxis(origin, axis, degrees, &r)) return;
        if (GetNumDefPts() > 0) MAT_MultPts(GetNumDefPts(), AccessPts(0), r);
        Pt3D v[3] = {p.planeNormal, p.planeXAxis, p.planeYAxis};
        MAT_MultNormals(3, v, r);
        p.planeNormal = v[0], p.planeXAxis = v[1], p.planeYAxis = v[2];
    };
    turn(p.planeXAxis, p.angleAboutX);
    // Must come second: the Y axis has been turned by the first rotation, matching the order
    // CalcAngles assumes.
    turn(p.planeYAxis, p.angleAboutY);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    CalcExtents(17);
}

// Only the normal is prescribed; the in-plane axes end up wherever the two turns from home leave
// them.
void SurfClass::RotateToNormal(const Pt3D& n)
{
    double a = 0, b = 0;
    CalcAngles(n, a, b);
    RotateToAngle(a, b);
}

// Half a turn about the plane's own Y axis reverses the normal. A sum past 360 is reduced by
// RotateToAngle: 270 + 180 becomes 90.
void SurfClass::ChangeDirection() { RotateToAngle(m_plane.angleAboutX, m_plane.angleAboutY + 180); }
