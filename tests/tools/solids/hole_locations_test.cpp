// The locations of bosses and holes: centre points found or made, more
// locations while Option is held, the boss's limit, and the stored choices
// read back into their ranges.
#include <algorithm>
#include <string>
#include <vector>

#include "feature_tools_fixture.h"
#include "input/event_input.h"
#include "tools/solids/shell_boss_tools.h"

namespace {

using soltools_testing::prompts;

// The tests either call AddPointCenterLink on a bare feature, or queue clicks and key states and
// let run play them through a tool.
class HoleLocationsTest : public featuretools_testing::FeatureToolsTest {
protected:
    // A feature with one definition point, not in the document.
    SolidClass* featureAt(Pt3D p)
    {
        // The feature has its point and a place in doc.entities, but no parent block, and it is
        // not regenerated. That is enough for linking a centre point to it.
        auto* f = new SolidClass;
        f->m_flags.SetSubType(215);
        f->AssignPts(&p, 1);
        doc.entities->Insert(f);
        return f;
    }
};

TEST_F(HoleLocationsTest, APointWithin1e4IsReusedAndAFartherOneIsNot)
{
    const struct {
        const char* what;
        Pt3D existing;
        bool hidden;
        // The offsets lie on either side of the 1e-4 limit: 0.6e-4 is reused, 2e-4 is not. A
        // hidden point is passed over even at the exact place.
        bool reused;
    } cases[] = {
        {"the same place", Pt3D(1, 2, 0), false, true},
        {"within 1e-4", Pt3D(1 + 0.6e-4, 2, 0), false, true},
        {"beyond 1e-4", Pt3D(1 + 2e-4, 2, 0), false, false},
        {"hidden", Pt3D(1, 2, 0), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied for each case, or a point left by an earlier one could be found and
        // reused.
        doc.entities->FreeList(1);
        PointClass* existing = point(c.existing);
        if (c.hidden) existing->m_flags.shown = 0;
        SolidClass* f = featureAt(Pt3D(1, 2, 0));
        EntData* centre = nullptr;
        const bool made = AddPointCenterLink(f, &centre, 0);
        // The result is true when a new point was made and false when an existing one was taken;
        // in both cases the centre is linked to the feature and is in the document.
        EXPECT_EQ(made, !c.reused);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre == existing, c.reused);
        EXPECT_EQ(parentsOf(f, LINK_FEATURE_LOCATION), std::vector<EntData*>{centre});
        EXPECT_TRUE(doc.entities->Contains(centre));
    }
}

TEST_F(HoleLocationsTest, TheLastPointInDocumentOrderIsTheCentre)
{
    point(Pt3D(1, 2, 0));
    // Both points match exactly, so the search must not stop at its first hit: the later one wins.
    PointClass* last = point(Pt3D(1, 2, 0));
    SolidClass* f = featureAt(Pt3D(1, 2, 0));
    EntData* centre = nullptr;
    EXPECT_FALSE(AddPointCenterLink(f, &centre, 0));
    EXPECT_EQ(centre, last);
}

TEST_F(HoleLocationsTest, ALocationIndexOutsideTheFeaturesPointsLinksNothing)
{
    SolidClass* f = featureAt(Pt3D(0, 0, 0));
    // Starting from a non-null pointer shows that the call itself clears the output when it
    // refuses. The feature has one point, so 0 is the sole valid index and 1 is already past the
    // end.
    EntData* centre = reinterpret_cast<EntData*>(f);
    for (long index : {-1L, 1L, 5L}) {
        EXPECT_FALSE(AddPointCenterLink(f, &centre, index));
        EXPECT_EQ(centre, nullptr);
    }
    EXPECT_TRUE(points().empty());
}

TEST_F(HoleLocationsTest, OptionHeldWithTwoMoreClicksGivesOneBossWithThreeLocations)
{
    SolidClass* b = block(Pt3D(0, 0, -10), 10, 10, 10);
    short cursorWhileAdding = 0, cursorAfter = 0;
    // The first click picks the block's face, the second places the boss.
    clickOn(Pt3D(0, 0, 0));
    clickOn(Pt3D(1, 1, 0));
    // The cursor the next pick shows when Option goes down.
    then([] { EVT_SetSarnixCursor(40); });
    // The move after each change of the key gives the waiting pick an event, and the cursor is
    // read in a step queued behind it.
    hold(host::kModOption);
    move(200, 200);
    then([&] { cursorWhileAdding = evt_CurrentSarnixCursor; });
    clickOn(Pt3D(-2, 2, 0));
    clickOn(Pt3D(3, -3, 0));
    hold(0);
    move(200, 200);
    move(201, 200);
    then([&] { cursorAfter = evt_CurrentSarnixCursor; });
    run(SolidBossUIO);
    const std::vector<SolidClass*> bosses = ofKind(215);
    ASSERT_EQ(bosses.size(), 1u);
    SolidClass* boss = bosses[0];
    EXPECT_EQ(boss->GetNumDefPts(), 3);
    EXPECT_EQ(parentsOf(boss, LINK_FEATURE_LOCATION).size(), 3u);
    EXPECT_EQ(points().size(), 3u);
    EXPECT_EQ(parentsOf(boss, LINK_SOLID_BOSS), std::vector<EntData*>{b});
    // One command for the boss and one for each of the two locations added with Option, 1 + 2 = 3.
    EXPECT_EQ(undoList.UndoCount(), 3) << "the boss and one command per added location";
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(5922));
    EXPECT_EQ(cursorWhileAdding, 38);
    EXPECT_EQ(cursorAfter, 40) << "the cursor is restored when Option is released";
    // Undoing an added location takes its centre point with it.
    undoList.PerformUndo(0);
    // One undo removes one location, so the points go from three to two.
    EXPECT_EQ(points().size(), 2u);
}

TEST_F(HoleLocationsTest, The1001stBossLocationIsRefusedWithAMessage)
{
    block(Pt3D(0, 0, -10), 10, 10, 10);
    SolidClass* boss = featureAt(Pt3D(0, 0, 0));
    std::vector<Pt3D> many;
    for (long i = 0; i < kMaxBossLocations; ++i) many.push_back(Pt3D(0.001 * i, 0, 0));
    // This replaces the single point from featureAt and fills the boss exactly to its limit, so
    // the next location is one too many.
    boss->AssignPts(many.data(), kMaxBossLocations);
    AddLocationState& s = HOLETOOLS_State();
    // AddtoPrevious extends whatever feature this state names, so the full boss is entered here by
    // hand as the last one made.
    s.previousHole = boss;
    s.isBosses = 1;
    // Option is down: its press time is the state the hook sees.
    globals->keyState[GlobalClass::optionKeyState] = 77;
    hold(host::kModOption);
    clickOn(Pt3D(1, 1, 0));
    run([] { AddtoPrevious(0); });
    EXPECT_EQ(boss->GetNumDefPts(), kMaxBossLocations);
    // The refusal comes before anything is created: no centre point and no undo command remain.
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
    ASSERT_FALSE(prompts().empty());
    EXPECT_NE(std::find(prompts().begin(), prompts().end(), text(6365)), prompts().end());
}

TEST_F(HoleLocationsTest, StoredChoicesOutsideTheirRangesAreReadAsTheFactoryValues)
{
    // Values below and above the ranges are mixed. Most fall back to 0, but gHoleOptType goes to 1
    // and LastHoleSelect to 2.
    gKeepCore = 7, gBossDirType = -1, gHoleLocType = 2, gHoleThruType = 9, gHoleOptType = -3, gHoleDirType = 5;
    LastHoleSelect = 200;
    HOLETOOLS_ClampOptions();
    EXPECT_EQ(gKeepCore, 0);
    EXPECT_EQ(gBossDirType, 0);
    EXPECT_EQ(gHoleLocType, 0);
    EXPECT_EQ(gHoleThruType, 0);
    EXPECT_EQ(gHoleOptType, 1);
    EXPECT_EQ(gHoleDirType, 0);
    EXPECT_EQ(LastHoleSelect, 2);
    // LastHoleSelect is set to 1, not its fallback 2, so a clamp that reset valid values as well
    // would be caught.
    gHoleThruType = 3, LastHoleSelect = 1;
    HOLETOOLS_ClampOptions();
    EXPECT_EQ(gHoleThruType, 3) << "a value in range stays";
    EXPECT_EQ(LastHoleSelect, 1);
}

} // namespace
