// Plain text files: export of one line per object (a text's string, any
// other object's name), and import of a file's lines, or of their
// comma-separated fields as a table, as new texts. A "ColumnSpacing" line
// sets the column distances, a "TextHeight" line the height of the texts
// that follow (kept for later imports).
#pragma once

#include <cstdio>

class EntData;
struct FileNameSpec;
struct Pt3D;

// Writes every object that shows (which != 3) or the selection in its order
// (which == 3). 1 when the file was written.
short TEXT_WriteFile(const FileNameSpec& spec, short which);
void TextWriteText(FILE* file, EntData* text);
void TextWriteOther(FILE* file, EntData* entity);
// Imports the file into the document's list inside the caller's open undo
// command. 1 when the file was read as text.
short TEXT_ReadFile(const FileNameSpec& spec, short commaSeparated);

// The import's state (kept between imports).
double TEXT_ImportHeight();
void TEXT_SetImportHeight(double height);
