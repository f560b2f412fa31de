// Drawing on a real X display leaves nothing behind: after lines drawn with
// the line tool, a selection rubber band dragged across them, and a
// selected line deleted, the drawing window shows what a fresh redraw of it
// (View, Redraw) shows: no gap where a band crossed, no handle dots of the
// deleted line, no hole in what it covered.
#include <algorithm>

#include "app/display/program_screen.h"

namespace {

using app_display::ProgramScreenTest;
using app_display::Shot;

// The tools palette stands at its own place at the screen's left: the
// selection tool first, the line tool under it.
constexpr int kPaletteX = 18, kSelectToolY = 90, kLineToolY = 113;
// The menu bar and the prompt line end above this row.
constexpr int kAboveDrawing = 60;

class DrawingDisplayTest : public ProgramScreenTest {
protected:
    // The screen at rest, and the same screen redrawn afresh; where they
    // differ, what was drawn last left something behind.
    app_display::Difference againstFreshRedraw()
    {
        pointer(width * 3 / 4, height * 3 / 4);
        Shot now;
        EXPECT_TRUE(settled(now));
        key("ctrl+r");
        Shot fresh;
        EXPECT_TRUE(settled(fresh));
        // The menu bar and the prompt line above the drawing are left out
        // (a command's prompt may change with the redraw), and so is the
        // status bar's strip: its readouts (free memory, the pointer's
        // coordinates) show what the moment holds.
        for (Shot* s : {&now, &fresh})
            std::fill(s->pixels.begin(), s->pixels.begin() + size_t(kAboveDrawing) * s->width, 0u);
        return app_display::compare(now, fresh, 0, height - 24, width, height);
    }
};

TEST_F(DrawingDisplayTest, RubberBandsAndDeletingLeaveTheScreenAsAFreshRedrawShowsIt)
{
    click(kPaletteX, kLineToolY);
    drag(300, 300, 700, 600);
    drag(300, 600, 700, 300);
    click(kPaletteX, kSelectToolY);

    // A band from empty space across the first line, enclosing nothing.
    drag(330, 300, 420, 380);
    const app_display::Difference band = againstFreshRedraw();
    EXPECT_EQ(band.count, 0) << "after the rubber band: " << band.describe();

    // The second line picked and deleted.
    click(400, 525);
    key("Delete");
    const app_display::Difference deleted = againstFreshRedraw();
    EXPECT_EQ(deleted.count, 0) << "after the delete: " << deleted.describe();
}

} // namespace
