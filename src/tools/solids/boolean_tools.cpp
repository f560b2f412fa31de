// Union, subtraction, intersection, split and trim of solids; the trim
// arrows; decals moved with the bodies they hang on.
#include "tools/solids/boolean_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/msglog.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/markers.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/plane_surface.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/solid_picks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

// Builds new solids out of picked ones: union, subtraction, intersection, split and trim. Each
// tool collects its objects through the shared selection, makes a result solid, links the picked
// objects to it as parents and lets Regen compute the shape from those links. A result that holds
// is recorded for undo and its parents are hidden rather than deleted, while one that fails is
// unlinked and marked deleted. The subtraction and trim tools also hook the Option key while they
// run, and their callbacks pass the user's choice on through the globals below, which the tools
// read when they build the result.
short gCurveFlip = 0;
// The sweep direction of the current trim turn, kept at the length it was given. It is global
// because the Option callback must redraw the arrows with the same direction while the pick for
// the solid is still waiting.
Pt3D gFlipSweepDirection(0, 0, 0);
// 1 sweeps along the view and 2 along two clicked points. The value is bound to the remembered
// tool options, so it can arrive from an earlier session.
int16_t gTrimSweepOption = 1;
// Nonzero leaves the subtraction's tools visible and their decals in place. It is cleared at the
// start of each subtraction, so a choice made in one never carries into the next.
short gBoolKeepTool = 0;

namespace {

// The last Option key state that KeepToolCallback acted on. -2 differs from the released state
// (-1) and from no state (0), and each tool pick starts from it again.
long lastKeepID = -2;

// Strings of the tools: instructions, questions, alerts and undo names.
constexpr unsigned kUnionTarget = 1145, kUnionTools = 3053, kNoInterference = 1146, kUnionTitle = 1147,
                   kUnionUndo = 1148;
constexpr unsigned kSubtractTarget = 1149, kSubtractTools = 3054, kSubtractTitle = 1150, kSubtractUndo = 1151;
constexpr unsigned kIntersectPick = 1152, kIntersectTitle = 1153, kIntersectUndo = 1154, kThreeSolids = 5322;
constexpr unsigned kSplitSolid = 1236, kSplitter = 1237, kSplitUndo = 1167;
constexpr unsigned kTrimHelp = 4608, kTrimTwoPoints = 4607, kTrimCutter = 4599, kTrimCutterEdit = 4600,
                   kTrimSolid = 4609, kTrimUndo = 4601, kTrimFlipUndo = 4606;
constexpr unsigned kEmptyTargetGroup = 6366;
constexpr unsigned char kTrimMenu = 29;
constexpr unsigned char kUnion = 200, kSubtraction = 201, kIntersection = 202, kSplitPiece = 204,
                        kSplitContainer = 205, kShave = 228;
constexpr short kUndoOneFlag = 5, kUndoNew = 3, kUndoSolidData = 6;
constexpr short kHiddenFlag = 2;
constexpr unsigned char kDeletedBySystem = 2;
constexpr unsigned char kDecalClass = 3;
constexpr double kChainTolerance = 1e-4;
constexpr long kMostTools = 1000;

// Ends every path of the tools, early exits included, so that a following pick does not start with
// records left from this one.
void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// OK (true) or Cancel to going on with bodies that do not touch.
bool goOnApart(unsigned title)
{
    return SYS_AlertDialog(2, ISTR_Text(kNoInterference).c_str(), ISTR_Text(title).c_str()) == 1;
}

// Takes back a result that could not be used. The links go first, so the parents do not keep a
// deleted solid as their child. Nothing is recorded for undo here.
void discard(SolidClass* solid)
{
    LINK_RemoveLinks(solid, 0, 0);
    solid->SetDeleted(kDeletedBySystem);
}

bool isGroup(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_GROUP; }

// The picked objects, once each, in selection order.
std::vector<EntData*> pickedObjects()
{
    qozList list;
    ENTSel_MakeQList(nullptr, 1, &list);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i)
        if (auto* e = static_cast<EntData*>(list.Data(i)); std::find(out.begin(), out.end(), e) == out.end())
            out.push_back(e);
    return out;
}

// The solids and surfaces a group stands for (the object itself otherwise).
std::vector<EntData*> membersOf(EntData* e)
{
    std::vector<EntData*> out;
    if (!isGroup(e)) {
        out.push_back(e);
        return out;
    }
    qozList list;
    GetGroupList(e, &list);
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

// Runs MoveDecals for every solid the object stands for. Members that are not solids, such as
// free-form surfaces, are passed over by the cast. MoveDecals saves links for undo, so the callers
// open their undo command before calling this.
void moveDecalsOf(EntData* from, SolidClass* to)
{
    for (EntData* e : membersOf(from))
        if (auto* s = dynamic_cast<SolidClass*>(e)) MoveDecals(s, to);
}

// The target pick of union and subtraction: one solid or group, each pick
// replacing the previous; then the tools, the target kept selected.
SelectStruct targetRequest()
{
    SelectStruct r = SOLIDTOOLS_OneSolidRequest(PICK_PART_OBJECTS);
    ENTSEL_SetMask(r.typeMask, ENT_GROUP, 1);
    return r;
}

// Starts from the target's request and widens it: free-form surfaces are allowed too, and Shift
// adds up to kMostTools records. keepSelected leaves the target in the selection, which is why the
// callers look for the first tool in record 1 and not in record 0.
SelectStruct toolRequest(const SelectStruct& target)
{
    SelectStruct r = target;
    ENTSEL_SetMask(r.typeMask, ENT_FREEFORM_SURFACE, 1);
    r.selectLevel = 2;
    r.keepSelected = 1;
    r.maxCount = kMostTools;
    r.shiftExtends = 1;
    return r;
}

// Target and tools: false (nothing picked, no tool, or the target picked
// again as a tool) builds nothing.
bool pickTargetAndTools(unsigned targetText, unsigned toolsText, EntData** target, std::vector<EntData*>* tools)
{
    if (gSelect == nullptr || thelist == nullptr) return false;
    SelectStruct first = targetRequest();
    primtools::instruct(targetText);
    if (!gSelect->GetSelect(first, 1, false) || NewOption != 0 || gSelect->Count() == 0)
        return false;
    *target = gSelect->Record(0).ent;
    SelectStruct more = toolRequest(first);
    primtools::instruct(toolsText);
    // The target still occupies record 0, so one tool makes at least two records. With records A,
    // B, C, B the target is A and the tools become B and C, because pickedObjects drops the repeat
    // and the loop below drops the target.
    if (!gSelect->GetSelect(more, 1, false) || NewOption != 0 || gSelect->Count() < 2) return false;
    if (gSelect->Record(1).ent == *target) return false;
    for (EntData* e : pickedObjects())
        if (e != *target) tools->push_back(e);
    return !tools->empty();
}

// Decides how the target is linked to the result. A target already related to a tool gets the
// plain link class 1, as the tools do, instead of the history link, and its decals are then moved
// explicitly.
bool relatedToAny(EntData* target, const std::vector<EntData*>& tools)
{
    for (EntData* t : tools)
        if (LINK_ObjectsRelated(target, t) != 0) return true;
    return false;
}

} // namespace

// Unites one target with any number of tools into a single result. The undo command is opened only
// after the result is rebuilt and accepted, so a cancelled or failed union leaves no entry in the
// undo list.
void SolidUnionUIO()
{
    EntData* target = nullptr;
    std::vector<EntData*> tools;
    if (!pickTargetAndTools(kUnionTarget, kUnionTools, &target, &tools)) {
        deselectAll();
        return;
    }
    // A group target stands for its members: an empty one has nothing to
    // unite with.
    std::vector<EntData*> targetMembers = membersOf(target);
    // Only a group can give an empty list here, since membersOf returns any other object as its
    // own single member. The check must stay ahead of targetMembers.front() below, which needs at
    // least one element.
    if (isGroup(target) && targetMembers.empty()) {
        MSGLOG_AddErrorMsg("GetGroupList.QTY == 0", "cad_entities/solids/soliduio", 0);
        DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(kEmptyTargetGroup).c_str());
        deselectAll();
        return;
    }
    // A group target counts as related whatever its tools are, so it never becomes the result's
    // history parent, and the decals of its members are moved by moveDecalsOf.
    const bool related = isGroup(target) || relatedToAny(target, tools);
    auto* result = new SolidClass;
    result->m_flags.SetSubType(kUnion);
    LINK_AddPCLink(target, result, LINK_SOLID_UNION, 0, related ? 1 : LINK_CLASS_HISTORY);
    for (EntData* t : tools) LINK_AddPCLink(t, result, LINK_SOLID_UNION, 0, 1);
    thelist->Insert(result);
    // The parent links must exist before this call, because Regen works from them. options[0] is 0
    // when the bodies do not touch; the question is asked only then, and only after a rebuild that
    // succeeded.
    if (result->Regen() <= 0 || (result->data.options[0] == 0 && !goOnApart(kUnionTitle))) {
        discard(result);
        deselectAll();
        return;
    }
    target->DrawAllWindows(0);
    for (EntData* t : tools) t->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(ISTR_Text(kUnionUndo).c_str(), 1);
    // For a single solid this is the target itself. For a group the first member supplies the
    // links and fonts that are handed to the result.
    EntData* first = targetMembers.front();
    SOLIDU_PushDownLinksFonts(first, result);
    if (related) moveDecalsOf(target, result);
    for (EntData* t : tools) moveDecalsOf(t, result);
    result->Undo(kUndoNew, 0);
    target->Undo(kUndoOneFlag, kHiddenFlag);
    for (EntData* t : tools) t->Undo(kUndoOneFlag, kHiddenFlag);
    if (undo != nullptr) undo->CloseList();
    result->DrawAllWindows(1);
    deselectAll();
}

// Subtracts all tools from each member of the target separately. A group of three solids cut by
// two tools gives up to three results, each linked to both tools, and the results that hold are
// put together in a new group. Unlike the union, the undo command is open during the whole loop,
// because results are recorded one by one.
void SolidSubtractUIO()
{
    gBoolKeepTool = 0;
    EntData* target = nullptr;
    std::vector<EntData*> tools;
    // The tools' pick ends with Option held or not: held keeps them.
    auto* saved = globals != nullptr ? globals->GetExecuteWhenOptionHit() : nullptr;
    bool picked = false;
    {
        if (gSelect != nullptr && thelist != nullptr) {
            SelectStruct first = targetRequest();
            primtools::instruct(kSubtractTarget);
            if (gSelect->GetSelect(first, 1, false) && NewOption == 0 &&
                gSelect->Count() > 0) {
                target = gSelect->Record(0).ent;
                SelectStruct more = toolRequest(first);
                primtools::instruct(kSubtractTools);
                // The reset comes before the hook is installed, so the first Option state seen
                // during this pick counts as new.
                lastKeepID = -2;
                if (globals != nullptr) globals->SetExecuteWhenOptionHit(KeepToolCallback);
                picked = gSelect->GetSelect(more, 1, false) && NewOption == 0 && gSelect->Count() >= 2 &&
                         gSelect->Record(1).ent != target;
                if (picked)
                    for (EntData* e : pickedObjects())
                        if (e != target) tools.push_back(e);
            }
        }
    }
    // The former hook comes back on every path before any result is built. From here on
    // gBoolKeepTool stays as the pick left it, also while goOnApart shows its question.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(saved);
    // An unfinished pick and an empty group both end up as an empty list, so the single check
    // below covers them. Nothing has been changed in the document by then.
    const std::vector<EntData*> targets = picked && !tools.empty() ? membersOf(target) : std::vector<EntData*>{};
    if (targets.empty()) {
        deselectAll();
        return;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(kSubtractUndo).c_str(), 1);
    qozList results;
    bool lastHeld = false, toolsHidden = false;
    for (EntData* t : targets) {
        const bool related = relatedToAny(t, tools);
        auto* result = new SolidClass;
        result->m_flags.SetSubType(kSubtraction);
        LINK_AddPCLink(t, result, LINK_SOLID_SUBTRACT, 0, related ? 1 : LINK_CLASS_HISTORY);
        for (EntData* tool : tools) LINK_AddPCLink(tool, result, LINK_SOLID_SUBTRACT, 0, 1);
        thelist->Insert(result);
        lastHeld = result->Regen() > 0 && (result->data.options[0] != 0 || goOnApart(kSubtractTitle));
        if (!lastHeld) {
            discard(result);
            continue;
        }
        SOLIDU_PushDownLinksFonts(t, result);
        if (related) moveDecalsOf(t, result);
        // The tools are shared by all targets, so they are hidden once, with the first result that
        // holds. If no target gives a result they stay visible. Their decals are deleted, not
        // moved to the result as in a union.
        if (gBoolKeepTool == 0 && !toolsHidden) {
            for (EntData* tool : tools) {
                for (EntData* m : membersOf(tool))
                    if (auto* s = dynamic_cast<SolidClass*>(m)) RemoveDecals(s);
                tool->DrawAllWindows(0);
                tool->Undo(kUndoOneFlag, kHiddenFlag);
            }
            toolsHidden = true;
        }
        result->Undo(kUndoNew, 0);
        results.Add(result);
        t->DrawAllWindows(0);
        result->DrawAllWindows(1);
    }
    if (lastHeld) {
        // The target is hidden once, after the loop. When it is a group this hides the group
        // object itself; inside the loop its members were only erased from the windows.
        target->Undo(kUndoOneFlag, kHiddenFlag);
        if (isGroup(target)) {
            if (GroupClass* group = GROUP_CreateFromList(results)) {
                thelist->Insert(group);
                group->Undo(kUndoNew, 0);
            }
        }
    }
    // Only a command this subtraction kept may be undone here.
    const short kept = undo != nullptr ? undo->CloseList() : 0;
    if (!lastHeld && kept != 0) UNDO_UndoCmd(1);
    deselectAll();
}

// Called on Option key changes during the tools' pick. With state 7 reported twice in a row, the
// first call sets the flag and shows the instruction, and the second does nothing because
// lastKeepID is already 7. State -1, the release, clears the flag.
short KeepToolCallback(short)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    if (state == -1) {
        gBoolKeepTool = 0;
    } else if (state != 0 && state != lastKeepID) {
        lastKeepID = state;
        DLGC_PromptMessage(kPromptInformation, 0, ISTR_Text(kSubtractTools).c_str());
        gBoolKeepTool = 1;
    }
    return 1;
}

// Takes both solids in one pick, so there is no separate target step. The order still matters: the
// first one picked supplies the links and fonts and, when the two are unrelated, is the history
// parent.
void SolidIntersectUIO()
{
    if (gSelect == nullptr || thelist == nullptr) return;
    SelectStruct r = gSelect->defaults;
    ENTSEL_SetMask(r.typeMask, ENT_SOLID, 3);
    // Whole solids: a click on a face or edge stands for its solid.
    r.pickParts = PICK_PART_OBJECTS;
    r.minCount = 2;
    r.maxCount = 2;
    r.shiftExtends = 0;
    primtools::instruct(kIntersectPick);
    if (!gSelect->GetSelect(r, 1, false) || NewOption != 0 || gSelect->Count() == 0) {
        deselectAll();
        return;
    }
    const std::vector<EntData*> picked = pickedObjects();
    // Records and distinct objects are both counted, so three records on two solids are refused as
    // well.
    if (gSelect->Count() >= 3 || picked.size() >= 3) {
        primtools::alert(kThreeSolids, kIntersectTitle);
        deselectAll();
        return;
    }
    // The same solid picked twice is one solid: nothing to intersect.
    if (picked.size() < 2) {
        deselectAll();
        return;
    }
    EntData* a = picked[0];
    EntData* b = picked[1];
    // Decided before the result is linked to either solid, since those new links would themselves
    // connect the two.
    const bool related = LINK_ObjectsRelated(a, b) != 0;
    auto* result = new SolidClass;
    result->m_flags.SetSubType(kIntersection);
    LINK_AddPCLink(a, result, LINK_SOLID_INTERSECT, 0, related ? 1 : LINK_CLASS_HISTORY);
    LINK_AddPCLink(b, result, LINK_SOLID_INTERSECT, 0, 1);
    const bool rebuilt = result->Regen() > 0;
    thelist->Insert(result);
    if (!rebuilt || (result->data.options[0] == 0 && !goOnApart(kIntersectTitle))) {
        discard(result);
        deselectAll();
        return;
    }
    a->DrawAllWindows(0);
    b->DrawAllWindows(0);
    if (undo != nullptr) undo->InitList(ISTR_Text(kIntersectUndo).c_str(), 1);
    SOLIDU_PushDownLinksFonts(a, result);
    if (related) moveDecalsOf(a, result);
    moveDecalsOf(b, result);
    a->Undo(kUndoOneFlag, kHiddenFlag);
    b->Undo(kUndoOneFlag, kHiddenFlag);
    result->Undo(kUndoNew, 0);
    if (undo != nullptr) undo->CloseList();
    result->DrawAllWindows(1);
    deselectAll();
}

// ---- Split

namespace {

// Pieces of a split, the kernel bodies the caller owns until given away.
struct Pieces {
    qozList bodies;
    // Frees whatever is still in the list when a split returns early, for example the single body
    // left when the cutter missed the solid. After a complete split the list has been emptied and
    // there is nothing to free.
    ~Pieces()
    {
        for (long i = 0; i < bodies.Count(); ++i) Delete(static_cast<BODY*>(bodies.Data(i)));
    }
};

} // namespace

// Splits the solid by one cutter; if several are given, the plane comes before the surface and the
// surface before the solid. It returns 1 after a split, and 0 before the solid is hidden or any
// result object is made. It records undo steps without opening a command, so the caller must wrap
// it in InitList and CloseList. The solid and the cutter become parents of a container, and each
// piece is a child of that container.
short SplitSolidWithSurface(SolidClass* solid, ASurfClass* surface, SurfClass* plane, SolidClass* splitter)
{
    if (solid == nullptr || thelist == nullptr) return 0;
    Pieces pieces;
    EntData* by = nullptr;
    if (plane != nullptr) {
        // A plane without a definition point is taken to pass through the origin, with its normal
        // unchanged.
        const Pt3D point = plane->GetNumDefPts() > 0 ? plane->GetPts(0) : Pt3D(0, 0, 0);
        GEI_SolidSplit(solid, point, plane->Plane().planeNormal, &pieces.bodies, 0, 0);
        by = plane;
    } else if (surface != nullptr) {
        GEI_SolidSplitSurface(solid, surface, &pieces.bodies);
        by = surface;
    } else if (splitter != nullptr) {
        SolidClass* container = SOLIDU_GetHistoryContainer(splitter, 0);
        if (container == nullptr) return 0;
        GEI_SolidSplitSolid(solid, container, 1, &pieces.bodies);
        by = container;
    }
    // One body means that the cutter did not divide the solid. The test stands before the first
    // change to the document, so the failure needs no clean-up here.
    if (by == nullptr || pieces.bodies.Count() < 2) return 0;
    solid->Undo(kUndoOneFlag, kHiddenFlag);
    solid->DrawAllWindows(0);
    auto* split = new SolidClass;
    split->m_flags.SetSubType(kSplitContainer);
    split->m_flags.ownerKind = 1;
    split->data.options[0] = 1;
    LINK_AddPCLink(solid, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(by, split, LINK_SOLID_SPLIT, 0, 1);
    thelist->Insert(split);
    split->Undo(kUndoNew, 0);
    for (long i = 0; i < pieces.bodies.Count(); ++i) {
        auto* piece = new SolidClass;
        piece->m_flags.SetSubType(kSplitPiece);
        thelist->Insert(piece);
        // From here the piece owns the kernel body, and the slot is cleared at once so that the
        // destructor of Pieces cannot delete a body that is in use.
        GEI_AssignBody(piece, static_cast<BODY*>(pieces.bodies.Data(i)), 0);
        pieces.bodies.Set(i, nullptr);
        LINK_AddPCLink(split, piece, LINK_SOLID_SPLIT, 0, 1);
        SOLIDU_CopyFont(solid, piece);
        piece->Undo(kUndoNew, 0);
        piece->Regen();
        piece->DrawAllWindows(1);
    }
    // Drops the cleared slots, which leaves the destructor with an empty list.
    pieces.bodies = qozList();
    return 1;
}

// Repeats until another tool or option is chosen. A pick that fails without such a choice just
// starts the round again at the solid.
void SolidSplitUIO()
{
    while (NewOption == 0 && gSelect != nullptr && thelist != nullptr) {
        SelectStruct r = SOLIDTOOLS_OneSolidRequest(PICK_PART_OBJECTS);
        primtools::instruct(kSplitSolid);
        if (!gSelect->GetSelect(r, 1, false) || NewOption != 0 || gSelect->Count() == 0) continue;
        auto* solid = dynamic_cast<SolidClass*>(gSelect->Record(0).ent);
        SelectStruct by = r;
        ENTSEL_SetMask(by.typeMask, ENT_SURFACE, 1);
        ENTSEL_SetMask(by.typeMask, ENT_FREEFORM_SURFACE, 1);
        by.selectLevel = 2;
        by.keepSelected = 1;
        primtools::instruct(kSplitter);
        // Record 0 is still the solid to be split, kept selected by the second request, so the
        // splitter is record 1.
        const bool picked = gSelect->GetSelect(by, 1, false) && NewOption == 0 && gSelect->Count() >= 2;
        EntData* splitter = picked ? gSelect->Record(1).ent : nullptr;
        if (solid != nullptr && splitter != nullptr && splitter != solid) {
            if (undo != nullptr) undo->InitList(ISTR_Text(kSplitUndo).c_str(), 1);
            if (splitter->m_flags.type == ENT_SURFACE) {
                SplitSolidWithSurface(solid, nullptr, SURF_CastPlane(splitter), nullptr);
            } else if (splitter->m_flags.type == ENT_FREEFORM_SURFACE) {
                SplitSolidWithSurface(solid, SURF_Cast(splitter), nullptr, nullptr);
            } else if (auto* other = dynamic_cast<SolidClass*>(splitter)) {
                // The splitting solid takes part through its history
                // container; one made here goes again when the split fails.
                const bool existed = SOLIDU_GetHistoryContainer(other, 0) != nullptr;
                // The container must be created before the split, because SplitSolidWithSurface
                // only looks it up and returns 0 without one. Whether it existed is read first;
                // otherwise a container made here could not be told from one that was already in
                // use. A container that is the splitting solid itself must never be deleted.
                SolidClass* container = SOLIDU_GetHistoryContainer(other, 1);
                if (SplitSolidWithSurface(solid, nullptr, nullptr, other) == 0 && !existed && container != nullptr &&
                    container != other) {
                    LINK_RemoveLinks(container, 0, 0);
                    container->SetDeleted(kDeletedBySystem);
                }
            }
            // A split of fewer than two pieces recorded nothing: the empty
            // command is dropped.
            if (undo != nullptr) undo->CloseList();
        }
        deselectAll();
    }
}

// ---- Trim

namespace {

// A null direction turns the arrows off, any other turns them on. The same path therefore serves
// both drawing and removal, and objects that are not curves are ignored.
void switchCurveArrows(EntData* curve, const Pt3D* direction)
{
    if (auto* c = dynamic_cast<CurveClass*>(curve)) c->SetTrimArrowsOn(direction != nullptr ? 1 : 0, direction);
}

// Each curve of a group, in chain order.
void groupCurves(EntData* group, const Pt3D* direction)
{
    qozList members, sorted;
    GROUP_Expand(group, &members, 1, nullptr);
    CURVE_SortList(&members, &sorted, kChainTolerance, 0);
    for (long i = 0; i < sorted.Count(); ++i) switchCurveArrows(static_cast<EntData*>(sorted.Data(i)), direction);
}

// Undoes what DrawTrimDirection showed. For a free-form surface the direction flag goes back to
// the value it had before the trim, so a surface that already displayed its direction keeps doing
// so.
void removeTrimArrows(EntData* cutter, bool surfaceArrows)
{
    if (cutter == nullptr) return;
    if (isGroup(cutter)) {
        groupCurves(cutter, nullptr);
    } else if (cutter->ClassType() == 1) {
        switchCurveArrows(cutter, nullptr);
    } else if (cutter->m_flags.type == ENT_FREEFORM_SURFACE) {
        if (surfaceArrows)
            cutter->m_flags.displayFlags |= DISPLAY_ShowDirection;
        else
            cutter->m_flags.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowDirection);
    } else {
        MSGLOG_AddErrorMsg("Cannot remove trim arrows 'static void _RemoveTrimArrows(EntData *cuttingObject)'",
                           "cad_entities/solids/soliduio", 0);
    }
}

// Gives the direction without normalising it: points (0,0,0) and (5,0,0) give (5,0,0). With the
// view option it runs from the eye to the reference point. A two-point input that ends early, or a
// missing view, falls back to model Z, so the caller has to test NewOption itself.
Pt3D sweepDirection()
{
    if (gTrimSweepOption == 1 && curview != nullptr) return curview->data.refPt - curview->data.eyePt;
    if (gTrimSweepOption == 2) {
        primtools::instruct(kTrimTwoPoints);
        Pt3D pts[3];
        long count = 2;
        short button = 0;
        EVT_GetModelPts(&count, pts, 3, 1, &button, 0, nullptr);
        if (NewOption == 0 && count >= 2) return pts[1] - pts[0];
        return Pt3D(0, 0, 1);
    }
    return Pt3D(0, 0, 1);
}

// One round of the trim tool: direction, cutter, then the solid to be trimmed. The returns before
// the arrows are drawn need no clean-up; once they are drawn, every path runs on to
// removeTrimArrows at the end.
void trimTurn()
{
    double option = gTrimSweepOption;
    if (Prompt != nullptr) {
        Prompt->Draw();
        Prompt->Get(0, &option, nullptr);
    }
    gTrimSweepOption = static_cast<int16_t>(option);
    // Each round starts unflipped, so a flip made for the previous cutter does not affect this
    // one.
    gCurveFlip = 0;
    gFlipSweepDirection = sweepDirection();
    if (NewOption != 0) return;
    SelectStruct r = SOLIDTOOLS_OneSolidRequest(PICK_PART_OBJECTS);
    for (short kind : {short(ENT_SURFACE), short(ENT_FREEFORM_SURFACE), short(1), short(ENT_GROUP)})
        ENTSEL_SetMask(r.typeMask, kind, 1);
    primtools::instruct(QBAR_ModifyEnt(1) != nullptr ? kTrimCutterEdit : kTrimCutter);
    if (!gSelect->GetSelect(r, 1, false) || NewOption != 0 || gSelect->Count() == 0) return;
    EntData* cutter = gSelect->Record(0).ent;
    // The Option callback gets its object from the QuickBar, so the cutter is handed over before
    // the second pick, during which the user may flip the side.
    QBAR_Hilite(cutter);
    // Must be read before DrawTrimDirection, which sets this flag on a free-form surface.
    const bool surfaceArrows = (cutter->m_flags.displayFlags & DISPLAY_ShowDirection) != 0;
    DrawTrimDirection(cutter, gFlipSweepDirection);
    SelectStruct solids = r;
    ENTSEL_SetMask(solids.typeMask, ENT_SOLID, 3);
    solids.selectLevel = 2;
    solids.keepSelected = 1;
    primtools::instruct(kTrimSolid);
    if (gSelect->GetSelect(solids, 1, false) && NewOption == 0 && gSelect->Count() >= 2) {
        const SelectInfoStruct& rec = gSelect->Record(1);
        auto* solid = dynamic_cast<SolidClass*>(rec.ent);
        if (solid != nullptr && rec.ent != cutter) {
            auto* shave = new SolidClass;
            shave->m_flags.SetSubType(kShave);
            shave->data.xAxis = gFlipSweepDirection;
            shave->data.firstRefId = 0;
            // Read only after the solid was picked, so Option presses made during that pick are
            // included. The picked point is stored with it in values 2 to 4 and stays with the
            // feature for later rebuilds.
            shave->data.options[0] = gCurveFlip;
            shave->data.values[2] = rec.points[0].x;
            shave->data.values[3] = rec.points[0].y;
            shave->data.values[4] = rec.points[0].z;
            LINK_AddPCLink(solid, shave, LINK_SOLID_SHAVE, 0, LINK_CLASS_HISTORY);
            LINK_AddPCLink(cutter, shave, LINK_SOLID_SHAVE, 0, 1);
            thelist->Insert(shave);
            SOLIDU_CopyFont(solid, shave);
            // The undo command is opened only once the trim is rebuilt. A failed one is discarded,
            // and the solid remains visible and unchanged.
            if (shave->Regen() > 0) {
                if (undo != nullptr) undo->InitList(ISTR_Text(kTrimUndo).c_str(), 1);
                solid->DrawAllWindows(0);
                SOLIDU_PushDownLinksFonts(solid, shave);
                solid->Undo(kUndoOneFlag, kHiddenFlag);
                shave->Undo(kUndoNew, 0);
                shave->DrawAllWindows(1);
                QBAR_Hilite(shave);
                if (undo != nullptr) undo->CloseList();
            } else {
                discard(shave);
            }
        }
    }
    removeTrimArrows(cutter, surfaceArrows);
}

} // namespace

// Installs the flip callback and the prompt line once, then runs round after round until another
// tool or option is chosen, and takes both away at the end.
void SolidTrimUIO()
{
    // The remembered value may lie outside the menu's two entries; 0 or 3, for example, becomes 1.
    if (gTrimSweepOption < 1 || gTrimSweepOption > 2) gTrimSweepOption = 1;
    QBAR_EnableDeSelect(0);
    auto* saved = globals != nullptr ? globals->GetExecuteWhenOptionHit() : nullptr;
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(TrimFlipOptionCallback);
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, gTrimSweepOption, kTrimMenu, "", ISTR_Text(kTrimHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0 && gSelect != nullptr && thelist != nullptr) {
        trimTurn();
        deselectAll();
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Hilite();
    QBAR_EnableDeSelect(1);
    // If the flip callback was already installed on entry, restoring it would leave it active
    // after the tool ends, so the hook is cleared instead.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(saved == TrimFlipOptionCallback ? nullptr : saved);
    if (Prompt != nullptr) Prompt->Remove();
}

// Acts on the release of the Option key only, so one press gives one flip. With a selected cutter
// it switches the side of the trim being prepared; with a selected finished trim it flips that
// feature and rebuilds it as its own undo command.
short TrimFlipOptionCallback(short key)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    const bool released = state == -1;
    if (key != 0 || !released) return 1;
    EntData* e = QBAR_ModifyEnt(1);
    if (e == nullptr || e->m_flags.selected == 0) return 1;
    const EntType kind = e->ClassType();
    if (kind == 1 || e->m_flags.type == ENT_FREEFORM_SURFACE || e->m_flags.type == ENT_SURFACE || isGroup(e)) {
        gCurveFlip = gCurveFlip != 0 ? 0 : 1;
        DrawTrimDirection(e, gFlipSweepDirection);
        if (curview != nullptr) curview->Repaint(ENT_Hooks().renderMode != nullptr ? ENT_Hooks().renderMode() : 1, 1, 1, nullptr);
        return 1;
    }
    auto* shave = dynamic_cast<SolidClass*>(e);
    if (shave == nullptr || shave->SubType() != kShave || undo == nullptr) return 1;
    shave->DrawAllWindows(4);
    undo->InitList(ISTR_Text(kTrimFlipUndo).c_str(), 1);
    // The data is saved before options[0] changes, and the command is closed before the rebuild. A
    // failed Regen can then be reversed with UNDO_UndoCmd, which brings back the old side.
    shave->Undo(kUndoSolidData, 0);
    undo->CloseList();
    shave->data.options[0] = shave->data.options[0] != 0 ? 0 : 1;
    if (shave->Regen() > 0) {
        shave->DrawAllWindows(1);
        QBAR_Hilite(shave);
    } else {
        UNDO_UndoCmd(1);
    }
    return 1;
}

// Shows which side the sweep points to. The direction is passed by value, so normalising it leaves
// gFlipSweepDirection at its own length. A zero direction, as from two identical clicks, skips the
// normalising and produces no arrows on curves.
void DrawTrimDirection(EntData* cutter, Pt3D direction)
{
    if (cutter == nullptr) return;
    if (direction.length() > 0) direction = direction.normal();
    if (isGroup(cutter)) {
        groupCurves(cutter, &direction);
    } else if (cutter->ClassType() == 1) {
        switchCurveArrows(cutter, &direction);
    } else if (cutter->m_flags.type == ENT_FREEFORM_SURFACE) {
        cutter->m_flags.displayFlags |= DISPLAY_ShowDirection;
        cutter->ChangeDirection();
        // A free-form surface carries its side in its own direction. The callback may just have
        // set the flip to 1; it returns to 0 here, so the side is not also reversed through the
        // trim's options[0].
        gCurveFlip = 0;
    }
}

// Samples the curve at ten parameters from 0/9 to 9/9, both ends included, and takes the cross
// product of direction and tangent at each. For a line along X swept along Z this gives (0,1,0),
// or (0,-1,0) when flipped. Points that cannot be evaluated, or whose tangent is parallel to the
// sweep, get no arrow, so the result may hold fewer than ten.
std::vector<TrimArrow> TrimArrowsOf(EntData* curve, const Pt3D& direction)
{
    std::vector<TrimArrow> out;
    if (curve == nullptr) return out;
    // A circle's and an ellipse's tangent runs the other way round their
    // inside: the flip reads inverted for them.
    const bool closedConic = curve->m_flags.type == ENT_CIRCLE || curve->m_flags.type == ENT_ELLIPSE;
    const bool flip = closedConic ? gCurveFlip == 0 : gCurveFlip != 0;
    for (int i = 0; i < 10; ++i) {
        Pt3D p, tangent;
        if (curve->CalcOnePoint(2, i / 9.0, &p, &tangent) == 0) continue;
        Pt3D arrow = direction ^ tangent;
        if (flip) arrow = arrow.neg();
        if (arrow.length() > 0) out.push_back({p, arrow.normal()});
    }
    return out;
}

void DrawTrimCurve(EntData* curve, const Pt3D& direction)
{
    double width = 1;
    // Arrows are 4 percent of the view's width, so they look equally long at any zoom: a view from
    // -50 to 50 gives a length of 4. Without a view the length is 0.04.
    if (curview != nullptr) width = curview->data.viewMax.x - curview->data.viewMin.x;
    for (const TrimArrow& a : TrimArrowsOf(curve, direction)) DSP_DrawNormal(a.at, a.direction, 0.04 * width, 1);
}

// Decals hang on a solid's history container, not on the solid, so they are moved from container
// to container. Two solids that share a container need no move, and a source without a container
// has no decals to give.
void MoveDecals(SolidClass* from, SolidClass* to)
{
    if (!QOZ_CHECK(from) || !QOZ_CHECK(to)) return;
    SolidClass* source = SOLIDU_GetHistoryContainer(from, 0);
    SolidClass* target = SOLIDU_GetHistoryContainer(to, 0);
    if (!QOZ_CHECK(target) || source == nullptr || source == target) return;
    qozList decals;
    LINK_GetLinks(decals, source, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    if (decals.Count() == 0) return;
    if (undo != nullptr) {
        // Links are saved for undo before any of them changes: both containers here, and each
        // decal just before it is relinked. Undo then hangs the decals back on their old body.
        undo->SaveLinks(source);
        undo->SaveLinks(target);
    }
    for (long i = 0; i < decals.Count(); ++i) {
        auto* decal = static_cast<EntData*>(decals.Data(i));
        if (decal == nullptr) continue;
        if (undo != nullptr) undo->SaveLinks(decal);
        LINK_RemovePCLink(source, decal);
        LINK_AddPCLink(target, decal, LINK_RENDER_DECAL, 0, kDecalClass);
    }
}

// Deletes the decals of a solid used up as a subtraction tool. The flags are saved before
// SetDeleted, so undoing the subtraction brings the decals back with the tool.
void RemoveDecals(SolidClass* from)
{
    if (!QOZ_CHECK(from)) return;
    SolidClass* container = SOLIDU_GetHistoryContainer(from, 0);
    if (container == nullptr) return;
    qozList decals;
    LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    for (long i = 0; i < decals.Count(); ++i) {
        auto* decal = static_cast<EntData*>(decals.Data(i));
        if (decal == nullptr) continue;
        if (undo != nullptr) undo->SaveFlags(decal);
        decal->SetDeleted(1);
    }
}

// The value is stored under this key, so changing the text would lose the user's remembered
// choice. The range is not checked here but at the start of SolidTrimUIO.
void BOOLTOOLS_BindOptions() { STORE_Bind("gTrimSweepOption", &gTrimSweepOption); }
