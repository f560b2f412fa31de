// Regeneration of solids: the guards of Regen, failures, suppressed
// features, stored ids, and the history containers of parts.
#include <gtest/gtest.h>

#include "entities/solids/feature_history.h"
#include "entities/solids/solid_utilities.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

// Drives Regen on small linked chains of solids and reads the outcome from the return value,
// featureState, the due and busy marks and the body's volume. The tests link parents to children,
// set a mark or state by hand, call Regen on one solid and then look at its neighbours. Some swap
// a row of the global table from SOLID_Regenerators() for one of the functions below, to make a
// rebuild fail or succeed on demand. Later tests follow results into the history container that
// the solids of one part share.
class SolidRegenTest : public RegenTest {};

// A regenerator of the feature row that fails for the chains' features only.
short failUnions(SolidClass* s) { return s->SubType() == kStandIn ? 0 : -1; }

// A primitive regenerator that builds a box's body for sub-type 120.
short buildBoxes(SolidClass* s) { return s->SubType() == 120 ? GEI_BlockSolid(s) : -1; }

}  // namespace

TEST_F(SolidRegenTest, RegenerationSwitchedOffAnswersOneAndChangesNothing)
{
    std::vector<SolidClass*> c = chain(2);
    // The due mark and a nonzero busy byte are planted to tell the early return from a real run: a
    // rebuild clears the mark, so a 1 afterwards means nothing ran.
    LINK_SetRegenDue(1, c[1]);
    c[1]->data.regenBusy = 1;
    ENTITY* body = GEI_GetEntity(c[1]);
    ENT_State().linkRegenEnabled = 0;
    EXPECT_EQ(c[1]->Regen(), 1);
    EXPECT_EQ(GEI_GetEntity(c[1]), body);
    EXPECT_EQ(c[1]->m_flags.regenDue, 1);
    EXPECT_EQ(c[1]->data.regenBusy, 1);
    EXPECT_EQ(c[1]->data.featureState, 0);
}

TEST_F(SolidRegenTest, AParentThatCannotBeRebuiltFailsTheChildAtOnceLeavingItsStateAndDueMark)
{
    // A plain solid without a body cannot be rebuilt.
    SolidClass* parent = add(16, "broken");
    SolidClass* child = withBodyOf(200, box(), "child");
    history(parent, child);
    LINK_SetRegenDue(1, parent);
    ASSERT_EQ(child->m_flags.regenDue, 1);
    EXPECT_EQ(child->Regen(), 0);
    // State 0 here against state 3 in the next test separates a child that was not attempted from
    // one whose own regenerator failed.
    EXPECT_EQ(child->data.featureState, 0) << "the child was not tried";
    EXPECT_EQ(child->m_flags.regenDue, 1);
    EXPECT_EQ(child->data.regenBusy, 2);
    EXPECT_EQ(child->m_flags.shown, 1) << "the hide byte is put back";
}

TEST_F(SolidRegenTest, ARegeneratorFailureMarksStateThreeAndDependantsDueAndKeepsTheLastGoodBody)
{
    SOLID_Regenerators()[2].regenerate = &failUnions;
    std::vector<SolidClass*> c = chain(3);
    LINK_SetRegenDue(1, c[1]);
    // Marking c[1] due also marks its dependants, so c[2] is cleared by hand. The mark found on it
    // later must then come from the failed Regen.
    c[2]->m_flags.SetRegenDue(0);
    const double volume = volumeOf(c[1]);
    EXPECT_EQ(c[1]->Regen(), 0);
    EXPECT_EQ(c[1]->data.featureState, 3);
    EXPECT_EQ(c[1]->m_flags.regenDue, 0);
    EXPECT_EQ(c[2]->m_flags.regenDue, 1) << "the dependant is due";
    EXPECT_NEAR(volumeOf(c[1]), volume, 1e-9) << "the last good body stays";
    EXPECT_EQ(c[1]->data.regenBusy, 0) << "a solid with a body is drawn";
    // Fixed again, the feature becomes active.
    SOLID_Regenerators()[2] = regenerators[2];
    // The failure cleared the due mark, yet a direct call to Regen still runs the regenerator and
    // takes the state from 3 back to 0.
    EXPECT_EQ(c[1]->Regen(), 1);
    EXPECT_EQ(c[1]->data.featureState, 0);
}

TEST_F(SolidRegenTest, ASuppressedFeatureTakesItsParentsBodyThroughASplitAndFailsWithoutAParent)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    // The two cubes differ in volume, 2^3 = 8 against 3^3 = 27. The features below start with the
    // 27 body, so reading 8 shows that the body came from base.
    SolidClass* other = box(Pt3D(0, 0, 0), 3);
    // Directly after a solid.
    SolidClass* suppressed = withBodyOf(200, other, "suppressed");
    history(base, suppressed);
    suppressed->data.featureState = 1;
    EXPECT_EQ(suppressed->Regen(), 1);
    EXPECT_NEAR(volumeOf(suppressed), 8.0, 1e-9);
    // After a split result: the body of the solid that was split.
    SolidClass* split = withBodyOf(205, other, "split");
    history(base, split);
    SolidClass* afterSplit = withBodyOf(200, other, "after split");
    history(split, afterSplit);
    afterSplit->data.featureState = 1;
    EXPECT_EQ(afterSplit->Regen(), 1);
    EXPECT_NEAR(volumeOf(afterSplit), 8.0, 1e-9);
    // Without a parent.
    SolidClass* alone = withBodyOf(200, other, "alone");
    alone->data.featureState = 1;
    EXPECT_EQ(alone->Regen(), 0);
    EXPECT_EQ(alone->data.featureState, 3);
}

TEST_F(SolidRegenTest, ASolidReadWithoutABodyKeepsItsStoredFaceAndEdgeIdsThroughTheFirstRebuild)
{
    SOLID_Regenerators()[0].regenerate = &buildBoxes;
    SolidClass* s = add(120);
    const Pt3D centre(0, 0, 0);
    s->AssignPts(&centre, 1);
    s->data.values[0] = s->data.values[1] = s->data.values[2] = 1;
    std::vector<long> faces, edges;
    // A box has 6 faces and 12 edges, so the stored lists fit the rebuilt body exactly. Both are
    // ascending, so the sorted results can be compared directly.
    for (long i = 0; i < 6; ++i) faces.push_back(70001 + i);
    for (long i = 0; i < 12; ++i) edges.push_back(80001 + i);
    s->data.faceIds = faces;
    s->data.edgeIds = edges;
    ASSERT_EQ(GEI_GetEntity(s), nullptr);
    EXPECT_EQ(s->Regen(), 1);
    ASSERT_NE(GEI_GetEntity(s), nullptr);
    std::vector<long> after = s->data.faceIds;
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, faces);
    after = s->data.edgeIds;
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, edges);
}

TEST_F(SolidRegenTest, TheLastFeatureRebuildsTheContainerAtOnceAndAMiddleOneOnlyMarksIt)
{
    std::vector<SolidClass*> c = chain(3);
    // The second argument decides whether a missing container is made: 1 makes it, 0 just looks it
    // up.
    SolidClass* container = SOLIDU_GetHistoryContainer(c[1], 1);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->SubType(), 53);
    EXPECT_EQ(container->m_flags.shown, 0) << "a container is never drawn";
    EXPECT_EQ(SOLIDU_GetHistoryContainer(c[2], 0), container);
    // The last feature grows: the container follows at once.
    SolidClass* big = box(Pt3D(0, 0, 0), 3);
    GEI_CopyEntity(big, c[2], 0);
    container->m_flags.SetRegenDue(0);
    EXPECT_EQ(c[2]->Regen(), 1);
    EXPECT_NEAR(volumeOf(container), 27.0, 1e-9);
    EXPECT_EQ(container->m_flags.regenDue, 0);
    // Its own body over the feature's shapes: the feature's next body
    // leaves it as it was until it follows again.
    EXPECT_NE(GEI_GetEntity(container), GEI_GetEntity(c[2]));
    SolidClass* small = box(Pt3D(0, 0, 0), 2);
    GEI_CopyEntity(small, c[2], 0);
    EXPECT_NEAR(volumeOf(container), 27.0, 1e-9);
    // A middle feature only marks it.
    EXPECT_EQ(c[1]->Regen(), 1);
    EXPECT_EQ(container->m_flags.regenDue, 1);
}

TEST_F(SolidRegenTest, AnOrphanedContainerIsDeletedWithItsDependants)
{
    std::vector<SolidClass*> c = chain(2);
    SolidClass* container = SOLIDU_GetHistoryContainer(c[0], 1);
    ASSERT_NE(container, nullptr);
    SolidClass* dependant = add(200, "instance of the part");
    LINK_AddPCLink(container, dependant, LINK_COPY, 0, LINK_CLASS_ORDINARY);
    // The container hangs as a child of the feature. Cutting that link orphans it, while its own
    // link to dependant stays, so that the deletion has somewhere to spread.
    LINK_RemovePCLink(c[0], container);
    EXPECT_EQ(container->Regen(), 1);
    EXPECT_NE(container->m_flags.deleted, 0);
    EXPECT_NE(dependant->m_flags.deleted, 0);
}

TEST_F(SolidRegenTest, WithoutAssociativeHistoryEverySolidIsItsOwnContainerAndPartDataMovesNothing)
{
    ENT_Hooks().hasAssoc = [] { return false; };
    std::vector<SolidClass*> c = chain(2);
    EXPECT_EQ(SOLIDU_GetHistoryContainer(c[1], 1), c[1]);
    EXPECT_EQ(SOLIDU_GetHistoryContainer(c[0], 1), c[0]);
    SolidClass* other = box();
    c[0]->SetMaterialId(7);
    // The answer 0 does not tell a copy from a refusal, since the next test gets 0 for a copy that
    // worked. The material has to be checked.
    EXPECT_EQ(SOLIDU_CopyPartData(c[0], other, 2), 0);
    EXPECT_NE(other->GetMaterialId(), 7);
    EXPECT_EQ(c[1]->Regen(), 1);
    EXPECT_EQ(doc.Count(), 3) << "no container was made";
}

TEST_F(SolidRegenTest, PartDataToASolidWhosePartHasNoContainerMakesTheContainer)
{
    std::vector<SolidClass*> from = chain(2);
    std::vector<SolidClass*> to = chain(2);
    SolidClass* source = SOLIDU_GetHistoryContainer(from[1], 1);
    source->SetMaterialId(9);
    source->SetDensity(2.5);
    ASSERT_EQ(SOLIDU_GetHistoryContainer(to[1], 0), nullptr);
    // Material and density were set on the source's container and not on from[1], so the values
    // must travel from container to container.
    EXPECT_EQ(SOLIDU_CopyPartData(from[1], to[1], 2 | 4), 0);
    SolidClass* made = SOLIDU_GetHistoryContainer(to[1], 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMaterialId(), 9);
    EXPECT_DOUBLE_EQ(made->GetDensity(), 2.5);
    // A source without a container copies nothing.
    std::vector<SolidClass*> bare = chain(2);
    EXPECT_EQ(SOLIDU_CopyPartData(bare[1], to[1], 2), 0);
    EXPECT_EQ(SOLIDU_GetHistoryContainer(bare[1], 0), nullptr);
}

TEST_F(SolidRegenTest, ALongDueChainRegeneratesFromItsLastSolidWithoutDeepRecursion)
{
    std::vector<SolidClass*> c = chain(10000);
    LINK_SetRegenDue(1, c[0]);
    // Suppressed solids just take over their parent's body, which keeps 10000 steps cheap. c[0]
    // has no parent and would fail if suppressed, so it stays at state 0.
    for (SolidClass* s : c) s->data.featureState = s == c[0] ? 0 : 1;
    EXPECT_EQ(c.back()->Regen(), 1);
    // One call on the last solid has to clear the mark along the whole chain. ASSERT stops at the
    // first solid still due.
    for (SolidClass* s : c) ASSERT_EQ(s->m_flags.regenDue, 0);
}
