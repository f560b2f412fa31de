// Face materials through the running program: a journal opens a saved
// block whose top face carries a library material (applied by the helper
// as a picked face), selects everything, saves and quits; the saved document
// is then read back entity by entity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"
#include "../../tools/curves/e2e/tool_journal_support.h"
#include "render_journal_support.h"

using namespace app_testing;
using render_journal::materialOf;
using render_journal::ownerOf;

TEST(FaceMaterialJournal, ALibraryMaterialOnABlocksFaceStaysOnThatFaceThroughTheProgramsSave)
{
    AppUser user;
    const struct {
        const char* name;
        std::vector<std::pair<long, long>> commands;  // after Select All
        size_t blocks;
    } cases[] = {
        {"saved as opened", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/FaceMaterial.ke");
        std::filesystem::remove(drawing);
        const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-face-material-block", drawing}, user);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        const std::vector<std::string> before = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> given = AppLinesStarting(before, "34 ");
        ASSERT_EQ(given.size(), 1u) << "the fixture holds its face material";
        const std::string material = materialOf(given[0]);
        // The shipped "Misc.Plain": plain colour, matte reflectance of diffuse
        // factor 0.8, on one face.
        ASSERT_NE(material.find(" main 0 shaders \"plain\" \"matte\" \"none\" \"none\" diffuse 0.8 faces "),
                  std::string::npos)
            << given[0];

        std::string journal = AppMenuChoice(130, 11);  // Select All
        for (const auto& [menu, item] : c.commands) journal += AppMenuChoice(menu, item);
        journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22);  // Save, Quit
        const std::string path = user.file("face.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;

        const std::vector<std::string> after = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> props = AppLinesStarting(after, "34 ");
        ASSERT_EQ(props.size(), c.blocks) << "one face material a block";
        std::set<int> owners;
        for (const std::string& p : props) {
            EXPECT_EQ(materialOf(p), material) << "the same material on the same face";
            owners.insert(ownerOf(p));
        }
        EXPECT_EQ(owners.size(), c.blocks) << "each block's own";
        EXPECT_EQ(owners.count(-1), 0u) << "on solids";
    }
}
