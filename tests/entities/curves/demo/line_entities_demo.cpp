// One drawing window, seen from the top, with lines of every sub-kind (a
// polyline, separate segments, a midpoint line showing its points, a
// construction line across the window, a selected line) and points with
// their markers, each drawn by its own entity.
//   line_entities_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/globals.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "base/international_strings.h"
#include "display/drawing_size.h"
#include "display/gl/box_faces.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"

namespace {

// Lines of every sub-kind and points with their markers, drawn by the
// entities themselves; one line selected, one showing its points.
void fillDocument()
{
    Pt3D poly[5] = {{10, 10, 0}, {60, 10, 0}, {60, 40, 0}, {30, 55, 0}, {10, 40, 0}};
    auto* outline = new LineClass(poly, 5);
    outline->Color(RGB8{30, 30, 30});
    thelist->Insert(outline);

    auto* segments = new LineClass();
    segments->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    Pt3D pairs[6] = {{75, 10, 0}, {110, 10, 0}, {75, 20, 0}, {110, 30, 0}, {75, 40, 0}, {110, 40, 0}};
    segments->AssignPts(pairs, 6);
    segments->Color(RGB8{30, 90, 200});
    segments->Regen();
    thelist->Insert(segments);

    auto* middle = new LineClass();
    middle->m_flags.SetSubType(LINE_SUBKIND_MIDPOINT);
    Pt3D ends[2] = {{20, 70, 0}, {100, 62, 0}};
    middle->AssignPts(ends, 2);
    middle->Regen();
    middle->m_flags.displayFlags |= DISPLAY_ShowPoints;
    middle->Color(RGB8{200, 40, 40});
    thelist->Insert(middle);

    LineClass* guide = GetConstructionLine();
    Pt3D through[2] = {{0, 0, 0}, {120, 80, 0}};
    guide->AssignPts(through, 2);
    guide->Regen();
    thelist->Insert(guide);

    auto* picked = new LineClass(Pt3D(15, 20, 0), Pt3D(50, 35, 0));
    picked->m_flags.selected = 1;
    thelist->Insert(picked);

    for (int i = 0; i < 6; ++i) {
        Pt3D at(20 + 15 * i, 48 + (i % 2) * 4, 0);
        CurSymbol = static_cast<unsigned char>(i % 4);
        auto* p = new PointClass(at);
        p->Color(RGB8{20, 140, 60});
        thelist->Insert(p);
    }
    CurSymbol = 0;
    curDrawView->MakeView(3, 0);
    curDrawView->data.SetName("Top");
}

// Fits the drawing into the current view's window.
void fitModel()
{
    demo::fitFlat(Pt3D(0, 0, 0), Pt3D(120, 80, 0), 10);
}

host::Screen* g_screen = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("line_entities_demo", screen, strings, 1280, 720, "Kestro lines and points")) return 1;
    g_screen = &screen;
    demo::installDrawingWindows();

    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    demo::forEachDrawingWindow([](qozWindowClass* w) {
        if (curDrawView != nullptr) fitModel();
        RenderOptions->drawMode = 1;
        w->Update();
        WINDOW_DrawName(w->WindowId);
        return true;
    });

    const int result = demo::showOrWrite(screen, options);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
