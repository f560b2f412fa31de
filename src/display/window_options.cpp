// The drawing window's document options: the "PdfOpts" block and the
// surface-analysis record of the native document.
#include "display/window_options.h"

#include "base/globals.h"
#include "base/msglog.h"
#include "entities/core/read_checks.h"

namespace {

constexpr const char* kSource = "display/window";
constexpr short kPdfVersion = 2;

// A document read only to be checked has no window on purpose.
bool gCheckingRead = false;

// Logs when there is no current drawing window and one was expected.
bool haveCurrentWindow()
{
    if (globals != nullptr && globals->curWindowId >= 0) return true;
    if (!gCheckingRead) MSGLOG_AddErrorMsg("globals->curWindowId < 0", kSource, __LINE__);
    return false;
}

WindowPdfOptions* currentPdfOptions()
{
    auto find = WINDOW_OptionHooks().currentPdfOptions;
    return find != nullptr ? find() : nullptr;
}

} // namespace

void WINDOW_SetCheckingRead(bool on) { gCheckingRead = on; }

WindowOptionHooks& WINDOW_OptionHooks()
{
    static WindowOptionHooks hooks;
    return hooks;
}

void WINDOW_ClearPdfLayersList(WindowPdfOptions* window)
{
    if (window != nullptr) window->PdfLayers.clear();
}

void WINDOW_ClearPdfPageSizes(WindowPdfOptions* window)
{
    if (window != nullptr) window->PdfPageSizes.clear();
}

void WINDOW_ResetPdfUnits(WindowPdfOptions* window)
{
    if (window != nullptr) window->PdfUnits = -1;
}

short WINDOW_WritePdfOpts(FileStream file, char mode)
{
    if (file == nullptr) return 0;
    FILEIO_write_start(file, mode, "PdfOpts");
    FILEIO_write_short(file, mode, kPdfVersion);
    haveCurrentWindow();
    // Empty options without a window: the reader always reads the items.
    const WindowPdfOptions none;
    const WindowPdfOptions* options = currentPdfOptions();
    if (options == nullptr) options = &none;
    FILEIO_write_vector_SetID(file, mode, options->PdfLayers);
    FILEIO_write_vector_PageSize(file, mode, options->PdfPageSizes);
    FILEIO_write_int(file, mode, options->PdfUnits);
    FILEIO_write_end(file, mode);
    return 1;
}

short WINDOW_ReadPdfOpts(FileStream file, char mode)
{
    if (file == nullptr) return 0;
    FILEIO_read_start(file, mode);
    const short version = FILEIO_read_short(file, mode);
    if (ENT_ReadFellShort(file, mode)) return 0;
    WindowPdfOptions* options = currentPdfOptions();
    // The block replaces what the window held (a reverted document or one
    // opened over the start-up template would otherwise gain pages twice);
    // a block cut short or with counts beyond the file changes nothing.
    WindowPdfOptions read;
    if (options != nullptr) read.PdfUnits = options->PdfUnits;
    if (version >= 1) {
        FILEIO_read_vector_SetID(file, mode, read.PdfLayers);
        FILEIO_read_vector_PageSize(file, mode, read.PdfPageSizes);
    }
    if (version >= 2) read.PdfUnits = FILEIO_read_int(file, mode);
    if (ENT_ReadFellShort(file, mode)) {
        MSGLOG_AddErrorMsg("PdfOpts: block damaged or cut short", kSource, __LINE__);
        return 0;
    }
    FILEIO_read_end(file, mode);
    if (options != nullptr) *options = std::move(read);
    return 1;
}

void WINDOW_WriteSurfAnalsOpts(FileStream file, char mode)
{
    haveCurrentWindow();
    auto write = WINDOW_OptionHooks().writeSurfAnals;
    if (write != nullptr) write(file, mode);
}

short WINDOW_ReadSurfAnalsOpts(FileStream file, char mode)
{
    const bool window = haveCurrentWindow();
    auto read = WINDOW_OptionHooks().readSurfAnals;
    if ((!window && !gCheckingRead) || read == nullptr)
        MSGLOG_AddErrorMsg("Cannot get current window", kSource, __LINE__);
    // Without a window the settings' owner reads into scratch settings, so
    // the rest of the document is read in step.
    return read != nullptr ? read(file, mode) : -1;
}
