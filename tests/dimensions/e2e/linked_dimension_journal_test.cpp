// A linked dimension through the running program: the line it measures is
// selected and dragged with the selection tool, the document saved; the
// saved dimension's points moved with the line. A second run takes the drag
// back with one undo, and both are where they were.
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

constexpr long kEditMenu = 130, kFileMenu = 129;

std::pair<long, long> pixelOf(const AppDrawingLayout& l, double x, double y) { return toolJournalPixel(l, x, y); }

std::string moveTo(long h, long v, long modifiers = kJournalButtonUp)
{
    return AppJournalEvent(0, 0, modifiers, h - 20, v - 20) + AppJournalEvent(0, 0, modifiers, h - 5, v - 5) +
           AppJournalEvent(0, 0, modifiers, h, v);
}

std::string clickAt(const AppDrawingLayout& l, double x, double y)
{
    const auto [h, v] = pixelOf(l, x, y);
    return moveTo(h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A press on the first point, the pointer moved in steps with the button
// held, the release on the second.
std::string dragFrom(const AppDrawingLayout& l, double x1, double y1, double x2, double y2)
{
    const auto [h1, v1] = pixelOf(l, x1, y1);
    const auto [h2, v2] = pixelOf(l, x2, y2);
    std::string j = moveTo(h1, v1) + AppJournalEvent(kJournalMouseDown, 0, 0, h1, v1, app_testing::kAppPressAfterClick);
    for (int step = 1; step <= 4; ++step) j += AppJournalEvent(0, 0, 0, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) + AppJournalEvent(0, 0, kJournalButtonUp, h2, v2);
}

// The points of the dump's entities whose kind ("type sub-kind") starts so.
std::vector<std::vector<std::pair<double, double>>> pointsOf(const std::string& dump, const std::string& kind)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind.rfind(kind, 0) != 0) continue;
        std::vector<std::pair<double, double>> points;
        for (const auto& p : e.points) points.push_back({p[0], p[1]});
        out.push_back(points);
    }
    return out;
}

bool near(std::pair<double, double> p, double x, double y, double tol) { return std::hypot(p.first - x, p.second - y) <= tol; }

class LinkedDimensionJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_TRUE(l.mapped);
        // The selection tool: the item before the line tool's (item 1),
        // one item step away.
        ASSERT_EQ(l.items.count(1) + l.items.count(2), 2u);
        const auto line = l.items.at(1), next = l.items.at(2);
        select = {2 * line.first - next.first, 2 * line.second - next.second};
    }
    // The measured line selected and dragged by (5, 3), then `then`.
    std::string play(const std::string& then, const std::string& name)
    {
        const std::string journal = AppClickAt(select.first, select.second) + clickAt(l, -3, 0) +
                                    dragFrom(l, -3, 0, 2, 3) + then;
        return toolJournalPlay(user, journal, name, "write-linked-dimension");
    }
    AppUser user;
    AppDrawingLayout l;
    std::pair<long, long> select;
};

}  // namespace

TEST_F(LinkedDimensionJournal, TheDimensionOfADraggedLineMovesWithIt)
{
    const std::string dump = play("", "LinkedDrag");
    const auto lines = pointsOf(dump, "9 ");
    const auto dims = pointsOf(dump, "33 77");
    ASSERT_EQ(lines.size(), 2u) << dump;
    ASSERT_EQ(dims.size(), 1u) << dump;
    ASSERT_EQ(lines[0].size(), 2u);
    // The drag is taken at the pixels: a move of (5, 3) within one pixel.
    const double px = std::fabs(l.x100 - l.x0) / 100.0 * 1.5;
    const double dx = lines[0][0].first + 4, dy = lines[0][0].second;
    EXPECT_TRUE(near({dx, dy}, 5, 3, px)) << dump;
    ASSERT_EQ(dims[0].size(), 3u) << dump;
    EXPECT_TRUE(near(dims[0][0], lines[0][0].first, lines[0][0].second, 1e-9)) << dump;
    EXPECT_TRUE(near(dims[0][1], lines[0][1].first, lines[0][1].second, 1e-9)) << dump;
    EXPECT_TRUE(near(dims[0][2], -2 + dx, -2 + dy, 1e-9)) << dump;
    // The other line stays.
    EXPECT_TRUE(near(lines[1][0], -4, 6, 1e-9)) << dump;
}

TEST_F(LinkedDimensionJournal, OneUndoPutsTheLineAndItsDimensionBack)
{
    // The same drag without the undo moves the line, so the undo has
    // something to take back.
    const auto moved = pointsOf(play("", "LinkedDragKept"), "9 ");
    ASSERT_EQ(moved.size(), 2u);
    ASSERT_FALSE(near(moved[0][0], -4, 0, 1e-3)) << "the drag moved the line";
    const std::string dump = play(AppMenuChoice(kEditMenu, 1), "LinkedDragUndone");
    const auto lines = pointsOf(dump, "9 ");
    const auto dims = pointsOf(dump, "33 77");
    ASSERT_EQ(lines.size(), 2u) << dump;
    ASSERT_EQ(dims.size(), 1u) << dump;
    EXPECT_TRUE(near(lines[0][0], -4, 0, 1e-9)) << dump;
    EXPECT_TRUE(near(lines[0][1], 0, 0, 1e-9)) << dump;
    EXPECT_TRUE(near(dims[0][0], -4, 0, 1e-9)) << dump;
    EXPECT_TRUE(near(dims[0][1], 0, 0, 1e-9)) << dump;
    EXPECT_TRUE(near(dims[0][2], -2, -2, 1e-9)) << dump;
}
