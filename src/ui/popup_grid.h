// The popup grid picker: a small modal dialog without a title showing a grid
// of items, one a cell, each known by its command id. It tracks the cell
// under the pointer and closes when the mouse button is released, leaving
// the item under it selected; its result is then the command id of the
// selected item. Items are text labels or pictures; the picker does not own
// them (whoever made them deletes them after it). The pop box control opens
// a picker and paints its face with the selected item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "ui/dialog.h"

// The state bits of an item, passed by value to its painting: 0x2 active,
// 0x4 selected; 0x1 in a paint request asks for the item's own state.
using qozBitField = uint32_t;
constexpr qozBitField kPopupOwnState = 0x1;
constexpr qozBitField kPopupActive = 0x2;
constexpr qozBitField kPopupSelected = 0x4;

// The help text of an item holds at most this many characters.
constexpr size_t kPopupHelpMax = 127;

class qozPopupItem {
public:
    qozPopupItem(unsigned cmdId, short cursorId, const char* helpText);
    virtual ~qozPopupItem() = default;
    // Paints the item into its cell; `state` 0x1 means the item's own state.
    virtual void Paint(const qozRect& rect, unsigned hotCmdId, qozBitField state) = 0;

    unsigned GetCmdId() const { return cmdId; }
    short GetCursorId() const { return cursorId; }
    // Returns the previous cursor id.
    short SetCursorId(short id);
    void SetHelpStr(const char* text);
    // At most size - 1 characters into the buffer, which is returned; with no
    // buffer or size 0, the item's own text.
    const char* GetHelpStr(char* buffer = nullptr, unsigned size = 0) const;
    void SetSelected(short on);
    short IsSelected() const { return (state & kPopupSelected) != 0; }
    void SetActive(short on);
    short IsActive() const { return (state & kPopupActive) != 0; }

protected:
    // The paint state of a request: 0 normal, 1 highlighted, 2 inactive,
    // 3 inactive and highlighted.
    unsigned paintState(unsigned hotCmdId, qozBitField requested) const;

    short cursorId;
    std::string helpText;
    qozBitField state = kPopupActive;
    unsigned cmdId;
};

// A centred label on an optional background.
class qozTextPopupItem : public qozPopupItem {
public:
    // Background modes.
    enum : unsigned { kBgNone = 0, kBgPicture = 1, kBgFrame = 2, kBgFill = 3 };
    // The background pictures of mode 1.
    static constexpr long kBgPicNormal = 9100, kBgPicHilite = 9200;
    static constexpr size_t kLabelMax = 31;

    qozTextPopupItem(unsigned cmdId, const char* label, short fontId, short fontPts, const RGB8& textColor,
                     const RGB8& hiliteTextColor, const RGB8& bgColor, unsigned bgMode, short cursorId,
                     const char* helpText);
    void Paint(const qozRect& rect, unsigned hotCmdId, qozBitField state) override;

    void SetLabel(const char* label);
    const char* GetLabel() const { return label.c_str(); }
    short SetFontId(short id);
    short SetFontPts(short pts);
    unsigned SetBgMode(unsigned mode);
    unsigned GetBgMode() const { return bgMode; }
    // The colour of paint state `index` (0 to 3); above 3 nothing changes and
    // black is returned.
    RGB8 SetFgColor(unsigned index, const RGB8& colour);
    RGB8 SetBgColor(unsigned index, const RGB8& colour);
    RGB8 GetFgColor(unsigned index) const;
    RGB8 GetBgColor(unsigned index) const;

    // The dimmed form of a colour: each component c becomes ((c - 1) mod 256) / 2.
    static RGB8 Dimmed(const RGB8& colour);

private:
    short fontId;
    short fontPts;
    short style = 1; // bold
    unsigned bgMode;
    std::string label;
    RGB8 fg[4];
    RGB8 bg[4];
};

// A picture resource per paint state.
class qozPicPopupItem : public qozPopupItem {
public:
    qozPicPopupItem(unsigned cmdId, long normalPicId, long hilitePicId, short cursorId, const char* helpText);
    void Paint(const qozRect& rect, unsigned hotCmdId, qozBitField state) override;

    // Returns the previous id; above 3 nothing changes and 0 is returned.
    long SetPicId(unsigned index, long picId);
    // The id of a state (0 above 3); with the fallback, a state without one
    // takes its partner's (0 with 2, 1 with 3); 0 then becomes `defaultId`.
    long GetPicId(unsigned index, short useFallback = 0, long defaultId = 0) const;

private:
    long pictures[4] = {};
};

class qozPopupMgrDlg : public qozDialog {
public:
    // Rows <= 0 become 5, columns <= 0 become 1; cells of 20 x 20 with
    // margins of 1; row-major when rows >= columns. A click outside closes it.
    qozPopupMgrDlg(short x, short y, short rows, short columns, qozDialog* parent, uintptr_t userData,
                   unsigned flags);

    // Refuses null, command id 0 and a command id already present.
    bool AddItem(qozPopupItem* item);
    // Searched from the last item to the first; also stored through out.
    qozPopupItem* FindItem(unsigned cmdId, qozPopupItem** out = nullptr) const;
    // The item of a cell, null for an empty one.
    qozPopupItem* GetRowColItem(short row, short col, qozPopupItem** out = nullptr) const;
    void GetRowColRect(short row, short col, qozRect& rect) const;
    // The rectangle of the first cell (row by row) holding that command id;
    // false, the rectangle untouched, when none does.
    bool GetItemRect(unsigned cmdId, qozRect& rect) const;
    // The item of the cell holding the client point (edges included).
    qozPopupItem* GetMousePosItem(const qozPoint& p, qozPopupItem** out = nullptr) const;
    // Selects exactly the items with that command id (0 clears every selection).
    void SetSelCmdId(unsigned cmdId);
    // The first selected item's command id, 0 for none.
    unsigned GetSelCmdId() const;
    unsigned GetHotCmdId() const { return hotCmdId; }

    void SetRowMajor(short on) { rowMajor = on ? 1 : 0; }
    short GetRowMajor() const { return rowMajor; }
    // Values below 1 or equal to the current one are refused with 0.
    short SetRowHt(short h);
    short SetColWd(short w);
    short SetRowMargin(short m);
    short SetColMargin(short m);
    // Each positive, different value is stored; 1 when one changed.
    short SetRowHtColWd(short h, short w);
    short SetRowColMargin(short rowMargin, short colMargin);
    short GetRowHt() const { return rowHt; }
    short GetColWd() const { return colWd; }
    short GetRows() const { return rows; }
    short GetColumns() const { return columns; }

    void DispatchEvent(unsigned id, qozEvent& event) override;

protected:
    void evtDLG_Popup(unsigned id, qozEvent& event);
    void _ResizePopup();
    // Resizes when a setter changed a value; its result.
    short resizeWhen(bool changed);
    void _HandleCursor(qozPopupItem* item);
    void _HandleMouseMove(qozPopupItem* item);
    void _Paint();

    short rowMajor = 1;
    short rows;
    short rowHt = 20;
    short rowMargin = 1;
    short columns;
    short colWd = 20;
    short colMargin = 1;
    std::vector<qozPopupItem*> items; // not owned
    unsigned hotCmdId = 0;
};
