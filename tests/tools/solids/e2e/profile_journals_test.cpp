// The solids from profiles through the running program: a journal shows the
// solids palette, selects a unit square of lines with a box, chooses the
// extrusion on the profiles palette in a mode remembered from the last run,
// then saves and quits; the reopened document holds the extrusion with its
// kind, options, length, its planar region as the parent of link kind 31,
// and a body of the closed-form volume.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

// The profiles palette's item, chosen under the solids palette's second.
std::string profileChoice(const SolidsLayout& l, int item)
{
    for (const SubItem& s : l.subItems)
        if (s.palette == 1 && s.index == item) return subPaletteChoice(l.items.at(1), s);
    return "";
}

// The drawing's pixel of a model point of the work plane.
std::pair<long, long> pixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround(100.0 * (x - d.x0) / (d.x100 - d.x0)), std::lround(100.0 * (y - d.y0) / (d.y100 - d.y0))};
}

// A box dragged with the selection tool from one window position to the
// other, the button held on the way.
std::string boxFrom(long h1, long v1, long h2, long v2)
{
    std::string events = AppJournalEvent(0, 0, kJournalButtonUp, h1, v1) + AppJournalEvent(kJournalMouseDown, 0, 0, h1, v1);
    for (int step = 1; step <= 4; ++step)
        events += AppJournalEvent(0, 0, 0, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return events + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2 + 1, v2 + 1);
}

struct DumpedLine {
    std::string kind;
    std::string line;
};

std::vector<DumpedLine> linesOf(const std::string& dump)
{
    std::vector<DumpedLine> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string type, sub;
        fields >> type >> sub;
        out.push_back({type + " " + sub, line});
    }
    return out;
}

std::vector<double> numbersAfter(const std::string& line, const std::string& word, size_t count)
{
    std::vector<double> out;
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + word.size() + 2));
    double x = 0;
    while (out.size() < count && in >> x) out.push_back(x);
    return out;
}

TEST(ProfileJournals, TheExtrusionOfABoxedSquareInModesOneAndFourIsAUnitCube)
{
    AppUser user;
    const SolidsLayout l = solidsLayoutOf(user);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.mapped);
    ASSERT_FALSE(profileChoice(l, 1).empty());
    auto [h1, v1] = pixelOf(d, -0.5, -0.5);
    auto [h2, v2] = pixelOf(d, 1.5, 1.5);
    for (int mode : {1, 4}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(rememberToolOptions(user, {{"LastExtrudeSelect", mode}}));
        const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) +
                                    boxFrom(d.left + h1, d.top + v1, d.left + h2, d.top + v2) + profileChoice(l, 1);
        const std::string dump = playAndDump(user, journal, "Extrude" + std::to_string(mode), "write-profile");
        const std::vector<DumpedLine> lines = linesOf(dump);
        const DumpedLine* solid = nullptr;
        const DumpedLine* region = nullptr;
        for (const DumpedLine& e : lines) {
            if (e.kind == "4 4" && e.line.find(" solid ") != std::string::npos) solid = &e;
            if (e.kind.rfind("15 ", 0) == 0 && e.line.find(" surf 36") != std::string::npos) region = &e;
        }
        ASSERT_NE(solid, nullptr) << dump;
        ASSERT_NE(region, nullptr) << dump;
        const std::vector<double> options = numbersAfter(solid->line, "options", 2);
        ASSERT_EQ(options.size(), 2u);
        EXPECT_EQ(options[0], 1);
        EXPECT_EQ(options[1], mode);
        const std::vector<double> values = numbersAfter(solid->line, "values", 1);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values[0], 1, 1e-12) << "the remembered length";
        EXPECT_NE(solid->line.find(" parents 31:"), std::string::npos) << "the profile is its first parent, kind 31";
        const std::vector<double> volume = numbersAfter(solid->line, "volume", 1);
        ASSERT_EQ(volume.size(), 1u);
        EXPECT_NEAR(volume[0], 1, 1e-6);
    }
}

} // namespace
