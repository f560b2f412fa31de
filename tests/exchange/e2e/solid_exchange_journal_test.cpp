// STEP, SAT and command-script parts through the running program and its
// journals: a red box written by the translator is imported through the STEP
// filter with auto-repair on and saved; a drawing with a box is exported to
// STEP (read back by OCCT) and to SAT; a bolt script is inserted with
// File > Insert Part and saved.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "kernel/step_translator.h"

using app_testing::AppMenuChoice;
using app_testing::AppReturnKey;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppTabKey;
using app_testing::AppTypedText;
using app_testing::AppUser;

namespace {

// The saved drawing's entities as the helper dumps them: type, sub-kind and
// the pen's colour of each.
struct Dumped {
    int type = 0, subKind = 0, red = -1, green = -1, blue = -1;
};

std::vector<Dumped> dumpOf(const AppUser& user, const std::string& saved)
{
    std::vector<Dumped> out;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);) {
        Dumped d;
        std::istringstream fields(line);
        fields >> d.type >> d.subKind;
        const size_t pen = line.find(" pen ");
        if (pen != std::string::npos) {
            std::istringstream colour(line.substr(pen + 5));
            double width = 0;
            colour >> width >> d.red >> d.green >> d.blue;
        }
        out.push_back(d);
    }
    return out;
}

void runJournal(const AppUser& user, const std::string& journal, const std::vector<std::string>& files)
{
    std::vector<std::string> args{"--journal", journal};
    args.insert(args.end(), files.begin(), files.end());
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, args, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

double stepVolume(const std::string& path, int* solids)
{
    STEPControl_Reader reader;
    // Lengths in inches, the drawing's unit, whatever an earlier read left.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    *solids = 0;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
    reader.TransferRoots();
    double v = 0;
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_SOLID); e.More(); e.Next()) {
            ++*solids;
            GProp_GProps props;
            BRepGProp::VolumeProperties(e.Current(), props);
            v += props.Mass();
        }
    return v;
}

}  // namespace

TEST(SolidExchangeJournal, AStepPartIsImportedInItsColourAndSaved)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    BODY* box = test_bodies::box(1, 2, 3);
    GEI_SetAcisColor(rgb_color{1, 0, 0}, box);
    std::vector<ENTITY*> list{box};
    ASSERT_TRUE(api_xstep_write(list, user.file("Drawings/Red.stp").c_str(), nullptr, StepHeader{}).ok());
    api_del_entity_list(list);
    exchange_journal::rememberDialogs(
        user, exchange_journal::bothDirections("*.STP, *.STEP") + "[*.STP, *.STEP]\nAutoRepair=1\n");
    const std::string journal = user.file("import.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 9)   // File > Import
                           << AppReturnKey()          // OK with the remembered filter: the open dialog
                           << AppTabKey() << AppTypedText("Red.stp") << AppReturnKey()
                           << AppMenuChoice(129, 5)   // Save
                           << AppTypedText("Imported") << AppReturnKey() << AppMenuChoice(129, 22);
    runJournal(user, journal, {});
    const std::string saved = user.file("Drawings/Imported.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    int solids = 0;
    for (const Dumped& d : dumpOf(user, saved))
        if (d.type == 4) {
            ++solids;
            EXPECT_EQ(d.red, 255);
            EXPECT_EQ(d.green, 0);
            EXPECT_EQ(d.blue, 0);
        }
    EXPECT_EQ(solids, 1);
}

TEST(SolidExchangeJournal, ADrawingWithABoxIsExportedToStepAndToSat)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Box.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-change-type-box", drawing}, user).exitCode, 0);
    for (const auto& [tag, name] : std::vector<std::pair<std::string, std::string>>{{"*.STP, *.STEP", "Out"},
                                                                                    {"*.SAT", "Out"}}) {
        exchange_journal::rememberDialogs(user, exchange_journal::bothDirections(tag));
        const std::string journal = user.file("export.jnl");
        std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                               << AppReturnKey()          // OK with the remembered filter
                               << AppTypedText(name) << AppReturnKey() << AppMenuChoice(129, 22);
        runJournal(user, journal, {drawing});
    }
    int solids = 0;
    const double v = stepVolume(user.file("Drawings/Out.stp"), &solids);
    EXPECT_EQ(solids, 1);
    EXPECT_NEAR(v, 8, 8e-6);
    std::ifstream sat(user.file("Drawings/Out.sat"));
    std::string first;
    std::getline(sat, first);
    EXPECT_EQ(first.rfind("700 ", 0), 0u) << first;
}

TEST(SolidExchangeJournal, InsertPartBringsInOneBoltFromItsScript)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::ofstream(user.file("Drawings/bolt.c3d")) << "cylinder,1,5,40\r\ncylinder,2,8,6\r\nunion,1,2\r\n";
    exchange_journal::rememberDialogs(user, "");
    const std::string journal = user.file("insert.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 12)  // File > Insert Part
                           << AppTabKey() << AppTypedText("bolt.c3d") << AppReturnKey()
                           << AppMenuChoice(129, 5)   // Save
                           << AppTypedText("Parted") << AppReturnKey() << AppMenuChoice(129, 22);
    runJournal(user, journal, {});
    const std::string saved = user.file("Drawings/Parted.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    int solids = 0, others = 0;
    for (const Dumped& d : dumpOf(user, saved)) (d.type == 4 ? solids : others)++;
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(others, 0);
}
