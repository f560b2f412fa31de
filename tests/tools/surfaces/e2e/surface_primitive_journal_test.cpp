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
    // The Window menu's item shows the surface palette; a later tool of the
    // same journal is chosen on the palette already shown.
    std::string choose(const char* tool, bool shown = false) const
    {
        const AppSubPaletteItem* item = layout.find(tool);
        EXPECT_NE(item, nullptr) << tool;
        if (item == nullptr) return "";
        return (shown ? "" : AppMenuChoice(kWindowMenu, kSurfacesItem)) + AppSubPaletteChoice(layout.items.at(0), *item);
    }
    // The model point a click lands on (the pixel's centre, on z = 0).
    std::pair<double, double> clicked(double x, double y) const
    {
        const auto [h, v] = modelPixelOf(layout.drawing, x, y);
        return layout.drawing.model(h, v);
    }
    std::string clickModel(double x, double y) const
    {
        const auto [h, v] = modelPixelOf(layout.drawing, x, y);
        return AppClickAt(layout.drawing.left + h, layout.drawing.top + v);
    }
    // The two points of a primitive.
    std::string dragModel(double x1, double y1, double x2, double y2) const
    {
        return modelDrag(layout.drawing, x1, y1, x2, y2);
    }
    // Keys typed with the pointer over the drawing go to the QuickBar (a
    // tab, typed as its character, moves to the next field). A
    // tool with a preview polls the pointer after each rest the event loop
    // takes, and a poll takes the journal's next record whatever it is: the
    // rest that ends a gesture and the one here make a pair, the second
    // going to the poll, so that the keys reach the event loop.
    std::string typed(const std::string& text) const
    {
        const AppDrawingLayout& d = layout.drawing;
        std::string j = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200);
        for (char c : text) j += AppJournalEvent(kKeyDown, static_cast<unsigned char>(c));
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

// The bar holds the last plane's location; Tab goes from one coordinate to
// the next, so 0, 0 and 5 move that plane to height 5 above the origin. A
// played journal has 0 and 9 as the layer keys, so a 0 typed over the
// drawing steps the layer unless a field has the focus: the first Tab
// gives it to X.
TEST_F(PrimitiveJournal, MethodThreePlacesAPlaneThroughEachClickAndATypedPointMovesTheLastInOneStep)
{
    lastPlaneMethod(3);
    const std::string journal =
        choose("Plane") + clickModel(-1, 1) + clickModel(2, 1.5) + typed("\t0\t0\t5");
    const auto [x0, y0] = clicked(-1, 1);
    const auto [x1, y1] = clicked(2, 1.5);
    after(journal);
    auto planes = planesOf(saved);
    ASSERT_EQ(planes.size(), 2u) << dumpText();
    expectAt(*planes[0], x0, y0, 0, "first click");
    expectAt(*planes[1], 0, 0, 5, "the typed point moves the last plane");
    after(journal, true);
    planes = planesOf(saved);
    ASSERT_EQ(planes.size(), 2u) << dumpText();
    expectAt(*planes[0], x0, y0, 0, "the first stays");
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


// The primitives' parts as the helper dumps them: edge curves, covers,
// skins, revolves, instances and groups.
struct Parts {
    size_t curves = 0, covers = 0, skins = 0, revolves = 0, instances = 0, groups = 0, others = 0;
    double coverArea = 0, skinArea = 0, revolveArea = 0;
    std::vector<std::array<double, 3>> revolveAxis;
};
Parts partsOf(const std::vector<AppDumpedEntity>& saved)
{
    Parts p;
    for (const AppDumpedEntity& e : saved) {
        const size_t at = e.surface.find(" area ");
        const double area = at == std::string::npos ? 0 : std::stod(e.surface.substr(at + 6));
        if (e.kind == "10 5" || e.kind == "9 1") ++p.curves;
        else if (e.kind == "15 14") ++p.covers, p.coverArea += area;
        else if (e.kind == "15 13") ++p.skins, p.skinArea += area;
        else if (e.kind == "15 12") ++p.revolves, p.revolveArea += area, p.revolveAxis = e.points;
        else if (e.kind == "15 22") ++p.instances;
        else if (e.kind == "22 0") ++p.groups;
        else ++p.others;
    }
    return p;
}

double distance(std::pair<double, double> a, std::pair<double, double> b)
{
    return std::hypot(a.first - b.first, a.second - b.second);
}

TEST_F(PrimitiveJournal, ACylinderDraggedIsTwoCurvesThreeSurfacesThreeInstancesAndAGroupUndoneInOneStep)
{
    const std::string journal = choose("Surf Cylinder") + dragModel(-4, 0, 1, 0);
    const double h = distance(clicked(-4, 0), clicked(1, 0));
    const Parts p = partsOf(after(journal));
    EXPECT_EQ(p.curves, 2u) << dumpText();
    EXPECT_EQ(p.covers, 2u) << dumpText();
    EXPECT_EQ(p.skins, 1u) << dumpText();
    EXPECT_EQ(p.instances, 3u) << dumpText();
    EXPECT_EQ(p.groups, 1u) << dumpText();
    EXPECT_EQ(p.others, 0u) << "no temporary solid is saved\n" << dumpText();
    EXPECT_NEAR(p.skinArea, 2 * M_PI * h, 1e-6);
    EXPECT_NEAR(p.coverArea, 2 * M_PI, 1e-6);
    EXPECT_TRUE(after(journal, true).empty()) << dumpText();
}

// The diameter is the cylinder's current field: 0 changes nothing, 4
// rebuilds the one cylinder with radius 2.
TEST_F(PrimitiveJournal, TypedDiametersRebuildTheOneCylinder)
{
    const double h = distance(clicked(-4, 0), clicked(1, 0));
    const struct {
        const char* typed;
        double radius;
    } cases[] = {{"4", 2}, {"0", 1}};
    for (const auto& c : cases) {
        const Parts p = partsOf(after(choose("Surf Cylinder") + dragModel(-4, 0, 1, 0) + typed(c.typed)));
        EXPECT_EQ(p.groups, 1u) << c.typed << "\n" << dumpText();
        EXPECT_EQ(p.skins, 1u) << c.typed << "\n" << dumpText();
        EXPECT_EQ(p.others, 0u) << c.typed << "\n" << dumpText();
        EXPECT_NEAR(p.skinArea, 2 * M_PI * c.radius * h, 1e-6) << c.typed << "\n" << dumpText();
        EXPECT_NEAR(p.coverArea, 2 * M_PI * c.radius * c.radius, 1e-6) << c.typed;
    }
}

// A plane placed between the cylinder and the typed diameter stays, and so
// does the cylinder: the tool chosen again offers a new cylinder on its
// QuickBar, which the typed diameter builds in a command of its own, and
// one undo takes back that one alone.
TEST_F(PrimitiveJournal, AValueTypedAfterAnotherCommandLeavesThatCommandInPlace)
{
    lastPlaneMethod(3);
    const std::string journal = choose("Surf Cylinder") + dragModel(-4, 0, 1, 0) + choose("Plane", true) +
                                clickModel(-1, 3) + choose("Surf Cylinder", true) + typed("4");
    const double h = distance(clicked(-4, 0), clicked(1, 0));
    after(journal);
    EXPECT_EQ(planesOf(saved).size(), 1u) << dumpText();
    Parts p = partsOf(saved);
    EXPECT_EQ(p.groups, 2u) << dumpText();
    EXPECT_NEAR(p.skinArea, 2 * M_PI * h + 2 * M_PI * 2 * h, 1e-6) << dumpText();
    after(journal, true);
    EXPECT_EQ(planesOf(saved).size(), 1u) << dumpText();
    p = partsOf(saved);
    EXPECT_EQ(p.groups, 1u) << dumpText();
    EXPECT_NEAR(p.skinArea, 2 * M_PI * h, 1e-6) << dumpText();
}

// The length is the block's current field and the width the next: a
// length of -3 builds a block 3 long (the width staying 1), each cap 3 by
// 1 and each side as long as the drag; a Tab then takes a width of 2.
TEST_F(PrimitiveJournal, ANegativeBlockLengthBuildsItsSizeAndATabReachesTheWidth)
{
    const double h = distance(clicked(-4, 0), clicked(1, 0));
    const struct {
        const char* typed;
        double length, width;
    } cases[] = {{"-3", 3, 1}, {"-3\t2", 3, 2}};
    for (const auto& c : cases) {
        const Parts p = partsOf(after(choose("Surf Block") + dragModel(-4, 0, 1, 0) + typed(c.typed)));
        EXPECT_EQ(p.groups, 1u) << c.typed << "\n" << dumpText();
        EXPECT_EQ(p.curves, 8u) << c.typed << "\n" << dumpText();
        EXPECT_EQ(p.others, 0u) << c.typed << "\n" << dumpText();
        EXPECT_NEAR(p.coverArea, 2 * c.length * c.width, 1e-6) << c.typed << "\n" << dumpText();
        EXPECT_NEAR(p.skinArea, 2 * (c.length + c.width) * h, 1e-6) << c.typed << "\n" << dumpText();
    }
}

TEST_F(PrimitiveJournal, ThePyramidIsABaseCoverAndASkinPerSide)
{
    const Parts p = partsOf(after(choose("Surf Pyramid") + dragModel(-4, 0, 1, 0)));
    EXPECT_EQ(p.groups, 1u) << dumpText();
    EXPECT_EQ(p.others, 0u) << dumpText();
    EXPECT_GE(p.skins, 3u) << dumpText();
    EXPECT_EQ(p.instances, p.covers + p.skins) << dumpText();
}

TEST_F(PrimitiveJournal, TheSphereIsARevolvedHalfCircleOfItsRadiusAboutAnAxisAcrossThePick)
{
    const Parts p = partsOf(after(choose("Surf Sphere") + dragModel(-3, 0, -1, 0)));
    const double r = distance(clicked(-3, 0), clicked(-1, 0));
    ASSERT_EQ(p.revolves, 1u) << dumpText();
    EXPECT_NEAR(p.revolveArea, 4 * M_PI * r * r, 1e-6);
    // The axis runs across the picked (x) direction.
    ASSERT_GE(p.revolveAxis.size(), 2u) << dumpText();
    EXPECT_NEAR(p.revolveAxis[0][0], p.revolveAxis[1][0], 1e-6) << dumpText();
    EXPECT_NEAR(std::fabs(p.revolveAxis[0][1] - p.revolveAxis[1][1]), 2 * r, 1e-6) << dumpText();
}

// Escape ends the cylinder tool rather than starting it over, and leaves
// nothing pending: the line tool chosen next draws its line.
TEST_F(PrimitiveJournal, EscapeEndsTheToolAndTheNextToolChosenRuns)
{
    const AppDrawingLayout& d = layout.drawing;
    const std::string escape = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                               AppJournalEvent(kKeyDown, 27 | (0x35 << 8));
    const auto [h, v] = d.items.at(1);
    const std::string lineTool = AppClickAt(h, v) + clickModel(-2, 3) + clickModel(2, 4);
    after(choose("Surf Cylinder") + dragModel(-4, 0, 1, 0) + escape + lineTool);
    EXPECT_EQ(partsOf(saved).groups, 1u) << dumpText();
    const auto lines = ofKind(saved, "9 1");
    ASSERT_EQ(lines.size(), 1u) << dumpText();
    ASSERT_EQ(lines[0]->points.size(), 2u) << dumpText();
    const auto [x0, y0] = clicked(-2, 3);
    const auto [x1, y1] = clicked(2, 4);
    expectAt(*lines[0], x0, y0, 0, "the line's start");
    EXPECT_NEAR(lines[0]->points[1][0], x1, 1e-6);
    EXPECT_NEAR(lines[0]->points[1][1], y1, 1e-6);
}

} // namespace
