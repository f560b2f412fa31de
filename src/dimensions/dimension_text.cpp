// The value text of dimensions.
#include "dimensions/dimension_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "base/expression.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"

// Turns dimension values into text and typed text back into values, and carries both over a change
// of units. DIMEN_ValueToString formats a number and DIMEN_LengthValueText puts a one-entry memo
// before it. SetText splits typed text into the dimension's items, with '#' standing for the
// measured value, and GetText joins them again. DIMEN_GetDimensionValue reads the value that
// drives geometry, asking the equationOf hook first if one is set. The unit functions at the end
// use all of these and must read a driving value before its units or text are replaced. The hooks
// are one shared object, created on first use.
DimensionHooks& DIMEN_Hooks()
{
    static DimensionHooks hooks;
    return hooks;
}

namespace {

constexpr size_t kRoom = DIMEN_TextRoom;
constexpr char kFeetInchSeparator = static_cast<char>(0xD1);
constexpr short kFeetAndInches = 3;
constexpr short kSignSymbols = 3;

// Cuts text that does not fit and always terminates: ten characters into a room of 8 leave seven
// and the zero. `room` must be at least 1, as room - 1 would wrap around at 0.
void copyBounded(char* out, const std::string& text, size_t room)
{
    const size_t n = text.size() < room - 1 ? text.size() : room - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

bool isSeparator(char c) { return c == '.' || c == ','; }

std::string formatLength(short units, short symbols, double value, short decimals)
{
    char text[UNIT_StringSize] = "";
    UNIT_ConvertToString(value, units, symbols, decimals, text);
    std::string s = text;
    // Below a foot, feet and inches are written with their zero feet, as an
    // architect reads them: 0'-6".
    if (units == kFeetAndInches && symbols != 0 && value != 0 && s.find('\'') == std::string::npos) {
        const size_t start = s.find_first_not_of(' ');
        if (start != std::string::npos) {
            // A minus sign stays in front, so the zero feet go in after it and not before.
            const size_t at = s[start] == '-' ? start + 1 : start;
            s.insert(at, std::string("0'") + kFeetInchSeparator);
        }
    }
    return s;
}

// `decimals` selects a form rather than a plain digit count. 0, 1 and 2 give degrees, minutes and
// seconds; from 3 on the angle is decimal with two digits fewer, so 3 gives one decimal and 6
// gives four.
std::string formatAngle(double value, short decimals)
{
    char text[64] = "";
    if (decimals <= 2) {
        // Whole degrees, with minutes, with seconds; zero parts dropped.
        const unsigned flags = (decimals == 1 ? 1u : decimals == 2 ? 2u : 0u) | 4u;
        STR_FormatAngle(value, flags, text, short(sizeof text));
        return text;
    }
    char number[UNIT_StringSize] = "";
    UNIT_ConvertToString(value, UNIT_Degree, 0, short(decimals - 2), number);
    return number;
}

}  // namespace

// Writes at most DIMEN_TextRoom characters with the terminator, so `out` must have that room. The
// formatted text is stripped of leading blanks first, because the zero rules below look at fixed
// positions.
void DIMEN_ValueToString(short units, short showSymbol, double value, short format, short decimals, char* out,
                         short leadingZeros, short trailingZeros)
{
    if (out == nullptr) return;
    out[0] = 0;
    // A count outside 0 to 6 becomes 0 and is not clamped to the nearest limit: 7 gives no
    // decimals, not six.
    if (decimals < 0 || decimals > 6) decimals = 0;
    if (units == -1) units = UNIT_GetDefUnits();
    short symbols = (showSymbol != 0 || units == kFeetAndInches) ? kSignSymbols : 0;
    // Feet and inches keep their symbols even when none are asked for, since feet could not be
    // told from inches otherwise. Below 12 there are just inches, so the bare number will do;
    // without symbols formatLength adds no zero feet either.
    if (units == kFeetAndInches && showSymbol == 0 && std::fabs(value) < 12) symbols = 0;
    std::string s = format == 2 ? formatAngle(value, decimals) : formatLength(units, symbols, value, decimals);
    const size_t first = s.find_first_not_of(' ');
    s = first == std::string::npos ? std::string() : s.substr(first);
    if (s.empty()) return;
    if (leadingZeros == 0) {
        // Only a zero that stands before the decimal separator goes: 0 stays
        // "0" and 0'-6" keeps its feet.
        if (s.size() >= 2 && s[0] == '0' && isSeparator(s[1])) s.erase(0, 1);
        else if (s.size() >= 3 && s[0] == '-' && s[1] == '0' && isSeparator(s[2])) s.erase(1, 1);
    }
    // "12.500" becomes "12.5", and "3.000" loses its zeros and then its point to give "3". The
    // search for a point protects whole numbers: 100 must not become 1. A degree sign is taken off
    // first, since it would hide the zeros, and put back afterwards.
    if (trailingZeros == 0 && s.find('.') != std::string::npos) {
        const bool degree = s.back() == DIMEN_DegreeSign;
        if (degree) s.pop_back();
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.size() > 1 && s.back() == '.') s.pop_back();
        if (degree) s.push_back(DIMEN_DegreeSign);
    }
    // With both kinds of zeros dropped, "0.00" is first ".00" and then just ".". It is written as
    // "0" in metric units and ".0" in the others.
    if (s == ".") s = UNIT_IsMetric(units) ? "0" : ".0";
    copyBounded(out, s, kRoom);
}

namespace {

// Compares bits, not values: 0 and -0 differ, since their texts may differ, and a NaN matches
// itself, which == would deny.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Remembers the last text in the dimension and reuses it while everything that shapes it is the
// same. Whatever else comes to affect the text must join both the comparison and the stored
// fields, or stale text is shown.
void DIMEN_LengthValueText(DimenClass& d, short units, double value, char* out)
{
    if (out == nullptr) return;
    if (units == UNIT_Document) units = UNIT_GetDefUnits();
    const short decimals = d.DimNumDecimals(), leading = d.DimLeadingZeros(), trailing = d.DimTrailingZeros();
    // Units whose text is more than a number go straight to the formatter and leave the memo
    // alone.
    if (!UNIT_NumberOnlyText(units)) {
        DIMEN_ValueToString(units, 0, value, 1, decimals, out, leading, trailing);
        return;
    }
    DimenClass::ValueTextMemo& memo = d.ValueText();
    // The decimal separator is a preference and not part of the dimension, so it has to be part of
    // the key.
    const bool comma = PREFS_CommaAsDecimal();
    if (memo.known && memo.units == units && memo.decimals == decimals && memo.leadingZeros == leading &&
        memo.trailingZeros == trailing && memo.comma == comma && sameBits(memo.value, value)) {
        // Copies the memo's whole array, whatever the length of the text, so `out` needs at least
        // that much room.
        std::memcpy(out, memo.text, sizeof memo.text);
        return;
    }
    DIMEN_ValueToString(units, 0, value, 1, decimals, out, leading, trailing);
    // A text too long for the memo is formatted every time.
    memo.known = std::strlen(out) < sizeof memo.text;
    if (!memo.known) return;
    memo.comma = comma;
    memo.units = units;
    memo.decimals = decimals;
    memo.leadingZeros = leading;
    memo.trailingZeros = trailing;
    memo.value = value;
    std::memcpy(memo.text, out, sizeof memo.text);
}

// Splits at the last '#': "2X # TYP" gives the prefix "2X ", the value "#" and the suffix " TYP".
// Text without '#' becomes the value and leaves the other two empty; null gives a bare "#". Each
// output needs DIMEN_TextRoom characters.
void DIMEN_ParseString(const char* text, char* value, char* prefix, char* suffix)
{
    if (value == nullptr || prefix == nullptr || suffix == nullptr) return;
    std::strcpy(value, "#");
    prefix[0] = suffix[0] = 0;
    if (text == nullptr) return;
    const std::string s(text, strnlen(text, kRoom - 1));
    const size_t hash = s.rfind('#');
    if (hash == std::string::npos) {
        copyBounded(value, s, kRoom);
        return;
    }
    copyBounded(prefix, s.substr(0, hash), kRoom);
    copyBounded(suffix, s.substr(hash + 1), kRoom);
}

// How the text is split depends on the kind of dimension. The result is what the last SetTextStr
// returned, so it may be the upper or suffix item and not the value; null text changes nothing.
TextClass* DimenClass::SetText(const char* text)
{
    if (text == nullptr) return nullptr;
    char typed[kRoom];
    copyBounded(typed, std::string(text, strnlen(text, kRoom - 1)), kRoom);
    const unsigned char kind = Kind();
    if (DIMEN_IsBalloonKind(kind) && kind != 90 && kind != 91) return SetTextStr(DIMEN_ItemValue, typed);
    if (kind == 90 || kind == 91) {
        // "A|B" puts "A" into the value and "B" into the upper item. Without a bar, the upper item
        // keeps its old text.
        if (char* bar = std::strchr(typed, '|')) {
            *bar = 0;
            SetTextStr(DIMEN_ItemValue, typed);
            return SetTextStr(DIMEN_ItemUpper, bar + 1);
        }
        return SetTextStr(DIMEN_ItemValue, typed);
    }
    if (DIMEN_IsSectionKind(kind)) {
        SetTextStr(DIMEN_ItemValue, typed);
        return SetTextStr(DIMEN_ItemUpper, typed);
    }
    if (kind == 102) return SetTextStr(DIMEN_ItemValue, typed);
    char value[kRoom], prefix[kRoom], suffix[kRoom];
    DIMEN_ParseString(typed, value, prefix, suffix);
    // A text containing '#' shows the measured value; any other replaces it. This overwrites
    // autoText, so a caller that sets a formatted number has to save the flag first, as
    // adjustFileUnits does.
    m_settings.autoText = std::strchr(value, '#') != nullptr ? 1 : 0;
    SetTextStr(DIMEN_ItemValue, value);
    SetTextStr(DIMEN_ItemPrefix, prefix[0] != 0 ? prefix : nullptr);
    return SetTextStr(DIMEN_ItemSuffix, suffix[0] != 0 ? suffix : nullptr);
}

void DimenClass::GetText(char* out) const
{
    if (out == nullptr) return;
    std::string s;
    auto item = [this](short index) -> std::string {
        const TextClass* t = GetTextPtr(index);
        return t != nullptr ? std::string(t->GetText()) : std::string();
    };
    const unsigned char kind = Kind();
    // An automatic value is written as "#" and not as its current number, so handing the result to
    // SetText keeps the dimension automatic.
    if (kind == 90 || kind == 91) s = item(DIMEN_ItemValue) + "|" + item(DIMEN_ItemUpper);
    else if (DIMEN_IsBalloonKind(kind) || DIMEN_IsSectionKind(kind) || kind == 102) s = item(DIMEN_ItemValue);
    else s = item(DIMEN_ItemPrefix) + (m_settings.autoText != 0 ? std::string("#") : item(DIMEN_ItemValue)) +
             item(DIMEN_ItemSuffix);
    // Whatever a document or an exchange file put into the items, the full
    // text keeps within its buffer.
    copyBounded(out, s, DIMEN_FullTextChars + 1);
}

// Gives the measured value unless the dimension drives geometry and has a value item. Only then
// are an equation or the typed text read and halveDiameter applied, to kinds 94 and 95. *valueText
// is set in either case, to null if there is no such item.
double DIMEN_GetDimensionValue(DimenClass* dim, TextClass** valueText, short halveDiameter)
{
    if (valueText != nullptr) *valueText = nullptr;
    if (dim == nullptr) return 0;
    double value = dim->GetDimValue();
    TextClass* item = dim->GetTextPtr(DIMEN_ItemValue);
    if (valueText != nullptr) *valueText = item;
    if ((dim->Settings().dimFlags & DIMFLAG_Driving) == 0 || item == nullptr) return value;
    const unsigned char kind = dim->Kind();
    char text[kRoom] = "";
    if (DIMEN_Hooks().equationOf == nullptr || !DIMEN_Hooks().equationOf(dim, text)) {
        // Without an equation, a driving dimension whose text is the
        // automatic one drives to what it measures, to the last digit: its
        // shown text is rounded to its decimals and would move the geometry
        // by the rounding.
        if (dim->Settings().autoText != 0)
            return (kind == 94 || kind == 95) && halveDiameter != 0 ? value / 2 : value;
        copyBounded(text, item->GetText(), kRoom);
    }
    // Blanks the radius letter and the diameter sign, leaving the number beside them in its place.
    for (char* c = text; *c != 0; ++c)
        if (*c == 'R' || *c == DIMEN_DiameterSign) *c = ' ';
    char lines[20][STR_TokenSize];
    short count = 0;
    STR_ParseStr(text, lines, &count, "", 20);
    if (count <= 0) return 0;
    for (short i = 0; i < count; ++i) {
        // Only digits and . - + , / * reach the evaluator: a typed value,
        // never a name or a command.
        std::string kept;
        for (const char* c = lines[i]; *c != 0; ++c)
            if ((*c >= '0' && *c <= '9') || std::strchr(".-+,/*", *c) != nullptr) kept.push_back(*c);
        if (kept.empty()) continue;
        double evaluated = 0;
        // The first line that evaluates wins; a line left as "3/4" gives 0.75. If none does,
        // `value` is still the measured one.
        if (EXPEVAL_Expression(kept.c_str(), nullptr, &evaluated, false) == 1 && std::isfinite(evaluated)) {
            value = evaluated;
            // Lengths are typed in the current unit and have to be converted; angles have no such
            // unit and are taken as evaluated.
            if (dim->Kind() != DIMKIND_Angular) value = UNIT_ConvertFrom(value, -1);
            break;
        }
    }
    if ((kind == 94 || kind == 95) && halveDiameter != 0) value /= 2;
    return value;
}

namespace {

struct KindName {
    unsigned char kind;
    unsigned string;
};
constexpr KindName kKindNames[] = {
    {76, 4323}, {77, 3932}, {78, 3933}, {79, 3934}, {80, 3935}, {82, 3936},  {83, 3937},  {84, 3938},
    {85, 3940}, {86, 3942}, {87, 3943}, {88, 3944}, {89, 3945}, {90, 3939},  {91, 3941},  {92, 3947},
    {93, 3948}, {94, 3949}, {95, 3950}, {96, 3951}, {97, 3952}, {98, 3953},  {99, 3954},  {100, 3955},
    {101, 3956}, {102, 3957}, {103, 3946}, {104, 3958}, {105, 3959}, {106, 5307},
};
constexpr const char* kDimensionName = "Dimension";
constexpr size_t kNameRoom = 64;

}  // namespace

// Falls back to "Dimension" for a kind missing from the table. `out` needs room for 64 characters;
// when it is null, the fixed name is returned instead.
const char* DIMEN_SubTypeToStr(unsigned char kind, char* out)
{
    if (out == nullptr) return kDimensionName;
    std::strcpy(out, kDimensionName);
    for (const KindName& row : kKindNames)
        if (row.kind == kind) copyBounded(out, ISTR_Text(row.string), kNameRoom);
    return out;
}

namespace {

bool isAngular(const DimenClass& d) { return d.Kind() == DIMKIND_Angular; }
bool isDriving(const DimenClass& d) { return (d.Settings().dimFlags & DIMFLAG_Driving) != 0; }

void regenDetached(DimenClass& d)
{
    // The length kind follows its curve through its links; the others are
    // regenerated from their own points.
    if (d.Kind() == DIMKIND_Length) {
        d.Regen();
        return;
    }
    // The links are set aside for the regeneration and put back straight afterwards, so the
    // dimension stays attached to its geometry.
    SmartStruct* links = d.Links();
    d.SetLinks(nullptr);
    d.Regen();
    d.SetLinks(links);
}

// A unit change moves many dimensions at once: the window is repainted
// once, after all of them, rather than each erased and drawn in turn.
void repaintWindow()
{
    if (ENT_Hooks().invalidRect != nullptr) ENT_Hooks().invalidRect(ENT_CurrentWindow(), 0, 0, -1, -1);
}

// The driving dimensions after `after` (all when null) converted to the
// document's unit; whether one of them is shown.
bool adjustFileUnits(EntData* after)
{
    if (thelist == nullptr) return false;
    EntListElement* el = thelist->GetFirst();
    if (after != nullptr) {
        while (el != nullptr && el->Data() != after) el = el->Next();
        if (el != nullptr) el = el->Next();
    }
    const short unit = UNIT_GetDefUnits();
    bool shownChanged = false;
    for (; el != nullptr; el = el->Next()) {
        DimenClass* d = DIMEN_Cast(el->Data());
        if (d == nullptr || d->m_flags.deleted != 0 || isAngular(*d) || !isDriving(*d)) continue;
        const short typedIn = d->Settings().displayUnits;
        // Dimensions already in the document's unit are skipped, so running this twice converts
        // nothing twice.
        if (typedIn == unit) continue;
        // The typed value is read in the units it was typed in.
        double value = 0;
        // DIMEN_GetDimensionValue converts by the current unit, so the current unit is switched
        // for that one call and put back at once. A 25.4 typed in millimetres is thus read as that
        // length and written as 1 in a document in inches, not as 25.4 inches.
        const bool canSwap = prefs != nullptr && prefs->unitGroup != nullptr && typedIn > 0;
        if (canSwap) prefs->unitGroup->UnitType = typedIn;
        value = DIMEN_GetDimensionValue(d, nullptr, 0);
        if (canSwap) prefs->unitGroup->UnitType = unit;
        d->SetDisplayUnits(unit);
        char text[kRoom] = "";
        DIMEN_ValueToString(unit, 0, value, 1, d->DimNumDecimals(), text, d->DimLeadingZeros(),
                            d->DimTrailingZeros());
        // The new text holds a number and no '#', so SetText would turn an automatic dimension
        // into one with fixed text. The saved flag undoes that.
        const uint8_t autoText = d->Settings().autoText;
        d->SetText(text);
        d->Settings().autoText = autoText;
        d->Regen();
        shownChanged = shownChanged || d->m_flags.displayed != 0;
    }
    // The sketches' unit equations and the equations dialog follow when the
    // sketches are built.
    return shownChanged;
}

}  // namespace

// Non-driving dimensions are converted in the first pass and regenerated from their own points;
// driving ones are just noted, as their typed text has to be converted too. Angles have no length
// unit and are skipped. Returns the document's unit.
short DIMEN_UnitsChange()
{
    const short unit = UNIT_GetDefUnits();
    bool repaint = false, driving = false;
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            DimenClass* d = DIMEN_Cast(el->Data());
            if (d == nullptr || d->m_flags.deleted != 0 || isAngular(*d)) continue;
            if (isDriving(*d)) {
                driving = true;
                continue;
            }
            if (d->Settings().displayUnits == unit) continue;
            d->SetDisplayUnits(unit);
            regenDetached(*d);
            repaint = repaint || d->m_flags.displayed != 0;
        }
    // The driving dimensions, when there are any, in a second pass.
    if (driving) repaint = adjustFileUnits(nullptr) || repaint;
    gDimenData.displayUnits = unit;
    if (repaint) repaintWindow();
    return unit;
}

// Converts the driving dimensions that follow `after` in the list, or all of them for null. Unlike
// DIMEN_UnitsChange it leaves the other dimensions and the default display unit alone.
void DIMEN_AdjustFileUnits(EntData* after)
{
    if (adjustFileUnits(after)) repaintWindow();
}

