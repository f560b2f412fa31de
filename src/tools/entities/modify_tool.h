// The modify tool: the selection tool's working loop. A click selects the
// object under the pointer, a marquee the objects inside it; with Shift held
// both add to the selection; a click on nothing deselects everything.
//
// Dragging the selection (and Option-dragged copies), nudging it with the
// arrow keys, double-click editing and dragging the drawing origin marker
// come with the full tool: their events are classified here and then left
// alone.
#pragma once

#include "base/math/pt3d.h"

// What ModifyProcessEvent made of one event.
enum : short {
    MODIFY_Nothing = 0,   // a new tool was chosen, or the event came from another window
    MODIFY_Moved = 1,     // the mouse moved without a press
    MODIFY_Key = 2,       // a key (stored in `key`)
    MODIFY_Select = 3,    // a press that selects (a click or a marquee)
    MODIFY_Drag = 4,      // a press on a target that drags it (not yet produced)
    MODIFY_SelectAll = 5, // everything was selected
    MODIFY_Origin = 6,    // the drawing origin marker was dragged (not yet produced)
};

// The tool's loop; returns when NewOption is set.
void ENTLIST_Modify();

// Reads one event through the input pump and classifies it. `key` gets the
// key ("~" none) and `point` the snapped model point of the event.
short ModifyProcessEvent(char* key, Pt3D* point);

// The Shift hook of the tool: while Shift is held a click or a marquee adds
// to the selection. 2 when it handled a new press, else 0.
short ExtendSelectOptions(short ignored);

// Non-zero while Shift extends the selection (the Shift state last seen).
extern long extendSelect;
