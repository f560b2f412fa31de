// The popup grid picker and its text and picture items: the cell layout,
// hot tracking of the cell under the pointer, selection on release, and
// the painting of the items.
#include "ui/popup_grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/controls.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog_port.h"

// ---------------------------------------------------------------- items

namespace {

// Null becomes an empty string, so the items never hold a null text. The limit counts bytes.
std::string capped(const char* text, size_t max) { return std::string(text ? text : "").substr(0, max); }

constexpr RGB8 kBlack{0, 0, 0};

} // namespace

qozPopupItem::qozPopupItem(unsigned id, short cursor, const char* help)
    : cursorId(cursor), helpText(capped(help, kPopupHelpMax)), cmdId(id)
{
}

short qozPopupItem::SetCursorId(short id)
{
    const short previous = cursorId;
    cursorId = id;
    return previous;
}

void qozPopupItem::SetHelpStr(const char* text) { helpText = capped(text, kPopupHelpMax); }

const char* qozPopupItem::GetHelpStr(char* buffer, unsigned size) const
{
    if (!buffer || size == 0)
        return helpText.c_str();
    // One byte is kept for the terminator: "Open" with size 4 copies "Ope" and then the zero.
    const size_t n = std::min<size_t>(helpText.size(), size - 1);
    std::memcpy(buffer, helpText.data(), n);
    buffer[n] = '\0';
    return buffer;
}

// This and SetActive change only the bit. An item has no link to the picker showing it, so a
// caller that wants the change seen must ask for the redraw itself.
void qozPopupItem::SetSelected(short on) { state = on ? (state | kPopupSelected) : (state & ~kPopupSelected); }
void qozPopupItem::SetActive(short on) { state = on ? (state | kPopupActive) : (state & ~kPopupActive); }

// The result doubles as the index into the colour and picture arrays. The item's own bits are used
// only when the request holds 0x1; otherwise the request is taken literally, so 0 means inactive.
// Being hot highlights in both cases. An active, selected item (0x6) gives 1; an inactive one
// under the pointer gives 2 + 1 = 3.
unsigned qozPopupItem::paintState(unsigned hotCmdId, qozBitField requested) const
{
    const qozBitField bits = (requested & kPopupOwnState) ? state : requested;
    const bool highlighted = (bits & kPopupSelected) || cmdId == hotCmdId;
    const bool active = (bits & kPopupActive) != 0;
    return (active ? 0u : 2u) + (highlighted ? 1u : 0u);
}

// The four colours stand in paintState order: normal, highlighted, then the dimmed pair for the
// inactive states. The background starts the same in all four.
qozTextPopupItem::qozTextPopupItem(unsigned id, const char* text, short font, short pts, const RGB8& textColor,
                                   const RGB8& hiliteTextColor, const RGB8& bgColor, unsigned mode, short cursor,
                                   const char* help)
    : qozPopupItem(id, cursor, help), fontId(font), fontPts(pts), bgMode(mode), label(capped(text, kLabelMax)),
      fg{textColor, hiliteTextColor, Dimmed(textColor), Dimmed(hiliteTextColor)}, bg{bgColor, bgColor, bgColor, bgColor}
{
}

RGB8 qozTextPopupItem::Dimmed(const RGB8& c)
{
    // The inner cast wraps in 8 bits before the halving: 255 becomes 127, 1 becomes 0, and 0 wraps
    // to 255 and becomes 127. Black text thus dims to a mid grey; without the cast it would stay
    // black.
    auto dim = [](uint8_t v) { return static_cast<uint8_t>(static_cast<uint8_t>(v - 1) / 2); };
    return {dim(c.red), dim(c.green), dim(c.blue)};
}

void qozTextPopupItem::SetLabel(const char* text) { label = capped(text, kLabelMax); }

short qozTextPopupItem::SetFontId(short id) { return std::exchange(fontId, id); }
short qozTextPopupItem::SetFontPts(short pts) { return std::exchange(fontPts, pts); }
unsigned qozTextPopupItem::SetBgMode(unsigned mode) { return std::exchange(bgMode, mode); }

RGB8 qozTextPopupItem::SetFgColor(unsigned index, const RGB8& colour)
{
    return index > 3 ? kBlack : std::exchange(fg[index], colour);
}

RGB8 qozTextPopupItem::SetBgColor(unsigned index, const RGB8& colour)
{
    return index > 3 ? kBlack : std::exchange(bg[index], colour);
}

RGB8 qozTextPopupItem::GetFgColor(unsigned index) const { return index > 3 ? kBlack : fg[index]; }
RGB8 qozTextPopupItem::GetBgColor(unsigned index) const { return index > 3 ? kBlack : bg[index]; }

void qozTextPopupItem::Paint(const qozRect& r, unsigned hotCmdId, qozBitField requested)
{
    const unsigned paint = paintState(hotCmdId, requested);
    const bool highlighted = (paint & 1) != 0;
    // The font is chosen before the label is measured, as the centring below needs the width and
    // height in that font.
    SYS_SetFont(fontId, fontPts, static_cast<short>(style | 0x80));
    short h = 0;
    const short w = G2D_getstrwidth(label.c_str(), &h);
    // Both edges belong to the cell, hence the + 1. With left 1, right 21 and a label 11 wide, x
    // is 1 + (21 - 11) / 2 = 6. A label wider than the cell gives a negative share and starts left
    // of it. y is counted up from the bottom edge instead.
    const short x = static_cast<short>(r.left + ((r.right - r.left + 1) - w) / 2);
    const short y = static_cast<short>(r.bottom - ((r.bottom - r.top + 1) - h) / 2);
    switch (bgMode) {
    case kBgFrame:
        G2D_setRGBcolor(bg[paint]);
        G2D_rect(5, r.left, r.top, static_cast<short>(r.right + 1), static_cast<short>(r.bottom + 1), 0);
        break;
    case kBgFill:
        G2D_setRGBcolor(bg[paint]);
        G2D_rect(2, r.left, r.top, static_cast<short>(r.right + 1), static_cast<short>(r.bottom + 1), 0);
        break;
    case kBgPicture:
        // Only state 1 takes the highlighted picture; an inactive item keeps the normal one even
        // when highlighted.
        G2D_drawpicture(1, r.left, r.top, r.right, r.bottom, paint == 1 ? kBgPicHilite : kBgPicNormal, false);
        break;
    default: break;
    }
    // A highlighted label moves one pixel right and down, on top of its colour change.
    const short d = highlighted ? 1 : 0;
    G2D_setRGBcolor(fg[paint]);
    G2D_writes(static_cast<short>(x + d), static_cast<short>(y + d), label.c_str());
}

qozPicPopupItem::qozPicPopupItem(unsigned id, long normalPicId, long hilitePicId, short cursor, const char* help)
    : qozPopupItem(id, cursor, help), pictures{normalPicId, hilitePicId, 0, 0}
{
}

long qozPicPopupItem::SetPicId(unsigned index, long picId) { return index > 3 ? 0 : std::exchange(pictures[index], picId); }

long qozPicPopupItem::GetPicId(unsigned index, short useFallback, long defaultId) const
{
    long id = index > 3 ? 0 : pictures[index];
    // Flipping bit 2 pairs 0 with 2 and 1 with 3. The constructor fills only 0 and 1, so an
    // inactive item shows its active pictures until 2 and 3 are set. A highlighted state never
    // falls back to the normal picture.
    if (id == 0 && useFallback && index <= 3)
        id = pictures[index ^ 2u];
    return id == 0 ? defaultId : id;
}

void qozPicPopupItem::Paint(const qozRect& r, unsigned hotCmdId, qozBitField requested)
{
    const long id = GetPicId(paintState(hotCmdId, requested), 1, 0);
    if (id != 0) {
        G2D_drawpicture(1, r.left, r.top, r.right, r.bottom, id, false);
        return;
    }
    // With no picture for the state or its partner, a black frame still marks the cell.
    G2D_setRGBcolor(kBlack);
    G2D_rect(5, r.left, r.top, static_cast<short>(r.right + 1), static_cast<short>(r.bottom + 1), 0);
}

// ---------------------------------------------------------------- the picker

namespace {

// Only the corner lasts: the constructor's call of _ResizePopup replaces this size with that of
// the grid.
qozRect pickerRect(short x, short y) { return {x, y, short(x + 70), short(y + 100)}; }

// The empty rectangle of an id that has no cell.
constexpr qozRect kNoCell{0, 0, -1, -1};

} // namespace

qozPopupMgrDlg::qozPopupMgrDlg(short x, short y, short r, short c, qozDialog* parent, uintptr_t userData,
                               unsigned flags)
    : qozDialog(parent, SYS_OID_DIALOG, "", pickerRect(x, y), flags | QOZ_DLG_MODAL | QOZ_DLG_CLICKOUTSIDE_CLOSES,
                userData, "PopupMgr"),
      rows(r <= 0 ? 5 : r), columns(c <= 0 ? 1 : c)
{
    // The default order follows the shape: 5 x 1 is row-major, 2 x 3 column-major. SetRowMajor can
    // change it later.
    rowMajor = rows >= columns ? 1 : 0;
    _ResizePopup();
}

// The pointer itself is stored, so the item must outlive its use by the picker. The order of
// adding decides the cell. Items beyond rows * columns are accepted and found by FindItem, but
// have no cell. Since id 0 is refused, it can stand for "no item" in the hot and selected ids.
bool qozPopupMgrDlg::AddItem(qozPopupItem* item)
{
    if (!item || item->GetCmdId() == 0 || FindItem(item->GetCmdId()))
        return false;
    items.push_back(item);
    return true;
}

qozPopupItem* qozPopupMgrDlg::FindItem(unsigned cmdId, qozPopupItem** out) const
{
    qozPopupItem* found = nullptr;
    for (auto it = items.rbegin(); it != items.rend() && !found; ++it)
        if ((*it)->GetCmdId() == cmdId)
            found = *it;
    if (out)
        *out = found;
    return found;
}

qozPopupItem* qozPopupMgrDlg::GetRowColItem(short row, short col, qozPopupItem** out) const
{
    qozPopupItem* item = nullptr;
    if (row >= 0 && col >= 0 && row < rows && col < columns) {
        // Cell (1, 0) of a grid with 2 rows and 3 columns is item 0 + 1 * 3 = 3 in row-major order
        // and 1 + 0 * 2 = 1 in column-major order. Cells past the last item stay null.
        const size_t k = rowMajor ? size_t(col) + size_t(row) * size_t(columns) : size_t(row) + size_t(col) * size_t(rows);
        if (k < items.size())
            item = items[k];
    }
    if (out)
        *out = item;
    return item;
}

void qozPopupMgrDlg::GetRowColRect(short row, short col, qozRect& rect) const
{
    // Each step is one margin plus one cell: with the defaults, column 2 has left 1 + 2 * 21 = 43
    // and right 63. The right edge counts as part of the cell, and column 3 starts at 64.
    rect.left = static_cast<short>(colMargin + col * (colMargin + colWd));
    rect.right = static_cast<short>(rect.left + colWd);
    rect.top = static_cast<short>(rowMargin + row * (rowMargin + rowHt));
    rect.bottom = static_cast<short>(rect.top + rowHt);
}

bool qozPopupMgrDlg::GetItemRect(unsigned cmdId, qozRect& rect) const
{
    for (short r = 0; r < rows; ++r)
        for (short c = 0; c < columns; ++c) {
            qozPopupItem* item = GetRowColItem(r, c);
            // Going through GetRowColItem keeps the answer in step with the current fill order.
            if (item && item->GetCmdId() == cmdId) {
                GetRowColRect(r, c, rect);
                return true;
            }
        }
    return false;
}

qozPopupItem* qozPopupMgrDlg::GetMousePosItem(const qozPoint& p, qozPopupItem** out) const
{
    qozPopupItem* item = nullptr;
    bool found = false;
    for (short r = 0; r < rows && !found; ++r)
        for (short c = 0; c < columns && !found; ++c) {
            qozRect cell;
            GetRowColRect(r, c, cell);
            // The search ends at the first cell holding the point, even an empty one, which gives
            // null just as a point in a margin does.
            found = cell.Contains(p);
            if (found)
                item = GetRowColItem(r, c);
        }
    if (out)
        *out = item;
    return item;
}

void qozPopupMgrDlg::SetSelCmdId(unsigned cmdId)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        (*it)->SetSelected((*it)->GetCmdId() == cmdId);
    // The old and new selection can lie in different cells, so the whole picker is redrawn.
    SYS_InvalidateRect(handle, 1);
}

unsigned qozPopupMgrDlg::GetSelCmdId() const
{
    auto it = std::find_if(items.begin(), items.end(), [](const qozPopupItem* i) { return i->IsSelected(); });
    return it == items.end() ? 0 : (*it)->GetCmdId();
}

namespace {

// A positive value other than the current one replaces it.
bool takes(short& field, short value)
{
    // Refusing an equal value spares the resize, and refusing values below 1 keeps cells and
    // margins positive.
    if (value < 1 || value == field)
        return false;
    field = value;
    return true;
}

} // namespace

short qozPopupMgrDlg::resizeWhen(bool changed)
{
    if (!changed)
        return 0;
    _ResizePopup();
    return 1;
}

short qozPopupMgrDlg::SetRowHt(short h) { return resizeWhen(takes(rowHt, h)); }
short qozPopupMgrDlg::SetColWd(short w) { return resizeWhen(takes(colWd, w)); }
short qozPopupMgrDlg::SetRowMargin(short m) { return resizeWhen(takes(rowMargin, m)); }
short qozPopupMgrDlg::SetColMargin(short m) { return resizeWhen(takes(colMargin, m)); }

short qozPopupMgrDlg::SetRowHtColWd(short h, short w)
{
    // Both values are stored before the test. Calling takes() inside the || would skip the width
    // whenever the height had changed.
    const bool a = takes(rowHt, h);
    const bool b = takes(colWd, w);
    return resizeWhen(a || b);
}

short qozPopupMgrDlg::SetRowColMargin(short rm, short cm)
{
    const bool a = takes(rowMargin, rm);
    const bool b = takes(colMargin, cm);
    return resizeWhen(a || b);
}

// Keeps the top left corner and fits the size to the grid. With the defaults and one column, right
// is left + 1 + 21 - 1 = left + 21, which is the right edge of the only cell.
void qozPopupMgrDlg::_ResizePopup()
{
    qozRect client;
    if (!GetBounds(client, 0))
        return;
    client.right = static_cast<short>(client.left + colMargin + (colMargin + colWd) * columns - 1);
    client.bottom = static_cast<short>(client.top + rowMargin + (rowMargin + rowHt) * rows - 1);
    SetBounds(client, 1, 0);
}

void qozPopupMgrDlg::DispatchEvent(unsigned id, qozEvent& event)
{
    // Events carrying the id of a control pass by untouched; only those of the dialog itself are
    // handled.
    if (id == SYS_OID_DIALOG)
        evtDLG_Popup(id, event);
}

void qozPopupMgrDlg::evtDLG_Popup(unsigned, qozEvent& event)
{
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEMOVE) {
        qozPoint p = event.position;
        if (!ScreenToClient(p))
            return;
        qozPopupItem* item = GetMousePosItem(p);
        // The same reason serves two requests: with this bit set only the cursor is chosen,
        // without it only the hot cell changes.
        if (event.modifiers & EVTMOD_SETCURSOR)
            _HandleCursor(item);
        else
            _HandleMouseMove(item);
        event.handled = 1;
        return;
    }
    if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEBTN) {
        qozPoint p = event.position;
        // A press is merely marked handled; the release acts. The selection is made before
        // Terminate, so it is in place when the picker ends. A release over a margin or an empty
        // cell also closes it, leaving the earlier selection as it was.
        if (ScreenToClient(p) && (event.modifiers & EVTMOD_BUTTON_UP)) {
            hotCmdId = 0;
            if (qozPopupItem* item = GetMousePosItem(p))
                SetSelCmdId(item->GetCmdId());
            Terminate(1);
        }
        event.handled = 1;
        return;
    }
    if (event.group != EVTGRP_DIALOG)
        return;
    switch (event.reason) {
    case EVT_DLG_INIT:
        // The constructor takes its x and y unchecked, so the position is corrected here, before
        // the picker is used.
        ForceOnScreen();
        event.handled = 1;
        return;
    case EVT_DLG_CLOSED:
        // Otherwise a picker shown again would start with the old cell highlighted.
        hotCmdId = 0;
        return;
    case EVT_DLG_CLOSEBOX:
        Terminate(0);
        event.handled = 1;
        return;
    case EVT_DLG_DRAW:
        _Paint();
        event.handled = 1;
        return;
    default: return;
    }
}

void qozPopupMgrDlg::_HandleCursor(qozPopupItem* item)
{
    // Off the items the cursor is set to 0. An item whose cursor id is 0 sets none, so the current
    // cursor stays.
    if (!item)
        SYS_SetCursor(0);
    else if (item->GetCursorId() != 0)
        SYS_SetCursor(item->GetCursorId());
}

void qozPopupMgrDlg::_HandleMouseMove(qozPopupItem* item)
{
    const unsigned hot = item ? item->GetCmdId() : 0;
    if (hot == hotCmdId)
        return;
    // GetItemRect leaves the rectangle alone when an id has no cell, so these starting values mark
    // "nothing to repaint", as when the pointer enters from a margin and the old hot id is 0.
    qozRect before = kNoCell, after = kNoCell;
    GetItemRect(hotCmdId, before);
    GetItemRect(hot, after);
    // Set after the old cell was looked up and before the repaints are asked for, since _Paint
    // highlights by this id.
    hotCmdId = hot;
    // Only the two cells repaint.
    if (before.IsValid())
        SYS_InvalidateRect(handle, before, 0);
    if (after.IsValid())
        SYS_InvalidateRect(handle, after, 0);
}

void qozPopupMgrDlg::_Paint()
{
    // A hidden picker shows nothing (selecting in it asks for a redraw).
    if (!IsVisible())
        return;
    qozDialogPort port(handle);
    for (short r = 0; r < rows; ++r)
        for (short c = 0; c < columns; ++c) {
            qozPopupItem* item = GetRowColItem(r, c);
            if (!item)
                continue;
            qozRect cell;
            GetRowColRect(r, c, cell);
            // The request for the own state lets each item use its active and selected bits, while
            // the hot id adds the highlight under the pointer.
            item->Paint(cell, hotCmdId, kPopupOwnState);
        }
}
