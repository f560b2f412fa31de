// One drawing window, seen from the top, with pictures: a photo-like image
// at its own proportions, a stretched copy of it, and a picture whose
// key-coloured pixels let the lines under it show through.
//   picture_demo [--png file] [--seconds n]
#include <cmath>
#include <string>
#include <vector>

#include "annotation/annotation_install.h"
#include "annotation/picture.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace {

// A landscape: a sky shading to the horizon, a sun, hills and a lake.
std::vector<uint8_t> landscape(int w, int h)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            const double fy = double(y) / h, fx = double(x) / w;  // y from the bottom
            const double hill = 0.35 + 0.08 * std::sin(fx * 9.0) + 0.05 * std::sin(fx * 23.0 + 1.0);
            if (fy > hill) {
                q[0] = static_cast<uint8_t>(90 + 120 * (1 - fy)), q[1] = static_cast<uint8_t>(140 + 80 * (1 - fy)), q[2] = 235;
            } else if (fy > 0.15) {
                const double shade = 0.6 + 0.4 * std::sin(fx * 40 + fy * 30);
                q[0] = static_cast<uint8_t>(40 * shade), q[1] = static_cast<uint8_t>(120 + 60 * shade), q[2] = 50;
            } else {
                q[0] = 30, q[1] = static_cast<uint8_t>(90 + 40 * fy / 0.15), q[2] = 160;
            }
            const double dx = fx - 0.75, dy = fy - 0.78;
            if (dx * dx + dy * dy < 0.006) q[0] = 250, q[1] = 200, q[2] = 40;
            q[3] = 255;
        }
    return px;
}

PictClass* picture(const std::vector<uint8_t>& px, int w, int h, const Pt3D& topLeft, double width, double height)
{
    auto* p = new PictClass();
    p->SetPixels(w, h, px.data());
    p->RGBToPict();
    const Pt3D c[4] = {topLeft, topLeft + Pt3D(width, -height, 0), topLeft + Pt3D(0, -height, 0),
                       topLeft + Pt3D(width, 0, 0)};
    p->AssignPts(c, 4);
    p->Regen();
    thelist->Insert(p);
    return p;
}

void fillDocument()
{
    const int w = 240, h = 160;
    const std::vector<uint8_t> photo = landscape(w, h);
    picture(photo, w, h, Pt3D(5, 75, 0), 45, 30);
    // The same image stretched to twice its width.
    picture(photo, w, h, Pt3D(55, 75, 0), 90, 30);
    // Lines under a picture whose ring of key colour is cut away.
    for (int i = 0; i < 9; ++i) {
        auto* l = new LineClass(Pt3D(20 + i * 6, 5, 0), Pt3D(20 + i * 6, 40, 0));
        l->Regen();
        thelist->Insert(l);
    }
    std::vector<uint8_t> ring(static_cast<size_t>(128) * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            uint8_t* q = ring.data() + (static_cast<size_t>(y) * 128 + x) * 4;
            const double r = std::hypot(x - 63.5, y - 63.5);
            const bool key = r > 30 && r < 52;
            q[0] = key ? PICT_KeyRed : 200, q[1] = key ? PICT_KeyGreen : 60, q[2] = key ? PICT_KeyBlue : 60, q[3] = 255;
        }
    // A little nearer the eye than the lines: they show only through the ring.
    picture(ring, 128, 128, Pt3D(15, 42, 1), 60, 36);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("picture_demo", screen, strings, 1280, 720, "Kestro pictures")) return 1;
    demo::installDrawingWindows();
    GEI_Init();
    CURVE_InstallHooks();
    ANNOT_InstallHooks();
    PICT_InstallHooks();
    qozWindowClass* win = demo::openTiledDrawingWindow(fillDocument);
    if (win == nullptr) return 1;
    demo::fitTopView(Pt3D(0, 0, 0), Pt3D(150, 80, 0), 6);
    // Shaded, so that the pictures are drawn as textures through OpenGL.
    RenderOptions->drawMode = 4;
    demo::regenerateAll();
    win->Update();
    WINDOW_DrawName(win->WindowId);
    return demo::showAndClose(screen, options);
}
