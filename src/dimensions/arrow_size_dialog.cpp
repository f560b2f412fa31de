// The arrow size dialog.
#include "dimensions/arrow_size_dialog.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleString = 2151;
constexpr unsigned kDotLabel = 2152, kLengthLabel = 2153, kHeightLabel = 2154, kSideLabel = 2155, kAngleLabel = 2156;
constexpr unsigned kOkString = 128, kCancelString = 129;
constexpr long kDotPicture = 10080, kSidePicture = 10081, kLengthPicture = 10082;
// The pen's bits of sizes that differ among the objects it stands for.
constexpr unsigned char kLengthMixed = 1, kWidthMixed = 2;
// Room for 24 characters; the buffer in numberText adds one for the terminating null, and a longer
// number is cut there.
constexpr short kFieldChars = 24;
// Lengths show up to four decimals, so that a side of 0.12885 reads
// 0.1288; angles up to two.
constexpr int kLengthDecimals = 4;
constexpr int kAngleDecimals = 2;

// The number with at most `decimals` decimals and no trailing zeros, with
// the preferred decimal separator.
std::string numberText(double value, int decimals)
{
    char text[kFieldChars + 1] = "";
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros are stripped only behind a decimal point, since a bare 100 would otherwise shrink to
    // 1. With four decimals 2.5 prints as 2.5000 and ends as 2.5, while 3.0000 loses its zeros and
    // then the point too.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value rounds to zero but keeps its sign: -0.00001 prints as -0.0000 and is
    // stripped to -0.
    if (s == "-0") s = "0";
    // The separator is swapped last because the stripping above looks for a point.
    if (PREFS_CommaAsDecimal())
        if (const size_t dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
    return s;
}

// Puts the caller's text and a space before the dialog's own title; null or empty text leaves that
// title alone, without a leading space.
std::string titleOf(const char* text)
{
    const std::string title = ISTR_Text(kTitleString);
    if (text == nullptr || *text == 0) return title;
    return std::string(text) + " " + title;
}

}  // namespace

// The dialog edits the caller's pen through a reference, so the pen must outlive it. m_saved is a
// separate copy, taken before any field can change the pen.
qozArrowSizeDlgC::qozArrowSizeDlgC(kxLineFont& pen, const char* text, unsigned userData, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, titleOf(text).c_str(), {50, 50, 252, 259}, dialogFlags, userData, "Arrow Sizes"),
      m_pen(pen), m_saved(pen)
{
    // Each field as wide as a size or an angle with two decimals.
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {2, 2, 200, 62}));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kDotLabel).c_str(), {8, 12, 119, 25}));
    // The edit fields start empty; _SyncEdits(0) fills them when the dialog's init event arrives.
    AddControl(new qozEditControl(this, kDotId, 0, "", {121, 9, 181, 30}));
    AddControl(new qozBitmapControl(this, SYS_OID_DONTCARE, 0, {128, 32, 174, 57}, kDotPicture));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, {2, 66, 200, 178}));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kLengthLabel).c_str(), {8, 75, 57, 88}));
    AddControl(new qozEditControl(this, kLengthId, 0, "", {59, 72, 119, 93}));
    AddControl(new qozBitmapControl(this, SYS_OID_DONTCARE, 0, {69, 95, 115, 120}, kLengthPicture));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kHeightLabel).c_str(), {128, 86, 194, 99}));
    AddControl(new qozEditControl(this, kHeightId, 0, "", {128, 100, 188, 121}));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kSideLabel).c_str(), {8, 129, 57, 142}));
    AddControl(new qozEditControl(this, kSideId, 0, "", {59, 126, 119, 147}));
    AddControl(new qozBitmapControl(this, SYS_OID_DONTCARE, 0, {69, 149, 115, 174}, kSidePicture));
    AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kAngleLabel).c_str(), {128, 137, 194, 150}));
    AddControl(new qozEditControl(this, kAngleId, 0, "", {128, 151, 194, 172}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {8, 184, 78, 206}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {124, 184, 194, 206}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozArrowSizeDlgC::~qozArrowSizeDlgC() { SavePosition(); }

void qozArrowSizeDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // All five edit fields share one handler, which tells them apart by the id passed on.
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(id, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(id, event); return;
    case SYS_OID_DIALOG: evtDLG_ArrowSize(id, event); return;
    case kDotId:
    case kLengthId:
    case kHeightId:
    case kSideId:
    case kAngleId: evtES_Arrow(id, event); return;
    default: return;
    }
}

// Takes inches as the pen holds them and converts for display; _ReadControlValue converts back
// with the same -1 argument, and the two must stay paired or a typed length would not match the
// one shown.
void qozArrowSizeDlgC::showLength(unsigned id, double inches)
{
    SetControlText(id, numberText(UNIT_ConvertTo(inches, -1), kLengthDecimals).c_str());
}

void qozArrowSizeDlgC::showAngle(unsigned id, double degrees)
{
    SetControlText(id, numberText(degrees, kAngleDecimals).c_str());
}

void qozArrowSizeDlgC::evtDLG_ArrowSize(unsigned, qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    // The copy for Cancel is renewed here, before the fields are filled and the user can type.
    m_saved = m_pen;
    _SyncEdits(0);
}

// Returns 1 with the field's number in pen units, inches or degrees. On 0 `value` is left
// untouched, so callers must test the result first.
short qozArrowSizeDlgC::_ReadControlValue(unsigned id, float& value)
{
    double read = 0;
    if (id == kAngleId) {
        if (!GetControlAngle(id, &read)) return 0;
    } else {
        if (!GetControlText(id, &read)) return 0;
        read = UNIT_ConvertFrom(read, -1);
    }
    // Infinity and NaN are turned away here so that they never reach the pen's setters.
    if (!std::isfinite(read)) return 0;
    value = static_cast<float>(read);
    return 1;
}

// With id 0 the pen fills every field; with a field's id that field is read into the pen and
// dependent fields are rewritten from the pen's getters. The edited field itself is not rewritten,
// as reformatting would disturb typing: a half-typed 1.50 would turn into 1.5.
void qozArrowSizeDlgC::_SyncEdits(unsigned id)
{
    // Text set below may come back as a change event through evtES_Arrow; the flag stops that
    // nested call from feeding rounded display text into the pen. Each path that raises it must
    // lower it again before returning.
    if (m_busy) return;
    const bool lengthMixed = m_pen.GetFlagArrowSize(kLengthMixed) != 0;
    const bool widthMixed = m_pen.GetFlagArrowSize(kWidthMixed) != 0;
    if (id == 0) {
        m_busy = true;
        // The dot and length fields both show the arrow length, so they go blank together when it
        // is mixed.
        for (unsigned field : {kDotId, kLengthId}) {
            if (lengthMixed) SetControlText(field, "");
            else showLength(field, m_pen.GetArrowLength());
        }
        // Side and angle follow from length and width together, so one mixed size is enough to
        // blank both.
        if (lengthMixed || widthMixed) {
            SetControlText(kSideId, "");
            SetControlText(kAngleId, "");
        } else {
            showLength(kSideId, m_pen.GetArrowSide());
            showAngle(kAngleId, m_pen.GetArrowAngle());
        }
        if (widthMixed) SetControlText(kHeightId, "");
        else showLength(kHeightId, m_pen.GetArrowWidth());
        m_busy = false;
        if (auto* dot = dynamic_cast<qozEditControl*>(FindControl(kDotId))) {
            dot->SetFocus(true);
            dot->SelectAll();
        }
        return;
    }
    float value = 0;
    // Text that does not read as a number leaves the pen and the other fields as they were until
    // the next change.
    if (!_ReadControlValue(id, value)) return;
    m_busy = true;
    switch (id) {
    case kDotId:
        m_pen.SetDotSize(value);
        showLength(kLengthId, m_pen.GetArrowLength());
        showLength(kHeightId, m_pen.GetArrowWidth());
        break;
    case kLengthId:
        m_pen.SetArrowLength(value);
        showLength(kDotId, m_pen.GetArrowLength());
        break;
    case kHeightId:
        m_pen.SetArrowWidth(value);
        showLength(kDotId, m_pen.GetArrowLength());
        break;
    // Side and angle each bear on both length and width, so all three size fields are refreshed
    // from the pen.
    case kSideId:
    case kAngleId:
        if (id == kSideId) m_pen.SetArrowSide(value);
        else m_pen.SetArrowAngle(value);
        showLength(kDotId, m_pen.GetArrowLength());
        showLength(kLengthId, m_pen.GetArrowLength());
        showLength(kHeightId, m_pen.GetArrowWidth());
        break;
    default: break;
    }
    if (id == kDotId || id == kLengthId || id == kHeightId) {
        showLength(kSideId, m_pen.GetArrowSide());
        showAngle(kAngleId, m_pen.GetArrowAngle());
    }
    m_busy = false;
}

void qozArrowSizeDlgC::evtES_Arrow(unsigned id, qozEvent& event)
{
    // Other edit events are ignored, so the pen is written only when the text changes.
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    _SyncEdits(id);
}

void qozArrowSizeDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // Nothing is stored here, because the pen already took each edit as it was typed; 1 is the
    // result DIMEN_ArrowSizeDialog tests for.
    Terminate(1);
    event.handled = 1;
}

void qozArrowSizeDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // Assigning through the reference gives the caller's pen back all its former values, including
    // sizes changed indirectly by another field.
    m_pen = m_saved;
    DLG_EndOnPush(*this, event, 0);
}

bool DIMEN_ArrowSizeDialog(kxLineFont& pen, const char* title)
{
    // The callers hand the whole title; the dialog's own words follow it.
    qozArrowSizeDlgC dialog(pen, title, 0, QOZ_DLG_MODAL);
    return dialog.Manage() == 1;
}
