// "Model To Sheet" through the running program: with nothing selected the
// tool asks for one pick, a click on the box picks it, and the wizard's OK
// lays out a sheet of views of it; the saved document holds those views,
// each showing the box's curves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_view_journal.h"

using namespace drawing_view_journal;

namespace {

constexpr int kModelToSheetItem = 0;

TEST(ModelToSheetJournal, OnePickedBoxAndTheWizardsOkMakeASheetOfViewsShowingItsCurves)
{
    struct Case {
        const char* name;
        int lineMode;
    } cases[] = {{"precise hidden lines", kPreciseLines}, {"interactive hidden lines", kInteractiveLines}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppUser user;
        const std::vector<ViewPaletteItem> items = viewPaletteOf(user);
        ASSERT_EQ(items.size(), 6u);
        ASSERT_TRUE(rememberLineMode(user, c.lineMode)) << "the dialogs settings were written";
        std::filesystem::create_directories(user.file("Drawings"));
        // A box 2 x 2 x 2 from (1, 0, 0) and a circle of radius 1 about (-3, 1).
        const std::string drawing = user.file("Drawings/ModelToSheet.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-change-type-box", drawing}, user).exitCode, 0);
        std::istringstream at(AppRunProgram(KESTRO_APP_HELPER, {"pixel", drawing, "1", "1", "0"}, user).out);
        std::string word;
        long h = -1, v = -1;
        at >> word >> h >> v;
        ASSERT_GE(h, 0) << "the box's left edge on the screen";
        // The click on the box is followed by the pointer at rest: once it
        // has picked, the pick polls the button, which takes the next record
        // (a recorded journal holds that poll's own record there).
        const std::string journal = AppMenuChoice(kWindowMenu, kDrawingViewsWindowItem) +
                                    AppClickAt(items[kModelToSheetItem].h, items[kModelToSheetItem].v) +
                                    moveTo(h - 30, v) + AppClickAt(h, v) + moveTo(h + 1, v) + AppReturnKey() +
                                    AppMenuChoice(129, 5) + AppMenuChoice(129, 22);
        const std::string path = user.file("ModelToSheet.jnl");
        std::ofstream(path) << journal;
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end" << session.err;

        const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
        // The shipped layout the wizard offers first holds four views; each
        // shows the one picked solid, with curves of its own, none left due.
        std::vector<std::string> views;
        std::istringstream lines(dump);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("31 ", 0) == 0) views.push_back(line);
        ASSERT_EQ(views.size(), 4u) << dump << session.err;
        const std::vector<long> shown = linkedOf(views[0], 90);
        ASSERT_EQ(shown.size(), 1u) << views[0];
        for (const std::string& view : views) {
            EXPECT_EQ(linkedOf(view, 90), shown) << "the picked box alone: " << view;
            EXPECT_GE(linkedOf(view, 91).size(), 4u) << "its curves: " << view;
            EXPECT_NE(view.find(" due 0"), std::string::npos) << view;
        }
    }
}

}  // namespace
