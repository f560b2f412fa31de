// The skin preferences over skins of the test's installation: the test
// skin's sections read into the nine kinds, skins without some keys or
// without their main section, "None", icon sets, names with dots, skins
// that fail to load, bitmap names that would leave the skin's folder, and
// the keys of "Skins".
#include "base/prefs_skins.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/assertion.h"
#include "base/international_strings.h"
#include "support/log_capture.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// Builds a skins folder inside the test's own installation and puts Test.ini there before any
// group exists. Tests add further skins with skin() and then call start(), which names the skin in
// the user file and reads the preferences. Rebuilds of the pictures are counted in a static, since
// the upcall captures nothing.
class SkinPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        rebuilds = 0;
        PREFS_SkinUpcalls().rebuildPictures = [] { ++rebuilds; };
        // The trailing slash is needed, because file names are appended to this path directly.
        skins = home.file("app/Environ/Skins/");
        std::filesystem::create_directories(skins);
        std::filesystem::copy_file(KESTRO_TEST_DATA "/skins/Test.ini", skins + "Test.ini");
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        PREFS_SkinUpcalls() = SkinUpcalls{};
        SS = nullptr;
    }
    qozSkinPrefsGroup& group() const { return *prefs->skinGroup; }
    // The name includes the extension. The file has to be written before the preferences are read
    // or the skin is set, or the skin will not be found.
    void skin(const std::string& name, const std::string& text) const { PrefsHome::write(skins + name, text); }
    // Replaces the whole user file, so earlier keys are lost. If groups already exist,
    // PREFS_CleanUp has to come first, as in the bitmap test.
    void start(const std::string& skinName)
    {
        home.writeUser("[Skins]\r\nSkinName=" + skinName + "\r\n");
        PREFS_Init();
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    std::string skins;
    static inline int rebuilds = 0;
};

TEST_F(SkinPrefsTest, TheTestSkinsKindsTakeWhatDefaultGivesForMissingKeys)
{
    start("Test");
    ASSERT_EQ(group().curSkinName, "Test");
    const SkinParameters horz = group().GetSkinTypeParameters(0);
    EXPECT_EQ(horz.sourceKind, 1) << "from Default";
    EXPECT_EQ(horz.colour.red, 200);
    EXPECT_EQ(horz.vertSeparate, 1);
    EXPECT_DOUBLE_EQ(horz.background[2], 0.7);
    EXPECT_DOUBLE_EQ(horz.foreground[0][1], 1.6);
    // Default gives no tool-type triple: what the kind lacks stays -1, so
    // palettes of that tool type use the plain triple.
    EXPECT_DOUBLE_EQ(horz.foreground[1][0], 2);
    EXPECT_DOUBLE_EQ(horz.foreground[1][1], -1);
    EXPECT_DOUBLE_EQ(horz.foreground[1][2], -1);
    EXPECT_DOUBLE_EQ(horz.foreground[2][0], -1);

    const SkinParameters vert = group().GetSkinTypeParameters(1);
    EXPECT_EQ(vert.sourceKind, 3);
    EXPECT_EQ(vert.bitmapFile, "Back.bmp");
    EXPECT_DOUBLE_EQ(vert.foreground[3][2], 0.9);
    // The key colour is the same for every kind. Packing red, green and blue into one number lets
    // a single comparison check all three, and the message names the kind that fails.
    for (SKIN_TYPE kind = 0; kind < kSkinKinds; ++kind) {
        const RGB8 key = group().GetSkinTypeParameters(kind).key;
        EXPECT_EQ(key.red * 65536 + key.green * 256 + key.blue, 217 * 65536 + 217 * 256 + 243) << kind;
    }
    // Indexed by kind: 0, 1, 3 and 8 are on.
    const bool expected[kSkinKinds] = {true, true, false, true, false, false, false, false, true};
    for (SKIN_TYPE kind = 0; kind < kSkinKinds; ++kind) EXPECT_EQ(group().IsSkinEnabled(kind), expected[kind]) << kind;
    // The value 9 lies one past the last kind and is still accepted here. It answers true while
    // Test is in use and false under None, even though some kinds of Test are off.
    EXPECT_TRUE(group().IsSkinEnabled(9));
    EXPECT_EQ(group().GetToolBarProps().border.green, 20);
    EXPECT_EQ(group().GetToolBarProps().pressEffect, 2);
}

TEST_F(SkinPrefsTest, ASkinWithoutItsMainSectionAndNoneEnableNothing)
{
    // The Enable keys stand in the section "Main options", which this skin lacks. The skin still
    // loads and keeps its name, but no kind is on.
    skin("Bare.ini", "[Default]\r\nSkinType=1\r\n");
    start("Bare");
    EXPECT_EQ(group().curSkinName, "Bare");
    for (SKIN_TYPE kind = 0; kind < kSkinKinds; ++kind) EXPECT_FALSE(group().IsSkinEnabled(kind)) << kind;
    // Bare.ini gives no border colour, so 120 is not read from the skin.
    EXPECT_EQ(group().GetToolBarProps().border.red, 120);

    // SetCurSkin takes the name by reference and may change it, so a variable is passed rather
    // than a literal.
    std::string name = "Test";
    group().SetCurSkin(name, 1);
    // Proves that a kind was on before the change to None, so the loop below shows that None
    // switches kinds off.
    ASSERT_TRUE(group().IsSkinEnabled(0));
    name = "None";
    group().SetCurSkin(name, 1);
    for (SKIN_TYPE kind = 0; kind < kSkinKinds; ++kind) EXPECT_FALSE(group().IsSkinEnabled(kind)) << kind;
    EXPECT_FALSE(group().IsSkinEnabled(9));
    EXPECT_FALSE(PREFS_IsSkinEnabled(9));
}

TEST_F(SkinPrefsTest, ChangingOnlyTheIconSetReloadsTheSkin)
{
    start("Test");
    EXPECT_EQ(group().fallbackIconFolder, "Classic");
    struct Case {
        const char* icons;
        const char* fallback;
    };
    // The start leaves Classic in use, so each round really changes the icon set. Modern falls
    // back to Default, while Classic falls back to itself.
    for (const Case& c : {Case{"Modern", "Default"}, Case{"Classic", "Classic"}}) {
        const int before = rebuilds;
        group().SetCurIcons(c.icons, 1);
        // The skin's name is the same as before, so only the new icon set can cause a reload. Both
        // calls together must rebuild the pictures once, not twice.
        std::string name = "Test";
        group().SetCurSkin(name, 1);
        EXPECT_EQ(group().fallbackIconFolder, c.fallback) << c.icons;
        EXPECT_EQ(rebuilds, before + 1) << "the pictures are rebuilt for " << c.icons;
    }
}

TEST_F(SkinPrefsTest, ASkinIsNamedByItsFileNameBeforeTheFirstDot)
{
    // The name has two dots. Cut at the first one it is "A"; cut at the last one it would be "A.b"
    // and the search below would fail.
    skin("A.b.ini", "[Main options]\r\nDE.Enable=TRUE\r\n");
    PREFS_Init();
    const std::vector<std::string> names = group().skinNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "A"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Test"), names.end());
    std::string name = "A";
    group().SetCurSkin(name, 0);
    EXPECT_EQ(name, "A");
    // DE.Enable in the file switches on kind 8.
    EXPECT_TRUE(group().IsSkinEnabled(8));
}

TEST_F(SkinPrefsTest, ASkinThatFailsToLoadBecomesNoneAndIsSavedSo)
{
    testing_support::LogCapture log;
    // No Missing.ini exists, so reading the preferences already has to fall back.
    start("Missing");
    EXPECT_EQ(group().curSkinName, "None") << "the factory skin stands in";
    std::string name = "Gone";
    group().SetCurSkin(name, 1);
    // The caller's own variable is changed to the skin now in use, which is how the caller learns
    // that "Gone" was not taken.
    EXPECT_EQ(name, "None");
    group().SaveSettings();
    // The file still said Missing until this save, so the fallback also replaces the stored name.
    EXPECT_EQ(home.userValue("Skins", "SkinName"), "None");
}

TEST_F(SkinPrefsTest, TheFirstSaveWritesTheSkinAndTheIconSet)
{
    PREFS_Init();
    // Nothing was changed by the test, yet the first save writes both names.
    group().SaveSettings();
    EXPECT_EQ(home.userValue("Skins", "SkinName"), "None");
    EXPECT_EQ(home.userValue("Skins", "IconsName"), "Classic");
    // Emptying the file behind the group's back makes any further write visible.
    PrefsHome::write(home.userPath(), "");
    group().SaveSettings();
    EXPECT_FALSE(home.userHas("Skins", "SkinName")) << "unchanged since";
}

TEST_F(SkinPrefsTest, ABitmapNameThatLeavesTheSkinsFolderIsNotTaken)
{
    std::filesystem::create_directories(skins + "Bad/Other");
    // The name link.bmp looks harmless, but the file under it is a link that leads out of the
    // folder. A check of the name's characters alone would accept it.
    std::filesystem::create_symlink("/etc/passwd", skins + "Bad/Other/link.bmp");
    // The cases are a climb to the parent, an absolute path, both kinds of separator, and a plain
    // name that is a link.
    for (const char* bad : {"../x.bmp", "/etc/x.bmp", "a/b.bmp", "a\\b.bmp", "link.bmp"}) {
        PREFS_CleanUp();
        // The bitmap is named in Default and reaches kind 0 from there, so an inherited name has
        // to pass the same check as one given by the kind itself.
        skin("Bad.ini", std::string("[Main options]\r\nTLB_ITEM_HORZ.Enable=TRUE\r\n[Default]\r\nSkinType=3\r\n"
                                    "SkinBmpFileName=") + bad + "\r\n");
        // A new capture for each round, so a logged name cannot come from an earlier one.
        testing_support::LogCapture log;
        start("Bad");
        EXPECT_EQ(group().GetSkinTypeParameters(0).bitmapFile, "") << bad;
        EXPECT_TRUE(log.contains(bad)) << bad << " is logged";
    }
}

TEST_F(SkinPrefsTest, AKindBeyondTheTableAnswersADefaultRecord)
{
    start("Test");
    // Static because the handler below captures nothing and could not reach an ordinary local. The
    // initialiser runs only once in the process, so the count is also set to 0 separately for
    // repeated runs.
    static int failed = 0;
    failed = 0;
    QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++failed; });
    const SkinParameters beyond = group().GetSkinTypeParameters(9);
    // Removed straight after the one call, so only that call's failure is counted and later
    // failures do not land in this counter.
    QOZ_SetAssertionHandler(nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(beyond.sourceKind, SkinParameters{}.sourceKind);
    EXPECT_EQ(beyond.key.green, SkinParameters{}.key.green);
}

}  // namespace
