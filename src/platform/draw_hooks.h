// What the 2D drawing layer reaches above it, installed by the higher folders
// at start-up (the views, the colour table, the OpenGL layer), and the
// current drawing port that the window layer selects. An empty hook does the
// least: no colour table gives black, no OpenGL layer drops 3D colours.
#pragma once

#include "base/draw_records.h"

namespace host {
class Port;
}
struct PictureData;
struct Q2DImage;

struct PlatformDrawHooks {
    // The colour of a colour index of the document's colour table; false when
    // there is no table or no such index.
    bool (*colorOfIndex)(short index, RGB8* colour) = nullptr;
    // The screen's pixel depth from the render settings; 0 while there are no
    // render settings (1 is a monochrome screen).
    short (*screenDepth)() = nullptr;
    // The OpenGL colour while the 3-D drawing flag is set.
    short (*set3DColor)(const RGB8* colour) = nullptr;
    // Makes the window of a program window id current and selects its port.
    void (*setCurrentWindow)(short id, short mode) = nullptr;

    // Resources of the application: a picture by resource id (kept by the
    // resource holder) and an icon's image; null when there is none.
    PictureData* (*pictureResource)(short id) = nullptr;
    Q2DImage* (*iconResource)(short id) = nullptr;
    // The colour picker: starts from colour, shows the prompt; true with the
    // chosen colour when the user confirms.
    bool (*pickColor)(RGB8* colour, const char* prompt) = nullptr;

    // Mouse tracking of the marquee: false once the button is up; otherwise
    // the mouse in the current window's local coordinates, and whether it is
    // over the current window.
    bool (*trackMouse)(short* x, short* y, bool* overCurrentWindow) = nullptr;
    // Ticks of 1/60 s.
    unsigned long (*tickCount)() = nullptr;
    // The journal's replay delay off (true) and back (false).
    void (*journalNoDelay)(bool on) = nullptr;
    // Clears the event pump's button state.
    void (*clearButtonHit)() = nullptr;

    // Tear-off palettes: lets the user drag a plain box window of the given
    // screen rectangle; false when it cannot be made, else its new top-left.
    // Empty: the platform's own plain box, dragged on its screen.
    bool (*dragBoxWindow)(short left, short top, short right, short bottom, short* newLeft, short* newTop) = nullptr;
    // Snaps a palette position to the screen's edges and the other palettes.
    void (*snapToPosition)(short paletteId, short* x, short* y, short width, short height) = nullptr;
    // The height of a window's title bar.
    short (*titleBarHeight)() = nullptr;
};

PlatformDrawHooks& PLATFORM_DrawHooks();

// The port that drawing goes to: a window's port, an off-screen port, a
// picture recorder or a printer page. The window layer sets it when a window
// becomes current; null draws nothing.
host::Port* DRAW_CurrentPort();
void DRAW_SetCurrentPort(host::Port* port);
