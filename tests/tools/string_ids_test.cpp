// The string numbers that the program reads: gathered from the sources by
// the build's scan, each one must have a text in the shipped strings file
// (the built one, not a fixture). The scan itself is checked on a small
// source folder of its own.
#include "base/international_strings.h"

#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Each line of the list is a number, one separating character and a place. The formatted read
    // takes the number, getline the rest, and substr(1) drops the separator: "42
    // journal/notes.cpp:1" files "journal/notes.cpp:1" under 42. A number on several lines
    // collects its places in file order. Something must follow the number on its line, as
    // substr(1) throws on an empty string. A key is made only together with a place, so no list of
    // places is empty.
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
    // With an empty or nearly empty list the loop below would pass without checking much, so the
    // size is tested first.
    ASSERT_GT(ids.size(), 100u) << "the scan found almost nothing: " << KESTRO_STRING_IDS;
    for (const auto& [id, places] : ids) {
        const strEntry* entry = table.Entry(id);
        // Both a missing entry and an entry with an empty text count as failures. The message may
        // call front() because readList stores at least one place for each number.
        EXPECT_TRUE(entry != nullptr && !entry->text.empty())
            << "string " << id << " is empty in the shipped strings file; read at " << places.front();
    }
}

TEST(ShippedStrings, TheLinkMessagesAndProgressTextsAreSeenAndFilled)
{
    // Read through a message helper over a text helper.
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(KESTRO_BUILT_STRINGS));
    const auto ids = readList(KESTRO_STRING_IDS);
    for (unsigned id : {923u, 924u, 925u, 927u}) {
        // The text alone would not show that the scan followed the helpers, so the number must
        // also be in its list.
        EXPECT_TRUE(ids.count(id)) << "string " << id << " not seen by the scan";
        const strEntry* entry = table.Entry(id);
        EXPECT_TRUE(entry != nullptr && !entry->text.empty()) << "string " << id << " is empty";
    }
}

TEST(ShippedStrings, TheKernelsRefusalsAndAlertTitlesAreSeenAndFilled)
{
    // Read through the kernel's numbered-string call: the refusals of face
    // moves, match faces, skins, parting lines, deformations and warps, and the titles of its
    // alerts.
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(KESTRO_BUILT_STRINGS));
    const auto ids = readList(KESTRO_STRING_IDS);
    std::vector<unsigned> kernel{1, 14, 15, 25, 5291, 6571};
    // Adds 5360 to 5369 and, of the rest of the range, just 5370, 5373 and 5380: thirteen numbers.
    // The skipped ones are not demanded of the scan.
    for (unsigned id = 5360; id <= 5384; id++)
        if (id == 5370 || id == 5373 || id == 5380 || id < 5370) kernel.push_back(id);
    for (unsigned id = 6250; id <= 6261; id++) kernel.push_back(id);
    for (unsigned id : kernel) {
        // An assertion, because at() below throws for a number that is not in the map.
        ASSERT_TRUE(ids.count(id)) << "string " << id << " not seen by the scan";
        const auto& places = ids.at(id);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. "kernel/a.cpp:3" passes and "tools/kernel/a.cpp:3" does not.
        const auto inKernel = [](const std::string& p) { return p.rfind("kernel/", 0) == 0; };
        // One place in the kernel is enough; the same number may be read elsewhere too.
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), inKernel)) << "string " << id << " read at "
                                                                          << places.front();
        const strEntry* entry = table.Entry(id);
        EXPECT_TRUE(entry != nullptr && !entry->text.empty()) << "string " << id << " is empty";
    }
}

TEST(ShippedStrings, TheNineBuiltInDimensionStandardsAreLabelledByTheirNamesAndDiffer)
{
    // A document names a dimension's standard by its label, so two equal
    // labels would read back as one standard.
    struct Standard {
        unsigned id;
        const char* name;
    };
    constexpr Standard kStandards[] = {
        {4117, "ANSI"},        {4118, "DIN"},          {4119, "ISO"},
        {4120, "JIS"},         {4121, "Architecture"}, {4122, "Dual Side"},
        {4123, "Dual Stacked"}, {4124, "Stacked Fraction"}, {5101, "Fraction"},
    };
    InternationalString table;
    ASSERT_TRUE(table.LoadFile(KESTRO_BUILT_STRINGS));
    std::map<std::string, unsigned> seen;
    for (const Standard& s : kStandards) {
        // Held as a std::string, so that the comparison with the name and the map key go by the
        // characters and not by an address.
        const std::string label = table.Str(s.id);
        EXPECT_EQ(label, s.name) << "string " << s.id;
        // emplace leaves an existing key alone and returns its position. When a label repeats,
        // fresh is false and at still holds the earlier number, so the message can name both
        // strings.
        const auto [at, fresh] = seen.emplace(label, s.id);
        EXPECT_TRUE(fresh) << "strings " << at->second << " and " << s.id << " both read \"" << label << "\"";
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
    // one.cpp below does not include this header, yet 12 is expected, so a constant is found
    // across the files of the folder.
    std::ofstream(dir.file("src/a/names.h")) << "constexpr unsigned kShared = 12;\n";
    // The source is text for the scan and is not compiled, so names such as SS need no
    // declaration. Each statement is one form of reading a number, mixed with look-alikes in a
    // comment and in a string literal.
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
    throw Standard_Failure(KERNEL_NumberedString(
        61, "the kernel's own call, its number on the next line"));
    const char* s = "ISTR_Text(998)";
    auto p = &Pair::b;
}
)src";
    // The "empty" line takes 6 out of the result although the source reads it, and the "read" line
    // puts in 50 and 51, which no source line shows.
    std::ofstream(dir.file("data.txt")) << "# data\nempty 6 left empty for the test\nread 50-51 an offset\n";
    ASSERT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 0);
    std::set<unsigned> found;
    for (const auto& [id, places] : readList(dir.file("ids.txt"))) found.insert(id);
    // An index not known to the scan brings in the whole table, 21 and 22. A member brings in its
    // column: 31 and 33 for name, but not 32, which is a sign. Taking the address of Pair::b
    // selects 42 and leaves out 41. The sum kTitle + k counts as its first number, 11. The 999 in
    // the comment and the 998 in the literal stay out.
    const std::set<unsigned> expected{5, 11, 12, 13, 21, 22, 31, 33, 42, 50, 51, 61};
    EXPECT_EQ(found, expected);
}

TEST(StringIdsScan, FollowsNumbersThroughHelpersOfHelpersAndHeaderHelpers)
{
    // A message helper over a text helper over ISTR_Text, and a header's
    // helper called from a file that includes it (and not from one that
    // does not).
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src/a"));
    std::ofstream(dir.file("src/a/helpers.h")) << "inline std::string label(unsigned id) { return ISTR_Text(id); }\n";
    std::ofstream(dir.file("src/a/one.cpp")) << R"src(
#include "a/helpers.h"
namespace {
constexpr unsigned int kMissing = 71;
std::string text(unsigned int entry) { return ISTR_Text(entry); }
void prompt(unsigned int entry, short level = 0) { show(level, text(entry).c_str()); }
void progress(unsigned int which, long total) { report(text(which).c_str(), total); }
}
void f() { prompt(kMissing, 1); prompt(72); progress(73, 10); label(74); }
)src";
    // This file includes no header, so neither label nor the text helper inside one.cpp is known
    // to it, and 81 and 82 must stay out.
    std::ofstream(dir.file("src/a/two.cpp")) << "void g() { label(81); text(82); }\n";
    std::ofstream(dir.file("data.txt")) << "# none\n";
    ASSERT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 0);
    std::set<unsigned> found;
    for (const auto& [id, places] : readList(dir.file("ids.txt"))) found.insert(id);
    // 71 arrives through a constant, prompt and text, 72 through the same two helpers as a
    // literal, 73 through progress and 74 through the header's label. The other arguments, the
    // level 1 and the total 10, are not string numbers.
    const std::set<unsigned> expected{71, 72, 73, 74};
    EXPECT_EQ(found, expected);
}

TEST(StringIdsScan, FollowsNestedChoicesCastsFirstNumbersOfOffsetsAndRowsByIndex)
{
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src/a"));
    std::ofstream(dir.file("src/a/one.cpp")) << R"src(
struct Tool { unsigned text, help; };
constexpr Tool kTools[] = {{91, 92}, {93, 94}};
void f(int n, unsigned k, bool on)
{
    ISTR_Text(n == 1 ? 61 : n == 2 ? 62 : 63);
    ISTR_Text(static_cast<unsigned>((on ? 64 : 65) + k));
    ISTR_Text(66 + k);
    ISTR_Text(kTools[k].help);
}
)src";
    std::ofstream(dir.file("data.txt")) << "# none\n";
    ASSERT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 0);
    std::set<unsigned> found;
    for (const auto& [id, places] : readList(dir.file("ids.txt"))) found.insert(id);
    // Both levels of the nested choice count, giving 61, 62 and 63. The cast and the added k are
    // looked through to 64 and 65, and 66 + k gives 66. Of the table only the help column is read,
    // so 92 and 94 appear and 91 and 93 do not.
    const std::set<unsigned> expected{61, 62, 63, 64, 65, 66, 92, 94};
    EXPECT_EQ(found, expected);
}

TEST(StringIdsScan, FollowsEveryNumberOfAHelperRowMakersHeaderDeclaredHelpersAndRangeLoops)
{
    // The second number of a two-number helper, a file's helper that its
    // own header declares (called from a file of another folder), a
    // constant of a line of several, rows built by a maker function (and
    // by a template helper over it), and a loop over a table of numbers.
    testing_support::TempDir dir;
    // The sources are spread over three folders because a helper has to be followed from one to
    // another, and because the end of the test needs a number read in two of them.
    std::filesystem::create_directories(dir.file("src/ui"));
    std::filesystem::create_directories(dir.file("src/menus"));
    std::filesystem::create_directories(dir.file("src/doc"));
    std::ofstream(dir.file("src/ui/texts.h")) << "namespace ui { std::string text(unsigned id); }\n";
    std::ofstream(dir.file("src/ui/texts.cpp")) << R"src(
#include "ui/texts.h"
std::string ui::text(unsigned id) { return ISTR_Text(id); }
void alertTooLong(unsigned message, unsigned title)
{
    const std::string a = ISTR_Text(message), b = ISTR_Text(title);
}
constexpr unsigned kFirst = 101, kTitle = 102;
constexpr unsigned kPreview[] = {103, 104};
void f()
{
    alertTooLong(kFirst, kTitle);
    for (unsigned item : kPreview) add(ISTR_Text(item).c_str());
}
)src";
    std::ofstream(dir.file("src/menus/rows.h")) << R"src(
struct Row { unsigned short item = 0; unsigned short label = 0; };
constexpr Row menuItem(unsigned short item, unsigned short label)
{
    Row r;
    r.item = item;
    r.label = label;
    return r;
}
template <int Slot>
constexpr Row render(unsigned short item, unsigned short label, unsigned a = 0) { return menuItem(item, label); }
)src";
    // The scan has to see which argument of menuItem ends up in label, and that render passes its
    // own on in the same order. That gives 111 and 112.
    std::ofstream(dir.file("src/menus/bar.cpp")) << R"src(
#include "menus/rows.h"
const Row kRows[] = {menuItem(1, 111), render<3>(2, 112, 14)};
std::string labelOf(const Row& row) { return ISTR_Text(row.label); }
)src";
    std::ofstream(dir.file("src/doc/open.cpp")) << R"src(
#include "ui/texts.h"
void g() { note(ui::text(121)); }
)src";
    std::ofstream(dir.file("data.txt")) << "# none\n";
    ASSERT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 0);
    std::set<unsigned> found;
    for (const auto& [id, places] : readList(dir.file("ids.txt"))) found.insert(id);
    // The rows' item numbers (1, 2) and the template's value (14) are not
    // strings.
    const std::set<unsigned> expected{101, 102, 103, 104, 111, 112, 121};
    EXPECT_EQ(found, expected);

    // Seen that way, a number that another folder reads for a text of its
    // own stops the scan.
    std::ofstream(dir.file("src/doc/save.cpp")) << "#include \"ui/texts.h\"\nvoid h() { note(ui::text(112)); }\n";
    // The tool's messages go to a file, so that the wording can be checked as well as the exit
    // status.
    const std::string errorFile = dir.file("errors.txt");
    EXPECT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")},
                         errorFile),
              1);
    const std::string errors = readFile(errorFile);
    EXPECT_NE(errors.find("string 112 is read at doc/save.cpp:2 and at menus/bar.cpp:3"), std::string::npos)
        << errors;
}

TEST(StringIdsScan, RefusesANumberReadInTwoFoldersUnlessDeclaredShared)
{
    // One number holds one text: a second folder reading it would show the
    // first one's text.
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src/journal"));
    std::filesystem::create_directories(dir.file("src/presets"));
    // 42 and 128 are read in both folders, while 43 stays within journal. The second read of 42 in
    // notes.cpp is in the same folder and is no conflict by itself.
    std::ofstream(dir.file("src/journal/journal.cpp")) << "void stop() { ISTR_Text(42); ISTR_Text(43); }\n";
    std::ofstream(dir.file("src/journal/notes.cpp")) << "void note() { ISTR_Text(42); }\n";
    std::ofstream(dir.file("src/presets/dialog.cpp")) << "void rename() { ISTR_Text(42); ISTR_Text(128); }\n";
    std::ofstream(dir.file("src/presets/more.cpp")) << "void more() { ISTR_Text(128); }\n";
    std::ofstream(dir.file("src/journal/ok.cpp")) << "void ok() { ISTR_Text(128); }\n";
    struct Case {
        const char* data;
        int exit;
        bool reports128;
    };
    // With nothing declared, both numbers are reported. Sharing 128 leaves 42 as the reason for
    // the exit status 1. Naming both, or a range such as 40-130 that covers both, lets the scan
    // finish with 0.
    const Case cases[] = {
        {"# nothing declared\n", 1, true},
        {"shared 128 the OK button\n", 1, false},
        {"shared 42 a text both show\nshared 128 the OK button\n", 0, false},
        {"shared 40-130 texts both show\n", 0, false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir.file("data.txt"), std::ios::trunc) << c.data;
        const std::string errorFile = dir.file("errors.txt");
        EXPECT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")},
                             errorFile),
                  c.exit)
            << c.data;
        const std::string errors = readFile(errorFile);
        // A run that succeeds has no message about 42 to look for.
        if (c.exit != 0) {
            // The file name is left open, because journal.cpp and notes.cpp both read 42.
            EXPECT_NE(errors.find("string 42 is read at journal/"), std::string::npos) << errors;
        }
        // The space after the number keeps a longer number that begins with 128 from matching.
        EXPECT_EQ(errors.find("string 128 ") != std::string::npos, c.reports128) << errors;
    }
}

TEST(StringIdsScan, RefusesDataWithoutAReason)
{
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("src"));
    // The line has the keyword and the number but no words after them, unlike "empty 6 left empty
    // for the test". The source folder is empty, so no number read there can be the cause of the
    // exit status 1.
    std::ofstream(dir.file("data.txt")) << "empty 6\n";
    EXPECT_EQ(runProgram({KESTRO_STRING_IDS_TOOL, dir.file("src"), dir.file("data.txt"), dir.file("ids.txt")}), 1);
}
