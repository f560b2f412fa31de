// The curve tools through the running program: journals choose a tool on
// the 2D tools palette and click in the drawing window, then save and
// quit; the program started again on the saved document holds what was
// drawn, entity by entity, at the clicked points. The same journal played
// on two copies of one document writes the same bytes, and so does a
// journal the program recorded while it was worked through SDL.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kMouseDownKind = app_testing::kJournalMouseDown;
using LineToolLayout = app_testing::AppDrawingLayout;
using DumpedEntity = app_testing::AppDumpedEntity;
using app_testing::AppEntitiesOf;

std::string menuChoice(long menu, long item) { return app_testing::AppMenuChoice(menu, item); }
std::string clickAt(long h, long v) { return app_testing::AppClickAt(h, v); }
LineToolLayout layoutOf(const AppUser& user) { return app_testing::AppLayoutOf(KESTRO_APP_HELPER, user); }
std::vector<DumpedEntity> entitiesOf(const std::string& dump) { return AppEntitiesOf(dump); }

using Pixels = std::vector<std::pair<long, long>>;

// An entity the reopened document ends with: type and sub-kind, and the
// drawing pixels its defining points were clicked at.
struct DrawnEntity {
    std::string kind;
    Pixels points;
};

// One end-to-end case: the tool item, the clicks in the drawing (local to
// its content), and the entities made.
struct JournalCase {
    const char* name;
    std::vector<std::pair<int, Pixels>> drawing;
    std::vector<DrawnEntity> made;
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
    ASSERT_TRUE(layout.mapped) << "the drawing's model points";
    const std::vector<JournalCase> cases = {
        {"two lines",
         {{1, {{200, 200}, {400, 250}, {200, 400}, {450, 420}}}},
         {{"9 1", {{200, 200}, {400, 250}}}, {"9 1", {{200, 400}, {450, 420}}}}},
        {"a line and a circle",
         {{1, {{150, 150}, {300, 150}}}, {3, {{500, 300}, {560, 300}}}},
         {{"9 1", {{150, 150}, {300, 150}}}, {"10 2", {{500, 300}, {560, 300}}}}},
        // Centre, then a point on the circle.
        {"a circle by its centre", {{3, {{400, 400}, {480, 400}}}}, {{"10 2", {{400, 400}, {480, 400}}}}},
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
        std::vector<DumpedEntity> after = entitiesOf(reopened.out);
        ASSERT_EQ(after.size(), before.size() + c.made.size()) << reopened.out;
        after.erase(after.begin(), after.begin() + static_cast<long>(before.size()));
        for (size_t i = 0; i < c.made.size(); ++i) {
            SCOPED_TRACE("entity " + std::to_string(i));
            EXPECT_EQ(after[i].kind, c.made[i].kind);
            ASSERT_EQ(after[i].points.size(), c.made[i].points.size()) << reopened.out;
            for (size_t k = 0; k < c.made[i].points.size(); ++k) {
                const auto [x, y] = layout.model(c.made[i].points[k].first, c.made[i].points[k].second);
                EXPECT_NEAR(after[i].points[k][0], x, 1e-9) << "point " << k;
                EXPECT_NEAR(after[i].points[k][1], y, 1e-9) << "point " << k;
                EXPECT_NEAR(after[i].points[k][2], 0.0, 1e-9) << "point " << k;
            }
        }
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

// The program records a journal while a user's clicks and command keys
// reach it through SDL (two lines, a circle, Ctrl+S, Ctrl+Q); played back
// on two fresh copies of the document it started from, it writes the bytes
// the recording session saved, each time.
TEST(LineToolJournal, AJournalRecordedWhileDrawingReplaysToTheRecordedBytesTwice)
{
    AppUser user;
    const LineToolLayout layout = layoutOf(user);
    ASSERT_EQ(layout.items.size(), 3u);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string recorded = user.file("Drawings/Recorded.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", recorded}, user).exitCode, 0);
    std::vector<std::string> copies;
    for (int i = 0; i < 2; ++i) {
        copies.push_back(user.file("Drawings/Replay" + std::to_string(i) + ".ke"));
        std::filesystem::copy_file(recorded, copies.back());
    }
    auto at = [&](long x, long y) { return std::to_string(layout.left + x) + "," + std::to_string(layout.top + y); };
    auto item = [&](int i) {
        return std::to_string(layout.items.at(i).first) + "," + std::to_string(layout.items.at(i).second);
    };
    const std::string journal = user.file("recorded.jnl");
    const AppRun recording = AppRunProgram(KESTRO_APP_HELPER,
                                           {"record", journal, recorded, item(1), at(200, 200), at(400, 250),
                                            at(200, 400), at(450, 420), item(3), at(500, 300), at(560, 300),
                                            "ctrl+s", "ctrl+q"},
                                           user, 90);
    ASSERT_FALSE(recording.timedOut) << "the recording session did not end";
    ASSERT_EQ(recording.exitCode, 0) << recording.out << recording.err;
    const std::string made = fileBytes(recorded);
    ASSERT_EQ(entitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", recorded}, user).out).size(), 5u + 3u)
        << "the session drew two lines and a circle and saved them";

    for (const std::string& copy : copies) {
        const AppRun replay = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, copy}, user, 90);
        ASSERT_FALSE(replay.timedOut) << "the recorded journal did not quit the program";
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_TRUE(fileBytes(copy) == made) << "a replay wrote other bytes than the recording session: " << copy;
    }
}
