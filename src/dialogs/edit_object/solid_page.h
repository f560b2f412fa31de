// The base of the object editing dialog's solid pages: a face picked on a
// solid is offered as the feature that created the face, and a feature that
// several picked faces lead to is taken once. The index by which a refresh
// finds those features without walking the feature chain for each record.
#pragma once

#include <unordered_map>
#include <vector>

#include "dialogs/edit_object/edit_page.h"

class SolidClass;

// Face ids to the features that created them, one table per feature chain,
// built the first time a refresh asks about a solid of the chain from the
// faces each feature brought (SOLIDU_FacesMade), not from whole bodies.
class FeatureFaceIndex {
public:
    // The first solid from the start of the chain of `solid` whose face ids
    // hold the id (what SOLIDU_GetFeatureParent answers); null when none.
    SolidClass* find(SolidClass* solid, long faceId);
    void clear();

private:
    // An open-addressing table of the ids of one chain: a slot without an
    // owner is empty.
    struct Slot {
        long id = 0;
        SolidClass* owner = nullptr;
    };
    struct Table {
        std::vector<Slot> slots;
        SolidClass* find(long id) const;
        // The table of the entries; of two of one id the first is kept.
        void build(const std::vector<Slot>& entries);
    };
    const Table& tableOf(SolidClass* solid);

    std::unordered_map<const SolidClass*, size_t> chainOf; // any solid asked about
    std::unordered_map<const EntData*, size_t> chainByFirst;
    // The tables of this refresh are the first `tableCount`; those after
    // keep their storage for the next.
    std::vector<Table> tables;
    size_t tableCount = 0;
    std::vector<Slot> pending; // the ids of a chain as its walk meets them
    // The last solid asked about and its table: the records of a refresh
    // mostly name one solid.
    const SolidClass* lastSolid = nullptr;
    size_t lastTable = 0;
};

class qozSolidEditPage : public qozEntEditCtlPage {
public:
    qozSolidEditPage(qozEntEditDlgC* dialog, unsigned pageId, const char* name, uintptr_t userData,
                     EditKinds kinds);
    ~qozSolidEditPage() override = default;

    using qozEntEditCtlPage::AddEntity;
    // The record's feature (qozEntEditDlgC::GetFeatureParent): 0 when the
    // page holds it already, else whether AddEntity(EntData*) took it.
    short AddEntity(SelectClass* selection, long n) override;
};

// Whether the entity is a solid of one of the sub-types.
bool EDITDLG_IsSolidOf(const EntData* e, std::initializer_list<unsigned char> subTypes);
// The last solid of the feature's history drawn without its selection and
// marked as it was again, without drawing: what a page draws or selects on
// it (an edge, faces) stands out.
void EDITDLG_ShowUnselected(EntData* feature);
