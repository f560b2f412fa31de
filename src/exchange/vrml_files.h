// VRML worlds (file type 14, "wrl"): the document's faceted objects written
// from the facets they carry, as VRML 1.0 (with the document's lights once
// they exist) or VRML 2.0 (with the window background as the sky).
//
// Both forms give every face its normal indices beside its vertex indices,
// so normals that are not one a vertex still land on their faces, and a
// face set holding a four-sided facet that is not convex says so.
#pragma once

#include <cstdio>
#include <string>

#include "base/file_name_spec.h"
#include "base/math/dpt3d.h"

class EntData;
class qozFileFilterC;
struct FacetStruct;

// The form being written: non-zero 1.0, zero 2.0.
extern short vrml_Version;

// Writes the shown objects (mode 3: the selected ones); with a VRML filter
// its export format chooses the form first. 1 when written, 0 when the file
// could not be created or mode 3 found nothing selected (a note says so).
short VRML_Write(const FileNameSpec& spec, short mode, qozFileFilterC* filter);

// The blocks of one object in the current form.
void vrml_WriteNodes(std::FILE* file, long count, const DPt3D* vertices);
void vrml_WriteNormals(std::FILE* file, long count, const DPt3D* normals);
void vrml_WriteColor(std::FILE* file, EntData* entity);
// The vertex (normal: `normals` true) index lists of the facets.
void vrml_WriteIndices(std::FILE* file, const FacetStruct* facets, long count, bool normals);
// Whether any four-sided facet of the set is not convex.
bool VRML_HasConcaveQuad(const FacetStruct* facets, long count, const DPt3D* vertices, long vertexCount);
