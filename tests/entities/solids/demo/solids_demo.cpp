// Two drawing windows side by side, each with the nine primitive solids
// (block, cylinder, sphere, torus, cone, prism, pyramid, ellipsoid and
// slab) made by their own classes, seen from the same corner: the left
// window in wireframe (edges and silhouettes), the right one shaded through
// OpenGL.
//   solids_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>

#include "base/globals.h"
#include "display/gl_backend.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "entities/solids/demo/two_windows_demo.h"

namespace {

void add(SolidClass* s, RGB8 colour)
{
    if (GEI_GetEntity(s) == nullptr) std::fprintf(stderr, "solids_demo: no body for sub-type %d\n", int(s->SubType()));
    s->m_flags.pen.SetRGB(colour);
    thelist->Insert(s);
}

void fillDocument()
{
    add(new BlockClass(Pt3D(0, 0, 0), 80, 60, 30), RGB8{70, 120, 190});
    add(new CylinderClass(Pt3D(0, 0, 30), Pt3D(0, 0, 70), 15, 15), RGB8{200, 130, 60});
    add(new SphereClass(Pt3D(90, 0, 25), 25), RGB8{60, 160, 90});
    add(new TorusClass(Pt3D(-90, 0, 10), 25.0, 9.0), RGB8{170, 60, 60});
    add(new ConeClass(Pt3D(-90, 90, 0), 22, 55), RGB8{150, 150, 60});
    add(new PrismClass(Pt3D(0, 90, 0), 25, 16, 40, 6), RGB8{120, 80, 170});
    add(new PyramidClass(Pt3D(90, 90, 0), 25, 50, 5), RGB8{200, 90, 140});
    add(new EllipsoidClass(Pt3D(0, -90, 20), 35, 18, 20), RGB8{60, 150, 160});
    // Clockwise seen from above: the slab grows upwards.
    Pt3D outline[] = {Pt3D(-120, -70, 0), Pt3D(-60, -70, 0), Pt3D(-60, -110, 0), Pt3D(-90, -125, 0),
                      Pt3D(-120, -110, 0)};
    add(new SlabClass(5, outline, 15, 10), RGB8{110, 110, 110});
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
    if (!demo::start("solids_demo", screen, strings, 1280, 720, "Kestro solids")) return 1;
    return demo::showInTwoWindows(screen, opts, fillDocument, Pt3D(-125, -125, 0), Pt3D(125, 125, 75));
}
