// The exchange filters' place in the program.
#include "exchange/exchange_install.h"

#include <memory>

#include "document/file_commands.h"
#include "exchange/import_export_dialog.h"
#include "ui/dialog.h"
#include "ui/screen_dumps.h"

void EXCHANGE_InstallHooks()
{
    FILECMD_Hooks().importExportDialog = EXCH_ImportExportDialog;
    DEV_RegisterScreenDumpDialog("qozImportExportDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozImportExportDlgC>(nullptr, 0, 0, 0);
    });
}
