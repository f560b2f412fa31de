// The solid entity: initial values, per-face records, the general fields as
// the kernel reads them, transforms, copies and destruction.
#include <gtest/gtest.h>

#include <cstring>

#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "entities/core/links.h"
#include "entities/solids/solid_regen.h"
#include "solid_fixture.h"

using namespace solid_testing;

namespace {

// Checks the solid entity against bodies whose numbers can be worked out by hand, and against
// solids that hold fields without a body. The tests set fields or call Modify, Copy and the record
// setters, then compare the entity's data with what the kernel reports for the same solid, such as
// its volume, vertex box or entity pointer. Comparing pointers tells a replaced or copied body
// from a kept or shared one. The matrix helpers feed the transform tests and set a matrix's type
// as well as its elements.
class SolidEntityTest : public SolidTest {};

Matrix4 translation(double x, double y, double z)
{
    Matrix4 m;
    m.translate(x, y, z);
    m.Type(MAT_TYPE_TRANSLATION);
    m.Origin(Pt3D(x, y, z));
    return m;
}

Matrix4 uniformScale(double s)
{
    Matrix4 m;
    m.scale(s);
    m.Type(MAT_TYPE_SCALING);
    return m;
}

Matrix4 mirrorX()
{
    // The mirror in the plane x = 0.
    Matrix4 m;
    // The plane is given by its normal, +x, so (1, 2, 3) maps to (-1, 2, 3). The origin and X axis
    // set below repeat the plane as a point and its normal.
    MAT_MirrorPlane(Pt3D(1, 0, 0), &m);
    m.Type(MAT_TYPE_MIRROR);
    m.Origin(Pt3D(0, 0, 0));
    m.XAxis(Pt3D(1, 0, 0));
    return m;
}

}  // namespace

TEST_F(SolidEntityTest, ANewSolidHasTheInitialValuesOfItsFields)
{
    SolidClass s;
    EXPECT_EQ(s.m_flags.type, ENT_SOLID);
    EXPECT_EQ(s.SubType(), 0);
    EXPECT_EQ(s.GetMaterialId(), 0xFFFF);
    EXPECT_EQ(s.GetDensity(), 0.0);
    EXPECT_EQ(s.data.firstRefId, -1);
    EXPECT_EQ(s.data.secondRefId, 0);
    EXPECT_EQ(s.data.longs[0], -1);
    EXPECT_EQ(s.data.longs[1], -1);
    // A new solid already owns a facet list, but an empty one, so it starts with its facets due.
    // The record list is not made until a record is set.
    EXPECT_EQ(s.data.facetDue, 1);
    EXPECT_EQ(s.data.displayMethod, 2);
    EXPECT_TRUE(near(s.data.xAxis, Pt3D(1, 0, 0)));
    EXPECT_TRUE(near(s.data.yAxis, Pt3D(0, 1, 0)));
    ASSERT_NE(s.data.facets, nullptr);
    EXPECT_EQ(s.data.facets->NumFaces(), 0);
    EXPECT_EQ(s.data.misc, nullptr);
    s.SetDensity(-1);
    EXPECT_EQ(s.GetDensity(), 0.0);
    s.SetDensity(0.1);
    // The value passes through a float, so 0.1 comes back as about 0.1000000015. Comparing with
    // plain 0.1 would fail.
    EXPECT_EQ(s.GetDensity(), static_cast<double>(0.1f));
}

TEST_F(SolidEntityTest, SetMiscClassFillsOneRecordPerIdAndSelectorNineReKeysIt)
{
    SolidClass s;
    // The arguments are selector, record id, long and double; the selector decides which of the
    // last two is used. Selector 1 puts 2.5 in values[0] and selector 5 puts 42 in longs[0], both
    // in the one record of id 7.
    s.SetMiscClass(1, 7, 0, 2.5);
    s.SetMiscClass(5, 7, 42, 0);
    ASSERT_EQ(s.MiscCount(), 1);
    SolidMiscClass* r = s.GetMiscClass(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->values[0], 2.5);
    EXPECT_EQ(r->longs[0], 42);
    // The long is the new id here: record 7 becomes record 11 and keeps its 2.5, so the count
    // stays 1.
    s.SetMiscClass(9, 7, 11, 0);
    EXPECT_EQ(s.GetMiscClass(7), nullptr);
    ASSERT_NE(s.GetMiscClass(11), nullptr);
    EXPECT_EQ(s.GetMiscClass(11)->values[0], 2.5);
    EXPECT_EQ(s.MiscCount(), 1);
}

TEST_F(SolidEntityTest, ARecordMadeBySelectorNineAloneHoldsTheInitialValues)
{
    SolidClass s;
    // No record 3 exists yet, so selector 9 makes one and stops there: the id stays 3, and neither
    // 99 nor 5.0 is stored.
    const SolidMiscClass* r = s.SetMiscClass(9, 3, 99, 5.0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 3);
    for (double v : r->values) EXPECT_EQ(v, 0.0);
    for (int32_t l : r->longs) EXPECT_EQ(l, -1);
    EXPECT_EQ(r->flags[0], 0);
    EXPECT_EQ(r->flags[1], 0);
    // Every selector reads the field it names; flags come back sign-extended.
    SolidMiscClass m;
    const struct {
        short kind;
        long value;
        double number;
    } cases[] = {{1, 0, 1.5}, {2, 0, 2.5}, {13, 0, 3.5}, {14, 0, 4.5}, {15, 0, 5.5}, {5, 50, 0}, {7, 70, 0},
                 {8, 80, 0}, {10, -3, 0}, {16, 16, 0}};
    for (const auto& c : cases) {
        m.SetMiscData(c.kind, c.value, c.number);
        long v = 0;
        double d = 0;
        m.GetMiscData(c.kind, &v, &d);
        EXPECT_EQ(v, c.value) << c.kind;
        EXPECT_EQ(d, c.number) << c.kind;
    }
    long v = 123;
    m.GetMiscData(3, &v, nullptr);
    EXPECT_EQ(v, 123) << "a double's selector leaves the long alone";
}

TEST_F(SolidEntityTest, EachFeatureFieldSlotReadsBackTheFieldSetOnTheSolid)
{
    SolidClass s;
    KernelFeatureFields& f = KERNEL_FeatureFields();
    s.data.xAxis = Pt3D(0, 1, 0);
    s.data.yAxis = Pt3D(0, 0, 1);
    Pt3D x, y;
    ASSERT_TRUE(f.frame(&s, &x, &y));
    EXPECT_TRUE(near(x, Pt3D(0, 1, 0)));
    EXPECT_TRUE(near(y, Pt3D(0, 0, 1)));
    for (short i = 0; i < 10; ++i) {
        f.setParameter(&s, i, 10.0 + i);
        EXPECT_EQ(s.data.values[i], 10.0 + i);
        EXPECT_EQ(f.parameter(&s, i), 10.0 + i);
    }
    f.setParameter(&s, 10, 99.0);
    EXPECT_EQ(f.parameter(&s, 10), 0.0) << "past value 10 reads 0 and writing is refused";
    for (short slot = 0; slot < 6; ++slot) {
        f.setValue(&s, slot, static_cast<short>(slot + 20));
        EXPECT_EQ(s.data.options[slot], slot + 20);
        EXPECT_EQ(f.value(&s, slot), slot + 20);
    }
    // The direction has no storage of its own: it lies in values[4] to values[6], over the 14, 15
    // and 16 that the parameter loop wrote there.
    f.setDirection(&s, Pt3D(1, 2, 3));
    EXPECT_EQ(s.data.values[4], 1.0);
    EXPECT_EQ(s.data.values[5], 2.0);
    EXPECT_EQ(s.data.values[6], 3.0);
    EXPECT_TRUE(near(f.direction(&s), Pt3D(1, 2, 3)));
    f.setTopologyId(&s, 0, 40001);
    f.setTopologyId(&s, 1, 12);
    EXPECT_EQ(s.data.firstRefId, 40001);
    EXPECT_EQ(f.topologyId(&s, 0), 40001);
    EXPECT_EQ(f.topologyId(&s, 1), 12);
    f.setFeatureState(&s, 3);
    EXPECT_EQ(s.data.featureState, 3);
    EXPECT_EQ(f.featureState(&s), 3);
}

TEST_F(SolidEntityTest, TranslatingAndRotatingMoveTheBodyWithTheDefinitionPoints)
{
    Matrix4 rotation;
    // A quarter turn about z takes the centre (10, 0, 0) onto the y axis, so a body left behind
    // would miss it by far more than the tolerance.
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90.0, &rotation);
    const struct {
        const char* name;
        Matrix4 m;
    } cases[] = {{"translation", translation(5, -2, 3)}, {"rotation", rotation}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = block(Pt3D(10, 0, 0), 2, 4, 6, 16);
        const double before = volumeOf(s.get());
        s->Modify(2, c.m, nullptr);
        const Pt3D centre = s->GetPts(0);
        EXPECT_TRUE(near(centre, Pt3D(10, 0, 0) * c.m));
        Pt3D lo, hi;
        vertexBox(s.get(), &lo, &hi);
        // The block is symmetric about its definition point, so the middle of its vertex box must
        // still be that point after the move. This ties the kernel body to the entity's data.
        EXPECT_TRUE(near(Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2), centre, 1e-9));
        EXPECT_NEAR(volumeOf(s.get()), before, 1e-9);
    }
}

TEST_F(SolidEntityTest, AScaleOfTwoOnAConeDoublesValuesOneAndFourAndKeepsTwoAndThree)
{
    SolidClass cone;
    cone.m_flags.SetSubType(160);
    cone.data.values[0] = 1, cone.data.values[1] = 2, cone.data.values[2] = 3, cone.data.values[3] = 4;
    cone.Modify(2, uniformScale(2), nullptr);
    EXPECT_EQ(cone.data.values[0], 2.0);
    EXPECT_EQ(cone.data.values[1], 2.0);
    EXPECT_EQ(cone.data.values[2], 3.0);
    EXPECT_EQ(cone.data.values[3], 8.0);
}

TEST_F(SolidEntityTest, MirroringABlockRebuildsOrTransformsItsAxesByItsSubType)
{
    SolidClass a, b;
    a.m_flags.SetSubType(120);
    b.m_flags.SetSubType(121);
    for (SolidClass* s : {&a, &b}) {
        const Pt3D p(1, 2, 3);
        s->AssignPts(&p, 1);
        s->data.xAxis = Pt3D(1, 0, 0);
        s->data.yAxis = Pt3D(0, 1, 0);
    }
    const Matrix4 m = mirrorX();
    // The 0 means that sub-type 121 is not handled here. The call must also leave b's axes alone,
    // because Modify mirrors them next and a second mirroring would undo the first.
    EXPECT_EQ(SolidClass::MirrorPrimitive(&b, m), 0);
    a.Modify(2, m, nullptr);
    b.Modify(2, m, nullptr);
    // 120: N is the mirrored normal (still +z), X the mirrored X, and the
    // frame right-handed.
    EXPECT_TRUE(near(a.data.xAxis, Pt3D(-1, 0, 0), 1e-12));
    // Y is rebuilt as N ^ X = (0, 0, 1) ^ (-1, 0, 0) = (0, -1, 0). Mirroring it directly would
    // keep (0, 1, 0) and leave a left-handed frame.
    EXPECT_TRUE(near(a.data.yAxis, Pt3D(0, -1, 0), 1e-12));
    const Pt3D n = a.data.xAxis ^ a.data.yAxis;
    EXPECT_GT(n.z, 0.99);
    // In the plane x = y a block's length turns with the mirror onto Y.
    SolidClass c;
    c.m_flags.SetSubType(120);
    const Pt3D p(1, 2, 3);
    c.AssignPts(&p, 1);
    Matrix4 diagonal;
    MAT_MirrorPlane(Pt3D(1, -1, 0).normal(), &diagonal);
    diagonal.Type(MAT_TYPE_MIRROR);
    // The axes are still the initial (1, 0, 0) and (0, 1, 0). The mirror swaps x and y, so X
    // becomes (0, 1, 0), and Y follows as (0, 0, 1) ^ (0, 1, 0) = (-1, 0, 0).
    EXPECT_EQ(SolidClass::MirrorPrimitive(&c, diagonal), 1);
    EXPECT_TRUE(near(c.data.xAxis, Pt3D(0, 1, 0), 1e-12));
    EXPECT_TRUE(near(c.data.yAxis, Pt3D(-1, 0, 0), 1e-12));
    EXPECT_TRUE(near(c.data.xAxis ^ c.data.yAxis, Pt3D(0, 0, 1), 1e-12)) << "the mirrored N of (0, 0, 1) is itself";
    // 121: the axes transformed as normals.
    Pt3D x(1, 0, 0), y(0, 1, 0);
    MAT_MultNormals(1, &x, m);
    MAT_MultNormals(1, &y, m);
    EXPECT_TRUE(near(b.data.xAxis, x, 1e-12));
    EXPECT_TRUE(near(b.data.yAxis, y, 1e-12));
}

TEST_F(SolidEntityTest, ACopyByMatrixOfAnExtrusionIsAPlainSolidAndOfACylinderIsRegenerated)
{
    auto extrusion = block(Pt3D(0, 0, 0), 2, 2, 2, 4);
    extrusion->data.text1 = std::make_unique<char[]>(4);
    std::strcpy(extrusion->data.text1.get(), "abc");
    extrusion->SetMiscClass(9, 5, 5, 0);
    const Matrix4 m = translation(10, 0, 0);
    std::unique_ptr<EntData> copy(extrusion->Copy(m));
    auto* c = SOLID_Cast(copy.get());
    ASSERT_NE(c, nullptr);
    // The extrusion's sub-type 4 turns into 16, and the text and record it carried are dropped,
    // while the body is copied and moved: x from -1..1 to 9..11.
    EXPECT_EQ(c->SubType(), 16);
    EXPECT_NE(c->m_flags.id, extrusion->m_flags.id);
    EXPECT_EQ(c->data.text1, nullptr);
    EXPECT_EQ(c->data.misc, nullptr);
    Pt3D lo, hi;
    vertexBox(c, &lo, &hi);
    EXPECT_NEAR(lo.x, 9, 1e-9);
    EXPECT_NEAR(hi.x, 11, 1e-9);
    EXPECT_NE(GEI_GetEntity(c), GEI_GetEntity(extrusion.get()));

    auto cyl = cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 5), 1);
    const long regens = SOLID_RegenCount();
    std::unique_ptr<EntData> cylCopy(cyl->Copy(m));
    EXPECT_EQ(cylCopy->m_flags.subType, 140);
    EXPECT_EQ(SOLID_RegenCount(), regens + 1) << "a primitive's copy is rebuilt from its moved points";
    EXPECT_TRUE(near(cylCopy->GetPts(0), Pt3D(10, 0, 0)));
}

TEST_F(SolidEntityTest, ANonUniformScaleIsRefusedByQuickModifyAndReplacesTheBodyInModify)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    ASSERT_EQ(s->CalcFacets(), 1);
    const DPt3D first = s->data.facets->FaceAt(0)->Vertices()[0];
    Matrix4 m;
    m.scale(2, 1, 1);
    // The type is the same as for a uniform scale, so the refusal has to come from the elements, 2
    // against 1 and 1.
    m.Type(MAT_TYPE_SCALING);
    EXPECT_EQ(s->QuickModify(m, 1), 0);
    EXPECT_EQ(s->data.facets->FaceAt(0)->Vertices()[0].x, first.x) << "facets untouched";
    ENTITY* before = GEI_GetEntity(s.get());
    s->Modify(2, m, nullptr);
    EXPECT_NE(GEI_GetEntity(s.get()), before) << "the scale replaces the body";
    Pt3D lo, hi;
    vertexBox(s.get(), &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 4, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 2, 1e-9);
    EXPECT_NEAR(volumeOf(s.get()), 16, 1e-9);
}

TEST_F(SolidEntityTest, MovingPointTwoOfABlockOffTheLineOfPointsOneAndTwoIsIgnored)
{
    SolidClass s;
    s.m_flags.SetSubType(122);
    // Points 1 and 2, counted from 0, differ in z alone, so their line runs along z through (1,
    // 1). Their distance is the block's third value: 2 here, and 3 once point 2 reaches (1, 1, 3).
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 2)};
    s.AssignPts(pts, 3);
    s.SetSelectPIds(1, std::vector<long>{2}.data(), 1);
    s.Modify(1, translation(0, 1, 0), nullptr);
    EXPECT_TRUE(near(s.GetPts(2), Pt3D(1, 1, 2)));
    s.Modify(1, translation(0, 0, 1), nullptr);
    EXPECT_TRUE(near(s.GetPts(2), Pt3D(1, 1, 3))) << "along the line it moves";
    EXPECT_NEAR(s.data.values[2], 3, 1e-12) << "and the block grows to it";
}

TEST_F(SolidEntityTest, DeepCopiesOwnEverythingTheyHoldAndDestroyCleanly)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    // Facets, display curves, records, clues, texts, ids and colours are filled first, so that a
    // pointer copied instead of its contents has somewhere to show up.
    ASSERT_EQ(s->CalcFacets(), 1);
    s->CalcDisplayPts(1, 0);
    s->SetMiscClass(9, 1, 1, 0);
    s->data.clues = std::make_unique<std::vector<FeatureStruct>>(2);
    s->data.text1 = std::make_unique<char[]>(3);
    std::strcpy(s->data.text1.get(), "t1");
    s->data.text2 = std::make_unique<char[]>(3);
    std::strcpy(s->data.text2.get(), "t2");
    s->data.newEdgeIds = {1, 2};
    s->data.faceColours[3] = RGB8{1, 2, 3};
    ASSERT_FALSE(s->data.edgeCurves.Empty());

    SolidClass* dup = nullptr;
    ASSERT_EQ(SOLIDU_CreateCopySolid(s.get(), &dup), 1);
    std::unique_ptr<SolidClass> owned(dup);
    EXPECT_NE(dup->data.facets.get(), s->data.facets.get());
    EXPECT_EQ(dup->data.facets->NumFaces(), s->data.facets->NumFaces());
    EXPECT_NE(dup->data.text1.get(), s->data.text1.get());
    EXPECT_STREQ(dup->data.text1.get(), "t1");
    EXPECT_NE(dup->data.misc.get(), s->data.misc.get());
    EXPECT_EQ(dup->data.clues->size(), 2u);
    EXPECT_TRUE(dup->data.edgeCurves.Empty()) << "display curves are made again, never shared";
    EXPECT_NE(GEI_GetEntity(dup), GEI_GetEntity(s.get()));
    EXPECT_NEAR(volumeOf(dup), 8, 1e-9);

    SolidClass target;
    // Copying into an existing solid differs from SOLIDU_CreateCopySolid: body and clues are
    // duplicated, but text1 stays behind with the source, where the duplicate above received its
    // own.
    ASSERT_EQ(target.Copy(s.get()), 1);
    EXPECT_STREQ(s->data.text1.get(), "t1");
    EXPECT_EQ(target.data.text1, nullptr);
    EXPECT_NE(target.data.clues.get(), s->data.clues.get());
    EXPECT_NE(GEI_GetEntity(&target), GEI_GetEntity(s.get()));
    EXPECT_NEAR(volumeOf(&target), 8, 1e-9);
    // The duplicate is destroyed while the source lives on; anything the two shared would be gone
    // when the source is read next.
    owned.reset();
    // The source still holds everything it had.
    EXPECT_NEAR(volumeOf(s.get()), 8, 1e-9);
    EXPECT_GT(s->data.facets->NumFaces(), 0);
}

TEST_F(SolidEntityTest, ACopyWhoseKernelCopyFailsHasNoBodyAndTheSourceIsUnchanged)
{
    // The target starts with a body, so the null read after the failed copy shows that the old one
    // was removed.
    auto target = block(Pt3D(0, 0, 0), 1, 1, 1, 16);
    SolidClass bodiless;
    bodiless.m_flags.SetSubType(16);
    // A plain solid without a body cannot be rebuilt: the copy reports it.
    ASSERT_EQ(target->Copy(&bodiless), 0);
    EXPECT_EQ(GEI_GetEntity(target.get()), nullptr) << "no stale body is kept";
    EXPECT_EQ(GEI_GetEntity(&bodiless), nullptr);

    SolidClass* dup = nullptr;
    // The two routes answer differently for a solid without a body: Copy gives 0, while this call
    // gives 1 and a duplicate that has no body either.
    ASSERT_EQ(SOLIDU_CreateCopySolid(&bodiless, &dup), 1);
    std::unique_ptr<SolidClass> owned(dup);
    EXPECT_EQ(GEI_GetEntity(dup), nullptr);
    EXPECT_EQ(SOLIDU_CreateCopySolid(nullptr, &dup), 0);
}

TEST_F(SolidEntityTest, KindsAreClassifiedAndNamedFromTheOneTable)
{
    const struct {
        unsigned char sub;
        bool primitive, feature;
        // The class cannot be worked out from the two flags: 200 and 203 share class 3 though just
        // 200 counts as a feature, and 220 is its own class.
        short featureClass;
    } cases[] = {{1, false, false, 2},   {4, false, false, 2},  {16, false, false, 5}, {100, true, false, 4},
                 {110, true, false, 4},  {165, true, false, 4}, {200, false, true, 3}, {203, false, false, 3},
                 {212, false, true, 1},  {218, false, true, 2}, {220, false, false, 220}, {239, false, true, 1},
                 {240, false, false, 5}};
    for (const auto& c : cases) {
        SolidClass s;
        s.m_flags.SetSubType(c.sub);
        EXPECT_EQ(s.IsPrimitive(), c.primitive) << int(c.sub);
        EXPECT_EQ(s.IsFeature(), c.feature) << int(c.sub);
        EXPECT_EQ(s.FeatureClass(), c.featureClass) << int(c.sub);
    }
}

TEST_F(SolidEntityTest, KindNamesComeFromTheShippedStringsByTheKindsRules)
{
    InternationalString shipped;
    // This ASSERT comes before SS is switched, so leaving the test here does not leave the global
    // pointing at a local object.
    ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
    InternationalString* saved = SS;
    SS = &shipped;
    const struct {
        unsigned char sub;
        // Goes into options[0], which can choose the name: sub-type 45 reads "Align Faces" with 5
        // and has an empty name with 9. Sub-type 240 falls back to its number.
        short option1;
        const char* name;
    } cases[] = {
        {120, 0, "Block"},
        {16, 0, "Solid"},
        {45, 5, "Align Faces"},
        {45, 9, ""},
        {210, 4, "Round Fillet"},
        {235, 0, "Edge Fillet"},
        {236, 2, "Hold Line Blend"},
        {228, 0, "Trim Solid"},
        {237, 0, "Sketch"},
        {247, 1, "Feature Array_Circular"},
        {253, 0, "Feature Array_Linear"},
        {240, 0, "Object 240"},
    };
    for (const auto& c : cases) {
        SolidClass s;
        s.m_flags.SetSubType(c.sub);
        s.data.options[0] = c.option1;
        char buffer[64];
        // EXPECT lets the loop run on after a mismatch, so the line that restores SS is reached
        // before shipped goes out of scope.
        EXPECT_STREQ(s.GetSubName(buffer, sizeof buffer, 0), c.name) << int(c.sub);
    }
    SS = saved;
}
