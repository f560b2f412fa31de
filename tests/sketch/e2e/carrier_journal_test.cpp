// A sketch rides on the face it was drawn on: a journal clicks the block
// that carries a sketch and nudges it with an arrow key, then saves; the
// saved document holds the block and the sketch's line both moved by the
// nudge distance, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr char kPrefsFile[] = ".local/share/kestro/Environ/drPrefs.ini";
constexpr double kNudge = 0.5;

// The right arrow key as the journal records it, typed with the pointer at
// (h, v) (keys go to the window under the pointer), then the pointer at
// rest, which the nudge polls for a press when it has moved the objects.
std::string rightArrow(long h, long v)
{
    return AppJournalEvent(22222, 29 | (0x7C << 8), 0, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h, v);
}

}  // namespace

TEST(SketchCarrierJournal, NudgingTheCarrierMovesItsSketchWithIt)
{
    AppUser user;
    std::filesystem::create_directories(std::filesystem::path(user.file(kPrefsFile)).parent_path());
    std::ofstream(user.file(kPrefsFile), std::ios::binary) << "[General]\r\nNudgeDistance=0.5\r\n";
    const AppDrawingLayout layout = toolJournalLayout(user);
    // The block's right side seen from above: the edge at x = 1.
    const auto [h, v] = toolJournalPixel(layout, 1.0, -0.3);
    const std::string dump = toolJournalPlay(user, AppClickAt(h, v) + rightArrow(h + 1, v + 1), "Carrier", "write-sketch-box");

    const auto blocks = toolJournalOfKind(dump, "4 120");
    ASSERT_EQ(blocks.size(), 1u) << dump;
    EXPECT_NEAR(blocks[0][0].first, kNudge, 1e-9) << "the block moved";
    EXPECT_NEAR(blocks[0][0].second, 0.0, 1e-9);
    const auto lines = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(lines.size(), 1u) << dump;
    EXPECT_NEAR(lines[0][0].first, -0.5 + kNudge, 1e-9) << "the sketch's line moved with its face, once";
    EXPECT_NEAR(lines[0][1].first, 1.5 + kNudge, 1e-9);
    EXPECT_NEAR(lines[0][0].second, 0.5, 1e-9);
}
