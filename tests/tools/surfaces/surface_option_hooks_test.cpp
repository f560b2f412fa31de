// The surface tools' Option-key hooks driven by the event pump with the
// Option key tapped, held and released as scripted modifier states; the
// add-knot QuickBar callback; the creation tools' helpers.
#include <string>
#include <vector>

#include "entities/core/links.h"
#include "entities/curves/kernel_curve.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "host/events.h"
#include "input/area_input.h"
#include "surface_tools_fixture.h"
#include "tools/solids/stitch_options_dialog.h"
#include "tools/surfaces/surface_option_hooks.h"
#include "ui/input_dialogs.h"
#include "ui/standard_controls.h"

namespace {

using surftools_testing::promptLines;
using surftools_testing::SurfaceToolsTest;

using surftools_testing::dialogWatch;

class SurfaceOptionHooksTest : public SurfaceToolsTest {
protected:
    // A tap of Option: pressed for two events, released, then two more.
    void tap()
    {
        hold(host::kModOption);
        move(200, 200);
        move(201, 200);
        hold(0);
        move(202, 200);
        move(203, 200);
        move(204, 200);
    }
    long messages(unsigned id) const
    {
        long n = 0;
        for (const auto& l : promptLines())
            if (l.text == ISTR_Text(id)) ++n;
        return n;
    }
};

TEST_F(SurfaceOptionHooksTest, HoldingOptionDuringAFilletPickTrimsOnceAndTheReleaseUntrims)
{
    SURF_SetOptionHook(AutoBlendTrimOptions);
    hold(host::kModOption);
    for (short i = 0; i < 4; ++i) move(static_cast<short>(200 + i), 200);
    then([] {
        EXPECT_EQ(SURF_ToolValues().gBlendTrim, 1) << "trimmed while held";
    });
    hold(0);
    move(210, 200);
    move(211, 200);
    pumpScript();
    EXPECT_EQ(messages(1461), 1) << "the message once per press";
    EXPECT_EQ(SURF_ToolValues().gBlendTrim, 0) << "released before the pick completes: untrimmed";
    ASSERT_FALSE(promptLines().empty());
    EXPECT_EQ(promptLines().back().kind, 5) << "the instruction again";
    // A second press shows it again.
    hold(host::kModOption);
    move(220, 200);
    pumpScript();
    EXPECT_EQ(messages(1461), 2);
    EXPECT_EQ(SURF_ToolValues().gBlendTrim, 1);
}

TEST_F(SurfaceOptionHooksTest, HoldingOptionDuringADraftKeepsTheDerivatives)
{
    SURF_SetOptionHook(DraftSurfaceOptions);
    hold(host::kModOption);
    move(200, 200);
    move(201, 200);
    pumpScript();
    EXPECT_EQ(SURF_ToolValues().gDraftSurfaceDerivatives, 1);
    EXPECT_EQ(messages(1497), 1);
    hold(0);
    move(202, 200);
    pumpScript();
    EXPECT_EQ(SURF_ToolValues().gDraftSurfaceDerivatives, 0);
}

TEST_F(SurfaceOptionHooksTest, ATapWhileTheSkinToolWaitsOpensTheDialogOnceWithTheDraftAnglesAsTheyAre)
{
    SurfaceToolValues& v = SURF_ToolValues();
    v.gDraftStart = 12.7;
    v.gDraftEnd = -3.25;
    v.gUseDraft = 1;
    v.gSimplifySurf = 1;
    const SurfaceToolValues before = v;
    std::string start, end;
    dialogWatch().onDialog = [&](qozDialog& d) {
        start = textOf(d, qozAdvSkinOptsDlgC::kDraftStartId);
        end = textOf(d, qozAdvSkinOptsDlgC::kDraftEndId);
        // The hook is out while its dialog is up.
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
        push(d, SYS_OID_CANCEL);
    };
    SURF_SetOptionHook(SkinOptionsCallback);
    tap();
    pumpScript();
    EXPECT_EQ(dialogWatch().count, 1) << "one dialog for one tap";
    ASSERT_FALSE(start.empty());
    EXPECT_DOUBLE_EQ(std::stod(start), 12.7) << start;
    EXPECT_DOUBLE_EQ(std::stod(end), -3.25) << end;
    EXPECT_EQ(v.gDraftStart, before.gDraftStart) << "Cancel leaves every value";
    EXPECT_EQ(v.gDraftEnd, before.gDraftEnd);
    EXPECT_EQ(v.gUseDraft, before.gUseDraft);
    EXPECT_EQ(v.gSimplifySurf, before.gSimplifySurf);
    EXPECT_EQ(v.gArcLenParam, before.gArcLenParam);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &SkinOptionsCallback) << "back after the dialog";
}

TEST_F(SurfaceOptionHooksTest, OkOfTheSkinDialogKeepsTheDraftAnglesUncut)
{
    SurfaceToolValues& v = SURF_ToolValues();
    v.gDraftStart = 12.7;
    v.gUseDraft = 1;
    dialogWatch().onDialog = [](qozDialog& d) { push(d, SYS_OID_OK); };
    SURF_SetOptionHook(SkinWithGuideOptionsCallback);
    tap();
    pumpScript();
    EXPECT_EQ(dialogWatch().count, 1);
    EXPECT_DOUBLE_EQ(v.gDraftStart, 12.7) << "OK stores what was shown, not a whole number";
}

TEST_F(SurfaceOptionHooksTest, ATapWhileTheStitchDialogIsUpOpensNoSecondOne)
{
    SurfaceToolValues& v = SURF_ToolValues();
    v.gMaxStitchGapSize = 0.25;
    std::string gap;
    dialogWatch().onDialog = [&](qozDialog& d) {
        gap = textOf(d, qozStitchOptsDlgC::kStitchGapId);
        // The join tool's hook called again for a tap while its dialog is up.
        optionState(-1);
        EXPECT_EQ(surfacejoin::JoinOptions(0), 1);
        push(d, SYS_OID_OK);
    };
    SURF_SetOptionHook(surfacejoin::JoinOptions);
    tap();
    pumpScript();
    EXPECT_EQ(dialogWatch().count, 1) << "no second dialog";
    EXPECT_DOUBLE_EQ(std::stod(gap), 0.25);
    EXPECT_DOUBLE_EQ(v.gMaxStitchGapSize, 0.25);
    EXPECT_FALSE(v.joinOptionsBusy);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &surfacejoin::JoinOptions) << "the join hook stays";
}

TEST_F(SurfaceOptionHooksTest, TheFitToleranceIsAskedOnlyAfterATapAndKeptWithinItsLimits)
{
    const struct {
        const char* typed;
        double kept;
    } cases[] = {{"0.01", 0.01}, {"500", 0.01}, {"0", 0.01}, {"0.5", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogWatch().seen.clear();
        dialogWatch().onDialog = [&](qozDialog& d) {
            typeInto(d, qozInputStrDlgC::kEditId, c.typed);
            push(d, SYS_OID_OK);
        };
        optionState(-1);
        // The number dialog waits for the button to come up.
        move(200, 200);
        move(201, 200);
        EXPECT_EQ(SURFUIO_SurfaceOptions(0), 1);
        script.clear();
        EXPECT_DOUBLE_EQ(SurfFitTolerance, c.kept);
    }
    optionState(500);
    EXPECT_EQ(SURFUIO_SurfaceOptions(0), 0) << "held, not tapped";
    optionState(0);
    EXPECT_EQ(SURFUIO_SurfaceOptions(0), 0);
}

// A tool with an Option-key hook that waits for two points.
void toolWithAHook()
{
    SurfaceOptionHookScope hook(AutoBlendTrimOptions);
    while (NewOption == 0) {
        Pt3D points[3];
        long count = 2;
        short button = 0;
        EVT_GetModelPts(&count, points, 3, 1, &button, 0, nullptr);
        if (count < 2) return;
    }
}

TEST_F(SurfaceOptionHooksTest, AToolLeftInTheMiddleOfAPickLeavesNoHookBehind)
{
    // One point of two, then the script runs out: the tool is left.
    click(200, 200);
    then([] { EXPECT_EQ(globals->GetExecuteWhenOptionHit(), &AutoBlendTrimOptions) << "installed while it runs"; });
    run(toolWithAHook);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
}

TEST_F(SurfaceOptionHooksTest, TheKnotCountIsTheWholePartOfAUsableNumber)
{
    const struct {
        const char* typed;
        short knots;
    } cases[] = {{"4.9", 4}, {"abc", 4}, {"1e9", 4}, {"12", 12}};
    for (const auto& c : cases) {
        typeReturn(QBKnots, {c.typed}, 0);
        EXPECT_EQ(SURF_ToolValues().gNumKnots, c.knots) << c.typed;
    }
}

TEST_F(SurfaceOptionHooksTest, OnlyEdgeCurvesOfAnExplodedListEnterTheDocument)
{
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0)};
    auto* line = new LineClass(pts[0], pts[1]);
    auto* edge = new ACurveClass(pts, 2, 0);
    edge->m_flags.SetSubType(1);
    auto* other = new ACurveClass(pts, 2, 0);
    other->m_flags.SetSubType(20);
    qozList list;
    for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(edge), static_cast<EntData*>(other)})
        LINK_ListAdd(list, e);
    undoList.InitList("explode", 1);
    EXPECT_EQ(&AddExplodedEdges(list), &list);
    undoList.CloseList();
    EXPECT_EQ(list.Count(), 3) << "the list stays as it was";
    EXPECT_EQ(entities(), std::vector<EntData*>{edge}) << "only the edge curve inserted";
    ASSERT_NE(undoList.TopUndoCmd(), nullptr);
    EXPECT_EQ(undoList.TopUndoCmd()->ActionCount(), 1) << "its removal recorded";
    delete line;
    delete other;
}

TEST_F(SurfaceOptionHooksTest, TheCutToolsDataSurfaceIsADerivedPlaneIntersection)
{
    ASurfClass* s = CreateDataClass();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subType, ASURF_PLANE_ISECT);
    EXPECT_EQ(s->m_flags.ownerKind, 1);
    EXPECT_EQ(s->Block().S1, 2);
    EXPECT_EQ(live(ENT_FREEFORM_SURFACE).size(), 1u);
}

TEST_F(SurfaceOptionHooksTest, ALinkFromEachBranchCurveToTheSurface)
{
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    doc.entities->Insert(a);
    doc.entities->Insert(b);
    ASurfClass* s = SURFU_GetNewSurface(ASURF_BRANCHED);
    doc.entities->Insert(s);
    qozList curves;
    LINK_ListAdd(curves, a);
    LINK_ListAdd(curves, b);
    AddBranchLinks(s, curves);
    EntData* first = nullptr;
    EntData* second = nullptr;
    ASSERT_TRUE(LINK_GetPLink(s->Links(), LINK_BRANCHED_SURF, 1, &first));
    ASSERT_TRUE(LINK_GetPLink(s->Links(), LINK_BRANCHED_SURF, 2, &second));
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
}

} // namespace
