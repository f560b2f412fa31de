// Strokes and keys through the running program: a journal draws a stroke
// with Command held, or types a key, then saves and quits; the saved
// document shows what ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kDown = kJournalMouseDown, kUp = kJournalMouseUp, kButtonUp = kJournalButtonUp, kCommand = 0x0100;
constexpr long kKeyDown = 22222;

std::string keysPlay(const AppUser& user, const std::string& journal, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0)
        return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut)
        return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The construction lines of the dump (lines of kind 3): the helper's
// document holds plain lines only.
std::vector<AppDumpedEntity> keysConstructionLines(const std::string& dump)
{
    std::vector<AppDumpedEntity> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump))
        if (e.kind == "9 3")
            out.push_back(e);
    return out;
}

} // namespace

TEST(KeysJournal, AHorizontalStrokeDrawsAConstructionLineThroughItsStart)
{
    AppUser user;
    const AppDrawingLayout l = AppLayoutOf(KESTRO_APP_HELPER, user);
    const long y = l.top + 200;
    std::string journal = AppJournalEvent(0, 0, kButtonUp, l.left + 150, y);
    // Command held from here: the stroke is drawn from left to right.
    journal += AppJournalEvent(0, 0, kButtonUp | kCommand, l.left + 150, y);
    journal += AppJournalEvent(kDown, 0, kCommand, l.left + 150, y);
    for (long x = 150; x <= 350; x += 20)
        journal += AppJournalEvent(0, 0, kCommand, l.left + x, y);
    journal += AppJournalEvent(kUp, 0, kButtonUp | kCommand, l.left + 350, y);
    journal += AppJournalEvent(0, 0, kButtonUp, l.left + 350, y);
    const std::string dump = keysPlay(user, journal, "Stroke");
    const auto lines = keysConstructionLines(dump);
    ASSERT_EQ(lines.size(), 1u) << dump;
    ASSERT_EQ(lines[0].points.size(), 2u);
    // Along the plane's X axis, through the stroke's first point.
    const double modelY = l.model(0, 200).second;
    EXPECT_NEAR(lines[0].points[0][1], modelY, 1e-6);
    EXPECT_NEAR(lines[0].points[1][1], modelY, 1e-6);
    EXPECT_GT(std::abs(lines[0].points[1][0] - lines[0].points[0][0]), 1.0);
}

TEST(KeysJournal, AFactoryKeyRunsItsCommandThroughTheCommandSwitch)
{
    AppUser user;
    const AppDrawingLayout l = AppLayoutOf(KESTRO_APP_HELPER, user);
    const long h = l.left + 250, v = l.top + 150;
    // "H" is the horizontal construction line's key: the command takes one
    // point, here a click.
    const std::string journal =
        AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kKeyDown, 'H', 0, h, v) + AppClickAt(h, v);
    const std::string dump = keysPlay(user, journal, "Key");
    const auto lines = keysConstructionLines(dump);
    ASSERT_EQ(lines.size(), 1u) << dump;
    const double modelY = l.model(0, 150).second;
    EXPECT_NEAR(lines[0].points[0][1], modelY, 1e-6);
    EXPECT_NEAR(lines[0].points[1][1], modelY, 1e-6);
}
