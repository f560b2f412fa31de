#include "platform/dialog_routing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

#include "host/controls.h"
#include "base/globals.h"
#include "host/screen.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// The modal dialogs, front last; a vector, so any number keep their modality.
std::vector<unsigned>& modalStack()
{
    static std::vector<unsigned> stack;
    return stack;
}

// The event being routed, for the flags and position of the events it makes.
const EventRecord* g_routing = nullptr;
bool g_doubleClick = false;
// The last dialog whose control took the focus.
ControlClass* g_focusDialog = nullptr;

struct LookupCache {
    void* dialog = nullptr;
    unsigned id = 0;
    void* control = nullptr;
};
LookupCache g_found;

struct LastFocus {
    void* dialog = nullptr;
    unsigned native = 0;
    void* control = nullptr;
    unsigned id = 0;
};
LastFocus g_lastFocus;

// The last mouse-down in a dialog, for telling double clicks.
struct ClickMemory {
    bool any = false;
    uint32_t when = 0;
    host::Point where;
};
ClickMemory g_lastDialogClick;

// A double click is a mouse-down within the double-click time of the
// previous dialog mouse-down, at another time, without the control key and
// within 2 pixels of it; every mouse-down is remembered.
bool isDoubleClick(const EventRecord& e)
{
    const ClickMemory& last = g_lastDialogClick;
    bool twice = last.any && e.when != last.when && e.when - last.when < kDoubleClickTicks &&
                 !(e.modifiers & host::kModControl) && std::abs(e.where.x - last.where.x) <= 2 &&
                 std::abs(e.where.y - last.where.y) <= 2;
    g_lastDialogClick = {true, e.when, e.where};
    return twice;
}

// The slider being tracked, for its live action routine.
struct Tracking {
    void* dialog = nullptr;
    unsigned id = 0;
    void* control = nullptr;
    WindowRef window = nullptr;
};
Tracking g_tracking;

// An edit field whose editing the controls ended is no longer the last focus:
// its end is sent once.
void forgetEndedFocus(const host::Control* field)
{
    ControlClass* rec = SYS_RecordOfControl(field);
    if (rec && rec->handle == g_lastFocus.native)
        g_lastFocus = {};
}

host::WindowStack& stack()
{
    return platform::screen().windows();
}

DialogEvent eventFor(const ControlClass& dialog, int group, int reason, const host::Control* control)
{
    DialogEvent e;
    e.group = group;
    e.reason = reason;
    if (g_routing) {
        e.flags = SetMetaFlags(*g_routing, g_doubleClick);
        e.where = {short(g_routing->where.x), short(g_routing->where.y)};
    }
    ControlClass* rec = SYS_RecordOfControl(control);
    e.control = rec ? rec->handle : 0;
    e.object = rec ? rec->handle : dialog.handle;
    return e;
}

void sendSliderEvent(const ControlClass& dialog, int reason, const host::Control& c)
{
    DialogEvent e = eventFor(dialog, 9, reason, &c);
    e.value = c.value;
    e.mapped = c.value;
    DLG_Send(dialog, e);
}

// The keyboard focus of a dialog goes, and the framework forgets it (an edit
// field that had it is told its editing ended).
void clearFocus(ControlClass& dialog)
{
    dialog.controls->setFocus(nullptr);
    ControlClass* last = SYS_ControlRecord(g_lastFocus.native);
    if (dialog.frameworkDialog && (!last || last->dialog == &dialog))
        SetLastFocusControl(dialog.frameworkDialog, 0, nullptr, 0);
}

short partOf(host::Notice notice)
{
    switch (notice) {
    case host::Notice::StepUp: return kPartUpArrow;
    case host::Notice::StepDown: return kPartDownArrow;
    case host::Notice::PageUp: return kPartPageUp;
    case host::Notice::PageDown: return kPartPageDown;
    default: return kPartThumb;
    }
}

// The control bounds that the searches compare: the native control's, or
// the recorded ones of an area the program draws.
qozRect searchBounds(const ControlClass& rec)
{
    if (rec.control && rec.kind != kOwnerDrawObject && !rec.isVirtualPushButton()) {
        const host::Rect& b = rec.control->bounds;
        return {short(b.left), short(b.top), short(b.right), short(b.bottom)};
    }
    return rec.bounds;
}

template <class Accept>
unsigned smallestAt(const ControlClass& dialog, host::Point local, Accept accept)
{
    long long area = 100000000;
    unsigned found = 0;
    for (unsigned child : dialog.children) {
        ControlClass* rec = SYS_ControlRecord(child);
        if (!rec || !SYS_IsVisible(child) || !accept(*rec))
            continue;
        qozRect b = searchBounds(*rec);
        if (!(b.left < local.x && local.x < b.right && b.top < local.y && local.y < b.bottom))
            continue;
        long long a = (long long)(b.right - b.left) * (b.bottom - b.top);
        if (a < area) {
            area = a;
            found = child;
        }
    }
    return found;
}

// The host's key characters as an owner-drawn control reads them.
unsigned char ownerDrawnKey(unsigned char ch)
{
    static constexpr struct {
        unsigned char host, owner;
    } kKeys[] = {
        {28, 128}, {29, 129}, {30, 130}, {31, 131}, // left, right, up, down
        {11, 132}, {12, 133},                       // page up, page down
        {1, 135},  {4, 136},                        // home, end
        {127, 8},                                   // forward delete: the delete key
    };
    for (const auto& k : kKeys)
        if (k.host == ch)
            return k.owner;
    return ch;
}

// Turns one notice of a dialog's controls into its framework event(s).
void routeNotice(ControlClass& dialog, const host::ControlNotice& n)
{
    const host::Control* c = n.control;
    if (c && c->takesFocus())
        g_focusDialog = &dialog;
    switch (n.notice) {
    case host::Notice::Hover: {
        if (SYS_TopModalDialog() != 0) {
            // The top modal dialog hears of the control of its own under the
            // point, and of nothing else.
            ControlClass* modal = SYS_ControlRecord(SYS_TopModalDialog());
            if (!modal || !modal->frameworkDialog || !modal->window)
                return;
            host::Point there = modal->window->globalToLocal(dialog.window->localToGlobal(n.where));
            if (unsigned under = CtlIterSelect(*modal, there)) {
                DialogEvent e = eventFor(*modal, 1, kHoverReason, nullptr);
                e.control = e.object = under;
                DLG_Send(*modal, e);
            }
            return;
        }
        DialogEvent e = eventFor(dialog, 0, kHoverReason, c);
        host::Rect content = dialog.window->contentRect();
        host::Point local = n.where;
        if (local.x <= 0 || local.x >= content.width() - 2 || local.y >= content.height() - 2 || local.y <= 1)
            e.flags |= kFlagOutsideContent;
        DialogEvent first = e;
        first.flags |= kFlagFirstHover;
        DLG_Send(dialog, first);
        DLG_Send(dialog, e);
        return;
    }
    case host::Notice::Clicked:
        if (c && c->kind == host::ControlKind::DropDown)
            return; // the choice sends the event
        if (c && c->kind == host::ControlKind::OwnerDrawn) {
            ControlClass* rec = SYS_RecordOfControl(c);
            if (rec && !rec->enabled)
                return;
        }
        DLG_Send(dialog, eventFor(dialog, 0, kClickReason, c));
        return;
    case host::Notice::Pushed:
        DLG_Send(dialog, eventFor(dialog, 5, kPushReason, c));
        return;
    case host::Notice::Toggled:
        DLG_Send(dialog, eventFor(dialog, 6, kCheckReason, c));
        return;
    case host::Notice::RadioChosen:
        DLG_Send(dialog, eventFor(dialog, 7, kRadioReason, c));
        return;
    case host::Notice::TextChanged:
        DLG_Send(dialog, eventFor(dialog, 8, kEditChangedReason, c));
        return;
    case host::Notice::EditClicked:
        DLG_Send(dialog, eventFor(dialog, 8, kEditClickedReason, c));
        return;
    case host::Notice::EditEnded:
        forgetEndedFocus(c);
        DLG_Send(dialog, eventFor(dialog, 8, kEditEndedReason, c));
        return;
    case host::Notice::ListClicked:
    case host::Notice::DropDownChosen: {
        DialogEvent e = eventFor(dialog, 14, kListClickReason, c);
        e.value = c ? c->value : -1;
        DLG_Send(dialog, e);
        return;
    }
    case host::Notice::ListDoubleClicked: {
        DialogEvent e = eventFor(dialog, 14, kListDoubleClickReason, c);
        e.flags |= kFlagDoubleClick;
        e.value = c ? c->value : -1;
        DLG_Send(dialog, e);
        return;
    }
    case host::Notice::ListKey: {
        DialogEvent e = eventFor(dialog, 0, kListKeyReason, c);
        e.character = n.character;
        DLG_Send(dialog, e);
        return;
    }
    case host::Notice::OwnerKey: {
        // The key codes an owner-drawn control reads (the arrows from 128,
        // the pages, Home and End; forward delete as the delete key).
        DialogEvent e = eventFor(dialog, 0, kKeyDownReason, c);
        e.character = ownerDrawnKey(n.character);
        DLG_Send(dialog, e);
        return;
    }
    case host::Notice::TabChosen:
        DLG_Send(dialog, eventFor(dialog, 3, kTabClickReason, c));
        DLG_Send(dialog, eventFor(dialog, 3, kTabChangedReason, c));
        SYS_FlushDlgEvents(0);
        return;
    case host::Notice::ThumbTracking:
        ScrollLive(n.control, kPartThumb);
        return;
    case host::Notice::ThumbReleased:
        sendSliderEvent(dialog, kSliderTrackDoneReason, *c);
        sendSliderEvent(dialog, kSliderFinalReason, *c);
        return;
    case host::Notice::StepUp:
    case host::Notice::StepDown:
    case host::Notice::PageUp:
    case host::Notice::PageDown:
        return; // the scroll handler moved the control through DoScroll
    }
}

void listen(ControlClass& dialog)
{
    ControlClass* d = &dialog;
    // Dialog double clicks are those within half the pump's interval.
    dialog.controls->setDoubleClickTicks(kDoubleClickTicks / 2);
    dialog.controls->setListener([d](const host::ControlNotice& n) { routeNotice(*d, n); });
    dialog.controls->setScrollHandler([d](host::Control& c, host::Notice part) {
        ControlClass* rec = SYS_RecordOfControl(&c);
        if (rec)
            DoScroll(&c, d->frameworkDialog, rec->id, DLG_FrameworkControlOf(*rec), d->window, partOf(part));
    });
}

// A resizable dialog grows from the 10 x 10 corner at the bottom right of its content.
bool checkDialogGrow(ControlClass& dialog, const EventRecord& event)
{
    if (!(dialog.flags & kDialogResizable))
        return false;
    host::Rect content = dialog.window->contentRect();
    host::Rect corner{content.right - 10, content.bottom - 10, content.right, content.bottom};
    if (!corner.contains(event.where))
        return false;
    host::Point size = stack().grow(dialog.window, event.where, {80, 60}, {4000, 4000}, platform::screen().events());
    DialogEvent proposal = eventFor(dialog, 1, kGrowProposalReason, nullptr);
    proposal.value = 10;
    // The content rectangle as SYS_GetBounds reports a dialog's; the
    // framework's answer (its size limits) decides the final size.
    proposal.rect = {short(content.left), short(content.top), short(content.left + size.x - 1),
                     short(content.top + size.y - 1)};
    auto answer = DLG_FrameworkHooks().dispatchAnswer;
    if (answer && dialog.frameworkDialog) {
        answer(dialog.frameworkDialog, proposal);
        host::Point limited{proposal.rect.Width(), proposal.rect.Height()};
        if (limited.x > 0 && limited.y > 0 && (limited.x != size.x || limited.y != size.y)) {
            stack().resize(dialog.window, limited.x, limited.y);
            size = limited;
        }
    } else {
        DLG_Send(dialog, proposal);
    }
    DialogEvent sized = eventFor(dialog, 1, kSizeReason, nullptr);
    sized.width = size.x;
    sized.height = size.y;
    DLG_Send(dialog, sized);
    SYS_DrawDialog(dialog);
    return true;
}

short routeMouseDown(ControlClass& dialog, EventRecord& event, host::Point local)
{
    host::HitResult hit = stack().findWindow(event.where);
    bool controlKey = event.modifiers & host::kModControl;
    if (controlKey && local.y < 0) {
        DialogEvent e = eventFor(dialog, 0, kClickReason, nullptr);
        e.flags = kFlagSecondaryDown | kFlagOutsideContent;
        DLG_Send(dialog, e);
        return 1;
    }
    if (SYS_CheckDialogGrow(dialog.window, &event))
        return 1;
    if (hit.window == dialog.window && hit.part == host::kInDrag) {
        stack().drag(dialog.window, event.where, stack().desktop(), platform::screen().events());
        return 1;
    }
    if (hit.window == dialog.window && hit.part == host::kInGoAway) {
        DLG_Send(dialog, eventFor(dialog, 1, kCloseReason, nullptr));
        stack().hide(dialog.window);
        return 1;
    }
    host::ControlSet& set = *dialog.controls;
    // An open drop-down's item list takes the next click wherever it lies.
    if (set.openDropDown() && set.handleEvent(event, local))
        return 1;
    host::Control* hitControl = set.hitTest(local);
    ControlClass* hitRecord = SYS_RecordOfControl(hitControl);
    // Owner-drawn areas and virtual push buttons are hit-tested by the program.
    if (!hitControl || hitControl->kind != host::ControlKind::EditText) {
        ControlClass* user = SYS_ControlRecord(CtlIterUserControlSelect(dialog, local));
        if (user && user->enabled) {
            // A click on an area the program draws gives it the keys; a
            // virtual push button takes none.
            if (user->kind == kOwnerDrawObject && user->control && user->control->enabled) {
                set.setFocus(user->control);
                g_focusDialog = &dialog;
            } else {
                clearFocus(dialog);
            }
            DialogEvent e = user->isVirtualPushButton() ? eventFor(dialog, 5, kPushReason, nullptr)
                                                        : eventFor(dialog, 0, kClickReason, nullptr);
            e.control = e.object = user->handle;
            DLG_Send(dialog, e);
            if (user->isVirtualPushButton())
                SYS_SetMouseUp();
            return 1;
        }
    }
    if (hitRecord && HandleMouseDownControl(hitRecord, &event, hitControl, dialog.window, local, set.focus()))
        return 1;
    // A click that no control took (a tab control's page, a disabled
    // control, the background) names the smallest control under it.
    unsigned under = CtlIterSelect(dialog, local);
    DialogEvent e = eventFor(dialog, 0, kClickReason, nullptr);
    if (under)
        e.control = e.object = under;
    DLG_Send(dialog, e);
    ControlClass* underRecord = SYS_ControlRecord(under);
    if (underRecord && underRecord->isVirtualPushButton()) {
        DialogEvent push = eventFor(dialog, 5, kPushReason, nullptr);
        push.control = push.object = under;
        DLG_Send(dialog, push);
    }
    if (!under)
        clearFocus(dialog);
    return 1;
}

} // namespace

DialogFrameworkHooks& DLG_FrameworkHooks()
{
    static DialogFrameworkHooks hooks;
    return hooks;
}

void DLG_Send(const ControlClass& dialog, const DialogEvent& event)
{
    if (dialog.frameworkDialog && DLG_FrameworkHooks().dispatch)
        DLG_FrameworkHooks().dispatch(dialog.frameworkDialog, event);
}

uint32_t SetMetaFlags(const EventRecord& event, bool doubleClick)
{
    uint32_t flags = 0;
    bool controlKey = event.modifiers & host::kModControl;
    if (event.what == host::kMouseDown)
        flags |= controlKey ? kFlagSecondaryDown : kFlagMouseDown;
    if (event.what == host::kMouseUp)
        flags |= controlKey ? kFlagSecondaryUp : kFlagMouseUp;
    if (controlKey)
        flags |= kFlagControlKey;
    if (event.modifiers & host::kModShift)
        flags |= kFlagShiftKey;
    if (doubleClick)
        flags |= kFlagDoubleClick;
    return flags;
}

namespace {

// What a null event can change on the screen: the blink phase of a caret
// (a field whose text is selected shows none) and the value of a thumb
// being tracked.
struct IdleLook {
    const host::Control* focus = nullptr;
    bool caret = false;
    std::vector<int> values;
    bool operator==(const IdleLook&) const = default;
};

// The look of each dialog when it was last drawn for an update, or at its
// last null event.
std::map<unsigned, IdleLook> g_idleLooks;

IdleLook idleLook(const host::ControlSet& set)
{
    IdleLook look;
    look.focus = set.focus();
    look.caret = look.focus && look.focus->kind == host::ControlKind::EditText &&
                 look.focus->selStart == look.focus->selEnd && set.caretVisible();
    for (const auto& c : set.controls())
        look.values.push_back(c->value);
    return look;
}

// Draws a dialog for its update; its look is then the one on the screen.
void drawForUpdate(ControlClass& dialog)
{
    stack().beginUpdate(dialog.window);
    SYS_DrawDialog(dialog);
    g_idleLooks[dialog.handle] = idleLook(*dialog.controls);
}

// The dialog window is drawn again at its next update.
void invalidate(ControlClass& dialog)
{
    if (stack().owns(dialog.window) && dialog.window->visible())
        stack().invalidate(dialog.window, dialog.window->port().bounds());
}

// The framework's record of the focus follows the controls' focus: a
// control that took it (a list excepted) becomes the last focused control,
// found through the lookup caches.
void followFocus(ControlClass& dialog)
{
    if (!dialog.frameworkDialog)
        return;
    const host::Control* focus = dialog.controls->focus();
    ControlClass* rec = SYS_RecordOfControl(focus);
    if (!rec) {
        ControlClass* last = SYS_ControlRecord(g_lastFocus.native);
        if (last && last->dialog == &dialog)
            SetLastFocusControl(dialog.frameworkDialog, 0, nullptr, 0);
        return;
    }
    if (focus->kind == host::ControlKind::List || rec->handle == g_lastFocus.native)
        return;
    SetLastFocusControl(dialog.frameworkDialog, rec->handle, DLG_FrameworkControlOf(*rec), rec->id);
}

// Whether a key is a menu's to take rather than the dialog's: a Command key
// while no modal dialog is up, other than the select-all, copy, cut and
// paste of a focused edit field.
bool menuKeyPassesBy(const ControlClass& dialog, const EventRecord& event)
{
    if ((event.modifiers & host::kModCommand) == 0 || SYS_TopModalDialog() != 0)
        return false;
    const host::Control* focus = dialog.controls->focus();
    if (focus == nullptr || focus->kind != host::ControlKind::EditText)
        return true;
    switch (std::tolower(event.character())) {
    case 'a':
    case 'c':
    case 'x':
    case 'v': return false;
    default: return true;
    }
}

} // namespace

short SYS_ProcessDialogEvent(EventRecord& event, WindowRef window)
{
    // The window of an open item list belongs to its dialog: the dialog
    // takes what falls on it.
    if (window && window == SYS_OpenListWindow() && SYS_OpenListDialog()) {
        if (event.what == host::kUpdateEvent) {
            stack().beginUpdate(window);
            return 1;
        }
        window = SYS_OpenListDialog()->window;
    }
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog)
        return 0;
    // While a modal dialog is up it takes the input: a dialog under it (a
    // modeless one such as a library browser, or the modal one that opened
    // it) still draws itself, and the modal dialog is asked about the point,
    // but it takes no press, release or key.
    const unsigned top = SYS_TopModalDialog();
    const bool underModal = top != 0 && SYS_ControlRecord(top) != dialog &&
                            (event.what == host::kMouseDown || event.what == host::kMouseUp ||
                             event.what == host::kKeyDown || event.what == host::kAutoKey);
    listen(*dialog);
    const EventRecord* outer = g_routing;
    g_routing = &event;
    g_doubleClick = false;
    host::Point local = window->globalToLocal(event.where);
    host::ControlSet& set = *dialog->controls;
    if (set.focus() && !set.shown(*set.focus()))
        clearFocus(*dialog);
    short result = 1;
    // Under a modal dialog the controls see nothing of the input.
    if (!underModal) switch (event.what) {
    case host::kKeyDown:
    case host::kAutoKey: {
        unsigned char c = event.character();
        // Without a focus only Return, Enter, Tab and Escape (the default
        // and cancel buttons, the focus chain) reach the controls.
        if (!set.focus() && c != 13 && c != 3 && c != 9 && c != 27)
            result = 0;
        // A menu's key passes a modeless dialog by, as it passes a drawing,
        // so that Save, Undo and the others work while a field has the
        // keys; a field keeps its own editing keys.
        else if (menuKeyPassesBy(*dialog, event))
            result = 0;
        else if (dialog->frameworkDialog)
            result = HandleKeyDownControl(event, set.focus(), window, local);
        else // a dialog of the platform's own: its controls still edit
            result = set.handleEvent(event, local) ? 1 : 0;
        break;
    }
    case host::kUpdateEvent:
        drawForUpdate(*dialog);
        break;
    case host::kMouseDown:
        g_doubleClick = isDoubleClick(event);
        result = routeMouseDown(*dialog, event, local);
        break;
    case host::kNullEvent: {
        // A pointer resting on the dialog changes nothing: nothing is drawn
        // unless the caret blinks or a thumb moves. Over no control the
        // hover queries name the dialog.
        if (!set.handleEvent(event, local) && window->contentRect().contains(event.where))
            routeNotice(*dialog, {host::Notice::Hover, nullptr, local, event.modifiers});
        if (DLG_LookChanged(*dialog))
            invalidate(*dialog);
        break;
    }
    default:
        set.handleEvent(event, local);
        break;
    }
    g_routing = outer;
    // The dialog may have closed itself in its handlers.
    if ((dialog = SYS_DialogOfWindow(window)) == nullptr)
        return result;
    followFocus(*dialog);
    // After any event but a key, an update or a null event (which hovers
    // through the controls), the dialog is asked about the point again.
    if (event.what != host::kKeyDown && event.what != host::kAutoKey && event.what != host::kUpdateEvent &&
        event.what != host::kNullEvent) {
        const EventRecord* saved = g_routing;
        g_routing = &event;
        routeNotice(*dialog, {host::Notice::Hover, set.hitTest(local), local, event.modifiers});
        g_routing = saved;
    }
    SYS_SyncOpenList(*dialog);
    // What the user did shows at the dialog's next update.
    if (!underModal && (event.what == host::kMouseDown || event.what == host::kMouseUp ||
                        event.what == host::kKeyDown || event.what == host::kAutoKey))
        invalidate(*dialog);
    return result;
}

std::vector<std::string> SYS_DialogClippedTexts(unsigned handle)
{
    ControlClass* dialog = SYS_ControlRecord(handle);
    if (!dialog || dialog->kind != kDialogObject || !dialog->controls || !dialog->window)
        return {};
    SYS_DrawDialog(*dialog);
    return dialog->controls->clippedTexts();
}

bool SYS_FocusInDlg()
{
    if (!g_focusDialog || !g_focusDialog->controls)
        return false;
    const host::Control* f = g_focusDialog->controls->focus();
    return f && f->kind == host::ControlKind::EditText;
}

short SYS_CheckDLGKeyDown(EventRecord& event)
{
    // The top modal dialog, else the first visible non-modal one with a focus;
    // Escape goes to the front visible non-modal dialog with a focus or a
    // Cancel button (a palette of switches has neither: there Escape stops
    // the running tool).
    ControlClass* target = SYS_ControlRecord(SYS_TopModalDialog());
    constexpr unsigned char kEscape = 27;
    if (!target && event.character() == kEscape) {
        for (host::Window* w : stack().frontToBack()) {
            ControlClass* d = SYS_DialogOfWindow(w);
            if (!d || !w->visible() || !d->controls || (!d->controls->cancelButton() && !d->controls->focus()))
                continue;
            for (int i = 0; i < SYS_NonModalSlots(); ++i)
                if (SYS_NonModalDialog(i) == w)
                    return SYS_ProcessDialogEvent(event, w);
        }
        return 0;
    }
    for (int i = 0; !target && i < SYS_NonModalSlots(); ++i) {
        ControlClass* d = SYS_DialogOfWindow(SYS_NonModalDialog(i));
        if (d && d->window->visible() && d->controls->focus())
            target = d;
    }
    if (!target || target->kind != kDialogObject)
        return 0;
    return SYS_ProcessDialogEvent(event, target->window);
}

unsigned SYS_GetFocus(unsigned dialogHandle)
{
    ControlClass* rec = SYS_ControlRecord(dialogHandle);
    if (!rec || rec->kind != kDialogObject || !rec->controls)
        return 0;
    ControlClass* focused = SYS_RecordOfControl(rec->controls->focus());
    return focused ? focused->handle : 0;
}

short SYS_SetFocus(unsigned handle, bool on)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->dialog)
        return 0;
    listen(*rec->dialog);
    if (!on) {
        rec->dialog->controls->setFocus(nullptr);
        return 0;
    }
    if (!rec->control)
        return 0;
    rec->dialog->controls->setFocus(rec->control);
    g_focusDialog = rec->dialog;
    invalidate(*rec->dialog);
    return 1;
}

short SYS_CheckDialogWheel(short direction, WindowRef window, host::Point where)
{
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog || !dialog->frameworkDialog)
        return 0;
    // A list under the pointer scrolls a row a turn, its selection kept; a
    // turn over an area the program draws scrolls it (0x4000 forward,
    // 0x8000 backward); elsewhere the dialog's own bar moves.
    host::Point local = window->globalToLocal(where);
    ControlClass* list = SYS_ControlRecord(
        smallestAt(*dialog, local, [](const ControlClass& rec) { return rec.kind == kListObject; }));
    if (list && list->control && list->enabled && dialog->controls) {
        dialog->controls->scrollTo(*list->control, list->control->topRow + (direction > 0 ? -1 : 1));
        invalidate(*dialog);
        return 1;
    }
    ControlClass* over = SYS_ControlRecord(smallestAt(
        *dialog, local, [](const ControlClass& rec) { return rec.kind == kOwnerDrawObject; }));
    if (!over || !over->enabled)
        return SYS_CheckDialogScroll(direction, window);
    DialogEvent e;
    e.group = 0;
    e.reason = kWheelReason;
    e.flags = direction > 0 ? kFlagWheelForward : kFlagWheelBackward;
    e.where = {short(where.x), short(where.y)};
    e.control = e.object = over->handle;
    DLG_Send(*dialog, e);
    invalidate(*dialog);
    return 1;
}

short SYS_CheckDialogScroll(short direction, WindowRef window)
{
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog || !dialog->frameworkDialog)
        return 0;
    host::Rect bounds = window->port().bounds();
    ControlClass* rec = SYS_ControlRecord(CtlIterSelect(*dialog, {bounds.right - 15, bounds.top + bounds.height() / 2}));
    if (!rec || rec->kind != kSliderObject || !rec->control)
        return 0;
    const EventRecord* outer = g_routing;
    g_routing = nullptr;
    DoScroll(rec->control, dialog->frameworkDialog, rec->id, DLG_FrameworkControlOf(*rec), window,
             direction < 0 ? kPartDownArrow : kPartUpArrow);
    g_routing = outer;
    invalidate(*dialog);
    return 1;
}

void SYS_FlushDlgEvents(short mode)
{
    if (mode == 1)
        return;
    if (globals)
        globals->idleEventSeen = 0;
    host::EventRecord update;
    for (int i = 0; i < 10 && stack().nextUpdate(update); ++i) {
        host::Window* w = stack().find(update.message);
        if (SYS_GetWindowClass(w)) {
            HandleUpdateEvent(update, 0);
        } else if (ControlClass* d = SYS_DialogOfWindow(w)) {
            drawForUpdate(*d);
        } else {
            stack().beginUpdate(w);
        }
    }
    if (globals)
        globals->idleEventSeen = 0;
}

void SYS_HiliteNonModals() {}

bool DLG_LookChanged(const ControlClass& dialog)
{
    if (!dialog.controls)
        return false;
    IdleLook now = idleLook(*dialog.controls);
    IdleLook& seen = g_idleLooks[dialog.handle];
    bool changed = !(now == seen);
    seen = std::move(now);
    return changed;
}

void DLG_ForgetDialog(const ControlClass& dialog)
{
    g_idleLooks.erase(dialog.handle);
    if (g_focusDialog == &dialog)
        g_focusDialog = nullptr;
    if (g_lastFocus.dialog && g_lastFocus.dialog == dialog.frameworkDialog)
        g_lastFocus = {};
    ControlClass* focused = SYS_ControlRecord(g_lastFocus.native);
    if (focused && focused->dialog == &dialog)
        g_lastFocus = {};
    DLG_ForgetLookups();
}

void DLG_ForgetLookups()
{
    g_found = {};
}

void* FastFindControl(void* frameworkDialog, unsigned id)
{
    if (!frameworkDialog)
        return nullptr;
    if (g_found.control && g_found.dialog == frameworkDialog && g_found.id == id)
        return g_found.control;
    if (g_lastFocus.control && g_lastFocus.dialog == frameworkDialog && g_lastFocus.id == id)
        return g_lastFocus.control;
    auto find = DLG_FrameworkHooks().findControl;
    void* control = find ? find(frameworkDialog, id) : nullptr;
    if (control)
        g_found = {frameworkDialog, id, control};
    return control;
}

void SetLastFocusControl(void* frameworkDialog, unsigned native, void* control, unsigned id)
{
    if (control == g_lastFocus.control && native == g_lastFocus.native)
        return;
    ControlClass* previous = SYS_ControlRecord(g_lastFocus.native);
    if (previous && previous->kind == kEditObject && previous->dialog) {
        DialogEvent e;
        e.group = 8;
        e.reason = kEditEndedReason;
        e.control = e.object = previous->handle;
        DLG_Send(*previous->dialog, e);
    }
    g_lastFocus = {frameworkDialog, native, control, id};
}

void* DLG_LastFocusControl()
{
    return g_lastFocus.control;
}

void* CtlIterFindControl(void* frameworkDialog, unsigned handle)
{
    auto find = DLG_FrameworkHooks().findControlOfRecord;
    return frameworkDialog && handle && find ? find(frameworkDialog, handle) : nullptr;
}

void* DLG_FrameworkControlOf(const ControlClass& record)
{
    void* frameworkDialog = record.dialog ? record.dialog->frameworkDialog : nullptr;
    if (record.id < kFirstRecordFoundId)
        return FastFindControl(frameworkDialog, record.id);
    return CtlIterFindControl(frameworkDialog, record.handle);
}

unsigned CtlIterSelect(const ControlClass& dialog, host::Point local)
{
    return smallestAt(dialog, local, [](const ControlClass&) { return true; });
}

unsigned CtlIterUserControlSelect(const ControlClass& dialog, host::Point local)
{
    return smallestAt(dialog, local,
                      [](const ControlClass& rec) { return rec.isVirtualPushButton() || rec.kind == kOwnerDrawObject; });
}

short SYS_FocusInDlg(const EventRecord& event)
{
    return (event.what == host::kKeyDown || event.what == host::kAutoKey) && SYS_FocusInDlg() ? 1 : 0;
}

short SYS_CheckDialogGrow(WindowRef window, EventRecord* event)
{
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog || !event || event->what != host::kMouseDown || !dialog->frameworkDialog)
        return 0;
    return checkDialogGrow(*dialog, *event) ? 1 : 0;
}

short HandleMouseDownControl(ControlClass* record, EventRecord* event, ControlRef control, WindowRef window,
                             host::Point& point, ControlRef focus)
{
    if (!record || !event || !control || !record->dialog || !record->dialog->controls)
        return 0;
    ControlClass& dialog = *record->dialog;
    listen(dialog);
    if (!control->enabled || (record->kind == kBoxObject && control->title.empty()))
        return 0;
    // A tab control's page is no part of it: the click goes to the dialog.
    if (record->kind == kTabObject && point.y >= control->bounds.top + host::kTabRowHeight) {
        clearFocus(dialog);
        return 0;
    }
    void* frameworkControl = DLG_FrameworkControlOf(*record);
    g_tracking = {dialog.frameworkDialog, record->id, frameworkControl, window};
    host::ControlSet& set = *dialog.controls;
    bool taken;
    if (record->kind == kSliderObject) {
        taken = HandleLiveSlider(control, point, event) != 0;
        // The click is the slider's: the pump sees no button down for it.
        SYS_SetMouseUp();
    } else {
        taken = set.handleEvent(*event, point);
    }
    if (!taken)
        return 0;
    // The control that took the focus (a list excepted) is the last focused one.
    if (dialog.frameworkDialog && frameworkControl && control->kind != host::ControlKind::List &&
        set.focus() == control && control != focus)
        SetLastFocusControl(dialog.frameworkDialog, record->handle, frameworkControl, record->id);
    return 1;
}

short HandleKeyDownControl(EventRecord& event, ControlRef control, WindowRef window, host::Point& point)
{
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog || !dialog->frameworkDialog)
        return 0;
    listen(*dialog);
    host::ControlSet& set = *dialog->controls;
    // The key goes to the control named; the set's own focus follows it.
    if (control && control != set.focus() && set.shown(*control))
        set.setFocus(control);
    return set.handleEvent(event, point) ? 1 : 0;
}

short HandleLiveSlider(ControlRef control, host::Point& point, EventRecord* event)
{
    ControlClass* rec = SYS_RecordOfControl(control);
    if (!rec || !rec->dialog || !event)
        return 0;
    listen(*rec->dialog);
    host::Rect thumb = rec->dialog->controls->thumbRect(*control);
    bool vertical = control->bounds.height() > control->bounds.width();
    short part = thumb.contains(point)                             ? kPartThumb
                 : (vertical ? point.y < thumb.top : point.x < thumb.left) ? kPartPageUp
                                                                         : kPartPageDown;
    // The set follows a held thumb over the null events that come, and
    // moves by a page through DoScroll.
    rec->dialog->controls->handleEvent(*event, point);
    return part;
}

void ScrollLive(ControlRef control, short part)
{
    ControlClass* rec = SYS_RecordOfControl(control);
    if (!rec || !rec->dialog || part != kPartThumb)
        return;
    sendSliderEvent(*rec->dialog, kSliderTrackReason, *control);
}

void DoScroll(ControlRef control, void* frameworkDialog, unsigned id, void* frameworkControl, WindowRef window,
              short part)
{
    ControlClass* rec = SYS_RecordOfControl(control);
    if (!rec || !rec->dialog)
        return;
    ControlClass& dialog = *rec->dialog;
    g_tracking = {frameworkDialog, id, frameworkControl, window};
    host::Port* saved = DRAW_CurrentPort();
    if (window)
        DRAW_SetCurrentPort(&window->port());
    unsigned short step = 1, page = 1;
    SYS_GetSliderIncrs(rec->handle, step, page);
    // Each part: the move (an arrow's step or a page, down or up in value)
    // and its event; a move to a smaller value stops at 0.
    struct Move {
        short part;
        bool page;
        int sign;
        int reason;
    };
    static constexpr Move kMoves[] = {
        {kPartUpArrow, false, -1, kSliderStepDownReason},
        {kPartDownArrow, false, 1, kSliderStepUpReason},
        {kPartPageUp, true, -1, kSliderPageDownReason},
        {kPartPageDown, true, 1, kSliderPageUpReason},
    };
    const Move* move = std::find_if(std::begin(kMoves), std::end(kMoves), [&](const Move& m) { return m.part == part; });
    if (move != std::end(kMoves)) {
        int to = control->value + move->sign * (move->page ? page : step);
        dialog.controls->setValue(*control, move->sign < 0 ? std::max(0, to) : to);
        sendSliderEvent(dialog, move->reason, *control);
    } else {
        sendSliderEvent(dialog, kSliderTrackReason, *control);
        sendSliderEvent(dialog, kSliderTrackDoneReason, *control);
        sendSliderEvent(dialog, kSliderFinalReason, *control);
    }
    DRAW_SetCurrentPort(saved);
}

void doMoveScrollBox(ControlRef control, short delta)
{
    if (!control)
        return;
    control->value = std::clamp(control->value - delta, 0, std::max(0, control->maximum));
}

namespace {

// The frame of an owner-drawn area: a button frame of style 12.
constexpr short kOwnerFrameStyle = 12;
constexpr int kVirtualButtonDrawValue = 8;

} // namespace

short RefreshOurStuff(WindowRef window)
{
    ControlClass* dialog = SYS_DialogOfWindow(window);
    if (!dialog || !dialog->frameworkDialog)
        return 0;
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(&window->port());
    DialogEvent draw;
    draw.group = 1;
    draw.reason = kDrawReason;
    draw.object = dialog->handle;
    DLG_Send(*dialog, draw);
    window->port().setTextSize(10);
    short drawn = CtlIterDraw(*dialog);
    DLG_SendDrawNotices(*dialog);
    DRAW_SetCurrentPort(saved);
    return drawn;
}

short CtlIterDraw(ControlClass& dialog)
{
    short drawn = 0;
    for (unsigned child : dialog.children) {
        ControlClass* rec = SYS_ControlRecord(child);
        if (!rec || !SYS_IsVisible(child))
            continue;
        DialogEvent e;
        e.control = e.object = child;
        if (rec->isVirtualPushButton()) {
            e.group = 5;
            e.reason = kDrawVirtualButtonReason;
            e.rect = rec->bounds;
            e.value = kVirtualButtonDrawValue;
        } else if (rec->kind == kOwnerDrawObject) {
            if (auto frame = PLATFORM_Hooks().drawPaletteButton)
                frame(rec->bounds.left, rec->bounds.top, short(rec->bounds.Width()), short(rec->bounds.Height()),
                      kOwnerFrameStyle);
            e.group = 12;
            e.reason = kOwnerDrawReason;
            SYS_GetOwnerDrawClient(child, e.rect);
        } else {
            continue;
        }
        DLG_Send(dialog, e);
        ++drawn;
        // The area that has the keys wears a frame in the focus colour.
        if (rec->kind == kOwnerDrawObject && rec->control && dialog.controls &&
            dialog.controls->focus() == rec->control)
            if (host::Port* port = DRAW_CurrentPort()) {
                constexpr host::RGB16 kFocusColour{0x2525, 0x6363, 0xEBEB};
                host::Rect b{rec->bounds.left, rec->bounds.top, rec->bounds.right, rec->bounds.bottom};
                port->setForeColor(kFocusColour);
                port->frameRect(b);
                port->frameRect(b.inset(1, 1));
                port->penNormal();
            }
    }
    return drawn;
}

void DLG_SendDrawNotices(const ControlClass& dialog)
{
    auto flagsOf = DLG_FrameworkHooks().controlFlags;
    // A control that answers by showing itself again redraws the dialog,
    // which would notify it again without end: one round at a time.
    static bool sending = false;
    if (!flagsOf || !dialog.frameworkDialog || sending)
        return;
    sending = true;
    for (unsigned child : dialog.children) {
        ControlClass* rec = SYS_ControlRecord(child);
        if (!rec || !SYS_IsVisible(child) || !(flagsOf(dialog.frameworkDialog, child) & kControlDrawNotice))
            continue;
        DialogEvent e;
        e.group = 0;
        e.reason = kDrawNoticeReason;
        e.control = e.object = child;
        DLG_Send(dialog, e);
    }
    sending = false;
}

void SYS_PushModalDialog(unsigned dialog)
{
    auto& s = modalStack();
    if (dialog && std::find(s.begin(), s.end(), dialog) == s.end())
        s.push_back(dialog);
}

void SYS_PopModalDialog(unsigned dialog)
{
    auto& s = modalStack();
    auto it = std::find(s.rbegin(), s.rend(), dialog);
    if (it != s.rend())
        s.erase(std::next(it).base());
}

unsigned SYS_TopModalDialog()
{
    return modalStack().empty() ? 0 : modalStack().back();
}

size_t SYS_ModalDepth()
{
    return modalStack().size();
}

void DLG_InstallPumpHooks()
{
    PlatformHooks& h = PLATFORM_Hooks();
    h.isModalDialog = [](bool* closesOnOutsideClick) {
        short outside = 0;
        bool modal = SYS_IsModalDialog(&outside) != 0;
        if (closesOnOutsideClick)
            *closesOnOutsideClick = outside != 0;
        return modal;
    };
    h.processDialogEvent = [](host::EventRecord& event, host::Window* window) { return SYS_ProcessDialogEvent(event, window); };
    h.focusInDialog = [] { return SYS_FocusInDlg(); };
    h.checkDialogKeyDown = [](host::EventRecord& event) { return SYS_CheckDLGKeyDown(event); };
}
