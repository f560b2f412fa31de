// Hiding every floating window around a long display task: the palettes,
// the modeless dialogs, and showing them again only after a hide.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "display/shaded_display.h"
#include "display/window_hooks.h"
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
