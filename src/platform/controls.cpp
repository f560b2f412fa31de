/*
 * Creates dialogs and their controls, hands them out as numeric handles, and reads, changes, lays
 * out, draws and frees them on top of the host's windows and control sets. A dialog comes first:
 * it owns the set its controls live in, and makeControl adds each one there and enters a record
 * pointing at it. Creation order matters, since the latest tab set, group box and box become the
 * holders of what follows. Later calls turn a handle back into its record and act on the host
 * object or on state kept in the record. Drawing runs through drawDialogIn, which ends by bringing
 * the single open item-list window into step. Shared by all calls are the record table, the slots
 * of non-modal windows and that item list.
 */
#include "platform/controls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/file_system.h"
#include "host/picture.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "platform/quartz.h"
#include "platform/screen_access.h"
#include "platform/wheel_drops.h"

namespace {

// Handles are small numbers into this table (a pointer does not fit an
// unsigned on 64-bit systems); a freed slot stays empty, so an old handle
// finds nothing instead of another object.
std::vector<std::unique_ptr<ControlClass>>& records()
{
    // Each record is its own heap object, so growing the table moves the owning pointers but not
    // the records. Raw pointers such as a child's `dialog` or a host control's `owner` rely on
    // that.
    static std::vector<std::unique_ptr<ControlClass>> table;
    return table;
}

// The non-modal dialog windows, null marking a free entry. It starts with
// kMaxNonModalDialogs entries and grows when they are all used, so that every
// non-modal dialog is shown, hidden and hit-tested with the others.
std::vector<WindowRef> g_nonModal(kMaxNonModalDialogs, nullptr);
// -1 until the first recount, which puts a real number here; from then on it is the count of used
// slots.
int g_nonModalCount = -1;
// Lets the slots be emptied once. Emptying them again would drop dialogs that are already
// registered.
bool g_interfaceReady = false;

host::WindowStack& stack()
{
    return platform::screen().windows();
}

// Null counts as an empty text. The output buffer is as long as the source plus its terminator, so
// the stripping call must not write more than it reads; the result is then cut at its first zero.
std::string stripped(const char* text)
{
    std::string copy(text ? text : "");
    std::string out(copy.size(), '\0');
    sys_StripChars(copy.c_str(), out.data());
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A rectangle with right and bottom inclusive, as the framework measures, to
// the host's, whose right and bottom are exclusive.
host::Rect hostRect(const qozRect& r)
{
    // For example, left 10 and right 19 cover ten pixels; the host gets 10 and 20, a width of 10.
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

// Where a control of a kind is drawn for its layout rectangle: edit fields,
// lists and push buttons draw inside the area they are given, a group box
// reaches a pixel past it on either side, a drop-down is 18 pixels high. The
// layout rectangle is what the control's bounds report. Dialogs lay out an
// edit field's text 4 pixels in on every side, with its frame in that
// margin; the host's field draws its own frame and text margins inside the
// box it is given, so the box keeps the side margins and takes the rows
// above and below the text: a field of the usual 21 rows is then as high as
// a drop-down and shows its whole line of text.
host::Rect nativeRect(uint32_t kind, const qozRect& r)
{
    // A negative inset grows the box: a group box laid out from 10 to 109 is 10 to 110 for the
    // host and 9 to 111 after the inset. A drop-down with its top at 100 ends at 118 whatever
    // height its layout gives.
    host::Rect at = hostRect(r);
    switch (kind) {
    case kEditObject: return at.inset(4, 1);
    case kListObject: return at.inset(2, 2);
    case kPushButtonObject: return at.inset(1, 1);
    case kGroupObject: return at.inset(-1, 0);
    case kDropDownObject: at.bottom = at.top + 18; return at;
    default: return at;
    }
}

// The handle is the table's size after the push, so the first record gets 1 and 0 stays free to
// mean none. Slots are not used again, so the table grows with each record entered.
unsigned enter(std::unique_ptr<ControlClass> record)
{
    auto& table = records();
    table.push_back(std::move(record));
    table.back()->handle = unsigned(table.size());
    return table.back()->handle;
}

// Counts the slots afresh instead of stepping a counter, so the number cannot drift from what the
// slots hold.
void recountNonModal()
{
    g_nonModalCount = 0;
    for (WindowRef w : g_nonModal)
        g_nonModalCount += w != nullptr;
}

// Null for a control's handle as well as for a dead one; calls meant for dialogs use this as their
// guard.
ControlClass* dialogOf(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    return rec && rec->kind == kDialogObject ? rec : nullptr;
}

// The container a new control belongs to: the last group box or box holding
// its bounds, else the current tab control.
host::Control* containerFor(const ControlClass& dialog, host::Rect r)
{
    // The group box is tried before the box, so it wins where both hold the control. The far
    // corner is tested at right - 1 and bottom - 1 because host rectangles end one past their last
    // pixel.
    for (host::Control* c : {dialog.lastGroup, dialog.lastBox})
        if (c && c->bounds.contains({r.left, r.top}) && c->bounds.contains({r.right - 1, r.bottom - 1}))
            return c;
    return dialog.lastTab;
}

unsigned makeControl(unsigned dialogHandle, uint32_t kind, host::ControlKind hostKind, unsigned id, const qozRect& bounds,
                     const char* text)
{
    // The common path of the control-creating calls. The host control gets the part of the layout
    // rectangle its kind draws in, while the record keeps the layout rectangle itself.
    host::Rect at = nativeRect(kind, bounds);
    ControlClass* dialog = dialogOf(dialogHandle);
    // Checked before anything is added, so a bad dialog handle leaves no trace and the caller gets
    // 0.
    if (!dialog)
        return 0;
    auto rec = std::make_unique<ControlClass>();
    rec->window = dialog->window;
    rec->kind = kind;
    rec->id = id;
    rec->bounds = bounds;
    rec->dialog = dialog;
    rec->owningTab = dialog->lastTab;
    // Owner-drawn areas get a host control too, for hit testing and the focus.
    host::Control& c = dialog->controls->add(hostKind, int(id), at, stripped(text));
    // Found before the caller makes this control the latest group box or box, so a new group box
    // can be held by the one before it but not by itself.
    c.parent = containerFor(*dialog, at);
    // The way back from a host control to its record, read by SYS_RecordOfControl. The address
    // stays right when the record moves into the table below, as just the owning pointer moves.
    c.owner = rec.get();
    rec->control = &c;
    SetControlFont(&c);
    unsigned handle = enter(std::move(rec));
    // SYS_DestroyDialog frees a dialog's controls through this list; a control not entered here
    // would keep its record after the dialog is gone.
    dialog->children.push_back(handle);
    DLG_ForgetLookups();
    return handle;
}

// Draws the whole dialog, not just the control. For a dialog's own record `dialog` points at
// itself, so this serves both.
void redraw(ControlClass& rec)
{
    if (rec.dialog)
        SYS_DrawDialog(*rec.dialog);
}

// The one open item list: its dialog and the window it shows in.
struct OpenList {
    // Neither pointer owns anything. SYS_DestroyDialog clears them before the dialog's record
    // goes.
    ControlClass* dialog = nullptr;
    host::Window* window = nullptr;
    std::vector<std::string> look; // the items, mark and first row last drawn
};
OpenList g_openList;

void disposeOpenList()
{
    // The stack is asked first whether it still has the window, so one already gone is not
    // disposed of twice. The reset below also forgets the last look, which makes the next list
    // draw itself.
    if (g_openList.window && stack().owns(g_openList.window))
        stack().dispose(g_openList.window);
    g_openList = {};
}

} // namespace

// Turns a handle into its record: handle 1 is entry 0 of the table. Zero, a number past the end
// and a freed slot all give null, and callers test for that instead of checking handles
// themselves.
ControlClass* SYS_ControlRecord(unsigned handle)
{
    auto& table = records();
    return handle > 0 && handle <= table.size() ? table[handle - 1].get() : nullptr;
}

// Ownership is asked before the search, so a window the stack no longer has finds nothing. The
// kind is tested because the records of controls and tabs carry the same window as their dialog.
ControlClass* SYS_DialogOfWindow(WindowRef window)
{
    if (!window || !stack().owns(window))
        return nullptr;
    for (const auto& rec : records())
        if (rec && rec->kind == kDialogObject && rec->window == window)
            return rec.get();
    return nullptr;
}

// `owner` is untyped in the host and is set in makeControl. For a tab control this gives the
// record of the whole set, not that of a single tab.
ControlClass* SYS_RecordOfControl(const host::Control* control)
{
    return control ? static_cast<ControlClass*>(control->owner) : nullptr;
}

// The first call empties the slots; later ones change nothing, so each non-modal dialog can call
// it on creation.
short SYS_InitInterface()
{
    if (!g_interfaceReady) {
        g_nonModal.assign(kMaxNonModalDialogs, nullptr);
        g_nonModalCount = -1;
        g_interfaceReady = true;
    }
    return 1;
}

// Slots, count and ready flag are left as they stand, so dialogs still open stay registered.
short SYS_CleanupInterface()
{
    return 1;
}

// An index out of range gives null just like a free entry, so a walk has to skip nulls rather than
// stop at one.
WindowRef SYS_NonModalDialog(int index)
{
    return index >= 0 && size_t(index) < g_nonModal.size() ? g_nonModal[size_t(index)] : nullptr;
}

// The bound for a walk over SYS_NonModalDialog; the count will not do. With three dialogs
// registered and the first destroyed, the count is 2 but the last window still sits at index 2.
int SYS_NonModalSlots()
{
    return int(g_nonModal.size());
}

int SYS_NonModalCount()
{
    return g_nonModalCount;
}

// The frame style and the layer come from separate flags, so a modal dialog may have either frame.
// The result is 0, with no record entered, when the host gives no window.
unsigned SYS_CreateDialog(unsigned, const char* title, const qozRect& bounds, unsigned flags)
{
    host::WindowSpec spec;
    spec.style = flags & kDialogPlainFrame ? host::WindowStyle::Dialog : host::WindowStyle::Floating;
    spec.layer = flags & kDialogModal ? host::WindowLayer::Modal : host::WindowLayer::Floating;
    spec.content = hostRect(bounds);
    spec.title = stripped(title);
    // Starts hidden, so the controls can be added before SYS_Show brings the window up.
    spec.visible = false;
    spec.closeBox = true;
    spec.behindAll = true;
    host::Window* w = stack().create(spec);
    if (!w)
        return 0;
    auto rec = std::make_unique<ControlClass>();
    rec->window = w;
    rec->kind = kDialogObject;
    rec->bounds = bounds;
    rec->flags = flags;
    rec->controls = std::make_unique<host::ControlSet>();
    // An open item list stays on the screen.
    rec->controls->setListRoom([w] {
        // The screen's rectangle in the window's own coordinates, the ones the control set works
        // in. With a screen of 1024 by 768 at 0, 0 and the window at 100, 50, the origin is -100,
        // -50 and the room runs from -100 to 924 across and from -50 to 718 down.
        const host::Rect screen = stack().screen();
        const host::Point origin = w->globalToLocal({screen.left, screen.top});
        return screen.offset(origin.x - screen.left, origin.y - screen.top);
    });
    ControlClass* raw = rec.get();
    // A dialog is its own dialog, so code shared with controls can go through `dialog` without
    // asking for the kind.
    raw->dialog = raw;
    unsigned handle = enter(std::move(rec));
    DLG_ForgetLookups();
    // The wheel scrolls the dialog's scroll bar; the middle button sets the pump's state.
    SYSInstallEventHandler(w);
    // The system clipboard; a display without one keeps the text here.
    static std::string ownClipboard;
    // The kept text is static and so shared by all dialogs: what is copied in one can be pasted in
    // another even when the display has no clipboard.
    raw->controls->setClipboard(
        [] {
            std::string text = platform::screen().clipboardText();
            return text.empty() ? ownClipboard : text;
        },
        [](const std::string& s) {
            // Once the system takes the text the kept copy is emptied; otherwise an old text would
            // come back as soon as the system clipboard was empty.
            ownClipboard = platform::screen().setClipboardText(s) ? std::string() : s;
        });
    // Modal dialogs take no slot, so the calls that walk the slots do not meet them.
    if (!(flags & kDialogModal)) {
        // Has to come before the slot is taken, since its first call empties them all.
        SYS_InitInterface();
        auto slot = std::find(g_nonModal.begin(), g_nonModal.end(), nullptr);
        if (slot != g_nonModal.end())
            *slot = w;
        else
            g_nonModal.push_back(w);
        recountNonModal();
    }
    return handle;
}

// Takes a dialog down from the outside in: lookups, item list, modal stack and slots let go of it
// first, then the window goes, then the children's records and its own. Answers 0 for a control's
// handle.
short SYS_DestroyDialog(unsigned handle)
{
    ControlClass* dialog = dialogOf(handle);
    if (!dialog)
        return 0;
    DLG_ForgetDialog(*dialog);
    // The item list holds a raw pointer to this dialog, which would dangle once the record is
    // gone.
    if (g_openList.dialog == dialog)
        disposeOpenList();
    // Called while the handle still leads to a record.
    SYS_PopModalDialog(handle);
    for (WindowRef& slot : g_nonModal)
        if (slot == dialog->window)
            slot = nullptr;
    recountNonModal();
    stack().dispose(dialog->window);
    auto& table = records();
    for (unsigned child : dialog->children)
        if (child > 0 && child <= table.size()) {
            // The tabs' records are found through the child's record, so they go first; they are
            // not in the dialog's list of children.
            SYS_ClearTabRecords(child);
            table[child - 1].reset();
        }
    // Last, because the loop above reads the child list from this record, and its control set
    // holds the controls the children point to.
    table[handle - 1].reset();
    return 1;
}

// Gives one tab of a set a handle of its own. The record shares the set's host control, whose
// `owner` stays the set; that difference is how the test below turns away the handle of a single
// tab. A set at its limit also gets 0.
unsigned SYS_AddTabRecord(unsigned tabs)
{
    ControlClass* owner = SYS_ControlRecord(tabs);
    // A tab's own record is no tab control: its control belongs to another.
    if (!owner || owner->kind != kTabObject || !owner->control || owner->control->owner != owner ||
        owner->tabRecords.size() >= size_t(kMaxTabRecords))
        return 0;
    auto tab = std::make_unique<ControlClass>();
    tab->window = owner->window;
    tab->kind = kTabObject;
    tab->control = owner->control;
    // Numbered from 1 in the order they are added. After SYS_ClearTabRecords the numbers start at
    // 1 again while the handles go on rising.
    tab->id = uint32_t(owner->tabRecords.size() + 1);
    tab->dialog = owner->dialog;
    tab->owningTab = owner->control;
    unsigned handle = enter(std::move(tab));
    owner->tabRecords.push_back(handle);
    return handle;
}

// Frees the records of a set's tabs; their handles find nothing afterwards. The set and its host
// control stay, and new tabs can be added.
void SYS_ClearTabRecords(unsigned tabs)
{
    ControlClass* owner = SYS_ControlRecord(tabs);
    if (!owner)
        return;
    auto& table = records();
    for (unsigned tab : owner->tabRecords)
        if (tab > 0 && tab <= table.size())
            table[tab - 1].reset();
    owner->tabRecords.clear();
}

short SYS_StaticTextHeight(const char* text, short width)
{
    const size_t lines = host::wrapStaticText(text ? text : "", width).size();
    // Held at 32767, the largest short: a very long text would otherwise come back as a negative
    // height.
    return short(std::min<size_t>(lines * host::kStaticTextLineHeight, 0x7FFF));
}

// Flag 0x4 aligns the text to the right; this second font call replaces the left alignment
// makeControl gave. When creation fails the handle is 0, finds no record and is passed on as it
// is, as in the other creating calls.
unsigned SYS_CreateText(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags)
{
    unsigned h = makeControl(dialog, kStaticTextObject, host::ControlKind::StaticText, id, bounds, text);
    if (ControlClass* rec = SYS_ControlRecord(h))
        SetControlFont(rec->control, flags & 0x4);
    return h;
}

unsigned SYS_CreateEdit(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags)
{
    unsigned h = makeControl(dialog, kEditObject, host::ControlKind::EditText, id, bounds, text);
    if (ControlClass* rec = SYS_ControlRecord(h)) {
        // A field of more than two lines' height shows several lines. The
        // line-break setting of its text: crOnly 1 (flag 0x1) breaks at
        // returns only, -1 also wraps words at the field's width.
        const short crOnly = (flags & 0x1) != 0 ? 1 : -1;
        // The rectangle is inclusive, so a field of 41 rows, such as 100 to 140, still has one
        // line; 42 rows make it a field of several.
        rec->control->multiLine = bounds.bottom - bounds.top > 40;
        rec->control->wrapsWords = crOnly < 0;
        // The text went in before the two settings were known, so it is set once more now that
        // they stand.
        rec->dialog->controls->setText(*rec->control, rec->control->title);
    }
    return h;
}

unsigned SYS_CreateRadioBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text)
{
    return makeControl(dialog, kRadioObject, host::ControlKind::RadioButton, id, bounds, text);
}

unsigned SYS_CreateCheckBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text)
{
    unsigned h = makeControl(dialog, kCheckObject, host::ControlKind::CheckBox, id, bounds, text);
    if (ControlClass* rec = SYS_ControlRecord(h))
        rec->control->maximum = 1;
    return h;
}

unsigned SYS_CreatePushBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags)
{
    unsigned h = makeControl(dialog, kPushButtonObject, host::ControlKind::PushButton, id, bounds, text);
    ControlClass* rec = SYS_ControlRecord(h);
    if (!rec)
        return 0;
    // The first button asking to be the default gets it; -1 means none has yet. A later one with
    // the flag stays an ordinary button.
    if ((flags & 0x1) && rec->dialog->defaultButton == -1) {
        rec->dialog->defaultButton = short(id);
        rec->control->isDefault = true;
    }
    // The host control is hidden, so the button is not drawn natively; SYS_Show has the framework
    // draw such a button through an event.
    if (flags & 0x4) {
        rec->firstWord = -1;
        rec->control->visible = false;
    }
    return h;
}

// Marks this button alone: another one marked earlier keeps its mark until it is taken off with a
// call of its own.
short SYS_SetCancelBtn(unsigned control, bool on)
{
    ControlClass* rec = SYS_ControlRecord(control);
    if (!rec || rec->kind != kPushButtonObject || !rec->control)
        return 0;
    rec->control->isCancel = on;
    return 1;
}

short SYS_SetEditKeepsEscape(unsigned control)
{
    ControlClass* rec = SYS_ControlRecord(control);
    if (!rec || rec->kind != kEditObject || !rec->control)
        return 0;
    rec->control->keepsEscape = true;
    return 1;
}

// Must be created before the controls it is to hold: makeControl looks at the latest group box
// when a control is added and does not go back over older ones.
unsigned SYS_CreateGroup(unsigned dialog, unsigned id, const qozRect& bounds, const char* text)
{
    unsigned h = makeControl(dialog, kGroupObject, host::ControlKind::GroupBox, id, bounds, text);
    if (ControlClass* rec = SYS_ControlRecord(h))
        rec->dialog->lastGroup = rec->control;
    return h;
}

// A group box without a title for the host, remembered apart from real group boxes so that one of
// each can be open to new controls at a time.
unsigned SYS_CreateBox(unsigned dialog, unsigned id, const qozRect& bounds)
{
    unsigned h = makeControl(dialog, kBoxObject, host::ControlKind::GroupBox, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h))
        rec->dialog->lastBox = rec->control;
    return h;
}

unsigned SYS_CreateList(unsigned dialog, unsigned id, const qozRect& bounds, unsigned flags)
{
    unsigned h = makeControl(dialog, kListObject, host::ControlKind::List, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h))
        rec->control->multipleSelection = flags & 0x1;
    return h;
}

unsigned SYS_CreateDropDown(unsigned dialog, unsigned id, const qozRect& bounds, unsigned, const char*, short)
{
    unsigned h = makeControl(dialog, kDropDownObject, host::ControlKind::DropDown, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h))
        rec->control->value = -1; // no item chosen
    return h;
}

namespace {

// The picture resource `id` as a picture of the control's own: the
// resource cache keeps its pictures, the control may outlive the cache.
std::shared_ptr<host::Picture> pictureOfResource(long id)
{
    // An id past 32767 would turn into a different number as a short, so it is refused before the
    // cast. The hook is optional, and without it there is no picture.
    if (id <= 0 || id > 32767 || !PLATFORM_DrawHooks().pictureResource) return nullptr;
    const PictureData* data = PLATFORM_DrawHooks().pictureResource(short(id));
    if (!data || !data->picture) return nullptr;
    const host::Rect frame = data->picture->frame();
    // The picture is rendered at the size of its own frame, not of the control. Four bytes make a
    // pixel, so a picture 100 wide has rows of 400 bytes.
    const int width = frame.width(), height = frame.height();
    const std::vector<uint8_t> rgba = data->picture->renderRGBA(width, height);
    if (rgba.empty()) return nullptr;
    return std::shared_ptr<host::Picture>(host::Picture::fromImage(rgba.data(), width, height, width * 4));
}

} // namespace

unsigned SYS_CreateBitmap(unsigned dialog, unsigned id, const qozRect& bounds, long pictureId)
{
    unsigned h = makeControl(dialog, kPictureObject, host::ControlKind::Picture, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h)) {
        rec->firstWord = bounds.left;
        rec->secondWord = bounds.top;
        // The record takes the id as a short, but the lookup below gets the full number, so its
        // range check still sees what the caller passed.
        rec->pictureId = short(pictureId);
        // Without the resource the platform frames the place.
        if (rec->control) rec->control->picture = pictureOfResource(pictureId);
    }
    return h;
}

unsigned SYS_CreateTabSet(unsigned dialog, unsigned id, const qozRect& bounds)
{
    // Cleared before the control is made, so the new tab set is not put inside an older tab
    // control, group box or box, and controls that follow are not claimed by those either.
    if (ControlClass* d = dialogOf(dialog))
        d->lastTab = d->lastGroup = d->lastBox = nullptr;
    unsigned h = makeControl(dialog, kTabObject, host::ControlKind::TabControl, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h)) {
        rec->control->items = {"T1", "T2", "T3", "T4"};
        rec->firstWord = 0;
        // From here on a new control that lies in no later group box or box is held by this tab
        // control.
        rec->dialog->lastTab = rec->control;
    }
    return h;
}

// Flag 0x1 picks a scroll bar instead of a slider. Both get the same object kind, so calls that go
// by the kind treat them alike; they differ here in the page step, 5 against 10, over a range of 0
// to 100.
unsigned SYS_CreateSlider(unsigned dialog, unsigned id, const qozRect& bounds, unsigned flags)
{
    bool scrollBar = flags & 0x1;
    unsigned h = makeControl(dialog, kSliderObject, scrollBar ? host::ControlKind::ScrollBar : host::ControlKind::Slider, id, bounds, "");
    if (ControlClass* rec = SYS_ControlRecord(h)) {
        rec->control->minimum = 0;
        rec->control->maximum = 100;
        rec->control->value = 0;
        rec->control->pageSize = scrollBar ? 5 : 10;
    }
    return h;
}

unsigned SYS_CreateOwnerDraw(unsigned dialog, unsigned id, const qozRect& bounds)
{
    return makeControl(dialog, kOwnerDrawObject, host::ControlKind::OwnerDrawn, id, bounds, "");
}

// Until a pointer is set, SYS_SetText on an edit field and SYS_SetSize answer 0 and send no event,
// so it belongs right after the dialog is created.
short SYS_SetDialogData(unsigned handle, void* data)
{
    ControlClass* d = dialogOf(handle);
    if (!d)
        return 0;
    d->frameworkDialog = data;
    return 1;
}

// Answers 1 for a live dialog even when no data was set, so the caller has to test the pointer as
// well.
short SYS_GetDialogData(unsigned handle, void** data)
{
    ControlClass* d = dialogOf(handle);
    if (!d || !data)
        return 0;
    *data = d->frameworkDialog;
    return 1;
}

// Answers 1 for a null text and for handles that are no edit field, as there is nothing to
// overflow. The text is stripped first so that the measure is of what SYS_SetText would store.
short SYS_TextFitsField(unsigned handle, const char* text)
{
    const ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->control || rec->kind != kEditObject || !text)
        return 1;
    return host::editTextFits(*rec->control, stripped(text)) ? 1 : 0;
}

short SYS_SetText(unsigned handle, const char* text)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !text)
        return 0;
    std::string t = stripped(text);
    if (rec->kind == kDialogObject) {
        stack().setTitle(rec->window, t);
        return 1;
    }
    if (!rec->control)
        return 0;
    // An edit field given its text again, with the same part of it
    // selected, shows nothing new: the dialog is not drawn again for it (a
    // refresh sets every field of a page). A label given its text again is
    // drawn again, as a caller forcing it asks.
    const host::Control& control = *rec->control;
    // Taken before the text is set, as setting it may move the selection; `control` is a reference
    // and shows the new values afterwards.
    const int selStart = control.selStart, selEnd = control.selEnd;
    bool same = false;
    if (rec->kind == kEditObject) {
        // Refused before anything changes: without a framework dialog there is nobody to tell of
        // the edit.
        if (!rec->dialog->frameworkDialog)
            return 0;
        same = control.title == t;
        rec->dialog->controls->setText(*rec->control, t);
        same = same && control.selStart == selStart && control.selEnd == selEnd;
        // Sent even when the text is the same, and ahead of the redraw, so whatever the receiver
        // changes is in the picture. A field with id 0 reports nothing.
        if (rec->id > 0) {
            DialogEvent e;
            e.group = 8;
            e.reason = kEditChangedReason;
            e.control = handle;
            e.object = handle;
            DLG_Send(*rec->dialog, e);
        }
    } else {
        rec->control->title = t;
    }
    if (!same)
        redraw(*rec);
    return 1;
}

// Copies at most 2048 characters, or size - 1 if that is less, and ends them with a zero: ten
// characters with a size of 5 give four and the answer 4. Kinds without a text of their own give
// an empty one. A refused call also answers 0 but leaves the buffer alone.
short SYS_GetText(unsigned handle, char* buffer, short size)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !buffer || size < 2)
        return 0;
    std::string text;
    if (rec->kind == kDialogObject)
        text = rec->window->title();
    else if (rec->control && rec->kind != kListObject && rec->kind != kDropDownObject && rec->kind != kTabObject &&
             rec->kind != kSliderObject && rec->kind != kPictureObject)
        text = rec->control->title;
    size_t n = std::min<size_t>({text.size(), 2048, size_t(size - 1)});
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return short(n);
}

// The full length, not held to the 2048 characters SYS_GetText stops at, so for a long text it
// goes with SYS_GetLongText.
unsigned SYS_GetTextLength(unsigned handle) { return unsigned(SYS_GetLongText(handle).size()); }

// Leaves out the same kinds as SYS_GetText; a change to one list of kinds has to be made in the
// other.
std::string SYS_GetLongText(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return std::string();
    if (rec->kind == kDialogObject)
        return rec->window->title();
    if (rec->control && rec->kind != kListObject && rec->kind != kDropDownObject && rec->kind != kTabObject &&
        rec->kind != kSliderObject && rec->kind != kPictureObject)
        return rec->control->title;
    return std::string();
}

// Unlike SYS_SetText it refuses the handle of a control, so a wrong handle cannot change a label
// by mistake.
short SYS_SetWindowTitle(unsigned handle, const char* title)
{
    ControlClass* d = dialogOf(handle);
    if (!d || !title)
        return 0;
    stack().setTitle(d->window, stripped(title));
    return 1;
}

short SYS_GetBounds(unsigned handle, qozRect& r, short local)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    // A dialog reports screen coordinates whatever `local` says, turned back to inclusive right
    // and bottom.
    if (rec->kind == kDialogObject) {
        host::Rect b = rec->window->contentRect();
        r = {short(b.left), short(b.top), short(b.right - 1), short(b.bottom - 1)};
        return 1;
    }
    // A control reports the rectangle it was laid out in, whatever part of it
    // the kind draws on.
    r = rec->bounds;
    // Just the corner is converted and the size kept. With the window's content at 100, 50, a
    // control at 10, 10 to 59, 29 reports 110, 60 to 159, 79.
    if (!local) {
        host::Point tl = rec->window->localToGlobal({r.left, r.top});
        r.OffsetTo(short(tl.x), short(tl.y));
    }
    return 1;
}

namespace {

// Lays a control out in r (right and bottom inclusive): its record keeps r,
// the host control takes its kind's part of it.
void placeControl(ControlClass& rec, const qozRect& r)
{
    // Nothing is drawn here. A virtual push button keeps its place in the record alone, and its
    // hidden host control stays where it was.
    rec.bounds = r;
    if (rec.control && !rec.isVirtualPushButton())
        rec.control->bounds = nativeRect(rec.kind, r);
}

} // namespace

// Screen coordinates for a dialog, the window's own for a control. A control is not redrawn at its
// new place; the caller has to ask for that.
short SYS_SetBounds(unsigned handle, const qozRect& r, short, short)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    if (rec->kind == kDialogObject) {
        stack().move(rec->window, {r.left, r.top});
        stack().resize(rec->window, r.Width(), r.Height());
        return 1;
    }
    placeControl(*rec, r);
    return 1;
}

short SYS_Move(unsigned handle, const qozPoint& p, short)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    if (rec->kind == kDialogObject) {
        host::Point to{p.x, p.y};
        // On a single display a negative position or a top of 19 or less is replaced: 200, 19
        // becomes 70, 70, while 200, 20 is kept. With several displays such positions can lie on
        // another one, so they stand.
        if (platform::screen().displayCount() <= 1 && (p.x < 0 || p.y <= 19))
            to = {70, 70};
        stack().move(rec->window, to);
        return 1;
    }
    // The control keeps its size; p is its new top left corner in the window.
    qozRect moved = rec->bounds;
    placeControl(*rec, moved.OffsetTo(p.x, p.y));
    return 1;
}

short SYS_Show(unsigned handle, short show)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    if (rec->kind == kDialogObject) {
        if (show) {
            stack().show(rec->window);
            stack().select(rec->window);
        } else {
            stack().hide(rec->window);
            // Comes after the hide: the sync sees an invisible window and closes the dialog's item
            // list, which would otherwise stay on the screen alone.
            SYS_SyncOpenList(*rec);
        }
        return 1;
    }
    // A request for a tab control or a single tab is accepted and changes nothing.
    if (rec->kind == kTabObject)
        return 1;
    // The focus is given up first, so typing does not go on into a field nobody can see.
    if (rec->kind == kEditObject && !show && rec->dialog->controls->focus() == rec->control)
        rec->dialog->controls->setFocus(nullptr);
    // The state lives in the record. When shown in a visible window the framework is asked to draw
    // the button; hiding it sends nothing, so the place is not repainted here.
    if (rec->isVirtualPushButton()) {
        rec->visible = show ? 1 : 0;
        if (show && rec->window->visible() && rec->dialog->frameworkDialog) {
            DialogEvent e;
            e.group = 5;
            e.reason = kDrawVirtualButtonReason;
            e.control = e.object = handle;
            e.rect = rec->bounds;
            e.value = 8;
            DLG_Send(*rec->dialog, e);
        }
        return 1;
    }
    if (rec->kind == kOwnerDrawObject)
        rec->visible = show ? 1 : 0;
    if (rec->control)
        rec->control->visible = show != 0;
    redraw(*rec);
    return 1;
}

// Tells of the control's own state: it may answer 1 while its window or its holder is hidden.
short SYS_IsVisible(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    if (rec->kind == kDialogObject)
        return rec->window->visible() ? 1 : 0;
    if (rec->isVirtualPushButton() || rec->kind == kOwnerDrawObject)
        return rec->visible;
    return rec->control && rec->control->visible ? 1 : 0;
}

short SYS_Enable(unsigned handle, short enable)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->window)
        return 0;
    // Areas the program draws and virtual push buttons have no native
    // control: the record keeps their state.
    rec->enabled = enable ? 1 : 0;
    // Nothing is redrawn. When the control had the focus it passes to the next in the chain,
    // sought after this one is already marked as disabled.
    if (rec->control && !rec->isVirtualPushButton()) {
        rec->control->enabled = enable != 0;
        host::ControlSet& set = *rec->dialog->controls;
        if (!enable && set.focus() == rec->control)
            set.setFocus(set.nextInChain(rec->control, true));
    }
    return 1;
}

// Three pixels in on every side: an area from 10 to 59 gives 13 to 56, both inclusive.
short SYS_GetOwnerDrawClient(unsigned handle, qozRect& r)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || rec->kind != kOwnerDrawObject)
        return 0;
    r = {short(rec->bounds.left + 3), short(rec->bounds.top + 3), short(rec->bounds.right - 3), short(rec->bounds.bottom - 3)};
    return 1;
}

short SYS_InvalidateRect(unsigned handle, short erase)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->dialog || !rec->window)
        return 0;
    qozRect whole = rec->bounds;
    // A dialog's stored bounds are its place on the screen, while drawing works in the window's
    // coordinates, so the port's rectangle is used instead.
    if (rec->kind == kDialogObject) {
        host::Rect b = rec->window->port().bounds();
        whole = {short(b.left), short(b.top), short(b.right - 1), short(b.bottom - 1)};
    }
    return SYS_InvalidateRect(handle, whole, erase);
}

short SYS_SetSize(unsigned handle, const qozPoint& size)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec)
        return 0;
    if (rec->kind == kDialogObject) {
        stack().resize(rec->window, size.x, size.y);
    } else {
        qozRect sized = rec->bounds;
        // Right is inclusive: a left of 10 and a width of 50 give 59.
        sized.right = short(sized.left + size.x - 1);
        sized.bottom = short(sized.top + size.y - 1);
        placeControl(*rec, sized);
    }
    // The size has already changed by now; 0 here says that no event went out, not that the call
    // did nothing.
    if (!rec->dialog->frameworkDialog)
        return 0;
    DialogEvent e;
    e.group = 1;
    e.reason = kSizeReason;
    // A dialog reports 0 as the control and its handle as the object, which tells its own resizing
    // from that of a control.
    e.control = rec->kind == kDialogObject ? 0 : handle;
    e.object = handle;
    e.width = size.x;
    e.height = size.y;
    DLG_Send(*rec->dialog, e);
    return 1;
}

short SYS_ForceZOrderTop(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || rec->kind != kDialogObject)
        return 0;
    stack().bringToFront(rec->window);
    return 1;
}

short SYS_ForceZOrderBottom(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || rec->kind != kDialogObject)
        return 0;
    stack().sendBehind(rec->window, nullptr);
    return 1;
}

// A non-zero `skip` leaves the window where it is and still answers 1.
short SYS_CenterWindow(unsigned skip, unsigned handle)
{
    ControlClass* d = dialogOf(handle);
    if (skip || !d)
        return skip ? 1 : 0;
    host::Rect own = d->window->contentRect();
    host::Rect screen = stack().screen();
    // A third of the spare height goes above and half the spare width to the left. A dialog of 400
    // by 300 on a screen of 1024 by 768 lands at 312, 156.
    int top = screen.top + (screen.height() - own.height()) / 3;
    int left = screen.left + (screen.width() - own.width()) / 2;
    // A dialog nearly as large as the screen gets a beep, and each coordinate below 10 becomes 200
    // on its own: at a width of 1010 on 1024, left would be 7 and turns into 200.
    if (top <= 9 || left <= 9)
        platform::screen().beep();
    if (top <= 9)
        top = 200;
    if (left <= 9)
        left = 200;
    stack().move(d->window, {left, top});
    return 1;
}

// Both spaces are the same here, so the rectangle passes through unchanged; a dead handle leaves
// `out` as it was.
short SYS_ClientToFrame(unsigned handle, const qozRect& in, qozRect& out)
{
    if (!SYS_ControlRecord(handle))
        return 0;
    out = in;
    return 1;
}

short SYS_FrameToClient(unsigned handle, const qozRect& in, qozRect& out)
{
    return SYS_ClientToFrame(handle, in, out);
}

// Handle 0 stands for the screen, and exactly one of the two has to be 0; two live handles answer
// 0 and leave the point alone. A control's handle maps by its window, not by its own corner: with
// the window at 100, 50, the point 10, 10 becomes 110, 60 on the screen.
short SYS_MapPoint(qozPoint& p, unsigned from, unsigned to)
{
    ControlClass* a = SYS_ControlRecord(from);
    ControlClass* b = SYS_ControlRecord(to);
    host::Point q{p.x, p.y};
    if (a && !to)
        q = a->window->localToGlobal(q);
    else if (b && !from)
        q = b->window->globalToLocal(q);
    else
        return 0;
    p = {short(q.x), short(q.y)};
    return 1;
}

short SYS_MapRect(qozRect&, unsigned, unsigned)
{
    return 1;
}

// Works for a single tab's handle too, as its record shares the set's host control.
short SYS_GetTabClient(unsigned handle, qozRect& r)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || rec->kind != kTabObject || !rec->control)
        return 0;
    // The page below the row of tab titles.
    host::Rect b = rec->control->bounds;
    r = {short(b.left + 2), short(b.top + host::kTabRowHeight + 5), short(b.right - 2), short(b.bottom - 5)};
    return 1;
}

short SYS_SetControlContainer(unsigned handle, unsigned container)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->control || rec->kind == kDialogObject)
        return 0;
    // Container 0 gives the control back to the tab control that was current when it was created,
    // or to none.
    host::Control* holder = rec->owningTab;
    if (container != 0) {
        ControlClass* box = SYS_ControlRecord(container);
        // The holder has to be a group box or box of the same dialog, since each dialog has its
        // own control set.
        if (!box || box == rec || !box->control || box->dialog != rec->dialog ||
            (box->kind != kGroupObject && box->kind != kBoxObject))
            return 0;
        holder = box->control;
    }
    // A holder never ends up holding itself through the control.
    int depth = 0;
    // Walks up from the new holder. If A holds B and A is to go into B, the walk from B meets A
    // and the call is refused with nothing changed. The limit of 64 steps ends the walk in any
    // case.
    for (const host::Control* c = holder; c && depth < 64; c = c->parent, ++depth)
        if (c == rec->control)
            return 0;
    rec->control->parent = holder;
    return 1;
}

// Any handle of the dialog serves, since controls carry its window. The port that was current is
// not saved, so the caller has to restore it if needed.
short SYS_SetDialogPort(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->window)
        return 0;
    DRAW_SetCurrentPort(&rec->window->port());
    return 1;
}

short SYS_SetCurrentDialogWindow(unsigned handle, short)
{
    return SYS_SetDialogPort(handle);
}

WindowRef SYS_GetDialogPort(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    return rec ? rec->window : nullptr;
}


// Makes the item-list window match the drop-down open in this dialog, if there is one: creates,
// replaces, redraws or disposes of it. Runs after each drawing of a dialog and after a dialog is
// hidden.
void SYS_SyncOpenList(ControlClass& dialog)
{
    if (!dialog.controls || !dialog.window)
        return;
    host::ControlSet& set = *dialog.controls;
    // An open drop-down counts just while its window is visible and the control itself is shown,
    // so hiding either one closes the list.
    const bool open = set.openDropDown() && dialog.window->visible() && set.shown(*set.openDropDown());
    if (!open) {
        set.closeOpenList();
        // A list belonging to another dialog is left alone: drawing this one must not close it.
        if (g_openList.dialog == &dialog)
            disposeOpenList();
        return;
    }
    // One list can be open at a time, so the other dialog's control set is told as well; otherwise
    // its next drawing would open the list again.
    if (g_openList.dialog && g_openList.dialog != &dialog) {
        if (g_openList.dialog->controls)
            g_openList.dialog->controls->closeOpenList();
        disposeOpenList();
    }
    const host::Rect local = set.openListRect();
    const host::Point topLeft = dialog.window->localToGlobal({local.left, local.top});
    const host::Rect bounds = host::Rect::fromSize(topLeft.x, topLeft.y, local.width(), local.height());
    // A list that moved or changed size gets a new window instead of having the old one adjusted.
    if (g_openList.window && !(g_openList.window->contentRect() == bounds))
        disposeOpenList();
    if (!g_openList.window) {
        host::WindowSpec spec;
        spec.style = host::WindowStyle::Tooltip;
        spec.content = bounds;
        spec.closeBox = false;
        g_openList.window = stack().create(spec);
        g_openList.look.clear();
        if (!g_openList.window)
            return;
    }
    g_openList.dialog = &dialog;
    // Drawn again only when it changed: the screen composes what the port holds.
    std::vector<std::string> look = set.openDropDown()->items;
    // The marked row and the first row shown are added as one more text, such as "2 0", so moving
    // the mark or scrolling also counts as a change. The list thus has at least one entry and
    // differs from the cleared look of a new window, which is therefore drawn.
    look.push_back(std::to_string(set.openListMark()) + " " + std::to_string(set.openListTop()));
    if (look != g_openList.look) {
        g_openList.look = std::move(look);
        set.drawOpenList(g_openList.window->port(), {0, 0});
    }
}

WindowRef SYS_OpenListWindow() { return g_openList.window; }

ControlClass* SYS_OpenListDialog() { return g_openList.dialog; }

// Closes the list for a point, in screen coordinates, outside both the list and its dialog, and
// answers whether it did. A point inside the dialog answers false, leaving it to the dialog.
bool SYS_CloseOpenListOutside(host::Point where)
{
    ControlClass* dialog = g_openList.dialog;
    if (!dialog || !g_openList.window || !dialog->window)
        return false;
    if (g_openList.window->contentRect().contains(where) || dialog->window->contentRect().contains(where))
        return false;
    if (dialog->controls)
        dialog->controls->closeOpenList();
    disposeOpenList();
    return true;
}

short SYS_DrawOpenList(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->dialog || !rec->dialog->window || !rec->dialog->controls)
        return 0;
    SYS_SyncOpenList(*rec->dialog);
    return 1;
}

short SYS_SetEditMax(unsigned, short)
{
    return 0;
}

short SYS_BitmapPictSetId(unsigned, long)
{
    return 0;
}

void SYS_DestroyBitmap(unsigned) {}

// Sets all three fields, so a control that had its own font or was right-aligned loses both unless
// the alignment is asked for again.
void SetControlFont(ControlRef control, bool rightAligned)
{
    if (!control)
        return;
    control->fontNumber = -1; // the standard face
    control->fontSize = 0;    // at its standard size
    control->rightAligned = rightAligned;
}

short SYS_SetCtrlFont(unsigned handle, short fontNumber, short size, short)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->control || rec->kind == kOwnerDrawObject)
        return 0;
    // A font or size of 0 means leave it as it is and counts as success.
    if (fontNumber == 0 || size == 0)
        return 1;
    rec->control->fontNumber = fontNumber;
    // Sizes above 12 are brought down to 12, so 14 gives 12. The control is not redrawn here.
    rec->control->fontSize = std::min<short>(size, 12);
    return 1;
}

short SYS_SetCtrlFont(unsigned handle, const char* name, short size, short unused)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->control || rec->kind == kOwnerDrawObject)
        return 0;
    // A name that yields font number 0 leaves the font as it was and answers 1.
    return SYS_SetCtrlFont(handle, SYS_GetFontNumber(name), size, unused);
}

void SYS_DestroyCtrlFont(unsigned) {}

short SYS_CopyBitsDialog(host::Port* offscreen, long handle, long x, long y, long width, long height)
{
    // Checked before the cast: a number too large for an unsigned would wrap round to some other
    // object's handle.
    if (handle <= 0 || handle > long(UINT32_MAX))
        return 0;
    ControlClass* rec = SYS_ControlRecord(unsigned(handle));
    if (!offscreen || !rec || !rec->window || width <= 0 || height <= 0)
        return 0;
    host::Port* saved = DRAW_CurrentPort();
    host::Port& port = rec->window->port();
    DRAW_SetCurrentPort(&port);
    host::RGB16 fore = port.foreColor();
    host::RGB16 back = port.backColor();
    // Black on white for the length of the copy, so the colours the port happens to have do not
    // tint the picture; they are put back below.
    port.setForeColor(host::kBlack);
    port.setBackColor(host::kWhite);
    host::Rect source{0, 0, int(width), int(height)};
    // The source starts at the corner of the offscreen port. A copy of 50 by 20 to 10, 5 fills 10,
    // 5 to 60, 25, right and bottom exclusive.
    host::Rect dest = source.offset(int(x), int(y));
    port.copyBits(*offscreen, source, dest, host::kSrcCopy);
    port.setForeColor(fore);
    port.setBackColor(back);
    DRAW_SetCurrentPort(saved);
    return 1;
}

namespace {

// Draws a dialog within a clip (local): the native controls, erased first
// when asked, then the parts the program draws itself; an edit field with
// the focus and an open drop-down's item list stay on top of those.
void drawDialogIn(ControlClass& dialog, host::Rect clip, bool erase)
{
    if (!dialog.window || !dialog.controls)
        return;
    host::Port& port = dialog.window->port();
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(&port);
    // Set before the erase, so both the background and the controls stay within the area asked
    // for.
    port.setClip(clip);
    port.penNormal();
    if (erase) {
        port.setForeColor(host::ControlSet::backgroundColour());
        port.paintRect(clip);
    }
    dialog.controls->draw(port);
    const host::Control* focus = dialog.controls->focus();
    // RefreshOurStuff draws the program's parts, so it has to stay first in this condition: behind
    // the focus tests it would be skipped whenever no edit field has the focus.
    if (RefreshOurStuff(dialog.window) && focus && focus->kind == host::ControlKind::EditText &&
        dialog.controls->shown(*focus)) {
        // Set again, as the program's drawing may have left another clip in the port.
        port.setClip(clip);
        dialog.controls->drawControl(port, *focus);
    }
    // Opens the clip to the whole port again, or later drawing in this window would be cut to this
    // area.
    port.clipToBounds();
    DRAW_SetCurrentPort(saved);
    SYS_SyncOpenList(dialog);
}

} // namespace

// Erases and draws everything in the window, which is what a change of a control's text or
// visibility goes through.
void SYS_DrawDialog(ControlClass& dialog)
{
    if (dialog.window)
        drawDialogIn(dialog, dialog.window->port().bounds(), true);
}

short SYS_InvalidateRect(unsigned handle, const qozRect& r, short erase)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (!rec || !rec->dialog || !rec->window)
        return 0;
    host::Rect clip = rec->window->port().bounds();
    // In a hidden window the rectangle is ignored and the whole port drawn, so it is complete when
    // shown. In a visible one the area is cut to the port, and for an owner-drawn area also at its
    // right edge.
    if (rec->window->visible()) {
        qozRect limited = r;
        if (rec->kind == kOwnerDrawObject)
            limited.right = std::min(limited.right, rec->bounds.right);
        clip = hostRect(limited).intersect(clip);
    }
    // Draws at once instead of queuing, and draws the whole dialog within the clip, so neighbours
    // that overlap the area are drawn too.
    drawDialogIn(*rec->dialog, clip, erase != 0);
    return 1;
}
