// The curve link commands of the objects tree: they rewrite the parent
// links of skinned, swept and network surfaces (and the members of a
// symbol) and let the link engine rebuild what depends on them.
#include "dialogs/profile_links.h"

#include <algorithm>
#include <memory>

#include "annotation/symbol_library.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "dialogs/feature_tree.h"
#include "dialogs/feature_undo.h"
#include "document/undo.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

using dialogs::FeatureCommand;
using dialogs::recordLinks;

namespace {

// Rewires which curves feed a surface by editing the link records on both sides. The functions
// that receive picked objects make the change; the interactive ones that pick check and prompt
// first. A surface change records the links of the objects it touches inside a FeatureCommand,
// edits the chains, closes the command, marks what is due and calls regenerateOrUndo(), which
// takes the command back if the model does not rebuild. That order matters: records come before
// edits, and the command is closed before it may be undone. Curves of a symbol go another way,
// through copies put into the symbol.
constexpr unsigned kLinksUndo = 4004, kAddProfilesUndo = 5891;
constexpr unsigned kReplaceProfileText = 5892, kAddCurveText = 4627, kReplaceCurveText = 4006,
                   kRemoveCurveText = 4628;
constexpr unsigned kReplaceProfilePrompt = 5773, kAddCurvePrompt = 4629, kReplaceCurvePrompt = 4003;
constexpr unsigned kFirstProfileQuestion = 4631, kFirstNetQuestion = 4630, kNoProfiles = 6373;
constexpr unsigned kSeparator = 8;
constexpr short kFlagDeleted = 1;

std::string text(unsigned n) { return ISTR_Text(n); }

ASurfClass* surfaceOf(EntData* e) { return dynamic_cast<ASurfClass*>(e); }

// Decides which surfaces get the whole-profile menu items; null, other types and unlisted subtypes
// do not.
bool profileSurface(EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_FREEFORM_SURFACE)
        return false;
    switch (e->m_flags.subType) {
    case 11:
    case 14:
    case 28:
    case 36:
    case 250: return true;
    default: return false;
    }
}



// The parent records of a kind (any kind: LINK_ALL) in chain order.
std::vector<SmartStruct*> parentRecords(EntData* e, short kind)
{
    // Callers rely on the order: the front record is the pattern for new links, and in a network a
    // record's place tells its direction. The pointers are to the live records, not to copies.
    std::vector<SmartStruct*> out;
    for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->partner != nullptr && LINK_Match(r, LINK_DIR_PARENT, kind))
            out.push_back(r);
    return out;
}

// Regenerates after a change; the change is undone when that fails.
short regenerateOrUndo(bool changed)
{
    if (!changed)
        return 0;
    // A nonzero result counts as success. On failure the latest command is undone, so the caller's
    // FeatureCommand must already be closed.
    if (LINKUIO_RegenAll(1) != 0)
        return 1;
    UNDO_UndoCmd(1);
    return 0;
}

// Returns an empty list when there is no selector, the selection fails or NewOption is set; the
// callers then change nothing. Null entities are dropped.
std::vector<EntData*> pick(unsigned prompt, bool several, bool groups)
{
    std::vector<EntData*> picked;
    if (gSelect == nullptr)
        return picked;
    SelectStruct req = LastSelect;
    req.shiftExtends = several ? 1 : 0;
    ENTSEL_SetMask(req.typeMask, 1, 3);
    ENTSEL_SetMask(req.typeMask, ENT_POLYGON, 1);
    if (groups)
        ENTSEL_SetMask(req.typeMask, ENT_GROUP, 1);
    DLGC_PromptMessage(1, 0, text(prompt).c_str());
    if (!gSelect->GetSelect(req, 1, false) || NewOption != 0)
        return picked;
    for (long i = 0; i < gSelect->Count(); ++i)
        if (EntData* e = gSelect->Record(i).ent; e != nullptr)
            picked.push_back(e);
    return picked;
}

EntData* firstChild(EntData* e, short kind)
{
    EntData* c = nullptr;
    return LINK_GetCLink(e->Links(), kind, 1, &c) ? c : nullptr;
}

} // namespace

// ---------------------------------------------------------------- menu items

short AddSurfaceItems(EntData* surface, std::vector<DEMenuItem>& menu)
{
    if (profileSurface(surface)) {
        menu.push_back({23, kReplaceProfileText});
        menu.push_back({22, kAddCurveText});
        menu.push_back({0, kSeparator});
    }
    return 0;
}

// Without a parent only replacing is offered. Under a free-form surface the result is 1; a parent
// of another type adds nothing and gives 0.
short AddCurveItems(EntData* curve, std::vector<DEMenuItem>& menu, EntData* parent)
{
    if (parent == nullptr) {
        menu.push_back({12, kReplaceCurveText});
        menu.push_back({0, kSeparator});
        return 0;
    }
    if (parent->m_flags.type != ENT_FREEFORM_SURFACE)
        return 0;
    const unsigned char sub = parent->m_flags.subType;
    if (sub == ASURF_NET || sub == ASURF_SKIN)
        menu.push_back({13, kAddCurveText});
    menu.push_back({12, kReplaceCurveText});
    if (const SmartStruct* rec = LINK_GetLinkFromObjects(parent, curve)) {
        // Counts the parent's records with the same kind and direction as this curve's. Removal is
        // offered from two on; RemoveOneCurve() still applies the stricter minimums of skins and
        // networks.
        long same = 0;
        for (SmartStruct* r = parent->Links(); r != nullptr; r = r->next)
            if (r->kind == rec->kind && r->direction == rec->direction)
                ++same;
        if (same > 1)
            menu.push_back({14, kRemoveCurveText});
    }
    return 1;
}

// ---------------------------------------------------------------- links

short InsertNewParentLink(EntData* child, unsigned char kind, EntData* ref, EntData* parent, short mode)
{
    if (child == nullptr || parent == nullptr)
        return 0;
    SmartStruct* before = nullptr; // the record the new one follows (null: the head)
    bool found = mode == 1;
    if (!found) {
        SmartStruct* prev = nullptr;
        for (SmartStruct* r = child->Links(); r != nullptr; prev = r, r = r->next)
            if (r->kind == kind && r->partner == ref) {
                // With chain A, B, C and ref B, mode 2 gives A, new, B, C, while mode 0 gives A,
                // B, new, C. For ref A in mode 2, prev is null and the new record becomes the
                // head, as in mode 1.
                before = mode == 2 ? prev : r;
                found = true;
                break;
            }
    }
    if (!found)
        return 0;
    auto* rec = new SmartStruct;
    rec->kind = kind;
    rec->direction = LINK_DIR_PARENT;
    rec->linkClass = LINK_CLASS_ORDINARY;
    rec->order = 0;
    rec->partner = parent;
    rec->partnerId = parent->m_flags.id;
    // The head is replaced through SetLinks(); an insertion further on changes only a next
    // pointer, so LinksChanged() has to tell the child.
    if (before == nullptr) {
        rec->next = child->Links();
        child->SetLinks(rec);
    } else {
        rec->next = before->next;
        before->next = rec;
        child->LinksChanged();
    }
    // The child's record alone would be half a link: firstChild() finds the surface through the
    // curve's own chain.
    LINK_AddOneLink(parent, child, 1, kind);
    return 1;
}

short DEPROF_NetCount(EntData* surface, short direction)
{
    ASurfClass* s = surfaceOf(surface);
    if (s == nullptr)
        return -1;
    return direction == 0 ? s->Block().S1 : s->Block().S2;
}

// ---------------------------------------------------------------- whole profiles

short DEPROF_ReplaceProfile(EntData* s, const std::vector<EntData*>& picked)
{
    std::vector<SmartStruct*> old = parentRecords(s, LINK_ALL);
    if (old.empty() || picked.empty())
        return 0;
    // Kind and class are read from the first old record before the removals below, because the new
    // links reuse them.
    const unsigned char kind = old.front()->kind;
    const unsigned char cls = old.front()->linkClass;
    FeatureCommand cmd(kLinksUndo);
    recordLinks(s);
    // The partners are listed first because removing links changes the chain that the records in
    // old belong to.
    std::vector<EntData*> formers;
    for (SmartStruct* r : old)
        formers.push_back(r->partner);
    for (EntData* p : formers) {
        recordLinks(p);
        LINK_RemovePCLink(p, s);
    }
    // New profiles are numbered in the order of the list: three picks get orders 1, 2 and 3.
    short order = 0;
    for (EntData* e : picked) {
        recordLinks(e);
        LINK_AddPCLink(e, s, kind, ++order, cls);
    }
    cmd.close();
    s->m_flags.SetRegenDue(1);
    const short ok = regenerateOrUndo(true);
    DEFeatTree_Update(0);
    return ok;
}

short ReplaceProfile(EntData* s)
{
    if (s == nullptr || parentRecords(s, LINK_ALL).empty())
        return 0;
    return DEPROF_ReplaceProfile(s, pick(kReplaceProfilePrompt, true, true));
}

short DEPROF_AddProfileCurves(EntData* s, const std::vector<EntData*>& picked)
{
    std::vector<SmartStruct*> old = parentRecords(s, LINK_ALL);
    // The new links copy the surface's first profile link: without one
    // there is nothing to copy them from.
    if (old.empty()) {
        DLGC_PromptMessage(4, 0, text(kNoProfiles).c_str());
        return 0;
    }
    if (picked.empty())
        return 0;
    const unsigned char kind = old.front()->kind;
    const unsigned char cls = old.front()->linkClass;
    // Unlike a full replacement, each added profile takes the first link's order instead of a
    // running number.
    const short order = old.front()->order;
    bool added = false;
    {
        FeatureCommand cmd(kAddProfilesUndo);
        recordLinks(s);
        for (EntData* e : picked)
            if (e != s && LINK_GetLinkFromParent(e, s, LINK_ALL) == nullptr) {
                recordLinks(e);
                LINK_AddPCLink(e, s, kind, order, cls);
                added = true;
            }
    }
    s->m_flags.SetRegenDue(1);
    short ok = 0;
    // If nothing was linked there is nothing to regenerate. The name test limits the undo to a
    // command of this kind on top, so that an unrelated earlier one is kept.
    if (added)
        ok = regenerateOrUndo(true);
    else if (undo != nullptr && undo->TopUndoCmd() != nullptr &&
             std::string(undo->TopUndoCmd()->Name()) == text(kAddProfilesUndo))
        UNDO_UndoCmd(1);
    DEFeatTree_Update(0);
    return ok;
}

short AddProfileCurve(EntData* s)
{
    if (s == nullptr)
        return 0;
    if (parentRecords(s, LINK_ALL).empty()) {
        DLGC_PromptMessage(4, 0, text(kNoProfiles).c_str());
        return 0;
    }
    return DEPROF_AddProfileCurves(s, pick(kAddCurvePrompt, true, false));
}

// ---------------------------------------------------------------- one curve

short DEPROF_AddOneCurve(EntData* k, EntData* n)
{
    if (k == nullptr || n == nullptr)
        return 0;
    // A network child is preferred; without one, or when n has subtype 7, the curve goes to the
    // skin.
    EntData* net = firstChild(k, LINK_SURFACE_NET);
    if (net == nullptr || n->m_flags.subType == 7) {
        EntData* s = firstChild(k, LINK_SURFACE_SKIN);
        if (s == nullptr) {
            DEFeatTree_Update(0);
            return 0;
        }
        std::vector<SmartStruct*> skins = parentRecords(s, LINK_SURFACE_SKIN);
        // Mode 0 puts n after k. Only when k is the first profile is the user asked, and answer 1
        // makes n the new first one.
        short mode = 0;
        if (!skins.empty() && skins.front()->partner == k)
            mode = SYS_AlertDialog(2, text(kFirstProfileQuestion).c_str(), text(kAddCurveText).c_str()) == 1 ? 1 : 0;
        FeatureCommand cmd(kLinksUndo);
        recordLinks(s);
        recordLinks(k);
        recordLinks(n);
        InsertNewParentLink(s, LINK_SURFACE_SKIN, k, n, mode);
        cmd.close();
    } else {
        ASurfClass* s = surfaceOf(net);
        if (s == nullptr)
            return 0;
        std::vector<SmartStruct*> curves = parentRecords(net, LINK_SURFACE_NET);
        // The 1-based place of k among the network's curves, 0 when absent. The chain holds the S1
        // curves of the first direction, then the S2 curves of the other.
        long h = 0;
        for (size_t i = 0; i < curves.size(); ++i)
            if (curves[i]->partner == k)
                h = long(i + 1);
        const short u = s->Block().S1;
        short mode = 0;
        // The question comes up where k starts a direction. With S1 = 3 those are places 1 and 4;
        // answer 1 gives mode 1 at place 1, and mode 2 at place 4 so that n lands just before k,
        // behind the first direction's curves.
        if (h == 1 || h == u + 1 || (h == 0 && u == -1)) {
            const bool ok = SYS_AlertDialog(2, text(kFirstNetQuestion).c_str(), text(kAddCurveText).c_str()) == 1;
            mode = ok ? (h == 1 ? 1 : 2) : 0;
        }
        FeatureCommand cmd(kLinksUndo);
        // The curve counts are not part of the links, so the surface's data is recorded
        // separately, before they change.
        net->Undo(UNDO_MISC_DATA, 0);
        recordLinks(net);
        recordLinks(k);
        recordLinks(n);
        InsertNewParentLink(net, LINK_SURFACE_NET, k, n, mode);
        // The count of k's own direction grows: with S1 = 3, k at place 4 raises S2 and k at place
        // 3 raises S1. Raising the wrong one would shift the border between the directions.
        if (u < h)
            s->Block().S2++;
        else
            s->Block().S1++;
        cmd.close();
    }
    LINK_SetRegenDue(0, n);
    const short ok = regenerateOrUndo(true);
    DEFeatTree_Update(0);
    return ok;
}

short AddOneCurve(EntData* k)
{
    if (k == nullptr)
        return 0;
    std::vector<EntData*> picked = pick(kAddCurvePrompt, false, false);
    if (picked.empty())
        return 0;
    return DEPROF_AddOneCurve(k, picked.front());
}

short RemoveOneCurve(EntData* k, EntData* p)
{
    if (k == nullptr)
        return 0;
    EntData* s = firstChild(k, LINK_ALL);
    if (s == nullptr || s->m_flags.type != ENT_FREEFORM_SURFACE) {
        DEFeatTree_Update(0);
        return 0;
    }
    bool changed = false;
    if (s->m_flags.subType == ASURF_SKIN) {
        // A skin keeps at least two profiles.
        if (parentRecords(s, LINK_SURFACE_SKIN).size() <= 2)
            return 0;
        FeatureCommand cmd(kLinksUndo);
        recordLinks(k);
        recordLinks(s);
        LINK_RemovePCLink(k, s);
        changed = true;
    } else if (s->m_flags.subType == ASURF_NET) {
        ASurfClass* net = surfaceOf(s);
        std::vector<SmartStruct*> curves = parentRecords(s, LINK_SURFACE_NET);
        long k1 = 0;
        for (size_t i = 0; i < curves.size(); ++i)
            if (curves[i]->partner == k)
                k1 = long(i + 1);
        short& u = net->Block().S1;
        short& v = net->Block().S2;
        // Each direction keeps at least two curves.
        const bool removable = k1 > 0 && (k1 <= u ? u > 2 : v > 2);
        if (removable) {
            FeatureCommand cmd(kLinksUndo);
            s->Undo(UNDO_MISC_DATA, 0);
            recordLinks(k);
            recordLinks(s);
            if (k1 <= u)
                --u;
            else
                --v;
            LINK_RemovePCLink(k, s);
            changed = true;
        }
    } else if (p != nullptr) {
        FeatureCommand cmd(kLinksUndo);
        recordLinks(k);
        recordLinks(p);
        LINK_RemovePCLink(p, k);
        changed = true;
    }
    if (!changed) {
        DEFeatTree_Update(0);
        return 0;
    }
    EntData* due = p != nullptr ? p : s;
    due->m_flags.SetRegenDue(1);
    const short ok = regenerateOrUndo(true);
    DEFeatTree_Update(0);
    return ok;
}

short DEPROF_ReplaceOneCurve(EntData* k, EntData* p, const std::vector<EntData*>& picked)
{
    if (k == nullptr || picked.empty())
        return 0;
    // The end of the chain of first children: a symbol is edited instead.
    EntData* end = k;
    for (EntData* c = firstChild(end, LINK_ALL); c != nullptr && c != k; c = firstChild(end, LINK_ALL)) {
        end = c;
        if (end->m_flags.type == ENT_SYMBOL)
            break;
    }
    if (end != k && end->m_flags.type == ENT_SYMBOL)
        return DEPROF_EditSymbolCurve(end, k, picked);
    std::vector<EntData*> targets;
    if (p != nullptr)
        targets.push_back(p);
    else
        for (SmartStruct* r = k->Links(); r != nullptr; r = r->next)
            if (r->partner != nullptr && r->direction == LINK_DIR_CHILD)
                targets.push_back(r->partner);
    bool linked = false;
    {
        FeatureCommand cmd(kLinksUndo);
        recordLinks(k);
        for (EntData* t : targets) {
            const SmartStruct* rec = LINK_GetLinkFromObjects(t, k);
            if (rec == nullptr)
                continue;
            // Copied out before any link changes, since the calls below rewrite the links that rec
            // belongs to.
            const short kind = rec->kind, order = rec->order;
            const unsigned char cls = rec->linkClass;
            recordLinks(t);
            // The first usable pick takes over k's link to t, and the rest are added with k's
            // kind, order and class. If A of the picks A, B, C is already linked to t, B replaces
            // k and C is added.
            bool first = true;
            for (EntData* e : picked) {
                if (e == t || LINK_GetLinkFromObjects(t, e) != nullptr)
                    continue;
                recordLinks(e);
                if (first)
                    LINK_RepaceChildLinks(k, e, t);
                else
                    LINK_AddPCLink(e, t, kind, order, cls);
                first = false;
                linked = true;
            }
        }
    }
    for (EntData* e : picked)
        LINK_SetRegenDue(0, e);
    short ok = 0;
    if (linked)
        ok = regenerateOrUndo(true);
    else if (undo != nullptr)
        UNDO_UndoCmd(1);
    DEFeatTree_Update(0);
    return ok;
}

short ReplaceOneCurve(EntData* k, EntData* p)
{
    if (k == nullptr)
        return 0;
    return DEPROF_ReplaceOneCurve(k, p, pick(kReplaceCurvePrompt, true, true));
}

// ---------------------------------------------------------------- symbols

short DEPROF_EditSymbolCurve(EntData* symbol, EntData* k, const std::vector<EntData*>& picked)
{
    if (symbol == nullptr || k == nullptr || thelist == nullptr)
        return 0;
    // The picked objects are copied straight into the symbol: the user's
    // clipboard is not used, and the whole edit is one undo command.
    FeatureCommand cmd(kLinksUndo);
    recordLinks(symbol);
    ENTU_RecordUndo(k, UNDO_FLAGS, 0);
    ENTU_RecordUndo(k, UNDO_FLAG, kFlagDeleted);
    const uint16_t layer = SYMBOL_ConLayer();
    const Matrix4 identity;
    long added = 0;
    for (EntData* e : picked) {
        // Null entries are passed over, and so are the symbol, which must not become a member of
        // itself, and k, the curve being replaced.
        if (e == nullptr || e == symbol || e == k)
            continue;
        EntData* copy = e->Copy(identity);
        if (copy == nullptr)
            continue;
        copy->SetLayerId(layer);
        copy->m_flags.SetSelected(0);
        thelist->Insert(copy);
        // Recorded once the copy is in the list, so that undoing the command takes it out again.
        ENTU_RecordUndo(copy, UNDO_REMOVE, 0);
        LINK_AddPCLink(copy, symbol, LINK_SYMBOL, 0, LINK_CLASS_STRUCTURAL);
        ++added;
    }
    // Computed after the last member is linked, so that the extents can take in the new copies.
    symbol->CalcExtents(17);
    cmd.close();
    // The selection index starts at 0, so 5 names select 4. The test keeps an empty list from
    // selecting -1.
    if (SYMBOL_CountNames() > 0)
        SYMBOL_SetCurSelect(short(SYMBOL_CountNames() - 1));
    DEFeatTree_Update(0);
    return added > 0 ? 1 : 0;
}
