// The shell tool (a solid hollowed, the picked faces open, its core kept
// on request) and the boss tool (a cylindrical boss at a clicked point of
// a solid, along the chosen axis; more locations while Option is held).
#include "tools/solids/shell_boss_tools.h"

#include <cmath>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "input/selection.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/solid_picks.h"
#include "tools/solids/solid_tool_values.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

// Strings: the shell's check box, instructions, refusal and undo names;
// the boss's axis help, instructions and undo names.
constexpr unsigned kKeepCoreText = 5721, kPickShellSolid = 5774, kPickOpenFaces = 4741;
constexpr unsigned kOtherObjectFaces = 5775, kShellTitle = 5722, kShellUndo = 1168, kShellEditUndo = 1183;
constexpr unsigned kBossAxisHelp = 3064, kBossByTwoPoints = 5827, kBossByTwoPointsMore = 5923;
constexpr unsigned kBossPick = 1234, kBossPickMore = 5924, kBossLocation = 5794, kBossUndo = 1165,
                   kBossEditUndo = 1182;
constexpr unsigned char kBossAxisMenu = 25;
// The bar callbacks compare the sub-type before they write, because the same slot differs by kind:
// values[0] is the thickness of a shell but the radius of a boss.
constexpr unsigned char kShellSubType = 230, kCoreSubType = 246, kBossSubType = 215;
constexpr short kUndoOneFlag = 5, kUndoNew = 3;
constexpr short kParentHidden = 2;
constexpr unsigned char kDeletedBySystem = 2;
constexpr double kTiny = 1e-6;
constexpr long kMaxShellFaces = 1000;

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// ---- The shell

using primtools::BarField;
using primtools::BarLayout;

void loadShellBar(double thickness)
{
    const BarLayout layout{1, {{222, QBAR_Length}}, -1};
    primtools::loadBar(layout, &thickness, false);
}

// Makes the kept core as a child of both the original solid and the shell. It runs inside the undo
// command shellTurn has open, so the core's record joins the shell's and one undo takes both away.
// If the core cannot be built, only the core is dropped; the shell stays.
void makeCore(SolidClass* solid, SolidClass* shell)
{
    auto* core = new SolidClass;
    core->m_flags.SetSubType(kCoreSubType);
    LINK_AddPCLink(solid, core, LINK_SOLID_SHELL_CORE, 0, 1);
    LINK_AddPCLink(shell, core, LINK_SOLID_SHELL_CORE, 0, 1);
    thelist->Insert(core);
    if (core->Regen() > 0) {
        SOLIDU_CopyFont(solid, core);
        core->Undo(kUndoNew, 0);
        core->DrawAllWindows(1);
    } else {
        LINK_RemoveLinks(core, 0, 0);
        core->SetDeleted(kDeletedBySystem);
    }
}

// The picked faces of one solid become the shell's open faces; faces of
// another object refuse the whole pick.
void shellTurn(SolidClass* solid)
{
    SelectStruct faces = SOLIDTOOLS_OneSolidRequest(PICK_PART_FACES);
    faces.maxCount = kMaxShellFaces;
    primtools::instruct(kPickOpenFaces);
    // The click that chose the solid is still in the selection. Without this reset it would be
    // counted among the open faces.
    gSelect->SetCount(0);
    if (!gSelect->GetSelect(faces, 1, false) || NewOption != 0 || gSelect->Count() == 0) return;
    // The whole pick is checked before the shell is allocated, so a refusal has nothing to take
    // back.
    for (long i = 0; i < gSelect->Count(); ++i)
        if (gSelect->Record(i).ent != solid) {
            primtools::alert(kOtherObjectFaces, kShellTitle);
            deselectAll();
            return;
        }
    auto* shell = new ShellSolidClass;
    shell->m_flags.SetSubType(kShellSubType);
    LINK_AddPCLink(solid, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_HISTORY);
    shell->data.values[0] = SOLIDTOOLS_Values().gShell;
    // Each pick opens the face it hit first: a click's record also lists
    // the faces behind it along the pick ray.
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& r = gSelect->Record(i);
        // A record without part ids, or with a first id of 0, opens no face and is passed over.
        if (r.partIds != nullptr && r.partCount > 0 && r.partIds[0] > 0) shell->SetFaceProperties(r.partIds[0], 0, 0);
    }
    // The solid is erased before the rebuild. It is drawn again only if the shell fails; on
    // success the shell takes its place on screen.
    solid->DrawAllWindows(0);
    thelist->Insert(shell);
    SOLIDU_CopyFont(solid, shell);
    // Marks the shell as derived for the length of the rebuild only. Both branches below must set
    // it back to 0, or the finished or dropped shell would keep the mark.
    shell->m_flags.ownerKind = 1;
    const bool rebuilt = shell->Regen() > 0;
    if (rebuilt) {
        shell->m_flags.ownerKind = 0;
        // The command is opened only after a successful rebuild, so a failed shell leaves no entry
        // in the undo list. Everything recorded up to CloseList is undone as one step: the new
        // shell, the solid's hidden flag and the core if one was kept.
        if (undo != nullptr) undo->InitList(ISTR_Text(kShellUndo).c_str(), 1);
        SOLIDU_PushDownLinksFonts(solid, shell);
        shell->Undo(kUndoNew, 0);
        solid->Undo(kUndoOneFlag, kParentHidden);
        if (gKeepCore != 0) makeCore(solid, shell);
        if (undo != nullptr) undo->CloseList();
        shell->DrawAllWindows(1);
        QBAR_Hilite(shell);
    } else {
        shell->m_flags.ownerKind = 0;
        LINK_RemoveLinks(shell, 0, 0);
        shell->SetDeleted(kDeletedBySystem);
        solid->DrawAllWindows(1);
    }
    deselectAll();
}

// ---- The boss

void loadBossBar()
{
    const SolidToolValues& g = SOLIDTOOLS_Values();
    const BarLayout layout{4, {{1139, QBAR_Length}, {378, QBAR_Length}, {1233, QBAR_Length}, {1030, QBAR_Angle}}, -1};
    // The store keeps a radius and the bar shows a diameter: 0.25 appears as 0.5, and
    // soliduio_QBBoss halves it on the way back.
    const double values[4] = {g.gHeight, 2 * g.gHoleRadius, g.gBossFilletRadius, g.gHoleDraftAngle};
    primtools::loadBar(layout, values, false);
}

// One round of the boss tool: read the axis kind, pick the solid, ask for the point, commit. The
// shared state outlives the round, and a previousHole left in it switches the instructions to
// those for further bosses and highlights that boss.
void bossTurn()
{
    AddLocationState& s = HOLETOOLS_State();
    if (Prompt != nullptr) {
        double value = gBossDirType + 1;
        Prompt->Get(0, &value, nullptr);
        // The list counts from 1 and the stored kind from 0. Item 5 becomes kind 4, the two-point
        // axis; items 0 and 6 become -1 and 5, which both fall back to kind 0.
        const int kind = static_cast<int>(value) - 1;
        gBossDirType = static_cast<int16_t>(kind >= 0 && kind <= 4 ? kind : 0);
    }
    const bool twoPoints = gBossDirType == 4;
    SelectStruct request = SOLIDTOOLS_OneSolidRequest(twoPoints ? PICK_PART_OBJECTS : PICK_PART_FACES);
    if (twoPoints)
        primtools::instruct(s.previousHole != nullptr ? kBossByTwoPointsMore : kBossByTwoPoints);
    else
        primtools::instruct(s.previousHole != nullptr ? kBossPickMore : kBossPick);
    if (s.previousHole != nullptr) QBAR_Hilite(s.previousHole);
    deselectAll();
    if (!gSelect->GetSelect(request, 1, false) || NewOption != 0 || gSelect->Count() == 0) return;
    const SelectInfoStruct& picked = gSelect->Record(0);
    auto* solid = dynamic_cast<SolidClass*>(picked.ent);
    if (solid == nullptr) return;
    // -1 stands for no particular face. The two-point kind picks whole solids, so it has no face
    // to pass on.
    const long face = twoPoints || picked.partIds == nullptr || picked.partCount < 1 ? -1 : picked.partIds[0];
    // Face and solid are remembered before the point is asked for, so they stay set even if the
    // point is cancelled.
    s.previousFaceID = face;
    s.previousSolid = solid;
    primtools::instruct(kBossLocation);
    Pt3D point, axis(0, 0, 1);
    double u = 0, v = 0;
    if (SOLIDUIO_GetPtOnSolid(solid, face, gBossDirType, &point, &u, &v, true, &axis) == 0 || NewOption != 0) {
        // A plain cancel keeps the previous boss, so the next round still offers more locations.
        // Choosing another tool drops it.
        if (NewOption != 0) s.previousHole = nullptr;
        deselectAll();
        return;
    }
    // The commit returns null when the boss cannot be built, which also clears previousHole, so
    // the next round starts with the first-boss instruction.
    s.previousHole = BOSSTOOL_Commit(solid, point, u, v, axis);
    if (NewOption != 0) s.previousHole = nullptr;
    deselectAll();
}

// The bar's object, when the bar edits a solid of the document.
SolidClass* editedSolid()
{
    EntData* e = QBAR_ModifyEnt(1);
    // The order of the tests matters: the list is asked for the pointer before its flags are read,
    // since the bar may still hold an entity that has left the document.
    if (e == nullptr || thelist == nullptr || !thelist->Contains(e) || e->m_flags.deleted != 0) return nullptr;
    return dynamic_cast<SolidClass*>(e);
}

} // namespace

// Builds the boss first and records it afterwards, so a boss that fails to rebuild never opens an
// undo command. The caller gets the live boss or null.
SolidClass* BOSSTOOL_Commit(SolidClass* solid, const Pt3D& point, double u, double v, const Pt3D& axis)
{
    const SolidToolValues& g = SOLIDTOOLS_Values();
    auto* boss = new SolidClass;
    boss->m_flags.SetSubType(kBossSubType);
    boss->AssignPts(&point, 1);
    // Slots 0 to 3 hold radius, height, fillet radius and draft angle, and soliduio_QBBoss writes
    // them in this same layout. Slots 5 and 6 hold the position on the face; a change of order has
    // to be made in both places.
    boss->data.values[0] = g.gHoleRadius;
    boss->data.values[1] = g.gHeight;
    boss->data.values[2] = g.gBossFilletRadius;
    boss->data.values[3] = g.gHoleDraftAngle;
    boss->data.values[5] = u;
    boss->data.values[6] = v;
    boss->data.options[0] = gBossDirType;
    // The boss's axis travels in the field named yAxis.
    boss->data.yAxis = axis;
    boss->data.secondRefId = 0;
    LINK_AddPCLink(solid, boss, LINK_SOLID_BOSS, 0, LINK_CLASS_HISTORY);
    solid->DrawAllWindows(0);
    thelist->Insert(boss);
    EntData* centre = nullptr;
    // The centre point is an entity of its own, added before the rebuild. It therefore needs its
    // own undo record on success and its own erasing and deleting on failure.
    const bool made = AddPointCenterLink(boss, &centre, 0);
    if (boss->Regen() > 0) {
        if (undo != nullptr) undo->InitList(ISTR_Text(kBossUndo).c_str(), 1);
        ENTU_CopyLayerFonts(solid, boss);
        boss->DrawAllWindows(1);
        boss->SetSelectFaces();
        if (made && centre != nullptr) centre->Undo(kUndoNew, 0);
        SOLIDU_PushDownLinksFonts(solid, boss);
        solid->Undo(kUndoOneFlag, kParentHidden);
        boss->Undo(kUndoNew, 0);
        if (undo != nullptr) undo->CloseList();
        return boss;
    }
    // The links go first, so the solid no longer has the failed boss as a child when it is drawn
    // again.
    LINK_RemoveLinks(boss, 0, 0);
    boss->SetDeleted(kDeletedBySystem);
    solid->DrawAllWindows(1);
    if (made && centre != nullptr) {
        centre->DrawAllWindows(0);
        centre->SetDeleted(kDeletedBySystem);
    }
    return nullptr;
}

void SolidShellUIO()
{
    HOLETOOLS_ClampOptions();
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptCheckBox, 0, 1, gKeepCore, 0, ISTR_Text(kKeepCoreText).c_str(),
                    ISTR_Text(kKeepCoreText).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    loadShellBar(SOLIDTOOLS_Values().gShell);
    QBAR_Activate(QBModifyShell, 1);
    // gSelect and thelist are tested on every turn because shellTurn uses both without a check of
    // its own.
    while (NewOption == 0 && gSelect != nullptr && thelist != nullptr) {
        if (Prompt != nullptr) {
            Prompt->Draw();
            double keep = gKeepCore;
            Prompt->Get(0, &keep, nullptr);
            gKeepCore = keep != 0 ? 1 : 0;
        }
        SelectStruct request = SOLIDTOOLS_OneSolidRequest(PICK_PART_OBJECTS);
        primtools::instruct(kPickShellSolid);
        if (gSelect->GetSelect(request, 1, false) && NewOption == 0 && gSelect->Count() > 0)
            if (auto* solid = dynamic_cast<SolidClass*>(gSelect->Record(0).ent)) shellTurn(solid);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    QBAR_Activate(nullptr, 1);
}

void QBModifyShell(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    double typed = 0;
    primtools::readFields(texts, 1, &typed);
    // The sign is dropped, so -0.25 counts as 0.25. A size of 1e-6 or less returns before the
    // store is touched, and the last usable thickness stays.
    typed = std::fabs(typed);
    if (typed <= kTiny) return;
    SOLIDTOOLS_Values().gShell = typed;
    // With live set, the typing only changes the remembered value for the next shell. An existing
    // shell is edited when live is 0.
    if (live != 0) return;
    SolidClass* shell = editedSolid();
    if (shell == nullptr || shell->SubType() != kShellSubType) return;
    SOLIDU_QuickBarEditOf(shell, kShellEditUndo, [typed](SolidClass& s) { s.data.values[0] = typed; });
}

void SolidBossUIO()
{
    HOLETOOLS_ClampOptions();
    loadBossBar();
    QBAR_Activate(soliduio_QBBoss, 1);
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, gBossDirType + 1, kBossAxisMenu, "", ISTR_Text(kBossAxisHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    AddLocationState& s = HOLETOOLS_State();
    // Cleared before the loop, so a boss from an earlier run of the tool is not taken as the
    // previous one.
    s.previousHole = nullptr;
    s.isBosses = 1;
    // The handler is global and works for this tool's run only. It is taken off again right after
    // the loop, before the shared state is reset.
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(AddtoPrevious);
    while (NewOption == 0 && gSelect != nullptr && thelist != nullptr) {
        if (Prompt != nullptr) Prompt->Draw();
        bossTurn();
        PromptMenuClass::CheckNewOption();
    }
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    s.previousHole = nullptr;
    // The same no-face value that bossTurn stores for a two-point axis.
    s.previousFaceID = -1;
    s.previousSolid = nullptr;
    s.isBosses = 0;
    QBAR_Activate(nullptr, 1);
    if (Prompt != nullptr) Prompt->Remove();
}

void soliduio_QBBoss(char (*texts)[255], unsigned char const*, unsigned char, short live)
{
    double f[4] = {};
    primtools::readFields(texts, 4, f);
    SolidToolValues& g = SOLIDTOOLS_Values();
    g.gHeight = std::fabs(f[0]);
    g.gHoleRadius = std::fabs(f[1]) / 2;
    g.gBossFilletRadius = std::fabs(f[2]);
    // The draft angle keeps its sign, unlike the three sizes above: a typed diameter of -0.5 gives
    // radius 0.25, while an angle of -5 stays -5.
    g.gHoleDraftAngle = f[3];
    if (live != 0) return;
    SolidClass* boss = editedSolid();
    if (boss == nullptr || boss->SubType() != kBossSubType) return;
    // The edit captures a copy, so it writes the numbers typed now and does not depend on the
    // shared values while it runs.
    const SolidToolValues v = g;
    SOLIDU_QuickBarEditOf(boss, kBossEditUndo, [v](SolidClass& s) {
        // The slots follow the layout of BOSSTOOL_Commit, radius first, although the bar lists the
        // height first.
        s.data.values[0] = v.gHoleRadius;
        s.data.values[1] = v.gHeight;
        s.data.values[2] = v.gBossFilletRadius;
        s.data.values[3] = v.gHoleDraftAngle;
    });
}
