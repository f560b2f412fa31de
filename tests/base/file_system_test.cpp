// Paths, special folders and file operations over POSIX.
#include "base/file_system.h"

#include "support/home_fixture.h"
#include "support/temp_dir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct PathCase {
    const char* path;
    const char* withoutLast;
    const char* lastName;
};

// A final slash belongs to the last folder, so "/Users/a/" and "/Users/a" split alike. Backslashes
// and colons also mark off the last name, but a path without "/" has no leading part.
const PathCase kPathCases[] = {
    {"/Users/a/b.txt", "/Users/a/", "b.txt"},
    {"/Users/a/", "/Users/", "a"},
    {"/Users/a", "/Users/", "a"},
    {"a/b/c/", "a/b/", "c"},
    {"bare", "", "bare"},
    {"", "", ""},
    {"C:\\one\\two", "", "two"},
    {"disk:folder:file", "", "file"},
};

}  // namespace

TEST(PathStrings, SplitOffTheLastComponent)
{
    for (const auto& c : kPathCases) {
        EXPECT_STREQ(SYS_GetPathWithoutLastFolder(c.path), c.withoutLast) << c.path;
        EXPECT_STREQ(SYS_GetLastFolderNameFromFullPath(c.path), c.lastName) << c.path;
    }
    EXPECT_STREQ(SYS_GetPathWithoutLastFolder(nullptr), "");
    EXPECT_STREQ(SYS_GetLastFolderNameFromFullPath(nullptr), "");
}

// The folder has 3002 characters and the name 700, so a cut at a smaller fixed size would show.
TEST(PathStrings, LongPathsAreSplitWhole)
{
    const std::string folder = "/" + std::string(3000, 'x') + "/";
    const std::string path = folder + std::string(700, 'y');
    EXPECT_EQ(SYS_GetPathWithoutLastFolder(path.c_str()), folder);
    EXPECT_EQ(SYS_GetLastFolderNameFromFullPath(path.c_str()), std::string(700, 'y'));
}

TEST(PathStrings, LengthPrefixedStringsConvertBothWays)
{
    char text[8] = "abc";
    // The conversion works in place: the letters move up by one byte to make room for the length,
    // as the later call on the same buffer shows.
    const unsigned char* pascal = QOZ_CtoPstr(text);
    EXPECT_EQ(pascal[0], 3);
    EXPECT_EQ(std::memcmp(pascal + 1, "abc", 3), 0);
    EXPECT_STREQ(QOZ_PtoCstr(reinterpret_cast<unsigned char*>(text)), "abc");

    std::string longText(300, 'q');
    unsigned char copy[256];
    // A length byte reaches 255, so the other 45 letters are dropped; copy has room for the length
    // and 255 letters.
    EXPECT_EQ(ctop(longText.c_str(), copy)[0], 255);
}

TEST(PathStrings, MenuMetaCharactersAreReplacedAndRestored)
{
    char text[] = "a(b)/c";
    // "(" and "/" are exchanged for "~" and "|", and the second argument picks the direction. The
    // result tells whether a character was changed.
    EXPECT_TRUE(ReplaceMetaChars(text, 0));
    EXPECT_STREQ(text, "a~b)|c");
    EXPECT_TRUE(ReplaceMetaChars(text, 1));
    EXPECT_STREQ(text, "a(b)/c");
    char plain[] = "abc";
    EXPECT_FALSE(ReplaceMetaChars(plain, 0));

    char label[] = "&Open\nfile";
    // Stripping removes characters, here "&" and the line break, so a buffer of the label's size
    // is enough.
    char out[sizeof label];
    EXPECT_STREQ(sys_StripChars(label, out), "Openfile");
}

using Locations = HomeFixture;

TEST_F(Locations, FileResolvesToItsFolderAndFolderToItself)
{
    writeFile(root + "f/a.txt", "x");
    short volFile = 0, volFolder = 0;
    long idFile = 0, idFolder = 0;
    // A location is a pair of volume and folder id, so a file gives the pair of the folder that
    // holds it and its own name is lost.
    EXPECT_EQ(SYS_LocationFromFullPath((root + "f/a.txt").c_str(), &volFile, &idFile), 1);
    EXPECT_EQ(SYS_LocationFromFullPath((root + "f/").c_str(), &volFolder, &idFolder), 1);
    EXPECT_EQ(volFile, volFolder);
    EXPECT_EQ(idFile, idFolder);

    std::string path = "unchanged";
    EXPECT_EQ(SYS_BuildPath(volFolder, idFolder, path), 1);
    EXPECT_EQ(path, root + "f/");
}

TEST_F(Locations, MissingPathGivesANegativeErrorAndWritesNothing)
{
    short vol = 7;
    long id = 9;
    // A missing path gives a negative result and an empty one gives 0, so a caller must test for 1
    // and not for nonzero. The 7 and 9 show that neither call writes to the outputs.
    EXPECT_LT(SYS_LocationFromFullPath((root + "none/x").c_str(), &vol, &id), 0);
    EXPECT_EQ(vol, 7);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(SYS_LocationFromFullPath("", &vol, &id), 0);
    std::string path = "unchanged";
    EXPECT_EQ(SYS_BuildPath(1, 12345, path), 0);
    EXPECT_EQ(path, "unchanged");
}

using SpecialFolders = HomeFixture;

TEST_F(SpecialFolders, UserFoldersFollowTheXdgVariablesAndArePrivate)
{
    ::setenv("XDG_DATA_HOME", (root + "new/data").c_str(), 1);
    // Asking for the folder also makes it, with its parent, open to the owner alone.
    EXPECT_EQ(SYS_GetCurrentUserDirectory(), root + "new/data/");
    EXPECT_EQ(modeOf(root + "new/data"), 0700u);
    EXPECT_EQ(SYS_GetUserHiddenDirectory(), root + "config/");

    // A relative value does not count: the home's default folders are used.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SYS_GetCurrentUserDirectory(), root + "home/.local/share/");
    EXPECT_EQ(SYS_GetUserHiddenDirectory(), root + "home/.config/");
    EXPECT_EQ(SYS_GetNetworkDirectory(), std::string());
}

TEST_F(SpecialFolders, SystemFoldersAreTheFirstAbsoluteEntryAndNeverMade)
{
    ::setenv("XDG_DATA_DIRS", ("rel:" + root + "nothere:/usr/share").c_str(), 1);
    // The relative entry is skipped and the next one is taken even though it does not exist;
    // /usr/share is not tried instead.
    EXPECT_EQ(SYS_GetAllUsersDirectory(), root + "nothere/");
    EXPECT_FALSE(fs::exists(root + "nothere"));
    EXPECT_EQ(SYS_GetAllUsersHiddenDirectory(), root + "sysconfig/");
    std::string marker;
    SYS_QueryMarkerFolder(&marker);
    EXPECT_EQ(marker, root + "sysconfig/");
}

TEST_F(SpecialFolders, TemporaryFolderIsPrivateToTheUser)
{
    EXPECT_EQ(SYS_GetTempDirectory(), root + "run/kestro/");
    EXPECT_EQ(modeOf(root + "run/kestro"), 0700u);

    // The mode is loosened by hand to show that the next request sets it back to 0700.
    fs::permissions(root + "run/kestro", fs::perms(0755));
    EXPECT_EQ(SYS_GetTempDirectory(), root + "run/kestro/");
    EXPECT_EQ(modeOf(root + "run/kestro"), 0700u);
}

TEST_F(SpecialFolders, TemporaryFolderThatIsALinkIsRefused)
{
    fs::create_directory(root + "elsewhere");
    fs::create_directory_symlink(root + "elsewhere", root + "run/kestro");
    // A link at that name could lead anywhere, so the caller gets an empty text and must check for
    // it.
    EXPECT_STREQ(SYS_GetTempDirectory(), "");
}

TEST_F(SpecialFolders, InstallationFolderIsCopiedWithinTheGivenSize)
{
    EXPECT_EQ(SYS_QueryInstallFolder(nullptr, 0), install);
    char small[5];
    // With a buffer the result is the buffer itself, here holding four characters and the
    // terminator.
    EXPECT_EQ(SYS_QueryInstallFolder(small, sizeof small), small);
    EXPECT_EQ(std::string(small), install.substr(0, 4));
}

// Each step adds a variable that outranks those still set: LC_MESSAGES over LANG, then LC_ALL over
// both. The value is cached, so the reset is needed before a change can show. The code ends at "."
// or "@", and "C" gives an empty text.
TEST_F(SpecialFolders, LanguageCodeComesFromTheLocaleVariables)
{
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_STREQ(SYS_GetUserLocalLanguage(), "de_DE");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_STREQ(SYS_GetUserLocalLanguage(), "de_DE") << "read once";

    SYS_ResetFileState();
    ::setenv("LC_MESSAGES", "sv_SE@euro", 1);
    EXPECT_STREQ(SYS_GetUserLocalLanguage(), "sv_SE");
    SYS_ResetFileState();
    ::setenv("LC_ALL", "C", 1);
    EXPECT_STREQ(SYS_GetUserLocalLanguage(), "");
}

using FileOperations = HomeFixture;

TEST_F(FileOperations, ExistenceTellsFilesFromFolders)
{
    writeFile(root + "f.txt", "x");
    EXPECT_TRUE(SYS_FolderExists(root.c_str()));
    EXPECT_FALSE(SYS_FolderExists((root + "f.txt").c_str()));
    EXPECT_FALSE(SYS_FolderExists((root + "none/").c_str()));

    short readOnly = -1;
    EXPECT_EQ(SYS_FileExists((root + "f.txt").c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(SYS_FileSetReadOnly((root + "f.txt").c_str(), 1), 1);
    EXPECT_EQ(modeOf(root + "f.txt"), 0400u);
    EXPECT_EQ(SYS_FileExists((root + "f.txt").c_str(), &readOnly), 1);
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(SYS_FileSetReadOnly((root + "f.txt").c_str(), 0), 1);
    EXPECT_EQ(modeOf(root + "f.txt"), 0600u);
    EXPECT_EQ(SYS_FileSetReadOnly((root + "none.txt").c_str(), 0), 0);
    EXPECT_EQ(SYS_FileExists((root + "none.txt").c_str(), nullptr), 0);
}

TEST_F(FileOperations, CopyReplacesTheDestinationAndKeepsTheSourceMode)
{
    const std::string src = root + "src.ini", dst = root + "out/dst.ini";
    writeFile(src, std::string(200000, 'a'));
    fs::permissions(src, fs::perms(0640));
    writeFile(dst, "old");
    fs::permissions(dst, fs::perms(0600));

    ASSERT_TRUE(SYS_FileCopy(src, dst, false));
    EXPECT_EQ(readFile(dst), std::string(200000, 'a'));
    EXPECT_EQ(modeOf(dst), 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "out"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(FileOperations, CopyNeverAddsExecuteAndMakesWritableOnRequest)
{
    const std::string src = root + "ro.ini", dst = root + "copy.ini";
    writeFile(src, "x");
    fs::permissions(src, fs::perms(0444));
    ASSERT_TRUE(SYS_FileCopy(src, dst, true));
    // The source mode 0444 plus the owner's write bit 0200 gives 0644.
    EXPECT_EQ(modeOf(dst), 0644u);
}

TEST_F(FileOperations, FailedCopyLeavesTheDestinationAlone)
{
    const std::string dst = root + "keep.ini";
    writeFile(dst, "keep");
    fs::permissions(dst, fs::perms(0600));
    // The last argument asks for a writable result, but a failed copy must not change the mode
    // either, so both content and mode are checked afterwards.
    EXPECT_FALSE(SYS_FileCopy(root + "missing.ini", dst, true));
    EXPECT_FALSE(SYS_FileCopy(root, dst, true)) << "a folder is not copied";
    EXPECT_EQ(readFile(dst), "keep");
    EXPECT_EQ(modeOf(dst), 0600u);
    EXPECT_FALSE(SYS_FileCopy(dst, "", false));
    EXPECT_FALSE(SYS_FileCopy(dst, root + "nofolder/x.ini", false));
}

TEST_F(FileOperations, RenameAndReadOnlyTestLeaveTheFileInPlace)
{
    writeFile(root + "a.txt", "x");
    EXPECT_EQ(SYS_IsReadOnly(root, "a.txt"), 0);
    EXPECT_TRUE(fs::exists(root + "a.txt"));
    // A missing file counts as read-only, so 1 does not prove that the file exists.
    EXPECT_EQ(SYS_IsReadOnly(root, "none.txt"), 1);
    EXPECT_EQ(SYS_FileRename((root + "a.txt").c_str(), (root + "b.txt").c_str()), 1);
    EXPECT_TRUE(fs::exists(root + "b.txt"));
    EXPECT_EQ(SYS_FileRename("", (root + "c.txt").c_str()), 0);
}

TEST_F(FileOperations, CreateFolderObeysTheForceFlagAndIsPrivate)
{
    const std::string folder = root + "made/";
    // With flag 0 a folder that is already there is a success; with 1 it is a failure. A missing
    // parent is not made.
    EXPECT_EQ(SYS_CreateFolder(folder.c_str(), 0), 1);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(SYS_CreateFolder(folder.c_str(), 0), 1);
    EXPECT_EQ(SYS_CreateFolder(folder.c_str(), 1), 0);
    EXPECT_EQ(SYS_CreateFolder((root + "no/parent/").c_str(), 0), 0);
    EXPECT_EQ(SYS_CreateFolder("", 0), 0);
    EXPECT_TRUE(SYS_RemoveDirectory(folder));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FileOperations, PreparedPermissionsAreNeverGroupWritable)
{
    fs::create_directory(root + "shared");
    // The mode is set in a second step because the process umask can trim the mode of a new
    // folder. The write bits of group and others must then go, 0777 to 0755.
    fs::permissions(root + "shared", fs::perms(0777));
    EXPECT_TRUE(SYS_PreparePermissions((root + "shared").c_str()));
    EXPECT_EQ(modeOf(root + "shared"), 0755u);
    EXPECT_FALSE(SYS_PreparePermissions((root + "none").c_str()));
}

TEST_F(FileOperations, ModificationDateIsLocalTime)
{
    const std::string path = root + "dated.txt";
    writeFile(path, "x");
    const struct timespec times[2] = {{0, 0}, {0, 0}};
    // Zero times put both dates at the start of 1970 in UTC. POSIX counts zone offsets westward,
    // so "XYZ-3" is three hours ahead of UTC and the local date reads 03:00.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const char* oldZone = std::getenv("TZ");
    // The value is copied because the setenv below may invalidate the pointer that getenv gave.
    const std::string saved = oldZone ? oldZone : "";
    ::setenv("TZ", "XYZ-3", 1);
    ::tzset();
    std::string date;
    EXPECT_EQ(SYS_FileModificationDate(path.c_str(), date), 1);
    EXPECT_EQ(date, "19700101030000");
    // The old pointer is used just to tell whether TZ was set at all; if it was not, the variable
    // is removed rather than left empty.
    if (oldZone) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(SYS_FileModificationDate((root + "none").c_str(), date), 0);
}


namespace {

// Each kind of path a user can hand the program: only a regular file is
// opened, and nothing is ever waited on (opening a pipe without a writer,
// or for writing without a reader, would block for good).
TEST(UserFiles, OnlyARegularFileIsOpenedAndNoneIsWaitedOn)
{
    testing_support::TempDir dir;
    const std::string regular = dir.file("drawing.ke"), folder = dir.file("folder"), pipe = dir.file("pipe"),
                      link = dir.file("link.ke");
    std::ofstream(regular) << "data";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(regular, link);
    struct Case {
        std::string path;
        int flags;
        UserFileKind kind;
    };
    // A link is judged by the file it leads to, so it counts as regular. Folders and pipes are
    // tried for reading and for writing, since the flags must not change the verdict.
    const Case cases[] = {
        {regular, O_RDONLY, UserFileKind::Regular},
        {link, O_RDONLY, UserFileKind::Regular},
        {regular, O_WRONLY | O_APPEND, UserFileKind::Regular},
        {folder, O_RDONLY, UserFileKind::Folder},
        {folder, O_WRONLY, UserFileKind::Folder},
        {pipe, O_RDONLY, UserFileKind::Pipe},
        {pipe, O_WRONLY, UserFileKind::Pipe},
        {"/dev/zero", O_RDONLY, UserFileKind::Device},
        {"/dev/null", O_WRONLY, UserFileKind::Device},
        {dir.file("missing.ke"), O_RDONLY, UserFileKind::Missing},
    };
    for (const Case& c : cases) {
        // No case expects Other, so a call that leaves the kind unwritten fails the check.
        UserFileKind kind = UserFileKind::Other;
        const int fd = SYS_OpenRegularFile(c.path, c.flags, &kind);
        EXPECT_EQ(kind, c.kind) << c.path << " flags " << c.flags;
        EXPECT_EQ(fd >= 0, c.kind == UserFileKind::Regular) << c.path;
        if (fd >= 0) {
            // The descriptor blocks again, as callers expect of a file.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << c.path;
            ::close(fd);
        }
        // SYS_UserFileKind takes no open flags, so the cases opened for reading are enough to
        // compare it with the kind found on opening.
        if (c.flags == O_RDONLY) {
            EXPECT_EQ(SYS_UserFileKind(c.path), c.kind) << c.path;
        }
    }
    std::FILE* in = SYS_OpenRegularStream(regular, "r");
    ASSERT_NE(in, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 4u);
    std::fclose(in);
    UserFileKind kind = UserFileKind::Other;
    EXPECT_EQ(SYS_OpenRegularStream(pipe, "w", &kind), nullptr);
    EXPECT_EQ(kind, UserFileKind::Pipe);
}

} // namespace

// A write through a private file beside the target: the target is replaced
// only by a complete write, with the mode asked for; a failed write leaves
// the old file and no private file; a link at the name is replaced, and the
// file it named is left alone.
TEST(WriteBeside, OnlyACompleteWriteReplacesTheFile)
{
    using testing_support::readFile;
    testing_support::TempDir dir;
    const std::string target = dir.file("out.txt"), other = dir.file("other.txt");
    std::ofstream(target) << "old";
    // Builds a writer that puts the text into the private file and then reports the outcome the
    // test wants, so with false the bytes are written but the write counts as failed. It also
    // checks that the private file has a hidden name made from the target's name and the tag.
    const auto writing = [](const char* text, bool succeeds) {
        return [=](int fd, const std::string& written) {
            EXPECT_NE(written.find("/.out.txt.tag-"), std::string::npos) << written;
            return ::write(fd, text, std::strlen(text)) == static_cast<ssize_t>(std::strlen(text)) && succeeds;
        };
    };
    // "half" does reach the private file, so finding the old content afterwards shows that the
    // target is not touched before success.
    EXPECT_FALSE(SYS_WriteBeside(target, "tag", 0600, writing("half", false)));
    EXPECT_EQ(readFile(target), "old");
    EXPECT_TRUE(SYS_WriteBeside(target, "tag", 0640, writing("new", true)));
    EXPECT_EQ(readFile(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::ofstream(other) << "kept";
    fs::remove(target);
    // Writing through this link would overwrite "kept", so other.txt is read back after the call.
    fs::create_symlink(other, target);
    EXPECT_TRUE(SYS_WriteBeside(target, "tag", 0600, writing("new", true)));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readFile(other), "kept");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    // The two are the target, now a regular file, and other.txt; a leftover private file would
    // make it three.
    EXPECT_EQ(files, 2u) << "a private file was left behind";
    EXPECT_FALSE(SYS_WriteBeside(dir.file("missing/out.txt"), "tag", 0600, writing("x", true)));
}
