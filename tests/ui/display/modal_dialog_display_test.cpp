// Under a real X display (Xvfb in the test script): a click sent by xdotool on
// a modal dialog's OK button ends the dialog's own event loop with the code
// its handler gave.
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
#include "ui/dialog.h"
#include "ui/timers.h"

namespace {

int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

class OkButton : public qozControl {
public:
    OkButton(qozDialog* d, const qozRect& r) : qozControl(d, QOZ_KIND_PUSHBTN, SYS_OID_OK, 0)
    {
        SetSysObj(SYS_CreatePushBtn(d->GetSysObj(), SYS_OID_OK, r, "OK", 1));
    }
};

class AskDialog : public qozDialog {
public:
    AskDialog() : qozDialog(100, "Ask", {120, 100, 419, 259}, QOZ_DLG_MODAL | QOZ_DLG_BOXFRAME, 0, "Ask") {}
    void DispatchEvent(unsigned id, qozEvent& e) override
    {
        if (id == SYS_OID_OK && e.reason == EVT_PUSHBTN_HIT) {
            Terminate(7);
            e.handled = 1;
        }
    }
};

class ModalDialogDisplayTest : public ::testing::Test {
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
    std::string title = "Kestro dialog display test";
    host::Screen screen;
};

TEST_F(ModalDialogDisplayTest, RealClickOnOkEndsTheModalLoopWithItsCode)
{
    AskDialog dialog;
    dialog.AddControl(new OkButton(&dialog, {200, 120, 279, 143}));
    // Should the click go astray, the loop ends after three seconds instead of hanging.
    qozTimer watchdog([](unsigned code) {
        if (code == TIMER_FIRED)
            NewOption = 1;
    }, 180);
    watchdog.Enable(1);
    qozPoint ok{240, 130};
    SYS_MapPoint(ok, dialog.GetSysObj(), 0);
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--name", title, "windowfocus", "--sync", "%1", "mousemove",
                   "--window", "%1", std::to_string(ok.x), std::to_string(ok.y), "click", "1"}),
              0);
    EXPECT_EQ(dialog.Manage(), 7);
    EXPECT_EQ(NewOption, 0);
    EXPECT_FALSE(dialog.IsVisible());
}

} // namespace
