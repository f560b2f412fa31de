// What the drawing view journals share: the Window menu item that shows
// the drawing view palette, the palette's items where the program lays them
// out, and the view lines of a saved document's dump.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

namespace drawing_view_journal {

using namespace app_testing;

inline constexpr long kWindowMenu = 138, kDrawingViewsWindowItem = 8;

struct ViewPaletteItem {
    long h = -1, v = -1;
    std::string name;
};

// The drawing view palette's items by number: their internal names and
// their centres where the palette shows.
inline std::vector<ViewPaletteItem> viewPaletteOf(const AppUser& user)
{
    std::vector<ViewPaletteItem> items;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        size_t index = 0;
        fields >> word;
        if (word == "palette") {
            int palette = 0;
            fields >> palette >> index;
            if (palette != 150) continue;
            if (items.size() <= index) items.resize(index + 1);
            std::getline(fields, items[index].name);
            if (!items[index].name.empty() && items[index].name[0] == ' ') items[index].name.erase(0, 1);
        } else if (word == "viewitem") {
            fields >> index;
            if (items.size() <= index) items.resize(index + 1);
            fields >> items[index].h >> items[index].v;
        }
    }
    return items;
}

// The pointer at rest at a screen position, the button up.
inline std::string moveTo(long h, long v) { return AppJournalEvent(0, 0, kJournalButtonUp, h, v); }

// The ids of a dumped view's links of one kind: those between " k<kind> "
// and the next word that is not a number ("k91", "edges").
inline std::vector<long> linkedOf(const std::string& viewLine, int kind)
{
    std::vector<long> ids;
    const std::string mark = " k" + std::to_string(kind) + " ";
    const size_t at = viewLine.find(mark);
    if (at == std::string::npos) return ids;
    std::istringstream in(viewLine.substr(at + mark.size()));
    for (long id = 0; in >> id;) ids.push_back(id);
    return ids;
}

// The wizard's line modes: precise hidden lines, whose views show the
// polygonal result at once and refine it in the helper process while the
// player waits, and interactive ones, drawn when the sheet is made.
inline constexpr int kPreciseLines = 7;
inline constexpr int kInteractiveLines = 20;

// The user's dialogs settings, written by the program's first run, with the
// wizard's remembered line mode set before the next.
inline bool rememberLineMode(const AppUser& user, int mode)
{
    std::string path;
    for (const auto& f : std::filesystem::recursive_directory_iterator(user.file("")))
        if (f.path().filename() == "drDialogs.ini") path = f.path().string();
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string kept, line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') inSection = line == "[Model To Sheet]";
        if (!inSection) kept += line + "\n";
    }
    std::ofstream(path) << kept << "[Model To Sheet]\nWireframeMode=" << mode << "\n";
    return true;
}

}  // namespace drawing_view_journal
