// The CGM export (file type 36): the drawing, or its selection, as the
// current drawing view shows it, written as a binary metafile of one
// picture in window pixels. Circles, arcs and full ellipses that face the
// viewer are written as true CGM shapes, other curves as polylines of
// their display points, solids and surfaces as their display curves and
// texts in one of the twelve standard fonts.
#pragma once

#include "base/file_name_spec.h"

// Writes the document (only the selection for mode 3); 1 when the file was
// made and every byte written, else 0.
short CGM_Write(const FileNameSpec& spec, short mode);

// The standard font (1 to 12, the encoder's font list) that a family name
// is written with: the name itself when it is one of the twelve, else
// Times, Courier or Helvetica by what the name holds, with its bold and
// italic words. `name` (when given) gets the standard font's name.
int CGM_FontIndex(const char* family, const char** name = nullptr);
