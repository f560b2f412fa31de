// The radius, diameter, angular and length dimension tools, and the
// building of radius and diameter dimensions, which the smart tool shares.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;
class EntData;
struct Point2Struct;

void DIMEN_RadialOut();
void DIMEN_RadialIn();
void DIMEN_DiamIn();
void DIMEN_DiamOut();
void DIMAngularUIO();
void DIMEN_LengthUIO();

// Whether a picked entity is a circle: a circle, or a drawing-view line
// that stands for a circular model edge.
bool DIMTOOLS_IsCircle(EntData* e);
// Waits for a pick on a circle; the entity and its pick point, or null
// when another tool was chosen.
EntData* SelectCircleDA(Pt3D* point, Point2Struct* windowPoint);

// A radial dimension of `kind` (92 to 95) on the circle at the point, the
// child of the circle; inserted, drawn and shown, recorded for undo under
// `undoName` unless it is 0.
DimenClass* DIMTOOLS_CreateRadial(EntData* circle, const Pt3D& point, unsigned char kind, unsigned undoName);
DimenClass* CreateRadialOut(EntData* circle, Pt3D* point, short recordUndo);
DimenClass* CreateDiamOut(EntData* circle, Pt3D* point, short recordUndo);

// A length dimension of the curve between two points on it, the child of
// the curve, its parameters in increasing order; null when either point
// lies off the curve or it does not regenerate. Not yet in the document.
DimenClass* DIMTOOLS_MakeLength(EntData* curve, const Pt3D& p0, const Pt3D& p1);
// An angular dimension of two lines with its text at `at`, the child of
// both; null when the lines give no angle. Not yet in the document.
DimenClass* DIMTOOLS_MakeAngular(EntData* line1, EntData* line2, const Pt3D& at);
