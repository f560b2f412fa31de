/*
 * Checks imprinting curves on solids, intersecting bodies with curves and planes, testing edges
 * against faces and bodies, and cutting an outline out of a flat surface. The tests build targets
 * and curves through the fixture, call the kernel and judge the outcome by face counts, areas,
 * volumes, loops, points or ids. A box starts with six faces, so a higher count shows that a face
 * was split. Success is told by the return value or the done flag, not by the presence of a body,
 * since a target can come back without the imprint.
 */
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <set>

#include "kops2_support.h"

namespace {

class KOps2ImprintTest : public KOps2Test {
protected:
    void SetUp() override
    {
        // Runs first, so that nothing it sets up can replace the reader installed below.
        KOps2Test::SetUp();
        // The outline is the definition points in their order; a polygon without points is
        // reported as a failure.
        KERNEL_CurveReaders().polygonOutline = [](EntData* e, std::vector<Pt3D>& outline) {
            outline.clear();
            for (long i = 0; i < e->GetNumDefPts(); i++)
                outline.push_back(e->GetPts(i));
            return !outline.empty();
        };
    }
    EntData* polygon(const std::vector<Pt3D>& corners)
    {
        auto* p = new CurveDouble(ENT_POLYGON);
        p->regenerates = false;
        p->points(corners);
        return curve(p);
    }
    static std::vector<double> faceAreas(BODY* body)
    {
        std::vector<FACE*> faces;
        api_get_faces(body, faces);
        std::vector<double> areas;
        for (FACE* f : faces) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(KERNEL_SubShape(f), props);
            // For surface properties, Mass is the area.
            areas.push_back(props.Mass());
        }
        return areas;
    }
    // Counts wires: a face with one hole has two, its outer boundary and the hole's.
    static int loopsOf(BODY* body)
    {
        int n = 0;
        for (TopExp_Explorer ex(KERNEL_Shape(body), TopAbs_WIRE); ex.More(); ex.Next())
            n++;
        return n;
    }
};

}  // namespace

TEST_F(KOps2ImprintTest, ACircleProjectedOntoABoxTopAddsOneFaceOfItsArea)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    EntData* circle = curve(makeCircle(Pt3D(5, 5, 15), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    short done = 0;
    // The circle must mark the top alone: six faces become seven, the new one with the area pi x 1
    // x 1, while a mark on the bottom as well would make eight. An imprint splits faces without
    // removing material, so the volume stays 1000.
    std::unique_ptr<BODY> imprinted(GEI_Imprint(block, circle, Pt3D(0, 0, -1), -1, 1, &done));
    ASSERT_NE(imprinted, nullptr);
    EXPECT_EQ(done, 1);
    std::vector<double> areas = faceAreas(imprinted.get());
    EXPECT_EQ(areas.size(), 7u);
    EXPECT_EQ(std::count_if(areas.begin(), areas.end(), [](double a) { return std::abs(a - M_PI) < 1e-6; }), 1);
    EXPECT_NEAR(volumeOf(imprinted.get()), 1000, 1e-9);
}

TEST_F(KOps2ImprintTest, AnUnknownMethodOrAMissingFaceGivesAnUnchangedCopy)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    std::vector<long> ids = faceIds(bodyOf(block));
    EntData* circle = curve(makeCircle(Pt3D(5, 5, 15), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    // Methods 4 and 0 are unknown, and method 3 is given a face id that the block does not have.
    struct Case {
        int method;
        int faceId;
    } cases[] = {{4, -1}, {0, -1}, {3, 999999}};
    for (const Case& c : cases) {
        // Starts at 1, so that a 0 afterwards can only come from the call.
        short done = 1;
        std::unique_ptr<BODY> copy(GEI_Imprint(block, circle, Pt3D(0, 0, -1), c.faceId, c.method, &done));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), bodyOf(block));
        EXPECT_EQ(faceIds(copy.get()), ids) << c.method;
        EXPECT_EQ(done, 0) << c.method;
    }
}

TEST_F(KOps2ImprintTest, TheImprintFeatureFailsOnceWhenACurveMissesTheBody)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    KOps2Entity* feature = empty();
    feature->record().parameters = {1};
    qozList curves;
    curves.Add(curve(makeCircle(Pt3D(5, 5, 15), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360)));
    ASSERT_EQ(GEI_ImprintCurves(block, feature, Pt3D(0, 0, -1), 0, &curves), 1);
    EXPECT_EQ(faceAreas(bodyOf(feature)).size(), 7u);

    qozList missing;
    // The circle is centred at 50, 50 and the box ends at 10, so the projection passes it by. The
    // feature still receives a body, with the six faces of the target.
    missing.Add(curve(makeCircle(Pt3D(50, 50, 15), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360)));
    KOps2Entity* failed = empty();
    failed->record().parameters = {1};
    EXPECT_EQ(GEI_ImprintCurves(block, failed, Pt3D(0, 0, -1), 0, &missing), 0);
    EXPECT_EQ(alerts(), 1);
    ASSERT_NE(bodyOf(failed), nullptr) << "the target without the curve";
    EXPECT_EQ(faceAreas(bodyOf(failed)).size(), 6u);
    // With 1 as the fourth argument the call returns 0 even for the curve that was imprinted
    // above.
    EXPECT_EQ(GEI_ImprintCurves(block, failed, Pt3D(0, 0, -1), 1, &curves), 0) << "skip";
}

TEST_F(KOps2ImprintTest, ASweptCurveImprintsWhereItMeetsTheTarget)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    // A line above the box, swept down: it meets the top along a line.
    EntData* line = curve(makeLine(Pt3D(5, -5, 15), Pt3D(5, 15, 15)));
    // The line runs at x = 5 from y = -5 to 15, past both sides of the box, so the swept sheet
    // crosses it completely.
    short done = 0;
    std::unique_ptr<BODY> imprinted(GEI_Imprint(block, line, Pt3D(0, 0, -1), -1, 3, &done));
    EXPECT_EQ(done, 0) << "method 3 needs the face of its id";
    // Method 3 works on a single face named by its id; this is the id of the first face in body
    // order.
    long top = faceIds(bodyOf(block)).front();
    std::unique_ptr<BODY> onFace(GEI_Imprint(block, line, Pt3D(0, 0, -1), int(top), 3, &done));
    EXPECT_EQ(done, 1);
    EXPECT_GT(faceAreas(onFace.get()).size(), 6u);
    // Method 2 needs no face id and takes -1. Splitting faces leaves the volume at 1000.
    std::unique_ptr<BODY> outside(GEI_Imprint(block, line, Pt3D(0, 0, -1), -1, 2, &done));
    EXPECT_EQ(done, 1);
    EXPECT_GT(faceAreas(outside.get()).size(), 6u) << "the faces it meets are split";
    EXPECT_NEAR(volumeOf(outside.get()), 1000, 1e-9);
}

TEST_F(KOps2ImprintTest, ALineThroughASphereMeetsItTwiceOrAsOftenAsAsked)
{
    KOps2Entity* ball = solid(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 5).Shape());
    // At y = 1 and z = 0.5 the line meets the sphere where x squared is 25 - 1 - 0.25 = 23.75, so
    // x is about 4.87 or -4.87. The two points lie about 9.75 apart, and the check for more than 1
    // rules out one point reported twice.
    EntData* line = curve(makeLine(Pt3D(-10, 1, 0.5), Pt3D(10, 1, 0.5)));
    Pt3D points[4];
    long count = -1;
    ASSERT_EQ(GEI_CurveSurfaceIntersect(ball, line, 2, points, &count), 1);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; i++)
        EXPECT_NEAR(KERNEL_Pnt(points[i]).Distance(gp::Origin()), 5, 1e-7);
    EXPECT_GT(KERNEL_Pnt(points[0]).Distance(KERNEL_Pnt(points[1])), 1);
    // The third argument caps the number of points, so only one of the two is given.
    ASSERT_EQ(GEI_CurveSurfaceIntersect(ball, line, 1, points, &count), 1);
    EXPECT_EQ(count, 1);

    auto* broken = new CurveDouble(ENT_LINE);  // no points: no edge
    // A curve that yields no edge is no error: the call returns 1 and sets count, still 1 from
    // before, to 0.
    ASSERT_EQ(GEI_CurveSurfaceIntersect(ball, curve(broken), 2, points, &count), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(KOps2ImprintTest, ABlockCutAtMidHeightGivesFourCurvesWithTheirFacesIds)
{
    KOps2Entity* block = solid(box(0, 0, 0, 10, 10, 10));
    std::set<long> sideIds;
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(block), faces);
    for (FACE* f : faces) {
        // The sign of the normal does not matter here. Z is 0 for a side and 1 or -1 for top and
        // bottom, so the test below keeps the four sides.
        gp_Dir n = BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(f))).Plane().Axis().Direction();
        if (std::abs(n.Z()) < 0.5)
            sideIds.insert(GEI_GetId(f));
    }
    qozList curves;
    ASSERT_EQ(GEI_PlaneSurfaceIntersect(block, Pt3D(5, 5, 5), Pt3D(0, 0, 1), 0, &curves), 1);
    // Handed to the fixture ahead of the count check, since a failing ASSERT leaves the test at
    // once.
    m_curves.take(curves);
    ASSERT_EQ(curves.Count(), 4);
    std::set<long> seen;
    for (long i = 0; i < 4; i++) {
        CurveDouble* c = asDouble(static_cast<EntData*>(curves.Data(i)));
        // Each curve carries the id of the face it was cut from in both fields.
        EXPECT_EQ(c->ids.firstFaceId, c->ids.edgeId);
        seen.insert(c->ids.firstFaceId);
        for (const Pt3D& p : sample(c, 4))
            EXPECT_NEAR(p.z, 5, 1e-9);
    }
    // Four curves with four different ids mean that each side gave exactly one.
    EXPECT_EQ(seen, sideIds);
}

TEST_F(KOps2ImprintTest, AnEdgeOffTheSurfaceByTwiceTheToleranceIsNotOnIt)
{
    KOps2Entity* plate = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 10, 0, 10).Shape());
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(plate), faces);
    std::unique_ptr<BODY> on(KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(1, 1, 0), gp_Pnt(9, 1, 0)).Edge()));
    // Only the far end leaves the plane, by 2e-4, so looking at the start point alone would not
    // notice it.
    std::unique_ptr<BODY> off(KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(1, 1, 0), gp_Pnt(9, 1, 2e-4)).Edge()));
    std::vector<EDGE*> a, b;
    api_get_edges(on.get(), a);
    api_get_edges(off.get(), b);
    EXPECT_EQ(EdgeOnFace(a.front(), faces.front()), 1);
    EXPECT_EQ(EdgeOnFace(b.front(), faces.front()), 0);

    // Relations: an edge inside the face (mode 1), inside a box (mode 0).
    EXPECT_EQ(GEI_EdgeInEntity(a.front(), faces.front(), 1), 1);
    // This box reaches from z = -1 to 1, which puts the edge at z = 0 inside it. The far box
    // starts at x = 20, well past the end of the edge at x = 9.
    KOps2Entity* block = solid(box(0, 0, -1, 10, 10, 2));
    EXPECT_EQ(GEI_EdgeInEntity(a.front(), bodyOf(block), 0), 1);
    KOps2Entity* far = solid(box(20, 0, 0, 1, 1, 1));
    EXPECT_EQ(GEI_EdgeInEntity(a.front(), bodyOf(far), 0), 0);
    EXPECT_EQ(GEI_EdgeInEntity(nullptr, bodyOf(far), 0), 0);
}

TEST_F(KOps2ImprintTest, APolygonSubtractedFromAFlatSurfaceLeavesAHole)
{
    KOps2Entity* flat = surface(BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 10, 0, 10).Shape());
    EntData* hole = polygon({Pt3D(4, 4, 0), Pt3D(6, 4, 0), Pt3D(6, 6, 0), Pt3D(4, 6, 0)});
    KOps2Entity* result = empty(ENT_FREEFORM_SURFACE);
    // Operation 1 subtracts. The 2 x 2 square lies inside the 10 x 10 surface, so an area of 96
    // remains and the hole adds a second loop.
    ASSERT_EQ(GEI_2DBoolean(flat, hole, 1, result), 1);
    EXPECT_EQ(loopsOf(bodyOf(result)), 2);
    EXPECT_NEAR(areaOf(bodyOf(result)), 100 - 4, 1e-9);

    // Nothing left: 0, and the result keeps what it had.
    EntData* all = polygon({Pt3D(-1, -1, 0), Pt3D(11, -1, 0), Pt3D(11, 11, 0), Pt3D(-1, 11, 0)});
    // The outline from -1 to 11 covers the whole surface. The pointer kept here shows that a
    // failed call neither replaces nor clears the earlier result.
    BODY* before = bodyOf(result);
    EXPECT_EQ(GEI_2DBoolean(flat, all, 1, result), 0);
    EXPECT_EQ(bodyOf(result), before);
    EXPECT_EQ(GEI_2DBoolean(flat, hole, 7, result), 0) << "no such operation";
}
