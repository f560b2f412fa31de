// The entity list and its index.
#include "entities/core/entity_list.h"
#include "entities/core/standing_epoch.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_memory.h"
#include "entities/core/links.h"
#include "entities/core/record_threads.h"

EntListClass* thelist = nullptr;
EntListClass* viewlist = nullptr;

namespace {

constexpr const char* kSource = "entities/core/entlist";

// Element blocks double from 16 elements to 65,536 (2 MB, a huge page), so
// that short-lived small lists stay small and long ones are read in order.
constexpr size_t kFirstBlock = 16;
constexpr size_t kLargestBlock = 65536;
constexpr size_t kHugePage = size_t{2} << 20;

// Entities whose standing changed since the lists last read theirs, and every
// list of the run. Past this many notes the lists take every standing again
// at their next read instead: as cheap by then, and the notes stay small.
constexpr size_t kMostNotes = size_t{1} << 16;

struct StandingNotes {
    EntListClass* lists = nullptr;
    std::vector<const EntData*> changed;
    // Every list is stale: nothing needs noting until one reads again.
    bool allStale = false;
};

StandingNotes& notes()
{
    static StandingNotes* s = new StandingNotes;
    return *s;
}

}  // namespace

EntListClass::EntListClass()
{
    StandingNotes& s = notes();
    m_nextList = s.lists;
    if (s.lists != nullptr) s.lists->m_prevList = this;
    s.lists = this;
    m_standingsStale = s.allStale;
}

EntListClass::~EntListClass()
{
    FreeList(1);
    if (m_watcher != nullptr) m_watcher->ListGone();
    m_watcher = nullptr;
    StandingNotes& s = notes();
    if (m_prevList != nullptr) m_prevList->m_nextList = m_nextList;
    else s.lists = m_nextList;
    if (m_nextList != nullptr) m_nextList->m_prevList = m_prevList;
}

namespace {
uint64_t g_standingEpoch = 1;
}

uint64_t ENT_StandingEpoch()
{
    return g_standingEpoch;
}

void EntListClass::allStandingsStale()
{
    StandingNotes& s = notes();
    for (EntListClass* l = s.lists; l != nullptr; l = l->m_nextList) l->m_standingsStale = true;
    s.changed.clear();
    s.allStale = true;
}

void ENT_StandingChanged(const EntData* entity)
{
    ++g_standingEpoch;
    StandingNotes& s = notes();
    if (entity == nullptr || s.lists == nullptr || s.allStale) return;
    if (s.changed.size() < kMostNotes) {
        try {
            s.changed.push_back(entity);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    EntListClass::allStandingsStale();
}

void ENT_StandingsChangeMany(size_t count)
{
    StandingNotes& s = notes();
    if (s.lists == nullptr || s.allStale || s.changed.size() + count <= kMostNotes) return;
    EntListClass::allStandingsStale();
}

bool ENT_StandingsChangedMany(size_t count)
{
    StandingNotes& s = notes();
    const bool noting = s.lists != nullptr && !s.allStale;
    if (noting && s.changed.size() + count <= kMostNotes) return false;
    g_standingEpoch += count;
    if (noting && count > 0) EntListClass::allStandingsStale();
    return true;
}

uint32_t EntListClass::StandingOf(const EntData* entity)
{
    return static_cast<uint32_t>(entity->LayerId()) | static_cast<uint32_t>(entity->m_flags.deleted) << 16 |
           static_cast<uint32_t>(entity->m_flags.ownerKind) << 24;
}

void EntListClass::restate(const EntData* entity) const
{
    // Only an entity found in the index is read: a noted entity freed since
    // is never looked at.
    const Held* held = findHeld(entity);
    if (held == nullptr) return;
    const uint32_t standing = StandingOf(entity);
    if (m_entityCounts.empty() || m_entityCounts.count(entity) == 0) {
        m_standings[held->element->m_slot] = standing;
        return;
    }
    for (EntListElement* e = held->element; e != nullptr; e = e->m_next)
        if (e->m_entity == entity) m_standings[e->m_slot] = standing;
}

const std::vector<uint32_t>& EntListClass::Standings() const
{
    StandingNotes& s = notes();
    if (!s.changed.empty()) {
        for (EntListClass* l = s.lists; l != nullptr; l = l->m_nextList)
            if (!l->m_standingsStale && l->m_count != 0)
                for (const EntData* e : s.changed) l->restate(e);
        s.changed.clear();
    }
    if (m_standingsStale) {
        for (EntListElement* e = m_first; e != nullptr; e = e->m_next)
            if (e->m_entity != nullptr) m_standings[e->m_slot] = StandingOf(e->m_entity);
        m_standingsStale = false;
        s.allStale = false;
    }
    return m_standings;
}

EntData* EntListClass::StandingEntity(size_t slot) const
{
    if (slot >= m_slotElements.size()) return nullptr;
    const EntListElement* e = m_slotElements[slot];
    return e->m_owner == this ? e->m_entity : nullptr;
}

EntListElement::EntListElement()
{
    MSGLOG_AddErrorMsg("EntListElement::EntListElement -- never use the default constructor", kSource, __LINE__);
}

uint64_t EntListClass::nextStamp()
{
    static uint64_t stamps = 0;
    return ++stamps;
}

void EntListElement::SetData(EntData* entity, bool deleteOld)
{
    if (m_owner != nullptr) m_owner->changed();
    // An element linked in its list: the index follows.
    EntListClass* list = m_owner;
    const bool indexed = list != nullptr && (m_prev != nullptr || m_next != nullptr || list->m_first == this);
    if (entity != nullptr) {
        if (indexed) list->indexRemove(this);
        m_entity = entity;
        if (indexed) list->indexAdd(this);
        return;
    }
    if (indexed) list->indexRemove(this);
    EntData* old = m_entity;
    m_entity = nullptr;
    if (deleteOld) delete old;
}

EntData* EntListElement::IsData(EntData* entity) const
{
    return (entity == nullptr || entity == m_entity) ? entity : nullptr;
}

EntData* EntListClass::GetFirstData() const { return m_first != nullptr ? m_first->m_entity : nullptr; }

EntData* EntListClass::GetLastData() const { return m_last != nullptr ? m_last->m_entity : nullptr; }

EntListClass::Held* EntListClass::SlabRow::entry(uintptr_t offset) const
{
    if (offset < kEntSlabHeaderBytes) return nullptr;
    const uint64_t within = offset - kEntSlabHeaderBytes;
    const uint64_t block = (within * inverse) >> 40;
    if (block >= blocks || block * blockSize != within) return nullptr;
    return reinterpret_cast<Held*>(entries.get()) + block;
}

EntListClass::Held* EntListClass::rowEntry(const EntData* entity, SlabRow** row) const
{
    if (m_slabRows.size() == 0) return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(entity);
    const uintptr_t slab = at & ~(uintptr_t{kEntSlabBytes} - 1);
    const auto* found = m_slabRows.find(reinterpret_cast<const void*>(slab));
    if (found == nullptr) return nullptr;
    Held* held = found->value->entry(at - slab);
    if (held != nullptr && row != nullptr) *row = found->value;
    return held;
}

EntListClass::Held* EntListClass::findHeld(const EntData* entity) const
{
    if (Held* held = rowEntry(entity)) return *held == nullptr ? nullptr : held;
    if (m_byEntity.size() == 0) return nullptr;
    auto* slot = m_byEntity.find(entity);
    return slot != nullptr ? &slot->value : nullptr;
}

bool EntListClass::insertHeld(const EntData* entity, Held held)
{
    SlabRow* row = nullptr;
    if (Held* entry = rowEntry(entity, &row)) {
        *entry = held;
        ++row->held;
        return true;
    }
    return m_byEntity.insert(entity, held);
}

void EntListClass::eraseHeld(const EntData* entity)
{
    SlabRow* row = nullptr;
    if (Held* entry = rowEntry(entity, &row)) {
        if (!(*entry == nullptr)) {
            *entry = Held();
            --row->held;
        }
        return;
    }
    if (auto* slot = m_byEntity.find(entity)) m_byEntity.erase(slot);
}

template <class Item>
void EntListClass::makeRows(const Item* items, size_t count)
{
    // A batch shorter than this fills no row worth its memory; one whose
    // slab changes more often than every kLeastRun entities lies scattered
    // (blocks given back here and there taken again), and the hash table
    // serves it as well.
    constexpr size_t kLeastItems = 4096;
    constexpr size_t kLeastRun = 16;
    if (!ENT_BlocksFromSlabs() || count < kLeastItems) return;
    const uintptr_t mask = ~(uintptr_t{kEntSlabBytes} - 1);
    auto slabOf = [&](size_t i) { return reinterpret_cast<uintptr_t>(items[i].key) & mask; };
    size_t runs = 0;
    for (size_t i = 0; i < count; ++i)
        if (i == 0 || slabOf(i) != slabOf(i - 1)) ++runs;
    if (runs * kLeastRun > count) return;
    // The entities of each slab, counted run by run; and room to move the
    // hash table's entries into the rows, taken before any row is made.
    std::vector<std::pair<uintptr_t, size_t>> perSlab;
    std::vector<std::pair<const EntData*, Held>> moving;
    try {
        perSlab.reserve(runs);
        moving.reserve(m_byEntity.size());
        m_rows.reserve(m_rows.size() + runs);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 || slabOf(i) != slabOf(i - 1)) perSlab.emplace_back(slabOf(i), 0);
        ++perSlab.back().second;
    }
    std::sort(perSlab.begin(), perSlab.end());
    bool made = false;
    for (size_t i = 0; i < perSlab.size();) {
        const uintptr_t slab = perSlab[i].first;
        size_t entities = 0;
        for (; i < perSlab.size() && perSlab[i].first == slab; ++i) entities += perSlab[i].second;
        const auto* at = reinterpret_cast<const void*>(slab);
        if (m_slabRows.find(at) != nullptr) continue;
        const size_t blockSize = ENT_SlabBlockSize(at);
        if (blockSize == 0) continue;
        const size_t blocks = (kEntSlabBytes - kEntSlabHeaderBytes) / blockSize;
        // A row for a slab the batch fills an eighth of at least: a row
        // then takes at most 128 bytes an entity.
        if (entities * 8 < blocks) continue;
        std::unique_ptr<SlabRow> row(new (std::nothrow) SlabRow);
        if (row == nullptr) continue;
        row->entries = bigAlloc(blocks * sizeof(Held));
        if (!row->entries) continue;
        row->blockSize = static_cast<uint32_t>(blockSize);
        row->blocks = static_cast<uint32_t>(blocks);
        row->inverse = ((uint64_t{1} << 40) + blockSize - 1) / blockSize;
        if (!m_slabRows.insert(at, row.get())) continue;
        m_rows.push_back(std::move(row));
        made = true;
    }
    if (!made || m_byEntity.size() == 0) return;
    m_byEntity.forEach([&](const EntData* key, const Held& held) {
        if (rowEntry(key) != nullptr) moving.emplace_back(key, held);
    });
    for (const auto& [key, held] : moving) {
        m_byEntity.erase(m_byEntity.find(key));
        insertHeld(key, held);
    }
}

EntListElement* EntListClass::newElement(size_t more)
{
    void* place = nullptr;
    uint32_t slot = 0;
    if (m_spare != nullptr) {
        place = m_spare;
        slot = m_spare->m_slot;
        m_spare = m_spare->m_next;
    } else {
        if (m_blocks.empty() || m_blockUsed == m_blockSize) {
            const size_t usual = m_blocks.empty() ? kFirstBlock : std::min(m_blockSize * 2, kLargestBlock);
            size_t size = std::max(more, usual);
            BigBlock block;
            try {
                m_blockSizes.reserve(m_blocks.size() + 1);
                m_blocks.reserve(m_blocks.size() + 1);
            } catch (const std::bad_alloc&) {
                SafeCheckPtr(nullptr, "EntListElement");
                return nullptr;
            }
            // A block of the list's earlier elements is taken again, as
            // large as it is: the list grows back as it grew before.
            if (!m_keptBlocks.empty()) {
                block = std::move(m_keptBlocks.back().block);
                size = m_keptBlocks.back().size;
                m_keptBlocks.pop_back();
            } else {
                block = bigAlloc(size * sizeof(EntListElement));
                // Without room for the whole batch, the usual block.
                if (!block && size > usual) block = bigAlloc((size = usual) * sizeof(EntListElement));
            }
            if (!SafeCheckPtr(reinterpret_cast<long*>(block.get()), "EntListElement")) return nullptr;
            m_blocks.push_back(std::move(block));
            m_blockSizes.push_back(size);
            m_blockSize = size;
            m_blockUsed = 0;
        }
        place = m_blocks.back().get() + m_blockUsed * sizeof(EntListElement);
        slot = static_cast<uint32_t>(m_standings.size());
        try {
            m_standings.push_back(kNoStanding);
            m_slotElements.push_back(static_cast<EntListElement*>(place));
        } catch (const std::bad_alloc&) {
            m_standings.resize(slot);
            SafeCheckPtr(nullptr, "EntListElement");
            return nullptr;
        }
        ++m_blockUsed;
    }
    auto* element = new (place) EntListElement(this);
    element->m_slot = slot;
    return element;
}

void EntListClass::freeElement(EntListElement* e)
{
    const uint32_t slot = e->m_slot;
    m_standings[slot] = kNoStanding;
    e->~EntListElement();
    // The element's memory stays in its block, chained for reuse.
    auto* spare = new (e) EntListElement(nullptr);
    spare->m_slot = slot;
    spare->m_next = m_spare;
    m_spare = spare;
}

bool EntListClass::before(const EntListElement* a, const EntListElement* b)
{
    for (const EntListElement* e = a; e != nullptr; e = e->m_next)
        if (e == b) return true;
    return false;
}

namespace {

std::array<bool, 256>& watchedKinds()
{
    static std::array<bool, 256> kinds{};
    return kinds;
}

}  // namespace

void EntListClass::WatchKind(unsigned char type) { watchedKinds()[type] = true; }

void EntListClass::watch(EntListElement* e)
{
    if (e->m_entity == nullptr || !watchedKinds()[static_cast<unsigned char>(e->m_entity->m_flags.type)] ||
        e->m_watchedAt != EntListElement::kNotWatched)
        return;
    try {
        m_watched.push_back({e, e->m_entity});
    } catch (const std::bad_alloc&) {
        m_watchedIncomplete = true;
        return;
    }
    e->m_watchedAt = static_cast<uint32_t>(m_watched.size() - 1);
}

void EntListClass::unwatch(EntListElement* e)
{
    const uint32_t at = e->m_watchedAt;
    if (at == EntListElement::kNotWatched || at >= m_watched.size() || m_watched[at].element != e) return;
    const Watched last = m_watched.back();
    m_watched[at] = last;
    last.element->m_watchedAt = at;
    m_watched.pop_back();
    e->m_watchedAt = EntListElement::kNotWatched;
}

void EntListClass::countElement(EntData* entity)
{
    if (entity->m_listElements != UINT16_MAX) ++entity->m_listElements;
}

void EntListClass::uncountElement(EntData* entity)
{
    // At its top the count is no longer known: it stays there.
    if (entity->m_listElements != 0 && entity->m_listElements != UINT16_MAX) --entity->m_listElements;
}

void EntListClass::indexAdd(EntListElement* e)
{
    EntData* entity = e->m_entity;
    if (entity == nullptr) return;
    m_standings[e->m_slot] = StandingOf(entity);
    ++m_typeCounts[static_cast<unsigned char>(entity->m_flags.type)];
    countElement(entity);
    // The id first, while the entity's index still names its earlier
    // elements.
    if (!m_idsStale) addId(e, false);
    if (Held* held = findHeld(entity)) {
        // A second element of the same entity (rare): the first from the
        // head stays the one found.
        uint32_t& count = m_entityCounts[entity];
        count = count == 0 ? 2 : count + 1;
        if (before(e, held->element)) *held = Held(e);
    } else {
        insertHeld(entity, Held(e));
    }
    watch(e);
    if (m_watcher != nullptr) m_watcher->EntityAdded(e);
}

void EntListClass::addId(EntListElement* e, bool inOrder) const
{
    EntData* entity = e->m_entity;
    const int32_t id = entity->m_flags.id;
    auto* slot = m_byId.find(id);
    if (slot == nullptr) {
        if (!m_byId.insert(id, entity)) m_idsStale = true;
        return;
    }
    Where& w = m_idCounts[id];
    if (w.count == 0) {
        // The id's one holder so far: its first element.
        const Held* held = findHeld(*slot);
        if (held == nullptr || held->element == e) {
            m_idsStale = true;
            return;
        }
        w.first = held->element;
        w.count = 1;
    }
    ++w.count;
    if (!inOrder && before(e, w.first)) {
        w.first = e;
        *slot = entity;
    }
}

void EntListClass::indexRemove(EntListElement* e)
{
    EntData* entity = e->m_entity;
    if (entity == nullptr) return;
    if (m_watcher != nullptr) m_watcher->EntityRemoved(e);
    m_standings[e->m_slot] = kNoStanding;
    --m_typeCounts[static_cast<unsigned char>(entity->m_flags.type)];
    uncountElement(entity);
    unwatch(e);
    if (Held* held = findHeld(entity)) {
        auto counted = m_entityCounts.empty() ? m_entityCounts.end() : m_entityCounts.find(entity);
        if (counted == m_entityCounts.end()) {
            if (held->element == e) eraseHeld(entity);
        } else {
            if (--counted->second <= 1) m_entityCounts.erase(counted);
            if (held->element == e) {
                EntListElement* n = e->m_next;
                while (n != nullptr && n->m_entity != entity) n = n->m_next;
                if (n != nullptr) *held = Held(n);
                else eraseHeld(entity);
            }
        }
    }
    if (m_idsStale) return;
    const int32_t id = entity->m_flags.id;
    auto* slot = m_byId.find(id);
    auto counted = m_idCounts.empty() ? m_idCounts.end() : m_idCounts.find(id);
    if (slot == nullptr || (counted == m_idCounts.end() && *slot != entity)) {
        // Not indexed as it should be: rebuild on the next search.
        m_idsStale = true;
        return;
    }
    if (counted == m_idCounts.end()) {
        m_byId.erase(id);
        return;
    }
    Where& w = counted->second;
    --w.count;
    if (w.first == e) {
        EntListElement* n = e->m_next;
        while (n != nullptr && (n->m_entity == nullptr || n->m_entity->m_flags.id != id)) n = n->m_next;
        if (n == nullptr) {
            m_byId.erase(id);
            m_idCounts.erase(counted);
            return;
        }
        w.first = n;
        *slot = n->m_entity;
    }
    if (w.count <= 1) m_idCounts.erase(counted);
}

void EntListClass::rebuildIds() const
{
    m_byId.clear();
    m_idCounts.clear();
    m_idsStale = false;
    for (EntListElement* e = m_first; e != nullptr && !m_idsStale; e = e->m_next)
        if (e->m_entity != nullptr) addId(e, true);
}

EntListElement* EntListClass::Find(const EntData* entity) const
{
    if (entity == nullptr) return nullptr;
    const Held* held = findHeld(entity);
    return held != nullptr ? held->element : nullptr;
}

void EntListClass::nextChanged(EntListElement* e)
{
    if (e == nullptr || e->m_entity == nullptr) return;
    Held* held = findHeld(e->m_entity);
    if (held != nullptr && held->element == e) held->next = e->m_next;
}

EntData* EntListClass::FindById(int32_t id) const
{
    if (m_idsStale) rebuildIds();
    if (!m_idsStale) {
        EntData** held = m_byId.find(id);
        return held != nullptr ? *held : nullptr;
    }
    // No memory for the index: a walk.
    for (EntListElement* e = m_first; e != nullptr; e = e->m_next)
        if (e->m_entity != nullptr && e->m_entity->m_flags.id == id) return e->m_entity;
    return nullptr;
}

void ENT_IdChanged(EntData* entity, int32_t oldId)
{
    // A new entity takes its id before any list holds it (a copy, a record
    // read): no list has it to re-key.
    if (entity == nullptr || entity->m_listElements == 0) return;
    for (EntListClass* l = notes().lists; l != nullptr; l = l->m_nextList) l->reidentify(entity, oldId);
}

void EntListClass::reidentify(EntData* entity, int32_t oldId)
{
    if (m_idsStale || m_count == 0 || entity->m_flags.id == oldId) return;
    const Held* held = findHeld(entity);
    if (held == nullptr) return;
    auto* slot = m_byId.find(oldId);
    if (slot == nullptr || *slot != entity || m_idCounts.count(oldId) != 0 || m_entityCounts.count(entity) != 0) {
        m_idsStale = true;
        return;
    }
    m_byId.erase(oldId);
    addId(held->element, false);
}

void EntListClass::link(EntListElement* element, EntListElement* at)
{
    if (at == nullptr) {
        element->m_prev = m_last;
        if (m_last != nullptr) m_last->m_next = element;
        m_last = element;
        if (m_first == nullptr) m_first = element;
    } else {
        element->m_next = at;
        element->m_prev = at->m_prev;
        if (at->m_prev != nullptr) at->m_prev->m_next = element;
        else m_first = element;
        at->m_prev = element;
    }
    ++m_count;
    indexAdd(element);
    nextChanged(element->m_prev);
}

void EntListClass::Insert(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.IsType(ENT_NONE) == ENT_NONE) return;
    EntListElement* element = newElement();
    if (element == nullptr) return;
    changed();
    element->m_entity = entity;
    link(element, nullptr);
}

template <class Map, class Item>
std::unique_ptr<Item[]> EntListClass::homeOrder(const Map& map, const std::vector<Item>& items,
                                                std::vector<size_t>* bucketEnds)
{
    // A counting sort on the top bits of the home slot, a bucket for each
    // page of the table's slots: stable, linear, and the fill of a bucket
    // stays within a page, which the caches hold, while the sort writes to
    // few enough buckets at once for their lines to stay in the caches too.
    // The home is taken again for the second pass rather than kept (two
    // instructions against a store and a load), and the ordered copy is
    // not cleared before it is written.
    constexpr size_t kBucketBytes = 4096;
    const size_t capacity = map.capacity();
    size_t buckets = 1;
    while (buckets * 2 * kBucketBytes <= capacity * sizeof(typename Map::Slot) && buckets * 16 < items.size())
        buckets *= 2;
    if (buckets == 1) return nullptr;
    const unsigned shift = static_cast<unsigned>(__builtin_ctzll(capacity) - __builtin_ctzll(buckets));
    std::unique_ptr<Item[]> ordered;
    std::vector<size_t> starts;
    try {
        ordered = std::make_unique_for_overwrite<Item[]>(items.size());
        starts.assign(buckets + 1, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (const Item& item : items) ++starts[(map.home(item.key) >> shift) + 1];
    for (size_t b = 0; b < buckets; ++b) starts[b + 1] += starts[b];
    for (const Item& item : items) ordered[starts[map.home(item.key) >> shift]++] = item;
    if (bucketEnds != nullptr) {
        try {
            // Each bucket's start has moved on to its end.
            bucketEnds->assign(starts.begin(), starts.begin() + static_cast<long>(buckets));
        } catch (const std::bad_alloc&) {
            bucketEnds->clear();
        }
    }
    return ordered;
}

template <class Item, class Fill>
bool EntListClass::fillInParts(const Item* items, size_t count, const std::vector<size_t>& bucketEnds, Fill& fill)
{
    // Below this the threads cost more than they save.
    constexpr size_t kLeastItems = size_t{1} << 15;
    const size_t buckets = bucketEnds.size();
    if (count < kLeastItems || count > UINT32_MAX || buckets < 2) return false;
    const int threads = entity_read::ReadThreads();
    if (threads < 2) return false;
    // Some ranges a thread, so that one that starts late holds up little;
    // the buckets (a power of two) split evenly into them.
    size_t parts = 1;
    while (parts * 2 <= buckets && parts < 4 * static_cast<size_t>(threads)) parts *= 2;
    const size_t bucketsPerPart = buckets / parts;
    const size_t slotsPerPart = m_byEntity.capacity() / parts;
    std::vector<uint32_t> left;
    std::vector<size_t> leftCount, taken;
    try {
        left.resize(count);
        leftCount.assign(parts, 0);
        taken.assign(parts, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto firstItem = [&](size_t part) { return part == 0 ? size_t{0} : bucketEnds[part * bucketsPerPart - 1]; };
    entity_read::RunShared(threads, parts, [&](size_t part) {
        const size_t from = firstItem(part);
        const size_t to = bucketEnds[(part + 1) * bucketsPerPart - 1];
        const size_t end = (part + 1) * slotsPerPart;
        size_t added = 0, kept = 0;
        for (size_t i = from; i < to; ++i) {
            if (m_byEntity.fillWithin(items[i].key, Held(items[i].element, items[i].next), end) ==
                decltype(m_byEntity)::PartFill::Added)
                ++added;
            else
                left[from + kept++] = static_cast<uint32_t>(i);
        }
        taken[part] = added;
        leftCount[part] = kept;
    });
    size_t added = 0;
    for (size_t n : taken) added += n;
    m_byEntity.CountTaken(added);
    for (size_t part = 0; part < parts; ++part)
        for (size_t k = 0; k < leftCount[part]; ++k) fill(items[left[firstItem(part) + k]]);
    return true;
}

template <class Item>
void EntListClass::countElements(const Item* items, size_t count, bool eachOnce)
{
    // The entities of a long read have left the caches, and each count
    // written takes its entity's line: with every entity in the batch once,
    // the ranges of several threads touch no entity in common and share the
    // writes. Below this many the threads cost more than they save.
    constexpr size_t kLeastItems = size_t{1} << 14;
    constexpr size_t kAhead = 16;
    const int threads = eachOnce && count >= kLeastItems ? entity_read::ReadThreads() : 1;
    auto countRange = [items](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (i + kAhead < to) __builtin_prefetch(&items[i + kAhead].key->m_listElements, 1);
            countElement(items[i].key);
        }
    };
    if (threads < 2) {
        countRange(0, count);
        return;
    }
    const size_t parts = 4 * static_cast<size_t>(threads);
    const size_t perPart = (count + parts - 1) / parts;
    entity_read::RunShared(threads, parts, [&](size_t part) {
        countRange(std::min(count, part * perPart), std::min(count, (part + 1) * perPart));
    });
}

void EntListClass::Append(const std::vector<EntData*>& entities, bool heldAhead)
{
    appendBatch(entities, nullptr, heldAhead);
}

void EntListClass::Append(const std::vector<EntData*>& entities, const std::vector<EntListNote>& notes,
                          bool heldAhead)
{
    appendBatch(entities, notes.size() == entities.size() ? notes.data() : nullptr, heldAhead);
}

void EntListClass::appendBatch(const std::vector<EntData*>& entities, const EntListNote* notes, bool heldAhead)
{
    // What the fills need of each element, taken while the elements are
    // made, so that a fill in the tables' order reads no element or entity.
    // Constructors of their own, so that every compiler can make them in
    // place.
    struct ByEntity {
        ByEntity() = default;
        ByEntity(EntData* k, EntListElement* e, EntListElement* n) : key(k), element(e), next(n) {}
        EntData* key;
        EntListElement* element;
        EntListElement* next;
    };
    struct ById {
        ById() = default;
        ById(int32_t k, EntData* e, EntListElement* el) : key(k), entity(e), element(el) {}
        int32_t key;
        EntData* entity;
        EntListElement* element;
    };
    std::vector<ByEntity> entityItems;
    std::vector<ById> idItems;
    try {
        entityItems.reserve(entities.size());
        idItems.reserve(entities.size());
    } catch (const std::bad_alloc&) {
        // One by one needs no room beside the list.
        for (EntData* entity : entities) Insert(entity);
        return;
    }
    try {
        m_standings.reserve(m_standings.size() + entities.size());
        m_slotElements.reserve(m_slotElements.size() + entities.size());
    } catch (const std::bad_alloc&) {
        // They grow as the elements come.
    }
    EntListElement* const oldLast = m_last;
    const std::array<bool, 256>& watched = watchedKinds();
    int32_t smallest = INT32_MAX, largest = INT32_MIN;
    // The entities of a long read have left the caches: without notes to
    // stand for their flags, each is asked for some steps ahead of its turn.
    // (Their counts of elements are raised after the fill, see below.)
    constexpr size_t kAhead = 12;
    for (size_t i = 0; i < entities.size(); ++i) {
        if (notes == nullptr && i + kAhead < entities.size() && entities[i + kAhead] != nullptr)
            __builtin_prefetch(&entities[i + kAhead]->m_flags);
        EntData* entity = entities[i];
        if (entity == nullptr) continue;
        const EntListNote note =
            notes != nullptr ? notes[i] : EntListNote{entity->m_flags.id, StandingOf(entity), entity->m_flags.type};
        if (note.type == ENT_NONE) {
            if (heldAhead) uncountElement(entity);
            continue;
        }
        // The elements of the batch that the spare ones do not hold come
        // from one block; once it is there, each is the next of the block,
        // with room for its standing made above.
        EntListElement* element;
        if (m_spare == nullptr && m_blockUsed < m_blockSize && m_standings.size() < m_standings.capacity() &&
            m_slotElements.size() < m_slotElements.capacity()) {
            element = new (m_blocks.back().get() + m_blockUsed++ * sizeof(EntListElement)) EntListElement(this);
            element->m_slot = static_cast<uint32_t>(m_standings.size());
            m_standings.push_back(kNoStanding);
            m_slotElements.push_back(element);
        } else if ((element = newElement(entities.size() - i)) == nullptr) {
            if (heldAhead)
                for (size_t k = i; k < entities.size(); ++k)
                    if (entities[k] != nullptr) uncountElement(entities[k]);
            break;
        }
        element->m_entity = entity;
        element->m_prev = m_last;
        if (m_last != nullptr) m_last->m_next = element;
        else m_first = element;
        m_last = element;
        ++m_count;
        m_standings[element->m_slot] = note.standing;
        const auto type = static_cast<unsigned char>(note.type);
        ++m_typeCounts[type];
        if (watched[type]) watch(element);
        if (!entityItems.empty()) entityItems.back().next = element;
        // Made in place: an item put together aside and copied in would be
        // read back whole before its parts were stored, a stall an item.
        entityItems.emplace_back(entity, element, nullptr);
        const int32_t id = note.id;
        smallest = std::min(smallest, id);
        largest = std::max(largest, id);
        idItems.emplace_back(id, entity, element);
    }
    if (entityItems.empty()) return;
    changed();
    // Every element of the batch comes after every element indexed, so a
    // key met again keeps its first element: no walk to compare places.
    // Whether an entity of the batch was met again (in the batch or the list).
    bool metAgain = false;
    auto metOnceMore = [&](const EntData* entity) {
        metAgain = true;
        uint32_t& count = m_entityCounts[entity];
        count = count == 0 ? 2 : count + 1;
    };
    // The entities at the blocks of slabs with rows go there, in the
    // batch's order (about the order of the blocks); the others to the
    // hash table.
    makeRows(entityItems.data(), entityItems.size());
    std::vector<ByEntity> others;
    const std::vector<ByEntity>* tabled = &entityItems;
    if (m_slabRows.size() != 0) {
        tabled = &others;
        uintptr_t slab = 0;
        SlabRow* row = nullptr;
        for (size_t i = 0; i < entityItems.size(); ++i) {
            const ByEntity& item = entityItems[i];
            const auto at = reinterpret_cast<uintptr_t>(item.key);
            // The row of the item's slab, asked of the rows' table once a
            // run of the slab.
            if ((at & ~(uintptr_t{kEntSlabBytes} - 1)) != slab || i == 0) {
                slab = at & ~(uintptr_t{kEntSlabBytes} - 1);
                const auto* found = m_slabRows.find(reinterpret_cast<const void*>(slab));
                row = found != nullptr ? found->value : nullptr;
            }
            Held* entry = row != nullptr ? row->entry(at - slab) : nullptr;
            if (entry == nullptr) {
                try {
                    others.push_back(item);
                } catch (const std::bad_alloc&) {
                    // Without room to gather it the item is indexed at once.
                    bool added = false;
                    if (m_byEntity.findOrInsert(item.key, Held(item.element, item.next), &added) != nullptr && !added)
                        metOnceMore(item.key);
                }
                continue;
            }
            if (*entry == nullptr) {
                *entry = Held(item.element, item.next);
                ++row->held;
            } else {
                metOnceMore(item.key);
            }
        }
    }
    if (!tabled->empty()) {
        m_byEntity.reserve(m_byEntity.size() + tabled->size());
        std::vector<size_t> bucketEnds;
        const std::unique_ptr<ByEntity[]> ordered = homeOrder(m_byEntity, *tabled, &bucketEnds);
        const ByEntity* const items = ordered != nullptr ? ordered.get() : tabled->data();
        auto fill = [&](const ByEntity& item) {
            bool added = false;
            if (m_byEntity.findOrInsert(item.key, Held(item.element, item.next), &added) != nullptr && !added)
                metOnceMore(item.key);
        };
        if (ordered == nullptr || !fillInParts(items, tabled->size(), bucketEnds, fill))
            for (const ByEntity& item : std::span(items, tabled->size())) fill(item);
    }
    if (!heldAhead) countElements(entityItems.data(), entityItems.size(), !metAgain);
    // The ids once the entities are indexed: a clash with an earlier holder
    // finds that holder's first element. A document's ids lie in the index's
    // array, which the items, in list order, fill about from one end.
    if (!m_idsStale) {
        m_byId.prepare(smallest, largest, idItems.size());
        for (const ById& item : idItems) {
            bool added = false;
            if (m_byId.findOrInsert(item.key, item.entity, &added) == nullptr) m_idsStale = true;
            else if (!added) addId(item.element, true);
            if (m_idsStale) break;
        }
    }
    nextChanged(oldLast);
    if (m_watcher != nullptr)
        for (EntListElement* e = oldLast != nullptr ? oldLast->m_next : m_first; e != nullptr; e = e->m_next)
            m_watcher->EntityAdded(e);
}

void EntListClass::InsertBefore(EntData* anchor, EntData* entity)
{
    EntListElement* at = Find(anchor);
    if (at == nullptr) {
        Insert(entity);
        return;
    }
    EntListElement* element = newElement();
    if (element == nullptr) return;
    changed();
    element->m_entity = entity;
    link(element, at);
}

EntListElement* EntListClass::Remove(EntListElement* e)
{
    if (e == nullptr || !e->IsOwner(this)) {
        MSGLOG_AddErrorMsg("EntListClass::Remove -- not (cur && cur->IsOwner(this))", kSource, __LINE__);
        return e;
    }
    changed();
    indexRemove(e);
    EntListElement* before = e->m_prev;
    if (before != nullptr) before->m_next = e->m_next;
    else m_first = e->m_next;
    if (e->m_next != nullptr) e->m_next->m_prev = before;
    else m_last = before;
    nextChanged(before);
    --m_count;
    freeElement(e);
    return before;
}

void EntListClass::MoveToTail(EntListElement* e)
{
    if (e == nullptr || !e->IsOwner(this) || e == m_last) return;
    EntData* entity = e->m_entity;
    // An entity or id held more than once is found at its first element
    // from the head, which the move may change: the indexes are redone.
    const bool heldOnce = entity != nullptr && m_entityCounts.count(entity) == 0 &&
                          (m_idsStale || m_idCounts.count(entity->m_flags.id) == 0);
    if (!heldOnce) {
        Remove(e);
        Insert(entity);
        return;
    }
    changed();
    EntListElement* before = e->m_prev;
    if (before != nullptr) before->m_next = e->m_next;
    else m_first = e->m_next;
    e->m_next->m_prev = before;
    nextChanged(before);
    e->m_prev = m_last;
    e->m_next = nullptr;
    m_last->m_next = e;
    m_last = e;
    nextChanged(e->m_prev);
    nextChanged(e);
}

EntListElement* EntListClass::Remove(EntData* entity)
{
    EntListElement* e = Find(entity);
    return e != nullptr ? Remove(e) : nullptr;
}

EntListElement* EntListClass::SetCurrent(EntData* entity) const
{
    if (entity == nullptr) return m_first;
    const Held* held = findHeld(entity);
    return held != nullptr ? held->next : nullptr;
}

void EntListClass::FreeList(short deleteEntities)
{
    changed();
    // The list is empty before any entity is deleted, so that a destructor
    // that looks into it finds nothing half freed.
    EntListElement* e = m_first;
    auto blocks = std::move(m_blocks);
    auto blockSizes = std::move(m_blockSizes);
    m_blocks.clear();
    m_blockSizes.clear();
    m_first = nullptr;
    m_last = nullptr;
    m_count = 0;
    m_spare = nullptr;
    m_blockUsed = 0;
    m_blockSize = 0;
    m_byEntity.clearKeepingRoom();
    // The rows stay for the slabs, which stay too.
    for (const std::unique_ptr<SlabRow>& row : m_rows)
        if (row->held != 0) {
            std::memset(static_cast<void*>(row->entries.get()), 0, size_t{row->blocks} * sizeof(Held));
            row->held = 0;
        }
    m_byId.clear();
    m_entityCounts.clear();
    m_idCounts.clear();
    m_idsStale = false;
    m_standings.clear();
    m_slotElements.clear();
    m_watched.clear();
    m_typeCounts.fill(0);
    m_watchedIncomplete = false;
    m_standingsStale = notes().allStale;
    if (m_watcher != nullptr) m_watcher->ListCleared();
    // Every entity's link records go while all the entities still live: a
    // one-way record is kept by its owner alone, so a partner deleted first
    // would leave it naming freed memory for the owner's destructor.
    if (deleteEntities)
        for (EntListElement* p = e; p != nullptr; p = p->m_next)
            if (p->m_entity != nullptr && p->m_entity->Links() != nullptr) LINK_RemoveLinks(p->m_entity, 0, 0);
    // The entities of a long list have left the caches: each is asked for
    // some steps ahead of its deletion.
    EntListElement* far = deleteEntities ? e : nullptr;
    for (int i = 0; i < kDeepReadAhead && far != nullptr; ++i) far = far->m_next;
    // The blocks of the entities (their own, their points and extents) go
    // back to the entity memory in groups, under one hold of its lock for
    // each, instead of one hold a block.
    std::optional<ENT_BlockRun> givenInGroups;
    if (deleteEntities && e != nullptr) givenInGroups.emplace();
    while (e != nullptr) {
        if (far != nullptr) {
            const char* entity = reinterpret_cast<const char*>(far->m_entity);
            __builtin_prefetch(entity);
            __builtin_prefetch(entity + 64);
            far = far->m_next;
        }
        EntListElement* next = e->m_next;
        if (deleteEntities && e->m_entity != nullptr) delete e->m_entity;
        e->~EntListElement();
        e = next;
    }
    // The blocks stay for the elements of the next fill, the first made
    // taken first; those still kept from before (the list was freed before
    // it grew back) come after them.
    try {
        m_keptBlocks.reserve(m_keptBlocks.size() + blocks.size());
        for (size_t i = blocks.size(); i > 0; --i)
            m_keptBlocks.push_back(KeptBlock{std::move(blocks[i - 1]), blockSizes[i - 1]});
    } catch (const std::bad_alloc&) {
        // Without room to note them the blocks go back to the system.
    }
}

void entlist_detail::BigFree::operator()(void* p) const
{
    if (mapped != 0) munmap(p, mapped);
    else std::free(p);
}

entlist_detail::BigBlock entlist_detail::bigAlloc(size_t bytes)
{
    if (bytes < kHugePage) {
        // Line-aligned, so that no slot of an index table straddles two.
        const size_t lines = (bytes + 63) / 64 * 64;
        void* p = std::aligned_alloc(64, lines);
        if (p != nullptr) std::memset(p, 0, lines);
        return BigBlock(static_cast<unsigned char*>(p));
    }
    // Mapped from the system, which gives it zero-filled: a large table is
    // not written twice over. A huge page's worth more is mapped, and the
    // ends beside the aligned block given back.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return BigBlock();
    const uintptr_t from = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (from + kHugePage - 1) & ~(kHugePage - 1);
    if (start > from) munmap(raw, start - from);
    const size_t after = from + rounded + kHugePage - (start + rounded);
    if (after > 0) munmap(reinterpret_cast<void*>(start + rounded), after);
    auto* p = reinterpret_cast<unsigned char*>(start);
    // Only a hint: without huge pages the block is the same, in small pages.
    madvise(p, rounded, MADV_HUGEPAGE);
    return BigBlock(p, BigFree{rounded});
}

bool entlist_detail::IdIndex::growDense(uint32_t id, size_t more)
{
    // The array stays within four times the ids held (and a start of
    // 1,024), so that ids far apart do not make it sparse. (`id` counts
    // from the base.)
    const size_t bound = 4 * (m_size + more + 1) + 1024;
    if (id >= bound) return false;
    size_t size = std::max<size_t>(m_denseSize, 1024);
    while (size <= id) size *= 2;
    size = std::max<size_t>(std::min(size, bound), size_t{id} + 1);
    std::vector<std::pair<int32_t, EntData*>> moved;
    try {
        moved.reserve(m_sparse.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The memory kept from an earlier fill covers the array when it is
    // large enough (what lies past the array there is null).
    if (size > m_denseRoom) {
        BigBlock bigger = bigAlloc(size * sizeof(EntData*));
        if (!bigger) return false;
        if (m_denseSize != 0) std::memcpy(bigger.get(), m_dense.get(), m_denseSize * sizeof(EntData*));
        m_dense = std::move(bigger);
        m_denseRoom = static_cast<uint32_t>(size);
    }
    m_denseSize = static_cast<uint32_t>(size);
    // The ids of the hash table that the array now covers move into it.
    m_sparse.forEach([&](int32_t key, EntData* entity) {
        if (static_cast<uint32_t>(key) - m_denseBase < m_denseSize) moved.emplace_back(key, entity);
    });
    for (const auto& [key, entity] : moved) {
        dense()[static_cast<uint32_t>(key) - m_denseBase] = entity;
        m_sparse.erase(m_sparse.find(key));
    }
    return true;
}

void entlist_detail::IdIndex::prepare(int32_t smallest, int32_t largest, size_t more)
{
    if (more == 0 || largest < smallest) return;
    if (m_size == 0 && m_denseSize == 0 && m_sparse.size() == 0) m_denseBase = static_cast<uint32_t>(smallest);
    const uint32_t low = static_cast<uint32_t>(smallest) - m_denseBase;
    const uint32_t high = static_cast<uint32_t>(largest) - m_denseBase;
    // A batch that starts below the base wraps: it goes to the table.
    if (low <= high && (high < m_denseSize || growDense(high, more - 1))) return;
    m_sparse.reserve(m_sparse.size() + more);
}

bool entlist_detail::IdIndex::insert(int32_t id, EntData* entity)
{
    // The first id of an empty index sets the base a little below it, so
    // that a list filled one by one late in a long session (its ids far
    // above how many it holds) keeps them in the array as well.
    constexpr uint32_t kRoomBelow = 1024;
    if (m_size == 0 && m_denseSize == 0 && m_sparse.size() == 0 && id > 0) {
        const auto first = static_cast<uint32_t>(id);
        m_denseBase = first > kRoomBelow ? first - kRoomBelow : 0;
    }
    const uint32_t at = static_cast<uint32_t>(id) - m_denseBase;
    if (at >= m_denseSize && !growDense(at) && !m_sparse.insert(id, entity)) return false;
    if (at < m_denseSize) dense()[at] = entity;
    ++m_size;
    return true;
}

void entlist_detail::IdIndex::erase(int32_t id)
{
    const uint32_t at = static_cast<uint32_t>(id) - m_denseBase;
    if (at < m_denseSize) {
        if (dense()[at] == nullptr) return;
        dense()[at] = nullptr;
    } else {
        auto* slot = m_sparse.find(id);
        if (slot == nullptr) return;
        m_sparse.erase(slot);
    }
    --m_size;
}

void entlist_detail::IdIndex::clear()
{
    if (m_size != 0 && m_denseSize != 0)
        std::memset(static_cast<void*>(m_dense.get()), 0, m_denseSize * sizeof(EntData*));
    m_denseBase = 0;
    m_denseSize = 0;
    m_size = 0;
    m_sparse.clearKeepingRoom();
}
