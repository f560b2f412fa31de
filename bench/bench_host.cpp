// Speed of the host layer: composing a full screen of windows, and one-pixel
// XOR lines into a port, with a plain cairo fill of the same surface for scale.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "host/compositor.h"
#include "host/port.h"
#include "host/windows.h"

using namespace host;

namespace {

// Screen, port and cairo surface all take this size, so the three timings cover the same number of
// pixels.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_ComposeScreenOfTenWindows(benchmark::State& state)
{
    // The windows are built and painted once, before the loop, so composition alone is timed.
    WindowStack windows({0, 0, kWidth, kHeight});
    const WindowStyle styles[] = {WindowStyle::Document, WindowStyle::Floating, WindowStyle::FloatingSideTitle,
                                  WindowStyle::Dialog, WindowStyle::PlainBox};
    for (int i = 0; i < 10; ++i) {
        WindowSpec spec;
        spec.style = styles[i % 5];
        // Index 3 of `styles` is the dialog and goes to the modal layer, index 0 to the document
        // layer, the rest float: i = 8 gives 8 % 5 = 3, a modal dialog.
        spec.layer = i % 5 == 3 ? WindowLayer::Modal : i % 5 == 0 ? WindowLayer::Document : WindowLayer::Floating;
        spec.content = Rect::fromSize(40 + i * 150, 60 + i * 80, i < 2 ? 900 : 360, i < 2 ? 700 : 240);
        spec.title = "Window";
        Window* w = windows.create(spec);
        w->port().setForeColor({40000, 45000, 52000});
        w->port().paintOval(w->port().bounds());
        windows.select(w);
    }
    auto screen = Port::create(kWidth, kHeight);
    for (auto _ : state) {
        composeScreen(*screen, windows, nullptr);
        benchmark::DoNotOptimize(screen->pixel(500, 500));
    }
}
BENCHMARK(BM_ComposeScreenOfTenWindows)->Unit(benchmark::kMillisecond);

void BM_HundredThousandXorLines(benchmark::State& state)
{
    auto port = Port::create(kWidth, kHeight);
    port->setPenMode(kPatXor);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // The margins keep every line inside the port: x is at most 1719 and the run at most
            // 20 + 149, ending at 1888 of 1920; y ends at most at 979 + 89 = 1068 of 1080.
            int x = (i * 37) % (kWidth - 200), y = (i * 53) % (kHeight - 100);
            port->moveTo(x, y);
            port->lineTo(x + 20 + i % 150, y + i % 90);
        }
        benchmark::DoNotOptimize(port->pixel(10, 10));
    }
    // Counts lines, not passes, so the reported rate is lines per second.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_HundredThousandXorLines)->Unit(benchmark::kMillisecond);

void BM_PlainCairoFillOfTheSameSurface(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    double shade = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, shade, 0.5, 0.5);
        cairo_paint(cr);
        // Cairo requires a flush before the pixels are read directly, as the line after next does.
        cairo_surface_flush(surface);
        // The colour changes with each pass, so no fill repeats the one before it.
        shade = shade > 0.9 ? 0 : shade + 0.01;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PlainCairoFillOfTheSameSurface)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
