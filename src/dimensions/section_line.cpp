// The section line dimension: its display points, the labels of the three
// kinds and both styles, the view's name, drawing, moving and explosion.
#include "dimensions/section_line.h"

#include <cmath>
#include <cstring>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/dimension_text.h"
#include "display/view.h"
#include "entities/core/links.h"

namespace {

// The first four points run arrow, line, arrow for style 0; the last two are the arrow ends on the
// opposite side, which the other styles use.
constexpr long kSectionPoints = 6;
// The labels of a two-point line in style 0 stand this many pixels apart
// from the arrows on screen.
constexpr double kLabelPixels = 15;
// The longest label that names the view.
constexpr size_t kNamingLabel = 3;

// The direction the arrows stand in from the line, before the flip.
Pt3D arrowDirection(const DimenClass& dim, const Pt3D& p0, const Pt3D& p2)
{
    const DimenStruct& s = dim.Settings();
    switch (dim.Kind()) {
    case DIMKIND_SectionHorizontal: return DIMEN_Unit(s.yAxis);
    case DIMKIND_SectionVertical: return DIMEN_Unit(s.xAxis);
    // The perpendicular to the line within the dimension's plane. For a line along (1,0,0) in the
    // xy plane it is (0,1,0); drawing the line the other way round turns it over.
    default: return DIMEN_Unit(((p2 - p0) ^ (s.xAxis ^ s.yAxis)).neg());
    }
}

struct Box {
    Pt3D c[5];
};

Box boxOf(TextClass* t)
{
    Box b;
    // A label without a point yet is measured at the origin. That is harmless because the callers
    // use only differences between corners.
    t->GetCornerPoints(0, t->GetNumDefPts() > 0 ? t->GetPts(0) : Pt3D(0, 0, 0), b.c);
    return b;
}

// Both labels, their angles set to 0; false when one is missing.
bool labels(DimenClass& dim, TextClass** first, TextClass** second)
{
    *first = dim.GetTextPtr(0);
    *second = dim.GetTextPtr(1);
    // On false the angles are left alone. On true the callers can measure the labels unturned.
    if (*first == nullptr || *second == nullptr || dim.GetNumDefPts() < 3) return false;
    (*first)->SetAngle(0);
    (*second)->SetAngle(0);
    return true;
}

// The sign of the label side: -1, +1 flipped, reversed for the styles
// other than 0.
double sideSign(const DimenClass& dim)
{
    double s = SECTION_IsFlipped(dim) ? 1 : -1;
    if (dim.Settings().sectionStyle != 0) s = -s;
    return s;
}

}  // namespace

SectionDimen::SectionDimen()
{
    m_flags.SetSubType(DIMKIND_SectionVertical);
    // The defaults' tolerance type would read as a flip.
    SECTION_SetFlip(*this, 0);
}

SectionDimen::SectionDimen(const DimenStruct* settings) : DimenClass(settings)
{
    m_flags.SetSubType(DIMKIND_SectionVertical);
    SECTION_SetFlip(*this, 0);
    DIMSetDimensionLayer(this);
}

short SectionDimen::SetFlipDirection(short flip) { return SECTION_SetFlip(*this, flip); }

short SectionDimen::DirectionIsFlipped() const { return SECTION_IsFlipped(*this); }

short SECTION_SetFlip(DimenClass& dim, short flip)
{
    // The flip has no field of its own: it lives in the tolerance type as 0 or 1, and the former
    // state is read before it is overwritten, to be returned.
    const short old = SECTION_IsFlipped(dim);
    dim.Settings().toleranceType = flip != 0 ? 1 : 0;
    return old;
}

bool SECTION_Points(const DimenClass& dim, Pt3D* pts)
{
    if (dim.GetNumDefPts() < 3) return false;
    const Pt3D p0 = dim.GetPts(0), p2 = dim.GetPts(2);
    // A flip turns the step round, so every arrow end changes sides at once. For a horizontal line
    // from (0,0) to (10,0) with y axis (0,1) and offset 2, points 0 and 3 are (0,2) and (10,2),
    // points 4 and 5 are (0,-2) and (10,-2). The caller's array must hold six points.
    const double len = SECTION_IsFlipped(dim) ? -dim.Settings().firstOffset : dim.Settings().firstOffset;
    const Pt3D step = DIMEN_Along(arrowDirection(dim, p0, p2), len);
    pts[0] = p0 + step;
    pts[1] = p0;
    pts[2] = p2;
    pts[3] = p2 + step;
    pts[4] = p0 - step;
    pts[5] = p2 - step;
    return true;
}

void SectionCalcDisplayPts(DimenClass& dim, short)
{
    // No points clears the display points.
    Pt3D pts[kSectionPoints];
    dim.AssignDPts(pts, 0, SECTION_Points(dim, pts) ? kSectionPoints : 0);
}

void SECTION_NameView(DimenClass& dim)
{
    EntData* view = DIMEN_ChildOfKind(dim, LINK_AUXVIEW_DIMENSION);
    if (view == nullptr || DIMEN_Hooks().autoNameView == nullptr) return;
    char label[DIMEN_ItemChars + 8] = "";
    dim.GetText(label);
    // A label such as A-A still names the view, while a longer one leaves its name as it is. An
    // empty label passes the test too.
    if (std::strlen(label) <= kNamingLabel) DIMEN_Hooks().autoNameView(view, label);
}

short RegenSectionDimen(DimenClass& dim)
{
    // The display points are renewed before the labels are placed, and the view is named whatever
    // the kind.
    SectionCalcDisplayPts(dim, 900);
    switch (dim.Kind()) {
    case DIMKIND_SectionHorizontal: SectionPositionHorizontalText(dim); break;
    case DIMKIND_SectionVertical: SectionPositionVerticalText(dim); break;
    default: SectionPosition2PtText(dim); break;
    }
    SECTION_NameView(dim);
    return 1;
}

void SECTION_PlaceLabels(DimenClass& dim, const Pt3D& first, const Pt3D& second)
{
    const Pt3D at[2] = {first, second};
    for (short i = 0; i < 2; ++i) {
        TextClass* t = dim.GetTextPtr(i);
        // A missing label does not keep the other from being placed.
        if (t == nullptr) continue;
        t->AssignPts(&at[i], 1);
        t->Refresh();
    }
}

void SectionPositionHorizontalText(DimenClass& dim)
{
    TextClass *t0, *t1;
    if (!labels(dim, &t0, &t1)) return;
    const DimenStruct& st = dim.Settings();
    const Box b = boxOf(t0);
    const double s = sideSign(dim), off = st.firstOffset;
    const bool flipped = SECTION_IsFlipped(dim) != 0;
    double g = 1.2 * (b.c[1] - b.c[0]).length();
    const double tw = (b.c[2] - b.c[1]).length();
    const Pt3D &x = st.xAxis, &y = st.yAxis;
    // The function holds g by reference, so the changes to g made after it still count when it is
    // called at the end.
    auto at = [&](const Pt3D& e) {
        // With offset 10 and text height 5, g is 6: unflipped, the label point is 2 along y from
        // the line's end. Flipped, g turns to -6 and the point is at -8.
        if (st.sectionStyle == 0) return e - DIMEN_Along(y, s * (0.5 * off - 0.5 * g)) + DIMEN_Along(x, tw / 2);
        return e - DIMEN_Along(y, s * (g + off)) - DIMEN_Along(x, tw / 2);
    };
    if (st.sectionStyle == 0 && flipped) g = -g;
    if (st.sectionStyle != 0 && flipped) g = 0.224;
    SECTION_PlaceLabels(dim, at(dim.GetPts(0)), at(dim.GetPts(2)));
}

void SectionPositionVerticalText(DimenClass& dim)
{
    TextClass *t0, *t1;
    if (!labels(dim, &t0, &t1)) return;
    const DimenStruct& st = dim.Settings();
    const Box b = boxOf(t0);
    const double s = sideSign(dim), off = st.firstOffset;
    double tw = (b.c[3] - b.c[0]).length();
    const double th = (b.c[3] - b.c[2]).length();
    const Pt3D &x = st.xAxis, &y = st.yAxis;
    // Tells whether the label reads along the x axis or against it, as its width then extends to
    // the other side of its point.
    const double along = DIMEN_Dot(DIMEN_Unit(b.c[3] - b.c[0]), DIMEN_Unit(x));
    Pt3D shift;
    if (along >= 0 && st.sectionStyle == 0) {
        if (s > 0) tw = -tw;
        // This centres the label on the middle of the arrow. With offset 10 and width 4 it spans 3
        // to 7 unflipped and -7 to -3 flipped.
        shift = DIMEN_Along(x, -s * (0.5 * off - 0.5 * tw)) + DIMEN_Along(y, th / 2);
    } else if (along >= 0) {
        // On the left the width is added so that the label ends at the arrow's end: offset 10 and
        // width 4 give -14 to -10. On the right it begins there, from 10 to 14.
        const double f = s >= 0 ? tw : 0;
        shift = DIMEN_Along(x, -s * (f + off)) - DIMEN_Along(y, th / 2);
    } else {
        shift = DIMEN_Along(x, -s * (off + tw)) - DIMEN_Along(y, th / 2);
    }
    SECTION_PlaceLabels(dim, dim.GetPts(0) + shift, dim.GetPts(2) + shift);
}

Pt3D SECTION_LabelBeside(TextClass* label, const Pt3D& end, double s, double offset, const Pt3D& u)
{
    const Box b = boxOf(label);
    const double tw = (b.c[3] - b.c[0]).length(), th = (b.c[1] - b.c[0]).length();
    // The point lies offset away from the line's end, against u for a positive s, and half a text
    // height down the label's own side edge, so that the label is centred on the arrow's axis.
    Pt3D at = end - DIMEN_Along(u, s * offset) + DIMEN_Along(b.c[0] - b.c[1], th / 2);
    const double reads = DIMEN_Dot(DIMEN_Unit(b.c[3] - b.c[0]), u);
    // A label that would run into the line is set back by its width.
    if ((reads >= 0 && s > 0) || (reads < 0 && s < 0)) at = at + DIMEN_Along(b.c[0] - b.c[3], tw);
    return at;
}

void SectionPosition2PtText(DimenClass& dim)
{
    TextClass *t0, *t1;
    if (!labels(dim, &t0, &t1)) return;
    const DimenStruct& st = dim.Settings();
    const Pt3D p0 = dim.GetPts(0), p2 = dim.GetPts(2);
    if (st.sectionStyle != 0) {
        const double s = SECTION_IsFlipped(dim) ? 1 : -1;
        // This is the arrow direction without its reversal, so the labels land at points 4 and 5
        // of SECTION_Points, where the arrows of these styles end, flipped or not.
        const Pt3D u = (p2 - p0) ^ (st.xAxis ^ st.yAxis);
        SECTION_PlaceLabels(dim, SECTION_LabelBeside(t0, p0, s, st.firstOffset, DIMEN_Unit(u)),
                            SECTION_LabelBeside(t1, p2, s, st.firstOffset, DIMEN_Unit(u)));
        return;
    }
    Pt3D d[kSectionPoints];
    // The result needs no check, since labels() has already made sure of three definition points.
    SECTION_Points(dim, d);
    const Pt3D h0 = V3AffComb(0.6, d[1], d[0]), h1 = V3AffComb(0.6, d[2], d[3]);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (curview != nullptr) {
        curview->ModToWin(h0, &x0, &y0);
        curview->ModToWin(h1, &x1, &y1);
    }
    const double apart = std::hypot(x1 - x0, y1 - y0);
    // Both label points on one window point (or no view to measure in):
    // there is no direction to space them along, so they stay where the
    // arrows put them.
    if (curview == nullptr || !(apart > 0) || !std::isfinite(apart)) {
        SECTION_PlaceLabels(dim, h0, h1);
        return;
    }
    // The share of the line that makes 15 pixels: 0.1 for ends 150 pixels apart.
    double k = kLabelPixels / apart;
    // The sign makes both labels move towards smaller window y, or towards larger x on a level
    // line, whichever end was drawn first.
    if (y0 > y1 || (y0 == y1 && x1 > x0)) k = -k;
    const double x0s = x0 - (x1 - x0) * k, y0s = y0 - (y1 - y0) * k;
    // The second label is moved relative to the first one's new place. For a level line from x 0
    // to 150, k is -0.1: the first goes to 15 and the second to 163.5.
    const double x1s = x1 + (x0s - x1) * k, y1s = y1 + (y0s - y1) * k;
    Pt3D a, b;
    curview->WinToMod(x0s, y0s, &a.x, &a.y, &a.z);
    curview->WinToMod(x1s, y1s, &b.x, &b.y, &b.z);
    SECTION_PlaceLabels(dim, a, b);
}

void DrawSection(DimenClass& dim, short mode)
{
    // With fewer than six display points nothing is drawn, as both styles index into the full set.
    if (dim.NumDisplayPts() < kSectionPoints) return;
    const DPt3D* dp = dim.DisplayPts();
    Pt3D d[kSectionPoints];
    for (long i = 0; i < kSectionPoints; ++i) d[i] = Pt3D(dp[i]);
    if (dim.Settings().sectionStyle == 0) {
        DIMEN_DrawArrow(dim, d[1], d[0], mode);
        DIMEN_DrawArrow(dim, d[2], d[3], mode);
        DIMEN_DrawPolyline(dim, d, 4);
        // The thick strokes at the ends of the cutting line.
        const Pt3D run = d[2] - d[1];
        // A twentieth of the line to each side of its end: on a line of 100 each stroke is 10
        // long.
        const Pt3D tenth(run.x * 0.05, run.y * 0.05, run.z * 0.05);
        if (DIMEN_DrawCalls().penWidth != nullptr) DIMEN_DrawCalls().penWidth(2);
        DIMEN_DrawSegment(dim, d[1] - tenth, d[1] + tenth);
        DIMEN_DrawSegment(dim, d[2] + tenth, d[2] - tenth);
        // The width goes back to 1 before returning, or whatever is drawn next would be thick too.
        if (DIMEN_DrawCalls().penWidth != nullptr) DIMEN_DrawCalls().penWidth(1);
        return;
    }
    // The other styles draw their arrows on the opposite side of the line, with the outer point
    // passed first.
    DIMEN_DrawArrow(dim, d[4], d[1], mode);
    DIMEN_DrawArrow(dim, d[5], d[2], mode);
    const Pt3D line[4] = {d[4], d[1], d[2], d[5]};
    DIMEN_DrawPolyline(dim, line, 4);
}

void SectionModify(DimenClass& dim, short mode, const Matrix4& m, Pt3D* points)
{
    const unsigned char wasDeleted = dim.m_flags.deleted;
    const long picked = dim.SelectPIdCount();
    // With no points, all three picked or no list of picks, the dimension moves as a whole. This
    // also keeps the list from being read when it is null.
    if (dim.GetNumDefPts() == 0 || picked == 3 || dim.SelectPIds() == nullptr) mode = 2;
    bool slid = false;
    if (mode == 1 && picked > 0) {
        const long id = dim.SelectPIds()[0].id;
        // Only the first pick decides, and the middle point stands for the whole line.
        if (id == 1) {
            mode = 2;
        } else if ((id == 0 || id == 2) && dim.GetNumDefPts() >= 3) {
            // An end slides along the line: it grows or shrinks and keeps
            // its direction.
            const Pt3D p0 = dim.GetPts(0), p2 = dim.GetPts(2);
            Pt3D foot = dim.GetPts(id) + DIMEN_Translation(m);
            // With ends (0,0) and (10,0), dragging the second by (3,4) gives (13,0). A line of no
            // length has no direction to keep, so its end moves freely.
            if ((p2 - p0).length() > 0) V3ProjPtToLine(foot, p0, p2, &foot);
            dim.SetPts(id, foot);
            slid = true;
        }
    }
    if (mode == 2 || mode == 3) DIMEN_TransformAll(dim, mode, m, points);
    if (slid) {
        // Regenerated as if deleted, so that nothing hears of the change
        // until the drag is over; its dependants are not marked.
        dim.SetDeleted(1);
        dim.Regen();
        // The saved flag is put back, not cleared, so a dimension that was already deleted stays
        // so.
        dim.SetDeleted(wasDeleted);
        return;
    }
    DIMEN_RegenAfterModify(dim, mode);
}

void SectionExplode(DimenClass& dim, qozList& out)
{
    Pt3D d[kSectionPoints];
    // The display points only show that there is something to explode; the geometry is worked out
    // afresh from the definition points.
    if (dim.NumDisplayPts() == 0 || !SECTION_Points(dim, d)) return;
    DIMEN_AddArrowSegment(dim, d[0], d[1], true, out);
    DIMEN_AddArrowSegment(dim, d[2], d[3], false, out);
    DIMEN_AddSegment(dim, d[1], d[2], out);
}
