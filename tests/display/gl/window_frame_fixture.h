// A drawing window on an in-memory screen with a document and a top view of
// the box (0, 0) to (800, 600) on its 800 x 600 drawing area (the window is
// 16 pixels wider and taller for its scroll bars), drawn through the OpenGL
// frame of the drawing windows. Entities draw what the tests give them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/gl/box_faces.h"
#include "display/gl/layer_state.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/compositor.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/require.h"
#include "support/temp_home.h"

namespace frame_testing {

inline constexpr int kDrawWidth = 800;
inline constexpr int kDrawHeight = 600;
inline constexpr int kBars = 16;

// An entity whose drawing is a function of the test.
class ScriptedEntity : public EntData {
public:
    explicit ScriptedEntity(std::function<void()> draw, EntType type = ENT_SOLID) : m_draw(std::move(draw))
    {
        m_flags.SetType(type);
    }
    void Draw(short) override { m_draw(); }

private:
    std::function<void()> m_draw;
};

struct DrawingWindowRecord : SysWindowRecord {};

// A screen in memory with a clock of its own, and fresh process state.
class MemoryScreenTest : public ::testing::Test {
protected:
    void openScreen(int width, int height)
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = width;
        options.height = height;
        ASSERT_TRUE(screen.open(options));
        globals = new GlobalClass;
        SYS_InitWindows();
    }
    void closeScreen()
    {
        SYS_InitWindows();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }
    // Closing the windows keeps the render and dialog settings in the
    // settings home: a home of the fixture's own.
    testing_support::TempHome home;
    host::ManualClock clock;
    host::Screen screen;
};

class WindowFrameTest : public MemoryScreenTest {
protected:
    void SetUp() override
    {
        openScreen(1280, 900);
        if (HasFatalFailure()) return;
        SYS_InitWindows();
        ENT_Hooks() = EntHooks{};
        VIEW_Hooks() = ViewHooks{};
        VIEW_Upcalls() = ViewUpcalls{};
        RND_Hooks() = ShadedDisplayHooks{};
        SYS_3DFrameHooks() = FrameHooks{};
        gl_testing::resetDrawingLayerState();
        DSP_InstallDrawingHooks();
        thelist = &doc;
        first = openWindow(20, 40);
        view = makeView();
        if (SYS_3DLibStart(view.get()) == 0) KESTRO_SKIP_UNLESS_REQUIRED("no OpenGL through EGL here");
    }
    void TearDown() override
    {
        SYS_3DLibExit();
        SYS_Set3DWindowClip(-1, 0, 0, 0);
        doc.FreeList(1);
        thelist = nullptr;
        curview = nullptr;
        curDrawView = nullptr;
        for (auto& r : records) SYS_destroywindow(r->id);
        records.clear();
        ENT_Hooks() = EntHooks{};
        PLATFORM_DrawHooks() = PlatformDrawHooks{};
        SYS_3DFrameHooks() = FrameHooks{};
        gl_testing::resetDrawingLayerState();
        closeScreen();
    }

    // A drawing window whose content's top-left corner is at (left, top).
    short openWindow(short left, short top, int width = kDrawWidth + kBars, int height = kDrawHeight + kBars)
    {
        auto rec = std::make_unique<DrawingWindowRecord>();
        rec->kind = kDrawingWindowKind;
        rec->left = left;
        rec->top = top;
        rec->right = static_cast<short>(left + width);
        rec->bottom = static_cast<short>(top + height);
        EXPECT_EQ(SYS_CreateWindow(rec.get()), 1);
        const short id = rec->id;
        records.push_back(std::move(rec));
        SYS_SetCurrentWindow(id, 0);
        globals->curWindowId = id;
        return id;
    }
    static std::unique_ptr<ViewClass> makeView()
    {
        auto v = std::make_unique<ViewClass>();
        v->MakeView(3, 0); // looking down the z axis
        v->SetWinLimits(0, 0, kDrawWidth, kDrawHeight);
        v->UpdateExtents(Pt3D(0, 0, -100), Pt3D(kDrawWidth, kDrawHeight, 100));
        return v;
    }
    WindowRef windowOf(short id)
    {
        long w = 0;
        SYS_GetOSWinId(id, w);
        return reinterpret_cast<WindowRef>(w);
    }
    void makeCurrent(short id)
    {
        SYS_SetCurrentWindow(id, 0);
        globals->curWindowId = id;
    }
    // Adds an entity that draws through the frame.
    void add(std::function<void()> draw, EntType type = ENT_SOLID) { doc.Insert(new ScriptedEntity(std::move(draw), type)); }

    // The window's 3D image at a pixel (red, green, blue).
    RGB8 imagePixel(short id, int x, int y)
    {
        const std::vector<uint8_t>& image = windowOf(id)->viewImage();
        const int width = windowOf(id)->port().width();
        const size_t i = (size_t(y) * width + x) * 4;
        if (image.size() < i + 4) return RGB8{0, 0, 0};
        return RGB8{image[i], image[i + 1], image[i + 2]};
    }
    // What the screen shows of the window's content: the image under its
    // overlay and invert mask.
    std::vector<uint32_t> shown(short id)
    {
        WindowRef w = windowOf(id);
        return host::composeDrawingLayers(w->viewImage(), *w->overlay());
    }
    // The window pixel of a model point.
    void pixelOf(const Pt3D& p, short* x, short* y) { view->ModToWin(p, x, y); }
    static bool isRed(RGB8 c) { return c.red > 200 && c.green < 60 && c.blue < 60; }
    // A one-pixel red line lies on the pixel of its points or next to it.
    bool redNear(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (isRed(imagePixel(first, x + dx, y + dy))) return true;
        return false;
    }
    // A one-pixel line of about that colour lies on the point's pixel or
    // next to it.
    bool colourNear(const Pt3D& p, RGB8 colour)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const RGB8 c = imagePixel(first, x + dx, y + dy);
                if (std::abs(c.red - colour.red) < 60 && std::abs(c.green - colour.green) < 60 &&
                    std::abs(c.blue - colour.blue) < 60)
                    return true;
            }
        return false;
    }

    std::vector<std::unique_ptr<DrawingWindowRecord>> records;
    EntListClass doc;
    std::unique_ptr<ViewClass> view;
    short first = -1;
};

// A red line, drawn by an entity in the 3-D pass.
inline void drawLine(Pt3D a, Pt3D b, RGB8 colour)
{
    SYS_Set3DColor(&colour);
    Pt3D pts[2] = {a, b};
    DSP_DrawLine(2, pts, nullptr, 1);
}

} // namespace frame_testing
