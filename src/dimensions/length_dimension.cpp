// The length dimension: layout, drawing, editing, text placement and
// explosion of a dimension measured along a curve.
#include "dimensions/length_dimension.h"

#include <cmath>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/math/float_box.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "platform/g2d.h"

namespace {

// How far a constructing point may lie from its curve.
constexpr double kOnCurve = 0.001;
// How near a curve definition point the measured point must be to follow it.
constexpr double kOnDefPoint = 0.0001;
// The tolerance drawBroken hands to V3Intersect when it cuts a segment at the text box's edges.
constexpr double kBreakTolerance = 0.0001;
// Display points are pairs of segment ends.
constexpr short kSegmentPairs = 6;
// A dimension that lost its curve holds its last display points, so more
// than the three points of a linked one.
constexpr long kLinkedDefPts = 3;

// The curve's point at t and, on request, its tangent brought to unit length.
Pt3D curvePoint(CurveClass* c, double t, Pt3D* tangent = nullptr)
{
    Pt3D p, d;
    c->CalcOnePoint(2, t, &p, &d);
    if (tangent != nullptr) *tangent = DIMEN_Unit(d);
    return p;
}

// Gives the parameter of an end of the measured stretch. With a usable id the curve's definition
// point is projected back on the curve, so the end moves along when that point is edited. Id 0, an
// id outside the curve's points, or a missing curve gives the stored parameter.
double followedParam(DimenClass& dim, int32_t id, double stored)
{
    if (id == 0) return stored;
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr || id < 0 || id >= c->GetNumDefPts()) return stored;
    double t = stored;
    Pt3D foot, tangent;
    c->ProjectPoint(0, c->GetPts(id), &foot, &tangent, &t);
    return t;
}

bool flipped(const DimenClass& dim) { return (dim.Settings().dimFlags & DIMFLAG_Flipped) != 0; }

// The angle from xAxis to the direction about the normal, 0 to 360.
double angleOf(const DimenClass& dim, const Pt3D& dir)
{
    const DimenStruct& s = dim.Settings();
    return V3_3PtAngle(s.xAxis, Pt3D(0, 0, 0), dir, s.normal);
}

}  // namespace

LengthDimen::LengthDimen() { m_flags.SetSubType(DIMKIND_Length); }

LengthDimen::LengthDimen(const DimenStruct* settings) : DimenClass(settings) { m_flags.SetSubType(DIMKIND_Length); }

// Builds the dimension between two points of the curve. If the curve is null, or either point lies
// 0.001 or more away from it, the constructor returns early and assigns no points, text or
// parameters.
LengthDimen::LengthDimen(CurveClass* curve, const Pt3D& p1, const Pt3D& p2, const Pt3D&, const Pt3D& normal)
    : DimenClass(&gDimenData)
{
    m_flags.SetSubType(DIMKIND_Length);
    if (curve == nullptr) return;
    Pt3D f1, f2, tangent;
    double t1 = 0, t2 = 0;
    curve->ProjectPoint(0, p1, &f1, &tangent, &t1);
    if ((p1 - f1).length() >= kOnCurve) return;
    curve->ProjectPoint(0, p2, &f2, &tangent, &t2);
    if ((p2 - f2).length() >= kOnCurve) return;
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    SetAxis(x, y);
    const Pt3D pts[2] = {p1, p2};
    // Only the two measured points exist at this stage. The third, on the dimension line, is added
    // by LENGTH_PositionText, and until then the text goes to the middle of the parameter range.
    AssignPts(pts, 2);
    SetText("#");
    param1 = t1;
    param2 = t2;
    pointId1 = static_cast<int32_t>(LENGTH_GetId(curve, p1));
    pointId2 = static_cast<int32_t>(LENGTH_GetId(curve, p2));
    // The parameters are kept in ascending order. The ids are swapped with them so that each id
    // stays with its own parameter.
    if (t1 > t2) {
        std::swap(param1, param2);
        std::swap(pointId1, pointId2);
    }
}

// The number of samples depends on the resolution, so the display points are rebuilt at once.
void LengthDimen::SetResolution(unsigned char level)
{
    DimenClass::SetResolution(level);
    CalcDisplayPts(0, 0.0);
}

// Index of the first definition point within 0.0001 of p. The 0 returned when there is no match
// makes followedParam keep the stored parameter.
long LENGTH_GetId(CurveClass* curve, const Pt3D& p)
{
    if (curve == nullptr) return 0;
    for (long i = 0; i < curve->GetNumDefPts(); ++i)
        if ((curve->GetPts(i) - p).length() < kOnDefPoint) return i;
    return 0;
}

// Not a plain getter: when the link is gone it also turns the display points into definition
// points. Callers must be ready for null and for a changed set of points afterwards.
CurveClass* LENGTH_GetParent(DimenClass& dim)
{
    EntData* parent = DIMEN_ParentOfKind(dim, LENGTH_ParentLink);
    if (parent == nullptr) {
        LENGTH_ConvertNoLinks(dim);
        return nullptr;
    }
    return DIMEN_AsCurve(parent);
}

// Keeps the last drawn shape of a dimension whose curve is gone. The copied points keep their
// order, so drawing and exploding use the same indices as before. More than three definition
// points mean the copy was already made, and a second call changes nothing.
void LENGTH_ConvertNoLinks(DimenClass& dim)
{
    const long n = dim.NumDisplayPts();
    if (dim.GetNumDefPts() > kLinkedDefPts || n < 1 || dim.DisplayPts() == nullptr) return;
    Pt3D* pts = ENT_ScratchPoints(n);
    for (long i = 0; i < n; ++i) pts[i] = Pt3D(dim.DisplayPts()[i]);
    dim.AssignPts(pts, n);
}

double LENGTH_GetStartT(DimenClass& dim) { return followedParam(dim, dim.pointId1, dim.param1); }

double LENGTH_GetEndT(DimenClass& dim) { return followedParam(dim, dim.pointId2, dim.param2); }

// The curve length between the two ends, taken as absolute so that ends which have passed each
// other on the curve still give a positive value. Without a curve the value is 0.
double GetLengthValue(DimenClass& dim)
{
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr) return 0;
    return std::fabs(c->GetCurveLength(LENGTH_GetStartT(dim), LENGTH_GetEndT(dim)));
}

namespace {

// The offset direction for a tangent of the dimension's curve. Its length
// is that of the tangent: every caller rescales it to a distance.
Pt3D normalFor(const DimenClass& dim, const Pt3D& tangent)
{
    // The cross product is perpendicular to both the plane's normal and the tangent: normal
    // (0,0,1) and tangent (1,0,0) give (0,1,0), or (0,-1,0) when flipped.
    const Pt3D n = dim.Settings().normal ^ tangent;
    return flipped(dim) ? n.neg() : n;
}

// The offset direction at t on the dimension's curve c.
Pt3D normalOn(const DimenClass& dim, CurveClass* c, double t, Pt3D& point)
{
    Pt3D tangent;
    c->CalcOnePoint(2, t, &point, &tangent);
    return normalFor(dim, tangent);
}

// Compares exactly, with no tolerance, so that an offset is reused only for an equal tangent.
bool sameBits(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// Without a curve it returns the z direction and leaves point unwritten.
Pt3D LENGTH_GetNormalPt(DimenClass& dim, double t, Pt3D& point)
{
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr) return Pt3D(0, 0, 1);
    return DIMEN_Unit(normalOn(dim, c, t, point));
}

// Rebuilds the points drawn for the dimension: first the pairs of the offset line, then two pairs
// for the witness lines. Without a curve it returns and leaves the present points as they are.
void LengthCalcDisplayPts(DimenClass& dim, short, double)
{
    CurveClass* curve = LENGTH_GetParent(dim);
    if (curve == nullptr) return;
    const DimenStruct& s = dim.Settings();
    const long n = DIMEN_ResolutionPoints(dim.m_flags.resolution);
    // n samples give n - 1 segments of two points, plus four witness points. With n = 5, m is 12:
    // points 0 to 7 are the line, 8 and 9 the start witness, 10 and 11 the end witness.
    const long m = 2 * (n - 1) + 4;
    const double start = LENGTH_GetStartT(dim), end = LENGTH_GetEndT(dim);
    // Everything the points below are made of: while it and the points
    // themselves stand (their mark, which every write of them changes),
    // the points and their box are kept.
    ShapeDigest inputs;
    // A new setting that affects the points below has to be added to this digest, or a change of
    // it would leave the old points on display.
    inputs.word(reinterpret_cast<uintptr_t>(curve));
    inputs.word(curve->ShapeMark());
    inputs.word(static_cast<uint64_t>(n) | static_cast<uint64_t>(flipped(dim)) << 32);
    inputs.real(start);
    inputs.real(end);
    inputs.point(s.normal);
    inputs.real(s.firstOffset);
    inputs.real(s.witnessGap);
    inputs.real(s.witnessOver);
    DimenClass::DisplayPointsMemo& memo = dim.DisplayMemo();
    if (memo.known && memo.inputs == inputs.value() && memo.mark == dim.PointsMark() && dim.NumDisplayPts() == m &&
        dim.DisplayPts() != nullptr) {
        // The box is noted again on this path too, so a skipped rebuild reports the same extents
        // as a full one.
        dim.NoteDisplayBox(memo.lo, memo.hi);
        return;
    }
    // Cleared before the points are touched, so that leaving early below cannot leave a memo that
    // vouches for half-built points.
    memo.known = false;
    // The curve sampled in one call, kept between regenerations.
    static std::vector<Pt3D> on, tangents;
    // These buffers are shared by all length dimensions, so their contents hold only until the
    // next rebuild.
    on.resize(static_cast<size_t>(n));
    tangents.resize(static_cast<size_t>(n));
    curve->CalcEvenPoints(2, start, end, n, on.data(), tangents.data());
    // Written straight into the display points.
    dim.AssignDPts(nullptr, kSegmentPairs, m);
    DPt3D* pts = dim.DisplayPtsBuffer();
    // The buffer must have exactly m points, since the writes below index it up to m - 1 without
    // further checks.
    if (pts == nullptr || dim.NumDisplayPts() != m) return;
    // Where the curve runs straight the tangent repeats, and so does the
    // offset. Each inner sample ends one segment and starts the next. The
    // box of the points is gathered as they are written, over the stored
    // floats: a float's double is exact, so their least and greatest are
    // those the extents would find.
    Pt3D tangent = tangents[0], offset = normalFor(dim, tangent) * s.firstOffset;
    FloatBox box;
    const Pt3D* const sample = on.data();
    const Pt3D* const along = tangents.data();
    for (long i = 0; i < n; ++i) {
        // The cross product is worked out again only when the tangent changes; on a straight
        // stretch the first offset serves every sample.
        if (!sameBits(along[i], tangent)) {
            tangent = along[i];
            offset = normalFor(dim, tangent) * s.firstOffset;
        }
        const Pt3D& q = sample[i];
        // Rounded to the stored float type before it enters the box, so the box matches what is
        // kept and not the more exact sum.
        const DPt3D p(Pt3D(q.x + offset.x, q.y + offset.y, q.z + offset.z));
        box.add(p);
        // Sample i ends segment i - 1 (point 2i - 1) and starts segment i
        // (point 2i). The first writes its start twice; the last one's
        // start lands on the first witness point, which is written below.
        pts[i > 0 ? 2 * i - 1 : 0] = p;
        pts[2 * i] = p;
    }
    // Bounds no finite point reached stay where the extents start them.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    // A single sample makes no segment: m is then 4, and its point at index 0 is overwritten by
    // the first witness point, so it must not count in the box.
    if (n > 1) box.growInto(&lo, &hi);
    // As the extents grow their box, point by point.
    auto grow = [&lo, &hi](const DPt3D& q) {
        const Pt3D p(q);
        lo = Pt3D(p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y, p.z < lo.z ? p.z : lo.z);
        hi = Pt3D(p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y, p.z > hi.z ? p.z : hi.z);
    };
    // Each witness line uses the tangent at its own end, so on a bent curve the two need not be
    // parallel.
    const Pt3D ds = normalFor(dim, tangents[0]);
    pts[m - 4] = DPt3D(on[0] + ds * s.witnessGap);
    pts[m - 3] = DPt3D(on[0] + ds * (s.firstOffset + s.witnessOver));
    const Pt3D de = normalFor(dim, tangents[n - 1]);
    pts[m - 2] = DPt3D(on[n - 1] + de * s.witnessGap);
    pts[m - 1] = DPt3D(on[n - 1] + de * (s.firstOffset + s.witnessOver));
    for (long i = m - 4; i < m; ++i) grow(pts[i]);
    dim.NoteDisplayBox(lo, hi);
    // The mark is read after the last write, because each write changes it. Taken earlier it would
    // not match on the next call and the points would be rebuilt every time.
    memo = {true, inputs.value(), dim.PointsMark(), lo, hi};
}

namespace {

// The points drawing and exploding read, looked up once a pass: the
// display points while the dimension follows its curve, else its
// definition points.
class LengthPoints {
public:
    // The number of definition points tells the two states apart: up to three means linked, more
    // means LENGTH_ConvertNoLinks has copied the display points over. A linked dimension without
    // display points counts as empty.
    explicit LengthPoints(const DimenClass& dim)
        : m_dim(dim), m_linked(dim.GetNumDefPts() <= kLinkedDefPts),
          m_count(m_linked ? (dim.DisplayPts() != nullptr ? dim.NumDisplayPts() : 0) : dim.GetNumDefPts())
    {
    }
    long count() const { return m_count; }
    // A bad index clears ok and gives the origin, but a good one never sets ok back to 1. Callers
    // can therefore start with 1, make several reads and test once.
    Pt3D at(long i, short& ok) const
    {
        if (i < 0 || i >= m_count) {
            ok = 0;
            return Pt3D(0, 0, 0);
        }
        return m_linked ? Pt3D(m_dim.DisplayPts()[i]) : m_dim.GetPts(i);
    }

private:
    // The dimension is held by reference and must outlive this object. The order of the members
    // matters, since m_count is computed from m_linked.
    const DimenClass& m_dim;
    bool m_linked;
    long m_count;
};

}  // namespace

long LENGTH_PointCount(const DimenClass& dim) { return LengthPoints(dim).count(); }

Pt3D LENGTH_GetLengthPt(DimenClass& dim, long i, short& ok) { return LengthPoints(dim).at(i, ok); }

namespace {

// Draws the segment between points i and j unless an earlier read failed.
void drawPair(DimenClass& dim, const LengthPoints& pts, long i, long j, short& ok)
{
    const Pt3D a = pts.at(i, ok);
    const Pt3D b = pts.at(j, ok);
    if (ok != 0) DIMEN_DrawSegment(dim, a, b);
}

// Compares x and y only; z is ignored, and a point on the border is outside.
bool strictlyInside(const Pt3D& p, const Pt3D& lo, const Pt3D& hi)
{
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

// The dimension line broken where it crosses the text box grown by its
// margin: each sampled segment is cut at the box's edges.
void drawBroken(DimenClass& dim, const LengthPoints& pts, short& ok)
{
    // Four corners, with a fifth entry that serves as the end of the last edge, so edge e runs
    // from box[e] to box[e + 1].
    Pt3D box[5];
    DIMEN_Box(dim, 0x20, box);
    Pt3D lo(1e8, 1e8, 0), hi(-1e8, -1e8, 0);
    for (int k = 0; k < 4; ++k) {
        lo.x = std::fmin(lo.x, box[k].x);
        lo.y = std::fmin(lo.y, box[k].y);
        hi.x = std::fmax(hi.x, box[k].x);
        hi.y = std::fmax(hi.y, box[k].y);
    }
    // These bounds include z and are used for the quick rejection below, while lo and hi serve the
    // x and y test of the line's first point.
    Pt3D boxLo = box[0], boxHi = box[0];
    for (int k = 1; k < 4; ++k) {
        boxLo = Pt3D(std::fmin(boxLo.x, box[k].x), std::fmin(boxLo.y, box[k].y), std::fmin(boxLo.z, box[k].z));
        boxHi = Pt3D(std::fmax(boxHi.x, box[k].x), std::fmax(boxHi.y, box[k].y), std::fmax(boxHi.z, box[k].z));
    }
    // Widens the bounds a little so that rounding does not reject a segment that just touches an
    // edge. This also gives a flat box some thickness.
    constexpr double kSlack = 1e-6;
    boxLo = boxLo - Pt3D(kSlack, kSlack, kSlack);
    boxHi = boxHi + Pt3D(kSlack, kSlack, kSlack);
    const long m = pts.count();
    const Pt3D first = pts.at(0, ok);
    bool inside = false;
    // Steps by one point, so it meets the segments and the joints between them. With m = 12 it
    // covers points 0 to 6; the last segment, 6 to 7, is drawn by DrawLength.
    for (long k = 0; k < m - 6 && ok != 0; ++k) {
        const Pt3D a = pts.at(k, ok);
        const Pt3D b = pts.at(k + 1, ok);
        if (ok == 0) break;
        Pt3D hits[4];
        int count = 0;
        // A segment clear of the box's bounds meets none of its edges.
        const bool apart = std::fmax(a.x, b.x) < boxLo.x || std::fmin(a.x, b.x) > boxHi.x ||
                           std::fmax(a.y, b.y) < boxLo.y || std::fmin(a.y, b.y) > boxHi.y ||
                           std::fmax(a.z, b.z) < boxLo.z || std::fmin(a.z, b.z) > boxHi.z;
        for (int e = 0; e < 4 && !apart; ++e) {
            Pt3D seg[4] = {a, b, box[e], box[e + 1]};
            Pt3D x;
            if (V3Intersect(seg, &x, nullptr, 0, 0, kBreakTolerance) != 0) hits[count++] = x;
        }
        // The joints between pairs have no length and draw nothing.
        const bool drawable = (b - a).length() > 1e-12;
        switch (count) {
        case 0:
            // No crossing means the segment lies wholly on one side of the box's outline, and
            // inside tells which: outside it is drawn, inside it is left out.
            if (!inside && drawable) DIMEN_DrawSegment(dim, a, b);
            break;
        case 1:
            // When the line starts within the box, a single crossing does not break it: the
            // segment is drawn whole and inside stays false.
            if (strictlyInside(first, lo, hi)) {
                DIMEN_DrawSegment(dim, a, b);
            } else if (inside) {
                DIMEN_DrawSegment(dim, hits[0], b);
                inside = false;
            } else {
                // Entering the box draws the part up to the edge. The segments that follow are
                // dropped until another single crossing draws the rest from the edge onwards.
                DIMEN_DrawSegment(dim, a, hits[0]);
                inside = true;
            }
            break;
        case 2:
            DIMEN_DrawSegment(dim, a, hits[0]);
            DIMEN_DrawSegment(dim, hits[1], b);
            break;
        default: break;
        }
    }
}

}  // namespace

// Draws from the fixed point order: line pairs up to m - 5, start witness at m - 4, end witness at
// m - 2. A failed read clears ok, and the pieces after it are not drawn.
void DrawLength(DimenClass& dim, short mode)
{
    const LengthPoints pts(dim);
    const long m = pts.count();
    short ok = 1;
    // A trial read of point 0, so that a dimension without points draws nothing.
    pts.at(0, ok);
    if (ok == 0) return;
    const DimenStruct& s = dim.Settings();
    // The last segment of the line is drawn here for every text placement; the loops further down
    // stop before it.
    drawPair(dim, pts, m - 6, m - 5, ok);
    if (s.witnessStart != 0) drawPair(dim, pts, m - 4, m - 3, ok);
    if (s.witnessEnd != 0) drawPair(dim, pts, m - 2, m - 1, ok);
    // The arrowheads are drawn with pen width 1. The old width is put back before the rest of the
    // line is drawn.
    const short oldWidth = G2D_PenWidth(1);
    const Pt3D tip = pts.at(0, ok), tail = pts.at(1, ok);
    if (ok != 0) DIMEN_DrawArrow(dim, tip, tail, mode);
    if (m > 0) {
        // The tip is the line's last point and the tail the one before it, so this arrow points
        // outwards, opposite to the one at the start.
        const Pt3D tip2 = pts.at(m - 5, ok), tail2 = pts.at(m - 6, ok);
        if (ok != 0) DIMEN_DrawArrow(dim, tip2, tail2, mode);
    }
    G2D_PenWidth(oldWidth);
    switch (s.textPlacement) {
    case 3:
    case 4:
        for (long i = 0; i < m - 6 && ok != 0; i += 2) drawPair(dim, pts, i, i + 1, ok);
        break;
    case 1:
    case 2: drawBroken(dim, pts, ok); break;
    default: break;
    }
}

// Takes the offset as the distance from the third point to its foot on the curve. A distance has
// no sign; which side of the curve the point lies on is kept by LENGTH_SetFlipFlags.
void LENGTH_UpdateFirstOffset(DimenClass& dim)
{
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr || dim.GetNumDefPts() != 3) return;
    Pt3D foot, tangent;
    double t = 0;
    c->ProjectPoint(0, dim.GetPts(2), &foot, &tangent, &t);
    dim.Settings().firstOffset = (dim.GetPts(2) - foot).length();
}

void LENGTH_SetFlipFlags(DimenClass& dim)
{
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr || dim.GetNumDefPts() < 3) return;
    Pt3D foot, tangent;
    double t = 0;
    c->ProjectPoint(0, dim.GetPts(2), &foot, &tangent, &t);
    DimenStruct& s = dim.Settings();
    const Pt3D side = DIMEN_Unit(dim.GetPts(2) - foot);
    // Negative means the point lies against normal ^ tangent. With normal (0,0,1) and tangent
    // (1,0,0), a point below the curve in y gives -1 and sets the flag. A point on the curve gives
    // 0 and clears it.
    if (DIMEN_Dot(s.normal ^ DIMEN_Unit(tangent), side) < 0) s.dimFlags |= DIMFLAG_Flipped;
    else s.dimFlags = static_cast<uint16_t>(s.dimFlags & ~DIMFLAG_Flipped);
}

// Applies an edit in one of two ways: either a single part of the dimension is dragged by the
// translation in m, or, for modes 2 and 3, the whole dimension goes through DIMEN_TransformAll.
void LengthModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
    CurveClass* c = LENGTH_GetParent(dim);
    // Dragging needs points, a curve and at most one picked point. In any other case the edit
    // becomes a transform of the whole, so c is not null in the branches below.
    if (dim.GetNumDefPts() == 0 || dim.SelectPIdCount() > 1 || c == nullptr) mode = 2;
    if (mode != 2 && mode != 3) {
        if (dim.SelectPIdCount() == 0) {
            // With nothing picked, the drag moves only the dimension line's point; the measured
            // points stay on the curve.
            if (dim.GetNumDefPts() == 3) {
                Pt3D p2 = dim.GetPts(2) + t;
                if (curview != nullptr)
                    p2 = V3ProjPoint(p2, curview->data.viewNorm, DIMEN_Unit(dim.Settings().normal), dim.GetPts(0));
                // The point is stored before the next two calls, because both read it back to
                // derive the offset and the side.
                dim.SetPts(2, p2);
                LENGTH_UpdateFirstOffset(dim);
                LENGTH_SetFlipFlags(dim);
            } else {
                mode = 2;
            }
        } else {
            bool movedLinePoint = false;
            for (long i = 0; i < dim.SelectPIdCount(); ++i) {
                const long k = dim.SelectPIds()[i].id;
                // An id that names no definition point changes nothing.
                if (!DIMEN_IsDefPoint(dim, k)) continue;
                // Ids 0 and 1 are the measured ends, which must stay on the curve; points from 2
                // on move freely.
                if (k >= 2) {
                    dim.SetPts(k, dim.GetPts(k) + t);
                    movedLinePoint = movedLinePoint || k == 2;
                    continue;
                }
                Pt3D foot, tangent;
                double u = k == 0 ? dim.param1 : dim.param2;
                // A dragged end slides along the curve: the moved position is projected, and both
                // the foot and its parameter are stored so that they agree.
                c->ProjectPoint(0, dim.GetPts(k) + t, &foot, &tangent, &u);
                dim.SetPts(k, foot);
                (k == 0 ? dim.param1 : dim.param2) = u;
            }
            // The offset is measured again only if the line's point moved, so dragging an end
            // keeps the line's distance from the curve.
            if (movedLinePoint) LENGTH_UpdateFirstOffset(dim);
            LENGTH_SetFlipFlags(dim);
        }
    }
    if (mode == 2 || mode == 3) DIMEN_TransformAll(dim, mode, m, points);
    dim.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &dim);
}

// Finds the spot on the dimension line where the text belongs, places the value text there, and
// rewrites the three definition points from the curve as it now is.
void LENGTH_PositionText(DimenClass& dim)
{
    CurveClass* c = LENGTH_GetParent(dim);
    if (c == nullptr) return;
    const DimenStruct& s = dim.Settings();
    const double start = LENGTH_GetStartT(dim), end = LENGTH_GetEndT(dim);
    const Pt3D S = curvePoint(c, start), E = curvePoint(c, end);
    Pt3D O, T;
    double u = (start + end) / 2;
    // The foot of the third point fixes where along the curve the text sits. Without a third
    // point, the middle of the parameter range is used.
    if (dim.GetNumDefPts() == 3) {
        c->ProjectPoint(0, dim.GetPts(2), &O, &T, &u);
        T = DIMEN_Unit(T);
    } else {
        O = curvePoint(c, u, &T);
    }
    Pt3D unused;
    // Must be brought to unit length, as it is multiplied by distances below.
    const Pt3D D = DIMEN_Unit(normalOn(dim, c, u, unused));
    const Pt3D Q = O + D * s.firstOffset;
    Pt3D box[5];
    DIMEN_Box(dim, 31, box);
    // Corner 0 is the text's origin, corner 3 lies along its width and corner 1 along its height.
    const double w = (box[3] - box[0]).length();
    double h = (box[1] - box[0]).length();
    Pt3D A(0, 0, 0);
    double alpha = 0;
    switch (s.textPlacement) {
    case 1:
    // Steps back half the width and half the height to centre the box on Q. The angle stays 0, so
    // the text does not turn with the curve.
    case 5: A = Q - s.xAxis * (w / 2) - s.yAxis * (h / 2); break;
    case 2:
        // Centred like the case above, but along the tangent and the offset direction, so the text
        // turns with the curve.
        A = Q - T * (w / 2) - D * (h / 2);
        alpha = angleOf(dim, T);
        break;
    case 3:
        A = Q - T * (w / 2) + D * s.textOffset;
        // A stacked fraction reaches beyond the value's own box, so the text is raised by a
        // further 0.198 of its height: 1.98 for a height of 10.
        if (dim.StackedFraction()) A = A + D * (0.3 * 0.66 * h);
        alpha = angleOf(dim, T);
        break;
    case 4:
        A = Q - T * (w / 2) - D * h - s.yAxis * s.textOffset;
        if (dim.StackedFraction()) A = A - D * (0.3 * 0.66 * h);
        alpha = angleOf(dim, T);
        break;
    default: break;
    }
    dim.SetTextAngle(alpha);
    if (TextClass* value = dim.GetTextPtr(DIMEN_ItemValue)) {
        DIMEN_SetTextAnchor(value, A);
        value->Refresh();
        // Stores the ends and Q as definition points. Q is the point RegenLengthDimen centres on
        // later, and the next pass projects it to find the same place on the curve.
        const Pt3D pts[3] = {S, E, Q};
        dim.AssignPts(pts, 3);
    }
}

// Sets numerator and denominator at two thirds of the text height beside the box of the other
// texts, then shifts the texts so that the group stays centred.
void LENGTH_PositionFractionText(DimenClass& dim)
{
    TextClass* top = dim.GetTextPtr(DIMEN_ItemNumerator);
    TextClass* bottom = dim.GetTextPtr(DIMEN_ItemDenominator);
    if (!dim.StackedFraction() || top == nullptr || bottom == nullptr) return;
    const double height = 0.6666 * dim.TextHeight(1);
    top->SetHeight(height, 1);
    bottom->SetHeight(height, 1);
    // An empty numerator has no extent to place by, so only the heights are set.
    if (top->GetText()[0] == 0) return;
    Pt3D B[5];
    DIMEN_Box(dim, 15, B);
    const Pt3D R = DIMEN_Mid(B[3], B[2]);
    const Pt3D V = B[2] - B[3];
    Pt3D tc[5];
    DIMEN_TextCorners(top, tc);
    const double d = (tc[1] - tc[0]).length();
    const double g = 0.1 * d;
    DIMEN_SetTextAnchor(top, R + V * g);
    DIMEN_SetTextAnchor(bottom, R - V * (d + g));
    top->Refresh();
    bottom->Refresh();
    // Back along the box's centre line by half the numerator's width.
    DIMEN_TextCorners(top, tc);
    const Pt3D left = DIMEN_Mid(B[0], B[1]), right = DIMEN_Mid(B[3], B[2]);
    Pt3D fa, fb;
    // Both points are projected on the centre line first, so their difference has no part across
    // it and the shift cannot move the text off the line.
    V3ProjPtToLine(DIMEN_TextAnchor(top), left, right, &fa);
    V3ProjPtToLine(DIMEN_Mid(tc[0], tc[3]), left, right, &fb);
    dim.TranslateTextPtr(-1, fa - fb);
}

namespace {

// Adds to the text the item holds now: "50" and "1.97" become "50 [1.97]". A second call on the
// same text would add a second bracket.
void appendToValue(DimenClass& dim, const char* value)
{
    TextClass* t = dim.GetTextPtr(DIMEN_ItemValue);
    if (t == nullptr) return;
    DIMEN_SetItemText(t, std::string(t->GetText()) + " [" + value + "]");
    t->Refresh();
}

// The midpoint of two opposite corners, which is the centre even when the box is turned.
Pt3D boxCentre(DimenClass& dim, unsigned flags)
{
    Pt3D K[5];
    DIMEN_Box(dim, flags, K);
    return DIMEN_Mid(K[0], K[2]);
}

}  // namespace

// Rebuilds the texts in a fixed order: contents first, then the value's place, then the parts
// arranged around it. It returns 1 on each path, also without a curve, where the texts are left
// alone.
short RegenLengthDimen(DimenClass& dim)
{
    if (LENGTH_GetParent(dim) == nullptr) return 1;
    const DimenStruct& s = dim.Settings();
    dim.CalcText();
    char other[DIMEN_TextRoom];
    // The second unit is added before the text is positioned, so that its width counts in the
    // centring.
    if (s.dimStandard == 6 || s.toleranceType == 12) {
        DIMEN_OtherUnitValue(dim, other);
        appendToValue(dim, other);
    }
    LENGTH_PositionText(dim);
    LENGTH_PositionFractionText(dim);
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (value == nullptr) return 1;
    // Taken after LENGTH_PositionText, since the tolerance texts are placed from the corners of
    // the value in its final position.
    Pt3D c0[5];
    DIMEN_TextCorners(value, c0);
    const Pt3D V = c0[1] - c0[0];
    const double H = value->GetHeight(nullptr, 1);
    const short type = s.toleranceType;
    TextClass* upper = dim.GetTextPtr(DIMEN_ItemUpper);
    TextClass* lower = dim.GetTextPtr(DIMEN_ItemLower);
    bool centre = false;
    if ((type == 3 || type == 4 || type == 13) && upper != nullptr && lower != nullptr) {
        DIMEN_SetTextAnchor(upper, c0[3] + V * (0.7 * H));
        DIMEN_SetTextAnchor(lower, c0[3] - V * (0.7 * H));
        upper->Refresh();
        lower->Refresh();
        centre = true;
    } else if (type == 5 && upper != nullptr) {
        // The upper text takes its place from the value's anchor before the value itself is moved.
        // With V = (0,2,0) and an anchor at y = 10, the upper text goes to 8 and the value to 12.
        DIMEN_SetTextAnchor(upper, DIMEN_TextAnchor(value) - V);
        DIMEN_SetTextAnchor(value, DIMEN_TextAnchor(value) + V);
        upper->Refresh();
        value->Refresh();
        centre = true;
    }
    // Adding tolerance texts moves the centre of the group, so the texts are shifted until it lies
    // on the third definition point again.
    if (centre && dim.GetNumDefPts() >= 3) dim.TranslateTextPtr(-1, dim.GetPts(2) - boxCentre(dim, 3));
    if (TextClass* suffix = dim.GetTextPtr(DIMEN_ItemSuffix)) {
        const double w5 = DIMEN_TextWidth(suffix);
        Pt3D K[5], v[5];
        DIMEN_PlaceSuffix(dim, suffix, value, K, v);
        // The shift for a suffix runs from corner 3 towards corner 0; the one for a prefix further
        // down runs the other way.
        dim.TranslateTextPtr(-1, (K[0] - K[3]) * (0.5 * w5));
    }
    if (s.dimStandard == 7 || type == 11) {
        // Worked out again because the earlier branch that fills the buffer depends on other
        // settings and may not have run.
        DIMEN_OtherUnitValue(dim, other);
        if (DIMEN_PlaceDualBelow(dim, other) != nullptr && dim.GetNumDefPts() >= 3)
            dim.TranslateTextPtr(-1, dim.GetPts(2) - boxCentre(dim, 0));
    }
    if (TextClass* prefix = dim.GetTextPtr(DIMEN_ItemPrefix)) {
        const double w6 = DIMEN_TextWidth(prefix);
        Pt3D K[5], v[5];
        const Pt3D P = DIMEN_AffixPoint(dim, false, prefix->GetHeight(nullptr, 1), K, v);
        DIMEN_SetTextAnchor(prefix, P + (v[0] - v[3]) * (1.05 * w6));
        prefix->SetAngle(value->GetAngle());
        prefix->Refresh();
        dim.TranslateTextPtr(-1, (K[3] - K[0]) * (0.5 * w6));
    }
    return 1;
}

void LengthExplode(DimenClass& dim, qozList& out)
{
    const LengthPoints pts(dim);
    const long m = pts.count();
    // Fewer than six points cannot hold one line segment and two witness lines, so nothing is
    // emitted.
    if (m < kSegmentPairs) return;
    const DimenStruct& s = dim.Settings();
    short ok = 1;
    auto point = [&](long i) { return pts.at(i, ok); };
    // The end segments carry the arrowheads; each segment is emitted once.
    const Pt3D a0 = point(0), a1 = point(1);
    if (ok != 0) DIMEN_AddArrowSegment(dim, a0, a1, true, out);
    for (long i = 2; i < m - 6 && ok != 0; i += 2) {
        const Pt3D a = point(i), b = point(i + 1);
        if (ok != 0) DIMEN_AddSegment(dim, a, b, out);
    }
    if (m - 6 > 0) {
        // Read from the end backwards, so that the arrowhead lands on the line's outer end.
        const Pt3D e0 = point(m - 5), e1 = point(m - 6);
        if (ok != 0) DIMEN_AddArrowSegment(dim, e0, e1, true, out);
    } else if (ok != 0) {
        // A single segment: its line shows the arrowhead at both ends.
        LineClass* only = static_cast<LineClass*>(out.Data(out.Count() - 1));
        // Relies on the segment added above being the last entry of the list, so nothing may be
        // appended to it in between.
        only->m_flags.pen.SetArrowEnd(static_cast<unsigned char>(s.arrowType));
        only->m_flags.pen.ShowArrowEnd(1);
    }
    if (s.witnessStart != 0) {
        const Pt3D w0 = point(m - 4), w1 = point(m - 3);
        if (ok != 0) DIMEN_AddSegment(dim, w0, w1, out);
    }
    if (s.witnessEnd != 0) {
        const Pt3D w0 = point(m - 2), w1 = point(m - 1);
        if (ok != 0) DIMEN_AddSegment(dim, w0, w1, out);
    }
}
