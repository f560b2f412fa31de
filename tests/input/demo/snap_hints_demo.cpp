// One drawing window with two lines and a circle, and the drafting
// assistant's hints over it: two alignments from wake-up points crossing at
// the pointer, with their dotted lines, diamonds and texts, a circle-centre
// marker, and an end point on a face. Every second the hints are erased and
// the next set drawn, in exclusive-or over the drawing.
//   snap_hints_demo [--png file] [--seconds n]
// --png writes the composed screen with the alignment hints and ends.
#include <cstdio>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/window_hooks.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/snap_engine.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

// The alignment hints: two wake-up points whose 0 and 90 degree lines
// cross under the pointer.
void alignmentHints(SCData& sc)
{
    sc.InitCursor(1);
    sc.AddWakeUpPoint(Pt3D(20, 40, 0), nullptr);
    sc.AddWakeUpPoint(Pt3D(50, 15, 0), nullptr);
    short x = 0, y = 0;
    curDrawView->ModToWin(Pt3D(50, 40, 0), &x, &y);
    x = static_cast<short>(x + 3);
    sc.curSnap.point = Pt3D(50, 40.3, 0);
    sc.CheckAlignments(x, y, nullptr);
    curDrawView->ModToWin(sc.curSnap.point, &sc.curSnap.winX, &sc.curSnap.winY);
    sc.AddCircleWakeUps(Pt3D(60, 45, 0));
    sc.Draw(1);
}

// An end point on a face.
void endPointHints(SCData& sc)
{
    sc.InitCursor(1);
    sc.curSnap.point = Pt3D(90, 10, 0);
    sc.curSnap.kind = SK_EndPoint;
    sc.curSnap.onFace = 1;
    curDrawView->ModToWin(sc.curSnap.point, &sc.curSnap.winX, &sc.curSnap.winY);
    sc.Draw(1);
    sc.curSnap.onFace = 0;
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("snap_hints_demo", screen, strings, 1280, 720, "Kestro snap hints")) return 1;
    demo::installDrawingWindows();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    thelist->Insert(new LineClass(Pt3D(10, 10, 0), Pt3D(90, 10, 0)));
    thelist->Insert(new LineClass(Pt3D(10, 10, 0), Pt3D(10, 70, 0)));
    thelist->Insert(new CircleClass(Pt3D(60, 45, 0), 15));
    SYS_3DLibInit(curDrawView);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return 1;
    curDrawView->MakeView(3, 0);
    curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
    RenderOptions->drawMode = 1;
    w->Update();
    WINDOW_DrawName(w->WindowId);

    SCData sc;
    alignmentHints(sc);
    uint32_t shown = host::ticks();
    bool alignments = true;
    const int result = demo::showOrWrite(screen, options, [&] {
        if (host::ticks() - shown < 60) return;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        alignments = !alignments;
        alignments ? alignmentHints(sc) : endPointHints(sc);
        shown = host::ticks();
    });
    sc.InitCursor(1);
    SYS_3DLibExit();
    return result;
}
