// The selection palette: registered with the palette start-up, built under
// the first item of the 2D tools palette, and read by the selection tool.
#include "tools/selection/selection_palette.h"

#include <string>

#include "commands/palette_fixture.h"
#include "commands/tools_palette.h"
#include "kernel/kernel.h"
#include "tools/selection/selection_tool.h"

namespace {

// Each test registers the palette family with ENTSEL_InstallHooks() and then builds the palettes
// with MENU_Init(). The builder, the hook table and the palette pointers are global, so both ends
// of a test reset what the next one would otherwise inherit.
class ToolsPalSelectionTest : public palette_testing::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
    }
    void TearDown() override
    {
        // The palettes go while the family is registered, so that its
        // clean-up forgets the deleted selection palette.
        POPUP_CleanUp();
        // With its builder gone, a later palette start-up no longer builds this palette unless a
        // test registers it again.
        POPUP_SetBuilder("ENTSEL", nullptr);
        ENTSEL_SelectionToolHooks() = SelectionToolHooks{};
        MENU_ForgetToolsPalette();
        GEI_CleanUp();
        PaletteTest::TearDown();
    }
};

TEST_F(ToolsPalSelectionTest, ToolsPalSelectionPaletteIsRegisteredAndBuiltUnderTheSelectItem)
{
    ENTSEL_InstallHooks();
    EXPECT_EQ(select_popup, nullptr) << "built by the start-up, not by the registration";
    MENU_Init();
    ASSERT_NE(select_popup, nullptr);
    PopUpClass& s = *select_popup;
    EXPECT_EQ(tools_popup->GetChildID(0), 0) << "hung under item 0 of palette 100";
    EXPECT_EQ(s.ParentId, kToolsPaletteId);
    EXPECT_EQ(s.MenuId, 0);
    PopUpClass* found = nullptr;
    // Follows the way from the tools palette's item to its window: the tear-away id of item 0 is
    // looked up and must lead to the very same object.
    ASSERT_EQ(POPUP_GetPopup(tools_popup->GetTearAwayID(0), &found), 1);
    EXPECT_EQ(found, select_popup) << "holding the select item opens this palette";
    EXPECT_EQ(s.WinKind, kRowPaletteKind);
    EXPECT_EQ(s.kind, POPUP_SKINNED);
    EXPECT_EQ(s.ToolType, PopUpClass::LightTools);
    EXPECT_TRUE(s.SetsNewOption);
    EXPECT_EQ(s.GetNumItems(), 3);
    EXPECT_EQ(s.GetNumRows(), 1);
    // Three cells of 30 by 24 plus 4 in each direction give 94 by 28. The item positions checked
    // below leave the 4 out: 0, 30 and 60.
    EXPECT_EQ(s.GetWidth(), 3 * 30 + 4);
    EXPECT_EQ(s.GetHeight(), 24 + 4);
    EXPECT_EQ(s.CurSel, ENTSEL_OptionSelect);
    EXPECT_EQ(s.Name(), ISTR_Text(913));
    EXPECT_EQ(s.InternalName(), "Select:");

    // The first and last options share label and help text, so only the picture and the internal
    // name tell them apart.
    struct Row {
        short picture;
        unsigned label, help;
        const char* internalName;
    } const rows[] = {{129, 1586, 1587, "Select"}, {11023, 2674, 2675, "EyeDrop"}, {126, 1586, 1587, "SelectDeep"}};
    for (short i = 0; i < 3; ++i) {
        SCOPED_TRACE("option " + std::to_string(i));
        EXPECT_EQ(s.GetPType(i), rows[i].picture);
        EXPECT_EQ(std::string(s.GetItemStr(i)), ISTR_Text(rows[i].label));
        EXPECT_EQ(std::string(s.GetHelpStr(i)), ISTR_Text(rows[i].help));
        // Two empty strings would also compare equal above, so the texts must be there as well.
        EXPECT_FALSE(ISTR_Text(rows[i].label).empty() || ISTR_Text(rows[i].help).empty());
        EXPECT_STREQ(s.GetItemStrInternal(i), rows[i].internalName);
        short x = -1, y = -1;
        s.GetItemPos(i, x, y);
        EXPECT_EQ(x, 30 * i);
        EXPECT_EQ(y, 0);
        EXPECT_NE(PICTRES_Picture(rows[i].picture), nullptr);
        EXPECT_NE(PICTRES_Picture(static_cast<short>(rows[i].picture + kPressedPictureOffset)), nullptr);
    }
}

// Deep select counts as current only while the tools palette stands on its select item and this
// palette on the deep option; each half is broken in turn.
TEST_F(ToolsPalSelectionTest, ToolsPalSelectionToolReadsBothPalettes)
{
    ENTSEL_InstallHooks();
    MENU_Init();
    ASSERT_NE(select_popup, nullptr);
    select_popup->SetCurOption(ENTSEL_OptionDeepSelect, 0);
    EXPECT_TRUE(ENTSEL_DeepSelectIsCurrentTool());
    // The selection palette still stands on the deep option here, so the answer changes through
    // the tools palette alone.
    tools_popup->SetCurOption(TOOLS_Line, 0);
    EXPECT_FALSE(ENTSEL_DeepSelectIsCurrentTool()) << "the line tool is current";
    tools_popup->SetCurOption(TOOLS_Select, 0);
    // Goes through the hooks that ENTSEL_InstallHooks() filled in, writing with one and reading
    // back with the other, to show that both reach the same palette.
    ENTSEL_SelectionToolHooks().setSelectOption(ENTSEL_OptionEyeDrop, 1);
    short option = -1, sub = -1;
    ENTSEL_SelectionToolHooks().selectOption(&option, &sub);
    EXPECT_EQ(option, ENTSEL_OptionEyeDrop);
    EXPECT_EQ(sub, 1);
    EXPECT_FALSE(ENTSEL_DeepSelectIsCurrentTool());
}

TEST_F(ToolsPalSelectionTest, ToolsPalSelectionPaletteCleanUpForgetsIt)
{
    ENTSEL_InstallHooks();
    MENU_Init();
    ASSERT_NE(select_popup, nullptr);
    // The tear-down runs this clean-up a second time, when the palettes are already gone.
    POPUP_CleanUp();
    EXPECT_EQ(select_popup, nullptr) << "no pointer left to a deleted palette";
    // The selection tool then reads the first option.
    short option = -1, sub = -1;
    // The hook can still be called without a palette and leaves option as it came in, so the -1
    // set above is what the caller gets back.
    ENTSEL_SelectionToolHooks().selectOption(&option, &sub);
    EXPECT_EQ(option, -1) << "nothing read without a palette";
}

} // namespace
