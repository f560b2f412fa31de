// The popup grid picker: a small modal dialog without a title showing a grid
// of items, each known by its command id; the picker's result is the command
// id of the selected item. Items are not owned by the picker. This holds what
// the pop box control uses of it: the items, their lookup and the selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog.h"

// The state bits of an item, passed by value to its painting: 0x2 active,
// 0x4 selected; 0x1 in a paint request asks for the item's own state.
using qozBitField = uint32_t;

class qozPopupItem {
public:
    qozPopupItem(unsigned cmdId, short cursorId, const char* helpText);
    virtual ~qozPopupItem() = default;
    virtual void Paint(const qozRect& rect, unsigned hotCmdId, qozBitField state) = 0;

    unsigned GetCmdId() const { return cmdId; }
    short GetCursorId() const { return cursorId; }
    void SetSelected(short on);
    short IsSelected() const { return (state & 0x4) != 0; }
    void SetActive(short on);
    short IsActive() const { return (state & 0x2) != 0; }

protected:
    short cursorId;
    std::string helpText; // at most 127 characters
    qozBitField state = 0x2;
    unsigned cmdId;
};

class qozPopupMgrDlg : public qozDialog {
public:
    // Rows <= 0 become 5, columns <= 0 become 1; a click outside closes it.
    qozPopupMgrDlg(short x, short y, short rows, short columns, qozDialog* parent, uintptr_t userData,
                   unsigned flags);

    // Refuses null, command id 0 and a command id already present.
    bool AddItem(qozPopupItem* item);
    // Searched from the last item to the first; also stored through out.
    qozPopupItem* FindItem(unsigned cmdId, qozPopupItem** out = nullptr) const;
    // Selects exactly the items with that command id (0 clears every selection).
    void SetSelCmdId(unsigned cmdId);
    // The first selected item's command id, 0 for none.
    unsigned GetSelCmdId() const;

protected:
    short rows;
    short columns;
    std::vector<qozPopupItem*> items; // not owned
};
