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

#include "app/app_program.h"
#include "../../tools/curves/e2e/tool_journal_support.h"

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

namespace {

constexpr long kMouseDownKind = 22224;

std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(kMouseDownKind, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

std::vector<std::string> linesOf(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> ofType(const std::vector<std::string>& lines, const std::string& type)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(type, 0) == 0) out.push_back(l);
    return out;
}

// The part of a render properties line from its material on.
std::string materialOf(const std::string& line)
{
    const auto at = line.find(" material ");
    return at == std::string::npos ? std::string() : line.substr(at);
}
// The id of what it hangs on.
int ownerOf(const std::string& line)
{
    const auto at = line.find(" props on ");
    if (at == std::string::npos) return -2;
    std::istringstream in(line.substr(at + 10));
    int type = 0, subType = 0, id = -1;
    in >> type >> subType >> id;
    return type == 4 ? id : -1;
}

} // namespace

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
        const std::vector<std::string> before = linesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> given = ofType(before, "34 ");
        ASSERT_EQ(given.size(), 1u) << "the fixture holds its face material";
        const std::string material = materialOf(given[0]);
        // The shipped "Misc.Plain": plain colour, matte reflectance of diffuse
        // factor 0.8, on one face.
        ASSERT_NE(material.find(" main 0 shaders \"plain\" \"matte\" \"none\" \"none\" diffuse 0.8 faces "),
                  std::string::npos)
            << given[0];

        std::string journal = menuChoice(130, 11);  // Select All
        for (const auto& [menu, item] : c.commands) journal += menuChoice(menu, item);
        journal += menuChoice(129, 5) + menuChoice(129, 22);  // Save, Quit
        const std::string path = user.file("face.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;

        const std::vector<std::string> after = linesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        const std::vector<std::string> props = ofType(after, "34 ");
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
