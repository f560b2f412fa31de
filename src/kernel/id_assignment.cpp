// Bulk id operations: ids by position from an old body to its replacement,
// saved ids handed out, missing ids filled in, duplicates renumbered as
// variants, the counter raised after reading, ids removed.
#include <algorithm>
#include <unordered_map>

#include "kernel/occt_body.h"

namespace {

// Faces (kind 1 here) or edges of a body, in its order.
std::vector<ENTITY*> topology(ENTITY* entity, bool edges)
{
    std::vector<ENTITY*> out;
    if (entity == nullptr)
        return out;
    if (edges) {
        std::vector<EDGE*> list;
        api_get_edges(entity, list);
        out.assign(list.begin(), list.end());
    } else {
        std::vector<FACE*> list;
        api_get_faces(entity, list);
        out.assign(list.begin(), list.end());
    }
    return out;
}

std::vector<long> idsOf(const std::vector<ENTITY*>& list)
{
    std::vector<long> ids;
    ids.reserve(list.size());
    for (ENTITY* e : list)
        ids.push_back(GEI_GetId(e));
    return ids;
}

BODY* asBody(ENTITY* entity)
{
    return entity != nullptr && entity->Kind() == KernelKind::Body ? static_cast<BODY*>(entity) : nullptr;
}

// The ids of an entity's faces or edges in its order. A body's are read
// straight from its table by its own lists, without a handle or a key copy
// for each (a record's key matches the sub-shape whatever its orientation).
std::vector<long> idsOf(ENTITY* entity, bool edges)
{
    BODY* body = asBody(entity);
    if (body == nullptr)
        return idsOf(topology(entity, edges));
    const BODY::Data& d = body->data();
    const ShapeOrder& list = edges ? d.edges : d.faces;
    std::vector<long> ids(static_cast<size_t>(list.Extent()), -1);
    if (!d.attributes.empty())
        for (int i = 1; i <= list.Extent(); i++) {
            auto it = d.attributes.find(list.FindKey(i));
            if (it != d.attributes.end())
                ids[i - 1] = it->second.id;
        }
    return ids;
}

bool contains(const std::vector<long>& ids, long id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Renumbers duplicates in order: for each position whose id occurs a second
// time further on (or before), the entity at that second occurrence takes
// the first of x + D, x + 2D + 100,000, x + 3D + 300,000, x + 4D + 600,000,
// x + 5D + 1,000,000 (D = g × 100,000, g counting the duplicates found)
// that no entity carries, else x + 6D + 1,500,000. The positions of each id
// are kept in a table, so the work grows with the entities, not their square.
void makeUnique(ENTITY* entity, bool edges)
{
    std::vector<long> ids = idsOf(entity, edges);
    {
        // Most bodies have no duplicate: ids that rise all the way (fresh
        // ones from the counter) have none, else a sorted copy tells.
        bool rising = true;
        for (size_t i = 1; i < ids.size() && rising; i++)
            rising = ids[i - 1] < ids[i];
        if (rising)
            return;
        std::vector<long> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        bool duplicates = false;
        for (size_t i = 1; i < sorted.size() && !duplicates; i++)
            duplicates = sorted[i] == sorted[i - 1] && sorted[i] != -1;
        if (!duplicates)
            return;
    }
    std::vector<ENTITY*> list = topology(entity, edges);
    std::unordered_map<long, std::vector<size_t>> at;  // id -> its positions, ascending
    at.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); i++)
        if (ids[i] != -1)
            at[ids[i]].push_back(i);
    auto carried = [&](long id) {
        auto it = at.find(id);
        return it != at.end() && !it->second.empty();
    };
    long g = 1;
    for (size_t i = 0; i < ids.size(); i++) {
        long x = ids[i];
        if (x == -1)
            continue;
        std::vector<size_t>& positions = at[x];
        if (positions.size() < 2)
            continue;
        size_t where = positions[1];
        long d = g * 100000;
        const long candidates[] = {x + d, x + 2 * d + 100000, x + 3 * d + 300000, x + 4 * d + 600000,
                                   x + 5 * d + 1000000};
        long replacement = x + 6 * d + 1500000;
        for (long c : candidates)
            if (!carried(c)) {
                replacement = c;
                break;
            }
        g++;
        GEI_SetId(list[where], replacement);
        ids[where] = replacement;
        positions.erase(positions.begin() + 1);
        std::vector<size_t>& moved = at[replacement];
        moved.insert(std::lower_bound(moved.begin(), moved.end(), where), where);
    }
}

}  // namespace

void GEI_SetIds(ENTITY* entity, short kind, const std::vector<long>& ids)
{
    if (kind != 1 && kind != 2)
        return;
    std::vector<ENTITY*> list = topology(entity, kind == 2);
    for (size_t i = 0; i < list.size() && i < ids.size(); i++)
        GEI_SetId(list[i], ids[i]);
}

void ReplaceNewIds(ENTITY* from, ENTITY* to, long kind)
{
    std::vector<ENTITY*> b = topology(to, kind == 1);
    std::vector<long> ids = idsOf(from, kind == 1);
    for (size_t i = 0; i < b.size(); i++)
        GEI_SetId(b[i], i < ids.size() ? ids[i] : -1);
}

void AssignNewIds(ENTITY* from, ENTITY* to, long kind, short)
{
    std::vector<ENTITY*> b = topology(to, kind == 1);
    std::vector<long> oldIds = idsOf(from, kind == 1), newIds = idsOf(to, kind == 1);
    for (size_t i = 0; i < b.size(); i++) {
        if (newIds[i] != -1)
            continue;
        long id = -1;
        if (i < oldIds.size()) {
            id = oldIds[i];
            if (oldIds.size() != b.size() && contains(newIds, id))
                id = -1;
        }
        newIds[i] = GEI_SetId(b[i], id);
    }
}

void GEI_CopyPID(ENTITY* from, ENTITY* to, short mode)
{
    if (from == nullptr || to == nullptr)
        return;
    if (mode == 3) {
        ReplaceNewIds(from, to, 1);
        ReplaceNewIds(from, to, 2);
    } else {
        AssignNewIds(from, to, 1, mode);
        AssignNewIds(from, to, 2, mode);
    }
}

void AssignNewQOZIds(const std::vector<long>* savedIds, ENTITY* body, long kind, short onlyMissing)
{
    if (savedIds == nullptr)
        return;
    std::vector<ENTITY*> list = topology(body, kind == 1);
    if (savedIds->empty() && list.empty())
        return;
    std::vector<long> current = idsOf(body, kind == 1);
    std::vector<long> free;
    for (long id : *savedIds)
        if (!contains(current, id))
            free.push_back(id);
    size_t next = 0;
    for (size_t i = 0; i < list.size(); i++) {
        if (onlyMissing && current[i] != -1)
            continue;
        GEI_SetId(list[i], next < free.size() ? free[next++] : -1);
    }
}

short GEI_CopyPID(const std::vector<long>* savedEdgeIds, const std::vector<long>* savedFaceIds, ENTITY* body,
                  short onlyMissing)
{
    if (body == nullptr)
        return 1;
    if (savedEdgeIds == nullptr || savedFaceIds == nullptr)
        return 0;
    if (savedEdgeIds->empty() && savedFaceIds->empty()) {
        GEI_SetEdgeFaceID(body, 0);
        return 1;
    }
    AssignNewQOZIds(savedEdgeIds, body, 1, onlyMissing);
    AssignNewQOZIds(savedFaceIds, body, 2, onlyMissing);
    return 1;
}

short GEI_SetEdgeFaceID(ENTITY* entity, short idMode)
{
    if (entity == nullptr)
        return 0;
    if (BODY* body = asBody(entity)) {
        // A body's records are made or found in one step each, straight by
        // its lists, in the order of its faces and then its edges.
        BODY::Data& d = body->data();
        if (d.faces.IsEmpty() && d.edges.IsEmpty()) {
            GEI_SetId(body, idMode ? cur_qoz_id++ : -1);
            return 1;
        }
        d.attributes.reserve(d.attributes.size() + d.faces.Extent() + d.edges.Extent());
        for (const ShapeOrder* list : {&d.faces, &d.edges})
            for (int i = 1; i <= list->Extent(); i++) {
                TopoAttributes& attr = d.attributes.try_emplace(KERNEL_Key(list->FindKey(i))).first->second;
                // As GEI_SetId: a given id replaces the record's; asked for
                // none, a record without one takes the next.
                long id = idMode ? cur_qoz_id++ : -1;
                if (id != -1)
                    attr.id = id;
                else if (attr.id == -1)
                    attr.id = cur_qoz_id++;
            }
        return 1;
    }
    std::vector<ENTITY*> faces = topology(entity, false), edges = topology(entity, true);
    auto give = [idMode](ENTITY* e) { GEI_SetId(e, idMode ? cur_qoz_id++ : -1); };
    for (ENTITY* f : faces)
        give(f);
    for (ENTITY* e : edges)
        give(e);
    if (faces.empty() && edges.empty())
        give(entity);
    return 1;
}

void GEI_MakeUniqueIds(ENTITY* body)
{
    if (body == nullptr)
        return;
    makeUnique(body, true);
    makeUnique(body, false);
}

long GEI_UpdateMaxId(ENTITY* body)
{
    if (body == nullptr)
        return cur_qoz_id;
    long highest = -1;
    for (bool edges : {true, false})
        for (long id : idsOf(body, edges))
            highest = std::max(highest, id);
    if (highest >= cur_qoz_id)
        cur_qoz_id = highest + 1;
    return cur_qoz_id;
}

// Every record of a body is that of one of its faces, edges or vertices, so
// the ids of its faces (and edges) go in one pass over its table.
static void loseIds(ENTITY* entity, bool edgesToo)
{
    BODY* body = asBody(entity);
    if (body == nullptr)
        return;
    for (auto& [key, attr] : body->data().attributes) {
        TopAbs_ShapeEnum type = key.ShapeType();
        if (type == TopAbs_FACE || (edgesToo && type == TopAbs_EDGE))
            attr.id = -1;
    }
}

void GEI_ZeroFaceIds(ENTITY* body) { loseIds(body, false); }

void GEI_ZeroIds(ENTITY* body) { loseIds(body, true); }

void GEI_SetEntityIds(EntData* entity, short kind, const std::vector<long>& ids)
{
    if (ENTITY* body = GEI_GetEntity(entity))
        GEI_SetIds(body, kind, ids);
}

void GEI_CopyIds(EntData* from, EntData* to, short mode)
{
    ENTITY* a = GEI_GetEntity(from);
    ENTITY* b = GEI_GetEntity(to);
    if (a && b)
        GEI_CopyPID(a, b, mode);
}

long GEI_UpdateMaxId(EntData* entity)
{
    ENTITY* body = GEI_GetEntity(entity);
    return body ? GEI_UpdateMaxId(body) : cur_qoz_id;
}
