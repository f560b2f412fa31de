// The OpenGL drawing layer drawn into a real off-screen context and read
// back pixel by pixel: lines, depth test, wire offset, blending, point
// markers, facets and the guards against bad widths, indexes and missing
// contexts.
#include "display/gl_drawing.h"

#include <gtest/gtest.h>


#include <array>
#include <vector>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "display/drawing_outputs.h"
#include "display/gl/gl_test_frame.h"
#include "display/view.h"

using namespace gl_testing;

namespace {

using Pixel = std::array<uint8_t, 4>;

class GLDrawingTest : public GLFrameTest {
protected:
    void SetUp() override
    {
        // One pixel a unit, depth -1 (far) .. 1 (near), as a frame's begin
        // would leave it.
        GLFrameTest::SetUp();
        if (!ready()) return;
        DSP_OptionHooks() = DisplayOptionHooks{};
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SYS_SetTransparencyFactor(0);
        SYS_3D_SetLineWidth(1);
        white();
    }
    static void white()
    {
        const RGB8 w{255, 255, 255};
        SYS_Set3DColor(&w);
    }
    static Pixel at(int x, int y)
    {
        Pixel p{};
        // What the layer holds back (its line batch) is drawn first, as at a frame's end.
        SYS_3DReady();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // A red square over the whole frame at depth z, unlit.
    static void redFace(double z)
    {
        glDisable(GL_LIGHTING);
        glColor3ub(255, 0, 0);
        glBegin(GL_QUADS);
        glVertex3d(0, 0, z), glVertex3d(kSize, 0, z), glVertex3d(kSize, kSize, z), glVertex3d(0, kSize, z);
        glEnd();
        white();
    }
};

} // namespace

TEST(GLDrawingWithoutContext, EveryCallIsRefusedAndAlphaStillFollowsThePercentage)
{
    GlobalClass g;
    g.gl3DAvailable = 1;
    globals = &g;
    SYS_3DSetContextProbe(nullptr);
    const RGB8 c{1, 2, 3};
    const Pt3D line[2] = {{0, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(SYS_Set3DColor(&c), 0);
    EXPECT_EQ(SYS_Draw3D(line, 2), 1);
    EXPECT_EQ(SYS_DrawPoint3D(4, line[0]), 0);
    EXPECT_EQ(SYS_3DSetRenderMethod(2), 0);
    EXPECT_EQ(SYS_GetMaxClipPlanes(), 0);
    EXPECT_EQ(SYS_3D_SetLineWidth(7), 0);
    EXPECT_EQ(SYS_3D_GetCurrentLineWidth(), 7);
    for (auto [percent, alpha] : {std::pair{0.f, 255.f}, {30.f, 178.f}, {50.f, 127.f}, {100.f, 0.f}}) {
        SYS_SetTransparencyFactor(percent);
        EXPECT_EQ(SYS_GetTransparencyFactor(), alpha) << percent << "%";
    }
    SYS_SetSelectTransparencyFactor(100);
    EXPECT_EQ(SYS_UseSelectTransparencyFactor(), 0);
    EXPECT_EQ(SYS_UseTransparencyFactor(), 0);
    globals = nullptr;
}

TEST_F(GLDrawingTest, PolylineCrossesTheFrameAndOnePointIsADot)
{
    const Pt3D line[2] = {{0, 32.5, 0}, {kSize, 32.5, 0}};
    EXPECT_EQ(SYS_Draw3D(line, 2), 1);
    for (int x : {0, 20, 63}) EXPECT_EQ(at(x, 32)[0], 255) << "x " << x;
    EXPECT_EQ(litPixels(), kSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DPt3D dot;
    dot.x = 10.5f, dot.y = 10.5f, dot.z = 0;
    glPointSize(1);
    SYS_Draw3D(&dot, 1);
    EXPECT_EQ(litPixels(), 1);
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(SYS_Draw3D(static_cast<const Pt3D*>(nullptr), 5), 1);
    EXPECT_EQ(SYS_Draw3D(line, 0), 1);
    EXPECT_EQ(SYS_Draw3D(line, -3), 1);
    EXPECT_EQ(litPixels(), 1);
}

TEST_F(GLDrawingTest, LinesPassTheDepthTestAtEqualDepthAndTheWireOffsetLiftsThem)
{
    redFace(0);
    const Pt3D onFace[2] = {{0, 20.5, 0}, {kSize, 20.5, 0}};
    const Pt3D behind[2] = {{0, 40.5, -0.1}, {kSize, 40.5, -0.1}};
    SYS_Draw3D(onFace, 2);
    SYS_Draw3D(behind, 2);
    EXPECT_EQ(at(30, 20)[1], 255) << "equal depth passes";
    EXPECT_EQ(at(30, 40)[1], 0) << "behind the face";
    EXPECT_EQ(SYS_3DSetWireframeDepth(0, Pt3D(0, 0, 0.2), true), 1);
    SYS_Draw3D(behind, 2);
    EXPECT_EQ(at(30, 40)[1], 255) << "lifted towards the viewer";
    SYS_3DSetWireframeDepth(0, Pt3D(0, 0, 0.2), false);
    const Pt3D behind2[2] = {{0, 50.5, -0.1}, {kSize, 50.5, -0.1}};
    SYS_Draw3D(behind2, 2);
    EXPECT_EQ(at(30, 50)[1], 0) << "the offset is undone";
}

TEST_F(GLDrawingTest, TransparentDrawingBlendsAndOpaqueDrawingDoesNot)
{
    SYS_SetTransparencyFactor(50);
    white();
    const Pt3D a[2] = {{0, 10.5, 0}, {kSize, 10.5, 0}};
    const Pt3D b[2] = {{0, 30.5, 0}, {kSize, 30.5, 0}};
    SYS_ZMask(0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    SYS_Draw3D(a, 2);
    SYS_ZMask(1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    SYS_Draw3D(b, 2);
    EXPECT_NEAR(at(30, 10)[0], 127, 2);
    EXPECT_EQ(at(30, 30)[0], 255);
    // Anti-aliasing off (no render options): blending is left as found.
    glEnable(GL_BLEND);
    SYS_Draw3D(b, 2);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Anti-aliasing on: smooth lines with blending, both off afterwards.
    DSP_OptionHooks().antiAlias = [] { return true; };
    glDisable(GL_BLEND);
    SYS_Draw3D(b, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
}

TEST_F(GLDrawingTest, LineAndPointSizesStayWithinTheImplementationsRange)
{
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    EXPECT_EQ(SYS_3D_SetLineWidth(30000), 1);
    GLfloat w = 0;
    glGetFloatv(GL_LINE_WIDTH, &w);
    EXPECT_LE(w, range[1]);
    EXPECT_EQ(SYS_3D_SetLineWidth(0), 30000);
    glGetFloatv(GL_LINE_WIDTH, &w);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(SYS_3D_SetLineWidth(-4), 0);
    EXPECT_EQ(SYS_DrawPoint3D(0, Pt3D(5.5, 5.5, 0)), 1);
    EXPECT_EQ(SYS_DrawPoint3D(32000, Pt3D(5.5, 5.5, 0)), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLfloat p = 0;
    glGetFloatv(GL_POINT_SIZE, &p);
    EXPECT_EQ(p, 3);
}

TEST_F(GLDrawingTest, PointMarkersDrawTheirBitmapsAtTheRasterPosition)
{
    struct Case {
        short kind;
        int pixels;
    };
    for (const Case& c : {Case{10, 9}, Case{11, 9}, Case{12, 20}, Case{13, 24}, Case{14, 0}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(SYS_DrawPointBitMap(c.kind, Pt3D(30, 30, 0)), 1);
        EXPECT_EQ(litPixels(), c.pixels) << "kind " << c.kind;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SYS_DrawPointBitMap(10, Pt3D(30, 30, 0));
    EXPECT_EQ(at(30, 30)[0], 255) << "the plus is centred on its point";
    EXPECT_EQ(at(28, 30)[0], 255);
}

TEST_F(GLDrawingTest, AZeroNormalIsRepairedAndShownRedAndTheNextCallRestoresTheColour)
{
    std::vector<DPt3D> v(3), n(3);
    const float corners[3][2] = {{0, 0}, {60, 0}, {0, 60}};
    for (int i = 0; i < 3; ++i) {
        v[i].x = corners[i][0], v[i].y = corners[i][1], v[i].z = 0;
        n[i].x = 0, n[i].y = 0, n[i].z = i == 1 ? 0.f : 1.f;
    }
    FacetStruct f{{0, 1, 2, -1}, {0, 1, 2, -1}, 0, nullptr};
    const RGB8 green{0, 255, 0};
    SYS_Set3DColor(&green);
    EXPECT_EQ(SYS_DrawFacetPtr(&f, 1, v.data(), 3, n.data(), 2, nullptr, 3, nullptr, 0), 1);
    EXPECT_EQ(n[1].z, 1.f) << "repaired in place";
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 1.f);
    EXPECT_NEAR(c[1], 10 / 255.0, 1e-3);
    // The next call sends the last colour again before anything else.
    EXPECT_EQ(SYS_DrawFacetPtr(&f, 0, v.data(), 3, n.data(), 2, nullptr, 3, nullptr, 0), 0);
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 0.f);
    EXPECT_EQ(c[1], 1.f);
}

TEST_F(GLDrawingTest, FacetsWithIndexesOutsideTheirArraysAreSkipped)
{
    std::vector<DPt3D> v(3), n(3);
    const float corners[3][2] = {{0, 0}, {64, 0}, {0, 64}};
    for (int i = 0; i < 3; ++i) {
        v[i].x = corners[i][0], v[i].y = corners[i][1], v[i].z = 0;
        n[i].x = 0, n[i].y = 0, n[i].z = 1;
    }
    const FacetStruct bad[2] = {{{0, 1, 99, -1}, {0, 1, 2, -1}, 0, nullptr}, {{-5, 1, 2, -1}, {0, 1, 2, -1}, 0, nullptr}};
    FacetStruct facets[2] = {bad[0], bad[1]};
    EXPECT_EQ(SYS_DrawFacetPtr(facets, 2, v.data(), 3, n.data(), 2, nullptr, 7, nullptr, 0), 1);
    EXPECT_EQ(litPixels(), 0);
    // A facet without normal indexes takes its plane's normal; mode 7 draws
    // it in the background colour (white without preferences).
    FacetStruct good{{0, 1, 2, -1}, {-1, -1, -1, -1}, 0, nullptr};
    glDisable(GL_LIGHTING);
    EXPECT_EQ(SYS_DrawFacetPtr(&good, 1, v.data(), 3, n.data(), 2, nullptr, 3, nullptr, 0), 1);
    EXPECT_GT(litPixels(), 1000);
}

TEST_F(GLDrawingTest, RenderMethodSwitchesLightingOnlyForKnownModes)
{
    glDisable(GL_LIGHTING);
    EXPECT_EQ(SYS_3DSetRenderMethod(0), 0);
    EXPECT_EQ(SYS_3DSetRenderMethod(10), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(SYS_3DSetRenderMethod(3), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(SYS_3DSetRenderMethod(7), 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(SYS_3D_SetLineStyle(1), 1);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    SYS_3D_SetLineStyle(0);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    const short planes = SYS_GetMaxClipPlanes();
    ASSERT_GE(planes, 6);
    SYS_enableClipPlane(2);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 1);
    SYS_disableClipPlane(2);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(2), 0);
    SYS_enableClipPlane(planes); // out of range: ignored, no GL error
    SYS_enableClipPlane(-1);
    EXPECT_EQ(SYS_ClipPlaneIsEnabled(planes), 0);
}

TEST_F(GLDrawingTest, TheLinePrimitivesThreeDRoadDrawsThroughThisLayer)
{
    DSP_3DHooks() = Draw3DHooks{};
    SYS_Install3DDrawing();
    const Pt3D line[2] = {{0, 32.5, 0}, {kSize, 32.5, 0}};
    DSP_3DHooks().draw3D(line, 2);
    EXPECT_EQ(litPixels(), kSize);
    DSP_3DHooks().setLineStyle(1);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    DSP_3DHooks().setLineStyle(0);
    glClear(GL_COLOR_BUFFER_BIT);
    glPointSize(1);
    DSP_3DHooks().drawPoint3D(1, Pt3D(3.5, 3.5, 0));
    EXPECT_EQ(litPixels(), 1);
    DSP_3DHooks() = Draw3DHooks{};
}

TEST_F(GLDrawingTest, DotLineSnapsItsStartToAPixelAndAdvancesItByEveryStep)
{
    ViewClass view;
    view.SetWinLimits(0, 0, 1000, 1000);
    curview = &view;
    Pt3D start(100.3, 200.7, 0);
    short x = 0, y = 0;
    view.ModToWin(start, &x, &y);
    Pt3D snapped;
    view.WinToMod(x, y, &snapped.x, &snapped.y, &snapped.z);
    SYS_DrawDotLine(5, &start, Pt3D(2, 0, 0));
    EXPECT_NEAR(start.x, snapped.x + 10, 1e-9);
    EXPECT_NEAR(start.y, snapped.y, 1e-9);
    Pt3D outside(5000, 200, 0);
    SYS_DrawDotLine(5, &outside, Pt3D(2, 0, 0));
    EXPECT_EQ(outside.x, 5000) << "a start left or right of the window draws nothing";
    globals->in3DDraw = 0;
    SYS_DrawDotLine(5, &start, Pt3D(2, 0, 0));
    EXPECT_NEAR(start.x, snapped.x + 10, 1e-9) << "only during a 3-D pass";
    curview = nullptr;
}

// Draws `count` one-pixel segments, segment i over pixel i of the frame (row
// by row, from the first again once the frame is full) in colourOf(i), and
// hands the batch over.
template <class ColourOf>
void drawSegmentPerPixel(int count, ColourOf colourOf)
{
    for (int i = 0; i < count; ++i) {
        const int x = i % kSize, y = (i / kSize) % kSize;
        const RGB8 c = colourOf(i);
        SYS_Set3DColor(&c);
        const Pt3D segment[2] = {{double(x), y + 0.5, 0}, {x + 1.0, y + 0.5, 0}};
        SYS_Draw3D(segment, 2);
    }
    SYS_3DReady();
}

// A long batch (the layer draws its lines flat, in runs of one colour or
// with a colour a vertex) is drawn whole, each segment in its own colour, in
// one colour or in many, and the shading is left as it was.
TEST_F(GLDrawingTest, ALongBatchIsDrawnWholeInItsColoursAndLeavesTheShading)
{
    const RGB8 white{255, 255, 255}, green{0, 255, 0}, blue{0, 0, 255};
    constexpr int kSegments = 6000, kPixels = kSize * kSize;
    // The first kPixels segments light every pixel once, the rest the first
    // pixels over again.
    auto drawAll = [&](auto colourOf) { drawSegmentPerPixel(kSegments, colourOf); };
    std::vector<uint8_t> px(size_t(kPixels) * 4);
    auto readAll = [&] { glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data()); };
    auto expectPixel = [&](int i, const RGB8& c) {
        const uint8_t* p = &px[size_t(i) * 4];
        return p[0] == c.red && p[1] == c.green && p[2] == c.blue;
    };
    glShadeModel(GL_SMOOTH);
    // One colour for the first pass, another for the pixels drawn over.
    drawAll([&](int i) { return i < kPixels ? white : green; });
    readAll();
    int wrong = 0;
    for (int i = 0; i < kPixels; ++i) wrong += expectPixel(i, i < kSegments - kPixels ? green : white) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << "one colour a run";
    // A colour a segment: the colours go with the vertices.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto alternate = [&](int i) { return i % 2 == 0 ? (i < kPixels ? white : green) : (i < kPixels ? blue : white); };
    drawAll(alternate);
    readAll();
    wrong = 0;
    for (int i = 0; i < kPixels; ++i) {
        const int last = i + kPixels < kSegments ? i + kPixels : i;
        wrong += expectPixel(i, alternate(last)) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "a colour a segment";
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
}

// Lines of many batches (the layer draws its batch whenever it fills): every
// segment is drawn once, in its own colour, whichever batch it fell in and
// wherever the batch ended. Each segment lights one pixel and the frame adds
// up what lands on a pixel, so a segment lost, or drawn twice, at the end of
// a batch shows in its pixel's sum.
TEST_F(GLDrawingTest, LinesOfManyBatchesAreEachDrawnOnceInTheirColours)
{
    constexpr int kPixels = kSize * kSize, kSegments = 150000;
    // One colour (red 1) for the first half, in long runs; then a colour a
    // segment (green 1 on every other one as well).
    auto colourOf = [](int i) { return RGB8{1, uint8_t(i >= kSegments / 2 && i % 2 == 1 ? 1 : 0), 0}; };
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    drawSegmentPerPixel(kSegments, colourOf);
    std::vector<uint8_t> px(size_t(kPixels) * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glDisable(GL_BLEND);
    int wrong = 0;
    for (int p = 0; p < kPixels; ++p) {
        int red = 0, green = 0;
        for (int i = p; i < kSegments; i += kPixels) red += 1, green += colourOf(i).green;
        wrong += px[size_t(p) * 4] == red && px[size_t(p) * 4 + 1] == green ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
}
