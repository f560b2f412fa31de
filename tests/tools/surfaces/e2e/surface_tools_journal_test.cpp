// The surface tools through the running program: the helper lists the
// surface palette's five items with their sub-palettes; a journal shows the
// palette from the Window menu, chooses the plane tool and clicks, then
// saves and quits; the saved document holds a plane through each click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kWindowMenu = 138, kSurfacesItem = 3, kFileMenu = 129, kSave = 5, kQuit = 22;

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

SurfaceLayout surfaceLayoutOf(const AppUser& user)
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
std::string subPaletteChoice(std::pair<long, long> item, const SubItem& s)
{
    const auto [h, v] = item;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v + 14) + AppJournalEvent(0, 0, 0, s.h, s.v - 2) +
           AppJournalEvent(0, 0, 0, s.h, s.v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, s.h, s.v) +
           AppJournalEvent(0, 0, kJournalButtonUp, s.h + 1, s.v);
}

// Runs the journal on a new document and returns its entities as saved.
std::vector<AppDumpedEntity> savedAfter(const AppUser& user, const std::string& journal)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Surfaces.ke");
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::string path = user.file("Surfaces.jnl");
    std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    return AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
}

std::vector<const AppDumpedEntity*> ofKind(const std::vector<AppDumpedEntity>& all, const std::string& kind)
{
    std::vector<const AppDumpedEntity*> out;
    for (const AppDumpedEntity& e : all)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

TEST(SurfaceToolsJournal, TheHelperListsTheFiveSubPalettesUnderTheirItems)
{
    AppUser user;
    const SurfaceLayout l = surfaceLayoutOf(user);
    ASSERT_EQ(l.items.size(), 5u);
    std::map<int, std::vector<std::string>> names;
    for (const SubItem& s : l.subItems) names[s.palette].push_back(s.name);
    EXPECT_EQ(names[0], (std::vector<std::string>{"Plane", "Surf Sphere", "Surf Block", "Surf Cylinder", "Surf Pyramid"}));
    EXPECT_EQ(names[1].size(), 9u);
    EXPECT_EQ(names[2].front(), "Offset");
    EXPECT_EQ(names[3].size(), 8u);
    EXPECT_EQ(names[4].size(), 5u);
    for (const SubItem& s : l.subItems) {
        EXPECT_EQ(s.h, l.items.at(s.palette).first) << s.name;
        EXPECT_GT(s.v, l.items.at(s.palette).second) << s.name;
    }
}

TEST(SurfaceToolsJournal, ThePlaneToolPlacesAPlaneThroughEachClickInTheSavedDocument)
{
    AppUser user;
    const SurfaceLayout l = surfaceLayoutOf(user);
    ASSERT_TRUE(l.drawing.mapped);
    const SubItem* plane = l.find("Plane");
    ASSERT_NE(plane, nullptr);
    const long clicks[2][2] = {{200, 150}, {320, 240}};
    std::string journal = AppMenuChoice(kWindowMenu, kSurfacesItem) + subPaletteChoice(l.items.at(0), *plane);
    for (const auto& c : clicks) journal += AppClickAt(l.drawing.left + c[0], l.drawing.top + c[1]);
    const std::vector<AppDumpedEntity> saved = savedAfter(user, journal);
    const auto planes = ofKind(saved, "2 10");
    ASSERT_EQ(planes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_FALSE(planes[i]->points.empty());
        const auto [x, y] = l.drawing.model(clicks[i][0], clicks[i][1]);
        EXPECT_NEAR(planes[i]->points[0][0], x, 1e-6) << "plane " << i;
        EXPECT_NEAR(planes[i]->points[0][1], y, 1e-6) << "plane " << i;
        EXPECT_NEAR(planes[i]->points[0][2], 0, 1e-6) << "plane " << i;
    }
}

} // namespace
