// What the journals of the solids palette share: the layout of the solids
// palette and its sub-palettes as the tests' helper gives it, and a choice
// slid from a solids palette item into its sub-palette.
#pragma once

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

} // namespace solids_journal
