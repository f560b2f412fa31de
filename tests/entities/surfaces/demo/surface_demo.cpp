// Free-form surfaces in a drawing window: four bicubic patches in the
// isometric view, each with its edges and iso lines, the second with its
// control polygon, the third with its curvature combs, the fourth with its
// facet normals; in wireframe (--render 1) or shaded (--render 6).
//   surface_demo [--render n] [--png file] [--seconds n]
#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "surface_demo_start.h"

namespace {

// A bicubic patch over [x, x + 3] x [0, 3] with a saddle-like rise.
ASurfClass* patch(double x, unsigned char showFlags, RGB8 colour)
{
    NurbSurfClass net;
    net.Allocate(4, 4, 8, 8);
    net.uDegree = net.vDegree = 3;
    for (int k = 0; k < 8; ++k) net.uKnots[k] = net.vKnots[k] = k < 4 ? 0.0 : 1.0;
    const double rise[4][4] = {{0, 0.4, 0.4, 0}, {0.6, 2.0, 1.2, 0.3}, {0.2, 1.4, 2.2, 0.8}, {0, 0.3, 0.9, 0.2}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) net.Point(i, j) = Pt3D(x + i, j, rise[i][j]);
    auto* s = new ASurfClass();
    s->m_flags.subType = ASURF_PLAIN;
    GEI_ControlPtsToSurf(&net, s);
    s->Block().S3 = 6;
    s->Block().S4 = 6;
    s->DisplayMethod(0);
    s->m_flags.displayFlags = showFlags;
    s->m_flags.pen.SetRGB(colour);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    const int render = demo::renderOption(argc, argv, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("surface_demo", screen, strings, 1100, 600, "Kestro free-form surfaces")) return 1;
    demo::startSurfaceDemo();
    globals->curvatureScale = 0.4;
    globals->curvatureDensity = 30;
    thelist->Insert(patch(0, 0, RGB8{20, 60, 160}));
    thelist->Insert(patch(4, DISPLAY_ShowPoints, RGB8{20, 120, 40}));
    thelist->Insert(patch(8, DISPLAY_ShowCurvature, RGB8{160, 40, 40}));
    thelist->Insert(patch(12, DISPLAY_ShowDirection, RGB8{120, 40, 140}));
    return demo::showIsometric(screen, opts, render, Pt3D(-0.5, -0.5, -0.5), Pt3D(15.5, 3.5, 2.5));
}
