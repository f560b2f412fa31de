// The Verify menu's dispatcher, its menu states and its display toggles.
#include "dialogs/verify_menu.h"

#include <string>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "commands/prompt.h"
#include "dialogs/object_counts_dialog.h"
#include "dialogs/verify_dialogs.h"
#include "dialogs/verify_interference.h"
#include "dialogs/verify_measures.h"
#include "display/curvature_dialog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/property_commands.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "ui/message_box.h"
#include "ui/validation_log_dialog.h"

namespace {

constexpr unsigned kVerifyMenu = 137, kSurfaceAnalysisMenu = 204;
constexpr unsigned kNothingSelected = 696, kPickTwoPoints = 1626, kNormalsUndo = 3730, kCurvatureUndo = 5198;
constexpr unsigned kDependantsFailed = 1627, kDependantsFailedTitle = 1628;
// The dialogs' option words: modal, placed as the menu's dialogs are.
constexpr unsigned kCurvatureOptions = 0x8000001, kValidationLog = 0x8000009;

enum Item : short {
    kPointItem = 1, kAngleItem = 2, kPickedDistanceItem = 3, kDistanceItem = 4, kLengthItem = 6, kAreaItem = 7,
    kVolumeItem = 8, kPropertiesItem = 9, kInterferenceItem = 10, kNormalsItem = 12, kCurvatureItem = 13,
    kCurvatureOptionsItem = 14, kObjectCountsItem = 16, kValidationItem = 17, kSurfaceAnalysisItem = 19,
};

void enable(unsigned item, bool on)
{
    if (menuBar != nullptr) menuBar->EnableItem(kVerifyMenu, item, on ? 1 : 0);
}

bool selectionEmpty() { return gSelect == nullptr || gSelect->Count() == 0; }

// The kinds whose curvature plot the display draws: solids, curves and
// free-form surfaces; the normals also mark meshes.
bool showsCurvature(int type)
{
    switch (type) {
    case ENT_SOLID:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: return true;
    default: return false;
    }
}
bool showsNormals(int type) { return type == ENT_MESH || showsCurvature(type); }

bool anyShownSelected() { return ENTSEL_GetFlagCount(0) != 0; }

// The undo command of a toggle around `body`, then the menu's new checks.
template <class F>
void toggleAll(unsigned undoName, F&& body)
{
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(undoName).c_str());
    thelist->ForEachData([&](EntData* e) {
        if (ENTLIST_SelectedShown(e)) body(e);
    });
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    VERIFY_SetMenu();
}

// A display bit switched with its undo record; an object loses its marks
// from the screen before the bit goes.
void setDisplayBit(EntData* e, short onKind, short offKind, bool on)
{
    if (!on) e->DrawAllWindows(0);
    ENTU_SaveWhichFlag(e, on ? onKind : offKind);
    e->DrawAllWindows(1);
}

void runItem(short item)
{
    switch (item) {
    case kPointItem: verify_xyz(); return;
    case kAngleItem: {
        qozVerify3PtAngleDlgC dialog(0, QOZ_DLG_MODAL);
        dialog.Manage();
        return;
    }
    case kPickedDistanceItem: {
        PROMPT_Message(1, 0, ISTR_Text(kPickTwoPoints).c_str());
        qozDistanceDeltasDlgC dialog(nullptr, 0, QOZ_DLG_MODAL);
        dialog.Manage();
        return;
    }
    case kDistanceItem: verify_distance(); return;
    case kLengthItem: verify_length(); return;
    case kAreaItem: verify_area(); return;
    case kVolumeItem: verify_volume(); return;
    case kPropertiesItem: verify_properties(); return;
    case kNormalsItem: verify_normals(); return;
    case kCurvatureItem: verify_curvature(); return;
    case kCurvatureOptionsItem: {
        qozCurvatureOptsDlgC dialog(kCurvatureOptions);
        dialog.Manage();
        return;
    }
    case kValidationItem:
        if (!selectionEmpty()) {
            qozValidateObjLogDlgC dialog(kValidationLog);
            dialog.Manage();
        }
        return;
    case kInterferenceItem: verify_interference(); return;
    case kObjectCountsItem: {
        qozObjectCountDlgC dialog(0, QOZ_DLG_MODAL);
        dialog.Manage();
        return;
    }
    default: return;
    }
}

}  // namespace

short VERIFY_uio(short item)
{
    const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    const std::string instruction = Prompt != nullptr ? std::string(Prompt->message) : std::string();
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
    runItem(item);
    PROMPT_Message(1, 0, instruction.c_str());
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snaps);
    return 1;
}

void GetMenuStatus(short& normalsOff, short& curvatureOff)
{
    normalsOff = 1;
    if (thelist == nullptr) return;
    thelist->ForEachData([&](EntData* e) {
        if (!ENTLIST_SelectedShown(e)) return true;
        if ((e->m_flags.displayFlags & DISPLAY_ShowCurvature) != 0) curvatureOff = 0;
        if ((e->m_flags.displayFlags & DISPLAY_ShowDirection) != 0) normalsOff = 0;
        return false;
    });
}

bool VerifySurfAnalItemsSelected()
{
    const long records = gSelect != nullptr ? gSelect->Count() : 0;
    const SelectInfoStruct* table = records > 0 ? gSelect->Records() : nullptr;
    for (long i = 0; i < records; ++i) {
        const EntData* e = table[i].ent;
        if (e == nullptr) continue;
        const int type = e->m_flags.type;
        if (type == ENT_SURFACE || type == ENT_FREEFORM_SURFACE || type == ENT_SOLID || type == ENT_MESH) return true;
    }
    return false;
}

void VERIFY_SetMenu()
{
    if (menuBar == nullptr || thelist == nullptr) return;
    // One walk of the document gives everything: the first shown, selected
    // object's display bits (as GetMenuStatus reads them) and the kinds of
    // the selected objects, every object of a selection record carrying its
    // selected flag. A picked part is read from the object's own picked
    // part ids, which every pick of a part keeps beside its record: reading
    // the records themselves would cost a second pass over the selection.
    short normalsOff = 1, curvatureOff = 1;
    bool first = false, point = false, solid = false, surface = false;
    // While no object holds part ids (the common case: whole objects
    // selected) their ids, on another cache line of each object, go unread.
    const bool partsPicked = ENT_AnyHoldsPartIds();
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.selected == 0) return true;
        if (!first && e->CheckFlags()) {
            first = true;
            if ((e->m_flags.displayFlags & DISPLAY_ShowCurvature) != 0) curvatureOff = 0;
            if ((e->m_flags.displayFlags & DISPLAY_ShowDirection) != 0) normalsOff = 0;
        }
        const int type = e->m_flags.type;
        if (type == ENT_POINT || type == ENT_SURFACE ||
            (partsPicked && e->SelectPIdCount() > 0 && e->SelectPIds()[0].id != -1))
            point = true;
        if (type == ENT_SOLID) solid = true;
        if (type == ENT_SURFACE || type == ENT_FREEFORM_SURFACE || type == ENT_SOLID || type == ENT_MESH)
            surface = true;
        return !(first && point && solid && surface);
    });
    menuBar->CheckItem(kVerifyMenu, kCurvatureItem, curvatureOff == 0 ? 1 : 0);
    menuBar->CheckItem(kVerifyMenu, kNormalsItem, normalsOff == 0 ? 1 : 0);
    const long records = gSelect != nullptr ? gSelect->Count() : 0;
    enable(kPointItem, point);
    enable(kDistanceItem, records > 1);
    enable(kValidationItem, records > 0);
    enable(kSurfaceAnalysisItem, true);
    if (qozMenu* analysis = menuBar->Menu() != nullptr ? menuBar->Menu()->FindMenu(kSurfaceAnalysisMenu) : nullptr) {
        for (int position : {4, 5})
            if (qozMenuItem* entry = analysis->ItemAt(position)) entry->SetEnabled(surface ? 1 : 0);
    }
    enable(kVolumeItem, solid);
}

void verify_normals()
{
    if (thelist == nullptr) return;
    short normalsOff = 1, curvatureOff = 1;
    GetMenuStatus(normalsOff, curvatureOff);
    if (!anyShownSelected()) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingSelected).c_str());
        return;
    }
    G2D_setRGBcolor(PREFS_Foreground());
    G2D_pendrawmode(1, 1, 1);
    // All take the opposite of the first one's state. Only those that
    // change are recorded: undoing a record sets or clears the bit whatever
    // it was, so an object already in that state would come back wrong.
    const bool on = normalsOff != 0;
    toggleAll(kNormalsUndo, [&](EntData* e) {
        const bool shows = (e->m_flags.displayFlags & DISPLAY_ShowDirection) != 0;
        if (showsNormals(e->m_flags.type) && shows != on) setDisplayBit(e, 12, 13, on);
    });
}

void verify_curvature()
{
    if (thelist == nullptr) return;
    if (!anyShownSelected()) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingSelected).c_str());
        return;
    }
    toggleAll(kCurvatureUndo, [&](EntData* e) {
        if (!showsCurvature(e->m_flags.type)) return;
        setDisplayBit(e, 16, 17, (e->m_flags.displayFlags & DISPLAY_ShowCurvature) == 0);
    });
}

short VERIFY_EditChanges(EntData* object, short regenerateAll)
{
    if (object == nullptr) return 0;
    const short result = object->Regen();
    // An object that did not come out stays due, so the next regeneration
    // tries it again.
    if (result == 0) LINK_SetRegenDue(1, object);
    if (regenerateAll == 0 || result == 0) return result;
    const short all = LINKUIO_RegenAll(1);
    if (all == 0) {
        SYS_AlertDialog(1, ISTR_Text(kDependantsFailed).c_str(), ISTR_Text(kDependantsFailedTitle).c_str());
        return 0;
    }
    return all;
}
