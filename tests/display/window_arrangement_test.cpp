/*
 * Drives the calls that lay out the program's windows: the free drawing area, tiling, zooming,
 * collapsing to a title strip, keeping windows on the screen, saving and restoring palettes, and
 * bringing them to the front. A window has two rectangles, the one in its qozWindowClass record
 * and the one the platform shows, and many checks compare both, since collapsing changes the shown
 * one alone. Windows come from the fixture's makeWindow, which takes left, top, right and bottom,
 * while expectations are written as left, top, width and height. Palette state also sits in the
 * globals' input window tables, whose index is one less than the window's number.
 */
#include "display/drawing_windows.h"

#include <cstring>
#include <set>

#include "base/qoz_list.h"
#include "base/upcalls.h"
#include "program_windows_fixture.h"

namespace {

using program_windows::FakePalette;
using program_windows::ProgramWindowsTest;
using program_windows::ShownMenu;

struct Rect4 {
    short left, top, width, height;
    bool operator==(const Rect4&) const = default;
};

// Lets a failed comparison print the rectangle in readable form; it has to be in the same
// namespace as Rect4 for the test library to find it.
std::ostream& operator<<(std::ostream& os, const Rect4& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

// Turns the record's right and bottom into a width and height. The casts are needed because
// subtracting shorts gives an int, which the braces would refuse to narrow.
Rect4 recordRect(const qozWindowClass* w)
{
    return {w->Left, w->Top, static_cast<short>(w->Right - w->Left), static_cast<short>(w->Bottom - w->Top)};
}

using WindowArrangementTest = ProgramWindowsTest;

// The drawing area of the fixture's screen: the prompt bar (30 high) above,
// the status bar (top 982) below, no docked tool palette (35 pixels kept for
// it), and the 3 pixels tiling and zooming keep on each side.
constexpr short kAreaLeft = 35, kAreaTop = 73, kAreaRight = 1279, kAreaBottom = 975;

TEST_F(WindowArrangementTest, TheDrawingAreaLeavesRoomForTheBarsAndTheToolPalette)
{
    // All four are changed in place, so they are set again before the next call. From the top 37,
    // the 30 of the prompt bar and 3 more give 70; tiling moves in another 3 at the top and
    // bottom, to 73 and 975.
    short l = 0, t = 37, r = kScreenWidth, b = kScreenHeight;
    AdjustForMenus(l, t, r, b);
    EXPECT_EQ(std::vector<short>({l, t, r, b}), std::vector<short>({35, 70, 1279, 978}));

    // A tool palette docked at the left edge: the area starts where it ends.
    qozWindowClass* palette = makeWindow(kFloatingKind, 3, 100, 60, 400);
    // Index 0 is input window 1, the slot looked at for the tool palette. Docked, its right edge
    // 60 replaces the usual 35 as the left limit.
    globals->inputWinSysId[0] = palette->WindowId;
    l = 0, t = 37, r = kScreenWidth, b = kScreenHeight;
    AdjustForMenus(l, t, r, b);
    EXPECT_EQ(l, 60);
    // A floating one elsewhere leaves the left edge alone.
    SYS_movewindow(palette->WindowId, 200, 100, 0);
    // Only the left limit is tested here, so the others keep the values from the last call. With
    // the palette away from the edge, not even the 35 is kept free.
    l = 0;
    AdjustForMenus(l, t, r, b);
    EXPECT_EQ(l, 0);
}

TEST_F(WindowArrangementTest, TilingPlacesUpToSixDrawingWindowsInColumnsAndRows)
{
    const short L = kAreaLeft, T = kAreaTop, R = kAreaRight, B = kAreaBottom;
    // Columns: halves meet at 657; thirds at 449 and 864 (a third and two
    // thirds of the way across the area); lower windows start at 552.
    const Rect4 full{L, T, R - L, B - T};
    // Neighbouring columns stop 6 short of the line where they meet: the halves meet at (35 +
    // 1279) / 2 = 657, so the left one ends at 651 and the right one starts at 663.
    const Rect4 leftHalf{L, T, 651 - L, B - T}, rightHalf{663, T, R - 663, B - T};
    // The upper row ends at the middle of the area, (73 + 975) / 2 = 524, and the lower row starts
    // 28 below that, at 552.
    const Rect4 leftTop{L, T, 651 - L, 524 - T}, leftLow{L, 552, 651 - L, B - 552};
    const Rect4 rightTop{663, T, R - 663, 524 - T}, rightLow{663, 552, R - 663, B - 552};
    // The area is 1244 wide, so a third is 414 and a fraction: the lines fall at 449 and 864, and
    // 6 on either side gives 443, 455, 858 and 870.
    const Rect4 col1Top{L, T, 443 - L, 524 - T}, col1Low{L, 552, 443 - L, B - 552};
    const Rect4 col2Top{455, T, 858 - 455, 524 - T}, col2Low{455, 552, 858 - 455, B - 552};
    const Rect4 col3{870, T, R - 870, B - T}, col3Top{870, T, R - 870, 524 - T}, col3Low{870, 552, R - 870, B - 552};
    struct Case {
        int windows;
        std::vector<Rect4> expected; // W1 first
    };
    // Columns fill from the left, and within a column the earlier window goes below and the later
    // one above. With an odd number, the last window has the right column to itself at full
    // height.
    const Case cases[] = {
        {1, {full}},
        {2, {leftHalf, rightHalf}},
        {3, {leftLow, leftTop, rightHalf}},
        {4, {leftLow, leftTop, rightLow, rightTop}},
        {5, {col1Low, col1Top, col2Low, col2Top, col3}},
        {6, {col1Low, col1Top, col2Low, col2Top, col3Low, col3Top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        std::vector<qozWindowClass*> windows;
        for (int i = 0; i < c.windows; ++i)
            windows.push_back(makeWindow(kDrawingWindowKind, 100 + 10 * i, 120, 500, 500));
        WINDOW_Tile();
        for (int i = 0; i < c.windows; ++i) {
            // Both the record and the platform's window must have moved; checking just one would
            // miss a tiling that leaves the two apart.
            EXPECT_EQ(recordRect(windows[i]), c.expected[i]) << "W" << i + 1;
            const host::Rect shown = contentOf(windows[i]->WindowId);
            EXPECT_EQ((Rect4{short(shown.left), short(shown.top), short(shown.width()), short(shown.height())}),
                      c.expected[i]);
        }
        // Tiling takes in all the drawing windows there are, so those of this case must go before
        // the next one makes its own.
        for (qozWindowClass* w : windows) WINDOW_Destroy(w->WindowId);
    }
}

TEST_F(WindowArrangementTest, TilingSkipsMinimisedWindowsAndLeavesASeventhWhereItWas)
{
    std::vector<qozWindowClass*> windows;
    for (int i = 0; i < 8; ++i)
        windows.push_back(makeWindow(kDrawingWindowKind, 100 + 10 * i, 120, 500, 500));
    // Static so that the lambda can read it without a capture, and assigned on its own line
    // because a static's initializer would run just once.
    static short minimisedId;
    minimisedId = windows[1]->WindowId;
    WINDOW_Hooks().isMinimised = [](short id) { return id == minimisedId; };

    WINDOW_Tile();
    EXPECT_EQ(recordRect(windows[1]), (Rect4{110, 120, 390, 380})) << "minimised: not tiled";
    // The six others in table order, as if the minimised one were absent.
    EXPECT_EQ(recordRect(windows[0]).top, 552);
    EXPECT_EQ(recordRect(windows[2]).top, kAreaTop);
    // With window 1 left out, the six tiled are 0, 2, 3, 4, 5 and 6, so index 6 is the sixth and
    // gets the top of the third column. Index 7 is the seventh and stays at 170, 500 - 170 = 330
    // wide.
    EXPECT_EQ(recordRect(windows[6]), (Rect4{870, kAreaTop, kAreaRight - 870, 524 - kAreaTop}));
    EXPECT_EQ(recordRect(windows[7]), (Rect4{170, 120, 330, 380})) << "the seventh tiled window keeps its place";
    EXPECT_EQ(globals->extentsChanged, 1);
}

TEST_F(WindowArrangementTest, ZoomingTwiceReturnsADrawingWindowExactlyToItsRectangle)
{
    qozWindowClass* w = makeWindow(kDrawingWindowKind, 123, 145, 611, 577);
    w->Zoom();
    EXPECT_EQ(w->ZoomState, 2);
    EXPECT_EQ(recordRect(w), (Rect4{kAreaLeft, kAreaTop, kAreaRight - kAreaLeft, kAreaBottom - kAreaTop}));
    w->Zoom();
    EXPECT_EQ(w->ZoomState, 1);
    // The corners 123, 145 and 611, 577 as a size: 611 - 123 = 488 and 577 - 145 = 432. Exact
    // equality shows that the zoom rounds nothing away.
    EXPECT_EQ(recordRect(w), (Rect4{123, 145, 488, 432}));
    const host::Rect shown = contentOf(w->WindowId);
    EXPECT_EQ((Rect4{short(shown.left), short(shown.top), short(shown.width()), short(shown.height())}),
              (Rect4{123, 145, 488, 432}));
}

TEST_F(WindowArrangementTest, GrowingByHandRecordsTheNewUserSizeWithoutUnzooming)
{
    qozWindowClass* w = makeWindow(kDrawingWindowKind, 100, 100, 400, 400);
    w->Zoom();
    // Changes the platform's window alone, as a drag of its corner would; Grow then has to read
    // the new size back into the record.
    SYS_setwinsize(w->WindowId, 500, 300);
    w->Grow();
    EXPECT_EQ(w->ZoomState, 2);
    // The user's rectangle starts at the zoomed corner, not at the old 100, 100, so the size set
    // by hand while zoomed replaces the one from before the zoom.
    EXPECT_EQ(std::vector<short>({w->UserLeft, w->UserTop, w->UserRight, w->UserBottom}),
              std::vector<short>({kAreaLeft, kAreaTop, kAreaLeft + 500, kAreaTop + 300}));
    EXPECT_EQ(recordRect(w), (Rect4{kAreaLeft, kAreaTop, 500, 300}));
}

TEST_F(WindowArrangementTest, CollapsingKeepsTheTitleStripAgainstTheChosenEdge)
{
    struct Case {
        const char* what;
        short kind;
        short edge; // 1 left, 2 right, 3 top, 4 bottom
        Rect4 expected;
    };
    // Each palette's content is (300, 200) to (500, 260).
    const Case cases[] = {
        {"side title bar, upward: 12 of height", kTearOffKind, 3, {300, 200, 200, 12}},
        // The palette keeps only its title bar; the screen keeps no window
        // without content, so one pixel of it stays.
        {"top title bar, upward: title bar only", kFloatingKind, 3, {300, 200, 200, 1}},
        {"top title bar, to the right: 12 wide ending where it ended", kFloatingKind, 2, {488, 200, 12, 60}},
        {"resizable, to the left: 12 wide", kFloatingZoomKind, 1, {300, 200, 12, 60}},
        {"side title bar, downward", kTearOffKind, 4, {300, 236, 200, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozWindowClass* w = makeWindow(c.kind, 300, 200, 500, 260);
        (c.edge == 1 ? w->CollapseLeft : c.edge == 2 ? w->CollapseRight : c.edge == 3 ? w->CollapseTop
                                                                                       : w->CollapseBottom) = 1;
        w->Collapse();
        EXPECT_EQ(w->Collapsed, 1);
        host::Rect shown = contentOf(w->WindowId);
        EXPECT_EQ((Rect4{short(shown.left), short(shown.top), short(shown.width()), short(shown.height())}),
                  c.expected);
        // The full rectangle has to survive in the record, as it is what UnCollapse goes back to.
        // For the same reason the SetLimits call that follows must not store its 10 by 10 while
        // the window is collapsed.
        EXPECT_EQ(recordRect(w), (Rect4{300, 200, 200, 60})) << "the recorded rectangle stays";
        w->SetLimits(0, 0, 10, 10);
        EXPECT_EQ(recordRect(w), (Rect4{300, 200, 200, 60})) << "nothing is recorded while collapsed";

        w->UnCollapse();
        EXPECT_EQ(w->Collapsed, 0);
        shown = contentOf(w->WindowId);
        EXPECT_EQ((Rect4{short(shown.left), short(shown.top), short(shown.width()), short(shown.height())}),
                  (Rect4{300, 200, 200, 60}));
    }
}

TEST_F(WindowArrangementTest, TheWindowUnderTheMouseOpensAndEveryOtherCollapsingOneCloses)
{
    qozWindowClass* a = makeWindow(kFloatingKind, 300, 200, 500, 260);
    qozWindowClass* b = makeWindow(kFloatingKind, 600, 200, 800, 260);
    qozWindowClass* fixed = makeWindow(kFloatingKind, 900, 200, 1000, 260);
    a->CollapseTop = b->CollapseTop = 1;
    // One call does both jobs: the window named is opened and the others that have a collapse edge
    // are closed. Naming a afterwards swaps the two.
    WINDOW_CheckCollapse(b->WindowId);
    EXPECT_EQ(a->Collapsed, 1);
    EXPECT_EQ(b->Collapsed, 0);
    EXPECT_EQ(fixed->Collapsed, 0) << "no collapse edge";
    WINDOW_CheckCollapse(a->WindowId);
    EXPECT_EQ(a->Collapsed, 0);
    EXPECT_EQ(b->Collapsed, 1);

    // Saving collapses the open ones and restoring reopens just those; a
    // record closed in between is left alone.
    qozList saved;
    WINDOW_SaveAllVisibleWindows(saved);
    // b is already collapsed at this point and so is not saved, which is why the restore below
    // leaves it closed.
    EXPECT_EQ(saved.Count(), 4) << "a and fixed, and the two bars";
    EXPECT_EQ(a->Collapsed, 1);
    // The saved list still refers to this window, so the restore has to notice that it no longer
    // exists.
    WINDOW_Destroy(fixed->WindowId);
    WINDOW_RestoreAllVisibleWindows(saved);
    EXPECT_EQ(a->Collapsed, 0);
    EXPECT_EQ(b->Collapsed, 1);
}

TEST_F(WindowArrangementTest, ForcingOnScreenMovesOnlyWhatLeavesTheScreen)
{
    // The platform's area for windows: 0 to 1279 across, from 0 (mode 0) or
    // 37 (mode 1) down to 1024.
    screen.windows().setScreen({0, 0, 1279, kScreenHeight});
    struct Case {
        short x, y, width, height, mode;
        Rect4 expected;
    };
    // The limits come out as follows: 1279 - 300 = 979 on the right, 1 on the left, 37 + 1 = 38 at
    // the top in mode 1, and 1024 - 80 = 944 at the bottom. A window wider than the screen is cut
    // to 1280 and put at 0.
    const Case cases[] = {
        {1200, 100, 300, 80, 0, {979, 100, 300, 80}},
        {-40, 100, 300, 80, 0, {1, 100, 300, 80}},
        {500, 100, 2000, 80, 0, {0, 100, 1280, 80}},
        {500, 10, 300, 80, 1, {500, 38, 300, 80}},
        {500, 10, 300, 80, 0, {500, 10, 300, 80}},
        {500, 1000, 300, 80, 0, {500, 944, 300, 80}},
    };
    for (const Case& c : cases) {
        // Copies, because the call corrects position and size in place and the case's own values
        // are wanted for the failure message.
        short x = c.x, y = c.y, w = c.width, h = c.height;
        WINDOW_ForceOnScreen(x, y, w, h, c.mode);
        EXPECT_EQ((Rect4{x, y, w, h}), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(WindowArrangementTest, PalettesArePlacedAtSavedPositionsAndReportedForSaving)
{
    FakePalette tools;
    tools.shown = false;
    qozWindowClass* w = makeWindow(kFloatingKind, 100, 100, 300, 150, &tools);
    // The newest record is the last in the table, so this must be read before another window is
    // made.
    const short index = gWinCount - 1;
    // Static for the lambdas without captures, and therefore cleared by hand in case the test runs
    // more than once in a process.
    static std::vector<std::pair<short, short>> shownSlots;
    static std::vector<short> displayed;
    shownSlots.clear();
    displayed.clear();
    // Showing the palette's input window checks its Window menu item.
    BASE_Upcalls().checkWindowItem = [](short item, short on) { shownSlots.emplace_back(item, on); };
    // Packs the window's id and the mode into one number, so that a single comparison shows which
    // window was displayed and with mode 8.
    WINDOW_Hooks().popupDisplay = [](short id, short, short, short mode) { displayed.push_back(id * 100 + mode); };
    // Index 4 is input window 5, which is why the menu item checked below is 5.
    globals->inputWinSysId[4] = w->WindowId;

    char name[] = "Tools";
    WINDOW_PositionPopup(name, 1200, 400, 1);
    // At 1200 a palette 200 wide would end at 1400, so it is moved left to 1280 - 200 = 1080. The
    // record, the shown window and the palette itself must all get the corrected position, not the
    // one asked for.
    EXPECT_EQ(recordRect(w), (Rect4{1080, 400, 200, 50})) << "kept on the screen";
    EXPECT_EQ(contentOf(w->WindowId).left, 1080);
    EXPECT_EQ(tools.x, 1080);
    EXPECT_EQ(shownSlots, (std::vector<std::pair<short, short>>{{5, 1}}));
    EXPECT_EQ(globals->inputWinShown[4], 1);
    BASE_Upcalls().checkWindowItem = nullptr;
    EXPECT_EQ(displayed, std::vector<short>({short(w->WindowId * 100 + 8)}));

    char out[256] = "";
    short x = 0, y = 0, shown = 9;
    // Even when the answer is 0 the shown flag is written, so the 9 it started with must be gone.
    // Asking for all windows gives 1 for the same hidden palette, and the flag's pointer may then
    // be null.
    EXPECT_EQ(WINDOW_IsOpenPopup(index, &x, &y, out, 0, &shown), 0) << "hidden and not all";
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(WINDOW_IsOpenPopup(index, &x, &y, out, 1, nullptr), 1);
    EXPECT_STREQ(out, "Tools");
    EXPECT_EQ(x, 1080);
    tools.shown = true;
    EXPECT_EQ(WINDOW_IsOpenPopupInternal(index, &x, &y, out, 0, &shown), 1);
    EXPECT_STREQ(out, "ToolsInternal");
    // An index outside the table, above or below, is answered with 0.
    EXPECT_EQ(WINDOW_IsOpenPopup(100, &x, &y, out, 1, nullptr), 0);
    EXPECT_EQ(WINDOW_IsOpenPopup(-1, &x, &y, out, 1, nullptr), 0);

    // A name longer than any saved name is cut, never overrun.
    tools.name = std::string(400, 'n');
    EXPECT_EQ(WINDOW_IsOpenPopup(index, nullptr, nullptr, out, 1, nullptr), 1);
    // 255 characters and the closing zero fill the 256 bytes of out exactly. The call is not told
    // the buffer's size, so a caller has to provide that much.
    EXPECT_EQ(std::strlen(out), 255u);

    // This window has no palette object behind it, so whether it is shown comes from the global
    // flag at index 11, and the two calls give it different names.
    qozWindowClass* ball = makeWindow(kTrackballKind, 50, 60, 150, 160);
    globals->inputWinShown[11] = 1;
    EXPECT_EQ(WINDOW_IsOpenPopupInternal(gWinCount - 1, &x, &y, out, 0, &shown), 1);
    EXPECT_STREQ(out, "TrackBall:");
    EXPECT_EQ(std::vector<short>({x, y, shown}), std::vector<short>({50, 60, 1}));
    EXPECT_EQ(WINDOW_IsOpenPopup(gWinCount - 1, &x, &y, out, 0, &shown), 1);
    EXPECT_STREQ(out, "#607");
    // Here the window is chosen by its table index instead of by name. It moves to 70, 80 and
    // keeps its size of 100 by 100.
    WINDOW_PositionPopup(static_cast<short>(gWinCount - 1), 70, 80, 0, 1);
    EXPECT_EQ(recordRect(ball), (Rect4{70, 80, 100, 100}));
}

TEST_F(WindowArrangementTest, TheFlipMenuTogglesOrientationAndMovesTheCollapseEdge)
{
    FakePalette palette;
    palette.kind = kTearOffKind;
    qozWindowClass* w = makeWindow(kTearOffKind, 300, 200, 500, 260, &palette);
    w->CollapseBottom = 1;

    // Collapse toward the top: the bottom edge is given up.
    ShownMenu shown;
    scriptPopup(221, 4, &shown);
    EXPECT_EQ(WINDOW_DoFlip(w->WindowId, 10, 5), 4);
    EXPECT_EQ(w->CollapseTop, 1);
    EXPECT_EQ(w->CollapseBottom, 0);
    ASSERT_EQ(shown.texts.size(), 7u);
    EXPECT_EQ(shown.texts[0], "#4621");
    EXPECT_EQ(shown.texts[6], "#4626");
    // The marks show the state before the choice is carried out: item 6, the bottom edge, is still
    // checked although the same call then moves the collapse to the top.
    EXPECT_EQ(shown.checked, (std::vector<bool>{true, false, false, false, false, true, false}));
    EXPECT_TRUE(shown.enabled[0]);

    // Choosing it again clears it without setting the bottom back.
    scriptPopup(221, 4);
    EXPECT_EQ(WINDOW_DoFlip(w->WindowId, 10, 5), 4);
    EXPECT_EQ(w->CollapseTop, 0);
    EXPECT_EQ(w->CollapseBottom, 0);

    // Item 7 sets the left edge and item 5 the right. Opposite edges exclude each other, so the
    // second choice must clear what the first one set.
    scriptPopup(221, 7);
    WINDOW_DoFlip(w->WindowId, 10, 5);
    scriptPopup(221, 5);
    WINDOW_DoFlip(w->WindowId, 10, 5);
    EXPECT_EQ(w->CollapseRight, 1);
    EXPECT_EQ(w->CollapseLeft, 0);

    scriptPopup(221, 2);
    EXPECT_EQ(WINDOW_DoFlip(w->WindowId, 10, 5), 2);
    EXPECT_EQ(palette.flips, std::vector<short>({3}));

    // A palette of fixed layout offers no orientation.
    palette.paletteId = 250;
    ShownMenu fixed;
    // Choice 0 stands for a menu closed without choosing, and DoFlip passes it on as its result.
    // An id with no window gives -1 instead, as the last check shows.
    scriptPopup(221, 0, &fixed);
    EXPECT_EQ(WINDOW_DoFlip(w->WindowId, 10, 5), 0);
    ASSERT_EQ(fixed.enabled.size(), 7u);
    EXPECT_FALSE(fixed.enabled[0]);
    EXPECT_FALSE(fixed.enabled[1]);
    EXPECT_FALSE(fixed.checked[0]);

    EXPECT_EQ(WINDOW_DoFlip(short(77), 10, 5), -1);
}

TEST_F(WindowArrangementTest, ADrawingWindowBringsTheShownPalettesToTheFront)
{
    FakePalette shownPalette, hiddenPalette;
    hiddenPalette.shown = false;
    qozWindowClass* a = makeWindow(kFloatingKind, 300, 200, 500, 260, &shownPalette);
    qozWindowClass* b = makeWindow(kFloatingKind, 600, 200, 800, 260, &hiddenPalette);
    qozWindowClass* d = makeWindow(kDrawingWindowKind, 100, 100, 900, 900);
    WINDOW_PutPalettesFront(d);
    EXPECT_TRUE(windowptr[a->WindowId]->visible());
    EXPECT_FALSE(windowptr[b->WindowId]->visible());
    // Another kind of window brings nothing forward.
    qozWindowClass* c = makeWindow(kFloatingKind, 600, 300, 800, 360, &shownPalette);
    // c has the same palette object as a, one that reports itself shown, so the kind of window
    // passed in is what keeps c hidden here.
    WINDOW_PutPalettesFront(a);
    EXPECT_FALSE(windowptr[c->WindowId]->visible());
}

} // namespace
