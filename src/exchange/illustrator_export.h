// The Illustrator export (file type 32): the drawing as the current drawing
// view shows it, written as an Illustrator 3 encapsulated PostScript text
// with one layer block per visible layer that holds entities, CMYK colours,
// pen widths in points, paths, Bezier curves, texts, and solids, surfaces
// and meshes as wireframe, shaded triangles or hidden-line curves by the
// render mode of the last repaint.
#pragma once

#include <vector>

#include "base/file_name_spec.h"

class kxLineFont;

// Writes the document (only the selection for mode 3). 1 when written; 0
// with string 3994 on the prompt line when the file could not be created
// or written.
short AI_Write(const FileNameSpec* spec, short mode);

// The page width of a pen width: points as they are, a negative width
// (inches) as 72 points an inch.
double AI_PenWidthPoints(float width);

// The dash array of a pen's line pattern, in points (its dashes and gaps
// at the pen's pattern scale, as the PDF export draws them); empty for a
// solid pen.
std::vector<double> AI_DashLengths(const kxLineFont& pen);
