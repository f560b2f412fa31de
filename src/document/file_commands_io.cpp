// The native document writer and reader behind the file commands' slots,
// and the export flavour handed to the view and plane records.
#include "display/view_hooks.h"
#include "document/document_file.h"
#include "document/document_stream.h"
#include "document/export_flavour.h"
#include "document/file_commands.h"
#include "entities/core/construction_plane.h"

namespace {

bool writeNative(FileStream file, char kind, bool selectedOnly)
{
    return FILEIO_writedatabase(nullptr, selectedOnly, file, kind);
}

bool readNative(FileNameSpec& spec, char kind, double version, short mode, short layerFlag, bool* zoomExtents,
                std::string* why)
{
    FileFlags flags;
    const bool ok = FILEIO_readdatabase(spec, kind, flags, version, mode, layerFlag);
    // The reader shows its own refusals; nothing is left for the caller.
    if (why != nullptr) why->clear();
    if (!ok) return false;
    flags.ProcessFlags();
    if (zoomExtents != nullptr) *zoomExtents = flags.zoomExtents != 0;
    return true;
}

}  // namespace

void FILECMD_InstallDocumentIO()
{
    DOC_InstallDocumentStreams();
    FileCommandHooks& h = FILECMD_Hooks();
    h.writeDocument = writeNative;
    h.readDocument = readNative;
    VIEW_Hooks().exportFlavor = FILE_GetExportFlavor;
    CP_Hooks().exportFlavor = FILE_GetExportFlavor;
}

void FILECMD_PrepareWrite() { FILEIO_SetModelingVersion(FILE_ModelingVersionForFlavour(FILE_GetExportFlavor())); }
