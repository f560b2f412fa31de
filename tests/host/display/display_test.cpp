// Under a real X display (Xvfb in the test script): a key press and a click
// sent by xdotool arrive in the queue translated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/cursors.h"
#include "host/screen.h"
#include "support/run_program.h"
#include "support/x_input_screen.h"
#include "support/require.h"

namespace host {
namespace {

// Gives back the program's result; the tests take 0 as success.
int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

// Opens a real screen for each test, under a title by which xdotool finds the window. Tests send
// input from outside and then call waitFor.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = kestro_test::xInputMissing(); !missing.empty())
            KESTRO_SKIP_UNLESS_REQUIRED(missing);
        ASSERT_TRUE(screen.open(kestro_test::xInputScreenOptions(title)));
        screen.present();
        // Let the window appear before sending input to it.
        EventRecord event;
        // Ten waits of up to 3 ticks, half a second at most. Events that come in meanwhile are
        // thrown away, so a test starts without them.
        for (int i = 0; i < 10; ++i)
            screen.events().next(event, 3);
    }
    // The next event of a kind, within about three seconds.
    bool waitFor(uint16_t what, EventRecord& found)
    {
        uint32_t start = ticks();
        // 180 ticks are three seconds. Events of other kinds are taken from the queue and lost, so
        // a test must wait for kinds in the order they arrive.
        while (ticks() - start < 180) {
            EventRecord event;
            if (screen.events().next(event, 6) && event.what == what) {
                found = event;
                return true;
            }
        }
        return false;
    }
    std::string title = "Kestro display test";
    Screen screen;
};

TEST_F(DisplayTest, RealKeyPressArrivesAsAMacKeyDown)
{
    // The steps of the one xdotool call build on each other: the search yields the window as %1,
    // which must have the focus before the key is sent.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync", "%1", "key", "--clearmodifiers", "b"}), 0);
    EventRecord event;
    ASSERT_TRUE(waitFor(kKeyDown, event));
    EXPECT_EQ(event.character(), 'b');
    // 11 is the Mac key code of the B key, a position on the keyboard and not a character.
    EXPECT_EQ(event.keyCode(), 11);
}

TEST_F(DisplayTest, RealClickArrivesAtItsScreenPosition)
{
    // The position is relative to the window, so the test also shows that the window's origin is
    // the screen's origin.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "mousemove", "--window", "%1", "--sync", "120", "90", "click", "1"}), 0);
    EventRecord down, up;
    ASSERT_TRUE(waitFor(kMouseDown, down));
    EXPECT_EQ(down.where, (Point{120, 90}));
    EXPECT_EQ(down.message, kLeftButton);
    ASSERT_TRUE(waitFor(kMouseUp, up));
}

TEST_F(DisplayTest, ClipboardTextTravelsInMacRoman)
{
    // 0xA1 is the degree sign and 0xC9 the ellipsis in Mac Roman.
    ASSERT_TRUE(screen.setClipboardText("30\xA1 \xC9 done"));
    EXPECT_EQ(screen.clipboardText(), "30\xA1 \xC9 done");
}

TEST_F(DisplayTest, ShippedCursorsAreShownThroughSdl)
{
    const auto cursors = readCursorFolder(KESTRO_CURSOR_FOLDER);
    // Without this an empty folder would let both loops run zero times and the test pass.
    ASSERT_GE(cursors.size(), 10u) << KESTRO_CURSOR_FOLDER;
    for (const auto& [number, picture] : cursors)
        screen.registerCursor(number, picture);
    for (const auto& [number, picture] : cursors) {
        EXPECT_TRUE(screen.showCursor(number)) << number;
        EXPECT_EQ(screen.shownCursor(), number);
        EXPECT_TRUE(screen.sdlShowsCursor()) << "SDL took cursor " << number;
    }
    // The arrow is no registered cursor: its number reads as -1.
    screen.setArrowCursor();
    EXPECT_EQ(screen.shownCursor(), -1);
    EXPECT_FALSE(screen.sdlShowsCursor());
}

} // namespace
} // namespace host
