// A library material dragged onto a solid through the running program: a
// journal opens a saved box, opens Window > Render Library on the
// materials, presses on a material's cell, moves with the button held
// onto the box (the drag's mouse polls), releases, then saves (after one
// undo, in the second case) and quits; the saved document is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kStillDown = 22227;
// A shipped material in the grid's first row.
constexpr const char* kEntry = "Metals.Aluminium";
constexpr long kFileMenu = 129, kSave = 5, kQuit = 22, kEditMenu = 130, kUndo = 1;
constexpr long kWindowMenu = 138;

// Where the helper finds the cells of the materials and the box.
struct LibraryLayout {
    std::map<std::string, std::pair<long, long>> cells;
    std::pair<long, long> solid{-1, -1};
    long windowItem = -1;
    std::string said;
};

LibraryLayout layoutOf(const AppUser& user, const std::string& drawing)
{
    LibraryLayout l;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"render-library-layout", drawing}, user);
    l.said = run.out + run.err;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, name;
        long h = 0, v = 0;
        fields >> word;
        if (word == "cell" && fields >> name >> h >> v) l.cells[name] = {h, v};
        if (word == "solid" && fields >> h >> v) l.solid = {h, v};
        if (word == "windowitem") fields >> l.windowItem;
    }
    return l;
}

// The press on the cell, the move that starts the drag, the drag's polls
// on the way to the box and over it, the release there.
std::string dragFrom(std::pair<long, long> cell, std::pair<long, long> to)
{
    const auto [h, v] = cell;
    const auto [x, y] = to;
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v) +
                    AppJournalEvent(kJournalMouseDown, 0, 0, h + 1, v);
    j += AppJournalEvent(kStillDown, 0, 0, h + 4, v) + AppJournalEvent(kStillDown, 0, 0, h + 6, v);
    for (int i = 0; i < 8; ++i) j += AppJournalEvent(kStillDown, 0, 0, x + (i < 4 ? 4 - i : 0), y);
    j += AppJournalEvent(0, 0, kJournalButtonUp, x, y) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, x, y) +
         AppJournalEvent(0, 0, kJournalButtonUp, x + 1, y + 1);
    return j;
}

// The part of a render properties line from its material on.
std::string materialOf(const std::string& line)
{
    const auto at = line.find(" material ");
    return at == std::string::npos ? std::string() : line.substr(at);
}

} // namespace

TEST(LibraryDragJournal, AMaterialDraggedOntoABoxIsSavedWithItAndOneUndoTakesItOff)
{
    const struct {
        const char* name;
        bool undo;
        size_t props;
    } cases[] = {{"dropped and saved", false, 1}, {"dropped, undone and saved", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        const std::string drawing = user.file("Drawings/Box.ke");
        const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-box", drawing}, user);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        ASSERT_TRUE(AppLinesStarting(AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out), "34 ")
                        .empty())
            << "the box starts without a material";
        const LibraryLayout l = layoutOf(user, drawing);
        ASSERT_EQ(l.cells.count(kEntry), 1u) << "the material's cell is in view: " << l.said;
        ASSERT_GE(l.solid.first, 0) << "the box is in the window";
        ASSERT_GT(l.windowItem, 0) << "the Window menu has its Render Library";

        std::string journal = AppMenuChoice(kWindowMenu, l.windowItem) + dragFrom(l.cells.at(kEntry), l.solid);
        if (c.undo) journal += AppMenuChoice(kEditMenu, kUndo);
        journal += AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kFileMenu, kQuit);
        const std::string path = user.file("drag.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;

        const std::vector<std::string> props =
            AppLinesStarting(AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out), "34 ");
        ASSERT_EQ(props.size(), c.props);
        // The shipped aluminium: a plain colour with a mirror reflectance
        // of diffuse factor 0.55, on the whole box.
        for (const std::string& p : props) {
            EXPECT_NE(p.find(" props on 4 "), std::string::npos) << p;
            EXPECT_NE(materialOf(p).find(" main 1 shaders \"plain\" \"mirror\" \"none\" \"none\" diffuse 0.55 faces"),
                      std::string::npos)
                << p;
        }
    }
}
