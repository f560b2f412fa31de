// STL export and import through the running program and its journals: a
// drawing of two solids goes out through "*.STL" as binary (the faceting
// tolerances confirmed with Return) and a second reader (admesh) finds the
// file closed and consistent; imported into a program started without a
// document and saved, it becomes one mesh of the same facet count.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

// The STL filter remembered for both directions, binary for export.
void rememberStlFilter(const AppUser& user)
{
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.STL") +
                                                "[*.STL]\nExportFormat=false\nUnits=0\n");
}

// admesh's report; a file it cannot finish (one of bare CR line ends keeps
// it reading) is given up after 30 seconds.
std::string admesh(const std::string& path)
{
    std::string out;
    std::FILE* p = popen(("timeout 30 admesh '" + path + "' 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

double valueOf(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    if (at == std::string::npos) return -1;
    return std::atof(report.c_str() + report.find(':', at) + 1);
}

}  // namespace

TEST(StlJournal, TwoSolidsGoOutAsOneClosedBinaryFileAndComeBackAsOneMesh)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Solids.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-solids", drawing}, user).exitCode, 0);
    rememberStlFilter(user);
    const std::string exportJournal = user.file("export.jnl");
    std::ofstream(exportJournal) << AppMenuChoice(129, 10)  // File > Export
                                 << AppReturnKey()          // OK with the remembered filter
                                 << AppTypedText("Solids")  // the save dialog's name
                                 << AppReturnKey()
                                 << AppReturnKey()          // the mesh parameters dialog: OK
                                 << AppMenuChoice(129, 22); // Quit
    AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", exportJournal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string stl = user.file("Drawings/Solids.stl");
    ASSERT_TRUE(std::filesystem::exists(stl)) << "nothing exported";
    const std::string bytes = AppReadFile(stl);
    ASSERT_GE(bytes.size(), 84u);
    EXPECT_EQ(bytes.rfind("Created by ", 0), 0u) << "binary";
    const uint32_t count = uint32_t((unsigned char)bytes[80]) | uint32_t((unsigned char)bytes[81]) << 8 |
                           uint32_t((unsigned char)bytes[82]) << 16 | uint32_t((unsigned char)bytes[83]) << 24;
    ASSERT_EQ(bytes.size(), 84 + 50 * size_t(count));
    ASSERT_GT(count, 12u);
    const std::string report = admesh(stl);
    ASSERT_NE(report.find("Number of parts"), std::string::npos) << report;
    EXPECT_EQ(valueOf(report, "Degenerate facets"), 0) << report;
    EXPECT_EQ(valueOf(report, "Facets reversed"), 0) << report;
    EXPECT_EQ(valueOf(report, "Backwards edges"), 0) << report;
    EXPECT_EQ(valueOf(report, "Normals fixed"), 0) << report;
    EXPECT_EQ(valueOf(report, "Total disconnected facets"), 0) << report;
    EXPECT_EQ(valueOf(report, "Number of parts"), 2) << "the block and the cylinder\n" << report;

    const std::string importJournal = user.file("import.jnl");
    std::ofstream(importJournal) << AppMenuChoice(129, 9)   // File > Import
                                 << AppReturnKey()          // OK with the remembered filter: the open dialog
                                 << AppTabKey()             // from the file list to the name
                                 << AppTypedText("Solids.stl") << AppReturnKey()
                                 << AppMenuChoice(129, 5)   // Save
                                 << AppTypedText("Imported") << AppReturnKey()
                                 << AppMenuChoice(129, 22); // Quit
    session = AppRunProgram(KESTRO_PROGRAM, {"--journal", importJournal}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Drawings/Imported.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream in(dump.out);
    int meshes = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(" mesh ") != std::string::npos) {
            ++meshes;
            EXPECT_NE(line.find(" facets " + std::to_string(count)), std::string::npos) << line;
        }
    EXPECT_EQ(meshes, 1) << dump.out;
}

TEST(StlJournal, ATextExportWithTheDialogsDefaultsIsReadByAdmeshWithTheBoxsVolume)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Box.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-box", drawing}, user).exitCode, 0);
    // Only the filter is remembered: text output and the line end are the
    // dialog's own defaults.
    exchange_journal::rememberDialogs(user, "[Export]\nCurFilter=*.STL\n");
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                           << AppReturnKey()          // OK with the remembered filter
                           << AppTypedText("Box") << AppReturnKey()
                           << AppReturnKey()          // the mesh parameters dialog: OK
                           << AppMenuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string stl = user.file("Drawings/Box.stl");
    ASSERT_TRUE(std::filesystem::exists(stl)) << "nothing exported";
    const std::string bytes = AppReadFile(stl);
    EXPECT_EQ(bytes.rfind("solid", 0), 0u) << "text";
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "LF line ends";
    const std::string report = admesh(stl);
    ASSERT_NE(report.find("Number of parts"), std::string::npos) << report;
    EXPECT_NEAR(valueOf(report, "Volume"), 8.0, 1e-3) << "the 2 x 2 x 2 box\n" << report;
    EXPECT_EQ(valueOf(report, "Number of facets"), 12) << report;
    EXPECT_EQ(valueOf(report, "Facets reversed"), 0) << report;
}
