// The ordinate, balloon and centre mark tools with their QuickBar handlers.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;
class EntData;
class EVT_DAClass;

extern DimenClass* pOriginOrdinate;

void DIMEN_OrdinateUIO();
// One series of ordinates (77 horizontal, 78 vertical, 79 none).
void DIMOrdinateUIO(short kind);
short UpdateHOrdinate(EVT_DAClass* input, Pt3D point, short phase);
short UpdateVOrdinate(EVT_DAClass* input, Pt3D point, short phase);
// One ordinate of kind 96 (97) from the origin and the measured point, in
// the document as one undo command.
DimenClass* GetHOridinate(Pt3D points[3]);
DimenClass* GetVOridinate(Pt3D points[3]);
// The point accepted by a series: the origin ordinate first, then one more
// ordinate linked to it by kind 46.
DimenClass* DIMTOOLS_OrdinateAt(bool horizontal, const Pt3D& first, const Pt3D& measured);
void QBModifyOrdinateDim(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);

// The balloon kind of a prompt-line option: 84 + option for 0 to 7, 103
// for 8 and above.
unsigned char DIMTOOLS_BalloonKind(long option);
void DIMEN_BalloonUIO();
// A balloon of `kind` on its leader, in the document as one undo command.
DimenClass* DIMTOOLS_MakeBalloon(unsigned char kind, const Pt3D& arrow, const Pt3D& at);
void DimBalloonLoadQBar();
void QBModifyBalloonDim(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);

void DIMCenterMarkUIO();
// A centre mark on the circle, its child, in the document as one undo
// command; null for anything but a circle.
DimenClass* DIMTOOLS_MarkCircle(EntData* circle);
void QBModifyCenterMarkDim(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);
