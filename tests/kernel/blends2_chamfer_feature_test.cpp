/*
 * Runs GEI_CreateChamfer on features built over boxes, prisms and cylinders and checks the
 * resulting body by its volume, face ids, validity and measured distances. The fixture's chamfer()
 * makes a parent box, fills one blend record for its top front edge and returns the feature; the
 * test then creates the chamfer and reads the new body through bodyOf(). Tests with other shapes
 * or several records fill the feature by hand. The alert count carries over between calls within a
 * test, so it is set back to 0 before a call that is expected to alert.
 */
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>

#include <cmath>

#include "blends1_support.h"

namespace {

class Blends2ChamferFeatureTest : public Blends1Test {
protected:
    // A chamfer feature of the sub-type and method on the top front edge of a box 10.
    KOps2Entity* chamfer(unsigned char subType, short method, std::initializer_list<double> values, short flip = 0)
    {
        // Each call makes a new box and overwrites m_box, so the parent of an earlier feature can
        // no longer be reached through it.
        m_box = box();
        KOps2Entity* f = feature(m_box, subType);
        EDGE* edge = edgeBetween(m_box, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
        // The first value goes to three places: the record's own value, chamfer[0] and, below, the
        // feature's radius. The list must not be empty, since its first element is read here. With
        // {1, 3} the record gets chamfer[0] = 1 and chamfer[1] = 3, and the radius is 1.
        KernelBlendRecord r = edgeRecord(edge, *values.begin());
        int k = 0;
        for (double v : values)
            r.chamfer[k++] = v;
        r.flip = flip;
        data(f).blendMethod = method;
        data(f).radius = *values.begin();
        data(f).records.push_back(r);
        return f;
    }
    // Where the chamfer meets the top face: its distance from the edge.
    double topSide(EntData* f) { return topFrontRadius(f, 5); }
    KOps2Entity* m_box = nullptr;

    // A valid solid with no edge on more than two faces.
    static void expectValidManifold(EntData* f, const char* name)
    {
        TopoDS_Shape shape = KERNEL_Shape(bodyOf(f));
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << name;
        TopTools_IndexedDataMapOfShapeListOfShape facesOf;
        // Lists the faces of each edge without repeats. A seam edge, which a closed cylinder wall
        // meets twice, would therefore count one face and fail, so the check suits bodies without
        // seams.
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
        for (int i = 1; i <= facesOf.Extent(); i++)
            EXPECT_EQ(facesOf(i).Extent(), 2) << name;
    }
};

}  // namespace

TEST_F(Blends2ChamferFeatureTest, OneDistanceChamfersTheEdgeAndKeepsTheFaceIds)
{
    KOps2Entity* f = chamfer(211, 0, {1});
    std::vector<long> parentFaces = faceIds(bodyOf(m_box));
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    // The cut is a prism whose section is a right triangle with legs 1 and 1: 1 * 1 / 2 * 10 = 5.
    EXPECT_NEAR(volumeOf(f), 1000 - 5, 1e-9);
    EXPECT_EQ(alerts(), 0);
    std::vector<long> ids = faceIds(bodyOf(f));
    EXPECT_EQ(ids.size(), 7u);
    for (long id : parentFaces)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
}

TEST_F(Blends2ChamferFeatureTest, TwoDistancesAndTheFlipFlagWithFlipAll)
{
    KOps2Entity* plain = chamfer(211, 20, {1, 3});
    ASSERT_EQ(GEI_CreateChamfer(plain), 1);
    EXPECT_NEAR(volumeOf(plain), 1000 - 15, 1e-9);
    // Which adjacent face gets the first distance is not laid down here: 1 and 3 are both
    // accepted, and the later cases are compared with the side found. As the distances add up to
    // 4, the flipped chamfer must show 4 - side.
    double side = topSide(plain);
    EXPECT_TRUE(std::fabs(side - 1) < 1e-9 || std::fabs(side - 3) < 1e-9) << side;

    KOps2Entity* flipped = chamfer(211, 20, {1, 3}, 1);
    ASSERT_EQ(GEI_CreateChamfer(flipped), 1);
    EXPECT_NEAR(topSide(flipped), 4 - side, 1e-9);

    KOps2Entity* cancelled = chamfer(211, 20, {1, 3}, 1);
    // The record's flip and the feature's flipAll cancel each other, so the distance returns to
    // that of the plain chamfer.
    data(cancelled).flipAll = 1;
    ASSERT_EQ(GEI_CreateChamfer(cancelled), 1);
    EXPECT_NEAR(topSide(cancelled), side, 1e-9);
}

TEST_F(Blends2ChamferFeatureTest, DistanceAngleChamfersAndTheRefusedAngles)
{
    struct Case {
        double angle;
        short made;
        // Volume cut away: half the product of the two side distances, times the edge length 10.
        // At 60 degrees the sides are 1 and tan 60 = 1.732, giving 8.66; at 120 they are 1 and tan
        // 30 = 0.577, giving 2.89.
        double loss;
    } cases[] = {
        {45, 1, 5},
        {60, 1, 10 * std::tan(M_PI / 3) / 2},
        {120, 1, 10 * std::tan(M_PI / 6) / 2},
        {0, 0, 0},
        {90, 0, 0},
    };
    for (const Case& c : cases) {
        alerts() = 0;
        KOps2Entity* f = chamfer(175, 0, {1, c.angle});
        ASSERT_EQ(GEI_CreateChamfer(f), c.made) << c.angle;
        if (c.made) {
            EXPECT_NEAR(volumeOf(f), 1000 - c.loss, 1e-9) << c.angle;
            EXPECT_EQ(alerts(), 0);
        } else {
            EXPECT_EQ(bodyOf(f), nullptr);
            EXPECT_EQ(alerts(), 1) << c.angle;
        }
    }
}

TEST_F(Blends2ChamferFeatureTest, StartAndEndValuesWithinATenThousandthAreOneConstantChamfer)
{
    // A ruled chamfer from 1 to 1.00005 would lose about 5.00025, which the tolerance of 1e-9
    // tells apart from the constant chamfer's 5.
    KOps2Entity* f = chamfer(176, 0, {1, 1.00005});
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    EXPECT_NEAR(volumeOf(f), 1000 - 5, 1e-9);
    // Values that change along a straight edge between planes: a ruled
    // chamfer face, its cross-section the triangle of the distances there.
    KOps2Entity* varying = chamfer(176, 0, {1, 2});
    ASSERT_EQ(GEI_CreateChamfer(varying), 1);
    // The distance grows by 0.1 per unit of length, and the loss is the integral of half its
    // square: (2^3 - 1^3) / (3 * 0.1) / 2 = 11.67.
    EXPECT_NEAR(volumeOf(varying), 1000 - (8.0 - 1.0) / 0.3 / 2, 1e-6);
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(varying))).IsValid());
    KOps2Entity* ends = chamfer(176, 30, {1, 1, 3, 3});
    ASSERT_EQ(GEI_CreateChamfer(ends), 1);
    // Method 30 takes both sides at the start, then both at the end: 1 and 1 grow to 3 and 3, by
    // 0.2 per unit of length, for a loss of 26 / 0.6 / 2 = 21.67.
    EXPECT_NEAR(volumeOf(ends), 1000 - (27.0 - 1.0) / 0.6 / 2, 1e-6);
    // On a curved edge they have no counterpart here.
    KOps2Entity* drum = solid(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    KOps2Entity* rim = feature(drum, 176);
    std::vector<EDGE*> edges;
    api_get_edges(bodyOf(drum), edges);
    for (EDGE* e : edges)
        if (GEI_EdgeCurveType(e) == 2 && edgePoint(e, 0).Z() > 5) {
            KernelBlendRecord r = edgeRecord(e, 1);
            r.chamfer[0] = 1, r.chamfer[1] = 2;
            data(rim).records.push_back(r);
        }
    // Guards the refusal below: without exactly one matching edge the call could return 0 because
    // of an empty or wrong record list.
    ASSERT_EQ(data(rim).records.size(), 1u);
    alerts() = 0;
    EXPECT_EQ(GEI_CreateChamfer(rim), 0);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(Blends2ChamferFeatureTest, ACornerChamferFeatureCutsTheCorner)
{
    KOps2Entity* block = box();
    KOps2Entity* f = feature(block, 211);
    gp_Pnt corner(10, 10, 10);
    for (gp_Pnt from : {gp_Pnt(0, 10, 10), gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 0)})
        data(f).records.push_back(edgeRecord(edgeBetween(block, from, corner), 1));
    // Method 21 turns the three edge records into one cut across their common corner; the same
    // records without it give three edge chamfers, as ThreeEdgesOfACornerAreChamferedTogether
    // shows.
    data(f).blendMethod = 21;
    data(f).radius = 1;
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    // The piece cut off is a pyramid with three perpendicular legs of 1: 1 * 1 * 1 / 6.
    EXPECT_NEAR(volumeOf(f), 1000 - 1.0 / 6, 1e-9);
}

TEST_F(Blends2ChamferFeatureTest, AFailedChamferKeepsTheBodyAndIdsAndTheSwitchGoesBackOff)
{
    KOps2Entity* f = chamfer(211, 0, {1});
    data(f).featureInteraction = 1;
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    EXPECT_EQ(KERNEL_IntOption("bl_remote_ints"), 0);
    std::vector<long> faces = faceIds(bodyOf(f)), edges = edgeIds(bodyOf(f));
    BODY* held = bodyOf(f);
    // The distance is stored in the record's value, the radius and chamfer[0], so all three change
    // together. At 11 it is longer than the box's side of 10 and the chamfer has no room.
    data(f).records[0].value1 = 11;
    data(f).radius = 11;
    data(f).records[0].chamfer[0] = 11;
    alerts() = 0;
    EXPECT_EQ(GEI_CreateChamfer(f), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(bodyOf(f), held);
    EXPECT_EQ(faceIds(bodyOf(f)), faces);
    EXPECT_EQ(edgeIds(bodyOf(f)), edges);
    EXPECT_NEAR(volumeOf(f), 995, 1e-9);
    EXPECT_EQ(KERNEL_IntOption("bl_remote_ints"), 0);

    // Sub-type 177 is no chamfer of its own: 0 and nothing shown.
    KOps2Entity* other = chamfer(177, 0, {1});
    alerts() = 0;
    EXPECT_EQ(GEI_CreateChamfer(other), 0);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Blends2ChamferFeatureTest, ThreeEdgesOfACornerAreChamferedTogether)
{
    KOps2Entity* block = box();
    KOps2Entity* f = feature(block, 211);
    gp_Pnt corner(10, 10, 10);
    for (gp_Pnt from : {gp_Pnt(0, 10, 10), gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 0)})
        data(f).records.push_back(edgeRecord(edgeBetween(block, from, corner), 1));
    data(f).radius = 1;
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(f))).IsValid());
    // Three prisms of 5 each, less what two of them share at the corner,
    // plus the corner's own face: between 15 - 1 and 15.
    double loss = 1000 - volumeOf(f);
    EXPECT_GT(loss, 14);
    EXPECT_LT(loss, 15);
    EXPECT_EQ(faceIds(bodyOf(f)).size(), 10u);
}

TEST_F(Blends2ChamferFeatureTest, AFixedWidthChamferIsTheEqualDistanceChamferOfThatWidth)
{
    // Faces meeting at the angle t: the distance w / (2 sin(t / 2)) on both,
    // the section the triangle of area d^2 sin(t) / 2, the chamfer face w wide.
    const double h = 10 * std::sin(M_PI / 3);
    // The slanted side from (10, 0) to (15, h) is 10 long and makes 120 degrees at its lower end
    // and 60 at its upper. The outline's area is (10 + 15) / 2 * h, so the prism of height 10 has
    // the volume 125 h.
    TopoDS_Shape trapezoid = prism({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(15, h, 0), gp_Pnt(0, h, 0)});
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt from, to;
        // The volume changes by sign times the section's area times 10: -1 cuts an outside edge,
        // +1 fills the inside edge. The L-block starts at 1000 - 10 * 5 * 5 = 750.
        double angle, width, before, sign;
    } cases[] = {
        {"a box edge", BRepPrimAPI_MakeBox(10, 10, 10).Shape(), gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10), M_PI / 2, 2, 1000,
         -1},
        {"an edge at 120 degrees", trapezoid, gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 10), 2 * M_PI / 3, 2, 125 * h, -1},
        {"an edge at 60 degrees", trapezoid, gp_Pnt(15, h, 0), gp_Pnt(15, h, 10), M_PI / 3, 1.5, 125 * h, -1},
        {"the inside edge of an L-block",
         BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(-1, 5, 5), 12, 6, 6).Shape())
             .Shape(),
         gp_Pnt(0, 5, 5), gp_Pnt(10, 5, 5), M_PI / 2, 2, 750, 1},
    };
    for (const Case& c : cases) {
        KOps2Entity* b = solid(c.shape);
        EDGE* edge = edgeBetween(b, c.from, c.to);
        ASSERT_NE(edge, nullptr) << c.name;
        KOps2Entity* f = feature(b, 211);
        data(f).blendMethod = 51;
        data(f).records = {edgeRecord(edge, c.width)};
        data(f).radius = c.width;
        alerts() = 0;
        ASSERT_EQ(GEI_CreateChamfer(f), 1) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
        // For the box edge, width 2 at 90 degrees gives d = 2 / (2 * 0.7071) = 1.414 and a section
        // of d^2 / 2 = 1, so the volume drops by 10.
        double d = c.width / (2 * std::sin(c.angle / 2));
        EXPECT_NEAR(volumeOf(f), c.before + c.sign * 10 * d * d * std::sin(c.angle) / 2, 1e-6 * c.before) << c.name;
        expectValidManifold(f, c.name);
        // The section across the middle of the edge: the chamfer's two
        // corners lie the width apart.
        gp_Pnt mid((c.from.X() + c.to.X()) / 2, (c.from.Y() + c.to.Y()) / 2, (c.from.Z() + c.to.Z()) / 2);
        gp_Dir along(gp_Vec(c.from, c.to));
        // The chamfer's corners lie d from the edge, so a reach of 2 d takes them in and leaves
        // out the section's other corners. On the L-block 2 d is 2.83, while the next corners are
        // 5 away.
        std::vector<gp_Pnt> near;
        for (const gp_Pnt& q : sectionPoints(f, mid, along))
            if (q.Distance(mid) < 2 * d + 1e-6)
                near.push_back(q);
        ASSERT_EQ(near.size(), 2u) << c.name;
        EXPECT_NEAR(near[0].Distance(near[1]), c.width, 1e-9) << c.name;
    }
}

TEST_F(Blends2ChamferFeatureTest, AChamferOfVaryingDistanceRunsLinearlyThroughItsPoints)
{
    // Points (distance, position) on the box's top front edge: between two
    // points the loss is l (d0^2 + d0 d1 + d1^2) / 6, beyond the last the
    // distance holds.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        // For two inner points the distance is 1 up to x = 2, rises to 2 at x = 6 and stays there:
        // 2 * 1 / 2 = 1, then 4 * (1 + 2 + 4) / 6 = 4.67, then 4 * 4 / 2 = 8.
        double loss;
        std::vector<std::pair<double, double>> distances;  // (x, distance)
    } cases[] = {
        {"one point", {{2, 0.3}}, 20, {{1, 2}, {9, 2}}},
        {"two ends", {{1, 0}, {2, 1}}, 70.0 / 6, {{2.5, 1.25}, {5, 1.5}}},
        {"three points", {{1, 0}, {3, 0.5}, {2, 1}}, 65.0 / 6 + 95.0 / 6, {{2.5, 2}, {5, 3}, {7.5, 2.5}}},
        {"two inner points", {{1, 0.2}, {2, 0.6}}, 1 + 4 * 7.0 / 6 + 8, {{1, 1}, {4, 1.5}, {9, 2}}},
    };
    for (const Case& c : cases) {
        KOps2Entity* b = box();
        EDGE* edge = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
        // The edge may start at either end, while the table counts positions from x = 0. When it
        // starts at x = 10, position 0.2 has to go in as 0.8, or the lopsided cases would come out
        // mirrored.
        gp_Pnt start = edgePoint(edge, 0);
        KOps2Entity* f = feature(b, 211);
        data(f).blendMethod = 22;
        data(f).blendVariant = 1;
        for (auto [d, t] : c.points)
            data(f).records.push_back(pointRecord(edge, d, start.X() < 5 ? t : 1 - t));
        alerts() = 0;
        ASSERT_EQ(GEI_CreateChamfer(f), 1) << c.name;
        EXPECT_EQ(alerts(), 0) << c.name;
        EXPECT_NEAR(volumeOf(f), 1000 - c.loss, 1e-6 * 1000) << c.name;
        expectValidManifold(f, c.name);
        for (auto [x, d] : c.distances)
            EXPECT_NEAR(topFrontRadius(f, x), d, 1e-9) << c.name << " at " << x;
        // Equal distances on both sides: every chamfer face is planar.
        for (TopExp_Explorer x(KERNEL_Shape(bodyOf(f)), TopAbs_FACE); x.More(); x.Next())
            EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType(), GeomAbs_Plane) << c.name;
    }
}

TEST_F(Blends2ChamferFeatureTest, ChamfersWithoutASectionOnTheirEdgeAreRefusedWithTheirMessage)
{
    useShippedStrings();
    for (short method : {short(51), short(22)}) {
        KOps2Entity* drum = solid(BRepPrimAPI_MakeCylinder(5, 10).Shape());
        EDGE* rim = nullptr;
        std::vector<EDGE*> edges;
        api_get_edges(bodyOf(drum), edges);
        for (EDGE* e : edges)
            if (GEI_EdgeCurveType(e) == 2 && edgePoint(e, 0).Z() > 5)
                rim = e;
        ASSERT_NE(rim, nullptr);
        KOps2Entity* f = feature(drum, 211);
        data(f).blendMethod = method;
        data(f).blendVariant = 1;
        // The record has to suit the method: 51 takes a width for the whole edge, 22 a distance at
        // a position along it.
        data(f).records = {method == 51 ? edgeRecord(rim, 1) : pointRecord(rim, 1, 0.5)};
        alertTexts().clear();
        EXPECT_EQ(GEI_CreateChamfer(f), 0) << method;
        EXPECT_EQ(bodyOf(f), nullptr) << method;
        EXPECT_TRUE(alerted(method == 51 ? 5280 : 5281)) << method;
    }
}
