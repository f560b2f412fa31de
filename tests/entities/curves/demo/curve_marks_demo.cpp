// The curve marks of the base class in a drawing window: a circle, an arc
// and an ellipse, each with its curvature comb and its direction arrows,
// seen from the top.
//   curve_marks_demo [--png file] [--seconds n]

#include "base/globals.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "display/drawing_windows.h"
#include "platform/event_pump.h"
#include "display/gl_drawing.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "base_curve_doubles.h"

namespace {

using curve_testing::TestCircle;
using curve_testing::TestEllipse;

// Draws itself, then its comb in red and its direction in blue.
template <class Base>
struct Marked : Base {
    using Base::Base;
    void Draw(short mode) override
    {
        G2D_setRGBcolor(RGB8{30, 30, 30});
        EntData::Draw(mode);
        G2D_setRGBcolor(RGB8{210, 40, 40});
        this->DrawCurvature(mode);
        G2D_setRGBcolor(RGB8{40, 80, 220});
        this->DrawDirection(1);
    }
};

void fillDocument()
{
    thelist->Insert(new Marked<TestCircle>(Pt3D(0, 0, 0), 3));
    thelist->Insert(new Marked<TestCircle>(Pt3D(9, 0, 0), 3, 30, 250));
    thelist->Insert(new Marked<TestEllipse>(Pt3D(19, 0, 0), 4, 2));
    curDrawView->MakeView(3, 0);
    curDrawView->UpdateExtents(Pt3D(-6, -7, -10), Pt3D(26, 7, 10));
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("curve_marks_demo", screen, strings, 1100, 560, "Kestro curve marks")) return 1;
    GEI_Init();
    curve_testing::installReaders();
    globals->curvatureScale = 3;
    demo::installDrawingWindows();
    WINDOW_Init();
    WINDOW_AddDrawing(0);
    fillDocument();
    demo::drawEveryWindow(1);
    return demo::showOrWrite(screen, opts);
}
