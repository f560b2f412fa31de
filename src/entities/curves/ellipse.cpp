// The ellipse entity: parameters from the defining points, the record,
// undo, picking, transforms, projection, breaking and reversal.
#include "entities/curves/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math/scalar_math.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_support.h"

namespace {

constexpr const char* kSource = "cad_entities/curves/ellips";
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
// Sweep in degrees above which ProjectPoint treats an arc as a full turn, leaving room for
// rounding in the stored angles.
constexpr double kFullSweep = 359.999;

using curves::along;
using curves::dot;

// An angle in degrees brought into [0, 360).
double wrap360(double a)
{
    // fmod keeps the sign of its first argument, hence the correction: -30 stays -30 and becomes
    // 330, while 720 becomes 0.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and accessors

EllipseClass::EllipseClass()
{
    m_flags.type = ENT_ELLIPSE;
    m_flags.shown = 1;
    if (cp != nullptr) {
        m_data.xAxis = cp->CurXAxis();
        m_data.yAxis = cp->CurYAxis();
    }
}

EllipseClass::EllipseClass(Pt3D centre, Pt3D majorAxis, Pt3D normal, double major, double ratio, double start,
                           double end, unsigned char resolution)
    : EllipseClass()
{
    // The form is set before the radii: for form 5 setRadius stores the value and leaves the
    // defining points alone, so the single centre point can be assigned afterwards and Regen runs
    // on complete data.
    m_flags.SetSubType(5);
    normal.normalize();
    m_data.xAxis = majorAxis.normal();
    // Y is normal x major, which makes the axes right-handed about the normal: normal (0,0,1) with
    // major (2,0,0) gives Y (0,1,0).
    m_data.yAxis = (normal ^ majorAxis).normal();
    m_data.startAngle = start;
    m_data.endAngle = end;
    m_data.center = centre;
    // A resolution above 5 is replaced by 2 rather than clamped to 5.
    m_flags.resolution = resolution <= 5 ? resolution : 2;
    MajorRadius(major);
    MinorRadius(ratio * major);
    AssignPts(&centre, 1);
    Regen();
}

EllipseClass::EllipseClass(Pt3D centre, Pt3D majorAxis, Pt3D normal, double ratio, double start, double end,
                           unsigned char resolution)
    : EllipseClass(centre, majorAxis, normal, majorAxis.length(), ratio, start, end, resolution)
{
}

short EllipseClass::GetInfo(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major, double* minor) const
{
    if (centre) *centre = m_data.center;
    if (normal) *normal = Normal().normal();
    if (xAxis) *xAxis = m_data.xAxis;
    if (major) *major = m_data.majorRadius;
    if (minor) *minor = m_data.minorRadius;
    return 1;
}

// Reads two vectors, X then Y, and stores them as given: they are not normalized or made square
// here, though the dot products in AngleOf and CalcEllipseParameters count on unit, perpendicular
// axes.
void EllipseClass::SetAxis(const Pt3D* axes)
{
    if (axes == nullptr) return;
    m_data.xAxis = axes[0];
    m_data.yAxis = axes[1];
}

void EllipseClass::Center(const Pt3D& centre)
{
    const Pt3D d = centre - m_data.center;
    const long n = GetNumDefPts();
    // Moves point i by the same step as the centre; an index the ellipse does not have is passed
    // over.
    auto move = [&](long i) {
        if (i < n) SetPts(i, GetPts(i) + d);
    };
    switch (m_flags.subType) {
    case 1: move(0), move(1); break;
    // Point 0 is the centre itself in forms 2 and 6, so it is set exactly instead of being moved
    // by a difference that could round.
    case 2:
        if (n > 0) SetPts(0, centre);
        move(1), move(2);
        break;
    case 4: move(0), move(1), move(2); break;
    case 6:
        if (n > 0) SetPts(0, centre);
        move(1);
        break;
    default: break;
    }
    m_data.center = centre;
}

// The ellipse's own parameter angle, not the polar one: the offset is scaled by each radius before
// atan2. With radii 4 and 2, the offset (2.83, 1.41) has a polar angle of 26.57 degrees but gives
// 45. Stored start and end angles use this convention.
double EllipseClass::AngleOf(const Pt3D& point) const
{
    const Pt3D d = point - m_data.center;
    const double a = m_data.majorRadius, b = m_data.minorRadius;
    const double x = dot(d, m_data.xAxis), y = dot(d, m_data.yAxis);
    // With a radius near zero the division would blow up, so the plain polar angle is used.
    if (std::fabs(a) < 1e-12 || std::fabs(b) < 1e-12) return wrap360(std::atan2(y, x) * kDeg);
    return wrap360(std::atan2(y / b, x / a) * kDeg);
}

Pt3D EllipseClass::StartPt() const { return m_data.center + along(m_data.xAxis, m_data.majorRadius); }

Pt3D EllipseClass::EndPt()
{
    Pt3D p = StartPt();
    GEI_CurveEvalPoint(this, 1.0, &p, nullptr);
    return p;
}

void EllipseClass::StartPt(const Pt3D& point)
{
    // Moves the start angle for form 5 alone; the other forms ignore the call. The edge is not
    // rebuilt until the next Regen.
    if (m_flags.subType == 5) m_data.startAngle = AngleOf(point);
}

void EllipseClass::EndPt(const Pt3D& point)
{
    if (m_flags.subType == 5) m_data.endAngle = AngleOf(point);
}

void EllipseClass::CopyData(const EllipseClass* from)
{
    if (from != nullptr) m_data = from->m_data;
}

void EllipseClass::CopyData(const long* block)
{
    // Copies a full EllipseStruct without knowing the block's length, so the caller must have
    // checked it, as RestoreEllipseData does.
    if (block != nullptr) std::memcpy(static_cast<void*>(&m_data), block, sizeof(EllipseStruct));
}

// ---------------------------------------------------------------------------
// Parameters from the defining points, and back

void EllipseClass::MajorRadius(double radius) { setRadius(true, radius); }
void EllipseClass::MinorRadius(double radius) { setRadius(false, radius); }

// Stores one radius and then changes the defining points to match. Without the second step the
// next Regen would derive the old radius from the old points. A zero radius is ignored, and form 5
// has no points that depend on a radius.
void EllipseClass::setRadius(bool major, double radius)
{
    if (MATHU_ValIsZero(radius)) return;
    (major ? m_data.majorRadius : m_data.minorRadius) = radius;
    const EllipseStruct& d = m_data;
    const Pt3D& c = d.center;
    const long n = GetNumDefPts();
    const double r2 = std::sqrt(2.0);
    switch (m_flags.subType) {
    case 1:
        if (n >= 2) {
            // p1 keeps its foot on the line through p0 along Y (major) or X
            // (minor) and lies 2 x radius from it, on the same side.
            const Pt3D axis = major ? d.xAxis : d.yAxis;
            const Pt3D p0 = GetPts(0), p1 = GetPts(1);
            const double now = dot(p1 - p0, axis);
            const double side = now < 0 ? -1.0 : 1.0;
            // Example: p0 (0,0), p1 (6,4), major radius set to 5. now is 6, so p1 moves by 10 - 6
            // = 4 to (10,4), and the centre becomes (5,2).
            SetPts(1, p1 + along(axis, side * 2 * radius - now));
            m_data.center = V3AffComb(0.5, p0, GetPts(1));
        }
        break;
    case 6:
        if (n >= 2) {
            const Pt3D axis = major ? d.xAxis : d.yAxis;
            const Pt3D p1 = GetPts(1);
            const double now = dot(p1 - c, axis);
            const double side = now < 0 ? -1.0 : 1.0;
            // Point 0 is the centre here, so the distance is one radius, not two: at -3 with
            // radius 5 the point moves by -2 to -5, staying on its side.
            SetPts(1, p1 + along(axis, side * radius - now));
        }
        break;
    case 2: {
        // Centre, middle of a side and corner of a parallelogram whose half-sides are (a, -b) /
        // sqrt 2 and (a, b) / sqrt 2 along the axes. Their squares sum to a * a and b * b and the
        // cross terms cancel, so parallelogramParameters gets the same radii back.
        const Pt3D pts[3] = {c, c + along(d.xAxis, d.majorRadius / r2) - along(d.yAxis, d.minorRadius / r2),
                             c + along(d.xAxis, r2 * d.majorRadius)};
        AssignPts(pts, 3);
        break;
    }
    case 4: {
        // Three corners of a rhombus with its diagonals on the axes. The half-diagonals are sqrt 2
        // times the radii, which makes the inscribed ellipse have the radii a and b.
        const Pt3D pts[3] = {c + along(d.yAxis, r2 * d.minorRadius), c - along(d.xAxis, r2 * d.majorRadius),
                             c - along(d.yAxis, r2 * d.minorRadius)};
        AssignPts(pts, 3);
        break;
    }
    default: break;
    }
}

short EllipseClass::CalcEllipseParameters(bool reset)
{
    const unsigned char form = m_flags.subType;
    const long n = GetNumDefPts();
    // Parallelogram forms can derive everything from their points, so a reset drops the old
    // values. Zeroed radii also switch off the test that keeps a minor radius larger than the
    // major one.
    if (reset && (form == 2 || form == 4)) {
        m_data.majorRadius = m_data.minorRadius = 0;
        m_data.xAxis = m_data.yAxis = m_data.center = Pt3D();
    }
    switch (form) {
    case 1:
        if (n >= 2) {
            const Pt3D p0 = GetPts(0), p1 = GetPts(1);
            m_data.center = V3AffComb(0.5, p0, p1);
            // Form 1 holds two opposite corners of the box: (0,0) and (6,4) give centre (3,2),
            // major 3 and minor 2. The absolute values let the corners come in either order.
            m_data.minorRadius = std::fabs(dot(m_data.center - p0, m_data.yAxis));
            m_data.majorRadius = std::fabs(dot(p1 - m_data.center, m_data.xAxis));
        }
        return 1;
    case 6:
        if (n >= 2) {
            m_data.center = GetPts(0);
            // Form 6 holds the centre and one corner, so the offsets are the radii without
            // halving: (0,0) and (3,2) give major 3 and minor 2.
            const Pt3D d = GetPts(1) - m_data.center;
            m_data.minorRadius = std::fabs(dot(d, m_data.yAxis));
            m_data.majorRadius = std::fabs(dot(d, m_data.xAxis));
        }
        return 1;
    case 5:
        // Form 5 takes just its centre from the points; radii, axes and angles are the stored
        // ones.
        if (n >= 1) m_data.center = GetPts(0);
        return 1;
    case 2:
    case 4: return n >= 3 ? parallelogramParameters(form) : 0;
    default: return 1;
    }
}

// The ellipse inscribed in a parallelogram, touching the midpoints of its
// sides: its conjugate half-diameters are half the two sides, and its axes
// are the principal axes of the matrix of those two vectors.
short EllipseClass::parallelogramParameters(unsigned char form)
{
    const Pt3D p0 = GetPts(0), p1 = GetPts(1), p2 = GetPts(2);
    Pt3D side1, side2;
    if (form == 4) {
        // Form 4 holds three corners in a row, with p1 between the other two, so the centre is the
        // middle of the diagonal p0 to p2.
        m_data.center = V3AffComb(0.5, p0, p2);
        side1 = p2 - p1;
        side2 = p0 - p1;
    } else {
        // Form 2 holds the centre, the middle of one side and a corner on that side. The
        // differences are half-sides and are doubled to match form 4.
        m_data.center = p0;
        side1 = along(p1 - p0, 2.0);
        side2 = along(p2 - p1, 2.0);
    }
    // The local frame: X' along the first side, Z' the parallelogram's normal.
    const Pt3D zl = (side1 ^ side2).normal();
    // With X' along side1, y1 is zero up to rounding and x1 is the side's length.
    const Pt3D xl = side1.normal();
    const Pt3D yl = zl ^ xl;
    const double x1 = dot(side1, xl), y1 = dot(side1, yl);
    const double x2 = dot(side2, xl), y2 = dot(side2, yl);
    // The size of k is the parallelogram's area, so parallel or zero-length sides are turned away
    // here.
    const double k = y1 * x2 - x1 * y2;
    if (std::fabs(k) < 1e-6) {
        MSGLOG_AddErrorMsg("cx * by - bx * cy = 0", kSource, __LINE__);
        return 0;
    }
    const double syy = y1 * y1 + y2 * y2, sxx = x1 * x1 + x2 * x2, sxy = x1 * y1 + x2 * y2;
    // This difference equals -k * k, so the limit here is an area of about 1e-3, stricter than the
    // test above; such thin shapes stop here before their axes are worked out.
    if (std::fabs(sxy * sxy - syy * sxx) < 1e-6) {
        MSGLOG_AddErrorMsg("0 = a_znamenatel = (B * B - A * C) * (sqrt((A - C) * (A - C) + 4 * B * B) - (A + C))",
                           kSource, __LINE__);
        return 0;
    }
    // The major direction of the inscribed ellipse. atan2 keeps the quadrant,
    // so that equal sums with a negative cross sum give 3 pi / 4 (the major
    // axis) rather than pi / 4 (the minor one).
    double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    // Half-axes: the square roots of the eigenvalues of the quarter sums
    // (the half-diameters are half the sides).
    const double mean = (sxx + syy) / 8.0;
    // Example with sides (4,0) and (0,2): sxx 16, syy 4, sxy 0 give mean 2.5 and spread 1.5, so aa
    // is 4, bb is 1 and the radii are 2 and 1, half the sides.
    const double spread = std::sqrt(((sxx - syy) / 8.0) * ((sxx - syy) / 8.0) + (sxy / 4.0) * (sxy / 4.0));
    const double aa = mean + spread, bb = mean - spread;
    if (aa < 0) {
        MSGLOG_AddErrorMsg("a * a < 0", kSource, __LINE__);
        return 0;
    }
    // mean and spread nearly cancel for a very flat shape, so rounding can push bb below zero; the
    // root would then be NaN.
    if (bb < 0) {
        MSGLOG_AddErrorMsg("b * b < 0", kSource, __LINE__);
        return 0;
    }
    double a = std::sqrt(aa), b = std::sqrt(bb);
    // A user who made the minor radius the larger keeps that labelling.
    if (m_data.majorRadius > 1e-6 && m_data.minorRadius > 1e-6 && m_data.majorRadius < m_data.minorRadius) {
        // Turning the axes a quarter turn while swapping the radii leaves the curve unchanged: 2
        // along X and 1 along Y become major 1 and minor 2 on the turned axes.
        theta += kPi / 2;
        std::swap(a, b);
    }
    m_data.majorRadius = a;
    m_data.minorRadius = b;
    const double c = std::cos(theta), s = std::sin(theta);
    m_data.xAxis = (along(xl, c) + along(yl, s)).normal();
    // Y is X turned by 90 degrees about zl, so the ellipse's normal follows the order in which the
    // sides were walked.
    m_data.yAxis = (along(xl, -s) + along(yl, c)).normal();
    return 1;
}

// ---------------------------------------------------------------------------
// Regeneration

short EllipseClass::Regen()
{
    FreeRenderPrimitive();
    // Parents are brought up to date before the parameters are derived. When this or the kernel
    // step fails, FinishRegen is not reached, so the old display points stay and regenDue is not
    // cleared here.
    if (!LINK_RegenUpdateParents(this)) return 0;
    CalcEllipseParameters(false);  // a failure is in the log; the edge is built from what is there
    if (!GEI_CurveRegen(this)) return 0;
    curves::FinishRegen(this);
    return 1;
}

// Gives the ends of the axes in the order +X, +Y, -X, -Y, and points needs room for four. Each is
// projected onto the edge, so on an arc of form 5 a quadrant outside the sweep becomes the nearer
// end point.
void EllipseClass::GetQuadrants(Pt3D* points, short* count)
{
    const EllipseStruct& d = m_data;
    const Pt3D q[4] = {d.center + along(d.xAxis, d.majorRadius), d.center + along(d.yAxis, d.minorRadius),
                       d.center - along(d.xAxis, d.majorRadius), d.center - along(d.yAxis, d.minorRadius)};
    for (int i = 0; i < 4; i++) {
        // Starts as the computed quadrant, which stands if the projection fails, because
        // ProjectPoint then writes nothing.
        Pt3D foot = q[i], tangent;
        double t = 0;
        ProjectPoint(0, q[i], &foot, &tangent, &t);
        if (points) points[i] = foot;
    }
    if (count) *count = 4;
}

// Turns an angle on the major circle into the polar angle of the matching ellipse point, the
// opposite way to AngleOf. With radii 4 and 2, 45 degrees gives the point (2.83, 1.41) and so
// 26.57. On a 0 return result holds the angle passed in.
short ELL_ConvertCircleAngle(EllipseClass* e, double angle, double& result)
{
    result = angle;
    if (e == nullptr) return 0;
    const double a = e->MajorRadius(), b = e->MinorRadius();
    if (std::fabs(a) < 1e-12) return 0;
    // P on the major circle and the line from P to its foot on the major
    // axis meet the ellipse at (a cos, +-b sin): the point on P's side.
    const double r = angle / kDeg;
    const double x = a * std::cos(r), y = b * std::sin(r);
    const double polar = wrap360(std::atan2(y, x) * kDeg);
    if (!e->IsFull()) {
        // The point must lie on the arc.
        const double own = wrap360(std::atan2(std::sin(r), std::cos(r)) * kDeg);
        const double from = wrap360(e->StartAngle());
        const double sweep = e->EndAngle() - e->StartAngle();
        // Measured from the start, so arcs across 0 work: for 350 to 380, an angle of 10 lies 20
        // past the start and is within the sweep of 30, while 40 lies 50 past it and is refused.
        // The small margin admits the end itself.
        if (wrap360(own - from) > sweep + 1e-9) return 0;
    }
    result = polar;
    return 1;
}

// ---------------------------------------------------------------------------
// The record

short EllipseClass::WriteOther(FileStream file, char kind, short level)
{
    const long position = FILEIO_GetDataPos(file, kind);
    // Version 2 goes out from level 10 up and for negative levels, which count as newest. Level 9
    // gets version 1, whose parameters ReadOther works out again from the defining points.
    FILEIO_write_short(file, kind, curves::FileAge(level) >= 10 ? 2 : 1);
    FILEIO_write_start(file, kind, "Ellipse");
    FILEIO_write_record(file, kind, "Major/Minor Radius", [&] {
        FILEIO_write_double(file, kind, m_data.majorRadius);
        FILEIO_write_double(file, kind, m_data.minorRadius);
    });
    FILEIO_write_record(file, kind, "Start/End Angle", [&] {
        FILEIO_write_double(file, kind, m_data.startAngle);
        FILEIO_write_double(file, kind, m_data.endAngle);
    });
    m_data.center.Write(file, kind, "Center");
    m_data.xAxis.Write(file, kind, "X-Axis");
    m_data.yAxis.Write(file, kind, "Y-Axis");
    FILEIO_write_char(file, kind, static_cast<char>(m_data.reverseNormals));
    FILEIO_write_end(file, kind);
    // Uses the position taken before the version was written, so it must come after the last
    // field.
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short EllipseClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Ellipse", kSource, 1, 2, &version))
        return status;
    // Fields are read into a copy, in the order WriteOther puts them out, so a record cut short
    // leaves the ellipse as it was.
    EllipseStruct d = m_data;
    FILEIO_read_start(file, kind);
    FILEIO_read_record(file, kind, [&] {
        d.majorRadius = FILEIO_read_double(file, kind);
        d.minorRadius = FILEIO_read_double(file, kind);
    });
    FILEIO_read_record(file, kind, [&] {
        d.startAngle = FILEIO_read_double(file, kind);
        d.endAngle = FILEIO_read_double(file, kind);
    });
    d.center.Read(file, kind, "Center");
    d.xAxis.Read(file, kind, "X-Axis");
    d.yAxis.Read(file, kind, "Y-Axis");
    d.reverseNormals = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        ENT_ReadError("Ellipse: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // The oldest records are worked out again, which may log.
    if (version == 1 && !ENT_ReadMayReachOut()) return ENT_IO_FAILED;
    m_data = d;
    // Passes over whatever the record still holds, so that the next one is read in step.
    block.SkipToEnd(file);
    // Needs m_data and the form in place. The reset makes forms 2 and 4 discard the radii, axes
    // and centre just read and derive them from the points.
    if (version == 1) CalcEllipseParameters(true);
    return ENT_IO_DONE;
}

// ---------------------------------------------------------------------------
// Undo

EllipseStruct* SaveEllipseData(const EllipseClass* ellipse)
{
    // One block shared by all callers: the next call overwrites it, so its contents must be used
    // or copied before then. A null ellipse leaves the previous contents in place.
    static EllipseStruct scratch;
    if (ellipse != nullptr) scratch = ellipse->Data();
    return &scratch;
}

short RestoreEllipseData(EntData* entity, long* data, long size)
{
    // The type is checked before the cast and the size before the copy, which reads a whole
    // EllipseStruct. A refused block changes nothing. The edge is not regenerated here.
    if (entity == nullptr || data == nullptr || entity->m_flags.type != ENT_ELLIPSE ||
        size < static_cast<long>(sizeof(EllipseStruct)))
        return 0;
    static_cast<EllipseClass*>(entity)->CopyData(data);
    return 1;
}

void EllipseClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // The block is handed over by its own size, whatever the platform's
    // layout of it.
    curves::RecordUndo(this, action, flag, kSource, __LINE__, [](EntData* e) {
        // Runs for action 6 alone, before the points are recorded. The lambda captures nothing, as
        // it must to convert to the plain function pointer RecordUndo takes.
        curves::SaveClassData(e, SaveEllipseData(static_cast<EllipseClass*>(e)),
                              static_cast<long>(sizeof(EllipseStruct)), RestoreEllipseData);
    });
}

// ---------------------------------------------------------------------------
// Extents, drawing and picking

void EllipseClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (m_numDisplayPts > 0 && m_displayPts != nullptr) V3GetSExtents(m_displayPts, m_numDisplayPts, 0, mode, min, max);
    // The defining points are measured when no display points exist, and in addition to them when
    // they are shown.
    if (m_numDisplayPts == 0 || (m_flags.displayFlags & DISPLAY_ShowPoints))
        V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
}

void EllipseClass::Draw(short mode)
{
    EntData::Draw(mode);
    curves::DrawCurveExtras(this, mode);
}

short EllipseClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // A cheap test on the cached extents, so that the full pick runs just for ellipses near the
    // box.
    if (curves::OutsidePickBox(this, box)) return 0;
    return pickNear(settings, box, info);
}

[[gnu::noinline]] short EllipseClass::pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    const short hit = EntData::EntSelect(settings, box, info);
    if (hit == 0 || info == nullptr || m_flags.displayFlags != 0 || info->kind != PICK_KIND_DEF_POINTS) return hit;
    // A pick box around some of the defining points alone does not take
    // the ellipse; one around all of them, or on the drawn curve, does.
    const long points = info->partCount;
    // Forms 1 and 6 are defined by two points, so one of them is too few; forms 2 and 4 have
    // three, so one or two are too few.
    const bool boxForm = m_flags.subType == 1 || m_flags.subType == 6;
    if (boxForm ? points == 1 : (points == 1 || points == 2)) return 0;
    return hit;
}

// ---------------------------------------------------------------------------
// Transforms and copies

void EllipseClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    FreeRenderPrimitive();
    // Without selected parts or defining points there is nothing to move singly, so the whole
    // ellipse is transformed.
    if (m_numPartIds == 0 || m_numDefPts == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        curves::MoveSelectedPoints(this, m);
    } else if (mode == 2 || mode == 3) {
        // The radii follow the images of the two half-axes, so that any
        // scaling (also one that differs by axis, when it keeps the axes
        // square) is applied once; the defining points are transformed as
        // points, and forms other than 5 derive their radii from them again.
        const Pt3D major = curves::MapVector(m, along(m_data.xAxis, m_data.majorRadius));
        // Both images are taken before the axes are transformed below, or the matrix would be
        // applied twice. Scaling X by 2 turns half-axes 3 along X and 1 along Y into radii 6 and
        // 1.
        const Pt3D minor = curves::MapVector(m, along(m_data.yAxis, m_data.minorRadius));
        if (m_defPts != nullptr) MAT_MultPts(m_numDefPts, m_defPts, m);
        MAT_MultPts(1, &m_data.center, m);
        MAT_MultNormals(1, &m_data.xAxis, m);
        MAT_MultNormals(1, &m_data.yAxis, m);
        // A half-axis flattened to nothing keeps its old radius, so that no zero radius is stored.
        if (major.length() > 1e-12) m_data.majorRadius = major.length();
        if (minor.length() > 1e-12) m_data.minorRadius = minor.length();
    }
    Regen();
    // Regen marks the children due when it succeeds; outside mode 3 they are marked even if it
    // failed.
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* EllipseClass::Copy(const Matrix4& m)
{
    auto* copy = curves::NewWithPointsOf<EllipseClass>(*this);
    if (copy == nullptr) return nullptr;
    copy->m_data = m_data;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // The data and flags must be in place first: Modify transforms the stored radii and axes, and
    // its Regen depends on the form. The copy therefore comes back already regenerated, also for
    // an identity matrix.
    copy->Modify(2, m, nullptr);
    return copy;
}

CurveClass* EllipseClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short)
{
    const Pt3D n = Normal().normal();
    const Pt3D pn = planeNormal.normal();
    // At or below this cosine the planes differ by more than about 0.08 degrees and the kernel
    // works out the projected curve. Closer to parallel, the ellipse keeps its shape and a moved
    // copy is enough.
    if (std::fabs(dot(pn, n)) <= 0.999999) {
        EntData* result = nullptr;
        if (GEI_ProjectCurve(this, planePoint, planeNormal, 0, &result) && result != nullptr)
            return dynamic_cast<CurveClass*>(result);
        delete result;
        return nullptr;
    }
    Matrix4 identity;
    auto* copy = static_cast<EllipseClass*>(Copy(identity));
    if (copy == nullptr) return nullptr;
    for (long i = 0; i < copy->GetNumDefPts(); i++) copy->SetPts(i, V3ProjPtPlane(copy->GetPts(i), pn, planePoint));
    copy->m_data.center = V3ProjPtPlane(copy->m_data.center, pn, planePoint);
    // For form 5 the point is what Regen reads the centre from, so the two are made to agree.
    if (copy->m_flags.subType == 5 && copy->GetNumDefPts() > 0) copy->m_data.center = copy->GetPts(0);
    copy->Regen();
    return copy;
}

// ---------------------------------------------------------------------------
// Projection, breaking, reversal, tangents

short EllipseClass::ProjectPoint(short mode, Pt3D in, Pt3D* out, Pt3D* tangent, double* param)
{
    Pt3D foot, tan;
    // param is read as well as written: it is handed to the kernel and may carry the -10 request,
    // so the caller must set it beforehand.
    double t = param ? *param : 0;
    // On failure none of the outputs has been touched.
    if (!GEI_CurveProjectPoint(this, in, &foot, &tan, &t)) return 0;
    if (out) *out = foot;
    if (tangent) *tangent = tan;
    if (param && *param == -10) {
        *param = t;  // the kernel's own parameter, as asked
        return 1;
    }
    if (m_flags.subType == 2 || m_flags.subType == 4) {
        // The parallelogram forms are full ellipses whose edge is not laid
        // out by angle: the edge's own fraction is the parameter.
        if (param) *param = t;
        return 1;
    }
    const double start = m_data.startAngle;
    const double sweep = m_data.endAngle - start;
    // Angle from the start of the arc to the foot, in [0, 360), in the convention of the stored
    // angles.
    const double a = wrap360(AngleOf(foot) - start);
    double value;
    short done = 1;
    if (std::fabs(sweep) < 1e-6) {
        // Equal start and end angles count as a whole turn, which also avoids dividing by zero.
        value = a / 360.0;
    } else if (std::fabs(sweep) > kFullSweep || mode != 0) {
        // No clamping here: with a nonzero mode the value can pass 1, as on an arc from 0 to 90,
        // where a foot at 180 gives 2.
        value = a / sweep;
    } else {
        Pt3D s, st, e, et;
        GEI_CurveEvalPoint(this, 0.0, &s, &st);
        GEI_CurveEvalPoint(this, 1.0, &e, &et);
        // The ends are compared as points first, because rounding just before the start would wrap
        // the angle to nearly 360 and make the foot look beyond the arc.
        if (foot == s) {
            value = 0;
            if (tangent) *tangent = st;
        } else if (foot == e) {
            value = 1;
            if (tangent) *tangent = et;
        } else {
            // On an arc from 30 to 120 a foot at 75 gives 45 / 90 = 0.5. A foot at 200 gives 170,
            // beyond the sweep of 90, and is moved to an end, with 0 returned to say so.
            value = a / sweep;
            if (a > sweep) {
                // Beyond the arc: the nearer end (the end point on a tie).
                const bool toStart = V3Dist2Pts(in, s) < V3Dist2Pts(in, e);
                if (out) *out = toStart ? s : e;
                if (tangent) *tangent = toStart ? st : et;
                value = toStart ? 0 : 1;
                done = 0;
            }
        }
    }
    if (param) *param = value;
    return done;
}

EllipseClass* BreakOneSegment(EllipseClass* e, Pt3D from, Pt3D to, qozList* pieces)
{
    // Points this close make no piece, so breaking an arc at its own end does not leave a sliver.
    if (e == nullptr || V3Dist2Pts(from, to) <= 1e-4) return nullptr;
    Matrix4 identity;
    auto* piece = static_cast<EllipseClass*>(e->Copy(identity));
    if (piece == nullptr) return nullptr;
    piece->m_flags.SetSubType(5);
    piece->SetDeleted(0);
    const Pt3D centre = e->Center();
    piece->AssignPts(&centre, 1);
    const double start = e->AngleOf(from);
    double end = e->AngleOf(to);
    // The end is kept above the start so that the sweep is positive: from 350 to 20 becomes 350 to
    // 380, a sweep of 30.
    if (end <= start) end += 360;
    piece->StartAngle(start);
    piece->EndAngle(end);
    piece->Regen();
    if (pieces) pieces->Add(piece);
    return piece;
}

void EllipseClass::Break(Pt3D* points, long count, qozList* pieces)
{
    if (points == nullptr || count < 1) return;
    if (IsFull()) {
        // One point cannot divide a closed ellipse. Two give complementary arcs, made by swapping
        // from and to.
        if (count < 2) return;
        BreakOneSegment(this, points[0], points[1], pieces);
        BreakOneSegment(this, points[1], points[0], pieces);
        return;
    }
    // On an arc the pieces run start, points[0], points[1], end. The points must come in that
    // order, as nothing here sorts them, and points after the second are ignored.
    const Pt3D s = curves::PointAt(this, 0.0), e = curves::PointAt(this, 1.0);
    BreakOneSegment(this, s, points[0], pieces);
    if (count >= 2) {
        BreakOneSegment(this, points[0], points[1], pieces);
        BreakOneSegment(this, points[1], e, pieces);
    } else {
        BreakOneSegment(this, points[0], e, pieces);
    }
}

void EllipseClass::EntBreak(short, double t, const Pt3D&)
{
    // Cleared first so that every early return leaves both results null.
    EntList.first = EntList.second = nullptr;
    // Written as a negated range so that NaN is refused too.
    if (!(t >= 0.0 && t <= 1.0)) return;
    Matrix4 identity;
    auto* a = static_cast<EllipseClass*>(Copy(identity));
    auto* b = static_cast<EllipseClass*>(Copy(identity));
    if (a == nullptr || b == nullptr) {
        delete a;
        delete b;
        return;
    }
    // The split is the ellipse's own angle of the point, the convention the
    // stored angles use, so that the two pieces meet there.
    const Pt3D p = curves::PointAt(this, t);
    const double start = m_data.startAngle;
    const double sweep = IsFull() ? 360.0 : m_data.endAngle - start;
    // Measured from the start, so the split lies above the start angle even where the arc crosses
    // 0.
    double split = start + wrap360(AngleOf(p) - start);
    // Rounding near the end can carry the split past it; without this the second piece would have
    // a negative sweep.
    if (split - start > sweep) split = start + sweep;
    for (EllipseClass* piece : {a, b}) {
        // Pieces are parameter arcs: the angles are what they keep.
        piece->m_flags.SetSubType(5);
        const Pt3D centre = m_data.center;
        piece->AssignPts(&centre, 1);
        piece->m_flags.pen = m_flags.pen;
    }
    // Example: start 30, sweep 90 and split 75 give the pieces 30 to 75 and 75 to 120. They share
    // the split value exactly, so no gap can open between them.
    a->m_data.startAngle = start;
    a->m_data.endAngle = split;
    b->m_data.startAngle = split;
    b->m_data.endAngle = start + sweep;
    a->Regen();
    b->Regen();
    if (thelist != nullptr) {
        thelist->Insert(a);
        thelist->Insert(b);
    }
    EntList.first = a;
    EntList.second = b;
}

void EllipseClass::Direction(short mode)
{
    if (mode == 1) {
        DrawDirectionMarks();
        return;
    }
    if (mode != 0) return;
    // The reversal changes points, axis and angles but does not regenerate; forms 2 and 4 get
    // their new axes from the changed points at the next Regen.
    FreeRenderPrimitive();
    const long n = GetNumDefPts();
    if (m_flags.subType == 2 && n >= 3) {
        // Point 2 reflected through point 1: the same ellipse, sense reversed.
        SetPts(2, along(GetPts(1), 2.0) - GetPts(2));
    } else if (m_flags.subType == 4 && n >= 3) {
        // The corners walked the other way round from the same side: the
        // same parallelogram with its normal turned over, and the edge
        // starting where it did.
        const Pt3D p0 = GetPts(0), p1 = GetPts(1), p2 = GetPts(2);
        // The first point becomes the fourth corner: (0,2), (0,0), (4,0) turn into (4,2), (4,0),
        // (0,0), and the centre stays (2,1).
        SetPts(0, p0 + p2 - p1);
        SetPts(1, p2);
        SetPts(2, p1);
    } else if (m_flags.subType != 2 && m_flags.subType != 4) {
        // Turning Y over reverses the normal, so the same point now has the angle 360 minus its
        // old one.
        m_data.yAxis = m_data.yAxis.neg();
    }
    // Both angles are saved first because each new one comes from the other's old value: 30 to 120
    // becomes 240 to 330, and the old end is the new start.
    const double start = m_data.startAngle, end = m_data.endAngle;
    m_data.startAngle = 360 - end;
    m_data.endAngle = 360 - start;
}

void EllipseClass::DrawDirectionMarks()
{
    EntHooks& h = ENT_Hooks();
    Pt3D viewNormal;
    double width = 0;
    if (h.viewNormalAndWidth == nullptr || !h.viewNormalAndWidth(&viewNormal, &width)) return;
    if (h.penDrawMode != nullptr) h.penDrawMode(1, 1, 1);
    // Four hundredths of the view width, so the arrows keep their size on screen at any zoom.
    const double length = 0.04 * width;
    // Ten arrows at fractions 0, 1/9 and so on to 1, both ends included.
    for (int i = 0; i <= 9; i++) {
        Pt3D p, tangent;
        if (!GEI_CurveEvalPoint(this, i / 9.0, &p, &tangent)) return;
        curves::DrawArrow(this, p, tangent, length);
    }
    // One more arrow, along the ellipse's normal at the start of the edge, shows which way it
    // faces.
    curves::DrawArrow(this, curves::PointAt(this, 0.0), Normal(), length);
}

short EllipseClass::TangentPoints(Pt3D from, Pt3D* points, short* count)
{
    // Starts at zero so that a kernel call that finds nothing and leaves it alone reports no
    // points.
    short found = 0;
    Pt3D normal;
    GetInfo(nullptr, &normal, nullptr, nullptr, nullptr);
    GEI_TangentPoints(this, from, normal, points, &found);
    if (count) *count = found;
    return found;
}

// ---------------------------------------------------------------------------
// Installation

void ELLIPSE_InstallKind()
{
    ENT_RegisterPlainKind(ENT_ELLIPSE, []() -> EntData* { return new EllipseClass(); });
    KernelCurveReaders& r = KERNEL_CurveReaders();
    // The readers cast without checking the type, so they must be called with ellipses alone.
    r.ellipseInfo = [](EntData* e, Pt3D* c, Pt3D* n, Pt3D* x, double* a, double* b) {
        static_cast<EllipseClass*>(e)->GetInfo(c, n, x, a, b);
    };
    r.ellipseYAxis = [](EntData* e) { return static_cast<EllipseClass*>(e)->YAxis(); };
    r.ellipseStartAngle = [](EntData* e) { return static_cast<EllipseClass*>(e)->StartAngle(); };
    r.ellipseEndAngle = [](EntData* e) { return static_cast<EllipseClass*>(e)->EndAngle(); };
    KERNEL_EntityMakers().newEllipse = [](const Pt3D& centre, const Pt3D& major, const Pt3D& normal, double ratio,
                                          double start, double end, unsigned char resolution) -> EntData* {
        // The length of major gives the major radius, so it must not be passed as a unit vector
        // unless the radius is 1.
        return new EllipseClass(centre, major, normal, ratio, start, end, resolution);
    };
}

// Fields are added one by one, not as the raw bytes of the struct, so padding does not enter. A
// new EllipseStruct field that affects the shape has to be added here as well.
void EllipseClass::AddShapeFields(ShapeDigest& d) const
{
    const EllipseStruct& e = m_data;
    for (double v : {e.majorRadius, e.minorRadius, e.startAngle, e.endAngle}) d.real(v);
    for (const Pt3D* p : {&e.center, &e.xAxis, &e.yAxis}) d.point(*p);
    d.word(e.reverseNormals);
}
