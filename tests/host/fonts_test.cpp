/*
 * Checks the font catalogue: glyph outlines, family names and numbers, metrics and text widths.
 * Most tests ask the shared catalogue behind fonts(), while the test for stable numbers builds its
 * own on a temporary file. The alias test needs the DejaVu and Liberation families installed. The
 * last test draws through a windowless screen and checks that measuring gives the same width as
 * before.
 */
#include "host/fonts.h"
#include "host/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/port.h"

namespace host {
namespace {

// Twice the signed area of a contour's polygon of points (y down: negative
// for a contour that runs clockwise on screen).
double signedArea(const Contour& contour)
{
    double a = 0;
    // Sums the cross product of each point with the next, and the modulo closes the ring from last
    // to first. The points (0,0), (1,0), (1,1), (0,1) give 2, twice the square's area. Control
    // points count as corners, so for curves the area is only approximate, which is enough for a
    // sign and a comparison.
    for (size_t i = 0; i < contour.points.size(); ++i) {
        const OutlinePoint& p = contour.points[i];
        const OutlinePoint& q = contour.points[(i + 1) % contour.points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

TEST(Fonts, LetterOHasAnOuterAndAnInnerContour)
{
    std::vector<GlyphOutline> out;
    ASSERT_TRUE(fonts().outlines(kHelveticaFontNumber, 120, 0, "O", out));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].contours.size(), 2u);
    double a0 = signedArea(out[0].contours[0]), a1 = signedArea(out[0].contours[1]);
    // A negative product means the signs differ, whichever way round the font draws them.
    EXPECT_LT(a0 * a1, 0) << "the two contours run opposite ways";
    EXPECT_GT(std::abs(a0), std::abs(a1)) << "the outer one encloses more";
    for (const Contour& c : out[0].contours) {
        EXPECT_TRUE(c.points.front().onCurve);
        // TrueType allows control points in a row with an implied curve point midway between them.
        // Here that point must be present, so each curve has a single control point.
        for (size_t i = 1; i < c.points.size(); ++i)
            EXPECT_FALSE(!c.points[i].onCurve && !c.points[i - 1].onCurve) << "at most one control point in a row";
        // The limit is 10 and not 0 because round letters dip slightly below the baseline.
        for (const OutlinePoint& p : c.points)
            EXPECT_LT(p.y, 10) << "y grows downwards: the letter is above the baseline";
    }
}

TEST(Fonts, SpaceHasNoContoursButAnAdvance)
{
    std::vector<GlyphOutline> out;
    ASSERT_TRUE(fonts().outlines(kGenevaFontNumber, 120, 0, " A", out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].contours.empty());
    EXPECT_GT(out[0].advance, 10);
    // A glyph's offset is the sum of the advances before it, so the A starts where the space ends.
    EXPECT_DOUBLE_EQ(out[1].xOffset, out[0].advance);
    EXPECT_FALSE(out[1].contours.empty());
}

TEST(Fonts, StickFontHasNoFace)
{
    std::vector<GlyphOutline> out;
    EXPECT_FALSE(fonts().outlines(kStickFontNumber, 120, 0, "A", out));
    EXPECT_EQ(fonts().familyName(kStickFontNumber), "Plotter");
    EXPECT_FALSE(fonts().isOutline(kStickFontNumber));
}

TEST(Fonts, ProgramNamesMapToTheInstalledFamilies)
{
    FontCatalogue& catalogue = fonts();
    struct Case {
        const char* name;
        const char* installed;
    } cases[] = {
        {"Geneva", "DejaVu Sans"},
        {"SystemFont", "DejaVu Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        int alias = catalogue.familyNumber(c.name), installed = catalogue.familyNumber(c.installed);
        // Needed before the widths are compared: unknown numbers measure in the system font, so
        // two missing families would look equal.
        ASSERT_GE(alias, 0) << c.name;
        ASSERT_GE(installed, 0) << c.installed;
        // An alias has a number of its own, so the match is shown by identical widths at the same
        // size.
        EXPECT_DOUBLE_EQ(catalogue.textWidth(alias, 12, 0, "Kestro 1.5"), catalogue.textWidth(installed, 12, 0, "Kestro 1.5")) << c.name;
        EXPECT_TRUE(catalogue.isOutline(alias)) << c.name;
    }
    // Names are found regardless of case, and an unknown one gives -1.
    EXPECT_EQ(catalogue.familyNumber("geneva"), kGenevaFontNumber);
    EXPECT_EQ(catalogue.familyNumber("No Such Font"), -1);
    EXPECT_EQ(catalogue.familyName(kHelveticaFontNumber), "Helvetica");
}

TEST(Fonts, MetricsAndWidthsGrowWithSize)
{
    FontMetrics small = fonts().metrics(kGenevaFontNumber, 10, 0), large = fonts().metrics(kGenevaFontNumber, 20, 0);
    EXPECT_GT(small.ascent, 5);
    EXPECT_GT(small.descent, 1);
    // Allows 1 unit of difference for rounding.
    EXPECT_NEAR(large.ascent, 2 * small.ascent, 1);
    EXPECT_NEAR(fonts().textWidth(kGenevaFontNumber, 20, 0, "wide"), 2 * fonts().textWidth(kGenevaFontNumber, 10, 0, "wide"), 0.5);
    EXPECT_GT(fonts().textWidth(kGenevaFontNumber, 12, kBold, "wide"), fonts().textWidth(kGenevaFontNumber, 12, 0, "wide"));
    // A size out of range, negative or huge, gives 0 and no failure.
    EXPECT_EQ(fonts().metrics(kGenevaFontNumber, -3, 0).ascent, 0);
    EXPECT_EQ(fonts().textWidth(kGenevaFontNumber, 1e9, 0, "x"), 0);
}

TEST(Fonts, FamilyNumbersStayTheSameFromRunToRun)
{
    // The process number keeps test runs at the same time from sharing a file.
    std::string path = testing::TempDir() + "fonts_test_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    std::vector<FontFamily> first;
    {
        // The block ends the first catalogue before the file is changed and read again, as the end
        // of a run would.
        FontCatalogue catalogue(path);
        first = catalogue.families();
    }
    ASSERT_GT(first.size(), 9u) << "aliases and installed families";
    // Another run, with junk lines in the file, gives the same numbers.
    {
        // Appends, so the saved numbers stay in place. The stream closes at the end of the block,
        // which puts the junk in the file before the next catalogue reads it.
        std::ofstream junk(path, std::ios::app);
        junk << "not a line\n=NoNumber\n99999999999=Big\n-5=Negative\n";
    }
    FontCatalogue again(path);
    // An equal count shows that none of the junk lines became a family: no equals sign, no number,
    // a number too big for 32 bits and a negative one.
    ASSERT_EQ(again.families().size(), first.size());
    for (const FontFamily& family : first)
        EXPECT_EQ(again.familyNumber(family.name), family.number) << family.name;
    // The numbers are unique.
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j)
            EXPECT_NE(first[i].number, first[j].number) << first[i].name << " " << first[j].name;
    std::remove(path.c_str());
}

TEST(Fonts, UnknownNumbersDrawInTheSystemFont)
{
    EXPECT_DOUBLE_EQ(fonts().textWidth(4321, 12, 0, "abc"), fonts().textWidth(kSystemFontNumber, 12, 0, "abc"));
}

} // namespace
} // namespace host

namespace host {
namespace {

// Measures a string, draws at other sizes, in bold and with a turned title, then measures again.
// Drawing and measuring use the same fonts, so a setting left behind by drawing would show as
// another width.
TEST(FontWidthsAfterDrawing, StayTheSameAfterTheScreenDrewTurnedTitlesAndText)
{
    double before = fonts().textWidth(kSystemFontNumber, 13, 0, "File Edit View");
    Screen screen;
    ScreenOptions options;
    // Without an SDL window the screen needs no display.
    options.sdlWindow = false;
    options.width = 400;
    options.height = 300;
    ASSERT_TRUE(screen.open(options));
    WindowSpec spec;
    spec.title = "Bracket";
    spec.content = {40, 60, 300, 200};
    Window* w = screen.windows().create(spec);
    WindowSpec palette;
    palette.style = WindowStyle::FloatingSideTitle;
    palette.layer = WindowLayer::Floating;
    palette.title = "Tools";
    palette.content = {320, 60, 380, 240};
    screen.windows().create(palette); // its title is drawn turned
    w->port().setTextSize(24);
    w->port().moveTo(10, 40);
    w->port().drawText("Some text");
    w->port().setTextFace(kBold);
    w->port().drawText("Bold");
    screen.present();
    std::string png = testing::TempDir() + "fonts_after_drawing.png";
    EXPECT_TRUE(screen.writePng(png.c_str()));
    std::remove(png.c_str());
    // Rules out a width of 0 before and after, which would pass the comparison below.
    EXPECT_GT(before, 50);
    EXPECT_DOUBLE_EQ(fonts().textWidth(kSystemFontNumber, 13, 0, "File Edit View"), before);
}

} // namespace
} // namespace host
