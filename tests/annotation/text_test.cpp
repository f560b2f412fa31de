/*
 * Exercises whole TextClass objects: their defaults, measured widths and corners, transforms, pen
 * width and copies, along with the line splitter. Widths are checked against a tiny stick font
 * written to disk and loaded first, so they can be worked out by hand. Outline text is compared
 * with the host's own font metrics. Much of the rest turns on the kind of a text, which a rotation
 * or an angle may change.
 */
#include "annotation/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "annotation/text_outlines.h"
#include "annotation_fixture.h"
#include "base/math/matrix4.h"
#include "platform/g2d.h"

namespace {

class TextTest : public AnnotationTest {
protected:
    // A stick font of "A" (advance 0.8) and "B" (advance 0.9), one stroke each.
    void loadSmallFont()
    {
        const std::string path = file("small.txt");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is loaded. B's points are split over two lines with words behind them, to be read the
        // same as A's.
        std::ofstream(path) << "# two letters\n65 0.8\n1\n2 1\n0 0 0.5 1\n66 0.9\n1\n2 1\n0 0\n0.5 1 trailing words\n";
        ASSERT_TRUE(TEXT_LoadStickFont(path));
    }
};

TEST_F(TextTest, ANewTextLiesInTheWorldPlaneAsAnEmptyScreenText)
{
    TextClass t;
    EXPECT_EQ(t.m_flags.type, ENT_TEXT);
    EXPECT_EQ(t.GetKind(), TEXT_KindScreen);
    EXPECT_EQ(t.Info().normal, Pt3D(0, 0, 1));
    EXPECT_EQ(t.Info().xAxis, Pt3D(1, 0, 0));
    EXPECT_EQ(t.Info().yAxis, Pt3D(0, 1, 0));
    EXPECT_STREQ(t.GetText(), "");
    // A text without a long text still hands out a pointer, to an empty string.
    EXPECT_EQ(t.GetStrPtr(nullptr, 0) != nullptr, true);
    EXPECT_STREQ(t.GetStrPtr(), "");
    t.SetJust(2);
    // 3 is outside the accepted values and is ignored, leaving the 2 set before.
    t.SetJust(3);
    EXPECT_EQ(t.GetJust(), 2);
}

TEST_F(TextTest, StickWidthsSumTheAdvancesTimesTheHeight)
{
    loadSmallFont();
    struct Case {
        const char* text;
        double xLength, width;
    } cases[] = {
        {"AB", 1, 3.4},
        {"AB", 2, 6.8},
        {"A B", 1, 4.8},
        {"A\\PABBA\\PAB", 1, 6.8},  // the widest line
    };
    // "AB" is (0.8 + 0.9) * 2 = 3.4, and an x axis of length 2 doubles it. "A B" shows a space of
    // 0.7. Of the three lines the widest is "ABBA", 3.4 * 2 = 6.8.
    for (const Case& c : cases) {
        auto t = stickText(c.text, 2);
        t->Info().xAxis = Pt3D(c.xLength, 0, 0);
        EXPECT_NEAR(t->GetTextWidth(), c.width, 1e-5) << c.text;
    }
}

TEST_F(TextTest, TheLineSplitterNeverWritesPastItsTable)
{
    std::string many;
    for (int i = 0; i < 127; ++i) many += "x\\P";
    // 255 characters are 85 full groups of "x\\P". The last break opens one more, empty line,
    // which makes the 86 expected below.
    many.resize(255);
    static char table[4][TEXT_LineRoom];
    short n = 0;
    TEXT_BuildMultiLine(many.c_str(), table, &n, 4);
    EXPECT_EQ(n, 4);
    static char full[TEXT_MaxLines][TEXT_LineRoom];
    TEXT_BuildMultiLine(many.c_str(), full, &n, TEXT_MaxLines);
    EXPECT_EQ(n, 86);
    // A backslash with no P after it is ordinary text and stays in the line.
    TEXT_BuildMultiLine("end\\", full, &n, TEXT_MaxLines);
    EXPECT_EQ(n, 1);
    EXPECT_STREQ(full[0], "end\\");
}

TEST_F(TextTest, AnOutlineFontTextTakesItsAscentAndDescentFromTheHostMetrics)
{
    TextClass t(Pt3D(0, 0, 0));
    t.SetTextType(TEXT_GetFontID("DejaVu Sans"));
    t.SetHeight(1.0, 1);
    t.SetText("Hg");
    double a = 0, d = 0;
    EXPECT_DOUBLE_EQ(t.GetHtInfo(&a, &d, 1), 1.0);
    TextData style = t.Info().textData;
    // Asks the host for the metrics at 12 pixels, the pixel height a text has without a view, so
    // that the ratios can be compared.
    SYS_SetFont(style.font, 12, 0);
    short pa = 0, pd = 0;
    SYS_CurFontInfo(&pa, &pd);
    ASSERT_GT(pa, 0);
    ASSERT_GT(pd, 0);
    EXPECT_GT(d, 0);
    EXPECT_NEAR(a + d, 1.0, 1e-12);
    // Pixel metrics are whole numbers, so the proportion is compared loosely.
    EXPECT_NEAR(a / (a + d), double(pa) / (pa + pd), 0.05);
    Pt3D corners[5];
    t.GetCornerPoints(0, Pt3D(0, 0, 0), corners);
    EXPECT_GT(corners[3].x, 0.5) << "two letters wide";
    // The box stands on the baseline, above the descent in pixels of its
    // pixel height (12 without a view).
    EXPECT_NEAR(corners[1].y - corners[0].y, 1.0 - pd / 12.0, 1e-9);
    // The fifth corner repeats the first, closing the box.
    EXPECT_EQ(corners[4], corners[0]);
}

TEST_F(TextTest, TransformsTurnScreenTextsIntoPlaneTextsAndScaleHeights)
{
    struct Case {
        unsigned char kind;
        short matrixType;
        unsigned char expectKind;
        float expectHeight;
    } cases[] = {
        {TEXT_KindScreen, 2, TEXT_KindPlane, 0.25f},
        {TEXT_KindBox, 2, TEXT_KindBox, 0.25f},
        {TEXT_KindPlane, 4, TEXT_KindPlane, 0.5f},
    };
    for (const Case& c : cases) {
        TextClass t(Pt3D(1, 0, 0), "T");
        t.SetKind(c.kind);
        Matrix4 m;
        if (c.matrixType == 2) m = Matrix4(3, 90.0);
        else m.scale(2);
        // Set after the matrix is built, since Modify is tested by this type: type 2 here goes
        // with a turn, type 4 with a scale that doubles 0.25 to 0.5.
        m.Type(c.matrixType);
        t.Modify(2, m, nullptr);
        EXPECT_EQ(t.GetKind(), c.expectKind);
        EXPECT_FLOAT_EQ(t.Info().textData.height, c.expectHeight);
    }
}

TEST_F(TextTest, AngleChangesSwitchKindsAndInverseScaleOfOneChangesNothing)
{
    TextClass t(Pt3D(0, 0, 0), "T");
    // An angle takes a screen text into the plane and angle 0 brings it back; a box text keeps its
    // kind.
    t.ModifyAngle(30);
    EXPECT_EQ(t.GetKind(), TEXT_KindPlane);
    t.ModifyAngle(0);
    EXPECT_EQ(t.GetKind(), TEXT_KindScreen);
    t.SetKind(TEXT_KindBox);
    t.ModifyAngle(30);
    EXPECT_EQ(t.GetKind(), TEXT_KindBox);
    // Equal scales leave nothing to undo: the result is 0 and the height stays at 0.25.
    EXPECT_EQ(t.ApplyInverseScale(1, 1), 0);
    EXPECT_FLOAT_EQ(t.Info().textData.height, 0.25f);
}

TEST_F(TextTest, BoldStickTextsAreDrawnWithAPenOfTwo)
{
    struct Case {
        // Style bit 1 widens the pen for the stick font alone; font 0 with the same bit keeps a
        // width of 1.
        short font, style, width;
    } cases[] = {{TEXT_StickFont, 1, 2}, {TEXT_StickFont, 0, 1}, {TEXT_StickFont, 2, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        TextClass t(Pt3D(0, 0, 0));
        t.SetTextType(c.font);
        t.SetStyle(c.style);
        EXPECT_EQ(TEXT_PenWidth(t), c.width) << c.font << " " << c.style;
    }
}

TEST_F(TextTest, ACopyHasItsOwnLongTextAndId)
{
    auto t = stickText("AB", 1);
    t->SetStrPtr("long");
    ASSERT_NE(t->Info().contours, nullptr);
    Matrix4 identity;
    // The caller owns the copy, so it goes straight into a unique_ptr.
    std::unique_ptr<EntData> copy(t->Copy(identity));
    auto* c = static_cast<TextClass*>(copy.get());
    EXPECT_STREQ(c->GetText(), "AB");
    // Compares addresses, not characters: with a shared buffer, changing or deleting one text
    // would reach the other.
    EXPECT_NE(c->GetStrPtr(), t->GetStrPtr());
    EXPECT_STREQ(c->GetStrPtr(), "long");
    EXPECT_NE(c->m_flags.id, t->m_flags.id);
}

}  // namespace
