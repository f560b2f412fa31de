// The grid and copying preferences: the unit-dependent first start, the
// repair of unusable spacings, the show-grid flag with its menu check, the
// redraw rule of a save, and the copying keys.
#include <string>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// Records what the grid group reports to the program: each menu check goes into checks and each
// redraw adds to redraws. Both are static because the upcalls are lambdas without captures, so
// SetUp has to empty them for every test.
class GridCopyingPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        checks.clear();
        redraws = 0;
        // Must be in place before PREFS_Init, because reading the preferences can already send a
        // menu check.
        PREFS_Upcalls().checkShowGridItem = [](short on) { checks.push_back(on); };
        PREFS_Upcalls().redrawCurrentView = [] { ++redraws; };
    }
    void TearDown() override
    {
        // The groups go first, while the upcalls and the string table they may use are still
        // there.
        PREFS_CleanUp();
        PREFS_Upcalls() = PrefsUpcalls();
        SS = nullptr;
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline std::vector<short> checks;
    static inline int redraws = 0;
};

TEST_F(GridCopyingPrefsTest, TheFirstStartTakesTheGridOfTheUnit)
{
    // Without a unit the grid is 1 with a snap of a quarter. UnitType 4 gives 10 / 25.4, about
    // 0.3937, with a snap of a tenth of that and an extent of 10 instead of 3.
    const struct {
        const char* units;
        double grid, snap;
        uint16_t extent;
    } cases[] = {{"", 1.0, 0.25, 3}, {"[Units]\r\nUnitType=4\r\n", 10 / 25.4, 1 / 25.4, 10}};
    for (const auto& c : cases) {
        home.writeUser(c.units);
        PREFS_Init();
        const qozGridPrefsGroup& g = *prefs->gridGroup;
        EXPECT_NEAR(g.GridDX, c.grid, 1e-12) << c.units;
        EXPECT_NEAR(g.GridDY, c.grid, 1e-12) << c.units;
        EXPECT_NEAR(g.SnapDX, c.snap, 1e-12) << c.units;
        EXPECT_NEAR(g.SnapDY, c.snap, 1e-12) << c.units;
        EXPECT_EQ(g.SizeX, c.extent);
        EXPECT_EQ(g.SizeY, c.extent);
        EXPECT_EQ(g.DisplayAsDots, 0);
        EXPECT_EQ(g.GridColor, (RGB8{0, 0, 0}));
        EXPECT_FALSE(g.QryShowGrid());
        // Ends the round, so that the next PREFS_Init reads the file of the next unit.
        PREFS_CleanUp();
    }
}

TEST_F(GridCopyingPrefsTest, UnusableSpacingsAreRepairedWhenRead)
{
    // The repaired snap is a share of the grid on its own axis, and the share depends on the unit.
    // With GridDX at 2 a quarter gives 0.5, and with UnitType 4 a tenth gives 0.2.
    const struct {
        const char* units;
        double snap;
    } cases[] = {{"", 0.5}, {"[Units]\r\nUnitType=4\r\n", 0.2}};
    for (const auto& c : cases) {
        home.writeUser(std::string(c.units) + "[Grid]\r\nGridDX=2\r\nSnapDX=0\r\nGridDY=0\r\n");
        PREFS_Init();
        EXPECT_EQ(prefs->gridGroup->GridDY, 1.0) << "a spacing of 0 reads as 1";
        EXPECT_NEAR(prefs->gridGroup->SnapDX, c.snap, 1e-12) << c.units;
        PREFS_CleanUp();
    }
}

TEST_F(GridCopyingPrefsTest, GridOnAtStartShowsTheGridAndTogglingTwiceComesBackWithTheMenuInStep)
{
    home.writeFactory("[Grid]\r\nGridColor=128,128,128\r\n");
    home.writeUser("[Grid]\r\nGridOnAtStart=TRUE\r\n");
    PREFS_Init();
    qozGridPrefsGroup& g = *prefs->gridGroup;
    EXPECT_TRUE(g.QryShowGrid());
    EXPECT_EQ(g.GridColor, (RGB8{128, 128, 128})) << "the factory colour fills in";
    // Exactly one check has arrived, sent by PREFS_Init itself. It is an ASSERT because the longer
    // list below builds on it.
    ASSERT_EQ(checks, (std::vector<short>{1}));
    // ToggleShowGrid returns the new state, while ShowGrid further down returns the one it
    // replaced.
    EXPECT_EQ(g.ToggleShowGrid(), 0);
    EXPECT_EQ(g.ToggleShowGrid(), 1);
    EXPECT_EQ(checks, (std::vector<short>{1, 0, 1}));
    EXPECT_EQ(g.ShowGrid(0), 1) << "the previous state";
    EXPECT_EQ(checks.back(), 0);
}

TEST_F(GridCopyingPrefsTest, OnlyAChangeThatShowsRedrawsTheView)
{
    // With the version already at 1.0.0 in the file, the first save has no version to write, and
    // nothing else has changed. The missing GridDX below then shows that unchanged values stay out
    // of the user file.
    home.writeUser("[Grid]\r\nPrefsGroupVersion=1.0.0\r\n");
    PREFS_Init();
    qozGridPrefsGroup& g = *prefs->gridGroup;
    g.SaveSettings();
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(home.userHas("Grid", "GridDX"));
    // These values are written but do not count as a visible change, so the redraw count has to
    // stay at 0.
    g.SnapDX = g.SnapDY = 0.5;
    g.SizeX = 9;
    g.SaveSettings();
    EXPECT_EQ(redraws, 0) << "snap and extent alone";
    EXPECT_EQ(std::stod(home.userValue("Grid", "SnapDX")), 0.5);
    // One visible setting is enough for a redraw, and the save asks for it once.
    g.GridInfinity = 1;
    g.SaveSettings();
    EXPECT_EQ(redraws, 1);
    // Both zeros are repaired during the save, by the same rules as on reading. GridDX becomes 1,
    // and SnapDY becomes a quarter of a grid of 1, which is 0.25.
    g.GridDX = 0;
    g.SnapDY = 0;
    g.SaveSettings();
    EXPECT_EQ(g.GridDX, 1.0) << "repaired before it is written";
    EXPECT_EQ(g.SnapDY, 0.25) << "a quarter of the grid last written";
}

TEST_F(GridCopyingPrefsTest, TheCopyingKeysReadFactoryThenUserAndAreWrittenWhenChanged)
{
    // MinLength stands in both files, so the 2.5 of the user file must win over the 1 here.
    // MovePercent stands only here and has to come through as 100.
    home.writeFactory("[Copying]\r\nMovePercent=100\r\nMinLength=1\r\nConfirmMove=7\r\n");
    home.writeUser("[Copying]\r\nSolidDragCopyMode=2\r\nMinLength=2.5\r\nPrefsGroupVersion=1.0.0\r\n");
    PREFS_Init();
    qozCopyingPrefsGroup& g = *prefs->copyingGroup;
    EXPECT_EQ(g.SolidDragCopyMode, 2);
    EXPECT_EQ(g.MovePercent, 100);
    EXPECT_EQ(g.MinLength, 2.5);
    EXPECT_EQ(g.ConfirmMove, 1) << "any value but 0 is true";
    EXPECT_EQ(PREFS_Copying().SolidDragCopyMode, 2);
    g.SaveSettings();
    // A value that came from the factory file and was not changed is not copied into the user
    // file.
    EXPECT_FALSE(home.userHas("Copying", "MovePercent"));
    g.MovePercent = 750;
    g.ConfirmMove = 0;
    g.SaveSettings();
    EXPECT_EQ(home.userValue("Copying", "MovePercent"), "750");
    // This flag is written as a number, unlike flags such as CustomIsChecked, which are written as
    // TRUE or FALSE.
    EXPECT_EQ(home.userValue("Copying", "ConfirmMove"), "0");
}

}  // namespace
