// GD&T frames through the running program: a journal chooses the GD&T
// callout from the dimension palette of the 2D tools palette, clicks a leader's arrow point and elbow,
// fills the frame dialog's feature control page (characteristic, zone
// shape, tolerance, material condition and a datum through the datum
// dialog), confirms it, saves and quits; the saved frame holds what was
// entered, on the leader that was clicked. A cancelled dialog leaves
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"
#include "tools/solids/e2e/solids_journal_support.h"

using namespace tool_journal;

namespace {

// The dimension item of the tools palette, as the helper numbers them.
constexpr int kDimensionItem = 8;
// The GD&T callout's item of the dimension palette, and its frame sub-tool.
constexpr int kCalloutItem = 13, kFrameSubTool = 2;
constexpr long kKeyDown = 22222, kShift = 0x0200;
constexpr long kTab = 9, kDown = 31, kBackspace = 8, kEscape = 27;

std::string key(long character, int times = 1, long modifiers = 0)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += AppJournalEvent(kKeyDown, character, modifiers);
    return out;
}

// Where the helper finds the GD&T dialog's controls and the datum dialog's.
std::map<std::string, std::pair<long, long>> gdtDialogLayout(const AppUser& user)
{
    return app_testing::AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"gdt-dialog-layout"}, user).out);
}

// The dump's one frame line, or empty.
std::string frameLine(const std::string& dump, int* count)
{
    std::istringstream in(dump);
    std::string line, frame;
    *count = 0;
    while (std::getline(in, line))
        if (line.find(" dimension kind 104 ") != std::string::npos) {
            ++*count;
            frame = line;
        }
    return frame;
}

class GdtCalloutJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastGDTSelect", kFrameSubTool}}))
            << "the dialogs settings were written";
    }

    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
    std::map<std::string, std::pair<long, long>> dialog = gdtDialogLayout(user);

    std::string click(const char* name) const
    {
        const auto& [h, v] = dialog.at(name);
        return AppClickAt(h, v);
    }
    // The callout chosen from the dimension palette (its frame sub-tool
    // remembered) and the leader clicked: its arrow point, then its
    // elbow up and to the right at 45 degrees, an angle the drafting
    // assistant keeps.
    std::string leader() const
    {
        const auto [h, v] = toolJournalItem(l, kDimensionItem);
        return toolJournalSubPaletteChoice(h, v, kCalloutItem) + AppClickAt(l.left + 200, l.top + 250) +
               AppClickAt(l.left + 260, l.top + 190);
    }
};

TEST_F(GdtCalloutJournal, AFilledDialogPutsItsFrameOnTheClickedLeader)
{
    ASSERT_EQ(dialog.size(), 7u) << "the helper found every control";
    ASSERT_TRUE(l.mapped);
    const auto& [tabsH, tabsV] = dialog.at("tabs");
    // The feature control tab is the second; the first is narrower than
    // 130 pixels and the second wider than 40.
    const std::string featureTab = AppClickAt(tabsH + 150, tabsV + 12);
    // From the tolerance field, Shift-Tab walks back over the zone,
    // modifier, material and shape lists to the characteristic list.
    const std::string journal = leader() + featureTab + click("tolerance") + key(kBackspace, 4) +
                                AppTypedText("0.05") + key(kTab, 5, kShift) + key(kDown, 8) +  // position
                                key(kTab) + key(kDown) +                                       // diameter zone
                                key(kTab) + key(kDown) +                                       // maximum material
                                click("datums") + click("single") + click("letters") + AppTypedText("A") +
                                click("datumok") + click("ok");
    const std::string dump = toolJournalPlay(user, journal, "Frame");
    int count = 0;
    const std::string frame = frameLine(dump, &count);
    ASSERT_EQ(count, 1) << dump;
    EXPECT_NE(frame.find(" frame 8 "), std::string::npos) << "the position characteristic\n" << frame;
    EXPECT_NE(frame.find(" A style 1 "), std::string::npos) << "datum A, a single frame\n" << frame;
    // Row 1: characteristic 8, diameter zone, the tolerance, no unit basis,
    // maximum material condition, no modifier, no projected zone; its
    // first datum a single A.
    std::istringstream row(frame.substr(frame.find(" row ") + 5));
    int charac = 0, shape = 0, basis = 0, mat = 0, mod = 0, zone = 0;
    double tolerance = 0, length1 = 0, length2 = 0, height = 0;
    row >> charac >> shape >> tolerance >> basis >> length1 >> length2 >> mat >> mod >> zone >> height;
    EXPECT_EQ(charac, 8);
    EXPECT_EQ(shape, 1);
    EXPECT_NEAR(tolerance, 0.05, 1e-12) << "in the document's unit";
    EXPECT_EQ(mat, 1);
    EXPECT_EQ(mod, -1);
    EXPECT_EQ(zone, -1);
    EXPECT_NE(frame.find(" datum 1 A  -1 -1 datum -1 "), std::string::npos) << "one datum, A\n" << frame;
    EXPECT_NE(frame.find(" 10:\".05\""), std::string::npos) << "the tolerance compartment\n" << frame;
    // The leader where it was clicked.
    const std::vector<AppDumpedEntity> one = AppEntitiesOf(frame);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_GE(one[0].points.size(), 2u);
    const auto arrow = l.model(200, 250), elbow = l.model(260, 190);
    const double step = std::abs(l.x100 - l.x0) / 100.0 * 2;  // two pixels
    EXPECT_NEAR(one[0].points[0][0], arrow.first, step);
    EXPECT_NEAR(one[0].points[0][1], arrow.second, step);
    EXPECT_NEAR(one[0].points[1][0], elbow.first, step);
    EXPECT_NEAR(one[0].points[1][1], elbow.second, step);
}

TEST_F(GdtCalloutJournal, ACancelledDialogLeavesNoFrame)
{
    const std::string dump = toolJournalPlay(user, leader() + key(kEscape), "Cancelled");
    int count = 0;
    frameLine(dump, &count);
    EXPECT_EQ(count, 0) << dump;
    EXPECT_NE(dump.find("9 1"), std::string::npos) << "the document's lines are still there\n" << dump;
}

}  // namespace
