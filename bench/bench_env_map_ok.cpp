// OK of the environment map settings with six pictures of 8192 x 4096
// pixels: the size check that OK makes (the pictures' headers read in the
// textures folder) beside full loads of the same six files with the image
// library alone. The pictures are PNG files written once into a home of the
// run's own.
#include <filesystem>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "render/dialogs/env_map_settings_dlg.h"
#include "render/env_map.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 8192, kHeight = 4096;

struct Pictures {
    Pictures()
    {
        SYS_SetAppPath(home.file("install/"));
        FILE_ResetFolderState();
        const std::string folder = home.file(".local/share/kestro/PhotoRender/Textures/");
        fs::create_directories(folder);
        FIBITMAP* b = FreeImage_Allocate(kWidth, kHeight, 24, 0, 0, 0);
        // Bands of colour, so that the decoder has rows to work through.
        for (int y = 0; y < kHeight; ++y) {
            BYTE* line = FreeImage_GetScanLine(b, y);
            for (int x = 0; x < kWidth; ++x) {
                line[3 * x] = BYTE(x >> 5);
                line[3 * x + 1] = BYTE(y >> 4);
                line[3 * x + 2] = BYTE((x ^ y) & 0xFF);
            }
        }
        for (int i = 0; i < 6; ++i) {
            names.push_back("face" + std::to_string(i) + ".png");
            paths.push_back(folder + names.back());
            FreeImage_Save(FIF_PNG, b, paths.back().c_str(), PNG_Z_BEST_SPEED);
        }
        FreeImage_Unload(b);
    }
    testing_support::TempHome home;
    std::vector<std::string> names, paths;
};

Pictures& pictures()
{
    static Pictures p;
    return p;
}

// The check of OK on a cube map of the six pictures: all six are too large.
void BM_EnvMapOkSizeCheck(benchmark::State& state)
{
    Pictures& p = pictures();
    qozLwEnvMap map;
    map.mapType = ENVMAP_CUBE;
    size_t dropped = 0;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i)
            map.imageNames[i] = p.names[size_t(i)];
        dropped = ENVMAPDLG_DropOversizedImages(map).size();
        benchmark::DoNotOptimize(dropped);
    }
    if (dropped != 6) state.SkipWithError("the six pictures were not all found too large");
}
BENCHMARK(BM_EnvMapOkSizeCheck)->Unit(benchmark::kMillisecond);

// The bare baseline: the same six files decoded in full.
void BM_FullLoadsOfTheSixPictures(benchmark::State& state)
{
    Pictures& p = pictures();
    for (auto _ : state) {
        unsigned wide = 0;
        for (const std::string& path : p.paths) {
            FIBITMAP* b = FreeImage_Load(FIF_PNG, path.c_str(), 0);
            if (b != nullptr && FreeImage_GetWidth(b) > 4096) ++wide;
            FreeImage_Unload(b);
        }
        benchmark::DoNotOptimize(wide);
    }
}
BENCHMARK(BM_FullLoadsOfTheSixPictures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
