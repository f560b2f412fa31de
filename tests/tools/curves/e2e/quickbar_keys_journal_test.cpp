// Keys typed into the QuickBar right after Tab, through the running program:
// a journal chooses the line tool and, with the pointer resting over the
// drawing, types fifty lines' starts and runs, each value right after the
// Tab that makes its field current, each line ended by Return. Every saved
// line starts and runs where its typed values say: no digit was lost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr int kLines = 50;
constexpr int kLineItem = 1;

}  // namespace

TEST(QuickBarKeysJournal, FiftyValuesTypedRightAfterTabAreTakenWhole)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h1, v1] = toolJournalItem(l, kLineItem);
    const long h = l.left + 300, v = l.top + 250;
    std::string journal = AppClickAt(h1, v1) + AppJournalEvent(0, 0, kJournalButtonUp, h, v) +
                          AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
    // The start (x, y, z) and the run (dx, dy): two-digit values, so that a
    // first digit lost to the second shows.
    const auto startX = [](int i) { return 10 + i; };
    const auto startY = [](int i) { return 60 + i; };
    for (int i = 0; i < kLines; ++i) {
        journal += AppTypedText(std::to_string(startX(i))) + AppTabKey() + AppTypedText(std::to_string(startY(i))) +
                   AppTabKey() + AppTypedText("10") + AppTabKey() + AppTypedText("20") + AppTabKey() +
                   AppTypedText("30") + AppReturnKey();
    }
    const std::string dump = toolJournalPlay(user, journal, "TypedLines", "write-empty");
    const auto lines = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(lines.size(), size_t(kLines)) << dump;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), 2u);
        EXPECT_NEAR(lines[i][0].first, startX(i), 1e-9) << dump;
        EXPECT_NEAR(lines[i][0].second, startY(i), 1e-9) << dump;
        EXPECT_NEAR(lines[i][1].first - lines[i][0].first, 20, 1e-9) << dump;
        EXPECT_NEAR(lines[i][1].second - lines[i][0].second, 30, 1e-9) << dump;
    }
}
