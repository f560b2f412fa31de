// The exchange filters' place in the program.
#include "exchange/exchange_install.h"

#include <memory>

#include "document/file_commands.h"
#include "document/file_types.h"
#include "edit/convert_dialog.h"
#include "exchange/convert_files_dialog.h"
#include "exchange/cgm_writer.h"
#include "exchange/eps_writer.h"
#include "exchange/claris_import.h"
#include "exchange/cob_files.h"
#include "exchange/command_scripts.h"
#include "exchange/ev_export.h"
#include "exchange/illustrator_export.h"
#include "exchange/illustrator_filter.h"
#include "exchange/illustrator_import.h"
#include "exchange/facet_files.h"
#include "exchange/iges_exchange.h"
#include "exchange/iges_filter.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_write.h"
#include "exchange/native_filters.h"
#include "exchange/sat_filter.h"
#include "exchange/step_exchange.h"
#include "exchange/import_export_dialog.h"
#include "exchange/pdf_options_dialog.h"
#include "exchange/stl_files.h"
#include "exchange/stl_filter.h"
#include "exchange/three_ds_reader.h"
#include "display/view.h"
#include "entities/core/link_regen.h"
#include "ui/dialog.h"
#include "ui/screen_dumps.h"

void EXCHANGE_InstallHooks()
{
    FILECMD_Hooks().importExportDialog = EXCH_ImportExportDialog;
    DEV_RegisterScreenDumpDialog("qozImportExportDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozImportExportDlgC>(nullptr, 0, 0, 0);
    });
    DEV_RegisterScreenDumpDialog("qozPDFOptionsDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozPDFOptionsDlgC>(nullptr, "PDF Options", 0, 0);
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
    // STL files read in the units of the last import through their filter
    // and written as text by the document writer; COB objects.
    FILE_RegisterTypeReader(5, [](FileNameSpec& spec, short) { return STL_Read(spec, STL_ImportUnits()); });
    FILE_RegisterTypeWriter(5, [](const FileNameSpec& spec, short mode) { return STL_WriteAscii(spec, mode); });
    FILE_RegisterTypeReader(45, [](FileNameSpec& spec, short) {
        const short read = cob_reader(spec);
        if (read != 0 && curview != nullptr) curview->Change(25);
        return read;
    });
    // IGES files, read and written with the options of the filter that runs
    // the import or export (the defaults when opened directly).
    FILE_RegisterTypeReader(6, [](FileNameSpec& spec, short) { return IGES_Read(spec, IGES_CurrentFilter()); });
    FILE_RegisterTypeWriter(6, [](const FileNameSpec& spec, short mode) {
        return IGES_Write(spec, mode, IGES_CurrentFilter());
    });
    // STEP files (read without auto-repair when opened directly) and SAT
    // files in the version of the filter's default.
    FILE_RegisterTypeReader(34, [](FileNameSpec& spec, short) { return STEP_Read(spec, nullptr); });
    FILE_RegisterTypeWriter(34, [](const FileNameSpec& spec, short mode) { return STEP_Write(spec, mode, nullptr); });
    FILE_RegisterTypeReader(4, [](FileNameSpec& spec, short) { return SAT_Read(spec); });
    FILE_RegisterTypeWriter(4, [](const FileNameSpec& spec, short mode) {
        return SAT_Write(spec, mode, qozSATFilterC::kDefaultVersion);
    });
    // Illustrator files, written as the current drawing view shows them.
    FILE_RegisterTypeWriter(32, [](const FileNameSpec& spec, short mode) { return AI_Write(&spec, mode); });
    // and read through the filter with its options, or with all of them on.
    EXCH_IllustratorHooks().read = [](FileNameSpec& spec, qozAIFilterC* filter) { return AI_Read(&spec, filter); };
    FILE_RegisterTypeReader(32, [](FileNameSpec& spec, short) { return AI_Read(&spec, nullptr); });
    // Claris CAD drawings, read whatever the filter.
    FILE_RegisterTypeReader(98, [](FileNameSpec& spec, short) {
        return ClarisCadReader().Read(spec.FullName().c_str(), nullptr);
    });
    // Legacy drawings: imported with the filter's options, opened directly
    // without them; File > Open knows them by their header, and one too new
    // to read is refused there with the opening's own alert.
    SARNIX_InstallReader();
    EXCH_SarnixHooks().read = [](FileNameSpec& spec, qozSRXFilterC& filter) { return SARNIX_Read(spec, &filter); };
    FILE_RegisterTypeReader(16, [](FileNameSpec& spec, short) {
        const short read = SARNIX_Read(spec, nullptr);
        // Shown whole, as an import shows what it read.
        LINKUIO_RegenAll(0);
        if (read != 0 && curview != nullptr) curview->Change(25);
        return read;
    });
    FILECMD_Hooks().legacyDrawing = SARNIX_OpenedKind;
    // and written: the entities as they are through the legacy filter, a
    // flat drawing of the current drawing view through the draft filter and
    // the document writer's type 16.
    EXCH_SarnixHooks().write = [](FileNameSpec& spec, short mode, qozFileFilterC& filter, short draft) {
        return SARNIX_Write(spec, mode, &filter, draft);
    };
    FILE_RegisterTypeWriter(qozDraftFilterC::kFileType, [](const FileNameSpec& spec, short mode) {
        return SARNIX_Write(spec, mode, nullptr, 1);
    });
    // CGM metafiles, written as the current drawing view shows the drawing.
    FILE_RegisterTypeWriter(36, [](const FileNameSpec& spec, short mode) { return CGM_Write(spec, mode); });
    // EPS files, the current drawing view repainted into them.
    FILE_RegisterTypeWriter(12, [](const FileNameSpec& spec, short) { return PS_Save(spec); });
    // File > Insert Part: parts written as command scripts.
    FILECMD_Hooks().insertScriptPart = EXCH_InsertScriptPart;
    DEV_RegisterScreenDumpDialog("qozIGESResultsDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozIGESResultsDlgC>(0, 1);
    });
}
