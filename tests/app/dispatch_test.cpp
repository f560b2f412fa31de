// Tool dispatch: a palette item reaches its tool, palettes whose tools are
// not built wait in the not-implemented prompt, a view tool gives the turn
// back to the tool before it, the abort pre-step, and the viewer edition's
// refusal of editing tools.
#include <memory>
#include <string>
#include <vector>

#include "commands/palette.h"
#include "commands/quickbar.h"
#include "entities/curves/line.h"
#include "switch_fixture.h"
#include "tools/solids/primitive_tools.h"
#include "tools/solids/solid_palettes.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/views/view_tools.h"

namespace {

using switch_testing::gSwitchChooseId;
using switch_testing::gSwitchChooseItem;
using switch_testing::gSwitchPrompts;

int gSwitchModifyRuns = 0;

// The selection tool's pick-and-edit option: records its run and plays the
// user choosing a tool of another palette, which ends the selection tool.
void SwitchModifyThenChooseSurfaces()
{
    ++gSwitchModifyRuns;
    globals->curMenuId = 120;
    globals->curMenuItem = 0;
    NewOption = 1;
}

class SwitchDispatchTest : public switch_testing::SwitchTest {
protected:
    void SetUp() override
    {
        SwitchTest::SetUp();
        gSwitchModifyRuns = 0;
        ENTSEL_SelectionToolHooks().modify = SwitchModifyThenChooseSurfaces;
    }
};

TEST_F(SwitchDispatchTest, SelectionItemRunsTheSelectionToolAndIsRemembered)
{
    makeToolsPalette();
    oldmenuId = 140;
    oldmenuItem = 2;
    Perform_Option(100, 0);
    EXPECT_EQ(gSwitchModifyRuns, 1) << "item 0 of palette 100 is the selection tool";
    EXPECT_TRUE(gSwitchPrompts.empty());
    EXPECT_EQ(oldmenuId, 100);
    EXPECT_EQ(oldmenuItem, 0);
    EXPECT_EQ(globals->curMenuId, 120) << "the choice that ended the tool stands";
}

TEST_F(SwitchDispatchTest, ToolsItemsNotBuiltWaitUntilAnotherToolIsChosen)
{
    makeToolsPalette();
    for (short item : {13, 14}) {
        SCOPED_TRACE(item);
        gSwitchPrompts.clear();
        tools_popup->SetCurOption(item, 0);
        globals->curMenuId = 100;
        globals->curMenuItem = item;
        gSwitchChooseId = 130;
        gSwitchChooseItem = 1;
        NewOption = 0;
        Perform_Option(100, item);
        ASSERT_EQ(gSwitchPrompts.size(), 1u) << "only the not-implemented prompt";
        EXPECT_EQ(gSwitchPrompts[0], prompt(1, 1583));
        EXPECT_EQ(gSwitchModifyRuns, 0);
        EXPECT_EQ(oldmenuId, 100);
        EXPECT_EQ(oldmenuItem, item);
        EXPECT_EQ(globals->curMenuId, 130);
    }
}

void SwitchFieldsTyped(char (*)[255], unsigned char const*, unsigned char, short) {}

// The QuickBar shows the fields of the tool that runs: a tool chosen after
// one that filled the bar starts with it empty, while the same tool's next
// turn keeps what it shows.
TEST_F(SwitchDispatchTest, AToolChosenAnewStartsWithAnEmptyQuickBarAndItsNextTurnKeepsIt)
{
    makeToolsPalette();
    QuickBarClass bar;
    gQBar = &bar;
    auto fillBar = [] {
        char labels[2][255] = {"Length", "Angle"};
        const double values[2] = {3, 45};
        const unsigned char types[2] = {QBAR_Length, QBAR_Angle};
        QBAR_Load(2, labels, values, types);
        QBAR_Activate(SwitchFieldsTyped, 1);
    };
    struct Turn {
        short item;
        bool keeps;
        bool checked; // the first turn follows whatever tool ran before the test
    };
    // Items 13 and 14 of the tools palette wait in their note until a tool
    // is chosen: each turn leaves them at once.
    for (const Turn& t : {Turn{14, false, false}, Turn{13, false, true}, Turn{13, true, true}, Turn{14, false, true}}) {
        SCOPED_TRACE(t.item);
        fillBar();
        ASSERT_EQ(bar.callback, SwitchFieldsTyped);
        tools_popup->SetCurOption(t.item, 0);
        globals->curMenuId = 100;
        globals->curMenuItem = t.item;
        gSwitchChooseId = 130;
        gSwitchChooseItem = 1;
        NewOption = 0;
        Perform_Option(100, t.item);
        if (!t.checked)
            continue;
        EXPECT_EQ(bar.callback == SwitchFieldsTyped, t.keeps);
        EXPECT_EQ(bar.active, t.keeps ? 1 : 0);
    }
    gQBar = nullptr;
}

TEST_F(SwitchDispatchTest, UnknownAndUnbuiltPalettesShowTheirNoteThenWait)
{
    oldmenuId = 100;
    oldmenuItem = 3;
    // Unknown ids, and palettes whose tools are not part of the program
    // yet (the surfaces palette without its palette).
    for (short id : {999, 99, 120, 130}) {
        SCOPED_TRACE(id);
        gSwitchPrompts.clear();
        gSwitchChooseId = 100;
        gSwitchChooseItem = 0;
        NewOption = 0;
        Perform_Option(id, 2);
        ASSERT_EQ(gSwitchPrompts.size(), 2u);
        EXPECT_EQ(gSwitchPrompts[0], prompt(1, 874)) << "the palette's note first";
        EXPECT_EQ(gSwitchPrompts[1], prompt(1, 1583)) << "then the not-implemented prompt";
        EXPECT_EQ(oldmenuId, 100) << "an unbuilt palette is no tool to go back to";
        EXPECT_EQ(oldmenuItem, 3);
    }
}

TEST_F(SwitchDispatchTest, TheDrawingViewPaletteRunsItsToolWithoutTheNoteOfAnUnbuiltPalette)
{
    // Without its palette the tool has no current item: it says so once
    // and returns.
    gSwitchPrompts.clear();
    gSwitchChooseId = 100;
    gSwitchChooseItem = 0;
    NewOption = 0;
    Perform_Option(150, 2);
    ASSERT_EQ(gSwitchPrompts.size(), 1u);
    EXPECT_EQ(gSwitchPrompts[0], prompt(1, 1583));
}

TEST_F(SwitchDispatchTest, TheSymbolsPaletteRunsTheSymbolToolWithoutTheNoteOfAnUnbuiltPalette)
{
    // Option 22 (delete the current symbol) with no symbol returns at once.
    gSwitchPrompts.clear();
    NewOption = 0;
    Perform_Option(140, 22);
    EXPECT_TRUE(gSwitchPrompts.empty());
}

TEST_F(SwitchDispatchTest, TheSolidsPaletteRunsTheToolFamilyOfItsCurrentItem)
{
    ASSERT_EQ(SOLID_MenuCreate(), 1);
    ASSERT_NE(solids_popup, nullptr);
    // The primitives run their tool (the block at its first item, by one
    // point); the local face tools' current item (the draft) asks for its
    // reference, without the note of a palette not built.
    LastBlockSelect = 0;
    for (short item : {0, 4}) {
        SCOPED_TRACE(item);
        gSwitchPrompts.clear();
        const unsigned expected = item == 0 ? 3353 : 3066;
        switch_testing::gSwitchEndPrompt = ISTR_Text(expected);
        oldmenuId = 100;
        solids_popup->SetCurOption(item, 0);
        globals->curMenuId = 130;
        globals->curMenuItem = item;
        gSwitchChooseId = 100;
        gSwitchChooseItem = 0;
        NewOption = 0;
        Perform_Option(130, item);
        EXPECT_EQ(gSwitchPrompts, std::vector<std::string>{prompt(1, expected)});
        EXPECT_EQ(oldmenuId, 130) << "the solids palette is a tool to go back to";
        EXPECT_EQ(globals->curMenuId, 100);
    }
    POPUP_CleanUp();
}

TEST_F(SwitchDispatchTest, TheSurfacePaletteRunsTheToolFamilyOfItsCurrentItem)
{
    SURF_MenuCreate();
    ASSERT_NE(surface_popup, nullptr);
    ASSERT_NE(surfPrim_popup, nullptr);
    // Every family's palette past its last item: each reaches the
    // not-implemented prompt.
    surfPrim_popup->SetCurOption(7, 0);
    for (PopUpClass* family : {surfCreate_popup, surfFeature_popup, surfu_popup, surfLocal_popup})
        ASSERT_NE(family, nullptr);
    surfCreate_popup->SetCurOption(10, 0);
    surfFeature_popup->SetCurOption(5, 0);
    surfu_popup->SetCurOption(8, 0);
    surfLocal_popup->SetCurOption(5, 0);
    for (short item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        gSwitchPrompts.clear();
        oldmenuId = 100;
        surface_popup->SetCurOption(item, 0);
        globals->curMenuId = 120;
        globals->curMenuItem = item;
        gSwitchChooseId = 100;
        gSwitchChooseItem = 0;
        NewOption = 0;
        Perform_Option(120, item);
        EXPECT_EQ(gSwitchPrompts, std::vector<std::string>{prompt(1, 1583)});
        EXPECT_EQ(oldmenuId, 120) << "the surface palette is a tool to go back to";
        EXPECT_EQ(globals->curMenuId, 100);
    }
    POPUP_CleanUp();
    SURF_ForgetMenus();
}

TEST_F(SwitchDispatchTest, Palette205ReturnsAtOnceAnd146GoesBack)
{
    oldmenuId = 130;
    oldmenuItem = 4;
    globals->curMenuId = 205;
    Perform_Option(205, 0);
    EXPECT_TRUE(gSwitchPrompts.empty());
    EXPECT_EQ(globals->curMenuId, 205);

    Perform_Option(146, 0);
    EXPECT_EQ(globals->curMenuId, 130);
    EXPECT_EQ(globals->curMenuItem, 4);
    EXPECT_TRUE(gSwitchPrompts.empty());
}

TEST_F(SwitchDispatchTest, ViewToolGivesTheTurnBackToThePreviousTool)
{
    makeToolsPalette();
    // What the view tool does is not the point here: without its palette it
    // waits in the not-implemented prompt like a tool of its own, whatever
    // the palette's shipped items are.
    VIEWUIO_ForgetMenu();
    // An item without a tool ran last; its waiting prompt ends on a view
    // tool choice.
    tools_popup->SetCurOption(13, 0);
    gSwitchChooseId = 115;
    gSwitchChooseItem = 2;
    Perform_Option(100, 13);
    ASSERT_EQ(globals->curMenuId, 115);

    // The view tool ends through a command (no other tool was chosen): the
    // next turn resumes that item.
    gSwitchChooseId = 0;
    NewOption = 1;
    Perform_Option(115, 2);
    EXPECT_EQ(globals->curMenuId, 100);
    EXPECT_EQ(globals->curMenuItem, 13);

    // A tool chosen while the view tool waits is kept.
    globals->curMenuId = 115;
    gSwitchChooseId = 130;
    gSwitchChooseItem = 3;
    NewOption = 0;
    Perform_Option(115, 2);
    EXPECT_EQ(globals->curMenuId, 130) << "the user's choice is not overwritten";
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_EQ(oldmenuId, 100) << "a view tool is never the tool to go back to";
    EXPECT_EQ(oldmenuItem, 13);
}

TEST_F(SwitchDispatchTest, AbortWithNothingSelectedGoesToTheSelectionTool)
{
    makeToolsPalette();
    gSelect = new SelectClass;
    tools_popup->SetCurOption(4, 0);
    globals->curMenuId = 100;
    globals->curMenuItem = 4;
    globals->keyState[GlobalClass::abortRequested] = 1;
    Perform_Option(100, 4);
    EXPECT_EQ(gSwitchModifyRuns, 0) << "no tool runs";
    EXPECT_TRUE(gSwitchPrompts.empty());
    short item = -1;
    tools_popup->GetCurOption(&item, nullptr);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(globals->curMenuId, 100);
    EXPECT_EQ(globals->curMenuItem, 0);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 0);
}

TEST_F(SwitchDispatchTest, AbortWithASelectionDeselectsAndRunsTheTool)
{
    makeToolsPalette();
    gSelect = new SelectClass;
    auto line = std::make_unique<LineClass>();
    gSelect->SelectOne(line.get(), 0, 1, 0);
    ASSERT_EQ(gSelect->Count(), 1);
    // An Escape that ended the last tool ends no other.
    globals->keyState[GlobalClass::abortRequested] = GlobalClass::kAbortEndsTool;
    Perform_Option(100, 0);
    EXPECT_EQ(gSelect->Count(), 0) << "everything is deselected";
    EXPECT_EQ(gSwitchModifyRuns, 1) << "and the chosen tool runs";
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 1) << "the tool still sees the abort";
}

TEST_F(SwitchDispatchTest, ViewerEditionRefusesEditingTools)
{
    makeToolsPalette();
    BASE_SetEdition(qozEdition::KestroShare);
    oldmenuId = 100;
    oldmenuItem = 0;

    // A drawing tool of the 2D palette, however it was chosen.
    tools_popup->SetCurOption(1, 0);
    globals->curMenuId = 100;
    globals->curMenuItem = 1;
    Perform_Option(100, 1);
    ASSERT_EQ(gSwitchPrompts.size(), 1u);
    EXPECT_EQ(gSwitchPrompts[0], prompt(4, 6097));
    short item = -1;
    tools_popup->GetCurOption(&item, nullptr);
    EXPECT_EQ(item, 0) << "the palette shows the selection tool again";
    EXPECT_EQ(globals->curMenuItem, 0);

    // Palettes of editing tools, refused before anything waits.
    for (short id : {110, 140, 250, 251, 206}) {
        SCOPED_TRACE(id);
        gSwitchPrompts.clear();
        globals->curMenuId = id;
        Perform_Option(id, 1);
        ASSERT_EQ(gSwitchPrompts.size(), 1u);
        EXPECT_EQ(gSwitchPrompts[0], prompt(4, 6097));
        EXPECT_EQ(globals->curMenuId, 100);
    }

    // The selection tool and the view tools stay.
    gSwitchPrompts.clear();
    Perform_Option(100, 0);
    EXPECT_EQ(gSwitchModifyRuns, 1);
    gSwitchPrompts.clear();
    NewOption = 1;
    globals->curMenuId = 115;
    Perform_Option(115, 1);
    for (const std::string& shown : gSwitchPrompts)
        EXPECT_NE(shown, prompt(4, 6097)) << "the view tools are not refused";
}

TEST_F(SwitchDispatchTest, FlagshipEditionRunsTheSameToolsUnrefused)
{
    makeToolsPalette();
    tools_popup->SetCurOption(13, 0);
    gSwitchChooseId = 130;
    gSwitchChooseItem = 0;
    Perform_Option(100, 13);
    ASSERT_EQ(gSwitchPrompts.size(), 1u);
    EXPECT_EQ(gSwitchPrompts[0], prompt(1, 1583));
}

} // namespace
