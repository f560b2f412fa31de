// The Filing group (its keys, the recent-files list and its section) and the
// General group (the start-up axis and triad, the view convention, the nudge
// distance and the last tools' options switch).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "base/upcalls.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// One call of checkMenuItem, kept in the order of arrival so that a test can find the last state
// of an item.
struct Check {
    short menu, item;
    bool on;
};

// Each effect the preferences can have on the program is replaced by a recorder. The recorders are
// static, since the lambdas have no captures, and so have to be emptied before each test.
class FilingPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        menuLoads = 0;
        sharing.clear();
        checks.clear();
        views.clear();
        autoSaves.clear();
        // The recorders are in place before any test calls PREFS_Init, so effects of the start are
        // recorded too.
        BASE_Upcalls().loadRecentFilesMenu = [] { ++menuLoads; };
        PrefsUpcalls& up = PREFS_Upcalls();
        up.netFileSharingChanged = [](bool on) { sharing.push_back(on); };
        up.checkMenuItem = [](short menu, short item, bool on) { checks.push_back({menu, item, on}); };
        up.standardViewsChanged = [](bool aircraft) { views.push_back(aircraft); };
        up.autoSaveSettingsChanged = [](bool minutes) { autoSaves.push_back(minutes); };
    }
    void TearDown() override
    {
        // Dropping the store writes the recent list, so it happens while the upcalls are still set
        // and the temporary home still exists.
        PREFS_CleanUp();
        BASE_Upcalls().loadRecentFilesMenu = nullptr;
        PREFS_Upcalls() = PrefsUpcalls();
        SS = nullptr;
    }
    static FileNameSpec spec(const std::string& folder, const std::string& name)
    {
        FileNameSpec s;
        s.path = folder;
        s.name = name;
        return s;
    }
    // Walks all entries in memory, also those beyond the number shown in the menu. The folders of
    // these tests end in a slash, so path and name can simply be joined.
    static std::vector<std::string> names(const qozFilePrefsGroup& g)
    {
        std::vector<std::string> out;
        for (unsigned char n = 0; n < g.FileListGetCnt(); ++n) {
            FileNameSpec s;
            if (g.FileListGetEntry(n, s) == 1) out.push_back(s.path + s.name);
        }
        return out;
    }
    // A restart: the store goes (the list is written) and comes back.
    static void restart()
    {
        // No PREFS_Quitting is needed here: dropping the store is enough to write the list.
        PREFS_CleanUp();
        PREFS_Init();
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline int menuLoads = 0;
    static inline std::vector<bool> sharing;
    static inline std::vector<Check> checks;
    static inline std::vector<bool> views;
    static inline std::vector<bool> autoSaves;
};

TEST_F(FilingPrefsTest, TheRecentListPutsTheNewestOnTopWithoutDuplicatesWithinMenuMaxFiles)
{
    struct Step {
        const char* what;
        unsigned max;
        std::vector<std::pair<std::string, std::string>> pushes;
        int deleteEntry;  // -1: none
        std::vector<std::string> expected;
    };
    // The order is newest first. In the second case Beta is pushed again, is taken out of its old
    // place and leaves Beta, Gamma, Alpha. Folder and name together identify a file, so the two
    // Parts are different entries.
    const Step cases[] = {
        {"three files", 5, {{"/d/", "Alpha"}, {"/d/", "Beta"}, {"/d/", "Gamma"}}, -1, {"/d/Gamma", "/d/Beta", "/d/Alpha"}},
        {"one opened again moves to the top",
         5,
         {{"/d/", "Alpha"}, {"/d/", "Beta"}, {"/d/", "Gamma"}, {"/d/", "Beta"}},
         -1,
         {"/d/Beta", "/d/Gamma", "/d/Alpha"}},
        {"the oldest falls off a short list", 2, {{"/d/", "Alpha"}, {"/d/", "Beta"}, {"/d/", "Gamma"}}, -1,
         {"/d/Gamma", "/d/Beta"}},
        {"one name in two folders", 5, {{"/a/", "Part"}, {"/b/", "Part"}}, -1, {"/b/Part", "/a/Part"}},
        {"a list of none takes nothing", 0, {{"/d/", "Alpha"}, {"/d/", "Beta"}}, -1, {}},
        {"deleting entry 0 of three", 5, {{"/d/", "Gamma"}, {"/d/", "Beta"}, {"/d/", "Alpha"}}, 0,
         {"/d/Beta", "/d/Gamma"}},
    };
    for (const Step& c : cases) {
        // Each case starts from an empty list.
        home.writeUser("");
        // The group is used by itself, without PREFS_Init, so each case has its own list and
        // limit.
        qozFilePrefsGroup g;
        // The limit has to be set before the pushes, because each push cuts the list to it.
        g.current.MenuMaxFiles = c.max;
        // A push reports 1 even with a limit of 0, when nothing is kept.
        for (const auto& [folder, name] : c.pushes) EXPECT_EQ(g.FileListPushEntry(spec(folder, name)), 1) << c.what;
        if (c.deleteEntry >= 0) {
            // Entry 0 is the newest: the pushes give Alpha, Beta, Gamma, and Alpha goes.
            EXPECT_EQ(g.FileListDeleteEntry(static_cast<unsigned char>(c.deleteEntry)), 1);
        }
        EXPECT_EQ(names(g), c.expected) << c.what;
        FileNameSpec untouched = spec("/keep/", "me");
        // An index equal to the number of entries is one past the end. It must return 0 and leave
        // the caller's spec alone.
        EXPECT_EQ(g.FileListGetEntry(static_cast<unsigned char>(c.expected.size()), untouched), 0) << c.what;
        EXPECT_EQ(untouched.name, "me") << c.what;
    }
}

TEST_F(FilingPrefsTest, LoweringMenuMaxFilesShowsFewerButKeepsAndWritesThemAllAndReadsBackOnlyTheShown)
{
    PREFS_Init();
    qozFilePrefsGroup& g = *prefs->fileGroup;
    g.current.MenuMaxFiles = 10;
    // F9 is pushed last and so stands on top, with F0 at the bottom.
    for (int i = 0; i < 10; ++i) g.FileListPushEntry(spec("/d/", "F" + std::to_string(i)));
    // The new limit affects what is shown, not what is held: 3 against 10. The refused 21 leaves
    // it at 3.
    ASSERT_TRUE(g.FileListSetUserMax(3));
    EXPECT_FALSE(g.FileListSetUserMax(21)) << "above 20 is refused";
    EXPECT_EQ(g.FileListShownCnt(), 3);
    EXPECT_EQ(g.FileListGetCnt(), 10) << "the others stay in memory";
    // This writes the limit of 3, which the next start applies while reading the list.
    g.SaveSettings();
    restart();
    // All ten were written; the new start reads only three.
    EXPECT_EQ(home.userValue("RecentFiles", "FileName10"), "F0");
    // Keys count from 01 while entries count from 0, so FileName01 is entry 0, F9, and FileName10
    // is the oldest, F0.
    EXPECT_EQ(home.userValue("RecentFiles", "FilePath01"), "/d/");
    EXPECT_EQ(home.userValue("RecentFiles", "FileName01"), "F9");
    EXPECT_EQ(names(*prefs->fileGroup), (std::vector<std::string>{"/d/F9", "/d/F8", "/d/F7"}));
}

TEST_F(FilingPrefsTest, RecentEntriesReadBackNewestFirstAndAnEntryWithoutItsNameIsSkipped)
{
    // Entry 2 has no name and entry 4 has a name with a separator, so both are dropped. The gap at
    // 2 does not end the list: entry 3 is still read.
    home.writeUser("[RecentFiles]\nFilePath01=/d/\nFileName01=Alpha\nFilePath02=/d/\n"
                   "FilePath03=/e/\nFileName03=Gamma\nFilePath04=/x/\nFileName04=a/b\n");
    PREFS_Init();
    EXPECT_EQ(names(*prefs->fileGroup), (std::vector<std::string>{"/d/Alpha", "/e/Gamma"}));
    // Nothing changed: the section is left as the user's file has it.
    restart();
    // Had the two remaining entries been written back, number 02 would now hold "/e/" of Gamma.
    EXPECT_EQ(home.userValue("RecentFiles", "FilePath02"), "/d/");
}

TEST_F(FilingPrefsTest, OutOfRangeCountsAreLimitedWhenReadAndWrittenBackLimited)
{
    // Each count has its own upper limit: 25 becomes 20 for the menu and 10 for the temporary
    // files.
    home.writeUser("[Filing]\nMenuMaxFiles=25\nMaxTmpFiles=25\nFilePreviewStyle=7\n");
    PREFS_Init();
    qozFilePrefsGroup& g = *prefs->fileGroup;
    EXPECT_EQ(g.current.MenuMaxFiles, 20u);
    EXPECT_EQ(g.current.MaxTmpFiles, 10u);
    for (int i = 0; i < 25; ++i) g.FileListPushEntry(spec("/d/", "F" + std::to_string(i)));
    EXPECT_EQ(g.FileListGetCnt(), 20) << "the list never grows past its 20 entries";
    g.SaveSettings();
    // The limited values differ from the text in the file, so an ordinary save writes them
    // although nobody edited them.
    EXPECT_EQ(home.userValue("Filing", "MaxTmpFiles"), "10");
    EXPECT_EQ(home.userValue("Filing", "MenuMaxFiles"), "20");
}

TEST_F(FilingPrefsTest, SavingRunsEachEffectOnceAndOnlyForWhatWasWritten)
{
    PREFS_Init();
    qozFilePrefsGroup& g = *prefs->fileGroup;
    // Calls made during the start are not counted; the test is about saves.
    menuLoads = 0;
    g.SaveSettings();
    EXPECT_TRUE(sharing.empty());
    EXPECT_TRUE(autoSaves.empty());
    EXPECT_EQ(menuLoads, 0) << "an unchanged save rebuilds nothing";
    g.current.NetFileSharing = true;
    g.current.MenuMaxFiles = 8;
    g.current.ShowPath = true;
    g.current.AutoSaveMinutes = 5;
    g.SaveSettings();
    EXPECT_EQ(sharing, std::vector<bool>{true});
    EXPECT_EQ(menuLoads, 1) << "one rebuild serves the count and the path switch";
    // The argument tells which setting changed: true for the minutes, false for the AutoSave
    // switch, as the second save shows.
    EXPECT_EQ(autoSaves, std::vector<bool>{true});
    // The second save adds one auto-save call for the switch and none for the minutes, which were
    // written before.
    g.current.AutoSave = true;
    g.SaveSettings();
    EXPECT_EQ(autoSaves, (std::vector<bool>{true, false}));
    EXPECT_EQ(home.userValue("Filing", "NetFileSharing"), "TRUE");
    EXPECT_FALSE(home.userHas("Filing", "SaveWithSATFile")) << "only ever read";
}

TEST_F(FilingPrefsTest, TheShippedFactoryFileAndTheCompiledDefaultsOfFilingAndGeneral)
{
    {
        // Without a factory file the compiled defaults stand.
        PREFS_Init();
        // CompactFile and AircraftViews are chosen because the factory file below gives the
        // opposite, so it is clear which source was used.
        EXPECT_TRUE(prefs->fileGroup->current.CompactFile);
        EXPECT_EQ(prefs->generalGroup->AircraftViews, 1);
        PREFS_CleanUp();
    }
    std::filesystem::copy_file(KESTRO_SHIPPED_FACTORY_PREFS, home.factoryPath());
    // The first start looked for this file before it existed. Any copy IniFile kept from then has
    // to go, or the new file could be missed.
    IniFile::ForgetCopy(home.factoryPath());
    PREFS_Init();
    // This refers into the store, so it is valid until the store is cleaned up.
    const qozFilePrefsGroup::Values& f = prefs->fileGroup->current;
    EXPECT_FALSE(f.CompactFile);
    EXPECT_EQ(f.MenuMaxFiles, 5u);
    EXPECT_EQ(f.MaxTmpFiles, 5u);
    EXPECT_FALSE(f.AutoSave);
    const qozGeneralPrefsGroup& g = *prefs->generalGroup;
    EXPECT_EQ(g.AircraftViews, 0);
    EXPECT_EQ(g.ToolTips, 1);
    EXPECT_EQ(g.SaveLastToolOption, 1);
    EXPECT_EQ(g.AxisOnStartup, 1);
    EXPECT_DOUBLE_EQ(g.NudgeDistance, 0.0);
}

TEST_F(FilingPrefsTest, AxisOnStartupOffHidesTheAxisAndTheMenuFollowsButTheMenuNeverChangesTheKey)
{
    home.writeUser("[General]\nAxisOnStartup=FALSE\n");
    PREFS_Init();
    qozGeneralPrefsGroup& g = *prefs->generalGroup;
    EXPECT_EQ(g.showAxis, 0);
    EXPECT_FALSE(PREFS_ShowAxis());
    // Both flags start as the opposite of what is expected, so the test also fails when no call
    // arrives for an item. The loop keeps the last call for each: item 32 of menu 132 is the axis,
    // item 16 of menu 133 the triad.
    bool axisChecked = true, triadChecked = false;
    for (const Check& c : checks) {
        if (c.menu == 132 && c.item == 32) axisChecked = c.on;
        if (c.menu == 133 && c.item == 16) triadChecked = c.on;
    }
    EXPECT_FALSE(axisChecked);
    EXPECT_TRUE(triadChecked);
    // The menu switches the axis for this session and sets the check mark. AxisOnStartup is left
    // alone, so the save keeps FALSE and the next start hides the axis again.
    g.ShowAxis(1);
    EXPECT_TRUE(checks.back().on);
    g.SaveSettings();
    restart();
    EXPECT_EQ(home.userValue("General", "AxisOnStartup"), "FALSE");
    EXPECT_EQ(prefs->generalGroup->showAxis, 0);
}

TEST_F(FilingPrefsTest, WritingTheViewConventionRebuildsTheStandardViewsOnce)
{
    PREFS_Init();
    qozGeneralPrefsGroup& g = *prefs->generalGroup;
    g.SaveSettings();
    EXPECT_TRUE(views.empty()) << "saved unchanged: no rebuild";
    // The value is flipped, whatever it was, so the save has a change to write without relying on
    // the default.
    g.AircraftViews = g.AircraftViews != 0 ? 0 : 1;
    g.SaveSettings();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], g.AircraftViews != 0);
    // The first save made the new value the stored one, so a second save finds no difference and
    // must not rebuild.
    g.SaveSettings();
    EXPECT_EQ(views.size(), 1u);
}

TEST_F(FilingPrefsTest, TheNudgeDistanceComesFromTheFactoryFileWhenTheUserHasNone)
{
    home.writeFactory("[General]\nNudgeDistance=0.5\n");
    PREFS_Init();
    EXPECT_DOUBLE_EQ(PREFS_NudgeDistance(), 0.5);
    // 1/25.4, about 0.0394, has no short decimal form, so reading it back within 1e-12 shows that
    // enough digits are written. It also has to win over the factory's 0.5.
    prefs->generalGroup->NudgeDistance = 1.0 / 25.4;
    prefs->generalGroup->SaveSettings();
    restart();
    EXPECT_NEAR(PREFS_NudgeDistance(), 1.0 / 25.4, 1e-12);
}

TEST_F(FilingPrefsTest, WithSaveLastToolsOptionOffTheToolsStartFromTheirDefaults)
{
    // This is the file the last tools' options are read from. Its path is asked for within the
    // test, when the temporary home is already set up.
    const std::string dialogs = FILE_BuildIniFile(2, 1);
    PrefsHome::write(dialogs, "[Last Tools Options]\nLastBlockSelect=7\nprojectOption=9\n");
    struct Case {
        const char* user;
        // These numbers are the ones expected for each switch setting. The file holds 7 and 9, so
        // 2 and 4 with the switch off can only be the tools' own defaults.
        double block, project;
    } cases[] = {
        {"[General]\nSave Last Tool's Option=FALSE\n", 2, 4.0},
        {"[General]\nSave Last Tool's Option=TRUE\n", 7, 9.0},
    };
    for (const Case& c : cases) {
        // The switch has to be in the user file before PREFS_Init, since it decides what
        // STORE_Value returns below.
        home.writeUser(c.user);
        PREFS_Init();
        EXPECT_EQ(STORE_Value("LastBlockSelect"), c.block) << c.user;
        EXPECT_EQ(STORE_Value("projectOption"), c.project) << c.user;
        // The switch off keeps the file as it was at shutdown.
        PREFS_CleanUp();
        // The options are written afresh after the shutdown, so that the next case starts from 7
        // and 9 again.
        PrefsHome::write(dialogs, "[Last Tools Options]\nLastBlockSelect=7\nprojectOption=9\n");
    }
}

}  // namespace
