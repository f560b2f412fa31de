// The clip planes' speed.
//
// BM_ClipPlaneFrames: shaded frames of 200 blocks in a drawing window of
// 1200 x 800 with 0, 1, 2, 3 and 6 clip planes, each cutting every block
// and capping its cut (each plane clears the stencil and draws every shown
// solid twice and a slice). The frames of all plane counts are timed in the
// same run, in turn, so that the ratios to the frame without clip planes
// hold on a shared machine. Counters: ms_N, the median frame with N planes,
// and ratio_N, its ratio to the median frame without clip planes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_offscreen_window.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/prefs.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

class BlocksWindow : public BenchOffscreenWindow {
public:
    BlocksWindow(int width, int height, int count)
        : BenchOffscreenWindow(width, height, [] {
              installShadedDrawing();
              CURVE_InstallHooks();
              SOLIDS_InstallPrimitiveFields();
              SURF_InstallHooks();
              SOLIDS_InstallHooks();
              layerlist = new LayerClass(1);
              RenderOptions = new RenderClass(false);
              RenderOptions->useClipPlanes = true;
              plainWhiteBackground();
          })
    {
        isometricView(width, height);
        view->UpdateExtents(Pt3D(-100, -100, -200), Pt3D(800, 500, 200));
        for (int i = 0; i < count; ++i) {
            auto* s = new SolidClass();
            // One-point blocks (120), each on the middle of its bottom face.
            s->m_flags.SetSubType(120);
            s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
            const Pt3D c(40.0 * (i % 20), 40.0 * (i / 20), -15);
            s->AssignPts(&c, 1);
            s->data.values[0] = s->data.values[1] = s->data.values[2] = 30;
            GEI_BlockSolid(s);
            s->SetEdgeFaceIds(0);
            s->m_flags.pen.SetRGB(RGB8{200, 60, 60});
            m_doc.Insert(s);
        }
        // Six planes, each cutting every block a little higher; switched on
        // as the case asks.
        for (int i = 0; i < 6; ++i) {
            auto* plane = new SurfClass();
            plane->m_flags.subType = PSURF_PLANE;
            SurfStruct& p = plane->Plane();
            p.planeNormal = p.homeNormal = Pt3D(0.05 * i, 0.02 * i, 1).normal();
            GEOMU_AxisFromNormal(p.planeNormal, &p.planeXAxis, &p.planeYAxis);
            p.homeXAxis = p.planeXAxis, p.homeYAxis = p.planeYAxis;
            const Pt3D o(0, 0, 10.0 - 2 * i);
            plane->AssignPts(&o, 1);
            plane->setSectionColor(3, RGB8{40, 40, 220});
            planes.push_back(plane);
            m_doc.Insert(plane);
        }
        open3D();
    }
    void usePlanes(int n)
    {
        for (int i = 0; i < 6; ++i) planes[i]->Plane().clipOn = i < n ? 1 : 0;
    }
    // A frame drawn afresh: nothing kept from the last one is replayed (a
    // frame with clip planes never is).
    double frame()
    {
        VIEW_DropKeptPasses();
        return bench::timeMs([&] { view->Repaint(5, 1, 0, nullptr); });
    }

    std::vector<SurfClass*> planes;
};

// All plane counts in one run: each round draws a frame of every count in
// turn (once untimed, so that facets and caches are made outside the
// timing, then timed), so that all see the same machine.
void BM_ClipPlaneFrames(benchmark::State& state)
{
    BlocksWindow window(1200, 800, 200);
    if (!window.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int counts[] = {0, 1, 2, 3, 6};
    std::map<int, std::vector<double>> frames;
    for (auto _ : state) {
        for (int n : counts) {
            window.usePlanes(n);
            window.frame();
            frames[n].push_back(window.frame());
        }
    }
    const double base = bench::median(frames[0]);
    for (int n : counts) {
        const std::string key = std::to_string(n);
        state.counters["ms_" + key] = bench::median(frames[n]);
        if (n > 0) state.counters["ratio_" + key] = base > 0 ? bench::median(frames[n]) / base : 0;
    }
}
BENCHMARK(BM_ClipPlaneFrames)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
