// The window's hidden-line display on a drilled block and a filleted box,
// seen from the same corner in two drawing windows: the left one in mode 7
// (visible lines only), the right one in mode 8 (hidden lines faded).
//   hidden_lines_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "kernel/bodies/test_bodies.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

// A drilled block and, beside it, a filleted box.
void fillDocument()
{
    auto add = [](BODY* body, RGB8 colour) {
        auto* s = new SolidClass();
        GEI_AssignBody(s, body, 0);
        s->m_flags.pen.SetRGB(colour);
        thelist->Insert(s);
    };
    add(test_bodies::drilledBlock(), RGB8{20, 40, 120});
    add(test_bodies::filletedBox(50), RGB8{150, 40, 20});
    curDrawView->MakeView(Pt3D(100, -80, 90), Pt3D(35, 10, 10), Pt3D(0, 0, 1));  // from the right, front and top
    curDrawView->data.SetName("Isometric");
}

void fitModel()
{
    Pt3D c[8];
    for (int i = 0; i < 8; ++i) c[i] = Pt3D(i & 1 ? 70 : 0, i & 2 ? 20 : 0, i & 4 ? 20 : 0);
    curDrawView->ModToView(8, c);
    Pt3D lo = c[0], hi = c[0];
    for (const Pt3D& p : c) {
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const double mx = 0.15 * (hi.x - lo.x), my = 0.15 * (hi.y - lo.y);
    curDrawView->UpdateExtents(Pt3D(lo.x - mx, lo.y - my, lo.z), Pt3D(hi.x + mx, hi.y + my, hi.z));
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("hidden_lines_demo", screen, strings, 1280, 720, "Kestro hidden lines")) return 1;
    demo::installDrawingWindows();
    KERNEL_DrawingUpcalls().fhlHidden = GEI_FHLHidden;

    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_AddDrawing(0);
    fillDocument();
    WINDOW_Tile();

    const short modes[2] = {7, 8};
    int n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind || n >= 2) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        if (curDrawView != nullptr) fitModel();
        RenderOptions->drawMode = static_cast<unsigned char>(modes[n++]);
        w->Update();
        WINDOW_DrawName(w->WindowId);
    }

    const int result = demo::showOrWrite(screen, opts);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
