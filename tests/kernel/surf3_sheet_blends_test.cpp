// Fillet surfaces between sheets, the pick side, blendable edges, edge
// offsets across a face and arc-length parameterisation.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include "surf3_support.h"

namespace {

// Fixture with a ready pair of sheets and a way to read the radii back from a blend. A blend of
// constant radius between two planes is a cylinder, so its radius can be checked exactly.
class Surf3BlendTest : public Surf3Test {
protected:
    // Two square sheets meeting at a right angle along the y axis: the
    // floor z = 0 and the wall x = 0.
    void perpendicularSheets(Surf3Entity** floor, Surf3Entity** wall)
    {
        *floor = surface(flatSheet(0, 0, 10, 10));
        // The normal is x and the first axis y, which makes the second axis z. The face bounds 0
        // to 10 and -10 to 0 are therefore y and z: the wall hangs down from the floor's edge.
        gp_Pln upright(gp_Ax3(gp::Origin(), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)));
        *wall = surface(BRepBuilderAPI_MakeFace(upright, 0, 10, -10, 0).Face());
    }
    // The cylindrical faces of a body and their radii.
    static std::vector<double> cylinderRadii(BODY* body)
    {
        std::vector<double> radii;
        for (FACE* f : facesOf(body)) {
            // The adaptor works on the face in its place in space, and faces that are not
            // cylinders are skipped. The length of the result is thus also the number of blend
            // faces.
            BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(f)));
            if (s.GetType() == GeomAbs_Cylinder)
                radii.push_back(s.Cylinder().Radius());
        }
        return radii;
    }
};

TEST_F(Surf3BlendTest, PerpendicularSheetsGiveOneBlendSheetOfTheRadius)
{
    Surf3Entity *floor, *wall;
    perpendicularSheets(&floor, &wall);
    Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
    // S1 keeps its initial value here, and only the blend face comes back. The next test sets S1
    // to 1 with the same sheets and radius.
    fillet->block().R1 = 1.5;
    ASSERT_EQ(GEI_SheetBlend(floor, wall, fillet), 1);
    std::vector<FACE*> faces = facesOf(bodyOf(fillet));
    ASSERT_EQ(faces.size(), 1u);
    std::vector<double> radii = cylinderRadii(bodyOf(fillet));
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(radii.front(), 1.5, 1e-6);
    EXPECT_TRUE(GEI_IsDoubleSided(faces.front()));
    // The blend runs the whole length of the common edge.
    double area = 0;
    GEI_GetSurfaceArea(bodyOf(fillet), &area);
    // The section is a quarter circle of length 1.5 * pi / 2, about 2.356; over the edge length of
    // 10 that gives about 23.56.
    EXPECT_NEAR(area, 10 * 1.5 * M_PI / 2, 1e-4);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Surf3BlendTest, FaceFaceMethodHandsOverTheWholeBlendedSheet)
{
    Surf3Entity *floor, *wall;
    perpendicularSheets(&floor, &wall);
    Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
    fillet->block().R1 = 1.5;
    fillet->block().S1 = 1;
    ASSERT_EQ(GEI_SheetBlend(floor, wall, fillet), 1);
    std::vector<FACE*> faces = facesOf(bodyOf(fillet));
    // The floor, the blend and the wall, of which only the blend is a cylinder.
    EXPECT_EQ(faces.size(), 3u);
    std::vector<double> radii = cylinderRadii(bodyOf(fillet));
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(radii.front(), 1.5, 1e-6);
    for (FACE* f : faces)
        EXPECT_TRUE(GEI_IsDoubleSided(f));
    // Both sheets, each shortened by the radius, and the quarter cylinder.
    double area = 0;
    GEI_GetSurfaceArea(bodyOf(fillet), &area);
    // Each sheet keeps 10 * (10 - 1.5) = 85, so the total is 170 + 23.56, about 193.56.
    EXPECT_NEAR(area, 2 * 10 * 8.5 + 10 * 1.5 * M_PI / 2, 1e-4);
}

TEST_F(Surf3BlendTest, CrossingSheetsBlendInTheQuarterOfThePick)
{
    // Crossing sheets form four quarters, and the radius alone does not say which one to fill. The
    // signs of x and z name the quarter the picks lie in.
    struct Case {
        Pt3D pick;  // the midpoint of the two picks
        double x, z;  // the side of the blend's axis
    } cases[] = {{{2.5, 5, 2.5}, 1, 1}, {{-2.5, 5, 2.5}, -1, 1}, {{2.5, 5, -2.5}, 1, -1}};
    for (const Case& c : cases) {
        Surf3Entity* floor = surface(flatSheet(-10, 0, 10, 10));
        gp_Pln upright(gp_Ax3(gp::Origin(), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)));
        Surf3Entity* wall = surface(BRepBuilderAPI_MakeFace(upright, 0, 10, -10, 10).Face());
        Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
        fillet->block().R1 = 2;
        // The two picks lie half a unit to either side of the wanted midpoint: for the first case
        // (2, 5, 2) and (3, 5, 3), which average to (2.5, 5, 2.5).
        Pt3D p0{c.pick.x - 0.5, c.pick.y, c.pick.z - 0.5}, p1{c.pick.x + 0.5, c.pick.y, c.pick.z + 0.5};
        fillet->AssignPts(std::vector<Pt3D>{p0, p1}.data(), 2);
        ASSERT_EQ(GEI_SheetBlend(floor, wall, fillet), 1) << c.x << " " << c.z;
        std::vector<FACE*> faces = facesOf(bodyOf(fillet));
        ASSERT_EQ(faces.size(), 1u);
        BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(faces.front())));
        ASSERT_EQ(s.GetType(), GeomAbs_Cylinder);
        EXPECT_NEAR(s.Cylinder().Radius(), 2, 1e-6);
        gp_Pnt axis = s.Cylinder().Location();
        // The axis lies one radius from both planes, so with radius 2 it is at x = 2 or -2 and z =
        // 2 or -2. A blend in a wrong quarter has the right radius but fails here.
        EXPECT_NEAR(axis.X(), 2 * c.x, 1e-6) << c.x << " " << c.z;
        EXPECT_NEAR(axis.Z(), 2 * c.z, 1e-6) << c.x << " " << c.z;
    }
}

TEST_F(Surf3BlendTest, SolidFacesTakePartThroughTheirIds)
{
    Surf3Entity* box = solid(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // This sheet ends at x = 0, where it meets the lower edge of the box's side face.
    Surf3Entity* floor = surface(flatSheet(-5, 0, 0, 10));
    long side = -1;
    // Only the side in the plane x = 0 has its midpoint there; the other faces have theirs at x =
    // 5 or x = 10.
    for (FACE* f : facesOf(bodyOf(box)))
        if (std::abs(GetFaceMidPt(bodyOf(box), f).x) < 1e-9)
            side = GEI_GetId(f);
    Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
    fillet->block().R1 = 1;
    // R3 carries the face id for the first body, so that one side of the solid takes part in the
    // blend.
    fillet->block().R3 = static_cast<double>(side);
    ASSERT_EQ(GEI_SheetBlend(box, floor, fillet), 1);
    std::vector<double> radii = cylinderRadii(bodyOf(fillet));
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(radii.front(), 1, 1e-6);
}

TEST_F(Surf3BlendTest, SheetsApartFailOnceAndKeepTheResolutions)
{
    // A full copy of the resolutions, so the values compared at the end do not follow any change
    // made during the blend.
    const KERNEL_Resolutions before = KERNEL_CurrentResolutions();
    Surf3Entity* a = surface(flatSheet(0, 0, 10, 10));
    // Both sheets lie in z = 0 with a gap from x = 10 to x = 20, so they share no edge along which
    // a blend of radius 1 could run.
    Surf3Entity* b = surface(flatSheet(20, 0, 30, 10));
    Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
    fillet->block().R1 = 1;
    EXPECT_EQ(GEI_SheetBlend(a, b, fillet), 0);
    EXPECT_EQ(bodyOf(fillet), nullptr);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(KERNEL_CurrentResolutions().absolute, before.absolute);
    EXPECT_EQ(KERNEL_CurrentResolutions().fit, before.fit);
}

TEST_F(Surf3BlendTest, PickBehindTheSurfaceTurnsTheCopy)
{
    // The sheet's normal points to +z. Picks at z = 3 lie on that side and leave it alone; picks
    // at z = -3 lie behind the sheet, so the copy's normal must turn to -z.
    struct Case {
        double z;
        double normalZ;
    } cases[] = {{3, 1}, {-3, -1}};
    for (const Case& c : cases) {
        Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
        Surf3Entity* fillet = entity(ENT_FREEFORM_SURFACE);
        fillet->AssignPts(std::vector<Pt3D>{{4, 4, c.z}, {6, 6, c.z}}.data(), 2);
        BODY* copy = nullptr;
        ASSERT_TRUE(GEI_CopyBody(sheet, &copy));
        // The caller owns the copied body. Wrapping it at once frees it even if an assertion below
        // leaves the test early, while the raw pointer stays usable.
        std::unique_ptr<BODY> own(copy);
        AdjustForSelections(fillet, sheet, copy);
        gp_Pnt p;
        gp_Vec n;
        ASSERT_TRUE(KERNEL_FaceNormalAt(TopoDS::Face(KERNEL_SubShape(facesOf(copy).front())), 5, 5, p, n));
        EXPECT_NEAR(n.Normalized().Z(), c.normalZ, 1e-9) << c.z;
    }
}

TEST_F(Surf3BlendTest, TangentEdgesCannotBeBlendedAndBoxEdgesCan)
{
    BRepFilletAPI_MakeFillet rounding(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    TopExp_Explorer first(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), TopAbs_EDGE);
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    // Rounding one edge turns the box's 12 edges into 15. The new face has four: two straight ones
    // where it runs smoothly into its neighbours, and two arcs at the ends, which stay sharp.
    fillet.Add(2, TopoDS::Edge(TopExp_Explorer(box, TopAbs_EDGE).Current()));
    Surf3Entity* rounded = solid(fillet.Shape());
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(rounded), edges);
    int tangent = 0, sharp = 0;
    for (EDGE* e : edges)
        (GEI_ValidBlendEdge(rounded, GEI_GetId(e)) ? sharp : tangent)++;
    // Only the two smooth seams are refused, which leaves 15 - 2 = 13 edges that can be blended.
    EXPECT_EQ(tangent, 2);
    EXPECT_EQ(sharp, static_cast<int>(edges.size()) - 2);
    // An id that belongs to no edge counts as not blendable.
    EXPECT_EQ(GEI_ValidBlendEdge(rounded, 999999), 0);
}

TEST_F(Surf3BlendTest, EdgeOffsetsAcrossItsFace)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    long bottom = -1;
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(sheet), edges);
    for (EDGE* e : edges) {
        Pt3D a, b;
        // Parameters 0 and 1 are the two ends of the edge. Both must have y = 0, because the left
        // and right edges also touch that line with one end.
        EdgeEvalPoint(e, 0, &a, nullptr), EdgeEvalPoint(e, 1, &b, nullptr);
        if (std::abs(a.y) < 1e-9 && std::abs(b.y) < 1e-9)
            bottom = GEI_GetId(e);
    }
    EntData* out = nullptr;
    ASSERT_EQ(GEI_OffsetEdgeOnSurface(sheet, bottom, 2, &out), 1);
    made().Add(out);
    BRepAdaptor_Curve c = adaptorOf(GEI_GetEdge(out));
    for (int i = 0; i <= 10; i++) {
        gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 10);
        // All eleven points, ends included, must lie 2 away from the bottom edge. The absolute
        // value checks the distance without fixing the sign.
        EXPECT_NEAR(std::abs(p.Y()), 2, 1e-6);
        EXPECT_NEAR(p.Z(), 0, 1e-9);
    }
}

TEST_F(Surf3BlendTest, UnevenParameterisationIsRefitToArcLength)
{
    TColgp_Array1OfPnt poles(1, 4);
    // The poles are on one line but crowded at the start, so the shape is straight and only the
    // speed is uneven: at parameter 0.5 the point is at x = 1.3625, not at 5.
    poles(1) = gp_Pnt(0, 0, 0), poles(2) = gp_Pnt(0.1, 0, 0), poles(3) = gp_Pnt(0.2, 0, 0), poles(4) = gp_Pnt(10, 0, 0);
    Handle(Geom_BezierCurve) uneven = new Geom_BezierCurve(poles);
    struct Case {
        TopoDS_Edge edge;
        // 1 means the edge was refit. The plain line already runs at constant speed, so it gives 0
        // and must keep its metric unchanged.
        short result;
    } cases[] = {{BRepBuilderAPI_MakeEdge(uneven).Edge(), 1},
                 {BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge(), 0}};
    for (const Case& c : cases) {
        Surf3Entity* curve = entity(ENT_SOLID);
        GEI_AssignBody(curve, KERNEL_MakeFreeEdge(c.edge)->Owner(), 0);
        double before = 0;
        std::vector<EDGE*> edges;
        api_get_edges(bodyOf(curve), edges);
        ASSERT_TRUE(api_edge_arclength_metric(edges.front(), before).ok());
        EXPECT_EQ(GEI_SmoothParameterization(curve), c.result);
        // The edges are fetched again because a refit may replace them, and the pointers read
        // before the call need not be valid after it.
        edges.clear();
        api_get_edges(bodyOf(curve), edges);
        double after = 0;
        ASSERT_TRUE(api_edge_arclength_metric(edges.front(), after).ok());
        if (c.result) {
            EXPECT_GE(before, 1.0);
            EXPECT_LT(after, 0.01);
        } else {
            EXPECT_EQ(after, before);
        }
        // The refit may change the speed along the edge but not its ends or their order.
        Pt3D a, b;
        EdgeEvalPoint(edges.front(), 0, &a, nullptr), EdgeEvalPoint(edges.front(), 1, &b, nullptr);
        EXPECT_TRUE(near(a, {0, 0, 0}, 1e-6) && near(b, {10, 0, 0}, 1e-6));
    }
}

}  // namespace
