// What the surface tools' journals share: the surface palette's layout as
// the helper lists it, the gestures that choose a sub-palette's item, and a
// journal run on a document the helper wrote, saved and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

namespace surface_journal {

using namespace app_testing;

inline constexpr long kWindowMenu = 138, kSurfacesItem = 3, kFileMenu = 129, kSave = 5, kQuit = 22;

struct SubItem {
    int palette = 0, index = 0;
    long h = 0, v = 0;
    std::string name;
};
struct SurfaceLayout {
    std::map<int, std::pair<long, long>> items;
    std::vector<SubItem> subItems;
    AppDrawingLayout drawing;
    const SubItem* find(const std::string& name) const
    {
        for (const SubItem& s : subItems)
            if (s.name == name) return &s;
        return nullptr;
    }
};

inline SurfaceLayout surfaceLayoutOf(const AppUser& user)
{
    SurfaceLayout layout;
    layout.drawing = AppLayoutOf(KESTRO_APP_HELPER, user);
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "surfaces") {
            int item = 0;
            long h = 0, v = 0;
            fields >> item >> h >> v;
            layout.items[item] = {h, v};
        } else if (word == "surfsub") {
            SubItem s;
            fields >> s.palette >> s.index >> s.h >> s.v;
            std::getline(fields, s.name);
            if (!s.name.empty() && s.name[0] == ' ') s.name.erase(0, 1);
            layout.subItems.push_back(s);
        }
    }
    return layout;
}

// Held on the surface palette's item, the sub-palette opens under it; the
// pointer slides down into it and the release over the item chooses it.
inline std::string subPaletteChoice(std::pair<long, long> item, const SubItem& s)
{
    const auto [h, v] = item;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v + 14) + AppJournalEvent(0, 0, 0, s.h, s.v - 2) +
           AppJournalEvent(0, 0, 0, s.h, s.v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, s.h, s.v) +
           AppJournalEvent(0, 0, kJournalButtonUp, s.h + 1, s.v);
}

// Runs the journal on a document the helper's job writes and returns its
// entities as saved.
inline std::vector<AppDumpedEntity> savedAfter(const AppUser& user, const std::string& journal,
                                               const std::string& writer = "write")
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Surfaces.ke");
    // Each journal starts from the document as the helper writes it.
    std::filesystem::remove(drawing);
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode, 0);
    const std::string path = user.file("Surfaces.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    return AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

inline std::vector<const AppDumpedEntity*> ofKind(const std::vector<AppDumpedEntity>& all, const std::string& kind)
{
    std::vector<const AppDumpedEntity*> out;
    for (const AppDumpedEntity& e : all)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

} // namespace surface_journal
