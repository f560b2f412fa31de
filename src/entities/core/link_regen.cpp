// Marking dependants due and regenerating them in dependency order.
#include "entities/core/link_regen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/links.h"
#include "ui/dialog.h"

namespace {

// Strings entries: nothing selected, the dissolve confirmation, its title,
// the progress text, the failed-regeneration note and its title.
constexpr unsigned int kNothingSelected = 696;
constexpr unsigned int kDissolveFirst = 928;
constexpr unsigned int kDissolveSecond = 929;
constexpr unsigned int kDissolveTitle = 930;
constexpr unsigned int kRegenProgress = 931;
constexpr unsigned int kRegenFailed = 868;
constexpr unsigned int kRegenFailedTitle = 869;
constexpr unsigned int kPickSounds = 5167;

constexpr unsigned char kHistoryContainer = 53;
constexpr unsigned char kSketchSolid = 237;

std::string text(unsigned int entry)
{
    return SS != nullptr ? ISTR_Text(entry) : std::string();
}

bool sketchActive()
{
    return ENT_Hooks().sketchActive != nullptr && ENT_Hooks().sketchActive();
}

void indicator(bool lit)
{
    if (ENT_Hooks().regenIndicator != nullptr) ENT_Hooks().regenIndicator(lit);
}

// Whether anything is due, while a regeneration that has just found out
// shows it (-1 otherwise): the indicator's drawing asks LINK_UpdateNeeded,
// which would walk the whole document again, and drawing marks nothing.
int gKnownDue = -1;

// The indicator shown with the answer known to be `due`.
void indicatorKnowing(bool lit, bool due)
{
    gKnownDue = due ? 1 : 0;
    indicator(lit);
    gKnownDue = -1;
}

bool hasBody(EntData* e)
{
    return ENT_Hooks().hasKernelBody == nullptr || ENT_Hooks().hasKernelBody(e);
}

bool isRenderProps(const EntData* e)
{
    return e->m_flags.IsType(ENT_RENDER_PROPS) || e->m_flags.IsType(ENT_MODEL_RENDER_PROPS);
}

// A child that propagation would mark: render properties are never marked
// nor regenerated, so a history container holding only its materials has
// nothing to hand a mark on to and would stay due with nothing to clear it.
bool hasChildRecord(const EntData* e)
{
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->partner != nullptr && !isRenderProps(r->partner)) return true;
    return false;
}

// Whether propagation marks child d.
bool marksChild(EntData* d)
{
    if (isRenderProps(d)) return false;
    if (d->m_flags.IsType(ENT_SOLID) && d->m_flags.subType == kHistoryContainer) return hasChildRecord(d);
    if (d->m_flags.IsType(ENT_SOLID) && d->m_flags.subType == kSketchSolid && sketchActive()) return false;
    return true;
}

bool dueAndLive(const EntData* e)
{
    return !e->m_flags.deleted && e->m_flags.regenDue;
}

// A parent that is not due is regenerated when its kernel body is missing.
bool needsBody(EntData* p, EntData* e)
{
    switch (p->m_flags.type) {
    case ENT_FREEFORM_SURFACE:
        return !(p->m_flags.subType >= 50 && p->m_flags.subType <= 54) && !hasBody(p);
    case ENT_KERNEL_CURVE: {
        if (p->m_flags.subType != 1) return false;
        EntData* s = LINK_FirstPartnerOfKind(p, LINK_DIR_PARENT, LINK_EDGE_SURF);
        return s != nullptr && (s->m_flags.IsType(ENT_SOLID) || s->m_flags.IsType(ENT_FREEFORM_SURFACE)) &&
               !hasBody(s);
    }
    case ENT_SOLID:
        if (p->m_flags.subType == 205)
            return e->m_flags.IsType(ENT_SOLID) && e->m_flags.subType == 204 && !hasBody(e);
        return !hasBody(p);
    default:
        return false;
    }
}

struct KernelInterruptOff {
    KernelInterruptOff() : saved(ENT_State().kernelInterrupt) { ENT_State().kernelInterrupt = 0; }
    ~KernelInterruptOff() { ENT_State().kernelInterrupt = saved; }
    uint8_t saved;
};

void clearArea(EntData* e)
{
    if (e->CheckFlags()) e->DrawAllWindows(5);
}

}  // namespace

// Depth first over an explicit stack, in chain order: an entity is marked
// before its children are visited, so a cycle ends at an entity already due.
short LINK_SetRegenDue(short opt, EntData* e)
{
    QOZ_ASSERT(opt == 0 || opt == 1);
    if (opt != 1) opt = 0;
    EntInterfaceState& st = ENT_State();
    if (!st.linkRegenEnabled || e == nullptr || e->m_flags.deleted) return 0;
    if (e->m_flags.regenDue) return 1;
    bool changed = false;
    if (opt == 1) {
        e->m_flags.SetRegenDue(1);
        changed = true;
    }
    // An entity without dependants builds no stack: a generated curve's
    // one record names its owner, and a view's regeneration asks for each
    // of its curves.
    bool dependants = false;
    for (const SmartStruct* r = e->Links(); r != nullptr && !dependants; r = r->next)
        dependants = r->direction == LINK_DIR_CHILD && r->partner != nullptr;
    std::vector<const SmartStruct*> stack;
    if (dependants) stack.push_back(e->Links());
    while (!stack.empty()) {
        const SmartStruct*& cursor = stack.back();
        if (cursor == nullptr) {
            stack.pop_back();
            continue;
        }
        const SmartStruct* r = cursor;
        cursor = cursor->next;
        EntData* d = r->partner;
        if (r->direction != LINK_DIR_CHILD || d == nullptr || !marksChild(d)) continue;
        changed = true;
        if (d->m_flags.deleted || d->m_flags.regenDue) continue;
        d->m_flags.SetRegenDue(1);
        stack.push_back(d->Links());
    }
    if (!changed || st.linkBatchState == 2) return 1;
    if (!sketchActive()) indicator(true);
    if (st.linkBatchState == 1) st.linkBatchState = 2;
    return 1;
}

short LINK_UpdateNeeded(long* count)
{
    if (count != nullptr) *count = 0;
    if (thelist == nullptr) return 0;
    if (count == nullptr && gKnownDue >= 0) return static_cast<short>(gKnownDue);
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !dueAndLive(e)) continue;
        if (count == nullptr) return 1;
        ++n;
    }
    if (count != nullptr) *count = n;
    return n > 0 ? 1 : 0;
}

short LINKUIO_MarkBadRegens()
{
    if (thelist == nullptr) return 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e != nullptr && e->m_flags.IsType(ENT_SOLID) && e->m_flags.regenDue) {
            indicator(true);
            return 1;
        }
    }
    return 0;
}

short LINK_RegenUpdateParents(EntData* e)
{
    if (e == nullptr || e->m_flags.deleted) return 1;
    e->m_flags.SetBitFlag(FLAG_RegenGuard);
    // The parents in chain order, up to the first record without a partner,
    // taken in one walk: a sketch has as many parents as curves, and asking
    // for the n-th parent each time would make the walk grow with their
    // square. A parent's Regen may change the chain; the list is what the
    // chain held when the walk began.
    std::vector<EntData*> parents;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || !LINK_KindAccepts(r, LINK_ALL, false)) continue;
        if (r->partner == nullptr) break;
        parents.push_back(r->partner);
    }
    for (EntData* p : parents) {
        if (p->m_flags.deleted || p->m_flags.ChkBitFlag(FLAG_RegenGuard, 1)) continue;
        if (p->m_flags.IsType(ENT_FREEFORM_SURFACE) && p->m_flags.subType == 36) {
            EntData* q = nullptr;
            for (long m = 1; LINK_GetPLink(p->Links(), LINK_ALL, m, &q); ++m) {
                EntData* sketch = LINK_FirstPartnerOfKind(q, LINK_DIR_CHILD, LINK_SKETCH);
                if (sketch != nullptr && sketch->m_flags.regenDue && !sketch->Regen()) break;
            }
        }
        if (p->m_flags.regenDue || needsBody(p, e)) {
            if (!p->Regen()) {
                e->m_flags.ClrBitFlag(FLAG_RegenGuard);
                return 0;
            }
        }
    }
    e->m_flags.ClrBitFlag(FLAG_RegenGuard);
    return 1;
}

// Entities whose Regen failed, or whose parents could not be brought up to
// date, stay due after the pass and keep the indicator lit: their geometry
// is not up to date.
short LINKUIO_RegenAll(short reportFailures)
{
    if (globals == nullptr) return 1;
    const EntHooks& h = ENT_Hooks();
    EntInterfaceState& st = ENT_State();
    KernelInterruptOff interruptOff;
    long total = 0;
    LINK_UpdateNeeded(&total);
    if (h.resetCurrentWindow != nullptr) h.resetCurrentWindow();
    st.linkBatchState = 1;
    short result = 1;
    bool solidDone = false;
    bool redraw = false;
    std::vector<EntData*> leftDue;
    if (total > 0 && thelist != nullptr) {
        if (sketchActive()) {
            result = h.resolveSketch != nullptr ? h.resolveSketch() : 1;
        } else {
            for (EntListElement* el = thelist->GetFirst(); el != nullptr && result == 1; el = el->Next()) {
                EntData* e = el->Data();
                if (e == nullptr) continue;
                e->m_flags.scratchMark = 0;
                if (!e->m_flags.IsType(ENT_SOLID) || e->m_flags.subType == kSketchSolid) continue;
                if (dueAndLive(e)) {
                    solidDone = true;
                    if (h.regenFeatureTree != nullptr && !h.regenFeatureTree(e)) result = 0;
                } else {
                    e->m_flags.SetRegenDue(0);
                }
            }
            if (solidDone)
                for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
                    EntData* e = el->Data();
                    if (e != nullptr && e->m_flags.IsType(ENT_SOLID) && e->m_flags.regenDue && e->m_flags.scratchMark)
                        e->m_flags.SetRegenDue(0);
                }
            if (result == 1) {
                long counter = 1;
                for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
                    EntData* e = el->Data();
                    if (e == nullptr || !dueAndLive(e)) continue;
                    if (!LINK_RegenUpdateParents(e)) {
                        leftDue.push_back(e);
                        continue;
                    }
                    if (h.showStatus != nullptr) {
                        char name[256] = "";
                        e->GetName(name, sizeof name);
                        h.showStatus((text(kRegenProgress) + name).c_str(), total, counter);
                    }
                    const bool inView = h.inActiveDrawingView != nullptr && h.inActiveDrawingView(e);
                    if (e->CheckFlags()) {
                        if (inView) e->DrawAllWindows(5);
                        else redraw = true;
                    }
                    const short ok = e->Regen();
                    if (inView) clearArea(e);
                    ++counter;
                    if (!ok) {
                        leftDue.push_back(e);
                        if (reportFailures) result = 0;
                    }
                }
            }
        }
    }
    if ((solidDone || redraw) && h.redrawDrawingView != nullptr) h.redrawDrawingView();
    // With nothing due, nothing has run since the count.
    if (total == 0) indicatorKnowing(false, false);
    else indicator(false);
    st.linkBatchState = 0;
    if (h.showStatus != nullptr) h.showStatus(nullptr, 0, 0);
    if (h.featuresFromSelection != nullptr) h.featuresFromSelection(1);
    if (result == 1 && thelist != nullptr) {
        bool cleared = false;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || !e->m_flags.regenDue) continue;
            if (std::find(leftDue.begin(), leftDue.end(), e) != leftDue.end()) continue;
            e->m_flags.SetRegenDue(0);
            cleared = true;
        }
        // Every mark is cleared but those left due, which are marked again
        // below.
        if (cleared && leftDue.empty()) indicatorKnowing(false, false);
        else if (cleared) indicator(false);
    } else if (result == 0) {
        LINKUIO_MarkBadRegens();
    }
    for (EntData* e : leftDue) e->m_flags.SetRegenDue(1);
    if (!leftDue.empty()) indicator(true);
    return result;
}

void LINKUIO_RegenList(bool all)
{
    KernelInterruptOff interruptOff;
    if (ENT_Hooks().resetCurrentWindow != nullptr) ENT_Hooks().resetCurrentWindow();
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags()) continue;
        if (all) {
            e->Regen();
            e->DrawAllWindows(5);
        } else if (e->m_flags.regenDue && !e->m_flags.IsType(ENT_FREEFORM_SURFACE) && !e->m_flags.IsType(ENT_SOLID)) {
            e->DrawAllWindows(5);
            e->Regen();
            clearArea(e);
        }
    }
}

namespace {

void dissolveSelection()
{
    const EntHooks& h = ENT_Hooks();
    if (h.selectedCount == nullptr || h.selectedCount() == 0) {
        DLGC_PromptMessage(1, 2, text(kNothingSelected).c_str());
        return;
    }
    const std::string message = text(kDissolveFirst) + "\n" + text(kDissolveSecond);
    if (h.confirm == nullptr || !h.confirm(message.c_str(), text(kDissolveTitle).c_str())) return;
    if (h.notifySelect != nullptr) h.notifySelect(1);
    if (thelist != nullptr) {
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e == nullptr || !e->CheckFlags() || !e->m_flags.selected) continue;
            EntData* container = h.makeHistoryContainer != nullptr ? h.makeHistoryContainer(e) : nullptr;
            if (container != nullptr) {
                SmartStruct* mine = LINK_GetLinkFromParent(container, e, LINK_SOLID_HISTORY);
                SmartStruct* theirs = LINK_GetLinkFromParent(e, container, LINK_SOLID_HISTORY);
                // Unlinked here and freed: the caller of the unlink keeps them.
                if (mine != nullptr && LINK_RemoveLink(e, mine)) LINK_FreeRecord(mine);
                if (theirs != nullptr && LINK_RemoveLink(container, theirs)) LINK_FreeRecord(theirs);
            }
            e->RemoveLinks(0, 1);
            if (container != nullptr) LINK_AddPCLink(e, container, LINK_SOLID_HISTORY, 0, 1);
        }
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e != nullptr && e->m_flags.IsType(ENT_SOLID) && e->m_flags.ownerKind != 0 &&
                h.removeDataOnlySolids != nullptr)
                h.removeDataOnlySolids(e);
        }
    }
    if (h.notifySelect != nullptr) h.notifySelect(2);
    if (h.clearUndo != nullptr) h.clearUndo();
}

void playPickedSounds()
{
    const EntHooks& h = ENT_Hooks();
    DLGC_PromptMessage(1, 0, text(kPickSounds).c_str());
    if (h.pickEntities == nullptr || !h.pickEntities() || thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e != nullptr && e->CheckFlags() && e->m_flags.selected) LINK_Activate(e);
    }
}

}  // namespace

void LINK_uio(short option)
{
    if (option == 5) dissolveSelection();
    else if (option == 10) playPickedSounds();
    else if (ENT_Hooks().notImplemented != nullptr) ENT_Hooks().notImplemented();
}

short LINK_Activate(EntData* e)
{
    if (e == nullptr || !e->m_flags.IsType(ENT_SOUND)) return 0;
    if (ENT_Hooks().playSound != nullptr) ENT_Hooks().playSound(e);
    return 1;
}

void LINKUIO_RegenCommand()
{
    if (!LINKUIO_RegenAll(1) && ENT_Hooks().alertNote != nullptr)
        ENT_Hooks().alertNote(text(kRegenFailed).c_str(), text(kRegenFailedTitle).c_str());
    ENTLIST_Check(0);
}
