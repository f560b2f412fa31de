// The surface creation tools through the running program: journals choose a
// creation tool from the surface palette, click the lines of a document the
// helper wrote, then save and quit; the saved document holds the surface
// with its sub-kind, its parents in order and its area.
#include <cmath>

#include "surface_journal_support.h"

using namespace surface_journal;

namespace {

// The surface part of a dumped entity: the sub-kind, R1, the parents' ids in
// order, the area and the largest gap to its parent curves.
struct DumpedSurface {
    int subKind = -1;
    double r1 = 0;
    std::vector<std::string> parents;
    double area = -1, gap = -1;
};
DumpedSurface surfaceOf(const AppDumpedEntity& e)
{
    DumpedSurface s;
    std::istringstream in(e.surface);
    std::string word;
    in >> s.subKind;
    while (in >> word) {
        if (word == "R") {
            in >> s.r1;
        } else if (word == "parents") {
            while (in >> word && word != "faces") s.parents.push_back(word);
            long faces = 0;
            in >> faces >> word >> s.area >> word >> s.gap;
        }
    }
    return s;
}

// The drawing window's pixel of a model point on z = 0.
std::pair<long, long> pixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround((x - d.x0) * 100.0 / (d.x100 - d.x0)), std::lround((y - d.y0) * 100.0 / (d.y100 - d.y0))};
}
std::string clickModel(const AppDrawingLayout& d, double x, double y)
{
    const auto [h, v] = pixelOf(d, x, y);
    return AppClickAt(d.left + h, d.top + v);
}

class SurfaceCreationJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = surfaceLayoutOf(user);
        ASSERT_TRUE(layout.drawing.mapped);
    }
    std::string choose(const char* tool) const
    {
        const SubItem* item = layout.find(tool);
        EXPECT_NE(item, nullptr) << tool;
        if (item == nullptr) return "";
        return AppMenuChoice(kWindowMenu, kSurfacesItem) + subPaletteChoice(layout.items.at(1), *item);
    }
    std::vector<const AppDumpedEntity*> surfacesAfter(const std::string& journal)
    {
        // The first menu choice ends the tool's pick (and with it the tool);
        // the save that follows it writes the document.
        saved = savedAfter(user, journal + AppMenuChoice(kFileMenu, kSave), "write-trims");
        std::vector<const AppDumpedEntity*> out;
        for (const AppDumpedEntity& e : saved)
            if (!e.surface.empty()) out.push_back(&e);
        return out;
    }
    AppUser user;
    SurfaceLayout layout;
    std::vector<AppDumpedEntity> saved;
};

// The document of "write-trims": lines (-6, 0)-(6, 0), (-2, -2)-(-2, 2),
// (2, -2)-(2, 2) and (6, 0)-(8, 0).
TEST_F(SurfaceCreationJournal, ARuledSurfaceBetweenTwoPickedLinesIsSavedThroughBoth)
{
    const AppDrawingLayout& d = layout.drawing;
    const auto surfaces =
        surfacesAfter(choose("Ruled") + clickModel(d, -2, 1) + clickModel(d, 2, 1));
    ASSERT_EQ(surfaces.size(), 1u);
    const DumpedSurface s = surfaceOf(*surfaces[0]);
    EXPECT_EQ(s.subKind, 11);
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_NE(s.parents[0], s.parents[1]);
    EXPECT_NEAR(s.area, 4 * 4, 1e-6) << "a 4 by 4 square between the lines";
    EXPECT_LT(s.gap, 1e-6) << "through both lines";
}

TEST_F(SurfaceCreationJournal, ATubeAlongALineHasTheAreaOfItsRadiusAndLength)
{
    const AppDrawingLayout& d = layout.drawing;
    const auto surfaces = surfacesAfter(choose("Tube") + clickModel(d, -4, 0));
    ASSERT_EQ(surfaces.size(), 1u);
    const DumpedSurface s = surfaceOf(*surfaces[0]);
    EXPECT_EQ(s.subKind, 20);
    ASSERT_GT(s.r1, 0);
    EXPECT_NEAR(s.area, 2 * M_PI * s.r1 * 12, 1e-6);
}

} // namespace
