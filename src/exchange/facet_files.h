// The facet text files (file type 7, "fac"): the facets of the document's
// entities written one block per entity, and such a file read back as one
// mesh per block.
//
// A block: its name, 9, "vertices 0 0", the vertex lines, 1 (one face
// group), the group name, "facets corners", the facet lines of vertex
// numbers from 1 and a colour index. In a block of four-corner facets a
// triangle carries 0 as its fourth vertex number, and the reader takes a
// fourth 0 as a triangle.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_name_spec.h"

class MeshClass;

// Writes the accepted entities with facets (only the selected ones for
// mode 3); 1 when the file was written and closed, else 0.
short FAC_Write(const FileNameSpec& spec, short selectedOnly);
// Reads the file into meshes at the end of the document's list and zooms
// the current view to the model; a file that is not a complete facet file
// gets a message naming it, and only its complete blocks are kept. 1 when
// a mesh was added.
short FAC_Read(const FileNameSpec& spec);

// The parse on its own: the meshes of the complete blocks (the caller owns
// them) and whether the file ended where its counts said.
struct FacetFileResult {
    std::vector<MeshClass*> meshes;
    bool complete = true;
};
// With `drawProgress` the outline of a facet just read is drawn in the
// current window at most about ten times a second.
FacetFileResult FAC_Parse(std::FILE* file, long fileSize, bool drawProgress);
