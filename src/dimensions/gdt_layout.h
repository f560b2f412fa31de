// What a GD&T frame (a dimension of kind 104) does with its record: the
// text items built from it, their layout on the leader's shoulder with the
// compartment widths it stores back, and the frame's lines drawn or
// exploded from that stored layout. Every frame is reached by its kind, so
// these work on any dimension that holds a frame record.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;
class TextClass;
class qozList;
struct GDTDimData;

// Text slots of a frame: the callout's, then 19 per row.
enum : short {
    GDTSLOT_Repeat = 0,
    GDTSLOT_Feature = 1,
    GDTSLOT_Value = 2,
    GDTSLOT_Tol1 = 3,
    GDTSLOT_Tol2 = 4,
    GDTSLOT_MinMaxAvg = 5,
    GDTSLOT_TolType = 6,
    GDTSLOT_Reference = 7,
    GDTSLOT_Symbol = 8,
    GDTSLOT_TolShape = 9,
    GDTSLOT_Tolerance = 10,
    GDTSLOT_MatCond = 11,
    GDTSLOT_ModOther = 12,
    GDTSLOT_ProjZone = 13,
    GDTSLOT_ProjHeight = 14,
    GDTSLOT_Datum = 15,
    GDTSLOT_RowStep = 19,
    GDTSLOT_DatumStep = 4,
    GDTSLOT_Count = 46,
};

// Rebuilds every text item of the frame from its record; nothing without
// a record.
void GDT_SetTextItems(DimenClass& dim);

// The regeneration of kind 104: the record's tolFormat from the tolerance
// type, the display points, the texts and their layout; 0 without a record.
short GDT_Regen(DimenClass& dim);
// Display points 0 the arrow point, 1 the elbow, 2 the anchor.
void GDT_CalcDisplayPts(DimenClass& dim);
// Where the shoulder meets the frame: the elbow continued horizontally by
// the leader length, away from the arrow; `direction` gets the leader's
// direction along the plane's x axis (0 for an elbow on the arrow point).
Pt3D GDT_LeaderStartPt(const DimenClass& dim, double* direction);
// Places every text item and stores the cell geometry in the record.
void GDT_PositionTextItems(DimenClass& dim);
void GDT_InitCellData(GDTDimData& data);
// The width of the text up to and including its first decimal separator
// (the separator counted when the text has none).
double GDT_TextWidthToDecimalPoint(TextClass& text);

// Whether compartment 0 (symbol) to 4 (datum 3) holds a text in the row.
bool GDT_CompartmentIsUsed(const DimenClass& dim, short compartment, short row);
// The leader, shoulder, all-around circle and frame lines in the view.
void GDT_Draw(DimenClass& dim, short mode);
// The same lines as plain entities appended to `out` (the circle as a
// circle entity).
void GDT_Explode(DimenClass& dim, qozList& out);
