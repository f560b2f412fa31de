// The selection's slots in the hook tables of the folders below: the entity
// model's (selecting, deselecting, the bracket, the table, the pick tests),
// the edit fields' (whether anything is selected, deselecting everything:
// the one deselect-all slot every folder calls), the windows' and the
// validation log's.
#include "display/window_hooks.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "input/entity_pick_tests.h"
#include "input/selection.h"
#include "ui/edit_controls.h"
#include "ui/validation_log_dialog.h"

namespace {

// An interactive pick with the default settings, locked objects admitted
// when asked; true when something was picked.
bool pickWithDefaults(bool allowLocked)
{
    if (gSelect == nullptr) return false;
    SelectStruct req = gSelect->defaults;
    if (allowLocked) req.pickLocked = 1;
    return gSelect->GetSelect(req, 1, false);
}

}  // namespace

void SELECT_InstallHooks()
{
    ENTSEL_InstallPickTests();

    EntHooks& e = ENT_Hooks();
    e.deselectOne = [](EntData* entity, short mode, short fromTable, short notify) {
        if (gSelect != nullptr) gSelect->DeSelectOne(entity, mode, fromTable, notify);
    };
    e.notifySelect = [](short phase) { ENTSEL_NotifySelect(static_cast<unsigned>(phase)); };
    // Every record of the entity leaves the table: an entity about to be
    // destroyed must leave no pointer behind, whatever parts were picked.
    // One no table ever held (the clipboard's) is not looked for.
    e.removeFromSelectList = [](EntData* entity) {
        if (gSelect != nullptr && entity != nullptr && entity->m_selectionHeld)
            while (gSelect->RemoveEntFrom_gSelect(entity, -1) != 0) {}
    };
    e.selectedCount = [] { return gSelect != nullptr ? gSelect->Count() : 0L; };
    e.selectedEntities = [](qozList* list) { ENTSel_MakeQList(nullptr, 1, list); };
    e.selectOne = [](EntData* entity, short clearFirst, unsigned char value, short notify) {
        if (gSelect != nullptr) gSelect->SelectOne(entity, clearFirst, value, notify);
    };
    e.pickAllowingLocked = [] { return pickWithDefaults(true); };
    e.pickEntities = [] { return pickWithDefaults(false); };

    WindowHooks& w = WINDOW_Hooks();
    w.clearSelectionTable = [] {
        if (gSelect != nullptr) gSelect->SetCount(0);
    };
    w.setSelectionActive = [](bool on) {
        if (gSelect == nullptr) return false;
        const bool was = gSelect->selectActive != 0;
        gSelect->selectActive = on ? 1 : 0;
        return was;
    };

    EditControlHooks& edit = EDIT_Hooks();
    edit.hasSelection = [] { return gSelect != nullptr && gSelect->Count() > 0; };
    edit.deselectAll = [] {
        if (gSelect != nullptr) gSelect->DeSelect(1);
    };

    ValidationHooks& v = VALOBJ_Hooks();
    v.selectOne = [](EntData* object) {
        if (gSelect != nullptr) gSelect->SelectOne(object, 1, 1, 1);
    };
    v.selection = [] {
        std::vector<EntData*> out;
        if (gSelect == nullptr) return out;
        SelectInfoStruct* recs = gSelect->Records();
        for (long i = 0; i < gSelect->Count(); ++i)
            if (recs[i].ent != nullptr && recs[i].ent->m_flags.deleted == 0) out.push_back(recs[i].ent);
        return out;
    };
}
