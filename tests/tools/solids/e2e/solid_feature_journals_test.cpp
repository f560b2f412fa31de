// The tools that build a feature of a profile on a solid, through the
// running program: a journal chooses the tool on its palette, clicks the
// blocks and the profile in the top view, gives the tool's points, saves
// and quits. The reopened document holds the feature by sub-type, its
// parents by link kind and order, its values and reference and a body of
// the closed-form volume, with its blocks hidden below it; the same
// journal followed by one undo gives back the document as it was, the
// blocks shown.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

// "write-feature-profiles": the block from (-6, -2, 0) to (0, 4, 6),
// circles of radius 1 facing +x on (-7.5, 1, 3) and (1, 1, 3), and the
// line from (-8, -1, 3) to (-8, 3, 3). "write-loft-blocks": blocks with
// 3 x 3 tops side by side, 6 high from (-7.5, -0.5, 0) and 2 high from
// (-4, -0.5, 0).
constexpr const char* kProfilesDocument = "write-feature-profiles";
constexpr const char* kLoftDocument = "write-loft-blocks";
constexpr int kProfiles = 1, kUtilities = 3;
constexpr int kCutOutItem = 4, kAddOnItem = 5, kThickenItem = 6, kLoftItem = 7, kRibItem = 8;
constexpr int kBlock = 120, kHistoryContainer = 53;
constexpr long kEditMenu = 130, kUndoItem = 1, kRedoItem = 2, kFileMenu = 129, kSaveItem = 5;
constexpr double kPi = 3.14159265358979323846;

using Point2 = std::array<double, 2>;

struct FeatureCase {
    const char* what;
    const char* document;
    std::vector<std::pair<std::string, int>> options; // remembered tool options
    int palette, item;
    std::vector<Point2> clicks; // picks, in order
    std::vector<double> box;    // or a window pick from one corner to the other
    std::vector<Point2> points; // point inputs after them
    int subType;
    std::vector<std::string> parents; // "kind:order" of each parent link, in order
    std::vector<std::pair<size_t, double>> values; // index, value
    int firstRef;
    double (*volume)(const std::vector<double>& values);
};

struct FoundSolid {
    DumpedSolid solid;
    std::string line;
};

std::vector<FoundSolid> solidLinesOf(const std::string& dump)
{
    std::vector<FoundSolid> out;
    const std::vector<DumpedSolid> solids = solidsOf(dump);
    std::istringstream in(dump);
    size_t i = 0;
    for (std::string line; std::getline(in, line) && i < solids.size();)
        if (line.rfind("4 ", 0) == 0 && line.find(" solid ") != std::string::npos) out.push_back({solids[i++], line});
    return out;
}

// The parent links of a dumped solid as "kind:order".
std::vector<std::string> parentsOf(const std::string& line)
{
    std::vector<std::string> out;
    for (const std::string& link : parentLinksOf(line)) out.push_back(link.substr(0, link.rfind(':')));
    return out;
}

using SolidFeatureJournals = SolidsJournalTest;

bool hidden(const std::string& line) { return line.find(" hidden 1 ") != std::string::npos; }

int firstRefOf(const std::string& line)
{
    const size_t at = line.find(" refs ");
    return at == std::string::npos ? 0 : std::stoi(line.substr(at + 6));
}

// The dump without the part's history container, which a feature's
// commit makes and its undo leaves.
std::string withoutContainer(const std::string& dump)
{
    std::string out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("4 " + std::to_string(kHistoryContainer) + " ", 0) != 0) out += line + "\n";
    return out;
}

TEST_F(SolidFeatureJournals, EachToolBuildsItsFeatureOnTheBlocksAndHidesThemUnderOneUndo)
{
    pickWithoutCandidateList(user);
    const std::vector<double> wholeBlock{-6.5, 4.8, 0.3, -2.3};
    const FeatureCase cases[] = {
        // The feature runs from one vector behind the profile up to it:
        // the circle beside the block cut through it by a vector along -x,
        // whatever its length past the far face, a bore of 6.
        {"a cut-out through the block", kProfilesDocument, {}, kProfiles, kCutOutItem, {{-4, 3.5}, {-7.5, 1.5}}, {},
         {{2, 4.5}, {-8.5, 4.5}}, 218, {"59:0", "59:1"}, {{1, 0}, {4, -1}, {5, 0}, {6, 0}}, -1,
         [](const std::vector<double>&) { return 216 - kPi * 6; }},
        // The circle 1 from the block's side carried back into it: a boss
        // of 1 whatever the vector's length past the near face.
        {"an add-on onto the block", kProfilesDocument, {{"gProtrudeType", 1}}, kProfiles, kAddOnItem,
         {{-4, 3.5}, {1, 1.5}}, {}, {{0.5, 4.5}, {2.5, 4.5}}, 219, {"60:0", "60:1"},
         {{1, 0}, {4, 1}, {5, 0}, {6, 0}}, 0, [](const std::vector<double>&) { return 216 + kPi; }},
        // Every face of the block offset by the thickness: its reference -1.
        {"the whole block thickened", kProfilesDocument, {}, kUtilities, kThickenItem, {}, wholeBlock, {}, 242,
         {"89:0"}, {}, -1, [](const std::vector<double>& v) { return std::pow(6 + 2 * v[0], 3); }},
        // One face made a slab on the block: its reference that face (6).
        {"the block's top thickened", kProfilesDocument, {}, kUtilities, kThickenItem, {{-4, 3.5}}, {}, {}, 242,
         {"89:0"}, {}, 6, [](const std::vector<double>& v) { return 216 + 36 * v[0]; }},
        // The line 2 from the block's side, carried along +x up to it.
        {"a rib from the line to the block", kProfilesDocument, {{"LastRibSelect", 1}, {"LastExtendSelect", 0}},
         kUtilities, kRibItem, {{-4, 3.5}, {-8, 2.5}}, {}, {{-9, -1.5}, {-8.5, -1.5}}, 227, {"110:0", "110:0"}, {},
         -1, [](const std::vector<double>& v) { return 216 + 4 * 2 * v[0]; }},
        // Every section of the bulging loft is the 3 x 3 top moved: Cavalieri
        // gives its area by the 4 between the tops.
        {"a loft between the tops of two blocks", kLoftDocument, {}, kUtilities, kLoftItem, {{-6.5, 2}, {-2, 2}}, {},
         {}, 226, {"101:0", "101:0"}, {{0, 1}, {1, 1}}, 6, [](const std::vector<double>&) { return 9.0 * 4; }},
    };
    std::map<std::string, std::string> before;
    int n = 0;
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (before.count(c.document) == 0) before[c.document] = playAndDump(user, "", c.document, c.document);
        ASSERT_TRUE(rememberToolOptions(user, c.options));
        const std::string choice = itemChoice(l, c.palette, c.item);
        ASSERT_FALSE(choice.empty());
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + choice + pointerOverDrawing(d);
        for (const auto& [x, y] : c.clicks) journal += clickModel(d, x, y);
        if (c.box.size() == 4) journal += dragOver(d, c.box);
        for (const auto& [x, y] : c.points) journal += pointClickModel(d, x, y);
        // The menu choice ends the tool; the save that follows writes.
        journal += AppMenuChoice(kFileMenu, kSaveItem);
        // The feature on the blocks, and the blocks hidden below it.
        const auto checkFeature = [&c](const std::string& dump) {
            const FoundSolid* feature = nullptr;
            std::vector<const FoundSolid*> blocks;
            const std::vector<FoundSolid> solids = solidLinesOf(dump);
            for (const FoundSolid& s : solids) {
                if (s.solid.subType == c.subType) {
                    EXPECT_EQ(feature, nullptr) << "one feature\n" << dump;
                    feature = &s;
                } else if (s.solid.subType == kBlock) {
                    blocks.push_back(&s);
                } else {
                    EXPECT_EQ(s.solid.subType, kHistoryContainer) << "nothing else\n" << dump;
                }
            }
            ASSERT_NE(feature, nullptr) << dump;
            EXPECT_EQ(parentsOf(feature->line), c.parents) << feature->line;
            EXPECT_EQ(firstRefOf(feature->line), c.firstRef) << feature->line;
            for (const auto& [index, value] : c.values) {
                ASSERT_GT(feature->solid.values.size(), index);
                EXPECT_NEAR(feature->solid.values[index], value, 1e-12) << "value " << index;
            }
            const double volume = c.volume(feature->solid.values);
            EXPECT_NEAR(feature->solid.volume, volume, 1e-6 * volume) << feature->line;
            EXPECT_FALSE(hidden(feature->line));
            for (const FoundSolid* block : blocks)
                EXPECT_TRUE(hidden(block->line)) << "each block is hidden below the feature\n" << block->line;
        };
        std::string log;
        const std::string dump = playAndDump(user, journal, "Feature" + std::to_string(n), c.document, &log);
        SCOPED_TRACE(log);
        checkFeature(dump);

        // One undo takes the feature and its profile away and shows the
        // blocks again; the part's container holds the body of its first
        // block once more, not the feature's.
        const std::string undone = playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem),
                                               "Feature" + std::to_string(n) + "Undone", c.document);
        EXPECT_EQ(withoutContainer(undone), before[c.document]);
        const std::vector<DumpedSolid> left = solidsOf(undone);
        ASSERT_FALSE(left.empty());
        for (const DumpedSolid& s : left) {
            if (s.subType == kHistoryContainer) {
                EXPECT_NEAR(s.volume, left.front().volume, 1e-9) << undone;
            }
        }

        // Redo after it brings the feature back on its hidden blocks, with
        // as many objects as the tool left.
        const std::string redone =
            playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem) + AppMenuChoice(kEditMenu, kRedoItem),
                        "Feature" + std::to_string(n) + "Redone", c.document);
        {
            SCOPED_TRACE("redone");
            checkFeature(redone);
            EXPECT_EQ(AppDumpLines(redone).size(), AppDumpLines(dump).size()) << redone;
        }
        ++n;
    }
}

} // namespace

namespace {

TEST_F(SolidFeatureJournals, ALoftBetweenTopsLookingUpTakesABulgeOfNoneOrHalfOnTheQuickBar)
{
    // The tops 4 apart: every level section is the 3 x 3 top moved,
    // whatever the bulge typed after the loft is made.
    pickWithoutCandidateList(user);
    int n = 0;
    for (const char* bulge : {"0.0", "0.5"}) {
        SCOPED_TRACE(bulge);
        const std::string choice = itemChoice(l, kUtilities, kLoftItem);
        ASSERT_FALSE(choice.empty());
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + choice + pointerOverDrawing(d) +
                              clickModel(d, -6.5, 2) + clickModel(d, -2, 2) +
                              typedFields({bulge}, 0) + AppMenuChoice(kFileMenu, kSaveItem);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Bulge" + std::to_string(n++), kLoftDocument, &log);
        SCOPED_TRACE(log);
        const DumpedSolid* loft = nullptr;
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        for (const DumpedSolid& s : solids)
            if (s.subType == 226) loft = &s;
        ASSERT_NE(loft, nullptr) << dump;
        ASSERT_GE(loft->values.size(), 2u);
        EXPECT_EQ(loft->values[0], std::stod(bulge));
        EXPECT_EQ(loft->values[1], std::stod(bulge));
        EXPECT_NEAR(loft->volume, 36, 36e-6) << dump;
    }
}

} // namespace

namespace {

// "write-lip-block": the block of the profiles document, a drum of radius
// 1.2 and height 3 on (1.7, 2.5, 0), and the section, a circle of radius
// 0.5 lying in z = 0 on (-8, 1, 0). The section is placed by its centre,
// taken by the snap, on the start of the path with its plane across it:
// along the block's 6-unit left edge a tube of which a quarter lies in the
// block; around the drum's rim a ring whose quarters Pappus measures, each
// a quarter disc whose centroid lies 4r / 3 pi off the rim both ways.
TEST_F(SolidFeatureJournals, ALipOrGrooveFollowsAClickedEdgeOrTheRimOfAClickedFaceFromTheSnappedCentreOfItsSection)
{
    pickWithoutCandidateList(user);
    constexpr int kLipItem = 9, kLip = 206, kOriginLink = 72, kLipLink = 111, kDrum = 141;
    constexpr double r = 0.5, rim = 1.2;
    const double quarterDisc = kPi * r * r / 4, offset = 4 * r / (3 * kPi);
    const double tube = 4 * quarterDisc * 6, inner = 2 * kPi * quarterDisc * (rim - offset),
                 outer = 2 * kPi * quarterDisc * (3 * rim + offset);
    const double block = 216, drum = kPi * rim * rim * 3;
    struct {
        const char* what;
        int kind;      // remembered: 1 a lip, 0 a groove
        Point2 part;   // clicked after the section's centre
        int base;      // the sub-type of the solid it changes
        int byFace;    // option word 3
        double volume;
        bool alongEdge; // the axis follows the edge, else (1, 0, 0)
    } const cases[] = {
        {"a lip along the block's left edge", 1, {-6, 1}, kBlock, 0, block + tube * 3 / 4, true},
        {"a groove along the block's left edge", 0, {-6, 1}, kBlock, 0, block - tube / 4, true},
        {"a lip around the drum's rim", 1, {1.7, 2.5}, kDrum, 1, drum + outer, false},
        {"a groove around the drum's rim", 0, {1.7, 2.5}, kDrum, 1, drum - inner, false},
    };
    const std::string before = playAndDump(user, "", "LipBlock", "write-lip-block");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rememberToolOptions(user, {{"LastLipSelect", c.kind}}));
        const std::string choice = itemChoice(l, kUtilities, kLipItem);
        ASSERT_FALSE(choice.empty());
        const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + choice + pointerOverDrawing(d) +
                                    clickModel(d, -8, 1.5) + snappedPointClickModel(d, -7, 3, -8, 1) +
                                    clickModel(d, c.part[0], c.part[1]) + AppMenuChoice(kFileMenu, kSaveItem);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Lip" + std::to_string(n), "write-lip-block", &log);
        SCOPED_TRACE(log);
        const FoundSolid* lip = nullptr;
        const FoundSolid* base = nullptr;
        const std::vector<FoundSolid> solids = solidLinesOf(dump);
        for (const FoundSolid& s : solids) {
            if (s.solid.subType == kLip) lip = &s;
            if (s.solid.subType == c.base) base = &s;
        }
        ASSERT_NE(lip, nullptr) << dump;
        ASSERT_NE(base, nullptr) << dump;
        EXPECT_TRUE(hidden(base->line)) << base->line;
        EXPECT_FALSE(hidden(lip->line));
        std::vector<std::string> kinds;
        for (const std::string& p : parentsOf(lip->line)) kinds.push_back(p.substr(0, p.find(':')));
        EXPECT_EQ(kinds, (std::vector<std::string>{std::to_string(kOriginLink), std::to_string(kLipLink),
                                                   std::to_string(kLipLink)}))
            << lip->line;
        ASSERT_GE(lip->solid.options.size(), 3u);
        EXPECT_EQ(lip->solid.options[0], c.kind);
        EXPECT_EQ(lip->solid.options[1], 0);
        EXPECT_EQ(lip->solid.options[2], c.byFace);
        // One record for the one picked part, of no type or method.
        ASSERT_EQ(lip->solid.records.size(), 1u) << lip->line;
        EXPECT_NE(lip->solid.records[0].find(":0:0:"), std::string::npos) << lip->solid.records[0];
        // The clicked origin is the section's centre, as the snap gave it.
        ASSERT_EQ(lip->solid.points.size(), 1u);
        EXPECT_NEAR(lip->solid.points[0][0], -8, 1e-12);
        EXPECT_NEAR(lip->solid.points[0][1], 1, 1e-12);
        EXPECT_NEAR(lip->solid.points[0][2], 0, 1e-12);
        const std::array<double, 3> axis = lip->solid.axis;
        if (c.alongEdge) {
            EXPECT_NEAR(std::abs(axis[1]), 1, 1e-12) << "the left edge runs along y";
            EXPECT_NEAR(axis[0], 0, 1e-12);
        } else {
            EXPECT_NEAR(axis[0], 1, 1e-12) << "no edge was picked";
            EXPECT_NEAR(axis[1], 0, 1e-12);
        }
        EXPECT_NEAR(axis[2], 0, 1e-12);
        EXPECT_NEAR(lip->solid.volume, c.volume, 1e-6 * c.volume) << lip->line;

        // The marker stays an ordinary point at the origin; one undo takes
        // the lip and the marker away and shows the base again.
        const std::string undone = playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem),
                                               "Lip" + std::to_string(n) + "Undone", "write-lip-block");
        EXPECT_EQ(withoutContainer(undone), before);
        ++n;
    }
}

} // namespace
