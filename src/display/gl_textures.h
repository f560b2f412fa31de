// Textures of pictures and pixel rectangles: upload of red, green, blue,
// alpha pixels (a single level when the implementation takes the size, else
// mipmaps), a textured quadrilateral cut by the alpha test, a screen overlay,
// pixels drawn straight into the back buffer, and deletion. Like the rest of
// the drawing layer every call does nothing (answers 0) without a context.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

// A new texture name; 0 without a context.
uint32_t SYS_GlNewTexture();
// Whether the name names a texture; binds it when it does.
bool SYS_GlBindTexture(uint32_t name);
// Binds the name and sets linear filters and repeat wrapping.
bool SYS_GlPrepareTexture(uint32_t name);
// Uploads w x h pixels into the bound texture: as its one level when the
// proxy test accepts the size and `singleLevel` is asked, else as mipmaps.
// 1 done, 0 when the mipmaps could not be built (or no context).
short SYS_GlUploadTexture(int w, int h, const uint8_t* rgba, bool singleLevel);
// Draws the bound texture over the quadrilateral p0, p3, p1, p2 (texture
// corners (0, t), (s, t), (s, 0), (0, 0)) with the alpha test passing alpha
// above 0.5, depth writing on and blending off for the duration.
void SYS_GlDrawTexturedQuad(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& normal,
                            double s, double t);
// The same as a unit square at (x, y) of an orthographic projection over
// the fractions (left, right, bottom, top) of the view.
void SYS_GlDrawTexturedOverlay(double x, double y, double s, double t, double left, double right, double bottom,
                               double top);
// Draws w x h pixels into the frame being drawn at raster position (0, rasterY)
// of a projection of 0..w by 0..h.
void SYS_GlDrawPixelRect(int w, int h, const uint8_t* rgba, int rasterY);
void SYS_GlDeleteTexture(uint32_t name);
// A line loop through the points (the outline of a highlighted picture).
void SYS_GlLineLoop(const Pt3D* points, int n);
