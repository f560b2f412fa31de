// A picture written as an Encapsulated PostScript file of one point a pixel
// (cairo's PostScript surface in EPS mode), as the renderer's EPS files are.
#pragma once

#include <cstdint>
#include <cstdio>

namespace host {

// Rows from the top of bytesPerRow bytes, pixels of red, green, blue (3
// bytes) or red, green, blue and an ignored fourth (4 bytes). The title and
// the copyright (may be null or empty) become the file's "%%Title" and
// "%%Copyright" comments. False when the picture is bad or the stream does
// not take the file.
bool writeEpsImage(std::FILE* stream, const uint8_t* rows, int width, int height, int bytesPerRow, int bytesPerPixel,
                   const char* title, const char* copyright);

} // namespace host
