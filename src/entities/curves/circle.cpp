// The circle entity: its constructors and accessors, regeneration by
// sub-kind with the three-point and tangent geometry it rests on, the end
// points, the point, radius and angle edits and the quadrant points; and
// the installation of the kind.
#include "entities/curves/circle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/geometry_utils.h"
#include "base/math/scalar_math.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"

namespace {

// Multiply radians by this to get degrees, divide degrees by it to get radians: 90 / 57.29578 =
// 1.5708.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Gives the zero direction from which deriveFields measures the angles of kinds 4, 6, 8, 9 and 10.
// It depends on the normal alone, so equal normals give equal zero directions.
Pt3D firstAxis(const Pt3D& normal)
{
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    return x;
}

// Every coordinate within 1e-6.
bool samePoint(const Pt3D& a, const Pt3D& b)
{
    return a == b;
}

} // namespace

// Construction.

CircleClass::CircleClass()
{
    m_flags.type = ENT_CIRCLE;
    m_data.XAxis = Pt3D(1, 0, 0);
    m_data.Normal = Pt3D(0, 0, 1);
}

CircleClass::CircleClass(unsigned char kind, const Pt3D& mid, const Pt3D& centre, const Pt3D& start,
                         const Pt3D& end, const Pt3D& normal)
    : CircleClass()
{
    // The kind must be set before Regen, which reads the definition points by it.
    m_flags.SetSubType(kind);
    m_data.StartAngle = 0;
    m_data.EndAngle = 180;
    m_data.Angle = 180;
    m_data.Center = centre;
    m_data.Radius = (start - centre).length();
    // Kinds 9 and 10 read the normal from this field and not from their points, so it has to be in
    // place before Regen.
    m_data.Normal = normal;
    m_data.XAxis = firstAxis(normal);
    Pt3D pts[3];
    if (kind == 3 || kind == 8 || kind == 10) {
        pts[0] = start, pts[1] = mid, pts[2] = end;
    } else if (kind == 2 || kind == 9) {
        pts[0] = centre, pts[1] = start, pts[2] = end;
    }
    AssignPts(pts, 3);
    Regen();
}

// The given X axis serves to place the two end points. Regen then measures both angles afresh from
// the axis that firstAxis picks: if that axis lies 90 degrees clockwise of xAxis, angles 0 and 90
// become 90 and 180 while the start point stays put.
CircleClass::CircleClass(Pt3D centre, Pt3D normal, Pt3D xAxis, double radius, double startAngle,
                         double endAngle)
    : CircleClass()
{
    m_flags.SetSubType(9);
    m_data.Center = centre;
    m_data.Normal = normal;
    m_data.XAxis = xAxis;
    m_data.Radius = radius;
    m_data.StartAngle = startAngle;
    m_data.EndAngle = endAngle;
    m_data.Angle = endAngle - startAngle;
    // PointAtAngle reads the centre, normal, X axis and radius fields, so they must all be filled
    // by now.
    Pt3D pts[3] = {centre, PointAtAngle(startAngle), PointAtAngle(endAngle)};
    AssignPts(pts, 3);
    Regen();
}

CircleClass::CircleClass(const Pt3D& centre, double radius, const Pt3D& normal) : CircleClass()
{
    m_flags.SetSubType(2);
    m_data.Center = centre;
    m_data.Radius = radius;
    // Sets the X axis that the next line needs to place the point on the circle.
    SetAxis(normal);
    // Regen takes the radius back from the distance between these two points, so a radius of 1e-7
    // or less makes it report failure.
    Pt3D pts[2] = {centre, centre + m_data.XAxis * radius};
    AssignPts(pts, 2);
    Regen();
}

CircleClass::CircleClass(const Pt3D& centre, double radius) : CircleClass(centre, radius, Pt3D(0, 0, 1)) {}

// Accessors.

void CircleClass::SetAxis(Pt3D normal)
{
    m_data.Normal = normal;
    m_data.XAxis = firstAxis(normal);
}

// The Y axis, frame[1], is not stored: it follows from the normal and the X axis.
void CircleClass::SetAxis(const Pt3D* frame)
{
    if (frame == nullptr) return;
    m_data.XAxis = frame[0];
    m_data.Normal = frame[2];
}

void CircleClass::CopyData(const CircleClass* from)
{
    // The definition points and the sub-kind are not copied. A later Regen derives the fields
    // again from this circle's own points.
    if (from != nullptr) m_data = from->m_data;
}

// The block must hold at least sizeof(CircleStruct) bytes in that struct's exact layout; its
// length can't be checked here.
void CircleClass::CopyData(const long* block)
{
    if (block != nullptr) std::memcpy(static_cast<void*>(&m_data), block, sizeof m_data);
}

void CircleClass::GetInfo(Pt3D* centre, Pt3D* normal, double* radius, double* startAngle,
                          double* endAngle) const
{
    if (centre) *centre = m_data.Center;
    if (normal) *normal = m_data.Normal;
    if (radius) *radius = m_data.Radius;
    if (startAngle) *startAngle = m_data.StartAngle;
    if (endAngle) *endAngle = m_data.EndAngle;
}

short CIRCLE_GetDXFAngles(CircleClass* circle, double* startAngle, double* endAngle)
{
    if (circle == nullptr) return 0;
    if (startAngle) *startAngle = circle->StartAngle();
    if (endAngle) *endAngle = circle->EndAngle();
    return 1;
}

void CIRCLE_GetStartEndPoints(CircleClass* circle, Pt3D* start, Pt3D* end)
{
    if (circle == nullptr) return;
    if (start) *start = circle->StartPt();
    if (end) *end = circle->EndPt();
}

// Points and angles.

CircleRotation::CircleRotation(const Pt3D& centre, const Pt3D& axis, double degrees) : c(centre)
{
    // Rodrigues' form: R = cos I + sin [k]x + (1 - cos) k k^T; a null axis
    // leaves points where they are.
    Pt3D k = axis;
    const double a = k.normalize() ? degrees / kDegreesPerRadian : 0.0;
    const double co = std::cos(a), si = std::sin(a), t = 1 - co;
    // Only the turn is kept in the matrix; Apply takes the centre off and adds it back. With the
    // axis (0, 0, 1) and 90 degrees the rows are (0, -1, 0), (1, 0, 0), (0, 0, 1), which send (1,
    // 0, 0) to (0, 1, 0).
    m[0][0] = co + t * k.x * k.x, m[0][1] = t * k.x * k.y - si * k.z, m[0][2] = t * k.x * k.z + si * k.y;
    m[1][0] = t * k.y * k.x + si * k.z, m[1][1] = co + t * k.y * k.y, m[1][2] = t * k.y * k.z - si * k.x;
    m[2][0] = t * k.z * k.x - si * k.y, m[2][1] = t * k.z * k.y + si * k.x, m[2][2] = co + t * k.z * k.z;
}

// Angles outside 0 to 360 are fine, since only their sine and cosine are used: 390 gives the same
// point as 30. End angles past 360 do occur, see kinds 6 and 9 in deriveFields.
Pt3D CircleClass::PointAtAngle(double degrees) const
{
    const Pt3D first = m_data.Center + m_data.XAxis * m_data.Radius;
    return CircleRotation(m_data.Center, m_data.Normal, degrees).Apply(first);
}

namespace {

// CIRCLE_AngleAbout about a unit normal `k`. The vectors need not be unit:
// the sine and the cosine of the turn are scaled alike by their lengths,
// which leaves the angle as it is; a null vector is no turn.
double turnAbout(const Pt3D& a, const Pt3D& b, const Pt3D& k)
{
    const double aa = a.x * a.x + a.y * a.y + a.z * a.z, bb = b.x * b.x + b.y * b.y + b.z * b.z;
    if (aa < MATHU_ZERO || bb < MATHU_ZERO) return 0.0;
    const Pt3D x = a ^ b;
    // The part of a x b along k carries the sign of the turn. If k were not unit, the sine would
    // be scaled and the cosine not, and the angle would be wrong.
    const double sine = x.x * k.x + x.y * k.y + x.z * k.z;
    const double cosine = a.x * b.x + a.y * b.y + a.z * b.z;
    double degrees = std::atan2(sine, cosine) * kDegreesPerRadian;
    // atan2 gives -180 to 180. From (1, 0, 0) to (0, -1, 0) about +Z the sine is -1 and the cosine
    // 0, so -90 becomes 270.
    if (degrees < 0) degrees += 360.0;
    // A rounding below zero is no turn at all.
    return degrees >= 360.0 - 1e-9 ? 0.0 : degrees;
}

} // namespace

double CIRCLE_AngleAbout(const Pt3D& a, const Pt3D& b, const Pt3D& n)
{
    return turnAbout(a, b, n.normal());
}

// The point need not lie on the circle: its distance from the centre does not matter, and with the
// X axis square to the normal neither does its height above the plane. The centre itself gives 0.
double CircleClass::AngleOf(const Pt3D& p) const
{
    return CIRCLE_AngleAbout(m_data.XAxis, p - m_data.Center, m_data.Normal);
}

// The start (end false) or end point, read by sub-kind from the definition
// points or the angles.
Pt3D CircleClass::EndOf(bool end) const
{
    switch (m_flags.subType) {
    case 1:
    case 2:
    case 7:
        // These kinds store no arc ends, so start and end are the same point, the one at angle 0.
        return m_data.Center + m_data.XAxis * m_data.Radius;
    case 3:
    case 4:
    case 8:
    case 10:
        return GetPts(end ? 2 : 0);
    case 5:
        // Kind 5 stores a start point but no end point, so its end has to come from the angle.
        return end ? PointAtAngle(m_data.EndAngle) : GetPts(1);
    case 6:
        return GetPts(end ? 2 : 1);
    // A circle defined by its fields alone has its ends where its angles
    // put them (not at the origin, which need not lie on it).
    default:
        return PointAtAngle(end ? m_data.EndAngle : m_data.StartAngle);
    }
}

short CircleClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent)
{
    // The parameter of the kernel edge: a full circle starts at the X axis,
    // an arc at its start angle; both run linearly in angle.
    const double degrees = IsFull() ? 360.0 * t : m_data.StartAngle + t * m_data.Angle;
    const Pt3D p = PointAtAngle(degrees);
    if (point) *point = p;
    // Normal x radius vector points the way the angle grows: with normal +Z, the point at angle 0
    // has the tangent (0, 1, 0).
    if (tangent) *tangent = (m_data.Normal ^ (p - m_data.Center)).normal();
    return 1;
}

short CircleClass::GetPlane(Pt3D* normal, Pt3D* point)
{
    // The flip affects just the normal handed out. The stored one stays as it is, because all
    // angles are measured about it.
    if (normal) *normal = m_data.ReverseNormals ? m_data.Normal.neg() : m_data.Normal;
    if (point) *point = m_data.Center;
    return 1;
}

double CircleClass::GetCurveLength(double from, double to)
{
    // Radius times the sweep in radians, times the share of the parameter range. Radius 2, sweep
    // 90 and t from 0 to 0.5 give 2 * 1.5708 * 0.5 = 1.5708.
    return m_data.Radius * std::fabs(m_data.Angle) / kDegreesPerRadian * std::fabs(to - from);
}

// Geometry.

short Circle3Pts(Pt3D* pts, Pt3D* centre, double* radius, Pt3D* normal)
{
    if (pts == nullptr) return 0;
    // The order of this product makes the arc from point 0 through point 1 to point 2 run
    // counter-clockwise about the normal: (1, 0), (0, 1), (-1, 0) give +Z. Swapping the factors
    // would turn the angles derived from it around.
    Pt3D n = (pts[2] - pts[1]) ^ (pts[0] - pts[1]);
    if (!n.normalize() || n.length() <= 1e-14) return 0;
    if (normal) *normal = n;
    return CIRCLE_Calc3PtRadius(n, pts[0], pts[1], pts[2], centre, radius);
}

// Needs n to be the normal of the plane of the three points. The points are taken by value because
// they are rotated in place. On failure the outputs are left untouched.
short CIRCLE_Calc3PtRadius(Pt3D n, Pt3D p, Pt3D q, Pt3D s, Pt3D* centre, double* radius)
{
    if (V3Colinear(p, q, s)) return 0;
    n.normalize();
    // Into a plane parallel to XY. Only an exact Z normal skips the
    // rotation: a nearly-Z one still has points at different heights.
    const bool rotate = !(n.x == 0 && n.y == 0);
    const Pt3D z(0, 0, 1);
    if (rotate) {
        const Matrix4 toZ(n, z);
        p = p * toZ, q = q * toZ, s = s * toZ;
    }
    const double ux = q.x - p.x, uy = q.y - p.y, vx = s.x - p.x, vy = s.y - p.y;
    // Four times the signed area of the triangle, so the test below turns away points too nearly
    // in line to divide by it. The limit is absolute and does not scale with the size of the
    // circle.
    const double d = 2 * (vx * uy - ux * vy);
    if (std::fabs(d) <= 1e-8) return 0;
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    // The centre relative to p. For (1, 0), (0, 1), (-1, 0): u = (-1, 1), v = (-2, 0), d = -4, u2
    // = 2, v2 = 4, so cx = -1 and cy = 0, which puts the centre at the origin with radius 1.
    const double cx = (uy * v2 - vy * u2) / d;
    const double cy = (vx * u2 - ux * v2) / d;
    // After the rotation the points share one height, so that of p serves for the centre.
    Pt3D c(p.x + cx, p.y + cy, p.z);
    if (rotate) c = c * Matrix4(z, n);
    if (centre) *centre = c;
    if (radius) *radius = std::sqrt(cx * cx + cy * cy);
    return 1;
}

// Finds the centre as the meeting point of three planes: the one through s square to the tangent,
// the one that halves the chord at right angles, and the one holding both tangent and chord. From
// (0, 0) to (1, 1) with tangent (1, 0) these give x = 0 and x + y = 1, so the centre is (0, 1).
// The centre is not written on failure.
short CIRCLE_PtTangent(Pt3D s, Pt3D e, Pt3D t, Pt3D* centre)
{
    const Pt3D chord = e - s;
    const Pt3D plane = t ^ chord;
    const Pt3D mid((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2);
    auto dot = [](const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // Each row reads a·x - d = 0.
    double r0[4] = {t.x, t.y, t.z, -dot(t, s)};
    double r1[4] = {chord.x, chord.y, chord.z, -dot(chord, mid)};
    double r2[4] = {plane.x, plane.y, plane.z, -dot(plane, s)};
    double* rows[3] = {r0, r1, r2};
    double x[3] = {0, 0, 0};
    if (!MAT_Gauss(3, rows, x)) return 0;
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) return 0;
    if (centre) *centre = Pt3D(x[0], x[1], x[2]);
    return 1;
}

double getangle(const Pt3D& a, const Pt3D& b, const Pt3D& centre, short)
{
    const Pt3D u = (a - centre).normal(), v = (b - centre).normal();
    // Rounding can push the product of two unit vectors just past 1, where acos would return NaN.
    const double d = std::clamp(u.x * v.x + u.y * v.y + u.z * v.z, -1.0, 1.0);
    return std::acos(d) * kDegreesPerRadian;
}

// getangle never exceeds 180, so the middle point decides which way round the arc goes. With ends
// at 0 and 90, a middle at 45 gives 45 + 45 = 90 and the sweep is 90; a middle at 180 gives 180 +
// 90, which is not 90, so the sweep is 270.
double circle_FindNumDegrees(Pt3D a, const Pt3D& mid, Pt3D b, const Pt3D& centre)
{
    const double theta = getangle(a, b, centre, 0);
    if (std::fabs(getangle(a, mid, centre, 0) + getangle(mid, b, centre, 0) - theta) < 1e-4) return theta;
    return 360.0 - theta;
}

// Regeneration.

bool CircleClass::deriveFields()
{
    CircleStruct& d = m_data;
    const long n = m_numDefPts;
    auto P = [&](long i) { return GetPts(i); };
    switch (m_flags.subType) {
    case 1:
        if (n < 1) return false;
        // One point fixes the centre alone; the radius, normal and angles stay as stored.
        d.Center = P(0);
        return true;
    case 2: {
        if (n < 2) return false;
        const double r = (P(1) - P(0)).length();
        if (r <= 1e-7) return false;
        d.Angle = 360, d.Radius = r, d.Center = P(0);
        return true;
    }
    case 3: {
        if (n < 3) return false;
        Pt3D pts[3] = {P(0), P(1), P(2)}, c, nn;
        double r = 0;
        if (!Circle3Pts(pts, &c, &r, &nn)) return false;
        d.Angle = 360, d.Radius = r, d.Center = c, d.Normal = nn;
        return true;
    }
    case 4:
    case 8: {
        if (n < 3) return false;
        // The results go into locals first, so that a failed fit leaves the fields alone.
        Pt3D pts[3] = {P(0), P(1), P(2)}, c, nn;
        double r = 0;
        if (!Circle3Pts(pts, &c, &r, &nn)) return false;
        d.Angle = circle_FindNumDegrees(pts[0], pts[1], pts[2], c);
        d.Radius = r, d.Center = c, d.Normal = nn;
        d.XAxis = firstAxis(nn);
        // AngleOf reads the centre, normal and X axis, so the new ones must be stored first. Both
        // angles fall in [0, 360): an arc across the X axis may start at 350 and end at 30 with a
        // sweep of 40.
        d.StartAngle = AngleOf(pts[0]);
        d.EndAngle = AngleOf(pts[2]);
        return true;
    }
    case 5: {
        if (n < 2) return false;
        const Pt3D c = P(0), s = P(1);
        if ((s - c).length() <= 1e-7) return false;
        d.Radius = (s - c).length(), d.Center = c, d.XAxis = (s - c).normal();
        // Here the sweep is input, not result: the X axis is turned to the start point, which
        // makes the start 0 and the end equal to the stored sweep.
        d.StartAngle = 0, d.EndAngle = d.Angle;
        return true;
    }
    case 6:
    case 9: {
        if (n < 3) return false;
        const Pt3D c = P(0), s = P(1);
        Pt3D e = P(2);
        d.Radius = (s - c).length(), d.Center = c, d.XAxis = firstAxis(d.Normal);
        // Equal start and end mean a full circle; measured as an angle they would give a sweep of
        // 0.
        bool full = samePoint(s, e);
        if (!full) {
            e = c + (e - c) * d.Radius;
            SetPts(2, e);
            full = samePoint(s, e);
        }
        if (full) {
            d.StartAngle = 0, d.Angle = 360, d.EndAngle = 360;
        } else {
            // The three turns about the normal, made unit once for them all.
            const Pt3D k = d.Normal.normal();
            d.Angle = turnAbout(s - c, e - c, k);
            d.StartAngle = turnAbout(d.XAxis, s - c, k);
            d.EndAngle = turnAbout(d.XAxis, e - c, k);
            // Keeps the end above the start for an arc that crosses the X axis: start 350, end 30
            // and sweep 40 give an end of 390.
            if (d.StartAngle > d.EndAngle) d.EndAngle = d.StartAngle + d.Angle;
        }
        return d.Radius > 1e-7;
    }
    case 7: {
        if (n < 2) return false;
        const Pt3D a = P(0), b = P(1);
        d.Center = Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        d.Radius = (d.Center - a).length();
        return d.Radius > 1e-7;
    }
    case 10: {
        if (n < 3) return false;
        const Pt3D s = P(0), e = P(2);
        // Starts as the current centre, which CIRCLE_PtTangent leaves alone when it fails. The
        // fields below are then worked out about the old centre and false is returned.
        Pt3D c = d.Center;
        // A tangent arc takes its plane from its normal, not its points.
        const bool solved = CIRCLE_PtTangent(s, e, P(1) - s, &c);
        d.Radius = (c - s).length(), d.Center = c, d.XAxis = firstAxis(d.Normal);
        d.StartAngle = AngleOf(s);
        d.EndAngle = AngleOf(e);
        // Counted counter-clockwise about the stored normal, so the opposite normal would turn a
        // sweep of 90 into 270.
        d.Angle = CIRCLE_AngleAbout(s - c, e - c, d.Normal);
        return solved;
    }
    default:
        return true;
    }
}

short CircleClass::Regen()
{
    // Parents come first, since this circle may depend on them; if they fail, nothing here has
    // been changed yet.
    if (!LINK_RegenUpdateParents(this)) return 0;
    // Points that define no circle keep the fields of the last good
    // regeneration; the edge is still rebuilt from them (or left due) so
    // that the two agree, and the failure is reported.
    const bool derived = deriveFields();
    FreeRenderPrimitive();
    // A circle the kernel refuses keeps its fields (its radius included).
    if (!GEI_CurveRegen(this)) return 0;
    EntData::Regen();
    return derived ? 1 : 0;
}

// Editing.

void CircleClass::ModifyStartPt(const Pt3D& p)
{
    switch (m_flags.subType) {
    case 4:
    case 8:
    case 10:
        SetPts(0, p);
        break;
    case 5:
    case 6:
    case 9:
        SetPts(1, p);
        break;
    default:
        break;
    }
}

void CircleClass::ModifyEndPt(const Pt3D& p)
{
    const Pt3D c = m_data.Center;
    switch (m_flags.subType) {
    case 4:
    case 8:
    case 10:
        SetPts(2, p);
        break;
    case 5:
        m_data.EndAngle = AngleOf(p);
        // Regen rebuilds the end angle of kind 5 from the sweep, so the sweep has to be updated
        // too. A point in the start direction gives 0.
        m_data.Angle = CIRCLE_AngleAbout(GetPts(1) - c, p - c, m_data.Normal);
        break;
    case 6:
    case 9: {
        // Keeps the start and the middle of the present arc and fits a new circle through them and
        // p, so centre and radius both change. If the three are in line, nothing is edited.
        Pt3D mid;
        CalcOnePoint(1, 0.5, &mid, nullptr);
        Pt3D centre;
        double r = 0;
        if (!CIRCLE_Calc3PtRadius(m_data.Normal, GetPts(1), mid, p, &centre, &r)) return;
        SetPts(0, centre);
        SetPts(2, p);
        break;
    }
    default:
        break;
    }
}

void CircleClass::ModifyCenter(const Pt3D& p)
{
    // Must be taken before the centre field is overwritten. The points move along because Regen
    // would otherwise bring the old centre back from them.
    const Pt3D step = p - m_data.Center;
    for (long i = 0; i < m_numDefPts; ++i)
        SetPts(i, GetPts(i) + step);
    m_data.Center = p;
}

void CircleClass::ModifyRadius(double r)
{
    const double old = m_data.Radius;
    // For kind 1 and for circles defined by their fields alone, this is the whole edit, as no
    // point carries the radius.
    m_data.Radius = r;
    const Pt3D c = m_data.Center;
    auto radial = [&](long i, const Pt3D& from, double length) {
        SetPts(i, from + (GetPts(i) - from) * length);
    };
    switch (m_flags.subType) {
    case 2:
    case 5:
    case 6:
    case 9:
        radial(1, GetPts(0), r);
        break;
    case 3:
        for (long i = 0; i < 3; ++i)
            radial(i, c, r);
        break;
    case 4:
    case 8: {
        const Pt3D a = GetPts(0), b = GetPts(2);
        const double chord = (a - b).length();
        // No circle spans a chord longer than its diameter: a chord of 10 with radius 4 is
        // refused, with the old radius put back and the points untouched.
        if (2 * r < chord) {
            m_data.Radius = old;
            return;
        }
        // Distance from the middle of the chord to the centre: radius 5 and chord 6 give 4, which
        // leaves a height of 1 for the flatter arc. The max guards the root against rounding below
        // zero when the chord is a diameter.
        const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
        const Pt3D m((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        // The side of the chord away from the old centre; for a chord
        // through the centre, the side of the old middle point.
        Pt3D away = m - c;
        if (away.length() < 1e-14) away = GetPts(1) - m;
        SetPts(1, m + away * (r - h));
        break;
    }
    case 7:
        // Point 0 stays put, so the centre moves along the diameter.
        radial(1, GetPts(0), 2 * r);
        break;
    case 10: {
        // The tangent is stored as a point relative to the start, so it must be read before the
        // start moves and put back after.
        const Pt3D t = GetPts(1) - GetPts(0);
        radial(0, c, r);
        SetPts(1, GetPts(0) + t);
        radial(2, c, r);
        break;
    }
    default:
        break;
    }
}

void CircleClass::ModifyStartAngle(double a)
{
    m_data.StartAngle = a;
    const Pt3D q = PointAtAngle(a);
    switch (m_flags.subType) {
    case 4:
    case 8:
        SetPts(0, q);
        break;
    case 5:
    case 6:
    case 9:
        SetPts(1, q);
        break;
    case 10:
        SetPts(0, q);
        // The tangent point has to follow the start, or the arc would leave it in the old
        // direction. Its distance does not matter, because CIRCLE_PtTangent uses the tangent as a
        // plane normal.
        SetPts(1, q + (m_data.Normal ^ (q - m_data.Center)));
        break;
    default:
        break;
    }
}

void CircleClass::ModifyEndAngle(double a)
{
    m_data.EndAngle = a;
    switch (m_flags.subType) {
    case 4:
    case 6:
    case 8:
    case 9:
    case 10:
        SetPts(2, PointAtAngle(a));
        break;
    default:
        break;
    }
}

void CircleClass::GetQuadrants(Pt3D* points, short* count)
{
    if (count == nullptr) return;
    *count = 0;
    if (points == nullptr) return;
    Pt3D x, y;
    // Quadrants are counted from the axis that belongs to the normal, not from the stored X axis,
    // which for kind 5 points at the start. That is why the end angles are measured again below.
    GEOMU_AxisFromNormal(m_data.Normal, &x, &y);
    const Pt3D c = m_data.Center;
    const double r = m_data.Radius;
    double a = 0, b = 360;
    if (std::fabs(m_data.Angle) < 359.99) {
        a = CIRCLE_AngleAbout(x, StartPt() - c, m_data.Normal);
        b = CIRCLE_AngleAbout(x, EndPt() - c, m_data.Normal);
        if (a > b) b += 360;
    }
    const Pt3D quadrant[4] = {c + x * r, c + y * r, c - x * r, c - y * r};
    if (std::fabs(a) <= CIRCLE_FULL_TOLERANCE && std::fabs(b - 360) <= CIRCLE_FULL_TOLERANCE) {
        for (int k = 0; k < 4; ++k)
            points[k] = quadrant[k];
        *count = 4;
        return;
    }
    // Going past 360 catches arcs across the axis. From 300 to 100, b becomes 460, so k = 4 (360)
    // and k = 5 (450) fit and give quadrants 0 and 1.
    for (int k = 0; k * 90.0 <= b && *count < 4; ++k)
        if (k * 90.0 >= a) points[(*count)++] = quadrant[k % 4];
}

// The kind.

namespace {

// The cast is unchecked, so the entity must be a circle.
CircleClass* asCircle(EntData* e)
{
    return static_cast<CircleClass*>(e);
}

} // namespace

void CIRCLE_InstallKind()
{
    ENT_RegisterPlainKind(ENT_CIRCLE, []() -> EntData* { return new CircleClass(); });
    KernelCurveReaders& r = KERNEL_CurveReaders();
    r.circleInfo = [](EntData* e, Pt3D* c, Pt3D* n, double* radius, double* s, double* t) {
        asCircle(e)->GetInfo(c, n, radius, s, t);
    };
    r.circleXAxis = [](EntData* e) { return asCircle(e)->XAxis(); };
    r.circleAngle = [](EntData* e) { return asCircle(e)->Angle(); };
    KERNEL_EntityMakers().newCircle = [](const Pt3D pts[2], const Pt3D& normal, const Pt3D& major,
                                         double sweep, unsigned char resolution) -> EntData* {
        // CIRCLE_Create2PtAngle takes a pointer to non-const points, so it gets a copy of the
        // caller's const ones.
        Pt3D copy[2] = {pts[0], pts[1]};
        return CIRCLE_Create2PtAngle(copy, normal, major, sweep, resolution);
    };
}

// Feeds every member of CircleStruct to the digest. A member added there needs a line here too if
// a change in it is to show.
void CircleClass::AddShapeFields(ShapeDigest& d) const
{
    for (double v : {m_data.Angle, m_data.Radius, m_data.StartAngle, m_data.EndAngle}) d.real(v);
    for (const Pt3D* p : {&m_data.XAxis, &m_data.Normal, &m_data.Center}) d.point(*p);
    d.word(m_data.ReverseNormals);
}
