// Tooltips: shown after the mouse rested for the long delay, with the
// shortcut key in brackets; the key suffixes; the delays; placement.
#include <cstring>

#include "input/input_hooks.h"
#include "palette_fixture.h"
#include "platform/tooltips.h"

using palette_testing::PaletteTest;

namespace {

class PaletteTooltipTest : public PaletteTest {
protected:
    // Lets the tooltip timer see the clock moved on.
    void wait(uint32_t ticks)
    {
        clock.advanceTicks(ticks);
        SYS_CheckTimer();
    }
    // The screen point of an item's cell of the tools column, moved by dx.
    host::Point overItem(PopUpClass* p, short item, int dx = 0)
    {
        const host::Rect c = contentOf(p->WinId);
        return {c.left + 15 + dx, c.top + 24 * item + 12};
    }
    void rest(PopUpClass* p, host::Point at) { p->DoHelp(static_cast<short>(at.x), static_cast<short>(at.y)); }
};

TEST_F(PaletteTooltipTest, PaletteTooltipComesAfterTheDelayWithTheItemsKey)
{
    Tools t = toolsWithChildren();
    palette_testing::giveKey(kToolsPaletteId, -1, 2, 'a');
    rest(t.tools, overItem(t.tools, 2));
    rest(t.tools, overItem(t.tools, 2, 1));
    wait(47);
    EXPECT_EQ(_ttFired, 0);
    EXPECT_FALSE(platform::toolTipUp());
    wait(1);
    EXPECT_EQ(_ttFired, 1) << "0.8 s after the last move";
    EXPECT_STREQ(_ttHelpTxt, "Tool 2[a]");
    EXPECT_TRUE(platform::toolTipUp());

    // The next item of the same palette also waits 0.8 s after its last move.
    rest(t.tools, overItem(t.tools, 3));
    EXPECT_FALSE(platform::toolTipUp());
    rest(t.tools, overItem(t.tools, 3, 1));
    wait(47);
    EXPECT_EQ(_ttFired, 0);
    wait(1);
    EXPECT_EQ(_ttFired, 1);
    EXPECT_STREQ(_ttHelpTxt, "Tool 3") << "no key without a shortcut";
}

// A pointer that jumps onto an item and rests there is reported once: the
// countdown starts with that report, for the first item of a palette and
// for the next one after a tooltip was shown.
TEST_F(PaletteTooltipTest, APointerThatJumpsOntoAnItemAndRestsGetsItsTooltip)
{
    Tools t = toolsWithChildren();
    struct Case {
        short item;
        const char* text;
    };
    const Case cases[] = {{2, "Tool 2"}, {3, "Tool 3"}, {1, nullptr}};
    for (const Case& c : cases) {
        rest(t.tools, overItem(t.tools, c.item));
        EXPECT_FALSE(platform::toolTipUp()) << "item " << c.item << ": the last tooltip goes at once";
        wait(47);
        EXPECT_EQ(_ttFired, 0) << "item " << c.item << ": not before 0.8 s";
        wait(1);
        EXPECT_EQ(_ttFired, 1) << "item " << c.item << ": 0.8 s after the one report";
        EXPECT_TRUE(platform::toolTipUp()) << "item " << c.item;
        if (c.text != nullptr) {
            EXPECT_STREQ(_ttHelpTxt, c.text);
        }
    }
}

// The program's main loop fetches its events through the pump, which asks
// the window under the pointer for help on each move: with the preferences'
// switch left at its default, a pointer moved onto a tool and left there
// shows the tooltip 0.8 s later, and moving off the palette takes it away.
TEST_F(PaletteTooltipTest, APointerRestingOnAToolShowsItsTooltipThroughTheEventPump)
{
    Tools t = toolsWithChildren();
    PLATFORM_Hooks().removeToolTip = [] { POPUP_HideToolTip(0); }; // as the program wires it
    platform::resetPump(); // no pointer position left by an earlier test
    auto fetch = [] {
        short x = 0, y = 0, button = 0, window = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
    };
    const host::Point at = overItem(t.tools, 2);
    post(host::kNullEvent, at.x - 3, at.y);
    fetch();
    post(host::kNullEvent, at.x, at.y);
    fetch();
    for (int tick = 0; tick < 47; ++tick) {
        clock.advanceTicks(1);
        post(host::kNullEvent, at.x, at.y); // resting: the same point again
        fetch();
    }
    EXPECT_FALSE(platform::toolTipUp()) << "not before 0.8 s";
    clock.advanceTicks(2);
    post(host::kNullEvent, at.x, at.y);
    fetch();
    EXPECT_TRUE(platform::toolTipUp()) << "0.8 s after the pointer stopped";
    EXPECT_STREQ(_ttHelpTxt, "Tool 2");
    post(host::kNullEvent, 900, 900);
    fetch();
    EXPECT_FALSE(platform::toolTipUp()) << "off the palette";
}

TEST_F(PaletteTooltipTest, PaletteTooltipCountdownRestartsOnlyWhenTheMouseMoves)
{
    Tools t = toolsWithChildren();
    rest(t.tools, overItem(t.tools, 2));
    rest(t.tools, overItem(t.tools, 2, 1));
    wait(30);
    rest(t.tools, overItem(t.tools, 2, 1));
    wait(18);
    EXPECT_EQ(_ttFired, 1) << "a report at the same point does not restart the countdown";

    POPUP_HideToolTip(1);
    rest(t.tools, overItem(t.tools, 4));
    rest(t.tools, overItem(t.tools, 4, 1));
    wait(30);
    rest(t.tools, overItem(t.tools, 4, 2));
    wait(18);
    EXPECT_EQ(_ttFired, 0) << "a move restarts it";
    wait(30);
    EXPECT_EQ(_ttFired, 1);
}

TEST_F(PaletteTooltipTest, PaletteTooltipOfAParentItemNamesItsCurrentSubTool)
{
    Tools t = toolsWithChildren();
    t.lines->SetCurSel(2);
    palette_testing::giveKey(kToolsPaletteId, 2, 1, 'T');
    rest(t.tools, overItem(t.tools, 1));
    rest(t.tools, overItem(t.tools, 1, 1));
    wait(48);
    EXPECT_STREQ(_ttHelpTxt, "Tangent line[T]");

    // An item of a sub-palette is asked for as (parent id, item, own id).
    POPUP_Display(1, -1, -1, 3);
    palette_testing::giveKey(kToolsPaletteId, 1, 1, 'p');
    const host::Rect c = contentOf(t.lines->WinId);
    t.lines->DoHelp(static_cast<short>(c.left + 46), static_cast<short>(c.top + 12));
    t.lines->DoHelp(static_cast<short>(c.left + 47), static_cast<short>(c.top + 12));
    wait(48);
    EXPECT_STREQ(_ttHelpTxt, "Parallel line[p]");
}

TEST_F(PaletteTooltipTest, PaletteTooltipIsHiddenWhenSwitchedOffOrBesideTheItems)
{
    Tools t = toolsWithChildren();
    rest(t.tools, overItem(t.tools, 2));
    rest(t.tools, overItem(t.tools, 2, 1));
    wait(48);
    ASSERT_EQ(_ttFired, 1);
    const host::Rect c = contentOf(t.tools->WinId);
    t.tools->DoHelp(static_cast<short>(c.left + 15), static_cast<short>(c.bottom - 1));
    EXPECT_EQ(_ttFired, 0) << "the frame below the items";
    EXPECT_FALSE(platform::toolTipUp());

    WINDOW_Hooks().toolTipsOn = [] { return false; };
    rest(t.tools, overItem(t.tools, 2));
    rest(t.tools, overItem(t.tools, 2, 1));
    wait(100);
    EXPECT_EQ(_ttFired, 0);
    EXPECT_EQ(_ttPrevWinId, -1);
}

TEST_F(PaletteTooltipTest, PaletteTooltipTextIsCutTo254Characters)
{
    const std::string longText(300, 'x');
    POPUP_ShowToolTip(7, 1, 10, 10, longText.c_str());
    POPUP_ShowToolTip(7, 1, 11, 10, longText.c_str());
    EXPECT_EQ(std::strlen(_ttHelpTxt), 254u);
    wait(48);
    EXPECT_EQ(_ttFired, 1);
}

TEST_F(PaletteTooltipTest, PaletteTooltipKeySuffixes)
{
    struct Case {
        unsigned key;
        const char* text;
    } cases[] = {
        {'l', "Line[l]"},   {'L', "Line[L]"},   {'!', "Line[!]"},   {240, "Line[F1]"}, {242, "Line[F3]"},
        {248, "Line[F9]"},  {249, "Line[F10]"}, {251, "Line[F12]"}, {254, "Line[F15]"}, {0, "Line"},
        {' ', "Line"},      {127, "Line"},      {130, "Line"},      {255, "Line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_PopupFormatHelpString("Line", static_cast<char>(c.key)), c.text) << "key " << c.key;
}

TEST_F(PaletteTooltipTest, PaletteTooltipDelaysAreOrdered)
{
    POPUP_SetToolTipDelays(2, 10);
    EXPECT_EQ(_ttTimerDelayLong, 10u);
    EXPECT_EQ(_ttTimerDelayShort, 2u);
    POPUP_SetToolTipDelays(static_cast<unsigned>(-1), static_cast<unsigned>(-1));
    EXPECT_EQ(_ttTimerDelayLong, 10u);
    EXPECT_EQ(_ttTimerDelayShort, 0u);
}

TEST_F(PaletteTooltipTest, PaletteTooltipRectangleFlipsAtTheScreenEdge)
{
    qozRect tip;
    tip.left = 0, tip.top = 0, tip.right = 100, tip.bottom = 20;
    const qozRect right = POPUP_AdjustRectToolTip(tip, 300, 300);
    EXPECT_EQ(right.left, 306);
    EXPECT_EQ(right.top, 316);
    const qozRect flipped = POPUP_AdjustRectToolTip(tip, kScreenWidth - 50, 300);
    EXPECT_EQ(flipped.left, kScreenWidth - 50 - 101) << "left of the point";
    EXPECT_EQ(flipped.right, kScreenWidth - 51);
    const qozRect above = POPUP_AdjustRectToolTip(tip, 300, kScreenHeight - 10);
    EXPECT_EQ(above.top, kScreenHeight - 10 - 21);
}

TEST_F(PaletteTooltipTest, PaletteInstallFillsTheSlotsOfTheLowerFolders)
{
    PALETTE_InstallHooks();
    EXPECT_EQ(WINDOW_Hooks().popupDisplay, &POPUP_Display);
    EXPECT_EQ(WINDOW_Hooks().hideToolTip, &POPUP_HideToolTip);
    EXPECT_EQ(WINDOW_Hooks().drawPopupButton, &POPUP_DrawButton);
    EXPECT_EQ(DLGC_Hooks().showToolTip, &POPUP_ShowToolTip);
    EXPECT_EQ(DLGC_Hooks().hideToolTip, &POPUP_HideToolTip);
    EXPECT_NE(PLATFORM_Hooks().drawPaletteButton, nullptr);
    EXPECT_NE(PLATFORM_DrawHooks().snapToPosition, nullptr);
    EXPECT_NE(STDCTL_Hooks().drawButtonFace, nullptr);
    EXPECT_NE(globals->GetExecutePopDblClick(), nullptr);
    EXPECT_NE(INPUT_Hooks().popupSelect, nullptr);
    EXPECT_EQ(INPUT_Hooks().popupDisplayTearAway, &POPUP_DisplayTearAway);

    // The snapping slot works in the platform's shorts.
    short x = -7, y = 66;
    PLATFORM_DrawHooks().snapToPosition(-1, &x, &y, 100, 28);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 61);
}

} // namespace
