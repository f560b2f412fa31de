// One shaded drawing window with plane surfaces: a work plane drawn at a
// model size, a sketch plane with its three axis arrows, and a clip plane
// that cuts a block open and fills its cut face in the section colour.
//   planes_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "support/solid_demo.h"

namespace {

SurfClass* plane(unsigned char sub, Pt3D origin, Pt3D normal, RGB8 pen)
{
    auto* p = new SurfClass();
    p->m_flags.subType = sub;
    SurfStruct& s = p->Plane();
    s.planeNormal = s.homeNormal = normal.normal();
    GEOMU_AxisFromNormal(s.planeNormal, &s.homeXAxis, &s.homeYAxis);
    s.planeXAxis = s.homeXAxis, s.planeYAxis = s.homeYAxis;
    p->AssignPts(&origin, 1);
    p->m_flags.pen.SetRGB(pen);
    return p;
}

void fillDocument()
{
    auto* block = new SolidClass();
    block->m_flags.SetSubType(120);
    // A one-point block stands on the middle of its bottom face.
    const Pt3D bottom(0, 0, 0);
    block->data.xAxis = Pt3D(1, 0, 0), block->data.yAxis = Pt3D(0, 1, 0);
    block->AssignPts(&bottom, 1);
    block->data.values[0] = 80, block->data.values[1] = 60, block->data.values[2] = 40;
    if (!GEI_BlockSolid(block)) std::fprintf(stderr, "planes_demo: the kernel made no block\n");
    block->SetEdgeFaceIds(0);
    block->m_flags.pen.SetRGB(RGB8{70, 120, 190});
    thelist->Insert(block);
    // The clip plane cuts the block's front half away and caps the cut.
    SurfClass* clip = plane(PSURF_PLANE, Pt3D(0, 0, 20), Pt3D(0, -1, 0), RGB8{200, 40, 40});
    clip->Plane().clipOn = 1;
    clip->setSectionColor(3, RGB8{230, 170, 40});
    thelist->Insert(clip);
    // A work plane at a model size beside the block.
    SurfClass* work = plane(PSURF_PLANE, Pt3D(110, 0, 0), Pt3D(0, 0, 1), RGB8{60, 160, 90});
    thelist->Insert(work);
    // A sketch plane with its origin and axes.
    SurfClass* sketch = plane(PSURF_SKETCH, Pt3D(-100, 0, 0), Pt3D(0, 0, 1), RGB8{0, 0, 0});
    const Pt3D pts[3] = {Pt3D(-100, 0, 0), Pt3D(-90, 0, 0), Pt3D(-100, 10, 0)};
    sketch->AssignPts(pts, 3);
    thelist->Insert(sketch);
    curDrawView->MakeView(7, 0);
    curDrawView->m_flags.SetSubType(7);
    curDrawView->data.SetName("Isometric");
}

void fitModel() { demo::fitViewToBox(Pt3D(-140, -60, -10), Pt3D(160, 60, 60), 0.1, 200); }

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("planes_demo", screen, strings, 1280, 720, "Kestro plane surfaces")) return 1;
    demo::installDrawingWindows();
    demo::installShadedSolids();
    layerlist = new LayerClass(1);

    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(0);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    RenderOptions->useClipPlanes = true;
    demo::forEachDrawingWindow([](qozWindowClass* w) {
        if (curDrawView != nullptr) fitModel();
        // The work plane takes its model size in the fitted view.
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (SurfClass* p = SURF_CastPlane(el->Data()))
                if (p->m_flags.subType == PSURF_PLANE && p->Plane().clipOn == 0) p->Scale(3);
        RenderOptions->drawMode = 3;
        RenderOptions->staticMode = 3;
        w->Update();
        WINDOW_DrawName(w->WindowId);
        return false;
    });

    const int result = demo::showOrWrite(screen, opts);
    SYS_3DLibExit();
    demo::finish();
    return result;
}
