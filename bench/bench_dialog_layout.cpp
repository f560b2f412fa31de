// The cost that every dialog run pays for layout files (the apply with no
// file, and with a file for 50 controls) and the cost of reading what the
// user typed into a numeric field (one text change: the expression evaluator
// with units).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"

namespace {

namespace fs = std::filesystem;

class BenchDialog : public qozDialog {
public:
    explicit BenchDialog(const char* section) : qozDialog(100, "Bench", {100, 100, 599, 499}, 0, 0, section) {}
};

// The surroundings a dialog needs, built and torn down with each benchmark call: an install
// folder, clock, screen, globals and a dialog of 50 numeric fields. It replaces process-wide
// state, so only one may exist at a time.
struct UiBench {
    host::ManualClock clock;
    host::Screen screen;
    fs::path install;
    std::unique_ptr<BenchDialog> dialog;
    // The first field added, id 101; the typing benchmarks work on this one.
    qozFloatControl* field = nullptr;

    explicit UiBench(const char* section)
    {
        // The process id keeps two runs at the same time from sharing a folder.
        install = fs::temp_directory_path() / ("kestro-bench-ui-" + std::to_string(getpid())) / "install";
        fs::create_directories(install / "Dialogs");
        SYS_SetAppPath((install.string() + "/").c_str());
        host::setClock(&clock);
        platform::useScreen(&screen);
        host::ScreenOptions options;
        // No window is opened; the screen is only given a size of 1024 by 768.
        options.sdlWindow = false;
        options.width = 1024;
        options.height = 768;
        screen.open(options);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        dialog = std::make_unique<BenchDialog>(section);
        for (unsigned i = 0; i < 50; ++i) {
            // Ids run from 101 to 150 and each field sits 7 lower than the one before, so the last
            // spans 353 to 373 and neighbours overlap.
            auto* f = new qozFloatControl(dialog.get(), 101 + i, 0, double(i),
                                          qozRect{10, short(10 + 7 * i), 100, short(30 + 7 * i)});
            dialog->AddControl(f);
            if (!field)
                field = f;
        }
    }
    ~UiBench()
    {
        // The dialog goes first, while the globals, screen and clock it was built with are still
        // in place.
        dialog.reset();
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
        // Removes the per-process folder above install, and with it any layout file written there.
        fs::remove_all(install.parent_path());
    }
};

void BM_ApplyWithoutLayoutFile(benchmark::State& state)
{
    // No layout file is written for this section name, so the apply finds none in the fresh
    // folder.
    UiBench bench("No Layout");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.dialog->ApplyDialogDef());
}
BENCHMARK(BM_ApplyWithoutLayoutFile);

void BM_ApplyLayoutFileOf50Controls(benchmark::State& state)
{
    UiBench bench("With Layout");
    // The file name repeats the section name given to the dialog. Binary mode writes the line ends
    // exactly as spelled out.
    std::ofstream out(bench.install / "Dialogs" / "With Layout.ini", std::ios::binary);
    out << "[Dialog]\r\nIgnoreThisDlg=FALSE\r\nClientWdHt=480,380\r\n[DlgParams]\r\ngap=8\r\n";
    // Ids 101 to 150 match the fields of UiBench. For i = 1 the rectangle reads
    // gap,7,$cliWd-gap,27, so each control also brings names and arithmetic to work out.
    for (int i = 1; i <= 50; ++i)
        out << "[c" << i << "]\r\nId=" << 100 + i << "\r\nRect=gap," << 7 * i << ",$cliWd-gap," << 7 * i + 20 << "\r\n";
    // Closing flushes the text to disk before the timed loop applies it.
    out.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.dialog->ApplyDialogDef());
}
BENCHMARK(BM_ApplyLayoutFileOf50Controls)->Unit(benchmark::kMicrosecond);

void BM_TypedTextIntoNumericField(benchmark::State& state)
{
    UiBench bench("Typing");
    // The two texts alternate, so every pass really changes the field; one is an expression with
    // mixed units, the other a plain number.
    const char* texts[] = {"2in+3mm", "12.5"};
    size_t i = 0;
    for (auto _ : state)
        SYS_SetText(bench.field->GetSysObj(), texts[i++ & 1]);
    double out = 0;
    benchmark::DoNotOptimize(bench.field->ValChanged(out));
}
BENCHMARK(BM_TypedTextIntoNumericField);

// The field's own share of a text change: reading the text back and
// evaluating it, without the platform's redraw of the field.
void BM_NumericFieldReadsTypedText(benchmark::State& state)
{
    UiBench bench("Reading");
    // The text is set once, before timing. The loop then hands the same change event straight to
    // the field, so setting the text is not measured.
    SYS_SetText(bench.field->GetSysObj(), "2in+3mm");
    qozEventEdit change(EVT_EDIT_TEXTCHANGE, bench.field);
    for (auto _ : state)
        bench.field->HandleEvent(bench.dialog.get(), change);
    double out = 0;
    benchmark::DoNotOptimize(bench.field->ValChanged(out));
}
BENCHMARK(BM_NumericFieldReadsTypedText);

} // namespace

BENCHMARK_MAIN();
