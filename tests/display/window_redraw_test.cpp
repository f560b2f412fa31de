/*
 * Checks which window and document are current while windows are repainted, and that the former
 * ones are current again afterwards. Tests build drawing windows, palettes and other windows with
 * the fixture, trigger Update, WINDOW_DrawAllWindows or suspend and resume, and then read the
 * Counts that the hooks filled in. SetUp installs those hooks after the base fixture's own set-up,
 * and they reach the running test's Counts through the global gCounts. Later tests follow double
 * clicks and help requests to their receivers and examine pixels of the cleared drawing area.
 */
#include "display/drawing_windows.h"

#include "program_windows_fixture.h"

namespace {

using program_windows::Document;
using program_windows::FakePalette;
using program_windows::ProgramWindowsTest;

// What was current while a view was repainted.
struct Repaint {
    // The pointers are kept for comparing with the documents' own objects and own nothing.
    ViewClass* view;
    EntListClass* entities;
    short window;
};

struct Counts {
    std::vector<Repaint> repaints;
    int promptDraws = 0;
    int qbarDraws = 0;
    int trackballUpdates = 0;
    std::vector<long> windowDoubleClicks;
    std::vector<long> paletteDoubleClicks;
    int toolTipsHidden = 0;
    int promptHelps = 0;
};
// Points at the running test's counts, since hooks without captures cannot reach the fixture. It
// is null between tests, so no hook may fire outside SetUp and TearDown.
Counts* gCounts = nullptr;

class WindowRedrawTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        gCounts = &counts;
        RenderOptions = new RenderClass(false);
        WindowHooks& h = WINDOW_Hooks();
        h.promptExists = [] { return true; };
        h.promptDraw = [] { ++gCounts->promptDraws; };
        h.qbarExists = [] { return true; };
        h.qbarDraw = [](short) { ++gCounts->qbarDraws; };
        h.trackballUpdate = [](short) { ++gCounts->trackballUpdates; };
        globals->inputWinShown[11] = 1;  // the trackball window
        h.hideToolTip = [](short) { ++gCounts->toolTipsHidden; };
        h.promptDoHelp = [](short, short) { ++gCounts->promptHelps; };
        // Every repaint ends by resetting the snap cursor: the spy sees what
        // was current then.
        VIEW_Upcalls().initSnapCursor = [] {
            gCounts->repaints.push_back({curDrawView, thelist, globals->curWindowId});
        };
    }
    void TearDown() override
    {
        gCounts = nullptr;
        ProgramWindowsTest::TearDown();
    }
    Counts counts;
};

TEST_F(WindowRedrawTest, ANonCurrentDrawingWindowIsRepaintedWithItsOwnDocument)
{
    Document first, second;
    qozWindowClass* a = makeDrawing(first, 50, 100, 600, 700);
    qozWindowClass* b = makeDrawing(second, 650, 100, 1200, 700);
    makeCurrent(a);
    ASSERT_EQ(thelist, first.entities.get());

    // a is current while b is updated. The repaint must see b's view, entities and id, which means
    // they are swapped in for the drawing and a's are put back afterwards.
    b->Update();
    ASSERT_EQ(counts.repaints.size(), 1u);
    EXPECT_EQ(counts.repaints[0].view, second.view.get());
    EXPECT_EQ(counts.repaints[0].entities, second.entities.get());
    EXPECT_EQ(counts.repaints[0].window, b->WindowId);
    // The current window and its document are as they were.
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, first.entities.get());
    EXPECT_EQ(curDrawView, first.view.get());
    EXPECT_EQ(layerlist, first.layers.get());

    // Nothing is drawn while no drawing window is current.
    globals->curWindowId = -1;
    b->Update();
    EXPECT_EQ(counts.repaints.size(), 1u);
}

TEST_F(WindowRedrawTest, DrawingAllWindowsLeavesTheDrawingWindowsOutUnlessAsked)
{
    Document doc;
    FakePalette palette;
    qozWindowClass* drawing = makeDrawing(doc, 50, 100, 600, 700);
    makeWindow(kFloatingKind, 700, 100, 800, 300, &palette);
    makeWindow(kTrackballKind, 700, 400, 800, 500);
    makeCurrent(drawing);

    // With 0 the palette, prompt, qbar and trackball are each drawn once and no drawing window is.
    // The call with 1 further down adds the single repaint.
    WINDOW_DrawAllWindows(0);
    EXPECT_TRUE(counts.repaints.empty());
    EXPECT_EQ(palette.displays, 1);
    EXPECT_EQ(counts.promptDraws, 1);
    EXPECT_EQ(counts.qbarDraws, 1);
    EXPECT_EQ(counts.trackballUpdates, 1);

    WINDOW_DrawAllWindows(1);
    EXPECT_EQ(counts.repaints.size(), 1u);
    EXPECT_EQ(globals->curWindowId, drawing->WindowId);
}

TEST_F(WindowRedrawTest, APaletteMarksItsCurrentItemByItsSwitch)
{
    FakePalette palette;
    palette.showsCurrent = true;
    qozWindowClass* w = makeWindow(kFloatingKind, 700, 100, 800, 300, &palette);
    struct Case {
        short item;
        bool envMap;
        uint8_t perspective;
        short on;
    };
    // Item 8 follows useEnvMap and item 9 follows perspectiveMode. The other switch is set the
    // opposite way in those four rows, so reading the wrong one would give the wrong mark. Item 3
    // depends on neither: both are off and it is still marked with 1.
    const Case cases[] = {{8, true, 0, 1}, {8, false, 1, 0}, {9, true, 0, 0}, {9, false, 1, 1}, {3, false, 0, 1}};
    for (const Case& c : cases) {
        palette.marked.clear();
        palette.current = c.item;
        RenderOptions->useEnvMap = c.envMap;
        globals->perspectiveMode = c.perspective;
        w->Update();
        EXPECT_EQ(palette.marked, (std::vector<std::pair<short, short>>{{c.on, c.item}})) << c.item;
    }
    palette.shown = false;
    palette.displays = 0;
    w->Update();
    EXPECT_EQ(palette.displays, 0) << "a hidden palette is not drawn";
}

TEST_F(WindowRedrawTest, ResumingLeavesTheFormerCurrentWindowCurrentWithItsDocument)
{
    Document first, second;
    qozWindowClass* a = makeDrawing(first, 50, 100, 600, 700);
    qozWindowClass* b = makeDrawing(second, 650, 100, 1200, 700);
    makeCurrent(a);

    WINDOW_Suspend();
    EXPECT_EQ(NewOption, 1);
    EXPECT_FALSE(windowptr[StatusWindowId]->visible());
    // Cleared by hand so that the 1 expected at the end must have been set by WINDOW_Resume and is
    // not left over from the suspend.
    NewOption = 0;

    WINDOW_Resume();
    ASSERT_EQ(counts.repaints.size(), 2u);
    EXPECT_EQ(counts.repaints[1].view, second.view.get()) << "each window is repainted with its own view";
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    EXPECT_EQ(thelist, first.entities.get());
    EXPECT_EQ(curDrawView, first.view.get());
    EXPECT_TRUE(windowptr[StatusWindowId]->visible());
    EXPECT_TRUE(windowptr[b->WindowId]->visible());
    EXPECT_EQ(NewOption, 1);
}

TEST_F(WindowRedrawTest, DoubleClicksAndToolTipsGoToWhatTheWindowShows)
{
    // A static local can be used in a lambda without being captured. It is assigned anew on the
    // next line because the initializer runs just once.
    static Counts* counts_ = nullptr;
    counts_ = &counts;
    globals->SetExecuteWinDblClick([](long id) -> short {
        counts_->windowDoubleClicks.push_back(id);
        return 1;
    });
    globals->SetExecutePopDblClick([](long palette) -> short {
        counts_->paletteDoubleClicks.push_back(palette);
        return 1;
    });
    Document doc;
    FakePalette palette;
    qozWindowClass* drawing = makeDrawing(doc, 50, 100, 600, 700);
    qozWindowClass* tools = makeWindow(kTearOffKind, 700, 100, 800, 300, &palette);
    // A first argument of 0 triggers nothing. With 1, the drawing window reports its id and the
    // tool window reports the address of the palette it shows.
    drawing->DoubleClick(0, 5, 5);
    drawing->DoubleClick(1, 5, 5);
    tools->DoubleClick(1, 5, 5);
    EXPECT_EQ(counts.windowDoubleClicks, std::vector<long>({drawing->WindowId}));
    EXPECT_EQ(counts.paletteDoubleClicks, std::vector<long>({reinterpret_cast<long>(&palette)}));

    // Tool tips unless the preference is off; without the preferences they are on.
    WINDOW_Hooks().toolTipsOn = [] { return false; };
    tools->Help(3, 4);
    EXPECT_TRUE(palette.helps.empty());
    WINDOW_Hooks().toolTipsOn = nullptr;
    tools->Help(3, 4);
    EXPECT_EQ(palette.helps, (std::vector<std::pair<short, short>>{{3, 4}}));
    WINDOW_Hooks().toolTipsOn = [] { return true; };
    drawing->Help(3, 4);
    // Over a drawing window, help hides the tool tip and remembers the window in lastHelpWindow.
    EXPECT_EQ(counts.toolTipsHidden, 1);
    EXPECT_EQ(lastHelpWindow, drawing->WindowId);
    gWindows[0]->Help(3, 4); // the prompt bar
    EXPECT_EQ(counts.promptHelps, 1);
}

TEST_F(WindowRedrawTest, TheDrawingAreaIsClearedInsideTheScrollBars)
{
    Document doc;
    qozWindowClass* w = makeDrawing(doc, 50, 100, 650, 500);
    makeCurrent(w);
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    host::Port& port = windowptr[w->WindowId]->port();
    port.setClip(port.bounds());
    port.setForeColor(host::kBlack);
    // Everything is painted black first, so a white pixel can only come from the clearing, and a
    // black one shows a place it left out.
    port.paintRect(port.bounds());
    port.setBackColor(host::kWhite);
    // Masks off the top byte so that only the 24 colour bits are compared.
    auto rgb = [&](int x, int y) { return port.pixel(x, y) & 0xFFFFFFu; };

    WINDOW_ClearAndDrawBorder();
    // Width 601 - 16 and height 401 - 16: the last cleared pixel is (584, 384).
    EXPECT_EQ(rgb(10, 10), 0xFFFFFFu);
    EXPECT_EQ(rgb(584, 384), 0xFFFFFFu);
    // The window is 601 pixels wide, so columns 585 to 600 belong to the scroll bar; 590 lies
    // among them and must stay black.
    EXPECT_EQ(rgb(590, 10), 0x000000u) << "the vertical scroll bar's place";

    // While drawing goes to another device the window must not be touched: after repainting it
    // black, the same call leaves (10, 10) black.
    globals->drawingToOtherDevice = 1;
    port.paintRect(port.bounds());
    WINDOW_ClearAndDrawBorder();
    EXPECT_EQ(rgb(10, 10), 0x000000u);
}

} // namespace
