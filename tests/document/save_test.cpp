// Saving: the old file survives every failure, read-only files are refused
// without touching their permissions, and history survives a failed save.
#include "document/save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_commands_fixture.h"

namespace filecmd_testing {
namespace {

class FileCmdSave : public FileCommandTest {};

TEST_F(FileCmdSave, SaveWritesTheDocumentAndTheWindowTakesTheFile)
{
    addEntities({1, 2, 3});
    script.saveAs = specFor("Bracket.ke");
    current()->FileSpec.neverSaved = 1;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(script.saveDialogs, 1) << "a never-saved document asks where to save";
    EXPECT_EQ(readBytes(pathOf("Bracket.ke")), std::string(kMagic) + "\nE 1\nE 2\nE 3\nEND\n");
    EXPECT_EQ(current()->FileSpec.FullName(), pathOf("Bracket.ke"));
    EXPECT_EQ(current()->Changed, 0);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(FileCmdSave, AWriterFailingHalfWayLeavesTheOldFileByteIdenticalAndTheHistoryIntact)
{
    const std::string old = "the previous version\n";
    writeBytes(pathOf("Bracket.ke"), old);
    ownFile("Bracket.ke");
    FILE_Filing().ClearUndoOnSave = true;
    addEntities({4, 5, 6});
    const long undoCount = undo->UndoCount();
    script.writerFailAfter = 2;
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 0);
    EXPECT_EQ(readBytes(pathOf("Bracket.ke")), old);
    EXPECT_EQ(undo->UndoCount(), undoCount) << "a failed save must not clear the undo history";
    EXPECT_EQ(current()->Changed, 1);
    EXPECT_TRUE(noteContains(filecmd::text(3758))) << "the failure is reported";
    EXPECT_TRUE(noteContains("unchanged"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "Bracket.ke") << "partial file left: " << entry.path();
    EXPECT_EQ(globals->errorCode, 0) << "the error is reported once and cleared";
}

TEST_F(FileCmdSave, AFolderThatRefusesTheNewFileLeavesNothingChanged)
{
    // The folder of the target does not exist (a file stands where it
    // should be): the temporary file cannot be made.
    writeBytes(pathOf("notafolder"), "x");
    FileNameSpec spec = specFor("notafolder/Bracket.ke");
    addEntities({1});
    EXPECT_EQ(FILE_WriteTheFile(spec, kNativeBinaryType, kWriteSave), 0);
    EXPECT_EQ(readBytes(pathOf("notafolder")), "x");
    EXPECT_EQ(script.writes, 0);
    EXPECT_FALSE(script.notes.empty());
}

TEST_F(FileCmdSave, ASuccessfulSaveClearsTheHistoryOnlyWhenAsked)
{
    ownFile("Plate.ke");
    addEntities({1});
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(undo->UndoCount(), 1);
    FILE_Filing().ClearUndoOnSave = true;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(undo->UndoCount(), 0);
}

TEST_F(FileCmdSave, AReadOnlyFileIsRefusedAndItsPermissionsStay)
{
    const std::string old = "kept\n";
    writeBytes(pathOf("Locked.ke"), old);
    ::chmod(pathOf("Locked.ke").c_str(), 0444);
    ownFile("Locked.ke");
    addEntities({1});
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 0);
    EXPECT_EQ(readBytes(pathOf("Locked.ke")), old);
    struct stat st {};
    ASSERT_EQ(::stat(pathOf("Locked.ke").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the user's permissions were changed";
    EXPECT_EQ(script.writes, 0);
    EXPECT_TRUE(noteContains(filecmd::text(802)));
}

TEST_F(FileCmdSave, ReplacingAFileKeepsItsPermissionBits)
{
    writeBytes(pathOf("Shared.ke"), "old\n");
    ::chmod(pathOf("Shared.ke").c_str(), 0664);
    ownFile("Shared.ke");
    addEntities({1});
    FILE_Filing().NetFileSharing = true;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    struct stat st {};
    ASSERT_EQ(::stat(pathOf("Shared.ke").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u) << "a shared file keeps its group access";
    EXPECT_TRUE(FILE_IsLockedHere(pathOf("Shared.ke")));
    EXPECT_FALSE(FILE_IsLockedElsewhere(pathOf("Shared.ke")));
    FILE_UnlockFile(pathOf("Shared.ke"));
}

TEST_F(FileCmdSave, AVanishedFileIsSavedAgainOnlyWhenTheUserAgrees)
{
    ownFile("Gone.ke");
    addEntities({1});
    script.answer = false;
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 0);
    EXPECT_EQ(script.questions.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pathOf("Gone.ke")));
    script.answer = true;
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_TRUE(std::filesystem::exists(pathOf("Gone.ke")));
}

TEST_F(FileCmdSave, SaveSelectionWritesTheSelectedAndKeepsTheDocumentsName)
{
    ownFile("Whole.ke");
    addEntities({1, 2, 3});
    current()->Changed = 1;
    thelist->GetFirst()->Next()->Data()->m_flags.SetSelected(1);
    script.saveAs = specFor("Part.ke");
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSelection), 1);
    EXPECT_EQ(readBytes(pathOf("Part.ke")), std::string(kMagic) + "\nE 2\nEND\n");
    EXPECT_EQ(current()->FileSpec.name, "Whole.ke");
    EXPECT_EQ(current()->Changed, 1);
    EXPECT_EQ(thelist->GetFirst()->Data()->m_flags.selected, 0) << "the selection is given back";
}

TEST_F(FileCmdSave, CheckAndAddFileExtTestsARealSuffix)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"Quadr", "dr", "Quadr.dr"}, // contains "dr" and ends in 'r', yet has no extension
        {"Bracket.dr", "dr", "Bracket.dr"},
        {"Bracket.dr", ".dr", "Bracket.dr"},
        {"Bracket", ".ke", "Bracket.ke"},
        {"Bracket.ke.bak", "ke", "Bracket.ke.bak.ke"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(CheckAndAddFileExt(&name, c.ext), 1);
        EXPECT_EQ(name, c.expected) << c.name << " + " << c.ext;
    }
    EXPECT_EQ(CheckAndAddFileExt(nullptr, "dr"), 0);
}

TEST_F(FileCmdSave, ErrorCodesReportTheirTextsOnceAndAreCleared)
{
    const struct {
        short code;
        unsigned text;
    } cases[] = {{-100, 798}, {-45, 795}, {-43, 794}, {-41, 796}, {-39, 797}, {-34, 793}, {-7, 799}};
    for (const auto& c : cases) {
        globals->errorCode = c.code;
        EXPECT_EQ(fmgr_ReportError(0), filecmd::text(c.text)) << c.code;
        EXPECT_FALSE(filecmd::text(c.text).empty()) << c.text;
        EXPECT_EQ(globals->errorCode, 0);
    }
    EXPECT_EQ(fmgr_ReportError(1), "");
    EXPECT_TRUE(script.notes.empty());
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

TEST_F(FileCmdSave, ASiblingNamedLikeTheOldFileSurvivesTheSave)
{
    // Moving the old file aside as "name" + a letter once overwrote a file
    // already called that.
    writeBytes(pathOf("Bracket.keA"), "someone else's\n");
    writeBytes(pathOf("Bracket.ke"), "old\n");
    ownFile("Bracket.ke");
    addEntities({1});
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(readBytes(pathOf("Bracket.keA")), "someone else's\n");
    EXPECT_EQ(readBytes(pathOf("Bracket.ke")), std::string(kMagic) + "\nE 1\nEND\n");
}

TEST_F(FileCmdSave, AnExportTypeWithoutItsWriterReportsFailureNotSuccess)
{
    addEntities({1});
    FileNameSpec spec = specFor("Model.stl");
    EXPECT_EQ(FILE_WriteTheFile(spec, 5, kWriteSaveAs), 0);
    EXPECT_FALSE(std::filesystem::exists(pathOf("Model.stl")));
    EXPECT_FALSE(script.notes.empty());
    EXPECT_EQ(FILE_Export(), 0);
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

TEST_F(FileCmdSave, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink)
{
    std::filesystem::create_directories(folder / "real");
    writeBytes((folder / "real" / "Part.ke").string(), "old\n");
    std::filesystem::create_symlink(folder / "real" / "Part.ke", folder / "Part.ke");
    ownFile("Part.ke");
    addEntities({3});
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Part.ke"));
    EXPECT_EQ(readBytes((folder / "real" / "Part.ke").string()), std::string(kMagic) + "\nE 3\nEND\n");
}

TEST_F(FileCmdSave, ANameOfTheLongestLengthCanBeSaved)
{
    const std::string name = std::string(252, 'n') + ".ke";
    ownFile(name);
    addEntities({1});
    script.answer = true;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1) << (script.notes.empty() ? "" : script.notes[0].first);
    EXPECT_EQ(readBytes(pathOf(name)), std::string(kMagic) + "\nE 1\nEND\n");
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

// The temporary files killed saves leave beside their target: the next save
// of the same target removes those whose writer is gone, and nothing else.
TEST_F(FileCmdSave, TheNextSaveRemovesTheTemporaryFilesOfKilledSavesAndNothingElse)
{
    writeBytes(pathOf("Bracket.ke"), "old\n");
    ownFile("Bracket.ke");
    addEntities({1});
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {".Bracket.ke.saving-a1B2c3", true},   // a killed save of this target
        {".Bracket.ke.saving-ZZZZZZ", true},
        {".Bracket.ke.saving-a1B2c", false},   // not six letters
        {".Bracket.ke.saving-a1B2c3d", false},
        {".Bracket.ke.saving-a1_2c3", false},
        {"Bracket.ke.saving-a1B2c3", false},   // not hidden
        {".Other.ke.saving-a1B2c3", false},    // another target's
        {".Bracket.ke.saved-a1B2c3", false},
        {".Bracket.ke", false},
    };
    for (const Entry& e : entries) writeBytes(pathOf(e.name), "part of a document\n");
    // A save still being written by a live writer holds its lock.
    const std::string live = pathOf(".Bracket.ke.saving-L1vE00");
    writeBytes(live, "being written\n");
    const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    // A link named like one points at a file that is not ours to remove.
    writeBytes(pathOf("elsewhere"), "keep\n");
    std::filesystem::create_symlink(pathOf("elsewhere"), pathOf(".Bracket.ke.saving-L1nk00"));
    // A folder of that name is not a file.
    std::filesystem::create_directory(pathOf(".Bracket.ke.saving-F0lder"));

    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    for (const Entry& e : entries)
        EXPECT_EQ(std::filesystem::exists(pathOf(e.name)), !e.removed) << e.name;
    EXPECT_TRUE(std::filesystem::exists(live)) << "the file of a live writer was removed";
    EXPECT_TRUE(std::filesystem::is_symlink(pathOf(".Bracket.ke.saving-L1nk00")));
    EXPECT_EQ(readBytes(pathOf("elsewhere")), "keep\n");
    EXPECT_TRUE(std::filesystem::is_directory(pathOf(".Bracket.ke.saving-F0lder")));
    EXPECT_EQ(readBytes(pathOf("Bracket.ke")), std::string(kMagic) + "\nE 1\nEND\n");
    ::close(writer);
    // Once its writer is gone, the next save takes it too.
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
}

TEST_F(FileCmdSave, AWriteHoldsTheLockOfItsTemporaryFileWhileItWrites)
{
    writeBytes(pathOf("Bracket.ke"), "old\n");
    ownFile("Bracket.ke");
    addEntities({1, 2});
    // The writer looks at the folder half-way through: its own temporary
    // file is there and locked, so no other save may take it.
    static std::string seen;
    static std::filesystem::path where;
    seen.clear();
    where = folder;
    FILECMD_Hooks().writeDocument = [](FileStream file, char kind, bool selectedOnly) {
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".Bracket.ke.saving-", 0) != 0) continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            seen = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? "unlocked" : "locked";
            ::close(fd);
            // Another save of the same target meanwhile leaves it alone.
            FILE_RemoveAbandonedSaves(where.string() + "/", "Bracket.ke");
            if (!std::filesystem::exists(entry.path())) seen += ", removed";
        }
        return writeDoc(file, kind, selectedOnly);
    };
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(seen, "locked");
}

TEST_F(FileCmdSave, AFolderAPipeOrADeviceIsNeverReplacedByADocument)
{
    std::filesystem::create_directory(pathOf("Folder.ke"));
    ASSERT_EQ(::mkfifo(pathOf("Pipe.ke").c_str(), 0600), 0);
    addEntities({1});
    const std::pair<const char*, const char*> targets[] = {{"Folder.ke", "is a folder"}, {"Pipe.ke", "is a named pipe"}};
    for (const auto& [name, says] : targets) {
        script.notes.clear();
        script.saveAs = specFor(name);
        // A blocking open of the pipe (to see whether it is locked) would
        // never return from here.
        EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSaveAs), 0) << name;
        EXPECT_TRUE(noteContains(says)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(pathOf("Folder.ke")));
    struct stat st {};
    ASSERT_EQ(::stat(pathOf("Pipe.ke").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

}  // namespace
}  // namespace filecmd_testing
