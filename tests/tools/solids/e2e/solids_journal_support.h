// What the journals of the solids palette share: the layout of the solids
// palette and its sub-palettes as the tests' helper gives it, a choice
// slid from a solids palette item into its sub-palette, the remembered tool
// options set for a run, and a journal played on a drawing and dumped.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"

namespace solids_journal {

using namespace app_testing;

constexpr long kWindowMenu = 138, kSolidsItem = 4;

struct SubItem {
    int palette = 0, index = 0;
    long h = 0, v = 0;
    std::string name;
};
struct SolidsLayout {
    std::map<int, std::pair<long, long>> items;
    std::vector<SubItem> subItems;
};

inline SolidsLayout solidsLayoutOf(const AppUser& user)
{
    SolidsLayout layout;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "solids") {
            int item = 0;
            long h = 0, v = 0;
            fields >> item >> h >> v;
            layout.items[item] = {h, v};
        } else if (word == "solsub") {
            SubItem s;
            fields >> s.palette >> s.index >> s.h >> s.v;
            std::getline(fields, s.name);
            if (!s.name.empty() && s.name[0] == ' ') s.name.erase(0, 1);
            layout.subItems.push_back(s);
        }
    }
    return layout;
}

// Held on the solids palette's item, the sub-palette opens under it; the
// pointer slides down into it and the release over the item chooses it.
inline std::string subPaletteChoice(std::pair<long, long> item, const SubItem& s)
{
    const auto [h, v] = item;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v + 14) + AppJournalEvent(0, 0, 0, s.h, s.v - 2) +
           AppJournalEvent(0, 0, 0, s.h, s.v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, s.h, s.v) +
           AppJournalEvent(0, 0, kJournalButtonUp, s.h + 1, s.v);
}

// The user's dialogs settings: the program writes them on its first run;
// the remembered tool options (key, value) are set there before the next.
inline bool rememberToolOptions(const AppUser& user, const std::vector<std::pair<std::string, int>>& options)
{
    std::string path;
    for (const auto& f : std::filesystem::recursive_directory_iterator(user.file("")))
        if (f.path().filename() == "drDialogs.ini") path = f.path().string();
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}}, kept, line;
    std::istringstream lines(text);
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') inSection = line == "[Last Tools Options]";
        if (!inSection) kept += line + "\n";
    }
    kept += "[Last Tools Options]\n";
    for (const auto& [key, value] : options) kept += key + "=" + std::to_string(value) + "\n";
    std::ofstream(path) << kept;
    return true;
}

// A drawing written by the helper's job, the journal played on it through
// the program, saved and quit; the helper's dump of the saved drawing.
inline std::string playAndDump(const AppUser& user, const std::string& journal, const std::string& name,
                               const std::string& writer = "write-empty")
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    std::filesystem::remove(drawing);
    if (AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

} // namespace solids_journal
