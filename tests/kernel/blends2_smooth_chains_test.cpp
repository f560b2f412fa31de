/*
 * Checks the helpers that follow smooth edges and take rounds and holes off a body.
 * EdgeIsTangentLine judges one edge, GetSmoothEdges and GEI_GetSmoothEdges collect the edges that
 * continue one, and AFR_FindCylinder, IsClosedHole and AFR_FindTangentFace sort out faces.
 * AFR_RemoveFace takes a single face away, while GEI_BuildAFRInfo strips a whole solid and changes
 * its sub-type. The tests need faces that meet at a known angle, so the fixture builds kinked
 * slabs and boxes with rounded upright edges.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <set>

#include "base/qoz_list.h"
#include "blends2_support.h"

namespace {

class Blends2SmoothChainTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (BODY* b : m_bodies)
            api_del_entity(b);
    }
    BODY* body(const TopoDS_Shape& shape)
    {
        m_bodies.push_back(KERNEL_MakeBody(shape));
        return m_bodies.back();
    }
    // A slab 5 high over the outline (0,0) (10,0) (20, 10 tan a) (20,-5)
    // (0,-5): its two upper side faces meet at the vertical edge through
    // (10, 0) with normals a degrees apart.
    static TopoDS_Shape kinkedSlab(double degrees)
    {
        double a = degrees * M_PI / 180;
        BRepBuilderAPI_MakePolygon outline;
        outline.Add(gp_Pnt(0, 0, 0));
        outline.Add(gp_Pnt(10, 0, 0));
        // At 2.5 degrees this corner lies at y = 10 * 0.0437 = 0.437, which gives the kink at x =
        // 10.
        outline.Add(gp_Pnt(20, 10 * std::tan(a), 0));
        outline.Add(gp_Pnt(20, -5, 0));
        outline.Add(gp_Pnt(0, -5, 0));
        outline.Close();
        return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
    }
    static TopoDS_Shape boxWithRoundedVerticals(double r)
    {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
        BRepFilletAPI_MakeFillet fillet(box);
        // The explorer meets each edge once per adjacent face, so a vertical edge, known by ends
        // with equal x and y, is passed to Add twice with the same radius.
        for (TopExp_Explorer x(box, TopAbs_EDGE); x.More(); x.Next()) {
            TopoDS_Vertex a, b;
            TopExp::Vertices(TopoDS::Edge(x.Current()), a, b);
            gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
            if (std::fabs(pa.X() - pb.X()) < 1e-9 && std::fabs(pa.Y() - pb.Y()) < 1e-9)
                fillet.Add(r, TopoDS::Edge(x.Current()));
        }
        return fillet.Shape();
    }
    static double volume(BODY* b)
    {
        double v = -1;
        ACISCalcVolume(b, &v);
        return v;
    }
    static int countOfKind(BODY* b, GeomAbs_SurfaceType kind)
    {
        std::vector<FACE*> faces;
        api_get_faces(b, faces);
        int n = 0;
        for (FACE* f : faces)
            n += BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).GetType() == kind;
        return n;
    }
    std::vector<BODY*> m_bodies;
};

}  // namespace

TEST_F(Blends2SmoothChainTest, FacesAtTwoAndAHalfDegreesMakeATangentLineAtThreeTheyDoNot)
{
    // The limit lies between 2.5 and 3 degrees; 0.5 and 45 stand for the clear cases on either
    // side.
    for (auto [degrees, tangent] : {std::pair{2.5, 1}, std::pair{3.0, 0}, std::pair{0.5, 1}, std::pair{45.0, 0}}) {
        BODY* b = body(kinkedSlab(degrees));
        EDGE* edge = blends2EdgeBetween(b, Pt3D(10, 0, 0), Pt3D(10, 0, 5));
        ASSERT_NE(edge, nullptr) << degrees;
        EXPECT_EQ(EdgeIsTangentLine(edge), tangent) << degrees;
    }
}

TEST_F(Blends2SmoothChainTest, AThroughHoleWallIsAClosedHoleAHalfCylinderIsNot)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The drill runs from z = -1 to 11, through both faces, and leaves a full wall. The second
    // cylinder has its axis in the top face, so only its lower half cuts and the wall stays open.
    BODY* drilled = body(BRepAlgoAPI_Cut(box, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape()).Shape());
    BODY* grooved = body(BRepAlgoAPI_Cut(box, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, 5, 10), gp_Dir(1, 0, 0)), 2, 12).Shape()).Shape());
    for (auto [b, closed] : {std::pair{drilled, 1}, std::pair{grooved, 0}}) {
        std::vector<FACE*> faces;
        api_get_faces(b, faces);
        int cylinders = 0;
        for (FACE* f : faces) {
            Pt3D base, top;
            double radius = 0;
            if (!AFR_FindCylinder(f, base, top, radius))
                continue;
            cylinders++;
            EXPECT_NEAR(radius, 2, 1e-12);
            // The two points are 1 apart although the wall is 10 long, so they give the direction
            // of the axis and not the ends of the wall.
            EXPECT_NEAR((top - base).length(), 1, 1e-12);
            EXPECT_EQ(IsClosedHole(f), closed);
        }
        // Without this count the checks in the loop would pass unnoticed if no cylinder was found.
        EXPECT_EQ(cylinders, 1);
    }
}

TEST_F(Blends2SmoothChainTest, TheOwnChainWalkGoesOnFromTheStartEdgeInItsOwnSense)
{
    BODY* b = body(boxWithRoundedVerticals(2));
    // The rounds of radius 2 shorten the top edge, which now runs from x = 2 to 8.
    EDGE* start = blends2EdgeBetween(b, Pt3D(2, 0, 10), Pt3D(8, 0, 10));
    ASSERT_NE(start, nullptr);
    std::vector<EDGE*> chain;
    GetSmoothEdges(b, start, chain);
    // The walk follows the edges' own senses (head to tail), so it goes on
    // as far as they run round the top one way: at least onto the round.
    ASSERT_GE(chain.size(), 2u);
    // The top outline has four straight edges and four arcs, so a chain of more than 8 would have
    // left it or gone round again.
    ASSERT_LE(chain.size(), 8u);
    EXPECT_EQ(chain[0], start);
    EXPECT_EQ(std::set<EDGE*>(chain.begin(), chain.end()).size(), chain.size());
    // A vertical edge at a sharp corner of a plain box continues nothing.
    BODY* plain = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // The chain still holds the edges of the rounded box; a size of 1 shows that the call starts
    // the list afresh.
    GetSmoothEdges(plain, blends2EdgeBetween(plain, Pt3D(0, 0, 10), Pt3D(10, 0, 10)), chain);
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_EQ(EdgeCount(plain), 12);
    // Length does not matter, only direction: a vector twice as long passes, the opposite one
    // fails, and a slant of 1e-5 is already too much.
    EXPECT_EQ(same_direction(Pt3D(1, 0, 0), Pt3D(2, 0, 0)), 1);
    EXPECT_EQ(same_direction(Pt3D(1, 0, 0), Pt3D(-1, 0, 0)), 0);
    EXPECT_EQ(same_direction(Pt3D(1, 0, 0), Pt3D(1, 1e-5, 0)), 0);
}

TEST_F(Blends2SmoothChainTest, TheTangentFaceHasTwoTangentEdgesAndARoundsRemovalGivesItsCornerBack)
{
    BODY* b = body(boxWithRoundedVerticals(2));
    std::vector<FACE*> faces;
    api_get_faces(b, faces);
    // The first face with exactly two tangent edges: a side between two rounds.
    FACE* t = AFR_FindTangentFace(faces, 0);
    ASSERT_NE(t, nullptr);
    std::vector<EDGE*> edges;
    api_get_edges(t, edges);
    int tangent = 0;
    // A flat side meets the round at its left and the one at its right along one tangent edge
    // each; its top and bottom edges are sharp and add 0.
    for (EDGE* e : edges)
        tangent += EdgeIsTangentLine(e);
    EXPECT_EQ(tangent, 2);
    FACE* round = nullptr;
    for (FACE* f : faces) {
        Pt3D base, top;
        double radius;
        if (!round && AFR_FindCylinder(f, base, top, radius))
            round = f;
    }
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(IsClosedHole(round), 0);
    double before = volume(b);
    ASSERT_EQ(AFR_RemoveFace(round), 1);
    // Filling the corner adds the 2 by 2 square less a quarter circle of radius 2, along a height
    // of 10: 40 - 31.42 = 8.58.
    EXPECT_NEAR(volume(b) - before, 4 * 10 - M_PI * 10, 1e-6);
    EXPECT_EQ(countOfKind(b, GeomAbs_Cylinder), 3);
    // A plain box has no tangent face.
    BODY* plain = body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    api_get_faces(plain, faces);
    EXPECT_EQ(AFR_FindTangentFace(faces, 1), nullptr);
}

TEST_F(Blends2SmoothChainTest, TheRemovalStripsRoundsAndHolesAndLeavesAPlainSolid)
{
    TopoDS_Shape rounded = boxWithRoundedVerticals(2);
    TopoDS_Shape drilled =
        BRepAlgoAPI_Cut(rounded, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 1, 12).Shape()).Shape();
    TestEntity solid(ENT_SOLID);
    solid.m_flags.SetSubType(210);
    GEI_AssignBody(&solid, KERNEL_MakeBody(drilled), 0);
    int repaints = 0;
    // The lambda below captures nothing, so it reaches the local count through a static pointer.
    static int* counter = nullptr;
    counter = &repaints;
    KERNEL_DisplayUpcalls().repaintCurrentView = [] { ++*counter; };
    EXPECT_EQ(GEI_BuildAFRInfo(&solid), 1);
    // Taken out again before the test ends: the upcall would otherwise stay set, and the pointer
    // would lead to a local that is gone.
    KERNEL_DisplayUpcalls().repaintCurrentView = nullptr;
    EXPECT_NEAR(volume(KERNEL_EntityBody(&solid)), 1000, 1e-6);
    EXPECT_EQ(countOfKind(KERNEL_EntityBody(&solid), GeomAbs_Cylinder), 0);
    EXPECT_EQ(solid.m_flags.subType, 16);
    // Five repaints match the four rounds and the one hole that were removed.
    EXPECT_EQ(repaints, 5);

    TestEntity plain(ENT_SOLID);
    plain.m_flags.SetSubType(120);
    GEI_AssignBody(&plain, KERNEL_MakeBody(BRepPrimAPI_MakeBox(10, 10, 10).Shape()), 0);
    // With nothing to strip the call returns 0 and the sub-type stays at 120, where the stripped
    // solid ended at 16.
    EXPECT_EQ(GEI_BuildAFRInfo(&plain), 0);
    EXPECT_EQ(plain.m_flags.subType, 120);
}

TEST_F(Blends2SmoothChainTest, TheSmoothChainOfALoneEdgeIsThatEdgeAndAMissingIdGivesNothing)
{
    TestEntity solid(ENT_SOLID);
    GEI_AssignBody(&solid, KERNEL_MakeBody(BRepPrimAPI_MakeBox(10, 10, 10).Shape()), 0);
    EDGE* edge = blends2EdgeBetween(KERNEL_EntityBody(&solid), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    ASSERT_NE(edge, nullptr);
    long id = GEI_GetId(edge);
    // The element size has to match the long that is read back through Data() below.
    qozList ids(sizeof(long), 10);
    ASSERT_EQ(GEI_GetSmoothEdges(&solid, 0, id, &ids), 1);
    ASSERT_EQ(ids.Count(), 1);
    EXPECT_EQ(*static_cast<long*>(ids.Data(0)), id);
    // Without a list the chain is still found (and drawn when asked).
    EXPECT_EQ(GEI_GetSmoothEdges(&solid, 1, id, nullptr), 1);
    // An unknown id leaves the list as it was: the one entry is still from the first call.
    EXPECT_EQ(GEI_GetSmoothEdges(&solid, 0, 987654, &ids), 0);
    EXPECT_EQ(ids.Count(), 1);
}
