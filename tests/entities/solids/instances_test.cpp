// Instances of solids and surfaces: whether a move needs one, making them,
// composing transforms into them, rebuilding their bodies, groups and names.
#include <gtest/gtest.h>

#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/link_storage.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

// Checks how moved solids and surfaces become instances: entities linked to their source by a
// LINK_COPY record that stores a matrix. The class supplies sources that need one, a union after a
// box and a square face built on four lines. Tests make an instance, compose further transforms
// into it and, where needed, rebuild it, then compare the stored matrix and the centre of the
// resulting body. A primitive or plain solid is moved without an instance, and a group has its
// member replaced instead.
class InstancesTest : public RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        KERNELOPS_InstallHooks();
    }
    // A solid with a feature history: a union after a box, selected.
    SolidClass* historySolid()
    {
        std::vector<SolidClass*> c = chain(2);
        c[1]->m_flags.selected = 1;
        return c[1];
    }
    // Takes the middle of the box around the vertices, so a unit square with its low corner at the
    // origin gives (0.5, 0.5, 0). For the cubes and squares used here this is the true centre,
    // also after a quarter turn.
    static Pt3D centreOf(EntData* e)
    {
        Pt3D lo, hi;
        vertexBox(e, &lo, &hi);
        return Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    }
    // A plane square surface of side 1 with its low corner at the point,
    // built on its four edge lines (its parents), in the document.
    ASurfClass* squareOnLines(Pt3D corner)
    {
        const Pt3D c[4] = {corner, corner + Pt3D(1, 0, 0), corner + Pt3D(1, 1, 0), corner + Pt3D(0, 1, 0)};
        qozList curves;
        std::vector<LineClass*> lines;
        for (int i = 0; i < 4; ++i) {
            // The remainder closes the loop: the fourth line runs from corner 3 back to corner 0.
            auto* l = new LineClass(c[i], c[(i + 1) % 4]);
            l->Regen();
            doc.Insert(l);
            curves.Add(l);
            lines.push_back(l);
        }
        auto* s = new ASurfClass();
        EXPECT_GT(GEI_CurveToFaces(curves, s), 0);
        s->m_flags.SetSubType(ASURF_PLAIN);
        doc.Insert(s);
        // These links make the lines parents of the surface, and it is having parents that makes a
        // move produce an instance.
        for (LineClass* l : lines) LINK_AddPCLink(l, s, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
        return s;
    }
    // Doubles x only, so a body of volume 8 becomes one of 16. The type is set along with the
    // factors.
    static Matrix4 nonUniformScale()
    {
        Matrix4 m;
        m.scale(2, 1, 1);
        m.Type(MAT_TYPE_SCALING);
        return m;
    }
};

}  // namespace

TEST_F(InstancesTest, MovingAHistorySolidMakesATranslationInstanceThatFurtherTranslationsMove)
{
    SolidClass* source = historySolid();
    EntData* out = nullptr;
    ASSERT_EQ(INST_GetNewInstance(source, &out, translation(5, 0, 0), 1, 1, 0), 1);
    ASSERT_NE(out, source);
    EXPECT_EQ(out->m_flags.subType, INST_SolidSubType);
    // The link from source to instance carries the transform as its data, so its length must be
    // that of a stored matrix image.
    SmartStruct* record = LINK_GetLinkFromParent(source, out, LINK_COPY);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->dataLength, LINK_MatrixImageSize);
    EXPECT_EQ(INST_GetInstanceMatType(out), MAT_TYPE_TRANSLATION);
    // The source steps back with owner kind 1 and hands its selection to the instance.
    EXPECT_EQ(source->m_flags.ownerKind, 1);
    EXPECT_EQ(source->m_flags.selected, 0);
    EXPECT_EQ(out->m_flags.selected, 1);
    EXPECT_TRUE(near(centreOf(out), Pt3D(5, 0, 0), 1e-6));
    // A second translation changes the instance itself.
    EntData* again = nullptr;
    // Zero means that no new entity was made. The call does not move the instance, so the
    // translation is applied by Modify below.
    EXPECT_EQ(INST_GetNewInstance(out, &again, translation(0, 3, 0), 1, 1, 0), 0);
    EXPECT_EQ(again, out);
    out->Modify(2, translation(0, 3, 0), nullptr);
    const Matrix4 stored = INST_GetInstanceMatrix(out);
    EXPECT_EQ(stored.Type(), MAT_TYPE_TRANSLATION);
    // The offsets add up: (5, 0, 0) and (0, 3, 0) give (5, 3, 0), still stored as a pure
    // translation.
    EXPECT_TRUE(near(stored.Origin(), Pt3D(5, 3, 0)));
    EXPECT_TRUE(near(centreOf(out), Pt3D(5, 3, 0), 1e-6));
    // The default matrix (the transform applied afterwards) makes none.
    const Matrix4 none;
    EXPECT_EQ(INST_NeedInstance(out, &none), 0);
    // A rotation makes a second instance of the first.
    EntData* turned = nullptr;
    ASSERT_EQ(INST_GetNewInstance(out, &turned, quarterTurn(), 1, 1, 0), 1);
    // The parent is the first instance, not the original solid, so the transforms form a chain of
    // instances.
    EXPECT_EQ(LINK_FirstPartnerOfKind(turned, LINK_DIR_PARENT, LINK_COPY), out);
}

TEST_F(InstancesTest, MovingAPrimitiveOrAPlainSolidMakesNoInstance)
{
    SolidClass* primitive = box();
    SolidClass* plain = withBodyOf(16, primitive);
    for (SolidClass* s : {primitive, plain}) {
        EntData* out = nullptr;
        EXPECT_EQ(INST_GetNewInstance(s, &out, translation(1, 0, 0), 1, 1, 0), 0) << int(s->SubType());
        // The output is filled in even when no instance is made, so a caller can go on with it in
        // either case.
        EXPECT_EQ(out, s);
    }
}

TEST_F(InstancesTest, AGroupUnderANonUniformScaleHasItsSolidReplacedInPlaceAndUndoRemovesTheInstance)
{
    SolidClass* solid = historySolid();
    solid->m_flags.selected = 0;
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    doc.Insert(line);
    auto* inner = new GroupClass();
    doc.Insert(inner);
    auto* group = new GroupClass();
    doc.Insert(group);
    for (EntData* member : {static_cast<EntData*>(line), static_cast<EntData*>(solid), static_cast<EntData*>(inner)})
        ASSERT_EQ(GROUP_AddMember(group, member), 1);
    const SmartStruct* before = LINK_GetLinkFromObjects(group, solid);
    ASSERT_NE(before, nullptr);
    // The order is copied out now because the call below removes the solid's link from the group,
    // and the record must not be read after that.
    const short order = before->order;
    // The undo list has to be open around the call, or PerformUndo would have nothing of it to
    // reverse.
    undoList.InitList("scale");
    EntData* out = nullptr;
    // The group itself needs no instance and comes back unchanged with a zero result; the
    // replacement happens among its members.
    EXPECT_EQ(INST_GetNewInstance(group, &out, nonUniformScale(), 0, 1, 0), 0);
    undoList.CloseList();
    EXPECT_EQ(out, group);
    EntData* replaced = nullptr;
    // The replacement is found by the order the solid had, which also proves that it took over the
    // same place in the group.
    for (const SmartStruct* r = group->Links(); r != nullptr; r = r->next)
        if (r->order == order) replaced = r->partner;
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(replaced, solid);
    EXPECT_EQ(replaced->m_flags.subType, INST_SolidSubType);
    EXPECT_EQ(SOLID_Cast(replaced)->data.options[0], 1) << "the class word of a non-uniform scale";
    EXPECT_EQ(GROUP_OwnerOf(replaced), group);
    EXPECT_EQ(GROUP_OwnerOf(line), group);
    EXPECT_EQ(GROUP_OwnerOf(inner), group);
    EXPECT_EQ(LINK_GetLinkFromObjects(solid, group), nullptr);
    undoList.PerformUndo(0);
    // The pointer is still read after the undo: the instance is marked as deleted, not freed.
    EXPECT_NE(replaced->m_flags.deleted, 0) << "undo removes the instance";
    EXPECT_EQ(GROUP_OwnerOf(solid), group) << "the solid is a member again";
}

TEST_F(InstancesTest, TheTypeOfNothingIsMinusOneAndANonInstanceIsNamedPlainly)
{
    EXPECT_EQ(INST_GetInstanceMatType(nullptr), -1);
    SolidClass* s = box();
    EXPECT_EQ(INST_GetInstanceMatType(s), -1);
    // The buffer starts with other text, so a call that wrote nothing would be noticed.
    char name[256] = "x";
    INST_GetInstanceName(s, name);
    EXPECT_EQ(std::string(name), entry(3975));
    const struct {
        Matrix4 m;
        unsigned entry;
    } cases[] = {{translation(1, 0, 0), 3970}, {quarterTurn(), 3972}};
    for (const auto& c : cases) {
        EntData* instance = nullptr;
        ASSERT_EQ(INST_MakeInstance(historySolid(), &instance, c.m, LINK_CLASS_ORDINARY, 1), 1);
        INST_GetInstanceName(instance, name);
        EXPECT_EQ(std::string(name), entry(c.entry));
        EXPECT_EQ(std::string(instance->GetSubName(nullptr, 0, 0)), entry(c.entry));
    }
}

TEST_F(InstancesTest, ATranslationComposedIntoAStoredRotationMovesTheEarlierInstance)
{
    SolidClass* source = historySolid();
    // The body is set off from the origin because a cube centred there would keep its centre under
    // the turn. From (4, 0, 0) the quarter turn leads to (0, 4, 0).
    GEI_CopyEntity(box(Pt3D(4, 0, 0), 2), source, 0);
    EntData* instance = nullptr;
    ASSERT_EQ(INST_MakeInstance(source, &instance, quarterTurn(), LINK_CLASS_ORDINARY, 1), 1);
    ASSERT_EQ(INST_RegenInstance(instance), 1);
    const Pt3D turned = centreOf(instance);
    ASSERT_TRUE(near(turned, Pt3D(0, 4, 0), 1e-6)) << turned.x << " " << turned.y;
    const Matrix4 move = translation(0, 0, 7);
    ASSERT_EQ(INST_ModifyInstance(instance, &move), 1);
    // The centre is read only after a rebuild, which brings the composed matrix into the body.
    ASSERT_EQ(INST_RegenInstance(instance), 1);
    const Pt3D moved = centreOf(instance);
    EXPECT_TRUE(near(moved, Pt3D(0, 4, 7), 1e-6)) << moved.x << " " << moved.y << " " << moved.z;
    // Turning and moving keep the size: a side of 2 still gives 8.
    EXPECT_NEAR(volumeOf(instance), 8.0, 1e-6);
}

TEST_F(InstancesTest, AnInstanceUnderANonUniformScaleIsRebuiltWithTheWholeScale)
{
    SolidClass* source = historySolid();
    EntData* instance = nullptr;
    ASSERT_EQ(INST_MakeInstance(source, &instance, nonUniformScale(), LINK_CLASS_ORDINARY, 1), 1);
    ASSERT_EQ(INST_RegenInstance(instance), 1);
    // The source's volume of 8 is doubled along x alone. A uniform factor of 2 would give 64.
    EXPECT_NEAR(volumeOf(instance), 16.0, 1e-6);
}

TEST_F(InstancesTest, ACopyInstanceIsMadeOfThePartsContainerAndDrawn)
{
    SolidClass* source = historySolid();
    EntData* out = nullptr;
    ASSERT_EQ(INST_MakePCInstance(source, &out, translation(0, 0, 4)), 1);
    ASSERT_NE(out, nullptr);
    EntData* container = LINK_FirstPartnerOfKind(out, LINK_DIR_PARENT, LINK_COPY);
    ASSERT_NE(container, nullptr);
    // The direct parent is the history container, sub-type 53, and not the solid that was passed
    // in.
    EXPECT_EQ(container->m_flags.subType, 53);
    EXPECT_EQ(out->m_flags.ownerKind, 0);
    short isInstance = 0;
    doc.Insert(out);
    // Although the link leads to the container, the lookup goes on from there and returns the
    // solid itself.
    EXPECT_EQ(FEATU_GetInstanceParent(out, &isInstance), source);
    EXPECT_EQ(isInstance, 1);
}

// A surface built on other entities is moved as an instance that follows
// it: named by its transform, moved again by composing translations, a
// second instance for a rotation, and rebuilt from the source's new body.
TEST_F(InstancesTest, AMovedSurfaceBuiltOnCurvesBecomesAnInstanceThatFollowsIt)
{
    ASurfClass* source = squareOnLines(Pt3D(0, 0, 0));
    source->m_flags.selected = 1;
    EntData* out = nullptr;
    ASSERT_EQ(INST_GetNewInstance(source, &out, translation(5, 0, 0), 1, 1, 0), 1);
    ASSERT_NE(out, source);
    ASSERT_EQ(out->m_flags.type, ENT_FREEFORM_SURFACE);
    EXPECT_EQ(out->m_flags.subType, INST_SurfaceSubType);
    ASSERT_EQ(out->Regen(), 1);
    // The unit square's centre (0.5, 0.5, 0) is shifted by 5 along x.
    EXPECT_TRUE(near(centreOf(out), Pt3D(5.5, 0.5, 0), 1e-6));
    EXPECT_EQ(std::string(out->GetSubName(nullptr, 0, 0)), entry(3970));
    // Moved again: the same instance, its translations summed.
    EntData* again = nullptr;
    EXPECT_EQ(INST_GetNewInstance(out, &again, translation(0, 3, 0), 1, 1, 0), 0);
    out->Modify(2, translation(0, 3, 0), nullptr);
    EXPECT_TRUE(near(INST_GetInstanceMatrix(out).Origin(), Pt3D(5, 3, 0)));
    EXPECT_TRUE(near(centreOf(out), Pt3D(5.5, 3.5, 0), 1e-6));
    // The box starts inside out, so any real extents merged into it replace both corners.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    out->GetExtents(0, &lo, &hi);
    EXPECT_TRUE(near(lo, Pt3D(5, 3, 0), 1e-6) && near(hi, Pt3D(6, 4, 0), 1e-6)) << "the drawn surface moves too";
    // The source changes: the instance is rebuilt from its new body.
    ASurfClass* elsewhere = squareOnLines(Pt3D(0, 0, 2));
    // Only the source's body is exchanged, for a square at z = 2. Its link to the instance and the
    // matrix stored there stay.
    GEI_CopyEntity(elsewhere, source, 0);
    LINK_SetRegenDue(1, out);
    ASSERT_EQ(out->Regen(), 1);
    // The stored translation (5, 3, 0) is applied to the new centre (0.5, 0.5, 2), so the earlier
    // moves survive the rebuild.
    EXPECT_TRUE(near(centreOf(out), Pt3D(5.5, 3.5, 2), 1e-6));
    // A rotation makes a second instance, of the first.
    EntData* turned = nullptr;
    ASSERT_EQ(INST_GetNewInstance(out, &turned, quarterTurn(), 1, 1, 0), 1);
    EXPECT_EQ(LINK_FirstPartnerOfKind(turned, LINK_DIR_PARENT, LINK_COPY), out);
    // With 1 as its last argument the name gets an underscore and the entity's id; with 0, as
    // above, it is the bare text.
    EXPECT_EQ(std::string(turned->GetSubName(nullptr, 0, 1)), entry(3972) + "_" + std::to_string(turned->m_flags.id));
    ASSERT_EQ(turned->Regen(), 1);
    // The turn takes (x, y) to (-y, x), so (5.5, 3.5) becomes (-3.5, 5.5) and z stays at 2.
    EXPECT_TRUE(near(centreOf(turned), Pt3D(-3.5, 5.5, 2), 1e-6));
}

// A copy command's instance of a surface is of the surface itself (a
// surface keeps no history container) and is built where the copy goes.
TEST_F(InstancesTest, ACopyInstanceOfASurfaceFollowsTheSurfaceItself)
{
    ASurfClass* source = squareOnLines(Pt3D(0, 0, 0));
    EntData* out = nullptr;
    ASSERT_EQ(INST_MakePCInstance(source, &out, translation(0, 0, 4)), 1);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out, source);
    EXPECT_EQ(out->m_flags.subType, INST_SurfaceSubType);
    // The parent is compared with the source directly, where the solid's copy instance above has a
    // container in between.
    EXPECT_EQ(LINK_FirstPartnerOfKind(out, LINK_DIR_PARENT, LINK_COPY), source);
    doc.Insert(out);
    ASSERT_EQ(out->Regen(), 1);
    EXPECT_TRUE(near(centreOf(out), Pt3D(0.5, 0.5, 4), 1e-6));
    // Building the instance must work on a body of its own, so the source's centre is checked
    // again after the rebuild.
    EXPECT_TRUE(near(centreOf(source), Pt3D(0.5, 0.5, 0), 1e-6)) << "the source stays";
}
