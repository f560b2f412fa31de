// What the layouts of the measuring dimension kinds share beside the
// drawing calls and explosion lines of every kind (dimension_drawing.h):
// the text anchors and boxes they place texts by and the texts of the
// value in the other unit system.
#pragma once

#include <string>

#include "base/math/pt3d.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"

class TextClass;

// The anchor of a text (its definition point 0), and setting it.
Pt3D DIMEN_TextAnchor(const TextClass* text);
void DIMEN_SetTextAnchor(TextClass* text, const Pt3D& anchor);
// The corners of one text at its anchor: 0 lower left, 1 upper left, 2
// upper right, 3 lower right, and 0 again.
void DIMEN_TextCorners(TextClass* text, Pt3D* five);
// The width of a text: the distance of its corners 0 and 3.
double DIMEN_TextWidth(TextClass* text);
// The joint box of the dimension's texts (GetCornerPoints); false when no
// text takes part, the corners then all at the origin.
bool DIMEN_Box(DimenClass& dim, unsigned flags, Pt3D* five);
inline Pt3D DIMEN_Mid(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

// Whether the picked part ids, or the pick of the whole entity, ask for the
// whole dimension to move.
bool DIMEN_PickedWhole(const DimenClass& dim);

// The measured value in the other unit system, without its unit symbol:
// inches when the dimension shows a metric unit, millimetres otherwise,
// with the dimension's decimals and zero flags; `out` holds DIMEN_TextRoom
// bytes.
void DIMEN_OtherUnitValue(DimenClass& dim, char* out);
// The text of a text item, cut to the characters an item holds.
void DIMEN_SetItemText(TextClass* text, const std::string& s);

// Where a suffix (`after`) or a prefix meets the value text: with tolerance
// type 5 (stacked limits) half the `height` below the middle of the group's
// right or left edge, otherwise the group's lower right or left corner on
// the value's baseline. The group is the box of all texts but prefix and
// suffix, into K; the value's corners go into v.
Pt3D DIMEN_AffixPoint(DimenClass& dim, bool after, double height, Pt3D* K, Pt3D* v);
// The suffix placed where it meets that group (DIMEN_AffixPoint, the
// group's box into K and the value's corners into v), at the value's angle.
void DIMEN_PlaceSuffix(DimenClass& dim, TextClass* suffix, const TextClass* value, Pt3D* K, Pt3D* v);
// The value text and the two tolerance texts above and below it.
struct DIMEN_ToleranceTexts {
    TextClass* value;
    TextClass* upper;
    TextClass* lower;
};
DIMEN_ToleranceTexts DIMEN_GetToleranceTexts(DimenClass& dim);
// Item 7 holding the value in the other unit system, " [value]", at the
// value's angle, below the group of the other texts; null without a value
// text.
TextClass* DIMEN_PlaceDualBelow(DimenClass& dim, const char* value);
