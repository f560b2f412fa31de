// Surfaces of the creation tools in a drawing window, shaded with their
// curves: a skin through three circles, a cover over a triangle, a line
// revolved half a turn about an axis and a sweep of an arc along two rails.
//   surface_creation_demo [--render n] [--png file] [--seconds n]
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "entities/surfaces/demo/surface_demo_start.h"
#include "tools/surfaces/creation_tools.h"

namespace {

template <class T>
T* shown(T* e, RGB8 colour)
{
    thelist->Insert(e);
    e->Regen();
    e->m_flags.pen.SetRGB(colour);
    return e;
}
LineClass* line(const Pt3D& a, const Pt3D& b) { return shown(new LineClass(a, b), RGB8{0, 0, 0}); }
CircleClass* circle(const Pt3D& c, double r, const Pt3D& n = Pt3D(0, 0, 1))
{
    return shown(new CircleClass(c, r, n), RGB8{0, 0, 0});
}
void colour(ASurfClass* s, RGB8 c)
{
    if (s != nullptr) s->m_flags.pen.SetRGB(c);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    const int render = demo::renderOption(argc, argv, 6);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("surface_creation_demo", screen, strings, 1100, 600, "Kestro surface creation")) return 1;
    demo::startSurfaceDemo();
    // The skin: three circles up a tapering column.
    colour(SURFCREATE_Skin({circle(Pt3D(0, 0, 0), 2), circle(Pt3D(0, 0, 2), 1.2), circle(Pt3D(0, 0, 4), 1.6)}, {}, {}),
           RGB8{40, 90, 200});
    // The cover: a triangle.
    colour(SURFCREATE_Cover({line(Pt3D(4, -2, 0), Pt3D(8, -2, 0)), line(Pt3D(8, -2, 0), Pt3D(5, 2, 0)),
                             line(Pt3D(5, 2, 0), Pt3D(4, -2, 0))},
                            {}),
           RGB8{40, 160, 60});
    // The revolve: a slanted line half a turn about a vertical axis.
    SURFCREATE_Values().gSORDegree = 180;
    for (ASurfClass* s :
         SURFCREATE_RevolvePoints({line(Pt3D(12, 0, 0), Pt3D(11, 0, 4))}, Pt3D(10, 0, 0), Pt3D(10, 0, 1), {}))
        colour(s, RGB8{200, 60, 40});
    // The two-rail sweep: a half circle along two straight rails.
    LineClass* rail1 = line(Pt3D(14, -2, 0), Pt3D(14, 3, 0));
    LineClass* rail2 = line(Pt3D(17, -2, 0), Pt3D(17, 3, 0));
    auto* section = shown(new CircleClass(Pt3D(15.5, -2, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), 1.5, 0, 180), RGB8{0, 0, 0});
    colour(SURFCREATE_Sweep2Rails(rail1, rail2, {section}, {}), RGB8{150, 60, 160});
    return demo::showIsometric(screen, opts, render, Pt3D(-2.5, -2.5, -0.5), Pt3D(18, 3.5, 4.5));
}
