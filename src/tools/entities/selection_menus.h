// The menu items that depend on the selection, the show-points command and
// the numeric entry bar of the one selected entity.
#pragma once

#include <vector>

class EntData;

// The menus and numeric entry bars of the entity kinds whose tools live in
// other folders: each fills its slot as it lands; an empty slot leaves its
// menus as they are and the bar empty.
struct SelectionMenuHooks {
    void (*textMenus)(short mode) = nullptr;       // TEXT_SetMenuFromSelects
    void (*dimensionMenus)() = nullptr;            // DIMEN_SetMenus
    void (*verifyMenus)() = nullptr;               // VERIFY_SetMenu
    void (*hatchMenus)(short mode) = nullptr;      // XHATCHDLG_SetMenuFromSelects
    void (*textQuickbar)(EntData* text) = nullptr; // TEXT_Quickbar
    void (*dimensionQuickbar)(EntData* dimension) = nullptr;
    void (*constraintQuickbar)(EntData* constraint) = nullptr;
    void (*solidQuickbar)(EntData* solid) = nullptr;
};
SelectionMenuHooks& SELMENU_Hooks();

// Refreshes every selection-dependent menu item of the document window:
// with afterSelection non-zero after a selection change, with 0 once at
// start-up (Paste then follows the clipboards). Nothing without a document.
// Returns 0. Installed as the selection bracket's menu refresh.
short ENTLIST_SetMenus(short afterSelection);
// Cut, Copy, chain select and the copy to the 2D product.
void EDIT_SelUpdate();
// Mode 1 with something selected enables the items that need a selection;
// any other call disables them.
void SetMustBeSelectedMenus(short mode);
// Enables or disables each listed item of one menu.
void menuHandling(short menu, const std::vector<short>& items, bool enable);
// The show-points bit of the first selected shown entity, else the default
// of new entities.
short GetShowPointMenuStatus();
// Checks Show Points: mode 1 by the selection, any other by the default.
void ShowPointsFromSelects(short mode);
// Switches the defining points of the selected entities to the opposite of
// the first one's, as one undo command; with nothing selected, switches the
// default of new entities.
void ENTLIST_ShowPoints();
// Resets the numeric entry bar and, with exactly one selected entity in the
// selection table, loads the bar of its kind.
void ActivateQB();
// Resets the numeric entry bar and loads the bar of the entity's kind (a
// feature's own bar for a solid), whatever else the selection holds.
void ActivateQBFor(EntData* e);
