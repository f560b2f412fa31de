// Solids through the running program: a document of primitives, a plain
// solid and a chain of a block and a fillet (written by the tests' helper)
// is opened, everything selected and regenerated (Edit, Regenerate), saved
// and quit; read again, every solid keeps its sub-type, fields, parents,
// face and edge ids, and its body's volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

// The solids of a dump: the line of each from its sub-type on, and the
// volume apart.
struct DumpedSolid {
    std::string fields;  // sub-type, state, options, values, refs, parents, ids, overlays
    double volume = -1;
};

std::vector<DumpedSolid> solidsOf(const std::string& dump)
{
    std::vector<DumpedSolid> out;
    static const std::regex solid("^4 ([0-9]+) .* solid (.*) volume ([^ ]+)( overlays [0-9 ]+)?$");
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, solid)) continue;
        out.push_back({m[1].str() + " " + m[2].str() + m[4].str(), std::stod(m[3])});
    }
    return out;
}

TEST(SolidJournals, ARegeneratedDocumentOfSolidsSavesAndReadsBackTheSame)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Solids.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-solids", drawing}, user).exitCode, 0);
    const std::vector<DumpedSolid> before = solidsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_GE(before.size(), 5u) << "two primitives, a plain solid, a block and its fillet";

    const std::string journal = user.file("regen.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11)   // Edit, Select All
                           << AppMenuChoice(130, 23)   // Edit, Regenerate
                           << AppMenuChoice(129, 5)    // File, Save
                           << AppMenuChoice(129, 22);  // File, Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::vector<DumpedSolid> after = solidsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].fields, before[i].fields) << "solid " << i;
        EXPECT_GT(before[i].volume, 0) << "solid " << i;
        EXPECT_NEAR(after[i].volume, before[i].volume, 1e-9) << "solid " << i;
    }
}

}  // namespace
