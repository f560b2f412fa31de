/*
 * Loads stick fonts, many of them written by the tests themselves, builds texts from them and
 * checks the resulting outline points, either against positions worked out by hand or against a
 * second text built afresh. A text's outlines are nested: one entry for each character of the
 * string, in it the strokes or contours, and in those the points. The loaded stick font is shared
 * by all texts, so a test loads its font before it builds. Regen always builds, Refresh builds
 * only if something the outlines depend on has changed, and Translate moves what is built; much of
 * the code checks that these three paths agree.
 */
#include "annotation/text_outlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "annotation_fixture.h"
#include "annotation/outline_compare.h"
#include "base/safe_memory.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"

namespace {

class TextOutlinesTest : public AnnotationTest {
protected:
    void loadSmallFont()
    {
        const std::string path = file("small.txt");
        // A has advance 0.8 and B 0.9, each with one stroke from (0, 0) to (0.5, 1). B's points
        // are split over two lines, which the loader must read just the same. The different
        // advances show which letter's advance was used.
        std::ofstream(path) << "65 0.8\n1\n2 1\n0 0 0.5 1\n66 0.9\n1\n2 1\n0 0\n0.5 1\n";
        ASSERT_TRUE(TEXT_LoadStickFont(path));
    }
public:
    // A character can have contours that hold no points, so the contour count alone doesn't tell
    // whether it draws.
    static bool anyPoint(const CharContours& e)
    {
        for (int32_t k = 0; k < e.contourCount; ++k)
            if (e.contours[k].pointCount > 0) return true;
        return false;
    }
    static double minX(const CharContours& e)
    {
        // Without any points the result stays 1e300, so callers pass a character that has strokes.
        double m = 1e300;
        for (int32_t k = 0; k < e.contourCount; ++k)
            for (int32_t i = 0; i < e.contours[k].pointCount; ++i) m = std::min<double>(m, e.contours[k].points[i].x);
        return m;
    }
    static double extremeY(const CharContours& e, bool top)
    {
        // The start value is beyond any real coordinate on the far side, so the first point
        // replaces it; without points it is returned as it is.
        double m = top ? -1e300 : 1e300;
        for (int32_t k = 0; k < e.contourCount; ++k)
            for (int32_t i = 0; i < e.contours[k].pointCount; ++i)
                m = top ? std::max<double>(m, e.contours[k].points[i].y) : std::min<double>(m, e.contours[k].points[i].y);
        return m;
    }
};

TEST_F(TextOutlinesTest, TheShippedStickFontCoversTheDrawingCharacters)
{
    for (int code : {int('A'), int('z'), int('0'), int('9'), int('.'), int('%'), 0xA1, 0xAF, 0xB1, 0xB5, 0x80, 0x9F}) {
        const StickGlyph* g = TEXT_StickGlyph(static_cast<unsigned char>(code));
        ASSERT_NE(g, nullptr) << code;
        EXPECT_GT(g->glyph.contourCount, 0) << code;
        EXPECT_LE(g->glyph.contourCount, TEXT_MaxGlyphContours) << code;
        for (int32_t k = 0; k < g->glyph.contourCount; ++k) EXPECT_LE(g->glyph.contours[k].pointCount, TEXT_CopyPointRoom) << code;
    }
    // The blank's advance matters to the tests below: 0.7 of the height, even with fonts that
    // define no blank.
    EXPECT_NEAR(TEXT_StickAdvance(' '), 0.7, 1e-12);
}

TEST_F(TextOutlinesTest, TheSecondStickLetterStartsOneAdvanceAndOneBlankOn)
{
    loadSmallFont();
    auto t = stickText("A B", 1);
    const TextInfo& info = t->Info();
    ASSERT_EQ(info.contourCount, 3);
    EXPECT_EQ(info.contours[1].contourCount, 0) << "the space has no strokes";
    // A advances 0.8 and the blank 0.7, so B starts 1.5 to the right of A. Both strokes begin at x
    // 0 of their glyph, so the difference is purely the advance.
    EXPECT_NEAR(minX(info.contours[2]) - minX(info.contours[0]), 0.8 + 0.7, 1e-6);
}

TEST_F(TextOutlinesTest, TwoLinesLieOneHeightApartFlushLeft)
{
    loadSmallFont();
    auto t = stickText("AB\\PB", 2);
    const TextInfo& info = t->Info();
    // The two characters of the break, the backslash and the P, keep their own empty entries: A,
    // B, \, P, B makes five, and the second line's B is entry 4.
    ASSERT_EQ(info.contourCount, 5);
    EXPECT_FALSE(anyPoint(info.contours[2])) << "the break draws nothing";
    EXPECT_FALSE(anyPoint(info.contours[3]));
    EXPECT_NEAR(minX(info.contours[4]), 0.0, 1e-6);
    // The height is 2, and A and B have the same stroke, so their lowest points differ by exactly
    // one line.
    EXPECT_NEAR(extremeY(info.contours[4], false), extremeY(info.contours[0], false) - 2.0, 1e-6);
}

TEST_F(TextOutlinesTest, AWidthFactorOfTwoDoublesAndANinetyDegreeAngleTurnsToY)
{
    loadSmallFont();
    auto wide = stickText("AB", 1);
    // The length of the x axis is the width factor: B starts at 0.8 * 2 = 1.6. Axes written
    // straight into Info take effect with the Regen that follows.
    wide->Info().xAxis = Pt3D(2, 0, 0);
    wide->Regen();
    EXPECT_NEAR(minX(wide->Info().contours[1]), 1.6, 1e-6);
    auto turned = stickText("AB", 1);
    // The angle is in degrees. A's advance of 0.8 now runs up, so B's lowest point is at y 0.8.
    turned->SetAngle(90);
    turned->Regen();
    EXPECT_NEAR(extremeY(turned->Info().contours[1], false), 0.8, 1e-6) << "the second letter runs along +Y";
}

TEST_F(TextOutlinesTest, TheHalfTurnFrameKeepsItsOutlinesInsideItsCornerBox)
{
    loadSmallFont();
    auto t = stickText("AB", 1);
    // The normal is the cross product of the x and y axes, (0, -1, 0) x (-1, 0, 0) = (0, 0, -1),
    // so the three stay a right-handed frame, seen from behind. Changing one axis alone would
    // break that.
    t->Info().xAxis = Pt3D(0, -1, 0);
    t->Info().yAxis = Pt3D(-1, 0, 0);
    t->Info().normal = Pt3D(0, 0, -1);
    t->Regen();
    Pt3D corners[5];
    t->GetCornerPoints(0, Pt3D(0, 0, 0), corners);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    // Four of the five entries are enough to span the box, whatever order the corners come in.
    for (int i = 0; i < 4; ++i) {
        lo[0] = std::min(lo[0], corners[i].x), hi[0] = std::max(hi[0], corners[i].x);
        lo[1] = std::min(lo[1], corners[i].y), hi[1] = std::max(hi[1], corners[i].y);
    }
    const TextInfo& info = t->Info();
    for (int c = 0; c < info.contourCount; ++c)
        for (int32_t k = 0; k < info.contours[c].contourCount; ++k)
            for (int32_t i = 0; i < info.contours[c].contours[k].pointCount; ++i) {
                const DPt3D& p = info.contours[c].contours[k].points[i];
                EXPECT_GE(p.x, lo[0] - 1e-6);
                EXPECT_LE(p.x, hi[0] + 1e-6);
                EXPECT_GE(p.y, lo[1] - 1e-6);
                EXPECT_LE(p.y, hi[1] + 1e-6);
            }
}

TEST_F(TextOutlinesTest, ATextAlongAStraightCurveFacesTheUsersSide)
{
    loadSmallFont();
    struct Case {
        double direction;
        bool topsUp;
    } cases[] = {{1, true}, {-1, false}};
    for (const Case& c : cases) {
        auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        auto t = std::make_unique<TextClass>(Pt3D(0, 0, 0));
        // The third point chooses the side of the line: y 1 puts the letters' tops at 1, and y -1
        // puts their lowest points at -1.
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, c.direction, 0)};
        t->AssignPts(pts, 3);
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindCurve);
        t->SetHeight(1, 1);
        t->SetText("AB");
        // The link tells the text which curve to follow, so it has to exist before Regen.
        ASSERT_TRUE(LINK_AddPCLink(line.get(), t.get(), LINK_TEXT_CURVE, 0, 1));
        t->Regen();
        const TextInfo& info = t->Info();
        ASSERT_EQ(info.contourCount, 2);
        if (c.topsUp) {
            EXPECT_NEAR(extremeY(info.contours[0], true), 1.0, 1e-6);
        } else {
            EXPECT_NEAR(extremeY(info.contours[0], false), -1.0, 1e-6);
        }
        // This holds for both sides: the letters run towards +x even when the side is reversed.
        EXPECT_GT(minX(info.contours[1]), minX(info.contours[0]) + 0.3) << "the letters run along the line";
        // The link goes while both of its ends still exist; the text and the line are destroyed at
        // the end of this pass.
        LINK_RemoveLinks(t.get(), 0, 0);
    }
}

TEST_F(TextOutlinesTest, AnOInDejaVuSansHasItsOuterContourFirstAndItsInnerAHole)
{
    TextClass t(Pt3D(0, 0, 0));
    t.SetTextType(TEXT_GetFontID("DejaVu Sans"));
    t.SetHorizontal(0);
    t.SetKind(TEXT_KindPlane);
    t.SetText("O");
    t.Regen();
    const TextInfo& info = t.Info();
    ASSERT_EQ(info.contourCount, 1);
    ASSERT_EQ(info.contours[0].contourCount, 2);
    // The outer contour has to come first, since the inner flag is checked by position: 0 for the
    // outline, 1 for the hole.
    EXPECT_EQ(info.contours[0].contours[0].inner, 0);
    EXPECT_EQ(info.contours[0].contours[1].inner, 1);
}

TEST_F(TextOutlinesTest, ReloadingTheStickFontGivesEveryGlyphAsRead)
{
    std::vector<std::vector<float>> first;
    // The snapshot copies the coordinates out of the glyph table, so it outlasts TEXT_CleanUp. A
    // code without a glyph gives an empty list, which keeps the 256 entries lined up by code.
    auto snapshot = [] {
        std::vector<std::vector<float>> all;
        for (int c = 0; c < 256; ++c) {
            std::vector<float> v;
            if (const StickGlyph* g = TEXT_StickGlyph(static_cast<unsigned char>(c)))
                for (int32_t k = 0; k < g->glyph.contourCount; ++k)
                    for (int32_t i = 0; i < g->glyph.contours[k].pointCount; ++i)
                        v.insert(v.end(), {g->glyph.contours[k].points[i].x, g->glyph.contours[k].points[i].y});
            all.push_back(v);
        }
        return all;
    };
    first = snapshot();
    TEXT_CleanUp();
    // The empty table proves that the second snapshot comes from the new load and not from glyphs
    // left over.
    EXPECT_EQ(TEXT_StickGlyph('A'), nullptr);
    TEXT_LoadStickFont();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(TextOutlinesTest, DamagedStickFontsStopLoadingAndLongStrokesAreCut)
{
    struct Case {
        const char* text;
        bool hasA;
    } cases[] = {
        {"65 0.8\n11\n", false},                    // too many contours
        {"300 0.8\n1\n2 1\n0 0 1 1\n", false},      // code out of range
        {"65 0.8\n1\n-5 1\n", false},               // negative count
        {"65 0.8\n1\n3 1\n0 0 1\n", false},         // the file ends inside the points
        {"65 0.8\n1\n2 1\n0 0 x 1\n", false},       // not a number
        {"65 0.8\n1\n2 1\n0 0 1 1\n66", true},      // the next glyph cut short
    };
    // Loading stops at the damage but keeps the glyphs already complete: in the last case A is
    // read whole before the cut-off 66. As each load replaces the font before it, an A from an
    // earlier case can't be mistaken for this one's.
    for (const Case& c : cases) {
        const std::string path = file("bad.txt");
        std::ofstream(path) << c.text;
        TEXT_LoadStickFont(path);
        EXPECT_EQ(TEXT_StickGlyph('A') != nullptr, c.hasA) << c.text;
        EXPECT_NE(TEXT_StickGlyph(' '), nullptr) << "the space is always there";
    }
    // One stroke of 60 points passes two limits: the glyph in the table keeps TEXT_GlyphPointRoom
    // of them, and the copy in a text keeps TEXT_CopyPointRoom.
    std::string longStroke = "65 0.8\n1\n60 1\n";
    for (int i = 0; i < 60; ++i) longStroke += std::to_string(i * 0.01) + " 0\n";
    const std::string path = file("long.txt");
    std::ofstream(path) << longStroke;
    ASSERT_TRUE(TEXT_LoadStickFont(path));
    EXPECT_EQ(TEXT_StickGlyph('A')->glyph.contours[0].pointCount, TEXT_GlyphPointRoom);
    auto t = stickText("AA", 1);
    EXPECT_EQ(t->Info().contours[1].contours[0].pointCount, TEXT_CopyPointRoom);
    // A failed load still drops the old font: A is gone afterwards and just the blank remains
    // usable.
    EXPECT_FALSE(TEXT_LoadStickFont(file("missing.txt")));
    EXPECT_NE(TEXT_StickGlyph(' '), nullptr);
    EXPECT_EQ(TEXT_StickGlyph('A'), nullptr);
}

}  // namespace

namespace {

TEST_F(TextOutlinesTest, OutlineFontLettersFollowEachOtherByTheirAdvance)
{
    TextClass one(Pt3D(0, 0, 0)), two(Pt3D(0, 0, 0));
    for (TextClass* t : {&one, &two}) {
        t->SetTextType(TEXT_GetFontID("DejaVu Sans"));
        t->SetHorizontal(0);
        t->SetKind(TEXT_KindPlane);
        t->SetHeight(1, 1);
    }
    one.SetText("H");
    two.SetText("HH");
    one.Regen();
    two.Regen();
    ASSERT_EQ(two.Info().contourCount, 2);
    // Both letters are H, so the gap between H's origin and its leftmost point cancels out and the
    // advance is left.
    const double advance = minX(two.Info().contours[1]) - minX(two.Info().contours[0]);
    EXPECT_NEAR(advance, one.GetTextWidth(), 0.06) << "each letter once along the text";
}

// Moving a built text shifts its outlines; after any number of moves, and
// after a change that the outlines depend on, they match a text built where
// it ends up.
TEST_F(TextOutlinesTest, AMovedTextHasTheOutlinesOfOneBuiltWhereItLands)
{
    auto expectSame = [](TextClass& a, TextClass& b, int step) {
        // The outlines are held in single precision: a few units in the last
        // place of the coordinate.
        outline_testing::expectSameOutlines(a.Info(), b.Info(), 1e-6, 4e-7, "step " + std::to_string(step));
        Pt3D lo1, hi1, lo2, hi2;
        a.GetExtents(0, &lo1, &hi1);
        b.GetExtents(0, &lo2, &hi2);
        EXPECT_NEAR(lo1.x, lo2.x, 1e-6) << step;
        EXPECT_NEAR(hi1.y, hi2.y, 1e-6) << step;
    };
    auto moved = stickText("R12.5", 0.25);
    moved->SetAngle(0.3);
    moved->Regen();
    Pt3D at(0, 0, 0);
    // The moves add up to (303.4, -44, 6.5) after 40 steps. The moved text isn't regenerated
    // inside the loop, so Translate alone has to keep its outlines right.
    for (int step = 1; step <= 40; ++step) {
        const Pt3D by(0.37 * step, -1.1, step % 3 == 0 ? 0.5 : 0.0);
        at = at + by;
        // The new height is set just before a move, without a build in between. Shifting the old
        // outlines would leave them at height 0.25, so this move has to rebuild.
        if (step == 20) moved->SetHeight(0.4, 1);
        moved->Translate(by);
        auto fresh = stickText("R12.5", step >= 20 ? 0.4 : 0.25);
        fresh->SetPts(0, at);
        fresh->SetAngle(0.3);
        fresh->Regen();
        expectSame(*moved, *fresh, step);
    }
}

}  // namespace

namespace {

// Every outline point of a, bit for bit as in b; the model boxes too.
void expectIdentical(TextClass& a, TextClass& b, const char* label)
{
    // Tolerances of zero demand equal floats, which is stricter than the comparison for moved
    // texts above.
    outline_testing::expectSameOutlines(a.Info(), b.Info(), 0, 0, label);
    ASSERT_NE(a.Extents(), nullptr);
    ASSERT_NE(b.Extents(), nullptr);
    EXPECT_EQ(a.Extents()->modelMin.x, b.Extents()->modelMin.x) << label;
    EXPECT_EQ(a.Extents()->modelMax.y, b.Extents()->modelMax.y) << label;
}

// The first character must have a stroke with at least one point. The reference lets tests write
// into the built outlines.
DPt3D& firstPoint(TextClass& t) { return t.Info().contours[0].contours[0].points[0]; }

}  // namespace

// A refresh keeps the outlines only while a build would lay them exactly
// where they stand: a point marked after the build survives it then and
// only then; otherwise the outlines are those of a text built afresh. A
// regeneration always builds.
TEST_F(TextOutlinesTest, ARefreshKeepsOutlinesOnlyWhileABuildWouldLayThemAsTheyStand)
{
    // The text, height and insertion point describe the state after the change, from which the
    // fresh text for comparison is built.
    struct Case {
        const char* label;
        void (*change)(TextClass& t);
        const char* text;
        double height;
        Pt3D at;
        bool kept;
    };
    const Case cases[] = {
        {"nothing changed", [](TextClass&) {}, "R12.5", 0.25, Pt3D(1, 2, 0), true},
        {"the same characters again", [](TextClass& t) { t.SetText("R12.5"); }, "R12.5", 0.25, Pt3D(1, 2, 0), true},
        {"the same font and style again",
         [](TextClass& t) {
             t.SetTextType(TEXT_StickFont);
             t.SetStyle(t.GetStyle());
         },
         "R12.5", 0.25, Pt3D(1, 2, 0), true},
        {"a move there and back", [](TextClass& t) { t.Translate(Pt3D(0, 0, 0)); }, "R12.5", 0.25, Pt3D(1, 2, 0), true},
        {"other characters", [](TextClass& t) { t.SetText("R8"); }, "R8", 0.25, Pt3D(1, 2, 0), false},
        {"a longer text", [](TextClass& t) { t.SetText("R12.5 [0.492]"); }, "R12.5 [0.492]", 0.25, Pt3D(1, 2, 0), false},
        {"another height", [](TextClass& t) { t.SetHeight(0.4, 1); }, "R12.5", 0.4, Pt3D(1, 2, 0), false},
        {"a new insertion point", [](TextClass& t) { t.SetPts(0, Pt3D(3, 2, 0)); }, "R12.5", 0.25, Pt3D(3, 2, 0), false},
        {"a move", [](TextClass& t) { t.Translate(Pt3D(2, 0, 0)); }, "R12.5", 0.25, Pt3D(3, 2, 0), false},
        {"outlines reshaped", [](TextClass& t) { t.OutlinesReshaped(); }, "R12.5", 0.25, Pt3D(1, 2, 0), false},
        {"the stick font loaded again", [](TextClass&) { ASSERT_TRUE(TEXT_LoadStickFont()); }, "R12.5", 0.25,
         Pt3D(1, 2, 0), false},
    };
    for (const Case& c : cases) {
        auto t = stickText("R12.5", 0.25);
        t->SetPts(0, Pt3D(1, 2, 0));
        t->Regen();
        const float built = firstPoint(*t).x;
        // The mark is far from any real outline point and exact in a float. It survives only if
        // Refresh leaves the points alone, and it shows a rebuild even when that would give the
        // same outlines.
        firstPoint(*t).x = 1e6f;
        c.change(*t);
        t->Refresh();
        if (c.kept) {
            EXPECT_EQ(firstPoint(*t).x, 1e6f) << c.label;
            // The mark is taken out again, or the comparison with the fresh text would fail on
            // this point.
            firstPoint(*t).x = built;
        }
        auto fresh = stickText(c.text, c.height);
        fresh->SetPts(0, c.at);
        fresh->Regen();
        expectIdentical(*t, *fresh, c.label);
        // The second mark shows that Regen builds even where Refresh had just found nothing to do.
        firstPoint(*t).x = 1e6f;
        t->Regen();
        EXPECT_NE(firstPoint(*t).x, 1e6f) << c.label << ": a regeneration builds";
    }
}

// One text rebuilt through shorter and longer strings, blanks and glyphs of
// several strokes, and through an outline font and back, has at each step
// the outlines of a text built afresh.
TEST_F(TextOutlinesTest, ATextRebuiltThroughManyStringsHasTheOutlinesOfAFreshOne)
{
    // Lengths go up and down and pass through an empty string, so points or strokes left from a
    // longer text would show up in the next one. For the empty string too, both texts must have a
    // box.
    const char* const strings[] = {"25.4", "1.000", "", "R8", "WMW 88", "1.000", "B", "0.039 [1]", "A"};
    auto t = stickText("A", 0.5);
    for (const char* s : strings) {
        t->SetText(s);
        t->Refresh();
        auto fresh = stickText(s, 0.5);
        expectIdentical(*t, *fresh, s);
    }
    t->SetTextType(TEXT_GetFontID("DejaVu Sans"));
    t->SetHorizontal(0);
    t->SetText("HO");
    t->Regen();
    ASSERT_EQ(t->Info().contourCount, 2);
    // H comes first, so the O is entry 1; its hole is a second contour, something none of the
    // digits before needed to be marked as.
    EXPECT_EQ(t->Info().contours[1].contourCount, 2) << "the outline font's O, with its hole";
    t->SetTextType(TEXT_StickFont);
    t->SetText("25.4");
    t->Regen();
    auto fresh = stickText("25.4", 0.5);
    // The text kept this setting from its time in the outline font, so the fresh one needs it as
    // well to be built alike.
    fresh->SetHorizontal(0);
    fresh->Regen();
    expectIdentical(*t, *fresh, "back to the stick font");
}

namespace {

// A font of one glyph per case: code 65 + i has strokes of the given point
// counts, point j of stroke k at (k + j / 100, j / 50) text heights.
std::string strokeFont(const std::vector<std::vector<int>>& glyphs)
{
    std::string font;
    // A glyph {2} at code 65 gives "65 1", "1", "2 1", then the points (0, 0) and (0.01, 0.02). An
    // empty inner list writes a stroke count of 0 and no points. The advance is 1 for each glyph.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        font += std::to_string(65 + i) + " 1\n" + std::to_string(glyphs[i].size()) + "\n";
        for (size_t k = 0; k < glyphs[i].size(); ++k) {
            font += std::to_string(glyphs[i][k]) + " 1\n";
            for (int j = 0; j < glyphs[i][k]; ++j) font += std::to_string(k + j / 100.0) + " " + std::to_string(j / 50.0) + "\n";
        }
    }
    return font;
}

size_t gAllocated = 0;
void* countingAllocate(std::size_t size)
{
    gAllocated += size;
    return std::malloc(size);
}
void* countingReallocate(void* block, std::size_t size)
{
    // A reallocation counts its whole new size, so the total is the bytes requested, not the bytes
    // held.
    gAllocated += size;
    return std::realloc(block, size);
}

}  // namespace

TEST_F(TextOutlinesTest, EachStrokeOfACopyHoldsItsGlyphsPointsUpToTwenty)
{
    // The counts lie on both sides of the limit of 20. G mixes them, so the strokes after the cut
    // one of 25 must still hold their own points, and H has no strokes at all.
    const std::vector<std::vector<int>> glyphs = {{2}, {19}, {20}, {21}, {40}, {60}, {2, 25, 5, 20, 1}, {}};
    const std::string path = file("strokes.txt");
    std::ofstream(path) << strokeFont(glyphs);
    ASSERT_TRUE(TEXT_LoadStickFont(path));
    const std::string s = "ABCDEFGH";
    // 120 units to the height: the copy keeps the glyph's units.
    auto t = stickText(s.c_str(), TEXT_EmUnits);
    const TextInfo& info = t->Info();
    ASSERT_EQ(info.contourCount, static_cast<int16_t>(s.size()));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const StickGlyph* g = TEXT_StickGlyph(static_cast<unsigned char>(s[i]));
        ASSERT_NE(g, nullptr) << s[i];
        const CharContours& e = info.contours[i];
        ASSERT_EQ(e.contourCount, static_cast<int32_t>(glyphs[i].size())) << s[i];
        for (size_t k = 0; k < glyphs[i].size(); ++k) {
            const ContourRecord& c = e.contours[k];
            const ContourRecord& from = g->glyph.contours[k];
            ASSERT_EQ(c.pointCount, std::min(glyphs[i][k], TEXT_CopyPointRoom)) << s[i] << " stroke " << k;
            for (int32_t j = 0; j < c.pointCount; ++j) {
                // Points are compared relative to the first of their stroke, because each letter
                // is shifted by the advances before it. In A the second point is 0.01 * 120 = 1.2
                // units right of the first.
                EXPECT_NEAR(c.points[j].x - c.points[0].x, from.points[j].x - from.points[0].x, 1e-3) << s[i] << k << j;
                EXPECT_NEAR(c.points[j].y - c.points[0].y, from.points[j].y - from.points[0].y, 1e-3) << s[i] << k << j;
                EXPECT_EQ(c.flags[j], from.flags[j]);
            }
        }
    }
}

TEST_F(TextOutlinesTest, ATextsOutlineMemoryFollowsTheLengthOfItsStrokes)
{
    const std::string path = file("two.txt");
    std::ofstream(path) << strokeFont({{2}, {20}, {2, 2, 2}});
    ASSERT_TRUE(TEXT_LoadStickFont(path));
    constexpr size_t n = 60;
    auto bytesOf = [&](char c) {
        auto t = stickText("A", 1);
        t->SetText(std::string(n, c).c_str());
        // The count restarts after the text is created and its string set, so only what Regen
        // requests is measured. The allocator is changed back before the text is destroyed.
        gAllocated = 0;
        SafeSetAllocator({countingAllocate, countingReallocate});
        t->Regen();
        SafeSetAllocator({});
        EXPECT_EQ(t->Info().contourCount, static_cast<int16_t>(n));
        return gAllocated;
    };
    const size_t shortStrokes = bytesOf('A'), longStrokes = bytesOf('B'), threeStrokes = bytesOf('C');
    // B's stroke has 20 points and A's has 2, so 60 characters need at least 60 * 18 = 1080 more
    // points.
    EXPECT_GE(longStrokes - shortStrokes, n * 18 * sizeof(DPt3D)) << "18 more points a character";
    EXPECT_LT(shortStrokes, n * TEXT_CopyPointRoom * sizeof(DPt3D)) << "less than a full room of points";
    // C needs 3 * 2 = 6 points a character against B's 20; a full room for each stroke would make
    // C the larger one.
    EXPECT_LT(threeStrokes, longStrokes) << "three strokes of 2 points take less than one of 20";
}

TEST_F(TextOutlinesTest, AGlyphLoadedAfterTheStoreWasLaidOutIsCutAtItsStrokesRoom)
{
    const std::string shortFont = file("short.txt"), longFont = file("long.txt");
    std::ofstream(shortFont) << strokeFont({{3, 2}});
    std::ofstream(longFont) << strokeFont({{30, 12, 9}});
    ASSERT_TRUE(TEXT_LoadStickFont(shortFont));
    auto t = stickText("AA", TEXT_EmUnits);
    ASSERT_TRUE(TEXT_LoadStickFont(longFont));
    // BuildContours, called directly, fills the store that the short font laid out: two strokes,
    // with room for 3 and 2 points. The long font's 30 and 12 points are cut to fit, and its third
    // stroke has no place.
    ASSERT_EQ(BuildContours(t.get(), "AA", 0, 0), 1);
    for (int i = 0; i < 2; ++i) {
        const CharContours& e = t->Info().contours[i];
        ASSERT_EQ(e.contourCount, 2) << "the store's strokes";
        EXPECT_EQ(e.contours[0].pointCount, 3);
        EXPECT_EQ(e.contours[1].pointCount, 2);
        // Point 2 is at 2 / 50 of the height, so 0.04 * 120 = 4.8 units above point 0: the points
        // that fit aren't squeezed or moved.
        EXPECT_NEAR(e.contours[0].points[2].y - e.contours[0].points[0].y, 2 * TEXT_EmUnits / 50.0, 1e-3);
    }
    t->Regen();
    const CharContours& e = t->Info().contours[1];
    ASSERT_EQ(e.contourCount, 3) << "a rebuild lays the store out afresh";
    // With the new layout, 30 is cut only by the general limit, while 12 and 9 fit whole.
    EXPECT_EQ(e.contours[0].pointCount, TEXT_CopyPointRoom);
    EXPECT_EQ(e.contours[1].pointCount, 12);
    EXPECT_EQ(e.contours[2].pointCount, 9);
}

namespace {

// The box of the outline points as they stand, walked here point by point.
void expectBoxOfThePoints(TextClass& t, const std::string& label)
{
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    long points = 0;
    const TextInfo& info = t.Info();
    for (int16_t c = 0; c < info.contourCount; ++c)
        for (int32_t k = 0; k < info.contours[c].contourCount; ++k)
            for (int32_t i = 0; i < info.contours[c].contours[k].pointCount; ++i, ++points) {
                // Widening a float to a double loses nothing, so the bounds below can be compared
                // for equality.
                const Pt3D p(info.contours[c].contours[k].points[i]);
                lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
    // Without points the box would stay inside out at 1e300 and compare to nothing useful.
    ASSERT_GT(points, 0) << label;
    ASSERT_NE(t.Extents(), nullptr) << label;
    const EntExtents& e = *t.Extents();
    const double got[6] = {e.modelMin.x, e.modelMin.y, e.modelMin.z, e.modelMax.x, e.modelMax.y, e.modelMax.z};
    const double want[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << label << " bound " << i;
}

}  // namespace

// The model box of a text is that of its outline points exactly, however
// they came: built, moved again and again (each move rounds every point to
// a float), built over several lines, reshaped in place.
TEST_F(TextOutlinesTest, TheModelBoxIsThatOfTheOutlinePointsThroughBuildsMovesAndReshapes)
{
    struct Case {
        const char* text;
        double angle;
        unsigned char kind;
    };
    const Case cases[] = {
        {"R12.5", 0, TEXT_KindPlane},
        {"0.492 [12.5]", 33.3, TEXT_KindPlane},
        {"AB\\PWM", 0, TEXT_KindPlane},
        {"25.4", 0, TEXT_KindBox},
    };
    for (const Case& c : cases) {
        auto t = stickText(c.text, 0.25);
        t->SetKind(c.kind);
        t->SetAngle(c.angle);
        t->SetPts(0, Pt3D(1.1, -2.3, 0.7));
        t->Regen();
        expectBoxOfThePoints(*t, std::string(c.text) + " built");
        for (int step = 1; step <= 6; ++step) {
            // The offsets are not exact in floats, so each point rounds in its own way. A box
            // shifted by the same offset in doubles would drift from the points, so it has to be
            // taken from the rounded ones.
            t->Translate(Pt3D(0.1 * step + 1e-7, -3.7 / step, step % 2 == 0 ? 1e-3 : 0.0));
            expectBoxOfThePoints(*t, std::string(c.text) + " move " + std::to_string(step));
        }
        // Tells the text that its outlines no longer match a build, before a point is written by
        // hand. CalcExtents then has to take the box from the points as they are.
        t->OutlinesReshaped();
        // The point lies far outside the text, so it alone sets the lowest x, the highest y and
        // the lowest z.
        firstPoint(*t) = DPt3D(-50.f, 60.f, -70.f);
        t->CalcExtents(17);
        expectBoxOfThePoints(*t, std::string(c.text) + " reshaped");
        t->Translate(Pt3D(0.5, 0.5, 0.5));
        expectBoxOfThePoints(*t, std::string(c.text) + " reshaped, then moved");
    }
}
