// The 3D Studio mesh reader (file type 33): the file's chunks walked with
// every length, count and name bounded by its parent chunk and the file,
// the objects' triangles turned into polygons (axes swapped, neighbouring
// coplanar triangles merged into quads), and the polygons built into mesh
// entities by material.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/file_name_spec.h"

class MeshClass;
class qozFileFilterC;

// The grouping and smoothing choices of the last import through the 3DS
// filter; reads without a filter use them as they are. Both off at first.
struct ThreeDSFlags {
    short groupMesh = 0;
    short smoothNormals = 0;
};
ThreeDSFlags& A3DS_Flags();

enum class ThreeDSStatus {
    Read,          // every chunk well formed
    NotThreeDS,    // the first word is not the main chunk's
    NoModelData,   // no model data chunk
    Damaged,       // a chunk, count or name runs past its parent; what was read before it is kept
};

struct ThreeDSResult {
    ThreeDSStatus status = ThreeDSStatus::Read;
    // The meshes made, in file order; the caller owns them.
    std::vector<MeshClass*> meshes;
    // Objects passed over because they lack a vertex or a face list.
    int objectsSkipped = 0;
};

// Converts the bytes of a 3DS file into meshes (no document needed).
ThreeDSResult A3DS_Convert(const unsigned char* bytes, size_t size, short groupMesh, short smoothNormals);

// Reads the file into meshes appended to the document's list. With a 3DS
// filter its options become the process-wide flags first. A file that
// cannot be read, is no 3DS file or is damaged gets an alert naming it.
// 1 when at least one mesh was added, else 0.
short A3DS_Read(FileNameSpec* spec, qozFileFilterC* filter);
// The 3DS writer: the format is import only; writes nothing, 0.
short A3DS_Write(FileNameSpec& spec, short selectedOnly);
