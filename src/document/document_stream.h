// The prologue of native documents: in the binary form an optional kernel
// text dump, the magic and seven type-size bytes; in both forms six header
// fields (version, level, reserved, date, platform, entity count). Opening
// and closing of the two document kinds is installed into the typed record
// functions (FILEIO_SetDocumentOpener); FILEIO_open_file stays the one way
// in.
#pragma once

#include "base/fileio.h"

// The seven type-size bytes of a binary document: kept, never compared.
struct bin_header_t {
    unsigned char sizes[7] = {1, 2, 4, 4, 8, 4, 4};
};

// The running program's modelling version, ten times the header's.
inline constexpr double kRunningModelingVersion = 87.7;

// Installs the document opener into the typed record functions, and the
// export flavour into the records that write older layouts (the
// construction plane, the views).
void DOC_InstallDocumentStreams();

// The version written into the next header, ten times its text (87.7 is
// written as 8.77).
void FILEIO_SetModelingVersion(double version);
// The entity count and the platform field of the last header read.
long FILEIO_GetEntityCount();
const char* FILEIO_GetPlatform();
// The header fields: written (mode 21) or read (other modes). `version`
// receives the parsed version field unless its second character is 'n'.
void fileio_Header(FileStream file, char kind, char mode, double* version);
// Writes the count right-aligned in eleven characters and a NUL at the
// count field of the header written last; the stream goes back where it was.
void FILEIO_StoreEntityCount(FileStream file, char kind, long count);

// Binary documents: created for reading and writing with the magic and the
// type sizes written (writing 1), or opened and checked for the magic at the
// start, after a kernel text dump, or after a 128-byte transfer header
// (writing 0). Null when the file cannot be opened or holds no magic.
FileStream BIN_open_file(const char* path, short writing);
// 1 when the 8 bytes here are a magic (then the stream is behind the type
// sizes, stored into `header` when given); else 0 with the stream back.
short bin_header_found(FileStream file, bin_header_t* header);
// The same, also accepting a leading kernel text dump ended by the line
// "End-of-ACIS-ASCII-data".
short bin_header_found_after_SAT(FileStream file, bin_header_t* header);
