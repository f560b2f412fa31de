// What the journals of sketch mode share: the constraint palette's items
// (outside and inside sketch mode) as the helper lays them out, the pixel
// of a model point in an opened drawing, and clicks and box drags there.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "../../curves/e2e/tool_journal_support.h"

namespace sketch_journal {

using namespace tool_journal;

inline constexpr long kWindowMenu = 138;
inline constexpr char kPrefsFile[] = ".local/share/kestro/Environ/drPrefs.ini";

struct PaletteItems {
    // The Window menu's position of the palette's item.
    long windowItem = -1;
    std::map<int, std::pair<long, long>> at;
    std::map<int, std::string> name;
    // The items once sketch mode has filled the palette.
    std::map<int, std::pair<long, long>> inSketch;
};

inline PaletteItems constraintPalette(const AppUser& user)
{
    PaletteItems out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"constraint-layout"}, user).out);
    std::string word;
    while (in >> word) {
        if (word == "windowitem") in >> out.windowItem;
        if (word != "constraints" && word != "sketchconstraints") continue;
        int item = 0;
        long h = 0, v = 0;
        std::string name;
        in >> item >> h >> v >> name;
        if (word == "sketchconstraints") {
            out.inSketch[item] = {h, v};
            continue;
        }
        out.at[item] = {h, v};
        out.name[item] = name;
    }
    return out;
}

// The screen pixel of a model point in the opened drawing.
inline std::pair<long, long> pixelOf(const AppUser& user, const std::string& drawing, double x, double y, double z)
{
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER,
                                        {"pixel", drawing, std::to_string(x), std::to_string(y), std::to_string(z)}, user)
                              .out);
    std::string word;
    long h = -1, v = -1;
    while (in >> word)
        if (word == "pixel") in >> h >> v;
    return {h, v};
}

inline std::string clickAt(std::pair<long, long> p) { return AppClickAt(p.first, p.second); }

// A box dragged from one corner to the other: the press, the button still
// down where it was pressed (where the box starts), then polled down on the
// way to the other corner.
inline std::string boxFrom(std::pair<long, long> a, std::pair<long, long> b)
{
    constexpr long kStillDown = 22227;
    return AppJournalEvent(0, 0, kJournalButtonUp, a.first, a.second) +
           AppJournalEvent(kJournalMouseDown, 0, 0, a.first, a.second) +
           AppJournalEvent(kStillDown, 0, 0, a.first, a.second) +
           AppJournalEvent(kStillDown, 0, 0, (a.first + b.first) / 2, (a.second + b.second) / 2) +
           AppJournalEvent(kStillDown, 0, 0, b.first, b.second) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, b.first, b.second) +
           AppJournalEvent(0, 0, kJournalButtonUp, b.first + 1, b.second);
}

}  // namespace sketch_journal
