// The hole, boss, shell, bend and twist tools of the features palette and the
// boolean tools of the utilities palette through the running program: a
// journal makes 10-unit blocks by typed values (the centre of the base at
// the origin and, for the booleans, at (-5, 2, 5): they share a 5 x 8 x 5
// box), chooses the tool, types into its QuickBar, clicks the blocks in the
// top view (and drags an axis), saves and quits; the reopened document
// gives the feature's kind, values, parents and body volume.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPrimitives = 0, kFeatures = 2, kUtilities = 3, kBlockItem = 2;
constexpr long kEditMenu = 130, kUndo = 1;
constexpr int kBlock = 120, kHistoryContainer = 53;

// The parents (kind:order:id) of each solid line of the dump, in order.
std::vector<std::vector<std::string>> parentsOf(const std::string& dump)
{
    std::vector<std::vector<std::string>> out;
    std::istringstream in(dump);
    std::string line;
    static const std::regex parents(" parents(.*?) faces");
    while (std::getline(in, line)) {
        if (line.rfind("4 ", 0) != 0 || line.find(" solid ") == std::string::npos) continue;
        std::vector<std::string> p;
        std::smatch m;
        if (std::regex_search(line, m, parents)) {
            std::istringstream words(m[1]);
            for (std::string w; words >> w;) p.push_back(w);
        }
        out.push_back(p);
    }
    return out;
}

struct FeatureCase {
    const char* what;
    std::string options;            // remembered tool options, "key=value" lines
    int palette, item;              // the tool's sub-palette and item
    bool secondBlock;               // a second block standing at (-5, 2, 5)
    std::vector<std::string> block; // the first block's base centre, length, width and height
    std::vector<std::string> typed; // into the QuickBar before the clicks
    size_t typedFrom;               // the field of `typed` the bar's current field takes
    std::vector<double> at;         // the clicks, model x and y pairs
    std::vector<double> drag;       // then a drag from one model x, y to another
    bool undone;                    // Edit, Undo before the save
    int subType;                    // of the feature; 0: none may be left
    double volume;
    size_t parents;                 // parent links of the feature
    std::vector<std::pair<size_t, double>> values; // index, value
    double tolerance = 1e-6;        // of the volume, relative
};

TEST(FeatureJournals, EachToolMakesItsFeatureOnTheClickedBlocksAndOneUndoTakesItAway)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    const FeatureCase cases[] = {
        {"through hole of diameter 1", "gHoleThruType=1\nLastHoleSelect=0", kFeatures, 2, false, {}, {}, 0,
         {2, 2, 2.5, 2}, {}, false, 212, 1000 - kPi * 0.25 * 10, 2, {{0, 0.5}}},
        {"the hole undone", "gHoleThruType=1\nLastHoleSelect=0", kFeatures, 2, false, {}, {}, 0, {2, 2, 2.5, 2}, {}, true, 0, 0,
         0, {}},
        {"boss of diameter 3 and height 2", "gBossDirType=0", kFeatures, 3, false, {}, {"2", "3", "0", "0"}, 0,
         {2, 2, 2.5, 2}, {}, false, 215, 1000 + kPi * 1.5 * 1.5 * 2, 2, {{0, 1.5}, {1, 2}}},
        {"shell of thickness 1 with its top open", "gKeepCore=0", kFeatures, 4, false, {}, {"1"}, 0, {2, 2, 2.5, 2},
         {}, false, 230, 424, 1, {{0, 1}}},
        // The axis is dragged along the bar over its top face: a twist about
        // any line along the bar keeps its volume (to the kernel's 1e-3).
        {"twist of a 10 x 2 x 2 bar by 90 degrees about a line along it", "", kFeatures, 6, false,
         {"0", "0", "-1", "10", "2", "2"}, {}, 0, {0, 0.2}, {-4, 0, 4, 0}, false, 51, 40, 1, {{0, 0}, {1, 90}}, 1e-3},
        // The axis line, dragged over the bar's top face, is made for the
        // bend; the bar bends a quarter turn away from it, its section from
        // radius 10 to 11: the bent length of 5 pi gains pi / 4.
        {"bend of a 20 x 1 x 1 bar to radius 10", "LastBendSelect=0", kFeatures, 5, false,
         {"0", "0", "0", "20", "1", "1"}, {"10", "90"}, 0, {0, 0.2}, {-9, 0, 3, 0}, false, 50, 20 + kPi / 4, 2,
         {{0, 10}, {1, 90}}, 1e-5},
        {"union", "", kUtilities, 0, true, {}, {}, 0, {1.5, 1, -7, 2}, {}, false, 200, 1800, 2, {}},
        {"subtraction", "", kUtilities, 1, true, {}, {}, 0, {1.5, 1, -7, 2}, {}, false, 201, 800, 2, {}},
        {"intersection", "", kUtilities, 2, true, {}, {}, 0, {1.5, 1, -7, 2}, {}, false, 202, 200, 2, {}},
        {"the union undone", "", kUtilities, 0, true, {}, {}, 0, {1.5, 1, -7, 2}, {}, true, 0, 0, 0, {}},
    };
    const std::string overDrawing = pointerOverDrawing(d);
    int n = 0;
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.what);
        rememberMethod(user, 0, c.options);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem);
        const std::vector<std::string> block =
            c.block.empty() ? std::vector<std::string>{"0", "0", "0", "10", "10", "10"} : c.block;
        journal += itemChoice(l, kPrimitives, kBlockItem) + overDrawing + typedFields(block, 3);
        if (c.secondBlock)
            journal += itemChoice(l, kPrimitives, kBlockItem) + overDrawing +
                       typedFields({"-5", "2", "5", "10", "10", "10"}, 3);
        journal += itemChoice(l, c.palette, c.item) + overDrawing;
        if (!c.typed.empty()) journal += typedFields(c.typed, c.typedFrom);
        // The pointer moves to each click in steps, so that the snapping
        // follows it (a point input takes the snapped point).
        long lastH = -1, lastV = -1;
        for (size_t i = 0; i + 1 < c.at.size(); i += 2) {
            const auto [px, py] = pixelOf(d, c.at[i], c.at[i + 1]);
            const long h = d.left + px, v = d.top + py;
            if (lastH >= 0)
                for (int step = 1; step < 5; ++step)
                    journal += AppJournalEvent(0, 0, kJournalButtonUp, lastH + (h - lastH) * step / 5,
                                               lastV + (v - lastV) * step / 5);
            journal += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppClickAt(h, v) +
                       AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
            lastH = h + 1, lastV = v;
        }
        if (c.drag.size() == 4) {
            const auto [p0, q0] = pixelOf(d, c.drag[0], c.drag[1]);
            const auto [p1, q1] = pixelOf(d, c.drag[2], c.drag[3]);
            const long h0 = d.left + p0, v0 = d.top + q0, h1 = d.left + p1, v1 = d.top + q1;
            journal += AppJournalEvent(0, 0, kJournalButtonUp, h0, v0) + AppJournalEvent(kJournalMouseDown, 0, 0, h0, v0);
            for (int step = 1; step <= 5; ++step)
                journal += AppJournalEvent(0, 0, 0, h0 + (h1 - h0) * step / 5, v0 + (v1 - v0) * step / 5);
            journal += AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h1, v1) +
                       AppJournalEvent(0, 0, kJournalButtonUp, h1 + 1, v1);
        }
        if (c.undone) journal += AppMenuChoice(kEditMenu, kUndo);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Feature" + std::to_string(n++), "write-empty", &log);
        SCOPED_TRACE(log);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        const std::vector<std::vector<std::string>> parents = parentsOf(dump);
        const size_t blocks = c.secondBlock ? 2 : 1;
        if (c.subType == 0) {
            // The history container the feature was made in is no block.
            size_t whole = 0;
            for (const DumpedSolid& s : solids) {
                if (s.subType == kHistoryContainer) continue;
                EXPECT_EQ(s.subType, kBlock) << dump;
                EXPECT_NEAR(s.volume, 1000, 1e-6 * 1000) << "the blocks back whole";
                ++whole;
            }
            EXPECT_EQ(whole, blocks) << dump;
            continue;
        }
        size_t at = solids.size();
        for (size_t i = 0; i < solids.size(); ++i)
            if (solids[i].subType == c.subType) at = i;
        if (at == solids.size()) {
            ADD_FAILURE() << "no feature of sub-type " << c.subType << "\n" << dump;
            continue;
        }
        const DumpedSolid& f = solids[at];
        EXPECT_NEAR(f.volume, c.volume, c.tolerance * c.volume) << dump;
        ASSERT_LT(at, parents.size());
        EXPECT_EQ(parents[at].size(), c.parents) << dump;
        for (const auto& [index, value] : c.values) {
            ASSERT_GT(f.values.size(), index);
            EXPECT_NEAR(f.values[index], value, 1e-12) << "value " << index;
        }
    }
}

} // namespace
