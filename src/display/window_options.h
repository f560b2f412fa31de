// Options that a drawing window keeps for its document outside the entities:
// the PDF export options and the surface-analysis settings, written into and
// read from the native document at fixed places.
#pragma once

#include <vector>

#include "base/fileio.h"

// The PDF export options of one document: one set of layer ids and one page
// size per PDF page, and the units. The drawing window's record holds them;
// the PDF export filter reads and replaces them through the accessors.
struct WindowPdfOptions {
    std::vector<SetID> PdfLayers;
    std::vector<PageSize> PdfPageSizes;
    int PdfUnits = -1;  // a PdfUnits value; -1 not set

    std::vector<SetID>& GetPdfLayers() { return PdfLayers; }
    std::vector<PageSize>& GetPdfPageSizes() { return PdfPageSizes; }
    void SetPdfLayers(const std::vector<SetID>& layers) { PdfLayers = layers; }
    void SetPdfPageSizes(const std::vector<PageSize>& pages) { PdfPageSizes = pages; }
};

// Used by the PDF export filter when the user does not keep the options (a
// drawing window's record passes as its options); null does nothing.
void WINDOW_ClearPdfLayersList(WindowPdfOptions* window);
void WINDOW_ClearPdfPageSizes(WindowPdfOptions* window);
void WINDOW_ResetPdfUnits(WindowPdfOptions* window);

// What these functions ask of the drawing windows: the current window's PDF
// options (null when its record is not found), and the record of its
// surface-analysis settings (GetSurfAnals()->WriteSurfAnals / ReadSurfAnals
// and the reader's result). Without a current window those two use default
// settings, written and read in a scratch object, so that a document always
// carries the record and is read in step. Empty slots: no window.
struct WindowOptionHooks {
    WindowPdfOptions* (*currentPdfOptions)() = nullptr;
    void (*writeSurfAnals)(FileStream file, char mode) = nullptr;
    short (*readSurfAnals)(FileStream file, char mode) = nullptr;
};
WindowOptionHooks& WINDOW_OptionHooks();

// The "PdfOpts" block: version 2, the layer sets, the page sizes, the units.
// Without a current window the block still carries empty options, and the
// reader reads into scratch options, so the document stays in step. The
// reader replaces the window's options; 1 done, 0 a damaged block (the
// window's options unchanged) or no stream.
short WINDOW_WritePdfOpts(FileStream file, char mode);
short WINDOW_ReadPdfOpts(FileStream file, char mode);
// While a document is read only to be checked (into scratch objects, no
// window current on purpose), the two readers read into scratch settings
// without logging that there is no window.
void WINDOW_SetCheckingRead(bool on);
// The surface-analysis record of the current window. The reader gives the
// settings' result (0 stops the document), -1 when nothing can read the
// record.
void WINDOW_WriteSurfAnalsOpts(FileStream file, char mode);
short WINDOW_ReadSurfAnalsOpts(FileStream file, char mode);
