// The curve tools through the running program: journals choose a tool on
// the 2D tools palette and click in the drawing window, then save and
// quit; the program started again on the saved document holds what was
// drawn, entity by entity. The same journal played on two copies of one
// document writes the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

namespace {

constexpr long kMouseDownKind = 22224, kMouseUpKind = 22225, kButtonUp = 0x0080;

std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(kMouseDownKind, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

// Where the program lays out the tools palette's items and the drawing.
struct LineToolLayout {
    std::map<int, std::pair<long, long>> items;
    long left = 0, top = 0;
};

LineToolLayout layoutOf(const AppUser& user)
{
    LineToolLayout layout;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user);
    std::istringstream in(run.out);
    std::string word;
    while (in >> word) {
        if (word == "item") {
            int item = 0;
            long x = 0, y = 0;
            in >> item >> x >> y;
            layout.items[item] = {x, y};
        } else if (word == "drawing") {
            long r = 0, b = 0;
            in >> layout.left >> layout.top >> r >> b;
        }
    }
    return layout;
}

std::string clickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kMouseDownKind, 0, 0, h, v) +
           AppJournalEvent(kMouseUpKind, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

// One end-to-end case: the tool item, the clicks in the drawing (local to
// its content), and the entity lines the dump of the reopened document
// ends with (type and sub-kind).
struct JournalCase {
    const char* name;
    std::vector<std::pair<int, std::vector<std::pair<long, long>>>> drawing;
    std::vector<std::string> kinds;
};

std::string journalOf(const LineToolLayout& layout, const JournalCase& c)
{
    std::string journal;
    for (const auto& [item, clicks] : c.drawing) {
        const auto at = layout.items.at(item);
        journal += clickAt(at.first, at.second);
        for (const auto& [x, y] : clicks) journal += clickAt(layout.left + x, layout.top + y);
    }
    return journal + menuChoice(129, 5) + menuChoice(129, 22); // Save, Quit
}

std::vector<std::string> kindsOf(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string type, sub;
        fields >> type >> sub;
        out.push_back(type + " " + sub);
    }
    return out;
}

// The document's bytes with the header's save time blanked: the one field
// that says when, not what.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    static const std::regex saveTime("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}");
    return std::regex_replace(bytes, saveTime, "(save time)", std::regex_constants::format_first_only);
}

} // namespace

TEST(LineToolJournal, DrawnCurvesAreSavedAndReopenEntityByEntity)
{
    AppUser user;
    const LineToolLayout layout = layoutOf(user);
    ASSERT_EQ(layout.items.size(), 3u) << "the tools palette's items";
    const std::vector<JournalCase> cases = {
        {"two lines", {{1, {{200, 200}, {400, 250}, {200, 400}, {450, 420}}}}, {"9 1", "9 1"}},
        {"a line and a circle", {{1, {{150, 150}, {300, 150}}}, {3, {{500, 300}, {560, 300}}}}, {"9 1", "10 2"}},
        {"a circle by its centre", {{3, {{400, 400}, {480, 400}}}}, {"10 2"}},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Empty.ke");
        std::filesystem::remove(drawing);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        const std::vector<std::string> before = kindsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);

        const std::string journal = user.file("draw.jnl");
        std::ofstream(journal) << journalOf(layout, c);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;

        const AppRun reopened = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
        std::vector<std::string> after = kindsOf(reopened.out);
        ASSERT_EQ(after.size(), before.size() + c.kinds.size()) << reopened.out;
        after.erase(after.begin(), after.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(after, c.kinds) << reopened.out;
    }
}

TEST(LineToolJournal, AJournalOfTwoLinesAndACircleReplaysToTheSameBytesTwice)
{
    AppUser user;
    const LineToolLayout layout = layoutOf(user);
    ASSERT_EQ(layout.items.size(), 3u);
    const JournalCase c = {"two lines and a circle",
                           {{1, {{200, 200}, {400, 250}, {200, 400}, {450, 420}}}, {3, {{600, 300}, {660, 300}}}},
                           {}};
    const std::string journal = user.file("draw.jnl");
    std::ofstream(journal) << journalOf(layout, c);
    std::filesystem::create_directories(user.file("Drawings"));
    std::vector<std::string> saved;
    for (int run = 0; run < 3; ++run) {
        const std::string drawing = user.file("Drawings/Run" + std::to_string(run) + ".ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut);
        saved.push_back(fileBytes(drawing));
    }
    ASSERT_FALSE(saved[0].empty());
    ASSERT_NE(saved[0].find("(save time)"), std::string::npos);
    EXPECT_TRUE(saved[1] == saved[0]) << "the first replay writes other bytes";
    EXPECT_TRUE(saved[2] == saved[0]) << "the second replay writes other bytes";
    // And the drawing was made: three lines and two circles more.
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", user.file("Drawings/Run0.ke")}, user);
    EXPECT_EQ(kindsOf(dump.out).size(), 5u + 3u) << dump.out;
}
