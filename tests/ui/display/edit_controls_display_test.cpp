// Under a real X display (Xvfb in the test script): keys typed by xdotool into
// a modal dialog's numeric field are read through the expression evaluator,
// and Return presses the default button.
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
#include "ui/edit_controls.h"
#include "ui/timers.h"

namespace {

int run(std::vector<std::string> args) { return kestro_test::runProgram(std::move(args)); }

class DefaultButton : public qozControl {
public:
    DefaultButton(qozDialog* d, const qozRect& r) : qozControl(d, QOZ_KIND_PUSHBTN, SYS_OID_OK, 0)
    {
        SetSysObj(SYS_CreatePushBtn(d->GetSysObj(), SYS_OID_OK, r, "OK", 1));
    }
};

class LengthDialog : public qozDialog {
public:
    LengthDialog() : qozDialog(100, "Length", {120, 100, 419, 259}, QOZ_DLG_MODAL | QOZ_DLG_BOXFRAME, 0, "Length") {}
    void DispatchEvent(unsigned id, qozEvent& e) override
    {
        if (id == SYS_OID_OK && e.reason == EVT_PUSHBTN_HIT) {
            Terminate(SYS_OID_OK);
            e.handled = 1;
        }
    }
};

class EditControlsDisplayTest : public ::testing::Test {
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
    std::string title = "Kestro numeric field display test";
    host::Screen screen;
};

TEST_F(EditControlsDisplayTest, TypedExpressionWithUnitsIsTheFieldsNewValue)
{
    LengthDialog dialog;
    auto* field = new qozFloatControl(&dialog, 101, 0, 5.0, qozRect{20, 20, 200, 42});
    dialog.AddControl(field);
    dialog.AddControl(new DefaultButton(&dialog, {200, 120, 279, 143}));
    // Should the keys go astray, the loop ends after three seconds instead of hanging.
    qozTimer watchdog([](unsigned code) {
        if (code == TIMER_FIRED)
            NewOption = 1;
    }, 180);
    watchdog.Enable(1);
    // The field gets the focus with its text selected when the dialog runs, so
    // the typed text replaces it.
    ASSERT_EQ(run({"xdotool", "search", "--sync", "--name", title, "windowfocus", "--sync", "%1", "type", "--delay",
                   "20", "2in+3mm"}),
              0);
    ASSERT_EQ(run({"xdotool", "key", "Return"}), 0);
    EXPECT_EQ(dialog.Manage(), SYS_OID_OK);
    double out = 0;
    EXPECT_EQ(field->ValChanged(out), 1);
    EXPECT_NEAR(out, 2 + 3 / 25.4, 1e-9);
}

} // namespace
