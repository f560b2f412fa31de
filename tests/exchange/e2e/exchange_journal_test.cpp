// File > Export and File > Import through the running program and its
// journal: the native filter remembered with the older version "v5" writes
// a document of that version holding the drawing; importing it into a
// program started without a document and saving under a new name keeps
// the imported file as it was, and an undo after the import saves an
// empty drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

// The user's dialogs settings before the start: the native filter chosen
// for both directions, version "v5" (item 4) for its export.
void rememberNativeFilter(const AppUser& user)
{
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.KE") + "[*.KE]\nFlavorExport=4\n");
}

std::string dumpOf(const AppUser& user, const std::string& path)
{
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"dump", path}, user);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// Exports the helper's drawing as Drawings/Exported.ke; its dump.
std::string exportDrawing(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    rememberNativeFilter(user);
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)      // File > Export
                           << AppReturnKey()              // OK with the remembered filter
                           << AppTypedText("Exported")    // the save dialog's name
                           << AppReturnKey()
                           << AppMenuChoice(129, 22);     // Quit: the drawing is unchanged
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    return dumpOf(user, drawing);
}

// Imports Drawings/Exported.ke into a program started without a document,
// optionally undoes once, and saves as Drawings/<name>.ke.
void importAndSave(const AppUser& user, const std::string& name, bool undoFirst)
{
    const std::string journal = user.file(name + ".jnl");
    std::ofstream out(journal);
    out << AppMenuChoice(129, 9)           // File > Import
        << AppReturnKey()                  // OK: the open dialog
        << AppTabKey()                     // from the file list to the name
        << AppTypedText("Exported.ke") << AppReturnKey();
    if (undoFirst) out << AppMenuChoice(130, 1); // Edit > Undo
    out << AppMenuChoice(129, 5)                 // Save: the window has no file of its own
        << AppTypedText(name) << AppReturnKey()
        << AppMenuChoice(129, 22);               // Quit
    out.close();
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

}  // namespace

TEST(ExchangeJournal, ExportWritesTheOlderVersionAndImportSavesTheSameEntitiesElsewhere)
{
    AppUser user;
    const std::string drawing = exportDrawing(user);
    const std::string exported = user.file("Drawings/Exported.ke");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    const std::string bytes = AppReadFile(exported);
    EXPECT_NE(bytes.substr(0, 64).find("4.36"), std::string::npos) << "the header of version 43.6";
    EXPECT_FALSE(drawing.empty());
    EXPECT_EQ(dumpOf(user, exported), drawing);

    importAndSave(user, "Saved", false);
    const std::string saved = user.file("Drawings/Saved.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    EXPECT_EQ(dumpOf(user, saved), drawing);
    EXPECT_EQ(AppReadFile(exported), bytes) << "the imported file was written over";
}

TEST(ExchangeJournal, AnUndoAfterTheImportSavesAnEmptyDrawing)
{
    AppUser user;
    exportDrawing(user);
    const std::string exported = user.file("Drawings/Exported.ke");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    importAndSave(user, "Emptied", true);
    const std::string saved = user.file("Drawings/Emptied.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    EXPECT_EQ(dumpOf(user, saved), "");
}
