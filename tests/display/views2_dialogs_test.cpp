// The analysis dialogs: the false-colour plot's ramp and value mapping, the
// ranges the plots keep in the current window, the curvature display
// settings, the zebra settings and the environment map dialog.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "display/analysis_dialogs.h"
#include "display/curvature_dialog.h"
#include "display/drawing_windows.h"
#include "display/env_map_dialog.h"
#include "display/surface_analysis.h"
#include "display/zebra_dialog.h"
#include "entities/core/entity_hooks.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"
#include "ui/ui_fixture.h"

namespace {

// The steps waiting to be played into the next modal dialog; empty when there are none.
std::function<void()> gViews2Script;

// The script is taken out and the global cleared before it runs, so a timer that fires again while
// the steps are running finds nothing to repeat. The explicit nullptr is needed because a
// moved-from std::function has no specified content.
void views2RunScript()
{
    if (!gViews2Script) return;
    auto script = std::move(gViews2Script);
    gViews2Script = nullptr;
    script();
}

// The user's actions as the platform reports them to a dialog.
void views2Type(qozDialog& d, unsigned id, const std::string& text)
{
    // A failed check leaves only this helper, and the calling test goes on.
    qozControl* edit = d.FindControl(id);
    ASSERT_NE(edit, nullptr) << "no control " << id;
    // The text goes in before the event, so a handler that reads the control finds the new entry.
    SYS_SetText(edit->GetSysObj(), text.c_str());
    qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
    d.SysDispatchEvent(&d, id, change);
}
void views2Push(qozDialog& d, unsigned id)
{
    // The event goes straight to the dialog, so even a button that is disabled on screen reaches
    // its handler. The curvature settings test relies on this.
    qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
    d.SysDispatchEvent(&d, id, hit);
}
void views2Radio(qozDialog& d, unsigned id)
{
    qozEvent choose(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, d.FindControl(id));
    d.SysDispatchEvent(&d, id, choose);
}
void views2Select(qozDialog& d, unsigned id, unsigned item)
{
    // The cast is unchecked, so the id must belong to a list control. A null pointer stays null
    // through it and is caught on the next line.
    auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
    ASSERT_NE(list, nullptr) << "no list " << id;
    // Selected first, so that the handler sees the new item and not the old one.
    list->SetCurItem(item);
    qozEventBaseList change(EVT_LIST_SELCHANGE, list);
    d.SysDispatchEvent(&d, id, change);
}
// Reads the state from the platform's record of the control, not from the dialog's own object. A
// missing record counts as disabled.
bool views2Enabled(qozDialog& d, unsigned id)
{
    const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
    return rec != nullptr && rec->control != nullptr && rec->control->enabled;
}

class Views2DialogsTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        // Must come first, because globals is used below and is not created here.
        UiTest::SetUp();
        ENT_Hooks() = EntHooks{};
        // One drawing window, current.
        window.WindowId = 3;
        window.Kind = kDrawingWindowKind;
        gWindows[0] = &window;
        gWinCount = 1;
        // Has to equal the window's WindowId above, as this id names the current window.
        globals->curWindowId = 3;
    }
    void TearDown() override
    {
        // Steps left over from a dialog that never opened must not run in a later test.
        gViews2Script = nullptr;
        scriptTimer.reset();
        // The window is a member of the fixture, so its address must leave the global table before
        // it is destroyed.
        gWindows[0] = nullptr;
        gWinCount = 0;
        ENT_Hooks() = EntHooks{};
        UiTest::TearDown();
    }
    // The next modal dialog runs the script at its first event fetch: from
    // a timer, since the timers own the pump's tick hook once the dialog's
    // own timers exist.
    void script(std::function<void()> steps)
    {
        gViews2Script = std::move(steps);
        scriptTimer = std::make_unique<qozTimer>([](unsigned code) {
            // The callback receives a code and acts only when it says that the timer has fired.
            if (code == TIMER_FIRED) views2RunScript();
        }, 0);
        scriptTimer->Enable(1);
        // Moves the test clock past the one-tick interval, so the timer is already due when the
        // dialog fetches its first event.
        clock.advanceTicks(1);
    }
    std::unique_ptr<qozTimer> scriptTimer;
    // Goes through the window on each call, so the tests see what a dialog has really stored
    // there.
    SurfAnalClass& settings() { return *window.GetSurfAnals(); }

    qozWindowClass window;
};

} // namespace

TEST_F(Views2DialogsTest, ABarOfTenRowsMapsValuesOntoThePartsOfTheRamp)
{
    qozCrvPlotSettingsDlgC plot({}, 0);
    plot.SetBarRows(10);
    const std::vector<RGB8> ramp = {{0, 0, 255},   {0, 85, 255}, {0, 170, 255}, {0, 255, 255}, {0, 255, 170},
                                    {0, 255, 85},  {0, 255, 0},  {127, 255, 0}, {255, 255, 0}, {255, 128, 0}};
    EXPECT_EQ(plot.Ramp(), ramp);

    // Through the range 0 to 9, one row per unit; the ends collect the rest.
    const struct {
        // The value and the ramp row it must map to: 4.99 still belongs to row 4, while 5 starts
        // row 5.
        double k;
        int row;
    } values[] = {{-5, 0}, {0, 0}, {0.5, 0}, {4.99, 4}, {5, 5}, {8.99, 8}, {9, 9}, {40, 9}};
    for (const auto& v : values) EXPECT_EQ(plot.MapK2RGB(v.k, 0, 9), ramp[size_t(v.row)]) << v.k;
    // The two counts are the values 9 and 40.
    EXPECT_EQ(plot.Histogram()[9], 2u) << "a value at the maximum is counted in the top row";
    // Three values map to row 0 and two to row 9, yet the largest count is 1, from rows 4, 5 and 8
    // with one value each.
    EXPECT_EQ(plot.HistogramMax(), 1.0) << "the end rows never raise the largest count";

    // min = max: the middle entry.
    for (double k : {-3.0, 2.0, 2.0000001, 100.0}) EXPECT_EQ(plot.MapK2RGB(k, 2, 2), ramp[4]) << k;

    // max < min: grey between, not counted; the end colours at or beyond them.
    plot.ResetHistogram();
    // The minimum is 9 and the maximum 0, and 5 lies strictly between them.
    EXPECT_EQ(plot.MapK2RGB(5, 9, 0), (RGB8{128, 128, 128}));
    EXPECT_EQ(plot.MapK2RGB(std::nan(""), 0, 9), (RGB8{128, 128, 128})) << "a value not computed";
    // Checked before the next two calls, while only the grey results have been asked for since the
    // reset.
    for (unsigned c : plot.Histogram()) EXPECT_EQ(c, 0u);
    // 9 reaches the minimum and takes the top colour; -1 in the next line is below the maximum of
    // 0 and takes the bottom one.
    EXPECT_EQ(plot.MapK2RGB(9, 9, 0), ramp[9]);
    EXPECT_EQ(plot.MapK2RGB(-1, 9, 0), ramp[0]);

    plot.SetHighlight(3);
    // 3.5 falls in row 3, the highlighted one, so black replaces that row's ramp colour.
    EXPECT_EQ(plot.MapK2RGB(3.5, 0, 9), (RGB8{0, 0, 0}));

    // The draft-angle plot's ramp runs the other way.
    qozDraftAnglePlotSettingsDlgC draft({}, 0);
    draft.SetBarRows(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(draft.Ramp()[size_t(i)], ramp[size_t(9 - i)]) << i;
}

TEST_F(Views2DialogsTest, RecalculatingForgetsTheStoredRangeOfTheKindOrOfAllKinds)
{
    auto storeAll = [this] {
        // Each kind gets a different range that is not empty, such as -3 to 3 for kind 2, so an
        // emptied one stands out.
        for (int kind = 0; kind < SurfAnalClass::kRangeKinds; ++kind) settings().setMinMax(kind, -kind - 1, kind + 1);
    };
    struct {
        unsigned button;
        // With kind 2 current, the first button empties that kind alone. The second empties kinds
        // 0 to 3 and leaves 4, the draft angle, which has its own plot.
        std::vector<bool> emptied;  // kinds 0 to 4
    } cases[] = {{qozFalseColorDlgC::kRecalcCurId, {false, false, true, false, false}},
                 {qozFalseColorDlgC::kRecalcAllId, {true, true, true, true, false}}};
    for (const auto& c : cases) {
        // Stored anew in each round, since the round before has emptied some of the ranges.
        storeAll();
        // Set before the dialog is built, because the dialog picks its plot style from the window
        // when it opens.
        settings().setCurvatureCurAnalys(2);
        {
            // Lives in its own block: its destructor is what closes the plot and writes back to
            // the window, so the check after the block sees the stored result.
            qozCrvPlotSettingsDlgC plot({}, 0);
            EXPECT_EQ(plot.PlotStyle(), 104u) << "opens on the window's kind";
            views2Push(plot, c.button);
            for (int kind = 0; kind < 5; ++kind) {
                double lo = 0, hi = 0;
                settings().getMinMax(kind, lo, hi);
                // A minimum of 1e12 above a maximum of -1e12 marks an empty range.
                EXPECT_EQ(lo == 1e12 && hi == -1e12, c.emptied[size_t(kind)]) << c.button << " kind " << kind;
            }
        }
        // Closing stores the kind and the dialog's range (empty: nothing found).
        EXPECT_EQ(settings().curCurvature, 2);
    }
    // The draft-angle plot: both buttons forget range 4 only.
    storeAll();
    {
        qozDraftAnglePlotSettingsDlgC draft({}, 0);
        views2Push(draft, qozFalseColorDlgC::kRecalcCurId);
        double lo = 0, hi = 0;
        settings().getMinMax(kAnalDraftAngle, lo, hi);
        EXPECT_EQ(lo, 1e12) << "forgotten; nothing to find it from";
        EXPECT_EQ(hi, -1e12);
        settings().getMinMax(kAnalGaussian, lo, hi);
        // Still the -1 to 1 that storeAll gave kind 0, so the draft plot has not touched the
        // curvature ranges.
        EXPECT_EQ(lo, -1.0);
        EXPECT_EQ(hi, 1.0);
    }
}

TEST_F(Views2DialogsTest, TheCurvaturePlotKeepsItsKindRangeAndSelectedOnlyInTheWindow)
{
    settings().setMinMax(kAnalGaussian, -2, 5);
    settings().selectedOnly = 1;
    {
        qozCrvPlotSettingsDlgC plot({}, 0);
        plot.CheckForUpdate(0);
        EXPECT_EQ(plot.RangeMin(), -2);
        EXPECT_EQ(plot.RangeMax(), 5);
        // Typing a minimum above the maximum is refused.
        views2Type(plot, qozFalseColorDlgC::kMinId, "7");
        // 7 is above the maximum of 5, so the old minimum stays; -1 in the next step fits and is
        // taken.
        EXPECT_EQ(plot.RangeMin(), -2);
        views2Type(plot, qozFalseColorDlgC::kMinId, "-1");
        EXPECT_EQ(plot.RangeMin(), -1);
        // Switching the kind stores the range shown under the old one.
        views2Radio(plot, 104);
        // No event is dispatched for this change, so the box's state has to reach the window by
        // the time the dialog has closed.
        static_cast<qozCheckBtnControl*>(plot.FindControl(qozFalseColorDlgC::kSelectedOnlyId))->SetChecked(0);
    }
    double lo = 0, hi = 0;
    settings().getMinMax(kAnalGaussian, lo, hi);
    // The edited -1 and not the original -2, stored under the kind that was shown before the
    // switch.
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(settings().curCurvature, 2);
    EXPECT_EQ(settings().selectedOnly, 0);
}

TEST_F(Views2DialogsTest, TheCurvatureSettingsAcceptOnlyValuesWithinTheirLimits)
{
    // Evaluations run from 10 to 4000 with both ends allowed, and must be whole numbers. The scale
    // may be as small as 0.0001. The entry "nan" needs a refusal of its own kind: NaN fails every
    // comparison, so a check for too small or too large would let it through.
    const struct {
        const char* evals;
        const char* scale;
        bool valid;
    } cases[] = {{"9", "1", false},     {"4001", "1", false}, {"10", "1", true},      {"4000", "1", true},
                 {"-40", "1", true},    {"40.5", "1", false}, {"40", "0.0001", true}, {"40", "1000000", true},
                 {"40", "0.00009", false}, {"40", "nan", false}, {"", "1", false}};
    qozCurvatureOptsDlgC dialog(0);
    for (const auto& c : cases) {
        // Each row fills both fields, so its result does not depend on the row before.
        views2Type(dialog, qozCurvatureOptsDlgC::kEvalsId, c.evals);
        views2Type(dialog, qozCurvatureOptsDlgC::kScaleId, c.scale);
        EXPECT_EQ(views2Enabled(dialog, SYS_OID_OK), c.valid) << c.evals << " " << c.scale;
        EXPECT_EQ(views2Enabled(dialog, SYS_OID_APPLY), c.valid) << c.evals << " " << c.scale;
    }
    views2Type(dialog, qozCurvatureOptsDlgC::kEvalsId, "120");
    views2Type(dialog, qozCurvatureOptsDlgC::kScaleId, "2.5");
    views2Push(dialog, SYS_OID_APPLY);
    EXPECT_EQ(globals->curvatureDensity, 120);
    EXPECT_EQ(globals->curvatureScale, 2.5);
    EXPECT_FALSE(dialog.IsTerminated()) << "Apply keeps the dialog open";
    views2Type(dialog, qozCurvatureOptsDlgC::kEvalsId, "3");
    // OK is disabled for 3 evaluations, but the event is sent all the same, so the handler itself
    // has to refuse the entry and keep 120.
    views2Push(dialog, SYS_OID_OK);
    EXPECT_EQ(globals->curvatureDensity, 120) << "an invalid entry is not applied";
}

TEST_F(Views2DialogsTest, TheZebraDialogAppliesItsEditsAtThePoll)
{
    CZebraPlotData plot;
    // The dialog works on this plot data directly, so the checks below read the plot and not the
    // dialog.
    qozZebraSettingsDlgC dialog("Zebra", plot, {}, 0);
    EXPECT_TRUE(dialog.Changed()) << "the first poll applies the centre and radius";
    // The poll carries the pending edits into the plot and clears the changed state.
    dialog.CheckForUpdate(1);
    EXPECT_FALSE(dialog.Changed());

    // The rows build on each other. "0" is refused and leaves the 30 from the row before, "-12" is
    // stored as 12, and "x" is no number and leaves that 12 in place.
    const struct {
        const char* typed;
        short applied;
        bool changes;
    } counts[] = {{"30", 30, true}, {"0", 30, false}, {"1", 30, true}, {"-12", 12, true}, {"x", 12, false}};
    for (const auto& c : counts) {
        views2Type(dialog, qozZebraSettingsDlgC::kStripesId, c.typed);
        EXPECT_EQ(dialog.Changed(), c.changes) << c.typed;
        dialog.CheckForUpdate(1);
        EXPECT_EQ(plot.numStripes, c.applied) << c.typed;
    }
    views2Radio(dialog, qozZebraSettingsDlgC::kAxisY);
    dialog.CheckForUpdate(1);
    EXPECT_EQ(plot.axis, 1);

    views2Radio(dialog, qozZebraSettingsDlgC::kColour2);
    views2Type(dialog, qozZebraSettingsDlgC::kRedId, "300");
    dialog.CheckForUpdate(1);
    // Only the low eight bits are kept: 300 - 256 = 44.
    EXPECT_EQ(plot.color2.red, 300 & 0xff);
    EXPECT_EQ(plot.color1, (RGB8{20, 20, 20})) << "only the edited colour";
}

TEST_F(Views2DialogsTest, TheEnvironmentMapDialogOpensOnTheMapsPageAndCancelChangesNothing)
{
    EnvMap stripes;
    stripes.shaderType = 2;
    stripes.attributeNum = 1;
    stripes.thickness = 4;
    stripes.stripeOrientation = 1;
    {
        qozEnvMapDlg dialog(stripes, nullptr, 0);
        // The map comes in with attribute 1, and the dialog opens on the page that belongs to it.
        EXPECT_EQ(dialog.CurrentPage(), qozEnvMapDlg::kOrientationPage);
        EXPECT_EQ(dialog.Map().attributeNum, 1);
        views2Radio(dialog, qozEnvMapDlg::kVertical);
        // The map started with orientation 1, so the 0 comes from the button.
        EXPECT_EQ(dialog.Map().stripeOrientation, 0);
        EXPECT_FALSE(dialog.Map().picture.empty());
        views2Select(dialog, qozEnvMapDlg::kAttributesId, 0);
        // Choosing an attribute also turns to its page: item 0 leads to the thickness.
        EXPECT_EQ(dialog.CurrentPage(), qozEnvMapDlg::kThicknessPage);
        EXPECT_EQ(dialog.Map().attributeNum, 0);
        views2Select(dialog, qozEnvMapDlg::kTypesId, 1);
        // Choosing type 1 turns to the colour page, where the green value can then be typed.
        EXPECT_EQ(dialog.CurrentPage(), qozEnvMapDlg::kColourPage);
        views2Type(dialog, qozEnvMapDlg::kGreenId, "77");
        EXPECT_EQ(dialog.Map().shaderType, 1);
        EXPECT_EQ(dialog.Map().green, 77);
    }
    EXPECT_EQ(stripes.stripeOrientation, 1) << "the dialog edits its own copy";

    // Through the command: Cancel leaves the window's map and the document.
    settings().envMap = stripes;
    // Set up before the command, because EnvMapSettings runs the dialog to its end and returns
    // only when the steps have closed it.
    script([] {
        auto* d = DLG_EnvMapDialog();
        ASSERT_NE(d, nullptr);
        views2Radio(*d, qozEnvMapDlg::kHorizontal);
        views2Push(*d, SYS_OID_CANCEL);
    });
    EnvMapSettings();
    // Type and thickness are still those of the map stored in the window before the command.
    EXPECT_EQ(settings().envMap.shaderType, 2);
    EXPECT_EQ(settings().envMap.thickness, 4);
    EXPECT_EQ(window.Changed, 0) << "the document is unchanged";

    // OK takes the copy over and marks the document changed.
    script([] {
        auto* d = DLG_EnvMapDialog();
        ASSERT_NE(d, nullptr);
        views2Select(*d, qozEnvMapDlg::kTypesId, 1);
        views2Type(*d, qozEnvMapDlg::kRedId, "9");
        views2Push(*d, SYS_OID_OK);
    });
    EnvMapSettings();
    // The window still held type 2 after the cancelled run, so the 1 can only come from this
    // dialog's copy.
    EXPECT_EQ(settings().envMap.shaderType, 1);
    EXPECT_EQ(settings().envMap.red, 9);
    // The flag was 0 after Cancel, so it is OK that sets it.
    EXPECT_EQ(window.Changed, 1);
}
