// The spline entities in a drawing window, seen from the top: a
// through-point B-spline, a vector spline and a Bezier polygon spline with
// their construction vectors shown, and a slope spline with its slopes.
//   spline_demo [--png file] [--seconds n]

#include "base/globals.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "display/drawing_windows.h"
#include "platform/event_pump.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/spline.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/g2d.h"
#include "platform/windows.h"

namespace {

void add(EntData* e, bool showPoints)
{
    if (showPoints) e->m_flags.displayFlags |= DISPLAY_ShowPoints;
    e->m_flags.resolution = 3;
    e->Regen();
    thelist->Insert(e);
}

void fillDocument()
{
    const Pt3D through[5] = {{0, 0, 0}, {3, 4, 0}, {6, 1, 0}, {9, 5, 0}, {12, 2, 0}};
    add(new BSplClass(through, 5, BSPL_THROUGH), true);
    const Pt3D polygon[6] = {{16, 0, 0}, {18, 5, 0}, {21, -1, 0}, {24, 5, 0}, {26, 0, 0}, {28, 4, 0}};
    add(new BSplClass(polygon, 6, BSPL_VECTOR), true);
    const Pt3D bezier[7] = {{0, -9, 0}, {1, -5, 0}, {4, -5, 0}, {5, -9, 0}, {6, -13, 0}, {9, -13, 0}, {10, -9, 0}};
    auto* b = new BSplClass();
    b->m_flags.SetSubType(BSPL_BEZIER_POLYGON);
    b->AssignPts(bezier, 7);
    add(b, true);
    const Pt3D slopes[5] = {{15, -10, 0}, {18, -6, 0}, {21, -11, 0}, {24, -6, 0}, {28, -9, 0}};
    add(new SplineClass(slopes, 5, 0), true);
    curDrawView->MakeView(3, 0);
    curDrawView->UpdateExtents(Pt3D(-2, -15, -10), Pt3D(30, 7, 10));
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("spline_demo", screen, strings, 1100, 700, "Kestro splines")) return 1;
    GEI_Init();
    CURVE_InstallHooks();
    demo::installDrawingWindows();
    WINDOW_Init();
    WINDOW_AddDrawing(0);
    fillDocument();
    demo::drawEveryWindow(1);
    return demo::showOrWrite(screen, opts);
}
