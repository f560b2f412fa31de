// The screen: one SDL window that plays the whole display, holding the menu
// bar strip and the program's windows. It owns the event queue and the window
// stack, composes them when something changed and shows the result. Its size
// and position are remembered in a small file between runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/cursors.h"
#include "host/events.h"
#include "host/geometry.h"
#include "host/port.h"
#include "host/windows.h"

namespace host {

struct ScreenOptions {
    int width = 1440;
    int height = 900;
    std::string title = "Kestro";
    // Holds "left top width height" of the last run; empty: nothing is kept.
    std::string geometryFile;
    // Without an SDL window the screen is composed in memory only.
    bool sdlWindow = true;
};

// A window place kept from an earlier run, brought onto the display it
// opens on: no larger than the display, and moved so that it lies wholly
// on it (a place saved on another or a larger display, or by a run without
// one, would otherwise open with the menu bar and palettes off screen).
struct WindowPlace {
    int left, top, width, height;
    bool operator==(const WindowPlace&) const = default;
};
WindowPlace FitOnDisplay(WindowPlace place, const WindowPlace& display);
// The place of a window of that size in the middle of the display (the
// first start's, which has none kept); FitOnDisplay then brings a window
// larger than the display onto it.
WindowPlace CentreOnDisplay(int width, int height, const WindowPlace& display);

class Screen {
public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Starts SDL (video and events) and opens the window; false with the
    // error logged when that fails.
    bool open(const ScreenOptions& options);
    void close();
    bool isOpen() const;

    EventQueue& events();
    WindowStack& windows();
    // The 20-pixel strip at the top, drawn by the menu bar.
    Port& menuBar();
    Rect bounds() const;

    // Composes the screen when something changed since the last time and
    // shows it in the SDL window; returns whether it composed.
    bool present();
    // The composed screen's pixels (0xRRGGBB).
    uint32_t pixel(int x, int y) const;
    bool writePng(const char* path) const;
    // The composed pixels of a screen rectangle (cut to the screen) as rows
    // of red, green, blue, alpha; width and height receive its size.
    std::vector<uint8_t> grab(Rect area, int& width, int& height) const;
    // The composed pixels of a screen rectangle in place, without a copy
    // (see Port::readRows); false when nothing of it is on the screen.
    bool readPixels(Rect area,
                    const std::function<void(const uint8_t* topLeft, int rowBytes, int width, int height)>& read) const;
    uint64_t compositions() const;

    // The mouse pointer. Cursor pictures are registered by number (again to
    // replace one) and made into SDL cursors when first shown; showCursor
    // shows a registered one (false for a number never registered, the
    // pointer then unchanged), setArrowCursor the system's arrow.
    void registerCursor(int number, const CursorPicture& picture);
    bool showCursor(int number);
    void setArrowCursor();
    // The number of the cursor shown, -1 for the system's arrow; and the
    // picture registered under a number (null for none).
    int shownCursor() const;
    const CursorPicture* cursorPicture(int number) const;
    // Whether SDL shows the cursor asked for (false without a window, or on
    // a video driver without a pointer, such as the offscreen one).
    bool sdlShowsCursor() const;
    // The system clipboard's text, in Mac Roman (converted from and to UTF-8);
    // false or empty when there is none or the display has no clipboard.
    bool setClipboardText(const std::string& macRoman);
    std::string clipboardText() const;

    // Asks the window manager to bring the screen window to the front.
    void raise();

    // The alert sound: a brief flash of the screen window (there is no sound).
    void beep();

    // Facts of the display the window is on.
    int displayCount() const;
    double dotsPerInch() const; // 72 when SDL cannot tell
    int pixelDepth() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace host
