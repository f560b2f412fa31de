// Two drawing windows side by side with a block and a cylinder, each with a
// decal: a planar one on the block's top face and a cylindrical one wrapped
// around the cylinder, placed as the placement tool places them (the face's
// point, normal and curvatures). The left window in wireframe, the right
// one shaded; the decals show as their outlines with their axis lines.
//   decals_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "render/decal.h"
#include "render_engine/render_engine.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "render/demo/demo_decals.h"
#include "entities/solids/demo/two_windows_demo.h"

namespace {

SolidClass* add(SolidClass* s, RGB8 colour)
{
    if (GEI_GetEntity(s) == nullptr) std::fprintf(stderr, "decals_demo: no body for sub-type %d\n", int(s->SubType()));
    s->m_flags.pen.SetRGB(colour);
    thelist->Insert(s);
    return s;
}

void fillDocument()
{
    globals->modelExtentsMin = Pt3D(-60, -40, 0);
    globals->modelExtentsMax = Pt3D(80, 40, 80);
    SolidClass* block = add(new BlockClass(Pt3D(-25, 0, 0), 60, 50, 30), RGB8{70, 120, 190});
    SolidClass* tube = add(new CylinderClass(Pt3D(50, 0, 0), Pt3D(50, 0, 60), 15, 15), RGB8{200, 130, 60});
    demo::decalOn(block, demo::faceOf(block, 1, Pt3D(0, 0, 1)), 40, 25, RGB8{200, 20, 20});
    // On the side that faces the isometric eye, turned a quarter so that
    // its up axis runs along the cylinder's.
    demo::decalOn(tube, demo::faceOf(tube, 2, Pt3D(0, 0, 0)), 30, 20, RGB8{20, 140, 20}, 0.875, 0.5, 90.0);
    curDrawView->MakeView(7, 0);
    curDrawView->m_flags.SetSubType(7);
    curDrawView->data.SetName("Isometric");
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("decals_demo", screen, strings, 1280, 720, "Kestro decals")) return 1;
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    return demo::showInTwoWindows(screen, opts, fillDocument, Pt3D(-65, -40, 0), Pt3D(80, 40, 70));
}
