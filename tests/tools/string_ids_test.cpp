// The string numbers that the program reads: gathered from the sources by
// the build's scan, each one must have a text in the shipped strings file
// (the built one, not a fixture). The scan itself is checked on a small
// source folder of its own.
#include "base/international_strings.h"

#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kestro_test::runProgram;
using testing_support::readFile;

// number -> the places that read it
std::map<unsigned, std::vector<std::string>> readList(const std::string& path)
{
    std::map<unsigned, std::vector<std::string>> ids;
    std::istringstream in(readFile(path));
    unsigned id = 0;
    std::string where;
    while (in >> id && std::getline(in, where)) ids[id].push_back(where.substr(1));
    return ids;
}

}  // namespace

TEST(ShippedStrings, EveryNumberTheSourcesReadHasAText)
{
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(KESTRO_BUILT_STRINGS)) << KESTRO_BUILT_STRINGS;
    const auto ids = readList(KESTRO_STRING_IDS);
    ASSERT_GT(ids.size(), 100u) << "the scan found almost nothing: " << KESTRO_STRING_IDS;
    for (const auto& [id, places] : ids) {
        const strEntry* entry = table.Entry(id);
        EXPECT_TRUE(entry != nullptr && !entry->text.empty())
            << "string " << id << " is empty in the shipped strings file; read at " << places.front();
    }
}

TEST(ShippedStrings, UnitNamesAndSignsAreThere)
{
    // The yard sign and the evaluator's error title among them.
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(KESTRO_BUILT_STRINGS));
    const auto ids = readList(KESTRO_STRING_IDS);
    for (unsigned id = 4074; id <= 4108; ++id) EXPECT_TRUE(ids.count(id)) << "string " << id << " not seen by the scan";
    EXPECT_TRUE(ids.count(5393));
    EXPECT_STREQ(table.Str(4086), "Millimeters");
    EXPECT_STREQ(table.Str(4108), "yd");
}

TEST(StringIdsScan, FindsNumbersThroughLiteralsConstantsTablesAndWrappers)
{
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src/a"));
    std::ofstream(dir.file("src/a/names.h")) << "constexpr unsigned kShared = 12;\n";
    std::ofstream(dir.file("src/a/one.cpp")) << R"src(
// ISTR_Text(999) in a comment is not a use
constexpr unsigned kTitle = 11;
enum { STR_Group = 13, };
constexpr unsigned kLabels[] = {21, 22};
struct Row { short unit; unsigned name, sign; const char* fixed; };
constexpr Row kRows[] = {{1, 31, 32, "x"}, {2, 33, 0, nullptr}};
struct Pair { unsigned a, b; };
constexpr Pair kPairs[] = {{41, 42}};
std::string text(unsigned int entry) { return ISTR_Text(entry); }
void f(bool yes, const Row& row, const Pair& pair, unsigned Pair::*which, int k)
{
    ISTR_Text(5); SS->Str(6); ISTR_Text(yes ? kTitle : kShared);
    text(STR_Group); ISTR_Text(kLabels[k]); ISTR_Text(row.name);
    ISTR_Text(pair.*which); ISTR_Text(kTitle + k);
    const char* s = "ISTR_Text(998)";
    auto p = &Pair::b;
}
)src";
    std::ofstream(dir.file("data.txt")) << "# data\nempty 6 left empty for the test\nread 50-51 an offset\n";
    ASSERT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 0);
    std::set<unsigned> found;
    for (const auto& [id, places] : readList(dir.file("ids.txt"))) found.insert(id);
    const std::set<unsigned> expected{5, 11, 12, 13, 21, 22, 31, 33, 42, 50, 51};
    EXPECT_EQ(found, expected);
}

TEST(StringIdsScan, RefusesDataWithoutAReason)
{
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src"));
    std::ofstream(dir.file("data.txt")) << "empty 6\n";
    EXPECT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 1);
}
