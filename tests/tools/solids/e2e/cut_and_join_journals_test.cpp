// The split, trim and stitch tools of the utilities palette and the skin
// tool of the profiles palette through the running program: a journal
// makes 10-unit blocks by typed values (or starts from a document of the
// tests' helper), chooses the tool, clicks or drags in the top view, saves
// and quits; the reopened document gives the solids the tool made, by
// sub-type, with their volumes, or the document as it was after one undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPrimitives = 0, kProfiles = 1, kUtilities = 3, kBlockItem = 2;
constexpr int kTrimItem = 3, kSplitItem = 4, kStitchItem = 5, kSkinItem = 6;
constexpr long kEditMenu = 130, kUndo = 1;
constexpr int kBlock = 120, kHistoryContainer = 53;
constexpr int kSplitPiece = 204, kShave = 228, kFromFaces = 223, kSkin = 224;

struct CutCase {
    const char* what;
    const char* document;           // the helper's writer
    std::string options;            // remembered tool options, "key=value" lines
    std::vector<std::vector<std::string>> blocks; // typed: base centre, length, width, height
    int palette, item;
    std::vector<double> at;         // clicks, model x and y pairs
    std::vector<double> box;        // or a drag from one corner to the other
    bool undone;                    // Edit, Undo before the save
    int subType;                    // of the solids made
    std::vector<double> volumes;    // of the solids of that sub-type, ascending; none after an undo
    size_t blocksLeft;              // whole blocks in the saved document
    double tolerance = 1e-6;        // relative
};


TEST(CutAndJoinJournals, EachToolMakesItsSolidsFromThePickedObjectsAndOneUndoTakesThemAway)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    const std::vector<std::string> first{"0", "0", "0", "10", "10", "10"}, second{"-5", "2", "5", "10", "10", "10"};
    // The blocks share a 5 x 8 x 5 box; the clicks are on each block alone.
    const std::vector<double> bothBlocks{1.5, 1, -7, 2};
    // "write-trims" has the line (-6, 0)-(6, 0) across the block's base;
    // "write-surface-branches" two circles of radius 4 facing +x at x = -3
    // and x = 0; "write-box-faces" the six faces of a 2-unit box from the
    // origin.
    const CutCase cases[] = {
        {"split of a block by a second one", "write-empty", "", {first, second}, kUtilities, kSplitItem, bothBlocks, {},
         false, kSplitPiece, {200, 800}, 2},
        {"the split undone", "write-empty", "", {first, second}, kUtilities, kSplitItem, bothBlocks, {}, true,
         kSplitPiece, {}, 2},
        // "write-split-cutters": the helper's block and a plane at z = 2
        // beside it.
        {"split of the block by a plane", "write-split-cutters", "", {}, kUtilities, kSplitItem, {0, 0, -7.5, 0}, {},
         false, kSplitPiece, {200, 800}, 1},
        {"the split by a plane undone", "write-split-cutters", "", {}, kUtilities, kSplitItem, {0, 0, -7.5, 0}, {},
         true, kSplitPiece, {}, 1},
        // "write-split-sheet": the helper's block and a flat free-form
        // sheet across it at z = 3, reaching to x = -7.
        {"split of the block by a sheet", "write-split-sheet", "", {}, kUtilities, kSplitItem, {0, 0, -6, 0}, {},
         false, kSplitPiece, {300, 700}, 1},
        {"the split by a sheet undone", "write-split-sheet", "", {}, kUtilities, kSplitItem, {0, 0, -6, 0}, {}, true,
         kSplitPiece, {}, 1},
        {"trim of a block by a line swept along the view", "write-trims", "gTrimSweepOption=1", {first}, kUtilities,
         kTrimItem, {-5.5, 0, 2, 2}, {}, false, kShave, {500}, 1},
        {"the trim undone", "write-trims", "gTrimSweepOption=1", {first}, kUtilities, kTrimItem, {-5.5, 0, 2, 2}, {},
         true, kShave, {}, 1},
        {"stitch of a box's six faces", "write-box-faces", "", {}, kUtilities, kStitchItem, {}, {-1.5, 3, 3, -1.5},
         false, kFromFaces, {8}, 0},
        {"the stitch undone", "write-box-faces", "", {}, kUtilities, kStitchItem, {}, {-1.5, 3, 3, -1.5}, true,
         kFromFaces, {}, 0},
        {"skin through two circles", "write-surface-branches", "gLastSkinSelect=0", {}, kProfiles, kSkinItem,
         {-3, 2, 0, 2}, {}, false, kSkin, {16 * kPi * 3}, 0},
        {"the skin undone", "write-surface-branches", "gLastSkinSelect=0", {}, kProfiles, kSkinItem, {-3, 2, 0, 2}, {},
         true, kSkin, {}, 0},
    };
    const std::string overDrawing = pointerOverDrawing(d);
    int n = 0;
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        rememberMethod(user, 0, c.options);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem);
        for (const std::vector<std::string>& block : c.blocks)
            journal += itemChoice(l, kPrimitives, kBlockItem) + overDrawing + typedFields(block, 3);
        const std::string choice = itemChoice(l, c.palette, c.item);
        ASSERT_FALSE(choice.empty()) << "the palette has the item";
        journal += choice + overDrawing;
        for (size_t i = 0; i + 1 < c.at.size(); i += 2) journal += pickClickModel(d, c.at[i], c.at[i + 1]);
        if (c.box.size() == 4) journal += dragOver(d, c.box);
        if (c.undone) journal += AppMenuChoice(kEditMenu, kUndo);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Cut" + std::to_string(n++), c.document, &log);
        SCOPED_TRACE(log);
        std::vector<double> made;
        size_t blocks = 0;
        for (const DumpedSolid& s : solidsOf(dump)) {
            if (s.subType == c.subType) made.push_back(s.volume);
            if (s.subType == kBlock) {
                EXPECT_NEAR(s.volume, 1000, 1e-6 * 1000) << "a block left whole";
                ++blocks;
            }
        }
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made.size(), c.volumes.size()) << dump;
        for (size_t i = 0; i < std::min(made.size(), c.volumes.size()); ++i)
            EXPECT_NEAR(made[i], c.volumes[i], c.tolerance * c.volumes[i]) << "solid " << i;
        EXPECT_EQ(blocks, c.blocksLeft) << dump;
    }
}

} // namespace
