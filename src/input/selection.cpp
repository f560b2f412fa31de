// The selection set: the table of selection records kept in step with the
// objects' selected flags, the request filters and the selection-change
// bracket.
//
// The table keeps, beside the records, which slots hold each object's
// records, so that the duplicate check, the removal of one object's record
// and the toggles of picking look at that object's records only. A removed
// record leaves a hole that the next read of the table closes up in one
// pass: building, thinning or deleting a large selection costs the same per
// object whatever its size.
#include "input/selection.h"
#include "base/prefs.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "display/drawing_windows.h"
#include "display/window_hooks.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "input/select_mask_dialog.h"
#include "input/snap_engine.h"
#include "ui/dialog.h"

SelectClass* gSelect = nullptr;
SelectInfoStruct* oneSelect = nullptr;
SelectStruct LastSelect;

namespace {

constexpr unsigned kGrowingTableString = 910;
constexpr unsigned kSelectAllRefusedString = 911;

constexpr long kTag = 0x53454C31;  // 'SEL1'

bool haveDrawingWindow() { return globals != nullptr && globals->curWindowId != -1; }

void makeWindowCurrent()
{
    if (haveDrawingWindow()) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

long* newPartIds(long n)
{
    long* ids = static_cast<long*>(SafeMalloc(n * static_cast<long>(sizeof(long)), kTag));
    if (ids != nullptr)
        for (long i = 0; i < n; ++i) ids[i] = -1;
    return ids;
}

// A fresh record with its own part-id array.
void initSlot(SelectInfoStruct* rec)
{
    *rec = SelectInfoStruct();
    rec->partIds = newPartIds(kSelectStartPartIds);
    rec->partCapacity = rec->partIds != nullptr ? kSelectStartPartIds : 0;
    rec->ownsPartIds = 1;
}

// The object's first selected part id of any kind, by id.
void removePartIdOf(EntData* ent, long id)
{
    const SelectedPartId* ids = ent->SelectPIds();
    for (long i = 0; i < ent->SelectPIdCount(); ++i) {
        if (ids[i].id != id) continue;
        ent->RemoveSelectPId(id, ids[i].kind);
        return;
    }
}

bool holdsPartIds(const EntData* ent) { return ent->SelectPIdCount() > 0; }

// The "SelectMode" preference as the entities draw by it: on, selected
// objects are drawn in the selection colour; off, they carry end markers.
bool selectModeRedraws() { return PREFS_SelectMode(); }

// Whether every entry of a mask is set (a mask without a zero filters nothing).
bool allOn(const unsigned char* mask, size_t n) { return std::memchr(mask, 0, n) == nullptr; }

int gNotifyNestLevel = 0;

void tellDependants()
{
    const bool window = haveDrawingWindow();
    const SelectHooks& s = SELECT_Hooks();
    const EntHooks& e = ENT_Hooks();
    const WindowHooks& w = WINDOW_Hooks();
    if (window && s.setMenus != nullptr) s.setMenus(1);
    if (e.featuresFromSelection != nullptr) e.featuresFromSelection(0);
    if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
    if (window) {
        if (s.penSelectionChange != nullptr) s.penSelectionChange(1);
        if (s.xhatchUpdate != nullptr) s.xhatchUpdate();
    }
    if (s.attBomUpdate != nullptr) s.attBomUpdate();
    if (w.equationUpdate != nullptr) w.equationUpdate(2);
}

}  // namespace

// ---- Construction and records ----

SelectClass::SelectClass()
{
    capacity = kSelectStartCapacity;
    records = static_cast<SelectInfoStruct*>(
        SafeMalloc(capacity * static_cast<long>(sizeof(SelectInfoStruct)), kTag));
    if (records == nullptr) capacity = 0;
    m_hole.assign(static_cast<size_t>(capacity), 0);
    sizeSlotData();
    candidateBlock = static_cast<SelectInfoStruct*>(
        SafeMalloc(kSelectCandidateCount * static_cast<long>(sizeof(SelectInfoStruct)), kTag));
    if (candidateBlock != nullptr)
        for (long i = 0; i < kSelectCandidateCount; ++i) initSlot(candidateBlock + i);
    oneSelect = candidateBlock;
    LastSelect = defaults;
}

SelectClass::~SelectClass()
{
    FreeSelectListPtr(records, m_built);
    records = nullptr;
    FreeSelectListPtr(candidateBlock, candidateBlock != nullptr ? kSelectCandidateCount : 0);
    if (oneSelect == candidateBlock) oneSelect = nullptr;
    candidateBlock = nullptr;
}

SelectInfoStruct* SelectClass::Records()
{
    compact();
    return records;
}

void SelectClass::InitDefaultInfo(SelectInfoStruct* rec)
{
    if (rec == nullptr) return;
    rec->ent = nullptr;
    for (long i = 0; i < rec->partCapacity && rec->partIds != nullptr; ++i) rec->partIds[i] = -1;
    for (auto& p : rec->points) p = Pt3D();
    rec->params[0] = rec->params[1] = 0;
    rec->partCount = 0;
    rec->kind = PICK_KIND_OBJECT;
    rec->drawNow = 1;
    rec->clickPick = 0;
}

void SelectClass::CopySelectRecord(const SelectInfoStruct* from, SelectInfoStruct* to)
{
    if (from == nullptr || to == nullptr || from == to) return;
    const long need = std::max(from->partCapacity, from->partCount);
    if (need > to->partCapacity) {
        // Only an array the record owns is grown; a lent one takes what fits.
        if (to->ownsPartIds || to->partIds == nullptr) {
            long* ids = static_cast<long*>(SafeRealloc(to->partIds, need * static_cast<long>(sizeof(long)), kTag));
            if (ids == nullptr) return;
            for (long i = to->partCapacity; i < need; ++i) ids[i] = 0;
            to->partIds = ids;
            to->partCapacity = need;
            to->ownsPartIds = 1;
        } else if (to->partCapacity < from->partCount) {
            return;
        }
    }
    to->params[0] = from->params[0];
    to->params[1] = from->params[1];
    to->ent = from->ent;
    to->partCount = from->partCount;
    to->kind = from->kind;
    to->drawNow = from->drawNow;
    for (int i = 0; i < SelectInfoStruct::kPointCount; ++i) to->points[i] = from->points[i];
    for (long i = 0; i < from->partCount && from->partIds != nullptr; ++i) to->partIds[i] = from->partIds[i];
    // A plain record still names its first part id: -1.
    if (from->partCount == 0 && to->partIds != nullptr && to->partCapacity > 0)
        to->partIds[0] = from->partIds != nullptr && from->partCapacity > 0 ? from->partIds[0] : -1;
}

void SelectClass::FreeSelectListPtr(SelectInfoStruct* recs, long n)
{
    if (recs == nullptr) return;
    for (long i = 0; i < n; ++i) {
        if (recs[i].ownsPartIds) SafeFree(recs[i].partIds);
        recs[i].partIds = nullptr;
        recs[i].partCount = 0;
        recs[i].partCapacity = 0;
    }
    SafeFree(reinterpret_cast<long*>(recs));
}

bool SelectClass::ensurePartArray(SelectInfoStruct* rec, long n)
{
    if (rec->partIds != nullptr && rec->partCapacity >= n) return true;
    if (rec->partIds == nullptr) {
        initSlot(rec);
        return rec->partIds != nullptr && rec->partCapacity >= n;
    }
    return false;
}

// ---- The table's index ----

long SelectClass::firstSlotOf(const EntData* ent) const
{
    if (!m_indexValid) rebuildIndex();
    if (m_indexValid) {
        const auto* found = m_chains.find(ent);
        return found != nullptr ? long(found->value.first) - 1 : -1;
    }
    // No room for the index: the records are read in turn.
    for (long i = 0; i < m_used; ++i)
        if (!m_hole[i] && records[i].ent == ent) return i;
    return -1;
}

long SelectClass::ObjectCount() const
{
    if (!m_indexValid) rebuildIndex();
    return m_indexValid ? long(m_chains.size()) : -1;
}

long SelectClass::nextSlotOf(long raw) const
{
    if (m_indexValid) return m_nextSlot[static_cast<size_t>(raw)];
    for (long i = raw + 1; i < m_used; ++i)
        if (!m_hole[i] && records[i].ent == records[raw].ent) return i;
    return -1;
}

void SelectClass::sizeSlotData()
{
    m_nextSlot.resize(static_cast<size_t>(capacity), -1);
    m_prevSlot.resize(static_cast<size_t>(capacity), -1);
    m_slotType.resize(static_cast<size_t>(capacity), 0);
}

void SelectClass::setSlotType(long raw, const EntData* ent)
{
    const unsigned char type = ent != nullptr ? ent->m_flags.type : 0;
    if (ent != nullptr) ent->m_selectionHeld = true;
    m_slotType[raw] = type;
    ++m_typeCount[type];
}

void SelectClass::chainAdd(long raw) const
{
    const EntData* ent = records[raw].ent;
    auto* found = m_chains.find(ent);
    if (found == nullptr) {
        m_nextSlot[raw] = m_prevSlot[raw] = -1;
        // Out of memory: the index is made again when next asked.
        if (!m_chains.insert(ent, SlotChain(raw, raw))) m_indexValid = false;
        return;
    }
    SlotChain& chain = found->value;
    long after = long(chain.last) - 1;
    // Appends come last in table order; a record given another object may
    // join its chain in the middle.
    while (after >= 0 && after > raw) {
        ++m_work;
        after = m_prevSlot[after];
    }
    const long before = after >= 0 ? m_nextSlot[after] : long(chain.first) - 1;
    m_prevSlot[raw] = int32_t(after);
    m_nextSlot[raw] = int32_t(before);
    if (after >= 0) m_nextSlot[after] = int32_t(raw);
    else chain.first = uint32_t(raw + 1);
    if (before >= 0) m_prevSlot[before] = int32_t(raw);
    else chain.last = uint32_t(raw + 1);
}

void SelectClass::rebuildIndex() const
{
    m_chains.clear();
    m_indexValid = m_chains.reserve(static_cast<size_t>(m_live));
    for (long i = 0; i < m_used && m_indexValid; ++i) {
        ++m_work;
        if (!m_hole[i]) chainAdd(i);
    }
    if (!m_indexValid) m_chains.clear();
}

void SelectClass::indexAdd(long raw)
{
    if (m_indexValid) chainAdd(raw);
}

void SelectClass::indexRemove(long raw)
{
    if (!m_indexValid) return;
    auto* found = m_chains.find(records[raw].ent);
    if (found == nullptr) return;
    SlotChain& chain = found->value;
    const long before = m_prevSlot[raw], after = m_nextSlot[raw];
    // Only a slot of the chain is taken out of it.
    if (before < 0 ? long(chain.first) - 1 != raw : m_nextSlot[before] != raw) return;
    if (before >= 0) m_nextSlot[before] = int32_t(after);
    else chain.first = uint32_t(after + 1);
    if (after >= 0) m_prevSlot[after] = int32_t(before);
    else chain.last = uint32_t(before + 1);
    m_nextSlot[raw] = m_prevSlot[raw] = -1;
    if (chain.first == 0) m_chains.erase(found);
}

bool SelectClass::hasDuplicate(EntData* ent, long firstPart) const
{
    // An object no table ever held (a copy being selected) has no record.
    if (ent != nullptr && !ent->m_selectionHeld) return false;
    for (long raw = firstSlotOf(ent); raw >= 0; raw = nextSlotOf(raw)) {
        ++m_work;
        const SelectInfoStruct& r = records[raw];
        const long first = r.partIds != nullptr && r.partCapacity > 0 ? r.partIds[0] : -1;
        if (first == firstPart) return true;
    }
    return false;
}

void SelectClass::dropSlot(long raw)
{
    indexRemove(raw);
    --m_typeCount[m_slotType[raw]];
    m_hole[raw] = 1;
    ++m_holes;
    --m_live;
}

void SelectClass::compact() const
{
    if (m_holes == 0) return;
    long to = 0;
    for (long from = 0; from < m_used; ++from) {
        ++m_work;
        if (m_hole[from]) continue;
        if (to != from) {
            std::swap(records[to], records[from]);  // the hole's array goes back with it
            m_slotType[to] = m_slotType[from];
        }
        ++to;
    }
    for (long i = 0; i < m_used; ++i) m_hole[i] = 0;
    m_used = to;
    m_holes = 0;
    m_live = to;
    m_indexValid = false;
}

void SelectClass::clearTable()
{
    m_used = m_live = m_holes = 0;
    std::fill(m_hole.begin(), m_hole.end(), 0);
    m_typeCount.fill(0);
    m_chains.clear();
    m_indexValid = true;
}

void SelectClass::SetCount(long n)
{
    compact();
    if (n < 0) n = 0;
    if (n > m_used) return;  // only ever back to an earlier count
    m_used = m_live = n;
    m_typeCount.fill(0);
    for (long i = 0; i < n; ++i) ++m_typeCount[m_slotType[i]];
    m_indexValid = false;
}

// ---- Appending ----

short SelectClass::entsel_AddSelect(short, SelectInfoStruct* rec, unsigned char value, short allowDuplicate)
{
    if (rec == nullptr || records == nullptr) return 0;
    EntData* ent = rec->ent;
    const long firstPart = rec->partIds != nullptr && rec->partCapacity > 0 ? rec->partIds[0] : -1;
    if (m_holes > 0 && m_used >= capacity - 1) compact();
    if (m_used < capacity) {
        if (!allowDuplicate && hasDuplicate(ent, firstPart)) return 0;
        if (ent != nullptr && rec->kind != PICK_KIND_DEF_POINTS && rec->kind != PICK_KIND_EDGE &&
            rec->kind != PICK_KIND_FACE && ent->m_flags.selected == 0 && holdsPartIds(ent)) {
            // Its defining points were selected as parts; the whole object
            // replaces them.
            RemoveEntFrom_gSelect(ent, -1);
            ent->SetSelectPIds(0, nullptr, 0);
            if (m_holes > 0 && m_used >= capacity - 1) compact();
        }
        SelectInfoStruct* to = records + m_used;
        // Slots are used in order, so the first slot past the made ones is
        // the next to use.
        if (m_used == m_built) {
            new (to) SelectInfoStruct();
            ++m_built;
        }
        if (!ensurePartArray(to, 1)) return 0;
        InitDefaultInfo(to);
        CopySelectRecord(rec, to);
        to->clickPick = 0;
        if (ent != nullptr) {
            ent->m_flags.selected = value;
            ent->m_flags.ClrBitFlag(FLAG_SelectedWhole);
            if (rec->drawNow) {
                if (value != 0) ent->DrawAllWindows(5);
                else ENTU_DrawSelectMarkers(ent, 10);
            }
        }
        m_hole[m_used] = 0;
        setSlotType(m_used, ent);
        ++m_used;
        ++m_live;
        indexAdd(m_used - 1);
    }
    if (m_used > capacity - 2) {
        compact();
        if (m_used > capacity - 2) return SEL_ExpandList();
    }
    return 1;
}

short SelectClass::SEL_ExpandList()
{
    DLGC_PromptMessage(4, 0, ISTR_Text(kGrowingTableString).c_str());
    const long grown = capacity > 0 ? 3 * capacity : kSelectStartCapacity;
    auto* table = static_cast<SelectInfoStruct*>(
        SafeRealloc(reinterpret_cast<long*>(records), grown * static_cast<long>(sizeof(SelectInfoStruct)), kTag));
    short ok = 0;
    if (table != nullptr) {
        // The new slots are made, and get their part-id arrays, when they
        // are first used: a table grown for a million records touches only
        // the memory of the records it holds.
        records = table;
        capacity = grown;
        m_hole.resize(static_cast<size_t>(capacity), 0);
        sizeSlotData();
        ok = 1;
    }
    DLGC_PromptMessage(5, 0, nullptr);
    SafeLowMemoryCheck(1);
    return ok;
}

// ---- Selecting and deselecting ----

namespace {

// A default record for an object (drawNow as asked).
struct DefaultRecord {
    explicit DefaultRecord(EntData* ent, unsigned char drawNow = 1)
    {
        rec.partIds = ids;
        rec.partCapacity = kSelectStartPartIds;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = ent;
        rec.drawNow = drawNow;
    }
    long ids[kSelectStartPartIds];
    SelectInfoStruct rec;
};

}  // namespace

void SelectClass::SelectOne(EntData* ent, short clearFirst, unsigned char value, short notify)
{
    makeWindowCurrent();
    if (notify) ENTSEL_NotifySelect(1);
    if (clearFirst) DeSelect(1);
    if (ent != nullptr) {
        DefaultRecord d(ent);
        entsel_AddSelect(0, &d.rec, value, 0);
    }
    if (notify) ENTSEL_NotifySelect(2);
}

EntData* SelectClass::FirstObject() const
{
    for (long i = 0; i < m_used; ++i)
        if (!m_hole[i]) return records[i].ent;
    return nullptr;
}

void SelectClass::SelectUndrawn(EntData* ent)
{
    if (ent == nullptr) return;
    DefaultRecord d(ent, 0);
    entsel_AddSelect(0, &d.rec, 1, 0);
}

bool SelectClass::HandOver(EntData* from, EntData* to, short drawNow)
{
    if (from == nullptr || to == nullptr || from == to || records == nullptr || holdsPartIds(to)) return false;
    // An object no table ever held (a copy just made) has no record to
    // look for.
    if (to->m_selectionHeld && firstSlotOf(to) >= 0) return false;
    if (!m_indexValid) rebuildIndex();
    // The object's only record, found once: its chain passes to the other
    // object without being searched for again.
    auto* chain = m_indexValid ? m_chains.find(from) : nullptr;
    const bool alone = chain != nullptr && chain->value.first == chain->value.last;
    const long raw = chain != nullptr ? long(chain->value.first) - 1 : firstSlotOf(from);
    if (raw < 0) return false;
    SelectInfoStruct& r = records[raw];
    if (r.kind != PICK_KIND_OBJECT || r.partCount != 0) return false;
    if (alone) m_chains.erase(chain);
    else indexRemove(raw);
    --m_typeCount[m_slotType[raw]];
    InitDefaultInfo(&r);
    r.ent = to;
    r.drawNow = drawNow != 0 ? 1 : 0;
    setSlotType(raw, to);
    if (!alone) indexAdd(raw);
    else if (!m_chains.insert(to, SlotChain(raw, raw))) m_indexValid = false;
    to->m_flags.selected = 1;
    to->m_flags.ClrBitFlag(FLAG_SelectedWhole);
    if (drawNow) {
        makeWindowCurrent();
        to->DrawAllWindows(5);
    }
    return true;
}

void SelectClass::SelectAll(short mode, short family)
{
    if (thelist == nullptr || (!selectActive && mode != 1)) {
        DLGC_PromptMessage(4, 2, ISTR_Text(kSelectAllRefusedString).c_str());
        DLGC_PromptMessage(5, 0, nullptr);
        return;
    }
    ENTSEL_NotifySelect(1);
    if (mode == 2) LastSelect = defaults;
    makeWindowCurrent();
    clearTable();
    // Appends allow duplicates here: the index is rebuilt when next asked.
    m_indexValid = false;
    const EntHooks& hooks = ENT_Hooks();
    const bool familyKnown = family == 0 || family == 1 || family == 4 || family == 15 || family == 33 ||
                             family == 39;
    DefaultRecord d(nullptr);
    // Stops early when the table could not grow.
    thelist->ForEachData([&](EntData* ent) {
        if (hooks.inActiveDrawingView != nullptr && !hooks.inActiveDrawingView(ent)) return true;
        if (!ENTSEL_CheckMask(ent, LastSelect, 0)) {
            DeSelectOne(ent, 0, 0, 1);
            return true;
        }
        if (ent->m_flags.locked || !ent->CheckFlags()) return true;
        if (!familyKnown || (family != 0 && ent->ClassType() != family)) return true;
        if (holdsPartIds(ent)) ent->SetSelectPIds(0, nullptr, 1);
        d.rec.ent = ent;
        const short added = entsel_AddSelect(0, &d.rec, 1, 1);
        ent->m_flags.SetBitFlag(FLAG_SelectedWhole);
        return added != 0;
    });
    NewOption = 101;
    ENTSEL_NotifySelect(2);
}

void SelectClass::SelectLast()
{
    makeWindowCurrent();
    EntData* last = thelist != nullptr ? thelist->GetLastData() : nullptr;
    if (last == nullptr || !last->CheckFlags()) return;
    ENTSEL_NotifySelect(1);
    DefaultRecord d(last);
    entsel_AddSelect(0, &d.rec, 1, 0);
    ENTSEL_NotifySelect(2);
}

void SelectClass::DeSelect(short notify)
{
    clearTable();
    faceIdsValid = 0;
    candidateCount = 0;
    makeWindowCurrent();
    if (thelist == nullptr) return;
    if (notify) ENTSEL_NotifySelect(1);
    // The snap engine forgets its gesture state once for the whole change.
    if (haveDrawingWindow() && SmartCursor != nullptr) SmartCursor->InitCursor(1);
    m_snapResetDone = true;
    // The walk reads ahead: most objects are looked at only for their flags.
    thelist->ForEachData([this](EntData* ent) {
        if (ent->m_flags.selected != 0 || holdsPartIds(ent)) DeSelectOne(ent, 0, 0, 0);
    });
    m_snapResetDone = false;
    if (notify) ENTSEL_NotifySelect(2);
}

void SelectClass::DeSelectOne(EntData* ent, short mode, short fromTable, short notify)
{
    if (ent == nullptr) return;
    // A record of the object never outlives the call, window or not: the
    // table must not keep an object that its flags no longer call selected.
    if (fromTable && firstSlotOf(ent) >= 0 && !haveDrawingWindow()) RemoveFromSelectList(ent, notify);
    if (!haveDrawingWindow()) return;
    if (ent->m_flags.selected == 0 && mode == 0 && !holdsPartIds(ent)) {
        // Nothing to draw off, but a record left behind by a change of the
        // flag alone (an undo record that applies it) still goes.
        if (fromTable) RemoveFromSelectList(ent, notify);
        return;
    }
    if (fromTable) RemoveFromSelectList(ent, notify);
    const bool redraw = ent->CheckFlags() || mode == 2;
    if (!m_snapResetDone && SmartCursor != nullptr) SmartCursor->InitCursor(1);
    if (redraw) ENTU_DrawSelectMarkers(ent, 0);
    ent->SetSelectPIds(0, nullptr, 1);
    ent->m_flags.selected = 0;
    if (ent->m_flags.type == ENT_GROUP) GroupDeSelect(ent);
    if (redraw) {
        if (selectModeRedraws()) ent->DrawAllWindows(5);
        else if (ENT_Hooks().drawEnds != nullptr) ENT_Hooks().drawEnds(ent, -2);
    }
}

void SelectClass::RemoveFromSelectList(EntData* ent, short notify)
{
    const long first = firstSlotOf(ent);
    if (first < 0) return;
    if (notify) ENTSEL_NotifySelect(1);
    dropSlot(first);
    if (notify) ENTSEL_NotifySelect(2);
}

short SelectClass::RemoveEntFrom_gSelect(EntData* ent, long partId)
{
    if (ent == nullptr) return 0;
    // The next slot is read before this one may be dropped.
    for (long raw = firstSlotOf(ent), next = -1; raw >= 0; raw = next) {
        next = nextSlotOf(raw);
        ++m_work;
        SelectInfoStruct& r = records[raw];
        if (partId < 0) {
            dropSlot(raw);
            return 1;
        }
        if (r.partCount <= 0 || r.partIds == nullptr) continue;
        for (long i = 0; i < r.partCount; ++i) {
            if (r.partIds[i] != partId) continue;
            for (long j = i + 1; j < r.partCount; ++j) r.partIds[j - 1] = r.partIds[j];
            r.partIds[r.partCount - 1] = -1;
            --r.partCount;
            break;
        }
        if (r.partCount == 0) {
            dropSlot(raw);
            return 1;
        }
    }
    return 0;
}

short SelectClass::TurnSelectOff(EntData* ent, long partId)
{
    if (!RemoveEntFrom_gSelect(ent, partId)) return 0;
    if (ent->m_flags.type == ENT_GROUP) GroupDeSelect(ent);
    ent->m_flags.selected = 0;
    removePartIdOf(ent, partId);
    if (partId == -1) {
        ent->DrawAllWindows(5);
        return 1;
    }
    if (firstSlotOf(ent) >= 0) ent->m_flags.selected = 1;
    if (SELECT_Hooks().displayPart != nullptr) {
        // The part is drawn in the object's own colour rather than the
        // selection colour.
        const RGB8 saved = PREFS_SwapSelectColor(ent->Color());
        SELECT_Hooks().displayPart(ent, partId);
        PREFS_SwapSelectColor(saved);
    } else {
        ent->DrawAllWindows(5);
    }
    return 1;
}

// ---- Queries ----

short ENTSEL_AddSelectIds(EntData* ent, long n, long* ids, short redraw)
{
    if (ent == nullptr || ids == nullptr) return 0;
    short added = 0;
    for (long i = 0; i < n; ++i) {
        bool held = false;
        const SelectedPartId* have = ent->SelectPIds();
        for (long k = 0; k < ent->SelectPIdCount(); ++k)
            if (have[k].id == ids[i]) held = true;
        if (held) {
            if (gSelect != nullptr) gSelect->RemoveEntFrom_gSelect(ent, ids[i]);
            ent->RemoveSelectPId(ids[i], 1);
        } else {
            ent->AddSelectPId(ids[i], 1);
            added = 1;
        }
    }
    if (redraw) ent->DrawAllWindows(0);
    return added;
}

long ENTSEL_GetFlagCount(short all)
{
    if (thelist == nullptr) return 0;
    if (!all && gSelect != nullptr && gSelect->Count() > 0) {
        // Whether any is selected: the table's first object answers at once
        // when it is a selected one of the document (after a copy the
        // deselected sources may come first in the document).
        const EntData* first = gSelect->FirstObject();
        if (first != nullptr && first->CheckFlags() && (first->m_flags.selected != 0 || holdsPartIds(first)) &&
            thelist->Contains(first))
            return 1;
    }
    long n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* ent = el->Data();
        if (ent == nullptr || !ent->CheckFlags()) continue;
        if (ent->m_flags.selected == 0 && !holdsPartIds(ent)) continue;
        if (!all) return 1;
        ++n;
    }
    return n;
}

void ENTSel_MakeQList(SelectStruct*, short fromTable, qozList* list)
{
    if (gSelect == nullptr || thelist == nullptr || list == nullptr) return;
    if (fromTable) {
        SelectInfoStruct* recs = gSelect->Records();
        for (long i = 0; i < gSelect->Count(); ++i) {
            EntData* ent = recs[i].ent;
            if (ent != nullptr && ent->m_flags.deleted == 0) list->Add(ent);
        }
        return;
    }
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* ent = el->Data();
        if (ent != nullptr && ent->CheckFlags() && (ent->m_flags.selected != 0 || holdsPartIds(ent))) list->Add(ent);
    }
}

void ENTSel_UpdateArrayFromFlags()
{
    if (thelist == nullptr || gSelect == nullptr) return;
    gSelect->SetCount(0);
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* ent = el->Data();
        if (ent == nullptr || !ent->CheckFlags()) continue;
        if (ent->m_flags.selected == 0 && !holdsPartIds(ent)) continue;
        if (holdsPartIds(ent)) ent->SetSelectPIds(0, nullptr, 1);
        DefaultRecord d(ent, 0);
        gSelect->entsel_AddSelect(0, &d.rec, ent->m_flags.selected != 0 ? ent->m_flags.selected : 1, 1);
    }
}

long ENTSEL_GetSelectedSolidFaces(EntData* ent, qozList& ids)
{
    if (gSelect == nullptr || ent == nullptr) return 0;
    long added = 0;
    SelectInfoStruct* recs = gSelect->Records();
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& r = recs[i];
        if (r.ent != ent) continue;
        for (long k = 0; k < r.partCount; ++k) {
            if (r.partIds[k] <= 0) continue;
            const long id = r.partIds[k];
            ids.Add(&id);
            ++added;
        }
    }
    return added;
}

// ---- Filters and settings ----

void ENTSEL_SetMask(unsigned char* typeMask, short type, short op)
{
    if (typeMask == nullptr) return;
    if (op == 0) {
        std::memset(typeMask, 0, kSelectTypeCount);
        return;
    }
    if (op < 1 || op > 3 || type < 0 || type >= kSelectTypeCount) return;
    if (op == 3) std::memset(typeMask, 0, kSelectTypeCount);
    const unsigned char on = op == 2 ? 0 : 1;
    typeMask[type] = on;
    if (type == 1) {
        static constexpr short kCurveTypes[] = {ENT_POINT, ENT_LINE,           ENT_CIRCLE, ENT_CONIC,
                                                ENT_SPLINE, ENT_ELLIPSE, ENT_KERNEL_CURVE, ENT_BSPLINE};
        for (short t : kCurveTypes) typeMask[t] = on;
    }
}

unsigned char ENTSEL_CheckMask(const EntData* ent, const SelectStruct& req, short allowLocked)
{
    if (ent == nullptr) return 0;
    const uint16_t layer = ent->LayerId();
    if (!allowLocked && layerlist != nullptr && layerlist->IsLocked(layer)) return 0;
    const int type = ent->m_flags.type;
    const bool typeKnown = type >= 0 && type < kSelectTypeCount;
    bool pass;
    if (req.subKindFilter != 0) {
        pass = ent->m_flags.subType == req.subKindFilter && typeKnown && req.typeMask[type] != 0;
    } else {
        const SelectStruct* global = gSelect != nullptr ? &gSelect->defaults : nullptr;
        pass = typeKnown && req.typeMask[type] != 0 && (global == nullptr || global->typeMask[type] != 0);
        if (pass && global != nullptr && rgbTable != nullptr && !allOn(global->colorMask, kSelectColourCount)) {
            const long index = rgbTable->RGBToIndex(ent->Color(), 512, 0);
            pass = index >= 0 && index < kSelectColourCount && global->colorMask[index] != 0;
        }
        // The layer's own flag and the selection mask dialog's layer mask.
        if (pass && layerlist != nullptr) pass = layerlist->IsSelectable(layer) && DLG_SelectMaskLayerPickable(layer);
    }
    if (pass && req.constraintMode == 1 && SELECT_Hooks().dcmValidSelect != nullptr)
        pass = SELECT_Hooks().dcmValidSelect(ent, req.constraintMode);
    return pass ? 1 : 0;
}

void ENTSel_UpdateLastSelect(SelectStruct& req) { LastSelect = req; }

// ---- Notification ----

void ENTSEL_NotifySelect(unsigned code)
{
    switch (code) {
    case 1:
        ++gNotifyNestLevel;
        break;
    case 2:
        gNotifyNestLevel = gNotifyNestLevel > 0 ? gNotifyNestLevel - 1 : 0;
        if (gNotifyNestLevel == 0) tellDependants();
        break;
    case 3:
        gNotifyNestLevel = 0;
        break;
    default:
        break;
    }
}

int ENTSEL_NotifyNestLevel() { return gNotifyNestLevel; }

SelectHooks& SELECT_Hooks()
{
    static SelectHooks hooks;
    return hooks;
}
