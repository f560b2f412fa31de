/*
 * Checks run-length coding of single colour planes, then the conversions that build pictures and
 * images from three such planes, and lastly the offscreen worlds. One signed length travels with a
 * plane through all of it: a positive value counts encoded bytes, a negative one counts raw bytes,
 * and 0 is an empty plane. The conversion tests take planes out of a picture or image, build a new
 * one from them and compare pixels. Planes go in and out as SafeMalloc buffers, so the helpers
 * below make and free them.
 */
#include "platform/rgb_planes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/safe_memory.h"
#include "draw_fixture.h"
#include "host/picture.h"

namespace {

using RgbPlanesTest = DrawTest;

// Copies the bytes into a SafeMalloc buffer, because the tests free what RunLengthEncode returns
// with SafeFree and do not free the plane they passed in. A vector's own storage could not be
// handed over like that.
uint8_t* planeOf(const std::vector<uint8_t>& bytes)
{
    auto* p = static_cast<uint8_t*>(SafeMalloc(static_cast<long>(bytes.size()), 1));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

void freePlane(uint8_t* p) { SafeFree(reinterpret_cast<long*>(p)); }

// Runs are stored as count, value pairs with a count of at most 255, so 600 equal bytes become 255
// + 255 + 90, six bytes in all. Encoding is kept when it is no longer than the plane: 9 9 4 4
// gives four bytes for four and stays encoded, while five different bytes would need ten and come
// back raw with length -5.
TEST(RunLength, EncodingTable)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> plane;
        long wantLength;
        std::vector<uint8_t> wantBytes; // empty: the raw plane
    } cases[] = {
        {"ten equal bytes", std::vector<uint8_t>(10, 7), 2, {10, 7}},
        {"five different bytes stay raw", {1, 2, 3, 4, 5}, -5, {}},
        {"a a b b keeps the encoded form at equal size", {9, 9, 4, 4}, 4, {2, 9, 2, 4}},
        {"256 equal bytes", std::vector<uint8_t>(256, 3), 4, {255, 3, 1, 3}},
        {"600 equal bytes", std::vector<uint8_t>(600, 8), 6, {255, 8, 255, 8, 90, 8}},
    };
    for (const Case& c : cases) {
        long length = 0;
        uint8_t* out = RunLengthEncode(planeOf(c.plane), static_cast<long>(c.plane.size()), &length);
        EXPECT_EQ(length, c.wantLength) << c.what;
        // The raw cases leave wantBytes empty, so the output is compared with the input plane
        // itself.
        const std::vector<uint8_t>& want = c.wantBytes.empty() ? c.plane : c.wantBytes;
        EXPECT_EQ(std::vector<uint8_t>(out, out + want.size()), want) << c.what;
        freePlane(out);
    }
    // Starts at 99 so that the 0 below shows the encoder writes the length even for a null plane.
    long length = 99;
    EXPECT_EQ(RunLengthEncode(nullptr, 0, &length), nullptr);
    EXPECT_EQ(length, 0) << "an empty plane stays raw with length 0";
}

TEST(RunLength, DecodingRoundTripsRandomPlanes)
{
    uint32_t seed = 12345;
    for (int trial = 0; trial < 50; ++trial) {
        // Sizes run from 1 to 1 + 49 * 37 = 1814 bytes, so both tiny planes and planes of many
        // runs are covered.
        std::vector<uint8_t> plane(1 + trial * 37);
        for (uint8_t& b : plane) {
            seed = seed * 1103515245u + 12345u;
            // Every third trial draws from 256 values, where repeats are rare; the others draw
            // from 0 to 2, where runs are common. The fixed seed makes a failing trial repeat
            // exactly.
            b = static_cast<uint8_t>((seed >> 16) % (trial % 3 == 0 ? 256 : 3));
        }
        long length = 0;
        uint8_t* encoded = RunLengthEncode(planeOf(plane), static_cast<long>(plane.size()), &length);
        std::vector<uint8_t> pixels(plane.size() * 4, 0xEE);
        // Decodes into component 1 of 4-byte pixels, so byte i of the plane lands at i * 4 + 1 and
        // the bytes around it must keep the 0xEE filler.
        ASSERT_EQ(RunLengthDecode(encoded, length, pixels.data(), static_cast<long>(plane.size()), 4, 1), 1);
        for (size_t i = 0; i < plane.size(); ++i) {
            ASSERT_EQ(pixels[i * 4 + 1], plane[i]) << "trial " << trial << " pixel " << i;
            ASSERT_EQ(pixels[i * 4], 0xEE) << "other components untouched";
        }
        freePlane(encoded);
    }
}

// A refused plane must leave the pixels as they were, so the decoder has to check all runs before
// it writes the first. In "one run too many" the run of 8 fits the 8 pixels by itself, and just
// the following run of 1 makes it 9.
TEST(RunLength, DamagedPlanesAreRefusedWithoutWriting)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        long length;
    } cases[] = {
        {"runs beyond the pixels", {255, 1, 255, 1}, 4},
        {"one run too many", {8, 1, 1, 2}, 4},
        {"an odd length", {4, 1, 4}, 3},
        {"a run of zero", {0, 1, 4, 1}, 4},
        {"raw bytes beyond the pixels", std::vector<uint8_t>(9, 1), -9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(8 * 3, 0x55);
        EXPECT_EQ(RunLengthDecode(c.data.data(), c.length, pixels.data(), 8, 3, 0), 0) << c.what;
        EXPECT_EQ(pixels, std::vector<uint8_t>(8 * 3, 0x55)) << c.what;
    }
    std::vector<uint8_t> pixels(8);
    const uint8_t exact[] = {8, 1};
    EXPECT_EQ(RunLengthDecode(exact, 2, pixels.data(), 8, 1, 0), 1) << "runs that exactly fill are fine";
    EXPECT_EQ(RunLengthDecode(nullptr, 0, pixels.data(), 8, 1, 0), 1) << "an empty plane leaves black";
    // With one byte per pixel the sole valid component is 0, so component 1 is refused although
    // the runs fit.
    EXPECT_EQ(RunLengthDecode(exact, 2, pixels.data(), 8, 1, 1), 0) << "component outside the pixel";
}

// A 100 by 50 frame gives planes of 101 by 51, and building a picture from them takes the extra
// pixel off again. Both the raw and the encoded planes go through the same round trip.
TEST_F(RgbPlanesTest, PicturePlanesAreOneLargerAndRebuildTheSamePicture)
{
    auto recorder = host::Port::createPictureRecorder({0, 0, 100, 50});
    recorder->setForeColor({65535, 0, 0});
    recorder->paintRect({10, 10, 40, 30});
    PicHandle picture = Q2D_NewPicHandle(recorder->finishPicture());
    int w = 0, h = 0;
    SYS_GetPictSizes(picture, &w, &h);
    EXPECT_EQ(w, 101);
    EXPECT_EQ(h, 51);
    for (bool compress : {false, true}) {
        uint8_t *r = nullptr, *g = nullptr, *b = nullptr;
        long rl = 0, gl = 0, bl = 0;
        ASSERT_EQ(SYS_PictToRGB(&picture, &r, &g, &b, &rl, &gl, &bl, nullptr, compress), 1);
        if (compress) {
            EXPECT_GT(rl, 0);
            EXPECT_LT(rl, 101 * 51);
        } else {
            // 101 * 51 = 5151 bytes, negative because the plane is not encoded.
            EXPECT_EQ(rl, -101 * 51) << "raw planes are marked raw";
        }
        PicHandle rebuilt = nullptr;
        long size = 0;
        ASSERT_EQ(SYS_RGBToPict(r, g, b, rl, gl, bl, 101, 51, &rebuilt, &size, true), 1);
        EXPECT_EQ(Q2D_PictureWidth(rebuilt), 100);
        EXPECT_EQ(Q2D_PictureHeight(rebuilt), 50);
        EXPECT_GT(size, 0);
        const auto original = picture->picture->renderRGBA(100, 50);
        const auto again = rebuilt->picture->renderRGBA(100, 50);
        // Rendering at (frame + 1) scales by a hair; compare the middle of the square.
        EXPECT_EQ(again[(20 * 100 + 25) * 4], original[(20 * 100 + 25) * 4]);
        // Pixel (25, 20) is the centre of the red square, so its green is 0; pixel (80, 45) lies
        // outside, where the white ground has green 255.
        EXPECT_EQ(again[(20 * 100 + 25) * 4 + 1], 0);
        EXPECT_EQ(again[(45 * 100 + 80) * 4 + 1], 255);
        Q2D_KillPicture(rebuilt);
        // The planes still belong to the test after SYS_RGBToPict has read them.
        freePlane(r);
        freePlane(g);
        freePlane(b);
    }
    Q2D_KillPicture(picture);
}

TEST_F(RgbPlanesTest, ImagePlanesRoundTripExactly)
{
    std::vector<uint8_t> pixels(7 * 5 * 4);
    // The fourth byte of each pixel is 0 and is left out of the comparison below. The largest
    // colour value is 138 * 7 / 5 = 193, so none wraps.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : (i * 7) / 5);
    CGImageRef image = CreateCGImageFromRGBABitmap(7, 5, pixels.data());
    uint8_t *r = nullptr, *g = nullptr, *b = nullptr;
    long rl = 0, gl = 0, bl = 0;
    ASSERT_EQ(SYS_CGImageRefToRGB(&image, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 1);
    CGImageRef back = nullptr;
    ASSERT_EQ(SYS_RGBToCGImageRef(r, g, b, rl, gl, bl, 7, 5, &back, nullptr, true), 1);
    int w = 0, h = 0;
    SYS_GetCGImageSizes(back, &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    for (int i = 0; i < 7 * 5; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(back->pixels[i * 4 + c], pixels[i * 4 + c]) << i;
    CGImageRef none = nullptr;
    EXPECT_EQ(SYS_CGImageRefToRGB(&none, &r, &g, &b, &rl, &gl, &bl, nullptr, true), 0);
    EXPECT_EQ(SYS_RGBToCGImageRef(r, g, b, rl, gl, bl, 7, 5, nullptr, nullptr, true), 0);
    // 36 raw bytes for an image of 35 pixels: one too many is enough for a refusal.
    const long bad = 7 * 5 + 1;
    EXPECT_EQ(SYS_RGBToCGImageRef(r, g, b, -bad, gl, bl, 7, 5, &none, nullptr, true), 0) << "damaged planes refused";
    Q2D_ReleaseImage(back);
    Q2D_ReleaseImage(image);
    freePlane(r);
    freePlane(g);
    freePlane(b);
}

TEST_F(RgbPlanesTest, RunPlanesDecodeIntoTheImageAsEachPlaneDecodesAlone)
{
    // Five pixels wide, three high: planes whose runs end at different
    // pixels, an empty plane, a plane that ends early, and damaged planes.
    struct Case {
        const char* what;
        std::vector<uint8_t> planes[3];
        bool accepted;
    } cases[] = {
        {"runs ending apart", {{3, 10, 12, 20}, {1, 1, 7, 2, 7, 3}, {15, 99}}, true},
        {"single-pixel runs", {{}, {}, {}}, true},
        {"an empty plane", {{15, 40}, {}, {5, 1, 5, 2, 5, 3}}, true},
        {"a plane ending early", {{15, 40}, {4, 250}, {15, 3}}, true},
        {"an odd length", {{15, 40}, {4, 250, 1}, {15, 3}}, false},
        {"a run of none", {{15, 40}, {0, 250, 15, 1}, {15, 3}}, false},
        {"more pixels than the image", {{15, 40}, {16, 250}, {15, 3}}, false},
    };
    // Fills the second case, so its place in the table matters. The size is read before the
    // insert, which makes the value 17v + 2v = 19v modulo 256: 0, 19, 38 and so on. Neighbours
    // differ, and each plane ends as 15 runs of one pixel.
    for (uint8_t v = 0; v < 15; ++v)
        for (auto& plane : cases[1].planes) plane.insert(plane.end(), {1, static_cast<uint8_t>(v * 17 + plane.size())});
    constexpr int kW = 5, kH = 3;
    for (const Case& c : cases) {
        // Starts at zero because pixels that a short or empty plane does not reach must be 0 in
        // the image too, as must the fourth byte. In "a plane ending early" green covers 4 of the
        // 15 pixels.
        std::vector<uint8_t> expected(kW * kH * 4, 0);
        bool each = true;
        for (int k = 0; k < 3; ++k)
            each = each && RunLengthDecode(c.planes[k].data(), static_cast<long>(c.planes[k].size()), expected.data(),
                                           kW * kH, 4, k) == 1;
        // Checks the table against the single-plane decoder first, so a later failure points at
        // the image conversion.
        ASSERT_EQ(each, c.accepted) << c.what;
        CGImageRef image = nullptr;
        const short made = SYS_RGBToCGImageRef(c.planes[0].data(), c.planes[1].data(), c.planes[2].data(),
                                               static_cast<long>(c.planes[0].size()), static_cast<long>(c.planes[1].size()),
                                               static_cast<long>(c.planes[2].size()), kW, kH, &image, nullptr, true);
        ASSERT_EQ(made == 1, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(image, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + expected.size()), expected) << c.what;
        Q2D_ReleaseImage(image);
    }
}

// Making a world makes its port current, and copying it back makes the port that was current
// before current again. The second count over a larger area shows that nothing was drawn outside
// the 20 by 10 target.
TEST_F(RgbPlanesTest, OffscreenWorldsDrawAndCopyBackIntoTheSavedPort)
{
    GWorldPtr world = SYS_MakeOffscreen(20, 10);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(DRAW_CurrentPort(), world->port.get());
    world->port->paintRect({0, 0, 20, 10});
    EXPECT_EQ(SYS_BitBltGWorld(world, 30, 40, 50, 50), 1);
    EXPECT_EQ(DRAW_CurrentPort(), port.get());
    EXPECT_EQ(inked({30, 40, 50, 50}), 200);
    EXPECT_EQ(inked({0, 0, 100, 100}), 200);

    world = SYS_MakeOffscreen(10, 10);
    world->port->paintRect({0, 0, 10, 10});
    EXPECT_EQ(SYS_StretchBltGWorld(world, 0, 0, 10, 10, 20, 30), 1);
    // The 10 by 10 world is stretched to 20 by 30 pixels, clear of the earlier copy.
    EXPECT_EQ(inked({0, 0, 20, 30}), 600);
}

// Operation 1 makes the world's port current. Operation 5 sets the caller's pointer to null and
// answers 0; repeated on the null pointer it answers 5.
TEST_F(RgbPlanesTest, DoubleBufferOperations)
{
    GWorldPtr world = SYS_MakeOffscreen(5, 5);
    DRAW_SetCurrentPort(port.get());
    EXPECT_EQ(SYS_DoubleBuffer(&world, nullptr, 1), 0);
    EXPECT_EQ(DRAW_CurrentPort(), world->port.get());
    EXPECT_EQ(SYS_DoubleBuffer(&world, nullptr, 4), 4);
    EXPECT_EQ(SYS_DoubleBuffer(&world, nullptr, 7), 6);
    DRAW_SetCurrentPort(port.get());
    EXPECT_EQ(SYS_DoubleBuffer(&world, nullptr, 5), 0);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(SYS_DoubleBuffer(&world, nullptr, 5), 5);
}

// The sizes reported are one larger than the frame, 31 by 21, while the world's port keeps the
// frame's width of 30.
TEST_F(RgbPlanesTest, PictureWorldIsTheFrameSize)
{
    auto recorder = host::Port::createPictureRecorder({0, 0, 30, 20});
    PicHandle picture = Q2D_NewPicHandle(recorder->finishPicture());
    host::Rect rect;
    int w = 0, h = 0;
    GWorldPtr world = PictGWorld(picture, &rect, &w, &h);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(w, 31);
    EXPECT_EQ(h, 21);
    EXPECT_EQ(rect, (host::Rect{0, 0, 30, 20}));
    EXPECT_EQ(world->port->width(), 30);
    DisposeGWorld(world);
    Q2D_KillPicture(picture);
}

} // namespace
