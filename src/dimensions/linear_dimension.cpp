// The linear dimensions' basic operations.
#include "dimensions/linear_dimension.h"

#include <cmath>

#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/linear_layout.h"
#include "dimensions/linked_dimension.h"
#include "display/view.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"

namespace {

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3D unit(Pt3D v)
{
    v.normalize();
    return v;
}

Pt3D negated(const Pt3D& v) { return Pt3D(-v.x, -v.y, -v.z); }

// A point the dimension does not have reads as the origin, so with no definition points both
// measured points coincide there.
Pt3D measuredPoint(const DimenClass& d, long i) { return d.GetNumDefPts() > i ? d.GetPts(i) : Pt3D(0, 0, 0); }

}  // namespace

HVPDim::HVPDim() { initLinear(); }

HVPDim::HVPDim(const DimenStruct* settings) : DimenClass(settings) { initLinear(); }

// Witness and leader points 0 to 3 start at the origin because HVP_Draw takes leader points 0 and
// 1 both lying there as the sign that nothing has been laid out yet, and regenerates first.
void HVPDim::initLinear()
{
    for (int i = 0; i < 4; ++i) witnessPts[i] = Pt3D(0, 0, 0);
    for (int i = 0; i < 4; ++i) leaderPts[i] = Pt3D(0, 0, 0);
    SetScaleWithText((m_settings.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
}

Pt3D HVPDim::StartPt() const { return measuredPoint(*this, 0); }

Pt3D HVPDim::EndPt() const { return measuredPoint(*this, 1); }

void HVP_GetExtensionAxis(DimenClass* dim, Pt3D* axis, Pt3D* extension)
{
    if (dim == nullptr || axis == nullptr || extension == nullptr) return;
    const DimenStruct& s = dim->Settings();
    const Pt3D d = unit(measuredPoint(*dim, 1) - measuredPoint(*dim, 0));
    switch (dim->Kind()) {
    // With xAxis (1, 0, 0) and yAxis (0, 1, 0), points running from x = 0 to x = 10 give the
    // extension (0, 1, 0), and the same points in the opposite order give (0, -1, 0). Swapping the
    // points therefore also swaps the side that a positive firstOffset means.
    case DIMKIND_Horizontal:
        *axis = s.xAxis;
        *extension = dot(d, s.xAxis) < 0 ? negated(s.yAxis) : s.yAxis;
        return;
    case DIMKIND_Vertical:
        *axis = s.yAxis;
        *extension = dot(d, s.yAxis) >= 0 ? negated(s.xAxis) : s.xAxis;
        return;
    case DIMKIND_Linear:
    // The cross product turns the measuring direction a quarter to the left in the plane: normal
    // (0, 0, 1) and direction (1, 0, 0) give (0, 1, 0).
    case DIMKIND_Parallel:
        *axis = d;
        *extension = s.normal ^ d;
        return;
    default: return;
    }
}

// Works only on exactly three definition points and otherwise leaves firstOffset as it was. For a
// horizontal dimension with points (0, 0) and (10, 4) and location (5, 9), the distances are 9 and
// 5, so the offset is 5, counted from the second point. With the location at (5, -3) they are 3
// and 7, and the offset becomes -3, counted from the first.
void DIMEN_UpdateFirstOffset(DimenClass* dim)
{
    if (dim == nullptr || dim->GetNumDefPts() != 3) return;
    Pt3D axis, e;
    HVP_GetExtensionAxis(dim, &axis, &e);
    const Pt3D p0 = dim->GetPts(0), p1 = dim->GetPts(1), p2 = dim->GetPts(2);
    Pt3D f0, f1;
    V3ProjPtToLine(p2, p0, p0 + e, &f0);
    V3ProjPtToLine(p2, p1, p1 + e, &f1);
    const double d0 = (f0 - p0).length(), d1 = (f1 - p1).length();
    double offset = 0;
    Pt3D v;
    if (d1 > d0) {
        offset = d0;
        v = unit(f0 - p0);
    } else {
        offset = d1;
        v = unit(f1 - p1);
    }
    // The distances are lengths and carry no sign; a location on the far side of the extension
    // direction has to turn the offset negative, or the line would be rebuilt on the opposite
    // side.
    if (dot(v, e) < 0) offset = -std::fabs(offset);
    // Stored as it is: the distance lies in the dimension's own space.
    dim->Settings().firstOffset = offset;
}

void HVPDim::HVPExplode(qozList& out) { HVP_ExplodeLines(*this, out); }

// The lines are allocated here and handed over through the list; nothing in this function keeps or
// deletes them. Leader points 4 and 5 and the texts give no entities.
void HVP_ExplodeLines(DimenClass& dim, qozList& out)
{
    const DimenStruct& s = dim.Settings();
    const Pt3D* leaderPts = dim.leaderPts;
    const Pt3D* witnessPts = dim.witnessPts;
    const auto arrowKind = static_cast<unsigned char>(s.arrowType);
    auto add = [&](const Pt3D& a, const Pt3D& b) -> LineClass* {
        auto* line = new LineClass(a, b);
        ENTU_CopyLayerFonts(&dim, line);
        out.Add(line);
        return line;
    };
    // The arrow settings are written after ENTU_CopyLayerFonts has run on the line, so the copy
    // cannot replace them. The setting arrowWidth is the head's length along the line and
    // arrowHeight its width across. The first line carries its head at its start (leader point 0),
    // the second at its end (leader point 3).
    kxLineFont* pen = &add(leaderPts[0], leaderPts[1])->m_flags.pen;
    pen->SetArrowStart(arrowKind);
    pen->ShowArrowStart(1);
    pen->SetArrowLength(static_cast<float>(s.arrowWidth));
    pen->SetArrowWidth(static_cast<float>(s.arrowHeight));
    pen = &add(leaderPts[2], leaderPts[3])->m_flags.pen;
    pen->SetArrowLength(static_cast<float>(s.arrowWidth));
    pen->SetArrowWidth(static_cast<float>(s.arrowHeight));
    pen->SetArrowEnd(arrowKind);
    pen->ShowArrowEnd(1);
    if (s.witnessStart != 0) add(witnessPts[0], witnessPts[1]);
    if (s.witnessEnd != 0) add(witnessPts[2], witnessPts[3]);
}

namespace {

// p moved along the unit (or null) direction e to the foot of q: the
// projection of q onto the line through p along e.
Pt3D footAlong(const Pt3D& p, const Pt3D& e, const Pt3D& q) { return p + DIMEN_Times(e, dot(q - p, e)); }

bool atOrigin(const Pt3D& p) { return std::fabs(p.x) <= 1e-6 && std::fabs(p.y) <= 1e-6 && std::fabs(p.z) <= 1e-6; }

}  // namespace

// Rebuilds the untrimmed lines, so whatever HVP_TrimLeaders did to the leader points is lost until
// it runs again. With fewer than two points nothing is touched.
short HVP_CalcLeadersExtensions(DimenClass& dim)
{
    const long n = dim.GetNumDefPts();
    if (n < 2) return 1;
    const DimenStruct& s = dim.Settings();
    Pt3D axis, e;
    HVP_GetExtensionAxis(&dim, &axis, &e);
    // A kind outside the linear ones gets no directions; coincident points
    // of the two-point kinds give none either: the lines then shrink to
    // their points rather than divide by a zero length.
    e = DIMEN_Unit(e);
    const double wg = s.witnessGap, wo = s.witnessOver, fo = s.firstOffset;
    const Pt3D p0 = dim.GetPts(0), p1 = dim.GetPts(1);
    Pt3D* w = dim.witnessPts;
    Pt3D* l = dim.leaderPts;
    if (n == 2) {
        // With two points the offset counts from the point lying further along the extension
        // direction. For a horizontal dimension from (0, 0) to (10, 4) with firstOffset 3, t is 4
        // and the line runs from (0, 7) to (10, 7).
        const double t = dot(p1 - p0, e);
        const Pt3D pa = p0 + DIMEN_Times(e, t), pb = p1 - DIMEN_Times(e, t);
        w[0] = p0 + DIMEN_Times(e, wg);
        w[2] = p1 + DIMEN_Times(e, wg);
        if (t > 0) {
            w[1] = pa + DIMEN_Times(e, fo + wo);
            w[3] = p1 + DIMEN_Times(e, fo + wo);
            l[1] = p1 + DIMEN_Times(e, fo);
            l[0] = footAlong(p0, e, l[1]);
        } else {
            w[1] = p0 + DIMEN_Times(e, fo + wo);
            w[3] = pb + DIMEN_Times(e, fo + wo);
            l[0] = p0 + DIMEN_Times(e, fo);
            l[1] = footAlong(p1, e, l[0]);
        }
        const Pt3D pts[3] = {p0, p1, DIMEN_Mid(l[0], l[1])};
        // From here on the dimension has three points and later calls take the other branch. That
        // branch counts the offset from the nearer measured point, so firstOffset is derived again
        // from the new location point.
        dim.AssignPts(pts, 3);
        DIMEN_UpdateFirstOffset(&dim);
    } else {
        const Pt3D p2 = dim.GetPts(2);
        const double d0 = (footAlong(p0, e, p2) - p0).length(), d1 = (footAlong(p1, e, p2) - p1).length();
        Pt3D l0, l1;
        double side = 0;
        // This comparison has to agree with the one in DIMEN_UpdateFirstOffset, ties included: the
        // offset is only meaningful from the measured point it was taken from. The location point
        // merely chooses that point; the line's distance comes from firstOffset.
        if (d1 > d0) {
            l0 = p0 + DIMEN_Times(e, fo);
            l1 = footAlong(p1, e, l0);
            side = dot(l0 - p0, e);
        } else {
            l1 = p1 + DIMEN_Times(e, fo);
            l0 = footAlong(p0, e, l1);
            side = dot(l1 - p1, e);
        }
        // The gap and the overhang always point from the measured points
        // toward the line, on whichever side it lies.
        if (side < 0) e = negated(e);
        w[0] = p0 + DIMEN_Times(e, wg);
        w[2] = p1 + DIMEN_Times(e, wg);
        w[1] = l0 + DIMEN_Times(e, wo);
        w[3] = l1 + DIMEN_Times(e, wo);
        l[0] = l0;
        l[1] = l1;
    }
    // Both ends are brought into one plane, then the two arrowed segments start out covering the
    // whole line. Points 4 and 5 on point 0 add nothing to the picture until the fitting moves
    // them.
    l[1] = V3ProjPtPlane(l[1], DIMEN_Unit(s.normal), l[0]);
    l[2] = l[0];
    l[3] = l[1];
    l[4] = l[0];
    l[5] = l[0];
    return 1;
}

double HVP_GetTextPercent(DimenClass& dim)
{
    // The recomputation is needed because fitting may have moved leader point 1 away from the
    // measured end, and a parameter on the trimmed segment would be wrong.
    HVP_CalcLeadersExtensions(dim);
    return HVP_TextPercentOnLeaders(dim);
}

double HVP_TextPercentOnLeaders(const DimenClass& dim)
{
    if (dim.GetNumDefPts() < 3) return 0;
    const Pt3D a = dim.leaderPts[0], b = dim.leaderPts[1];
    const Pt3D ab = b - a;
    const double len2 = dot(ab, ab);
    if (len2 < 1e-24) return 0;
    return dot(dim.GetPts(2) - a, ab) / len2;
}

double HVP_GetValue(DimenClass& dim)
{
    // Points 0 and 3 are read rather than 0 and 1 because the fitting leaves these two on the ends
    // of the dimension line in every case, at most exchanging them.
    const Pt3D l0 = dim.leaderPts[0];
    return (V3ProjPtPlane(dim.leaderPts[3], DIMEN_Unit(dim.Settings().normal), l0) - l0).length();
}

void HVP_GetExtents(DimenClass& dim, short mode, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    Pt3D pts[8] = {dim.witnessPts[0], dim.witnessPts[1], dim.witnessPts[2], dim.witnessPts[3],
                   dim.leaderPts[0],  dim.leaderPts[1],  dim.leaderPts[2],  dim.leaderPts[3]};
    V3GetDExtents(pts, 8, 0, static_cast<short>(mode & V3_EXTENTS_IN_VIEW), min, max);
    if (dim.Settings().arrowType != 6) return;
    // The margin is taken before either corner moves, so both sides grow alike: 0 to 10 becomes -1
    // to 11.
    const Pt3D grow = DIMEN_Times(*max - *min, 0.1);
    *min = *min - grow;
    *max = *max + grow;
}

void HVP_Draw(DimenClass& dim, short mode)
{
    Pt3D* l = dim.leaderPts;
    if (atOrigin(l[0]) && atOrigin(l[1])) HVP_Regen(dim, 1);
    const DimenStruct& s = dim.Settings();
    // Arrowheads are drawn with pen width 1, and the value the hook returned is set again
    // afterwards; without a hook the width is left alone.
    auto arrow = [&](const Pt3D& tip, const Pt3D& tail) {
        const short old = DIMEN_DrawCalls().penWidth != nullptr ? DIMEN_DrawCalls().penWidth(1) : 1;
        DIMEN_DrawArrow(dim, tip, tail, mode);
        if (DIMEN_DrawCalls().penWidth != nullptr) DIMEN_DrawCalls().penWidth(old);
    };
    // The second argument only gives the direction the head points from. When the fitting puts
    // leader points 1 and 2 beyond the tips, the same two calls draw heads pointing inward from
    // outside.
    arrow(l[0], l[1]);
    DIMEN_DrawSegment(dim, l[0], l[1]);
    arrow(l[3], l[2]);
    DIMEN_DrawSegment(dim, l[2], l[3]);
    // These two extra segments carry what the fitting leaves of the line between the extension
    // lines; with points 4 and 5 on points 0 and 2 they have no length.
    DIMEN_DrawSegment(dim, l[0], l[4]);
    DIMEN_DrawSegment(dim, l[2], l[5]);
    if (s.witnessStart != 0) DIMEN_DrawSegment(dim, dim.witnessPts[0], dim.witnessPts[1]);
    if (s.witnessEnd != 0) DIMEN_DrawSegment(dim, dim.witnessPts[2], dim.witnessPts[3]);
    if (s.toleranceType != 7 && s.toleranceType != 8) return;
    Pt3D box[5];
    if (dim.GetCornerPoints(0x20, box) == 0) return;
    // The five corners form a closed outline for the frame, while the last edge alone, from corner
    // 3 back to corner 0, is the underline.
    if (s.toleranceType == 7) DIMEN_DrawPolyline(dim, box, 5);
    else DIMEN_DrawSegment(dim, box[3], box[4]);
}

void HVP_Modify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* ref)
{
    const Pt3D delta = DIMEN_Translation(m);
    const long n = dim.GetNumDefPts();
    if (DIMEN_PickedWhole(dim)) mode = 2;
    else if (mode == 1 && n > 0) {
        const long picked = dim.SelectPIdCount();
        if (picked > 0) {
            // The parameter is taken before any point moves; afterwards the old place of the text
            // on the line could no longer be found.
            const double t = HVP_GetTextPercent(dim);
            bool movedLocation = false;
            long moved = 0;
            for (long i = 0; i < picked; ++i) {
                const long k = dim.SelectPIds()[i].id;
                if (!DIMEN_IsDefPoint(dim, k)) continue;
                dim.SetPts(k, dim.GetPts(k) + delta);
                movedLocation = movedLocation || k == 2;
                ++moved;
            }
            if (movedLocation) {
                DIMEN_UpdateFirstOffset(&dim);
            } else if (moved == 1 && dim.GetNumDefPts() == 3) {
                // The text keeps its place along the line as a measured
                // point moves.
                HVP_CalcLeadersExtensions(dim);
                // A location at 0.25 of a line of length 10 sits 2.5 from its start, and when the
                // line grows to 20 it moves to 5.
                dim.SetPts(2, dim.leaderPts[0] + DIMEN_Times(dim.leaderPts[1] - dim.leaderPts[0], t));
            } else if (moved > 1 && dim.GetNumDefPts() == 3) {
                // When several measured points move together, the location point shares their
                // displacement and firstOffset stays valid.
                dim.SetPts(2, dim.GetPts(2) + delta);
            }
        } else if (n == 3) {
            Pt3D p2 = dim.GetPts(2) + delta;
            // A drag in the view can leave the dimension's plane, so the point is brought back
            // along the view direction onto the plane through definition point 0.
            if (curview != nullptr)
                p2 = V3ProjPoint(p2, curview->data.viewNorm, DIMEN_Unit(dim.Settings().normal), dim.GetPts(0));
            dim.SetPts(2, p2);
            DIMEN_UpdateFirstOffset(&dim);
        } else {
            // Without a location point there is nothing to move alone, and the whole dimension is
            // transformed instead.
            mode = 2;
        }
    }
    if (mode == 2 || mode == 3) {
        DIMEN_TransformAll(dim, mode, m, ref);
        // firstOffset is a stored length that transforming the points does not change; unscaled,
        // it would rebuild the line at its old distance.
        if (m.Type() == 4) dim.Settings().firstOffset *= m.Scale();
    }
    dim.Regen();
}

// The leaders come before the texts because the placement reads them, and the trimming comes after
// the texts because it measures their block and may move the whole group.
short HVP_Regen(DimenClass& dim, short updateLinks)
{
    if (updateLinks != 0) UpdateLinkedDimension(dim);
    HVP_CalcLeadersExtensions(dim);
    dim.CalcText();
    dim.UpdateFonts();
    HVP_PositionText(dim);
    // The leaders computed above still stand: nothing since has moved them.
    HVP_TrimLeaders(dim, true);
    dim.RotatePlotterText();
    return 1;
}

short HVPDim::RegenHVP(short updateLinks) { return HVP_Regen(*this, updateLinks); }
short HVPDim::CalcLeadersExtensions() { return HVP_CalcLeadersExtensions(*this); }
double HVPDim::GetHVPValue() { return HVP_GetValue(*this); }
void HVPDim::GetHVPExtents(short mode, Pt3D* min, Pt3D* max) { HVP_GetExtents(*this, mode, min, max); }
void HVPDim::DrawHVP(short mode) { HVP_Draw(*this, mode); }
short HVPDim::HVPModify(short mode, Matrix4 m, Pt3D* ref)
{
    HVP_Modify(*this, mode, m, ref);
    return 1;
}
