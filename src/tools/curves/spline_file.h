// The spline text file: point groups and keywords that become through-point
// B-splines, vector splines, polylines, law curves and law surfaces of the
// current document. Keywords (found anywhere in a line, letter case as
// given): "THROUGHSPLINE", "VECTORSPLINE", "POLYLINE" start a group of that
// kind, "NEWSPLINE" another group of the same kind, "THROUGHTOLERANCE" sets
// the fit tolerance from the next line, "LAWSPLINE" (start, end and the law
// on the next three lines) and "LAWSURFACE" (four bounds and the law) make
// an entity from a law. A line with "//" is a comment. Every other line is a
// point of two or three numbers; a line that is neither ends the reading
// and is reported.
#pragma once

#include <string>

#include "base/file_name_spec.h"
#include "base/math/pt3d.h"

// Reads the named file into the current document: 1 when it could be
// opened, else 0.
short SPLINE_Read(FileNameSpec* spec);
// The same from the file's text, for the reader above: 0, or the number
// (from 1) of the line that was neither keyword nor point, where reading
// stopped (it is reported on the prompt line).
long SPLINE_ReadText(const std::string& text);
// One entity of a point group (kind 1 through-point B-spline, 2 vector
// spline of more than 3 points, 3 polyline) in file units with the fit
// tolerance, scaled to the document's unit and added to the document; 1
// when one was made.
short CreateImportSpline(const Pt3D* pts, long count, short kind, double tolerance);

// Makes SPLINE_Read the opener of the spline file type.
void SPLINE_InstallFileType();
