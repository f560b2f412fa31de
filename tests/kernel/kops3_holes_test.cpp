/*
 * Drills holes into and raises bosses on box-shaped solids, then compares the volume removed or
 * added with a value worked out by hand. Each solid test builds a target, sets up a feature
 * record, lists the locations as points and runs the operation, which leaves its result in the
 * feature and not in the target. That is why one block can serve several features in a row. Point
 * probes and face ids cover what a volume cannot show, such as where the material lies and whether
 * faces keep their identity when a feature is run again. The last test checks the choice of
 * drilling direction alone.
 */
#include <BRepClass3d_SolidClassifier.hxx>

#include "kops3_support.h"

namespace {

class KOps3HoleTest : public KOps3Test {
protected:
    // The id of the face of the body whose outward normal is `n`.
    static long faceFacing(const EntData* e, const Pt3D& n, double at)
    {
        std::vector<FACE*> faces;
        api_get_faces(bodyOf(e), faces);
        for (FACE* f : faces) {
            Pt3D p, m;
            if (GEI_CalcPtNorm(bodyOf(e), GEI_GetId(f), 1000.5, 1000.5, &p, &m) &&
                m.x * n.x + m.y * n.y + m.z * n.z > 0.999 && std::abs(p.z - at) < 1e-7)
                return GEI_GetId(f);
        }
        return -1;
    }
    // A point on the boundary, within 1e-7, is classified as on and not in, so it counts as
    // outside. Probes are therefore placed clear of the faces.
    static bool inside(const EntData* e, const gp_Pnt& p)
    {
        BRepClass3d_SolidClassifier classifier(KERNEL_Shape(bodyOf(e)), p, 1e-7);
        return classifier.State() == TopAbs_IN;
    }
};

}  // namespace

TEST_F(KOps3HoleTest, HoleExtentsInABlock)
{
    // A block 20 x 20 x 10 with its top at z = 10; a hole of radius 1 at its middle.
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    double full = 4000;
    struct Case {
        const char* name;
        short kind;
        double expectRemoved;
    } cases[] = {{"blind 5", 0, 5 * M_PI}, {"through all", 1, 10 * M_PI}, {"next face", 2, 10 * M_PI}};
    // From the top at z = 10 the next face down is the bottom at z = 0, so "next face" removes the
    // same 10 pi as "through all". Only the blind case uses the depth of 5.
    for (const Case& c : cases) {
        KOps2Entity* hole = holeFeature(212, 1, 5);
        holeOf(hole).thruType = c.kind;
        qozList at;
        at.Add(point(Pt3D(0, 0, 10)));
        ASSERT_EQ(GEI_HoleSolid(block, hole, &at), 1) << c.name;
        EXPECT_NEAR(full - volumeOf(hole), c.expectRemoved, 1e-9) << c.name;
        EXPECT_EQ(holeOf(hole).faceId, faceFacing(block, Pt3D(0, 0, 1), 10)) << c.name;
        EXPECT_EQ(kops3HoleRecords()[hole].clues, 1) << c.name << ": the clues follow the placed location";
    }
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3HoleTest, ThroughAllCutsThroughAPartOfAnySize)
{
    // 2,000 thick: a fixed reach of 500 would leave a blind hole.
    KOps2Entity* slab = solid(box(-10, -10, 0, 20, 20, 2000));
    KOps2Entity* hole = holeFeature(212, 1, 5);
    holeOf(hole).thruType = 1;
    qozList at;
    at.Add(point(Pt3D(0, 0, 2000)));
    ASSERT_EQ(GEI_HoleSolid(slab, hole, &at), 1);
    EXPECT_NEAR(800000 - volumeOf(hole), 2000 * M_PI, 1e-6);
    // The probe lies on the axis 1 above the bottom, so it would still be in material if the hole
    // ended anywhere higher up.
    EXPECT_FALSE(inside(hole, gp_Pnt(0, 0, 1)));
}

TEST_F(KOps3HoleTest, UpToTheNextFaceStopsAtTheNearerFaceAcrossAGap)
{
    // Two plates 4 thick with a gap of 2 between them.
    BRepAlgoAPI_Fuse two(box(-10, -10, 6, 20, 20, 4), box(-10, -10, 0, 20, 20, 4));
    KOps2Entity* plates = solid(two.Shape());
    // The depth of 1 must have no effect here: a blind hole would remove pi, not the 4 pi of the
    // whole upper plate.
    KOps2Entity* hole = holeFeature(212, 1, 1);
    holeOf(hole).thruType = 2;
    qozList at;
    at.Add(point(Pt3D(0, 0, 10)));
    ASSERT_EQ(GEI_HoleSolid(plates, hole, &at), 1);
    EXPECT_NEAR(3200 - volumeOf(hole), 4 * M_PI, 1e-9);
    EXPECT_TRUE(inside(hole, gp_Pnt(0, 0, 2)));
}

TEST_F(KOps3HoleTest, UpToAChosenFaceAndBlindWhenItIsGone)
{
    BRepAlgoAPI_Fuse two(box(-10, -10, 6, 20, 20, 4), box(-10, -10, 0, 20, 20, 4));
    KOps2Entity* plates = solid(two.Shape());
    long lowerTop = faceFacing(plates, Pt3D(0, 0, 1), 4);
    long lowerBottom = faceFacing(plates, Pt3D(0, 0, -1), 0);
    ASSERT_NE(lowerBottom, -1);
    struct Case {
        long end;
        // The drill starts at z = 10. Reaching z = 4 crosses the upper plate and the gap, 4 pi;
        // reaching z = 0 also crosses the lower plate, 8 pi. The last id belongs to no face, so
        // the hole falls back to its own depth of 3.
        double removed;
    } cases[] = {{lowerTop, 4 * M_PI}, {lowerBottom, 8 * M_PI}, {999999, 3 * M_PI}};
    for (const Case& c : cases) {
        KOps2Entity* hole = holeFeature(212, 1, 3);
        holeOf(hole).thruType = 3;
        holeOf(hole).endFaceIds[0] = c.end;
        qozList at;
        at.Add(point(Pt3D(0, 0, 10)));
        ASSERT_EQ(GEI_HoleSolid(plates, hole, &at), 1) << c.end;
        EXPECT_NEAR(3200 - volumeOf(hole), c.removed, 1e-9) << c.end;
    }
}

TEST_F(KOps3HoleTest, CounterboreCountersinkAndDraftLimits)
{
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    KOps2Entity* bored = holeFeature(213, 1, 5);
    // For this kind bore is the radius of the wide part and boreValue its depth. The bore counts
    // within the total depth of 5, which leaves 4 of the narrow hole below it.
    holeOf(bored).bore = 2;
    holeOf(bored).boreValue = 1;
    qozList at;
    at.Add(point(Pt3D(0, 0, 10)));
    ASSERT_EQ(GEI_HoleSolid(block, bored, &at), 1);
    // The bore 2 deep 1 over the hole 5 deep: 4 pi + 4 pi.
    EXPECT_NEAR(4000 - volumeOf(bored), 4 * M_PI + 4 * M_PI, 1e-9);

    KOps2Entity* sunk = holeFeature(214, 1, 5);
    holeOf(sunk).bore = 2;
    // For a countersink boreValue is an angle in degrees from the axis: going from radius 2 to 1
    // at 45 takes a height of 1 / tan 45 = 1. At 90 that height would be zero, leaving no cone.
    holeOf(sunk).boreValue = 45;
    ASSERT_EQ(GEI_HoleSolid(block, sunk, &at), 1);
    // A cone from radius 2 to 1 over a height of 1, then the hole.
    EXPECT_NEAR(4000 - volumeOf(sunk), 5 * M_PI + M_PI / 3 * (4 + 2 + 1) - M_PI, 1e-6);

    // A countersink of a right angle and drafts out of range fail, and the
    // feature keeps what it had.
    std::vector<long> ids = faceIdsOf(sunk);
    BODY* before = bodyOf(sunk);
    holeOf(sunk).boreValue = 90;
    EXPECT_EQ(GEI_HoleSolid(block, sunk, &at), 0);
    // Put back to a valid angle so that the draft alone can make the next calls fail.
    holeOf(sunk).boreValue = 45;
    for (double draft : {-1.0, 90.0}) {
        holeOf(sunk).draft = draft;
        EXPECT_EQ(GEI_HoleSolid(block, sunk, &at), 0) << draft;
    }
    EXPECT_EQ(bodyOf(sunk), before);
    EXPECT_EQ(faceIdsOf(sunk), ids);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3HoleTest, ASteepDraftEndsTheHoleInAPoint)
{
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    KOps2Entity* hole = holeFeature(212, 1, 5);
    // The radius shrinks by tan 45 = 1 per unit of depth, so it runs out at depth 1, well before
    // the 5 asked for. The tip radius adds about 0.001 to the volume, far above the tolerance, so
    // it has to be in the formula.
    holeOf(hole).draft = 45;
    qozList at;
    at.Add(point(Pt3D(0, 0, 10)));
    ASSERT_EQ(GEI_HoleSolid(block, hole, &at), 1);
    // A cone of radius 1 and height 1 (its tip of radius 0.001).
    double h = 1, r1 = 1, r2 = 0.001;
    EXPECT_NEAR(4000 - volumeOf(hole), M_PI * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2), 1e-9);
}

TEST_F(KOps3HoleTest, ManyLocationsAndAnEmptyList)
{
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    KOps2Entity* hole = holeFeature(212, 0.5, 2);
    qozList none;
    // No locations counts as success, yet the feature gets no body.
    EXPECT_EQ(GEI_HoleSolid(block, hole, &none), 1);
    EXPECT_EQ(bodyOf(hole), nullptr);
    // More locations than any fixed array of 1,000 would take.
    qozList at;
    // Rows of 34 at a pitch of 0.58: the last column is at x = 9.64 and the last row at y = 9.06.
    // With the radius of 0.2 set below, the holes stay inside the block and clear of each other,
    // so their volumes simply add up; the first radius of 0.5 would make them overlap.
    for (int i = 0; i < 1100; i++)
        at.Add(point(Pt3D(-9.5 + (i % 34) * 0.58, -9.5 + (i / 34) * 0.58, 10)));
    holeOf(hole).radius = 0.2;
    ASSERT_EQ(GEI_HoleSolid(block, hole, &at), 1);
    EXPECT_NEAR(4000 - volumeOf(hole), 1100 * 2 * M_PI * 0.04, 1e-6);
    EXPECT_EQ(hole->GetNumDefPts(), 1100);
}

TEST_F(KOps3HoleTest, RegeneratingAtAnotherHeightKeepsTheHolesFaceIds)
{
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    KOps2Entity* hole = holeFeature(212, 1, 5);
    qozList at;
    at.Add(point(Pt3D(0, 0, 10)));
    ASSERT_EQ(GEI_HoleSolid(block, hole, &at), 1);
    std::vector<long> first = faceIdsOf(hole);
    // The block grows to 15 high, keeping its own ids.
    BODY* taller = KERNEL_MakeBody(box(-10, -10, 0, 20, 20, 15));
    GEI_AssignBody(block, taller, 0);
    std::vector<long> blockIds = faceIdsOf(block);
    qozList higher;
    higher.Add(point(Pt3D(0, 0, 15)));
    // The same feature is run again, now from z = 15 down to z = 10. The ids compared afterwards
    // cover the block's faces as well as the hole's.
    ASSERT_EQ(GEI_HoleSolid(block, hole, &higher), 1);
    EXPECT_NEAR(6000 - volumeOf(hole), 5 * M_PI, 1e-9);
    EXPECT_EQ(faceIdsOf(hole), first);
}

TEST_F(KOps3HoleTest, ABossStandsOnTheFaceAndItsFootIsRounded)
{
    KOps2Entity* block = solid(box(-10, -10, 0, 20, 20, 10));
    KOps2Entity* boss = holeFeature(215, 1, 3);
    qozList at;
    at.Add(point(Pt3D(0, 0, 10)));
    ASSERT_EQ(GEI_Boss(block, boss, &at), 1);
    EXPECT_NEAR(volumeOf(boss) - 4000, 3 * M_PI, 1e-9);
    EXPECT_TRUE(inside(boss, gp_Pnt(0, 0, 12.9)));

    KOps2Entity* rounded = holeFeature(215, 1, 3);
    // For a boss the draft field holds the radius of the foot fillet, and the bore field used
    // further down holds the wall's draft in degrees.
    holeOf(rounded).draft = 0.5;  // the foot fillet
    ASSERT_EQ(GEI_Boss(block, rounded, &at), 1);
    EXPECT_GT(volumeOf(rounded), volumeOf(boss));
    EXPECT_EQ(GEI_CheckEntity(bodyOf(rounded)), 1);

    KOps2Entity* drafted = holeFeature(215, 1, 3);
    holeOf(drafted).bore = 10;  // the wall's draft
    ASSERT_EQ(GEI_Boss(block, drafted, &at), 1);
    // The wall leans out towards the foot; the top keeps the radius.
    EXPECT_GT(volumeOf(drafted), volumeOf(boss));
    // The wall widens by tan 10 = 0.176 per unit below the top at z = 13. At z = 10.1 the radius
    // is about 1.51, so 1.3 is inside; at z = 12.95 it is about 1.01, so 1.05 is outside.
    EXPECT_TRUE(inside(drafted, gp_Pnt(1.3, 0, 10.1)));
    EXPECT_FALSE(inside(drafted, gp_Pnt(1.05, 0, 12.95)));
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3HoleTest, HoleDirection)
{
    KOps2Entity* hole = holeFeature(212, 1, 1);
    Pt3D up(0, 0, 1);
    // With the direction fields as the helper leaves them, the face normal comes back unchanged.
    EXPECT_EQ(GetHoleDirection(hole, up).z, 1);
    holeOf(hole).directionKind = 3;
    holeOf(hole).direction = Pt3D(0, 0, -1);
    EXPECT_EQ(GetHoleDirection(hole, up).z, 1);  // turned to the face's side
    holeOf(hole).directionKind = 4;
    // Stored along the face normal, so the sign of the result depends on the version alone: 84
    // turns it round, 80 leaves it.
    holeOf(hole).direction = Pt3D(0, 0, 1);
    holeOf(hole).version = 84;
    EXPECT_EQ(GetHoleDirection(hole, up).z, -1);  // a newer two-point direction is reversed
    holeOf(hole).version = 80;
    EXPECT_EQ(GetHoleDirection(hole, up).z, 1);
}
