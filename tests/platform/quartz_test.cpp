/*
 * Calls the drawing layer with small images, bitmaps, pictures and PDF pages and checks the pixels
 * that result. Results are read in two ways: from the memory of an image or context, or by
 * counting inked pixels in the port that the fixture makes current. Memory rows run from the top,
 * while some calls measure from the bottom left, so several tests pin down which way is up.
 * Images, pictures and drawing handles each have their own release call, and a context is released
 * through its handle.
 */
#include "platform/quartz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/safe_memory.h"
#include "draw_fixture.h"
#include "host/picture.h"
#include "support/pdf_picture.h"

namespace {

using QuartzTest = DrawTest;

// A picture of w x h pixels: black on white, a black square at the top left.
PicHandle squarePicture(int w, int h)
{
    // The halves are whole-number divisions: a 20 x 10 picture gets a black area of 10 x 5 pixels.
    // The caller gives the picture back with Q2D_KillPicture.
    auto recorder = host::Port::createPictureRecorder({0, 0, w, h});
    recorder->paintRect({0, 0, w / 2, h / 2});
    return Q2D_NewPicHandle(recorder->finishPicture());
}

TEST_F(QuartzTest, OnePixelLineEndsMoveTowardTheStart)
{
    // Just exactly upright or level lines lose a pixel, at the second end: 10 to 20 stops at 19,
    // and drawn backwards 20 to 10 stops at 11. A line of no length and a slanted line keep their
    // ends.
    struct Case {
        short x1, y1, x2, y2, wantX2, wantY2;
    } cases[] = {
        {5, 10, 5, 20, 5, 19},
        {5, 10, 9, 10, 8, 10},
        {5, 10, 5, 10, 5, 10},
        {5, 20, 5, 10, 5, 11},
        {3, 3, 8, 9, 8, 9},
    };
    for (Case c : cases) {
        // The call changes the values through pointers, so it works on copies and the case keeps
        // the originals for the messages.
        short x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        InternalQ2D_CorectCoords(&x1, &y1, &x2, &y2);
        EXPECT_EQ(x2, c.wantX2) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(y2, c.wantY2) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST_F(QuartzTest, ImageCoversColumnsFromXMinusOneAndRowsFromY)
{
    // The fourth byte of each pixel is zero too, yet the image comes out inked, so that byte does
    // not make it clear here.
    std::vector<uint8_t> black(10 * 10 * 4, 0);
    CGImageRef image = CreateCGImageFromRGBABitmap(10, 10, black.data());
    ASSERT_NE(image, nullptr);
    // The corners (1, 1) and (11, 11) cover columns 0 to 9 but rows 1 to 10: the shift by one
    // applies to x alone.
    G2D_DrawCGImage(1, 1, 11, 11, image);
    EXPECT_EQ(inked({0, 1, 10, 11}), 100);
    EXPECT_EQ(inked({0, 0, 100, 100}), 100) << "nothing outside columns 0-9, rows 1-10";
    Q2D_ReleaseImage(image);
}

TEST_F(QuartzTest, ReleasingANullHandleIsAParameterError)
{
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    // Both a pointer to a null handle and a null pointer are refused with the same error.
    EXPECT_EQ(ReleaseGraphDrawHandle(&handle), kParamErr);
    EXPECT_EQ(ReleaseGraphDrawHandle(nullptr), kParamErr);
    ASSERT_EQ(CreateCGContext(&handle, 8, 4, kGenericRGBColorSpace, 4), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->context->width, 8);
    EXPECT_EQ(ReleaseGraphDrawHandle(&handle), 0);
    // The caller's handle is cleared, so releasing it again would meet the null case above instead
    // of freeing the memory twice.
    EXPECT_EQ(handle, nullptr);
}

TEST_F(QuartzTest, PictureRendersIntoABitmapOneLargerThanItsFrame)
{
    PicHandle picture = squarePicture(20, 10);
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    ASSERT_EQ(CreateCGContextFromPicHandle(&context, &handle, picture, kGenericRGBColorSpace, 4), 0);
    ASSERT_NE(context, nullptr);
    // The frame is 20 x 10 and the bitmap gets one more column and row, 21 x 11.
    EXPECT_EQ(context->width, 21);
    EXPECT_EQ(context->height, 11);
    EXPECT_EQ(context->data[0], 0) << "top left is black";
    // Last row 10, last column 20: (10 * 21 + 20) * 4 = byte 920, counting 4 bytes per pixel and
    // rows without padding. The black area does not reach it, so it must be white.
    const uint8_t* bottomRight = context->data + (10 * 21 + 20) * 4;
    EXPECT_EQ(bottomRight[0], 255);
    ReleaseGraphDrawHandle(&handle);
    Q2D_KillPicture(picture);
}

TEST_F(QuartzTest, PreparingShrinksAStoredFrameToTheBoundsAndTakesMagnitudes)
{
    PicHandle picture = squarePicture(20, 10);
    picture->frameTop = 5;
    picture->frameLeft = 5;
    picture->frameBottom = 40;
    // A negative edge is taken by its size, so -8 becomes 8, which lies within the width of 20 and
    // stays. The bottom, 40, exceeds the picture's height and is cut to 10, and the top and left
    // go back to 0.
    picture->frameRight = -8;
    PreparePicHandleForiMac(picture);
    EXPECT_EQ(picture->frameTop, 0);
    EXPECT_EQ(picture->frameLeft, 0);
    EXPECT_EQ(picture->frameBottom, 10);
    EXPECT_EQ(picture->frameRight, 8);
    PicHandle none = nullptr;
    EXPECT_EQ(PreparePicHandleForiMac(none), 1);
    Q2D_KillPicture(picture);
}

TEST_F(QuartzTest, ImagesOverCallerDataCallTheirReleaseCallback)
{
    auto* data = static_cast<uint8_t*>(SafeMalloc(4 * 4 * 4, 1));
    // A width of zero and, in the next call, a row length of zero are refused. Neither refusal may
    // release the data, because the third call still uses it.
    EXPECT_EQ(CreateCGImageFromRGBA32Bitmap(0, 4, data, 16, DataProviderReleaseDataCallbackCGImage), nullptr);
    EXPECT_EQ(CreateCGImageFromRGBA32Bitmap(4, 4, data, 0, DataProviderReleaseDataCallbackCGImage), nullptr);
    CGImageRef image = CreateCGImageFromRGBA32Bitmap(4, 4, data, 16, DataProviderReleaseDataCallbackCGImage);
    ASSERT_NE(image, nullptr);
    Q2D_ReleaseImage(image); // frees data (the sanitizer build checks it)
}

TEST_F(QuartzTest, TextThroughQuartzDrawsAtTheBaselineAndKeepsThePen)
{
    port->setTextFont(3);
    port->setTextSize(12);
    // The pen is parked away from the text, so a text call that moved it would show in the check
    // below.
    port->moveTo(70, 70);
    EXPECT_EQ(Q2D_DrawText(10, 30, "Kestro"), 1);
    // The text stands on row 30. The area's lower edge is not included, so 31 takes in the
    // baseline row itself.
    EXPECT_GT(inked({10, 18, 60, 31}), 20);
    EXPECT_EQ(inked({0, 40, 100, 100}), 0);
    EXPECT_EQ(port->penPosition(), (host::Point{70, 70}));
    // With no current port there is nothing to draw into, and the call returns 0.
    DRAW_SetCurrentPort(nullptr);
    EXPECT_EQ(Q2D_DrawText(10, 30, "Kestro"), 0);
}

TEST_F(QuartzTest, BitmapContextFillsAWholePort)
{
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    CreateCGContext(&handle, 2, 2, kGenericRGBColorSpace, 4); // zeroed: black
    auto small = host::Port::create(10, 6);
    // The 2 x 2 bitmap is stretched over the 10 x 6 port, which is why the two opposite corners
    // are checked.
    Quartz2DDrawContentToWindowPort(handle->context, small.get());
    EXPECT_EQ(small->pixel(0, 0), 0u);
    EXPECT_EQ(small->pixel(9, 5), 0u);
    // Drawing into another port must leave the fixture's port the current one.
    EXPECT_EQ(DRAW_CurrentPort(), port.get());
    ReleaseGraphDrawHandle(&handle);
}

TEST_F(QuartzTest, ImageBecomesAPictureOfItsSize)
{
    std::vector<uint8_t> pixels(6 * 3 * 4, 0);
    CGImageRef image = CreateCGImageFromRGBABitmap(6, 3, pixels.data());
    PicHandle picture = Q2D_CGImageRefToPict(image);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Q2D_PictureWidth(picture), 6);
    EXPECT_EQ(Q2D_PictureHeight(picture), 3);
    // Quartz units: origin bottom-left of the port.
    EXPECT_TRUE(G2D_QDDrawPictureWithRect(picture, 0, 0, 6, 3));
    // The port is 100 rows high, so a picture 3 high at y = 0 from the bottom fills rows 97 to 99:
    // 6 * 3 = 18 pixels.
    EXPECT_EQ(inked({0, 97, 6, 100}), 18);
    Q2D_KillPicture(picture);
    Q2D_ReleaseImage(image);
}

// The premultiplied pixel (red, green, blue, alpha) of an image.
std::vector<int> pixelOf(CGImageRef image, int x, int y)
{
    // Steps by the image's own row length, which need not be the width times 4.
    const uint8_t* p = image->pixels + size_t(y) * image->bytesPerRow + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(QuartzTest, PdfPageRendersAtItsSizeOverTransparency)
{
    // A 40 x 30 point page with a red square 10 points in from the top left.
    const std::vector<uint8_t> pdf = testing_support::pdfPicture(40, 30, {{10, 5, 12, 8, 1, 0, 0}});
    ASSERT_FALSE(pdf.empty());
    CGImageRef image = nullptr;
    Q2DRect box;
    ASSERT_EQ(Q2D_DrawPDFDataToCGImage(&image, pdf.data(), pdf.size(), box), 1);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(box.width, 40);
    EXPECT_DOUBLE_EQ(box.height, 30);
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 30);
    EXPECT_EQ(image->bytesPerRow, 160);
    // The square covers columns 10 to 21 and rows 5 to 12, counted from the top, so (15, 8) is
    // inside it and (15, 20) is below.
    EXPECT_EQ(pixelOf(image, 15, 8), (std::vector<int>{255, 0, 0, 255})) << "inside the square";
    EXPECT_EQ(pixelOf(image, 2, 2), (std::vector<int>{0, 0, 0, 0})) << "the page itself is clear";
    EXPECT_EQ(pixelOf(image, 15, 20)[3], 0) << "below the square: row 0 is the top";
    Q2D_ReleaseImage(image);

    // Only the box, without drawing; then drawn into a context taller than
    // the page, whose lower-left corner the page's meets.
    Q2DRect only;
    // A null context is allowed: the call succeeds and fills in the page's box without drawing.
    EXPECT_EQ(Q2D_DrawPDFDataToContext(nullptr, pdf.data(), pdf.size(), only), 1);
    EXPECT_DOUBLE_EQ(only.height, 30);
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    CGContextRef context = CreateContextFromRGBA32Bitmap(&handle, 50, 40, kUserRGBColorSpace, 4);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(Q2D_DrawPDFDataToContext(context, pdf.data(), pdf.size(), only), 1);
    // The page sits at the foot of the context, 50 - 30 = 20 rows down, so the square's row 8 is
    // found at row 28.
    const uint8_t* inside = context->data + size_t(20 + 8) * context->bytesPerRow + 15 * 4;
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(context->data[size_t(8) * context->bytesPerRow + 15 * 4 + 3], 0) << "20 rows lower, not at the top";
    ReleaseGraphDrawHandle(&handle);
}

TEST_F(QuartzTest, PdfDataThatCannotBeAPictureGivesNoImage)
{
    const std::string notPdf = "%PDF-1.5 this is no document";
    // A proper document that is refused for its width alone; the check after it makes sure it was
    // really built.
    const std::vector<uint8_t> huge = testing_support::pdfPicture(20000, 10, {});
    ASSERT_FALSE(huge.empty());
    const struct {
        const uint8_t* data;
        size_t size;
        const char* what;
    } cases[] = {
        {nullptr, 0, "no data"},
        {reinterpret_cast<const uint8_t*>(notPdf.data()), notPdf.size(), "a header and nothing readable"},
        {huge.data(), huge.size(), "a page wider than a bitmap may be"},
        {huge.data(), 100, "a cut document"},
    };
    for (const auto& c : cases) {
        // Starts as a pointer that is not null and is not to be followed, so the null check proves
        // that a failing call clears the caller's image.
        CGImageRef image = reinterpret_cast<CGImageRef>(1);
        Q2DRect box;
        EXPECT_EQ(Q2D_DrawPDFDataToCGImage(&image, c.data, c.size, box), 0) << c.what;
        EXPECT_EQ(image, nullptr) << c.what;
    }
}

TEST_F(QuartzTest, MaskedImageClearsTheColourUnderThePointOnly)
{
    // Three columns: grey 100, grey 104 (near it), grey 105 (not near).
    std::vector<uint8_t> pixels;
    // Both rows are alike, so a point picked in row 1 can be seen to clear matching pixels in row
    // 0 as well.
    for (int y = 0; y < 2; ++y)
        for (int v : {100, 104, 105})
            pixels.insert(pixels.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
    CGImageRef image = CreateCGImageFromRGBABitmap(3, 2, pixels.data());
    ASSERT_NE(image, nullptr);
    // The point (0, 1) has grey 100. Grey 104 differs by 4 and is cleared with it; grey 105
    // differs by 5 and is kept.
    CGImageRef masked = CreateMaskedImageOnPixel(image, 0, 1);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(pixelOf(masked, 0, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(masked, 1, 1), (std::vector<int>{0, 0, 0, 0})) << "within 4 of the colour";
    EXPECT_EQ(pixelOf(masked, 2, 0), (std::vector<int>{105, 105, 105, 255})) << "5 away stays";
    EXPECT_EQ(pixelOf(image, 0, 0), (std::vector<int>{100, 100, 100, 255})) << "the original is untouched";
    // Column 3 is one past the last of the three, and row -1 lies above the image: a point outside
    // gives no image, and neither does a null source.
    EXPECT_EQ(CreateMaskedImageOnPixel(image, 3, 0), nullptr);
    EXPECT_EQ(CreateMaskedImageOnPixel(image, 0, -1), nullptr);
    EXPECT_EQ(CreateMaskedImageOnPixel(nullptr, 0, 0), nullptr);
    // The masked image is a separate one with its own pixels, so both have to be released.
    Q2D_ReleaseImage(masked);
    Q2D_ReleaseImage(image);
}

} // namespace
