// The mirror tool: item 3 of the transform palette. It mirrors or copies
// the transform queue across a plane given by a mirror line of two points
// in the work plane, by a principal plane through a picked point, or by
// three picked points, again and again until another tool or option is
// chosen.
#pragma once

#include "base/math/matrix4.h"

class EVT_DAClass;

// The way the plane is given, a last tool option, taken to the nearest
// whole number: 1 a mirror line in the work plane, 2 to 4 the planes of
// normal Z, X and Y through a point, 5 three points.
extern double gMirrorMode;

// The tool function, called by the transform tool.
void xform_mirror();
// The drag callback of the mirror line's input; returns 1.
short Update2PtMirror(EVT_DAClass* input, Pt3D point, short reason);
// Takes over the prompt item the user clicked (an operand button, or the
// mode menu), then clears the selection.
void UpdatePromtVariables(int operandKind, double mirrorMode);
// The mode as a whole number (halves away from zero).
int MIRROR_Mode();
// The mirror across the plane through p with unit normal n (type mirror,
// origin p, X axis n).
Matrix4 MIRROR_Matrix(const Pt3D& p, const Pt3D& n);
