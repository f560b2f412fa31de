// The text items of a GD&T frame: numbers by the dimension's formatter,
// words in the dimension's font, symbols as one character of the symbol
// font, each in its fixed slot.
#include <cstdio>
#include <string>

#include "annotation/text.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_layout.h"
#include "dimensions/gdt_symbols.h"

namespace {

// Symbols are drawn a little larger than the words beside them.
constexpr double kSymbolScale = 1.2;

// Indexed by minMaxAvg - 1, so 1 gives " MIN" and 4 gives " THRU". The leading space keeps the
// word apart from the value before it.
constexpr const char* kMinMaxAvg[] = {" MIN", " MAX", " AVG", " THRU"};

// Formats a value in the dimension's first display unit with its decimals. tolZeros picks which
// pair of zero settings applies, the tolerance's or the dimension's own.
std::string number(const DimenClass& dim, double value, bool tolZeros)
{
    char out[DIMEN_TextRoom] = "";
    DIMEN_ValueToString(dim.GetDisplayUnits(1), 0, value, 1, dim.DimNumDecimals(), out,
                        tolZeros ? dim.TolLeadingZeros() : dim.DimLeadingZeros(),
                        tolZeros ? dim.TolTrailingZeros() : dim.DimTrailingZeros());
    return out;
}

void text(DimenClass& dim, short slot, const std::string& s) { dim.SetTextStr(slot, s.c_str()); }

// A symbol text; false when the id has none (the slot stays empty).
bool symbol(DimenClass& dim, short slot, short id)
{
    // The frame code lookups give -1 for a code without a symbol, so callers pass their result
    // straight in and need no test of their own.
    const char* s = GDT_CharId2Str(id);
    if (id < 0 || s == nullptr) return false;
    TextClass* t = dim.SetTextStr(slot, s);
    if (t == nullptr) return false;
    t->SetTextType(GDT_GetFontId());
    // Scales the height the item already has, so the symbol follows the size of the words: a
    // height of 2.5 becomes 3.0.
    t->SetHeight(t->GetHeight(nullptr, 1) * kSymbolScale, 1);
    return true;
}

void callout(DimenClass& dim, const GDTDimData& g)
{
    // A quantity of 0 or 1 leaves the slot empty; 4 gives "4X ".
    if (g.repeatQty > 1) {
        char s[16];
        std::snprintf(s, sizeof s, "%dX ", g.repeatQty);
        text(dim, GDTSLOT_Repeat, s);
    }
    symbol(dim, GDTSLOT_Feature, GDT_FeatureSymbol(g.feature));
    switch (g.tolFormat) {
    case 1: text(dim, GDTSLOT_Value, number(dim, g.value, false)); break;
    case 2:
        text(dim, GDTSLOT_Value, number(dim, g.value, false));
        text(dim, GDTSLOT_Tol1, std::string(1, DIMEN_PlusMinusSign) + number(dim, g.tol1, true));
        break;
    // Formats 5 and 6 have no nominal value. Both numbers are written as sizes, hence with the
    // dimension's zero settings and not the tolerance's.
    case 5:
        text(dim, GDTSLOT_Tol1, number(dim, g.tol1, false));
        text(dim, GDTSLOT_Tol2, number(dim, g.tol2, false));
        break;
    case 6:
        text(dim, GDTSLOT_Tol1, number(dim, g.tol1, false));
        text(dim, GDTSLOT_Tol2, " - " + number(dim, g.tol2, false));
        break;
    case 13:
        text(dim, GDTSLOT_Value, number(dim, g.value, false));
        text(dim, GDTSLOT_Tol1, "+" + number(dim, g.tol1, true));
        text(dim, GDTSLOT_Tol2, "-" + number(dim, g.tol2, true));
        break;
    default: break;
    }
    if (g.minMaxAvg >= 1 && g.minMaxAvg <= 4) text(dim, GDTSLOT_MinMaxAvg, kMinMaxAvg[g.minMaxAvg - 1]);
    symbol(dim, GDTSLOT_TolType, GDT_TolTypeSymbol(g.tolType));
    if (g.reference != 0) text(dim, GDTSLOT_Reference, " REF");
}

// Fills the slots of one feature row. In a composite frame the rows after the first share its
// symbol, so they are written without one and their geomCharac is not tested. Elsewhere a
// geomCharac of -1 skips the whole row.
void row(DimenClass& dim, const GDTFeatureData& f, short r, bool composite)
{
    // Rows have the same slot layout, shifted by GDTSLOT_RowStep per row.
    const short b = static_cast<short>(GDTSLOT_RowStep * r);
    if (r == 0 || !composite) {
        if (f.geomCharac == -1) return;
        symbol(dim, static_cast<short>(GDTSLOT_Symbol + b), GDT_GeomCharacSymbol(f.geomCharac));
    }
    if (f.tolShape == 1) symbol(dim, static_cast<short>(GDTSLOT_TolShape + b), GDTSYM_Diameter);
    std::string tol = number(dim, f.tolerance, true);
    // A unit basis extends the tolerance text: 0.1 with length 100 gives "0.1 / 100" for type 1,
    // and type 2 adds the second length, as in "0.1 / 100 X 100".
    const GDTIntervalData& u = f.unitBasis;
    if (u.intervalType == 1 || u.intervalType == 2) tol += " / " + number(dim, u.length1, false);
    if (u.intervalType == 2) tol += " X " + number(dim, u.length2, false);
    text(dim, static_cast<short>(GDTSLOT_Tolerance + b), tol);
    symbol(dim, static_cast<short>(GDTSLOT_MatCond + b), GDT_MatCondSymbol(f.matCond));
    symbol(dim, static_cast<short>(GDTSLOT_ModOther + b), GDT_ModOtherSymbol(f.modOther));
    // The height is written only once its symbol is in place, so it cannot stand alone in the
    // frame.
    if (f.projTolZone == 1 && symbol(dim, static_cast<short>(GDTSLOT_ProjZone + b), GDTSYM_ProjTolZone))
        text(dim, static_cast<short>(GDTSLOT_ProjHeight + b), number(dim, f.projHeight, true));
    for (short j = 0; j < 3; ++j) {
        const GDTDatumRefs& d = f.datums[j];
        // A datum left out ends the row's datums: a later one cannot stand
        // without the ones before it.
        if (d.layout == -1) break;
        // Each datum takes four slots in a row: first letter, its modifier, second letter, its
        // modifier.
        const short s = static_cast<short>(GDTSLOT_Datum + b + GDTSLOT_DatumStep * j);
        text(dim, s, d.ref1);
        symbol(dim, static_cast<short>(s + 1), GDT_MatCondSymbol(d.matCond1));
        // Layout 2 is the two-letter datum, such as "A - B"; other layouts end after the first
        // letter.
        if (d.layout != 2) continue;
        text(dim, static_cast<short>(s + 2), std::string(" - ") + d.ref2);
        symbol(dim, static_cast<short>(s + 3), GDT_MatCondSymbol(d.matCond2));
    }
}

}  // namespace

void GDT_SetTextItems(DimenClass& dim)
{
    const GDTDimData* g = dim.Settings().gdtData;
    if (g == nullptr) return;
    // Slots are freed first because the code below skips items that do not apply, and a skipped
    // slot would otherwise keep its old text.
    for (short slot = 0; slot < DIMEN_TextSlots; ++slot) dim.FreeTextPtr(slot);
    // suppress hides the callout alone; the feature rows are still written.
    if (g->suppress == 0) callout(dim, *g);
    const short rows = g->RowCount();
    for (short r = 0; r < rows; ++r) row(dim, g->featureRows[r], r, g->frmStyle == 3);
}
