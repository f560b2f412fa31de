// The exchange filters' place in the program.
#include "exchange/exchange_install.h"

#include <memory>

#include "document/file_commands.h"
#include "document/file_types.h"
#include "exchange/ev_export.h"
#include "exchange/facet_files.h"
#include "exchange/iges_exchange.h"
#include "exchange/iges_filter.h"
#include "exchange/import_export_dialog.h"
#include "exchange/three_ds_reader.h"
#include "ui/dialog.h"
#include "ui/screen_dumps.h"

void EXCHANGE_InstallHooks()
{
    FILECMD_Hooks().importExportDialog = EXCH_ImportExportDialog;
    DEV_RegisterScreenDumpDialog("qozImportExportDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozImportExportDlgC>(nullptr, 0, 0, 0);
    });
    // The facet files, 3D Studio meshes (read with the options of the last
    // import through their filter) and the EV point lists.
    FILE_RegisterTypeReader(7, [](FileNameSpec& spec, short) { return FAC_Read(spec); });
    FILE_RegisterTypeWriter(7, [](const FileNameSpec& spec, short mode) { return FAC_Write(spec, mode); });
    FILE_RegisterTypeReader(33, [](FileNameSpec& spec, short) { return A3DS_Read(&spec, nullptr); });
    FILE_RegisterTypeWriter(61, [](const FileNameSpec& spec, short mode) { return EV_Write(spec, mode); });
    // IGES files, read and written with the options of the filter that runs
    // the import or export (the defaults when opened directly).
    FILE_RegisterTypeReader(6, [](FileNameSpec& spec, short) { return IGES_Read(spec, IGES_CurrentFilter()); });
    FILE_RegisterTypeWriter(6, [](const FileNameSpec& spec, short mode) {
        return IGES_Write(spec, mode, IGES_CurrentFilter());
    });
    DEV_RegisterScreenDumpDialog("qozIGESResultsDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozIGESResultsDlgC>(0, 1);
    });
}
