// The constraint colour preferences over the constraint module: the read
// into the module, the save of what the module changed, the factory reset,
// and the editions that have the group.
#include "preferences/dcm_prefs.h"

#include <gtest/gtest.h>

#include "sketch/constraint_colours.h"
#include "support/prefs_fixture.h"

namespace {

using testing_support::PrefsHome;

// Each test starts and ends on the module's factory colours, because those live in the module and
// would otherwise carry over from one test to the next.
class DCMPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        DCM_ResetColours();
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        DCM_ResetColours();
        SS = nullptr;
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
};

TEST_F(DCMPrefsTest, TheStoredColoursReachTheModuleAndMissingKeysKeepTheFactoryDefaults)
{
    home.writeFactory("[DCM]\r\nFixedDefined=10,20,30\r\nShowConstrLayer=TRUE\r\n");
    // The two files hold different keys, so 40,50,60 can only come from the user file and 10,20,30
    // only from the factory file. OverDefined and FullyDefined stand in neither and fall back to
    // the group's own defaults.
    home.writeUser("[DCM]\r\nUnderDefined=40,50,60\r\n");
    qozDCMPrefsGroup group;
    EXPECT_EQ(DCM_GetColor(kConstrUnderDefined), (RGB8{40, 50, 60}));
    EXPECT_EQ(DCM_GetColor(kConstrFixed), (RGB8{10, 20, 30}));
    EXPECT_EQ(group.GetOverDefined(), qozDCMPrefsGroup::DefOverRgb);
    EXPECT_EQ(group.GetFullyDefined(), qozDCMPrefsGroup::DefFullyRgb);
    EXPECT_EQ(DCM_ShowConstraints(), 1);
}

TEST_F(DCMPrefsTest, AColourSetOutsideTheDialogIsWrittenAtTheNextSave)
{
    home.writeUser("[DCM]\r\nPrefsGroupVersion=1.0.0\r\n");
    qozDCMPrefsGroup group;
    // With no colour changed since the read, this save must leave the colour keys out. After
    // SetUnderDefined the second save writes that one key and still no OverDefined.
    group.SaveSettings();
    EXPECT_FALSE(home.userHas("DCM", "UnderDefined")) << "nothing changed";
    group.SetUnderDefined(RGB8{9, 8, 7});
    group.SaveSettings();
    EXPECT_EQ(home.userValue("DCM", "UnderDefined"), "9,8,7");
    EXPECT_FALSE(home.userHas("DCM", "OverDefined"));
}

TEST_F(DCMPrefsTest, AFactoryResetWritesAllFiveKeys)
{
    home.writeFactory(PrefsHome::text(KESTRO_SHIPPED_FACTORY_PREFS));
    PREFS_Init();
    prefs->AddPrefsGroup(new qozDCMPrefsGroup);
    // Reading the factory file through the manager is the reset itself. No SaveSettings call
    // follows, so the keys must reach the user file during this read.
    prefs->ReadPrefs(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kFactoryFile);
    for (const char* key : {"OverDefined", "UnderDefined", "FullyDefined", "FixedDefined", "ShowConstrLayer"})
        EXPECT_TRUE(home.userHas("DCM", key)) << key;
    EXPECT_EQ(home.userValue("DCM", "FixedDefined"), "125,125,125");
}

TEST_F(DCMPrefsTest, NoEditionWithoutAssociativityHasTheGroup)
{
    PREFS_Init();
    // The count is compared with its value just before the call, so groups that PREFS_Init adds
    // don't matter.
    const long before = prefs->GroupCount();
    PREFS_AddDCMGroup(*prefs);
    EXPECT_EQ(prefs->GroupCount(), before);
    EXPECT_EQ(prefs->FindPrefsGroup("DCM"), nullptr);
}

}  // namespace
