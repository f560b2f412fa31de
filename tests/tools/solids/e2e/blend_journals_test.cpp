// The fillet and chamfer tools through the running program: a journal
// makes a 10-unit block by typed values, chooses the fillet or the chamfer
// tool on the features palette, clicks the block's back edge in the top
// view, saves and quits; the reopened document gives the blend's kind, its
// values, its record and its body's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPrimitives = 0, kFeatures = 2, kBlockItem = 2;

struct BlendCase {
    const char* what;
    int item; // of the features palette
    int subType;
    double volume; // at the remembered radius or length, 0.5
};

TEST(BlendJournals, AFilletAndAChamferOfTheBlocksBackEdgeHaveTheirClosedFormVolumes)
{
    AppUser user;
    const SolidsLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    rememberMethod(user, 0);
    const BlendCase cases[] = {
        {"constant radial fillet", 0, 235, 1000 - (1 - kPi / 4) * 0.25 * 10},
        {"constant-length chamfer", 1, 211, 1000 - 0.125 * 10},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [px, py] = pixelOf(d, 0, 5);
        const long h = d.left + px, v = d.top + py;
        const std::string overDrawing = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                                        AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                              overDrawing + typedFields({"0", "0", "0", "10", "10", "10"}, 3);
        journal += itemChoice(l, kFeatures, c.item);
        journal += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppClickAt(h, v) +
                   AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
        const std::string dump = playAndDump(user, journal, std::string("Blend") + std::to_string(c.item));
        const DumpedSolid* blend = nullptr;
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        for (const DumpedSolid& s : solids)
            if (s.subType == c.subType) blend = &s;
        ASSERT_NE(blend, nullptr) << "pixel " << px << " " << py << " map " << d.x0 << " " << d.y0 << " " << d.x100 << " " << d.y100 << "\n" << dump;
        EXPECT_NEAR(blend->volume, c.volume, 1e-6 * c.volume);
        EXPECT_EQ(blend->records.size(), 1u) << "one record for the picked edge";
        ASSERT_GE(blend->values.size(), 1u);
        EXPECT_EQ(blend->values[0], 0.5);
    }
}

} // namespace
