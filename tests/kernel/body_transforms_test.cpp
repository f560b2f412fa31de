/*
 * Moves, turns, scales and mirrors a box of 1 by 2 by 3 with its corner at the origin, and
 * measures where it ends up. The fixture records the face and edge ids and colours one face
 * beforehand; after a transform the tests compare the extents or volume and then call
 * expectIdsKept. Steps within a test build on each other, so later expected numbers start from the
 * box as the earlier calls left it.
 */
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <GProp_GProps.hxx>

#include "kernel_test_support.h"

namespace {

struct Extent {
    double xmin, ymin, zmin, xmax, ymax, zmax;
};

Extent extentOf(ENTITY* body)
{
    Bnd_Box box;
    // The last argument keeps any mesh out of it, so the box follows the exact geometry. Whatever
    // margin the shape's own tolerance adds has to stay below the 1e-6 of expectExtent.
    BRepBndLib::AddOptimal(KERNEL_Shape(static_cast<BODY*>(body)), box, Standard_False);
    Extent e;
    box.Get(e.xmin, e.ymin, e.zmin, e.xmax, e.ymax, e.zmax);
    return e;
}

double volumeOf(ENTITY* body)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(static_cast<BODY*>(body)), props);
    return props.Mass();
}

// Edges on planar faces whose curve on the face is stored, not projected
// on each query, and how many there are in all.
std::pair<int, int> storedPlaneCurves(ENTITY* body)
{
    int stored = 0, all = 0;
    TopoDS_Shape shape = KERNEL_Shape(static_cast<BODY*>(body));
    // Edges are visited face by face, so an edge shared by two faces counts twice: a box gives 6 *
    // 4 = 24, not 12.
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
            double first, last;
            Standard_Boolean isStored = Standard_False;
            // For a plane without a stored curve OCCT computes one by projection and still returns
            // it, so the flag, not the result, tells the two apart.
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current()), first, last, &isStored);
            stored += isStored ? 1 : 0;
            all++;
        }
    return {stored, all};
}

void expectExtent(const Extent& e, double xmin, double ymin, double zmin, double xmax, double ymax, double zmax)
{
    EXPECT_NEAR(e.xmin, xmin, 1e-6);
    EXPECT_NEAR(e.ymin, ymin, 1e-6);
    EXPECT_NEAR(e.zmin, zmin, 1e-6);
    EXPECT_NEAR(e.xmax, xmax, 1e-6);
    EXPECT_NEAR(e.ymax, ymax, 1e-6);
    EXPECT_NEAR(e.zmax, zmax, 1e-6);
}

class BodyTransforms : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        GEI_AssignBody(&solid, makeBoxBody(1, 2, 3), 0);
        std::vector<FACE*> faces;
        api_get_faces(body(), faces);
        GEI_SetACISColor(RGB8{9, 8, 7}, faces[4]);
        // Recorded before any transform, as the reference for expectIdsKept.
        ids = faceIds(body());
        edges = edgeIds(body());
    }
    ENTITY* body() { return GEI_GetEntity(&solid); }
    // The lists are compared in order, so a transform that keeps the ids but reorders the faces
    // fails too. The colour is looked up by the same index 4 for that reason.
    void expectIdsKept()
    {
        EXPECT_EQ(faceIds(body()), ids);
        EXPECT_EQ(edgeIds(body()), edges);
        std::vector<FACE*> faces;
        api_get_faces(body(), faces);
        RGB8 colour;
        ASSERT_TRUE(GEI_GetAcisColor(faces[4], false, &colour));
        EXPECT_EQ(colour, (RGB8{9, 8, 7}));
    }
    TestEntity solid{ENT_SOLID};
    std::vector<long> ids, edges;
};

}  // namespace

TEST_F(BodyTransforms, ATranslationMatrixMovesTheBodyEvenWithOtherRotationRows)
{
    Matrix4 m;
    m.translate(5, 0, -1);
    m.m[0][0] = 0;  // ignored for a pure translation
    m.m[0][1] = 1;
    m.Type(MAT_TYPE_TRANSLATION);
    EXPECT_EQ(GEI_XFormEntity(&solid, m), 1);
    expectExtent(extentOf(body()), 5, 0, -1, 6, 2, 2);
    expectIdsKept();
    // Both switches have to read 1 again once the transform has returned.
    EXPECT_EQ(globals->kernelInterruptEnabled, 1);
    EXPECT_EQ(globals->statusDisplayEnabled, 1);
}

TEST_F(BodyTransforms, ARotationAboutAnAxisThroughAPointTurnsTheBody)
{
    EXPECT_EQ(GEI_Rotate(&solid, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90), 1);
    // A quarter turn about z takes (x, y) to (-y, x): y from 0 to 2 becomes x from -2 to 0, and x
    // from 0 to 1 becomes y.
    expectExtent(extentOf(body()), -2, 0, 0, 0, 1, 3);
    expectIdsKept();
}

TEST_F(BodyTransforms, AUniformScaleMatrixMovesWithoutScalingThroughXFormAndScalesThroughScale)
{
    Matrix4 m;
    m.scale(2);
    m.translate(1, 0, 0);
    m.Type(MAT_TYPE_SCALING);
    // This call takes just the translation out of the matrix, so the volume stays 6 and x runs
    // from 1 to 2.
    EXPECT_EQ(GEI_XForm(body(), m), 1);
    EXPECT_NEAR(volumeOf(body()), 6, 1e-6);
    expectExtent(extentOf(body()), 1, 0, 0, 2, 2, 3);

    Matrix4 s;
    s.scale(2);
    // The origin acts as the fixed point of the scaling: x from 1 to 2 becomes 1 + 2 * (x - 1),
    // from 1 to 3. The volume grows eightfold, from 6 to 48.
    s.Origin(Pt3D(1, 0, 0));
    EXPECT_EQ(GEI_Scale(&solid, s), 1);
    EXPECT_NEAR(volumeOf(body()), 48, 1e-6);
    expectExtent(extentOf(body()), 1, 0, 0, 3, 4, 6);
    expectIdsKept();
}

TEST_F(BodyTransforms, ScaleFactorsWithinAMillionthCountAsUniform)
{
    Matrix4 nearly;
    nearly.scale(2, 2, 2.0000005);
    EXPECT_EQ(GEI_Scale(&solid, nearly), 1);
    // Scaling z by its own factor would give 48.000012, just outside the tolerance, so this also
    // shows that the one factor 2 was used.
    EXPECT_NEAR(volumeOf(body()), 48, 1e-5);
    expectIdsKept();

    Matrix4 uneven;
    uneven.scale(1, 1, 2.00001);
    EXPECT_EQ(GEI_Scale(&solid, uneven), 1);
    // The body already measures 2 by 4 by 6 here. The height becomes 12.00006, which the check can
    // tell from 12.
    expectExtent(extentOf(body()), 0, 0, 0, 2, 4, 6 * 2.00001);
    expectIdsKept();
}

TEST_F(BodyTransforms, AMirrorReflectsTheBodyAndAZeroNormalUsesTheFallback)
{
    std::vector<FACE*> before;
    api_get_faces(body(), before);
    EXPECT_EQ(GEI_Mirror(&solid, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Matrix4()), 1);
    expectExtent(extentOf(body()), -1, 0, 0, 0, 2, 3);
    // The mirror rewrote the geometry; a face handle taken before still names its face.
    EXPECT_EQ(GEI_GetId(before[4]), ids[4]);
    // A solid turned inside out would measure -6, so this also checks that the faces still point
    // outwards after the reflection.
    EXPECT_NEAR(volumeOf(body()), 6, 1e-6);
    expectIdsKept();

    Matrix4 fallback;
    fallback.translate(0, 10, 0);
    fallback.Type(MAT_TYPE_TRANSLATION);
    // A normal of length 1e-5 already counts as zero. The fallback matrix is applied instead and
    // moves y by 10, with x still at the mirrored -1 to 0.
    EXPECT_EQ(GEI_Mirror(&solid, Pt3D(0, 0, 0), Pt3D(0, 0, 1e-5), fallback), 1);
    expectExtent(extentOf(body()), -1, 10, 0, 0, 12, 3);
}

TEST_F(BodyTransforms, AMatrixOcctCannotTakeLeavesTheBodyUntouched)
{
    Matrix4 shear;
    // The first two rows become (1, 0, 0) and (1, 1, 0), whose product is 1. An OCCT transform
    // holds rotation, translation and one scale factor, so it cannot represent this.
    shear.m[1][0] = 1;  // rows no longer orthogonal
    shear.Type(MAT_TYPE_GENERAL);
    GEI_SetShowErrorDialog(0);
    EXPECT_EQ(GEI_XForm(body(), shear), 0);
    expectExtent(extentOf(body()), 0, 0, 0, 1, 2, 3);
    expectIdsKept();
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_Translate(&empty, Pt3D(1, 0, 0)), 0);
}

TEST_F(BodyTransforms, PushingTheTransformIntoTheGeometryKeepsPlaceAndIds)
{
    GEI_Translate(&solid, Pt3D(0, 0, 4));
    EXPECT_EQ(GEI_PushTransforms(&solid), 1);
    EXPECT_EQ(static_cast<BODY*>(body())->data().trsf.Form(), gp_Identity);
    // With the placement now the identity, the offset of 4 in z must be in the geometry itself.
    expectExtent(extentOf(body()), 0, 0, 4, 1, 2, 7);
    expectIdsKept();
}

// A rewrite of the geometry used to drop the stored curves of every edge on
// a plane; each later fillet or boolean projected them again, many times.
TEST_F(BodyTransforms, ScalingAndMirroringKeepTheEdgesCurvesOnPlanesStored)
{
    Matrix4 s;
    s.scale(0.1);
    ASSERT_EQ(GEI_Scale(&solid, s), 1);
    EXPECT_EQ(storedPlaneCurves(body()), std::make_pair(24, 24));
    ASSERT_EQ(GEI_Mirror(&solid, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Matrix4()), 1);
    EXPECT_EQ(storedPlaneCurves(body()), std::make_pair(24, 24));

    ApplyScale(static_cast<BODY*>(body()), 10);
    EXPECT_EQ(storedPlaneCurves(body()), std::make_pair(24, 24));
    // Scaling by 0.1 and then by 10 brings the volume back from 0.006 to 6.
    EXPECT_NEAR(volumeOf(body()), 6, 1e-6);
    expectIdsKept();
}
