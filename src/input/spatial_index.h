// The spatial index of a document's entity list: the model boxes of its
// entities in a bounding-volume hierarchy, so that snapping and picking ask
// for the entities near a window rectangle without walking the document.
// One index per document list, made on first use; the list tells it of every
// entity that comes and goes (EntListWatcher), the regeneration of an entity
// marks its box for refreshing, and a query refreshes what was marked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "entities/core/entity_list.h"

class ViewClass;
class EntData;

// Window pixels, inclusive.
struct WinRect {
    short left, top, right, bottom;
};

class SpatialIndex : public EntListWatcher {
public:
    explicit SpatialIndex(EntListClass* list);
    ~SpatialIndex() override;
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // Entity made, moved or regenerated: (re)placed by its model extents,
    // read at the next query. An entity that is not in the list is ignored.
    void Update(EntData* e);
    // Entity destroyed (its cache freed) or taken out of the document.
    void Remove(EntData* e);
    // Forgets everything; the next query takes the list's entities again.
    void Clear();
    // Entities of the document whose model extents, seen in `view`
    // (parallel or perspective), may reach the window rectangle; in document
    // (list) order. Deleted entities are not returned; layer, visibility and
    // type filtering is the caller's. In a perspective view only what lies
    // in front of the eye is seen.
    void Query(ViewClass* view, const WinRect& r, std::vector<EntData*>* out) const;

    EntListClass* List() const { return m_list; }
    // Whether the entity has a place in the index (tests).
    bool Holds(const EntData* e) const;
    // Puts the entities into document (list) order, from the order keys the
    // index keeps, without walking the list; entities it does not hold go
    // last in the order given.
    void SortInDocumentOrder(std::vector<EntData*>* entities) const;
    // Bytes held by the index (benchmarks).
    size_t MemoryBytes() const;

    // EntListWatcher.
    void EntityAdded(EntListElement* element) override;
    void EntityRemoved(EntListElement* element) override;
    void ListCleared() override;
    void ListGone() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    EntListClass* m_list;
};

// The index of that document's entity list (made on first use); null for a
// null list.
SpatialIndex* SPATIAL_IndexFor(EntListClass* list);
// The index of the list, if one was made; null otherwise.
SpatialIndex* SPATIAL_ExistingIndex(const EntListClass* list);
// Every index made so far is told that the entity regenerated, or went.
void SPATIAL_UpdateEntity(EntData* e);
void SPATIAL_RemoveEntity(EntData* e);
