// The radial dimensions: centre and radius of the measured curve, the
// leader's points, text placement, drawing, editing and explosion.
#include "dimensions/radial_dimension.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "input/snap_points.h"

namespace {

// The limit is a cosine, of about 8.1 degrees. A radius flatter than that gets no knee of its own,
// because its crossing with the horizontal text run would lie far away or nowhere.
constexpr double kNearHorizontal = 0.99;
constexpr double kSamePoint = 0.000001;
// How far from its circle, relative to the radius, rounding alone leaves a
// point placed on it.
constexpr double kRoundingOnly = 1e-12;
// The only result of the drawing-view hook that counts as a circular edge; with any other one the
// curve is taken as having no radius.
constexpr short kCircularEdge = 10;

bool samePoint(const Pt3D& a, const Pt3D& b)
{
    // Each axis is compared on its own, so the test is a small cube around the point and not a
    // distance.
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint &&
           std::fabs(a.z - b.z) <= kSamePoint;
}

bool isDiameter(const DimenClass& dim) { return dim.Kind() == DIMKIND_DiameterOut || dim.Kind() == DIMKIND_DiameterIn; }

// A missing point reads as the origin. Callers that need real points have to check GetNumDefPts
// themselves.
Pt3D defPt(const DimenClass& dim, long i) { return dim.GetNumDefPts() > i ? dim.GetPts(i) : Pt3D(0, 0, 0); }

// A point moved by the plain vector v scaled by f (not rescaled).
Pt3D plus(const Pt3D& p, const Pt3D& v, double f) { return Pt3D(p.x + v.x * f, p.y + v.y * f, p.z + v.z * f); }

// The point where the ray from the centre towards ref meets the ellipse.
// The probe reaches past the major radius, so that a large ellipse is met.
bool ellipseRay(EllipseClass* e, const Pt3D& centre, Pt3D& ref)
{
    const double reach = 2 * e->MajorRadius() + 1;
    // The probe starts at the centre, so it runs one way only and does not meet the far side of
    // the ellipse. With no hit, ref keeps the value it came in with.
    LineClass probe(centre, centre + (ref - centre) * reach);
    Pt3D hits[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(&probe, e, 0, hits, &count);
    if (count < 1) return false;
    ref = hits[0];
    return true;
}

}  // namespace

RadialDimen::RadialDimen() { m_flags.SetSubType(DIMKIND_RadiusOut); }

RadialDimen::RadialDimen(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_RadiusOut);
    SetScaleWithText((m_settings.dimFlags & DIMFLAG_ScaleWithText) != 0 ? 1 : 0);
}

// The type flag picks the case and the cast then confirms it. Whenever 0 is returned, none of the
// outputs has been written. On success ref changes only for an ellipse, and axis is written only
// for a drawing-view edge, so a caller that wants the axis must preset it to tell the cases apart.
short RADIAL_GetRadiusCenter(EntData* curve, Pt3D* centre, Pt3D& ref, double* radius, Pt3D* axis)
{
    if (curve == nullptr) return 0;
    if (curve->m_flags.type == ENT_CIRCLE) {
        auto* c = dynamic_cast<CircleClass*>(curve);
        if (c == nullptr) return 0;
        *centre = c->Center();
        *radius = c->Radius();
        return 1;
    }
    if (curve->m_flags.type == ENT_ELLIPSE) {
        auto* e = dynamic_cast<EllipseClass*>(curve);
        if (e == nullptr) return 0;
        Pt3D n, x;
        double major = 0, minor = 0;
        e->GetInfo(centre, &n, &x, &major, &minor);
        // The radius of an ellipse depends on direction: it is taken after the ray has moved ref
        // onto the curve. If the ray met nothing, it is the distance to ref as passed in.
        ellipseRay(e, *centre, ref);
        *radius = (ref - *centre).length();
        return 1;
    }
    auto edgeType = SNAPPTS_Hooks().drawingViewEdgeType;
    if (edgeType == nullptr) return 0;
    double r = 0, span = 0;
    Pt3D c, a;
    if (edgeType(curve, &c, &r, &span, &a) != kCircularEdge) return 0;
    *centre = c;
    *radius = r;
    if (axis != nullptr) *axis = a;
    return 1;
}

namespace {

// Bitwise on purpose strict: 0.0 and -0.0 count as different. Such a mismatch only costs one more
// calculation, while a match guarantees the same input.
bool sameBits(const Pt3D& a, const Pt3D& b) { return std::memcmp(&a, &b, sizeof(Pt3D)) == 0; }

// The last knee found and the points it was found from: one regeneration
// asks for the knee of the same points several times.
struct KneeMemo {
    Pt3D p0, p1, p2, x, knee;
    // Stays false until the first result is stored, so that the default points are not mistaken
    // for a key.
    bool known = false;
};

}  // namespace

Pt3D RADIAL_GetIntersection(const DimenClass& dim)
{
    const Pt3D p0 = defPt(dim, 0), p1 = defPt(dim, 1), p2 = defPt(dim, 2);
    const Pt3D x = dim.Settings().xAxis;
    // One entry for each thread, so no lock is needed. The three points and the x axis are all
    // that the knee depends on; a further input to the calculation must also join this key, or old
    // knees would come back.
    thread_local KneeMemo memo;
    if (memo.known && sameBits(memo.p0, p0) && sameBits(memo.p1, p1) && sameBits(memo.p2, p2) && sameBits(memo.x, x))
        return memo.knee;
    // The circle point is the fallback, kept when the radius is nearly horizontal or V3Intersect
    // reports no crossing.
    Pt3D knee = p1;
    const double c = DIMEN_Dot(DIMEN_Unit(p1 - p0), x);
    if (std::fabs(c) <= kNearHorizontal) {
        // The first two points give the radius, the last two the horizontal through the text
        // point. With centre (0,0), circle point (3,4), text point (10,10) and x axis (1,0), the
        // cosine is 0.6 and the knee is (7.5,10).
        Pt3D seg[4] = {p0, p1, p2, p2 + x};
        Pt3D at;
        if (V3Intersect(seg, &at, nullptr, 0, 1) != 0) knee = at;
    }
    memo = KneeMemo{p0, p1, p2, x, knee, true};
    return knee;
}

// Mode 2 is what the leader asks for once the text is in place; the positioning functions pass
// mode 1, whose answer rests on the definition points alone and not on the text box they are about
// to move.
Pt3D RADIAL_GetTextStart(DimenClass& dim, short mode)
{
    const Pt3D p0 = defPt(dim, 0), p1 = defPt(dim, 1), p2 = defPt(dim, 2);
    const unsigned char placement = dim.TextPlacement();
    Pt3D foot;
    if ((placement == 3 || placement == 4) && mode == 2) {
        Pt3D box[5];
        DIMEN_Box(dim, 0, box);
        // The leader runs along under or over the text, so it ends below the box corner on the far
        // side: corner 3 when the radius points right, corner 0 when it points left.
        const bool right = DIMEN_Dot(DIMEN_Unit(p1 - p0), dim.Settings().xAxis) >= 0;
        V3ProjPtToLine(right ? box[3] : box[0], p0, p1, &foot);
        return foot;
    }
    if (placement >= 2 && placement <= 4) {
        // Text set along the radius needs its start on the radius line, and the text point itself
        // may lie off it.
        V3ProjPtToLine(p2, p0, p1, &foot);
        return foot;
    }
    return p2;
}

void RADIAL_AutoDimPts(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    Pt3D p0 = defPt(dim, 0), p1 = defPt(dim, 1);
    // Exactly two points are taken as centre and circle point. With any other count point 0 is
    // read as the circle point and the centre comes from the parent curve; without a parent or a
    // radius the dimension is left unchanged.
    if (dim.GetNumDefPts() != 2) {
        EntData* parent = DIMEN_ParentOfKind(dim, RADIAL_ParentLink);
        if (parent == nullptr) return;
        Pt3D centre, ref = defPt(dim, 0);
        double radius = 0;
        if (RADIAL_GetRadiusCenter(parent, &centre, ref, &radius) == 0) return;
        // For an ellipse ref has moved onto the curve, so it is stored before p1 is read back from
        // point 0.
        if (dim.GetNumDefPts() > 0) dim.SetPts(0, ref);
        p0 = centre;
        p1 = defPt(dim, 0);
    }
    const Pt3D d = DIMEN_Unit(p1 - p0);
    const double sigma = DIMEN_Dot(d, s.xAxis) < 0 ? -1 : 1;
    // The text point lies firstOffset out along the radius, then nextOffset sideways, away from
    // the centre. With centre (0,0), circle point (3,4) and offsets 5 and 2 it is (8,8); with
    // circle point (-3,4) it is (-8,8).
    const Pt3D pts[3] = {p0, p1, p1 + d * s.firstOffset + s.xAxis * (sigma * s.nextOffset)};
    dim.AssignPts(pts, 3);
}

// With full at 0 only the text is renewed and the points stay as they are; this is how
// RadialCalcDisplayPts calls it. A full run first settles the points, since the text is placed
// from them. The result is 0 when a linked dimension has too few points or its curve yields no
// radius, and the text is then not touched.
short RegenRadialDimen(DimenClass& dim, short full)
{
    DimenStruct& s = dim.Settings();
    if (full != 0) {
        if (dim.GetNumDefPts() <= 2) RADIAL_AutoDimPts(dim);
        const Pt3D n = DIMEN_Unit(s.normal);
        // The centre fixes the plane and so is skipped; the other points are dropped onto the
        // plane through it.
        for (long i = 1; i < dim.GetNumDefPts(); ++i) dim.SetPts(i, V3ProjPtPlane(dim.GetPts(i), n, dim.GetPts(0)));
        if (EntData* parent = DIMEN_ParentOfKind(dim, RADIAL_ParentLink)) {
            CurveClass* curve = DIMEN_AsCurve(parent);
            const unsigned char kind = dim.Kind();
            // An outside dimension whose circle point left the arc's span
            // goes back to the middle of the arc; a closed curve has no span
            // to leave.
            if ((kind == DIMKIND_RadiusOut || kind == DIMKIND_DiameterOut) && dim.GetNumDefPts() > 1 &&
                curve != nullptr && !curve->IsClosed()) {
                Pt3D foot, tangent;
                double t = 0;
                curve->ProjectPoint(1, dim.GetPts(1), &foot, &tangent, &t);
                // The ends count as outside: a parameter of exactly 0 or 1 also sends the point
                // back to the middle.
                if (t <= 0 || t >= 1) {
                    Pt3D mid;
                    curve->CalcOnePoint(1, 0.5, &mid, nullptr);
                    // Leaving a single point is what makes RADIAL_AutoDimPts take the centre from
                    // the curve again and rebuild all three.
                    dim.AssignPts(&mid, 1);
                    RADIAL_AutoDimPts(dim);
                }
            }
            if (dim.GetNumDefPts() < 3) return 0;
            // The directions and the knee are read from the old points, before centre and radius
            // are renewed. That is how the dimension keeps its angle and its text side when the
            // circle moves or changes size.
            const Pt3D D = DIMEN_Unit(dim.GetPts(1) - dim.GetPts(0));
            const Pt3D I = RADIAL_GetIntersection(dim);
            const Pt3D e = DIMEN_Unit(I - dim.GetPts(1)), g = DIMEN_Unit(dim.GetPts(2) - I);
            // The axis starts at zero and stays so for circles and ellipses, which leaves their
            // stored normal alone.
            Pt3D centre, ref = dim.GetPts(1), axis(0, 0, 0);
            double radius = 0;
            if (RADIAL_GetRadiusCenter(parent, &centre, ref, &radius, &axis) == 0) return 0;
            // A drawing-view edge lies in the plane of its model circle.
            if (axis.length() > 1e-12) s.normal = DIMEN_Unit(axis);
            // The stored offsets are lengths without a sign, so the sides are recovered here. s1
            // is -1 when the knee lies back towards the centre: with circle point (0,5), knee
            // (0,3) and firstOffset 2, the new knee is again at 3 and not at 7. s2 tells whether
            // the text lies left or right of the knee.
            const double s1 = DIMEN_Dot(D, e) < 0 ? -1 : 1, s2 = DIMEN_Dot(g, s.xAxis) < 0 ? -1 : 1;
            // A circle point already on the circle about the same centre is
            // kept as it stands: placed again it would move by rounding
            // alone, a little at every regeneration, and so would the value.
            const Pt3D held = dim.GetPts(1), oldCentre = dim.GetPts(0);
            const bool sameCentre = oldCentre.x == centre.x && oldCentre.y == centre.y && oldCentre.z == centre.z;
            // The tolerance grows with the radius but not below that of radius 1: for a radius of
            // 500 it is 5e-10.
            const bool onCircle =
                std::fabs((held - centre).length() - radius) <= kRoundingOnly * std::max(1.0, std::fabs(radius));
            const Pt3D p1 = sameCentre && onCircle ? held : centre + D * radius;
            const Pt3D pts[3] = {centre, p1, p1 + D * (s1 * s.firstOffset) + s.xAxis * (s2 * s.nextOffset)};
            dim.AssignPts(pts, 3);
        }
    }
    // The text comes last and in this order, because RADIAL_PositionText measures the text items
    // and adds to what they read.
    dim.CalcText();
    dim.UpdateFonts();
    RADIAL_PositionText(dim);
    return 1;
}

void RadialCalcDisplayPts(DimenClass& dim, short arg, double)
{
    if (arg == 0) RegenRadialDimen(dim, 0);
    // Without three points the former display points are kept.
    if (dim.GetNumDefPts() < 3) return;
    const Pt3D p0 = dim.GetPts(0), p1 = dim.GetPts(1);
    Pt3D I = RADIAL_GetIntersection(dim);
    const Pt3D T = RADIAL_GetTextStart(dim, 2);
    // A near-horizontal radius has its knee on the circle point. The middle of the remaining run
    // stands in, so that the first leg keeps a length and the arrow a direction.
    if (samePoint(I, p1)) I = DIMEN_Mid(p1, T);
    Pt3D pts[5];
    long n = 0;
    // DrawRadial and RadialExplode pick these points by index, and leaderPoints checks their
    // number, so order and count for each kind must change in all of them together.
    switch (dim.Kind()) {
    case DIMKIND_RadiusOut:
    case DIMKIND_DiameterOut:
        pts[0] = p1, pts[1] = I, pts[2] = T;
        n = 3;
        break;
    case DIMKIND_RadiusIn:
        pts[0] = p0, pts[1] = p1, pts[2] = I, pts[3] = T;
        n = 4;
        break;
    case DIMKIND_DiameterIn:
        // The first point is the opposite end of the diameter: with centre (0,0) and circle point
        // (5,0) it is (-5,0).
        pts[0] = plus(p0, p0 - p1, 1), pts[1] = p0, pts[2] = p1, pts[3] = I, pts[4] = T;
        n = 5;
        break;
    default: return;
    }
    dim.AssignDPts(pts, 1, n);
}

double GetRadialValue(DimenClass& dim)
{
    double r = (defPt(dim, 1) - defPt(dim, 0)).length();
    EntData* parent = DIMEN_ParentOfKind(dim, RADIAL_ParentLink);
    if (parent != nullptr && parent->m_flags.type == ENT_ELLIPSE) {
        if (auto* e = dynamic_cast<EllipseClass*>(parent)) {
            Pt3D c, n, x;
            double major = 0, minor = 0;
            e->GetInfo(&c, &n, &x, &major, &minor);
            // A dimension on an ellipse shows the nearer of the two radii, not the distance
            // measured. With radii 10 and 6, a distance of 9 gives 10, and a tie at 8 gives the
            // minor one. The diameter kinds double the result.
            r = std::fabs(r - major) < std::fabs(r - minor) ? major : minor;
        }
    }
    return isDiameter(dim) ? 2 * r : r;
}

void RADIAL_PrefixDiameterSymb(const DimenClass& dim, char* text)
{
    // The new text is built apart, since the buffer is both source and target. What no longer fits
    // is cut off at the end, and the last byte is kept for the terminator.
    const std::string signed_ = std::string(1, isDiameter(dim) ? DIMEN_DiameterSign : 'R') + text;
    const size_t n = std::min(signed_.size(), size_t(DIMEN_TextRoom - 1));
    std::memcpy(text, signed_.data(), n);
    text[n] = 0;
}

namespace {

void positionBreakIn(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    const Pt3D T = RADIAL_GetTextStart(dim, 1);
    Pt3D d = DIMEN_Unit(defPt(dim, 1) - defPt(dim, 0));
    const double c = DIMEN_Dot(d, s.xAxis);
    // Text along the radius must not stand upside down, so a direction to the left, or one
    // straight down, is reversed: (-0.6,0.8) becomes (0.6,-0.8).
    if (c < 0 || (c < 0.0001 && DIMEN_Dot(d, s.yAxis) < 0)) d = d.neg();
    dim.SetTextAngle(V3_3PtAngle(s.xAxis, Pt3D(0, 0, 0), d, s.normal));
    Pt3D box[5];
    // Measured only after the angle is set, because the corners turn with the text.
    DIMEN_Box(dim, 0, box);
    // The sign from before the reversal decides the edge: on the left the text's end meets the
    // start point, on the right its beginning, so the text runs away from the centre.
    const Pt3D P = c < 0 ? DIMEN_Mid(box[2], box[3]) : DIMEN_Mid(box[0], box[1]);
    dim.TranslateTextPtr(-1, T - P);
}

// One box height up (Over) or down (Under).
void shiftByBoxHeight(DimenClass& dim, bool up)
{
    Pt3D box[5];
    // The edge from corner 0 to corner 1 gives both the height and the upward direction of turned
    // text. Without a box nothing is shifted.
    if (!DIMEN_Box(dim, 0, box)) return;
    dim.TranslateTextPtr(-1, up ? box[1] - box[0] : box[0] - box[1]);
}

void positionRadialText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    switch (s.textPlacement) {
    case 1: {
        dim.SetTextAngle(0);
        TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
        if (value == nullptr) return;
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        const double w = (c[3] - c[0]).length(), g = value->GetHeight(nullptr, 1) / 2;
        const Pt3D p2 = defPt(dim, 2);
        const Pt3D u = DIMEN_Unit(p2 - RADIAL_GetIntersection(dim));
        // A gap of half the text height separates text and leader. With width 20 and height 4,
        // text on the right begins 2 after the text point; text on the left begins 22 before it
        // and so ends 2 before it.
        const Pt3D A = DIMEN_Dot(u, s.xAxis) < 0 ? p2 - s.xAxis * (g + w) : p2 + s.xAxis * g;
        dim.TranslateTextPtr(-1, A - DIMEN_Mid(c[0], c[1]));
        break;
    }
    case 2: positionBreakIn(dim); break;
    case 3:
    case 4:
        // Over and under start from the break-in place and angle, and are then moved off the
        // radius line.
        positionBreakIn(dim);
        shiftByBoxHeight(dim, s.textPlacement == 3);
        break;
    default: break;
    }
}

void positionToleranceText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    const Pt3D T = RADIAL_GetTextStart(dim, 1);
    const double side = DIMEN_Dot(DIMEN_Unit(T - defPt(dim, 1)), s.xAxis);
    const auto [value, upper, lower] = DIMEN_GetToleranceTexts(dim);
    const short type = s.toleranceType;
    if ((type == 3 || type == 4 || type == 13) && value != nullptr && upper != nullptr && lower != nullptr) {
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        const Pt3D M = DIMEN_Mid(c[2], c[3]), V = c[1] - c[0];
        double ascent = 0;
        // The two tolerances are stacked at the value's right edge, one just above its middle and
        // the other just below, along the value's own upward direction so that turned text stacks
        // correctly.
        const double H = upper->GetHtInfo(&ascent, nullptr, 1);
        DIMEN_SetTextAnchor(upper, M + V * (0.1 * H));
        DIMEN_SetTextAnchor(lower, M - V * (1.1 * ascent));
        upper->Refresh();
        lower->Refresh();
    } else if (type == 5 && value != nullptr && upper != nullptr) {
        Pt3D c[5];
        DIMEN_TextCorners(value, c);
        const Pt3D V = c[1] - c[0];
        // The value's anchor is read here before the next line moves it; the other way round, both
        // limits would be placed from the shifted anchor.
        DIMEN_SetTextAnchor(upper, DIMEN_TextAnchor(value) - V);
        DIMEN_SetTextAnchor(value, DIMEN_TextAnchor(value) + V);
        upper->Refresh();
        value->Refresh();
    } else {
        return;
    }
    Pt3D K[5];
    DIMEN_Box(dim, 3, K);
    // The value and its tolerances together are larger than the value alone, so the group is set
    // against the start point afresh. That cancels the earlier shift over or under the line, which
    // is why it is repeated below.
    dim.TranslateTextPtr(-1, T - (side >= 0 ? DIMEN_Mid(K[0], K[1]) : DIMEN_Mid(K[2], K[3])));
    if (s.textPlacement == 4) shiftByBoxHeight(dim, false);
    if (s.textPlacement == 3) shiftByBoxHeight(dim, true);
}

void signedOtherUnitValue(DimenClass& dim, char* out)
{
    DIMEN_OtherUnitValue(dim, out);
    RADIAL_PrefixDiameterSymb(dim, out);
}

void setDualStackedText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    if (s.dimStandard != 7 && s.toleranceType != 11) return;
    const Pt3D T = RADIAL_GetTextStart(dim, 1);
    const double side = DIMEN_Dot(DIMEN_Unit(T - defPt(dim, 1)), s.xAxis);
    char other[DIMEN_TextRoom];
    signedOtherUnitValue(dim, other);
    // When no second text results, the placement made so far stands.
    if (DIMEN_PlaceDualBelow(dim, other) == nullptr) return;
    Pt3D G[5];
    DIMEN_Box(dim, 0, G);
    dim.TranslateTextPtr(-1, defPt(dim, 2) - (side >= 0 ? DIMEN_Mid(G[0], G[1]) : DIMEN_Mid(G[2], G[3])));
}

}  // namespace

// The steps build on each other: the value gets its full wording first, then the group is placed,
// then fraction, suffix and prefix are fitted to the boxes measured at that moment. Moving a step
// forward would make it measure text that is still to change or shift.
void RADIAL_PositionText(DimenClass& dim)
{
    const DimenStruct& s = dim.Settings();
    const short type = s.toleranceType;
    TextClass* value = dim.GetTextPtr(DIMEN_ItemValue);
    if (value != nullptr && (s.dimStandard == 6 || type == 12)) {
        char other[DIMEN_TextRoom];
        signedOtherUnitValue(dim, other);
        // The other unit is added to whatever the value reads now, so the value text must have
        // been written anew before each call, or a second bracket would follow the first.
        DIMEN_SetItemText(value, std::string(value->GetText()) + " [" + other + "]");
        value->Refresh();
    }
    positionRadialText(dim);
    positionToleranceText(dim);
    TextClass* top = dim.GetTextPtr(DIMEN_ItemNumerator);
    TextClass* bottom = dim.GetTextPtr(DIMEN_ItemDenominator);
    if ((dim.StackedFraction() || type == 10) && top != nullptr && bottom != nullptr) {
        // The fraction's digits are two thirds of the text height, 2 for a height of 3. The
        // heights are set before the box is measured.
        const double height = 0.6666 * dim.TextHeight(1);
        top->SetHeight(height, 1);
        bottom->SetHeight(height, 1);
        Pt3D K[5];
        DIMEN_Box(dim, 15, K);
        const Pt3D R = DIMEN_Mid(K[3], K[2]);
        const double H3 = top->GetHeight(nullptr, 1);
        DIMEN_SetTextAnchor(top, R + (K[2] - K[3]) * (0.1 * H3));
        DIMEN_SetTextAnchor(bottom, R + (K[3] - K[2]) * (1.1 * H3));
        top->Refresh();
        bottom->Refresh();
    }
    if (value == nullptr) return;
    // Side tells where the text lies from the leader: beside the text point that is judged by the
    // run from the knee, along the radius by the radius itself.
    const Pt3D L = s.textPlacement == 1 ? DIMEN_Unit(defPt(dim, 2) - RADIAL_GetIntersection(dim))
                                        : DIMEN_Unit(defPt(dim, 1) - defPt(dim, 0));
    const double side = DIMEN_Dot(L, s.xAxis);
    if (TextClass* suffix = dim.GetTextPtr(DIMEN_ItemSuffix)) {
        const double w5 = DIMEN_TextWidth(suffix);
        Pt3D K[5], v[5];
        DIMEN_PlaceSuffix(dim, suffix, value, K, v);
        // A suffix holding the break mark \P goes back by the value's width, to start under the
        // value. Any other suffix lengthens the line, so text on the left is pushed further left
        // to keep its end off the leader.
        if (std::strstr(suffix->GetText(), "\\P") != nullptr) dim.TranslateTextPtr(DIMEN_ItemSuffix, v[0] - v[3]);
        else if (side < 0) dim.TranslateTextPtr(-1, (K[0] - K[3]) * w5);
    }
    if (TextClass* prefix = dim.GetTextPtr(DIMEN_ItemPrefix)) {
        const double w6 = DIMEN_TextWidth(prefix);
        Pt3D K[5], v[5];
        DIMEN_Box(dim, 3, K);
        DIMEN_TextCorners(value, v);
        const double hb = (v[1] - v[0]).length();
        Pt3D P;
        if (type == 5) {
            P = DIMEN_Mid(K[0], K[1]) + (v[0] - v[1]) * (0.5 * hb);
        } else {
            if ((dim.StackedFraction() || type == 10) && value->GetText()[0] == 0)
                K[0] = K[0] - (v[3] - v[0]) * (0.1 * hb);
            V3ProjPtToLine(K[0], v[0], v[3], &P);
        }
        // The prefix takes its own width and a twentieth more as a gap.
        const Pt3D E = (v[3] - v[0]) * (1.05 * w6);
        DIMEN_SetTextAnchor(prefix, P - E);
        prefix->SetAngle(value->GetAngle());
        prefix->Refresh();
        // The mirror of the suffix case: text on the right gives way to the prefix, while on the
        // left the prefix already grows away from the leader.
        if (side >= 0) dim.TranslateTextPtr(-1, E);
    }
    setDualStackedText(dim);
}

namespace {

// The leader's display points (at most five) into p; their number.
// The leader's display points into p (five at the most), and whether there
// are as many as the kind's leader takes: three outside the circle, four
// for a radius inside it, five for a diameter inside it; false for a kind
// without a leader.
bool leaderPoints(const DimenClass& dim, Pt3D* p)
{
    // Limited to five, the size of the callers' arrays; missing display points count as none.
    const long n = dim.DisplayPts() != nullptr ? std::min<long>(dim.NumDisplayPts(), 5) : 0;
    for (long i = 0; i < n; ++i) p[i] = Pt3D(dim.DisplayPts()[i]);
    switch (dim.Kind()) {
    case DIMKIND_RadiusOut:
    case DIMKIND_DiameterOut: return n >= 3;
    case DIMKIND_RadiusIn: return n >= 4;
    case DIMKIND_DiameterIn: return n >= 5;
    default: return false;
    }
}

}  // namespace

void DrawRadial(DimenClass& dim, short mode)
{
    Pt3D p[5];
    if (!leaderPoints(dim, p)) return;
    switch (dim.Kind()) {
    case DIMKIND_RadiusOut:
    case DIMKIND_DiameterOut:
        // The first point passed is the one on the circle, the second the side the arrow comes
        // from. The diameter inside has two such points and so two arrows.
        DIMEN_DrawArrow(dim, p[0], p[1], mode);
        DIMEN_DrawPolyline(dim, p, 3);
        break;
    case DIMKIND_RadiusIn:
        DIMEN_DrawArrow(dim, p[1], p[0], mode);
        DIMEN_DrawPolyline(dim, p, 4);
        break;
    case DIMKIND_DiameterIn:
        DIMEN_DrawArrow(dim, p[0], p[1], mode);
        DIMEN_DrawArrow(dim, p[2], p[1], mode);
        DIMEN_DrawPolyline(dim, p, 5);
        break;
    default: return;
    }
    const short type = dim.ToleranceType();
    if (type != 7 && type != 8) return;
    Pt3D box[5];
    if (!DIMEN_Box(dim, 0x40, box)) return;
    // Type 7 frames the text with the closed outline, type 8 draws just the edge between corners 3
    // and 0.
    if (type == 7) DIMEN_DrawPolyline(dim, box, 5);
    else DIMEN_DrawSegment(dim, box[3], box[0]);
}

void RADIAL_UpdateOffsets(DimenClass& dim)
{
    if (dim.GetNumDefPts() != 3) return;
    const Pt3D I = RADIAL_GetIntersection(dim);
    // The reverse of the placing in RADIAL_AutoDimPts: circle point (3,4), knee (6,8) and text
    // point (8,8) give 5 and 2.
    dim.Settings().firstOffset = (I - dim.GetPts(1)).length();
    dim.Settings().nextOffset = (I - dim.GetPts(2)).length();
}

void RADIAL_ModifyOnePoint(DimenClass& dim, long which, const Pt3D& t)
{
    if (!DIMEN_IsDefPoint(dim, which)) return;
    dim.SetPts(which, dim.GetPts(which) + t);
    DimenStruct& s = dim.Settings();
    if (which == 2) {
        if (curview != nullptr)
            dim.SetPts(2, V3ProjPoint(dim.GetPts(2), curview->data.viewNorm, DIMEN_Unit(s.normal), dim.GetPts(0)));
        RADIAL_UpdateOffsets(dim);
    } else if (which == 1 && dim.GetNumDefPts() >= 3) {
        // The text point is rebuilt from the stored offsets, which are left as they are, so the
        // leader keeps its shape while it swings round the circle.
        const Pt3D d = DIMEN_Unit(dim.GetPts(1) - dim.GetPts(0));
        const double sigma = DIMEN_Dot(d, s.xAxis) > 0 ? 1 : -1;
        dim.SetPts(2, dim.GetPts(1) + d * s.firstOffset + s.xAxis * (sigma * s.nextOffset));
    }
}

void RadialModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
    if (DIMEN_PickedWhole(dim)) mode = 2;
    if (mode == 1) {
        const long count = dim.SelectPIdCount();
        bool firstPicked = false;
        // The picks may come in any order, so the circle point is looked for before anything
        // moves. Moving both would shift the text point a second time and change the stored
        // offsets.
        for (long i = 0; i < count; ++i) firstPicked = firstPicked || dim.SelectPIds()[i].id == 1;
        for (long i = 0; i < count; ++i) {
            const long k = dim.SelectPIds()[i].id;
            // The text point follows the circle point when both are picked.
            if (k == 2 && firstPicked) continue;
            RADIAL_ModifyOnePoint(dim, k, t);
        }
        // With nothing picked the drag moves the text.
        if (count == 0) RADIAL_ModifyOnePoint(dim, 2, t);
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformAll(dim, mode, m, points);
    }
    dim.Regen();
}

void RadialExplode(DimenClass& dim, qozList& out)
{
    // Only the leader is handed out here, from the same display points that are drawn; a leg with
    // an arrow goes out as one arrow segment.
    Pt3D p[5];
    if (!leaderPoints(dim, p)) return;
    switch (dim.Kind()) {
    case DIMKIND_RadiusOut:
    case DIMKIND_DiameterOut:
        DIMEN_AddArrowSegment(dim, p[0], p[1], true, out);
        DIMEN_AddSegment(dim, p[1], p[2], out);
        break;
    case DIMKIND_RadiusIn:
        DIMEN_AddArrowSegment(dim, p[1], p[0], true, out);
        DIMEN_AddSegment(dim, p[1], p[2], out);
        DIMEN_AddSegment(dim, p[2], p[3], out);
        break;
    case DIMKIND_DiameterIn:
        DIMEN_AddArrowSegment(dim, p[0], p[1], true, out);
        DIMEN_AddArrowSegment(dim, p[2], p[1], true, out);
        DIMEN_AddSegment(dim, p[2], p[3], out);
        DIMEN_AddSegment(dim, p[3], p[4], out);
        break;
    default: break;
    }
}
