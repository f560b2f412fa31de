// The solids from profiles through the running program: a journal shows the
// solids palette, selects a unit square of lines (Select All), chooses the
// extrusion on the profiles palette in a mode remembered from the last run,
// then saves and quits; the reopened document holds the extrusion with its
// kind, options, length, its planar region as the parent of link kind 31,
// and a body of the closed-form volume.
#include <gtest/gtest.h>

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

// Edit > Select All.
constexpr long kEditMenu = 130, kSelectAllItem = 11;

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

TEST(ProfileJournals, TheExtrusionOfASelectedSquareInModesOneAndFourIsAUnitCube)
{
    AppUser user;
    const SolidsLayout l = solidsLayoutOf(user);
    ASSERT_FALSE(profileChoice(l, 1).empty());
    for (int mode : {1, 4}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(rememberToolOptions(user, {{"LastExtrudeSelect", mode}}));
        const std::string journal =
            AppMenuChoice(kWindowMenu, kSolidsItem) + AppMenuChoice(kEditMenu, kSelectAllItem) + profileChoice(l, 1);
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
