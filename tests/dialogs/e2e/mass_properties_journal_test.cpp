// The mass properties through the running program: a journal selects the
// two solids of a saved document, chooses Verify > Properties, gives them
// the first material of the list with the keyboard, ticks the three boxes
// of what OK makes, names the report, saves and quits. The saved document
// holds a centre point per solid and one for both, three axis lines per
// solid, and both solids' part material.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kKeyDown = 22222;
constexpr long kEditMenu = 130, kVerifyMenu = 137, kFileMenu = 129;
constexpr long kTab = 9, kDown = 31, kReturn = 13;

std::string key(long code, int times = 1)
{
    std::string j;
    for (int i = 0; i < times; ++i) j += AppJournalEvent(kKeyDown, code);
    return j;
}

std::vector<AppDumpedEntity> ofKind(const std::vector<AppDumpedEntity>& all, const char* kind)
{
    std::vector<AppDumpedEntity> out;
    for (const AppDumpedEntity& e : all)
        if (e.kind.rfind(kind, 0) == 0) out.push_back(e);
    return out;
}

// The number after `word` in the helper's line of an entity.
double after(const AppDumpedEntity& e, const std::string& word)
{
    const std::string line = e.kind + " " + e.pen;
    const size_t at = line.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + word.size() + 2);
}

}  // namespace

TEST(MassPropertiesJournal, AMaterialChosenForTwoSolidsAndTheirCentresAndAxesAreSaved)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Parts.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-solids", drawing}, user).exitCode, 0);

    // The dialog opens with the object list focused; Tab reaches the
    // materials, Down picks the first material, then Tab walks past Add, the
    // volume, mass and density fields, the nine shown value fields of the
    // combined object, the units and the gram box to the three boxes.
    const std::string journal = user.file("mass.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)    // Select All
                           << AppMenuChoice(kVerifyMenu, 9)   // Properties
                           << key(kTab) << key(kDown)         // the first material
                           << key(kTab, 16) << key(' ')       // centroid points
                           << key(kTab) << key(' ')           // report
                           << key(kTab) << key(' ')           // principal axes
                           << key(kReturn)                    // OK
                           << AppTypedText("mass") << key(kReturn)      // the report's name
                           << AppMenuChoice(kFileMenu, 5)     // Save
                           << AppMenuChoice(kFileMenu, 22);   // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::vector<AppDumpedEntity> all = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    EXPECT_EQ(ofKind(all, "8 ").size(), 3u) << "a point per solid and one for both";
    EXPECT_EQ(ofKind(all, "9 ").size(), 6u) << "three axis lines per solid";
    // The part material lives on each solid's history container.
    int withSteel = 0;
    for (const AppDumpedEntity& s : ofKind(all, "4 "))
        if (after(s, "material") == 1 && std::abs(after(s, "density") - 0.2836) < 1e-6) ++withSteel;
    EXPECT_EQ(withSteel, 2) << "both parts are of the first material, Steel";

    bool report = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.file("")))
        if (entry.path().filename() == "mass.log") report = std::filesystem::file_size(entry.path()) > 0;
    EXPECT_TRUE(report) << "the report was written";
}
