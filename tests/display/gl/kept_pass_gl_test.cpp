// The opaque pass kept on the graphics side from frame to frame: a redraw
// with nothing changed draws the same picture without drawing the entities
// again, and every kind of change draws them afresh and shows the change.
#include <GL/gl.h>
#include <dlfcn.h>

#include <functional>
#include <optional>

#include "base/math/dpt3d.h"
#include "display/drawing_outputs.h"
#include "entities/core/colour_table.h"
#include "entities/core/display_changes.h"
#include "entities/core/layers.h"
#include "support/scoped_prefs.h"
#include "window_frame_fixture.h"

// The driver's flush entries, counted on their way: the display library
// is linked into this program, so its calls come here first.
namespace {
int gFlushes = 0;
template <class F> F driverEntry(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }
} // namespace

extern "C" void glFlush()
{
    ++gFlushes;
    static const auto next = driverEntry<void (*)()>("glFlush");
    if (next != nullptr) next();
}

extern "C" void glFinish()
{
    ++gFlushes;
    static const auto next = driverEntry<void (*)()>("glFinish");
    if (next != nullptr) next();
}

namespace frame_testing {
namespace {

int gDraws = 0;

// A line drawn by the entity record itself (its points, pen and flags).
class CountedLine : public EntData {
public:
    CountedLine(Pt3D a, Pt3D b, RGB8 colour)
    {
        m_flags.SetType(ENT_LINE);
        m_flags.pen.SetRGB(colour);
        Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    void Draw(short mode) override
    {
        ++gDraws;
        EntData::Draw(mode);
    }
};


class KeptPassTest : public WindowFrameTest {
protected:
    testing_support::ScopedPrefs ownPrefs;
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rgbTable = new RGBTableClass();
        layers = std::make_unique<LayerClass>(1);
        layerlist = layers.get();
        // Entities take their pens' colours.
        testing_support::plainBackground(ownPrefs.get());
        gDraws = 0;
        line = new CountedLine(Pt3D(100, 150, 0), Pt3D(700, 150, 0), RGB8{255, 0, 0});
        line->m_flags.layerId = 1;
        doc.Insert(line);
        // A blue line that stays, so that a fresh pass always draws.
        doc.Insert(new CountedLine(Pt3D(100, 300, 0), Pt3D(700, 300, 0), RGB8{0, 0, 255}));
    }
    void TearDown() override
    {
        ENT_ResetState();
        layerlist = nullptr;
        layers.reset();
        delete rgbTable;
        rgbTable = nullptr;
        WindowFrameTest::TearDown();
    }
    // Redraws, and says whether the entities were drawn.
    bool redrawDrewEntities(short mode = 3)
    {
        const int before = gDraws;
        view->Repaint(mode, 1, 0, nullptr);
        return gDraws != before;
    }
    void removeLast()
    {
        EntData* e = doc.GetLastData();
        doc.Remove(e);
        delete e;
    }
    std::unique_ptr<LayerClass> layers;
    CountedLine* line = nullptr;
};

TEST_F(KeptPassTest, AnUnchangedRedrawShowsTheSamePictureWithoutDrawingTheEntities)
{
    ASSERT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(redNear(Pt3D(400, 150, 0)));
    const std::vector<uint8_t> picture = windowOf(first)->viewImage();
    EXPECT_FALSE(redrawDrewEntities());
    EXPECT_EQ(windowOf(first)->viewImage(), picture);
    EXPECT_FALSE(redrawDrewEntities());
    EXPECT_EQ(windowOf(first)->viewImage(), picture);
    // The pass still marks what it draws.
    line->m_flags.displayed = 0;
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(line->m_flags.displayed, 1);
}

// A software rasteriser bins the whole frame and rasterises it when the
// frame is read back; a flush in the middle of the frame split it in two,
// and the rasteriser then handed the memory of the frame back to the system
// and took it again, page by page, frame after frame.
TEST_F(KeptPassTest, AKeptRedrawHandsTheFrameToTheRasteriserOnlyWhenItIsRead)
{
    ASSERT_TRUE(redrawDrewEntities());
    const std::vector<uint8_t> picture = windowOf(first)->viewImage();
    gFlushes = 0;
    EXPECT_FALSE(redrawDrewEntities());
    EXPECT_EQ(gFlushes, 0);
    EXPECT_EQ(windowOf(first)->viewImage(), picture);
    // A change found while the kept pass is drawn begins the frame again,
    // over what the kept pass drew, without a flush either.
    line->AccessPts(0)[0].y = line->AccessPts(0)[1].y = 450;
    gFlushes = 0;
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_EQ(gFlushes, 0);
    EXPECT_TRUE(redNear(Pt3D(400, 450, 0)));
    EXPECT_FALSE(redNear(Pt3D(400, 150, 0)));
}

TEST_F(KeptPassTest, EveryKindOfChangeDrawsTheEntitiesAgainAndShowsTheChange)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::optional<Pt3D> redThere; // red after the change
        Pt3D notRedThere;             // not red after it
    };
    const Pt3D onLine(400, 150, 0), elsewhere(400, 450, 0);
    const std::optional<Pt3D> none;
    const Case cases[] = {
        {"an entity added",
         [&] { doc.Insert(new CountedLine(Pt3D(100, 450, 0), Pt3D(700, 450, 0), RGB8{255, 0, 0})); }, elsewhere,
         Pt3D(50, 50, 0)},
        {"an entity removed", [&] { removeLast(); }, onLine, elsewhere},
        {"points moved in place", [&] { line->AccessPts(0)[0].y = line->AccessPts(0)[1].y = 450; }, elsewhere, onLine},
        {"points moved back", [&] { line->SetPts(0, Pt3D(100, 150, 0)), line->SetPts(1, Pt3D(700, 150, 0)); },
         onLine, elsewhere},
        {"the pen's colour", [&] { line->m_flags.pen.SetRGB(RGB8{0, 0, 255}); }, none, onLine},
        {"the pen's colour back", [&] { line->m_flags.pen.SetRGB(RGB8{255, 0, 0}); }, onLine, elsewhere},
        {"hidden", [&] { line->m_flags.shown = 0; }, none, onLine},
        {"shown", [&] { line->m_flags.shown = 1; }, onLine, elsewhere},
        {"its layer hidden", [&] { layers->SetVisible(line->m_flags.layerId, 0); }, none, onLine},
        {"its layer shown", [&] { layers->SetVisible(line->m_flags.layerId, 1); }, onLine, elsewhere},
        {"deleted", [&] { line->m_flags.deleted = 1; }, none, onLine},
        {"undeleted", [&] { line->m_flags.deleted = 0; }, onLine, elsewhere},
        // The window shows y from -300 up: the line lies higher on it, and
        // where it lay shows y = -150.
        {"the view panned", [&] { view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100)); }, onLine,
         Pt3D(400, -150, 0)},
        {"the view back", [&] { view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100)); }, onLine, elsewhere},
    };
    // Not only plain lines: a pan draws afresh too.
    add([] {}, ENT_SOLID);
    ASSERT_TRUE(redrawDrewEntities());
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(redrawDrewEntities()) << c.what;
        if (c.redThere) {
            EXPECT_TRUE(redNear(*c.redThere)) << c.what;
        }
        EXPECT_FALSE(redNear(c.notRedThere)) << c.what;
        // And kept again once nothing changes.
        EXPECT_FALSE(redrawDrewEntities()) << c.what;
        if (c.redThere) {
            EXPECT_TRUE(redNear(*c.redThere)) << c.what;
        }
        EXPECT_FALSE(redNear(c.notRedThere)) << c.what;
    }
}

TEST_F(KeptPassTest, AViewMovedOnEveryFrameIsKeptAgainOnlyOnceItStays)
{
    const Pt3D lows[] = {Pt3D(0, -300, -100), Pt3D(0, 0, -100), Pt3D(0, -300, -100), Pt3D(0, 0, -100)};
    // Not only plain lines, whose pass is replayed wherever the view stands.
    add([] {}, ENT_SOLID);
    ASSERT_TRUE(redrawDrewEntities());
    for (const Pt3D& low : lows) {
        view->UpdateExtents(low, Pt3D(low.x + 800, low.y + 600, 100));
        EXPECT_TRUE(redrawDrewEntities());
        EXPECT_TRUE(redNear(Pt3D(400, 150, 0)));
    }
    // The drag's last frame was not kept: the view's first still frame
    // draws and is kept, and the next one shows it without drawing.
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redrawDrewEntities());
    EXPECT_TRUE(redNear(Pt3D(400, 150, 0)));
}

// A pass of plain lines holds their model points: wherever the view now
// stands, it is drawn again under the view's new matrices, and shows what a
// fresh pass there shows.
TEST_F(KeptPassTest, APassOfPlainLinesIsReplayedWhereverTheViewStandsAsAFreshPassDrawsIt)
{
    const auto freshPicture = [&] {
        VIEW_DropKeptPasses();
        EXPECT_TRUE(redrawDrewEntities());
        return windowOf(first)->viewImage();
    };
    ASSERT_TRUE(redrawDrewEntities());
    // Panned down and sideways, back, and again frame after frame, as in a
    // drag: never drawn, each frame as a fresh one.
    const Pt3D lows[] = {Pt3D(0, -300, -100), Pt3D(-150, -300, -100), Pt3D(0, 0, -100), Pt3D(-150, -300, -100),
                         Pt3D(0, -300, -100)};
    for (const Pt3D& low : lows) {
        view->UpdateExtents(low, Pt3D(low.x + 800, low.y + 600, 100));
        EXPECT_FALSE(redrawDrewEntities()) << low.x << " " << low.y;
        EXPECT_TRUE(redNear(Pt3D(400, 150, 0))) << low.x << " " << low.y;
        const std::vector<uint8_t> replayed = windowOf(first)->viewImage();
        EXPECT_EQ(freshPicture(), replayed) << low.x << " " << low.y;
    }
    // The view turned about its centre (the lines seen from the side of z).
    view->MakeView(1, 0);
    view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
    redrawDrewEntities();
    const std::vector<uint8_t> turned = windowOf(first)->viewImage();
    EXPECT_EQ(freshPicture(), turned);
    view->MakeView(3, 0);
    view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
    // Between moved frames, a change still shows.
    redrawDrewEntities();
    view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
    line->AccessPts(0)[0].y = line->AccessPts(0)[1].y = 450;
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(redNear(Pt3D(400, 450, 0)));
    EXPECT_FALSE(redNear(Pt3D(400, 150, 0)));
    view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
    line->m_flags.deleted = 1;
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redNear(Pt3D(400, 450, 0)));
    line->m_flags.deleted = 0;
    view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
    layers->SetVisible(line->m_flags.layerId, 0);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redNear(Pt3D(400, 450, 0)));
    layers->SetVisible(line->m_flags.layerId, 1);
    view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
    line->m_flags.pen.SetRGB(RGB8{0, 0, 255});
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redNear(Pt3D(400, 450, 0)));
    // The view staying, its pass is kept again (frames drawn afresh one
    // after another while the view moves are not kept: see above).
    const auto settle = [&] {
        redrawDrewEntities();
        redrawDrewEntities();
    };
    settle();
    // A zoom changes the view's scale: drawn afresh, then kept.
    view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(1600, 1200, 100));
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redrawDrewEntities());
    // A pass with a line in a patterned pen, or with anything but plain
    // lines, is drawn afresh when the view moves.
    const std::function<void()> notPlain[] = {
        [&] { line->m_flags.pen.SetLineStyle(1); },
        [&] { doc.Insert(new ScriptedEntity([] {}, ENT_SOLID)); },
    };
    float scale = 2;
    for (const auto& change : notPlain) {
        line->m_flags.pen.SetLineStyle(0);
        change();
        settle();
        ++scale;
        view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800 * scale, 600 * scale, 100));
        ASSERT_TRUE(redrawDrewEntities());
        EXPECT_FALSE(redrawDrewEntities());
        view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800 * scale, 600 * scale - 300, 100));
        EXPECT_TRUE(redrawDrewEntities());
    }
}

// A pass mostly of plain lines with other entities among them: wherever
// the view stands, the lines' pieces are replayed and only the others are
// drawn again, and the frame shows what a fresh pass there shows. The
// other entity here draws where the view stands (a green stroke kept 100
// units over the view's bottom edge), so that a piece of it replayed where
// it was drawn would show; with a point marker it cannot be recorded at
// all, and is drawn every time.
TEST_F(KeptPassTest, APassMostlyOfPlainLinesDrawsOnlyItsOtherEntitiesAgainWhereverTheViewStands)
{
    struct Case {
        const char* what;
        bool marker;
    };
    const Case cases[] = {{"a view-dependent stroke", false}, {"a stroke with a point marker", true}};
    const RGB8 green{0, 200, 0};
    for (const Case& c : cases) {
        VIEW_DropKeptPasses();
        removeLast();
        removeLast();
        int others = 0;
        const auto strokes = [&](float y0) {
            for (int i = 0; i < 300; ++i) {
                const float x = 100 + float(i % 30) * 20, y = y0 + float(i / 30) * 8;
                doc.Insert(new CountedLine(Pt3D(x, y, 0), Pt3D(x + 12, y + 4, 0), RGB8{0, 0, 255}));
            }
        };
        strokes(20);
        doc.Insert(new ScriptedEntity([&, marker = c.marker] {
            ++others;
            SYS_Set3DColor(&green);
            const float y = view->data.viewMin.y + 100;
            const Pt3D ends[2] = {Pt3D(100, y, 0), Pt3D(700, y, 0)};
            SYS_Draw3D(ends, 2);
            if (marker) SYS_DrawPoint3D(3, Pt3D(400, y, 0));
        }));
        strokes(400);
        line = new CountedLine(Pt3D(100, 150, 0), Pt3D(700, 150, 0), RGB8{255, 0, 0});
        doc.Insert(line);
        const auto freshPicture = [&] {
            VIEW_DropKeptPasses();
            EXPECT_TRUE(redrawDrewEntities());
            return windowOf(first)->viewImage();
        };
        ASSERT_TRUE(redrawDrewEntities()) << c.what;
        const Pt3D lows[] = {Pt3D(0, -300, -100), Pt3D(-150, -300, -100), Pt3D(0, 0, -100),
                             Pt3D(-150, -200, -100)};
        for (const Pt3D& low : lows) {
            view->UpdateExtents(low, Pt3D(low.x + 800, low.y + 600, 100));
            const int othersBefore = others;
            EXPECT_FALSE(redrawDrewEntities()) << c.what << " " << low.x << " " << low.y;
            EXPECT_EQ(others, othersBefore + 1) << c.what;
            EXPECT_TRUE(redNear(Pt3D(400, 150, 0))) << c.what;
            EXPECT_TRUE(colourNear(Pt3D(400, low.y + 100, 0), green)) << c.what << " " << low.y;
            const std::vector<uint8_t> drawn = windowOf(first)->viewImage();
            EXPECT_EQ(freshPicture(), drawn) << c.what << " " << low.x << " " << low.y;
        }
        // A line changed between moved frames shows.
        view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
        line->AccessPts(0)[0].y = line->AccessPts(0)[1].y = 250;
        EXPECT_TRUE(redrawDrewEntities()) << c.what;
        EXPECT_TRUE(redNear(Pt3D(400, 250, 0))) << c.what;
        EXPECT_FALSE(redNear(Pt3D(400, 150, 0))) << c.what;
        // The view staying where the last frame had it draws and keeps the
        // pass afresh; the frame after it replays what can be kept.
        view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
        redrawDrewEntities();
        EXPECT_TRUE(redrawDrewEntities()) << c.what;
        const int othersBefore = others;
        EXPECT_FALSE(redrawDrewEntities()) << c.what;
        EXPECT_EQ(others, othersBefore + (c.marker ? 1 : 0)) << c.what;
        EXPECT_EQ(freshPicture(), windowOf(first)->viewImage()) << c.what;
        // Deleting the other entity shows too.
        doc.Remove(doc.GetLastData());
        delete line;
        EntData* other = doc.GetLastData();
        while (other != nullptr && other->m_flags.IsType(ENT_LINE)) {
            doc.Remove(other);
            delete other;
            other = doc.GetLastData();
        }
        ASSERT_NE(other, nullptr);
        doc.Remove(other);
        delete other;
        view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
        EXPECT_TRUE(redrawDrewEntities()) << c.what;
        EXPECT_FALSE(colourNear(Pt3D(400, -200, 0), green)) << c.what;
        view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
        // Two lines again, as the fixture began, for the next case.
        while (doc.GetLastData() != nullptr) {
            EntData* e = doc.GetLastData();
            doc.Remove(e);
            delete e;
        }
        line = new CountedLine(Pt3D(100, 150, 0), Pt3D(700, 150, 0), RGB8{255, 0, 0});
        doc.Insert(line);
        doc.Insert(new CountedLine(Pt3D(100, 300, 0), Pt3D(700, 300, 0), RGB8{0, 0, 255}));
    }
}

TEST_F(KeptPassTest, SelectionLayerColourOptionsAndReportedChangesDrawAfresh)
{
    ASSERT_TRUE(redrawDrewEntities());
    const std::function<void()> changes[] = {
        [&] { line->m_flags.selected = 1; },
        [&] { line->m_flags.selected = 0; },
        [&] { layers->SetColor(line->m_flags.layerId, RGB8{0, 200, 0}); },
        [&] { ENT_NoteDisplayChange(); }, // state the record does not show
        [&] { DSP_OptionHooks().antiAlias = [] { return true; }; },
        [&] { DSP_OptionHooks().antiAlias = nullptr; },
        [&] { ownPrefs->selectGroup->SetSelectColor(RGB8{1, 2, 3}); },
        [&] { line->m_transparent = 1; },
    };
    int i = 0;
    for (const auto& change : changes) {
        change();
        EXPECT_TRUE(redrawDrewEntities()) << "change " << i;
        EXPECT_FALSE(redrawDrewEntities()) << "change " << i;
        ++i;
    }
    // Another render mode is another pass.
    EXPECT_TRUE(redrawDrewEntities(4));
    EXPECT_FALSE(redrawDrewEntities(4));
    EXPECT_TRUE(redrawDrewEntities(3));
}

// A line's picked points show their markers in the select colour, in a
// still frame and a moved one, and the markers go with the picks.
TEST_F(KeptPassTest, APlainLinesPickedPointsShowTheirMarkersAndGoWithThePicks)
{
    const RGB8 green{0, 200, 0};
    ownPrefs->selectGroup->SetSelectColor(green);
    const Pt3D end(100, 150, 0);
    ASSERT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(colourNear(end, green));
    const long ids[] = {0};
    line->SetSelectPIds(1, ids, 1);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(colourNear(end, green));
    view->UpdateExtents(Pt3D(0, -300, -100), Pt3D(800, 300, 100));
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(colourNear(end, green));
    view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(800, 600, 100));
    line->SetSelectPIds(0, nullptr, 1);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(colourNear(end, green));
    EXPECT_TRUE(redNear(Pt3D(400, 150, 0)));
}

TEST_F(KeptPassTest, WhatARecordingCannotKeepIsDrawnEveryTime)
{
    // A point marker, a matrix change: not kept.
    add([] { SYS_DrawPoint3D(3, Pt3D(400, 300, 0)); }, ENT_SOLID);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(redrawDrewEntities());
    removeLast();
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redrawDrewEntities());
    // A group draws its members: never kept.
    auto* group = new ScriptedEntity([] {}, ENT_GROUP);
    doc.Insert(group);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_TRUE(redrawDrewEntities());
}

TEST_F(KeptPassTest, EachWindowKeepsItsOwnPass)
{
    ASSERT_TRUE(redrawDrewEntities());
    const short second = openWindow(300, 80, 400, 300);
    EXPECT_TRUE(redrawDrewEntities());
    EXPECT_FALSE(redrawDrewEntities());
    makeCurrent(first);
    EXPECT_FALSE(redrawDrewEntities());
    EXPECT_TRUE(redNear(Pt3D(400, 150, 0)));
    SYS_destroywindow(second);
    EXPECT_FALSE(redrawDrewEntities());
}

} // namespace
} // namespace frame_testing
