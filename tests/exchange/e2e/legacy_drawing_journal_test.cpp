// A legacy drawing with a sheet, a dimensioned text block and a volume
// through the running program: File > Open and File > Import with the legacy
// filter's options read it alike, the volume stitched into a solid; each
// saved document is read back
// by the helper's dump (drawing views and scales, the dimension's kind and
// value, the texts, the solid's volume).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange/legacy_record_writers.h"
#include "exchange_journal_support.h"

using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;
using namespace legacy_testing;

namespace {

// One model: two lines of text, a horizontal dimension 3 long, the unit
// cube as a volume; one sheet counting three views, of which the file's
// reader takes the first two.
void writeDrawing(const std::string& path)
{
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    io_buf* w = nullptr;
    ASSERT_EQ(ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite), 1);
    std::vector<Model> models = {{"Model 1",
                                  {textRecord({{"Bracket", 0.25f, 0}, {"Steel", 0.25f, 0}}, 4, kAtOrigin),
                                   linearRecord("#mm", 1, {0, -2, 0}, {3, -2, 0}, {1.5, -3, 0}),
                                   volumeRecord(unitCube())}}};
    ViewSpec plan, side, spare;
    plan.title = "Plan";
    plan.scale = 0.5;
    side.title = "Side";
    side.scale = 2;
    side.window[0] = 3, side.window[2] = 6;
    writeStream(w, models, 12, sheetsOf({{{plan, side, spare}, {}}}));
    ASSERT_EQ(ioClose(w), 1);
}

std::string played(const AppUser& user, const std::string& events, const std::string& drawing)
{
    const std::string journal = user.file("legacy.jnl");
    std::ofstream(journal) << events;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return dump.out;
}

// The number after `key` in the line, or NaN.
double numberAfter(const std::string& line, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" " + key + " (-?[0-9.e+-]+)"))) return std::nan("");
    return std::stod(m[1]);
}

// The lines of entities of that type and sub-kind; with `inView` those a
// drawing view holds, else those of model space.
std::vector<std::string> linesOfType(const std::string& dump, const std::string& prefix, bool inView = false)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0 && (line.find(" inview ") != std::string::npos) == inView)
            out.push_back(line);
    return out;
}

void expectSheetAndDimension(const std::string& dump)
{
    const auto views = linesOfType(dump, "31 6 ");
    ASSERT_EQ(views.size(), 2u) << dump;
    EXPECT_NE(views[0].find(" scale 0.5 "), std::string::npos) << views[0];
    EXPECT_NE(views[0].find("name \"Plan\""), std::string::npos) << views[0];
    EXPECT_NE(views[1].find(" scale 2 "), std::string::npos) << views[1];
    EXPECT_NE(views[1].find("name \"Side\""), std::string::npos) << views[1];
    const auto dims = linesOfType(dump, "33 77 ");
    ASSERT_GE(dims.size(), 1u) << dump;
    EXPECT_NEAR(numberAfter(dims[0], "value"), 3, 1e-9) << dims[0];
    EXPECT_NE(dims[0].find("5:\"mm\""), std::string::npos) << dims[0];
    const auto texts = linesOfType(dump, "5 ");
    bool bracket = false, steel = false;
    for (const std::string& t : texts) {
        bracket = bracket || (t.find("text \"Bracket\"") != std::string::npos && t.find("(1 1.75 0)") != std::string::npos);
        steel = steel || (t.find("text \"Steel\"") != std::string::npos && t.find("(1 1.5 0)") != std::string::npos);
    }
    EXPECT_TRUE(bracket && steel) << dump;
    // Each view holds copies of the texts and the dimension.
    EXPECT_EQ(linesOfType(dump, "5 ", true).size(), 4u) << dump;
    EXPECT_EQ(linesOfType(dump, "33 77 ", true).size(), 2u) << dump;
}

}  // namespace

// File > Open and File > Import of the drawing give the same: the sheets'
// views, the dimension and the volume stitched into one solid of its
// volume, of the volume's six faces.
TEST(LegacyDrawingJournal, FileOpenAndFileImportGiveTheSheetsViewsTheDimensionAndTheVolumeAsASolid)
{
    using namespace app_testing;
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "File > Open" : "File > Import");
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        writeDrawing(user.file("Drawings/Bracket.srx"));
        const std::string drawing = user.file(open ? "Drawings/Opened.ke" : "Drawings/Imported.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        exchange_journal::rememberDialogs(user, open ? "" : "[Import]\nCurFilter=*.SRX, *.QK6\n");
        const std::string journal =
            open ? AppMenuChoice(129, 2)  // File > Open
                       + AppTabKey() + AppTypedText("Bracket.srx") + AppReturnKey() +
                       AppMenuChoice(129, 5)  // Save
                       + AppMenuChoice(129, 22)
                 : exchange_journal::importAndSaveJournal("Bracket.srx", "Imported", false);
        const std::string dump = played(user, journal, drawing);
        expectSheetAndDimension(dump);
        const auto solids = linesOfType(dump, "4 223 ");
        ASSERT_EQ(solids.size(), 1u) << dump;
        EXPECT_NEAR(numberAfter(solids[0], "axis [^ ]+ [^ ]+ [^ ]+ volume"), 1, 1e-6) << solids[0];
        EXPECT_TRUE(linesOfType(dump, "22 ").empty()) << "no group of faces\n" << dump;
        EXPECT_EQ(linesOfType(dump, "15 36 ").size(), 6u) << dump;
    }
}
