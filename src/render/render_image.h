// The photorenderer's image of a picture or of a rendered view: sizing,
// reading, saving, pixel access and drawing into windows and dialogs; and
// the writers that the renderer's file and window drivers use.
#pragma once

#include "platform/platform_types.h"

namespace engine {
struct Image;
}
class EntData;
class PictClass;
class qozDialog;
struct RGB8;
struct RGBFloat;
struct PictRenderImage;

// Holds one library image (none while empty). Pixel (x, y) is at the image's
// data + y x bytes per row + x x bytes per pixel, row 0 at the top; 24-bit
// pixels are red, green, blue, 32-bit ones add a fourth byte, an 8-bit pixel
// is one value, read as red.
class qozRenderImage {
public:
    qozRenderImage() = default;
    // SetWdHt(width, height).
    qozRenderImage(unsigned width, unsigned height);
    // ReadFromFile(file).
    explicit qozRenderImage(const char* file);
    // The rectangle's size (right - left + 1 by bottom - top + 1, inclusive);
    // empty when right < left or bottom < top.
    explicit qozRenderImage(const qozRect& rect);
    // The library image of a picture entity. Pictures do not hand their
    // pixels to the renderer yet: the image is none, and a textured
    // rectangle shows its material's own colour.
    explicit qozRenderImage(const EntData*) {}
    qozRenderImage(const qozRenderImage& other);
    // Copies the other's pixels (and its size, format and source name); an
    // empty image makes this one empty.
    qozRenderImage& operator=(const qozRenderImage& other);
    ~qozRenderImage();

    // Gives the image the size with black pixels of the bits per pixel (8,
    // 24 or 32); a side of 0 keeps a library image without pixels. 1 when a
    // library image exists afterwards, 0 when the pixels could not be had
    // (the image is then empty).
    int SetWdHt(unsigned width, unsigned height, int bitsPerPixel = 24);
    void Reset();
    // 1 when the file (looked for along the renderer's image search paths)
    // was read; the image is empty otherwise.
    int ReadFromFile(const char* name);
    // Writes the renderer's own image format; the status of the write, 0
    // when done.
    int SaveToFile(const char* name) const;
    // A library image of non-zero width and height.
    bool IsValid() const;
    unsigned Width() const;
    unsigned Height() const;
    engine::Image* GetSysImagePtr() const { return image; }
    engine::Image* GetImage() const { return image; }

    // 1 when the pixel was read or written; 0 for an empty image or a pixel
    // outside it (nothing is written then). The short forms take their
    // values modulo 256.
    int GetRGB(unsigned x, unsigned y, RGB8& colour) const;
    int GetRGB(unsigned x, unsigned y, short& red, short& green, short& blue) const;
    int GetRGB(unsigned x, unsigned y, RGBFloat& colour) const;
    int SetRGB(unsigned x, unsigned y, const RGB8& colour);
    int SetRGB(unsigned x, unsigned y, short red, short green, short blue);
    int SetRGB(unsigned x, unsigned y, const RGBFloat& colour);

    // Draw the image with its top-left at the rectangle's top-left: into the
    // dialog's port, or into the window of the id (0 when it has none). The
    // transparent forms draw the same. They return 0.
    short BltToDlg(qozDialog& dialog, const qozRect& rect, short mode);
    short BltToDlgTransp(qozDialog& dialog, const qozRect& rect, short mode);
    short BltToWinId(short windowId, const qozRect& rect, short mode);
    short BltToWinIdTransp(short windowId, const qozRect& rect, short mode);

private:
    engine::Image* image = nullptr;
};

// Draws the image into the port of a system window (a WindowRef; nothing for
// 0 or an empty image), rows at a time; returns 0.
short _BltToSysWin(const qozRenderImage& image, long systemWindow, const qozRect& rect, short mode, short transparent);

// Draws an image stretched into the rectangle of the current port: a
// library image, or in the edition that hands photorendering to the render
// service a picture (PictClass, rows stored from the bottom). Null draws
// nothing.
void RND2_ImageOnScreen(void* image, unsigned x, unsigned y, unsigned width, unsigned height);

// Draws the area of a picture (PictClass, rows stored from the bottom; an
// inclusive rectangle of its pixels, empty for all of them) into the current
// window at the same place, one window pixel a picture pixel from the
// window's top left, as the window driver draws; what lies around the area
// stays as the window showed it. False without a window or pixels.
bool RND2_PictureToWindow(const PictClass& picture, const qozRect& area);

// Writes a library image as an image file of a type through its driver
// (types as the render's image types; any other is BMP); the status, 0 when
// written. The current driver stays current.
int RND2_SaveImageFile(const engine::Image* image, const char* name, unsigned short type);

// The picture module's slots for the renderer's image files: reading one
// (our own format, or any the renderer reads) and writing a picture by
// driver type.
bool RND2_ReadPictImage(const char* path, PictRenderImage* image);
bool RND2_SavePictImage(const char* path, const PictRenderImage& image, short type);

// Hands the renderer its writers: image file types 19 to 22 through the
// picture module, 12 as EPS through the host, and windows through their
// ports.
void RND2_InstallImageWriters();
// Hands the renderer its reader of texture and preview pictures: the
// picture module's.
void RND2_InstallImageReader();
