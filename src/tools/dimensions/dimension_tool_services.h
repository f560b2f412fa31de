// What the dimension tools share: the state of the running tool (the last
// dimension made, what the picks snapped to), the QuickBar of the default
// value text and tolerances, the dragging of a dimension's text while a
// tool waits for points, what a pick snapped to, and the links of a new
// dimension to what it measures.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;
class EVT_DAClass;
class PopUpClass;
struct SelectStruct;

// The calls the dimension tools make into the folders above them.
struct DimensionToolHooks {
    // The pick of two curves of the corner tools (CORNER_Get2Curves): the
    // curves, the corner pick and the two pick points; 1 with a pair.
    // Empty: the angular tool picks nothing.
    short (*get2Curves)(short kind, SelectStruct* settings, CurveClass** curves, Pt3D* cornerPick, Pt3D* picks,
                        const char* firstPrompt, const char* secondPrompt, PopUpClass* palette) = nullptr;
};
DimensionToolHooks& DIMTOOLS_Hooks();

// The state of the running tool.
extern DimenClass* lastDim;
extern EntData* gSnapEnt1;
extern EntData* gSnapEnt2;
extern EntData* gSnapCurve1;
extern EntData* gSnapCurve2;
extern Pt3D gSnapPt1;
extern Pt3D gSnapPt2;
// Which default text the QuickBar edits: 2 radius, 3 diameter, 4 angle,
// any other the linear text.
extern short gWhichDimStr;

// The QuickBar kinds of default text.
enum : short { DIMTOOLS_TextRadius = 2, DIMTOOLS_TextDiameter = 3, DIMTOOLS_TextAngle = 4 };

// Link kinds of the measured entities.
inline constexpr short kLinkDimension = 11;
inline constexpr short kLinkDimensionMeasured = 78;

void DIMTOOLS_ClearSnaps();

// The default text that `which` selects, and its room.
char* DIMTOOLS_DefaultText(short which, unsigned long* room);

// Loads the QuickBar with the default text chosen by `which` and the
// default tolerances; its handler is QBDimension.
void QBLoadDimension(short which);
// Stores the default text and the tolerances that read as numbers (a field
// that does not read keeps its value); with an entity on the QuickBar, the
// entity takes them as one undo command.
void QBDimension(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);

// 1 when p lies on d's value text on screen; else, with `mark`, markers at
// p and at d's third definition point.
short QuickInBox(const Pt3D& p, DimenClass* d, short mark);
// Whether p lies on d: its value text or the polygon of its corner points.
bool DIMTOOLS_OnDimension(const Pt3D& p, DimenClass* d, const Pt3D* corners, short cornerCount);
// Drags d's text while the cursor stays on it; 1 when it was dragged.
short MoveDimension(EntData* d, Pt3D& p, short unused);

// Drag actions that let the last dimension's text be dragged; answer 0.
short UpdateLengthDim(EVT_DAClass* input, Pt3D point, short phase);
short UpdateRadialDim(EVT_DAClass* input, Pt3D point, short phase);
short UpdateBalloon(EVT_DAClass* input, Pt3D point, short phase);

// What the current pick snapped to: its entity, curve and point; a solid
// snapped where a point entity lies is replaced by that point. Always 1.
short GetSnapCurve(EntData** ent, EntData** curve, Pt3D* pt);
// The visible point entity of the document within 1e-4 of p, found
// through the document's spatial index (the last in document order), or
// null.
EntData* DIMTOOLS_PointEntityAt(const Pt3D& p);

// Links a new dimension to the snapped entities and stores their ids.
void AddHVPLink(DimenClass* d, short linkKind);
// One link and its ids: which 1 the first pick, 2 the second, 3 one entity
// for both. Without a parent nothing is linked.
void SetEdgePtId(DimenClass* d, short which, short linkKind);
// A dimension on a loose copy of a solid edge keeps no links.
void CheckReferenceLink(DimenClass* d, EntData* curve);
// The index of the curve's first definition point within 1e-4 of p; 0.
long GetId(EntData* curve, const Pt3D& p);

// A new dimension into the document: inserted, recorded for undo under the
// strings-file name as the action that removes it (none for 0), drawn and
// shown by the QuickBar.
void DIMTOOLS_Place(DimenClass* d, unsigned undoName);
// A dimension made by a tool but not kept: unlinked and deleted.
void DIMTOOLS_Discard(DimenClass* d);
// A dimension in the document taken back (placement abandoned): erased,
// removed and deleted.
void DIMTOOLS_Withdraw(DimenClass* d);
