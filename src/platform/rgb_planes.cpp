// Colour planes, their run-length form, and off-screen worlds.
#include "platform/rgb_planes.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/safe_memory.h"
#include "base/upcalls.h"
#include "host/picture.h"
#include "host/port.h"
#include "platform/draw_hooks.h"

namespace {

constexpr long kEncodeTag = 12345;
constexpr long kPlaneTag = 3143;
// The largest side of a bitmap made from planes.
constexpr int kMaxSide = 16384;

// Set by SYS_MakeOffscreen and read by blitWorld, which returns to this port and copies into it.
// It is one slot, not a stack: a second SYS_MakeOffscreen before the first world is copied back
// replaces the saved port, so such pairs must not be nested.
host::Port* lgSavedPort = nullptr;

// Zero and negative sides are refused along with large ones. At the limit, 16384 x 16384 is
// 268435456 pixels or 1073741824 bytes at 4 a pixel, which still fits a 32-bit long, so pixel and
// byte counts worked out after this check do not overflow.
bool sizeFits(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Splits rows of 4-byte pixels into three raw or encoded planes.
short splitPlanes(const uint8_t* pixels, int width, int height, int bytesPerRow, uint8_t** planes[3], long* lengths[3],
                  bool compress, bool bottomUp = false)
{
    const long count = static_cast<long>(width) * height;
    uint8_t* made[3] = {};
    // All three buffers are obtained before any output is set, so running out of memory leaves the
    // caller's planes and lengths as they were.
    for (int c = 0; c < 3; ++c) {
        made[c] = static_cast<uint8_t*>(SafeMalloc(count, kPlaneTag));
        if (!made[c]) {
            for (int k = 0; k < c; ++k)
                SafeFree(reinterpret_cast<long*>(made[k]));
            return 0;
        }
    }
    for (int y = 0; y < height; ++y) {
        // Planes hold the top row first. With bottomUp and a height of 3, plane row 0 is read from
        // source row 2.
        const int source = bottomUp ? height - 1 - y : y;
        // Rows are bytesPerRow apart, which may be more than width * 4 when the source pads its
        // rows.
        const uint8_t* row = pixels + static_cast<size_t>(source) * bytesPerRow;
        uint8_t* r = made[0] + static_cast<long>(y) * width;
        uint8_t* g = made[1] + static_cast<long>(y) * width;
        uint8_t* b = made[2] + static_cast<long>(y) * width;
        // The fourth byte of a pixel goes into no plane and is lost here.
        for (int x = 0; x < width; ++x, row += 4) {
            r[x] = row[0];
            g[x] = row[1];
            b[x] = row[2];
        }
    }
    // The planes are settled one by one, so a single call can return some encoded and some raw.
    // RunLengthEncode takes over the buffer it is given: it frees it or hands it back as the
    // result.
    for (int c = 0; c < 3; ++c) {
        if (compress) {
            *planes[c] = RunLengthEncode(made[c], count, lengths[c]);
        } else {
            // Raw planes carry a negative length: a positive one would be
            // read back as run-length pairs.
            *planes[c] = made[c];
            *lengths[c] = -count;
        }
    }
    return 1;
}

// Decodes the three planes into a zeroed bitmap of width x height 4-byte
// pixels. Without the stored form no plane is read and the bitmap stays black.
bool decodePlanes(const uint8_t* red, const uint8_t* green, const uint8_t* blue, long redLength, long greenLength,
                  long blueLength, int width, int height, bool storedForm, std::vector<uint8_t>& pixels)
{
    if (!sizeFits(width, height))
        return false;
    const long count = static_cast<long>(width) * height;
    // Clearing first matters twice: the fourth byte of a pixel is not written below, and a plane
    // shorter than the bitmap leaves its remaining pixels untouched.
    pixels.assign(static_cast<size_t>(count) * 4, 0);
    if (!storedForm)
        return true;
    const uint8_t* planes[3] = {red, green, blue};
    const long lengths[3] = {redLength, greenLength, blueLength};
    // A plane refused here leaves the earlier ones already written into `pixels`, so on false the
    // callers drop the whole bitmap.
    for (int c = 0; c < 3; ++c)
        if (!RunLengthDecode(planes[c], lengths[c], pixels.data(), count, 4, c))
            return false;
    return true;
}

// Decodes three run-length planes (none raw) into `count` 4-byte pixels in
// one pass, writing every byte: a plane's colour in its byte, 0 in the
// fourth, and 0 where a plane ends before the pixels do. A plane with an odd
// length, a run of 0 or more pixels than `count` is refused before anything
// is written.
bool decodeRunPlanes(const uint8_t* const planes[3], const long lengths[3], long count, uint8_t* pixels)
{
    // Lengths must not be negative here; SYS_RGBToCGImageRef sends raw planes to decodePlanes
    // instead. A length of 0 is accepted even with a null plane and gives a channel of zeros.
    for (int c = 0; c < 3; ++c) {
        if (lengths[c] == 0)
            continue;
        if (!planes[c] || lengths[c] % 2 != 0)
            return false;
        long total = 0;
        for (long i = 0; i < lengths[c]; i += 2) {
            if (planes[c][i] == 0)
                return false;
            total += planes[c][i];
            // Testing after every run, not once at the end, keeps the total from growing far
            // beyond `count` on a long damaged plane.
            if (total > count)
                return false;
        }
    }
    long next[3] = {0, 0, 0}; // the next pair of each plane
    long left[3] = {0, 0, 0}; // pixels left in each plane's current run
    uint8_t value[4] = {0, 0, 0, 0};
    // Loads the next run of plane c. It is called when left[c] is 0 and leaves it above 0, because
    // runs of 0 were refused above; the loop below relies on that to move forward.
    auto advance = [&](int c) {
        if (next[c] < lengths[c]) {
            left[c] = planes[c][next[c]];
            value[c] = planes[c][next[c] + 1];
            next[c] += 2;
        } else {
            left[c] = count; // the plane has ended: 0 to the last pixel
            value[c] = 0;
        }
    };
    for (int c = 0; c < 3; ++c)
        advance(c);
    long at = 0;
    while (at < count) {
        // The longest stretch over which no plane changes its value. With 5, 3 and 8 pixels left
        // in the runs, 3 pixels are written, the second plane loads its next run, and the others
        // go on with 2 and 5.
        const long run = std::min({left[0], left[1], left[2], count - at});
        uint32_t pixel = 0;
        // The bytes of `value` keep their memory order through both copies, so the result does not
        // depend on the machine's byte order, and `pixels` needs no special alignment.
        std::memcpy(&pixel, value, 4);
        uint8_t* to = pixels + at * 4;
        for (long k = 0; k < run; ++k, to += 4)
            std::memcpy(to, &pixel, 4);
        at += run;
        // `run` is at most the smallest of the three, so no entry drops below 0. A plane that has
        // ended holds `count`, enough to reach the last pixel.
        for (int c = 0; c < 3; ++c)
            if ((left[c] -= run) == 0)
                advance(c);
    }
    return true;
}

// Splits a rendered context into planes and releases its handle.
short planesFromContext(GRAPHICSDRAWINGHANDLE* handle, uint8_t** red, uint8_t** green, uint8_t** blue,
                        long* redLength, long* greenLength, long* blueLength, bool compress)
{
    // The context is reached through the handle, so the pixels must be split before the handle is
    // released. The release happens whether or not the split worked.
    const CGContextRef context = (*handle)->context;
    uint8_t** planes[3] = {red, green, blue};
    long* lengths[3] = {redLength, greenLength, blueLength};
    const short done = splitPlanes(context->data, context->width, context->height, context->bytesPerRow, planes, lengths, compress);
    ReleaseGraphDrawHandle(handle);
    return done;
}

} // namespace

// Defined here, where host::Port is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete the port.
OffscreenWorld::~OffscreenWorld() = default;

// Takes over `data`, so afterwards only the returned pointer may be used. 300 bytes of value 7
// become the pairs 255,7 and 45,7 with length 4. The bytes 1,2,3 would need 6 bytes: after the
// first pair the second no longer fits in 3, and the plane comes back raw with length -3.
uint8_t* RunLengthEncode(uint8_t* data, long n, long* lengthOut)
{
    // With nowhere to store the length, a caller could not tell an encoded plane from a raw one,
    // so the data is left as it is.
    if (!lengthOut)
        return data;
    if (!data || n <= 0) {
        *lengthOut = 0;
        return data;
    }
    // An encoding longer than the plane is never kept: the output holds at
    // most n bytes, and the plane stays raw as soon as the runs would not fit.
    auto* out = static_cast<uint8_t*>(SafeMalloc(n, kEncodeTag));
    // Lack of memory for the output is no failure: the plane is still valid in its raw form.
    if (!out) {
        *lengthOut = -n;
        return data;
    }
    auto keepRaw = [&]() {
        SafeFree(reinterpret_cast<long*>(out));
        *lengthOut = -n;
        return data;
    };
    long size = 0;
    uint8_t value = data[0];
    // Starting at 0 with the value of data[0] lets the loop count the first byte like any other.
    int count = 0;
    for (long i = 0; i < n; ++i) {
        // A count has to fit one byte, so a run longer than 255 goes on in a new pair with the
        // same value.
        if (data[i] == value && count < 255) {
            ++count;
            continue;
        }
        // An encoding of exactly n bytes is still kept: two equal bytes become one pair with
        // length 2, not a raw plane with length -2.
        if (size + 2 > n) return keepRaw();
        out[size++] = static_cast<uint8_t>(count);
        out[size++] = value;
        count = 1;
        value = data[i];
    }
    // The last run is still open when the loop ends. Since n is above 0 there is one to write, and
    // it needs the same room check.
    if (size + 2 > n) return keepRaw();
    out[size++] = static_cast<uint8_t>(count);
    out[size++] = value;
    SafeFree(reinterpret_cast<long*>(data));
    *lengthOut = size;
    return out;
}

// Touches only the byte `component` of a pixel, so calls with components 0, 1 and 2 fill one
// bitmap without disturbing one another. Where a plane ends early, the remaining pixels keep what
// they held.
short RunLengthDecode(const uint8_t* plane, long length, uint8_t* pixels, long pixelCount, int bytesPerPixel,
                      int component)
{
    if (!pixels || pixelCount < 0 || bytesPerPixel <= 0 || component < 0 || component >= bytesPerPixel)
        return 0;
    // Tested before the null check, so an empty plane may come with a null pointer.
    if (length == 0)
        return 1;
    if (!plane)
        return 0;
    if (length < 0) {
        const long n = -length;
        // A raw plane may be shorter than the bitmap but not longer.
        if (n > pixelCount)
            return 0;
        // With 4 bytes a pixel and component 1, plane bytes 0, 1 and 2 go to offsets 1, 5 and 9.
        for (long i = 0; i < n; ++i)
            pixels[i * bytesPerPixel + component] = plane[i];
        return 1;
    }
    if (length % 2 != 0)
        return 0;
    // Check every run before writing any, so a refused plane leaves the
    // bitmap as it was.
    long total = 0;
    for (long i = 0; i < length; i += 2) {
        if (plane[i] == 0)
            return 0;
        total += plane[i];
        if (total > pixelCount)
            return 0;
    }
    long at = 0;
    // The pairs 2,9 and 1,4 for component 1 of 4-byte pixels put 9 at offsets 1 and 5 and 4 at
    // offset 9.
    for (long i = 0; i < length; i += 2)
        for (int k = 0; k < plane[i]; ++k)
            pixels[(at++) * bytesPerPixel + component] = plane[i + 1];
    return 1;
}

short SYS_PictToRGB(PicHandle* picture, uint8_t** red, uint8_t** green, uint8_t** blue, long* redLength,
                    long* greenLength, long* blueLength, void*, bool compress)
{
    if (!picture || !red || !green || !blue || !redLength || !greenLength || !blueLength)
        return 0;
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    // Success needs both a result of 0 and a context. After a failure the message is shown if the
    // upcall is set, the handle is released, and a second and last attempt follows.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (CreateCGContextFromPicHandle(&context, &handle, *picture, kGenericRGBColorSpace, 4) == 0 && context)
            break;
        if (BASE_Upcalls().messageBox)
            BASE_Upcalls().messageBox("Failed to create QDPict object, try next time!", "Error", 1);
        ReleaseGraphDrawHandle(&handle);
        // Cleared so that the test after the loop sees a failure even when the call set a context
        // but reported an error.
        context = nullptr;
    }
    if (!context)
        return 0;
    return planesFromContext(&handle, red, green, blue, redLength, greenLength, blueLength, compress);
}

short SYS_PictToRGB__OLD_CANBEDELETED(PicHandle* picture, uint8_t** red, uint8_t** green, uint8_t** blue,
                                      long* redLength, long* greenLength, long* blueLength, void* entity, bool compress)
{
    return SYS_PictToRGB(picture, red, green, blue, redLength, greenLength, blueLength, entity, compress);
}

short SYS_PixelsToRGB(const uint8_t* pixels, int width, int height, int bytesPerRow, bool bottomUp, uint8_t** red,
                      uint8_t** green, uint8_t** blue, long* redLength, long* greenLength, long* blueLength,
                      bool compress)
{
    // sizeFits comes before the row test, so width * 4 cannot overflow there.
    if (!pixels || !sizeFits(width, height) || bytesPerRow < width * 4 || !red || !green || !blue || !redLength ||
        !greenLength || !blueLength)
        return 0;
    uint8_t** planes[3] = {red, green, blue};
    long* lengths[3] = {redLength, greenLength, blueLength};
    if (!compress) return splitPlanes(pixels, width, height, bytesPerRow, planes, lengths, false, bottomUp);
    // The three channels are encoded together in one pass over the pixels,
    // each into a buffer of the plane's size at most; only a channel whose
    // runs would not make it smaller is copied out raw afterwards.
    const long count = static_cast<long>(width) * height;
    // Gives the source row for plane row y, so the encoding loop and the raw copy below use the
    // same row order.
    auto row = [&](int y) { return pixels + static_cast<size_t>(bottomUp ? height - 1 - y : y) * bytesPerRow; };
    uint8_t* made[3] = {};
    for (int c = 0; c < 3; ++c) {
        made[c] = static_cast<uint8_t*>(SafeMalloc(count, kEncodeTag));
        if (!made[c]) {
            for (uint8_t* m : made) SafeFree(reinterpret_cast<long*>(m));
            return 0;
        }
    }
    long size[3] = {0, 0, 0};
    bool fits[3] = {true, true, true};
    // The first pixel sets the values while the runs start at 0. The loop then counts that pixel
    // itself, and emit is not reached with a run of 0.
    uint8_t value[3] = {row(0)[0], row(0)[1], row(0)[2]};
    int run[3] = {0, 0, 0};
    // A run is written when it ends or reaches 255 pixels; a channel whose
    // runs outgrow the plane stops being encoded.
    auto emit = [&](int c) {
        if (!fits[c]) return;
        if (size[c] + 2 > count) {
            fits[c] = false;
            return;
        }
        made[c][size[c]++] = static_cast<uint8_t>(run[c]);
        made[c][size[c]++] = value[c];
    };
    // Runs are not closed at the end of a row: a plane is one sequence of width * height bytes, so
    // a plain 10 x 10 channel becomes the single pair 100, value.
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = row(y);
        int x = 0;
        while (x < width) {
#if defined(__SSE2__)
            // Four pixels at a time while every channel's run goes on.
            if (run[0] <= 251 && run[1] <= 251 && run[2] <= 251) {
                const __m128i wanted =
                    _mm_set1_epi32(static_cast<int>(value[0] | (value[1] << 8) | (static_cast<uint32_t>(value[2]) << 16)));
                int steps = 0;
                // The fullest run sets the limit. Runs of 10, 100 and 240 leave room for 61, 38
                // and 3 steps of four, so `most` is 3 and the last run ends at 252 at the highest.
                const int most = std::min({(255 - run[0]) / 4, (255 - run[1]) / 4, (255 - run[2]) / 4});
                // Sixteen pixels a step where the runs are long, then four.
                while (x + 16 <= width && steps + 4 <= most) {
                    const auto* at = reinterpret_cast<const __m128i*>(p + static_cast<size_t>(x) * 4);
                    const __m128i same = _mm_and_si128(
                        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(at), wanted),
                                      _mm_cmpeq_epi8(_mm_loadu_si128(at + 1), wanted)),
                        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(at + 2), wanted),
                                      _mm_cmpeq_epi8(_mm_loadu_si128(at + 3), wanted)));
                    // The mask has one bit a byte. 0x7777 leaves out every fourth bit, the pixel's
                    // fourth byte, so a difference there does not end a run. On a mismatch nothing
                    // is counted, and the smaller steps find out how far the match goes.
                    if ((_mm_movemask_epi8(same) & 0x7777) != 0x7777) break;
                    x += 16;
                    steps += 4;
                }
                while (x + 4 <= width && steps < most) {
                    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + static_cast<size_t>(x) * 4));
                    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(four, wanted)) & 0x7777) != 0x7777) break;
                    x += 4;
                    ++steps;
                }
                // Pixels passed over here matched in all three channels, so the runs grow by the
                // same amount.
                for (int& r : run) r += steps * 4;
                if (x >= width) break;
            }
#endif
            const uint8_t* q = p + static_cast<size_t>(x) * 4;
            for (int c = 0; c < 3; ++c) {
                // The channels are judged separately: a pixel that changes only in green ends the
                // green run while red and blue go on. This is also where a run that has reached
                // 255 is written.
                if (q[c] == value[c] && run[c] < 255) {
                    ++run[c];
                } else {
                    emit(c);
                    run[c] = 1;
                    value[c] = q[c];
                }
            }
            ++x;
        }
    }
    for (int c = 0; c < 3; ++c) {
        // Writes the run still open after the last pixel. It must come before `fits` is read,
        // because this last pair may be the one that does not fit.
        emit(c);
        if (fits[c]) {
            *lengths[c] = size[c];
            continue;
        }
        // Raw: the plane itself, with a negative length.
        for (int y = 0; y < height; ++y) {
            // The buffer holds `count` bytes, just enough for the raw plane, so it is reused and
            // the pairs already in it are overwritten.
            const uint8_t* from = row(y) + c;
            uint8_t* to = made[c] + static_cast<long>(y) * width;
            for (int x = 0; x < width; ++x, from += 4) to[x] = *from;
        }
        *lengths[c] = -count;
    }
    for (int c = 0; c < 3; ++c) *planes[c] = made[c];
    return 1;
}

short SYS_CGImageRefToRGB(CGImageRef* image, uint8_t** red, uint8_t** green, uint8_t** blue, long* redLength,
                          long* greenLength, long* blueLength, void*, bool compress)
{
    if (!image || !*image || !red || !green || !blue || !redLength || !greenLength || !blueLength)
        return 0;
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    CreateCGContextFromCGImageRef(&context, &handle, *image, kGenericRGBColorSpace, 4);
    // The call's result is not looked at; whether a context was set decides. The handle is
    // released on this path too, in case the call left something in it.
    if (!context) {
        ReleaseGraphDrawHandle(&handle);
        return 0;
    }
    return planesFromContext(&handle, red, green, blue, redLength, greenLength, blueLength, compress);
}

short SYS_RGBToPict(const uint8_t* red, const uint8_t* green, const uint8_t* blue, long redLength, long greenLength,
                    long blueLength, int width, int height, PicHandle* picture, long* size, bool storedForm)
{
    if (!picture)
        return 0;
    std::vector<uint8_t> pixels;
    if (!decodePlanes(red, green, blue, redLength, greenLength, blueLength, width, height, storedForm, pixels))
        return 0;
    // The picture holds (width - 1) x (height - 1) pixels, as the off-screen
    // world of PictGWorld does; the last column and row fall outside it.
    std::unique_ptr<host::Picture> recorded = host::Picture::fromImage(pixels.data(), width - 1, height - 1, width * 4);
    if (!recorded)
        return 0;
    *picture = Q2D_NewPicHandle(std::move(recorded));
    if (size)
        *size = 10 + static_cast<long>(width - 1) * (height - 1) * 4;
    return *picture ? 1 : 0;
}

short SYS_RGBToCGImageRef(const uint8_t* red, const uint8_t* green, const uint8_t* blue, long redLength,
                          long greenLength, long blueLength, int width, int height, CGImageRef* image, void*,
                          bool storedForm)
{
    if (!image)
        return 0;
    const uint8_t* planes[3] = {red, green, blue};
    const long lengths[3] = {redLength, greenLength, blueLength};
    // One raw plane, with its negative length, is enough to send all three down the slower path
    // below, as is a call without the stored form.
    if (storedForm && sizeFits(width, height) && lengths[0] >= 0 && lengths[1] >= 0 && lengths[2] >= 0) {
        // Run-length planes, the usual stored form, are decoded in one pass
        // straight into the image's own pixels.
        const long count = static_cast<long>(width) * height;
        auto* pixels = static_cast<uint8_t*>(SafeMalloc(count * 4, kPlaneTag));
        if (!pixels)
            return 0;
        if (!decodeRunPlanes(planes, lengths, count, pixels)) {
            SafeFree(reinterpret_cast<long*>(pixels));
            return 0;
        }
        *image = CreateCGImageFromRGBA32Bitmap(width, height, pixels, width * 4, DataProviderReleaseDataCallbackCGImage);
        if (!*image)
            SafeFree(reinterpret_cast<long*>(pixels));
        return *image ? 1 : 0;
    }
    std::vector<uint8_t> pixels;
    if (!decodePlanes(red, green, blue, redLength, greenLength, blueLength, width, height, storedForm, pixels))
        return 0;
    *image = CreateCGImageFromRGBABitmap(width, height, pixels.data());
    return *image ? 1 : 0;
}

void SYS_GetPictSizes(PicHandle picture, int* width, int* height)
{
    if (!picture)
        return;
    PreparePicHandleForiMac(picture);
    // Adds back the 1 that SYS_RGBToPict takes off: planes 101 wide make a picture 100 wide,
    // reported as 101 again. With a null picture the outputs keep their old values.
    if (width)
        *width = Q2D_PictureWidth(picture) + 1;
    if (height)
        *height = Q2D_PictureHeight(picture) + 1;
}

void SYS_GetCGImageSizes(CGImageRef image, int* width, int* height)
{
    if (!image)
        return;
    if (width)
        *width = image->width;
    if (height)
        *height = image->height;
}

void DisposeGWorld(GWorldPtr world) { delete world; }

GWorldPtr PictGWorld(PicHandle picture, host::Rect* rect, int* width, int* height)
{
    if (!width || !height)
        return nullptr;
    // Without a picture, width and height are inputs and must already be set by the caller.
    if (picture) {
        SYS_GetPictSizes(picture, width, height);
    }
    const host::Rect bounds{0, 0, *width - 1, *height - 1};
    if (rect)
        *rect = bounds;
    std::unique_ptr<host::Port> port = host::Port::create(bounds.width(), bounds.height());
    if (!port)
        return nullptr;
    auto* world = new OffscreenWorld;
    world->port = std::move(port);
    // The current port is not changed here, unlike in SYS_MakeOffscreen. The caller owns the world
    // and ends it with DisposeGWorld.
    return world;
}

GWorldPtr SYS_MakeOffscreen(int width, int height)
{
    // Must come before the new port is made current, or blitWorld would later return to the world
    // itself. If no port can be created, the current port stays as it was.
    lgSavedPort = DRAW_CurrentPort();
    std::unique_ptr<host::Port> port = host::Port::create(width, height);
    if (!port)
        return nullptr;
    auto* world = new OffscreenWorld;
    world->port = std::move(port);
    world->port->setForeColor(host::kBlack);
    world->port->setBackColor(host::kWhite);
    // Only a plain pointer is handed over; the world goes on owning the port. Another port
    // therefore has to be made current before the world is deleted.
    DRAW_SetCurrentPort(world->port.get());
    return world;
}

namespace {

// Completes what SYS_MakeOffscreen began. On 1 the world has been deleted and the caller's pointer
// must not be used again; on 0 nothing was copied or deleted.
short blitWorld(GWorldPtr world, host::Rect source, host::Rect dest)
{
    // Done first, so drawing returns to the saved port even when the copy is refused, and the
    // current port no longer points into the world when that is deleted.
    DRAW_SetCurrentPort(lgSavedPort);
    if (!world || !lgSavedPort)
        return 0;
    // These colours stay set on the saved port after the copy.
    lgSavedPort->setForeColor(host::kBlack);
    lgSavedPort->setBackColor(host::kWhite);
    lgSavedPort->copyBits(*world->port, source, dest, host::kSrcCopy);
    DisposeGWorld(world);
    return 1;
}

} // namespace

short SYS_BitBltGWorld(GWorldPtr world, short x1, short y1, short x2, short y2)
{
    // Source and target have the same size, so nothing is scaled: corners 10,20 and 110,70 copy
    // the world's first 100 x 50 pixels.
    return blitWorld(world, {0, 0, x2 - x1, y2 - y1}, {x1, y1, x2, y2});
}

short SYS_StretchBltGWorld(GWorldPtr world, short x, short y, short sourceWidth, short sourceHeight, short targetWidth,
                           short targetHeight)
{
    // The source starts at the world's corner, and copyBits gets two sizes that may differ: 100 x
    // 50 into 200 x 100 doubles both sides.
    return blitWorld(world, {0, 0, sourceWidth, sourceHeight}, {x, y, x + targetWidth, y + targetHeight});
}

short SYS_DoubleBuffer(GWorldPtr* world, void*, short operation)
{
    switch (operation) {
    case 1:
        // Makes the world's port current without touching lgSavedPort, so the port to return to is
        // still the one SYS_MakeOffscreen stored.
        if (world && *world)
            DRAW_SetCurrentPort((*world)->port.get());
        return 0;
    case 4: return 4;
    case 5:
        // The pointer is set to null after the deletion, so a repeated call ends here with 5
        // instead of deleting twice.
        if (!world || !*world)
            return 5;
        DisposeGWorld(*world);
        *world = nullptr;
        return 0;
    // Operations without a case give their number less one: 2 gives 1 and 3 gives 2.
    default: return static_cast<short>(operation - 1);
    }
}

// These four do nothing: `saved` is neither read nor filled, and the two window calls report 0.
void SYS_SaveScreen(host::Rect, void*) {}
void SYS_RestoreScreen(host::Rect, void*) {}
short SYS_SaveWindow(short, void*) { return 0; }
short SYS_RestoreWindow(short, void*) { return 0; }
