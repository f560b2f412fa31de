#include <BRepClass3d_SolidClassifier.hxx>

#include "kops3_support.h"

namespace {

class KOps3CutOutTest : public KOps3Test {
protected:
    KOps2Entity* feature(double depth, short mode, double draft = 0)
    {
        KOps2Entity* e = empty();
        e->record().parameters = {depth, draft};
        e->record().values[0] = mode;
        e->record().ids[0] = 0;
        return e;
    }
    static bool inside(const EntData* e, const gp_Pnt& p)
    {
        BRepClass3d_SolidClassifier classifier(KERNEL_Shape(bodyOf(e)), p, 1e-7);
        return classifier.State() == TopAbs_IN;
    }
};

}  // namespace

TEST_F(KOps3CutOutTest, ACutOutInModeTwoCutsAgainstTheNormalAndKeepsItsDirection)
{
    // A circle of radius 1 on the top of a block 10 high, looking up.
    KOps2Entity* block = solid(box(-5, -5, 0, 10, 10, 10));
    auto* circle = asDouble(curve(makeCircle(Pt3D(0, 0, 10), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360)));
    KOps2Entity* cut = feature(4, 2);
    ASSERT_EQ(GEI_CutOutSolid(block, circle, cut), 1);
    EXPECT_NEAR(1000 - volumeOf(cut), 4 * M_PI, 1e-9);
    EXPECT_FALSE(inside(cut, gp_Pnt(0, 0, 7)));
    EXPECT_EQ(cut->record().values[0], 0);
    EXPECT_NEAR(cut->record().direction.z, -1, 1e-12);
    // The block's faces keep their ids; the hole's faces have ids of their own.
    std::vector<long> blockIds = faceIdsOf(block), cutIds = faceIdsOf(cut);
    EXPECT_TRUE(std::includes(cutIds.begin(), cutIds.end(), blockIds.begin(), blockIds.end()));
    EXPECT_EQ(std::count(cutIds.begin(), cutIds.end(), -1), 0);
    EXPECT_EQ(std::adjacent_find(cutIds.begin(), cutIds.end()), cutIds.end());

    // The profile turned over later: the stored direction still rules.
    circle->normal = Pt3D(0, 0, -1);
    ASSERT_EQ(GEI_CutOutSolid(block, circle, cut), 1);
    EXPECT_NEAR(1000 - volumeOf(cut), 4 * M_PI, 1e-9);
    EXPECT_FALSE(inside(cut, gp_Pnt(0, 0, 7)));
    EXPECT_EQ(faceIdsOf(cut), cutIds);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3CutOutTest, ModeThreeStoresModeFourAndStartsOneDepthBehind)
{
    KOps2Entity* block = solid(box(-5, -5, 0, 10, 10, 10));
    // The circle 2 below the block's top, looking down.
    EntData* circle = curve(makeCircle(Pt3D(0, 0, 8), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 1, 0, 360));
    KOps2Entity* cut = feature(4, 3);
    for (int regeneration = 0; regeneration < 2; regeneration++) {
        ASSERT_EQ(GEI_CutOutSolid(block, circle, cut), 1);
        EXPECT_EQ(cut->record().values[0], 4);
        // Moved back by the depth (to z = 12) and swept down to the profile:
        // the 2 inside the block go.
        EXPECT_NEAR(1000 - volumeOf(cut), 2 * M_PI, 1e-9);
        EXPECT_TRUE(inside(cut, gp_Pnt(0, 0, 7.9)));
    }
}

TEST_F(KOps3CutOutTest, AnAddOnWithAFaceIdReachesThatFaceWhateverTheDepth)
{
    // A plate from z = 0 to 1 and a shelf from z = 9 to 10 joined by a post.
    BRepAlgoAPI_Fuse parts(box(-5, -5, 0, 10, 10, 1), box(-5, -5, 9, 10, 10, 1));
    BRepAlgoAPI_Fuse all(parts.Shape(), box(4, 4, 1, 1, 1, 8));
    KOps2Entity* target = solid(all.Shape());
    long underShelf = -1;
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(target), faces);
    for (FACE* f : faces) {
        Pt3D p, n;
        if (GEI_CalcPtNorm(bodyOf(target), GEI_GetId(f), 1000.5, 1000.5, &p, &n) && n.z < -0.999 &&
            std::abs(p.z - 9) < 1e-9)
            underShelf = GEI_GetId(f);
    }
    ASSERT_NE(underShelf, -1);
    double before = volumeOf(target);
    EntData* circle = curve(makeCircle(Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    for (double depth : {0.5, 3.0, 50.0}) {
        KOps2Entity* addOn = feature(depth, 1);
        addOn->record().ids[0] = underShelf;
        ASSERT_EQ(GEI_AddOnSolid(target, circle, addOn), 1) << depth;
        EXPECT_NEAR(volumeOf(addOn) - before, 8 * M_PI, 1e-9) << depth;
    }
    // Without the face id the depth gives the height.
    KOps2Entity* plain = feature(3, 1);
    ASSERT_EQ(GEI_AddOnSolid(target, circle, plain), 1);
    EXPECT_NEAR(volumeOf(plain) - before, 3 * M_PI, 1e-9);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3CutOutTest, AFailedCutOutKeepsTheFeaturesBodyAndIds)
{
    KOps2Entity* block = solid(box(-5, -5, 0, 10, 10, 10));
    EntData* circle = curve(makeCircle(Pt3D(0, 0, 10), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    KOps2Entity* cut = feature(4, 2);
    ASSERT_EQ(GEI_CutOutSolid(block, circle, cut), 1);
    BODY* body = bodyOf(cut);
    std::vector<long> ids = faceIdsOf(cut);
    // A right-angle draft cannot be swept.
    cut->record().parameters[1] = 90;
    EXPECT_EQ(GEI_CutOutSolid(block, circle, cut), 0);
    EXPECT_EQ(bodyOf(cut), body);
    EXPECT_EQ(faceIdsOf(cut), ids);
    EXPECT_EQ(alerts(), 1);
}
