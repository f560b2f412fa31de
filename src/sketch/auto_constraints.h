// Automatic constraints: the coincidences of a list's meeting ends, and the
// whole inference of the auto tool (coincident, horizontal, vertical,
// perpendicular, tangent, concentric and equal radii) over a list.
#pragma once

#include <vector>

#include "base/qoz_list.h"

class EntData;

// The tolerance of a list's coincidences: 1 % of its extents' diagonal, so
// that the same drawing at another scale infers the same coincidences.
double DCM_DefaultCoincidentTolerance(const qozList& list);
// Coincident constraints between the curves of the list whose ends meet
// within the tolerance (-1: the default), each meeting pair once; the list
// is filled from the selection when it comes empty. With `withUndo` the
// constraints make one undo command of their own, else they are recorded
// in the caller's open command. How many were made.
long AddCoincidentList(qozList& list, short withUndo, double tolerance);
// Every inference of the auto tool over the list, in its order, recorded in
// the caller's open command: coincidences within the tolerance; horizontal
// and vertical lines within 1e-7 of the construction plane's axes;
// perpendicular meeting lines (not those just made horizontal or
// vertical); tangent and concentric curves; circles of equal radius within
// 0.001. Constraints already there are not doubled. How many were made.
long DCM_InferConstraints(qozList& list, double tolerance);
// One pass of the auto tool over the list as one undo command: the extra
// data and definition points of every listed entity, then every inference
// at 1 % of the list's diagonal. How many constraints were made.
long DCM_AutoConstrainCommand(qozList& list);
// The constraints of curves just drawn as one shape in the sketch being
// edited (a polygon's sides, whose ends meet exactly): every inference of
// the auto tool over them at the meeting tolerance, recorded in the caller's
// open command, without selecting them. How many were made.
long DCM_ConstrainDrawnCurves(const std::vector<EntData*>& curves);
