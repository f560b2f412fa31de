/*
 * Reads and changes lists, drop-downs, tabs, sliders, buttons and edit fields through their
 * numeric handles, and answers a few questions about dialogs and menu texts. A typical call looks
 * the handle up with controlOf, which also checks the control's kind, then edits the host control
 * directly or through its dialog's control set, and finally asks for a redraw. A list's rows,
 * selection flags and current value are separate fields that have to be kept in step here. To fill
 * a list without drawing each change, switch drawing off with SYS_SetRedraw first and on again
 * afterwards.
 */
#include "platform/control_utilities.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "host/controls.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/menus.h"
#include "platform/screen_access.h"

namespace {

// The all-ones number has a meaning for each call: append when adding an item, every row in
// SYS_SelectListItem, no choice in SYS_SetCurDropDownItem, and the state -1 for a check box.
constexpr unsigned kAll = unsigned(-1);

// Null unless the handle has a record of the wanted kind with both a control and a window. After a
// non-null result the callers use the record, its control and its window without testing them
// again.
host::Control* controlOf(unsigned handle, uint32_t kind)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    return rec && rec->kind == kind && rec->control && rec->window ? rec->control : nullptr;
}

// Tests nothing itself: call it only after controlOf has accepted the same handle.
host::ControlSet& setOf(unsigned handle)
{
    return *SYS_ControlRecord(handle)->dialog->controls;
}

// Cuts the text to size - 1 bytes and always ends it with a zero, so a 300-byte text in a 256-byte
// buffer keeps 255. Size must be at least 1, since 0 - 1 would wrap to a huge count.
void copyText(const std::string& text, char* out, size_t size)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool equalNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    // The casts are needed because tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A control that does not show (hidden, or its drawing suspended with
// SYS_SetRedraw) is drawn when it shows again, not at every change: a list
// filled row by row while suspended is drawn once.
void redraw(unsigned handle)
{
    ControlClass* rec = SYS_ControlRecord(handle);
    if (rec && rec->control && !rec->control->visible)
        return;
    SYS_InvalidateRect(handle, 1);
}

short buttonState(unsigned handle, uint32_t kind)
{
    // A handle of the wrong kind reads as 0, the same as an unchecked button.
    host::Control* c = controlOf(handle, kind);
    return c ? short(c->value) : 0;
}

// Other states than the accepted ones are ignored.
short setButtonState(unsigned handle, uint32_t kind, int state, bool accepted)
{
    host::Control* c = controlOf(handle, kind);
    if (!c)
        return 0;
    // A state that is not accepted leaves the value alone, but the call still redraws and returns
    // 1; 0 means only that the handle was not such a button.
    if (accepted)
        c->value = state;
    redraw(handle);
    return 1;
}

// The number of rows of a list or items of a drop-down.
short itemCount(unsigned handle, uint32_t kind, unsigned* count)
{
    host::Control* c = controlOf(handle, kind);
    if (!c || !count)
        return 0;
    *count = unsigned(c->items.size());
    return 1;
}

} // namespace

// --- Lists ---

short SYS_GetListItemCount(unsigned list, unsigned* count) { return itemCount(list, kListObject, count); }

short SYS_AddListItem(unsigned list, unsigned row, const char* text)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || !text)
        return 0;
    // A row past the end appends: row 9 in a list of three rows goes in at 3.
    size_t at = row == kAll || row > c->items.size() ? c->items.size() : row;
    c->items.insert(c->items.begin() + long(at), text);
    // The items have already grown by one, so this brings the flags to the old row count, even if
    // there were fewer before. The insertion point is then valid, and both vectors end up equally
    // long.
    c->selected.resize(c->items.size() - 1, 0);
    c->selected.insert(c->selected.begin() + long(at), 0);
    // Keeps the value on the same text: with value 2, an insertion at 1 moves it to 3 and one at 3
    // leaves it. No choice (-1) is below every position and stays. Adding does not ask for a
    // redraw.
    if (c->value >= int(at))
        ++c->value;
    return 1;
}

short SYS_DelListItem(unsigned list, unsigned row)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || row >= c->items.size())
        return 0;
    c->items.erase(c->items.begin() + long(row));
    // The mirror of adding: the items are already one shorter, so the old count is their size plus
    // one. That makes the erase valid even when the flags were missing.
    c->selected.resize(c->items.size() + 1, 0);
    c->selected.erase(c->selected.begin() + long(row));
    // Deleting the current row leaves no choice; deleting one above it moves the value up with its
    // text, so value 4 becomes 3 when row 1 goes.
    if (c->value == int(row))
        c->value = -1;
    else if (c->value > int(row))
        --c->value;
    // Scrolls to the same top row again now that the list is one row shorter.
    setOf(list).scrollTo(*c, c->topRow);
    redraw(list);
    return 1;
}

short SYS_ResetList(unsigned list)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 0;
    // Replaces the rows with none but requests no redraw itself, unlike SYS_SetListRows.
    setOf(list).setRows(*c, {});
    return 1;
}

short SYS_SetListRows(unsigned list, std::vector<std::string> rows)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 0;
    setOf(list).setRows(*c, std::move(rows));
    redraw(list);
    return 1;
}

short SYS_SetListItemText(unsigned list, unsigned row, const char* text)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || !text || row >= c->items.size())
        return 0;
    c->items[row] = text;
    redraw(list);
    return 1;
}

// Returns 1 even when the handle is no list or nothing is selected, and then leaves row and text
// as they were. The caller has to preset row to recognise that case. Text needs room for 256
// bytes.
short SYS_GetCurListItem(unsigned list, unsigned* row, char* text, short copyFlag)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 1;
    // A single-selection list keeps its one selected row as its value: no
    // walk over a long list.
    if (!c->multipleSelection && c->value >= 0 && size_t(c->value) < c->items.size() &&
        size_t(c->value) < c->selected.size() && c->selected[size_t(c->value)]) {
        if (row)
            *row = unsigned(c->value);
        if (text && copyFlag)
            copyText(c->items[size_t(c->value)], text, 256);
        return 1;
    }
    // Each hit overwrites the one before, so the last selected row is reported: with rows 1 and 4
    // selected, row is 4.
    for (size_t i = 0; i < c->selected.size() && i < c->items.size(); ++i)
        if (c->selected[i]) {
            if (row)
                *row = unsigned(i);
            if (text && copyFlag)
                copyText(c->items[i], text, 256);
        }
    return 1;
}

short SYS_SetCurListItem(unsigned list, unsigned row)
{
    host::Control* c = controlOf(list, kListObject);
    // A bad row is refused before any flag is cleared, so the present selection survives.
    if (!c || row >= c->items.size())
        return 0;
    // A single-selection list has at most its value selected: only that row
    // is cleared, so that choosing a row does not cost the length of the list.
    if (c->multipleSelection || c->selected.size() != c->items.size() || c->value < 0 ||
        size_t(c->value) >= c->items.size())
        c->selected.assign(c->items.size(), 0);
    else
        c->selected[size_t(c->value)] = 0;
    setOf(list).selectRow(*c, int(row), false);
    redraw(list);
    return 1;
}

short SYS_SetCurListItem(unsigned list, const char* text)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || !text)
        return 0;
    int found = -1;
    for (size_t i = 0; i < c->items.size() && found < 0; ++i)
        if (c->items[i] == text)
            found = int(i);
    for (size_t i = 0; i < c->items.size() && found < 0; ++i)
        if (contains(c->items[i], text))
            found = int(i);
    if (found < 0)
        return 0;
    // In a multiple-selection list the found row joins those already selected; otherwise the flag
    // under the old value is cleared. The top row is not changed, so the found row may lie out of
    // view.
    c->selected.resize(c->items.size(), 0);
    if (!c->multipleSelection && c->value >= 0 && size_t(c->value) < c->selected.size())
        c->selected[size_t(c->value)] = 0;
    c->selected[found] = 1;
    c->value = found;
    redraw(list);
    return 1;
}

short SYS_SelectListItem(unsigned list, unsigned row, short on)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 0;
    // Gives each row a flag before one is written. The list's value is not touched here, which is
    // why SYS_GetCurListItem also checks the flag under the value before it relies on it.
    c->selected.resize(c->items.size(), 0);
    if (row == kAll)
        std::fill(c->selected.begin(), c->selected.end(), on ? 1 : 0);
    else if (row < c->items.size())
        c->selected[row] = on ? 1 : 0;
    else
        return 0;
    redraw(list);
    return 1;
}

short SYS_SetListSelection(unsigned list, const std::vector<char>& selected)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 0;
    c->selected.assign(c->items.size(), 0);
    // Surplus flags are ignored and missing ones count as off: three flags for five rows leave
    // rows 3 and 4 unselected.
    const size_t n = std::min(selected.size(), c->selected.size());
    for (size_t i = 0; i < n; ++i)
        c->selected[i] = selected[i] != 0 ? 1 : 0;
    redraw(list);
    return 1;
}

short SYS_ListItemIsSelected(unsigned list, unsigned row, short* selected)
{
    host::Control* c = controlOf(list, kListObject);
    if (selected)
        *selected = 0;
    // A known handle that is not a usable list answers 1 with nothing selected; only an unknown
    // handle gives 0.
    if (!c)
        return SYS_ControlRecord(list) ? 1 : 0;
    if (row >= c->items.size())
        return 0;
    if (selected)
        *selected = row < c->selected.size() && c->selected[row] ? 1 : 0;
    return 1;
}

short SYS_ListItemIsSelected(unsigned list, const char* text, short* selected)
{
    host::Control* c = controlOf(list, kListObject);
    if (selected)
        *selected = 0;
    if (!c || !text)
        return 0;
    // Asks whether any selected row contains the text. The answer is in selected alone: the call
    // returns 1 whether or not one was found.
    for (size_t i = 0; i < c->items.size() && i < c->selected.size(); ++i)
        if (c->selected[i] && contains(c->items[i], text) && selected)
            *selected = 1;
    return 1;
}

short SYS_GetListItemBounds(unsigned list, qozRect& r, unsigned row)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 1;
    // Rows start 2 below the control's top edge. With topRow 3, row 5 begins two row heights
    // further down, and row 2 one row height above the start. The rectangle is not clipped to the
    // list, so a row out of view gets bounds outside it.
    int top = c->bounds.top + 2 + (int(row) - c->topRow) * host::kListRowHeight;
    r = {short(c->bounds.left + 2), short(top), short(c->bounds.right - 2), short(top + host::kListRowHeight)};
    return 1;
}

short SYS_GetItemFromPoint(unsigned list, const qozPoint& point, unsigned* row, short screen, char*, short)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || !row)
        return 0;
    host::Point p{point.x, point.y};
    if (screen)
        p = SYS_ControlRecord(list)->window->globalToLocal(p);
    // The same inset of 2 as in SYS_GetListItemBounds; the two must agree for a click to find the
    // row drawn there.
    host::Rect content = c->bounds.inset(2, 2);
    if (!content.contains(p))
        return 0;
    // The point lies inside the content, so the difference is not negative and the division rounds
    // down to a whole row.
    int r = c->topRow + (p.y - content.top) / host::kListRowHeight;
    // The empty space below the last row belongs to no row.
    if (r >= int(c->items.size()))
        return 0;
    *row = unsigned(r);
    return 1;
}

short SYS_SetTopListItem(unsigned list, unsigned rows)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c)
        return 0;
    // The argument is a distance added to the current top row, not a row number: with topRow 4,
    // passing 3 asks for row 7.
    setOf(list).scrollTo(*c, c->topRow + int(rows));
    redraw(list);
    return 1;
}

short SYS_GetListItem(unsigned, unsigned, char*, short)
{
    return 0;
}

short SYS_FindListItem(unsigned, const char*, unsigned*)
{
    return 0;
}

short SYS_GetListItemSize(unsigned, unsigned, unsigned*)
{
    return 0;
}

short SYS_GetListItemUserData(unsigned, unsigned, void**)
{
    return 0;
}

short SYS_SetListItemUserData(unsigned, unsigned, void*)
{
    return 0;
}

short SYS_GetTopListItem(unsigned list, unsigned* row)
{
    host::Control* c = controlOf(list, kListObject);
    if (!c || !row)
        return 0;
    *row = unsigned(c->topRow);
    return 1;
}

// --- Drop-downs ---

short SYS_GetDropDownItemCount(unsigned dropDown, unsigned* count)
{
    return itemCount(dropDown, kDropDownObject, count);
}

short SYS_AddDropDownItem(unsigned dropDown, unsigned index, const char* text)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c || !text)
        return 0;
    // Our menus read no markup, so the text is kept as it stands.
    std::string item = *text ? text : " ";
    // Any index past the end appends, as in a list. An empty text has been replaced by a single
    // blank above.
    size_t at = index == kAll || index > c->items.size() ? c->items.size() : index;
    c->items.insert(c->items.begin() + long(at), item);
    // The maximum of a drop-down holds its item count, so each change to the items has to set it
    // again.
    c->maximum = int(c->items.size());
    return 1;
}

short SYS_ResetDropDown(unsigned dropDown)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c)
        return 0;
    c->items.clear();
    c->value = -1;
    c->maximum = 0;
    return 1;
}

short SYS_DelDropDownItem(unsigned dropDown, unsigned index)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c || index >= c->items.size())
        return 0;
    c->items.erase(c->items.begin() + long(index));
    c->maximum = int(c->items.size());
    // The choice stays on the same item, or goes when it was that one.
    if (c->value == int(index))
        c->value = -1;
    else if (c->value > int(index))
        --c->value;
    redraw(dropDown);
    return 1;
}

short SYS_SetCurDropDownItem(unsigned dropDown, unsigned index)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c)
        return 0;
    // The item already chosen shows nothing new: the dialog is not drawn
    // again for it (a refresh sets every list of a page).
    const int value = index == kAll || index >= c->items.size() ? -1 : int(index);
    if (value == c->value)
        return 1;
    c->value = value;
    redraw(dropDown);
    return 1;
}

short SYS_SetCurDropDownItem(unsigned dropDown, const char* text)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c || !text)
        return 0;
    // The whole text must match, ignoring case; the first such item is chosen. Without a match the
    // present choice stays and the result is 0.
    for (size_t i = 0; i < c->items.size(); ++i)
        if (equalNoCase(c->items[i], text)) {
            if (c->value != int(i)) {
                c->value = int(i);
                redraw(dropDown);
            }
            return 1;
        }
    return 0;
}

short SYS_GetDropDownItem(unsigned dropDown, unsigned index, char* text, short copyFlag, short* length)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    if (!c || index >= c->items.size())
        return 0;
    if (text && copyFlag)
        copyText(c->items[index], text, 256);
    // Limited to 255, the most that the copy above can deliver. The length is reported even
    // without a text buffer, which SYS_GetDropDownItemSize relies on.
    if (length)
        *length = short(std::min<size_t>(c->items[index].size(), 255));
    return 1;
}

short SYS_GetCurDropDownItem(unsigned dropDown, unsigned* index, char* text, short copyFlag, short* length)
{
    host::Control* c = controlOf(dropDown, kDropDownObject);
    // A value of -1 means that nothing is chosen; the outputs are then left untouched.
    if (!c || c->value < 0 || c->value >= int(c->items.size()))
        return 0;
    if (index)
        *index = unsigned(c->value);
    return SYS_GetDropDownItem(dropDown, unsigned(c->value), text, copyFlag, length);
}

short SYS_GetCurDropDownItem(unsigned dropDown, char* text, short, short* index)
{
    // Received as unsigned and narrowed afterwards, because this overload reports the index as a
    // short. Whether the text is copied depends only on the pointer, not on the unnamed flag.
    unsigned chosen = 0;
    if (!SYS_GetCurDropDownItem(dropDown, &chosen, text, text ? 1 : 0, nullptr))
        return 0;
    if (index)
        *index = short(chosen);
    return 1;
}

short SYS_GetDropDownItemSize(unsigned dropDown, unsigned index, short* length)
{
    return SYS_GetDropDownItem(dropDown, index, nullptr, 0, length);
}

// --- Tabs ---

short SYS_AddTabItem(unsigned tabs, unsigned, const char* label)
{
    // The record is used only once the control is known to exist; the order of the tests below
    // ensures that. Its firstWord counts the real tabs.
    ControlClass* rec = SYS_ControlRecord(tabs);
    host::Control* c = controlOf(tabs, kTabObject);
    // The tab table has room for kMaxTabRecords tabs; more are refused.
    if (!c || !label || rec->firstWord >= kMaxTabRecords)
        return 0;
    if (rec->firstWord == 0)
        c->items.clear(); // the placeholders go with the first real tab
    // The count, the tab record and the label are added together, because SYS_GetTabCount answers
    // from the count while labels are looked up in the items.
    ++rec->firstWord;
    SYS_AddTabRecord(tabs);
    c->items.push_back(label);
    c->maximum = rec->firstWord;
    redraw(tabs);
    return 1;
}

// The tab number is ignored: all tabs go at once. With the count back at 0, the next
// SYS_AddTabItem starts a fresh set of labels.
short SYS_DelTabItem(unsigned tabs, unsigned)
{
    ControlClass* rec = SYS_ControlRecord(tabs);
    host::Control* c = controlOf(tabs, kTabObject);
    if (!c)
        return 0;
    c->items.clear();
    c->maximum = 0;
    c->value = 0;
    rec->firstWord = 0;
    SYS_ClearTabRecords(tabs);
    return 1;
}

short SYS_GetTabCount(unsigned tabs, unsigned* count)
{
    ControlClass* rec = SYS_ControlRecord(tabs);
    // Counts only tabs added with SYS_AddTabItem; placeholder labels are not included.
    if (!controlOf(tabs, kTabObject) || !count)
        return 0;
    *count = unsigned(rec->firstWord);
    return 1;
}

short SYS_SetCurTabItem(unsigned tabs, unsigned tab)
{
    host::Control* c = controlOf(tabs, kTabObject);
    if (!c || tab < 1 || tab > c->items.size())
        return 0;
    // Callers count tabs from 1, the control from 0: tab 3 is stored as 2. SYS_GetCurTabItem adds
    // the 1 back.
    c->value = int(tab) - 1;
    redraw(tabs);
    return 1;
}

short SYS_SetCurTabItem(unsigned tabs, const char* text)
{
    host::Control* c = controlOf(tabs, kTabObject);
    if (!c || !text)
        return 0;
    // The first label containing the text wins, and case matters. The loop index is raised by one
    // for the overload above, which counts from 1.
    for (size_t i = 0; i < c->items.size(); ++i)
        if (contains(c->items[i], text))
            return SYS_SetCurTabItem(tabs, unsigned(i + 1));
    return 0;
}

short SYS_GetCurTabItem(unsigned tabs, unsigned* tab, char* label, short)
{
    host::Control* c = controlOf(tabs, kTabObject);
    if (!c)
        return 0;
    if (tab)
        *tab = unsigned(c->value + 1);
    // When the value names no existing tab, the label becomes an empty string, so the buffer never
    // keeps old contents.
    if (label)
        copyText(c->value >= 0 && c->value < int(c->items.size()) ? c->items[c->value] : std::string(), label, 256);
    return 1;
}

// --- Sliders ---

short SYS_SetSliderValue(unsigned slider, unsigned short value)
{
    host::Control* c = controlOf(slider, kSliderObject);
    if (!c)
        return 0;
    setOf(slider).setValue(*c, value);
    return 1;
}

short SYS_GetSliderValue(unsigned slider, unsigned short& value)
{
    host::Control* c = controlOf(slider, kSliderObject);
    if (!c)
        return 0;
    value = static_cast<unsigned short>(c->value);
    return 1;
}

short SYS_SetSliderRange(unsigned slider, unsigned short minimum, unsigned short maximum)
{
    host::Control* c = controlOf(slider, kSliderObject);
    if (!c)
        return 0;
    c->minimum = minimum;
    c->maximum = maximum;
    // The current value is set again through the control set once both new bounds are in place.
    setOf(slider).setValue(*c, c->value);
    return 1;
}

short SYS_GetSliderRange(unsigned slider, unsigned short& minimum, unsigned short& maximum)
{
    host::Control* c = controlOf(slider, kSliderObject);
    if (!c)
        return 0;
    minimum = static_cast<unsigned short>(c->minimum);
    maximum = static_cast<unsigned short>(c->maximum);
    return 1;
}

short SYS_SetSliderIncrs(unsigned slider, unsigned short small, unsigned short large)
{
    ControlClass* rec = SYS_ControlRecord(slider);
    if (!controlOf(slider, kSliderObject))
        return 0;
    // For a slider, firstWord is the small step and secondWord the large one. A step above 29999
    // leaves the stored one unchanged.
    if (small <= 29999)
        rec->firstWord = short(small);
    if (large <= 29999)
        rec->secondWord = short(large);
    // A large step of 0 is stored as it is, but the page size does not fall below 1.
    rec->control->pageSize = std::max<int>(1, rec->secondWord);
    return 1;
}

short SYS_GetSliderIncrs(unsigned slider, unsigned short& small, unsigned short& large)
{
    ControlClass* rec = SYS_ControlRecord(slider);
    host::Control* c = controlOf(slider, kSliderObject);
    if (!c)
        return 0;
    int s, l;
    // The stored steps count only if both are set; a single 0 makes both come from the range.
    if (rec->firstWord != 0 && rec->secondWord != 0) {
        s = rec->firstWord;
        l = rec->secondWord < 0 ? 1 : rec->secondWord;
    } else {
        // A tenth and a quarter of the range.
        int range = c->maximum - c->minimum;
        s = range / 10;
        l = range / 4;
    }
    // Anything outside 1 to 10000 is reported as 1. A range of 0 to 100 gives 10 and 25; a range
    // of 0 to 5 gives 5 / 10 = 0, reported as 1, and 5 / 4 = 1.
    small = static_cast<unsigned short>(s <= 0 || s > 10000 ? 1 : s);
    large = static_cast<unsigned short>(l <= 0 || l > 10000 ? 1 : l);
    return 1;
}

// --- Buttons and edit fields ---

short SYS_GetCheckBtnState(unsigned check)
{
    return buttonState(check, kCheckObject);
}

short SYS_SetCheckBtnState(unsigned check, unsigned state)
{
    // 2 is the mixed state, drawn as a dash (a click makes it unchecked); -1
    // goes to the control unchanged.
    return setButtonState(check, kCheckObject, int(state), state <= 2 || state == kAll);
}

short SYS_GetRadioBtnState(unsigned radio)
{
    return buttonState(radio, kRadioObject);
}

short SYS_SetRadioBtnState(unsigned radio, short state)
{
    // Changes this button alone; the others of its group are not switched off here.
    return setButtonState(radio, kRadioObject, state, state == 0 || state == 1);
}

short SYS_SetEditSelect(unsigned edit, short start, short end)
{
    host::Control* c = controlOf(edit, kEditObject);
    if (!c)
        return 0;
    // A negative start counts as 0, and an end before the start becomes 150; both are then limited
    // to the text's length. Start 0 with end -1 thus selects all of a five-character text.
    int a = std::max<int>(0, start);
    int b = end < a ? 150 : end;
    int size = int(c->title.size());
    c->selStart = std::min(a, size);
    c->selEnd = std::min(b, size);
    return 1;
}

short SYS_SetRedraw(unsigned control, short on)
{
    ControlClass* rec = SYS_ControlRecord(control);
    if (!rec)
        return 0;
    // Other kinds are accepted but left alone: tabs and sliders keep their own data in firstWord,
    // which the code below would overwrite.
    if ((rec->kind != kListObject && rec->kind != kDropDownObject) || !rec->control)
        return 1;
    if (!on) {
        // Remembers whether the control was showing, so that switching drawing on does not reveal
        // one hidden for another reason. Calls must not be nested: a second off would record 0,
        // and the control would stay hidden after the on.
        rec->firstWord = rec->control->visible ? 1 : 0;
        rec->control->visible = false;
    } else if (rec->firstWord) {
        rec->control->visible = true;
        redraw(control);
    }
    return 1;
}

short SYS_IsModalDialog(short* closesOnOutsideClick)
{
    // Cleared first, so that each return of 0 below also leaves a defined answer.
    if (closesOnOutsideClick)
        *closesOnOutsideClick = 0;
    ControlClass* top = SYS_ControlRecord(SYS_TopModalDialog());
    if (!top || top->kind != kDialogObject || !top->window->visible())
        return 0;
    // A dialog that picks points in the drawing leaves the drawing its clicks.
    auto picking = DLG_FrameworkHooks().hasActiveInputSet;
    // Without a framework dialog or without the hook, the dialog counts as modal.
    if (top->frameworkDialog && picking && picking(top->frameworkDialog))
        return 0;
    if (closesOnOutsideClick)
        *closesOnOutsideClick = (top->flags & kDialogClosesOnOutsideClick) ? 1 : 0;
    return 1;
}

short SYS_ShowNonModals(unsigned mode)
{
    if (SYS_NonModalCount() < 0)
        return 0;
    host::WindowStack& windows = platform::screen().windows();
    auto open = DLG_FrameworkHooks().isOpen;
    for (int i = 0; i < SYS_NonModalSlots(); ++i) {
        WindowRef w = SYS_NonModalDialog(i);
        ControlClass* d = SYS_DialogOfWindow(w);
        if (!d || !d->frameworkDialog)
            continue;
        // A dialog the user closed keeps its window, hidden: it comes back
        // only through its own command, never with the other windows.
        if (!open || !open(d->frameworkDialog))
            continue;
        if (mode == 2 || mode == 4) {
            // Each window is brought to the front in turn, so the dialog in the last slot handled
            // ends up foremost.
            windows.bringToFront(w);
            windows.setHilite(w, true);
        } else if (mode == 0) {
            windows.hide(w);
        } else {
            windows.show(w);
        }
    }
    // The result is 0 on every path, so it does not tell whether any window changed.
    return 0;
}

short SYS_DlgMsgBox(unsigned, short, const char*, const char*)
{
    return 0;
}

short GetMenuStr(ControlRef control, unsigned menu, short item, char* text)
{
    if (!text)
        return 0;
    text[0] = 0;
    if (control) {
        // Items count from 1. The first test is needed for item 0, which would pass the second and
        // then index before the first element. An item out of range leaves the text empty and
        // still returns 1.
        if (item >= 1 && size_t(item) <= control->items.size())
            copyText(control->items[size_t(item) - 1], text, 256);
        return 1;
    }
    SYS_GetMenuItemString(menu, unsigned(item), text, 256);
    return 1;
}

short xxCToPStr(unsigned char* destination, const char* text)
{
    if (!destination || !text || !*text)
        return 0;
    // Returns the first byte of the converted string, which in a Pascal string is its length. An
    // empty text returns 0 earlier, with the destination unwritten.
    return ctop(text, destination)[0];
}

unsigned char* oCtoPstr(char* text)
{
    return text ? QOZ_CtoPstr(text) : nullptr;
}

char* oPtoCstr(unsigned char* text)
{
    return text ? QOZ_PtoCstr(text) : nullptr;
}

char* ReplaceUTFStringExtensionsWithModelingInternal(char* text)
{
    // Returns the position of the terminating zero, not the start of the text, and changes nothing
    // in it.
    return text ? text + std::strlen(text) : nullptr;
}
