// Default preview settings: the camera by preview shape, the category
// groups, and the parameter set's replace rule, read with the shipped
// strings.
#include "render/preview_defaults.h"

#include <gtest/gtest.h>

#include "library_testing.h"

using namespace library_testing;

namespace {

// The marker stays in value when the pair isn't found, so a missing pair can't be mistaken for a
// stored value.
std::string valueOf(const CParametersSet& set, const char* section, const char* key)
{
    std::string value = "<missing>";
    set.FindParameter(section, key, value);
    return value;
}

// Points the global string table SS at the shipped strings for each test and puts the old table
// back afterwards, so a test may set SS to something else without restoring it.
class PreviewDefaults : public testing::Test {
protected:
    void SetUp() override
    {
        saved = SS;
        SS = &shippedStrings();
    }
    void TearDown() override { SS = saved; }
    InternationalString* saved = nullptr;
};

// The three spellings show that case doesn't matter and that the first three letters are enough.
// The scene replaces what the shape set: without a group the eye is at height 7.0, here it is at
// 2.9.
TEST_F(PreviewDefaults, AMetalCategoryGetsTheMetalSceneOverTheShapesCamera)
{
    for (const char* category : {"Metals", "met", "METALLIC"}) {
        SCOPED_TRACE(category);
        CPreviewSectionInfo info;
        GenDefaultPrevSettings(info, category);
        EXPECT_EQ(valueOf(info, "Preview", "CameraEyePt"), "10.0,10.0,2.9");
        EXPECT_EQ(valueOf(info, "Preview", "CameraRefPt"), "0.0,0.0,0.43");
        EXPECT_EQ(valueOf(info, "Preview", "CameraUpPt"), "");
        EXPECT_EQ(valueOf(info, "Preview", "CameraFOV"), "");
        EXPECT_EQ(valueOf(info, "PreviewLights", "Prev01"), "Preview Light 1");
        EXPECT_EQ(valueOf(info, "PreviewLights", "Prev02"), "Preview Light 2");
        EXPECT_EQ(valueOf(info, "Prev02", "Type"), "distant");
        EXPECT_EQ(valueOf(info, "PreviewBackground", "Type"), "graduated");
        EXPECT_EQ(valueOf(info, "FloorColor", "background colour"), "128,128,128");
    }
}

TEST_F(PreviewDefaults, ShortAndUnknownCategoriesAddNoGroup)
{
    // No group answers to this category, so the set holds only what the shape gives and serves as
    // the count to compare with.
    CPreviewSectionInfo bare;
    GenDefaultPrevSettings(bare, "Zzz");
    for (const char* category : {"", "M", "Me", "Xylophones"}) {
        SCOPED_TRACE(category);
        CPreviewSectionInfo info;
        GenDefaultPrevSettings(info, category);
        // The count shows that no pair was added. It would not change if a group replaced a pair,
        // so the camera's eye point is checked as well.
        EXPECT_EQ(info.Count(), bare.Count());
        EXPECT_EQ(valueOf(info, "Preview", "CameraEyePt"), "10.0,10.0,7.0");
    }
}

TEST_F(PreviewDefaults, GroupsAddTheirOwnEntries)
{
    struct Case {
        const char* category;
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row picks one entry that its category's group must supply.
    const Case cases[] = {
        {"Glass", "Preview", "DoubleSided", "TRUE"},     {"Glass", "PreviewColor", "colour", ""},
        {"Plastic", "PreviewDisplacement", "scale", "4.0"}, {"Walls", "PreviewTextureSpace", "scale", "2.0"},
        {"Floors", "PreviewTextureSpace", "scale", ""},  {"Stone", "Amb01", "intensity", "1.0"},
        {"Masonry", "Prev02", "location", "9.0,4.5,9.0"}, {"Patterns", "Preview", "", ""},
        {"Woven", "Prev01", "Type", "ambient"},          {"Misc", "Preview", "RenderRaytrace", "TRUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.section + " " + c.key);
        // A new set for each row, so that no entry can come from the group of an earlier one.
        CPreviewSectionInfo info;
        GenDefaultPrevSettings(info, c.category);
        EXPECT_EQ(valueOf(info, c.section, c.key), c.value);
    }
}

TEST_F(PreviewDefaults, TheCloseUpShapeIsNamedByTheStringsFile)
{
    CPreviewSectionInfo named;
    // The shape's name is read from the string table, as the code under test must do, so the test
    // holds whatever the shipped text says. The string is released once the shape has taken it.
    named.shape = SS->Str(5261);
    SS->Release(5261);
    ASSERT_FALSE(named.shape.empty());
    GenDefaultPrevSettings(named, "Zzz");
    // The eye sits straight above the reference point 0.5,0.5,0.0, four units up. As the category
    // has no group, this camera comes from the shape alone.
    EXPECT_EQ(valueOf(named, "Preview", "CameraEyePt"), "0.5,0.5,4.0");
    EXPECT_EQ(valueOf(named, "Preview", "CameraFOV"), "1.0");

    // Without the strings file an empty shape counts as the close-up one.
    SS = nullptr;
    CPreviewSectionInfo empty;
    GenDefaultPrevSettings(empty, "Zzz");
    EXPECT_EQ(valueOf(empty, "Preview", "CameraEyePt"), "0.5,0.5,4.0");
    // A table of a single string has no entry 5261, and must be treated like having no table at
    // all.
    InternationalString missing(std::vector<std::string>{"one"});
    SS = &missing;
    CPreviewSectionInfo shortTable;
    GenDefaultPrevSettings(shortTable, "Zzz");
    EXPECT_EQ(valueOf(shortTable, "Preview", "CameraRefPt"), "0.5,0.5,0.0");
}

// SetParameter returns the index of the pair it added or replaced, and -1 when the pair exists and
// replacing wasn't asked for. Here k gets 0 and other gets 1, the second k is refused with -1, and
// the third replaces the value in place and gives 0 again.
TEST(ParametersSet, AnExistingPairIsReplacedOnlyWhenAsked)
{
    CParametersSet set;
    EXPECT_EQ(set.SetParameter("S", "k", "first", false), 0);
    EXPECT_EQ(set.SetParameter("S", "other", "x", false), 1);
    EXPECT_EQ(set.SetParameter("S", "k", "second", false), -1);
    EXPECT_EQ(valueOf(set, "S", "k"), "first");
    EXPECT_EQ(set.SetParameter("S", "k", "third", true), 0);
    EXPECT_EQ(valueOf(set, "S", "k"), "third");
    EXPECT_EQ(valueOf(set, "s", "k"), "<missing>");  // exact comparison
    std::string section, key, value;
    // Two pairs are stored, so the valid indices are 0 and 1; this tries one past the end, and the
    // next line one before the start.
    EXPECT_FALSE(set.GetParameter(2, section, key, value));
    EXPECT_FALSE(set.GetParameter(-1, section, key, value));
    ASSERT_TRUE(set.GetParameter(1, section, key, value));
    // Replacing k left the order alone, so index 1 is still the other pair: S, other and x joined
    // together.
    EXPECT_EQ(section + key + value, "Sotherx");
}

} // namespace
