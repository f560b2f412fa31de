// The spatial index of a document's entity list. First form: a plain walk.
#include "input/spatial_index.h"

#include <algorithm>

#include "display/view.h"
#include "entities/core/entity.h"

struct SpatialIndex::Impl {};

SpatialIndex::SpatialIndex(EntListClass* list) : m(std::make_unique<Impl>()), m_list(list)
{
    if (m_list != nullptr) m_list->SetWatcher(this);
}

SpatialIndex::~SpatialIndex()
{
    if (m_list != nullptr && m_list->Watcher() == this) m_list->SetWatcher(nullptr);
}

void SpatialIndex::Update(EntData*) {}
void SpatialIndex::Remove(EntData*) {}
void SpatialIndex::Clear() {}
bool SpatialIndex::Holds(const EntData* e) const { return m_list != nullptr && m_list->Contains(e); }
size_t SpatialIndex::MemoryBytes() const { return sizeof(*this); }
void SpatialIndex::EntityAdded(EntListElement*) {}
void SpatialIndex::EntityRemoved(EntListElement*) {}
void SpatialIndex::ListCleared() {}
void SpatialIndex::ListGone() { m_list = nullptr; }

void SpatialIndex::Query(ViewClass* view, const WinRect& r, std::vector<EntData*>* out) const
{
    if (out == nullptr) return;
    out->clear();
    if (view == nullptr || m_list == nullptr) return;
    m_list->ForEachData([&](EntData* e) {
        if (e->m_flags.deleted != 0 || e->Extents() == nullptr) return;
        const EntExtents& x = *e->Extents();
        if (x.modelMin.x > x.modelMax.x) return;
        short l = 32767, t = 32767, rr = -32768, b = -32768;
        for (int i = 0; i < 8; ++i) {
            const Pt3D p((i & 1) ? x.modelMax.x : x.modelMin.x, (i & 2) ? x.modelMax.y : x.modelMin.y,
                         (i & 4) ? x.modelMax.z : x.modelMin.z);
            short h, v;
            view->ModToWin(p, &h, &v);
            l = std::min(l, h), rr = std::max(rr, h), t = std::min(t, v), b = std::max(b, v);
        }
        if (rr >= r.left && l <= r.right && b >= r.top && t <= r.bottom) out->push_back(e);
    });
}

namespace {
struct Registry {
    std::vector<std::unique_ptr<SpatialIndex>> all;
};
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

SpatialIndex* SPATIAL_ExistingIndex(const EntListClass* list)
{
    for (auto& i : registry().all)
        if (i->List() == list && list != nullptr) return i.get();
    return nullptr;
}

SpatialIndex* SPATIAL_IndexFor(EntListClass* list)
{
    if (list == nullptr) return nullptr;
    if (SpatialIndex* i = SPATIAL_ExistingIndex(list)) return i;
    registry().all.push_back(std::make_unique<SpatialIndex>(list));
    return registry().all.back().get();
}

void SPATIAL_UpdateEntity(EntData* e)
{
    for (auto& i : registry().all) i->Update(e);
}

void SPATIAL_RemoveEntity(EntData* e)
{
    for (auto& i : registry().all) i->Remove(e);
}
