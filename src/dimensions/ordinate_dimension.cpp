// The leader of ordinate dimensions.
#include "dimensions/ordinate_dimension.h"

#include <algorithm>
#include <cmath>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "dimensions/dimension_layout.h"

namespace {

// Measures a feature's offset from an origin, lays the texts out at the end of a jogged leader,
// and draws, edits or explodes the result. The dimension passed in holds all shared state:
// definition points, texts and display points. RegenOrdinate prepares the texts before
// OrdPositionText measures their boxes, while filling the leader's display points is the separate
// job of OrdCalcDisplayPts. DrawOrdinate and OrdinateExplode both read those points, but only the
// explosion computes them when there are none.
constexpr long kLeaderPoints = 4;

}  // namespace

OrdinateDim::OrdinateDim(const DimenStruct* settings) : DimenClass(settings) { m_flags.SetSubType(DIMKIND_OrdinateX); }

void OrdCalcDisplayPts(DimenClass& dim, short, double)
{
    if (dim.GetNumDefPts() < 3) return;
    const DimenStruct& s = dim.Settings();
    const Pt3D d = DIMEN_Unit(dim.Kind() == DIMKIND_OrdinateX ? s.yAxis : s.xAxis);
    const Pt3D p1 = dim.GetPts(1), p2 = dim.GetPts(2);
    Pt3D f;
    // The sign of t tells on which side of the feature the text lies along d, and so which way the
    // gaps and quarter runs point.
    const double t = V3ProjPtToLine(p2, p1, p1 + d, &f);
    Pt3D g = d, quarter = d;
    g.scale(s.witnessGap);
    quarter.scale((p1 - f).length() / 4);
    Pt3D q[kLeaderPoints];
    if (t > 0) {
        // For example, with d = (0,1), gap 0.5, feature (0,0) and text (3,8), the foot is (0,8)
        // and a quarter is 2, giving (0,0.5), (0,2.5), (3,5.5), (3,7.5).
        q[0] = p1 + g, q[3] = p2 - g, q[1] = q[0] + quarter, q[2] = q[3] - quarter;
    } else {
        q[0] = p1 - g, q[3] = p2 + g, q[1] = q[0] - quarter, q[2] = q[3] + quarter;
    }
    if (s.textPlacement == 3 || s.textPlacement == 4) {
        Pt3D box[5];
        // Text over or under the leader needs the line to run along it, so the end moves from the
        // gap position to the foot of a box corner on the line through the text point: corner 3
        // for positive t, corner 0 otherwise.
        if (DIMEN_Box(dim, 0, box)) V3ProjPtToLine(t > 0 ? box[3] : box[0], p2, p2 + quarter, &q[3]);
    }
    dim.AssignDPts(q, 1, kLeaderPoints);
}

void OrdinateExplode(DimenClass& dim, qozList& out)
{
    // Existing display points are used as they stand. The count is tested again below because
    // fewer than three definition points produce none.
    if (dim.NumDisplayPts() == 0) OrdCalcDisplayPts(dim, 0, 0.0);
    if (dim.NumDisplayPts() < kLeaderPoints || dim.DisplayPts() == nullptr) return;
    for (long i = 0; i + 1 < kLeaderPoints; ++i)
        DIMEN_AddSegment(dim, Pt3D(dim.DisplayPts()[i]), Pt3D(dim.DisplayPts()[i + 1]), out);
}

namespace {

constexpr short kOriginLink = 46;

Pt3D axisOf(const DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    return DIMEN_Unit(dim.Kind() == DIMKIND_OrdinateY ? s.yAxis : s.xAxis);
}

// The unit vector from the feature to the leader's end and its sign along
// the kind's cross axis (y for 96, x otherwise).
double leaderSide(const DimenClass& dim, Pt3D* L)
{
    const DimenStruct& s = dim.Settings();
    *L = dim.GetNumDefPts() >= 3 ? DIMEN_Unit(dim.GetPts(2) - dim.GetPts(1)) : Pt3D(0, 0, 0);
    // Both vectors are unit length, so the result is a cosine: feature (0,0), leader end (3,4) and
    // kind 96 with y axis (0,1) give 0.8. Without a third definition point it is 0, which callers
    // testing for > 0 treat like the negative side.
    return DIMEN_Dot(*L, DIMEN_Unit(dim.Kind() == DIMKIND_OrdinateX ? s.yAxis : s.xAxis));
}

Pt3D leaderEnd(const DimenClass& dim) { return dim.GetNumDefPts() >= 3 ? dim.GetPts(2) : Pt3D(0, 0, 0); }

void adjustOverUnder(DimenClass& dim, const Pt3D& d)
{
    const DimenStruct& s = dim.Settings();
    if (s.textPlacement != 3 && s.textPlacement != 4) return;
    Pt3D L;
    const double side = leaderSide(dim, &L);
    Pt3D c[5];
    if (!DIMEN_Box(dim, 0, c)) return;
    const Pt3D end = leaderEnd(dim);
    // p is the point on the leader's line level with corner 0, so the placement below changes the
    // distance across the line and keeps the position along it.
    const Pt3D p = end + DIMEN_Times(DIMEN_Unit(d), DIMEN_Dot(c[0] - end, DIMEN_Unit(d)));
    const double g = s.textOffset;
    // Corner 0 is the lower left of the text and corner 1 the upper left. Placement 3 therefore
    // lifts the lower edge off the line by the offset, while placement 4 also has to clear the box
    // height to get below it.
    Pt3D target = s.textPlacement == 3 ? p + DIMEN_Times(c[1] - c[0], g) : p + DIMEN_Times(c[0] - c[1], (c[1] - c[0]).length() + g);
    if (side < 0) target = target + (c[0] - c[3]);
    dim.TranslateTextPtr(-1, target - c[0]);
}

}  // namespace

double GetOrdValue(DimenClass& dim)
{
    if (dim.GetNumDefPts() < 2) return 0;
    // Reading the value can move definition points: an ordinate at the origin pulls its feature
    // onto point 0, and any other takes point 0 from its base parent, so that it follows when the
    // base moves.
    if ((dim.Settings().dimFlags & DIMFLAG_OrdinateOrigin) != 0) dim.SetPts(1, dim.GetPts(0));
    else if (EntData* base = DIMEN_ParentOfKind(dim, kOriginLink); base != nullptr && base->GetNumDefPts() > 0)
        dim.SetPts(0, base->GetPts(0));
    const Pt3D o = dim.GetPts(0), d = axisOf(dim);
    // With origin (2,1), feature (7,4) and world axes, kind 96 gives 5 and kind 97 gives 3.
    // Swapping origin and feature gives the same values.
    return std::fabs(DIMEN_Dot(dim.GetPts(1) - o, d));
}

void OrdGetTextAngle(const DimenClass& dim, Pt3D* direction, double* angle)
{
    const DimenStruct& s = dim.Settings();
    *direction = Pt3D(1, 0, 0);
    *angle = 0;
    const unsigned char p = s.textPlacement;
    if (p == 1) {
        *direction = s.xAxis;
    } else if (p >= 2 && p <= 4) {
        // Kind 98 matches neither branch and keeps the world x direction and angle 0 set above.
        if (dim.Kind() == DIMKIND_OrdinateX) *direction = s.yAxis, *angle = 90;
        else if (dim.Kind() == DIMKIND_OrdinateY) *direction = s.xAxis;
    }
}

short RegenOrdinate(DimenClass& dim)
{
    // Content, angle and fonts all affect the size of the text boxes, so they are settled before
    // OrdPositionText measures them.
    dim.CalcText();
    Pt3D d;
    double angle = 0;
    OrdGetTextAngle(dim, &d, &angle);
    dim.SetTextAngle(angle);
    dim.UpdateFonts();
    OrdPositionText(dim);
    return 1;
}

void OrdPositionText(DimenClass& dim)
{
    if (dim.GetNumDefPts() < 3) return;
    const DimenStruct& s = dim.Settings();
    Pt3D d;
    double angle = 0;
    OrdGetTextAngle(dim, &d, &angle);
    const Pt3D p1 = dim.GetPts(1), p2 = dim.GetPts(2);
    // Signed distance of the text from the feature along the text direction; the floor keeps a
    // zero direction from dividing by zero.
    const double v = DIMEN_Dot(p2 - p1, d) / std::max(1e-300, DIMEN_Dot(d, d));
    TextClass* num = dim.GetTextPtr(DIMEN_ItemNumerator);
    TextClass* den = dim.GetTextPtr(DIMEN_ItemDenominator);
    if (dim.StackedFraction() && num != nullptr && den != nullptr) {
        // The heights are reduced before the boxes are measured, since hn sets both offsets below.
        num->SetHeight(0.6666 * s.textHeight, 1);
        den->SetHeight(0.6666 * s.textHeight, 1);
        Pt3D c[5], n[5];
        DIMEN_Box(dim, 15, c);
        DIMEN_TextCorners(num, n);
        const double hn = (n[1] - n[0]).length();
        const Pt3D m = DIMEN_Mid(c[3], c[2]);
        DIMEN_SetTextAnchor(num, m + DIMEN_Times(c[2] - c[3], 0.1 * hn));
        // A text's anchor is on its lower edge, so the denominator goes down by a full height plus
        // the gap of 0.1 that the numerator gets upwards.
        DIMEN_SetTextAnchor(den, m + DIMEN_Times(c[3] - c[2], 1.1 * hn));
        num->Refresh();
        den->Refresh();
    }
    for (short i = 0; i < DIMEN_TextSlots; ++i) {
        TextClass* t = dim.GetTextPtr(i);
        if (t == nullptr || t->GetAngle() == angle) continue;
        t->SetAngle(angle);
        t->Refresh();
    }
    Pt3D L;
    leaderSide(dim, &L);
    Pt3D c[5];
    // Measured only after the loop above has turned the texts, because turning them moves the
    // corners.
    DIMEN_Box(dim, 3, c);
    Pt3D r(0, 0, 0);
    if (s.textPlacement == 1) {
        // r is the middle of the box edge that faces the feature, and it is brought onto the
        // leader's end. For kind 96 with the leader going up, that is the lower edge, so the text
        // stands on the leader.
        if (dim.Kind() == DIMKIND_OrdinateX)
            r = DIMEN_Dot(DIMEN_Unit(s.yAxis), L) > 0 ? DIMEN_Mid(c[0], c[3]) : DIMEN_Mid(c[1], c[2]);
        else
            r = DIMEN_Dot(DIMEN_Unit(s.xAxis), L) > 0 ? DIMEN_Mid(c[0], c[1]) : DIMEN_Mid(c[2], c[3]);
    } else if (s.textPlacement == 2) {
        r = v > 0 ? DIMEN_Mid(c[0], c[1]) : DIMEN_Mid(c[2], c[3]);
    }
    // Placements other than 1 and 2 leave r at the origin, so the shift is p2 itself;
    // adjustOverUnder later corrects placements 3 and 4.
    dim.TranslateTextPtr(-1, p2 - r);
    // Tolerance texts come before the suffix and may shift the group again, so the value's corners
    // are read afresh below.
    OrdPositionToleranceText(dim);
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (TextClass* suffix = dim.GetTextPtr(DIMEN_ItemSuffix); suffix != nullptr && value != nullptr) {
        const double w5 = suffix->GetTextWidth();
        Pt3D t[5], b[5];
        DIMEN_TextCorners(value, t);
        DIMEN_Box(dim, 3, b);
        Pt3D foot;
        // Projecting the value's lower right corner onto the right edge of the group box puts the
        // suffix beyond that box but still on the value's baseline.
        V3ProjPtToLine(t[3], b[2], b[3], &foot);
        DIMEN_SetTextAnchor(suffix, foot + DIMEN_Times(t[3] - t[0], 0.1));
        suffix->SetAngle(value->GetAngle());
        suffix->Refresh();
        if (s.textPlacement == 1) dim.TranslateTextPtr(-1, DIMEN_Times(b[0] - b[3], 0.5 * w5));
    }
    if (TextClass* prefix = dim.GetTextPtr(DIMEN_ItemPrefix); prefix != nullptr && value != nullptr) {
        const double w6 = prefix->GetTextWidth();
        Pt3D t[5];
        DIMEN_TextCorners(value, t);
        // The factor 1.1 leaves room for the prefix itself plus a tenth of its width as a gap
        // before the value.
        DIMEN_SetTextAnchor(prefix, t[0] + DIMEN_Times(t[0] - t[3], 1.1 * w6));
        prefix->SetAngle(value->GetAngle());
        prefix->Refresh();
        dim.TranslateTextPtr(-1, DIMEN_Times(t[3] - t[0], s.textPlacement == 1 ? 0.5 * w6 : w6));
    }
    // Comes last because it works from the box of the group, which each step above can move or
    // enlarge.
    adjustOverUnder(dim, d);
}

void OrdPositionToleranceText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    const auto [value, upper, lower] = DIMEN_GetToleranceTexts(dim);
    const short type = s.toleranceType;
    if (value == nullptr || upper == nullptr) return;
    Pt3D t[5];
    DIMEN_TextCorners(value, t);
    if (type == 3 || type == 4 || type == 13) {
        // Deviations need both texts; the limits of type 5 use only the value and the upper text.
        if (lower == nullptr) return;
        const double h0 = value->GetHeight(nullptr, 1);
        DIMEN_SetTextAnchor(upper, t[3] + DIMEN_Times(t[1] - t[0], 0.7 * h0));
        DIMEN_SetTextAnchor(lower, t[3] - DIMEN_Times(t[1] - t[0], 0.7 * h0));
    } else if (type == 5) {
        // The anchor p is read before either text moves. Value and upper text then go one value
        // height up and down from it, which leaves them two heights apart.
        const Pt3D u = t[1] - t[0], p = DIMEN_TextAnchor(value);
        DIMEN_SetTextAnchor(upper, p - u);
        DIMEN_SetTextAnchor(value, p + u);
    } else {
        return;
    }
    Pt3D L;
    const double side = leaderSide(dim, &L);
    Pt3D c[5];
    DIMEN_Box(dim, 3, c);
    Pt3D r;
    if (s.textPlacement == 1) r = side > 0 ? DIMEN_Mid(c[0], c[3]) : DIMEN_Mid(c[1], c[2]);
    else r = DIMEN_Mid(c[0], c[1]) + (side < 0 ? c[0] - c[3] : Pt3D(0, 0, 0));
    // The added texts changed the box, so the group is fitted to the leader's end again. Other
    // tolerance types have returned by now and keep their earlier place.
    dim.TranslateTextPtr(-1, leaderEnd(dim) - r);
}

void DrawOrdinate(DimenClass& dim, short)
{
    if (dim.Kind() == DIMKIND_OrdinateZ) return;
    if (dim.NumDisplayPts() < kLeaderPoints || dim.DisplayPts() == nullptr) return;
    Pt3D q[kLeaderPoints];
    for (long i = 0; i < kLeaderPoints; ++i) q[i] = Pt3D(dim.DisplayPts()[i]);
    DIMEN_DrawPolyline(dim, q, kLeaderPoints);
    const short type = dim.ToleranceType();
    if (type != 7 && type != 8) return;
    Pt3D box[5];
    if (dim.GetCornerPoints(32, box) == 0) return;
    if (type == 7) DIMEN_DrawPolyline(dim, box, 5);
    else DIMEN_DrawSegment(dim, box[3], box[4]);
}

void OrdModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    // With nothing picked, or no definition points to move, the edit applies to the whole
    // dimension.
    if (dim.SelectPIdCount() == 0 || dim.GetNumDefPts() == 0) mode = 2;
    if (mode == 1) {
        // Only the matrix's translation reaches picked points; any rotation or scale in it is
        // ignored in this mode.
        const Pt3D delta = DIMEN_Translation(m);
        for (long i = 0; i < dim.SelectPIdCount(); ++i) {
            const long k = dim.SelectPIds()[i].id;
            // Picked ids that do not name a definition point are skipped.
            if (DIMEN_IsDefPoint(dim, k)) dim.SetPts(k, dim.GetPts(k) + delta);
        }
    } else {
        DIMEN_TransformAll(dim, mode, m, points);
        if (m.Type() == 4) dim.ScaleValues(m.Scale(), 0, 1);
    }
    dim.Regen();
}
