// The photorenderer's output drivers: by name and file type, their
// controls, and what they hand their targets.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// The process id in the name keeps test programs running side by side from writing to the same
// file.
std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// Opening at the end makes the read position equal the size. A file that cannot be opened also
// answers 0, so 0 does not tell a missing file from an empty one.
size_t fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? size_t(in.tellg()) : 0;
}

// A 24-bit picture whose pixel (x, y) is (x, y, x + y).
Image* patterned(int width, int height)
{
    // The caller owns the picture and must pass it to imageDestroy.
    Image* image = imageCreate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the picture's own row length, which need not be width times 3.
            // In the 5 by 4 picture used below, pixel (4, 3) holds 4, 3, 7.
            uint8_t* p = imageData(image) + size_t(y) * imageBytesPerRow(image) + size_t(x) * 3;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
        }
    return image;
}

// Takes the pixel size from the picture, so it serves 8-bit pictures (one byte) as well as 24-bit
// ones (three). The pointer goes into the picture's data and must not be kept once the picture is
// reallocated or destroyed.
const uint8_t* pixel(const Image* image, int x, int y)
{
    return imageData(image) + size_t(y) * imageBytesPerRow(image) + size_t(x) * (imageBitsPerPixel(image) / 8);
}

// Looks drivers up by name and by file type number, then checks how the current driver is chosen.
TEST(RenderDrivers, DriversByNameAndFileType)
{
    for (const char* name : {"lidrvimg", "lidrvcar", "lidrvlwi", "lidrvbmp", "lidrvtga", "lidrvtif", "lidrvjpg",
                             "lidrvps", "lidrvnul", "lidrvpng"}) {
        Driver* driver = driverFind(name);
        ASSERT_NE(driver, nullptr) << name;
        EXPECT_STREQ(driverName(driver), name);
    }
    EXPECT_EQ(driverFind("lidrvgif"), nullptr);
    EXPECT_EQ(driverFind(nullptr), nullptr);
    // Several numbers share a driver: 22, 28 and 29 all lead to the JPEG one, and both 0 and 25 to
    // the bitmap one.
    const std::pair<uint32_t, const char*> types[] = {{12, "lidrvps"},  {19, "lidrvbmp"}, {20, "lidrvtga"},
                                                      {21, "lidrvtif"}, {22, "lidrvjpg"}, {23, "lidrvlwi"},
                                                      {28, "lidrvjpg"}, {29, "lidrvjpg"}, {25, "lidrvbmp"},
                                                      {69, "lidrvpng"}, {0, "lidrvbmp"}};
    for (const auto& [type, name] : types) EXPECT_STREQ(driverNameOfFileType(type), name) << type;
    ASSERT_EQ(driverSet(driverFind("lidrvtga")), kOk);
    EXPECT_EQ(driverGet(), driverFind("lidrvtga"));
    // The address of a plain int stands in for a driver handle. Besides the refusal it matters
    // that the driver set before stays current, which the last line of the test checks.
    int local = 0;
    EXPECT_NE(driverSet(reinterpret_cast<Driver*>(&local)), kOk) << "a handle the library did not make";
    EXPECT_EQ(driverGet(), driverFind("lidrvtga"));
}

TEST(RenderDrivers, EachDriverTakesItsOwnControls)
{
    // One attempt to set a control. `taken` says whether the driver should accept that id with
    // that value; the status of a refusal is not looked at beyond not being kOk.
    struct Case {
        const char* driver;
        uint32_t id;
        Value value;
        bool taken;
    };
    Image* image = imageCreate(2, 2);
    // Only its address is used. The window driver takes it as a window, while the memory driver
    // must recognise that it is not a picture.
    int window = 0;
    // The quality rows mark both ends of the accepted range: 1 and 100 are taken, 0 and 101
    // refused. Other rows give a driver a control that belongs to another one, or the right
    // control with the wrong type of value.
    const Case cases[] = {
        {"lidrvimg", kDriverImage, Value::ofPointer(image), true},
        {"lidrvimg", kDriverImage, Value::ofPointer(&window), false},  // not a picture
        {"lidrvimg", kDriverImage, Value::ofUInt32(1), false},
        {"lidrvimg", kDriverFile, Value::ofPointer(nullptr), false},
        {"lidrvcar", kDriverWindow, Value::ofPointer(&window), true},
        {"lidrvcar", kDriverImage, Value::ofPointer(image), false},
        {"lidrvbmp", kDriverFile, Value::ofPointer(nullptr), true},
        {"lidrvbmp", kDriverJpegQuality, Value::ofUInt32(50), false},
        {"lidrvjpg", kDriverJpegQuality, Value::ofUInt32(100), true},
        {"lidrvjpg", kDriverJpegQuality, Value::ofUInt32(1), true},
        {"lidrvjpg", kDriverJpegQuality, Value::ofUInt32(0), false},
        {"lidrvjpg", kDriverJpegQuality, Value::ofUInt32(101), false},
        {"lidrvps", 0x1A000C, Value::ofBoolean(0), true},
        {"lidrvimg", 0x1A002D, Value::ofBoolean(1), true},
        {"lidrvnul", kDriverWindow, Value::ofPointer(&window), true},
        {"lidrvlwi", 0x123456, Value::ofBoolean(1), false},
    };
    for (const Case& c : cases) {
        Driver* driver = driverFind(c.driver);
        EXPECT_EQ(driverSetControl(driver, c.id, c.value) == kOk, c.taken) << c.driver << " " << std::hex << c.id;
        Value back;
        if (c.taken) {
            ASSERT_EQ(driverGetControl(driver, c.id, back), kOk);
            // The value's type decides which member holds it. Booleans and unsigned numbers are
            // both compared through u32.
            if (c.value.type == kPointer) EXPECT_EQ(back.pointer, c.value.pointer);
            else EXPECT_EQ(back.u32, c.value.u32);
        }
    }
    imageDestroy(image);
}

// Copies a whole picture and then single rows into a target, and follows which target is used: the
// driver's own if it has one, otherwise the one set as the library's control.
TEST(RenderDrivers, TheMemoryDriverTakesPicturesAndRowsIntoItsTarget)
{
    Driver* memory = driverFind("lidrvimg");
    // Created without a size; the copy must give it the source's 5 by 4.
    Image* target = imageCreateBlank();
    ASSERT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(target)), kOk);
    Image* source = patterned(5, 4);
    ASSERT_EQ(driverCopyImage(memory, source), kOk);
    EXPECT_EQ(imageWidth(target), 5);
    EXPECT_EQ(imageHeight(target), 4);
    // The third byte is x + y, so 4 + 3 = 7 shows that the last column of the last row arrived.
    EXPECT_EQ(pixel(target, 4, 3)[2], 7);

    // Rows go into the target's own format: 8 bits keep the red.
    ASSERT_EQ(imageSetFormat(target, 5, 4, 8), kOk);
    ASSERT_EQ(imageAllocateData(target), kOk);
    // Covers columns 1 to 3 of rows 2 and 3. Pixel (3, 3) is the last one inside and keeps its
    // red, 3.
    ASSERT_EQ(driverWriteRows(memory, source, 1, 2, 3, 2), kOk);
    EXPECT_EQ(imageBitsPerPixel(target), 8);
    EXPECT_EQ(pixel(target, 3, 3)[0], 3) << "the red of pixel (3, 3)";
    EXPECT_EQ(pixel(target, 0, 3)[0], 0) << "outside the rows written";
    // Row 1 lies just above the rows written. In the source this pixel's red is 3, so the 0 shows
    // it was not copied.
    EXPECT_EQ(pixel(target, 3, 1)[0], 0);
    struct Rows {
        int x, y, w, h;
    };
    // Against the 5 by 4 source these are, in turn: a start left of the picture, columns 4 and 5
    // where 4 is the last, rows 3 and 4 where 3 is the last, and an empty width.
    for (const Rows& r : {Rows{-1, 0, 2, 2}, Rows{4, 0, 2, 1}, Rows{0, 3, 1, 2}, Rows{0, 0, 0, 1}})
        EXPECT_NE(driverWriteRows(memory, source, r.x, r.y, r.w, r.h), kOk) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // The driver still names this picture when it is destroyed. The next copy must fail rather
    // than write to it.
    imageDestroy(target);
    EXPECT_NE(driverCopyImage(memory, source), kOk) << "the target is gone";
    // Clearing the driver's own target is what lets the library's control come into use.
    ASSERT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(nullptr)), kOk);
    Image* library = imageCreateBlank();
    ASSERT_EQ(controlSet(kDriverImage, Value::ofPointer(library)), kOk);
    ASSERT_EQ(driverCopyImage(memory, source), kOk) << "without one of its own, the library's target";
    EXPECT_EQ(imageWidth(library), 5);
    imageDestroy(library);
    EXPECT_NE(driverCopyImage(memory, source), kOk);
    EXPECT_NE(driverWriteRows(driverFind("lidrvbmp"), source, 0, 0, 1, 1), kOk) << "files take whole pictures";
    imageDestroy(source);
}

// What the window writer was last asked to draw. Position starts at -1, which no drawing in these
// tests uses, so a writer that was never called cannot pass for one that drew at 0, 0.
struct Drawn {
    void* window = nullptr;
    int x = -1, y = -1, width = 0, height = 0;
    uint8_t first[3] = {};
    int calls = 0;
};
Drawn gDrawn;

// The written rows as the window writer last drew them: 4 by 2 pixels at
// (12, 23), their first pixel's red and green 2 and 3.
void expectRowsDrawn()
{
    EXPECT_EQ(gDrawn.x, 12);
    EXPECT_EQ(gDrawn.y, 23);
    EXPECT_EQ(gDrawn.width, 4);
    EXPECT_EQ(gDrawn.height, 2);
    EXPECT_EQ(gDrawn.first[0], 2);
    EXPECT_EQ(gDrawn.first[1], 3);
}

// Stands in for the program's window writer. It keeps the first pixel's bytes instead of the data
// pointer, so the checks do not depend on the rows outliving the call.
bool recordWindow(void* window, int x, int y, const ImageRows& rows)
{
    gDrawn.window = window;
    gDrawn.x = x;
    gDrawn.y = y;
    gDrawn.width = rows.width;
    gDrawn.height = rows.height;
    // Needs at least one pixel of three bytes, which the 24-bit source pictures give.
    std::memcpy(gDrawn.first, rows.data, 3);
    ++gDrawn.calls;
    return true;
}

// Follows the window driver from having no writer, through drawing and refreshing, to a reset. The
// steps build on each other: what a refresh draws depends on the rows written since the last
// reset.
TEST(RenderDrivers, TheWindowDriverDrawsAtTheOriginAndRefreshesItsLastPicture)
{
    Driver* car = driverFind("lidrvcar");
    Image* source = patterned(6, 5);
    // Removed first, so that the failure below comes from the missing writer while the window is
    // already set.
    setWindowWriter(nullptr);
    int window = 0;
    ASSERT_EQ(driverSetControl(car, kDriverWindow, Value::ofPointer(&window)), kOk);
    EXPECT_NE(driverCopyImage(car, source), kOk) << "without the program's writer";
    setWindowWriter(recordWindow);
    gDrawn = Drawn();
    // Clears whatever an earlier use of this shared driver may have shown, so the refresh that
    // follows has nothing to draw.
    ASSERT_EQ(driverReset(car), kOk);
    EXPECT_NE(driverRefresh(car), kOk) << "nothing shown yet";
    // These two controls place the picture's top left corner in the window. Rows starting at (2,
    // 3) are therefore drawn at (10 + 2, 20 + 3) = (12, 23).
    ASSERT_EQ(controlSet(0x1A000F, Value::ofInt32(10)), kOk);
    ASSERT_EQ(controlSet(0x1A0010, Value::ofInt32(20)), kOk);
    ASSERT_EQ(driverWriteRows(car, source, 2, 3, 4, 2), kOk);
    EXPECT_EQ(gDrawn.window, &window);
    expectRowsDrawn();
    // Makes the window driver current, which the calls passing a null driver below rely on.
    ASSERT_EQ(driverSet(car), kOk);
    // The current driver draws again what it showed, and only that: the
    // rows it wrote, where it wrote them, not the picture's unwritten rest.
    ASSERT_EQ(driverRefresh(nullptr), kOk) << "the current driver draws what it showed again";
    expectRowsDrawn();
    // A second stretch of rows widens what a refresh draws to both.
    ASSERT_EQ(driverWriteRows(car, source, 0, 0, 1, 1), kOk);
    ASSERT_EQ(driverRefresh(car), kOk);
    EXPECT_EQ(gDrawn.x, 10);
    EXPECT_EQ(gDrawn.y, 20);
    EXPECT_EQ(gDrawn.width, 6);
    EXPECT_EQ(gDrawn.height, 5);
    ASSERT_EQ(driverReset(car), kOk);
    EXPECT_NE(driverRefresh(car), kOk) << "a reset forgets it";
    Value kept;
    ASSERT_EQ(driverGetControl(car, kDriverWindow, kept), kOk);
    EXPECT_EQ(kept.pointer, &window) << "but keeps the window";
    // Set through the current driver and read back by name, which shows that null means the window
    // driver here. A negative thickness is refused.
    ASSERT_EQ(driverLineThickness(nullptr, 2.5), kOk);
    EXPECT_EQ(driverGetLineThickness(car), 2.5);
    EXPECT_NE(driverLineThickness(car, -1.0), kOk);
    EXPECT_NE(driverRefresh(driverFind("lidrvimg")), kOk);
    // The writer is shared by the whole library, so it is taken out again for later tests.
    setWindowWriter(nullptr);
    imageDestroy(source);
}

// What the file writer was last given. The two strings are copies of their own, so they can be
// checked after the copy call has returned.
struct Written {
    int calls = 0;
    ImageFileTexts texts;
    std::string description, copyright;
    int width = 0;
};
Written gWritten;

// Stands in for the program's file writer. It puts seven characters into the stream so the test
// can find them on disk, and reports failure if fputs does.
bool recordFile(std::FILE* stream, const ImageRows& rows, const ImageFileTexts& texts)
{
    ++gWritten.calls;
    gWritten.texts = texts;
    gWritten.description = texts.description;
    gWritten.copyright = texts.copyright;
    gWritten.width = rows.width;
    return std::fputs("picture", stream) >= 0;
}

// Removes one obstacle at a time, first the missing file and then the missing writer, so each
// refusal has a single cause.
TEST(RenderDrivers, FileDriversWriteThroughTheProgramsWriterOfTheirType)
{
    const std::string path = tempPath("written.jpg");
    Image* source = patterned(3, 3);
    Driver* jpg = driverFind("lidrvjpg");
    File* file = fileOpen(path.c_str(), kFileWrite);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(driverCopyImage(jpg, source), kOk) << "without a file";
    ASSERT_EQ(driverSetControl(jpg, kDriverFile, Value::ofPointer(file)), kOk);
    // 22 is the JPEG driver's file type in the table of the first test, and 21 the TIFF driver's.
    // Writers are registered per type, so one for 21 must not be called for a JPEG.
    setImageFileWriter(22, nullptr);
    EXPECT_NE(driverCopyImage(jpg, source), kOk) << "without a writer";
    setImageFileWriter(21, recordFile);
    gWritten = Written();
    EXPECT_NE(driverCopyImage(jpg, source), kOk) << "another type's writer is not this one's";
    EXPECT_EQ(gWritten.calls, 0);
    setImageFileWriter(22, recordFile);
    ASSERT_EQ(driverSetControl(jpg, kDriverJpegQuality, Value::ofUInt32(30)), kOk);
    ASSERT_EQ(controlSet(kDescriptionControl, Value::ofText("described")), kOk);
    ASSERT_EQ(controlSet(kCopyrightControl, Value::ofText("owned")), kOk);
    ASSERT_EQ(driverCopyImage(jpg, source), kOk);
    EXPECT_EQ(gWritten.calls, 1);
    EXPECT_EQ(gWritten.texts.jpegQuality, 30);
    EXPECT_EQ(gWritten.description, "described");
    EXPECT_EQ(gWritten.copyright, "owned");
    EXPECT_EQ(gWritten.width, 3);
    // Closing comes before measuring, since buffered output may not have reached the disk until
    // then. The size expected is the seven letters of "picture".
    fileClose(file);
    EXPECT_EQ(fileSize(path), 7u) << "the writer wrote into the library file";
    setImageFileWriter(21, nullptr);
    setImageFileWriter(22, nullptr);
    EXPECT_EQ(driverCopyImage(driverFind("lidrvnul"), source), kOk) << "the dummy takes everything";
    imageDestroy(source);
    std::remove(path.c_str());
}

}  // namespace
