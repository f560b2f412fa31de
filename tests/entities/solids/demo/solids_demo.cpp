// Two drawing windows side by side, each with a block, a cylinder, a sphere
// and a torus made through the kernel bridge as solid entities, seen from
// the same corner: the left window in wireframe (edges and silhouettes),
// the right one shaded through OpenGL.
//   solids_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>

#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "entities/solids/primitive_fields.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

SolidClass* solid(unsigned char sub, std::initializer_list<Pt3D> pts, std::initializer_list<double> values, RGB8 colour)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(sub);
    std::vector<Pt3D> p(pts);
    s->AssignPts(p.data(), static_cast<long>(p.size()));
    int i = 0;
    for (double v : values) s->data.values[i++] = v;
    short made = 0;
    switch (sub) {
    case 100: made = GEI_SphereSolid(s); break;
    case 120: made = GEI_BlockSolid(s); break;
    case 140: made = GEI_CylinderSolid(s); break;
    case 150: made = GEI_TorusSolid(s); break;
    default: break;
    }
    if (!made) std::fprintf(stderr, "solids_demo: the kernel made no body for sub-type %d\n", int(sub));
    s->SetEdgeFaceIds(0);
    s->m_flags.pen.SetRGB(colour);
    return s;
}

void fillDocument()
{
    thelist->Insert(solid(120, {Pt3D(0, 0, 15)}, {80, 60, 30}, RGB8{70, 120, 190}));
    thelist->Insert(solid(140, {Pt3D(0, 0, 30), Pt3D(0, 0, 70)}, {15}, RGB8{200, 130, 60}));
    thelist->Insert(solid(100, {Pt3D(80, 0, 25)}, {25}, RGB8{60, 160, 90}));
    thelist->Insert(solid(150, {Pt3D(-80, 0, 10)}, {25, 9}, RGB8{170, 60, 60}));
    curDrawView->MakeView(7, 0);
    curDrawView->m_flags.SetSubType(7);
    curDrawView->data.SetName("Isometric");
}

void fitModel()
{
    Pt3D c[8];
    for (int i = 0; i < 8; ++i) c[i] = Pt3D(i & 1 ? 120 : -120, i & 2 ? 40 : -40, i & 4 ? 75 : 0);
    curDrawView->ModToView(8, c);
    Pt3D lo = c[0], hi = c[0];
    for (const Pt3D& p : c) {
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const double mx = 0.1 * (hi.x - lo.x), my = 0.1 * (hi.y - lo.y);
    curDrawView->UpdateExtents(Pt3D(lo.x - mx, lo.y - my, lo.z - 100), Pt3D(hi.x + mx, hi.y + my, hi.z + 100));
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("solids_demo", screen, strings, 1280, 720, "Kestro solids")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    RND_InstallShadedDisplay();
    solid_testing::installPrimitiveFields();
    SOLIDS_InstallHooks();
    layerlist = new LayerClass(1);

    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_AddDrawing(0);
    fillDocument();
    WINDOW_Tile();

    const short modes[2] = {1, 3};
    int n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind || n >= 2) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        if (curDrawView != nullptr) fitModel();
        RenderOptions->drawMode = static_cast<unsigned char>(modes[n]);
        RenderOptions->staticMode = static_cast<unsigned char>(modes[n]);
        ++n;
        w->Update();
        WINDOW_DrawName(w->WindowId);
    }

    const int result = demo::showOrWrite(screen, opts);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
