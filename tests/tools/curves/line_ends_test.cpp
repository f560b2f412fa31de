// Tangent and perpendicular ends of the rubber-band line: the decision, the
// one-ended and two-ended solves and the choice among tangent points.
#include "tools/curves/line_ends.h"

#include <cmath>
#include <memory>
#include <vector>

#include "curve_tool_fixture.h"
#include "display/view.h"

namespace linetool_testing {
namespace {

// Lends the tests raw pointers to curves it owns. They stay valid until TearDown, even when the
// vector grows, because growing moves the unique_ptrs and not the curves.
class LineToolEndsTest : public LineToolBase {
protected:
    // The curves go while the hooks that freed their snap caches are there.
    void TearDown() override
    {
        owned.clear();
        LineToolBase::TearDown();
    }
    CircleClass* circle(const Pt3D& centre, double r)
    {
        owned.emplace_back(new CircleClass(centre, r));
        return static_cast<CircleClass*>(owned.back().get());
    }
    LineClass* line(const Pt3D& a, const Pt3D& b)
    {
        owned.emplace_back(new LineClass(a, b));
        return static_cast<LineClass*>(owned.back().get());
    }
    // The solves take the cursor in window coordinates, so the tests turn a model point into
    // pixels of the current view.
    static void windowOf(const Pt3D& p, short* h, short* v) { curview->ModToWin(p, h, v); }

    std::vector<std::unique_ptr<EntData>> owned;
};

TEST_F(LineToolEndsTest, TheDragDirectionDecidesTangentOrPerpendicular)
{
    CircleClass* c = circle(Pt3D(100, 100, 0), 20);
    LineClass* l = line(Pt3D(100, 200, 0), Pt3D(200, 200, 0));
    // At (120, 100) the circle's tangent is vertical: the drag (3, 30) runs nearly along it and
    // (40, 5) nearly along the radius. On the horizontal line, (30, 5) runs along and (2, 40)
    // across.
    const struct {
        const char* name;
        CurveClass* curve;
        Pt3D start, cursor;
        short kind;
    } cases[] = {
        {"along a circle's tangent", c, Pt3D(120, 100, 0), Pt3D(123, 130, 0), LINEEND_Tangent},
        {"across a circle", c, Pt3D(120, 100, 0), Pt3D(160, 105, 0), LINEEND_Perpendicular},
        {"along a line stays plain", l, Pt3D(150, 200, 0), Pt3D(180, 205, 0), LINEEND_Plain},
        {"across a line", l, Pt3D(150, 200, 0), Pt3D(152, 240, 0), LINEEND_Perpendicular},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The call takes the cursor by pointer and the table is const, so it gets a copy.
        Pt3D cursor = k.cursor;
        EXPECT_EQ(SetTangentOrPerp(k.curve, k.start, &cursor), k.kind);
    }
}

TEST_F(LineToolEndsTest, ThePlainStartMakesTheEndTouchTheCircleNearTheCursor)
{
    CircleClass* c = circle(Pt3D(100, 100, 0), 20);
    EvtData start, end;
    start.point = Pt3D(140, 100, 0);
    start.kind = LINEEND_Plain;
    // The tangent points from (140, 100): x = 100 + 400 / 40, y = 100 +- sqrt(300).
    const Pt3D expected(110, 100 + std::sqrt(300.0), 0);
    // The end starts one unit off in x and y, so the test passes only if the solve moves it.
    end.point = expected + Pt3D(1, 1, 0);
    end.kind = LINEEND_Tangent;
    end.curve = c;
    short h = 0, v = 0;
    // The cursor decides between the two tangent points, (110, 117.3) and (110, 82.7). Putting it
    // on the upper one makes that the wanted answer.
    windowOf(expected, &h, &v);
    TangentPerpPt(&start, &end, h, v);
    EXPECT_EQ(end.kind, LINEEND_Tangent);
    expectPoint(end.point, expected, "the upper tangent point, the one near the cursor");
    expectPoint(start.point, Pt3D(140, 100, 0), "the start stays");
}

TEST_F(LineToolEndsTest, ATangentPointOutsideTheHitRadiusLeavesThePlainLine)
{
    CircleClass* c = circle(Pt3D(100, 100, 0), 20);
    EvtData start, end;
    start.point = Pt3D(140, 100, 0);
    start.kind = LINEEND_Plain;
    // The nearer tangent point, about (110, 117.3), is some 44 units from this cursor, too far to
    // be taken.
    end.point = Pt3D(100, 160, 0);
    end.kind = LINEEND_Tangent;
    end.curve = c;
    short h = 0, v = 0;
    windowOf(end.point, &h, &v);
    TangentPerpPt(&start, &end, h, v);
    expectPoint(end.point, Pt3D(100, 160, 0), "the end stays at the cursor");
}

TEST_F(LineToolEndsTest, APerpendicularFootBeyondAnArcIsItsEndPoint)
{
    // A quarter arc from (120, 100) at angle 0 to (100, 120) at 90 degrees.
    owned.emplace_back(new CircleClass(Pt3D(100, 100, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 20, 0, 90));
    auto* arc = static_cast<CircleClass*>(owned.back().get());
    EvtData start, end;
    // Below the arc's start (angle 0): the foot would lie at about -80 degrees.
    start.point = Pt3D(105, 60, 0);
    start.kind = LINEEND_Plain;
    end.point = Pt3D(121, 99, 0);
    end.kind = LINEEND_Perpendicular;
    end.curve = arc;
    short h = 0, v = 0;
    windowOf(Pt3D(120, 100, 0), &h, &v);
    TangentPerpPt(&start, &end, h, v);
    expectPoint(end.point, Pt3D(120, 100, 0), "the arc's start point");
}

// Equal radii put the upper common tangent at y = 120, touching the circles at x = 100 and x =
// 200. Both ends start 3 units away from those points, so the solve has to move the two of them.
TEST_F(LineToolEndsTest, ALineTangentToTwoCirclesConverges)
{
    CircleClass* left = circle(Pt3D(100, 100, 0), 20);
    CircleClass* right = circle(Pt3D(200, 100, 0), 20);
    EvtData start, end;
    start.point = Pt3D(103, 120, 0);
    start.kind = LINEEND_Tangent;
    start.curve = left;
    end.point = Pt3D(197, 120, 0);
    end.kind = LINEEND_Tangent;
    end.curve = right;
    short h = 0, v = 0;
    windowOf(Pt3D(200, 120, 0), &h, &v);
    TangentPerpBoth(&start, &end, h, v);
    EXPECT_NEAR(start.point.x, 100, 1e-3);
    EXPECT_NEAR(start.point.y, 120, 1e-3);
    EXPECT_NEAR(end.point.x, 200, 1e-3);
    EXPECT_NEAR(end.point.y, 120, 1e-3);
}

// The two-ended solve used unclamped feet, so an end could leave the arc;
// it now stays on it, as in the one-ended solve.
TEST_F(LineToolEndsTest, TheTwoEndedSolveKeepsAPerpendicularEndOnTheArc)
{
    LineClass* base = line(Pt3D(0, 0, 0), Pt3D(200, 0, 0));
    owned.emplace_back(new CircleClass(Pt3D(100, 100, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 20, 0, 90));
    auto* arc = static_cast<CircleClass*>(owned.back().get());
    EvtData start, end;
    // From (150, 0) the line through the centre (100, 100) meets the full circle at about -63 and
    // 117 degrees, both off the arc. The end is therefore held at the arc's start, and the other
    // end drops from there to (120, 0).
    start.point = Pt3D(150, 0, 0);
    start.kind = LINEEND_Perpendicular;
    start.curve = base;
    end.point = Pt3D(121, 99, 0);
    end.kind = LINEEND_Perpendicular;
    end.curve = arc;
    short h = 0, v = 0;
    windowOf(Pt3D(120, 100, 0), &h, &v);
    TangentPerpBoth(&start, &end, h, v);
    expectPoint(end.point, Pt3D(120, 100, 0), "the arc's start point, not a point of its circle beyond it");
    expectPoint(start.point, Pt3D(120, 0, 0), "the foot of that end on the line");
}

TEST_F(LineToolEndsTest, TheNearestCandidateWinsAndWithNoneTheNearerEnd)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The distances from the origin are about 7.07, 1.41 and 1.41; the repeated point checks that
    // a tie still gives that point.
    Pt3D candidates[3] = {Pt3D(5, 5, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    expectPoint(FindBestTangent(Pt3D(0, 0, 0), candidates, 3, l), Pt3D(1, 1, 0), "nearest");
    // A count of 0 says there are no candidates; the array has one element because C++ allows no
    // empty ones. From (8, 1) the end (10, 0) is about 2.2 away and (0, 0) about 8.1.
    Pt3D none[1];
    expectPoint(FindBestTangent(Pt3D(8, 1, 0), none, 0, l), Pt3D(10, 0, 0), "the nearer end");
    expectPoint(FindBestTangent(Pt3D(2, 1, 0), none, 0, l), Pt3D(0, 0, 0), "the nearer end");
}

} // namespace
} // namespace linetool_testing
