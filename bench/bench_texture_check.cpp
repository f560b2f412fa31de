// Reading a document that names 500 textures, 200 of them missing, against
// a textures folder of 5,000 files, the questions answered with Skip: the
// checks of one read together (the first one lists the folder), beside one
// listing of the same folder and beside a read that names 1,000 textures.
#include <sys/types.h>

#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/folder_listing.h"
#include "render/texture_check.h"
#include "support/temp_home.h"

namespace {

constexpr short kTextures = 12;
constexpr int kFolderFiles = 5000;

struct Folder {
    Folder()
    {
        path = home.file(".local/share/kestro/PhotoRender/Textures/");
        std::filesystem::create_directories(path);
        for (int i = 0; i < kFolderFiles; ++i) std::ofstream(path + name(i)) << "x";
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
    }
    static std::string name(int i) { return "Texture" + std::to_string(i) + ".tga"; }
    // `count` names, two in five missing.
    static std::vector<std::string> documentNames(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(i % 5 < 2 ? "Missing" + std::to_string(i) + ".tga" : name((i * 7) % kFolderFiles));
        return names;
    }
    testing_support::TempHome home;
    std::string path;
};

Folder& folder()
{
    static Folder f;
    return f;
}

void OneFolderListing(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        qozFolder listing(kTextures, "", "", 1, 31);
        listing.Reload(1);
        listing.Sort(1);
        benchmark::DoNotOptimize(listing.Qty());
    }
}
BENCHMARK(OneFolderListing)->Unit(benchmark::kMillisecond);

void BareReaddir(benchmark::State& state)
{
    const std::string path = folder().path;
    for (auto _ : state) {
        long count = 0;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (::readdir(dir) != nullptr) ++count;
            ::closedir(dir);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BareReaddir)->Unit(benchmark::kMillisecond);

// The checks of one document read in a fresh program: the first check
// lists the folder.
void ChecksOfOneRead(benchmark::State& state)
{
    folder();
    const std::vector<std::string> names = Folder::documentNames(int(state.range(0)));
    long found = 0;
    for (auto _ : state) {
        TEXTURE_ResetCheck();
        for (const std::string& name : names) found += CheckTextureFileExist(name, kTextures);
        TEXTURE_DocumentReadEnded();
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(ChecksOfOneRead)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// A later read of the same program: the folder is unchanged, so its
// listing stands.
void ChecksOfALaterRead(benchmark::State& state)
{
    folder();
    const std::vector<std::string> names = Folder::documentNames(int(state.range(0)));
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(CheckTextureFileExist(name, kTextures));
        TEXTURE_DocumentReadEnded();
    }
}
BENCHMARK(ChecksOfALaterRead)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
