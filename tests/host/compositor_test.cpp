/*
 * Follows drawing from ports to screen pixels. The first tests call composeDrawingLayers directly,
 * which joins an RGBA view image and a transparent overlay into one 0xRRGGBB word per pixel. The
 * ScreenTest cases draw into window ports, overlays or the menu bar, call present() to compose
 * them, and then read the result back from the screen. Port colours have 16 bits a component, so
 * 65535 reads back as 0xFF. Window drawing uses coordinates local to the content, while pixel()
 * takes screen coordinates.
 */
#include "host/compositor.h"

#include <gtest/gtest.h>

#include "host/screen.h"

namespace host {
namespace {

std::vector<uint8_t> gradient(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        // The factors are odd, so each component takes 256 different values before it repeats.
        // Neighbouring pixels therefore differ, and an image shifted by a pixel or a row is
        // noticed.
        rgba[4 * i] = uint8_t(i * 7);
        rgba[4 * i + 1] = uint8_t(i * 13);
        rgba[4 * i + 2] = uint8_t(i * 29);
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

uint32_t packedAt(const std::vector<uint8_t>& rgba, size_t i)
{
    // Alpha is dropped. Pixel 1 of the gradient holds 7, 13, 29 and packs to 0x070D1D.
    return uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
}

TEST(Compositor, ViewImageShowsWhereTheOverlayIsClear)
{
    auto overlay = Port::create(8, 6, Port::Kind::Transparent);
    overlay->enableInvertMask();
    std::vector<uint8_t> view = gradient(8, 6);
    std::vector<uint32_t> out = composeDrawingLayers(view, *overlay);
    ASSERT_EQ(out.size(), 48u);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], packedAt(view, i));
    overlay->setForeColor({65535, 0, 0});
    overlay->paintRect({0, 0, 2, 2});
    out = composeDrawingLayers(view, *overlay);
    EXPECT_EQ(out[0], 0xFF0000u);
    // In a port 8 wide, index 9 is column 1 of row 1, inside the painted square; index 2 is the
    // first pixel to its right.
    EXPECT_EQ(out[9], 0xFF0000u);
    EXPECT_EQ(out[2], packedAt(view, 2));
}

TEST(Compositor, XorDrawnTwiceOverTheViewLeavesItExactlyAsBefore)
{
    auto overlay = Port::create(16, 16, Port::Kind::Transparent);
    // The overlay does not hold the view's pixels, so an inversion has to be remembered and
    // applied to the view when the layers are composed.
    overlay->enableInvertMask();
    std::vector<uint8_t> view = gradient(16, 16);
    std::vector<uint32_t> before = composeDrawingLayers(view, *overlay);
    overlay->setPenMode(kPatXor);
    overlay->moveTo(0, 0);
    overlay->lineTo(15, 15);
    std::vector<uint32_t> marked = composeDrawingLayers(view, *overlay);
    // In a port 16 wide, index 17 is the point (1, 1) on the line, and index 1 lies beside it.
    EXPECT_EQ(marked[17], before[17] ^ 0xFFFFFFu) << "inverted on the diagonal";
    EXPECT_EQ(marked[1], before[1]);
    // The pen was left at the far end, so it is moved back to retrace the same pixels; inverting
    // them again restores the view.
    overlay->moveTo(0, 0);
    overlay->lineTo(15, 15);
    EXPECT_EQ(composeDrawingLayers(view, *overlay), before);
}

TEST(Compositor, MissingViewImageComposesOverWhite)
{
    auto overlay = Port::create(4, 4, Port::Kind::Transparent);
    // A 4 by 4 image needs 64 bytes. Three bytes do not fit the overlay's size and count as no
    // image.
    std::vector<uint32_t> out = composeDrawingLayers({1, 2, 3}, *overlay);
    for (uint32_t v : out)
        EXPECT_EQ(v, 0xFFFFFFu);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenOptions options;
        options.width = 400;
        options.height = 300;
        // Nothing here needs a display; the tests read the composed pixels from the screen object.
        options.sdlWindow = false;
        ASSERT_TRUE(screen.open(options));
    }
    Window* window(WindowStyle style, Rect content)
    {
        WindowSpec spec;
        spec.style = style;
        spec.content = content;
        spec.title = "Test";
        return screen.windows().create(spec);
    }
    Screen screen;
};

TEST_F(ScreenTest, WindowContentAppearsAtItsScreenPosition)
{
    Window* w = window(WindowStyle::Document, Rect::fromSize(50, 60, 100, 80));
    w->port().setForeColor({0, 0, 65535});
    w->port().paintRect({10, 10, 20, 20});
    screen.present();
    // The content starts at (50, 60), so this is local (15, 15), inside the blue square; the next
    // point is local (5, 5), which nobody painted.
    EXPECT_EQ(screen.pixel(65, 75), 0x0000FFu);
    EXPECT_EQ(screen.pixel(55, 65), 0xFFFFFFu);
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 400, 300}));
}

TEST_F(ScreenTest, FrontWindowsCoverTheOnesBehindAndHiddenOnesDoNotShow)
{
    Window* back = window(WindowStyle::PlainBox, Rect::fromSize(50, 60, 100, 80));
    Window* front = window(WindowStyle::PlainBox, Rect::fromSize(100, 100, 100, 80));
    // No colour is set, so this fills with the port's starting black, which shows again at (120,
    // 120) once the front window is hidden.
    back->port().paintRect(back->port().bounds());
    front->port().setForeColor({65535, 0, 0});
    front->port().paintRect(front->port().bounds());
    screen.present();
    EXPECT_EQ(screen.pixel(120, 120), 0xFF0000u);
    EXPECT_EQ(screen.pixel(60, 70), 0x000000u);
    screen.windows().hide(front);
    screen.present();
    EXPECT_EQ(screen.pixel(120, 120), 0x000000u);
    // This point lay in the front window only, as the back one ends at (150, 140), so no red may
    // remain there.
    EXPECT_NE(screen.pixel(180, 170), 0xFF0000u);
}

TEST_F(ScreenTest, NothingIsRecomposedWhileNothingChanged)
{
    Window* w = window(WindowStyle::Document, Rect::fromSize(50, 60, 100, 80));
    EXPECT_TRUE(screen.present());
    uint64_t count = screen.compositions();
    EXPECT_FALSE(screen.present());
    EXPECT_FALSE(screen.present());
    EXPECT_EQ(screen.compositions(), count);
    w->port().paintRect({0, 0, 1, 1});
    EXPECT_TRUE(screen.present());
    screen.menuBar().paintRect({0, 0, 5, 5});
    EXPECT_TRUE(screen.present());
    // One composition for the window change and one for the menu bar; the two idle calls added
    // none.
    EXPECT_EQ(screen.compositions(), count + 2);
}

TEST_F(ScreenTest, DrawingWindowsShowTheViewUnderOverlayAndMask)
{
    Window* w = window(WindowStyle::Document, Rect::fromSize(50, 60, 20, 10));
    ASSERT_TRUE(w->enableDrawingLayers());
    std::vector<uint8_t> view(20 * 10 * 4, 0);
    for (size_t i = 0; i < view.size(); i += 4)
        view[i + 1] = 200;
    EXPECT_FALSE(w->setViewImage(view, 10, 10)) << "the size must be the content's";
    ASSERT_TRUE(w->setViewImage(view, 20, 10));
    w->overlay()->setPenMode(kPatXor);
    w->overlay()->moveTo(0, 0);
    w->overlay()->lineTo(4, 0);
    screen.present();
    // Screen (52, 60) is local (2, 0), on the line: green 200 is 0x00C800, and inverted it is
    // 0xFF37FF. The row below keeps the plain view colour.
    EXPECT_EQ(screen.pixel(52, 60), 0xFF37FFu);
    EXPECT_EQ(screen.pixel(52, 61), 0x00C800u);
}

// A drawing window's layers are written straight into the screen: only
// the part on the screen, each pixel where its window shows, under the
// windows in front of it.
TEST_F(ScreenTest, ADrawingWindowPartlyOffTheScreenShowsItsOwnPixelsWhereItShows)
{
    // The content would reach (420, 310) on a screen of 400 by 300, so only its first 20 columns
    // and 20 rows show.
    Window* w = window(WindowStyle::Document, Rect::fromSize(380, 280, 40, 30));
    ASSERT_TRUE(w->enableDrawingLayers());
    std::vector<uint8_t> view = gradient(40, 30);
    ASSERT_TRUE(w->setViewImage(view, 40, 30));
    w->overlay()->setForeColor({0, 0, 65535});
    // One pixel at local (19, 9), which is screen (399, 289) in the last visible column.
    w->overlay()->paintRect({19, 9, 20, 10});
    Window* front = window(WindowStyle::PlainBox, Rect::fromSize(385, 290, 5, 5));
    front->port().setForeColor({65535, 0, 0});
    front->port().paintRect(front->port().bounds());
    screen.present();
    // The image index uses the full row length of 40, not the 20 visible columns. (18, 9) is right
    // beside the overlay's pixel, and (5, 3) lies above the front window.
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {19, 19}, {18, 9}})
        EXPECT_EQ(screen.pixel(380 + x, 280 + y), packedAt(view, size_t(y) * 40 + x)) << x << " " << y;
    EXPECT_EQ(screen.pixel(399, 289), 0x0000FFu) << "the overlay over the view";
    EXPECT_EQ(screen.pixel(386, 291), 0xFF0000u) << "the window in front";
}

TEST_F(ScreenTest, MenuBarStripIsTheMenuBarPort)
{
    screen.menuBar().setForeColor({65535, 0, 0});
    screen.menuBar().paintRect({0, 0, 400, 10});
    screen.present();
    EXPECT_EQ(screen.pixel(200, 5), 0xFF0000u);
    EXPECT_EQ(screen.windows().findWindow({200, 5}).part, kInMenuBar);
}

TEST_F(ScreenTest, WindowsCanBePhotographed)
{
    Window* w = window(WindowStyle::Dialog, Rect::fromSize(50, 60, 100, 80));
    w->port().setForeColor({65535, 0, 0});
    w->port().paintRect(w->port().bounds());
    screen.present();
    int width = 0, height = 0;
    // The rectangle is cut at the screen's edge: 460 becomes 400 and 320 becomes 300, which leaves
    // 20 by 10.
    std::vector<uint8_t> pixels = screen.grab({380, 290, 460, 320}, width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(pixels.size(), 20u * 10 * 4);
    pixels = screen.grab(Rect::fromSize(60, 70, 2, 1), width, height);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255}));
    EXPECT_TRUE(screen.grab({500, 500, 600, 600}, width, height).empty());
    EXPECT_EQ(width, 0);
    // The same pixels in place: native 0xAARRGGBB words, rows apart by the
    // surface's stride, cut to the screen.
    uint32_t first = 0, nextRow = 0;
    int seenWidth = 0, seenHeight = 0;
    EXPECT_TRUE(screen.readPixels({60, 70, 70, 75}, [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
        first = *reinterpret_cast<const uint32_t*>(topLeft);
        // The next row is found by the stride, as rows may be longer than the width times four
        // bytes.
        nextRow = *reinterpret_cast<const uint32_t*>(topLeft + rowBytes);
        seenWidth = w;
        seenHeight = h;
    }));
    // The top byte is masked off, so only the colour is compared.
    EXPECT_EQ(first & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(nextRow & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(seenWidth, 10);
    EXPECT_EQ(seenHeight, 5);
    EXPECT_TRUE(screen.readPixels({395, 290, 460, 320}, [&](const uint8_t*, int, int w, int h) {
        seenWidth = w;
        seenHeight = h;
    }));
    EXPECT_EQ(seenWidth, 5);
    EXPECT_EQ(seenHeight, 10);
    EXPECT_FALSE(screen.readPixels({500, 500, 600, 600}, [](const uint8_t*, int, int, int) { ADD_FAILURE(); }));
    std::string path = testing::TempDir() + "screen_shot_test.png";
    EXPECT_TRUE(screen.writePng(path.c_str()));
    std::remove(path.c_str());
}

// The view image's rectangle filled in place: the filler gets r's top-left
// pixel and the image's row length; an image not yet made starts white; a
// rectangle outside the content, or a filler that fails, changes nothing.
TEST_F(ScreenTest, AViewImageRectangleIsFilledInPlaceAtItsPlace)
{
    Window* w = window(WindowStyle::Document, Rect::fromSize(50, 60, 20, 10));
    ASSERT_TRUE(w->enableDrawingLayers());
    const uint64_t before = screen.compositions();
    int calls = 0;
    auto fillRed = [&](uint8_t* topLeft, int rowPixels) {
        ++calls;
        EXPECT_EQ(rowPixels, 20);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // topLeft already points at the rectangle's corner, so x and y count from it,
                // while a step down is a whole image row of 20 pixels.
                uint8_t* p = topLeft + (size_t(y) * rowPixels + x) * 4;
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            }
        return true;
    };
    // Four columns by three rows, the same size as the filler's loops.
    const Rect r{5, 2, 9, 5};
    ASSERT_TRUE(w->fillViewImageRect(r, fillRed));
    const std::vector<uint8_t>& image = w->viewImage();
    ASSERT_EQ(image.size(), 20u * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const uint8_t* p = &image[(size_t(y) * 20 + x) * 4];
            const bool inside = x >= 5 && x < 9 && y >= 2 && y < 5;
            // Green tells the two apart: 0 in the red fill, 255 in the untouched white.
            EXPECT_EQ(p[1], inside ? 0 : 255) << x << " " << y;
        }
    screen.present();
    EXPECT_GT(screen.compositions(), before) << "a filled image is shown again";
    // The right edge at 21 passes the content's width of 20; the next rectangle has no width. Both
    // are refused.
    EXPECT_FALSE(w->fillViewImageRect(Rect{15, 0, 21, 4}, fillRed));
    EXPECT_FALSE(w->fillViewImageRect(Rect{4, 4, 4, 6}, fillRed));
    EXPECT_EQ(calls, 1) << "no filler call for a rectangle outside the content";
    const uint64_t shown = screen.compositions();
    EXPECT_FALSE(w->fillViewImageRect(r, [](uint8_t*, int) { return false; }));
    screen.present();
    EXPECT_EQ(screen.compositions(), shown) << "a failed fill is not news";
}

} // namespace
} // namespace host
