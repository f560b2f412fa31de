// The trim palette through the running program: a journal selects a
// boundary with the selection tool, slides into the sub-palette of item 10
// and chooses a tool, picks in the drawing, then saves and quits; the saved
// document holds the trimmed, divided, broken or joined lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr long kOptionHeld = 0x0800;
// The trim item of the tools palette, counted as the layout counts its
// items (the selection tool is item 0), and the selection tool.
constexpr int kTrimItem = 10, kSelectItem = 1;

std::string playOnTrims(const AppUser& user, const std::string& journal, const std::string& name,
                        const char* writer = "write-trims")
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

std::pair<long, long> pixel(const AppDrawingLayout& l, double x, double y)
{
    const double h = (x - l.x0) / (l.x100 - l.x0) * 100.0, v = (y - l.y0) / (l.y100 - l.y0) * 100.0;
    return {l.left + std::lround(h), l.top + std::lround(v)};
}

std::string moveTo(long h, long v, long modifiers = kJournalButtonUp)
{
    return AppJournalEvent(0, 0, modifiers, h - 20, v - 20) + AppJournalEvent(0, 0, modifiers, h - 5, v - 5) +
           AppJournalEvent(0, 0, modifiers, h, v);
}

// A click at a model point, the pointer brought there first.
std::string clickAt(const AppDrawingLayout& l, double x, double y, long modifiers = 0)
{
    const auto [h, v] = pixel(l, x, y);
    return moveTo(h, v, kJournalButtonUp | modifiers) + AppJournalEvent(kJournalMouseDown, 0, modifiers, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | modifiers, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp | modifiers, h + 1, v + 1);
}

std::string pressDragRelease(const AppDrawingLayout& l, double x1, double y1, double x2, double y2)
{
    const auto [h1, v1] = pixel(l, x1, y1);
    const auto [h2, v2] = pixel(l, x2, y2);
    return moveTo(h1, v1) + AppJournalEvent(kJournalMouseDown, 0, 0, h1, v1) +
           AppJournalEvent(0, 0, 0, (h1 + h2) / 2, (v1 + v2) / 2) + AppJournalEvent(0, 0, 0, h2, v2) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2 + 1, v2 + 1);
}

// A box dragged between two model points with Option held: the press, the
// pointer tracked in steps with the button still down, the release.
std::string boxWithOption(const AppDrawingLayout& l, double x1, double y1, double x2, double y2)
{
    constexpr long kStillDownRecord = 22227;
    const auto [h1, v1] = pixel(l, x1, y1);
    const auto [h2, v2] = pixel(l, x2, y2);
    std::string j = moveTo(h1, v1, kJournalButtonUp | kOptionHeld) +
                    AppJournalEvent(kJournalMouseDown, 0, kOptionHeld, h1, v1);
    for (int step = 0; step <= 4; ++step)
        j += AppJournalEvent(kStillDownRecord, 0, kOptionHeld, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kOptionHeld, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, h2, v2);
}

std::vector<std::vector<std::pair<double, double>>> linesOf(const std::string& dump)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind.rfind("9 ", 0) != 0) continue;
        std::vector<std::pair<double, double>> points;
        for (const auto& p : e.points) points.push_back({p[0], p[1]});
        out.push_back(points);
    }
    return out;
}

bool hasLine(const std::string& dump, double x1, double y1, double x2, double y2)
{
    const auto near = [](std::pair<double, double> p, double x, double y) {
        return std::fabs(p.first - x) < 1e-6 && std::fabs(p.second - y) < 1e-6;
    };
    for (const auto& l : linesOf(dump)) {
        if (l.size() < 2) continue;
        const auto a = l.front(), b = l.back();
        if ((near(a, x1, y1) && near(b, x2, y2)) || (near(a, x2, y2) && near(b, x1, y1))) return true;
    }
    return false;
}

class TrimJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_EQ(l.items.size(), 3u);
        ASSERT_TRUE(l.mapped);
        item = toolJournalItem(l, kTrimItem);
        select = toolJournalItem(l, kSelectItem);
    }
    std::string chooseItem(int index) const
    {
        return index == 0 ? AppClickAt(item.first, item.second)
                          : toolJournalSubPaletteChoice(item.first, item.second, index);
    }
    // The boundary at x = -2 selected with the selection tool.
    std::string selectBoundary() const { return AppClickAt(select.first, select.second) + clickAt(l, -2, 1.5); }
    // Everything selected through the Edit menu.
    static std::string selectAll() { return AppMenuChoice(130, 11); }
    AppUser user;
    AppDrawingLayout l;
    std::pair<long, long> item, select;
};

TEST_F(TrimJournal, TheTrimPaletteHangsUnderItemTenWithItsSevenTools)
{
    const auto found = l.subItems.find(kTrimItem);
    ASSERT_NE(found, l.subItems.end()) << "the helper lists the trim palette";
    const std::vector<std::string> want = {"Simple Trim", "Relimit Trim", "Segment", "Divide", "Corner Trim",
                                           "Break Location", "Join Curve"};
    EXPECT_EQ(found->second, want);
}

TEST_F(TrimJournal, PicksOfTheBoundaryModesCutTheLineAtTheBoundaries)
{
    // Everything selected: the line is crossed at x = -2 and x = 2 and
    // touched at its end by the line that continues it.
    struct Case {
        const char* name;
        int index;
        std::vector<std::array<double, 4>> lines;
    };
    const Case cases[] = {
        {"SimpleTrim", 0, {{-2, 0, 6, 0}}},
        {"RelimitTrim", 1, {{-6, 0, -2, 0}}},
        {"Segment", 2, {{-6, 0, -2, 0}, {-2, 0, 2, 0}, {2, 0, 6, 0}}},
    };
    for (const Case& c : cases) {
        const std::string dump = playOnTrims(user, selectAll() + chooseItem(c.index) + clickAt(l, -4, 0), c.name);
        EXPECT_EQ(linesOf(dump).size(), 3 + c.lines.size()) << c.name << "\n" << dump;
        for (const auto& w : c.lines) EXPECT_TRUE(hasLine(dump, w[0], w[1], w[2], w[3])) << c.name << "\n" << dump;
    }
}

TEST_F(TrimJournal, DivideCutsEachSelectedLineIntoFourEqualLines)
{
    const std::string dump = playOnTrims(user, selectAll() + chooseItem(3), "Divide");
    EXPECT_EQ(linesOf(dump).size(), 16u) << dump;
    for (double x : {-6.0, -3.0, 0.0, 3.0}) EXPECT_TRUE(hasLine(dump, x, 0, x + 3, 0)) << x << "\n" << dump;
}

TEST_F(TrimJournal, BreakLocationCutsTheFirstSelectedLineAtTheClick)
{
    // The tool starts with nothing selected; Select All then gives it the
    // first line, and the click its break point.
    const std::string dump = playOnTrims(user, chooseItem(5) + selectAll() + clickAt(l, 1, 0), "Break");
    double left = 1e9, right = -1e9;
    int pieces = 0;
    for (const auto& line : linesOf(dump)) {
        if (line.size() != 2 || std::fabs(line[0].second) > 1e-9 || std::fabs(line[1].second) > 1e-9) continue;
        if (std::fabs(line[0].first + 6) < 1e-9) left = line[1].first, ++pieces;
        if (std::fabs(line[1].first - 6) < 1e-9 && std::fabs(line[0].first + 6) > 1e-9) right = line[0].first, ++pieces;
    }
    EXPECT_EQ(pieces, 2) << dump;
    EXPECT_NEAR(left, right, 1e-9) << "the pieces meet\n" << dump;
    EXPECT_NEAR(left, 1, 0.5) << "at the click\n" << dump;
}

TEST_F(TrimJournal, CornerTrimMakesASharpCornerOfTheLineAndTheBoundary)
{
    const std::string dump = playOnTrims(user, chooseItem(4) + pressDragRelease(l, -4, 0, -2, 1.5), "CornerTrim");
    EXPECT_TRUE(hasLine(dump, -6, 0, -2, 0)) << dump;
    EXPECT_TRUE(hasLine(dump, -2, 0, -2, 2)) << dump;
}

TEST_F(TrimJournal, JoinWithOptionHeldMakesOneLineOfTwoCollinearTouchingLines)
{
    // The two lines end to end taken by one box, Option held throughout;
    // the line above them stays out of the box.
    const std::string dump =
        playOnTrims(user, chooseItem(6) + boxWithOption(l, -6.5, -0.5, 0.5, 0.5), "Join", "write-joins");
    EXPECT_EQ(linesOf(dump).size(), 2u) << dump;
    EXPECT_TRUE(hasLine(dump, -6, 0, 0, 0)) << dump;
    EXPECT_TRUE(hasLine(dump, -6, 1.5, 0, 1.5)) << "the line beside them stays\n" << dump;
}

} // namespace
