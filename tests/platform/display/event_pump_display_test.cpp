// Under a real X display (Xvfb in the test script): a key press and a click
// sent by xdotool come out of the event pump translated and routed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/run_program.h"
#include "support/x_input_screen.h"
#include "support/require.h"
#include "support/temp_home.h"

namespace {

int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

// The defaults are the answers for nothing: '~' is no key and -1 is no window, so a fresh value
// cannot pass for input.
struct PumpOutput {
    short x = 0, y = 0, button = 0, window = -1;
    char key = '~';
};

class PumpDisplayTest : public ::testing::Test {
protected:
    // The platform writes its settings (the font numbers) into the user folder.
    testing_support::TempHome home;

    void SetUp() override
    {
        // The text returned doubles as the reason for the skip; empty means that nothing is
        // missing.
        if (const std::string missing = kestro_test::xInputMissing(); !missing.empty())
            KESTRO_SKIP_UNLESS_REQUIRED(missing);
        ASSERT_TRUE(screen.open(kestro_test::xInputScreenOptions(title)));
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        record.kind = kDrawingWindowKind;
        // The content starts at (100, 100) on the screen; the click test below counts on these
        // numbers.
        record.left = 100, record.top = 100, record.right = 500, record.bottom = 400;
        ASSERT_EQ(SYS_CreateWindow(&record), 1);
        globals->curWindowId = record.id;
        SYS_SetCurrentWindow(record.id, 5);
        screen.present();
        // Twenty rounds let the events caused by opening the windows pass before a test sends its
        // own input.
        for (int i = 0; i < 20; ++i)
            pumpOnce();
    }

    void TearDown() override
    {
        // GoogleTest also calls TearDown after a skip or a fatal failure in SetUp, so these steps
        // can meet a setup that stopped early. The windows are reset while `globals` and the
        // screen are still in place.
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }

    PumpOutput pumpOnce()
    {
        PumpOutput out;
        SYS_GetEvent(&out.x, &out.y, &out.key, &out.button, &out.window, 0);
        screen.present();
        return out;
    }

    // Pumps for about three seconds until the output satisfies the test.
    template <typename Test>
    bool pumpUntil(Test test, PumpOutput& found)
    {
        // Sixty ticks make a second, so 180 are three. On a timeout `found` is left as it was.
        uint32_t start = host::ticks();
        while (host::ticks() - start < 180) {
            PumpOutput out = pumpOnce();
            if (test(out)) {
                found = out;
                return true;
            }
        }
        return false;
    }

    std::string title = "Kestro pump display test";
    host::Screen screen;
    SysWindowRecord record;
};

TEST_F(PumpDisplayTest, RealArrowKeyComesOutTranslated)
{
    // One chained command finds the window by its title, waits until it has the focus and only
    // then sends the key; %1 is the first window found.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync", "%1", "key", "--clearmodifiers", "Up"}), 0);
    PumpOutput out;
    ASSERT_TRUE(pumpUntil([](const PumpOutput& o) { return o.key != '~'; }, out));
    // 130 does not fit a signed char, so the key is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned char>(out.key), 130);
}

TEST_F(PumpDisplayTest, RealClickInTheContentIsReportedInItsWindow)
{
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync", "%1", "mousemove", "--window", "%1",
                   "250", "200", "click", "1"}),
              0);
    PumpOutput out;
    ASSERT_TRUE(pumpUntil([](const PumpOutput& o) { return o.button == 1; }, out));
    EXPECT_EQ(out.window, record.id);
    // The click at (250, 200) comes back relative to the window's content: 250 - 100 = 150 and 200
    // - 100 = 100.
    EXPECT_EQ(out.x, 150);
    EXPECT_EQ(out.y, 100);
}

TEST_F(PumpDisplayTest, RealPressDragAndReleaseInTheMenuBarChoosesAnItem)
{
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    SYS_AddMenuItem(file, 0, "New", 'n', 0);
    SYS_AddMenuItem(file, 0, "Close", 'w', 0);
    // Being static, it can be set by a lambda without a capture, but it also outlives the test,
    // hence the reset.
    static long chosen;
    chosen = 0;
    PLATFORM_Hooks().menuAction = [](short menu, short item) { chosen = (long(menu) << 16) | item; };
    screen.present();
    // This hides the fixture's `title`, so the command below has to write `this->title` for the
    // window's name.
    host::Rect title = platform::liveMenuBar().titleRects()[0];
    int x = (title.left + title.right) / 2;
    // The second item's middle: the panel starts under the bar, 4 pixels of padding.
    int itemY = host::kMenuBarHeight + 4 + host::kMenuItemHeight + host::kMenuItemHeight / 2;
    // Press, move and release have all been sent before the pump looks again, so one menu tracking
    // must take the whole gesture.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--onlyvisible", "--name", this->title, "windowfocus", "--sync", "%1", "mousemove", "--window", "%1",
                   std::to_string(x), "10", "mousedown", "1", "mousemove", "--window", "%1", std::to_string(x + 20),
                   std::to_string(itemY), "mouseup", "1"}),
              0);
    PumpOutput out;
    // The result is not checked here: after a timeout `chosen` is still 0 and the next line fails.
    pumpUntil([](const PumpOutput&) { return chosen != 0; }, out);
    EXPECT_EQ(chosen, (2L << 16) | 2);
    EXPECT_EQ(screen.windows().count(), 1u) << "the menu's panel is gone";
}

} // namespace
