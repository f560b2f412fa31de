#include "entities/core/property_commands.h"

#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"

namespace {

// The undo command names of the fields, one strings entry each from 893;
// the layer change's; the instruction shown when nothing is selected.
constexpr unsigned kUndoNameBase = 893;
constexpr unsigned kLayerUndoName = 2121;
// The arrange commands are named by their menu labels, from 1850 by `how`.
constexpr unsigned kArrangeNameBase = 1849;
constexpr unsigned kNothingSelected = 696;
// The title of the change-layer question.
constexpr unsigned kChangeLayerTitle = 3464;
// Up to this many selected entities are erased and drawn one by one.
constexpr long kDrawEachLimit = 256;

bool anySelected()
{
    if (thelist == nullptr) return false;
    bool found = false;
    thelist->ForEachData([&](EntData* e) {
        found = ENTLIST_SelectedShown(e);
        return !found;
    });
    return found;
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

// The current pen's arrowheads: each kind unless it is unset (255), and
// always the arrow length and width.
bool changeArrows(kxLineFont& pen)
{
    const kxLineFont& current = ENT_State().linePen;
    const kxLineFont before = pen;
    if (current.ArrowStartByte() != 255) pen.SetArrowStart(current.GetArrowStart());
    if (current.ArrowEndByte() != 255) pen.SetArrowEnd(current.GetArrowEnd());
    pen.SetArrowLength(current.GetArrowLength());
    pen.SetArrowWidth(current.GetArrowWidth());
    return before.ArrowStartByte() != pen.ArrowStartByte() || before.ArrowEndByte() != pen.ArrowEndByte() ||
           before.GetArrowLength() != pen.GetArrowLength() || before.GetArrowWidth() != pen.GetArrowWidth();
}

bool changeOne(EntData* e, short field, const short* which, unsigned char pattern, const RGB8& fill)
{
    const PropertyHooks& ph = PROPERTY_Hooks();
    const bool polygon = e->m_flags.IsType(ENT_POLYGON) != ENT_NONE;
    switch (field) {
    case ENT_FIELD_COLOUR: {
        const RGB8 colour = ENT_State().linePen.GetRGB();
        const RGB8 old = e->Color();
        e->Color(colour);
        return old.red != colour.red || old.green != colour.green || old.blue != colour.blue;
    }
    case ENT_FIELD_FILL_PATTERN:
        return polygon && ph.setFillPattern != nullptr && ph.setFillPattern(e, pattern);
    case ENT_FIELD_LINE:
        return which != nullptr && changeLine(e->m_flags.pen, which);
    case ENT_FIELD_FILL_COLOUR:
        return polygon && ph.setFillColour != nullptr && ph.setFillColour(e, fill);
    case ENT_FIELD_ARROWS:
        return !polygon && changeArrows(e->m_flags.pen);
    default:
        return false;
    }
}

void notifyFileChanged()
{
    if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
}

// The change-layer question, proposing the layer new objects would go to;
// true on OK with the chosen layer.
bool askLayer(uint16_t* layer)
{
    const auto choose = LAYER_Hooks().chooseLayer;
    if (choose == nullptr) return false;
    *layer = FindDefaultLayer();
    return choose(ISTR_Text(kChangeLayerTitle).c_str(), layer);
}

// What follows objects moving between layers: the layer displays, the
// drawing view, the window extents and the explorer's layer page.
void afterLayerChange()
{
    LAYER_NotifyChange(8, 0);
    if (ENT_Hooks().redrawDrawingView != nullptr) ENT_Hooks().redrawDrawingView();
    ENTLIST_UpdateWindowExtents(1);
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
    notifyFileChanged();
}

} // namespace

PropertyHooks& PROPERTY_Hooks()
{
    static PropertyHooks hooks;
    return hooks;
}

bool ENTLIST_SelectedShown(const EntData* e)
{
    return e != nullptr && e->CheckFlags() && e->m_flags.selected != 0;
}

std::vector<EntData*> ENTLIST_SelectedShownEntities()
{
    std::vector<EntData*> out;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (ENTLIST_SelectedShown(e)) out.push_back(e);
        });
    return out;
}

short ENTLIST_ChangeField(short field, const short* which)
{
    if (field < ENT_FIELD_COLOUR || field > ENT_FIELD_ARROWS) return 0;
    const PropertyHooks& ph = PROPERTY_Hooks();
    // The fill commands fill the selected closed curves: their polygons are
    // made (and selected) first.
    if ((field == ENT_FIELD_FILL_PATTERN || field == ENT_FIELD_FILL_COLOUR) && ph.buildFillPolygons != nullptr &&
        thelist != nullptr)
        ph.buildFillPolygons();
    if (!anySelected()) return 0;
    const unsigned char pattern = ph.currentFillPattern != nullptr ? ph.currentFillPattern() : 0;
    const RGB8 fill = globals != nullptr ? globals->FillColor() : RGB8{};
    EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kUndoNameBase + unsigned(field)).c_str());
    short count = 0;
    // A large selection is drawn again with one repaint of the drawing
    // rather than erased and drawn entity by entity.
    const bool oneRepaint = hooks.redrawDrawingView != nullptr && hooks.selectedCount != nullptr &&
                            hooks.selectedCount() > kDrawEachLimit;
    // One walk: the selection table keeps its records (the entities stay
    // selected throughout), so table and flags agree without a round trip
    // through the table for each entity.
    thelist->ForEachData([&](EntData* e) {
        if (!ENTLIST_SelectedShown(e)) return;
        if (!oneRepaint) e->Draw(0);
        if (hooks.undoSaveFlags != nullptr) hooks.undoSaveFlags(e);
        // A group passes its colour and pen on to its members: their flags
        // are recorded too, so that undo gives them back.
        if (e->m_flags.type == ENT_GROUP) static_cast<GroupClass*>(e)->SetFlagsUndo();
        if (changeOne(e, field, which, pattern, fill) && count < 32767) ++count;
        if (!oneRepaint) e->Draw(1);
    });
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    if (oneRepaint) hooks.redrawDrawingView();
    if (count > 0) notifyFileChanged();
    return count;
}

short ENTLIST_ChangeLayerOfSelected(unsigned short layer)
{
    if (thelist == nullptr || layerlist == nullptr || !layerlist->LayerExists(layer)) return 0;
    EntHooks& hooks = ENT_Hooks();
    const bool visible = layerlist->IsVisible(layer);
    if (hooks.notifySelect != nullptr) hooks.notifySelect(1);
    if (hooks.resetCurrentWindow != nullptr) hooks.resetCurrentWindow();
    // The entities to move, gathered first: ChangeLayer of a group moves its
    // members, and deselecting changes the table while the list is walked.
    std::vector<EntData*> moving;
    thelist->ForEachData([&](EntData* e) {
        if (e->m_flags.selected != 0 && e->m_flags.deleted == 0 && e->LayerId() != layer) moving.push_back(e);
    });
    short count = 0;
    for (EntData* e : moving) {
        if (count == 0 && hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kLayerUndoName).c_str());
        if (!visible) {
            if (hooks.deselectOne != nullptr) hooks.deselectOne(e, 1, 1, 1);
            else e->m_flags.selected = 0;
            e->Draw(0);
        }
        if (hooks.undoSaveFlags != nullptr) hooks.undoSaveFlags(e);
        e->ChangeLayer(layer, nullptr);
        if (count < 32767) ++count;
    }
    if (count > 0) {
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (LAYER_Hooks().auxViewDeActivate != nullptr) LAYER_Hooks().auxViewDeActivate();
        afterLayerChange();
    }
    if (hooks.notifySelect != nullptr) hooks.notifySelect(2);
    return count;
}

short ENTLIST_ChangeLayer()
{
    if (!anySelected() || ENT_State().editingSymbol) return 0;
    uint16_t layer = 0;
    if (!askLayer(&layer)) return 0;
    return ENTLIST_ChangeLayerOfSelected(layer);
}

short ENTLIST_ChangeLayer(const std::vector<EntData*>& ents)
{
    if (ents.empty() || ENT_State().editingSymbol) return 0;
    uint16_t layer = 0;
    if (!askLayer(&layer) || layerlist == nullptr || !layerlist->LayerExists(layer)) return 0;
    EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kLayerUndoName).c_str());
    if (hooks.resetCurrentWindow != nullptr) hooks.resetCurrentWindow();
    // The layer id itself: the chosen objects move, not their members.
    short count = 0;
    for (EntData* e : ents) {
        if (e == nullptr) continue;
        if (hooks.undoSaveFlags != nullptr) hooks.undoSaveFlags(e);
        e->SetLayerId(layer);
        if (count < 32767) ++count;
    }
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    afterLayerChange();
    return count;
}

short ENTLIST_Move(short how)
{
    if (thelist == nullptr) return 0;
    EntHooks& hooks = ENT_Hooks();
    if (how < ENT_ARRANGE_FORWARD || how > ENT_ARRANGE_BACK) return 0;
    // The selected elements in list order, and with them the first one.
    std::vector<EntListElement*> selected;
    const bool single = how == ENT_ARRANGE_FORWARD || how == ENT_ARRANGE_BACKWARD;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.selected == 0) continue;
        selected.push_back(el);
        if (single) break;
    }
    if (selected.empty()) {
        if (hooks.showStatus != nullptr) hooks.showStatus(ISTR_Text(kNothingSelected).c_str(), 0, 0);
        return 0;
    }
    EntListElement* first = selected.front();
    // Nothing to do at the end it would move past.
    if ((how == ENT_ARRANGE_FORWARD && first->Next() == nullptr) ||
        (how == ENT_ARRANGE_BACKWARD && first->Prev() == nullptr))
        return 0;
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kArrangeNameBase + unsigned(how)).c_str());
    if (hooks.undoSaveOrder != nullptr) hooks.undoSaveOrder(thelist);
    short moved = 0;
    switch (how) {
    case ENT_ARRANGE_FORWARD: {
        // Behind the entity that followed it.
        EntData* e = first->Data();
        EntListElement* after = first->Next();
        EntListElement* beyond = after->Next();
        thelist->Remove(first);
        if (beyond != nullptr) thelist->InsertBefore(beyond->Data(), e);
        else thelist->Insert(e);
        moved = 1;
        break;
    }
    case ENT_ARRANGE_BACKWARD: {
        EntData* e = first->Data();
        EntData* before = first->Prev()->Data();
        thelist->Remove(first);
        thelist->InsertBefore(before, e);
        moved = 1;
        break;
    }
    case ENT_ARRANGE_FRONT:
        // To the tail in their order: the last drawn, in front.
        for (EntListElement* el : selected) {
            thelist->MoveToTail(el);
            if (moved < 32767) ++moved;
        }
        break;
    case ENT_ARRANGE_BACK:
        // Each to the head in turn: they end there in reverse order.
        for (EntListElement* el : selected) {
            EntData* e = el->Data();
            EntData* head = thelist->GetFirstData();
            if (head == e) {
                if (moved < 32767) ++moved;
                continue;
            }
            thelist->Remove(el);
            thelist->InsertBefore(thelist->GetFirstData(), e);
            if (moved < 32767) ++moved;
        }
        break;
    default:
        break;
    }
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
    notifyFileChanged();
    if (hooks.redrawDrawingView != nullptr) hooks.redrawDrawingView();
    return moved;
}
