// The lathe, path sweep, pipe, loft and two-rail sweep tools and their
// QuickBar edits.
#include "tools/solids/sweep_tools.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/kernel_curve.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "tools/solids/curve_gaps.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/profile_tool_support.h"
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"

using namespace profiletools;

namespace {

// Makes solids from picked curves or faces and applies QuickBar edits to them. Each tool loops
// until NewOption is set; a turn picks the parents, creates a solid, writes its values and parent
// links, and only then has it built. The values for the next solid live in the one structure that
// values() returns, which the turns, the bar loaders and the bar callbacks share. After a
// successful build the lathe, path sweep and pipe copy the solid's values back into it, so the bar
// shows what the solid holds.
constexpr unsigned char kLathe = 1, kSweep = 3, kPipe = 217, kLoft = 226, kTwoRail = 245;
constexpr short kMillimetres = 4, kCentimetres = 5;
constexpr double kChainTolerance = 1e-4;
// A point lies on the path when its projection is closer than this.
constexpr double kOnPath = 0.001;
constexpr unsigned kAlertTitle = 1038, kFullTurnDraft = 1037;
constexpr unsigned kOptionsHelp = 1044;
// The pipe's report of the picked curves that joined no chain (our own
// text).
constexpr unsigned kPipeLeftOut = 6501;

ProfileToolValues& values() { return SOLIDCRV_Values(); }


// Works once per flag: the flag is cleared on the first call even if the document unit is neither
// of the two, and the value then keeps its default. For 5 millimetres a centimetre document passes
// 5 / 10 = 0.5 to the conversion.
void firstMetricUse(bool& first, double& value, double millimetres)
{
    if (!first) return;
    first = false;
    const short unit = PREFS_DocumentUnit();
    if (unit == kMillimetres) value = UNIT_ConvertFrom(millimetres, unit);
    else if (unit == kCentimetres) value = UNIT_ConvertFrom(millimetres / 10, unit);
}

// ------------------------------------------------------------ lathe

void loadLatheBar()
{
    static constexpr unsigned labels[2] = {1040, 1030};
    static constexpr unsigned char kinds[2] = {QBAR_Angle, QBAR_Angle};
    const double f[2] = {values().gLathe, values().gLatheDraftAngle};
    loadBar(2, labels, f, kinds);
}

// Takes the profile first and the axis second. Once pickProfile has succeeded, each exit without a
// solid goes through CleanUpProfile.
SolidClass* latheTurn()
{
    ProfileToolValues& v = values();
    instruct(1041);
    EntData* profile = nullptr;
    long faceId = 0;
    qozList picked;
    if (!pickProfile(1, &profile, &faceId, picked)) return nullptr;
    instruct(1042);
    deselectAll();
    SelectStruct lines = curvesRequest(false, false);
    ENTSEL_SetMask(lines.typeMask, 0, 0);
    ENTSEL_SetMask(lines.typeMask, ENT_LINE, 1);
    EntData* axis = nullptr;
    if (pick(lines, 1, 1)) axis = selected().empty() ? nullptr : selected()[0];
    // The order of the tests matters: ValidLatheInputs shows a note when it refuses, so it is
    // reached only after a line has really been picked.
    if (axis == nullptr || axis->m_flags.type != ENT_LINE || ValidLatheInputs() == 0 || NewOption != 0) {
        CleanUpProfile(profile);
        return nullptr;
    }
    // An angle too near zero to turn through becomes 1: both 0 and -0.00005 do, while -90 stays as
    // it is.
    if (std::fabs(v.gLathe) < 1e-4) v.gLathe = 1;
    SolidClass* solid = newSolid(kLathe);
    solid->data.values[0] = v.gLathe;
    solid->data.values[1] = v.gLatheDraftAngle;
    solid->data.firstRefId = static_cast<int32_t>(faceId);
    // Profile and axis get the same link type and class, and nothing else in the two calls tells
    // them apart, so keep the profile first.
    LINK_AddPCLink(profile, solid, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(axis, solid, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_ORDINARY);
    if (!commitNew(solid, 1043, 1, builtProfile(profile))) {
        CleanUpProfile(profile);
        return nullptr;
    }
    solid->DrawAllWindows(kDraw);
    v.gLathe = solid->data.values[0];
    v.gLatheDraftAngle = solid->data.values[1];
    loadLatheBar();
    return solid;
}

// ------------------------------------------------------------ path sweep

// The style menu's items as stored: item 2 moves the profile onto the
// path's start (stored 0), items 1 and 3 sweep it where it lies.
constexpr short kStoredStyle[4] = {1, 1, 0, 2};

void loadSweepBar(double twist, double draft)
{
    static constexpr unsigned labels[2] = {1023, 1030};
    static constexpr unsigned char kinds[2] = {QBAR_Angle, QBAR_Angle};
    const double f[2] = {twist, draft};
    loadBar(2, labels, f, kinds);
}

void sweepPrompt()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, SOLIDCRV_Choice(LastStyleSelect, 1, 3, 1), 60, "",
                ISTR_Text(kOptionsHelp).c_str());
    Prompt->Add(kPromptDropDown, 1, 1, SOLIDCRV_Choice(LastTermSelect, 1, 3, 1), 63, "",
                ISTR_Text(kOptionsHelp).c_str());
    Prompt->Close();
    Prompt->Draw();
}

uint8_t readMenu(unsigned char slot, uint8_t& stored)
{
    // Without a prompt the stored choice stands. The item starts from that choice, so a Get that
    // writes nothing changes nothing. The returned number later indexes kStoredStyle, which has
    // entries 0 to 3.
    if (Prompt != nullptr) {
        double item = stored;
        Prompt->Get(slot, &item, nullptr);
        stored = static_cast<uint8_t>(item);
    }
    return SOLIDCRV_Choice(stored, 1, 3, 1);
}

// The path parameter of a point lying on one of the path curves (a later
// curve overwriting an earlier one); false when it lies on none.
bool pathParameter(const std::vector<EntData*>& path, const Pt3D& point, double* parameter)
{
    bool found = false;
    for (EntData* e : path) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr) continue;
        Pt3D foot, tangent;
        double t = 0;
        // A curve that gives no projection is passed over. The distance test below is strict:
        // 0.0005 counts as on the path, 0.001 does not. If no curve qualifies, the caller's
        // parameter is left untouched.
        if (curve->ProjectPoint(0, point, &foot, &tangent, &t) == 0) continue;
        if (length(foot - point) < kOnPath) {
            *parameter = t;
            found = true;
        }
    }
    return found;
}

SolidClass* sweepTurn(uint8_t styleItem, uint8_t termination)
{
    ProfileToolValues& v = values();
    instruct(1024);
    EntData* profile = nullptr;
    long faceId = 0;
    qozList picked;
    if (!pickProfile(0, &profile, &faceId, picked)) return nullptr;
    // Menu item and stored style differ: item 2 becomes 0 and item 3 becomes 2. The tests below
    // use the stored number.
    const short style = kStoredStyle[styleItem];
    Pt3D origin;
    if (style == 0) {
        instruct(1025);
        Pt3D points[2];
        if (getPoints(1, points) >= 1) origin = points[0];
    }
    if (NewOption != 0) {
        CleanUpProfile(profile);
        return nullptr;
    }
    instruct(1026);
    deselectAll();
    // The profile's entities are locked just for the path pick. The unlock follows the pick
    // directly, ahead of any return, so that no exit can leave them locked.
    LockProfiles(picked, 1);
    std::vector<EntData*> path;
    if (pick(curvesRequest(true, true), 1, 32000)) path = selected();
    LockProfiles(picked, 0);
    Pt3D ends[3];
    if (termination == 3 && NewOption == 0) {
        instruct(4917);
        // With fewer than two points given, the second end repeats the first, so AssignPts gets
        // two set points.
        if (getPoints(2, ends) < 2) ends[1] = ends[0];
    }
    if (NewOption != 0 || path.empty()) {
        CleanUpProfile(profile);
        return nullptr;
    }
    SolidClass* solid = newSolid(kSweep);
    solid->data.firstRefId = static_cast<int32_t>(faceId);
    if (termination == 3) {
        solid->AssignPts(ends, 2);
        // The parameters of the two ends go into values 5 and 6. An end that lies on no path curve
        // leaves its slot as newSolid set it.
        for (int i = 0; i < 2; ++i) {
            double t = 0;
            if (pathParameter(path, ends[i], &t)) solid->data.values[5 + i] = t;
        }
    }
    // The profile is linked first, then the path curves in pick order, then the body that ends the
    // sweep. All share one link type, so the order must be kept.
    LINK_AddPCLink(profile, solid, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_ORDINARY);
    for (EntData* e : path) LINK_AddPCLink(e, solid, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_ORDINARY);
    if (termination == 2) {
        instruct(4746);
        // Clearing the selection does no harm to the path, which was copied into its own vector.
        // Giving up during this pick shows in NewOption, which is tested again before the commit.
        deselectAll();
        if (pick(bodiesRequest(true, true, false, false), 1, 1) && !selected().empty())
            LINK_AddPCLink(selected()[0], solid, LINK_SOLID_SWEEP_PATH, 0, LINK_CLASS_ORDINARY);
    }
    // Stays null for the styles that leave the profile where it lies and after a cancel; the code
    // below takes null to mean that there is no marker to commit or remove.
    EntData* marker = style == 0 && NewOption == 0 ? AddSweepOrigin(solid, origin) : nullptr;
    solid->data.values[0] = v.gTwistAngle;
    solid->data.values[1] = v.gPathDraftAngle;
    solid->data.options[0] = style;
    solid->data.options[1] = termination;
    std::vector<EntData*> alsoNew = builtProfile(profile);
    if (marker != nullptr) alsoNew.insert(alsoNew.begin(), marker);
    // A sweep that fails leaves nothing the tool made: its origin marker
    // goes with it and the profile it built.
    if (NewOption != 0 || !commitNew(solid, 1029, 1, alsoNew)) {
        // After a cancel commitNew was not called, so no list owns the solid and it is freed here.
        // The Contains test keeps a solid that the document holds from being deleted.
        if (NewOption != 0 && thelist != nullptr && thelist->Contains(solid) == false) {
            dropSolid(solid);
            delete solid;
        }
        CleanUpProfile(profile);
        if (marker != nullptr) {
            // The links go before the marker is flagged as deleted, so the dropped sweep and the
            // marker are no longer tied together.
            LINK_RemoveLinks(marker, 0, 0);
            marker->SetDeleted(kDeletedBySystem);
        }
        return nullptr;
    }
    solid->DrawAllWindows(kDraw);
    v.gTwistAngle = solid->data.values[0];
    v.gPathDraftAngle = solid->data.values[1];
    loadSweepBar(v.gTwistAngle, v.gPathDraftAngle);
    return solid;
}

// ------------------------------------------------------------ pipe

void loadPipeBar()
{
    static constexpr unsigned labels[2] = {1014, 1015};
    static constexpr unsigned char kinds[2] = {QBAR_Length, QBAR_Length};
    // The bar shows diameters while the values are radii: an outer radius of 5 appears as 10.
    // solidu_QBPipe halves the fields again.
    const double f[2] = {2 * values().gOutRadius, 2 * values().gInRadius};
    loadBar(2, labels, f, kinds);
}

bool chainable(EntData* e) { return e != nullptr && e->ClassType() == 1 && e->m_flags.type != ENT_POINT; }

// The pipes of one pick, one per chain, under one undo command; the last
// pipe made (null for none). What joins no chain is handed back.
SolidClass* pipesOf(const std::vector<EntData*>& picked, std::vector<EntData*>& leftOut)
{
    ProfileToolValues& v = values();
    qozList entities;
    for (EntData* e : picked) {
        qozList members;
        // A group is replaced by its members, and a single entity becomes a list of one, so both
        // pass through the same test below.
        if (e->m_flags.type == ENT_GROUP) GROUP_Expand(e, &members, 1, nullptr);
        else members.Add(e);
        for (long i = 0; i < members.Count(); ++i) {
            EntData* m = LINK_ListEntity(&members, i);
            if (chainable(m)) {
                // A curve picked both by itself and through its group is entered once; otherwise
                // it could turn up twice in the chains.
                if (entities.Find(m) == 0) entities.Add(m);
            } else if (m != nullptr) {
                leftOut.push_back(m);
            }
        }
    }
    SolidClass* last = nullptr;
    bool opened = false;
    while (entities.Count() > 0) {
        qozList chain;
        CURVE_SortList(&entities, &chain, kChainTolerance, 1);
        CURVE_SortDirections(&chain, kChainTolerance);
        // Ends the loop when no further chain is found. Without this the count would never fall
        // and the loop would not stop.
        if (chain.Count() == 0) break;
        // Taking the chain's curves out is what moves the loop on. Given two joined curves and one
        // apart, a first pass that takes the pair leaves one curve for the next.
        for (long i = 0; i < chain.Count(); ++i) entities.Delete(chain.Data(i));
        SolidClass* pipe = newSolid(kPipe);
        pipe->data.values[0] = v.gOutRadius;
        pipe->data.values[1] = v.gInRadius;
        for (long i = 0; i < chain.Count(); ++i)
            LINK_AddPCLink(LINK_ListEntity(&chain, i), pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_ORDINARY);
        // No list has taken the pipe yet, so it is deleted here. Below, after Insert, a pipe that
        // fails is dropped but not deleted.
        if (thelist == nullptr) {
            dropSolid(pipe);
            delete pipe;
            break;
        }
        thelist->Insert(pipe);
        if (pipe->Regen() <= 0) {
            dropSolid(pipe);
            continue;
        }
        // The undo command is opened at the first pipe that builds, so a pick that makes none
        // leaves no empty command behind. Later pipes join the same one.
        if (!opened && undo != nullptr) undo->InitList(ISTR_Text(1017).c_str(), 1);
        opened = true;
        pipe->Undo(kUndoNew, 0);
        pipe->DrawAllWindows(kDraw);
        last = pipe;
    }
    // Whatever is still here after the loop was in no chain. Curves of a pipe that failed to build
    // were taken out before and are not reported.
    for (long i = 0; i < entities.Count(); ++i) leftOut.push_back(LINK_ListEntity(&entities, i));
    if (opened && undo != nullptr) undo->CloseList();
    return last;
}

// The picked entities that make no pipe stay selected, and the prompt line
// says how many there are.
void reportLeftOut(const std::vector<EntData*>& leftOut)
{
    // Runs even when nothing was left out, so the curves of the finished pipes do not stay
    // selected.
    deselectAll();
    if (leftOut.empty() || gSelect == nullptr) return;
    for (EntData* e : leftOut) gSelect->SelectOne(e, 0, 1, 0);
    char text[256];
    // The string serves as the format, so each translation must take exactly one int. A text
    // longer than 255 characters is cut off.
    std::snprintf(text, sizeof text, ISTR_Text(kPipeLeftOut).c_str(), static_cast<int>(leftOut.size()));
    DLGC_PromptMessage(kPromptInformation, 0, text);
}

// ------------------------------------------------------------ loft

void loadLoftBar() { loadOneField(1503, QBAR_Number, values().gBulge); }

SolidClass* loftTurn()
{
    instruct(2061);
    deselectAll();
    SelectStruct faces = bodiesRequest(true, false, true, false);
    faces.pickParts = PICK_PART_FACES;
    if (!pick(faces, 2, 2)) return nullptr;
    // Passes nothing on: the two faces are read from the selection, which must not be cleared in
    // between.
    return SOLIDU_LoftSelected();
}

} // namespace

SolidClass* SOLIDU_LoftSelected()
{
    // Works on the first two selection records, whoever selected them. Both must be solids with a
    // picked face; a face id of 0 counts as none.
    ProfileToolValues& v = values();
    if (gSelect == nullptr || gSelect->Count() < 2) return nullptr;
    EntData* first = gSelect->Record(0).ent;
    EntData* second = gSelect->Record(1).ent;
    const long face1 = firstPartOf(0), face2 = firstPartOf(1);
    if (SOLID_Cast(first) == nullptr || SOLID_Cast(second) == nullptr || face1 == 0 || face2 == 0) return nullptr;
    SolidClass* loft = newSolid(kLoft);
    // One bulge value from the bar serves both ends of the loft; bulge_QBCreate writes the pair in
    // the same way.
    loft->data.values[0] = loft->data.values[1] = v.gBulge;
    loft->data.firstRefId = static_cast<int32_t>(face1);
    loft->data.secondRefId = static_cast<int32_t>(face2);
    LINK_AddPCLink(first, loft, LINK_SOLID_LOFT, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(second, loft, LINK_SOLID_LOFT, 0, LINK_CLASS_ORDINARY);
    if (thelist == nullptr) {
        dropSolid(loft);
        delete loft;
        return nullptr;
    }
    thelist->Insert(loft);
    if (loft->Regen() <= 0) {
        dropSolid(loft);
        return nullptr;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(2062).c_str(), 1);
    loft->Undo(kUndoNew, 0);
    // The parents' hidden flags are recorded in the same command as the new loft, so one undo
    // covers them all. A loft between two faces of a single solid records that solid once.
    first->Undo(kUndoOneFlag, kParentHidden);
    if (second != first) second->Undo(kUndoOneFlag, kParentHidden);
    if (undo != nullptr) undo->CloseList();
    loft->DrawAllWindows(kDraw);
    QBAR_Hilite(loft);
    return loft;
}

namespace {

// ------------------------------------------------------------ two-rail sweep

constexpr unsigned kRailInstruction[2][3] = {{4683, 4684, 4685}, {4691, 4692, 4693}};

void railInstruction()
{
    // A step outside 0 to 2 falls back to 0, which keeps the table index in range. Step 1 with
    // gKeepHeight set reads row 1, column 1, which is 4692.
    const short step = values().RailPrompt >= 0 && values().RailPrompt <= 2 ? values().RailPrompt : 0;
    instruct(kRailInstruction[values().gKeepHeight != 0 ? 1 : 0][step]);
}

// The entity of selection record i as a curve: a surface picked by an edge
// becomes a new curve of that edge (in no list, the caller's), else the
// entity itself.
EntData* asRailCurve(long record, std::vector<EntData*>& made)
{
    EntData* e = gSelect->Record(record).ent;
    if (e == nullptr || e->m_flags.type != ENT_FREEFORM_SURFACE) return e;
    const long edge = firstPartOf(record);
    // When no edge was picked or no curve can be made, the surface itself is returned. It is not
    // put into made, so dropMade will not delete it.
    if (edge == 0) return e;
    EntData* curve = CURVE_EdgeToCurve(e, edge);
    if (curve == nullptr) return e;
    made.push_back(curve);
    return curve;
}

void dropMade(std::vector<EntData*>& made)
{
    for (EntData* e : made) {
        // Links are removed first, so that none is left pointing at a freed curve.
        LINK_RemoveLinks(e, 0, 0);
        delete e;
    }
    made.clear();
}

EntData* pickRail(short step, std::vector<EntData*>& made)
{
    // Stored, not just shown, because SolidRail2Options redraws the instruction during the pick
    // and needs the current step.
    values().RailPrompt = step;
    railInstruction();
    deselectAll();
    SelectStruct req = curvesRequest(false, false);
    ENTSEL_SetMask(req.typeMask, ENT_FREEFORM_SURFACE, 1);
    req.pickParts = PICK_PART_OBJECTS | PICK_PART_EDGES;
    if (!pick(req, 1, 1)) return nullptr;
    return asRailCurve(0, made);
}

void railTurn()
{
    ProfileToolValues& v = values();
    v.RailPrompt = 0;
    railInstruction();
    deselectAll();
    SelectStruct req = curvesRequest(false, true);
    ENTSEL_SetMask(req.typeMask, ENT_FREEFORM_SURFACE, 1);
    req.pickParts = PICK_PART_OBJECTS | PICK_PART_EDGES;
    if (!pick(req, 1, 32000)) return;
    // Curves made from picked surface edges: the profile's and the rails'.
    std::vector<EntData*> made;
    std::vector<EntData*> profile;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = asRailCurve(i, made);
        if (e != nullptr) profile.push_back(e);
    }
    qozList profileList;
    for (EntData* e : profile) profileList.Add(e);
    // Tested before the rails are asked for. The gap display gets the list while the curves in it
    // still exist, so dropMade has to come after it.
    if (PROF_CheckCurvesClosed(&profileList, nullptr) == 0) {
        AskShowCurveGaps(&profileList);
        dropMade(made);
        return;
    }
    EntData* rail1 = pickRail(1, made);
    // The second rail is not asked for if the first is missing or the tool was left; both cases
    // then end in the clean-up below.
    EntData* rail2 = rail1 != nullptr && NewOption == 0 ? pickRail(2, made) : nullptr;
    if (rail1 == nullptr || rail2 == nullptr || NewOption != 0) {
        dropMade(made);
        return;
    }
    deselectAll();
    SolidClass* solid = newSolid(kTwoRail);
    solid->data.options[1] = v.gKeepHeight;
    // The rails are linked before the profile curves, all with one link type, so the order
    // separates the two rails from the profile.
    LINK_AddPCLink(rail1, solid, LINK_SOLID_2RAIL_SWEEP, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(rail2, solid, LINK_SOLID_2RAIL_SWEEP, 0, LINK_CLASS_ORDINARY);
    for (EntData* e : profile) LINK_AddPCLink(e, solid, LINK_SOLID_2RAIL_SWEEP, 0, LINK_CLASS_ORDINARY);
    // Rebuilt before it goes into the document: a sweep that fails leaves
    // neither itself nor the curves made from edges behind.
    if (solid->Regen() <= 0 || thelist == nullptr) {
        // The solid goes before the curves made from edges, because its links refer to them.
        dropSolid(solid);
        delete solid;
        dropMade(made);
        return;
    }
    thelist->Insert(solid);
    if (gSelect != nullptr) gSelect->SelectOne(solid, 0, 1, 0);
    if (undo != nullptr) undo->InitList(ISTR_Text(1444).c_str(), 1);
    solid->Undo(kUndoNew, 0);
    // The curves made from edges are parents of the sweep now: each goes
    // into the document with it.
    for (EntData* e : made) {
        // From here on the document owns the curve, so dropMade must not run on this vector any
        // more.
        thelist->Insert(e);
        e->Undo(kUndoNew, 0);
    }
    if (undo != nullptr) undo->CloseList();
}

} // namespace

short ValidLatheInputs()
{
    // The angle is compared exactly: 360 with a draft of 2 is refused, 359.9 with the same draft
    // passes. Both a new lathe and a bar edit ask here.
    if (values().gLathe == 360 && values().gLatheDraftAngle != 0) {
        note(kFullTurnDraft, kAlertTitle);
        return 0;
    }
    return 1;
}

void SolidLatheUIO()
{
    loadLatheBar();
    QBAR_Activate(solidu_QBLathe, 1);
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        // The last solid may have gone since the previous turn, hence the live test before it is
        // highlighted.
        if (live(last)) QBAR_Hilite(last);
        if (SolidClass* made = latheTurn()) last = made;
        deselectAll();
    }
    QBAR_Activate(nullptr, 0);
}

void SolidExtrudePathUIO()
{
    ProfileToolValues& v = values();
    sweepPrompt();
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        // The menus are read once per outer pass; the inner loop then makes sweeps with that pair
        // until NewOption is set. Another outer pass follows only if NewOption is 0 after
        // CheckNewOption.
        const uint8_t style = readMenu(0, LastStyleSelect);
        const uint8_t termination = readMenu(1, LastTermSelect);
        // A sweep where the profile lies cannot stop between two points.
        if (style == 3 && termination == 3) {
            // The stored choice and the menu must both go back to 1. If the menu kept item 3,
            // readMenu would return it again and this loop would never end.
            LastTermSelect = 1;
            if (Prompt != nullptr) {
                Prompt->Set(1, 1, nullptr);
                Prompt->Draw();
            }
            continue;
        }
        loadSweepBar(v.gTwistAngle, v.gPathDraftAngle);
        QBAR_Activate(solidu_QBSweep, 1);
        while (NewOption == 0) {
            if (live(last)) QBAR_Hilite(last);
            if (SolidClass* made = sweepTurn(style, termination)) last = made;
            deselectAll();
        }
        QBAR_Activate(nullptr, 0);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void SolidPipeUIO()
{
    ProfileToolValues& v = values();
    // Comes before loadPipeBar, so that the bar already shows the converted radius.
    firstMetricUse(v.pipeFirst, v.gOutRadius, 5);
    loadPipeBar();
    QBAR_Activate(solidu_QBPipe, 1);
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        instruct(1016);
        // The bar shows the last pipe, but what the last pick left out
        // stays selected until the next pick.
        if (live(last) && gSelect != nullptr && gSelect->Count() == 0) QBAR_Hilite(last);
        if (!pick(curvesRequest(true, true), 1, 32000)) continue;
        std::vector<EntData*> leftOut;
        if (SolidClass* made = pipesOf(selected(), leftOut)) {
            last = made;
            v.gOutRadius = made->data.values[0];
            v.gInRadius = made->data.values[1];
            loadPipeBar();
            QBAR_Hilite(made);
        }
        // Comes last because it replaces the selection: the entities left out must still be
        // selected when the next turn begins.
        reportLeftOut(leftOut);
    }
    QBAR_Activate(nullptr, 0);
}

void SolidLoftUIO()
{
    loadLoftBar();
    QBAR_Activate(bulge_QBCreate, 1);
    SolidClass* last = nullptr;
    while (NewOption == 0) {
        if (live(last)) QBAR_Hilite(last);
        if (SolidClass* made = loftTurn()) last = made;
    }
    deselectAll();
    QBAR_Activate(nullptr, 0);
}

void Solid2RailUIO()
{
    // The handler is set for the length of this tool and withdrawn at the end; otherwise the
    // option key would go on changing gKeepHeight in other tools.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(SolidRail2Options);
    values().gKeepHeight = 0;
    while (NewOption == 0) railTurn();
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
}

short SolidRail2Options(short key)
{
    ProfileToolValues& v = values();
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    // A state of -1 counts as pressed only together with a non-zero key; with key 0 it goes to the
    // reset below, as state 0 does.
    if (state != 0 && (key != 0 || state != -1)) {
        if (state != v.last2RailID) {
            v.gKeepHeight = 1;
            railInstruction();
            v.last2RailID = state;
        }
        return 0;
    }
    v.gKeepHeight = 0;
    railInstruction();
    return 0;
}

// ------------------------------------------------------------ the bars

void solidu_QBLathe(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    ProfileToolValues& v = values();
    double f[2] = {};
    readFields(texts, 2, f);
    // Stored before the live test, so typed values reach the next solid even when no existing one
    // is edited.
    v.gLathe = f[0];
    v.gLatheDraftAngle = f[1];
    if (live != 0 || ValidLatheInputs() == 0) return;
    SolidClass* solid = SOLID_Cast(QBAR_ModifyEnt(1));
    if (solid == nullptr) return;
    // Only a result of 1 brings the solid's values back; otherwise the typed ones stay and are
    // shown again.
    if (SOLIDU_QuickBarEditOf(solid, 1039, [&](SolidClass& s) {
            s.data.values[0] = v.gLathe;
            s.data.values[1] = v.gLatheDraftAngle;
        }) == 1) {
        v.gLathe = solid->data.values[0];
        v.gLatheDraftAngle = solid->data.values[1];
    }
    loadLatheBar();
}

void solidu_QBSweep(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    ProfileToolValues& v = values();
    double f[2] = {};
    readFields(texts, 2, f);
    v.gTwistAngle = f[0];
    v.gPathDraftAngle = f[1];
    if (live != 0) return;
    SolidClass* solid = SOLID_Cast(QBAR_ModifyEnt(1));
    if (solid == nullptr) return;
    SOLIDU_QuickBarEditOf(solid, 1022, [&](SolidClass& s) {
        s.data.values[0] = v.gTwistAngle;
        s.data.values[1] = v.gPathDraftAngle;
    });
    // Loaded from the typed numbers and not read back from the solid, unlike the lathe and loft
    // bars.
    loadSweepBar(f[0], f[1]);
}

void solidu_QBPipe(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    ProfileToolValues& v = values();
    double f[2] = {};
    readFields(texts, 2, f);
    // The fields hold diameters and their sign is ignored: -10 gives a radius of 5.
    v.gOutRadius = std::fabs(f[0]) / 2;
    v.gInRadius = std::fabs(f[1]) / 2;
    if (live != 0) return;
    SolidClass* solid = SOLID_Cast(QBAR_ModifyEnt(1));
    if (solid == nullptr) return;
    // The inner radius must be truly smaller. Diameters of 10 and 10 give 5 and 5, so the note
    // appears and the solid is left alone.
    if (v.gInRadius >= v.gOutRadius) {
        note(5019, 5020);
        return;
    }
    SOLIDU_QuickBarEditOf(solid, 1013, [&](SolidClass& s) {
        s.data.values[0] = v.gOutRadius;
        s.data.values[1] = v.gInRadius;
    });
    loadPipeBar();
}

void bulge_QBCreate(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    ProfileToolValues& v = values();
    double f[1] = {};
    readFields(texts, 1, f);
    v.gBulge = f[0];
    if (live != 0) return;
    SolidClass* solid = SOLID_Cast(QBAR_ModifyEnt(1));
    if (solid == nullptr) return;
    SOLIDU_QuickBarEditOf(solid, 1430, [&](SolidClass& s) { s.data.values[0] = s.data.values[1] = v.gBulge; });
    // Read back whatever the edit returned, so the bar and the next loft follow the value the
    // solid holds.
    v.gBulge = solid->data.values[0];
    loadLoftBar();
}
