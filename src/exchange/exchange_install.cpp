// The exchange filters' place in the program.
#include "exchange/exchange_install.h"

#include <memory>

#include "document/file_commands.h"
#include "document/file_types.h"
#include "edit/convert_dialog.h"
#include "exchange/convert_files_dialog.h"
#include "exchange/ev_export.h"
#include "exchange/facet_files.h"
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
    FILECMD_Hooks().convertDialog = EXCH_ConvertFilesDialog;
    DEV_RegisterScreenDumpDialog("qozConvertFilesDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozConvertFilesDlgC>(0, 0);
    });
    // Change Type's dialog sits below and has no install of its own.
    DEV_RegisterScreenDumpDialog("qozConvertDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozConvertDlgC>(0, 0);
    });
    // The facet files, 3D Studio meshes (read with the options of the last
    // import through their filter) and the EV point lists.
    FILE_RegisterTypeReader(7, [](FileNameSpec& spec, short) { return FAC_Read(spec); });
    FILE_RegisterTypeWriter(7, [](const FileNameSpec& spec, short mode) { return FAC_Write(spec, mode); });
    FILE_RegisterTypeReader(33, [](FileNameSpec& spec, short) { return A3DS_Read(&spec, nullptr); });
    FILE_RegisterTypeWriter(61, [](const FileNameSpec& spec, short mode) { return EV_Write(spec, mode); });
}
