// The scale tool: item 2 of the transform palette. It scales or copies the
// transform queue about a picked base point, uniformly by the ratio of two
// picked distances, or by X, Y and Z factors from the QuickBar about one
// picked point; factors typed after a scale replace it while it is still
// the last command.
#pragma once

class EVT_DAClass;
struct Pt3D;

// The tool function, called by the transform tool.
void xform_scale();
// The QuickBar callback: one factor (method 1) or three (method 2); a
// factor that does not parse or is not positive is ignored.
void QBScale(char (*fields)[255], const unsigned char* fieldTypes, unsigned char count, short parseOnly);
// Loads the QuickBar for the current method.
void QBScaleLoad();
// The drag callback of the three-point input; returns 1.
short UpdateScale(EVT_DAClass* input, Pt3D point, short reason);
