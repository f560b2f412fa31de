// The bitmap reader on files the tests write: pixel depths and row order,
// the header forms, run-length data, and hostile sizes, deltas and indices
// that must neither be allocated for nor read or written out of bounds.
#include "base/bmp_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

Bytes le16(uint32_t v) { return Bytes{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
Bytes le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A bitmap file: the Windows header of `infoSize` bytes (12 the OS/2 one),
// the palette entries (blue, green, red), then the pixel bytes as given.
Bytes bitmap(int32_t width, int32_t height, uint16_t bits, const Bytes& pixels, const std::vector<uint32_t>& palette = {},
             uint32_t compression = 0, uint32_t infoSize = 40)
{
    const int entry = infoSize == 12 ? 3 : 4;
    Bytes info = le32(infoSize);
    if (infoSize == 12) {
        info += le16(uint32_t(width)) + le16(uint32_t(height)) + le16(1) + le16(bits);
    } else {
        info += le32(uint32_t(width)) + le32(uint32_t(height)) + le16(1) + le16(bits) + le32(compression) +
                le32(uint32_t(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0);
        info.resize(infoSize, '\0');
    }
    Bytes colours;
    for (uint32_t c : palette) {
        colours += Bytes{char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF)};
        if (entry == 4) colours += '\0';
    }
    const uint32_t offset = uint32_t(14 + info.size() + colours.size());
    return "BM" + le32(uint32_t(offset + pixels.size())) + le32(0) + le32(offset) + info + colours + pixels;
}

class BmpReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("kestro-bmp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string put(const Bytes& bytes)
    {
        const std::string path = (folder / ("b" + std::to_string(++count) + ".bmp")).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    struct RGB {
        int r, g, b;
        bool operator==(const RGB&) const = default;
    };
    static RGB at(const CBmpRead& image, unsigned long x, unsigned long y)
    {
        unsigned char r = 1, g = 1, b = 1;
        EXPECT_EQ(image.GetRGB(x, y, r, g, b), 1) << x << "," << y;
        return {r, g, b};
    }

    std::filesystem::path folder;
    int count = 0;
};

// Bottom row (file first): red, green; top row: blue, white; rows padded.
const Bytes k24Pixels = Bytes("\x00\x00\xff\x00\xff\x00", 6) + Bytes(2, '\0') + Bytes("\xff\x00\x00\xff\xff\xff", 6) +
                        Bytes(2, '\0');

TEST_F(BmpReaderTest, A24BitFileIsThreeBytesAPixelWithTheBottomFileRowAsRowOne)
{
    CBmpRead image(put(bitmap(2, 2, 24, k24Pixels)).c_str());
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.Planes(), 3);
    EXPECT_EQ(at(image, 0, 1), (RGB{255, 0, 0}));
    EXPECT_EQ(at(image, 1, 1), (RGB{0, 255, 0}));
    EXPECT_EQ(at(image, 0, 0), (RGB{0, 0, 255}));
    unsigned char r = 7, g = 7, b = 7;
    EXPECT_EQ(image.GetRGB(2, 0, r, g, b), 0);
    EXPECT_EQ(r, 7);
}

TEST_F(BmpReaderTest, TopDownRowsAndTheLongerHeadersReadTheSamePixels)
{
    CBmpRead plain(put(bitmap(2, 2, 24, k24Pixels)).c_str());
    // The same picture stored top row first.
    const Bytes topDown = k24Pixels.substr(8) + k24Pixels.substr(0, 8);
    for (const Bytes& file : {bitmap(2, -2, 24, topDown), bitmap(2, 2, 24, k24Pixels, {}, 0, 108),
                              bitmap(2, 2, 24, k24Pixels, {}, 0, 124)}) {
        CBmpRead other(put(file).c_str());
        ASSERT_TRUE(other.IsValid());
        EXPECT_EQ(other.Pixels(), plain.Pixels());
    }
}

TEST_F(BmpReaderTest, PaletteDepthsAndSixteenBits)
{
    // 1 bit, black and white: never grey with two entries.
    CBmpRead mono(put(bitmap(8, 1, 1, Bytes("\xA0\x00\x00\x00", 4), {0x000000, 0xFFFFFF})).c_str());
    ASSERT_TRUE(mono.IsValid());
    EXPECT_EQ(mono.Planes(), 3);
    EXPECT_EQ(at(mono, 0, 0), (RGB{255, 255, 255}));
    EXPECT_EQ(at(mono, 1, 0), (RGB{0, 0, 0}));
    EXPECT_EQ(at(mono, 2, 0), (RGB{255, 255, 255}));
    // 8 bits, 256 greys: one byte a pixel.
    std::vector<uint32_t> greys;
    for (uint32_t i = 0; i < 256; ++i) greys.push_back(i * 0x010101);
    CBmpRead grey(put(bitmap(4, 1, 8, Bytes("\x00\x40\x80\xff", 4), greys)).c_str());
    ASSERT_TRUE(grey.IsValid());
    EXPECT_EQ(grey.Planes(), 1);
    EXPECT_EQ(at(grey, 1, 0), (RGB{0x40, 0x40, 0x40}));
    // 16 bits, 0x7FFF.
    CBmpRead sixteen(put(bitmap(1, 1, 16, Bytes("\xff\x7f\x00\x00", 4))).c_str());
    ASSERT_TRUE(sixteen.IsValid());
    EXPECT_EQ(at(sixteen, 0, 0), (RGB{248, 248, 248}));
    // The OS/2 header with 3-byte palette entries.
    CBmpRead os2(put(bitmap(2, 1, 8, Bytes("\x01\x00\x00\x00", 4), {0x102030, 0x405060}, 0, 12)).c_str());
    ASSERT_TRUE(os2.IsValid());
    EXPECT_EQ(at(os2, 0, 0), (RGB{0x40, 0x50, 0x60}));
}

TEST_F(BmpReaderTest, RunLengthDataClippedAndCutShort)
{
    const std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000, 0x00FF00};
    // A run of 6 into a row of 4 (clipped), an index past the palette, and
    // a delta far beyond the image.
    const Bytes rle = Bytes("\x06\x01", 2) + Bytes("\x00\x00", 2) + Bytes("\x02\x09", 2) + Bytes("\x00\x02\xff\xff", 4);
    CBmpRead image(put(bitmap(4, 3, 8, rle, palette, 1)).c_str());
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(at(image, 3, 2), (RGB{255, 0, 0}));  // the bottom row
    EXPECT_EQ(at(image, 0, 1), (RGB{0, 0, 0}));    // index 9: black
    EXPECT_EQ(at(image, 2, 1), (RGB{255, 255, 255}));
    EXPECT_EQ(at(image, 0, 0), (RGB{255, 255, 255}));
    // Without an end: the rows decoded so far.
    CBmpRead cut(put(bitmap(4, 3, 8, Bytes("\x04\x02", 2), palette, 1)).c_str());
    ASSERT_TRUE(cut.IsValid());
    EXPECT_FALSE(cut.IsComplete());
    EXPECT_EQ(at(cut, 2, 2), (RGB{0, 255, 0}));
}

TEST_F(BmpReaderTest, HostileFilesAreRefusedAndAnEarlierImageKept)
{
    CBmpRead image(put(bitmap(2, 2, 24, k24Pixels)).c_str());
    ASSERT_TRUE(image.IsValid());
    Bytes negativePalette = bitmap(2, 2, 24, k24Pixels);
    negativePalette[10] = 20;  // the data offset inside the header
    const Bytes cases[] = {
        "",
        "BM",
        bitmap(100000, 100000, 24, ""),               // huge in 60 bytes
        bitmap(100000, 100000, 8, "\x00\x01", {0}, 1),  // huge run-length
        bitmap(2, 2, 24, k24Pixels.substr(0, 10)),    // rows cut short
        bitmap(0, 2, 24, k24Pixels),
        bitmap(2, 2, 24, k24Pixels, {}, 0, 200),      // header size
        negativePalette,
        Bytes("BM") + Bytes(60, '\xff'),
    };
    for (const Bytes& bad : cases) {
        EXPECT_EQ(image.LoadImageFile(put(bad).c_str()), 0);
        EXPECT_EQ(image.Width(), 2);
        EXPECT_EQ(at(image, 0, 1), (RGB{255, 0, 0}));
    }
    EXPECT_EQ(image.LoadImageFile(nullptr), 0);
    EXPECT_EQ(image.LoadImageFile((folder / "missing.bmp").c_str()), 0);
}

}  // namespace
