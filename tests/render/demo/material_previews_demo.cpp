// The 64 x 64 previews of the shipped render library (materials, then the
// backgrounds, foregrounds, environment maps and decals), each rendered as
// the library renders an entry's preview (into its BMP in the user's "kxi"
// folder, read back), laid out in one picture: rows of five in the order of
// the files' names, each kind starting a row, 8 pixels apart on mid grey.
// The names are printed in that order.
//   material_previews_demo --png file [--ship]
// Run in a home of its own: the previews are written into its user folder.
// With --ship each preview rendered is also copied over the one installed
// with its library (the none entry's, shared by every kind, beside the
// program's other files), so that the installed previews are the renders.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/globals.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/role_shaders.h"
#include "render/scene_specs.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

constexpr int kSide = 64, kGap = 8, kColumns = 5;

// A library of the installed render library: its folder, the extension of
// its spec files and its kind of entry.
struct Library {
    const char* folder;
    const char* extension;
    std::unique_ptr<qozRenderSpec> (*entry)(const char* path);
};

template <class Spec> std::unique_ptr<qozRenderSpec> make(const char* path) { return std::make_unique<Spec>(path); }

const Library kLibraries[] = {
    {"Materials", ".kxm", make<qozMaterialSpec>},     {"Backgrounds", ".kxb", make<qozBackgroundSpec>},
    {"Foregrounds", ".kxf", make<qozForegroundSpec>}, {"EnvMaps", ".kxe", make<qozEnvMapSpec>},
    {"Decals", ".kxd", make<qozDecalSpec>},
};

} // namespace

int main(int argc, char** argv)
{
    std::string png;
    bool ship = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--png" && i + 1 < argc) png = argv[i + 1];
        if (std::string(argv[i]) == "--ship") ship = true;
    }
    if (png.empty()) {
        std::fprintf(stderr, "usage: material_previews_demo --png file\n");
        return 2;
    }
    testing_support::TempHome home;
    // The program's state, which the program always has: a decal is placed
    // on its preview object only where it is.
    GlobalClass state;
    globals = &state;
    InternationalString strings;
    if (!strings.LoadFile(KESTRO_DEMO_STRINGS)) {
        std::fprintf(stderr, "material_previews_demo: no strings file\n");
        return 1;
    }
    SS = &strings;
    SYS_SetAppPath(KESTRO_RESOURCES "/");
    FILE_ResetFolderState();
    engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
    RND2_InstallImageWriters();
    RND2_InstallImageReader();

    struct File {
        const Library* library;
        std::string path;
        int cell;
    };
    std::vector<File> files;
    int cells = 0;
    for (const Library& library : kLibraries) {
        std::vector<std::string> paths;
        const std::filesystem::path folder = std::filesystem::path(KESTRO_RESOURCES "/PhotoRender") / library.folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == library.extension) paths.push_back(entry.path().string());
        std::sort(paths.begin(), paths.end());
        for (size_t n = 0; n < paths.size(); ++n) files.push_back({&library, paths[n], cells + int(n)});
        cells += (int(paths.size()) + kColumns - 1) / kColumns * kColumns;
    }
    const int rows = cells / kColumns;
    PictRenderImage grid;
    grid.width = kGap + kColumns * (kSide + kGap);
    grid.height = kGap + rows * (kSide + kGap);
    grid.rgb.assign(size_t(grid.width) * grid.height * 3, 128);
    int failed = 0, shipFailures = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string name = std::filesystem::path(files[n].path).stem().string();
        const std::unique_ptr<qozRenderSpec> entry = files[n].library->entry(files[n].path.c_str());
        qozRenderSpec& spec = *entry;
        qozRenderImage* preview = spec.IsValidSpec() != 0 ? spec.GetPreviewImg(nullptr, 1) : nullptr;
        if (ship && preview != nullptr) {
            const std::filesystem::path written = spec._MakeFileNameForWriting("bmp", "kxi", nullptr, nullptr, 0);
            const std::filesystem::path installed =
                spec.IsNoneCat() != 0 ? std::filesystem::path(KESTRO_RESOURCES) / written.filename()
                                      : std::filesystem::path(KESTRO_RESOURCES "/PhotoRender") /
                                            files[n].library->folder / "kxi" / written.filename();
            std::error_code copyFailed;
            std::filesystem::create_directories(installed.parent_path(), copyFailed);
            if (!copyFailed)
                std::filesystem::copy_file(written, installed, std::filesystem::copy_options::overwrite_existing,
                                           copyFailed);
            std::printf("  %s %s\n", installed.string().c_str(),
                        copyFailed ? copyFailed.message().c_str() : "installed");
            if (copyFailed) ++shipFailures;
            // The installed picture is what the entry shows where its
            // rendered one is not looked for (the none entry's).
            if (!preview->IsValid()) preview = spec.GetPreviewImg(nullptr, 0);
        }
        if (preview == nullptr || !preview->IsValid()) {
            std::printf("%zu %s: no preview\n", n, name.c_str());
            ++failed;
            continue;
        }
        std::printf("%zu %s %ux%u\n", n, name.c_str(), preview->Width(), preview->Height());
        const int cell = files[n].cell;
        const int left = kGap + cell % kColumns * (kSide + kGap), top = kGap + cell / kColumns * (kSide + kGap);
        for (unsigned y = 0; y < preview->Height() && y < unsigned(kSide); ++y)
            for (unsigned x = 0; x < preview->Width() && x < unsigned(kSide); ++x) {
                RGB8 c{0, 0, 0};
                preview->GetRGB(x, y, c);
                uint8_t* to = grid.rgb.data() + (size_t(top + y) * grid.width + left + x) * 3;
                to[0] = c.red, to[1] = c.green, to[2] = c.blue;
            }
    }
    PictClass picture(grid, true);
    const bool written = picture.SaveToFile(png) == 1;
    std::printf("%s %s\n", png.c_str(), written ? "written" : "not written");
    ShaderMgr.Clear();
    SS = nullptr;
    globals = nullptr;
    return written && failed == 0 && shipFailures == 0 ? 0 : 1;
}
