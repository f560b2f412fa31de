// Shows the PDF options dialog on a real screen with three pages of a
// drawing's layers (one of them with a sub-layer), the second page chosen.
//   pdf_options_demo [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long. The settings go to a temporary home of the demo's own.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "entities/core/layers.h"
#include "exchange/pdf_options_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "ui/list_controls.h"

namespace {

demo::DialogShot g_shot;

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    if (g_shot.tick(10)) dialog->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    g_shot.parse(argc, argv);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("kestro-pdf-options-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("pdf_options_demo", screen, strings, 760, 520, "Kestro PDF Options")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    LayerClass layers(0);
    layerlist = &layers;
    const uint16_t plan = layers.AddLayerUser("Plan", 0, 0);
    const uint16_t walls = layers.AddLayerUser("Walls", plan, 0);
    const uint16_t electrical = layers.AddLayerUser("Electrical", 0, 0);
    const uint16_t details = layers.AddLayerUser("Details", 0, 0);
    layers.SetWork(plan);
    SYS_SetTickHook(onTick);
    g_shot.begin();
    {
        qozPDFOptionsDlgC dialog(nullptr, "PDF Options", 0, QOZ_DLG_MODAL);
        dialog.SetPages({{plan, walls}, {electrical, details}, {details}});
        PageSize a4;
        a4.autofit = false;
        a4.standard = true;
        a4.standardIndex = 4;
        a4.width = 210, a4.height = 297, a4.top = a4.bottom = a4.left = a4.right = 10;
        dialog.SetPageSizes({PDF_NewPageSize(), a4, PDF_NewPageSize()});
        dialog.SetUnits(PdfUnitMillimeters);
        dialog.PagesList()->SetCurItem(1u);
        qozEvent changed(EVT_LIST_SELCHANGE, 0);
        dialog.DispatchEvent(qozPDFOptionsDlgC::kPagesList, changed);
        dialog.Manage();
    }
    layerlist = nullptr;
    SYS_SetTickHook(nullptr);
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    std::filesystem::remove_all(home);
    return g_shot.result;
}
