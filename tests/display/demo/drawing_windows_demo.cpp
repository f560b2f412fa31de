// Two drawing windows side by side on one document each: a bracket of lines
// and two shaded blocks, seen from the same corner; the left window draws
// the wireframe, the right one the shaded model through OpenGL.
//   drawing_windows_demo [--png file] [--seconds n]
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/globals.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "base/international_strings.h"
#include "display/drawing_size.h"
#include "display/gl/box_faces.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

void setColour(RGB8 c)
{
    if (globals->in3DDraw != 0) SYS_Set3DColor(&c);
    else G2D_setRGBcolor(c);
}

// A block: its edges as lines, and in a shaded view its faces too.
class Block : public EntData {
public:
    Block(Pt3D lo, Pt3D hi, RGB8 colour) : m_lo(lo), m_hi(hi), m_colour(colour)
    {
        m_flags.SetType(ENT_SOLID);
        Pt3D corners[2] = {lo, hi};
        AssignPts(corners, 2);
    }
    void Draw(short) override
    {
        Pt3D c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = Pt3D(i & 1 ? m_hi.x : m_lo.x, i & 2 ? m_hi.y : m_lo.y, i & 4 ? m_hi.z : m_lo.z);
        if (globals->in3DDraw != 0 && RND_RepaintMode() != 1 && RND_RepaintMode() != 16) {
            frame_testing::drawBox(m_lo, m_hi, m_colour, 2);
            // The edges follow unlit.
            SYS_3DSetRenderMethod(1);
        }
        setColour(globals->in3DDraw != 0 ? RGB8{40, 40, 60} : m_colour);
        static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& e : edges) {
            Pt3D pts[2] = {c[e[0]], c[e[1]]};
            DSP_DrawLine(2, pts, nullptr, 1);
        }
    }

private:
    Pt3D m_lo, m_hi;
    RGB8 m_colour;
};

class Polyline : public EntData {
public:
    Polyline(std::initializer_list<Pt3D> pts, RGB8 colour) : m_colour(colour)
    {
        m_flags.SetType(ENT_LINE);
        std::vector<Pt3D> v(pts);
        AssignPts(v.data(), long(v.size()));
    }
    void Draw(short) override
    {
        setColour(m_colour);
        DSP_DrawLine(m_numDefPts, m_defPts, nullptr, 1);
    }

private:
    RGB8 m_colour;
};

void fillDocument()
{
    const RGB8 steel{90, 140, 200}, bronze{205, 140, 70}, ink{30, 30, 30};
    thelist->Insert(new Block(Pt3D(0, 0, 0), Pt3D(120, 80, 12), steel));
    thelist->Insert(new Block(Pt3D(0, 0, 12), Pt3D(20, 80, 70), bronze));
    thelist->Insert(new Polyline({Pt3D(30, 10, 12), Pt3D(110, 10, 12), Pt3D(110, 70, 12), Pt3D(30, 70, 12), Pt3D(30, 10, 12)}, ink));
    for (int i = 0; i < 5; ++i) {
        const double x = 40 + i * 16;
        thelist->Insert(new Polyline({Pt3D(x, 40, 12), Pt3D(x, 40, 40 + 6 * i)}, RGB8{200, 30, 30}));
    }
    curDrawView->MakeView(7, 0); // from the right, the front and the top
    curDrawView->data.SetName("Isometric");
}

host::Screen* g_screen = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("drawing_windows_demo", screen, strings, 1280, 720, "Kestro drawing windows")) return 1;
    g_screen = &screen;
    demo::installDrawingWindows();

    return demo::showTwoWindows(screen, opts, demo::TwoWindows{fillDocument, Pt3D(0, 0, 0), Pt3D(120, 80, 70), 0.15, 0, {1, 3}, false});
}
