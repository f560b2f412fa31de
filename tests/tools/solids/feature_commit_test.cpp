// The feature commit and the QuickBar edit on a block and a test feature
// whose regeneration succeeds or fails as the case asks.
#include <vector>

#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "solid_tools_fixture.h"
#include "tools/solids/feature_commit.h"

namespace {

// The test feature's sub-type, and its size that cannot be built.
constexpr unsigned char kTestFeature = 200;
// The regenerator below refuses any size of zero or less, so this value makes a commit or an edit
// fail on request.
constexpr double kUnbuildable = -1;
// The undo names of the cases (any numbered text).
constexpr unsigned kCommitName = 1159, kEditName = 1158;

// The features' row of the regenerators: the test feature is a block of its
// own first value's size (new faces, so it has faces of its own).
short regenerateTestFeature(SolidClass* s)
{
    // The -1 for a sub-type that is not the test feature's stays distinct from the 0 of a failed
    // build.
    if (s->SubType() != kTestFeature) return -1;
    // The size is checked before anything is written, so a refused feature keeps its sub-type,
    // points and values.
    if (s->data.values[0] <= 0) return 0;
    const unsigned char sub = s->SubType();
    // The block builder runs with the sub-type 120, the one the parent block has too. The
    // feature's own is put back whatever the builder returns; otherwise the next rebuild would
    // stop at the first check and liveFeatures would miss the feature.
    s->m_flags.SetSubType(120);
    s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
    const Pt3D bottom(0, 0, 0);
    s->AssignPts(&bottom, 1);
    // One value drives all three sizes: an edit to 1.5 gives a cube of 1.5.
    s->data.values[1] = s->data.values[2] = s->data.values[0];
    const short made = GEI_BlockSolid(s);
    s->m_flags.SetSubType(sub);
    return made;
}

// The tests reach the feature code through two shared hooks, the regenerators' row 2 and the
// feature tree's rebuild. Both are saved in SetUp and put back in TearDown, so that a test stopped
// by a failed assertion leaves neither changed.
class FeatureCommitTest : public soltools_testing::SolidToolsTest {
protected:
    void SetUp() override
    {
        SolidToolsTest::SetUp();
        savedRow = SOLID_Regenerators()[2];
        SOLID_Regenerators()[2].regenerate = regenerateTestFeature;
        savedTree = ENT_Hooks().regenFeatureTree;
        parent = new SolidClass();
        parent->m_flags.SetSubType(120);
        parent->data.xAxis = Pt3D(1, 0, 0), parent->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom(0, 0, -1);
        parent->AssignPts(&bottom, 1);
        parent->data.values[0] = parent->data.values[1] = parent->data.values[2] = 2;
        ASSERT_EQ(GEI_BlockSolid(parent), 1);
        // The parent gets its body and its edge and face ids before it enters the document, so the
        // commits find a finished solid.
        parent->SetEdgeFaceIds(0);
        thelist->Insert(parent);
    }
    void TearDown() override
    {
        SOLID_Regenerators()[2] = savedRow;
        ENT_Hooks().regenFeatureTree = savedTree;
        SolidToolsTest::TearDown();
    }
    // The feature comes back unbuilt and outside the document; a commit inserts and regenerates
    // it. A test that does not commit it has to insert it itself.
    SolidClass* newFeature(double size)
    {
        auto* f = new SolidClass();
        f->m_flags.SetSubType(kTestFeature);
        f->data.values[0] = size;
        return f;
    }
    FeatureCommit commitOf(SolidClass* feature) const
    {
        // All the optional steps are switched on, so one commit goes through the regeneration
        // mark, the QuickBar, the selection and the drawing together.
        FeatureCommit c;
        c.parent = parent;
        c.feature = feature;
        c.linkKind = LINK_SOLID_UNION;
        c.undoName = kCommitName;
        c.markRegenDue = true;
        c.quickBar = c.selectFaces = c.draw = true;
        c.redrawParent = c.deselect = true;
        return c;
    }
    long liveFeatures() const
    {
        long n = 0;
        // Deleted objects stay in the list and are skipped by their mark. The type is checked
        // before the cast, since the list holds other kinds of objects too.
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (e->Data() != nullptr && e->Data()->m_flags.deleted == 0 && e->Data()->m_flags.IsType(ENT_SOLID) &&
                static_cast<SolidClass*>(e->Data())->SubType() == kTestFeature)
                ++n;
        return n;
    }
    // A committed feature, held by the QuickBar and named the file's target.
    SolidClass* committed()
    {
        SolidClass* f = newFeature(1);
        // A fatal assertion cannot be used in a function that returns a value, so a failed commit
        // is reported and the test goes on.
        EXPECT_EQ(SOLIDU_CommitFeature(commitOf(f)), 1);
        gQBarEnt = f;
        return f;
    }

    SolidRegeneratorRow savedRow{};
    short (*savedTree)(EntData*) = nullptr;
    SolidClass* parent = nullptr;
};

TEST_F(FeatureCommitTest, ASuccessfulCommitIsOneUndoCommandThatShowsTheParentAgainAndRemovesTheFeature)
{
    SolidClass* f = newFeature(1);
    ASSERT_EQ(SOLIDU_CommitFeature(commitOf(f)), 1);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NE(parent->m_flags.ownerKind, 0) << "the parent hidden below its feature";
    EXPECT_EQ(f->m_flags.IsRegenDue(255), 0) << "the due mark cleared after the rebuild";
    EXPECT_EQ(gQBar->entity, f) << "held by the QuickBar";
    EXPECT_EQ(f->m_flags.selected, 1) << "selected by its own faces";
    EXPECT_NE(f->SelectPIds(), nullptr);
    EXPECT_EQ(LINK_FirstPartnerOfKind(f, LINK_DIR_PARENT, LINK_SOLID_UNION), parent) << "linked from its parent";
    EXPECT_EQ(liveFeatures(), 1);

    // A single undo has to reverse both halves of the commit: the parent's hiding and the
    // feature's insertion.
    UNDO_UndoCmd(0);
    EXPECT_EQ(parent->m_flags.ownerKind, 0) << "the parent shown again";
    EXPECT_EQ(parent->m_flags.deleted, 0);
    EXPECT_EQ(liveFeatures(), 0) << "the feature removed";
}

TEST_F(FeatureCommitTest, AFailedCommitLeavesNoUndoCommandNoLinksAndTheFeatureDeletedByTheProgram)
{
    SolidClass* f = newFeature(kUnbuildable);
    ASSERT_EQ(SOLIDU_CommitFeature(commitOf(f)), 0);
    EXPECT_EQ(undoList.UndoCount(), 0);
    // The failed feature is marked deleted but not freed, so its links and flags can still be
    // read. The links must be gone from both ends.
    EXPECT_EQ(LINK_CountLinks(f), 0);
    EXPECT_EQ(LINK_CountLinks(parent), 0) << "the parent keeps no link to it";
    EXPECT_EQ(f->m_flags.deleted, 2);
    EXPECT_EQ(parent->m_flags.ownerKind, 0) << "the parent still shown";
    EXPECT_EQ(parent->m_flags.displayed, 1) << "and drawn again";
    EXPECT_EQ(gSelect->Count(), 0);
}

TEST_F(FeatureCommitTest, AQuickBarEditAppliesTheValuesInOneUndoCommandOrLeavesTheDocumentAsItWas)
{
    // The last column counts undo commands: 2 is the commit and the edit, 1 the commit alone.
    // After a failure the size is back at the committed 1.
    const struct {
        const char* what;
        double size;
        bool dependantFails;
        short result;
        double left;
        long commands;
    } cases[] = {
        {"rebuilt", 1.5, false, 1, 1.5, 2},
        {"its regeneration fails", kUnbuildable, false, 0, 1, 1},
        {"the regeneration of what hangs on it fails", 1.5, true, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty undo list, so that its own commit is the first command.
        undoList.Clear();
        SolidClass* f = committed();
        if (c.dependantFails) {
            // A feature on top of it, whose tree cannot be rebuilt.
            SolidClass* child = newFeature(1);
            thelist->Insert(child);
            LINK_AddPCLink(f, child, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
            // The feature itself rebuilds well at 1.5; it is the tree of what hangs on it that
            // reports 0. The edit must then be taken back as a whole, although its own part
            // succeeded.
            ENT_Hooks().regenFeatureTree = [](EntData*) { return short(0); };
        }
        ASSERT_EQ(undoList.UndoCount(), 1);
        // The command's address is kept because a count of 1 alone would not show whether the
        // commit's command was replaced by another.
        const UndoCmd* top = undoList.TopUndoCmd();
        const short result =
            SOLIDU_QuickBarEdit(kEditName, true, [&](SolidClass& s) { s.data.values[0] = c.size; });
        ENT_Hooks().regenFeatureTree = savedTree;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f->data.values[0], c.left);
        EXPECT_EQ(undoList.UndoCount(), c.commands);
        if (c.result == 0) {
            EXPECT_EQ(undoList.TopUndoCmd(), top) << "the commit's command is still the last";
            // Taking back a failed edit must not work like the user's undo, which would leave the
            // failed value to be redone.
            EXPECT_EQ(undoList.RedoCount(), 0) << "nothing to redo";
        }
    }
}

TEST_F(FeatureCommitTest, AQuickBarEditWithoutATargetOrWithAGoneTargetChangesNothing)
{
    SolidClass* f = committed();
    gQBar->entity = nullptr;
    const long commands = undoList.UndoCount();
    // In the first case the target still exists, but the edit is not told to prefer it, so the
    // empty bar decides. In the second it is preferred but already deleted. Both give -1, distinct
    // from the 0 of a failed rebuild, and the function that writes the values is not called.
    const struct {
        const char* what;
        bool preferTarget;
        bool targetGone;
    } cases[] = {
        {"the bar holds nothing", false, false},
        {"the target was deleted", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.targetGone) f->SetDeleted(1);
        bool written = false;
        EXPECT_EQ(SOLIDU_QuickBarEdit(kEditName, c.preferTarget, [&](SolidClass&) { written = true; }), -1);
        EXPECT_FALSE(written);
        EXPECT_EQ(undoList.UndoCount(), commands);
    }
}

} // namespace
