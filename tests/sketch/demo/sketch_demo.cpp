// One drawing window in sketch mode on the top face of a block: the block
// made through the kernel bridge, a sketch placed on its top face with a
// rectangle and a circle drawn on it, seen from the same corner; the sketch
// plane, its red and blue axis lines and the exit icon in the corner show.
// With --constraints the constraint palette shows its fifteen items beside
// it; with --animation the dimension animation dialog is open as well.
//   sketch_demo [--constraints] [--animation] [--png file] [--seconds n]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/edition.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_install.h"
#include "sketch/sketch_mode.h"
#include "support/demo_start.h"
#include "ui/picture_resources.h"
#include "commands/palette.h"
#include "tools/sketch/constraint_tools.h"
#include "tools/sketch/dimension_animation_dialog.h"
#include "support/drawing_demo.h"
#include "support/solid_demo.h"

namespace {

SolidClass* block()
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(120);
    // A one-point block stands on the middle of its bottom face.
    const Pt3D bottom(0, 0, 0);
    s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
    s->AssignPts(&bottom, 1);
    s->data.values[0] = 80, s->data.values[1] = 60, s->data.values[2] = 30;
    if (!GEI_BlockSolid(s)) std::fprintf(stderr, "sketch_demo: the kernel made no block\n");
    s->SetEdgeFaceIds(0);
    s->m_flags.pen.SetRGB(RGB8{70, 120, 190});
    thelist->Insert(s);
    return s;
}

void curve(EntData* c, EntData* sketch)
{
    c->Regen();
    thelist->Insert(c);
    LINK_AddPCLink(c, sketch, LINK_SKETCH, 0, 2);
}

SolidClass* sketchOnTop(SolidClass* carrier)
{
    Pt3D closest;
    double u = 0, v = 0;
    long face = -1;
    GEI_FindClosestPoint(carrier, Pt3D(0, 0, 30), &closest, &u, &v, &face);
    sketchData.carrier = carrier;
    sketchData.carrierFaceId = face;
    sketchData.faceU = u;
    sketchData.faceV = v;
    Pt3D n(0, 0, 1), x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    EntData* plane = nullptr;
    SolidClass* s = Create2DSketchEntity(Pt3D(0, 0, 30), n, x, &plane);
    sketchData.carrier = nullptr;
    const Pt3D r[4] = {Pt3D(-30, -20, 30), Pt3D(20, -20, 30), Pt3D(20, 15, 30), Pt3D(-30, 15, 30)};
    for (int i = 0; i < 4; ++i) curve(new LineClass(r[i], r[(i + 1) % 4]), s);
    curve(new CircleClass(Pt3D(-5, -2, 30), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 8.0, 0.0, 360.0), s);
    return s;
}

void fitModel() { demo::fitViewToBox(Pt3D(-50, -40, 0), Pt3D(50, 40, 35), 0.1, 100); }

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    bool constraints = false, animation = false;
    for (int i = 1; i < argc; ++i) {
        constraints = constraints || std::strcmp(argv[i], "--constraints") == 0 || std::strcmp(argv[i], "--animation") == 0;
        animation = animation || std::strcmp(argv[i], "--animation") == 0;
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("sketch_demo", screen, strings, 1280, 720, "Kestro sketch mode")) return 1;
    demo::installDrawingWindows();
    PICTRES_InstallHooks();
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    demo::installShadedSolids();
    SKETCH_InstallHooks();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    qozWindowClass* w = nullptr;
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i]->Kind == kDrawingWindowKind) w = gWindows[i];
    if (w == nullptr) return 1;
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    if (layerlist == nullptr) layerlist = new LayerClass(1);
    if (undo == nullptr) undo = new UndoList;
    SolidClass* carrier = block();
    SolidClass* s = sketchOnTop(carrier);
    curDrawView->MakeView(7, 0);
    curDrawView->m_flags.SetSubType(7);
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    w->UpdateGlobalPtrs(1);
    fitModel();
    if (constraints) DCM_menu();
    DCM_EditSketch(s);
    if (constraints && DCMpopup != nullptr) POPUP_Display(DCMpopup->WinId, 1000, 80, 8);
    std::unique_ptr<qozDcmVcrDlgC> vcr;
    if (animation) {
        vcr = std::make_unique<qozDcmVcrDlgC>(nullptr, 0u, 0x8000000u);
        vcr->Manage();
    }
    w->Update();
    WINDOW_DrawName(w->WindowId);
    const int result = demo::showOrWrite(screen, opts);
    if (vcr != nullptr) vcr->Unmanage();
    vcr.reset();
    SYS_3DLibExit();
    demo::finish();
    return result;
}
