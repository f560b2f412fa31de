// The modify tool, driven by scripted mouse events through the input pump:
// clicks and marquees select, Shift extends, a click on nothing deselects.
#include "tools/entities/modify_tool.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "commands/quickbar.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_flags.h"
#include "input/input_hooks.h"
#include "display/view.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "ent3_fixture.h"
#include "kernel/kernel.h"
#include "tools/entities/tools_entities_install.h"
#include "tools/selection/selection_tool.h"
#include "ui/dialog.h"

namespace {

// Messages shown through the prompt hook, in order, as pairs of the hook's first argument and its
// text, with a null text kept as an empty string. The list is static and outlives a single test,
// so SetUp empties it before installing the hook.
std::vector<std::pair<short, std::string>>& prompts()
{
    static std::vector<std::pair<short, std::string>> shown;
    return shown;
}

class ModifyToolTest : public ent3_testing::Ent3CurvesTest {
protected:
    void SetUp() override
    {
        Ent3CurvesTest::SetUp();
        savedWindow = WINDOW_Hooks();
        prompts().clear();
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            prompts().emplace_back(kind, text != nullptr ? text : "");
        };
        // Scripted clicks and boxes are given as model points, so the view is set up before any
        // event is queued. The extents of 100 by 80 hold the three entities and every point the
        // tests click or drag through.
        curview->MakeView(3, 0);
        curview->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        a = add(new LineClass(Pt3D(20, 20, 0), Pt3D(40, 20, 0)));
        b = add(new LineClass(Pt3D(60, 50, 0), Pt3D(80, 50, 0)));
        c = add(new CircleClass(Pt3D(30, 60, 0), 5.0));
        // A circle is picked by the points it was drawn with; the window
        // has not drawn it yet.
        c->CalcDisplayPts(2, 0.0);
    }
    void TearDown() override
    {
        // These hooks are global and would carry over into later tests. The selection tool's hooks
        // go back to a default-constructed set because some tests install the real ones.
        DLGC_Hooks().promptMessage = nullptr;
        WINDOW_Hooks() = savedWindow;
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
        Ent3CurvesTest::TearDown();
    }
    // Runs the tool until the script runs out (which chooses a new tool).
    void run()
    {
        ENTLIST_Modify();
        // Shows that the loop ended by using up the script, not by returning early with events
        // unread.
        EXPECT_TRUE(ranOut);
    }
    std::vector<EntData*> flagged() const
    {
        // Looks only at the fixture's three entities and returns them in the fixed order a, b, c,
        // whatever order they were picked in.
        std::vector<EntData*> out;
        for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)})
            if (e->m_flags.selected != 0) out.push_back(e);
        return out;
    }
    // The flags and the table tell the same selection.
    void expectSelection(std::vector<EntData*> expected)
    {
        // The table is compared unsorted, so callers list entities in the order they were
        // selected. The flags carry no order, so both sides are sorted by pointer before that
        // comparison; the parameter is a copy, which makes sorting it harmless to the caller.
        EXPECT_EQ(table(), expected);
        std::vector<EntData*> byFlags = flagged();
        std::sort(expected.begin(), expected.end());
        std::sort(byFlags.begin(), byFlags.end());
        EXPECT_EQ(byFlags, expected);
        // Selection notifications nest, and the level must be back at zero once the tool has
        // returned.
        EXPECT_EQ(ENTSEL_NotifyNestLevel(), 0);
    }

    WindowHooks savedWindow;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    CircleClass* c = nullptr;
};

TEST_F(ModifyToolTest, AClickOnALineSelectsItAlone)
{
    // Selecting the other line first makes the result show replacement: had the click merely
    // added, the table would hold b as well as a.
    gSelect->SelectOne(b, 0, 1, 1);
    clickOn(Pt3D(30, 20, 0));
    run();
    expectSelection({a});
}

// The numeric entry bar follows the pick: a click on one line loads it
// for that line; a click on nothing leaves it empty.
TEST_F(ModifyToolTest, AClickLoadsTheEntryBarForTheOnePickedObject)
{
    gQBar = new QuickBarClass;
    const struct {
        const char* name;
        Pt3D at;
        EntData* edited;
    } cases[] = {{"on the line", Pt3D(30, 20, 0), a}, {"on nothing", Pt3D(50, 75, 0), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of a script sets a new tool choice. Without these two resets the second row's
        // loop would return at once with its click unread, and run() could pass on the first row's
        // flag.
        ranOut = false;
        NewOption = 0;
        QBAR_Activate(nullptr, 1);
        clickOn(c.at);
        run();
        EXPECT_EQ(gQBar->callback != nullptr, c.edited != nullptr);
        EXPECT_EQ(QBAR_ModifyEnt(0), c.edited);
    }
    delete gQBar;
    gQBar = nullptr;
}

TEST_F(ModifyToolTest, AClickOnNothingDeselectsEverything)
{
    gSelect->SelectOne(a, 0, 1, 1);
    gSelect->SelectOne(c, 0, 1, 1);
    // This point is clear of everything: it lies 25 from the circle's centre, so 20 outside its
    // radius of 5, and about 27 from the nearest line end.
    clickOn(Pt3D(50, 75, 0));
    run();
    expectSelection({});
}

TEST_F(ModifyToolTest, ShiftClicksAddToTheSelection)
{
    clickOn(Pt3D(30, 20, 0));
    // A held modifier applies to the events queued after it, so the first click is plain and only
    // the second carries Shift.
    hold(host::kModShift);
    clickOn(Pt3D(70, 50, 0));
    hold(0);
    run();
    expectSelection({a, b});
    // Releasing Shift ended extending: the next plain click replaces.
    EXPECT_EQ(extendSelect, 0);
}

TEST_F(ModifyToolTest, AClickAfterShiftWasReleasedReplacesTheSelection)
{
    clickOn(Pt3D(30, 20, 0));
    hold(host::kModShift);
    clickOn(Pt3D(70, 50, 0));
    hold(0);
    // A move without modifiers comes between the clicks, so the tool meets the released Shift
    // before the next press. That click lands on line a, which is already selected, and must still
    // drop b.
    move(10, 10);
    clickOn(Pt3D(25, 20, 0));
    run();
    expectSelection({a});
}

TEST_F(ModifyToolTest, AMarqueeSelectsTheObjectsInsideIt)
{
    // Around the first line and the circle, not the second line.
    gSelect->SelectOne(b, 0, 1, 1);
    // The box covers x 10 to 50 and y 10 to 75. Line a (x 20 to 40 at y 20) and the circle (x 25
    // to 35, y 55 to 65) fit inside; line b starts at x 60.
    dragBox(Pt3D(10, 75, 0), Pt3D(50, 10, 0));
    run();
    // The order in which a marquee adds its objects is not part of the test, so both lists are
    // sorted.
    std::vector<EntData*> picked = table();
    std::sort(picked.begin(), picked.end());
    std::vector<EntData*> expected = {a, c};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(picked, expected);
    // Passing the table itself leaves the flags and the notification level as the real checks
    // here.
    expectSelection(table());
    EXPECT_EQ(b->m_flags.selected, 0);
}

TEST_F(ModifyToolTest, TheToolShowsItsInstructionAndPutsItsStateBackWhenANewToolIsChosen)
{
    KeyHook during = nullptr;
    short activeDuring = 0;
    // The callback runs from within the script while the loop is active, the only time the tool's
    // hook and active flag can be observed; both are cleared again by the time run() returns.
    then([&] {
        during = globals->GetExecuteWhenShiftHit();
        activeDuring = gSelect->modifyActive;
    });
    run();
    EXPECT_EQ(during, &ExtendSelectOptions);
    EXPECT_EQ(activeDuring, 1);
    EXPECT_EQ(globals->GetExecuteWhenShiftHit(), nullptr);
    EXPECT_EQ(gSelect->modifyActive, 0);
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts()[0].first, 1);
    EXPECT_EQ(prompts()[0].second, ISTR_Text(892));
    EXPECT_FALSE(prompts()[0].second.empty());
}

TEST_F(ModifyToolTest, TheLoopReturnsAtOnceWhenANewToolIsChosen)
{
    clickOn(Pt3D(30, 20, 0));
    NewOption = 1;
    // Called directly because run() expects the script to be used up. One click queues three
    // events, and all three must remain.
    ENTLIST_Modify();
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(script.size(), 3u); // nothing was read
    expectSelection({});
    NewOption = 0;
}

TEST_F(ModifyToolTest, ItIsTheSelectionToolsStandardOption)
{
    TOOLSENT_InstallHooks();
    EXPECT_EQ(ENTSEL_SelectionToolHooks().modify, &ENTLIST_Modify);
    clickOn(Pt3D(70, 50, 0));
    // Enters through the selection tool, so the click reaches the modify loop by way of the
    // installed hook.
    ENTSEL_uio();
    expectSelection({b});
}

TEST_F(ModifyToolTest, TheDeepSelectionStartsFromNothingAndItsPicksTakeOnlySolids)
{
    TOOLSENT_InstallHooks();
    EXPECT_EQ(ENTSEL_SelectionToolHooks().modifyDeepSelect, &ENTLIST_ModifyDeepSelect);
    // Set after the install call so that it is not overwritten; it makes the selection tool choose
    // the deep selection.
    ENTSEL_SelectionToolHooks().selectOption = [](short* option, short* sub) {
        *option = ENTSEL_OptionDeepSelect;
        *sub = 0;
    };
    gSelect->SelectOne(b, 0, 1, 1);
    // A click right on a line: the standard selection would take it.
    clickOn(Pt3D(30, 20, 0));
    // This box, x 10 to 90 and y 10 to 75, encloses both lines and the circle, so an empty result
    // shows that entities other than solids are refused. Line b, selected beforehand, must be
    // dropped too.
    dragBox(Pt3D(10, 75, 0), Pt3D(90, 10, 0));
    ENTSEL_uio();
    EXPECT_TRUE(ranOut);
    expectSelection({});
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts()[0].second, ISTR_Text(5831));
    EXPECT_FALSE(prompts()[0].second.empty());
    EXPECT_EQ(gSelect->modifyActive, 0);
}

TEST_F(ModifyToolTest, TheToolOwnsTheWindowDoubleClickWhileItRuns)
{
    WinDblClickHook during = nullptr;
    then([&] { during = globals->GetExecuteWinDblClick(); });
    run();
    EXPECT_EQ(during, &VerifyInfoDoubleClick);
    EXPECT_EQ(globals->GetExecuteWinDblClick(), nullptr);
}

EntData* gEditedText = nullptr;
int gEntityEdits = 0;

TEST_F(ModifyToolTest, ADoubleClickOnTheOneSelectedOnScreenTextEditsItThereAndOtherwiseOpensTheEditor)
{
    // The fixture's TearDown does not restore these two hook sets, so the test saves them and puts
    // them back itself.
    const ModifyToolHooks savedModify = MODIFY_Hooks();
    const InputHooks savedInput = INPUT_Hooks();
    gEditedText = nullptr;
    gEntityEdits = 0;
    MODIFY_Hooks().editTextOnScreen = [](EntData* text) { gEditedText = text; };
    INPUT_Hooks().editEntity = [](short) { ++gEntityEdits; };
    // Texts of the kind edited on screen (4) and of another kind.
    auto textOf = [&](unsigned char kind) {
        auto* e = new EntData();
        e->m_flags.type = ENT_TEXT;
        e->m_flags.SetSubType(kind);
        return add(e);
    };
    EntData* text = textOf(4);
    EntData* otherText = textOf(1);
    struct Case {
        std::vector<EntData*> selected;
        short answer;
        bool editedInPlace;
        int editorOpened;
    };
    const Case cases[] = {
        {{text}, 1, true, 0},
        {{otherText}, 1, false, 1},    // another kind of text: the editor
        {{text, a}, 1, false, 1},      // more than one object
        {{}, 0, false, 0},             // nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size());
        gSelect->DeSelect(0);
        for (EntData* e : c.selected) gSelect->SelectOne(e, 0, 1, 1);
        gEditedText = nullptr;
        gEntityEdits = 0;
        // The answer is 1 when the double click was acted on, in place or by the editor, and 0
        // when nothing was selected.
        EXPECT_EQ(VerifyInfoDoubleClick(0), c.answer);
        EXPECT_EQ(gEditedText, c.editedInPlace ? text : nullptr);
        EXPECT_EQ(gEntityEdits, c.editorOpened);
        if (c.editedInPlace) {
            EXPECT_EQ(gSelect->Count(), 0) << "the text being edited is no longer selected";
        }
    }
    MODIFY_Hooks() = savedModify;
    INPUT_Hooks() = savedInput;
}

TEST_F(ModifyToolTest, AMovesWindowAreaIsItsBoxWidenedByFourPixelsOrTheWindowForCurvatureAndNormals)
{
    // The area is built from the entities' stored extents, which SetUp leaves uncomputed.
    a->CalcExtents(17);
    b->CalcExtents(17);
    short from[2] = {}, to[2] = {};
    // The lines' joint box runs from (20, 20), the start of a, to (80, 50), the end of b. Window
    // axes may run against the model's, hence the min and max below; the tolerance of one pixel
    // absorbs rounding.
    curview->ModToWin(Pt3D(20, 20, 0), &from[0], &from[1]);
    curview->ModToWin(Pt3D(80, 50, 0), &to[0], &to[1]);
    std::vector<EntData*> list = {a, b};
    short rect[4] = {};
    GetModifyExtents(list, rect);
    EXPECT_NEAR(rect[0], std::min(from[0], to[0]) - 4, 1);
    EXPECT_NEAR(rect[1], std::min(from[1], to[1]) - 4, 1);
    EXPECT_NEAR(rect[2], std::max(from[0], to[0]) + 4, 1);
    EXPECT_NEAR(rect[3], std::max(from[1], to[1]) + 4, 1);
    for (unsigned char flag : {DISPLAY_ShowCurvature, DISPLAY_ShowDirection}) {
        // Only b gets the flag: one such entity in the list is enough to widen the area to the
        // whole window.
        b->m_flags.displayFlags = flag;
        GetModifyExtents(list, rect);
        const ViewData& d = curview->data;
        EXPECT_EQ((std::vector<short>{rect[0], rect[1], rect[2], rect[3]}),
                  (std::vector<short>{d.sMinX, d.sMinY, d.sMaxX, d.sMaxY}))
            << int(flag);
    }
    b->m_flags.displayFlags = 0;
}

} // namespace
