// Mouse strokes: a gesture drawn with the button held while the Command key
// is down, reduced to a 32-bit code. The high 16 bits are the start cell (1
// to 9) of a 3 by 3 grid laid over the gesture; the low 16 bits add up the
// grid lines crossed, one hexadecimal digit per line (0x1 left, 0x10 top,
// 0x100 right, 0x1000 bottom). Nine codes have their own meaning; every
// other code runs the shortcut store's command that holds it.
#pragma once

#include <string>

constexpr short kStrokeMaxPoints = 255;
constexpr unsigned kStrokeTap = 0x50000;           // never left the middle cell
constexpr unsigned kStrokeZoomIn = 0x11111;        // top-left to bottom-right
constexpr unsigned kStrokeZoomOut = 0x31111;       // top-right to bottom-left
constexpr unsigned kStrokePreviousA = 0x71111;     // bottom-left to top-right
constexpr unsigned kStrokePreviousB = 0x91111;     // bottom-right to top-left
constexpr unsigned kStrokeLineRight = 0x40101;     // horizontal, left to right
constexpr unsigned kStrokeLineLeft = 0x60101;      // horizontal, right to left
constexpr unsigned kStrokeLineDown = 0x21010;      // vertical, top to bottom
constexpr unsigned kStrokeLineUp = 0x81010;        // vertical, bottom to top

// The code of recorded window points (y down); count >= 1.
unsigned STROKE_Encode(const short (*points)[2], short count);

// Tracks one gesture from the event stream while the Command key is held:
// 1 with the first and last points (x, y) and the code; 1 with the outputs
// untouched when a button state of 3 or a Control-click cut it off; 0 when
// it ended without a gesture (the Command key released or a new tool
// chosen first, or no point recorded). Writes the gesture's sample file.
short STROKE_TrackStroke(short* start, short* end, long* code);
// Runs a code: the built-in gestures, else HandleStroke.
void STROKE_ProcessCode(short* start, short* end, long code);
// The shortcut manager when it is open (it offers the code to the selected
// command), else the store's command that holds the code.
short HandleStroke(unsigned code);

// The sample file of a code: "Environ/Strokes/<code>" of the user folder.
std::string STROKE_SampleFile(unsigned code);
// Writes the sample file of a code (replacing an earlier one whole).
void STROKE_WriteSample(unsigned code, const short (*points)[2], short count);
// Reads a sample file's points (at most `capacity`, and never more than the
// file holds); -1 when it cannot be read.
int STROKE_ReadSample(const std::string& path, short (*points)[2], int capacity);

// What strokes run in the folders above: the construction line through the
// snapped start point (axis 1 the plane's X axis, 2 its Y axis), and the
// zoom of the drawing view being edited to its content (Control with the
// characters 6, 27 or 29 while a stroke is tracked).
struct StrokeHooks {
    void (*strokeLine)(short axis, short* start, short* end) = nullptr;
    void (*zoomAuxView)() = nullptr;
};
StrokeHooks& STROKE_Hooks();
