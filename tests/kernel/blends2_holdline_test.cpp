/*
 * Checks how a blend radius is found from a hold line, a curve on a face beside an edge that the
 * blend has to touch. HoldLineSamples walks the edge and returns matching lists of edge parameters
 * and radii; BlendBySamples takes both lists and rounds the edge; CalcRadiusPos answers for a
 * single parameter. The successful blends are applied to a copy of the parent's body, in which the
 * edge has to be looked up again because the first pointer belongs to the original.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GC_MakeCircle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "blends2_support.h"

namespace {

class Blends2HoldLineTest : public ::testing::Test {
protected:
    // The parent solid over the shape, with ids.
    TestEntity* parent(const TopoDS_Shape& shape)
    {
        // The entity lives on the heap, so the raw pointers handed out stay valid while the vector
        // grows; it is freed together with the fixture.
        m_entities.emplace_back(new TestEntity(ENT_SOLID));
        GEI_AssignBody(m_entities.back().get(), KERNEL_MakeBody(shape), 0);
        return m_entities.back().get();
    }
    // A curve entity holding the edge.
    TestEntity* curve(const TopoDS_Edge& edge)
    {
        m_entities.emplace_back(new TestEntity(ENT_LINE));
        GEI_SetEntity(m_entities.back().get(), KERNEL_MakeFreeEdge(edge));
        return m_entities.back().get();
    }
    static TopoDS_Edge segment(const Pt3D& a, const Pt3D& b)
    {
        return BRepBuilderAPI_MakeEdge(gp_Pnt(a.x, a.y, a.z), gp_Pnt(b.x, b.y, b.z)).Edge();
    }
    static double volume(BODY* b)
    {
        double v = -1;
        ACISCalcVolume(b, &v);
        return v;
    }
    std::vector<std::unique_ptr<TestEntity>> m_entities;
};

}  // namespace

TEST_F(Blends2HoldLineTest, AHoldLineTwoFromABoxEdgeGivesRadiusTwoAlongIt)
{
    TestEntity* box = parent(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // The line runs 1 past each end of the edge, so the sections at the very ends meet it too.
    TestEntity* line = curve(segment(Pt3D(-1, 2, 10), Pt3D(11, 2, 10)));
    BODY* body = KERNEL_EntityBody(box);
    EDGE* edge = blends2EdgeBetween(body, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(bl_edge_mid_convex(edge), 1);
    long face = -1;
    std::vector<double> ts, radii;
    ASSERT_EQ(HoldLineSamples(box, edge, line, face, ts, radii), 1);
    ASSERT_EQ(ts.size(), 21u);
    for (double r : radii)
        EXPECT_NEAR(r, 2, 0.01);

    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    std::vector<long> ids = faceIds(copy);
    EDGE* same = blends2EdgeBetween(copy, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    ASSERT_TRUE(BlendBySamples(same, ts, radii).ok());
    // A round of radius 2 takes away the 2 by 2 square less a quarter circle of area pi, times the
    // length 10: about 8.58.
    EXPECT_NEAR(volume(copy), 1000 - 10 * (4 - M_PI), 1e-3);
    std::vector<long> after = faceIds(copy);
    for (long id : ids)
        EXPECT_EQ(std::count(after.begin(), after.end(), id), 1) << id;
    api_del_entity(copy);
}

TEST_F(Blends2HoldLineTest, ASlantedHoldLineIsFollowedByTheBlendsContact)
{
    TestEntity* box = parent(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // From 1 at x = 0 to 3 at x = 10 from the front top edge.
    TestEntity* line = curve(segment(Pt3D(-1, 0.8, 10), Pt3D(11, 3.2, 10)));
    BODY* body = KERNEL_EntityBody(box);
    EDGE* edge = blends2EdgeBetween(body, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    long face = -1;
    std::vector<double> ts, radii;
    ASSERT_EQ(HoldLineSamples(box, edge, line, face, ts, radii), 1);
    ASSERT_EQ(ts.size(), 21u);
    Pt3D start, p;
    EdgeEvalPoint(edge, 0, &start, nullptr);
    // Each radius is compared at the x its parameter really has, so the edge may run either way.
    // At x = 5 the line is 2 from the edge.
    for (size_t i = 0; i < ts.size(); i++) {
        EdgeEvalPoint(edge, ts[i], &p, nullptr);
        EXPECT_NEAR(radii[i], 1 + 0.2 * p.x, 0.01) << ts[i];
    }

    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    ASSERT_TRUE(BlendBySamples(blends2EdgeBetween(copy, Pt3D(0, 0, 10), Pt3D(10, 0, 10)), ts, radii).ok());
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(copy)).IsValid());
    // The edge where the blend meets the top face runs along the hold line.
    TopoDS_Shape shape = KERNEL_Shape(copy);
    TopoDS_Face top;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
        // Both tests are needed: the location alone could fit an upright plane whose origin
        // happens to be at height 10, and the direction alone would fit the bottom face.
        if (s.GetType() == GeomAbs_Plane && std::fabs(s.Plane().Location().Z() - 10) < 1e-9 &&
            std::fabs(std::fabs(s.Plane().Axis().Direction().Z()) - 1) < 1e-9)
            top = TopoDS::Face(x.Current());
    }
    ASSERT_FALSE(top.IsNull());
    int checked = 0;
    // Of the top face's edges only one should get through: the side edges span no length in x and
    // the back edge lies at y = 10, while the contact stays between 1 and 3.
    for (TopExp_Explorer x(top, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
        if (std::fabs(a.X() - b.X()) < 5)
            continue;  // not the contact edge
        if (a.Y() > 4 || b.Y() > 4)
            continue;  // the back edge
        for (int k = 0; k <= 20; k++) {
            gp_Pnt q = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / 20);
            EXPECT_NEAR(q.Y(), 1 + 0.2 * q.X(), 0.01) << q.X();
            checked++;
        }
    }
    // 21 points mean that exactly one edge was measured; 0 would mean that the loop compared
    // nothing.
    EXPECT_EQ(checked, 21);
    api_del_entity(copy);
}

TEST_F(Blends2HoldLineTest, ACylindersRimGivesTwentySamples)
{
    TestEntity* drum = parent(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    TestEntity* ring = curve(BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 3).Value()).Edge());
    BODY* body = KERNEL_EntityBody(drum);
    EDGE* rim = nullptr;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* e : edges) {
        Pt3D p;
        EdgeEvalPoint(e, 0.3, &p, nullptr);
        // The curve type leaves out the straight seam, and the height leaves out the bottom rim.
        if (GEI_EdgeCurveType(e) == 2 && std::fabs(p.z - 10) < 1e-9)
            rim = e;
    }
    ASSERT_NE(rim, nullptr);
    long face = -1;
    std::vector<double> ts, radii;
    ASSERT_EQ(HoldLineSamples(drum, rim, ring, face, ts, radii), 1);
    // The rim is closed, so its end is its start and one sample fewer comes back than on the open
    // box edge. The ring of radius 3 lies 2 inside the rim of radius 5, hence radius 2.
    EXPECT_EQ(ts.size(), 20u);
    for (double r : radii)
        EXPECT_NEAR(r, 2, 0.01);
}

TEST_F(Blends2HoldLineTest, AtASharpEdgeTheSearchFindsTheRadiusThatTouchesTheOtherFace)
{
    // A prism whose bottom front edge has faces 60 degrees apart inside: a
    // hold line 3 from it on the bottom face needs the radius 3 tan 30.
    // (Tested against the whole body, every smaller radius fitted too.)
    BRepBuilderAPI_MakePolygon outline;
    // An equilateral triangle of side 10, so 60 degrees at each corner. The blend's centre lies on
    // the bisector, 30 degrees up, which puts it 3 * tan 30 = 1.732 above the contact point.
    outline.Add(gp_Pnt(0, 0, 0));
    outline.Add(gp_Pnt(0, 10, 0));
    outline.Add(gp_Pnt(0, 5, 5 * std::sqrt(3.0)));
    outline.Close();
    TestEntity* prism =
        parent(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(10, 0, 0)).Shape());
    TestEntity* line = curve(segment(Pt3D(-1, 3, 0), Pt3D(11, 3, 0)));
    EDGE* edge = blends2EdgeBetween(KERNEL_EntityBody(prism), Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    ASSERT_NE(edge, nullptr);
    long face = -1;
    Pt3D position;
    double radius = 0;
    ASSERT_EQ(CalcRadiusPos(prism, edge, nullptr, line, 0.5, face, &position, &radius), 1);
    EXPECT_NEAR(radius, 3 * std::tan(M_PI / 6), 0.01);
    EXPECT_NEAR(position.x, 5, 1e-9);
}

TEST_F(Blends2HoldLineTest, AHoldLineThatMissesEverySectionGivesNoSamples)
{
    TestEntity* box = parent(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // Only across the first half of the edge: the samples beyond are skipped.
    TestEntity* half = curve(segment(Pt3D(-1, 2, 10), Pt3D(5.2, 2, 10)));
    TestEntity* away = curve(segment(Pt3D(20, 2, 10), Pt3D(30, 2, 10)));
    EDGE* edge = blends2EdgeBetween(KERNEL_EntityBody(box), Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    long face = -1;
    std::vector<double> ts, radii;
    EXPECT_EQ(HoldLineSamples(box, edge, half, face, ts, radii), 1);
    // Samples are 0.5 apart, so those from x = 0 to 5 meet the line, which ends at 5.2: 11 of
    // them.
    EXPECT_EQ(ts.size(), 11u);
    EXPECT_EQ(HoldLineSamples(box, edge, away, face, ts, radii), 0);
    // The failed call empties the list that still held 11 samples, and BlendBySamples refuses
    // empty lists.
    EXPECT_TRUE(ts.empty());
    EXPECT_FALSE(BlendBySamples(edge, ts, radii).ok());
}
