/*
 * Implements the common object behind dialogs and controls, the base control and the descriptions
 * of events, all on top of platform calls made through an object's handle. Numbers and angles
 * become text on the way out and are parsed back on the way in, so the typed readers and writers
 * end in the plain text calls. A geometry change is made on a copy that a subclass hook may
 * adjust, then goes to the platform, and a notify hook follows with the same copy. Concrete
 * classes must set the handle before these calls can reach a real platform object. Each object
 * also owns one font and a flag that marks text changes made by the program.
 */
#include "ui/user_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/expression.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/input.h"
#include "ui/dialog.h"

// Only the general description in qozEvent::_EvtDesc consults this switch. Edit and slider events
// whose reason has a name are described even when it is off.
bool qozEventTraceOn = true;

namespace {

// Numbers and angles are read from at most this many characters of text.
constexpr short kNumberText = 64;

// Null text comes back as null and leaves the buffer unwritten, so callers must test the result,
// not the buffer. Without a usable buffer the source pointer itself is returned, and its lifetime
// is then that of the source. Longer text is cut to fit: "hello" with size 4 gives "hel".
const char* copyOut(const char* text, char* buffer, unsigned size)
{
    if (!buffer || !size || !text)
        return text;
    std::snprintf(buffer, size, "%s", text);
    return buffer;
}

// Missing preferences count as "not decimal", so angles can be formatted before the preferences
// exist.
bool decimalAngles()
{
    return prefs && prefs->unitGroup && prefs->unitGroup->DisplayDecimalAngles != 0;
}

} // namespace

// ---------------------------------------------------------------- events

qozEvent::qozEvent(short r, short g, qozControl* c) : group(g), reason(r), control(c)
{
    // Read without side effects: events are made in numbers while routing,
    // and must neither take journal records nor change the drawing port.
    position = SYS_PeekMousePos();
    // The platform fills in the modifiers of the events it routes itself.
    modifiers = 0;
}

const char* qozEvent::EvtDesc(char* buffer, unsigned size)
{
    // One buffer is shared by all events. A result obtained without a caller's buffer is
    // overwritten by the next call, so pass a buffer to keep the text.
    static char scratch[256];
    const char* text = _EvtDesc(scratch, sizeof scratch);
    return copyOut(text, buffer, size);
}

const char* qozEvent::_EvtDesc(char* buffer, unsigned size)
{
    if (!buffer || !size)
        return nullptr;
    unsigned controlHandle = control ? control->GetSysObj() : 0;
    if (group == EVTGRP_MOUSEKEY) {
        const char* name = nullptr;
        switch (reason) {
        case EVT_NIL: name = "NIL"; break;
        case EVT_MOUSEMOVE: name = (modifiers & EVTMOD_SETCURSOR) ? "MOUSEMOVE(SETCURSOR)" : "MOUSEMOVE"; break;
        case EVT_MOUSEBTN: name = "MOUSEBTN"; break;
        case EVT_KEYDOWN: name = "KEYDOWN"; break;
        // Other reasons of this group, such as the mouse wheel and paint, have no description, and
        // the trace switch makes no difference to them.
        default: return nullptr;
        }
        std::snprintf(buffer, size, "qozEvent:%s FromSysObj=0x%08X CtrlSysObj=0x%08X", name, source, controlHandle);
        return buffer;
    }
    if (!qozEventTraceOn)
        return nullptr;
    // The casts through uint16_t stop a negative short from being sign-extended: -1 prints as
    // 0xFFFF, not 0xFFFFFFFF.
    std::snprintf(buffer, size, "Group=0x%04X Reason=0x%04X  FromSysObj=0x%08X CtrlSysObj=0x%08X",
                  unsigned(uint16_t(group)), unsigned(uint16_t(reason)), source, controlHandle);
    return buffer;
}

const char* qozEventEdit::_EvtDesc(char* buffer, unsigned size)
{
    if (!buffer || !size)
        return nullptr;
    const char* name = reason == EVT_EDIT_SETFOCUS    ? "SETFOCUS"
                       : reason == EVT_EDIT_KILLFOCUS ? "KILLFOCUS"
                       : reason == EVT_EDIT_TEXTCHANGE ? "TEXTCHANGE"
                                                       : nullptr;
    // Reasons without a name fall back to the general form, which may be null when tracing is off.
    if (!name)
        return qozEvent::_EvtDesc(buffer, size);
    std::snprintf(buffer, size, "qozEventEdit:%s", name);
    return buffer;
}

const char* qozEventSlider::_EvtDesc(char* buffer, unsigned size)
{
    // The order must match the consecutive slider reasons from 2304 to 2312, because the reason is
    // turned into an index. Reason 2307 gives index 3, "STEP_RIGHTDN". A new reason needs its name
    // at the same place.
    static const char* const names[] = {"VALCHANGE",    "VALDRAG",      "STEP_LEFTUP",  "STEP_RIGHTDN", "PAGE_LEFTUP",
                                        "PAGE_RIGHTDN", "PAGE_VALDROP", "VAL_MAX",      "VAL_MIN"};
    if (!buffer || !size)
        return nullptr;
    int index = reason - EVT_SLIDER_VALCHANGE;
    if (index < 0 || index >= int(sizeof names / sizeof names[0]))
        return qozEvent::_EvtDesc(buffer, size);
    std::snprintf(buffer, size, "qozEventSlider:%s", names[index]);
    return buffer;
}

qozEventDlg::qozEventDlg(short r) : qozEvent(r, EVTGRP_DIALOG, nullptr) {}

qozEventToolTip::qozEventToolTip(short r, qozControl* c) : qozEvent(r, EVTGRP_TOOLTIP, c) {}

void qozEventToolTip::SetToolTipTxt(const char* t)
{
    hasText = t && *t;
    text = hasText ? t : "";
}

const char* qozEventToolTip::GetToolTipTxt(char* buffer, unsigned size) const
{
    return copyOut(hasText ? text.c_str() : nullptr, buffer, size);
}

bool qozIter::Pre(long, void*) { return true; }
// The default outcome of a walk is whatever the visitor left in status; a nonzero value makes it
// false.
bool qozIter::Post(void*) { return status == 0; }

// ---------------------------------------------------------------- user objects

qozUserObj::qozUserObj(qozUserObj* p, short k, unsigned i, unsigned f, unsigned h)
    : parent(p), kind(k), id(i), flags(f), handle(h)
{
}

qozUserObj::~qozUserObj()
{
    // The object owns the font it adopted in uobj_SetSysFont; the platform object behind the
    // handle is not destroyed here.
    if (font)
        SYS_DestroyCtrlFont(font);
}

short qozUserObj::SetRedraw(short on) { return SYS_SetRedraw(handle, on); }

short qozUserObj::GetText(char* buffer, short max) const
{
    if (!buffer || max <= 0)
        return 0;
    // Terminated first, so the caller finds an empty string if the platform writes nothing.
    buffer[0] = 0;
    short n = SYS_GetText(handle, buffer, max);
    return n > 0 ? n : 0;
}

short qozUserObj::GetTextLength() const
{
    // Capped before narrowing, since a larger length would turn negative in a short: 40000 is
    // reported as 32767.
    return static_cast<short>(std::min<unsigned>(SYS_GetTextLength(handle), 32767));
}

short qozUserObj::SetText(const char* text, char* oldText, short oldMax)
{
    // The old text has to be fetched before the new one replaces it.
    if (oldText && oldMax > 0)
        GetText(oldText, oldMax);
    return uobj_SetText(handle, text);
}

// The flag is raised on this object even when the handle belongs to another one, so a control made
// of several platform objects can mark changes to its parts as its own. Null text is set as empty
// text.
short qozUserObj::uobj_SetText(unsigned otherHandle, const char* text)
{
    // The flag tells text-changed handlers that the program made the change.
    apiSetText = 1;
    short ok = SYS_SetText(otherHandle, text ? text : "");
    // The platform has told the dialog inside the call; a text change after
    // this one is the user's again.
    apiSetText = 0;
    return ok ? 1 : 0;
}

short qozUserObj::SetText(unsigned value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%u", value);
    return SetText(text);
}

short qozUserObj::SetText(unsigned short value) { return SetText(unsigned(value)); }

short qozUserObj::SetText(int value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    return SetText(text);
}

short qozUserObj::SetText(short value) { return SetText(int(value)); }
// Going through int shows the number, not the character: 65 appears as "65", not "A".
short qozUserObj::SetText(unsigned char value) { return SetText(int(value)); }

// An empty string means that formatting failed; the setters rely on this to leave the shown text
// alone.
std::string qozUserObj::NumberText(double value, short decimals)
{
    char text[kNumberText + 1];
    const char* s = STR_Format(value, text, kNumberText, 1, decimals);
    return s != nullptr ? std::string(s) : std::string();
}

std::string qozUserObj::AngleText(double value, unsigned angleFlags)
{
    char text[kNumberText + 1];
    // In decimal mode only bit 0x4 of the flags has an effect; otherwise all flags go to the angle
    // formatter.
    const char* s = decimalAngles() ? STR_Format(value, text, kNumberText, (angleFlags & 0x4) ? 1 : 0, 0)
                                    : STR_FormatAngle(value, angleFlags, text, kNumberText);
    return s != nullptr ? std::string(s) : std::string();
}

short qozUserObj::SetText(double value, short decimals, short)
{
    const std::string s = NumberText(value, decimals);
    if (s.empty())
        return 0;
    return SetText(s.c_str());
}

short qozUserObj::SetText(float value, short decimals, short unused)
{
    return SetText(double(value), decimals, unused);
}

short qozUserObj::SetAngleText(double value, unsigned angleFlags)
{
    const std::string s = AngleText(value, angleFlags);
    if (s.empty())
        return 0;
    return SetText(s.c_str());
}

short qozUserObj::SetAngleText(float value, unsigned angleFlags) { return SetAngleText(double(value), angleFlags); }

// The text is evaluated as an expression, so a sum can be read as well as a plain number. The
// float, integer and unsigned readers and IsNumericText all come through this virtual method, so
// an override changes them too. Empty text fails, and the caller's value is written only on
// success.
short qozUserObj::GetText(double* out) const
{
    if (!out)
        return 0;
    char text[kNumberText + 1];
    if (GetText(text, sizeof text) <= 0)
        return 0;
    double value = 0;
    const char* end = nullptr;
    if (!EXPEVAL_Expression(text, &end, &value, false))
        return 0;
    *out = value;
    return 1;
}

short qozUserObj::GetText(float* out) const
{
    if (!out)
        return 0;
    double value = 0;
    if (!GetText(&value))
        return 0;
    *out = static_cast<float>(value);
    return 1;
}

short qozUserObj::GetText(int* out) const
{
    if (!out)
        return 0;
    double value = 0;
    if (!GetText(&value))
        return 0;
    // Truncation toward zero, held within the range of the type.
    value = std::trunc(value);
    *out = value >= 2147483647.0 ? 2147483647 : value <= -2147483648.0 ? int(-2147483647 - 1) : int(value);
    return 1;
}

short qozUserObj::GetText(short* out) const
{
    if (!out)
        return 0;
    // The int reading is already limited to its range, but only its low 16 bits are kept here:
    // 70000 gives 4464 and 40000 gives -25536.
    int value = 0;
    if (!GetText(&value))
        return 0;
    *out = static_cast<short>(value & 0xFFFF);
    return 1;
}

// Reads a magnitude and reports the sign separately. With allowNegative, "-5" gives 5 and
// wasNegative 1; without it the reading fails and out is untouched. Fractions are cut and values
// too large are held at 4294967295.
short qozUserObj::GetText(unsigned* out, short allowNegative, short* wasNegative) const
{
    // Cleared before anything can fail, so the caller does not see a stale sign.
    if (wasNegative)
        *wasNegative = 0;
    if (!out)
        return 0;
    double value = 0;
    if (!GetText(&value))
        return 0;
    // The sign is taken before the fraction is cut, so -0.5 counts as negative although its
    // magnitude becomes 0.
    bool negative = value < 0;
    if (negative) {
        if (!allowNegative)
            return 0;
        value = -value;
    }
    *out = value >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(value);
    if (negative && wasNegative)
        *wasNegative = 1;
    return 1;
}

namespace {

// The low bits of the unsigned reading, as the narrow forms take them.
template <class Narrow>
short narrowUnsigned(const qozUserObj& object, Narrow* out, short allowNegative, short* wasNegative)
{
    if (!out)
        return 0;
    unsigned value = 0;
    // The pointer to unsigned selects the wide overload, so this does not call itself. An unsigned
    // char reading of 300 yields 44.
    if (!object.GetText(&value, allowNegative, wasNegative))
        return 0;
    *out = static_cast<Narrow>(value);
    return 1;
}

} // namespace

short qozUserObj::GetText(unsigned char* out, short allowNegative, short* wasNegative) const
{
    return narrowUnsigned(*this, out, allowNegative, wasNegative);
}

short qozUserObj::GetText(unsigned short* out, short allowNegative, short* wasNegative) const
{
    return narrowUnsigned(*this, out, allowNegative, wasNegative);
}

short qozUserObj::GetAngleText(double* value, double* degrees, double* minutes, double* seconds) const
{
    if (!value)
        return 0;
    char text[kNumberText + 1];
    if (GetText(text, sizeof text) <= 0)
        return 0;
    double parsed = 0;
    // The optional parts go straight to the parser, null pointers included; the main value is held
    // back until parsing succeeds.
    if (!STR_ParseAngle(text, parsed, degrees, minutes, seconds))
        return 0;
    *value = parsed;
    return 1;
}

short qozUserObj::GetAngleText(float* value, double* degrees, double* minutes, double* seconds) const
{
    if (!value)
        return 0;
    double parsed = 0;
    if (!GetAngleText(&parsed, degrees, minutes, seconds))
        return 0;
    *value = static_cast<float>(parsed);
    return 1;
}

short qozUserObj::IsNumericText(short allowEmpty) const
{
    double value = 0;
    if (GetText(&value))
        return 1;
    // Empty text fails the numeric reading above, so it needs its own test.
    return allowEmpty && GetTextLength() == 0 ? 1 : 0;
}

short qozUserObj::SetFocus(bool on) { return SYS_SetFocus(handle, on); }

short qozUserObj::Show(short show)
{
    short ok = SYS_Show(handle, show);
    // The hook runs whatever the platform answered; an override must not take it as proof of
    // success.
    _NotifyShow(show);
    return ok;
}

short qozUserObj::IsVisible() const { return SYS_IsVisible(handle); }

short qozUserObj::Enable(short enable)
{
    short ok = SYS_Enable(handle, enable);
    _NotifyEnable(enable);
    return ok;
}

short qozUserObj::SetBounds(const qozRect& bounds, short a, short b)
{
    // The hook takes a changeable reference, so it gets a copy and the caller's rectangle stays as
    // it was. The platform and the notify hook both see the adjusted values.
    qozRect copy = bounds;
    _SetBounds(copy, a, b);
    short ok = SYS_SetBounds(handle, copy, a, b);
    _NotifyBounds(copy, a, b);
    return ok;
}

short qozUserObj::GetBounds(qozRect& bounds, short local) const
{
    if (!SYS_GetBounds(handle, bounds, local))
        return 0;
    // The hook runs last and may correct the platform's rectangle; its own result is ignored.
    _GetBounds(bounds, local);
    return 1;
}

short qozUserObj::SetSize(const qozPoint& size)
{
    qozPoint copy = size;
    _SetSize(copy);
    short ok = 0;
    // Tested after the hook, which may have changed the size. An empty or negative size skips the
    // platform and returns 0, yet the notify hook still runs.
    if (copy.x > 0 && copy.y > 0)
        ok = SYS_SetSize(handle, copy) ? 1 : 0;
    _NotifySize(copy);
    return ok;
}

short qozUserObj::Move(const qozPoint& where, short flag)
{
    qozPoint copy = where;
    _Move(copy, flag);
    short ok = SYS_Move(handle, copy, flag);
    _NotifyMove(copy, flag);
    return ok;
}

short qozUserObj::Slide(const qozPoint& offset)
{
    qozRect r;
    if (!GetBounds(r, 1))
        return 0;
    // Going through Move keeps its hooks in play. A corner at (10, 20) with offset (5, -3) moves
    // to (15, 17).
    return Move(qozPoint{short(r.left + offset.x), short(r.top + offset.y)}, 1) ? 1 : 0;
}

// 0 brings the object to the top and 1 sends it to the bottom; other values do nothing and return
// 0.
short qozUserObj::ForceZOrder(unsigned where)
{
    if (where == 0)
        return SYS_ForceZOrderTop(handle);
    if (where == 1)
        return SYS_ForceZOrderBottom(handle);
    return 0;
}

// Handle 0 stands for the screen in these mappings.
short qozUserObj::ScreenToClient(qozPoint& p) const { return SYS_MapPoint(p, 0, handle); }
short qozUserObj::ClientToScreen(qozPoint& p) const { return SYS_MapPoint(p, handle, 0); }

short qozUserObj::ScreenToClient(qozRect& r) const
{
    // Both corners are mapped as copies, so the rectangle is unchanged if either mapping fails.
    qozPoint a{r.left, r.top}, b{r.right, r.bottom};
    if (!ScreenToClient(a) || !ScreenToClient(b))
        return 0;
    r = {a.x, a.y, b.x, b.y};
    return 1;
}

short qozUserObj::ClientToScreen(qozRect& r) const
{
    qozPoint a{r.left, r.top}, b{r.right, r.bottom};
    if (!ClientToScreen(a) || !ClientToScreen(b))
        return 0;
    r = {a.x, a.y, b.x, b.y};
    return 1;
}

short qozUserObj::MapCoords(qozPoint& p, const qozUserObj& from) const
{
    return from.ClientToScreen(p) && ScreenToClient(p) ? 1 : 0;
}

short qozUserObj::MapCoords(qozRect& r, const qozUserObj& from) const
{
    // Goes by way of the screen. If the second step fails, the rectangle already holds screen
    // coordinates, so use it only when the result is 1.
    return from.ClientToScreen(r) && ScreenToClient(r) ? 1 : 0;
}

// Takes ownership of the font. Zero is refused and the present font kept; passing the present font
// again must not destroy it, hence the comparison.
short qozUserObj::uobj_SetSysFont(unsigned newFont)
{
    if (!newFont)
        return 0;
    if (newFont != font) {
        if (font)
            SYS_DestroyCtrlFont(font);
        font = newFont;
    }
    return 1;
}

short qozUserObj::SetFont(const char* name, short size, short style)
{
    // The platform call comes first, so the old font is destroyed only once a new one has been
    // obtained.
    return uobj_SetSysFont(static_cast<unsigned>(SYS_SetCtrlFont(handle, name, size, style)));
}

short qozUserObj::SetFont(short fontId, short size, short style)
{
    return uobj_SetSysFont(static_cast<unsigned>(SYS_SetCtrlFont(handle, fontId, size, style)));
}

// ---------------------------------------------------------------- controls

qozControl::qozControl(qozDialog* dialog, short k, unsigned i, unsigned f) : qozUserObj(dialog, k, i, f, 0) {}

qozControl::qozControl(qozControl* owner, short k, unsigned i, unsigned f)
    : qozUserObj(owner, k, i, f | QOZ_CTRL_OWNERDRAW_CHILD, 0)
{
}

qozControl::~qozControl() = default;

qozDialog* qozControl::GetDialog() const
{
    for (qozUserObj* p = parent; p; p = p->GetParent())
        if (p->GetType() == QOZ_KIND_DIALOG)
            return static_cast<qozDialog*>(p);
    return nullptr;
}

void qozControl::_HandleEvent(qozDialog*, qozEvent& event)
{
    if (event.group != EVTGRP_MOUSEKEY || event.reason != EVT_PAINT)
        return;
    // Passing the present visibility keeps a hidden control hidden; _NotifyShow runs as well.
    if (GetFlags(QOZ_CTRL_WANTS_PAINT))
        Show(IsVisible()); // showing again makes the platform redraw it
    event.handled = 1;
}

void qozControl::_SetToolTipTxt(const char* text, unsigned tooltipId)
{
    // The old tooltip goes first, so null or empty text simply removes it, and the id passed with
    // such text is not stored.
    _DeleteToolTipTxt();
    if (text && *text) {
        toolTipText = text;
        hasToolTip = true;
        toolTipId = tooltipId;
    }
}

const char* qozControl::_GetToolTipTxt(short, short) { return nullptr; }

const char* qozControl::GetToolTipTxt(short x, short y, char* buffer, unsigned size)
{
    const char* text = _GetToolTipTxt(x, y);
    if (!text)
        text = GetToolTipTxtPtr();
    return copyOut(text, buffer, size);
}

// Changes the id alone; the stored text stays, and the previous id is returned so it can be
// restored.
unsigned qozControl::SetToolTipId(unsigned newId)
{
    unsigned old = toolTipId;
    toolTipId = newId;
    return old;
}

void qozControl::_DeleteToolTipTxt()
{
    toolTipText.clear();
    hasToolTip = false;
    toolTipId = 0;
}
