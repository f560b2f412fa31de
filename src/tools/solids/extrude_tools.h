// The tools that sweep a profile along a straight vector: the extrusion
// (sub-type 4, in four modes), the cut-out (218) that removes the swept
// profile from a solid, and the add-on (219) that adds it, optionally up to
// a face. They share one QuickBar of five fields (the vector's components,
// its length and the draft angle), which also edits an existing solid of
// these kinds.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

// The extrusion in mode 1 (blind) to 4 (both sides). `chosenInList`: the
// mode was just chosen in the tool's option list, which runs nothing: a
// profile selected then waits for its length in blind and both sides.
void SolidExtrudeVecUIO(short mode, bool chosenInList = false);
void SolidCutOutUIO();
void SolidAddOnUIO();

// A new extrusion of the vector: its length as value 1, the remembered draft
// as value 2, the unit vector as its direction, reference id 0.
void CreateSolidExtrudeVec(SolidClass** solid, long faceId, Pt3D vector);
// Loads the five fields; the components and their length are remembered.
void QBLoadExtrudeVec(double dx, double dy, double dz, double draft);
void QBExtrusion(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void QBCutOut(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
void QBAddOn(char (*texts)[255], unsigned char const* kinds, unsigned char edited, short live);
// Extrudes the selected profile by the remembered vector; with a solid made
// the running tool is told through the new option.
void AutoExtrudeFromSelects(double draft);
// Loads the bar for an existing extrusion, cut-out or add-on.
void SOLIDCRVUIO_Quickbar(EntData* solid);

// The add-on's prompt-line slot, written each time its line is built.
extern uint8_t LastProtrudeSelect;
