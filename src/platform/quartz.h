// Images, bitmap contexts and pictures of the drawing layer, and drawing
// images and text into the current port. An image is 4-byte pixels (red,
// green, blue, then an ignored or alpha byte), row 0 the top row. A picture
// is recorded drawing with a stored frame, as legacy pictures carry one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/geometry.h"

namespace host {
class Picture;
class Port;
}

// Called with the caller's data when an image made over it is released.
using ImageReleaseCallback = void (*)(void* info, const void* data, size_t size);

struct Q2DImage {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    const uint8_t* pixels = nullptr;    // the pixels: owned below, or the caller's
    std::vector<uint8_t> owned;
    ImageReleaseCallback release = nullptr;
    void* releaseInfo = nullptr;
};
using CGImageRef = Q2DImage*;
void Q2D_ReleaseImage(CGImageRef image);

// A bitmap context: a pixel buffer of width x height 4-byte pixels.
struct Q2DBitmapContext {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    uint8_t* data = nullptr;
    bool premultiplied = false;
};
using CGContextRef = Q2DBitmapContext*;

// A context and the buffer behind it, owned by whoever made it; released only
// by ReleaseGraphDrawHandle.
struct GraphDrawRecord {
    CGContextRef context = nullptr;
    uint8_t* buffer = nullptr;
};
using GRAPHICSDRAWINGHANDLE = GraphDrawRecord*;

// The platform's parameter error.
constexpr short kParamErr = -50;
// The drawing error of a picture that cannot be rendered.
constexpr short kPictureRenderErr = -145;

// A legacy picture: its stored size and frame (top, left, bottom, right)
// beside the recorded drawing, whose own frame is the picture's bounds.
struct PictureData {
    long storedSize = 0;
    short frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
    std::unique_ptr<host::Picture> picture;
    ~PictureData();
};
using PicHandle = PictureData*;
// A picture handle of a recorded picture, its stored frame its bounds.
PicHandle Q2D_NewPicHandle(std::unique_ptr<host::Picture> picture);
void Q2D_KillPicture(PicHandle picture);
// The frame's width and height.
int Q2D_PictureWidth(PicHandle picture);
int Q2D_PictureHeight(PicHandle picture);

// Colour-space names.
constexpr int kGenericRGBColorSpace = 1;
constexpr int kUserRGBColorSpace = 2;

short CreateCGContext(GRAPHICSDRAWINGHANDLE* handle, int width, int height, int colourSpace, int bytesPerPixel);
short CreateCGContextFromCGImageRef(CGContextRef* context, GRAPHICSDRAWINGHANDLE* handle, CGImageRef image,
                                    int colourSpace, int bytesPerPixel);
CGContextRef CreateContextFromRGBA32Bitmap(GRAPHICSDRAWINGHANDLE* handle, int height, int width, int colourSpace,
                                           int bytesPerPixel);
short ReleaseGraphDrawHandle(GRAPHICSDRAWINGHANDLE* handle);
// An independent image copied from rows of width x 4 bytes.
CGImageRef CreateCGImageFromRGBABitmap(int width, int height, const uint8_t* data);
// An image over the caller's data; the callback gets the data on release.
CGImageRef CreateCGImageFromRGBA32Bitmap(int width, int height, const uint8_t* data, int bytesPerRow,
                                         ImageReleaseCallback release);
void DataProviderReleaseDataCallbackCGImage(void* info, const void* data, size_t size);
// An image of a bitmap context's pixels (a copy).
CGImageRef Q2D_ImageFromContext(CGContextRef context);

short PreparePicHandleForiMac(PicHandle& picture);
short PreparePicHandleForiMac_internal(PicHandle* picture);
short CreateCGContextFromPicHandle(CGContextRef* context, GRAPHICSDRAWINGHANDLE* handle, PicHandle picture,
                                   int colourSpace, int bytesPerPixel);
CGImageRef CreateCGImageFromPicHandle(GRAPHICSDRAWINGHANDLE* handle, PicHandle picture, int colourSpace,
                                      int bytesPerPixel);
// A picture of an image, drawn at the image's size.
PicHandle Q2D_CGImageRefToPict(CGImageRef image);
// Draws the picture into the current port at a rectangle of Quartz units
// (origin bottom-left of the port); true when it was drawn.
bool G2D_QDDrawPictureWithRect(PicHandle picture, double x, double y, double width, double height);

// Draws a bitmap context's pixels over the whole bounds of a port (the
// current port stays current).
void Quartz2DDrawContentToWindowPort(CGContextRef context, host::Port* port);

// Draws the image scaled to (x2 - x1) x (y2 - y1) over columns x1 - 1 to
// x2 - 2 and rows y1 to y2 - 1 of the current port, clipped to its clip.
void G2D_DrawCGImage(short x1, short y1, short x2, short y2, CGImageRef image);
// Draws a Mac Roman text with the port's font, size, face and foreground
// colour, its baseline starting at (x, y); 1, or 0 without a port.
short Q2D_DrawText(short x, short y, const char* text);
// End-point correction of one-pixel lines.
void InternalQ2D_CorectCoords(short* x1, short* y1, short* x2, short* y2);

// A rectangle in Quartz units (points): the lower-left corner and the size.
struct Q2DRect {
    double x = 0, y = 0, width = 0, height = 0;
};
// The largest PDF document read here.
constexpr size_t kMaxPdfBytes = 64u << 20;
// Opens PDF data and reports page 1's box (its media box, or its crop box
// when the page is cut) in `box`; with a context, draws page 1 into it at one
// pixel a point, the page's lower-left corner at the context's lower-left
// corner. 1 done, 0 when the data is not a readable PDF with a page.
short Q2D_DrawPDFDataToContext(CGContextRef context, const uint8_t* pdf, size_t size, Q2DRect& box);
// Renders page 1 at its size (whole pixels, rounded up) into a new image of
// premultiplied pixels over transparency, and reports its box; 0 with a null
// image for data that cannot be read, a page without area, or a page too
// large for a bitmap.
short Q2D_DrawPDFDataToCGImage(CGImageRef* image, const uint8_t* pdf, size_t size, Q2DRect& box);
// A copy of the image in which every pixel of the colour of the pixel at
// (x, y), within 4 per component, is transparent; null for a point outside
// the image.
CGImageRef CreateMaskedImageOnPixel(CGImageRef image, int x, int y);
