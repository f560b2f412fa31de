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

using namespace app_testing;

namespace {

using namespace edit_object_journal;

constexpr long kEditMenu = 130, kWindowMenu = 138;
constexpr double kPi = 3.14159265358979323846;

// The helper's answer: the page's layout with "row H V" as its mark, and
// "record ID VALUE" and "volume V".
struct Layout : PageLayout {
    std::vector<double> radii;
    double volume = -1;
};

Layout read(const std::string& out)
{
    Layout l;
    static_cast<PageLayout&>(l) = readPageLayout(out, "row", [&l](const std::string& word, std::istream& in) {
        if (word == "record") {
            long id = 0;
            double v = 0;
            in >> id >> v;
            l.radii.push_back(v);
        } else if (word == "volume") {
            in >> l.volume;
        }
    });
    return l;
}

// The journal played over a new copy of the drawing, saved; the saved
// fillet's records and volume.
Layout play(const std::string& journal, bool* ended)
{
    AppUser user;
    const std::string drawing = playAndSave(user, "write-two-edge-fillet", "Fillet.ke", journal, ended);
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
    PageSession session;
    ASSERT_NO_FATAL_FAILURE(startPageSession(session, "write-two-edge-fillet", "Fillet.ke"));
    auto& [layoutUser, l, windowItem, drawing] = session;
    const Layout page = read(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-blend-layout", drawing}, layoutUser).out);
    ASSERT_GT(page.markH, 0) << "the second row of the edge list";
    ASSERT_EQ(page.controls.count(1401u), 1u);
    ASSERT_EQ(page.controls.count(97u), 1u);
    const Rect apply = page.controls.at(97);

    const std::string edit = clickOn(l, -7, -1.75)                         // the fillet's front round
                             + AppMenuChoice(kWindowMenu, windowItem)       // Edit Object
                             + AppClickAt(page.markH, page.markV)             // the second edge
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
