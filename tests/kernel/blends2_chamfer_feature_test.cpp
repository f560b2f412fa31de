#include <BRepCheck_Analyzer.hxx>

#include <cmath>

#include "blends1_support.h"

namespace {

class Blends2ChamferFeatureTest : public Blends1Test {
protected:
    // A chamfer feature of the sub-type and method on the top front edge of a box 10.
    KOps2Entity* chamfer(unsigned char subType, short method, std::initializer_list<double> values, short flip = 0)
    {
        m_box = box();
        KOps2Entity* f = feature(m_box, subType);
        EDGE* edge = edgeBetween(m_box, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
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
};

}  // namespace

TEST_F(Blends2ChamferFeatureTest, OneDistanceChamfersTheEdgeAndKeepsTheFaceIds)
{
    KOps2Entity* f = chamfer(211, 0, {1});
    std::vector<long> parentFaces = faceIds(bodyOf(m_box));
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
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
    double side = topSide(plain);
    EXPECT_TRUE(std::fabs(side - 1) < 1e-9 || std::fabs(side - 3) < 1e-9) << side;

    KOps2Entity* flipped = chamfer(211, 20, {1, 3}, 1);
    ASSERT_EQ(GEI_CreateChamfer(flipped), 1);
    EXPECT_NEAR(topSide(flipped), 4 - side, 1e-9);

    KOps2Entity* cancelled = chamfer(211, 20, {1, 3}, 1);
    data(cancelled).flipAll = 1;
    ASSERT_EQ(GEI_CreateChamfer(cancelled), 1);
    EXPECT_NEAR(topSide(cancelled), side, 1e-9);
}

TEST_F(Blends2ChamferFeatureTest, DistanceAngleChamfersAndTheRefusedAngles)
{
    struct Case {
        double angle;
        short made;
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
    KOps2Entity* f = chamfer(176, 0, {1, 1.00005});
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
    EXPECT_NEAR(volumeOf(f), 1000 - 5, 1e-9);
    // Values that change along a straight edge between planes: a ruled
    // chamfer face, its cross-section the triangle of the distances there.
    KOps2Entity* varying = chamfer(176, 0, {1, 2});
    ASSERT_EQ(GEI_CreateChamfer(varying), 1);
    EXPECT_NEAR(volumeOf(varying), 1000 - (8.0 - 1.0) / 0.3 / 2, 1e-6);
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(bodyOf(varying))).IsValid());
    KOps2Entity* ends = chamfer(176, 30, {1, 1, 3, 3});
    ASSERT_EQ(GEI_CreateChamfer(ends), 1);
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
    data(f).blendMethod = 21;
    data(f).radius = 1;
    ASSERT_EQ(GEI_CreateChamfer(f), 1);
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
