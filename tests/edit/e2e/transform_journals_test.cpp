// The transform palette through the running program: a journal selects the
// fresh document's objects through the Edit menu, chooses the transforms
// item of the tools palette (or slides into its sub-palette for rotate,
// scale, mirror, copy along a path or align),
// clicks in the drawing, then saves and quits; the saved document holds the
// lines where the clicks sent them.
#include <gtest/gtest.h>

#include <cmath>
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

// One field of the QuickBar typed, ended with Return.
std::string typedValue(const std::string& value)
{
    std::string keys;
    for (char c : value) keys += typed(c);
    return keys + typed(13, 0x24);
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
    // Plays the steps after item `index` of the transform palette is chosen,
    // on the document the helper's `writer` job writes.
    void playItem(int index, const std::string& steps, const std::string& name, bool selectEverything = true,
                  const std::string& writer = "write")
    {
        dump = toolJournalPlay(user, (selectEverything ? selectAll() : "") + toolJournalSubPaletteChoice(h, v, index) + steps,
                               name, writer);
        lines = toolJournalOfKind(dump, "9 1");
    }
    // The pointer brought to the drawing's pixel (x, y), then clicks there
    // and at the other pixels given, all from the drawing's top left.
    std::string clicks(std::initializer_list<std::pair<long, long>> at, bool option = false) const
    {
        std::string out = moveTo(l.left + at.begin()->first, l.top + at.begin()->second);
        for (const auto& [x, y] : at) out += (option ? optionClickAt : AppClickAt)(l.left + x, l.top + y);
        return out;
    }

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

// The three fresh lines' starts: (0, 0), (10, 0) and (20, 0).
constexpr double kLineStartX[3] = {0, 10, 20};

TEST_F(TransformJournal, RotateByThreeClicksThenATypedAngleReplacesTheRotation)
{
    // The centre, then a point to its right, then one above it: a quarter
    // turn, which the typed 30 replaces.
    playItem(1, clicks({{100, 100}, {160, 100}, {100, 40}}) + typedValue("30"), "RotateTyped");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    const auto c = l.model(100, 100), from = l.model(160, 100), to = l.model(100, 40);
    const double turn = (from.first - c.first) * (to.second - c.second) - (from.second - c.second) * (to.first - c.first);
    const double a = (turn > 0 ? 30 : -30) * 3.14159265358979323846 / 180;
    for (size_t i = 0; i < kFreshLines; ++i) {
        const double x = kLineStartX[i] - c.first, y = -c.second;
        EXPECT_NEAR(lines[i][0].first, c.first + x * std::cos(a) - y * std::sin(a), 1e-9) << "line " << i << "\n" << dump;
        EXPECT_NEAR(lines[i][0].second, c.second + x * std::sin(a) + y * std::cos(a), 1e-9) << "line " << i;
    }
}

TEST_F(TransformJournal, ScaleByThreeClicksScalesByTheRatioOfTheDistances)
{
    playItem(2, clicks({{100, 100}, {130, 100}, {190, 100}}), "Scale");
    ASSERT_EQ(lines.size(), kFreshLines) << dump;
    const auto c = l.model(100, 100);
    for (size_t i = 0; i < kFreshLines; ++i) {
        EXPECT_NEAR(lines[i][0].first, c.first + 3 * (kLineStartX[i] - c.first), 1e-9) << "line " << i << "\n" << dump;
        EXPECT_NEAR(lines[i][0].second, c.second + 3 * (0 - c.second), 1e-9) << "line " << i;
    }
}

TEST_F(TransformJournal, MirrorAcrossALineWithOptionHeldAddsMirroredCopies)
{
    playItem(3, clicks({{100, 100}, {160, 100}}, true), "MirrorCopy");
    ASSERT_EQ(lines.size(), 2 * kFreshLines) << dump;
    const auto c = l.model(100, 100);
    for (size_t i = 0; i < kFreshLines; ++i) {
        EXPECT_NEAR(lines[i][0].first, kLineStartX[i], 1e-9) << "the source stays\n" << dump;
        EXPECT_NEAR(lines[i][0].second, 0, 1e-9) << "the source stays";
        EXPECT_NEAR(lines[kFreshLines + i][0].first, kLineStartX[i], 1e-9) << "the copy, mirrored\n" << dump;
        EXPECT_NEAR(lines[kFreshLines + i][0].second, 2 * c.second, 1e-9) << "across the clicked row";
    }
}

TEST_F(TransformJournal, CopyAlongASplineThenARetypedCountMakesTheCopyAgain)
{
    // The path's document: a line of length 1 from (-6, -2) and a spline
    // from (-6, 0) through (-3, 2) and (0, 0.5) to (3, 2). Picked: the line,
    // the spline at (-3, 2); the line's start as the reference point, the
    // line's two ends as the direction; then 5 typed.
    const auto pick = [&](double x, double y) {
        const auto [ph, pv] = toolJournalPixel(l, x, y);
        return AppClickAt(ph, pv);
    };
    const auto [sh, sv] = toolJournalPixel(l, -5.5, -2);
    playItem(4,
             moveTo(sh, sv) + pick(-5.5, -2) + pick(-3, 2) + pick(-6, -2) + pick(-6, -2) + pick(-5, -2) +
                 typedValue("5"),
             "PathRetyped", false, "write-path");
    ASSERT_EQ(lines.size(), 1u + 5u) << "the line and five copies\n" << dump;
    const double pixelSize = std::fabs(l.x100 - l.x0) / 100;
    for (size_t k = 1; k < lines.size(); ++k) {
        const double dx = lines[k][1].first - lines[k][0].first, dy = lines[k][1].second - lines[k][0].second;
        EXPECT_NEAR(std::hypot(dx, dy), 1, 1e-9) << "copy " << k << " keeps its length\n" << dump;
    }
    EXPECT_NEAR(lines[1][0].first, -6, 2 * pixelSize) << "the first at the spline's start\n" << dump;
    EXPECT_NEAR(lines[1][0].second, 0, 2 * pixelSize);
    EXPECT_NEAR(lines[5][0].first, 3, 2 * pixelSize) << "the last at its end\n" << dump;
    EXPECT_NEAR(lines[5][0].second, 2, 2 * pixelSize);
}

} // namespace
