// The smart dimension tool: it picks the kind of dimension from what was
// clicked (two points, the ends of a curve, two objects, two lines, an arc
// or a circle) and, for linear dimensions, from where the cursor goes while
// the dimension is placed.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;
class EntData;

void DIMEN_DIMSmartUIO(short unused);

// The linear kind for a cursor position about the measured points, with
// the work plane's axes: 79 inside the rectangle the points span, 77 in the
// band 50 units above and below it, 78 in the band beside it, 79 elsewhere.
short GetDimType(Pt3D pts[2], const Pt3D& cursor);
// The same with given axes (the work plane's X, Y and normal).
short DIMTOOLS_DimType(const Pt3D pts[2], const Pt3D& cursor, const Pt3D& x, const Pt3D& y, const Pt3D& n);

// What one click of the smart tool makes from its picks, before placement:
// kinds 76 to 79 (linear), 83 (angular), 92 or 95 (radius, diameter) or 0.
struct SmartPick {
    EntData* curve1 = nullptr;
    EntData* curve2 = nullptr;
    Pt3D pick1, pick2;
    bool pointSnap1 = false, pointSnap2 = false;
    bool hasSecond = false;
};
struct SmartChoice {
    short kind = 0;
    Pt3D points[2];
    bool betweenObjects = false;
};
SmartChoice DIMTOOLS_SmartChoice(const SmartPick& pick, const Pt3D& cursor);
// Makes and places what the picks give (placement follows the cursor until
// a click); the new dimension, or null.
DimenClass* DIMTOOLS_SmartCreate(const SmartPick& pick);

// Moves a new linear dimension's line with the cursor, its kind kept, until
// a click places it, the prompt saying so. False, and the dimension taken
// out of the document, when another tool was chosen meanwhile.
bool DIMTOOLS_FollowDimensionLine(DimenClass* d);

DimenClass* NewAutoDimAngular(EntData* line1, EntData* line2, Pt3D picks[2]);
DimenClass* NewAutoDimCircle(EntData* curve, Pt3D* pick);
