/*
 * Checks how a balloon is laid out from its two definition points, width and landing, and how that
 * layout is drawn, dragged, linked and exploded. The tip is P0, the leader runs to P1, and a
 * landing continues from there horizontally to the point where the frame attaches. The frame's box
 * is held as two opposite corners, upper left and lower right, from which BALLOON_Frame makes the
 * polylines and the texts get their places. Tests build their balloons with balloon(), which
 * regenerates once; a label added later needs another Regen before its position is read.
 */
#include "dimensions/balloon_dimension.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "dimension_fixture.h"
#include "support/drawing_recorder.h"
#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "kinds_support.h"

using namespace kinds_testing;

namespace {

class BalloonTest : public DimensionTest {
protected:
    // A balloon of the kind, width 1 and landing L in the XY plane.
    static std::unique_ptr<BalloonDim> balloon(unsigned char kind, Pt3D p0, Pt3D p1, double landing)
    {
        auto b = std::make_unique<BalloonDim>(&gDimenData);
        b->m_flags.SetSubType(kind);
        // Axes, width, landing and points have to be in place before Regen, which computes the
        // display points from them.
        b->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        b->SetWidth(1);
        b->ArrowLeader(landing, 1);
        const Pt3D pts[2] = {p0, p1};
        b->AssignPts(pts, 2);
        b->Regen();
        return b;
    }
};

}  // namespace

TEST_F(BalloonTest, BoxLiesAsThePlacementTableSays)
{
    struct Case {
        const char* what;
        unsigned char kind;
        Pt3D p1;
        double landing;
        Pt3D e, a, b;
    };
    // For the circle the leader direction is (0.6, 0.8), so half the width beyond P1 puts the
    // centre at (3.3, 4.4) and the corners half a unit either side. The slot's centre is (3, 4) +
    // 0.3·(0.6, 0.8) + (0.2, 0) = (3.38, 4.24). With a landing the direction of the leader decides
    // only the side: the box starts at the landing end and is centred on it in height.
    const Case cases[] = {
        {"circle, no landing: centred w/2 beyond P1 along the leader", 84, {3, 4, 0}, 0, {3, 4, 0},
         {2.8, 4.9, 0}, {3.8, 3.9, 0}},
        {"circle with landing: right of the landing end", 84, {3, 4, 0}, 0.5, {3.5, 4, 0}, {3.5, 4.5, 0},
         {4.5, 3.5, 0}},
        {"box down-right, no landing: below P1", 85, {3, -4, 0}, 0, {3, -4, 0}, {2.5, -4, 0}, {3.5, -5, 0}},
        {"box up-right, no landing: above P1", 85, {3, 4, 0}, 0, {3, 4, 0}, {2.5, 5, 0}, {3.5, 4, 0}},
        {"box left, no landing: left of P1", 85, {-3, 4, 0}, 0, {-3, 4, 0}, {-4, 4.5, 0}, {-3, 3.5, 0}},
        {"box left with landing: left of the landing end", 85, {-3, 4, 0}, 0.5, {-3.5, 4, 0}, {-4.5, 4.5, 0},
         {-3.5, 3.5, 0}},
        {"box along +x, no landing: right of P1", 85, {3, 0, 0}, 0, {3, 0, 0}, {3, 0.5, 0}, {4, -0.5, 0}},
        {"slot, no landing: 0.3 w along the leader and 0.2 w along x", 89, {3, 4, 0}, 0, {3, 4, 0},
         {2.88, 4.74, 0}, {3.88, 3.74, 0}},
    };
    for (const Case& c : cases) {
        auto b = balloon(c.kind, Pt3D(0, 0, 0), c.p1, c.landing);
        Pt3D a, bb;
        double cx = 0;
        const Pt3D e = GetLeaderStartPt(*b, &cx, &a, &bb);
        EXPECT_TRUE(near(e, c.e)) << c.what;
        EXPECT_TRUE(near(a, c.a)) << c.what;
        EXPECT_TRUE(near(bb, c.b)) << c.what;
        ASSERT_EQ(b->NumDisplayPts(), 5) << c.what;
        // The display points keep a fixed order: tip, P1, landing end, then the two box corners.
        const Pt3D shown[5] = {Pt3D(0, 0, 0), c.p1, c.e, c.a, c.b};
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(near(displayPt(*b, i), shown[i], kDisplayTol)) << c.what << " " << i;
    }
}

TEST_F(BalloonTest, SplitBalloonsDivideTheirTextsByLandingOrByALine)
{
    for (unsigned char kind : {DIMKIND_BalloonSplitCircle, DIMKIND_BalloonSplitBox}) {
        // With a landing it runs on across the whole frame.
        auto landed = balloon(kind, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0.5);
        Pt3D p[5];
        ASSERT_TRUE(BALLOON_Points(*landed, p));
        // Point 2 is the far end of the landing line. It passes the attachment point at 3.5 and
        // crosses the frame's width of 1, reaching 4.5, so the landing itself is the divider and
        // the frame needs no second piece.
        EXPECT_TRUE(near(p[2], Pt3D(4.5, 4, 0))) << int(kind);
        const auto framed = BALLOON_Frame(*landed);
        EXPECT_EQ(framed.size(), 1u) << int(kind);
        // Without one a dividing line crosses the centre.
        auto plain = balloon(kind, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0);
        ASSERT_TRUE(BALLOON_Points(*plain, p));
        EXPECT_TRUE(near(p[2], Pt3D(3, 4, 0))) << int(kind);
        const auto pieces = BALLOON_Frame(*plain);
        ASSERT_EQ(pieces.size(), 2u) << int(kind);
        // The dividing line is horizontal through the middle of the box and half the width long on
        // either side, so it ends at the box's left and right sides.
        const Pt3D k = V3AffComb(0.5, p[3], p[4]);
        EXPECT_TRUE(near(pieces[1][0], k - Pt3D(0.5, 0, 0))) << int(kind);
        EXPECT_TRUE(near(pieces[1][1], k + Pt3D(0.5, 0, 0))) << int(kind);
    }
}

TEST_F(BalloonTest, EachFrameDrawsItsPolylines)
{
    struct Case {
        unsigned char kind;
        double landing;
        std::vector<size_t> frame;  // point counts after the leader and landing
    };
    // Closed outlines repeat their first point: a box has 5 points, a triangle 4 and an octagon 9.
    // The slot is two straight sides of 2 points and two half circles of 20. The split kinds 90
    // and 91 lose their 2-point divider once there is a landing, whereas kind 86 gains a line with
    // one.
    const Case cases[] = {
        {84, 0, {32}},       {85, 0, {5}},        {86, 0, {4}},         {86, 0.5, {2, 4}},      {87, 0, {2, 4}},
        {88, 0, {9}},        {89, 0, {2, 2, 20, 20}}, {90, 0, {32, 2}}, {90, 0.5, {32}},        {91, 0, {5, 2}},
        {91, 0.5, {5}},      {103, 0.5, {}},
    };
    for (const Case& c : cases) {
        auto b = balloon(c.kind, Pt3D(0, 0, 0), Pt3D(3, 4, 0), c.landing);
        DrawingRecorder rec;
        b->Draw(1);
        const auto& lines = rec.record.lines;
        // Leader and landing count as two lines even when the landing is 0, so the frame's pieces
        // start at index 2.
        ASSERT_EQ(lines.size(), 2 + c.frame.size()) << "kind " << int(c.kind) << " landing " << c.landing;
        for (size_t i = 0; i < c.frame.size(); ++i)
            EXPECT_EQ(lines[2 + i].size(), c.frame[i]) << "kind " << int(c.kind) << " piece " << i;
        ASSERT_EQ(rec.record.arrows.size(), 1u);
        EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(0, 0, 0), kDisplayTol));
        // The arrowhead sits on the tip and takes its direction from P1, the other end of the
        // leader.
        EXPECT_TRUE(near(rec.record.arrows[0].ref, Pt3D(3, 4, 0), kDisplayTol));
    }
}

TEST_F(BalloonTest, ClosedFramesCloseAndTheSlotSpansTheBox)
{
    auto octagon = balloon(88, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0.5);
    const auto o = BALLOON_Frame(*octagon);
    EXPECT_TRUE(near(o[0].front(), o[0].back()));
    auto slot = balloon(89, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0.5);
    Pt3D p[5];
    BALLOON_Points(*slot, p);
    const auto s = BALLOON_Frame(*slot);
    ASSERT_EQ(s.size(), 4u);
    // The first two pieces are the straight sides; q1 and q3 are their left ends, q2 and q4 their
    // right ends.
    const Pt3D &q1 = s[0][0], &q2 = s[0][1], &q3 = s[1][0], &q4 = s[1][1];
    // The half circles join the straight sides, and their centres lie 0.3 w
    // in from the box's sides: the slot spans its whole width.
    EXPECT_TRUE(near(s[2].front(), q3));
    EXPECT_TRUE(near(s[2].back(), q1));
    EXPECT_TRUE(near(s[3].front(), q2));
    EXPECT_TRUE(near(s[3].back(), q4));
    // The box runs from x = 3.5 to 4.5, so the arc centres are at 3.8 and 4.2, and a radius of 0.3
    // reaches both box sides. The straight sides are 0.6 apart, which is the diameter.
    EXPECT_NEAR(V3AffComb(0.5, q1, q3).x - 0.3, p[3].x, 1e-9);
    EXPECT_NEAR(V3AffComb(0.5, q2, q4).x + 0.3, p[4].x, 1e-9);
    EXPECT_NEAR((q1 - q3).length(), 0.6, 1e-9);
}

TEST_F(BalloonTest, TextsSitInTheFrameOrBeyondTheLanding)
{
    auto circle = balloon(84, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0);
    TextClass* t = label(*circle, 0, "12");
    // Centring depends on the width and height of the text, so the balloon is regenerated once the
    // label exists.
    circle->Regen();
    // This is the circle's centre, half the width beyond P1 along the leader: 3 + 0.5·0.6 and 4 +
    // 0.5·0.8.
    const Pt3D k(3.3, 4.4, 0);
    EXPECT_TRUE(near(t->GetPts(0), k - Pt3D(t->GetTextWidth() / 2, t->GetHeight(nullptr, 1) / 2, 0)));
    // The octagon's text stays centred in its box wherever the box stands
    // against the landing end.
    for (double landing : {0.0, 0.5}) {
        auto octagon = balloon(88, Pt3D(0, 0, 0), Pt3D(3, 4, 0), landing);
        TextClass* o = label(*octagon, 0, "5");
        octagon->Regen();
        Pt3D a, b;
        GetLeaderStartPt(*octagon, nullptr, &a, &b);
        const Pt3D centre = V3AffComb(0.5, a, b);
        EXPECT_TRUE(near(o->GetPts(0), centre - Pt3D(o->GetTextWidth() / 2, o->GetHeight(nullptr, 1) / 2, 0)))
            << "landing " << landing;
    }
    auto note = balloon(103, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0.5);
    TextClass* n = label(*note, 0, "NOTE");
    note->Regen();
    const Pt3D e(3.5, 4, 0);
    // A note has no frame to be centred in. Its text starts 5% of its own width past the landing
    // end and 46% of its height below it, so the landing points at about mid-height.
    EXPECT_TRUE(near(n->GetPts(0), e + Pt3D(0.05 * n->GetTextWidth(), -0.46 * n->GetHeight(nullptr, 1), 0)));
}

TEST_F(BalloonTest, DraggingMovesTheFrameOnly)
{
    auto b = balloon(84, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0);
    Matrix4 m;
    m.translate(1, 2, 0);
    b->Modify(1, m, nullptr);
    EXPECT_TRUE(near(b->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(b->GetPts(1), Pt3D(4, 6, 0)));
    // Picked as a whole it moves whole.
    b->m_flags.bitFlags |= FLAG_SelectedWhole;
    // The same shift is applied again to the moved balloon: P1 goes on from (4, 6) to (5, 8),
    // while the tip makes its first move, to (1, 2).
    b->Modify(1, m, nullptr);
    EXPECT_TRUE(near(b->GetPts(0), Pt3D(1, 2, 0)));
    EXPECT_TRUE(near(b->GetPts(1), Pt3D(5, 8, 0)));
}

TEST_F(BalloonTest, TipFollowsItsLineAndTheFrameKeepsItsOffset)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto b = balloon(85, Pt3D(5, 0, 0), Pt3D(6, 2, 0), 0.25);
    // The tip lies halfway along the line at (5, 0), and P1 stands (1, 2) away from it. After the
    // line rises by 1, the tip is at (5, 1) and the same offset gives (6, 3).
    LINK_AddPCLink(&line, b.get(), LINK_DIMENSION, 0, 1);
    line.SetPts(0, Pt3D(0, 1, 0));
    line.SetPts(1, Pt3D(10, 1, 0));
    line.Regen();
    // The parent is regenerated first, then the balloon, which picks up the new position of the
    // line in its own Regen.
    b->Regen();
    EXPECT_TRUE(near(b->GetPts(0), Pt3D(5, 1, 0)));
    EXPECT_TRUE(near(b->GetPts(1), Pt3D(6, 3, 0)));
}

TEST_F(BalloonTest, ExplodeGivesTheFramesAsPlainEntities)
{
    struct Case {
        unsigned char kind;
        double landing;
        long lines, circles;
    };
    // Leader and landing account for two lines, also at landing 0. A box adds four lines, but a
    // triangle or octagon outline adds just one, as does each half circle of the slot, so kind 89
    // comes to 2 + 4 = 6. Circles are counted apart from the lines.
    const Case cases[] = {{84, 0, 2, 1}, {85, 0, 6, 0}, {86, 0, 3, 0}, {86, 0.5, 4, 0}, {87, 0, 4, 0},
                          {88, 0, 3, 0}, {89, 0, 6, 0}, {90, 0, 3, 1}, {91, 0, 7, 0}, {103, 0.5, 2, 0}};
    for (const Case& c : cases) {
        auto b = balloon(c.kind, Pt3D(0, 0, 0), Pt3D(3, 4, 0), c.landing);
        b->SetLayerId(4);
        Exploded out;
        b->Explode(out.list);
        EXPECT_EQ(out.count(ENT_LINE), c.lines) << "kind " << int(c.kind);
        EXPECT_EQ(out.count(ENT_CIRCLE), c.circles) << "kind " << int(c.kind);
        ASSERT_GE(out.list.Count(), 2);
        const auto lines = out.lines();
        EXPECT_TRUE(near(lines[0][0], Pt3D(0, 0, 0)));
        EXPECT_TRUE(near(lines[0][1], Pt3D(3, 4, 0)));
        EXPECT_EQ(out.at(0)->m_flags.pen.QryShowArrowStart(), 1);
        for (long i = 0; i < out.list.Count(); ++i) EXPECT_EQ(out.at(i)->LayerId(), 4);
    }
}

TEST_F(BalloonTest, CornerPointsCloseTheFramesRectangle)
{
    auto b = balloon(86, Pt3D(0, 0, 0), Pt3D(3, 4, 0), 0);
    Pt3D c[5];
    ASSERT_EQ(GetBalloonCornerPoints(*b, 0, c), 1);
    // The rectangle starts a third of the width beyond P1 and is 1 wide and 0.87 high, centred on
    // P1 in height. Corners 0 and 2 are diagonally opposite, and the fifth point repeats the
    // first.
    EXPECT_TRUE(near(c[0], Pt3D(3 + 1.0 / 3, 4 - 0.435, 0)));
    EXPECT_TRUE(near(c[2], Pt3D(3 + 4.0 / 3, 4 + 0.435, 0)));
    EXPECT_TRUE(near(c[4], c[0]));
}
