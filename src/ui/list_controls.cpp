/*
 * Puts drop-downs, list boxes and a list that switches dialog pages on top of the platform's
 * control calls. The base list's public methods call the derived class's underscore hook first and
 * change the parallel user values only when the hook succeeded, so rows and values stay matched by
 * position. On dialog start the bound variables choose the current item; on a selection change the
 * event, which took the index and user value when it was built, fills those variables. In the page
 * list, row k stands for page k, so a page is added to the page manager before its row, and
 * choosing either one goes through the same selection step.
 */
#include "ui/list_controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/controls.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "ui/dialog.h"

namespace {

// The platform copies item texts of up to 255 characters into a buffer of
// this size, whatever the caller's size; callers' buffers get a bounded copy.
constexpr size_t kPlatformText = 256;

unsigned nativeDialog(qozDialog* dialog) { return dialog ? dialog->GetSysObj() : 0; }

// Longer text is cut and still terminated: "Length" with len 4 arrives as "Len". A null buffer or
// a len of 0 or less writes nothing.
void copyBounded(const char* from, char* to, short len)
{
    if (to && len > 0)
        std::snprintf(to, size_t(len), "%s", from);
}

// Hands out a current item found at `at` with its text.
short reportItem(unsigned at, const char* item, unsigned* index, char* text, short len)
{
    // Both outputs are optional, so callers may ask for the index alone or the text alone.
    if (index)
        *index = at;
    copyBounded(item, text, len);
    return 1;
}

// The rows of a list box as the platform holds them (it offers no call that
// reads a row's text); empty for a dead handle.
const std::vector<std::string>* listRows(unsigned handle)
{
    // The result points at the platform's own rows, not a copy. Use it at once and fetch it again
    // after a call that may change or destroy the list.
    ControlClass* rec = SYS_ControlRecord(handle);
    return rec && rec->kind == kListObject && rec->control ? &rec->control->items : nullptr;
}

// The first row equal to the text, else the first row containing it.
long findRow(const std::vector<std::string>& rows, const char* text, bool equalFirst)
{
    // With rows "Red Oak" and "Oak", the text "Oak" gives row 1 when equality goes first, but row
    // 0 when only containment counts.
    if (equalFirst)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text)
                return long(i);
    // An empty text is contained in every row, so this pass then returns row 0 unless the list is
    // empty.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(text) != std::string::npos)
            return long(i);
    return -1;
}

} // namespace

// ---------------------------------------------------------------- list events

qozEventBaseList::qozEventBaseList(short r, qozControl* c) : qozEvent(r, EVTGRP_LIST, c)
{
    // An event from a control that is not a list keeps the default item fields, so handlers must
    // test hasCurItem and hasUserValue before reading the values.
    auto* list = dynamic_cast<qozBaseListControl*>(c);
    if (!list)
        return;
    unsigned index = QOZ_LIST_NONE;
    if (!list->GetCurItem(&index) || index == QOZ_LIST_NONE)
        return;
    // Index and user value are captured here, once; later changes to the list do not alter the
    // event. An item without a user value still reports its index.
    hasCurItem = 1;
    curIndex = index;
    unsigned value = 0;
    if (list->GetItemUserData(index, value)) {
        hasUserValue = 1;
        userValue = value;
    }
}

// ---------------------------------------------------------------- base list

qozBaseListControl::qozBaseListControl(qozDialog* dialog, short controlKind, unsigned controlId, unsigned controlFlags)
    : qozControl(dialog, controlKind, controlId, controlFlags)
{
}

short qozBaseListControl::AddItem(unsigned index, const char* text, unsigned userValue)
{
    // The platform row comes first: if it is refused, no user value is stored and the positions
    // stay aligned.
    short ok = index == QOZ_LIST_NONE ? _AddItem(text) : _AddItem(index, text);
    // QOZ_LIST_NONE is larger than any real position, so the clamp turns it into an append. With
    // three values stored, it inserts at 3, while index 1 shifts the old values 1 and 2 up.
    if (ok && keepsUserValues()) {
        // Position k always belongs to item k.
        size_t at = std::min<size_t>(index, userValues.size());
        userValues.insert(userValues.begin() + long(at), userValue);
    }
    return ok;
}

short qozBaseListControl::DeleteItem(unsigned index)
{
    short ok = _DeleteItem(index);
    // The range test is needed because erase must be given an existing element.
    if (ok && keepsUserValues() && index < userValues.size())
        userValues.erase(userValues.begin() + long(index));
    return ok;
}

short qozBaseListControl::Reset()
{
    // The values are dropped only once the platform has emptied the control; a failed reset keeps
    // both.
    short ok = _Reset();
    if (ok && keepsUserValues())
        userValues.clear();
    return ok;
}

// Indexes are compared unsigned: 0xFFFFFFFF (no item) is out of range.
short qozBaseListControl::GetItemUserData(unsigned index, unsigned& out) const
{
    // On failure the output is left untouched, so callers must test the result.
    if (!keepsUserValues() || index >= userValues.size())
        return 0;
    out = userValues[index];
    return 1;
}

short qozBaseListControl::SetItemUserData(unsigned index, unsigned value)
{
    if (!keepsUserValues() || index >= userValues.size())
        return 0;
    userValues[index] = value;
    return 1;
}

short qozBaseListControl::GetItemByUserData(unsigned value, unsigned& index, unsigned after) const
{
    // The search starts behind `after`, which lets a caller walk through duplicates. With values
    // 7, 3, 7, looking for 7 gives 0 from QOZ_LIST_NONE, then 2 after 0, then no match after 2.
    size_t from = after == QOZ_LIST_NONE ? 0 : size_t(after) + 1;
    for (size_t i = from; i < userValues.size(); ++i)
        if (userValues[i] == value) {
            index = unsigned(i);
            return 1;
        }
    index = QOZ_LIST_NONE;
    return 0;
}

short qozBaseListControl::GetCurItemUserData(unsigned& value, unsigned& index) const
{
    unsigned at = QOZ_LIST_NONE;
    if (!SYS_GetCurDropDownItem(GetSysObj(), &at, nullptr, 0, nullptr))
        return 0;
    // The index is handed out before the value is looked up, so it can be set even though the
    // method returns 0.
    index = at;
    return GetItemUserData(at, value);
}

short qozBaseListControl::SetCurItemByUserData(unsigned value, unsigned& index)
{
    if (GetItemByUserData(value, index, QOZ_LIST_NONE))
        return SYS_SetCurDropDownItem(GetSysObj(), index);
    // No item carries the value: the current choice is cleared, not kept, and the 0 tells the
    // caller that nothing matched.
    index = QOZ_LIST_NONE;
    SYS_SetCurDropDownItem(GetSysObj(), QOZ_LIST_NONE);
    return 0;
}

unsigned* qozBaseListControl::SetCurNdxPtr(unsigned* var)
{
    // Only the pointer is kept, so the variable must live as long as it is bound. Null ends the
    // binding, and the returned pointer lets a caller restore the earlier one.
    unsigned* previous = indexVar;
    indexVar = var;
    return previous;
}

unsigned* qozBaseListControl::SetCurUserDataPtr(unsigned* var)
{
    unsigned* previous = userVar;
    userVar = var;
    return previous;
}

void qozBaseListControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    // At dialog start data flows from the variables into the control. A bound user value is tried
    // before a bound index, since it still finds its item when the rows have moved.
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
        if (keepsUserValues() && userVar) {
            unsigned scratch = QOZ_LIST_NONE;
            // A match also writes the row found into the bound index, so both variables agree from
            // the start.
            if (SetCurItemByUserData(*userVar, indexVar ? *indexVar : scratch))
                return;
        }
        // An index the control refuses selects the first item instead. A drop-down with 3 items
        // and only an index bound to 5 shows item 0, while the variable still holds 5.
        if (indexVar && !SetCurItem(*indexVar))
            SetCurItem(0u);
        return;
    }
    // Here data flows back from the control. A variable is written only if the event carries its
    // value, so a change that leaves no current item keeps the previous contents.
    if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        auto* list = dynamic_cast<qozEventBaseList*>(&event);
        if (list && list->hasCurItem && indexVar)
            *indexVar = list->curIndex;
        if (list && list->hasUserValue && userVar)
            *userVar = list->userValue;
        return;
    }
    // Only events not consumed above reach the base class; start and selection events end in this
    // method.
    qozControl::_HandleEvent(dialog, event);
}

// ---------------------------------------------------------------- drop-down

qozDropDownControl::qozDropDownControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                       const qozRect& rect, const char* fontName, short fontSize, short fontStyle)
    : qozBaseListControl(dialog, QOZ_KIND_DROPLIST, controlId, controlFlags)
{
    // Without a dialog there is no parent window, so no platform control is created.
    if (!dialog)
        return;
    SetSysObj(SYS_CreateDropDown(nativeDialog(dialog), controlId, rect, controlFlags, fontName, fontSize));
    // The creation call takes no font style, so the font is set again with it once the control
    // exists.
    if (GetSysObj() && fontName)
        SetFont(fontName, fontSize, fontStyle);
}

short qozDropDownControl::_AddItem(unsigned index, const char* text)
{
    return text ? SYS_AddDropDownItem(GetSysObj(), index, text) : 0;
}

// An index beyond the items is a failure (the platform would clear the
// choice and answer success).
short qozDropDownControl::_SetCurItem(unsigned index)
{
    unsigned count = 0;
    // QOZ_LIST_NONE passes this test on purpose, as it is the way to clear the choice. With 3
    // items, 0 to 2 are accepted and 3 fails.
    if (index != QOZ_LIST_NONE && (!GetItemCount(&count) || index >= count))
        return 0;
    return SYS_SetCurDropDownItem(GetSysObj(), index);
}

short qozDropDownControl::_SetCurItem(const char* text) { return text ? SYS_SetCurDropDownItem(GetSysObj(), text) : 0; }

short qozDropDownControl::_GetCurItem(unsigned* index, char* text, short len)
{
    char item[kPlatformText] = {};
    unsigned at = QOZ_LIST_NONE;
    // The length argument does not limit what the platform copies, so the text goes into the
    // full-size local buffer and reportItem cuts it to the caller's length.
    if (!SYS_GetCurDropDownItem(GetSysObj(), &at, item, 1, nullptr))
        return 0;
    return reportItem(at, item, index, text, len);
}

short qozDropDownControl::_GetCurItem(char* text, short len) { return _GetCurItem(nullptr, text, len); }

short qozDropDownControl::_DeleteItem(unsigned index) { return SYS_DelDropDownItem(GetSysObj(), index); }

short qozDropDownControl::_Reset() { return SYS_ResetDropDown(GetSysObj()); }

short qozDropDownControl::GetItemCount(unsigned* count) const { return SYS_GetDropDownItemCount(GetSysObj(), count); }

// ---------------------------------------------------------------- list box

qozListControl::qozListControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect,
                               unsigned)
    : qozBaseListControl(dialog, QOZ_KIND_LIST, controlId, controlFlags), multiSelect((controlFlags & 0x1) ? 1 : 0)
{
    // Bit 0 of the flags makes the list multi-select, which decides the methods that work: the
    // current-item hooks refuse such a list, and the selection methods refuse any other.
    if (dialog)
        SetSysObj(SYS_CreateList(nativeDialog(dialog), controlId, rect, controlFlags));
}

short qozListControl::_AddItem(unsigned index, const char* text)
{
    return text ? SYS_AddListItem(GetSysObj(), index, text) : 0;
}

short qozListControl::_SetCurItem(unsigned index)
{
    return multiSelect ? 0 : SYS_SetCurListItem(GetSysObj(), index);
}

// The row equal to the text, else the first containing it, becomes the only
// selected row (the platform's text form would leave the others selected).
short qozListControl::_SetCurItem(const char* text)
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    if (multiSelect || !text || !rows)
        return 0;
    long row = findRow(*rows, text, true);
    // When no row matches, the present selection is left as it was.
    return row < 0 ? 0 : SYS_SetCurListItem(GetSysObj(), unsigned(row));
}

// No selected row is no current item (the platform answers success then).
short qozListControl::_GetCurItem(unsigned* index, char* text, short len)
{
    // The record lookup also rejects a dead handle before the platform is asked.
    if (multiSelect || !listRows(GetSysObj()))
        return 0;
    char row[kPlatformText] = {};
    unsigned at = QOZ_LIST_NONE;
    // The result is not tested because it is success even with no row selected; whether `at` was
    // changed is what tells.
    SYS_GetCurListItem(GetSysObj(), &at, row, 1);
    if (at == QOZ_LIST_NONE)
        return 0;
    return reportItem(at, row, index, text, len);
}

short qozListControl::_GetCurItem(char* text, short len) { return _GetCurItem(nullptr, text, len); }

short qozListControl::_DeleteItem(unsigned index) { return SYS_DelListItem(GetSysObj(), index); }

short qozListControl::_Reset() { return SYS_ResetList(GetSysObj()); }

short qozListControl::SetItems(std::vector<std::string> rows) { return SYS_SetListRows(GetSysObj(), std::move(rows)); }

short qozListControl::SetItemText(unsigned index, const char* text)
{
    return SYS_SetListItemText(GetSysObj(), index, text);
}

short qozListControl::SelectItem(unsigned index, short on)
{
    return multiSelect ? SYS_SelectListItem(GetSysObj(), index, on) : 0;
}

short qozListControl::SetSelection(const std::vector<char>& selected)
{
    return multiSelect ? SYS_SetListSelection(GetSysObj(), selected) : 0;
}

// Acts on the first row containing the text; reports 0 even then.
short qozListControl::SelectItem(const char* text, short on)
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    if (!multiSelect || !rows || !text)
        return 0;
    // Equality gets no preference here: with "Red Oak" before "Oak", the text "Oak" switches "Red
    // Oak".
    long row = findRow(*rows, text, false);
    if (row >= 0)
        SYS_SelectListItem(GetSysObj(), unsigned(row), on);
    return 0;
}

short qozListControl::ItemIsSelected(unsigned index, short* out) const
{
    return multiSelect ? SYS_ListItemIsSelected(GetSysObj(), index, out) : 0;
}

short qozListControl::ItemIsSelected(const char* text, short* out) const
{
    return multiSelect && text ? SYS_ListItemIsSelected(GetSysObj(), text, out) : 0;
}

short qozListControl::GetItemCount(unsigned* count) const { return SYS_GetListItemCount(GetSysObj(), count); }
short qozListControl::SetTopItem(unsigned rows) { return SYS_SetTopListItem(GetSysObj(), rows); }
short qozListControl::GetTopItem(unsigned* row) const { return SYS_GetTopListItem(GetSysObj(), row); }

short qozListControl::GetItemBounds(qozRect& r, unsigned index) const
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    // The index is checked against the live rows first, so a row that does not exist never reaches
    // the platform call.
    if (!rows || index >= rows->size())
        return 0;
    return SYS_GetListItemBounds(GetSysObj(), r, index);
}

short qozListControl::GetItemFromPoint(const qozPoint& p, unsigned* index, short global, char* text, short len) const
{
    return SYS_GetItemFromPoint(GetSysObj(), p, index, global, text, len);
}

short qozListControl::GetItem(unsigned index, char* text, short len) const
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    // Unlike the current-item calls, this one needs a real buffer, since the text is its only
    // output.
    if (!rows || index >= rows->size() || !text || len <= 0)
        return 0;
    copyBounded((*rows)[index].c_str(), text, len);
    return 1;
}

short qozListControl::GetItem(const char* text, unsigned* index) const
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    long row = rows && text ? findRow(*rows, text, true) : -1;
    if (row < 0)
        return 0;
    // The index is optional, so the call can also serve as a plain test for a matching row.
    if (index)
        *index = unsigned(row);
    return 1;
}

short qozListControl::GetItemSize(unsigned index, short* size) const
{
    const std::vector<std::string>* rows = listRows(GetSysObj());
    // The size leaves out the terminator and stops at 255: a row of 300 characters reports 255. A
    // buffer for GetItem needs one more than this size.
    if (!rows || index >= rows->size() || !size)
        return 0;
    *size = short(std::min<size_t>((*rows)[index].size(), 255));
    return 1;
}

// ---------------------------------------------------------------- list page manager

qozListPgMgrControl::qozListPgMgrControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                         const qozRect& listRect, const qozRect& pageRect, short pageArg)
    : qozListControl(dialog, controlId, controlFlags, listRect, 0), pageMgr(dialog, pageRect, pageArg)
{
}

short qozListPgMgrControl::AddItem(qozCtlPage* page)
{
    // The page is registered before its row is added, so a refused page leaves no row behind that
    // would shift the later ones.
    if (!pageMgr.AddPage(page))
        return 0;
    return qozBaseListControl::AddItem(page->GetTagLine(), 0);
}

short qozListPgMgrControl::AddItem(unsigned pageId, const char* tagLine, uintptr_t userData)
{
    return AddItem(new qozCtlPage(pageId, tagLine, userData));
}

short qozListPgMgrControl::AddItem(const char* tagLine, uintptr_t userData)
{
    unsigned count = 0;
    if (!GetItemCount(&count))
        return 0;
    // The page id is made from the row count: the first page gets 1, and a list with two rows
    // gives the next page 3.
    return AddItem(count + 1, tagLine, userData);
}

// Rows follow the pages one for one, so a page's row is chosen by position.
short qozListPgMgrControl::selectAndShow(qozCtlPage* page)
{
    long index = pageMgr.PageIndex(page);
    // SetCurItem of this class expects a page id, so the row is set through the list's own hook by
    // position: a page with id 40 in third place selects row 2. If that fails, the visible page is
    // not changed.
    if (index < 0 || !qozListControl::_SetCurItem(unsigned(index)))
        return 0;
    return pageMgr.ShowPage(page) ? 1 : 0;
}

short qozListPgMgrControl::SetCurItem(unsigned pageId) { return selectAndShow(pageMgr.FindPage(pageId)); }

short qozListPgMgrControl::SetCurItem(const char* tagLine) { return selectAndShow(pageMgr.FindPage(tagLine)); }

void qozListPgMgrControl::GetCtlPageRect(qozRect& r, short absolute) const
{
    pageMgr.GetClientRect(r);
    // Unless absolute coordinates are wanted, the page area is moved to the origin, giving a
    // rectangle relative to the page itself.
    if (!absolute)
        r.OffsetTo(0, 0);
}

void qozListPgMgrControl::DispatchEvent(unsigned eventId, qozEvent& event)
{
    // Events with another id than the list's belong to controls on the pages, so the page manager
    // gets them.
    if (eventId != GetId()) {
        pageMgr.DispatchEvent(eventId, event);
        return;
    }
    if (event.group == EVTGRP_LIST && event.reason == EVT_LIST_SELCHANGE) {
        unsigned row = QOZ_LIST_NONE;
        // Selecting the row again through selectAndShow keeps clicks and program calls on one
        // path. With no current row the shown page stays, yet the event still counts as handled.
        if (qozListControl::_GetCurItem(&row, nullptr, 0))
            selectAndShow(pageMgr.PageAt(long(row)));
        event.handled = 1;
    }
}

void qozListPgMgrControl::RevertSettings(short all)
{
    // With `all` set every page reverts, shown or not; otherwise only the current page does, and
    // nothing happens if there is none.
    if (all)
        PAGES_ForEach(pageMgr, &qozCtlPage::RevertSettings);
    else if (qozCtlPage* page = pageMgr.GetCurrentPage())
        page->RevertSettings();
}
