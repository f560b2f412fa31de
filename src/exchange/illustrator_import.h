// The Illustrator import (file type 32): the page description after the
// end of the setup, line by line, as lines, splines, kernel curves,
// polygons, groups and texts on the layers the file names. Everything else
// in the file is skipped.
#pragma once

#include "base/file_name_spec.h"
#include "entities/core/pen.h"

class qozAIFilterC;

// Reads the file into the current document with the filter's three options
// (all on without a filter). 1 when read; 0 for a missing name, and 0 with
// string 3991 on the prompt line when the file cannot be opened.
short AI_Read(FileNameSpec* spec, qozAIFilterC* filter);

// A process colour (each part 0 to 1) as red, green and blue.
struct cmykcol {
    double c = 0, m = 0, y = 0, k = 0;
};
void convertCYMKtoRGB(cmykcol colour, RGB8* out);
