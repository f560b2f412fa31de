/*
 * Drives a window stack through creation, layering, selection, hit testing, tracking, zooming,
 * updating and disposal, and checks what each leaves behind. The fixture joins the stack to one
 * event queue: activation events come out of that queue, and the tracking calls read their mouse
 * moves and releases from it. Because tracking runs inside a single call, the whole gesture has to
 * be queued before the call. Rectangles are written left, top, right, bottom, while Rect::fromSize
 * takes a corner, a width and a height.
 */
#include "host/windows.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/clock.h"
#include "support/sdl_mouse.h"

namespace host {
namespace {

// Windows are visible unless a test asks otherwise, so a test about hidden windows must pass
// false. Fields not set here, such as behindAll, keep the defaults of WindowSpec.
WindowSpec spec(WindowStyle style, WindowLayer layer, Rect content, bool visible = true)
{
    WindowSpec s;
    s.style = style;
    s.layer = layer;
    s.content = content;
    s.visible = visible;
    return s;
}

SDL_Event mouse(Uint32 type, int x, int y) { return testing_support::sdlMouse(type, x, y); }

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override { setClock(&clock); }
    // The clock is a member of the fixture, so the global pointer to it is dropped before the
    // fixture is destroyed.
    void TearDown() override { setClock(nullptr); }
    void send(const SDL_Event& e) { events.translate(&e); }
    // A press at from, a move and a release at to, all waiting before the tracking runs.
    void pressMoveRelease(Point from, Point to)
    {
        // The press is fetched again at once, because the tracking calls start after the caller
        // has already seen it. Only the move and the release stay queued. The fetch takes whatever
        // event is first, so the queue must be empty when this helper is called.
        send(mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y));
        EventRecord down;
        events.next(down, 0);
        send(mouse(SDL_MOUSEMOTION, to.x, to.y));
        send(mouse(SDL_MOUSEBUTTONUP, to.x, to.y));
    }
    ManualClock clock;
    EventQueue events;
    // Must stay declared after events: the stack is given the queue's address, and members are
    // destroyed in reverse order, so the queue outlives the stack.
    WindowStack stack{{0, 0, 1440, 900}, &events};
};

TEST_F(WindowStackTest, TheHundredAndFirstWindowIsRefused)
{
    for (int i = 0; i < kMaxWindows; ++i)
        ASSERT_NE(stack.create(spec(WindowStyle::PlainBox, WindowLayer::Document, Rect::fromSize(10, 30, 20, 20))), nullptr);
    // The stack is filled with plain boxes and the refused window is a document, so the limit
    // counts windows of different styles together. A refusal gives null and leaves the count as it
    // was.
    EXPECT_EQ(stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(10, 30, 20, 20))), nullptr);
    EXPECT_EQ(stack.count(), size_t(kMaxWindows));
    // Disposing of one window frees one place, and the same request that was just refused then
    // succeeds.
    stack.dispose(stack.frontToBack().front());
    EXPECT_NE(stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(10, 30, 20, 20))), nullptr);
}

TEST_F(WindowStackTest, EmptyOrHugeContentIsRefused)
{
    // Left and right are both 10, so the width is zero although the height is 40. The next request
    // fails for the opposite reason, a width of 100000.
    EXPECT_EQ(stack.create(spec(WindowStyle::Document, WindowLayer::Document, {10, 10, 10, 50})), nullptr);
    EXPECT_EQ(stack.create(spec(WindowStyle::Document, WindowLayer::Document, {0, 0, 100000, 50})), nullptr);
    EXPECT_EQ(stack.count(), 0u);
}

TEST_F(WindowStackTest, LayersKeepPalettesAboveDocumentsAndDialogsAboveAll)
{
    Window* dialog = stack.create(spec(WindowStyle::Dialog, WindowLayer::Modal, Rect::fromSize(100, 100, 50, 50)));
    Window* palette = stack.create(spec(WindowStyle::Floating, WindowLayer::Floating, Rect::fromSize(100, 100, 50, 50)));
    Window* doc1 = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 50, 50)));
    Window* doc2 = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 50, 50)));
    Window* tip = stack.create(spec(WindowStyle::Tooltip, WindowLayer::Floating, Rect::fromSize(100, 100, 50, 50)));
    stack.select(doc1);
    // The tooltip was asked for in the floating layer and still stands before the modal dialog, so
    // its style counts as well as its layer. Selecting doc1 lifts it over doc2 but not over the
    // palette.
    EXPECT_EQ(stack.frontToBack(), (std::vector<Window*>{tip, dialog, palette, doc1, doc2}));
    // A null second argument sends the window to the back of its own layer, which leaves doc2 as
    // the front document.
    stack.sendBehind(doc1, nullptr);
    EXPECT_EQ(stack.front(WindowLayer::Document), doc2);
    stack.bringToFront(palette);
    // The palette moves to the front of its layer only, so the dialog stays ahead of it. The
    // visible tooltip is first in the list but is passed over as the front window, though hit
    // testing on the next line does find it.
    EXPECT_EQ(stack.frontWindow(), dialog);
    EXPECT_EQ(stack.findWindow({120, 120}).window, tip);
    stack.hide(tip);
    stack.hide(dialog);
    // All the windows share the same content area, so the point lies in each of them. With the
    // tooltip and the dialog hidden, the hit falls through to the palette.
    EXPECT_EQ(stack.findWindow({120, 120}).window, palette);
}

TEST_F(WindowStackTest, WindowsCreatedBehindAllGoToTheBackOfTheirLayer)
{
    Window* a = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 50, 50)));
    WindowSpec behind = spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 50, 50));
    behind.behindAll = true;
    Window* b = stack.create(behind);
    EXPECT_EQ(stack.frontToBack(), (std::vector<Window*>{a, b}));
}

TEST_F(WindowStackTest, SelectingADocumentActivatesItAndDeactivatesTheOther)
{
    Window* a = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 50, 50)));
    Window* b = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(200, 100, 50, 50)));
    stack.select(a);
    stack.select(b);
    EXPECT_FALSE(a->hilited());
    EXPECT_TRUE(b->hilited());
    EventRecord e1, e2, e3;
    // Two selections queue three events in a fixed order: a becomes active, a becomes inactive, b
    // becomes active. The old window is told before the new one. The message carries the window's
    // id, and the kModActive bit tells activation from deactivation.
    ASSERT_TRUE(events.next(e1, 0));
    ASSERT_TRUE(events.next(e2, 0));
    ASSERT_TRUE(events.next(e3, 0));
    EXPECT_EQ(e1.what, kActivateEvent);
    EXPECT_EQ(e1.message, a->id());
    EXPECT_TRUE(e1.modifiers & kModActive);
    EXPECT_EQ(e2.message, a->id());
    EXPECT_FALSE(e2.modifiers & kModActive);
    EXPECT_EQ(e3.message, b->id());
    EXPECT_TRUE(e3.modifiers & kModActive);
}

// A child dialog over a modal one: while it is up the parent's title is
// inactive; once it goes the parent's is active again, and told so.
TEST_F(WindowStackTest, AChildDialogsCloseLeavesItsParentsTitleActive)
{
    Window* parent = stack.create(spec(WindowStyle::Dialog, WindowLayer::Modal, Rect::fromSize(100, 100, 300, 200)));
    Window* child = stack.create(spec(WindowStyle::Dialog, WindowLayer::Modal, Rect::fromSize(150, 150, 100, 60)));
    Window* palette = stack.create(spec(WindowStyle::Floating, WindowLayer::Floating, Rect::fromSize(0, 0, 40, 200)));
    stack.select(palette);
    stack.select(parent);
    stack.select(child);
    EXPECT_FALSE(parent->hilited());
    EXPECT_TRUE(child->hilited());
    // Empties the queue of the events from the three selections, so that the next one read can
    // only come from hiding the child.
    for (EventRecord e; events.next(e, 0);) {
    }
    stack.hide(child);
    EXPECT_TRUE(parent->hilited()) << "the parent's title active again";
    EXPECT_FALSE(child->hilited());
    EXPECT_TRUE(palette->hilited()) << "the palette's layer is left alone";
    EventRecord e;
    ASSERT_TRUE(events.next(e, 0));
    EXPECT_EQ(e.what, kActivateEvent);
    EXPECT_EQ(e.message, parent->id());
    EXPECT_TRUE(e.modifiers & kModActive);
}

TEST_F(WindowStackTest, HitTestNamesEveryPartOfADocumentWindow)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Rect close = w->closeBoxRect(), zoom = w->zoomBoxRect(), grow = w->growBoxRect(), title = w->titleBarRect();
    // The points below are taken from these rectangles, so an empty one would make its case
    // meaningless; the test stops here instead.
    ASSERT_FALSE(close.empty());
    ASSERT_FALSE(zoom.empty());
    struct Case {
        Point p;
        int part;
    } cases[] = {
        {{5, 5}, kInMenuBar},
        {{close.left + 2, close.top + 2}, kInGoAway},
        {{zoom.left + 2, zoom.top + 2}, kInZoomOut},
        {{title.left + 150, title.top + 5}, kInDrag},
        {{grow.left + 5, grow.top + 5}, kInGrow},
        {{150, 150}, kInContent},
        {{1000, 600}, kInDesk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stack.findWindow(c.p).part, c.part) << c.p.x << "," << c.p.y;
    EXPECT_EQ(stack.findWindow({150, 150}).window, w);
    // The same box answers kInZoomOut before zooming and kInZoomIn after it. Its rectangle is
    // asked for again because zooming has moved the frame.
    stack.zoom(w);
    EXPECT_EQ(stack.findWindow({w->zoomBoxRect().left + 2, w->zoomBoxRect().top + 2}).part, kInZoomIn);
}

TEST_F(WindowStackTest, FramesEncloseContentAndSideTitlesSitOnTheLeft)
{
    Window* doc = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Window* side = stack.create(spec(WindowStyle::FloatingSideTitle, WindowLayer::Floating, Rect::fromSize(500, 100, 200, 40)));
    Window* box = stack.create(spec(WindowStyle::PlainBox, WindowLayer::Floating, Rect::fromSize(500, 300, 200, 40)));
    // Comparing with top + 1 means "at or above": the frame may start level with the title bar but
    // not below it.
    EXPECT_LT(doc->frameRect().top, doc->titleBarRect().top + 1);
    EXPECT_EQ(doc->titleBarRect().bottom, 100);
    // The side title ends where the content begins, at x 500, and starts level with it at y 100.
    // On the document above, it is the title's bottom edge that meets the content's top.
    EXPECT_EQ(side->titleBarRect().right, 500);
    EXPECT_EQ(side->titleBarRect().top, 100);
    EXPECT_TRUE(box->titleBarRect().empty());
    EXPECT_TRUE(box->closeBoxRect().empty());
    // A plain box has a frame one pixel wide on each side: content 500, 300, 700, 340 gives 499,
    // 299, 701, 341.
    EXPECT_EQ(box->frameRect(), (Rect{499, 299, 701, 341}));
    // Local coordinates count from the content's top left corner, not the frame's: (10, 20) plus
    // (100, 100) is (110, 120).
    EXPECT_EQ(doc->localToGlobal({10, 20}), (Point{110, 120}));
    EXPECT_EQ(doc->globalToLocal({110, 120}), (Point{10, 20}));
}

TEST_F(WindowStackTest, DraggingByTheTitleBarMovesTheWindowWithTheMouse)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Point start{250, w->titleBarRect().top + 5};
    pressMoveRelease(start, {start.x + 40, start.y + 60});
    stack.drag(w, start, stack.desktop(), events);
    // The window moves by the pointer's travel, 40 across and 60 down, so its corner goes from
    // (100, 100) to (140, 160) and its size stays the same.
    EXPECT_EQ(w->contentRect(), Rect::fromSize(140, 160, 300, 200));
    EXPECT_EQ(events.size(), 0u) << "the drag takes the mouse-up";
}

TEST_F(WindowStackTest, DragIsLimitedToTheGivenArea)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Point start{250, 90};
    pressMoveRelease(start, {250, -500});
    stack.drag(w, start, stack.desktop(), events);
    // The pointer goes to y -500, but the window moves only as if it had stopped at
    // kMenuBarHeight. The travel is therefore kMenuBarHeight less the starting 90, added to the
    // old top of 100.
    EXPECT_EQ(w->contentRect().top, 100 + (kMenuBarHeight - 90));
}

TEST_F(WindowStackTest, GrowingResizesContentAndPortWithinLimits)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    pressMoveRelease({395, 295}, {455, 245});
    // The pointer travels 60 right and 50 up. The width becomes 300 + 60 = 360; the height would
    // be 200 - 50 = 150 and is raised to the minimum of 160. The drawing port has to follow the
    // limited size, not the pointer.
    Point size = stack.grow(w, {395, 295}, {100, 160}, {1000, 1000}, events);
    EXPECT_EQ(size, (Point{360, 160}));
    EXPECT_EQ(w->contentRect(), Rect::fromSize(100, 100, 360, 160));
    EXPECT_EQ(w->port().width(), 360);
    EXPECT_EQ(w->port().height(), 160);
}

TEST_F(WindowStackTest, TrackingABoxAnswersWhetherTheButtonWentUpInside)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Rect close = w->closeBoxRect();
    pressMoveRelease({close.left + 2, close.top + 2}, {close.left + 3, close.top + 3});
    EXPECT_TRUE(stack.trackBox(w, kInGoAway, events));
    // This second gesture relies on the first tracking having taken its release, since the helper
    // treats the next queued event as its press. Here the release is 80 pixels to the right,
    // outside the box.
    pressMoveRelease({close.left + 2, close.top + 2}, {close.left + 80, close.top + 3});
    EXPECT_FALSE(stack.trackBox(w, kInGoAway, events));
}

TEST_F(WindowStackTest, ZoomFillsTheDesktopAndZoomingAgainRestores)
{
    Rect original = Rect::fromSize(100, 100, 300, 200);
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, original));
    stack.zoom(w);
    EXPECT_TRUE(w->zoomed());
    // It is the frame, not the content, that fills the area under the menu bar, so the title bar
    // stays on screen.
    EXPECT_EQ(w->frameRect().top, kMenuBarHeight);
    EXPECT_EQ(w->frameRect().right, 1440);
    EXPECT_EQ(w->frameRect().bottom, 900);
    stack.zoom(w);
    EXPECT_FALSE(w->zoomed());
    EXPECT_EQ(w->contentRect(), original);
}

TEST_F(WindowStackTest, InvalidAreasBecomeUpdateEventsUntilDrawn)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200), false));
    Window* hidden = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200), false));
    EventRecord event;
    EXPECT_FALSE(stack.nextUpdate(event)) << "hidden windows need no drawing";
    stack.show(w);
    ASSERT_TRUE(stack.nextUpdate(event));
    EXPECT_EQ(event.what, kUpdateEvent);
    EXPECT_EQ(event.message, w->id());
    // Starting an update already clears the pending area, so the window is not offered again
    // unless something invalidates it.
    stack.beginUpdate(w);
    EXPECT_FALSE(stack.nextUpdate(event));
    stack.invalidate(w, {10, 10, 20, 20});
    stack.invalidate(w, {-50, 30, 5000, 40});
    // Areas are in local coordinates, clipped to the content and merged into one enclosing
    // rectangle. The second becomes 0, 30, 300, 40 after clipping, and joined with 10, 10, 20, 20
    // it gives 0, 10, 300, 40.
    EXPECT_EQ(w->updateArea(), (Rect{0, 10, 300, 40}));
    stack.validate(w, {0, 0, 300, 200});
    EXPECT_TRUE(w->updateArea().empty());
    stack.invalidate(hidden, {0, 0, 10, 10});
    EXPECT_FALSE(stack.nextUpdate(event));
}

TEST_F(WindowStackTest, StaleWindowsAreIgnored)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    Window* other = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    // Read while the window still exists; after the disposal w is only passed as a value and not
    // followed.
    uint32_t id = w->id();
    stack.dispose(w);
    EXPECT_EQ(stack.find(id), nullptr);
    // Already gone: nothing happens to a stale pointer.
    stack.dispose(w);
    stack.select(w);
    stack.show(w);
    stack.hide(w);
    stack.move(w, {1, 1});
    stack.resize(w, 10, 10);
    stack.zoom(w);
    stack.invalidate(w, {0, 0, 5, 5});
    // Here the stale window is the reference and not the target, so the living window must survive
    // a bad neighbour too.
    stack.sendBehind(other, w);
    // No release is waiting in the queue, so the call has to return without tracking.
    stack.drag(w, {0, 0}, stack.desktop(), events);
    EXPECT_FALSE(stack.owns(w));
    EXPECT_EQ(stack.count(), 1u);
    EXPECT_EQ(other->contentRect(), Rect::fromSize(100, 100, 300, 200));
}

TEST_F(WindowStackTest, GenerationGrowsWithEveryVisibleChange)
{
    Window* w = stack.create(spec(WindowStyle::Document, WindowLayer::Document, Rect::fromSize(100, 100, 300, 200)));
    uint64_t g0 = stack.generation();
    // Asking for the generation does not advance it, so two readings with no change between them
    // are equal.
    EXPECT_EQ(stack.generation(), g0);
    // Painting goes straight to the port without a call on the stack, and still has to show in the
    // stack's generation.
    w->port().paintRect({0, 0, 10, 10});
    uint64_t g1 = stack.generation();
    EXPECT_GT(g1, g0);
    stack.move(w, {120, 100});
    uint64_t g2 = stack.generation();
    EXPECT_GT(g2, g1);
    stack.dispose(w);
    EXPECT_GT(stack.generation(), g2);
}

} // namespace
} // namespace host
