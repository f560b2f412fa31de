// The surface editing tools through the running program: journals choose a
// tool of the features, utilities or local palette, click the sheet and the
// line of a document the helper wrote, type into the QuickBar, then save and
// quit; the saved document is read back entity by entity. The same journal
// followed by one undo saves the document as it was written.
#include <algorithm>
#include <cmath>

#include "surface_journal_support.h"

using namespace surface_journal;

namespace {

constexpr long kEditMenu = 130, kUndo = 1;
constexpr long kKeyDown = 22222, kShift = 0x0200;
constexpr int kFeaturesItem = 2, kUtilitiesItem = 3, kLocalItem = 4;
// The sheet over x and y from -2 to 2 at z = 0 between its two rails, the
// line through it from (-3, -1, -1) to (3, 1, 1) and the line across it at
// x = 0.5.
constexpr const char* kDocument = "write-surface-edit";
constexpr size_t kWritten = 5;

std::pair<long, long> pixelOf(const AppDrawingLayout& d, double x, double y)
{
    return {std::lround((x - d.x0) * 100.0 / (d.x100 - d.x0)), std::lround((y - d.y0) * 100.0 / (d.y100 - d.y0))};
}

class SurfaceEditJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = surfaceLayoutOf(user);
        ASSERT_TRUE(layout.drawing.mapped);
    }
    // The Window menu's item shows the surface palette; a later tool of the
    // same journal is chosen on the palette already shown.
    std::string choose(int paletteItem, const char* tool, bool shown = false) const
    {
        const AppSubPaletteItem* item = layout.find(tool);
        EXPECT_NE(item, nullptr) << tool;
        if (item == nullptr || layout.items.count(paletteItem) == 0) return "";
        return (shown ? "" : AppMenuChoice(kWindowMenu, kSurfacesItem)) +
               AppSubPaletteChoice(layout.items.at(paletteItem), *item);
    }
    std::string clickModel(double x, double y) const
    {
        const auto [h, v] = pixelOf(layout.drawing, x, y);
        return AppClickAt(layout.drawing.left + h, layout.drawing.top + v);
    }
    std::string typedIntoBar(const std::string& text) const
    {
        const AppDrawingLayout& d = layout.drawing;
        std::string j = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                        AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
        for (char c : text) j += AppJournalEvent(kKeyDown, static_cast<unsigned char>(c));
        return j + AppReturnKey();
    }
    // The document saved after the journal; the first menu choice after
    // the tool ends it.
    const std::vector<AppDumpedEntity>& after(const std::string& journal)
    {
        saved = savedAfter(user, journal + AppMenuChoice(kFileMenu, kSave), document);
        return saved;
    }
    // The same journal and one undo save what the helper wrote.
    void expectOneUndoCommand(const std::string& journal)
    {
        const auto& undone = after(journal + AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kEditMenu, kUndo));
        EXPECT_EQ(undone.size(), written) << dumpText();
    }
    std::vector<const AppDumpedEntity*> surfacesOfKind(int kind) const
    {
        std::vector<const AppDumpedEntity*> out;
        for (const AppDumpedEntity& e : saved) {
            if (e.surface.empty()) continue;
            std::istringstream in(e.surface);
            int sub = -1;
            in >> sub;
            if (sub == kind) out.push_back(&e);
        }
        return out;
    }
    std::vector<const AppDumpedEntity*> ofType(const std::string& type) const
    {
        std::vector<const AppDumpedEntity*> out;
        for (const AppDumpedEntity& e : saved)
            if (e.kind.rfind(type + " ", 0) == 0) out.push_back(&e);
        return out;
    }
    static double areaOf(const AppDumpedEntity& e)
    {
        const size_t at = e.surface.find(" area ");
        return at == std::string::npos ? -1 : std::stod(e.surface.substr(at + 6));
    }
    static std::vector<double> rOf(const AppDumpedEntity& e)
    {
        std::vector<double> r;
        std::istringstream in(e.surface);
        std::string word;
        while (in >> word)
            if (word == "R") {
                double v = 0;
                for (int i = 0; i < 7 && in >> v; ++i) r.push_back(v);
                break;
            }
        return r;
    }
    std::string dumpText() const
    {
        std::string out;
        for (const AppDumpedEntity& e : saved) out += e.kind + " " + e.surface + "\n";
        return out;
    }

    const char* document = kDocument;
    size_t written = kWritten;
    AppUser user;
    SurfaceLayout layout;
    std::vector<AppDumpedEntity> saved;
};

TEST_F(SurfaceEditJournal, TheCurveSurfaceToolMarksWhereTheLineCrossesTheSheet)
{
    const std::string journal =
        choose(kUtilitiesItem, "Curve/Surf Intersect") + clickModel(-2.7, -0.9) + clickModel(1, 2);
    after(journal);
    const auto holders = surfacesOfKind(53);
    ASSERT_EQ(holders.size(), 1u) << dumpText();
    const auto points = ofType("8");
    ASSERT_EQ(points.size(), 1u) << dumpText();
    ASSERT_EQ(points[0]->points.size(), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(points[0]->points[0][static_cast<size_t>(k)], 0, 1e-6) << k;
    EXPECT_EQ(saved.size(), kWritten + 2);
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceEditJournal, AnOffsetOfTheSheetTakesTheTypedDistance)
{
    const std::string journal = choose(kFeaturesItem, "Offset") + clickModel(1, 2) + typedIntoBar("1");
    after(journal);
    const auto offsets = surfacesOfKind(223);
    ASSERT_EQ(offsets.size(), 1u) << dumpText();
    const std::vector<double> r = rOf(*offsets[0]);
    ASSERT_FALSE(r.empty()) << offsets[0]->surface;
    EXPECT_NEAR(r[0], 1, 1e-9);
    EXPECT_NEAR(areaOf(*offsets[0]), 16, 1e-6) << "a flat sheet's offset keeps its area";
    EXPECT_EQ(saved.size(), kWritten + 1);
}

TEST_F(SurfaceEditJournal, ElevatingTheSheetReplacesItInOneCommand)
{
    const std::string journal = choose(kLocalItem, "Elevate Surface") + clickModel(1, 2);
    after(journal);
    const auto plain = surfacesOfKind(225);
    ASSERT_EQ(plain.size(), 1u) << dumpText();
    EXPECT_NEAR(areaOf(*plain[0]), 16, 1e-6) << "the same shape";
    EXPECT_TRUE(surfacesOfKind(11).empty()) << "the ruled sheet is deleted\n" << dumpText();
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceEditJournal, TrimmingTheSheetByTheLineAcrossItGivesTwoPiecesUnderOneHolder)
{
    const std::string journal = choose(kUtilitiesItem, "Trim") + clickModel(1, 2) + clickModel(0.5, 2.7);
    after(journal);
    ASSERT_EQ(surfacesOfKind(55).size(), 1u) << dumpText();
    const auto pieces = surfacesOfKind(225);
    ASSERT_EQ(pieces.size(), 2u) << dumpText();
    std::vector<double> areas = {areaOf(*pieces[0]), areaOf(*pieces[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 6, 1e-6);
    EXPECT_NEAR(areas[1], 10, 1e-6);
    EXPECT_EQ(surfacesOfKind(11).size(), 1u) << "the sheet stays, derived";
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceEditJournal, ADraftFromTheSheetsEdgeKeepsTheEdgeId)
{
    const std::string journal = choose(kFeaturesItem, "Draft") + typedIntoBar("10") + clickModel(1, 2);
    after(journal);
    const auto drafts = surfacesOfKind(27);
    ASSERT_EQ(drafts.size(), 1u) << dumpText();
    const std::vector<double> r = rOf(*drafts[0]);
    ASSERT_GE(r.size(), 6u) << drafts[0]->surface;
    EXPECT_NE(r[4], 0) << "the edge id";
    EXPECT_EQ(r[5], 0) << "no face";
    EXPECT_GT(areaOf(*drafts[0]), 0);
    expectOneUndoCommand(journal);
}

// The knot and rebuild tools each replace the sheet by a plain surface of
// its shape in one command; the rebuilt net is fitted to it.
TEST_F(SurfaceEditJournal, TheKnotAndRebuildToolsReplaceTheSheetInOneCommand)
{
    const struct {
        const char* tool;
        std::string answers;
        double tolerance;
    } cases[] = {
        {"Add Knot Surface", "", 1e-6},
        // A key sent right after the click goes to the pick; the second
        // Return answers the note of the deviation found.
        {"Rebuild Surface", AppReturnKey() + AppReturnKey(), 1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const std::string journal = choose(kLocalItem, c.tool) + clickModel(1, 2) + c.answers;
        after(journal);
        const auto plain = surfacesOfKind(225);
        ASSERT_EQ(plain.size(), 1u) << dumpText();
        EXPECT_NEAR(areaOf(*plain[0]), 16, c.tolerance) << "the same shape";
        EXPECT_TRUE(surfacesOfKind(11).empty()) << dumpText();
        EXPECT_EQ(saved.size(), kWritten);
        expectOneUndoCommand(journal);
    }
}

TEST_F(SurfaceEditJournal, TheLineProjectedOntoTheSheetLiesOnIt)
{
    // Equal direction points project by the least distance.
    const std::string journal = choose(kUtilitiesItem, "Project") + clickModel(-2.7, -0.9) + clickModel(1, 2) +
                                clickModel(-1.5, 1.5) + clickModel(-1.5, 1.5);
    after(journal);
    ASSERT_EQ(surfacesOfKind(50).size(), 1u) << dumpText();
    ASSERT_EQ(saved.size(), kWritten + 2) << dumpText();
    const AppDumpedEntity& projected = saved.back();
    ASSERT_FALSE(projected.points.empty()) << dumpText();
    for (const auto& p : projected.points) EXPECT_NEAR(p[2], 0, 1e-6) << projected.kind;
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceEditJournal, JoiningTheSheetWithItselfMakesNothing)
{
    after(choose(kUtilitiesItem, "Join") + clickModel(1, 2) + clickModel(1, 2));
    EXPECT_TRUE(surfacesOfKind(66).empty()) << dumpText();
    EXPECT_EQ(saved.size(), kWritten) << dumpText();
}

// The pieces of a flat sheet lie on a plane, whose net is the piece's own
// rectangle: the untrimmed piece keeps its area and leaves the holder.
TEST_F(SurfaceEditJournal, UntrimmingATrimmedPieceReplacesItByAPlainSurfaceInOneCommand)
{
    const std::string trim = choose(kUtilitiesItem, "Trim") + clickModel(1, 2) + clickModel(0.5, 2.7);
    const std::string journal = trim + choose(kLocalItem, "Untrim Surface", true) + clickModel(1.5, 2);
    // The dump's "parents" words up to "faces".
    const auto parentsOf = [](const AppDumpedEntity& e) {
        std::istringstream in(e.surface);
        std::string word, parents;
        while (in >> word && word != "parents") {}
        while (in >> word && word != "faces") parents += word + " ";
        return parents;
    };
    after(journal);
    ASSERT_EQ(saved.size(), kWritten + 3) << dumpText();
    const auto plain = surfacesOfKind(225);
    ASSERT_EQ(plain.size(), 2u) << dumpText();
    const AppDumpedEntity* untrimmed = parentsOf(*plain[0]).empty() ? plain[0] : plain[1];
    const AppDumpedEntity* kept = untrimmed == plain[0] ? plain[1] : plain[0];
    EXPECT_TRUE(parentsOf(*untrimmed).empty()) << dumpText();
    EXPECT_FALSE(parentsOf(*kept).empty()) << "the other piece stays under the holder";
    EXPECT_NEAR(areaOf(*untrimmed), 6, 1e-6);
    EXPECT_NEAR(areaOf(*kept), 10, 1e-6);
    // One undo brings the piece back under its holder.
    after(journal + AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kEditMenu, kUndo));
    ASSERT_EQ(saved.size(), kWritten + 3) << dumpText();
    for (const AppDumpedEntity* piece : surfacesOfKind(225)) EXPECT_FALSE(parentsOf(*piece).empty()) << dumpText();
}

// The cut: the document of the editing journals with a plane after it
// that meets the sheet along x = -1 (seen from above, its square spans x
// from -1.71 to -0.29, y from -1 to 1).
class SurfaceCutJournal : public SurfaceEditJournal {
protected:
    SurfaceCutJournal()
    {
        document = "write-surface-cut";
        written = kWritten + 1;
    }
};

TEST_F(SurfaceCutJournal, ThePlaneCutsTheSheetInALineOnBoth)
{
    const std::string journal = choose(kUtilitiesItem, "Cut") + clickModel(-1, 0.5) + clickModel(1, 1);
    after(journal);
    ASSERT_EQ(surfacesOfKind(52).size(), 1u) << "one holder for the one object cut\n" << dumpText();
    ASSERT_GT(saved.size(), written + 1) << dumpText();
    // The section made after the holder lies on the plane and the sheet.
    size_t points = 0;
    for (size_t i = written + 1; i < saved.size(); ++i)
        for (const auto& p : saved[i].points) {
            EXPECT_NEAR(p[0], -1, 1e-6) << saved[i].kind;
            EXPECT_NEAR(p[2], 0, 1e-6) << saved[i].kind;
            ++points;
        }
    EXPECT_GT(points, 0u) << dumpText();
    expectOneUndoCommand(journal);
}

// The join: the six faces of a block of side 2 as six sheets, all taken by
// one drag around them in the top view (x and y from -1.5 to 3).
class SurfaceBoxJoinJournal : public SurfaceEditJournal {
protected:
    SurfaceBoxJoinJournal()
    {
        document = "write-box-faces";
        written = 6;
    }
    // One drag around the faces, which takes them all.
    std::string dragModel(double x1, double y1, double x2, double y2) const
    {
        return modelDrag(layout.drawing, x1, y1, x2, y2);
    }
    static double volumeOf(const AppDumpedEntity& e)
    {
        const size_t at = e.surface.find(" volume ");
        return at == std::string::npos ? -1 : std::stod(e.surface.substr(at + 8));
    }
};

TEST_F(SurfaceBoxJoinJournal, TheSixFacesJoinIntoOneClosedBodyOfTheBlocksVolume)
{
    // The alert that the joined body is closed is answered with Return.
    const std::string journal = choose(kUtilitiesItem, "Join") + dragModel(-1.5, 3, 3, -1.5) + AppReturnKey();
    after(journal);
    const auto joined = surfacesOfKind(66);
    ASSERT_EQ(joined.size(), 1u) << dumpText();
    EXPECT_EQ(saved.size(), written + 1) << dumpText();
    EXPECT_NE(joined[0]->surface.find(" faces 6 "), std::string::npos) << joined[0]->surface;
    EXPECT_NE(joined[0]->surface.find(" closed 1 "), std::string::npos) << joined[0]->surface;
    EXPECT_NEAR(volumeOf(*joined[0]), 8, 1e-6);
    EXPECT_NEAR(areaOf(*joined[0]), 24, 1e-6);
    // The six faces are its parents.
    std::istringstream in(joined[0]->surface);
    std::string word;
    while (in >> word && word != "parents") {}
    int parents = 0;
    while (in >> word && word != "faces") ++parents;
    EXPECT_EQ(parents, 6) << joined[0]->surface;
    expectOneUndoCommand(journal);
}

// The tangent cover: the document of the editing journals with three lines
// after it that close a rectangle on the sheet's edge y = 2 (x from -2 to
// 2, y from 2 to 5).
class SurfaceCoverJournal : public SurfaceEditJournal {
protected:
    SurfaceCoverJournal()
    {
        document = "write-surface-cover";
        written = kWritten + 3;
    }
    std::string shiftClickModel(double x, double y) const
    {
        const AppDrawingLayout& d = layout.drawing;
        const auto [ph, pv] = pixelOf(d, x, y);
        const long h = d.left + ph, v = d.top + pv;
        return AppJournalEvent(0, 0, kJournalButtonUp | kShift, h, v) +
               AppJournalEvent(kJournalMouseDown, 0, kShift, h, v) +
               AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kShift, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp | kShift, h + 1, v + 1);
    }
    // Shift let go with the pointer at rest: the pick ends with what Shift
    // added.
    std::string releaseShift() const
    {
        const AppDrawingLayout& d = layout.drawing;
        return AppJournalEvent(0, 0, kJournalButtonUp, d.left + 5, d.top + 5) +
               AppJournalEvent(0, 0, kJournalButtonUp, d.left + 6, d.top + 5);
    }
};

TEST_F(SurfaceCoverJournal, TheSheetsEdgeAndThreeLinesAreCoveredByOnePatch)
{
    const std::string journal = choose(kFeaturesItem, "Tangent Cover") + shiftClickModel(-1, 2) +
                                shiftClickModel(2, 3.5) + shiftClickModel(0, 5) + shiftClickModel(-2, 3.5) +
                                releaseShift();
    after(journal);
    const auto covers = surfacesOfKind(63);
    ASSERT_EQ(covers.size(), 1u) << dumpText();
    EXPECT_NEAR(areaOf(*covers[0]), 12, 1e-3) << "the rectangle's area";
    const std::vector<double> r = rOf(*covers[0]);
    ASSERT_GE(r.size(), 6u);
    EXPECT_NE(r[0], 0) << "the sheet's edge id";
    EXPECT_EQ(r[5], 10) << "the curves per direction";
    expectOneUndoCommand(journal);
}

// The journals between sheets: the flat sheet A (x and y from -2 to 2 at
// z = 0), the slanted one crossing it along x = 1 (seen from above beside
// it beyond x = 2), the flat one beyond its edge y = 2 (y from 4 to 8 at
// z = 2) and the one overlapping its corner (x from -4 to -1, y from 1 to
// 3), each after its two rails; then the bicubic patches over x from -9 to
// -7 and from -6.6 to -4.6 (y from -1 to 1); then the floor (x from -9 to
// -6) and the slope rising from its edge to x = -4.5, over y from 2 to 5,
// with their rails.
class SurfaceSheetsJournal : public SurfaceEditJournal {
protected:
    SurfaceSheetsJournal()
    {
        document = "write-surface-sheets";
        written = 20;
    }
    // A point of A clear of the other sheets and their edges.
    std::string clickSheet() const { return clickModel(-0.5, 1); }
};

TEST_F(SurfaceSheetsJournal, TwoSheetsIntersectInALineOnBoth)
{
    const std::string journal = choose(kUtilitiesItem, "Surf/Surf Intersect") + clickSheet() + clickModel(3, 0);
    after(journal);
    ASSERT_EQ(surfacesOfKind(51).size(), 1u) << dumpText();
    ASSERT_GT(saved.size(), written + 1) << dumpText();
    // The curves made after the holder lie on x = 1, z = 0.
    size_t points = 0;
    for (size_t i = written + 1; i < saved.size(); ++i)
        for (const auto& p : saved[i].points) {
            EXPECT_NEAR(p[0], 1, 1e-6) << saved[i].kind;
            EXPECT_NEAR(p[2], 0, 1e-6) << saved[i].kind;
            ++points;
        }
    EXPECT_GT(points, 0u) << dumpText();
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceSheetsJournal, ABlendJoinsTheEdgesOfTwoSheets)
{
    const std::string journal = choose(kFeaturesItem, "Blend") + clickModel(-0.5, 2) + clickModel(-0.5, 4);
    after(journal);
    const auto blends = surfacesOfKind(25);
    ASSERT_EQ(blends.size(), 1u) << dumpText();
    const std::vector<double> r = rOf(*blends[0]);
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0], 1) << "the bulge both ways";
    EXPECT_EQ(r[1], 1);
    EXPECT_GT(areaOf(*blends[0]), 8) << "at least as long as the edges and as far as their gap";
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceSheetsJournal, AFilletRoundsTheFloorIntoTheSlope)
{
    const std::string journal = choose(kFeaturesItem, "Fillet") + clickModel(-7.5, 3.5) + clickModel(-5.2, 3.5);
    after(journal);
    const auto fillets = surfacesOfKind(30);
    ASSERT_EQ(fillets.size(), 1u) << dumpText();
    const std::vector<double> r = rOf(*fillets[0]);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], 0.5) << "the fillet radius";
    // An eighth of a round of radius 0.5 (the sheets meet at 135 degrees)
    // along the 3 units of their edge.
    EXPECT_NEAR(areaOf(*fillets[0]), 3 * 0.5 * M_PI / 4, 1e-3);
    EXPECT_EQ(saved.size(), written + 1);
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceSheetsJournal, MatchingAPatchsEdgeToTheOtherPatchMakesAMatchSurface)
{
    // The second patch's edge x = -6.6, then the first patch.
    const std::string journal = choose(kLocalItem, "Match Surface") + clickModel(-6.6, 0) + clickModel(-8, 0.5);
    after(journal);
    const auto matched = surfacesOfKind(62);
    ASSERT_EQ(matched.size(), 1u) << dumpText();
    EXPECT_GT(areaOf(*matched[0]), 4) << "the patch reaches the other's edge";
    EXPECT_EQ(saved.size(), written + 1);
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceSheetsJournal, SubtractingTheOverlappingSheetCutsItsCornerAway)
{
    const std::string journal = choose(kUtilitiesItem, "2DBoolean") + clickSheet() + clickModel(-3, 2.5);
    after(journal);
    const auto results = surfacesOfKind(34);
    ASSERT_EQ(results.size(), 1u) << dumpText();
    EXPECT_NEAR(areaOf(*results[0]), 15, 1e-6) << "the unit square they share is taken away";
    expectOneUndoCommand(journal);
}

TEST_F(SurfaceSheetsJournal, TheRaisedPatchSeenFromItsSideHasASilhouette)
{
    // The patch, then the eye and the point looked at, both on z = 0.
    const std::string journal = choose(kUtilitiesItem, "Silhouette Curve") + clickModel(-8.3, 0.3) +
                                clickModel(-8, -2.3) + clickModel(-8, 0);
    after(journal);
    ASSERT_GT(saved.size(), written) << dumpText();
    for (size_t i = written; i < saved.size(); ++i) EXPECT_EQ(saved[i].kind.rfind("17 ", 0), 0u) << "a curve";
    expectOneUndoCommand(journal);
}

} // namespace
