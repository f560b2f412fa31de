// The derived-view tools through the running program, on a sheet with one
// standard view of a drilled block: a section cut through it, a detail
// circled on it and an auxiliary view folded off it, each placed with a
// click; the saved document holds the three views and their marking
// dimensions, labelled in the order the views were made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_view_journal.h"

using namespace drawing_view_journal;

namespace {

constexpr int kAuxiliaryItem = 2, kSectionItem = 3, kDetailItem = 4;

// The dimension kinds of the dump ("33 <sub-type>") with their first text.
std::multimap<std::string, std::string> marksOf(const std::string& dump)
{
    std::multimap<std::string, std::string> marks;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("33 ", 0) != 0) continue;
        const std::string kind = line.substr(0, line.find(' ', 3));
        const size_t at = line.find(" 0:\"");
        const std::string text = at == std::string::npos ? "" : line.substr(at + 4, line.find('"', at + 4) - at - 4);
        marks.emplace(kind, text);
    }
    return marks;
}

TEST(DerivedViewJournal, SectionDetailAndAuxiliaryViewsAreMadeByClicksAndLabelledAThenBThenC)
{
    AppUser user;
    const std::vector<ViewPaletteItem> items = viewPaletteOf(user);
    ASSERT_EQ(items.size(), 6u);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Derived.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-drilled-view-left", drawing}, user).exitCode, 0);
    // The standard view's frame runs from (-7, 2) to (-3, -2) on the sheet.
    auto pixel = [&](double x, double y) {
        std::istringstream in(
            AppRunProgram(KESTRO_APP_HELPER, {"pixel", drawing, std::to_string(x), std::to_string(y), "0"}, user).out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        return std::pair<long, long>{h, v};
    };
    const auto [ch, cv] = pixel(-5, 0);
    const auto [rh, rv] = pixel(-4.5, 0);
    const auto [lh, lv] = pixel(-6, -1);
    const auto [fh, fv] = pixel(-4, -1);
    const auto [eh, ev] = pixel(0, 0);
    const auto [wh, wv] = pixel(1, 4);
    const auto [sh, sv] = pixel(-5, 4.2);
    ASSERT_GE(ch, 0);
    ASSERT_GT(rh - ch, 4) << "the detail circle is more than a few pixels wide";
    auto item = [&](int i) { return AppClickAt(items.at(i).h, items.at(i).v); };

    std::string journal = AppMenuChoice(kWindowMenu, kDrawingViewsWindowItem);
    // A vertical cut at the view's centre; the section slides sideways to
    // its place right of the view.
    journal += item(kSectionItem) + AppClickAt(ch, cv) + AppClickAt(ch + 3, cv) + moveTo(eh - 20, ev) +
               moveTo(eh, ev) + AppClickAt(eh, ev);
    // A detail circled about the centre, placed up and right.
    journal += item(kDetailItem) + AppClickAt(ch, cv) + AppClickAt(ch, cv) + AppClickAt(rh, rv) +
               moveTo(wh + 20, wv) + moveTo(wh, wv) + AppClickAt(wh, wv);
    // A horizontal fold line below the centre; the auxiliary view moves
    // only up and down, to its place above the view.
    journal += item(kAuxiliaryItem) + AppClickAt(ch, cv) + AppClickAt(lh, lv) + AppClickAt(fh, fv) +
               moveTo(sh, sv + 20) + moveTo(sh, sv) + AppClickAt(sh, sv);
    // The save asks first whether to save with links still to update (the
    // section's new hatches are due): Return answers it.
    journal += AppMenuChoice(129, 5) + AppReturnKey() + AppMenuChoice(129, 22);
    const std::string path = user.file("Derived.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 180);
    ASSERT_FALSE(session.timedOut) << "the program did not end";

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    // Each view counted, and those that show curves of their own.
    std::map<std::string, int> views, showing;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("31 ", 0) != 0) continue;
        const std::string kind = line.substr(0, line.find(' ', 3));
        ++views[kind];
        if (!linkedOf(line, 91).empty()) ++showing[kind];
    }
    EXPECT_EQ(views["31 6"], 1) << dump << session.err;
    EXPECT_EQ(views["31 2"], 1) << "a section view";
    EXPECT_EQ(views["31 1"], 1) << "a detail view";
    EXPECT_EQ(views["31 4"], 1) << "an auxiliary view";
    for (const char* kind : {"31 2", "31 1", "31 4"}) EXPECT_EQ(showing[kind], 1) << kind << " shows curves";
    const std::multimap<std::string, std::string> marks = marksOf(dump);
    auto labelOf = [&](const std::string& kind) {
        const auto range = marks.equal_range(kind);
        return std::distance(range.first, range.second) == 1 ? range.first->second : std::string("(not one)");
    };
    EXPECT_EQ(labelOf("33 100"), "A") << "the vertical cut's section line" << dump;
    EXPECT_EQ(labelOf("33 102"), "B") << "the detail circle";
    EXPECT_EQ(labelOf("33 101"), "C") << "the auxiliary view's viewing arrow";
}

}  // namespace
