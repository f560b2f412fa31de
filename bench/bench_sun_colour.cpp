// The automatic sun colour that the sun light settings recompute on every
// edit, beside one bare call of the sun model for the same place and time
// (a date made, the sun's position and its light, the date freed), each
// timed in turns in the same run over 100 recomputations; and the dialog's
// whole recomputation on a typed latitude (the event read, the colour
// recomputed and the swatch painted) beside the bare call plus one swatch
// fill. Counters: the
// medians (ms) and their ratio. The recomputation must stay within 2x the
// bare calls and each under 5 ms.
#include <benchmark/benchmark.h>

#include "bench_screen.h"
#include "base/draw_records.h"
#include "base/globals.h"
#include "bench_bare_compare.h"
#include "entities/core/colour_table.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "support/sun_sample.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"

namespace {

constexpr int kCalls = 100;

// One bare call of the sun model for the settings' place and time: a date
// made, the sun's position and its light, the date freed.
void bareSunModel(const SunLightRenderProperties& p, float bare[3])
{
    engine::TimeDate* date = engine::timeDateCreate();
    engine::timeDateSetDate(date, p.year, p.month, p.day);
    engine::timeDateSetTime(date, p.hour, p.minute, p.second, p.timeZone);
    float altitude = 0, azimuth = 0, intensity = 0;
    engine::sunPosition(p.latitude, p.longitude, date, altitude, azimuth);
    engine::sunIntensity(altitude, date, nullptr, 6, intensity, bare);
    engine::timeDateDestroy(date);
}

void BM_SunAutomaticColour(benchmark::State& state)
{
    SunLightRenderProperties p;
    testing_support::setBerlinMidsummer(p);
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
                    bareSunModel(p, bare);
                }
            });
            benchmark::DoNotOptimize(bare);
            return ms;
        },
        "the automatic colour is black at noon or slower than 5 ms");
}
BENCHMARK(BM_SunAutomaticColour)->Unit(benchmark::kMillisecond)->Iterations(50);

// The sun light settings dialog's recomputation on an edit: the latitude
// typed (its edit event read, the automatic colour recomputed for the
// place and time, OK checked and the swatch painted) beside one bare call
// of the sun model plus one fill of a 20 x 20 swatch into the same dialog.
// The start hour alternates, so that every edit gives another colour.
void BM_SunDialogColourPreview(benchmark::State& state)
{
    host::Screen screen;
    bench::openScreen(screen, 1024, 1024);
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
    rgbTable = new RGBTableClass;
    {
        qozSunLightSettingsDlgC dialog(0, 0, false);
        dialog.work.latitude = 52.52;
        dialog.work.longitude = 13.405;
        dialog.work.timeZone = 1;
        dialog.work.year = 2026, dialog.work.month = 6, dialog.work.day = 21, dialog.work.hour = 13;
        dialog.Show(1);
        qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
        dialog.SysDispatchEvent(&dialog, qozSunLightSettingsDlgC::kDialogId, opened);
        SYS_SetText(dialog.FindControl(qozSunLightSettingsDlgC::kLatitude)->GetSysObj(), "52.52");
        const SunLightRenderProperties& p = dialog.work;
        float bare[3] = {0, 0, 0};
        bench::takeTurns(
            state, "preview",
            [&] {
                const double ms = bench::timeMs([&] {
                    for (int i = 0; i < kCalls; ++i) {
                        // Two times by turns, so that every edit gives a new colour.
                        dialog.work.hour = i % 2 == 0 ? 13 : 19;
                        qozEventEdit typed(EVT_EDIT_TEXTCHANGE, dialog.FindControl(qozSunLightSettingsDlgC::kLatitude));
                        dialog.SysDispatchEvent(&dialog, qozSunLightSettingsDlgC::kLatitude, typed);
                    }
                });
                benchmark::DoNotOptimize(dialog.work.customColour.red);
                return dialog.work.customColour.red > 0 && ms / kCalls < 5.0 ? ms : -1.0;
            },
            "sun_model_and_fill",
            [&] {
                const double ms = bench::timeMs([&] {
                    for (int i = 0; i < kCalls; ++i) {
                        bareSunModel(p, bare);
                        qozDialogPort port(dialog.GetSysObj());
                        G2D_setRGBcolor(RGB8{uint8_t(bare[0] * 255), uint8_t(bare[1] * 255), uint8_t(bare[2] * 255)});
                        G2D_rect(2, 210, 328, 230, 348, 0);
                    }
                });
                benchmark::DoNotOptimize(bare);
                return ms;
            },
            "the preview is black at noon or slower than 5 ms");
    }
    delete rgbTable;
    rgbTable = nullptr;
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}
BENCHMARK(BM_SunDialogColourPreview)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
