// Three services that hang off the input pump and the digitise action: the
// drag-and-drop placement (armed with a mode and a callback; the next event
// pumped runs it, choosing a target object under the pointer in mode 1 or
// placing one point in mode 2), the double-click action on the selection,
// and the Command-key hook that turns a mouse stroke into a command.
#pragma once

#include "input/point_input.h"

// Placement modes: choose a target object, place one point.
inline constexpr long kDropChooseTarget = 1;
inline constexpr long kDropPlacePoint = 2;

// Arms a placement (valid when cb is set and mode is 1 or 2; an invalid
// request stores nothing) and then runs any armed placement at once.
// Returns whether the request was valid.
bool EVT_ActivateDragDrop(unsigned mode, DragCallback cb, unsigned userData);
// Disarms the placement; the current mode: 0 idle, 1 or 2 armed, -1 or -2
// running.
void EVT_AbortDragDrop();
long EVT_GetDragDropMode();
// Runs an armed placement; true when it ran (the pump then ends the tool).
bool HandleDragDrop();

// The double-click action on the selection: links of the selected objects
// are followed, a picture in its draft display is shown once in full, and
// otherwise the object editing dialog opens. False when nothing is selected.
bool EVT_DblClickVerify();

// The Command-key hook: while Command is held and strokes are enabled,
// tracks a mouse stroke and runs its command; true when one was recognised.
short EVT_ExecuteStrokeCmd(short key);
