// The file commands over the program's own native writer and reader: a
// saved document opens again, and a cut-off copy is refused without
// changing anything.
#include "document/file_commands.h"

#include <fcntl.h>
#include <sys/file.h>

#include "base/upcalls.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "display/view_hooks.h"
#include "entities/core/construction_plane.h"
#include "platform/platform_hooks.h"
#include "platform/printing.h"
#include "entities/curves/point.h"
#include "file_commands_fixture.h"

namespace filecmd_testing {
namespace {

// Runs the save, open, Finder open and revert commands on real files and checks what each leaves
// behind in the window count, the entity list and the captured messages. The first fixture puts
// the native reader and writer behind the commands and sends message boxes to the script's notes.
// The second runs without that setup, for the hook slots and for a file locked through flock. The
// tests share the current window's entity list, undo list and file name, so a refusal is judged by
// comparing these with their values before the call.
class FileCmdNative : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        POINT_InstallKind();
        // The real writer, reader and document streams.
        FILECMD_InstallDocumentIO();
        // Kept before the override below, so that TearDown can put the whole table back.
        m_upcalls = BASE_Upcalls();
        // The lambda captures nothing and so reaches the test's script through gScript. A null
        // title becomes an empty string, because a std::string must not be built from a null
        // pointer.
        BASE_Upcalls().messageBox = [](const char* text, const char* title, short) {
            gScript->notes.emplace_back(text, title ? title : "");
            return short{1};
        };
    }
    void TearDown() override
    {
        BASE_Upcalls() = m_upcalls;
        FileCommandTest::TearDown();
    }
    BaseUpcalls m_upcalls;
    static long liveCount()
    {
        // An entity marked as deleted can still be in the list, so the flag is tested instead of
        // taking the list's length.
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) ++n;
        return n;
    }
};

TEST_F(FileCmdNative, ASavedDocumentOpensAgainAndACutCopyIsRefused)
{
    ASSERT_EQ(undo->InitList("Points", 1), 1);
    for (int i = 0; i < 50; ++i) {
        // Point i lies at (i, 2i, 0.5), so the last one, i = 49, has y = 98. The final check reads
        // that value back.
        Pt3D p(i, 2.0 * i, 0.5);
        auto* e = new PointClass(p);
        thelist->Insert(e);
        undo->RemoveEnt(e, 0);
    }
    undo->CloseList();
    script.saveAs = specFor("Points.ke");
    current()->FileSpec.neverSaved = 1;
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSaveAs), 1) << (script.notes.empty() ? "" : script.notes[0].first);
    const std::string whole = readBytes(pathOf("Points.ke"));
    // Makes sure that half of the file is still a real piece of a document and not an empty file.
    ASSERT_GT(whole.size(), 50u);
    writeBytes(pathOf("Cut.ke"), whole.substr(0, whole.size() / 2));

    // A second window holds the cut copy's attempt: nothing may change.
    const short windows = gWinCount;
    FileNameSpec cut = specFor("Cut.ke");
    EXPECT_EQ(FILE_ReadExplicit(cut, kNativeBinaryType, kOpenMode), 0);
    // This has to be an ASSERT, since the next line reads notes[0].
    ASSERT_EQ(script.notes.size(), 1u) << "one clear message";
    EXPECT_TRUE(noteContains(filecmd::text(3766))) << script.notes[0].first;
    EXPECT_EQ(gWinCount, windows);
    EXPECT_EQ(liveCount(), 50);
    EXPECT_EQ(current()->FileSpec.name, "Points.ke");

    FileNameSpec spec = specFor("Points.ke");
    // The first document still holds its 50 points. The count below would be 50 in either
    // document, so the window count is what shows that a second one was opened.
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    EXPECT_EQ(gWinCount, windows + 1) << "a document that holds entities opens in a new window";
    EXPECT_EQ(liveCount(), 50);
    EXPECT_EQ(thelist->GetLastData()->GetPts(0).y, 98.0);
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

class FileCmdInstall : public FileCommandTest {};

TEST_F(FileCmdInstall, InstallFillsTheSlotsThatNameTheFileCommands)
{
    // The slots are emptied first, so a filled one afterwards can only come from
    // FILECMD_InstallHooks.
    WINDOW_Hooks() = WindowHooks{};
    PLATFORM_Hooks() = PlatformHooks{};
    PLATFORM_PrintHooks() = PlatformPrintHooks{};
    VIEW_Hooks().exportFlavor = nullptr;
    CP_Hooks().exportFlavor = nullptr;
    FILECMD_InstallHooks();
    EXPECT_NE(WINDOW_Hooks().fileClose, nullptr);
    EXPECT_NE(WINDOW_Hooks().checkAutoSave, nullptr);
    EXPECT_NE(WINDOW_Hooks().decrCommandCount, nullptr);
    EXPECT_NE(PLATFORM_Hooks().openDocument, nullptr);
    // The slots called further down are checked with ASSERT, because a call through a null pointer
    // would crash the test program.
    ASSERT_NE(PLATFORM_PrintHooks().documentName, nullptr);
    ASSERT_NE(VIEW_Hooks().exportFlavor, nullptr);
    ASSERT_NE(CP_Hooks().exportFlavor, nullptr);
    EXPECT_NE(FILECMD_Hooks().writeDocument, nullptr);
    EXPECT_NE(FILECMD_Hooks().readDocument, nullptr);
    EXPECT_EQ(VIEW_Hooks().exportFlavor(), 10);
    ownFile("Named.ke");
    EXPECT_STREQ(PLATFORM_PrintHooks().documentName(), "Named.ke");
    // The tables are global and outlive the test, so these slots are emptied again.
    PLATFORM_Hooks() = PlatformHooks{};
    PLATFORM_PrintHooks() = PlatformPrintHooks{};
    VIEW_Hooks().exportFlavor = nullptr;
    CP_Hooks().exportFlavor = nullptr;
}

TEST_F(FileCmdInstall, AFileLockedByAnotherSessionIsNeitherSavedOverNorOpenedWithoutAsking)
{
    writeBytes(pathOf("Shared.ke"), std::string(kMagic) + "\nE 1\nEND\n");
    // Another session's lock: its own open file description.
    const int other = ::open(pathOf("Shared.ke").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // An flock lock belongs to the open file description, so this second open conflicts with the
    // program's own even within one process. LOCK_NB makes a failure show at once instead of
    // hanging.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(FILE_IsLockedElsewhere(pathOf("Shared.ke")));
    // The answer to the one question is no, so the read returns 0.
    script.answer = false;
    FileNameSpec spec = specFor("Shared.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_EQ(script.questions.size(), 1u);
    ownFile("Shared.ke");
    addEntities({2});
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 0);
    EXPECT_EQ(readBytes(pathOf("Shared.ke")), std::string(kMagic) + "\nE 1\nEND\n");
    EXPECT_TRUE(noteContains(filecmd::text(810)));
    ::close(other);
    // Closing the only descriptor released the lock, and the same save that was refused above now
    // succeeds.
    EXPECT_FALSE(FILE_IsLockedElsewhere(pathOf("Shared.ke")));
    EXPECT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

TEST_F(FileCmdNative, ANewerDocumentIsRefusedByFinderOpenAndRevertToo)
{
    // A document of version 9.50, written straight through the writer.
    FILEIO_SetModelingVersion(95.0);
    double version = 0;
    FileStream file = FILEIO_open_file(2, 21, pathOf("Newer.ke").c_str(), &version, true);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(FILEIO_writedatabase(nullptr, false, file, 2));
    // The version setting outlasts the write. It goes back before the opens below, so that the
    // file is newer than the running program.
    FILEIO_SetModelingVersion(kRunningModelingVersion);

    addEntities({1, 2});
    FileNameSpec dropped = specFor("Newer.ke");
    // The Finder path receives a stream that is already open. No version is asked for here, so the
    // command has to find it out for itself.
    dropped.stream = FILEIO_open_file(2, 20, pathOf("Newer.ke").c_str(), nullptr, true);
    ASSERT_NE(dropped.stream, nullptr);
    const short windows = gWinCount;
    EXPECT_EQ(FILE_OpenFromFinder(dropped, 2, 1), 0) << "the header's version is checked";
    EXPECT_EQ(gWinCount, windows);
    EXPECT_TRUE(noteContains(filecmd::text(3768)));

    // Emptied so that the check after the revert cannot match the message left by the Finder open.
    script.notes.clear();
    ownFile("Newer.ke");
    EXPECT_EQ(FILE_Revert(current()->FileSpec), 0);
    EXPECT_EQ(liveCount(), 2) << "a refused revert keeps the document";
    EXPECT_EQ(undo->UndoCount(), 1);
    EXPECT_TRUE(noteContains(filecmd::text(3768)));
}

}  // namespace
}  // namespace filecmd_testing
