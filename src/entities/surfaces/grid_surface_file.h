// The grid surface file: a text file whose first line gives two counts and
// whose further lines list the grid's points, three numbers a line, turned
// into a plain surface by a spline fit. Counts, line lengths and values are
// checked before anything is kept: a hostile file is refused, never fitted.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "base/math/pt3d.h"

// The longest line a grid file may hold, without its line end.
inline constexpr size_t kGridLineLimit = 256;
// The fit tolerance of an imported grid.
inline constexpr double kGridFitTolerance = 0.1;

// What reading a grid file found.
enum class GridFileStatus {
    Read,        // the counts and exactly their product of points
    Unopenable,  // the file could not be opened
    BadCounts,   // the first line is not two counts of at least 2 whose product is in range
    BadLine,     // a line longer than kGridLineLimit, or one holding a zero byte
    BadPoint,    // a point line with a value that is not finite
    WrongCount,  // more or fewer point lines than the counts' product
};

struct GridFile {
    GridFileStatus status = GridFileStatus::BadCounts;
    long count1 = 0;
    long count2 = 0;
    // The points in file order (count2 running fastest for the fit); only
    // up to the product are kept.
    std::vector<Pt3D> points;
    // Every line that scanned as three numbers, kept or not.
    long pointLines = 0;
};

// Reads a grid from an open stream (the caller closes it). Lines after the
// first that do not scan as three numbers are passed over.
GridFile SURFU_ReadGridFile(FILE* file);
// The same from a file (opened for binary reading).
GridFile SURFU_ReadGridPath(const std::string& path);

// Imports the grid file `spec` names: a plain surface (sub-kind 225)
// fitted through its points within kGridFitTolerance, checked to pass
// through them and inserted into the current document. The prompt line
// tells the import's start (string 4381), an unopenable file (4382) and its
// end (4383). 1 when the surface was made and inserted, else 0.
short SURFU_ImportSurface(FileNameSpec* spec);

// Whether the file's first line gives a grid's two counts: a file chosen
// to open is then read as a grid (and refused as one if the rest is not).
bool SURFU_IsGridFile(const std::string& path);

// Registers SURFU_ImportSurface as the reader of the grid surface file type,
// and SURFU_IsGridFile as the open dialog's test of a grid file.
void SURFU_InstallGridFileType();
