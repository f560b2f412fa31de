// The data behind the tree control: a hierarchy of rows, each a qozTreeItem
// with a label, an opaque data pointer, images, style bits and an optional
// owned subtree, grouped level by level in qozTree lists. Items are the
// tree's extension point: a program class derives from qozTreeItem and
// overrides its hooks to draw itself differently, to answer clicks, keys and
// context menus, and to accept or refuse a rename. qozTreeItemChecked adds a
// check box that spreads to a closed subtree.
//
// The model stores state and walks itself with qozIter; it knows no window.
// The default drawing hooks are defined with the tree control, which calls
// them (tree_control.cpp).
#pragma once

#include <string>

#include "base/draw_records.h"
#include "base/qoz_list.h"
#include "ui/user_objects.h"

class qozTree;
class qozTreeItem;
class qozTreeControl;

// The flag word a control passes through every item hook: items add
// request bits, the control sets one zone bit for where the mouse is.
using qozTreeNotifyFlags = unsigned;
enum qozTreeNotifyBits : unsigned {
    TREE_NOTIFY_REPAINT_ROW = 0x2,
    TREE_NOTIFY_REPAINT_ALL = 0x4,
    TREE_NOTIFY_REPAINT_TAGGED = 0x8,
    TREE_NOTIFY_DELETE_ITEM = 0x10,
    TREE_NOTIFY_SHAPE_CHANGED = 0x40,
    TREE_ZONE_LMARGIN = 0x2000000,
    TREE_ZONE_BRANCHES = 0x4000000,
    TREE_ZONE_BOX = 0x8000000,
    TREE_ZONE_ICON = 0x10000000,
    TREE_ZONE_LABEL = 0x20000000,
    TREE_ZONE_RMARGIN = 0x40000000,
};

// The description of one branch column to draw.
using qozOnDrawStyle = unsigned;
enum qozOnDrawStyleBits : unsigned {
    TREE_DRAW_NOTHING = 0x1,
    TREE_DRAW_LINE_UP = 0x2,
    TREE_DRAW_LINE_DOWN = 0x4,
    TREE_DRAW_LINE_RIGHT = 0x8,
    TREE_DRAW_LINE_LEFT = 0x20,
    TREE_DRAW_CONNECT_PARENT = 0x40,
    TREE_DRAW_NO_RIGHT_WHEN_OPEN = 0x8000,
    TREE_DRAW_LEAF = 0x20000000,
    TREE_DRAW_CLOSED_BOX = 0x40000000,
    TREE_DRAW_OPEN_BOX = 0x80000000u,
};

// Style bits of items and levels.
enum qozTreeStyleBits : unsigned {
    TREE_STYLE_OWN = 0x1,          // an item answers from its own bits; a level stops inheritance
    TREE_STYLE_NO_LEAF_BOX = 0x2,  // a top-level leaf has no working expander
    TREE_STYLE_BOLD = 0x4,
    TREE_STYLE_ITALIC = 0x8,
    TREE_STYLE_FULL_ROW_SELECT = 0x10,
    TREE_STYLE_TAGGED = 0x20,      // repaint on the next tagged-repaint request
    TREE_STYLE_CONNECT_PARENT = 0x40,
    TREE_STYLE_NO_RIGHT_WHEN_OPEN = 0x8000,
};

// A counter of the changes to the shape of every tree (items added, removed,
// moved, opened, closed, relabelled): a control keeps its row layout until it
// moves on.
unsigned long TREE_ShapeStamp();
void TREE_TouchShape();
// The same for an item opened or closed, which is all that changed; the
// item is told again for that stamp (null for any other stamp or change).
class qozTreeItem;
void TREE_TouchShapeToggled(const qozTreeItem* item);
const qozTreeItem* TREE_ToggledItem(unsigned long stamp);
// A counter of the changes that may change how wide labels are drawn (the
// bold and italic styles of levels and items); an item's measured label
// width holds while it stays.
unsigned long TREE_LabelEpoch();

// One level of the tree; owns its items.
class qozTree : public qozList {
public:
    explicit qozTree(long openedImg = 0, long closedImg = 0);
    ~qozTree() override;
    void _qozTree(qozTreeItem* owner, long openedImg, long closedImg);

    // Rebuilds the items; a tree class of the program overrides it.
    virtual void _ReloadTree() {}

    // Appends the item; null for a null item or when the list cannot grow
    // (then the item is deleted when deleteOnFail is non-zero).
    qozTreeItem* Add(qozTreeItem* item, short deleteOnFail = 1);
    // Takes the item out without deleting it; 1 when it was there.
    short Remove(qozTreeItem* item);
    // Deletes every item, last first.
    void Reset();
    qozTreeItem* Data(long n) const { return static_cast<qozTreeItem*>(qozList::Data(n)); }
    bool FindIndex(const qozTreeItem* item, long& index) const;
    // The items of this level, plus with openOnly those of every open subtree.
    long Qty(short openOnly) const;
    bool OpenSubTrees(short open, short recursive);
    bool ClrSelect(qozList* cleared = nullptr, short stopAtFirst = 0);
    bool Iterate(qozIter& iter, void* user, short recursive, short includeClosed);
    qozTreeItem* FindItem(const void* data, short recursive, short includeClosed, short fromRoot);
    qozTree* GetRootTree();
    qozTreeItem* GetOwner() const { return owner; }
    short MoveItemUp(const qozTreeItem* item, short = 0, short = 0);
    short MoveItemDown(const qozTreeItem* item, short = 0, short = 0);
    void SetLabelFGColor(const RGB8& colour, short recursive);
    void SetLabelFGColor(char r, char g, char b, short recursive);
    long SetDefOpenedImgId(long id);
    long SetDefClosedImgId(long id);
    long GetDefOpenedImgId() const { return defOpenedImg; }
    long GetDefClosedImgId() const { return defClosedImg; }
    // Bold and italic of a level change its labels' widths.
    void SetStyle(unsigned bits);
    void ClrStyle(unsigned bits);
    bool QryStyle(unsigned bits, short own) const;

    // How many items of this level and its subtrees (open or not) are
    // selected; kept by the items, so searches for the selection can skip
    // branches that hold none.
    long SelectedCount() const { return selectedCount; }

private:
    friend class qozTreeItem;
    // Adds d to the selection count of this level and the levels above.
    void addSelected(long d);
    bool visit(qozIter& iter, void* user, short recursive, short includeClosed, bool& go);

    long defOpenedImg = 0;
    long defClosedImg = 0;
    qozTreeItem* owner = nullptr;
    unsigned style = 0;
    long selectedCount = 0;
};


class qozTreeItem {
public:
    qozTreeItem(const char* label = nullptr, const void* data = nullptr, long openedImg = 0, long closedImg = 0);
    virtual ~qozTreeItem();
    qozTreeItem(const qozTreeItem&) = delete;
    qozTreeItem& operator=(const qozTreeItem&) = delete;

    // Hooks; "phase" is -1 before and 1 after the control's own drawing.
    virtual short _OnDblClick(qozTreeNotifyFlags&, qozPoint&, qozRect&) { return 0; }
    virtual short _OnSelect(qozTreeNotifyFlags&, short, short, short, short, short, short) { return 0; }
    virtual short _OnPopup(qozTreeNotifyFlags&, short, short) { return 0; }
    virtual short _OnDrawBranch(short phase, const qozRect& column, const qozOnDrawStyle& style);
    virtual short _OnDrawRow(short, const qozRect&) const { return 1; }
    virtual short _OnDrawLMargin(short, const qozRect&) const { return 2; }
    virtual short _OnDrawIcon(short phase, const qozRect& zone) const;
    virtual short _OnDrawLabel(short phase, qozRect& zone);
    virtual short _OnDrawRMargin(short, const qozRect&) const { return 1; }
    virtual void _OnExpand() {}
    virtual short _OnKeyDown(qozTreeNotifyFlags&, char, short) { return 0; }
    virtual void _ReloadTree();
    virtual short _QryItemHeight() const { return 22; }
    virtual short _QryDecorationWd() const { return 22; }
    virtual short _QryIconWd() const { return 22; }
    virtual short _QryMinLabelWd() const;
    virtual bool _QrySelect(qozTreeNotifyFlags& flags, qozPoint&, qozRect&);
    virtual bool _QryPopup(qozTreeNotifyFlags&, qozPoint& point, qozRect& zone);
    virtual void _OnSelectChange() {}
    virtual short _OnRMouseBtn(qozTreeNotifyFlags&, qozPoint&, short, short, qozRect&) { return 0; }
    virtual short _OnLMouseBtn(qozTreeNotifyFlags&, qozPoint&, short, short, qozRect&) { return 0; }
    virtual void _SetLabel(const char* text);
    virtual const char* _GetLabel() const { return nullptr; }
    virtual const char* _GetToolTipTxt(qozTreeNotifyFlags&, qozRect&, qozPoint&);
    virtual short _QryAllowEdit(qozRect&) const { return 0; }
    virtual short _QryMaxLabel() const { return 0; }
    virtual void _NotifyEditBegin(const char*) {}
    virtual void _NotifyEditChange(const char*) {}
    virtual short _DoEditApply(const char* text);
    virtual void _NotifyEditEnd(const char*) {}
    virtual qozTreeItem* _AddToSubTree(qozTreeItem* child) { return child; }

    // The callers of the hooks.
    short OnDblClick(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone);
    short OnPopup(qozTreeNotifyFlags& flags, short x, short y) { return _OnPopup(flags, x, y); }
    bool QrySelect(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) { return _QrySelect(flags, p, zone); }
    bool QryPopup(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) { return _QryPopup(flags, p, zone); }
    short QryAllowEdit(qozRect& zone) const { return _QryAllowEdit(zone); }
    short QryMaxLabel() const { return _QryMaxLabel(); }
    short QryItemHeight() const { return _QryItemHeight(); }
    short QryDecorationWd() const { return _QryDecorationWd(); }
    short QryIconWd() const { return _QryIconWd(); }
    short QryMinLabelWd() const { return _QryMinLabelWd(); }
    void OnSelectChange() { _OnSelectChange(); }
    short OnLMouseBtn(qozTreeNotifyFlags& f, qozPoint& p, short shift, short ctrl, qozRect& zone)
    {
        return _OnLMouseBtn(f, p, shift, ctrl, zone);
    }
    short OnRMouseBtn(qozTreeNotifyFlags& f, qozPoint& p, short shift, short ctrl, qozRect& zone)
    {
        return _OnRMouseBtn(f, p, shift, ctrl, zone);
    }
    void SetLabel(const char* text);
    const char* GetToolTipTxt(qozTreeNotifyFlags& f, qozRect& zone, qozPoint& p) { return _GetToolTipTxt(f, zone, p); }
    void NotifyEditBegin(const char* text) { _NotifyEditBegin(text); }
    void NotifyEditChange(const char* text) { _NotifyEditChange(text); }
    void NotifyEditEnd(const char* text) { _NotifyEditEnd(text); }
    short DoEditApply(const char* text) { return _DoEditApply(text); }
    void ReloadTree() { _ReloadTree(); }

    // Structure.
    qozTreeItem* AddToSubTree(qozTreeItem* child, short deleteOnFail = 1);
    // Attaches a level as the subtree (the previous one is detached, not deleted).
    void SetSubTree(qozTree* tree, short open);
    // Null, with open 0, when there is no subtree or it is empty.
    qozTree* GetSubTree(short& open) const;
    qozTree* GetSubTree() const { return subTree; }
    long SubTreeQty() const { return subTree ? subTree->Count() : 0; }
    bool HasChildren() const { return subTree && subTree->Count() > 0; }
    bool IsOpen() const { return open != 0; }
    qozTree* GetParentTree() const { return parentTree; }
    qozTreeItem* GetParentItem() const { return parentTree ? parentTree->GetOwner() : nullptr; }
    qozTree* GetRootTree() const { return parentTree ? parentTree->GetRootTree() : nullptr; }
    short GetDepth() const;
    bool FindIndex(long& index) const;
    qozTreeItem* GetPrevSibling() const;
    qozTreeItem* GetNextSibling() const;
    qozTreeItem* FindItem(const void* data, short recursive, short includeClosed, short fromRoot);
    bool Iterate(qozIter& iter, void* user, short includeSelf, short includeClosed);

    // State.
    short OpenSubTree(short open, short recursive = 0, short* changed = nullptr);
    short SetSelected(short on);
    short IsSelected() const { return selected; }
    void SetStyle(unsigned bits);
    void ClrStyle(unsigned bits);
    bool QryStyle(unsigned bits, short own = 0) const;
    unsigned GetStyle() const { return style; }
    void SetDrawOption(short option) { drawOption = option; }
    short GetDrawOption() const { return drawOption; }

    // Text.
    // The hook's text, else the stored label; copied into buf when given.
    const char* GetLabel(char* buf = nullptr, unsigned len = 0) const;
    // The label as drawn: prefix + label + suffix when a prefix or suffix
    // exists and the label is not empty.
    std::string DisplayLabel() const;
    void SetLabelPrefix(const char* text);
    void SetLabelSuffix(const char* text);
    void SetToolTipTxt(const char* text, unsigned id);
    const char* GetToolTipTxt() const { return hasToolTip ? toolTip.c_str() : nullptr; }
    unsigned GetToolTipId() const { return toolTipId; }

    // Data and images.
    const void* SetItemData(const void* data);
    void* GetItemData() const { return const_cast<void*>(data); }
    long SetOpenedImgId(long id);
    long SetClosedImgId(long id);
    long GetOpenedImgId(short inherit) const;
    long GetClosedImgId(short inherit) const;

    // Colours.
    RGB8 SetLabelFGColor(const RGB8& colour, short recursive = 0);
    RGB8 SetLabelFGColor(char r, char g, char b, short recursive = 0);
    RGB8 GetLabelFGColor() const { return labelColour; }
    void SetDimLayerColor(const RGB8& colour) { dimLayerColour = colour; }
    RGB8 GetDimLayerColor() const { return dimLayerColour; }
    void SetBGColor(const RGB8&) {}

    // Drawing (tree_control.cpp). OnDraw draws the row through the hooks;
    // DrawLabel writes the default label.
    short OnDraw(short leftMargin, short rightMargin, short left, short top, short right, short bottom, short);
    void DrawLabel(short left, short top, short right, short bottom, short, const char* text);
    // The centre of the expander box as last drawn.
    int BranchCentreX() const { return branchX; }
    int BranchCentreY() const { return branchY; }

protected:
    friend class qozTree;
    void setSelectedFlag(short on);
    void touchIfLabelFontChanged(unsigned before);
    // The selected items of this item and its branch.
    long branchSelected() const;

    qozTree* parentTree = nullptr;
    bool hasLabel = false;
    std::string label;
    std::string prefix;
    std::string suffix;
    short open = 0;
    qozTree* subTree = nullptr;
    const void* data = nullptr;
    long openedImg = 0;
    long closedImg = 0;
    RGB8 labelColour;
    short selected = 0;
    short drawOption = 0;
    unsigned style = 0;
    unsigned toolTipId = 0;
    std::string toolTip;
    bool hasToolTip = false;
    int branchX = 0;
    int branchY = 0;
    RGB8 dimLayerColour;
    // The position in the parent level last found (checked before use).
    mutable long indexHint = -1;
    // The measured label width and the label epoch it was measured in (0: not measured).
    mutable short labelWd = 0;
    mutable unsigned long labelWdEpoch = 0;
    mutable std::string labelWdText;
};

// An item with a check box.
class qozTreeItemChecked : public qozTreeItem {
public:
    qozTreeItemChecked(const char* label = nullptr, bool checked = false, const void* data = nullptr,
                       long openedImg = 0, long closedImg = 0);
    ~qozTreeItemChecked() override = default;

    short _OnDrawLMargin(short phase, const qozRect& zone) const override;
    short _OnLMouseBtn(qozTreeNotifyFlags& flags, qozPoint& p, short shift, short ctrl, qozRect& zone) override;

    bool IsChecked() const { return checked; }
    // Sets the flag; unless the subtree is open, the whole branch follows.
    void SetChecked(bool on);
    void SetCheckedFlag(bool on) { checked = on; }
    // Has children, is closed, and some item of its branch differs from it.
    bool IsMixed() const;
    // Some ancestor item is an unchecked check item.
    bool AncestorUnchecked() const;

private:
    bool checked = false;
};
