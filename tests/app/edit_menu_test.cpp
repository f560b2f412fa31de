// The Edit menu: undo and redo, select all on the drawing's objects, the
// selectable-points switch, items whose services are still to come, and the
// exchange buffer with the 2D product in the user's own folder.
#include "app/edit_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/file_menu_fixture.h"
#include "base/app_folders.h"
#include "document/undo.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"
#include "exchange/legacy_views.h"
#include "exchange/legacy_write.h"
#include "exchange/native_filters.h"
#include "input/selection.h"

namespace {

using filemenu_testing::FileCmdMenuTest;

// Each test gets a selection object and one open drawing on top of the base fixture. The static
// helpers build paths in the user's data folder, read a path's mode and serve as the writer
// callback for the buffer tests.
class FileCmdEditMenuTest : public FileCmdMenuTest {
protected:
    void SetUp() override
    {
        FileCmdMenuTest::SetUp();
        useInstallation(false);
        // The fixture owns this global selection: it is made anew for each test, and TearDown
        // deletes it and sets it to null, so no test sees the marks or a dangling pointer of the
        // one before.
        gSelect = new SelectClass();
        WINDOW_AddDrawing(0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // current drawing without checking it again.
        ASSERT_NE(current(), nullptr);
    }
    void TearDown() override
    {
        delete gSelect;
        gSelect = nullptr;
        FileCmdMenuTest::TearDown();
    }
    // The rest is appended without a separator, so the user directory has to end with a slash;
    // data("") is the directory itself.
    static std::string data(const std::string& rest) { return std::string(SYS_GetCurrentUserDirectory()) + rest; }
    // Uses lstat, so a symbolic link reports its own mode and not its target's. The result holds
    // the file type bits too, which is why callers mask it with 0777; a path that cannot be
    // examined gives 0.
    static mode_t modeOf(const std::string& path)
    {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }
    // Has the arguments a buffer writer receives, text aside; the error string stays unnamed
    // because this writer never fills it.
    static bool writeText(const std::string& text, const std::string& path, std::string*)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return bool(out);
    }
};

TEST_F(FileCmdEditMenuTest, UndoAndRedoTakeTheLastCommandBackAndEndTheTool)
{
    addPoints({1, 2});
    ASSERT_EQ(liveEntities(), 2);
    menu_Edit(1);
    // Both points go with a single undo, so addPoints counts as one command.
    EXPECT_EQ(liveEntities(), 0);
    EXPECT_EQ(NewOption, 1);
    // Cleared so that the check after the redo proves that redo sets it itself, and not that undo
    // left it at 1.
    NewOption = 0;
    menu_Edit(2);
    EXPECT_EQ(liveEntities(), 2);
    EXPECT_EQ(NewOption, 1);
}

TEST_F(FileCmdEditMenuTest, SelectAllSelectsEveryObjectOfTheDrawing)
{
    addPoints({1, 2, 3});
    menu_Edit(11);
    EXPECT_EQ(gSelect->Count(), 3);
    // The count alone could come from the selection's own bookkeeping; this checks the mark on
    // each object in the drawing's list as well.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        EXPECT_NE(el->Data()->m_flags.selected, 0);
}

TEST_F(FileCmdEditMenuTest, SelectablePointsTwiceLeavesTheSwitchAndItsMarkAsTheyWere)
{
    qozMenu* edit = useMenuBar(130, {11, 12, 13});
    qozMenuItem* item = edit->FindItem(MENU_CommandNumber(130, 13));
    // The starting state is remembered, not assumed, so the test holds whichever way the switch
    // stands at first.
    const short before = gSelect->SelectablePts();
    menu_Edit(13);
    EXPECT_NE(gSelect->SelectablePts(), before);
    // Both sides are reduced to true or false before comparing, since only on or off matters and
    // not which nonzero value stands for on.
    EXPECT_EQ(item->IsChecked() != 0, gSelect->SelectablePts() != 0);
    menu_Edit(13);
    EXPECT_EQ(gSelect->SelectablePts(), before);
    EXPECT_EQ(item->IsChecked() != 0, before != 0);
}

// The exchange items wait for their service: they
// are not offered and do nothing; the numbers without a row do nothing
// either. (Cut, Copy, Copy Pict and Paste are tried in the clipboard tests.)
TEST_F(FileCmdEditMenuTest, ItemsWithoutTheirServicesAreNotOfferedAndDoNothing)
{
    addPoints({1, 2});
    // With objects selected, an empty selection cannot be the reason why item 8, the copy to the
    // buffer, is refused below.
    menu_Edit(11);
    for (short item : {8, 9}) EXPECT_FALSE(EDITMENU_ItemAvailable(item)) << item;
    for (short item : {1, 2, 4, 5, 6, 7, 11, 12, 13, 15, 16, 17, 18, 19, 21, 23, 25})
        EXPECT_TRUE(EDITMENU_ItemAvailable(item)) << item;
    for (short item : {3, 8, 9, 10, 14, 20, 22, 24}) {
        // Cleared on every pass, so an item that sets it is caught under its own number.
        NewOption = 0;
        menu_Edit(item);
        EXPECT_EQ(NewOption, 0) << item;
        EXPECT_EQ(liveEntities(), 2) << item;
    }
    EXPECT_FALSE(std::filesystem::exists(FILE_ExchangeBufferPath())) << "nothing wrote the buffer";
}

// The 2D product's buffer: a legacy drawing of two lines, pasted through
// the legacy filter as one command that undo takes back whole.
TEST_F(FileCmdEditMenuTest, PasteFromTessoranMergesTheBufferAsOneUndoableCommand)
{
    std::string why;
    ASSERT_TRUE(EDITMENU_PrepareBufferFolder(&why)) << why;
    SARNIX_InstallReader();
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    const std::string path = FILE_ExchangeBufferPath();
    io_buf* w = nullptr;
    ASSERT_EQ(ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite), 1);
    ioVersion(w, kClassFile, 12);
    char* title = const_cast<char*>("buffer");
    srTitleIO2(&title, w);
    int16_t words[4] = {};
    ioFormat(w, "4s", words);
    int32_t zero = 0, one = 1, two = 2;
    ioFormat(w, "i i i", &zero, &zero, &one);
    char* model = const_cast<char*>("Model 1");
    srTitleIO2(&model, w);
    ioFormat(w, "i", &zero);
    srWPIOList(w, 1);
    ioFormat(w, "i", &two);
    // Gives one line at y = 0 and one at y = 1, both ending at x = 2. These two records are the
    // objects the paste has to add.
    for (double y : {0.0, 1.0}) {
        line r;
        r.hdr.colour = 1;
        r.start[1] = r.end[1] = y;
        r.end[0] = 2;
        SARNIX_WriteRecord(w, kClassLine, &r, lineIO);
    }
    ioFormat(w, "i", &zero);
    // The buffer must be closed before the paste reads it, or buffered records might not have
    // reached the file.
    ASSERT_EQ(ioClose(w), 1);
    SARNIX_InstallReader();
    // Installing the reader is not enough to offer the item: it becomes available once the read
    // hook is set below.
    EXPECT_FALSE(EDITMENU_ItemAvailable(9)) << "no reader yet";
    EXCH_SarnixHooks().read = [](FileNameSpec& spec, qozSRXFilterC& filter) { return SARNIX_Read(spec, &filter); };
    EXPECT_TRUE(EDITMENU_ItemAvailable(9));
    // One object of the drawing's own tells the paste from the rest: 1 + 2 pasted lines = 3, and
    // one undo must return to 1, not to 0.
    addPoints({5});
    menu_Edit(9);
    EXPECT_EQ(liveEntities(), 3);
    UNDO_UndoCmd(0);
    EXPECT_EQ(liveEntities(), 1) << "the paste is one command";
    // The hook tables outlive the test. They go back to their defaults because other tests in this
    // process expect items 8 and 9 to be unavailable.
    EXCH_SarnixHooks() = SarnixHooks{};
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    SARNIX_RecordHooks() = SarnixRecordHooks{};
}

// Copy to Tessoran writes the selection alone into the buffer; Paste from
// Tessoran brings the same objects back.
TEST_F(FileCmdEditMenuTest, CopyToTessoranThenPasteBringsBackTheSelection)
{
    EXCH_SarnixHooks().read = [](FileNameSpec& spec, qozSRXFilterC& filter) { return SARNIX_Read(spec, &filter); };
    // The read hook is already set here, so this also shows that reading alone does not enable the
    // copy.
    EXPECT_FALSE(EDITMENU_ItemAvailable(8)) << "no writer yet";
    EXCH_SarnixHooks().write = [](FileNameSpec& spec, short mode, qozFileFilterC& filter, short draft) {
        return SARNIX_Write(spec, mode, &filter, draft);
    };
    EXPECT_TRUE(EDITMENU_ItemAvailable(8));
    addPoints({3, 5, 7});
    std::vector<EntData*> points;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) points.push_back(el->Data());
    ASSERT_EQ(points.size(), 3u);
    // Marks the points at x = 3 and x = 7 and leaves out the middle one at 5, so a copy of the
    // whole drawing would show up in the result.
    points[0]->m_flags.selected = points[2]->m_flags.selected = 1;
    menu_Edit(8);
    ASSERT_TRUE(std::filesystem::exists(FILE_ExchangeBufferPath()));
    for (EntData* p : points) p->m_flags.selected = 0;
    EXPECT_EQ(liveEntities(), 3) << "the copy leaves the drawing as it was";
    // The originals are only flagged as deleted and stay in the list, so the loop below skips
    // flagged objects and collects just what the paste added.
    for (EntData* p : points) p->m_flags.deleted = 1;
    menu_Edit(9);
    std::vector<double> xs;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.deleted == 0) xs.push_back(el->Data()->GetPts(0).x);
    // The comparison is exact, in order and in value: 5 was not copied, and the coordinates came
    // through the file unchanged.
    EXPECT_EQ(xs, (std::vector<double>{3, 7}));
    EXCH_SarnixHooks() = SarnixHooks{};
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    SARNIX_RecordHooks() = SarnixRecordHooks{};
}

TEST_F(FileCmdEditMenuTest, BufferLivesInTheUsersOwnFolder)
{
    EXPECT_EQ(FILE_ExchangeBufferPath(), data("Tovrel-Sarnix/bufferio.qk6"));
    FileNameSpec spec;
    GetBufferFilePath(&spec);
    EXPECT_EQ(spec.FullName(), FILE_ExchangeBufferPath());
}

// On a fresh system neither the data folder nor the buffer's folder exists:
// both are made, private to the user.
TEST_F(FileCmdEditMenuTest, MissingBufferFolderIsMadePrivate)
{
    // Removes the parent as well, so the call has to create both levels.
    std::filesystem::remove_all(folder / "data");
    std::string why;
    ASSERT_TRUE(EDITMENU_PrepareBufferFolder(&why)) << why;
    EXPECT_EQ(modeOf(data("Tovrel-Sarnix")) & 0777, 0700u);
    // A folder open to others is closed again.
    ::chmod(data("Tovrel-Sarnix").c_str(), 0777);
    // The folder exists this time, so success alone proves little; the mode has to come back from
    // 0777 to 0700.
    ASSERT_TRUE(EDITMENU_PrepareBufferFolder(&why)) << why;
    EXPECT_EQ(modeOf(data("Tovrel-Sarnix")) & 0777, 0700u);
}

TEST_F(FileCmdEditMenuTest, LinkedBufferFolderIsRefused)
{
    std::filesystem::create_directories(data(""));
    std::filesystem::create_directories(folder / "elsewhere");
    // The link leads to a real, writable folder, so a check that followed it would find nothing to
    // object to.
    std::filesystem::create_directory_symlink(folder / "elsewhere", data("Tovrel-Sarnix"));
    std::string why;
    EXPECT_FALSE(EDITMENU_PrepareBufferFolder(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(EDITMENU_WriteBuffer([](const std::string& p, std::string* w) { return writeText("x", p, w); }, &why));
    // The writer would have left a file here had it been run on a path through the link.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
}

// The buffer is replaced whole or not at all.
TEST_F(FileCmdEditMenuTest, BufferIsReplacedOnlyByAWholeWrite)
{
    std::string why;
    ASSERT_TRUE(EDITMENU_WriteBuffer([](const std::string& p, std::string* w) { return writeText("first", p, w); },
                                     &why))
        << why;
    EXPECT_EQ(readBytes(FILE_ExchangeBufferPath()), "first");
    EXPECT_FALSE(EDITMENU_WriteBuffer(
        [](const std::string& p, std::string* w) {
            // Leaves partial content at the path it was given and then reports failure. The buffer
            // still reads "first" afterwards, so that path is not the buffer itself.
            writeText("half", p, w);
            *w = "disk full";
            return false;
        },
        &why));
    EXPECT_EQ(why, "disk full");
    EXPECT_EQ(readBytes(FILE_ExchangeBufferPath()), "first");
    // No temporary file is left behind.
    int files = 0;
    // Counts every entry in the folder: the buffer makes 1, and a leftover from either write would
    // make it 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data("Tovrel-Sarnix"))) ++files;
    EXPECT_EQ(files, 1);
}

// A failed copy to the 2D product is told, never silent.
TEST_F(FileCmdEditMenuTest, FailedCopyToTheExchangeBufferIsReported)
{
    // No write hook is set in this test, so the copy has nothing to write with and returns 0.
    EXPECT_EQ(Copy_To_Tessoran(), 0);
    ASSERT_EQ(script.notes.size(), 1u);
    EXPECT_FALSE(script.notes[0].first.empty());
    // The folder was made for it all the same.
    EXPECT_TRUE(std::filesystem::is_directory(data("Tovrel-Sarnix")));
}

// Paste is enabled by the user's own buffer, not by a folder of all users.
TEST_F(FileCmdEditMenuTest, BufferExistsOnlyAsTheUsersRegularFile)
{
    EXPECT_FALSE(FILE_ExchangeBufferExists());
    const char* old = std::getenv("XDG_DATA_DIRS");
    // Copied before setenv runs, because changing the environment may invalidate the pointer
    // getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_DIRS", (folder / "shared").c_str(), 1);
    std::filesystem::create_directories(std::string(SYS_GetAllUsersDirectory()) + "Tovrel-Sarnix/Tessoran");
    // A variable that was unset is unset again, not left empty; the old pointer is only compared
    // with null here.
    if (old != nullptr) ::setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_DIRS");
    EXPECT_FALSE(FILE_ExchangeBufferExists());
    std::string why;
    ASSERT_TRUE(EDITMENU_PrepareBufferFolder(&why));
    std::filesystem::create_directory(FILE_ExchangeBufferPath());
    EXPECT_FALSE(FILE_ExchangeBufferExists()) << "a folder is no buffer";
    // Each case occupies the same path, so the one before has to be removed first.
    std::filesystem::remove(FILE_ExchangeBufferPath());
    std::ofstream(pathOf("target")) << "x";
    // The target is an existing regular file, so a test that followed the link would wrongly
    // answer yes.
    std::filesystem::create_symlink(pathOf("target"), FILE_ExchangeBufferPath());
    EXPECT_FALSE(FILE_ExchangeBufferExists()) << "a link is no buffer";
    std::filesystem::remove(FILE_ExchangeBufferPath());
    std::ofstream(FILE_ExchangeBufferPath()) << "x";
    EXPECT_TRUE(FILE_ExchangeBufferExists());
}

// Another program writes the buffer: what is read must be the user's own
// regular file, never a link, a pipe or something huge.
TEST_F(FileCmdEditMenuTest, BufferReaderRefusesWhatIsNotAPlainFileOfTheUser)
{
    std::string bytes, why;
    EXPECT_FALSE(EDITMENU_ReadBuffer(&bytes, &why)) << "no folder";
    ASSERT_TRUE(EDITMENU_PrepareBufferFolder(&why));
    EXPECT_FALSE(EDITMENU_ReadBuffer(&bytes, &why)) << "no buffer";
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that simply
    // opened it would hang here instead of failing.
    ASSERT_EQ(::mkfifo(FILE_ExchangeBufferPath().c_str(), 0600), 0);
    EXPECT_FALSE(EDITMENU_ReadBuffer(&bytes, &why)) << "a pipe is never opened";
    std::filesystem::remove(FILE_ExchangeBufferPath());
    std::ofstream(pathOf("secret")) << "secret";
    std::filesystem::create_symlink(pathOf("secret"), FILE_ExchangeBufferPath());
    EXPECT_FALSE(EDITMENU_ReadBuffer(&bytes, &why));
    // The link's target has readable content, so the empty string shows that none of it was taken
    // over.
    EXPECT_TRUE(bytes.empty());
    std::filesystem::remove(FILE_ExchangeBufferPath());
    {
        // The inner block closes the stream, so the file has its full size before it is read.
        std::ofstream big(FILE_ExchangeBufferPath(), std::ios::binary);
        // Seeking past the end and writing one byte gives the size without writing the content: 64
        // << 20 is 67108864, the byte lands at offset 67108865, and the file is 67108866 bytes
        // long.
        big.seekp((64 << 20) + 1);
        big << 'x';
    }
    EXPECT_FALSE(EDITMENU_ReadBuffer(&bytes, &why)) << "too large";
    // Truncating replaces the oversized content at the same path, so the reader now meets a small
    // regular file and must accept it.
    std::ofstream(FILE_ExchangeBufferPath(), std::ios::binary | std::ios::trunc) << "drawing";
    ASSERT_TRUE(EDITMENU_ReadBuffer(&bytes, &why)) << why;
    EXPECT_EQ(bytes, "drawing");
}

}  // namespace
