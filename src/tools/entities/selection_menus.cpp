/*
 * Keeps the menu items, the Show Points check mark and the numeric entry bar in step with what is
 * selected. ENTLIST_SetMenus drives the menu refresh: it calls the local helpers and the filled
 * hook slots in turn, so kinds of entity served by other folders refresh in the same pass. What is
 * selected is read from two places, the selection table gSelect and the flags of the entities in
 * thelist, and the functions differ in which they use. ENTLIST_ShowPoints also changes entities,
 * then refreshes its own check mark.
 */
#include "tools/entities/selection_menus.h"

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "commands/menu.h"
#include "commands/quickbar.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/property_commands.h"
#include "entities/core/select_records.h"
#include "input/selection.h"
#include "platform/clipboard.h"
#include "tools/curves/circle_tool.h"
#include "tools/curves/line_tool.h"
#include "tools/curves/point_tool.h"

namespace {

constexpr short kEditMenu = 130;
constexpr short kLayoutMenu = 131;
constexpr short kPenMenu = 134;
constexpr short kVerifyMenu = 137;
constexpr short kWindowMenu = 138;
constexpr short kGroupMenu = 141;
constexpr short kShowPointsItem = 21;
constexpr short kPasteItem = 7;
constexpr unsigned kShowPointsUndoName = 3237;

void enable(short menu, short item, bool on)
{
    // Without a menu bar this does nothing, so the callers need no check of their own.
    if (menuBar != nullptr) menuBar->EnableItem(unsigned(menu), unsigned(item), on ? 1 : 0);
}

bool viewerEdition() { return BASE_Edition() == qozEdition::KestroShare; }

bool anySelectedFlag()
{
    bool found = false;
    thelist->ForEachData([&](EntData* e) {
        // Returning false ends the walk, so it stops at the first selected entity with found still
        // true.
        found = e->m_flags.selected != 0;
        return !found;
    });
    return found;
}

bool selectionEmpty() { return gSelect == nullptr || gSelect->Count() == 0; }

} // namespace

SelectionMenuHooks& SELMENU_Hooks()
{
    // Built on the first call, so other folders can fill their slots whatever the order in which
    // static objects are initialised.
    static SelectionMenuHooks hooks;
    return hooks;
}

void menuHandling(short menu, const std::vector<short>& items, bool on)
{
    for (short item : items) enable(menu, item, on);
}

void EDIT_SelUpdate()
{
    if (!selectionEmpty()) {
        menuHandling(kEditMenu, {5, 4, 12}, true);
        // The copy to the 2D product writes into the user's own exchange
        // folder: enabled when that folder is there, never by a folder every
        // account of the machine can write.
        std::string folder = FILE_ExchangeBufferFolder();
        // The folder test gets the path without its trailing slash: "a/b/" is asked for as "a/b".
        // An empty path leaves the item disabled.
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        enable(kEditMenu, 8, !folder.empty() && SYS_FolderExists(folder.c_str()));
    } else {
        // Chain select keeps its state.
        menuHandling(kEditMenu, {5, 4, 8}, false);
    }
}

void SetMustBeSelectedMenus(short mode)
{
    // This goes by the entities' own flags, not by gSelect, and the walk is skipped for any mode
    // but 1.
    const bool on = mode == 1 && thelist != nullptr && anySelectedFlag();
    // In the viewer edition the items of these three menus keep the state they have; only the
    // Verify items below are set.
    if (!viewerEdition()) {
        menuHandling(kGroupMenu, {1, 2, 3}, on);
        menuHandling(kLayoutMenu, {7, 8}, on);
        menuHandling(kEditMenu, {15, 16, 17, 18, 25, 19}, on);
    }
    // The lists differ on purpose of state: 8 and 4 are switched off with the rest but never on
    // here. ENTLIST_SetMenus calls verifyMenus earlier, so with a selection whatever that hook set
    // for them stands.
    if (on) menuHandling(kVerifyMenu, {6, 7, 9, 10, 12, 13}, true);
    else menuHandling(kVerifyMenu, {6, 7, 8, 9, 10, 12, 13, 4}, false);
}

short GetShowPointMenuStatus()
{
    // -1 stands for "no selected shown entity met". The first one met decides alone: points on in
    // the first and off in the second give 1.
    short status = -1;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (!ENTLIST_SelectedShown(e)) return true;
            status = (e->m_flags.displayFlags & DISPLAY_ShowPoints) != 0 ? 1 : 0;
            return false;
        });
    if (status >= 0) return status;
    return ENT_State().showPoints != 0 ? 1 : 0;
}

void ShowPointsFromSelects(short mode)
{
    const bool on = mode == 1 ? GetShowPointMenuStatus() != 0 : ENT_State().showPoints != 0;
    if (menuBar != nullptr) menuBar->CheckItem(kEditMenu, kShowPointsItem, on ? 1 : 0);
}

short ENTLIST_SetMenus(short afterSelection)
{
    if (thelist == nullptr) return 0;
    const SelectionMenuHooks& h = SELMENU_Hooks();
    EDIT_SelUpdate();
    if (h.dimensionMenus != nullptr) h.dimensionMenus();
    if (h.verifyMenus != nullptr) h.verifyMenus();
    if (afterSelection != 0) {
        if (h.textMenus != nullptr) h.textMenus(1);
        ShowPointsFromSelects(1);
        SetMustBeSelectedMenus(1);
        if (h.hatchMenus != nullptr) h.hatchMenus(1);
    } else {
        SetMustBeSelectedMenus(2);
        ShowPointsFromSelects(2);
        if (h.textMenus != nullptr) h.textMenus(2);
        if (h.hatchMenus != nullptr) h.hatchMenus(2);
        const EntListClass* clip = ENT_State().clipboard.get();
        // The program's own clipboard list is consulted only when SYS_GetScrap reports nothing; a
        // null or empty list then leaves Paste disabled.
        enable(kEditMenu, kPasteItem, SYS_GetScrap(1, nullptr, true) != 0 || (clip != nullptr && clip->Count() > 0));
        enable(kWindowMenu, 4, true);
    }
    // A curve a drawing view generated takes its pen from the view.
    bool generated = false;
    // An empty selection table spares the walk through the document and leaves the pen items
    // enabled. One generated curve among the selected entities is enough to disable all four.
    if (!selectionEmpty())
        thelist->ForEachData([&](EntData* e) {
            generated = ENTLIST_SelectedShown(e) && e->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 0) != 0;
            return !generated;
        });
    menuHandling(kPenMenu, {1, 2, 3, 4}, !generated);
    return 0;
}

void ENTLIST_ShowPoints()
{
    if (thelist == nullptr) return;
    EntHooks& hooks = ENT_Hooks();
    // Read once, before any entity changes. Read again inside the loop, it would follow the first
    // entity's new bit and send the later ones the other way. With the first on and the second
    // off, state is 1 and both are switched off.
    const short state = GetShowPointMenuStatus();
    bool any = false;
    thelist->ForEachData([&](EntData* e) {
        if (!ENTLIST_SelectedShown(e)) return;
        // The undo command opens at the first match, so a call with nothing selected leaves no
        // empty command behind.
        if (!any && hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kShowPointsUndoName).c_str());
        any = true;
        // Kind 8 switches the points off, 7 on; the record comes first.
        ENTU_SaveWhichFlag(e, state != 0 ? 8 : 7);
        e->CalcExtents(17);
        if (hooks.snapUpdateEntity != nullptr) hooks.snapUpdateEntity(e);
    });
    if (any) {
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (hooks.redrawDrawingView != nullptr) hooks.redrawDrawingView();
    } else {
        ENT_State().showPoints = ENT_State().showPoints != 0 ? 0 : 1;
    }
    // Mode 1 serves both outcomes, since GetShowPointMenuStatus falls back to the default when no
    // selected shown entity exists.
    ShowPointsFromSelects(1);
}

void ActivateQB()
{
    // The table must hold exactly one record and that entity must also carry the selected flag;
    // otherwise the bar is only reset.
    EntData* e = gSelect != nullptr && gSelect->Count() == 1 ? gSelect->Record(0).ent : nullptr;
    if (e == nullptr || e->m_flags.selected == 0) {
        QBAR_Activate(nullptr, 1);
        return;
    }
    ActivateQBFor(e);
}

void ActivateQBFor(EntData* e)
{
    // The reset comes first, so a null entity, a kind not listed below or an empty slot ends with
    // an empty bar instead of the previous entity's.
    QBAR_Activate(nullptr, 1);
    if (e == nullptr) return;
    const SelectionMenuHooks& h = SELMENU_Hooks();
    switch (e->m_flags.type) {
    case ENT_POINT: POINT_Quickbar(e); break;
    case ENT_LINE: LINEUIO_Quickbar(e); break;
    case ENT_CIRCLE: CIRUIO_Quickbar(e); break;
    case ENT_TEXT:
        if (h.textQuickbar != nullptr) h.textQuickbar(e);
        break;
    case ENT_DIMENSION:
        if (h.dimensionQuickbar != nullptr) h.dimensionQuickbar(e);
        break;
    case ENT_CONSTRAINT:
        if (h.constraintQuickbar != nullptr) h.constraintQuickbar(e);
        break;
    case ENT_SOLID:
        if (h.solidQuickbar != nullptr) h.solidQuickbar(e);
        break;
    default: break;
    }
}
