// The face-options tools through the running program: a journal makes
// a 10-unit block by typed values (its corner at the origin), chooses a
// tool of the face-options palette, clicks the block's top face in the top
// view away from its edges (and types what the
// tool asks), saves and quits; the reopened document gives the feature's
// kind, its values and records and its body's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr int kPrimitives = 0, kFaceOptions = 4, kBlockItem = 2;

// The values of the dump's solid of that sub-type.
std::vector<double> valuesOf(const std::string& dump, int subType)
{
    std::istringstream in(dump);
    std::string line;
    const std::string start = "4 " + std::to_string(subType) + " ";
    static const std::regex values(" values(.*?) refs");
    std::vector<double> out;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind(start, 0) != 0 || !std::regex_search(line, m, values)) continue;
        std::istringstream numbers(m[1]);
        for (double x = 0; numbers >> x;) out.push_back(x);
    }
    return out;
}

struct FaceToolCase {
    const char* what;
    int item;               // of the face-options palette
    std::vector<std::string> first; // typed into the QuickBar before the clicks
    std::vector<double> at; // the clicks, model x and y pairs
    std::vector<std::string> typed; // typed into the QuickBar after the clicks
    size_t typedFrom;       // the field of `typed` that the bar's current field takes
    int subType;
    double volume;          // of the feature's body; 0: not checked
    size_t records;
    std::vector<std::pair<size_t, double>> values; // index, value
};

TEST(FaceToolJournals, EachFaceToolMakesItsFeatureOnTheClickedBlock)
{
    AppUser user;
    const SolidsLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    // Blocks by typed values; moves pick faces; the whole face is deformed.
    rememberMethod(user, 0, "LastMoveSelect=3\nLastDeformSelect=0\nLastStretchSelected=1");
    const FaceToolCase cases[] = {
        {"offset", 3, {}, {3, 3}, {}, 0, 239, 1025, 1, {{0, 0.25}}},
        // The same component in every field: the top rises by 1 whichever
        // field the bar makes current.
        {"move by a typed vector", 2, {}, {3, 3}, {"1", "1", "1"}, 0, 234, 1100, 1, {}},
        {"face deformation", 7, {"1"}, {3, 3}, {}, 0, 244, 0, 0, {{0, 1}, {1, 2}, {2, 2}, {3, 0.5}, {4, 0.5}}},
    };
    for (const FaceToolCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string overDrawing = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                                        AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                              overDrawing + typedFields({"0", "0", "0", "10", "10", "10"}, 3);
        journal += itemChoice(l, kFaceOptions, c.item) + overDrawing;
        if (!c.first.empty()) journal += typedFields(c.first, 0);
        for (size_t i = 0; i + 1 < c.at.size(); i += 2) {
            const auto [px, py] = pixelOf(d, c.at[i], c.at[i + 1]);
            const long h = d.left + px, v = d.top + py;
            journal += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppClickAt(h, v) +
                       AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
        }
        if (!c.typed.empty()) journal += typedFields(c.typed, c.typedFrom);
        const std::string dump = playAndDump(user, journal, std::string("FaceTool") + std::to_string(c.item));
        const DumpedSolid* feature = nullptr;
        for (const DumpedSolid& s : solidsOf(dump))
            if (s.subType == c.subType) feature = &s;
        ASSERT_NE(feature, nullptr) << dump;
        if (c.volume > 0) {
            EXPECT_NEAR(feature->volume, c.volume, 1e-6 * c.volume);
        } else {
            EXPECT_GT(feature->volume, 0) << "a closed body";
        }
        if (c.records > 0) {
            EXPECT_EQ(feature->records.size(), c.records);
        }
        const std::vector<double> values = valuesOf(dump, c.subType);
        for (const auto& [index, value] : c.values) {
            ASSERT_GT(values.size(), index);
            EXPECT_DOUBLE_EQ(values[index], value) << "value " << index;
        }
    }
}

} // namespace
