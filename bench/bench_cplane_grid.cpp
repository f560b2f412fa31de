// Drawing the construction plane's grid on every repaint, in a 1600 by 1000
// window: the default grid, a fine snap grid, a bounded grid of 65535 steps
// (drawn clipped to the window in parallel views) with lines and with dots,
// and a bounded grid in a perspective view; and the projection of a point
// onto the plane in a perspective view, which searches pixel by pixel.
// The counters give the lines and dots drawn per repaint.
#include <benchmark/benchmark.h>

#include <cmath>

#include "base/prefs.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/entity_hooks.h"

namespace {

struct View {
    double scale = 20.0;
    bool perspective = false;
    Pt3D centre;
    // Perspective: looking down and forward, the eye 60 units from the centre.
    Pt3D right{1, 0, 0}, up{0, 0.8, 0.6}, sight{0, 0.6, -0.8};
};
View gView;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D mul(const Pt3D& a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }

void install(const View& v)
{
    gView = v;
    CPlaneHooks& h = CP_Hooks();
    h.viewDirection = [](Pt3D* d) {
        *d = gView.perspective ? gView.sight : Pt3D(0, 0, -1);
        return true;
    };
    h.perspective = [] { return gView.perspective; };
    h.modToWin = [](const Pt3D& p, double* wx, double* wy) {
        if (!gView.perspective) {
            *wx = 800.0 + (p.x - gView.centre.x) * gView.scale;
            *wy = 500.0 - (p.y - gView.centre.y) * gView.scale;
            return true;
        }
        const Pt3D e = p - (gView.centre - mul(gView.sight, 60.0));
        const double k = 60.0 / dot(e, gView.sight);
        *wx = 800.0 + dot(e, gView.right) * k * gView.scale;
        *wy = 500.0 - dot(e, gView.up) * k * gView.scale;
        return true;
    };
    h.winToMod = [](short wx, short wy, Pt3D* m) {
        const Pt3D r = gView.perspective ? gView.right : Pt3D(1, 0, 0);
        const Pt3D u = gView.perspective ? gView.up : Pt3D(0, 1, 0);
        *m = gView.centre + mul(r, (wx - 800.0) / gView.scale) + mul(u, (500.0 - wy) / gView.scale);
        return true;
    };
    h.winToView = [](double wx, double wy, Pt3D* v) {
        *v = Pt3D((wx - 800.0) / gView.scale, (500.0 - wy) / gView.scale, 0.0);
        return true;
    };
    h.drawDotLine = [](long, Pt3D*, Pt3D) {};
    EntHooks& e = ENT_Hooks();
    e.viewWindowRect = [](short* l, short* t, short* r, short* b) {
        *l = 0;
        *t = 0;
        *r = 1600;
        *b = 1000;
        return true;
    };
    e.drawLine = [](long, Pt3D*, kxLineFont*, short) {};
}

struct GridCase {
    double snap;
    bool bounded;
    bool dots;
    bool perspective;
};

void BM_ShowGrid(benchmark::State& state, GridCase c)
{
    if (prefs == nullptr) prefs = new UserPrefs();
    if (cp == nullptr) cp = new CPClass(1);
    qozGridPrefsGroup& g = *prefs->gridGroup;
    g.GridDX = g.GridDY = 1.0;
    g.SnapDX = g.SnapDY = c.snap;
    g.GridInfinity = c.bounded ? 0 : 1;
    g.SizeX = g.SizeY = c.bounded ? (c.perspective ? 200 : 65535) : 10;
    g.DisplayAsDots = c.dots ? 1 : 0;
    View v;
    v.perspective = c.perspective;
    v.scale = c.snap < 0.25 ? 100.0 : 20.0;
    v.centre = c.bounded && !c.perspective ? Pt3D(1234.5, -20000.0, 0) : Pt3D();
    install(v);
    cp->set_viewcp();
    for (auto _ : state) showgrid(0);
    const GridDrawCounts& n = CP_LastGridCounts();
    state.counters["lines"] = static_cast<double>(n.majorLines + n.subdivisionLines);
    state.counters["dots"] = static_cast<double>(n.dots);
}

void BM_ModToConPerspective(benchmark::State& state)
{
    if (cp == nullptr) cp = new CPClass(1);
    View v;
    v.perspective = true;
    // Range 1: nearly edge-on, the line of sight 1 degree above the plane.
    if (state.range(0) == 1) {
        v.sight = Pt3D(0, 0.99985, -0.017452);
        v.up = Pt3D(0, 0.017452, 0.99985);
    }
    install(v);
    cp->set_viewcp();
    Pt3D on;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.37;
        cp->ModToCon(Pt3D(std::fmod(t, 9.0) - 4.5, 2.0, 5.0 + std::fmod(t, 3.0)), &on);
        benchmark::DoNotOptimize(on);
    }
}

BENCHMARK_CAPTURE(BM_ShowGrid, default_grid, GridCase{0.25, false, false, false});
BENCHMARK_CAPTURE(BM_ShowGrid, fine_snap, GridCase{0.1, false, false, false});
BENCHMARK_CAPTURE(BM_ShowGrid, bounded_65535_lines, GridCase{0.1, true, false, false});
BENCHMARK_CAPTURE(BM_ShowGrid, bounded_65535_dots, GridCase{0.1, true, true, false});
BENCHMARK_CAPTURE(BM_ShowGrid, perspective_bounded_200, GridCase{0.25, true, false, true});
BENCHMARK(BM_ModToConPerspective)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
