// Undo records of solids (the whole definition as one saved state), face
// colours, the colour of the display curves, and cutting a solid loose from
// its feature history.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/assertion.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned char kPlainSolid = 16;
constexpr unsigned char kContainer = 53;
constexpr short kActionPoints = 1;
constexpr short kActionFlags = 2;
constexpr short kActionRemove = 3;
constexpr short kActionOneFlag = 5;
constexpr short kActionSolidData = 6;
constexpr short kLastAction = 15;
constexpr short kFlagSubType = 10;
constexpr short kFlagDeleted = 1;

}  // namespace

SolidStruct* SaveSolidData(const SolidClass* solid)
{
    if (solid == nullptr) return nullptr;
    // A copy of the definition: the display lists, facets, shading and
    // render primitives are not part of it (the copy starts without them).
    auto* saved = new (std::nothrow) SolidStruct(solid->data);
    if (saved == nullptr) return nullptr;
    saved->facets.reset();
    if (solid->m_flags.subType == kPlainSolid && GEI_GetEntity(solid) != nullptr) {
        // A plain solid's body cannot be rebuilt from parameters: a copy of
        // it goes with the state (made in a temporary solid, taken out of it).
        SolidClass temporary;
        GEI_CopyEntity(solid, &temporary, 0);
        saved->savedBody = GEI_GetEntity(&temporary);
        GEI_SetEntity(&temporary, nullptr);
    }
    return saved;
}

short RestoreSolidData(EntData* entity, long* block, long size)
{
    SolidClass* solid = SOLID_Cast(entity);
    if (solid == nullptr || block == nullptr || size < static_cast<long>(sizeof(SolidUndoBlock))) return 0;
    SolidUndoBlock holder;
    std::memcpy(&holder, block, sizeof holder);
    std::unique_ptr<SolidStruct> saved(holder.state);
    if (saved == nullptr) return 0;
    // The block no longer owns the state.
    holder.state = nullptr;
    std::memcpy(block, &holder, sizeof holder);
    solid->FreeFacets();
    // Bodies: a plain solid takes the saved body (its current one goes for
    // good); every other kind keeps its body and rebuilds it from the
    // restored parameters.
    ENTITY* body = saved->savedBody;
    saved->savedBody = nullptr;
    if (body != nullptr) {
        if (solid->m_flags.subType == kPlainSolid) {
            if (ENTITY* current = GEI_GetEntity(solid)) Delete(current);
            GEI_SetEntity(solid, body);
        } else {
            Delete(body);
        }
    }
    // The display lists stay the solid's own.
    SolidCurveList edges, silhouettes, iso;
    edges.Swap(solid->data.edgeCurves);
    silhouettes.Swap(solid->data.silhouettes);
    iso.Swap(solid->data.isoCurves);
    solid->ReleaseShading();
    solid->data.analysis.cleanUp();
    solid->data = *saved;
    solid->data.facets.reset();
    solid->data.edgeCurves.Swap(edges);
    solid->data.silhouettes.Swap(silhouettes);
    solid->data.isoCurves.Swap(iso);
    LINK_SetRegenDue(1, solid);
    return 1;
}

void FreePtrsSolidData(EntData*, long* block, long size)
{
    if (block == nullptr || size < static_cast<long>(sizeof(SolidUndoBlock))) return;
    SolidUndoBlock holder;
    std::memcpy(&holder, block, sizeof holder);
    if (holder.state != nullptr) {
        // The body through the kernel's release of a saved state's body.
        GEI_DeleteSolid(holder.state);
        delete holder.state;
    }
    holder.state = nullptr;
    std::memcpy(block, &holder, sizeof holder);
}

namespace {

// Some records of a solid, each at its place, and its fixed parameters: the
// state of an undo record of a change to those records alone. `count` is
// how many records the state has; every place is below it.
struct SolidRecordsState {
    bool hadRecords = false;
    size_t count = 0;
    std::vector<std::pair<size_t, SolidMiscClass>> rows;  // by place, rising
    int32_t firstRefId = -1;
    int32_t secondRefId = 0;
    int16_t options[6] = {};
    Pt3D xAxis, yAxis;
    double values[10] = {};
    int32_t longs[4] = {};
    Pt3D points[4];
};

struct SolidRecordsBlock {
    SolidRecordsState* state;
};

void takeFixed(SolidRecordsState& s, const SolidStruct& d)
{
    s.firstRefId = d.firstRefId;
    s.secondRefId = d.secondRefId;
    std::memcpy(s.options, d.options, sizeof s.options);
    s.xAxis = d.xAxis;
    s.yAxis = d.yAxis;
    std::memcpy(s.values, d.values, sizeof s.values);
    std::memcpy(s.longs, d.longs, sizeof s.longs);
    for (int i = 0; i < 4; ++i) s.points[i] = d.points[i];
}

void putFixed(SolidStruct& d, const SolidRecordsState& s)
{
    d.firstRefId = s.firstRefId;
    d.secondRefId = s.secondRefId;
    std::memcpy(d.options, s.options, sizeof d.options);
    d.xAxis = s.xAxis;
    d.yAxis = s.yAxis;
    std::memcpy(d.values, s.values, sizeof d.values);
    std::memcpy(d.longs, s.longs, sizeof d.longs);
    for (int i = 0; i < 4; ++i) d.points[i] = s.points[i];
}

// The places of the records a write of the sorted ids changes: the first
// record of each id, as SetMiscClass finds it. The walk ends when every id
// is found, so it goes no further than the writes themselves go.
std::vector<size_t> placesOf(const std::vector<SolidMiscClass>& records, const std::vector<long>& sorted)
{
    std::vector<size_t> places;
    if (sorted.empty() || records.empty()) return places;
    const long low = sorted.front(), high = sorted.back();
    const unsigned long span = static_cast<unsigned long>(high) - static_cast<unsigned long>(low);
    size_t left = sorted.size();
    // Which ids are still to be found: a table over the id range when it is
    // dense, the sorted ids otherwise (a found id is taken out).
    const bool dense = span < 8 * (records.size() + sorted.size());
    std::vector<unsigned char> wanted(dense ? span + 1 : 0, 0);
    std::vector<unsigned char> found(dense ? 0 : sorted.size(), 0);
    for (long id : sorted)
        if (dense) wanted[static_cast<size_t>(id - low)] = 1;
    for (size_t i = 0; i < records.size() && left > 0; ++i) {
        const long id = records[i].id;
        if (id < low || id > high) continue;
        if (dense) {
            unsigned char& w = wanted[static_cast<size_t>(id - low)];
            if (w == 0) continue;
            w = 0;
        } else {
            const auto at = std::lower_bound(sorted.begin(), sorted.end(), id);
            if (at == sorted.end() || *at != id) continue;
            unsigned char& f = found[static_cast<size_t>(at - sorted.begin())];
            if (f != 0) continue;
            f = 1;
        }
        places.push_back(i);
        --left;
    }
    return places;
}

// The saved state and the solid's exchanged. The state becomes the solid's
// as it stood: the same places, and those the solid has beyond the saved
// count (records a change appended, which the exchange takes away).
short swapRecords(EntData* entity, long* block, long size)
{
    SolidClass* solid = SOLID_Cast(entity);
    if (solid == nullptr || block == nullptr || size < static_cast<long>(sizeof(SolidRecordsBlock))) return 0;
    SolidRecordsBlock holder;
    std::memcpy(&holder, block, sizeof holder);
    SolidRecordsState* saved = holder.state;
    if (saved == nullptr) return 0;
    SolidStruct& d = solid->data;
    static const std::vector<SolidMiscClass> kNone;
    const std::vector<SolidMiscClass>& now = d.misc != nullptr ? *d.misc : kNone;
    auto other = std::make_unique<SolidRecordsState>();
    other->hadRecords = d.misc != nullptr;
    other->count = now.size();
    other->rows.reserve(saved->rows.size() + (now.size() > saved->count ? now.size() - saved->count : 0));
    for (const auto& row : saved->rows)
        if (row.first < now.size()) other->rows.emplace_back(row.first, now[row.first]);
    for (size_t i = saved->count; i < now.size(); ++i) other->rows.emplace_back(i, now[i]);
    takeFixed(*other, d);
    if (saved->hadRecords || saved->count > 0) {
        if (d.misc == nullptr) d.misc = std::make_unique<std::vector<SolidMiscClass>>();
        d.misc->resize(saved->count);
        for (const auto& row : saved->rows) (*d.misc)[row.first] = row.second;
    } else {
        d.misc.reset();
    }
    putFixed(d, *saved);
    delete saved;
    holder.state = other.release();
    std::memcpy(block, &holder, sizeof holder);
    // What was made from the body goes: the body is rebuilt from the
    // parameters put back.
    solid->FreeFacets();
    solid->ReleaseShading();
    LINK_SetRegenDue(1, solid);
    return 1;
}

void freeRecords(EntData*, long* block, long size)
{
    if (block == nullptr || size < static_cast<long>(sizeof(SolidRecordsBlock))) return;
    SolidRecordsBlock holder;
    std::memcpy(&holder, block, sizeof holder);
    delete holder.state;
    holder.state = nullptr;
    std::memcpy(block, &holder, sizeof holder);
}

}  // namespace

short SOLID_SaveRecordsUndo(SolidClass& solid, const std::vector<long>& ids)
{
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveMiscSwap == nullptr) return 0;
    auto state = std::unique_ptr<SolidRecordsState>(new (std::nothrow) SolidRecordsState);
    if (state == nullptr) return 0;
    const SolidStruct& d = solid.data;
    state->hadRecords = d.misc != nullptr;
    if (d.misc != nullptr) {
        std::vector<long> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        state->count = d.misc->size();
        const std::vector<size_t> places = placesOf(*d.misc, sorted);
        state->rows.reserve(places.size());
        for (size_t i : places) state->rows.emplace_back(i, (*d.misc)[i]);
    }
    takeFixed(*state, d);
    SolidRecordsBlock holder{state.get()};
    if (h.undoSaveMiscSwap(&solid, reinterpret_cast<long*>(&holder), static_cast<long>(sizeof holder), &swapRecords,
                           &freeRecords) == 0)
        return 0;
    state.release();  // the record owns it now
    return 1;
}

void SolidClass::Undo(UndoActionType action, UndoFlagType flag)
{
    const EntHooks& h = ENT_Hooks();
    if (!(0 < action && action < kLastAction + 1)) {
        QOZ_AssertionFailed("cad_entities/solids/solid", __LINE__,
                            "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    switch (action) {
    case kActionPoints:
        if (h.undoSavePts != nullptr) h.undoSavePts(this);
        break;
    case kActionFlags:
        if (h.undoSaveFlags != nullptr) h.undoSaveFlags(this);
        break;
    case kActionRemove:
        if (h.undoRemoveEnt != nullptr) h.undoRemoveEnt(this, flag);
        break;
    case kActionOneFlag:
        ENTU_SaveWhichFlag(this, flag);
        break;
    case kActionSolidData: {
        if (h.undoSaveMiscData != nullptr) {
            SolidUndoBlock holder{SaveSolidData(this)};
            if (holder.state != nullptr)
                h.undoSaveMiscData(this, reinterpret_cast<long*>(&holder), static_cast<long>(sizeof holder),
                                   &RestoreSolidData, &FreePtrsSolidData);
        }
        if (m_flags.subType == INST_SolidSubType && h.saveLinksUndo != nullptr) h.saveLinksUndo(this);
        if (h.undoSavePts != nullptr) h.undoSavePts(this);
        break;
    }
    default:
        break;
    }
}

short SolidClass::GetFaceColor(long faceId, RGB8* colour) const
{
    auto it = data.faceColours.find(static_cast<int32_t>(faceId));
    if (it == data.faceColours.end()) return 0;
    if (colour != nullptr) *colour = it->second;
    return 1;
}

void SolidClass::Color(const RGB8& colour)
{
    EntData::Color(colour);
    for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves})
        for (long i = 0; i < list->Count(); ++i) list->At(i)->Color(colour);
}

short SolidClass::RemoveLinks(short saveUndo, short flag)
{
    SolidClass* first = SOLID_Cast(SOLIDU_GetFirstHistoryParent(this));
    if (first == nullptr) return 0;
    if (SubType() == kContainer) {
        // A part's container loses its links (its dependants) and stays a
        // container: it is no feature to make plain.
        EntData::RemoveLinks(saveUndo, flag);
        return 1;
    }
    qozList members;
    LINK_ListAdd(members, first);
    FEATU_BuildFeatureList(first, &members);
    // The hidden members (the container, lost split pieces) are found before
    // the links that lead to them go.
    std::vector<EntData*> hidden;
    for (long i = 0; i < members.Count(); ++i) {
        EntData* e = LINK_ListEntity(&members, i);
        if (e != nullptr && e != this && e->m_flags.shown == 0) hidden.push_back(e);
    }
    if (EntData* container = SOLIDU_GetHistoryContainer(this, 0))
        if (container != this && container->m_flags.shown == 0 &&
            std::find(hidden.begin(), hidden.end(), container) == hidden.end())
            hidden.push_back(container);
    EntData::RemoveLinks(saveUndo, flag);
    if (!IsPrimitive()) {
        if (saveUndo) Undo(kActionOneFlag, kFlagSubType);
        m_flags.SetSubType(kPlainSolid);
    }
    for (EntData* e : hidden) {
        if (saveUndo) ENTU_SaveWhichFlag(e, kFlagDeleted);
        e->SetDeleted(2);
    }
    data.featureState = 0;
    return 1;
}
