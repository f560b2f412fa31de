// The entity list and its index.
#include "entities/core/entity_list.h"

#include <algorithm>
#include <new>

#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"

EntListClass* thelist = nullptr;
EntListClass* viewlist = nullptr;

namespace {

constexpr const char* kSource = "entities/core/entlist";

// Element blocks double from 16 elements to 4096, so that short-lived small
// lists stay small and long ones are read in order.
constexpr size_t kFirstBlock = 16;
constexpr size_t kLargestBlock = 4096;

}  // namespace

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

EntListElement* EntListClass::newElement()
{
    void* place = nullptr;
    if (m_spare != nullptr) {
        place = m_spare;
        m_spare = m_spare->m_next;
    } else {
        if (m_blocks.empty() || m_blockUsed == m_blockSize) {
            const size_t size = m_blocks.empty() ? kFirstBlock : std::min(m_blockSize * 2, kLargestBlock);
            auto* block = new (std::nothrow) unsigned char[size * sizeof(EntListElement)];
            if (!SafeCheckPtr(reinterpret_cast<long*>(block), "EntListElement")) return nullptr;
            m_blocks.emplace_back(block);
            m_blockSize = size;
            m_blockUsed = 0;
        }
        place = m_blocks.back().get() + m_blockUsed++ * sizeof(EntListElement);
    }
    return new (place) EntListElement(this);
}

void EntListClass::freeElement(EntListElement* e)
{
    e->~EntListElement();
    // The element's memory stays in its block, chained for reuse.
    auto* spare = new (e) EntListElement(nullptr);
    spare->m_next = m_spare;
    m_spare = spare;
}

bool EntListClass::before(const EntListElement* a, const EntListElement* b)
{
    for (const EntListElement* e = a; e != nullptr; e = e->m_next)
        if (e == b) return true;
    return false;
}

void EntListClass::whereAdd(Where& w, EntListElement* e, const EntListElement*)
{
    // A second element of the same entity or id (rare): the first from the
    // head stays the one found.
    if (w.count == 0 || w.first == nullptr || before(e, w.first)) w.first = e;
    ++w.count;
}

template <class Key, class Test>
void EntListClass::whereRemove(FlatMap<Key>& map, const Key& key, const EntListElement* e, Test holds)
{
    auto it = map.find(key);
    if (it == map.end()) return;
    Where& w = it->second;
    if (w.count <= 1) {
        if (w.first == e) map.erase(it);
        return;
    }
    --w.count;
    if (w.first != e) return;
    w.first = nullptr;
    for (EntListElement* n = e->m_next; n != nullptr; n = n->m_next)
        if (n->m_entity != nullptr && holds(n->m_entity)) {
            w.first = n;
            break;
        }
    if (w.first == nullptr) map.erase(it);
}

void EntListClass::indexAdd(EntListElement* e)
{
    if (e->m_entity == nullptr) return;
    whereAdd(m_byEntity[e->m_entity], e, m_first);
    if (!m_idsStale) whereAdd(m_byId[e->m_entity->m_flags.id], e, m_first);
}

void EntListClass::indexRemove(EntListElement* e)
{
    const EntData* entity = e->m_entity;
    if (entity == nullptr) return;
    whereRemove(m_byEntity, entity, e, [entity](const EntData* x) { return x == entity; });
    if (m_idsStale) return;
    const int32_t id = entity->m_flags.id;
    auto it = m_byId.find(id);
    if (it == m_byId.end() || (it->second.count == 1 && it->second.first != e)) {
        // The id changed behind the list's back: rebuild on the next search.
        m_idsStale = true;
        return;
    }
    whereRemove(m_byId, id, e, [id](const EntData* x) { return x->m_flags.id == id; });
}

void EntListClass::rebuildIds() const
{
    m_byId.clear();
    for (EntListElement* e = m_first; e != nullptr; e = e->m_next) {
        if (e->m_entity == nullptr) continue;
        Where& w = m_byId[e->m_entity->m_flags.id];
        if (w.count++ == 0) w.first = e;
    }
    m_idsStale = false;
}

EntListElement* EntListClass::Find(const EntData* entity) const
{
    if (entity == nullptr) return nullptr;
    auto it = m_byEntity.find(entity);
    return it != m_byEntity.end() ? it->second.first : nullptr;
}

EntData* EntListClass::FindById(int32_t id) const
{
    if (m_idsStale) rebuildIds();
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return nullptr;
    EntData* found = it->second.first != nullptr ? it->second.first->m_entity : nullptr;
    if (found != nullptr && found->m_flags.id == id) return found;
    // An id changed without notice: look again in a fresh index.
    rebuildIds();
    it = m_byId.find(id);
    return it != m_byId.end() ? it->second.first->m_entity : nullptr;
}

void EntListClass::Reidentify(EntData* entity, int32_t oldId)
{
    if (entity == nullptr || m_idsStale || entity->m_flags.id == oldId) return;
    auto it = m_byId.find(oldId);
    auto held = m_byEntity.find(entity);
    if (held == m_byEntity.end()) return;
    if (it == m_byId.end() || it->second.count != 1 || it->second.first->m_entity != entity ||
        held->second.count != 1) {
        m_idsStale = true;
        return;
    }
    EntListElement* e = it->second.first;
    m_byId.erase(it);
    whereAdd(m_byId[entity->m_flags.id], e, m_first);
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
    --m_count;
    freeElement(e);
    return before;
}

EntListElement* EntListClass::Remove(EntData* entity)
{
    EntListElement* e = Find(entity);
    return e != nullptr ? Remove(e) : nullptr;
}

EntListElement* EntListClass::SetCurrent(EntData* entity) const
{
    if (entity == nullptr) return m_first;
    EntListElement* e = Find(entity);
    return e != nullptr ? e->m_next : nullptr;
}

void EntListClass::FreeList(short deleteEntities)
{
    changed();
    // The list is empty before any entity is deleted, so that a destructor
    // that looks into it finds nothing half freed.
    EntListElement* e = m_first;
    auto blocks = std::move(m_blocks);
    m_blocks.clear();
    m_first = nullptr;
    m_last = nullptr;
    m_count = 0;
    m_spare = nullptr;
    m_blockUsed = 0;
    m_blockSize = 0;
    m_byEntity.clear();
    m_byId.clear();
    m_idsStale = false;
    while (e != nullptr) {
        EntListElement* next = e->m_next;
        if (deleteEntities && e->m_entity != nullptr) delete e->m_entity;
        e->~EntListElement();
        e = next;
    }
}
