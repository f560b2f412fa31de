// The drawing size dialog, run modally on a drawing size with the user's
// actions scripted at the first event fetch, over the test's printer of
// 8 x 10 printable inches at 300 dpi and the shipped sizes and scales.
#include "tools/drawing/drawing_size_dialog.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "drawing/drawing_pages.h"
#include "drawing/drawing_pages_stand_in.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_test_support.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "support/dialog_events.h"
#include "tools/drawing/drawing_dialog_fixture.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

using dialog_events::push;
using dialog_events::type;
using drawing_pages_testing::printer;
using drawing_pages_testing::standInCalls;
using Dlg = qozDrawSizeDlgC;

// Filled by add and by the dialog through the hooks, which take plain functions and so cannot
// reach a fixture member. Reading an entity that was never added gives 0. SetUp empties the map,
// so an entity allocated at a freed one's address does not inherit its height.
std::map<EntData*, double> g_drawSizeHeights;

class DrawingSizeDialogTest : public drawing_dialog_testing::DrawingDialogTest {
protected:
    void SetUp() override
    {
        DrawingDialogTest::SetUp();
        savedGlobals = globals;
        globals = &ownGlobals;
        // The global drawing size and the one handed to the dialog are the same object, so code
        // reaching it either way sees the same values.
        globals->drawSizeProps = &size;
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        prefs = ownPrefs.get();
        thelist = &list;
        printer() = drawing_pages_testing::StandInPrinter{};
        DRAWSIZE_ResetPageInfo();
        DRAWSIZE_PrinterCalls() = standInCalls();
        DRAWSIZE_SetIniPath(KESTRO_RESOURCES "/DrawSize.ini");
        g_drawSizeHeights.clear();
        // One pair of functions fills both pairs of hooks, so text and dimension heights land in
        // the same map.
        WINDOW_DrawSizeHooks() = DrawSizeHooks{height, setHeight, height, setHeight, nullptr};
    }
    void TearDown() override
    {
        // The hooks go before the entities are freed, and the global pointers are restored before
        // the base class tears down. The list is emptied while thelist still points to it.
        WINDOW_DrawSizeHooks() = DrawSizeHooks{};
        DRAWSIZE_SetIniPath("");
        DRAWSIZE_ResetPageInfo();
        list.FreeList(1);
        thelist = nullptr;
        prefs = savedPrefs;
        globals = savedGlobals;
        DrawingDialogTest::TearDown();
    }
    static double height(EntData* e) { return g_drawSizeHeights[e]; }
    static void setHeight(EntData* e, double h) { g_drawSizeHeights[e] = h; }
    // The list holds the entity until TearDown frees it, so a test must not delete what it gets
    // back.
    EntData* add(EntType kind, double h)
    {
        auto* e = new entity_testing::TestEntity(kind);
        list.Insert(e);
        g_drawSizeHeights[e] = h;
        return e;
    }
    // Runs the dialog on `size` with the steps at its first event fetch.
    short run(std::function<void(qozDialog&)> steps)
    {
        // The dialog works on the fixture's own size, so a second run in the same test starts from
        // what the first one left there. The tests expect 1 after OK and 0 after Cancel.
        Dlg dialog(size, 0, QOZ_DLG_MODAL);
        return runModal(dialog, std::move(steps));
    }
    static std::string textOf(const qozDialog& d, unsigned id)
    {
        char buffer[64] = "";
        d.GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
    static unsigned current(const qozDialog& d, unsigned id)
    {
        unsigned index = QOZ_LIST_NONE;
        dynamic_cast<qozDropDownControl*>(d.FindControl(id))->GetCurItem(&index);
        return index;
    }
    // Setting the item is followed by changed, so that the dialog handles the choice as it would
    // the user's. A failed assertion here leaves only this helper, and the test's steps go on.
    static void choose(qozDialog& d, unsigned id, unsigned item)
    {
        auto* dropDown = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        ASSERT_NE(dropDown, nullptr);
        dropDown->SetCurItem(item);
        changed(d, id);
    }
    DrawSizeProps size;
    GlobalClass ownGlobals;
    GlobalClass* savedGlobals = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
    UserPrefs* savedPrefs = nullptr;
    EntListClass list;
};

TEST_F(DrawingSizeDialogTest, AMetricOverlapAbove20MillimetresIsStoredAndShownAs20)
{
    // The unit is set before the dialog is built, so the typed 25 is read as millimetres.
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    size.SetupMode = 2;
    std::string shown;
    bool okEnabled = false;
    EXPECT_EQ(run([&](qozDialog& d) {
                  type(d, Dlg::kOverlap, "25");
                  // Read straight after the typing and before OK, so the limit has to act on the
                  // field itself.
                  shown = textOf(d, Dlg::kOverlap);
                  okEnabled = enabled(d, SYS_OID_OK);
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_EQ(shown, "20");
    EXPECT_TRUE(okEnabled);
    // The overlap is kept in inches whatever unit is shown: 20 / 25.4 is about 0.7874.
    EXPECT_NEAR(size.PageOverlap, 20 / 25.4, 1e-9);
}

TEST_F(DrawingSizeDialogTest, ASingleRowUsesNoOverlapAndRowsOfSeveralPagesDo)
{
    size.SetupMode = 2;
    size.PageOverlap = 0.5;
    EXPECT_EQ(run([&](qozDialog& d) {
                  type(d, Dlg::kRows, "1");
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_NEAR(size.GetHeight(0), -10, 1e-9) << "the whole printable height";
    EXPECT_EQ(run([&](qozDialog& d) {
                  type(d, Dlg::kRows, "3");
                  push(d, SYS_OID_OK);
              }),
              1);
    // With an overlap of 0.5 each page advances 10 - 0.5 = 9.5 inches, so three rows give 28.5,
    // negative like the single row's 10.
    EXPECT_NEAR(size.GetHeight(0), -3 * 9.5, 1e-9) << "three page steps less the overlap";
}

// The widths lie on both sides of the tolerance: 11.0009 is 0.0009 from 11 and matches, 11.0011 is
// 0.0011 away and does not. Each run ends with Cancel, so every case starts again from 5 x 5.
TEST_F(DrawingSizeDialogTest, ATypedSizeWithinAThousandthOfAStandardOneSelectsIt)
{
    size.SetupMode = 3;
    size.SetWidth(5);
    size.SetHeight(5);
    const struct {
        const char *width, *height;
        unsigned item; // 0 custom; B Size is the third sheet
    } cases[] = {{"11.0009", "17", 3}, {"11", "16.9995", 3}, {"11.0011", "17", 0}, {"11", "18", 0}};
    for (const auto& c : cases) {
        // 99 is none of the expected items, so a run whose steps were skipped fails.
        unsigned chosen = 99;
        run([&](qozDialog& d) {
            type(d, Dlg::kHeight, c.height);
            type(d, Dlg::kWidth, c.width);
            chosen = current(d, Dlg::kSizeList);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(chosen, c.item) << c.width << " x " << c.height;
    }
}

// 0.33 is near no listed scale and gives item 0, while 0.25005 is only 0.00005 from 0.25 and
// selects that item.
TEST_F(DrawingSizeDialogTest, AScaleNearAListedOneSelectsItAndKeepsTheTypedValue)
{
    unsigned chosen = 99, none = 99;
    EXPECT_EQ(run([&](qozDialog& d) {
                  type(d, Dlg::kScale, "0.33");
                  none = current(d, Dlg::kScaleList);
                  type(d, Dlg::kScale, "0.25005");
                  chosen = current(d, Dlg::kScaleList);
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(chosen, unsigned(ds_MapScaleToDDNdx(0.25)));
    // Compared exactly: selecting the listed item must not replace the typed 0.25005 with 0.25.
    EXPECT_EQ(size.GetScale(), 0.25005);
}

TEST_F(DrawingSizeDialogTest, LettersInTheScaleDisableOk)
{
    bool okEnabled = true;
    EXPECT_EQ(run([&](qozDialog& d) {
                  type(d, Dlg::kScale, "abc");
                  okEnabled = enabled(d, SYS_OID_OK);
                  push(d, SYS_OID_OK);
                  // OK is pushed although it is disabled, and should leave the dialog open. The
                  // check keeps Cancel from being pushed on a dialog that has already ended.
                  if (!d.IsTerminated()) push(d, SYS_OID_CANCEL);
              }),
              0);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(size.GetScale(), 1) << "Cancel put the scale back";
}

TEST_F(DrawingSizeDialogTest, WithNothingSelectedFitSelectedIsClearedAndDisabled)
{
    size.FitSelected = 1;
    // Both start as true, so the expectations below can only pass if the steps ran.
    bool on = true, canChange = true;
    run([&](qozDialog& d) {
        on = dynamic_cast<qozCheckBtnControl*>(d.FindControl(Dlg::kFitSelected))->IsChecked() == 1;
        canChange = enabled(d, Dlg::kFitSelected);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_FALSE(on);
    EXPECT_FALSE(canChange);
}

TEST_F(DrawingSizeDialogTest, SetupModeZeroGivesOnePrintablePageAsANegativeSize)
{
    // The 30 x 40 size has to give way to the single page of 8 x 10, stored as -8 and -10.
    size.SetupMode = 3;
    size.SetWidth(30);
    size.SetHeight(40);
    EXPECT_EQ(run([&](qozDialog& d) {
                  choose(d, Dlg::kSetupList, 0);
                  push(d, SYS_OID_OK);
              }),
              1);
    EXPECT_EQ(size.SetupMode, 0);
    EXPECT_NEAR(size.GetWidth(0), -8, 1e-9);
    EXPECT_NEAR(size.GetHeight(0), -10, 1e-9);
}

TEST_F(DrawingSizeDialogTest, CancelPutsBackTheHeightsTheKeepSwitchesRescaled)
{
    EntData* text = add(ENT_TEXT, 0.2);
    EntData* dimension = add(ENT_DIMENSION, 0.1);
    // Dimensions already kept at scale 0.5 when the dialog opens.
    size.SetScale(0.5);
    // The scale must be set first, because the switch rescales through the hooks at once: 0.1 /
    // 0.5 = 0.2.
    size.SetDimensionsScaling(true);
    ASSERT_DOUBLE_EQ(g_drawSizeHeights[dimension], 0.2);
    // Taken after that rescaling, so it is the state the dialog opens on and Cancel must return
    // to.
    const DrawSizeProps before = size;
    EXPECT_EQ(run([&](qozDialog& d) {
                  // Text is switched on before the scale changes and dimensions off after it, so
                  // Cancel has to undo a switch in each direction as well as the new scale and
                  // width.
                  toggle(d, Dlg::kKeepText);
                  type(d, Dlg::kScale, "0.25");
                  toggle(d, Dlg::kKeepDimensions);
                  type(d, Dlg::kWidth, "20");
                  push(d, SYS_OID_CANCEL);
              }),
              0);
    EXPECT_DOUBLE_EQ(g_drawSizeHeights[text], 0.2);
    EXPECT_DOUBLE_EQ(g_drawSizeHeights[dimension], 0.2);
    EXPECT_EQ(size.GetWidth(0), before.GetWidth(0));
    EXPECT_EQ(size.GetScale(), 0.5);
    EXPECT_EQ(size.GetTextScaling(), 0);
    EXPECT_EQ(size.GetDimensionsScaling(), 1);
    EXPECT_EQ(size.DimensionsScale, 0.5);
}

TEST_F(DrawingSizeDialogTest, WithoutAPrinterTheDialogEndsAsCancelled)
{
    printer().open = false;
    bool ran = false;
    EXPECT_EQ(run([&](qozDialog& d) {
                  ran = true;
                  push(d, SYS_OID_CANCEL);
              }),
              0);
    // The result 0 is also what Cancel gives; only the untouched flag shows that the dialog ended
    // before its first event fetch.
    EXPECT_FALSE(ran) << "it ended at its opening";
}

} // namespace
