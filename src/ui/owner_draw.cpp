/*
 * Provides the base of controls that paint themselves in a dialog, with scroll bars and an
 * in-place edit field that are made when first needed. Events enter through _HandleEvent and go to
 * handlers that derived controls replace; these controls also supply the canvas size and the
 * bounds and text of an edit. The bars and the field call back into the control to scroll it or to
 * end the edit. The dialog deletes these children, so control and child hold plain pointers to
 * each other, and whichever goes first tells the other. Scrolling, resizing, showing and enabling
 * all end a running edit and save its text.
 */
#include "ui/owner_draw.h"

#include <algorithm>
#include <utility>
#include <climits>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "platform/controls.h"
#include "platform/control_utilities.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/journal_events.h"
#include "ui/dialog.h"

namespace {

constexpr const char* kSourceName = "ui/OwnerDrawCC";
constexpr unsigned kToolTipString = 4761;
constexpr short kMaxEditBuffer = 512;
// These two are codes as key events carry them; the last typed key in globals is compared with the
// character value 27 instead.
constexpr char kEscapeCode = 5;
constexpr char kReturnCode = 7;
constexpr int kTypedEscape = 27;
// The native range of a scroll bar.
constexpr int kRawMax = 65535;

qozDialog* dialogOf(const qozControl& control) { return control.GetDialog(); }

} // namespace

// ------------------------------------------------------------ scroll bars

qozODSliderControl::qozODSliderControl(qozDialog* dialog, qozOwnerDrawControl& ownerControl, unsigned controlId,
                                       unsigned controlFlags)
    : qozSliderControl(dialog, controlId, controlFlags | 0x1, {0, 0, 10, 10}), owner(&ownerControl)
{
}

qozODSliderControl::~qozODSliderControl()
{
    if (owner)
        owner->childGone(this);
}

void qozODSliderControl::SetScrollRange(int max, int lineStep, int pageStep)
{
    // scrollMax keeps the true range, while the native bar gets at most 65535 and longer ranges
    // are scaled down. For a range of 200000 the scale is about 0.328, so a line step of 10
    // becomes 3 and a page step of 500 becomes 163.
    scrollMax = std::max(0, max);
    int rawTop = std::min(scrollMax, kRawMax);
    // A bar whose range is empty still needs lo < hi natively.
    SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(std::max(1, rawTop)));
    double scale = scrollMax > kRawMax ? double(kRawMax) / scrollMax : 1.0;
    // The lower limit of 1 keeps a small step from being scaled to 0, which would leave the arrows
    // without effect.
    auto raw = [&](int step) { return static_cast<unsigned short>(std::clamp(int(step * scale), 1, kRawMax)); };
    SYS_SetSliderIncrs(GetSysObj(), raw(std::max(1, lineStep)), raw(std::max(1, pageStep)));
}

void qozODSliderControl::SetScrollPos(int pos)
{
    pos = std::clamp(pos, 0, scrollMax);
    // The product needs 64 bits: with a 32-bit int it would overflow for any position above 32768.
    long long raw = scrollMax > kRawMax ? (long long)pos * kRawMax / scrollMax : pos;
    SetValue(static_cast<unsigned short>(raw));
}

// The inverse of the scaling in SetScrollPos, exact at both ends but rounded down between them. In
// a range of 200000, position 100000 is stored as raw 32767 and comes back as 99998, which is why
// the control keeps its own position and does not read it back from the bar.
int qozODSliderControl::ScrollPosOfRaw(unsigned short raw) const
{
    if (scrollMax <= kRawMax)
        return raw;
    return static_cast<int>((long long)raw * scrollMax / kRawMax);
}

void qozODSliderControl::_HandleEvent(qozDialog*, qozEvent& event)
{
    if (event.reason >= EVT_SLIDER_VALCHANGE && event.reason <= EVT_SLIDER_PAGE_RIGHTDN) {
        unsigned short raw = 0;
        // A slider event brings its own raw position; for other event types the bar is asked for
        // its current value.
        if (auto* slider = dynamic_cast<qozEventSlider*>(&event))
            raw = slider->rawPosition;
        else
            GetValue(raw);
        int pos = ScrollPosOfRaw(raw);
        if (owner && IsVertical())
            owner->SetVScroll(pos);
        else if (owner)
            owner->SetHScroll(pos);
    }
    event.SetHandled();
}

// ------------------------------------------------------------ edit field

qozIPEditControl::qozIPEditControl(qozDialog* dialog, qozOwnerDrawControl& ownerControl, unsigned controlId,
                                   unsigned controlFlags)
    : qozEditControl(dialog, controlId, controlFlags, "", {0, 0, 20, 20}), owner(&ownerControl)
{
    // Escape ends the edit, keeping the old text, not the dialog.
    SYS_SetEditKeepsEscape(GetSysObj());
}

qozIPEditControl::~qozIPEditControl()
{
    if (owner)
        owner->childGone(this);
}

void qozIPEditControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    auto hideTip = [] {
        if (DLGC_Hooks().hideToolTip)
            DLGC_Hooks().hideToolTip(1);
    };
    // Without an owner the field may still live until the dialog deletes it, and its events are
    // then ignored.
    if (!owner)
        return;
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN) {
        hideTip();
        event.SetHandled();
        return;
    }
    switch (event.reason) {
    case EVT_EDIT_SETFOCUS: event.SetHandled(); return;
    case EVT_KEYDOWN:
        hideTip();
        // Escape drops the new text and Return saves it. Other keys stay unhandled here.
        if (event.key == kEscapeCode) {
            owner->EndInPlaceEdit(0);
            event.SetHandled();
        } else if (event.key == kReturnCode) {
            owner->EndInPlaceEdit(1);
            event.SetHandled();
        }
        return;
    case EVT_EDIT_KILLFOCUS: {
        // The platform ends a field on a typed Escape by taking its focus:
        // that loss of focus keeps the old text.
        bool escaped = globals && globals->keyState[GlobalClass::lastKeyChar] == kTypedEscape;
        // EndInPlaceEdit clears the editing state before it hides the field, so if hiding takes
        // the focus away, this test fails and a text dropped by Escape is not saved after all.
        if (owner->InPlaceEditIsActive())
            owner->EndInPlaceEdit(escaped ? 0 : 1);
        event.SetHandled();
        return;
    }
    case EVT_DLG_INIT:
        hideTip();
        event.SetHandled();
        return;
    case EVT_EDIT_TEXTCHANGE:
        hideTip();
        // The qualified name calls the base version directly, so an override in a derived control
        // does not see text changes by this route.
        owner->qozOwnerDrawControl::_HandleEvent(dialog, event);
        return;
    default: return;
    }
}

// ------------------------------------------------------------ delay timer

qozIPETimer::qozIPETimer() : qozTimer(nullptr, 0) { oneShot = 1; }

bool qozIPETimer::Enable(qozOwnerDrawControl* c)
{
    if (!c)
        return false;
    control = c;
    qozTimer::Enable(1);
    return true;
}

// Runs when the delay set by BeginInPlaceEdit has passed. The argument 0 opens the editor now; a
// delayed call would only start the timer again.
void qozIPETimer::Trigger(unsigned code)
{
    if (code != TIMER_FIRED)
        return;
    Disable();
    if (control)
        control->BeginInPlaceEdit(0);
}

// ------------------------------------------------------------ the control

qozOwnerDrawControl::qozOwnerDrawControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const char*,
                                         const qozRect& bounds)
    : qozControl(dialog, QOZ_KIND_OWNERDRAW, controlId, controlFlags),
      fullWidth(static_cast<short>(bounds.right - bounds.left + 1)),
      fullHeight(static_cast<short>(bounds.bottom - bounds.top + 1))
{
    // Without a dialog there is no parent to create the system object in, so the control stays
    // without one.
    if (!dialog)
        return;
    SetSysObj(SYS_CreateOwnerDraw(dialog->GetSysObj(), controlId, bounds));
    if (GetSysObj()) {
        background = G2D_GetShadeColor(1);
        // During construction _QryCanvasInfo is still the base version, which reports no canvas,
        // so no bar flags are set yet. They follow with the first resize or UpdateScrollBars(1)
        // after the derived control is complete.
        storeFullSize(fullWidth, fullHeight);
    }
}

qozOwnerDrawControl::~qozOwnerDrawControl()
{
    // The edit ends unsaved because saving would need the derived control's _ipeSetText, and that
    // part of the object is already destroyed.
    if (editing)
        EndInPlaceEdit(0);
    // A delayed edit still waiting goes with its timer, so it cannot fire into a deleted control.
    delete timer;
    // The dialog deletes the bars and the field later; they hear of us no more.
    if (vBar)
        vBar->ForgetOwner();
    if (hBar)
        hBar->ForgetOwner();
    if (editField)
        editField->ForgetOwner();
}

void qozOwnerDrawControl::childGone(const qozControl* child)
{
    if (child == editField) {
        // The field goes first when the dialog closes: the edit ends unsaved.
        if (editing)
            EndInPlaceEdit(0);
        // Cleared only after the edit has ended, since EndInPlaceEdit still hides the field
        // through this pointer.
        editField = nullptr;
    }
    if (child == vBar)
        vBar = nullptr;
    if (child == hBar)
        hBar = nullptr;
}

void qozOwnerDrawControl::_OnPaint(qozDialog*, qozEventOwnerDraw& event) { event.SetHandled(); }
void qozOwnerDrawControl::_OnMouseMove(qozDialog*, qozEvent& event) { event.SetHandled(); }
void qozOwnerDrawControl::_OnMouseBtn(qozDialog*, qozEvent& event) { event.SetHandled(); }
void qozOwnerDrawControl::_OnKeyDown(qozDialog*, qozEvent& event) { event.SetHandled(); }
// Unlike the other default handlers, this one leaves the event unhandled.
void qozOwnerDrawControl::_OnMouseWheel(qozDialog*, qozEvent&) {}
// The base gives no bounds, which makes BeginInPlaceEdit return false; a control becomes editable
// by supplying them.
bool qozOwnerDrawControl::_ipeGetBounds(qozRect&) { return false; }
short qozOwnerDrawControl::_ipeGetMaxText() { return 256; }

const char* qozOwnerDrawControl::_ipeGetText(char* buffer, short size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return buffer;
}

// The base refuses every text with a beep. The result is what EndInPlaceEdit returns to its
// caller.
bool qozOwnerDrawControl::_ipeSetText(char*)
{
    SYS_Beep(1);
    return false;
}

// False means there is no canvas to scroll: the flags stay as they are and UpdateScrollBars does
// nothing.
bool qozOwnerDrawControl::_QryCanvasInfo(qozODCanvasInfo&) { return false; }

void qozOwnerDrawControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    switch (event.reason) {
    case EVT_MOUSEMOVE: _OnMouseMove(dialog, event); return;
    case EVT_MOUSEBTN: _OnMouseBtn(dialog, event); return;
    case EVT_KEYDOWN: {
        _OnKeyDown(dialog, event);
        // Keys 128 to 131 count as handled even when the handler left them alone. The cast matters
        // because plain char may be signed, and such codes would then be negative and miss the
        // range.
        auto key = static_cast<unsigned char>(event.key);
        if (!event.IsHandled() && key >= 128 && key <= 131)
            event.SetHandled();
        return;
    }
    case EVT_MOUSEWHEEL: _OnMouseWheel(dialog, event); return;
    case EVT_OWNERDRAW_PAINT: {
        if (auto* paint = dynamic_cast<qozEventOwnerDraw*>(&event)) {
            _OnPaint(dialog, *paint);
        } else {
            // A paint request that comes as a plain event is given a paint event of its own,
            // covering the whole client area with erase on, and the handled mark is copied back.
            qozEventOwnerDraw own(event.reason, this);
            own.erase = 1;
            GetClientBounds(own.rect);
            _OnPaint(dialog, own);
            event.handled = own.handled;
        }
        return;
    }
    default: return;
    }
}

// ------------------------------------------------------------ geometry

short qozOwnerDrawControl::_GetBounds(qozRect& bounds, short) const
{
    // Reports the full area, bars included, although the system object is smaller while bars show.
    // Right and bottom are inclusive: left 10 with a full width of 100 gives right 109.
    bounds.right = static_cast<short>(bounds.left + fullWidth - 1);
    bounds.bottom = static_cast<short>(bounds.top + fullHeight - 1);
    return 1;
}

// Records the full size and returns what remains for the view. The sizes must be stored before the
// flags are updated, because the flags are worked out from them.
qozPoint qozOwnerDrawControl::storeFullSize(short width, short height)
{
    fullWidth = width;
    fullHeight = height;
    _UpdateScrollGUIFlags();
    qozPoint view{width, height};
    if (guiFlags & OD_VBAR_SHOWN)
        view.x = static_cast<short>(view.x - kODBarWidth);
    if (guiFlags & OD_HBAR_SHOWN)
        view.y = static_cast<short>(view.y - kODBarWidth);
    return view;
}

short qozOwnerDrawControl::_SetBounds(qozRect& bounds, short, short)
{
    qozPoint view = storeFullSize(static_cast<short>(bounds.right - bounds.left + 1),
                                  static_cast<short>(bounds.bottom - bounds.top + 1));
    // The caller's rectangle is cut down to the view in place, which leaves room for the bars at
    // the right and bottom.
    bounds.right = static_cast<short>(bounds.left + view.x - 1);
    bounds.bottom = static_cast<short>(bounds.top + view.y - 1);
    return 1;
}

short qozOwnerDrawControl::_SetSize(qozPoint& size)
{
    size = storeFullSize(size.x, size.y);
    return 1;
}

short qozOwnerDrawControl::_NotifyBounds(const qozRect&, short, short)
{
    // The open field was placed for the old layout, so the edit ends first. The flags were already
    // renewed when the new size was stored, hence no recompute.
    EndInPlaceEdit(1);
    UpdateScrollBars(0);
    return 1;
}

short qozOwnerDrawControl::_NotifySize(const qozPoint&)
{
    EndInPlaceEdit(1);
    UpdateScrollBars(0);
    return 1;
}

short qozOwnerDrawControl::_NotifyShow(short show)
{
    if (vBar) {
        bool on = show && (guiFlags & OD_VBAR_SHOWN);
        // A bar about to appear gets its position first, so it does not show an old one.
        if (on && !vBar->IsVisible())
            vBar->SetScrollPos(vScroll);
        vBar->Show(on ? 1 : 0);
    }
    if (hBar) {
        bool on = show && (guiFlags & OD_HBAR_SHOWN);
        if (on && !hBar->IsVisible())
            hBar->SetScrollPos(hScroll);
        hBar->Show(on ? 1 : 0);
    }
    if (editField)
        editField->Show(show && editing ? 1 : 0);
    EndInPlaceEdit(1);
    return 1;
}

short qozOwnerDrawControl::_NotifyEnable(short enable)
{
    if (vBar) {
        // Enabling follows the need to scroll, not whether the bar is shown: a bar that is shown
        // permanently is disabled while the canvas fits.
        bool on = enable && (guiFlags & OD_VSCROLL_NEEDED);
        if (on && vBar->IsVisible())
            vBar->SetScrollPos(vScroll);
        vBar->Enable(on ? 1 : 0);
    }
    if (hBar)
        hBar->Enable(enable && (guiFlags & OD_HSCROLL_NEEDED) ? 1 : 0);
    if (editField)
        editField->Enable(enable && editing ? 1 : 0);
    EndInPlaceEdit(1);
    return 1;
}

void qozOwnerDrawControl::_UpdateScrollGUIFlags()
{
    qozODCanvasInfo canvas;
    if (!_QryCanvasInfo(canvas))
        return;
    guiFlags &= ~(OD_VSCROLL_NEEDED | OD_HSCROLL_NEEDED | OD_VBAR_SHOWN | OD_HBAR_SHOWN);
    int width = fullWidth;
    // Each bar takes room from the other direction. A control of 100 by 100 with a canvas of 120
    // by 100 needs the horizontal bar, which covers part of the height, so the test further down
    // asks for the vertical one as well.
    if (fullHeight < canvas.height) {
        guiFlags |= OD_VSCROLL_NEEDED;
        width -= kODBarWidth;
    }
    if (width < canvas.width) {
        guiFlags |= OD_HSCROLL_NEEDED;
        if (!(guiFlags & OD_VSCROLL_NEEDED) && fullHeight - kODBarWidth < canvas.height)
            guiFlags |= OD_VSCROLL_NEEDED;
    }
    // The never flag wins over everything else. Without the when-needed flag a bar is shown even
    // if there is nothing to scroll. The horizontal bar follows the same rules.
    if (guiFlags & OD_NEVER_VBAR)
        guiFlags &= ~(OD_VSCROLL_NEEDED | OD_VBAR_SHOWN);
    else if ((guiFlags & OD_VSCROLL_NEEDED) || !(guiFlags & OD_VBAR_WHEN_NEEDED))
        guiFlags |= OD_VBAR_SHOWN;
    if (guiFlags & OD_NEVER_HBAR)
        guiFlags &= ~(OD_HSCROLL_NEEDED | OD_HBAR_SHOWN);
    else if ((guiFlags & OD_HSCROLL_NEEDED) || !(guiFlags & OD_HBAR_WHEN_NEEDED))
        guiFlags |= OD_HBAR_SHOWN;
}

unsigned qozOwnerDrawControl::freeChildId(unsigned from) const
{
    // The bars and edit field of every owner-drawn control of a dialog need
    // ids of their own: the dialog finds the control of an event by its id.
    qozDialog* dialog = dialogOf(*this);
    unsigned candidate = from;
    // With 1000 and 1001 taken, a search from 1000 yields 1002. A new child must be added to the
    // dialog before the next search, or both could get the same id.
    while (dialog && dialog->FindControl(candidate))
        ++candidate;
    return candidate;
}

// Brings the bars in line with the flags and the canvas: makes the missing ones, places them, sets
// their ranges and keeps the scroll positions in range. Returns whether any bar exists, even a
// hidden one; without a canvas it returns false and changes no bar.
bool qozOwnerDrawControl::UpdateScrollBars(short recompute)
{
    if (recompute)
        _UpdateScrollGUIFlags();
    qozODCanvasInfo canvas;
    if (!_QryCanvasInfo(canvas))
        return false;
    qozRect full;
    if (!GetBounds(full, 1))
        return false;
    // Read before anything is shown or hidden, for the comparison at the end that decides whether
    // the view must be resized.
    bool vWasVisible = vBar && vBar->IsVisible();
    bool hWasVisible = hBar && hBar->IsVisible();
    bool visible = IsVisible() != 0;

    qozDialog* dialog = dialogOf(*this);
    // Children share the upper 16 bits of the control's id: control 0x20005 starts its search for
    // the vertical bar at 0x203E8, which is 0x20000 | 1000.
    unsigned base = GetId() & 0xFFFF0000u;
    // A bar is made the first time it is to be shown and kept from then on; later changes only
    // show or hide it. It starts hidden because it has no proper place yet.
    if (dialog && !vBar && (guiFlags & OD_VBAR_SHOWN)) {
        vBar = new qozODSliderControl(dialog, *this, freeChildId(base | 1000), 0x2);
        dialog->AddControl(vBar);
        vBar->ForceZOrder(0);
        vBar->Hide();
    }
    if (dialog && !hBar && (guiFlags & OD_HBAR_SHOWN)) {
        hBar = new qozODSliderControl(dialog, *this, freeChildId(base | 1001), 0);
        dialog->AddControl(hBar);
        hBar->ForceZOrder(0);
        hBar->Hide();
    }

    qozRect view = full;
    bool vShown = (guiFlags & OD_VBAR_SHOWN) != 0;
    bool hShown = (guiFlags & OD_HBAR_SHOWN) != 0;
    if (vShown)
        view.right = static_cast<short>(view.right - kODBarWidth);
    if (hShown)
        view.bottom = static_cast<short>(view.bottom - kODBarWidth);

    if (vBar) {
        vBar->Enable((guiFlags & OD_VSCROLL_NEEDED) ? 1 : 0);
        vBar->Show(vShown && visible ? 1 : 0);
        if (vShown) {
            qozRect r{static_cast<short>(view.right - kODBarWidth + 17), view.top, static_cast<short>(view.right + 17),
                      view.bottom};
            vBar->SetBounds(r);
            // The canvas height less the view height, with inclusive edges. A view from 0 to 99
            // over a canvas of 250 gives 0 + 250 - 99 - 1 = 150. The page step is 99, so one pixel
            // row stays in view from page to page.
            int max = view.top + canvas.height - view.bottom - 1;
            vBar->SetScrollRange(max, canvas.vStep, view.bottom - view.top);
            // A canvas that has shrunk pulls the position back: at 150, a new height of 120 leaves
            // a maximum of 20, and the position becomes 20.
            vScroll = std::clamp(vScroll, 0, std::max(0, max));
            vBar->SetScrollPos(vScroll);
        } else {
            // With no bar to scroll back with, the canvas returns to its start.
            vScroll = 0;
            vBar->SetScrollPos(0);
        }
    }
    if (hBar) {
        hBar->Enable((guiFlags & OD_HSCROLL_NEEDED) ? 1 : 0);
        hBar->Show(hShown && visible ? 1 : 0);
        if (hShown) {
            qozRect r{view.left, static_cast<short>(view.bottom - kODBarWidth + 17), view.right,
                      static_cast<short>(view.bottom + 17)};
            hBar->SetBounds(r);
            int max = view.left + canvas.width - view.right - 1;
            hBar->SetScrollRange(max, canvas.hStep, view.right - view.left);
            hScroll = std::clamp(hScroll, 0, std::max(0, max));
            hBar->SetScrollPos(hScroll);
        } else {
            hScroll = 0;
            hBar->SetScrollPos(0);
        }
    }
    // The system object is resized only when a bar's wanted state differs from what was visible
    // before. The repaint goes to the dialog because the area given up is no longer part of the
    // control.
    if ((vBar && vShown != vWasVisible) || (hBar && hShown != hWasVisible)) {
        SYS_SetBounds(GetSysObj(), view, 1, 0);
        // What was drawn over the full area before goes with the new bars.
        if (dialog)
            SYS_InvalidateRect(dialog->GetSysObj(), full, 1);
    }
    return vBar || hBar;
}

int qozOwnerDrawControl::SetVScroll(int pos)
{
    int previous = vScroll;
    // Without a visible bar the position stays as it is, yet the edit below still ends. The return
    // value is the position before the call.
    if (vBar && vBar->IsVisible()) {
        pos = std::clamp(pos, 0, vBar->GetScrollMax());
        vScroll = pos;
        vBar->SetScrollPos(pos);
    }
    EndInPlaceEdit(1);
    // Compared only after the edit has ended, since saving its text updates the bars and may move
    // the position again. Vertical scrolling repaints without erase, horizontal scrolling with it.
    if (vScroll != previous)
        InvalidateRect(0);
    return previous;
}

int qozOwnerDrawControl::SetHScroll(int pos)
{
    int previous = hScroll;
    if (hBar && hBar->IsVisible()) {
        pos = std::clamp(pos, 0, hBar->GetScrollMax());
        hScroll = pos;
        hBar->SetScrollPos(pos);
    }
    EndInPlaceEdit(1);
    if (hScroll != previous)
        InvalidateRect(1);
    return previous;
}

void qozOwnerDrawControl::InvalidateRect(short erase) { SYS_InvalidateRect(GetSysObj(), erase); }

void qozOwnerDrawControl::InvalidateRect(const qozRect& r, short erase) { SYS_InvalidateRect(GetSysObj(), r, erase); }

bool qozOwnerDrawControl::GetClientBounds(qozRect& r) const { return SYS_GetOwnerDrawClient(GetSysObj(), r) != 0; }

// Returns the previous colour so that a caller can put it back; the control is not repainted by
// this.
RGB8 qozOwnerDrawControl::SetBGrnd(const RGB8& colour)
{
    return std::exchange(background, colour);
}

// ------------------------------------------------------------ in-place edit

short qozOwnerDrawControl::textBufferSize()
{
    // The size includes the terminating null: the default limit of 256 gives 257, while a limit of
    // 0 or of 1000 falls back to 512 and gives 513.
    short max = _ipeGetMaxText();
    if (max <= 0 || max > kMaxEditBuffer)
        max = kMaxEditBuffer;
    return static_cast<short>(max + 1);
}

// Opens the edit field over the control, or starts the timer that will do so. True after a delayed
// call means only that the timer runs; the editor may still fail to open when it fires.
bool qozOwnerDrawControl::BeginInPlaceEdit(short delayed)
{
    qozDialog* dialog = dialogOf(*this);
    // The field is made once, hidden, and used again for later edits.
    if (!editField && dialog) {
        editField = new qozIPEditControl(dialog, *this, freeChildId((GetId() & 0xFFFF0000u) | 1002), 0x4);
        dialog->AddControl(editField);
        editField->SetToolTipTxt(ISTR_Text(kToolTipString).c_str(), 0);
        editField->Hide();
    }
    if (!editField)
        return false;
    // A played journal brings its events without the pauses they were
    // recorded with, so no delay would ever pass between them: played
    // back, the editor opens at once, as it had by the next recorded event.
    if (delayed && editDelay != 0 && !platform::journalPlaying()) {
        if (!timer)
            timer = new qozIPETimer();
        timer->Tenths(editDelay);
        timer->Enable(this);
        return true;
    }
    if (editing) {
        MSGLOG_AddWarningMsg("DUPLICATE BeginInPlaceEdit()", kSourceName, __LINE__);
        return false;
    }
    short size = textBufferSize();
    // The bounds and the text are fetched before any state changes, so a control that refuses
    // either one leaves no half-open edit behind.
    qozRect bounds;
    if (!_ipeGetBounds(bounds))
        return false;
    std::vector<char> buffer(size_t(size), '\0');
    const char* text = _ipeGetText(buffer.data(), size);
    if (!text)
        return false;
    // The returned pointer need not be the buffer, so the text is copied before the calls below
    // can disturb its source.
    std::string initial(text);
    // Set before the field is shown and focused, so that events raised by those calls already find
    // the edit active.
    editing = 1;
    editField->Show(1);
    editField->SetBounds(bounds);
    editField->ForceZOrder(0);
    editField->SetTextMax(static_cast<short>(size - 1));
    editField->SetText(initial.c_str());
    editField->SetFocus(true);
    editField->SelectAll();
    if (dialog) {
        // The dialog must not collapse during an edit. Its setting is kept until EndInPlaceEdit
        // restores it; -1 there means that none was saved.
        savedAllowCollapse = dialog->GetAllowCollapse();
        dialog->SetAllowCollapse(0);
        MSGLOG_AddTrace("ui", "SetAllowCollapse (FALSE)", kSourceName, __LINE__);
    }
    _NotifyEditBegin();
    return true;
}

bool qozOwnerDrawControl::EndInPlaceEdit(short save)
{
    // A delayed edit that has not opened yet is cancelled even though none is active, so scrolling
    // or resizing during the delay stops it too.
    if (timer && timer->IsEnabled())
        timer->Disable();
    if (!editing)
        return false;
    // Cleared before anything else because the steps below can lead back here, for example through
    // a resize or a loss of focus; the nested call then returns at once.
    editing = 0;
    qozDialog* dialog = dialogOf(*this);
    if (!dialog) {
        MSGLOG_AddWarningMsg("NIL == GetParentDlg()", kSourceName, __LINE__);
    } else if (savedAllowCollapse == -1) {
        MSGLOG_AddWarningMsg("-1 == _SaveDlgAllowCollapse in EndInPlaceEdit()", kSourceName, __LINE__);
    } else {
        dialog->SetAllowCollapse(savedAllowCollapse);
        MSGLOG_AddTrace("ui", "SetAllowCollapse (_SaveDlgAllowCollapse)", kSourceName, __LINE__);
    }
    savedAllowCollapse = -1;
    bool result = false;
    // The text is read while the field is still shown, into a buffer sized as at the start of the
    // edit. The result stays false both for a dropped edit and for a text the control refuses.
    if (save && editField) {
        short size = textBufferSize();
        std::vector<char> buffer(size_t(size), '\0');
        editField->GetText(buffer.data(), size);
        result = _ipeSetText(buffer.data());
        // The new text may have changed the size of the canvas, so the flags are worked out
        // afresh.
        UpdateScrollBars(1);
    }
    if (editField)
        editField->Hide();
    _NotifyEditEnd();
    InvalidateRect(1);
    return result;
}

// The field is handed out even when no edit is active, and it is null before the first one; the
// return value alone tells whether an edit runs.
bool qozOwnerDrawControl::InPlaceEditIsActive(qozEditControl** field) const
{
    if (field)
        *field = editField;
    return editing != 0;
}

qozEditControl* qozOwnerDrawControl::GetInPlaceEditCtrl(short* active) const
{
    if (active)
        *active = editing;
    return editField;
}
