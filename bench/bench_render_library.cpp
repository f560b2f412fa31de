// Loading the materials database of a generated library of 2,000 and of
// 4,000 material files, each with its preview picture, beside reading the
// same files with the ini reader alone. Every run reads the files afresh
// (the ini reader's shared copies are dropped before it).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "render/material_spec.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// Library picks a name by i % 8, so that 8 must follow the length of this list. With 2,000
// materials each category gets 250.
const char* const kCategories[] = {"Metals", "Glass", "Plastic", "Woods", "Stone", "Patterns", "Misc", "Tiles"};

testing_support::TempHome& home()
{
    // Made at the first use and kept until the program ends, so the generated libraries remain for
    // every benchmark.
    static testing_support::TempHome h;
    return h;
}

// A library of `count` materials in an installation of its own.
struct Library {
    explicit Library(int count) : install(home().file("install" + std::to_string(count) + "/"))
    {
        const std::string folder = install + "PhotoRender/Materials/";
        fs::create_directories(folder + "kxi");
        // 12,342 bytes, the size of a 64 x 64 bitmap of 24 bits with its 54-byte header, but
        // filled with one repeated byte.
        const std::string preview(64 * 64 * 3 + 54, '\x7f');
        for (int i = 0; i < count; ++i) {
            const std::string category = kCategories[i % 8];
            const std::string name = "Material " + std::to_string(i);
            // The material and its preview share the stem of category and name: i = 9 gives
            // "GlassMaterial 9.kxm" and "kxi/GlassMaterial 9.bmp".
            const std::string path = folder + category + name + ".kxm";
            std::ofstream(path) << "[Material]\nCategory=" << category << "\nName=" << name
                                << "\n\n[Reflectance]\nClass=Reflectance\nType=mirror\nmirror factor=0.5\n"
                                << "\n[Color]\nClass=Color\nType=plain\ncolour=0.5,0.5,0.5\n"
                                << "\n[EditReflectivity]\nArgName=mirror factor\n";
            std::ofstream(folder + "kxi/" + category + name + ".bmp", std::ios::binary) << preview;
            paths.push_back(path);
        }
    }
    void forget() const
    {
        for (const std::string& p : paths) IniFile::ForgetCopy(p);
    }
    void use() const
    {
        // The path is set first, so that the folder state is reset with the new installation
        // already in place.
        SYS_SetAppPath(install);
        FILE_ResetFolderState();
    }
    std::string install;
    std::vector<std::string> paths;
};

Library& library(int count)
{
    // Each library is generated only when first asked for. Any count but 2000 gets the large one,
    // so a new size needs a branch of its own.
    if (count == 2000) {
        static Library small(2000);
        return small;
    }
    static Library large(4000);
    return large;
}

void LoadDB(benchmark::State& state)
{
    const Library& lib = library(static_cast<int>(state.range(0)));
    lib.use();
    for (auto _ : state) {
        // Dropping the copies is kept out of the time. The database's destruction at the end of
        // the iteration is within it.
        state.PauseTiming();
        lib.forget();
        state.ResumeTiming();
        qozRenderMaterialDB db(1);
        benchmark::DoNotOptimize(db.Count());
        if (db.Count() != lib.paths.size()) state.SkipWithError("not every material was loaded");
    }
}

void IniReaderAlone(benchmark::State& state)
{
    const Library& lib = library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        lib.forget();
        state.ResumeTiming();
        size_t total = 0;
        for (const std::string& path : lib.paths) {
            {
                // The inner block ends the reader's life before its shared copy is dropped.
                IniFile ini(path, false);
                char category[32], name[64];
                ini.GetStr("Material", "Category", "", category, sizeof category);
                ini.GetStr("Material", "Name", "", name, sizeof name);
                // The sum only gives the reads a use, so that the compiler cannot drop them.
                // Library writes neither key, so both lookups search in vain.
                total += ini.GetBool("Material", "SysDefined", false) + ini.GetBool("Preview", "ImgAllowed", true);
            }
            IniFile::ForgetCopy(path);  // as the database does
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(LoadDB)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(IniReaderAlone)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
