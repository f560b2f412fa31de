// CBmpRead: the program's reader of Windows and OS/2 bitmap files (".bmp")
// into a plain pixel buffer, top row first, without row padding: 3 bytes a
// pixel (red, green, blue), 4 for 32-bit files (with alpha), or 1 (a grey
// level) for an image whose palette is grey.
//
// Read: the 12-byte OS/2 header, the 40-byte Windows header and its later
// 108- and 124-byte forms (their first 40 bytes), bottom-up and top-down
// rows, 1, 4 and 8 bits with a palette (uncompressed, RLE4, RLE8), 16, 24
// and 32 bits. Every size is checked against the file with overflow-safe
// arithmetic before anything is allocated; run-length deltas and runs are
// clipped to the image; a palette index beyond the file's palette reads
// black. Nothing is read or written outside a buffer.
#pragma once

#include <cstdint>
#include <vector>

class CBmpRead {
public:
    // No side may exceed this unless the caller asks for less.
    static constexpr int32_t kMaxSide = 32768;

    CBmpRead() = default;
    explicit CBmpRead(const char* path, int32_t maxSide = kMaxSide);
    ~CBmpRead();
    CBmpRead(const CBmpRead&) = delete;
    CBmpRead& operator=(const CBmpRead&) = delete;

    // Loads the file in place of the image held; a refused file leaves the
    // earlier image as it was. Non-zero when an image is held afterwards
    // from this file. A run-length file that ends early keeps the rows
    // decoded (the rest black); an uncompressed file shorter than its rows
    // is refused.
    int LoadImageFile(const char* path, int32_t maxSide = kMaxSide);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Planes() const { return planes; }
    bool IsValid() const { return !buffer.empty() && width > 0 && height > 0 && planes > 0; }
    // Whether every row of the last loaded image was in the file.
    bool IsComplete() const { return complete; }
    // Row 0 is the top row; 0 with the outputs untouched outside the image.
    int GetRGB(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g, unsigned char& b) const;
    // As GetRGB with the alpha of 32-bit images (255 for the others).
    int GetRGBA(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g, unsigned char& b,
                unsigned char& a) const;
    const std::vector<uint8_t>& Pixels() const { return buffer; }

private:
    std::vector<uint8_t> buffer;
    int32_t width = 0;
    int32_t height = 0;
    int32_t planes = 0;
    bool complete = false;
};
