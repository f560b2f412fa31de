// The selection mask dialog's costs on every command: the refresh after a
// closed undo command (a scan of the whole document with "show used only"
// on, the lists rebuilt only when their rows changed), and the reset that
// the main loop asks for at every turn while the dialog is hidden.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_screen.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/screen.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

class BenchObject : public EntData {
public:
    BenchObject(EntType type, uint16_t layer, RGB8 colour)
    {
        m_flags.SetType(type);
        SetLayerId(layer);
        Color(colour);
    }
    void DrawAllWindows(short) override {}
};

// A screen, a selection, and a document of `objects` lines and circles over
// `layerCount` layers in a handful of colours.
class Setting {
public:
    Setting(long objects, int layerCount)
    {
        bench::openScreen(screen, 1024, 768);
        SS = &strings;
        SYS_InitUniverse(0);
        SYS_InitInterface();
        DLGC_InstallPlatformHooks();
        DLGC_Hooks().saveDialogPositions = [] { return false; };
        gSelect = new SelectClass;
        layers = std::make_unique<LayerClass>(1);
        colours = std::make_unique<RGBTableClass>();
        list = std::make_unique<EntListClass>();
        layerlist = layers.get();
        rgbTable = colours.get();
        thelist = list.get();
        std::vector<uint16_t> ids;
        for (int i = 0; i < layerCount; ++i) {
            const uint16_t id = layers->AddLayerUser(("Layer " + std::to_string(i)).c_str(), 0, 0);
            layers->SetLayerBit(id, 1, LAYER_Visible);
            ids.push_back(id);
        }
        for (long i = 0; i < objects; ++i)
            list->Insert(new BenchObject(i % 2 ? ENT_LINE : ENT_CIRCLE, ids[size_t(i) % ids.size()],
                                         colours->IndexToRGB(i % 5, nullptr)));
    }
    ~Setting()
    {
        DLG_SelectMask(nullptr);
        list.reset();
        layers.reset();
        colours.reset();
        thelist = nullptr;
        layerlist = nullptr;
        rgbTable = nullptr;
        delete gSelect;
        gSelect = nullptr;
        SS = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }

    host::Screen screen;
    InternationalString strings;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<RGBTableClass> colours;
    std::unique_ptr<EntListClass> list;
};

// One closed undo command with the dialog shown and "show used only" on.
void BM_RefreshAfterCommandUsedOnly(benchmark::State& state)
{
    Setting s(state.range(0), 10);
    DLG_SelectMask(gSelect);
    {
        auto* box = static_cast<qozCheckBtnControl*>(pTheSelDlg->FindControl(qozSelectMaskDlgC::kUsedOnlyId));
        box->SetChecked(1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        pTheSelDlg->SysDispatchEvent(pTheSelDlg, qozSelectMaskDlgC::kUsedOnlyId, hit);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DLG_SelectMaskUpdate(7));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshAfterCommandUsedOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A turn of the main loop with the dialog hidden and nothing masked.
void BM_MainLoopTurnHidden(benchmark::State& state)
{
    Setting s(1000, int(state.range(0)));
    DLG_SelectMask(gSelect);
    DLG_SelectMask(gSelect); // hidden
    for (auto _ : state)
        DLG_SelectMaskAll(0);
}
BENCHMARK(BM_MainLoopTurnHidden)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same turn right after the user masked something and hid the dialog:
// the masks go back and the lists are rebuilt once.
void BM_MainLoopTurnAfterMasking(benchmark::State& state)
{
    Setting s(1000, int(state.range(0)));
    DLG_SelectMask(gSelect);
    DLG_SelectMask(gSelect);
    for (auto _ : state) {
        state.PauseTiming();
        gSelect->defaults.typeMask[ENT_LINE] = 0;
        state.ResumeTiming();
        DLG_SelectMaskAll(0);
    }
}
BENCHMARK(BM_MainLoopTurnAfterMasking)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
