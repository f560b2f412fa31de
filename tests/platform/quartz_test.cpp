#include "platform/quartz.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/safe_memory.h"
#include "draw_fixture.h"
#include "host/picture.h"

namespace {

using QuartzTest = DrawTest;

// A picture of w x h pixels: black on white, a black square at the top left.
PicHandle squarePicture(int w, int h)
{
    auto recorder = host::Port::createPictureRecorder({0, 0, w, h});
    recorder->paintRect({0, 0, w / 2, h / 2});
    return Q2D_NewPicHandle(recorder->finishPicture());
}

TEST_F(QuartzTest, OnePixelLineEndsMoveTowardTheStart)
{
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
    std::vector<uint8_t> black(10 * 10 * 4, 0);
    CGImageRef image = CreateCGImageFromRGBABitmap(10, 10, black.data());
    ASSERT_NE(image, nullptr);
    G2D_DrawCGImage(1, 1, 11, 11, image);
    EXPECT_EQ(inked({0, 1, 10, 11}), 100);
    EXPECT_EQ(inked({0, 0, 100, 100}), 100) << "nothing outside columns 0-9, rows 1-10";
    Q2D_ReleaseImage(image);
}

TEST_F(QuartzTest, ReleasingANullHandleIsAParameterError)
{
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    EXPECT_EQ(ReleaseGraphDrawHandle(&handle), kParamErr);
    EXPECT_EQ(ReleaseGraphDrawHandle(nullptr), kParamErr);
    ASSERT_EQ(CreateCGContext(&handle, 8, 4, kGenericRGBColorSpace, 4), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->context->width, 8);
    EXPECT_EQ(ReleaseGraphDrawHandle(&handle), 0);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(QuartzTest, PictureRendersIntoABitmapOneLargerThanItsFrame)
{
    PicHandle picture = squarePicture(20, 10);
    CGContextRef context = nullptr;
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    ASSERT_EQ(CreateCGContextFromPicHandle(&context, &handle, picture, kGenericRGBColorSpace, 4), 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->width, 21);
    EXPECT_EQ(context->height, 11);
    EXPECT_EQ(context->data[0], 0) << "top left is black";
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
    port->moveTo(70, 70);
    EXPECT_EQ(Q2D_DrawText(10, 30, "Kestro"), 1);
    EXPECT_GT(inked({10, 18, 60, 31}), 20);
    EXPECT_EQ(inked({0, 40, 100, 100}), 0);
    EXPECT_EQ(port->penPosition(), (host::Point{70, 70}));
    DRAW_SetCurrentPort(nullptr);
    EXPECT_EQ(Q2D_DrawText(10, 30, "Kestro"), 0);
}

TEST_F(QuartzTest, BitmapContextFillsAWholePort)
{
    GRAPHICSDRAWINGHANDLE handle = nullptr;
    CreateCGContext(&handle, 2, 2, kGenericRGBColorSpace, 4); // zeroed: black
    auto small = host::Port::create(10, 6);
    Quartz2DDrawContentToWindowPort(handle->context, small.get());
    EXPECT_EQ(small->pixel(0, 0), 0u);
    EXPECT_EQ(small->pixel(9, 5), 0u);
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
    EXPECT_EQ(inked({0, 97, 6, 100}), 18);
    Q2D_KillPicture(picture);
    Q2D_ReleaseImage(image);
}

} // namespace
