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

constexpr long kFileMenu = 129, kEditMenu = 130, kWindowMenu = 138;
constexpr unsigned kNormalX = 703, kApply = 97, kCurvature = 907;

struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
    long h() const { return (left + right) / 2; }
    long v() const { return (top + bottom) / 2; }
};

void placeDialog(const AppUser& user)
{
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    std::ofstream(user.file(".local/share/kestro/Environ/drDialogs.ini"))
        << "[Edit Object]\nUpperLeftPos=600,100\n";
}

// The helper's words: "control ID L T R B", "displaytab H V",
// "windowitem N".
struct Layout {
    std::map<unsigned, Rect> controls;
    long tabH = -1, tabV = -1, windowItem = -1;
};

Layout read(const std::string& out)
{
    Layout l;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
        if (word == "windowitem") {
            in >> l.windowItem;
        } else if (word == "displaytab") {
            in >> l.tabH >> l.tabV;
        } else if (word == "control") {
            unsigned id = 0;
            Rect r;
            in >> id >> r.left >> r.top >> r.right >> r.bottom;
            l.controls[id] = r;
        }
    }
    return l;
}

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
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            if (word == "plane") {
                std::string n;
                in >> n >> s.nx >> s.ny >> s.nz;
                s.plane = n == "n";
            } else if (word == "overlays") {
                in >> s.overlays[0] >> s.overlays[1] >> s.overlays[2];
                s.block = true;
            }
        }
    }
    return s;
}

std::string clickOn(const AppDrawingLayout& l, double x, double y)
{
    const double h = (x - l.x0) / (l.x100 - l.x0) * 100.0, v = (y - l.y0) / (l.y100 - l.y0) * 100.0;
    const long ph = l.left + std::lround(h), pv = l.top + std::lround(v);
    return AppJournalEvent(0, 0, kJournalButtonUp, ph - 5, pv - 5) + AppJournalEvent(0, 0, kJournalButtonUp, ph, pv) +
           AppJournalEvent(kJournalMouseDown, 0, 0, ph, pv) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, ph, pv) +
           AppJournalEvent(0, 0, kJournalButtonUp, ph + 1, pv + 1);
}

std::string retype(const Rect& field, const std::string& text)
{
    const long h = field.right - 10, v = field.v();
    std::string out = AppClickAt(h, v);
    for (int i = 0; i < 12; ++i)
        out += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v); // Backspace
    for (unsigned char c : text)
        out += AppJournalEvent(22222, c, 0, h, v);
    return out;
}

// The journal played over a new copy of the drawing, saved; what was saved.
Saved play(const std::string& journal, bool* ended)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Plane.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-split-cutters", drawing}, user).exitCode, 0);
    placeDialog(user);
    const std::string path = user.file("plane.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, 5) << AppMenuChoice(kFileMenu, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    *ended = !session.timedOut && session.exitCode == 0;
    EXPECT_TRUE(*ended) << session.err;
    return dumped(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

} // namespace

TEST(SurfaceDisplayJournal, ATypedNormalTurnsThePlaneAndTheCurvatureOverlayIsSavedAndEachApplyUndoesAlone)
{
    AppUser layoutUser;
    const AppDrawingLayout l = AppLayoutOf(KESTRO_APP_HELPER, layoutUser);
    ASSERT_TRUE(l.mapped);
    placeDialog(layoutUser);
    const long windowItem = read(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-layout"}, layoutUser).out).windowItem;
    ASSERT_GT(windowItem, 0);
    std::filesystem::create_directories(layoutUser.file("Drawings"));
    const std::string drawing = layoutUser.file("Drawings/Plane.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-split-cutters", drawing}, layoutUser).exitCode, 0);
    const Layout page =
        read(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-plane-display-layout", drawing}, layoutUser).out);
    ASSERT_EQ(page.controls.count(kNormalX), 1u) << "the plane page's normal X";
    ASSERT_EQ(page.controls.count(kApply), 1u);
    ASSERT_GT(page.tabH, 0) << "the display page's tab";
    ASSERT_EQ(page.controls.count(kCurvature), 1u) << "the curvature overlay's box";
    const Rect apply = page.controls.at(kApply), curvature = page.controls.at(kCurvature);

    const std::string edit = clickOn(l, -7.5, 0)                         // the plane
                             + AppMenuChoice(kWindowMenu, windowItem)     // Edit Object
                             + retype(page.controls.at(kNormalX), "1")    // normal X 1
                             + AppClickAt(apply.h(), apply.v())           // Apply
                             + clickOn(l, 3, 2)                           // the block, clear of the dialog
                             + AppClickAt(page.tabH, page.tabV)           // its display page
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
        std::string journal = edit;
        for (int i = 0; i < c.undos; ++i)
            journal += AppMenuChoice(kEditMenu, 1);
        bool ended = false;
        const Saved saved = play(journal, &ended);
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
