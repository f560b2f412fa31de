// Open, insert, revert, templates and close.
#include "document/open.h"

#include <sys/stat.h>

#include "base/app_folders.h"
#include "document/file_types.h"
#include "document/save.h"
#include "file_commands_fixture.h"

namespace filecmd_testing {
namespace {

class FileCmdOpen : public FileCommandTest {
protected:
    // A complete file is the kMagic line, one "E" line for each tag and a closing END. With
    // complete false only END is left out, so {1, 2} gives "E 1" and "E 2" intact and then stops:
    // the damage shows only after good entities have gone by.
    void writeDocFile(const std::string& name, const std::vector<int>& tags, bool complete = true)
    {
        std::string bytes = std::string(kMagic) + "\n";
        for (int t : tags) bytes += "E " + std::to_string(t) + "\n";
        if (complete) bytes += "END\n";
        writeBytes(pathOf(name), bytes);
    }
};

TEST_F(FileCmdOpen, OpeningIntoAnEmptyWindowReadsThereAndTakesTheFile)
{
    writeDocFile("Gear.ke", {1, 2});
    const short before = gWinCount;
    FileNameSpec spec = specFor("Gear.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    // The window count has not moved because the empty window itself took the document, and with
    // it the file's path, with no change to save.
    EXPECT_EQ(gWinCount, before);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
    EXPECT_EQ(current()->FileSpec.FullName(), pathOf("Gear.ke"));
    EXPECT_EQ(current()->Changed, 0);
}

TEST_F(FileCmdOpen, ADamagedDocumentIsRefusedWithAMessageAndChangesNothing)
{
    // An entity in the window keeps the open from reading in place, so the failed read has a
    // window of its own to take away, and Mine.ke must be current again afterwards.
    addEntities({5});
    ownFile("Mine.ke");
    const short before = gWinCount;
    writeDocFile("Cut.ke", {1, 2, 3}, false);
    FileNameSpec spec = specFor("Cut.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_FALSE(script.notes.empty());
    EXPECT_EQ(gWinCount, before) << "the window opened for the read is gone again";
    EXPECT_EQ(tags(), (std::vector<int>{5}));
    EXPECT_EQ(current()->FileSpec.name, "Mine.ke");
}

TEST_F(FileCmdOpen, NamesOverAHundredCharactersAndMissingFilesAreRefused)
{
    FileNameSpec spec = specFor(std::string(101, 'n'));
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    // The refusal comes before the reader is called.
    EXPECT_EQ(script.reads, 0);
    // A name of exactly 100 characters still opens, so the limit lies between 100 and 101,
    // extension included.
    writeDocFile(std::string(100, 'n'), {3});
    spec = specFor(std::string(100, 'n'));
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    spec = specFor("Missing.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_TRUE(noteContains(filecmd::text(812)));
}

TEST_F(FileCmdOpen, AReadOnlyFileOpensOnlyAfterTheQuestion)
{
    writeDocFile("Ro.ke", {1});
    ::chmod(pathOf("Ro.ke").c_str(), 0444);
    // The scripted answer refuses first. One question and no read show that the question comes
    // before the file is touched by the reader.
    script.answer = false;
    FileNameSpec spec = specFor("Ro.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.reads, 0);
    script.answer = true;
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    EXPECT_EQ(current()->FileSpec.openedReadOnly, 1);
}

TEST_F(FileCmdOpen, AnInsertIsUndoneInOneStep)
{
    addEntities({1, 2});
    writeDocFile("Bolt.ke", {7, 8, 9});
    FileNameSpec spec = specFor("Bolt.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kInsertMode), 1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 7, 8, 9}));
    // One command stands for addEntities and one for the whole insert: three entities came in, yet
    // the count goes from 1 to 2.
    EXPECT_EQ(undo->UndoCount(), 2);
    // rfind with position 0 can match only at the start, so this checks that the command's name
    // begins with text 770, whatever follows it.
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()).rfind(filecmd::text(770), 0), 0u);
    UNDO_UndoCmd(0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
    UNDO_RedoCmd(0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 7, 8, 9}));
}

// A file of an exchange type read by its registered reader: what the reader
// added is one command and the document is marked changed, so that quitting
// asks before the import is lost; a reader that adds nothing leaves both.
TEST_F(FileCmdOpen, WhatAnExchangeReaderAddsIsOneUndoableCommandAndMarksTheDocumentChanged)
{
    constexpr short kType = 15;
    // A static local can be used in the lambda without a capture, so the test changes how much the
    // same registered reader adds between the two reads.
    static int gAdded = 0;
    FILE_RegisterTypeReader(kType, [](FileNameSpec&, short) -> short {
        // Tags count up from 7: gAdded 2 inserts 7 and 8, gAdded 0 inserts nothing and the reader
        // still reports success.
        for (int tag = 7; tag < 7 + gAdded; ++tag)
            thelist->Insert(new entity_testing::TestEntity(ENT_POINT, static_cast<unsigned char>(tag)));
        return 1;
    });
    addEntities({1});
    writeBytes(pathOf("Law.spl"), "x");
    // Clears the mark before the reads, so that a Changed of 1 further down can only come from the
    // import.
    WINDOW_SetFileChanged(0);
    FileNameSpec spec = specFor("Law.spl");

    gAdded = 0;
    ASSERT_EQ(FILE_ReadExplicit(spec, kType, kOpenMode), 1);
    // The one command counted here is that of addEntities above.
    EXPECT_EQ(undo->UndoCount(), 1) << "nothing added, no command";
    EXPECT_EQ(current()->Changed, 0);

    gAdded = 2;
    ASSERT_EQ(FILE_ReadExplicit(spec, kType, kOpenMode), 1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(current()->Changed, 1) << "quitting asks to save the import";
    ASSERT_EQ(undo->UndoCount(), 2);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()).rfind(filecmd::text(770), 0), 0u);
    UNDO_UndoCmd(0);
    EXPECT_EQ(tags(), (std::vector<int>{1}));
    UNDO_RedoCmd(0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 7, 8}));
    // The reader was registered by this test and not by the fixture, so the test takes it out
    // again itself.
    FILE_RegisterTypeReader(kType, nullptr);
}

TEST_F(FileCmdOpen, RevertReadsTheSavedFileAndADamagedOneKeepsTheDocument)
{
    writeDocFile("Plate.ke", {1, 2});
    FileNameSpec spec = specFor("Plate.ke");
    ASSERT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 1);
    // Entity 3 is the unsaved work that the revert has to drop, together with the undo history
    // that could bring it back.
    addEntities({3});
    ASSERT_EQ(FILE_Revert(current()->FileSpec), 1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
    EXPECT_EQ(undo->UndoCount(), 0);
    EXPECT_EQ(current()->Changed, 0);

    addEntities({4});
    // The damaged file holds entity 1 alone, so a revert that emptied the document before it knew
    // the read was good would show {1} or nothing instead of {1, 2, 4}.
    writeDocFile("Plate.ke", {1}, false); // damaged on disk
    EXPECT_EQ(FILE_Revert(current()->FileSpec), 0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 4})) << "a failed revert must keep the document";
    EXPECT_EQ(undo->UndoCount(), 1) << "and its history";
    std::filesystem::remove(pathOf("Plate.ke"));
    EXPECT_EQ(FILE_Revert(current()->FileSpec), 0);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 4}));
}

TEST_F(FileCmdOpen, ATemplateIsInsertedAndAMissingOneIsAnAlertNotAnEnd)
{
    // Points the application's folder at the test's own, so that the name A4.ke is looked up in
    // the Layouts folder made below.
    SYS_SetAppPath(folder.string());
    std::filesystem::create_directories(folder / "Layouts");
    writeBytes((folder / "Layouts" / "A4.ke").string(), std::string(kMagic) + "\nE 40\nEND\n");
    addEntities({1});
    const bool found = FILE_OpenTemplate("A4.ke");
    if (!found) GTEST_FAIL() << "template not found at " << FILE_BuildAppFile(1, "A4.ke");
    // Entity 1 stays in front of the template's 40: a template adds to the document and does not
    // replace it.
    EXPECT_EQ(tags(), (std::vector<int>{1, 40}));
    EXPECT_FALSE(FILE_OpenTemplate("Missing.ke"));
    EXPECT_FALSE(script.notes.empty());
    SYS_SetAppPath();
}

TEST_F(FileCmdOpen, ClosingAnUnchangedDocumentAsksNothing)
{
    current()->Changed = 0;
    const short before = gWinCount;
    EXPECT_EQ(WINDOW_Close(current()->WindowId), 1);
    EXPECT_EQ(script.saveChangesAsked, 0);
    EXPECT_EQ(gWinCount, before - 1);
    // Closing also clears the globals of the current document, so no pointer to the closed one is
    // left in them.
    EXPECT_EQ(thelist, nullptr);
    EXPECT_EQ(undo, nullptr);
}

TEST_F(FileCmdOpen, ClosingAChangedDocumentAsksAndCancelOrAFailedSaveKeepsIt)
{
    ownFile("Open.ke");
    addEntities({1});
    // Answer 4 cancels the close and answer 1 asks for the save.
    script.saveChangesAnswer = 4;
    // The id is kept because the window is closed by it three times.
    const short id = current()->WindowId;
    EXPECT_EQ(WINDOW_Close(id), 0);
    EXPECT_NE(thelist, nullptr);
    script.saveChangesAnswer = 1;
    // With 0 the scripted writer fails and with -1 it runs to the end, so the same answer first
    // keeps the document open and then closes it.
    script.writerFailAfter = 0;
    script.answer = true;
    EXPECT_EQ(WINDOW_Close(id), 0) << "a failed save keeps the document open";
    EXPECT_EQ(tags(), (std::vector<int>{1}));
    script.writerFailAfter = -1;
    EXPECT_EQ(WINDOW_Close(id), 1);
    // The question is put again at each try: once for the cancel, once for the failed save and
    // once for the save that worked.
    EXPECT_EQ(script.saveChangesAsked, 3);
    EXPECT_EQ(readBytes(pathOf("Open.ke")), std::string(kMagic) + "\nE 1\nEND\n");
    EXPECT_EQ(thelist, nullptr);
}

TEST_F(FileCmdOpen, BuildImportLayerNameCutsBeforeTheLastPoint)
{
    char buffer[64];
    // Only the last extension goes: "Gear.old.dr" gives "Gear.old". A null buffer or a size of 0
    // returns false.
    EXPECT_TRUE(BuildImportLayerName(specFor("Gear.old.dr"), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Gear.old");
    EXPECT_FALSE(BuildImportLayerName(specFor("Gear.dr"), nullptr, 10));
    EXPECT_FALSE(BuildImportLayerName(specFor("Gear.dr"), buffer, 0));
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

TEST_F(FileCmdOpen, AFileTypeWithoutItsReaderIsRefusedNotClaimedRead)
{
    writeBytes(pathOf("Plan.dxf"), "0\nSECTION\n");
    FileNameSpec spec = specFor("Plan.dxf");
    // No reader is registered for type 3 here, and the result must be 0 with a message, since a 1
    // would pass off an empty read as a success.
    EXPECT_EQ(FILE_ReadExplicit(spec, 3, kOpenMode), 0);
    EXPECT_FALSE(script.notes.empty());
    EXPECT_EQ(script.reads, 0);
}

TEST_F(FileCmdOpen, OpeningFromTheFinderReadsTheFileByNameWithItsHeader)
{
    std::string bytes = std::string(kMagic) + "\nE 3\nEND\n";
    writeBytes(pathOf("Dropped.ke"), bytes);
    FileNameSpec spec = specFor("Dropped.ke");
    // The file is handed over with its stream already open at the first byte, in front of the
    // header.
    spec.stream = std::fopen(pathOf("Dropped.ke").c_str(), "rb");
    ASSERT_EQ(FILE_OpenFromFinder(spec, 2, 0), 1);
    EXPECT_EQ(tags(), (std::vector<int>{3}));
    // The stream is null in the caller's spec after the read, so the caller has nothing left to
    // close.
    EXPECT_EQ(spec.stream, nullptr);
    EXPECT_EQ(current()->FileSpec.name, "Dropped.ke");
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

TEST_F(FileCmdOpen, ADamagedDocumentReadIntoTheEmptyWindowKeepsItsLayers)
{
    const uint16_t walls = layerlist->AddLayerUser("Walls", 0, 0);
    // Keeps the pointer itself: after the refusal the window must hold the same layer list, not
    // another one with equal names, and the index in walls must still find its layer.
    LayerClass* layers = layerlist;
    writeDocFile("Cut.ke", {1}, false);
    FileNameSpec spec = specFor("Cut.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_EQ(layerlist, layers);
    EXPECT_STREQ(layerlist->GetName(walls), "Walls");
    EXPECT_TRUE(tags().empty());
}

}  // namespace
}  // namespace filecmd_testing

namespace filecmd_testing {
namespace {

// What the path names, and the words the message uses for it.
struct NotADocument {
    const char* what;
    // A plain function pointer, so the entries below capture nothing and get the test's folder as
    // an argument. Each makes its object and returns the path to it.
    std::string (*make)(const std::string& folder);
    const char* says;
};

// The device entry makes nothing and ignores the folder. /dev/zero gives bytes without end, so a
// reader handed it would never meet an end of file.
const NotADocument kNotDocuments[] = {
    {"a folder", [](const std::string& f) { std::filesystem::create_directory(f + "/Folder.ke"); return f + "/Folder.ke"; },
     "is a folder"},
    {"a named pipe", [](const std::string& f) { ::mkfifo((f + "/Pipe.ke").c_str(), 0600); return f + "/Pipe.ke"; },
     "is a named pipe"},
    {"a device", [](const std::string&) { return std::string("/dev/zero"); }, "is a device"},
};

TEST_F(FileCmdOpen, AFolderAPipeOrADeviceIsRefusedAtOnceWithWhatItIs)
{
    for (const NotADocument& c : kNotDocuments) {
        // Drops the notes of the case before, so that the words found below belong to this one.
        script.notes.clear();
        const std::string path = c.make(folder.string());
        FileNameSpec spec(path);
        // A blocking open of the pipe would never return from here.
        EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0) << c.what;
        EXPECT_EQ(script.reads, 0) << c.what << " was handed to the reader";
        EXPECT_TRUE(noteContains(c.says)) << c.what << ": " << (script.notes.empty() ? "no note" : script.notes[0].first);
        // Text 812 is the message for a missing file, and these paths do exist.
        EXPECT_FALSE(noteContains(filecmd::text(812))) << c.what << " was called missing";
        EXPECT_FALSE(FILE_IsLockedElsewhere(path)) << c.what;
        EXPECT_FALSE(FILE_LockFile(path)) << c.what;
    }
}

TEST_F(FileCmdOpen, ARefusedDocumentLeavesTheUntitledDrawingUnchanged)
{
    // The reader marks the window changed as it goes (layers, views); the
    // refused read takes the mark back with everything else.
    writeDocFile("Cut.ke", {1, 2}, false);
    ASSERT_EQ(current()->Changed, 0);
    // Without this the reader would leave the mark alone, and the checks below would hold even if
    // nothing took it back.
    gScript->markChangedWhileReading = true;
    FileNameSpec spec = specFor("Cut.ke");
    EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kOpenMode), 0);
    EXPECT_EQ(current()->Changed, 0) << "a failed open marked the drawing changed";
    // The change is recorded in the window and in globals, and both have to be back at 0.
    EXPECT_EQ(globals->docChanged, 0);
    EXPECT_TRUE(tags().empty());
}

TEST_F(FileCmdOpen, AnImportedFileNeverBecomesTheEmptyWindowsOwn)
{
    writeDocFile("Bolt.ke", {7});
    // The value given to IsImport for the read, and whether the window then takes the file's name.
    struct Case {
        short importing;
        bool takesFile;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        // Each case needs an empty window of its own, since the first one leaves entity 7 behind.
        WINDOW_AddDrawing(0);
        ASSERT_EQ(thelist->Count(), 0);
        IsImport = c.importing;
        FileNameSpec spec = specFor("Bolt.ke");
        EXPECT_EQ(FILE_ReadExplicit(spec, kNativeBinaryType, kInsertMode), 1);
        // IsImport is a global, so it is put back straight after the read, before the checks.
        IsImport = 0;
        EXPECT_EQ(tags(), std::vector<int>{7});
        // Save must never write over a file that was only imported.
        EXPECT_EQ(current()->FileSpec.name == "Bolt.ke", c.takesFile) << "importing " << c.importing;
    }
}

}  // namespace
}  // namespace filecmd_testing
