// The layout of a linear dimension's texts and the fitting of its text and
// arrowheads between the extension lines.
#include "dimensions/linear_layout.h"

#include <cmath>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "base/math/vector_geometry.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "dimensions/linear_dimension.h"

namespace {

// These masks are passed to DIMEN_Box to select the block to be measured. The boxes are used with
// corner 0 at the start of the base, 1 above it, 2 diagonally opposite and 3 at the end of the
// base.
constexpr unsigned kValueBlock = 0x1F;
constexpr unsigned kWithoutAffixes = 0x3;
constexpr unsigned kWithoutFraction = 0xF;
constexpr unsigned kGrownBlock = 0x20;

// The location point: P2, or the middle of the dimension line.
Pt3D locationPoint(const DimenClass& dim)
{
    if (dim.GetNumDefPts() >= 3) return dim.GetPts(2);
    return DIMEN_Mid(dim.leaderPts[0], dim.leaderPts[1]);
}

// q projected onto the line through a along d (a when d is null).
Pt3D onLine(const Pt3D& q, const Pt3D& a, const Pt3D& d)
{
    const Pt3D u = DIMEN_Unit(d);
    return a + DIMEN_Times(u, DIMEN_Dot(q - a, u));
}

// The parameter of q along a to b (0 at a, 1 at b); 0 for a null segment.
double paramOn(const Pt3D& q, const Pt3D& a, const Pt3D& b)
{
    const Pt3D ab = b - a;
    const double len2 = DIMEN_Dot(ab, ab);
    return len2 < 1e-24 ? 0 : DIMEN_Dot(q - a, ab) / len2;
}

// Looks for the two characters backslash and P inside the text, which send a prefix or suffix to a
// line of its own; a null text has none.
bool hasBreak(const TextClass* t) { return t != nullptr && std::strstr(t->GetText(), "\\P") != nullptr; }

// The group of every text moved so that the middle of the block of `mask`
// lies on the location point.
void centreOnLocation(DimenClass& dim, unsigned mask)
{
    // Corners 0 and 2 are opposite, so their midpoint is the block's centre. Without a box the
    // texts stay where they are.
    Pt3D b[5];
    if (!DIMEN_Box(dim, mask, b)) return;
    dim.TranslateTextPtr(-1, locationPoint(dim) - DIMEN_Mid(b[0], b[2]));
}

// The value text's anchor and angle by kind and placement.
void placeValue(DimenClass& dim)
{
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    const DimenStruct& s = dim.Settings();
    const Pt3D p = locationPoint(dim);
    Pt3D b[5];
    // The block is measured as lengths between corners, so its size does not depend on the angle
    // the texts currently have.
    DIMEN_Box(dim, kValueBlock, b);
    const double W = (b[0] - b[3]).length(), H = (b[0] - b[1]).length();
    const Pt3D X = DIMEN_Unit(s.xAxis), Y = DIMEN_Unit(s.yAxis), N = DIMEN_Unit(s.normal);
    const double TO = s.textOffset;
    unsigned char placement = s.textPlacement;
    const unsigned char kind = dim.Kind();
    // A vertical dimension of no named placement would leave its value at
    // the model's origin: it is placed as a horizontal text instead.
    if (kind == DIMKIND_Vertical && placement == 0) placement = 1;
    const bool stacked = dim.StackedFraction() || s.toleranceType == 10;
    // A stacked fraction reaches above and below the value, so the text is pushed a further 0.198
    // of the block height from the line: about 2 for a height of 10.
    const double lift = stacked ? 0.3 * 0.66 * H : 0;
    Pt3D a = p;
    bool setAngle = true;
    double angle = 0;
    switch (kind) {
    case DIMKIND_Horizontal:
        // The anchor is the lower start corner of the text. With p (50, 30), width 20, height 4,
        // offset 1 and no lift, placement 3 gives (40, 31), placement 4 gives (40, 25) with the
        // top at 29, and placement 1 gives (40, 28), centred on the line.
        if (placement == 3) a = p - DIMEN_Times(X, W / 2) + DIMEN_Times(Y, TO + lift);
        else if (placement == 4) a = p - DIMEN_Times(X, W / 2) - DIMEN_Times(Y, H + TO + lift);
        else if (placement == 0) a = p - DIMEN_Times(X, W / 2);
        else a = p - DIMEN_Times(X, W / 2) - DIMEN_Times(Y, H / 2);
        break;
    case DIMKIND_Vertical:
        angle = 90;
        // At 90 degrees the text runs along Y and its top faces -X, so the roles of the axes
        // change. With the same numbers placement 4 anchors at (55, 20), and the text fills x from
        // 51 to 55, one offset away from the line.
        if (placement == 2) a = p + DIMEN_Times(X, H / 2) - DIMEN_Times(Y, W / 2);
        else if (placement == 3) a = p - DIMEN_Times(X, TO + lift) - DIMEN_Times(Y, W / 2);
        else if (placement == 4) a = p + DIMEN_Times(X, TO + H + lift) - DIMEN_Times(Y, W / 2);
        else {
            a = p - DIMEN_Times(X, W / 2) - DIMEN_Times(Y, H / 2);
            angle = 0;
        }
        break;
    case DIMKIND_Parallel: {
        if (placement == 0) {
            // The text keeps the angle it has and is only anchored at the location point.
            setAngle = false;
            break;
        }
        if (placement != 2 && placement != 3 && placement != 4) {
            a = p - DIMEN_Times(X, W / 2) - DIMEN_Times(Y, H / 2);
            break;
        }
        const Pt3D along = dim.leaderPts[1] - dim.leaderPts[0];
        Pt3D u = DIMEN_Unit(along), v = DIMEN_Unit(along ^ N);
        const double ux = DIMEN_Dot(u, X), uy = DIMEN_Dot(u, Y);
        // The reading direction is turned to run toward +X, or upward on a vertical line, so the
        // text never stands on its head. A line from (10, 0) to (0, 0) thus gets angle 0, not 180.
        if (ux < 0 || (ux < 0.0001 && uy < 0)) u = DIMEN_Times(u, -1.0);
        const double vy = DIMEN_Dot(v, Y), vx = DIMEN_Dot(v, X);
        // The across direction is made to point up, or toward -X on a vertical line, which matches
        // the top side of the text at the angle chosen above.
        if (vy < 0 || (vy < 0.0001 && vx > 0)) v = DIMEN_Times(v, -1.0);
        angle = V3_3PtAngle(X, Pt3D(0, 0, 0), u, N);
        if (placement == 2) a = p - DIMEN_Times(u, W / 2) - DIMEN_Times(v, H / 2);
        else if (placement == 3) a = p - DIMEN_Times(u, W / 2) + DIMEN_Times(v, TO);
        else a = p - DIMEN_Times(u, W / 2) - DIMEN_Times(v, TO + H);
        break;
    }
    default: setAngle = false; break;
    }
    if (setAngle) dim.SetTextAngle(angle);
    DIMEN_SetTextAnchor(value, a);
}

void placeSuffix(DimenClass& dim)
{
    TextClass* suffix = dim.GetTextPtr(DIMEN_ItemSuffix);
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (suffix == nullptr || value == nullptr) return;
    // Sizes and corners are read before anything moves; afterwards only differences between
    // corners are used, and these survive a shift of the group.
    const double w5 = suffix->GetTextWidth(), h5 = suffix->GetHeight(nullptr, 1);
    Pt3D c[5], b[5];
    DIMEN_TextCorners(value, c);
    DIMEN_Box(dim, kWithoutAffixes, b);
    // Tolerance type 5 sets two texts above each other, so the suffix is centred on the height of
    // the block's end. Otherwise it starts at the block's end on the base line of the value.
    const Pt3D anchor = dim.ToleranceType() == 5 ? DIMEN_Mid(b[2], b[3]) + DIMEN_Along(c[0] - c[1], h5 / 2)
                                                 : onLine(b[3], c[0], c[3] - c[0]);
    DIMEN_SetTextAnchor(suffix, anchor);
    suffix->SetAngle(value->GetAngle());
    // A suffix with a break goes back by the value's width, to start under the value. One without
    // makes the block longer, and the group shifts back by half of that: a suffix of width 6 moves
    // everything by 3.
    if (hasBreak(suffix)) dim.TranslateTextPtr(DIMEN_ItemSuffix, c[0] - c[3]);
    else dim.TranslateTextPtr(-1, DIMEN_Along(b[0] - b[3], w5 / 2));
}

}  // namespace

// Appends to whatever the value text holds, so it needs a freshly composed text: a second call on
// the same text would add a second bracket. It also has to run before the value is measured for
// placement, since it makes the text longer.
void DIMEN_SetDualDimensionText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    if (s.autoText == 0 || (s.dimStandard != 6 && s.toleranceType != 12)) return;
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (value == nullptr) return;
    char other[DIMEN_TextRoom] = "";
    DIMEN_OtherUnitValue(dim, other);
    DIMEN_SetItemText(value, std::string(value->GetText()) + " [" + other + "]");
    value->Refresh();
}

void DIMEN_SetDualStackedDimensionText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    if (s.dimStandard != 7 && s.toleranceType != 11) return;
    char other[DIMEN_TextRoom] = "";
    DIMEN_OtherUnitValue(dim, other);
    // The added text makes the block taller, so the whole group is centred on the location point
    // again; when nothing was placed the group stays.
    if (DIMEN_PlaceDualBelow(dim, other) == nullptr) return;
    centreOnLocation(dim, 0);
}

void HVP_PositionFractionText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    if (!dim.StackedFraction() && s.toleranceType != 10) return;
    TextClass* num = dim.GetTextPtr(DIMEN_ItemNumerator);
    TextClass* den = dim.GetTextPtr(DIMEN_ItemDenominator);
    if (num == nullptr || den == nullptr) return;
    // Both heights are set even when the numerator is empty; only the placing below is skipped
    // then.
    num->SetHeight(0.6666 * s.textHeight, 1);
    den->SetHeight(0.6666 * s.textHeight, 1);
    if (num->GetText()[0] == 0) return;
    Pt3D b[5], c[5];
    DIMEN_Box(dim, kWithoutFraction, b);
    const Pt3D R = DIMEN_Mid(b[3], b[2]);
    DIMEN_TextCorners(num, c);
    const double h = (c[0] - c[1]).length(), g = 0.1 * h;
    const Pt3D up = DIMEN_Unit(b[2] - b[3]);
    // The gap is a tenth of the numerator's height on either side of the value's middle. For
    // height 2 the numerator starts 0.2 above it and the denominator 2.2 below, which leaves its
    // top 0.2 under the middle.
    DIMEN_SetTextAnchor(num, R + DIMEN_Times(up, g));
    DIMEN_SetTextAnchor(den, R - DIMEN_Times(up, h + g));
    num->Refresh();
    den->Refresh();
    const Pt3D left = DIMEN_Mid(b[0], b[1]);
    // A and B are the middle and the start of the numerator's base, both dropped onto the block's
    // middle line. Their difference moves the group back by half the numerator's width, so value
    // and fraction are centred together; the denominator's width plays no part.
    const Pt3D K = DIMEN_Mid(R, left);
    DIMEN_TextCorners(num, c);
    const Pt3D A = onLine(DIMEN_Mid(c[0], c[3]), K, left - K);
    const Pt3D B = onLine(DIMEN_TextAnchor(num), K, left - K);
    dim.TranslateTextPtr(-1, B - A);
}

void HVP_PositionToleranceText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    const auto [value, upper, lower] = DIMEN_GetToleranceTexts(dim);
    const short type = s.toleranceType;
    if (value == nullptr || upper == nullptr) return;
    Pt3D c[5];
    DIMEN_TextCorners(value, c);
    // For these types the two tolerance texts stand one above the other at the end of the value,
    // and both must exist.
    if (type == 3 || type == 4 || type == 13) {
        if (lower == nullptr) return;
        double ascent = 0, descent = 0;
        const double T = upper->GetHtInfo(&ascent, &descent, 1);
        const Pt3D R = DIMEN_Mid(c[2], c[3]);
        const Pt3D up = DIMEN_Unit(c[1] - c[0]);
        DIMEN_SetTextAnchor(upper, R + DIMEN_Times(up, 0.1 * T));
        // The descent is left out of the lower text's drop. With T 2 and descent 0 the upper text
        // starts 0.2 above the value's middle and the lower one 2.2 below it.
        DIMEN_SetTextAnchor(lower, R - DIMEN_Times(up, (1.1 * (T - descent))));
        const Pt3D valueAnchor = DIMEN_TextAnchor(value);
        // Above the line, the lower text may hang below the value's base and reach the line. The
        // group is moved across the reading direction until the lower text's anchor is on the
        // level the value's base had. For a value 3 high and the lower text 2.2 under its middle,
        // that is a lift of 0.7.
        if (s.textPlacement == 3) {
            Pt3D b[5];
            DIMEN_Box(dim, kWithoutAffixes, b);
            const Pt3D from = DIMEN_TextAnchor(lower);
            dim.TranslateTextPtr(-1, onLine(from, valueAnchor, b[3] - b[0]) - from);
        } else if (s.textPlacement == 4) {
            // Below the line the upper text is the one that may reach it, so its top is brought to
            // the level the value's top had.
            Pt3D u[5];
            DIMEN_TextCorners(upper, u);
            dim.TranslateTextPtr(-1, onLine(u[1], valueAnchor + (c[1] - c[0]), u[3] - u[0]) - u[1]);
        } else {
            upper->Refresh();
            lower->Refresh();
        }
        return;
    }
    if (type != 5) return;
    // Type 5 writes the two limits on either side of the line: the value goes up by its own height
    // and the other text down by the same amount, which keeps one text height open between them.
    // The pair is then centred on the location point.
    const Pt3D U = c[1] - c[0];
    const Pt3D p = DIMEN_TextAnchor(value);
    DIMEN_SetTextAnchor(upper, p - U);
    DIMEN_SetTextAnchor(value, p + U);
    centreOnLocation(dim, kWithoutAffixes);
}

void HVP_PositionPrefixText(DimenClass& dim)
{
    TextClass* prefix = dim.GetTextPtr(DIMEN_ItemPrefix);
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (prefix == nullptr || value == nullptr) return;
    const double w6 = prefix->GetTextWidth(), h6 = prefix->GetHeight(nullptr, 1);
    Pt3D c[5], b[5];
    DIMEN_TextCorners(value, c);
    DIMEN_Box(dim, kWithoutAffixes, b);
    const Pt3D A = dim.ToleranceType() == 5 ? DIMEN_Mid(b[0], b[1]) + DIMEN_Along(c[0] - c[1], h6 / 2)
                                            : onLine(b[0], c[0], c[3] - c[0]);
    // The prefix ends 0.05 of its own width before the block: a width of 4 puts its anchor 4.2
    // ahead. The group then moves forward by 2, half the width, to stay centred.
    DIMEN_SetTextAnchor(prefix, A + DIMEN_Along(c[0] - c[3], 1.05 * w6));
    prefix->SetAngle(value->GetAngle());
    dim.TranslateTextPtr(-1, DIMEN_Along(b[3] - b[0], w6 / 2));
    // The difference of the value's corners is still right after the group has moved, because
    // every text moved by the same amount.
    if (hasBreak(prefix)) dim.TranslateTextPtr(DIMEN_ItemPrefix, c[0] - c[3]);
}

// The order matters, since each step measures the block left by the ones before it: the value is
// completed and placed, then fraction, tolerances, suffix, second unit and prefix are attached and
// the group shifted to make room for them.
short HVP_PositionText(DimenClass& dim)
{
    DIMEN_SetDualDimensionText(dim);
    if (dim.GetTextPtr(DIMEN_ItemValue) != nullptr) {
        placeValue(dim);
        HVP_PositionFractionText(dim);
    }
    HVP_PositionToleranceText(dim);
    placeSuffix(dim);
    DIMEN_SetDualStackedDimensionText(dim);
    HVP_PositionPrefixText(dim);
    const DimenStruct& s = dim.Settings();
    const bool screen = s.textPlacement == 5 && s.toleranceType >= 2;
    for (TextClass* t : dim.Settings().UsedTextSlots()) {
        if (t == nullptr) continue;
        // Every used text is refreshed at the end because several steps only set anchors or move
        // the group; the kind is changed before that refresh.
        if (screen) t->SetKind(TEXT_KindScreen);
        t->Refresh();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Fitting.

short DIMEN_CalcBoxIsect(const Pt3D& normal, Pt3D* box, Pt3D* seg, Pt3D* out)
{
    Pt3D n = DIMEN_Unit(normal);
    seg[1] = V3ProjPtPlane(seg[1], n, seg[0]);
    for (int i = 0; i < 4; ++i) box[i] = V3ProjPtPlane(box[i], n, seg[0]);
    box[4] = box[0];
    // Every edge now lies in the plane of the segment: they are crossed in
    // the coordinate plane the normal drops to, which is the one each pair's
    // own normal would choose.
    const short plane = n.length() > 0.5 ? V3CalcDrop(&n) : 0;
    short count = 0;
    for (int i = 0; i < 4; ++i) {
        Pt3D four[4] = {seg[0], seg[1], box[i], box[i + 1]};
        Pt3D at;
        if (V3Intersect(four, &at, nullptr, plane, 0) != 0) out[count++] = at;
    }
    return count;
}

namespace {

// What every case of the fitting reads, taken once per regeneration.
struct Fit {
    // The fitting methods rewrite the dimension's leader points directly, whereas the values
    // stored here stay those of the untrimmed line.
    explicit Fit(DimenClass& d) : dim(d) {}
    DimenClass& dim;
    Pt3D k[5];
    double h = 0;
    short n = 0;
    Pt3D cross[4];
    double L = 0;
    Pt3D u;
    double t = 0;
    double Tw = 0;
    Pt3D Pp;

    Pt3D* l() { return dim.leaderPts; }
    const DimenStruct& s() const { return dim.Settings(); }
    // Measured on the leader points as they are now, so it has to be called before a case
    // overwrites point 0 or 1.
    double param(const Pt3D& q) { return paramOn(q, l()[0], l()[1]); }

    // The first two crossings on the line, in the order of their parameters.
    void ordered(Pt3D& q0, Pt3D& q1)
    {
        q0 = onLine(cross[0], l()[0], u);
        q1 = onLine(cross[1], l()[0], u);
        if (param(q1) < param(q0)) std::swap(q0, q1);
    }
    // Pulls the leader's end off the text by a tenth of the block height, back toward the line
    // when the text lies beyond one of its ends.
    void gap(Pt3D& p) const { p = p + DIMEN_Times(u, t > 1 ? -0.1 * h : 0.1 * h); }

    Pt3D findLeaderPoint()
    {
        // A block that is not aligned with the line is met at an arbitrary place, so a segment
        // parallel to the line is sent through the location point and the crossing nearest to the
        // line's end is taken. With no crossing the location point itself serves.
        const Pt3D span = l()[1] - l()[0];
        Pt3D seg[2] = {Pp - span, Pp + span}, box[5], hits[4];
        for (int i = 0; i < 5; ++i) box[i] = k[i];
        const short m = DIMEN_CalcBoxIsect(s().normal, box, seg, hits);
        const Pt3D to = t > 1 ? l()[1] : l()[0];
        Pt3D best = Pp;
        double bestD = 10000;
        for (short i = 0; i < m; ++i) {
            const double d = (hits[i] - to).length();
            if (d < bestD) bestD = d, best = hits[i];
        }
        gap(best);
        return best;
    }

    // The point of the text block that lands on the leader's end.
    Pt3D leaderPoint()
    {
        unsigned char placement = s().textPlacement;
        const unsigned char kind = dim.Kind();
        // Placements 0 and 5 name no end of the text: they take the one of
        // the horizontal placement, so the group stays at the leader.
        if (placement == 0 || placement == 5) placement = 1;
        if ((kind == DIMKIND_Linear || kind == DIMKIND_Parallel) && placement == 1) return findLeaderPoint();
        // A vertical dimension with placement 1 has upright text, so its height, not its width,
        // lies along the line.
        const bool across = kind == DIMKIND_Vertical && placement == 1;
        const Pt3D e0 = onLine(across ? k[1] : k[0], l()[0], u), e1 = onLine(across ? k[0] : k[3], l()[0], u);
        const bool e0Smaller = param(e0) <= param(e1);
        const Pt3D smaller = e0Smaller ? e0 : e1, larger = e0Smaller ? e1 : e0;
        const Pt3D nearEnd = t < 0 ? larger : smaller, farEnd = t < 0 ? smaller : larger;
        // Text above or below the line is underrun by the leader to its far end, while other text
        // is met at its near end. With a line ending at 20, a text from 22 to 30 and height 2,
        // that gives 29.8 or 21.8.
        Pt3D p = placement == 3 || placement == 4 ? farEnd : nearEnd;
        gap(p);
        return p;
    }

    void textOutArrowsIn()
    {
        // The point on the text depends on the untrimmed line, so it is found before the leader
        // points are rewritten.
        const Pt3D lp = leaderPoint();
        const Pt3D old0 = l()[0], old1 = l()[1];
        // With a line from 0 to 10 and the location at 16, the first segment runs from 0 to 16 and
        // the second from 0 to 10, so both heads stay inside. For a location before the start the
        // two ends exchange roles.
        if (t > 1) {
            l()[3] = old1, l()[1] = Pp, l()[2] = old0;
            dim.TranslateTextPtr(-1, Pp - lp);
        } else if (t < 0) {
            l()[0] = old1, l()[1] = Pp, l()[2] = old1, l()[3] = old0;
            dim.TranslateTextPtr(-1, Pp - lp);
        } else {
            // The location lies within the line but the text is too long for it, so the text moves
            // out past the second end.
            l()[3] = old1, l()[2] = old0, l()[1] = old1 + DIMEN_Times(u, s().arrowLeader);
            dim.TranslateTextPtr(-1, l()[1] - lp);
        }
    }

    void textOutArrowsOut()
    {
        const Pt3D lp = leaderPoint();
        double E = s().arrowLeader;
        // A horizontal dimension without a leader length would have no room for the tails outside,
        // so three arrow widths stand in.
        if (dim.Kind() == DIMKIND_Horizontal && !(E > 0)) E = 3 * s().arrowWidth;
        const Pt3D old0 = l()[0], old1 = l()[1];
        if (t > 1) {
            l()[3] = old1, l()[2] = Pp, l()[1] = old0 - DIMEN_Times(u, E);
            dim.TranslateTextPtr(-1, Pp - lp);
        } else if (t < 0) {
            l()[2] = old1 + DIMEN_Times(u, E), l()[3] = old1, l()[1] = Pp;
            dim.TranslateTextPtr(-1, Pp - lp);
        } else {
            // For a line from 0 to 3 and E 2 the tails start at -2 and 5, with the heads pointing
            // inward at 0 and 3. With leaderPresent points 4 and 5 also span 0 to 5, closing the
            // gap between the heads; without it that part stays empty.
            l()[3] = old1, l()[2] = old1 + DIMEN_Times(u, E), l()[1] = old0 - DIMEN_Times(u, E);
            if (s().leaderPresent != 0) l()[4] = l()[2], l()[5] = old0;
            else l()[4] = old0, l()[5] = l()[2];
            dim.TranslateTextPtr(-1, l()[2] - lp);
        }
    }

    // Applies when the text fits but text and arrows together do not. With text 8 and arrowLeader
    // 2, a line of 10 is below 8 + 4 and is handled here, while a line of 13 is refused with the
    // leader points untouched.
    bool textInsideArrowsOutside()
    {
        double R2 = 2 * s().arrowLeader;
        if (!(R2 > 0) && s().arrowType != 4) R2 = 2 * s().arrowWidth;
        double E = s().arrowLeader;
        if (!(E > 0)) E = 3 * s().arrowWidth;
        if (!(Tw < L && L < Tw + R2)) return false;
        Pt3D q0, q1;
        // The crossings are ordered along the untrimmed line, before leader point 1 changes.
        if (n > 1) ordered(q0, q1);
        const Pt3D old0 = l()[0], old1 = l()[1];
        l()[3] = old1, l()[2] = old1 + DIMEN_Times(u, E), l()[1] = old0 - DIMEN_Times(u, E);
        if (s().leaderPresent != 0) {
            // The line stops at the text on both sides. With fewer than two crossings points 4 and
            // 5 keep their place on point 0, and the segment from 2 to 5 then covers the line
            // unbroken.
            if (n > 1) l()[4] = q0, l()[5] = q1;
        } else {
            l()[4] = old0, l()[5] = l()[2];
        }
        return true;
    }

    void textInsideArrowsInside()
    {
        // The text interrupts the line: one segment ends at the first crossing and the other
        // begins at the second. Point 3 takes over the old end before point 1 is overwritten.
        if (n >= 2) {
            Pt3D q0, q1;
            ordered(q0, q1);
            l()[3] = l()[1], l()[1] = q0, l()[2] = q1, l()[4] = l()[0], l()[5] = l()[2];
            return;
        }
        const Pt3D M = DIMEN_Mid(k[0], k[3]);
        // Taken now because the parameter is measured on leader point 1, which moves to the middle
        // just below.
        const double hM = param(M);
        // The two segments first meet in the middle and so cover the whole line; the cases below
        // move only the inner end on the side nearer the text.
        l()[2] = DIMEN_Mid(l()[0], l()[1]);
        l()[3] = l()[1];
        l()[1] = l()[2];
        const double dA = (M - l()[0]).length(), dB = (M - l()[3]).length();
        switch (s().textPlacement) {
        case 1: {
            // The test segment is lengthened beyond the end nearer the text, so that it can also
            // reach block edges lying outside the line.
            Pt3D seg[2];
            if (dB < dA) seg[0] = l()[0], seg[1] = l()[3] + DIMEN_Times(l()[3] - l()[0], 2 * dB);
            else seg[0] = l()[3], seg[1] = l()[0] + DIMEN_Times(l()[0] - l()[3], 2 * dA);
            Pt3D box[5], hits[4];
            for (int i = 0; i < 5; ++i) box[i] = k[i];
            const short m = DIMEN_CalcBoxIsect(s().normal, box, seg, hits);
            double bestD = 1000000;
            for (short i = 0; i < m; ++i) {
                const double d = (hits[i] - l()[0]).length();
                if (d >= bestD) continue;
                bestD = d;
                (dB > dA ? l()[2] : l()[1]) = hits[i];
            }
            break;
        }
        case 2:
            if (dB > dA) l()[2] = onLine(l()[2], k[3], k[2] - k[3]);
            else l()[1] = onLine(l()[1], k[0], k[1] - k[0]);
            break;
        case 3:
        case 4:
            // Text standing over the line itself leaves it whole. Once its middle is past an end,
            // the segment on that side is stretched under the text to a corner of the block.
            if (hM > 0 && hM < 1) return;
            if (dB > dA) l()[2] = onLine(k[0], l()[0], l()[3] - l()[0]);
            else l()[1] = onLine(k[3], l()[0], l()[3] - l()[0]);
            break;
        default: break;
        }
        l()[4] = l()[0];
        l()[5] = l()[2];
    }
};

// The block and the length of the text along the line, as the fitting
// measures them.
void measureBlock(DimenClass& dim, unsigned mask, Pt3D* k, double* along)
{
    DIMEN_Box(dim, mask, k);
    *along = (k[0] - k[3]).length();
}

}  // namespace

// Needs the texts placed and the leader points in the state HVP_CalcLeadersExtensions leaves them,
// because the cases start from points 0 and 1 as the full line and rely on 4 and 5 lying on point
// 0.
short HVP_TrimLeaders(DimenClass& dim, bool leadersCurrent)
{
    Fit f(dim);
    const DimenStruct& s = dim.Settings();
    const unsigned char placement = s.textPlacement;
    const unsigned char kind = dim.Kind();
    double unusedLength = 0;
    measureBlock(dim, placement == 3 || placement == 4 ? 0 : kGrownBlock, f.k, &unusedLength);
    f.h = (f.k[0] - f.k[1]).length();
    Pt3D seg[2] = {dim.leaderPts[0], dim.leaderPts[1]};
    f.n = DIMEN_CalcBoxIsect(s.normal, f.k, seg, f.cross);
    // Placement 5 ignores the crossings, so the line is not interrupted at the text.
    if (placement == 5) f.n = 0;
    double R = 2 * s.arrowLeader;
    // The room for two arrowheads is the larger of twice the leader length and twice the arrow
    // width; arrow type 4 counts the leader length alone.
    if (2 * s.arrowWidth > R && s.arrowType != 4) R = 2 * s.arrowWidth;
    f.t = leadersCurrent ? HVP_TextPercentOnLeaders(dim) : HVP_GetTextPercent(dim);
    f.L = (dim.leaderPts[0] - dim.leaderPts[1]).length();
    f.u = DIMEN_Unit(dim.leaderPts[1] - dim.leaderPts[0]);
    f.Tw = kind == DIMKIND_Vertical && placement == 1 ? (f.k[0] - f.k[1]).length() : (f.k[0] - f.k[3]).length();
    f.Pp = onLine(locationPoint(dim), dim.leaderPts[0], f.u);
    // With arrowLeader 2 and arrowWidth 3, R is 6 for arrow types other than 4. A text of 12 on a
    // line of 10 goes out and leaves the arrows inside; on a line of 5 both go out. A location at
    // exactly 0 or 1 still counts as inside.
    if (f.Tw > f.L || f.t > 1 || f.t < 0) {
        if (kind >= DIMKIND_Linear && kind <= DIMKIND_Parallel) {
            if (f.L > R) f.textOutArrowsIn();
            else f.textOutArrowsOut();
            return 1;
        }
    }
    if (!f.textInsideArrowsOutside()) f.textInsideArrowsInside();
    return 1;
}

bool HVP_ArrowsOutside(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    Pt3D k[5];
    double along = 0;
    measureBlock(dim, 0, k, &along);
    // An estimate that changes nothing. With arrowLeader 2, arrowWidth 3 and a text of 8 the sum
    // is 18.125, so a line of 18 answers true and one of 19 false. The limit differs from those
    // used in HVP_TrimLeaders, so the two need not agree close to it.
    return 2.025 * s.arrowLeader + 2.025 * s.arrowWidth + along > (dim.leaderPts[0] - dim.leaderPts[1]).length();
}

bool HVP_TextOutside(DimenClass& dim)
{
    Pt3D k[5];
    double along = 0;
    measureBlock(dim, 0, k, &along);
    if (along > (dim.leaderPts[0] - dim.leaderPts[1]).length()) return true;
    const double t = paramOn(locationPoint(dim), dim.leaderPts[0], dim.leaderPts[1]);
    // A location exactly on an end counts as outside here, and so does any location on a line of
    // no length, whose parameter is 0.
    return !(t > 0 && t < 1);
}
