// Translate and align through the running program: a journal selects the
// fresh document's objects through the Edit menu, chooses the transforms
// item of the tools palette (or slides into its sub-palette for align),
// clicks in the drawing, then saves and quits; the saved document holds the
// lines where the clicks sent them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr long kOptionHeld = 0x0800;
// The transforms item of the tools palette, counted as the layout counts
// its items (the selection tool is item 0).
constexpr int kTransformsItem = 12;

// The fresh document holds three lines, the first from (0, 0, 0); a
// journal selects everything through the Edit menu.
constexpr size_t kFreshLines = 3;

std::string selectAll() { return AppMenuChoice(130, 11); }

// Keys as the journal records them: the character and its key code.
std::string typed(long character, long keyCode = 0, long modifiers = 0)
{
    return AppJournalEvent(22222, character | (keyCode << 8), modifiers);
}
// The three offset fields of the QuickBar typed, each ended with Tab, the
// last with Return.
std::string typedOffset(const std::string& x, const std::string& y, const std::string& z, long modifiers = 0)
{
    std::string keys;
    for (char c : x) keys += typed(c, 0, modifiers);
    keys += typed(9, 0x30, modifiers);
    for (char c : y) keys += typed(c, 0, modifiers);
    keys += typed(9, 0x30, modifiers);
    for (char c : z) keys += typed(c, 0, modifiers);
    return keys + typed(13, 0x24, modifiers);
}

// A click with the Option key held throughout.
std::string optionClickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, h, v) +
           AppJournalEvent(kJournalMouseDown, 0, kOptionHeld, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kOptionHeld, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp | kOptionHeld, h + 1, v + 1);
}

// The pointer moved into the drawing to (h, v), as a user brings it there
// before the first click.
std::string moveTo(long h, long v)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h - 20, v - 20) + AppJournalEvent(0, 0, kJournalButtonUp, h - 5, v - 5) +
           AppJournalEvent(0, 0, kJournalButtonUp, h, v);
}

// A move along the drawing's rows: the pointer's angle hints keep it on the
// row, so the second point is exactly where the click was.
std::pair<double, double> offset(const AppDrawingLayout& l, long x1, long y1, long x2, long y2)
{
    const auto a = l.model(x1, y1), b = l.model(x2, y2);
    return {b.first - a.first, b.second - a.second};
}

// Each journal starts on the fresh document with everything selected and
// the transforms item chosen; the saved document's lines are its result.
class TransformJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_EQ(l.items.size(), 3u);
        std::tie(h, v) = toolJournalItem(l, kTransformsItem);
    }
    // Plays the steps after the transforms item; keeps the saved lines.
    void play(const std::string& steps, const std::string& name)
    {
        dump = toolJournalPlay(user, selectAll() + AppClickAt(h, v) + steps, name);
        lines = toolJournalOfKind(dump, "9 1");
    }
    // A translate by two clicks along the drawing's row 100, from column
    // 100 to column 160, with Option held for a copy.
    std::string twoClicks(bool copy = false) const
    {
        const auto click = copy ? optionClickAt : AppClickAt;
        return moveTo(l.left + 100, l.top + 100) + click(l.left + 100, l.top + 100) + click(l.left + 160, l.top + 100);
    }
    std::pair<double, double> clicked() const { return offset(l, 100, 100, 160, 100); }

    AppUser user;
    AppDrawingLayout l;
    long h = 0, v = 0;
    std::string dump;
    std::vector<std::vector<std::pair<double, double>>> lines;
};

TEST_F(TransformJournal, TheTransformPaletteHangsUnderItemTwelveWithItsTenTools)
{
    const auto found = l.subItems.find(kTransformsItem);
    ASSERT_NE(found, l.subItems.end()) << "the helper lists the transform palette";
    const std::vector<std::string> want = {"Translate", "Rotate",          "Scale",     "Mirror",      "Path",
                                           "Linear duplicate", "Polar Duplicate", "Spherical", "Cylindrical", "Align"};
    EXPECT_EQ(found->second, want);
}

TEST_F(TransformJournal, TwoClicksTranslateTheSelection)
{
    play(twoClicks(), "Translate");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, clicked().first, 1e-9) << dump;
    EXPECT_NEAR(lines[0][0].second, clicked().second, 1e-9);
}

TEST_F(TransformJournal, AnOffsetTypedAfterAMouseMoveReplacesIt)
{
    play(twoClicks() + typedOffset("10", "0", "0"), "TranslateTyped");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, 10, 1e-9) << "10 from where it started\n" << dump;
    EXPECT_NEAR(lines[0][0].second, 0, 1e-9);
}

TEST_F(TransformJournal, AnOffsetTypedAfterAMenuCommandIsANewTranslate)
{
    // Group, in between, is the last command when the offset is typed.
    play(twoClicks() + AppMenuChoice(141, 1) + typedOffset("10", "0", "0"), "TranslateAfterGroup");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, clicked().first + 10, 1e-9) << "the typed offset adds to the mouse move\n" << dump;
    EXPECT_NEAR(lines[0][0].second, clicked().second, 1e-9);
    bool grouped = false;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) grouped = grouped || e.kind.rfind("22 ", 0) == 0;
    EXPECT_TRUE(grouped) << "the group is intact\n" << dump;
}

TEST_F(TransformJournal, OptionHeldCopiesTheSelection)
{
    play(twoClicks(true), "TranslateCopy");
    ASSERT_EQ(lines.size(), 2 * kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, 0, 1e-9) << "the source stays\n" << dump;
    EXPECT_NEAR(lines[kFreshLines][0].first, clicked().first, 1e-9);
    EXPECT_NEAR(lines[kFreshLines][0].second, clicked().second, 1e-9);
}

TEST_F(TransformJournal, ACopyIsOneCommandThatUndoTakesBackWhole)
{
    play(twoClicks(true) + AppMenuChoice(130, 1), "TranslateCopyUndone");
    ASSERT_EQ(lines.size(), kFreshLines) << "one undo takes every copy away\n" << dump;
    EXPECT_NEAR(lines[0][0].first, 0, 1e-9) << dump;
    EXPECT_NEAR(lines[0][0].second, 0, 1e-9);
}

// Option held while the offsets are typed: copy mode, in which each typed
// offset copies what the last one made instead of replacing it. (An offset
// that starts with a key bound as a shortcut, such as 0, goes to that
// shortcut, not to the QuickBar.)
TEST_F(TransformJournal, OffsetsTypedTwiceInCopyModeMakeTwoCopies)
{
    play(moveTo(l.left + 100, l.top + 100) + typedOffset("10", "0", "0", kOptionHeld) +
             typedOffset("5", "5", "0", kOptionHeld),
         "TranslateCopyTypedTwice");
    ASSERT_EQ(lines.size(), 3 * kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, 0, 1e-9) << "the source stays\n" << dump;
    EXPECT_NEAR(lines[kFreshLines][0].first, 10, 1e-9) << dump;
    EXPECT_NEAR(lines[kFreshLines][0].second, 0, 1e-9);
    EXPECT_NEAR(lines[2 * kFreshLines][0].first, 15, 1e-9) << "the second copies the first copies\n" << dump;
    EXPECT_NEAR(lines[2 * kFreshLines][0].second, 5, 1e-9);
}

// With the Copying page's "confirm large moves" on, a move longer than the
// selection's box is asked about. The question has no Cancel, so Escape
// does nothing there: the journal answers No with Tab and Space. A typed
// offset replaces the translate typed before it; declined, it leaves that
// translate as it was.
TEST_F(TransformJournal, ADeclinedLargeOffsetLeavesTheTranslateItWouldReplace)
{
    const std::string prefs = user.file(".local/share/kestro/Environ/drPrefs.ini");
    std::ofstream(prefs, std::ios::binary) << "[Copying]\r\nConfirmMove=1\r\nMovePercent=100\r\nMinLength=1\r\n";
    play(typedOffset("10", "0", "0") + typedOffset("500", "0", "0") + typed(9, 0x30) + typed(' ', 0x31),
         "TranslateDeclined");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    EXPECT_NEAR(lines[0][0].first, 10, 1e-9) << "the first offset stays\n" << dump;
    EXPECT_NEAR(lines[0][0].second, 0, 1e-9) << dump;
}

TEST_F(TransformJournal, AlignLeftFromThePalettePutsEachLeftEndOnTheClickedX)
{
    // Align is the palette's tenth item; its kind starts as 1, left edges.
    dump = toolJournalPlay(user,
                           selectAll() + toolJournalSubPaletteChoice(h, v, 9) + moveTo(l.left + 120, l.top + 400) +
                               AppClickAt(l.left + 120, l.top + 400),
                           "Align");
    lines = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    const auto p = l.model(120, 400);
    for (size_t i = 0; i < kFreshLines; ++i) {
        EXPECT_NEAR(lines[i][0].first, p.first, 1e-9) << "each left end is on the clicked X\n" << dump;
        EXPECT_NEAR(lines[i][0].second, 0, 1e-9) << "nothing moves along Y";
    }
}

} // namespace
