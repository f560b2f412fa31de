// The automatic sun colour that the sun light settings recompute on every
// edit, beside one bare call of the sun model for the same place and time
// (a date made, the sun's position and its light, the date freed), each
// timed in turns in the same run over 100 recomputations. Counters: the
// medians (ms) and their ratio. The recomputation must stay within 2x the
// bare calls and each under 5 ms.
#include <benchmark/benchmark.h>

#include "base/draw_records.h"
#include "bench_bare_compare.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"

namespace {

constexpr int kCalls = 100;

void BM_SunAutomaticColour(benchmark::State& state)
{
    SunLightRenderProperties p;
    p.latitude = 52.52;
    p.longitude = 13.405;
    p.timeZone = 1;
    p.year = 2026;
    p.month = 6;
    p.day = 21;
    p.hour = 13;
    RGB8 last;
    float bare[3] = {0, 0, 0};
    bench::takeTurns(
        state, "colour",
        [&] {
            const double ms = bench::timeMs([&] {
                for (int i = 0; i < kCalls; ++i) last = p.AutomaticSunColour();
            });
            benchmark::DoNotOptimize(last);
            return last.red > 0 && ms / kCalls < 5.0 ? ms : -1.0;
        },
        "sun_model",
        [&] {
            const double ms = bench::timeMs([&] {
                for (int i = 0; i < kCalls; ++i) {
                    engine::TimeDate* date = engine::timeDateCreate();
                    engine::timeDateSetDate(date, p.year, p.month, p.day);
                    engine::timeDateSetTime(date, p.hour, p.minute, p.second, p.timeZone);
                    float altitude = 0, azimuth = 0, intensity = 0;
                    engine::sunPosition(p.latitude, p.longitude, date, altitude, azimuth);
                    engine::sunIntensity(altitude, date, nullptr, 6, intensity, bare);
                    engine::timeDateDestroy(date);
                }
            });
            benchmark::DoNotOptimize(bare);
            return ms;
        },
        "the automatic colour is black at noon or slower than 5 ms");
}
BENCHMARK(BM_SunAutomaticColour)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
