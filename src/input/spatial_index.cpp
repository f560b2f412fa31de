// The spatial index of a document's entity list: bounding-volume hierarchies
// over the entities' model boxes, built in bulk and kept up lazily.
//
// Every entity of the list has a record (found through a small hash table)
// with its place in document order. Its box lives in a leaf of the main
// tree, in a leaf of a side tree, or in a short pending list that queries
// scan as it is. Regeneration only marks the record; the next query reads
// the marked entities' extents: a box that still fits its leaf stays there,
// one that left it goes to the pending list, as new entities do. A few
// hundred pending boxes make the side tree again with them; when the side
// tree holds more than a share of the whole, or dead entries pile up, the
// main tree is built again from every box. A change costs amortised O(1)
// plus O(log n) for the side tree, and a query walks O(log n) nodes plus what
// it finds.
//
// A query turns the window rectangle into the four side planes of what the
// rectangle sees in model space (and, in perspective, the plane of the eye),
// and keeps every box that no plane leaves wholly outside. In a parallel view
// that is exactly the boxes whose projected corners reach the rectangle; in
// perspective it is the same for boxes in front of the eye, and a box that
// reaches behind the eye is kept when its part in front may be seen.
// Construction lines and lights, whose boxes follow the view, are always
// candidates.
#include "input/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "display/view.h"
#include "entities/core/entity.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Boxes per leaf.
constexpr uint32_t kLeafSize = 6;
// Boxes the pending list may hold before the side tree takes them.
constexpr size_t kPendingMost = 256;
// Order keys leave this gap between neighbours made one after the other, so
// that entities put before others find room between the keys.
constexpr uint64_t kOrderGap = uint64_t(1) << 24;
// A point this near the eye plane keeps its parallel projection (the view's
// transform does the same).
constexpr double kEyePlaneMargin = 0.001;
constexpr double kEmptyBox = 1e11;

struct Box {
    float lo[3];
    float hi[3];
};

float floatDown(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float floatUp(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// The entity's model box, or false when it has none (no extents yet, an
// empty or not-a-number box).
bool modelBox(const EntData* e, double lo[3], double hi[3])
{
    const EntExtents* x = e->Extents();
    if (x == nullptr) return false;
    lo[0] = x->modelMin.x, lo[1] = x->modelMin.y, lo[2] = x->modelMin.z;
    hi[0] = x->modelMax.x, hi[1] = x->modelMax.y, hi[2] = x->modelMax.z;
    for (int i = 0; i < 3; ++i)
        if (!(lo[i] <= hi[i]) || lo[i] >= kEmptyBox || hi[i] <= -kEmptyBox) return false;
    return true;
}

// A construction line is drawn across the window whatever its points: its
// box is the piece the current view shows, so no stored box holds for
// another view. A light's symbol is a share of the view's width about its
// location, which is all its stored box holds.
bool followsView(const EntData* e)
{
    return (e->m_flags.type == ENT_LINE && e->m_flags.subType == 3) || e->m_flags.type == ENT_LIGHT;
}

// A float box that holds the double box.
Box outerBox(const double lo[3], const double hi[3])
{
    Box b;
    for (int i = 0; i < 3; ++i) b.lo[i] = floatDown(lo[i]), b.hi[i] = floatUp(hi[i]);
    return b;
}

bool contains(const Box& outer, const Box& inner)
{
    for (int i = 0; i < 3; ++i)
        if (inner.lo[i] < outer.lo[i] || inner.hi[i] > outer.hi[i]) return false;
    return true;
}

// A plane a·p + d >= 0 (inside) in model space.
struct Plane {
    double n[3];
    double d;
};

// The planes of one query.
struct Planes {
    Plane p[5];
    int count = 0;
    // Whether no plane could be made (a degenerate view): every box is kept.
    bool all = false;

    // Whether the box lies wholly outside a plane of the mask; clears from
    // the mask the planes the box lies wholly inside.
    template <class T>
    bool outside(const T* lo, const T* hi, unsigned* mask) const
    {
        for (int i = 0; i < count; ++i) {
            if (!(*mask & (1u << i))) continue;
            const Plane& q = p[i];
            double far = q.d, near = q.d;
            for (int k = 0; k < 3; ++k) {
                const double a = q.n[k] * lo[k], b = q.n[k] * hi[k];
                far += a > b ? a : b;
                near += a > b ? b : a;
            }
            if (far < 0) return true;
            if (near >= 0) *mask &= ~(1u << i);
        }
        return false;
    }
};

// The continuous window coordinate range that rounds into the pixels lo..hi:
// the view rounds by adding a half pixel and truncating towards zero.
void pixelRange(short lo, short hi, double* from, double* to)
{
    *from = lo > 0 ? lo : lo - 1.0;
    *to = hi >= 0 ? hi + 1.0 : hi;
}

// A plane given in view coordinates, carried into model space through the
// model-to-view matrix (row vectors: view = model · M).
Plane toModel(const Matrix4& M, double a, double b, double c, double d)
{
    const double nv[3] = {a, b, c};
    Plane q;
    for (int i = 0; i < 3; ++i) q.n[i] = M.m[i][0] * nv[0] + M.m[i][1] * nv[1] + M.m[i][2] * nv[2];
    q.d = d + M.m[3][0] * nv[0] + M.m[3][1] * nv[1] + M.m[3][2] * nv[2];
    return q;
}

Planes planesFor(const ViewClass& view, const WinRect& r)
{
    Planes out;
    const ViewData& v = view.data;
    const Matrix4& M = v.viewMatrix;
    const bool affine = M.m[0][3] == 0 && M.m[1][3] == 0 && M.m[2][3] == 0 && M.m[3][3] == 1;
    if (!affine || !(v.xScale > 0) || !(v.yScale > 0) || !std::isfinite(v.xScale) || !std::isfinite(v.yScale)) {
        out.all = true;
        return out;
    }
    double wx0, wx1, wy0, wy1;
    pixelRange(r.left, r.right, &wx0, &wx1);
    pixelRange(r.top, r.bottom, &wy0, &wy1);
    // Window x = sMinX + (x - viewMin.x) xScale + 0.5; window y = sMaxY -
    // (y - viewMin.y) yScale - 0.5; back to the view plane.
    const double x0 = (wx0 - 0.5 - v.sMinX) / v.xScale + v.viewMin.x;
    const double x1 = (wx1 - 0.5 - v.sMinX) / v.xScale + v.viewMin.x;
    const double y0 = (v.sMaxY - 0.5 - wy1) / v.yScale + v.viewMin.y;
    const double y1 = (v.sMaxY - 0.5 - wy0) / v.yScale + v.viewMin.y;
    if (!(v.perspDist > 0)) {
        out.p[0] = toModel(M, 1, 0, 0, -x0);
        out.p[1] = toModel(M, -1, 0, 0, x1);
        out.p[2] = toModel(M, 0, 1, 0, -y0);
        out.p[3] = toModel(M, 0, -1, 0, y1);
        out.count = 4;
        return out;
    }
    // In front of the eye (z < D) a point shows at c + D (x - c) / (D - z),
    // with c the box centre: x' >= x0 is D x + (x0 - c) z - D x0 >= 0.
    const double D = v.perspDist;
    const double cx = (v.viewMin.x + v.viewMax.x) / 2;
    const double cy = (v.viewMin.y + v.viewMax.y) / 2;
    out.p[0] = toModel(M, D, 0, x0 - cx, -D * x0);
    out.p[1] = toModel(M, -D, 0, -(x1 - cx), D * x1);
    out.p[2] = toModel(M, 0, D, y0 - cy, -D * y0);
    out.p[3] = toModel(M, 0, -D, -(y1 - cy), D * y1);
    out.p[4] = toModel(M, 0, 0, -1, D - kEyePlaneMargin);
    out.count = 5;
    return out;
}

// Entity -> record, open addressing with linear probing, at most half full.
class RecordMap {
public:
    uint32_t find(const EntData* e) const
    {
        if (m_slots.empty()) return kNone;
        for (size_t i = home(e);; i = (i + 1) & mask()) {
            const Slot& s = m_slots[i];
            if (s.key == nullptr) return kNone;
            if (s.key == e) return s.value;
        }
    }
    void insert(const EntData* e, uint32_t value)
    {
        if ((m_size + 1) * 2 > m_slots.size()) grow();
        size_t i = home(e);
        while (m_slots[i].key != nullptr) i = (i + 1) & mask();
        m_slots[i] = Slot{e, value};
        ++m_size;
    }
    void erase(const EntData* e)
    {
        if (m_slots.empty()) return;
        size_t hole = home(e);
        while (m_slots[hole].key != e) {
            if (m_slots[hole].key == nullptr) return;
            hole = (hole + 1) & mask();
        }
        // Later entries of the run move back so that no search stops short.
        for (size_t j = (hole + 1) & mask(); m_slots[j].key != nullptr; j = (j + 1) & mask()) {
            const size_t want = home(m_slots[j].key);
            const bool between = hole <= j ? (want > hole && want <= j) : (want > hole || want <= j);
            if (between) continue;
            m_slots[hole] = m_slots[j];
            hole = j;
        }
        m_slots[hole] = Slot{};
        --m_size;
    }
    void clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_size = 0;
    }
    size_t bytes() const { return m_slots.capacity() * sizeof(Slot); }

private:
    struct Slot {
        const EntData* key = nullptr;
        uint32_t value = 0;
    };
    size_t mask() const { return m_slots.size() - 1; }
    size_t home(const EntData* e) const
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(e) * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(capacity, Slot{});
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(capacity));
        m_size = 0;
        for (const Slot& s : old)
            if (s.key != nullptr) insert(s.key, s.value);
    }
    std::vector<Slot> m_slots;
    unsigned m_shift = 64;
    size_t m_size = 0;
};

// A box in a leaf or in the pending list, with its record (kNone: dead)
// and entity, so that a query reads neither the records nor, but for the
// deleted state of what it finds, the entities. A box left larger than the
// entity's (it moved within it) is `loose`: a query looks at the entity's own
// box before taking it.
struct SpatialItem {
    Box box;
    uint32_t record;
    uint32_t loose;
    EntData* entity;
};

// A hierarchy built in bulk over a set of items. A leaf node holds items
// first .. first + count - 1; an inner node's first child follows it and
// `first` is its second child.
struct SpatialTree {
    struct Node {
        Box box;
        uint32_t first;
        uint32_t count;
    };
    std::vector<SpatialItem> items;
    std::vector<Node> nodes;
    size_t dead = 0;

    size_t liveCount() const { return items.size() - dead; }
    void clear()
    {
        items.clear();
        items.shrink_to_fit();
        nodes.clear();
        nodes.shrink_to_fit();
        dead = 0;
    }
    // Takes `from` (live items only) as the new set and builds over it.
    void build(std::vector<SpatialItem>&& from)
    {
        items = std::move(from);
        items.shrink_to_fit();
        dead = 0;
        nodes.clear();
        if (!items.empty()) {
            nodes.reserve(2 * (items.size() / kLeafSize + 1));
            buildNode(0, static_cast<uint32_t>(items.size()));
        }
        nodes.shrink_to_fit();
    }
    void appendLive(std::vector<SpatialItem>* to) const
    {
        for (const SpatialItem& it : items)
            if (it.record != kNone) to->push_back(it);
    }

    uint32_t buildNode(uint32_t first, uint32_t count)
    {
        const uint32_t at = static_cast<uint32_t>(nodes.size());
        nodes.push_back(Node{});
        constexpr float big = std::numeric_limits<float>::max();
        Box box{{big, big, big}, {-big, -big, -big}};
        float clo[3] = {big, big, big}, chi[3] = {-big, -big, -big};
        for (uint32_t i = first; i < first + count; ++i) {
            const Box& b = items[i].box;
            for (int k = 0; k < 3; ++k) {
                box.lo[k] = std::min(box.lo[k], b.lo[k]);
                box.hi[k] = std::max(box.hi[k], b.hi[k]);
                const float c = b.lo[k] * 0.5f + b.hi[k] * 0.5f;
                clo[k] = std::min(clo[k], c);
                chi[k] = std::max(chi[k], c);
            }
        }
        nodes[at].box = box;
        if (count <= kLeafSize) {
            nodes[at].first = first;
            nodes[at].count = count;
            return at;
        }
        // Split at the median of the centres along their widest spread.
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (chi[k] - clo[k] > chi[axis] - clo[axis]) axis = k;
        const uint32_t half = count / 2;
        std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                         [axis](const SpatialItem& a, const SpatialItem& b) {
                             return a.box.lo[axis] + a.box.hi[axis] < b.box.lo[axis] + b.box.hi[axis];
                         });
        buildNode(first, half);
        const uint32_t second = buildNode(first + half, count - half);
        nodes[at].first = second;
        nodes[at].count = 0;
        return at;
    }

    // Calls take(item, mask) for every live item whose box no plane leaves
    // wholly outside; `stack` is scratch.
    template <class F>
    void query(const Planes& planes, std::vector<std::pair<uint32_t, unsigned>>& stack, F&& take) const
    {
        if (nodes.empty()) return;
        stack.clear();
        stack.emplace_back(0, (1u << planes.count) - 1);
        while (!stack.empty()) {
            auto [n, mask] = stack.back();
            stack.pop_back();
            for (;;) {
                const Node& node = nodes[n];
                if (mask != 0 && planes.outside(node.box.lo, node.box.hi, &mask)) break;
                if (node.count > 0) {
                    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                        const SpatialItem& it = items[i];
                        if (it.record == kNone) continue;
                        unsigned m = mask;
                        if (m != 0 && planes.outside(it.box.lo, it.box.hi, &m)) continue;
                        take(it, m);
                    }
                    break;
                }
                // The second child waits; the first follows its parent.
                stack.emplace_back(node.first, mask);
                n = n + 1;
            }
        }
    }
};

} // namespace

// The records and their boxes. A box is in the main tree, in the side tree
// (a small tree over boxes that left the main one since it was built), or in
// the pending list that a query scans; when the pending list grows past a
// few hundred boxes the side tree is built again with them, and when the
// side tree grows past a share of the whole the main tree is.
struct SpatialIndex::Impl {
    enum : uint8_t { InNowhere = 0, InMain = 1, InSide = 2, InPending = 3, InUnbounded = 4 };

    struct Record {
        EntData* entity = nullptr; // null: a free record
        uint64_t order = 0;
        uint32_t slot = kNone; // its item or pending entry
        uint32_t holders = 0;  // elements of the list holding the entity
        uint8_t where = InNowhere;
        uint8_t dirty = 0;
    };

    std::vector<Record> records;
    std::vector<uint32_t> freeRecords;
    RecordMap byEntity;
    SpatialTree main;
    SpatialTree side;
    std::vector<SpatialItem> pending;
    // Entities whose model box follows the view (construction lines, drawn
    // across whatever the window shows, and lights, drawn at the view's
    // scale): every query takes them.
    std::vector<SpatialItem> unbounded;
    std::vector<uint32_t> dirty;
    size_t live = 0;
    // The list must be walked again: its entities (after a Clear, or when
    // the index is new) or their order (no room left between two keys).
    bool needsSync = true;
    bool orderStale = false;

    // Query scratch.
    struct Hit {
        const SpatialItem* item;
        unsigned mask;
    };
    std::vector<Hit> hits;
    std::vector<std::pair<uint64_t, EntData*>> found;
    std::vector<std::pair<uint32_t, unsigned>> stack;

    void clearAll()
    {
        records.clear();
        records.shrink_to_fit();
        freeRecords.clear();
        byEntity.clear();
        main.clear();
        side.clear();
        pending.clear();
        pending.shrink_to_fit();
        unbounded.clear();
        dirty.clear();
        live = 0;
        orderStale = false;
    }

    void markDirty(uint32_t r)
    {
        if (records[r].dirty) return;
        records[r].dirty = 1;
        dirty.push_back(r);
    }

    uint32_t add(EntData* e, uint64_t order)
    {
        uint32_t r;
        if (!freeRecords.empty()) {
            r = freeRecords.back();
            freeRecords.pop_back();
        } else {
            r = static_cast<uint32_t>(records.size());
            records.emplace_back();
        }
        Record& rec = records[r];
        rec = Record{};
        rec.entity = e;
        rec.order = order;
        rec.holders = 1;
        byEntity.insert(e, r);
        ++live;
        markDirty(r);
        return r;
    }

    SpatialTree* treeOf(const Record& rec) { return rec.where == InMain ? &main : rec.where == InSide ? &side : nullptr; }

    // Takes the record's box out of its tree or the pending list.
    void unplace(uint32_t r)
    {
        Record& rec = records[r];
        if (SpatialTree* t = treeOf(rec)) {
            t->items[rec.slot].record = kNone;
            ++t->dead;
        } else if (rec.where == InPending || rec.where == InUnbounded) {
            std::vector<SpatialItem>& v = rec.where == InPending ? pending : unbounded;
            const uint32_t last = static_cast<uint32_t>(v.size() - 1);
            if (rec.slot != last) {
                v[rec.slot] = v[last];
                records[v[rec.slot].record].slot = rec.slot;
            }
            v.pop_back();
        }
        rec.where = InNowhere;
        rec.slot = kNone;
    }

    void drop(uint32_t r)
    {
        unplace(r);
        Record& rec = records[r];
        byEntity.erase(rec.entity);
        rec.entity = nullptr;
        rec.holders = 0;
        rec.dirty = 0;
        freeRecords.push_back(r);
        --live;
    }

    // The order key of an entity that just came into the list at `element`.
    uint64_t orderAt(EntListElement* element)
    {
        uint32_t before = kNone, after = kNone;
        for (EntListElement* p = element->Prev(); p != nullptr && before == kNone; p = p->Prev())
            if (p->Data() != nullptr) before = byEntity.find(p->Data());
        for (EntListElement* n = element->Next(); n != nullptr && after == kNone; n = n->Next())
            if (n->Data() != nullptr) after = byEntity.find(n->Data());
        const uint64_t low = before != kNone ? records[before].order : 0;
        if (after == kNone) {
            if (low > std::numeric_limits<uint64_t>::max() - kOrderGap) orderStale = true;
            return low + kOrderGap;
        }
        const uint64_t high = records[after].order;
        if (high <= low + 1) {
            orderStale = true;
            return low;
        }
        return low + (high - low) / 2;
    }

    // Walks the list: every entity gets a record (new ones) and its order
    // key from its place; records of entities no longer listed go.
    void sync(EntListClass* list)
    {
        if (list == nullptr) {
            clearAll();
            needsSync = false;
            return;
        }
        for (Record& rec : records) rec.holders = 0;
        uint64_t key = 0;
        list->ForEachData([&](EntData* e) {
            key += kOrderGap;
            const uint32_t r = byEntity.find(e);
            if (r == kNone) {
                add(e, key);
                return;
            }
            if (records[r].holders == 0) records[r].order = key;
            ++records[r].holders;
        });
        for (uint32_t r = 0; r < records.size(); ++r)
            if (records[r].entity != nullptr && records[r].holders == 0) drop(r);
        needsSync = false;
        orderStale = false;
    }

    // Reads the boxes of the marked records.
    void refresh()
    {
        for (uint32_t r : dirty) {
            Record& rec = records[r];
            if (rec.entity == nullptr || !rec.dirty) continue;
            rec.dirty = 0;
            if (followsView(rec.entity)) {
                if (rec.where == InUnbounded) continue;
                unplace(r);
                rec.where = InUnbounded;
                rec.slot = static_cast<uint32_t>(unbounded.size());
                unbounded.push_back(SpatialItem{Box{}, r, 0, rec.entity});
                continue;
            }
            if (rec.where == InUnbounded) unplace(r);
            double lo[3], hi[3];
            if (!modelBox(rec.entity, lo, hi)) {
                unplace(r);
                continue;
            }
            const Box b = outerBox(lo, hi);
            if (SpatialTree* t = treeOf(rec)) {
                SpatialItem& it = t->items[rec.slot];
                // A node's box holds its items' boxes as they were built; a
                // box that grew past its item leaves the tree.
                if (contains(it.box, b)) {
                    it.loose = std::memcmp(&it.box, &b, sizeof(Box)) != 0;
                    continue;
                }
                unplace(r);
            } else if (rec.where == InPending) {
                pending[rec.slot].box = b;
                continue;
            }
            rec.where = InPending;
            rec.slot = static_cast<uint32_t>(pending.size());
            pending.push_back(SpatialItem{b, r, 0, rec.entity});
        }
        dirty.clear();
        if (dirty.capacity() > 4096) dirty.shrink_to_fit();
    }

    void placeAll(SpatialTree& t, uint8_t where)
    {
        for (uint32_t i = 0; i < t.items.size(); ++i) {
            Record& rec = records[t.items[i].record];
            rec.where = where;
            rec.slot = i;
        }
    }

    void buildMain()
    {
        std::vector<SpatialItem> all;
        all.reserve(live);
        main.appendLive(&all);
        side.appendLive(&all);
        all.insert(all.end(), pending.begin(), pending.end());
        pending.clear();
        pending.shrink_to_fit();
        side.clear();
        main.build(std::move(all));
        placeAll(main, InMain);
    }

    void buildSide()
    {
        std::vector<SpatialItem> all;
        all.reserve(side.liveCount() + pending.size());
        side.appendLive(&all);
        all.insert(all.end(), pending.begin(), pending.end());
        pending.clear();
        side.build(std::move(all));
        placeAll(side, InSide);
    }

    // Gets the index ready for a query.
    void prepare(EntListClass* list)
    {
        if (needsSync || orderStale) sync(list);
        refresh();
        const size_t moved = side.liveCount() + pending.size();
        if (moved > std::max<size_t>(kPendingMost, live / 8) || main.dead > std::max<size_t>(64, live / 4) ||
            side.dead > std::max<size_t>(kPendingMost, side.items.size() / 2))
            buildMain();
        else if (pending.size() > kPendingMost)
            buildSide();
    }

    void take(const SpatialItem& it, unsigned mask)
    {
        __builtin_prefetch(&it.entity->m_flags);
        hits.push_back(Hit{&it, mask});
    }

    void query(const Planes& planes, std::vector<EntData*>* out)
    {
        hits.clear();
        auto taker = [this](const SpatialItem& it, unsigned m) { take(it, m); };
        main.query(planes, stack, taker);
        side.query(planes, stack, taker);
        const unsigned all = (1u << planes.count) - 1;
        for (const SpatialItem& it : pending) {
            unsigned m = all;
            if (planes.outside(it.box.lo, it.box.hi, &m)) continue;
            take(it, m);
        }
        for (const SpatialItem& it : unbounded) take(it, 0);
        // The entities and records of what passed are read together, so
        // that their misses overlap.
        for (const Hit& h : hits) __builtin_prefetch(&records[h.item->record]);
        found.clear();
        for (const Hit& h : hits) {
            EntData* e = h.item->entity;
            if (e->m_flags.deleted != 0) continue;
            if (h.item->loose && h.mask != 0) {
                double lo[3], hi[3];
                unsigned m = h.mask;
                if (!modelBox(e, lo, hi) || planes.outside(lo, hi, &m)) continue;
            }
            found.emplace_back(records[h.item->record].order, e);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out->reserve(out->size() + found.size());
        for (const auto& f : found) out->push_back(f.second);
    }

    size_t bytes() const
    {
        return sizeof(*this) + records.capacity() * sizeof(Record) + freeRecords.capacity() * sizeof(uint32_t) +
               byEntity.bytes() +
               (main.items.capacity() + side.items.capacity() + pending.capacity() + unbounded.capacity()) *
               sizeof(SpatialItem) + (main.nodes.capacity() + side.nodes.capacity()) * sizeof(SpatialTree::Node) +
               dirty.capacity() * sizeof(uint32_t) + hits.capacity() * sizeof(Hit) +
               found.capacity() * sizeof(found[0]);
    }
};

SpatialIndex::SpatialIndex(EntListClass* list) : m(std::make_unique<Impl>()), m_list(list)
{
    if (m_list != nullptr) m_list->SetWatcher(this);
}

SpatialIndex::~SpatialIndex()
{
    if (m_list != nullptr && m_list->Watcher() == this) m_list->SetWatcher(nullptr);
}

void SpatialIndex::Update(EntData* e)
{
    if (e == nullptr || m_list == nullptr || m->needsSync) return;
    const uint32_t r = m->byEntity.find(e);
    if (r != kNone) {
        m->markDirty(r);
        return;
    }
    // An entity listed without the index knowing (its record dropped when
    // its cache was freed by a reader filling it again) takes its place.
    EntListElement* element = m_list->Find(e);
    if (element != nullptr) m->add(e, m->orderAt(element));
}

void SpatialIndex::Remove(EntData* e)
{
    if (e == nullptr) return;
    const uint32_t r = m->byEntity.find(e);
    if (r != kNone) m->drop(r);
}

void SpatialIndex::Clear()
{
    m->clearAll();
    m->needsSync = true;
}

bool SpatialIndex::Holds(const EntData* e) const
{
    if (m->needsSync) m->sync(m_list);
    return m->byEntity.find(e) != kNone;
}

void SpatialIndex::SortInDocumentOrder(std::vector<EntData*>* entities) const
{
    if (entities == nullptr || entities->size() < 2 || m_list == nullptr) return;
    if (m->needsSync || m->orderStale) m->sync(m_list);
    std::vector<std::pair<uint64_t, EntData*>> keyed;
    keyed.reserve(entities->size());
    for (EntData* e : *entities) {
        const uint32_t r = m->byEntity.find(e);
        keyed.emplace_back(r != kNone ? m->records[r].order : std::numeric_limits<uint64_t>::max(), e);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) (*entities)[i] = keyed[i].second;
}

size_t SpatialIndex::MemoryBytes() const { return sizeof(*this) + m->bytes(); }

void SpatialIndex::EntityAdded(EntListElement* element)
{
    EntData* e = element != nullptr ? element->Data() : nullptr;
    if (e == nullptr || m->needsSync) return;
    const uint32_t r = m->byEntity.find(e);
    if (r != kNone) {
        // A second element holding the same entity: it keeps its first place.
        ++m->records[r].holders;
        return;
    }
    m->add(e, m->orderAt(element));
}

void SpatialIndex::EntityRemoved(EntListElement* element)
{
    EntData* e = element != nullptr ? element->Data() : nullptr;
    if (e == nullptr || m->needsSync) return;
    const uint32_t r = m->byEntity.find(e);
    if (r == kNone) return;
    if (--m->records[r].holders == 0) m->drop(r);
}

void SpatialIndex::ListCleared()
{
    m->clearAll();
    m->needsSync = false;
}

void SpatialIndex::ListGone()
{
    m->clearAll();
    m_list = nullptr;
}

void SpatialIndex::Query(ViewClass* view, const WinRect& r, std::vector<EntData*>* out) const
{
    if (out == nullptr) return;
    out->clear();
    if (view == nullptr || m_list == nullptr) return;
    m->prepare(m_list);
    Planes planes = planesFor(*view, r);
    if (planes.all) planes.count = 0;
    m->query(planes, out);
}

namespace {

// Never destroyed: documents held by other statics are freed at exit in no
// order we control, and each entity they free reports its removal here.
std::vector<std::unique_ptr<SpatialIndex>>& registry()
{
    static auto* all = new std::vector<std::unique_ptr<SpatialIndex>>;
    return *all;
}

} // namespace

SpatialIndex* SPATIAL_ExistingIndex(const EntListClass* list)
{
    if (list == nullptr) return nullptr;
    for (auto& i : registry())
        if (i->List() == list) return i.get();
    return nullptr;
}

SpatialIndex* SPATIAL_IndexFor(EntListClass* list)
{
    if (list == nullptr) return nullptr;
    if (SpatialIndex* i = SPATIAL_ExistingIndex(list)) return i;
    // Indexes whose lists are gone are let go here.
    auto& all = registry();
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& i) { return i->List() == nullptr; }),
              all.end());
    all.push_back(std::make_unique<SpatialIndex>(list));
    return all.back().get();
}

void SPATIAL_UpdateEntity(EntData* e)
{
    for (auto& i : registry()) i->Update(e);
}

void SPATIAL_RemoveEntity(EntData* e)
{
    for (auto& i : registry()) i->Remove(e);
}
