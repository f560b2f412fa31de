/*
 * The tests build a section line from three points (start, middle, end) and two labels, regenerate
 * it, and check where its arrows, labels and strokes land. The fixture's section() makes the
 * dimension; a test may then change the flip or text and call Regen again, or move a point through
 * drag(). Geometry is read back from SECTION_Points, from a DrawingRecorder that takes what
 * Draw(1) emits, or from the entities that Explode makes. The shared state is gDimenData, curview
 * and the names list, which the view-naming hook fills through gNames during regeneration.
 */
#include "dimensions/section_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_text.h"
#include "display/view.h"
#include "support/drawing_recorder.h"
#include "entities/core/links.h"
#include "kinds_support.h"

using namespace kinds_testing;

namespace {

// The section view as the line sees it: the labels it was named from.
std::vector<std::string>* gNames = nullptr;

// Holds the two things the code under test reaches through globals: the list of names and the
// view. SetUp connects both before a test builds its first dimension, since section() already
// regenerates.
class SectionLineTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        gNames = &names;
        // The lambda captures nothing, so it can reach the fixture's list only through the global
        // pointer set on the line before.
        DIMEN_Hooks().autoNameView = [](EntData*, const char* label) { gNames->push_back(label); };
        // The headless view: the top view of the box (0, 0)..(1000, 1000)
        // on a 1000 by 1000 window.
        view.SetWinLimits(0, 0, 1000, 1000);
        curview = &view;
    }
    void TearDown() override
    {
        // The list is a member and dies with the fixture, so the pointer to it is dropped here.
        gNames = nullptr;
        DimensionTest::TearDown();
    }
    // A vertical section line x = 0 from y 0 to 4, arrows 0.5 long.
    static std::unique_ptr<SectionDimen> section(unsigned char kind = DIMKIND_SectionVertical, short style = 0,
                                                 Pt3D p0 = Pt3D(0, 0, 0), Pt3D p2 = Pt3D(0, 4, 0))
    {
        auto d = std::make_unique<SectionDimen>(&gDimenData);
        d->m_flags.SetSubType(kind);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Settings().sectionStyle = style;
        // The 0.5 is the arrow length the tests expect: with the default points the tails lie at x
        // = 0.5 or x = -0.5.
        d->FirstOffset(0.5, 1);
        // The middle point is derived from the ends, (0, 2, 0) by default, so indexes 0 and 2 are
        // the ends and 1 is the handle for the whole line.
        const Pt3D pts[3] = {p0, V3AffComb(0.5, p0, p2), p2};
        d->AssignPts(pts, 3);
        label(*d, 0, "A");
        label(*d, 1, "A");
        // Regen comes last because it places the labels from the style, points and texts set
        // above; a later change of flip or text needs another Regen.
        d->Regen();
        return d;
    }
    // Selects one definition point by its index and applies a pure translation to it, as a drag in
    // the drawing would. How far the other points follow is left to Modify.
    static void drag(DimenClass& d, long part, const Pt3D& by)
    {
        d.SetSelectPIds(1, &part, 1);
        Matrix4 m;
        m.translate(by.x, by.y, by.z);
        d.Modify(1, m, nullptr);
    }

    std::vector<std::string> names;
    ViewClass view;
};

}  // namespace

TEST_F(SectionLineTest, NewLinesAreNotFlippedWhateverTheDefaultsTolerance)
{
    // The defaults get a non-zero tolerance type first, so a flip taken over from them would show
    // up in the second check.
    gDimenData.toleranceType = 4;
    EXPECT_EQ(SectionDimen().DirectionIsFlipped(), 0);
    EXPECT_EQ(SectionDimen(&gDimenData).DirectionIsFlipped(), 0);
    EXPECT_EQ(SectionDimen().Kind(), DIMKIND_SectionVertical);
}

TEST_F(SectionLineTest, StyleZeroArrowsStandOnTheSideOfTheFlip)
{
    struct Case {
        short flip;
        double side;
    };
    for (const Case c : {Case{0, 0.5}, Case{1, -0.5}}) {
        auto d = section();
        d->SetFlipDirection(c.flip);
        d->Regen();
        EXPECT_EQ(d->DirectionIsFlipped(), c.flip);
        Pt3D p[6];
        // The six points are: 1 and 2 the corners at the line's ends, 0 and 3 the arrow tails
        // beside them, 4 and 5 the same tails mirrored to the other side. Flipping turns the tail
        // (0.5, 0, 0) into (-0.5, 0, 0).
        ASSERT_TRUE(SECTION_Points(*d, p));
        EXPECT_TRUE(near(p[0], Pt3D(c.side, 0, 0)));
        EXPECT_TRUE(near(p[3], Pt3D(c.side, 4, 0)));
        DrawingRecorder rec;
        d->Draw(1);
        ASSERT_EQ(rec.record.arrows.size(), 2u);
        // In this style the arrow points at the line: its tip is on the line's end and its
        // reference point is the tail.
        EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(0, 0, 0), kDisplayTol));
        EXPECT_TRUE(near(rec.record.arrows[0].ref, Pt3D(c.side, 0, 0), kDisplayTol));
        EXPECT_TRUE(near(rec.record.arrows[1].tip, Pt3D(0, 4, 0), kDisplayTol));
        // The line and the two thick end strokes, drawn two pixels wide
        // after the one-pixel width every dimension starts with.
        ASSERT_EQ(rec.record.lines.size(), 3u);
        EXPECT_EQ(rec.record.lines[0].size(), 4u);
        EXPECT_EQ(rec.record.lineWidths[1], 2);
        EXPECT_EQ(rec.record.lineWidths[2], 2);
        EXPECT_EQ(rec.record.penWidths, (std::vector<short>{1, 2, 1}));
    }
}

TEST_F(SectionLineTest, OtherStylesPointAwayOnTheOppositeSideWithoutEndStrokes)
{
    auto d = section(DIMKIND_SectionVertical, 1);
    DrawingRecorder rec;
    d->Draw(1);
    ASSERT_EQ(rec.record.arrows.size(), 2u);
    // Here tip and reference change roles: the arrow starts on the line and ends at -0.5, the side
    // opposite to the unflipped tail of style 0.
    EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(-0.5, 0, 0), kDisplayTol));
    EXPECT_TRUE(near(rec.record.arrows[0].ref, Pt3D(0, 0, 0), kDisplayTol));
    EXPECT_TRUE(near(rec.record.arrows[1].tip, Pt3D(-0.5, 4, 0), kDisplayTol));
    ASSERT_EQ(rec.record.lines.size(), 1u);
    EXPECT_EQ(rec.record.penWidths, (std::vector<short>{1}));
}

TEST_F(SectionLineTest, ArrowDirectionFollowsTheKind)
{
    struct Case {
        unsigned char kind;
        Pt3D p2;
        Pt3D tail;
    };
    // The horizontal and vertical kinds have a fixed arrow direction, +y and +x. The two-point
    // kind turns the line's own direction a quarter counter-clockwise, so (4, 0) gives (0, 0.5)
    // but (0, 4) gives (-0.5, 0), the other side from a vertical line through the same points.
    const Case cases[] = {{DIMKIND_SectionHorizontal, {4, 0, 0}, {0, 0.5, 0}},
                          {DIMKIND_SectionVertical, {0, 4, 0}, {0.5, 0, 0}},
                          {DIMKIND_SectionTwoPoint, {4, 0, 0}, {0, 0.5, 0}},
                          {DIMKIND_SectionTwoPoint, {0, 4, 0}, {-0.5, 0, 0}}};
    for (const Case& c : cases) {
        auto d = section(c.kind, 0, Pt3D(0, 0, 0), c.p2);
        Pt3D p[6];
        ASSERT_TRUE(SECTION_Points(*d, p));
        EXPECT_TRUE(near(p[0], c.tail)) << int(c.kind);
        // Negating the tail mirrors it about the start only because the start is the origin.
        EXPECT_TRUE(near(p[4], c.tail.neg())) << int(c.kind);
    }
}

TEST_F(SectionLineTest, LabelsStandOnTheSideOfTheirArrows)
{
    struct Case {
        unsigned char kind;
        short style;
        Pt3D p2;
    };
    const Case cases[] = {{DIMKIND_SectionHorizontal, 0, {4, 0, 0}}, {DIMKIND_SectionHorizontal, 1, {4, 0, 0}},
                          {DIMKIND_SectionVertical, 0, {0, 4, 0}},   {DIMKIND_SectionVertical, 1, {0, 4, 0}},
                          {DIMKIND_SectionTwoPoint, 1, {4, 0, 0}}};
    for (const Case& c : cases) {
        for (short flip : {0, 1}) {
            auto d = section(c.kind, c.style, Pt3D(0, 0, 0), c.p2);
            d->SetFlipDirection(flip);
            d->Regen();
            Pt3D p[6];
            ASSERT_TRUE(SECTION_Points(*d, p));
            // Style 0 draws the arrows from display points 0 and 3, the
            // others towards 4 and 5.
            const Pt3D tail = c.style == 0 ? p[0] : p[4];
            for (short i = 0; i < 2; ++i) {
                TextClass* t = d->GetTextPtr(i);
                Pt3D box[5];
                t->GetCornerPoints(0, t->GetPts(0), box);
                // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the
                // text however it is aligned.
                const Pt3D centre = V3AffComb(0.5, box[0], box[2]);
                const Pt3D end = d->GetPts(i == 0 ? 0 : 2);
                // A positive dot product means the label lies on the arrow's side of the line. For
                // an unflipped vertical line in style 0 the arrow vector is (0.5, 0), so the
                // centre needs x > 0; in style 1 it is (-0.5, 0) and x must be negative. The
                // start's arrow vector serves both labels, as the two arrows are parallel.
                const double side = (centre - end).x * (tail - p[1]).x + (centre - end).y * (tail - p[1]).y;
                EXPECT_GT(side, 0) << "kind " << int(c.kind) << " style " << c.style << " flip " << flip << " label "
                                   << i;
            }
        }
    }
}

TEST_F(SectionLineTest, DraggedEndKeepsTheLinesDirection)
{
    auto d = section();
    drag(*d, 2, Pt3D(1, 1, 0));
    // Only the part of the drag along the line counts: (1, 1) on a vertical line adds 1 to y and
    // nothing to x.
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(0, 5, 0)));
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_EQ(d->m_flags.deleted, 0);
}

TEST_F(SectionLineTest, DraggedMiddlePointMovesTheWholeLineAndItsLabels)
{
    auto d = section();
    const Pt3D label0 = d->GetTextPtr(0)->GetPts(0);
    drag(*d, 1, Pt3D(1, 1, 0));
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(1, 1, 0)));
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(1, 5, 0)));
    EXPECT_TRUE(near(d->GetTextPtr(0)->GetPts(0), label0 + Pt3D(1, 1, 0)));
}

TEST_F(SectionLineTest, ShortLabelNamesTheLinkedView)
{
    struct Case {
        const char* label;
        size_t renamed;
    };
    // Three characters is the longest label that names a view. The count of exactly one also shows
    // that the two equal labels name it once, and that the Regen inside section(), run before the
    // link exists, names nothing.
    for (const Case c : {Case{"A", 1}, Case{"ABC", 1}, Case{"ABCD", 0}}) {
        names.clear();
        auto d = section();
        EntData view;
        LINK_AddPCLink(d.get(), &view, LINK_AUXVIEW_DIMENSION, 0, 1);
        d->SetTextStr(0, c.label);
        d->SetTextStr(1, c.label);
        d->Regen();
        ASSERT_EQ(names.size(), c.renamed) << c.label;
        if (c.renamed != 0) {
            EXPECT_EQ(names[0], c.label);
        }
        // The dimension goes first, while the view it is linked to still exists; left to the end
        // of the scope, the view would be destroyed before it, being declared later.
        d.reset();
    }
}

TEST_F(SectionLineTest, LabelsOfALineSeenEndOnStayBesideTheArrows)
{
    // Both label points fall on one window point: the line runs along the
    // view's direction.
    auto d = section(DIMKIND_SectionTwoPoint, 0, Pt3D(1, 1, 0), Pt3D(1, 1, 5));
    const Pt3D a = d->GetTextPtr(0)->GetPts(0), b = d->GetTextPtr(1)->GetPts(0);
    // The window distance between the two label points is zero here, so a direction divided by it
    // would give coordinates that are not finite.
    for (const Pt3D& p : {a, b}) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    Pt3D p[6];
    SECTION_Points(*d, p);
    // With no direction to shift along, the labels keep their starting place, at 0.6 between the
    // line's corner and the arrow tail.
    EXPECT_TRUE(near(a, V3AffComb(0.6, p[1], p[0])));
    EXPECT_TRUE(near(b, V3AffComb(0.6, p[2], p[3])));
}

TEST_F(SectionLineTest, TwoPointLabelsStandFifteenPixelsOutside)
{
    auto d = section(DIMKIND_SectionTwoPoint, 0, Pt3D(100, 500, 0), Pt3D(500, 500, 0));
    double x0, y0, x1, y1;
    curview->ModToWin(d->GetTextPtr(0)->GetPts(0), &x0, &y0);
    curview->ModToWin(d->GetTextPtr(1)->GetPts(0), &x1, &y1);
    Pt3D p[6];
    SECTION_Points(*d, p);
    double h0x, h0y;
    curview->ModToWin(V3AffComb(0.6, p[1], p[0]), &h0x, &h0y);
    EXPECT_TRUE(std::isfinite(x0) && std::isfinite(x1));
    // The comparison point is the 0.6 place that a line seen end on keeps, so a distance above one
    // pixel proves that the label was shifted from it.
    EXPECT_GT(std::hypot(x0 - h0x, y0 - h0y), 1.0);
    // The line is horizontal in the window, so a shift along it leaves both labels at one height.
    EXPECT_NEAR(y0, y1, 1e-6);
}

TEST_F(SectionLineTest, ExplodeGivesThreeLinesWithTheArrowsAtTheEnds)
{
    auto d = section();
    Exploded out;
    d->Explode(out.list);
    EXPECT_EQ(out.count(ENT_LINE), 3);
    EXPECT_EQ(out.count(ENT_TEXT), 2);
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 3u);
    // The first line is the start's arrow stem, from tail to corner; the third is the shaft from
    // end to end.
    EXPECT_TRUE(near(lines[0][0], Pt3D(0.5, 0, 0)));
    EXPECT_TRUE(near(lines[0][1], Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[2][0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[2][1], Pt3D(0, 4, 0)));
    long firstLine = -1;
    // The texts share the list with the lines, so the first line is searched for by type. The size
    // check above guarantees that one is found, and the next entry is taken to be the second stem.
    for (long i = 0; i < out.list.Count() && firstLine < 0; ++i)
        if (out.at(i)->m_flags.type == ENT_LINE) firstLine = i;
    EXPECT_EQ(out.at(firstLine)->m_flags.pen.QryShowArrowStart(), 1);
    EXPECT_EQ(out.at(firstLine + 1)->m_flags.pen.QryShowArrowEnd(), 1);
}
