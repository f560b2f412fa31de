// The advanced skin options dialog, run modally with the user's actions
// scripted at the first event fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "support/dialog_events.h"

namespace {

using dialog_events::push;
using dialog_events::type;

using Dlg = qozAdvSkinOptsDlgC;

// The helpers work on the dialog from inside a script, through its controls, so they go the way of
// a user's action and do not touch the members.
class AdvancedSkinDialogTest : public kestro_test::ScriptedDialogTest {
protected:
    // The members every caller sets before running the dialog.
    static void fill(Dlg& d)
    {
        d.m_ArcLenParam = 1;
        d.m_MinimizeTwist = 0;
        d.m_AutoAlignSections = 1;
        d.m_SimplifySurf = 0;
        d.m_SkinPerp = 1;
        d.m_CloseLastWithFirst = 0;
        d.m_UseDraft = 0;
        // The two angles differ in size and sign, so a mix-up of start and end would show.
        d.m_DraftStart = 3;
        d.m_DraftEnd = -4;
    }
    // A click on a check box: its state turns, then the dialog hears of it.
    static void click(qozDialog& d, unsigned id)
    {
        auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
        ASSERT_NE(box, nullptr) << id;
        // The event only tells the dialog of a hit and does not turn the box. The state is
        // therefore changed first, for the handler to find the new one.
        box->SetChecked(box->IsChecked() != 0 ? 0 : 1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    static short checked(const qozDialog& d, unsigned id)
    {
        return dynamic_cast<qozCheckBtnControl*>(d.FindControl(id))->IsChecked();
    }
    static bool enabled(const qozDialog& d, unsigned id)
    {
        // The state is read from the platform's record of the control, so it is what the user
        // would see.
        return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
    }
    static std::string textOf(const qozDialog& d, unsigned id)
    {
        char buffer[64] = "";
        d.GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(AdvancedSkinDialogTest, GuideModeHasNoCloseBoxAndEveryRowSitsFifteenHigher)
{
    Dlg plain(0, 0, QOZ_DLG_MODAL);
    Dlg guided(1, 0, QOZ_DLG_MODAL);
    EXPECT_NE(plain.FindControl(Dlg::kCloseId), nullptr);
    // In guide mode the box is not created at all, so looking it up gives null.
    EXPECT_EQ(guided.FindControl(Dlg::kCloseId), nullptr);
    for (unsigned id : {Dlg::kSimplifyId, Dlg::kAutoAlignId, Dlg::kArcLengthId, Dlg::kMinTwistId, Dlg::kSkinPerpId,
                        Dlg::kDraftId, Dlg::kDraftStartId, Dlg::kDraftStartLabelId, Dlg::kDraftEndId,
                        Dlg::kDraftEndLabelId, unsigned(SYS_OID_OK), unsigned(SYS_OID_CANCEL)}) {
        qozRect a{}, b{};
        ASSERT_NE(plain.GetControlBounds(id, a), 0) << id;
        ASSERT_NE(guided.GetControlBounds(id, b), 0) << id;
        // The rows move up by 15 to fill the gap and keep their left edge.
        EXPECT_EQ(a.top - b.top, 15) << id;
        EXPECT_EQ(a.left, b.left) << id;
    }
    qozRect a{}, b{};
    plain.GetControlBounds(Dlg::kGroupId, a);
    guided.GetControlBounds(Dlg::kGroupId, b);
    EXPECT_EQ(a.bottom - b.bottom, 15) << "the frame is shorter";
    plain.GetBounds(a);
    guided.GetBounds(b);
    EXPECT_EQ((a.bottom - a.top) - (b.bottom - b.top), 15) << "the dialog is 15 shorter";
    // OK on the right after the swap.
    plain.GetControlBounds(SYS_OID_OK, a);
    plain.GetControlBounds(SYS_OID_CANCEL, b);
    EXPECT_GT(a.left, b.left);

    fill(guided);
    // The member goes in as 1, although this dialog has no box for it. OK must write 0 and not
    // hand the old value back.
    guided.m_CloseLastWithFirst = 1;
    // The script only runs at the first event fetch inside Manage, so it is set before that call.
    script([](qozDialog& d) { push(d, SYS_OID_OK); });
    EXPECT_EQ(guided.Manage(), 1);
    EXPECT_EQ(guided.m_CloseLastWithFirst, 0) << "a guided skin is never closed";
}

TEST_F(AdvancedSkinDialogTest, TickingCloseGreysArcLengthAndTwistAndOkReturnsTheirStatesFromBefore)
{
    // Arc length goes in ticked and twist clear, so both rows expect 1 and 0 back. In the first
    // row arc length shows 0 when OK is pressed, so the 1 must come from the state kept when the
    // close box was ticked.
    const struct {
        const char* what;
        int clicks;
        short close, arcLength, minTwist;
    } cases[] = {
        {"ticked", 1, 1, 1, 0},
        {"ticked and unticked", 2, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(0, 0, QOZ_DLG_MODAL);
        fill(dialog);
        // The variables start with values the checks would reject, so a script that never ran
        // cannot pass.
        short arcWhileClosed = -1, twistWhileClosed = -1;
        bool arcEnabledWhileClosed = true, arcEnabledAfter = false, arcAfter = false;
        script([&](qozDialog& d) {
            click(d, Dlg::kCloseId);
            arcWhileClosed = checked(d, Dlg::kArcLengthId);
            twistWhileClosed = checked(d, Dlg::kMinTwistId);
            // One box left enabled is enough to fail here, hence the "or". After the second click
            // both must be enabled again, hence the "and".
            arcEnabledWhileClosed = enabled(d, Dlg::kArcLengthId) || enabled(d, Dlg::kMinTwistId);
            if (c.clicks == 2) {
                click(d, Dlg::kCloseId);
                arcAfter = checked(d, Dlg::kArcLengthId) != 0;
                arcEnabledAfter = enabled(d, Dlg::kArcLengthId) && enabled(d, Dlg::kMinTwistId);
            }
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(arcWhileClosed, 0);
        EXPECT_EQ(twistWhileClosed, 0);
        EXPECT_FALSE(arcEnabledWhileClosed) << "greyed";
        if (c.clicks == 2) {
            EXPECT_TRUE(arcAfter) << "restored";
            EXPECT_TRUE(arcEnabledAfter);
        }
        EXPECT_EQ(dialog.m_CloseLastWithFirst, c.close);
        EXPECT_EQ(dialog.m_ArcLenParam, c.arcLength);
        EXPECT_EQ(dialog.m_MinimizeTwist, c.minTwist);
        EXPECT_EQ(dialog.m_SkinPerp, 1);
        EXPECT_EQ(dialog.m_AutoAlignSections, 1);
    }
}

TEST_F(AdvancedSkinDialogTest, TheAngleBoxesFollowTheDraftBox)
{
    // In the first row 99 is typed into the greyed box and 12.7 must still come back. In the
    // second the draft box is ticked first, so the typed 7.5 counts. In the third nothing is typed
    // or ticked.
    const struct {
        const char* what;
        short useDraft;
        bool tick;
        const char* typed;
        bool enabledAtStart;
        short draftAfter;
        double start, end;
    } cases[] = {
        {"clear draft box: the angles stay as passed in", 0, false, nullptr, false, 0, 12.7, -4},
        {"ticked: the typed angles come back", 0, true, "7.5", false, 1, 7.5, -4},
        {"draft on and not edited: 12.7 comes back 12.7", 1, false, nullptr, true, 1, 12.7, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(0, 0, QOZ_DLG_MODAL);
        fill(dialog);
        dialog.m_UseDraft = c.useDraft;
        // An angle with a fraction shows that it is cut neither in the box nor on its way back.
        dialog.m_DraftStart = 12.7;
        std::string shown;
        // The flag starts as the opposite of what is expected, so it has to be set by the script.
        bool enabledAtStart = !c.enabledAtStart, enabledAfterTick = false;
        script([&](qozDialog& d) {
            // The text and the states are read before the script changes anything, so they show
            // what the dialog made of its members at the start.
            shown = textOf(d, Dlg::kDraftStartId);
            enabledAtStart = enabled(d, Dlg::kDraftStartId) && enabled(d, Dlg::kDraftEndId);
            if (c.tick) {
                click(d, Dlg::kDraftId);
                enabledAfterTick = enabled(d, Dlg::kDraftStartId) && enabled(d, Dlg::kDraftEndId);
            }
            // Typed while greyed, the text is not taken.
            if (c.typed != nullptr || !c.useDraft) type(d, Dlg::kDraftStartId, c.typed != nullptr ? c.typed : "99");
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(dialog.Manage(), 1);
        EXPECT_EQ(shown, "12.7");
        EXPECT_EQ(enabledAtStart, c.enabledAtStart);
        if (c.tick) {
            EXPECT_TRUE(enabledAfterTick);
        }
        EXPECT_EQ(dialog.m_UseDraft, c.draftAfter);
        // The angles are compared exactly, with no tolerance, so even a small rounding of 12.7
        // would fail.
        EXPECT_EQ(dialog.m_DraftStart, c.start);
        EXPECT_EQ(dialog.m_DraftEnd, c.end);
    }
}

TEST_F(AdvancedSkinDialogTest, CancelReturnsFalseAndChangesNoMember)
{
    Dlg dialog(0, 0, QOZ_DLG_MODAL);
    fill(dialog);
    script([](qozDialog& d) {
        // Several boxes are changed before Cancel. The draft box is ticked before the angle is
        // typed, so that the 30 goes into an enabled box and would count if OK were pressed.
        click(d, Dlg::kArcLengthId);
        click(d, Dlg::kCloseId);
        click(d, Dlg::kDraftId);
        click(d, Dlg::kSimplifyId);
        type(d, Dlg::kDraftStartId, "30");
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(dialog.Manage(), 0);
    // A second dialog, filled alike and never run, supplies the expected values.
    Dlg passed(0, 0, QOZ_DLG_MODAL);
    fill(passed);
    EXPECT_EQ(dialog.m_ArcLenParam, passed.m_ArcLenParam);
    EXPECT_EQ(dialog.m_MinimizeTwist, passed.m_MinimizeTwist);
    EXPECT_EQ(dialog.m_CloseLastWithFirst, passed.m_CloseLastWithFirst);
    EXPECT_EQ(dialog.m_UseDraft, passed.m_UseDraft);
    EXPECT_EQ(dialog.m_SimplifySurf, passed.m_SimplifySurf);
    EXPECT_EQ(dialog.m_DraftStart, passed.m_DraftStart);
}

} // namespace
