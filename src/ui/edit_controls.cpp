#include "ui/edit_controls.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/math/scalar_math.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "ui/dialog.h"

namespace {

constexpr char kEscapeKey = 27;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool decimalAngles()
{
    return prefs && prefs->unitGroup && prefs->unitGroup->DisplayDecimalAngles != 0;
}

// A double as a float without the undefined conversion of values beyond the
// float range (the mixed value DBL_MAX becomes FLT_MAX).
float toFloat(double x)
{
    if (std::isnan(x))
        return static_cast<float>(x);
    if (x >= double(FLT_MAX))
        return FLT_MAX;
    if (x <= -double(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(x);
}

// The number a shown text reads as, with either decimal mark.
double numberOf(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return std::strtod(text.c_str(), nullptr);
}

unsigned char placesOf(short places) { return places < 0 || places > 255 ? 0 : static_cast<unsigned char>(places); }

} // namespace

EditControlHooks& EDIT_Hooks()
{
    static EditControlHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- edit fields

qozRect qozEditControl::standardRect(const qozRect& rect)
{
    qozRect r = rect;
    if (r.bottom - r.top + 1 <= 20)
        r.bottom = static_cast<short>(r.top + 21);
    return r;
}

qozEditControl::qozEditControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const char* text,
                               const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_EDIT, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateEdit(dialog->GetSysObj(), controlId, standardRect(rect), text ? text : "", controlFlags));
}

qozEditControl::qozEditControl(qozControl* owner, unsigned controlId, unsigned controlFlags, const char* text,
                               const qozRect& rect)
    : qozControl(owner, QOZ_KIND_EDIT, controlId, controlFlags)
{
    if (owner)
        SetSysObj(SYS_CreateEdit(owner->GetSysObj(), controlId, standardRect(rect), text ? text : "", controlFlags));
}

void qozEditControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) {
        qozControl::_HandleEvent(dialog, event);
        return;
    }
    if (globals && globals->keyState[GlobalClass::lastKeyChar] == kEscapeKey) {
        const EditControlHooks& hooks = EDIT_Hooks();
        if (hooks.deselectAll && (!hooks.hasSelection || hooks.hasSelection()))
            hooks.deselectAll();
        NewOption = 1;
    }
    // A field that grew past its limit is cut back rather than disabled: a
    // disabled field could not be corrected any more.
    std::string text = GetLongText();
    if (text.size() > size_t(textMax)) {
        text.resize(size_t(textMax));
        SetText(text.c_str());
    }
}

short qozEditControl::SetTextMax(short n)
{
    textMax = std::clamp<short>(n, 1, kLongestText);
    (void)SYS_SetEditMax(handle, textMax);
    return 1;
}

std::string qozEditControl::GetLongText() const { return SYS_GetLongText(handle); }

short qozEditControl::SelectAll() { return SYS_SetEditSelect(handle, 0, -1 /* to the end */) ? 1 : 0; }

short qozEditControl::SetSelect(short start, short end) { return SYS_SetEditSelect(handle, start, end); }

short qozEditControl::ClearSelect(short pos)
{
    // Start and end at pos: an empty selection there (a start of -1 would
    // select everything before pos).
    if (pos < 0)
        pos = 0;
    return SYS_SetEditSelect(handle, pos, pos);
}

// ---------------------------------------------------------------- numeric fields

qozFloatControl::qozFloatControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, double value,
                                 const qozRect& rect)
    : qozEditControl(dialog, controlId, controlFlags | kNumericFlag, "", rect)
{
    setDefaults(6, value);
}

qozFloatControl::qozFloatControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, float value,
                                 const qozRect& rect)
    : qozEditControl(dialog, controlId, controlFlags | kNumericFlag, "", rect)
{
    setDefaults(5, value);
}

void qozFloatControl::setDefaults(unsigned format, double value)
{
    angleFormat = format;
    loaded = current = value;
    mergeCount = 1;
    mixed = 0;
    show(value);
}

short qozFloatControl::show(double x) { return SetText(x, kKeep, kKeep); }

short qozFloatControl::showBlank()
{
    hasShown = false;
    return qozUserObj::SetText("");
}

std::string qozFloatControl::fieldText() const
{
    char text[kMaxText + 1];
    return GetText(text, sizeof text) > 0 ? std::string(text) : std::string();
}

bool qozFloatControl::showsItsValue() const { return hasShown && fieldText() == shownText; }

std::string qozFloatControl::fittingText(double x, const std::string& text) const
{
    const unsigned handle = GetSysObj();
    // A shorter text may stand for the value only while it reads as the
    // value does: no further from it than the units' own text is, or than
    // half a unit of its third significant digit. Fewer digits would show
    // another number ("0" for 0.0625).
    const double units = std::fabs(numberOf(text) - x);
    auto standsFor = [&](const std::string& shorter, double digits) {
        return std::fabs(numberOf(shorter) - x) <= std::max(units, 0.5 * std::pow(10.0, 1 - digits) * std::fabs(x)) * (1 + 1e-9);
    };
    const size_t point = text.find_first_of(".,");
    char shorter[kMaxText + 1];
    for (int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1); decimals-- > 0;)
        if (STR_ConvertFloat(x, 0, short(decimals), shorter) && standsFor(shorter, 3) && SYS_TextFitsField(handle, shorter))
            return shorter;
    // Too many whole digits, or a small value whose decimals would go: the
    // exponent form ("1.23e6", "6.25e-2"; the evaluator reads it), which
    // says by itself that its digits are rounded, down to two of them.
    for (int digits = 4; digits >= 1; --digits) {
        char mantissa[32];
        std::snprintf(mantissa, sizeof mantissa, "%.*e", digits, x);
        char* e = std::strchr(mantissa, 'e');
        if (!e)
            break;
        const int exponent = std::atoi(e + 1);
        *e = 0;
        // Trailing zeros of the mantissa say nothing ("6.2500" is 6.25).
        for (char* last = e - 1; last > mantissa && (*last == '0' || *last == '.'); --last) {
            const bool point = *last == '.';
            *last = 0;
            if (point)
                break;
        }
        std::string fitted = std::string(mantissa) + "e" + std::to_string(exponent);
        if (PREFS_CommaAsDecimal())
            std::replace(fitted.begin(), fitted.end(), '.', ',');
        if (standsFor(fitted, 2) && SYS_TextFitsField(handle, fitted.c_str()))
            return fitted;
    }
    // Nothing shorter shows the same number: the whole text, which the
    // field scrolls; a page lays its fields out wide enough for its values.
    return text;
}

short qozFloatControl::SetText(double x, unsigned char newPlaces, unsigned char newSecond)
{
    SetDisplay(newPlaces, newSecond);
    const bool asNumber = !displayAsAngle || decimalAngles();
    short ok = asNumber ? qozUserObj::SetText(x, short(places), short(second)) : qozUserObj::SetAngleText(x, angleFormat);
    if (!ok)
        return ok;
    std::string text = fieldText();
    // A number wider than the field loses decimals until it fits, rather
    // than being cut at the edge; the full value stays behind the text.
    if (asNumber && !SYS_TextFitsField(GetSysObj(), text.c_str())) {
        const std::string shorter = fittingText(x, text);
        if (shorter != text && qozUserObj::SetText(shorter.c_str()))
            text = fieldText();
    }
    mixed = 0;
    current = x;
    shownText = text;
    shownValue = x;
    hasShown = true;
    return ok;
}

short qozFloatControl::SetText(float x, unsigned char newPlaces, unsigned char newSecond)
{
    return SetText(double(x), newPlaces, newSecond);
}

short qozFloatControl::SetText(double x, short newPlaces, short newSecond)
{
    return SetText(x, placesOf(newPlaces), newSecond == 0 ? kKeep : placesOf(newSecond));
}

short qozFloatControl::SetText(float x, short newPlaces, short newSecond)
{
    return SetText(double(x), newPlaces, newSecond);
}

short qozFloatControl::GetText(double& out)
{
    ValChanged(out);
    return 1;
}

short qozFloatControl::GetText(float& out)
{
    ValChanged(out);
    return 1;
}

short qozFloatControl::GetText(double* out) const
{
    if (!out)
        return 0;
    // The text as the field showed it stands for the whole value, not for
    // its rounded digits.
    if (showsItsValue()) {
        *out = shownValue;
        return 1;
    }
    return qozUserObj::GetText(out);
}

short qozFloatControl::SetVal(double x)
{
    loaded = current = x;
    mixed = 0;
    mergeCount = 1;
    show(x);
    return 1;
}

short qozFloatControl::SetVal(float x) { return SetVal(double(x)); }

void qozFloatControl::SetDisplay(unsigned char newPlaces, unsigned char newSecond)
{
    if (newPlaces != kKeep)
        places = newPlaces;
    if (newSecond != kKeep)
        second = newSecond;
}

short qozFloatControl::CtrlPgHideIfEmpty(short on)
{
    short old = hideIfEmpty;
    hideIfEmpty = on;
    return old;
}

short qozFloatControl::CtrlPgDisableIfEmpty(short on)
{
    short old = disableIfEmpty;
    disableIfEmpty = on;
    return old;
}

bool qozFloatControl::readText(double& value) const
{
    if (!displayAsAngle)
        return qozUserObj::GetText(&value) != 0;
    if (!qozUserObj::GetAngleText(&value))
        return false;
    // The formatter shows a radian value in degrees; read it back the same way.
    if ((angleFormat & kAngleRadians) && !decimalAngles())
        value /= kDegreesPerRadian;
    return true;
}

void qozFloatControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
        if (mixed)
            showBlank();
        else
            show(current);
        return;
    }
    const bool byProgram = QryAPISetText() != 0;
    qozEditControl::_HandleEvent(dialog, event);
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE || byProgram)
        return;
    double value = 0;
    if (showsItsValue()) {
        // Typed back to what was shown: the value behind it again.
        mixed = 0;
        current = shownValue;
    } else if (readText(value)) {
        mixed = 0;
        current = value;
    } else {
        mixed = 1;
        current = DBL_MAX;
    }
}

void qozFloatControl::_CtrlPgReset()
{
    mixed = 0;
    loaded = current = 0;
    mergeCount = 0;
}

void qozFloatControl::_CtrlPgManage()
{
    if (mixed)
        showBlank();
    else
        show(current);
}

void qozFloatControl::_CtrlPgActivate(short showIt)
{
    if (!showIt) {
        Show(0);
        return;
    }
    const bool empty = mergeCount == 0;
    Enable(disableIfEmpty && empty ? 0 : 1);
    Show(hideIfEmpty && empty ? 0 : 1);
}

short qozFloatControl::laterMerge(bool differs)
{
    const short wasMixed = mixed;
    if (!mixed && differs)
        mixed = 1;
    if (mixed)
        loaded = current = DBL_MAX;
    ++mergeCount;
    // Shown again only when the merge turned the field mixed: each new text
    // redraws the dialog, and merging thousands of objects that agree (or
    // already differ) changes nothing that shows.
    if (mixed != wasMixed)
        _CtrlPgManage();
    return mixed;
}

short qozFloatControl::MergeVal(double x)
{
    if (mergeCount == 0) {
        SetVal(x);
        return 1;
    }
    return laterMerge(!mixed && MATHU_ValChanged(x, current));
}

short qozFloatControl::MergeVal(float x)
{
    if (mergeCount == 0) {
        SetVal(x);
        return 1;
    }
    return laterMerge(!mixed && MATHU_ValChanged(x, toFloat(current)));
}

short qozFloatControl::_MergeVal() { return laterMerge(false); }

short qozFloatControl::ValChanged(double& out) const
{
    const bool changed = !mixed && MATHU_ValChanged(current, loaded);
    out = changed ? current : loaded;
    return changed ? 1 : 0;
}

short qozFloatControl::ValChanged(float& out) const
{
    const float now = toFloat(current), before = toFloat(loaded);
    const bool changed = !mixed && MATHU_ValChanged(now, before);
    out = changed ? now : before;
    return changed ? 1 : 0;
}
