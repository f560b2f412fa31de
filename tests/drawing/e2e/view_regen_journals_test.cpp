// Drawing views through the program's own start-up and document files: the
// fixture of a drilled block shown by a standard view in line mode 7, with
// its exact hidden lines and a dimension on one of its curves, as the
// helper writes and dumps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

// What the dump tells of the drawing view and the curves it owns.
struct DrilledViewDump {
    std::string viewLine;
    std::vector<long> edges;          // of the view's generated curves
    std::set<int> children;           // the ids of its kind-91 children
    std::vector<std::string> curves;  // the owned curves' lines, sorted
    std::string attachedTo;           // the dimension's " on ID:EDGE:DELETED"
    int due = -1;
};

DrilledViewDump drilledViewOf(const std::string& dump)
{
    DrilledViewDump d;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(" view kind ") != std::string::npos) {
            d.viewLine = line;
            const size_t k91 = line.find(" k91"), k93 = line.find(" k93");
            if (k91 != std::string::npos && k93 != std::string::npos) {
                std::istringstream ids(line.substr(k91 + 4, k93 - k91 - 4));
                for (int id = 0; ids >> id;) d.children.insert(id);
            }
            const size_t edges = line.find(" edges"), due = line.find(" due ");
            if (edges != std::string::npos && due != std::string::npos) {
                std::istringstream ids(line.substr(edges + 6, due - edges - 6));
                for (long id = 0; ids >> id;) d.edges.push_back(id);
                d.due = std::atoi(line.c_str() + due + 5);
            }
        } else if (line.find(" inview ") != std::string::npos) {
            d.curves.push_back(line);
        } else if (const size_t on = line.find(" on "); on != std::string::npos && line.find(" dimension ") != std::string::npos) {
            // The token after " on "; the dump goes on with the dimension's id and parents.
            d.attachedTo = line.substr(on + 4, line.find(' ', on + 4) - (on + 4));
        }
    }
    std::sort(d.curves.begin(), d.curves.end());
    return d;
}

}  // namespace

// The fixture the journals of views that follow their model start from: the
// helper's document holds a standard view refined to its exact hidden lines
// (every curve of a model edge, listed with its edge id, the view not due)
// and a dimension on one of them; regenerating it exactly once more, as the
// program does after reopening, gives the same curves and keeps the
// dimension on the successor showing the same edge.
TEST(DrawingViewJournals, TheDrilledViewFixtureIsRefinedAndRegeneratesToTheSameCurves)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string fixture = user.file("Drawings/Fixture.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-view", fixture}, user).exitCode, 0);
    const DrilledViewDump saved = drilledViewOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", fixture}, user).out);
    ASSERT_FALSE(saved.viewLine.empty());
    EXPECT_EQ(saved.due, 0);
    ASSERT_FALSE(saved.edges.empty());
    EXPECT_EQ(saved.edges.size(), saved.curves.size()) << "every owned curve is one of the view's";
    for (long edge : saved.edges) EXPECT_NE(edge, 0) << "every generated curve shows a model edge";
    ASSERT_FALSE(saved.attachedTo.empty()) << "the dimension is on a view curve";
    EXPECT_EQ(saved.children.count(std::atoi(saved.attachedTo.c_str())), 1u);

    const DrilledViewDump again = drilledViewOf(AppRunProgram(KESTRO_APP_HELPER, {"dump-regen", fixture}, user).out);
    EXPECT_EQ(again.curves, saved.curves) << "the saved curves are the exact ones";
    EXPECT_EQ(again.edges.size(), saved.edges.size());
    ASSERT_FALSE(again.attachedTo.empty());
    EXPECT_EQ(again.attachedTo.substr(again.attachedTo.find(':')), saved.attachedTo.substr(saved.attachedTo.find(':')))
        << "the dimension is on the successor of its curve";
    EXPECT_EQ(again.children.count(std::atoi(again.attachedTo.c_str())), 1u);
}

namespace {

constexpr char kPrefsFile[] = ".local/share/kestro/Environ/drPrefs.ini";

// The fixture written, the preferences of a user who nudges by half a unit
// and lets links regenerate by themselves, and the pixel of a model point
// in the opened fixture.
struct DrilledViewSession {
    AppUser user;
    std::string fixture;
    DrilledViewSession()
    {
        std::filesystem::create_directories(user.file("Drawings"));
        std::filesystem::create_directories(std::filesystem::path(user.file(kPrefsFile)).parent_path());
        std::ofstream(user.file(kPrefsFile), std::ios::binary) << "[General]\r\nNudgeDistance=0.5\r\nAutoRegen=TRUE\r\n";
        fixture = user.file("Drawings/Drilled.ke");
        written = AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-view", fixture}, user).exitCode == 0;
    }
    std::pair<long, long> pixel(double x, double y, double z) const
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER,
                                            {"pixel", fixture, std::to_string(x), std::to_string(y), std::to_string(z)}, user)
                                  .out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        return {h, v};
    }
    AppRun play(const std::string& name, const std::string& events) const
    {
        const std::string path = user.file(name + ".jnl");
        std::ofstream(path) << events;
        return AppRunProgram(KESTRO_PROGRAM, {"--journal", path, fixture}, user, 120);
    }
    bool written = false;
};

// The right arrow key typed with the pointer at (h, v), then the pointer at
// rest, which the nudge polls for a press once it has moved the objects.
std::string rightArrowAt(long h, long v)
{
    return AppJournalEvent(22222, 29 | (0x7C << 8), 0, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h, v);
}

}  // namespace

// A click on the block's edge and a nudge with the right arrow key, then a
// save: the view saved is up to date with the moved block (the player let
// its refinement finish), its curves are the exact ones that regenerating
// it again gives, and the dimension stays on a view curve of the same edge.
TEST(DrawingViewJournals, ANudgedBlocksViewIsSavedWithTheExactCurvesOfItsNewPlace)
{
    DrilledViewSession s;
    ASSERT_TRUE(s.written);
    const DrilledViewDump before = drilledViewOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", s.fixture}, s.user).out);
    const auto [h, v] = s.pixel(2, 0.5, 1);
    ASSERT_GE(h, 0);
    const AppRun session =
        s.play("nudge", AppClickAt(h, v) + rightArrowAt(h + 1, v + 1) + AppMenuChoice(129, 5) + AppMenuChoice(129, 22));
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", s.fixture}, s.user).out;
    const DrilledViewDump after = drilledViewOf(dump);
    ASSERT_FALSE(after.viewLine.empty()) << dump;
    EXPECT_EQ(after.due, 0) << "saved up to date";
    EXPECT_NE(after.curves, before.curves) << "the view shows the block where it was nudged to";
    const DrilledViewDump again = drilledViewOf(AppRunProgram(KESTRO_APP_HELPER, {"dump-regen", s.fixture}, s.user).out);
    EXPECT_EQ(again.curves, after.curves) << "the saved curves are the exact ones";
    ASSERT_FALSE(after.attachedTo.empty()) << dump;
    EXPECT_EQ(after.children.count(std::atoi(after.attachedTo.c_str())), 1u) << "the dimension is on a view curve";
    ASSERT_FALSE(before.attachedTo.empty());
    EXPECT_EQ(after.attachedTo.substr(after.attachedTo.find(':')), before.attachedTo.substr(before.attachedTo.find(':')))
        << "on the successor of its curve, showing the same edge";
}

// The same nudge with an Escape typed at once, before the view's refinement
// could end, then a save: the Escape stops the refinement, so the view is
// saved due with its preview (the save asks, as it asks whenever links wait
// for a regeneration, and the Return key answers yes); regenerating it after
// reopening gives the exact curves and leaves it up to date.
TEST(DrawingViewJournals, AnEscapeBeforeTheRefinementEndsSavesTheViewDueAndItRefinesAfterReopening)
{
    DrilledViewSession s;
    ASSERT_TRUE(s.written);
    const auto [h, v] = s.pixel(2, 0.5, 1);
    ASSERT_GE(h, 0);
    // The Escape is the record after the nudge: the regeneration that
    // follows the nudge has started the refinement by then.
    const std::string escape = AppJournalEvent(22222, 27 | (0x35 << 8), 0, h + 1, v + 1);
    const AppRun session = s.play("escape", AppClickAt(h, v) + rightArrowAt(h + 1, v + 1) + escape +
                                                AppMenuChoice(129, 5) + AppReturnKey() + AppMenuChoice(129, 22));
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", s.fixture}, s.user).out;
    const DrilledViewDump saved = drilledViewOf(dump);
    ASSERT_FALSE(saved.viewLine.empty()) << dump;
    EXPECT_EQ(saved.due, 1) << "saved due";
    const DrilledViewDump again = drilledViewOf(AppRunProgram(KESTRO_APP_HELPER, {"dump-regen", s.fixture}, s.user).out);
    EXPECT_EQ(again.due, 0) << "refined";
    EXPECT_NE(again.curves, saved.curves) << "the saved curves are the preview's, not the exact ones";
    ASSERT_FALSE(again.attachedTo.empty());
    EXPECT_EQ(again.children.count(std::atoi(again.attachedTo.c_str())), 1u) << "the dimension is on a view curve";
}
