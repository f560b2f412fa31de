// The surface tools through the running program: the helper lists the
// surface palette's five items with their sub-palettes; a journal shows the
// palette from the Window menu, chooses the plane tool and clicks, then
// saves and quits; the saved document holds a plane through each click.
#include "surface_journal_support.h"

using namespace surface_journal;

namespace {

TEST(SurfaceToolsJournal, TheHelperListsTheFiveSubPalettesUnderTheirItems)
{
    AppUser user;
    const SurfaceLayout l = surfaceLayoutOf(user);
    ASSERT_EQ(l.items.size(), 5u);
    std::map<int, std::vector<std::string>> names;
    for (const AppSubPaletteItem& s : l.subItems) names[s.palette].push_back(s.name);
    EXPECT_EQ(names[0], (std::vector<std::string>{"Plane", "Surf Sphere", "Surf Block", "Surf Cylinder", "Surf Pyramid"}));
    EXPECT_EQ(names[1].size(), 9u);
    EXPECT_EQ(names[2].front(), "Offset");
    EXPECT_EQ(names[3].size(), 8u);
    EXPECT_EQ(names[4].size(), 5u);
    for (const AppSubPaletteItem& s : l.subItems) {
        EXPECT_EQ(s.h, l.items.at(s.palette).first) << s.name;
        EXPECT_GT(s.v, l.items.at(s.palette).second) << s.name;
    }
}

TEST(SurfaceToolsJournal, ThePlaneToolPlacesAPlaneThroughEachClickInTheSavedDocument)
{
    AppUser user;
    const SurfaceLayout l = surfaceLayoutOf(user);
    ASSERT_TRUE(l.drawing.mapped);
    const AppSubPaletteItem* plane = l.find("Plane");
    ASSERT_NE(plane, nullptr);
    const long clicks[2][2] = {{200, 150}, {320, 240}};
    std::string journal = AppMenuChoice(kWindowMenu, kSurfacesItem) + AppSubPaletteChoice(l.items.at(0), *plane);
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
