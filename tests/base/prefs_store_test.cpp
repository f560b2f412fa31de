// The preferences store: the read precedence of the factory and the user
// file, the save policy and the version key, "Misc", the factory reset, the
// Unit, Local, Select and Mouse groups, and damaged or hostile files.
#include "base/prefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "base/upcalls.h"
#include "support/log_capture.h"
#include "support/prefs_fixture.h"

using testing_support::PrefsHome;

namespace {

// Gives each test its own installation and user folder, counts the notifications of a unit change,
// and records every transparency that is applied. Some tests start the whole store with
// PREFS_Init, while others build a single group, whose constructor reads the files as they stand
// at that moment.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = testing_support::prefsStrings();
        SS = strings.get();
        // The two records are static, as the upcalls capture nothing, and would otherwise carry
        // over from the test before.
        notified = 0;
        applied.clear();
        BASE_Upcalls().unitsChanged = [] { ++notified; };
        PREFS_Upcalls().setSelectTransparency = [](float percent) { applied.push_back(percent); };
        // No query for the transparency is installed, and it is under this condition that a test
        // below expects about 49.8.
        PREFS_Upcalls().selectTransparency = nullptr;
    }
    void TearDown() override
    {
        PREFS_CleanUp();
        // Only the one hook that SetUp set is cleared here, while the record of the preferences is
        // replaced as a whole.
        BASE_Upcalls().unitsChanged = nullptr;
        PREFS_Upcalls() = PrefsUpcalls();
        SS = nullptr;
    }

    PrefsHome home;
    std::unique_ptr<InternationalString> strings;
    static inline int notified = 0;
    static inline std::vector<float> applied;
};

TEST_F(PrefsStoreTest, TheUserFileWinsTheFactoryFileFillsInAndTheCompiledDefaultStandsLast)
{
    // Each key is placed to separate one rule from the others. UnitType differs between the files,
    // 4 here and 6 in the user file, so the result shows which one won. MaxPickSize stands only
    // here and must not be taken, so the limit stays at 16.
    home.writeFactory("[Units]\r\nDisplayDecimalDigits=5\r\nUnitType=4\r\n[Mouse]\r\nInvertMouse=TRUE\r\n"
                      "[Select]\r\nMaxPickSize=4\r\n");
    home.writeUser("[Units]\r\nUnitType=6\r\n[Select]\r\nPickBoxSize=12\r\n");
    PREFS_Init();
    struct Case {
        const char* what;
        long got, expected;
    };
    // The values are copied when this table is built, so it has to come after PREFS_Init.
    const Case cases[] = {
        {"a key only in the factory file", prefs->unitGroup->DisplayDecimalDigits, 5},
        {"a flag only in the factory file", prefs->mouseGroup->InvertMouse, 1},
        {"a key in both files", prefs->unitGroup->UnitType, 6},
        {"a key in the user file alone", prefs->selectGroup->PickBoxSize, 12},
        {"a flag in neither", prefs->unitGroup->DisplayDecimalAngles, 0},
        {"a number in neither", prefs->selectGroup->SelectSize, 1},
        {"a limit read from the user file alone", prefs->selectGroup->MaxPickSize(), 16},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(PrefsStoreTest, TheGroupsStandInTheFixedOrderAndAreFoundByName)
{
    PREFS_Init();
    // The position in this list is the index for GroupAt, so a new group or a new order changes
    // what callers get. These names are not always the section names in the file: "3D Mouse" is
    // stored under "Space Mouse" and "Folders" under "Pathes".
    const char* names[] = {"Colors",       "Display", "Copying", "File",  "General",            "Grid",     "Localization",
                           "Mouse",        "Select",  "Units",   "Drafting Assistant", "3D Mouse", "Folders", "Skins"};
    // Stops the test if the count differs, as the loop would otherwise ask for groups that do not
    // exist.
    ASSERT_EQ(prefs->GroupCount(), long(std::size(names)));
    for (long i = 0; i < long(std::size(names)); ++i) EXPECT_STREQ(prefs->GroupAt(i)->QryPrefsName(), names[i]);
    EXPECT_EQ(prefs->FindPrefsGroup("Units"), prefs->unitGroup);
    EXPECT_EQ(prefs->FindPrefsGroup("units"), nullptr) << "names match exactly";
    EXPECT_EQ(prefs->FindPrefsGroup(""), nullptr);
    EXPECT_EQ(prefs->FindPrefsGroup(nullptr), nullptr);
    // The seven letters of the name and the closing zero fill this buffer exactly, so it also
    // checks the limit of the size passed.
    char vendor[8];
    EXPECT_STREQ(prefs->unitGroup->QryVendorName(vendor, sizeof vendor), "Brenvik");
    EXPECT_EQ(prefs->docFileSpec.name, "Untitled");
    EXPECT_EQ(prefs->docFileSpec.volume, -255);
}

TEST_F(PrefsStoreTest, TheVersionIsReadUnderTheDisplayNameAndWrittenAtEverySaveInTheFixedSection)
{
    std::vector<std::string> texts(6400);
    // Text numbers start at 1 and the vector at 0, hence the subtraction. Text 3498 is the display
    // name of the unit group.
    texts[3498 - 1] = "Unit Page";
    InternationalString named(std::move(texts));
    SS = &named;
    home.writeUser("[Unit Page]\r\nPrefsGroupVersion=2.1.7\r\n");
    qozUnitPrefsGroup read;
    // The version is packed with the first number in the top byte, the second in the next byte and
    // the third in the lower 16 bits, so 2.1.7 gives 0x02010007.
    EXPECT_EQ(read.StoredVersion(), 0x02010007u);
    home.writeUser("");
    qozUnitPrefsGroup fresh;
    EXPECT_EQ(fresh.StoredVersion(), 0u);
    fresh.SaveSettings();
    // Read under the display name but written under "Units", so with a display name that differs
    // the group does not read back its own key.
    EXPECT_EQ(home.userValue("Units", "PrefsGroupVersion"), "1.0.0");
    // Replacing the file removes the version. It returns with the next save because this group
    // still holds the 0 it read when it was built, and a save does not update that.
    home.writeUser("[Units]\r\nDisplayDecimalDigits=3\r\n");
    fresh.SaveSettings();
    EXPECT_EQ(home.userValue("Units", "PrefsGroupVersion"), "1.0.0") << "written again";
    home.writeUser("[Unit Page]\r\nPrefsGroupVersion=1.0.0\r\n");
    qozUnitPrefsGroup current;
    // The group has already read 1.0.0 by now. The file is replaced so that a version found after
    // the save would have to come from it.
    home.writeUser("[Units]\r\nDisplayDecimalDigits=3\r\n");
    current.SaveSettings();
    EXPECT_FALSE(home.userHas("Units", "PrefsGroupVersion")) << "a group at 1.0.0 writes no version";
}

TEST_F(PrefsStoreTest, TheFactoryResetWritesEveryKeyAndLeavesTheGroupsFilesAsTheyWere)
{
    // The factory file lacks the colour and the pick box.
    home.writeFactory("[Units]\r\nDisplayDecimalDigits=4\r\n[Select]\r\nSelectSize=3\r\n");
    home.writeUser("[Select]\r\nSelectColor=0,0,255\r\nPickBoxSize=12\r\n");
    PREFS_Init();
    // Set to 0 so that the keys found below cannot be explained by a save that was forced
    // beforehand, and so that the loop can expect 0 for every group.
    prefs->unitGroup->forceSave = 0;
    // Both arguments are 2, yet every group must end with iniFileId 0 again. If the value stayed,
    // later reads and saves would go on using the reset's file.
    prefs->ReadPrefs(2, 2);
    for (long i = 0; i < prefs->GroupCount(); ++i) {
        qozPrefsGroup* group = prefs->GroupAt(i);
        EXPECT_EQ(group->folderId, 2);
        EXPECT_EQ(group->iniFileId, 0);
        EXPECT_EQ(group->forceSave, 0);
    }
    // The factory file has neither of these two keys, and they are treated differently: the colour
    // keeps the user's blue, while the pick box goes from 12 back to 8.
    EXPECT_EQ(home.userValue("Select", "SelectColor"), "0,0,255") << "a colour keeps its value";
    EXPECT_EQ(home.userValue("Select", "PickBoxSize"), "8") << "a number takes its compiled default";
    EXPECT_EQ(home.userValue("Select", "SelectSize"), "3");
    EXPECT_EQ(home.userValue("Units", "DisplayDecimalDigits"), "4");
    // Keys that no file held before must exist after the reset, so it writes unchanged values too,
    // unlike an ordinary save.
    for (const char* key : {"NameTracking", "AmbPopup", "EntireExtents", "SelectTransparency"})
        EXPECT_TRUE(home.userHas("Select", key)) << key;
    for (const char* key : {"UnitType", "DisplayDecimalAngles"}) EXPECT_TRUE(home.userHas("Units", key)) << key;
    EXPECT_TRUE(home.userHas("Mouse", "InvertMouse"));
    EXPECT_TRUE(home.userHas("Localization", "CommaAsDecimal"));
    EXPECT_TRUE(home.userHas("Misc", "SelectMode"));
    EXPECT_EQ(notified, 1) << "one notification of the unit change";
}

TEST_F(PrefsStoreTest, SavingWithoutAChangeWritesNoKeyAndTellsNoOne)
{
    // The version is given so that the save has no reason to write anything at all.
    home.writeUser("[Units]\r\nPrefsGroupVersion=1.0.0\r\n");
    PREFS_Init();
    prefs->unitGroup->SaveSettings();
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(home.userHas("Units", "UnitType"));
    prefs->unitGroup->UnitType = 4;
    prefs->unitGroup->SaveSettings();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(home.userValue("Units", "UnitType"), "4");
    // Only the key that changed is written; its neighbours in the group are left out.
    EXPECT_FALSE(home.userHas("Units", "DisplayDecimalDigits"));
}

TEST_F(PrefsStoreTest, OnlyTheLowByteOfTheDigitsAndTheUnitCounts)
{
    struct Case {
        const char* value;
        int16_t expected;
    };
    // 300 is 256 + 44, so 44 remains. For -1 the low byte is 255, and it stays positive because
    // the field has 16 bits. Text that is no number leaves the default of 3.
    const Case cases[] = {{"300", 44}, {"3", 3}, {"-1", 255}, {"no number", 3}};
    for (const Case& c : cases) {
        home.writeUser(std::string("[Units]\r\nDisplayDecimalDigits=") + c.value + "\r\n");
        // Built inside the loop, because the constructor does the reading and must see the file
        // just written.
        qozUnitPrefsGroup group;
        EXPECT_EQ(group.DisplayDecimalDigits, c.expected) << c.value;
    }
}

TEST_F(PrefsStoreTest, TheUnitKeyFollowsTheLanguageInUseWithoutCopyingTheValue)
{
    // Languages of the test's installation: the shipped strings under two names.
    for (const char* language : {"English UK", "Deutsch"})
        std::filesystem::copy_file(KESTRO_SHIPPED_STRINGS,
                                   home.file(std::string("app/Strings/mac/Strings_") + language + ".lng"));
    // The two keys hold different units, so the value read shows which key was used.
    home.writeUser("[Units]\r\nUnitType=4\r\nUnitTypeG=6\r\n");
    struct Case {
        const char* language;
        const char* key;
        int16_t unit;
    };
    // The third case goes back to the first language after the second has saved its unit. It must
    // find 4 again, not a value carried over from the other key.
    const Case cases[] = {{"English UK", "UnitType", 4}, {"Deutsch", "UnitTypeG", 6}, {"English UK", "UnitType", 4}};
    for (const Case& c : cases) {
        PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(),
                         std::string("[IString]\r\nLanguage_new=") + c.language + "\r\n");
        // The table picks its language from the settings file just written, so it has to be built
        // after that write.
        InternationalString table(nullptr);
        SS = &table;
        ASSERT_EQ(ISTR_GetCurrentLanguageName(), c.language);
        EXPECT_STREQ(qozUnitPrefsGroup::UnitTypeKey(), c.key);
        qozUnitPrefsGroup group;
        EXPECT_EQ(group.UnitType, c.unit) << c.language;
        // The value 5 differs from both 4 and 6, so the save has a change to write in every round.
        group.UnitType = 5;
        group.SaveSettings();
        EXPECT_EQ(home.userValue("Units", c.key), "5") << c.language;
        // Puts both keys back, since the save has just overwritten one of them with 5.
        home.writeUser("[Units]\r\nUnitType=4\r\nUnitTypeG=6\r\n");
        // SS must leave the local table before the round ends and destroys it.
        SS = strings.get();
    }
}

TEST_F(PrefsStoreTest, ALanguageNameThatLeavesTheStringsFolderLoadsTheDefaultLanguage)
{
    // The language that every refused name is expected to fall back to, so it has to be installed.
    std::filesystem::copy_file(KESTRO_SHIPPED_STRINGS, home.file("app/Strings/mac/Strings_English USA.lng"));
    // Files that a name with separators would reach, were it joined as it stands.
    std::filesystem::create_directories(home.file("app/Strings/mac/Strings_.."));
    std::filesystem::copy_file(KESTRO_SHIPPED_STRINGS, home.file("app/Strings/x.lng"));
    std::filesystem::create_directories(home.file("app/Strings/mac/Strings_a"));
    // Joined as it stands, "a/b" would give Strings_a/b.lng, which now exists. Refusing it
    // therefore cannot be put down to a missing file.
    std::filesystem::copy_file(KESTRO_SHIPPED_STRINGS, home.file("app/Strings/mac/Strings_a/b.lng"));
    // Besides separators the list holds a bare "..", and a name with a control character. The
    // escape \x01 ends before the n, which is no hexadecimal digit.
    for (const char* hostile : {"../../x", "a/b", "..", "a\\b", "bad\x01name"}) {
        testing_support::LogCapture log;
        PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(),
                         std::string("[IString]\r\nLanguage_new=") + hostile + "\r\n");
        InternationalString table(nullptr);
        EXPECT_EQ(ISTR_GetCurrentLanguageName(), "English USA") << hostile;
        EXPECT_TRUE(log.contains("is no plain name")) << hostile << ": " << log.all();
    }
}

TEST_F(PrefsStoreTest, AnotherLanguageIsWrittenOnceAndTheLanguageInUseStays)
{
    PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(), "[IString]\r\nLanguage_new=English USA\r\n");
    PREFS_Init();
    qozLocalPrefsGroup& local = *prefs->localGroup;
    // The list needs at least one language besides the leading entry "Auto" for a choice to mean
    // anything.
    ASSERT_GE(local.Languages().size(), 2u);
    EXPECT_EQ(local.Languages().front(), "Auto");
    // The return value tells whether the name was taken. A refused name must not reach the
    // settings file.
    EXPECT_FALSE(local.SetChosenLanguage("../x")) << "only an offered language is chosen";
    EXPECT_TRUE(local.SetChosenLanguage("Swedish"));
    local.SaveSettings();
    std::string written;
    PrefsHome::value(qozLocalPrefsGroup::StringsSettingsPath(), "IString", "Language_new", &written);
    EXPECT_EQ(written, "Swedish");
    // A second save writes nothing: the file changed behind it stays as it is.
    PrefsHome::write(qozLocalPrefsGroup::StringsSettingsPath(), "[IString]\r\nLanguage_new=French\r\n");
    // Even a forced save must not write the language again. Without this flag the unchanged file
    // could simply mean that the save was skipped.
    local.forceSave = 1;
    local.SaveSettings();
    PrefsHome::value(qozLocalPrefsGroup::StringsSettingsPath(), "IString", "Language_new", &written);
    EXPECT_EQ(written, "French");
    // Saving a choice stores it but does not switch the strings of the running program.
    EXPECT_EQ(local.LanguageInUse(), "English USA");
}

TEST_F(PrefsStoreTest, CommaAsDecimalFromTheFileFormatsNumbersWithAComma)
{
    home.writeUser("[Localization]\r\nCommaAsDecimal=TRUE\r\n");
    PREFS_Init();
    char text[64];
    // The setting acts on the general number formatting as soon as the preferences are read, not
    // only on the unit strings checked below.
    EXPECT_STREQ(STR_Format(12.5, text, 10, 0, 1), "12,5");
    char converted[UNIT_StringSize];
    UNIT_ConvertToString(12.5, UNIT_Inch, 3, 3, converted);
    // The unit string has a leading blank, three decimals and the inch sign, and only its decimal
    // separator changes.
    EXPECT_STREQ(converted, " 12,500\"");
}

TEST_F(PrefsStoreTest, ThePageLimitsComeFromTheUserFileWithinTheirBounds)
{
    struct Case {
        const char* text;
        int pick, weight;
    };
    // A pick size of 1 is too small and gives the default of 16, not the nearest bound, while 500
    // is cut to 100. For the weight 0 is allowed, 25 is cut to 10, and a missing key gives 4.
    const Case cases[] = {
        {"MaxPickSize=1\r\nMaxSelectSize=0", 16, 0},
        {"MaxPickSize=7\r\nMaxSelectSize=25", 7, 10},
        {"MaxPickSize=500", 100, 4},
    };
    // Neither 40 nor 2 appears among the expected values, so a limit taken from the factory file
    // would show at once.
    home.writeFactory("[Select]\r\nMaxPickSize=40\r\nMaxSelectSize=2\r\n");
    for (const Case& c : cases) {
        home.writeUser(std::string("[Select]\r\n") + c.text + "\r\n");
        qozSelectPrefsGroup group;
        EXPECT_EQ(group.MaxPickSize(), c.pick) << c.text;
        EXPECT_EQ(group.MaxSelectSize(), c.weight) << c.text;
    }
}

TEST_F(PrefsStoreTest, WithoutATransparencyAnywhereTheOneInForceIsKeptAndApplied)
{
    PREFS_Init();
    EXPECT_NEAR(prefs->selectGroup->SelectTransparency, 49.8, 0.05);
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(applied.empty());
    EXPECT_NEAR(applied.back(), 49.8, 0.05);
    home.writeUser("[Select]\r\nSelectTransparency=20\r\n");
    // Building the group is enough to apply the transparency of the file; neither PREFS_Init nor a
    // save is needed.
    qozSelectPrefsGroup group;
    EXPECT_NEAR(applied.back(), 20.0, 1e-6);
}

TEST_F(PrefsStoreTest, MiscIsWrittenByItsSettersAndTheRunsResetsNever)
{
    home.writeUser("[Misc]\r\nModelStartScale=2\r\n[Units]\r\nUnitType=4\r\nPrefsGroupVersion=1.0.0\r\n");
    PREFS_Init();
    // The user file has no SelectMode, so this is the compiled default. The test later checks that
    // it was not written either.
    EXPECT_TRUE(PREFS_SelectMode()) << "on by default";
    EXPECT_DOUBLE_EQ(PREFS_ModelStartScale(), 2.0);
    // What a journal does for its run.
    prefs->unitGroup->SetUnitForRun(1);
    prefs->SetModelStartScaleForRun(1.0);
    // From here on every way to the file is tried: saving each group, writing the store, quitting
    // and cleaning up. None of them may store the unit 1 or the scale 1 that were set for the run.
    for (long i = 0; i < prefs->GroupCount(); ++i) prefs->GroupAt(i)->SaveSettings();
    prefs->WritePrefs();
    PREFS_Quitting();
    PREFS_CleanUp();
    EXPECT_EQ(home.userValue("Units", "UnitType"), "4");
    EXPECT_DOUBLE_EQ(std::stod(home.userValue("Misc", "ModelStartScale")), 2.0);
    EXPECT_FALSE(home.userHas("Misc", "SelectMode")) << "nothing written blindly at shutdown";
    PREFS_Init();
    // The setter writes by itself. The key is found right after it, without a save or a shutdown.
    prefs->SetSelectMode(false);
    EXPECT_EQ(home.userValue("Misc", "SelectMode"), "FALSE");
}

TEST_F(PrefsStoreTest, CleaningUpTwiceAndQuittingBeforeStartAreHarmless)
{
    // Called while prefs does not exist, so both functions have to cope with a null prefs.
    PREFS_Quitting();
    PREFS_CleanUp();
    PREFS_Init();
    PREFS_CleanUp();
    PREFS_CleanUp();
    // The pointer is cleared and not only freed, which is what lets the second call see that
    // nothing is left.
    EXPECT_EQ(prefs, nullptr);
}

TEST_F(PrefsStoreTest, ADamagedUserFileIsSetAsideReportedAndReadForWhatIsWellFormed)
{
    // The bytes come from a fixed formula, so every run uses the same 5,242,880 bytes. Zero bytes
    // are among them, which is why the text is held in a std::string with its length.
    const std::string binary = [] {
        std::string bytes(5 << 20, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919u) >> 3);
        return bytes;
    }();
    struct Case {
        const char* what;
        std::string text;  // empty: a pipe in the file's place
        int16_t pickBox;   // what the well-formed entries give
        const char* message;
    };
    // In the first case the bad text is the third line of the file, as the message says. A good
    // entry stands on each side of it, so the case shows that reading goes on after the bad line.
    const Case cases[] = {
        {"a line without '='", "[Select]\r\nPickBoxSize=12\r\nstray line\r\n[Units]\r\nUnitType=4\r\n", 12,
         "from line 3"},
        {"5 MB of binary", binary, 8, "does not read cleanly"},
        {"a FIFO", "", 8, "is not a regular file"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        const std::string path = home.userPath();
        std::filesystem::remove(path);
        // The copy set aside in the round before would otherwise satisfy the checks of this round.
        std::filesystem::remove(path + ".damaged");
        if (c.text.empty()) {
            // mkfifo does not create folders, so the parent folder has to exist before the call.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            home.writeUser(c.text);
        }
        // IniFile keeps a copy of a file by its path. The file was replaced behind it, so without
        // this call PREFS_Init could work from the old contents.
        IniFile::ForgetCopy(path);
        PREFS_Init();
        EXPECT_TRUE(log.contains(path)) << c.what << ": " << log.all();
        EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << log.all();
        struct stat kept {};
        // lstat looks at the entry itself without opening it or following a link. Opening a pipe
        // for reading could block the test, as nothing writes to it.
        ASSERT_EQ(::lstat((path + ".damaged").c_str(), &kept), 0) << c.what;
        if (c.text.empty()) {
            EXPECT_TRUE(S_ISFIFO(kept.st_mode)) << "renamed, never opened";
        } else {
            // The damaged file has to be kept byte for byte, so the user can still recover what
            // the reading skipped.
            EXPECT_EQ(PrefsHome::text(path + ".damaged"), c.text) << c.what;
        }
        EXPECT_EQ(prefs->selectGroup->PickBoxSize, c.pickBox) << c.what;
        if (c.pickBox == 12) {
            EXPECT_EQ(prefs->unitGroup->UnitType, 4) << "read past the bad line";
        }
        // The next save writes a file that reads cleanly.
        prefs->selectGroup->PickBoxSize = 6;
        prefs->selectGroup->SaveSettings();
        std::string error;
        // SaveSettings is followed by this call to bring the user file to disk, and only then can
        // the check below read it back.
        EXPECT_TRUE(PREFS_WriteUserFile(&error)) << error;
        // Makes the next IniFile read from the disk. Served from the kept copy, it would prove
        // nothing about the file written.
        IniFile::ForgetCopy(path);
        const IniFile again(path, false);
        EXPECT_TRUE(again.ReadCleanly()) << c.what;
        EXPECT_EQ(again.GetINT16("Select", "PickBoxSize", 0), 6) << c.what;
        PREFS_CleanUp();
    }
}

TEST_F(PrefsStoreTest, ADamagedFactoryFileIsReportedIgnoredAndNeverWritten)
{
    testing_support::LogCapture log;
    // The first entry is well formed and only the last header lacks its bracket. Unlike a damaged
    // user file, a damaged factory file is ignored as a whole, so the 6 is not taken.
    const std::string text = "[Units]\r\nDisplayDecimalDigits=6\r\n[broken\r\n";
    home.writeFactory(text);
    PREFS_Init();
    EXPECT_TRUE(log.contains(home.factoryPath())) << log.all();
    EXPECT_EQ(prefs->unitGroup->DisplayDecimalDigits, 3) << "the compiled default";
    // The factory reset works from this very file and writes keys, so it is the step most likely
    // to touch it. The text must be the same afterwards.
    prefs->ReadPrefs(2, 2);
    PREFS_CleanUp();
    EXPECT_EQ(PrefsHome::text(home.factoryPath()), text);
}

TEST_F(PrefsStoreTest, TheShippedFactoryFileGivesThePagesFactoryValues)
{
    std::filesystem::copy_file(KESTRO_SHIPPED_FACTORY_PREFS, home.factoryPath());
    // The file was copied in without IniFile knowing, so a copy kept from earlier must be dropped
    // first.
    IniFile::ForgetCopy(home.factoryPath());
    PREFS_Init();
    const qozSelectPrefsGroup& s = *prefs->selectGroup;
    EXPECT_TRUE(s.SelectColor == (RGB8{255, 0, 0}));
    EXPECT_EQ(s.PickBoxSize, 8);
    EXPECT_EQ(s.SelectSize, 1);
    EXPECT_EQ(s.AmbPopup, 1);
    EXPECT_EQ(s.EntireExtents, 1);
    // The factory file gives a transparency, so its 0 is used and not the one in force, which
    // would be about 49.8.
    EXPECT_DOUBLE_EQ(s.SelectTransparency, 0.0);
    EXPECT_EQ(prefs->unitGroup->UnitType, 1);
    EXPECT_EQ(prefs->unitGroup->DisplayDecimalDigits, 3);
    EXPECT_EQ(prefs->unitGroup->DisplayDecimalAngles, 0);
    EXPECT_FALSE(prefs->mouseGroup->InvertMouse);
    EXPECT_EQ(prefs->localGroup->CommaAsDecimal, 0);
    const IniFile shipped(home.factoryPath(), false);
    // A factory file that does not read cleanly is ignored, and values such as the pick box of 8
    // and the 3 digits equal the compiled defaults. They would pass even then, so this check is
    // what ties them to the file.
    EXPECT_TRUE(shipped.ReadCleanly());
}

}  // namespace
