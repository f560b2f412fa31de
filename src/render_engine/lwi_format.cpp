// Reading and writing our own raw picture format.
#include "render_engine/lwi_format.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace engine {
namespace {

// Four characters without a closing zero, so that sizeof gives the mark's length in the file.
constexpr char kMark[4] = {'K', 'L', 'W', 'I'};
constexpr uint16_t kVersion = 1;

// Put together byte by byte, so neither the machine's byte order nor the alignment of the pointer
// matters. The bytes 2C 01 00 00 give 0x2C + (1 << 8) = 300.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put32(uint8_t* p, uint32_t v)
{
    // The reverse of u32, lowest byte first: 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Stores the reason, if the caller wants one, and gives the result, so that each check can refuse
// in one statement.
LwiRead damaged(std::string* reason, const char* why)
{
    if (reason != nullptr) *reason = why;
    return LwiRead::kDamaged;
}

}  // namespace

LwiRead lwiParse(const uint8_t* bytes, size_t size, LwiPicture& picture, std::string* reason)
{
    // The size is tested before the comparison, so fewer than 4 bytes are not read past their end.
    // Without the mark the answer is kOtherFormat; every refusal after this point is kDamaged,
    // because the file claims to be ours.
    if (bytes == nullptr || size < sizeof kMark || std::memcmp(bytes, kMark, sizeof kMark) != 0) {
        if (reason != nullptr) *reason = "not a picture of our format";
        return LwiRead::kOtherFormat;
    }
    // The fields below are read at fixed places up to byte 23, so the whole header must be there
    // first.
    if (size < kLwiHeaderBytes) return damaged(reason, "the header is cut short");
    if (u16(bytes + 4) != kVersion) return damaged(reason, "a version this program does not read");
    const int bits = u16(bytes + 6);
    if (bits != 8 && bits != 24 && bits != 32) return damaged(reason, "bits per pixel other than 8, 24 or 32");
    const uint32_t width = u32(bytes + 8), height = u32(bytes + 12);
    // Compared unsigned, before the conversion to int: a side of 0xFFFFFFFF is refused as too
    // large and does not become -1.
    if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide))
        return damaged(reason, "a side of 0 or beyond the largest picture");
    const uint32_t descriptionLength = u32(bytes + 16), copyrightLength = u32(bytes + 20);
    if (descriptionLength > kLwiMaxText || copyrightLength > kLwiMaxText)
        return damaged(reason, "a text longer than the format allows");
    const size_t row = lwiRowBytes(int(width), bits);
    const size_t pixelBytes = row * height;
    if (pixelBytes > kLwiMaxPixelBytes) return damaged(reason, "more pixels than a picture may hold");
    const size_t texts = size_t(descriptionLength) + copyrightLength;
    // The subtraction cannot wrap, since size was found to be at least the header's. This check in
    // turn keeps the next subtraction from wrapping.
    if (size - kLwiHeaderBytes < texts) return damaged(reason, "the texts are cut short");
    const size_t rest = size - kLwiHeaderBytes - texts;
    if (rest < pixelBytes) return damaged(reason, "the rows are cut short");
    if (rest > pixelBytes) return damaged(reason, "bytes after the last row");
    const uint8_t* p = bytes + kLwiHeaderBytes;
    // The picture is filled from here on, after the last check, so a refused file leaves the
    // caller's picture untouched.
    picture.width = int(width);
    picture.height = int(height);
    picture.bitsPerPixel = bits;
    // Taken by length, not up to a zero byte, so zeros within a text are kept.
    picture.description.assign(reinterpret_cast<const char*>(p), descriptionLength);
    p += descriptionLength;
    picture.copyright.assign(reinterpret_cast<const char*>(p), copyrightLength);
    p += copyrightLength;
    picture.pixels.assign(p, p + pixelBytes);
    return LwiRead::kRead;
}

// A file that does not open counts as another format, not as damaged, so a caller may still offer
// the path to another reader.
LwiRead lwiReadFile(const char* path, LwiPicture& picture, std::string* reason)
{
    std::FILE* stream = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (stream == nullptr) {
        if (reason != nullptr) *reason = "the file does not open";
        return LwiRead::kOtherFormat;
    }
    // Closes the stream on every way out of the function.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(stream, std::fclose);
    uint8_t mark[sizeof kMark] = {};
    // Four bytes decide whether the file is ours, so a large file of another format is not loaded
    // just to be turned down.
    if (std::fread(mark, 1, sizeof mark, stream) != sizeof mark || std::memcmp(mark, kMark, sizeof kMark) != 0) {
        if (reason != nullptr) *reason = "not a picture of our format";
        return LwiRead::kOtherFormat;
    }
    struct stat st {};
    if (::fstat(fileno(stream), &st) != 0 || st.st_size < 0) return damaged(reason, "the file's size is unknown");
    const size_t most = kLwiHeaderBytes + 2 * kLwiMaxText + kLwiMaxPixelBytes;
    // Tested before the buffer is made, so the length of the file cannot ask for more memory than
    // the largest header, texts and pixels together.
    if (size_t(st.st_size) > most) return damaged(reason, "larger than any picture of the format");
    std::vector<uint8_t> bytes;
    bytes.resize(size_t(st.st_size));
    std::memcpy(bytes.data(), mark, sizeof mark);
    const size_t wanted = bytes.size() - sizeof mark;
    if (std::fread(bytes.data() + sizeof mark, 1, wanted, stream) != wanted) return damaged(reason, "the file does not read");
    return lwiParse(bytes.data(), bytes.size(), picture, reason);
}

bool lwiWrite(std::FILE* stream, const ImageRows& image, const char* description, const char* copyright)
{
    if (stream == nullptr || image.data == nullptr || image.width <= 0 || image.height <= 0 ||
        (image.bitsPerPixel != 8 && image.bitsPerPixel != 24 && image.bitsPerPixel != 32))
        return false;
    // A null text is written as an empty one.
    const std::string texts[2] = {description != nullptr ? description : "", copyright != nullptr ? copyright : ""};
    uint8_t header[kLwiHeaderBytes] = {};
    std::memcpy(header, kMark, sizeof kMark);
    put16(header + 4, kVersion);
    put16(header + 6, uint16_t(image.bitsPerPixel));
    put32(header + 8, uint32_t(image.width));
    put32(header + 12, uint32_t(image.height));
    // Texts beyond the format's length are cut, not refused.
    const size_t lengths[2] = {std::min(texts[0].size(), kLwiMaxText), std::min(texts[1].size(), kLwiMaxText)};
    // The header gets the lengths after cutting, the same ones used to write the texts; otherwise
    // a reader would look for the rows in the wrong place.
    put32(header + 16, uint32_t(lengths[0]));
    put32(header + 20, uint32_t(lengths[1]));
    if (std::fwrite(header, 1, sizeof header, stream) != sizeof header) return false;
    for (int i = 0; i < 2; ++i)
        if (std::fwrite(texts[i].data(), 1, lengths[i], stream) != lengths[i]) return false;
    const size_t row = lwiRowBytes(image.width, image.bitsPerPixel);
    // Steps through the image by its padded row length but writes the unpadded part: at 5 pixels
    // of 24 bits, 15 bytes from each step of 16. When a write fails, what went before stays in the
    // stream.
    for (int y = 0; y < image.height; ++y)
        if (std::fwrite(image.data + size_t(y) * image.bytesPerRow, 1, row, stream) != row) return false;
    // Writes may still sit in the stream's buffer, so a full disk may show up only at the flush.
    // The stream stays open and belongs to the caller.
    return std::fflush(stream) == 0;
}

}  // namespace engine
