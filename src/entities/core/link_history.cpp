// Feature histories: the sequence of a solid's features, carried by class-4
// link records, read, reordered and shortened.
#include <vector>

#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"

namespace {

// Finds a feature's neighbours by walking its chain of link records, and rearranges the sequence
// by editing those records. A connection is held twice, as a child record on the earlier feature
// and a parent record on the later one, so an edit has to keep both sides in step. The child and
// parent lookups supply the neighbours that the reorder, move and remove functions work on.
// Reordering and removal save undo before they rewrite any record.
constexpr unsigned char kSplitResult = 205;

void saveUndo(EntData* e)
{
    if (e != nullptr && ENT_Hooks().saveLinksUndo != nullptr) ENT_Hooks().saveLinksUndo(e);
}

// Every field of `from` but next and partner, with its own data block.
void takeContents(SmartStruct* to, const SmartStruct* from)
{
    ENT_LinksEdited();
    SmartStruct* next = to->next;
    EntData* partner = to->partner;
    const int32_t partnerId = to->partnerId;
    // The old block goes before the copy gives `to` a new one, so `to` and `from` must be
    // different records.
    delete[] to->data;
    LINK_CopyOneLink(from, to);
    to->next = next;
    to->partner = partner;
    to->partnerId = partnerId;
}

// Keeps the pointer and the stored id in agreement; a null partner gets id -1.
void pointAt(SmartStruct* rec, EntData* partner)
{
    ENT_LinksEdited();
    rec->partner = partner;
    rec->partnerId = partner != nullptr ? partner->m_flags.id : -1;
}

EntData* firstParent(const EntData* x)
{
    if (x == nullptr) return nullptr;
    for (const SmartStruct* r = x->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_PARENT) return r->partner;
    return nullptr;
}

}  // namespace

// `n` counts from 1, and `out` may be null when only existence matters. With `throughSplits`, a
// live split result among the children takes over the search, and the history records of `e` are
// then not consulted.
short LINK_GetFeatureChild(const EntData* e, long n, EntData** out, short throughSplits)
{
    if (out != nullptr) *out = nullptr;
    if (e == nullptr) return 0;
    if (throughSplits) {
        EntData* s = LINK_FirstPartnerOfKind(e, LINK_DIR_CHILD, LINK_SOLID_SPLIT);
        if (s != nullptr && s->m_flags.IsType(ENT_SOLID) && s->m_flags.subType == kSplitResult &&
            !s->m_flags.deleted) {
            long k = n;
            for (const SmartStruct* r = s->Links(); r != nullptr; r = r->next) {
                if (r->direction != LINK_DIR_CHILD || r->kind != LINK_SOLID_SPLIT || r->partner == nullptr) continue;
                if (--k == 0) {
                    // A deleted partner still uses up its number here, so the result can be 1 with
                    // `*out` null. The plain walk below skips deleted partners instead.
                    if (out != nullptr && !r->partner->m_flags.deleted) *out = r->partner;
                    return 1;
                }
            }
            return 0;
        }
    }
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_CHILD || r->linkClass != LINK_CLASS_HISTORY || r->partner == nullptr ||
            r->partner->m_flags.deleted)
            continue;
        if (--n == 0) {
            if (out != nullptr) *out = r->partner;
            return 1;
        }
    }
    return 0;
}

// Leaves `*out` untouched when nothing is found, so callers set it to null beforehand.
short LINK_GetFeatureParent(const EntData* e, long n, EntData** out)
{
    if (e == nullptr || out == nullptr) return 0;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_PARENT || r->linkClass != LINK_CLASS_HISTORY || r->partner == nullptr ||
            r->partner->m_flags.deleted)
            continue;
        if (--n == 0) {
            *out = r->partner;
            return 1;
        }
    }
    return 0;
}

// The partner is handed out without a check for deletion, unlike in LINK_GetFeatureChild.
SmartStruct* LINK_GetHistoryLink(EntData* e, EntData** out)
{
    if (out != nullptr) *out = nullptr;
    if (e == nullptr) return nullptr;
    for (SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (LINK_Match(r, LINK_DIR_CHILD, LINK_HISTORY_ONLY)) {
            if (out != nullptr) *out = r->partner;
            return r;
        }
    return nullptr;
}

// Takes `f` out from between `p` and `k` and puts it between `t` and `n`: P, F, K, T, N becomes P,
// K, T, F, N. The result is 1 even when nothing was moved.
short LINK_ReorderFeature(EntData* f, EntData* t)
{
    if (f == nullptr || t == nullptr || f == t) return 1;
    EntData* k = nullptr;
    EntData* p = nullptr;
    EntData* n = nullptr;
    LINK_GetFeatureChild(f, 1, &k, 0);
    LINK_GetFeatureParent(f, 1, &p);
    LINK_GetFeatureChild(t, 1, &n, 0);
    SmartStruct* tToN = n != nullptr ? LINK_GetLinkFromObjects(t, n) : nullptr;
    SmartStruct* fToK = k != nullptr ? LINK_GetLinkFromObjects(f, k) : nullptr;
    SmartStruct* pToF = p != nullptr ? LINK_GetLinkFromObjects(p, f) : nullptr;
    SmartStruct* nToT = n != nullptr ? LINK_GetLinkFromObjects(n, t) : nullptr;
    SmartStruct* kToF = k != nullptr ? LINK_GetLinkFromObjects(k, f) : nullptr;
    SmartStruct* fToP = p != nullptr ? LINK_GetLinkFromObjects(f, p) : nullptr;
    // Without a feature after `t` or a parent before `f` the sequence stays as it is; only `k` may
    // be absent.
    if (tToN == nullptr || pToF == nullptr || nToT == nullptr || fToP == nullptr) return 1;
    // Marks spread along child records, so they are set while the old sequence is still linked.
    LINK_SetRegenDue(1, p);
    if (k != nullptr) LINK_SetRegenDue(1, k);
    LINK_SetRegenDue(1, n);
    for (EntData* e : {f, k, p, t, n}) saveUndo(e);
    takeContents(tToN, pToF);
    pointAt(tToN, f);
    // Records change their orders in place below.
    for (EntData* e : {f, k, p, t, n})
        if (e != nullptr) e->LinksChanged();
    if (fToK != nullptr) {
        takeContents(fToK, tToN);
        pointAt(fToK, n);
        takeContents(pToF, fToK);
        pointAt(pToF, k);
    }
    pointAt(fToP, t);
    pointAt(nToT, f);
    if (kToF != nullptr) pointAt(kToF, p);
    // `f` was last and has no child record to reuse, so it gets a new one to `n`, and `p` loses
    // its record to `f`. With `n` and `p` the same feature, T, P, F becomes T, F, P.
    if (fToK == nullptr) {
        LINK_AddOneLink(f, n, *tToN);
        // The copy keeps the forward record's order even when it is 0.
        for (SmartStruct* r = f->Links(); r != nullptr; r = r->next)
            if (r->next == nullptr) r->order = tToN->order;
        f->LinksChanged();
        RemoveLinkFromObj(p, pToF);
    }
    return 1;
}

short LINK_MoveFeature(EntData* f, EntData* t)
{
    EntData* k = nullptr;
    EntData* p = nullptr;
    LINK_GetFeatureChild(f, 1, &k, 1);
    LINK_GetFeatureParent(t, 1, &p);
    // A null `f` or `t` also ends here, since the lookups then leave `k` or `p` null.
    if (k == nullptr || p == nullptr) return 0;
    const SmartStruct* kToF = LINK_GetLinkFromObjects(k, f);
    const SmartStruct* tToP = LINK_GetLinkFromObjects(t, p);
    const bool haveK = kToF != nullptr;
    const bool haveT = tToP != nullptr;
    // Copied by value because the removals below take the original records away; kind, order and
    // class are needed again for the new links.
    const SmartStruct kRec = haveK ? *kToF : SmartStruct{};
    const SmartStruct tRec = haveT ? *tToP : SmartStruct{};
    LINK_RemoveLinks(t, 1, 0);
    LINK_RemoveOneWayLink(f, k);
    LINK_RemoveOneWayLink(k, f);
    if (haveT) LINK_AddPCLink(f, t, tRec.kind, tRec.order, tRec.linkClass);
    if (haveK) LINK_AddPCLink(t, k, kRec.kind, kRec.order, kRec.linkClass);
    p->SetOwnerKind(1);
    return f->Regen();
}

// Returns 1 when a feature follows `e`, 2 when none does, and 0 for a null `e` or a missing record
// between the neighbours.
short LINK_RemoveFromHistory(EntData* e)
{
    if (e == nullptr) return 0;
    EntData* p = nullptr;
    EntData* k = nullptr;
    LINK_GetFeatureParent(e, 1, &p);
    LINK_GetFeatureChild(e, 1, &k, 1);
    if (p != nullptr) saveUndo(p);
    if (p != nullptr || k != nullptr) saveUndo(e);
    if (k != nullptr) saveUndo(k);
    if (!e->m_flags.deleted) {
        e->Undo(5, 1);
        e->StandingChanged();
    }
    if (k != nullptr) {
        // A first feature with a successor keeps its links, though its undo and standing calls
        // have already run.
        if (p == nullptr) return 1;
        SmartStruct* kToE = LINK_GetLinkFromObjects(k, e);
        SmartStruct* eToK = LINK_GetLinkFromObjects(e, k);
        SmartStruct* eToP = LINK_GetLinkFromObjects(e, p);
        SmartStruct* pToE = LINK_GetLinkFromObjects(p, e);
        if (kToE == nullptr || eToK == nullptr || eToP == nullptr || pToE == nullptr) return 0;
        // P, E, K becomes P, K: the record from `p` takes over what `e` held about `k`, so this
        // must precede the removal of `eToK`.
        takeContents(pToE, eToK);
        p->LinksChanged();
        pointAt(pToE, k);
        pointAt(kToE, p);
        if (RemoveLinkFromObj(e, eToP)) RemoveLinkFromObj(e, eToK);
        LINK_RemoveLinks(e, 1, 0);
        LINK_SetRegenDue(1, k);
        return 1;
    }
    if (p != nullptr) {
        if (LINK_RemoveOneWayLink(e, p)) LINK_RemoveLinks(e, 1, 0);
        if (p->m_flags.ownerKind != 0) {
            p->Undo(5, 5);
            p->StandingChanged();
        }
        // `e` was the last feature, so its parent now ends the sequence and is displayed.
        p->m_flags.displayed = 1;
    }
    return 2;
}

// Two solids are related when their history starts share a first parent, or when one is the first
// parent or grandparent of the other.
short LINK_ObjectsRelated(EntData* a, EntData* b)
{
    if (a == nullptr || b == nullptr || a->Links() == nullptr || b->Links() == nullptr) return 0;
    if (!a->m_flags.IsType(ENT_SOLID) || !b->m_flags.IsType(ENT_SOLID)) return 0;
    EntData* fa = a;
    EntData* fb = b;
    if (ENT_Hooks().firstHistoryParent != nullptr) {
        fa = ENT_Hooks().firstHistoryParent(a);
        fb = ENT_Hooks().firstHistoryParent(b);
    }
    EntData* pa = firstParent(fa);
    EntData* pb = firstParent(fb);
    // The null tests keep two solids without parents from counting as siblings.
    if (pa != nullptr && pb != nullptr && pa == pb) return 1;
    if (pa != nullptr && (fb == pa || firstParent(pa) == fb)) return 1;
    if (pb != nullptr && (fa == pb || firstParent(pb) == fa)) return 1;
    return 0;
}
