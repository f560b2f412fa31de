/*
 * Checks how a dialog's position, size and collapse modes are saved to an ini file and restored,
 * and how dialogs are placed, collapsed and kept on the screen. A second dialog with the same
 * section name plays the next opening: it starts from another rectangle, so matching figures must
 * come from the file. Without a usable saved position, the placement given to RestorePosition
 * decides. Tests that need the screen's limits ask SYS_GetScreenSize, so their expected figures
 * follow the screen in use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/ini_file.h"
#include "platform/controls.h"
#include "ui/dialog.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

class DialogPositionsTest : public UiTest {
protected:
    std::string iniText()
    {
        // The dialog knows the path of its ini file, so a short-lived one is asked for it. It
        // lives until the stream has opened the file.
        std::ifstream in(TestDialog(0).QueryIniFolderFile(nullptr, 0));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeIni(const char* section, const char* key, const char* value)
    {
        // The IniFile object ends with this call, before a test builds the dialog that reads the
        // value.
        IniFile ini(TestDialog(0).QueryIniFolderFile(nullptr, 0), true);
        ini.PutStr(section, key, value);
    }
    static qozRect bounds(const qozDialog& d)
    {
        qozRect r;
        d.GetBounds(r, 1);
        return r;
    }
};

TEST_F(DialogPositionsTest, PositionSizeAndCollapseModesRoundTripThroughTheIniFile)
{
    {
        // The inner block destroys the first dialog before the file is examined and a second one
        // restores from it.
        TestDialog dialog(QOZ_DLG_SIZABLE, "Round Trip");
        dialog.Move(qozPoint{140, 160}, 1);
        ASSERT_TRUE(dialog.SetSize(qozPoint{320, 210}));
        dialog.SetCollapseModes('R', 'B');
        dialog.SetAllowCollapse(0);
        dialog.SavePosition();
    }
    std::string text = iniText();
    EXPECT_NE(text.find("[Round Trip]"), std::string::npos) << text;
    EXPECT_NE(text.find("RIGHT"), std::string::npos) << text;
    EXPECT_NE(text.find("BOTTOM"), std::string::npos) << text;

    TestDialog again(QOZ_DLG_SIZABLE, "Round Trip", "Test", {10, 10, 109, 109});
    EXPECT_EQ(again.RestorePosition(QOZ_REF_SCREEN, 0), 1);
    qozRect r = bounds(again);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 160);
    EXPECT_EQ(again.GetLRCollapseMode(), 'R');
    EXPECT_EQ(again.GetTBCollapseMode(), 'B');
    EXPECT_EQ(again.GetAllowCollapse(), 0);
    EXPECT_EQ(r.Width(), 320);
    EXPECT_EQ(r.Height(), 210);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file lies under the test's home folder.
    EXPECT_EQ(std::string(again.QueryIniFolderFile(nullptr, 0)).rfind(home.path(), 0), 0u);
    // The size written is the size restored, whatever the platform's edges.
    qozRect before = r;
    // Saving what was restored must not make the dialog drift. If an edge were counted differently
    // in writing and in reading, 320 would become 319 or 321 at each opening.
    again.SavePosition();
    TestDialog third(QOZ_DLG_SIZABLE, "Round Trip", "Test", {10, 10, 109, 109});
    third.RestorePosition(QOZ_REF_SCREEN, 0);
    EXPECT_EQ(bounds(third), before);
}

TEST_F(DialogPositionsTest, CollapseModeKeysAreReadByTheirFirstLetterInAnyCase)
{
    struct Case {
        const char* lr;
        const char* tb;
        char expectedLr;
        char expectedTb;
    } cases[] = {
        {"right", "top", 'R', 'T'},
        {"Left", "bottom", 'L', 'B'},
        {"none", "NONE", 0, 0},
        {"Xyz", "left", 'L', 'T'}, // not allowed for the key: the old mode stays
    };
    for (const Case& c : cases) {
        writeIni("Modes", "LRCollapseMode", c.lr);
        writeIni("Modes", "TBCollapseMode", c.tb);
        TestDialog dialog(0, "Modes");
        // Modes are set before restoring, so that a refused value such as Xyz shows as the old L
        // staying, while none clears the mode to 0.
        dialog.SetCollapseModes('L', 'T');
        dialog.RestorePosition(0, 0);
        EXPECT_EQ(dialog.GetLRCollapseMode(), c.expectedLr) << c.lr;
        EXPECT_EQ(dialog.GetTBCollapseMode(), c.expectedTb) << c.tb;
    }
}

TEST_F(DialogPositionsTest, WithSavingOffNothingIsWrittenButSavedPositionsAreStillRead)
{
    // Written straight to the file and not by a dialog, so the hook that turns saving off has no
    // part in it.
    writeIni("Quiet", "UpperLeftPos", "220, 230");
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    TestDialog dialog(0, "Quiet");
    dialog.RestorePosition(QOZ_REF_SCREEN, 0);
    EXPECT_EQ(bounds(dialog).left, 220);
    EXPECT_EQ(bounds(dialog).top, 230);
    dialog.Move(qozPoint{300, 300}, 1);
    dialog.SavePosition();
    // The saved 220, 230 does not contain these digits, so finding them would mean that the move
    // was saved.
    EXPECT_EQ(iniText().find("300"), std::string::npos);
}

TEST_F(DialogPositionsTest, CollapsedDialogShrinksToItsStripAndSavesItsOpenPosition)
{
    TestDialog dialog(0, "Strip", "Test", {100, 50, 400, 300});
    ASSERT_EQ(dialog.Manage(), 1);
    // The bounds are set again after Manage, so the figures below do not depend on where showing
    // the dialog puts it.
    ASSERT_EQ(dialog.SetBounds({100, 50, 400, 300}), 1);
    qozRect open = bounds(dialog);
    EXPECT_EQ(open, (qozRect{100, 50, 400, 300}));
    EXPECT_EQ(dialog.Collapse(), 0); // no collapse mode yet
    dialog.SetCollapseModes('R', 'T');
    ASSERT_EQ(dialog.Collapse(), 1);
    EXPECT_EQ(dialog.GetUncollapsedBounds(), open);
    // Modes R and T keep the right and the top edge. The strip's left edge is 400 - 30 = 370 and
    // its top stays at 50. The platform is asked for the window's bounds, since the strip is what
    // it really shows.
    qozRect strip = dialog.GetUncollapsedBounds();
    strip.left = static_cast<short>(strip.right - 30);
    strip.bottom = static_cast<short>(strip.top + 20);
    qozRect shown;
    SYS_GetBounds(dialog.GetSysObj(), shown, 1);
    EXPECT_EQ(shown.left, strip.left);
    EXPECT_EQ(shown.top, strip.top);
    EXPECT_EQ(dialog.Collapse(), 0); // already collapsed
    // Saved while collapsed, the position must be the open dialog's 100, 50 and not the strip's
    // 370, 50; otherwise the dialog would reopen at the place of its strip.
    dialog.SavePosition();
    TestDialog reopened(0, "Strip");
    reopened.RestorePosition(0, 0);
    EXPECT_EQ(bounds(reopened).left, open.left);
    EXPECT_EQ(bounds(reopened).top, open.top);

    // A mouse move over the strip opens it again.
    qozEvent move(EVT_MOUSEMOVE, EVTGRP_MOUSEKEY);
    move.source = dialog.GetSysObj();
    dialog.SysDispatchEvent(&dialog, dialog.GetId(), move);
    EXPECT_FALSE(dialog.IsCollapsed());
    // Opening also clears the remembered rectangle.
    EXPECT_EQ(dialog.GetUncollapsedBounds(), qozRect{});
    EXPECT_EQ(bounds(dialog).left, open.left);
}

TEST_F(DialogPositionsTest, ModalDialogsNeverCollapse)
{
    TestDialog dialog(QOZ_DLG_MODAL);
    // With a mode set, the refusal cannot be the one for a missing mode.
    dialog.SetCollapseModes('L', 0);
    EXPECT_EQ(dialog.Collapse(), 0);
}

TEST_F(DialogPositionsTest, PlacementPutsTheDialogAgainstItsReference)
{
    TestDialog owner(0, "Owner", "Owner", {200, 200, 599, 499});
    auto* target = new TestButton(&owner, 101, {100, 150, 199, 179}, nullptr);
    owner.AddControl(target);
    qozRect t;
    ASSERT_TRUE(SYS_GetBounds(target->GetSysObj(), t, 0));

    TestDialog placed(0, "Placed", "Placed", {0, 0, 99, 49});
    // The corner code lines up the right edges, and the outside flag puts the dialog above the
    // control and not over it.
    ASSERT_EQ(placed.Move(QOZ_PLACE_TOP_RIGHT | QOZ_PLACE_OUTSIDE_V, target->GetSysObj()), 1);
    qozRect d;
    placed.GetBounds(d, 0);
    qozRect before;
    SYS_GetBounds(placed.GetSysObj(), before, 0);
    EXPECT_EQ(d.bottom, t.top - 1) << "above the control, one pixel clear";
    EXPECT_EQ(d.right, t.right);

    short l, top, r, b, n;
    SYS_GetScreenSize(l, top, r, b, n, 1, 1);
    // Nothing was saved under this name, so the dialog is centred. The halves are whole numbers:
    // 101 spare pixels would leave 50 on the left.
    ASSERT_EQ(placed.RestorePosition(QOZ_REF_SCREEN, 0), 1);
    placed.GetBounds(d, 0);
    qozRect screen{l, top, r, b};
    EXPECT_EQ(d.left - screen.left, (screen.Width() - d.Width()) / 2);
    EXPECT_EQ(d.top - screen.top, (screen.Height() - d.Height()) / 2);
    EXPECT_EQ(placed.Move(0x90, target->GetSysObj()), 0) << "no such placement";
}

TEST_F(DialogPositionsTest, ForceOnScreenNarrowsADialogWiderThanTheScreenToItsWidth)
{
    short l, t, r, b, n;
    SYS_GetScreenSize(l, t, r, b, n, 1, 1);
    qozRect screen{l, t, r, b};
    // The dialog is 50 pixels wider than the screen; the - 1 is there because the right edge is
    // inclusive. Moved to -20 it passes both sides, so moving alone cannot make it fit.
    TestDialog dialog(QOZ_DLG_SIZABLE, "Wide", "Wide", {0, 100, short(screen.Width() + 50 - 1), 300});
    dialog.Move(qozPoint{-20, 100}, 1);
    ASSERT_EQ(dialog.ForceOnScreen(), 1);
    qozRect d;
    dialog.GetBounds(d, 0);
    EXPECT_EQ(d.left, 0);
    // One pixel either way is allowed for the way the platform counts edges.
    EXPECT_LE(d.Width(), screen.Width() + 1);
    EXPECT_GE(d.Width(), screen.Width() - 1);

    TestDialog inside(0, "Inside", "Inside", {200, 200, 399, 399});
    // 0 reports that the dialog already fitted and nothing was changed.
    EXPECT_EQ(inside.ForceOnScreen(), 0);
}

TEST_F(DialogPositionsTest, ForceOnScreenBringsBackADialogLeftPastTheRightEdge)
{
    short l, t, r, b, n;
    SYS_GetScreenSize(l, t, r, b, n, 1, 1);
    TestDialog dialog(0, "Gone", "Gone", {100, 100, 299, 199});
    // With its left edge 50 pixels before the screen's right edge, a dialog about 200 wide hangs
    // some 150 past it. The call below is given no dialog and has to find this one itself. The top
    // must stay at 200, as only the horizontal place was wrong.
    dialog.Move(qozPoint{short(r - 50), 200}, 1);
    DLGC_ForceActiveDialogsOnScreen();
    qozRect d;
    dialog.GetBounds(d, 0);
    EXPECT_LE(d.right, r);
    EXPECT_EQ(d.top, 200);
}

TEST_F(DialogPositionsTest, CentringPlacementsCentreADialogWithoutASavedPosition)
{
    short l, t, r, b, n;
    SYS_GetScreenSize(l, t, r, b, n, 1, 1);
    const qozRect screen{l, t, r, b};
    // Placement 0 (centred, no reference window) and the screen reference
    // with the centred code both centre on the usable screen area; a
    // position saved for another dialog changes nothing here.
    writeIni("Elsewhere", "UpperLeftPos", "5, 5");
    for (unsigned placement : {0x00u, 0x10000000u}) {
        // The starting rectangle lies near the top left corner, so a centred result must come from
        // the placement.
        TestDialog dialog(0, "Never Saved", "Centred", {10, 30, 209, 129});
        EXPECT_EQ(dialog.RestorePosition(placement, 0), 1) << std::hex << placement;
        qozRect d;
        dialog.GetBounds(d, 0);
        EXPECT_EQ(d.left - screen.left, (screen.Width() - d.Width()) / 2) << std::hex << placement;
        EXPECT_EQ(d.top - screen.top, (screen.Height() - d.Height()) / 2) << std::hex << placement;
    }
    // A saved position still wins over the placement.
    writeIni("Saved Once", "UpperLeftPos", "40, 60");
    TestDialog saved(0, "Saved Once", "Saved", {10, 30, 209, 129});
    saved.RestorePosition(0, 0);
    EXPECT_EQ(bounds(saved).left, 40);
    EXPECT_EQ(bounds(saved).top, 60);
}

// A saved place or size that no screen holds (a monitor gone, a file edited
// by hand) is not taken as it stands: the dialog comes up where its
// placement puts it, no larger than the screen, with a size it can have.
TEST_F(DialogPositionsTest, ASavedPlaceOffTheScreenOrASizeBeyondItIsNotTakenAsItStands)
{
    short l, t, r, b, n;
    SYS_GetScreenSize(l, t, r, b, n, 1, 1);
    const qozRect screen{l, t, r, b};
    struct Case {
        const char* position;
        const char* size;
    };
    // The first four cases pair a bad position with a sound size, the last one the reverse. Cut to
    // 16 bits, the first position would wrap to -9025, -10.
    const Case cases[] = {
        {"1432767, 327670", "320, 210"}, // past the range of window coordinates
        {"5000, 4000", "320, 210"},      // on a monitor that is gone
        {"-900, 100", "320, 210"},
        {"100, -300", "320, 210"},       // the title bar above the screen
        {"100, 100", "32767, 32767"},    // larger than any screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.size);
        // Both keys are rewritten for each case, so nothing of the case before is left.
        writeIni("Far Away", "UpperLeftPos", c.position);
        writeIni("Far Away", "WidthHeight", c.size);
        TestDialog dialog(QOZ_DLG_SIZABLE, "Far Away", "Far", {10, 30, 209, 129});
        EXPECT_EQ(dialog.RestorePosition(QOZ_REF_SCREEN, 0), 1);
        const qozRect d = bounds(dialog);
        EXPECT_GT(d.Width(), 0);
        EXPECT_GT(d.Height(), 0);
        EXPECT_LE(d.Width(), screen.Width());
        EXPECT_LE(d.Height(), screen.Height());
        // Limits are checked here and not one exact place. The left edge may lie up to 64 pixels
        // off the screen, but the top may not, because the title bar would then be out of reach.
        EXPECT_GE(d.left, screen.left - 64);
        EXPECT_LE(d.left, screen.right);
        EXPECT_GE(d.top, screen.top);
        EXPECT_LE(d.top, screen.bottom);
    }
}

} // namespace
