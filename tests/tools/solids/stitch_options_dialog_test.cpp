// The stitch options dialog, run modally with the user's actions scripted
// at the first event fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "tools/solids/stitch_options_dialog.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

using Dlg = qozStitchOptsDlgC;

class StitchOptionsDialogTest : public kestro_test::ScriptedDialogTest {
protected:
    // The buffer starts as an empty string, so a call that writes nothing still gives a valid,
    // empty result.
    static std::string textOf(const qozDialog& d, unsigned id)
    {
        char buffer[64] = "";
        d.GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
    // Reads the flag from the platform's control record, not from the framework's object. The id
    // must belong to a control of the dialog, as the found pointer is used unchecked.
    static bool enabled(const qozDialog& d, unsigned id)
    {
        return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
    }
    static bool visible(const qozDialog& d, unsigned id) { return d.FindControl(id)->IsVisible() != 0; }
};

TEST_F(StitchOptionsDialogTest, TheSettersClampGapsToZeroToFiveAndShowWhatTheyKeep)
{
    // The setters accept 0 to 5 and move anything outside to the nearer end: -1 becomes 0 and 7
    // becomes 5, while 2.5 stays.
    const struct {
        double handed, kept;
    } cases[] = {{-1, 0}, {7, 5}, {2.5, 2.5}, {0.25, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handed);
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.SetMaxStitchGapSize(c.handed);
        dialog.SetMaxHealGapSize(c.handed);
        EXPECT_EQ(dialog.GetMaxStitchGapSize(), c.kept);
        EXPECT_EQ(dialog.GetMaxHealGapSize(), c.kept);
        std::string stitch, heal;
        // The script runs inside Manage, so it has to be handed over first, and the strings it
        // fills by reference are declared outside it.
        script([&](qozDialog& d) {
            stitch = textOf(d, Dlg::kStitchGapId);
            heal = textOf(d, Dlg::kHealGapId);
            push(d, SYS_OID_OK);
        });
        // The row that keeps 5 matters here: it is above the limit of 1 for typed gaps, yet OK
        // still ends the dialog with 1 because nobody edited the box.
        EXPECT_EQ(dialog.Manage(), 1) << "a handed-in gap left as it is can be kept";
        // Shown in the framework's number format.
        EXPECT_DOUBLE_EQ(std::stod(stitch), c.kept) << stitch;
        EXPECT_DOUBLE_EQ(std::stod(heal), c.kept) << heal;
        EXPECT_EQ(dialog.GetMaxStitchGapSize(), c.kept);
    }
}

TEST_F(StitchOptionsDialogTest, OkIsEnabledOnlyWhileBothTypedGapsAreFromZeroToOne)
{
    // Both ends of the range count as valid, 0 in the last row and 1 in the first. One bad box is
    // enough to disable OK, whichever box it is.
    const struct {
        const char* what;
        const char* stitch;
        const char* heal;
        bool okEnabled;
    } cases[] = {
        {"both in range", "0.5", "1", true},
        {"stitch gap above one", "1.5", "0.2", false},
        {"heal gap above one, stitch gap valid after it", "0.3", "3", false},
        {"refused stitch gap, valid heal gap typed last", "3", "0.4", false},
        {"not a number", "abc", "0.4", false},
        {"negative", "-0.1", "0.4", false},
        {"corrected", "0", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.SetMaxStitchGapSize(0.1);
        dialog.SetMaxHealGapSize(0.1);
        bool okEnabled = false;
        script([&](qozDialog& d) {
            // The order of the case: a refused box typed first stays refused.
            if (std::string(c.what).find("after it") != std::string::npos) {
                // Heal gap 3 goes in first and stitch gap 0.3 second. The last edit is then valid,
                // so a check of the edited box alone would wrongly enable OK.
                type(d, Dlg::kHealGapId, c.heal);
                type(d, Dlg::kStitchGapId, c.stitch);
            } else {
                type(d, Dlg::kStitchGapId, c.stitch);
                type(d, Dlg::kHealGapId, c.heal);
            }
            // Read before OK is pushed, since a press that is accepted ends the dialog.
            okEnabled = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_OK);
            // A press that reached a disabled OK ended nothing.
            if (!d.IsTerminated()) push(d, SYS_OID_CANCEL);
        });
        const short result = dialog.Manage();
        EXPECT_EQ(okEnabled, c.okEnabled);
        // For the refused rows the 0 comes from the Cancel pushed after OK had no effect.
        EXPECT_EQ(result, c.okEnabled ? 1 : 0);
        if (c.okEnabled) {
            // The setters would let a gap up to 5 through, so the limit of 1 is checked again on
            // what the dialog hands back.
            EXPECT_LE(dialog.GetMaxStitchGapSize(), 1.0);
            EXPECT_LE(dialog.GetMaxHealGapSize(), 1.0);
        }
    }
}

TEST_F(StitchOptionsDialogTest, ARemembered25IsShownButEditingItAboveOneDisablesOk)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    dialog.SetMaxStitchGapSize(2.5);
    std::string shown;
    bool before = false, after = false;
    script([&](qozDialog& d) {
        shown = textOf(d, Dlg::kStitchGapId);
        before = enabled(d, SYS_OID_OK);
        // Types the very value already shown. OK goes from enabled to disabled, so it is the edit
        // that brings in the limit of 1, not the value itself.
        type(d, Dlg::kStitchGapId, "2.5");
        after = enabled(d, SYS_OID_OK);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_DOUBLE_EQ(std::stod(shown), 2.5) << shown;
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
}

TEST_F(StitchOptionsDialogTest, VolumeCheckTwoHidesItsBoxAndReadsZero)
{
    const struct {
        // Setting 2 is the one that hides the box, and it reads back as 0. Any other nonzero
        // setting reads as 1, so 5 is kept as 1 with the box shown.
        short setting, kept;
        bool shown;
    } cases[] = {{2, 0, false}, {1, 1, true}, {5, 1, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.SetVolumeCheck(c.setting);
        EXPECT_EQ(dialog.GetVolumeCheck(), c.kept);
        bool shown = false;
        script([&](qozDialog& d) {
            shown = visible(d, Dlg::kVolumeId);
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(shown, c.shown);
        // Checked a second time after OK, so that a hidden box can't change the setting on the way
        // out.
        EXPECT_EQ(dialog.GetVolumeCheck(), c.kept);
    }
}

TEST_F(StitchOptionsDialogTest, OkTakesTheBoxesAndCancelLeavesTheCallersValues)
{
    // The caller's variables, as the stitch tool hands them in.
    double stitchGap = 0.1, healGap = 0.2;
    short simplify = 0, tolerant = 1, volume = 1;
    // Cancel has to come first: its branch compares with the starting values, which the OK round
    // then overwrites.
    for (unsigned button : {SYS_OID_CANCEL, SYS_OID_OK}) {
        SCOPED_TRACE(button);
        Dlg dialog(0, QOZ_DLG_MODAL);
        dialog.SetMaxStitchGapSize(stitchGap);
        dialog.SetMaxHealGapSize(healGap);
        dialog.SetSimplifyToAnalytics(simplify);
        dialog.SetUseTolerantEdges(tolerant);
        dialog.SetVolumeCheck(volume);
        script([&](qozDialog& d) {
            // The heal gap and the volume box are left alone, so OK must give back the 0.2 and 1
            // that were handed in, next to the three changed values.
            type(d, Dlg::kStitchGapId, "0.75");
            dynamic_cast<qozCheckBtnControl*>(d.FindControl(Dlg::kSimplifyId))->SetChecked(1);
            dynamic_cast<qozCheckBtnControl*>(d.FindControl(Dlg::kTolerantId))->SetChecked(0);
            push(d, button);
        });
        // The caller's variables are written only when Manage returns 1. This is what keeps them
        // unchanged after Cancel, whatever the boxes held.
        if (dialog.Manage() == 1) {
            stitchGap = dialog.GetMaxStitchGapSize();
            healGap = dialog.GetMaxHealGapSize();
            simplify = dialog.GetSimplifyToAnalytics();
            tolerant = dialog.GetUseTolerantEdges();
            volume = dialog.GetVolumeCheck();
        } else {
            EXPECT_EQ(stitchGap, 0.1);
            EXPECT_EQ(simplify, 0);
            EXPECT_EQ(tolerant, 1);
        }
    }
    EXPECT_EQ(stitchGap, 0.75);
    EXPECT_EQ(healGap, 0.2);
    EXPECT_EQ(simplify, 1);
    EXPECT_EQ(tolerant, 0);
    EXPECT_EQ(volume, 1);
}

TEST_F(StitchOptionsDialogTest, OkSitsOnTheRightAndCancelOnTheLeft)
{
    Dlg dialog(0, QOZ_DLG_MODAL);
    qozRect ok{}, cancel{};
    // Without bounds the rectangles would stay all zero, so the test stops here instead of
    // comparing them. The dialog need not be run for its layout to be read.
    ASSERT_NE(dialog.GetControlBounds(SYS_OID_OK, ok), 0);
    ASSERT_NE(dialog.GetControlBounds(SYS_OID_CANCEL, cancel), 0);
    // Cancel ends at 109 and OK starts at 133, which leaves a gap of 24 between them.
    EXPECT_EQ(ok.left, 133);
    EXPECT_EQ(ok.right, 207);
    EXPECT_EQ(cancel.left, 34);
    EXPECT_EQ(cancel.right, 109);
}

} // namespace
