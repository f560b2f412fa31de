// The lines a GD&T frame draws from its stored layout, checked on the
// recording drawing double, and its explosion into the same lines.
#include "support/drawing_recorder.h"
#include "dimensions/gdt_fixture.h"
#include "dimensions/kinds_support.h"
#include "entities/curves/circle.h"

namespace {

using kinds_testing::Exploded;
using kinds_testing::near;

// Keeps the complete record next to the frame's own lines, because the explosion is compared with
// everything drawn while most tests index into the frame alone.
struct Drawn {
    DrawingRecord record;
    std::vector<std::vector<Pt3D>> frameLines;  // after the leader and shoulder
};

Drawn draw(DimenClass& d)
{
    // The recorder has to exist before Draw is called, and its record is copied out because it
    // ends with this function.
    DrawingRecorder recorder;
    d.Draw(1);
    Drawn out{recorder.record, {}};
    // A shown leader contributes the first two lines, leader and shoulder. Without it the frame
    // starts at index 0, so the tests can use the same indices either way.
    const size_t skip = d.Settings().gdtData->showLeader != 0 ? 2 : 0;
    for (size_t i = skip; i < out.record.lines.size(); ++i) out.frameLines.push_back(out.record.lines[i]);
    return out;
}

// Whether the segment from a to b is vertical at x.
bool verticalAt(const std::vector<Pt3D>& line, double x)
{
    // A line with more than two points, such as the outline, is refused even if it starts with a
    // vertical part.
    return line.size() == 2 && std::fabs(line[0].x - x) < 1e-9 && std::fabs(line[1].x - x) < 1e-9;
}

// Holds the exploded entities to the drawing line by line and in the same order, so a change to
// the order in only one of the two fails here.
void expectExplosionMatches(DimenClass& d, const Drawn& drawn)
{
    Exploded e;
    d.Explode(e.list);
    const std::vector<std::vector<Pt3D>> lines = e.lines();
    // Equal counts are required first, since the loop indexes both lists with the same number.
    ASSERT_EQ(lines.size(), drawn.record.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), drawn.record.lines[i].size()) << "line " << i;
        for (size_t k = 0; k < lines[i].size(); ++k)
            EXPECT_TRUE(near(lines[i][k], drawn.record.lines[i][k], 1e-6)) << "line " << i << " point " << k;
    }
    long texts = 0;
    // Every text slot in use must turn into exactly one text entity; empty slots give a null
    // pointer.
    for (short s = 0; s < DIMEN_TextSlots; ++s) texts += d.GetTextPtr(s) != nullptr ? 1 : 0;
    EXPECT_EQ(e.count(ENT_TEXT), texts) << "the texts come first";
    // The all-around mark hangs on the leader: with the leader off, the flag alone must not yield
    // a circle.
    const bool circle = d.Settings().gdtData->showLeader != 0 && d.Settings().gdtData->allAround != 0;
    EXPECT_EQ(e.count(ENT_CIRCLE), circle ? 1 : 0);
}

TEST_F(GdtFrameTest, ClearedLeaderDrawsNoLeaderArrowShoulderOrCircle)
{
    GDTDimData g;
    g.showLeader = 0;
    // Left on deliberately, to show that the hidden leader suppresses the circle too.
    g.allAround = 1;
    rowWithDatums(g.featureRows[0], "");
    auto d = frame(g);
    const Drawn drawn = draw(*d);
    EXPECT_TRUE(drawn.record.arrows.empty());
    ASSERT_EQ(drawn.record.lines.size(), 2u) << "outline and symbol divider";
    // A closed rectangle: four corners and the first one repeated.
    EXPECT_EQ(drawn.record.lines[0].size(), 5u);
    expectExplosionMatches(*d, drawn);
}

TEST_F(GdtFrameTest, LeaderWithAllAroundDrawsArrowShoulderAndOpenCircle)
{
    GDTDimData g;
    g.allAround = 1;
    rowWithDatums(g.featureRows[0], "A");
    auto d = frame(g, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    const Drawn drawn = draw(*d);
    ASSERT_GE(drawn.record.lines.size(), 2u);
    // The leader is drawn from the elbow to the arrow point, the reverse of the order in which the
    // two points are assigned.
    EXPECT_TRUE(near(drawn.record.lines[0][0], Pt3D(1, 1, 0), 1e-6));
    EXPECT_TRUE(near(drawn.record.lines[0][1], Pt3D(0, 0, 0), 1e-6));
    // The shoulder runs on from the elbow to the place where the frame is joined.
    EXPECT_TRUE(near(drawn.record.lines[1][1], GDT_LeaderStartPt(*d, nullptr), 1e-6));
    ASSERT_EQ(drawn.record.arrows.size(), 2u);
    EXPECT_TRUE(near(drawn.record.arrows[0].tip, Pt3D(0, 0, 0), 1e-9));
    // In the drawing the circle is recorded as a second arrow, of style 8, at the elbow. Its
    // length is half a row, so a row 0.5 high gives 0.25. The explosion makes a real circle entity
    // of it.
    EXPECT_EQ(drawn.record.arrows[1].style, 8);
    EXPECT_TRUE(near(drawn.record.arrows[1].tip, Pt3D(1, 1, 0), 1e-9));
    EXPECT_NEAR(drawn.record.arrows[1].length, 0.5 * data(*d).rowHeight, 1e-12);
    expectExplosionMatches(*d, drawn);

    // Exploded once more to look at the circle's place. The loop would pass with no circle at all,
    // but the helper above has already required exactly one.
    Exploded e;
    d->Explode(e.list);
    for (long i = 0; i < e.list.Count(); ++i) {
        auto* c = dynamic_cast<CircleClass*>(e.at(i));
        if (c == nullptr) continue;
        EXPECT_TRUE(near(c->GetPts(0), Pt3D(1, 1, 0), 1e-9)) << "the circle sits on the elbow";
    }
}

TEST_F(GdtFrameTest, SingleFrameWithoutDatumsIsOutlineAndSymbolDivider)
{
    GDTDimData g;
    rowWithDatums(g.featureRows[0], "");
    auto d = frame(g);
    const Drawn drawn = draw(*d);
    ASSERT_EQ(drawn.frameLines.size(), 2u);
    const GDTDimData& r = data(*d);
    const double W = r.symbolWidth + r.toleranceWidth + r.modifierWidth;
    const Pt3D O = r.cellOrigin, H(0, r.rowHeight, 0), X(W, 0, 0);
    // The cell origin is the top left corner, and the outline starts below it and runs clockwise.
    // With the origin at (2, 1), a row 0.5 high and a width of 3 it is (2, 0.5), (2, 1), (5, 1),
    // (5, 0.5) and (2, 0.5) again.
    const std::vector<Pt3D> outline = {O - H, O, O + X, O + X - H, O - H};
    for (size_t k = 0; k < outline.size(); ++k) EXPECT_TRUE(near(drawn.frameLines[0][k], outline[k], 1e-6));
    EXPECT_TRUE(verticalAt(drawn.frameLines[1], O.x + r.symbolWidth));
    expectExplosionMatches(*d, drawn);
}

TEST_F(GdtFrameTest, LongerSecondRowStepsTheOutlineOut)
{
    GDTDimData g;
    g.frmStyle = 2;
    rowWithDatums(g.featureRows[0], "");
    // A different characteristic from the first row's.
    rowWithDatums(g.featureRows[1], "AB", 2);
    auto d = frame(g);
    const Drawn drawn = draw(*d);
    const GDTDimData& r = data(*d);
    const double W0 = r.symbolWidth + r.toleranceWidth + r.modifierWidth;
    // The second row is wider by its two datum cells: with 2 for the first row and 0.5 for each
    // datum it ends at 3. Points 3 and 4 of the outline form the step between those two ends.
    const double W1 = W0 + r.datumWidth[0] + r.datumWidth[1];
    ASSERT_GE(drawn.frameLines.size(), 3u);
    ASSERT_EQ(drawn.frameLines[0].size(), 8u);
    EXPECT_NEAR(drawn.frameLines[0][3].x, r.cellOrigin.x + W0, 1e-6);
    EXPECT_NEAR(drawn.frameLines[0][4].x, r.cellOrigin.x + W1, 1e-6);
    // The line between the rows runs from the left edge to row 1's end.
    EXPECT_NEAR(drawn.frameLines[1][0].x, r.cellOrigin.x, 1e-6);
    EXPECT_NEAR(drawn.frameLines[1][1].x, r.cellOrigin.x + W0, 1e-6);
    // The symbol divider runs through both rows.
    EXPECT_NEAR(drawn.frameLines[2][1].y, r.cellOrigin.y - 2 * r.rowHeight, 1e-6);
    EXPECT_EQ(drawn.frameLines.size(), 3u + 2u) << "row 2's two datum dividers";
    expectExplosionMatches(*d, drawn);
}

TEST_F(GdtFrameTest, CompositeSymbolCellSpansBothRowsAndDatumDividersFollowEachRow)
{
    GDTDimData g;
    g.frmStyle = 3;
    rowWithDatums(g.featureRows[0], "ABC");
    rowWithDatums(g.featureRows[1], "A");
    auto d = frame(g);
    const Drawn drawn = draw(*d);
    const GDTDimData& r = data(*d);
    ASSERT_GE(drawn.frameLines.size(), 3u);
    EXPECT_NEAR(drawn.frameLines[1][0].x, r.cellOrigin.x + r.symbolWidth, 1e-6) << "the row line starts after the cell";
    // The datum cells begin after the symbol, tolerance, modifier and projected zone cells; each
    // further divider lies one datum width on.
    const double x0 = r.cellOrigin.x + r.symbolWidth + r.toleranceWidth + r.modifierWidth + r.projZoneWidth;
    int row1 = 0, row2 = 0;
    // Outline, row line and symbol divider take the first three places, so the datum dividers
    // start at index 3.
    for (size_t i = 3; i < drawn.frameLines.size(); ++i) {
        const std::vector<Pt3D>& l = drawn.frameLines[i];
        ASSERT_EQ(l.size(), 2u);
        // Each divider covers one row, from its top down. The start then tells the row: with the
        // origin at 1 and rows 0.5 high, starts at 1 and 0.5 fall on either side of the limit
        // 0.75.
        EXPECT_NEAR(l[0].y - l[1].y, r.rowHeight, 1e-6);
        (l[0].y > r.cellOrigin.y - r.rowHeight / 2 ? row1 : row2) += 1;
    }
    EXPECT_EQ(row1, 3);
    EXPECT_EQ(row2, 1);
    // The first row's dividers come first and from left to right, so indices 3 to 5 belong to it.
    EXPECT_TRUE(verticalAt(drawn.frameLines[3], x0));
    EXPECT_TRUE(verticalAt(drawn.frameLines[4], x0 + r.datumWidth[0]));
    EXPECT_TRUE(verticalAt(drawn.frameLines[5], x0 + r.datumWidth[0] + r.datumWidth[1]));
    expectExplosionMatches(*d, drawn);
}

TEST_F(GdtFrameTest, NoFrameStyleDrawsOnlyTheLeader)
{
    GDTDimData g;
    g.frmStyle = -1;
    // The row is filled in on purpose: its symbol and datum must leave no lines when the style is
    // -1.
    rowWithDatums(g.featureRows[0], "A");
    auto d = frame(g);
    const Drawn drawn = draw(*d);
    // Only the leader and its shoulder, with the single arrow at the tip.
    EXPECT_EQ(drawn.record.lines.size(), 2u);
    EXPECT_EQ(drawn.record.arrows.size(), 1u);
    expectExplosionMatches(*d, drawn);
}

TEST_F(GdtFrameTest, CompartmentsBeyondTheShownRowsAreUnused)
{
    GDTDimData g;
    rowWithDatums(g.featureRows[0], "A");
    auto d = frame(g);
    // The arguments are compartment and row. With one datum given, 2 is in use while 3 and 5 are
    // not, and the second row is refused because the default style shows one row.
    EXPECT_TRUE(GDT_CompartmentIsUsed(*d, 0, 0));
    EXPECT_TRUE(GDT_CompartmentIsUsed(*d, 2, 0));
    EXPECT_FALSE(GDT_CompartmentIsUsed(*d, 3, 0));
    EXPECT_FALSE(GDT_CompartmentIsUsed(*d, 5, 0));
    EXPECT_FALSE(GDT_CompartmentIsUsed(*d, 1, 1));
}

TEST_F(GdtFrameTest, FrameWithoutRecordOrPointsDrawsNothing)
{
    // A bare dimension of this kind, with neither a record nor points assigned. Draw, Explode and
    // Regen each have to cope with that, and Regen reports it with 0.
    auto d = ofKind(DIMKIND_GDT);
    DrawingRecorder recorder;
    d->Draw(1);
    Exploded e;
    d->Explode(e.list);
    EXPECT_TRUE(recorder.record.lines.empty());
    EXPECT_EQ(e.list.Count(), 0);
    EXPECT_EQ(d->Regen(), 0);
}

}  // namespace
