// Blocks of entities and the registry of entity kinds.
#include "entities/core/entity_stream.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/read_checks.h"

namespace {

constexpr const char* kSource = "entities/core/entity_stream";

// The kinds the entity model's core defines itself.
EntData* makeGroup() { return new GroupClass(); }
const std::pair<EntType, EntFactory> kCoreKinds[] = {
    {ENT_GROUP, &makeGroup},
};

std::map<EntType, EntFactory>& registry()
{
    static std::map<EntType, EntFactory> kinds(std::begin(kCoreKinds), std::end(kCoreKinds));
    return kinds;
}

// The registry's kinds of the codes 0 to 255 again, in a table that a read
// of many entities indexes instead of searching the map for each. Filled
// from the map at every change, so the two never disagree.
constexpr int kTabledKinds = 256;
EntFactory gTabled[kTabledKinds] = {};
bool gTabledFilled = false;

void fillTable()
{
    std::fill(std::begin(gTabled), std::end(gTabled), nullptr);
    for (const auto& [type, make] : registry())
        if (type >= 0 && type < kTabledKinds) gTabled[type] = make;
    gTabledFilled = true;
}

// The type code that names an entity's kind in the file: a generic entity
// goes back under the code it came with.
short kindCode(EntData* entity)
{
    // Generic entities carry the generic type once read.
    if (entity->m_flags.type == ENT_GENERIC)
        if (auto* generic = dynamic_cast<GenericClass*>(entity)) return generic->HeldType();
    return static_cast<short>(entity->m_flags.type);
}

void logFailure(long index, long count)
{
    char text[96];
    std::snprintf(text, sizeof text, "Entity list: entity %ld of %ld is damaged or cut short", index + 1, count);
    MSGLOG_AddErrorMsg(text, kSource, -1);
}

}  // namespace

void ENT_RegisterKind(EntType type, EntFactory make)
{
    if (make != nullptr) registry()[type] = make;
    else registry().erase(type);
    fillTable();
}

EntData* ENT_MakeEntity(EntType type)
{
    if (type >= 0 && type < kTabledKinds) {
        if (!gTabledFilled) fillTable();
        if (EntFactory make = gTabled[type]) return make();
        return new GenericClass();
    }
    auto found = registry().find(type);
    if (found != registry().end()) return found->second();
    return new GenericClass();
}

bool ENT_WrittenAtLevel(const EntData* entity, short level)
{
    constexpr unsigned char kFrameKind = 104;
    if (entity == nullptr) return false;
    return !(entity->m_flags.type == ENT_DIMENSION && entity->m_flags.subType == kFrameKind && level >= 0 && level <= 3);
}

short ENTLIST_WriteEntities(FileStream file, char kind, const EntListClass& list, short level)
{
    if (file == nullptr) return 0;
    // Only dimensions may be left out: without any, every entity is written
    // and the list's counts by type give the number without a walk.
    long count = 0;
    if (list.CountOfType(ENT_DIMENSION) == 0) {
        for (int type = 0; type < 256; ++type) count += list.CountOfType(static_cast<unsigned char>(type));
    } else {
        list.ForEachData([&](EntData* entity) { count += ENT_WrittenAtLevel(entity, level) ? 1 : 0; });
    }
    FILEIO_write_long(file, kind, count);
    // A long block goes to the system in large pieces instead of the
    // stream's few kilobytes at a time (taken once the stream writes).
    constexpr long kWideFrom = 256;
    std::optional<FILEIO_WideBuffer> wide;
    if (count >= kWideFrom) wide.emplace(file);
    // The defining points lie in a block of their own, and the header's
    // last fields (transparency, build, the misc data and name pointers) in
    // the entity's third cache line, past the two the walk reads ahead:
    // both are read ahead with the entity, so that a long list is not
    // written at the speed of memory's latency.
    list.ForEachData(
        [&](EntData* entity) {
            if (!ENT_WrittenAtLevel(entity, level)) return;
            const short code = kindCode(entity);
            FILEIO_WriteFields(file, kind, [&](auto& out) { out.Short(code); });
            entity->WriteHeader(file, kind, level);
        },
        [](const EntData* entity) {
            __builtin_prefetch(entity->ReadPts());
            __builtin_prefetch(&entity->m_transparent);
        });
    return 1;
}

short ENTLIST_ReadEntityRecords(FileStream file, char kind, std::vector<std::unique_ptr<EntData>>& read,
                                ENT_RecordsFound* found)
{
    read.clear();
    ENT_RecordsFound seen;
    if (file == nullptr) return 0;
    const long count = FILEIO_read_long(file, kind);
    // Every entity takes at least its type code and header version.
    const long left = FILEIO_BytesLeft(file);
    const long leastBytes = 4;
    if (count < 0 || (left >= 0 && count > left / leastBytes) || ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("Entity list: damaged entity count", kSource, -1);
        return 0;
    }
    // A stream of unknown length (a pipe) cannot vouch for its count: room
    // grows with what actually arrives instead of being taken up front.
    const long kUnvouchedReserve = 4096;
    read.reserve(static_cast<size_t>(left >= 0 ? count : std::min(count, kUnvouchedReserve)));
    for (long i = 0; i < count; ++i) {
        if (ENT_StreamEnded(file)) {
            logFailure(i, count);
            read.clear();
            return 0;
        }
        const short code = FILEIO_read_short(file, kind);
        std::unique_ptr<EntData> entity(ENT_MakeEntity(static_cast<EntType>(code)));
        const EntType made = entity->m_flags.type;
        const short result = entity->ReadHeader(file, kind);
        if (result == ENT_IO_SKIPPED) continue;
        if (result != ENT_IO_DONE || entity->m_flags.type == ENT_NONE || ENT_ReadFellShort(file, kind)) {
            logFailure(i, count);
            read.clear();
            return 0;
        }
        // The entity's flags record names its type again: an entity of one
        // class that claims another's type would be taken for that class by
        // every caller that goes by the type. It is left out; the stream is
        // in step after it. (An entity of no known kind, whose class takes
        // any type, is kept whole.)
        if (made != ENT_NONE && entity->m_flags.type != made) {
            MSGLOG_AddErrorMsg("Entity list: an entity whose record names another type is left out", kSource, -1);
            continue;
        }
        seen.largestId = std::max<int32_t>(seen.largestId, entity->m_flags.id);
        seen.anyLinks = seen.anyLinks || entity->m_flags.scratchMark != 0;
        seen.anyPlanes = seen.anyPlanes || entity->m_flags.type == ENT_CONSTRUCTION_PLANE;
        read.push_back(std::move(entity));
    }
    if (found != nullptr) *found = seen;
    return 1;
}

short ENTLIST_AppendRead(EntListClass& list, std::vector<std::unique_ptr<EntData>>& read,
                         const ENT_RecordsFound* found)
{
    std::vector<EntData*> taken;
    try {
        taken.reserve(read.size());
    } catch (const std::bad_alloc&) {
        MSGLOG_AddErrorMsg("Entity list: no memory for the entities read", kSource, -1);
        read.clear();
        return 0;
    }
    // The counter only rises, so the largest id raises it as every id in
    // turn would, without a walk over entities a long read has left cold.
    if (found != nullptr) {
        if (!read.empty()) ENTU_RaiseCurId(found->largestId);
        for (std::unique_ptr<EntData>& entity : read) taken.push_back(entity.release());
    } else {
        for (std::unique_ptr<EntData>& entity : read) {
            ENTU_RaiseCurId(entity->m_flags.id);
            taken.push_back(entity.release());
        }
    }
    read.clear();
    list.Append(taken);
    return 1;
}

short ENTLIST_ReadEntities(FileStream file, char kind, EntListClass& list)
{
    std::vector<std::unique_ptr<EntData>> read;
    if (!ENTLIST_ReadEntityRecords(file, kind, read)) return 0;
    return ENTLIST_AppendRead(list, read);
}
