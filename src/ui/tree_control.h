// qozTreeControl shows a tree (tree_model.h) as an owner-drawn, scrollable
// list of rows: per visible item one row with an optional left margin, one
// branch column per ancestor, the item's own expander column, an icon, the
// label and an optional right margin. The control does the geometry,
// painting, hit testing, selection, scrolling, keyboard navigation, opening
// and closing, tooltips and renaming; what a row stands for is the item's
// hooks' matter. The only event it sends its dialog is the selection change.
//
// Row coordinates are 32-bit: the canvas of a tree of a hundred thousand
// rows is far taller than a 16-bit coordinate reaches. The rows of the open
// branches are laid out once per change of the trees' shape
// (TREE_ShapeStamp) and kept with their tops, so a row question, a paint of
// the visible rows or an arrow key costs the same in a large tree as in a
// small one.
#pragma once

#include <unordered_map>
#include <vector>

#include "ui/owner_draw.h"
#include "ui/tree_model.h"

class qozTreeControl;

// The root level held by a tree control.
class qozTreeCtrlData : public qozTree {
public:
    qozTreeCtrlData(qozTreeControl* control, long openedImg, long closedImg)
        : qozTree(openedImg, closedImg), owner(control)
    {
    }
    qozTreeControl* DataOwner() const { return owner; }

private:
    qozTreeControl* owner;
};

// Tree events (group 11).
class qozEventTree : public qozEvent {
public:
    qozEventTree(short reason, qozTreeControl* control);
};

// The selection changed to the item (reason 2816).
class qozEventTreeSelChange : public qozEventTree {
public:
    qozEventTreeSelChange(qozTreeControl* control, qozTreeItem* item);
    qozTreeItem* item;
};

// A row's rectangle in the control's coordinates, right and bottom inclusive.
struct qozTreeRowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right < left || bottom < top; }
    // The rectangle as the platform's 16-bit one; false when it does not fit.
    bool ToRect(qozRect& r) const;
};

// What the tree control needs of the layers above. Either may stay null.
struct TreeControlHooks {
    // The context menu of an expander box at a screen point: six labels
    // (null for a separator) and their enabled states; the chosen entry
    // (1 to 6) or 0.
    short (*boxMenu)(qozDialog* dialog, qozPoint screen, const char* const labels[6], const bool enabled[6]) =
        nullptr;
    // The name of the current document's dimension layer, or null.
    const char* (*dimensionLayerName)() = nullptr;
};
TreeControlHooks& TREE_Hooks();

// The key codes the owner-drawn control delivers.
enum qozTreeKeys : unsigned char {
    TREE_KEY_LEFT = 128,
    TREE_KEY_RIGHT = 129,
    TREE_KEY_UP = 130,
    TREE_KEY_DOWN = 131,
    TREE_KEY_PAGEUP = 132,
    TREE_KEY_PAGEDOWN = 133,
    TREE_KEY_HOME = 135,
    TREE_KEY_END = 136,
};

class qozTreeControl : public qozOwnerDrawControl {
public:
    qozTreeControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& rect, long openedImg = 0,
                   long closedImg = 0);
    ~qozTreeControl() override;

    const char* _GetToolTipTxt(short x, short y) override;
    // The dialog's opening sizes the scroll bars for the items added before.
    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;
    void _OnPaint(qozDialog* dialog, qozEventOwnerDraw& event) override;
    void _OnMouseMove(qozDialog* dialog, qozEvent& event) override;
    void _OnMouseBtn(qozDialog* dialog, qozEvent& event) override;
    void _OnKeyDown(qozDialog* dialog, qozEvent& event) override;
    void _OnMouseWheel(qozDialog* dialog, qozEvent& event) override;
    bool _ipeGetBounds(qozRect& bounds) override;
    short _ipeGetMaxText() override;
    const char* _ipeGetText(char* buffer, short size) override;
    void _NotifyEditBegin() override;
    bool _ipeSetText(char* text) override;
    void _NotifyEditEnd() override {}
    bool _QryCanvasInfo(qozODCanvasInfo& info) override;

    // Items.
    qozTreeCtrlData& TreeCtrlData() { return root; }
    qozTreeItem* Add(qozTreeItem* item, short deleteOnFail = 1) { return root.Add(item, deleteOnFail); }
    short Remove(qozTreeItem* item);
    // Ends an edit (applying it), then deletes all items.
    void Reset();

    // Style and margins.
    void SetStyle(unsigned bits) { root.SetStyle(bits); }
    void ClrStyle(unsigned bits) { root.ClrStyle(bits); }
    bool QryStyle(unsigned bits) { return root.QryStyle(bits, 1); }
    short SetLeftMargin(short width);
    short SetRightMargin(short width);
    short GetLeftMargin() const { return leftMargin; }
    short GetRightMargin() const { return rightMargin; }

    // Selection.
    qozTreeItem* GetCurSelect();
    bool SetCurSelect(qozTreeItem* item, bool clearOthers = true);
    bool SetCurSelect(void* data);

    // Navigation over the visible rows.
    long GetItemNdx(const qozTreeItem* item);
    long GetItemNdx(void* data);
    qozTreeItem* GetNthItem(unsigned n, unsigned* passed = nullptr);
    qozTreeItem* GetNextItem(const qozTreeItem* item);
    qozTreeItem* GetPrevItem(const qozTreeItem* item);
    qozTreeItem* GetNextItem(void* data);
    qozTreeItem* GetPrevItem(void* data);

    // Scrolling and visibility.
    qozTreeItem* GetTopItem(short partial = 0);
    qozTreeItem* GetBottomItem(short partial = 0);
    bool SetTopItem(qozTreeItem* item);
    bool SetBottomItem(qozTreeItem* item);
    bool ItemIsVisible(const qozTreeItem* item, short partial = 0);
    bool ItemIsVisible(void* data, short partial = 0);
    // The row of the item (rows above the view have negative coordinates);
    // false outside the open branches or when the row does not fit 16 bits.
    bool GetItemBounds(const qozTreeItem* item, qozRect& r);
    bool GetItemBounds(const qozTreeItem* item, qozTreeRowRect& r);

    // Hit testing; with screen non-zero the point is in screen coordinates.
    qozTreeItem* GetItemFromPoint(const qozPoint& p, qozRect* rowRect = nullptr, short screen = 0);
    qozTreeItem* GetItemFromPoint(short x, short y, qozRect* rowRect = nullptr, short screen = 0)
    {
        return GetItemFromPoint(qozPoint{x, y}, rowRect, screen);
    }

    // The canvas: the widest row's need plus the margins, the rows' heights
    // (each plus 1) and the average row pitch.
    void CalcCanvasSize(int& width, int& height, int& rowHeight);

    // The zone rectangles of a row (see tree_control.cpp) and the zone bit of a point.
    struct Zones {
        qozRect lmargin, branches, box, icon, label, rmargin;
    };
    Zones CalcItemZoneRects(const qozTreeItem& item, const qozRect& row) const;
    unsigned ZoneOf(const Zones& zones, qozPoint p, qozRect& zone) const;

    // The visible rows laid out now (rebuilt when the trees' shape moved on).
    long RowCount();
    // Notify-flag handling for an item and its row.
    bool HandleNotifyFlags(qozTreeNotifyFlags flags, qozTreeItem*& item, const qozRect& row);
    bool SelectThisItem(qozTreeItem* item, bool clearOthers, qozRect rowRect, bool notify);

private:
    struct Row {
        qozTreeItem* item;
        int top;     // canvas coordinates
        short height;
        int width;   // the row's need: indent, decoration, icon and label
        // Rising down the rows, with room between neighbours: a row's place
        // is found from it by a search, so that rows spliced in leave the
        // others' keys as they are.
        unsigned long long order;
    };
    // The rows in blocks of a few hundred: opening or closing a branch
    // rewrites the block it lies in and moves the rows below it by one shift
    // per block, so its cost follows the branch, not the whole tree.
    class RowBlocks {
    public:
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        // The row with its top as it stands.
        Row operator[](size_t index) const;
        void assign(std::vector<Row>&& all);
        // Rows [from, to) replaced by `with` (their tops as they stand), the
        // tops of the rows after them moved by `shift`.
        void replace(size_t from, size_t to, const std::vector<Row>& with, long long shift);
        // Every row's order key afresh, `step` apart, into `keys`.
        void renumber(unsigned long long step, std::unordered_map<const qozTreeItem*, unsigned long long>& keys);
        // The first row whose order key is at least `key`.
        size_t lowerBoundOrder(unsigned long long key) const;
        // The first row whose bottom, or (`byTop`) whose top, lies at or
        // below the canvas coordinate.
        size_t firstReaching(int canvasY, bool byTop) const;
        // The widest row's need.
        int widest() const;

    private:
        struct Block {
            std::vector<Row> rows;  // their tops less `shift`
            long long shift = 0;
            int widest = 0;
        };
        static constexpr size_t kBlockRows = 256;
        static int topOf(const Row& row, const Block& block);
        // The block holding the index (the last one for the end) and the
        // index within it.
        std::pair<size_t, size_t> locate(size_t index) const;
        void restart(size_t fromBlock);
        std::vector<Block> blocks;
        std::vector<size_t> starts;  // each block's first row
        size_t count = 0;
    };
    // The spacing of the order keys of a fresh layout.
    static constexpr unsigned long long kOrderStep = 1ull << 24;
    // Gives every row a fresh order key.
    void renumberRows();
    void layout();
    // The rows after one item's opening or closing, spliced in or taken out
    // below its row; false when that cannot be done, and all are laid out.
    bool spliceToggled(const qozTreeItem* item);
    bool clientArea(qozRect& client) const;
    // The row's rectangle on the control.
    qozTreeRowRect rowRect(long index, const qozRect& client) const;
    long indexOf(const qozTreeItem* item);
    // The item's row in the rows as they are (no layout first); -1 for none.
    long placeOf(const qozTreeItem* item) const;
    // The first row whose bottom lies at or below the canvas coordinate.
    long rowAtOrBelow(int canvasY) const;
    void repaintRow(long index, short erase);
    void changedShape(short erase = 1);
    void selectRow(long index, int scroll); // scroll: -1 to top, 1 to bottom when hidden
    void boxMenu(qozTreeItem& item, const qozPoint& screen);

    short leftMargin = 0;
    short rightMargin = 0;
    qozTreeCtrlData root;

    RowBlocks rows;
    // Each row's order key.
    std::unordered_map<const qozTreeItem*, unsigned long long> rowOf;
    unsigned long layoutStamp = 0;
    unsigned long layoutLabelEpoch = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::string toolTipScratch;
    // The item this control selected last; a quick answer for GetCurSelect
    // while it is the tree's only selected item.
    qozTreeItem* lastSelected = nullptr;
};
