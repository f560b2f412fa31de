// Speed of the 2D drawing layer: one-pixel XOR lines through G2D_ into a
// port of a full-HD window, with the host's own line calls for scale.
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_HundredThousandXorLinesThroughG2D(benchmark::State& state)
{
    GlobalClass state2D;
    globals = &state2D;
    auto port = host::Port::create(kWidth, kHeight);
    DRAW_SetCurrentPort(port.get());
    G2D_initpatterns();
    G2D_pendrawmode(2, 1, 1);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // Starts fall in x from 0 to 1719 and y from 0 to 979, and the ends add at most 169
            // and 89, so no point lies beyond (1888, 1068) and every line stays inside the window.
            const short x = static_cast<short>((i * 37) % (kWidth - 200)), y = static_cast<short>((i * 53) % (kHeight - 100));
            G2D_line2d(x, y, static_cast<short>(x + 20 + i % 150), static_cast<short>(y + i % 90));
        }
        benchmark::DoNotOptimize(port->pixel(500, 500));
    }
    // The port and state2D die with this function, so the shared pointers to them are cleared
    // first.
    DRAW_SetCurrentPort(nullptr);
    globals = nullptr;
}
BENCHMARK(BM_HundredThousandXorLinesThroughG2D)->Unit(benchmark::kMillisecond);

void BM_HundredThousandXorLinesOnThePort(benchmark::State& state)
{
    auto port = host::Port::create(kWidth, kHeight);
    port->setPenMode(host::kPatXor);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // Same end points as in the G2D_ case, which keeps the two times comparable; the calls
            // go straight to the port, with no current port or globals set here.
            const int x = (i * 37) % (kWidth - 200), y = (i * 53) % (kHeight - 100);
            port->moveTo(x, y);
            port->lineTo(x + 20 + i % 150, y + i % 90);
        }
        benchmark::DoNotOptimize(port->pixel(500, 500));
    }
}
BENCHMARK(BM_HundredThousandXorLinesOnThePort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
