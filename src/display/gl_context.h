// The OpenGL contexts of the drawing windows (only the frame code uses
// this): one EGL context per window, all sharing their objects with one
// root context, each rendering into a frame buffer object of its window's
// size. EGL's surfaceless platform needs no display server, so the same
// code draws under X and headless.
#pragma once

#include <cstdint>
#include <vector>

namespace gl_context {

// Makes the display and the root context once; false when OpenGL cannot
// be had (then never again asked).
bool available();
// Makes the window's context current with a frame buffer of the size,
// making the context or remaking the buffer when needed (*fresh then set);
// false when that fails. The key is the window's identity.
bool bind(const void* window, int width, int height, bool* fresh);
// Whether a context is current, and extension functions by name.
bool current();
void* procAddress(const char* name);
// Reads rows of width x height pixels (red, green, blue, alpha) from the
// bound frame buffer, the rectangle's top-left corner at window pixel
// (x, y); the rows come bottom row first, as OpenGL keeps them.
bool readPixels(int x, int y, int width, int height, int frameHeight, std::vector<uint8_t>& out);
// The same rectangle read straight into an image whose rows run from the
// top, rowPixels pixels apart, `topLeft` its top-left pixel: the rows are
// turned over as they are read (GL_MESA_pack_invert), with no copy after.
// False, with nothing written, where the implementation cannot do that or
// the read fails.
bool readPixelsTopDown(int x, int y, int width, int height, int frameHeight, uint8_t* topLeft, int rowPixels);
// Drops the contexts of windows the predicate says are gone.
void sweep(bool (*alive)(const void* window));
// Releases every context, the root included.
void releaseAll();

int contextCount();
int contextsMade();

} // namespace gl_context
