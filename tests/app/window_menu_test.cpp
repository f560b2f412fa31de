// The Window menu: palettes shown and hidden with their marks, Hide All
// Windows and the items it disables, putting the palettes back, and a window
// printed on one page at a scale that fits.
#include "support/scoped_prefs.h"
#include "app/window_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/file_menu_fixture.h"
#include "commands/menu.h"
#include "commands/palette.h"
#include "commands/menus_more.h"
#include "platform/platform_hooks.h"
#include "platform/menus.h"
#include "platform/print_job.h"
#include "platform/printing.h"
#include "platform/windows.h"
#include "tools/solids/solid_palettes.h"

namespace {

using filemenu_testing::FileCmdMenuTest;

// What the replaced popupDisplay hook was asked to do, in call order.
struct FileCmdWindowCalls {
    std::vector<std::pair<short, short>> displays;  // window id, mode
};
// Leads the hook, a lambda without captures, to the record of the running test. SetUp sets it and
// TearDown clears it, so it is null between tests.
FileCmdWindowCalls* gWindowCalls = nullptr;

// A palette as the window table sees it, at a recorded position.
class FileCmdPalette : public WindowPalette {
public:
    // The parameters have the members' names: in x(x) the outer name is the member and the inner
    // one the parameter.
    FileCmdPalette(short x, short y) : x(x), y(y) {}
    bool Shown() const override { return shown; }
    void SetShown(bool on) override { shown = on; }
    short X() const override { return x; }
    short Y() const override { return y; }
    void SetPosition(short nx, short ny) override { x = nx, y = ny; }
    // The same kind the test passes to WINDOW_Create for the windows that hold these palettes.
    short WindowKind() const override { return 2; }
    short PaletteId() const override { return 101; }
    std::string Name() const override { return "Test"; }
    std::string InternalName() const override { return "Test"; }
    void Flip(short) override {}
    void ChangeSize() override {}
    void Display(short, short, short) override {}
    void DoHelp(short, short) override {}
    void SelectDisplay(short, short, short) override {}
    bool ShowsCurrentItem() const override { return false; }
    short CurrentItem() const override { return 0; }

    short x, y;
    bool shown = true;
};

// Gives the Window menu a real bar, so marks and disabled items can be read back, and records the
// display calls instead of carrying them out.
class FileCmdWindowMenuTest : public FileCmdMenuTest {
protected:
    void SetUp() override
    {
        FileCmdMenuTest::SetUp();
        useInstallation(false);
        gWindowCalls = &calls;
        // The id and the mode are kept; the two arguments between them are dropped because no test
        // looks at them.
        WINDOW_Hooks().popupDisplay = [](short id, short, short, short mode) {
            gWindowCalls->displays.emplace_back(id, mode);
        };
        window = useMenuBar(138, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 25, 123});
    }
    void TearDown() override
    {
        WINDOW_Hooks().popupDisplay = nullptr;
        gWindowCalls = nullptr;
        FileCmdMenuTest::TearDown();
    }
    // The item must be one of those given to useMenuBar in SetUp, because the result of FindItem
    // is used without a check.
    bool enabled(unsigned item) const { return window->FindItem(MENU_CommandNumber(138, item))->IsEnabled() != 0; }
    bool checked(unsigned item) const { return window->FindItem(MENU_CommandNumber(138, item))->IsChecked() != 0; }

    FileCmdWindowCalls calls;
    qozMenu* window = nullptr;
};

TEST_F(FileCmdWindowMenuTest, PaletteEntryShowsAndHidesItsPaletteAndTheMarkFollows)
{
    // The table counts from 0 and the menu from 1, so item 2 uses slot 1. Window 7 is an id the
    // test can recognise in the recorded calls.
    globals->inputWinSysId[2 - 1] = 7;
    menu_Window(2);
    EXPECT_EQ(globals->inputWinShown[1], 1);
    EXPECT_TRUE(checked(2));
    menu_Window(2);
    EXPECT_EQ(globals->inputWinShown[1], 0);
    EXPECT_FALSE(checked(2));
    // Showing asks for mode 8 and hiding for mode 4, both with the window's own id from the table.
    EXPECT_EQ(calls.displays, (std::vector<std::pair<short, short>>{{7, 8}, {7, 4}}));
}

TEST_F(FileCmdWindowMenuTest, TheSolidsEntryShowsAndHidesTheSolidsPalette)
{
    // This test uses the real palette, so the slot is filled by the program's own code and not by
    // the test.
    ASSERT_EQ(SOLID_MenuCreate(), 1);
    ASSERT_NE(solids_popup, nullptr);
    const short id = solids_popup->WinId;
    // FindSysWinId takes the number counted from 1, while the shown flags below are read at index
    // 3 for the same window.
    EXPECT_EQ(globals->FindSysWinId(4), id) << "the palette is the Window menu's fourth input window";
    menu_Window(4);
    EXPECT_EQ(globals->inputWinShown[3], 1);
    EXPECT_TRUE(checked(4));
    menu_Window(4);
    EXPECT_EQ(globals->inputWinShown[3], 0);
    EXPECT_FALSE(checked(4));
    EXPECT_EQ(calls.displays, (std::vector<std::pair<short, short>>{{id, 8}, {id, 4}}));
    POPUP_CleanUp();
}

TEST_F(FileCmdWindowMenuTest, FyrnPackEntryDoesNothingWithoutThePack)
{
    // The slot holds a window id, so a missing window cannot be the reason why nothing happens.
    globals->inputWinSysId[19 - 1] = 9;
    menu_Window(19);
    EXPECT_EQ(globals->inputWinShown[18], 0);
    EXPECT_TRUE(calls.displays.empty());
}

TEST_F(FileCmdWindowMenuTest, HideAllWindowsDisablesThePaletteEntriesUntilChosenAgain)
{
    menu_Window(24);
    EXPECT_EQ(globals->inputWinShown[23], 1);
    EXPECT_TRUE(checked(24));
    ASSERT_FALSE(calls.displays.empty());
    // The order to hide everything, id -1 with mode 7, has to come first; further calls may follow
    // it and are not checked.
    EXPECT_EQ(calls.displays.front(), std::make_pair(short(-1), short(7)));
    // Item 24 is not in this list because it has to stay enabled: choosing it again is how the
    // user brings the windows back.
    for (unsigned item : {1u, 2u, 7u, 12u, 13u, 14u, 16u, 17u, 18u, 21u, 22u, 123u}) EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled(24));
    menu_Window(24);
    EXPECT_EQ(globals->inputWinShown[23], 0);
    EXPECT_FALSE(checked(24));
    for (unsigned item : {1u, 2u, 7u, 12u, 13u, 14u, 16u, 17u, 18u, 21u, 22u, 123u}) EXPECT_TRUE(enabled(item)) << item;
    // Features the edition lacks stay disabled.
    EXPECT_FALSE(enabled(19));
    EXPECT_FALSE(enabled(10));
}

// The walk goes on past the trackball: a palette in a later slot of the
// window table is put back as well.
TEST_F(FileCmdWindowMenuTest, OrganizePalettesPutsBackPalettesAfterTheTrackball)
{
    // The recorded positions differ from the places where the windows are created below, so a
    // palette that was not moved is noticed.
    FileCmdPalette before(40, 60), after(300, 80);
    short trackball = -1, first = -1, second = -1;
    // Created before the two palettes so that it comes ahead of them in the window table.
    ASSERT_EQ(WINDOW_Create(10, 40, 110, 140, kTrackballKind, nullptr, &trackball), 1);
    ASSERT_EQ(WINDOW_Create(500, 500, 540, 600, 2, &before, &first), 1);
    ASSERT_EQ(WINDOW_Create(600, 500, 640, 600, 2, &after, &second), 1);
    qozWindowClass* a = nullptr;
    qozWindowClass* b = nullptr;
    ASSERT_NE(WINDOW_IdToClass(first, &a), 0);
    ASSERT_NE(WINDOW_IdToClass(second, &b), 0);
    // Starts set, so the 0 expected below shows that putting a palette back also clears this flag.
    b->CollapseTop = 1;
    OrganizePalettes();
    EXPECT_EQ(a->Left, 40);
    EXPECT_EQ(a->Top, 60);
    EXPECT_EQ(b->Left, 300);
    EXPECT_EQ(b->Top, 80);
    EXPECT_EQ(b->CollapseTop, 0);
    // The windows hold the addresses of the two local palettes, so they are destroyed before the
    // test returns.
    WINDOW_Destroy(first);
    WINDOW_Destroy(second);
    WINDOW_Destroy(trackball);
}

// The window list from item 27 on: drawing windows counted in table order.
TEST_F(FileCmdWindowMenuTest, WindowListItemActivatesItsDrawingWindow)
{
    WINDOW_AddDrawing(0);
    // A new drawing window becomes the current one, which is how the test learns its id.
    const short first = globals->curWindowId;
    WINDOW_AddDrawing(0);
    const short second = globals->curWindowId;
    ASSERT_NE(first, second);
    // The second window is current at this point, so choosing the first must change something.
    // Item 27 stands for drawing 1 and item 28 for drawing 2; item 29 finds no third and leaves
    // the current window alone.
    menu_Window(27);
    EXPECT_EQ(globals->curWindowId, first);
    menu_Window(28);
    EXPECT_EQ(globals->curWindowId, second);
    menu_Window(29);
    EXPECT_EQ(globals->curWindowId, second) << "no third drawing";
}

TEST(FileCmdPrintPlacement, WindowFitsThePageEnlargedByWholeStepsOrShrunk)
{
    struct Case {
        int w, h, pageW, pageH;
        PrnWindowPlacement expected;
    };
    // For 100 by 50 on 1000 by 800 the factors are 10 and 16; the smaller gives 1000 by 500, with
    // (800 - 500) / 2 = 150 above. For 300 by 200 the factors 3.33 and 4 give the whole step 3.
    // Shrinking is not held to whole steps: 1371 by 570 on 576 by 756 is scaled by 576 / 1371, so
    // the height 239.47 is cut to 239 and the top 258.5 to 258.
    const Case cases[] = {
        // Smaller than the page: the largest whole factor, centred.
        {100, 50, 1000, 800, {0, 150, 1000, 500, 10}},
        {300, 200, 1000, 800, {50, 100, 900, 600, 3}},
        // Larger than the page: shrunk to fit, never a scale of 0.
        {2000, 1000, 1000, 800, {0, 150, 1000, 500, 0.5}},
        {1371, 570, 576, 756, {0, 258, 576, 239, 576.0 / 1371}},
        // Nothing to print.
        {0, 100, 1000, 800, {0, 0, 0, 0, 0}},
        {100, 100, 0, 800, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PrnWindowPlacement p = PRNWIN_Place(c.w, c.h, c.pageW, c.pageH);
        EXPECT_EQ(p.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(p.top, c.expected.top) << c.w << "x" << c.h;
        EXPECT_EQ(p.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p.scale, c.expected.scale) << c.w << "x" << c.h;
        // Holds for the empty results too: with a page width of 0, left and width are both 0.
        EXPECT_LE(p.left + p.width, c.pageW);
        EXPECT_LE(p.top + p.height, c.pageH);
    }
}

// Sends printing into a PDF file: the search path is reduced to an empty folder, so no print
// command is found, and the file chooser is answered by the test.
class FileCmdPrintWindowTest : public FileCmdWindowMenuTest {
protected:
    void SetUp() override
    {
        FileCmdWindowMenuTest::SetUp();
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        // No print command: the PDF goes to a file of the test's choice.
        std::filesystem::create_directories(folder / "bin");
        const char* path = std::getenv("PATH");
        // Copied into a string because the setenv that follows may make the pointer from getenv
        // invalid. TearDown puts the value back.
        oldPath = path != nullptr ? path : "";
        ::setenv("PATH", (folder / "bin").c_str(), 1);
        target = pathOf("window.pdf");
        // Returning true means that the user accepted the file, and the path is handed back
        // through the second argument.
        PLATFORM_PrintHooks().choosePdfFile = [](const char*, std::string* chosen) {
            *chosen = target;
            return true;
        };
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        PRN_ResetPrinting();
        PLATFORM_PrintHooks() = PlatformPrintHooks{};
        FileCmdWindowMenuTest::TearDown();
    }
    std::string oldPath;
    // Static because the chooser hook is a lambda without captures and could not reach an ordinary
    // member.
    static inline std::string target;
};

TEST_F(FileCmdPrintWindowTest, WithoutADrawingWindowNothingIsPrinted)
{
    ASSERT_EQ(globals->curWindowId, -1);
    EXPECT_EQ(SYS_PrnWindow(-1), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A window larger than the page is printed shrunk, not as an empty page
// reported as printed.
TEST_F(FileCmdPrintWindowTest, WindowLargerThanThePageIsPrintedShrunkToFit)
{
    WINDOW_AddDrawing(0);
    ASSERT_NE(current(), nullptr);
    CreateOrValidatePageFormat();
    // The low resolution makes the page small in pixels, 576 across, so that the drawing window is
    // the larger of the two.
    SYS_GetPageFormat()->hRes = SYS_GetPageFormat()->vRes = 72;
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(globals->curWindowId, &width, &height);
    ASSERT_GT(width - 17, 576) << "the window must be wider than the page";
    EXPECT_EQ(SYS_PrnWindow(0), 1);
    ASSERT_TRUE(std::filesystem::exists(target));
    // PDF marks a picture object with the name /Image, so finding it in the raw bytes proves more
    // than that a file was written.
    const std::string pdf = readBytes(target);
    EXPECT_NE(pdf.find("/Image"), std::string::npos) << "the page holds the window's picture";
}

// Mode -2 puts the renderer's last picture into the window and prints it
// on whatever background it has, asking nothing.
TEST_F(FileCmdPrintWindowTest, ModeMinusTwoPrintsTheLastRenderedImageOnItsOwnBackground)
{
    WINDOW_AddDrawing(0);
    ASSERT_NE(current(), nullptr);
    CreateOrValidatePageFormat();
    SYS_GetPageFormat()->hRes = SYS_GetPageFormat()->vRes = 72;
    static int shown;
    shown = 0;
    // Both sets of hooks are copied before the print and put back at the end, so what is changed
    // meanwhile stays within this test.
    const MenuCallbackHooks savedMenus = MENU_CallbackHooks();
    const PlatformHooks savedPlatform = PLATFORM_Hooks();
    // Counts the calls and returns the new count, which is nonzero from the first call on.
    MENU_CallbackHooks().displayLastImage = [](unsigned, unsigned) -> short { return static_cast<short>(++shown); };
    testing_support::ScopedColours colours(RGB8{40, 40, 40});
    EXPECT_EQ(SYS_PrnWindow(-2), 1);
    EXPECT_EQ(shown, 1) << "the last rendered image is shown for the print";
    // The same window is printed again in mode 0. The count stays at 1, so that mode does not ask
    // for the last image.
    EXPECT_EQ(SYS_PrnWindow(0), 1);
    EXPECT_EQ(shown, 1) << "the other modes print the model's own redraw";
    MENU_CallbackHooks() = savedMenus;
    PLATFORM_Hooks() = savedPlatform;
}

}  // namespace
