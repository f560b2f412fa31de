// The renderer's images as the program holds them: sizing, pixel access,
// copies, files of every driver type read back by other programs, and
// drawing into windows and ports.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotation/picture.h"
#include "base/draw_records.h"
#include "base/globals.h"
#include "base/edition.h"
#include "entities/core/pen.h"
#include "host/port.h"
#include "host/screen.h"
#include "host/windows.h"
#include "platform/draw_hooks.h"
#include "platform/screen_access.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "render/render_image.h"
#include "render_engine/render_engine.h"
#include "image_readback.h"
#include "support/run_program.h"
#include "ui/dialog.h"

namespace {

using namespace render_testing;

// The process id in the name keeps test processes that run at the same time off each other's
// files. Two calls with the same name in one process give the same path, so each test uses names
// of its own and removes its files itself.
std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// Four quadrants: red, green at the top; blue, white at the bottom.
const RGB8 kQuadrants[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {250, 250, 250}};

// The index into the colours is 2 for the lower half plus 1 for the right half. In a 6 by 4 image,
// pixel (5, 3) gives 2 + 1 = 3, white. Halves are rounded down, so with an odd size the right and
// lower quadrants are the larger ones: 9 by 7 splits at column 4 and row 3.
void paintQuadrants(qozRenderImage& image)
{
    const unsigned w = image.Width(), h = image.Height();
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) image.SetRGB(x, y, kQuadrants[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)]);
}

// The reader, the writers and the picture hooks belong to the process and not to a test, so they
// are installed before each test and taken out after it. A test that needs the picture hooks sets
// them itself.
class RenderImage : public testing::Test {
protected:
    void SetUp() override
    {
        RND2_InstallImageReader();
        RND2_InstallImageWriters();
    }
    void TearDown() override
    {
        engine::setImageReader(nullptr);
        engine::setWindowWriter(nullptr);
        for (uint32_t type : {12u, 19u, 20u, 21u, 22u, 69u}) engine::setImageFileWriter(type, nullptr);
        PICT_Hooks() = PictHooks{};
        // The body's local images are destroyed before this runs, so anything still counted was
        // leaked. The count is not reset here: one leaked image would make the tests after it in
        // the same process fail too.
        EXPECT_EQ(engine::liveImageCount(), 0) << "every image is released";
    }
};

// Both edges belong to the rectangle, so a side is the difference plus one: 0 to 63 gives 64, and
// 10 to 10 gives 1. A right edge one below the left gives 0, which makes the image invalid. In the
// last case only the height is 0, yet the width is reported as 0 as well.
TEST_F(RenderImage, ARectangleGivesItsInclusiveSize)
{
    struct Case {
        qozRect rect;
        bool valid;
        unsigned width, height;
    };
    const Case cases[] = {
        {{10, 5, 9, 20}, false, 0, 0},  // right < left
        {{10, 5, 10, 5}, true, 1, 1},   // right = left
        {{0, 0, 63, 31}, true, 64, 32},
        {{4, 9, 8, 8}, false, 0, 0},    // bottom < top
    };
    for (const Case& c : cases) {
        const qozRenderImage image(c.rect);
        EXPECT_EQ(image.IsValid(), c.valid) << c.rect.left << ".." << c.rect.right;
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
    }
}

// Each depth is checked twice: through the access methods, and in the raw bytes that the engine
// holds. The second look catches a wrong byte order, which a matching pair of reads and writes
// would hide.
TEST_F(RenderImage, PixelsOfEveryDepthReadAndWriteTheirBytes)
{
    struct Case {
        int bits;
        RGB8 written, read;
    };
    const Case cases[] = {
        {8, {10, 20, 30}, {10, 0, 0}},
        {24, {10, 20, 30}, {10, 20, 30}},
        {32, {10, 20, 30}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        qozRenderImage image;
        ASSERT_EQ(image.SetWdHt(3, 2, c.bits), 1);
        ASSERT_EQ(image.SetRGB(2, 1, c.written), 1);
        RGB8 back;
        ASSERT_EQ(image.GetRGB(2, 1, back), 1);
        EXPECT_EQ(back, c.read) << c.bits << " bits";
        const uint8_t* data = engine::imageData(image.GetSysImagePtr());
        const int row = engine::imageBytesPerRow(image.GetSysImagePtr());
        // Pixel (2, 1) starts one whole row plus two pixels in: at row + 2 for 8 bits, row + 6 for
        // 24 and row + 8 for 32. The row length comes from the engine because it need not be the
        // width times the pixel size.
        EXPECT_EQ(data[row + 2 * (c.bits / 8)], 10) << "the first byte holds the red";
        if (c.bits == 32) {
            EXPECT_EQ(data[row + 2 * 4 + 3], 0) << "the fourth byte is written 0";
        }
        if (c.bits == 8) {
            // The pixel itself is the byte at row + 2. Had the write stored three bytes whatever
            // the depth, the green 20 would be found here.
            EXPECT_EQ(data[row + 3], 0) << "an 8-bit write stores the red alone";
        }
    }
    qozRenderImage grey;
    ASSERT_EQ(grey.SetWdHt(1, 1, 8), 1);
    // The byte is set directly, so this checks the read alone, without help from SetRGB.
    engine::imageData(grey.GetSysImagePtr())[0] = 200;
    // Starting at -1 shows that green and blue are really set to 0 by the call and not just left
    // as they were.
    short r = -1, g = -1, b = -1;
    ASSERT_EQ(grey.GetRGB(0, 0, r, g, b), 1);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    qozRenderImage deep(1, 1);
    // The casts select the overload that takes shorts. 300 becomes 300 - 256 = 44, -1 becomes 255
    // and 256 becomes 0; nothing is clamped to the range.
    ASSERT_EQ(deep.SetRGB(0, 0, short(300), short(-1), short(256)), 1) << "values taken modulo 256";
    RGB8 wrapped;
    deep.GetRGB(0, 0, wrapped);
    EXPECT_EQ(wrapped, (RGB8{44, 255, 0}));
    RGBFloat f;
    f.red = 1.0, f.green = 0.5, f.blue = 0.0;
    ASSERT_EQ(deep.SetRGB(0, 0, f), 1);
    RGBFloat back;
    ASSERT_EQ(deep.GetRGB(0, 0, back), 1);
    EXPECT_DOUBLE_EQ(back.red, 1.0);
    // A byte cannot hold one half exactly: 127/255 is about 0.498 and 128/255 about 0.502. The
    // tolerance accepts either rounding, while 1.0 has to come back exactly as 255/255.
    EXPECT_NEAR(back.green, 0.5, 0.005);
}

TEST_F(RenderImage, AccessOutsideTheImageReadsNothingAndWritesNothing)
{
    qozRenderImage image(4, 3);
    paintQuadrants(image);
    // The snapshot takes three full rows of the engine's row length, so a stray write into bytes
    // between the rows would show as well as one into a pixel.
    const std::vector<uint8_t> before(engine::imageData(image.GetSysImagePtr()),
                                      engine::imageData(image.GetSysImagePtr()) + 3 * engine::imageBytesPerRow(image.GetSysImagePtr()));
    // The first three are just past the edges. The last two are very large as unsigned numbers but
    // negative when taken as signed 32-bit ones, so a signed comparison with the width or height
    // would let them through.
    const unsigned outside[][2] = {{4, 0}, {0, 3}, {4, 3}, {0xFFFFFFFF, 0}, {0, 0x80000000}};
    for (const auto& at : outside) {
        RGB8 c{1, 2, 3};
        EXPECT_EQ(image.GetRGB(at[0], at[1], c), 0) << at[0] << ", " << at[1];
        EXPECT_EQ(c, (RGB8{1, 2, 3})) << "the colour is left alone";
        EXPECT_EQ(image.SetRGB(at[0], at[1], RGB8{9, 9, 9}), 0);
        EXPECT_EQ(image.SetRGB(at[0], at[1], short(9), short(9), short(9)), 0);
    }
    const std::vector<uint8_t> after(engine::imageData(image.GetSysImagePtr()),
                                     engine::imageData(image.GetSysImagePtr()) + before.size());
    EXPECT_EQ(before, after);
    qozRenderImage empty;
    RGB8 c;
    EXPECT_EQ(empty.GetRGB(0, 0, c), 0);
    EXPECT_EQ(empty.SetRGB(0, 0, c), 0);
}

// One object goes through all three states in turn: a library image without pixels, one with
// pixels, and none at all. The order matters, since each step starts from what the step before
// left behind.
TEST_F(RenderImage, SizesWithoutPixelsAndAllocations)
{
    qozRenderImage image;
    EXPECT_EQ(image.SetWdHt(0, 10), 1) << "a library image without pixels";
    EXPECT_NE(image.GetSysImagePtr(), nullptr);
    // Having a library image is not enough to be valid; it needs pixels too. Code that is about to
    // touch pixels should therefore ask IsValid and not test the pointer.
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.SetWdHt(5, 6), 1) << "the same library image gets pixels";
    EXPECT_TRUE(image.IsValid());
    // The call does not fall back to the 5 by 6 image held before. After a refused size the old
    // pixels are gone, so a caller must not go on using the image.
    EXPECT_EQ(image.SetWdHt(engine::kMaxImageSide + 1, 1), 0) << "a size beyond the largest";
    EXPECT_EQ(image.GetSysImagePtr(), nullptr) << "leaves the image empty";
    EXPECT_EQ(image.Width(), 0u);
}

TEST_F(RenderImage, AssignmentCopiesPixelsAndKeepsThemWhenTheFileGoes)
{
    for (const char* extension : {".lwi", ".bmp"}) {
        const std::string path = tempPath(std::string("source") + extension);
        {
            // The inner block destroys the written image before the file is read, so the pixels
            // read can only come from the file.
            qozRenderImage written(6, 4);
            paintQuadrants(written);
            // The member function saves the renderer's own format; the bitmap goes through the
            // function that takes a file type. Both return 0 on success, unlike SetWdHt and
            // ReadFromFile, which return 1.
            if (std::string(extension) == ".lwi") ASSERT_EQ(written.SaveToFile(path.c_str()), 0);
            else ASSERT_EQ(RND2_SaveImageFile(written.GetSysImagePtr(), path.c_str(), 19), 0);
        }
        qozRenderImage read(path.c_str());
        ASSERT_TRUE(read.IsValid()) << extension;
        qozRenderImage copy;
        copy = read;
        // The file goes right after the assignment and before the copy is first looked at. A copy
        // that put off its work and read the file again on first use would find nothing here.
        std::remove(path.c_str());
        // The source's pixels change after the copy: the copy keeps its own.
        read.SetRGB(0, 0, RGB8{1, 1, 1});
        ASSERT_TRUE(copy.IsValid()) << extension;
        EXPECT_EQ(copy.Width(), 6u);
        RGB8 c;
        ASSERT_EQ(copy.GetRGB(0, 0, c), 1);
        EXPECT_EQ(c, kQuadrants[0]) << extension;
        ASSERT_EQ(copy.GetRGB(5, 3, c), 1);
        EXPECT_EQ(c, kQuadrants[3]);
        // The name is kept as a record of where the image came from. It still reads the same
        // although that file no longer exists, so it is no sign that the file can be opened.
        EXPECT_EQ(std::string(engine::imageSourceName(copy.GetSysImagePtr())), path) << "the copy names the same file";
        // This copies a copy, so the copy constructor too has to work without the file.
        const qozRenderImage constructed(copy);
        EXPECT_EQ(constructed.Height(), 4u);
        copy = qozRenderImage();
        EXPECT_EQ(copy.GetSysImagePtr(), nullptr) << "an empty image assigned makes the copy empty";
    }
}

TEST_F(RenderImage, SavedImagesReadBackAndAFailedSaveLeavesNoFile)
{
    const std::string path = tempPath("saved.lwi");
    qozRenderImage image(9, 7);
    paintQuadrants(image);
    // Another driver is made current on purpose. Saving needs a driver of its own, and without
    // this step a save that failed to put the earlier one back could go unnoticed.
    engine::Driver* before = engine::driverFind("lidrvtga");
    ASSERT_EQ(engine::driverSet(before), engine::kOk);
    ASSERT_EQ(image.SaveToFile(path.c_str()), 0);
    EXPECT_EQ(engine::driverGet(), before) << "the driver current before stays current";
    qozRenderImage read;
    ASSERT_EQ(read.ReadFromFile(path.c_str()), 1);
    EXPECT_EQ(read.Width(), 9u);
    EXPECT_EQ(read.Height(), 7u);
    // The format must lose nothing, so every pixel is compared. The first difference stops the
    // test with its position and does not report up to 63 of them.
    for (unsigned y = 0; y < 7; ++y)
        for (unsigned x = 0; x < 9; ++x) {
            RGB8 a, b;
            image.GetRGB(x, y, a);
            read.GetRGB(x, y, b);
            ASSERT_EQ(a, b) << x << ", " << y;
        }
    std::remove(path.c_str());
    // The object still holds the 9 by 7 image at this point. A failed read must drop it, so that
    // the caller does not take the old picture for the new one.
    EXPECT_EQ(read.ReadFromFile(path.c_str()), 0);
    EXPECT_EQ(read.GetSysImagePtr(), nullptr);
    EXPECT_EQ(read.ReadFromFile(""), 0);
    // The folder is never created, so the file cannot be opened for writing.
    const std::string unwritable = tempPath("no-such-folder/saved.lwi");
    EXPECT_NE(image.SaveToFile(unwritable.c_str()), 0);
    EXPECT_NE(qozRenderImage().SaveToFile(path.c_str()), 0) << "an empty image writes nothing";
    // The file was removed above, so if it exists now, the refused save of the empty image made
    // it.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(RenderImage, FilesOfEveryTypeReadBackInOtherPrograms)
{
    struct Case {
        unsigned short type;
        const char* extension;
        bool eps;
        // The tolerance is the largest difference allowed in each colour channel. Only the JPEG
        // file gets one, because its coding loses detail; the other types must return the exact
        // bytes.
        int tolerance;
    };
    const Case cases[] = {
        {19, "bmp", false, 0}, {20, "tga", false, 0}, {21, "tif", false, 0},
        {22, "jpg", false, 12}, {12, "eps", true, 0},
    };
    // Quadrants of whole JPEG blocks, so that only the coding's own error
    // shows.
    qozRenderImage image(32, 32);
    paintQuadrants(image);
    for (const Case& c : cases) {
        const std::string path = tempPath(std::string("typed.") + c.extension);
        ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), path.c_str(), c.type), 0) << c.extension;
        const Pixels p = readBack(path, c.eps);
        ASSERT_EQ(p.width, 32) << c.extension;
        ASSERT_EQ(p.height, 32) << c.extension;
        // Each point lies in the middle of a 16 by 16 quadrant, in the order of the colour table.
        // An image that is flipped or has its channels swapped therefore fails on at least one
        // quadrant.
        const int at[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};
        for (int q = 0; q < 4; ++q) {
            const uint8_t* px = p.at(at[q][0], at[q][1]);
            const RGB8 want = kQuadrants[q];
            EXPECT_NEAR(px[0], want.red, c.tolerance) << c.extension << " quadrant " << q;
            EXPECT_NEAR(px[1], want.green, c.tolerance) << c.extension << " quadrant " << q;
            EXPECT_NEAR(px[2], want.blue, c.tolerance) << c.extension << " quadrant " << q;
        }
        std::remove(path.c_str());
    }
    // Our own format has no other reader: ours reads it.
    const std::string lwi = tempPath("typed.lwi");
    ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), lwi.c_str(), 23), 0);
    qozRenderImage read(lwi.c_str());
    RGB8 c;
    ASSERT_EQ(read.GetRGB(24, 24, c), 1);
    EXPECT_EQ(c, kQuadrants[3]);
    std::remove(lwi.c_str());
}

TEST_F(RenderImage, DescriptionAndCopyrightGoWhereTheFormatHoldsThem)
{
    // The texts are set on the engine and not on the image, and the save calls below get no text
    // as an argument. They must be set before the first save.
    ASSERT_EQ(engine::controlSet(engine::kDescriptionControl, engine::Value::ofText("Bracket, front view")), engine::kOk);
    ASSERT_EQ(engine::controlSet(engine::kCopyrightControl, engine::Value::ofText("Ann Example, Example Works")),
              engine::kOk);
    qozRenderImage image(8, 8);
    paintQuadrants(image);
    const std::string jpg = tempPath("texts.jpg"), tif = tempPath("texts.tif"), eps = tempPath("texts.eps"),
                      lwi = tempPath("texts.lwi");
    ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), jpg.c_str(), 22), 0);
    ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), tif.c_str(), 21), 0);
    ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), eps.c_str(), 12), 0);
    ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), lwi.c_str(), 23), 0);
    const std::string comments = identify("%c", jpg);
    EXPECT_NE(comments.find("Bracket, front view"), std::string::npos) << comments;
    EXPECT_NE(comments.find("Copyright: Ann Example, Example Works"), std::string::npos) << comments;
    EXPECT_EQ(readBack(tif, false).width, 8) << "TIFF files carry no texts, and are written all the same";
    // An EPS file begins with plain text comments, so its header lines can be searched directly.
    // The 8 by 8 image gives a box from 0 0 to 8 8, one unit to a pixel.
    const std::string text = fileText(eps);
    EXPECT_NE(text.find("%%Title: Bracket, front view"), std::string::npos);
    EXPECT_NE(text.find("%%Copyright: Ann Example, Example Works"), std::string::npos);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 8 8"), std::string::npos);
    qozRenderImage read(lwi.c_str());
    // Here the text is asked of the image that was read, and not of the engine's setting, so it
    // has to have travelled through the file.
    EXPECT_STREQ(engine::imageText(read.GetSysImagePtr(), engine::kCopyrightControl), "Ann Example, Example Works");
    for (const std::string& p : {jpg, tif, eps, lwi}) std::remove(p.c_str());
}

TEST_F(RenderImage, ALowerJpegQualityWritesASmallerFile)
{
    qozRenderImage image(64, 64);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
            image.SetRGB(x, y, RGB8{uint8_t(x * 4), uint8_t((x * y) % 251), uint8_t((x ^ y) * 4)});
    engine::Driver* jpg = engine::driverFind("lidrvjpg");
    long sizes[2] = {};
    const unsigned qualities[2] = {90, 10};
    for (int i = 0; i < 2; ++i) {
        // The quality belongs to the driver, not to the image or the save call, so it has to be
        // set before each save.
        ASSERT_EQ(engine::driverSetControl(jpg, engine::kDriverJpegQuality, engine::Value::ofUInt32(qualities[i])),
                  engine::kOk);
        const std::string path = tempPath("quality" + std::to_string(qualities[i]) + ".jpg");
        ASSERT_EQ(RND2_SaveImageFile(image.GetSysImagePtr(), path.c_str(), 22), 0);
        sizes[i] = fileSize(path);
        const Pixels p = readBack(path, false);
        EXPECT_EQ(p.width, 64) << qualities[i];
        std::remove(path.c_str());
    }
    EXPECT_LT(sizes[1], sizes[0]) << "quality 10: " << sizes[1] << " bytes, 90: " << sizes[0];
}

TEST_F(RenderImage, PicturesSaveEveryTypeThroughTheRenderer)
{
    // Pictures reach the renderer only through these two function pointers. The fixture's TearDown
    // clears them, so the next test starts with pictures that know no renderer.
    PICT_Hooks().readRenderImage = RND2_ReadPictImage;
    PICT_Hooks().saveRenderImage = RND2_SavePictImage;
    PictRenderImage source;
    source.width = 4;
    source.height = 2;
    // Three bytes a pixel, top row first: red, red, green, green, and below it blue, blue and two
    // dark greys. The rows differ in every column, so a file written upside down is noticed.
    source.rgb = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 9, 9, 9, 9, 9, 9};
    PictClass picture(source, true);
    struct Case {
        short type;
        const char* extension;
    };
    for (const Case& c : {Case{19, "bmp"}, Case{20, "tga"}, Case{23, "lwi"}, Case{12, "eps"}}) {
        const std::string path = tempPath(std::string("picture.") + c.extension);
        // Both are results: the save stores the picture's size in them, and starting at 0 shows
        // that it did so for each type.
        long w = 0, h = 0;
        ASSERT_EQ(picture.SaveToFile(path, c.type, w, h), 1) << c.extension;
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        if (c.type == 23) {
            PictClass back;
            ASSERT_EQ(back.LoadFromFile(path), 1) << "a picture reads the renderer's own format through it";
            EXPECT_EQ(back.width, 4);
        } else {
            const Pixels p = readBack(path, c.type == 12);
            ASSERT_EQ(p.width, 4) << c.extension;
            EXPECT_EQ(p.at(0, 0)[0], 255) << c.extension << ": the top row is the first";
            // Only the bottom row has a 9 here; with the rows swapped this byte would be 0, from
            // the green pixel above.
            EXPECT_EQ(p.at(3, 1)[2], 9) << c.extension;
        }
        std::remove(path.c_str());
    }
}

// SetUp has installed the image file writers but not the picture hooks. A common type such as 20
// still saves in that state, while type 23 is refused.
TEST_F(RenderImage, PicturesSaveByTypeWithoutTheRendererThroughTheSameWriter)
{
    PictRenderImage source;
    source.width = 2;
    source.height = 2;
    source.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 200};
    PictClass picture(source, true);
    const std::string tga = tempPath("alone.tga"), lwi = tempPath("alone.lwi");
    long w = 0, h = 0;
    ASSERT_EQ(picture.SaveToFile(tga, 20, w, h), 1);
    const Pixels p = readBack(tga, false);
    ASSERT_EQ(p.width, 2);
    // The pixel at the top right is green and the one at the bottom left blue. Checking these two
    // together catches swapped rows as well as swapped columns.
    EXPECT_EQ(p.at(1, 0)[1], 255);
    EXPECT_EQ(p.at(0, 1)[2], 255);
    EXPECT_EQ(picture.SaveToFile(lwi, 23, w, h), 0) << "the renderer's own format needs the renderer";
    EXPECT_NE(access(lwi.c_str(), F_OK), 0) << "and leaves no file";
    std::remove(tga.c_str());
}

TEST_F(RenderImage, ImagesDrawIntoWindowPortsRowsAtATime)
{
    host::WindowStack stack({0, 0, 400, 300});
    host::WindowSpec spec;
    spec.content = host::Rect::fromSize(20, 40, 60, 50);
    host::Window* window = stack.create(spec);
    ASSERT_NE(window, nullptr);
    host::Port& port = window->port();
    qozRenderImage image(8, 6);
    paintQuadrants(image);
    // The port's clip cuts what is drawn, like the pixels set one by one.
    port.setClip({0, 0, 30, 30});
    // The rectangle is 16 by 11 pixels and the image 8 by 6. The image is not stretched to fit:
    // port pixel (28, 13) shows image pixel (3, 3), which is blue. Stretched, it would still be in
    // the red quadrant.
    const qozRect at{25, 10, 40, 20};
    EXPECT_EQ(_BltToSysWin(image, reinterpret_cast<long>(window), at, 0, 0), 0);
    EXPECT_EQ(port.pixel(25, 10), 0xC81E1Eu) << "the image's top-left at the rectangle's";
    EXPECT_EQ(port.pixel(28, 13), 0x1E1EC8u) << "a pixel of the blue quadrant";
    // The clip ends before column 30, so image columns 0 to 4 are drawn, at 25 to 29. Without the
    // clip, image column 5 would show green here.
    EXPECT_EQ(port.pixel(30, 10), 0xFFFFFFu) << "outside the clip";
    EXPECT_EQ(port.pixel(24, 10), 0xFFFFFFu);
    port.clipToBounds();
    // A null window, an empty image and a finished drawing all return 0, so the result does not
    // tell whether anything was drawn. The pixels have to be looked at.
    EXPECT_EQ(_BltToSysWin(image, 0, at, 0, 0), 0);
    EXPECT_EQ(_BltToSysWin(qozRenderImage(), reinterpret_cast<long>(window), {0, 0, 5, 5}, 0, 0), 0);
    EXPECT_EQ(port.pixel(0, 0), 0xFFFFFFu) << "an empty image draws nothing";

    // The renderer's window driver draws through the same port at its origin.
    engine::Driver* car = engine::driverFind("lidrvcar");
    ASSERT_EQ(engine::driverSetControl(car, engine::kDriverWindow, engine::Value::ofPointer(window)), engine::kOk);
    ASSERT_EQ(engine::controlSet(0x1A000F, engine::Value::ofInt32(2)), engine::kOk);
    // With the two settings at 2 and 3, image pixel (1, 1) lands on port pixel (1 + 2, 1 + 3) =
    // (3, 4), which is the one checked below. The 77 written there is 0x4D.
    ASSERT_EQ(engine::controlSet(0x1A0010, engine::Value::ofInt32(3)), engine::kOk);
    qozRenderImage grey;
    ASSERT_EQ(grey.SetWdHt(2, 2, 8), 1);
    grey.SetRGB(1, 1, RGB8{77, 0, 0});
    ASSERT_EQ(engine::driverCopyImage(car, grey.GetSysImagePtr()), engine::kOk);
    EXPECT_EQ(port.pixel(3, 4), 0x4D0000u) << "an 8-bit value shows as red";
    // The port is wiped and the refresh is given no image, so the driver must have kept what it
    // needs to draw the same picture again.
    port.eraseRect(port.bounds());
    ASSERT_EQ(engine::driverRefresh(car), engine::kOk);
    EXPECT_EQ(port.pixel(3, 4), 0x4D0000u) << "a refresh draws it again";
    engine::driverReset(car);
    // The window belongs to this test's stack and dies with it, while the driver lives on in the
    // engine. The driver has to let go of the pointer before that.
    engine::driverSetControl(car, engine::kDriverWindow, engine::Value::ofPointer(nullptr));
}

TEST_F(RenderImage, ImagesDrawIntoTheWindowOfTheirIdCurrentOrNotAndIntoDialogs)
{
    host::Screen screen;
    host::ScreenOptions options;
    options.sdlWindow = false;
    ASSERT_TRUE(screen.open(options));
    platform::useScreen(&screen);
    GlobalClass g;
    GlobalClass* before = globals;
    // The window code works on these globals, so they must be in place before the windows are
    // initialised. The object is local to the test, and for that reason the old pointer is put
    // back at the end.
    globals = &g;
    SYS_InitWindows();
    struct Window : SysWindowRecord {} current, other;
    // Both windows get the same rectangle, so they can be told apart only by their id and not by
    // where they lie.
    for (Window* w : {&current, &other}) {
        w->kind = kPlainBoxKind;
        w->left = 100, w->top = 100, w->right = 300, w->bottom = 250;
        ASSERT_EQ(SYS_CreateWindow(w), 1);
    }
    // The drawing below goes to the window that is not current. If the id were ignored, the image
    // would turn up in this one.
    SYS_SetCurrentWindow(current.id, 0);
    qozRenderImage image(4, 4);
    paintQuadrants(image);
    // The rectangle is inclusive, so 5 to 8 and 6 to 9 is exactly the size of the 4 by 4 image,
    // and its last pixel falls on (8, 9).
    EXPECT_EQ(image.BltToWinId(other.id, {5, 6, 8, 9}, 0), 0);
    long otherWindow = 0, currentWindow = 0;
    SYS_GetOSWinId(other.id, otherWindow);
    SYS_GetOSWinId(current.id, currentWindow);
    host::Port& drawn = reinterpret_cast<WindowRef>(otherWindow)->port();
    host::Port& untouched = reinterpret_cast<WindowRef>(currentWindow)->port();
    EXPECT_EQ(drawn.pixel(5, 6), 0xC81E1Eu) << "the window of the id shows the image";
    EXPECT_EQ(drawn.pixel(8, 9), 0xFAFAFAu);
    EXPECT_EQ(untouched.pixel(5, 6), 0xFFFFFFu) << "the current window is left alone";
    EXPECT_EQ(image.BltToWinIdTransp(other.id, {20, 20, 23, 23}, 0), 0);
    EXPECT_EQ(drawn.pixel(20, 20), 0xC81E1Eu) << "the transparent form draws the same";
    const std::vector<uint8_t> pixels = untouched.rgbaPixels();
    // An unknown id also returns 0. The comparison with the earlier pixels shows that the call
    // does not fall back to the current window.
    EXPECT_EQ(image.BltToWinId(-5, {0, 0, 3, 3}, 0), 0) << "no window of that id";
    EXPECT_EQ(untouched.rgbaPixels(), pixels);

    // A dialog's port takes the image the same way.
    {
        // The block ends the dialog's life before the windows, the globals and the screen are
        // taken down. Its port exists for the checks only after Manage has succeeded.
        qozDialog dialog(100, "Preview", {120, 100, 319, 259}, 0, 0, "Preview");
        ASSERT_EQ(dialog.Manage(), 1);
        WindowRef port = SYS_GetDialogPort(dialog.GetSysObj());
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(image.BltToDlg(dialog, {30, 40, 33, 43}, 0), 0);
        EXPECT_EQ(port->port().pixel(30, 40), 0xC81E1Eu);
        EXPECT_EQ(port->port().pixel(33, 43), 0xFAFAFAu);
        EXPECT_EQ(image.BltToDlgTransp(dialog, {0, 0, 3, 3}, 0), 0);
        EXPECT_EQ(port->port().pixel(0, 3), 0x1E1EC8u);
        dialog.Unmanage();
    }
    // The windows are destroyed while the globals and the screen are still those they were created
    // with; only then are both put back.
    SYS_destroywindow(other.id);
    SYS_destroywindow(current.id);
    globals = before;
    platform::useScreen(nullptr);
}

TEST_F(RenderImage, ImagesStretchOntoTheCurrentPort)
{
    std::unique_ptr<host::Port> screen = host::Port::create(40, 40);
    ASSERT_NE(screen, nullptr);
    host::Port* before = DRAW_CurrentPort();
    // The function under test is given no port and draws into the current one. That is shared
    // state, so the earlier port is restored before this local one is freed.
    DRAW_SetCurrentPort(screen.get());
    qozRenderImage image(2, 2);
    paintQuadrants(image);
    // Two by two pixels stretched to four by four from (10, 10) cover 10 to 13 both ways. Pixel
    // (13, 13) is the last one drawn, and (14, 14) must stay white.
    RND2_ImageOnScreen(image.GetSysImagePtr(), 10, 10, 4, 4);
    EXPECT_EQ(screen->pixel(10, 10), 0xC81E1Eu);
    EXPECT_EQ(screen->pixel(13, 13), 0xFAFAFAu) << "each pixel doubled";
    EXPECT_EQ(screen->pixel(14, 14), 0xFFFFFFu);
    RND2_ImageOnScreen(nullptr, 0, 0, 4, 4);
    EXPECT_EQ(screen->pixel(0, 0), 0xFFFFFFu);

    // The edition that hands rendering to the service draws a picture, whose
    // rows are stored from the bottom.
    qozRTInfo edition = rtiKestro;
    edition.AddTool(RTI_PhotoEmulated);
    // The pushed edition changes how the drawing function takes its argument, so it is active for
    // that one call alone. The push is asserted, so that the pop takes off this edition and not an
    // earlier one.
    ASSERT_NE(rtiMgr.PushRuntimeFlavor(edition), 0);
    PictRenderImage source;
    source.width = 1;
    source.height = 2;
    // The source lists its rows from the top: red, then blue. Stretched to 2 by 4 from (0, 20),
    // red fills rows 20 and 21 and blue rows 22 and 23. Without the turn to top first, the two
    // would change places.
    source.rgb = {255, 0, 0, 0, 0, 255};
    PictClass picture(source, true);
    RND2_ImageOnScreen(&picture, 0, 20, 2, 4);
    rtiMgr.PopRuntimeFlavor();
    EXPECT_EQ(screen->pixel(0, 20), 0xFF0000u) << "the top row on top";
    EXPECT_EQ(screen->pixel(1, 23), 0x0000FFu);
    DRAW_SetCurrentPort(before);
}

}  // namespace
