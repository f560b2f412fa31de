#include "ui/popup_grid.h"

#include <algorithm>

#include "platform/controls.h"

qozPopupItem::qozPopupItem(unsigned id, short cursor, const char* help)
    : cursorId(cursor), helpText(std::string(help ? help : "").substr(0, 127)), cmdId(id)
{
}

void qozPopupItem::SetSelected(short on) { state = on ? (state | 0x4) : (state & ~0x4u); }
void qozPopupItem::SetActive(short on) { state = on ? (state | 0x2) : (state & ~0x2u); }

namespace {

qozRect pickerRect(short x, short y) { return {x, y, short(x + 70), short(y + 100)}; }

} // namespace

qozPopupMgrDlg::qozPopupMgrDlg(short x, short y, short r, short c, qozDialog* parent, uintptr_t userData,
                               unsigned flags)
    : qozDialog(parent, SYS_OID_DIALOG, "", pickerRect(x, y), flags | QOZ_DLG_CLICKOUTSIDE_CLOSES, userData,
                "PopupMgr"),
      rows(r <= 0 ? 5 : r), columns(c <= 0 ? 1 : c)
{
}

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

void qozPopupMgrDlg::SetSelCmdId(unsigned cmdId)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        (*it)->SetSelected((*it)->GetCmdId() == cmdId);
    SYS_InvalidateRect(handle, 1);
}

unsigned qozPopupMgrDlg::GetSelCmdId() const
{
    auto it = std::find_if(items.begin(), items.end(), [](const qozPopupItem* i) { return i->IsSelected(); });
    return it == items.end() ? 0 : (*it)->GetCmdId();
}
