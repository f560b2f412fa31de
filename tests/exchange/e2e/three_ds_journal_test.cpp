// File > Import of a 3D Studio file through the running program and its
// journal: the meshes of its two objects of two colours are saved with the
// drawing, and an undo after the import saves an empty drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../three_ds_files.h"
#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

using namespace three_ds_testing;

// Drawings/Meshes.3ds, and the 3DS filter remembered for import.
void prepare(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const Bytes model = byteMaterial("Red", 255, 0, 0) + byteMaterial("Blue", 0, 0, 255) +
                        object("a", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}}, "Red") +
                        object("b", {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {{0, 1, 2}}, "Blue");
    std::ofstream(user.file("Drawings/Meshes.3ds"), std::ios::binary) << file(model);
    exchange_journal::rememberDialogs(user, "[Import]\nCurFilter=*.3DS\n");
}

std::string importAndSave(const AppUser& user, const std::string& name, bool undoFirst)
{
    prepare(user);
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << exchange_journal::importAndSaveJournal("Meshes.3ds", name, undoFirst);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Drawings/" + name + ".ke");
    EXPECT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return dump.out;
}

int meshLines(const std::string& dump)
{
    std::istringstream in(dump);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("3 ", 0) == 0 && line.find(" mesh ") != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(ThreeDSJournal, ImportedMeshesAreSavedWithTheDrawing)
{
    AppUser user;
    const std::string dump = importAndSave(user, "Imported", false);
    EXPECT_EQ(meshLines(dump), 2) << dump;
    EXPECT_NE(dump.find(" 255 0 0 "), std::string::npos) << dump;
}

TEST(ThreeDSJournal, AnUndoAfterTheImportSavesAnEmptyDrawing)
{
    AppUser user;
    EXPECT_EQ(importAndSave(user, "Undone", true), "");
}
