// The Claris CAD reader on files the tests build: layer numbers, group
// nesting, each object kind's record in inches with its layer, colour and
// pen width.
#include "exchange/claris_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "claris_files.h"

using namespace claris_testing;
using namespace ClarisCad;

namespace {

// Fields run top, left, bottom, right: the box spans 20 to 60 across and 10 to 30 down, in points.
const Rect kBox{10, 20, 30, 60};

class ClarisReaderTest : public ::testing::Test {
protected:
    // Builds the file's bytes, reads and parses them, and hands back the records. The list is
    // reached through the fixture's file, which the next parse replaces, so finish with one
    // result's references before parsing again.
    const OwningList& parse(const File& f, int expectParsed = 1)
    {
        const Bytes bytes = build(f);
        file = std::make_unique<ClarisCADFile>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Read must succeed even where Parse is expected to fail: a file with groups nested too
        // deep is turned down only at Parse.
        EXPECT_EQ(file->Read(), 1);
        EXPECT_EQ(file->Parse(), expectParsed);
        return file->Records();
    }
    // Puts all the objects on a single layer, which is numbered 0. Objects name a pen by its place
    // in the list counting from 1, so pen 1 is pens[0].
    const OwningList& parse(std::vector<Object> objects, std::vector<double> pens = {})
    {
        File f;
        f.pens = std::move(pens);
        f.layers.push_back({std::move(objects)});
        return parse(f);
    }
    // Checks that the list holds one record of the given kind and returns it as its own type. The
    // kind is compared before the cast, because a static_cast to the wrong record type would be
    // undefined; on a mismatch the static empty record keeps the returned reference valid, so the
    // test fails without crashing.
    template <class Record>
    const Record& only(const OwningList& list, int kind)
    {
        EXPECT_EQ(list.Qty(), 1);
        static const Record none;
        if (list.Qty() < 1 || list.At(0)->kind != kind) {
            ADD_FAILURE() << "expected one record of kind " << kind;
            return none;
        }
        return *static_cast<const Record*>(list.At(0));
    }
    std::unique_ptr<ClarisCADFile> file;
};

// Takes h and v in points as the file counts them, with v growing downwards, and compares with
// inches where y grows upwards. So h 144, v 72 must come out as x 2, y -1.
void expectPoint(const Pt3D& p, double h, double v)
{
    EXPECT_NEAR(p.x, h / 72, 1e-9);
    EXPECT_NEAR(p.y, -v / 72, 1e-9);
    EXPECT_EQ(p.z, 0);
}

TEST_F(ClarisReaderTest, TheFirstLayerOfTheFileGetsTheHighestNumber)
{
    File f;
    f.layers = {{{object(2, kBox)}}, {{object(14, kBox), object(2, kBox)}}};
    const OwningList& records = parse(f);
    ASSERT_EQ(records.Qty(), 3);
    // Records stay in file order while layer numbers count down: with two layers the first gets 1
    // and the second 0.
    EXPECT_EQ(records.At(0)->layer, 1);
    EXPECT_EQ(records.At(1)->layer, 0);
    EXPECT_EQ(records.At(2)->layer, 0);
}

TEST_F(ClarisReaderTest, GroupsCollectTheirMembersAcrossDeletedStartsAndLayers)
{
    // A deleted start makes no group: its members join the enclosing one,
    // and its end closes that one.
    const OwningList& records = parse({object(26, kBox), object(26, kBox, kDeleted), object(2, kBox), object(27, kBox),
                                       object(14, kBox)});
    // The line's end closes the outer group, so the point lands beside it. Had the deleted start
    // opened a group, the end would have closed that one and the point would have joined the outer
    // group, leaving one record.
    ASSERT_EQ(records.Qty(), 2);
    ASSERT_EQ(records.At(0)->kind, kEntGroup);
    const auto& group = static_cast<const EntGroup&>(*records.At(0));
    ASSERT_EQ(group.members.Qty(), 1);
    EXPECT_EQ(group.members.At(0)->kind, kEntLine);
    EXPECT_EQ(records.At(1)->kind, kEntPoint);

    // A group left open at a layer's end collects the next layer's objects.
    File open;
    open.layers = {{{object(26, kBox), object(2, kBox)}}, {{object(14, kBox)}}};
    const OwningList& nested = parse(open);
    ASSERT_EQ(nested.Qty(), 1);
    const auto& g = static_cast<const EntGroup&>(*nested.At(0));
    ASSERT_EQ(g.members.Qty(), 2);
    EXPECT_EQ(g.members.At(1)->kind, kEntPoint);
    // The member keeps the number of the layer it came from, 0, although its group was opened on
    // layer 1.
    EXPECT_EQ(g.members.At(1)->layer, 0);

    // A lone end closes nothing.
    EXPECT_EQ(parse({object(27, kBox), object(2, kBox)}).Qty(), 1);
}

TEST_F(ClarisReaderTest, GroupsNestAtMostSixtyFourDeep)
{
    struct Case {
        int depth;
        int parsed;
    } cases[] = {{64, 1}, {65, 0}, {10000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        File f;
        // None of the starts is closed, so the nesting depth equals the number of starts; the line
        // then sits in the innermost group.
        f.layers.push_back({std::vector<Object>(size_t(c.depth), object(26, kBox))});
        f.layers[0].objects.push_back(object(2, kBox));
        parse(f, c.parsed);
    }
}

TEST_F(ClarisReaderTest, LinesRunBetweenTheirBoxCornersInsideThePen)
{
    // With the 2-point pen the box shrinks by 1 on each side, to 21 to 59 across and 11 to 29
    // down. kBit5 swaps the left and right ends of the line and kBit6 the top and bottom ones.
    struct Case {
        const char* what;
        uint16_t flags;
        double h0, v0, h1, v1;
    } cases[] = {
        {"down to the right", 0, 21, 11, 59, 29},
        {"from the right edge", kBit5, 59, 11, 21, 29},
        {"from the bottom edge", kBit6, 21, 29, 59, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pen 1 is 2 points wide: the extents hold one point of it each side.
        Object o = attrs(object(2, kBox, c.flags), 1, 4);
        o.data = 3;  // a data word's arrow bits mean nothing without an extension
        const auto& line = only<EntLine>(parse({o}, {2.0}), kEntLine);
        expectPoint(line.start, c.h0, c.v0);
        expectPoint(line.end, c.h1, c.v1);
        EXPECT_FALSE(line.arrowStart);
        EXPECT_FALSE(line.arrowEnd);
        EXPECT_EQ(line.penWidth, 2.0f);
        EXPECT_EQ(line.colourIndex, 4);
    }
}

TEST_F(ClarisReaderTest, ALineExtensionGivesItsBoxAndArrowheads)
{
    const Object o = withExt(object(2, {100, 200, 300, 400}),
                             lineExt({1, 2, 11, 22}, 0x00050003, {{0, 0}, {3, 4}, {0, 8}}));
    const auto& line = only<EntLine>(parse({o}), kEntLine);
    // The extension's box is relative to the object's top left corner, h 200 and v 100: its left 2
    // and top 1 give 202, 101, and its right 22 and bottom 11 give 222, 111.
    expectPoint(line.start, 202, 101);
    expectPoint(line.end, 222, 111);
    EXPECT_TRUE(line.arrowStart);
    EXPECT_TRUE(line.arrowEnd);
    // The upper half of the extension's arrow word, 5, comes back as the kind, while the 3 in its
    // lower half sets both arrowheads.
    EXPECT_EQ(line.arrowKind, 5);
    // The size equals the distance from the first arrow point to the third, 8 points; the middle
    // one lies 5 from either.
    EXPECT_NEAR(line.arrowSize, 8.0 / 72, 1e-6);
}

TEST_F(ClarisReaderTest, RectanglesKeepTheirLayerAndColourOnEverySide)
{
    const auto& rect = only<EntRect>(parse({attrs(object(3, kBox), 1, 3)}, {2.0}), kEntRect);
    // Corners as h, v pairs from the top left, then down, right and up. Each side must end where
    // the next one starts, and the modulo joins the last to the first.
    const double corners[4][2] = {{21, 11}, {21, 29}, {59, 29}, {59, 11}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectPoint(rect.sides[i].start, corners[i][0], corners[i][1]);
        expectPoint(rect.sides[i].end, corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
        EXPECT_EQ(rect.sides[i].colourIndex, 3);
        EXPECT_EQ(rect.sides[i].penWidth, 2.0f);
    }
    // A rotated one: its corners move along the edges by the offsets.
    const auto& rotated = only<EntRect>(parse({withExt(object(3, kBox), rctExt({}, 5, 2))}), kEntRect);
    // Offsets 5 and 2 slide the corners along the edges of the 20 to 60 by 10 to 30 box: 20 + 5 on
    // the top, 10 + 2 on the right, 60 - 5 on the bottom, 30 - 2 on the left. These sides run top,
    // right, bottom, left, the opposite way round from the plain rectangle's.
    expectPoint(rotated.sides[0].start, 25, 10);
    expectPoint(rotated.sides[0].end, 60, 12);
    expectPoint(rotated.sides[2].start, 55, 30);
    expectPoint(rotated.sides[3].start, 20, 28);
}

TEST_F(ClarisReaderTest, RoundedRectanglesGetTheirCornerRadius)
{
    // Round ends: half the shorter side of the 40 by 20 box inside the pen.
    const Rect box{0, 0, 22, 42};
    const auto& round = only<EntRoundRect>(parse({attrs(object(4, box, kBit5), 1, 7)}, {2.0}), kEntRoundRect);
    EXPECT_NEAR(round.radius, 10.0 / 72, 1e-12);
    // Inside the pen the box is 20 high and the two radii of 10 use all of it, so the left side
    // shrinks to a single point at v 11. The bottom side keeps 40 - 20 = 20 points, from h 11 to
    // 31.
    expectPoint(round.sides[0].start, 1, 11);
    expectPoint(round.sides[0].end, 1, 11);
    expectPoint(round.sides[1].start, 11, 21);
    expectPoint(round.sides[1].end, 31, 21);
    expectPoint(round.arcs[0].centre, 11, 11);
    expectPoint(round.arcs[0].start, 1, 11);
    expectPoint(round.arcs[0].end, 11, 1);
    for (const EntArc& arc : round.arcs) {
        EXPECT_NEAR(arc.radiusH, 10.0 / 72, 1e-12);
        EXPECT_EQ(arc.colourIndex, 7);
        EXPECT_EQ(arc.layer, 0);
        EXPECT_EQ(arc.penWidth, 2.0f);
    }
    // The data word's diameter, in 1/4096 point: 8 points.
    Object byWord = object(4, box);
    byWord.data = 8 * 4096;
    // Without kBit5 the data word sets the corner, and the radius is half its 8-point diameter.
    EXPECT_NEAR(only<EntRoundRect>(parse({byWord}), kEntRoundRect).radius, 4.0 / 72, 1e-12);
}

TEST_F(ClarisReaderTest, OvalsAndPointsSitAtTheirBoxCentre)
{
    // The box is 146 high and 74 wide; less the 2-point pen that leaves 144 by 72, hence radii of
    // 72 down and 36 across. The centre doesn't move with the pen.
    const auto& oval = only<EntOval>(parse({attrs(object(5, {0, 0, 146, 74}), 1, 0)}, {2.0}), kEntOval);
    expectPoint(oval.centre, 37, 73);
    EXPECT_NEAR(oval.radiusH, 36.0 / 72, 1e-12);
    EXPECT_NEAR(oval.radiusV, 72.0 / 72, 1e-12);
    const auto& point = only<EntPoint>(parse({object(14, {10, 20, 13, 25})}), kEntPoint);
    // Both sums are odd, (20 + 25) / 2 and (10 + 13) / 2, so whole-number division would lose the
    // halves.
    expectPoint(point.position, 22.5, 11.5);
}

TEST_F(ClarisReaderTest, ArcAnglesTurnCounterClockwiseFromTheXAxis)
{
    // The expected start is 90 - s - w and the expected end 90 - s, brought into the range above 0
    // up to 360, so that 0 is written as 360. For s 300 and w 120: 90 - 420 = -330 gives 30, and
    // 90 - 300 = -210 gives 150.
    struct Case {
        double s, w, start, end;
    } cases[] = {{90, 90, 270, 360}, {0, 90, 360, 90}, {45, 90, 315, 45}, {300, 120, 30, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        const Object o = withExt(object(6, {100, 200, 300, 400}),
                                 arcExt(c.s, c.w, {0, 10}, {10, 20}, {0, 0, 20, 40}));
        const auto& arc = only<EntArc>(parse({o}), kEntArc);
        EXPECT_DOUBLE_EQ(arc.startAngle, c.start);
        EXPECT_DOUBLE_EQ(arc.endAngle, c.end);
        EXPECT_DOUBLE_EQ(arc.sweep, c.w);
        expectPoint(arc.centre, 220, 110);
        // The end points are the extension's own, moved by the box corner and not worked out from
        // the angles: they stay the same in all four cases, and the second even falls on the
        // centre.
        expectPoint(arc.start, 210, 100);
        expectPoint(arc.end, 220, 110);
        EXPECT_NEAR(arc.radiusH, 20.0 / 72, 1e-12);
        EXPECT_NEAR(arc.radiusV, 10.0 / 72, 1e-12);
    }
}

TEST_F(ClarisReaderTest, PolygonsBecomePointsLinesOrPolygonsByTheirVertexCount)
{
    const Rect at{100, 200, 300, 400};
    // One vertex: a point; two: a line.
    expectPoint(only<EntPoint>(parse({withExt(object(8, at), polyExt({{1, 2}}))}), kEntPoint).position, 202, 101);
    const auto& line = only<EntLine>(parse({withExt(object(8, at), polyExt({{1, 2}, {3, 4}}))}), kEntLine);
    expectPoint(line.end, 204, 103);
    // A closed triangle repeats its first point; an open one does not.
    const std::vector<Pnt> triangle = {{0, 0}, {0, 10}, {10, 0}};
    // On a polygon kBit5 means closed: three vertices become four points, and the added one
    // carries the object's colour like the rest.
    const auto& closed = only<EntPoly>(parse({attrs(withExt(object(8, at, kBit5), polyExt(triangle)), 0, 5)}), kEntPoly);
    ASSERT_EQ(closed.points.Qty(), 4);
    EXPECT_EQ(closed.count, 4);
    EXPECT_TRUE(closed.closed);
    expectPoint(static_cast<const EntPoint*>(closed.points.At(3))->position, 200, 100);
    EXPECT_EQ(closed.points.At(3)->colourIndex, 5);
    EXPECT_EQ(only<EntPoly>(parse({withExt(object(8, at), polyExt(triangle))}), kEntPoly).points.Qty(), 3);
    // Rotated records hold their vertices after the rotation fields.
    const auto& rotated = only<EntFree>(parse({withExt(object(7, at, kRotated), polyExt(triangle, true))}), kEntFree);
    ASSERT_EQ(rotated.count, 3);
    expectPoint(static_cast<const EntPoint*>(rotated.points.At(1))->position, 210, 100);
    // No vertices: nothing.
    EXPECT_EQ(parse({withExt(object(8, at), polyExt({}))}).Qty(), 0);
}

TEST_F(ClarisReaderTest, TextsTakeTheirCharactersStyleAndAngle)
{
    File f;
    f.styles = {{1, 0, 9}, {3, 1, 12}};
    f.layers.push_back({{withText(withExt(object(1, {10, 20, 30, 60}), textExt(-1, 5, 1)), Bytes("Hello world", 11))}});
    const auto& text = only<EntText>(parse(f), kEntText);
    // The extension's count of 5 cuts the 11 characters short.
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.Just(), -1);
    // Style numbers count from 0, unlike pens: style 1 is the second entry, {3, 1, 12}.
    EXPECT_EQ(text.font, 3);
    EXPECT_EQ(text.face, 1);
    EXPECT_EQ(text.size, 12);
    EXPECT_NEAR(text.left, 20.0 / 72, 1e-12);
    EXPECT_NEAR(text.bottom, -30.0 / 72, 1e-12);
    // A text without the rotated flag has angle 0, whereas one rotated by zero radians below
    // reports 360.
    EXPECT_EQ(text.angle, 0);

    // A zero byte ends the characters early; rotated texts turn clockwise.
    struct Case {
        // The angle is 360 less the turn in degrees, kept within one turn: -90 would give 450,
        // which becomes 90.
        double radians, angle;
    } cases[] = {{0, 360}, {M_PI / 2, 270}, {-M_PI / 2, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        File r;
        r.layers.push_back(
            {{withText(withExt(object(1, kBox, kRotated), textExt(0, 4, 0, true, c.radians)), Bytes("ab\0d", 4))}});
        const auto& rotated = only<EntText>(parse(r), kEntText);
        EXPECT_EQ(rotated.text, "ab");
        EXPECT_NEAR(rotated.angle, c.angle, 1e-3);
    }
}

}  // namespace
