// The base display of entities, against a display that records its calls.
#include "entities/core/entity_display.h"

#include <string>
#include <vector>

#include "support/scoped_prefs.h"

#include "entity_test_support.h"

using namespace entity_testing;

namespace {

struct Recorded {
    std::vector<long> lines;  // point count of each line drawn
    std::vector<short> markers;
    std::vector<std::vector<short>> invalidated;
    std::vector<short> invalidatedWindows;
    std::vector<short> penModes;
    std::vector<short> penWidths;
    std::vector<RGB8> colours;
    int constructionLines = 0;
    int ends = 0;
    int snapUpdates = 0;
    int listsDeleted = 0;
    short renderMode = 1;
};
Recorded* g_rec = nullptr;

class EntityDisplayTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        g_rec = &m_rec;
        EntHooks& h = ENT_Hooks();
        h.drawLine = [](long n, Pt3D*, kxLineFont*, short) { g_rec->lines.push_back(n); };
        h.drawConstructionLine = [](Pt3D*, short, short, short) { ++g_rec->constructionLines; };
        h.drawMarker = [](Pt3D*, short mode) { g_rec->markers.push_back(mode); };
        h.invalidRect = [](short window, short l, short t, short r, short b) {
            g_rec->invalidatedWindows.push_back(window);
            g_rec->invalidated.push_back({l, t, r, b});
        };
        h.penDrawMode = [](short mode, short width, short) {
            g_rec->penModes.push_back(mode);
            g_rec->penWidths.push_back(width);
        };
        h.setRGBColor = [](const RGB8& c) { g_rec->colours.push_back(c); };
        h.setColor = [](short index) { g_rec->colours.push_back(index == 0 ? RGB8() : (RGB8{1, 1, 1})); };
        h.renderMode = [] { return g_rec->renderMode; };
        h.widthToPixelWidth = [](double w) { return static_cast<short>(w < 0 ? -w * 100 : w * 100); };
        h.drawEnds = [](EntData*, short) { ++g_rec->ends; };
        h.snapUpdateEntity = [](EntData*) { ++g_rec->snapUpdates; };
        h.deleteList = [](EntData*) { ++g_rec->listsDeleted; };
        // Selected objects drawn with end markers, not the highlight colour,
        // until the select mode is turned on below.
        m_prefs->prefsData.selectMode = 0;
        m_prefs->selectGroup->SelectSize = 2;
        m_prefs->selectGroup->SelectColor = (RGB8{0, 200, 0});
        testing_support::plainBackground(m_prefs.get());
        globals = new GlobalClass();
        layerlist = &m_layers;
    }

    // A line with two points whose window box is (10, 20)-(30, 70).
    static void boxed(EntData& e)
    {
        const Pt3D ends[] = {Pt3D(10, 20, 0), Pt3D(30, 70, 0)};
        e.AssignPts(ends, 2);
        e.CalcExtents(17);
    }

    testing_support::ScopedPrefs m_prefs;
    Recorded m_rec;
    LayerClass m_layers;
};

TEST_F(EntityDisplayTest, RegenRebuildsTheCaches)
{
    TestCurve e;
    e.m_flags.regenDue = 1;
    boxed(e);
    EXPECT_EQ(e.Regen(), 1);
    EXPECT_EQ(e.m_flags.regenDue, 0);
    EXPECT_EQ(m_rec.snapUpdates, 1);
    EXPECT_EQ(m_rec.listsDeleted, 1);
    ASSERT_NE(e.Extents(), nullptr);
    EXPECT_EQ(e.Extents()->winMaxY, 70);
}

TEST_F(EntityDisplayTest, AFreshStoreDrawsASelectedLineInRedOnePixelWider)
{
    // A store as a first start has it: select mode on, red, weight 1.
    testing_support::ScopedPrefs fresh;
    ASSERT_TRUE(PREFS_SelectMode());
    TestCurve e;
    e.m_flags.pen.SetRGB((RGB8{9, 9, 9}));
    boxed(e);
    e.Draw(1);
    ASSERT_FALSE(m_rec.penWidths.empty());
    const short plain = m_rec.penWidths[0];
    m_rec = Recorded{};
    e.m_flags.selected = 1;
    e.Draw(10);
    ASSERT_FALSE(m_rec.colours.empty());
    EXPECT_EQ(m_rec.colours[0], (RGB8{255, 0, 0}));
    EXPECT_EQ(m_rec.penWidths[0], plain + 1);
    EXPECT_EQ(m_rec.ends, 0) << "no end markers while the select mode is on";
}

TEST_F(EntityDisplayTest, DrawingModesChooseColourAndPen)
{
    struct Case {
        short mode;
        bool selected;
        short penMode;
        short width;
        RGB8 colour;
    };
    const Case cases[] = {
        {1, false, 1, 1, (RGB8{9, 9, 9})},      {1, true, 1, 3, (RGB8{9, 9, 9})},
        {10, false, 1, 3, (RGB8{9, 9, 9})},     {0, false, 0, 1, (RGB8{255, 255, 255})},
        {4, false, 0, 1, (RGB8{255, 255, 255})}, {2, false, 2, 1, (RGB8{9, 9, 9})},
        {-2, false, -2, 1, (RGB8{9, 9, 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.selected ? " selected" : ""));
        m_rec = Recorded{};
        TestCurve e;
        e.m_flags.pen.SetRGB((RGB8{9, 9, 9}));
        e.m_flags.selected = c.selected ? 1 : 0;
        boxed(e);
        e.Draw(c.mode);
        ASSERT_FALSE(m_rec.penModes.empty());
        EXPECT_EQ(m_rec.penModes[0], c.penMode);
        EXPECT_EQ(m_rec.penWidths[0], c.width);
        ASSERT_FALSE(m_rec.colours.empty());
        EXPECT_EQ(m_rec.colours[0], c.colour);
    }
    // With the select mode on, selected entities take the select colour.
    m_prefs->prefsData.selectMode = 1;
    m_rec = Recorded{};
    TestCurve e;
    boxed(e);
    e.Draw(10);
    EXPECT_EQ(m_rec.colours[0], (RGB8{0, 200, 0}));
    EXPECT_EQ(m_rec.ends, 0) << "end markers only while the select mode is 0";
}

TEST_F(EntityDisplayTest, LayerColourAndPrintingWhite)
{
    m_layers.SetColor(3, (RGB8{0, 0, 180}));
    TestCurve e;
    e.m_flags.layerId = 3;
    boxed(e);
    e.Draw(1);
    EXPECT_EQ(m_rec.colours[0], (RGB8{0, 0, 180}));

    m_rec = Recorded{};
    globals->printing = 1;
    TestCurve white;
    white.m_flags.layerId = 1;
    white.m_flags.pen.SetRGB((RGB8{255, 255, 255}));
    ENTU_SetColor(&white, 1, nullptr);
    EXPECT_EQ(m_rec.colours[0], RGB8()) << "white is printed black";
}

TEST_F(EntityDisplayTest, DisplayPointsDrawAsPolylinesOrPairs)
{
    std::vector<Pt3D> points(6, Pt3D(1, 2, 3));
    TestEntity polyline(ENT_POLYGON);
    polyline.AssignDPts(points.data(), 1, 6);
    polyline.Draw(1);
    EXPECT_EQ(m_rec.lines, (std::vector<long>{6}));

    m_rec.lines.clear();
    TestEntity segments(ENT_POLYGON);
    segments.AssignDPts(points.data(), 2, 5);
    segments.Draw(1);
    EXPECT_EQ(m_rec.lines, (std::vector<long>{2, 2})) << "complete pairs only";

    // More display points than the scratch buffer holds: pair by pair.
    m_rec.lines.clear();
    ENT_State().scratchPoints.resize(4);
    polyline.Draw(1);
    EXPECT_EQ(m_rec.lines, (std::vector<long>(5, 2)));
}

TEST_F(EntityDisplayTest, LinesWithoutDisplayPointsDrawTheirDefiningPoints)
{
    TestCurve construction;
    construction.m_flags.subType = 3;
    construction.m_flags.selected = 1;
    boxed(construction);
    construction.Draw(1);
    EXPECT_EQ(m_rec.constructionLines, 1);
    EXPECT_EQ(m_rec.ends, 0) << "a construction line shows no end markers";
    EXPECT_TRUE(m_rec.lines.empty());

    TestCurve pairs;
    pairs.m_flags.subType = 2;
    std::vector<Pt3D> four(4, Pt3D());
    pairs.AssignPts(four.data(), 4);
    pairs.Draw(1);
    EXPECT_EQ(m_rec.lines, (std::vector<long>{2, 2}));

    m_rec.lines.clear();
    TestCurve plain;
    plain.AssignPts(four.data(), 4);
    plain.m_flags.displayFlags = DISPLAY_ShowPoints;
    plain.Draw(1);
    EXPECT_EQ(m_rec.lines, (std::vector<long>{4}));
    EXPECT_EQ(m_rec.markers.size(), 4u) << "the points are marked";
}

TEST_F(EntityDisplayTest, ShadedModesInvalidateInsteadOfDrawingShadedEntities)
{
    m_rec.renderMode = 5;
    TestEntity solid(ENT_SOLID);
    boxed(solid);
    solid.DrawAllWindows(1);
    ASSERT_EQ(m_rec.invalidated.size(), 1u);
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{0, 0, -1, -1})) << "the whole window";
    EXPECT_TRUE(m_rec.lines.empty());
    EXPECT_EQ(solid.m_flags.displayed, 1);

    m_rec = Recorded{};
    m_rec.renderMode = 5;
    solid.DrawAllWindows(20);
    EXPECT_TRUE(m_rec.invalidated.empty());
    EXPECT_FALSE(m_rec.lines.empty()) << "mode 20 draws even in shaded modes";
}

// An erase is a repaint of the current drawing window to come: without
// it, what the entity showed (its end markers among it) stays on screen.
TEST_F(EntityDisplayTest, ErasingInvalidatesInTheCurrentDrawingWindow)
{
    globals->curWindowId = 3;
    TestCurve e;
    boxed(e);
    e.DrawAllWindows(0);
    m_rec.renderMode = 5;
    e.EraseExtents();
    EXPECT_EQ(m_rec.invalidatedWindows, (std::vector<short>{3, 3}));
    EXPECT_TRUE(m_rec.lines.empty());
}

TEST_F(EntityDisplayTest, ErasingInvalidatesTheGrownWindowBox)
{
    TestCurve e;
    boxed(e);
    e.DrawAllWindows(5);
    ASSERT_EQ(m_rec.invalidated.size(), 1u);
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{5, 15, 35, 75})) << "a margin of 5";

    // A text 50 pixels high with a 1-pixel pen: 5 + 50 / 5 on each side.
    m_rec.invalidated.clear();
    TestEntity text(ENT_TEXT);
    boxed(text);
    text.EraseExtents();
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{0, 5, 45, 85}));

    // Shown arrows grow the box by their pixel sizes.
    m_rec.invalidated.clear();
    e.m_flags.pen.ShowArrowEnd(1);
    e.EraseExtents();
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{0, 0, 85, 125}));

    // With the curvature shown, the whole view.
    m_rec.invalidated.clear();
    ENT_Hooks().viewWindowRect = [](short* l, short* t, short* r, short* b) {
        *l = 0;
        *t = 0;
        *r = 640;
        *b = 480;
        return true;
    };
    e.m_flags.displayFlags = DISPLAY_ShowCurvature;
    e.DrawAllWindows(0);
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{0, 0, 640, 480}));
}

TEST_F(EntityDisplayTest, ExtentsAndCursorSelection)
{
    TestCurve e;
    EXPECT_EQ(e.Extents(), nullptr);
    boxed(e);
    EXPECT_EQ(e.CursorSelect(8, 20, 5), 1) << "up to two pixels outside";
    EXPECT_EQ(e.CursorSelect(7, 20, 5), 0);
    EXPECT_EQ(e.CursorSelect(30, 72, 5), 1);

    TestCurve empty;
    empty.CalcExtents(4);
    ASSERT_NE(empty.Extents(), nullptr);
    EXPECT_EQ(empty.Extents()->viewMin.x, 1e12) << "an empty model box empties the view box";
}

// What each way of asking for the extents keeps and makes again, through a
// view mapping that moves boxes 100 along x and one that writes nothing (as
// without a current view): a kept box is the one the block held, a fresh
// block's view box stays empty, the window box follows the view box.
TEST_F(EntityDisplayTest, ExtentsKeepAndRemakeTheirBoxesByTheWayAsked)
{
    EntHooks& h = ENT_Hooks();
    const auto moved = [](const Pt3D& lo, const Pt3D& hi, Pt3D* vlo, Pt3D* vhi) {
        *vlo = Pt3D(lo.x + 100, lo.y, lo.z);
        *vhi = Pt3D(hi.x + 100, hi.y, hi.z);
    };
    const auto nothing = [](const Pt3D&, const Pt3D&, Pt3D*, Pt3D*) {};
    h.boxViewExtents = moved;
    TestCurve e;
    boxed(e);
    ASSERT_NE(e.Extents(), nullptr);
    EXPECT_EQ(e.Extents()->viewMin.x, 110);
    EXPECT_EQ(e.Extents()->winMinX, 110);

    // The model box kept (4) though the points moved; the view box made
    // again from it, or kept when the mapping writes nothing.
    const Pt3D far[] = {Pt3D(500, 20, 0), Pt3D(600, 70, 0)};
    e.AssignPts(far, 2);
    h.boxViewExtents = nothing;
    e.CalcExtents(4);
    EXPECT_EQ(e.Extents()->modelMin.x, 10);
    EXPECT_EQ(e.Extents()->viewMin.x, 110) << "nothing written: the held view box stays";
    EXPECT_EQ(e.Extents()->winMaxX, 130);
    h.boxViewExtents = moved;
    e.CalcExtents(8);
    EXPECT_EQ(e.Extents()->viewMax.x, 130) << "both boxes kept";
    e.CalcExtents(17);
    EXPECT_EQ(e.Extents()->modelMin.x, 500);
    EXPECT_EQ(e.Extents()->viewMin.x, 600);
    EXPECT_EQ(e.Extents()->winMaxX, 700);

    // A block made now, under a mapping that writes nothing.
    h.boxViewExtents = nothing;
    TestCurve fresh;
    boxed(fresh);
    ASSERT_NE(fresh.Extents(), nullptr);
    EXPECT_EQ(fresh.Extents()->modelMax.y, 70);
    EXPECT_EQ(fresh.Extents()->viewMin.x, 1e12);
    EXPECT_EQ(fresh.Extents()->viewMax.x, -1e12);
}

// A thread that makes extents beside others notes a new model box in its
// ENT_ExtentsAside and leaves the flag in globals to its caller; an inner
// one, and the thread's extents after the outer one ends, go as before.
TEST_F(EntityDisplayTest, ExtentsMadeAsideNoteTheirNewBoxInsteadOfFlaggingGlobals)
{
    TestCurve e;
    globals->extentsChanged = 0;
    {
        ENT_ExtentsAside aside;
        ENT_ExtentsAside inner;
        boxed(e);
        EXPECT_TRUE(aside.Changed());
        EXPECT_FALSE(inner.Changed()) << "an inner one does nothing";
        EXPECT_EQ(globals->extentsChanged, 0);
        ASSERT_NE(e.Extents(), nullptr);
        EXPECT_EQ(e.Extents()->modelMax.y, 70);
    }
    {
        ENT_ExtentsAside aside;
        e.CalcExtents(8);
        EXPECT_FALSE(aside.Changed()) << "the model box was kept";
    }
    e.CalcExtents(17);
    EXPECT_EQ(globals->extentsChanged, 1);
}

TEST_F(EntityDisplayTest, SelectedPartsAreMarkedInFrontAndErasedByTheirRectangles)
{
    ENT_Hooks().modToWin = [](const Pt3D& p, short* h, short* v) {
        *h = static_cast<short>(p.x);
        *v = static_cast<short>(p.y);
    };
    TestCurve e;
    boxed(e);
    e.AddSelectPId(1, 1);
    e.AddSelectPId(5, 1);  // names no point: no marker
    ENTU_DrawSelectMarkers(&e, 10);
    EXPECT_EQ(m_rec.markers, (std::vector<short>{10}));
    ENTU_DrawSelectMarkers(&e, 0);
    ASSERT_EQ(m_rec.invalidated.size(), 1u);
    EXPECT_EQ(m_rec.invalidated[0], (std::vector<short>{26, 66, 34, 74}));
    ENTU_DrawSelectMarkers(&e, -10);
    EXPECT_EQ(m_rec.markers.size(), 1u);
}

TEST_F(EntityDisplayTest, HiliteMarksTheScratchPointOrAllPoints)
{
    EntListClass list;
    thelist = &list;
    TestCurve e;
    boxed(e);
    e.m_flags.scratchMark = 1;
    e.Hilite(1, 10);
    e.Hilite(3, 10);
    e.Hilite(4, 1);
    e.Hilite(9, 1);
    EXPECT_EQ(m_rec.markers, (std::vector<short>{10, 2, 1, 1}));
    thelist = nullptr;
}

TEST_F(EntityDisplayTest, ClipPlanesAreSavedAndRestored)
{
    static std::vector<int> enabled;
    enabled = {1, 0, 1};
    ENT_Hooks().maxClipPlanes = [] { return 3; };
    ENT_Hooks().clipPlaneIsEnabled = [](int i) { return enabled[i] != 0; };
    ENT_Hooks().enableClipPlane = [](int i) { enabled[i] = 1; };
    ENT_Hooks().disableClipPlane = [](int i) { enabled[i] = 0; };
    ENT_Hooks().clipPlaneForSelectedOnly = [](EntData*, int* plane) {
        *plane = 2;
        return true;
    };
    EntListClass list;
    thelist = &list;
    auto* clip = new TestEntity(ENT_SURFACE, 10);
    list.Insert(clip);
    TestCurve e;
    e.backup_restore(true);
    e.AnalyseCPforSO();
    EXPECT_EQ(enabled[2], 0) << "an unselected entity is not cut";
    e.backup_restore(false);
    EXPECT_EQ(enabled, (std::vector<int>{1, 0, 1}));
    thelist = nullptr;
}

}  // namespace
