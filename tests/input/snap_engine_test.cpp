// The snap engine's options, switches, masks and inputs from tools.
#include <gtest/gtest.h>

#include <vector>

#include "snap_engine_test_support.h"

using snap_eng_testing::SnapEngTest;

namespace {

// Counts the refreshes of the filters palette.
int gSnapEngRefreshes = 0;
// Installed as the filtersUpdate hook, so the counter shows how often the engine asked for a
// refresh.
short snapEngCountRefresh()
{
    ++gSnapEngRefreshes;
    return 1;
}

class SnapEngOptionsTest : public SnapEngTest {
public:
    void SetUp() override
    {
        // The base set-up makes the engine before the hook goes in, so its own option calls cannot
        // be counted. The base TearDown empties the hook table again.
        SnapEngTest::SetUp();
        gSnapEngRefreshes = 0;
        SNAP_Hooks().filtersUpdate = snapEngCountRefresh;
    }
    // Both helpers return copies of all 22 entries, so a set taken earlier still holds the old
    // values after the engine changes, and one comparison also finds a stray write to another
    // entry.
    std::vector<int> users() const { return std::vector<int>(sc->filterOptions, sc->filterOptions + 22); }
    std::vector<int> masks() const { return std::vector<int>(sc->maskOptions, sc->maskOptions + 22); }
};

TEST_F(SnapEngOptionsTest, SettingAnOptionComparesAsNumbersAndAlwaysReloadsTheMasks)
{
    const struct {
        short index, value, refresh;
        short old;
        int user, mask, refreshes;
        const char* what;
    } cases[] = {
        {3, 2, 1, 1, 1, 1, 1, "2 on an option that is 1 is a change and stores 1"},
        {3, 2, 0, 1, 1, 1, 0, "the same without refresh"},
        {3, 1, 1, 1, 1, 1, 0, "the same value is no change"},
        {3, 0, 0, 1, 0, 0, 0, "a change without refresh"},
        {5, 5, 1, 0, 1, 1, 1, "any nonzero value turns an option on"},
        {-4, 0, 1, 1, 1, 0, 0, "a negative index sets only the mask"},
        {22, 0, 1, 0, 1, 1, 0, "beyond the options nothing happens"},
        {-22, 0, 1, 0, 1, 1, 0, "beyond the masks nothing happens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs the options a new engine starts with, such as option 3 on and option 5
        // off. Both pointers must move to the new engine, because TearDown deletes sc and the old
        // one is gone.
        delete sc;
        sc = SmartCursor = new SCData;
        // A narrowed mask, which every change of a user option puts back.
        sc->SetFilterOption(-3, 0, 0);
        // Zeroed after the narrowing call, so that the count belongs to the row's call alone.
        gSnapEngRefreshes = 0;
        // The return value is the option as it was before the call. In the first row option 3
        // holds 1 and 2 is passed: 2 differs from 1, so one refresh follows, yet 1 is stored and 1
        // is returned.
        EXPECT_EQ(sc->SetFilterOption(c.index, c.value, c.refresh), c.old);
        const int i = c.index < 0 ? -c.index : c.index;
        // Index 22 or -22 has no entry to read, so the user and mask columns of those rows are not
        // used.
        if (i < 22) {
            EXPECT_EQ(sc->filterOptions[i], c.user);
            EXPECT_EQ(sc->maskOptions[i], c.mask);
        }
        EXPECT_EQ(gSnapEngRefreshes, c.refreshes);
        // Mask 3 was narrowed to 0 above and shows whether the reload ran. Setting option 5 brings
        // it back to 1, and so does setting option 3 to the 1 it already holds. Indexes -4, 22 and
        // -22 leave it at 0.
        EXPECT_EQ(sc->maskOptions[3], c.index >= 0 && c.index < 22 ? sc->filterOptions[3] : 0)
            << "masks reloaded after a change of a user option only";
    }
    EXPECT_EQ(sc->GetFilterOption(22), 0);
    EXPECT_EQ(sc->GetFilterOption(-22), 0);
    // 32768 does not fit in a short, so this index has no positive counterpart of its own type and
    // must still be refused.
    EXPECT_EQ(sc->GetFilterOption(-32768), 0);
    EXPECT_EQ(sc->GetFilterOption(SK_OnFace), 0);
    EXPECT_EQ(sc->GetFilterOption(-SK_EndPoint), 1);
}

TEST_F(SnapEngOptionsTest, MaskOnOnlyNarrowsTheMasksAndRefusesIndexesBeyondThem)
{
    // A negative index narrows the masks alone: entry 3 stays on and the other 21 go off.
    sc->SetMaskOnOnly(-3, 0);
    std::vector<int> only3(22, 0);
    only3[3] = 1;
    EXPECT_EQ(masks(), only3);
    EXPECT_EQ(users()[2], 1) << "the user options stay";
    // Zero has no negative form, so -100 is the value that selects mask 0.
    sc->SetMaskOnOnly(-100, 0);
    std::vector<int> only0(22, 0);
    only0[0] = 1;
    EXPECT_EQ(masks(), only0);
    sc->UpdateInternalMasks();
    EXPECT_EQ(masks(), users());

    // A positive index narrows the user options as well as the masks. This is the first call here
    // that asks for a refresh, hence the count of 1 below.
    sc->SetMaskOnOnly(5, 1);
    std::vector<int> only5(22, 0);
    only5[5] = 1;
    EXPECT_EQ(users(), only5);
    EXPECT_EQ(masks(), only5);
    EXPECT_EQ(gSnapEngRefreshes, 1);

    // Indexes beyond the options would write past the masks: nothing
    // changes, the fields after them included.
    const std::vector<int> before = masks();
    const std::vector<int> beforeUsers = users();
    const std::vector<double> angles = sc->alignData.alignAngles;
    const double firstAngle = sc->alignData.creationAngles[0];
    // The values sit just past both ends (22 and -22), next to the special -100 (-101), and at the
    // limits of a short.
    for (short index : {short(-22), short(-30000), short(-32768), short(-101), short(22), short(32767)}) {
        sc->SetMaskOnOnly(index, 1);
        EXPECT_EQ(masks(), before) << index;
        EXPECT_EQ(users(), beforeUsers) << index;
    }
    EXPECT_EQ(sc->alignData.alignAngles, angles);
    EXPECT_EQ(sc->alignData.creationAngles[0], firstAngle);
}

TEST_F(SnapEngOptionsTest, ToggleOnOffTwiceRestoresTheOptionsExactly)
{
    // OnFace is off in a new engine, so turning it on makes a set that a mere return to the
    // defaults would not match.
    sc->SetFilterOption(SK_OnFace, 1, 0);
    sc->SetFilterOption(SK_Quadrant, 0, 0);
    const std::vector<int> start = users();
    sc->ToggleOnOff();
    std::vector<int> allOff(22, 0);
    allOff[SK_AllOff] = 1;
    EXPECT_EQ(users(), allOff);
    EXPECT_EQ(masks(), allOff);
    sc->ToggleOnOff();
    EXPECT_EQ(users(), start);
    EXPECT_EQ(masks(), start);
    EXPECT_EQ(sc->filterOptions[SK_AllOff], 0);
    // One refresh for each toggle; the two option calls at the start passed 0 for refresh.
    EXPECT_EQ(gSnapEngRefreshes, 2);
}

TEST_F(SnapEngOptionsTest, SavedOptionSetsComeBackFromTheStack)
{
    sc->popFilterSettings(); // empty: nothing happens
    const std::vector<int> start = users();
    EXPECT_EQ(gSnapEngRefreshes, 0);
    sc->pushFilterSettings();
    sc->disableAllFilters();
    // Here SK_AllOff is cleared too, unlike after ToggleOnOff, which leaves that one entry on.
    EXPECT_EQ(users(), std::vector<int>(22, 0));
    sc->popFilterSettings();
    EXPECT_EQ(users(), start);
    // The stack is static and outlives an engine, so a set left on it would reach the next user;
    // popping must remove it.
    EXPECT_TRUE(SCData::filterSettingsStack.empty());
}

TEST_F(SnapEngOptionsTest, InputPointsKeepTheLastFifteen)
{
    Pt3D pts[20];
    for (int i = 0; i < 20; ++i) pts[i] = Pt3D(i, 0, 0);
    sc->AssignInputPts(pts, 20);
    ASSERT_EQ(sc->inputCount, 15);
    // Of 20 points the first five are dropped, so slot 0 holds point 5 and slot 14 holds point 19.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(sc->inputPts[i].x, i + 5);
    sc->useInputPts = 0;
    sc->AssignInputPts(pts, 3);
    EXPECT_EQ(sc->inputCount, 15) << "kept while input points are not taken";
    sc->useInputPts = 1;
    sc->AssignInputPts(pts + 7, 3);
    EXPECT_EQ(sc->inputCount, 3);
    EXPECT_EQ(sc->inputPts[0].x, 7);
    // A negative count empties the list, as a count of zero would.
    sc->AssignInputPts(pts, -4);
    EXPECT_EQ(sc->inputCount, 0);
}

TEST_F(SnapEngOptionsTest, SwitchesAndThePreferenceKeysReachTheirFields)
{
    sc->EnableSnaps(0, 0);
    EXPECT_EQ(sc->SnapsEnabled(0), 0);
    EXPECT_EQ(gSnapEngRefreshes, 0) << "the tools' switch does not refresh the palette";
    sc->ToggleSnaps(1);
    EXPECT_EQ(sc->SnapsEnabled(1), 0);
    EXPECT_EQ(gSnapEngRefreshes, 1);
    // Any nonzero value is stored as 1, here 7.
    sc->EnableSnaps(1, 7);
    EXPECT_EQ(sc->userSnapsOn, 1);

    // The first nine values alternate, so an argument that lands in its neighbour's field shows up
    // below.
    sc->SetAllFilterOptions(1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, -1);
    EXPECT_EQ(sc->filterOptions[SK_EndPoint], 0);
    EXPECT_EQ(sc->filterOptions[SK_MidPoint], 1);
    EXPECT_EQ(sc->filterOptions[SK_Intersect], 0);
    EXPECT_EQ(sc->filterOptions[SK_TanPerp], 1);
    EXPECT_EQ(sc->filterOptions[SK_XYZAlign], 0);
    EXPECT_EQ(sc->filterOptions[SK_OnCurve], 1);
    EXPECT_EQ(sc->filterOptions[SK_OnEdge], 0);
    EXPECT_EQ(sc->filterOptions[SK_OnFace], 1);
    EXPECT_EQ(sc->filterOptions[SK_Grid], 1);
    EXPECT_EQ(sc->projectToWorkPlane, 1);
    EXPECT_EQ(sc->workPlaneOnly, 0) << "-1 leaves it";
    EXPECT_EQ(sc->WorkPlaneOnly(-1), 0);
    // The call returns the value just set, not the earlier 1. It also leaves the switch off, so
    // that menu command 19 can be seen turning it on.
    EXPECT_EQ(sc->ProjectToWorkPlane(0), 0);

    // The snap commands of the command menu.
    EXPECT_EQ(SNAP_MenuCommand(15), 1);
    EXPECT_EQ(sc->filterOptions[SK_EndPoint], 1);
    EXPECT_EQ(SNAP_MenuCommand(18), 1);
    EXPECT_EQ(sc->filterOptions[SK_TanPerp], 0);
    EXPECT_EQ(sc->filterOptions[SK_Perpendicular], 0);
    EXPECT_EQ(SNAP_MenuCommand(19), 1);
    EXPECT_EQ(sc->projectToWorkPlane, 1);
    // A command that is not one of the snap commands returns 0.
    EXPECT_EQ(SNAP_MenuCommand(3), 0);
}

TEST_F(SnapEngOptionsTest, ResultsAndTheDocumentChange)
{
    Pt3D axes[3] = {Pt3D(9, 9, 9), Pt3D(9, 9, 9), Pt3D(9, 9, 9)};
    EXPECT_EQ(sc->GetFaceAxis(axes), 0);
    EXPECT_EQ(axes[0].x, 9) << "left alone without a face snap";
    sc->curSnap.kind = SK_OnFace;
    sc->curSnap.normal = Pt3D(0, 0, 1);
    EXPECT_EQ(sc->GetFaceAxis(axes), 1);
    EXPECT_EQ(axes[2].z, 1);
    // This is the z part of the cross product of the first two axes. With the normal along z it
    // must be +1; a left-handed frame would give -1.
    EXPECT_NEAR(axes[0].x * axes[1].y - axes[0].y * axes[1].x, 1, 1e-9) << "a right-handed frame about the normal";

    int dummy = 0;
    // The address belongs to an int, not an entity, so the update hook may only clear these
    // pointers and must not follow them.
    auto* someone = reinterpret_cast<EntData*>(&dummy);
    sc->snapEntity = sc->snapEntity2 = sc->snapCurve = sc->snapCurve2 = someone;
    sc->inputCount = 4;
    sc->pickInfo.partCount = 3;
    sc->curSnap.winX = sc->prevSnap.winX = 40;
    sc->alignData.segCount = 2;
    // Cleared first, so that the check below proves SNAP_InstallHooks filled the slot.
    WINDOW_Hooks().snapUpdateFile = nullptr;
    SNAP_InstallHooks();
    SCData* installed = SmartCursor;
    EXPECT_EQ(installed, sc) << "an existing engine is kept";
    ASSERT_NE(WINDOW_Hooks().snapUpdateFile, nullptr);
    WINDOW_Hooks().snapUpdateFile();
    EXPECT_EQ(sc->snapEntity, nullptr);
    EXPECT_EQ(sc->snapEntity2, nullptr);
    EXPECT_EQ(sc->snapCurve, nullptr);
    EXPECT_EQ(sc->snapCurve2, nullptr);
    EXPECT_EQ(sc->inputCount, 0);
    EXPECT_EQ(sc->pickInfo.partCount, 0);
    EXPECT_EQ(sc->curSnap.winX, -1);
    EXPECT_EQ(sc->prevSnap.winX, -1);
    EXPECT_EQ(sc->alignData.segCount, 0);
    EXPECT_NE(VIEW_Upcalls().initSnapCursor, nullptr);
    short x = 0, y = 0;
    EXPECT_FALSE(VIEW_Upcalls().snapCursor(&x, &y)) << "nothing on screen";
    // The fixture's TearDown does not reset these two global tables, so the test empties them
    // itself.
    WINDOW_Hooks() = WindowHooks{};
    VIEW_Upcalls() = ViewUpcalls{};
}

TEST_F(SnapEngOptionsTest, TheEngineMadeAtStartUpTakesThePreferenceDefaults)
{
    // The fixture's engine stays reachable through sc while SmartCursor is null; with an engine in
    // place SNAP_MakeEngine would make none.
    SmartCursor = nullptr;
    SNAP_InstallHooks();
    EXPECT_EQ(SmartCursor, nullptr) << "the preferences make the engine";
    SNAP_MakeEngine();
    ASSERT_NE(SmartCursor, nullptr);
    EXPECT_EQ(SmartCursor->hitRadius, 12);
    EXPECT_EQ(SmartCursor->userSnapsOn, 1);
    for (short k : {SK_MidPoint, SK_EndPoint, SK_OnCurve, SK_Intersect, SK_OnFace, SK_TanPerp, SK_XYZAlign, SK_OnEdge})
        EXPECT_EQ(SmartCursor->filterOptions[k], 1) << k;
    EXPECT_EQ(SmartCursor->filterOptions[SK_Grid], 0);
    EXPECT_EQ(SmartCursor->filterOptions[SK_AllOff], 0);
    SCData* made = SmartCursor;
    SNAP_MakeEngine();
    EXPECT_EQ(SmartCursor, made) << "one engine";
    // TearDown deletes only sc, so the engine made here must be deleted before SmartCursor is
    // pointed back.
    delete SmartCursor;
    SmartCursor = sc;
    WINDOW_Hooks() = WindowHooks{};
    VIEW_Upcalls() = ViewUpcalls{};
}

} // namespace
