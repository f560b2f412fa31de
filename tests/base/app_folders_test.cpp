// The program's folders: folder ids, configuration files, user copies and
// listings over the user's, all-users and installation folders.
#include "base/app_folders.h"

#include "base/assertion.h"
#include "base/file_name_spec.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/prefs_skins.h"
#include "base/upcalls.h"
#include "support/home_fixture.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Tests put small files into the user, all-users and installation folders, ask the folder
// functions for a path or a listing, and compare the answer with the place that should win. The
// folder code and the strings table keep state between calls, so the fixture resets both before
// and after each test. A reset in the middle of a test stands for the next run of the program. The
// counter below tells a reported programming error from a quiet fallback.
int gAssertions = 0;

}  // namespace

class AppFolders : public HomeFixture {
protected:
    void SetUp() override
    {
        // The base goes up first here and comes down last in TearDown, so the resets and paths
        // below work inside the home it prepares.
        HomeFixture::SetUp();
        FILE_ResetFolderState();
        Cleanup_InternationalStrings();
        gAssertions = 0;
        // The lambda captures nothing and counts in the namespace-level variable zeroed just
        // above, so a test sees only its own failures.
        QOZ_SetAssertionHandler([](const char*, unsigned, const char*) { ++gAssertions; });
        user = root + "data/kestro/";
        allUsers = root + "sysdata/kestro/";
    }
    void TearDown() override
    {
        QOZ_SetAssertionHandler(nullptr);
        Cleanup_InternationalStrings();
        FILE_ResetFolderState();
        // A default-constructed set of upcalls drops the message box and picture loader that some
        // tests install, so no later test calls them.
        BASE_Upcalls() = BaseUpcalls();
        HomeFixture::TearDown();
    }

    std::string user;
    std::string allUsers;
};

TEST_F(AppFolders, FolderIdsGiveTheirSubPathsInTheInstallation)
{
    struct Case {
        short id;
        std::string path;
        bool multi;
    };
    // Ids -1 and 28 have an empty sub-path and so give the installation folder itself. Id 29 shows
    // that a sub-path may be several levels deep.
    const Case cases[] = {
        {-1, "", false},          {0, "Airfoil/", false},       {2, "Environ/", true},
        {5, "exe/", false},       {9, "Strings/", true},        {19, "Dialogs/", false},
        {28, "", false},          {42, "Pelmora3D/", false},     {29, "PhotoRender/Textures/EnvMap/", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_QueryAppFolderPath(c.id), install + c.path) << c.id;
        EXPECT_EQ(_IsMultiFolder(c.id), c.multi) << c.id;
    }
    // Id 5 has an empty sub-path, although its full path above ends in exe/: the full path is not
    // always the installation folder plus this result.
    EXPECT_EQ(_QueryFolderSubPath(5), "");
    // Id -2 is valid too, but leads outside the installation.
    EXPECT_EQ(_QueryAppFolderPath(-2), root + "sysconfig/");
    EXPECT_EQ(gAssertions, 0);
}

TEST_F(AppFolders, InvalidIdsAreProgrammingErrors)
{
    // Failed checks print to stderr, so the expected reports are captured to keep them out of the
    // test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(_QueryFolderSubPath(43), "");
    EXPECT_EQ(_QueryAppFolderPath(-3), "");
    // The folder id 2 is valid here, so it is the file id 36 that is refused. Likewise -1 is
    // accepted as a folder id above, but not as a file id below.
    EXPECT_EQ(FILE_BuildIniFile(2, 36), "");
    EXPECT_EQ(FILE_GetIniFileName(-1), "");
    // 17 and 27 name no file: once they gave the folder itself as a file.
    EXPECT_EQ(FILE_BuildIniFile(2, 27), "");
    EXPECT_EQ(FILE_BuildIniFile(2, 17), "");
    testing::internal::GetCapturedStderr();
    // Six bad calls give six reports: each one must fail exactly once and still return an empty
    // string.
    EXPECT_EQ(gAssertions, 6);
}

TEST_F(AppFolders, UserFoldersAreMadePrivateAndAllUsersFolderNever)
{
    EXPECT_EQ(_GetUserDirectory(), user);
    // Mode 0700 leaves the folder to its owner alone.
    EXPECT_EQ(modeOf(user), 0700u);
    EXPECT_EQ(_GetTempDirectory(), user + "temp/");
    EXPECT_EQ(FILE_BuildTempFile("AppLog.log"), user + "temp/AppLog.log");
    EXPECT_EQ(modeOf(user + "temp"), 0700u);
    // This temporary file belongs in the run folder, not in the temp folder below the user's data
    // that FILE_BuildTempFile uses.
    EXPECT_EQ(FILE_BuildUserTempFile("x"), root + "run/kestro/x");
    EXPECT_EQ(_GetAllUsersDirectory(), allUsers);
    EXPECT_EQ(FILE_BuildInstallAppInitFile(), allUsers + "installinit.ini");
    EXPECT_EQ(_GetNetworkDirectory(), "");
    // The folder is given without a trailing slash; the answer adds the slash and the program's
    // own sub-folder. Until it is set, the network folder is empty.
    FILE_SetNetworkDirectory(root + "net");
    EXPECT_EQ(_GetNetworkDirectory(), root + "net/kestro/");

    // Called for its side effect: asking for a file of folder 2 makes the user's Environ folder
    // even though x.ini exists nowhere. The all-users paths asked for above and the installation
    // must gain nothing.
    FILE_BuildAppFile(2, "x.ini");
    EXPECT_TRUE(fs::is_directory(user + "Environ"));
    EXPECT_FALSE(fs::exists(allUsers));
    EXPECT_FALSE(fs::exists(install + "Environ"));
}

TEST_F(AppFolders, ConfigurationFileTableKnowsUserFiles)
{
    EXPECT_EQ(FILE_GetIniFileName(12), "Shortcuts.ini");
    // The question can be put by file id or by file name, and both forms must agree on what
    // belongs to the user.
    EXPECT_TRUE(_FILE_IsUserCustomIniFile(12));
    EXPECT_TRUE(_FILE_IsUserCustomIniFile("Strings.ini"));
    EXPECT_FALSE(_FILE_IsUserCustomIniFile(2));
    EXPECT_FALSE(_FILE_IsUserCustomIniFile("StrSysIds.ini"));
    // Folder id -1 adds no sub-path, so the file lies directly in the installation folder.
    EXPECT_EQ(FILE_BuildIniFile(-1, 18), install + "StartUP.dat");
}

TEST_F(AppFolders, FileIsTakenFromTheFirstPlaceThatHasIt)
{
    writeFile(allUsers + "Environ/shared.ini", "all");
    writeFile(install + "Environ/shared.ini", "install");
    writeFile(install + "Environ/drFactoryPrefs.ini", "factory");
    writeFile(user + "Environ/drFactoryPrefs.ini", "mine");
    // The leading slash of the name is dropped, so the path has no double slash. The all-users
    // copy exists too, but is passed over.
    EXPECT_EQ(FILE_BuildAppFile(2, "/shared.ini"), install + "Environ/shared.ini")
        << "the installation's copy when it exists";
    // A path comes back even when no file is there, so a caller must be ready for the open to
    // fail.
    EXPECT_EQ(FILE_BuildAppFile(2, "only.ini"), install + "Environ/only.ini") << "nowhere: the installation path";
    writeFile(allUsers + "Environ/only.ini", "all");
    EXPECT_EQ(FILE_BuildAppFile(2, "only.ini"), allUsers + "Environ/only.ini");
    // File id 2 is not one of the user's own files, so the copy in the user's folder is ignored
    // and the factory one is used.
    EXPECT_EQ(FILE_BuildIniFile(2, 2), install + "Environ/drFactoryPrefs.ini");
}

TEST_F(AppFolders, UserFileIsCopiedAtItsFirstRequest)
{
    writeFile(install + "Environ/Shortcuts.ini", "[Keys]\r\nA=1\r\n");
    // The source is made read-only so that a copy which simply kept its mode would fail the 0644
    // check below.
    fs::permissions(install + "Environ/Shortcuts.ini", fs::perms(0444));
    const std::string path = FILE_BuildIniFile(2, 12);
    EXPECT_EQ(path, user + "Environ/Shortcuts.ini");
    EXPECT_EQ(readFile(path), "[Keys]\r\nA=1\r\n");
    EXPECT_EQ(modeOf(path), 0644u) << "the user's copy is writable, without execute rights";
    // The second request finds the copy already made and gives the same path.
    EXPECT_EQ(FILE_BuildIniFile(2, 12), path);
}

// The list of cities grows by the user's own: it is kept in the user's
// folder, never written into the installation.
TEST_F(AppFolders, TheCitiesFileIsTheUsersOwn)
{
    writeFile(install + "Environ/cities.ini", "[Cities]\r\nOslo=59.91,10.75\r\n");
    EXPECT_TRUE(_FILE_IsUserCustomIniFile(29));
    EXPECT_TRUE(_FILE_IsUserCustomIniFile("cities.ini"));
    const std::string path = FILE_BuildIniFile(2, 29);
    EXPECT_EQ(path, user + "Environ/cities.ini");
    EXPECT_EQ(readFile(path), "[Cities]\r\nOslo=59.91,10.75\r\n") << "the shipped list is the user's start";
}

TEST_F(AppFolders, LanguageSubFolderIsUsedWhenTheInstallationHasTheFile)
{
    // The length is passed because the data begins with zero bytes; read as a plain C string it
    // would be empty.
    writeFile(install + "Strings/mac/Strings_French.lng", std::string("\0\0\0\1\0\0\0\0", 8));
    writeFile(install + "Dialogs/French/x.ini", "fr");
    writeFile(install + "Dialogs/y.ini", "plain");
    // The current language name comes from this table, so it must be loaded before any path is
    // asked for.
    InternationalString table("French");
    ASSERT_EQ(ISTR_GetCurrentLanguageName(), "French");
    EXPECT_EQ(FILE_BuildAppFile(19, "x.ini"), install + "Dialogs/French/x.ini");
    // The French sub-folder exists but has no y.ini, so the choice is made file by file and the
    // plain folder serves.
    EXPECT_EQ(FILE_BuildAppFile(19, "y.ini"), install + "Dialogs/y.ini");
    EXPECT_EQ(FILE_BuildAppFile(3, "x.ini"), install + "Texture/x.ini") << "folder without languages";
}

TEST_F(AppFolders, MissingLevelsAreMadeTopDown)
{
    // The empty entry must be passed over without stopping the rest of the list.
    CheckPathsExist({root + "a/b/c/", ""});
    EXPECT_TRUE(fs::is_directory(root + "a/b/c"));
    // The level in between gets the private mode as well, not just the last one.
    EXPECT_EQ(modeOf(root + "a/b"), 0700u);
    // A plain file in the middle of the path cannot hold a folder, so the call has to give up
    // without replacing it.
    writeFile(root + "file", "x");
    CheckPathExist(root + "file/sub/");
    EXPECT_FALSE(fs::exists(root + "file/sub"));
}

TEST_F(AppFolders, ListingMergesTheCopiesInPriorityOrder)
{
    writeFile(user + "Layouts/a.kx", "u");
    writeFile(allUsers + "Layouts/b.kx", "all");
    writeFile(install + "Layouts/A.KX", "i");
    writeFile(install + "Layouts/c.kx", "i");
    qozFolder all(1, "", "", 1, 31);
    all.Sort(1);
    std::string path;
    // Four files give three entries: a.kx and A.KX differ only in case and count as one name, for
    // which the user's copy wins.
    ASSERT_EQ(all.Qty(), 3);
    EXPECT_TRUE(all.GetFullName(std::string("a.kx"), path));
    EXPECT_EQ(path, user + "Layouts/a.kx");
    // The name may be given without its extension: "c" finds c.kx.
    EXPECT_TRUE(all.GetFullName(std::string("c"), path));
    EXPECT_EQ(path, install + "Layouts/c.kx");

    qozFolder installOnly(1, "", "", 1, kInstallLocation);
    // Limited to the installation, the listing has A.KX and c.kx, and A.KX is no longer hidden by
    // the user's copy.
    EXPECT_EQ(installOnly.Qty(), 2);
    EXPECT_EQ(installOnly.GetFolders(), (std::vector<std::string>{install + "Layouts/"}));
}

TEST_F(AppFolders, CachedListingsAreSharedWhileCachingIsOn)
{
    // The call returns the setting it replaces: false here, and true when caching is switched off
    // below.
    EXPECT_FALSE(FILE_CacheFolders(true));
    const auto first = FILE_CreateQOZFolder(2, "", ".ini", 0, 31);
    EXPECT_EQ(FILE_CreateQOZFolder(2, "", ".ini", 0, 31), first);
    // Another extension is another listing, so it must not be answered with the cached one.
    EXPECT_NE(FILE_CreateQOZFolder(2, "", ".txt", 0, 31), first);
    EXPECT_TRUE(FILE_CacheFolders(false));
    EXPECT_NE(FILE_CreateQOZFolder(2, "", ".ini", 0, 31), first);
}

TEST_F(AppFolders, CopyFolderSkipsExistingNamesUnlessOverwriting)
{
    writeFile(root + "from/a.ini", "new a");
    writeFile(root + "from/b.ini", "new b");
    writeFile(root + "to/a.ini", "old a");
    qozFolder from(root + "from/", "", false), to(root + "to/", "", false);
    long count = 0;
    EXPECT_EQ(FILE_CopyFolder(from, to, false, count), 0);
    // The count is added to and never reset by the call: a.ini is skipped and b.ini copied, which
    // gives 1; the second call copies both, which gives 3.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(readFile(root + "to/a.ini"), "old a");
    EXPECT_EQ(readFile(root + "to/b.ini"), "new b");
    EXPECT_EQ(FILE_CopyFolder(from, to, true, count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(readFile(root + "to/a.ini"), "new a");
}

TEST_F(AppFolders, FailedFolderCopyIsShownAndStops)
{
    // Static, because a lambda without captures cannot reach an ordinary local; it is cleared
    // since it outlives the test body.
    static std::string shown;
    shown.clear();
    BASE_Upcalls().messageBox = [](const char* text, const char* title, short) -> short {
        shown = std::string(title) + ":" + text;
        return 1;
    };
    writeFile(root + "from/a.ini", "a");
    // The folder "gone" is never made, so the first copy fails: the result is 1 and the count
    // stays 0.
    qozFolder from(root + "from/", "", false), to(root + "gone/", "", false);
    long count = 0;
    EXPECT_EQ(FILE_CopyFolder(from, to, true, count), 1);
    EXPECT_EQ(count, 0);
    // Title and text are joined by a colon, so these six characters prove that the title is
    // exactly "Error".
    EXPECT_EQ(shown.substr(0, 6), "Error:");
}

TEST_F(AppFolders, AccessCheckNamesAnUnwritableUserFolder)
{
    std::string message;
    EXPECT_TRUE(SYS_HasAccessToCurUser(message));
    // The probe file used to test for access must not stay in the user's folder.
    EXPECT_FALSE(fs::exists(user + "unrealfilename.unrealext"));

    // A file where the user folder should be cannot hold the probe.
    fs::remove_all(root + "data");
    writeFile(root + "data/kestro", "not a folder");
    EXPECT_FALSE(SYS_HasAccessToCurUser(message));
    EXPECT_EQ(message, "Invalid permissions: \n" + user);
    EXPECT_FALSE(SYS_HasAccessToAllUsers()) << "the all-users folder does not exist";
}

TEST_F(AppFolders, MajorFoldersAndDemosFolder)
{
    // The old entry shows that the list is replaced, not added to.
    std::vector<std::string> folders{"stale"};
    FILE_GetMajorFolders(folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"Environ/", "Strings/"}));
    EXPECT_EQ(FILE_QueryDemosFolder(), install + "JournalDemos/");
}

TEST_F(AppFolders, LaterRunMergesNewInstalledEntriesIntoTheUserCopy)
{
    writeFile(install + "Environ/Shortcuts.ini", "[Keys]\r\nA=1\r\n");
    const std::string path = FILE_BuildIniFile(2, 12);
    writeFile(path, "[Keys]\r\nA=mine\r\n");
    // The newer installed file keeps A, adds B to a section the user has, and brings a whole new
    // section: the three cases checked below.
    writeFile(install + "Environ/Shortcuts.ini", "[Keys]\r\nA=1\r\nB=2\r\n[Mouse]\r\nWheel=1\r\n");

    // Merging belongs to the first request of a run, so the folder state has to be forgotten
    // before asking again.
    FILE_ResetFolderState();  // the next run
    EXPECT_EQ(FILE_BuildIniFile(2, 12), path);
    const IniFile merged(path, false);
    char value[32];
    merged.GetStr("Keys", "A", "", value, sizeof value);
    EXPECT_STREQ(value, "mine") << "the user's own value stays";
    merged.GetStr("Keys", "B", "", value, sizeof value);
    EXPECT_STREQ(value, "2");
    EXPECT_TRUE(merged.LookupSection("Mouse"));
}

// The shipped render presets are the user's to delete or rename: a later run
// brings no shipped preset back, and only keys into the presets the user has.
TEST_F(AppFolders, LaterRunKeepsThePresetsTheUserDeletedOrRenamed)
{
    writeFile(install + "Environ/RenderPresets.ini", "[Default]\r\nA=1\r\n[Studio]\r\nA=2\r\n");
    const std::string path = FILE_BuildIniFile(2, 32);
    writeFile(path, "[Default]\r\nA=mine\r\n[My Studio]\r\nA=2\r\n");
    // Only B in Default is new. Studio is missing from the user's copy, and unlike the Mouse
    // section of the shortcuts above it must stay missing.
    writeFile(install + "Environ/RenderPresets.ini", "[Default]\r\nA=1\r\nB=3\r\n[Studio]\r\nA=2\r\n");

    FILE_ResetFolderState();  // the next run
    EXPECT_EQ(FILE_BuildIniFile(2, 32), path);
    // Makes the check below judge the file on disk, not a copy that IniFile may still hold.
    IniFile::ForgetCopy(path);
    const IniFile merged(path, false);
    EXPECT_FALSE(merged.LookupSection("Studio")) << "renamed by the user";
    EXPECT_TRUE(merged.LookupSection("My Studio"));
    char value[32];
    merged.GetStr("Default", "A", "", value, sizeof value);
    EXPECT_STREQ(value, "mine");
    merged.GetStr("Default", "B", "", value, sizeof value);
    EXPECT_STREQ(value, "3") << "a new key of a preset the user has";
}

// The user's copies of the line patterns and of the colour list are not
// settings files: a later run leaves them as they are, and reports nothing.
TEST_F(AppFolders, LaterRunLeavesTheUsersFilesOfOtherFormsAlone)
{
    struct Case {
        short fileId;
        const char* name;
    } cases[] = {{28, "brnv.lin"}, {3, "RGB.txt"}};
    for (const Case& c : cases) {
        // These lines are no key=value pairs in sections, so merging them as settings would spoil
        // the user's text.
        writeFile(install + "Environ/" + c.name, ";; shipped\nDashed;__ __\nA,0.25,-0.125\n");
        const std::string path = FILE_BuildIniFile(2, c.fileId);
        const std::string mine = ";; mine\nDotted;. . .\nA,0.01,-0.1\n";
        writeFile(path, mine);
        FILE_ResetFolderState();  // the next run
        // Capture starts after the set-up, so only what the repeated request logs is judged.
        testing_support::LogCapture log;
        EXPECT_EQ(FILE_BuildIniFile(2, c.fileId), path) << c.name;
        EXPECT_EQ(readFile(path), mine) << c.name;
        EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.all();
    }
}

TEST_F(AppFolders, SkinPicturesComeFromTheSkinThenTheIconSet)
{
    UserPrefs settings;
    // The global points at a local object, so it must be set back to null before the test ends.
    prefs = &settings;
    settings.skinGroup->curSkinName = "Blue";
    settings.skinGroup->iconsName = "Classic";
    const std::string skins = install + "Environ/Skins/";
    writeFile(skins + "Blue/Normal/101.bmp", "skin");
    writeFile(skins + "Classic/Hilite/101.bmp", "icons");
    writeFile(skins + "Classic/DE/102.bmp", "de");
    writeFile(skins + "bmp/back.bmp", "bmp");
    struct Case {
        const char* name;
        short kind;
        std::string path;
    };
    // Kind 1 looks in Normal and kind 2 in Hilite, first below the skin and then below the icon
    // set.
    const Case cases[] = {
        {"101.bmp", 1, skins + "Blue/Normal/101.bmp"},
        {"101.bmp", 2, skins + "Classic/Hilite/101.bmp"},  // not in the skin: the icon set
        {"102.bmp", 3, skins + "Classic/DE/102.bmp"},      // nor there: the icon set's DE
        {"back.bmp", 5, skins + "bmp/back.bmp"},           // kinds 5 and 6 have no skin folder
        {"103.bmp", 1, skins + "Classic/DE/103.bmp"},      // nowhere: the last place tried
    };
    for (const Case& c : cases) EXPECT_EQ(FILE_BuildResSkinsFile(c.name, c.kind), c.path) << c.name << " " << c.kind;
    settings.skinGroup->curSkinName = "../../..";
    EXPECT_EQ(FILE_BuildResSkinsFile("101.bmp", 1).find(".."), std::string::npos) << "a name never leaves the folder";
    prefs = nullptr;
}

TEST_F(AppFolders, SkinCacheFoldersAreMadeAndRemovedWhole)
{
    UserPrefs settings;
    prefs = &settings;
    settings.skinGroup->curSkinName = "Blue";
    settings.skinGroup->iconsName = "Default";
    settings.skinGroup->pressEffect = 1;
    // The folder name joins skin, icon set and key, then "-a" with the press effect on or "-b"
    // with it off, so pictures drawn for one setting are not taken for the other.
    const std::string path = FILE_BuildSkinCasheFile(101, 4);
    EXPECT_EQ(path, user + "temp/Cache/Skins/Blue-Default/4-a/101");
    EXPECT_TRUE(fs::is_directory(user + "temp/Cache/Skins/Blue-Default/4-a"));
    settings.skinGroup->pressEffect = 0;
    // Only the folder is made by the call; the file itself is left for the caller to write.
    writeFile(FILE_BuildSkinCasheFile("pict", "key"), "cached");
    EXPECT_TRUE(fs::exists(user + "temp/Cache/Skins/Blue-Default/key-b/pict"));
    // The cache holds folders and files: all of it goes.
    FILE_RemoveSkinsCasheFiles();
    EXPECT_FALSE(fs::exists(user + "temp/Cache/Skins"));
    // Removal stops at Skins: the parent Cache folder stays.
    EXPECT_TRUE(fs::is_directory(user + "temp/Cache"));
    prefs = nullptr;
}

TEST_F(AppFolders, WriteAccessIsTestedNotAssumed)
{
    writeFile(root + "home/open.ini", "x");
    writeFile(root + "home/locked.ini", "x");
    // The superuser can open a file of mode 0444 for writing, so the answer has to follow the mode
    // as well as what the system would allow.
    fs::permissions(root + "home/locked.ini", fs::perms(0444));
    fs::create_directory(root + "home/shut");
    struct Case {
        std::string path;
        short canWrite;
    };
    const Case cases[] = {
        {root + "home/open.ini", 1},
        {root + "home/locked.ini", 0},  // read-only, whoever runs the test
        {root + "home/new.ini", 1},     // a new file in a writable folder
        {root + "home/none/new.ini", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FILE_CanWriteFile(c.path.c_str()), c.canWrite) << c.path;
    // Null gets its own call because c_str() in the loop never gives it.
    EXPECT_EQ(FILE_CanWriteFile(nullptr), 0);
}

TEST_F(AppFolders, DocumentIconsAreThoseOfTheFileKindAndNothingIsWritten)
{
    SYS_SetAppPath();  // the built installation, with its resources
    FileNameSpec document(root + "home/Bracket.ke");
    writeFile(document.FullName(), "document");
    EXPECT_EQ(FILE_SetFileIcon(document), 1);
    EXPECT_EQ(fs::directory_iterator(root + "home")->path().filename(), "Bracket.ke") << "nothing beside it";
    struct Case {
        const char* name;
        const char* icon;
    };
    // Letter case does not matter, as b.STEP shows; an unknown extension and a missing one both
    // fall back to File.png.
    const Case cases[] = {{"a.ke", "Document.png"}, {"b.STEP", "Exchange.png"}, {"c.jou", "Journal.png"},
                          {"d.txt", "File.png"},    {"noext", "File.png"}};
    for (const Case& c : cases) {
        const std::string icon = FILE_GetFileIconFile(FileNameSpec(root + c.name));
        EXPECT_EQ(fs::path(icon).filename(), c.icon) << c.name;
        EXPECT_TRUE(fs::is_regular_file(icon)) << icon << " is shipped";
    }
    static std::string loaded;
    // Stands in for the real loader: it records the path and size asked for and reports success.
    BASE_Upcalls().loadPicture = [](const char* path, short width, short height, PictClass*) {
        loaded = std::string(path) + " " + std::to_string(width) + "x" + std::to_string(height);
        return true;
    };
    // The pointer is never followed, since the loader above ignores it; it only has to differ from
    // null, which gives 0 below.
    auto* picture = reinterpret_cast<PictClass*>(&loaded);  // only passed through
    EXPECT_EQ(FILE_GetFileIconPict(document, picture), 1);
    EXPECT_NE(loaded.find("Document.png 256x256"), std::string::npos) << loaded;
    EXPECT_EQ(FILE_GetFileIconPict(document, nullptr), 0);
}
