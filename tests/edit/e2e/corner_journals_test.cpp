// The corner tool through the running program: a journal chooses item 9 of
// the tools palette (or an item of its corner palette), presses on one line
// of a document with a right-angle corner and a slot end, drags onto the
// other and lets go there, perhaps types a value, then saves and quits; the
// saved document holds the corner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr long kOptionHeld = 0x0800;
// The corner item of the tools palette, counted as the layout counts its
// items (the selection tool is item 0).
constexpr int kCornerItem = 9;

// Plays the journal on the corners' document, saves and quits; answers the
// saved document's dump.
std::string playOnCorners(const AppUser& user, const std::string& journal, const std::string& name)
{
    return toolJournalPlay(user, journal, name, "write-corners");
}

// The screen pixel of a model point in the drawing.
constexpr auto pixel = toolJournalPixel;

// The pointer brought into the drawing.
std::string moveTo(long h, long v, long modifiers = kJournalButtonUp)
{
    return AppJournalEvent(0, 0, modifiers, h - 20, v - 20) + AppJournalEvent(0, 0, modifiers, h - 5, v - 5) +
           AppJournalEvent(0, 0, modifiers, h, v);
}

// A press at one model point, a drag to another and the release there.
std::string pressDragRelease(const AppDrawingLayout& l, double x1, double y1, double x2, double y2, long modifiers = 0)
{
    const auto [h1, v1] = pixel(l, x1, y1);
    const auto [h2, v2] = pixel(l, x2, y2);
    return moveTo(h1, v1, kJournalButtonUp | modifiers) + AppJournalEvent(kJournalMouseDown, 0, modifiers, h1, v1) +
           AppJournalEvent(0, 0, modifiers, (h1 + h2) / 2, (v1 + v2) / 2) + AppJournalEvent(0, 0, modifiers, h2, v2) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | modifiers, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp | modifiers, h2 + 1, v2 + 1);
}

std::string typed(long character, long keyCode = 0) { return AppJournalEvent(22222, character | (keyCode << 8)); }
std::string typedValue(const std::string& value)
{
    std::string keys;
    for (char c : value) keys += typed(c);
    return keys + typed(13, 0x24);
}

struct Saved {
    std::vector<std::vector<std::pair<double, double>>> lines, arcs;
};
Saved savedOf(const std::string& dump)
{
    Saved s;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        std::vector<std::pair<double, double>> points;
        for (const auto& p : e.points) points.push_back({p[0], p[1]});
        if (e.kind.rfind("9 ", 0) == 0) s.lines.push_back(points);
        else if (e.kind.rfind("10 ", 0) == 0) s.arcs.push_back(points);
    }
    return s;
}

bool hasLine(const Saved& s, double x1, double y1, double x2, double y2)
{
    for (const auto& l : s.lines) {
        if (l.size() < 2) continue;
        const auto a = l.front(), b = l.back();
        const auto near = [](std::pair<double, double> p, double x, double y) {
            return std::fabs(p.first - x) < 1e-6 && std::fabs(p.second - y) < 1e-6;
        };
        if ((near(a, x1, y1) && near(b, x2, y2)) || (near(a, x2, y2) && near(b, x1, y1))) return true;
    }
    return false;
}

class CornerJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_EQ(l.items.size(), 3u);
        ASSERT_TRUE(l.mapped);
        item = toolJournalItem(l, kCornerItem);
    }
    std::string chooseItem(int index) const
    {
        return index == 0 ? AppClickAt(item.first, item.second) : toolJournalSubPaletteChoice(item.first, item.second, index);
    }
    AppUser user;
    AppDrawingLayout l;
    std::pair<long, long> item;
};

TEST_F(CornerJournal, TheCornerPaletteHangsUnderItemNineWithItsFourCommands)
{
    const auto found = l.subItems.find(kCornerItem);
    ASSERT_NE(found, l.subItems.end()) << "the helper lists the corner palette";
    const std::vector<std::string> want = {"Fillet 2", "Fillet 3", "Chamfer", "Chamfer Ang"};
    EXPECT_EQ(found->second, want);
}

TEST_F(CornerJournal, FilletTwoOnTwoLinesThenATypedRadius)
{
    const std::string journal = chooseItem(0) + pressDragRelease(l, -4.5, 0, -6, 1.5) + typedValue("1");
    const std::string dump = playOnCorners(user, journal, "Fillet2");
    const Saved s = savedOf(dump);
    ASSERT_EQ(s.arcs.size(), 1u) << dump;
    EXPECT_TRUE(hasLine(s, -5, 0, -3, 0)) << "cut back at the typed radius\n" << dump;
    EXPECT_TRUE(hasLine(s, -6, 1, -6, 3)) << dump;
}

TEST_F(CornerJournal, FilletTwoWithOptionHeldKeepsTheLines)
{
    const std::string journal = chooseItem(0) + pressDragRelease(l, -4.5, 0, -6, 1.5, kOptionHeld);
    const std::string dump = playOnCorners(user, journal, "Fillet2NoTrim");
    const Saved s = savedOf(dump);
    ASSERT_EQ(s.arcs.size(), 1u) << dump;
    EXPECT_TRUE(hasLine(s, -6, 0, -3, 0)) << dump;
    EXPECT_TRUE(hasLine(s, -6, 0, -6, 3)) << dump;
}

TEST_F(CornerJournal, ChamferAndChamferAngCutTheCorner)
{
    const struct {
        const char* name;
        int index;
        const char* value;
    } cases[] = {{"Chamfer", 2, "1"}, {"ChamferAng", 3, "1"}};
    for (const auto& c : cases) {
        const std::string journal = chooseItem(c.index) + pressDragRelease(l, -4.5, 0, -6, 1.5) + typedValue(c.value);
        const std::string dump = playOnCorners(user, journal, c.name);
        const Saved s = savedOf(dump);
        EXPECT_TRUE(hasLine(s, -5, 0, -3, 0)) << c.name << "\n" << dump;
        EXPECT_TRUE(hasLine(s, -6, 1, -6, 3)) << c.name << "\n" << dump;
        EXPECT_TRUE(hasLine(s, -5, 0, -6, 1)) << c.name << ": the chamfer line\n" << dump;
    }
}

TEST_F(CornerJournal, FilletThreeRoundsTheSlotEnd)
{
    const auto [h3, v3] = pixel(l, 1, -1);
    const std::string journal = chooseItem(1) + pressDragRelease(l, -1, -1, 0, 0) + moveTo(h3, v3) +
                                AppClickAt(h3, v3);
    const std::string dump = playOnCorners(user, journal, "Fillet3");
    const Saved s = savedOf(dump);
    ASSERT_EQ(s.arcs.size(), 1u) << dump;
    EXPECT_TRUE(hasLine(s, -1, -2, -1, -1)) << dump;
    EXPECT_TRUE(hasLine(s, 1, -2, 1, -1)) << dump;
    EXPECT_FALSE(hasLine(s, -1, 0, 1, 0)) << "the joining line is gone\n" << dump;
}

} // namespace
