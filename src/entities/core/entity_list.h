// EntListClass: the doubly linked list that holds a document's entities in
// drawing order (head at the back, tail in front). It keeps only its two
// ends: every lookup by entity walks from the head. The list owns its
// elements; it owns its entities when it is emptied with FreeList(1) or
// destroyed.
#pragma once

#include <cstdint>

class EntData;
class EntListClass;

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
};

class EntListClass {
public:
    EntListClass() = default;
    ~EntListClass() { FreeList(1); }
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
    // Before the first element holding `anchor`; appends when there is none.
    void InsertBefore(EntData* anchor, EntData* entity);
    // Unlinks and frees the element; returns its predecessor (null for the
    // head). An element of another list is refused and returned.
    EntListElement* Remove(EntListElement* e);
    EntListElement* Remove(EntData* entity);
    // The element after the one holding `entity`; the head for null.
    EntListElement* SetCurrent(EntData* entity) const;
    void FreeList(short deleteEntities);

    // Changes whenever an element is added, removed or given another
    // entity, and differs between all lists of the run: while it stays, the
    // list holds the same entities in the same order.
    uint64_t Stamp() const { return m_stamp; }

private:
    friend class EntListElement;
    static uint64_t nextStamp();
    void changed() { m_stamp = nextStamp(); }

    EntListElement* find(EntData* entity) const;
    EntListElement* newElement();

    EntListElement* m_first = nullptr;
    EntListElement* m_last = nullptr;
    uint64_t m_stamp = nextStamp();
};

// The active document's entity list and view list; null without a document.
extern EntListClass* thelist;
extern EntListClass* viewlist;
