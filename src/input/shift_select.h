// Shift handling of the selection: the Shift hooks of the selection loop and
// of tools that wait with a selection (Shift lets the user add or remove
// objects in place until it is released), and the hooks that end the
// extension and the closest-curve pick when Shift is released. The loops
// themselves are SelectClass::ShiftSelect and SelectClass::GetClosestSelect;
// the name tracker is SelectClass::SelectTracker.
//
// Every hook reads the Shift state of `globals`: 0 while Shift is up, the
// tick count of the press while it is held, -1 for one event after the
// release. A hook answers 2 when it handled a new press, else 0.
#pragma once

#include "base/math/pt3d.h"

struct SelectStruct;

// Shift went down during the running selection loop: the loop goes on
// whatever its count.
extern short ShiftKeyHit;
// The press last handled by CheckShiftKey; the selection loop sets -2 at
// its start.
extern long lastShiftID;
// The press last handled by ENTSEL_AbortExtend; -2 when an extension starts.
extern long lastExtendID;
// End the extension loop and the closest-curve pick.
extern short gAbort;
extern short gCAbort;

// The selection loop's Shift hook: takes the Shift hint (string 912) off the
// prompt while Shift is held and puts it back when Shift is released.
short CheckShiftKey(short ignored);
// The Shift hook of tools that wait with a selection: a new press runs the
// extension loop (SelectClass::ShiftSelect).
short ENTSEL_ExtendSelectOptions(short ignored);
// The Shift hooks during the extension loop and the closest-curve pick:
// releasing Shift ends the loop that installed them.
short ENTSEL_AbortExtend(short ignored);
short ENTSEL_AbortClosest(short ignored);

// The closest-curve pick once its point is given: the table is emptied and
// filled with every curve that `req` admits, nearest first by the distance
// in the view plane between `point` and the curve's point under it (its
// nearer end when it lies under none), which is the record's first point.
// Curves at the same distance come later made first. Flags are left alone:
// the table serves as a sorted list. The number of curves tabled.
long ENTSEL_RankClosestCurves(const SelectStruct& req, const Pt3D& point);

// Back to the state at start-up: no press handled, nothing to end (tests).
void ENTSEL_ResetShiftState();
