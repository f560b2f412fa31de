// The Feature Tree tab of the design explorer in the running program: a
// journal selects a part of a block and a fillet, shows the explorer from
// the Window menu, clicks the fillet's row, suppresses the fillet from the
// row's menu (a Control-click) and saves. The saved part has the block's
// edges and volume again; with an undo after the suppress it keeps the
// fillet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kControl = 0x1000;
constexpr long kMenuSelect = 22226;
// The menu id of the objects tree's row menu.
constexpr long kRowMenu = 200;
constexpr int kFilletSubType = 235;

struct Row {
    long h = 0, v = 0, suppress = 0;
};

std::map<std::string, Row> rowsOf(const std::string& out, long& windowItem)
{
    std::map<std::string, Row> rows;
    std::istringstream in(out);
    std::string word;
    while (in >> word)
        if (word == "windowitem") {
            in >> windowItem;
        } else if (word == "row") {
            std::string name, key;
            Row r;
            in >> name >> r.h >> r.v >> key >> r.suppress;
            rows.emplace(name, r);
        }
    return rows;
}

// The saved fillet: its feature state, edge count and volume.
struct Saved {
    int state = -1;
    long edges = -1;
    double volume = -1;
};

Saved savedFillet(const std::string& dump)
{
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        int type = 0, sub = 0;
        if (!(in >> type >> sub) || sub != kFilletSubType || line.find(" solid state ") == std::string::npos)
            continue;
        Saved s;
        std::istringstream(line.substr(line.find(" solid state ") + 13)) >> s.state;
        const size_t from = line.find(" edges") + 6, to = line.find(" records");
        std::istringstream edges(line.substr(from, to - from));
        s.edges = 0;
        for (long id; edges >> id;)
            ++s.edges;
        std::istringstream(line.substr(line.find(" volume ") + 8)) >> s.volume;
        return s;
    }
    return {};
}

} // namespace

TEST(FeatureTreeJournal, SuppressingTheFilletFromItsRowMenuGivesTheBlockBackAndAnUndoKeepsTheFillet)
{
    struct Case {
        const char* what;
        bool undo;
        int state;
        bool blockEdges;
    } cases[] = {
        {"suppressed", false, 1, true},
        {"suppressed, then undone", true, 0, false},
    };
    for (const Case& c : cases) {
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Part.ke");
        const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-fillet-part", drawing}, user);
        ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
        const Saved before = savedFillet(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        ASSERT_EQ(before.state, 0);
        ASSERT_GT(before.volume, 0);
        ASSERT_LT(before.volume, 8);
        ASSERT_GT(before.edges, 12);

        const AppRun laidOut = AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", drawing}, user);
        ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
        long windowItem = -1;
        const auto rows = rowsOf(laidOut.out, windowItem);
        ASSERT_GT(windowItem, 0) << laidOut.out;
        ASSERT_TRUE(rows.count("Fillet")) << laidOut.out;
        const Row fillet = rows.at("Fillet");
        ASSERT_GT(fillet.suppress, 0) << laidOut.out;
        EXPECT_EQ(rows.at("Block").suppress, 0) << "the part's first solid is not suppressed";

        // The row's menu opens on the Control-click's press and takes the
        // next journal record as its choice.
        const long h = fillet.h, v = fillet.v;
        const std::string journal = user.file("feature_tree.jnl");
        std::ofstream(journal) << AppMenuChoice(130, 11)         // Edit, Select All
                               << AppMenuChoice(138, windowItem) // Window, Design Explorer
                               << AppClickAt(h, v)               // the fillet's row
                               << AppJournalEvent(kJournalMouseDown, 0, kControl, h, v)
                               << AppJournalEvent(kMenuSelect, (kRowMenu << 16) | fillet.suppress, 0, h, v)
                               << AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v)
                               << AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1)
                               << (c.undo ? AppMenuChoice(130, 1) : std::string()) // Edit, Undo
                               << AppMenuChoice(129, 5)                              // Save
                               << AppMenuChoice(129, 22);                            // Quit
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << c.what << ": the program did not end";
        ASSERT_EQ(session.exitCode, 0) << c.what << session.err;

        const Saved after = savedFillet(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        EXPECT_EQ(after.state, c.state) << c.what;
        if (c.blockEdges) {
            EXPECT_EQ(after.edges, 12) << c.what << ": the block's edges";
            EXPECT_NEAR(after.volume, 8, 8e-6) << c.what;
        } else {
            EXPECT_EQ(after.edges, before.edges) << c.what;
            EXPECT_NEAR(after.volume, before.volume, 1e-6 * before.volume) << c.what;
        }
    }
}

// A click on the fillet's row selects the fillet and loads the QuickBar with
// its values and its edit: a radius typed into the bar then rebuilds that
// fillet, and the saved part has the larger fillet's volume.
TEST(FeatureTreeJournal, ClickingTheFilletsRowLoadsTheQuickBarWithTheFilletSoATypedRadiusChangesIt)
{
    constexpr double kQuarterCircleLoss = 1 - 3.14159265358979323846 / 4;
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Part.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-fillet-part", drawing}, user).exitCode, 0);
    const Saved before = savedFillet(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    // The fillet of radius 0.25 along the block's 2-unit edge. The radius
    // is typed without its leading 0, a key journals bind to a layer command.
    ASSERT_NEAR(before.volume, 8 - kQuarterCircleLoss * 0.0625 * 2, 1e-6);

    const AppRun laidOut = AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", drawing}, user);
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
    long windowItem = -1;
    const auto rows = rowsOf(laidOut.out, windowItem);
    ASSERT_GT(windowItem, 0) << laidOut.out;
    ASSERT_TRUE(rows.count("Fillet")) << laidOut.out;
    const app_testing::AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_GT(layout.right, layout.left);

    const Row fillet = rows.at("Fillet");
    const std::string journal = user.file("fillet_bar.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11)         // Edit, Select All
                           << AppMenuChoice(138, windowItem) // Window, Design Explorer
                           << AppClickAt(fillet.h, fillet.v) // the fillet's row
                           << app_testing::AppQuickBarEntry(layout.right - 40, layout.bottom - 40, {".5"})
                           << AppMenuChoice(129, 5)   // Save
                           << AppMenuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const Saved after = savedFillet(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    EXPECT_EQ(after.state, 0);
    EXPECT_NEAR(after.volume, 8 - kQuarterCircleLoss * 0.25 * 2, 1e-6) << "the fillet of radius 0.5";
}
