// The design explorer in the running program: a journal opens it from the
// Window menu, hides a layer with a click on its visibility switch, makes
// another layer the work layer with a click on its marker, saves and quits.
// The saved drawing has that layer hidden and that work layer, and the
// dialogs' settings keep the explorer open on its tab for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

struct Zones {
    long workX = 0, workY = 0, shownX = 0, shownY = 0;
};

std::map<std::string, Zones> zonesOf(const std::string& out, long& windowItem)
{
    std::map<std::string, Zones> rows;
    std::istringstream in(out);
    std::string word;
    while (in >> word)
        if (word == "windowitem") {
            in >> windowItem;
        } else if (word == "row") {
            std::string name;
            Zones z;
            in >> name >> z.workX >> z.workY >> z.shownX >> z.shownY;
            rows[name] = z;
        }
    return rows;
}

// The value of an entry of one section of an ini file, "" when missing.
std::string iniValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            inside = line == "[" + section + "]";
        else if (inside && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

} // namespace

TEST(AppEndToEnd, TheExplorerHidesALayerAndSetsTheWorkLayerOfTheSavedDrawing)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun laidOut = AppRunProgram(KESTRO_APP_HELPER, {"explorer-zones", drawing}, user);
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
    long windowItem = -1;
    const auto rows = zonesOf(laidOut.out, windowItem);
    ASSERT_GT(windowItem, 0) << laidOut.out;
    ASSERT_TRUE(rows.count("Construction") && rows.count("Dimension")) << laidOut.out;

    const Zones hide = rows.at("Construction"), work = rows.at("Dimension");
    const std::string journal = user.file("explorer.jnl");
    std::ofstream(journal) << app_testing::AppMenuChoice(138, windowItem)   // Window, Design Explorer
                           << app_testing::AppClickAt(hide.shownX, hide.shownY) // hides Construction
                           << app_testing::AppClickAt(work.workX, work.workY)   // Dimension becomes work
                           << app_testing::AppMenuChoice(129, 5)            // Save
                           << app_testing::AppMenuChoice(129, 22);          // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"layers", drawing}, user);
    EXPECT_NE(after.out.find("layer Construction visible=0 work=0"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("layer Dimension visible=1 work=1"), std::string::npos) << after.out;

    std::string ini;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "drDialogs.ini")
            ini = app_testing::AppReadFile(e.path().string());
    EXPECT_EQ(iniValue(ini, "Design Explorer", "DisplayAtStartup"), "TRUE") << ini;
    EXPECT_EQ(iniValue(ini, "Design Explorer", "CurTab"), "Layer Manager") << ini;
}
