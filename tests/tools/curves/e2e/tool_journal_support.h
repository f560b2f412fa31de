// What the journals of the curve tools share: clicks and menu choices as
// journal events, the helper program's layout of the tools palette and the
// drawing, a journal played on a fresh document, and the saved entities of
// one kind.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_program.h"

namespace tool_journal {

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

inline constexpr long kDown = 22224, kUp = 22225, kMenu = 22226, kButtonUp = 0x0080;

inline std::string toolJournalClick(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kDown, 0, 0, h, v) +
           AppJournalEvent(kUp, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

inline std::string toolJournalMenu(long menu, long item)
{
    return AppJournalEvent(kDown, 0, 0, 30, 10) + AppJournalEvent(kMenu, (menu << 16) | item, 0, 30, 10);
}

// The helper's layout: the tools palette's items 1 to 3, the drawing's
// content and the model points of its pixels (0, 0) and (100, 100).
struct ToolJournalLayout {
    std::vector<std::pair<long, long>> items;
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
};

inline ToolJournalLayout toolJournalLayout(const AppUser& user)
{
    ToolJournalLayout l;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string word;
    long skip = 0;
    while (in >> word) {
        if (word == "item") {
            long x = 0, y = 0;
            in >> skip >> x >> y;
            l.items.push_back({x, y});
        } else if (word == "drawing") {
            in >> l.left >> l.top >> skip >> skip;
        } else if (word == "map") {
            in >> l.x0 >> l.y0 >> l.x100 >> l.y100;
        }
    }
    return l;
}

// The model point of a drawing pixel.
inline std::pair<double, double> toolJournalModel(const ToolJournalLayout& l, long h, long v)
{
    return {l.x0 + (l.x100 - l.x0) * double(h) / 100.0, l.y0 + (l.y100 - l.y0) * double(v) / 100.0};
}

// Plays the journal on a fresh document and answers the saved document's
// dump.
inline std::string toolJournalPlay(const AppUser& user, const std::string& journal, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << toolJournalMenu(129, 5) << toolJournalMenu(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The dump's lines of one type and sub-kind, each as its points.
inline std::vector<std::vector<std::pair<double, double>>> toolJournalOfKind(const std::string& dump, const std::string& kind)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kind + " ", 0) != 0) continue;
        std::vector<std::pair<double, double>> points;
        std::istringstream fields(line.substr(kind.size() + 1));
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

// Item n (from 1) of the tools palette: its items are evenly spaced.
inline std::pair<long, long> toolJournalItem(const ToolJournalLayout& l, int n)
{
    return {l.items[0].first + (n - 1) * (l.items[1].first - l.items[0].first),
            l.items[0].second + (n - 1) * (l.items[1].second - l.items[0].second)};
}

// A choice in the sub-palette of the tools palette's item at (h, v): held
// on the item and slid out past its right edge, the sub-palette opens
// beside the column at the item's top; the release over its item `index`
// (from 0) chooses it.
inline std::string toolJournalSubPaletteChoice(long h, long v, int index)
{
    const long tearLeft = h + 15, x = tearLeft + 17 + 30 * index;
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h + 17, v) + AppJournalEvent(0, 0, 0, x - 2, v) + AppJournalEvent(0, 0, 0, x, v) +
           AppJournalEvent(kUp, 0, kButtonUp, x, v);
}

} // namespace tool_journal
