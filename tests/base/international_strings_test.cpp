// The numbered strings table: reading strings files, expansion of the
// tokens, the debug prefix, refusal of damaged files and the languages.
#include "base/international_strings.h"

#include "base/app_folders.h"
#include "support/strings_file.h"
#include "support/home_fixture.h"

#include <vector>

using testing_support::putBigEndian;
using testing_support::stringsFile;

namespace {

// Load takes unsigned bytes and a size. The size comes from the string and not from a terminator,
// because the big-endian numbers in the image contain zero bytes.
bool load(InternationalString& table, const std::string& image, bool debug = false)
{
    return table.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size(), debug);
}

// Fifty texts, so that string 49 exists.
std::vector<std::string> fiftyTexts()
{
    std::vector<std::string> texts(50, "");
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = "text " + std::to_string(i + 1);
    // Ids count from one, so index 48 is string 49, the text that replaces the token
    // $$OPTION_EQ$$.
    texts[48] = "Alt+=";
    return texts;
}

}  // namespace

TEST(StringsTable, TextsAreGivenByIdAndCounted)
{
    InternationalString table;
    ASSERT_TRUE(load(table, stringsFile({"Open", "Close"})));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_STREQ(table.Str(2), "Close");
    EXPECT_STREQ(table.Str(2), "Close");
    table.Release(2);
    // Two calls of Str and one Release leave one use open, while the total stays at two because
    // Release does not lower it.
    EXPECT_EQ(table.Entry(2)->openUses, 1);
    EXPECT_EQ(table.Entry(2)->totalUses, 2);

    // Ids run from 1 to Count. Those outside give an empty text instead of null, and each such
    // call counts as a miss: 0, 3 and 99 make three.
    EXPECT_STREQ(table.Str(0), "");
    EXPECT_STREQ(table.Str(3), "");
    EXPECT_NE(table.Str(99), nullptr);
    EXPECT_EQ(table.Misses(), 3u);
    // Releasing an id without an entry must do nothing, above all not lower the count of a
    // neighbouring entry.
    table.Release(0);
    table.Release(3);
    EXPECT_EQ(table.Entry(1)->openUses, 0);
}

TEST(StringsTable, TokensExpandOncePerEntry)
{
    std::vector<std::string> texts = fiftyTexts();
    texts[0] = "one$$BR$$two$$BR$$three";
    texts[1] = "Press $$OPTION_EQ$$ to zoom";
    texts[49] = "$$OPTION_EQ$$ and $$OPTION_EQ$$";
    InternationalString table;
    ASSERT_TRUE(load(table, stringsFile(texts)));
    // Only the first token of a kind is replaced, the second stays as text. The 23 characters of
    // the entry become 3 + 1 + 3 + 6 + 5 = 18, the length checked below.
    EXPECT_EQ(std::string(table.Str(1)), "one\rtwo$$BR$$three");
    EXPECT_EQ(std::string(table.Str(2)), "Press Alt+= to zoom");
    EXPECT_EQ(std::string(table.Str(50)), "Alt+= and $$OPTION_EQ$$");
    EXPECT_EQ(table.Entry(1)->length, 18);
}

TEST(StringsTable, LongTextsExpandWhole)
{
    std::vector<std::string> texts = fiftyTexts();
    texts[0] = std::string(2000, 'a') + "$$BR$$" + std::string(2000, 'b');
    InternationalString table;
    ASSERT_TRUE(load(table, stringsFile(texts)));
    // The token of six characters becomes a single "\r", so 4006 characters shrink to 4001 and
    // neither end may be cut off.
    EXPECT_EQ(std::string(table.Str(1)), std::string(2000, 'a') + "\r" + std::string(2000, 'b'));
}

TEST(StringsTable, DebugPrefixPutsTheNumberFirst)
{
    InternationalString table;
    ASSERT_TRUE(load(table, stringsFile({"a", "b", "c", "d", "Open"}), true));
    EXPECT_STREQ(table.Str(5), "{5}Open");
}

TEST(StringsTable, OtherFormatGivesAnEmptyTable)
{
    InternationalString table;
    // The second argument gives the image another format number. That is no failure: Load returns
    // true and the table is simply empty, unlike with the damaged images below.
    EXPECT_TRUE(load(table, stringsFile({"Open"}, 2)));
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_STREQ(table.Str(1), "");
}

TEST(StringsTable, DamagedFilesAreRefused)
{
    const std::string good = stringsFile({"Open", "Close"});
    // The header takes eight bytes with the count in the last four, highest byte first. Changing
    // byte 4 turns the count 2 into 0x7f000002, far more entries than the image can hold.
    std::string hugeCount = good;
    hugeCount[4] = '\x7f';
    std::string longText = good;
    longText[8 + 7] = '\x50';  // the first length now runs past the end
    // The length of the first entry fills bytes 12 to 15. A high byte of 0xff sets the sign bit,
    // so the length reads as negative and would pass a check that looks only for values that are
    // too large.
    std::string negative = good;
    negative[8 + 4] = '\xff';
    struct Case {
        const char* what;
        std::string image;
    };
    const Case cases[] = {
        {"no header", good.substr(0, 6)},
        {"count past the end", hugeCount},
        {"text past the end", longText},
        {"negative length", negative},
        {"cut in an entry header", good.substr(0, good.size() - 9)},
        {"cut in a text", good.substr(0, good.size() - 2)},
    };
    for (const auto& c : cases) {
        InternationalString table;
        // A good table is loaded first, so the count of zero below shows that a refused image also
        // drops the older texts instead of leaving them in use.
        ASSERT_TRUE(load(table, stringsFile({"old"})));
        EXPECT_FALSE(load(table, c.image)) << c.what;
        EXPECT_EQ(table.Count(), 0u) << c.what;
        EXPECT_FALSE(table.LastError().empty()) << c.what;
    }
}

TEST(LanguageNames, StringsFileNamesGiveLanguages)
{
    struct Case {
        const char* file;
        bool accepted;
        const char* language;
    };
    // The prefix "Strings_" matches in either case but must open the name, which keeps
    // "Master_Strings_French.txt" out. The ending ".lng" may be missing. A refused name leaves the
    // language empty.
    const Case cases[] = {
        {"Strings_English UK.lng", true, "English UK"},
        {"strings_French.lng", true, "French"},
        {"Strings_German", true, "German"},
        {"Master_Strings_French.txt", false, ""},
        {"Str.lng", false, ""},
    };
    for (const auto& c : cases) {
        std::string language;
        EXPECT_EQ(ISTR_StringFileName2LanguageName(c.file, language), c.accepted) << c.file;
        EXPECT_EQ(language, c.language) << c.file;
    }
    // The way back gives one fixed form, with a capital S and the ending ".lng", whatever spelling
    // an installed file has.
    EXPECT_EQ(ISTR_LanguageName2StringFileName("English USA"), "Strings_English USA.lng");
    // The same key selects the language in the "[IString]" section of the settings files written
    // further down.
    EXPECT_STREQ(ISTR_GetSectionLanguage(), "Language_new");
}

// Gives each test its own installation under `install` and clears the global table and the folder
// state on both sides, so that no language of one test reaches the next.
class Languages : public HomeFixture {
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // Folder state left by an earlier test is dropped once the base class has set up this
        // test's folders, and before anything looks for a strings file.
        FILE_ResetFolderState();
        Cleanup_InternationalStrings();
    }
    void TearDown() override
    {
        // The order mirrors SetUp: the table and the folder state go before the base class takes
        // its folders down.
        Cleanup_InternationalStrings();
        FILE_ResetFolderState();
        HomeFixture::TearDown();
    }
    void installLanguage(const std::string& language, const std::vector<std::string>& texts)
    {
        writeFile(install + "Strings/mac/" + ISTR_LanguageName2StringFileName(language), stringsFile(texts));
    }
};

TEST_F(Languages, EmptyFolderListsTheFixedLanguages)
{
    std::vector<std::string> languages;
    ISTR_GetAllLanguages(languages, false);
    EXPECT_EQ(languages.size(), 9u);
    EXPECT_EQ(languages.front(), "English USA");
    // Emptied by hand so that the second count holds whether the function adds to the list or
    // replaces it. The flag `true` brings two more names, 9 + 2 = 11, with "UK" at the end.
    languages.clear();
    ISTR_GetAllLanguages(languages, true);
    ASSERT_EQ(languages.size(), 11u);
    EXPECT_EQ(languages.back(), "UK");
}

TEST_F(Languages, InstalledFilesAreListedWithTheDefaultAdded)
{
    installLanguage("French", {"x"});
    // The content "x" is no valid strings file, but the list is made from file names alone, so
    // German still appears.
    writeFile(install + "Strings/mac/strings_German.lng", "x");
    writeFile(install + "Strings/mac/Master_Strings_Slovak.txt", "x");
    std::vector<std::string> languages;
    ISTR_GetAllLanguages(languages, false);
    // English USA has no file here and is added at the end all the same, so the default language
    // can be chosen in any case.
    EXPECT_EQ(languages, (std::vector<std::string>{"French", "German", "English USA"}));
}

TEST_F(Languages, TableOfTheDefaultLanguageLoads)
{
    installLanguage("English USA", {"Open", "Close"});
    ASSERT_EQ(Init_InternationalStrings(), 1);
    ASSERT_NE(SS, nullptr);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "English USA");
    EXPECT_EQ(ISTR_Text(2), "Close");
    Cleanup_InternationalStrings();
    EXPECT_EQ(SS, nullptr);
    // With no table the text is empty, so callers of ISTR_Text need not check `SS` after the
    // clean-up.
    EXPECT_EQ(ISTR_Text(2), "");
}

TEST_F(Languages, MissingLanguageFallsBackToTheDefault)
{
    installLanguage("English USA", {"Open"});
    InternationalString table("English USA");
    EXPECT_TRUE(table.Loaded());
    InternationalString missing("Klingon");
    EXPECT_FALSE(missing.Loaded()) << "neither the chosen nor the fallback file exists";
    EXPECT_EQ(missing.Count(), 0u);
}

TEST_F(Languages, DebugMarkerInTheInstallationPrefixesNumbers)
{
    installLanguage("English USA", {"a", "b", "c", "d", "Open"});
    // The empty file is enough: its presence, not its content, turns the number prefix on.
    writeFile(install + "debugstrings.txt", "");
    InternationalString table("English USA");
    EXPECT_STREQ(table.Str(5), "{5}Open");
}

TEST_F(Languages, DamagedFileLeavesNoTableAndFailsStartUp)
{
    std::string image = stringsFile({"Open"});
    // One byte less cuts into the data of the only entry, which makes the whole file damaged.
    image.resize(image.size() - 1);
    writeFile(install + "Strings/mac/Strings_English USA.lng", image);
    EXPECT_EQ(Init_InternationalStrings(), 0);
    // After a failed start-up `SS` still points to a table, an empty one, so calls through it give
    // empty texts instead of failing on a null pointer.
    EXPECT_STREQ(SS->Str(1), "");
}

TEST_F(Languages, BuiltStringsFileLoadsWithItsTexts)
{
    // Moves the install folder from the one of the fixture to that of the running program, because
    // this test reads the strings file made by the build.
    SYS_SetAppPath();
    // The folder is given with its closing slash, so the relative path is added directly.
    const std::string built = std::string(SYS_QueryInstallFolder(nullptr, 0)) + "Strings/mac/Strings_English USA.lng";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(built));
    EXPECT_STREQ(table.Str(128), "OK");
    EXPECT_STREQ(table.Str(49), "Alt+=");
    EXPECT_STREQ(table.Str(127), "");
}

TEST_F(Languages, StringsFileThatIsAFolderIsRefusedWithoutAnException)
{
    // A folder in place of the chosen language's file: the default language
    // is loaded instead.
    installLanguage("English USA", {"Open"});
    std::filesystem::create_directories(install + "Strings/mac/Strings_French.lng");
    writeFile(install + "Strings/Strings.ini", "[IString]\r\nLanguage_new=French\r\n");
    ASSERT_EQ(Init_InternationalStrings(), 1);
    // The name is that of the language really loaded, not of the French that the settings ask for.
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "English USA");
    EXPECT_EQ(ISTR_Text(1), "Open");
    Cleanup_InternationalStrings();

    // A folder in place of the default file: start-up is told, nothing throws.
    std::filesystem::remove(install + "Strings/mac/Strings_English USA.lng");
    std::filesystem::create_directories(install + "Strings/mac/Strings_English USA.lng");
    EXPECT_EQ(Init_InternationalStrings(), 0);
    EXPECT_STREQ(SS->Str(1), "");
    InternationalString table;
    EXPECT_FALSE(table.LoadFile(install + "Strings/mac/Strings_English USA.lng"));
    // Reading /dev/zero to its end would not finish, so the kind of file has to be checked before
    // reading.
    EXPECT_FALSE(table.LoadFile("/dev/zero")) << "a device is never read";
}

TEST_F(Languages, ChosenLanguageComesFromTheUserSettings)
{
    installLanguage("English USA", {"Open"});
    installLanguage("French", {"Ouvrir"});
    // The settings are placed in the installation only. Start-up takes the language from them and
    // leaves a copy in the user's data folder, which the last check looks for.
    writeFile(install + "Strings/Strings.ini", "[IString]\r\nLanguage_new=French\r\n");
    ASSERT_EQ(Init_InternationalStrings(), 1);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "French");
    EXPECT_EQ(ISTR_Text(1), "Ouvrir");
    EXPECT_TRUE(std::filesystem::exists(root + "data/kestro/Strings/Strings.ini")) << "the user's copy";
}

TEST_F(Languages, AutoFollowsTheSystemLanguageThroughTheIdsFile)
{
    installLanguage("English USA", {"Open"});
    installLanguage("French", {"Ouvrir"});
    writeFile(install + "Strings/Strings.ini", "[IString]\r\nLanguage_new=Auto\r\n");
    // [Common] names the default language and [Mac] maps system codes to languages. A code may be
    // a bare language or a language with its country.
    writeFile(install + "Strings/StrSysIds.ini",
              "[Common]\r\nDefaultLanguage=English USA\r\n[Mac]\r\nfr=French\r\nde_AT=German\r\n");
    struct Case {
        const char* lang;
        const char* language;
    };
    // "fr_FR.UTF-8" has no entry of its own and is found by its language part "fr". "xx_YY" and
    // "C" match nothing and take the default from [Common].
    const Case cases[] = {{"fr_FR.UTF-8", "French"}, {"fr", "French"}, {"xx_YY", "English USA"}, {"C", "English USA"}};
    for (const auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        // Resets what was remembered under the previous LANG, so that each case is answered from
        // the value just set.
        SYS_ResetFileState();
        EXPECT_EQ(ISTR_GetLocalSystemLanguage(), c.language) << c.lang;
    }
    ::setenv("LANG", "fr_BE.UTF-8", 1);
    SYS_ResetFileState();
    ASSERT_EQ(Init_InternationalStrings(), 1);
    EXPECT_EQ(ISTR_GetCurrentLanguageName(), "French");
}

TEST_F(Languages, DefaultLanguageIsNamedByTheIdsFile)
{
    writeFile(install + "Strings/StrSysIds.ini", "[Common]\r\nDefaultLanguage=English UK\r\n");
    // The answer needs no strings file of that language: none is installed here.
    EXPECT_EQ(ISTR_GetDefaultLanguage(), "English UK");
}
