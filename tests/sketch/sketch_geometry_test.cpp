// Sketch geometry: the sketch follows its carrier, rebuilds its planar body
// for the features on it, its profile curves, its axis lines and plane
// surface, and the flattening into the XY plane and back.
#include <cmath>

#include "base/math/geometry_utils.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/plane_surface.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// These tests create sketches on a free plane or on a box face, change what a sketch rests on,
// call DCM_SketchRegen() and check where its parts end up. A sketch is a SolidClass whose plane
// surface and curves are its LINK_SKETCH parents, the plane being number 1, and whose axis lines
// are the LINK_SKETCH_AXIS parents 1 and 2. Regeneration depends on the edition, so SetUp() pushes
// one with associativity, and the base teardown pops it again. The helpers build the box, the
// sketch and its member curves in the document.
class SketchGeometryTest : public SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        // The table is saved before the primitive fields go in, so that TearDown() can put back
        // what was there.
        savedFields = KERNEL_FeatureFields();
        SOLIDS_InstallPrimitiveFields();
        ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1) << "an edition with associativity";
    }
    void TearDown() override
    {
        KERNEL_FeatureFields() = savedFields;
        SketchTest::TearDown();
    }
    // A 2 x 2 x 2 box about the origin in the document.
    SolidClass* box()
    {
        auto* s = new SolidClass();
        // The block is set up by hand: sub type, axes, base point and three sizes must be in place
        // before GEI_BlockSolid() builds the body.
        s->m_flags.SetSubType(120);
        // A one-point block stands on the middle of its bottom face.
        const Pt3D bottom(0, 0, -1);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = 2.0;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->SetEdgeFaceIds(0);
        thelist->Insert(s);
        return s;
    }
    // A free sketch on the XY plane at height z, or one on the box's top face.
    SolidClass* sketchAt(double z, EntData* carrier = nullptr)
    {
        Pt3D n(0, 0, 1), x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        if (carrier != nullptr) {
            Pt3D closest;
            double u = 0, v = 0;
            long face = -1;
            // The nearest point on the carrier gives the face under (0, 0, z) and the parameters u
            // and v on it, which tie the sketch to that place.
            EXPECT_EQ(GEI_FindClosestPoint(carrier, Pt3D(0, 0, z), &closest, &u, &v, &face), 1);
            // Create2DSketchEntity() has no carrier argument; it takes the carrier from
            // `sketchData`. The fields must be filled before the call, and the carrier is cleared
            // after it so that the next sketch is free again.
            sketchData.carrier = carrier;
            sketchData.carrierFaceId = face;
            sketchData.faceU = u;
            sketchData.faceV = v;
        }
        EntData* plane = nullptr;
        SolidClass* s = Create2DSketchEntity(Pt3D(0, 0, z), n, x, &plane);
        EXPECT_NE(plane, nullptr);
        sketchData.carrier = nullptr;
        return s;
    }
    LineClass* member(SolidClass* s, Pt3D a, Pt3D b, long edge = 0)
    {
        LineClass* l = line(a, b);
        // The edge id decides whether the curve follows the sketch: 0 moves with it, while a body
        // edge such as 3 or SKETCH_StayPut keeps the curve where it is.
        l->SetEdgeId(edge);
        LINK_AddPCLink(l, s, LINK_SKETCH, 0, 2);
        return l;
    }
    void rectangle(SolidClass* s, double z, double w, double h)
    {
        const Pt3D p[4] = {Pt3D(0, 0, z), Pt3D(w, 0, z), Pt3D(w, h, z), Pt3D(0, h, z)};
        // The remainder closes the loop: the fourth side runs from p[3] back to p[0].
        for (int i = 0; i < 4; ++i) member(s, p[i], p[(i + 1) % 4]);
    }
    static double gap(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }
    KernelFeatureFields savedFields;
};

TEST_F(SketchGeometryTest, MovingTheCarrierCarriesFreeCurvesConstraintsAndAxes)
{
    SolidClass* carrier = box();
    SolidClass* s = sketchAt(1.0, carrier);
    LineClass* free = member(s, Pt3D(0, 0, 1), Pt3D(0.5, 0, 1));
    LineClass* fromEdge = member(s, Pt3D(0, 0.5, 1), Pt3D(0.5, 0.5, 1), 3);
    LineClass* stays = member(s, Pt3D(0, -0.5, 1), Pt3D(0.5, -0.5, 1), SKETCH_StayPut);
    auto* constraint = new DCMClass(DCM_HORIZONTAL);
    thelist->Insert(constraint);
    LINK_AddPCLink(free, constraint, LINK_CONSTRAINTS, 0, 1);
    EntData* xAxis = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, 1, &xAxis);
    ASSERT_NE(xAxis, nullptr);
    const Pt3D axisStart = xAxis->GetPts(0);

    Matrix4 move;
    move.translate(1, 2, 3);
    move.Type(MAT_TYPE_TRANSLATION);
    // Only the box is moved. Everything checked below gets its new place from the regeneration of
    // the sketch.
    carrier->Modify(2, move, nullptr);
    ASSERT_EQ(DCM_SketchRegen(s, 1), 1);

    const Pt3D step(1, 2, 3);
    // The start (0, 0, 1) moves by (1, 2, 3) to (1, 2, 4).
    EXPECT_LT(gap(free->GetPts(0), Pt3D(0, 0, 1) + step), 1e-9);
    EXPECT_LT(gap(free->GetPts(1), Pt3D(0.5, 0, 1) + step), 1e-9);
    EXPECT_LT(gap(fromEdge->GetPts(0), Pt3D(0, 0.5, 1)), 1e-9) << "a curve from a body edge stays";
    EXPECT_LT(gap(stays->GetPts(0), Pt3D(0, -0.5, 1)), 1e-9) << "edge id -10 stays";
    EXPECT_LT(gap(xAxis->GetPts(0), axisStart + step), 1e-9);
    EXPECT_LT(gap(sketch::origin(s), Pt3D(0, 0, 1) + step), 1e-9);
    // A finished regeneration clears the mark that asked for it.
    EXPECT_EQ(s->m_flags.regenDue, 0);
}

TEST_F(SketchGeometryTest, TheBodyIsRebuiltOnlyForAFeatureAndAClosedProfile)
{
    SolidClass* s = sketchAt(0.0);
    rectangle(s, 0.0, 2.0, 3.0);
    ASSERT_EQ(DCM_SketchRegen(s, 1), 1);
    EXPECT_EQ(GEI_GetEntity(s), nullptr) << "nothing depends on the sketch: no body";

    auto* feature = new SolidClass();
    thelist->Insert(feature);
    // This link makes the sketch the parent of a feature, which is what calls for a body. The same
    // closed rectangle built none before it.
    LINK_AddPCLink(s, feature, LINK_PROFILE, 0, 1);
    ASSERT_EQ(DCM_SketchRegen(s, 1), 1);
    ASSERT_NE(GEI_GetEntity(s), nullptr);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(s, &area), 1);
    // The planar body is the 2 by 3 rectangle, counted on one side only: 6, not 12.
    EXPECT_NEAR(area, 6.0, 1e-9);

    // Two sides of a corner do not close. This sketch also gets a dependent feature, so the open
    // profile is the only reason for the missing body.
    SolidClass* open = sketchAt(5.0);
    member(open, Pt3D(0, 0, 5), Pt3D(1, 0, 5));
    member(open, Pt3D(1, 0, 5), Pt3D(1, 1, 5));
    auto* other = new SolidClass();
    thelist->Insert(other);
    LINK_AddPCLink(open, other, LINK_PROFILE, 0, 1);
    ASSERT_EQ(DCM_SketchRegen(open, 1), 1);
    EXPECT_EQ(GEI_GetEntity(open), nullptr) << "an open profile builds nothing";
}

TEST_F(SketchGeometryTest, APlaneWithinTheToleranceIsLeftAlone)
{
    SolidClass* s = sketchAt(0.0);
    EntData* plane = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &plane);
    ASSERT_NE(plane, nullptr);
    const Pt3D before = plane->GetPts(1);
    // The new origin is about 0.00095 away, which counts as unchanged; the later one, at 0.5, does
    // not.
    Pt3D n(0, 0, 1), x(1, 0, 0), near(0.0003, 0, 0.0009);
    EXPECT_EQ(DCM_UpdateSketchPlane(s, n, x, near, plane), 1);
    // The comparison is exact on purpose: within the tolerance the points are not rewritten at
    // all, so not even rounding may show.
    EXPECT_EQ(gap(plane->GetPts(1), before), 0.0);
    Pt3D far(0, 0, 0.5);
    DCM_UpdateSketchPlane(s, n, x, far, plane);
    EXPECT_NEAR(plane->GetPts(1).z, 0.5, 1e-12);
}

TEST_F(SketchGeometryTest, ProfileCurvesLeaveOutConstructionDashedAndOwnedCurves)
{
    SolidClass* s = sketchAt(0.0);
    LineClass* kept = member(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* construction = member(s, Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    // The layer is an ordinary one; its name, the shipped text 4236 followed by a number, is what
    // marks it as a construction layer.
    const uint16_t layer = layerlist->AddLayerUser((text(4236) + " 1").c_str(), 0, 0);
    construction->ChangeLayer(layer, nullptr);
    LineClass* dashed = member(s, Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    dashed->m_flags.pen.SetLineStyle(2);
    LineClass* owned = member(s, Pt3D(0, 1, 0), Pt3D(0, 0, 0));
    // The four lines form a closed square and are all linked to the sketch, so each missing one is
    // left out for its own property: layer, line style or owner.
    owned->SetOwnerKind(1);
    qozList curves;
    EXPECT_EQ(DCM_GetSketchCurves(s, &curves), 1);
    ASSERT_EQ(curves.Count(), 1);
    EXPECT_EQ(curves.Data(0), kept);
}

TEST_F(SketchGeometryTest, AxisLinesAreRedAndBlueWithSmallArrowheads)
{
    SolidClass* s = sketchAt(0.0);
    EntData* x = nullptr;
    EntData* y = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, 1, &x);
    LINK_GetPLink(s->Links(), LINK_SKETCH_AXIS, 2, &y);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->Color(), (RGB8{255, 0, 0}));
    EXPECT_EQ(y->Color(), (RGB8{0, 0, 255}));
    for (EntData* axis : {x, y}) {
        EXPECT_FLOAT_EQ(axis->m_flags.pen.GetArrowLength(), 0.1f);
        EXPECT_FLOAT_EQ(axis->m_flags.pen.GetArrowWidth(), 0.05f);
        // The owner kind keeps the axes out of the profile curves, and the lock keeps them from
        // being selected in sketch mode.
        EXPECT_EQ(axis->m_flags.ownerKind, 1);
        EXPECT_EQ(axis->m_flags.locked, 1);
    }
    EXPECT_LT(gap(x->GetPts(1) - x->GetPts(0), sketch::xDirection(s)), 1e-12);
}

TEST_F(SketchGeometryTest, FlatteningAndBackGivesThePointsAgain)
{
    // The normal is tilted and not of unit length, and the origin is away from zero, so both the
    // turn and the shift have to be undone.
    Pt3D n(0, 1, 1), xDir(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* s = Create2DSketchEntity(Pt3D(3, 4, 5), n, xDir, &plane);
    LineClass* l = member(s, Pt3D(3, 4, 5), Pt3D(4, 4, 5));
    qozList list;
    list.Add(l);
    Matrix4 m;
    ASSERT_EQ(DCM_ListToXY(s, &list, m), 1);
    EXPECT_NEAR(l->GetPts(0).length(), 0.0, 1e-9) << "the origin goes to the model origin";
    EXPECT_NEAR(l->GetPts(1).z, 0.0, 1e-9);
    // The way back is given no matrix, so it must work from the sketch itself and not from the `m`
    // filled above.
    ASSERT_EQ(DCM_XYToList(s, &list), 1);
    EXPECT_LT(gap(l->GetPts(0), Pt3D(3, 4, 5)), 1e-9);
    EXPECT_LT(gap(l->GetPts(1), Pt3D(4, 4, 5)), 1e-9);

    // This plane stands upright, so its points are not in the XY plane. They still stay as they
    // are, because the origin alone decides.
    Pt3D n2(1, 0, 0), x2(0, 1, 0);
    SolidClass* atOrigin = Create2DSketchEntity(Pt3D(0, 0, 0), n2, x2, &plane);
    LineClass* still = member(atOrigin, Pt3D(0, 1, 1), Pt3D(0, 2, 1));
    qozList one;
    one.Add(still);
    ASSERT_EQ(DCM_ListToXY(atOrigin, &one, m), 1);
    EXPECT_EQ(gap(still->GetPts(0), Pt3D(0, 1, 1)), 0.0) << "a sketch at the origin is not flattened";
}

TEST_F(SketchGeometryTest, WithoutTheEditionASketchIsNotRegenerated)
{
    // This takes off the edition SetUp() pushed; it is pushed again below for the second half.
    rtiMgr.PopRuntimeFlavor();
    SolidClass* s = sketchAt(0.0);
    LineClass* l = member(s, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* plane = nullptr;
    LINK_GetPLink(s->Links(), LINK_SKETCH, 1, &plane);
    // The plane surface is raised by 1 through its defining points, leaving the curve behind at z
    // = 0 until a regeneration moves it.
    for (long i = 0; i < plane->GetNumDefPts(); ++i) plane->SetPts(i, plane->GetPts(i) + Pt3D(0, 0, 1));
    // The call reports success although it moves nothing, so the return value does not tell
    // whether the curves were updated.
    EXPECT_EQ(DCM_SketchRegen(s, 1), 1);
    EXPECT_EQ(l->GetPts(0).z, 0.0);
    ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1);
    EXPECT_EQ(DCM_SketchRegen(s, 1), 1);
    EXPECT_NEAR(l->GetPts(0).z, 1.0, 1e-9) << "with it, the curves follow the plane surface";
}

TEST_F(SketchGeometryTest, TheLayerReaderSeesTheSketchsFourSubLayers)
{
    SolidClass* s = sketchAt(0.0);
    uint16_t* own = sketch::layerIds(s);
    for (int i = 0; i < 4; ++i) own[i] = static_cast<uint16_t>(10 + i);
    uint16_t* seen = LAYER_Hooks().sketchLayerIds(s);
    // The hook hands out the sketch's own array, not a copy, so the pointers must be equal.
    ASSERT_EQ(seen, own);
    EXPECT_EQ(seen[3], 13) << "the construction layer's id is the fourth";
    LineClass* notASketch = line(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    EXPECT_EQ(LAYER_Hooks().sketchLayerIds(notASketch), nullptr);
}

TEST_F(SketchGeometryTest, ASketchWithoutPlaneOrCarrierIsNotRegenerated)
{
    auto* s = new SolidClass();
    // The sketch is put together by hand, without Create2DSketchEntity(), so no plane surface is
    // linked to it and no carrier is set.
    s->m_flags.SetSubType(237);
    const Pt3D o(0, 0, 0);
    s->AssignPts(&o, 1);
    thelist->Insert(s);
    EXPECT_EQ(DCM_SketchRegen(s, 1), 0);
    EXPECT_EQ(SOLID_SketchRegenerator()(s), 0) << "the solid regeneration reaches the sketch's";
}

}  // namespace
}  // namespace sketch_testing
