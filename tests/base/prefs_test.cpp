/*
 * Checks how display settings are looked up by entity type, both on a group object and through the
 * free function that goes by the global `prefs` pointer. The fixture saves that pointer before a
 * test and puts it back afterwards, so a test may aim it at a UserPrefs on its own stack. Tests
 * that need just a group build one locally and leave the global alone.
 */
#include <gtest/gtest.h>

#include "support/prefs_fixture.h"
#include "base/prefs.h"

namespace {

// Restores the process-wide preferences pointer after each test.
class DisplayPrefs : public ::testing::Test {
protected:
    void SetUp() override { saved = prefs; }
    // The test body's local UserPrefs is already destroyed when this runs, so the pointer is
    // replaced without being read.
    void TearDown() override { prefs = saved; }
    UserPrefs* saved = nullptr;
};

TEST_F(DisplayPrefs, ResolutionFollowsTheCategoryOfTheEntityType)
{
    UserPrefs own;
    prefs = &own;
    qozDisplayPrefsGroup& g = *own.displayGroup;
    // The three values differ from each other and from the fixed 2, so a type sent to the wrong
    // category shows up: 15 must give 1 and 4 must give 5.
    g.saved.records[qozDisplayPrefsGroup::Curve].resolution = 4;
    g.saved.records[qozDisplayPrefsGroup::Surface].resolution = 1;
    g.saved.records[qozDisplayPrefsGroup::Solid].resolution = 5;
    // The edited block is not read until it is saved.
    g.edited.records[qozDisplayPrefsGroup::Curve].resolution = 0;
    const struct {
        short type;
        uint8_t resolution;
    } cases[] = {{1, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}, {16, 4}, {17, 4}, {15, 1}, {4, 5},
                 // Ellipses, meshes, the old surface, 0 and types past 17 get the fixed 2.
                 {13, 2}, {3, 2}, {2, 2}, {0, 2}, {18, 2}, {40, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(g.GetETypeResolution(c.type, 7), c.resolution) << "type " << c.type;
        EXPECT_EQ(PREFS_ETypeResolution(c.type), c.resolution) << "type " << c.type;
    }
}

TEST_F(DisplayPrefs, CompiledDefaults)
{
    testing_support::PrefsHome home;
    qozDisplayPrefsGroup g;
    EXPECT_EQ(g.saved.sectionPlaneTransparency, 75.0);
    for (const auto& r : g.saved.records) {
        EXPECT_EQ(r.resolution, 2);
        EXPECT_EQ(r.isoU, 0);
        EXPECT_EQ(r.isoV, 0);
        EXPECT_EQ(r.silhouette, 2);
        EXPECT_EQ(r.edgeMode, 3);
        EXPECT_EQ(r.edgeColor.red, 255);
        EXPECT_EQ(r.edgeColor.green, 255);
        EXPECT_EQ(r.edgeColor.blue, 255);
        EXPECT_FALSE(r.transparentByDefault);
    }
    // Outside the three categories: 2, 0, 0, 2.
    g.saved.records[qozDisplayPrefsGroup::Curve].silhouette = 0;
    // Type 13 keeps its 2 although the Curve record now holds 0, while type 9 reads that record.
    EXPECT_EQ(g.GetETypeSilhouette(13), 2);
    EXPECT_EQ(g.GetETypeSilhouette(9), 0);
    EXPECT_EQ(g.GetETypeIsoU(3), 0);
    EXPECT_EQ(g.GetETypeIsoV(20), 0);
}

TEST_F(DisplayPrefs, WithoutPreferencesTheResolutionIsTwo)
{
    prefs = nullptr;
    EXPECT_EQ(PREFS_ETypeResolution(1), 2);
    UserPrefs own;
    own.displayGroup = nullptr;
    prefs = &own;
    EXPECT_EQ(PREFS_ETypeResolution(1), 2);
}

TEST_F(DisplayPrefs, TransparentByDefaultReadsSolidOrSurface)
{
    qozDisplayPrefsGroup g;
    g.saved.records[qozDisplayPrefsGroup::Solid].transparentByDefault = true;
    EXPECT_TRUE(g.GetTransparentByDefault(4));
    EXPECT_FALSE(g.GetTransparentByDefault(15));
    EXPECT_FALSE(g.GetTransparentByDefault(9));
}

}  // namespace
