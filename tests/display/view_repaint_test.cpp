// The repaint of a view on the 2-D road: which entities draw, in which
// order, through which view, and which passes each render mode takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "entities/core/colour_table.h"
#include "entities/core/layers.h"
#include "view_display_test_support.h"

namespace {

using view_testing::DisplayTest;
using view_testing::DrawnEntity;

class RepaintTest : public DisplayTest {};

TEST_F(RepaintTest, WireframeDrawsEveryVisibleEntityOnceInListOrder)
{
    rgbTable = new RGBTableClass();
    LayerClass layers(1);
    layerlist = &layers;
    layers.SetVisible(1, 0);

    DrawnEntity* first = add();
    add()->m_flags.ownerKind = 1;             // belongs to another entity
    add()->m_flags.layerId = 1;               // on a hidden layer
    add()->m_flags.deleted = 1;
    add()->m_flags.shown = 0;
    add()->m_flags.owningViewId = 7;          // drawn by its drawing view
    DrawnEntity* last = add(ENT_POINT);
    last->m_flags.layerId = 2;

    view->Repaint(1, 1, 0, nullptr);

    EXPECT_EQ(rec.drawn, (std::vector<EntData*>{first, last}));
    EXPECT_EQ(rec.clears, 1) << "one full clear";
    EXPECT_EQ(rec.auxViewPasses, (std::vector<short>{30, 31}));
    EXPECT_TRUE(rec.renderModes.empty());
    layerlist = nullptr;
    delete rgbTable;
    rgbTable = nullptr;
}

TEST_F(RepaintTest, EntitiesDrawThroughTheRepaintedViewWhichIsPutBackAfterwards)
{
    add();
    ViewClass other;
    curview = &other;
    curDrawView = view;
    view->Repaint(1, 1, 0, nullptr);
    ASSERT_EQ(rec.drawnThrough.size(), 1u);
    EXPECT_EQ(rec.drawnThrough[0], view);
    EXPECT_EQ(curview, &other);
}

TEST_F(RepaintTest, EachRenderModeTakesItsRoad)
{
    struct Case {
        short mode, status;
        std::vector<short> rendered, hidden, photo;
        size_t drawn;
        int clears;
    };
    const Case cases[] = {
        {1, 0, {}, {}, {}, 1, 1},
        {12, 0, {}, {}, {}, 1, 1},
        {1, 1, {}, {}, {}, 1, 1},    // the 3-D road's wireframe stays a wireframe
        {5, 0, {2}, {}, {}, 1, 1},   // Phong without the 3-D library, cleared once
        {9, 0, {2}, {}, {}, 1, 1},
        {33, 0, {33}, {}, {}, 0, 1},
        {7, 0, {}, {7}, {}, 1, 1},
        {8, 0, {}, {8}, {}, 1, 1},
        {22, 0, {}, {}, {2}, 0, 0},
        {27, 0, {}, {}, {-1}, 0, 0},
    };
    add();
    for (const Case& c : cases) {
        rec.drawn.clear();
        rec.renderModes.clear();
        rec.hiddenLines.clear();
        rec.photorenders.clear();
        rec.clears = 0;
        view->Repaint(c.mode, 1, c.status, nullptr);
        const std::string what = "mode " + std::to_string(c.mode) + " status " + std::to_string(c.status);
        EXPECT_EQ(rec.renderModes, c.rendered) << what;
        EXPECT_EQ(rec.hiddenLines, c.hidden) << what;
        EXPECT_EQ(rec.photorenders, c.photo) << what;
        EXPECT_EQ(rec.drawn.size(), c.drawn) << what;
        EXPECT_EQ(rec.clears, c.clears) << what;
    }
}

// Until a photorenderer is installed its modes show the smooth shaded
// display (the road of mode 3), not a window left as it was.
TEST_F(RepaintTest, WithoutThePhotorendererItsModesTakeTheShadedRoad)
{
    add();
    VIEW_Upcalls().photorender = nullptr;
    for (short mode : {21, 24, 27}) {
        rec.drawn.clear();
        rec.renderModes.clear();
        rec.clears = 0;
        view->Repaint(mode, 1, 0, nullptr);
        EXPECT_EQ(rec.renderModes, (std::vector<short>{2})) << mode;
        EXPECT_EQ(rec.drawn.size(), 1u) << mode;
        EXPECT_EQ(rec.clears, 1) << mode;
    }
}

TEST_F(RepaintTest, HiddenLineModesLeaveSolidsAndSurfacesToTheHiddenLineComputation)
{
    DrawnEntity* line = add();
    add(ENT_SOLID);
    add(ENT_FREEFORM_SURFACE);
    view->Repaint(7, 1, 0, nullptr);
    EXPECT_EQ(rec.drawn, (std::vector<EntData*>{line}));
    EXPECT_EQ(rec.hiddenLines, (std::vector<short>{7}));
}

TEST_F(RepaintTest, NothingIsDrawnWhileADocumentIsRead)
{
    add();
    globals->repaintEnabled = 0;
    view->Repaint(1, 1, 0, nullptr);
    EXPECT_TRUE(rec.drawn.empty());
    EXPECT_EQ(rec.clears, 0);
}

TEST_F(RepaintTest, ARepaintStartedFromInsideTheDrawingIsIgnored)
{
    class Reentrant : public DrawnEntity {
    public:
        explicit Reentrant(ViewClass* v) : m_view(v) {}
        void Draw(short mode) override
        {
            DrawnEntity::Draw(mode);
            m_view->Repaint(1, 1, 0, nullptr);
        }
        ViewClass* m_view;
    };
    doc.Insert(new Reentrant(view));
    view->Repaint(1, 1, 0, nullptr);
    EXPECT_EQ(rec.drawn.size(), 1u);
}

// The sheet's repaint draws a drawing view's shaded content through the
// drawing view's own view, from inside its own drawing: that repaint runs,
// draws through the own view, and leaves the window as the sheet drew it.
TEST_F(RepaintTest, ADrawingViewsOwnViewRepaintsOverTheSheetFromInsideTheSheetsRepaint)
{
    class ViewContent : public DrawnEntity {
    public:
        explicit ViewContent(ViewClass* own) : m_own(own) {}
        void Draw(short mode) override
        {
            DrawnEntity::Draw(mode);
            ViewClass* own = m_own;
            m_own = nullptr;
            if (own != nullptr) VIEW_RepaintOverSheet(own, 5, nullptr);
        }
        ViewClass* m_own;
    };
    ViewClass own;
    own.data = view->data;
    own.data.inDrawingView = 1;
    globals->gl3DAvailable = 0;
    curDrawView = view;
    doc.Insert(new ViewContent(&own));
    view->Repaint(1, 1, 0, nullptr);
    EXPECT_EQ(rec.drawnThrough, (std::vector<ViewClass*>{view, &own})) << "the sheet's pass, then the view's";
    EXPECT_EQ(rec.renderModes, (std::vector<short>{2})) << "the view's shaded pass";
    EXPECT_EQ(rec.clears, 1) << "only the sheet clears the window";
    EXPECT_EQ(curview, view);
}

TEST_F(RepaintTest, TheDecorationsFollowThePreferences)
{
    decorations(false, false);
    view->Repaint(1, 1, 0, nullptr);
    EXPECT_TRUE(rec.lines.empty());
    decorations(true, false);
    view->Repaint(1, 1, 0, nullptr);
    EXPECT_FALSE(rec.lines.empty()) << "the axes";
    rec.lines.clear();
    decorations(true, false);
    view->Repaint(22, 1, 0, nullptr);
    EXPECT_FALSE(rec.lines.empty()) << "a photorender shows the triad when the axes are on";
}

// The sun's compass shows over the wireframe of the 2-D road while the sun
// is on, as over a shaded display, and not while it is off.
TEST_F(RepaintTest, TheSunCompassShowsOverTheDefaultWireframeWhileTheSunIsOn)
{
    static bool sunOn = false;
    VIEW_Upcalls().sunCompass = [] { return sunOn; };
    decorations(false, false);
    for (const short mode : {short(1), short(16)}) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (on ? " sun on" : " sun off"));
            sunOn = on;
            rec.lines.clear();
            view->Repaint(mode, 1, 0, nullptr);
            // The compass's letters N, E, S and W: strokes of 4, 7, 6 and 5 points.
            std::vector<size_t> strokes;
            for (const auto& l : rec.lines) strokes.push_back(l.size());
            const bool compass = std::find(strokes.begin(), strokes.end(), 7u) != strokes.end() &&
                                 std::find(strokes.begin(), strokes.end(), 6u) != strokes.end();
            EXPECT_EQ(compass, on);
        }
    }
    VIEW_Upcalls().sunCompass = nullptr;
}

} // namespace
