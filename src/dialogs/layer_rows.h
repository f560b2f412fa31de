// The rows of the layer manager's tree: each stands for one layer and draws
// its own margins (work marker and visibility on the left; lock, colour
// swatch and object count on the right), turns clicks in those zones into
// layer changes, offers the visibility, lock, colour and row menus, gives a
// tooltip per zone and renames its layer in place. A row holds only its
// layer's id; every question goes to the layer list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/design_explorer.h"

class qozDELayerMgrCtlPgC;

// The six zones of a row, from the rectangle of one row part.
struct ZoneInfo {
    enum Zone : short { None = 0, Work = 1, Label = 2, Visibility = 3, Lock = 4, Colour = 5, Count = 6 };
    // Part kinds: 7 left margin, 8 label area, 9 right margin.
    ZoneInfo(short kind, const qozRect& part);
    short WhichZone(short kind, qozPoint p) const;
    qozRect work, visibility, label, lock, colour, count;
};

// One entry of a row's context menu: its number, its label, its state.
struct DEMenuEntry {
    short number = -1; // -1: a separator
    std::string label;
    bool enabled = true;
    bool checked = false;
};
using DEMenu = std::vector<DEMenuEntry>;

class qozDELayerTreeItem : public qozDETreeItem {
public:
    explicit qozDELayerTreeItem(uint16_t layerId);
    ~qozDELayerTreeItem() override = default;

    uint16_t LayerId() const { return uint16_t(reinterpret_cast<uintptr_t>(GetItemData())); }

    short _OnDblClick(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) override;
    short _OnPopup(qozTreeNotifyFlags& flags, short x, short y) override;
    short _OnDrawBranch(short, const qozRect&, const qozOnDrawStyle&) override { return 1; }
    short _OnDrawRow(short phase, const qozRect& row) const override;
    short _OnDrawLMargin(short phase, const qozRect& zone) const override;
    short _OnDrawIcon(short, const qozRect&) const override { return 1; }
    short _OnDrawRMargin(short phase, const qozRect& zone) const override;
    short _QryItemHeight() const override { return 21; }
    short _QryDecorationWd() const override { return 21; }
    short _QryIconWd() const override { return 0; }
    short _QryMinLabelWd() const override { return 80; }
    bool _QrySelect(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) override;
    bool _QryPopup(qozTreeNotifyFlags& flags, qozPoint& p, qozRect& zone) override;
    void _OnSelectChange() override {}
    short _OnRMouseBtn(qozTreeNotifyFlags&, qozPoint&, short, short, qozRect&) override { return 0; }
    short _OnLMouseBtn(qozTreeNotifyFlags& flags, qozPoint& p, short shift, short ctrl, qozRect& zone) override;
    void _SetLabel(const char* text) override;
    const char* _GetLabel() const override;
    const char* _GetToolTipTxt(qozTreeNotifyFlags& flags, qozRect& zone, qozPoint& p) override;
    short _QryAllowEdit(qozRect&) const override;
    short _QryMaxLabel() const override { return 256; }
    short _DoEditApply(const char* text) override;

    // The zone actions and menus, each as a click in that zone would run it.
    void ClickZone(short zone, qozTreeNotifyFlags& flags);
    DEMenu VisibilityMenu() const;
    void DoVisibilityMenu(short entry, qozTreeNotifyFlags& flags);
    DEMenu LockMenu() const;
    void DoLockMenu(short entry, qozTreeNotifyFlags& flags);
    DEMenu ColourMenu() const;
    void DoColourMenu(short entry, qozTreeNotifyFlags& flags);
    DEMenu RowMenu() const;
    void DoRowMenu(short entry, qozTreeNotifyFlags& flags);
    // The count zone's text ("12", "12+").
    std::string CountText() const;
    // The work-zone and visibility-zone pictures (0 none), lock picture.
    long WorkPicture() const;
    long VisibilityPicture() const;
    long LockPicture() const;

private:
    qozDELayerMgrCtlPgC* page() const;
    bool hasSubLayers() const;
    void repaintRowOrTree(qozTreeNotifyFlags& flags) const;
    short chooseFrom(const DEMenu& menu, short x, short y) const;

    mutable std::string scratch;
};

// Makes the row's layer the work layer; true when it changed.
bool _SetWork(qozTreeItem* row, qozTreeNotifyFlags* flags);
// Locks or unlocks every user layer.
void _SetLayerLockAll(short lock, qozTreeNotifyFlags* flags);

// The viewer edition's first-time messages are still to come (set at start).
void DELAYER_ResetViewerMessages();

// Pictures of the rows and buttons.
enum : long {
    kPictLocked = 154,
    kPictWork = 155,
    kPictVisible = 156,
    kPictLockedByParent = 1541,
    kPictHiddenByParent = 1542,
    kPictWorkInside = 1543,
    kBmpNewSubLayer = 3070,
    kBmpNewLayer = 3071,
    kBmpDeleteLayer = 3072,
};
