// The interactive selection loop, driven by scripted mouse events through
// the input pump and the area input.
#include <gtest/gtest.h>

#include "base/prefs.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "input/shift_select.h"
#include "pump_fixture.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/validation_log_dialog.h"

namespace {

// The saved members hold the global hook tables as they were before the test, so each test can
// change hooks freely. The lines a and b are set up afresh for each test, a along y = 20 and b
// along y = 50, far enough apart that a click on one cannot touch the other.
class SelectLoopTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        // The copies must be taken before SELECT_InstallHooks runs and before any hook is replaced
        // below. Taken later, they would carry this fixture's hooks, and TearDown would put those
        // back instead of the former ones.
        savedEnt = ENT_Hooks();
        savedWindow = WINDOW_Hooks();
        savedEdit = EDIT_Hooks();
        savedValidation = VALOBJ_Hooks();
        SELECT_InstallHooks();
        prompts().clear();
        // Each prompt is recorded rather than shown. A null text becomes an empty string, because
        // building a std::string from a null pointer is undefined.
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            prompts().emplace_back(kind, text != nullptr ? text : "");
        };
        ENT_Hooks().promptInstruction = [] { return std::string("Pick the objects"); };
        curview->MakeView(3, 0);
        // The extents hold both lines and every point the tests click or drag to, so model points
        // map to positions inside the view.
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        a = add(Pt3D(20, 20, 0), Pt3D(40, 20, 0));
        b = add(Pt3D(60, 50, 0), Pt3D(80, 50, 0));
    }
    void TearDown() override
    {
        // The hooks go back before the base class tears down. The promptMessage hook has no saved
        // copy and is set to null, so a test run afterwards does not record into prompts().
        ENT_Hooks() = savedEnt;
        DLGC_Hooks().promptMessage = nullptr;
        WINDOW_Hooks() = savedWindow;
        EDIT_Hooks() = savedEdit;
        VALOBJ_Hooks() = savedValidation;
        PumpTest::TearDown();
    }
    LineClass* add(Pt3D from, Pt3D to)
    {
        auto* line = new LineClass(from, to);
        thelist->Insert(line);
        return line;
    }
    // A function-local static lets the promptMessage hook reach the list without capturing the
    // fixture. It outlives a single test, which is why SetUp clears it.
    static std::vector<std::pair<short, std::string>>& prompts()
    {
        static std::vector<std::pair<short, std::string>> shown;
        return shown;
    }

    EntHooks savedEnt;
    WindowHooks savedWindow;
    EditControlHooks savedEdit;
    ValidationHooks savedValidation;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
};

TEST_F(SelectLoopTest, AClickEndsTheLoopWithTheObject)
{
    clickOn(Pt3D(30, 20, 0));
    SelectStruct req = gSelect->defaults;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    // A false ranOut shows that the pick itself ended the loop. Had the click missed, the loop
    // would have gone on to the end of the script.
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(table(), std::vector<EntData*>{a});
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(gSelect->busy, 0);
    EXPECT_EQ(gSelect->selectActive, 1);
    // The shift hook belongs to a running loop and has to be gone once GetSelect returns.
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr);
}

// A slanted line's ends are the corners of its box: a click on either end,
// or off it by less than half the pick box, picks it like one on its middle.
TEST_F(SelectLoopTest, AClickOnOrNearEitherEndOfASlantedLinePicksIt)
{
    LineClass* slanted = add(Pt3D(45, 60, 0), Pt3D(60, 75, 0));
    // Three model points with five pixel offsets each make fifteen picks. The offsets are added
    // after the model point has been turned into a window position, so 3 means three pixels
    // whatever the scale of the view.
    for (const Pt3D& p : {Pt3D(45, 60, 0), Pt3D(60, 75, 0), Pt3D(52.5, 67.5, 0)})
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-3, 3}, {3, -3}, {-3, -3}, {3, 3}}) {
            const auto [x, y] = at(p);
            SCOPED_TRACE(testing::Message() << "model " << p.x << "," << p.y << " off " << dx << "," << dy);
            // All cases share one selection and one script, so each starts from a clean state. A
            // line left selected by the case before would be toggled off by the next click, and a
            // leftover NewOption would stand for a new tool.
            gSelect->DeSelect(1);
            ranOut = false;
            NewOption = 0;
            click(static_cast<short>(x + dx), static_cast<short>(y + dy));
            move(static_cast<short>(x + dx), static_cast<short>(y + dy));
            SelectStruct req = gSelect->defaults;
            EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
            EXPECT_EQ(table(), std::vector<EntData*>{slanted});
            // Steps the loop did not take are dropped, or they would be played ahead of the next
            // case's click.
            script.clear();
        }
}

TEST_F(SelectLoopTest, TheShiftHintIsShownAndItsHookInstalledWhileTheLoopRuns)
{
    KeyHook during = nullptr;
    clickOn(Pt3D(30, 20, 0));
    // This step runs between the two clicks, while the loop still waits for its second object, so
    // it sees the hook that is installed only for the duration of the loop.
    then([&] { during = globals->GetExecuteWhenShiftHit(); });
    clickOn(Pt3D(70, 50, 0));
    SelectStruct req = gSelect->defaults;
    // With two objects needed, the first click cannot end the loop, which keeps it alive for the
    // step in the middle.
    req.minCount = 2;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(table(), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(during, &CheckShiftKey);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts()[0].first, 1);
    // The prompt is the instruction from the hook set in SetUp with the shift hint, text 912,
    // joined directly to its end.
    EXPECT_EQ(prompts()[0].second, "Pick the objects" + ISTR_Text(912));
}

TEST_F(SelectLoopTest, ASecondClickInTheSameLoopDeselectsAgain)
{
    clickOn(Pt3D(30, 20, 0));
    clickOn(Pt3D(30, 20, 0));
    SelectStruct req = gSelect->defaults;
    // The count goes from 1 back to 0 and never reaches 2, so only the end of the script stops the
    // loop and the result is false.
    req.minCount = 2;
    EXPECT_FALSE(gSelect->GetSelect(req, 1, false));  // the script ran out: a new tool
    EXPECT_TRUE(ranOut);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(a->m_flags.selected, 0);
}

TEST_F(SelectLoopTest, TheFirstPickReplacesTheSelectionAtLevelOneOnly)
{
    // The object b is selected at level 1 before the loop starts. The first pick at the same level
    // clears it, leaving a alone in the table.
    gSelect->SelectOne(b, 0, 1, 1);
    clickOn(Pt3D(30, 20, 0));
    SelectStruct req = gSelect->defaults;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(table(), std::vector<EntData*>{a});
    EXPECT_EQ(b->m_flags.selected, 0);

    // A second-level pick adds to the first selection.
    gSelect->DeSelect(1);
    gSelect->SelectOne(b, 0, 1, 1);
    clickOn(Pt3D(30, 20, 0));
    // Only the level changes from the first request. Now b keeps its flag value 1, a gets 2, and
    // the new record follows the old one in the table.
    req.selectLevel = 2;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(table(), (std::vector<EntData*>{b, a}));
    EXPECT_EQ(a->m_flags.selected, 2);
}

TEST_F(SelectLoopTest, WithNoCountNeededTheFirstPressEndsTheLoop)
{
    clickOn(Pt3D(50, 70, 0));  // nothing there
    clickOn(Pt3D(30, 20, 0));
    SelectStruct req = gSelect->defaults;
    // A minimum of zero is met before anything is picked, so a press on an empty spot is enough to
    // finish with success and no objects.
    req.minCount = 0;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(script.size(), 3u);  // the second click was not taken
}

TEST_F(SelectLoopTest, SelectAllDuringTheLoopCompletesIt)
{
    // The step selects both lines from inside the loop. The loop has to notice that its count is
    // met without a click, and NewOption staying 0 shows it was not ended by a new tool.
    then([] { gSelect->SelectAll(1, 0); });
    SelectStruct req = gSelect->defaults;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(gSelect->Count(), 2);
}

TEST_F(SelectLoopTest, PreselectedObjectsAnswerAtOnce)
{
    // Only the flag on the object is set, with no record in the table. The request has to build
    // the record from the flag, and it does so without fetching an event, as the script is empty
    // and ranOut stays false.
    a->m_flags.selected = 1;
    SelectStruct req = gSelect->defaults;
    req.usePreselected = 1;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(table(), std::vector<EntData*>{a});
    EXPECT_FALSE(ranOut);
}

TEST_F(SelectLoopTest, ADraggedBoxTakesTheObjectsInside)
{
    // The box covers x 10..50 and y 10..60. It holds all of a, which runs from x 20 to 40, while b
    // starts at x 60.
    dragBox(Pt3D(10, 60, 0), Pt3D(50, 10, 0));
    SelectStruct req = gSelect->defaults;
    EXPECT_TRUE(gSelect->GetSelect(req, 1, false));
    EXPECT_EQ(table(), std::vector<EntData*>{a});
    EXPECT_TRUE(a->m_flags.ChkBitFlag(FLAG_SelectedWhole, 0));
}

TEST_F(SelectLoopTest, TheChooserGivesTheSettingsOnceAnAreaIsGiven)
{
    SelectSmartVal chooser;
    // The chooser returns an index into settings. Here 1 takes noLines, the second entry, so the
    // click on a finds nothing it may select. Entry 0 is a plain copy of the defaults and would
    // have let a through.
    chooser.choose = [] { return static_cast<short>(1); };
    SelectStruct curvesOnly = gSelect->defaults;
    SelectStruct noLines = gSelect->defaults;
    ENTSEL_SetMask(noLines.typeMask, ENT_LINE, 2);
    chooser.settings = {curvesOnly, noLines};
    clickOn(Pt3D(30, 20, 0));
    SelectStruct req = gSelect->defaults;
    EXPECT_FALSE(gSelect->GetSelect(req, 1, chooser));
    EXPECT_EQ(gSelect->Count(), 0);  // lines filtered out by the chosen settings
    EXPECT_EQ(gSelect->useChooser, 0);
    // The chooser is a local of this test, so a pointer to it kept after the call would dangle.
    EXPECT_EQ(gSelect->chooser, nullptr);
}

TEST_F(SelectLoopTest, ALoopStartedWhileOneRunsReturnsAtOnce)
{
    // The flag is set by hand to stand for a running loop. The refused call leaves it alone, so
    // the test clears it again.
    gSelect->busy = 1;
    SelectStruct req = gSelect->defaults;
    EXPECT_FALSE(gSelect->GetSelect(req, 1, false));
    gSelect->busy = 0;
    EXPECT_FALSE(ranOut);
}

TEST_F(SelectLoopTest, ANewToolAfterThePicksEmptiedTheTableLeavesItEmpty)
{
    // A second-level selection keeps what was selected; a box that crosses
    // the selected line (whole extents off) turns it off again, and then a
    // new tool is chosen.
    gSelect->SelectOne(a, 0, 1, 1);
    prefs = new UserPrefs;
    prefs->selectGroup->EntireExtents = 0;
    // The box covers x 25..35 while a runs from x 20 to 40, so both ends lie outside and the line
    // is hit only by crossing.
    dragBox(Pt3D(25, 30, 0), Pt3D(35, 10, 0));
    SelectStruct req = gSelect->defaults;
    req.selectLevel = 2;
    EXPECT_FALSE(gSelect->GetSelect(req, 1, false));
    EXPECT_TRUE(ranOut);
    EXPECT_EQ(a->m_flags.selected, 0);
    // The table is not given back the record of the deselected line.
    EXPECT_EQ(gSelect->Count(), 0);
    // The checks above are all EXPECT, which do not leave the test early, so the preferences are
    // freed and the global reset even when one fails.
    delete prefs;
    prefs = nullptr;
}

}  // namespace
