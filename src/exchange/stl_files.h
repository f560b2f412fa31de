// STL files (file type 5): the document's solids, free-form surfaces and
// meshes written as text or binary STL triangles, with the faceting
// tolerances chosen in the mesh parameters dialog while the display
// previews only what will be written; and STL files of either form read back
// into meshes (one per text solid, one for a binary file).
//
// Every written normal follows the right-hand rule of the written corners;
// a triangle whose vertex normals face the other way has two corners
// swapped instead. A file is binary when its size is 84 + 50 x its count in
// either byte order, text when it begins with "solid" and is not that size;
// the text form is read by keyword, so blank or extra lines shift nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/math/dpt3d.h"
#include "base/math/pt3d.h"

class EntData;
class MeshClass;

// ---- Writing

// 1 when the entity is written in this mode (3: only selected ones): a
// shown mesh, free-form surface or solid.
short STL_ThisObject(EntData* entity, short mode);
// 0 enters the export preview (only what is written stays shown, drawn as
// facets), 1 leaves it with every shown flag as it was.
void STL_SetDrawFacetsMode(short leave, short mode);
// Asks for the faceting tolerances with the preview on and, on OK, facets
// every written solid and surface with them. The dialog's result (0
// cancelled).
short STL_PrepBodies(EntData* body, short mode);
// The whole writers: every written entity of the document, after the
// preparation when a solid or surface is among them. 1 when the file was
// written (also when nothing was there to write: the note says so); 0 when
// the preparation was cancelled or the file could not be made, which a
// note reports.
short STL_WriteAscii(const FileNameSpec& spec, short mode);
short STL_WriteBinary(const FileNameSpec& spec, short mode);

// One written triangle: its normal and corners, in file units.
struct StlTriangle {
    float normal[3];
    float corners[9];
};
// Makes the triangle of three corners in inches with their vertex normals
// (null for none), scaled by `scale` into file units; false for a triangle
// with an edge shorter than 1e-6 or three collinear corners.
bool stl_MakeTriangle(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const DPt3D* n0, const DPt3D* n1,
                      const DPt3D* n2, double scale, StlTriangle* out);

// The writer of one open file: the triangles of entities one after another,
// records gathered into large blocks. The binary header's count is put
// right when the writer finishes.
class StlWriter {
public:
    StlWriter(std::FILE* file, bool binary, double scale);
    ~StlWriter();
    StlWriter(const StlWriter&) = delete;
    StlWriter& operator=(const StlWriter&) = delete;

    // The 80-byte header ("Created by" and the title, spaces to byte 80)
    // and a count to be set by finish().
    void begin(const char* title);
    // The entity's current facets (faceted first when it has none),
    // between "solid name" and "endsolid" in text.
    void entity(EntData* entity);
    // The triangles of facet arrays; a four-sided facet gives (0, 1, 2) and
    // (2, 3, 0).
    void facets(const struct FacetStruct* facets, long facetCount, const DPt3D* vertices, long vertexCount,
                const DPt3D* normals, long normalCount);
    // Flushes, puts the binary count; whether every byte was written.
    bool finish();
    uint32_t triangles() const { return written; }

private:
    // A triangle as text.
    void triangle(const StlTriangle& t);
    // Bytes go into a block that is written when full (a record or a text
    // line always fits whole).
    void put(const char* bytes, size_t n);
    void flush();
    std::FILE* file;
    bool binary;
    double scale;
    uint32_t written = 0;
    bool ok = true;
    std::unique_ptr<char[]> buffer;
    size_t used = 0;
};

// ---- Reading

// The reader's unit code and its scale factor (codes 0 and 1 inches, 2 and
// 3 feet, 4 millimetres, 5 centimetres, 6 metres).
extern short stl_ScaleUnits;
Pt3D stl_Scale(Pt3D point);
// Sets stl_ScaleUnits from a units setting of the import page (0 inches, 1
// feet, 2 millimetres, 3 centimetres, 4 metres); another value keeps it.
void stl_SetUnits(short units);
// Reverses the bytes of `count` items of `size` bytes in place.
void SwapBytes(char* data, int size, int count);

enum class StlForm {
    Text,
    Binary,
    // Binary but for its size: not whole 50-byte records after the header,
    // or no record at all.
    BadSize,
};
// What a file of `size` bytes beginning with `head` (at least its first 84
// bytes when it has them) holds; *swapped when its count is stored in the
// other byte order, *countMismatch when neither order gives the records.
StlForm STL_FileForm(const unsigned char* head, size_t headSize, uint64_t size, bool* swapped, bool* countMismatch);

struct StlReadResult {
    StlForm form = StlForm::Text;
    bool countMismatch = false;
    // The facets of the file, and those left out: a corner that is not a
    // finite number, or lies beyond any model's reach.
    long facets = 0;
    long refused = 0;
    // A text file that ends inside a facet (cut short): the line it ends
    // at, else 0.
    long endsAtLine = 0;
    // The meshes made (regenerated, in no list), in file order; the caller
    // owns them.
    std::vector<MeshClass*> meshes;
};
// Reads an open file of `size` bytes with the current stl_ScaleUnits.
StlReadResult STL_ParseFile(std::FILE* file, uint64_t size);
// Reads the file into meshes at the end of the document's list, with the
// units setting of the import page: a binary file whose size fits no
// record count gets the alert naming it and imports nothing; one whose
// count fits neither byte order gets a note and the records its size
// gives. A text file cut short (it ends inside a facet) imports
// nothing and a note says the line it ends at. 1 when a mesh was added.
short STL_Read(const FileNameSpec& spec, short units);
