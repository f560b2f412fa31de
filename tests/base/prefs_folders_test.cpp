// The folder preferences: the one choice of the shared folder, the custom
// folder becoming the shared location of every multi-location folder, and
// the copy of one folder between locations with and without replacing.
#include "base/prefs_folders.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/international_strings.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// The tests call PREFS_Init themselves, so each can lay out the user file and the folders before
// the groups read them. SetUp only points the global SS at the string table that the fixture owns.
class PathesPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        // The network directory outlives PREFS_CleanUp, so a test that set one would hand it on to
        // the next test.
        FILE_SetNetworkDirectory("");
        SS = nullptr;
    }
    // Goes through the global prefs, so it is valid only between PREFS_Init and PREFS_CleanUp. A
    // reference kept over a restart would dangle.
    qozPathesPrefsGroup& group() const { return *prefs->pathesGroup; }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
};

TEST_F(PathesPrefsTest, BothChoicesAlikeMeanTheNetworkChoice)
{
    for (const char* both : {"FALSE", "TRUE"}) {
        // Each round has to start without groups, so that PREFS_Init reads the file written for
        // this round.
        PREFS_CleanUp();
        home.writeUser(std::string("[Pathes]\r\nNetworkIsChecked=") + both + "\r\nCustomIsChecked=" + both + "\r\n");
        PREFS_Init();
        EXPECT_TRUE(group().networkIsChecked) << both;
        EXPECT_FALSE(group().customIsChecked) << both;
    }
}

TEST_F(PathesPrefsTest, TheCustomChoiceSavedIsTheSharedLocationOfEveryMultiLocationFolder)
{
    const std::string shared = home.file("share/");
    std::filesystem::create_directories(shared + "kestro/PhotoRender/Materials");
    std::ofstream(shared + "kestro/PhotoRender/Materials/Brass.kxm") << "x";
    PREFS_Init();
    // With caching on, the empty listing taken next could answer the later one too. The test
    // passes only if the save drops it.
    FILE_CacheFolders(true);
    // Brass.kxm already exists on disk, so a count of 0 comes from the shared location not being
    // set yet.
    qozFolder before(11, "", "", 0, kSharedLocation);
    EXPECT_EQ(before.Qty(), 0) << "no shared folder yet";
    group().customPath = shared;
    group().customIsChecked = true;
    group().networkIsChecked = false;
    group().SaveSettings();
    qozFolder after(11, "", "", 0, kSharedLocation);
    EXPECT_EQ(after.Qty(), 1) << "the cached listing was dropped";
    EXPECT_EQ(home.userValue("Pathes", "Custom"), shared);
    EXPECT_EQ(home.userValue("Pathes", "CustomIsChecked"), "TRUE");
    FILE_CacheFolders(false);

    // Acts out a restart. The network directory is reset by hand so that the value seen after
    // PREFS_Init can come only from the saved keys.
    PREFS_CleanUp();
    FILE_SetNetworkDirectory("");
    PREFS_Init();
    EXPECT_EQ(_GetNetworkDirectory(), shared + "kestro/") << "restored at start-up";
}

TEST_F(PathesPrefsTest, CopyingSkipsOrReplacesWhatTheTargetHolds)
{
    const std::string shared = home.file("share/");
    std::filesystem::create_directories(shared);
    FILE_SetNetworkDirectory(shared);
    const std::string from = _GetUserDirectory() + "PhotoRender/Textures/";
    // The shared side has a kestro folder between the chosen path and the folder's own path; the
    // user side has none added here.
    const std::string to = shared + "kestro/PhotoRender/Textures/";
    std::filesystem::create_directories(from);
    std::filesystem::create_directories(to);
    for (const char* name : {"a.png", "b.png", "c.png"}) std::ofstream(from + name) << "new";
    std::ofstream(to + "a.png") << "old";
    struct Case {
        bool replace;
        long counted;
        const char* aHolds;
    };
    // The order of the rounds matters. The first skips a.png and copies b.png and c.png, which
    // makes 2; the second finds all three in place and replaces them, which makes 3. The other way
    // round, a.png would already hold the new text and the skipping round would have nothing left
    // to copy.
    for (const Case& c : {Case{false, 2, "old"}, Case{true, 3, "new"}}) {
        long count = 0;
        EXPECT_TRUE(PATHES_CopyFolder(12, "", kUserLocation, kSharedLocation, c.replace, count));
        EXPECT_EQ(count, c.counted) << c.replace;
        EXPECT_EQ(PrefsHome::text(to + "a.png"), c.aHolds) << c.replace;
        EXPECT_EQ(PrefsHome::text(to + "c.png"), "new");
    }
}

}  // namespace
