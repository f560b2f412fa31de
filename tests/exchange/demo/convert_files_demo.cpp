// Shows the batch conversion dialog, or the import dialog with the bitmap
// filter's page (its image types and placement options), or the import or
// export dialog with the DXF filter's page, on a real screen.
//   convert_files_demo [--bitmap | --dxf | --dxf-export] [--png file] [--seconds n]
// --png writes the composed screen to the file; --seconds keeps the dialog
// up that long (for a screenshot from outside). The settings go to a
// temporary home of the demo's own.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "exchange/convert_files_dialog.h"
#include "exchange/import_export_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "ui/list_controls.h"

namespace {

demo::DialogShot g_shot;
// The format chosen in the import or export dialog (null: the batch
// conversion dialog), and the dialog's direction.
const char* g_format = nullptr;
short g_direction = 1;
int g_ticks = 0;

// The format chosen in the dialog's formats list.
void chooseFormat(qozDialog* dialog)
{
    auto* list = static_cast<qozListControl*>(dialog->FindControl(qozImportExportDlgC::kFormatsList));
    unsigned index = 0;
    if (list == nullptr || list->GetItem(g_format, &index) == 0) {
        g_shot.result = 1;
        return;
    }
    list->SetCurItem(index);
    qozEvent changed(EVT_LIST_SELCHANGE, 0);
    dialog->DispatchEvent(qozImportExportDlgC::kFormatsList, changed);
}

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    // The page is chosen at once and photographed a few ticks later, once
    // the dialog has drawn what the choice showed.
    if (++g_ticks == 1 && g_format != nullptr) chooseFormat(dialog);
    if (g_shot.tick(10)) dialog->Terminate(0);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bitmap") == 0) g_format = "Image";
        else if (std::strcmp(argv[i], "--dxf") == 0) g_format = "*.DXF";
        else if (std::strcmp(argv[i], "--dxf-export") == 0) {
            g_format = "*.DXF";
            g_direction = 0;
        }
    }
    g_shot.parse(argc, argv);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("kestro-convert-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("convert_files_demo", screen, strings, 720, 680, "Kestro Convert Files")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    SYS_SetTickHook(onTick);
    g_shot.begin();
    if (g_format != nullptr) {
        qozImportExportDlgC dialog(nullptr, g_direction, QOZ_DLG_MODAL, 0);
        dialog.Manage();
    } else {
        qozConvertFilesDlgC dialog(0, QOZ_DLG_MODAL);
        dialog.Manage();
    }
    SYS_SetTickHook(nullptr);
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    std::filesystem::remove_all(home);
    return g_shot.result;
}
