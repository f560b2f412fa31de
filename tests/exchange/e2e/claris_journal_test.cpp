// File > Import of a Claris CAD drawing through the running program and its
// journal, with the "*.CCAD, *.*" filter and with the "Claris CAD" entry of
// the applications tab: the saved drawing holds its layers and entities, and
// an undo after the import saves an empty drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../claris_files.h"
#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

using namespace claris_testing;

// Drawings/Plan.ccad: on the first layer a red line of a 2-point pen and a
// text, on the second a rectangle; the dialogs remember the sections.
void prepare(const AppUser& user, const std::string& dialogs = "[Import]\nCurFilter=*.CCAD, *.*\n")
{
    std::filesystem::create_directories(user.file("Drawings"));
    File f;
    f.pens = {2.0};
    f.styles = {{3, 0, 18}};
    f.layers = {{{attrs(object(2, {0, 0, 72, 144}), 1, 3),
                  withText(withExt(object(1, {100, 0, 120, 50}), textExt(0, 2, 0)), "Hi")}},
                {{attrs(object(3, {0, 0, 72, 72}), 0, 5)}}};
    std::ofstream(user.file("Drawings/Plan.ccad"), std::ios::binary) << build(f);
    exchange_journal::rememberDialogs(user, dialogs);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct Saved {
    std::string layers;
    std::string dump;
};

Saved played(const AppUser& user, const std::string& name, const std::string& events)
{
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << events;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = user.file("Drawings/" + name + ".ke");
    EXPECT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    const AppRun layers = AppRunProgram(KESTRO_APP_HELPER, {"entity-layers", saved}, user);
    EXPECT_EQ(layers.exitCode, 0) << layers.err;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return {layers.out, dump.out};
}

Saved importAndSave(const AppUser& user, const std::string& name, bool undoFirst)
{
    prepare(user);
    return played(user, name, exchange_journal::importAndSaveJournal("Plan.ccad", name, undoFirst));
}

long countWith(const std::vector<std::string>& lines, const std::string& prefix, const std::string& suffix)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind(prefix, 0) == 0 && l.size() >= suffix.size() &&
               l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

void expectPlan(const Saved& saved)
{
    const std::vector<std::string> layers = linesOf(saved.layers);
    // The second layer's rectangle: a group of four lines on layer "0"; the
    // first layer's text and line on layer "1".
    EXPECT_EQ(countWith(layers, "9 ", " 0"), 4) << saved.layers;
    EXPECT_EQ(countWith(layers, "22 ", " 0"), 1) << saved.layers;
    EXPECT_EQ(countWith(layers, "5 2 ", " 1"), 1) << saved.layers;
    EXPECT_EQ(countWith(layers, "9 ", " 1"), 1) << saved.layers;
    EXPECT_EQ(layers.size(), 7u) << saved.layers;
    // The line from (1, -1) to (143, -71) points inside its pen, 2 points wide
    // and red; the rectangle's sides blue; the text as the file holds it.
    EXPECT_NE(saved.dump.find("(0.0138888888889 -0.0138888888889 0) (1.98611111111 -0.986111111111 0) pen 2 255 0 0"),
              std::string::npos)
        << saved.dump;
    EXPECT_EQ(countWith(linesOf(saved.dump), "9 ", ""), 5);
    EXPECT_NE(saved.dump.find("pen 0 0 0 255"), std::string::npos) << saved.dump;
    EXPECT_NE(saved.dump.find("text \"Hi\""), std::string::npos) << saved.dump;
    EXPECT_NE(saved.dump.find("height 0.25 "), std::string::npos) << saved.dump;
}

}  // namespace

TEST(ClarisJournal, TheImportedDrawingIsSavedWithItsLayersAndEntities)
{
    AppUser user;
    expectPlan(importAndSave(user, "Imported", false));
}

// A remembered entry of the applications tab is not chosen again when the
// dialog opens, so the journal clicks the tab and its first entry and goes
// down the list to "Claris CAD", then OK.
TEST(ClarisJournal, TheClarisCadEntryOfTheApplicationsTabImportsTheSameDrawing)
{
    AppUser user;
    prepare(user, "");
    const AppRun layout = AppRunProgram(KESTRO_APP_HELPER, {"export-dialog-layout", "import"}, user);
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    const auto dialog = app_testing::AppPointsOf(layout.out);
    ASSERT_EQ(dialog.count("softwaretab"), 1u) << layout.out;
    ASSERT_EQ(dialog.count("firstapp"), 1u) << layout.out;
    ASSERT_EQ(dialog.count("appClarisCAD"), 1u) << layout.out;
    const auto& [tabH, tabV] = dialog.at("softwaretab");
    const auto& [entryH, entryV] = dialog.at("firstapp");
    std::string events = app_testing::AppMenuChoice(129, 9)  // File > Import
                         + app_testing::AppClickAt(tabH, tabV) + app_testing::AppClickAt(entryH, entryV);
    // The Down arrow moves the list's choice to its next row.
    for (long row = 0; row < dialog.at("appClarisCAD").first; ++row)
        events += app_testing::AppJournalEvent(22222, 31 | (0x7D << 8));
    events += app_testing::AppReturnKey()  // OK
              + app_testing::AppTabKey() + app_testing::AppTypedText("Plan.ccad") + app_testing::AppReturnKey() +
              app_testing::AppMenuChoice(129, 5) + app_testing::AppTypedText("FromEntry") + app_testing::AppReturnKey() +
              app_testing::AppMenuChoice(129, 22);
    expectPlan(played(user, "FromEntry", events));
}

TEST(ClarisJournal, AnUndoAfterTheImportSavesAnEmptyDrawing)
{
    AppUser user;
    EXPECT_EQ(importAndSave(user, "Undone", true).layers, "");
}
