// The layout of a GD&T frame: the anchor at the end of the leader's
// shoulder, the size callout on the shoulder's line, the compartment widths
// from the texts of both rows, and each row's texts in their compartments.
// Every text is measured once per layout: the widths are taken up front
// and reused by every compartment test and placement.
#include <algorithm>
#include <string>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/prefs.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_layout.h"
#include "dimensions/gdt_symbols.h"
#include "platform/fonts.h"
#include "platform/g2d.h"

namespace {

// Symbols sit this share of their height above the line's middle.
constexpr double kSymbolLift = 0.15;
// Below this squared length the leader has no direction.
constexpr double kNoDirection = 1e-14;

// Works along unit axes, so the distances passed in are drawing lengths. GDT_PositionTextItems
// fills the widths before anything is placed; an empty slot keeps width 0 and adds nothing to a
// sum.
struct Placer {
    DimenClass& dim;
    Pt3D x, y;
    double width[GDTSLOT_Count] = {};
    short symbolFont = 0;

    TextClass* item(short slot) const { return dim.GetTextPtr(slot); }
    double w(short slot) const { return slot >= 0 && slot < GDTSLOT_Count ? width[slot] : 0; }

    // Puts the slot's text at `at`, centred on its line, and advances `at`
    // by the larger of the minimum and the text's width.
    double place(short slot, Pt3D& at, double minimum = 0)
    {
        // An empty slot leaves `at` where it is, even when a minimum is given.
        TextClass* t = item(slot);
        if (t == nullptr) return 0;
        const double h = t->GetHtInfo(nullptr, nullptr, 1);
        // The lift is only for symbols set among text of another font. With h = 10 a symbol's
        // point lies 5 - 1.5 = 3.5 below the line, other text 5 below it.
        const double lift = t->GetTextType() == symbolFont && symbolFont != dim.GetFont() ? kSymbolLift * h : 0;
        const Pt3D ref = at - DIMEN_Along(y, 0.5 * h - lift);
        t->AssignPts(&ref, 1);
        const double advance = std::max(minimum, w(slot));
        at = at + DIMEN_Along(x, advance);
        return advance;
    }
    // Shifts a text from where it stands, so it must follow `place`, which sets the point afresh.
    // The running position of the row is not affected.
    bool offset(short slot, double dx, double dy)
    {
        TextClass* t = item(slot);
        if (t == nullptr) return false;
        t->SetPts(0, t->GetPts(0) + DIMEN_Along(x, dx) + DIMEN_Along(y, dy));
        return true;
    }
    double sum(short from, short to) const
    {
        double s = 0;
        for (short k = from; k <= to; ++k) s += w(k);
        return s;
    }
};

// A and D: the ascent's and descent's shares of the text height in the
// dimension's font; the stick font has no descent.
void ascentShares(const DimenClass& dim, double h, double* a, double* d)
{
    *a = h;
    *d = 0;
    // The full height as ascent and no descent, set above, is also the answer when the font
    // reports no usable metrics.
    if (dim.GetFont() == TEXT_StickFont) return;
    // At least one pixel is asked for, however small the text. The font stays selected after the
    // call.
    SYS_SetFont(dim.GetFont(), std::max<short>(1, TEXT_GetPixelHeight(h)), dim.GetStyle());
    short pa = 0, pd = 0;
    SYS_CurFontInfo(&pa, &pd);
    // Guards the division below. With 15 pixels of ascent, 5 of descent and h = 8, A becomes 6 and
    // D 2.
    if (pa + pd <= 0) return;
    *a = h * pa / double(pa + pd);
    *d = h - *a;
}

// Sets the callout's texts one after another from a gap of H / 3 past the anchor. `drop` receives
// the distance from the shoulder's line down to the frame's top edge; the result is the callout's
// length, which includes the gap even when no text is placed.
double callout(Placer& p, const GDTDimData& g, const Pt3D& anchor, double H, double A, double D, double* drop)
{
    Pt3D at = anchor + DIMEN_Along(p.x, H / 3);
    *drop = D + A / 2;
    p.place(GDTSLOT_Repeat, at);
    p.place(GDTSLOT_Feature, at);
    switch (g.tolFormat) {
    case 1: p.place(GDTSLOT_Value, at); break;
    case 2:
        p.place(GDTSLOT_Value, at);
        p.place(GDTSLOT_Tol1, at);
        break;
    case 6:
        p.place(GDTSLOT_Tol1, at);
        p.place(GDTSLOT_Tol2, at);
        break;
    // Format 13 is the value followed by the stacked pair that format 5 shows alone.
    case 13: p.place(GDTSLOT_Value, at); [[fallthrough]];
    case 5: {
        TextClass* t3 = p.item(GDTSLOT_Tol1);
        TextClass* t4 = p.item(GDTSLOT_Tol2);
        if (t3 != nullptr && t4 != nullptr) {
            // The stacked lines align on their decimal separators.
            const double w3 = GDT_TextWidthToDecimalPoint(*t3), w4 = GDT_TextWidthToDecimalPoint(*t4);
            // The line with the shorter part before its separator starts further right. With w3 =
            // 12 and w4 = 20 the upper line moves by 8, and both separators end 20 from `at`.
            const double m = std::max(w3, w4);
            Pt3D upper = at + DIMEN_Along(p.x, m - w3) + DIMEN_Along(p.y, A / 2);
            Pt3D lower = at + DIMEN_Along(p.x, m - w4) - DIMEN_Along(p.y, A / 2);
            p.place(GDTSLOT_Tol1, upper);
            p.place(GDTSLOT_Tol2, lower);
            at = at + DIMEN_Along(p.x, std::max(p.w(GDTSLOT_Tol1), p.w(GDTSLOT_Tol2)));
        }
        *drop += A / 2;
        break;
    }
    default: break;
    }
    p.place(GDTSLOT_MinMaxAvg, at);
    p.place(GDTSLOT_TolType, at);
    p.place(GDTSLOT_Reference, at);
    // `at` has moved along x only, so this distance is the width used.
    return (at - anchor).length();
}

// The widths of the compartments of both rows; the frame's width.
double compartments(const Placer& p, GDTDimData& g, double A)
{
    // Each width is the larger need of the two rows, so their dividing lines fall in the same
    // places. With A = 6, a first row of 4 + 10 and a second of 0 + 12 give a tolerance width of
    // 14 + 3 = 17. The symbol width must be set before the call.
    const short R = GDTSLOT_RowStep;
    g.toleranceWidth = std::max(p.w(9) + p.w(10), p.w(9 + R) + p.w(10 + R)) + A / 2;
    g.modifierWidth = std::max(p.w(11) + p.w(12), p.w(11 + R) + p.w(12 + R)) + A / 4;
    g.projZoneWidth = 0;
    // Texts in these slots claim room only in a row whose projTolZone is 1.
    for (short r = 0; r < 2; ++r)
        if (g.featureRows[r].projTolZone == 1)
            g.projZoneWidth = std::max(g.projZoneWidth, p.w(13 + R * r) + p.w(14 + R * r) + A / 4);
    double width = g.symbolWidth + g.toleranceWidth + g.modifierWidth + g.projZoneWidth;
    // A datum compartment is sized only when the one before it was.
    for (short j = 0; j < 3; ++j) {
        const short s = static_cast<short>(GDTSLOT_Datum + GDTSLOT_DatumStep * j);
        // A datum has four slots. The highest one reached is 15 + 8 + 19 + 3 = 45, the last of the
        // frame.
        const double q = std::max(p.sum(s, s + 3), p.sum(s + R, s + R + 3));
        // Later datums keep the zero width from GDT_InitCellData, even if they hold text.
        if (!(q > 0)) break;
        g.datumWidth[j] = q + A;
        width += g.datumWidth[j];
    }
    return width;
}

void rows(Placer& p, GDTDimData& g, double A)
{
    const short n = g.RowCount();
    const bool composite = g.frmStyle == 3;
    // The cell origin is the frame's top left corner, and a row is 2 * A high, so its middle line
    // runs A lower.
    Pt3D start = g.cellOrigin - DIMEN_Along(p.y, A);
    for (short r = 0; r < n; ++r) {
        const short b = static_cast<short>(GDTSLOT_RowStep * r);
        const auto s = [b](int slot) { return static_cast<short>(slot + b); };
        Pt3D at = start;
        p.place(s(GDTSLOT_Symbol), at, g.symbolWidth);
        // Centres the symbol in its compartment: a width of 10 in 18 moves it by 4. In style 3 the
        // first row's symbol also goes down by A, onto the line between the two rows, as it serves
        // both.
        p.offset(s(GDTSLOT_Symbol), (g.symbolWidth - p.w(s(GDTSLOT_Symbol))) / 2, composite && r == 0 ? -A : 0);
        // `cell` keeps the compartment's left edge. Each next compartment is reached from it by
        // the stored width, not from where the texts ended, so the columns of both rows line up.
        Pt3D cell = at;
        p.place(s(GDTSLOT_TolShape), at);
        p.place(s(GDTSLOT_Tolerance), at);
        // Half of the A / 2 padding in the tolerance width, leaving the same margin on both sides.
        p.offset(s(GDTSLOT_TolShape), A / 4, 0);
        p.offset(s(GDTSLOT_Tolerance), A / 4, 0);
        cell = at = cell + DIMEN_Along(p.x, g.toleranceWidth);
        p.place(s(GDTSLOT_MatCond), at);
        p.place(s(GDTSLOT_ModOther), at);
        cell = at = cell + DIMEN_Along(p.x, g.modifierWidth);
        p.place(s(GDTSLOT_ProjZone), at);
        p.place(s(GDTSLOT_ProjHeight), at);
        // The extra A / 2 is half of each datum's padding. It stays in `cell`, so the second and
        // third datums start with the same margin.
        cell = at = cell + DIMEN_Along(p.x, A / 2 + g.projZoneWidth);
        for (short k = 0; k < 4; ++k) p.place(s(GDTSLOT_Datum + k), at);
        cell = at = cell + DIMEN_Along(p.x, g.datumWidth[0]);
        for (short k = 4; k < 8; ++k) p.place(s(GDTSLOT_Datum + k), at);
        at = cell + DIMEN_Along(p.x, g.datumWidth[1]);
        for (short k = 8; k < 12; ++k) p.place(s(GDTSLOT_Datum + k), at);
        start = start - DIMEN_Along(p.y, g.rowHeight);
        // In style 3 the second row begins to the right of the shared symbol compartment.
        if (composite) start = start + DIMEN_Along(p.x, g.symbolWidth);
    }
}

}  // namespace

// Has to run before the compartments are sized, since sizing stops at the first empty datum and
// leaves the later widths as they are.
void GDT_InitCellData(GDTDimData& g)
{
    g.cellOrigin = Pt3D(0, 0, 0);
    g.symbolWidth = g.toleranceWidth = g.modifierWidth = g.projZoneWidth = 0;
    g.datumWidth[0] = g.datumWidth[1] = g.datumWidth[2] = 0;
    g.rowHeight = 0;
}

// Measures by putting the shortened text into the item and then restoring the whole one, so the
// item changes during the call. "12.50" is measured as "12." and "7" as "7.", which lets the two
// be aligned.
double GDT_TextWidthToDecimalPoint(TextClass& text)
{
    const char separator = PREFS_CommaAsDecimal() ? ',' : '.';
    const std::string whole = text.GetText();
    std::string cut = whole;
    const size_t at = cut.find(separator);
    if (at == std::string::npos) cut += separator;
    else cut.erase(at + 1);
    text.SetText(cut.c_str());
    const double w = text.GetTextWidth();
    text.SetText(whole.c_str());
    return w;
}

Pt3D GDT_LeaderStartPt(const DimenClass& dim, double* direction)
{
    // Without points both ends fall on the origin; with one, the elbow falls on the arrow point.
    const Pt3D p0 = dim.GetNumDefPts() > 0 ? dim.GetPts(0) : Pt3D(0, 0, 0);
    const Pt3D p1 = dim.GetNumDefPts() > 1 ? dim.GetPts(1) : p0;
    const Pt3D v = p1 - p0;
    // The cosine between leader and x axis, of which only the sign chooses the side. A leader from
    // (0, 0) to (-3, 4) gives -0.6 and a shoulder to the left; an upright or zero-length one gives
    // 0 and goes right.
    const double s = DIMEN_Dot(v, v) < kNoDirection ? 0 : DIMEN_Dot(DIMEN_Unit(v), DIMEN_Unit(dim.Settings().xAxis));
    if (direction != nullptr) *direction = s;
    const double L = dim.ArrowLeader(1);
    return p1 + DIMEN_Along(dim.Settings().xAxis, s >= 0 ? L : -L);
}

void GDT_CalcDisplayPts(DimenClass& dim)
{
    if (dim.GetNumDefPts() < 2) {
        dim.AssignDPts(nullptr, 0, 0);
        return;
    }
    const Pt3D pts[3] = {dim.GetPts(0), dim.GetPts(1), GDT_LeaderStartPt(dim, nullptr)};
    dim.AssignDPts(pts, 0, 3);
}

void GDT_PositionTextItems(DimenClass& dim)
{
    GDTDimData* g = dim.Settings().gdtData;
    if (g == nullptr) return;
    Placer p{dim, DIMEN_Unit(dim.Settings().xAxis), DIMEN_Unit(dim.Settings().yAxis)};
    p.symbolFont = GDT_GetFontId();
    // Has to come before the callout and the compartments, which read these widths and not the
    // texts.
    for (short slot = 0; slot < GDTSLOT_Count; ++slot)
        if (TextClass* t = dim.GetTextPtr(slot)) p.width[slot] = t->GetTextWidth();

    const double H = dim.TextHeight(1);
    double A = 0, D = 0;
    ascentShares(dim, H, &A, &D);
    double s = 0;
    const Pt3D anchor = GDT_LeaderStartPt(dim, &s);
    double drop = 0, calloutWidth = 0;
    // With the callout suppressed, its length and the drop stay 0.
    if (g->suppress == 0) calloutWidth = callout(p, *g, anchor, H, A, D, &drop);

    GDT_InitCellData(*g);
    const bool composite = g->frmStyle == 3;
    // Without a callout the shoulder meets the middle of the frame's left or right side: the top
    // lies A above it for a single row, 2 * A for the two rows of style 3.
    if (g->suppress == 0) g->cellOrigin = anchor - DIMEN_Along(p.y, drop);
    else g->cellOrigin = anchor + DIMEN_Along(p.y, composite ? 2 * A : A);
    g->rowHeight = 2 * A;
    g->symbolWidth = 1.5 * g->rowHeight;
    const double frame = compartments(p, *g, A);

    // Leftwards, the longer of callout and frame ends at the anchor.
    const double U = std::max(frame, calloutWidth);
    // The callout is already placed, so its texts are moved; the rows are not, so moving the cell
    // origin is enough. With a frame of 60 and a callout of 40 both start 60 left of the anchor.
    if (U > 0 && s < 0) {
        for (short slot = GDTSLOT_Repeat; slot <= GDTSLOT_Reference; ++slot) p.offset(slot, -U, 0);
        g->cellOrigin = g->cellOrigin - DIMEN_Along(p.x, U);
    }
    rows(p, *g, A);
    for (short slot = 0; slot < GDTSLOT_Count; ++slot)
        if (TextClass* t = dim.GetTextPtr(slot)) t->Refresh();
}

short GDT_Regen(DimenClass& dim)
{
    GDTDimData* g = dim.Settings().gdtData;
    if (g == nullptr) return 0;
    // Comes first because the callout chooses its texts by this value, and replaces one read from
    // a document. The texts must be rebuilt before they can be measured and placed.
    g->tolFormat = dim.ToleranceType();
    GDT_CalcDisplayPts(dim);
    GDT_SetTextItems(dim);
    GDT_PositionTextItems(dim);
    return 1;
}
