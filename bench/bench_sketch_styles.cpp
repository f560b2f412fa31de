// Reading the 200 sketch style files that the sketch settings open (each
// user copy checked against its installed copy, its style built), and the
// sketch settings dialog opened over them (its list, the parameter pages of
// each style type, the preview's background and materials), beside reading
// the same files with the ini reader alone. No file may be written: the user
// copies hold nothing the installation would add. Every run reads the files
// afresh (the ini reader's shared copies are dropped before it).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "render/dialogs/sketch_presets.h"
#include "render/dialogs/sketch_settings_dlg.h"
#include "render/render_world.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPresets = 200;

struct Styles {
    Styles()
    {
        SYS_SetAppPath(home.file("app/"));
        FILE_ResetFolderState();
        engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        const fs::path installed = home.file("app/PhotoRender/Sketch");
        const fs::path user = _GetUserDirectory() + "PhotoRender/Sketch";
        fs::create_directories(installed);
        fs::create_directories(user);
        for (int i = 0; i < kPresets; ++i) {
            const std::string name = "Style " + std::to_string(i) + ".kxs";
            const std::string text = "[Settings]\nClass=RenderStyle\nType=sketch\nline colour=0.3,0.3,0.3\n"
                                     "line width=0.75\npencil=TRUE\nSysDefined=TRUE\n"
                                     "[Default]\nClass=RenderStyle\nType=sketch\nline width=1\nSysDefined=TRUE\n"
                                     "[Alignment]\nline width=1,1\npencil=2,1\n";
            std::ofstream(installed / name) << text;
            std::ofstream(user / name) << text;
            paths.push_back((user / name).string());
            paths.push_back((installed / name).string());
        }
        FILE_ResetFolderState();
    }
    void forget() const
    {
        for (const std::string& p : paths) IniFile::ForgetCopy(p);
    }
    fs::file_time_type newest() const
    {
        fs::file_time_type t{};
        for (const std::string& p : paths) t = std::max(t, fs::last_write_time(p));
        return t;
    }
    testing_support::TempHome home;
    std::vector<std::string> paths;
};

Styles& styles()
{
    static Styles s;
    return s;
}

void SketchStylesOpened(benchmark::State& state)
{
    Styles& s = styles();
    const auto before = s.newest();
    size_t listed = 0;
    for (auto _ : state) {
        s.forget();
        listed = SKD_ReadStyleFiles().size();
        benchmark::DoNotOptimize(listed);
    }
    s.forget();
    if (listed != size_t(kPresets)) state.SkipWithError("not every style was listed");
    if (s.newest() != before) state.SkipWithError("a style file was written");
    state.counters["styles"] = double(listed);
}
BENCHMARK(SketchStylesOpened)->Unit(benchmark::kMillisecond);

void SketchSettingsOpened(benchmark::State& state)
{
    Styles& s = styles();
    host::Screen screen;
    platform::useScreen(&screen);
    globals = new GlobalClass;
    SYS_InitInterface();
    SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
    {
        // The program's own world keeps the renderer running, as it does
        // while the program runs.
        qozRenderWorld main;
        const auto before = s.newest();
        size_t groups = 0;
        for (auto _ : state) {
            s.forget();
            qozSketchSettingsDlgC dialog(0, 0);
            groups = dialog.GroupPage("sketch") != nullptr ? 1 : 0;
            benchmark::DoNotOptimize(groups);
        }
        s.forget();
        if (groups != 1) state.SkipWithError("the sketch type got no parameter pages");
        if (s.newest() != before) state.SkipWithError("a style file was written");
    }
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
BENCHMARK(SketchSettingsOpened)->Unit(benchmark::kMillisecond);

void BareIniReader(benchmark::State& state)
{
    Styles& s = styles();
    size_t sections = 0;
    for (auto _ : state) {
        s.forget();
        sections = 0;
        for (const std::string& p : s.paths) {
            const IniFile ini(p, false);
            char text[64] = "";
            ini.GetStr("Settings", "Type", "", text, sizeof text);
            sections += ini.LookupSection("Alignment") ? 1 : 0;
        }
        benchmark::DoNotOptimize(sections);
    }
    s.forget();
}
BENCHMARK(BareIniReader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
