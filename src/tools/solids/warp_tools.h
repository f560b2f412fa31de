// The bend and twist tools (items 5 and 6 of the features palette) and the
// stretch tool's QuickBar: warps of a picked body kept as features that
// follow their parents. A bend turns a solid or free-form surface about an
// axis line (from one side of its first point, or centred on it) or lays it
// along a curve; a twist turns a solid about an axis, more and more along it.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EntData;
class SolidClass;

// The warp tools' remembered values, kept for the run (lengths in internal
// inches, angles in degrees). The bend radius and the stretch distance are
// the solid tools' remembered values.
struct WarpToolValues {
    double gBendAngle = 90.0;
    double gTwistAng1 = 0.0;
    double gTwistAng2 = 90.0;
};
WarpToolValues& WARPTOOLS_Values();
void WARPTOOLS_ResetValues();

// The last kind of bend chosen on the prompt line (0 bend, 1 centred bend,
// 2 bend along a curve) and the twist's drop-down value (1 to 3), kept in
// "Last Tools Options"; a stored value out of range is read as the default.
extern uint8_t LastBendSelect;
extern int16_t LastTwistSelected;
void WARPTOOLS_BindOptions();
uint8_t WARPTOOLS_BendKind();
int16_t WARPTOOLS_TwistKind();

void BendUIO();
// The bend about an axis in mode 0 (from the axis' first point to one side)
// or 1 (centred on it).
void SOLID_BendUIO(short mode);
void SOLID_TwistUIO();

// The QuickBar callbacks. QBBend puts the typed radius and angle into the
// remembered values and, on Return, into the bend the bar shows as one undo
// command; QBTwist and QBStretch only remember what was typed.
void QBBend(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
void QBTwist(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
void QBStretch(char values[][255], const unsigned char* types, unsigned char lastEdited, short live);
// The bend's Option-key hook: a tap of Option flips the bend the bar shows.
short BendFlipOptionCallback(short code);

// The visible, pickable line of the document that both points lie on
// (within 1e-4), the last in document order; null for none.
EntData* SOLIDBEND_FindAxisLine(const Pt3D& first, const Pt3D& second);
// The bend of `body` (a solid or free-form surface) about the axis from
// `first` to `second`, with the remembered radius and angle, as one undo
// command: the point of the body near the axis' start (else the one nearest
// `picked`) gives the side to bend; an existing line along the axis is its
// axis parent, else a new line is made. The new bend, or null when nothing
// was built.
EntData* SOLIDBEND_Make(EntData* body, const Pt3D& picked, const Pt3D& first, const Pt3D& second, short mode);
// The bend of `body` along `curve`: the line from points 0 to 1 laid onto
// the curve, points 2 and 3 its up direction. The new bend, or null.
EntData* SOLIDBEND_MakeAlongCurve(EntData* body, EntData* curve, const Pt3D points[4]);
// A bend's radius and angle changed as one undo command; 1 rebuilt, 0 the
// rebuild failed (the bend keeps its old values), -1 not a bend.
short SOLIDBEND_Edit(EntData* bend, double radius, double angle);
// A bend flipped as one undo command: its axis line reversed and, for a
// centred bend, its angle negated. 1 rebuilt; 0 the rebuild failed and the
// axis and the angle are as they were; -1 not a bend about an axis line.
short SOLIDBEND_Flip(EntData* bend);
// The twist of `solid` about the axis from `first` to `second` with the
// remembered angles and the drop-down value, as one undo command; null when
// nothing was built.
SolidClass* SOLIDTWIST_Make(EntData* solid, const Pt3D& first, const Pt3D& second, short kind);
