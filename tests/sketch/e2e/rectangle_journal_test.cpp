// A driving dimension changed through the running program: a journal opens
// a sketch of four skewed lines constrained to a rectangle with a length
// dimension on its bottom line, enters it with Edit Sketch, picks the
// dimension, types a new length into the QuickBar, leaves by the exit icon
// and saves. The saved lines are the solved rectangle, its bottom the new
// length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

// Edit Sketch on the object menu of a line of a sketch.
constexpr long kEditSketchItem = 16;
constexpr double kTolerance = 1e-9;

using Side = std::vector<std::pair<double, double>>;

double lengthOf(const Side& s) { return std::hypot(s[1].first - s[0].first, s[1].second - s[0].second); }

} // namespace

TEST(SketchRectangleJournal, ALengthTypedForTheDimensionSolvesTheRectangleBeforeItIsSaved)
{
    AppUser user;
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_TRUE(layout.mapped) << "the drawing's model points";
    ASSERT_GT(layout.right, layout.left) << "the drawing's rectangle";

    // The left side, then the dimension's text; the pointer rests over the
    // drawing while the length is typed, so that the keys reach the QuickBar.
    const auto [lh, lv] = toolJournalPixel(layout, -2.05, 0.0);
    std::string journal = toolJournalObjectMenuChoice(lh, lv, kEditSketchItem);
    const auto [th, tv] = toolJournalPixel(layout, 0.0, -2.0);
    journal += AppClickAt(th, tv);
    const auto [rh, rv] = toolJournalPixel(layout, 3.0, 2.5);
    journal += AppJournalEvent(0, 0, kJournalButtonUp, rh, rv) + AppJournalEvent(0, 0, kJournalButtonUp, rh + 1, rv) +
               AppTypedText("5") + AppReturnKey();
    journal += AppClickAt(layout.right - 20, layout.bottom - 20);
    const std::string dump = toolJournalPlay(user, journal, "Rectangle", "write-rectangle-sketch");

    const auto sides = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(sides.size(), 4u) << dump;
    for (const Side& s : sides) ASSERT_EQ(s.size(), 2u) << dump;
    const Side &bottom = sides[0], &right = sides[1], &top = sides[2], &left = sides[3];
    EXPECT_NEAR(bottom[0].second, bottom[1].second, kTolerance) << "the bottom is horizontal\n" << dump;
    EXPECT_NEAR(top[0].second, top[1].second, kTolerance) << "the top is horizontal\n" << dump;
    EXPECT_NEAR(right[0].first, right[1].first, kTolerance) << "the right side is vertical\n" << dump;
    EXPECT_NEAR(left[0].first, left[1].first, kTolerance) << "the left side is vertical\n" << dump;
    for (size_t k = 0; k < 4; ++k) {
        const auto& end = sides[k][1];
        const auto& next = sides[(k + 1) % 4][0];
        EXPECT_NEAR(end.first, next.first, kTolerance) << "corner " << k << "\n" << dump;
        EXPECT_NEAR(end.second, next.second, kTolerance) << "corner " << k << "\n" << dump;
    }
    EXPECT_NEAR(lengthOf(bottom), 5.0, kTolerance) << "the typed length\n" << dump;
    EXPECT_GT(lengthOf(left), 1.0) << "the rectangle did not collapse\n" << dump;
    EXPECT_NE(dump.find(" 0:\"5\""), std::string::npos) << "the dimension keeps the typed text\n" << dump;
}
