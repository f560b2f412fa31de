// The PDF export: the drawing of the active window written as a PDF file
// of pages, each page a set of user layers shown as the current view shows
// them, at a fixed size (the drawing scaled into it within its margins) or
// at its drawing's own size plus the margins; with the drawing itself and
// other files attached, and the finished file opened when asked. The page
// writer (pdf_writer.h) draws; this module chooses what goes on each page
// and where, and puts the document's layer state back however it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/math/pt3d.h"
#include "base/units.h"

class EntData;
class EntListClass;
struct FileNameSpec;
class qozImportExportDlgC;
class qozPDFFilterC;

// The unit of every size and margin of a PageSize record.
enum PdfUnits : int32_t { PdfUnitPoints = 0, PdfUnitInches = 1, PdfUnitMillimeters = 2 };

// The other unit factors are the shared ones of base/units.h.
inline constexpr double PdfPointsPerInch = 72;

// PDF's page size limits, in points.
inline constexpr double PdfMaxPageSize = 14400;
inline constexpr double PdfMinPageSize = 3;

// One attachment: a plain file at `path`, or, with a converter (the
// import/export dialog holding the chosen export format and its options),
// the file of that name that the converter writes when the PDF is made.
// Copies of an entry share the converter, which lives while any does.
struct FPathDialog {
    std::string path;
    std::shared_ptr<qozImportExportDlgC> converter;
};

// One set of user layer ids per page, in page order.
using PdfPageLayers = std::vector<std::set<unsigned short>>;

// Writes the PDF to `spec` with the filter's settings. 1 when the document
// was finished; 0 when the user cancelled at a size question, the file was
// not begun or the writer refused a call (logged).
int PDF_Write(const FileNameSpec& spec, const qozPDFFilterC* filter);

// Inserts the id of every visible user layer (the work layer counts).
void GetVisibleLayers(std::set<unsigned short>& out);

// Points per unit: 1, 72 or PdfPointsPerMillimeter; an unknown unit logs
// the error and gives 1.
double PDF_UnitFactor(int units);

// Where a page's drawing goes: what BeginPage is given.
struct PdfPageGeometry {
    double width = 0, height = 0, scale = 1, shiftX = 0, shiftY = 0;
    double top = 0, bottom = 0, left = 0, right = 0;
};
// The page of a drawing of `drawingW` by `drawingH` points (below 1e-6
// taken as 1) for its record (null: autofit without margins) in `units`,
// with the line-width allowance `allowance` of its entities that an
// autofitted page grows by, so that wide lines at its border stay on it.
// A fixed page scales the drawing into the room the margins leave and
// centres it along the axis with room to spare; an autofitted page is the
// drawing plus the margins, scaled down to PDF's largest page and grown to
// its smallest.
PdfPageGeometry PDF_PageGeometry(double drawingW, double drawingH, const PageSize* record, int units,
                                 double allowance);

// The widest pen of the list's entities as the line-width allowance (texts
// never count): a positive pen width counts whole, at least 1; a zero or
// negative one as the display draws it.
double _CalcMaxWidth(EntListClass* list, double& out);
double _GetPixelWidth(EntData* entity);

// The paper of a sheet: its size in points, the drawing's scale (paper
// per model length) and the view point the paper's lower-left corner
// stands on.
struct PdfPaper {
    double width = 0, height = 0, scale = 1;
    Pt3D origin;
};
// The current drawing's paper when it is a sheet (a drawing view shows on
// it) with a drawing size; none otherwise.
std::optional<PdfPaper> PDF_SheetPaper();
