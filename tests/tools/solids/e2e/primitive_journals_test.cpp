// The primitive tools through the running program: a journal shows the
// solids palette, chooses each primitive tool on the primitives palette,
// types its sizes into the QuickBar (or clicks in the drawing), then saves
// and quits; the reopened document is checked solid by solid: its kind,
// its points, its values and its body's volume.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The primitives palette's item, chosen under the solids palette's first.
std::string primitiveChoice(const AppPaletteLayout& l, int item)
{
    for (const AppSubPaletteItem& s : l.subItems)
        if (s.palette == 0 && s.index == item) return AppSubPaletteChoice(l.items.at(0), s);
    return "";
}

// The box of three clicks from the drawing's pixel (250, 300): the base's
// far corner 80 right and 40 up, the height 20 above it, the pointer moving
// between the clicks.
std::string boxOfClicks(const AppDrawingLayout& d)
{
    const long h = d.left + 250, v = d.top + 300;
    std::string j = AppClickAt(h, v);
    for (long x = h; x <= h + 80; x += 20) j += AppJournalEvent(0, 0, kJournalButtonUp, x, v - (x - h) / 2);
    j += AppClickAt(h + 80, v - 40);
    return j + AppJournalEvent(0, 0, kJournalButtonUp, h + 80, v - 60) + AppClickAt(h + 80, v - 60);
}

size_t primitiveCount(const AppPaletteLayout& l)
{
    size_t n = 0;
    for (const AppSubPaletteItem& s : l.subItems) n += s.palette == 0 ? 1 : 0;
    return n;
}

using Points = std::vector<std::array<double, 3>>;

struct TypedCase {
    int item;
    std::vector<std::string> fields;
    size_t current;
    int subType;
    Points points;
    // The leading values as saved: the radii from the typed diameters, and
    // the prisms' and pyramids' height and radius (their sides in option 1).
    std::vector<double> values;
    double volume;
};

// The nine tools (but the slab) in each method, typed at the origin (or
// one along X where the typing starts at the point: a leading 0 typed over
// the drawing is a shortcut's key, not the QuickBar's). A square of
// circumradius 1 has the area 2.
const std::vector<TypedCase> kTyped[3] = {
    {
        {0, {"0", "0", "0", "2"}, 3, 100, {{0, 0, 0}}, {1}, 4.0 / 3.0 * kPi},
        {2, {"0", "0", "0", "2", "3", "4"}, 3, 120, {{0, 0, 0}}, {2, 3, 4}, 24},
        {3, {"0", "0", "0", "2", "3"}, 4, 140, {{0, 0, 0}}, {1, 1, 1, 3}, 3 * kPi},
        {4, {"0", "0", "0", "2", "3"}, 4, 160, {{0, 0, 0}}, {1, 1, 0, 3}, kPi},
        {5, {"0", "0", "0", "4", "1"}, 3, 150, {{0, 0, 0}}, {2, 0.5}, kPi * kPi},
        {6, {"0", "0", "0", "2", "3", "4"}, 4, 135, {{0, 0, 0}}, {3, 1, 1}, 6},
        {7, {"0", "0", "0", "2", "3", "4"}, 4, 130, {{0, 0, 0}}, {3, 1, 1}, 2},
        {8, {"0", "0", "0", "2", "4", "6"}, 3, 163, {{0, 0, 0}}, {1, 2, 3}, 8 * kPi},
    },
    {
        {0, {"1", "0", "0", "1", "0", "0"}, 0, 101, {{1, 0, 0}, {2, 0, 0}}, {1}, 4.0 / 3.0 * kPi},
        {2, {"0", "0", "0", "0", "0", "4", "2", "3"}, 6, 121, {{0, 0, 0}, {0, 0, 4}}, {2, 3, 4}, 24},
        {3, {"0", "0", "0", "0", "0", "3", "2"}, 6, 141, {{0, 0, 0}, {0, 0, 3}}, {1, 1, 1, 3}, 3 * kPi},
        {4, {"0", "0", "0", "0", "0", "3", "2"}, 6, 161, {{0, 0, 0}, {0, 0, 3}}, {1, 1, 0, 3}, kPi},
        {5, {"0", "0", "0", "2", "0", "0", "4", "1"}, 6, 151, {{0, 0, 0}, {2, 0, 0}}, {2, 0.5}, kPi * kPi},
        {6, {"0", "0", "0", "0", "0", "3", "2", "4"}, 6, 136, {{0, 0, 0}, {0, 0, 3}}, {3, 1, 1}, 6},
        {7, {"0", "0", "0", "0", "0", "3", "2", "4"}, 6, 131, {{0, 0, 0}, {0, 0, 3}}, {3, 1, 1}, 2},
        {8, {"0", "0", "0", "1", "0", "0", "2", "3"}, 6, 164, {{0, 0, 0}, {1, 0, 0}}, {1, 2, 3}, 8 * kPi},
    },
    {
        {0, {"1", "0", "0", "2", "2", "0"}, 0, 102, {{1, 0, 0}, {3, 2, 0}}, {2}, 4.0 / 3.0 * kPi},
        {2, {"0", "0", "0", "2", "3", "4"}, 3, 122, {{0, 0, 0}, {2, 3, 0}, {2, 3, 4}}, {2, 3, 4}, 24},
        {3, {"0", "0", "0", "2", "2", "3"}, 5, 142, {{0, 0, 0}, {2, 2, 0}, {2, 2, 3}}, {1, 1, 1, 3}, 3 * kPi},
        {4, {"0", "0", "0", "2", "2", "3"}, 5, 162, {{0, 0, 0}, {2, 2, 0}, {2, 2, 3}}, {1, 1, 0, 3}, kPi},
        {5, {"0", "0", "0", "4", "4", "1"}, 5, 152, {{0, 0, 0}, {4, 4, 0}, {4, 4, 1}}, {1.5, 0.5}, 0.75 * kPi * kPi},
        {6, {"0", "0", "0", "2", "2", "3", "4"}, 6, 137, {{0, 0, 0}, {2, 2, 0}, {2, 2, 3}}, {3, 1, 1}, 6},
        {7, {"0", "0", "0", "2", "2", "3", "4"}, 5, 132, {{0, 0, 0}, {2, 2, 0}, {2, 2, 3}}, {3, 1, 1}, 2},
        {8, {"1", "0", "0", "2", "4", "6"}, 0, 165, {{1, 0, 0}, {3, 4, 0}, {3, 4, 6}}, {1, 2, 3}, 8 * kPi},
    },
};

// A user of the program's own, the palettes' layout and the drawing's.
class PrimitiveJournals : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = solidsLayoutOf(user);
        d = AppLayoutOf(KESTRO_APP_HELPER, user);
        ASSERT_EQ(l.items.size(), 5u);
        ASSERT_EQ(primitiveCount(l), 9u);
        ASSERT_TRUE(d.mapped);
    }
    AppUser user;
    AppPaletteLayout l;
    AppDrawingLayout d;
};

TEST_F(PrimitiveJournals, EachToolInEachMethodBuildsItsPrimitiveFromTypedValues)
{
    // Keys typed with the pointer over the drawing go to the QuickBar.
    const std::string overDrawing = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                                    AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        rememberMethod(user, method);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem);
        for (const TypedCase& c : kTyped[method]) journal += primitiveChoice(l, c.item) + overDrawing + typedFields(c.fields, c.current);
        const std::string dump = playAndDump(user, journal, "Typed" + std::to_string(method));
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        ASSERT_EQ(solids.size(), kTyped[method].size()) << dump;
        for (size_t i = 0; i < solids.size(); ++i) {
            const TypedCase& c = kTyped[method][i];
            SCOPED_TRACE(c.subType);
            const DumpedSolid& got = solids[i];
            EXPECT_EQ(got.subType, c.subType);
            EXPECT_NEAR(got.volume, c.volume, 1e-9 * c.volume);
            ASSERT_EQ(got.points.size(), c.points.size());
            for (size_t k = 0; k < c.points.size(); ++k)
                for (int a = 0; a < 3; ++a) EXPECT_NEAR(got.points[k][a], c.points[k][a], 1e-12) << k << " " << a;
            ASSERT_GE(got.values.size(), c.values.size());
            for (size_t k = 0; k < c.values.size(); ++k) EXPECT_NEAR(got.values[k], c.values[k], 1e-12) << k;
            const bool sided = c.subType >= 130 && c.subType <= 137;
            ASSERT_FALSE(got.options.empty());
            EXPECT_EQ(got.options[0], sided ? 4 : 0) << "the sides";
        }
    }
}

TEST_F(PrimitiveJournals, ABoxOfThreeClicksInTheBasePlaneMakesABlockAsHighAsItsBaseIsLong)
{
    rememberMethod(user, 2);
    const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + primitiveChoice(l, 2) + boxOfClicks(d);
    const std::string dump = playAndDump(user, journal, "Box");
    const std::vector<DumpedSolid> solids = solidsOf(dump);
    ASSERT_EQ(solids.size(), 1u) << dump;
    const DumpedSolid& b = solids[0];
    EXPECT_EQ(b.subType, 122);
    ASSERT_EQ(b.points.size(), 3u);
    ASSERT_GE(b.values.size(), 3u);
    const double length = std::fabs(b.points[1][0] - b.points[0][0]), width = std::fabs(b.points[1][1] - b.points[0][1]);
    EXPECT_GT(length, 0);
    EXPECT_GT(width, 0);
    EXPECT_NEAR(b.values[2], length, 1e-9) << "the height is the base's extent along X";
    EXPECT_NEAR(b.volume, length * width * length, 1e-9 * b.volume);
    const auto [x0, y0] = d.model(250, 300);
    EXPECT_NEAR(std::fmin(b.points[0][0], b.points[1][0]), x0, 1e-9) << "from the first click";
    (void)y0;
}

// Escape ends the block tool and leaves the selection tool: the box of
// clicks after it makes nothing. A block just made is selected, and the
// first Escape only clears that selection, the tool going on with the next
// box; a second Escape ends it.
TEST_F(PrimitiveJournals, EscapeEndsTheBlockToolOnceNothingIsSelected)
{
    rememberMethod(user, 2);
    const std::string escape = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) + AppEscapeKey();
    const std::string tool = AppMenuChoice(kWindowMenu, kSolidsItem) + primitiveChoice(l, 2);
    const struct {
        const char* name;
        std::string journal;
        size_t solids;
    } cases[] = {
        {"EscapeFirst", tool + escape + boxOfClicks(d), 0},
        {"EscapeAfterABlock", tool + boxOfClicks(d) + escape + boxOfClicks(d), 2},
        {"TwoEscapesAfterABlock", tool + boxOfClicks(d) + escape + escape + boxOfClicks(d), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = playAndDump(user, c.journal, c.name);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        EXPECT_EQ(solids.size(), c.solids) << dump;
        for (const DumpedSolid& b : solids) EXPECT_EQ(b.subType, 122);
    }
}

// Two clicks in one place build nothing. Two clicks, the second right of
// and below the first: the block's axis runs from the first to the second,
// the torus's centre is the first and its tube the remembered one (a
// quarter of an inch wide at first use).
// A stored method of 7 is read as the tool's factory method: the block's
// box of three clicks.
TEST_F(PrimitiveJournals, TwoClickedPointsAndAStoredMethodOutOfRange)
{
    const long h = d.left + 250, v = d.top + 300;
    // A click as a recording has it where the tool waits for the button to
    // come up: the poll of the button (not down) before the release.
    auto click = [](long x, long y) {
        return AppJournalEvent(0, 0, kJournalButtonUp, x, y) + AppJournalEvent(kJournalMouseDown, 0, 0, x, y) +
               AppJournalEvent(0, 0, 0, x, y) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, x, y) +
               AppJournalEvent(0, 0, kJournalButtonUp, x + 1, y + 1);
    };
    auto twoClicks = [&](int item) {
        std::string j = primitiveChoice(l, item) + click(h, v);
        for (long x = h; x <= h + 80; x += 20) j += AppJournalEvent(0, 0, kJournalButtonUp, x, v + (x - h) / 2);
        return j + click(h + 80, v + 40);
    };
    rememberMethod(user, 1);
    // Two clicks in one place first: nothing built, no kernel error waiting
    // for an answer, the tool asks again.
    const std::string dump = playAndDump(
        user, AppMenuChoice(kWindowMenu, kSolidsItem) + primitiveChoice(l, 2) + click(h, v) + click(h, v) + twoClicks(2) +
                  twoClicks(5),
        "TwoPoints");
    const std::vector<DumpedSolid> solids = solidsOf(dump);
    ASSERT_EQ(solids.size(), 2u) << dump;
    const auto [x0, y0] = d.model(250, 300);
    const auto [x1, y1] = d.model(330, 340);
    ASSERT_LT(y1, y0) << "the second click lies below the first";
    const double length = std::hypot(x1 - x0, y1 - y0);
    const DumpedSolid& block = solids[0];
    EXPECT_EQ(block.subType, 121);
    ASSERT_EQ(block.points.size(), 2u);
    const Points ends = {{x0, y0, 0}, {x1, y1, 0}};
    for (size_t k = 0; k < 2; ++k)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(block.points[k][a], ends[k][a], 1e-9) << k << " " << a;
    EXPECT_NEAR(block.volume, length, 1e-9 * length) << "one inch square, as long as the clicks lie apart";
    const DumpedSolid& torus = solids[1];
    EXPECT_EQ(torus.subType, 151);
    ASSERT_EQ(torus.points.size(), 2u);
    ASSERT_GE(torus.values.size(), 2u);
    EXPECT_NEAR(torus.points[0][0], x0, 1e-9);
    EXPECT_NEAR(torus.points[0][1], y0, 1e-9);
    EXPECT_NEAR(torus.values[0], length, 1e-9);
    EXPECT_NEAR(torus.values[1], 0.125, 1e-12);
    EXPECT_NEAR(torus.volume, 2 * kPi * kPi * length * 0.125 * 0.125, 1e-9 * torus.volume);

    rememberMethod(user, 7);
    const std::string box = AppMenuChoice(kWindowMenu, kSolidsItem) + primitiveChoice(l, 2) + boxOfClicks(d);
    const std::vector<DumpedSolid> boxed = solidsOf(playAndDump(user, box, "Method7"));
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0].subType, 122);
}

} // namespace

// Entries typed into the QuickBar after a block is made edit that block,
// whether a click or a first entry made it: the document holds one block,
// of the last values typed.
TEST_F(PrimitiveJournals, EveryQuickBarEntryAfterABlockIsMadeEditsThatBlock)
{
    const std::string overDrawing = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                                    AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
    const std::string corrections = overDrawing + typedFields({"0", "0", "0", "5", "3", "4"}, 3) + overDrawing +
                                    typedFields({"0", "1", "2", "5", "3", "4"}, 3);
    // A click as a recording has it where the tool waits for the button to
    // come up (the poll of the button before the release).
    const long h = d.left + 250, v = d.top + 300;
    const std::string click = AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
                              AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
                              AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
    const struct {
        const char* name;
        std::string first;
    } rows[] = {
        {"Typed", overDrawing + typedFields({"0", "0", "0", "2", "3", "4"}, 3)},
        {"Clicked", click},
    };
    rememberMethod(user, 0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + primitiveChoice(l, 2) + r.first + corrections;
        const std::string dump = playAndDump(user, journal, r.name);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        ASSERT_EQ(solids.size(), 1u) << dump;
        EXPECT_EQ(solids[0].subType, 120);
        ASSERT_EQ(solids[0].points.size(), 1u);
        const std::array<double, 3> point = {0, 1, 2};
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(solids[0].points[0][a], point[a], 1e-12) << a;
        ASSERT_GE(solids[0].values.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(solids[0].values[k], (std::array<double, 3>{5, 3, 4})[k], 1e-12) << k;
        EXPECT_NEAR(solids[0].volume, 60, 1e-9);
    }
}
