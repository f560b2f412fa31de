// The Edit Object dialog's blend page through the running program: a
// journal picks a fillet of two edges of a block, opens the dialog, picks
// the second row of the edge list, types a new radius and applies, then
// saves. The saved fillet has that radius on that edge only; a second
// journal undoes the Apply, which gives the edge its radius back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using app_testing::AppClickAt;
using app_testing::AppDrawingLayout;
using app_testing::AppJournalEvent;
using app_testing::AppLayoutOf;
using app_testing::AppMenuChoice;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;
using app_testing::kJournalButtonUp;
using app_testing::kJournalMouseDown;
using app_testing::kJournalMouseUp;

namespace {

using edit_object_journal::placeDialog;
using edit_object_journal::Rect;
using edit_object_journal::clickOn;
using edit_object_journal::retype;

constexpr long kFileMenu = 129, kEditMenu = 130, kWindowMenu = 138;
constexpr double kPi = 3.14159265358979323846;

// The words of the helper's answer: "control ID L T R B", "row H V",
// "windowitem N", "record ID VALUE", "volume V".
struct Layout {
    std::map<unsigned, Rect> controls;
    long rowH = -1, rowV = -1, windowItem = -1;
    std::vector<double> radii;
    double volume = -1;
};

Layout read(const std::string& out)
{
    Layout l;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
        if (word == "windowitem") {
            in >> l.windowItem;
        } else if (word == "row") {
            in >> l.rowH >> l.rowV;
        } else if (word == "control") {
            unsigned id = 0;
            Rect r;
            in >> id >> r.left >> r.top >> r.right >> r.bottom;
            l.controls[id] = r;
        } else if (word == "record") {
            long id = 0;
            double v = 0;
            in >> id >> v;
            l.radii.push_back(v);
        } else if (word == "volume") {
            in >> l.volume;
        }
    }
    return l;
}

// The journal played over a new copy of the drawing, saved; the saved
// fillet's records and volume.
Layout play(const std::string& journal, bool* ended)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Fillet.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-edge-fillet", drawing}, user).exitCode, 0);
    placeDialog(user, 600, 100);
    const std::string path = user.file("fillet.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, 5) << AppMenuChoice(kFileMenu, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    *ended = !session.timedOut && session.exitCode == 0;
    EXPECT_TRUE(*ended) << session.err;
    return read(AppRunProgram(KESTRO_APP_HELPER, {"blend-records", drawing}, user).out);
}

double filletVolume(std::initializer_list<double> radii)
{
    double cut = 0;
    for (double r : radii)
        cut += (1 - kPi / 4) * r * r * 4;
    return 32 - cut;
}

} // namespace

TEST(BlendPagesJournal, ARadiusTypedForTheSecondRowIsSavedOnThatEdgeOnlyAndOneUndoTakesItBack)
{
    AppUser layoutUser;
    const AppDrawingLayout l = AppLayoutOf(KESTRO_APP_HELPER, layoutUser);
    ASSERT_TRUE(l.mapped);
    placeDialog(layoutUser, 600, 100);
    const long windowItem = read(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-layout"}, layoutUser).out).windowItem;
    ASSERT_GT(windowItem, 0);
    std::filesystem::create_directories(layoutUser.file("Drawings"));
    const std::string drawing = layoutUser.file("Drawings/Fillet.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-edge-fillet", drawing}, layoutUser).exitCode, 0);
    const Layout page = read(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-blend-layout", drawing}, layoutUser).out);
    ASSERT_GT(page.rowH, 0) << "the second row of the edge list";
    ASSERT_EQ(page.controls.count(1401u), 1u);
    ASSERT_EQ(page.controls.count(97u), 1u);
    const Rect apply = page.controls.at(97);

    const std::string edit = clickOn(l, -7, -1.75)                         // the fillet's front round
                             + AppMenuChoice(kWindowMenu, windowItem)       // Edit Object
                             + AppClickAt(page.rowH, page.rowV)             // the second edge
                             + retype(page.controls.at(1401), "1")          // radius 1
                             + AppClickAt((apply.left + apply.right) / 2, apply.v());
    bool ended = false;
    const Layout saved = play(edit, &ended);
    ASSERT_TRUE(ended);
    ASSERT_EQ(saved.radii.size(), 2u);
    EXPECT_NEAR(saved.radii[0], 0.5, 1e-12) << "the first edge left alone";
    EXPECT_NEAR(saved.radii[1], 1, 1e-12) << "the second edge's new radius";
    EXPECT_NEAR(saved.volume, filletVolume({0.5, 1}), 1e-6);

    const Layout undone = play(edit + AppMenuChoice(kEditMenu, 1), &ended);
    ASSERT_TRUE(ended);
    ASSERT_EQ(undone.radii.size(), 2u);
    EXPECT_NEAR(undone.radii[1], 0.5, 1e-12) << "one undo gives the edge its radius back";
    EXPECT_NEAR(undone.volume, filletVolume({0.5, 0.5}), 1e-6);
}
