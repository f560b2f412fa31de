// Undo records of solids, their kind names, face colours, the colour of
// their display curves, and cutting a solid loose from its history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entities/core/instances.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid_kinds.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

class SolidUndoTest : public RegenTest {
protected:
    void record(SolidClass* s, short action, short flag = 0)
    {
        undoList.InitList("test");
        s->Undo(action, flag);
        undoList.CloseList();
    }
};

}  // namespace

TEST_F(SolidUndoTest, UndoOfAParameterChangePutsTheParametersBackAndMarksTheSolidDue)
{
    std::vector<SolidClass*> c = chain(2);
    c[1]->data.values[3] = 4.5;
    c[1]->data.options[1] = 2;
    undoList.InitList("change");
    c[1]->Undo(6, 0);
    c[1]->data.values[3] = 9.0;
    c[1]->data.options[1] = 7;
    undoList.CloseList();
    c[1]->m_flags.SetRegenDue(0);
    const long regens = SOLID_RegenCount();
    undoList.PerformUndo(0);
    EXPECT_DOUBLE_EQ(c[1]->data.values[3], 4.5);
    EXPECT_EQ(c[1]->data.options[1], 2);
    EXPECT_GT(SOLID_RegenCount(), regens) << "the restored solid is rebuilt after the undo";
    // Redo gives the changed values again.
    undoList.PerformRedo(0);
    EXPECT_DOUBLE_EQ(c[1]->data.values[3], 9.0);
}

TEST_F(SolidUndoTest, ARestoredStateMarksTheSolidDueAndANullStateOrNonSolidIsRefused)
{
    std::vector<SolidClass*> c = chain(2);
    c[1]->data.values[0] = 3.25;
    SolidUndoBlock block{SaveSolidData(c[1])};
    c[1]->data.values[0] = 1;
    c[1]->m_flags.SetRegenDue(0);
    EXPECT_EQ(RestoreSolidData(c[1], reinterpret_cast<long*>(&block), sizeof block), 1);
    EXPECT_EQ(block.state, nullptr) << "the solid took the state over";
    EXPECT_DOUBLE_EQ(c[1]->data.values[0], 3.25);
    EXPECT_EQ(c[1]->m_flags.regenDue, 1);
    EXPECT_EQ(RestoreSolidData(c[1], reinterpret_cast<long*>(&block), sizeof block), 0);
    SolidUndoBlock other{SaveSolidData(c[1])};
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    doc.Insert(line);
    EXPECT_EQ(RestoreSolidData(line, reinterpret_cast<long*>(&other), sizeof other), 0);
    FreePtrsSolidData(c[1], reinterpret_cast<long*>(&other), sizeof other);
    EXPECT_EQ(other.state, nullptr);
}

TEST_F(SolidUndoTest, UndoOfAPlainSolidsBodyChangeGivesThePreviousBodyWithItsVolumeAndIds)
{
    SolidClass* small = box(Pt3D(0, 0, 0), 2);
    SolidClass* plain = withBodyOf(16, small, "plain");
    const std::vector<long> faces = SOLIDU_FaceIdsOf(plain);
    undoList.InitList("body");
    plain->Undo(6, 0);
    GEI_CopyEntity(box(Pt3D(5, 5, 5), 3), plain, 1);
    undoList.CloseList();
    ASSERT_NEAR(volumeOf(plain), 27.0, 1e-9);
    undoList.PerformUndo(0);
    EXPECT_NEAR(volumeOf(plain), 8.0, 1e-9);
    EXPECT_EQ(SOLIDU_FaceIdsOf(plain), faces);
    undoList.PerformRedo(0);
    EXPECT_NEAR(volumeOf(plain), 27.0, 1e-9);
}

TEST_F(SolidUndoTest, ActionSixOnAnInstanceAlsoRecordsItsLinks)
{
    const struct {
        unsigned char sub;
        bool links;
    } cases[] = {{220, true}, {200, false}};
    for (const auto& c : cases) {
        SolidClass* s = withBodyOf(c.sub, box());
        record(s, 6);
        ASSERT_NE(undoList.TopUndoCmd(), nullptr);
        EXPECT_TRUE(undoList.TopUndoCmd()->HasActionType(UNDO_MISC_DATA)) << int(c.sub);
        EXPECT_EQ(undoList.TopUndoCmd()->HasActionType(UNDO_LINKS), c.links) << int(c.sub);
    }
}

TEST_F(SolidUndoTest, ActionsZeroAndSixteenRecordNothingAndReportTheAssertion)
{
    SolidClass* s = box();
    for (short action : {0, 16}) {
        undoList.InitList("none");
        testing::internal::CaptureStderr();
        s->Undo(action, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"), std::string::npos) << action;
        EXPECT_EQ(undoList.TopUndoCmd()->ActionCount(), 0) << action;
        undoList.CloseList();
    }
}

TEST_F(SolidUndoTest, SubNamesAreCutToTheBufferCarryTheIdAndNameUnknownKinds)
{
    SolidClass* block = box();
    char buffer[5];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(block->GetSubName(buffer, 5, 0), buffer);
    EXPECT_EQ(std::string(buffer), entry(3794).substr(0, 4));
    SolidClass* unionSolid = add(200);
    const std::string withId = unionSolid->GetSubName(nullptr, 0, 1);
    EXPECT_EQ(withId, SOLID_KindName(*unionSolid) + "_" + std::to_string(unionSolid->m_flags.id));
    SolidClass* unknown = add(203);
    EXPECT_EQ(std::string(unknown->GetSubName(nullptr, 0, 0)), entry(3609) + " 203");
}

TEST_F(SolidUndoTest, RemovingTheLinksOfAFeatureMakesItPlainAndDeletesTheContainerAndOneUndoBringsBothBack)
{
    std::vector<SolidClass*> c = chain(3, 201);
    SolidClass* container = SOLIDU_GetHistoryContainer(c[1], 1);
    ASSERT_NE(container, nullptr);
    undoList.InitList("remove links");
    EXPECT_EQ(c[1]->RemoveLinks(1, 0), 1);
    undoList.CloseList();
    EXPECT_EQ(c[1]->SubType(), 16);
    EXPECT_EQ(container->m_flags.deleted, 2);
    EXPECT_EQ(c[1]->data.featureState, 0);
    undoList.PerformUndo(0);
    EXPECT_EQ(c[1]->SubType(), 201);
    EXPECT_EQ(container->m_flags.deleted, 0);
}

// A feature made as the tools make one (its parent hidden, itself new, in
// one command): the part's container carries the chain's last body through
// undo and redo, and none of the undone feature's faces.
TEST_F(SolidUndoTest, UndoAndRedoOfAFeatureKeepTheContainerEqualToTheChainsLastBody)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    base->SetName("F1");
    SolidClass* larger = box(Pt3D(0, 0, 0), 3);
    SolidClass* feature = withBodyOf(kStandIn, larger, "F2");
    larger->SetDeleted(2);
    history(base, feature);
    SolidClass* container = SOLIDU_GetHistoryContainer(feature, 1);
    ASSERT_NE(container, nullptr);
    ASSERT_NEAR(volumeOf(container), 27, 1e-9);
    undoList.InitList("feature", 1);
    base->Undo(5, 2);
    feature->Undo(3, 0);
    undoList.CloseList();
    const std::vector<long> baseFaces = SOLIDU_FaceIdsOf(base), featureFaces = SOLIDU_FaceIdsOf(feature);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        undoList.PerformUndo(0);
        EXPECT_EQ(feature->m_flags.deleted, 2);
        EXPECT_NEAR(volumeOf(container), 8, 1e-9) << "the container follows the undo";
        const std::vector<long> held = SOLIDU_FaceIdsOf(container);
        for (long id : held)
            EXPECT_EQ(std::find(featureFaces.begin(), featureFaces.end(), id), featureFaces.end())
                << "face " << id << " of the undone feature";
        EXPECT_EQ(held, baseFaces);
        undoList.PerformRedo(0);
        EXPECT_EQ(feature->m_flags.deleted, 0);
        EXPECT_NEAR(volumeOf(container), 27, 1e-9) << "the container follows the redo";
        EXPECT_EQ(SOLIDU_FaceIdsOf(container), featureFaces);
    }
}

TEST_F(SolidUndoTest, RemovingTheLinksOfAPrimitiveKeepsItsKindAndASolidWithoutHistoryAnswersZero)
{
    std::vector<SolidClass*> c = chain(2);
    EXPECT_EQ(c[0]->RemoveLinks(0, 0), 1);
    EXPECT_EQ(c[0]->SubType(), 120);
    EXPECT_EQ(c[0]->Links(), nullptr);
    // A part's container loses its links and stays a container.
    std::vector<SolidClass*> part = chain(2);
    SolidClass* container = SOLIDU_GetHistoryContainer(part[1], 1);
    EXPECT_EQ(container->RemoveLinks(0, 0), 1);
    EXPECT_EQ(container->SubType(), 53);
    EXPECT_EQ(container->Links(), nullptr);
}

TEST_F(SolidUndoTest, ColourGoesToTheEdgesSilhouettesAndIsoLines)
{
    SolidClass* s = box();
    s->data.isoU = 2;
    s->data.isoV = 2;
    s->CalcDisplayPts(1, 0);
    ASSERT_GT(s->data.edgeCurves.Count(), 0);
    const RGB8 red{255, 0, 0};
    s->Color(red);
    EXPECT_EQ(s->Color().red, 255);
    for (SolidCurveList* list : {&s->data.edgeCurves, &s->data.silhouettes, &s->data.isoCurves})
        for (long i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->At(i)->Color().red, 255);
            EXPECT_EQ(list->At(i)->Color().green, 0);
        }
}

TEST_F(SolidUndoTest, AFaceColourIsFoundOnlyForAFaceThatHasOne)
{
    SolidClass* s = box();
    const RGB8 green{0, 200, 0};
    s->data.faceColours[42] = green;
    RGB8 out{1, 2, 3};
    EXPECT_EQ(s->GetFaceColor(41, &out), 0);
    EXPECT_EQ(out.red, 1);
    EXPECT_EQ(s->GetFaceColor(42, &out), 1);
    EXPECT_EQ(out.green, 200);
}
