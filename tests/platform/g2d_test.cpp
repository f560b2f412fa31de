/*
 * Draws through the G2D calls into the fixture's port and judges the result by its pixels, either
 * counting the inked ones in a rectangle or comparing whole snapshots. Screen depth, colour
 * lookup, mouse tracking and window services are supplied by lambdas set in PLATFORM_DrawHooks,
 * while printing, scale and repainting are switched directly in globals. Pen, colour and font stay
 * set from one call to the next, so the order of calls within a test matters. Rectangles leave out
 * their right and bottom edges: 5 to 15 covers ten pixels.
 */
#include "platform/g2d.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "base/upcalls.h"
#include "draw_fixture.h"
#include "host/picture.h"
#include "platform/fonts.h"

namespace {

// Adds a beep counter and whole-port snapshots to the drawing fixture. The base is set up first
// and torn down last, with the beep upcall removed before that.
class G2DTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        G2D_initpatterns();
        s_beeps = 0;
        // The lambda captures nothing, which is why the counter is a static member and has to be
        // zeroed for each test.
        BASE_Upcalls().beep = [](short) { ++s_beeps; };
    }
    void TearDown() override
    {
        BASE_Upcalls().beep = nullptr;
        DrawTest::TearDown();
    }
    // Returns a copy by value, so later drawing does not change a snapshot already taken.
    std::vector<uint8_t> snapshot() const { return port->rgbaPixels(); }
    static int s_beeps;
};
int G2DTest::s_beeps = 0;

TEST_F(G2DTest, InvertedBorderTouchesExactlyTheSixtyFourBorderPixelsAndTwiceRestores)
{
    G2D_rect(2, 20, 20, 60, 60, 0); // something to invert over
    const auto before = snapshot();
    G2D_rect(9, 15, 15, 5, 5, 0);   // corners in any order
    // The square is 10 by 10 and the border two pixels wide: 100 less the 36 inside gives 64.
    EXPECT_EQ(inked({5, 5, 15, 15}), 64);
    EXPECT_EQ(inked({7, 7, 13, 13}), 0) << "the 6 by 6 inside stays";
    // The first call named the corners from the bottom right, this one from the top left. The
    // pixels come back just when both orders cover the same border.
    G2D_rect(9, 5, 5, 15, 15, 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(G2DTest, XorAndInvertDrawnTwiceRestoreEveryPixel)
{
    G2D_setRGBcolor({255, 0, 0});
    G2D_oval(2, 10, 10, 70, 50, 0);
    G2D_setRGBcolor({0, 0, 255});
    G2D_rect(4, 30, 30, 90, 90, 5);
    const auto before = snapshot();
    // The steps run one after another over the same background and share one reference snapshot,
    // so a step that fails to restore it makes the later ones fail too.
    struct Step {
        const char* what;
        void (*draw)();
    } steps[] = {
        {"xor line", [] { G2D_pendrawmode(2, 1, 1); G2D_line2d(3, 97, 96, 4); }},
        {"wide xor line", [] { G2D_pendrawmode(2, 4, 1); G2D_line2d(5, 5, 80, 33); }},
        {"xor box", [] { G2D_pendrawmode(-2, 2, 1); G2D_box(12, 14, 77, 66); }},
        {"inverted rect", [] { G2D_rect(3, 2, 2, 50, 40, 0); }},
        {"inverted oval", [] { G2D_oval(3, 20, 20, 90, 70, 0); }},
        {"inverted round rect", [] { G2D_rndRect(3, 8, 8, 60, 90, 12, 0); }},
        {"inverted polygon", [] {
             const short x[] = {10, 90, 40}, y[] = {10, 30, 95};
             G2D_DrawPoly(0, 3, x, y, 2);
         }},
        {"point mark", [] { G2D_showpnt(50, 50); }},
        {"highlighted point", [] { G2D_hilite_pt(33, 44, 2); }},
        {"xor text", [] { G2D_DrawTextXOR(10, 60, "Snap 12.5", 1); }},
    };
    for (const Step& step : steps) {
        step.draw();
        // Without this check a step that draws nothing would pass the restore test below.
        EXPECT_NE(snapshot(), before) << step.what << " drew nothing";
        step.draw();
        EXPECT_EQ(snapshot(), before) << step.what;
    }
}

TEST_F(G2DTest, PointMarkKeepsItsCentre)
{
    G2D_showpnt(50, 50);
    EXPECT_EQ(inked({49, 49, 51, 51}), 0) << "the 2 by 2 centre is inverted twice";
    // The mark is two crossing bars of 6 by 2. Each has 12 pixels and loses the 4 in the centre,
    // which leaves 8 per bar and 16 in all.
    EXPECT_EQ(inked({47, 49, 53, 51}), 8);
    EXPECT_EQ(inked({49, 47, 51, 53}), 8);
    EXPECT_EQ(inked({0, 0, 100, 100}), 16);
}

TEST_F(G2DTest, PenWidthsAndHardCopyScaling)
{
    // In hard copy the expected width is the given width times the scale, halved, and at least
    // one: 3 at scale 4 gives 6, 0 gives 1. On screen the scale plays no part.
    struct Case {
        short mode, width, pattern;
        uint8_t printing;
        float scale;
        short want;
    } cases[] = {
        {0, 3, 1, 0, 1, 3},
        {2, 3, 0, 0, 1, 1}, // an XOR pen of the white pattern is one pixel wide
        {0, 3, 1, 1, 4, 6},
        {0, 0, 1, 1, 4, 1},
        {0, 1, 1, 1, 3, 2}, // 1.5 rounds away from zero
    };
    for (const Case& c : cases) {
        globals->printing = c.printing;
        globals->outputScale = c.scale;
        G2D_pendrawmode(c.mode, c.width, c.pattern);
        EXPECT_EQ(gPenWidth, c.want) << c.mode << " " << c.width << " scale " << c.scale;
        EXPECT_EQ(port->penState().size, (host::Point{c.want, c.want}));
        EXPECT_EQ(globals->lastDrawMode, c.mode);
    }
    globals->printing = 0;
    G2D_pendrawmode(0, 3, 1);
    G2D_line2d(10, 50, 60, 50);
    // Both end points are drawn, so x 10 to 60 is 51 columns. The three-pixel pen adds two more,
    // and the line is three rows high: 159 pixels.
    EXPECT_EQ(inked({0, 45, 100, 56}), (51 + 2) * 3) << "the pen hangs below and to the right of the line";
    // The call returns the width it replaces, here the 3 set above, while gPenWidth already holds
    // the new one.
    EXPECT_EQ(G2D_PenWidth(5), 3);
    EXPECT_EQ(gPenWidth, 5);
}

TEST_F(G2DTest, HardCopyScalesTextAndTurnsWhiteBlack)
{
    globals->printing = 1;
    globals->outputScale = 4;
    // The size is multiplied by the output scale, 9 times 4, and 0x101 keeps 1 as its low byte.
    SYS_SetFont(3, 9, 0x101);
    EXPECT_EQ(port->textSize(), 36);
    EXPECT_EQ(port->textFace(), 1) << "the low byte of the style";
    // Number 32000 is the plotter entry of the font table. The port keeps 36 instead of going to
    // 80.
    SYS_SetFont(32000, 20, 0);
    EXPECT_EQ(port->textSize(), 36) << "the stick font leaves the port alone";
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    // The same white is set twice, first while printing and then on screen, so the printing flag
    // alone makes the difference.
    G2D_setRGBcolor({255, 255, 255});
    EXPECT_EQ(port->foreColor(), host::kBlack);
    globals->printing = 0;
    G2D_setRGBcolor({255, 255, 255});
    EXPECT_EQ(port->foreColor(), host::kWhite);
}

TEST_F(G2DTest, PatternFillsFollowThePatternTable)
{
    for (short n : {2, 5, 17, 26, 38}) {
        port->eraseRect(port->bounds());
        G2D_rect(4, 16, 16, 32, 32, n);
        int bits = 0;
        for (uint8_t row : gPatterns[n])
            bits += std::popcount(row);
        // The square is 16 by 16 and a pattern repeats every 8 pixels, so it holds four whole
        // tiles and the ink is four times the pattern's set bits.
        EXPECT_EQ(inked({16, 16, 32, 32}), 4 * bits) << "pattern " << n;
        // The same count over the whole port shows that nothing was drawn outside the square.
        EXPECT_EQ(inked({0, 0, 100, 100}), 4 * bits);
    }
    EXPECT_EQ(gPatterns[0], gPatterns[1]);
    port->eraseRect(port->bounds());
    G2D_rect(10, 0, 0, 16, 16, 3);
    EXPECT_GT(inked({0, 0, 16, 16}), 0) << "mode 10 fills too";
    G2D_rect(7, 0, 0, 16, 16, 0);
    EXPECT_EQ(inked({0, 0, 16, 16}), 0) << "mode 7 fills white";
}

TEST_F(G2DTest, TheFramePatternsDotVerticalAndHorizontalSidesAlike)
{
    // Pattern 1000 is tried on vertical sides and 1001 on horizontal ones, each at an even and an
    // odd position, because a dot pattern that lines up badly could leave a side blank or solid. A
    // side is 32 pixels long, so 9 to 23 inked ones count as dotted.
    const struct {
        short pattern;
        short x1, y1, x2, y2;
    } sides[] = {{1000, 20, 10, 20, 41}, {1000, 21, 10, 21, 41}, {1001, 10, 20, 41, 20}, {1001, 10, 21, 41, 21}};
    for (const auto& c : sides) {
        port->eraseRect(port->bounds());
        G2D_pendrawmode(1, 1, c.pattern);
        G2D_line2d(c.x1, c.y1, c.x2, c.y2);
        const int n = inked({0, 0, 100, 100});
        EXPECT_GT(n, 8) << "pattern " << c.pattern << " at " << c.x1 << ", " << c.y1 << ": the side shows";
        EXPECT_LT(n, 24) << "pattern " << c.pattern << " at " << c.x1 << ", " << c.y1 << ": dotted, not solid";
    }
    G2D_pendrawmode(1, 1, 1);
}

TEST_F(G2DTest, PenPatternThirtyNineIsClearAndFortyBeeps)
{
    G2D_SetPenPattern(39);
    EXPECT_EQ(s_beeps, 0);
    // Mode 2 fills with the current pen pattern, so the ink shows which pattern the pen has.
    G2D_rect(2, 0, 0, 50, 50, 0);
    EXPECT_EQ(inked({0, 0, 100, 100}), 0);
    G2D_SetPenPattern(40);
    EXPECT_EQ(s_beeps, 1);
    // Zero is refused like 40, though entry 0 exists in the pattern table. The counter is not
    // reset, so it now stands at 2.
    G2D_SetPenPattern(0);
    EXPECT_EQ(s_beeps, 2);
    G2D_rect(2, 0, 0, 50, 50, 0);
    EXPECT_EQ(inked({0, 0, 100, 100}), 0) << "an invalid number leaves the pen pattern";
    // Here -2 is accepted without touching the clear pattern's rule above: it makes the pen solid,
    // and the 10 by 10 square is inked in full.
    G2D_SetPenPattern(-2);
    G2D_rect(2, 0, 0, 10, 10, 0);
    EXPECT_EQ(inked({0, 0, 100, 100}), 100);
}

TEST_F(G2DTest, ColourIndexesOnMonochromeScreensAndInHardCopy)
{
    // Entries 2 and 3 sit on either side of the limit: the lowest component is 121 in one and
    // exactly 120 in the other. The table is static so that the lambda can read it without a
    // capture.
    static const RGB8 table[] = {{10, 20, 30}, {240, 230, 220}, {200, 130, 121}, {200, 120, 200}};
    PLATFORM_DrawHooks().colorOfIndex = [](short i, RGB8* c) {
        if (i < 0 || i > 3)
            return false;
        *c = table[i];
        return true;
    };
    // The port keeps 16-bit components, so the expected colour is widened before the comparison.
    auto expectColour = [&](RGB8 c, const char* what) {
        EXPECT_EQ(port->foreColor(), (host::RGB16{G2D_To16(c.red), G2D_To16(c.green), G2D_To16(c.blue)})) << what;
    };
    PLATFORM_DrawHooks().screenDepth = [] { return short(1); };
    G2D_setcolor(2);
    expectColour(table[1], "all above 120 draws as index 1");
    G2D_setcolor(3);
    expectColour(table[0], "a component at 120 draws as index 0");
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    G2D_setcolor(3);
    expectColour(table[3], "a colour screen keeps the index");
    // The depth hook still reports 32 here, so the change of index comes from printing and not
    // from the screen.
    globals->printing = 1;
    G2D_setcolor(1);
    expectColour(table[0], "hard copy draws index 1 as 0");
    globals->printing = 0;
    PLATFORM_DrawHooks().screenDepth = nullptr;
    G2D_setcolor(3);
    expectColour(table[0], "without render settings only index 1 survives");
}

TEST_F(G2DTest, ColourStackIsLastInFirstOutAndLeavesTheArgument)
{
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    const RGB8 a{255, 0, 0}, b{0, 255, 0};
    RGB8 c{10, 20, 30};
    G2D_setRGBcolor(a);
    // A push saves the colour in use and then sets the argument, so after two pushes the stack
    // holds red below green and the current colour is c.
    G2D_pushRGBcolor(&b);
    G2D_pushRGBcolor(&c);
    EXPECT_EQ(c, (RGB8{10, 20, 30})) << "the caller's record is not changed";
    EXPECT_EQ(G2D_LastRGBColor(), c);
    G2D_popRGBcolor();
    EXPECT_EQ(G2D_LastRGBColor(), b) << "the newest saved colour comes back first";
    G2D_popRGBcolor();
    EXPECT_EQ(G2D_LastRGBColor(), a);
    G2D_popRGBcolor(); // empty: nothing
    EXPECT_EQ(G2D_LastRGBColor(), a);
    PLATFORM_DrawHooks().screenDepth = nullptr;
    G2D_pushRGBcolor(&c);
    EXPECT_EQ(G2D_LastRGBColor(), (RGB8{})) << "no component at 255 shows black without render settings";
    // Balances the push above, so that no saved colour is left on the stack.
    G2D_popRGBcolor();
}

TEST_F(G2DTest, ThreeDDrawingSkipsShapesAndSendsColoursToOpenGL)
{
    static RGB8 sent;
    static int calls = 0;
    calls = 0;
    // Stands in for the 3D side: it records the colour it is given and counts the calls. Both
    // variables are static for the lambda's sake.
    PLATFORM_DrawHooks().set3DColor = [](const RGB8* c) {
        sent = *c;
        ++calls;
        return short(1);
    };
    globals->isRepainting = 1;
    G2D_rect(2, 0, 0, 50, 50, 0);
    G2D_oval(2, 0, 0, 50, 50, 0);
    G2D_writes(10, 20, "hidden");
    EXPECT_EQ(inked({0, 0, 100, 100}), 0);
    G2D_setRGBcolor({1, 2, 3});
    EXPECT_EQ(sent, (RGB8{1, 2, 3}));
    EXPECT_EQ(calls, 1);
    // The colour went to the hook instead, so the port still has the black it started with.
    EXPECT_EQ(port->foreColor(), host::kBlack);
    G2D_line2d(0, 80, 40, 80);
    G2D_showpnt(70, 70);
    EXPECT_GT(inked({0, 70, 100, 90}), 30) << "lines and marks still draw";
    globals->isRepainting = 0;
}

TEST_F(G2DTest, TextDrawsWithTheMappedFonts)
{
    // Draws the same text at the same place after clearing the port, so two results differ just
    // when the families map to different fonts.
    auto drawn = [&](const char* family) {
        port->eraseRect(port->bounds());
        SYS_SetFont(SYS_GetFontNumber(family), 14, 0);
        G2D_writes(5, 40, "Kestro Ag");
        return snapshot();
    };
    EXPECT_EQ(drawn("Geneva"), drawn("DejaVu Sans"));
    EXPECT_EQ(drawn("Helvetica"), drawn("Liberation Sans"));
    EXPECT_EQ(drawn("Courier New"), drawn("Liberation Mono"));
    EXPECT_NE(drawn("Helvetica"), drawn("Courier New"));
    EXPECT_GT(inked({5, 25, 100, 45}), 50);
    SYS_SetFont(SYS_GetFontNumber("Geneva"), 14, 0);
    short height = 0;
    const short width = G2D_getstrwidth("Kestro", &height);
    EXPECT_GT(width, 30);
    EXPECT_GT(height, 12);
    EXPECT_EQ(G2D_getstrwidth(nullptr), 0);
    TextData style;
    style.font = SYS_GetFontNumber("Courier New");
    style.size = 10;
    const short styled = G2D_getstrwidth(style, "abcd", &height);
    // Measuring with a style leaves its font set in the port. The second call passes no style, yet
    // four other letters come out equally wide because the font is monospaced.
    EXPECT_EQ(styled, G2D_getstrwidth("wxyz")) << "the style's monospaced font is now the port's";
    EXPECT_EQ(height, 10);
}

TEST_F(G2DTest, LongTextsAreCutAt254Characters)
{
    SYS_SetFont(SYS_GetFontNumber("Courier New"), 1, 0);
    const std::string text(1000, 'x');
    // Both texts must measure the same, as what follows the 254th character is dropped.
    EXPECT_EQ(G2D_getstrwidth(text.c_str()), G2D_getstrwidth(std::string(254, 'x').c_str()));
    G2D_writes(0, 50, text.c_str());
    G2D_writes(0, 50, nullptr);
    EXPECT_EQ(port->penPosition(), (host::Point{0, 50})) << "a null text only moves the pen";
    G2D_writei(0, 60, 5, 30000); // a huge field width is cut, not overrun
}

TEST_F(G2DTest, ArcStartsAtTheAngleOfThePointClockwiseFromTwelve)
{
    // A quarter from 12 o'clock clockwise lies in the top-right quadrant.
    G2D_Arc(20, 20, 80, 80, {50, 0}, 90.4);
    EXPECT_GT(inked({50, 18, 82, 50}), 20);
    // The empty areas stop a few pixels short of the centre lines, which leaves room for the pen's
    // width and the sweep slightly over 90 degrees.
    EXPECT_EQ(inked({0, 0, 48, 100}), 0);
    EXPECT_EQ(inked({0, 53, 100, 100}), 0);
}

TEST_F(G2DTest, PicturesReplayToTheSamePixels)
{
    // Draws on whatever port is current and sets its own pen and colour, so the direct run and the
    // recording get the same calls.
    auto drawScene = [] {
        G2D_pendrawmode(0, 2, 1);
        G2D_setRGBcolor({255, 0, 0});
        G2D_box(10, 10, 60, 40);
        G2D_rect(4, 20, 50, 90, 90, 17);
        G2D_oval(5, 5, 5, 95, 95, 0);
    };
    drawScene();
    const auto direct = snapshot();
    auto recorder = host::Port::createPictureRecorder({0, 0, 100, 100});
    DRAW_SetCurrentPort(recorder.get());
    drawScene();
    PicHandle picture = Q2D_NewPicHandle(recorder->finishPicture());
    auto replay = host::Port::create(100, 100);
    DRAW_SetCurrentPort(replay.get());
    // The picture handle is passed as a long, so a long has to be able to hold a pointer.
    G2D_drawpicture(2, 0, 0, 100, 100, reinterpret_cast<long>(picture), false);
    EXPECT_EQ(replay->rgbaPixels(), direct);
    // The handle made by the test must be released by it, once the replay is done.
    Q2D_KillPicture(picture);
}

TEST_F(G2DTest, CentredPictureKeepsItsSize)
{
    auto recorder = host::Port::createPictureRecorder({0, 0, 10, 10});
    recorder->paintRect({0, 0, 10, 10});
    PicHandle picture = Q2D_NewPicHandle(recorder->finishPicture());
    G2D_drawpicture(2, 0, 0, 50, 30, reinterpret_cast<long>(picture), true);
    // Centring puts the left edge at (50 - 10) / 2 = 20 and the top at (30 - 10) / 2 = 10. The
    // count of 100 shows that the picture was not stretched.
    EXPECT_EQ(inked({20, 10, 30, 20}), 100);
    EXPECT_EQ(inked({0, 0, 100, 100}), 100);
    port->eraseRect(port->bounds());
    G2D_drawpicture(19, 0, 0, 50, 30, reinterpret_cast<long>(picture), false);
    EXPECT_EQ(inked({20, 11, 30, 21}), 100) << "the image path sits one pixel lower, from column x - 1";
    Q2D_KillPicture(picture);
}

TEST_F(G2DTest, SnapMarkersSetClearAndInvertAtTheirHotSpot)
{
    const uint8_t small[10] = {0x03, 0x02, 0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    G2D_SnapPtDraw(40, 40, small, 1);
    // The marker covers an 8 by 8 square starting at 37, 38, three pixels left of the given point
    // and two above it.
    EXPECT_EQ(inked({37, 38, 45, 46}), 28);
    EXPECT_EQ(inked({0, 0, 100, 100}), 28);
    G2D_SnapPtDraw(40, 40, small, 2);
    EXPECT_EQ(inked({0, 0, 100, 100}), 0);
    G2D_rect(2, 30, 30, 50, 50, 0);
    // Mode 0 inverts: on the solid 20 by 20 square the marker's 28 pixels turn white.
    G2D_SnapPtDraw(40, 40, small, 0);
    EXPECT_EQ(inked({30, 30, 50, 50}), 400 - 28);
    // Large form: 16 x 2, rows of (16 + 15) / 8 = 3 bytes.
    const uint8_t large[10] = {0x80, 0x00, 16, 2, 0xFF, 0xFF, 0x00, 0x80, 0x01, 0x00};
    port->eraseRect(port->bounds());
    G2D_SnapPtDraw(60, 60, large, 1);
    EXPECT_EQ(inked({60, 60, 76, 62}), 18);
}

TEST_F(G2DTest, ShadesAndGlobalBackgroundColours)
{
    RGB8 out{1, 1, 1};
    // The colour is both returned and written through the pointer, which the calls below leave
    // out.
    EXPECT_EQ(G2D_GetShadeColor(8, &out), (RGB8{216, 216, 242}));
    EXPECT_EQ(out, (RGB8{216, 216, 242}));
    // Shade numbers 2 and 9 give black.
    EXPECT_EQ(G2D_GetShadeColor(2), (RGB8{}));
    EXPECT_EQ(G2D_GetShadeColor(9), (RGB8{}));
    EXPECT_EQ(G2D_SetGlobalBGColor({3, 4, 5}), (RGB8{3, 4, 5}));
    G2D_IndexToRGB(30, &out);
    EXPECT_EQ(out, (RGB8{255, 255, 255}));
    EXPECT_EQ(G2D_To16(255), 65535);
    // Widening multiplies by 257, which takes 255 exactly to 65535.
    EXPECT_EQ(G2D_To16(1), 257);
    EXPECT_EQ(G2D_To8(65535), 255);
    // Narrowing divides by 257 and drops the remainder, so 65534 gives 254; taking the high byte
    // would give 255.
    EXPECT_EQ(G2D_To8(65534), 254);
}

TEST_F(G2DTest, BackgroundColourGoesToTheWindowsPortAndTheCurrentPortComesBack)
{
    static std::unique_ptr<host::Port> other;
    // The port is held in a static pointer so that the hook can reach it without a capture; the
    // reset at the end frees it with the test.
    other = host::Port::create(10, 10);
    PLATFORM_DrawHooks().setCurrentWindow = [](short id, short) {
        if (id == 4)
            DRAW_SetCurrentPort(other.get());
    };
    G2D_SetBackGroundColor(4, {0, 255, 0});
    EXPECT_EQ(DRAW_CurrentPort(), port.get());
    EXPECT_EQ(other->backColor(), (host::RGB16{0, 65535, 0}));
    EXPECT_EQ(port->backColor(), host::kWhite);
    other.reset();
}

// Plays back a fixed list of mouse positions, one per call. When the list is used up it returns
// false and leaves the outputs untouched, which ends the tracking. A test must set both the list
// and the index, as they are shared.
struct ScriptedMouse {
    static std::vector<host::Point> samples;
    static size_t next;
    static bool track(short* x, short* y, bool* over)
    {
        if (next >= samples.size())
            return false;
        *x = static_cast<short>(samples[next].x);
        *y = static_cast<short>(samples[next].y);
        *over = true;
        ++next;
        return true;
    }
};
std::vector<host::Point> ScriptedMouse::samples;
size_t ScriptedMouse::next = 0;

TEST_F(G2DTest, MarqueeLeavesThePortAsItWasAndGivesTheLastPoint)
{
    // A patterned background makes any trace that the marquee leaves behind show up in the
    // comparison.
    G2D_rect(4, 0, 0, 100, 100, 12);
    const auto before = snapshot();
    const host::PenState pen = port->penState();
    // The list holds a repeated point, where the mouse rests, and ends with a step back from 70,
    // 90, so the result must be the last point and not the farthest.
    ScriptedMouse::samples = {{20, 20}, {40, 30}, {40, 30}, {70, 90}, {60, 80}};
    ScriptedMouse::next = 0;
    static int cleared = 0;
    cleared = 0;
    PLATFORM_DrawHooks().trackMouse = ScriptedMouse::track;
    PLATFORM_DrawHooks().clearButtonHit = [] { ++cleared; };
    short x = 0, y = 0;
    G2D_TrackMarquee(-10001, 5, &x, &y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(port->penState().mode, pen.mode);
    EXPECT_EQ(cleared, 1);
    // With no samples, tracking ends at once and the outputs get their starting values.
    ScriptedMouse::samples.clear();
    ScriptedMouse::next = 0;
    G2D_TrackMarquee(-10001, 5, &x, &y);
    EXPECT_EQ(x, 50) << "the middle of the port";
    EXPECT_EQ(y, 5);
}

TEST_F(G2DTest, TornOffPaletteLandsBelowItsTitleBar)
{
    PLATFORM_DrawHooks().dragBoxWindow = [](short, short, short, short, short* left, short* top) {
        *left = 300;
        *top = 200;
        return true;
    };
    PLATFORM_DrawHooks().titleBarHeight = [] { return short(13); };
    short x = 10, y = 10;
    G2D_tearoff(5, &x, &y, 120, 80);
    EXPECT_EQ(x, 300);
    // The hook gives the top of the whole window, 200, and the title bar's 13 pixels are added to
    // it; the left edge is used as it is.
    EXPECT_EQ(y, 213);
}

} // namespace
