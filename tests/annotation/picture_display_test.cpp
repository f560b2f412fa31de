// Picture display: texture sizes and coordinates, the key colour cut away
// by the alpha test, a texture used again without uploading, and the
// two-dimensional way (a picture tilted out of the screen, printing at the
// pixel size times the print scale).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "annotation/picture.h"
#include "annotation_fixture.h"
#include "display/gl/gl_test_frame.h"
#include "display/gl_textures.h"
#include "display/gl_backend.h"
#include "display/view.h"

namespace {

std::unique_ptr<PictClass> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    auto p = std::make_unique<PictClass>();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    p->SetPixels(w, h, px.data());
    return p;
}

TEST(PictureTextureSize, NearestPowerOfTwo)
{
    struct Case {
        int n, p;
    } cases[] = {{1, 1}, {257, 512}, {0, -1}, {-3, -1}, {256, 256}, {300, 512}, {2048, 2048}};
    for (const Case& c : cases) EXPECT_EQ(NearestPower2(c.n), c.p) << c.n;
}

class PictureGLTest : public gl_testing::GLFrameTest {
protected:
    void SetUp() override
    {
        GLFrameTest::SetUp();
        if (!ready()) return;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }
    static std::array<uint8_t, 4> at(int x, int y)
    {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // The picture over the whole frame (one pixel a unit).
    static void drawOverFrame(PictClass& p)
    {
        double s = 0, t = 0;
        ASSERT_EQ(p.SetGlTexture(&s, &t), 1);
        const double n = gl_testing::kSize;
        SYS_GlDrawTexturedQuad(Pt3D(0, n, 0), Pt3D(n, 0, 0), Pt3D(0, 0, 0), Pt3D(n, n, 0), Pt3D(0, 0, 1), s, t);
    }
};

TEST_F(PictureGLTest, TexturesArePowersOfTwoWithThePictureInTheirLowerLeft)
{
    struct Case {
        int w, h, tw, th;
        double s, t;
    } cases[] = {{300, 200, 512, 256, 0.5859375, 0.78125}, {256, 256, 256, 256, 1, 1}};
    for (const Case& c : cases) {
        auto p = solid(c.w, c.h, 10, 20, 30);
        double s = 0, t = 0;
        ASSERT_EQ(p->SetGlTexture(&s, &t), 1);
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_DOUBLE_EQ(t, c.t);
        GLint tw = 0, th = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        EXPECT_EQ(tw, c.tw);
        EXPECT_EQ(th, c.th);
        EXPECT_FALSE(p->invalid);
    }
}

TEST_F(PictureGLTest, KeyColourPixelsAreCutAwayByTheAlphaTest)
{
    auto p = solid(64, 64, 200, 0, 0);
    // The left half is of the key colour.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* q = p->pixels.get() + (y * 64 + x) * 4;
            q[0] = PICT_KeyRed, q[1] = PICT_KeyGreen, q[2] = PICT_KeyBlue;
        }
    drawOverFrame(*p);
    EXPECT_EQ(at(8, 32)[0], 0) << "the background shows through the key colour";
    EXPECT_EQ(at(8, 32)[1], 0);
    EXPECT_EQ(at(48, 32)[0], 200);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "the alpha test is off again";
}

TEST_F(PictureGLTest, TheRenderedImageIsDrawnStraightIntoTheFrameAboveTheStatusRows)
{
    // A frame-sized image, one pixel a unit: its bottom row lands 16 rows up.
    auto p = solid(gl_testing::kSize, gl_testing::kSize, 10, 200, 30);
    p->DrawToScreen();
    EXPECT_EQ(at(5, 20)[1], 200) << "the image's pixels";
    EXPECT_EQ(at(5, 20)[0], 10);
    EXPECT_EQ(at(5, 8)[1], 0) << "nothing below its raster position";
    PictClass empty;
    empty.DrawToScreen();  // no pixels: nothing drawn, no error
    EXPECT_EQ(at(5, 8)[1], 0);
}

TEST_F(PictureGLTest, ASecondSetGlTextureUploadsNothing)
{
    auto p = solid(64, 64, 0, 200, 0);
    double s = 0, t = 0;
    ASSERT_EQ(p->SetGlTexture(&s, &t), 1);
    const uint32_t name = p->textureName;
    // New pixels are not uploaded: the texture is used as it is.
    for (long i = 0; i < p->dataSize; i += 4) p->pixels[i] = 250, p->pixels[i + 1] = 0;
    drawOverFrame(*p);
    EXPECT_EQ(p->textureName, name);
    EXPECT_EQ(at(32, 32)[1], 200);
    EXPECT_EQ(at(32, 32)[0], 0);
}

TEST_F(PictureGLTest, APictureWithoutPixelsIsMarkedInvalid)
{
    PictClass p;
    double s = 0, t = 0;
    EXPECT_EQ(p.SetGlTexture(&s, &t), 0);
    EXPECT_TRUE(p.invalid);
}

// A background picture fills the whole frame, whatever its own size; one
// without pixels cannot be shown, and the plain background stays.
TEST_F(PictureGLTest, ABackgroundPictureFillsTheWholeFrameAndOneWithoutPixelsIsRefused)
{
    auto p = solid(40, 20, 0, 0, 220);
    ASSERT_EQ(p->DrawAsBackground(), 1);
    const int n = gl_testing::kSize;
    // Near the corners (the outermost pixels blend with the texture's padding).
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{n - 4, n - 4}, std::pair{n / 2, n / 2}, std::pair{3, n - 4}}) {
        EXPECT_EQ(at(x, y)[2], 220) << x << "," << y;
        EXPECT_EQ(at(x, y)[0], 0) << x << "," << y;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    PictClass empty;
    EXPECT_EQ(empty.DrawAsBackground(), -1);
    EXPECT_EQ(at(n / 2, n / 2)[2], 0) << "nothing drawn";
}

// A view's picture laid over its box (a photo-rendered drawing view) whose
// frame the window cuts: the frame shows only the part of the box inside
// the window, and so only that part of the picture, at its full size, not
// the whole picture squeezed into the part.
TEST_F(PictureGLTest, AViewPictureInAClippedFrameShowsOnlyThePartOfItsBoxThatIsInside)
{
    // Quadrants: lower left red, lower right blue, upper left green, upper
    // right white (row 0 the bottom row).
    auto p = solid(64, 64, 0, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* q = p->pixels.get() + (y * 64 + x) * 4;
            const bool right = x >= 32, upper = y >= 32;
            q[0] = uint8_t(!right && !upper ? 220 : (right && upper ? 220 : 0));
            q[1] = uint8_t(upper ? 220 : 0);
            q[2] = uint8_t(right ? 220 : 0);
        }
    const std::vector<Pt3D> corners = {Pt3D(0, 64, 0), Pt3D(64, 0, 0), Pt3D(0, 0, 0), Pt3D(64, 64, 0)};
    p->AssignPts(corners.data(), 4);
    p->modelSpace = 0;
    ViewClass view;
    view.MakeView(3, 0);
    ViewClass* const savedView = curview;
    curview = &view;
    const double saved[4] = {minxPR, minyPR, maxxPR, maxyPR};
    // The window holds the lower right quarter of the view's box.
    minxPR = 0.5, minyPR = 0, maxxPR = 1, maxyPR = 0.5;
    p->Draw(1);
    minxPR = saved[0], minyPR = saved[1], maxxPR = saved[2], maxyPR = saved[3];
    curview = savedView;
    const int n = gl_testing::kSize;
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{n - 4, n - 4}, std::pair{n / 2, n / 2}, std::pair{3, n - 4}}) {
        const std::array<uint8_t, 4> c = at(x, y);
        EXPECT_EQ(c[0], 0) << "the lower right quarter only, at " << x << "," << y;
        EXPECT_EQ(c[1], 0) << x << "," << y;
        EXPECT_EQ(c[2], 220) << x << "," << y;
    }
}

// ---- The two-dimensional way ----

class PictureFlatTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        // Seen from the top.
        view.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 400, 400);
        view.SetViewLimits(0, 0, -100, 400, 400, 100, 0);
        curview = &view;
        globals->printing = 1;
    }
    void TearDown() override
    {
        curview = nullptr;
        AnnotationTest::TearDown();
    }
    int redPixels() const
    {
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) n += ((port->pixel(x, y) >> 16) & 0xFF) == 220 ? 1 : 0;
        return n;
    }
    ViewClass view;
};

TEST_F(PictureFlatTest, APictureTiltedOutOfTheScreenIsNotDrawn)
{
    auto p = solid(10, 10, 220, 0, 0);
    p->RGBToPict();
    // Corner 1 lies in front of corner 0: the diagonal leaves the screen plane.
    const Pt3D c[4] = {Pt3D(100, 150, 0), Pt3D(150, 100, 40), Pt3D(100, 100, 0), Pt3D(150, 150, 40)};
    p->AssignPts(c, 4);
    p->Draw(1);
    EXPECT_EQ(redPixels(), 0);
    const Pt3D flat[4] = {Pt3D(100, 150, 0), Pt3D(150, 100, 0), Pt3D(100, 100, 0), Pt3D(150, 150, 0)};
    p->AssignPts(flat, 4);
    p->Draw(1);
    EXPECT_GT(redPixels(), 0);
}

TEST_F(PictureFlatTest, PrintingAnUnscaledPictureTakesItsPixelSizeTimesThePrintScale)
{
    auto p = solid(10, 6, 220, 0, 0);
    p->RGBToPict();
    p->scaled = 0;
    const Pt3D c[4] = {Pt3D(100, 100, 0), Pt3D(300, 300, 0), Pt3D(100, 300, 0), Pt3D(300, 100, 0)};
    p->AssignPts(c, 4);
    globals->outputScale = 3.0f;
    p->Draw(1);
    EXPECT_EQ(redPixels(), 30 * 18);
}

}  // namespace
