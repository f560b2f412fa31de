// Open, insert, revert, templates and close: files brought into the
// program, and the current document closed.
#pragma once

#include <string>

#include "base/file_name_spec.h"

// Read modes.
inline constexpr short kOpenMode = 101;
inline constexpr short kInsertMode = 102;
inline constexpr short kFinderMode = 103;

// Set while an exchange filter imports a file from the import dialog: the
// native reader then keeps the document's own views, and an insertion
// never gives the window the imported file as its own.
extern short IsImport;

// Reads a file of a type with a mode; 1 when read, 0 when refused,
// cancelled or failed (the document is then as it was). The other types
// go to the reader registered for them (document/file_types.h).
short FILE_ReadExplicit(FileNameSpec& spec, short type, short mode);
// The open dialog, then the file read with `mode`.
short FILE_Read(short mode);
// Reads folder `path` + `name` (mode 102 with `insert`, else 103).
short FILE_LoadCmdLineFile(const std::string& path, const std::string& name, short insert);
// Reads a document whose stream the caller opened into `spec` with `kind`.
short FILE_OpenFromFinder(FileNameSpec& spec, char kind, short newWindow);
// Rereads the document's saved file after confirmation. The file is read
// first; only a complete read replaces the document.
short FILE_Revert(FileNameSpec& spec);
// Inserts the named template of the templates folder into the current
// document; false, with a note, when it is missing or cannot be read.
bool FILE_OpenTemplate(const std::string& name);
// File > Insert Part: a command script (type 60) chosen in the open dialog
// is run and its part inserted (FileCommandHooks::insertScriptPart); 1 when
// a part was inserted, 0 after a cancel or when the script gave none.
short FILE_InsertVeruraruPart();
// Asks to save a changed document, then frees it; 1 when closed.
short FILE_Close();
// `buffer` (of `size` characters with the end) set to the file's name cut
// before its last point; false for a missing buffer or a size below 1.
bool BuildImportLayerName(const FileNameSpec& spec, char* buffer, long size);
