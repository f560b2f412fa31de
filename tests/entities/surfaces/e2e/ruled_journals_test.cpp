// A ruled surface follows its curves through the running program: on a
// drawing of two lines and the ruled surface between them (written by the
// tests' helper, the surface on a hidden layer) a journal takes the
// selection tool, picks the first line and drags it; saved and reopened,
// the line lies where the drag left it and the surface's body, rebuilt,
// passes through both lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

std::string dragFrom(long h1, long v1, long h2, long v2)
{
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, h1, v1) + AppJournalEvent(kJournalMouseDown, 0, 0, h1, v1);
    for (int step = 1; step <= 4; ++step)
        j += AppJournalEvent(0, 0, 0, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2, v2);
}

// The surface lines of a dump: area and the body's largest distance from
// its parent curves.
struct DumpedSurface {
    bool found = false;
    int kind = 0;
    double area = 0, gap = 1e9;
};

DumpedSurface surfaceOf(const std::string& dump)
{
    DumpedSurface s;
    std::smatch m;
    static const std::regex line(" surf ([0-9]+) .* area ([^ ]+) gap ([^ \n]+)");
    if (std::regex_search(dump, m, line)) {
        s.found = true;
        s.kind = std::stoi(m[1]);
        s.area = std::stod(m[2]);
        s.gap = std::stod(m[3]);
    }
    return s;
}

} // namespace

TEST(RuledJournals, ARuledSurfaceFollowsALineDraggedWithModifyDragIntoTheSavedDocument)
{
    AppUser user;
    const AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(layout.mapped);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Ruled.ke");
    std::filesystem::remove(drawing);
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-ruled", drawing}, user).exitCode, 0);
    const std::string dumpBefore = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    const DumpedSurface before = surfaceOf(dumpBefore);
    ASSERT_TRUE(before.found) << dumpBefore;
    EXPECT_EQ(before.kind, 11);
    EXPECT_LT(before.gap, 1e-6);

    const auto tool = layout.items.at(1), next = layout.items.at(2);
    std::string journal = AppClickAt(2 * tool.first - next.first, 2 * tool.second - next.second);
    // The first line picked at a quarter of its length, then dragged down
    // by 60 pixels.
    const long h = layout.left + 250, v = layout.top + 150;
    journal += AppClickAt(h, v) + dragFrom(h, v, h, v + 60);
    journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22);  // Save, Quit
    const std::string path = user.file("ruled.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string dumpAfter = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    const std::vector<AppDumpedEntity> entities = AppEntitiesOf(dumpAfter);
    ASSERT_EQ(entities.size(), 3u) << dumpAfter;
    const std::vector<AppDumpedEntity> original = AppEntitiesOf(dumpBefore);
    ASSERT_EQ(original.size(), 3u);
    const AppDumpedEntity& moved = entities[1];
    EXPECT_EQ(moved.kind, "9 1");
    ASSERT_EQ(moved.points.size(), 2u);
    // Moved down to the drag's end, 60 pixels lower, and not along x.
    const double y = layout.model(0, 210).second;
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(moved.points[k][0], original[1].points[k][0], 1e-6) << "point " << k;
        EXPECT_NEAR(moved.points[k][1], y, 1e-9) << "point " << k;
    }
    const DumpedSurface after = surfaceOf(dumpAfter);
    ASSERT_TRUE(after.found) << dumpAfter;
    EXPECT_EQ(after.kind, 11) << "the surface kept its history";
    EXPECT_LT(after.gap, 1e-6) << "the reopened body does not pass through its lines";
    EXPECT_LT(after.area, before.area) << "the lines came closer: the skin between them shrinks";
}
