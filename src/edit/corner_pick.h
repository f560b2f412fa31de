// Picking the two curves of a corner: a press on the first curve, then a
// press (or a drag) onto the second and a release there, with a strip line
// from the first pick following the cursor; the checks that the pair can
// make a corner (planar, one plane, no group member); the Shift-key switch
// to the closest-curve selection; and the invert-mode feedback, which a
// second drawing removes. The corner module's pick state lives here, since
// the pick is its lowest user.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class PopUpClass;
struct SelectStruct;

// The curves picked so far (null when none); kept after the pick, so that
// the Option-key hooks can tell which instruction is showing.
extern CurveClass* gCurve1;
extern CurveClass* gCurve2;
// 1 once the Shift pick took over the current pick.
extern short gCurveAbort;
// The Shift-key state last acted on (-2: none yet).
extern long lastFilletID;
// The palette of the current pick, read by the Shift hook.
extern PopUpClass* savePopup;
// Entries 0 and 1: the pick points of the Shift pick, and of the last
// corner made (the corner tool stores them there).
extern Pt3D gSelPts[3];
// The trim mode of the corner commands: 3 trim both curves, 1 no trimming.
extern int gTrimOpt;

// The cursor kinds of a pick.
enum : short {
    CORNER_PickFillet = 0,
    CORNER_PickChamfer = 1,
    CORNER_PickCornerTrim = 2,
    CORNER_PickFillet3 = 3,
    CORNER_PickAngularDimension = 4,
};

// The pick of a corner's two curves. Writes the curves, the corner pick
// point (the middle of the picks, or of the Shift pick's records) and the
// two pick points; 1 with a valid pair, 0 otherwise (a new tool chosen, no
// pair, or a check that failed, which tells the user why). `settings` is
// not used; both instructions or neither are given.
short CORNER_Get2Curves(short kind, SelectStruct* settings, CurveClass** curves, Pt3D* cornerPick, Pt3D* picks,
                        const char* trimPrompt, const char* noTrimPrompt, PopUpClass* palette);
// The Shift-key hook of a pick: the closest-curve selection picks the pair.
short FilletSpecifyPoint(short ignored);
// The strip line between two model points, in invert mode (third argument
// not used).
void DrawSelectStrip(Pt3D from, Pt3D to, short ignored);
// The triangle marker at a model point, in invert mode.
void DrawSelectMarker(Pt3D at);

// One input event of a pick: the snapped cursor point and whether the
// button is held; the snap cursor's object and curve, when they are curves.
struct CornerPickEvent {
    Pt3D point;
    bool buttonDown = false;
    CurveClass* curve = nullptr;
    CurveClass* snapCurve = nullptr;
};
CornerPickEvent CORNER_NextPickEvent();
