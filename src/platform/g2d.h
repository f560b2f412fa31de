// The program's procedural 2D drawing: lines, boxes, shapes, polygons, text
// and numbers, pens, patterns and colours, point markers, pictures and icons,
// the marquee and the drag outline of a torn-off palette. Everything draws
// into the current port (DRAW_CurrentPort) in its local coordinates (16-bit
// pixels, y downwards). In hard-copy mode pen widths and text sizes scale and
// white turns black; while the 3-D drawing flag is set most drawing is
// skipped and colours go to the OpenGL layer.
#pragma once

#include <array>
#include <cstdint>

#include "base/draw_records.h"
#include "platform/quartz.h"

struct Point2Struct {
    short x = 0;
    short y = 0;
};

constexpr int kPatternCount = 40;
constexpr int pictQty = 100;
using PatternBits = std::array<uint8_t, 8>;

extern short gPenWidth;
extern std::array<PatternBits, kPatternCount> gPatterns;
extern PatternBits gPatWhite, gPatBlack, gPatGrey;
extern PicHandle pictHandles[pictQty];

// Lines, shapes and markers.
void G2D_MoveTo(short x, short y);
void G2D_LineTo(short x, short y);
// G2D_LineTo to each of the n points in turn, handed to the port at once.
void G2D_LinesTo(const short* x, const short* y, long n);
void G2D_line2d(short x1, short y1, short x2, short y2);
void G2D_box(short x1, short y1, short x2, short y2);
void G2D_rect(short mode, short x1, short y1, short x2, short y2, short pattern);
void G2D_oval(short mode, short x1, short y1, short x2, short y2, short pattern);
void G2D_rndRect(short mode, short x1, short y1, short x2, short y2, short corner, short pattern);
void G2D_Arc(short x1, short y1, short x2, short y2, Point2Struct start, double sweep);
void G2D_DrawPoly(short pattern, long count, const short* x, const short* y, short mode);
void G2D_DrawTriangle(RGB8 colour, short x1, short y1, short x2, short y2, short x3, short y3);
void G2D_StripLine(short x1, short y1, short x2, short y2);
void G2D_showpnt(short x, short y);
void G2D_hilite_pt(short x, short y, short mode);
// A marker bitmap: byte 0 bit 7 = large form, bits 0-6 the hot spot's x;
// byte 1 its y; small form: 8 rows from byte 2; large form: width and
// height in bytes 2 and 3, rows of (width + 15) / 8 bytes from byte 4.
void G2D_SnapPtDraw(short x, short y, const uint8_t* marker, short mode);
short G2D_setpixel(short x, short y, long red, long green, long blue);
void G2D_WinClip(short x1, short y1, short x2, short y2);

// Text and numbers (Mac Roman; cut at 254 characters).
void G2D_writes(short x, short y, const char* text);
void G2D_writesATSU(short x, short y, const char* text);
void G2D_DrawTextXOR(short x, short y, const char* text, short bold);
void G2D_writei(short x, short y, long value, short width);
void G2D_writer(short x, short y, double value, short width, short precision);
void G2D_writee(short x, short y, double value);
short G2D_getstrwidth(const char* text, short* height = nullptr);
short G2D_getstrwidth(TextData style, const char* text, short* height = nullptr);
void SYS_SetFont(short font, short size, short style);
void G2D_setcurfont();
void G2D_setsysfont();

// Pens, patterns and colours.
short G2D_PenWidth(short width);
void G2D_pendrawmode(short mode, short width, short pattern);
void G2D_SetPenPattern(short pattern);
void G2D_setcolor(short index);
void G2D_setRGBcolor(RGB8 colour);
// Saves the colour last set and sets a new one (null: only saves); pop
// restores the colour saved last. The caller's record is left alone.
void G2D_pushRGBcolor(const RGB8* colour);
void G2D_popRGBcolor();
void G2D_SetBackGroundColor(short windowId, RGB8 colour);
RGB8 G2D_SetGlobalBGColor(RGB8 colour);
RGB8 G2D_GetShadeColor(uint8_t shade, RGB8* out = nullptr);
void G2D_IndexToRGB(long index, RGB8* out);
short G2D_PickColor(short* index, RGB8* colour, unsigned value, void* dialog);
// The colour last given to G2D_setRGBcolor.
RGB8 G2D_LastRGBColor();

// Pictures and icons.
void G2D_drawpicture(short kind, short x1, short y1, short x2, short y2, long id, bool centre);
void G2D_drawicon(short x1, short y1, short x2, short y2, short iconId);
void G2D_initpatterns();

// Interaction.
void G2D_TrackMarquee(short x, short y, short* xOut, short* yOut);
void G2D_tearoff(short paletteId, short* x, short* y, short width, short height);
short G2D_DragWindow(void* window, short x, short y);
short SYS_SaveScreenShot(const char* fileName, short flags);

// Colour component conversion: 8 bits to 16 and back.
uint16_t G2D_To16(uint8_t v);
uint8_t G2D_To8(uint16_t w);
