// The trackball beside a drawing window of two shaded blocks: the free ball
// with the model's axes, or (--zones) the zone buttons with the centre set,
// and below the ball the name strip of the window's view.
//   views4_trackball_demo [--zones] [--png file] [--seconds n]
#include <cstring>

#include "base/globals.h"
#include "commands/palette.h"
#include "display/drawing_windows.h"
#include "display/gl/box_faces.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/core/entity_list.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "ui/picture_resources.h"

namespace {

class Block : public EntData {
public:
    Block(Pt3D lo, Pt3D hi, RGB8 colour) : m_lo(lo), m_hi(hi), m_colour(colour)
    {
        m_flags.SetType(ENT_SOLID);
        // The two opposite corners become the entity's own points. Draw does not read them back
        // but uses m_lo and m_hi.
        Pt3D corners[2] = {lo, hi};
        AssignPts(corners, 2);
    }
    void Draw(short) override
    {
        // Nothing is drawn outside a 3D pass, nor while the repaint mode is 1.
        if (globals->in3DDraw != 0 && RND_RepaintMode() != 1) frame_testing::drawBox(m_lo, m_hi, m_colour, 2);
    }

private:
    Pt3D m_lo, m_hi;
    RGB8 m_colour;
};

} // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    bool zones = false;
    // Once the option has been seen the flag stays set, whatever arguments follow it.
    for (int i = 1; i < argc; ++i) zones = zones || std::strcmp(argv[i], "--zones") == 0;
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("views4_trackball_demo", screen, strings, 1100, 700, "Kestro trackball")) return 1;
    demo::installDrawingWindows();
    RND_InstallRenderOptions();
    PICTRES_InstallHooks();
    WINDOW_Hooks().drawPopupButton = POPUP_DrawButton;

    WINDOW_Init();
    WINDOW_Create(0, 20, 1100, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    thelist->Insert(new Block(Pt3D(0, 0, 0), Pt3D(120, 80, 12), RGB8{90, 140, 200}));
    // This block stands on the first one: its z range starts at 12, where the other ends, and it
    // covers x 0 to 20 over the same 80 units of y.
    thelist->Insert(new Block(Pt3D(0, 0, 12), Pt3D(20, 80, 70), RGB8{205, 140, 70}));
    curDrawView->MakeView(7, 0);
    curDrawView->data.SetName("Isometric");
    SYS_3DLibInit(curDrawView);
    curDrawView->UpdateExtents(Pt3D(-160, -120, -100), Pt3D(160, 120, 100));
    // Filled in with the class of the current drawing window, so this has to come after
    // WINDOW_AddDrawing.
    qozWindowClass* drawing = nullptr;
    WINDOW_CurDrawWinClass(&drawing);
    SYS_movewindow(drawing->WindowId, 10, 60, 0);
    SYS_setwinsize(drawing->WindowId, 800, 560);
    RenderOptions->drawMode = 3;
    drawing->Update();
    WINDOW_DrawName(drawing->WindowId);

    TrackBall = new qozTrackBall;
    globals->ShowInputWin(12, 1);
    WINDOW_SetCurrentWindow(TrackBall->windowId, 2);
    // The drawing window runs from x 10 to 810, so the ball at 860 stands 50 pixels clear of its
    // right side.
    SYS_movewindow(TrackBall->windowId, 860, 80, 0);
    // Mode and centre are set before the Update below, so the first picture already shows the
    // zones.
    if (zones) {
        TrackBall->SetMode(TRACKBALL_MODE_VCR);
        TrackBall->centreSwitch = 1;
    }
    TrackBall->Update(0);

    const int result = demo::showOrWrite(screen, opts);
    // The ball goes only after the picture has been shown or written, and its global is cleared
    // before the 3D library and the demo are shut down.
    delete TrackBall;
    TrackBall = nullptr;
    SYS_3DLibExit();
    demo::finish();
    return result;
}
