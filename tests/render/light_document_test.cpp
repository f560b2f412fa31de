// Lights in a document: a field edit undone and redone through the undo
// list, and area lights on solids taking their faces and boundary curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/undo.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid.h"
#include "render/light.h"

namespace {

// Runs lights through a real document: edits are recorded in the undo list, undone and redone, and
// area lights take geometry from a solid. The lights are inserted into the document and not
// deleted by the tests; tear-down empties the document while the base fixture is still up, and
// only then lets the base clean up.
class LightDocument : public solid_testing::RegenTest {
protected:
    void TearDown() override
    {
        doc.FreeList(1);
        RegenTest::TearDown();
    }
};

TEST_F(LightDocument, UndoOfAFieldEditBringsBackTheFieldsAndPoints)
{
    auto* light = new LightClass(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    doc.Insert(light);
    undoList.InitList("edit light");
    // The state is recorded before the edits and inside the open list, so one undo step covers the
    // fields and the direction together.
    light->Undo(6, 0);
    light->EditData().intensity = 2.0;
    light->EditData().coneAngle = 60.0;
    light->Direction(Pt3D(1, 0, 0));
    undoList.CloseList();

    UNDO_UndoCmd(0);
    EXPECT_EQ(light->Data().intensity, 0.75);
    // 45 is the cone angle a new spot light starts with, as the test sets none before the edit.
    EXPECT_EQ(light->Data().coneAngle, 45.0);
    EXPECT_NEAR(light->GetPts(1).z, -1.0, 1e-12);
    EXPECT_NEAR(light->GetPts(1).x, 0.0, 1e-12);
    EXPECT_EQ(light->RenderHandle(), nullptr);

    UNDO_RedoCmd(0);
    EXPECT_EQ(light->Data().intensity, 2.0);
    EXPECT_EQ(light->Data().coneAngle, 60.0);
    EXPECT_NEAR(light->GetPts(1).x, 1.0, 1e-12);
}

// Moving the light carries its face list along, so undo must return the faces as well as the
// points: z goes 0, 4, 0 and 4 again.
TEST_F(LightDocument, UndoOfAnAreaLightsPointsBringsBackItsFaces)
{
    auto* area = new LightClass(LIGHT_AREA, 1.0);
    auto* faces = new FaceListClass();
    faces->Init(0, 3, 3, 1);
    for (const DPt3D& v : {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)}) faces->AddVertex(0, &v);
    const DPt3D up(0, 0, 1);
    for (int i = 0; i < 3; ++i) faces->AddNormal(0, &up);
    // One triangle: the fourth vertex and normal index of -1 marks the missing corner.
    faces->AddFacet(0, 0, 1, 2, -1, 0, 1, 2, -1);
    area->SetFaceList(faces);
    area->Regen();
    doc.Insert(area);
    undoList.InitList("move light");
    area->Undo(1, 0);
    area->Modify(2, translation(0, 0, 4), nullptr);
    undoList.CloseList();
    ASSERT_NEAR(area->FaceList()->VertPtrIndex(0)[0].z, 4.0, 1e-6);

    UNDO_UndoCmd(0);
    ASSERT_NE(area->FaceList(), nullptr);
    EXPECT_NEAR(area->FaceList()->VertPtrIndex(0)[0].z, 0.0, 1e-6);
    EXPECT_NEAR(area->GetPts(0).z, 0.0, 1e-9);
    UNDO_RedoCmd(0);
    EXPECT_NEAR(area->FaceList()->VertPtrIndex(0)[0].z, 4.0, 1e-6);
}

// All faces of the solid end up in a single face of the light, and curve list 0 gets one entry for
// each edge curve.
TEST_F(LightDocument, AnAreaLightOnASolidTakesItsFacesMergedAndItsCurves)
{
    SolidClass* solid = box(Pt3D(0, 0, 0), 2.0);
    ASSERT_NE(solid, nullptr);
    auto* area = new LightClass(LIGHT_AREA, 1.0);
    doc.Insert(area);
    ASSERT_EQ(LINK_AddPCLink(solid, area, LINK_LIGHT_DIRECTION, 0, 2), 1);
    area->Regen();
    ASSERT_NE(area->FaceList(), nullptr);
    EXPECT_EQ(area->FaceList()->NumFaces(), 1);
    // A box of six faces of two triangles at least.
    EXPECT_GE(area->FaceList()->NumFacetsIndex(0), 12);
    EXPECT_NEAR(area->Data().areaNormal.length(), 1.0, 1e-9);
    // The box is 2 wide about the origin, so no vertex may lie further out than 1 on any axis.
    for (long i = 0; i < area->FaceList()->NumVertsIndex(0); ++i) {
        const DPt3D v = area->FaceList()->VertPtrIndex(0)[i];
        EXPECT_LE(std::abs(v.x), 1.0 + 1e-6);
        EXPECT_LE(std::abs(v.y), 1.0 + 1e-6);
        EXPECT_LE(std::abs(v.z), 1.0 + 1e-6);
    }
    ASSERT_FALSE(solid->data.edgeCurves.Empty());
    ASSERT_NE(area->CurveLists()[0], nullptr);
    EXPECT_EQ(long(area->CurveLists()[0]->size()), solid->data.edgeCurves.Count());
    // A second regeneration rebuilds, never adds.
    const long facets = area->FaceList()->NumFacetsIndex(0);
    area->Regen();
    EXPECT_EQ(area->FaceList()->NumFacetsIndex(0), facets);
    // The link is removed while both the solid and the light still exist, ahead of the document
    // being emptied.
    LINK_RemoveLinks(area, 0, 0);
}

} // namespace
