/*
 * Builds dialogs from registered layouts, runs them one event at a time and moves values between
 * their items and the caller. A layout has to be registered under its resource id before
 * SYS_getnewdialog can create a dialog from it; the caller then calls SYS_ModalDialog repeatedly,
 * reads or sets items, and ends with SYS_disposedialog. Items are looked up through itemOf, so an
 * unknown dialog or item gives a failure answer in the item functions. The progress dialog is
 * built on the same functions and keeps its state in g_progress, which its painter reads.
 */
#include "platform/classic_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "base/expression.h"
#include "base/globals.h"
#include "host/controls.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "platform/screen_access.h"

namespace {

struct Layout {
    std::string title;
    qozRect bounds;
    ClassicDialogLayout build;
};

std::map<short, Layout>& layouts()
{
    // Made on the first call, so a layout can be registered even while static objects of other
    // files are still being set up.
    static std::map<short, Layout> table;
    return table;
}

// Limits what SYS_GetDialogItem reads from an item: a caller's text buffer needs 201 bytes, the
// last for the closing zero.
constexpr size_t kMaxItemText = 200;
// The line pattern list answers this for a click in its scroll bar, which
// is then tracked as the scroll bar of a line pattern list (kind 15).
constexpr short kScrollBarHit = 100;
constexpr short kLinePatternListKind = 15;

// Null for a dialog that does not exist, a record of another kind, or an item number below 1. A
// non-null answer therefore also proves that the dialog's record exists, which SYS_SetDialogItem
// and SYS_getnewdialog rely on.
host::Control* itemOf(unsigned dialog, short item)
{
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kDialogObject || item <= 0)
        return nullptr;
    return d->controls->find(item);
}

// The text written for type 3: line feeds become spaces except in the last
// two characters; texts of 255 characters or more are set unchanged.
std::string itemText(const char* text)
{
    std::string t = text ? text : "";
    if (t.size() < 255)
        for (size_t i = 0; i + 2 < t.size(); ++i)
            if (t[i] == '\n')
                t[i] = ' ';
    return t;
}

// Seven decimals with the trailing zeros trimmed down to one decimal.
std::string numberText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%16.7f", value);
    std::string t = buffer;
    t.erase(0, t.find_first_not_of(' '));
    size_t dot = t.find('.');
    if (dot != std::string::npos) {
        size_t last = t.find_last_not_of('0');
        // The decimal point is itself not a '0', so for 3 the last kept position is the point, and
        // dot + 2 saves one zero: "3.0000000" becomes "3.0". For 2.5 both positions agree and
        // leave "2.5".
        t.erase(std::max(last + 1, dot + 2));
    }
    return t;
}

// Takes the evaluator's result only if it used the whole text. Otherwise the leading number
// counts, so "12 mm", if the evaluator does not accept it, still gives 12; text with no leading
// number gives 0.
double readNumber(const std::string& text)
{
    const char* end = nullptr;
    double value = 0;
    if (!text.empty() && EXPEVAL_Expression(text.c_str(), &end, &value, false) == 1 && end && *end == 0)
        return value;
    char* stop = nullptr;
    double d = std::strtod(text.c_str(), &stop);
    return stop != text.c_str() ? d : 0;
}

} // namespace

// Registering an id again replaces its layout for dialogs created later. A null title is stored as
// an empty one.
void SYS_RegisterDialogLayout(short resourceId, const char* title, qozRect bounds, ClassicDialogLayout build)
{
    layouts()[resourceId] = {title ? title : "", bounds, std::move(build)};
}

// Answers 0 if the id has no layout or the dialog cannot be created. The sign of defaultItem
// matters: 3 makes push button 3 the default and shows the dialog, -3 makes it the default without
// showing, and 0 does neither, so the caller has to call SYS_Show.
unsigned SYS_getnewdialog(short resourceId, short defaultItem, long* result)
{
    if (result)
        *result = -1;
    auto it = layouts().find(resourceId);
    if (it == layouts().end())
        return 0;
    unsigned dialog = SYS_CreateDialog(0, it->second.title.c_str(), it->second.bounds, kDialogModal | kDialogPlainFrame);
    if (!dialog)
        return 0;
    if (it->second.build)
        it->second.build(dialog);
    ControlClass* d = SYS_ControlRecord(dialog);
    if (defaultItem != 0) {
        host::Control* c = itemOf(dialog, short(std::abs(defaultItem)));
        if (c && c->kind == host::ControlKind::PushButton) {
            // The mark is cleared on every control first, because the layout's build may already
            // have set another default button.
            for (const auto& other : d->controls->controls())
                other->isDefault = false;
            c->isDefault = true;
            d->defaultButton = short(std::abs(defaultItem));
        }
    }
    platform::screen().windows().bringToFront(d->window);
    if (defaultItem > 0)
        SYS_Show(dialog, 1);
    SYS_DrawDialog(*d);
    return dialog;
}

short SYS_disposedialog(unsigned dialog, long)
{
    SYS_DestroyDialog(dialog);
    // The click that closed it is the dialog's; the current window is
    // current again.
    platform::setButtonState(0);
    // Without globals, or with a negative window id, there is no window to go back to.
    if (globals && globals->curWindowId >= 0)
        platform::makeWindowCurrent(globals->curWindowId);
    return 1;
}

void SYS_DlgFrameControls(unsigned, long) {}

void DrawButtonOutlineProc(WindowRef, short) {}

// Handles one event and returns, so the caller loops. The answer is 0 only when the dialog is not
// there; itemHit stays 0 for a step in which no item was used, including one spent on another
// window's update.
short SYS_ModalDialog(unsigned dialog, short* itemHit)
{
    if (itemHit)
        *itemHit = 0;
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kDialogObject)
        return 0;
    platform::screen().setArrowCursor();
    host::EventRecord event;
    platform::screen().events().next(event, 1);
    host::WindowStack& windows = platform::screen().windows();
    if (event.what == host::kUpdateEvent && event.message != d->window->id()) {
        // Another window's update is drawn, else it would come back at once
        // at every step and the loop would never wait.
        host::Window* w = windows.find(event.message);
        if (SYS_GetWindowClass(w))
            HandleUpdateEvent(event, 0);
        else if (!SYS_ProcessDialogEvent(event, w) && windows.owns(w))
            windows.beginUpdate(w);
        return 1;
    }
    short hit = 0;
    // The listener holds a reference to the local hit, so it must be removed before this function
    // returns. If one event sends several notices, the last one names the item.
    d->controls->setListener([&hit](const host::ControlNotice& n) {
        if (n.control && (n.notice == host::Notice::Pushed || n.notice == host::Notice::Toggled ||
                          n.notice == host::Notice::RadioChosen || n.notice == host::Notice::TextChanged))
            hit = short(n.control->id);
    });
    host::Point local = d->window->globalToLocal(event.where);
    // The dialog's own update is only begun here; the drawing follows below, since an update is
    // not a null event.
    if (event.what == host::kUpdateEvent)
        platform::screen().windows().beginUpdate(d->window);
    else
        d->controls->handleEvent(event, local);
    d->controls->setListener(nullptr);
    // A step that changed nothing (the pointer resting) draws nothing.
    const bool changed = DLG_LookChanged(*d);
    if (event.what != host::kNullEvent || changed)
        SYS_DrawDialog(*d);
    if (itemHit)
        *itemHit = hit;
    return 1;
}

short SYS_GetDialogItem(unsigned dialog, short item, short type, short* integer, double* number, char* text)
{
    host::Control* c = itemOf(dialog, item);
    if (!c)
        return 0;
    // Numbers are read from the same shortened text, so characters past the limit count for
    // nothing.
    std::string t = c->title.substr(0, kMaxItemText);
    switch (type) {
    case kItemInteger:
        if (integer) {
            short v = 0;
            *integer = std::sscanf(t.c_str(), "%hd", &v) == 1 ? v : 0;
        }
        return 1;
    case kItemNumber:
        if (number)
            *number = readNumber(t);
        return 1;
    case kItemText:
        if (text)
            std::memcpy(text, t.c_str(), t.size() + 1);
        return 1;
    case kItemValue:
        if (integer)
            *integer = short(c->value);
        return 1;
    default:
        return 0;
    }
}

short SYS_SetDialogItem(unsigned dialog, short item, short type, long integer, double number, const char* text)
{
    ControlClass* d = SYS_ControlRecord(dialog);
    // Handled before the item lookup because the title belongs to the window, and the item number
    // is not used.
    if (type == kItemWindowTitle) {
        if (!d || d->kind != kDialogObject || !text)
            return 0;
        platform::screen().windows().setTitle(d->window, text);
        return 1;
    }
    host::Control* c = itemOf(dialog, item);
    if (!c)
        return 0;
    switch (type) {
    case kItemInteger:
        d->controls->setText(*c, std::to_string(integer));
        break;
    case kItemNumber:
        d->controls->setText(*c, numberText(number));
        break;
    case kItemText:
    case kItemTitleAndText:
        d->controls->setText(*c, itemText(text));
        break;
    case kItemValue:
        // Only the field is written here; the SYS_DrawDialog call below brings the new value to
        // the screen.
        c->value = int(integer);
        break;
    default:
        return 0;
    }
    SYS_DrawDialog(*d);
    return 1;
}

void HiliteEditStr(unsigned dialog)
{
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kDialogObject)
        return;
    // Only the first edit field in the list's order gets the focus and the selection.
    for (const auto& c : d->controls->controls())
        if (c->kind == host::ControlKind::EditText) {
            d->controls->setFocus(c.get());
            d->controls->selectAll(*c);
            return;
        }
}

short SYS_EnableDIgItem(unsigned dialog, short item, short)
{
    host::Control* c = itemOf(dialog, item);
    if (!c)
        return 0;
    c->enabled = false;
    return 1;
}

unsigned SYS_ReadMetaFlags()
{
    return 0;
}

namespace {

// State of the single progress dialog; pDialog is 0 while none is open.
struct Progress {
    unsigned pDialog = 0;
    std::string title;
    double fraction = 0;
};
Progress g_progress;

void buildProgressLayout(unsigned dialog)
{
    SYS_CreateText(dialog, 1, {20, 16, 340, 36}, "", 0);
    SYS_CreateOwnerDraw(dialog, 2, {20, 48, 340, 64});
}

void drawProgressBar(host::Port& port, host::Rect bar)
{
    // The whole bar is painted white first, so a fraction that goes down also shows. A bar 320
    // wide at fraction 0.25 is then filled for 80.
    port.penNormal();
    port.setForeColor(host::kWhite);
    port.paintRect(bar);
    port.setForeColor(host::kBlack);
    port.frameRect(bar);
    int filled = int(bar.width() * g_progress.fraction);
    if (filled > 0)
        port.paintRect({bar.left, bar.top, bar.left + filled, bar.bottom});
}

void showProgressText(const char* text)
{
    g_progress.title = text ? text : "";
    if (host::Control* c = itemOf(g_progress.pDialog, 1)) {
        c->title = g_progress.title;
    }
}

} // namespace

// Mode 1 opens the dialog, closing one still open; mode 2 sets text and fraction; mode 0 closes
// it. Mode 2 with no dialog open changes nothing and answers 0, while mode 0 answers 1 even then.
// The caller's drawing port is put back at the end.
short SYS_ShowProgressDlg(short mode, const char* text, long low, long high, long value)
{
    host::Port* savePortPtr = DRAW_CurrentPort();
    if (mode == 1) {
        if (g_progress.pDialog)
            SYS_disposedialog(g_progress.pDialog, 0);
        if (!layouts().count(kProgressDialogId))
            SYS_RegisterDialogLayout(kProgressDialogId, "Progress", {200, 200, 560, 284}, buildProgressLayout);
        g_progress = {};
        // Item 0 keeps SYS_getnewdialog from calling SYS_Show, so the bar's painter and the text
        // are in place before the call below.
        g_progress.pDialog = SYS_getnewdialog(kProgressDialogId, 0, nullptr);
        if (host::Control* bar = itemOf(g_progress.pDialog, 2))
            bar->drawOwner = drawProgressBar;
        showProgressText(text);
        SYS_Show(g_progress.pDialog, 1);
    } else if (mode == 2 && g_progress.pDialog) {
        showProgressText(text);
        double range = double(high) - double(low);
        // With low 10, high 30 and value 15 this gives 0.25. An empty or reversed range gives 0
        // instead of a division by zero, and values outside the range are held to 0 or 1 below.
        double f = range > 0 ? (double(value) - double(low)) / range : 0;
        g_progress.fraction = std::clamp(f, 0.0, 1.0);
    } else if (mode == 0 && g_progress.pDialog) {
        SYS_disposedialog(g_progress.pDialog, 0);
        g_progress = {};
    }
    if (ControlClass* d = SYS_ControlRecord(g_progress.pDialog))
        SYS_DrawDialog(*d);
    DRAW_SetCurrentPort(savePortPtr);
    return g_progress.pDialog || mode == 0 ? 1 : 0;
}

unsigned SYS_ProgressDialog()
{
    return g_progress.pDialog;
}

double SYS_ProgressFraction()
{
    return g_progress.fraction;
}

// Serves the line pattern list: a click goes to the hooks, and null events with the button still
// down carry on the scroll bar tracking. Each hook may be unset. The answer is 0 on every path,
// and the font is left at size 12 once the list was found.
short LFFilterProc(unsigned dialog, EventRecord* event, short*)
{
    ControlClass* d = SYS_ControlRecord(dialog);
    host::Control* list = itemOf(dialog, kLinePatternListItem);
    if (!d || !event || !list)
        return 0;
    const PlatformHooks& hooks = PLATFORM_Hooks();
    SYS_SetFont(gPromptFont, 10, 0);
    host::Rect b = list->bounds;
    host::Point local = d->window->globalToLocal(event->where);
    if (event->what == host::kMouseDown && b.contains(local)) {
        short hit = hooks.linePatternSelect ? hooks.linePatternSelect(short(b.left), short(b.top), short(b.right),
                                                                      short(b.bottom), short(local.x), short(local.y))
                                            : 0;
        if (hooks.linePatternCurrentName) {
            char name[64] = {};
            hooks.linePatternCurrentName(name);
            name[sizeof name - 1] = 0;
            // This redraws the whole dialog, so the list has to be drawn after it, as the end of
            // this branch does.
            SYS_SetDialogItem(dialog, kLinePatternNameItem, kItemText, 0, 0, name);
        }
        if (hit == kScrollBarHit)
            SYS_CheckControls(*event, d->window, kLinePatternListKind);
        if (hooks.linePatternDrawList)
            hooks.linePatternDrawList(short(b.left), short(b.top), short(b.right), short(b.bottom), 0);
    } else if (event->what == host::kNullEvent && SYS_MouseStillDown()) {
        SYS_CheckControls(*event, d->window, kLinePatternListKind);
    }
    SYS_SetFont(gPromptFont, 12, 0);
    return 0;
}
