// The window stack: order by layer, frames and their parts, hit testing,
// update areas and the tracking loops of dragging, growing and the boxes.
#include "host/windows.h"

#include <algorithm>
#include <cstring>

#include "base/msglog.h"
#include "host/clock.h"

namespace host {

namespace {

// Windows are kept in one list, front to back and grouped by layer, and both hit testing and
// update events walk it from the front. A window's content rectangle is the one stored place; its
// frame, title bar and boxes are worked out from it on demand. Changes to the stack call touch(),
// while drawing raises counts held by the windows, and generation() adds these up so that a caller
// can tell whether to compose again. The tracking loops run until the mouse button is released,
// moving or resizing the window through the same methods that callers use.
constexpr int kTitleHeight = 22;      // document windows and dialogs
constexpr int kSmallTitleHeight = 14; // palettes
constexpr int kBorder = 1;
constexpr int kShadowDepth = 3;
constexpr int kBoxSize = 12;
constexpr int kSmallBoxSize = 9;
constexpr int kGrowSize = 15;
// Bounds each side of a content area in both create() and resize(), ahead of any pixel allocation.
constexpr int kMaxContentSide = 16384;

bool isSmall(WindowStyle style)
{
    return style == WindowStyle::Floating || style == WindowStyle::FloatingZoom || style == WindowStyle::FloatingSideTitle;
}

} // namespace

bool Window::hasTitleBar() const
{
    switch (m_spec.style) {
    case WindowStyle::Document:
    case WindowStyle::Framed:
    case WindowStyle::Floating:
    case WindowStyle::FloatingZoom:
    case WindowStyle::FloatingSideTitle:
    case WindowStyle::Dialog:
        return true;
    default:
        return false;
    }
}

// The spec's wish alone is not enough: the style must have a title bar to hold the box, and a
// dialog goes without one even when asked.
bool Window::hasCloseBox() const { return m_spec.closeBox && hasTitleBar() && m_spec.style != WindowStyle::Dialog; }
bool Window::hasZoomBox() const { return m_spec.style == WindowStyle::Document || m_spec.style == WindowStyle::FloatingZoom; }
bool Window::hasGrowBox() const { return m_spec.style == WindowStyle::Document; }

// Grows the content outwards by border and title. A document with content {100, 100, 400, 300} has
// the frame {99, 77, 401, 301}: 1 pixel of border on each side and 22 more on top.
Rect Window::frameRect() const
{
    Rect c = m_spec.content;
    switch (m_spec.style) {
    case WindowStyle::Document:
    case WindowStyle::Framed:
    case WindowStyle::Dialog:
        return {c.left - kBorder, c.top - kTitleHeight - kBorder, c.right + kBorder, c.bottom + kBorder};
    case WindowStyle::Floating:
    case WindowStyle::FloatingZoom:
        return {c.left - kBorder, c.top - kSmallTitleHeight - kBorder, c.right + kBorder, c.bottom + kBorder};
    case WindowStyle::FloatingSideTitle:
        // Here the title runs down the left side, so the small title height widens the frame
        // instead of raising it.
        return {c.left - kSmallTitleHeight - kBorder, c.top - kBorder, c.right + kBorder, c.bottom + kBorder};
    case WindowStyle::ShadowBox:
        // The shadow falls to the right and below only. It counts as part of the frame, so a click
        // on it belongs to this window.
        return {c.left - kBorder, c.top - kBorder, c.right + kBorder + kShadowDepth, c.bottom + kBorder + kShadowDepth};
    case WindowStyle::PlainBox:
    case WindowStyle::Tooltip:
        return c.inset(-kBorder, -kBorder);
    }
    return c;
}

// The strip between border and content. The document with content {100, 100, 400, 300} gets {100,
// 78, 400, 100}.
Rect Window::titleBarRect() const
{
    Rect c = m_spec.content, f = frameRect();
    if (!hasTitleBar())
        return {};
    if (m_spec.style == WindowStyle::FloatingSideTitle)
        return {f.left + kBorder, c.top, c.left, c.bottom};
    return {c.left, f.top + kBorder, c.right, c.top};
}

// Centred across the bar's thickness, at a fixed distance from its start. In the title bar {100,
// 78, 400, 100} the 12-pixel box starts at 107, 83, since (22 - 12) / 2 is 5.
Rect Window::closeBoxRect() const
{
    if (!hasCloseBox())
        return {};
    Rect t = titleBarRect();
    int size = isSmall(m_spec.style) ? kSmallBoxSize : kBoxSize;
    if (m_spec.style == WindowStyle::FloatingSideTitle)
        return Rect::fromSize(t.left + (t.width() - size) / 2, t.top + 3, size, size);
    return Rect::fromSize(t.left + (isSmall(m_spec.style) ? 3 : 7), t.top + (t.height() - size) / 2, size, size);
}

Rect Window::zoomBoxRect() const
{
    if (!hasZoomBox())
        return {};
    Rect t = titleBarRect();
    int size = isSmall(m_spec.style) ? kSmallBoxSize : kBoxSize;
    return Rect::fromSize(t.right - size - (isSmall(m_spec.style) ? 3 : 7), t.top + (t.height() - size) / 2, size, size);
}

// This box lies inside the content area, not in the frame, so hit testing has to ask for it before
// the content.
Rect Window::growBoxRect() const
{
    if (!hasGrowBox())
        return {};
    Rect c = m_spec.content;
    return {c.right - kGrowSize, c.bottom - kGrowSize, c.right, c.bottom};
}

// The port's origin is the local coordinate of the content's top left corner. With origin x 10 and
// content left 100, local x 15 becomes 105; globalToLocal() is the exact inverse.
Point Window::localToGlobal(Point local) const
{
    Point o = port().origin();
    return {local.x - o.x + m_spec.content.left, local.y - o.y + m_spec.content.top};
}

Point Window::globalToLocal(Point global) const
{
    Point o = port().origin();
    return {global.x - m_spec.content.left + o.x, global.y - m_spec.content.top + o.y};
}

// Made on first demand and then kept, so repeated calls cost nothing. The overlay must match the
// port's size, which resize() maintains.
bool Window::enableDrawingLayers()
{
    if (m_overlay)
        return true;
    m_overlay = Port::create(m_port->width(), m_port->height(), Port::Kind::Transparent);
    if (!m_overlay)
        return false;
    m_overlay->enableInvertMask();
    return true;
}

bool Window::setViewImage(std::vector<uint8_t> rgba, int width, int height)
{
    // The image has to fit the port exactly, four bytes a pixel; size_t comes first so that the
    // product is not computed in int.
    if (width != m_port->width() || height != m_port->height() || rgba.size() != size_t(width) * height * 4)
        return false;
    m_viewImage = std::move(rgba);
    // Without a new count generation() would stay the same and the new picture would go unnoticed.
    ++m_viewGeneration;
    return true;
}

namespace {

// Copies rows of r's width into the image (width pixels a row), the first
// row given going to r's top or, from the bottom, to r's bottom.
void copyRows(std::vector<uint8_t>& image, int width, const uint8_t* rows, Rect r, bool fromBottom)
{
    // The source rows are packed without gaps, while the image advances by its full width, so each
    // row is copied separately.
    const size_t rowBytes = size_t(r.right - r.left) * 4;
    const int n = r.bottom - r.top;
    for (int k = 0; k < n; ++k) {
        // For r from top 10 to bottom 13, rows 0, 1, 2 go to y 12, 11, 10 when counted from the
        // bottom.
        const int y = fromBottom ? r.bottom - 1 - k : r.top + k;
        std::memcpy(&image[(size_t(y) * width + r.left) * 4], rows + size_t(k) * rowBytes, rowBytes);
    }
}

} // namespace

bool Window::setViewImageRect(const uint8_t* rows, Rect r) { return putViewRows(rows, r, false); }

bool Window::setViewImageRectFromBottom(const uint8_t* rows, Rect r) { return putViewRows(rows, r, true); }

bool Window::putViewRows(const uint8_t* rows, Rect r, bool fromBottom)
{
    if (!rows)
        return false;
    // Leaves the range check and the allocation to fillViewImageRect(). The copy may use
    // m_viewImage directly because it has its full size by the time the function is called.
    return fillViewImageRect(r, [&](uint8_t*, int width) {
        copyRows(m_viewImage, width, rows, r, fromBottom);
        return true;
    });
}

bool Window::fillViewImageRect(Rect r, const std::function<bool(uint8_t* topLeft, int rowPixels)>& fill)
{
    int width = m_port->width(), height = m_port->height();
    // An empty or overhanging rectangle is refused, not clipped, since the writer fills the area
    // through a bare pointer.
    if (!fill || r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
        return false;
    size_t count = size_t(width) * height * 4;
    // The first partial write, or the first after resize() cleared the image, starts from opaque
    // white, so pixels outside r are defined.
    if (m_viewImage.size() != count)
        m_viewImage.assign(count, 255);
    // A writer that returns false leaves the generation as it was, so its call does not announce a
    // change.
    if (!fill(&m_viewImage[(size_t(r.top) * width + r.left) * 4], width))
        return false;
    ++m_viewGeneration;
    return true;
}

WindowStack::WindowStack(Rect screen, EventQueue* events) : m_screen(screen), m_events(events) {}
WindowStack::~WindowStack() = default;

void WindowStack::setScreen(Rect screen)
{
    m_screen = screen;
    touch();
}

int WindowStack::layerRank(const Window* w) const
{
    // Tooltips stay above every layer.
    return w->style() == WindowStyle::Tooltip ? 3 : static_cast<int>(w->layer());
}

// Returns a pointer the stack keeps owning, valid until dispose(); null when the limit, the size
// or the port's creation fails.
Window* WindowStack::create(const WindowSpec& spec)
{
    if (m_windows.size() >= kMaxWindows) {
        MSGLOG_AddErrorMsg("host: no more than 100 windows", __FILE__, __LINE__);
        return nullptr;
    }
    if (spec.content.empty() || spec.content.width() > kMaxContentSide || spec.content.height() > kMaxContentSide) {
        MSGLOG_AddErrorMsg("host: window size out of range", __FILE__, __LINE__);
        return nullptr;
    }
    auto window = std::unique_ptr<Window>(new Window());
    window->m_port = Port::create(spec.content.width(), spec.content.height());
    if (!window->m_port)
        return nullptr;
    window->m_id = m_nextId++;
    window->m_spec = spec;
    window->m_userState = spec.content;
    Window* raw = window.get();
    int rank = layerRank(raw);
    // The list runs from high rank to low. Stopping at the first equal rank puts the window in
    // front of its peers; stopping only at a lower one, for behindAll, puts it behind them but
    // still within its layer.
    auto pos = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) {
        return spec.behindAll ? layerRank(w.get()) < rank : layerRank(w.get()) <= rank;
    });
    m_windows.insert(pos, std::move(window));
    // A window made hidden owes no update yet; show() or select() marks its whole content later.
    if (spec.visible)
        raw->m_update = raw->m_port->bounds();
    touch();
    return raw;
}

void WindowStack::dispose(Window* window)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == window; });
    if (it == m_windows.end())
        return;
    // Keep the generation growing although the window's own counts leave it.
    Window* w = it->get();
    // If the stack stands at 10 and the window counts 7, the sum is 17 before and must not fall to
    // 10 after, or a change could look like an earlier state.
    m_generation += w->m_port->generation() + w->m_viewGeneration + (w->m_overlay ? w->m_overlay->generation() : 0);
    m_windows.erase(it);
    touch();
}

// Compares addresses without following the pointer, so the other methods can use it as their guard
// before touching a window.
bool WindowStack::owns(const Window* window) const
{
    if (!window)
        return false;
    for (const auto& w : m_windows)
        if (w.get() == window)
            return true;
    return false;
}

Window* WindowStack::find(uint32_t id) const
{
    for (const auto& w : m_windows)
        if (w->m_id == id)
            return w.get();
    return nullptr;
}

std::vector<Window*> WindowStack::frontToBack() const
{
    std::vector<Window*> out;
    for (const auto& w : m_windows)
        out.push_back(w.get());
    return out;
}

Window* WindowStack::front(WindowLayer layer) const
{
    for (const auto& w : m_windows)
        if (w->visible() && w->layer() == layer && w->style() != WindowStyle::Tooltip)
            return w.get();
    return nullptr;
}

// Looks across the layers, so the result comes from the highest layer with a visible window.
// Tooltips are passed over because they lie above everything.
Window* WindowStack::frontWindow() const
{
    for (const auto& w : m_windows)
        if (w->visible() && w->style() != WindowStyle::Tooltip)
            return w.get();
    return nullptr;
}

void WindowStack::bringToFront(Window* window)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == window; });
    if (it == m_windows.end())
        return;
    // The window is taken out of its slot and the empty slot erased before the search, which would
    // otherwise follow a null pointer. Since held owns the window meanwhile, the raw pointer stays
    // good.
    std::unique_ptr<Window> held = std::move(*it);
    m_windows.erase(it);
    int rank = layerRank(window);
    auto pos = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return layerRank(w.get()) <= rank; });
    m_windows.insert(pos, std::move(held));
    touch();
}

void WindowStack::sendBehind(Window* window, Window* behind)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == window; });
    if (it == m_windows.end() || window == behind)
        return;
    std::unique_ptr<Window> held = std::move(*it);
    m_windows.erase(it);
    int rank = layerRank(window);
    auto pos = m_windows.end();
    // Only a window of the same layer can serve as the mark. With null, or one from another layer,
    // the window goes to the back of its own layer, so the grouping by rank survives.
    if (owns(behind) && layerRank(behind) == rank) {
        pos = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == behind; });
        if (pos != m_windows.end())
            ++pos;
    } else {
        pos = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return layerRank(w.get()) < rank; });
    }
    m_windows.insert(pos, std::move(held));
    touch();
}

void WindowStack::postActivate(Window* window, bool active)
{
    if (!m_events)
        return;
    EventRecord event;
    event.what = kActivateEvent;
    event.message = window->id();
    event.when = ticks();
    event.where = m_events->mousePosition();
    // The active bit is cleared first and set only for activation, so the receiver can tell the
    // two kinds of event apart.
    event.modifiers = static_cast<uint16_t>((m_events->modifiers() & ~kModActive) | (active ? kModActive : 0));
    m_events->post(event);
}

void WindowStack::select(Window* window)
{
    if (!owns(window))
        return;
    // A floating window takes the highlight without taking it from others. In the other layers the
    // former holder loses it, and its deactivate event is posted before the new activate event.
    if (window->layer() != WindowLayer::Floating) {
        for (const auto& w : m_windows)
            if (w.get() != window && w->layer() == window->layer() && w->m_hilited) {
                w->m_hilited = false;
                postActivate(w.get(), false);
            }
    }
    bool wasVisible = window->visible();
    window->m_spec.visible = true;
    // A window coming out of hiding needs its whole content drawn; one already visible keeps the
    // update area it has.
    if (!wasVisible)
        window->m_update = window->m_port->bounds();
    bringToFront(window);
    if (!window->m_hilited) {
        window->m_hilited = true;
        postActivate(window, true);
    }
    touch();
}

void WindowStack::show(Window* window)
{
    if (!owns(window) || window->visible())
        return;
    window->m_spec.visible = true;
    window->m_update = window->m_port->bounds();
    touch();
}

void WindowStack::hide(Window* window)
{
    if (!owns(window) || !window->visible())
        return;
    window->m_spec.visible = false;
    // A modal dialog that goes leaves the one it came up over (its parent)
    // active again, as it was before: the front visible one of the layer.
    if (window->m_hilited && window->layer() == WindowLayer::Modal) {
        // The highlight is passed on only from a highlighted modal window, and the first visible
        // one found is the frontmost. Other layers get no activation from hiding.
        window->m_hilited = false;
        for (const auto& w : m_windows)
            if (w.get() != window && w->visible() && w->layer() == WindowLayer::Modal &&
                w->style() != WindowStyle::Tooltip) {
                if (!w->m_hilited) {
                    w->m_hilited = true;
                    postActivate(w.get(), true);
                }
                break;
            }
    }
    touch();
}

// Changes the look alone: unlike select(), it posts no activate event and leaves the order as it
// is.
void WindowStack::setHilite(Window* window, bool on)
{
    if (!owns(window) || window->m_hilited == on)
        return;
    window->m_hilited = on;
    touch();
}

void WindowStack::setTitle(Window* window, std::string title)
{
    if (!owns(window))
        return;
    window->m_spec.title = std::move(title);
    touch();
}

// Moves only the content rectangle; the update area is in local coordinates and so stays valid.
void WindowStack::move(Window* window, Point topLeft)
{
    if (!owns(window))
        return;
    Rect& c = window->m_spec.content;
    if (c.left == topLeft.x && c.top == topLeft.y)
        return;
    c = c.offset(topLeft.x - c.left, topLeft.y - c.top);
    touch();
}

void WindowStack::resize(Window* window, int width, int height)
{
    if (!owns(window) || width <= 0 || height <= 0 || width > kMaxContentSide || height > kMaxContentSide)
        return;
    if (!window->m_port->resize(width, height))
        return;
    if (window->m_overlay)
        window->m_overlay->resize(width, height);
    // The old image's rows have the old width, so it is dropped instead of being reread at the
    // wrong stride.
    window->m_viewImage.clear();
    Rect& c = window->m_spec.content;
    c = Rect::fromSize(c.left, c.top, width, height);
    // Cuts the pending area to the new size but adds nothing for newly gained space; zoom() marks
    // the full content itself.
    window->m_update = window->m_update.intersect(window->m_port->bounds());
    touch();
}

void WindowStack::zoom(Window* window)
{
    if (!owns(window))
        return;
    Rect target;
    if (window->m_zoomed) {
        target = window->m_userState;
    } else {
        // The place is saved only on the way out, so moving the window while zoomed does not
        // change where it returns to.
        window->m_userState = window->m_spec.content;
        Rect frame = window->frameRect(), c = window->m_spec.content, d = desktop();
        // Reduces the desktop by the frame's thickness on each side, so that the frame fills it. A
        // document on a desktop {0, 20, 1440, 900} gets the content {1, 43, 1439, 899}.
        target = {d.left + (c.left - frame.left), d.top + (c.top - frame.top), d.right - (frame.right - c.right),
                  d.bottom - (frame.bottom - c.bottom)};
    }
    if (target.empty())
        return;
    window->m_zoomed = !window->m_zoomed;
    move(window, {target.left, target.top});
    resize(window, target.width(), target.height());
    window->m_update = window->m_port->bounds();
}

// The menu bar is tested first and wins over a window that reaches beneath it. Then the frontmost
// visible frame holding the point decides, and windows behind it are not asked.
HitResult WindowStack::findWindow(Point p) const
{
    if (p.y >= m_screen.top && p.y < m_screen.top + kMenuBarHeight && p.x >= m_screen.left && p.x < m_screen.right)
        return {kInMenuBar, nullptr};
    for (const auto& owned : m_windows) {
        Window* w = owned.get();
        if (!w->visible() || !w->frameRect().contains(p))
            continue;
        if (w->closeBoxRect().contains(p))
            return {kInGoAway, w};
        if (w->zoomBoxRect().contains(p))
            return {w->zoomed() ? kInZoomIn : kInZoomOut, w};
        if (w->growBoxRect().contains(p))
            return {kInGrow, w};
        if (w->contentRect().contains(p))
            return {kInContent, w};
        // Whatever remains of the frame drags the window: title bar, borders and shadow alike.
        return {kInDrag, w};
    }
    return {kInDesk, nullptr};
}

void WindowStack::invalidate(Window* window, Rect local)
{
    if (!owns(window))
        return;
    Rect area = local.intersect(window->m_port->bounds());
    if (area.empty())
        return;
    // Areas merge into one enclosing rectangle: {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0,
    // 60, 60}, including the space between.
    window->m_update = window->m_update.unite(area);
}

void WindowStack::validate(Window* window, Rect local)
{
    if (!owns(window))
        return;
    // The area is one rectangle: validating a part that covers it clears it.
    Rect u = window->m_update;
    // A part that covers less leaves the area whole, since the remainder need not be a rectangle;
    // this may redraw too much but loses nothing.
    if (local.left <= u.left && local.top <= u.top && local.right >= u.right && local.bottom >= u.bottom)
        window->m_update = {};
}

// Reports the frontmost window owing an update without clearing it. The same window comes up again
// until beginUpdate() or a covering validate() empties its area.
bool WindowStack::nextUpdate(EventRecord& event) const
{
    for (const auto& w : m_windows) {
        if (!w->visible() || w->m_update.empty())
            continue;
        event = EventRecord{};
        event.what = kUpdateEvent;
        event.message = w->id();
        event.when = ticks();
        if (m_events) {
            event.where = m_events->mousePosition();
            event.modifiers = m_events->modifiers();
        }
        return true;
    }
    return false;
}

void WindowStack::beginUpdate(Window* window)
{
    if (owns(window))
        window->m_update = {};
}

namespace {

// The pointer for a tracking loop, starting from where the last step left
// it: where the mouse-up happened, else the last position read.
Point trackedPosition(EventQueue& events, Point last, bool& released)
{
    released = !events.trackPointer(last);
    return last;
}

constexpr uint32_t kTrackWaitTicks = 1;

} // namespace

void WindowStack::drag(Window* window, Point start, Rect limit, EventQueue& events)
{
    if (!owns(window))
        return;
    Point origin{window->contentRect().left, window->contentRect().top};
    Point last = start;
    for (;;) {
        bool released = false;
        // last keeps the pointer's true position while p is clamped below, so the limit does not
        // feed back into the next step.
        Point p = last = trackedPosition(events, last, released);
        if (!limit.empty()) {
            // Right and bottom lie outside the limit, hence the - 1. The check for an empty limit
            // also keeps the clamp's bounds in order.
            p.x = std::clamp(p.x, limit.left, limit.right - 1);
            p.y = std::clamp(p.y, limit.top, limit.bottom - 1);
        }
        // Measured from the start, not from the previous step, so errors cannot add up. Content at
        // 100, 80 grabbed at 150, 60 and pulled to 170, 65 goes to 120, 85. The release position
        // is applied too, before the loop ends.
        move(window, {origin.x + p.x - start.x, origin.y + p.y - start.y});
        if (released)
            break;
        events.wait(kTrackWaitTicks);
    }
}

Point WindowStack::grow(Window* window, Point start, Point minSize, Point maxSize, EventQueue& events)
{
    if (!owns(window))
        return {};
    Rect c = window->contentRect();
    Point size{c.width(), c.height()};
    Point p = start;
    for (;;) {
        bool released = false;
        p = trackedPosition(events, p, released);
        // The upper bound is raised to at least the lower one, as std::clamp requires, and both
        // are at least 1. A width of 300 pulled 350 to the left gives -50, which a minimum of 64
        // turns into 64.
        int w = std::clamp(c.width() + p.x - start.x, std::max(1, minSize.x), std::max(1, std::max(minSize.x, maxSize.x)));
        int h = std::clamp(c.height() + p.y - start.y, std::max(1, minSize.y), std::max(1, std::max(minSize.y, maxSize.y)));
        // Resizing reallocates and drops the view image, so steps that leave the size unchanged
        // are skipped.
        if (w != size.x || h != size.y) {
            resize(window, w, h);
            size = {w, h};
        }
        if (released)
            break;
        events.wait(kTrackWaitTicks);
    }
    return size;
}

bool WindowStack::trackBox(Window* window, int part, EventQueue& events)
{
    if (!owns(window))
        return false;
    // A part that is not one of these boxes gets an empty rectangle; the loop still waits for the
    // release.
    Rect box = part == kInGoAway ? window->closeBoxRect() : (part == kInZoomIn || part == kInZoomOut) ? window->zoomBoxRect() : Rect{};
    Point p = events.mousePosition();
    for (;;) {
        bool released = false;
        p = trackedPosition(events, p, released);
        // Only the release position counts, so sliding off the box cancels the click and sliding
        // back restores it.
        if (released)
            return box.contains(p);
        events.wait(kTrackWaitTicks);
    }
}

// The sum changes when the stack, a port, a view image or an overlay does, hidden windows
// included. Compare it with an earlier value; the number itself has no meaning.
uint64_t WindowStack::generation() const
{
    uint64_t sum = m_generation;
    for (const auto& w : m_windows) {
        sum += w->m_port->generation() + w->m_viewGeneration;
        if (w->m_overlay)
            sum += w->m_overlay->generation();
    }
    return sum;
}

} // namespace host
