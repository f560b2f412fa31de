// The primitive tools' two paths that must not grow with the document.
//
// BM_TypedBlockEdit/<n>: a block among n solids edited by typed values in
// the QuickBar (QBModifyBlock after SOLIDUIO_BlockUIOQuickbar: the undo
// command, the new sizes, the rebuild), against that block's own Regen in
// the same run, alternating. Counters: the medians (ms) and their ratio,
// which must stay at most 1.2: nothing walks the document.
//
// BM_BoxMove/<n>: one pointer move of the box of three clicks in a drawing
// window of a document of n entities: the box's corners made again, the
// box shown erased and the new one drawn, both in XOR on the window's
// invert mask. The time per move must be the same within 10 % for 100 and
// 100,000 entities: nothing else is drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/inverted_pixels.h"
#include "bench_snap_session.h"
#include "bench_solid_tools.h"
#include "tools/solids/primitive_tools.h"
#include "tools/solids/solid_picks.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_TypedBlockEdit(benchmark::State& state)
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        bench::startSolidKinds();
    }
    const int n = static_cast<int>(state.range(0));
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;
    SolidClass* target = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* s = new BlockClass(Pt3D(3.0 * (i % 100), 3.0 * (i / 100), 0), 1, 2, 3);
        doc.Insert(s);
        if (i == n / 2) target = s;
    }
    SOLIDUIO_BlockUIOQuickbar(target);
    std::vector<double> edits, regens;
    int k = 0;
    for (auto _ : state) {
        char texts[kQBarFields][255] = {"1", "2", ""};
        std::snprintf(texts[2], 255, "%d", 3 + (k++ % 2));
        const auto t0 = Clock::now();
        QBModifyBlock(texts, nullptr, 2, 0);
        const auto t1 = Clock::now();
        if (target->Regen() != 1) state.SkipWithError("the block was not rebuilt");
        const auto t2 = Clock::now();
        edits.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        regens.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.PauseTiming();
        undoList.Clear();
        state.ResumeTiming();
    }
    const double e = median(edits), r = median(regens);
    state.counters["edit_ms"] = e;
    state.counters["regen_ms"] = r;
    state.counters["ratio"] = r > 0 ? e / r : 0;
    qBarModifyEnt = nullptr;
    undoList.Clear();
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
}
BENCHMARK(BM_TypedBlockEdit)->Arg(100)->Arg(10000)->Iterations(200)->Unit(benchmark::kMillisecond);

// A drawing window on the in-memory screen over a document of n lines.
struct BoxSession {
    explicit BoxSession(long count)
    {
        openDrawingScreen(clock, screen, window, [] {});
        const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (long i = 0; i < count; ++i) {
            const double cx = 4.0 * static_cast<double>(i % side), cy = 4.0 * static_cast<double>(i / side);
            auto* e = new LineClass(Pt3D(cx - 1.5, cy, 0), Pt3D(cx + 1.5, cy + 1, 0));
            thelist->Insert(e);
            e->Regen();
            e->m_flags.displayed = 1;
        }
        const double m = 2.0 * static_cast<double>(side);
        curDrawView->MakeView(3, 0);
        curDrawView->UpdateExtents(Pt3D(m - 50, m - 40, -50), Pt3D(m + 50, m + 40, 50));
        window->UpdateWindowPtrs();
        curDrawView->Repaint(1, 1, 0, nullptr);
        WINDOW_SetCurrentWindow(window->WindowId, 0);
        VIEW_SetCurviewPtr(curDrawView);
        centre = Pt3D(m, m, 0);
    }
    ~BoxSession()
    {
        closeDrawingScreen();
    }
    long invertedPixels() const { return testing_support::invertedPixels(window->WindowId); }
    host::ManualClock clock;
    host::Screen screen;
    qozWindowClass* window = nullptr;
    Pt3D centre;
};

void BM_BoxMove(benchmark::State& state)
{
    BoxSession session(state.range(0));
    const Pt3D x(1, 0, 0), y(0, 1, 0), up(0, 0, 2);
    const Pt3D first = session.centre - Pt3D(20, 15, 0);
    Pt3D box[8];
    long shown = 0;
    int k = 0;
    for (auto _ : state) {
        const double t = static_cast<double>(k++ % 200) / 10.0;
        SOLIDU_BoxCorners(first, session.centre + Pt3D(t, t / 2, 0), x, y, up, false, box);
        SOLIDU_ShowBox(box);
    }
    shown = session.invertedPixels();
    SOLIDU_EraseBox();
    state.counters["box_pixels"] = static_cast<double>(shown);
    state.counters["left_pixels"] = static_cast<double>(session.invertedPixels());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxMove)->Arg(100)->Arg(100000)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
