// The line entity: construction, regeneration, length and angle, the pick
// test, drawing, undo, transforms and copies, and the curve operations that
// work on the defining points (point at a parameter, length, breaking,
// offsetting, trimming and projection onto a plane).
#include "entities/curves/line.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/link_regen.h"
#include "entities/core/pen.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/point.h"

namespace {

constexpr const char* kModule = "entities/curves/line";
// Undo names of the strings file.
constexpr unsigned kDeleteConstructionsName = 317;
constexpr RGB8 kConstructionColour{255, 0, 255};

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D times(const Pt3D& a, double k) { return Pt3D(a.x * k, a.y * k, a.z * k); }
Pt3D unit(const Pt3D& a) { return a.normal(); }

// The segment of the polyline whose foot of p lies within it (parameter 0 to
// 1) nearest to p; strictly nearer replaces. -1 when none holds a foot.
long nearestHoldingSegment(const Pt3D* pts, long n, const Pt3D& p, double start, Pt3D* foot, double* distance)
{
    // `start` doubles as the search radius: a foot at that distance or further is ignored. For the
    // polyline (0,0), (10,0), (10,10) and p = (4,1), segment 0 gives t = 0.4 at distance 1 and
    // segment 1 gives t = 0.1 at distance 6, so 0 is returned. For p = (11,-1), outside the
    // corner, t is 1.1 and then -0.1, so the answer is -1 and `foot` is left unwritten.
    long best = -1;
    double bestDistance = start;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D f;
        const double t = V3ProjPtToLine(p, pts[i], pts[i + 1], &f);
        if (t < 0.0 || t > 1.0) continue;
        const double d = V3Dist2Pts(p, f);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (foot != nullptr) *foot = f;
        }
    }
    if (distance != nullptr) *distance = bestDistance;
    return best;
}

// A new line of the points; null when it could not take them.
LineClass* newLine(const Pt3D* pts, long n, unsigned char subKind)
{
    // The sub-kind is set before Regen because Regen reads it to decide whether a middle point
    // must be derived. The line is put in no list, so the caller owns it.
    auto* line = new LineClass();
    line->m_flags.SetSubType(subKind);
    line->AssignPts(pts, n);
    if (!line->AllocatedPts()) {
        delete line;
        return nullptr;
    }
    line->Regen();
    return line;
}

// The pick tests of a line the extents box did not reject: its defining
// points first when asked or when it has no display points, then the
// segments between them.
[[gnu::noinline]] short pickLine(LineClass* line, const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // Each hook may be unset, and a test whose hook is missing counts as a miss. A hit on a
    // defining point wins over a hit on a segment.
    const EntHooks& hooks = ENT_Hooks();
    const bool points = hooks.pickDefPoints != nullptr && hooks.pickDefPoints(settings);
    if ((points || line->NumDisplayPts() == 0) && hooks.checkDefPtInBox != nullptr) {
        const short hit = hooks.checkDefPtInBox(line, settings, box, info);
        if (hit != 0) return hit;
    }
    if (hooks.pickSegments != nullptr && hooks.pickSegments(settings) && hooks.checkPtSegInBox != nullptr)
        return hooks.checkPtSegInBox(line, settings, box, info);
    return 0;
}

}  // namespace

LineClass::LineClass()
{
    m_flags.SetType(ENT_LINE);
    m_flags.SetSubType(LINE_SUBKIND_LINE);
}

// Delegating to the default constructor sets the type and sub-kind first, so the Regen below
// already runs on a proper line.
LineClass::LineClass(const Pt3D& a, const Pt3D& b) : LineClass()
{
    const Pt3D ends[2] = {a, b};
    AssignPts(ends, 2);
    Regen();
}

LineClass::LineClass(Pt3D* pts, long n) : LineClass()
{
    AssignPts(pts, n);
    Regen();
}

long LineClass::GetNumDefPts() const
{
    // Code that needs the stored middle point therefore has to test m_numDefPts, since this count
    // hides it. A midpoint line that has not yet been regenerated holds two points and reports two
    // as well.
    if (m_flags.subType == LINE_SUBKIND_MIDPOINT && m_numDefPts == 3) return 2;
    return m_numDefPts;
}

void LineClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kModule, 163);
}

void LineClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (m_flags.subType == LINE_SUBKIND_CONSTRUCTION && m_numDefPts >= 2) {
        // The visible piece in the current view.
        Pt3D ends[2] = {m_defPts[0], m_defPts[1]};
        // The hook is handed the local copy, so the stored defining points keep their values
        // whatever it does to the ends. Without a hook the extents are simply those of the two
        // points.
        if (ENT_Hooks().drawConstructionLine != nullptr) ENT_Hooks().drawConstructionLine(ends, 1, 1, 1);
        V3GetDExtents(ends, 2, 0, mode, min, max);
        return;
    }
    V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
}

void LineClass::Modify(short mode, Matrix4 m, Pt3D* points)
{
    // Only a midpoint line that already has its middle point needs special care; the base class
    // handles the rest.
    if (m_flags.subType != LINE_SUBKIND_MIDPOINT || m_numDefPts < 3) {
        CurveClass::Modify(mode, m, points);
        return;
    }
    FreeRenderPrimitive();
    Pt3D* p = AccessPts(0);
    // With exactly one part picked, that part decides what moves; with none or several the whole
    // line is transformed.
    if (m_numPartIds == 1) {
        const long part = m_partIds[0].id;
        if (part == 0 || part == 1) {
            const long moved = part, mirrored = 1 - part;
            // Dragging one end keeps the middle fixed and mirrors the other end through it. With
            // ends at x = 0 and 10 and the middle at 5, moving end 0 to x = 1 puts end 1 at 5 + (5
            // - 1) = 9. Without the mirroring, Regen would shift the middle instead.
            p[moved] = points != nullptr ? points[0] : p[moved] * m;
            p[mirrored] = p[2] + (p[2] - p[moved]);
        } else if (part == 2) {
            // Picking the middle point carries all three points along, so the length and direction
            // follow the matrix alone.
            MAT_MultPts(m_numDefPts, p, m);
        }
    } else {
        MAT_MultPts(m_numDefPts, p, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* LineClass::Copy(const Matrix4& m)
{
    auto* copy = new LineClass();
    // For a midpoint line this is two, so the middle point is not copied; the Regen below derives
    // it again from the transformed ends.
    const long n = GetNumDefPts();
    copy->AssignPts(m_defPts, n);
    if (n > 0 && !copy->AllocatedPts()) {
        delete copy;
        return nullptr;
    }
    if (n > 0) MAT_MultPts(n, copy->AccessPts(0), m);
    // The flags carry the sub-kind and must be in place before Regen, or a midpoint line would be
    // regenerated as a plain one and get no middle point.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Regen();
    return copy;
}

short LineClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // Most lines lie away from the pick: the extents box turns them down
    // before any pick test runs.
    if (curves::OutsidePickBox(this, box)) return 0;
    return pickLine(this, settings, box, info);
}

short LineClass::CursorSelect(short x, short y, short size) { return EntData::CursorSelect(x, y, size); }

short LineClass::Regen()
{
    if (m_flags.subType == LINE_SUBKIND_MIDPOINT && m_numDefPts >= 2) {
        // The points are gathered in a local array first, because two of them come from the very
        // array that AssignPts is about to replace. Ends (0,0,0) and (10,4,0) give the middle
        // (5,2,0).
        const Pt3D three[3] = {m_defPts[0], m_defPts[1], V3AffComb(0.5, m_defPts[0], m_defPts[1])};
        AssignPts(three, 3);
    }
    // On failure the rest is skipped: the cached edge and extents are not renewed here and
    // regenDue is not cleared.
    if (!LINK_RegenUpdateParents(this)) return 0;
    // The cached edge is dropped (GEI_Delete keeps those of curves); the
    // bridge builds a new one when it is next asked.
    GEI_ForgetEntity(this);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    FreeRenderPrimitive();
    return 1;
}

void LineClass::Draw(short mode)
{
    EntData::Draw(mode);
    if (m_flags.displayFlags & DISPLAY_ShowCurvature) DrawCurvature(mode);
    if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(mode);
    if (TrimArrowsOn()) _RepaintTrimArrows();
}

short LineClass::CalcOnePoint(short, double t, Pt3D* point, Pt3D* tangent)
{
    Pt3D p, d;
    const long n = GetNumDefPts();
    // A line without points still answers 1, with the default point and tangent. Either output
    // pointer may be null.
    if (n == 0 || m_defPts == nullptr) {
        if (point) *point = p;
        if (tangent) *tangent = d;
        return 1;
    }
    const Pt3D* pts = m_defPts;
    // Separate segments are walked pair by pair (the gaps between them have
    // no length), and an unpaired last point is not part of the line.
    const bool pairs = m_flags.subType == LINE_SUBKIND_SEGMENTS;
    const long step = pairs ? 2 : 1;
    // With five points read as pairs, last is 3 and point 4 is ignored; with four it is 3 too. A
    // single point read as a pair would give -1, but the n == 1 case below comes first and never
    // uses it.
    const long last = pairs && n % 2 ? n - 2 : n - 1;
    if (n == 1) {
        p = pts[0];
    } else if (t < 1e-4) {
        // Parameters close to either end, or beyond it, return the end point exactly rather than a
        // value carrying rounding from the walk.
        p = pts[0];
        d = unit(pts[1] - pts[0]);
    } else if (t > 0.999) {
        p = pts[last];
        d = unit(pts[last] - pts[last - 1]);
    } else {
        // Walk the arc length along the segments; the tangent is always the
        // direction of the segment that holds the point.
        const double target = t * GetCurveLength(0.0, 1.0);
        double before = 0.0;
        // The end of the line is the default, kept when no segment reaches past the target, as on
        // a line of zero length.
        p = pts[last];
        d = unit(pts[last] - pts[last - 1]);
        for (long i = 0; i + 1 < n; i += step) {
            const double length = V3Dist2Pts(pts[i], pts[i + 1]);
            // On (0,0), (10,0), (10,30) with t = 0.5 the target is 20 of 40. Segment 0 ends at 10
            // and is passed; segment 1 reaches 40, so the point lies (20 - 10) / 30 along it, at
            // (10,10). The strict comparison gives a point exactly on a vertex to the following
            // segment.
            if (before + length > target) {
                p = V3AffComb(length > 0 ? (target - before) / length : 0.0, pts[i], pts[i + 1]);
                d = unit(pts[i + 1] - pts[i]);
                break;
            }
            before += length;
        }
    }
    if (point) *point = p;
    if (tangent) *tangent = d;
    return 1;
}

void LineClass::CalcEvenPoints(short mode, double from, double to, long n, Pt3D* points, Pt3D* tangents)
{
    // Midpoint lines report two points and take the fast path as well; polylines go through the
    // base class.
    if (GetNumDefPts() != 2 || m_defPts == nullptr) {
        CurveClass::CalcEvenPoints(mode, from, to, n, points, tangents);
        return;
    }
    if (n < 1 || points == nullptr || tangents == nullptr) return;
    // One segment: CalcOnePoint's answers with its length and direction
    // found once.
    const Pt3D a = m_defPts[0], b = m_defPts[1];
    const Pt3D d = unit(b - a);
    const double total = GetCurveLength(0.0, 1.0);
    const double length = V3Dist2Pts(a, b);
    // A single point has no spacing, so the step is 0 and the loop places that point at `to`.
    const double step = n > 1 ? (to - from) / static_cast<double>(n - 1) : 0.0;
    // V3AffComb's a + (b - a) s, written out for the loop.
    const Pt3D ab = b - a;
    for (long i = 0; i < n; ++i) {
        // The last parameter is `to` itself, so rounding in the step cannot make the series stop
        // short of it.
        const double t = i == n - 1 ? to : from + static_cast<double>(i) * step;
        tangents[i] = d;
        if (t < 1e-4) {
            points[i] = a;
        } else if (t > 0.999) {
            points[i] = b;
        } else {
            const double target = t * total;
            // These limits and comparisons mirror CalcOnePoint and must change together with it,
            // or the two would disagree on the same parameter. A zero-length line yields b in
            // both.
            if (length > target) {
                const double s = length > 0 ? target / length : 0.0;
                points[i] = Pt3D(a.x + ab.x * s, a.y + ab.y * s, a.z + ab.z * s);
            } else {
                points[i] = b;
            }
        }
    }
}

double LineClass::GetCurveLength(double from, double to)
{
    // Parameters are proportional to arc length, also on a polyline.
    if (GetNumDefPts() == 2) return std::fabs(to - from) * V3Dist2Pts(m_defPts[0], m_defPts[1]);
    // Only this path clamps. From 0 to 1.5 a two-point line of length 10 answers 15, while a
    // polyline of length 10 answers 10.
    return std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0)) * Length();
}

void LineClass::EntBreak(short, double t, const Pt3D& at)
{
    // The result is emptied first, so that an early return leaves no pieces from a previous break
    // behind.
    EntList = CurveBreakPieces{};
    if (t < 1e-4 || t > 0.9999) return;
    const long n = GetNumDefPts();
    if (n < 2) return;
    LineClass* first = nullptr;
    LineClass* second = nullptr;
    if (n == 2) {
        Pt3D f;
        // The cut is made at the foot of `at` on the line; t serves only to reject breaks at the
        // ends.
        V3ProjPtToLine(at, m_defPts[0], m_defPts[1], &f);
        Pt3D a[2] = {m_defPts[0], f}, b[2] = {f, m_defPts[1]};
        first = LINE_Create(a, 2);
        second = LINE_Create(b, 2);
    } else {
        Pt3D f;
        const long k = nearestHoldingSegment(m_defPts, n, at, 1e12, &f, nullptr);
        if (k < 0) return;
        // With four points and k = 1 the pieces are p0, p1, f and f, p2, p3.
        std::vector<Pt3D> a(m_defPts, m_defPts + k + 1), b{f};
        a.push_back(f);
        b.insert(b.end(), m_defPts + k + 1, m_defPts + n);
        // The count is passed as a short, so it is capped to keep a very large size from wrapping
        // to a negative number.
        first = LINE_Create(a.data(), static_cast<short>(std::min<size_t>(a.size(), SHRT_MAX)));
        second = LINE_Create(b.data(), static_cast<short>(std::min<size_t>(b.size(), SHRT_MAX)));
        // When f falls on a vertex, that vertex and f are neighbours in one of the pieces, and the
        // repeated point is dropped here.
        if (first) CheckForDuplicatePts(first);
        if (second) CheckForDuplicatePts(second);
    }
    if (first == nullptr || second == nullptr) return;
    EntList.first = first;
    EntList.second = second;
    for (LineClass* piece : {first, second}) {
        // LINE_Create makes plain lines of sub-kind 1; of this line's attributes only the pen is
        // handed on.
        piece->m_flags.pen = m_flags.pen;
        piece->Regen();
    }
}

void LineClass::Break(Pt3D* points, long kind, qozList* out)
{
    const long n = GetNumDefPts();
    if (points == nullptr || out == nullptr || n < 2) return;
    Pt3D* pts = m_defPts;
    // Kind 1 cuts at points[0], kind 2 at points[0] and points[1]; other kinds append nothing.
    // This line itself is not changed, and the pieces go only into `out`.
    if (kind == 1) {
        if (n > 2) {
            BreakLine(points[0], pts, n, out);
        } else {
            // The given point is used as it stands, without projecting it, so both pieces meet
            // exactly there. MakeBreakLine drops a piece that is too short, so a cut at an end
            // leaves one line.
            Pt3D a[2] = {pts[0], points[0]}, b[2] = {points[0], pts[1]};
            MakeBreakLine(a, out);
            MakeBreakLine(b, out);
        }
    } else if (kind == 2) {
        Pt3D a = points[0], b = points[1];
        if (n == 2) {
            // The cut runs between the two points in the line's own order.
            Pt3D fa, fb;
            if (V3ProjPtToLine(a, pts[0], pts[1], &fa) > V3ProjPtToLine(b, pts[0], pts[1], &fb)) std::swap(a, b);
            Pt3D p0[2] = {pts[0], a}, p1[2] = {a, b}, p2[2] = {b, pts[1]};
            MakeBreakLine(p0, out);
            MakeBreakLine(p1, out);
            MakeBreakLine(p2, out);
            return;
        }
        // A polyline is cut at a first, and then b is tried on each half, since it is not known
        // beforehand which half holds it.
        qozList halves;
        BreakLine(a, pts, n, &halves);
        // Fewer than two halves means a missed every segment or fell on an end. Whatever was made
        // is deleted and `out` stays as it was.
        if (halves.Count() != 2) {
            for (long i = 0; i < halves.Count(); ++i) delete static_cast<LineClass*>(halves.Data(i));
            return;
        }
        for (long i = 0; i < 2; ++i) {
            auto* half = static_cast<LineClass*>(halves.Data(i));
            qozList cut;
            BreakLine(b, half->AccessPts(0), half->GetNumDefPts(), &cut);
            // b has no foot on this half, so the half is passed on whole and `out` takes it over.
            if (cut.Count() == 0) {
                out->Add(half);
                continue;
            }
            // The cut pieces replace the half, which is then no longer referenced and has to be
            // deleted here.
            for (long j = 0; j < cut.Count(); ++j) out->Add(cut.Data(j));
            delete half;
        }
    }
}

CurveClass* LineClass::Offset(short type, double, double distance, const Pt3D& normal, const Pt3D& through)
{
    const long n = GetNumDefPts();
    if (n < 2) return nullptr;
    double D = distance;
    // These types take the side from `through`. Types 1 and 4 also take the distance from it,
    // while type 3 keeps the given distance; other types use the given distance with its sign.
    if (type == 1 || type == 3 || type == 4) {
        Pt3D foot, tangent;
        double t = 0;
        ProjectPoint(type == 4 ? 1 : 0, through, &foot, &tangent, &t);
        if (type != 3) D = V3Dist2Pts(through, foot);
        // normal ^ tangent is the positive offset direction. With the normal along Z and the
        // tangent along X it is Y, so a `through` point below the line makes D negative.
        if (dot(normal ^ tangent, through - foot) < 0) D = -D;
    }
    const Pt3D* p = m_defPts;
    std::vector<Pt3D> out(static_cast<size_t>(n));
    // Shifts segment i sideways in the plane by D. It reads p[i + 1], so i must stay below n - 1.
    auto offsetOf = [&](long i) {
        Pt3D o = unit(normal ^ (p[i + 1] - p[i]));
        return times(o, D);
    };
    if (m_flags.subType == LINE_SUBKIND_SEGMENTS) {
        // Separate segments move each on its own.
        for (long i = 0; i + 1 < n; i += 2) {
            const Pt3D o = offsetOf(i);
            out[i] = p[i] + o;
            out[i + 1] = p[i + 1] + o;
        }
        // An unpaired last point has no segment to give it a direction; it is copied so that the
        // point count stays the same.
        if (n % 2) out[n - 1] = p[n - 1];
    } else {
        // The two ends just shift with their own segment, while inner points become the meeting
        // points of neighbouring shifted segments. For (0,0), (10,0), (10,10), normal Z and D = 1,
        // the shifted segments lie on y = 1 and x = 9, giving (0,1), (9,1), (9,10).
        out[0] = p[0] + offsetOf(0);
        out[n - 1] = p[n - 1] + offsetOf(n - 2);
        for (long i = 0; i + 2 < n; ++i) {
            const Pt3D oi = offsetOf(i), oj = offsetOf(i + 1);
            Pt3D seg[4] = {p[i] + oi, p[i + 1] + oi, p[i + 1] + oj, p[i + 2] + oj};
            Pt3D corner;
            // Collinear segments do not meet: their common end is the corner.
            if (!V3Intersect(seg, &corner, nullptr, 0, 1, 1e-4)) corner = seg[1];
            out[i + 1] = corner;
        }
    }
    return newLine(out.data(), n, m_flags.subType);
}

short LineClass::TrimCurve(const Pt3D& at, short side)
{
    const long n = GetNumDefPts();
    if (n < 2) return 0;
    Pt3D* p = AccessPts(0);
    if (n == 2) {
        Pt3D f;
        V3ProjPtToLine(at, p[0], p[1], &f);
        // The foot may lie beyond the segment, so a two-point line can be lengthened too: (0,0) to
        // (10,0) with `at` = (12,3) and side 2 ends at (12,0).
        p[side == 2 ? 1 : 0] = f;
        Regen();
        return 1;
    }
    const double d0 = V3Dist2Pts(p[0], at), dn = V3Dist2Pts(p[n - 1], at);
    Pt3D f;
    double best = 0;
    const long k = nearestHoldingSegment(p, n, at, 1e12, &f, &best);
    if (k < 0) return 0;
    std::vector<Pt3D> kept;
    // When the foot is as far from `at` as the start point is, it is taken to be the start.
    // Nothing is cut then, whichever side was asked for; the next case treats the end alike.
    if (k == 0 && std::fabs(best - d0) < 1e-4) {
        V3ProjPtToLine(at, p[0], p[1], &p[0]);
        kept.assign(p, p + n);
    } else if (k == n - 2 && std::fabs(best - dn) < 1e-4) {
        V3ProjPtToLine(at, p[n - 2], p[n - 1], &p[n - 1]);
        kept.assign(p, p + n);
    } else if (side == 2) {
        // With four points and k = 1, side 2 keeps p0, p1, f and any other side keeps f, p2, p3.
        kept.assign(p, p + k + 1);
        kept.push_back(f);
    } else {
        kept.push_back(f);
        kept.insert(kept.end(), p + k + 1, p + n);
    }
    AssignPts(kept.data(), static_cast<long>(kept.size()));
    Regen();
    return 1;
}

CurveClass* LineClass::ProjectCurve(const Pt3D& planePoint, const Pt3D& planeNormal, short)
{
    const long n = GetNumDefPts();
    if (n < 1) return nullptr;
    if (n == 2) {
        const double along = dot(unit(m_defPts[1] - m_defPts[0]), planeNormal);
        // A line within about 0.003 degrees of the plane's normal would project to almost no
        // length, so a point entity is returned instead. The test relies on planeNormal being of
        // unit length.
        if (along > 0.999999999 || along < -0.999999999) {
            Pt3D at = V3ProjPtPlane(m_defPts[0], planeNormal, planePoint);
            return new PointClass(at);
        }
    }
    // Projected in place in the new line's points, and regenerated once,
    // with this line's layer and pen.
    auto* line = new LineClass();
    // Set before Regen, so a projected midpoint line gets its middle from the projected ends.
    line->m_flags.SetSubType(m_flags.subType);
    line->AssignPts(m_defPts, n);
    if (!line->AllocatedPts()) {
        delete line;
        return nullptr;
    }
    Pt3D* pts = line->AccessPts(0);
    for (long k = 0; k < n; ++k) pts[k] = V3ProjPtPlane(pts[k], planeNormal, planePoint);
    ENTU_CopyLayerFonts(this, line);
    line->Regen();
    return line;
}

void LineClass::SetConstruct()
{
    m_flags.SetSubType(LINE_SUBKIND_CONSTRUCTION);
    Color(kConstructionColour);
    if (layerlist == nullptr) return;
    const uint16_t layer = layerlist->GetDefConstr();
    if (layer != LAYER_None && layerlist->IsVisible(layer)) SetLayerId(layer);
}

double LineClass::Length() const
{
    const long n = GetNumDefPts();
    const Pt3D* p = m_defPts;
    if (p == nullptr || n < 2) return 0.0;
    double total = 0.0;
    // The points (0,0), (3,0), (10,0), (14,0) measure 14 as a polyline but 3 + 4 = 7 as separate
    // segments, where the gap does not count. Construction and midpoint lines fall to the default
    // and measure their first two points.
    switch (m_flags.subType) {
    case LINE_SUBKIND_LINE:
        for (long i = 0; i + 1 < n; ++i) total += V3Dist2Pts(p[i], p[i + 1]);
        return total;
    case LINE_SUBKIND_SEGMENTS:
        for (long i = 0; i < n - 1; i += 2) total += V3Dist2Pts(p[i], p[i + 1]);
        return total;
    default:
        return V3Dist2Pts(p[0], p[1]);
    }
}

short LineClass::Length(double length)
{
    if (GetNumDefPts() < 2) return 0;
    Pt3D* p = AccessPts(0);
    if (m_flags.subType == LINE_SUBKIND_MIDPOINT && m_numDefPts >= 3) {
        // Half the new length is laid off on both sides of the middle: middle x = 5, end x = 10
        // and length 4 give ends at 3 and 7.
        const Pt3D half = times(unit(p[1] - p[2]), length / 2);
        p[0] = p[2] - half;
        p[1] = p[2] + half;
    } else {
        // The start point stays fixed, and any points after the second are not moved.
        p[1] = p[0] + times(unit(p[1] - p[0]), length);
    }
    LINK_SetRegenDue(0, this);
    return 1;
}

double LineClass::Angle() const
{
    if (GetNumDefPts() < 2) return 0.0;
    return V3_3PtAngle(m_defPts[0] + MATH_ConstructionXAxis(), m_defPts[0], m_defPts[1], MATH_ConstructionNormal());
}

short LineClass::Angle(double degrees)
{
    if (GetNumDefPts() < 2) return 0;
    Pt3D* p = AccessPts(0);
    const double length = Length();
    if (m_flags.subType == LINE_SUBKIND_MIDPOINT && m_numDefPts >= 3) {
        // Only the end is turned about the middle; the Length call that follows then sets the
        // start opposite to it, because it takes its direction from the middle to the end.
        V3SetAngle(&p[2], &p[1], length / 2, degrees);
        Length(length);
    } else {
        V3SetAngle(&p[0], &p[1], length, degrees);
    }
    LINK_SetRegenDue(0, this);
    return 1;
}

short CheckForDuplicatePts(LineClass* line)
{
    if (line == nullptr) return 0;
    const long n = line->GetNumDefPts();
    Pt3D* p = line->AccessPts(0);
    if (p == nullptr || n == 0) return 0;
    // The first point is always kept, so a line that collapses entirely returns 1. BreakLine
    // relies on this, discarding pieces with a count below 2.
    std::vector<Pt3D> kept{p[0]};
    for (long i = 1; i < n; ++i) {
        const Pt3D d = p[i] - p[i - 1];
        if (std::fabs(d.x) >= 1e-6 || std::fabs(d.y) >= 1e-6 || std::fabs(d.z) >= 1e-6) kept.push_back(p[i]);
    }
    line->AssignPts(kept.data(), static_cast<long>(kept.size()));
    line->Regen();
    return static_cast<short>(std::min<size_t>(kept.size(), SHRT_MAX));
}

void BreakLine(Pt3D& p, Pt3D* points, long count, qozList* out)
{
    if (points == nullptr || out == nullptr) return;
    const long i = nearestHoldingSegment(points, count, p, 1e6, nullptr, nullptr);
    if (i < 0) return;
    // Both pieces first take the whole segment i, and then the end each would share with the other
    // is overwritten by p. With four points and i = 1 they become p0, p1, p and p, p2, p3. p
    // itself is used, not its foot.
    std::vector<Pt3D> a(points, points + i + 2), b(points + i, points + count);
    a.back() = p;
    b.front() = p;
    for (auto* piece : {&a, &b}) {
        auto* line = new LineClass(piece->data(), static_cast<long>(piece->size()));
        // A break at a vertex leaves no repeated point, and no piece of one point.
        if (CheckForDuplicatePts(line) < 2) {
            delete line;
            continue;
        }
        out->Add(line);
    }
}

short MakeBreakLine(Pt3D* twoPoints, qozList* out)
{
    if (twoPoints == nullptr || out == nullptr || V3Dist2Pts(twoPoints[0], twoPoints[1]) <= 1e-4) return 0;
    out->Add(new LineClass(twoPoints[0], twoPoints[1]));
    return 1;
}

LineClass* LINE_Create(Pt3D* pts, short n)
{
    auto* line = new LineClass();
    // The line joins the list before it gets its points, so Regen runs on a line that is already
    // in the document.
    if (thelist != nullptr) thelist->Insert(line);
    line->AssignPts(pts, n);
    line->Regen();
    return line;
}

LineClass* GetConstructionLine()
{
    auto* line = new LineClass();
    line->SetConstruct();
    return line;
}

void AdjustInfinite(Pt3D* pts, short type)
{
    if (pts == nullptr || type < 1 || type > 3) return;
    Pt3D viewNormal;
    double width = 0;
    if (ENT_Hooks().viewNormalAndWidth == nullptr || !ENT_Hooks().viewNormalAndWidth(&viewNormal, &width)) return;
    const Pt3D x = MATH_ConstructionXAxis(), y = MATH_ConstructionNormal() ^ x;
    if (type == 1) {
        Pt3D d = pts[1] - pts[0];
        // Coincident points have no direction to normalise, so a fixed step along Z is used.
        // Otherwise both ends move outwards by twice the width: at width 100, points at x = 0 and
        // 10 become -200 and 210.
        d = d.length() < 1e-14 ? Pt3D(0, 0, 1) : times(unit(d), 2 * width);
        pts[0] = pts[0] - d;
        pts[1] = pts[1] + d;
        return;
    }
    const Pt3D offset = times(type == 2 ? x : y, width);
    // pts[1] has to be set before pts[0] moves, as both are measured from the old pts[0]. At width
    // 100 and type 2 along X, a start at x = 5 gives 105 and -95; the former pts[1] is not used.
    pts[1] = pts[0] + offset;
    pts[0] = pts[0] - offset;
}

void LINE_DeleteContructions()
{
    if (thelist == nullptr) return;
    const EntHooks& hooks = ENT_Hooks();
    bool opened = false;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* line = e->Data();
        if (line == nullptr || !line->CheckFlags() || line->m_flags.type != ENT_LINE ||
            line->m_flags.subType != LINE_SUBKIND_CONSTRUCTION)
            continue;
        // The undo list is opened at the first match only, which is what keeps a document without
        // such lines from gaining an empty command. `opened` also guards the closing call, so the
        // two stay paired.
        if (!opened && hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kDeleteConstructionsName).c_str());
        opened = true;
        line->DrawAllWindows(0);
        line->Undo(5, 1);
    }
    if (opened && hooks.undoCloseList != nullptr) hooks.undoCloseList();
}

void LINE_InstallKind()
{
    // The first maker returns an empty line for the reader to fill; the second gives the bridge a
    // finished, regenerated line between two points. Neither puts it in a list.
    ENT_RegisterPlainKind(ENT_LINE, [] { return static_cast<EntData*>(new LineClass()); });
    KERNEL_EntityMakers().newLine = [](const Pt3D& a, const Pt3D& b) { return static_cast<EntData*>(new LineClass(a, b)); };
}
