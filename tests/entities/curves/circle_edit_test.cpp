// The circle's curve operations: projection, breaking, offsetting,
// trimming, length, projection onto planes and tangent points.
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "circle_test_support.h"
#include "entities/core/entity_list.h"

namespace {

// One projection and its expected answers. result is what ProjectPoint returns: 1 when the foot
// lies on the curve, 0 when the foot had to be moved to an end. tangent has length 1; a derivative
// by t would be pi/2 long on the quarter arc.
struct ProjectCase {
    const char* name;
    bool full;
    short extend;
    Pt3D point;
    short result;
    Pt3D foot;
    double t;
    Pt3D tangent;
};

TEST_F(CircleTest, ProjectionOntoCirclesAndArcs)
{
    const double h = std::sqrt(0.5);
    // The quarter arc spans 90 degrees, so t is the angle from the start divided by 90. The point
    // at 180 degrees gives t = 2 when extension is on. Without extension the nearer end wins:
    // (0.5, -1) is about 63 degrees before the start and 153 past the end, so it goes to t = 0.
    // The z of 5 in the first row drops out because the foot lies in the circle's plane.
    const ProjectCase cases[] = {
        {"on a quarter arc", false, 0, {2, 2, 5}, 1, {h, h, 0}, 0.5, {-h, h, 0}},
        {"beyond the end", false, 0, {-1, 0.1, 0}, 0, {0, 1, 0}, 1, {-1, 0, 0}},
        {"before the start", false, 0, {0.5, -1, 0}, 0, {1, 0, 0}, 0, {0, 1, 0}},
        {"beyond the end, extended", false, 1, {-1, 0, 0}, 1, {-1, 0, 0}, 2, {0, -1, 0}},
        {"full circle", true, 0, {0, -3, 0}, 1, {0, -1, 0}, 0.75, {1, 0, 0}},
        // The centre gets a point of the circle, not one off it.
        {"the centre", true, 0, {0, 0, 0}, 1, {1, 0, 0}, 0, {0, 1, 0}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CircleClass> circle =
            c.full ? std::make_unique<CircleClass>(Pt3D(), 1.0) : centreArc(1, 0, 90);
        Pt3D foot, tangent;
        // Starts at a value that no row expects, so an output left unwritten cannot pass for the
        // valid parameter 0.
        double t = -1;
        EXPECT_EQ(circle->ProjectPoint(c.extend, c.point, &foot, &tangent, &t), c.result);
        EXPECT_TRUE(near(foot, c.foot, 1e-9));
        EXPECT_NEAR(t, c.t, 1e-9);
        EXPECT_TRUE(near(tangent, c.tangent, 1e-9));
    }
    // A full circle starting at 90 degrees still gives parameters in [0, 1).
    auto late = centreArc(1, 90, 450);
    double t = -1;
    // The point lies just below the x axis, at about 359.4 degrees, inside the sweep from 90 to
    // 450. Null is passed for foot and tangent, so a caller may ask for the parameter alone.
    EXPECT_EQ(late->ProjectPoint(0, {1, -0.01, 0}, nullptr, nullptr, &t), 1);
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1);
}

TEST_F(CircleTest, BreakingAFullCircleAtAParameterGivesTwoHalves)
{
    EntListClass doc;
    // The break puts its pieces into the list that thelist points to, so a list must be set before
    // EntBreak is called.
    thelist = &doc;
    CircleClass c(Pt3D(), 1.0);
    c.m_flags.pen.SetLineStyle(3);
    // Parameter 0.5 is the point (-1, 0, 0). The piece named first runs from there through (0, -1,
    // 0) to the circle's own start, and second runs from that start through (0, 1, 0) back to the
    // break. So first covers parameters 0.5 to 1 and second covers 0 to 0.5.
    c.EntBreak(0, 0.5, Pt3D());
    auto* first = dynamic_cast<CircleClass*>(EntList.first);
    auto* second = dynamic_cast<CircleClass*>(EntList.second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(near(first->StartPt(), {-1, 0, 0}, 1e-9));
    EXPECT_TRUE(near(first->GetPts(1), {0, -1, 0}, 1e-9));
    EXPECT_TRUE(near(first->EndPt(), {1, 0, 0}, 1e-9));
    EXPECT_TRUE(near(second->GetPts(1), {0, 1, 0}, 1e-9));
    EXPECT_TRUE(near(second->EndPt(), {-1, 0, 0}, 1e-9));
    EXPECT_NEAR(first->Angle(), 180, 1e-7);
    // The pieces inherit the pen of the circle they came from.
    EXPECT_EQ(first->m_flags.pen.GetLineStyle(), 3);
    EXPECT_EQ(doc.GetFirstData(), first);
    EXPECT_EQ(doc.GetLastData(), second);
    // Outside [0, 1] nothing is made and the pair is cleared.
    c.EntBreak(0, 1.5, Pt3D());
    EXPECT_EQ(EntList.first, nullptr);
    EXPECT_EQ(EntList.second, nullptr);
    // doc is local to this test, so the global pointer must not outlive it.
    thelist = nullptr;
}

// Copies the addresses out of the list in list order. The cast is not checked at run time, so the
// list may hold nothing but circles. Ownership does not move: the pieces still have to be freed.
std::vector<CircleClass*> piecesOf(qozList& list)
{
    std::vector<CircleClass*> out;
    for (long i = 0; i < list.Count(); ++i)
        out.push_back(static_cast<CircleClass*>(list.Data(i)));
    return out;
}

// Deletes the pieces but leaves their addresses in the list, so no entry may be used after this
// call.
void freePieces(qozList& list)
{
    for (CircleClass* p : piecesOf(list))
        delete p;
}

TEST_F(CircleTest, BreakingAtPoints)
{
    // pieces holds the expected start and end of each piece in order; an empty list means that
    // Break makes none. One point cannot divide a closed circle, while two points give two arcs,
    // the second running on through the circle's start. A point at an arc's end yields the whole
    // arc once, with no second piece of zero length.
    struct Case {
        const char* name;
        bool full;
        std::vector<Pt3D> points;
        std::vector<std::pair<Pt3D, Pt3D>> pieces;
    } cases[] = {
        {"full circle, one point", true, {{0, 1, 0}}, {}},
        {"full circle, two points",
         true,
         {{0, 1, 0}, {0, -1, 0}},
         {{{0, 1, 0}, {0, -1, 0}}, {{0, -1, 0}, {0, 1, 0}}}},
        {"arc, middle point",
         false,
         {{std::sqrt(0.5), std::sqrt(0.5), 0}},
         {{{1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}},
          {{std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}}}},
        {"arc, its end", false, {{0, 1, 0}}, {{{1, 0, 0}, {0, 1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CircleClass> circle =
            c.full ? std::make_unique<CircleClass>(Pt3D(), 1.0) : centreArc(1, 0, 90);
        qozList pieces;
        // Break takes a pointer to points it could change, and the table is const, so it gets a
        // copy.
        std::vector<Pt3D> points = c.points;
        circle->Break(points.data(), static_cast<long>(points.size()), &pieces);
        std::vector<CircleClass*> got = piecesOf(pieces);
        // The loop below indexes the expected pieces by the same i, so the counts must agree
        // before it starts.
        ASSERT_EQ(got.size(), c.pieces.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->SubKind(), 6);
            EXPECT_TRUE(near(got[i]->StartPt(), c.pieces[i].first, 1e-9));
            EXPECT_TRUE(near(got[i]->EndPt(), c.pieces[i].second, 1e-9));
        }
        freePieces(pieces);
    }
}

TEST_F(CircleTest, OffsetsByModeAndSide)
{
    // Mode 3 adds the distance when the side point is outside and subtracts it when inside: 5 + 2
    // = 7 and 5 - 2 = 3. Going past the centre gives the absolute value, |5 - 8| = 3, and exactly
    // 0 gives no circle. Mode 1 takes the radius from the side point's distance to the centre, 8,
    // and ignores the 99.
    struct Case {
        const char* name;
        short mode;
        double distance;
        Pt3D side;
        double radius; // 0: no circle
    } cases[] = {
        {"mode 3 outside", 3, 2, {9, 0, 0}, 7},
        {"mode 3 inside", 3, 2, {1, 0, 0}, 3},
        {"mode 3 inside past the centre", 3, 8, {1, 0, 0}, 3},
        {"mode 1 through the side point", 1, 99, {0, 8, 0}, 8},
        {"mode 3 down to nothing", 3, 5, {1, 0, 0}, 0},
    };
    // A pen style that the source circle was not given shows that the offset curve takes the
    // current pen.
    ENT_State().linePen.SetLineStyle(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleClass circle(Pt3D(), 5.0);
        std::unique_ptr<CurveClass> made(circle.Offset(c.mode, 0, c.distance, Pt3D(0, 0, 1), c.side));
        if (c.radius == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        auto* off = dynamic_cast<CircleClass*>(made.get());
        ASSERT_NE(off, nullptr);
        EXPECT_NEAR(off->Radius(), c.radius, 1e-9);
        // The definition points must agree with the radius field, since a later regeneration
        // derives the radius from them.
        EXPECT_NEAR(gap(off->GetPts(1), off->GetPts(0)), c.radius, 1e-9);
        EXPECT_TRUE(near(off->Center(), {0, 0, 0}));
        EXPECT_EQ(off->m_flags.pen.GetLineStyle(), 4);
        EXPECT_EQ(circle.Radius(), 5);
    }
    ENT_State().linePen = kxLineFont();
    // The copy takes the display options of new entities, not the circle's.
    CircleClass shown(Pt3D(), 5.0);
    shown.m_flags.displayFlags = DISPLAY_ShowPoints | DISPLAY_ShowCurvature;
    for (short show : {0, 1}) {
        ENT_State().showPoints = show;
        std::unique_ptr<CurveClass> off(shown.Offset(3, 0, 1, Pt3D(0, 0, 1), Pt3D(9, 0, 0)));
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(off->m_flags.displayFlags, show ? DISPLAY_ShowPoints : 0);
    }
    ENT_State().showPoints = 0;
    // Every sub-kind keeps its centre.
    std::vector<std::unique_ptr<CircleClass>> kinds;
    kinds.push_back(centreArc(2, 0, 90));
    kinds.push_back(arcThrough({2, 0, 0}, {0, 2, 0}, {-2, 0, 0}));
    CircleClass* seven = new CircleClass();
    seven->m_flags.SetSubType(7);
    // The centre of this sub-kind is the midpoint of its two points, so both have to move. Moving
    // one of them to (3, 0, 0) alone would shift the centre to (0.5, 0, 0).
    Pt3D ends[2] = {{-2, 0, 0}, {2, 0, 0}};
    seven->AssignPts(ends, 2);
    seven->Regen();
    kinds.emplace_back(seven);
    for (auto& k : kinds) {
        SCOPED_TRACE(int(k->SubKind()));
        // The argument is the new radius, not a distance to add: each circle has radius 2 and ends
        // at 3, not 5. The entity itself is changed.
        EXPECT_EQ(OffsetByRadius(k.get(), 3), 1);
        EXPECT_NEAR(k->Radius(), 3, 1e-9);
        EXPECT_TRUE(near(k->Center(), {0, 0, 0}, 1e-9));
    }
}

TEST_F(CircleTest, TrimmingEnds)
{
    // A tangent arc keeps its handle length and puts it along the tangent.
    auto arc10 = tangentArc({1, 0, 0}, {1, 2, 0}, {-1, 0, 0});
    CircleClass& tangent = *arc10;
    // The last argument picks the end: 1 the start, 2 the end. (0, 5, 0) projects to (0, 1, 0),
    // where the tangent is (-1, 0, 0). The handle was 2 long, so it lands at (0, 1, 0) + 2 * (-1,
    // 0, 0) = (-2, 1, 0).
    EXPECT_EQ(tangent.TrimCurve({0, 5, 0}, 1), 1);
    EXPECT_TRUE(near(tangent.GetPts(0), {0, 1, 0}, 1e-9));
    EXPECT_TRUE(near(tangent.GetPts(1), {-2, 1, 0}, 1e-9));
    EXPECT_TRUE(near(tangent.Center(), {0, 0, 0}, 1e-9));
    EXPECT_EQ(tangent.TrimCurve({0, -5, 0}, 2), 1);
    EXPECT_TRUE(near(tangent.GetPts(2), {0, -1, 0}, 1e-9));
    EXPECT_TRUE(near(tangent.GetPts(1), {-2, 1, 0}, 1e-9)); // the start tangent stays

    auto arc = centreArc(1, 0, 90);
    // The target is off the circle, and only its direction from the centre counts: (1, 1, 0) is at
    // 45 degrees, so the sweep falls from 90 to 45.
    EXPECT_EQ(arc->TrimCurve(Pt3D(1, 1, 0), 2), 1);
    EXPECT_NEAR(arc->Angle(), 45, 1e-7);
    // Nothing to trim on a full circle: reported as not trimmed.
    CircleClass full(Pt3D(), 1.0);
    EXPECT_EQ(full.TrimCurve({0, 1, 0}, 1), 0);
    Pt3D sweepPts[2] = {{0, 0, 0}, {1, 0, 0}};
    std::unique_ptr<CircleClass> five(CIRCLE_Create2PtAngle(sweepPts, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90, 2));
    // An arc of centre, start and sweep is refused as well, although it is not a full circle.
    EXPECT_EQ(five->TrimCurve({0, 1, 0}, 2), 0);
}

TEST_F(CircleTest, LengthsAndPoints)
{
    auto arc = centreArc(2, 0, 90);
    // Length is radius times sweep in radians: 2 * pi / 2 = pi for the whole arc and half of that
    // from 0.5 to 1.
    EXPECT_NEAR(arc->GetCurveLength(0, 1), M_PI, 1e-12);
    EXPECT_NEAR(arc->GetCurveLength(0.5, 1), M_PI / 2, 1e-12);
    CircleClass full(Pt3D(), 1.0);
    EXPECT_NEAR(full.GetCurveLength(0, 1), 2 * M_PI, 1e-12);
    // The analytic points agree with the kernel edge's.
    EDGE* edge = GEI_GetEdge(arc.get());
    ASSERT_NE(edge, nullptr);
    for (double t : {0.0, 0.3, 1.0}) {
        Pt3D p;
        arc->CalcOnePoint(1, t, &p, nullptr);
        EXPECT_LT(edgePoint(edge, t).Distance(KERNEL_Pnt(p)), 1e-9);
    }
}

TEST_F(CircleTest, ProjectionOntoPlanes)
{
    CircleClass c(Pt3D(0, 0, 2), 3.0);
    // A parallel plane: the same circle, moved.
    std::unique_ptr<CurveClass> flat(c.ProjectCurve({0, 0, -1}, {0, 0, 1}, 0));
    auto* moved = dynamic_cast<CircleClass*>(flat.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(near(moved->Center(), {0, 0, -1}, 1e-12));
    EXPECT_NEAR(moved->Radius(), 3, 1e-12);
    // On edge: a line of length 2R.
    std::unique_ptr<CurveClass> edgeOn(c.ProjectCurve({0, 0, 0}, {0, 1, 0}, 0));
    ASSERT_NE(edgeOn, nullptr);
    EXPECT_EQ(edgeOn->m_flags.type, ENT_LINE);
    EXPECT_NEAR(gap(edgeOn->GetPts(0), edgeOn->GetPts(1)), 6, 1e-12);
    EXPECT_NEAR(edgeOn->GetPts(0).y, 0, 1e-12);
    // Axis snapping.
    EXPECT_TRUE(near(CheckTolerance({0.999995, 0.003, 0}), {1, 0, 0}, 0));
    EXPECT_TRUE(near(CheckTolerance({0, -0.999995, 0.003}), {0, -1, 0}, 0));
    EXPECT_TRUE(near(CheckTolerance({0.6, 0.8, 0}), {0.6, 0.8, 0}, 0));
}

TEST_F(CircleTest, TangentPointsFromAPoint)
{
    CircleClass full(Pt3D(), 1.0);
    Pt3D pts[2];
    short n = -1;
    // No tangent can be drawn from a point inside the circle. The count must be written as 0 even
    // then, replacing the -1 that n starts with.
    EXPECT_EQ(full.TangentPoints({0.5, 0, 0}, pts, &n), 0);
    EXPECT_EQ(n, 0);
    // The touching points from distance d have x = r * r / d, here 1 / 2, with y of about 0.866
    // either way.
    EXPECT_EQ(full.TangentPoints({2, 0, 0}, pts, &n), 2);
    EXPECT_EQ(n, 2);
    for (const Pt3D& p : pts) {
        EXPECT_NEAR(gap(p, {0, 0, 0}), 1, 1e-12);
        EXPECT_NEAR(p.x, 0.5, 1e-12); // (p - c) . (p - from) = 0
    }
    // An upper quarter arc keeps only the upper touching point.
    auto arc = centreArc(1, 0, 90);
    // The touching points lie at 60 and 300 degrees, and the arc spans 0 to 90. The one that
    // remains is stored at index 0.
    EXPECT_EQ(arc->TangentPoints({2, 0, 0}, pts, &n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_GT(pts[0].y, 0);
}

} // namespace
