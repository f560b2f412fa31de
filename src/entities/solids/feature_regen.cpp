// Regeneration of whole feature histories, history copies and the
// preparation of a solid for losing its history.
#include "entities/solids/feature_regen.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/assertion.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "ui/message_box.h"

namespace {

constexpr const char* kSource = "cad_entities/core/featutils";
constexpr unsigned char kContainer = 53;
// FEATU_RegenTree does not count a solid of this sub-type as needing work just because it has no
// body; it must be flagged as due.
constexpr unsigned char kSplitResult = 205;

// Strings entries of the module's texts.
constexpr unsigned kProgress = 931;
constexpr unsigned kErrorTitle = 4633;
constexpr unsigned kReplayTitle = 5017;
constexpr unsigned kReplayStep = 5018;
constexpr unsigned kReorderFailed = 5174;
constexpr unsigned kIdsLost = 5175;
constexpr unsigned kSuppressFailed = 5176;
constexpr unsigned kRegenFailed = 5177;

// Empty while SS is null, so messages can still be put together from names alone.
std::string text(unsigned entry) { return SS != nullptr ? ISTR_Text(entry) : std::string(); }

bool hasBody(const EntData* e) { return GEI_GetEntity(e) != nullptr; }

std::string nameOf(EntData* e)
{
    if (e == nullptr) return std::string();
    char name[256] = "";
    e->GetName(name, sizeof name);
    return name;
}

// A null and an empty clue list count alike: FEATU_BuildFeatureList then attaches clues, and
// FEATU_RegenTree goes straight to Regen without an id update.
bool hasClues(const SolidClass* s) { return s->data.clues != nullptr && !s->data.clues->empty(); }

void showStatus(const char* status, long total, long counter)
{
    if (ENT_Hooks().showStatus != nullptr) ENT_Hooks().showStatus(status, total, counter);
}

// A null entity, a missing layer list and an empty layer name give the same row of question marks,
// so the error line keeps its form.
std::string layerName(EntData* e)
{
    if (e == nullptr || layerlist == nullptr) return "???????";
    char buffer[256] = "";
    const char* name = layerlist->GetName(e->LayerId(), buffer, sizeof buffer);
    return name != nullptr && name[0] != 0 ? std::string(name) : std::string("???????");
}

void report(unsigned entry, EntData* feature)
{
    const std::string message = text(entry) + ":" + nameOf(feature);
    FEATU_DisplayError(message.c_str());
}

// Takes the solids out into a vector in list order, dropping null and non-solid entries, so
// callers loop over a fixed set while regeneration runs.
std::vector<SolidClass*> solidsOf(qozList& list)
{
    std::vector<SolidClass*> out;
    for (long i = 0; i < list.Count(); ++i)
        if (SolidClass* s = SOLID_Cast(LINK_ListEntity(&list, i))) out.push_back(s);
    return out;
}

// With automatic regeneration off, the list's own success is the result; otherwise the result of
// regenerating everything else replaces it.
short afterList()
{
    return PREFS_AutoRegen() ? LINKUIO_RegenAll(0) : 1;
}

// Only reports: execution goes on after it, so the caller must still clean up and return by
// itself. `logged` adds the same text to the message log.
bool copyAssertion(unsigned line, const char* expression, bool logged)
{
    QOZ_AssertionFailed(kSource, line, expression);
    if (logged) MSGLOG_AddErrorMsg(expression, kSource, static_cast<int>(line));
    return false;
}

}  // namespace

// Follows the chain one child at a time and appends what it finds, but never `base` itself: for A,
// B, C starting at A the list gains B and C. Callers that want the base add it first. The result
// looks at the whole list, so entries that were there before also make it 1.
short FEATU_BuildFeatureList(SolidClass* base, qozList* list)
{
    if (base == nullptr || list == nullptr) return 0;
    if (!hasClues(base)) base->AttachFeatureClues();
    std::unordered_set<const EntData*> seen{base};
    EntData* current = base;
    for (;;) {
        EntData* next = nullptr;
        if (LINK_GetFeatureChild(current, 1, &next, 1) == 0 || next == nullptr) break;
        // A damaged chain (a cycle) ends where it comes back.
        if (!seen.insert(next).second) break;
        LINK_ListAdd(*list, next);
        // Children that are no solids stay in the list without clues; solidsOf drops them later.
        if (SolidClass* s = SOLID_Cast(next); s != nullptr && !hasClues(s)) s->AttachFeatureClues();
        current = next;
    }
    return list->Count() > 0 ? 1 : 0;
}

// Tells which of the two comes first in the history of `a`, walking down from its first parent: in
// a chain P, b, a the answer is b. A null `b` never matches, and null comes back when the walk
// ends or returns to a visited entity before meeting either.
SolidClass* FEATU_FindFirstFeature(SolidClass* a, SolidClass* b)
{
    if (a == nullptr) return nullptr;
    EntData* current = SOLIDU_GetFirstHistoryParent(a);
    std::unordered_set<const EntData*> seen;
    while (current != nullptr && seen.insert(current).second) {
        if (current == a || current == b) return SOLID_Cast(current);
        EntData* next = nullptr;
        if (LINK_GetFeatureChild(current, 1, &next, 0) == 0) break;
        current = next;
    }
    return nullptr;
}

void FEATU_DisplayError(const char* message)
{
    if (message == nullptr) return;
    const std::string title = text(kErrorTitle);
    if (ENT_Hooks().alertNote != nullptr) ENT_Hooks().alertNote(message, title.c_str());
    else SYS_AlertDialog(1, message, title.c_str());
}

// Rebuilds the chain from its first solid down, in order, since later features build on earlier
// bodies. Returns 1 when everything needed was rebuilt or nothing had to be, and 0 when the
// history has no first solid or a feature failed; the first failure ends the pass.
short FEATU_RegenTree(SolidClass* solid, short withProgress)
{
    SolidClass* first = SOLID_Cast(SOLIDU_GetFirstHistoryParent(solid));
    if (first == nullptr) return 0;
    qozList list;
    // FEATU_BuildFeatureList leaves its base out, so the first solid has to be put in here, and
    // only when it has work to do.
    if (first->m_flags.regenDue || !hasBody(first)) LINK_ListAdd(list, first);
    FEATU_BuildFeatureList(first, &list);
    const std::vector<SolidClass*> work = solidsOf(list);
    if (work.empty()) return 1;
    if (work.size() == 1 && work.front()->SubType() == kContainer) {
        // Only the container is due: the chain's last solid has changed
        // (an undo took the feature after it away), so the container takes
        // that solid's body again.
        SOLID_RegenHistorySolid(work.front());
        work.front()->m_flags.SetRegenDue(0);
        return 1;
    }
    SolidClass* container = SOLIDU_GetHistoryContainer(first, 0);
    SolidClass* last = work.back();
    SolidChainPass pass(first, container, last);
    // Inserted separately because `work` lacks the first solid when that is neither due nor
    // without a body.
    pass.members.insert(first);
    for (SolidClass* s : work) pass.members.insert(s);

    auto failure = [&](unsigned entry, SolidClass* feature) {
        char line[1024];
        // Gives "text:feature (container Layer=layer)", with the layer taken from the last solid
        // of the chain. Longer lines are cut to 1023 characters, and a null container leaves its
        // name empty.
        std::snprintf(line, sizeof line, "%s:%s (%s Layer=%s)", text(entry).c_str(), nameOf(feature).c_str(),
                      nameOf(container).c_str(), layerName(last).c_str());
        FEATU_DisplayError(line);
    };
    // The features still due cannot be built on what stopped the pass: they
    // keep their last bodies, failed and no longer due.
    auto failRest = [&] {
        // Only solids still flagged as due are marked; one that is listed but up to date keeps its
        // state.
        for (SolidClass* rest : work)
            if (rest->m_flags.regenDue) {
                rest->m_flags.SetRegenDue(0);
                rest->data.featureState = 3;
            }
    };
    short result = 1;
    const long total = static_cast<long>(work.size());
    long position = 0;
    for (SolidClass* s : work) {
        // Counts skipped features too, so the progress reaches the total even when few of them are
        // rebuilt.
        ++position;
        if (withProgress) showStatus((text(kProgress) + nameOf(s)).c_str(), total, position);
        // The list can hold features that are up to date; these are passed over here. A missing
        // body alone is reason enough to rebuild, except for a split result.
        const bool needs = s->m_flags.regenDue || (!hasBody(s) && s->SubType() != kSplitResult);
        if (!needs) continue;
        // The ids a feature refers to are renewed before Regen uses them, because features rebuilt
        // earlier in this loop may have changed them.
        if (hasClues(s) && !s->UpdateFeatureIds()) {
            failure(kIdsLost, s);
            failRest();
            result = 0;
            break;
        }
        // Erased and drawn again where it is shown: in a drawing window.
        const bool displayed = ENT_CurrentWindow() >= 0 && s->CheckFlags();
        // Erasing comes before Regen, while the body that was drawn is still the solid's own.
        if (displayed) s->DrawAllWindows(0);
        if (!s->Regen()) {
            failure(kRegenFailed, s);
            failRest();
            result = 0;
            break;
        }
        if (displayed) s->DrawAllWindows(1);
    }
    // The loop leaves by break, not return, so the progress display is also cleared after a
    // failure.
    if (withProgress) showStatus(nullptr, 0, 0);
    return result;
}

// Regenerates every solid of the list, due or not. A feature that was already in state 3 may fail
// again without ending the run; any other failure is reported and returns 0 at once, without the
// general regeneration of afterList.
short FEATU_RegenSuppressedList(qozList* features)
{
    if (features == nullptr) return 0;
    for (SolidClass* s : solidsOf(*features)) {
        // Read before the calls below, which may change the state: the question is whether the
        // feature had failed beforehand.
        const unsigned char before = s->data.featureState;
        if (!s->UpdateFeatureIds()) {
            if (before == 3) continue;
            report(kIdsLost, s);
            return 0;
        }
        if (!s->Regen() && before != 3) {
            report(kSuppressFailed, s);
            return 0;
        }
    }
    return afterList();
}

// Stricter than FEATU_RegenSuppressedList: any lost id or failed Regen ends the run with 0,
// whatever state the feature had before.
short FEATU_RegenReorderList(qozList* features)
{
    if (features == nullptr) return 0;
    for (SolidClass* s : solidsOf(*features)) {
        if (!s->UpdateFeatureIds()) {
            report(kIdsLost, s);
            return 0;
        }
        if (!s->Regen()) {
            report(kReorderFailed, s);
            return 0;
        }
    }
    return afterList();
}

// Regenerates the history of each solid linked to the sketch. The result is 1 even when one of
// them fails, as FEATU_RegenTree reports failures to the user itself.
short FEATU_UpdateSketchFeatures(SolidClass* sketch)
{
    if (sketch == nullptr) return 1;
    // Collected before any regeneration, because a rebuild may change the sketch's links and so
    // shift the positions that `n` counts.
    std::vector<SolidClass*> children;
    EntData* child = nullptr;
    for (long n = 1; LINK_GetCLink(sketch->Links(), LINK_ALL, n, &child) != 0; ++n)
        if (SolidClass* s = SOLID_Cast(child)) children.push_back(s);
    for (SolidClass* s : children) FEATU_RegenTree(s, 1);
    return 1;
}

// Shows the history step by step: each feature's body is copied into the last solid of the chain,
// the view is repainted, and the step waits for the callback or, without one, for a dialog.
void FEATU_Replay(SolidClass* solid, void (*wait)(SolidClass* feature, EntData* last))
{
    SolidClass* first = SOLID_Cast(SOLIDU_GetFirstHistoryParent(solid));
    if (first == nullptr) return;
    qozList list;
    LINK_ListAdd(list, first);
    FEATU_BuildFeatureList(first, &list);
    // No backup is written while a feature stands in for the finished solid.
    AutoSaveDisable noAutoSave;
    for (SolidClass* feature : solidsOf(list)) {
        EntData* last = SOLIDU_GetLastHistory(feature, 0, 0, 0);
        if (last == nullptr) continue;
        // What is changed for the step, put back however the step ends.
        struct Step {
            // The destructor runs at the end of each turn of the loop, `continue` included. It
            // holds the last solid's real body meanwhile, and deletes the shown copy before
            // putting that body back. When the feature is itself the last solid no body was
            // exchanged, so none is touched.
            EntData* feature;
            EntData* last;
            ENTITY* lastBody;
            unsigned char featureOwner, lastOwner;
            ~Step()
            {
                if (last != feature) {
                    if (ENTITY* shown = GEI_GetEntity(last)) Delete(shown);
                    GEI_SetEntity(last, lastBody);
                }
                feature->SetOwnerKind(featureOwner);
                last->SetOwnerKind(lastOwner);
            }
        } step{feature, last, nullptr, feature->m_flags.ownerKind, last->m_flags.ownerKind};
        if (last != feature) {
            // The pointer must be saved before the solid is emptied, as the step is then the only
            // holder of the real body.
            step.lastBody = GEI_GetEntity(last);
            GEI_SetEntity(last, nullptr);
            GEI_CopyEntity(feature, last, 0);
        }
        feature->data.regenBusy = 0;
        // The order matters when both are the same solid: the second call wins and leaves it with
        // owner kind 0.
        last->SetOwnerKind(1);
        feature->SetOwnerKind(0);
        if (curDrawView != nullptr) curDrawView->Repaint(ENT_Hooks().renderMode ? ENT_Hooks().renderMode() : 1, 1, 1, nullptr);
        if (wait != nullptr) {
            // The shown state lasts only for this call; once it returns, `last` has its own body
            // back.
            wait(feature, last);
            continue;
        }
        const std::string message = text(kReplayStep) + " " + nameOf(feature);
        SYS_AlertDialog(1, message.c_str(), text(kReplayTitle).c_str());
        EventRecord event{};
        SYS_GetEvent(&event);
    }
}

// Goes from the first solid of the history to the part that an instance was made from and returns
// that part's last solid. `isInstance` is set as soon as the first solid proves to be an instance,
// so null together with 1 means an instance whose parent was not found.
EntData* FEATU_GetInstanceParent(EntData* e, short* isInstance)
{
    if (isInstance != nullptr) *isInstance = 0;
    if (e == nullptr) return nullptr;
    EntData* first = SOLIDU_GetFirstHistoryParent(e);
    SolidClass* h = SOLID_Cast(first);
    if (h == nullptr || h->SubType() != INST_SolidSubType) return nullptr;
    if (isInstance != nullptr) *isInstance = 1;
    // The instance's own history owner is tried first; failing that, the owner of the solid it was
    // copied from.
    EntData* owner = LINK_FirstPartnerOfKind(h, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
    if (owner == nullptr) {
        EntData* source = LINK_FirstPartnerOfKind(h, LINK_DIR_PARENT, LINK_COPY);
        if (source != nullptr) owner = LINK_FirstPartnerOfKind(source, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
    }
    return owner != nullptr ? SOLIDU_GetLastHistory(owner, 0, 0, 0) : nullptr;
}

// Repeats the link between two originals on their copies, one record from each side, so that
// parent and child both know of it. It does nothing when any of the four is null, which CopyInputs
// relies on for a starting entity without a child.
void CopyPCLinks(EntData* a, EntData* b, EntData* aCopy, EntData* bCopy)
{
    if (a == nullptr || b == nullptr || aCopy == nullptr || bCopy == nullptr) return;
    for (const SmartStruct* r = a->Links(); r != nullptr; r = r->next)
        if (r->partner == b) {
            LINK_AddOneLink(aCopy, bCopy, *r);
            break;
        }
    for (const SmartStruct* r = b->Links(); r != nullptr; r = r->next)
        if (r->partner == a) {
            LINK_AddOneLink(bCopy, aCopy, *r);
            break;
        }
}

// Makes one copy and enters it in both the list and the map. An entity already in the map is
// reported and its existing copy returned, so callers look in the map first. On failure nothing is
// entered.
EntData* CreateCopyEntity(EntData* from, qozList& copies, FEATU_CopyMap& old2new)
{
    if (from == nullptr) {
        copyAssertion(1461, "pEntFrom", false);
        return nullptr;
    }
    if (auto it = old2new.find(from); it != old2new.end()) {
        copyAssertion(1463, "map_Entities_Old_New.count(pEntFrom) == 0", true);
        return it->second;
    }
    EntData* copy = nullptr;
    if (SolidClass* solid = SOLID_Cast(from)) {
        SolidClass* solidCopy = nullptr;
        if (SOLIDU_CreateCopySolid(solid, &solidCopy)) copy = solidCopy;
    } else {
        copy = from->Copy(Matrix4());
        if (copy != nullptr) copy->m_flags.SetSubType(from->m_flags.subType);
    }
    if (copy == nullptr) {
        copyAssertion(1485, "pEntTo", false);
        return nullptr;
    }
    if (from->m_flags.subType != copy->m_flags.subType) {
        copyAssertion(1486, "pEntFrom->IsSubType()==pEntTo->IsSubType()", true);
        // Deleted here because it is not in `copies` yet, and the cleanup in FEATU_CopyHistory
        // reaches only what is listed there.
        delete copy;
        return nullptr;
    }
    LINK_ListAdd(copies, copy);
    old2new[from] = copy;
    return copy;
}

namespace {

// The solid an instance of a transform that cannot be copied as it is
// shows: its source's history's last solid; null when the chain is incomplete.
EntData* shownSolid(EntData* instance)
{
    EntData* source = LINK_FirstPartnerOfKind(instance, LINK_DIR_PARENT, LINK_COPY);
    EntData* owner = source != nullptr ? LINK_FirstPartnerOfKind(source, LINK_DIR_PARENT, LINK_SOLID_HISTORY) : nullptr;
    return owner != nullptr ? SOLIDU_GetLastHistory(owner, 0, 1, 0) : nullptr;
}

// An instance of any other transform type is replaced in CopyInputs by the solid it shows, when
// that can be found.
bool copyableTransform(short type)
{
    return type == 1 || type == 2 || type == 4 || type == 8 || type == INST_TypeGeneral;
}

}  // namespace

// Copies `from` and everything it depends on, using its own stack instead of recursion, so long
// histories do not deepen the call stack. `refFrom` is the child that uses the entity and `refTo`
// that child's copy. After a failure the copies made so far stay in `copies` for the caller to
// remove.
EntData* CopyInputs(EntData* from, EntData* refFrom, EntData* refTo, qozList& copies, FEATU_CopyMap& old2new)
{
    struct Item {
        EntData* from;
        EntData* refFrom;
        EntData* refTo;
    };
    std::vector<Item> stack{{from, refFrom, refTo}};
    EntData* result = nullptr;
    bool top = true;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const bool outermost = top;
        top = false;
        if (item.from == nullptr) {
            copyAssertion(1499, "pEntFrom", false);
            return nullptr;
        }
        // Reached again by another path: only the link to this further child is added. Inputs were
        // dealt with at the first visit, so a shared sketch gets one copy and a cycle ends here.
        if (auto it = old2new.find(item.from); it != old2new.end()) {
            CopyPCLinks(item.from, item.refFrom, it->second, item.refTo);
            if (outermost) result = it->second;
            continue;
        }
        EntData* source = item.from;
        // Stays the instance even when `source` becomes the shown solid: the child's link records
        // name the instance, and a search for the shown solid could miss them.
        EntData* linkFrom = item.from;
        bool replaced = false;
        if (SolidClass* s = SOLID_Cast(item.from);
            s != nullptr && s->SubType() == INST_SolidSubType && !copyableTransform(INST_GetInstanceMatType(s))) {
            if (EntData* shown = shownSolid(s)) {
                // The map knows a replaced instance only by the solid it shows, so the lookup
                // above misses it and has to be repeated with that solid.
                if (auto it = old2new.find(shown); it != old2new.end()) {
                    CopyPCLinks(item.from, item.refFrom, it->second, item.refTo);
                    if (outermost) result = it->second;
                    continue;
                }
                source = shown;
                replaced = true;
            }
        }
        EntData* copy = CreateCopyEntity(source, copies, old2new);
        if (copy == nullptr) return nullptr;
        if (replaced) ENTU_SaveWhichFlag(copy, 2);
        if (item.refFrom != nullptr) {
            if (item.refTo == nullptr) {
                copyAssertion(1555, "pRefEntTo", false);
                return nullptr;
            }
            CopyPCLinks(linkFrom, item.refFrom, copy, item.refTo);
        }
        if (outermost) result = copy;
        // The inputs: history parents first, then the other parents, in
        // their order (pushed in reverse, taken from the top).
        qozList history, others;
        // Read from `source`, so for a replaced instance the walk goes on through the parents of
        // the shown solid, not those of the instance.
        LINK_GetLinks(history, source, LINK_DIR_PARENT, LINK_HISTORY_ONLY);
        LINK_GetLinks(others, source, LINK_DIR_PARENT, LINK_ALL_BUT_HISTORY);
        std::vector<Item> inputs;
        for (qozList* l : {&history, &others})
            for (long i = 0; i < l->Count(); ++i)
                if (EntData* p = LINK_ListEntity(l, i)) inputs.push_back({p, source, copy});
        // With history parents H1, H2 and a sketch S, the pushes are S, H2, H1; H1 is then taken
        // first, and its own inputs are finished before H2.
        for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) stack.push_back(*it);
    }
    return result;
}

// Copies a solid's whole history with its container, or another entity with its inputs. Despite
// its name, `inputs` receives a single entity: the copy of the last solid, or of `e` when that is
// no solid.
short FEATU_CopyHistory(EntData* e, qozList* copies, EntData** inputs)
{
    if (inputs != nullptr) *inputs = nullptr;
    if (e == nullptr || copies == nullptr) return 0;
    FEATU_CopyMap old2new;
    const long before = copies->Count();
    EntData* result = nullptr;
    bool failed = false;
    if (SOLID_Cast(e) != nullptr) {
        EntData* last = SOLIDU_GetLastHistory(e, 0, 1, 0);
        EntData* first = SOLIDU_GetFirstHistoryParent(e);
        EntData* container = first != nullptr ? SOLIDU_GetHistoryContainer(first, 1) : nullptr;
        if (container == nullptr) container = e;
        // Copied before the walk, so that the last solid's copy has a container copy to be linked
        // to, and a path leading back to the container finds it in the map.
        EntData* containerCopy = CreateCopyEntity(container, *copies, old2new);
        failed = containerCopy == nullptr;
        if (!failed) {
            result = CopyInputs(last, container, containerCopy, *copies, old2new);
            failed = result == nullptr;
        }
        // The copied part's container stays tied to the copy of its first solid.
        if (!failed && container != e && first != nullptr && old2new.count(first) != 0)
            if (LINK_GetLinkFromParent(old2new[first], containerCopy, LINK_SOLID_HISTORY) == nullptr)
                CopyPCLinks(first, container, old2new[first], containerCopy);
    } else {
        result = CopyInputs(e, nullptr, nullptr, *copies, old2new);
        failed = result == nullptr;
    }
    if (failed) {
        // Nothing of a failed copy stays behind.
        for (long i = copies->Count() - 1; i >= before; --i) {
            delete LINK_ListEntity(copies, i);
            copies->Delete(i);
        }
        return 0;
    }
    if (inputs != nullptr) *inputs = result;
    return result != nullptr ? 1 : 0;
}

// Makes sure the solid has a body of its own before its links go, since the other solids can no
// longer be found through them afterwards. The last solid of the history is tried first, then the
// container; 0 means neither had a body to give.
short FEATU_PrepareForRemoveLinks(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    if (hasBody(solid)) return 1;
    EntData* last = SOLIDU_GetLastHistory(solid, 0, 0, 0);
    if (last != nullptr && last != solid && hasBody(last)) {
        GEI_CopyEntity(last, solid, 0);
        return 1;
    }
    SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0);
    if (container != nullptr && container != solid && hasBody(container)) {
        GEI_CopyEntity(container, solid, 0);
        return 1;
    }
    return 0;
}

short FEATU_RemoveDataOnlySolids(SolidClass*) { return 0; }
