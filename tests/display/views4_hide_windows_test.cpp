// Hiding every floating window around a long display task: the palettes,
// the modeless dialogs, and showing them again only after a hide.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "display/shaded_display.h"
#include "display/window_hooks.h"
#include "platform/windows.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

std::vector<short> gViews4PopupModes;

class Views4HideWindowsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gViews4PopupModes.clear();
        WINDOW_Hooks().popupDisplay = [](short, short, short, short mode) { gViews4PopupModes.push_back(mode); };
    }
    void TearDown() override
    {
        WINDOW_Hooks().popupDisplay = nullptr;
        UiTest::TearDown();
    }
};

} // namespace

TEST_F(Views4HideWindowsTest, AHideTakesThePalettesAndModelessDialogsAwayUntilTheShowThatFollows)
{
    TestDialog first(0), second(0, "Second Test Dialog");
    ASSERT_EQ(first.Manage(), 1);
    ASSERT_EQ(second.Manage(), 1);
    // A show without a hide before it does nothing.
    second.Show(0);
    HideAllWindows(0, 0);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible());
    second.Show(1);

    HideAllWindows(1, 1);
    EXPECT_EQ(gViews4PopupModes, (std::vector<short>{7}));
    EXPECT_FALSE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible());
    // A dialog closed while hidden is not touched again.
    second.Unmanage();
    HideAllWindows(0, 0);
    EXPECT_TRUE(first.IsVisible());
    // Once shown, a second show changes nothing.
    first.Show(0);
    HideAllWindows(0, 0);
    EXPECT_FALSE(first.IsVisible());
    EXPECT_EQ(gViews4PopupModes.size(), 1u);
    first.Unmanage();
}

// The trackball and the design explorer come back after the show only when
// they were on the screen before the hide: one the user had closed stays
// closed.
TEST_F(Views4HideWindowsTest, TheShowBringsBackOnlyTheInputWindowsShownBeforeTheHide)
{
    TestWindowRecord& trackball = makeWindow(9, {20, 60, 120, 200});
    TestWindowRecord& explorer = makeWindow(2, {200, 60, 400, 300});
    constexpr int kTrackballSlot = 12, kExplorerSlot = 16;
    globals->inputWinSysId[kTrackballSlot - 1] = trackball.id;
    globals->inputWinSysId[kExplorerSlot - 1] = explorer.id;
    SYS_SetCurrentWindow(explorer.id, 2);
    SYS_SetCurrentWindow(trackball.id, 4);
    ASSERT_FALSE(windowOf(trackball.id)->visible());
    ASSERT_TRUE(windowOf(explorer.id)->visible());

    HideAllWindows(1, 1);
    EXPECT_FALSE(windowOf(explorer.id)->visible());
    HideAllWindows(0, 1);
    EXPECT_TRUE(windowOf(explorer.id)->visible());
    EXPECT_FALSE(windowOf(trackball.id)->visible()) << "the closed trackball came up";
}
