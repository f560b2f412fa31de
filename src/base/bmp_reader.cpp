// The bitmap file reader.
#include "base/bmp_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Turns a bitmap file into an unpadded pixel buffer. LoadImageFile reads the whole file, checks
// header, palette and sizes, and decodes into a local vector that replaces the held image only at
// the end. Indexed images go through one index a pixel, placed by IndexImage, and then a palette
// lookup; 16, 24 and 32 bit rows are written straight to the output. GetRGB and GetRGBA compute
// offsets from width, height and planes, so these must change together with the buffer.
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
    // 24 would reach the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file's bytes; false for anything but a readable regular file.
bool readWhole(const char* path, std::vector<uint8_t>* out)
{
    struct stat info {};
    if (path == nullptr || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) return false;
    out->resize(size_t(info.st_size));
    // An empty file counts as read; the caller's minimum size refuses it. A short read fails.
    return out->empty() || std::fread(out->data(), 1, out->size(), f.get()) == out->size();
}

struct Header {
    int32_t width = 0;
    int32_t height = 0;  // positive; `topDown` gives the row order
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = 0;
    uint32_t dataOffset = 0;
    uint32_t infoSize = 0;
    uint32_t coloursUsed = 0;
};

// The decoder of palette indices: rows of one index a pixel, top row first.
class IndexImage {
public:
    IndexImage(std::vector<uint8_t>& pixels, const Header& h) : pixels(pixels), h(h) {}
    // The pixel at column x of the row read `fileRow`-th; dropped outside.
    void put(int64_t x, int64_t fileRow, uint8_t value)
    {
        // Run-length runs and deltas may carry x past the right edge; this test is what clips
        // them, so decodeRle needs no check of its own.
        if (x < 0 || x >= h.width || fileRow < 0 || fileRow >= h.height) return;
        // In a bottom-up image of height 10, file row 0 lands in row 9.
        const int64_t row = h.topDown ? fileRow : h.height - 1 - fileRow;
        pixels[size_t(row * h.width + x)] = value;
    }

private:
    std::vector<uint8_t>& pixels;
    const Header& h;
};

// Run-length data; false when it ended before the end-of-bitmap escape.
bool decodeRle(const uint8_t* p, size_t n, const Header& h, IndexImage& image)
{
    const bool four = h.bits == 4;
    size_t at = 0;
    int64_t x = 0, y = 0;
    while (at + 2 <= n) {
        const uint8_t count = p[at], value = p[at + 1];
        at += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its byte, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i, ++x)
                image.put(x, y, four ? uint8_t((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            // The end-of-line escape after the last row also counts as a complete image, so a
            // missing end-of-bitmap escape is accepted there.
            if (++y >= h.height) return true;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 2 > n) return false;
            // The delta is relative to the current position; x is not reset as it is at an end of
            // line.
            x += p[at];
            y += p[at + 1];
            at += 2;
            // A delta past the last row ends the image: nothing more can show.
            if (y >= h.height) return true;
        } else {
            // Literal pixels: in 4-bit data a value of 5 takes 3 bytes, in 8-bit data 5.
            const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (at + bytes > n) return false;
            for (int i = 0; i < value; ++i, ++x) {
                const uint8_t b = p[at + (four ? size_t(i / 2) : size_t(i))];
                image.put(x, y, four ? uint8_t((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            // Literal data is padded to an even length, so 3 bytes advance by 4. This may step one
            // past n, which the loop condition catches.
            at += (bytes + 1) & ~size_t(1);
        }
    }
    return false;
}

}  // namespace

CBmpRead::CBmpRead(const char* path, int32_t maxSide) { LoadImageFile(path, maxSide); }

CBmpRead::~CBmpRead()
{
    buffer.clear();
    width = height = planes = 0;
}

int CBmpRead::LoadImageFile(const char* path, int32_t maxSide)
{
    std::vector<uint8_t> file;
    // 18 bytes reach to the end of the info size field, the last one read before the header length
    // is known.
    if (!readWhole(path, &file) || file.size() < 18 || file[0] != 'B' || file[1] != 'M') return 0;
    const size_t size = file.size();
    Header h;
    h.dataOffset = le32(&file[10]);
    h.infoSize = le32(&file[14]);
    const uint32_t s = h.infoSize;
    // The OS/2 core header, the Windows header in its shorter forms, and
    // its 108- and 124-byte successors (read for their first 40 bytes).
    if (!(s == 12 || (s >= 16 && s <= 64) || s == 108 || s == 124) || 14 + uint64_t(s) > size) return 0;
    const uint8_t* info = &file[14];
    int64_t rawHeight = 0;
    uint16_t planeCount = 0;
    if (s == 12) {
        h.width = le16(info + 4);
        rawHeight = le16(info + 6);
        planeCount = le16(info + 8);
        h.bits = le16(info + 10);
    } else {
        // Fields past the header's own size read as 0.
        uint8_t full[40] = {};
        // A 16-byte header ends just after the bit count, leaving compression and colours used at
        // 0.
        std::memcpy(full, info, s < 40 ? s : 40);
        h.width = int32_t(le32(full + 4));
        rawHeight = int32_t(le32(full + 8));
        planeCount = le16(full + 12);
        h.bits = le16(full + 14);
        h.compression = le32(full + 16);
        h.coloursUsed = le32(full + 32);
    }
    // A negative height marks rows stored top first. The 64-bit value lets even -2147483648 be
    // negated without overflow.
    if (rawHeight < 0 && s != 12) {
        h.topDown = true;
        rawHeight = -rawHeight;
    }
    if (h.width <= 0 || rawHeight <= 0 || planeCount != 1 || h.coloursUsed > 256) return 0;
    if (h.width > maxSide || rawHeight > maxSide) return 0;
    h.height = int32_t(rawHeight);
    const bool indexed = h.bits == 1 || h.bits == 4 || h.bits == 8;
    if (!indexed && h.bits != 16 && h.bits != 24 && h.bits != 32) return 0;
    const bool rle = indexed && h.compression != 0;
    if (rle && h.bits == 1) return 0;

    // The palette between the headers and the pixel data.
    const int entrySize = s == 12 ? 3 : 4;
    // The palette length comes from the gap before the pixel data, not from the colours-used
    // field: offset 1078 with a 40-byte header leaves 1024 bytes, 256 entries.
    const int64_t paletteBytes = int64_t(h.dataOffset) - int64_t(s) - 14;
    if (paletteBytes < 0 || uint64_t(h.dataOffset) > size) return 0;
    const int64_t paletteCount = paletteBytes / entrySize;
    if (paletteCount > 256) return 0;
    uint8_t palette[256][3] = {};
    // One or two entries never count as grey, so a black and white 1-bit image gets three planes.
    bool grey = paletteCount > 2;
    for (int64_t i = 0; i < paletteCount; ++i) {
        const uint8_t* e = &file[size_t(14 + s + i * entrySize)];
        // Entries are stored blue, green, red and are turned round here.
        palette[i][0] = e[2], palette[i][1] = e[1], palette[i][2] = e[0];
        grey = grey && e[0] == e[1] && e[1] == e[2];
    }

    // Sizes in 64 bits: width and height are at most maxSide each, so no
    // product below overflows.
    const uint64_t rowBytes = ((uint64_t(h.width) * h.bits - 1) / 32) * 4 + 4;
    const uint64_t pixelCount = uint64_t(h.width) * uint64_t(h.height);
    const uint64_t dataBytes = size - h.dataOffset;
    // Uncompressed rows must all be in the file. Run-length data of real
    // pictures stays far below 2048 pixels a byte; sizes beyond that are
    // taken for damage rather than allocated.
    if (!rle && rowBytes * uint64_t(h.height) > dataBytes) return 0;
    if (rle && pixelCount > dataBytes * 2048 + uint64_t(h.width)) return 0;

    const int outPlanes = h.bits == 32 ? 4 : (indexed && grey) ? 1 : 3;
    std::vector<uint8_t> out;
    try {
        out.assign(size_t(pixelCount) * size_t(outPlanes), 0);
    } catch (const std::bad_alloc&) {
        return IsValid() ? 1 : 0;
    }
    const uint8_t* data = file.data() + h.dataOffset;
    bool whole = true;
    if (indexed) {
        // Pixels that run-length data skips or never reaches keep index 0 and take the palette's
        // first colour.
        std::vector<uint8_t> indices(size_t(pixelCount), 0);
        IndexImage image(indices, h);
        if (rle) {
            whole = decodeRle(data, size_t(dataBytes), h, image);
        } else {
            const int perByte = 8 / h.bits;
            const uint8_t mask = uint8_t((1 << h.bits) - 1);
            for (int64_t y = 0; y < h.height; ++y) {
                const uint8_t* row = data + y * rowBytes;
                for (int64_t x = 0; x < h.width; ++x) {
                    const uint8_t byte = row[x / perByte];
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
                    const int shift = 8 - h.bits * int(x % perByte + 1);
                    image.put(x, y, uint8_t((byte >> shift) & mask));
                }
            }
        }
        for (uint64_t i = 0; i < pixelCount; ++i) {
            const uint8_t index = indices[i];
            // An index beyond the file's palette reads black.
            const uint8_t* c = index < paletteCount ? palette[index] : palette[0];
            const bool black = index >= paletteCount;
            if (outPlanes == 1) {
                // One channel is enough, as a grey palette has all three equal.
                out[i] = black ? 0 : c[0];
            } else {
                for (int k = 0; k < 3; ++k) out[i * 3 + size_t(k)] = black ? 0 : c[k];
            }
        }
    } else {
        const int bytesPerPixel = h.bits / 8;
        for (int64_t y = 0; y < h.height; ++y) {
            const uint8_t* row = data + y * rowBytes;
            // The same row flip as in IndexImage::put, which these formats bypass.
            const int64_t target = h.topDown ? y : h.height - 1 - y;
            uint8_t* line = out.data() + size_t(target * h.width * outPlanes);
            for (int64_t x = 0; x < h.width; ++x) {
                const uint8_t* p = row + x * bytesPerPixel;
                uint8_t* q = line + x * outPlanes;
                if (h.bits == 16) {
                    const uint16_t v = le16(p);
                    // Five bits a channel, moved up without filling the low bits: the full value
                    // 31 becomes 248, not 255.
                    q[0] = uint8_t(((v >> 10) & 0x1F) << 3);
                    q[1] = uint8_t(((v >> 5) & 0x1F) << 3);
                    q[2] = uint8_t((v & 0x1F) << 3);
                } else {
                    q[0] = p[2], q[1] = p[1], q[2] = p[0];
                    if (h.bits == 32) q[3] = p[3];
                }
            }
        }
    }
    // No earlier step touches the members, so each refusal above leaves the held image intact.
    buffer.swap(out);
    width = h.width;
    height = h.height;
    planes = outPlanes;
    // False only for run-length data that ended early; such an image is still kept and reported as
    // loaded.
    complete = whole;
    return 1;
}

int CBmpRead::GetRGB(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g, unsigned char& b) const
{
    unsigned char a = 0;
    return GetRGBA(x, y, r, g, b, a);
}

int CBmpRead::GetRGBA(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g, unsigned char& b,
                      unsigned char& a) const
{
    if (!IsValid() || x >= (unsigned long)width || y >= (unsigned long)height) return 0;
    // With width 10 and 3 planes, the pixel at x = 2, y = 1 starts at byte (10 + 2) * 3 = 36.
    const uint8_t* p = buffer.data() + (size_t(y) * size_t(width) + x) * size_t(planes);
    if (planes == 1) {
        r = g = b = p[0];
        a = 255;
    } else {
        r = p[0], g = p[1], b = p[2];
        a = planes == 4 ? p[3] : 255;
    }
    return 1;
}
