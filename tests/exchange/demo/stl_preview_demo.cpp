// The STL export's preview: a block, a cylinder and a line in a drawing
// window, the line hidden and the solids drawn as facets with their edges
// while the mesh parameters dialog asks for the tolerances.
//   stl_preview_demo [--png file]
// --png writes the composed screen with the dialog up and confirms it;
// otherwise the dialog runs until it is closed.
#include <cstring>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "exchange/stl_files.h"
#include "kernel/kernel.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "tools/surfaces/mesh_params_dialog.h"

namespace {

SolidClass* solid(unsigned char kind, const Pt3D& at, const double* values, RGB8 colour)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(kind);
    s->m_flags.resolution = 5;
    s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
    s->AssignPts(&at, 1);
    for (int i = 0; i < 4; ++i) s->data.values[i] = values[i];
    if (kind == 140) GEI_CylinderSolid(s);
    else GEI_BlockSolid(s);
    s->m_flags.pen.SetRGB(colour);
    s->DisplayMethod(0);
    thelist->Insert(s);
    s->CalcFacets();
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0) png = argv[i + 1];
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("stl_preview_demo", screen, strings, 1100, 700, "Kestro STL export")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    GEI_InitFacetter(1);
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    WINDOW_Init();
    WINDOW_Create(0, 20, 1100, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_AddDrawing(0);
    SYS_3DLibInit(curDrawView);
    const double block[4] = {4, 3, 2, 0}, cylinder[4] = {1.5, 1, 1.5, 4};
    solid(120, Pt3D(-4, 0, 0), block, RGB8{20, 40, 120});
    SolidClass* last = solid(140, Pt3D(3, 0, 0), cylinder, RGB8{150, 40, 20});
    thelist->Insert(new LineClass(Pt3D(-6, -4, 0), Pt3D(6, -4, 0)));
    curDrawView->MakeView(Pt3D(20, -30, 25), Pt3D(0, 0, 1), Pt3D(0, 0, 1));
    curDrawView->Change(25);
    // A few ticks after the dialog opened: the picture, then OK.
    demo::TickShot<qozMeshParamsDlgC> shot(screen, png, 1);
    NewOption = 0;
    STL_PrepBodies(last, 2);
    shot.stop();
    SYS_SetTickHook(nullptr);
    SYS_3DLibExit();
    demo::finish();
    return shot.result;
}
