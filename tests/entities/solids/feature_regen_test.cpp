// Regeneration of whole feature histories, history copies and the
// preparation of a solid for losing its history.
#include <gtest/gtest.h>


#include "document/file_commands.h"
#include "entities/core/link_regen.h"
#include "entities/solids/feature_history.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

// Runs whole feature histories through the FEATU_ functions and checks the flags, states, copies
// and bodies they leave. Most tests take a chain of solids from the fixture, mark some of them due
// with LINK_SetRegenDue, then call one function on a member of the chain. Two globals carry state
// into plain function pointers: gFailing picks the solid whose regeneration is refused, and gSteps
// collects what the replay callback sees. Each has to be set or cleared before the call that uses
// it.
class FeatureRegenTest : public RegenTest {};

SolidClass* gFailing = nullptr;
short failOne(SolidClass* s) { return s == gFailing ? 0 : -1; }

// Both ends must hold a record of the other, so a link known to one side only counts as not
// linked.
bool linked(EntData* a, EntData* b)
{
    return LINK_GetLinkFromObjects(a, b) != nullptr && LINK_GetLinkFromObjects(b, a) != nullptr;
}

}  // namespace

TEST_F(FeatureRegenTest, AFailureInTheThirdOfFiveFeaturesIsReportedAndLeavesTheRestFailedAndNotDue)
{
    std::vector<SolidClass*> c = chain(5);
    SolidClass* container = SOLIDU_GetHistoryContainer(c[0], 1);
    container->SetName("Part A");
    gFailing = c[2];
    SOLID_Regenerators()[2].regenerate = &failOne;
    // Only F2 is marked, but the flag passes down the chain. The assertion on F5 confirms that
    // before the tree is regenerated from its last feature.
    LINK_SetRegenDue(1, c[1]);
    ASSERT_EQ(c[4]->m_flags.regenDue, 1);
    EXPECT_EQ(FEATU_RegenTree(c[4], 1), 0);
    ASSERT_EQ(notes().size(), 1u);
    // The backslash keeps the last two question marks and the closing bracket from forming a
    // trigraph, which older language modes would turn into a square bracket.
    EXPECT_EQ(notes()[0], entry(5177) + ":F3 (Part A Layer=??????\?)");
    EXPECT_EQ(c[1]->data.featureState, 0);
    // F3 fails, and F4 and F5 after it share its state 3. Their due flags are cleared too, while
    // F2, rebuilt before the failure, has state 0.
    for (SolidClass* s : {c[2], c[3], c[4]}) {
        EXPECT_EQ(s->m_flags.regenDue, 0);
        EXPECT_EQ(s->data.featureState, 3);
    }
}

TEST_F(FeatureRegenTest, AHistoryOfOneContainerOnlyHasItsDueFlagCleared)
{
    SolidClass* container = add(53);
    container->m_flags.SetRegenDue(1);
    const long before = SOLID_RegenCount();
    EXPECT_EQ(FEATU_RegenTree(container, 0), 1);
    EXPECT_EQ(container->m_flags.regenDue, 0);
    // An unchanged count shows that the flag was cleared without any counted regeneration.
    EXPECT_EQ(SOLID_RegenCount(), before);
}

TEST_F(FeatureRegenTest, ABaseThatIsNotDueIsLeftAndRegenerationStartsAtTheFirstDueFeature)
{
    std::vector<SolidClass*> c = chain(4);
    LINK_SetRegenDue(1, c[2]);
    // The sevens are markers: the test takes a changed value as the sign that the solid was
    // regenerated. Due features start at F3, so F1 and F2 must keep theirs.
    c[0]->data.regenBusy = 7;
    c[1]->data.regenBusy = 7;
    EXPECT_EQ(FEATU_RegenTree(c[3], 0), 1);
    EXPECT_EQ(c[0]->data.regenBusy, 7) << "the base was regenerated";
    EXPECT_EQ(c[1]->data.regenBusy, 7) << "a feature that was not due was regenerated";
    for (SolidClass* s : c) EXPECT_EQ(s->m_flags.regenDue, 0);
}

TEST_F(FeatureRegenTest, RegenerateAllRebuildsEveryDueHistoryThroughTheSlot)
{
    std::vector<SolidClass*> c = chain(3);
    for (SolidClass* s : c) s->data.featureState = s == c[0] ? 0 : 1;
    LINK_SetRegenDue(1, c[0]);
    EXPECT_EQ(LINKUIO_RegenAll(1), 1);
    for (SolidClass* s : c) EXPECT_EQ(s->m_flags.regenDue, 0);
}

TEST_F(FeatureRegenTest, CopyingAnEntityWhoseTwoInputsShareOneCopiesTheSharedInputOnceAndLinksBoth)
{
    SolidClass* a = box();
    SolidClass* b = withBodyOf(200, a, "B");
    SolidClass* c = withBodyOf(200, a, "C");
    SolidClass* d = withBodyOf(200, a, "D");
    // The links form a diamond: A feeds B and C, and both feed D. Walking back from D therefore
    // meets A twice, which is where a second copy could arise.
    LINK_AddPCLink(a, b, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(a, c, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(b, d, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    LINK_AddPCLink(c, d, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    qozList copies;
    EntData* inputs = nullptr;
    ASSERT_EQ(FEATU_CopyHistory(d, &copies, &inputs), 1);
    ASSERT_NE(inputs, nullptr);
    // Told apart by kind: A is the box, B and C the unions besides D.
    EntData* copyOfA = nullptr;
    std::vector<EntData*> middle;
    for (long i = 0; i < copies.Count(); ++i) {
        SolidClass* e = SOLID_Cast(LINK_ListEntity(&copies, i));
        ASSERT_NE(e, nullptr);
        if (e->SubType() == 120) {
            EXPECT_EQ(copyOfA, nullptr) << "A copied twice";
            copyOfA = e;
        }
        if (e->SubType() == 200 && e != inputs) middle.push_back(e);
    }
    ASSERT_EQ(middle.size(), 2u);
    // Which of the two is really B does not matter, because both are unions fed by A and feeding
    // D.
    EntData* copyOfB = middle[0];
    EntData* copyOfC = middle[1];
    // The part's container, D, B, C and A, each once.
    EXPECT_EQ(copies.Count(), 5);
    ASSERT_NE(copyOfA, nullptr);
    ASSERT_NE(copyOfB, nullptr);
    ASSERT_NE(copyOfC, nullptr);
    EXPECT_TRUE(linked(copyOfA, copyOfB));
    EXPECT_TRUE(linked(copyOfA, copyOfC));
    EXPECT_TRUE(linked(copyOfB, inputs));
    EXPECT_FALSE(linked(copyOfA, a)) << "a copy is tied to a source";
    // These copies were never put in the document, so the test deletes them itself.
    for (long i = 0; i < copies.Count(); ++i) delete LINK_ListEntity(&copies, i);
}

TEST_F(FeatureRegenTest, ACopyThatFailsStopsAndLeavesNothingBehind)
{
    // An input of a kind that cannot be copied. The document takes only
    // entities of a known kind, so the test owns it (and frees it, with its
    // link, before the document goes).
    const std::unique_ptr<EntData> stub(new EntData());
    SolidClass* b = withBodyOf(200, box(), "B");
    LINK_AddPCLink(stub.get(), b, LINK_SOLID_UNION, 0, LINK_CLASS_ORDINARY);
    qozList copies;
    // A non-null start value shows that the failing call really resets the pointer; it is never
    // dereferenced.
    EntData* inputs = reinterpret_cast<EntData*>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FEATU_CopyHistory(b, &copies, &inputs), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pEntTo"), std::string::npos);
    EXPECT_EQ(inputs, nullptr);
    EXPECT_EQ(copies.Count(), 0);
}

TEST_F(FeatureRegenTest, ASolidWithoutABodyTakesTheBodyOfItsHistorysLastSolid)
{
    std::vector<SolidClass*> c = chain(3);
    SolidClass* bare = add(200, "bare");
    history(c[2], bare);
    // The side of 3 gives this body a volume of 27, so it can't be confused with the chain's
    // bodies of volume 8.
    SolidClass* tail = withBodyOf(200, box(Pt3D(0, 0, 0), 3), "tail");
    history(bare, tail);
    EXPECT_EQ(FEATU_PrepareForRemoveLinks(bare), 1);
    EXPECT_NEAR(volumeOf(bare), 27.0, 1e-9);
    EXPECT_EQ(FEATU_PrepareForRemoveLinks(c[0]), 1) << "a solid with a body needs nothing";
    EXPECT_EQ(FEATU_RemoveDataOnlySolids(c[0]), 0);
}

namespace {

// What the callback sees at one step. It is copied at once because the replay restores the owner
// flags and the last solid's body before it returns.
struct ReplayStep {
    std::string feature;
    bool autoSaveHeld;
    unsigned char featureOwner, lastOwner;
    double lastVolume;
};
std::vector<ReplayStep> gSteps;

void recordStep(SolidClass* feature, EntData* last)
{
    char name[64] = "";
    feature->GetName(name, sizeof name);
    ENTITY* body = GEI_GetEntity(last);
    // Stays at -1 when the last solid has no kernel body, a value no real volume can match.
    double volume = -1;
    if (body != nullptr && body->Kind() == KernelKind::Body) ACISCalcVolume(static_cast<BODY*>(body), &volume);
    gSteps.push_back({name, AutoSaveDisable::Active(), feature->m_flags.ownerKind, last->m_flags.ownerKind, volume});
}

}  // namespace

TEST_F(FeatureRegenTest, AReplayShowsEachFeatureInPlaceWithAutoSaveHeldAndPutsEverythingBack)
{
    std::vector<SolidClass*> c = chain(3);
    // Gives F3 a body of its own, volume 27 against 8 for the others, so the volumes tell which
    // feature's body is on show.
    GEI_CopyEntity(box(Pt3D(0, 0, 0), 3), c[2], 0);
    gSteps.clear();
    // The replay is started from the middle feature, yet three steps are expected: it covers the
    // whole history, not just what follows the given solid.
    FEATU_Replay(c[1], &recordStep);
    ASSERT_EQ(gSteps.size(), 3u);
    // The volume is read from the last solid at each step. It carries a body of volume 8 for F1
    // and F2, and its own 27 only at F3.
    const double volumes[3] = {8, 8, 27};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gSteps[i].feature, "F" + std::to_string(i + 1));
        EXPECT_TRUE(gSteps[i].autoSaveHeld) << i;
        EXPECT_EQ(gSteps[i].featureOwner, 0) << i;
        EXPECT_NEAR(gSteps[i].lastVolume, volumes[i], 1e-9) << i;
    }
    EXPECT_EQ(gSteps[0].lastOwner, 1) << "the finished solid steps aside";
    EXPECT_FALSE(AutoSaveDisable::Active());
    for (SolidClass* s : c) EXPECT_EQ(s->m_flags.ownerKind, 0);
    EXPECT_NEAR(volumeOf(c[2]), 27.0, 1e-9) << "the last feature has its own body back";
}

TEST_F(FeatureRegenTest, ACopyWithHistoryOfALongChainCopiesEverySolidOnceWithoutDeepRecursion)
{
    // A copy that recursed once per feature would need 10,000 nested calls here and could exhaust
    // the stack.
    std::vector<SolidClass*> c = chain(10000);
    qozList copies;
    EntData* inputs = nullptr;
    ASSERT_EQ(FEATU_CopyHistory(c.back(), &copies, &inputs), 1);
    // The part's container and the 10,000 solids.
    EXPECT_EQ(copies.Count(), 10001);
    EntData* copyOfFirst = SOLIDU_GetFirstHistoryParent(inputs);
    ASSERT_NE(copyOfFirst, nullptr);
    EXPECT_NE(copyOfFirst, c.front());
    EXPECT_EQ(SOLID_Cast(copyOfFirst)->SubType(), 120);
    // The document takes the copies over, so they are not deleted here.
    for (long i = 0; i < copies.Count(); ++i) doc.Insert(LINK_ListEntity(&copies, i));
}
