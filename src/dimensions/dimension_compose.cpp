// Composition of dimension texts and the small operations through which
// every kind's layout moves, frees and refreshes its text slots.
#include "dimensions/dimension_compose.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_text.h"

namespace {

// Composes a dimension's value, fraction and tolerance texts. CalcText is the entry for automatic
// text: it drops stale slots, resets the remaining texts to the origin and the dimension's plane,
// then picks a layout by tolerance type. Most types take the value from AssignDimenText, which
// uses CalcFractionString for inline or stacked fractions; limits are written directly. The
// DimenClass methods further down move, replace, free and restyle the same slots in m_settings. A
// slot may be null at any time, so loops skip nulls and ensure makes a missing text before it is
// written.
constexpr short kFeetAndInches = 3;
constexpr double kFractionHeight = 0.6666;

// Pt3D's own product sets a length: this one scales.
Pt3D scaled(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }

bool validSlot(short slot) { return slot >= 0 && slot < DIMEN_TextSlots; }

void anchorAtOrigin(TextClass* t)
{
    if (t != nullptr && t->GetNumDefPts() > 0) t->SetPts(0, Pt3D(0, 0, 0));
}

Pt3D anchorOf(TextClass* t) { return t != nullptr && t->GetNumDefPts() > 0 ? t->GetPts(0) : Pt3D(0, 0, 0); }

void setAnchor(TextClass* t, const Pt3D& p)
{
    if (t == nullptr) return;
    if (t->GetNumDefPts() > 0) t->SetPts(0, p);
    else t->AssignPts(&p, 1);
}

// The four corners of the text's box at its anchor: 0 lower left, 1 upper
// left, 2 upper right, 3 lower right.
void cornersOf(TextClass* t, Pt3D* corners)
{
    // GetCornerPoints fills five points, so the buffer must hold five although only four are
    // passed on.
    Pt3D five[5];
    t->GetCornerPoints(0, anchorOf(t), five);
    for (int i = 0; i < 4; ++i) corners[i] = five[i];
}

// A tolerance or limit: a length with the tolerance decimals and zero flags.
std::string tolerance(DimenClass& d, double value)
{
    char text[DIMEN_TextRoom] = "";
    DIMEN_ValueToString(d.GetDisplayUnits(1), 0, value, 1, d.TolNumDecimals(), text, d.TolLeadingZeros(),
                        d.TolTrailingZeros());
    return text;
}

// Only the plus is added here; a negative value gets no prefix and relies on the number text for
// its sign. Zero counts as positive.
std::string deviation(DimenClass& d, double value) { return (value >= 0 ? "+" : "") + tolerance(d, value); }

// Keeps an existing text with its settings and makes an empty one only for an empty slot. The
// result can still be null, which callers check before writing.
TextClass* ensure(DimenClass& d, short slot)
{
    TextClass* t = d.GetTextPtr(slot);
    return t != nullptr ? t : d.SetTextStr(slot, "");
}

// Narrower than textKindOf below, which also lets placements 3 and 4 face the screen for
// horizontal dimensions.
bool screenText(const DimenClass& d)
{
    return d.TextPlacement() == 1 && (d.Settings().dimFlags & DIMFLAG_InPlane) == 0;
}

void asScreenText(TextClass* t)
{
    t->SetKind(TEXT_KindScreen);
    t->SetAngle(0);
}

// Zero becomes an empty string, so a half reads 1/2 and not 0 1/2.
std::string whole(long n) { return n != 0 ? std::to_string(n) : std::string(); }

// Feet with an apostrophe when there are any, then the inches 1 to 11.
std::string feetAndInches(long feet, long inches)
{
    std::string s;
    if (feet > 0) s = std::to_string(feet) + "'";
    if (inches >= 1 && inches <= 11) {
        if (!s.empty()) s += ' ';
        s += std::to_string(inches);
    }
    return s;
}

// The cast truncates toward zero, so the half is added by sign first: 2.5 gives 3 and -2.5 gives
// -3.
long roundHalfAway(double v) { return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

void copyOut(char* out, const std::string& s)
{
    // Cuts at DIMEN_FractionRoom - 1 characters to leave room for the terminator; each output
    // buffer must therefore have DIMEN_FractionRoom bytes.
    const size_t n = s.size() < size_t(DIMEN_FractionRoom - 1) ? s.size() : size_t(DIMEN_FractionRoom - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

}  // namespace

void CalcFractionString(double value, short units, short index, char* wholeOut, char* numerator, char* denominator,
                        bool feetInches)
{
    if (wholeOut == nullptr || numerator == nullptr || denominator == nullptr) return;
    if (units != kFeetAndInches) value = UNIT_ConvertTo(value, units);
    char num[16] = "", den[16] = "", rounded[16] = "";
    STR_DecToFraction(value, index, num, den, rounded);
    // The small additions keep a value just under a whole number from being truncated to the one
    // below. H is more generous than w: 11.9999995 gives w = 11 but h = 12.
    const long w = static_cast<long>(value + 1e-8);
    const long h = static_cast<long>(value + 1e-6 + 1e-8);
    std::string part;
    if (!feetInches) {
        part = whole(w);
        if (num[0] == 0) {
            // An empty numerator means there is no fraction to show. A rounded text of two or more
            // characters is taken as the whole part; otherwise the value is rounded here.
            if (std::strlen(rounded) > 1) {
                part = rounded;
                den[0] = 0;
            } else {
                part = std::to_string(roundHalfAway(value));
            }
        }
    } else if (num[0] != 0 || rounded[0] == 0) {
        // The whole inches by H, which a value a hair below a whole inch
        // already reaches: 12 - 5e-7 is a foot, not an empty whole part.
        if (h <= 11) part = h < 1 ? std::string() : whole(h % 12);
        else part = feetAndInches(h / 12, h % 12);
    } else {
        // The fraction rounded up to a whole inch.
        long inches = h % 12 + 1;
        long feet = h / 12;
        // Twelve inches must carry into the feet, since feetAndInches writes only 1 to 11. For
        // 11.99 rounded up, h = 11 gives inches = 12, which becomes 1 foot and 0 inches: "1'".
        if (inches == 12) {
            ++feet;
            inches = 0;
        }
        part = feetAndInches(feet, inches);
    }
    copyOut(wholeOut, part);
    copyOut(numerator, num);
    copyOut(denominator, den);
}

// Uses the same decimals and zero flags as the dimension's own value. Out must have room for the
// whole text, as no size is passed; a null argument returns 0 and writes nothing.
short DIMEN_GetStrFromValue(DimenClass* dim, double value, char* out)
{
    if (dim == nullptr || out == nullptr) return 0;
    DIMEN_ValueToString(dim->GetDisplayUnits(1), 0, value, 1, dim->DimNumDecimals(), out, dim->DimLeadingZeros(),
                        dim->DimTrailingZeros());
    return 1;
}

// With automatic text off, the user's wording is kept and only the anchor is reset. Otherwise one
// of three forms is written: inline fraction in one text, stacked fraction in three, or plain
// number. Also returns 0 when a numerator or denominator slot cannot be made.
short AssignDimenText(DimenClass& d)
{
    TextClass* value = ensure(d, DIMEN_ItemValue);
    if (value == nullptr) return 0;
    if (d.Settings().autoText != 0) {
        const double v = d.GetDimValue();
        const short units = d.GetDisplayUnits(1);
        const bool inchesAndFeet = units == kFeetAndInches;
        char w[DIMEN_FractionRoom], n[DIMEN_FractionRoom], m[DIMEN_FractionRoom];
        if (d.Settings().IsInlineFraction()) {
            CalcFractionString(v, units, d.DimNumDecimals(), w, n, m, inchesAndFeet);
            std::string s = w;
            // Whole "2", numerator "1" and denominator "2" give "2 1/2 "; without a numerator only
            // the whole part stays.
            if (n[0] != 0) {
                if (!s.empty()) s += ' ';
                s += std::string(n) + "/" + m + " ";
            }
            d.SetTextStr(DIMEN_ItemValue, s.c_str());
            // Read back from the slot, so that the calls below act on whatever text it holds after
            // SetTextStr.
            value = d.GetTextPtr(DIMEN_ItemValue);
            anchorAtOrigin(value);
            if (screenText(d)) asScreenText(value);
            value->Refresh();
        } else if (d.Settings().IsStackedFraction() || d.ToleranceType() == 10) {
            TextClass* top = ensure(d, DIMEN_ItemNumerator);
            TextClass* bottom = ensure(d, DIMEN_ItemDenominator);
            if (top == nullptr || bottom == nullptr) return 0;
            CalcFractionString(v, units, d.DimNumDecimals(), w, n, m, inchesAndFeet);
            value->SetText(w);
            top->SetText(n);
            bottom->SetText(m);
            // Set on each pass from the dimension's text height, not from the items' present
            // height, so repeated calls do not shrink them further.
            const double height = kFractionHeight * d.TextHeight(1);
            top->SetHeight(height, 1);
            bottom->SetHeight(height, 1);
            for (TextClass* t : {value, top, bottom}) {
                anchorAtOrigin(t);
                if (screenText(d)) asScreenText(t);
                t->Refresh();
            }
        } else {
            char text[DIMEN_TextRoom] = "";
            // Angles bypass the display units: they are written with fixed arguments, while
            // lengths go through DIMEN_LengthValueText.
            if (d.Kind() == DIMKIND_Angular)
                DIMEN_ValueToString(1, 0, v, 2, d.DimNumDecimals(), text, d.DimLeadingZeros(), d.DimTrailingZeros());
            else
                DIMEN_LengthValueText(d, units, v, text);
            value->SetText(text);
        }
    }
    anchorAtOrigin(d.GetTextPtr(DIMEN_ItemValue));
    return 1;
}

void DimenClass::CalcText()
{
    if (m_settings.autoText == 0) return;
    // Must precede the switch: AssignDimenText may need the two slots again, as for tolerance type
    // 10, and then makes them anew.
    if (!StackedFraction()) {
        FreeTextPtr(DIMEN_ItemNumerator);
        FreeTextPtr(DIMEN_ItemDenominator);
    }
    // The dual text is dropped on every pass; DIMEN_PlaceDualBelow creates it again when one is
    // wanted.
    FreeTextPtr(DIMEN_ItemDual);
    for (TextClass* t : m_settings.UsedTextSlots()) {
        if (t == nullptr) continue;
        anchorAtOrigin(t);
        // The layouts below measure the value's corners, so angle and plane are reset before
        // anything is placed.
        t->SetAngle(0);
        t->Info().normal = m_settings.normal;
        t->Info().xAxis = m_settings.xAxis;
        t->Info().yAxis = m_settings.yAxis;
    }
    switch (m_settings.toleranceType) {
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        AssignDimenText(*this);
        FreeTextPtr(DIMEN_ItemUpper);
        FreeTextPtr(DIMEN_ItemLower);
        break;
    case 2: {
        AssignDimenText(*this);
        if (TextClass* t = GetTextPtr(DIMEN_ItemValue)) {
            // The magnitude is used because the plus-minus sign already covers both directions;
            // tolLower plays no part in this type.
            const std::string s = std::string(t->GetText()) + " " + DIMEN_PlusMinusSign +
                                  tolerance(*this, std::fabs(m_settings.tolUpper));
            SetTextStr(DIMEN_ItemValue, s.c_str());
            anchorAtOrigin(GetTextPtr(DIMEN_ItemValue));
        }
        FreeTextPtr(DIMEN_ItemUpper);
        FreeTextPtr(DIMEN_ItemLower);
        break;
    }
    case 3:
    case 4:
    case 13: {
        AssignDimenText(*this);
        TextClass* upper = ensure(*this, DIMEN_ItemUpper);
        TextClass* lower = ensure(*this, DIMEN_ItemLower);
        if (upper == nullptr || lower == nullptr) break;
        upper->SetText(deviation(*this, m_settings.tolUpper).c_str());
        lower->SetText(deviation(*this, m_settings.tolLower).c_str());
        if (TextClass* value = GetTextPtr(DIMEN_ItemValue)) {
            Pt3D c[4];
            cornersOf(value, c);
            // Both deviations start on the value's right edge. Upper is anchored 0.75 of the edge
            // above the lower right corner, lower 1.35 down from the upper right, thus 0.35 below
            // the box. For a box 2 high that is 1.5 up and 0.7 down.
            setAnchor(upper, c[3] + scaled(c[2] - c[3], 0.75));
            setAnchor(lower, c[2] + scaled(c[3] - c[2], 1.35));
        }
        break;
    }
    case 5: {
        TextClass* first = ensure(*this, DIMEN_ItemValue);
        TextClass* second = ensure(*this, DIMEN_ItemUpper);
        if (first != nullptr && second != nullptr) {
            const double v = GetDimValue();
            // Limits replace the value and reuse its slot: v = 10 with tolUpper 0.2 and tolLower
            // -0.1 puts 10.2 in the value slot and 9.9 in the upper one. The lower slot is then
            // unused and freed.
            first->SetText(tolerance(*this, v + m_settings.tolUpper).c_str());
            second->SetText(tolerance(*this, v + m_settings.tolLower).c_str());
            setAnchor(first, Pt3D(0, 0, 0));
            Pt3D c[4];
            cornersOf(first, c);
            setAnchor(second, anchorOf(first) + (c[2] - c[3]));
        }
        FreeTextPtr(DIMEN_ItemLower);
        break;
    }
    case 6: {
        if (TextClass* first = ensure(*this, DIMEN_ItemValue)) {
            const double v = GetDimValue();
            // Both limits share one text, so the other two slots are freed; 10 with 0.2 and -0.1
            // reads as 10.2, a dash and 9.9.
            const std::string s = tolerance(*this, v + m_settings.tolUpper) + " - " +
                                  tolerance(*this, v + m_settings.tolLower);
            first->SetText(s.c_str());
            setAnchor(first, Pt3D(0, 0, 0));
        }
        FreeTextPtr(DIMEN_ItemUpper);
        FreeTextPtr(DIMEN_ItemLower);
        break;
    }
    default:
        break;
    }
}

void DimenClass::StackedFraction(short on)
{
    if (on != 0) m_settings.dimFlags |= DIMFLAG_Stacked;
    else m_settings.dimFlags = static_cast<uint16_t>(m_settings.dimFlags & ~DIMFLAG_Stacked);
}

// Slot -1 moves every text in use, another valid slot just that one, and anything else is ignored.
// Slots at or beyond textSlotsInUse are not reached.
void DimenClass::TranslateTextPtr(short slot, const Pt3D& offset)
{
    if (slot != -1 && !validSlot(slot)) return;
    for (short i = 0; i < m_settings.textSlotsInUse; ++i) {
        if (slot != -1 && i != slot) continue;
        TextClass* t = m_settings.textItems[i];
        if (t == nullptr) continue;
        if (t->GetNumDefPts() > 0) {
            t->Translate(offset);
        } else {
            // A text with no point yet counts as lying at the origin, so it receives its first
            // point at the offset itself.
            setAnchor(t, anchorOf(t) + offset);
            t->Refresh();
        }
    }
}

// The former text is not deleted here; a caller that replaces one must free it or take it over
// first. Storing null leaves the record of used slots unchanged.
void DimenClass::SetTextPtr(short slot, TextClass* text)
{
    if (!validSlot(slot)) return;
    m_settings.textItems[slot] = text;
    if (text != nullptr) m_settings.NoteTextSlot(slot);
}

void DimenClass::FreeTextPtr(short slot)
{
    if (!validSlot(slot)) return;
    delete m_settings.textItems[slot];
    // Nulling the slot prevents a second delete and lets ensure make a new text there later. The
    // count of slots in use does not shrink.
    m_settings.textItems[slot] = nullptr;
}

namespace {

unsigned char textKindOf(const DimenClass& d)
{
    const unsigned char p = d.TextPlacement();
    if ((p == 1 && (d.Settings().dimFlags & DIMFLAG_InPlane) == 0) || ((p == 3 || p == 4) && d.Kind() == DIMKIND_Horizontal))
        return TEXT_KindScreen;
    return TEXT_KindPlane;
}

}  // namespace

void DimenClass::SetTextAngle(double degrees)
{
    const unsigned char kind = textKindOf(*this);
    for (TextClass* t : m_settings.UsedTextSlots()) {
        if (t == nullptr) continue;
        t->SetAngle(degrees);
        t->SetKind(kind);
        if (t->IsTrueType()) t->SetHorizontal(0);
    }
}

void DimenClass::UpdateFonts()
{
    const unsigned char kind = textKindOf(*this);
    double angle = 0;
    // The angle of the first existing text is taken for all, so texts that had drifted apart turn
    // together again.
    for (TextClass* t : m_settings.UsedTextSlots())
        if (t != nullptr) {
            angle = t->GetAngle();
            break;
        }
    for (TextClass* t : m_settings.UsedTextSlots()) {
        if (t == nullptr) continue;
        t->SetKind(kind);
        t->SetAngle(angle);
        t->SetTextType(m_settings.font);
        t->SetStyle(m_settings.style);
        t->SetHeight(m_settings.textHeight, 1);
    }
    const short type = m_settings.toleranceType;
    // Has to follow the loop, which resets every height. Because the percentage applies to the
    // setting, it does not accumulate: 0.5 of height 3 is 1.5 after each call.
    if (m_settings.tolTextPercent != 1 && (type == 3 || type == 4 || type == 13) && GetTextPtr(0) != nullptr &&
        GetTextPtr(1) != nullptr && GetTextPtr(2) != nullptr) {
        GetTextPtr(1)->SetHeight(m_settings.tolTextPercent * m_settings.textHeight, 1);
        GetTextPtr(2)->SetHeight(m_settings.tolTextPercent * m_settings.textHeight, 1);
    }
}
