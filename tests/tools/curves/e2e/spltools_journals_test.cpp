// The spline tool through the running program: a journal chooses the
// spline item of the 2D tools palette (or, sliding into its sub-palette,
// the helix option), clicks points in the drawing, then saves and quits;
// the saved document holds one through-point B-spline whose through points
// are the clicked points, or one helix on the clicked axis.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_journal_support.h"

using namespace tool_journal;

TEST(SpltoolsJournal, AHelixChosenInTheSubPaletteIsSavedOnTheClickedAxis)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h6, v6] = toolJournalItem(l, 6);
    // The helix is the sub-palette's fifth item.
    std::string journal = toolJournalSubPaletteChoice(h6, v6, 4);
    journal += AppClickAt(l.left + 200, l.top + 200) + AppClickAt(l.left + 400, l.top + 250);
    const std::string dump = toolJournalPlay(user, journal, "Helix");
    const auto helices = toolJournalOfKind(dump, "16 10");
    ASSERT_EQ(helices.size(), 1u) << dump;
    ASSERT_EQ(helices[0].size(), 3u);
    const auto a = l.model(200, 200), b = l.model(400, 250);
    EXPECT_NEAR(helices[0][0].first, a.first, 1e-9);
    EXPECT_NEAR(helices[0][0].second, a.second, 1e-9);
    EXPECT_NEAR(helices[0][1].first, b.first, 1e-9);
    EXPECT_NEAR(helices[0][1].second, b.second, 1e-9);
}

TEST(SpltoolsJournal, ClickedSplineIsSavedWithItsThroughPoints)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h6, v6] = toolJournalItem(l, 6);
    const std::vector<std::pair<long, long>> clicks = {{200, 200}, {400, 250}, {200, 400}, {450, 420}};
    std::string journal = AppClickAt(h6, v6);
    for (const auto& [x, y] : clicks) journal += AppClickAt(l.left + x, l.top + y);
    const std::string dump = toolJournalPlay(user, journal, "Spline");
    const auto splines = toolJournalOfKind(dump, "17 1");
    ASSERT_EQ(splines.size(), 1u) << dump;
    // Four through points, then the two slope points.
    ASSERT_EQ(splines[0].size(), clicks.size() + 2);
    for (size_t i = 0; i < clicks.size(); ++i) {
        const auto [mx, my] = l.model(clicks[i].first, clicks[i].second);
        EXPECT_NEAR(splines[0][i].first, mx, 1e-9) << "point " << i;
        EXPECT_NEAR(splines[0][i].second, my, 1e-9) << "point " << i;
    }
}

// A stroke with the sketch option of the spline sub-palette: the press, the
// pointer dragged through the points, the release. The saved document holds
// one new curve from the press to the release.
TEST(SpltoolsJournal, ASketchedStrokeIsSavedAsOneCurveFromItsPressToItsRelease)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h6, v6] = toolJournalItem(l, 6);
    // The sketch is the sub-palette's fourth item.
    std::string journal = toolJournalSubPaletteChoice(h6, v6, 3);
    std::vector<std::pair<long, long>> stroke;
    for (int i = 0; i <= 30; ++i)
        stroke.push_back({200 + 8 * i, 250 + static_cast<long>(std::lround(60 * std::sin(i / 30.0 * 3.14159)))});
    journal += AppJournalEvent(0, 0, kJournalButtonUp, l.left + stroke[0].first, l.top + stroke[0].second);
    journal += AppJournalEvent(kJournalMouseDown, 0, 0, l.left + stroke[0].first, l.top + stroke[0].second);
    for (const auto& [x, y] : stroke) journal += AppJournalEvent(0, 0, 0, l.left + x, l.top + y);
    journal += AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, l.left + stroke.back().first,
                               l.top + stroke.back().second);
    journal += AppJournalEvent(0, 0, kJournalButtonUp, l.left + 600, l.top + 500);
    const std::string before = toolJournalPlay(user, "", "SketchBefore");
    const std::string dump = toolJournalPlay(user, journal, "Sketch");
    const std::vector<AppDumpedEntity> all = AppEntitiesOf(dump);
    const size_t original = AppEntitiesOf(before).size();
    ASSERT_EQ(all.size(), original + 1) << dump;
    const AppDumpedEntity& curve = all.back();
    ASSERT_GE(curve.points.size(), 2u) << dump;
    // Within two pixels of the press and of the release.
    const auto o = l.model(0, 0), two = l.model(2, 0);
    const double slack = std::abs(two.first - o.first);
    const auto start = l.model(stroke.front().first, stroke.front().second);
    const auto end = l.model(stroke.back().first, stroke.back().second);
    EXPECT_NEAR(curve.points.front()[0], start.first, slack) << curve.kind;
    EXPECT_NEAR(curve.points.front()[1], start.second, slack) << curve.kind;
    EXPECT_NEAR(curve.points.back()[0], end.first, slack) << curve.kind;
    EXPECT_NEAR(curve.points.back()[1], end.second, slack) << curve.kind;
}
