// Tangent and perpendicular ends of the rubber-band line.
#include "tools/curves/line_ends.h"

#include <cmath>

#include "base/math/vector_geometry.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/curves/curve.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "tools/curves/tool_support.h"

// The pair of ends LINEEND_Attach settled last, kept between calls for UpdateCursor.
EvtData lastSnap1;
EvtData lastSnap2;

namespace {

// Beyond this many window pixels from the start a drag decides the start's
// attachment.
constexpr short kDecidePixels = 8;
// Cosine of 45 degrees: a rubber line this close to the curve's tangent
// touches the curve.
constexpr double kTangentCosine = 0.707;
constexpr int kMaxIterations = 10;
// Compared with the sum of the squared moves of both ends, so it stands for a combined move of
// about 0.001 in model units.
constexpr double kConverged = 1e-6;
// The snap engine's alignment filters and its tangent and perpendicular
// hint messages.
constexpr short kAlignFilterA = 18;
constexpr short kAlignFilterB = 11;
constexpr short kTangentMessage = 11;
constexpr short kPerpendicularMessage = 12;

using curvetools::dot;

// The class check guards the cast; callers treat null as an end with nothing to attach to.
CurveClass* asCurve(EntData* e)
{
    if (e == nullptr || e->ClassType() != 1) return nullptr;
    return static_cast<CurveClass*>(e);
}

bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }

Pt3D viewDirection()
{
    if (curview != nullptr && curview->data.viewNorm.length() > 0) return curview->data.viewNorm;
    return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// The curve's plane as normal and point; the construction plane's normal
// through the curve's first point when the curve has none.
void curvePlane(CurveClass* curve, Pt3D* normal, Pt3D* point)
{
    *point = curve->GetPts(0);
    // A zero normal counts as no plane, because the projections that use it need a direction.
    if (curve->GetPlane(normal, point) == 0 || normal->length() == 0)
        *normal = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// The foot of p on the curve, clamped to the curve's ends: a perpendicular
// end never lies beyond the curve, in either solve.
bool clampedFoot(CurveClass* curve, const Pt3D& p, Pt3D* foot)
{
    Pt3D tangent;
    double t = 0;
    const short done = curve->ProjectPoint(1, p, foot, &tangent, &t);
    // A zero result alone is not taken as failure: with t at 0.3, for example, the foot is still
    // used. Only a zero foot and a zero t along with it mean that nothing was found.
    if (done == 0 && foot->length() == 0 && t == 0) return false;
    // Outside 0 to 1 the foot lies on the curve's extension; t = 1.2 is replaced by the point at
    // 1.0.
    if (t < 0) return curve->CalcOnePoint(1, 0.0, foot, nullptr) != 0;
    if (t > 1) return curve->CalcOnePoint(1, 1.0, foot, nullptr) != 0;
    return true;
}

// The new end on `curve` seen from `from`: its tangent point nearest to
// `reference`, or its clamped foot.
bool endOn(CurveClass* curve, short kind, const Pt3D& from, const Pt3D& reference, Pt3D* out)
{
    if (kind == LINEEND_Tangent) {
        Pt3D candidates[16];
        short count = 0;
        const short done = curve->TangentPoints(from, candidates, &count);
        // Keeps FindBestTangent from reading past the 16 places of the array.
        if (count > 16) count = 16;
        *out = FindBestTangent(reference, candidates, count, curve);
        // Without candidates FindBestTangent still supplies an end of the curve, but success
        // follows TangentPoints alone.
        return done != 0;
    }
    if (kind == LINEEND_Perpendicular) return clampedFoot(curve, from, out);
    return false;
}

} // namespace

// Moves the cursor along the view direction into the curve's plane through the start, then
// compares the rubber line with the curve's tangent at the foot of the start. The cursor is
// changed in place, so callers pass a copy.
short SetTangentOrPerp(CurveClass* curve, Pt3D start, Pt3D* cursor)
{
    Pt3D normal, point;
    if (isLine(curve)) {
        const Pt3D a = curve->GetPts(0);
        // A line has no plane of its own, so the line and the cursor span one. With the cursor on
        // the line the cross product vanishes and the construction plane's normal steps in.
        normal = ((curve->GetPts(1) - a) ^ (*cursor - a)).normal();
        if (normal.length() == 0) normal = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
    } else {
        curvePlane(curve, &normal, &point);
    }
    *cursor = V3ProjPoint(*cursor, viewDirection(), normal, start);
    Pt3D foot, tangent;
    double t = 0;
    curve->ProjectPoint(1, start, &foot, &tangent, &t);
    const Pt3D r = (*cursor - start).normal();
    // The absolute value makes the curve's direction irrelevant. At 30 degrees the cosine is 0.866
    // and the end is tangent; at 60 degrees it is 0.5 and the end is perpendicular. A straight
    // line has no point of tangency to move to, hence plain.
    if (std::fabs(dot(tangent.normal(), r)) >= kTangentCosine)
        return isLine(curve) ? LINEEND_Plain : LINEEND_Tangent;
    return LINEEND_Perpendicular;
}

// Takes the candidate nearest to the reference. With none, it falls back to an end of the curve
// and writes it into candidates[0], so the array needs room for one point even when count is 0.
Pt3D FindBestTangent(Pt3D reference, Pt3D* candidates, short count, CurveClass* curve)
{
    if (count > 1) {
        double best = 1e12;
        Pt3D chosen = candidates[0];
        for (short i = 0; i < count; ++i) {
            const double d = (candidates[i] - reference).length();
            if (d < best) {
                best = d;
                chosen = candidates[i];
            }
        }
        return chosen;
    }
    if (count == 1) return candidates[0];
    Pt3D foot, tangent;
    double t = 0;
    curve->ProjectPoint(1, reference, &foot, &tangent, &t);
    // The nearer end by parameter, not by distance: t = 0.7 gives the end at 1.0, and exactly 0.5
    // does too.
    curve->CalcOnePoint(1, t >= 0.5 ? 1.0 : 0.0, &candidates[0], nullptr);
    return candidates[0];
}

// Solves a line with one attached end. With a plain start the end moves along its curve; with a
// plain end the start slides while the end follows the cursor. If neither end is plain, or the
// solve fails, both become plain and the points stay as they were.
void TangentPerpPt(EvtData* start, EvtData* end, short h, short v)
{
    bool done = false;
    if (start->kind == LINEEND_Plain) {
        CurveClass* curve = asCurve(end->curve);
        Pt3D moved;
        if (curve != nullptr && endOn(curve, end->kind, start->point, end->point, &moved)) {
            done = true;
            // A solved point outside the cursor's region does not move the end, but still counts
            // as done, so the end keeps its kind.
            if (SmartCursor == nullptr || SmartCursor->PointInRegion(h, v, moved)) end->point = moved;
        }
    } else if (end->kind == LINEEND_Plain) {
        CurveClass* curve = asCurve(start->curve);
        if (curve != nullptr) {
            Pt3D normal, point;
            curvePlane(curve, &normal, &point);
            // The cursor is brought into the curve's plane first, so that the start is solved from
            // a point in that plane.
            const Pt3D projected = V3ProjPoint(end->point, viewDirection(), normal, point);
            Pt3D moved;
            if (endOn(curve, start->kind, projected, start->point, &moved)) {
                done = true;
                start->point = moved;
                end->point = projected;
            }
        }
    }
    if (!done) {
        start->kind = LINEEND_Plain;
        end->kind = LINEEND_Plain;
    }
}

// Alternates between the ends: each is solved again from the other's newest position until both
// nearly stand still. Running out of rounds still counts as success; a failed solve or an end
// outside the cursor's region falls back to the start alone.
void TangentPerpBoth(EvtData* start, EvtData* end, short h, short v)
{
    // The loop overwrites both records, and the fallback must begin from the untouched ones.
    const EvtData savedStart = *start, savedEnd = *end;
    CurveClass* startCurve = asCurve(start->curve);
    CurveClass* endCurve = asCurve(end->curve);
    bool ok = startCurve != nullptr && endCurve != nullptr;
    if (ok) {
        Pt3D normal, point;
        curvePlane(endCurve, &normal, &point);
        end->point = V3ProjPoint(end->point, viewDirection(), normal, point);
        for (int i = 0; i < kMaxIterations && ok; ++i) {
            Pt3D newEnd, newStart;
            ok = endOn(endCurve, end->kind, start->point, end->point, &newEnd);
            const Pt3D d1 = newEnd - end->point;
            if (ok) ok = endOn(startCurve, start->kind, newEnd, start->point, &newStart);
            if (!ok) break;
            const Pt3D d2 = newStart - start->point;
            end->point = newEnd;
            start->point = newStart;
            // Two moves of 0.0005 add up to 0.0000005 when squared, which ends the loop.
            if (dot(d1, d1) + dot(d2, d2) < kConverged) break;
        }
    }
    if (ok && SmartCursor != nullptr && !SmartCursor->PointInRegion(h, v, end->point)) ok = false;
    if (!ok) {
        *start = savedStart;
        *end = savedEnd;
        // Making the end plain sends TangentPerpPt into its branch for an attached start, so the
        // start can stay attached when the pair has no solution.
        end->kind = LINEEND_Plain;
        end->curve = nullptr;
        TangentPerpPt(start, end, h, v);
    }
}

void UpdateOneCursor(EvtData* record)
{
    if (record == nullptr || SmartCursor == nullptr) return;
    if (record->kind == LINEEND_Tangent) SmartCursor->DrawOneMessage(record->point, kTangentMessage);
    if (record->kind == LINEEND_Perpendicular) SmartCursor->DrawOneMessage(record->point, kPerpendicularMessage);
}

// The old pair goes through the same drawing call as the new one and before it, so the caller may
// replace its saved records only after this returns.
void UpdateCursor(EvtData* old1, EvtData* old2, EvtData* new1, EvtData* new2)
{
    if (old1 != nullptr && old1->kind != LINEEND_None) UpdateOneCursor(old1);
    if (old2 != nullptr && old2->kind != LINEEND_None) UpdateOneCursor(old2);
    if (new1 != nullptr) UpdateOneCursor(new1);
    if (new2 != nullptr) UpdateOneCursor(new2);
}

void SetSCAlignments(unsigned char on)
{
    if (SmartCursor == nullptr) return;
    SmartCursor->SetFilterOption(kAlignFilterA, on, 0);
    SmartCursor->SetFilterOption(kAlignFilterB, on, 0);
}

// Builds the start from the press record in da and the end from the snap engine, settles the kind
// of each, then hands both to the one-ended or two-ended solve. The solved points go back through
// startPt and endPt, and into da once it holds a point.
void LINEEND_Attach(EVT_DAClass* da, Pt3D* startPt, Pt3D* endPt, short code)
{
    EvtData start;
    start.point = *startPt;
    start.h = da->downWinX;
    start.v = da->downWinY;
    start.kind = da->downSnapType;
    start.curve = da->downSnapCurve;
    EvtData end;
    end.point = *endPt;
    if (SmartCursor != nullptr) {
        end.kind = SmartCursor->GetCurSnapType();
        end.curve = SmartCursor->GetSnapCurve();
    }
    short h = -1, v = -1;
    if (curview != nullptr) curview->ModToWin(*endPt, &h, &v);

    // The start: decided once, at the first drag position far enough away.
    const bool drag = code == 2 || code == 3;
    if (start.curve == nullptr || (start.kind != LINEEND_OnCurve && start.kind != LINEEND_Tangent &&
                                   start.kind != LINEEND_Perpendicular)) {
        start.kind = LINEEND_Plain;
        start.curve = nullptr;
    } else if (start.kind == LINEEND_OnCurve) {
        CurveClass* curve = asCurve(start.curve);
        if (curve == nullptr) {
            start.kind = LINEEND_Plain;
        } else if (drag && curview != nullptr) {
            short sh = 0, sv = 0;
            curview->ModToWin(start.point, &sh, &sv);
            da->planeMode = -1;
            // The distance is the sum of the horizontal and vertical offsets: 5 and 3 make 8 and
            // decide nothing yet, 5 and 4 make 9 and do.
            if (std::abs(h - sh) + std::abs(v - sv) > kDecidePixels) {
                // A copy, because SetTangentOrPerp projects the cursor it is given and endPt must
                // keep its position.
                Pt3D cursor = *endPt;
                start.kind = SetTangentOrPerp(curve, start.point, &cursor);
            }
        }
    }
    // Remember the start's decision in the press record, so that it is taken
    // once per line.
    if (drag && start.kind != LINEEND_OnCurve) da->downSnapType = start.kind;

    // The end.
    CurveClass* endCurve = asCurve(end.curve);
    // An end on the same curve as the start is left plain; only a different curve can attach it.
    if (endCurve != nullptr && end.curve != start.curve && end.kind == LINEEND_OnCurve) {
        Pt3D cursor = end.point;
        end.kind = SetTangentOrPerp(endCurve, start.point, &cursor);
    } else {
        end.kind = LINEEND_Plain;
        end.curve = nullptr;
    }
    // Click, move and click leaves the start on the curve: attached for the
    // choice, plain through the one-ended solve.
    const bool startPlain = start.kind == LINEEND_Plain;
    const bool endPlain = end.kind == LINEEND_Plain;
    // An ordinary line leaves here with its points, the alignment filters and the saved pair
    // unchanged.
    if (startPlain && endPlain) return;
    SetSCAlignments(0);
    if (!startPlain && !endPlain && start.kind != LINEEND_OnCurve)
        TangentPerpBoth(&start, &end, h, v);
    else
        TangentPerpPt(&start, &end, h, v);
    UpdateCursor(&lastSnap1, &lastSnap2, &start, &end);
    // Saved only now, since UpdateCursor above still needed the previous pair.
    lastSnap1 = start;
    lastSnap2 = end;
    *startPt = start.point;
    *endPt = end.point;
    if (da->numPts >= 1) {
        da->SetPts(0, start.point);
        da->SetPts(1, end.point);
    }
}
