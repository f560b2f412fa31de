// Applying recorded commands: undo walks a command's actions from the first
// to the last and each restores what it saved, exchanging it with what
// stands now, so that redo, applying the same actions again, repeats the
// command; then the due entities are regenerated once.
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"

namespace {

constexpr const char* kTrace = "Trace_Undo";

void trace(const char* text) { MSGLOG_AddTrace(kTrace, text, __FILE__, __LINE__); }

bool displayable(const EntData* e) { return e->CheckFlags(); }

// Clears the entity's area in every window when it is on show (or always).
void erase(EntData* e, bool always = false)
{
    if (always || displayable(e)) e->DrawAllWindows(5);
}

void markRedraw(EntData* e) { e->m_flags.displayed = 1; }

// A reversed direction is its own inverse: undo and redo reverse it again.
void reverseDirection(EntData* e)
{
    e->ChangeDirection();
    e->Regen();
    erase(e, true);
}

void notifySelect(short phase)
{
    if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(phase);
}

// The regeneration batch: the link engine refreshes the menus once in it.
struct RegenBatch {
    RegenBatch() { ENT_State().linkBatchState = 1; }
    ~RegenBatch() { ENT_State().linkBatchState = 0; }
};

// The display bit that flag kinds 7 and 8 (points), 12 and 13 (directions)
// and 16 and 17 (curvature) show and hide.
unsigned char displayBitOf(UndoFlagType kind)
{
    if (kind == 7 || kind == 8) return DISPLAY_ShowPoints;
    if (kind == 12 || kind == 13) return DISPLAY_ShowDirection;
    return DISPLAY_ShowCurvature;
}

// A solid that comes or goes changes which body is its part's last: the
// part's history container, which shows the last body, is rebuilt after
// the command.
void markContainerDue(EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_SOLID || ENT_Hooks().historyContainer == nullptr) return;
    if (EntData* container = ENT_Hooks().historyContainer(e); container != nullptr && container != e)
        LINK_SetRegenDue(1, container);
}

bool samePoints(const Pt3D* a, const Pt3D* b, long n)
{
    for (long i = 0; i < n; ++i) {
        const Pt3D d = a[i] - b[i];
        if (!(std::fabs(d.x) < 1e-6 && std::fabs(d.y) < 1e-6 && std::fabs(d.z) < 1e-6)) return false;
    }
    return true;
}

} // namespace

// ---- the actions ----

short UndoAct::RestorePoints()
{
    EntData* e = saveEnt;
    if (e == nullptr) return 0;
    const long current = e->AllocatedPts() ? e->GetNumDefPts() : 0;
    if (savedPts == nullptr && current == 0) return 0;
    if (savedPts != nullptr && numPts == current && samePoints(savedPts.get(), e->AccessPts(-99), current)) return 1;
    EntData* member = nullptr;
    erase(e, !displayable(e) && LINK_GetCLink(e->Links(), LINK_GROUP, 1, &member));
    if (savedPts != nullptr || numPts == 0) {
        // Exchange: the points as they stand take the saved ones' place.
        UndoBlock<Pt3D> now;
        if (current > 0) {
            now.reset(static_cast<Pt3D*>(UNDO_AllocBlock(static_cast<long>(current * sizeof(Pt3D)))));
            if (now == nullptr) return 0;
            std::memcpy(now.get(), e->AccessPts(-99), static_cast<size_t>(current) * sizeof(Pt3D));
        }
        e->AssignPts(savedPts.get(), numPts);
        savedPts = std::move(now);
        numPts = current;
        const unsigned char deleted = e->m_flags.deleted;
        e->m_flags.deleted = 0;
        LINK_SetRegenDue(1, e);
        e->m_flags.deleted = deleted;
    }
    erase(e);
    markRedraw(e);
    return 1;
}

short UndoAct::RestoreFlags()
{
    EntData* e = saveEnt;
    if (e == nullptr || savedFlags == nullptr) return 0;
    erase(e);
    // The restored flags come back unselected; a selected entity leaves the
    // selection table first, so that the table and the flags agree.
    if (e->m_flags.selected != 0 && ENT_Hooks().deselectOne != nullptr) ENT_Hooks().deselectOne(e, 0, 1, 1);
    auto now = std::make_unique<FlagData>(e->m_flags);
    const unsigned char resolution = e->m_flags.resolution;
    const RGB8 colour = e->m_flags.pen.GetRGB();
    e->ChangeLayer(savedFlags->layerId, e);
    savedFlags->selected = 0;
    e->SetFlags(*savedFlags);
    // The lists keep the layer, deleted state and owner of their entities.
    e->StandingChanged();
    savedFlags = std::move(now);
    if (e->m_flags.resolution != resolution) e->SetResolution(e->m_flags.resolution);
    const RGB8 restored = e->m_flags.pen.GetRGB();
    if (!(restored == colour) && e->m_flags.type != ENT_GROUP) e->Color(restored);
    erase(e, e->m_flags.groupSubType != 0);
    markRedraw(e);
    return 1;
}

void UndoAct::SetChildDeletePendingRedo(EntData* parent)
{
    // Depth first over the ordinary and feature children; each child is
    // named once, however often the command is undone.
    std::vector<EntData*> stack{parent};
    while (!stack.empty()) {
        EntData* p = stack.back();
        stack.pop_back();
        for (const SmartStruct* r = p->Links(); r != nullptr; r = r->next) {
            if (r->direction != LINK_DIR_CHILD || r->partner == nullptr) continue;
            if (r->linkClass != LINK_CLASS_ORDINARY && r->linkClass != LINK_CLASS_HISTORY) continue;
            if (!command->m_redoDeleted.insert(r->partner).second) continue;
            UndoAct* a = CreateAction(UNDO_REDO_DELETE, command);
            if (a == nullptr) return;
            a->otherEnt = r->partner;
            stack.push_back(r->partner);
        }
    }
}

short UndoAct::RestoreRemove()
{
    EntData* e = otherEnt;
    if (e == nullptr) return 0;
    e->SetSelectPIds(0, nullptr, 1);
    erase(e);
    e->SetDeleted(2);
    if (UNDO_Hooks().updateAfterDelete != nullptr) UNDO_Hooks().updateAfterDelete(e, 2, 0);
    if ((flagType & UNDO_RemoveKeepChildren) == 0) {
        LINK_SetChildDeletePending(e, 0, 0);
        SetChildDeletePendingRedo(e);
        markContainerDue(e);
    }
    return 1;
}

short UndoAct::RedoRemove()
{
    EntData* e = otherEnt;
    if (e == nullptr) return 0;
    e->SetDeleted(0);
    if (UNDO_Hooks().updateAfterDelete != nullptr) UNDO_Hooks().updateAfterDelete(e, 0, 0);
    markContainerDue(e);
    erase(e);
    return 1;
}

short UndoAct::RestoreXForm()
{
    EntData* e = saveEnt;
    if (e == nullptr) return 0;
    erase(e);
    e->Modify(2, command->m_transform, nullptr);
    e->CalcDisplayPts(1, 0);
    erase(e);
    markRedraw(e);
    return 1;
}

short UndoAct::RestoreWhichFlag()
{
    EntData* e = saveEnt;
    if (e == nullptr) return 0;
    FlagData& f = e->m_flags;
    bool redraw = true;
    switch (flagType) {
    case 1:
        e->SetDeleted(0);
        markContainerDue(e);
        break;
    case 2: e->SetOwnerKind(0); break;
    case 3: f.shown = 1; break;
    case 8:
    case 13:
    case 17: f.displayFlags |= displayBitOf(flagType); break;
    case 4:
        erase(e);
        f.shown = 0;
        redraw = false;
        break;
    case 7:
    case 12:
    case 16:
        erase(e);
        f.displayFlags &= static_cast<unsigned char>(~displayBitOf(flagType));
        break;
    case 5:
        erase(e);
        e->SetOwnerKind(1);
        f.displayed = 0;
        return 1;
    case 6:
        f.selected = 1;
        if (displayable(e) && ENT_Hooks().selectOne != nullptr) ENT_Hooks().selectOne(e, 0, 1, 1);
        break;
    case 9: reverseDirection(e); break;
    case 10: {
        // Exchanged, so that redo gives back the sub-type the command made.
        const long now = f.subType;
        f.subType = static_cast<unsigned char>(savedValue);
        savedValue = now;
        return 1;
    }
    case 11: {
        const long now = e->LayerId();
        erase(e);
        e->SetLayerId(static_cast<uint16_t>(savedValue));
        savedValue = now;
        break;
    }
    case 14: {
        // The transparency switch: exchanged, as the sub-type is.
        const long now = e->m_transparent;
        e->m_transparent = static_cast<unsigned char>(savedValue);
        savedValue = now;
        break;
    }
    case 15: {
        // A clip plane's clip byte goes back to what it was.
        unsigned char* clip = UNDO_Hooks().clipPlaneByte != nullptr ? UNDO_Hooks().clipPlaneByte(e) : nullptr;
        if (clip == nullptr) return 0;
        *clip = static_cast<unsigned char>(savedValue);
        break;
    }
    default:
        return 0;
    }
    erase(e);
    if (redraw) markRedraw(e);
    return 1;
}

short UndoAct::RedoWhichFlag()
{
    EntData* e = saveEnt;
    if (e == nullptr) return 0;
    FlagData& f = e->m_flags;
    switch (flagType) {
    case 1:
        erase(e);
        e->SetDeleted(2);
        markContainerDue(e);
        break;
    case 2:
        erase(e);
        e->SetOwnerKind(1);
        break;
    case 3:
        erase(e);
        f.shown = 0;
        break;
    case 4:
        f.shown = 1;
        erase(e);
        break;
    case 5:
        e->SetOwnerKind(0);
        f.displayed = 1;
        erase(e);
        break;
    case 6:
        f.selected = 0;
        if (displayable(e) && ENT_Hooks().deselectOne != nullptr) ENT_Hooks().deselectOne(e, 0, 1, 1);
        break;
    case 7:
    case 12:
    case 16:
        f.displayFlags |= displayBitOf(flagType);
        erase(e);
        break;
    case 8:
    case 13:
    case 17:
        f.displayFlags &= static_cast<unsigned char>(~displayBitOf(flagType));
        erase(e);
        markRedraw(e);
        break;
    case 9: reverseDirection(e); break;
    case 10:
    case 11:
    case 14:
        // The value the undo before took away, exchanged back.
        return RestoreWhichFlag();
    case 15: {
        // The clip byte inverted again, as the command left it.
        unsigned char* clip = UNDO_Hooks().clipPlaneByte != nullptr ? UNDO_Hooks().clipPlaneByte(e) : nullptr;
        if (clip == nullptr) return 0;
        *clip = *clip != 0 ? 0 : 1;
        erase(e);
        markRedraw(e);
        break;
    }
    default:
        return 0;
    }
    return 1;
}

short UndoAct::RestoreMiscData()
{
    trace("RestoreMiscData");
    EntData* e = saveEnt;
    if (e == nullptr || miscData == nullptr || restoreFunc == nullptr) return 0;
    erase(e);
    if (miscSwaps) {
        const short swapped = restoreFunc(e, reinterpret_cast<long*>(miscData.get()), miscSize);
        erase(e);
        markRedraw(e);
        return swapped;
    }
    // The class data as it stands first, taken through the entity's own
    // recorder, so that the next application puts it back.
    UndoList* list = command->m_list;
    list->m_capture = this;
    list->m_captured.reset();
    list->m_capturedSize = 0;
    list->m_capturedRestore = nullptr;
    list->m_capturedRelease = nullptr;
    e->Undo(UNDO_MISC_DATA, 0);
    list->m_capture = nullptr;
    restoreFunc(e, reinterpret_cast<long*>(miscData.get()), miscSize);
    // What the block still owns after the restore goes with it: nothing
    // when the callback took the saved data over, the state it replaced
    // when the callback exchanged the two.
    releaseMisc();
    // The state taken first replaces the block, with the restore and
    // release it was recorded with; without one the action has nothing
    // left to apply.
    miscData = std::move(list->m_captured);
    miscSize = miscData != nullptr ? list->m_capturedSize : 0;
    restoreFunc = miscData != nullptr ? list->m_capturedRestore : nullptr;
    freeFunc = miscData != nullptr ? list->m_capturedRelease : nullptr;
    list->m_capturedSize = 0;
    list->m_capturedRestore = nullptr;
    list->m_capturedRelease = nullptr;
    erase(e);
    markRedraw(e);
    return 1;
}

short UndoAct::RestoreLinks()
{
    EntData* e = saveEnt;
    if (e == nullptr || !linksSaved) return 0;
    if (!curLinksTaken) {
        curLinks = CopyLinks(e->Links());
        curLinksTaken = true;
    }
    FreeLinks(e->Links());
    e->SetLinks(CopyLinks(copyLinks));
    std::swap(copyLinks, curLinks);
    markRedraw(e);
    return 1;
}

short UndoAct::RestoreUnGroup()
{
    EntData* group = saveEnt;
    EntData* member = otherEnt;
    if (group == nullptr || member == nullptr) return 0;
    LINK_AddPCLink(member, group, LINK_GROUP, 0, LINK_CLASS_ORDINARY);
    member->m_flags.groupSubType = group->m_flags.subType;
    member->m_flags.selected = 0;
    member->SetOwnerKind(2);
    return 1;
}

short UndoAct::RedoUnGroup()
{
    EntData* group = saveEnt;
    EntData* member = otherEnt;
    if (group == nullptr || member == nullptr) return 0;
    LINK_RemovePCLink(member, group);
    member->m_flags.groupSubType = 0;
    member->SetOwnerKind(0);
    member->m_flags.displayed = 1;
    erase(member);
    return 1;
}

short UndoAct::RestoreReplaceLinks()
{
    if (saveEnt == nullptr || otherEnt == nullptr) return 0;
    LINK_ReplaceLinks(otherEnt, saveEnt);
    std::swap(saveEnt, otherEnt);
    return 1;
}

short UndoAct::RestoreView()
{
    ViewClass* noted = curDrawView;
    const long kind = noted != nullptr ? noted->m_flags.subType : 0;
    VIEW_SetCurview(1, savedValue, nullptr);
    ENTLIST_AssignObjectUpdate(1);
    VIEW_UpdateMenu();
    if (WINDOW_Hooks().trackballExists != nullptr && WINDOW_Hooks().trackballExists() &&
        WINDOW_Hooks().trackballUpdate != nullptr)
        WINDOW_Hooks().trackballUpdate(1);
    saveEnt = noted;
    savedValue = kind;
    return 1;
}

short UndoAct::RestoreLayerVisible()
{
    if (layerId == 0 || layerlist == nullptr) return 0;
    // The state before the undo is kept for redo.
    const bool visible = layerlist->IsVisible(layerId);
    layerlist->SetVisible(layerId, 1);
    savedValue = visible ? 1 : 0;
    return 1;
}

short UndoAct::RestoreLayerWork()
{
    if (layerId == 0 || layerlist == nullptr) return 0;
    const uint16_t work = layerlist->GetWork();
    layerlist->SetWork(layerId);
    savedValue = work;
    return 1;
}

short UndoAct::RestoreLayerRemove()
{
    if (layerId == 0 || layerlist == nullptr) return 0;
    // Taken out whole, its entities left to their own actions, so that redo
    // can put the same layer back.
    branch = layerlist->DetachBranch(layerId);
    if (branch == nullptr) return 0;
    LAYER_NotifyChange(2, 1);
    return 1;
}

short UndoAct::RedoLayerRemove()
{
    if (branch == nullptr || layerlist == nullptr) return 0;
    if (!layerlist->AttachBranch(branch)) {
        MSGLOG_AddErrorMsg("A layer could not be put back: its place is taken", __FILE__, __LINE__);
        return 0;
    }
    LAYER_NotifyChange(1, 1);
    return 1;
}

short UndoAct::RestoreCopy()
{
    EntData* curve = saveEnt;
    if (curve == nullptr || otherEnt == nullptr) return 0;
    erase(curve);
    // The curve as it stood before the command's other actions ran (their
    // points restore would otherwise leak into it) is kept for the next
    // application.
    EntData* now = pendingCopy;
    pendingCopy = nullptr;
    curve->Copy(otherEnt);
    delete otherEnt;
    otherEnt = now;
    erase(curve);
    markRedraw(curve);
    return 1;
}

short UndoAct::RedoLayerVisible()
{
    if (layerId == 0 || layerlist == nullptr) return 0;
    layerlist->SetVisible(layerId, static_cast<short>(savedValue));
    return 1;
}

short UndoAct::RedoLayerWork()
{
    if (layerId == 0 || layerlist == nullptr || savedValue == 0) return 0;
    layerlist->SetWork(static_cast<uint16_t>(savedValue));
    return 1;
}

short UndoAct::RestoreOrder()
{
    if (thelist == nullptr || miscData == nullptr) return 0;
    const long count = miscSize / long(sizeof(EntData*));
    std::vector<EntData*> saved(static_cast<size_t>(count));
    std::memcpy(saved.data(), miscData.get(), size_t(count) * sizeof(EntData*));
    // The order as it stands goes into the action first, so that the next
    // application puts it back.
    std::vector<EntData*> current;
    current.reserve(size_t(thelist->Count()));
    thelist->ForEachData([&](EntData* e) { current.push_back(e); });
    const long bytes = long(current.size() * sizeof(EntData*));
    UndoBlock<unsigned char> block(static_cast<unsigned char*>(UNDO_AllocBlock(bytes)));
    if (block == nullptr && bytes > 0) return 0;
    if (!current.empty()) std::memcpy(block.get(), current.data(), current.size() * sizeof(EntData*));
    // Each recorded entity still listed goes to the tail in turn; entities
    // the list gained since (none, while commands are taken back in order)
    // end up before them.
    std::unordered_set<const EntData*> listed(current.begin(), current.end());
    for (EntData* e : saved) {
        if (listed.count(e) == 0) continue;
        thelist->Remove(e);
        thelist->Insert(e);
    }
    miscData = std::move(block);
    miscSize = long(current.size() * sizeof(EntData*));
    return 1;
}

short UndoAct::SwapDocData()
{
    if (docSwap == nullptr || miscData == nullptr) return 0;
    docSwap(miscData.get(), miscSize);
    return 1;
}

// One row per action kind: its trace, what undo and redo do, and whether
// applying it asks for a repaint of the view.
struct UndoAct::Row {
    const char* name;
    short (UndoAct::*undo)();
    short (UndoAct::*redo)();
    bool repaint;
};

const UndoAct::Row& UndoAct::rowOf(UndoActionType type)
{
    static const Row rows[UNDO_MAX_ACTION_TYPE] = {
        {"Default <Ignored>", nullptr, nullptr, false},
        {"UNDO_PTS", &UndoAct::RestorePoints, &UndoAct::RestorePoints, false},
        {"UNDO_FLAGS", &UndoAct::RestoreFlags, &UndoAct::RestoreFlags, false},
        {"UNDO_REMOVE", &UndoAct::RestoreRemove, &UndoAct::RedoRemove, false},
        {"UNDO_XFORM", &UndoAct::RestoreXForm, &UndoAct::RestoreXForm, false},
        {"UNDO_FLAG", &UndoAct::RestoreWhichFlag, &UndoAct::RedoWhichFlag, false},
        {"UNDO_MISC_DATA", &UndoAct::RestoreMiscData, &UndoAct::RestoreMiscData, false},
        {"UNDO_LINKS", &UndoAct::RestoreLinks, &UndoAct::RestoreLinks, false},
        {"UNDO_UNGROUP", &UndoAct::RestoreUnGroup, &UndoAct::RedoUnGroup, false},
        {"UNDO_REPLACE_LINKS", &UndoAct::RestoreReplaceLinks, &UndoAct::RestoreReplaceLinks, false},
        {"UNDO_VIEW", &UndoAct::RestoreView, &UndoAct::RestoreView, true},
        {"UNDO_REDO_DELETE", &UndoAct::Ignored, &UndoAct::RedoRemove, false},
        {"UNDO_LAYER_VISIBLE", &UndoAct::RestoreLayerVisible, &UndoAct::RedoLayerVisible, false},
        {"UNDO_LAYER_WORK", &UndoAct::RestoreLayerWork, &UndoAct::RedoLayerWork, false},
        {"UNDO_LAYER_REMOVE", &UndoAct::RestoreLayerRemove, &UndoAct::RedoLayerRemove, false},
        {"UNDO_ACURVE_COPY", &UndoAct::RestoreCopy, &UndoAct::RestoreCopy, false},
        {"UNDO_LAYER_RESTORE", &UndoAct::RedoLayerRemove, &UndoAct::RestoreLayerRemove, false},
        {"UNDO_ORDER", &UndoAct::RestoreOrder, &UndoAct::RestoreOrder, true},
        {"UNDO_DOC_DATA", &UndoAct::SwapDocData, &UndoAct::SwapDocData, false},
    };
    return type > UNDO_MIN_ACTION_TYPE && type < UNDO_MAX_ACTION_TYPE ? rows[type] : rows[0];
}

short UndoAct::apply(bool forward, short* repaintNeeded)
{
    if (!QOZ_CHECK(repaintNeeded)) return 0;
    trace(forward ? "RedoAction..." : "UndoAction...");
    const Row& row = rowOf(type);
    trace(row.name);
    short (UndoAct::*step)() = forward ? row.redo : row.undo;
    if (step == nullptr) return 0;
    if (row.repaint) *repaintNeeded = 1;
    return (this->*step)();
}

short UndoAct::UndoAction(short* repaintNeeded)
{
    if (!QOZ_CHECK(command == command->List()->TopUndoCmd())) return 0;
    return apply(false, repaintNeeded);
}

short UndoAct::RedoAction(short* repaintNeeded)
{
    if (!QOZ_CHECK(command == command->List()->TopRedoCmd())) return 0;
    return apply(true, repaintNeeded);
}

void UndoAct::SetRegenDueRestoreLinks()
{
    if (type == UNDO_LINKS && saveEnt != nullptr) LINK_SetRegenDue(1, saveEnt);
}

// ---- commands ----

void UndoCmd::InvertTransform()
{
    Matrix4 inverse;
    if (!MAT_InverseMatrix(m_transform, &inverse)) inverse.ResetMatrix();
    switch (inverse.Type()) {
    case MAT_TYPE_TRANSLATION:
        break;
    case MAT_TYPE_SCALING:
        inverse.Scale(m_transform.Scale() != 0.0 ? 1.0 / m_transform.Scale() : 1.0);
        inverse.Origin(m_transform.Origin());
        break;
    default:
        inverse.Type(MAT_TYPE_INVERSE);
        break;
    }
    m_transform = inverse;
}

void UndoCmd::takeCurveCopies()
{
    Matrix4 identity;
    for (UndoAct* a = m_first; a != nullptr; a = a->next)
        if (a->type == UNDO_ACURVE_COPY && a->saveEnt != nullptr && a->otherEnt != nullptr) {
            delete a->pendingCopy;
            a->pendingCopy = a->saveEnt->Copy(identity);
        }
}

short UndoCmd::UndoActions(short* repaintNeeded)
{
    takeCurveCopies();
    RegenBatch batch;
    // Actions appended meanwhile (the children to bring back on redo) are
    // visited too; they do nothing on undo.
    for (UndoAct* a = m_first; a != nullptr; a = a->next) a->UndoAction(repaintNeeded);
    return 1;
}

short UndoCmd::RedoActions(short* repaintNeeded)
{
    takeCurveCopies();
    RegenBatch batch;
    for (UndoAct* a = m_first; a != nullptr; a = a->next) a->RedoAction(repaintNeeded);
    return 1;
}

void UndoCmd::SetRegenDueRestoreLinks()
{
    RegenBatch batch;
    for (UndoAct* a = m_first; a != nullptr; a = a->next) a->SetRegenDueRestoreLinks();
}

// ---- the list ----

void UndoList::finishApplying(UndoCmd*, short repaint)
{
    LINKUIO_RegenAll(0);
    ENTLIST_UpdateWindowExtents(1);
    if (globals != nullptr) globals->extentsChanged = 1;
    if (repaint && curDrawView != nullptr) {
        const short mode = RenderOptions != nullptr ? RenderOptions->staticMode : 1;
        curDrawView->Repaint(mode, 1, 1, nullptr);
    }
    WINDOW_SetFileChanged(1);
    notifySelect(2);
}

short UndoList::applyActions(UndoCmd* command, bool forward)
{
    short repaint = 0;
    notifySelect(1);
    // What the actions run records nothing.
    m_applying = true;
    if (forward) command->RedoActions(&repaint);
    else command->UndoActions(&repaint);
    m_applying = false;
    return repaint;
}

void UndoList::PerformUndo(short options)
{
    if (!QOZ_CHECK(m_topUndo)) return;
    trace("PerformUndo");
    UndoCmd* command = m_topUndo;
    const short repaint = applyActions(command, false);
    PopUndo();
    SetUndoMenu(0);
    command->SetRegenDueRestoreLinks();
    if (command->m_okayToRedo == 0 || (options & 1) != 0) {
        ClearRedo();
        UndoCmd::DeleteCommand(command);
    } else {
        if (command->HasActionType(UNDO_XFORM)) command->InvertTransform();
        PushRedo(command);
        SetRedoMenu(0);
    }
    finishApplying(command, repaint);
    QOZ_ASSERT(Invariant());
}

void UndoList::PerformRedo(short)
{
    if (!QOZ_CHECK(m_topRedo)) return;
    trace("PerformRedo");
    UndoCmd* command = m_topRedo;
    const short repaint = applyActions(command, true);
    PopRedo();
    SetRedoMenu(0);
    command->SetRegenDueRestoreLinks();
    if (command->HasActionType(UNDO_XFORM)) command->InvertTransform();
    PushUndo(command);
    SetUndoMenu(0);
    finishApplying(command, repaint);
    QOZ_ASSERT(Invariant());
}

// ---- the Edit menu's commands ----

namespace {

// The dialogs that follow the document after undo or redo; the document's
// extents, left invalid by the application, are taken again when next read.
void afterEditCommand()
{
    if (LAYER_Hooks().selectMaskUpdate != nullptr) LAYER_Hooks().selectMaskUpdate(7);
    if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
}

} // namespace

void UNDO_UndoCmd(short discard)
{
    if (undo == nullptr || undo->UndoStackIsEmpty() || undo->Applying()) return;
    undo->PerformUndo(discard);
    afterEditCommand();
}

void UNDO_RedoCmd(short options)
{
    if (undo == nullptr || undo->RedoStackIsEmpty() || undo->Applying()) return;
    undo->PerformRedo(options);
    afterEditCommand();
}
