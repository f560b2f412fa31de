// Feature patterns of solids: the slots, the selection of the feature and
// the creation of a parametric pattern solid.
#include "edit/feature_patterns.h"

#include <algorithm>
#include <vector>

#include "base/international_strings.h"
#include "document/undo.h"
#include "edit/duplicate_support.h"
#include "edit/transform_engine.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/solids/sphere_solid.h"
#include "input/selection.h"
#include "ui/message_box.h"

namespace {

constexpr const char* kNotSolid = "Not solid";
constexpr const char* kErrorTitle = "Error";
// The feature has no faces to repeat.
constexpr unsigned kNoFaces = 6386;
// Undo: a pattern solid added; the parent's flag 2.
constexpr UndoFlagType kAdded = 0, kParentFlag = 2;
// Parent-child links: order 0; class 4 for the parent's link.
constexpr unsigned char kParentLinkClass = 4;
// Marked deleted without undo (a failed pattern).
constexpr unsigned char kDeletedFailed = 2;
// A place of a pattern by samples: order 0, class 1; the sample's radius.
constexpr unsigned char kPlaceLinkClass = 1;
constexpr double kSampleRadius = 0.1;
// Owner kind of a place the pattern took over.
constexpr unsigned char kOwnedPlace = 1;

// The parent of the run, by id: pointers would outlive a closed document
// or an undo.
int32_t gParentId = 0;
// An id is meaningful only within the list it was taken from, so the list is kept beside it and
// FA_Parent refuses the id once another list is current.
const EntListClass* gParentList = nullptr;

} // namespace

// Indices are clamped, not checked: one past the end reaches the last slot instead of memory
// outside the array. Each accessor returns a reference into the solid's own data, so an assignment
// through it changes the solid at once, and the reference lives no longer than the solid.
short& FaSlots::count(int i) { return m_solid.data.options[std::clamp(i, 0, 1)]; }
// Flags sit in the same array as the counts, two words further on: flag(1) is options[3] while
// count(1) is options[1].
short& FaSlots::flag(int i) { return m_solid.data.options[2 + std::clamp(i, 0, 1)]; }
double& FaSlots::real(int i) { return m_solid.data.values[std::clamp(i, 0, 4)]; }
Pt3D& FaSlots::point(int i) { return m_solid.data.points[std::clamp(i, 0, 3)]; }
int32_t& FaSlots::faceId() { return m_solid.data.longs[2]; }
int32_t& FaSlots::sourcePartId() { return m_solid.data.longs[1]; }

// The cap must come before the narrowing cast: 40000 gives 32767, where the cast alone would wrap
// to -25536.
short FA_SlotCount(unsigned n) { return static_cast<short>(std::min(n, kDupMaxSlotCount)); }

// Drops the references without touching the entities themselves; the gathered face ids, the
// solid's part id and the create flag stay as they were.
void FA_ForgetEntities()
{
    gParentId = 0;
    gParentList = nullptr;
    FaToolsData.pParentEnt = nullptr;
    FaToolsData.pEtalon = nullptr;
}

void FA_SetParent(EntData* parent)
{
    gParentId = parent != nullptr ? parent->m_flags.id : 0;
    gParentList = parent != nullptr ? thelist : nullptr;
    FaToolsData.pParentEnt = nullptr;
}

EntData* FA_Parent()
{
    // Null is an ordinary answer that callers must handle: no parent was set, another list is
    // current, the id is not found, or the entity is marked deleted.
    if (gParentId == 0 || thelist == nullptr || thelist != gParentList) return nullptr;
    EntData* e = thelist->FindById(gParentId);
    return e != nullptr && e->m_flags.deleted == 0 ? e : nullptr;
}

bool FA_SelectionHoldsExplorerFaces()
{
    return gSelect != nullptr && gSelect->faceIdsValid != 0 && gSelect->Count() > 0;
}

bool _CheckFeatureForFA()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return false;
    EntData* first = gSelect->Record(0).ent;
    if (first == nullptr) return false;
    if (first->m_flags.type != ENT_SOLID) {
        DLG_MessageBox(kNotSolid, kErrorTitle, MSGBOX_OK);
        return false;
    }
    // Several records pass as long as they name the same entity, as when several faces of one
    // solid are picked; records without an entity are skipped. A second entity refuses the
    // selection without a message.
    for (long i = 1; i < gSelect->Count(); ++i)
        if (gSelect->Record(i).ent != nullptr && gSelect->Record(i).ent != first) return false;
    return true;
}

bool _GetSelectedFacesIds()
{
    if (!_CheckFeatureForFA()) {
        // An unsuitable selection is cleared here, whereas the refusal for missing faces further
        // down leaves the selection in place.
        if (gSelect != nullptr) gSelect->DeSelect(1);
        return false;
    }
    const SelectInfoStruct& first = gSelect->Record(0);
    FaToolsData.solidId = first.partCount > 0 && first.partIds != nullptr ? first.partIds[0] : 0;
    FaToolsData.faceIds.Reset();
    if (FA_SelectionHoldsExplorerFaces()) {
        // A feature picked in the design explorer: its own faces, whatever
        // part ids the selection shows of it (its edges).
        for (long face : gSelect->faceIds) FaToolsData.faceIds.Add(reinterpret_cast<void*>(face));
    } else if (gSelect->Count() > 1) {
        // With several records each one contributes its first part id; a single record, handled
        // below, contributes its whole part list. Three records of one part and one record of
        // three parts therefore both give three faces.
        for (long i = 0; i < gSelect->Count(); ++i) {
            const SelectInfoStruct& r = gSelect->Record(i);
            if (r.partCount > 0 && r.partIds != nullptr) FaToolsData.faceIds.Add(reinterpret_cast<void*>(r.partIds[0]));
        }
    } else {
        for (long k = 0; k < first.partCount && first.partIds != nullptr; ++k)
            FaToolsData.faceIds.Add(reinterpret_cast<void*>(first.partIds[k]));
    }
    // A feature without faces cannot be repeated: refused, not attempted.
    if (FaToolsData.faceIds.Count() == 0) {
        DLG_MessageBox(ISTR_Text(kNoFaces).c_str(), kErrorTitle, MSGBOX_OK);
        return false;
    }
    return true;
}

bool FA_TakeSelectedFeature()
{
    FaToolsData.create = true;
    EntData* first = gSelect != nullptr && gSelect->Count() > 0 ? gSelect->Record(0).ent : nullptr;
    FA_SetParent(first != nullptr ? SOLIDU_GetLastHistory(first, 0, 1, 0) : nullptr);
    return _GetSelectedFacesIds();
}

bool _FA_Create_Spec(SolidClass* pattern)
{
    EntData* parent = FA_Parent();
    if (pattern == nullptr) return false;
    if (parent == nullptr || FaToolsData.faceIds.Count() == 0) {
        // This function takes over the pattern: without a parent or faces it is freed here, and
        // after a failed build it stays in the list marked deleted. In both cases the caller must
        // not go on using its pointer once false is returned.
        delete pattern;
        return false;
    }
    LINK_AddPCLink(parent, pattern, kLinkSolidFeatureArray, 0, kParentLinkClass);
    FaSlots(*pattern).sourcePartId() = static_cast<int32_t>(FaToolsData.solidId);
    // The list stores pointers, so the face ids travel through it as pointer values. They are cast
    // back here and must never be dereferenced.
    for (long i = 0; i < FaToolsData.faceIds.Count(); ++i) {
        const long face = reinterpret_cast<long>(FaToolsData.faceIds.Data(i));
        pattern->SetMiscClass(kFaFaceRecord, face, face, 0);
    }
    if (thelist != nullptr) thelist->Insert(pattern);
    // The build needs the parent link, the part id and the face records, so these are in place
    // before it. Undo records are written after it succeeds, which leaves a failed pattern with
    // none to take back.
    if (pattern->Regen() == 0) {
        LINK_RemoveLinks(pattern, 0, 0);
        pattern->SetDeleted(kDeletedFailed);
        return false;
    }
    SOLIDU_PushDownLinksFonts(parent, pattern);
    pattern->Undo(UNDO_REMOVE, kAdded);
    parent->Undo(UNDO_FLAG, kParentFlag);
    pattern->DrawAllWindows(1);
    return true;
}

EntData* _FA_Prepare_Etalon()
{
    // Being centred on the origin, the sample ends up exactly where the transform carries the
    // origin.
    auto* sample = new SphereClass(Pt3D(0, 0, 0), kSampleRadius);
    sample->Regen();
    // The frame it keeps carries every transform of the run, a mirror's too,
    // to the feature.
    SOLIDU_MakeSample(sample);
    if (thelist != nullptr) thelist->Insert(sample);
    sample->Undo(UNDO_REMOVE, kAdded);
    // Selecting the sample alone matters later: _FA_Create gathers its places from the selection,
    // so an entity left selected from before would become a place too.
    if (gSelect != nullptr) gSelect->SelectOne(sample, 1, 1, 1);
    FaToolsData.pEtalon = sample;
    return sample;
}

bool _FA_Create(EntData* sample)
{
    EntData* parent = FA_Parent();
    if (parent == nullptr || FaToolsData.faceIds.Count() == 0) return false;
    std::vector<EntData*> places;
    if (sample != nullptr) places.push_back(sample);
    // After a copy the sample is passed in and the selection adds the copies, so one copy gives
    // two places. After a move no sample is passed and the moved one arrives through the
    // selection, giving one. The search keeps an entity that comes both ways from being linked
    // twice.
    for (long i = 0; gSelect != nullptr && i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e != nullptr && std::find(places.begin(), places.end(), e) == places.end()) places.push_back(e);
    }
    auto* pattern = new SolidClass;
    pattern->m_flags.subType = FA_SubKindBySamples;
    LINK_AddPCLink(parent, pattern, kLinkSolidFeatureArray, 0, kParentLinkClass);
    FaSlots slots(*pattern);
    slots.sourcePartId() = static_cast<int32_t>(FaToolsData.solidId);
    slots.count(0) = xopt;
    for (long i = 0; i < FaToolsData.faceIds.Count(); ++i) {
        const long face = reinterpret_cast<long>(FaToolsData.faceIds.Data(i));
        pattern->SetMiscClass(kFaFaceRecord, face, face, 0);
    }
    for (EntData* place : places) {
        place->m_flags.SetSubType(FA_SubKindSample);
        LINK_AddPCLink(place, pattern, kLinkFeatureArrayLocation, 0, kPlaceLinkClass);
    }
    if (thelist != nullptr) thelist->Insert(pattern);
    if (pattern->Regen() == 0) {
        LINK_RemoveLinks(pattern, 0, 0);
        pattern->SetDeleted(kDeletedFailed);
        // The places are useless without a pattern, so they are marked deleted with it. The run's
        // pointer to the sample is cleared before the command is undone, so that it cannot refer
        // to an entity the undo took away.
        for (EntData* place : places) {
            place->SetDeleted(kDeletedFailed);
            place->DrawAllWindows(1);
        }
        FaToolsData.pEtalon = nullptr;
        XFORM_UndoOpenCommand();
        return false;
    }
    SOLIDU_PushDownLinksFonts(parent, pattern);
    pattern->Undo(UNDO_REMOVE, kAdded);
    parent->Undo(UNDO_FLAG, kParentFlag);
    pattern->DrawAllWindows(1);
    // The run's sample belongs to the pattern now; no pointer to it
    // outlives the command.
    EntData* etalon = FaToolsData.pEtalon;
    FaToolsData.pEtalon = nullptr;
    if (etalon != nullptr && std::find(places.begin(), places.end(), etalon) != places.end())
        etalon->SetOwnerKind(kOwnedPlace);
    return true;
}

short XFORM_TransformQueue(const Matrix4& matrix, short copy)
{
    if (!FaToolsData.create) {
        Update_gXFormQList();
        return TransformList(&gXFormQList, matrix, copy, 0, nullptr);
    }
    // One pattern a run: the tool ends after it.
    NewOption = 1;
    // The sample is made and selected before the queue is refreshed, so that the transform works
    // on the sample and not on the solid whose feature was picked.
    EntData* sample = _FA_Prepare_Etalon();
    Update_gXFormQList();
    const short result = TransformList(&gXFormQList, matrix, copy, 1, nullptr);
    // When the transform does not complete, no pattern is attempted and its result goes back
    // unchanged to the caller, who holds the open command.
    if (result != XFORM_Done) return result;
    return _FA_Create(copy != 0 ? sample : nullptr) ? XFORM_Done : XFORM_Failed;
}
