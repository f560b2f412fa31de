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

} // namespace

const FeatureFaceIndex::Table& FeatureFaceIndex::tableOf(SolidClass* solid)
{
    if (auto known = chainOf.find(solid); known != chainOf.end())
        return tables[known->second];
    EntData* first = SOLIDU_GetFirstHistoryParent(solid);
    size_t index = 0;
    if (auto built = chainByFirst.find(first); built != chainByFirst.end()) {
        index = built->second;
    } else {
        index = tables.size();
        tables.emplace_back();
        Table& table = tables.back();
        EntData* current = first;
        for (long step = 0; current != nullptr && step < kChainLimit; ++step) {
            if (SolidClass* s = SOLID_Cast(current))
                for (long id : s->data.faceIds)
                    table.emplace(id, s); // the first from the start keeps it
            EntData* next = nullptr;
            current = LINK_GetFeatureChild(current, 1, &next, 1) != 0 ? next : nullptr;
        }
        chainByFirst.emplace(first, index);
    }
    chainOf.emplace(solid, index);
    return tables[index];
}

SolidClass* FeatureFaceIndex::find(SolidClass* solid, long faceId)
{
    if (solid == nullptr)
        return nullptr;
    const Table& table = tableOf(solid);
    const auto found = table.find(faceId);
    return found != table.end() ? found->second : nullptr;
}

void FeatureFaceIndex::clear()
{
    chainOf.clear();
    chainByFirst.clear();
    tables.clear();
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
