// The preferences store at start-up and the selection-transparency slider,
// each in turns with its yardstick inside one loop. BM_PrefsInit starts the
// store over full factory and user files (the groups' sections and a
// hundred sections of other settings, as recent files, pens and fonts fill
// a real file); its yardstick parses the same two files and reads each of
// the store's keys once through IniFile (the store should stay within 2
// times it). BM_SelectTransparency is one event of the transparency slider
// over 100,000 lines with 10,000 selected; its yardstick one repaint of the
// same view with the same dialog up (within 1.2 times). The counters are
// both medians (ms) and `ratio`, the median of ours over the yardstick.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_entity.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "bench_bare_compare.h"
#include "display/line_drawing.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "ui/dialog.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "preferences/prefs_dialog.h"
#include "preferences/prefs_pages.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

namespace fs = std::filesystem;

struct Home {
    Home()
    {
        char name[] = "/tmp/kestro-bench-prefs-XXXXXX";
        folder = ::mkdtemp(name) ? name : "/tmp/kestro-bench-prefs";
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        fs::create_directories(folder + "/app/Environ");
        SYS_SetAppPath(folder + "/app");
        FILE_ResetFolderState();
        user = PREFS_UserFilePath();
        factory = PREFS_FactoryFilePath();
        fs::create_directories(fs::path(user).parent_path());
        write(factory, KESTRO_SHIPPED_FACTORY_PREFS, 1);
        write(user, KESTRO_SHIPPED_FACTORY_PREFS, 2);
    }
    ~Home()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The shipped groups' sections with the values changed a little, and a
    // hundred other sections of twenty keys.
    static void write(const std::string& path, const char* from, int variant)
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(path, std::ios::binary);
        out << in.rdbuf();
        for (int s = 0; s < 100; ++s) {
            out << "\r\n[Other" << s << "]\r\n";
            for (int k = 0; k < 20; ++k) out << "Key" << k << "=" << (s * 100 + k + variant) << ",text\r\n";
        }
    }
    std::string folder, user, factory;
};

Home& home()
{
    static Home h;
    return h;
}

void forget()
{
    IniFile::ForgetCopy(home().user);
    IniFile::ForgetCopy(home().factory);
}

struct Key {
    const char* section;
    const char* key;
};
const Key kKeys[] = {
    {"Misc", "AutoConstraints"}, {"Misc", "SelectMode"}, {"Misc", "SnapToLockedObjects"},
    {"Misc", "ModelStartScale"}, {"Localization", "CommaAsDecimal"}, {"Mouse", "InvertMouse"},
    {"Select", "SelectColor"}, {"Select", "NameTracking"}, {"Select", "AmbPopup"}, {"Select", "EntireExtents"},
    {"Select", "PickBoxSize"}, {"Select", "SelectSize"}, {"Select", "SelectTransparency"},
    {"Units", "DisplayDecimalDigits"}, {"Units", "UnitType"}, {"Units", "DisplayDecimalAngles"},
};

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The store started over the two files, in turns inside one loop with its
// yardstick: the same two files parsed and each of the store's keys read
// once through IniFile.
void BM_PrefsInit(benchmark::State& state)
{
    home();
    bench::takeTurns(
        state, "init",
        [&] {
            // Shutdown keeps the last tools' options in their file: not start-up.
            PREFS_CleanUp();
            forget();
            const auto start = std::chrono::steady_clock::now();
            PREFS_Init();
            benchmark::DoNotOptimize(prefs->unitGroup->UnitType);
            return msSince(start);
        },
        "parse",
        [&] {
            forget();
            const auto start = std::chrono::steady_clock::now();
            const IniFile user(home().user, false), factory(home().factory, false);
            long sum = 0;
            for (const Key& k : kKeys) {
                sum += factory.GetINT16(k.section, k.key, 0);
                sum += user.GetINT16(k.section, k.key, 0);
            }
            benchmark::DoNotOptimize(sum);
            return msSince(start);
        },
        "");
    PREFS_CleanUp();
}
BENCHMARK(BM_PrefsInit)->Unit(benchmark::kMillisecond)->Iterations(40);

using BenchLine = BenchSegment;

// 100,000 lines, every tenth selected, in a view of 1920 by 1080.
struct Drawing {
    Drawing()
    {
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        VIEW_InstallCommandHooks();
        DRAW_SetCurrentPort(nullptr);
        thelist = &doc;
        viewlist = &views;
        for (long i = 0; i < 100000; ++i) {
            const double x = double(i % 1000), y = double(i / 1000);
            auto* line = new BenchLine(Pt3D(x, y, 0), Pt3D(x + 0.8, y + 0.5, 0));
            line->m_flags.selected = i % 10 == 0 ? 1 : 0;
            doc.Insert(line);
        }
        view = new ViewClass;
        view->SetWinLimits(0, 0, 1920, 1080);
        view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(1000, 100, 0));
        views.Insert(view);
        VIEW_SetCurviewPtr(view);
    }
    ~Drawing()
    {
        curview = curDrawView = nullptr;
        doc.FreeList(1);
        views.FreeList(1);
        thelist = viewlist = nullptr;
    }
    EntListClass doc, views;
    ViewClass* view = nullptr;
};

// Slider events in turns inside one loop with bare repaints of the same
// view, the same dialog up (so that both draw into the same port).
void BM_SelectTransparency(benchmark::State& state)
{
    home();
    host::Screen screen;
    host::ScreenOptions options;
    options.width = 1024;
    options.height = 768;
    if (!screen.open(options)) state.SkipWithError("no screen");
    platform::useScreen(&screen);
    globals = new GlobalClass;
    SYS_InitUniverse(0);
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
    PREFSDLG_InstallHooks();
    PREFS_Init();
    {
        Drawing drawing;
        qozPrefsDlgC dialog(*prefs, 0, QOZ_DLG_MODAL);
        qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG);
        dialog.SysDispatchEvent(&dialog, qozPrefsDlgC::kDialogId, init);
        if (!dialog.Categories()->SetCurItem(prefs->selectGroup->QryPrefsName())) state.SkipWithError("no Select page");
        auto* slider = static_cast<qozSliderControl*>(dialog.FindControl(qozSelectPrefsPage::kTransparencyId));
        if (slider == nullptr || curview != drawing.view) state.SkipWithError("no slider or no current view");
        int value = 0;
        bench::takeTurns(
            state, "slider",
            [&] {
                const auto start = std::chrono::steady_clock::now();
                slider->SetValue(double(value = (value + 7) % 100));
                qozEventSlider drag(EVT_SLIDER_VALDRAG, slider);
                dialog.SysDispatchEvent(&dialog, qozSelectPrefsPage::kTransparencyId, drag);
                return msSince(start);
            },
            "repaint",
            [&] {
                const auto start = std::chrono::steady_clock::now();
                curview->Repaint(1, 1, 1, nullptr);
                return msSince(start);
            },
            "");
        if (prefs->selectGroup->SelectTransparency == 0) state.SkipWithError("the slider events went nowhere");
    }
    PREFS_CleanUp();
    SYS_InitWindows();
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
BENCHMARK(BM_SelectTransparency)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
