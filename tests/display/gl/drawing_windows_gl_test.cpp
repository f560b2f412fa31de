/*
 * Opens two drawing windows in a memory screen, gives each a coloured block in its own entity
 * list, and checks that redrawing one leaves the other's image and the current document alone. The
 * fixture installs the hooks and the two fixed windows before any drawing is opened. The test then
 * works through the globals that name the current document, view and window, and judges the result
 * by counting coloured pixels in each window's image.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "window_frame_fixture.h"
#include "support/require.h"

namespace frame_testing {
namespace {

// Two drawing windows opened as the user opens them, each with its own
// document, redrawn shaded through OpenGL.
class DrawingWindowsGLTest : public MemoryScreenTest {
protected:
    void SetUp() override
    {
        openScreen(1280, 800);
        // A fatal assertion inside openScreen only leaves that function, so the failure has to be
        // checked here to stop the set-up.
        if (HasFatalFailure()) return;
        WINDOW_Init();
        ENT_Hooks() = EntHooks{};
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        WINDOW_Hooks() = WindowHooks{};
        WINDOW_Hooks().promptExists = [] { return true; };
        SYS_3DFrameHooks() = FrameHooks{};
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        WINDOW_InstallHooks();
        RenderOptions = new RenderClass;
        ASSERT_EQ(WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId), 1);
        ASSERT_EQ(WINDOW_Create(0, 758, 1280, 800, kStatusKind, nullptr, &StatusWindowId), 1);
    }
    // Runs even after a failed set-up. The hook tables are global, so they are emptied here to
    // keep this test's functions from reaching the next one.
    void TearDown() override
    {
        SYS_3DLibExit();
        WINDOW_Quit();
        WINDOW_CleanUp();
        WINDOW_Hooks() = WindowHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        VIEW_Hooks() = ViewHooks{};
        ENT_Hooks() = EntHooks{};
        delete RenderOptions;
        RenderOptions = nullptr;
        closeScreen();
    }
    // A new drawing holding one block of the colour, seen from the top.
    qozWindowClass* openDrawing(short fullArea, RGB8 colour)
    {
        WINDOW_AddDrawing(fullArea);
        qozWindowClass* w = nullptr;
        if (WINDOW_CurDrawWinClass(&w) == 0) return nullptr;
        // The colour is captured by value because the entity is drawn on later updates, after this
        // call has returned.
        thelist->Insert(new ScriptedEntity([colour] { drawBox(Pt3D(20, 20, -10), Pt3D(80, 80, 10), colour); }));
        curDrawView->MakeView(3, 0);
        curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 100, 50));
        w->UpdateWindowPtrs();
        return w;
    }
    // Pixels of the window's 3D image near the colour.
    int pixelsOf(qozWindowClass* w, RGB8 colour)
    {
        long ref = 0;
        SYS_GetOSWinId(w->WindowId, ref);
        const std::vector<uint8_t>& image = reinterpret_cast<WindowRef>(ref)->viewImage();
        int n = 0;
        for (size_t i = 0; i + 3 < image.size(); i += 4) {
            // A channel must be zero exactly where the colour's is, so shading may darken a face:
            // for red 220,0,0 a pixel 150,0,0 counts, 150,5,0 does not, and 50,0,0 is too dark.
            const bool hue = (image[i] > 0) == (colour.red > 0) && (image[i + 1] > 0) == (colour.green > 0) &&
                             (image[i + 2] > 0) == (colour.blue > 0) && image[i] + image[i + 1] + image[i + 2] > 60;
            const bool white = image[i] > 240 && image[i + 1] > 240 && image[i + 2] > 240;
            n += hue && !white ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DrawingWindowsGLTest, EachWindowIsDrawnWithItsOwnDocumentAndTheCurrentOneStaysCurrent)
{
    const RGB8 red{220, 0, 0}, blue{0, 0, 220};
    qozWindowClass* a = openDrawing(1, red);
    ASSERT_NE(a, nullptr);
    // The library is started on the current view, so a drawing has to be open first.
    if (SYS_3DLibStart(curDrawView) == 0) KESTRO_SKIP_UNLESS_REQUIRED("no OpenGL through EGL here");
    EntListClass* documentA = thelist;
    qozWindowClass* b = openDrawing(0, blue);
    ASSERT_NE(b, nullptr);
    EntListClass* documentB = thelist;
    ASSERT_NE(documentA, documentB);
    EXPECT_EQ(globals->curWindowId, b->WindowId);

    RenderOptions->drawMode = 3;
    a->Update(); // not the current window: drawn with its own document
    EXPECT_EQ(thelist, documentB);
    EXPECT_EQ(globals->curWindowId, b->WindowId);
    b->Update();
    // Both images are read after both updates, so the second redraw spilling into the first window
    // would show here.
    EXPECT_GT(pixelsOf(a, red), 1000);
    EXPECT_EQ(pixelsOf(a, blue), 0);
    EXPECT_GT(pixelsOf(b, blue), 1000);
    EXPECT_EQ(pixelsOf(b, red), 0);

    // Activating the first window brings its document back.
    a->UpdateGlobalPtrs(1);
    EXPECT_EQ(thelist, documentA);
    EXPECT_EQ(globals->curWindowId, a->WindowId);
    // One context for each window: redrawing and activating added none.
    EXPECT_EQ(SYS_3DContextCount(), 2);
}

} // namespace
} // namespace frame_testing
