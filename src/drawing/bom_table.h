// The bill of materials on the sheet: the table of lines and texts a record
// (an attribute set of sub-kind 2) remembers and rebuilds in place, the
// numbered balloons on the parts, and the tab-separated export.
#pragma once

#include <string>
#include <vector>

#include "base/math/pt3d.h"

class AttributeClass;
class EntData;
class qozList;

// The layout of a table: text height h (model units, as typed), row order
// (1 first item at the top), the hidden option (kept, not used) and the
// anchored corner (1 top left, 2 top right, 3 bottom right, 4 bottom left).
struct BomLayout {
    double height = 0.25;
    short order = 1;
    short hidden = 0;
    short corner = 1;
};

// Builds the table of the definition at the anchor after asking for its
// layout: its pieces (lines and texts, not in the document) go to `pieces`;
// the record is made, inserted and linked, and returned (null when nothing
// was made: no parts, or the settings were cancelled).
AttributeClass* BOM_CreateBOM(AttributeClass* definition, Pt3D anchor, qozList& pieces);
// The same with a layout given (no question asked).
AttributeClass* BOM_CreateBOMWith(AttributeClass* definition, Pt3D anchor, const BomLayout& layout, qozList& pieces);
// While one lives, rebuilds record their changes in the open undo command.
struct BomRecordingScope {
    BomRecordingScope();
    ~BomRecordingScope();
    BomRecordingScope(const BomRecordingScope&) = delete;
    BomRecordingScope& operator=(const BomRecordingScope&) = delete;
};
// Rebuilds the table of a record: the old pieces are unlinked and removed
// (recorded for undo when a command is open), the anchored corner stays.
void BOM_RegenBOM(AttributeClass* record);
// One balloon per part, as one undo command; the number of balloons made.
long BOM_AttachBalloons(AttributeClass* definition);
// Asks for a file and writes the list; 1 when a file was written.
short BOM_ExportBOM(AttributeClass* definition);
// Writes the list of the definition to `path` through a temporary file
// renamed into place. 1 written; 0 with `error` saying why (nothing to
// write, or the file could not be written: any old file stays).
short BOM_WriteExport(AttributeClass* definition, const std::string& path, std::string& error);

// Layout pieces, in model units.
void GetLowerLeftPos(short corner, const Pt3D& anchor, long columns, long rows, double rowHeight, double totalWidth,
                     short order, double& x, double& y);
void MakeGrid(short corner, const Pt3D& anchor, long columns, long rows, double rowHeight, const double* widths,
              short order, qozList& pieces);
void AddLabels(short corner, AttributeClass* definition, const Pt3D& anchor, long columns, long rows, double rowHeight,
               const double* widths, short bold, short order, qozList& pieces);
void BomToList(short corner, AttributeClass* definition, qozList& sets, const Pt3D& anchor, long columns, long rows,
               double rowHeight, const double* widths, short order, qozList& pieces);
void LabelText(const Pt3D& at, double height, const char* text, short bold, qozList& pieces);
// Column widths from the longest text of each column (labels included),
// rounded up to five characters of 0.7 h; 0 for an empty list.
short AutoCalculateColumnWidth(qozList& sets, double textHeight, std::vector<double>& widths);
void XFormToPlane(qozList& pieces, const Pt3D& anchor);
Pt3D PtFromList(qozList& curves, const Pt3D& reference);

// The table's upper-left corner from the anchored corner of a layout, and
// back: the rebuild keeps the anchored corner of any setting in place.
Pt3D BOM_AnchorOfCorner(short corner, const Pt3D& upperLeft, double width, double height);
