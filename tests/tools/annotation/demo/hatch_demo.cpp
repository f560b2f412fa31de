// One drawing window, seen from the top, with a hatched region holding two
// islands (a circle and a square), two neighbouring rectangles hatched with
// one dashed pattern whose lines and dashes continue across the gap, and the
// cross-hatch dialog beside them showing the default hatch and its preview.
//   hatch_demo [--png file] [--seconds n]
#include "annotation/annotation_install.h"
#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "annotation/text_style.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "tools/annotation/cross_hatch_dialog.h"
#include "tools/annotation/hatch_commands.h"

namespace {

void rectangle(qozList& boundary, double x0, double y0, double x1, double y1)
{
    const Pt3D c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new LineClass(c[i], c[(i + 1) % 4]);
        thelist->Insert(l);
        LINK_ListAdd(boundary, l);
    }
}

void hatch(qozList& boundary, const char* name, double scale, double rotation)
{
    HatchClass::HatchStruct settings;
    xhd_LoadHatchSpec(settings, name, KESTRO_DEMO_RESOURCES "/XHatch.ini");
    auto* h = new HatchClass(settings);
    h->m_flags.SetSubType(HATCH_KindCurves);
    h->SetScale(scale, 1);
    h->SetRotation(rotation);
    thelist->Insert(h);
    for (long i = 0; i < boundary.Count(); ++i) h->AddCurve(LINK_ListEntity(&boundary, i));
    h->Regen();
}

void fillDocument()
{
    // A region with two islands.
    qozList region;
    rectangle(region, 0, 0, 60, 40);
    auto* circle = new CircleClass(Pt3D(18, 20, 0), 9);
    circle->Regen();
    thelist->Insert(circle);
    LINK_ListAdd(region, circle);
    rectangle(region, 36, 10, 52, 30);
    hatch(region, "ISOSteel", 10, 0);
    // Two neighbours of one dashed pattern, 4 units apart.
    qozList left, right;
    rectangle(left, 70, 0, 100, 40);
    rectangle(right, 104, 0, 140, 40);
    hatch(left, "ANSI33", 12, 0);
    hatch(right, "ANSI33", 12, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("hatch_demo", screen, strings, 1280, 720, "Kestro hatches")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    xhd_SetXHatchIni(KESTRO_DEMO_RESOURCES "/XHatch.ini");
    qozWindowClass* w = demo::openTiledDrawingWindow(fillDocument);
    if (w == nullptr) return 1;
    demo::fitTopView(Pt3D(0, -2, 0), Pt3D(142, 42, 0), 4);
    RenderOptions->drawMode = 1;
    w->Update();
    WINDOW_DrawName(w->WindowId);
    // The dialog with nothing selected shows the default hatch.
    XHATCHDLG_MenuAction(0, 0);
    if (qozUserObj* d = XHATCHDLG_Dialog()) d->Move(qozPoint{880, 420}, 1);
    const int result = demo::showOrWrite(screen, options);
    XHATCHDLG_MenuAction(99, 99);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
