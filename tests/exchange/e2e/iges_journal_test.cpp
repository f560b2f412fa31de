// IGES through File > Export and File > Import of the running program and its
// journals: the helper's drawing of lines and circles exported with the IGES
// filter is read by OCCT's own reader; that file and a box written in the
// set-up are imported (each results dialog dismissed), and the saved drawing
// holds the solid and the curves.
#include <gtest/gtest.h>

#include <IGESControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "exchange_journal_support.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"

using namespace app_testing;

namespace {

void rememberIgesFilter(const AppUser& user)
{
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.IGS, *.IGES"));
}

// Exports the helper's drawing as Drawings/Exported.igs.
void exportDrawing(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    rememberIgesFilter(user);
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)       // File > Export
                           << AppReturnKey()               // OK with the remembered filter
                           << AppTypedText("Exported")     // the save dialog's name (it adds ".igs")
                           << AppReturnKey()
                           << AppMenuChoice(129, 22);      // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

int edgesReadByOCCT(const std::string& path)
{
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
    reader.TransferRoots();
    int n = 0;
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_EDGE); e.More(); e.Next()) ++n;
    return n;
}

}  // namespace

TEST(IgesJournal, TheExportIsReadByOCCTAndTheImportsAreSavedWithTheDrawing)
{
    AppUser user;
    exportDrawing(user);
    const std::string exported = user.file("Drawings/Exported.igs");
    ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
    EXPECT_EQ(edgesReadByOCCT(exported), 5) << "three lines and two circles";

    // A box of its own, written by the translator.
    std::vector<ENTITY*> box{test_bodies::box(1, 2, 3)};
    ASSERT_TRUE(api_xiges_write(box, user.file("Drawings/Box.igs").c_str(), nullptr, XlateWriteOptions{}).ok());
    api_del_entity_list(box);

    const std::string journal = user.file("import.jnl");
    std::ofstream out(journal);
    for (const char* name : {"Box.igs", "Exported.igs"})
        out << AppMenuChoice(129, 9)                 // File > Import
            << AppReturnKey()                        // OK with the remembered filter: the open dialog
            << AppTabKey()                           // from the file list to the name
            << AppTypedText(name) << AppReturnKey()
            << AppReturnKey();                       // OK of the results dialog
    out << AppMenuChoice(129, 5)                     // Save
        << AppTypedText("Imported") << AppReturnKey() << AppMenuChoice(129, 22);
    out.close();
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Drawings/Imported.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream in(dump.out);
    int solids = 0, curves = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" solid") != std::string::npos) ++solids;
        // Lines, circles, splines, ellipses, kernel curves and B-splines, by type.
        const int type = std::atoi(line.c_str());
        if (type == 9 || type == 10 || type == 12 || type == 13 || type == 16 || type == 17) ++curves;
    }
    EXPECT_EQ(solids, 1) << dump.out;
    EXPECT_EQ(curves, 5) << dump.out;
}
