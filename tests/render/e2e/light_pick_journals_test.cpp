// Lights picked in the running program: a journal opens a saved drawing of
// a block among lights of every kind (written by the helper), clicks once,
// cuts what the click selected, saves and quits; the saved document then
// tells which light, if any, the click picked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"
#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

// The kinds of the lights in the saved document, in its order.
std::vector<std::string> lightKindsOf(const std::string& dump)
{
    std::vector<std::string> kinds;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump))
        if (e.kind.rfind("25 ", 0) == 0) kinds.push_back(e.kind);
    return kinds;
}

} // namespace

TEST(LightPickJournal, AClickOnALightsSymbolAwayFromItsPointsPicksIt)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_TRUE(l.mapped);
    // The symbol size in model units: a fortieth of the drawing's width.
    const double s = 0.025 * std::fabs(l.x100 - l.x0) / 100.0 * double(l.right - l.left);
    const std::vector<std::string> every = {"25 0", "25 1", "25 2", "25 4", "25 5", "25 6"};
    struct Case {
        const char* name;
        double x, y;
        std::vector<std::string> left;
    };
    // The beam points one symbol size along the aim of the distant light
    // at (-6, 3.5, 4) and the spot light at (1.5, 3.5, 4), seen from above;
    // the line light runs from (-8, -1.5) to (-3, -1.5).
    const double k = s / 1.5;
    const Case cases[] = {
        {"the distant light's beam", -6 + k, 3.5 - 0.5 * k, {"25 1", "25 2", "25 4", "25 5", "25 6"}},
        {"the spot light's beam", 1.5 - k, 3.5 - 0.5 * k, {"25 0", "25 1", "25 4", "25 5", "25 6"}},
        {"the middle of the line light's tube", -5.5, -1.5, {"25 0", "25 1", "25 2", "25 4", "25 6"}},
        {"away from every light", 2.5, -1.5, every},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [h, v] = toolJournalPixel(l, c.x, c.y);
        std::filesystem::remove(user.file("Drawings/LightSymbols.ke"));
        const std::string dump = toolJournalPlay(user, AppClickAt(h, v) + AppMenuChoice(130, 4), "LightSymbols", "write-light-symbols");
        ASSERT_NE(dump.find("25 "), std::string::npos) << dump;
        EXPECT_EQ(lightKindsOf(dump), c.left);
    }
}
