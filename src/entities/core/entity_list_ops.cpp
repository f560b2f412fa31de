// Document-wide operations on the entity list.
#include "entities/core/entity_list_ops.h"

#include <unordered_set>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/math_upcalls.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_memory.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/record_threads.h"

namespace {

// Strings entries: the marker of layers extents may leave out, and the note
// on changing a dependent curve.
constexpr unsigned int kSkipLayerMarker = 4789;
constexpr unsigned int kChildNoteFirst = 885;
constexpr unsigned int kChildNoteSecond = 886;
constexpr unsigned int kChildNoteTitle = 4479;
constexpr int kMaxSkippedLayers = 30;
constexpr double kInvalidCoordinate = 1e12;
// The values of globals->extentsDirty: every box of the window's entities
// to recompute, or their window boxes alone.
constexpr uint8_t kEveryBoxPending = 1;
constexpr uint8_t kWindowBoxesPending = 2;

struct Box {
    Pt3D min = Pt3D(ENTLIST_EmptyMin, ENTLIST_EmptyMin, ENTLIST_EmptyMin);
    Pt3D max = Pt3D(ENTLIST_EmptyMax, ENTLIST_EmptyMax, ENTLIST_EmptyMax);
    void merge(const Pt3D& lo, const Pt3D& hi)
    {
        min = Pt3D(std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z));
        max = Pt3D(std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z));
    }
    void out(double* a, double* b, double* c, double* d, double* e, double* f) const
    {
        *a = min.x;
        *b = min.y;
        *c = min.z;
        *d = max.x;
        *e = max.y;
        *f = max.z;
    }
};

// Up to `max` user layers in tree order that are visible, hold entities and
// whose name contains the marker (an empty marker names none).
int layersNamedWith(const LayerClass& layers, const std::string& marker, uint16_t* out, int max)
{
    int n = 0;
    if (marker.empty()) return 0;
    for (uint16_t id = layers.FindFirst(2, 1, 0); id != LAYER_None && n < max; id = layers.FindNext(id, 2, 1, 0)) {
        const char* name = layers.GetName(id);
        if (layers.IsVisible(id) && name != nullptr && std::strstr(name, marker.c_str()) != nullptr &&
            layers.HasEntities(id))
            out[n++] = id;
    }
    return n;
}

bool layerVisible(const EntData* e)
{
    return layerlist == nullptr || layerlist->IsVisible(e->LayerId());
}

bool layerVisibleId(uint16_t id)
{
    return layerlist == nullptr || layerlist->IsVisible(id);
}

bool inDrawingView(const EntData* e)
{
    return e->m_flags.owningViewId != 0;
}

bool hasSelectedParts(const EntData* e)
{
    return e->SelectPIdCount() > 0;
}

// The boxes an extents walk reads (model and view boxes) brought up to date;
// window boxes alone pending leave them as they are.
void updateIfPending()
{
    if (globals != nullptr && globals->extentsDirty == kEveryBoxPending) ENTLIST_UpdateWindowExtents(1);
}

// Whether the entity's model box is part of the document's extents (when no
// layers are skipped): a shown entity with a box, outside drawing views.
bool inDocumentBox(const EntData* e, const EntExtents* x, bool shown)
{
    return x != nullptr && !inDrawingView(e) && shown;
}

// The document's extents before any entity is taken: the default box.
void resetDocumentBox()
{
    if (globals == nullptr) return;
    globals->modelExtentsMin = Pt3D(-10.0, -10.0, -10.0);
    globals->modelExtentsMax = Pt3D(10.0, 10.0, 10.0);
}

// The bytes of an entity's display points read ahead by the drawing walk.
constexpr long kDisplayPointsAhead = 256;

template <typename Fn>
void forEachEntity(EntListElement* from, Fn fn)
{
    for (EntListElement* el = from; el != nullptr; el = el->Next())
        if (el->Data() != nullptr) fn(el->Data());
}

// The drawing view's children whose boxes follow its own view.
bool isViewChildKind(short kind)
{
    return kind == LINK_AUXVIEW_CHILD || kind == LINK_AUXVIEW_VIEWDEPEND || kind == LINK_AUXVIEW_COPY;
}

bool passesWindowTests(const EntData* e)
{
    return !e->m_flags.deleted && (e->m_flags.ownerKind == 0 || e->m_flags.ownerKind == 2) && e->m_flags.shown &&
           layerVisible(e);
}

// Layer visibility over a list that holds runs of entities on one layer (a
// drawing view's curves, the model they show): each run asks once.
class LayerRunVisibility {
public:
    bool operator()(const EntData* e)
    {
        if (layerlist == nullptr) return true;
        const uint16_t id = e->LayerId();
        if (!m_asked || id != m_layer) {
            m_layer = id;
            m_visible = layerlist->IsVisible(id);
            m_asked = true;
        }
        return m_visible;
    }

private:
    uint16_t m_layer = 0;
    bool m_visible = false;
    bool m_asked = false;
};

bool passesWindowTests(const EntData* e, LayerRunVisibility& visible)
{
    return !e->m_flags.deleted && (e->m_flags.ownerKind == 0 || e->m_flags.ownerKind == 2) && e->m_flags.shown &&
           visible(e);
}

}  // namespace

void ENTLIST_AssignObjectUpdate(short pending)
{
    if (globals != nullptr) globals->extentsDirty = pending != 0 ? kEveryBoxPending : 0;
}

bool ENTLIST_EveryBoxPending() { return globals != nullptr && globals->extentsDirty == kEveryBoxPending; }

void ENTLIST_AssignWindowBoxUpdate()
{
    if (globals != nullptr && globals->extentsDirty == 0) globals->extentsDirty = kWindowBoxesPending;
}

namespace {

// The window box of an entity outside drawing views, in the sheet's view.
void updateSheetBox(EntData* e)
{
    const EntHooks& h = ENT_Hooks();
    void* saved = h.beginWindowDrawView != nullptr ? h.beginWindowDrawView() : nullptr;
    e->CalcExtents(28);
    if (h.beginWindowDrawView != nullptr && h.endEntityView != nullptr) h.endEntityView(saved);
}

// The boxes of the edited drawing view's children, in its own view.
void updateEditedViewChildren(EntData* view)
{
    const EntHooks& h = ENT_Hooks();
    void* saved = h.beginEntityView != nullptr ? h.beginEntityView(view) : nullptr;
    for (const SmartStruct* r = view->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->partner != nullptr && isViewChildKind(r->kind))
            r->partner->CalcExtents(28);
    if (h.beginEntityView != nullptr && h.endEntityView != nullptr) h.endEntityView(saved);
}

// The merged boxes of the list's 3D entities, model (1) or view (2) ones.
void listBox(const qozList* ents, short which, double* minX, double* minY, double* minZ, double* maxX, double* maxY,
             double* maxZ)
{
    Box box;
    if (ents != nullptr)
        for (long i = 0; i < ents->Count(); ++i) {
            EntData* e = LINK_ListEntity(ents, i);
            if (e == nullptr || !e->Is3D() || e->Extents() == nullptr) continue;
            if (which == 1) box.merge(e->Extents()->modelMin, e->Extents()->modelMax);
            else if (which == 2) box.merge(e->Extents()->viewMin, e->Extents()->viewMax);
        }
    box.out(minX, minY, minZ, maxX, maxY, maxZ);
}

}  // namespace

void ENTLIST_UpdateWindowExtents(short force)
{
    EntInterfaceState& st = ENT_State();
    const bool dirty = globals != nullptr && globals->extentsDirty != 0;
    // Cleared first: the boxes computed below must not ask again.
    if (globals != nullptr) globals->extentsDirty = 0;
    if (thelist == nullptr || (!force && !dirty)) return;
    bool sawDrawingView = false;
    forEachEntity(thelist->GetFirst(), [&](EntData* e) {
        if (!passesWindowTests(e)) return;
        if (e->m_flags.IsType(ENT_DRAWING_VIEW)) sawDrawingView = true;
        if (inDrawingView(e)) return;
        updateSheetBox(e);
    });
    EntData* view = st.editedDrawingView;
    if (!sawDrawingView || view == nullptr) return;
    forEachEntity(thelist->GetFirst(), [&](EntData* e) {
        if (e == view && passesWindowTests(e)) updateEditedViewChildren(e);
    });
}

void ENTLIST_UpdateGlobalExtents(EntData* entity)
{
    if (entity == nullptr || entity->Extents() == nullptr) return;
    if (globals == nullptr) return;
    Box b{globals->modelExtentsMin, globals->modelExtentsMax};
    b.merge(entity->Extents()->modelMin, entity->Extents()->modelMax);
    globals->modelExtentsMin = b.min;
    globals->modelExtentsMax = b.max;
    globals->extentsChanged = 0;
}

namespace {

// Walks of many entities (after a read, a fit of the view) are shared among
// the read threads when they hold at least this many, in ranges of at least
// this many, about four for each thread, so that a thread that starts late
// finds the others have taken its share.
constexpr size_t kLeastShared = 4096;
constexpr size_t kLeastSharedRange = 512;
constexpr size_t kRangesPerThread = 4;
// How far ahead of its turn an entity is asked for in those walks; what it
// points to half as far, once the entity has come.
constexpr size_t kWalkAhead = 16;

// The entities a walk shares, split into ranges of `rangeSize` (0: the walk
// stays on the calling thread).
struct SharedWalk {
    std::vector<EntData*> entities;
    size_t rangeSize = 0;
    int threads = 1;
    size_t Ranges() const { return rangeSize == 0 ? 0 : (entities.size() + rangeSize - 1) / rangeSize; }
    size_t From(size_t k) const { return k * rangeSize; }
    size_t To(size_t k) const { return std::min(entities.size(), (k + 1) * rangeSize); }
};

// The entities from `from` on, when there are enough of them to share and
// the threads to share them among; else none (nor when there is no room),
// or, when `alone` is asked for, all of them in one range for the calling
// thread.
SharedWalk sharedWalkFrom(EntListElement* from, size_t expected, bool alone = false)
{
    SharedWalk walk;
    // As many threads as a read of the entity block may use.
    walk.threads = ENTLIST_ReadThreads();
    if (walk.threads < 2 && !alone) return walk;
    try {
        walk.entities.reserve(expected);
        for (EntListElement* el = from; el != nullptr; el = el->Next())
            if (el->Data() != nullptr) walk.entities.push_back(el->Data());
    } catch (const std::bad_alloc&) {
        walk.entities.clear();
    }
    if (walk.threads < 2 || walk.entities.size() < kLeastShared) {
        walk.threads = 1;
        if (alone && !walk.entities.empty()) walk.rangeSize = walk.entities.size();
        else walk.entities.clear();
        return walk;
    }
    const size_t wanted = static_cast<size_t>(walk.threads) * kRangesPerThread;
    walk.rangeSize = std::max(kLeastSharedRange, (walk.entities.size() + wanted - 1) / wanted);
    return walk;
}

// What a range of a shared fit (ENTLIST_Extents mode 5) leaves to the
// calling thread: the model boxes of the entities whose view box is their
// model box seen, outside and inside the left-out layers, and in document
// order the entities whose window box is made again (the making switches
// the current view, so it stays on the calling thread). On lines of its own.
struct alignas(64) FitRange {
    Box seenModel, wholeSeenModel;
    std::vector<EntData*> left;
    bool failed = false;
};

// The walk of mode 5 over the whole list on the read threads, what it
// leaves stepped on this thread in document order (`step`, the walk's own
// step, which gives the entity the same answers again); false, with nothing
// done, when the list is too short to share or there is no room. Taking the
// least and the greatest is associative (ties keep what was taken first),
// so the ranges' boxes taken in order give the box of the entities taken
// one by one. Nothing is written on the threads.
template <class Step, class LeftOut>
bool fitShared(Step& step, const LeftOut& leftOut, Box& seenModel, Box* wholeSeenModel)
{
    const SharedWalk walk = sharedWalkFrom(thelist->GetFirst(), static_cast<size_t>(thelist->Count()));
    if (walk.Ranges() == 0) return false;
    std::vector<FitRange> ranges;
    try {
        ranges.resize(walk.Ranges());
    } catch (const std::bad_alloc&) {
        return false;
    }
    entity_read::RunShared(walk.threads, ranges.size(), [&](size_t k) {
        FitRange& range = ranges[k];
        const size_t to = walk.To(k);
        for (size_t i = walk.From(k); i < to; ++i) {
            if (i + kWalkAhead < to) __builtin_prefetch(walk.entities[i + kWalkAhead]);
            if (i + kWalkAhead / 2 < to) __builtin_prefetch(walk.entities[i + kWalkAhead / 2]->Extents());
            EntData* e = walk.entities[i];
            const EntExtents* x = e->Extents();
            if (inDrawingView(e) || x == nullptr) continue;
            const bool out = leftOut(e);
            if ((out && wholeSeenModel == nullptr) || !e->CheckFlags()) continue;
            if (e->ViewBoxIsModelBoxSeen()) {
                (out ? range.wholeSeenModel : range.seenModel).merge(x->modelMin, x->modelMax);
                continue;
            }
            try {
                range.left.push_back(e);
            } catch (const std::bad_alloc&) {
                range.failed = true;
                return;
            }
        }
    });
    for (const FitRange& range : ranges)
        if (range.failed) return false;
    for (const FitRange& range : ranges) {
        seenModel.merge(range.seenModel.min, range.seenModel.max);
        if (wholeSeenModel != nullptr)
            wholeSeenModel->merge(range.wholeSeenModel.min, range.wholeSeenModel.max);
        for (EntData* e : range.left) step(e);
    }
    return true;
}

// The box of ENTLIST_Extents in `mode` into `box` and, when `whole` is
// given, the same box without leaving out the marked layers into it, from
// one walk.
void extentsWalk(short mode, short skipLayers, Box& box, Box* whole)
{
    const bool noClipPlanes = mode == 6;
    if (mode == 6) mode = 1;
    // Mode 5 in a view that does not map boxes onto boxes is mode 2 over
    // boxes made again.
    const EntHooks& hooks = ENT_Hooks();
    if (mode == 5 && (hooks.viewMapsBoxesOntoBoxes == nullptr || hooks.boxViewExtents == nullptr ||
                      !hooks.viewMapsBoxesOntoBoxes())) {
        ENTLIST_AssignObjectUpdate(1);
        mode = 2;
    }
    Box seenModel, wholeSeenModel;
    if (mode != 5) updateIfPending();
    if (mode == 1) resetDocumentBox();
    uint16_t skipped[kMaxSkippedLayers];
    int numSkipped = 0;
    if (skipLayers && layerlist != nullptr && SS != nullptr)
        numSkipped = layersNamedWith(*layerlist, ISTR_Text(kSkipLayerMarker), skipped, kMaxSkippedLayers);
    bool first = true;
    auto leftOut = [&](const EntData* e) {
        return std::find(skipped, skipped + numSkipped, e->LayerId()) != skipped + numSkipped;
    };
    auto step = [&](EntData* e) {
        if (noClipPlanes && e->m_flags.IsType(ENT_SURFACE) && e->m_flags.subType == 10) return;
        const EntExtents* x = e->Extents();
        if (inDrawingView(e) || x == nullptr) return;
        if (leftOut(e)) {
            // Left out of `box`, taken into `whole` alone (modes 2 and 5).
            if (whole == nullptr || !e->CheckFlags()) return;
            if (mode == 2) {
                whole->merge(x->viewMin, x->viewMax);
            } else if (e->ViewBoxIsModelBoxSeen()) {
                wholeSeenModel.merge(x->modelMin, x->modelMax);
            } else {
                updateSheetBox(e);
                if (const EntExtents* made = e->Extents()) whole->merge(made->viewMin, made->viewMax);
            }
            return;
        }
        switch (mode) {
        case -1:
            box.merge(x->modelMin, x->modelMax);
            break;
        case 1:
            if (!inDocumentBox(e, x, e->CheckFlags())) return;
            box.merge(x->modelMin, x->modelMax);
            if (first && globals != nullptr) {
                globals->modelExtentsMin = x->modelMin;
                globals->modelExtentsMax = x->modelMax;
                first = false;
            }
            ENTLIST_UpdateGlobalExtents(e);
            break;
        case 2:
            if (e->CheckFlags()) box.merge(x->viewMin, x->viewMax);
            break;
        case 5:
            if (!e->CheckFlags()) return;
            if (e->ViewBoxIsModelBoxSeen()) {
                seenModel.merge(x->modelMin, x->modelMax);
                return;
            }
            updateSheetBox(e);
            if (const EntExtents* made = e->Extents()) box.merge(made->viewMin, made->viewMax);
            break;
        case 3:
        case 4:
            if (!e->m_flags.selected && !hasSelectedParts(e)) return;
            if (mode == 3) {
                box.merge(x->modelMin, x->modelMax);
            } else if (hasSelectedParts(e)) {
                Pt3D lo, hi;
                GetPIDMinMax(e, &lo, &hi);
                box.merge(lo, hi);
            } else {
                box.merge(x->viewMin, x->viewMax);
            }
            break;
        default:
            break;
        }
    };
    // Each entity's extents are read ahead with it.
    auto extentsAhead = [](const EntData* e) { __builtin_prefetch(e->Extents()); };
    Box* const wholeSeen = whole != nullptr ? &wholeSeenModel : nullptr;
    if (thelist != nullptr && !(mode == 5 && fitShared(step, leftOut, seenModel, wholeSeen)))
        thelist->ForEachData(step, extentsAhead);
    if (whole != nullptr) {
        whole->merge(box.min, box.max);
        wholeSeenModel.merge(seenModel.min, seenModel.max);
    }
    if (mode == 5 && seenModel.min.x <= seenModel.max.x) {
        Pt3D lo, hi;
        hooks.boxViewExtents(seenModel.min, seenModel.max, &lo, &hi);
        box.merge(lo, hi);
    }
    if (whole != nullptr && mode == 5 && wholeSeenModel.min.x <= wholeSeenModel.max.x) {
        Pt3D lo, hi;
        hooks.boxViewExtents(wholeSeenModel.min, wholeSeenModel.max, &lo, &hi);
        whole->merge(lo, hi);
    }
}

}  // namespace

void ENTLIST_Extents(short mode, double* minX, double* minY, double* minZ, double* maxX, double* maxY, double* maxZ,
                     short skipLayers)
{
    if (minX == nullptr || minY == nullptr || minZ == nullptr || maxX == nullptr || maxY == nullptr || maxZ == nullptr)
        return;
    Box box;
    extentsWalk(mode, skipLayers, box, nullptr);
    box.out(minX, minY, minZ, maxX, maxY, maxZ);
}

void ENTLIST_FitExtents(Pt3D& fitMin, Pt3D& fitMax, Pt3D& wholeMin, Pt3D& wholeMax)
{
    Box fit, whole;
    extentsWalk(5, 1, fit, &whole);
    fitMin = fit.min;
    fitMax = fit.max;
    wholeMin = whole.min;
    wholeMax = whole.max;
}

void ENTLIST_ModelExtentsGather::Take(const EntData* e, bool shown)
{
    const EntExtents* x = e->Extents();
    if (!inDocumentBox(e, x, shown)) return;
    Box b;
    if (m_any) b = Box{m_min, m_max};
    b.merge(x->modelMin, x->modelMax);
    m_min = b.min;
    m_max = b.max;
    m_any = true;
}

bool ENTLIST_ModelExtentsGather::Commit() const
{
    if (globals == nullptr) return true;
    if (globals->extentsDirty != 0) return false;
    if (!m_any) {
        resetDocumentBox();
        return true;
    }
    globals->modelExtentsMin = m_min;
    globals->modelExtentsMax = m_max;
    globals->extentsChanged = 0;
    return true;
}

void ENTLIST_ModelExtentsGather::Take(const ENTLIST_ModelExtentsGather& part)
{
    if (!part.m_any) return;
    // Taking the minimum and maximum is associative (ties keep the box
    // taken first, a value that is not a number is never taken), so a part
    // gathered apart and taken in its turn gives the box of its entities
    // taken one by one.
    Box b;
    if (m_any) b = Box{m_min, m_max};
    b.merge(part.m_min, part.m_max);
    m_min = b.min;
    m_max = b.max;
    m_any = true;
}

void ENTLIST_LayerBoxes::Gather()
{
    m_layers.clear();
    updateIfPending();
    if (thelist == nullptr) return;
    std::vector<int> slot(65536, -1);
    auto extentsAhead = [](const EntData* e) { __builtin_prefetch(e->Extents()); };
    thelist->ForEachData([&](EntData* e) {
        const EntExtents* x = e->Extents();
        if (inDrawingView(e) || x == nullptr) return;
        const FlagData& f = e->m_flags;
        if (f.shown == 0 || f.deleted != 0 || f.ownerKind != 0) return;
        int& at = slot[e->LayerId()];
        if (at < 0) {
            at = static_cast<int>(m_layers.size());
            Layer l;
            l.id = e->LayerId();
            l.viewMin = l.modelMin = Pt3D(ENTLIST_EmptyMin, ENTLIST_EmptyMin, ENTLIST_EmptyMin);
            l.viewMax = l.modelMax = Pt3D(ENTLIST_EmptyMax, ENTLIST_EmptyMax, ENTLIST_EmptyMax);
            m_layers.push_back(l);
        }
        Layer& l = m_layers[size_t(at)];
        Box view{l.viewMin, l.viewMax}, model{l.modelMin, l.modelMax};
        view.merge(x->viewMin, x->viewMax);
        model.merge(x->modelMin, x->modelMax);
        l.viewMin = view.min;
        l.viewMax = view.max;
        l.modelMin = model.min;
        l.modelMax = model.max;
        if (!e->ViewBoxIsModelBoxSeen()) l.steady = false;
    }, extentsAhead);
}

bool ENTLIST_LayerBoxes::Steady() const
{
    for (const Layer& l : m_layers)
        if (!l.steady && layerVisibleId(l.id)) return false;
    return true;
}

void ENTLIST_LayerBoxes::ViewBox(Pt3D& min, Pt3D& max) const
{
    Box box;
    for (const Layer& l : m_layers)
        if (layerVisibleId(l.id)) box.merge(l.viewMin, l.viewMax);
    min = box.min;
    max = box.max;
}

void ENTLIST_LayerBoxes::FitBox(Pt3D& min, Pt3D& max) const
{
    uint16_t skipped[kMaxSkippedLayers];
    int numSkipped = 0;
    if (layerlist != nullptr && SS != nullptr)
        numSkipped = layersNamedWith(*layerlist, ISTR_Text(kSkipLayerMarker), skipped, kMaxSkippedLayers);
    const EntHooks& hooks = ENT_Hooks();
    const bool mapped = hooks.viewMapsBoxesOntoBoxes != nullptr && hooks.boxViewExtents != nullptr &&
                        hooks.viewMapsBoxesOntoBoxes();
    Box box, seenModel;
    for (const Layer& l : m_layers) {
        if (!layerVisibleId(l.id) || std::find(skipped, skipped + numSkipped, l.id) != skipped + numSkipped)
            continue;
        if (mapped) seenModel.merge(l.modelMin, l.modelMax);
        else box.merge(l.viewMin, l.viewMax);
    }
    if (mapped && seenModel.min.x <= seenModel.max.x) {
        Pt3D lo, hi;
        hooks.boxViewExtents(seenModel.min, seenModel.max, &lo, &hi);
        box.merge(lo, hi);
    }
    min = box.min;
    max = box.max;
}

void ENTLIST_ListExtents(const qozList* ents, short which, double* minX, double* minY, double* minZ, double* maxX,
                         double* maxY, double* maxZ)
{
    if (minX == nullptr || minY == nullptr || minZ == nullptr || maxX == nullptr || maxY == nullptr || maxZ == nullptr)
        return;
    updateIfPending();
    listBox(ents, which, minX, minY, minZ, maxX, maxY, maxZ);
}

void ENTLIST_ListExtentsUpdated(const qozList* ents, short which, double* minX, double* minY, double* minZ,
                                double* maxX, double* maxY, double* maxZ)
{
    if (minX == nullptr || minY == nullptr || minZ == nullptr || maxX == nullptr || maxY == nullptr || maxZ == nullptr)
        return;
    if (ents != nullptr) {
        LayerRunVisibility visible;
        for (long i = 0; i < ents->Count(); ++i) {
            EntData* e = LINK_ListEntity(ents, i);
            if (e != nullptr && !inDrawingView(e) && passesWindowTests(e, visible)) updateSheetBox(e);
        }
    }
    EntData* view = ENT_State().editedDrawingView;
    if (view != nullptr && thelist != nullptr && passesWindowTests(view) && thelist->Contains(view))
        updateEditedViewChildren(view);
    listBox(ents, which, minX, minY, minZ, maxX, maxY, maxZ);
    ENTLIST_AssignObjectUpdate(1);
}

short ENTLIST_GetCenterExtents(short mode, Pt3D* centre, Pt3D* min, Pt3D* max)
{
    updateIfPending();
    Box box;
    Pt3D visMin, visMax;
    const bool haveVisible = mode == 20 && ENT_Hooks().viewVisibleBox != nullptr &&
                             ENT_Hooks().viewVisibleBox(&visMin, &visMax);
    if (thelist != nullptr)
        forEachEntity(thelist->GetFirst(), [&](EntData* e) {
            const EntExtents* x = e->Extents();
            const bool take = !e->m_flags.deleted && e->m_flags.ownerKind == 0 && e->m_flags.shown &&
                              layerVisible(e) && x != nullptr &&
                              (mode != 10 || e->m_flags.selected || hasSelectedParts(e));
            e->m_flags.displayed = 1;
            if (!take) return;
            if (mode == 2) {
                box.merge(x->modelMin, x->modelMax);
            } else if (mode == 10 && hasSelectedParts(e)) {
                Pt3D lo, hi;
                GetPIDMinMax(e, &lo, &hi);
                box.merge(lo, hi);
            } else if (mode == 4 || mode == 10) {
                box.merge(x->viewMin, x->viewMax);
            } else if (mode == 20) {
                if (haveVisible && (x->viewMax.x < visMin.x || x->viewMin.x > visMax.x ||
                                    x->viewMax.y < visMin.y || x->viewMin.y > visMax.y))
                    return;
                box.merge(x->viewMin, x->viewMax);
            }
        });
    if (min != nullptr) *min = box.min;
    if (max != nullptr) *max = box.max;
    if (centre != nullptr) {
        *centre = Pt3D(0.0, 0.0, 0.0);
        if (box.min.x != ENTLIST_EmptyMin && box.max.x != ENTLIST_EmptyMax)
            *centre = Pt3D((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2);
    }
    return 1;
}

void GetPIDMinMax(EntData* entity, Pt3D* min, Pt3D* max)
{
    if (entity == nullptr || min == nullptr || max == nullptr) return;
    bool model = false;
    const SelectedPartId* parts = entity->SelectPIds();
    const long count = entity->SelectPIdCount();
    if (entity->AllocatedPts())
        for (long i = 0; i < count; ++i)
            if (parts[i].kind == 1) {
                *min = *max = entity->GetPts(parts[i].id);
                model = true;
            }
    if (!model && count > 0 && entity->m_flags.IsType(ENT_SOLID) && (parts[0].kind == 5 || parts[0].kind == 6) &&
        ENT_Hooks().selectedPartsBox != nullptr)
        model = ENT_Hooks().selectedPartsBox(entity, min, max);
    if (model) {
        MATH_ModToView(1, min);
        MATH_ModToView(1, max);
        return;
    }
    if (entity->Extents() != nullptr) {
        *min = entity->Extents()->viewMin;
        *max = entity->Extents()->viewMax;
    }
}

bool ObjInExtents(EntData* entity, short x, short y)
{
    if (entity == nullptr) return false;
    if (entity->Extents() == nullptr) entity->CalcExtents(17);
    const EntExtents* e = entity->Extents();
    if (e == nullptr) return false;
    return e->winMinX < x && x < e->winMaxX && e->winMinY < y && y < e->winMaxY;
}

void ENTLIST_Check(short)
{
    if (thelist == nullptr) return;
    auto fix = [](double v) { return (v > kInvalidCoordinate || v < -kInvalidCoordinate) ? 0.0 : v; };
    forEachEntity(thelist->GetFirst(), [&](EntData* e) {
        for (long i = 0; i < e->GetNumDefPts(); ++i) {
            if (!e->CheckRange(i)) break;
            Pt3D p = e->GetPts(i);
            e->SetPts(i, Pt3D(fix(p.x), fix(p.y), fix(p.z)));
        }
    });
}

namespace {

// ENTLIST_Delete, told whether any entity after `after` is marked: without
// one, the selection hears of the deletion as ever and nothing is walked.
void deleteMarked(EntData* after, bool anyMarked)
{
    if (thelist == nullptr) return;
    const EntHooks& h = ENT_Hooks();
    if (h.notifySelect != nullptr) h.notifySelect(1);
    if (!anyMarked) {
        if (h.notifySelect != nullptr) h.notifySelect(2);
        return;
    }
    // All links of deleted entities go before any of them is destroyed.
    forEachEntity(thelist->SetCurrent(after), [](EntData* e) {
        if (e->m_flags.IsDeleted(1)) LINK_RemoveLinks(e, 0, 0);
    });
    EntListElement* el = thelist->SetCurrent(after);
    while (el != nullptr) {
        EntData* e = el->Data();
        if (e == nullptr || !e->m_flags.IsDeleted(1)) {
            el = el->Next();
            continue;
        }
        EntListElement* before = thelist->Remove(el);
        if (h.removeFromSelectList != nullptr) h.removeFromSelectList(e);
        delete e;
        el = before != nullptr ? before->Next() : thelist->GetFirst();
    }
    if (h.notifySelect != nullptr) h.notifySelect(2);
}

}  // namespace

void ENTLIST_Delete(EntData* after) { deleteMarked(after, true); }

namespace {

// Whether a compaction marks the entity deleted: an owned solid or surface
// without links; in mode 1 also an entity deleted in any way, and a solid
// of subkind 53 without links. No mark depends on another entity's.
bool compactionMarks(const EntData* e, short mode)
{
    if (e->Links() == nullptr && e->m_flags.ownerKind != 0 &&
        (e->m_flags.IsType(ENT_SOLID) || e->m_flags.IsType(ENT_FREEFORM_SURFACE)))
        return true;
    if (mode != 1) return false;
    return e->m_flags.deleted != 0 || (e->m_flags.IsType(ENT_SOLID) && e->m_flags.subType == 53 && e->Links() == nullptr);
}

// What a range of a shared compaction found, on lines of its own.
struct alignas(64) CompactedRange {
    // The entities to mark, in document order.
    std::vector<EntData*> marks;
    // Whether one was marked before.
    bool anyDeleted = false;
    // Out of memory for the marks: the calling thread walks the range again.
    bool failed = false;
};

// Marks what a compaction marks behind `after` (the marks set on the
// calling thread, in document order, since they reach the list's
// standings; the threads only look) and deletes it; whether any entity was
// deleted.
bool compact(short mode, EntData* after, const SharedWalk& walk)
{
    bool anyMarked = false;
    auto markHere = [&](EntData* e) {
        if (compactionMarks(e, mode)) e->SetDeleted(1);
        anyMarked = anyMarked || e->m_flags.IsDeleted(1);
    };
    if (walk.Ranges() == 0) {
        // One walk that reads ahead (a document just read has outgrown the
        // caches) marks each entity as the two passes would, one after the
        // other; it tells the deletion whether anything is marked.
        thelist->ForEachDataFrom(thelist->SetCurrent(after), markHere);
    } else {
        std::vector<CompactedRange> ranges;
        try {
            ranges.resize(walk.Ranges());
        } catch (const std::bad_alloc&) {
            for (EntData* e : walk.entities) markHere(e);
            deleteMarked(after, anyMarked);
            return anyMarked;
        }
        entity_read::RunShared(walk.threads, ranges.size(), [&](size_t k) {
            CompactedRange& range = ranges[k];
            const size_t to = walk.To(k);
            for (size_t i = walk.From(k); i < to; ++i) {
                if (i + kWalkAhead < to) __builtin_prefetch(walk.entities[i + kWalkAhead]);
                const EntData* e = walk.entities[i];
                if (compactionMarks(e, mode) && !range.failed) {
                    try {
                        range.marks.push_back(walk.entities[i]);
                    } catch (const std::bad_alloc&) {
                        range.failed = true;
                    }
                }
                range.anyDeleted = range.anyDeleted || e->m_flags.IsDeleted(1);
            }
        });
        for (size_t k = 0; k < ranges.size(); ++k) {
            if (ranges[k].failed) {
                for (size_t i = walk.From(k); i < walk.To(k); ++i) markHere(walk.entities[i]);
                continue;
            }
            for (EntData* e : ranges[k].marks) markHere(e);
            anyMarked = anyMarked || ranges[k].anyDeleted;
        }
    }
    deleteMarked(after, anyMarked);
    return anyMarked;
}

// The subkind of construction lines.
constexpr unsigned char kConstructionLine = 3;

// What the walk after a read did to one entity, whichever thread did it,
// and what it leaves to the calling thread.
struct Settled {
    bool shown = false;
    // Its place in the spatial index is to be entered.
    bool enter = false;
    // Shown, but passed over by this walk.
    bool passedOver = false;
};

// The walk's step for one entity. Inline in its two callers: returned from
// a call, the three flags are packed into a register by byte stores to the
// stack and a wider load of them, which the processor cannot forward and
// waits out at every entity.
__attribute__((always_inline)) inline Settled settleEntity(EntData* e)
{
    Settled s;
    s.shown = e->CheckFlags();
    if (e->m_flags.deleted != 0 || e->LayerId() == LAYER_LegacyOtherLayers) {
        s.passedOver = s.shown;
        return s;
    }
    if (s.shown || e->m_flags.type == ENT_TEXT || e->m_flags.type == ENT_POINT) {
        e->CalcDisplayPts(1, 0);
        e->CalcExtents(17);
        s.enter = true;
    }
    return s;
}

// The step and what it leaves, on the calling thread.
void settleHere(EntData* e, ENTLIST_ModelExtentsGather& box, std::vector<EntData*>& passedOver)
{
    const Settled s = settleEntity(e);
    if (s.passedOver) passedOver.push_back(e);
    if (s.enter && ENT_Hooks().snapEnterRead != nullptr) ENT_Hooks().snapEnterRead(e);
    box.Take(e, s.shown);
}

// Whether the step of the entity may run on another thread beside others:
// points, and lines but construction lines (whose extents are the piece
// that the current view shows, asked of a hook that draws), outside drawing
// views (whose extents switch the current view). Their flags check reads
// their flags and the layers' visibility; they make no display points (a
// line or a point is drawn from its defining points); their extents are
// the box of their defining points, mapped through the current view
// (read, and held still by the walk's caller), in a block of the entity
// memory (which takes its lock); a new model box is noted aside
// (ENT_ExtentsAside) instead of in globals. Nothing else is written, and
// nothing another entity's step writes is read.
bool settlesAside(const EntData* e)
{
    if (e->m_flags.owningViewId != 0) return false;
    switch (e->m_flags.type) {
    case ENT_POINT:
        return true;
    case ENT_LINE:
        return e->m_flags.subType != kConstructionLine;
    default:
        return false;
    }
}

// What the walk of a range on another thread leaves to the calling thread:
// besides the steps, the entities the compaction deletes (Compact), which
// the walk neither marks nor steps.
// A note names its entity by its place in the walk; the entities to be
// entered come in runs (most of a range is one), one note a run, so that a
// walk of a long document writes and reads back a few notes, not one an
// entity.
enum class Left : uint8_t { Whole, Enter, PassedOver, Compact };
struct LeftNote {
    size_t at;
    uint32_t count;
    Left what;
};
// Each on lines of its own: a thread writes its range's vectors at every
// note, and ranges sharing a line would pass it to and fro.
struct alignas(64) SettledRange {
    // In document order: the entities the compaction deletes, those whose
    // whole step is left (Whole), and those done whose place in the index is
    // to be entered or that were passed over.
    std::vector<LeftNote> notes;
    // The document box of the entities done, in pieces: one before each
    // Whole note (since the one before), and one after the last.
    std::vector<ENTLIST_ModelExtentsGather> pieces;
    bool extentsChanged = false;
    // Out of memory for the notes: the calling thread walks the range again
    // (the steps done are done again, to the same extents).
    bool failed = false;
};

void settleRange(const SharedWalk& walk, size_t k, SettledRange& out)
{
    // The extents blocks come in runs, under one hold of the allocator's
    // lock for many.
    ENT_BlockRun blocks;
    ENT_ExtentsAside aside;
    const std::vector<EntData*>& read = walk.entities;
    const size_t to = walk.To(k);
    try {
        // Most entities of a range leave a note: room for one each at once.
        out.notes.reserve(to - walk.From(k));
        ENTLIST_ModelExtentsGather piece;
        for (size_t i = walk.From(k); i < to; ++i) {
            if (i + kWalkAhead < to) {
                const char* ahead = reinterpret_cast<const char*>(read[i + kWalkAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + kWalkAhead / 2 < to) __builtin_prefetch(read[i + kWalkAhead / 2]->ReadPts());
            EntData* e = read[i];
            // Deleted before any step is taken, as a compaction before the
            // walk would delete it.
            if (compactionMarks(e, 1)) {
                out.notes.push_back({i, 1, Left::Compact});
                continue;
            }
            if (!settlesAside(e)) {
                out.pieces.push_back(piece);
                piece = ENTLIST_ModelExtentsGather();
                out.notes.push_back({i, 1, Left::Whole});
                continue;
            }
            const Settled s = settleEntity(e);
            if (s.passedOver) out.notes.push_back({i, 1, Left::PassedOver});
            if (s.enter) {
                LeftNote* last = out.notes.empty() ? nullptr : &out.notes.back();
                if (last != nullptr && last->what == Left::Enter && last->at + last->count == i &&
                    last->count < UINT32_MAX)
                    ++last->count;
                else
                    out.notes.push_back({i, 1, Left::Enter});
            }
            piece.Take(e, s.shown);
        }
        out.pieces.push_back(piece);
    } catch (const std::bad_alloc&) {
        out.failed = true;
    }
    out.extentsChanged = aside.Changed();
}

// The compaction of the shared entities (mode 1) and the walk over those it
// keeps, in one pass on the threads: each range marks nothing but notes what
// the compaction deletes, the calling thread marks and deletes it all, then
// takes what the ranges leave in document order. The steps done on the
// threads (points and lines) read nothing of another entity, so that taking
// them before the deletion gives what they give after it. False, with
// nothing deleted, when there is no room for it (steps done on the threads
// are then done again, to the same extents).
bool compactAndSettleShared(const SharedWalk& walk, EntData* after, ENTLIST_ModelExtentsGather& box,
                            std::vector<EntData*>& passedOver)
{
    std::vector<SettledRange> ranges;
    try {
        ranges.resize(walk.Ranges());
    } catch (const std::bad_alloc&) {
        return false;
    }
    entity_read::RunShared(walk.threads, ranges.size(), [&](size_t k) { settleRange(walk, k, ranges[k]); });
    for (const SettledRange& range : ranges)
        if (range.failed) return false;
    const std::vector<EntData*>& read = walk.entities;
    bool anyMarked = false;
    for (const SettledRange& range : ranges)
        for (const LeftNote& note : range.notes)
            if (note.what == Left::Compact) {
                read[note.at]->SetDeleted(1);
                anyMarked = true;
            }
    deleteMarked(after, anyMarked);
    bool anyChanged = false;
    for (const SettledRange& range : ranges) anyChanged = anyChanged || range.extentsChanged;
    if (anyChanged && globals != nullptr) globals->extentsChanged = 1;
    const EntHooks& hooks = ENT_Hooks();
    for (const SettledRange& range : ranges) {
        size_t piece = 0;
        for (const LeftNote& note : range.notes) {
            switch (note.what) {
            case Left::Whole:
                box.Take(range.pieces[piece++]);
                settleHere(read[note.at], box, passedOver);
                break;
            case Left::Enter:
                if (hooks.snapEnterRead != nullptr)
                    for (size_t i = note.at; i < note.at + note.count; ++i) hooks.snapEnterRead(read[i]);
                break;
            case Left::PassedOver:
                passedOver.push_back(read[note.at]);
                break;
            case Left::Compact:
                // Deleted above.
                break;
            }
        }
        box.Take(range.pieces[piece]);
    }
    return true;
}

}  // namespace

void ENTLIST_CompactPart(short mode, EntData* after)
{
    if (thelist == nullptr) return;
    compact(mode, after, sharedWalkFrom(thelist->SetCurrent(after), 0));
}

void ENTLIST_SettleRead(EntData* mark, ENTLIST_ModelExtentsGather& box, std::vector<EntData*>& passedOver)
{
    if (thelist == nullptr) return;
    // The extents blocks of the entities done here come in runs, under one
    // hold of the allocator's lock for many.
    ENT_BlockRun blocks;
    const size_t expected = mark == nullptr ? static_cast<size_t>(thelist->Count()) : 0;
    // On the calling thread alone too, the compaction's marks and the steps
    // of points and lines come from one walk of the entities read.
    const SharedWalk walk = sharedWalkFrom(thelist->SetCurrent(mark), expected, true);
    if (walk.Ranges() > 0 && compactAndSettleShared(walk, mark, box, passedOver)) return;
    compact(1, mark, walk);
    // The entities read have left the caches by now: each is read ahead,
    // its defining points with it, some steps before its turn.
    thelist->ForEachDataFrom(
        thelist->SetCurrent(mark), [&](EntData* e) { settleHere(e, box, passedOver); },
        [](const EntData* e) { __builtin_prefetch(e->ReadPts()); });
}

void BringToFront(EntData* entity)
{
    if (thelist == nullptr || entity == nullptr) return;
    thelist->Remove(entity);
    thelist->Insert(entity);
}

void BringToBack(EntData* entity)
{
    if (thelist == nullptr || entity == nullptr) return;
    EntData* head = thelist->GetFirstData();
    if (head == entity || head == nullptr) return;
    thelist->Remove(entity);
    thelist->InsertBefore(thelist->GetFirstData(), entity);
}

bool DrawTheList(short mode)
{
    bool metSelected = false;
    if (thelist == nullptr) return false;
    EntInterfaceState& st = ENT_State();
    // The display points, which drawing reads first, are asked for some
    // entities ahead (their first lines: most curves of a crowded drawing
    // have few).
    auto ahead = [](const EntData* e) {
        const auto* pts = reinterpret_cast<const char*>(e->DisplayPts());
        if (pts == nullptr) return;
        const long bytes = e->NumDisplayPts() * static_cast<long>(sizeof(DPt3D));
        for (long at = 0; at < bytes && at < kDisplayPointsAhead; at += 64) __builtin_prefetch(pts + at);
    };
    thelist->ForEachData([&](EntData* e) {
        e->m_flags.displayed = 0;
        st.lineDrawnFlag = 1;
        if (inDrawingView(e) || e->m_flags.deleted || e->m_flags.ownerKind != 0 || !e->m_flags.shown ||
            e->m_flags.IsType(ENT_DRAWING_VIEW) || !layerVisible(e))
            return;
        if (mode == 2) {
            if (e->Extents() != nullptr && ENT_Hooks().drawBoxExtents != nullptr)
                ENT_Hooks().drawBoxExtents(e->Extents()->modelMin, e->Extents()->modelMax);
        } else if (mode == 4) {
            if (e->m_flags.selected) metSelected = true;
            else e->Draw(1);
        } else if (mode == 5) {
            if (e->m_flags.selected) e->Draw(1);
        }
        e->m_flags.displayed = st.lineDrawnFlag;
    }, ahead);
    return metSelected;
}

void ENTLIST_Repaint(short mode)
{
    if (globals == nullptr) return;
    if (ENT_Hooks().haveDrawingSize != nullptr && !ENT_Hooks().haveDrawingSize()) return;
    if (globals->printing) mode = 1;
    if (mode == 1 || mode == 3) {
        if (DrawTheList(4)) DrawTheList(5);
    } else if (mode == 2) {
        DrawTheList(2);
    }
    globals->CallExecuteRepaintCmd(1);
}

bool ENTLIST_ObjectIsChild(EntData* entity, short alert)
{
    if (entity == nullptr) return false;
    if (ENT_Hooks().hasAssoc != nullptr && !ENT_Hooks().hasAssoc()) return false;
    EntData* parent = nullptr;
    if (inDrawingView(entity) && LINK_GetPLink(entity->Links(), LINK_AUXVIEW_VIEWDEPEND, 1, &parent)) return false;
    const EntType ct = entity->ClassType();
    if (ct != 1 && ct != ENT_POLYGON) return false;
    if (!LINK_GetPLink(entity->Links(), LINK_ALL, 1, &parent) || parent == nullptr || parent->m_flags.deleted)
        return false;
    if (alert && ENT_Hooks().alertNote != nullptr && SS != nullptr) {
        const std::string text = ISTR_Text(kChildNoteFirst) + "\n" + ISTR_Text(kChildNoteSecond);
        ENT_Hooks().alertNote(text.c_str(), ISTR_Text(kChildNoteTitle).c_str());
    }
    return true;
}

// Iterative over the ancestors; each entity is asked once per walk (its
// scratch mark), so cycles end.
bool ParentIsSelected(EntData* entity)
{
    std::vector<EntData*> stack;
    if (entity != nullptr) stack.push_back(entity);
    while (!stack.empty()) {
        EntData* e = stack.back();
        stack.pop_back();
        if (!e->m_flags.IsType(ENT_FREEFORM_SURFACE) && !e->m_flags.IsType(ENT_SOLID)) continue;
        if (e->m_flags.scratchMark) continue;
        e->m_flags.scratchMark = 1;
        std::vector<EntData*> next;
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
            EntData* p = r->partner;
            if (r->direction != LINK_DIR_PARENT || p == nullptr) continue;
            if (p->CheckFlags() && p->m_flags.selected) return true;
            if (p->m_flags.groupSubType != 0) {
                EntData* c = nullptr;
                for (long n = 1; LINK_GetCLink(p->Links(), LINK_GROUP, n, &c); ++n)
                    if (c->m_flags.selected) return true;
            } else {
                next.push_back(p);
            }
        }
        for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
    }
    return false;
}

uint16_t FindDefaultLayer()
{
    if (thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data() != nullptr && el->Data()->m_flags.selected) return el->Data()->LayerId();
    return layerlist != nullptr ? layerlist->GetWork() : 0;
}

namespace {
SelectionScope* gSelectionScope = nullptr;
}  // namespace

SelectionScope::SelectionScope(std::vector<EntData*> selected) : entities(std::move(selected)), outer(gSelectionScope)
{
    gSelectionScope = this;
}

SelectionScope::~SelectionScope() { gSelectionScope = outer; }

SelectionScope* SelectionScope::Active() { return gSelectionScope; }

void ENTLIST_ForEachSelected(const std::function<void(EntData*)>& fn)
{
    if (thelist == nullptr) return;
    if (SelectionScope* scope = SelectionScope::Active()) {
        // Copied: what `fn` selects is added to the scope meanwhile.
        const std::vector<EntData*> listed = scope->Entities();
        std::unordered_set<EntData*> seen;
        for (EntData* e : listed)
            if (e != nullptr && e->m_flags.selected && !e->m_flags.deleted && seen.insert(e).second &&
                thelist->Contains(e))
                fn(e);
        return;
    }
    forEachEntity(thelist->GetFirst(), [&](EntData* e) {
        if (e->m_flags.selected && !e->m_flags.deleted) fn(e);
    });
}

long SelectRenderLinkedEntitiesOfSelectedEntities(qozList* list)
{
    long found = 0;
    if (thelist == nullptr) return 0;
    std::vector<EntData*> selected;
    ENTLIST_ForEachSelected([&](EntData* e) {
        EntData* holder = nullptr;
        if (e->m_flags.IsType(ENT_SOLID))
            holder = ENT_Hooks().historyContainer != nullptr ? ENT_Hooks().historyContainer(e) : nullptr;
        else if (e->m_flags.IsType(ENT_FREEFORM_SURFACE) || e->m_flags.IsType(ENT_SURFACE))
            holder = e;
        if (holder == nullptr) return;
        for (short kind : {LINK_RENDER_DECAL, LINK_RENDER_PROPS}) {
            qozList linked(sizeof(EntData*), 4);
            LINK_GetLinks(linked, holder, LINK_DIR_CHILD, kind);
            for (long i = 0; i < linked.Count(); ++i) {
                EntData* d = LINK_ListEntity(&linked, i);
                // What was selected already is the user's and stays so.
                if (d == nullptr || d->m_flags.selected) continue;
                d->m_flags.SetSelected(1);
                selected.push_back(d);
                if (list != nullptr) LINK_ListAdd(*list, d);
                ++found;
            }
        }
    });
    if (SelectionScope* scope = SelectionScope::Active())
        for (EntData* d : selected) scope->Add(d);
    return found;
}
