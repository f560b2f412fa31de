// Saving: the old file survives every failure, read-only files are refused
// without touching their permissions, and history survives a failed save.
#include "document/save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

// Runs `work` in a child process that kills itself with SIGKILL inside it;
// true when the child died by that signal.
bool diesBySigkill(const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(3);  // the work returned: the kill never came
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The names in `folder` that start with `prefix`.
std::vector<std::string> namesStartingWith(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(FileCmdSave, TheNextStartRemovesWhatKilledSavesLeftAndNothingItDidNotMake)
{
    const std::string old = "the previous version\n";
    writeBytes(pathOf("Bracket.ke"), old);
    addEntities({1, 2});
    // A save and an export killed while they write.
    ASSERT_TRUE(diesBySigkill([&] {
        FILECMD_Hooks().writeDocument = [](FileStream file, char kind, bool selectedOnly) {
            writeDoc(file, kind, selectedOnly);
            ::raise(SIGKILL);
            return true;
        };
        FILE_WriteDocumentSafely(pathOf("Bracket.ke"), 2, false);
    }));
    ASSERT_TRUE(diesBySigkill([&] {
        FILE_WriteThroughTemporary(pathOf("Bracket.stl"), [](const std::string& temp) {
            writeBytes(temp, "solid half\n");
            ::raise(SIGKILL);
            return true;
        });
    }));
    ASSERT_EQ(namesStartingWith(folder, ".Bracket.ke.saving-").size(), 1u);
    ASSERT_EQ(namesStartingWith(folder, ".Bracket.stl.export-").size(), 1u);

    // Notes that name files the program did not make, or not as it left
    // them: a note of ours is "<path>\n" and, once the file is made,
    // "<device> <inode>\n".
    const std::filesystem::path notes = dataHome / "kestro" / "saving";
    ASSERT_TRUE(std::filesystem::is_directory(notes));
    auto inodeLine = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return std::to_string((unsigned long long)st.st_dev) + " " + std::to_string((unsigned long long)st.st_ino) +
               "\n";
    };
    struct Stranger {
        const char* name;   // the file in the folder
        const char* bytes;  // its content (nullptr: a link to "Plate.ke")
        int note;           // 0 none, 1 with its inode, 2 with another inode, 3 without an inode
        bool removed;
    };
    writeBytes(pathOf("Plate.ke"), "a document\n");
    const Stranger strangers[] = {
        {".Plate.ke.saving-AAAAAA", "replaced since\n", 2, false},
        {".Plate.ke.saving-BBBBBB", "written by someone\n", 3, false},
        {"Plate.ke", nullptr, 1, false},  // not named as a temporary file
        {".Plate.ke.saving-CCCCCC", nullptr, 1, false},
        {".Plate.ke.saving-EEEEEE", "no note\n", 0, false},
        {".Plate.ke.saving-FFFFFF", "", 3, true},  // made, killed before its inode was noted
    };
    int noteNumber = 0;
    for (const Stranger& s : strangers) {
        if (s.bytes == nullptr && std::string(s.name) != "Plate.ke")
            std::filesystem::create_symlink(pathOf("Plate.ke"), pathOf(s.name));
        else if (s.bytes != nullptr)
            writeBytes(pathOf(s.name), s.bytes);
        if (s.note == 0) continue;
        std::string text = pathOf(s.name) + "\n";
        if (s.note == 1) text += inodeLine(pathOf(s.name));
        if (s.note == 2) text += inodeLine(pathOf("Plate.ke"));
        writeBytes((notes / ("note-strng" + std::to_string(noteNumber++))).string(), text);
    }
    // A save still running (its note locked) keeps its file, and its note.
    writeBytes(pathOf(".Plate.ke.saving-DDDDDD"), "being written\n");
    const std::string liveNote = (notes / "note-live00").string();
    writeBytes(liveNote, pathOf(".Plate.ke.saving-DDDDDD") + "\n" + inodeLine(pathOf(".Plate.ke.saving-DDDDDD")));
    const int writer = ::open(liveNote.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    // Damaged notes are dropped and name nothing.
    writeBytes((notes / "note-bad000").string(), "relative/.Plate.ke.saving-EEEEEE\n");
    writeBytes((notes / "note-bad001").string(), pathOf(".Plate.ke.saving-EEEEEE") + "\nnot numbers\n");

    EXPECT_EQ(FILE_RemoveSavesOfEndedRuns(), 3);
    EXPECT_TRUE(namesStartingWith(folder, ".Bracket.").empty()) << "a killed save's temporary file is left";
    EXPECT_EQ(readBytes(pathOf("Bracket.ke")), old);
    for (const Stranger& s : strangers)
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(pathOf(s.name))), !s.removed) << s.name;
    EXPECT_EQ(readBytes(pathOf("Plate.ke")), "a document\n");
    EXPECT_EQ(readBytes(pathOf(".Plate.ke.saving-DDDDDD")), "being written\n");
    EXPECT_EQ(namesStartingWith(notes, "note-"), std::vector<std::string>{"note-live00"});
    ::close(writer);
    // Once that writer is gone too, the next start takes its file.
    EXPECT_EQ(FILE_RemoveSavesOfEndedRuns(), 1);
    EXPECT_FALSE(std::filesystem::exists(pathOf(".Plate.ke.saving-DDDDDD")));
    EXPECT_TRUE(namesStartingWith(notes, "note-").empty());
}

TEST_F(FileCmdSave, ASaveOrExportThatEndsLeavesNoNote)
{
    addEntities({1});
    ASSERT_TRUE(FILE_WriteDocumentSafely(pathOf("Bracket.ke"), 2, false));
    script.writerFailAfter = 0;
    EXPECT_FALSE(FILE_WriteDocumentSafely(pathOf("Bracket.ke"), 2, false));
    ASSERT_TRUE(FILE_WriteThroughTemporary(pathOf("Bracket.stl"), [](const std::string& temp) {
        writeBytes(temp, "solid\n");
        return true;
    }));
    EXPECT_FALSE(FILE_WriteThroughTemporary(pathOf("Bracket.igs"), [](const std::string&) { return false; }));
    EXPECT_TRUE(namesStartingWith(dataHome / "kestro" / "saving", "note-").empty());
    EXPECT_EQ(FILE_RemoveSavesOfEndedRuns(), 0);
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
