/*
 * Tests the drawing port by the pixels it leaves. Most tests make a small port, set its pen, clip
 * or origin, draw, and then read single pixels or count those of one colour; others draw the same
 * thing in two ways and compare the two ports whole. The pen, the clip and the colours stay set
 * from call to call, so the order of the calls within a test matters. Later tests cover the invert
 * mask, which takes XOR drawing apart from the pixels, and the generation number, which tells
 * whether a port has changed.
 */
#include "host/port.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <random>

#include <string>

#include "host/compositor.h"
#include "host/fonts.h"

namespace host {
namespace {

// A port with something on it, so that inversion is not only of white.
std::unique_ptr<Port> busyPort(int width = 64, int height = 48)
{
    auto port = Port::create(width, height);
    // Red follows x, green y and blue both, each wrapped at 16 bits: at x 16, 16 * 4099 = 65584
    // becomes 48. Neighbouring pixels differ, so drawing that is one pixel off shows in a
    // comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            port->setPixel(x, y, {uint16_t((x * 4099) & 0xFFFF), uint16_t((y * 1301) & 0xFFFF), uint16_t(((x + y) * 257) & 0xFFFF)});
    return port;
}

// Counts pixels and not bytes, leaving out the fourth byte of each. The length of the first buffer
// bounds the reads of both, so the two must be of the same size.
int countDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

int countPixels(const Port& port, uint32_t value)
{
    int n = 0;
    for (int y = 0; y < port.height(); ++y)
        for (int x = 0; x < port.width(); ++x)
            n += port.pixel(x, y) == value;
    return n;
}

// The pixels cairo's unsmoothed fill gives the hull of a w x h pen's
// rectangles at both ends of a line, in a port-sized mask: how wide lines
// were drawn, one mask per segment.
std::vector<uint8_t> cairoPenSweep(int width, int height, Point a, Point b, int w, int h)
{
    // The four corners of the pen at one end of the line, then the four at the other. The pen
    // hangs right and down from the point, so the corners run from a to a + (w, h).
    Point c[8] = {{a.x, a.y}, {a.x + w, a.y}, {a.x + w, a.y + h}, {a.x, a.y + h},
                  {b.x, b.y}, {b.x + w, b.y}, {b.x + w, b.y + h}, {b.x, b.y + h}};
    // The hull is built by the monotone chain method, which needs the corners ordered by x and,
    // where x is equal, by y.
    std::sort(c, c + 8, [](Point p, Point q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    // Positive when o, p, q turn one way, negative when they turn the other, and zero when they
    // lie in line or coincide. The loops drop the middle point at zero or less, so the doubled
    // corners of a line of no length go too. The products are taken in long long.
    auto cross = [](Point o, Point p, Point q) { return (long long)(p.x - o.x) * (q.y - o.y) - (long long)(p.y - o.y) * (q.x - o.x); };
    // The first pass leaves at most 8 points and the second adds at most 7, so 16 places are
    // enough.
    Point hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], c[i]) <= 0) --k;
        hull[k++] = c[i];
    }
    // The second pass goes back along the other side. t keeps it from removing points the first
    // pass settled, as k never falls below the count reached there.
    for (int i = 6, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], c[i]) <= 0) --k;
        hull[k++] = c[i];
    }
    // cairo sets the row length of an A8 surface and may pad the rows. The mask is made with that
    // length, and the copy at the end drops the padding.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    std::vector<uint8_t> mask(size_t(stride) * height, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, hull[0].x, hull[0].y);
    // The second pass ends on the point the first began with, so the last entry repeats hull[0]
    // and is left out; closing the path draws that edge.
    for (int i = 1; i < k - 1; ++i) cairo_line_to(cr, hull[i].x, hull[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The flush makes cairo finish its drawing before the mask is read directly. The surface only
    // borrows the mask's memory, so the vector has to outlive it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    std::vector<uint8_t> covered(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) covered[size_t(y) * width + x] = mask[size_t(y) * stride + x] >= 128;
    return covered;
}

TEST(Port, WideLinesCoverThePixelsOfTheirPenHullsFill)
{
    struct Case {
        Point a, b;
        int w, h;
    };
    std::vector<Case> cases = {
        {{10, 10}, {50, 10}, 2, 2}, {{10, 10}, {10, 50}, 3, 2}, {{5, 5}, {60, 60}, 2, 2},   {{5, 60}, {60, 5}, 2, 3},
        {{3, 7}, {4, 9}, 2, 2},     {{20, 20}, {20, 20}, 4, 4}, {{-10, 30}, {90, 33}, 2, 2}, {{40, -20}, {45, 90}, 5, 1},
        {{0, 0}, {79, 1}, 1, 3},    {{1, 1}, {2, 70}, 3, 1},    {{7, 3}, {70, 66}, 2, 2},   {{70, 3}, {7, 66}, 6, 6},
    };
    // Long and steep lines too, whose crossings fall near pixel centres.
    std::mt19937 random(77);
    // Ends from -20 to 100 on a port of 80 by 72 put many lines partly or wholly outside, so
    // cutting at the edges is tested along with the shape.
    std::uniform_int_distribution<int> coordinate(-20, 100), pen(1, 6);
    // Values in a braced list are drawn from left to right, so the fixed seed gives the same lines
    // at each run; as plain function arguments their order would be open.
    for (int i = 0; i < 400; ++i)
        cases.push_back({{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}, pen(random), pen(random)});
    constexpr int kWidth = 80, kHeight = 72;
    for (const Case& c : cases) {
        // One-pixel pens are skipped: their lines are drawn pixel by pixel and are not the fill of
        // a hull.
        if (c.w == 1 && c.h == 1) continue;
        auto port = Port::create(kWidth, kHeight);
        port->setPenSize(c.w, c.h);
        port->moveTo(c.a.x, c.a.y);
        port->lineTo(c.b.x, c.b.y);
        const std::vector<uint8_t> expected = cairoPenSweep(kWidth, kHeight, c.a, c.b, c.w, c.h);
        int wrong = 0;
        // The port starts white and the pen is black, so a pixel of 0 means covered, to be matched
        // by a set entry of the mask.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) wrong += (port->pixel(x, y) == 0) != (expected[size_t(y) * kWidth + x] != 0);
        EXPECT_EQ(wrong, 0) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y << " pen " << c.w << "x" << c.h;
    }
}

TEST(Port, LinesOfNoLengthAtTheLastEndRepaintTheirPixels)
{
    // The same polyline with and without its repeated points, on a busy
    // port: the same picture with pens that paint, the end's pixels
    // inverted back with one that inverts; one-pixel and wider pens.
    const Point points[] = {{5, 5}, {9, 7}, {9, 7}, {9, 7}, {30, 40}, {30, 40}, {31, 40}, {31, 40}};
    // same tells whether the two ports must end up equal. Under XOR the two repeats at 9, 7 cancel
    // each other, but the single repeats at 30, 40 and 31, 40 remain and make the ports differ.
    struct Case {
        int mode;
        Pattern pattern;
        bool same;
    } cases[] = {{kPatCopy, kBlackPattern, true}, {kPatOr, kGreyPattern, true}, {kPatBic, kBlackPattern, true},
                 {kPatCopy + 4, kGreyPattern, true}, {kPatXor, kBlackPattern, false}, {kSrcXor, kGreyPattern, false}};
    const Point pens[] = {{1, 1}, {2, 3}};
    for (const Point pen : pens) {
        for (const Case& c : cases) {
            auto repeated = busyPort(), plain = busyPort();
            for (Port* port : {repeated.get(), plain.get()}) {
                port->setPenSize(pen.x, pen.y);
                port->setPenMode(c.mode);
                port->setPenPattern(c.pattern);
                port->moveTo(points[0].x, points[0].y);
            }
            for (size_t i = 1; i < std::size(points); ++i) {
                repeated->lineTo(points[i].x, points[i].y);
                // Leaves out each point equal to the one before it: the plain port draws three
                // lines where the other draws seven.
                if (!(points[i] == points[i - 1])) plain->lineTo(points[i].x, points[i].y);
            }
            EXPECT_EQ(countDifferent(repeated->rgbaPixels(), plain->rgbaPixels()) == 0, c.same)
                << c.mode << " pen " << pen.x << "x" << pen.y;
        }
    }
}

TEST(Port, LineOfNoLengthPaintsItsEndWhenThePenOrThePixelsChangedSince)
{
    // After a black line to (9, 7), a change of colour, of pen size or
    // another drawing over its end: the line of no length paints with the
    // pen as it is now.
    struct Case {
        // Each probe tells a repaint from no repaint. Pixel 10, 8 is reached only by the 2 x 2 pen
        // at 9, 7, not by the first line. In the last case the colour is black again before the
        // final line, so only the pixels have changed and not the pen.
        const char* name;
        void (*between)(Port&);
        Point probe;
        uint32_t expected;
    } cases[] = {
        {"colour", [](Port& p) { p.setForeColor({65535, 0, 0}); }, {9, 7}, 0xFF0000},
        {"pen size", [](Port& p) { p.setPenSize(2, 2); }, {10, 8}, 0x000000},
        {"drawn over", [](Port& p) { p.setForeColor(kWhite); p.paintRect({8, 6, 11, 9}); p.setForeColor(kBlack); },
         {9, 7}, 0x000000},
    };
    for (const Case& c : cases) {
        auto port = Port::create(20, 20);
        port->moveTo(2, 2);
        port->lineTo(9, 7);
        c.between(*port);
        port->lineTo(9, 7);
        EXPECT_EQ(port->pixel(c.probe.x, c.probe.y), c.expected) << c.name;
    }
}

TEST(Port, ARunOfLinesDrawsAsLineAfterLine)
{
    // Polylines with repeated points, some off the port and through the
    // clip, with every kind of pen: linesTo leaves the pixels, the XOR
    // mask, the pen's position and the drawing generation lineTo one by one
    // leaves, and a line of no length afterwards does the same on both.
    struct Pen {
        int w, h, mode;
        Pattern pattern;
    } pens[] = {{1, 1, kPatCopy, kBlackPattern}, {2, 2, kPatCopy, kBlackPattern}, {3, 1, kPatOr, kGreyPattern},
                {1, 1, kPatXor, kBlackPattern},  {2, 3, kSrcXor, kGreyPattern},  {1, 1, kPatBic, kBlackPattern},
                {2, 2, kPatCopy + 4, kGreyPattern}, {0, 0, kPatCopy, kBlackPattern}};
    // The whole port, a clip within it, the invert mask switched on, a shifted origin, and an
    // empty clip. The fourth clip is in local coordinates: with the origin at 100, 50 its corner
    // 105, 52 is pixel 5, 2.
    struct Place {
        Rect clip;
        Point origin;
        bool mask;
    } places[] = {{{0, 0, 64, 48}, {0, 0}, false}, {{10, 8, 40, 30}, {0, 0}, false}, {{0, 0, 64, 48}, {0, 0}, true},
                  {{105, 52, 150, 90}, {100, 50}, false}, {{}, {0, 0}, false}};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coordinate(-12, 75), repeat(0, 3);
    for (const Pen& pen : pens) {
        for (const Place& place : places) {
            std::vector<short> xs, ys;
            while (xs.size() < 60) {
                const short x = short(coordinate(random)), y = short(coordinate(random));
                // Counts down through 0, so each point is added one to four times. The list stops
                // growing at 60 to 63 points.
                for (int k = repeat(random); k >= 0; --k) {
                    xs.push_back(x);
                    ys.push_back(y);
                }
            }
            auto one = busyPort(), run = busyPort();
            for (Port* port : {one.get(), run.get()}) {
                if (place.mask) port->enableInvertMask();
                // The origin is set before the clip because moving it moves the clip's coordinates
                // along; the other way round the clip would end up somewhere else.
                port->setOrigin(place.origin.x, place.origin.y);
                port->setClip(place.clip);
                port->setPenSize(pen.w, pen.h);
                port->setPenMode(pen.mode);
                port->setPenPattern(pen.pattern);
                port->moveTo(2, 3);
                // A line before the run, whose end the run's first line
                // of no length starts from.
                port->lineTo(xs[0], ys[0]);
            }
            // Doubles the first point, where the line just drawn ended, so that the run opens with
            // a line of no length.
            xs.insert(xs.begin(), xs[0]);
            ys.insert(ys.begin(), ys[0]);
            for (size_t i = 0; i < xs.size(); ++i) one->lineTo(xs[i], ys[i]);
            run->linesTo(xs.data(), ys.data(), long(xs.size()));
            const std::string name = "pen " + std::to_string(pen.w) + "x" + std::to_string(pen.h) + " mode " +
                                     std::to_string(pen.mode) + " clip " + std::to_string(place.clip.left);
            EXPECT_EQ(run->penPosition(), one->penPosition()) << name;
            // linesTo has to advance the generation exactly as far as the separate lines do, not
            // merely change it.
            EXPECT_EQ(run->generation(), one->generation()) << name;
            for (Port* port : {one.get(), run.get()}) port->lineTo(xs.back(), ys.back());
            EXPECT_EQ(run->generation(), one->generation()) << name << ", then a line of no length";
            EXPECT_EQ(countDifferent(run->rgbaPixels(), one->rgbaPixels()), 0) << name;
            EXPECT_EQ(run->invertMask(), one->invertMask()) << name;
        }
    }
}

TEST(Port, NewPortIsWhiteAndRefusesBadSizes)
{
    auto port = Port::create(10, 5);
    ASSERT_TRUE(port);
    EXPECT_EQ(countPixels(*port, 0xFFFFFF), 50);
    EXPECT_EQ(Port::create(0, 5), nullptr);
    EXPECT_EQ(Port::create(5, -1), nullptr);
    EXPECT_EQ(Port::create(100000, 5), nullptr);
    // Outside the port pixel returns 0, the same value as black, so a 0 proves drawing only at a
    // point known to lie inside.
    EXPECT_EQ(port->pixel(-1, 0), 0u);
    EXPECT_EQ(port->pixel(10, 0), 0u);
}

TEST(Port, XorAndInvertDrawnTwiceRestoreEveryPixel)
{
    struct Case {
        const char* name;
        void (*draw)(Port&);
    } cases[] = {
        {"xor line", [](Port& p) { p.setPenMode(kPatXor); p.moveTo(-5, 3); p.lineTo(70, 40); }},
        {"xor thick line", [](Port& p) { p.setPenMode(kSrcXor); p.setPenSize(3, 2); p.moveTo(2, 40); p.lineTo(60, 1); }},
        {"xor frame", [](Port& p) { p.setPenMode(kPatXor); p.setPenSize(2, 2); p.frameRect({5, 5, 40, 30}); }},
        {"xor oval", [](Port& p) { p.setPenMode(kPatXor); p.paintOval({3, 4, 50, 44}); }},
        {"xor grey pattern", [](Port& p) { p.setPenMode(kPatXor); p.setPenPattern(kGreyPattern); p.paintRect({0, 0, 64, 48}); }},
        {"invert rect", [](Port& p) { p.invertRect({10, 10, 30, 20}); }},
        {"invert round rect", [](Port& p) { p.invertRoundRect({1, 1, 60, 40}, 16, 12); }},
        {"invert arc", [](Port& p) { p.invertArc({4, 4, 60, 44}, 30, -200); }},
        {"invert polygon", [](Port& p) { p.invertPoly({{{2, 2}, {60, 10}, {20, 45}, {40, 5}}}); }},
        {"xor text", [](Port& p) { p.setTextMode(kSrcXor); p.setTextSize(14); p.moveTo(2, 30); p.drawText("Wax 42"); }},
    };
    for (const Case& c : cases) {
        auto port = busyPort();
        std::vector<uint8_t> before = port->rgbaPixels();
        c.draw(*port);
        std::vector<uint8_t> once = port->rgbaPixels();
        // A case that draws nothing would pass the restoring check below, so the first drawing
        // must change something.
        EXPECT_GT(countDifferent(before, once), 0) << c.name << " changed nothing";
        // Puts the pen's size, mode and pattern back, so that the second drawing starts with the
        // same pen as the first; each case sets what it needs itself.
        port->penNormal();
        c.draw(*port);
        EXPECT_EQ(port->rgbaPixels(), before) << c.name;
    }
}

TEST(Port, OnePixelXorLineInvertsExactlyItsPixels)
{
    auto port = Port::create(20, 20);
    port->setPenMode(kPatXor);
    port->moveTo(2, 3);
    port->lineTo(12, 3);
    EXPECT_EQ(countPixels(*port, 0x000000), 11) << "both ends included";
    port->moveTo(2, 5);
    port->lineTo(12, 10);
    // This line goes 10 across and 5 down and takes one pixel in each column, 11 again, which
    // makes 22 with the first.
    EXPECT_EQ(countPixels(*port, 0x000000), 22);
}

TEST(Port, FrameOfTwoPixelPenCoversTheBorderOnly)
{
    auto port = Port::create(20, 20);
    port->setPenSize(2, 2);
    port->frameRect({5, 5, 15, 15});
    EXPECT_EQ(countPixels(*port, 0x000000), 64); // 100 - 36
    // The border takes 5 and 6 on the near sides and 13 and 14 on the far ones. So 7, 7 is the
    // first clear pixel inside, and 15, 15 is outside, as a rectangle leaves out its right and
    // bottom edges.
    EXPECT_EQ(port->pixel(7, 7), 0xFFFFFFu);
    EXPECT_EQ(port->pixel(5, 5), 0u);
    EXPECT_EQ(port->pixel(14, 14), 0u);
    EXPECT_EQ(port->pixel(15, 15), 0xFFFFFFu);
}

TEST(Port, PenHangsBelowAndRightOfItsPosition)
{
    auto port = Port::create(20, 20);
    port->setPenSize(3, 2);
    port->moveTo(4, 4);
    port->lineTo(4, 4);
    // The 3 x 2 pen at 4, 4 covers x 4 to 6 and y 4 to 5, even though the line has no length.
    EXPECT_EQ(countPixels(*port, 0x000000), 6);
    EXPECT_EQ(port->pixel(6, 5), 0u);
    EXPECT_EQ(port->pixel(7, 5), 0xFFFFFFu);
    port->setPenSize(0, 0);
    port->lineTo(15, 15);
    EXPECT_EQ(countPixels(*port, 0x000000), 6) << "a pen of size 0 draws nothing";
}

TEST(Port, AFilledShapeChangesEachPixelAsAOnePixelLineOverItWould)
{
    // Shapes are filled a row span at a time, one-pixel lines pixel by
    // pixel: every mode and pattern gives the same pixels, and the same
    // invert mask, either way.
    const Pattern checker{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const Pattern stripes{0xF0, 0x0F, 0xC3, 0x3C, 0x81, 0x42, 0x24, 0x18};
    for (bool masked : {false, true})
        for (int mode : {int(kPatCopy), int(kPatOr), int(kPatXor), int(kPatBic), kPatCopy | 4, kPatOr | 4})
            for (const Pattern& pattern : {kBlackPattern, checker, stripes}) {
                auto filled = busyPort(), drawn = busyPort();
                for (Port* port : {filled.get(), drawn.get()}) {
                    if (masked) {
                        port->enableInvertMask();
                        // Some of the mask set beforehand, to be cleared or kept.
                        port->setPenMode(kPatXor);
                        port->paintRect({0, 0, 30, 30});
                    }
                    // Set after the mask is prepared, so that square stays at pixel 0, 0. With
                    // this origin local 2, 3 is pixel 5, -2: the shape's first two rows fall above
                    // the port, and the pattern does not start at the port's corner.
                    port->setOrigin(-3, 5);
                    port->setForeColor({0x1234, 0x5678, 0x9ABC});
                    port->setBackColor({0xFEDC, 0xBA98, 0x7654});
                    port->setPenMode(mode);
                    port->setPenPattern(pattern);
                }
                filled->paintRect({2, 3, 50, 40});
                // A line includes both its ends while a rectangle leaves out its right and bottom
                // edges, so the right edge 50 becomes x 49 and the last row is 39.
                for (int y = 3; y < 40; ++y) {
                    drawn->moveTo(2, y);
                    drawn->lineTo(49, y);
                }
                int differing = 0;
                for (int y = 0; y < filled->height(); ++y)
                    for (int x = 0; x < filled->width(); ++x)
                        differing += filled->pixel(x, y) != drawn->pixel(x, y);
                EXPECT_EQ(differing, 0) << "mode " << mode << ", pattern row 0 " << int(pattern[0]) << ", mask "
                                        << masked;
                EXPECT_TRUE(filled->invertMask() == drawn->invertMask())
                    << "mode " << mode << ", pattern row 0 " << int(pattern[0]) << ", mask " << masked;
            }
}

TEST(Port, PatternFillsFollowTheBitsAlignedToLocalCoordinates)
{
    auto port = Port::create(16, 16);
    port->setForeColor({65535, 0, 0});
    port->setBackColor({0, 0, 65535});
    port->fillRect({0, 0, 16, 16}, kGreyPattern);
    EXPECT_EQ(port->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(port->pixel(1, 0), 0x0000FFu);
    EXPECT_EQ(port->pixel(0, 1), 0x0000FFu);
    // The pattern repeats every 8 pixels: 9, 8 falls on column 1, row 0, the same bit as 1, 0.
    EXPECT_EQ(port->pixel(9, 8), 0x0000FFu);
    port->setOrigin(1, 0);
    port->fillRect({1, 0, 17, 16}, kGreyPattern);
    // pixel takes local coordinates too, so this is the leftmost pixel, red after the first fill.
    // It is blue now because the pattern keeps to the local x, which is 1 there.
    EXPECT_EQ(port->pixel(1, 0), 0x0000FFu) << "local x 1 is pixel 0";
}

TEST(Port, OrAndBicPensTouchOnlyPatternBits)
{
    auto port = Port::create(8, 8);
    port->setForeColor({0, 65535, 0});
    port->paintRect({0, 0, 8, 8});
    port->setForeColor(kBlack);
    port->setPenMode(kPatOr);
    port->setPenPattern(kGreyPattern);
    port->paintRect({0, 0, 8, 8});
    EXPECT_EQ(port->pixel(0, 0), 0x000000u);
    EXPECT_EQ(port->pixel(1, 0), 0x00FF00u);
    // This mode paints the pattern's set bits in the back colour, white here. The black pattern
    // has them all set, so x 0 to 3 turn white, while x 5 lies outside the rectangle and keeps its
    // green.
    port->setPenMode(kPatBic);
    port->setPenPattern(kBlackPattern);
    port->paintRect({0, 0, 4, 8});
    EXPECT_EQ(port->pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(port->pixel(5, 0), 0x00FF00u);
}

TEST(Port, DrawingStaysInsideTheClip)
{
    auto port = Port::create(20, 20);
    port->setClip({5, 5, 10, 10});
    port->paintRect({0, 0, 20, 20});
    port->moveTo(0, 0);
    port->lineTo(19, 19);
    port->setPixel(1, 1, kBlack);
    // The clip is 5 by 5, which gives 25. The line crosses it only where it is black already, and
    // the single pixel at 1, 1 lies outside.
    EXPECT_EQ(countPixels(*port, 0x000000), 25);
    port->setClip({});
    port->paintRect({0, 0, 20, 20});
    EXPECT_EQ(countPixels(*port, 0x000000), 25) << "an empty clip draws nothing";
    port->clipToBounds();
    EXPECT_EQ(port->clip(), (Rect{0, 0, 20, 20}));
}

TEST(Port, OriginShiftsLocalCoordinatesAndTheClipWithThem)
{
    auto port = Port::create(20, 20);
    port->setOrigin(100, 50);
    EXPECT_EQ(port->bounds(), (Rect{100, 50, 120, 70}));
    EXPECT_EQ(port->clip(), (Rect{100, 50, 120, 70}));
    port->paintRect({100, 50, 102, 52});
    EXPECT_EQ(port->pixel(101, 51), 0u);
    // Moving the origin renames the pixels and does not move them: what was 101, 51 is now 1, 1.
    port->setOrigin(0, 0);
    EXPECT_EQ(port->pixel(1, 1), 0u);
}

TEST(Port, ShapesFillWhereExpected)
{
    auto port = Port::create(40, 40);
    port->paintOval({0, 0, 40, 40});
    EXPECT_EQ(port->pixel(20, 20), 0u);
    EXPECT_EQ(port->pixel(1, 1), 0xFFFFFFu) << "oval corners stay clear";
    port->eraseOval({0, 0, 40, 40});
    EXPECT_EQ(countPixels(*port, 0xFFFFFF), 1600);
    // A quarter arc from 12 to 3 o'clock fills the upper right only.
    port->paintArc({0, 0, 40, 40}, 0, 90);
    EXPECT_EQ(port->pixel(30, 10), 0u);
    EXPECT_EQ(port->pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(port->pixel(30, 30), 0xFFFFFFu);
    port->eraseRect({0, 0, 40, 40});
    port->paintPoly({{{0, 0}, {39, 0}, {0, 39}}});
    EXPECT_EQ(port->pixel(5, 5), 0u);
    EXPECT_EQ(port->pixel(35, 35), 0xFFFFFFu);
}

TEST(Port, BadPolygonsAndEmptyShapesDrawNothing)
{
    auto port = Port::create(10, 10);
    // Each call has its own reason to draw nothing: no points, only two points, no width, a right
    // edge left of the left one, no data, and rows of 0 bytes for 8 pixels.
    port->paintPoly({});
    port->paintPoly({{{1, 1}, {5, 5}}});
    port->paintRect({5, 5, 5, 9});
    port->frameOval({8, 8, 2, 2});
    port->drawBitmap(nullptr, 1, 8, 8, {0, 0}, BitmapMode::Set);
    uint8_t row = 0xFF;
    port->drawBitmap(&row, 0, 8, 1, {0, 0}, BitmapMode::Set);
    EXPECT_EQ(countPixels(*port, 0xFFFFFF), 100);
}

TEST(Port, ExtremeCoordinatesAndSizesDrawSafely)
{
    // The largest 16-bit value. Distances between two such ends reach 65534, and the product of
    // two of them no longer fits 32 bits. The calls in the loop have no expectations of their own;
    // they only have to return.
    constexpr int kBig = 32767;
    auto port = Port::create(32, 32);
    for (int mode : {kPatCopy, kPatXor}) {
        port->setPenMode(mode);
        port->setPenSize(1, 1);
        port->moveTo(-kBig, -kBig);
        port->lineTo(kBig, kBig);
        port->setPenSize(kBig, 3);
        port->lineTo(-kBig, 5);
        port->frameRect({-kBig, -kBig, kBig, kBig});
        port->paintOval({-kBig, 0, kBig, 10});
        port->frameRoundRect({-kBig, -kBig, kBig, kBig}, kBig, -kBig);
        port->frameArc({-kBig, -kBig, kBig, kBig}, -720, 100000);
        port->paintPoly({{{-kBig, -kBig}, {kBig, 0}, {0, kBig}}});
        port->setTextSize(kBig);
        port->setTextMode(mode & 3);
        port->moveTo(-kBig, kBig);
        port->drawText(std::string(3000, 'W'));
        port->setTextSize(-5);
        port->drawText("x");
    }
    port->setOrigin(kBig, -kBig);
    // The pen is still in XOR mode from the last round, so this inverts the port, and the 0
    // checked below comes from a pixel that was white.
    port->paintRect(port->bounds());
    EXPECT_EQ(port->pixel(kBig + 3, -kBig + 3), 0u);
}

TEST(Port, BitmapsClearInvertAndSetTheirPixels)
{
    const uint8_t rows[2] = {0xA0, 0x40}; // x=0,2 on row 0; x=1 on row 1
    auto port = Port::create(4, 2);
    port->drawBitmap(rows, 1, 3, 2, {0, 0}, BitmapMode::Set);
    EXPECT_EQ(countPixels(*port, 0x000000), 3);
    // Inverts the three black pixels, which makes all 8 white again; pixels under clear bits, and
    // the fourth column beyond the bitmap, are left alone.
    port->drawBitmap(rows, 1, 3, 2, {0, 0}, BitmapMode::Invert);
    EXPECT_EQ(countPixels(*port, 0xFFFFFF), 8);
    port->paintRect({0, 0, 4, 2});
    port->drawBitmap(rows, 1, 3, 2, {0, 0}, BitmapMode::Clear);
    EXPECT_EQ(countPixels(*port, 0xFFFFFF), 3);
}

TEST(Port, CopyBitsCopiesScalesAndXorsExactly)
{
    auto source = busyPort(16, 16);
    auto dest = Port::create(32, 32);
    dest->copyBits(*source, {0, 0, 16, 16}, {0, 0, 16, 16}, kSrcCopy);
    EXPECT_EQ(dest->pixel(7, 9), source->pixel(7, 9));
    dest->copyBits(*source, {0, 0, 16, 16}, {0, 0, 32, 32}, kSrcCopy);
    // At twice the size, source pixel 7, 9 covers x 14 and 15 and y 18 and 19, and this is its far
    // corner.
    EXPECT_EQ(dest->pixel(15, 19), source->pixel(7, 9));
    std::vector<uint8_t> before = dest->rgbaPixels();
    dest->copyBits(*source, {0, 0, 16, 16}, {8, 8, 24, 24}, kSrcXor);
    EXPECT_NE(dest->rgbaPixels(), before);
    dest->copyBits(*source, {0, 0, 16, 16}, {8, 8, 24, 24}, kSrcXor);
    EXPECT_EQ(dest->rgbaPixels(), before);
    // Onto itself, overlapping.
    dest->copyBits(*dest, {0, 0, 16, 16}, {4, 4, 20, 20}, kSrcCopy);
    // The two XOR copies cancelled out, so before still describes the port at the time of this
    // copy. Its first three bytes are pixel 0, 0, which the copy takes to 4, 4.
    EXPECT_EQ(dest->pixel(4, 4), before[0] << 16 | before[1] << 8 | before[2]);
}

TEST(Port, ImagesAreDrawnScaledIntoTheirRectangle)
{
    std::vector<uint8_t> rgbx = {255, 0, 0, 0, 0, 255, 0, 0};
    auto port = Port::create(10, 10);
    port->drawImage(rgbx.data(), 2, 1, 8, {0, 0, 2, 1});
    EXPECT_EQ(port->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(port->pixel(1, 0), 0x00FF00u);
    port->drawImage(rgbx.data(), 2, 1, 4, {0, 0, 2, 1}); // rows too short: refused
    port->drawImage(rgbx.data(), 2, 1, 8, {0, 2, 4, 4});
    // Two pixels by one are stretched to four by two, so the first source pixel fills x 0 and 1 in
    // rows 2 and 3.
    EXPECT_EQ(port->pixel(0, 3), 0xFF0000u);
}

TEST(Port, TextIsDrawnInTheMappedFontsAndMeasured)
{
    auto port = Port::create(200, 40);
    port->setTextFont(kGenevaFontNumber);
    port->setTextSize(12);
    int width = port->textWidth("Hello");
    EXPECT_GT(width, 20);
    EXPECT_LT(width, 50);
    FontInfo info = port->fontInfo();
    EXPECT_GE(info.ascent, 9);
    EXPECT_GE(info.descent, 2);
    port->moveTo(5, 25);
    port->drawText("Hello");
    // Drawing text moves the pen on by the measured width and keeps it on the baseline.
    EXPECT_EQ(port->penPosition(), (Point{5 + width, 25}));
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            dark += (port->pixel(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 20);
    // Geneva is DejaVu Sans; Courier New a fixed-width face.
    port->setTextFont(fonts().familyNumber("DejaVu Sans"));
    EXPECT_EQ(port->textWidth("Hello"), width);
    port->setTextFont(fonts().familyNumber("Courier New"));
    EXPECT_EQ(port->textWidth("iiii"), port->textWidth("MMMM"));
    port->setTextFace(kBold);
    EXPECT_GT(port->textWidth("MMMM"), 0);
}

TEST(Port, InvertMaskTakesXorDrawingAndLeavesPixels)
{
    auto overlay = Port::create(10, 10, Port::Kind::Transparent);
    overlay->enableInvertMask();
    overlay->setPenMode(kPatXor);
    overlay->moveTo(0, 0);
    overlay->lineTo(9, 0);
    EXPECT_EQ(overlay->pixel(3, 0), 0u) << "still clear";
    int set = 0;
    for (uint8_t m : overlay->invertMask())
        set += m != 0;
    EXPECT_EQ(set, 10);
    // The same line again flips the same ten entries back, so the mask ends up empty.
    overlay->moveTo(0, 0);
    overlay->lineTo(9, 0);
    for (uint8_t m : overlay->invertMask())
        EXPECT_EQ(m, 0);
}

// Drawing over XOR drawing shows what was drawn: a line left in XOR (a
// rubber band) and then drawn in red in copy mode is red on the screen, not
// red's inverse; an inverted marker erased is the background, not black.
TEST(Port, DrawingOverTheInvertMaskShowsWhatWasDrawn)
{
    auto overlay = Port::create(20, 20, Port::Kind::Transparent);
    overlay->enableInvertMask();
    const std::vector<uint8_t> white(20 * 20 * 4, 255);
    // Composes the layers anew at each call, so it sees the overlay as it is at that moment. The
    // result has one value per pixel in rows of 20.
    auto shown = [&](int x, int y) { return composeDrawingLayers(white, *overlay)[size_t(y) * 20 + x]; };

    overlay->setPenMode(kPatXor);
    overlay->moveTo(0, 10);
    overlay->lineTo(19, 10);
    ASSERT_EQ(shown(5, 10), 0x000000u) << "XOR over white";
    overlay->setPenMode(kPatCopy);
    overlay->setForeColor({65535, 0, 0});
    overlay->moveTo(0, 10);
    overlay->lineTo(19, 10);
    EXPECT_EQ(shown(5, 10), 0xFF0000u);
    overlay->setForeColor(kBlack);
    overlay->moveTo(0, 10);
    overlay->lineTo(19, 10);
    // Had the line's pixels stayed in the mask, black would show as white here.
    EXPECT_EQ(shown(5, 10), 0x000000u);

    // invertRect goes to the mask although the pen is in copy mode.
    overlay->invertRect({2, 2, 6, 6});
    ASSERT_EQ(shown(3, 3), 0x000000u);
    overlay->eraseRect({2, 2, 6, 6});
    EXPECT_EQ(shown(3, 3), 0xFFFFFFu);

    // The single pixel and the copied rectangle take their pixels out of
    // the mask too; a copy in XOR leaves it.
    overlay->invertRect({10, 0, 20, 4});
    overlay->setPixel(10, 0, {0, 0, 65535});
    EXPECT_EQ(shown(10, 0), 0x0000FFu);
    auto source = Port::create(2, 2);
    source->setForeColor({0, 65535, 0});
    source->paintRect({0, 0, 2, 2});
    overlay->copyBits(*source, {0, 0, 2, 2}, {12, 0, 14, 2}, kSrcCopy);
    EXPECT_EQ(shown(12, 0), 0x00FF00u);
    overlay->copyBits(*source, {0, 0, 2, 2}, {16, 0, 18, 2}, kSrcXor);
    // Entry 16 is x 16 of the top row, inverted by the rectangle above and still set after the
    // copy.
    EXPECT_NE(overlay->invertMask()[16], 0) << "XOR copies do not draw over";
}

TEST(Port, PenStateIsSavedAndRestored)
{
    auto port = Port::create(10, 10);
    port->moveTo(3, 4);
    port->setPenSize(2, 3);
    port->setPenMode(kPatXor);
    port->setPenPattern(kGreyPattern);
    PenState saved = port->penState();
    port->penNormal();
    EXPECT_EQ(port->penState().size, (Point{1, 1}));
    // penNormal resets the size but leaves the pen where it stands.
    EXPECT_EQ(port->penState().position, (Point{3, 4}));
    port->setPenState(saved);
    EXPECT_EQ(port->penState().mode, kPatXor);
    EXPECT_EQ(port->penState().pattern, kGreyPattern);
}

TEST(Port, ResizeKeepsTheOverlappingPixels)
{
    auto port = Port::create(10, 10);
    port->paintRect({0, 0, 10, 10});
    // Wider and lower at once: columns 0 to 9 of the first five rows keep their black, and the new
    // columns come up white.
    ASSERT_TRUE(port->resize(20, 5));
    EXPECT_EQ(port->pixel(9, 4), 0u);
    EXPECT_EQ(port->pixel(15, 4), 0xFFFFFFu);
    EXPECT_FALSE(port->resize(0, 5));
}

// Clearing a layer again that nothing has touched since it was cleared
// changes nothing (no new generation either); any drawing since, or a
// larger rectangle, and the clear is done again, mask and all.
TEST(Port, ALayerIsClearedAgainOnlyWhereSomethingCouldHaveChanged)
{
    auto layer = Port::create(40, 30, Port::Kind::Transparent);
    ASSERT_TRUE(layer);
    layer->enableInvertMask();
    const Rect half{0, 0, 40, 15}, all{0, 0, 40, 30};
    layer->setPixel(5, 5, {0xFFFF, 0, 0});
    layer->setPixel(5, 20, {0xFFFF, 0, 0});
    layer->clearLayer(half);
    EXPECT_EQ(layer->pixel(5, 5), 0u);
    EXPECT_NE(layer->pixel(5, 20), 0u);
    const uint64_t cleared = layer->generation();
    // The generation is the witness here: clearing clear pixels looks the same whether it is done
    // or skipped.
    layer->clearLayer(Rect{2, 2, 30, 10});
    EXPECT_EQ(layer->generation(), cleared) << "inside what was cleared, untouched since";
    layer->clearLayer(all);
    EXPECT_GT(layer->generation(), cleared) << "a larger rectangle";
    EXPECT_EQ(layer->pixel(5, 20), 0u);
    // Drawing since: the clear is done again.
    layer->setPenMode(kPatXor);
    // One change goes to the mask by XOR and the other to the pixels, so the next clear has to
    // remove both.
    layer->paintRect({10, 10, 14, 14});
    layer->setPixel(1, 1, {0, 0xFFFF, 0});
    const uint64_t drawn = layer->generation();
    layer->clearLayer(all);
    EXPECT_GT(layer->generation(), drawn);
    EXPECT_EQ(countPixels(*layer, 0u), 40 * 30);
    int inverted = 0;
    for (uint8_t m : layer->invertMask()) inverted += m != 0;
    EXPECT_EQ(inverted, 0);
}

} // namespace
} // namespace host
