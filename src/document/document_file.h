// The native document writer and reader: the settings records, the entity
// block, a terminator and the document-wide sections (links, views, layers,
// PDF and surface-analysis options, line patterns, construction plane,
// drawing size, pen styles, equations, variable relations, and for the
// oldest versions the embedded kernel block), in both typed record forms.
#pragma once

#include <string>

#include "base/file_name_spec.h"
#include "base/fileio.h"

class EntData;

// The values of the settings records, handed back to the reader's caller.
struct FileFlags {
    short windowWidth = 0, windowHeight = 0;
    unsigned char backRed = 0, backGreen = 0, backBlue = 0;
    unsigned char backgroundFlag = 0;
    unsigned char zoomExtents = 0;
    short autoSpin = 0;
    short asciiKernelData = 0;
    short tutorial = 0;
    short masterVersion = 0;
    short reserved1 = 0, reserved2 = 0;

    // Applies the background (to the colour preferences), zoom-extents and
    // auto-spin (through the document hooks); the window size, the kernel data and tutorial
    // flags and the reserved values are carried, not applied.
    void ProcessFlags() const;
};

// What the reader and writer ask of higher folders. Empty slots: the
// equations and variable relations sections stay empty, the settings are
// not applied.
struct DocumentHooks {
    // The equations and the variable relations of the document, each inside
    // a length-prefixed block of the document's own.
    void (*writeEquations)(FileStream file, char kind) = nullptr;
    short (*readEquations)(FileStream file, char kind, EntData* after) = nullptr;
    void (*writeVarRelations)(FileStream file, char kind) = nullptr;
    short (*readVarRelations)(FileStream file, char kind, EntData* after) = nullptr;
    // FileFlags::ProcessFlags.
    void (*zoomExtents)() = nullptr;
    void (*autoSpin)(short value) = nullptr;
    // After a read: the driving dimensions behind `after` (null: all) typed
    // in other units are shown in the document's (DIMEN_AdjustFileUnits).
    void (*adjustFileUnits)(EntData* after) = nullptr;
    // An edition without associativity: the drawing views that have content
    // are replaced by it, before the document's links are removed.
    void (*flattenViews)() = nullptr;
    // A document read has ended, read or refused: what its records asked
    // the user about is forgotten (the missing texture check).
    void (*readEnded)() = nullptr;
};
DocumentHooks& DOC_Hooks();

// Read modes.
inline constexpr short kReadOpen = 101;
inline constexpr short kReadInsert = 102;
inline constexpr short kReadFinder = 103;

// Writes the current document (only the selected entities with
// `selectedOnly`) behind the prologue of a stream opened for writing, at the
// export flavour. True when all was written and the stream closed; false
// with the error code -34 and the stream still open for the caller to
// discard.
bool FILEIO_writedatabase(const FileNameSpec* spec, bool selectedOnly, FileStream file, char kind);
// Reads the document in `spec.stream` (opened with `kind`: 1, 2, or 4 for a
// file without magic) into the current document; `version` is the header's.
// All or nothing: a document that is newer, damaged or cut short is refused
// with a message (FILEIO_LastDocumentError) and the document is left as it
// was. The stream is closed whatever the outcome.
bool FILEIO_readdatabase(FileNameSpec& spec, char kind, FileFlags& flags, double version, short mode,
                         short layerFlag);
// The message of the last refused read; empty after a successful one.
const std::string& FILEIO_LastDocumentError();
// The header version of the last document read, and whether it is one of
// the versions 8.05 and 8.06 whose records some readers repair.
double FILE_GetLastOpenedBuild();
// Sets the build that record readers take for the document's, for records
// read outside a document read (the next document read sets it again); the
// repair flag of FILE_Fix805806 follows it.
void FILE_SetLastOpenedBuild(double version);
bool FILE_Fix805806();
