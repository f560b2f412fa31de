// Our own raw picture format ("lwi"): a header of 24 bytes, little-endian,
//   "KLWI", version (16 bits, 1), bits per pixel (16 bits: 8, 24 or 32),
//   width, height (32 bits each, 1 to kMaxImageSide),
//   description length, copyright length (32 bits each, at most 65535),
// then the two texts and the rows from the top, each width x bits / 8 bytes
// without padding, and nothing after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render_engine/render_engine.h"

namespace engine {

constexpr size_t kLwiHeaderBytes = 24;
constexpr size_t kLwiMaxText = 65535;
// The most pixel bytes a picture holds (and a file may carry).
constexpr size_t kLwiMaxPixelBytes = size_t(1) << 30;

struct LwiPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    std::string description;
    std::string copyright;
    std::vector<uint8_t> pixels;  // unpadded rows from the top
};

enum class LwiRead { kRead, kOtherFormat, kDamaged };

inline size_t lwiRowBytes(int width, int bitsPerPixel) { return size_t(width) * size_t(bitsPerPixel / 8); }

// Every count is checked against the format's limits and the bytes there
// are; a file that does not start with the mark is of another format.
LwiRead lwiParse(const uint8_t* bytes, size_t size, LwiPicture& picture, std::string* reason);
LwiRead lwiReadFile(const char* path, LwiPicture& picture, std::string* reason);
// Writes the rows (any padding dropped) with the texts; false when the
// stream does not take them.
bool lwiWrite(std::FILE* stream, const ImageRows& image, const char* description, const char* copyright);

}  // namespace engine
