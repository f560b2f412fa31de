// The fixture of the dialog tests under a real X display (Xvfb in the test
// script): a real screen window with a known title for xdotool, the platform
// and the framework's hooks installed; skipped without a display or xdotool.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/run_program.h"
#include "support/temp_home.h"
#include "support/x_input_screen.h"
#include "ui/dialog.h"
#include "ui/timers.h"
#include "support/require.h"

namespace kestro_test {

class DialogDisplayTest : public ::testing::Test {
protected:
    // xdotool waits for its window with --sync: a window that never shows is
    // a failure after twenty seconds, not a hang of the whole run.
    static int run(std::vector<std::string> args)
    {
        if (!args.empty() && args.front() == "xdotool")
            args.insert(args.begin(), {"timeout", "20"});
        return runProgram(std::move(args));
    }

    void SetUp() override
    {
        if (const std::string missing = kestro_test::xInputMissing(); !missing.empty())
            KESTRO_SKIP_UNLESS_REQUIRED(missing);
        // Each test's window has a title of its own, so that xdotool never
        // finds the window an earlier test of the same program left behind.
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            title += std::string(" ") + test->name();
        ASSERT_TRUE(screen.open(kestro_test::xInputScreenOptions(title)));
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        NewOption = 0;
    }
    void TearDown() override
    {
        DLG_FrameworkHooks() = DialogFrameworkHooks{};
        PLATFORM_Hooks() = PlatformHooks{};
        SYS_SetTickHook(nullptr);
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    // Moves the pointer to a point of a dialog and clicks there. A click
    // goes to the window under the pointer, so it waits for no focus change:
    // a window that has the focus already never reports one.
    int clickAt(const qozDialog& dialog, qozPoint at)
    {
        SYS_MapPoint(at, dialog.GetSysObj(), 0);
        return run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "%1", "mousemove",
                    "--window", "%1", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    }

    // How long the events the user's acts sent may take to answer a dialog:
    // generous for a loaded machine, and still no hang.
    static constexpr unsigned kAnswerLimitTicks = 30 * 60;

    // What a modal dialog's run with the user's acts gave.
    struct UserRun {
        short code = 0;
        int acted = -1;         // the acts' result (xdotool's status); -1: never done
        bool timedOut = false;  // nothing answered the dialog within the limit
    };
    // Runs a modal dialog and does `act` (xdotool's clicks and keys) from
    // the dialog's own loop once the dialog is up and the screen has shown
    // it; what the act sends waits in the screen window's queue until the
    // loop reads it. Should nothing answer it, the loop ends the limit after
    // the act (or after the start, when the dialog never shows).
    UserRun runWithUser(qozDialog& dialog, std::function<int()> act)
    {
        UserRun out;
        const uint64_t before = screen.compositions();
        unsigned deadline = qozTimerMgr::GetTicks() + kAnswerLimitTicks;
        static std::function<void()> onTick;
        onTick = [&] {
            if (out.acted < 0 && dialog.IsVisible() && screen.compositions() > before) {
                out.acted = act();
                deadline = qozTimerMgr::GetTicks() + kAnswerLimitTicks;
            } else if (!out.timedOut && qozTimerMgr::GetTicks() >= deadline) {
                out.timedOut = true;
                NewOption = 1;
            }
        };
        qozTimer tick([](unsigned code) {
            if (code == TIMER_FIRED && onTick)
                onTick();
        }, 1);
        tick.Enable(1);
        out.code = dialog.Manage();
        tick.Disable();
        onTick = nullptr;
        return out;
    }

    std::string title = "Kestro dialog display test";
    testing_support::TempUserFolder userFolder; // the settings the start writes
    host::Screen screen;
};

} // namespace kestro_test
