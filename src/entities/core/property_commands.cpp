#include "entities/core/property_commands.h"

#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"

namespace {

// The undo command names of the fields, one strings entry each from 893.
constexpr unsigned kUndoNameBase = 893;

bool anySelected()
{
    if (thelist == nullptr) return false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (ENTLIST_SelectedShown(el->Data())) return true;
    return false;
}

// Gives the pen the switched line values of the current pen; true when
// something changed.
bool changeLine(kxLineFont& pen, const short* which)
{
    const kxLineFont& current = ENT_State().linePen;
    bool changed = false;
    if (which[0] != 0 && pen.GetLineStyle() != current.GetLineStyle()) {
        pen.SetLineStyle(current.GetLineStyle());
        changed = true;
    }
    if (which[1] != 0 && pen.GetWidth() != current.GetWidth()) {
        pen.SetWidth(current.GetWidth());
        changed = true;
    }
    if (which[2] != 0 && pen.GetScale() != current.GetScale()) {
        pen.SetScale(current.GetScale());
        changed = true;
    }
    return changed;
}

} // namespace

bool ENTLIST_SelectedShown(const EntData* e)
{
    return e != nullptr && e->CheckFlags() && e->m_flags.selected != 0;
}

short ENTLIST_ChangeField(short field, const short* which)
{
    if (field < ENT_FIELD_COLOUR || field > ENT_FIELD_ARROWS || !anySelected()) return 0;
    EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kUndoNameBase + unsigned(field)).c_str());
    short count = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!ENTLIST_SelectedShown(e)) continue;
        e->Draw(0);
        if (hooks.undoSaveFlags != nullptr) hooks.undoSaveFlags(e);
        if (field == ENT_FIELD_LINE && which != nullptr && changeLine(e->m_flags.pen, which)) ++count;
        e->Draw(1);
    }
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    return count;
}

short ENTLIST_ChangeLayerOfSelected(unsigned short) { return 0; }

short ENTLIST_Move(short) { return 0; }
