// Under a real X display (Xvfb in the test script): a click sent by xdotool on
// a modal dialog's OK button ends the dialog's own event loop with the code
// its handler gave.
#include "ui/display/display_fixture.h"
#include "ui/timers.h"

#include <vector>

using namespace kestro_test;

namespace {

// Carries SYS_OID_OK both as its control id and as the id of its system push button; AskDialog's
// handler compares against that id.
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
            // The code given here is what run.code must hold after the click.
            Terminate(7);
            e.handled = 1;
        }
    }
};

class ModalDialogDisplayTest : public DialogDisplayTest {};

TEST_F(ModalDialogDisplayTest, RealClickOnOkEndsTheModalLoopWithItsCode)
{
    AskDialog dialog;
    dialog.AddControl(new OkButton(&dialog, {200, 120, 279, 143}));
    // The point lies inside the button, whose rectangle spans 200 to 279 across and 120 to 143
    // down.
    const UserRun run = runWithUser(dialog, [&] { return clickAt(dialog, {240, 130}); });
    EXPECT_EQ(run.code, 7);
    EXPECT_EQ(run.acted, 0) << "xdotool found no window to click";
    EXPECT_FALSE(run.timedOut) << "no click answered the dialog in " << kAnswerLimitTicks / 60 << " s";
    EXPECT_EQ(NewOption, 0);
    EXPECT_FALSE(dialog.IsVisible());
}

// The timer's callback captures nothing, so it reaches the dialog, the screen and the list of
// counts through these globals, which the test must set before it enables the timer.
AskDialog* g_shown = nullptr;
host::Screen* g_screen = nullptr;
std::vector<uint64_t> g_compositions;

TEST_F(ModalDialogDisplayTest, TheDialogShowsWhileItsLoopWaitsAndARestingScreenIsNotComposedAgain)
{
    AskDialog dialog;
    dialog.AddControl(new OkButton(&dialog, {200, 120, 279, 143}));
    g_shown = &dialog;
    g_screen = &screen;
    g_compositions.clear();
    const uint64_t before = screen.compositions();
    // Every half second; the third look ends the dialog.
    qozTimer look([](unsigned code) {
        if (code != TIMER_FIRED)
            return;
        g_compositions.push_back(g_screen->compositions());
        if (g_compositions.size() == 3)
            g_shown->Terminate(7);
    }, 30);
    // Must come before Manage(), which does not return until the callback calls Terminate(7).
    look.Enable(1);
    EXPECT_EQ(dialog.Manage(), 7);
    ASSERT_EQ(g_compositions.size(), 3u);
    // One composition since the first count is enough here. The equality below compares the second
    // and third looks, so drawing that settles after the first look is no failure.
    EXPECT_GT(g_compositions[0], before) << "the dialog never reached the screen";
    EXPECT_EQ(g_compositions[2], g_compositions[1]) << "an unchanged screen was composed again";
}

} // namespace
