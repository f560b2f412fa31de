// The corner tool: item 9 of the 2D tools palette. Its palette offers
// Fillet 2, Fillet 3, Chamfer and Chamfer Ang; each two-curve command picks
// a pair of curves and makes the corner as one undo command, offers its
// radius or length (and angle) in the QuickBar, where a typed value makes
// the last corner again with it while that corner is still the last
// command, and makes the next corner without trimming while Option is
// held. The trim palette's corner trim runs CORNER_2Entity.
#pragma once

#include "base/math/pt3d.h"

class PopUpClass;

// The items of the corner palette.
enum : short {
    CORNER_ItemFillet2 = 0,
    CORNER_ItemFillet3,
    CORNER_ItemChamfer,
    CORNER_ItemChamferAngle,
    CORNER_ItemCount,
};

// The palette (null until CORNER_menu) and the values of the commands, in
// internal units (the angle in degrees).
extern PopUpClass* corner_popup;
extern double gRadius;
extern double gChamferLength;
extern double gChamferAngle;
// The Option-key state last acted on by the commands' Option hooks.
extern long lastTrimID;

// Builds the corner palette under item 9; the first build fixes the
// defaults from the unit preference then in force.
void CORNER_menu();
// The defaults of the unit preference in force: 10 mm for both in a metric
// unit of millimetres or centimetres, else a radius of 0.5 and a length of
// 0.25 inches.
void CORNER_FixDefaults();
// The tool function of item 9.
void CORNER_uio();
// The command loops: Fillet 2, Chamfer, Chamfer Ang.
void Fillet2Entity();
void ChamferEntity();
void HandleChamferAngle();
// The Option-key hooks of the three commands (always 0).
short Fillet2EntityOptions(short ignored);
short ChamferOptions(short ignored);
short AngChamferOptions(short ignored);
// The QuickBar callbacks: a typed value refused with a beep when it does
// not parse or is out of range; else stored, and the last corner made again
// with it while it is still the last command (unless only storing).
void QBFillet(char (*fields)[255], const unsigned char* fieldTypes, unsigned char ignored, short storeOnly);
void QBChamfer(char (*fields)[255], const unsigned char* fieldTypes, unsigned char ignored, short storeOnly);
void QBChamferAngle(char (*fields)[255], const unsigned char* fieldTypes, unsigned char ignored, short storeOnly);
// The corner trim of the trim palette: the sharp corner of picked pairs.
void CORNER_2Entity(PopUpClass* palette);
// Forgets the last corner (its curves, points and command); a new document
// or a closed one leaves nothing for a typed value to make again.
void CORNER_ForgetLastCorner();
// Whether a typed value would make the last corner again now.
bool CORNER_LastCornerIsOnTop();

// Registers the palette builder.
void CORNER_InstallHooks();
