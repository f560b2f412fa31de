// The program's windows inside the screen: styles, three layers (documents,
// floating palettes, modal dialogs), front-to-back order, activation, frames
// drawn by the host, hit testing by window part, dragging, growing, zooming,
// hiding, and update areas that become update events. Rectangles are in
// screen coordinates unless said otherwise; every window's content is a port.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/geometry.h"
#include "host/port.h"

namespace host {

enum class WindowStyle {
    Document,          // title bar, close and zoom boxes, grow box, scroll bars
    Framed,            // title bar and close box (the program's own styles)
    Floating,          // palette with a small title bar and a close box
    FloatingZoom,      // the same with a zoom box
    FloatingSideTitle, // palette with its title bar along the left side
    PlainBox,          // a thin border
    ShadowBox,         // a thin border and a shadow
    Dialog,            // a movable dialog: title bar, no boxes
    Tooltip,           // a pale box above everything
};

enum class WindowLayer { Document = 0, Floating = 1, Modal = 2 };

// Window parts of the hit test.
enum WindowPart : int {
    kInDesk = 0,
    kInMenuBar = 1,
    kInSysWindow = 2,
    kInContent = 3,
    kInDrag = 4,
    kInGrow = 5,
    kInGoAway = 6,
    kInZoomIn = 7,  // the window is zoomed: the click restores it
    kInZoomOut = 8, // the click zooms it to fill the screen
};

constexpr int kMenuBarHeight = 20;
constexpr int kMaxWindows = 100;
constexpr int kScrollBarWidth = 16;

struct WindowSpec {
    WindowStyle style = WindowStyle::Document;
    WindowLayer layer = WindowLayer::Document;
    Rect content;       // screen rectangle of the content
    std::string title;  // Mac Roman
    bool visible = true;
    bool closeBox = true;
    bool behindAll = false; // else in front of its layer
    void* refCon = nullptr;
};

class Window {
public:
    uint32_t id() const { return m_id; }
    WindowStyle style() const { return m_spec.style; }
    WindowLayer layer() const { return m_spec.layer; }
    bool visible() const { return m_spec.visible; }
    bool hilited() const { return m_hilited; }
    bool zoomed() const { return m_zoomed; }
    const std::string& title() const { return m_spec.title; }
    void* refCon() const { return m_spec.refCon; }
    void setRefCon(void* refCon) { m_spec.refCon = refCon; }
    bool hasCloseBox() const;
    bool hasZoomBox() const;
    bool hasGrowBox() const;
    bool hasTitleBar() const;

    Rect contentRect() const { return m_spec.content; }
    Rect frameRect() const;
    Rect titleBarRect() const;   // empty for styles without one
    Rect closeBoxRect() const;   // empty without a close box
    Rect zoomBoxRect() const;
    Rect growBoxRect() const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The port that drawing goes to: a drawing window's overlay once its
    // layers are enabled, else the window's own port.
    Port& port() { return m_overlay ? *m_overlay : *m_port; }
    const Port& port() const { return m_overlay ? *m_overlay : *m_port; }

    // Drawing windows: an image of the 3D view (rows of red, green, blue,
    // alpha) under an overlay port (copy drawing) and its invert mask (XOR
    // drawing). enableDrawingLayers makes the overlay and the mask.
    bool enableDrawingLayers();
    bool hasDrawingLayers() const { return m_overlay != nullptr; }
    Port* overlay() { return m_overlay.get(); }
    const Port* overlay() const { return m_overlay.get(); }
    // Sets the 3D view's image (its size must be the content's).
    bool setViewImage(std::vector<uint8_t> rgba, int width, int height);
    // Replaces the rectangle r (local) of the 3D view's image with rows of
    // r's width (red, green, blue, alpha) from the top; an image not yet
    // made starts white. False when r does not lie within the content.
    bool setViewImageRect(const uint8_t* rows, Rect r);
    // The same with rows that run from the bottom of r (as OpenGL reads
    // them), so that a frame is copied into the image only once.
    bool setViewImageRectFromBottom(const uint8_t* rows, Rect r);
    // Lets `fill` write the rectangle r (local) of the 3D view's image in
    // place, without a copy: it gets the address of r's top-left pixel and
    // the image's row length in pixels, writes r's rows from the top (red,
    // green, blue, alpha) and answers whether it did. An image not yet made
    // starts white. False, and fill not called, when r does not lie within
    // the content.
    bool fillViewImageRect(Rect r, const std::function<bool(uint8_t* topLeft, int rowPixels)>& fill);
    const std::vector<uint8_t>& viewImage() const { return m_viewImage; }

    // The update area in local coordinates (a bounding rectangle).
    Rect updateArea() const { return m_update; }

private:
    friend class WindowStack;
    Window() = default;
    bool putViewRows(const uint8_t* rows, Rect r, bool fromBottom);
    uint32_t m_id = 0;
    WindowSpec m_spec;
    bool m_hilited = false;
    bool m_zoomed = false;
    Rect m_userState;
    std::unique_ptr<Port> m_port;
    std::unique_ptr<Port> m_overlay;
    std::vector<uint8_t> m_viewImage;
    uint64_t m_viewGeneration = 0;
    Rect m_update;
};

struct HitResult {
    int part = kInDesk;
    Window* window = nullptr;
};

class WindowStack {
public:
    // screen: the whole SDL window; events (may be null) receive activate events.
    explicit WindowStack(Rect screen, EventQueue* events = nullptr);
    ~WindowStack();

    void setScreen(Rect screen);
    Rect screen() const { return m_screen; }
    // The screen without the menu bar.
    Rect desktop() const { return {m_screen.left, m_screen.top + kMenuBarHeight, m_screen.right, m_screen.bottom}; }

    // A new window, or null when kMaxWindows exist or its content is empty or too large.
    Window* create(const WindowSpec& spec);
    void dispose(Window* window);
    Window* find(uint32_t id) const;
    // Whether the window is one of this stack's (a disposed one is not);
    // every operation below ignores windows that are not.
    bool owns(const Window* window) const;
    size_t count() const { return m_windows.size(); }

    // Visible and hidden windows, front first.
    std::vector<Window*> frontToBack() const;
    // The front visible window of a layer, or null.
    Window* front(WindowLayer layer) const;
    // The front visible window of all.
    Window* frontWindow() const;
    void bringToFront(Window* window);
    void sendBehind(Window* window, Window* behind); // null: behind all of its layer
    // Front and active; the window active before it in the layer is deactivated.
    void select(Window* window);
    void show(Window* window);
    void hide(Window* window);
    void setHilite(Window* window, bool on);
    void setTitle(Window* window, std::string title);
    // Moves the content's top-left to a screen point.
    void move(Window* window, Point contentTopLeft);
    // Resizes the content (the port follows; nothing is invalidated).
    void resize(Window* window, int width, int height);
    // Zooms to fill the desktop, or back to the size before.
    void zoom(Window* window);

    HitResult findWindow(Point screenPoint) const;

    // Update areas, in the window's local coordinates.
    void invalidate(Window* window, Rect local);
    void validate(Window* window, Rect local);
    // Fills an update event for the front-most window with an update area.
    bool nextUpdate(EventRecord& event) const;
    // Clears the update area (the program drew it).
    void beginUpdate(Window* window);

    // Interactive tracking while the mouse button is held; the events come
    // from the queue. Drag moves the window with the mouse within limit;
    // grow resizes it (returns the new content size); trackBox answers
    // whether the button went up inside the box.
    void drag(Window* window, Point start, Rect limit, EventQueue& events);
    Point grow(Window* window, Point start, Point minSize, Point maxSize, EventQueue& events);
    bool trackBox(Window* window, int part, EventQueue& events);

    // Grows on every change of order, frames or contents.
    uint64_t generation() const;

private:
    int layerRank(const Window* w) const;
    void touch() { ++m_generation; }
    void postActivate(Window* window, bool active);

    Rect m_screen;
    EventQueue* m_events;
    std::vector<std::unique_ptr<Window>> m_windows; // front first
    uint32_t m_nextId = 1;
    uint64_t m_generation = 1;
};

} // namespace host
