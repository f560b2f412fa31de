// The horizontal, vertical and oblique dimension tools: single dimensions,
// baseline series that all start at the first point, and chains that each
// start where the previous one ended; and the building of every linear
// dimension, which the smart tool shares.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;
class EVT_DAClass;

void DIMEN_HorizUIO();
void DIMEN_VertUIO();
void DIMEN_ParaUIO();

// One linear dimension of `kind` (77 to 79, or 76) on `count` points from
// the defaults: linked to what the picks snapped to, regenerated and
// inserted, with an undo command named by string 463 when asked; null when
// it does not regenerate.
DimenClass* CreateDimension(short kind, short recordUndo, Pt3D* points, short count, double firstOffset);

// Point input of the modes; each answers 1 unless another tool or option
// was chosen.
short HVPHandleInputs(short kind, Pt3D points[2]);
short HVPHandleChainInputs(short kind, Pt3D* points, short count);
short HVPHandleBaseLineInputs(short kind, Pt3D* points, short count);
void DIMEN_HVPChainUIO(short kind);
void DIMEN_HVPBaseUIO(short kind);

// The three points of the next baseline dimension from the first and the
// last of the series and the new point P; the answer is the number of
// points (2: the default placement, 3: with `offset` as first offset).
short DIMTOOLS_BaselinePoints(DimenClass* first, DimenClass* last, const Pt3D& p, Pt3D* points, double* offset);
// The points of the next chain dimension after d for the new point P.
void DIMTOOLS_ChainPoints(DimenClass* d, const Pt3D& p, Pt3D* points);

void SetPromptCursors(short kind);
short UpdateHVPDim(EVT_DAClass* input, Pt3D point, short phase);
