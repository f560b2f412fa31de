// The fillet and chamfer tools through the running program: a journal
// makes a 10-unit block by typed values, chooses the fillet or the chamfer
// tool on the features palette, clicks the block's back edge in the top
// view, types a new radius or length into the QuickBar (or not), undoes
// (or not), saves and quits; the reopened document gives the blend's kind,
// its values, its record and its body's volume, or the block alone.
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
constexpr long kEditMenu = 130, kUndo = 1;
constexpr int kBlock = 120, kHistoryContainer = 53;

struct BlendCase {
    const char* what;
    int item; // of the features palette
    std::vector<std::string> typed; // into the bar after the click: value, setback
    int undos;
    int subType;   // 0: only the block may be left
    double value;  // the blend's first value
    double volume;
};

TEST(BlendJournals, AFilletAndAChamferOfTheBlocksBackEdgeHaveTheirClosedFormVolumesAndUndoStepByStep)
{
    AppUser user;
    const SolidsLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    rememberMethod(user, 0);
    const BlendCase cases[] = {
        {"constant radial fillet at the remembered radius", 0, {}, 0, 235, 0.5, 1000 - (1 - kPi / 4) * 0.25 * 10},
        {"constant-length chamfer at the remembered length", 1, {}, 0, 211, 0.5, 1000 - 0.125 * 10},
        {"constant radial fillet, radius 1 typed", 0, {"1", "0"}, 0, 235, 1, 1000 - (1 - kPi / 4) * 10},
        {"chamfer 1 x 1 typed", 1, {"1", "0"}, 0, 211, 1, 995},
        {"the typed radius undone", 0, {"1", "0"}, 1, 235, 0.5, 1000 - (1 - kPi / 4) * 0.25 * 10},
        {"the fillet undone", 0, {"1", "0"}, 2, 0, 0, 1000},
    };
    int n = 0;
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
        if (!c.typed.empty()) journal += typedFields(c.typed, 0);
        for (int i = 0; i < c.undos; ++i) journal += AppMenuChoice(kEditMenu, kUndo);
        const std::string dump = playAndDump(user, journal, "Blend" + std::to_string(n++));
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        if (c.subType == 0) {
            size_t blocks = 0;
            for (const DumpedSolid& s : solids) {
                if (s.subType == kHistoryContainer) continue;
                EXPECT_EQ(s.subType, kBlock) << dump;
                EXPECT_NEAR(s.volume, c.volume, 1e-6 * c.volume);
                ++blocks;
            }
            EXPECT_EQ(blocks, 1u) << dump;
            continue;
        }
        const DumpedSolid* blend = nullptr;
        for (const DumpedSolid& s : solids)
            if (s.subType == c.subType) blend = &s;
        ASSERT_NE(blend, nullptr) << "pixel " << px << " " << py << " map " << d.x0 << " " << d.y0 << " " << d.x100 << " " << d.y100 << "\n" << dump;
        EXPECT_NEAR(blend->volume, c.volume, 1e-6 * c.volume);
        EXPECT_EQ(blend->records.size(), 1u) << "one record for the picked edge";
        ASSERT_GE(blend->values.size(), 1u);
        EXPECT_EQ(blend->values[0], c.value);
    }
}

} // namespace
