// The skin-picture cache: the recolouring rules pixel by pixel, the cache's
// life (built, drawn, emptied), the picture-resource fallback, and bitmap
// files and names that must be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <vector>

#include "base/prefs.h"
#include "base/prefs_skins.h"
#include "host/picture.h"
#include "platform/draw_hooks.h"
#include "ui/skin_cache.h"
#include "ui_fixture.h"

namespace {

using namespace kestro_test;

// Red goes in the low byte, then green, then blue, so px(1, 2, 3) is 0x030201. Components must be
// 0 to 255: nothing masks them, and a larger one would spill into the next colour.
constexpr uint32_t px(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// A 24-bit bottom-up BMP of packed pixels (row 0 the top); the header may
// claim another size than the pixels given.
constexpr int kAsGiven = INT32_MIN;
// The row data, the padding and the file size follow w and h, while the claimed size goes into the
// header's width and height fields alone. That is how a small, otherwise well-formed file can lie
// about its size. `pixels` must hold w * h entries, as they are indexed without a check.
std::vector<uint8_t> bmpBytes(const std::vector<uint32_t>& pixels, int w, int h, int claimW = kAsGiven,
                              int claimH = kAsGiven)
{
    // INT32_MIN means "no claim", which leaves 0 and negative numbers free to be claimed as sizes.
    const int cw = claimW == kAsGiven ? w : claimW, ch = claimH == kAsGiven ? h : claimH;
    // BMP rows are padded to a multiple of four bytes. For w = 2: 48 bits + 31 = 79, 79 / 32 = 2,
    // times 4 = 8 bytes, six of colour and two of padding.
    const int stride = ((w * 24 + 31) / 32) * 4;
    std::vector<uint8_t> out(54, 0);
    // Writes the low byte first whatever the host's byte order, as the format stores its numbers.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    // The true size, even when another is claimed: a 2 x 2 picture gives 54 + 8 * 2 = 70 bytes.
    put32(2, uint32_t(54 + stride * h));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(cw));
    put32(22, uint32_t(ch));
    out[26] = 1;
    out[28] = 24;
    // A positive height in a BMP means that the bottom row is stored first, so the rows are
    // written from h - 1 up to 0.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(stride), 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixels[size_t(y * w + x)];
            // The file wants blue, green, red, the reverse of the order in px(), so the blue in
            // bits 16 to 23 goes first.
            row[size_t(3 * x)] = uint8_t(c >> 16);
            row[size_t(3 * x + 1)] = uint8_t(c >> 8);
            row[size_t(3 * x + 2)] = uint8_t(c);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Makes the folders on the way, so a test can name a file in a folder that does not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the caller loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Fills in size and pixels and leaves `picture` alone, which is enough for SKIN_Recolour. The
// pixel count is not compared with w * h.
_BitmapImage imageOf(std::vector<uint32_t> pixels, int w, int h)
{
    _BitmapImage image;
    image.width = w;
    image.height = h;
    image.pixels = std::move(pixels);
    return image;
}

// A column of one pixel a row (width 2 so the source is large enough).
_BitmapImage rows(const std::vector<uint32_t>& colours)
{
    // Each colour is pushed twice because a source one pixel wide gives an empty result, as the
    // output size test shows.
    std::vector<uint32_t> pixels;
    for (uint32_t c : colours) {
        pixels.push_back(c);
        pixels.push_back(c);
    }
    return imageOf(pixels, 2, int(colours.size()));
}

// Picks column x out of a row-by-row result. w and h must be the size reported with `out`, since
// the index is not checked.
std::vector<uint32_t> column(const std::vector<uint32_t>& out, int w, int h, int x = 0)
{
    std::vector<uint32_t> c;
    for (int y = 0; y < h; ++y)
        c.push_back(out[size_t(y * w + x)]);
    return c;
}

// Fixture for tests that go through the program-wide cache. It keeps skin files in the test's own
// home folder and serves picture resources from memory. The cache outlives a test object, so it is
// emptied on both sides of every test.
class SkinCacheTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Without this, entries built by an earlier test in the same process would upset the
        // checks on the entry count.
        G2D_RemoveAllPictureSkins();
        skins = home.file("install/") + "Environ/Skins/";
    }
    void TearDown() override
    {
        // The cache goes first and the resource pictures after it, so that no entry is left naming
        // a picture that has been killed.
        G2D_RemoveAllPictureSkins();
        for (PicHandle p : resources)
            Q2D_KillPicture(p);
        UiTest::TearDown();
    }
    // A skin bitmap of the default skin's "Normal" folder.
    void skinBitmap(const std::string& name, const std::vector<uint32_t>& pixels, int w, int h)
    {
        // The tests name each file after the id they build: build(101, ...) looks for 101.bmp in
        // this folder.
        writeBytes(skins + "None/Normal/" + name, bmpBytes(pixels, w, h));
    }
    // Picture resource `id` of w x h grey pixels, served by the test.
    void resource(short id, int w, int h)
    {
        std::vector<uint8_t> rgbx(size_t(w * h * 4), 128);
        PicHandle picture = Q2D_NewPicHandle(host::Picture::fromImage(rgbx.data(), w, h, w * 4));
        // The two vectors run in parallel: the picture at index i answers to the id at index i, so
        // both must grow together.
        resources.push_back(picture);
        resourceIds.push_back(id);
        // The lambda captures nothing and reaches the running test through this static pointer. It
        // is assigned on every call rather than initialised, because an initialiser would run once
        // and keep pointing to the first test's object.
        static SkinCacheTest* self;
        self = this;
        PLATFORM_DrawHooks().pictureResource = [](short wanted) -> PictureData* {
            for (size_t i = 0; i < self->resourceIds.size(); ++i)
                if (self->resourceIds[i] == wanted)
                    return self->resources[i];
            return nullptr;
        };
    }
    // Builds skin kind 1 with fixed colours and factors, so that a test varies just the id, the
    // source type, `value` and the toolbar flag. What `value` holds depends on the type: a colour,
    // a picture resource id, or the address of a file name, which must stay valid during the call.
    bool build(long id, int type, intptr_t value = 0, bool toolbar = false)
    {
        return G2D_createSkinPict(id, 1, type, value, {255, 0, 255}, 0.0, false, false, 1, 1, 1, 0.5, 0.5, 0.5,
                                  kSkinNormalFolder, toolbar, 0, 0);
    }
    std::string skins;
    // Owned by the test: TearDown kills these handles, and the cache must not.
    std::vector<PicHandle> resources;
    std::vector<short> resourceIds;
};

// Each case recolours a source of three equal rows and looks at the top and the bottom one,
// because the marker rule can treat them differently. The middle row is left unchecked.
TEST(SkinRecolour, PixelRulesOfTheKeyTheGreyBandsAndTheMarkers)
{
    struct Case {
        const char* what;
        uint32_t pixel;
        int type;
        uint32_t colour;
        double keyCoef;
        bool markers;
        uint32_t top;    // the result on the top row
        uint32_t bottom; // on the bottom row
    };
    // Products lose their fraction: with the grey factor 0.5, 101 becomes 50.5 and is stored as
    // 50. They also stop at 255: 100 * 3 = 300 gives 255, while 20 and 30 give 60 and 90.
    const Case cases[] = {
        {"grey within 2 is scaled", px(100, 101, 102), 0, 0, 1, false, px(50, 50, 51), px(50, 50, 51)},
        {"4 apart is no grey", px(100, 104, 102), 0, 0, 1, false, px(100, 104, 102), px(100, 104, 102)},
        {"pale blue band is scaled", px(160, 200, 252), 0, 0, 1, false, px(80, 100, 126), px(80, 100, 126)},
        {"on the key: the colour", px(255, 0, 255), 1, px(10, 20, 30), 1, false, px(10, 20, 30), px(10, 20, 30)},
        {"near the key: the colour", px(251, 4, 250), 1, px(10, 20, 30), 1, false, px(10, 20, 30), px(10, 20, 30)},
        {"a product of 300 gives 255", px(255, 0, 255), 1, px(100, 20, 30), 3, false, px(255, 60, 90),
         px(255, 60, 90)},
        {"type 0 keys from the pixel", px(252, 2, 253), 0, 0, 0.5, false, px(126, 1, 126), px(126, 1, 126)},
        {"marker with both flags: bottom only", px(65, 66, 187), 1, px(1, 2, 3), 1, true, px(65, 66, 187),
         px(1, 2, 3)},
        {"marker without flags: every row", px(65, 66, 187), 1, px(1, 2, 3), 1, false, px(1, 2, 3), px(1, 2, 3)},
        {"white is a marker", px(255, 254, 255), 1, px(1, 2, 3), 1, false, px(1, 2, 3), px(1, 2, 3)},
    };
    for (const Case& c : cases) {
        // A fresh set of rules for every case, so that no flag or factor carries over from the one
        // before.
        SkinRecolouring how;
        how.sourceType = c.type;
        how.colour = c.colour;
        how.markerA = how.markerB = c.markers;
        for (double& k : how.keyCoef)
            k = c.keyCoef;
        for (double& k : how.greyCoef)
            k = 0.5;
        int w = 0, h = 0;
        const auto out = SKIN_Recolour(rows({c.pixel, c.pixel, c.pixel}), nullptr, how, &w, &h);
        // Three rows of two pixels make six. Index 0 starts the top row and index 4 the bottom
        // one, so the test has to stop here if the result is shorter.
        ASSERT_EQ(out.size(), 6u) << c.what;
        EXPECT_EQ(out[0], c.top) << c.what;
        EXPECT_EQ(out[4], c.bottom) << c.what;
    }
}

// In toolbar mode row 0 stays, row 1 is drawn from itself with black replaced, and the rows below
// show the source row above them. With five rows the last one stays as well, so source row 3
// disappears.
TEST(SkinRecolour, ToolbarModeMovesTheMiddleRowsDownByOne)
{
    // Distinct colours that no rule changes: row r is (20 + 40 r, 0, 90).
    std::vector<uint32_t> source;
    // Red runs 20, 60, 100, 140, 180, so a moved row can be told from its neighbours. Red, green
    // and blue are too far apart for the grey rule.
    for (int r = 0; r < 5; ++r)
        source.push_back(px(20 + 40 * r, 0, 90));
    // Black takes the colour on output row 1 but is copied to row 2 as it is, so the expected
    // column holds both the colour and black.
    source[1] = px(0, 0, 0); // black on row 1
    SkinRecolouring how;
    how.sourceType = kSkinSourceColour;
    how.colour = px(7, 8, 9);
    how.toolbar = true;
    int w = 0, h = 0;
    const auto out = SKIN_Recolour(rows(source), nullptr, how, &w, &h);
    ASSERT_EQ(h, 5);
    EXPECT_EQ(column(out, w, h),
              (std::vector<uint32_t>{source[0], px(7, 8, 9), source[1], source[2], source[4]}))
        << "rows 0, 1 (black taking the colour), 1, 2, 4";
    // Three rows: row 2 ends with row 1.
    const auto three = SKIN_Recolour(rows({source[0], px(60, 0, 90), source[2]}), nullptr, how, &w, &h);
    // Row 1 is not black this time and keeps its colour. Row 2 repeats it although it is the last
    // row, so the source's own row 2, px(100, 0, 90), is not seen.
    EXPECT_EQ(column(three, w, h), (std::vector<uint32_t>{source[0], px(60, 0, 90), px(60, 0, 90)}));
}

// A width or height of zero or less means "as the source". A larger one repeats the edge instead
// of scaling.
TEST(SkinRecolour, OutputSizeTakesTheSourcesOrRepeatsItsLastRowAndColumn)
{
    // Red numbers the pixels 1 to 4, while green 50 and blue 9 keep the grey rule away, so the
    // output shows where each pixel came from.
    const _BitmapImage source = imageOf({px(1, 50, 9), px(2, 50, 9), px(3, 50, 9), px(4, 50, 9)}, 2, 2);
    SkinRecolouring how;
    int w = 0, h = 0;
    how.width = 0;
    how.height = -4;
    EXPECT_EQ(SKIN_Recolour(source, nullptr, how, &w, &h).size(), 4u);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    how.width = 3;
    how.height = 3;
    const auto out = SKIN_Recolour(source, nullptr, how, &w, &h);
    // From 2 x 2 to 3 x 3: row 0 is 1, 2 and 2 again, row 1 is 3, 4, 4, and row 2 repeats row 1.
    EXPECT_EQ(out, (std::vector<uint32_t>{px(1, 50, 9), px(2, 50, 9), px(2, 50, 9), px(3, 50, 9), px(4, 50, 9),
                                          px(4, 50, 9), px(3, 50, 9), px(4, 50, 9), px(4, 50, 9)}));
    // Sources of one row or column, and an empty second image, give nothing.
    EXPECT_TRUE(SKIN_Recolour(imageOf({1, 2}, 2, 1), nullptr, {}, &w, &h).empty());
    EXPECT_TRUE(SKIN_Recolour(imageOf({1, 2}, 1, 2), nullptr, {}, &w, &h).empty());
    // This source type takes its colours from the second image, so an empty one leaves nothing to
    // work with.
    how.sourceType = kSkinSourceFile;
    _BitmapImage empty;
    EXPECT_TRUE(SKIN_Recolour(source, &empty, how, &w, &h).empty());
}

TEST_F(SkinCacheTest, BuiltPicturesAreDrawnUntilTheCacheIsEmptied)
{
    skinBitmap("101.bmp", {px(100, 101, 102), px(1, 2, 3), px(4, 5, 6), px(7, 8, 9)}, 2, 2);
    skinBitmap("102.bmp", {px(1, 2, 3)}, 1, 1);
    skinBitmap("103.bmp", {px(1, 2, 3), px(1, 2, 3)}, 2, 1);
    EXPECT_FALSE(build(102, kSkinSourceSelf)) << "a 1-pixel bitmap";
    EXPECT_FALSE(build(103, kSkinSourceSelf)) << "one row";
    EXPECT_FALSE(G2D_IsPictureSkinCreated(102, 1));
    EXPECT_FALSE(build(104, kSkinSourceSelf)) << "no file and no resource";
    // The file 101.bmp exists and is large enough, so the source type alone makes this build fail.
    EXPECT_FALSE(build(101, 7)) << "an unknown source type";
    EXPECT_FALSE(G2D_IsPictureSkinCreated(101, 1));

    ASSERT_TRUE(build(101, kSkinSourceColour, px(9, 9, 9), true));
    EXPECT_TRUE(G2D_IsPictureSkinCreated(101, 1));
    EXPECT_FALSE(G2D_IsPictureSkinCreated(101, 2)) << "another skin kind";
    EXPECT_FALSE(G2D_IsPictureSkinCreated(-101, 1)) << "the id is taken as given";
    EXPECT_TRUE(G2D_drawpictureSkin(0, 0, 20, 20, 101, 1));
    EXPECT_TRUE(G2D_drawpictureSkin(0, 0, 20, 20, -101, 1, true)) << "drawing finds the positive id";
    EXPECT_FALSE(G2D_drawpictureSkin(0, 0, 20, 20, 102, 1));
    // Building again replaces the entry (its picture released with it).
    ASSERT_TRUE(build(101, kSkinSourceSelf));
    // One entry shows two things: the second build took the place of the first, and the failed
    // builds above stored nothing.
    EXPECT_EQ(SKIN_Cache().Count(), 1u);

    // Type 4 stores an entry whether the load succeeded or not; a failed one
    // counts as not created.
    EXPECT_TRUE(build(105, kSkinSourceAsIs));
    // There is no 105.bmp, yet the build above answered true. The answer of build() therefore does
    // not tell whether a type 4 picture exists; this call does.
    EXPECT_FALSE(G2D_IsPictureSkinCreated(105, 1));
    EXPECT_TRUE(build(101, kSkinSourceAsIs));
    EXPECT_TRUE(G2D_IsPictureSkinCreated(101, 1));

    G2D_RemoveAllPictureSkins();
    EXPECT_EQ(SKIN_Cache().Count(), 0u);
    // Covers the failed entry 105 and every skin kind too, so an entry left under another key
    // would show up.
    for (long id : {101L, 102L, 105L})
        for (long kind = 0; kind < kSkinKinds; ++kind)
            EXPECT_FALSE(G2D_IsPictureSkinCreated(id, kind));
    EXPECT_FALSE(G2D_drawpictureSkin(0, 0, 20, 20, 101, 1));
}

// Bytes of the heap in use (small blocks and mapped ones).
size_t heapInUse()
{
    // These glibc figures cover the whole process, not just the cache, so a test can compare two
    // readings but not rely on an exact number.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(SkinCacheTest, ReplacedAndRemovedEntriesReleaseTheirPictures)
{
    // A 64 x 64 skin picture holds some 16 KB of pixels; forty of them kept
    // after their entries went would be 640 KB.
    skinBitmap("101.bmp", std::vector<uint32_t>(64 * 64, px(10, 200, 30)), 64, 64);
    // A first round before measuring, so that memory allocated once and then kept is already part
    // of `before`.
    ASSERT_TRUE(build(101, kSkinSourceSelf));
    G2D_RemoveAllPictureSkins();
    const size_t before = heapInUse();
    // The first build fills the empty cache and the other 19 each replace an entry. Keeping the
    // replaced pictures would cost 19 * 16,384 = 311,296 bytes, well over the limit.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(build(101, kSkinSourceSelf)) << "built again under the same key";
    G2D_RemoveAllPictureSkins();
    // The other way out of the cache: each picture is removed by emptying, not by being replaced.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(build(101, kSkinSourceColour, px(1, 1, 1)));
        G2D_RemoveAllPictureSkins();
    }
    const size_t after = heapInUse();
    // The limit of 102,400 bytes leaves room for other heap use, but seven kept pictures (114,688
    // bytes) would pass it. The unsigned difference in the message cannot wrap, as it is printed
    // only when `after` is the larger.
    EXPECT_LT(after, before + 100 * 1024) << "grew by " << (after - before) << " bytes";
}

TEST_F(SkinCacheTest, APictureFoundOnlyAsAResourceIsCachedUnrecoloured)
{
    resource(300, 1, 1); // too small to recolour: proves it is not recoloured
    // Relies on the source types being consecutive numbers. For each of them the second source,
    // 999 or none.bmp, does not exist, and the build still succeeds because a resource is stored
    // without being recoloured.
    for (int type = kSkinSourceSelf; type <= kSkinSourceFile; ++type) {
        for (bool toolbar : {false, true}) {
            // Emptied each time, so that the check below sees this build and not the entry of the
            // round before.
            G2D_RemoveAllPictureSkins();
            EXPECT_TRUE(build(300, type, type == kSkinSourceFile ? reinterpret_cast<intptr_t>("none.bmp") : 999,
                              toolbar))
                << type;
            EXPECT_TRUE(G2D_IsPictureSkinCreated(300, 1)) << type;
        }
    }
    // The resource stays the store's: emptying the cache leaves it usable.
    G2D_RemoveAllPictureSkins();
    EXPECT_EQ(PLATFORM_DrawHooks().pictureResource(300), resources[0]);
    EXPECT_NE(resources[0]->picture, nullptr);

    // A second picture resource that is missing makes a bitmap source fail.
    skinBitmap("101.bmp", {px(1, 2, 3), px(1, 2, 3), px(1, 2, 3), px(1, 2, 3)}, 2, 2);
    // 101.bmp is a real bitmap and does get recoloured, so here the missing second picture
    // matters. The same build passes below once resource 310 exists.
    EXPECT_FALSE(build(101, kSkinSourcePicture, 998));
    resource(310, 4, 4);
    EXPECT_TRUE(build(101, kSkinSourcePicture, 310));
}

TEST_F(SkinCacheTest, OversizedAndDamagedBitmapsAreRefusedBeforeAnyAllocation)
{
    SkinDB db;
    _BitmapImage image;
    image.width = 7; // left as it was by every failed load
    const std::string dir = home.file("bmps/");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint32_t> four = {1, 2, 3, 4};
    std::vector<uint8_t> truncated = bmpBytes(four, 2, 2);
    // Of the 70 bytes 67 remain. The last row ends in two padding bytes, so cutting three also
    // takes one byte of colour.
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> notBmp = bmpBytes(four, 2, 2);
    notBmp[0] = 'X';
    const std::vector<uint8_t> sound = bmpBytes(four, 2, 2);
    // Ends after the bit depth at offset 28, so width and height can still be read but the 54-byte
    // header is incomplete.
    const std::vector<uint8_t> headerOnly(sound.begin(), sound.begin() + 30);
    // 70,000 x 1 with every pixel present: read as 16-bit values it would pass
    // as 4,464 wide.
    const std::vector<uint32_t> wideRow(70000, px(9, 9, 9));
    // Apart from the two BMPs of 70,000 wide, each case is the 2 x 2 file with one thing wrong.
    // 70,000 * 70,000 is 4.9 billion, more than a 32-bit pixel count can hold.
    const Case cases[] = {
        {"header claims 70,000 x 70,000", bmpBytes(four, 2, 2, 70000, 70000)},
        {"70,000 wide, data present", bmpBytes(wideRow, 70000, 1)},
        {"negative width", bmpBytes(four, 2, 2, -2, 2)},
        {"zero height", bmpBytes(four, 2, 2, 2, 0)},
        {"truncated pixels", truncated},
        {"not a bitmap", notBmp},
        {"header only", headerOnly},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir + std::to_string(n++) + ".bmp";
        writeBytes(path, c.bytes);
        EXPECT_FALSE(db.Load_BitmapImage(path.c_str(), image)) << c.what;
        // The same image object goes through all the cases, so a load that wrote any part of it
        // before failing would be noticed here.
        EXPECT_EQ(image.width, 7) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
    EXPECT_FALSE(db.Load_BitmapImage((dir + "missing.bmp").c_str(), image));
    // A sound one is read top row first.
    writeBytes(dir + "good.bmp", bmpBytes({px(1, 2, 3), px(4, 5, 6), px(7, 8, 9), px(10, 11, 12)}, 2, 2));
    ASSERT_TRUE(db.Load_BitmapImage((dir + "good.bmp").c_str(), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // bmpBytes stored the row with px(7, 8, 9) first, so this order shows that the loader turned
    // the rows round.
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{px(1, 2, 3), px(4, 5, 6), px(7, 8, 9), px(10, 11, 12)}));
    EXPECT_NE(image.picture, nullptr);
}

TEST_F(SkinCacheTest, NamesThatWouldLeaveTheSkinFolderAreRefused)
{
    // Every file below is a sound bitmap that exists, so a refusal has to come from the name and
    // not from a failed read.
    const std::vector<uint32_t> four = {px(1, 2, 3), px(1, 2, 3), px(1, 2, 3), px(1, 2, 3)};
    // Files that a name with ".." or a separator would reach.
    writeBytes(skins + "None/secret.bmp", bmpBytes(four, 2, 2));
    writeBytes(skins + "None/Normal/sub/inner.bmp", bmpBytes(four, 2, 2));
    // A plain name given as a bitmap source is looked up in the Other folder, not in Normal, so
    // ok.bmp is placed here.
    writeBytes(skins + "None/Other/ok.bmp", bmpBytes(four, 2, 2));
    skinBitmap("101.bmp", four, 2, 2);
    SkinDB db;
    _BitmapImage image;
    for (const char* name : {"../secret.bmp", "sub/inner.bmp", "sub\\inner.bmp", "..", ""})
        EXPECT_FALSE(db.Load_BitmapImage(name, kSkinNormalFolder, image)) << name;
    EXPECT_TRUE(db.Load_BitmapImage("101.bmp", kSkinNormalFolder, image));
    // A bitmap source named with "..": refused; a plain one is used.
    EXPECT_FALSE(build(101, kSkinSourceFile, reinterpret_cast<intptr_t>("../secret.bmp")));
    EXPECT_TRUE(build(101, kSkinSourceFile, reinterpret_cast<intptr_t>("ok.bmp")));

    // A skin name from the preferences with ".." or a separator is refused.
    UserPrefs settings;
    // Points the global at a local object, so it must be null again before the test returns. The
    // checks in between are EXPECTs, which carry on after a failure and so reach that line.
    prefs = &settings;
    for (const char* skin : {"../None", "a/b", ".."}) {
        settings.skinGroup->curSkinName = skin;
        EXPECT_FALSE(db.Load_BitmapImage("101.bmp", kSkinNormalFolder, image)) << skin;
    }
    // The same settings object with a plain name loads the file, so the refusals above were due to
    // the skin names.
    settings.skinGroup->curSkinName = "None";
    EXPECT_TRUE(db.Load_BitmapImage("101.bmp", kSkinNormalFolder, image));
    prefs = nullptr;
}

} // namespace
