// Bitmaps as three colour planes (red, green, blue; one byte a pixel, rows
// from the top), each with a signed length: n >= 0 means n bytes of
// run-length pairs (count 1-255, value), -n means n raw bytes. Conversion
// between planes and pictures or images, and off-screen worlds for drawing
// that is copied to the screen afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "host/geometry.h"
#include "platform/quartz.h"

namespace host {
class Port;
}

// Encodes a plane of n bytes from SafeMalloc. Returns the buffer to keep:
// the encoded one (the input is freed) with length = its size, or the input
// itself with length -n when encoding would not make it smaller.
uint8_t* RunLengthEncode(uint8_t* data, long n, long* lengthOut);
// Writes a plane of the given signed length into one component of pixels
// (bytesPerPixel apart) of a bitmap of pixelCount pixels. Damaged data (runs
// or raw bytes beyond pixelCount, an odd or negative-run encoding, counts of
// 0) is refused with 0 before anything is written; 1 when done.
short RunLengthDecode(const uint8_t* plane, long length, uint8_t* pixels, long pixelCount, int bytesPerPixel,
                      int component);

short SYS_PictToRGB(PicHandle* picture, uint8_t** red, uint8_t** green, uint8_t** blue, long* redLength,
                    long* greenLength, long* blueLength, void* entity, bool compress);
// The older form of SYS_PictToRGB, with the same output.
short SYS_PictToRGB__OLD_CANBEDELETED(PicHandle* picture, uint8_t** red, uint8_t** green, uint8_t** blue,
                                      long* redLength, long* greenLength, long* blueLength, void* entity, bool compress);
short SYS_CGImageRefToRGB(CGImageRef* image, uint8_t** red, uint8_t** green, uint8_t** blue, long* redLength,
                          long* greenLength, long* blueLength, void* entity, bool compress);
// The planes of a bitmap of 4-byte pixels given straight, without a display
// image between: rows from the last to the first when `bottomUp` (the order
// of a display image made from pixels stored bottom row first).
short SYS_PixelsToRGB(const uint8_t* pixels, int width, int height, int bytesPerRow, bool bottomUp, uint8_t** red,
                      uint8_t** green, uint8_t** blue, long* redLength, long* greenLength, long* blueLength,
                      bool compress);
// A picture of (width - 1) x (height - 1) pixels from planes of width x height.
short SYS_RGBToPict(const uint8_t* red, const uint8_t* green, const uint8_t* blue, long redLength, long greenLength,
                    long blueLength, int width, int height, PicHandle* picture, long* size, bool storedForm);
short SYS_RGBToCGImageRef(const uint8_t* red, const uint8_t* green, const uint8_t* blue, long redLength,
                          long greenLength, long blueLength, int width, int height, CGImageRef* image, void* unused,
                          bool storedForm);
void SYS_GetPictSizes(PicHandle picture, int* width, int* height);
void SYS_GetCGImageSizes(CGImageRef image, int* width, int* height);

// An off-screen drawing world: a port of its own.
struct OffscreenWorld {
    std::unique_ptr<host::Port> port;
    ~OffscreenWorld();
};
using GWorldPtr = OffscreenWorld*;
void DisposeGWorld(GWorldPtr world);

// With a picture, width and height become its frame size + 1; the rectangle
// becomes (0, 0, width - 1, height - 1); a new world of that rectangle.
GWorldPtr PictGWorld(PicHandle picture, host::Rect* rect, int* width, int* height);
// Remembers the current port and makes a new world current (black on white).
GWorldPtr SYS_MakeOffscreen(int width, int height);
// Back to the remembered port; copies the world into the rectangle and
// disposes of it.
short SYS_BitBltGWorld(GWorldPtr world, short x1, short y1, short x2, short y2);
short SYS_StretchBltGWorld(GWorldPtr world, short x, short y, short sourceWidth, short sourceHeight, short targetWidth,
                           short targetHeight);
short SYS_DoubleBuffer(GWorldPtr* world, void* unused, short operation);

void SYS_SaveScreen(host::Rect area, void* saved);
void SYS_RestoreScreen(host::Rect area, void* saved);
short SYS_SaveWindow(short windowId, void* saved);
short SYS_RestoreWindow(short windowId, void* saved);
