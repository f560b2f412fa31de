/*
 * Drives the window table and what hangs on it: records, scroll bars, clipping, coordinates,
 * update areas and dragging. Most tests make windows through the fixture, which gives back the
 * record, and then look at the host window, its port or its controls by the record's id. The
 * current window id in globals and the current drawing port are shared state that many calls read
 * or change, so the tests set them first. Mouse tests feed SDL events into the queue to set the
 * held button before they call the code that tracks it.
 */
#include "support/scoped_prefs.h"
#include "platform/windows.h"

#include <SDL.h>

#include "platform/g2d.h"
#include "platform_fixture.h"

namespace kestro_test {
namespace {

using WindowsTest = PlatformTest;

// A full table makes creation answer 0 and leaves -1 in the record's id, with no host window
// added. Once slot 42 is freed, the same record can be used again and gets exactly that id.
TEST_F(WindowsTest, TheHundredAndFirstWindowIsRefusedAndTheTableStaysAsItWas)
{
    for (int i = 0; i < kMaxWindowIds; ++i)
        makeWindow(kPlainBoxKind, host::Rect::fromSize(10 + i, 40, 50, 30));
    EXPECT_EQ(SYS_FindFreeWindow(), -1);
    TestWindowRecord extra;
    extra.kind = kPlainBoxKind;
    extra.left = 10, extra.top = 40, extra.right = 60, extra.bottom = 70;
    EXPECT_EQ(SYS_CreateWindow(&extra), 0);
    EXPECT_EQ(extra.id, -1);
    EXPECT_EQ(screen.windows().count(), size_t(kMaxWindowIds));
    EXPECT_EQ(SYS_CreateWindow(nullptr), 0);

    SYS_destroywindow(42);
    EXPECT_EQ(SYS_FindFreeWindow(), 42);
    EXPECT_EQ(SYS_CreateWindow(&extra), 1);
    EXPECT_EQ(extra.id, 42);
    // The record lives on this test's stack and the host window refers to it, so the window must
    // go before the test returns.
    SYS_destroywindow(42);
}

// An id out of range and an empty slot both give a zero window, but differ in the answer: 150 is
// refused with 0, while the empty slot 30 is accepted with 1.
TEST_F(WindowsTest, IdHundredMeansTheCurrentWindowAndIdsBeyondAreRefused)
{
    makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    TestWindowRecord& second = makeWindow(kDrawingWindowKind, host::Rect::fromSize(80, 90, 300, 200));
    globals->curWindowId = second.id;
    long w = 0;
    EXPECT_EQ(SYS_GetOSWinId(kCurrentWindowId, w), 1);
    EXPECT_EQ(reinterpret_cast<WindowRef>(w), windowptr[second.id]);
    // A value other than 0, so that the check below shows the refused call clears it.
    w = 7;
    EXPECT_EQ(SYS_GetOSWinId(150, w), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(SYS_GetOSWinId(30, w), 1); // an empty slot
    EXPECT_EQ(w, 0);
}

TEST_F(WindowsTest, RecordsAreFoundOnlyForWindowsOfTheTable)
{
    TestWindowRecord& rec = makeWindow(kFloatingKind, host::Rect::fromSize(50, 60, 100, 80));
    EXPECT_EQ(SYS_GetWindowClass(windowOf(rec.id)), &rec);
    EXPECT_EQ(SYS_GetWindowClass(nullptr), nullptr);

    // A dialog window carrying something else in its reference.
    int notARecord = 99;
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Dialog;
    spec.content = host::Rect::fromSize(200, 200, 100, 100);
    spec.refCon = &notARecord;
    host::Window* dialog = screen.windows().create(spec);
    EXPECT_EQ(SYS_GetWindowClass(dialog), nullptr);

    // Changing the tag is enough to make the record unrecognised, although the window is in the
    // table.
    rec.tag = 1;
    EXPECT_EQ(SYS_GetWindowClass(windowOf(rec.id)), nullptr);
}

// Of these kinds just the drawing window and the document-like one are visible once made; the
// others wait to be shown. The unknown kind 77 falls back to a framed, hidden window.
TEST_F(WindowsTest, KindsGetTheirStyleAndVisibility)
{
    struct Case {
        short kind;
        host::WindowStyle style;
        bool visible;
    };
    const Case cases[] = {
        {kDrawingWindowKind, host::WindowStyle::Document, true},
        {kTearOffKind, host::WindowStyle::FloatingSideTitle, false},
        {kFloatingKind, host::WindowStyle::Floating, false},
        {kShadowBoxKind, host::WindowStyle::ShadowBox, false},
        {kDocumentLikeKind, host::WindowStyle::Framed, true},
        {kFloatingZoomKind, host::WindowStyle::FloatingZoom, false},
        {kStatusKind, host::WindowStyle::PlainBox, false},
        {77, host::WindowStyle::Framed, false},
    };
    for (const Case& c : cases) {
        TestWindowRecord& rec = makeWindow(c.kind, host::Rect::fromSize(100, 100, 120, 90));
        WindowRef w = windowOf(rec.id);
        ASSERT_NE(w, nullptr) << "kind " << c.kind;
        EXPECT_EQ(w->style(), c.style) << "kind " << c.kind;
        EXPECT_EQ(w->visible(), c.visible) << "kind " << c.kind;
        EXPECT_EQ(w->refCon(), &rec);
    }
}

TEST_F(WindowsTest, DrawingWindowsHaveTwoScrollBarsOnTheirEdges)
{
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    WindowRef w = windowOf(rec.id);
    SysControl* h = GetControlIndex(w, 1);
    SysControl* v = GetControlIndex(w, 2);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(GetControlIndex(w, 3), nullptr);
    EXPECT_EQ(GetWinControl(w), h);
    char title[16];
    GetControlTitleExt(h, title, sizeof title);
    EXPECT_STREQ(title, "HSCROLL");
    // Four bytes hold three letters and the terminator, so the title is cut to fit the buffer.
    GetControlTitleExt(v, title, 4);
    EXPECT_STREQ(title, "VSC");
    // Both bars are 16 thick and stop 16 short of the shared corner, which leaves room for the
    // grow box: 300 - 16 = 284 and 200 - 16 = 184.
    EXPECT_EQ(h->bounds, (host::Rect{0, 184, 284, 200}));
    EXPECT_EQ(v->bounds, (host::Rect{284, 0, 300, 184}));
    EXPECT_EQ(h->value, 50);

    SYS_setwinsize(rec.id, 400, 250);
    ResizeScroll(w, 1, 0);
    // After a resize the bars reach one pixel past the window, 385 to 401 for a width of 400, so
    // they begin 15 pixels inside the edge and not 16 as when created.
    EXPECT_EQ(v->bounds, (host::Rect{385, 0, 401, 236}));
    EXPECT_EQ(h->bounds, (host::Rect{0, 235, 386, 251}));
    EXPECT_TRUE(h->visible);
    EXPECT_FALSE(v->visible);

    // Setting a value also shows the bar that the resize had hidden.
    SYS_SetScrollValues(rec.id, 2, 80);
    EXPECT_EQ(v->value, 80);
    EXPECT_TRUE(v->visible);
    SYS_UpdateScroll(2, rec.id, 0, 0);
    // The update puts the bar back to its middle value of 50, the one it had when made.
    EXPECT_EQ(v->value, 50);
}

// The drawing leaves its last colour in the port (a red line, say): the
// bars drawn after it are black on white still, and the colour stays.
TEST_F(WindowsTest, ScrollBarsAndGrowBoxAreBlackOnWhiteWhateverTheDrawingsColour)
{
    constexpr int kBarThicknessForTest = 16;
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    WindowRef w = windowOf(rec.id);
    host::Port& port = w->port();
    const host::RGB16 red{65535, 0, 0}, blue{0, 0, 65535};
    // Neither colour is black or white, so a bar pixel drawn in the port's own colours falls into
    // the count of others.
    port.setForeColor(red);
    port.setBackColor(blue);
    SYS_DrawControls(rec.id, -1);
    const SysControl* h = GetControlIndex(w, 1);
    ASSERT_NE(h, nullptr);
    int black = 0, white = 0, other = 0;
    for (int y = h->bounds.top; y < h->bounds.bottom; ++y)
        for (int x = h->bounds.left; x < h->bounds.right; ++x) {
            const uint32_t p = port.pixel(x, y) & 0xFFFFFFu;
            (p == 0x000000u ? black : p == 0xFFFFFFu ? white : other)++;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(other, 0);
    // The drawing depends on its colours staying, so both must come back after the bars are drawn.
    EXPECT_EQ(port.foreColor(), red);
    EXPECT_EQ(port.backColor(), blue);

    DrawClippedGrowIcon(w);
    const host::Rect b = port.bounds();
    // Covers the 15 by 15 pixels of the corner, one less than the bar thickness.
    for (int y = b.bottom - kBarThicknessForTest + 1; y < b.bottom; ++y)
        for (int x = b.right - kBarThicknessForTest + 1; x < b.right; ++x) {
            const uint32_t p = port.pixel(x, y) & 0xFFFFFFu;
            EXPECT_TRUE(p == 0x000000u || p == 0xFFFFFFu) << "grow box at " << x << "," << y;
        }
    EXPECT_EQ(port.foreColor(), red);
}

TEST_F(WindowsTest, ClipOfTheCurrentDrawingWindowSparesTheScrollBars)
{
    TestWindowRecord& current = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    TestWindowRecord& other = makeWindow(kDrawingWindowKind, host::Rect::fromSize(80, 90, 300, 200));
    // Whether a window is current decides its clip, so the id is set before clipping. The current
    // drawing window loses 15 pixels at the right and bottom, 300 by 200 becoming 285 by 185;
    // another window keeps its full area unless a rectangle is passed.
    globals->curWindowId = current.id;
    SYS_2DWinClip(current.id, -1, 0, 0, 0);
    EXPECT_EQ(DRAW_CurrentPort(), GetWinPort(windowOf(current.id)));
    EXPECT_EQ(DRAW_CurrentPort()->clip(), (host::Rect{0, 0, 285, 185}));
    SYS_2DWinClip(other.id, -1, 0, 0, 0);
    EXPECT_EQ(DRAW_CurrentPort()->clip(), (host::Rect{0, 0, 300, 200}));
    SYS_2DWinClip(other.id, 10, 20, 30, 40);
    EXPECT_EQ(DRAW_CurrentPort()->clip(), (host::Rect{10, 20, 30, 40}));
}

// A drawing window is reported without its scroll bars: 350 - 16 = 334 and 260 - 16 = 244.
// Floating windows grow by 13 on the title side, 6 on the other near side and 7 at the right and
// bottom. The title is at the left when the window is wider than high and on top when it is
// taller.
TEST_F(WindowsTest, WindowRectanglesAddTheFrameByShape)
{
    TestWindowRecord& drawing = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    TestWindowRecord& wide = makeWindow(kFloatingKind, host::Rect::fromSize(400, 300, 200, 40));
    TestWindowRecord& tall = makeWindow(kFloatingKind, host::Rect::fromSize(400, 400, 40, 200));
    TestWindowRecord& trackball = makeWindow(kTrackballKind, host::Rect::fromSize(600, 300, 200, 40));
    // Registers the window in entry 12, counted from 1. That is what gives the trackball its title
    // on top although it is wider than high.
    globals->inputWinSysId[12 - 1] = trackball.id;
    qozRect r;
    SYS_GetWindowRect(drawing.id, r);
    EXPECT_EQ(r, (qozRect{50, 60, 334, 244}));
    SYS_GetWindowRect(wide.id, r);
    EXPECT_EQ(r, (qozRect{400 - 13, 300 - 6, 607, 347}));
    SYS_GetWindowRect(tall.id, r);
    EXPECT_EQ(r, (qozRect{400 - 6, 400 - 13, 447, 607}));
    SYS_GetWindowRect(trackball.id, r);
    EXPECT_EQ(r, (qozRect{600 - 6, 300 - 13, 807, 347}));
    qozRect untouched{1, 2, 3, 4};
    // Slot 55 is empty, so the rectangle passed in must keep its values.
    SYS_GetWindowRect(55, untouched);
    EXPECT_EQ(untouched, (qozRect{1, 2, 3, 4}));
}

TEST_F(WindowsTest, CurrentWindowFollowsSelectionButNotWhilePrinting)
{
    TestWindowRecord& a = makeWindow(kFloatingKind, host::Rect::fromSize(50, 60, 100, 100));
    TestWindowRecord& b = makeWindow(kFloatingKind, host::Rect::fromSize(200, 60, 100, 100));
    // The second argument acts on the window as well: 2 shows it and 4 hides it, and in both cases
    // the window stays current.
    EXPECT_EQ(SYS_SetCurrentWindow(b.id, 2), 1);
    EXPECT_EQ(SYS_GetCurrentWindow(), b.id);
    EXPECT_TRUE(windowOf(b.id)->visible());
    EXPECT_EQ(SYS_GetCurrentWindowRef(), windowOf(b.id));
    EXPECT_EQ(SYS_SetCurrentWindow(b.id, 4), 1);
    EXPECT_FALSE(windowOf(b.id)->visible());
    EXPECT_EQ(SYS_SetCurrentWindow(70, 0), 0);

    globals->printing = 1;
    // While printing, the call reports success but changes neither the current window nor the
    // current port.
    EXPECT_EQ(SYS_SetCurrentWindow(a.id, 0), 1);
    EXPECT_EQ(SYS_GetCurrentWindow(), b.id);
    EXPECT_EQ(DRAW_CurrentPort(), GetWinPort(windowOf(b.id)));
}

TEST_F(WindowsTest, TheCurrentDocumentTakesTheBackgroundOfThePreferences)
{
    TestWindowRecord& a = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 100, 100));
    testing_support::ScopedColours colours(RGB8{255, 128, 0});
    globals->curWindowId = a.id;
    SYS_SetCurrentWindow(a.id, 0);
    // Eight-bit colours are widened by 257, so 255 becomes 65535 and 128 becomes 32896.
    EXPECT_EQ(GetWinPort(windowOf(a.id))->backColor(), (host::RGB16{65535, 32896, 0}));
}

TEST_F(WindowsTest, CoordinatesConvertThroughTheCurrentPort)
{
    TestWindowRecord& a = makeWindow(kFloatingKind, host::Rect::fromSize(50, 60, 100, 100));
    SYS_SetCurrentWindow(a.id, 0);
    short x = 70, y = 65;
    // With -1 the current port is used: 70 - 50 = 20 and 65 - 60 = 5.
    SYS_GlobalToLocal(-1, &x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 5);
    SYS_LocalToGlobal(a.id, &x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 65);
    // Id 100 converts nothing here: x stays 70, where a conversion would give 20.
    SYS_GlobalToLocal(100, &x, &y);
    EXPECT_EQ(x, 70);
    short left = 0, top = 0, right = 0, bottom = 0;
    SYS_getwininfo(a.id, &left, &top, &right, &bottom, 0);
    EXPECT_EQ(left, 50);
    EXPECT_EQ(bottom, 160);
    short width = 9, height = 9;
    // An empty slot sets both sizes to 0, which the starting value of 9 makes visible.
    SYS_GetWinWidthHeight(33, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(WindowsTest, InvalidationAndNullUpdateDriveTheUpdateArea)
{
    TestWindowRecord& a = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 100, 100));
    // Clears whatever update area the new window already has, so that the next rectangle stands
    // alone.
    SYS_NullUpdate(a.id);
    SYS_InvalidRect(a.id, 10, 10, 20, 30);
    EXPECT_EQ(windowOf(a.id)->updateArea(), (host::Rect{10, 10, 20, 30}));
    // A right edge of 0 stands for no rectangle, and the whole window is invalidated.
    SYS_InvalidRect(a.id, 5, 0, 0, 0);
    EXPECT_EQ(windowOf(a.id)->updateArea(), (host::Rect{0, 0, 100, 100}));
    SYS_NullUpdate(a.id);
    EXPECT_TRUE(windowOf(a.id)->updateArea().empty());
}

// The current port belongs to the window being destroyed, so it has to be reset together with the
// table slot, or later drawing would use a dead port.
TEST_F(WindowsTest, DestroyingTheCurrentWindowLeavesNoCurrentPort)
{
    TestWindowRecord& a = makeWindow(kFloatingKind, host::Rect::fromSize(50, 60, 100, 100));
    SYS_SetCurrentWindow(a.id, 0);
    SYS_destroywindow(a.id);
    EXPECT_EQ(DRAW_CurrentPort(), nullptr);
    EXPECT_EQ(windowptr[a.id], nullptr);
    SYS_destroywindow(a.id); // already empty: nothing happens
}

// A resolution too low or too high to use, here 30 and 200, falls back to 72, while 96 and 144
// pass through. Printing forces 72 as well.
TEST_F(WindowsTest, ScreenFacts)
{
    EXPECT_EQ(platform::usableDpi(200), 72);
    EXPECT_EQ(platform::usableDpi(96), 96);
    EXPECT_EQ(platform::usableDpi(30), 72);
    EXPECT_EQ(platform::usableDpi(144), 144);
    short l, t, r, b, count = 0;
    SYS_GetScreenSize(l, t, r, b, count, 0, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, screen.bounds().right);
    // Asking with 2 gives an area that starts 37 pixels down, where 0 starts at the top.
    SYS_GetScreenSize(l, t, r, b, count, 2, 0);
    EXPECT_EQ(t, 37);
    globals->printing = 1;
    EXPECT_EQ(SYS_GetScreenDPI(), 72);
}

// Builds a left button event with all other fields zero, to be fed to the queue's translate.
SDL_Event buttonEvent(bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// State for the scroll hook below, kept in statics because that hook captures nothing.
struct ScrollLog {
    static inline std::vector<double> amounts;
    static inline int releaseAfter = 0;
    static inline host::EventQueue* events = nullptr;
};

// The click runs a tracking loop that returns when the button is released. The hook releases it
// itself after the third scroll, so the loop ends without a real mouse. Each pass takes one tick,
// hence three scrolls in three ticks.
TEST_F(WindowsTest, HoldingTheDownArrowScrollsOncePerTickUntilRelease)
{
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    ScrollLog::amounts.clear();
    ScrollLog::releaseAfter = 3;
    ScrollLog::events = &events();
    PLATFORM_Hooks().scrollView = [](short axis, double amount, double* fraction) {
        EXPECT_EQ(axis, 1);
        ScrollLog::amounts.push_back(amount);
        if (static_cast<int>(ScrollLog::amounts.size()) == ScrollLog::releaseAfter) {
            SDL_Event up = buttonEvent(false, 0, 0);
            ScrollLog::events->translate(&up);
        }
        *fraction = 0.25;
        return true;
    };
    // The vertical bar's down arrow: the bottom 16 pixels of the bar.
    host::Point arrow{50 + 290, 60 + 175};
    // Translating the press marks the button as held, and the flush then drops the queued event,
    // so the click is handled once, through the record passed below.
    SDL_Event down = buttonEvent(true, arrow.x, arrow.y);
    events().translate(&down);
    events().flush();
    uint32_t start = host::ticks();
    EventRecord click = event(host::kMouseDown, arrow.x, arrow.y);
    EXPECT_EQ(SYS_CheckControls(click, windowOf(rec.id), 0), 1);
    EXPECT_EQ(ScrollLog::amounts, (std::vector<double>{-202, -202, -202}));
    EXPECT_EQ(host::ticks() - start, 3u);
    EXPECT_EQ(platform::buttonState(), 0);

    // Local (100, 100) is in the drawing area, away from both bars, so no control takes the click.
    EventRecord miss = event(host::kMouseDown, 50 + 100, 60 + 100);
    EXPECT_EQ(SYS_CheckControls(miss, windowOf(rec.id), 0), 0);
}


// Paints the port red and sets a clip far from the corner. The icon must still be drawn in the
// corner, must not spill over it, and must leave the clip as it was.
TEST_F(WindowsTest, TheGrowIconIsDrawnOnlyInsideItsCorner)
{
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    WindowRef w = windowOf(rec.id);
    host::Port& port = w->port();
    const host::RGB16 red{0xFFFF, 0, 0};
    port.setForeColor(red);
    port.paintRect(port.bounds());
    const uint32_t painted = port.pixel(10, 10);
    const host::Rect clip{5, 5, 100, 100};
    port.setClip(clip);
    DrawClippedGrowIcon(w);
    EXPECT_EQ(port.clip(), clip) << "the clip is restored";
    host::Rect b = port.bounds();
    // Just outside the corner on both sides: still the paint.
    EXPECT_EQ(port.pixel(b.right - 17, b.bottom - 5), painted);
    // The corner is 16 pixels wide, so 17 from the edge is the first pixel that has to keep the
    // paint.
    EXPECT_EQ(port.pixel(b.right - 5, b.bottom - 17), painted);
    // Inside the corner the box is drawn over it.
    int changed = 0;
    for (int y = b.bottom - 15; y < b.bottom; ++y)
        for (int x = b.right - 15; x < b.right; ++x)
            changed += port.pixel(x, y) != painted;
    // More than 100 of the 225 pixels must change; the exact look of the icon is left open.
    EXPECT_GT(changed, 100);
    DrawClippedGrowIcon(nullptr);
}

} // namespace
} // namespace kestro_test

namespace kestro_test {
namespace {

// Without a slot of its own, tearing off a palette drags the platform's
// plain box outline: it follows the held mouse, lands where it is let go
// (plus the title bar height below), and leaves no window behind.
TEST_F(WindowsTest, ATearOffDragsAPlainBoxToWhereTheMouseIsLetGo)
{
    ASSERT_TRUE(openScreen(1024, 768));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Without this hook the tear-off uses the platform's own outline, which is the path under
    // test.
    PLATFORM_DrawHooks().dragBoxWindow = nullptr;
    PLATFORM_DrawHooks().titleBarHeight = [] { return short(13); };
    const size_t windowsBefore = screen.windows().count();
    SDL_Event down = buttonEvent(true, 210, 120);
    events().translate(&down);
    events().flush();
    // The hand moves on while the outline is dragged, then lets go.
    int waits = 0;
    // The drag waits for events in a loop, and this callback plays the hand: the first wait moves
    // the mouse, the second lets go. Without the release the drag would not end.
    events().setBeforeWait([&] {
        if (++waits == 1) {
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.x = 410;
            motion.motion.y = 320;
            events().translate(&motion);
        } else if (waits == 2) {
            SDL_Event up = buttonEvent(false, 410, 320);
            events().translate(&up);
        }
    });
    short x = 200, y = 100;
    G2D_tearoff(5, &x, &y, 120, 80);
    // The callback refers to the local counter, so it is removed before the counter goes out of
    // scope.
    events().setBeforeWait(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The mouse went from (210, 120) to (410, 320), 200 each way, so the box moves from (200, 100)
    // to (400, 300), and the title bar adds 13 to y.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300 + 13);
    EXPECT_EQ(screen.windows().count(), windowsBefore) << "the outline is gone";
}

} // namespace
} // namespace kestro_test
