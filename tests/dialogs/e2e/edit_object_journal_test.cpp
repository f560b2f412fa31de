// The Edit Object dialog through the running program: a journal selects the
// two lines of a drawing, opens the dialog from the Window menu, moves both
// to another layer and colour, applies and saves; two replays of the journal
// from the same drawing save the same bytes. Another gives two dimensions a
// new text offset and upper tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "dialogs/e2e/edit_object_journal_support.h"

using namespace app_testing;

namespace {

using edit_object_journal::placeDialog;
using edit_object_journal::Rect;

constexpr long kFileMenu = 129, kEditMenu = 130, kWindowMenu = 138;
constexpr long kRowHeight = 20; // a drop-down's open list: rows from 6 below its box

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Layout {
    long windowItem = -1;
    std::map<unsigned, Rect> controls;
    long attributesTab[2] = {-1, -1};
};

Layout layoutOf(const AppUser& user, const char* job = "edit-object-layout")
{
    placeDialog(user, 100, 100);
    Layout out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {job}, user).out);
    for (std::string word; in >> word;) {
        if (word == "windowitem") {
            in >> out.windowItem;
        } else if (word == "attributestab") {
            in >> out.attributesTab[0] >> out.attributesTab[1];
        } else if (word == "control") {
            unsigned id = 0;
            Rect r;
            in >> id >> r.left >> r.top >> r.right >> r.bottom;
            out.controls[id] = r;
        }
    }
    return out;
}

// A click on a drop-down, then on its row (from 0) of the list it opens.
std::string chooseRow(const Rect& list, long row)
{
    return AppClickAt(list.h(), list.v()) + AppClickAt(list.h(), list.bottom + 6 + row * kRowHeight + kRowHeight / 2);
}

// The document's bytes with the time of saving, which its header carries,
// blanked: two replays save at different seconds.
std::string withoutSaveTime(std::string bytes)
{
    static const std::regex time("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    std::smatch m;
    const std::string head = bytes.substr(0, std::min<size_t>(bytes.size(), 256));
    if (std::regex_search(head, m, time))
        bytes.replace(size_t(m.position(0)), size_t(m.length(0)), size_t(m.length(0)), '#');
    return bytes;
}

struct Played {
    std::vector<std::string> layers; // "type sub layer" of each entity
    std::string dump;
    std::string bytes;
};

Played play(const std::string& journal)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lines.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-lines", drawing}, user).exitCode, 0);
    placeDialog(user, 100, 100);
    const std::string path = user.file("edit.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    Played p;
    std::istringstream rows(AppRunProgram(KESTRO_APP_HELPER, {"entity-layers", drawing}, user).out);
    for (std::string row; std::getline(rows, row);)
        p.layers.push_back(row);
    p.dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    p.bytes = fileBytes(drawing);
    return p;
}

} // namespace

TEST(EditObjectJournal, TwoSelectedLinesMoveToAnotherLayerAndColourInOneApply)
{
    AppUser layoutUser;
    const Layout layout = layoutOf(layoutUser);
    ASSERT_GT(layout.windowItem, 0);
    ASSERT_EQ(layout.controls.size(), 3u);
    ASSERT_GT(layout.attributesTab[0], 0);
    const std::string journal = AppMenuChoice(kEditMenu, 11)                    // Select All
                                + AppMenuChoice(kWindowMenu, layout.windowItem) // Edit Object
                                // The lines' geometry tab comes first.
                                + AppClickAt(layout.attributesTab[0], layout.attributesTab[1])
                                + chooseRow(layout.controls.at(202), 2)         // the third colour
                                + chooseRow(layout.controls.at(204), 1)         // the second layer
                                + AppClickAt(layout.controls.at(97).h(), layout.controls.at(97).v())  // Apply
                                + AppMenuChoice(kFileMenu, 5)                   // Save
                                + AppMenuChoice(kFileMenu, 22);                 // Quit
    const Played first = play(journal);
    const Played second = play(journal);

    // Both lines, and only they, were in the drawing: both now carry the
    // third colour of the list (not the black they had) and the second
    // layer of the list (not the one they were on).
    const auto lines = AppEntitiesOf(first.dump);
    ASSERT_EQ(lines.size(), 2u) << first.dump;
    std::istringstream dump(first.dump);
    std::vector<std::string> pens;
    for (std::string row; std::getline(dump, row);)
        pens.push_back(row.substr(row.find(" pen ")));
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0], pens[1]) << "one colour for both";
    EXPECT_EQ(pens[0].find(" pen 1 0 0 0 "), std::string::npos) << "the colour changed: " << pens[0];
    ASSERT_EQ(first.layers.size(), 2u);
    EXPECT_EQ(first.layers[0], first.layers[1]) << "one layer for both";
    EXPECT_EQ(first.layers[0].find("Layer1"), std::string::npos) << "moved off their layer: " << first.layers[0];

    EXPECT_EQ(first.dump, second.dump);
    EXPECT_TRUE(withoutSaveTime(first.bytes) == withoutSaveTime(second.bytes)) << "two replays save the same document";
    EXPECT_FALSE(first.bytes.empty());
}

namespace {

// Text typed with the pointer resting over the field: a key goes to the
// window under the pointer, and a modeless dialog takes it only there.
std::string typedOver(const Rect& field, const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += app_testing::AppJournalEvent(22222, c, 0, field.h(), field.v());
    return out;
}

struct DimensionRow {
    double offset = 0, upper = 0, x = 0, y = 0;
};

std::vector<DimensionRow> dimensionsOf(const std::string& drawing, const AppUser& user)
{
    std::vector<DimensionRow> out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"dimension-layout", drawing}, user).out);
    for (std::string word; in >> word;)
        if (word == "dimension") {
            DimensionRow r;
            in >> r.offset >> r.upper >> r.x >> r.y;
            out.push_back(r);
        }
    return out;
}

} // namespace

TEST(EditObjectJournal, TwoDimensionsTakeATypedTextOffsetAndUpperToleranceAndTheirTextsMove)
{
    // The layout comes from a home of its own, as in the test above: the
    // program's session must start with the dialog closed.
    AppUser layoutUser, user;
    const Layout layout = layoutOf(layoutUser, "edit-object-dimension-layout");
    placeDialog(user, 100, 100);
    ASSERT_GT(layout.windowItem, 0);
    ASSERT_EQ(layout.controls.size(), 3u);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Dimensions.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-dimensions", drawing}, user).exitCode, 0);
    const std::vector<DimensionRow> before = dimensionsOf(drawing, user);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_NE(before[0].offset, before[1].offset) << "the fields start blank";

    const Rect offset = layout.controls.at(2051), upper = layout.controls.at(2056), applyButton = layout.controls.at(97);
    // The dialog is opened first: the selection then reaches it as a user's
    // would, through the refresh that follows every selection.
    const std::string journal = AppMenuChoice(kWindowMenu, layout.windowItem) // Edit Object
                                + AppMenuChoice(kEditMenu, 11)                   // Select All
                                + AppClickAt(offset.h(), offset.v()) + typedOver(offset, "0.3")
                                + AppClickAt(upper.h(), upper.v()) + typedOver(upper, "0.04")
                                + AppClickAt(applyButton.h(), applyButton.v()) // Apply
                                + AppMenuChoice(kFileMenu, 5)                   // Save
                                + AppMenuChoice(kFileMenu, 22);                 // Quit
    const std::string path = user.file("dimensions.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::vector<DimensionRow> after = dimensionsOf(drawing, user);
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].offset, 0.3, 1e-9);
        EXPECT_NEAR(after[i].upper, 0.04, 1e-9);
        // The value text stands above the dimension line by the offset: it
        // rose by what the offset grew.
        EXPECT_NEAR(after[i].y - before[i].y, 0.3 - before[i].offset, 1e-6)
            << before[i].y << " -> " << after[i].y;
    }
}

// The File menu's Save key typed while the keys are in the dialog (on the
// Apply button it was just clicked) saves the drawing, as it does over the
// drawing: the applied colour is in the saved file, with no Save chosen
// from the menu.
TEST(EditObjectJournal, TheSaveKeyTypedWhileTheDialogHasTheKeysSavesTheAppliedChange)
{
    AppUser layoutUser;
    const Layout layout = layoutOf(layoutUser);
    ASSERT_GT(layout.windowItem, 0);
    ASSERT_EQ(layout.controls.size(), 3u);
    ASSERT_GT(layout.attributesTab[0], 0);
    const Rect applyButton = layout.controls.at(97);
    constexpr long kCommandHeld = 0x0100;
    const std::string journal = AppMenuChoice(kEditMenu, 11)                    // Select All
                                + AppMenuChoice(kWindowMenu, layout.windowItem) // Edit Object
                                + AppClickAt(layout.attributesTab[0], layout.attributesTab[1])
                                + chooseRow(layout.controls.at(202), 2)         // the third colour
                                + AppClickAt(applyButton.h(), applyButton.v())  // Apply
                                // Command-S with the pointer over the dialog.
                                + app_testing::AppJournalEvent(22222, 's' | (0x01 << 8), kCommandHeld | 0x0080,
                                                               applyButton.h(), applyButton.v())
                                + AppMenuChoice(kFileMenu, 22);                 // Quit
    const Played p = play(journal);
    const auto lines = AppEntitiesOf(p.dump);
    ASSERT_EQ(lines.size(), 2u) << p.dump;
    std::istringstream dump(p.dump);
    for (std::string row; std::getline(dump, row);)
        EXPECT_EQ(row.find(" pen 1 0 0 0 "), std::string::npos) << "the saved line has the applied colour: " << row;
}

namespace {

// The scale of each drawing view of a dumped drawing, in the dump's order,
// and the frame corners of the first.
struct Views {
    std::vector<double> scales;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Views viewsOf(const std::string& dump)
{
    Views out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("31 ", 0) != 0)
            continue;
        const size_t at = line.find(" scale ");
        if (at == std::string::npos)
            continue;
        out.scales.push_back(std::atof(line.c_str() + at + 7));
        const auto e = AppEntitiesOf(line);
        if (out.scales.size() == 1 && e.size() == 1 && e[0].points.size() >= 2) {
            out.x0 = e[0].points[0][0], out.y0 = e[0].points[0][1];
            out.x1 = e[0].points[1][0], out.y1 = e[0].points[1][1];
        }
    }
    return out;
}

} // namespace

// A click on a drawing view's frame selects the view: the dialog opened
// after it shows the view's page, whose scale applied is the view's in the
// saved drawing; the other view keeps its own.
TEST(EditObjectJournal, AClickOnADrawingViewsFrameSelectsItForItsPage)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Views.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-views", drawing}, user).exitCode, 0);
    const Views before = viewsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(before.scales.size(), 2u);
    ASSERT_NE(before.scales[0], 0.75);
    // The middle of the first view's left edge, on the screen.
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.12g", std::min(before.x0, before.x1));
    std::snprintf(y, sizeof y, "%.12g", 0.5 * (before.y0 + before.y1));
    std::istringstream pixel(AppRunProgram(KESTRO_APP_HELPER, {"pixel", drawing, x, y, "0"}, user).out);
    std::string word;
    long h = -1, v = -1;
    ASSERT_TRUE(pixel >> word >> h >> v && word == "pixel") << "the edge's pixel";

    AppUser layoutUser;
    placeDialog(layoutUser, 100, 100);
    long windowItem = -1;
    std::map<unsigned, Rect> controls;
    std::istringstream layout(AppRunProgram(KESTRO_APP_HELPER, {"edit-object-view-layout"}, layoutUser).out);
    for (std::string w; layout >> w;) {
        if (w == "windowitem") {
            layout >> windowItem;
        } else if (w == "control") {
            unsigned id = 0;
            Rect r;
            layout >> id >> r.left >> r.top >> r.right >> r.bottom;
            controls[id] = r;
        }
    }
    ASSERT_GT(windowItem, 0);
    ASSERT_EQ(controls.size(), 2u);
    const Rect apply = controls.at(97);
    placeDialog(user, 100, 100);
    const std::string journal = AppClickAt(h, v)                                 // the frame's edge
                                + AppMenuChoice(kWindowMenu, windowItem)          // Edit Object
                                + edit_object_journal::retype(controls.at(3551), "0.75")
                                + AppClickAt(apply.h(), apply.v())                // Apply
                                + AppMenuChoice(kFileMenu, 5)                     // Save
                                + AppMenuChoice(kFileMenu, 22);                   // Quit
    const std::string path = user.file("views.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const Views after = viewsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(after.scales.size(), 2u);
    EXPECT_DOUBLE_EQ(after.scales[0], 0.75) << "the clicked view took the applied scale";
    EXPECT_DOUBLE_EQ(after.scales[1], before.scales[1]) << "the other view kept its own";
}
