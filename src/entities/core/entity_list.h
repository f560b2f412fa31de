// EntListClass: the doubly linked list that holds a document's entities in
// drawing order (head at the back, tail in front). Beside its two ends it
// keeps an index, entity -> element and entity id -> element, kept by every
// insert, remove and clear, so that finding an entity costs the same
// whatever the list's length; finding one reads no entity, so that a
// pointer to an entity freed since may be asked about. Elements come from blocks the list allocates,
// so that a walk reads them in order. Beside the elements it keeps each
// entity's standing (layer, deleted state, owner kind) in one dense array,
// so that layer counts read four bytes an entity rather than the entities.
// The list owns its elements; it owns its entities when it is emptied with
// FreeList(1) or destroyed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

// What a list needs of an entity it takes: its id, its standing
// (EntListClass::StandingOf) and its type (an EntType; 0 for none).
struct EntListNote {
    int32_t id = 0;
    uint32_t standing = 0;
    int32_t type = 0;
};

class EntData;
class EntListClass;
class EntListElement;

// Told of every entity that comes into or goes out of a list as it happens,
// so that an index kept beside the list (the spatial index of snapping and
// picking) follows it without walking it. A list has at most one.
class EntListWatcher {
public:
    virtual ~EntListWatcher() = default;
    // The element, linked at its place, now holds an entity.
    virtual void EntityAdded(EntListElement* element) = 0;
    // The element's entity is about to leave it; the element is still linked.
    virtual void EntityRemoved(EntListElement* element) = 0;
    // Every element goes at once, before any entity is deleted.
    virtual void ListCleared() = 0;
    // The list is being destroyed (after ListCleared); the watcher lets go.
    virtual void ListGone() = 0;
};

class EntListElement {
public:
    explicit EntListElement(EntListClass* owner) : m_owner(owner) {}
    // An element of no list; logs that it should never be made.
    EntListElement();

    EntListElement* Next() const { return m_next; }
    EntListElement* Prev() const { return m_prev; }
    EntData* Data() const { return m_entity; }
    // A non-null entity replaces the held one, which is neither deleted nor
    // returned; null empties the element, deleting the entity when asked.
    void SetData(EntData* entity, bool deleteOld);
    // `entity` when it is null or held here, else null.
    EntData* IsData(EntData* entity) const;
    bool IsOwner(const EntListClass* list) const { return m_owner == list; }

private:
    friend class EntListClass;
    EntListClass* m_owner = nullptr;
    EntData* m_entity = nullptr;
    EntListElement* m_next = nullptr;
    EntListElement* m_prev = nullptr;
    // The element's place in its list's standings; kept while it is spare.
    uint32_t m_slot = 0;
    // Its place among the list's elements of watched kinds, or none.
    uint32_t m_watchedAt = kNotWatched;
    static constexpr uint32_t kNotWatched = 0xFFFFFFFFu;
};



namespace entlist_detail {
// Frees the large blocks of bigAlloc.
struct BigFree {
    // The length of a block mapped from the system; 0 for the heap's.
    size_t mapped = 0;
    void operator()(void* p) const;
};
// Memory for the index tables and element blocks: blocks of 2 MB and
// more are asked for in huge pages, so that lookups spread over a list
// of millions do not also miss the address translation cache.
using BigBlock = std::unique_ptr<unsigned char[], BigFree>;
// Zero-filled; null when out of memory.
BigBlock bigAlloc(size_t bytes);

// A hash table of 16- or 32-byte slots in one array (open addressing,
// linear probing, at most 5/8 full): the key and what is held for it,
// nothing else, each slot within one line, so that a table of a million
// entries reads one line a lookup. A slot whose value is null is empty
// (a zero-filled slot must read as null). A key is in the table once: the
// entity list keeps apart how many elements hold a key, for the rare keys
// held more than once.
template <class Key, class Value>
class FlatMap {
public:
    struct alignas(sizeof(Key) + sizeof(Value) > 16 ? 32 : 16) Slot {
        Key key{};
        Value value = nullptr;
    };
    static_assert(sizeof(Slot) <= 32 && 64 % sizeof(Slot) == 0);
    Slot* find(const Key& key) const
    {
        if (m_capacity == 0) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& s = slots()[i];
            if (s.value == nullptr) return nullptr;
            if (s.key == key) return &s;
        }
    }
    // Asks for the line where the search for `key` starts, so that a
    // lookup of it soon after need not wait on memory.
    void prefetch(const Key& key) const
    {
        if (m_capacity != 0) __builtin_prefetch(slots() + home(key));
    }
    // Adds a key that is not in the table; false when out of memory.
    bool insert(const Key& key, Value value)
    {
        if ((m_size + 1) * 8 > m_capacity * 5 && !grow()) return false;
        size_t i = home(key);
        while (slots()[i].value != nullptr) i = (i + 1) & mask();
        slots()[i] = Slot{key, value};
        ++m_size;
        return true;
    }
    // The slot of `key`, which takes `value` when the key is not in the
    // table yet (`*added` tells which): one search where a find and an
    // insert would take two. Null when out of memory.
    Slot* findOrInsert(const Key& key, Value value, bool* added)
    {
        *added = false;
        // The table grows only for a key it must take, as insert's does.
        if ((m_size + 1) * 8 > m_capacity * 5) {
            if (Slot* s = find(key)) return s;
            if (!grow()) return nullptr;
        }
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& s = slots()[i];
            if (s.value == nullptr) {
                s = Slot{key, value};
                ++m_size;
                *added = true;
                return &s;
            }
            if (s.key == key) return &s;
        }
    }
    // Takes the slot out and moves later entries of its run back, so
    // that no search stops short at the hole.
    void erase(Slot* slot)
    {
        Slot* all = slots();
        size_t hole = static_cast<size_t>(slot - all);
        for (size_t j = (hole + 1) & mask(); all[j].value != nullptr; j = (j + 1) & mask()) {
            const size_t want = home(all[j].key);
            // Whether j's entry may move to the hole: its home does not
            // lie cyclically in (hole, j].
            const bool between = hole <= j ? (want > hole && want <= j) : (want > hole || want <= j);
            if (between) continue;
            all[hole] = all[j];
            hole = j;
        }
        all[hole] = Slot{};
        --m_size;
    }
    // Room for `count` keys in all, taken at once: a bulk fill then
    // rehashes nothing on the way. False when out of memory.
    // The slot where the search for `key` starts; stays while the table
    // does not grow. Multiplicative (Fibonacci) hashing: the top bits of
    // the key times 2^64 over the golden ratio, which spread consecutive
    // ids and aligned addresses alike, in two instructions, so that more
    // lookups are under way at once while each waits on memory.
    size_t home(const Key& key) const
    {
        uint64_t x;
        if constexpr (std::is_pointer_v<Key>) x = reinterpret_cast<uintptr_t>(key);
        else x = static_cast<uint32_t>(key);
        return static_cast<size_t>((x * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    size_t capacity() const { return m_capacity; }
    // For fills of parts of the table at once, each part its own range of
    // slots: the search for `key`, whose home lies in the range, among the
    // slots before `end`, taking `value` into the first empty one. Neither
    // grows the table nor counts what it takes (the caller tells that,
    // CountTaken); a search that meets the key or reaches `end` leaves the
    // table as it was, for a fill of the whole table after the parts.
    enum class PartFill { Added, Left };
    PartFill fillWithin(const Key& key, Value value, size_t end)
    {
        for (size_t i = home(key); i < end; ++i) {
            Slot& s = slots()[i];
            if (s.value == nullptr) {
                s = Slot{key, value};
                return PartFill::Added;
            }
            if (s.key == key) return PartFill::Left;
        }
        return PartFill::Left;
    }
    void CountTaken(size_t count) { m_size += count; }
    bool reserve(size_t count)
    {
        size_t capacity = m_capacity == 0 ? 16 : m_capacity;
        while ((count + 1) * 8 > capacity * 5) capacity *= 2;
        return capacity == m_capacity || grow(capacity);
    }
    void clear()
    {
        m_slots.reset();
        m_capacity = 0;
        m_size = 0;
    }
    // Empties the table and keeps its slots for the next fill: a table
    // emptied and filled again as often as the clipboard's is not mapped,
    // faulted in and grown afresh each time.
    void clearKeepingRoom()
    {
        if (m_size != 0) std::memset(static_cast<void*>(m_slots.get()), 0, m_capacity * sizeof(Slot));
        m_size = 0;
    }
    size_t size() const { return m_size; }
    // Calls f(key, value) for every entry, in the order of the slots.
    template <class F>
    void forEach(F&& f) const
    {
        for (size_t i = 0; i < m_capacity; ++i)
            if (slots()[i].value != nullptr) f(slots()[i].key, slots()[i].value);
    }

private:
    Slot* slots() const { return reinterpret_cast<Slot*>(m_slots.get()); }
    size_t mask() const { return m_capacity - 1; }
    bool grow(size_t capacity = 0)
    {
        if (capacity == 0) capacity = m_capacity == 0 ? 16 : m_capacity * 2;
        BigBlock bigger = bigAlloc(capacity * sizeof(Slot));
        if (!bigger) return false;
        BigBlock old = std::move(m_slots);
        const size_t oldCapacity = m_capacity;
        m_slots = std::move(bigger);
        m_capacity = capacity;
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(capacity));
        m_size = 0;
        const Slot* from = reinterpret_cast<const Slot*>(old.get());
        for (size_t i = 0; i < oldCapacity; ++i)
            if (from[i].value != nullptr) insert(from[i].key, from[i].value);
        return true;
    }
    BigBlock m_slots;
    size_t m_capacity = 0;
    // 64 less the bits of a slot number.
    unsigned m_shift = 64;
    size_t m_size = 0;
};

// The index id -> entity of a list. Ids from a base up to a bound kept
// within four times the number held lie in one array, an entity pointer an
// id (at most the 32 bytes an entry that the hash table takes); the others
// (below the base, far apart) in a hash table. The base is 0, the smallest
// id of a batch that fills an empty index (a document read whose ids start
// high, as a long session's do), or a little below the first id an empty
// index takes one by one (a copy's or a paste's). A document numbers its
// entities as they are made, so its ids are found by one read in an array of 8
// bytes an id: for a million entities that array spans a quarter of what
// the hash table's slots would, and lookups spread over it stay within the
// address translation cache about as they do in a small list.
class IdIndex {
public:
    // Where the entity of `id` is held; null for none.
    EntData** find(int32_t id) const
    {
        // An id below the base wraps past the array.
        const uint32_t at = static_cast<uint32_t>(id) - m_denseBase;
        if (at < m_denseSize) {
            EntData** held = dense() + at;
            return *held != nullptr ? held : nullptr;
        }
        auto* slot = m_sparse.find(id);
        return slot != nullptr ? &slot->value : nullptr;
    }
    // Adds an id that is not in the index; false when out of memory.
    bool insert(int32_t id, EntData* entity);
    // Where the entity of `id` is held, `entity` put there when the id is
    // not in the index yet (`*added` tells which); null when out of memory.
    EntData** findOrInsert(int32_t id, EntData* entity, bool* added)
    {
        const uint32_t at = static_cast<uint32_t>(id) - m_denseBase;
        if (at < m_denseSize) {
            EntData** held = dense() + at;
            *added = *held == nullptr;
            if (*added) {
                *held = entity;
                ++m_size;
            }
            return held;
        }
        *added = false;
        if (EntData** held = find(id)) return held;
        if (!insert(id, entity)) return nullptr;
        *added = true;
        return find(id);
    }
    // Before `more` ids from `smallest` to `largest` are inserted: an empty
    // index takes `smallest` as its base, and the array covers the batch at
    // once when it would once they are in (so that a batch of ids above
    // those held goes to the array, not the hash table, and the array grows
    // once); else the hash table makes room for them at once.
    void prepare(int32_t smallest, int32_t largest, size_t more);
    void erase(int32_t id);
    // Empties the index; the array and the hash table keep their memory for
    // the next fill.
    void clear();

private:
    EntData** dense() const { return reinterpret_cast<EntData**>(m_dense.get()); }
    // Makes the array cover `at` (an id less the base) when that keeps it
    // within its bound.
    bool growDense(uint32_t at, size_t more = 0);
    BigBlock m_dense;
    uint32_t m_denseBase = 0;
    uint32_t m_denseSize = 0;
    // The ids the array's memory has room for; those past m_denseSize hold
    // null.
    uint32_t m_denseRoom = 0;
    size_t m_size = 0;
    FlatMap<int32_t, EntData*> m_sparse;
};
}  // namespace entlist_detail

class EntListClass {
public:
    EntListClass();
    ~EntListClass();
    EntListClass(const EntListClass&) = delete;
    EntListClass& operator=(const EntListClass&) = delete;

    EntListElement* GetFirst() const { return m_first; }
    EntListElement* GetLast() const { return m_last; }
    EntData* GetFirstData() const;
    EntData* GetLastData() const;
    EntListElement* GetNext(EntListElement* e) const { return e != nullptr ? e->m_next : nullptr; }
    EntListElement* GetPrev(EntListElement* e) const { return e != nullptr ? e->m_prev : nullptr; }

    // Appends; refuses null and untyped entities.
    void Insert(EntData* entity);
    // Appends the entities in their order, as Insert one by one would, and
    // answers every lookup as those inserts would (entities and ids held
    // more than once included), but fills the indexes in the order of their
    // tables' slots rather than at random: for a document read, where the
    // indexes outgrow the caches.
    // With `heldAhead`, every entity of the batch is in it once and was
    // counted with HoldAhead; those the list does not take are uncounted.
    void Append(const std::vector<EntData*>& entities, bool heldAhead = false);
    // The same with what the list needs of each entity given beside it, as
    // the entity holds it (a read takes it while the entity is fresh), so
    // that the entities are not read: `notes` holds one an entity.
    void Append(const std::vector<EntData*>& entities, const std::vector<EntListNote>& notes, bool heldAhead = false);
    // Counts a fresh entity, which no list holds, as held by the element of
    // the batch it is about to join (Append, heldAhead): a reader does it
    // while it has the entity in hand, so that the append of a long read
    // need not come back to every entity once the read has left them cold.
    static void HoldAhead(EntData* entity) { countElement(entity); }
    // Before the first element holding `anchor`; appends when there is none.
    void InsertBefore(EntData* anchor, EntData* entity);
    // Unlinks and frees the element; returns its predecessor (null for the
    // head). An element of another list is refused and returned.
    EntListElement* Remove(EntListElement* e);
    EntListElement* Remove(EntData* entity);
    // Moves the element to the tail, keeping it and its entity (the order of
    // drawing: arrange to front); its entity's lookups stay as they were.
    void MoveToTail(EntListElement* e);
    // The element after the one holding `entity`; the head for null.
    EntListElement* SetCurrent(EntData* entity) const;
    void FreeList(short deleteEntities);

    // The first element, counted from the head, that holds the entity; null
    // for null and for an entity not in the list.
    EntListElement* Find(const EntData* entity) const;
    bool Contains(const EntData* entity) const { return Find(entity) != nullptr; }
    // The first entity from the head whose id is `id`, or null. The index
    // is told of every id change (EntData::SetId), so the answer reads no
    // entity.
    EntData* FindById(int32_t id) const;
    // The number of elements.
    long Count() const { return m_count; }

    // The standing of every element's entity: its LayerId() in the low 16
    // bits, its deleted state in the next 8 and its owner kind in the top 8
    // (so a live, free entity's standing is its layer), in the order of the
    // elements in memory rather than in the list; kNoStanding for an element
    // that holds none. Exact as long as layer, deleted and owner changes of
    // listed entities are reported (ENT_StandingChanged).
    static constexpr uint32_t kNoStanding = 0xFFFFFFFFu;
    static uint32_t StandingOf(const EntData* entity);
    const std::vector<uint32_t>& Standings() const;
    // The entity whose standing is at `slot` of Standings(); null for none.
    EntData* StandingEntity(size_t slot) const;

    // Changes whenever an element is added, removed or given another
    // entity, and differs between all lists of the run: while it stays, the
    // list holds the same entities in the same order.
    uint64_t Stamp() const { return m_stamp; }

    // Kinds of entity (types) that are looked for among all at every click
    // (the click filter's buttons): the elements holding one are kept aside
    // in every list, so that they are found without a walk. Kinds are
    // watched from the next element that takes an entity on; an entity's
    // type does not change while it is listed.
    static void WatchKind(unsigned char type);
    // An element of a watched kind and the entity it holds.
    struct Watched {
        EntListElement* element;
        EntData* entity;
    };
    // The elements holding an entity of a watched kind, in no order; false
    // when the list could not keep them all (out of memory), and then a
    // walk is the way to find them.
    bool WatchedElements(const std::vector<Watched>** elements) const
    {
        *elements = &m_watched;
        return !m_watchedIncomplete;
    }
    // How many elements hold an entity of the type, without a walk: a
    // search for, say, the first selected text answers at once in a
    // document without texts. (A type does not change while listed.)
    long CountOfType(unsigned char type) const { return m_typeCounts[type]; }
    // Whether element a comes before element b, counted from a (a walk).
    static bool Precedes(const EntListElement* a, const EntListElement* b) { return before(a, b); }

    // The one watcher of the list (null: none).
    void SetWatcher(EntListWatcher* watcher) { m_watcher = watcher; }
    EntListWatcher* Watcher() const { return m_watcher; }

    // Calls f(EntData*) for every element's entity from the head on (null
    // entities skipped), reading ahead so that long lists are walked at the
    // speed of memory rather than of its latency; an f that returns a bool
    // ends the walk by returning false. f must not remove elements other
    // than the one it is given.
    template <class F>
    void ForEachData(F&& f) const
    {
        walk<1>(f, NoSecondLook{});
    }
    // The same for walks that reach into what an entity points at: each
    // entity's first 128 bytes (its points and display points besides) are
    // read ahead, and `ahead` is given
    // each entity some steps before f, to read ahead (and only read) what it
    // points at.
    template <class F, class A>
    void ForEachData(F&& f, A&& ahead) const
    {
        walk<2>(f, ahead);
    }
    // Both from `from` on (none for a null element) instead of the head.
    template <class F>
    void ForEachDataFrom(EntListElement* from, F&& f) const
    {
        walk<1>(f, NoSecondLook{}, from);
    }
    template <class F, class A>
    void ForEachDataFrom(EntListElement* from, F&& f, A&& ahead) const
    {
        walk<2>(f, ahead, from);
    }

private:
    friend class EntListElement;
    static uint64_t nextStamp();
    void changed() { m_stamp = nextStamp(); }

    // How far ahead the entities are read: far enough to cover the memory's
    // latency in light walks, nearer in walks that do more per entity, where
    // the second look ahead (at what they point to) comes half-way.
    static constexpr int kReadAhead = 24;
    static constexpr int kDeepReadAhead = 10;

    struct NoSecondLook {
        void operator()(const EntData*) const {}
    };

    template <int Lines, class F, class A>
    void walk(F& f, const A& ahead) const
    {
        walk<Lines>(f, ahead, m_first);
    }
    template <int Lines, class F, class A>
    void walk(F& f, const A& ahead, EntListElement* from) const
    {
        constexpr bool canStop = std::is_same_v<std::invoke_result_t<F&, EntData*>, bool>;
        constexpr bool secondLook = !std::is_same_v<A, NoSecondLook>;
        constexpr int distance = secondLook ? kDeepReadAhead : kReadAhead;
        EntListElement* far = from;
        EntListElement* near = nullptr;
        for (int i = 0; i < distance && far != nullptr; ++i) {
            if (secondLook && i == distance / 2) near = far;
            far = far->m_next;
        }
        for (EntListElement* e = from; e != nullptr;) {
            if (far != nullptr) {
                // The table pointer, the link chain, the extents and the
                // flags up to the owning view lie in the first 64 bytes
                // (one line for entities of the entity slabs, two for others);
                // walks that go deeper ask for more lines.
                const char* entity = reinterpret_cast<const char*>(far->m_entity);
                __builtin_prefetch(entity);
                for (int line = 0; line < Lines; ++line) __builtin_prefetch(entity + 63 + 64 * line);
                far = far->m_next;
            }
            if (near != nullptr) {
                if (near->m_entity != nullptr) ahead(near->m_entity);
                near = near->m_next;
            }
            EntListElement* next = e->m_next;
            if (e->m_entity != nullptr) {
                if constexpr (canStop) {
                    if (!f(e->m_entity)) return;
                } else {
                    f(e->m_entity);
                }
            }
            e = next;
        }
    }

    using BigFree = entlist_detail::BigFree;
    using BigBlock = entlist_detail::BigBlock;
    static BigBlock bigAlloc(size_t bytes) { return entlist_detail::bigAlloc(bytes); }
    template <class Key, class Value>
    using FlatMap = entlist_detail::FlatMap<Key, Value>;

    // What the entity index holds of an entity: its first element from the
    // head and the element after that one, so that SetCurrent, the common
    // lookup, reads the one slot.
    struct Held {
        Held(std::nullptr_t = nullptr) {}
        Held(EntListElement* e) : element(e), next(e->m_next) {}
        Held(EntListElement* e, EntListElement* after) : element(e), next(after) {}
        bool operator==(std::nullptr_t) const { return element == nullptr; }
        EntListElement* element = nullptr;
        EntListElement* next = nullptr;
    };

    // A key held by more than one element: the first of them from the head
    // and how many.
    struct Where {
        EntListElement* first = nullptr;
        uint32_t count = 0;
    };

    // The entity index's dense part: a row for each slab of the entity
    // memory (entity_memory.h) in which a batch put many of the list's
    // entities, holding what the index holds for every block of the slab.
    // An entity's entry is found from its address alone (its slab, and its
    // block by a multiplication), reading neither the entity nor the slab,
    // and a batch made in the order of the blocks, as a document read is,
    // fills the rows about in order: 16 bytes a block, where the hash table
    // takes some 80 an entity, written at random. An entity at a block of a
    // slab with a row is indexed there and never in the hash table.
    struct SlabRow {
        uint32_t blockSize = 0;
        uint32_t blocks = 0;
        // 2^40 over the block size, rounded up: an offset into the slab's
        // blocks (below 2^21) times this, over 2^40, is its block.
        uint64_t inverse = 0;
        // How many of the entries hold an element.
        size_t held = 0;
        BigBlock entries;
        // The entry of the block at `offset` bytes into the slab; null
        // when no block starts there.
        Held* entry(uintptr_t offset) const;
    };

    // The entry of the entity's block in its slab's row, held or empty;
    // null when the entity lies at no block of a slab with a row (`row`,
    // when given, is then left as it was).
    Held* rowEntry(const EntData* entity, SlabRow** row = nullptr) const;
    // What the index holds for the entity (its first element from the
    // head); null for none.
    Held* findHeld(const EntData* entity) const;
    // Indexes an entity the index does not hold; false when out of memory.
    bool insertHeld(const EntData* entity, Held held);
    // Takes the entity's entry out of the index.
    void eraseHeld(const EntData* entity);
    // Rows for the slabs in which `count` items about to be indexed (each
    // with a `key`) lie densely; the entries of the hash table whose
    // entities lie at their blocks move into them.
    template <class Item>
    void makeRows(const Item* items, size_t count);

    // An element to hold an entity; a new block, when one is needed, has
    // room for at least `more` (the rest of a batch, taken in one block).
    EntListElement* newElement(size_t more = 1);
    void freeElement(EntListElement* e);
    void link(EntListElement* element, EntListElement* before);
    // Index upkeep for one element that starts or stops holding an entity.
    void indexAdd(EntListElement* e);
    void indexRemove(EntListElement* e);
    // The entity's count of the list elements that hold it.
    static void countElement(EntData* entity);
    static void uncountElement(EntData* entity);
    // Raises the count of elements of each item's entity (`key`), on
    // several threads for a long batch in which each entity is once.
    template <class Item>
    static void countElements(const Item* items, size_t count, bool eachOnce);
    // Indexes e's id; `inOrder` when e comes after every element indexed.
    void addId(EntListElement* e, bool inOrder) const;
    // `items` (each with a `key`) in the order of the home slot of the key
    // in `map`, so that a bulk fill goes through the table from one end to
    // the other and reads nothing else at random; items whose keys share a
    // home keep their order (so equal keys stay in list order). Null, for
    // the items as they are, when they are few or there is no room.
    // With `bucketEnds`, where the items of each bucket of homes end in the
    // order (the buckets split the table into equal ranges of slots).
    template <class Map, class Item>
    static std::unique_ptr<Item[]> homeOrder(const Map& map, const std::vector<Item>& items,
                                             std::vector<size_t>* bucketEnds = nullptr);
    // Fills the entity index with `count` items in the order of their
    // homes (`bucketEnds` as homeOrder tells them) on the read threads, each
    // thread a range of the table's slots at a time; the items a range
    // could not take (a search that ran past it, a key met again) go to
    // `fill`, which takes an item as a fill of the whole table does,
    // afterwards and in their order. False, and nothing done, when the fill
    // is better made whole on this thread.
    template <class Item, class Fill>
    bool fillInParts(const Item* items, size_t count, const std::vector<size_t>& bucketEnds, Fill& fill);
    // Whether element a comes before b (both in this list).
    static bool before(const EntListElement* a, const EntListElement* b);
    void rebuildIds() const;
    // The entity's id changed from `oldId` (ENT_IdChanged).
    void reidentify(EntData* entity, int32_t oldId);
    friend void ENT_IdChanged(EntData* entity, int32_t oldId);
    // The element after `e` changed: the index takes it for e's entity.
    void nextChanged(EntListElement* e);
    // Takes the standing of `entity` again in every element holding it.
    void restate(const EntData* entity) const;
    friend void ENT_StandingChanged(const EntData* entity);
    // Every list takes every standing again at its next read; no change is
    // noted until then.
    static void allStandingsStale();
    friend void ENT_StandingsChangeMany(size_t count);
    friend bool ENT_StandingsChangedMany(size_t count);

    EntListElement* m_first = nullptr;
    EntListElement* m_last = nullptr;
    uint64_t m_stamp = nextStamp();
    long m_count = 0;
    // Entity -> its first element (the slabs' rows, and the hash table for
    // the others), and id -> the first entity of that id.
    FlatMap<const void*, SlabRow*> m_slabRows;
    std::vector<std::unique_ptr<SlabRow>> m_rows;
    FlatMap<const EntData*, Held> m_byEntity;
    mutable entlist_detail::IdIndex m_byId;
    // Entities and ids held by more than one element.
    std::unordered_map<const EntData*, uint32_t> m_entityCounts;
    mutable std::unordered_map<int32_t, Where> m_idCounts;
    // Set when the id index could not follow a change (an id or entity
    // held more than once, no memory): it is rebuilt at the next search.
    mutable bool m_idsStale = false;
    // Element blocks, and the elements freed for reuse (chained by next).
    std::vector<BigBlock> m_blocks;
    // The elements each of m_blocks has room for.
    std::vector<size_t> m_blockSizes;
    // The blocks of the elements freed by FreeList, for the elements that
    // fill the list again (the last one taken first: the first block made).
    struct KeptBlock {
        BigBlock block;
        size_t size;
    };
    std::vector<KeptBlock> m_keptBlocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    EntListElement* m_spare = nullptr;
    // The standings by slot and the element of each slot; stale after more
    // reported changes than are worth noting one by one, then taken again
    // from every entity at the next read.
    mutable std::vector<uint32_t> m_standings;
    std::vector<EntListElement*> m_slotElements;
    mutable bool m_standingsStale = false;
    // Every list of the run, for the reported changes.
    EntListClass* m_prevList = nullptr;
    EntListClass* m_nextList = nullptr;
    EntListWatcher* m_watcher = nullptr;
    // The elements of watched kinds (each knows its place here).
    void watch(EntListElement* e);
    // Append, with the notes of the entities or null to read them.
    void appendBatch(const std::vector<EntData*>& entities, const EntListNote* notes, bool heldAhead);
    void unwatch(EntListElement* e);
    std::vector<Watched> m_watched;
    // The elements holding an entity of each type.
    std::array<uint32_t, 256> m_typeCounts{};
    bool m_watchedIncomplete = false;
};

// Before the standings of up to `count` listed entities change one after
// another (the layers of a document just read): when that is more than the
// changes noted one by one can hold, every list takes every standing again
// at its next read, as it would once the notes ran over, and the changes are
// not noted one by one on the way.
void ENT_StandingsChangeMany(size_t count);
// As `count` calls of ENT_StandingChanged, for entities not named, when the
// changes noted one by one could not hold them all (or no list notes any):
// the lists end as those calls would leave them. False, and nothing done,
// when they could: the caller then makes the calls.
bool ENT_StandingsChangedMany(size_t count);

// The active document's entity list and view list; null without a document.
extern EntListClass* thelist;
extern EntListClass* viewlist;
