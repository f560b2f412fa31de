// Snap points of objects: the cache record, its append and find, and the
// builders per entity type.
#include "input/snap_points.h"

#include <cstring>

#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "input/snap_engine.h"
#include "input/spatial_index.h"

double SNAP_PercentFraction() { return SmartCursor != nullptr ? SmartCursor->percentPoint : 0.0; }

Pt3D* SNAP_ScratchPoints()
{
    static Pt3D scratch[SNAP_ScratchCapacity];
    return scratch;
}

void SC_FreeSCData(SCObjectData* cache)
{
    if (cache == nullptr) return;
    if (cache->slots != nullptr) SafeFree(reinterpret_cast<long*>(cache->slots));
    SafeFree(reinterpret_cast<long*>(cache));
}

SCObjectData* SNAP_GetSCData(EntData* e, short fresh)
{
    if (e == nullptr) return nullptr;
    if (fresh == 0) {
        if (e->m_snapData == nullptr) SNAP_UpdateEntity(e);
        return static_cast<SCObjectData*>(e->m_snapData);
    }
    SC_FreeSCData(static_cast<SCObjectData*>(e->m_snapData));
    e->m_snapData = nullptr;
    auto* cache = static_cast<SCObjectData*>(SafeMalloc(sizeof(SCObjectData), SNAP_CacheTag));
    if (cache == nullptr) return nullptr;
    new (cache) SCObjectData();
    cache->owner = e;
    e->m_snapData = cache;
    return cache;
}

Pt3D* SNAP_GetSCPoints(SCObjectData* cache, short kind, Pt3D* points, long* count)
{
    if (cache == nullptr || count == nullptr) return nullptr;
    if (points != nullptr) {
        const long n = *count < 0 ? 0 : *count;
        const long total = cache->slotCount + n + 1;
        auto* grown = static_cast<Pt3D*>(SafeRealloc(reinterpret_cast<long*>(cache->slots),
                                                     static_cast<long>(total * sizeof(Pt3D)), SNAP_CacheTag));
        if (grown == nullptr) {
            // The old block goes and the cache starts again from empty.
            if (cache->slots != nullptr) SafeFree(reinterpret_cast<long*>(cache->slots));
            cache->slots = nullptr;
            cache->slotCount = 0;
            return nullptr;
        }
        cache->slots = grown;
        Pt3D* header = grown + cache->slotCount;
        *header = Pt3D(static_cast<double>(n), static_cast<double>(kind), 0.0);
        if (n > 0) std::memcpy(header + 1, points, static_cast<size_t>(n) * sizeof(Pt3D));
        cache->slotCount = static_cast<int32_t>(total);
        return nullptr;
    }
    for (long i = 0; i < cache->slotCount;) {
        const long n = static_cast<long>(cache->slots[i].x);
        const short k = static_cast<short>(cache->slots[i].y);
        // A header whose group would run past the block ends the walk.
        if (n < 0 || i + n >= cache->slotCount) break;
        if (k == kind) {
            *count = n;
            return cache->slots + i + 1;
        }
        i += n + 1;
    }
    return nullptr;
}

void SNAP_UpdateEntity(EntData* e)
{
    if (e == nullptr) return;
    if (e->m_flags.ownerKind != 0 && e->m_flags.ownerKind != 2) return;
    SNAP_GetSCData(e, 1);
}

void AddOnPercent(SCObjectData*, EntData*, double) {}

void SC_UpdatePercentChange()
{
    if (thelist == nullptr) return;
    thelist->ForEachData([](EntData* e) {
        if (e->m_flags.ownerKind == 0 && e->m_flags.deleted == 0) SNAP_UpdateEntity(e);
    });
}

short group_UpdateChild(EntData* member, void*)
{
    if (member != nullptr && member->m_flags.ownerKind != 0) SNAP_UpdateEntity(member);
    return 1;
}

namespace {

void snapUpdateHook(EntData* e)
{
    SNAP_UpdateEntity(e);
    SPATIAL_UpdateEntity(e);
}

void freeSnapHook(void* data)
{
    auto* cache = static_cast<SCObjectData*>(data);
    if (cache == nullptr) return;
    if (cache->owner != nullptr) SPATIAL_RemoveEntity(cache->owner);
    SC_FreeSCData(cache);
}

} // namespace

void SNAPPTS_InstallHooks()
{
    EntHooks& h = ENT_Hooks();
    h.snapUpdateEntity = snapUpdateHook;
    h.freeSnapData = freeSnapHook;
}
