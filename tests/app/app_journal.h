// Journals for the running program and what the tests' helper program
// tells of it: menu choices and clicks as a journal records them, values
// typed into the QuickBar, the layout of the tools palette and the drawing,
// a choice slid into a tools palette item's sub-palette, and the entities
// of a document as the helper dumps them.
#pragma once

#include <array>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_program.h"

namespace app_testing {

inline constexpr long kJournalMouseDown = 22224, kJournalMouseUp = 22225, kJournalButtonUp = 0x0080;

// A menu choice: the press in the menu bar, then the chosen item.
inline std::string AppMenuChoice(long menu, long item)
{
    return AppJournalEvent(kJournalMouseDown, 0, 0, 30, 10) +
           AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

// The non-empty lines of a helper's dump, in order.
inline std::vector<std::string> AppDumpLines(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

// The lines that start with `prefix` (a dump's entity type and its space:
// "36 " decals, "4 " solids).
inline std::vector<std::string> AppLinesStarting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// Text typed as the journal records keys, one character after another
// (the key code left 0), and the Return key.
inline std::string AppTypedText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) out += AppJournalEvent(22222, c);
    return out;
}
inline std::string AppReturnKey() { return AppJournalEvent(22222, 13 | (0x24 << 8)); }
inline std::string AppTabKey() { return AppJournalEvent(22222, 9 | (0x30 << 8)); }
// A key as the journal records it: the character and its key code.
inline std::string AppKey(long character, long keyCode) { return AppJournalEvent(22222, character | (keyCode << 8)); }
inline std::string AppEscapeKey() { return AppKey(27, 0x35); }

// Values typed into the QuickBar's fields, from its first: the pointer
// rests at (h, v) over the drawing, so that the keys reach the bar; each
// value is ended with Tab, the last with Return.
inline std::string AppQuickBarEntry(long h, long v, const std::vector<std::string>& values)
{
    std::string out = AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
    for (size_t i = 0; i < values.size(); ++i)
        out += AppTypedText(values[i]) + (i + 1 < values.size() ? AppTabKey() : AppReturnKey());
    return out;
}

// A click at a screen position, with the pointer resting before and after.
inline std::string AppClickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A click in an edit field at (h, v), the caret taken to the end of its
// text (a short number's digits fill a narrow field, so a click can land
// among them), `erase` characters rubbed out and `text` typed, each key
// with the pointer over the field.
inline std::string AppTypedAnew(long h, long v, const std::string& text, int erase = 6)
{
    std::string out = AppClickAt(h, v) + AppJournalEvent(22222, 4 | (0x77 << 8), 0, h, v); // End
    for (int i = 0; i < erase; ++i) out += AppJournalEvent(22222, 8 | (0x33 << 8), 0, h, v); // Backspace
    for (unsigned char c : text) out += AppJournalEvent(22222, c, 0, h, v);
    return out;
}

// The "name H V" lines a layout job of the test helper prints, by name.
inline std::map<std::string, std::pair<long, long>> AppPointsOf(const std::string& text)
{
    std::map<std::string, std::pair<long, long>> points;
    std::istringstream in(text);
    std::string name;
    long h = 0, v = 0;
    while (in >> name >> h >> v) points[name] = {h, v};
    return points;
}

// Where the program lays out the tools palette's items and the drawing.
struct AppDrawingLayout {
    std::map<int, std::pair<long, long>> items;
    // The internal names of the items of an item's sub-palette, by item.
    std::map<int, std::vector<std::string>> subItems;
    long left = 0, top = 0, right = 0, bottom = 0;
    // The model points of the drawing's pixels (0, 0) and (100, 100).
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
    bool mapped = false;
    std::pair<double, double> model(long h, long v) const
    {
        return {x0 + (x100 - x0) * double(h) / 100.0, y0 + (y100 - y0) * double(v) / 100.0};
    }
};

inline AppDrawingLayout AppLayoutOf(const char* helper, const AppUser& user)
{
    AppDrawingLayout layout;
    const AppRun run = AppRunProgram(helper, {"layout"}, user);
    std::istringstream in(run.out);
    std::string word;
    while (in >> word) {
        if (word == "item") {
            int item = 0;
            long x = 0, y = 0;
            in >> item >> x >> y;
            layout.items[item] = {x, y};
        } else if (word == "subitem") {
            int item = 0;
            size_t index = 0;
            std::string name;
            in >> item >> index;
            std::getline(in, name);
            if (!name.empty() && name[0] == ' ') name.erase(0, 1);
            auto& names = layout.subItems[item];
            if (names.size() <= index) names.resize(index + 1);
            names[index] = name;
        } else if (word == "drawing") {
            in >> layout.left >> layout.top >> layout.right >> layout.bottom;
        } else if (word == "map") {
            in >> layout.x0 >> layout.y0 >> layout.x100 >> layout.y100;
            layout.mapped = true;
        }
    }
    return layout;
}

// One entity of the helper's dump: its kind ("type sub-type") and its
// defining points.
struct AppDumpedEntity {
    std::string kind;
    std::vector<std::array<double, 3>> points;
    // The pen: width, colour, line pattern, start arrowhead and the arrow
    // length and width, as the helper prints them after the points
    // ("pen w r g b pattern arrowhead arrow length width").
    std::string pen;
    // A free-form surface's part after " surf ": its sub-kind, parameter
    // block, parents, face count and area, gap to its parent curves,
    // whether it is closed and its volume; empty for other entities.
    std::string surface;
};

inline std::vector<AppDumpedEntity> AppEntitiesOf(const std::string& dump)
{
    std::vector<AppDumpedEntity> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        AppDumpedEntity e;
        std::istringstream fields(line);
        std::string type, sub;
        fields >> type >> sub;
        e.kind = type + " " + sub;
        std::string rest{std::istreambuf_iterator<char>(fields), {}};
        static const std::regex point("\\(([^ ]+) ([^ ]+) ([^ )]+)\\)");
        for (std::sregex_iterator m(rest.begin(), rest.end(), point), end; m != end; ++m)
            e.points.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3])});
        if (const size_t at = rest.find(" surf "); at != std::string::npos) {
            e.surface = rest.substr(at + 6);
            rest = rest.substr(0, at);
        }
        if (const size_t at = rest.find(" pen "); at != std::string::npos) e.pen = rest.substr(at + 5);
        out.push_back(e);
    }
    return out;
}

// A choice in the sub-palette of the tools palette's item at (h, v): held
// on the item and slid out past its right edge, the sub-palette opens
// beside the column at the item's top; the release over its item `index`
// (from 0) chooses it.
inline std::string toolJournalSubPaletteChoice(long h, long v, int index)
{
    const long tearLeft = h + 15, x = tearLeft + 17 + 30 * index;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h + 17, v) + AppJournalEvent(0, 0, 0, x - 2, v) + AppJournalEvent(0, 0, 0, x, v) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, x, v);
}

// A palette window's items and the items of their sub-palettes, as the
// helper's "layout" lists them: lines "<items> ITEM H V" and
// "<subItems> PALETTE INDEX H V NAME" (the solids palette's "solids" and
// "solsub", the surface palette's "surfaces" and "surfsub").
struct AppSubPaletteItem {
    int palette = 0, index = 0;
    long h = 0, v = 0;
    std::string name;
};
struct AppPaletteLayout {
    std::map<int, std::pair<long, long>> items;
    std::vector<AppSubPaletteItem> subItems;
    const AppSubPaletteItem* find(const std::string& name) const
    {
        for (const AppSubPaletteItem& s : subItems)
            if (s.name == name) return &s;
        return nullptr;
    }
};

inline AppPaletteLayout AppPaletteLayoutOf(const std::string& layoutText, const std::string& itemWord,
                                           const std::string& subItemWord)
{
    AppPaletteLayout layout;
    std::istringstream in(layoutText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == itemWord) {
            int item = 0;
            long h = 0, v = 0;
            fields >> item >> h >> v;
            layout.items[item] = {h, v};
        } else if (word == subItemWord) {
            AppSubPaletteItem s;
            fields >> s.palette >> s.index >> s.h >> s.v;
            std::getline(fields, s.name);
            if (!s.name.empty() && s.name[0] == ' ') s.name.erase(0, 1);
            layout.subItems.push_back(s);
        }
    }
    return layout;
}

// Held on a palette window's item, the sub-palette opens under it; the
// pointer slides down into it and the release over the item chooses it.
inline std::string AppSubPaletteChoice(std::pair<long, long> item, const AppSubPaletteItem& s)
{
    const auto [h, v] = item;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v + 14) + AppJournalEvent(0, 0, 0, s.h, s.v - 2) +
           AppJournalEvent(0, 0, 0, s.h, s.v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, s.h, s.v) +
           AppJournalEvent(0, 0, kJournalButtonUp, s.h + 1, s.v);
}

} // namespace app_testing
