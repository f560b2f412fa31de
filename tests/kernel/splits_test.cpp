/*
 * Cuts, separates and compares solids built with OCCT, and checks the bodies that come back by
 * number, volume and position. A typical test wraps a shape as a solid entity, has the kernel fill
 * a list with pieces or curves, and then measures what the list holds. The expected volumes follow
 * from the box sizes by hand. Pieces are read by index, so their order is part of what is checked.
 */
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kops2_support.h"

namespace {

class KOps2SplitTest : public KOps2Test {
protected:
    // Two cubes of 4 joined by a bar of 1 x 1 x 4 along x: the plane x = 6
    // runs through the middle of the bar.
    KOps2Entity* dumbbell()
    {
        // The boxes only share faces, at x = 4 and x = 8, so two fusions are needed to make one
        // connected solid of volume 64 + 4 + 64 = 132.
        TopoDS_Shape left = box(0, 0, 0, 4, 4, 4), right = box(8, 0, 0, 4, 4, 4), bar = box(4, 1.5, 1.5, 4, 1, 1);
        BRepAlgoAPI_Fuse first(left, bar);
        BRepAlgoAPI_Fuse both(first.Shape(), right);
        return solid(both.Shape());
    }
    static Pt3D centreOf(BODY* body)
    {
        GProp_GProps props;
        BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
        return KERNEL_Pt(props.CentreOfMass().XYZ());
    }
};

}  // namespace

TEST_F(KOps2SplitTest, APlaneThroughTheBarGivesBothHalvesBehindFirst)
{
    KOps2Entity* bell = dumbbell();
    qozList pieces;
    // The last two arguments ask for only the part behind the plane and for a cut that must
    // happen. Each half is a cube and half the bar, 64 + 2 = 66.
    ASSERT_EQ(GEI_SolidSplit(bell, Pt3D(6, 2, 2), Pt3D(1, 0, 0), &pieces, 0, 1), 1);
    std::vector<BODY*> bodies = takeBodies(pieces);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NEAR(volumeOf(bodies[0]), 66, 1e-9);
    EXPECT_NEAR(volumeOf(bodies[1]), 66, 1e-9);
    EXPECT_LT(centreOf(bodies[0]).x, 6) << "the part behind the plane comes first";
    EXPECT_GT(centreOf(bodies[1]).x, 6);
    EXPECT_EQ(faceIds(bodies[0]), std::vector<long>(faceIds(bodies[0]).size(), -1)) << "pieces carry no ids";
}

TEST_F(KOps2SplitTest, BehindOnlyKeepsOnlyThePartAgainstTheNormal)
{
    KOps2Entity* bell = dumbbell();
    qozList pieces;
    ASSERT_EQ(GEI_SolidSplit(bell, Pt3D(6, 2, 2), Pt3D(1, 0, 0), &pieces, 1, 1), 1);
    std::vector<BODY*> bodies = takeBodies(pieces);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_LT(centreOf(bodies[0]).x, 6);
}

TEST_F(KOps2SplitTest, AHalfOfSeveralLumpsComesBackLumpByLump)
{
    // The plane z = 1.4 passes below the bar: behind it lie the bottoms of
    // the two cubes, apart; in front, the tops joined by the bar.
    KOps2Entity* bell = dumbbell();
    qozList pieces;
    // The two bottoms, 4 * 4 * 1.4 = 22.4 each, come first as the part behind the plane. The front
    // is a single lump of 132 - 44.8 = 87.2.
    ASSERT_EQ(GEI_SolidSplit(bell, Pt3D(2, 2, 1.4), Pt3D(0, 0, 1), &pieces, 0, 1), 1);
    std::vector<BODY*> bodies = takeBodies(pieces);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NEAR(volumeOf(bodies[0]), 16 * 1.4, 1e-9);
    EXPECT_NEAR(volumeOf(bodies[1]), 16 * 1.4, 1e-9);
    EXPECT_NEAR(volumeOf(bodies[2]), 132 - 32 * 1.4, 1e-9);
}

TEST_F(KOps2SplitTest, AMissingPlaneGivesNothingWithMustCutAndTheWholeWithout)
{
    KOps2Entity* bell = dumbbell();
    qozList none;
    EXPECT_EQ(GEI_SolidSplit(bell, Pt3D(20, 0, 0), Pt3D(1, 0, 0), &none, 0, 1), 0);
    EXPECT_EQ(none.Count(), 0);
    qozList whole;
    // The solid ends at x = 12, so the plane at x = 20 misses it in both calls; only the last flag
    // differs between them.
    ASSERT_EQ(GEI_SolidSplit(bell, Pt3D(20, 0, 0), Pt3D(1, 0, 0), &whole, 0, 0), 1);
    std::vector<BODY*> bodies = takeBodies(whole);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(volumeOf(bodies[0]), 132, 1e-9);
    EXPECT_NE(bodies[0], bodyOf(bell)) << "a copy, not the solid's own body";
}

TEST_F(KOps2SplitTest, ThreeLumpsSeparateAndALumpWithoutVolumeIsLeftOut)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, box(0, 0, 0, 1, 1, 1));
    builder.Add(compound, box(3, 0, 0, 2, 1, 1));
    builder.Add(compound, box(6, 0, 0, 3, 1, 1));
    // A bare face has no volume. The boxes are 1, 2 and 3 long, so each volume tells which lump it
    // is and shows the order they come in.
    builder.Add(compound, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 5, 0), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Shape());
    KOps2Entity* lumps = solid(compound);
    qozList pieces;
    ASSERT_EQ(GEI_SeparateSolids(lumps, &pieces), 1);
    std::vector<BODY*> bodies = takeBodies(pieces);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NEAR(volumeOf(bodies[0]), 1, 1e-9);
    EXPECT_NEAR(volumeOf(bodies[1]), 2, 1e-9);
    EXPECT_NEAR(volumeOf(bodies[2]), 3, 1e-9);

    qozList one;
    EXPECT_EQ(GEI_SeparateSolids(solid(box(0, 0, 0, 1, 1, 1)), &one), 1);
    EXPECT_EQ(one.Count(), 0) << "a solid of one lump gives nothing to separate";
}

TEST_F(KOps2SplitTest, AnOpenBoxGivesItsRimAsFourCurvesAndAClosedBoxNone)
{
    // The box without its top face.
    TopoDS_Shape closed = box(0, 0, 0, 2, 2, 2);
    BRepBuilderAPI_Sewing sewing;
    for (TopExp_Explorer ex(closed, TopAbs_FACE); ex.More(); ex.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(ex.Current(), props);
        // The face centres lie at z = 0, 1 or 2, so the limit drops just the top. Sewing joins the
        // other five into one shell, in which only the four rim edges belong to a single face.
        if (props.CentreOfMass().Z() < 1.999)
            sewing.Add(ex.Current());
    }
    sewing.Perform();
    KOps2Entity* open = solid(sewing.SewedShape());
    qozList curves;
    GEI_GetFreeEdges(open, &curves);
    m_curves.take(curves);
    ASSERT_EQ(curves.Count(), 4);
    for (long i = 0; i < curves.Count(); i++)
        for (const Pt3D& p : sample(static_cast<EntData*>(curves.Data(i)), 4))
            EXPECT_NEAR(p.z, 2, 1e-9);

    qozList none;
    GEI_GetFreeEdges(solid(closed), &none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(KOps2SplitTest, TouchingBlocksInterfereAndBlocksApartDoNot)
{
    // A shared face counts although the common volume is zero. A box held inside counts too,
    // though its faces touch none of the block's.
    struct Case {
        const char* name;
        TopoDS_Shape other;
        bool interferes;
    } cases[] = {
        {"touching on a face", box(2, 0, 0, 2, 2, 2), true},
        {"overlapping", box(1, 1, 1, 2, 2, 2), true},
        {"held inside", box(0.5, 0.5, 0.5, 1, 1, 1), true},
        {"apart", box(5, 0, 0, 2, 2, 2), false},
    };
    KOps2Entity* block = solid(box(0, 0, 0, 2, 2, 2));
    for (const Case& c : cases) {
        KOps2Entity* other = solid(c.other);
        long n = ObjectsInterfere(bodyOf(block), bodyOf(other));
        EXPECT_EQ(n > 0, c.interferes) << c.name << ": " << n;
    }
}

TEST_F(KOps2SplitTest, SubtractBlockReportsWhetherTheBodyChanged)
{
    // Side 1 takes away the part the normal points to, side 2 the other; a volume of -1 is not
    // checked. The call reports 0 when nothing lies in the part to remove, and also when the whole
    // body does.
    struct Case {
        Pt3D point, normal;
        short side;
        short changed;
        double volume;
    } cases[] = {
        {{1, 1, 1}, {0, 0, 1}, 1, 1, 4},    // the top half goes
        {{1, 1, 1}, {0, 0, 1}, 2, 1, 4},    // the bottom half goes
        {{1, 1, 1.5}, {1, 1, 1}, 1, 1, -1}, // a slanted plane
        {{1, 1, 5}, {0, 0, 1}, 1, 0, 8},    // nothing in front of it
        {{1, 1, 5}, {0, 0, 1}, 2, 0, -1},   // everything behind it: empty
    };
    for (const Case& c : cases) {
        BODY* body = makeBoxBody(2, 2, 2);
        // The body is changed in place, so the same pointer serves for the measurement and is
        // freed here at the end of each row.
        std::unique_ptr<BODY> owned(body);
        EXPECT_EQ(SubtractBlock(body, c.point, c.normal, c.side), c.changed);
        if (c.volume >= 0) {
            EXPECT_NEAR(volumeOf(body), c.volume, 1e-9);
        }
    }
}
