// The entity list.
#include "entities/core/entity_list.h"

#include <new>

#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"

EntListClass* thelist = nullptr;
EntListClass* viewlist = nullptr;

namespace {

constexpr const char* kSource = "entities/core/entlist";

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
    if (entity != nullptr) {
        m_entity = entity;
        return;
    }
    if (deleteOld) delete m_entity;
    m_entity = nullptr;
}

EntData* EntListElement::IsData(EntData* entity) const
{
    return (entity == nullptr || entity == m_entity) ? entity : nullptr;
}

EntData* EntListClass::GetFirstData() const { return m_first != nullptr ? m_first->m_entity : nullptr; }

EntData* EntListClass::GetLastData() const { return m_last != nullptr ? m_last->m_entity : nullptr; }

EntListElement* EntListClass::newElement()
{
    auto* element = new (std::nothrow) EntListElement(this);
    if (!SafeCheckPtr(reinterpret_cast<long*>(element), "EntListElement")) return nullptr;
    return element;
}

EntListElement* EntListClass::find(EntData* entity) const
{
    if (entity == nullptr) return nullptr;
    for (EntListElement* e = m_first; e != nullptr; e = e->m_next)
        if (e->m_entity == entity) return e;
    return nullptr;
}

void EntListClass::Insert(EntData* entity)
{
    if (entity == nullptr || entity->m_flags.IsType(ENT_NONE) == ENT_NONE) return;
    EntListElement* element = newElement();
    if (element == nullptr) return;
    changed();
    element->m_entity = entity;
    element->m_prev = m_last;
    if (m_last != nullptr) m_last->m_next = element;
    m_last = element;
    if (m_first == nullptr) m_first = element;
}

void EntListClass::InsertBefore(EntData* anchor, EntData* entity)
{
    EntListElement* at = find(anchor);
    if (at == nullptr) {
        Insert(entity);
        return;
    }
    EntListElement* element = newElement();
    if (element == nullptr) return;
    changed();
    element->m_entity = entity;
    element->m_next = at;
    element->m_prev = at->m_prev;
    if (at->m_prev != nullptr) at->m_prev->m_next = element;
    else m_first = element;
    at->m_prev = element;
}

EntListElement* EntListClass::Remove(EntListElement* e)
{
    if (e == nullptr || !e->IsOwner(this)) {
        MSGLOG_AddErrorMsg("EntListClass::Remove -- not (cur && cur->IsOwner(this))", kSource, __LINE__);
        return e;
    }
    changed();
    EntListElement* before = e->m_prev;
    if (before != nullptr) before->m_next = e->m_next;
    else m_first = e->m_next;
    if (e->m_next != nullptr) e->m_next->m_prev = before;
    else m_last = before;
    delete e;
    return before;
}

EntListElement* EntListClass::Remove(EntData* entity)
{
    EntListElement* e = find(entity);
    return e != nullptr ? Remove(e) : nullptr;
}

EntListElement* EntListClass::SetCurrent(EntData* entity) const
{
    if (entity == nullptr) return m_first;
    EntListElement* e = find(entity);
    return e != nullptr ? e->m_next : nullptr;
}

void EntListClass::FreeList(short deleteEntities)
{
    changed();
    EntListElement* e = m_first;
    while (e != nullptr) {
        EntListElement* next = e->m_next;
        if (deleteEntities && e->m_entity != nullptr) delete e->m_entity;
        delete e;
        e = next;
    }
    m_first = nullptr;
    m_last = nullptr;
}
