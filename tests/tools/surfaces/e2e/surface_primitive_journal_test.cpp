// The plane tool's methods and the surface primitives through the running
// program: the method comes from the last-used options file, the journal
// clicks the drawing, picks a curve or types into the QuickBar, then saves
// and quits; the saved document is checked plane by plane and surface by
// surface, and the same journal followed by one undo shows what one step
// takes back.
#include <cmath>
#include <fstream>

#include "surface_journal_support.h"

using namespace surface_journal;

namespace {

constexpr long kEditMenu = 130, kUndo = 1, kKeyDown = 22222;
const char* const kPlaneKind = "2 10";

std::pair<long, long> pixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround((x - d.x0) * 100.0 / (d.x100 - d.x0)), std::lround((y - d.y0) * 100.0 / (d.y100 - d.y0))};
}

class PrimitiveJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = surfaceLayoutOf(user);
        ASSERT_TRUE(layout.drawing.mapped);
    }
    // The plane tool starts on `method`, as the last run left it.
    void lastPlaneMethod(int method)
    {
        const std::string dir = user.file(".local/share/kestro/Environ");
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/drDialogs.ini") << "[Last Tools Options]\ngPlaneOption=" << method << "\n";
    }
    std::string choose(const char* tool) const
    {
        const SubItem* item = layout.find(tool);
        EXPECT_NE(item, nullptr) << tool;
        if (item == nullptr) return "";
        return AppMenuChoice(kWindowMenu, kSurfacesItem) + subPaletteChoice(layout.items.at(0), *item);
    }
    // The model point a click lands on (the pixel's centre, on z = 0).
    std::pair<double, double> clicked(double x, double y) const
    {
        const auto [h, v] = pixelOf(layout.drawing, x, y);
        return layout.drawing.model(h, v);
    }
    std::string clickModel(double x, double y) const
    {
        const auto [h, v] = pixelOf(layout.drawing, x, y);
        return AppClickAt(layout.drawing.left + h, layout.drawing.top + v);
    }
    // Keys typed with the pointer over the drawing go to the QuickBar; a
    // Tab goes on to the next field.
    std::string typed(const std::string& text) const
    {
        const AppDrawingLayout& d = layout.drawing;
        std::string j = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                        AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
        for (char c : text) j += c == '\t' ? AppTabKey() : AppJournalEvent(kKeyDown, static_cast<unsigned char>(c));
        return j + AppReturnKey();
    }
    const std::vector<AppDumpedEntity>& after(const std::string& journal, bool undoOnce = false)
    {
        saved = savedAfter(user, journal + AppMenuChoice(kFileMenu, kSave) +
                                     (undoOnce ? AppMenuChoice(kEditMenu, kUndo) : std::string()),
                           document);
        return saved;
    }
    std::string dumpText() const
    {
        std::string out;
        for (const AppDumpedEntity& e : saved) {
            out += e.kind;
            for (const auto& p : e.points) out += " (" + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ")";
            out += " " + e.surface + "\n";
        }
        return out;
    }

    const char* document = "write-empty";
    AppUser user;
    SurfaceLayout layout;
    std::vector<AppDumpedEntity> saved;
};

std::vector<const AppDumpedEntity*> planesOf(const std::vector<AppDumpedEntity>& saved)
{
    return ofKind(saved, kPlaneKind);
}

void expectAt(const AppDumpedEntity& e, double x, double y, double z, const std::string& what)
{
    ASSERT_FALSE(e.points.empty()) << what;
    EXPECT_NEAR(e.points[0][0], x, 1e-6) << what;
    EXPECT_NEAR(e.points[0][1], y, 1e-6) << what;
    EXPECT_NEAR(e.points[0][2], z, 1e-6) << what;
}

TEST_F(PrimitiveJournal, MethodThreePlacesAPlaneThroughEachClickAndATypedValueMovesTheLastInOneStep)
{
    lastPlaneMethod(3);
    const std::string journal = choose("Plane") + clickModel(-1, 1) + clickModel(2, 1.5) + typed("7");
    const auto [x0, y0] = clicked(-1, 1);
    const auto [x1, y1] = clicked(2, 1.5);
    after(journal);
    auto planes = planesOf(saved);
    ASSERT_EQ(planes.size(), 2u) << dumpText();
    expectAt(*planes[0], x0, y0, 0, "first click");
    expectAt(*planes[1], 7, y1, 0, "the typed x moves the last plane");
    after(journal, true);
    planes = planesOf(saved);
    ASSERT_EQ(planes.size(), 2u) << dumpText();
    expectAt(*planes[1], x1, y1, 0, "one undo puts it back");
}

TEST_F(PrimitiveJournal, MethodFourTakesTheNormalFromTheFirstTwoPointsAndTheLocationFromTheThird)
{
    lastPlaneMethod(4);
    after(choose("Plane") + clickModel(0, 1) + clickModel(0, 0) + clickModel(3, 4));
    const auto planes = planesOf(saved);
    ASSERT_EQ(planes.size(), 1u) << dumpText();
    const auto [x, y] = clicked(3, 4);
    expectAt(*planes[0], x, y, 0, "through the third point");
}

// The drop-down's values outside 1 to 6 act as method 5: one plane through
// three clicked points, located at the first.
TEST_F(PrimitiveJournal, AMethodOutsideTheMenuActsAsThreePoints)
{
    for (int method : {0, 9}) {
        lastPlaneMethod(method);
        after(choose("Plane") + clickModel(-1, 1) + clickModel(2, 1) + clickModel(2, 3));
        const auto planes = planesOf(saved);
        ASSERT_EQ(planes.size(), 1u) << method << "\n" << dumpText();
        const auto [x, y] = clicked(-1, 1);
        expectAt(*planes[0], x, y, 0, "method " + std::to_string(method));
    }
}

TEST_F(PrimitiveJournal, MethodSixSpacesCountPlanesAlongTheLineAndUndoesThemTogether)
{
    document = "write-plane-stations";
    lastPlaneMethod(6);
    const struct {
        const char* count;
        std::vector<double> at;
    } cases[] = {{"1", {-6}}, {"5", {-6, -4, -2, 0, 2}}};
    for (const auto& c : cases) {
        const std::string journal = choose("Plane") + clickModel(-1, -1) + AppJournalEvent(0, 0, kJournalButtonUp, layout.drawing.left + 5, layout.drawing.top + 5) + AppTypedText(c.count) + AppReturnKey();
        after(journal);
        const auto planes = planesOf(saved);
        ASSERT_EQ(planes.size(), c.at.size()) << c.count << "\n" << dumpText();
        for (size_t i = 0; i < planes.size(); ++i) expectAt(*planes[i], c.at[i], -1, 0, c.count);
        after(journal, true);
        EXPECT_TRUE(planesOf(saved).empty()) << c.count << "\n" << dumpText();
    }
}

} // namespace
