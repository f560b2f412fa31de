#include "ui/dialog.h"

#include <gtest/gtest.h>

#include "ui/timers.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class DialogTest : public UiTest {};

TEST_F(DialogTest, ModalDialogReturnsTheCodeItsOkHandlerGaveTerminate)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    auto* ok = new TestButton(&dialog, SYS_OID_OK, {20, 20, 100, 44}, &dialog.trace);
    ASSERT_EQ(dialog.AddControl(ok), 1);
    dialog.onEvent = [&](unsigned id, qozEvent& e) {
        if (id == SYS_OID_OK && e.reason == EVT_PUSHBTN_HIT) {
            dialog.Terminate(7);
            e.handled = 1;
        }
    };
    postClick(onScreen(dialog.GetSysObj(), {30, 30}));
    EXPECT_EQ(dialog.Manage(), 7);
    EXPECT_FALSE(dialog.IsManaged());
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(SYS_ModalDepth(), 0u);
    EXPECT_EQ(dialog.trace.back().reason, EVT_DLG_CLOSED);
}

TEST_F(DialogTest, InitHandlerThatTerminatesNeverShowsTheDialog)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    dialog.onEvent = [&](unsigned, qozEvent& e) {
        if (e.reason == EVT_DLG_INIT)
            dialog.Terminate(7);
    };
    EXPECT_EQ(dialog.Manage(), 7);
    EXPECT_EQ(dialog.shows, 0);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.IsManaged());
    EXPECT_FALSE(dialog.IsTerminated());
}

TEST_F(DialogTest, ManagingAManagedDialogAnswersZeroAndSendsNothing)
{
    TestDialog dialog(0);
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_TRUE(dialog.IsVisible());
    size_t seen = dialog.trace.size();
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_EQ(dialog.trace.size(), seen);
    EXPECT_EQ(dialog.Unmanage(), 1);
    EXPECT_EQ(dialog.Unmanage(), 0);
}

TEST_F(DialogTest, PaletteClickEndsTheModalLoopAndLeavesNewOptionSet)
{
    // A palette click reaches the shell through the platform, which sets the
    // flag; a timer due during the loop stands in for the click.
    static int fired = 0;
    fired = 0;
    qozTimer palette(
        [](unsigned code) {
            if (code == TIMER_FIRED && ++fired == 1)
                PLATFORM_Hooks().setNewOption();
        },
        2);
    palette.Enable(1);
    TestDialog dialog(QOZ_DLG_MODAL);
    clock.advanceTicks(5);
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(NewOption, 1);
    EXPECT_FALSE(dialog.IsManaged());
}

} // namespace
