// The renderer's images of 1,000 x 1,000 pixels: an assignment beside a bare
// memcpy of the same bytes, and a draw into a window's port beside a bare
// loop that converts the same rows into the port's pixel words, each timed
// in turns in the same run. Counters: the medians (ms) and their ratio. The
// assignment must stay within 2x the memcpy and the draw within 1.5x the
// bare loop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/draw_records.h"
#include "bench_bare_compare.h"
#include "host/windows.h"
#include "render/render_image.h"
#include "render_engine/render_engine.h"

namespace {

constexpr unsigned kSide = 1000;

void fill(qozRenderImage& image)
{
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = 0; x < kSide; ++x) image.SetRGB(x, y, RGB8{uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
}

void BM_RenderImageAssign(benchmark::State& state)
{
    qozRenderImage source(kSide, kSide), target;
    fill(source);
    const engine::Image* image = source.GetSysImagePtr();
    const size_t bytes = size_t(engine::imageBytesPerRow(image)) * kSide;
    std::vector<uint8_t> copy(bytes, 1);
    target = source;  // both sides write into memory they already hold
    bench::takeTurns(
        state, "assign",
        [&] {
            const double ms = bench::timeMs([&] { target = source; });
            RGB8 c;
            return target.GetRGB(kSide - 1, kSide - 1, c) == 1 && c == RGB8{231, 231, 0} ? ms : -1.0;
        },
        "memcpy",
        [&] {
            const double ms = bench::timeMs([&] { std::memcpy(copy.data(), engine::imageData(image), bytes); });
            benchmark::DoNotOptimize(copy.data());
            return ms;
        },
        "the copy does not hold the source's pixels");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RenderImageAssign)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RenderImageBlit(benchmark::State& state)
{
    qozRenderImage image(kSide, kSide);
    fill(image);
    host::WindowStack stack({0, 0, 1200, 1100});
    host::WindowSpec spec;
    spec.content = host::Rect::fromSize(10, 40, kSide, kSide);
    host::Window* window = stack.create(spec);
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const engine::Image* source = image.GetSysImagePtr();
    const int rowBytes = engine::imageBytesPerRow(source);
    std::vector<uint32_t> words(size_t(kSide) * kSide);
    const qozRect at{0, 0, short(kSide - 1), short(kSide - 1)};
    bench::takeTurns(
        state, "blit",
        [&] {
            const double ms = bench::timeMs([&] { _BltToSysWin(image, reinterpret_cast<long>(window), at, 0, 0); });
            return window->port().pixel(kSide - 1, 5) == (0xE7u << 16 | 5u << 8 | (0xE7u ^ 5u)) ? ms : -1.0;
        },
        "rows",
        [&] {
            const double ms = bench::timeMs([&] {
                const uint8_t* data = engine::imageData(source);
                for (unsigned y = 0; y < kSide; ++y) {
                    const uint8_t* from = data + size_t(y) * rowBytes;
                    uint32_t* to = words.data() + size_t(y) * kSide;
                    for (unsigned x = 0; x < kSide; ++x, from += 3)
                        to[x] = 0xFF000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
                }
            });
            benchmark::DoNotOptimize(words.data());
            return ms;
        },
        "the window does not show the image");
}
BENCHMARK(BM_RenderImageBlit)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
