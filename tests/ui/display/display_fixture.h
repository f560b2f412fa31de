// The fixture of the dialog tests under a real X display (Xvfb in the test
// script): a real screen window with a known title for xdotool, the platform
// and the framework's hooks installed; skipped without a display or xdotool.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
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

    std::string title = "Kestro dialog display test";
    testing_support::TempUserFolder userFolder; // the settings the start writes
    host::Screen screen;
};

} // namespace kestro_test
