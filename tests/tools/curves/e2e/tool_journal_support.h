// What the journals of the spline and polygon tools add to the program's
// journal helpers: a journal played on a fresh document, the tools
// palette's items by number and the saved entities of one kind as their
// points.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"

namespace tool_journal {

using namespace app_testing;

inline AppDrawingLayout toolJournalLayout(const AppUser& user) { return AppLayoutOf(KESTRO_APP_HELPER, user); }

// Plays the journal on a fresh document (the one the helper's `writer` job
// writes), saves and quits; answers the saved document's dump.
inline std::string toolJournalPlay(const AppUser& user, const std::string& journal, const std::string& name,
                                   const std::string& writer = "write")
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The dump's entities of one kind ("type sub-kind"), each as its points.
inline std::vector<std::vector<std::pair<double, double>>> toolJournalOfKind(const std::string& dump,
                                                                           const std::string& kind)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind != kind) continue;
        std::vector<std::pair<double, double>> points;
        for (const auto& p : e.points) points.push_back({p[0], p[1]});
        out.push_back(points);
    }
    return out;
}

// The screen pixel of a model point in the drawing.
inline std::pair<long, long> toolJournalPixel(const AppDrawingLayout& l, double x, double y)
{
    const double h = (x - l.x0) / (l.x100 - l.x0) * 100.0, v = (y - l.y0) / (l.y100 - l.y0) * 100.0;
    return {l.left + std::lround(h), l.top + std::lround(v)};
}

// Item n (from 1) of the tools palette: the helper gives its first items,
// and the items are evenly spaced.
inline std::pair<long, long> toolJournalItem(const AppDrawingLayout& l, int n)
{
    const auto first = l.items.begin()->second, second = std::next(l.items.begin())->second;
    return {first.first + (n - 1) * (second.first - first.first), first.second + (n - 1) * (second.second - first.second)};
}

// Item `item` of the object menu (menu 34) of the entity under (h, v),
// opened by a Control-click.
inline std::string toolJournalObjectMenuChoice(long h, long v, long item)
{
    constexpr long kControl = 0x1000, kMenuSelect = 22226, kObjectMenu = 34;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, kControl, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
           AppJournalEvent(kMenuSelect, (kObjectMenu << 16) | item, 0, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

} // namespace tool_journal
