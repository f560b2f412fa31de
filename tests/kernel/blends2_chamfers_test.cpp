/*
 * Checks the chamfer calls below the feature level: ChamferSideValues, which turns a record's
 * values into side distances, and api_chamfer_edges and GEI_CornerChamfer, which change a body in
 * place. The distances come back in L as first side at start and end, then second side at start
 * and end. The geometric tests build a body with body(), which also numbers its faces and edges,
 * run a call and compare the volume and often the face ids with what is expected. The fixture owns
 * the bodies and deletes them after each test.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <cmath>

#include "blends2_support.h"

namespace {

class Blends2ChamferTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (BODY* b : m_bodies)
            api_del_entity(b);
    }
    BODY* body(const TopoDS_Shape& shape)
    {
        BODY* b = KERNEL_MakeBody(shape);
        m_bodies.push_back(b);
        // Ids on every face and edge, as a solid's body has them.
        std::vector<FACE*> faces;
        api_get_faces(b, faces);
        // One counter runs through the faces and then the edges, so no face shares an id with an
        // edge: a box gets 1 to 6 and 7 to 18.
        long id = 1;
        for (FACE* f : faces)
            GEI_SetId(f, id++);
        std::vector<EDGE*> edges;
        api_get_edges(b, edges);
        for (EDGE* e : edges)
            GEI_SetId(e, id++);
        return b;
    }
    static double volume(BODY* b)
    {
        // -1 is no possible volume, so a calculation that writes nothing shows up in the
        // comparison.
        double v = -1;
        ACISCalcVolume(b, &v);
        return v;
    }
    static bool valid(BODY* b) { return BRepCheck_Analyzer(KERNEL_Shape(b)).IsValid(); }
    std::vector<BODY*> m_bodies;
};

}  // namespace

TEST_F(Blends2ChamferTest, DistanceAngleRecordsGiveTheTangentSideAndRefuseTheEndAngles)
{
    struct Case {
        double angle;
        short ok;
        double first, second;
    } cases[] = {
        {45, 1, 1, 1},
        {60, 1, std::tan(M_PI / 3), 1},
        {120, 1, std::tan(M_PI / 6), 1},
        // The tangent of 90 degrees is unbounded and that of 0 (or of 180,
        // reflected to 90) gives no chamfer: refused.
        {0, 0, 0, 0},
        {90, 0, 0, 0},
        {180, 0, 0, 0},
        {-10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Method 0 of sub-type 175 reads a distance and an angle; the second side gets the
        // distance, the first the distance times the tangent. 60 degrees gives {1.732, 1.732, 1,
        // 1}; 120 is taken as 120 - 90 = 30 and gives 0.577 on the first side. L starts at -1 so
        // that a slot left unwritten is noticed.
        double values[4] = {1, c.angle, 0, 0}, L[4] = {-1, -1, -1, -1};
        ASSERT_EQ(ChamferSideValues(175, 0, values, 0, L), c.ok) << c.angle;
        if (!c.ok)
            continue;
        EXPECT_NEAR(L[0], c.first, 1e-12) << c.angle;
        EXPECT_NEAR(L[1], c.first, 1e-12) << c.angle;
        EXPECT_NEAR(L[2], c.second, 1e-12) << c.angle;
        EXPECT_NEAR(L[3], c.second, 1e-12) << c.angle;
    }
}

TEST_F(Blends2ChamferTest, StartAndEndAnglesActOnTheirOwnEndsOfTheEdge)
{
    // Start 60 degrees: c1 on the first side, c1 tan 60 on the second; end
    // 120 degrees: c3 tan 30 on the first side, c3 on the second.
    double values[4] = {1, 60, 2, 120}, L[4];
    // Method 40 reads a distance and angle for the start, then for the end. Here the 60 degrees
    // put the tangent on the second side and the 120 put it on the first, so L becomes {1, 1.155,
    // 1.732, 2}.
    ASSERT_EQ(ChamferSideValues(175, 40, values, 0, L), 1);
    EXPECT_NEAR(L[0], 1, 1e-12);
    EXPECT_NEAR(L[2], std::tan(M_PI / 3), 1e-12);
    EXPECT_NEAR(L[1], 2 * std::tan(M_PI / 6), 1e-12);
    EXPECT_NEAR(L[3], 2, 1e-12);
    // The end's 90 degrees refuses the whole call, although the start's pair is the one accepted
    // above.
    double bad[4] = {1, 60, 2, 90};
    EXPECT_EQ(ChamferSideValues(175, 40, bad, 0, L), 0);
}

TEST_F(Blends2ChamferTest, TheOtherMethodsAndTheFlipFlag)
{
    double L[4];
    double two[4] = {1, 3, 0, 0};
    ASSERT_EQ(ChamferSideValues(211, 20, two, 0, L), 1);
    EXPECT_EQ((std::vector<double>{L[0], L[1], L[2], L[3]}), (std::vector<double>{1, 1, 3, 3}));
    // The flip swaps the pairs of the two sides and leaves start and end as they are.
    ASSERT_EQ(ChamferSideValues(211, 20, two, 1, L), 1);
    EXPECT_EQ((std::vector<double>{L[0], L[1], L[2], L[3]}), (std::vector<double>{3, 3, 1, 1}));
    // Four different values show which input reaches which slot. Method 30 takes them as both
    // sides at the start, then both at the end, so the middle two change places in L. Sub-type 176
    // with method 0 reads a start and an end distance for both sides, and 211 only the first
    // value.
    double ends[4] = {1, 2, 3, 4};
    ASSERT_EQ(ChamferSideValues(176, 30, ends, 0, L), 1);
    EXPECT_EQ((std::vector<double>{L[0], L[1], L[2], L[3]}), (std::vector<double>{1, 3, 2, 4}));
    ASSERT_EQ(ChamferSideValues(176, 0, ends, 0, L), 1);
    EXPECT_EQ((std::vector<double>{L[0], L[1], L[2], L[3]}), (std::vector<double>{1, 2, 1, 2}));
    ASSERT_EQ(ChamferSideValues(211, 0, ends, 0, L), 1);
    EXPECT_EQ((std::vector<double>{L[0], L[1], L[2], L[3]}), (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(Blends2ChamferTest, TwoDistancesOnABoxEdgeCutAwayTheirTriangleAndKeepTheFaceIds)
{
    BODY* b = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::vector<long> before = faceIds(b);
    EDGE* edge = blends2EdgeBetween(b, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    ASSERT_NE(edge, nullptr);
    ASSERT_TRUE(api_chamfer_edges({edge}, 1, 3, nullptr).ok());
    // The triangle with legs 1 and 3, along the edge: 1 * 3 / 2 * 10 = 15.
    EXPECT_NEAR(volume(b), 1000 - 15, 1e-9);
    EXPECT_TRUE(valid(b));
    std::vector<long> after = faceIds(b);
    ASSERT_EQ(after.size(), 7u);
    for (long id : before)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
}

TEST_F(Blends2ChamferTest, OneDistanceOnTwoEdgesAndAFailureLeavesTheBodyAlone)
{
    BODY* b = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    EDGE* a = blends2EdgeBetween(b, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    EDGE* c = blends2EdgeBetween(b, Pt3D(0, 10, 0), Pt3D(10, 10, 0));
    // A second distance of -1 makes both sides use the first. The two edges lie diagonally
    // opposite, so their cuts of 2 * 2 / 2 * 10 = 20 do not overlap and simply add up.
    ASSERT_TRUE(api_chamfer_edges({a, c}, 2, -1, nullptr).ok());
    EXPECT_NEAR(volume(b), 1000 - 2 * 10 * 2, 1e-9);

    BODY* d = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::vector<long> ids = faceIds(d);
    EDGE* e = blends2EdgeBetween(d, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    // 11 is longer than the faces are wide, so the call fails; volume and ids then show that the
    // body was not left half changed.
    EXPECT_FALSE(api_chamfer_edges({e}, 11, -1, nullptr).ok());
    EXPECT_NEAR(volume(d), 1000, 1e-9);
    EXPECT_EQ(faceIds(d), ids);
}

TEST_F(Blends2ChamferTest, ACornerChamferCutsTheTriangleOffAConvexCorner)
{
    BODY* b = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::vector<long> before = faceIds(b);
    Pt3D corner(10, 10, 10);
    // The first edge ends at the corner, the others start or end there: the
    // distance is measured from the corner's end each time.
    std::vector<EDGE*> edges = {blends2EdgeBetween(b, Pt3D(0, 10, 10), corner), blends2EdgeBetween(b, Pt3D(10, 0, 10), corner),
                                blends2EdgeBetween(b, Pt3D(10, 10, 0), corner)};
    for (EDGE* e : edges)
        ASSERT_NE(e, nullptr);
    ASSERT_TRUE(GEI_CornerChamfer(b, edges, 1).ok());
    // The plane through the points 1 from the corner cuts off a pyramid of 1 * 1 * 1 / 6.
    EXPECT_NEAR(volume(b), 1000 - 1.0 / 6, 1e-9);
    EXPECT_TRUE(valid(b));
    std::vector<long> after = faceIds(b);
    EXPECT_EQ(after.size(), 7u);
    for (long id : before)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
}

TEST_F(Blends2ChamferTest, AnEdgeThatMissesTheCornerIsLeftOutNotPutAtTheOrigin)
{
    // A fourth edge far from the corner: the polygon stays the triangle at
    // the corner (an origin point in it would have cut a large wedge away).
    BODY* b = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    Pt3D corner(10, 10, 10);
    // The stray edge stands third, not last, so the edge after it must still be taken in for the
    // triangle to be complete.
    std::vector<EDGE*> edges = {blends2EdgeBetween(b, Pt3D(0, 10, 10), corner), blends2EdgeBetween(b, Pt3D(10, 0, 10), corner),
                                blends2EdgeBetween(b, Pt3D(0, 0, 0), Pt3D(10, 0, 0)),
                                blends2EdgeBetween(b, Pt3D(10, 10, 0), corner)};
    ASSERT_TRUE(GEI_CornerChamfer(b, edges, 1).ok());
    EXPECT_NEAR(volume(b), 1000 - 1.0 / 6, 1e-9);
}

TEST_F(Blends2ChamferTest, AConcaveCornerIsFilledIn)
{
    // A box with its upper octant cut away: three concave edges meet at (5, 5, 5).
    TopoDS_Shape notched =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 6, 6, 6).Shape())
            .Shape();
    // The cutter reaches from 5 to 11, past the box's outer faces, and takes 5 * 5 * 5 = 125 away.
    // At this inner corner the chamfer adds its pyramid of 1/6 instead of removing it.
    BODY* b = body(notched);
    Pt3D corner(5, 5, 5);
    std::vector<EDGE*> edges = {blends2EdgeBetween(b, corner, Pt3D(10, 5, 5)), blends2EdgeBetween(b, corner, Pt3D(5, 10, 5)),
                                blends2EdgeBetween(b, corner, Pt3D(5, 5, 10))};
    for (EDGE* e : edges)
        ASSERT_NE(e, nullptr);
    ASSERT_TRUE(GEI_CornerChamfer(b, edges, 1).ok());
    EXPECT_NEAR(volume(b), 1000 - 125 + 1.0 / 6, 1e-9);
    EXPECT_TRUE(valid(b));
}

TEST_F(Blends2ChamferTest, ACornerChamferNeedsACornerAndRoomOnEachEdge)
{
    BODY* b = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::vector<long> ids = faceIds(b);
    // Two disjoint edges share no corner.
    EXPECT_FALSE(GEI_CornerChamfer(b, {blends2EdgeBetween(b, Pt3D(0, 0, 0), Pt3D(10, 0, 0)),
                                       blends2EdgeBetween(b, Pt3D(0, 10, 10), Pt3D(10, 10, 10))},
                                   1)
                     .ok());
    Pt3D corner(10, 10, 10);
    std::vector<EDGE*> edges = {blends2EdgeBetween(b, Pt3D(0, 10, 10), corner), blends2EdgeBetween(b, Pt3D(10, 0, 10), corner),
                                blends2EdgeBetween(b, Pt3D(10, 10, 0), corner)};
    // A distance of 12 would put the points beyond the far ends of edges that are 10 long. The
    // checks after it cover both refused calls, as they ran on the same body.
    EXPECT_FALSE(GEI_CornerChamfer(b, edges, 12).ok());
    EXPECT_NEAR(volume(b), 1000, 1e-9);
    EXPECT_EQ(faceIds(b), ids);
}
