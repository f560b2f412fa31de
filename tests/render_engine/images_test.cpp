// The photorenderer's pictures and our own picture format.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// The process id in the name keeps test programs running at the same time out of each other's
// files. Within one process the name alone tells files apart, so each test picks its own.
std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// A file that cannot be opened gives an empty vector, so a missing picture shows up as a wrong
// size in the caller's check.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the caller reads it back.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture of the format whose pixel (x, y) has the bytes x, y, x + y and 7.
Image* patterned(int width, int height, int bits)
{
    // The picture returned belongs to the caller, who must destroy it. The checks are EXPECT and
    // not ASSERT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    Image* image = imageCreateBlank();
    EXPECT_EQ(imageSetFormat(image, width, height, bits), kOk);
    EXPECT_EQ(imageAllocateData(image), kOk);
    const int step = bits / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are found by the stride and not by width times step, since rows are padded: 7
            // pixels of 24 bits use 21 bytes, but the next row starts at byte 24.
            uint8_t* p = imageData(image) + size_t(y) * imageBytesPerRow(image) + size_t(x) * step;
            const uint8_t bytes[4] = {uint8_t(x), uint8_t(y), uint8_t(x + y), 7};
            // Only the first bytes of the pattern fit a shallow pixel: 8 bits keep x alone, 24
            // bits keep x, y and x + y, and only 32 bits also keep the 7.
            std::memcpy(p, bytes, size_t(step));
        }
    return image;
}

// The picture must hold pixels when this is called, since imageBitsPerPixel gives 0 without them.
// The pointer is into the picture's own memory and is no use once that is released.
const uint8_t* pixel(const Image* image, int x, int y)
{
    return imageData(image) + size_t(y) * imageBytesPerRow(image) + size_t(x) * (imageBitsPerPixel(image) / 8);
}

// Writes the picture through "lidrvlwi" into the path.
Status saveLwi(const Image* image, const std::string& path)
{
    Driver* lwi = driverFind("lidrvlwi");
    File* file = fileOpen(path.c_str(), kFileWrite);
    if (file == nullptr) return kFailed;
    // The driver gets the open file before it is asked to copy, and the copy is skipped if the
    // control is refused. The file is closed last on both paths, so the bytes are out before a
    // caller measures or reads them.
    Status status = driverSetControl(lwi, kDriverFile, Value::ofPointer(file));
    if (status == kOk) status = driverCopyImage(lwi, image);
    fileClose(file);
    return status;
}

// The header of our format with the fields given, then `extra` bytes.
std::vector<uint8_t> lwiHeader(uint16_t version, uint16_t bits, uint32_t width, uint32_t height, uint32_t text1,
                               uint32_t text2, size_t extra)
{
    // The fields add up to 24 bytes: 4 letters, two numbers of 2 bytes and four of 4. Nothing ties
    // `extra` to the sizes in the header, which lets a case ask for more or fewer bytes than the
    // header promises.
    std::vector<uint8_t> bytes = {'K', 'L', 'W', 'I'};
    auto put = [&](uint32_t v, int n) {
        // Numbers go out lowest byte first whatever the machine's own order: a width of 258
        // becomes 2, 1, 0, 0.
        for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    put(version, 2);
    put(bits, 2);
    put(width, 4);
    put(height, 4);
    put(text1, 4);
    put(text2, 4);
    bytes.resize(bytes.size() + extra, 0x55);
    return bytes;
}

TEST(RenderImages, FormatsGiveTheirBitsAndPaddedRows)
{
    struct Case {
        int width, bits, bytesPerRow;
    };
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16, 4
    // such pixels are 12 and need no padding, and a single byte still takes 4.
    const Case cases[] = {{5, 8, 8}, {5, 24, 16}, {5, 32, 20}, {4, 24, 12}, {1, 8, 4}};
    for (const Case& c : cases) {
        Image* image = imageCreateBlank();
        ASSERT_EQ(imageSetFormat(image, c.width, 3, c.bits), kOk);
        EXPECT_EQ(imageBitsPerPixel(image), 0) << "no pixels are held before they are allocated";
        ASSERT_EQ(imageAllocateData(image), kOk);
        EXPECT_EQ(imageBitsPerPixel(image), c.bits);
        EXPECT_EQ(imageBytesPerRow(image), c.bytesPerRow) << c.width << " pixels of " << c.bits;
        imageDestroy(image);
    }
    Image* image = imageCreateBlank();
    const int refused[][3] = {{4, 4, 16}, {4, 4, 0}, {-1, 4, 24}, {kMaxImageSide + 1, 1, 24}};
    for (const auto& r : refused) EXPECT_NE(imageSetFormat(image, r[0], r[1], r[2]), kOk) << r[0] << " " << r[2];
    // A side of 0 is accepted as a format and refused only when memory is asked for, so callers
    // have to check both calls.
    ASSERT_EQ(imageSetFormat(image, 0, 10, 24), kOk);
    EXPECT_NE(imageAllocateData(image), kOk) << "a side of 0 holds no pixels";
    EXPECT_EQ(imageData(image), nullptr);
    imageDestroy(image);
    // The count is compared with 0 and not with a number taken at the start, so a picture left
    // alive by an earlier test in the same process would also fail here.
    EXPECT_EQ(liveImageCount(), 0);
}

TEST(RenderImages, OurFormatKeepsPixelsAndTextsOfEveryDepth)
{
    // The texts are not handed to saveLwi: the writer picks them up from these two controls, so
    // they must be set before the picture is saved.
    ASSERT_EQ(controlSet(kDescriptionControl, Value::ofText("a box on a floor")), kOk);
    ASSERT_EQ(controlSet(kCopyrightControl, Value::ofText("Ann Example, Example Works")), kOk);
    for (int bits : {8, 24, 32}) {
        Image* image = patterned(7, 5, bits);
        const std::string path = tempPath("depth" + std::to_string(bits) + ".lwi");
        ASSERT_EQ(saveLwi(image, path), kOk);
        // The sum is the header of 24 bytes, the texts of 16 and 26 characters without an ending
        // zero, and the pixels. At 24 bits that is 66 + 105 = 171, while the padded rows in memory
        // take 5 times 24 = 120 bytes.
        EXPECT_EQ(fileBytes(path).size(), 24 + 16 + 26 + size_t(7 * 5 * bits / 8)) << "rows are written unpadded";
        Image* read = imageRead(path.c_str());
        ASSERT_NE(read, nullptr) << bits;
        EXPECT_EQ(imageWidth(read), 7);
        EXPECT_EQ(imageHeight(read), 5);
        EXPECT_EQ(imageBitsPerPixel(read), bits);
        EXPECT_STREQ(imageSourceName(read), path.c_str());
        EXPECT_STREQ(imageText(read, kDescriptionControl), "a box on a floor");
        EXPECT_STREQ(imageText(read, kCopyrightControl), "Ann Example, Example Works");
        // Pixels are compared one by one because patterned never writes the padding at the end of
        // a row, so comparing whole rows could differ in bytes that mean nothing.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(std::memcmp(pixel(read, x, y), pixel(image, x, y), size_t(bits / 8)), 0)
                    << bits << " bits at " << x << ", " << y;
        imageDestroy(read);
        imageDestroy(image);
        std::remove(path.c_str());
    }
}

TEST(RenderImages, DamagedFilesOfOurFormatAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Where it can, a case keeps its byte count right so that only the field it names can cause
    // the refusal: the text of 70000 is followed by 70003 bytes, the text and one pixel. A 2 by 2
    // picture of 24 bits needs 12 bytes, so 11 and 13 miss by one on either side. The huge
    // picture's byte count does not fit in 64 bits, so a check on the product alone could wrap
    // round.
    const Case cases[] = {
        {"a header cut short", std::vector<uint8_t>{'K', 'L', 'W', 'I', 1, 0, 24}},
        {"another version", lwiHeader(2, 24, 1, 1, 0, 0, 3)},
        {"16 bits a pixel", lwiHeader(1, 16, 1, 1, 0, 0, 2)},
        {"a width of 0", lwiHeader(1, 24, 0, 1, 0, 0, 0)},
        {"a side beyond the largest", lwiHeader(1, 8, kMaxImageSide + 1, 1, 0, 0, kMaxImageSide + 1)},
        {"a huge picture in a small file", lwiHeader(1, 32, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 16)},
        {"a text longer than allowed", lwiHeader(1, 24, 1, 1, 70000, 0, 70003)},
        {"a text beyond the end", lwiHeader(1, 24, 1, 1, 9, 0, 3)},
        {"rows cut short", lwiHeader(1, 24, 2, 2, 0, 0, 11)},
        {"bytes after the rows", lwiHeader(1, 24, 2, 2, 0, 0, 13)},
    };
    for (const Case& c : cases) {
        std::string reason;
        // The reader is called directly first because only this way gives the reason. The same
        // bytes then go through a file, to show that imageRead refuses them too.
        EXPECT_EQ(imageReadLwi(c.bytes.data(), c.bytes.size(), &reason), nullptr) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        const std::string path = tempPath("damaged.lwi");
        writeBytes(path, c.bytes);
        EXPECT_EQ(imageRead(path.c_str()), nullptr) << c.what << " read from a file";
        std::remove(path.c_str());
    }
    // This guards the cases above against a header that is refused for some other cause: texts of
    // 1 and 2 bytes plus 12 bytes of pixels are read. A row of 6 bytes is held in 8.
    const std::vector<uint8_t> sound = lwiHeader(1, 24, 2, 2, 1, 2, 3 + 12);
    Image* read = imageReadLwi(sound.data(), sound.size());
    ASSERT_NE(read, nullptr) << "the same fields with the right byte count read";
    EXPECT_EQ(imageBytesPerRow(read), 8);
    imageDestroy(read);
    // With the one good picture destroyed, a count of 0 also shows that no refused file left a
    // half-made picture behind.
    EXPECT_EQ(liveImageCount(), 0);
}

TEST(RenderImages, NamesAreLookedForAlongTheSearchPaths)
{
    const std::string first = tempPath("first"), second = tempPath("second");
    ASSERT_EQ(::mkdir(first.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(second.c_str(), 0700), 0);
    Image* image = patterned(3, 2, 24);
    // Only the second folder holds the file, so finding it through the joined list proves that the
    // search goes on after a folder without it.
    ASSERT_EQ(saveLwi(image, second + "/found.lwi"), kOk);
    imageDestroy(image);
    struct Case {
        const char* primary;
        std::string secondary;
        bool found;
    };
    // Folders are parted by semicolons, and empty entries are passed over. A slash at the end of a
    // folder is not doubled, as the source name expected below is the same with and without it.
    const Case cases[] = {
        {"", "", false},
        {"/no/such/folder", "", false},
        {"", first + ";" + second + "/", true},
        {"/no/such/folder;;", second, true},
    };
    for (const Case& c : cases) {
        // Both controls are set for each case, even to nothing, so no case finds the file through
        // the paths of the one before.
        ASSERT_EQ(controlSet(0x50017, Value::ofText(c.primary)), kOk);
        ASSERT_EQ(controlSet(0x50018, Value::ofText(c.secondary.c_str())), kOk);
        Image* read = imageRead("found.lwi");
        EXPECT_EQ(read != nullptr, c.found) << c.primary << " | " << c.secondary;
        if (read != nullptr) {
            EXPECT_EQ(std::string(imageSourceName(read)), second + "/found.lwi");
        }
        imageDestroy(read);
    }
    // rmdir takes only empty folders, so the picture has to go first.
    std::remove((second + "/found.lwi").c_str());
    rmdir(first.c_str());
    rmdir(second.c_str());
}

// A name that is not a full path is looked for by its last component in
// the search paths' folders only: a path that climbs out of them, or a
// file of the current folder, is never read.
TEST(RenderImages, ANameWithARelativePathIsLookedForByItsLastComponentInTheSearchPathsOnly)
{
    const std::string folder = tempPath("pictures"), work = tempPath("work");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
    Image* image = patterned(3, 2, 24);
    ASSERT_EQ(saveLwi(image, folder + "/found.lwi"), kOk);
    ASSERT_EQ(saveLwi(image, work + "/here.lwi"), kOk);
    imageDestroy(image);
    // The current folder belongs to the whole process, so it is noted here and put back before the
    // test ends, or later tests would run from a folder that has been removed.
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(work.c_str()), 0);
    ASSERT_EQ(controlSet(0x50017, Value::ofText(folder.c_str())), kOk);
    ASSERT_EQ(controlSet(0x50018, Value::ofText("")), kOk);
    // The two folders lie side by side, so "../work/here.lwi" names a real file both from the
    // current folder and from the search folder. It is refused only because its last component,
    // here.lwi, is not in the search folder. The "elsewhere" path leads nowhere, yet is found by
    // its last component.
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"found.lwi", true},
        {"../../../elsewhere/found.lwi", true},
        {"here.lwi", false},
        {"../work/here.lwi", false},
        {"..", false},
    };
    for (const auto& c : cases) {
        Image* read = imageRead(c.name);
        EXPECT_EQ(read != nullptr, c.found) << c.name;
        if (read != nullptr) {
            EXPECT_EQ(std::string(imageSourceName(read)), folder + "/found.lwi") << c.name;
        }
        imageDestroy(read);
    }
    Image* full = imageRead((work + "/here.lwi").c_str());
    EXPECT_NE(full, nullptr) << "a full path is read as it stands";
    imageDestroy(full);
    ASSERT_EQ(::chdir(before), 0);
    ASSERT_EQ(controlSet(0x50017, Value::ofText("")), kOk);
    std::remove((folder + "/found.lwi").c_str());
    std::remove((work + "/here.lwi").c_str());
    rmdir(folder.c_str());
    rmdir(work.c_str());
}

TEST(RenderImages, ReleasedPixelsComeBackFromTheFileOnly)
{
    const std::string path = tempPath("decode.lwi");
    Image* image = patterned(4, 4, 24);
    ASSERT_EQ(saveLwi(image, path), kOk);
    ASSERT_EQ(imageDeallocateData(image), kOk);
    // Saving does not tie a picture to the file it was saved in: this one was written to `path`
    // just above and still cannot be decoded from it.
    EXPECT_NE(imageDataDecode(image), kOk) << "a made picture has no file to read again";
    EXPECT_EQ(imageData(image), nullptr);
    imageDestroy(image);

    Image* read = imageRead(path.c_str());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(imageDeallocateData(read), kOk);
    EXPECT_EQ(imageWidth(read), 4) << "the size stays known";
    ASSERT_EQ(imageDataDecode(read), kOk);
    ASSERT_NE(imageData(read), nullptr);
    // The third byte of a pixel is x + y, here 3 + 2, so the pixels really were read again and not
    // merely allocated.
    EXPECT_EQ(pixel(read, 3, 2)[2], 5);
    imageDestroy(read);
    std::remove(path.c_str());
}

TEST(RenderImages, CopiesAreIndependentAndAssignmentReusesMemory)
{
    Image* source = patterned(6, 3, 32);
    Image* copy = imageDuplicate(source);
    ASSERT_NE(copy, nullptr);
    // Byte 0 belongs to pixel (0, 0), whose x is 0 in both pictures, so the 99 tells the source
    // from its copy.
    imageData(source)[0] = 99;
    EXPECT_EQ(imageData(copy)[0], 0) << "the copy has pixels of its own";
    EXPECT_EQ(imageBitsPerPixel(copy), 32);

    Image* target = patterned(6, 3, 32);
    const uint8_t* memory = imageData(target);
    ASSERT_EQ(imageAssign(target, source), kOk);
    EXPECT_EQ(imageData(target), memory) << "same size and format: the same memory";
    EXPECT_EQ(imageData(target)[0], 99);
    Image* other = patterned(2, 2, 8);
    // Assigning a picture of another size and depth changes the target's format as well as its
    // pixels: the last check reads x = 1 from pixel (1, 1) of the 2 by 2 picture.
    ASSERT_EQ(imageAssign(target, other), kOk);
    EXPECT_EQ(imageWidth(target), 2);
    EXPECT_EQ(imageBitsPerPixel(target), 8);
    EXPECT_EQ(pixel(target, 1, 1)[0], 1);
    for (Image* i : {source, copy, target, other}) imageDestroy(i);
    EXPECT_EQ(liveImageCount(), 0);
}

}  // namespace
