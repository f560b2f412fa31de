// The skin and stitch tools, their Option-key hooks and their options.
#include "tools/solids/skin_stitch_tools.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/solid_tool_support.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/stitch_options_dialog.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// Sub-types that mark a solid as a skin or as a stitch; each is set before the solid's first
// Regen.
constexpr unsigned char kSkin = 224, kFromFaces = 223;
// Texts: the skin's undo name, the note of too many sections and its
// title, the instructions; the stitch's undo name, instruction, notes and
// the undo name of the open edges shown.
constexpr unsigned kUndoSkin = 1176, kTooManyTitle = 1260, kTooMany = 3366, kPickSections = 1261,
                   kPickGuides = 4034;
constexpr unsigned kUndoStitch = 1177, kPickStitch = 1263, kStitchTitle = 4953, kStitchOpen = 4952,
                   kStitchOpenShown = 4954, kStitchFailed = 4955, kUndoOpenEdges = 3367;
// A curve whose ends lie closer than this is a closed section.
constexpr double kClosedSection = 0.0001;
// A stored draft angle is the angle plus a whole turn: above 180 marks the
// draft as on.
constexpr double kDraftMark = 360;
// The closed skin's mode word; it needs more than two sections.
constexpr short kClosedSkin = 2;
// Deleted by the program (kept for undo), derived (owned by the document).
constexpr unsigned char kDeletedBySystem = 2, kDerived = 1;
// Alert kinds: a note with OK; OK and Cancel.
constexpr short kNote = 1, kOkCancel = 2;
// The dialogs' modes: a plain skin and one with guide curves.
constexpr short kPlainSkin = 0, kGuideSkin = 1;

// Both skin hooks edit this one record in place, and skinValues reads it when a skin is built, so
// a change made in the dialog reaches skins built afterwards and not those already in the
// document.
SolidSkinOptions gSkin;
// True while the stitch dialog is up. The stitch hook stays installed during that time, so this
// flag is what turns a second tap away.
bool gStitchDialogBusy = false;

using soltools::deselectAll;
using soltools::optionState;
using soltools::setOptionHook;
using soltools::text;

// Copies the selection into a vector, so callers can deselect and still hold what was picked. List
// entries that give no entity are skipped, so the result can be empty even after a pick.
std::vector<EntData*> selected()
{
    std::vector<EntData*> out;
    qozList list;
    ENTSel_MakeQList(nullptr, 1, &list);
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i)) out.push_back(e);
    return out;
}

// The links go first, then the object is marked as deleted. It is not freed here, so a pointer to
// it stays valid after the call.
void removeFromDocument(EntData* e)
{
    LINK_RemoveLinks(e, 0, 0);
    e->SetDeleted(kDeletedBySystem);
}

// Compares the points at parameters 0 and 1. An object that is not a curve, or a curve whose ends
// cannot be computed, counts as not open and so passes through as a section of its own.
bool isOpenCurve(EntData* e)
{
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr) return false;
    Pt3D start, end;
    if (curve->CalcOnePoint(1, 0.0, &start, nullptr) == 0 || curve->CalcOnePoint(1, 1.0, &end, nullptr) == 0)
        return false;
    // A gap of 0.00005 is closed; a gap of exactly 0.0001 is already open.
    return Pt3D(end - start).length() >= kClosedSection;
}

// The advanced skin dialog over the skin's options. The draft angles go in
// and come back as the doubles they are: a skin whose draft was 12.7
// degrees keeps 12.7 when the dialog is closed with OK.
void runSkinDialog(short mode) { ADVSKIN_EditOptions(gSkin, mode); }

// A hook acts once per tap: when the Option key has just been released.
short skinHook(short code, short mode, short (*self)(short))
{
    // The hook is off while the dialog runs, so another tap cannot open a second one. It goes back
    // on whether or not a dialog was shown.
    setOptionHook(nullptr);
    if (code == 0 && optionState() == -1) runSkinDialog(mode);
    setOptionHook(self);
    return 1;
}

// Writes the options into the slots of the solid's data, which has to happen before Regen. The
// section count is the one left after chaining, not the number of objects picked.
void skinValues(SolidClass& s, long sections, bool guides)
{
    const SolidSkinOptions& o = gSkin;
    SolidStruct& d = s.data;
    d.values[0] = o.gArcLenParam != 0 ? 1 : 0;
    d.values[1] = o.gMinimizeTwist != 0 ? 1 : 0;
    d.values[2] = o.gAutoAlignSections != 0 ? 1 : 0;
    d.values[3] = o.gSimplifySurf != 0 ? 1 : 0;
    // Three sections with the option on give mode 2; two sections give 0 whatever the option says.
    d.options[1] = o.gCloseLastWithFirst != 0 && sections > 2 ? kClosedSkin : 0;
    if (o.gUseDraft != 0) {
        // A draft of 12.7 is stored as 372.7. A draft of 0 is stored as 360, which still reads as
        // on; with the option off both slots are left untouched.
        d.values[4] = o.gDraftStart + kDraftMark;
        d.values[5] = o.gDraftEnd + kDraftMark;
    }
    d.values[6] = o.gSkinPerp != 0 ? 1 : 0;
    d.firstRefId = static_cast<int32_t>(d.values[0]);
    d.options[0] = guides ? 1 : 0;
}

} // namespace

SolidSkinOptions& SOLIDSKIN_Options() { return gSkin; }
void SOLIDSKIN_ResetOptions() { gSkin = SolidSkinOptions{}; }

// Each hook hands itself to skinHook, so that the same hook, with its own dialog mode, is put back
// after the tap.
short SolidSkinOptionsCallback(short code) { return skinHook(code, kPlainSkin, SolidSkinOptionsCallback); }
short SolidSkinWithGuideOptionsCallback(short code)
{
    return skinHook(code, kGuideSkin, SolidSkinWithGuideOptionsCallback);
}

// Walks the picks in order. Anything but an open curve goes straight into the result; an open
// curve is chained with the picks from its own place onwards, and the group made from that chain
// takes its place. The caller has to keep groupsMade, as it is the record of which groups to take
// out again if no skin results.
std::vector<EntData*> SOLIDSKIN_PrepareSections(const std::vector<EntData*>& picked, std::vector<EntData*>& groupsMade)
{
    std::vector<EntData*> sections;
    for (size_t i = 0; i < picked.size(); ++i) {
        EntData* e = picked[i];
        if (!isOpenCurve(e)) {
            sections.push_back(e);
            continue;
        }
        // Earlier picks are left out, because they have already been dealt with.
        qozList rest, chains;
        for (size_t k = i; k < picked.size(); ++k) rest.Add(picked[k]);
        short count = 0;
        PROF_SortAllCurveChains(&rest, &chains, &count, 0);
        auto* first = count > 0 ? static_cast<qozList*>(chains.Data(0)) : nullptr;
        // The chain must hold the open curve itself: a chain of later
        // sections alone is theirs to start.
        bool holdsCurve = false;
        for (long k = 0; first != nullptr && k < first->Count(); ++k) holdsCurve |= LINK_ListEntity(first, k) == e;
        // When any of these tests fails the curve adds nothing to the sections, so the result can
        // be shorter than the picks; SOLIDSKIN_Build therefore counts the sections again.
        if (first != nullptr && holdsCurve && thelist != nullptr) {
            auto* group = new (std::nothrow) GroupClass();
            if (group != nullptr) {
                group->SetOwnerKind(kDerived);
                thelist->Insert(group);
                for (long k = 0; k < first->Count(); ++k) GROUP_AddMember(group, LINK_ListEntity(first, k));
                // Regenerated once, after all the chain's curves have joined.
                group->Regen();
                groupsMade.push_back(group);
                sections.push_back(group);
                i += static_cast<size_t>(std::max<long>(first->Count() - 1, 0));
            }
        }
        // A pass that found no chain leaves an empty list past the count.
        PROF_FreeCurveChains(&chains);
    }
    return sections;
}

// Chains the picks, links them as parents, regenerates the skin and only then puts it into the
// document and the undo list. Each failure after chaining also drops the chain groups.
SolidClass* SOLIDSKIN_Build(const std::vector<EntData*>& picked, const std::vector<EntData*>& guides)
{
    // This limit and the next apply to the picked objects before chaining, so sixty open curves
    // are refused even if they would join into four chains.
    if (picked.size() < 2 || thelist == nullptr) return nullptr;
    if (static_cast<long>(picked.size()) > kSkinMaxSections) {
        SYS_AlertDialog(kNote, text(kTooMany).c_str(), text(kTooManyTitle).c_str());
        return nullptr;
    }
    std::vector<EntData*> groups;
    const std::vector<EntData*> sections = SOLIDSKIN_PrepareSections(picked, groups);
    // The chain groups belong to this skin alone: without it they go.
    auto dropGroups = [&groups] {
        for (EntData* g : groups) {
            // The curves leave the group free again.
            qozList members;
            static_cast<GroupClass*>(g)->Members(members);
            // Only curves still marked as group members are set free; a member with another owner
            // kind keeps it.
            for (long k = 0; k < members.Count(); ++k)
                if (EntData* m = LINK_ListEntity(&members, k); m != nullptr && m->m_flags.ownerKind == OWNER_GroupMember)
                    m->SetOwnerKind(0);
            removeFromDocument(g);
        }
    };
    // Chaining can leave fewer than two sections: two open curves that join become one group. That
    // case and a failed allocation both end in the null branch below.
    auto* skin = sections.size() >= 2 ? new (std::nothrow) SolidClass() : nullptr;
    if (skin == nullptr) {
        dropGroups();
        return nullptr;
    }
    skin->m_flags.SetSubType(kSkin);
    skinValues(*skin, static_cast<long>(sections.size()), !guides.empty());
    // Sections are linked in the order of the picks. Guides get a link type of their own, and both
    // sets are in place before Regen runs.
    for (EntData* s : sections) LINK_AddPCLink(s, skin, LINK_SOLID_SECTION, 0, LINK_CLASS_ORDINARY);
    for (EntData* g : guides) LINK_AddPCLink(g, skin, LINK_SOLID_GUIDECURVE, 0, LINK_CLASS_ORDINARY);
    // The skin is not in the document yet, so it can be unlinked and deleted outright. Once it has
    // been inserted, a failure has to go through removeFromDocument instead.
    if (skin->Regen() <= 0) {
        LINK_RemoveLinks(skin, 0, 0);
        delete skin;
        dropGroups();
        return nullptr;
    }
    thelist->Insert(skin);
    if (GEI_GetEntity(skin) == nullptr) {
        removeFromDocument(skin);
        dropGroups();
        return nullptr;
    }
    // The command is opened only after the skin has succeeded, so a failed attempt leaves no entry
    // in the undo list.
    if (undo != nullptr) undo->InitList(text(kUndoSkin).c_str(), 1);
    skin->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    skin->DrawAllWindows(1);
    return skin;
}

// Each pass of the loop picks sections, then guides if asked for, and builds one skin. A pick that
// gives nothing clears the selection and starts over from the sections.
void SolidSkinUIO(short withGuides)
{
    if (gSelect == nullptr) return;
    while (NewOption == 0) {
        SelectStruct request = gSelect->defaults;
        request.minCount = 2;
        request.addSketchSolids = 1;
        ENTSEL_SetMask(request.typeMask, 1, 3);
        ENTSEL_SetMask(request.typeMask, ENT_POLYGON, 1);
        ENTSEL_SetMask(request.typeMask, ENT_GROUP, 1);
        setOptionHook(withGuides != 0 ? SolidSkinWithGuideOptionsCallback : SolidSkinOptionsCallback);
        DLGC_PromptMessage(kPromptInstruction, 0, text(kPickSections).c_str());
        const bool picked = gSelect->GetSelect(request, 1, false);
        // Another tool may have been chosen while the pick was waiting, so the tool leaves before
        // building anything from it.
        if (NewOption != 0) break;
        std::vector<EntData*> sections = selected();
        if (!picked || sections.empty()) {
            deselectAll();
            continue;
        }
        std::vector<EntData*> guides;
        // With a count outside two to fifty no guides are asked for; SOLIDSKIN_Build then turns
        // the sections down, with its note if there are too many.
        if (withGuides != 0 && sections.size() >= 2 && static_cast<long>(sections.size()) <= kSkinMaxSections) {
            // The section pick is already held in the vector. Clearing the selection here keeps
            // the sections from being read back as guides.
            deselectAll();
            SelectStruct guideRequest = request;
            guideRequest.minCount = 1;
            ENTSEL_SetMask(guideRequest.typeMask, 1, 3);
            DLGC_PromptMessage(kPromptInstruction, 0, text(kPickGuides).c_str());
            const bool guided = gSelect->GetSelect(guideRequest, 1, false);
            if (NewOption != 0) break;
            guides = selected();
            if (!guided || guides.empty()) {
                deselectAll();
                continue;
            }
        }
        SolidClass* skin = SOLIDSKIN_Build(sections, guides);
        deselectAll();
        if (skin != nullptr) QBAR_Hilite(skin);
    }
    // Without this, a tap of Option would still open the skin dialog after the tool has ended.
    setOptionHook(nullptr);
}

// ---- Stitching

void SOLIDSTITCH_ResetOptions()
{
    SolidToolValues& v = SOLIDTOOLS_Values();
    // Only the two gap sizes depend on the unit. The other tools' values in the shared record are
    // left as they are.
    const SolidToolValues start = SOLIDTOOLS_StartUpValuesOf(PREFS_DocumentUnit());
    v.gMaxStitchGapSize = start.gMaxStitchGapSize;
    v.gMaxHealGapSize = start.gMaxHealGapSize;
    v.gSimplifyStitch = 0;
    v.gUseTolerantEdges = 1;
    v.gCheckVolume = 1;
}

short SolidStitchOptions(short code)
{
    if (code != 0 || gStitchDialogBusy || optionState() != -1) return 1;
    // The inner block destroys the dialog before the flag is cleared, so the guard covers the
    // dialog's whole life.
    gStitchDialogBusy = true;
    SolidToolValues& v = SOLIDTOOLS_Values();
    {
        qozStitchOptsDlgC dialog(0, 1);
        dialog.SetMaxStitchGapSize(v.gMaxStitchGapSize);
        dialog.SetMaxHealGapSize(v.gMaxHealGapSize);
        dialog.SetSimplifyToAnalytics(v.gSimplifyStitch);
        dialog.SetUseTolerantEdges(v.gUseTolerantEdges);
        dialog.SetVolumeCheck(1);
        // The dialog works on copies, so any result other than 1 leaves the stitch options
        // unchanged.
        if (dialog.Manage() == 1) {
            v.gMaxStitchGapSize = dialog.GetMaxStitchGapSize();
            v.gMaxHealGapSize = dialog.GetMaxHealGapSize();
            v.gSimplifyStitch = dialog.GetSimplifyToAnalytics();
            v.gUseTolerantEdges = dialog.GetUseTolerantEdges();
            v.gCheckVolume = dialog.GetVolumeCheck();
        }
    }
    gStitchDialogBusy = false;
    return 1;
}

// Reads the current selection anew at each call, so the selection must stay the same between the
// linking call and the undo call for both to cover the same objects. A null solid gives 0 in
// either mode.
short CheckSelects(short mode, SolidClass* solid)
{
    if (solid == nullptr) return 0;
    short count = 0;
    bool first = true;
    for (EntData* e : selected()) {
        // The first selected object gives its layer and pen even if its type is one that is then
        // skipped.
        if (mode == 1 && first) ENTU_CopyLayerFonts(e, solid);
        first = false;
        const EntType type = e->m_flags.type;
        if (type != ENT_MESH && type != ENT_FREEFORM_SURFACE && type != ENT_SOLID && type != ENT_GROUP) continue;
        ++count;
        if (mode == 1)
            LINK_AddPCLink(e, solid, LINK_SOLID_SURFACE, 0,
                           type == ENT_SOLID ? LINK_CLASS_HISTORY : LINK_CLASS_ORDINARY);
        else
            e->Undo(UNDO_FLAG, 2);
    }
    return count;
}

namespace {

// The open edges and bad faces of an open stitch, as red selected objects
// that one undo takes away again.
void showOpenEdges(SolidClass* solid)
{
    // Cleared first, so that the selection ends up holding just the objects found.
    deselectAll();
    qozList found;
    GEI_GetFreeEdges(solid, &found);
    GEI_CheckBadFaces(solid, &found);
    // Checked before the undo command is opened, so finding nothing leaves no empty command.
    if (found.Count() == 0 || thelist == nullptr) return;
    if (undo != nullptr) undo->InitList(text(kUndoOpenEdges).c_str(), 1);
    for (long i = 0; i < found.Count(); ++i) {
        EntData* e = LINK_ListEntity(&found, i);
        if (e == nullptr) continue;
        thelist->Insert(e);
        e->Undo(UNDO_REMOVE, 0);
        e->Color(255, 0, 0);
        if (gSelect != nullptr) gSelect->SelectOne(e, 0, 1, 1);
        e->DrawAllWindows(1);
    }
    if (undo != nullptr) undo->CloseList();
}

} // namespace

// Unlike the skin, the solid enters the document before Regen, marked as derived, so both the
// failed and the open result are undone with removeFromDocument and not with delete. A closed
// result drops the derived mark and becomes an object of its own.
short SOLIDSTITCH_Build()
{
    if (thelist == nullptr) return 0;
    const SolidToolValues& v = SOLIDTOOLS_Values();
    auto* solid = new (std::nothrow) SolidClass();
    if (solid == nullptr) return 0;
    solid->m_flags.SetSubType(kFromFaces);
    SolidStruct& d = solid->data;
    d.options[0] = v.gSimplifyStitch;
    d.options[1] = 1;
    // Cleared before Regen and tested after it: a 1 found there means the stitch closed. The
    // reference d looks at the solid's own data, so it sees the change.
    d.options[2] = 0;
    d.options[3] = v.gUseTolerantEdges;
    d.values[0] = v.gMaxStitchGapSize;
    d.values[1] = 1.0;
    d.values[2] = v.gMaxHealGapSize;
    // Stored the other way round: with the volume check on the slot holds 0, with it off 1.
    d.values[3] = v.gCheckVolume != 0 ? 0.0 : 1.0;
    const std::vector<EntData*> parents = selected();
    CheckSelects(1, solid);
    thelist->Insert(solid);
    solid->SetOwnerKind(kDerived);
    if (solid->Regen() <= 0) {
        SYS_AlertDialog(kNote, text(kStitchFailed).c_str(), text(kStitchTitle).c_str());
        removeFromDocument(solid);
        return 0;
    }
    if (d.options[2] == 1 && GEI_GetEntity(solid) != nullptr) {
        solid->SetOwnerKind(0);
        // One command holds both the new solid and the state of its parents, so a single undo
        // reverts the two together. CheckSelects in mode 2 has to run while this list is open.
        if (undo != nullptr) undo->InitList(text(kUndoStitch).c_str(), 1);
        solid->Undo(UNDO_REMOVE, 0);
        CheckSelects(2, solid);
        if (undo != nullptr) undo->CloseList();
        // The solid takes the highest resolution among the picked objects and at least 1: parents
        // at 2 and 4 give 4.
        short resolution = 1;
        for (EntData* p : parents) {
            p->DrawAllWindows(4);
            resolution = std::max(resolution, p->GetResolution());
        }
        solid->SetResolution(static_cast<unsigned char>(resolution));
        solid->SetSelectFaces();
        solid->DrawAllWindows(1);
        return 1;
    }
    if (SYS_AlertDialog(kOkCancel, text(kStitchOpen).c_str(), text(kStitchTitle).c_str()) == 1) {
        SYS_AlertDialog(kNote, text(kStitchOpenShown).c_str(), text(kStitchTitle).c_str());
        // Must come before the solid is removed below, since the edges and faces are found from
        // it.
        showOpenEdges(solid);
    } else {
        deselectAll();
    }
    removeFromDocument(solid);
    return 2;
}

void SolidSurfaceUIO()
{
    // The options are reset each time the tool starts, so changes made in the dialog last until
    // then, whereas the skin options last for the whole run. Strokes are off while the tool runs
    // and are turned on again at the end.
    if (NewOption == 0) {
        SOLIDSTITCH_ResetOptions();
        if (globals != nullptr) globals->strokesEnabled = 0;
        setOptionHook(SolidStitchOptions);
    }
    while (NewOption == 0 && gSelect != nullptr) {
        DLGC_PromptMessage(kPromptInstruction, 0, text(kPickStitch).c_str());
        SelectStruct request = gSelect->defaults;
        request.minCount = 1;
        ENTSEL_SetMask(request.typeMask, ENT_FREEFORM_SURFACE, 3);
        ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
        ENTSEL_SetMask(request.typeMask, ENT_GROUP, 1);
        ENTSEL_SetMask(request.typeMask, ENT_MESH, 1);
        const bool picked = gSelect->GetSelect(request, 1, false);
        if (NewOption != 0) break;
        if (!picked || gSelect->Count() == 0) {
            deselectAll();
            continue;
        }
        // Nothing is deselected here after the build, so the red edges and faces of an open result
        // are not cleared by this loop before the next prompt.
        SOLIDSTITCH_Build();
    }
    setOptionHook(nullptr);
    if (globals != nullptr) globals->strokesEnabled = 1;
}
