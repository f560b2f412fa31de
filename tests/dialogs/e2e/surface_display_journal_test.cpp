// The Edit Object dialog's plane and display pages through the running
// program: a journal picks a plane surface, types a normal X of 1 on its
// page and applies, then picks a block, switches its curvature overlay on
// on the display page and applies, and saves. The saved plane faces the
// typed normal normalised and the block's overlay is on; one undo takes
// the overlay back, a second the plane's normal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using namespace app_testing;

namespace {

using namespace edit_object_journal;

constexpr long kWindowMenu = 138;
constexpr unsigned kNormalX = 703, kApply = 97, kCurvature = 907;

// The saved plane's normal and the block's overlay switches, from the
// helper's dump.
struct Saved {
    bool plane = false, block = false;
    double nx = 0, ny = 0, nz = 0;
    int overlays[3] = {-1, -1, -1};
};

Saved dumped(const std::string& out)
{
    Saved s;
    forEachDumpWord(out, [&s](const std::string&, const std::string& word, std::istream& in) {
        if (word == "plane") {
            std::string n;
            in >> n >> s.nx >> s.ny >> s.nz;
            s.plane = n == "n";
        } else if (word == "overlays") {
            in >> s.overlays[0] >> s.overlays[1] >> s.overlays[2];
            s.block = true;
        }
    });
    return s;
}

// The journal played over a new copy of the drawing, saved; what was saved.
Saved play(const std::string& journal, bool* ended)
{
    AppUser user;
    const std::string drawing = playAndSave(user, "write-split-cutters", "Plane.ke", journal, ended);
    return dumped(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

} // namespace

TEST(SurfaceDisplayJournal, ATypedNormalTurnsThePlaneAndTheCurvatureOverlayIsSavedAndEachApplyUndoesAlone)
{
    PageSession session;
    ASSERT_NO_FATAL_FAILURE(startPageSession(session, "write-split-cutters", "Plane.ke"));
    auto& [layoutUser, l, windowItem, drawing] = session;
    const PageLayout page = readPageLayout(
        AppRunProgram(KESTRO_APP_HELPER, {"edit-object-plane-display-layout", drawing}, layoutUser).out,
        "displaytab");
    ASSERT_EQ(page.controls.count(kNormalX), 1u) << "the plane page's normal X";
    ASSERT_EQ(page.controls.count(kApply), 1u);
    ASSERT_GT(page.markH, 0) << "the display page's tab";
    ASSERT_EQ(page.controls.count(kCurvature), 1u) << "the curvature overlay's box";
    const Rect apply = page.controls.at(kApply), curvature = page.controls.at(kCurvature);

    const std::string edit = clickOn(l, -7.5, 0)                         // the plane
                             + AppMenuChoice(kWindowMenu, windowItem)     // Edit Object
                             + retype(page.controls.at(kNormalX), "1")    // normal X 1
                             + AppClickAt(apply.h(), apply.v())           // Apply
                             + clickOn(l, 3, 2)                           // the block, clear of the dialog
                             + AppClickAt(page.markH, page.markV)           // its display page
                             + AppClickAt(curvature.left + 6, curvature.v()) // curvature on
                             + AppClickAt(apply.h(), apply.v());          // Apply
    const double half = std::sqrt(0.5);
    struct Case {
        const char* name;
        int undos;
        double nx, nz;
        int curvature;
    };
    const Case cases[] = {
        {"both applied", 0, half, half, 1},
        {"the display Apply undone", 1, half, half, 0},
        {"both undone", 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        const Saved saved = play(withUndos(edit, c.undos), &ended);
        ASSERT_TRUE(ended);
        ASSERT_TRUE(saved.plane);
        ASSERT_TRUE(saved.block);
        EXPECT_NEAR(saved.nx, c.nx, 1e-9);
        EXPECT_NEAR(saved.ny, 0, 1e-9);
        EXPECT_NEAR(saved.nz, c.nz, 1e-9);
        EXPECT_EQ(saved.overlays[0], c.curvature);
        EXPECT_EQ(saved.overlays[1], 0);
    }
}
