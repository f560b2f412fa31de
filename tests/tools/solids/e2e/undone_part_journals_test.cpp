// What a part leaves in the saved document once its commands are taken
// back, through the running program: a journal makes a 10-unit block by
// typed values, fillets or chamfers its back edge at the remembered size,
// undoes and redoes from the Edit menu, saves and quits; and a journal
// selects every object of a document whose block carries materials and
// cuts them. The reopened document holds the part as the last command left
// it, its history container showing its last body, and nothing of what was
// undone or cut: no container without its part, no material on nothing.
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
constexpr int kPrimitives = 0, kFeatures = 2, kBlockItem = 2;
constexpr long kEditMenu = 130, kUndo = 1, kRedo = 2, kCut = 4, kSelectAll = 11;
constexpr int kBlock = 120, kHistoryContainer = 53;
constexpr int kSolidType = 4;

// The dumped lines of the entities of a type.
std::vector<std::string> linesOfType(const std::string& dump, int type)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    const std::string head = std::to_string(type) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0) out.push_back(line);
    return out;
}

// The face ids of a dumped solid's line.
size_t faceCountOf(const std::string& line)
{
    static const std::regex faces(" faces ([-0-9 ]*) edges");
    std::smatch m;
    if (!std::regex_search(line, m, faces)) return 0;
    std::istringstream words(m[1].str());
    size_t n = 0;
    for (long id; words >> id;) ++n;
    return n;
}

TEST(UndonePartJournals, UndoAndRedoOfAFilletOrChamferLeaveThePartAsTheLastCommandDid)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    // The remembered radius and length are 0.5.
    const double filleted = 1000 - (1 - kPi / 4) * 0.25 * 10, chamfered = 1000 - 0.125 * 10;
    const struct {
        const char* what;
        int item;
        std::vector<long> edits; // Edit menu items after the feature
        int subType;             // of the feature left; 0 the block alone, -1 nothing
        double volume;
    } cases[] = {
        {"fillet undone", 0, {kUndo}, 0, 1000},
        {"fillet undone and redone", 0, {kUndo, kRedo}, 235, filleted},
        {"fillet and block undone", 0, {kUndo, kUndo}, -1, 0},
        {"chamfer undone and redone", 1, {kUndo, kRedo}, 211, chamfered},
        {"chamfer and block undone", 1, {kUndo, kUndo}, -1, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rememberMethod(user, 0);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + itemChoice(l, kPrimitives, kBlockItem) +
                              pointerOverDrawing(d) + typedFields({"0", "0", "0", "10", "10", "10"}, 3);
        journal += itemChoice(l, kFeatures, c.item) + pickClickModel(d, 0, 5);
        for (long item : c.edits) journal += AppMenuChoice(kEditMenu, item);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Undone" + std::to_string(n++), "write-empty", &log);
        SCOPED_TRACE(log);
        const std::vector<std::string> lines = linesOfType(dump, kSolidType);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        ASSERT_EQ(lines.size(), solids.size()) << dump;
        if (c.subType < 0) {
            EXPECT_TRUE(solids.empty()) << "nothing of the part is left\n" << dump;
            continue;
        }
        const int last = c.subType == 0 ? kBlock : c.subType;
        size_t containers = 0, lastBodies = 0;
        for (size_t i = 0; i < solids.size(); ++i) {
            if (solids[i].subType == kHistoryContainer) {
                ++containers;
                EXPECT_NEAR(solids[i].volume, c.volume, 1e-6 * c.volume) << "the container shows the last body";
                EXPECT_EQ(faceCountOf(lines[i]), c.subType == 0 ? 6u : 7u) << lines[i];
                EXPECT_FALSE(parentLinksOf(lines[i]).empty()) << "the container hangs on its part\n" << lines[i];
            } else if (solids[i].subType == last) {
                ++lastBodies;
                EXPECT_NEAR(solids[i].volume, c.volume, 1e-6 * c.volume) << lines[i];
                EXPECT_EQ(faceCountOf(lines[i]), c.subType == 0 ? 6u : 7u) << lines[i];
            }
        }
        EXPECT_EQ(lastBodies, 1u) << dump;
        EXPECT_LE(containers, 1u) << dump;
    }
}

// Select All and Cut of a document whose block carries materials on its
// history container (a main and a face material given as the materials
// dialog gives them, beside a bare block; or a face material given through
// the material library's Apply to Selection): nothing of them stays in the
// saved document but the document's own render settings.
TEST(UndonePartJournals, CuttingEveryObjectLeavesNoSolidAndNoRenderPropertiesBehind)
{
    AppUser user;
    int n = 0;
    for (const char* writer : {"write-render-settings-solids", "write-face-material-block"}) {
        SCOPED_TRACE(writer);
        const std::string journal = AppMenuChoice(kEditMenu, kSelectAll) + AppMenuChoice(kEditMenu, kCut);
        std::string log;
        const std::string before = playAndDump(user, "", "Cut" + std::to_string(n), writer, &log);
        ASSERT_FALSE(linesOfType(before, kSolidType).empty()) << before;
        ASSERT_NE(before.find(" props on 4 "), std::string::npos) << "the block carries its materials\n" << before;
        const std::string dump = playAndDump(user, journal, "Cut" + std::to_string(n++), writer, &log);
        SCOPED_TRACE(log);
        EXPECT_TRUE(linesOfType(dump, kSolidType).empty()) << "no solid is left\n" << dump;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);)
            EXPECT_EQ(line.find(" props on "), std::string::npos) << "render properties left: " << line;
    }
}

} // namespace
