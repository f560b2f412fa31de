#include <GL/gl.h>

#include <algorithm>

#include "support/scoped_prefs.h"
#include "display/handle_markers.h"
#include "display/render_options.h"
#include "platform/g2d.h"
#include "window_frame_fixture.h"

namespace frame_testing {
namespace {

bool isWhite(RGB8 c) { return c.red > 245 && c.green > 245 && c.blue > 245; }

class FrameTest : public WindowFrameTest {};


TEST_F(FrameTest, LinesLandWhereTheViewTransformPutsThem)
{
    const RGB8 red{255, 0, 0};
    add([&] { drawLine(Pt3D(100, 150, 0), Pt3D(700, 150, 0), red); }, ENT_LINE);
    add([&] { drawLine(Pt3D(400, 50, 0), Pt3D(400, 550, 0), red); }, ENT_LINE);
    view->Repaint(1, 1, 1, nullptr); // the 3-D road's wireframe

    EXPECT_TRUE(redNear(Pt3D(300, 150, 0)));
    EXPECT_TRUE(redNear(Pt3D(400, 450, 0)));
    short x = 0, y = 0;
    // Off the lines the background shows, and the lines end where they end.
    pixelOf(Pt3D(300, 300, 0), &x, &y);
    EXPECT_TRUE(isWhite(imagePixel(first, x, y)));
    pixelOf(Pt3D(750, 150, 0), &x, &y);
    EXPECT_TRUE(isWhite(imagePixel(first, x, y)));
    // The frame leaves the scroll bars' strips to the window.
    EXPECT_EQ(windowOf(first)->viewImage().size(), size_t(kDrawWidth + kBars) * (kDrawHeight + kBars) * 4);
}

TEST_F(FrameTest, AShadedBoxIsLitAndHidesWhatLiesBehindIt)
{
    const RGB8 grey{180, 180, 180}, red{255, 0, 0};
    // A line inside the box (z = -5) is hidden where the box covers it.
    add([&] { drawLine(Pt3D(100, 300, -5), Pt3D(700, 300, -5), red); }, ENT_LINE);
    add([&] { drawBox(Pt3D(300, 200, -20), Pt3D(500, 400, 20), grey); });
    view->Repaint(3, 1, 0, nullptr);

    short x = 0, y = 0;
    pixelOf(Pt3D(400, 300, 20), &x, &y);
    const RGB8 face = imagePixel(first, x, y);
    EXPECT_FALSE(isWhite(face));
    EXPECT_FALSE(isRed(face));
    // Lit by the light at the eye: the top face faces it squarely.
    EXPECT_GT(face.red, 90);
    EXPECT_EQ(face.red, face.green);
    EXPECT_TRUE(redNear(Pt3D(200, 300, 0)));
}

TEST_F(FrameTest, AHandleMarkerIsDrawnAtItsBase)
{
    add([&] {
        const RGB8 blue{0, 0, 255};
        SYS_Set3DColor(&blue);
        Pt3D base(400, 300, 0), up(0, 0, 1), direction(1, 0, 0);
        Draw3DDragMarker(base, up, direction, 40);
    });
    view->Repaint(3, 1, 0, nullptr);
    short x = 0, y = 0;
    pixelOf(Pt3D(400, 300, 0), &x, &y);
    int inked = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx) inked += isWhite(imagePixel(first, x + dx, y + dy)) ? 0 : 1;
    EXPECT_GT(inked, 50);
}

TEST_F(FrameTest, XorDrawnTwiceOverTheImageRestoresItExactly)
{
    add([&] { drawBox(Pt3D(300, 200, -20), Pt3D(500, 400, 20), RGB8{120, 160, 200}); });
    view->Repaint(3, 1, 0, nullptr);
    const std::vector<uint32_t> before = shown(first);
    makeCurrent(first);
    auto rubberBand = [] {
        G2D_pendrawmode(2, 1, 1);
        G2D_MoveTo(50, 50);
        G2D_LineTo(600, 450);
    };
    rubberBand();
    const std::vector<uint32_t> during = shown(first);
    EXPECT_NE(during, before);
    rubberBand();
    EXPECT_EQ(shown(first), before);
}

TEST_F(FrameTest, EachWindowHasItsContextWhichIsKeptWhileItsSizeStays)
{
    const int made = SYS_3DContextsMade();
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(SYS_3DContextsMade(), made); // the first window's, made at start
    const short second = openWindow(300, 80, 400, 300);
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(SYS_3DContextsMade(), made + 1);
    makeCurrent(first);
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(SYS_3DContextsMade(), made + 1);
    EXPECT_EQ(SYS_3DContextCount(), 2);
    // A closed window's context goes at the next frame.
    SYS_destroywindow(second);
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(SYS_3DContextCount(), 1);
}

TEST_F(FrameTest, TheContextIsMadeByTheFirstShadedViewNotAtStartUp)
{
    // Start-up's initialisation: 3-D drawing counts as available, but no
    // context is made yet.
    SYS_3DLibExit();
    ASSERT_EQ(SYS_3DLibInit(view.get()), 1);
    EXPECT_EQ(globals->gl3DAvailable, 1);
    EXPECT_FALSE(SYS_3DLibStarted());
    EXPECT_EQ(SYS_3DContextCount(), 0);
    // A window's wireframe update needs none.
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(SYS_3DContextCount(), 0);
    EXPECT_FALSE(SYS_3DLibStarted());

    // The first shaded view makes it, and draws.
    const RGB8 grey{180, 180, 180};
    add([&] { drawBox(Pt3D(300, 200, -20), Pt3D(500, 400, 20), grey); });
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_TRUE(SYS_3DLibStarted());
    EXPECT_EQ(SYS_3DContextCount(), 1);
    short x = 0, y = 0;
    pixelOf(Pt3D(400, 300, 20), &x, &y);
    const RGB8 face = imagePixel(first, x, y);
    EXPECT_FALSE(isWhite(face));
    EXPECT_GT(face.red, 90);
    // From then on the wireframe update is the 3-D road's, in the same context.
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(SYS_3DContextCount(), 1);
    EXPECT_EQ(SYS_3DLibStart(view.get()), 1);
}

TEST_F(FrameTest, ClipRectanglesLimitTheViewportAndTellWhichPartOfTheBoxIsShown)
{
    const ViewData before = view->data;
    // Wholly outside the window: a 1 x 1 viewport, nothing of the box moves.
    SYS_Set3DWindowClip(2000, 2000, 2100, 2100);
    ASSERT_EQ(SYS_3DRepaint(1, view.get(), 3), 1);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1);
    EXPECT_EQ(viewport[3], 1);
    SYS_3DRepaint(2, view.get(), 3);
    EXPECT_EQ(view->data.viewMin.x, before.viewMin.x);

    // Larger than the window: clamped to its pixels; the fractions say how
    // much of the rectangle lies inside.
    const int w = kDrawWidth + kBars, h = kDrawHeight + kBars;
    SYS_Set3DWindowClip(-100, -100, short(w + 99), short(h + 99));
    ASSERT_EQ(SYS_3DRepaint(1, view.get(), 3), 1);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[2], w - 1);
    EXPECT_EQ(viewport[3], h - 1);
    const double dx = w + 199;
    EXPECT_NEAR(minxPR, 100 / dx, 1e-12);
    EXPECT_NEAR(maxxPR, 1 - 100 / dx, 1e-12);
    SYS_3DRepaint(2, view.get(), 3);
}

TEST_F(FrameTest, ADrawingViewDrawsOverWhatIsThereAndBackgroundsFollowTheirSettings)
{
    static short picture = 0;
    testing_support::ScopedPrefs colours;
    colours->colorGroup->SetBackground(RGB8{0, 0, 200}, RGB8{200, 0, 0});
    colours->colorGroup->SetEnableGradient(1);
    SYS_3DFrameHooks().drawBackgroundImage = [] { return picture; };
    struct Case {
        short picture;
        bool gradient; // the gradient shows: top and bottom differ
    };
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{1, false}}) {
        picture = c.picture;
        view->Repaint(3, 1, 0, nullptr);
        const RGB8 top = imagePixel(first, 400, 2), bottom = imagePixel(first, 400, kDrawHeight - 2);
        EXPECT_EQ(top.blue != bottom.blue, c.gradient) << c.picture;
    }
    // A drawing view's frame neither clears nor paints a background.
    SYS_3DFrameHooks() = FrameHooks{};
    const RGB8 kept = imagePixel(first, 400, 300);
    view->data.inDrawingView = 1;
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(imagePixel(first, 400, 300).blue, kept.blue);
    EXPECT_FALSE(isWhite(imagePixel(first, 400, 300)));
}

// A sheet is plain paper on the 3-D road as on the 2-D one: the
// background's first colour (white by default) without the gradient or the
// picture; a window that shows no drawing view has both.
TEST_F(FrameTest, ASheetsFrameIsPlainPaperWithoutTheGradientOrThePicture)
{
    static short sheet = 0, drawn = 0;
    SYS_3DFrameHooks().drawBackgroundImage = [] {
        ++drawn;
        return short(0);
    };
    VIEW_Upcalls().sheetViews = [] { return sheet; };
    for (const RGB8 paper : {RGB8{255, 255, 255}, RGB8{0, 0, 200}}) {
        testing_support::ScopedPrefs colours;
        colours->colorGroup->SetBackground(paper, RGB8{200, 0, 0});
        colours->colorGroup->SetEnableGradient(1);
        for (const short views : {0, 1, 2}) {
            sheet = views;
            drawn = 0;
            view->Repaint(3, 1, 0, nullptr);
            const RGB8 top = imagePixel(first, 400, 2), bottom = imagePixel(first, 400, kDrawHeight - 2);
            if (views == 0) {
                EXPECT_NE(bottom, paper) << "the gradient";
                EXPECT_EQ(drawn, 1) << "the picture";
                continue;
            }
            EXPECT_EQ(top, paper) << "views " << views;
            EXPECT_EQ(bottom, paper) << "views " << views;
            EXPECT_EQ(drawn, 0) << "views " << views;
        }
    }
}

// The window's wireframe update takes the 3-D road without a context only
// on a sheet with a shaded drawing view: the view's shading is drawn into
// the sheet's frame.
TEST_F(FrameTest, ASheetWithAShadedViewMakesTheContextAtItsUpdate)
{
    static short sheet = 0;
    VIEW_Upcalls().sheetViews = [] { return sheet; };
    for (const short views : {0, 1, 2}) {
        sheet = views;
        SYS_3DLibExit();
        ASSERT_EQ(SYS_3DLibInit(view.get()), 1);
        view->Repaint(1, 1, 1, nullptr);
        EXPECT_EQ(SYS_3DLibStarted(), views == 2) << "views " << views;
    }
}

TEST_F(FrameTest, ClipEquationsOutsideTheSixSlotsAreIgnoredAndStatusZeroResetsThem)
{
    if (RenderOptions == nullptr) RenderOptions = new RenderClass;
    RenderOptions->useClipPlanes = true;
    ASSERT_EQ(SYS_3DRepaint(1, view.get(), 3), 1);
    const double cut[4] = {1, 0, 0, -400}; // keeps x > 400
    SYS_SetClipEquation(7, cut, 1);
    SYS_SetClipEquation(-1, cut, 1);
    SYS_SetClipEquation(2, cut, 1);
    SYS_3DRepaint(2, view.get(), 3);
    ASSERT_EQ(SYS_3DRepaint(1, view.get(), 3), 1);
    int enabled = 0;
    for (int i = 0; i < 6; ++i) enabled += glIsEnabled(GL_CLIP_PLANE0 + i) ? 1 : 0;
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0 + 2));
    SYS_SetClipEquation(0, nullptr, 0);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + i));
    SYS_3DRepaint(2, view.get(), 3);
    delete RenderOptions;
    RenderOptions = nullptr;
}

// A frame of a clip rectangle puts its picture into the window's image at
// the rectangle's place, the right way up, and leaves the rest of the image
// as the last frame left it.
TEST_F(FrameTest, AClippedFrameLandsInItsRectangleAndLeavesTheRestOfTheImage)
{
    const RGB8 red{255, 0, 0};
    add([&] { drawLine(Pt3D(100, 150, 0), Pt3D(700, 150, 0), red); }, ENT_LINE);
    add([&] { drawLine(Pt3D(100, 450, 0), Pt3D(700, 450, 0), red); }, ENT_LINE);
    view->Repaint(3, 1, 0, nullptr);
    for (double y : {150.0, 450.0})
        for (double x : {150.0, 400.0}) ASSERT_TRUE(redNear(Pt3D(x, y, 0))) << x << " " << y;
    // The lines go; a frame of a rectangle in the lower part of the window,
    // around the middle of the lower line (not its ends), shows the
    // background there. Put at the wrong rows, it would clear the upper
    // line instead.
    doc.FreeList(1);
    short left = 0, top = 0, right = 0, bottom = 0;
    pixelOf(Pt3D(300, 250, 0), &left, &top);
    pixelOf(Pt3D(500, 50, 0), &right, &bottom);
    SYS_Set3DWindowClip(left, top, right, bottom);
    ASSERT_EQ(SYS_3DRepaint(1, view.get(), 3), 1);
    SYS_3DRepaint(2, view.get(), 3);
    SYS_Set3DWindowClip(-1, 0, 0, 0);
    EXPECT_FALSE(redNear(Pt3D(400, 150, 0))) << "inside the rectangle the line is gone";
    EXPECT_TRUE(redNear(Pt3D(150, 150, 0))) << "left of it the line stays";
    EXPECT_TRUE(redNear(Pt3D(400, 450, 0))) << "above it the other line stays";
    EXPECT_TRUE(redNear(Pt3D(150, 450, 0)));
}

} // namespace
} // namespace frame_testing
