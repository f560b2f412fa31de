// The Edit Object dialog's geometry pages through the running program: a
// journal picks two arcs, opens the dialog, types a new diameter and
// applies; picks a spline, types a new X for its first point and applies;
// saves. The saved document is read object by object; a second journal
// undoes the diameter's Apply, which takes back both arcs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using namespace app_testing;

namespace {

using namespace edit_object_journal;

constexpr long kEditMenu = 130, kWindowMenu = 138;

std::map<unsigned, Rect> controlsOf(const std::string& out, long* windowItem = nullptr)
{
    std::map<unsigned, Rect> controls;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
        if (word == "windowitem" && windowItem != nullptr) {
            in >> *windowItem;
        } else if (word == "control") {
            unsigned id = 0;
            Rect r;
            in >> id >> r.left >> r.top >> r.right >> r.bottom;
            controls[id] = r;
        }
    }
    return controls;
}

struct Played {
    std::string dump;
    bool ended = false;
};

Played play(const std::string& journal)
{
    AppUser user;
    Played p;
    const std::string drawing = playAndSave(user, "write-arcs-and-spline", "Curves.ke", journal, &p.ended);
    p.dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    return p;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

TEST(CurvePagesJournal, TwoArcsTakeOneDiameterAndASplinePointMovesInTheirOwnApplies)
{
    AppUser layoutUser;
    const AppDrawingLayout l = AppLayoutOf(KESTRO_APP_HELPER, layoutUser);
    ASSERT_TRUE(l.mapped);
    placeDialog(layoutUser, 600, 100);
    long windowItem = -1;
    controlsOf(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-layout"}, layoutUser).out, &windowItem);
    const auto controls =
        controlsOf(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-geometry-layout"}, layoutUser).out);
    ASSERT_GT(windowItem, 0);
    ASSERT_EQ(controls.size(), 3u);
    const Rect apply = controls.at(97);
    const std::string applyClick = AppClickAt((apply.left + apply.right) / 2, apply.v());

    const std::string arcs = clickOn(l, -8, 2) + clickOn(l, -5.5, 2, true) // both arcs' tops
                             + AppMenuChoice(kWindowMenu, windowItem)      // Edit Object
                             + retype(controls.at(400), "3") + applyClick; // diameter 3
    const std::string spline = clickOn(l, -7, -1)                          // the spline
                               + retype(controls.at(505), "-8.5") + applyClick;

    const Played both = play(arcs + spline);
    ASSERT_TRUE(both.ended);
    int arcsSeen = 0, splinesSeen = 0;
    for (const auto& e : AppEntitiesOf(both.dump)) {
        if (e.kind == "10 9") {
            ++arcsSeen;
            ASSERT_GE(e.points.size(), 2u) << both.dump;
            EXPECT_NEAR(distance(e.points[0], e.points[1]), 1.5, 1e-6) << "radius 1.5: " << both.dump;
        } else if (e.kind == "17 1") {
            ++splinesSeen;
            ASSERT_GE(e.points.size(), 4u);
            EXPECT_NEAR(e.points[0][0], -8.5, 1e-6) << "the first point moved in X";
            EXPECT_NEAR(e.points[0][1], -2, 1e-9) << "and not in Y";
            EXPECT_NEAR(e.points[1][0], -7, 1e-9) << "the other points stay";
        }
    }
    EXPECT_EQ(arcsSeen, 2) << both.dump;
    EXPECT_EQ(splinesSeen, 1) << both.dump;

    // The diameter's Apply undone at once: both arcs have their radius back.
    const Played undone = play(arcs + AppMenuChoice(kEditMenu, 1));
    ASSERT_TRUE(undone.ended);
    arcsSeen = 0;
    for (const auto& e : AppEntitiesOf(undone.dump)) {
        if (e.kind != "10 9") continue;
        ++arcsSeen;
        EXPECT_NEAR(distance(e.points[0], e.points[1]), 1, 1e-9) << undone.dump;
    }
    EXPECT_EQ(arcsSeen, 2);
}
