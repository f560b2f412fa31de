// The solid page base and the face-to-feature index of a refresh.
#include "dialogs/edit_object/solid_page.h"

#include "dialogs/edit_object/edit_dialog.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

namespace {

// A chain longer than this is a broken one (a cycle of feature links).
constexpr long kChainLimit = 1000000;

size_t slotOf(long id, size_t mask)
{
    uint64_t h = uint64_t(id);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return size_t(h) & mask;
}

} // namespace

SolidClass* FeatureFaceIndex::Table::find(long id) const
{
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t at = slotOf(id, mask);; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.owner == nullptr)
            return nullptr;
        if (slot.id == id)
            return slot.owner;
    }
}

void FeatureFaceIndex::Table::build(const std::vector<Slot>& entries)
{
    // At most half full: probes stay short. The slots' storage is kept from
    // one refresh to the next.
    size_t capacity = 16;
    while (capacity < 2 * entries.size())
        capacity *= 2;
    slots.assign(capacity, Slot{});
    const size_t mask = capacity - 1;
    for (const Slot& entry : entries)
        for (size_t at = slotOf(entry.id, mask);; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.owner == nullptr) {
                slot = entry;
                break;
            }
            if (slot.id == entry.id)
                break; // the first from the start keeps it
        }
}

const FeatureFaceIndex::Table& FeatureFaceIndex::tableOf(SolidClass* solid)
{
    if (solid == lastSolid)
        return tables[lastTable];
    size_t index = 0;
    if (auto known = chainOf.find(solid); known != chainOf.end()) {
        index = known->second;
    } else {
        EntData* first = SOLIDU_GetFirstHistoryParent(solid);
        if (auto built = chainByFirst.find(first); built != chainByFirst.end()) {
            index = built->second;
        } else {
            // Each solid brings the faces the solid before it lacks: the
            // first from the start to bring an id is the first whose faces
            // hold it. The ids are copied as the walk meets them: a solid
            // met again on a damaged (cyclic) chain answers against another
            // predecessor.
            pending.clear();
            EntData* current = first;
            SolidClass* before = nullptr;
            for (long step = 0; current != nullptr && step < kChainLimit; ++step) {
                if (SolidClass* s = SOLID_Cast(current)) {
                    for (long id : SOLIDU_FacesMade(s, before))
                        pending.push_back(Slot{id, s});
                    before = s;
                }
                EntData* next = nullptr;
                current = LINK_GetFeatureChild(current, 1, &next, 1) != 0 ? next : nullptr;
            }
            index = tableCount++;
            if (tables.size() < tableCount)
                tables.emplace_back();
            tables[index].build(pending);
            chainByFirst.emplace(first, index);
        }
        chainOf.emplace(solid, index);
    }
    lastSolid = solid;
    lastTable = index;
    return tables[index];
}

SolidClass* FeatureFaceIndex::find(SolidClass* solid, long faceId)
{
    if (solid == nullptr)
        return nullptr;
    return tableOf(solid).find(faceId);
}

void FeatureFaceIndex::clear()
{
    chainOf.clear();
    chainByFirst.clear();
    tableCount = 0;
    lastSolid = nullptr;
    lastTable = 0;
}

qozSolidEditPage::qozSolidEditPage(qozEntEditDlgC* owner, unsigned pageId, const char* name, uintptr_t userData,
                                   EditKinds accepted)
    : qozEntEditCtlPage(owner, pageId, name, userData, accepted)
{
}

short qozSolidEditPage::AddEntity(SelectClass* selection, long n)
{
    if (selection == nullptr || n < 0 || n >= selection->Count() || Dialog() == nullptr)
        return 0;
    EntData* feature = Dialog()->GetFeatureParent(selection, n);
    if (feature == nullptr || holds(feature))
        return 0;
    return AddEntity(feature) != 0 ? 1 : 0;
}

bool EDITDLG_IsSolidOf(const EntData* e, std::initializer_list<unsigned char> subTypes)
{
    if (e == nullptr || e->m_flags.type != ENT_SOLID)
        return false;
    for (unsigned char s : subTypes)
        if (e->m_flags.subType == s)
            return true;
    return false;
}

void EDITDLG_ShowUnselected(EntData* feature)
{
    EntData* last = SOLIDU_GetLastHistory(feature, 0, 0, 0);
    if (last == nullptr) return;
    const unsigned char was = last->m_flags.selected;
    last->m_flags.SetSelected(0);
    last->DrawAllWindows(5);
    last->m_flags.SetSelected(was);
}
