// Binary COB object files (file type 45, import only): every polygon object
// becomes a mesh named after it, placed by its position matrix and coloured
// by the last material chunk after it; groups, texture coordinates, maps,
// holes and every other chunk kind are read past.
//
// Every count, string length and chunk size is checked against the bytes
// its chunk has left, and a polygon object is read within its chunk, so
// extra data in it is passed over; a damaged chunk ends the import with a
// note naming the file, keeping what was read before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_name_spec.h"

class MeshClass;

enum class CobStatus {
    Read,       // every chunk well formed
    NotBinary,  // no binary COB header: nothing is read
    Damaged,    // a chunk runs past its size or the file; what came before is kept
};

struct CobResult {
    CobStatus status = CobStatus::Read;
    // The meshes made, named, placed and coloured, in file order; the caller
    // owns them.
    std::vector<MeshClass*> meshes;
};

// Converts the bytes of a COB file (no document needed).
CobResult COB_Convert(const unsigned char* bytes, size_t size);
// Reads the file into meshes at the end of the document's list; a damaged
// file gets a note naming it. 1 when the file was a binary COB file.
short cob_reader(const FileNameSpec& spec);
