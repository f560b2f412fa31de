// The 2D tools palette: what MENU_Init builds and starts, a click choosing a
// tool, the return to the selection tool, a palette the registry refuses,
// and the pending-regeneration indicator.
#include <memory>
#include <string>
#include <vector>

#include "commands/menu.h"
#include "commands/tools_palette.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "input/select_tools.h"
#include "kernel/kernel.h"
#include "palette_fixture.h"
#include "platform/menus.h"

// Runs the tools palette through its public entry points and reads the results from program-wide
// state: tools_popup, gToolHeight, the current palette and item in globals, and the NewOption
// flag. MENU_Init comes first wherever the palette is used, since it sets tools_popup; the
// indicator test needs only MENU_InstallToolsHooks and a menu bar of its own. Builders and hooks
// installed by a test outlive its body, so the fixture clears them around each run.
extern short gACISOn;

namespace {

// Stands at namespace scope so that the captureless builder lambdas can append to it. It outlives
// the fixture, hence the clearing in SetUp.
std::vector<std::string> gStarted;

class ToolsPalTest : public palette_testing::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        gStarted.clear();
        CP_Hooks() = CPlaneHooks{};
        // The start-order test expects gACISOn to be 0 while the palettes are built, so a kernel
        // left running by an earlier test would make it fail.
        GEI_CleanUp();
    }
    void TearDown() override
    {
        // The same families that the start-order test replaces; a family added there has to be
        // added here, or its stub would run in later tests' MENU_Init.
        for (const char* family : {"SURF", "SOLID", "PEN", "ENTSEL", "VIEWUIO"})
            POPUP_SetBuilder(family, nullptr);
        CP_Hooks() = CPlaneHooks{};
        ENT_Hooks() = EntHooks{};
        ENTSEL_ToolHooks() = SelectToolHooks{};
        MENU_ForgetToolsPalette();
        GEI_CleanUp();
        // Also covers a test that stops at a failed ASSERT: the indicator test's bar is a local
        // object, and menuBar would otherwise still point to it after its destruction.
        menuBar = nullptr;
        PaletteTest::TearDown();
    }
    // Takes palette coordinates, not screen ones: (15, 84) lands on item 3. tools_popup is
    // dereferenced, so MENU_Init must have run.
    static short click(short x, short y) { return POPUP_Select(tools_popup->WinId, x, y); }
};

TEST_F(ToolsPalTest, ToolsPalMenuInitBuildsTheThirteenToolColumn)
{
    // Starts on a foreign palette and a nonzero item, so that the 100 and 0 expected below can
    // only have been written by MENU_Init.
    globals->curMenuId = 140;
    globals->curMenuItem = 3;
    MENU_Init();
    ASSERT_NE(tools_popup, nullptr);
    PopUpClass* found = nullptr;
    ASSERT_EQ(POPUP_GetPopup(kToolsPaletteId, &found), 1);
    EXPECT_EQ(found, tools_popup) << "palette 100 is registered";
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 0) << "the selection tool is current";

    PopUpClass& p = *tools_popup;
    EXPECT_EQ(p.WinKind, kColumnPaletteKind);
    EXPECT_EQ(p.kind, POPUP_SKINNED);
    EXPECT_EQ(p.ToolType, PopUpClass::OtherTools);
    EXPECT_TRUE(p.SetsNewOption);
    EXPECT_EQ(p.CurSel, 0);
    EXPECT_EQ(p.GetNumItems(), 13);
    EXPECT_EQ(p.GetNumCols(), 1);
    EXPECT_EQ(p.GetWidth(), 34);
    // 13 items of 24 make 312, and 4 more belong to the frame.
    EXPECT_EQ(p.GetHeight(), 316);
    // The palette's lower edge on the screen, not its own height: content top 76 + 316 = 392.
    EXPECT_EQ(gToolHeight, 392);
    const host::Rect content = contentOf(p.WinId);
    EXPECT_EQ(content.left, 2);
    EXPECT_EQ(content.top, 76);
    EXPECT_EQ(content.width(), 34);
    EXPECT_EQ(content.height(), 316);
    EXPECT_EQ(globals->FindSysWinId(1), p.WinId) << "Window item 1 shows and hides the palette";
    EXPECT_EQ(p.Name(), ISTR_Text(1585));
    EXPECT_FALSE(p.Name().empty());
    EXPECT_EQ(p.InternalName(), "Tools:");

    struct Row {
        short picture;
        unsigned label, help;
        const char* internalName;
    } const rows[] = {
        {129, 1586, 1587, "Select"},  {400, 1588, 1589, "Line"},     {506, 1590, 1591, "Arc"},
        {501, 1592, 1593, "Circle"},  {600, 1594, 1595, "Ellipse"},  {1400, 1596, 1597, "Polygon"},
        {705, 1598, 1599, "Spline"},  {300, 1600, 1601, "Text"},     {224, 480, 4451, "Dimension"},
        {1300, 1602, 1603, "Fillet"}, {207, 1604, 1605, "Trim"},     {1800, 1606, 1607, "CrvUtils"},
        {1500, 1608, 1609, "Xforms"},
    };
    for (short i = 0; i < 13; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(p.GetPType(i), r.picture);
        EXPECT_EQ(std::string(p.GetItemStr(i)), ISTR_Text(r.label));
        EXPECT_EQ(std::string(p.GetHelpStr(i)), ISTR_Text(r.help));
        EXPECT_FALSE(ISTR_Text(r.label).empty() || ISTR_Text(r.help).empty()) << "the shipped file has the texts";
        EXPECT_STREQ(p.GetItemStrInternal(i), r.internalName);
        EXPECT_EQ(p.GetTearAwayID(i), i) << "item i tears away option palette i";
        // Seeded with values no item yields, so an output left unwritten fails the comparison.
        short x = -1, y = -1;
        p.GetItemPos(i, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 24 * i);
        short hit = -2;
        // Aims at the middle of the 24-high row: item 2 is hit at y 60, between 48 and 72.
        p.GetItemHit(15, static_cast<short>(24 * i + 12), hit);
        EXPECT_EQ(hit, i);
        EXPECT_NE(PICTRES_Picture(r.picture), nullptr) << "picture " << r.picture << " ships";
        EXPECT_NE(PICTRES_Picture(static_cast<short>(r.picture + kPressedPictureOffset)), nullptr);
    }
}

// The stub builders only record that they ran and what was already in place at that moment.
TEST_F(ToolsPalTest, ToolsPalMenuInitStartsTheFamiliesThenThePlanesThenTheKernel)
{
    POPUP_SetBuilder("SURF", [] { gStarted.push_back("surfaces"); });
    POPUP_SetBuilder("SOLID", [] { gStarted.push_back("solids"); });
    POPUP_SetBuilder("PEN", [] { gStarted.push_back("pen"); });
    POPUP_SetBuilder("ENTSEL", [] {
        // The option palettes find the tools palette to hang under.
        PopUpClass* tools = nullptr;
        POPUP_GetPopup(kToolsPaletteId, &tools);
        gStarted.push_back(tools != nullptr && tools == tools_popup ? "selection under the tools"
                                                                     : "selection without the tools");
    });
    POPUP_SetBuilder("VIEWUIO", [] {
        // gToolHeight is read when the builder runs, so 392 + 3 = 395 shows that the tools palette
        // was measured before the view tools are placed.
        gStarted.push_back("view tools at y " + std::to_string(gToolHeight + 3) +
                           (gACISOn != 0 ? " after the kernel" : " before the kernel"));
    });
    CP_Hooks().updatePlaneMenu = [] {
        gStarted.push_back(gACISOn != 0 ? "planes after the kernel" : "planes before the kernel");
    };
    MENU_Init();
    const std::vector<std::string> expected = {"surfaces", "solids", "pen", "selection under the tools",
                                               "view tools at y 395 before the kernel",
                                               "planes before the kernel"};
    // Comparing the whole list catches a wrong order as well as a builder that was skipped or ran
    // twice.
    EXPECT_EQ(gStarted, expected);
    EXPECT_NE(gACISOn, 0) << "the kernel runs once the palettes are up";
}

TEST_F(ToolsPalTest, ToolsPalClickChoosesAToolAndRaisesNewOption)
{
    MENU_Init();
    POPUP_Display(kToolsPaletteId, -1, -1, 3);
    NewOption = 0;
    globals->curMenuId = 140;
    globals->curMenuItem = 2;
    // The circle tool, item 3.
    EXPECT_EQ(click(15, 24 * 3 + 12), 1);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 3);
    EXPECT_EQ(tools_popup->CurSel, 3);
    EXPECT_EQ(NewOption, 1) << "the running tool ends";
    // The tools palette's own loop sees its own choice and goes on.
    tools_popup->CheckNewOption();
    EXPECT_EQ(NewOption, 0);

    // The frame below the last tool is no tool.
    EXPECT_EQ(click(15, static_cast<short>(tools_popup->GetHeight() - 1)), 0);
    // CheckNewOption left the flag at 0, so this shows that the miss did not raise it again.
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(globals->curMenuItem, 3);
}

TEST_F(ToolsPalTest, ToolsPalSetArrowToolHandsBackToSelectionFromAnyTool)
{
    MENU_Init();
    // Fills the setArrowTool slot called in the loop; TearDown empties it again.
    MENU_InstallToolsHooks();
    PopUpClass* other = pictures(140, 3, PopUpClass::OneRow, 300, 300);
    struct Case {
        short paletteId, item;
    } const cases[] = {{kToolsPaletteId, 5}, {140, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from palette " + std::to_string(c.paletteId));
        globals->curMenuId = c.paletteId;
        globals->curMenuItem = c.item;
        (c.paletteId == kToolsPaletteId ? tools_popup : other)->SetCurOption(c.item, 0);
        // Cleared in each round, or the second case would pass on the 1 left by the first.
        NewOption = 0;
        // As the selection tools hand back.
        ENTSEL_ToolHooks().setArrowTool();
        EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
        EXPECT_EQ(globals->curMenuItem, 0);
        EXPECT_EQ(NewOption, 1);
        short option = -1, sub = -1;
        tools_popup->GetCurOption(&option, &sub);
        EXPECT_EQ(option, 0);
        EXPECT_EQ(sub, 0);
    }
}

TEST_F(ToolsPalTest, ToolsPalRefusedByAFullRegistryLeavesTheWindowSlotEmpty)
{
    // Takes every registry slot under ids from 200 up, which cannot clash with the tools palette's
    // 100.
    for (short i = 0; i < kPaletteSlots; ++i)
        pictures(static_cast<short>(200 + i), 1, PopUpClass::OneRow, 300, 300);
    MENU_Init();
    // Refusal leaves the palette object in place: tools_popup is set although the registry does
    // not know it, so a non-null pointer does not prove registration.
    ASSERT_NE(tools_popup, nullptr);
    EXPECT_FALSE(palette_testing::gAlerts.empty()) << "the registry's alert";
    EXPECT_EQ(globals->FindSysWinId(1), -1) << "no window of another's in the tools palette's slot";
    EXPECT_EQ(gToolHeight, 392);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    // Handing back to selection finds no palette and still ends the tool.
    NewOption = 0;
    MENU_SetArrowTool();
    EXPECT_EQ(NewOption, 1);
}

TEST_F(ToolsPalTest, ToolsPalRegenIndicatorLightsAndClearsTheRegenerateItem)
{
    SYS_InitMenus();
    auto bar = std::make_unique<qozMenuBar>(1);
    qozMenu* edit = new qozMenu("Edit", 130 * 256, 1);
    bar->Menu()->AddItem(edit);
    // Fills the menu up to item 23, the command number looked up below as Regenerate.
    for (unsigned item = 1; item <= 23; ++item)
        edit->AddItem(new qozMenuItem(item == 23 ? "Regenerate" : "Item", MENU_CommandNumber(130, item), 0, 0,
                                      nullptr, 130, item));
    bar->Finalize();
    menuBar = bar.get();
    qozMenuItem* regenerate = bar->Menu()->FindItem(MENU_CommandNumber(130, 23));
    ASSERT_NE(regenerate, nullptr);
    // Begins disabled, so that the 1 after the first call comes from the hook.
    regenerate->SetEnabled(0);

    MENU_InstallToolsHooks();
    ASSERT_NE(ENT_Hooks().regenIndicator, nullptr);
    ENT_Hooks().regenIndicator(true);
    EXPECT_EQ(regenerate->IsEnabled(), 1);
    ENT_Hooks().regenIndicator(false);
    EXPECT_EQ(regenerate->IsEnabled(), 0);
    // Without a menu bar or a numeric entry bar there is nothing to light.
    menuBar = nullptr;
    // Has no expectation of its own: the test passes this step if the hook returns with menuBar
    // null.
    ENT_Hooks().regenIndicator(true);
    SYS_InitMenus();
}

} // namespace
