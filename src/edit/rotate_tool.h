// The rotate tool: item 1 of the transform palette. It turns or copies the
// transform queue about a picked centre and a chosen axis by the angle in
// the QuickBar, or by three picked points (centre, from, to). The QuickBar
// then shows the values used, and a value typed there replaces that
// rotation while it is still the last command.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EVT_DAClass;

// The method, a last tool option: 0 a centre and an axis, 1 three points.
extern uint8_t LastRotateOption;
// The axis of the centre-and-axis method, a last tool option: 1 the
// work-plane normal (0 too), 2 to 4 the X, Y and Z axes, 5 the line
// through two picked points.
extern int16_t gRotateAxis;

// The tool function, called by the transform tool.
void xform_rotate();
// Copy mode off and the prompt line's items: the operand buttons, the
// method and, for the centre-and-axis method, the axis.
void SetRotatePrompts();
// The QuickBar callbacks: centre X, Y, Z and angle; the angle alone. A
// field that does not parse refuses the entry with a beep.
void QBRotateOnePt(char (*fields)[255], const unsigned char* fieldTypes, unsigned char count, short parseOnly);
void QBRotate3Pt(char (*fields)[255], const unsigned char* fieldTypes, unsigned char count, short parseOnly);
// Load the QuickBar: the centre and gRotateAngle; the angle (which becomes
// gRotateAngle).
void QBRotateOnePtLoad(const Pt3D& centre);
void QBRotate3PtLoad(double angle);
// The drag callback of the three-point input; 0 without an input, else 1.
short UpdateRotatePrompts(EVT_DAClass* input, Pt3D point, short reason);

// The axis of the centre-and-axis method for an axis item that needs no
// picked points (an item outside 0 to 5 counts as the work-plane normal);
// false for item 5, whose axis two picked points give.
bool ROTATE_AxisOfItem(int16_t item, Pt3D* axis);
// A stored axis item outside 0 to 5 becomes 1, the work-plane normal.
void ROTATE_CheckOptions();
