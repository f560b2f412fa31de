// Strokes and keys through the running program: a journal draws a stroke
// with Command held, or types a key, then saves and quits; the saved
// document shows what ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

namespace {

constexpr long kDown = 22224, kUp = 22225, kMenu = 22226, kButtonUp = 0x0080, kCommand = 0x0100;

std::string keysMenu(long menu, long item)
{
    return AppJournalEvent(kDown, 0, 0, 30, 10) + AppJournalEvent(kMenu, (menu << 16) | item, 0, 30, 10);
}

struct KeysLayout {
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
};

KeysLayout keysLayout(const AppUser& user)
{
    KeysLayout l;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string word;
    long skip = 0;
    while (in >> word) {
        if (word == "drawing")
            in >> l.left >> l.top >> skip >> skip;
        else if (word == "map")
            in >> l.x0 >> l.y0 >> l.x100 >> l.y100;
    }
    return l;
}

std::string keysPlay(const AppUser& user, const std::string& journal, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0)
        return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << keysMenu(129, 5) << keysMenu(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut)
        return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The dump's lines of one type and sub-kind, each as its points.
std::vector<std::vector<std::pair<double, double>>> keysOfKind(const std::string& dump, const std::string& type,
                                                               const std::string& kind)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string t, sub;
        fields >> t >> sub;
        if (t != type || sub != kind)
            continue;
        std::vector<std::pair<double, double>> points;
        char open = 0;
        double x = 0, y = 0, z = 0;
        while (fields >> open >> x >> y >> z) {
            points.push_back({x, y});
            fields.ignore(1);
        }
        out.push_back(points);
    }
    return out;
}

} // namespace

TEST(KeysJournal, AHorizontalStrokeDrawsAConstructionLineThroughItsStart)
{
    AppUser user;
    const KeysLayout l = keysLayout(user);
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
    // The helper's document holds three plain lines; the stroke adds the
    // construction line (line kind 3).
    const auto lines = keysOfKind(dump, "9", "3");
    ASSERT_EQ(lines.size(), 1u) << dump;
    ASSERT_EQ(lines[0].size(), 2u);
    // Along the plane's X axis, through the stroke's first point.
    const double modelY = l.y0 + (l.y100 - l.y0) * 200.0 / 100.0;
    EXPECT_NEAR(lines[0][0].second, modelY, 1e-6);
    EXPECT_NEAR(lines[0][1].second, modelY, 1e-6);
    EXPECT_GT(std::abs(lines[0][1].first - lines[0][0].first), 1.0);
}

TEST(KeysJournal, AFactoryKeyRunsItsCommandThroughTheCommandSwitch)
{
    AppUser user;
    const KeysLayout l = keysLayout(user);
    const long h = l.left + 250, v = l.top + 150;
    // "H" is the horizontal construction line's key: the command takes one
    // point, here a click.
    std::string journal = AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(22222, 'H', 0, h, v);
    journal += AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kDown, 0, 0, h, v) +
               AppJournalEvent(kUp, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
    const std::string dump = keysPlay(user, journal, "Key");
    const auto lines = keysOfKind(dump, "9", "3");
    ASSERT_EQ(lines.size(), 1u) << dump;
    const double modelY = l.y0 + (l.y100 - l.y0) * 150.0 / 100.0;
    EXPECT_NEAR(lines[0][0].second, modelY, 1e-6);
    EXPECT_NEAR(lines[0][1].second, modelY, 1e-6);
}
