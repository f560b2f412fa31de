// Auto-save backups: names, cycles per document, the backup folder.
#include "document/backups.h"

#include "file_commands_fixture.h"

namespace filecmd_testing {
namespace {

class FileCmdBackups : public FileCommandTest {
protected:
    static std::string ext() { return FILE_EditionExtension(); }
    // Each call moves that name's cycle on by one, so the expectations in these tests depend on
    // how many calls came before them.
    static std::string next(const std::string& name)
    {
        FileNameSpec spec;
        EXPECT_TRUE(file_BkUpFileName(name, &spec));
        EXPECT_EQ(spec.neverSaved, 0);
        return spec.name;
    }
};

TEST_F(FileCmdBackups, BackupsCycleThroughMaxTmpFilesNames)
{
    FILE_Filing().MaxTmpFiles = 3;
    const std::string e = "." + ext();
    EXPECT_EQ(next("Bracket" + e), "Bracket.bk0" + e);
    EXPECT_EQ(next("Bracket" + e), "Bracket.bk1" + e);
    EXPECT_EQ(next("Bracket" + e), "Bracket.bk2" + e);
    // With three names allowed, the fourth call wraps round to bk0 instead of reaching bk3.
    EXPECT_EQ(next("Bracket" + e), "Bracket.bk0" + e);
}

TEST_F(FileCmdBackups, DocumentsKeepTheirOwnNamesAndCycles)
{
    const std::string e = "." + ext();
    // Names that differ after their first point once shared their backups.
    EXPECT_EQ(next("Part.v1" + e), "Part.v1.bk0" + e);
    EXPECT_EQ(next("Part.v2" + e), "Part.v2.bk0" + e);
    // The call for Part.v2 in between has not moved this cycle: v1 goes from bk0 to bk1 by its own
    // calls alone.
    EXPECT_EQ(next("Part.v1" + e), "Part.v1.bk1" + e);
    // Long names are cut to fit 31 characters and stay apart.
    const std::string a = std::string(40, 'a') + "1" + e;
    const std::string b = std::string(40, 'a') + "2" + e;
    // The two names first differ at their 41st character, so a plain cut to 31 would make them
    // equal.
    const std::string na = next(a), nb = next(b);
    EXPECT_LE(na.size(), 31u);
    EXPECT_NE(na, nb);
    EXPECT_EQ(na.substr(na.size() - 4 - e.size()), ".bk0" + e);
}

TEST_F(FileCmdBackups, AutoSaveWritesTheBackupAfterTheCountedCommandsAndLeavesTheDocumentAlone)
{
    ownFile("Bracket.ke");
    // Starting from 0 lets the later check for 1 show that the commands marked the document
    // changed and that the backup did not clear the mark.
    current()->Changed = 0;
    FILE_Filing().AutoSave = true;
    FILE_Filing().AutoSaveCommands = 2;
    addEntities({7});
    EXPECT_EQ(script.writes, 0);
    addEntities({8});
    ASSERT_EQ(script.writes, 1) << "the second counted change writes a backup";
    const std::string backup = FILE_BuildBackupFile("Bracket.bk0." + ext());
    // Entity 8 is in the backup, so the write comes after the command that completes the count has
    // been applied.
    EXPECT_EQ(readBytes(backup), std::string(kMagic) + "\nE 7\nE 8\nEND\n");
    EXPECT_EQ(current()->FileSpec.name, "Bracket.ke") << "a backup does not take the document's file";
    EXPECT_EQ(current()->Changed, 1);
    EXPECT_EQ(undo->UndoCount(), 2);
    // No backup while a file command runs.
    {
        // Two more commands would complete the count of two again; the guard's scope has to cover
        // both.
        AutoSaveDisable guard;
        addEntities({9});
        addEntities({10});
    }
    EXPECT_EQ(script.writes, 1);
}

}  // namespace
}  // namespace filecmd_testing
