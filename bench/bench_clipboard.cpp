// Pictures through the clipboard within the program: a screen-sized image
// put as PDF and PNG, and the bitmap taken back (PNG decoding).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/picture_clipboard.h"
#include "platform/clipboard.h"

namespace {

// Pixel p gets red from p % 251, which is out of step with the row length: at width 1920 the
// second row starts at 1920 % 251 = 163, so neighbouring rows differ. Alpha is 255 throughout.
std::vector<uint8_t> screenImage(int width, int height)
{
    // The cast comes first so that the whole product is worked out in size_t; 1920 by 1080 gives
    // 8,294,400 bytes.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t p = i / 4;
        rgba[i] = uint8_t(p % 251);
        rgba[i + 1] = uint8_t((p / 7) % 256);
        // Blue changes in bands of 32 rows; p / 1920 is the row only at the width both callers
        // pass.
        rgba[i + 2] = (p / 1920) % 64 < 32 ? 255 : 0;
        rgba[i + 3] = 255;
    }
    return rgba;
}

void BM_CopyImageToClipboard(benchmark::State& state)
{
    std::vector<uint8_t> rgba = screenImage(1920, 1080);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyCGImageToClipboard(rgba.data(), 1920, 1080));
}
BENCHMARK(BM_CopyImageToClipboard)->Unit(benchmark::kMillisecond);

void BM_ImageFromClipboard(benchmark::State& state)
{
    std::vector<uint8_t> rgba = screenImage(1920, 1080);
    // Put once, before the timing, so the loop measures the taking back alone.
    CopyCGImageToClipboard(rgba.data(), 1920, 1080);
    std::vector<uint8_t> out;
    int width = 0, height = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SYS_ClipboardImage(out, width, height));
}
BENCHMARK(BM_ImageFromClipboard)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
