// What the surface tools' journals share: the surface palette's layout as
// the helper lists it, the gestures that choose a sub-palette's item, and a
// journal run on a document the helper wrote, saved and read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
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

// The drawing window's pixel of a model point on z = 0 in its top view.
inline std::pair<long, long> modelPixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround((x - d.x0) * 100.0 / (d.x100 - d.x0)), std::lround((y - d.y0) * 100.0 / (d.y100 - d.y0))};
}

// A drag between two model points: a press, the pointer held there and then
// tracked in steps with the button still down (the drag starts from the
// first such record and follows the rest), the release, a rest.
inline std::string modelDrag(const AppDrawingLayout& d, double x1, double y1, double x2, double y2)
{
    constexpr long kStillDownRecord = 22227;
    const auto [h1, v1] = modelPixelOf(d, x1, y1);
    const auto [h2, v2] = modelPixelOf(d, x2, y2);
    const long l = d.left, t = d.top;
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, l + h1, t + v1) +
                    AppJournalEvent(kJournalMouseDown, 0, 0, l + h1, t + v1);
    for (int step = 0; step <= 4; ++step)
        j += AppJournalEvent(kStillDownRecord, 0, 0, l + h1 + (h2 - h1) * step / 4, t + v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, l + h2, t + v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, l + h2, t + v2);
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
