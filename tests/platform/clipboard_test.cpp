// Clipboard pictures within the program (no X display), picture files and
// the file type table.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/memory_handles.h"
#include "host/picture.h"
#include "host/picture_clipboard.h"
#include "host/port.h"
#include "platform/platform_hooks.h"
#include "platform_fixture.h"
#include "support/pdf_picture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Keeps what the placement hook was last given and how often it ran. A test sets succeed to false
// to have the next placement fail.
struct Placed {
    int calls = 0;
    short kind = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool succeed = true;
};
Placed gPlaced;
// The tests only compare this made-up address; nothing here reads through it.
EntData* const kEntity = reinterpret_cast<EntData*>(0x1000);

// Takes a copy of the pixels, so a test can look at single ones after the clipboard call has
// returned.
bool placePicture(short kind, const unsigned char* rgba, int width, int height, bool, EntData** out)
{
    ++gPlaced.calls;
    gPlaced.kind = kind;
    gPlaced.width = width;
    gPlaced.height = height;
    // Four bytes a pixel; width is widened first so that the whole product is a size_t. A 40 x 30
    // picture gives 4800 bytes.
    gPlaced.rgba.assign(rgba, rgba + size_t(width) * height * 4);
    *out = kEntity;
    // The entity has been written even when the answer is failure, which lets a test show that
    // SYS_GetScrap does not hand on the result of a failed placement.
    return gPlaced.succeed;
}

// Records a 40 x 30 picture with one square from 5 to 20 both ways. The tests sample (10, 10)
// inside the square and (30, 25) outside it, so a change here must keep those two points apart.
std::unique_ptr<host::Picture> drawing(bool)
{
    auto recorder = host::Port::createPictureRecorder({0, 0, 40, 30});
    recorder->paintRect({5, 5, 20, 20});
    return recorder->finishPicture();
}

class ClipboardTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The picture clipboard is one instance for the whole program. Without clearing it, a test
        // that expects an empty clipboard would depend on which test ran before it.
        host::PictureClipboard::instance().clear();
        // Sets the call count back to 0 and succeed to true, as a test may have left it false.
        gPlaced = Placed{};
        PLATFORM_Hooks().placePictureEntity = placePicture;
        PLATFORM_Hooks().paintRepaint = drawing;
    }
    void TearDown() override
    {
        host::PictureClipboard::instance().clear();
        PlatformTest::TearDown();
    }

    static std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

// The byte 0xA1 alone is neither ASCII nor valid UTF-8, so the text has to come back byte for
// byte. The space behind it also ends the hex escape, which would take in a hex digit standing
// there.
TEST_F(ClipboardTest, TextRoundTripsWithinTheProgramWithoutADisplay)
{
    EXPECT_TRUE(SYS_PutTextScrap("10\xA1 angle"));
    EXPECT_EQ(SYS_GetTextScrap(), "10\xA1 angle");
}

TEST_F(ClipboardTest, ImagePutOnTheClipboardComesBackAsPdfAndBitmap)
{
    // Six opaque pixels that all differ, three to a row, so swapped rows, columns or colour
    // channels would show in the comparison below.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                              10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
    ASSERT_FALSE(SYS_ClipboardHasPicture());
    ASSERT_TRUE(CopyCGImageToClipboard(pixels, 3, 2));
    EXPECT_TRUE(SYS_ClipboardHasPicture());

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(SYS_ClipboardImage(rgba, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(rgba, std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));

    std::vector<uint8_t> pdf = host::PictureClipboard::instance().get("application/pdf", kMaxClipboardPictureBytes);
    double w = 0, h = 0;
    // One pixel becomes one point: the 3 x 2 image makes a page of 3 x 2.
    ASSERT_TRUE(SYS_PdfPageSize(pdf.data(), pdf.size(), w, h));
    EXPECT_DOUBLE_EQ(w, 3);
    EXPECT_DOUBLE_EQ(h, 2);
    // The limit is taken from the form's real size, so the check holds whatever length the PDF is
    // written with.
    EXPECT_TRUE(host::PictureClipboard::instance().get("application/pdf", pdf.size() - 1).empty())
        << "a form larger than the caller's limit is refused, not cut";
}

// The first argument of SYS_GetScrap picks between asking (1) and placing (0). Both answer 1 when
// there is a picture, so the hook's call count is what tells them apart.
TEST_F(ClipboardTest, GetScrapQueriesOrPlacesAPictureEntity)
{
    EntData* out = nullptr;
    EXPECT_EQ(SYS_GetScrap(1, &out, false), 0) << "empty clipboard";
    ASSERT_TRUE(CopyQDPictToClipboard(*drawing(false)));

    EXPECT_EQ(SYS_GetScrap(1, &out, false), 1);
    EXPECT_EQ(gPlaced.calls, 0) << "mode 1 only asks";
    // Placing needs somewhere to put the entity: with no output pointer the answer is 0 although a
    // picture is there.
    EXPECT_EQ(SYS_GetScrap(0, nullptr, false), 0);

    EXPECT_EQ(SYS_GetScrap(0, &out, true), 1);
    EXPECT_EQ(out, kEntity);
    // SYS_GetScrap places as kind 1 and SYS_GetPictureFromClipboard as kind 8, both from the same
    // clipboard content.
    EXPECT_EQ(gPlaced.kind, 1);
    EXPECT_EQ(gPlaced.width, 40);
    EXPECT_EQ(gPlaced.height, 30);
    // Row 10, column 10 of a picture 40 wide: pixel 410, so its red byte is at 1640.
    EXPECT_EQ(gPlaced.rgba[(10 * 40 + 10) * 4], 0) << "the painted square is black";
    EXPECT_EQ(gPlaced.rgba[(25 * 40 + 30) * 4], 255) << "the rest is white";

    EXPECT_EQ(SYS_GetPictureFromClipboard(0, &out, false), 1) << "success is reported as such";
    EXPECT_EQ(gPlaced.kind, 8);

    // The picture is still on the clipboard; only the placement fails now. The answer must be 0
    // and out must stay null, though the hook did write an entity.
    gPlaced.succeed = false;
    out = nullptr;
    EXPECT_EQ(SYS_GetScrap(0, &out, false), 0);
    EXPECT_EQ(out, nullptr);
}

int gRecorded = 0;
// Counts the recordings, so a test can tell when the picture is drawn and not just that it is
// there.
std::unique_ptr<host::Picture> countedDrawing()
{
    ++gRecorded;
    return drawing(false);
}

// A copy of many entities must not wait for their picture: it is drawn
// when first asked for, once, and asking whether it is there draws nothing.
TEST_F(ClipboardTest, TheCopiedEntitiesPictureIsDrawnOnceWhenFirstAskedFor)
{
    gRecorded = 0;
    PLATFORM_Hooks().recordClipboardPicture = countedDrawing;
    host::PictureClipboard& clipboard = host::PictureClipboard::instance();
    const uint64_t before = clipboard.contentSerial();
    SYS_PutScrap();
    EXPECT_EQ(gRecorded, 0) << "the copy drew its picture";
    EXPECT_NE(clipboard.contentSerial(), before) << "new content";
    // Taken after the copy and before the first drawing, to show below that drawing on demand
    // leaves the serial as it is.
    const uint64_t ours = clipboard.contentSerial();
    EXPECT_TRUE(SYS_ClipboardHasPicture());
    EXPECT_TRUE(clipboard.has("application/pdf"));
    EXPECT_EQ(gRecorded, 0) << "asking drew it";

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The first request for pixels, and so the moment at which the hook is run.
    ASSERT_TRUE(SYS_ClipboardImage(rgba, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(rgba[(10 * 40 + 10) * 4], 0) << "the painted square is black";
    std::vector<uint8_t> pdf = clipboard.get("application/pdf", kMaxClipboardPictureBytes);
    double w = 0, h = 0;
    ASSERT_TRUE(SYS_PdfPageSize(pdf.data(), pdf.size(), w, h));
    EXPECT_DOUBLE_EQ(w, 40);
    EXPECT_EQ(gRecorded, 1) << "both forms from one drawing";
    EXPECT_EQ(clipboard.contentSerial(), ours) << "making the forms is no new content";

    // Another picture replaces the offer before it was ever made.
    SYS_PutScrap();
    // A 1 x 1 image can't be mistaken for the 40 x 30 drawing: a width of 1 shows that the newer
    // content won.
    const uint8_t pixel[] = {1, 2, 3, 255};
    ASSERT_TRUE(CopyCGImageToClipboard(pixel, 1, 1));
    ASSERT_TRUE(SYS_ClipboardImage(rgba, width, height));
    EXPECT_EQ(width, 1);
    // Still 1 from the first offer; the second SYS_PutScrap was replaced before anything asked for
    // its picture.
    EXPECT_EQ(gRecorded, 1) << "a replaced offer is never drawn";
    EXPECT_NE(clipboard.contentSerial(), ours);
}

TEST_F(ClipboardTest, PdfPutOnTheClipboardByAnotherProgramPastesAsPixels)
{
    // Only a PDF, as other programs offer pictures: a 50 x 40 point page,
    // blue in its left half.
    const std::vector<uint8_t> pdf = testing_support::pdfPicture(50, 40, {{0, 0, 25, 40, 0, 0, 1}});
    ASSERT_FALSE(pdf.empty());
    // With no bitmap form beside it, the pixels can only come from drawing the PDF page.
    host::PictureClipboard::instance().put({{"application/pdf", pdf}});
    EntData* out = nullptr;
    ASSERT_EQ(SYS_GetPictureFromClipboard(0, &out, true), 1);
    EXPECT_EQ(out, kEntity);
    EXPECT_EQ(gPlaced.kind, 8);
    EXPECT_EQ(gPlaced.width, 50);
    EXPECT_EQ(gPlaced.height, 40);
    ASSERT_EQ(gPlaced.rgba.size(), 50u * 40 * 4);
    // Row 20, column 10 lies in the blue half, which ends at column 25; column 40 below lies in
    // the part the page never paints.
    const uint8_t* left = &gPlaced.rgba[(20 * 50 + 10) * 4];
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2], left[3]}), (std::vector<int>{0, 0, 255, 255}));
    const uint8_t* right = &gPlaced.rgba[(20 * 50 + 40) * 4];
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2], right[3]}), (std::vector<int>{255, 255, 255, 255}))
        << "the page's clear part pastes white";
}

TEST_F(ClipboardTest, HostilePicturesAreRefusedBeforeDecoding)
{
    // A PNG signature and header chunk claiming 100000 x 100000 pixels.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // Cut after 20 bytes: 8 of signature, 8 of chunk length and name, and the width. The height is
    // missing.
    std::vector<uint8_t> truncated(huge.begin(), huge.begin() + 20);
    for (const auto& png : {huge, truncated, bytes("not a picture")}) {
        // The PDF beside the PNG states a page size of 5 x 5 but holds no page, so falling back to
        // it gives no picture either.
        host::PictureClipboard::instance().put({{"image/png", png}, {"application/pdf", bytes("%PDF-1.5 /MediaBox [0 0 5 5]")}});
        std::vector<uint8_t> rgba;
        int width = -1, height = -1;
        EXPECT_FALSE(SYS_ClipboardImage(rgba, width, height));
        EXPECT_TRUE(rgba.empty());
        EntData* out = nullptr;
        EXPECT_EQ(SYS_GetScrap(0, &out, false), 0);
        EXPECT_EQ(SYS_GetPictureFromClipboard(0, &out, false), 0);
    }
    // Two placing calls in each of three rounds, and none may get as far as the hook.
    EXPECT_EQ(gPlaced.calls, 0);
}

// A page needs the PDF signature and a complete box whose sides are neither zero nor huge. Each
// refused case breaks one of these.
TEST_F(ClipboardTest, PdfPageSizesOutsideAPageAreRefused)
{
    struct Case {
        const char* pdf;
        bool ok;
    } cases[] = {
        {"%PDF-1.5\n1 0 obj << /MediaBox [ 0 0 612 792 ] >>", true},
        {"%PDF-1.5 /MediaBox [0 0 0 100]", false},
        {"%PDF-1.5 /MediaBox [0 0 1e9 10]", false},
        {"%PDF-1.5 /MediaBox [0 0 12", false},
        {"%PDF-1.5 /MediaBox", false},
        {"%PDX-1.5 /MediaBox [0 0 10 10]", false},
    };
    for (const Case& c : cases) {
        double w = 0, h = 0;
        // The length leaves out the closing zero, so the scan has to stop by the size it is given:
        // "[0 0 12" runs out before a fourth number.
        EXPECT_EQ(SYS_PdfPageSize(reinterpret_cast<const uint8_t*>(c.pdf), std::strlen(c.pdf), w, h), c.ok) << c.pdf;
    }
    // A zero-width page on the clipboard makes nothing.
    host::PictureClipboard::instance().put({{"application/pdf", bytes(cases[1].pdf)}});
    EntData* out = nullptr;
    EXPECT_EQ(SYS_GetPictureFromClipboard(0, &out, false), 0);
    EXPECT_EQ(gPlaced.calls, 0);
}

TEST_F(ClipboardTest, PictureFileHasTheHeaderAndReadsBackItsFrame)
{
    TempDir dir;
    FileNameSpec spec(dir.file("plan"));
    // The number becomes the file's suffix, so 3 writes plan.3, while 0 further down writes plain
    // plan. The last argument is the mode, and 0 writes the picture.
    ASSERT_EQ(SYS_WritePictFile(&spec, 3, 0), 1);
    std::string written = testing_support::readFile(dir.file("plan.3"));
    ASSERT_GT(written.size(), 512u);
    EXPECT_EQ(written.substr(0, 512), std::string(512, '\0'));
    EXPECT_EQ(written.substr(512, 5), "%PDF-");

    FileNameSpec read(dir.file("plan.3"));
    short width = 0, height = 0;
    long handle = 0;
    // The result is the picture's size without the 512 header bytes, and the handle holds the data
    // from behind the header.
    EXPECT_EQ(SYS_ReadPictFileHandle(&read, 0, 0, &width, &height, &handle), long(written.size() - 512));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(std::memcmp(SYS_GetPtrFromHandle(reinterpret_cast<MemHandle>(handle)), written.data() + 512, 5), 0);
    // The handle belongs to the caller once the read has succeeded, so it is freed here.
    SYS_FreeLockedHandle(reinterpret_cast<MemHandle>(handle));

    ASSERT_EQ(SYS_WritePictFile(&spec, 0, 7), 1) << "other modes write the header only";
    EXPECT_EQ(testing_support::readFile(dir.file("plan")), std::string(512, '\0'));
    EXPECT_EQ(SYS_ReadPictFileHandle(&spec, 0, 0, &width, &height, &handle), 0) << "no picture after the header";

    FileNameSpec nowhere(dir.file("missing/plan"));
    EXPECT_EQ(SYS_WritePictFile(&nowhere, 0, 0), 0) << "a file that cannot be made is a failure";
}

TEST_F(ClipboardTest, FileTypesFollowTheKindTableAndIconsAreNotAvailable)
{
    struct Case {
        short kind;
        const char* type;
        const char* creator;
    } cases[] = {{1, "OLE1", "OLE1"}, {16, "TVR0", "TVRL"}, {59, "HCAD", "HCAD"}, {99, "TEXT", "ttxt"}};
    for (const Case& c : cases) {
        uint32_t type = 0, creator = 0;
        SYS_FileTypeAndCreator(c.kind, 0x4F4C4531, &type, &creator);
        // The first character sits in the highest byte, so 'TEXT' has its first T in bits 24 to
        // 31.
        auto code = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
        EXPECT_EQ(code(type), c.type) << c.kind;
        EXPECT_EQ(code(creator), c.creator) << c.kind;
    }
    TempDir dir;
    SYS_FileIconEnable(false);
    EXPECT_FALSE(SYS_GetFileIconEnable());
    // Nothing here creates icon.png: the answer is 1 with icons switched off and on alike.
    EXPECT_EQ(SYS_SetFileIcon(dir.file("icon.png").c_str(), dir.path().c_str()), 1);
    SYS_FileIconEnable(true);
    EXPECT_EQ(SYS_SetFileIcon(dir.file("icon.png").c_str(), dir.path().c_str()), 1);
    EXPECT_EQ(SYS_GetFileIconRef(dir.path().c_str()), nullptr);
    // The two error codes tell the cases apart: -43 for a target that does not exist, -4 for a
    // folder that does.
    EXPECT_EQ(SetCustomIconForFileOrFolder("x", dir.file("missing").c_str()), -43);
    EXPECT_EQ(SetCustomIconForFileOrFolder("x", dir.path().c_str()), -4);
}

} // namespace
