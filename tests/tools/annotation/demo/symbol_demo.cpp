// One drawing window seen from the top with four instances of one symbol (a
// flange: a square plate with four holes and a centre mark) at three scales
// and angles, one of them mirrored, and two hot buttons; over it the symbol
// manager listing the symbol with its preview.
//   symbol_demo [--png file] [--seconds n]
#include <cmath>
#include <memory>
#include <vector>

#include "annotation/annotation_install.h"
#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "platform/draw_hooks.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "tools/annotation/symbol_manager.h"
#include "ui/timers.h"

namespace {

// Builds one symbol definition from curves, places instances of it in a tiled drawing window and
// opens the symbol manager over them. With a PNG path, a timer callback takes the picture while
// the manager is up and then closes it; without one, the screen goes to demo::showOrWrite after
// the manager ends. The callback receives only an event code, so these globals carry the path and
// screen to it and the result back to main.
const char* g_png = nullptr;
host::Screen* g_screen = nullptr;
bool g_written = false;
int g_status = 0;

// Links the curve to the definition and parks it on the same layer and under the same owner kind
// that flange() gives the definition itself.
void member(EntData* e, SymbolClass* def)
{
    e->Regen();
    thelist->Insert(e);
    LINK_AddPCLink(e, def, LINK_SYMBOL, 0, 3);
    e->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
    e->SetOwnerKind(SYMBOL_ParkedOwner);
}

SymbolClass* flange()
{
    SymbolClass* def = nullptr;
    SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), "Flange");
    // The sixth point repeats the first to close the outline: a 20 by 12 plate with its upper left
    // corner cut from (-4, 6) to (-10, 0), which makes a mirrored instance easy to tell apart.
    Pt3D plate[6] = {Pt3D(-10, -6, 0), Pt3D(10, -6, 0), Pt3D(10, 6, 0), Pt3D(-4, 6, 0), Pt3D(-10, 0, 0), Pt3D(-10, -6, 0)};
    member(new LineClass(plate, 6), def);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the side and bit 1 the height: i = 1 gives (6, -2.5), i = 2 gives (-6,
        // 2.5).
        const Pt3D c((i & 1) ? 6 : -6, (i & 2) ? 2.5 : -2.5, 0);
        member(new CircleClass(c, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0, 360), def);
    }
    member(new CircleClass(Pt3D(2, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 0, 360), def);
    // Both centre lines run 4.5 either way from (2, 0), so they stick out 1.5 beyond the circle of
    // radius 3.
    member(new LineClass(Pt3D(2, -4.5, 0), Pt3D(2, 4.5, 0)), def);
    member(new LineClass(Pt3D(-2.5, 0, 0), Pt3D(6.5, 0, 0)), def);
    def->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
    def->SetOwnerKind(SYMBOL_ParkedOwner);
    def->CalcExtents(17);
    return def;
}

void place(SymbolClass* def, const Pt3D& at, double scale, double angle, unsigned char mirror)
{
    SymbolClass* s = SYMBOL_CreateInstance(def, 1, &at, mirror, Pt3D(scale, scale, scale), Pt3D(0, 0, angle));
    thelist->Insert(s);
    s->Regen();
}

void button(const Pt3D& at, const char* label, uint32_t actions)
{
    auto* b = new HotButtonClass(&at);
    b->SetLabel(label);
    b->Data().actions = actions;
    thelist->Insert(b);
}

// Once the manager is up: draw the screen, write it and close the manager.
void photograph(unsigned code)
{
    // Once the picture is taken, further firings do nothing.
    if (code != TIMER_FIRED || g_written) return;
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    // With no modal dialog up yet, g_written stays false, so a later firing can still take the
    // picture.
    if (box == nullptr) return;
    SYS_FlushDlgEvents(0);
    g_screen->present();
    // Set even if the write below fails; the failure is reported through g_status.
    g_written = true;
    g_status = g_screen->writePng(g_png) ? 0 : 1;
    box->Terminate(0);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    g_png = options.png;
    host::Screen screen;
    // Points at a local of main, which outlives the manager and the timer.
    g_screen = &screen;
    InternationalString strings;
    if (!demo::start("symbol_demo", screen, strings, 1280, 720, "Kestro symbols")) return 1;
    demo::installDrawingWindows();
    // A colour screen, as the program reports it: buttons show their grey.
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    SymbolClass* def = flange();
    place(def, Pt3D(20, 50, 0), 1, 0, 0);
    place(def, Pt3D(60, 50, 0), 1.5, 30, 0);
    place(def, Pt3D(110, 45, 0), 2, 90, 0);
    place(def, Pt3D(20, 20, 0), 1, 0, 1);
    button(Pt3D(75, 12, 0), "Next layer", HOTBTN_NextLayer);
    button(Pt3D(120, 12, 0), "Top view", HOTBTN_ChangeView | HOTBTN_ZoomExtents);
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    qozWindowClass* w = nullptr;
    // There is no break, so the last drawing window in the table wins, and w stays null if there
    // is none.
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i]->Kind == kDrawingWindowKind) w = gWindows[i];
    if (w == nullptr) return 1;
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(150, 80, 0), 6);
    RenderOptions->drawMode = 1;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
    w->Update();
    WINDOW_DrawName(w->WindowId);
    SYMBOL_SetCurSelect(0);
    std::unique_ptr<qozTimer> timer;
    if (g_png != nullptr) {
        // Has to exist before Manage(), because the callback is what closes the manager in a PNG
        // run.
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    {
        qozSymManagerDlgC manager(0, 1);
        manager.Manage();
    }
    // Dropped here because the pointer would otherwise keep the timer alive past SYS_3DLibExit and
    // demo::finish.
    timer.reset();
    if (g_png == nullptr) demo::showOrWrite(screen, options);
    SYS_3DLibExit();
    demo::finish();
    return g_status;
}
