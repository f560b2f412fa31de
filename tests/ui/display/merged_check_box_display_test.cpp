// Under a real X display (Xvfb in the test script): a merging check box whose
// objects disagree is drawn mixed, and a real click sent by xdotool makes it
// unchecked and a change for the apply step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/run_program.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

class MergedCheckBoxDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no DISPLAY";
        if (run({"xdotool", "version"}) != 0)
            GTEST_SKIP() << "no xdotool";
        unsetenv("SDL_VIDEODRIVER");
        host::ScreenOptions options;
        options.width = 640;
        options.height = 480;
        options.title = title;
        ASSERT_TRUE(screen.open(options));
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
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
    std::string title = "Kestro check box display test";
    host::Screen screen;
};

TEST_F(MergedCheckBoxDisplayTest, RealClickOnAMixedBoxUnchecksItAndCountsAsTheUsersChange)
{
    qozDialog dialog(100, "Shading", {120, 100, 419, 259}, QOZ_DLG_BOXFRAME, 0, "Shading");
    auto* box = new qozBoolChkBtnControl(&dialog, 101, 0, "Shaded", {20, 20, 200, 40});
    dialog.AddControl(box);
    box->MergeVal(1);
    box->MergeVal(0);
    ASSERT_EQ(dialog.Manage(), 1);
    ASSERT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), 2);

    qozPoint at{28, 30};
    SYS_MapPoint(at, dialog.GetSysObj(), 0);
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--name", title, "windowfocus", "--sync", "%1", "mousemove",
                   "--window", "%1", std::to_string(at.x), std::to_string(at.y), "click", "1"}),
              0);
    // The click arrives through the event fetch; three seconds at most.
    short x, y, button, window;
    char key;
    uint32_t until = host::ticks() + 180;
    while (box->IsAmbiguous() && host::ticks() < until)
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    EXPECT_EQ(SYS_GetCheckBtnState(box->GetSysObj()), 0);
    short out = -1;
    EXPECT_TRUE(box->ValChanged(out));
    EXPECT_EQ(out, 0);
}

} // namespace
