// Clicks in palettes, the new-choice check, holding to open a sub-palette,
// sliding and tearing off in the tear-away window, showing and hiding,
// flipping and snapping.
#include "palette_fixture.h"

#include "base/upcalls.h"
#include "commands/menu.h"
#include "display/render_options.h"
#include "entities/core/colour_table.h"

using palette_testing::PaletteTest;

namespace {

// Every event fetch moves the clock on by a tick, so that a hold runs out.
host::ManualClock* gTicking = nullptr;
// The hook is a plain function and can't capture the fixture, so it reaches the clock through
// gTicking. The null check covers fetches made after TearDown has cleared the pointer but before
// the base class has removed the hook.
void tickPerFetch()
{
    if (gTicking != nullptr)
        gTicking->advanceTicks(1);
}

class PaletteSelectTest : public PaletteTest {
protected:
    // The base runs first: it opens the screen and starts the program, and only then is the clock
    // published to the hook. The hook itself is installed later, by holdButton, so a test that
    // never calls that gets no ticks from event fetches.
    void SetUp() override
    {
        PaletteTest::SetUp();
        gTicking = &clock;
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, which closes palettes and windows first and removes
        // the tick hook only after that.
        gTicking = nullptr;
        PaletteTest::TearDown();
    }
    // The button held down, as after the click the palette handles.
    void holdButton()
    {
        // The posted null events have no modifiers of their own, so the button state has to be set
        // here for the palette to see the button as still down.
        platform::setButtonState(1);
        SYS_SetTickHook(tickPerFetch);
    }
    // A click at a window-local point of a palette.
    static short click(PopUpClass* p, short x, short y) { return POPUP_Select(p->WinId, x, y); }
    // A click on the line item of the tools column, the mouse resting on it
    // for `fetches` event fetches (a tick each) before it comes up.
    short holdOnLineItem(Tools& t, int fetches)
    {
        // All events are queued before the click, because POPUP_Select fetches them itself and
        // returns only when the press is over. The release must therefore be the last one in the
        // queue. The point (15, 36) lies in row 1: less the one-pixel frame, 35 / 24 is 1.
        holdButton();
        const host::Point onItem = screenOf(t.tools, 15, 24 + 12);
        for (int i = 0; i < fetches; ++i)
            post(host::kNullEvent, onItem.x, onItem.y);
        post(host::kMouseUp, onItem.x, onItem.y);
        return click(t.tools, 15, 24 + 12);
    }
    // The screen point of a window-local point.
    static host::Point screenOf(PopUpClass* p, int x, int y)
    {
        // The content rectangle is in screen coordinates, as posted events are, while POPUP_Select
        // takes window-local points. Reading it at each call keeps the result right for a palette
        // that has moved.
        const host::Rect c = contentOf(p->WinId);
        return {c.left + x, c.top + y};
    }
};

// Follows one click through all the state it changes: the current menu pair, the palette's own
// selection and highlight, NewOption, the callback and the abort flag. The button is not held, so
// the sub-palette path stays out of it.
TEST_F(PaletteSelectTest, PaletteClickMakesTheToolCurrentAndRaisesNewOption)
{
    Tools t = toolsWithChildren();
    t.tools->SelectCB = palette_testing::countSelect;
    // Starting from another palette's id makes the change to kToolsPaletteId visible in the checks
    // below.
    globals->curMenuId = 140;
    // An Escape that no tool took up is outweighed by the choice.
    globals->keyState[GlobalClass::abortRequested] = 1;
    // Row 2 is hit: y is 58, less the frame 57, and 57 / 24 is 2.
    EXPECT_EQ(click(t.tools, 15, 24 * 2 + 10), 1);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 0);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 2);
    EXPECT_EQ(t.tools->CurSel, 2);
    EXPECT_TRUE(t.tools->Highlighted);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(palette_testing::gSelectedOn, 1);
    EXPECT_EQ(TearWinId, 255) << "a plain click opens no sub-palette";

    // A tool of a sub-palette makes its parent's item the current tool.
    NewOption = 0;
    // Here x is 71, less the frame 70, and 70 / 30 gives item 2 of the line row. That row hangs
    // under item 1 of the tools column, so the global pair becomes the column's id with item 1,
    // while the 2 is kept only in the row's own CurSel. NewOption had to be cleared first, since a
    // pending choice makes a palette refuse clicks.
    EXPECT_EQ(click(t.lines, 1 + 30 * 2 + 10, 12), 1);
    EXPECT_EQ(t.lines->CurSel, 2);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 1);
    EXPECT_EQ(t.tools->CurSel, 1);
}

// Calls select directly to see the item it reports as well as its result. Both x limits are
// outside: 0 and the full width, 34 for this column, are refused.
TEST_F(PaletteSelectTest, PaletteIgnoresClicksAtTheEdgesAndWhileAChoiceIsPending)
{
    Tools t = toolsWithChildren();
    t.tools->SelectCB = palette_testing::countSelect;
    globals->curMenuId = 140;
    short item = -5;
    EXPECT_EQ(t.tools->select(&item, 0, 30), 0);
    // The odd start value -5 shows that select writes item 0 even when it refuses the click.
    EXPECT_EQ(item, 0);
    EXPECT_EQ(t.tools->select(&item, t.tools->GetWidth(), 30), 0);
    // The point (15, 30) is on item 1 and would normally be accepted, so the pending choice alone
    // is what refuses it.
    NewOption = 1;
    EXPECT_EQ(t.tools->select(&item, 15, 30), 0);
    EXPECT_EQ(globals->curMenuId, 140);
    EXPECT_EQ(palette_testing::gSelectedOn, 0);
}

// A miss must leave everything as it was: no callback, no highlight, no change of the current
// tool. With six rows the height is 6 * 24 + 4 = 148, so y is 147; less the frame, 146 / 24 is 6,
// one past the last row.
TEST_F(PaletteSelectTest, PaletteClickBesideTheItemsLeavesTheRunningToolAlone)
{
    Tools t = toolsWithChildren();
    t.tools->SelectCB = palette_testing::countSelect;
    globals->curMenuId = 140;
    // The frame below the last row hits no item.
    EXPECT_EQ(click(t.tools, 15, static_cast<short>(t.tools->GetHeight() - 1)), 0);
    EXPECT_EQ(NewOption, 0) << "a stray click must not end the running tool's input";
    EXPECT_EQ(palette_testing::gSelectedOn, 0);
    EXPECT_EQ(globals->curMenuId, 140);
    EXPECT_FALSE(t.tools->Highlighted);
}

// The view palette mixes two sorts of items. Item 5 raises NewOption and highlights its own
// palette but leaves the running tool and its highlight in place, while item 2 is a tool like any
// other and takes over the current menu pair.
TEST_F(PaletteSelectTest, PaletteViewModeItemsAreNoTools)
{
    Tools t = toolsWithChildren();
    // These lines put the line tool in the running state by hand, without a click, so that
    // NewOption stays 0 and the view palette accepts the first click.
    globals->curMenuId = kToolsPaletteId;
    globals->curMenuItem = 1;
    t.tools->SetCurSel(1);
    t.tools->Visible = true;
    t.tools->Highlighted = true;
    PopUpClass* view = pictures(kViewToolsPaletteId, 8, PopUpClass::OneRow);
    EXPECT_EQ(click(view, 1 + 30 * 5 + 10, 12), 1);
    EXPECT_TRUE(view->Highlighted);
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 1);
    EXPECT_TRUE(t.tools->Highlighted) << "other palettes keep their highlight";

    // Without this the second click would be refused as coming on top of a pending choice.
    NewOption = 0;
    EXPECT_EQ(click(view, 1 + 30 * 2 + 10, 12), 1);
    EXPECT_EQ(globals->curMenuId, kViewToolsPaletteId);
    EXPECT_EQ(globals->curMenuItem, 2);
}

// A toggle item swaps its value between 0 and 1 and leaves any other number alone. The second
// argument of AddItemText is the starting value, so Grid goes 1, 0, 1 over two clicks and Ratio
// stays at 0.5.
TEST_F(PaletteSelectTest, PaletteTextItemsToggleAndKeepTheirSelection)
{
    auto* text = new PopUpClass(kColumnPaletteKind, POPUP_STRS, PopUpClass::OtherTools, 1, 100, 100);
    text->AddItemText("Hide", 0, "Hide", "Hide", "Hide");
    text->AddItemText("Grid", 1, "Grid", "Grid", "Grid");
    text->PType[1] = kToggleItemType;
    text->AddItemText("Ratio", 0.5, "Ratio", "Ratio", "Ratio");
    text->PType[2] = kToggleItemType;
    text->SetMenuID(114);
    ASSERT_EQ(text->Create(0), 1);
    // Text rows are 16 high: y is 24, less the frame 23, and 23 / 16 is item 1. The later click at
    // y 40 gives 39 / 16, item 2.
    EXPECT_EQ(click(text, 20, 16 + 8), 1);
    EXPECT_EQ(text->Value[1], 0.0);
    EXPECT_EQ(globals->curMenuId, 114);
    // The current item of the current text palette, clicked again, still toggles.
    EXPECT_EQ(text->CurSel, 1);
    NewOption = 0;
    EXPECT_EQ(click(text, 20, 16 + 8), 1);
    EXPECT_EQ(text->Value[1], 1.0);
    // Any other value stays.
    NewOption = 0;
    EXPECT_EQ(click(text, 20, 32 + 8), 1);
    EXPECT_EQ(text->Value[2], 0.5);
}

// CheckNewOption takes back a choice only when the running tool can carry on with it. For the line
// row that means the column's current item must be 1, the item it hangs under: with parentSel 1
// NewOption drops to 0, with 2 it stays 1. A pending close or quit, or an Escape that ends the
// tool, keeps it raised in every case.
TEST_F(PaletteSelectTest, PaletteCheckNewOptionClearsOnlyChoicesOfTheRunningTool)
{
    Tools t = toolsWithChildren();
    struct Case {
        short curMenuId, parentSel, closeRequest;
        PopUpClass* palette;
        uint8_t quitting;
        short expected;
        const char* why;
        // The default lets the rows without an Escape leave this field out; it must stay last for
        // that.
        int32_t abort = 0;
    } cases[] = {
        {kToolsPaletteId, 0, -1, t.tools, 0, 0, "a new choice in the running tool's own palette"},
        {140, 0, -1, t.tools, 0, 1, "another palette's choice"},
        {kToolsPaletteId, 0, 1, t.tools, 0, 1, "a close request is pending"},
        {kToolsPaletteId, 0, 2, t.tools, 0, 1, "a quit request is pending"},
        {kToolsPaletteId, 0, -1, t.tools, 1, 1, "quitting"},
        {kToolsPaletteId, 1, -1, t.lines, 0, 0, "the line sub-palette under the current line item"},
        {kToolsPaletteId, 2, -1, t.lines, 0, 1, "the parent's current item is another"},
        {kToolsPaletteId, 0, -1, t.selection, 0, 1, "the selection sub-palette always returns"},
        {kToolsPaletteId, 0, -1, t.tools, 0, 1, "an Escape that ended the input ends the tool",
         GlobalClass::kAbortEndsTool},
        {kToolsPaletteId, 1, -1, t.lines, 0, 1, "of a sub-palette too", GlobalClass::kAbortEndsTool},
        {kToolsPaletteId, 0, -1, t.tools, 0, 0, "an Escape a text entry took is no end", 1},
    };
    // Each pass sets all the inputs afresh, so no row depends on the one before it. In the rows
    // with closeRequest -1 no close or quit is pending.
    for (const Case& c : cases) {
        globals->curMenuId = c.curMenuId;
        globals->closeRequest = c.closeRequest;
        globals->Quitting = c.quitting;
        globals->keyState[GlobalClass::abortRequested] = c.abort;
        t.tools->SetCurSel(c.parentSel);
        NewOption = 1;
        c.palette->CheckNewOption();
        EXPECT_EQ(NewOption, c.expected) << c.why;
        // The check only reads the abort flag. Were it to clear it, the main loop would no longer
        // learn of the Escape.
        EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], c.abort) << "left for the main loop: " << c.why;
    }
}

// Twenty fetches are twenty ticks, more than the sixteen the hold needs, so the sub-palette opens
// while the mouse rests on the item.
TEST_F(PaletteSelectTest, PaletteHoldOpensTheSubPaletteBesideTheItem)
{
    Tools t = toolsWithChildren();
    EXPECT_EQ(holdOnLineItem(t, 20), 1);
    ASSERT_NE(TearWinId, 255) << "held for 16 ticks";
    // Right of the palette column, at the item's height.
    const host::Rect tear = contentOf(TearWinId);
    const host::Rect column = contentOf(t.tools->WinId);
    // The offsets are one item width and one row height: 30 to the right of the column's content
    // and 24 down, the top of row 1. The width is that of the line row, 3 * 30 + 4 = 94.
    EXPECT_EQ(tear.left, column.left + 30);
    EXPECT_EQ(tear.top, column.top + 24);
    EXPECT_EQ(tear.width(), t.lines->GetWidth());
    EXPECT_FALSE(windowptr[TearWinId]->visible()) << "hidden again after the release";
    // If the window slot were empty the right side would be -1 and the check would fail. Together
    // with the next line it shows that after the release the line row has a window of its own
    // again and no longer the tear-away's.
    EXPECT_EQ(t.lines->WinId, windowptr[t.lines->WinId] != nullptr ? t.lines->WinId : -1);
    EXPECT_NE(t.lines->WinId, TearWinId);
    EXPECT_EQ(NewOption, 1);
}

// Five ticks fall short of the hold, so the press counts as a plain click on the item: it still
// returns 1, but TearWinId keeps 255, its value while no tear-away window has been opened.
TEST_F(PaletteSelectTest, PaletteReleaseBeforeTheHoldEndsOpensNothing)
{
    Tools t = toolsWithChildren();
    EXPECT_EQ(holdOnLineItem(t, 5), 1);
    EXPECT_EQ(TearWinId, 255);
}

TEST_F(PaletteSelectTest, PaletteRowWaitsForTheHoldToo)
{
    // A row palette whose item 1 owns sub-palette 16.
    auto* surfaces = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::SurfaceTools, 1, 300, 300);
    surfaces->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    for (int i = 0; i < 3; ++i)
        surfaces->AddItemPict(400, "Surface", "Surface", "Surface");
    // Links item 1 to sub-palette id 16, which is registered a few lines below. With no such
    // sub-palette the test would prove nothing about the wait.
    surfaces->SetTearAwayID(1, 16);
    surfaces->SetMenuID(120);
    ASSERT_EQ(surfaces->Create(0), 1);
    POPUP_Display(120, -1, -1, 3);
    pictures(16, 4, PopUpClass::OneRow);
    holdButton();
    // The mouse stays on item 1 (x 30 to 60) and comes up after 5 ticks.
    const host::Point onItem = screenOf(surfaces, 46, 12);
    for (int i = 0; i < 5; ++i)
        post(host::kNullEvent, onItem.x, onItem.y);
    post(host::kMouseUp, onItem.x, onItem.y);
    // Less the frame, x is 45, and 45 / 30 is item 1.
    EXPECT_EQ(click(surfaces, 46, 12), 1);
    EXPECT_EQ(TearWinId, 255) << "a short click on a row item opens no sub-palette";
    EXPECT_EQ(globals->curMenuItem, 1);
}

// The slide crosses all three line items with two moves on each, so that three callbacks instead
// of six prove that a move within the same item is not reported again.
TEST_F(PaletteSelectTest, PaletteSlideInTheTearAwayChoosesOneSubToolPerItem)
{
    Tools t = toolsWithChildren();
    t.lines->SelectCB = palette_testing::countSelect;
    holdButton();
    // Leaving the item to the right opens the sub-palette at once.
    const host::Point out = screenOf(t.tools, 32, 24 + 12);
    post(host::kNullEvent, out.x, out.y);
    // The tear-away window does not exist yet; this is where it will open, to the right of item 1.
    // The events below rely on that position.
    const host::Point tearAt = screenOf(t.tools, 30, 24);
    for (int i = 0; i < 3; ++i) {
        // The offsets 17 and 19 fall in the same item on every pass: for i = 1 they are 47 and 49,
        // and less the frame both divide by 30 to 1.
        post(host::kNullEvent, tearAt.x + 17 + 30 * i, tearAt.y + 12);
        post(host::kNullEvent, tearAt.x + 19 + 30 * i, tearAt.y + 12);
    }
    post(host::kMouseUp, tearAt.x + 19 + 60, tearAt.y + 12);
    EXPECT_EQ(click(t.tools, 15, 24 + 12), 1);
    ASSERT_NE(TearWinId, 255);
    EXPECT_EQ(palette_testing::gSelectedOn, 3) << "one call per new item";
    EXPECT_EQ(t.lines->CurSel, 2);
    EXPECT_EQ(globals->curMenuId, kToolsPaletteId);
    // The sub-tool chosen is item 2 of the line row, but the global pair names the parent's item
    // 1.
    EXPECT_EQ(globals->curMenuItem, 1);
    EXPECT_FALSE(windowptr[TearWinId]->visible());
    EXPECT_FALSE(t.lines->Visible);
    EXPECT_NE(t.lines->WinId, TearWinId);
    EXPECT_EQ(NewOption, 1);
}

// The tear-off drag: the outline is dropped at (400, 300).
bool dropAt400(short, short, short, short, short* left, short* top)
{
    *left = 400;
    *top = 300;
    // With true the caller takes the point written above as the palette's new place, which the
    // test reads back from PosX and PosY.
    return true;
}

// Leaving the tear-away window with the button down starts the drag, and the line row then becomes
// a shown palette with a window of its own at the drop point, while the tear-away window is
// hidden.
TEST_F(PaletteSelectTest, PaletteTearOffLeavesTheSubPaletteAtTheDropPoint)
{
    Tools t = toolsWithChildren();
    // Must be set before the click, because the whole drag runs inside POPUP_Select.
    PLATFORM_DrawHooks().dragBoxWindow = dropAt400;
    t.lines->SetCurSel(1);
    holdButton();
    const host::Point out = screenOf(t.tools, 32, 24 + 12);
    post(host::kNullEvent, out.x, out.y);
    const host::Point tearAt = screenOf(t.tools, 30, 24);
    // This passes over item 2 of the line row, since 76 / 30 is 2. The row must still end with
    // item 1 current, so hovering on the way to a tear-off does not change the selection.
    post(host::kNullEvent, tearAt.x + 17 + 60, tearAt.y + 12);
    // Far outside the tear-away window, which lies beside the tools column near the left of the
    // screen; this is the move that begins the drag.
    post(host::kNullEvent, 700, 500);
    // The release is back at the column, yet the palette lands at (400, 300): the drop point comes
    // from the hook and not from this event.
    post(host::kMouseUp, out.x, out.y);
    EXPECT_EQ(click(t.tools, 15, 24 + 12), 1);
    EXPECT_TRUE(t.lines->Visible);
    EXPECT_EQ(t.lines->PosX, 400);
    EXPECT_EQ(t.lines->PosY, 300);
    EXPECT_EQ(t.lines->CurSel, 1) << "a torn-off palette keeps its current item";
    ASSERT_NE(t.lines->WinId, TearWinId);
    EXPECT_TRUE(windowptr[t.lines->WinId]->visible());
    EXPECT_EQ(contentOf(t.lines->WinId).left, 400);
    EXPECT_EQ(contentOf(t.lines->WinId).top, 300);
    EXPECT_FALSE(windowptr[TearWinId]->visible());
}

// Each case places a window of 100 by 28 and checks both axes, which snap independently: in the
// first, x moves by 5 to the neighbour's right edge and y by 2 to its top. The id -1 names no
// existing window, so none is left out.
TEST_F(PaletteSelectTest, PaletteSnapsToNeighboursAndScreenEdges)
{
    PopUpClass* neighbour = pictures(140, 3, PopUpClass::OneRow, 400, 400);
    POPUP_Display(140, -1, -1, 3);
    qozRect r;
    // The expected values are built from the neighbour's real window rectangle, so they hold
    // whatever frame the window has.
    SYS_GetWindowRect(neighbour->WinId, r);
    struct Case {
        long x, y, ex, ey;
        const char* why;
    } cases[] = {
        {r.right + 5, r.top + 2, r.right, r.top, "5 right of a palette's right edge, beside it"},
        {r.right + 6, r.top, r.right + 6, r.top, "the tolerance is strict"},
        {300, 66, 300, 61, "just below the prompt line"},
        {-7, 200, 0, 200, "near the screen's left edge"},
        {300, 5, 300, 0, "near the screen's top"},
        {kScreenWidth - 100 + 4, 200, kScreenWidth - 100, 200, "near the screen's right edge"},
    };
    for (const Case& c : cases) {
        long x = c.x, y = c.y;
        POPUP_SnapToPosition(-1, &x, &y, 100, 28);
        EXPECT_EQ(x, c.ex) << c.why;
        EXPECT_EQ(y, c.ey) << c.why;
    }
    // A window does not snap to itself.
    long x = r.right + 5, y = 500;
    POPUP_SnapToPosition(neighbour->WinId, &x, &y, 100, 28);
    EXPECT_EQ(x, r.right + 5);
}

// Flipping changes only the layout: item numbers, the current item and the window id survive.
// Resize, by contrast, goes back to item 0.
TEST_F(PaletteSelectTest, PaletteFlipKeepsTheSequence)
{
    PopUpClass* row = pictures(140, 13, PopUpClass::OneRow);
    row->SetCurSel(5);
    row->Flip(3);
    EXPECT_EQ(row->WinKind, kColumnPaletteKind);
    EXPECT_EQ(row->GetNumCols(), 1);
    EXPECT_EQ(row->GetNumRows(), 13);
    EXPECT_EQ(row->CurSel, 5);
    for (short i = 0; i < 13; ++i) {
        short x = -1, y = -1;
        row->GetItemPos(i, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, i * 24);
    }
    // One column of thirteen: 30 + 4 wide and 13 * 24 + 4 = 316 high.
    EXPECT_EQ(contentOf(row->WinId).width(), 34);
    EXPECT_EQ(contentOf(row->WinId).height(), 316);
    const short id = row->WinId;
    row->Flip(3);
    row->Flip(6);
    EXPECT_EQ(row->WinId, id);
    EXPECT_EQ(row->WinKind, kColumnPaletteKind);
}

// Two states are kept apart here: the palette's Visible flag, and whether its window is on the
// screen. Palette b is created but never displayed, so it must stay hidden through the round trip.
TEST_F(PaletteSelectTest, PaletteHideForAWhileThenShowBringsBackTheVisibleOnes)
{
    PopUpClass* a = pictures(140, 3, PopUpClass::OneRow);
    PopUpClass* b = pictures(141, 3, PopUpClass::OneRow);
    PopUpClass* c = pictures(142, 3, PopUpClass::OneRow);
    POPUP_Display(140, -1, -1, 3);
    POPUP_Display(142, -1, -1, 3);
    POPUP_Display(-1, -1, -1, 7);
    for (PopUpClass* p : {a, b, c})
        EXPECT_FALSE(windowptr[p->WinId]->visible());
    // Action 7 hides the windows and leaves the flags, and action 5 then uses those flags to
    // decide which windows come back. Clearing them on a temporary hide would lose that record.
    EXPECT_TRUE(a->Visible);
    EXPECT_TRUE(c->Visible);
    POPUP_Display(0, -1, -1, 5);
    EXPECT_TRUE(windowptr[a->WinId]->visible());
    EXPECT_FALSE(windowptr[b->WinId]->visible());
    EXPECT_TRUE(windowptr[c->WinId]->visible());

    // The Window menu's hide and show by window id.
    POPUP_Display(a->WinId, -1, -1, 4);
    // Unlike 7, action 4 clears the flag as well, so the palette counts as closed. Actions 4 and 8
    // take a window id here, where action 3 took the menu id.
    EXPECT_FALSE(a->Visible);
    EXPECT_FALSE(windowptr[a->WinId]->visible());
    POPUP_Display(a->WinId, -1, -1, 8);
    EXPECT_TRUE(a->Visible);
    EXPECT_TRUE(windowptr[a->WinId]->visible());
}

// Converts between numbering down the columns and along the rows. In 5 columns of 8, item 9 is
// column 9 / 8 = 1, row 1, which along the rows is 1 * 5 + 1 = 6; back again it is 1 * 8 + 1 = 9.
TEST_F(PaletteSelectTest, PaletteTransposesItemNumbersBetweenOrders)
{
    auto* patterns = new PopUpClass(kColumnPaletteKind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 200);
    patterns->SetGeometry2D(5, 8, 20, 10);
    for (int i = 0; i < 40; ++i)
        patterns->AddItemDummy();
    // Item 9 runs down the columns: column 1, row 1; along the rows that is 6.
    short other = -1;
    EXPECT_EQ(POPUP_TransposeItem1(patterns, 9, &other), 1);
    EXPECT_EQ(other, 6);
    EXPECT_EQ(patterns->TransposeItem2(other), 9);
    for (short i = 0; i < 40; ++i)
        EXPECT_EQ(patterns->TransposeItem2(patterns->TransposeItem1(i)), i);
    auto* square = new PopUpClass(kColourPaletteKind, POPUP_CUSTOM, PopUpClass::OtherTools, 0, 200, 100);
    square->SetGeometry2D(16, 16, 8, 8);
    for (int i = 0; i < 256; ++i)
        square->AddItemDummy();
    // Item 17 is column 1, row 1 of a 16 by 16 grid in either order, so its number stays the same.
    EXPECT_EQ(square->TransposeItem1(17), 17);
    // Create was never called, so neither palette has a window or a registry slot, and the test
    // frees them itself.
    delete patterns;
    delete square;
}

TEST_F(PaletteSelectTest, TheFillColourPaletteShowsANewFillColourWhileItIsShown)
{
    // The global table is swapped for a local one and put back at the end, before the local one
    // goes out of scope.
    RGBTableClass* savedTable = rgbTable;
    RGBTableClass table;
    rgbTable = &table;
    MENU_InstallHooks();
    PopUpClass* fill = pictures(250, 9, PopUpClass::OneRow);
    short ok = 0;
    const RGB8 fourth = table.IndexToRGB(4, &ok);
    ASSERT_EQ(ok, 1);
    // The expected item comes from the table's own lookup and is not assumed to be 4, since the
    // same colour could be found at another index.
    const long index = table.RGBToIndex(fourth, -1, 0);
    ASSERT_GE(index, 0);
    fill->SetShown(false);
    BASE_Upcalls().refreshColorPalette(250, fourth);
    EXPECT_NE(fill->CurrentItem(), index) << "a hidden palette is left alone";
    fill->SetShown(true);
    BASE_Upcalls().refreshColorPalette(250, fourth);
    EXPECT_EQ(fill->CurrentItem(), index);
    BASE_Upcalls().refreshColorPalette(251, fourth);  // no line colour palette: nothing happens
    // The upcalls are global and the fixture's TearDown does not reset them, so they are cleared
    // here to keep them from reaching later tests.
    BASE_Upcalls().refreshColorPalette = nullptr;
    BASE_Upcalls().checkWindowItem = nullptr;
    rgbTable = savedTable;
}

TEST_F(PaletteSelectTest, PaletteDoubleClickSetsTheSubOption)
{
    PopUpClass* p = pictures(140, 3, PopUpClass::OneRow);
    p->SelectCB = palette_testing::countSelect;
    EXPECT_EQ(POPUP_ExecuteDblClick(nullptr), 0);
    // The parameter is typed long* but carries a WindowPalette pointer. The static_cast has to
    // come first: it adjusts the address to the base class, which a direct reinterpret_cast from
    // PopUpClass would not do.
    EXPECT_EQ(POPUP_ExecuteDblClick(reinterpret_cast<long*>(static_cast<WindowPalette*>(p))), 1);
    short item = -1, sub = -1;
    p->GetCurOption(&item, &sub);
    EXPECT_EQ(item, 0);
    // The double click leaves item 0 current, sets its sub-option to 1 and calls the callback once
    // with on set.
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(palette_testing::gSelectedOn, 1);
}

// The object editing dialog's request (40, 8) is the analysis display's
// switch itself, whatever palette window 40 holds: it turns the display on
// in a shaded mode, leaves it off in the others, and any other pair does
// nothing.
TEST_F(PaletteSelectTest, TheAnalysisRequestSwitchesTheAnalysisDisplayOnInShadedModes)
{
    struct Case {
        short winId, code;
        short staticMode;
        short result;
        bool on;
    };
    const Case cases[] = {
        {40, 8, 2, 1, true},  // shaded
        {40, 8, 6, 1, true},  // shaded
        {40, 8, 1, 0, false}, // wireframe: no analysis to show
        {40, 8, 7, 0, false}, // hidden lines
        {40, 7, 2, 0, false}, // any other pair does nothing
        {41, 8, 2, 0, false},
    };
    RenderClass options(false);
    // RenderOptions points at a local object during the test, so the old pointer must be restored
    // before that object is destroyed.
    RenderClass* saved = RenderOptions;
    RenderOptions = &options;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.winId << ", " << c.code << ") in mode " << c.staticMode);
        options.staticMode = c.staticMode;
        // Reset on every pass, or a case that switched the display on would hide a later one that
        // wrongly does so.
        options.useEnvMap = false;
        EXPECT_EQ(POPUP_Select(c.winId, c.code), c.result);
        EXPECT_EQ(options.useEnvMap, c.on);
    }
    // Already on, it stays on: the request switches on, it does not toggle.
    options.staticMode = 2;
    options.useEnvMap = true;
    // The result is 1 here too, so it says that the display is on and not that this call changed
    // it.
    EXPECT_EQ(POPUP_Select(40, 8), 1);
    EXPECT_TRUE(options.useEnvMap);
    RenderOptions = saved;
}

} // namespace
