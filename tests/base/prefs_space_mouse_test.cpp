// The 3D mouse preferences over a recording stand-in of the device link:
// the defaults without a section, every value handed over, the link
// started and stopped by the saves, and nothing written twice.
#include "base/prefs_space_mouse.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// The apply upcall stands in for the device link and records each setting with its value in the
// order of arrival. The tests compare that record, so they check the order and the number of the
// calls as well as the values.
class SpaceMousePrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        // The list is static and keeps its entries from one test to the next unless it is emptied.
        handed.clear();
        // Has to be set before PREFS_Init, which already hands over the values it has read.
        PREFS_SpaceMouseUpcalls().apply = [](SpaceMouseSetting setting, double value) {
            handed.emplace_back(setting, value);
        };
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        PREFS_SpaceMouseUpcalls() = SpaceMouseUpcalls{};
        SS = nullptr;
    }
    qozSpaceMousePrefsGroup& group() const { return *prefs->spaceMouseGroup; }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline std::vector<std::pair<SpaceMouseSetting, double>> handed;
};

TEST_F(SpaceMousePrefsTest, WithoutItsSectionTheLinkIsOffAndEveryValueReachesIt)
{
    PREFS_Init();
    // Pairs compare their doubles exactly, so the sensitivities must arrive as the same doubles as
    // these literals, without rounding on the way.
    const std::vector<std::pair<SpaceMouseSetting, double>> expected = {
        {SM_Enable, 0},         {SM_InvertRotation, 0},      {SM_InvertZoom, 0},
        {SM_InvertXPan, 0},     {SM_InvertYPan, 0},          {SM_OrbitalSensitivity, 0.1},
        {SM_PanSensitivity, 0.05}, {SM_ZoomSensitivity, 0.05},
    };
    EXPECT_EQ(handed, expected);
}

TEST_F(SpaceMousePrefsTest, TheFilesValuesReachTheLinkInKeyOrder)
{
    home.writeFactory("[Space Mouse]\r\nOrbitalSensitivity=0.3\r\nInvertZoom=TRUE\r\n");
    home.writeUser("[Space Mouse]\r\nSpaceMouse=TRUE\r\nInvertXPan=TRUE\r\nZoomSensitivity=0.7\r\n");
    PREFS_Init();
    // Both files are merged before anything is handed over: the 0.3 and InvertZoom come from the
    // factory file, the 0.7 from the user file, and the pan value of 0.05 from neither.
    const std::vector<std::pair<SpaceMouseSetting, double>> expected = {
        {SM_Enable, 1},         {SM_InvertRotation, 0},     {SM_InvertZoom, 1},
        {SM_InvertXPan, 1},     {SM_InvertYPan, 0},         {SM_OrbitalSensitivity, 0.3},
        {SM_PanSensitivity, 0.05}, {SM_ZoomSensitivity, 0.7},
    };
    EXPECT_EQ(handed, expected);
}

TEST_F(SpaceMousePrefsTest, SavingStartsOrStopsTheLinkAtOnceAndASecondSaveWritesNothing)
{
    home.writeUser("[Space Mouse]\r\nSpaceMouse=TRUE\r\n");
    PREFS_Init();
    // Drops the eight values handed over at the start, so only those of the save are counted.
    handed.clear();
    // Changes are made in edited and have no effect on the link until SaveSettings compares and
    // applies them.
    group().edited.enable = false;
    group().SaveSettings();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], std::make_pair(SM_Enable, 0.0)) << "the link stops";
    EXPECT_EQ(home.userValue("Space Mouse", "SpaceMouse"), "FALSE");

    handed.clear();
    group().edited.enable = true;
    group().edited.panSensitivity = 0.25;
    group().SaveSettings();
    // Only what differs from the last save is handed over, with the enabling first. The other six
    // settings are not sent again when the link starts.
    const std::vector<std::pair<SpaceMouseSetting, double>> started = {{SM_Enable, 1}, {SM_PanSensitivity, 0.25}};
    EXPECT_EQ(handed, started);

    handed.clear();
    // With the file emptied, a key found after the save could only have been written by that save.
    PrefsHome::write(home.userPath(), "");
    group().SaveSettings();
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(home.userHas("Space Mouse", "SpaceMouse")) << "nothing written the second time";
}

}  // namespace
