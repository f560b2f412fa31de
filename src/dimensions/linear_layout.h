// The texts of a linear dimension laid out on its line: the value text by
// kind and placement, the fraction, tolerance, suffix, prefix and dual
// texts around it, and then the fitting of text and arrowheads between the
// extension lines, which may split the dimension line around the text, put
// the arrowheads outside or run a leader out to the text.
#pragma once

#include "base/math/pt3d.h"

class DimenClass;

// Places every text item; always 1.
short HVP_PositionText(DimenClass& dim);
// The stacked fraction's two texts at two thirds of the text height beside
// the value, the group centred where the value ended.
void HVP_PositionFractionText(DimenClass& dim);
// Upper and lower deviations beside the value, or stacked limits centred
// on the location point.
void HVP_PositionToleranceText(DimenClass& dim);
// The prefix in front of the group, which is centred again.
void HVP_PositionPrefixText(DimenClass& dim);
// The side-by-side dual value " [v]" appended to the value text, when the
// value is measured and the standard or tolerance form asks for it.
void DIMEN_SetDualDimensionText(DimenClass& dim);
// The stacked dual value as text 7 under the group, the group centred on
// the location point.
void DIMEN_SetDualStackedDimensionText(DimenClass& dim);

// Fits text and arrowheads between the extension lines; always 1. The
// leader points are computed afresh first unless `leadersCurrent` says the
// caller has just computed them.
short HVP_TrimLeaders(DimenClass& dim, bool leadersCurrent = false);
// Where the segment seg[0]-seg[1] crosses the edges of the box (five
// corners), in the plane through seg[0] with the normal: the crossings in
// edge order into `out` (room for four), their count. seg[1] and the box's
// corners are projected into that plane in place.
short DIMEN_CalcBoxIsect(const Pt3D& normal, Pt3D* box, Pt3D* seg, Pt3D* out);
// Whether the arrowheads, or the text, do not fit between the extension
// lines as the dimension stands.
bool HVP_ArrowsOutside(DimenClass& dim);
bool HVP_TextOutside(DimenClass& dim);
