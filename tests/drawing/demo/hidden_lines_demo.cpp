// The window's hidden-line display on a drilled block and a filleted box,
// seen from the same corner in two drawing windows: the left one in mode 7
// (visible lines only), the right one in mode 8 (hidden lines faded).
//   hidden_lines_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "kernel/bodies/test_bodies.h"
#include "platform/windows.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

// A drilled block and, beside it, a filleted box.
void fillDocument()
{
    auto add = [](BODY* body, RGB8 colour) {
        auto* s = new SolidClass();
        GEI_AssignBody(s, body, 0);
        s->m_flags.pen.SetRGB(colour);
        thelist->Insert(s);
    };
    add(test_bodies::drilledBlock(), RGB8{20, 40, 120});
    add(test_bodies::filletedBox(50), RGB8{150, 40, 20});
    curDrawView->MakeView(Pt3D(100, -80, 90), Pt3D(35, 10, 10), Pt3D(0, 0, 1));  // from the right, front and top
    curDrawView->data.SetName("Isometric");
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("hidden_lines_demo", screen, strings, 1280, 720, "Kestro hidden lines")) return 1;
    demo::installDrawingWindows();
    KERNEL_DrawingUpcalls().fhlHidden = GEI_FHLHidden;

    return demo::showTwoWindows(screen, opts, demo::TwoWindows{fillDocument, Pt3D(0, 0, 0), Pt3D(70, 20, 20), 0.15, 0, {7, 8}, false});
}
