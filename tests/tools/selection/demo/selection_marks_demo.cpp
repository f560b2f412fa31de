// Selected curves shown by their end markers (the "SelectMode" preference
// off) in a drawing window seen from the top, with the name of the line
// under the pointer drawn beside it by the name tracker.
//   selection_marks_demo [--png file] [--seconds n]
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

EntData* add(EntData* e, RGB8 colour, bool selected)
{
    e->m_flags.pen.SetRGB(colour);
    thelist->Insert(e);
    e->m_flags.selected = selected ? 1 : 0;
    return e;
}

LineClass* rail = nullptr;

void fillDocument()
{
    const RGB8 ink{30, 30, 30}, steel{40, 90, 190}, red{200, 40, 40};
    rail = static_cast<LineClass*>(add(new LineClass(Pt3D(10, 10, 0), Pt3D(110, 10, 0)), ink, true));
    rail->SetName("Rail");
    add(new LineClass(Pt3D(10, 20, 0), Pt3D(60, 60, 0)), steel, false);
    add(new CircleClass(Pt3D(30, 50, 0), 12.0), red, true);
    add(new CircleClass(Pt3D(80, 45, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 14, 30, 200), steel, true);
    add(new EllipseClass(Pt3D(95, 70, 0), Pt3D(15, 0, 0), Pt3D(0, 0, 1), 0.5, 0.0, 360.0, 0), ink, true);
    curDrawView->MakeView(Pt3D(60, 40, 100), Pt3D(60, 40, 0), Pt3D(0, 1, 0));
    curDrawView->data.SetName("Top");
}

void fitModel()
{
    Pt3D c[2] = {Pt3D(0, 0, 0), Pt3D(125, 85, 0)};
    curDrawView->ModToView(2, c);
    curDrawView->UpdateExtents(Pt3D(c[0].x - 8, c[0].y - 8, -1), Pt3D(c[1].x + 8, c[1].y + 8, 1));
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("selection_marks_demo", screen, strings, 1024, 700, "Kestro selection marks")) return 1;
    GEI_Init();
    CURVE_InstallHooks();
    demo::installDrawingWindows();
    ENTSEL_InstallToolHooks();
    SNAPPTS_InstallHooks();
    SmartCursor = new SCData;
    gSelect = new SelectClass;
    // End markers instead of the selection colour.
    ENT_State().selectMode = 0;
    WINDOW_Init();
    WINDOW_Create(0, 20, 1024, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        fitModel();
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
        ENTSel_UpdateArrayFromFlags();
        RenderOptions->drawMode = 1;
        w->Update();
        WINDOW_DrawName(w->WindowId);
        // The pointer over the middle of the rail.
        short x = 0, y = 0;
        curview->ModToWin(Pt3D(60, 10, 0), &x, &y);
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        gSelect->SelectTracker(0, x, y);
    }
    int result = 0;
    screen.present();
    if (options.png != nullptr) {
        result = screen.writePng(options.png) ? 0 : 1;
    } else {
        host::EventQueue& events = screen.events();
        const uint32_t start = host::ticks();
        while (!events.quitRequested() && (host::ticks() - start) / 60.0 < options.seconds) {
            short x = 0, y = 0, button = 0, window = 0;
            char key = 0;
            SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        }
    }
    delete gSelect;
    gSelect = nullptr;
    delete SmartCursor;
    SmartCursor = nullptr;
    WINDOW_Quit();
    WINDOW_CleanUp();
    SS = nullptr;
    SYS_InitWindows();
    delete RenderOptions;
    RenderOptions = nullptr;
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
    return result;
}
