// The entity commands through the running program: a journal opens a saved
// drawing of three lines and two circles, selects everything from the Edit
// menu, runs a clipboard or Arrange command from the menus, saves and quits;
// the saved document is then read back entity by entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

struct Ent1JournalCase {
    const char* name;
    std::vector<std::pair<long, long>> commands; // after Select All
    // What the saved drawing holds, given the entities it started with.
    std::vector<std::string> (*expected)(const std::vector<std::string>& before);
};

std::vector<std::string> doubled(const std::vector<std::string>& before)
{
    std::vector<std::string> out = before;
    out.insert(out.end(), before.begin(), before.end());
    return out;
}
std::vector<std::string> reversed(const std::vector<std::string>& before)
{
    return {before.rbegin(), before.rend()};
}
std::vector<std::string> none(const std::vector<std::string>&) { return {}; }
std::vector<std::string> same(const std::vector<std::string>& before) { return before; }

} // namespace

TEST(Ent1EntityCommandJournal, EditAndArrangeCommandsChangeTheSavedDrawing)
{
    AppUser user;
    const Ent1JournalCase cases[] = {
        // Pasted right after the copy: over the sources, in their order.
        {"copy and paste", {{130, 5}, {130, 7}}, doubled},
        {"cut", {{130, 4}}, none},
        {"cut, then undo", {{130, 4}, {130, 1}}, same},
        // To the back one by one: the list starts with the last of them.
        {"arrange to back", {{183, 4}}, reversed},
        {"arrange to front", {{183, 2}}, same},
    };
    for (const Ent1JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Shapes.ke");
        std::filesystem::remove(drawing);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        const std::vector<std::string> before = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        ASSERT_EQ(before.size(), 5u);

        std::string journal = AppMenuChoice(130, 11); // Select All
        for (const auto& [menu, item] : c.commands) journal += AppMenuChoice(menu, item);
        journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22); // Save, Quit
        const std::string path = user.file("commands.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;

        const std::vector<std::string> after = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        EXPECT_EQ(after, c.expected(before));
    }
}
