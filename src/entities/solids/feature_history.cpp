// Walks of a solid's feature history, the faces and edges a feature made, and
// the temporary display of a feature in its place along the history.
#include "entities/solids/feature_history.h"

#include <algorithm>
#include <unordered_set>

#include "base/safe_memory.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/instances.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/solids/regen_support.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"

namespace {

// A chain can hold more links than this only when it is damaged (a cycle).
constexpr long kChainLimit = 1000000;

// Only the first feature child is taken, so a solid with several feature children has just one of
// them on its chain. SOLIDU_ChainPredecessor tests against this same choice; change one and the
// forward and backward walks no longer agree.
EntData* successor(const EntData* e)
{
    EntData* next = nullptr;
    return LINK_GetFeatureChild(e, 1, &next, 1) != 0 ? next : nullptr;
}

// The first live child of any kind, in link order.
EntData* firstLiveChild(const EntData* e)
{
    EntData* child = nullptr;
    // Links are counted from 1, and the loop ends when the link call answers 0. A link may yield a
    // null or deleted child, which is passed over without ending the search.
    for (long n = 1; LINK_GetCLink(e->Links(), LINK_ALL, n, &child) != 0; ++n)
        if (child != nullptr && !child->m_flags.deleted) return child;
    return nullptr;
}

// Takes the first parent over links of any kind, so the result need not be a solid. Callers cast
// it and treat a failed cast like a missing parent.
EntData* firstParent(const EntData* e)
{
    EntData* parent = nullptr;
    return LINK_GetPLink(e->Links(), LINK_ALL, 1, &parent) != 0 ? parent : nullptr;
}

// The step after `e` on the path of the history display and of the latest
// child: the successor, else the first live child.
EntData* nextOnPath(const EntData* e)
{
    EntData* next = successor(e);
    return next != nullptr ? next : firstLiveChild(e);
}

// Keeps the order of `own`. With own {3, 7, 9} and parent {3, 9} the result is {7}; an empty
// parent list gives back all of `own`.
std::vector<long> differenceOf(const std::vector<long>& own, const std::vector<long>& parent)
{
    const std::unordered_set<long> known(parent.begin(), parent.end());
    std::vector<long> out;
    for (long id : own)
        if (known.count(id) == 0) out.push_back(id);
    return out;
}

std::vector<long> idsFromList(qozList& list)
{
    std::vector<long> out;
    out.reserve(static_cast<size_t>(list.Count()));
    // Each element is read as a long, so the list must have been built with an element size of
    // sizeof(long), as the callers here do.
    for (long i = 0; i < list.Count(); ++i) out.push_back(*static_cast<long*>(list.Data(i)));
    return out;
}

// The new ids of a solid against its first parent, into a new array.
void newIds(SolidClass* solid, bool edges, long* capacity, long** ids, long* count)
{
    // Both outputs are cleared before any check, so an early return leaves a null array and a zero
    // count that the caller can use as they are.
    if (ids != nullptr) *ids = nullptr;
    if (count != nullptr) *count = 0;
    if (solid == nullptr || ids == nullptr || count == nullptr) return;
    const std::vector<long> own = edges ? SOLIDU_EdgeIds(solid) : SOLIDU_FaceIdsOf(solid);
    // Stays empty when the first parent is missing or is no solid; every id of the solid then
    // counts as new.
    std::vector<long> parentIds;
    if (SolidClass* parent = SOLID_Cast(firstParent(solid)))
        parentIds = edges ? SOLIDU_EdgeIds(parent) : SOLIDU_FaceIdsOf(parent);
    // The array gets the larger of the caller's capacity and the parent's id count, and the
    // caller's capacity is raised to match. A capacity of 4 against a parent with 6 faces gives 6
    // slots. When both are 0 there is no array at all, even if the solid has ids.
    const long room = std::max<long>(capacity != nullptr ? *capacity : 0, static_cast<long>(parentIds.size()));
    if (capacity != nullptr) *capacity = room;
    if (room <= 0) return;
    auto* block = static_cast<long*>(SafeMalloc(room * static_cast<long>(sizeof(long)), 0));
    if (block == nullptr) return;
    long n = 0;
    // The test against `room` keeps the writes inside the block; new ids beyond it are left out,
    // and `n` counts only those stored.
    for (long id : differenceOf(own, parentIds))
        if (n < room) block[n++] = id;
    *ids = block;
    *count = n;
}

}  // namespace

EntData* SOLIDU_GetFirstHistoryParent(EntData* entity)
{
    // Each entity is cast once: a long chain is walked for every look-up.
    if (SOLID_Cast(entity) == nullptr) return entity;
    // `current` holds a solid throughout the walk, since a step is made only onto a parent that
    // passed the cast. That is why the result needs no further check.
    EntData* current = entity;
    for (long step = 0; step < kChainLimit; ++step) {
        EntData* solidParent = nullptr;
        EntData* parent = nullptr;
        // Feature parents are tried in link order and the first solid one is followed. Parents
        // that are no solids do not lead the walk further back.
        for (long n = 1; LINK_GetFeatureParent(current, n, &parent) != 0; ++n)
            if (SOLID_Cast(parent) != nullptr) {
                solidParent = parent;
                break;
            }
        if (solidParent == nullptr) break;
        current = solidParent;
    }
    return current;
}

EntData* SOLIDU_GetLastHistory(EntData* solid, short, short, short)
{
    // Passed-over successors (deleted or hidden) are walked through all the
    // same, so the walk always ends at the chain's last entity.
    if (SOLID_Cast(solid) == nullptr) return solid;
    EntData* current = solid;
    for (long step = 0; step < kChainLimit; ++step) {
        EntData* next = successor(current);
        // A ring that comes back to `solid` ends here at once. A ring further along that does not
        // contain `solid` is ended by kChainLimit instead.
        if (next == nullptr || next == solid) break;
        current = next;
    }
    return current;
}

// Unlike SOLIDU_GetLastHistory this accepts any entity and may leave the solids altogether,
// because nextOnPath falls back on children of other kinds. The result may therefore be a group or
// another entity, so cast it before use.
EntData* SOLIDU_GetLatestFeatureChild(EntData* entity)
{
    if (entity == nullptr) return nullptr;
    EntData* current = entity;
    for (long step = 0; step < kChainLimit; ++step) {
        EntData* next = nextOnPath(current);
        if (next == nullptr || next == entity) break;
        current = next;
    }
    return current;
}

short SOLID_IdInBody(long id, short kind, const SolidClass* solid)
{
    if (solid == nullptr || (kind != 1 && kind != 2)) return 0;
    // Searches the stored lists and does not ask the body, unlike SOLIDU_EdgeIds and
    // SOLIDU_FaceIdsOf. The answer is as current as those lists are.
    const std::vector<long>& ids = kind == 2 ? solid->data.edgeIds : solid->data.faceIds.Ids();
    return std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0;
}

short SOLIDU_GetFeatureParent(SolidClass* solid, long id, SolidClass** out, short kind, short)
{
    if (out != nullptr) *out = nullptr;
    if (solid == nullptr) return 0;
    // The walk must begin at the chain's start, because later solids carry inherited ids as well.
    // If a first solid has faces {1, 2, 3} and the next one {1, 2, 3, 4}, face 2 leads to the
    // first and face 4 to the second.
    EntData* current = SOLIDU_GetFirstHistoryParent(solid);
    for (long step = 0; current != nullptr && step < kChainLimit; ++step) {
        // An entity that is no solid is stepped over, not taken as the end of the chain.
        if (SolidClass* s = SOLID_Cast(current); s != nullptr && SOLID_IdInBody(id, kind, s)) {
            if (out != nullptr) *out = s;
            return 1;
        }
        current = successor(current);
    }
    return 0;
}

short SOLIDU_GetFeatureParent(SolidClass* feature, SolidClass** out)
{
    if (out != nullptr) *out = nullptr;
    if (feature == nullptr || out == nullptr) return 0;
    SolidClass* found = nullptr;
    // An id of 0 means no reference. On that, or when no solid holds the id, `found` keeps its
    // earlier value, which the two calls under sub-type 236 depend on.
    auto creator = [&](long id, short kind) {
        SolidClass* s = nullptr;
        if (id != 0 && SOLIDU_GetFeatureParent(feature, id, &s, kind, 0)) found = s;
    };
    // The first record's id stands for the whole feature in the cases that refer to picked edges
    // or faces; without records it is 0 and `creator` does nothing.
    const long firstRecordId = feature->MiscCount() > 0 ? (*feature->data.misc)[0].id : 0;
    const unsigned char sub = feature->SubType();
    const short option1 = feature->data.options[0];
    switch (sub) {
    case 175:
    case 176:
    case 211:
    case 235:
        creator(firstRecordId, 2);
        break;
    case 230:
        // With a first record, its face alone decides: if no solid holds that face the answer is
        // 0. The chain's first solid is used only when there is no such id.
        if (firstRecordId != 0) {
            creator(firstRecordId, 1);
            break;
        }
        found = SOLID_Cast(SOLIDU_GetFirstHistoryParent(feature));
        break;
    case 200:
    case 201:
    case 202:
    case 218:
    case 219:
    case 220:
        // SOLIDU_GetFirstHistoryParent hands back its argument when there is no solid before it,
        // so a feature at the start of its chain is reported as its own parent here.
        found = SOLID_Cast(SOLIDU_GetFirstHistoryParent(feature));
        break;
    case 236:
        // The order of the two calls matters: the edge's creator replaces the face's when both are
        // found, and the face's creator remains when the edge is not found.
        if (option1 == 1) {
            creator(feature->data.secondRefId, 1);
            creator(feature->data.firstRefId, 2);
        } else if (option1 == 2) {
            creator(feature->data.firstRefId, 1);
        } else if (option1 == 3) {
            creator(feature->data.firstRefId, 2);
        }
        break;
    case 212:
    case 213:
    case 214:
    case 215:
    case 221:
    case 225:
    case 231:
    case 233:
    case 234:
    case 239:
    case 243:
    case 244:
        creator(feature->data.firstRefId, 1);
        break;
    default: {
        EntData* parent = nullptr;
        // The remaining sub-types go by the first feature parent alone; if that one is no solid
        // the answer is 0, without trying further links.
        if (LINK_GetFeatureParent(feature, 1, &parent) != 0) found = SOLID_Cast(parent);
        break;
    }
    }
    *out = found;
    return found != nullptr ? 1 : 0;
}

std::vector<long> SOLIDU_EdgeIds(SolidClass* solid)
{
    std::vector<long> ids;
    if (solid == nullptr) return ids;
    auto reader = KERNEL_CurveReaders().curveIds;
    if (reader != nullptr && !solid->data.edgeCurves.Empty()) {
        // Curves for which the reader gives nothing are skipped. Only when no curve yields an id
        // does the function go on to the body's edges.
        for (long i = 0; i < solid->data.edgeCurves.Count(); ++i)
            if (EdgeCurveIds* c = reader(solid->data.edgeCurves.At(i))) ids.push_back(c->edgeId);
        if (!ids.empty()) return ids;
    }
    qozList list(static_cast<long>(sizeof(long)), 10);
    // Kind 2 asks for edges and kind 1, in SOLIDU_FaceIdsOf, for faces, the same numbering as in
    // SOLID_IdInBody.
    GEI_GetEntityIds(solid, 2, &list);
    ids = idsFromList(list);
    return ids.empty() ? solid->data.edgeIds : ids;
}

std::vector<long> SOLIDU_FaceIdsOf(SolidClass* solid)
{
    if (solid == nullptr) return {};
    qozList list(static_cast<long>(sizeof(long)), 10);
    GEI_GetEntityIds(solid, 1, &list);
    std::vector<long> ids = idsFromList(list);
    return ids.empty() ? solid->data.faceIds.Ids() : ids;
}

void SOLIDU_GetIds(SolidClass* solid, qozList* ids)
{
    if (ids == nullptr) return;
    for (long id : SOLIDU_EdgeIds(solid)) ids->Add(&id);
}

void SOLIDU_GetFaceIds(SolidClass* solid, qozList* ids)
{
    // A list that already has entries is left as it is, whereas SOLIDU_GetIds appends to whatever
    // is there. Clear the list before using it again for another solid.
    if (ids == nullptr || ids->Count() != 0) return;
    for (long id : SOLIDU_FaceIdsOf(solid)) ids->Add(&id);
}

void SOLIDU_GetNewDifferenceEdges(SolidClass* solid, long* capacity, long** ids, long* count)
{
    newIds(solid, true, capacity, ids, count);
}

void SOLIDU_GetNewDifferenceFaces(SolidClass* solid, long* capacity, long** ids, long* count)
{
    newIds(solid, false, capacity, ids, count);
}

void SOLIDU_GetNewEdges(EntData* entity, long* capacity, long** ids, long* count)
{
    // Cleared here as well, since an entity that is no solid does not get as far as newIds, which
    // would otherwise do it.
    if (ids != nullptr) *ids = nullptr;
    if (count != nullptr) *count = 0;
    if (SolidClass* s = SOLID_Cast(entity)) SOLIDU_GetNewDifferenceEdges(s, capacity, ids, count);
}

void SOLIDU_GetNewFaces(EntData* entity, long* capacity, long** ids, long* count)
{
    if (ids != nullptr) *ids = nullptr;
    if (count != nullptr) *count = 0;
    if (SolidClass* s = SOLID_Cast(entity)) SOLIDU_GetNewDifferenceFaces(s, capacity, ids, count);
}

namespace {

void recalc(SolidClass* solid, bool edges)
{
    if (solid == nullptr) return;
    // The solid's own id count is room enough for every new id, as a difference is no longer than
    // the list it is taken from. A smaller capacity could cut the result short.
    long capacity = static_cast<long>(edges ? SOLIDU_EdgeIds(solid).size() : SOLIDU_FaceIdsOf(solid).size());
    long* ids = nullptr;
    long count = 0;
    newIds(solid, edges, &capacity, &ids, &count);
    std::vector<long>& out = edges ? solid->data.newEdgeIds : solid->data.newFaceIds;
    // With no array, `ids` is null and `count` 0, so the assign takes an empty range and clears
    // the stored list. Otherwise the ids are copied, and the block can be freed right after.
    out.assign(ids, ids + count);
    if (ids != nullptr) SafeFree(ids);
}

}  // namespace

void SOLIDU_ReCalcNewEdges(SolidClass* solid) { recalc(solid, true); }
void SOLIDU_ReCalcNewFaces(SolidClass* solid) { recalc(solid, false); }

short SOLIDU_GetFeatureFaceIds(EntData* feature, qozList* out)
{
    SolidClass* solid = SOLID_Cast(feature);
    if (solid == nullptr || out == nullptr) return 1;
    EntData* parent = firstParent(solid);
    std::vector<long> ids;
    if (parent != nullptr) {
        // For this sub-type the referenced face itself is reported as the feature's face, with no
        // comparison against the parent's faces.
        if (solid->SubType() == 244) {
            ids.push_back(solid->data.firstRefId);
        } else {
            SolidClass* p = SOLID_Cast(parent);
            ids = differenceOf(SOLIDU_FaceIdsOf(solid), p != nullptr ? SOLIDU_FaceIdsOf(p) : std::vector<long>());
        }
    } else {
        ids = SOLIDU_FaceIdsOf(solid);
    }
    for (long id : ids) out->Add(&id);
    return 1;
}

// ---------------------------------------------------------------------------
// The faces each feature brought to its chain

namespace {

// The ids of `own` that `before` lacks. A feature's face ids most often
// start with those of the solid before it, in their order: that is seen
// without a set.
std::vector<long> broughtIds(const std::vector<long>& own, const std::vector<long>& before)
{
    // The size test has to come first, because std::equal reads as many elements of `own` as
    // `before` has. With before {1, 2, 3} and own {1, 2, 3, 8, 9} the tail {8, 9} is the answer;
    // any change in the leading ids leads to the set comparison below.
    if (before.size() <= own.size() && std::equal(before.begin(), before.end(), own.begin()))
        return std::vector<long>(own.begin() + static_cast<std::ptrdiff_t>(before.size()), own.end());
    return differenceOf(own, before);
}

}  // namespace

SolidClass* SOLIDU_ChainPredecessor(SolidClass* solid)
{
    EntData* current = solid;
    for (long step = 0; current != nullptr && step < kChainLimit; ++step) {
        EntData* before = nullptr;
        EntData* parent = nullptr;
        // A parent counts as the one before only if its own first feature child is `current`. A
        // solid hanging on a later child link is not reached by the forward walk, so it gets null
        // here too.
        for (long n = 1; LINK_GetFeatureParent(current, n, &parent) != 0; ++n)
            if (parent != nullptr && successor(parent) == current) {
                before = parent;
                break;
            }
        if (before == nullptr || before == solid) return nullptr;
        if (SolidClass* s = SOLID_Cast(before)) return s;
        // The entity before is no solid: the search goes on from it towards the start until a
        // solid turns up.
        current = before;
    }
    return nullptr;
}

const std::vector<long>& SOLIDU_FacesMade(SolidClass* solid, const SolidClass* predecessor)
{
    // A function-local static, so that a null solid can also be answered with a reference that
    // stays valid.
    static const std::vector<long> kNone;
    if (solid == nullptr) return kNone;
    FacesMade& made = solid->data.facesMade;
    const uint64_t own = solid->data.faceIds.Stamp();
    const uint64_t before = predecessor != nullptr ? predecessor->data.faceIds.Stamp() : 0;
    // The record is reused while both stamps match those it was made from, so this relies on a
    // face list changing its stamp whenever its ids change. No predecessor is stored as stamp 0.
    if (!made.recorded || made.ownStamp != own || made.predecessorStamp != before) {
        made.ids = predecessor != nullptr ? broughtIds(solid->data.faceIds, predecessor->data.faceIds)
                                          : solid->data.faceIds.Ids();
        made.ownStamp = own;
        made.predecessorStamp = before;
        made.recorded = true;
    }
    // The reference points into the solid's own record. A later call for the same solid with other
    // stamps rewrites it, so copy the ids if they must outlive that.
    return made.ids;
}

void SOLIDU_RecordFacesMade(SolidClass* solid)
{
    (void)SOLIDU_FacesMade(solid, SOLIDU_ChainPredecessor(solid));
}

// ---------------------------------------------------------------------------
// The temporary history display

namespace {

bool isGroup(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_GROUP; }
bool isInstance(const EntData* e)
{
    return SOLID_Cast(e) != nullptr && (e->m_flags.subType == 220 || e->m_flags.subType == 248);
}

struct RememberedDue {
    EntData* entity;
    unsigned char due;
};

}  // namespace

short SOLIDU_ModifyTroughHist2(SolidClass* solid)
{
    // Refusing a solid already in the display is what protects keptBody: a second pass would
    // otherwise store the moved copy as the body to put back.
    if (solid == nullptr || solid->data.throughHistory) return 0;
    std::vector<EntData*> path;
    std::vector<RememberedDue> due;
    auto container = [](EntData* e) -> EntData* {
        return SOLID_Cast(e) != nullptr && ENT_Hooks().historyContainer ? ENT_Hooks().historyContainer(e) : nullptr;
    };
    // The path is collected in full before the body is touched, starting after the solid itself.
    // It ends at the last entity, on a return to the solid, or at the chain limit.
    for (EntData* e = nextOnPath(solid); e != nullptr && e != solid && static_cast<long>(path.size()) < kChainLimit;
         e = nextOnPath(e)) {
        path.push_back(e);
        // The regenDue values of the path's entities and their containers are noted before the
        // Regen and the transforms below, and written back afterwards, so a display leaves them as
        // it found them.
        due.push_back({e, e->m_flags.regenDue});
        if (EntData* c = container(e)) due.push_back({c, c->m_flags.regenDue});
    }
    if (GEI_GetEntity(solid) == nullptr) solid->Regen();
    ENTITY* own = GEI_GetEntity(solid);
    // No body even after the Regen means there is nothing to show; the solid is not marked as
    // displayed.
    if (own == nullptr) return 0;
    ENTITY* moved = nullptr;
    if (!api_copy_entity(own, moved).ok() || moved == nullptr) return 0;
    // The solid shows a copy; its own body waits aside, untouched.
    GEI_SetEntity(solid, moved);
    // From here `own` is held by keptBody and no longer by the solid's entity. The flag and the
    // pointer are set together, and SOLIDU_UnModifyTroughHist2 relies on both.
    solid->data.keptBody = own;
    solid->data.throughHistory = 1;
    // Groups that follow the solid (or an instance) directly hold the solid
    // itself; only a group later in the chain moves it. Every instance on
    // the way moves it by its whole stored transform.
    bool inLeadingRun = true;
    for (EntData* e : path) {
        if (isGroup(e)) {
            if (!inLeadingRun) GEI_XFormEntityWhole(solid, static_cast<GroupClass*>(e)->transform);
            continue;
        }
        // For a path of group A, an instance, group B, a fillet and group C, A and B are skipped
        // because they lie in the leading run, the instance moves the copy, the fillet ends the
        // run, and C moves the copy again. Transforms add up in path order.
        inLeadingRun = isInstance(e);
        Matrix4 m;
        EntData* source = nullptr;
        INST_GetXFormType(e, &m, &source);
        // A null source means the entity brings no transform, and the matrix is then not used.
        if (source != nullptr) GEI_XFormEntityWhole(solid, m);
    }
    for (const RememberedDue& r : due) r.entity->m_flags.regenDue = r.due;
    solid->CalcDisplayPts(0, 0);
    return 1;
}

short SOLIDU_UnModifyTroughHist2(SolidClass* solid)
{
    if (solid == nullptr || !solid->data.throughHistory) return 0;
    // The comparison guards the kept body: it is about to be put back, so only a body different
    // from it may be deleted.
    if (ENTITY* moved = GEI_GetEntity(solid); moved != nullptr && moved != solid->data.keptBody) Delete(moved);
    GEI_SetEntity(solid, solid->data.keptBody);
    solid->data.keptBody = nullptr;
    solid->data.throughHistory = 0;
    // The display lists were built from the moved copy, so they are dropped once the solid's own
    // body is back.
    solid->FreeDisplayLists();
    solid->data.regenBusy = 0;
    return 1;
}

namespace {

template <typename Fn> void forHistoryShownSolids(Fn fn)
{
    if (thelist == nullptr) return;
    // The next element is read after `fn` has run, so `fn` must not take the current element out
    // of the list.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        SolidClass* s = SOLID_Cast(el->Data());
        if (s != nullptr && s->data.historyWide && s->m_flags.selected) fn(s);
    }
}

}  // namespace

void SOLIDU_ModifyAllThroughHist2()
{
    forHistoryShownSolids([](SolidClass* s) { SOLIDU_ModifyTroughHist2(s); });
}

void SOLIDU_UnModifyAllThroughHist2()
{
    forHistoryShownSolids([](SolidClass* s) { SOLIDU_UnModifyTroughHist2(s); });
}

// ---------------------------------------------------------------------------
// Moving a defining point

namespace {

bool isHole(const SolidClass* s) { return s != nullptr && s->SubType() >= 212 && s->SubType() <= 214; }

// The hole owning a point: the solid itself or a parent of any kind, depth first.
SolidClass* holeAt(SolidClass* solid, const Pt3D& p, std::unordered_set<const EntData*>& seen)
{
    // `seen` makes each solid count once, which ends the recursion on a cycle and avoids searching
    // a parent shared by several branches again. Null comes from parents that are no solids and
    // closes that branch.
    if (solid == nullptr || !seen.insert(solid).second) return nullptr;
    if (isHole(solid) && solid->GetNumDefPts() > 0) {
        const Pt3D q = solid->GetPts(0);
        // Compared axis by axis, not by distance: points that differ by up to 1e-6 on every axis
        // count as the same.
        if (std::abs(q.x - p.x) <= 1e-6 && std::abs(q.y - p.y) <= 1e-6 && std::abs(q.z - p.z) <= 1e-6) return solid;
    }
    EntData* parent = nullptr;
    for (long n = 1; LINK_GetPLink(solid->Links(), LINK_ALL, n, &parent) != 0; ++n)
        if (SolidClass* found = holeAt(SOLID_Cast(parent), p, seen)) return found;
    return nullptr;
}

// A hole placed at location entities is rebuilt at its first one: that
// entity follows the point, projected onto the hole's face of its base
// (the search starts at the face the hole stands on), and the hole keeps
// the face and parameters found. Without a location entity, or when the
// base has no point near it, the point is taken as given. Each change is
// recorded for undo.
void moveHoleLocation(SolidClass* hole, Pt3D at)
{
    // The undo state is taken before the first field changes, since the face and parameters below
    // are part of what has to come back.
    hole->Undo(6, 0);
    if (EntData* location = LINK_FirstPartnerOfKind(hole, LINK_DIR_PARENT, LINK_FEATURE_LOCATION)) {
        auto* base = SOLID_Cast(SOLIDREGEN_Parent(hole, LINK_SOLID_HOLE, 1));
        Pt3D onFace;
        double u = 0, v = 0;
        // Passes the hole's present face as the starting point, or -1 when it has none. On success
        // the variable holds the face found, which may be another one.
        long face = hole->data.firstRefId > 0 ? hole->data.firstRefId : -1;
        if (base != nullptr && SOLIDU_FindClosestPoint(base, at, &onFace, &u, &v, &face) != 0) {
            hole->data.firstRefId = static_cast<int32_t>(face);
            hole->data.values[5] = u;
            hole->data.values[6] = v;
            at = onFace;
        }
        if (location->GetNumDefPts() > 0) {
            location->Undo(1, 0);
            location->DrawAllWindows(0);
            location->SetPts(0, at);
            location->Regen();
            location->DrawAllWindows(1);
        }
    }
    // The old extents have to be erased while the point is still the old one; after SetPts and
    // Regen they would be those of the new place.
    hole->EraseExtents();
    hole->SetPts(0, at);
    hole->Regen();
    hole->Draw(1);
}

}  // namespace

short SOLIDU_ChangePt(SolidClass* solid, short mode, long index, Pt3D point)
{
    if (solid == nullptr) return 1;
    SolidClass* hole = nullptr;
    if (index >= 0 && index < solid->GetNumDefPts()) {
        std::unordered_set<const EntData*> seen;
        // The search goes by position and not by index: any hole up the parent links whose point 0
        // coincides with this point is the one that moves.
        hole = holeAt(solid, solid->GetPts(index), seen);
    }
    if (hole != nullptr) {
        // In mode 1 `point` is the new position, otherwise an offset from the hole's point 0. With
        // the hole at (10, 0, 0) and point (2, 0, 0), mode 1 moves it to (2, 0, 0) and mode 2 to
        // (12, 0, 0).
        moveHoleLocation(hole, mode == 1 ? point : point + hole->GetPts(0));
        return 1;
    }
    // Without a hole only mode 1 moves anything. Other modes and an index out of range change
    // nothing, yet the result is still 1.
    if (mode == 1 && index >= 0 && index < solid->GetNumDefPts()) {
        solid->EraseExtents();
        solid->SetPts(index, point);
        solid->Regen();
        solid->Draw(1);
    }
    return 1;
}
