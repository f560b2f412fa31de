// The row menu of the objects tree and the feature commands behind it. A
// command opens one undo command, changes links and feature states, and
// regenerates; when the regeneration fails the command is undone, so the
// model is never left half changed.
#include "dialogs/feature_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "commands/menu.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "dialogs/feature_tree.h"
#include "dialogs/feature_undo.h"
#include "dialogs/profile_links.h"
#include "document/undo.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/feature_clues.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/input_hooks.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/context/context_menus.h"
#include "tools/solids/solid_picks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "dialogs/edit_object/edit_dialog.h"

// The objects tree's row menu is built, shown and carried out here. _HandleDEObjectsPopup shows
// the items from DEFEAT_BuildMenu and passes the chosen number to DEFEAT_RunCommand, which leads
// to the suppress, reorder, remove, regenerate and element-point functions. Those make their
// checks first, then open a FeatureCommand, record links and data, and only then change them.
// QBarEntity and NewOption join the quick bar to DEFEAT_RelocateCentre: the first names the
// feature being moved, and the value 101 in the second reports a typed centre.
SolidClass* QBarEntity = nullptr;

using dialogs::FeatureCommand;
using dialogs::recordLinks;

namespace {

// Menu ids are command numbers plus this base: command 3 is shown as item 33 and turned back into
// 3 after the choice. A result of 30 or less runs nothing.
constexpr short kMenuBase = 30;
constexpr unsigned kSeparator = 8, kRegenSeparator = 11;

// Labels.
// The tree's rebuild has a label of its own: 4178 names File > Open.
constexpr unsigned kRebuildText = 6244, kRenameText = 4675, kEditText = 1731;
constexpr unsigned kRemovePointText = 5796, kReplacePointText = 5797;
constexpr unsigned kUnsuppressText = 4049, kSuppressText = 4050, kReorderText = 4051, kRemoveText = 4055;
constexpr unsigned kRelocateText = 4052, kAddPointsText = 5795, kEditSketchText = 4728;
constexpr unsigned kRemovePropsText = 4053, kAddToLibraryText = 4617, kEditMaterialText = 4727;
constexpr unsigned kRemoveViewText = 4054, kForceRegenText = 4062;
// Undo command names and alerts.
constexpr unsigned kSuppressUndo = 4645, kUnsuppressUndo = 4644, kParentSuppressed = 4642,
                   kUnsuppressTitle = 4643;
constexpr unsigned kReorderTitle = 4633, kNotAFeature = 4632, kAlreadyFollows = 4634, kBuiltOnLater = 4635,
                   kReorderUndo = 4636, kReorderPrompt = 3983;
constexpr unsigned kRemoveSpecialUndo = 4639, kRemoveUndo = 1099, kRemoveFailed = 4637, kRemoveTitle = 4638;
constexpr unsigned kRemovePropsUndo = 4640, kRemoveViewUndo = 4641;
constexpr unsigned kRelocateUndo = 1102, kRelocateTitle = 1104, kRelocateFailed = 1105, kHolePrompt = 1106,
                   kBossPrompt = 1107, kBadCentre = 6374;
constexpr unsigned kPointsPrompt = 5830;

constexpr unsigned char kSketchCopy = 248, kContainer = 53, kSurfaceSolid = 223, kSketch = 237;
constexpr short kFlagDeleted = 1, kFlagHidden = 2, kFlagShown = 5;
constexpr long kMaxElementPoints = 1000;

bool hasAssoc() { return rtiMgr.HasAssoc() != 0; }
std::string text(unsigned n) { return ISTR_Text(n); }
// Both ends belong to the range, so 212, 213, 214 and 215 qualify.
bool isHoleOrBoss(unsigned char sub) { return sub >= 212 && sub <= 215; }

void alert(const std::string& message, unsigned title) { SYS_AlertDialog(1, message.c_str(), text(title).c_str()); }

std::string nameOf(EntData* e)
{
    char name[256] = "";
    if (e != nullptr)
        e->GetName(name, sizeof name);
    return name;
}



// The end of a history is the body that commands draw and select. It can be null, and it can
// differ before and after a change, so callers look it up again.
SolidClass* lastOf(EntData* e) { return SOLID_Cast(SOLIDU_GetLastHistory(e, 0, 1, 0)); }

SolidClass* featureParentOf(SolidClass* f)
{
    EntData* p = nullptr;
    return LINK_GetFeatureParent(f, 1, &p) ? SOLID_Cast(p) : nullptr;
}

// The feature and those built on it, in history order.
bool featureList(SolidClass* f, qozList& list)
{
    if (f == nullptr)
        return false;
    // The feature goes in ahead of its followers, so the list starts with the one the command was
    // given.
    LINK_ListAdd(list, f);
    FEATU_BuildFeatureList(f, &list);
    return true;
}

std::vector<SolidClass*> solidsOf(const qozList& list)
{
    std::vector<SolidClass*> out;
    // Entries that are not solids drop out, so the vector may be shorter than the list.
    for (long i = 0; i < list.Count(); ++i)
        if (SolidClass* s = SOLID_Cast(LINK_ListEntity(&list, i)))
            out.push_back(s);
    return out;
}

void selectAlone(EntData* e)
{
    if (gSelect == nullptr || e == nullptr)
        return;
    gSelect->SelectOne(e, 1, 1, 0);
    e->DrawAllWindows(1);
}

void refreshTree() { FEAT_SetFromSelections(0); }

std::vector<EntData*> parentsOfKind(EntData* e, short kind)
{
    std::vector<EntData*> out;
    // The partners keep the order of the link records; RemoveDELink depends on this when it treats
    // the first one as the main body.
    for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->partner != nullptr && LINK_Match(r, LINK_DIR_PARENT, kind))
            out.push_back(r->partner);
    return out;
}

EntData* holeOf(EntData* point) { return LINK_FirstPartnerOfKind(point, LINK_DIR_CHILD, LINK_FEATURE_LOCATION); }

// Set while DEFEAT_EditObject runs, so that a second call made from within the edit returns at
// once.
bool gEditing = false;
bool gHoleCentrePick = false;

} // namespace

// ---------------------------------------------------------------- menu

short AddSolidItems(SolidClass* solid, std::vector<DEMenuItem>& menu)
{
    // State 1 alone means suppressed; every other state, a failed feature included, is offered
    // suppression. SuppressFeature makes the same split.
    const unsigned suppressLabel = solid->data.featureState == 1 ? kUnsuppressText : kSuppressText;
    // A sketch copy gets this one item and skips all the history tests below.
    if (solid->SubType() == kSketchCopy) {
        menu.push_back({3, suppressLabel});
        return 1;
    }
    short result = 0;
    EntData* first = SOLIDU_GetFirstHistoryParent(solid);
    EntData* child = nullptr;
    // The first feature of a history normally has no suppress, reorder or remove items, as the
    // rest is built on it. The exception is a solid of subtype 223 with no feature child.
    const bool loneSurfaceSolid =
        first != nullptr && first->m_flags.type == ENT_SOLID && first->m_flags.subType == kSurfaceSolid &&
        LINK_GetFeatureChild(first, 1, &child, 0) == 0;
    if (first != solid || loneSurfaceSolid) {
        menu.push_back({3, suppressLabel});
        menu.push_back({4, kReorderText});
        menu.push_back({6, kRemoveText});
        result = 1;
    }
    // The items added from here on do not raise the result. A hole that got none of the items
    // above returns 0, and the caller then puts no separator before the regenerate item.
    if (isHoleOrBoss(solid->SubType())) {
        menu.push_back({5, kRelocateText});
        menu.push_back({24, kAddPointsText});
    } else if (solid->SubType() == kSketch) {
        menu.push_back({15, kEditSketchText});
    }
    return result;
}

long DEFEAT_ElementRecordCount(const EntData* feature)
{
    long count = 0;
    for (SmartStruct* r = feature->Links(); r != nullptr && r->next != nullptr; r = r->next)
        if (r->kind == LINK_FEATURE_LOCATION)
            ++count;
    return count;
}

std::vector<DEMenuItem> DEFEAT_BuildMenu(EntData* obj, EntData* parentObj)
{
    // Every row gets these three, even one without an object.
    std::vector<DEMenuItem> menu{{20, kRebuildText}, {1, kRenameText}, {7, kEditText}};
    if (obj == nullptr)
        return menu;
    const bool assoc = hasAssoc();
    if (obj->m_flags.type == ENT_POINT) {
        if (EntData* hole = holeOf(obj)) {
            // Removal depends on the count of location records, while replacing is offered for any
            // point that has a hole or boss.
            if (DEFEAT_ElementRecordCount(hole) > 0)
                menu.push_back({25, kRemovePointText});
            menu.push_back({26, kReplacePointText});
        }
    }
    // Tells whether the added group is to be closed by a separator before the regenerate item. The
    // surface branch leaves it false.
    bool reported = false;
    const EntType cls = obj->ClassType();
    // A curve on which nothing is built has no profile commands, hence the count of child links.
    if ((cls == 1 || cls == ENT_POLYGON) && assoc && LINK_CountLinks(obj, LINK_DIR_CHILD, LINK_ALL) > 0) {
        menu.push_back({0, kSeparator});
        reported = AddCurveItems(obj, menu, parentObj) != 0;
    } else if (cls == ENT_SOLID && assoc) {
        menu.push_back({0, kSeparator});
        reported = AddSolidItems(static_cast<SolidClass*>(obj), menu) != 0;
    } else if (cls == ENT_FREEFORM_SURFACE && assoc) {
        menu.push_back({0, kSeparator});
        AddSurfaceItems(obj, menu);
    } else if (cls == ENT_RENDER_PROPS) {
        menu.insert(menu.end(), {{0, kSeparator}, {6, kRemovePropsText}, {18, kAddToLibraryText},
                                 {19, kEditMaterialText}});
        reported = true;
    } else if (cls == ENT_DRAWING_VIEW) {
        menu.insert(menu.end(), {{0, kSeparator}, {6, kRemoveViewText}});
        reported = true;
    }
    if (assoc) {
        if (reported)
            menu.push_back({0, kRegenSeparator});
        menu.push_back({9, kForceRegenText});
    }
    return menu;
}

short _HandleDEObjectsPopup(qozDEObjsTreeItem* row, short x, short y)
{
    if (row == nullptr)
        return 0;
    // The cast yields null for a row without a parent or under another kind of item, and the menu
    // is then built without a parent object.
    auto* parent = dynamic_cast<qozDEObjsTreeItem*>(row->GetParentItem());
    const std::vector<DEMenuItem> items = DEFEAT_BuildMenu(row->Object(), parent != nullptr ? parent->Object() : nullptr);
    qozPopupMenu menu(200);
    const bool renderHooks = CTX_Hooks().renderProps != nullptr;
    int position = 0;
    for (const DEMenuItem& item : items) {
        // Separators count too, because EnableItem goes by position. For render properties the
        // items run 20, 1, 7, separator, 6, 18, 19, so the two library commands stand at 6 and 7.
        ++position;
        if (item.command == 0) {
            menu.AddSeparator(item.label);
            continue;
        }
        menu.AddItem(unsigned(kMenuBase + item.command), text(item.label).c_str());
        // Without the render kit its commands have nothing to act on.
        if ((item.command == 18 || item.command == 19) && !renderHooks)
            menu.EnableItem(position, 0);
    }
    const int chosen = menu.Manage(row->ParentDlg(), x, y, 1, nullptr);
    short result = 0;
    if (chosen > kMenuBase)
        result = DEFEAT_RunCommand(row, short(chosen - kMenuBase));
    // Runs whether or not a command was chosen.
    MENU_SetArrowTool();
    return result;
}

void DEFEAT_EditObject(EntData* obj)
{
    if (obj == nullptr || gEditing || gSelect == nullptr)
        return;
    gEditing = true;
    const long count = gSelect->Count();
    EntData* first = count > 0 ? gSelect->Record(0).ent : nullptr;
    // Tree updates are held off while the selection is borrowed for the edit. The former value is
    // put back instead of a plain 1, so updates that were already off stay off.
    const uint8_t updates = globals != nullptr ? globals->featureTreeUpdates : 1;
    if (globals != nullptr)
        globals->featureTreeUpdates = 0;
    gSelect->SelectOne(obj, 1, 1, 0);
    INPUT_EditEntity(1);
    // A dialog that was open already is not shown anew, which is what
    // refreshes it: it takes the row's object now, while that is the
    // selection, and keeps it when the selection is given back.
    DLG_EntEditUpdate(0);
    gSelect->DeSelect(0);
    if (first != nullptr && count > 0)
        gSelect->SelectOne(first, 0, 1, 0);
    if (globals != nullptr)
        globals->featureTreeUpdates = updates;
    gEditing = false;
}

bool DEFEAT_HoleCentrePickWaiting() { return gHoleCentrePick; }

short DEFEAT_RunCommand(qozDEObjsTreeItem* row, short command)
{
    EntData* obj = row != nullptr ? row->Object() : nullptr;
    auto* parent = row != nullptr ? dynamic_cast<qozDEObjsTreeItem*>(row->GetParentItem()) : nullptr;
    SolidClass* solid = SOLID_Cast(obj);
    const ContextHooks& h = CTX_Hooks();
    switch (command) {
    case 20:
        if (_pDEObjectsPg != nullptr)
            _pDEObjectsPg->Update(0);
        return 0;
    case 1:
        // The row has to be the current one before in-place editing begins on the control.
        if (qozTreeControl* control = row != nullptr ? row->ParentTreeControl() : nullptr) {
            control->SetCurSelect(row);
            control->BeginInPlaceEdit(0);
        }
        return 0;
    case 7: DEFEAT_EditObject(obj); return 0;
    case 3: return SuppressFeature(obj);
    case 4: return ReorderFeature(solid);
    case 5: return DEFEAT_RelocateCentre(solid);
    case 6: {
        const short done = RemoveDELink(obj);
        if (done)
            DLG_EntEditUpdate(0);
        return done;
    }
    case 9: return ForceRegen(obj);
    case 15:
        if (h.editSketch != nullptr)
            h.editSketch(obj);
        return 0;
    case 18:
        if (obj == nullptr || obj->m_flags.type != ENT_RENDER_PROPS) {
            MSGLOG_AddErrorMsg("It is not material", "dialogs/feature_commands", __LINE__);
            return 0;
        }
        // The properties are marked as edited only when the library accepted them, and either hook
        // may be absent.
        if (h.addMaterialToLibrary != nullptr && h.addMaterialToLibrary(obj) && h.markPropsEdited != nullptr)
            h.markPropsEdited(obj);
        return 0;
    case 19:
        if (obj == nullptr || obj->m_flags.type != ENT_RENDER_PROPS) {
            MSGLOG_AddErrorMsg("It is not material", "dialogs/feature_commands", __LINE__);
            return 0;
        }
        if (h.editMaterial != nullptr) {
            h.editMaterial(obj);
            // No test of row is needed: obj was taken from it and is not null here.
            row->SetOpenedImgId(GetImageId(obj));
        }
        return 0;
    case 24: {
        if (solid == nullptr || gSelect == nullptr)
            return 0;
        // The request is a copy, so the settings for this pick do not spill into LastSelect.
        SelectStruct req = LastSelect;
        req.shiftExtends = 1;
        req.snapsWhilePicking = 1;
        ENTSEL_SetMask(req.typeMask, 1, 3);
        DLGC_PromptMessage(1, 0, text(kPointsPrompt).c_str());
        if (!gSelect->GetSelect(req, 1, false) || NewOption != 0)
            return 0;
        // The picked objects are copied out first, so the rebuild does not depend on the selection
        // staying as it is.
        std::vector<EntData*> picked;
        for (long i = 0; i < gSelect->Count(); ++i)
            picked.push_back(gSelect->Record(i).ent);
        return DEFEAT_AddElementPoints(solid, picked);
    }
    case 25: return Remove_Hole_Boss_Element(obj);
    case 26: return Replace_Hole_Boss_Element(obj);
    case 12: return ReplaceOneCurve(obj, parent != nullptr ? parent->Object() : nullptr);
    case 13: return AddOneCurve(obj);
    case 14: return RemoveOneCurve(obj, parent != nullptr ? parent->Object() : nullptr);
    case 22: return AddProfileCurve(obj);
    case 23: return ReplaceProfile(obj);
    default: return 0;
    }
}

// ---------------------------------------------------------------- suppress

void AutoSuppressChildren(SolidClass* s)
{
    // Starting with the feature itself in the set makes a ring of links end the walk.
    std::unordered_set<EntData*> seen{s};
    EntData* current = s;
    EntData* next = nullptr;
    // The walk follows the history but suppresses only features built directly on s; recursion
    // takes care of the rest. With B and D built on A, C built on B, and the order A, B, C, D, the
    // call for A suppresses B, its recursion suppresses C, and the walk for A then reaches D.
    while (LINK_GetFeatureChild(current, 1, &next, 1) && next != nullptr && seen.insert(next).second) {
        SolidClass* f = SOLID_Cast(next);
        SolidClass* built = nullptr;
        if (f != nullptr && SOLIDU_GetFeatureParent(f, &built) && built == s && f->data.featureState != 1) {
            f->Undo(UNDO_MISC_DATA, 0);
            f->data.featureState = 1;
            f->m_flags.SetRegenDue(1);
            AutoSuppressChildren(f);
        }
        current = next;
    }
}

namespace {

short suppressSketchCopy(SolidClass* f)
{
    std::vector<EntData*> children;
    for (SmartStruct* r = f->Links(); r != nullptr; r = r->next)
        if (r->partner != nullptr && r->kind == LINK_FEATURE_LOCATION && r->direction == LINK_DIR_CHILD)
            children.push_back(r->partner);
    // More than one child is logged and the first is used; with no child the function leaves
    // before an undo command is opened.
    if (children.size() != 1) {
        MSGLOG_AddErrorMsg("SuppressFeature Error, n1 != 1", "dialogs/feature_commands", __LINE__);
        // Without its child there is nothing to regenerate: nothing changes.
        if (children.empty())
            return 0;
    }
    EntData* child = children.front();
    FeatureCommand cmd(kSuppressUndo);
    f->Undo(UNDO_MISC_DATA, 0);
    // One statement serves both directions: 0 becomes 1, and any other state becomes 0.
    f->data.featureState = f->data.featureState == 0 ? 1 : 0;
    f->DrawAllWindows(0);
    // The steps stop at the first failure: the model is regenerated only when the child itself
    // succeeded and its links could be marked.
    bool ok = child->Regen() > 0 && LINK_SetRegenDue(0, child) != 0 && LINKUIO_RegenAll(1) != 0;
    if (gSelect != nullptr)
        gSelect->DeSelectOne(f, 0, 1, 0);
    selectAlone(lastOf(child));
    // The command is closed before UNDO_UndoCmd so that the undo finds it complete and takes back
    // all of it.
    cmd.close();
    refreshTree();
    if (!ok)
        UNDO_UndoCmd(1);
    return ok ? 1 : 0;
}

} // namespace

short SuppressFeature(EntData* obj)
{
    SolidClass* f = SOLID_Cast(obj);
    if (f == nullptr)
        return 0;
    if (f->SubType() == kSketchCopy)
        return suppressSketchCopy(f);
    if (f->data.featureState != 1) {
        qozList list;
        // The list is gathered while the history is still unchanged, because the regeneration
        // below works through it.
        if (!featureList(f, list))
            return 0;
        SolidClass* last = lastOf(f);
        FeatureCommand cmd(kSuppressUndo);
        // The earlier state is overwritten two lines on, yet it decides how the regeneration is
        // done.
        const unsigned char old = f->data.featureState;
        f->Undo(UNDO_MISC_DATA, 0);
        f->data.featureState = 1;
        AutoSuppressChildren(f);
        f->DrawAllWindows(0);
        if (last != nullptr)
            last->DrawAllWindows(0);
        f->m_flags.SetRegenDue(1);
        // A failed feature's followers are rebuilt from scratch; a failure
        // there is a failure of the command as well.
        if (old == 3)
            for (SolidClass* s : solidsOf(list))
                s->m_flags.SetRegenDue(1);
        const bool ok = old == 3 ? FEATU_RegenTree(f, 0) != 0 && LINKUIO_RegenAll(1) != 0
                                 : FEATU_RegenSuppressedList(&list) != 0;
        if (ok)
            selectAlone(lastOf(f));
        cmd.close();
        refreshTree();
        if (!ok)
            UNDO_UndoCmd(1);
        return ok ? 1 : 0;
    }
    SolidClass* parent = nullptr;
    // A feature cannot come back on a parent that is suppressed or still waiting for regeneration.
    // The refusal comes before any undo record is made.
    if (SOLIDU_GetFeatureParent(f, &parent) && parent != nullptr &&
        (parent->data.featureState == 1 || parent->m_flags.regenDue != 0)) {
        char message[512];
        std::snprintf(message, sizeof message, "%s %s!", text(kParentSuppressed).c_str(), nameOf(parent).c_str());
        alert(message, kUnsuppressTitle);
        return 0;
    }
    qozList list;
    if (!featureList(f, list))
        return 0;
    SolidClass* last = lastOf(f);
    FeatureCommand cmd(kUnsuppressUndo);
    ENTU_RecordUndo(f, UNDO_FLAGS, 0);
    f->Undo(UNDO_MISC_DATA, 0);
    // State 2 lasts only while the list regenerates: success turns it into 0, failure into 1.
    f->data.featureState = 2;
    if (f->SubType() == 204)
        if (SolidClass* fp = featureParentOf(f))
            fp->m_flags.SetRegenDue(1);
    if (last != nullptr)
        last->DrawAllWindows(0);
    bool ok = FEATU_RegenSuppressedList(&list) != 0;
    if (ok) {
        if (gSelect != nullptr)
            gSelect->DeSelectOne(f, 0, 1, 0);
        f->data.featureState = 0;
        f->SetEdgeFaceIds(1);
        // When no history end is found, the success of the list regeneration stands; otherwise the
        // end must regenerate as well, or the whole command is rolled back.
        if (SolidClass* now = lastOf(f)) {
            f->m_flags.SetRegenDue(1);
            ok = now->Regen() > 0;
            if (ok)
                selectAlone(now);
        }
    } else {
        f->data.featureState = 1;
    }
    if (ok) {
        cmd.close();
    } else {
        // The command is still open here, so it is rolled back directly instead of being closed
        // and then undone.
        cmd.rollBack();
        selectAlone(last);
    }
    refreshTree();
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------- reorder

short DEFEAT_ReorderOnto(SolidClass* f, EntData* target)
{
    if (f == nullptr || target == nullptr)
        return 0;
    SolidClass* t = SOLID_Cast(target);
    SolidClass* last = lastOf(f);
    auto refuse = [](const std::string& message) {
        alert(message, kReorderTitle);
        refreshTree();
        return short(0);
    };
    // A container is refused on either side of the move, as it is not a feature with a place in
    // the order.
    if (t == nullptr || t->SubType() == kContainer || f->SubType() == kContainer)
        return refuse(text(kNotAFeature) + ": " + nameOf(target));
    // Takes whichever of the two comes first in the history. The step to its feature parent below
    // makes the rebuild start ahead of both; without such a parent it starts at the feature
    // itself.
    SolidClass* base = FEATU_FindFirstFeature(f, t);
    if (base == nullptr) {
        refreshTree();
        return 0;
    }
    if (SolidClass* before = featureParentOf(base))
        base = before;
    qozList list;
    if (!FEATU_BuildFeatureList(base, &list)) {
        refreshTree();
        return 0;
    }
    // A feature that already stands directly after the target needs no move.
    EntData* child = nullptr;
    if (LINK_GetFeatureChild(t, 1, &child, 0) && child == f)
        return refuse(text(kAlreadyFollows));
    SolidClass* builtOn = nullptr;
    // A feature may not move ahead of the one it is built on. In the order A, B, C with C built on
    // B, dropping C onto A is refused: B is in the list and A comes before B.
    if (SOLIDU_GetFeatureParent(f, &builtOn) && builtOn != nullptr)
        for (SolidClass* s : solidsOf(list))
            if (s == builtOn && FEATU_FindFirstFeature(t, builtOn) == t && t != builtOn)
                return refuse(text(kBuiltOnLater) + ":" + nameOf(builtOn));
    FeatureCommand cmd(kReorderUndo);
    // The links of both features and of the whole list are recorded, since moving one feature also
    // changes its neighbours' links.
    recordLinks(f);
    recordLinks(t);
    for (SolidClass* s : solidsOf(list))
        recordLinks(s);
    // The features are first regenerated in their old order; if that fails, the links are not
    // touched.
    if (!FEATU_RegenTree(base, 0) || !LINK_ReorderFeature(f, t)) {
        cmd.close();
        refreshTree();
        return 0;
    }
    // The order has changed, so the list is built anew before the regeneration that depends on it.
    qozList again;
    FEATU_BuildFeatureList(base, &again);
    for (SolidClass* s : solidsOf(again)) {
        ENTU_RecordUndo(s, UNDO_FLAGS, 0);
        s->Undo(UNDO_MISC_DATA, 0);
        // The listed features are flagged hidden here; after a successful regeneration the new
        // history end is flagged shown again.
        ENTU_RecordUndo(s, UNDO_FLAG, kFlagHidden);
        if (gSelect != nullptr)
            gSelect->DeSelectOne(s, 0, 1, 0);
    }
    const bool ok = FEATU_RegenReorderList(&again) != 0;
    if (ok) {
        if (last != nullptr)
            last->DrawAllWindows(0);
        if (SolidClass* now = lastOf(f)) {
            ENTU_RecordUndo(now, UNDO_FLAG, kFlagShown);
            selectAlone(now);
            now->DrawAllWindows(5);
        }
        cmd.close();
        refreshTree();
    } else {
        cmd.rollBack();
    }
    return ok ? 1 : 0;
}

short ReorderFeature(SolidClass* f)
{
    if (f == nullptr || gSelect == nullptr)
        return 0;
    DLGC_PromptMessage(4, 0, text(kReorderPrompt).c_str());
    EntData* target = nullptr;
    // The target is the object the user clicks in the drawing next.
    SelectStruct req = LastSelect;
    req.shiftExtends = 0;
    req.maxCount = 1;
    ENTSEL_SetMask(req.typeMask, ENT_SOLID, 3);
    if (gSelect->GetSelect(req, 1, false) && NewOption == 0 && gSelect->Count() > 0)
        target = gSelect->Record(0).ent;
    // The prompt is ended on every outcome of the pick, before the result is judged.
    DLGC_PromptMessage(5, 0, nullptr);
    // Picking the feature itself counts as no choice and shows no alert.
    if (target == nullptr || target == f)
        return 0;
    return DEFEAT_ReorderOnto(f, target);
}

// ---------------------------------------------------------------- remove

namespace {

EntData* topAncestor(EntData* e)
{
    std::unordered_set<EntData*> seen;
    EntData* p = nullptr;
    // Climbs parent links until an object has none. The set stops the climb if the links form a
    // ring.
    while (e != nullptr && seen.insert(e).second && LINK_GetPLink(e->Links(), LINK_ALL, 1, &p) && p != nullptr)
        e = p;
    return e;
}

short removeAttachment(EntData* f, unsigned name)
{
    // The ancestor must be found now, because the links that lead to it are removed inside the
    // block.
    EntData* top = topAncestor(f);
    {
        // The block ends the command object's life before the selection and the tree are
        // refreshed.
        FeatureCommand cmd(name);
        LINK_RemoveLinks(f, 1, 0);
        ENTU_RecordUndo(f, UNDO_FLAGS, 0);
        ENTU_RecordUndo(f, UNDO_FLAG, kFlagDeleted);
    }
    if (top != nullptr && top != f)
        selectAlone(top);
    refreshTree();
    return 1;
}

short removeSurfaceSolid(SolidClass* f)
{
    // Collected first, since the loop below removes the links through which the parents are
    // reached.
    std::vector<EntData*> parents = parentsOfKind(f, LINK_ALL);
    qozList list;
    // A result of -1 tells RemoveDELink to carry on with the ordinary removal.
    if (!featureList(f, list))
        return -1;
    {
        FeatureCommand cmd(kRemoveSpecialUndo);
        // The feature and all listed after it go together; nothing built on it is left in the
        // history.
        for (SolidClass* s : solidsOf(list)) {
            ENTU_RecordUndo(s, UNDO_FLAGS, 0);
            s->m_flags.SetRegenDue(1);
            LINK_RemoveLinks(s, 1, 0);
            s->DrawAllWindows(0);
            ENTU_RecordUndo(s, UNDO_FLAG, kFlagDeleted);
        }
        // Parents with ownerKind 1 were held by the removed solid, so they are flagged shown and
        // drawn as objects of their own.
        for (EntData* p : parents)
            if (p->m_flags.ownerKind == 1) {
                ENTU_RecordUndo(p, UNDO_FLAGS, 0);
                ENTU_RecordUndo(p, UNDO_FLAG, kFlagShown);
                p->DrawAllWindows(5);
                if (gSelect != nullptr)
                    gSelect->SelectOne(p, 0, 1, 0);
            }
    }
    refreshTree();
    return 1;
}

// Features that no longer regenerate once one was taken out leave the
// history too, until a pass takes none.
void dropUnregenerable()
{
    if (thelist == nullptr)
        return;
    for (bool again = true; again;) {
        again = false;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            // Only objects still waiting for regeneration are tried; deleted ones are passed over.
            if (e == nullptr || e->m_flags.deleted != 0 || e->m_flags.regenDue == 0)
                continue;
            if (e->Regen() <= 0) {
                // The links are recorded before the object leaves, within the command that
                // RemoveDELink has open, so one undo brings all of them back.
                recordLinks(e);
                LINK_RemoveFromHistory(e);
                again = true;
            }
        }
    }
}

} // namespace

short RemoveDELink(EntData* obj)
{
    if (obj == nullptr)
        return 0;
    if (obj->m_flags.type == ENT_RENDER_PROPS)
        return removeAttachment(obj, kRemovePropsUndo);
    if (obj->m_flags.type == ENT_DRAWING_VIEW)
        return removeAttachment(obj, kRemoveViewUndo);
    SolidClass* f = SOLID_Cast(obj);
    if (f == nullptr)
        return 0;
    if (f->SubType() == 226 || f->SubType() == kSurfaceSolid) {
        const short done = removeSurfaceSolid(f);
        if (done >= 0)
            return done;
    }
    EntData* p = nullptr;
    // A feature without a parent has nothing to fall back on, so the call ends with nothing
    // changed.
    if (!LINK_GetPLink(f->Links(), LINK_ALL, 1, &p) || p == nullptr)
        return 0;
    SolidClass* last = lastOf(p);
    if (last == nullptr)
        return 0;
    // This decides the rest of the removal: taking out the last feature leaves no followers to
    // rebuild, while an earlier one makes the model regenerate.
    const bool wasLast = f == last;
    // Older pending work is done before the command opens, so dropUnregenerable later deals with
    // what this removal made due.
    if (!wasLast)
        LINKUIO_RegenAll(1);
    last->DrawAllWindows(4);
    SolidClass* container = SOLIDU_GetHistoryContainer(f, 0);
    if (container != nullptr && container != f)
        container->m_flags.SetRegenDue(1);
    FeatureCommand cmd(kRemoveUndo);
    recordLinks(f);
    // The subtype of a Boolean feature selects the link kind that ties its bodies to it; 0 means
    // that there are no tool bodies to release.
    const short boolKind = f->SubType() == 200 ? LINK_SOLID_UNION
                           : f->SubType() == 202 ? LINK_SOLID_INTERSECT
                           : f->SubType() == 201 ? LINK_SOLID_SUBTRACT
                                                 : 0;
    if (boolKind != 0) {
        std::vector<EntData*> bodies = parentsOfKind(f, boolKind);
        // The first is the body the tools were applied to: it stays linked.
        for (size_t i = 1; i < bodies.size(); ++i) {
            EntData* tool = bodies[i];
            // With bodies A, B and C, the loop releases B and C: they are shown again and unlinked
            // from the feature, and A keeps its link.
            ENTU_RecordUndo(tool, UNDO_FLAG, kFlagShown);
            tool->DrawAllWindows(1);
            recordLinks(tool);
            LINK_RemovePCLink(tool, f);
        }
    }
    if (f->SubType() == kSurfaceSolid)
        for (EntData* s : parentsOfKind(f, LINK_SOLID_SURFACE)) {
            ENTU_RecordUndo(s, UNDO_FLAG, kFlagShown);
            s->DrawAllWindows(1);
        }
    // Read while the feature is still in the history; the parent takes this layer over if it
    // becomes the new end.
    const uint16_t layer = f->LayerId();
    recordLinks(p);
    EntData* next = nullptr;
    // The neighbours on both sides are recorded, because removing the feature from the history
    // changes their links too.
    if (LINK_GetFeatureChild(f, 1, &next, 0) && next != nullptr)
        recordLinks(next);
    ENTU_RecordUndo(f, UNDO_FLAGS, 0);
    short result = LINK_RemoveFromHistory(f) != 0 ? 1 : 0;
    if (result) {
        // Followers that cannot be rebuilt must leave before the full regeneration, or it would
        // fail on them and undo the removal.
        if (!wasLast)
            dropUnregenerable();
        p->m_flags.SetRegenDue(0);
        if (!wasLast) {
            // With followers, the whole model has to regenerate and its outcome counts. Without
            // them, only the container of the history is regenerated and its answer is not used.
            result = LINKUIO_RegenAll(1) != 0 ? 1 : 0;
        } else if (SolidClass* c = SOLIDU_GetHistoryContainer(p, 0); c != nullptr && c != p) {
            c->Regen();
        }
        if (result) {
            if (wasLast) {
                ENTU_RecordUndo(p, UNDO_FLAGS, 0);
                // The new end moves to the removed feature's layer, so the visible body stays on
                // the layer where it was.
                p->SetLayerId(layer);
            }
            if (SolidClass* now = lastOf(p)) {
                // An owned object is not shown by itself, so the new end needs the shown flag
                // before it is selected.
                if (now->m_flags.ownerKind == 1)
                    ENTU_RecordUndo(now, UNDO_FLAG, kFlagShown);
                selectAlone(now);
            }
            refreshTree();
        }
    }
    if (result) {
        cmd.close();
    } else {
        cmd.close();
        alert(text(kRemoveFailed), kRemoveTitle);
        UNDO_UndoCmd(1);
    }
    return result;
}

// ---------------------------------------------------------------- regenerate

short ForceRegen(EntData* obj)
{
    if (obj == nullptr)
        return 0;
    // Holds objects, not rows, so the selection can be restored without relying on the rows after
    // the regeneration.
    std::vector<EntData*> tops;
    if (_pDEObjectsPg != nullptr) {
        for (qozDEObjsTreeItem* row : _pDEObjectsPg->IndexedRows())
            if (gSelect != nullptr && row->Object() != nullptr)
                gSelect->DeSelectOne(row->Object(), 0, 1, 0);
        for (qozDEObjsTreeItem* row : _pDEObjectsPg->TopRows())
            tops.push_back(row->Object());
    }
    short result = 0;
    if (SolidClass* s = SOLID_Cast(obj)) {
        // A container stands for a history, so its history parent is regenerated in its place.
        // Without such a parent nothing is regenerated and the result stays 0.
        if (s->SubType() == kContainer)
            s = SOLID_Cast(LINK_FirstPartnerOfKind(s, LINK_DIR_PARENT, LINK_SOLID_HISTORY));
        if (s != nullptr) {
            LINK_SetRegenDue(1, s);
            s->m_flags.SetRegenDue(1);
            result = FEATU_RegenTree(s, 1);
        }
    } else {
        result = obj->Regen() > 0 ? 1 : 0;
    }
    for (EntData* e : tops) {
        if (SolidClass* s = SOLID_Cast(e)) {
            if (s->SubType() == kContainer)
                e = LINK_FirstPartnerOfKind(s, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
            // An owned object is replaced by the end of its history, the body that is actually
            // visible.
            if (e != nullptr && e->m_flags.ownerKind == 1)
                e = lastOf(e);
        }
        if (e != nullptr && gSelect != nullptr)
            gSelect->SelectOne(e, 0, 1, 0);
    }
    refreshTree();
    if (gQBar != nullptr)
        gQBar->Draw(1);
    return result;
}

// ---------------------------------------------------------------- element points

void DEFEAT_SetPointsFromElements(SolidClass* feature)
{
    std::vector<Pt3D> points;
    // The points follow the order of the link records and stop at 1000.
    for (SmartStruct* r = feature->Links(); r != nullptr && long(points.size()) < kMaxElementPoints; r = r->next) {
        if (r->kind != LINK_FEATURE_LOCATION || r->direction != LINK_DIR_PARENT || r->partner == nullptr)
            continue;
        EntData* p = r->partner;
        // An element that is not a point still adds an entry, the origin, so point n keeps
        // belonging to element n. A point at (1,2,0) followed by a curve gives (1,2,0) and
        // (0,0,0).
        points.push_back(p->m_flags.type == ENT_POINT && p->GetNumDefPts() > 0 ? p->GetPts(0) : Pt3D(0, 0, 0));
    }
    // Without any element the feature keeps the points it has.
    if (!points.empty())
        feature->AssignPts(points.data(), long(points.size()));
}

namespace {

// Regenerates the feature and the model after a change of its element
// points; the command is undone on failure.
short regenerateOrUndo(FeatureCommand& cmd, EntData* feature)
{
    // Closing comes before the regeneration, so a failure can be undone as one finished command.
    cmd.close();
    feature->m_flags.SetRegenDue(1);
    LINK_SetRegenDue(1, feature);
    if (LINKUIO_RegenAll(1) != 0)
        return 1;
    UNDO_UndoCmd(1);
    return 0;
}

// The feature's points and records follow its element points, recorded
// for undo, and the feature is rebuilt or the command undone.
short rebuildFromElements(FeatureCommand& cmd, SolidClass* feature)
{
    // Data and points are recorded before they are replaced, and the clues are attached after the
    // new points are in place.
    feature->Undo(UNDO_MISC_DATA, 0);
    feature->Undo(UNDO_PTS, 0);
    DEFEAT_SetPointsFromElements(feature);
    FEATU_AttachFeatureClues(feature);
    const short ok = regenerateOrUndo(cmd, feature);
    refreshTree();
    return ok;
}

} // namespace

short DEFEAT_AddElementPoints(SolidClass* feature, const std::vector<EntData*>& picked)
{
    if (feature == nullptr || picked.empty())
        return 0;
    FeatureCommand cmd(kAddPointsText);
    recordLinks(feature);
    for (EntData* e : picked) {
        // Objects that are not points, and points already linked, are skipped. A point picked
        // twice is linked the first time and skipped the second.
        if (e == nullptr || e->m_flags.type != ENT_POINT || LINK_GetLinkFromParent(e, feature, LINK_FEATURE_LOCATION))
            continue;
        recordLinks(e);
        LINK_AddPCLink(e, feature, LINK_FEATURE_LOCATION, 0, LINK_CLASS_WEAK);
    }
    return rebuildFromElements(cmd, feature);
}

short Remove_Hole_Boss_Element(EntData* point)
{
    EntData* hole = point != nullptr ? holeOf(point) : nullptr;
    if (hole == nullptr) {
        MSGLOG_AddErrorMsg("Cannot find Hole", "dialogs/feature_commands", __LINE__);
        DEFeatTree_Update(0);
        return 0;
    }
    FeatureCommand cmd(kRemovePointText);
    recordLinks(point);
    recordLinks(hole);
    // Both ends of the link were recorded above, since the removal changes the two objects.
    LINK_RemovePCLink(point, hole);
    const short ok = regenerateOrUndo(cmd, hole);
    DEFeatTree_Update(0);
    return ok;
}

short DEFEAT_ReplaceElementPoint(EntData* point, EntData* replacement)
{
    SolidClass* hole = point != nullptr ? SOLID_Cast(holeOf(point)) : nullptr;
    if (hole == nullptr || replacement == nullptr || replacement->m_flags.type != ENT_POINT || replacement == point)
        return 0;
    FeatureCommand cmd(kReplacePointText);
    recordLinks(point);
    recordLinks(hole);
    recordLinks(replacement);
    LINK_RemovePCLink(point, hole);
    LINK_AddPCLink(replacement, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_WEAK);
    // The rebuild reads the points from the links, so the exchange of links has to be complete
    // before this call.
    return rebuildFromElements(cmd, hole);
}

short Replace_Hole_Boss_Element(EntData* point)
{
    // The point is checked before the user is asked to pick, so no pick is wasted on a point
    // without a feature.
    if (point == nullptr || gSelect == nullptr || holeOf(point) == nullptr)
        return 0;
    SelectStruct req = LastSelect;
    req.shiftExtends = 0;
    if (!gSelect->GetSelect(req, 1, false) || NewOption != 0 || gSelect->Count() == 0)
        return 0;
    return DEFEAT_ReplaceElementPoint(point, gSelect->Record(0).ent);
}

// ---------------------------------------------------------------- hole centre

short QBFeatureXYZ(char (*texts)[255], const unsigned char*, unsigned char, short cancelled)
{
    if (cancelled || texts == nullptr || QBarEntity == nullptr || QBarEntity->GetNumDefPts() == 0)
        return 0;
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        // Blanks after a number are accepted and other trailing text is not: "12.5 " passes,
        // "12.5mm" is refused.
        xyz[i] = std::strtod(texts[i], &end);
        while (end != nullptr && (*end == ' ' || *end == '\t'))
            ++end;
        // An entry that is not a number keeps the centre where it is.
        if (end == texts[i] || (end != nullptr && *end != '\0')) {
            DLGC_PromptMessage(4, 0, text(kBadCentre).c_str());
            return 0;
        }
    }
    // All three entries have been read by now, so a bad one cannot leave the centre partly
    // changed. This write is provisional: DEFEAT_RelocateCentre picks the value up and restores
    // the old centre.
    QBarEntity->SetPts(0, Pt3D(xyz[0], xyz[1], xyz[2]));
    NewOption = 101;
    return 1;
}

short DEFEAT_MoveCentre(SolidClass* feature, const Pt3D& point, bool project)
{
    if (feature == nullptr || feature->GetNumDefPts() == 0)
        return 0;
    SolidClass* last = lastOf(feature);
    Pt3D at = point;
    double u = 0, v = 0;
    // Without projection the stored face reference is kept and both parameters are written as 0.
    long face = feature->data.firstRefId;
    if (project) {
        // The body before the feature is the preferred target, as the last body already contains
        // the feature's own shape. It serves only when there is no feature parent.
        SolidClass* onto = featureParentOf(feature);
        if (onto == nullptr)
            onto = last;
        // If no closest point is found, the function leaves before the command opens, with the
        // feature unchanged.
        if (onto == nullptr || !GEI_FindClosestPoint(onto, point, &at, &u, &v, &face))
            return 0;
    }
    FeatureCommand cmd(kRelocateUndo);
    // Recorded before the centre, face and parameters are overwritten, so the undo after a failed
    // regeneration restores all of them.
    feature->Undo(UNDO_MISC_DATA, 0);
    feature->Undo(UNDO_PTS, 0);
    if (last != nullptr)
        last->DrawAllWindows(4);
    feature->SetPts(0, at);
    feature->data.firstRefId = int32_t(face);
    feature->data.values[5] = u;
    feature->data.values[6] = v;
    FEATU_AttachFeatureClues(feature);
    cmd.close();
    feature->m_flags.SetRegenDue(1);
    LINK_SetRegenDue(1, feature);
    const bool ok = feature->Regen() > 0 && LINKUIO_RegenAll(1) != 0;
    if (!ok) {
        alert(text(kRelocateFailed), kRelocateTitle);
        UNDO_UndoCmd(1);
    }
    // The last body is drawn again after success and failure alike, as its display was changed
    // before the move.
    if (last != nullptr)
        last->DrawAllWindows(1);
    return ok ? 1 : 0;
}

short DEFEAT_RelocateCentre(SolidClass* feature)
{
    if (feature == nullptr || !isHoleOrBoss(feature->SubType()) || feature->GetNumDefPts() == 0)
        return 0;
    SolidClass* last = lastOf(feature);
    // Kept because a typed entry overwrites the centre in the feature while the pick is running.
    const Pt3D old = feature->GetPts(0);
    char labels[3][255] = {};
    for (int i = 0; i < 3; ++i)
        std::snprintf(labels[i], 255, "%s", text(134 + i).c_str());
    const double values[3] = {old.x, old.y, old.z};
    const unsigned char kinds[3] = {5, 6, 7};
    QBAR_Load(3, labels, values, kinds);
    // Entries reported as live are ignored, so the centre does not change while the user is still
    // typing.
    QBAR_Activate([](char (*texts)[255], const unsigned char* types, unsigned char edited, short live) {
        if (!live)
            QBFeatureXYZ(texts, types, edited, 0);
    }, 0);
    QBarEntity = feature;
    DLGC_PromptMessage(4, 0, text(feature->SubType() == 215 ? kBossPrompt : kHolePrompt).c_str());
    Pt3D picked = old;
    double u = 0, v = 0;
    long face = -1;
    short got = 0;
    if (last != nullptr) {
        // The flag covers exactly the time of the pick, which is what DEFEAT_HoleCentrePickWaiting
        // reports.
        gHoleCentrePick = true;
        got = SOLIDUIO_GetPtOnFace(last, face, 0, &picked, &u, &v);
        gHoleCentrePick = false;
    }
    short result = 0;
    if (NewOption == 101) {
        // Cleared once it has been read, so the value does not remain as a pending option.
        NewOption = 0;
        const Pt3D typed = feature->GetPts(0);
        // The old centre goes back before DEFEAT_MoveCentre records undo. With old (0,0,0) and
        // typed (5,0,0), undo would otherwise store (5,0,0) and could not return to the origin.
        feature->SetPts(0, old);
        result = DEFEAT_MoveCentre(feature, typed, true);
    } else if (NewOption == 0 && got) {
        // A picked point counts only when no other option came up during the pick.
        result = DEFEAT_MoveCentre(feature, picked, true);
    }
    // From here on QBFeatureXYZ finds no feature and returns 0, so a late entry cannot move this
    // one.
    QBarEntity = nullptr;
    QBAR_Activate(nullptr, 1);
    DLGC_PromptMessage(5, 0, nullptr);
    return result;
}
