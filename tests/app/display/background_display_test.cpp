// The program going to the background and coming back, on a real X
// display: while another program's window has the focus the palettes, the
// prompt line and the status bar are hidden; once the focus returns the
// screen is what it was before, also when the focus came back while a menu
// of the bar was held open (its tracking reads only the mouse and keys).
#include "app/display/program_screen.h"

namespace {

using app_display::ProgramScreenTest;
using app_display::Shot;

struct FocusCase {
    const char* name;
    bool backWhileMenuHeld;
};

class BackgroundDisplayTest : public ProgramScreenTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(BackgroundDisplayTest, EveryShownWindowComesBackWithTheFocus)
{
    focusAnotherWindow();
    Shot away;
    ASSERT_TRUE(settled(away));
    const app_display::Difference hidden = compareWithBase(away);
    // The tools palette at the left edge, under the prompt line.
    EXPECT_GT(hidden.count, 0) << "the palettes hide in the background";
    EXPECT_LT(hidden.left, 40) << "the tools palette hides: " << hidden.describe();

    if (GetParam().backWhileMenuHeld) {
        // The File menu's title, at the left of the menu bar.
        pointer(30, 8);
        pause(200);
        button(true);
        pause(400);
        focusProgram();
        pause(400);
        // Let go far from the menu: nothing is chosen.
        pointer(width * 3 / 4, height * 3 / 4);
        pause(200);
        button(false);
    } else {
        focusProgram();
    }
    closeAnotherWindow();
    // The pointer moves over the drawing again (the status bar shows where
    // it is once it moves).
    pointer(width * 3 / 4 + 5, height * 3 / 4 + 5);
    pause(200);
    pointer(width * 3 / 4, height * 3 / 4);
    Shot back;
    ASSERT_TRUE(settled(back));
    // The readouts at the left of the status bar (free memory, the layer,
    // the pointer's coordinates) show what the moment holds: the pointer's
    // coordinates appear only once it moved after the start, which the
    // start-up's own drain of input may have swallowed.
    const app_display::Difference d = app_display::compare(base, back, 0, height - 24, 620, height);
    EXPECT_EQ(d.count, 0) << "the screen is as it was: " << d.describe();
}

INSTANTIATE_TEST_SUITE_P(Focus, BackgroundDisplayTest,
                         ::testing::Values(FocusCase{"AndBack", false}, FocusCase{"BackWhileAMenuIsHeld", true}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

} // namespace
