// Tangent and perpendicular ends of a rubber-band line: while a line is
// drawn, either end may be attached to a curve, moved so that the line
// touches it (tangent) or meets it at a right angle (perpendicular); both
// conditions together are solved by alternation. Markers show the kind.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class EntData;
class EVT_DAClass;

// Attachment kinds (the snap kinds of the point input).
enum : short {
    LINEEND_None = -1,
    LINEEND_OnCurve = 3,
    LINEEND_OnFace = 5,
    LINEEND_Plain = 20,
    LINEEND_Tangent = 21,
    LINEEND_Perpendicular = 22,
};

// A point with its snap: the point, its window position, the kind and the
// snapped curve.
struct EvtData {
    Pt3D point;
    short h = -1;
    short v = -1;
    short kind = LINEEND_None;
    EntData* curve = nullptr;
};

// The records of the ends last shown (their markers are erased through
// them); reset when a preview starts.
extern EvtData lastSnap1;
extern EvtData lastSnap2;

// 21 (tangent), 22 (perpendicular) or 20 (plain) for a line from `start`
// on the curve towards `cursor`; `cursor` becomes its projection onto the
// plane through the start.
short SetTangentOrPerp(CurveClass* curve, Pt3D start, Pt3D* cursor);
// The one-ended solve: updates both records in place.
void TangentPerpPt(EvtData* start, EvtData* end, short h, short v);
// The two-ended solve; falls back to the one-ended one.
void TangentPerpBoth(EvtData* start, EvtData* end, short h, short v);
// Of `count` candidates the one nearest to `reference`; with none the
// curve end nearer to the reference's foot (written to candidates[0]).
Pt3D FindBestTangent(Pt3D reference, Pt3D* candidates, short count, CurveClass* curve);
// The markers of the attached ends (exclusive-or: drawing twice erases).
void UpdateCursor(EvtData* old1, EvtData* old2, EvtData* new1, EvtData* new2);
void UpdateOneCursor(EvtData* record);
// The snap engine's alignment filters 18 and 11 on or off.
void SetSCAlignments(unsigned char on);

// The step of UpdateLine: decides and solves the attachment of the ends of
// the line from *start to *end and writes them back into the acquisition.
void LINEEND_Attach(EVT_DAClass* da, Pt3D* start, Pt3D* end, short code);
