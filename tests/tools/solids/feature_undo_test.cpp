// Undo and redo of the features a tool adds to a part: a fillet and a
// chamfer of a block's edge and a subtraction of one block from another.
// The part's history container shows the chain's last body: after Undo the
// block's, face ids and all; after Redo the feature's again, its volume
// OCCT's own of the same operation.
#include <algorithm>
#include <string>
#include <vector>

#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "document/undo.h"
#include "entities/core/select_records.h"
#include "entities/solids/solid_regen.h"
#include "feature_tools_fixture.h"
#include "kernel/bodies/reference_volumes.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/fillet_tools.h"

namespace {

constexpr short kUndoNew = 3;
constexpr unsigned char kContainer = 53;

// OCCT's own volume of a 10-unit box from (-5, -5, 0) with its top front
// edge (through (0, -5, 10)) filleted at radius 1 or chamfered by 1, or
// with the box (-3..7, -5..5, 0..10) taken away.
double referenceVolume(const std::string& what)
{
    const double corner[3] = {-5, -5, 0}, edge[3] = {0, -5, 10}, tool[3] = {-3, -5, 0};
    if (what == "subtraction") return test_bodies::cutBoxVolume(corner, tool, 10);
    return test_bodies::blendedBoxVolume(corner, 10, edge, 1, what == "chamfer");
}

class FeatureUndoTest : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
        gLastFilletSelect = 0, gConstFilletType = 0, gVarFilletType = 0, gFilletType = 0;
        gLastChamferSelect = 0, gConstChamferType = 0, gVarChamferType = 0, gChamferType = 0;
        Prompt = new PromptMenuClass;
    }
    void TearDown() override
    {
        delete Prompt;
        Prompt = nullptr;
        FeatureToolsTest::TearDown();
    }
    // A 10-unit block with its base centred at (x, 0, 0), made as the block
    // tool makes it: one undo command.
    SolidClass* madeBlock(double x)
    {
        undoList.InitList("Block", 1);
        SolidClass* b = block(Pt3D(x, 0, 0), 10, 10, 10);
        b->Undo(kUndoNew, 0);
        undoList.CloseList();
        return b;
    }
    // The face ids the solid keeps (and a document keeps of it).
    static std::vector<long> faceIds(SolidClass* s)
    {
        std::vector<long> ids = s->data.faceIds.Ids();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The edge of the solid whose middle lies at the point.
    static long edgeAt(EntData* solid, const Pt3D& middle)
    {
        qozList ids(sizeof(long), 16);
        GEI_GetEntityIds(solid, 2, &ids);
        for (long i = 0; i < ids.Count(); ++i) {
            const long id = *static_cast<const long*>(ids.Data(i));
            Pt3D s, e;
            GEI_EdgeProperties(solid, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr);
            const Pt3D m((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2);
            if ((m - middle).length() < 1e-6) return id;
        }
        return -1;
    }
    static void pickEdge(EntData* e, long id)
    {
        long ids[1] = {id};
        SelectInfoStruct rec;
        SelectClass::InitDefaultInfo(&rec);
        rec.ent = e;
        rec.kind = PICK_KIND_EDGE;
        rec.partIds = ids;
        rec.partCapacity = rec.partCount = 1;
        gSelect->entsel_AddSelect(0, &rec, 1, 1);
    }
    // The part of the case: the block, and the subtraction's tool block
    // beside it, over (-3..7, -5..5, 0..10).
    SolidClass* madePart(const std::string& what)
    {
        SolidClass* target = madeBlock(0);
        tool = what == "subtraction" ? madeBlock(2) : nullptr;
        return target;
    }
    // The feature of the case made on the block: the one new solid of its
    // sub-type.
    SolidClass* makeFeature(const std::string& what, SolidClass* target)
    {
        if (what == "subtraction") {
            clickOn(Pt3D(-4.5, 0, 10));
            clickOn(Pt3D(6.5, 0, 10));
            run(SolidSubtractUIO);
            EXPECT_FALSE(tool->m_flags.deleted);
            const std::vector<SolidClass*> made = ofKind(201);
            return made.size() == 1 ? made[0] : nullptr;
        }
        const long edge = edgeAt(target, Pt3D(0, -5, 10));
        EXPECT_GE(edge, 0);
        pickEdge(target, edge);
        if (what == "fillet") {
            SOLIDTOOLS_Values().gFilletRadius1 = 1;
            EXPECT_EQ(MakeEdgeFillet(0), 1);
            const std::vector<SolidClass*> made = ofKind(235);
            return made.size() == 1 ? made[0] : nullptr;
        }
        SOLIDTOOLS_Values().gChamfer1 = 1;
        EXPECT_TRUE(CHAMFERTOOL_CommitLength(SOLID_Cast(target)));
        const std::vector<SolidClass*> made = ofKind(211);
        return made.size() == 1 ? made[0] : nullptr;
    }
    static SolidClass* containerOf(SolidClass* s) { return SOLIDU_GetHistoryContainer(s, 0); }
    SolidClass* tool = nullptr;
};

TEST_F(FeatureUndoTest, UndoShowsTheBlockInThePartsContainerAndRedoBringsTheFeatureBack)
{
    const struct {
        const char* what;
        size_t faces;
    } cases[] = {{"fillet", 7}, {"chamfer", 7}, {"subtraction", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.entities->FreeList(1);
        undoList.Clear();
        SolidClass* target = madePart(c.what);
        const std::vector<long> blockFaces = faceIds(target);
        ASSERT_EQ(blockFaces.size(), 6u);
        const long commands = undoList.UndoCount();
        SolidClass* feature = makeFeature(c.what, target);
        ASSERT_NE(feature, nullptr);
        ASSERT_EQ(undoList.UndoCount(), commands + 1) << "one command for the feature";
        const double expected = referenceVolume(c.what);
        EXPECT_NEAR(volume(feature), expected, 1e-9 * expected);
        const std::vector<long> featureFaces = faceIds(feature);
        EXPECT_EQ(featureFaces.size(), c.faces);
        SolidClass* container = containerOf(feature);
        ASSERT_NE(container, nullptr);
        ASSERT_EQ(container->SubType(), kContainer);
        EXPECT_EQ(faceIds(container), featureFaces);

        UNDO_UndoCmd(0);
        EXPECT_NE(feature->m_flags.deleted, 0) << "the feature undone";
        EXPECT_EQ(target->m_flags.deleted, 0);
        EXPECT_EQ(target->m_flags.ownerKind, 0) << "the block shown again";
        if (tool != nullptr) EXPECT_EQ(tool->m_flags.ownerKind, 0) << "the tool block shown again";
        ASSERT_EQ(containerOf(target), container);
        EXPECT_EQ(container->m_flags.deleted, 0);
        EXPECT_EQ(faceIds(container), blockFaces) << "the container shows the block's faces alone";
        EXPECT_NEAR(volume(container), 1000, 1e-9 * 1000);
        ASSERT_EQ(undoList.RedoCount(), 1) << "the feature can be redone";

        UNDO_RedoCmd(0);
        EXPECT_EQ(feature->m_flags.deleted, 0) << "the feature back";
        EXPECT_NE(target->m_flags.ownerKind, 0) << "the block hidden under it again";
        EXPECT_NEAR(volume(feature), expected, 1e-9 * expected);
        EXPECT_EQ(faceIds(feature), featureFaces);
        EXPECT_TRUE(GEI_ClosedVolume(feature, nullptr) != 0);
        EXPECT_EQ(containerOf(feature), container);
        EXPECT_EQ(faceIds(container), featureFaces) << "the container shows the feature again";
        EXPECT_NEAR(volume(container), expected, 1e-9 * expected);
        EXPECT_EQ(undoList.UndoCount(), commands + 1);
    }
}

// Every command of the part undone: its container goes with the block, and
// comes back with it on redo.
TEST_F(FeatureUndoTest, UndoingTheWholePartLeavesNoContainer)
{
    for (const char* what : {"fillet", "chamfer", "subtraction"}) {
        SCOPED_TRACE(what);
        doc.entities->FreeList(1);
        undoList.Clear();
        SolidClass* target = madePart(what);
        SolidClass* feature = makeFeature(what, target);
        ASSERT_NE(feature, nullptr);
        SolidClass* container = containerOf(feature);
        ASSERT_NE(container, nullptr);
        while (undoList.UndoCount() > 0) UNDO_UndoCmd(0);
        for (SolidClass* s : solids()) ADD_FAILURE() << "a solid of sub-type " << int(s->SubType()) << " is left";
        EXPECT_NE(container->m_flags.deleted, 0);
        while (undoList.RedoCount() > 0) UNDO_RedoCmd(0);
        EXPECT_EQ(feature->m_flags.deleted, 0);
        EXPECT_EQ(container->m_flags.deleted, 0) << "the container back with its part";
        const double expected = referenceVolume(what);
        EXPECT_NEAR(volume(container), expected, 1e-9 * expected);
    }
}

} // namespace
