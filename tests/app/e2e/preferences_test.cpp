// The preferences through the running program: a journal opens Edit >
// Preferences, chooses millimetres on the Units page and confirms; the
// user's preferences file keeps the unit and the next start (without a
// journal, which would reset the unit for its run) uses it. A damaged
// preferences file is set aside with a message and the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

// Drives the program and a helper as separate processes that share one user's files. Each test
// makes its own AppUser, writes a journal of menu choices, clicks or keys that ends by quitting,
// runs the program on it and then reads what the run left on disk. Where a dialog is clicked, the
// helper is first asked for the places of its controls, so no coordinates are fixed here. A later
// helper run for the same user shows what the next start makes of the kept settings. The path
// below is relative to the user's files and goes through AppUser::file.
const char kPrefsFile[] = ".local/share/kestro/Environ/drPrefs.ini";

// Reads the helper's output as blank-separated triples, so "ok 300 200" becomes places["ok"] =
// {300, 200}. Reading stops at the first triple that does not parse, and the exit code is not
// looked at: a failed run shows as an empty or short map. Callers therefore check the names they
// need before using them.
std::map<std::string, std::pair<long, long>> prefsLayout(const AppUser& user)
{
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"prefs-layout"}, user);
    std::map<std::string, std::pair<long, long>> places;
    std::istringstream in(run.out);
    std::string name;
    long x = 0, y = 0;
    while (in >> name >> x >> y) places[name] = {x, y};
    return places;
}

} // namespace

TEST(AppPreferences, AJournalChoosesMillimetresAndTheNextStartUsesThem)
{
    AppUser user;
    const auto places = prefsLayout(user);
    // The click lambda looks names up with at(), which throws on a missing one; this check ends
    // the test first and says which name it was.
    for (const char* name : {"category", "units", "millimetres", "ok"})
        ASSERT_EQ(places.count(name), 1u) << "the helper found no " << name;
    const std::string journal = user.file("prefs.jnl");
    auto click = [&](const char* name) { return AppClickAt(places.at(name).first, places.at(name).second); };
    // The events play in this order, so the dialog is open before its controls are clicked. The
    // stream is a temporary, closed at the end of the statement, so the journal is complete on
    // disk before the program starts.
    std::ofstream(journal) << AppMenuChoice(129, 14) // Edit > Preferences
                           << click("category") << click("units") << click("millimetres") << click("ok")
                           << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string prefsText = app_testing::AppReadFile(user.file(kPrefsFile));
    EXPECT_NE(prefsText.find("[Units]\r\n"), std::string::npos) << prefsText;
    // The line end belongs to the search: without it UnitType=40 would match too.
    EXPECT_NE(prefsText.find("UnitType=4\r\n"), std::string::npos) << prefsText;
    const AppRun next = AppRunProgram(KESTRO_APP_HELPER, {"unit"}, user);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("unit=4"), std::string::npos) << next.out;
}

// The snap field counts divisions of the major spacing: 4 of 2 inches is a
// snap spacing of 0.5.
TEST(AppPreferences, AJournalSetsTheGridOnItsPageAndTheNextStartShowsIt)
{
    AppUser user;
    const auto places = prefsLayout(user);
    for (const char* name : {"grid", "gridspacing", "snapdivisions", "showgrid", "ok"})
        ASSERT_EQ(places.count(name), 1u) << "the helper found no " << name;
    const std::string journal = user.file("grid.jnl");
    auto click = [&](const char* name) { return AppClickAt(places.at(name).first, places.at(name).second); };
    // A key goes to the field clicked just before it, so each click and its digit must stay
    // together.
    auto typed = [](char c) { return AppJournalEvent(22222, c); };
    std::ofstream(journal) << AppMenuChoice(129, 14) // Edit > Preferences
                           << click("grid") << click("gridspacing") << typed('2') << click("snapdivisions")
                           << typed('4') << click("showgrid") << click("ok") << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string prefsText = app_testing::AppReadFile(user.file(kPrefsFile));
    const size_t grid = prefsText.find("[Grid]\r\n");
    ASSERT_NE(grid, std::string::npos) << prefsText;
    // Cuts out the [Grid] section alone, so that an entry of another section cannot satisfy the
    // checks. With [Grid] at 100 and the next "\r\n[" at 118, the section is 18 characters long.
    // If it is the last section, find gives npos and substr takes the rest of the text.
    const std::string section = prefsText.substr(grid, prefsText.find("\r\n[", grid + 1) - grid);
    for (const char* key : {"GridDX=2.0", "SnapDX=0.5", "GridOnAtStart=TRUE"})
        EXPECT_NE(section.find(key), std::string::npos) << key << " in\n" << section;
    const AppRun next = AppRunProgram(KESTRO_APP_HELPER, {"grid"}, user);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "grid dx=2 snap=0.5 shown=1\n");
}

TEST(AppPreferences, ADamagedPreferencesFileIsSetAsideAndTheProgramRuns)
{
    AppUser user;
    const std::string path = user.file(kPrefsFile);
    // No run has made this directory yet, and an ofstream does not create one.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "[Units]\r\nUnitType=4\r\nnot an entry\r\n";
    const std::string journal = user.file("quit.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("does not read cleanly from line 3"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(app_testing::AppReadFile(path + ".damaged"), "[Units]\r\nUnitType=4\r\nnot an entry\r\n");
}

// The skin chosen in the Skins page is kept, and the next start draws the
// tools palette with the skin's pictures.
TEST(AppPreferences, AJournalChoosesTheShippedSkinAndTheNextStartDrawsThePaletteWithIt)
{
    AppUser user;
    // The baseline picture has to be taken before the journal changes the skin.
    const AppRun plain = AppRunProgram(KESTRO_APP_HELPER, {"tools-palette"}, user);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_NE(plain.out.find("skin=None "), std::string::npos) << plain.out;
    const auto places = prefsLayout(user);
    for (const char* name : {"skins", "skin", "slate", "ok"})
        ASSERT_EQ(places.count(name), 1u) << "the helper found no " << name;
    const std::string journal = user.file("skin.jnl");
    auto click = [&](const char* name) { return AppClickAt(places.at(name).first, places.at(name).second); };
    std::ofstream(journal) << AppMenuChoice(129, 14) // Edit > Preferences
                           << click("skins") << click("skin") << click("slate") << click("ok")
                           << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string prefsText = app_testing::AppReadFile(user.file(kPrefsFile));
    EXPECT_NE(prefsText.find("SkinName=Slate\r\n"), std::string::npos) << prefsText;
    const AppRun skinned = AppRunProgram(KESTRO_APP_HELPER, {"tools-palette"}, user);
    ASSERT_EQ(skinned.exitCode, 0) << skinned.err;
    ASSERT_NE(skinned.out.find("skin=Slate "), std::string::npos) << skinned.out;
    // The skin names already make the two outputs differ, so only the part from "pixels=" on is
    // compared.
    const auto pixels = [](const std::string& out) { return out.substr(out.find("pixels=")); };
    EXPECT_NE(pixels(skinned.out), pixels(plain.out)) << "the palette looks as without a skin";
}
