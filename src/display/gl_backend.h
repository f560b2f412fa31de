// The frame of every 3-D repaint: an OpenGL context for each drawing window
// that renders into a frame buffer of the window's size, the viewport, the
// projection and the camera of a view, the lights, the background (plain
// colour, picture or gradient) and the user clip planes; at the end of the
// frame the picture is copied into the window's 3D image, which the screen
// shows under the window's 2D overlay. Everything drawn in 3-D is drawn
// between Init3DDraw (SYS_3DRepaint code 1) and End3DDraw (code 2).
#pragma once

#include "base/draw_records.h"

class EntData;
class ViewClass;

// Initialises the layer at start-up: 3-D drawing counts as available
// (globals' gl3DAvailable 1) and the OpenGL context is made on first use,
// by a shaded view or a 3-D drawing; the wireframe of the start needs none.
// 1, or 0 without globals.
short SYS_3DLibInit(ViewClass* view);
// Makes the context on the view now, unless that was tried already: 1 when
// 3-D drawing is available for the rest of the run, else 0 (and
// gl3DAvailable then 0 too).
short SYS_3DLibStart(ViewClass* view);
// Whether the context has been made (SYS_3DLibStart tried and succeeded).
bool SYS_3DLibStarted();
// Releases every context and frame buffer; 1.
short SYS_3DLibExit();
// Code 1 begins a frame (its result is Init3DDraw's), 2 ends it; every
// other code answers 1. 0 while 3-D drawing is not available.
short SYS_3DRepaint(short code, ViewClass* view, short mode);
// Begins a frame of the current window for the view in a render mode
// (1 wireframe, 2 flat, 3 to 6 Gouraud and Phong, 7 and 8 hidden, 9 the
// analysis pass, 16 the start-up frame): 1 when the frame is ready.
short Init3DDraw(ViewClass* view, short mode);
// Copies the frame (the clip rectangle only, while one is set) into the
// window.
void End3DDraw();

// Restricts 3-D drawing to a rectangle of window pixels; left -1 removes it.
void SYS_Set3DWindowClip(short left, short top, short right, short bottom);
// User clip planes a x + b y + c z + d = 0 in model space, slots 0 to 5.
// Status 0 resets every slot; otherwise equation goes into slot index (an
// index outside 0 to 5 is ignored) and is switched on at the next begin.
void SYS_SetClipEquation(long index, const double* equation, short status);
// Entities keep no compiled display lists here: nothing to release.
void SYS_DeleteList(EntData* entity);
// Paints the viewport with a vertical gradient from bottom to top.
void DrawGradientBackground(RGB8 top, RGB8 bottom);

// The near and far distances of the frame's projection.
extern double gFore, gAft;
// The part of the view box a clipped frame shows, as fractions 0..1.
extern double minxPR, minyPR, maxxPR, maxyPR;

// What the frame asks of the preferences, the pictures and the lights above
// this folder (the background's colours come from the colour preferences).
// Empty slots: no picture, one light at the eye.
struct FrameHooks {
    // Draws the background picture over the whole frame when one is enabled
    // and set: 1 drawn, 0 none enabled or set, -1 set but it failed to load.
    short (*drawBackgroundImage)() = nullptr;
    // Switches the display lights on.
    void (*setLights)(short on) = nullptr;
};
FrameHooks& SYS_3DFrameHooks();

// For tests: how many drawing contexts exist, and how many were made since
// the start of the run.
int SYS_3DContextCount();
int SYS_3DContextsMade();
