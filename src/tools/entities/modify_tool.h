// The modify tool: the selection tool's working loop. A click selects the
// object under the pointer, a marquee the objects inside it; with Shift held
// both add to the selection; a click on nothing deselects everything.
//
// A press on a selected object drags the selection; with Option held
// before the first step the drag moves copies, leaving the sources in place
// and deselected. The arrow keys nudge the selection by the NudgeDistance
// preference (ten steps with Shift) along the work plane's axes. Every
// drag or nudge is one undo command, closed however it ends.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;

// What ModifyProcessEvent made of one event.
enum : short {
    MODIFY_Nothing = 0,   // a new tool was chosen, or the event came from another window
    MODIFY_Moved = 1,     // the mouse moved without a press
    MODIFY_Key = 2,       // a key (stored in `key`)
    MODIFY_Select = 3,    // a press that selects (a click or a marquee)
    MODIFY_Drag = 4,      // a press on a selected object, which drags the selection
    MODIFY_SelectAll = 5, // everything was selected
    MODIFY_Origin = 6,    // the page origin was dragged
};

// The tool's loop; returns when NewOption is set.
void ENTLIST_Modify();
// The same loop as the deep selection: it deselects everything first, and
// its clicks and marquees pick only solids, by their faces.
void ENTLIST_ModifyDeepSelect();
// The window double-click of the tool: the one selected text that is
// edited on screen goes into its editing (and the selection is emptied),
// anything else gets the standard double-click action. 1 when handled.
short VerifyInfoDoubleClick(long windowId);
// The window rectangle (left, top, right, bottom) a move of the list
// changes: its view box on the window widened by 4 pixels, the whole window
// when one of them shows curvature or normals.
void GetModifyExtents(const std::vector<EntData*>& list, short rect[4]);
// Erases the entity's area in every window, drawn in black so that nothing
// of its colour is left (a group as it is).
void DrawModify(EntData* entity, short unused);

// Reads one event through the input pump and classifies it. `key` gets the
// key ("~" none) and `point` the snapped model point of the event.
short ModifyProcessEvent(char* key, Pt3D* point);

// The Shift hook of the tool: while Shift is held a click or a marquee adds
// to the selection. 2 when it handled a new press, else 0.
short ExtendSelectOptions(short ignored);

// Non-zero while Shift extends the selection (the Shift state last seen).
extern long extendSelect;
// 1 while Option is held: drags make copies.
extern short gCopyFlag;
// The Option state last seen by the Option hook.
extern long lastOptionID;
// Set by a move step when the move is large enough to be questioned.
extern short dragFlag;

// The constraint solver's dynamic drag, to which a drag of constrained
// curves is handed (only in an edition that offers the solver).
// The text tool's on-screen editing of a text (TEXT_EditOnScreen), which a
// double-click on the one selected text of that kind starts.
struct ModifyToolHooks {
    void (*constraintDrag)(const Pt3D& start) = nullptr;
    void (*editTextOnScreen)(EntData* text) = nullptr;
    // The handles of a single clip plane being dragged: phase 1 begins the
    // drag (its first step is measured from its own start) and returns the
    // active handle, -1 for none; phase 2 ends it, resetting the plane's
    // active handle to -1.
    short (*clipPlaneDrag)(EntData* plane, short phase) = nullptr;
    // The face move of a solid (the solid tools' move feature): `face` of
    // `solid` moved from `from` to `to` as one undo command; 1 when made.
    short (*moveFace)(EntData* solid, long face, const Pt3D& from, const Pt3D& to) = nullptr;
    // The attribute sets of a dragged copy's source given to the copy (the
    // bill of materials).
    void (*copyAttributes)(EntData* from, EntData* to) = nullptr;
};
ModifyToolHooks& MODIFY_Hooks();

// The Option hook of the modify tool (the projection tool has its own
// CopyOptions): copy mode while Option is held. 2 when it started.
short ModifyCopyOptions(short ignored);

// The entities a drag or nudge moves: the shown ones that are selected or
// have selected parts; none when one of them is a curve or polygon that
// depends on a parent; a solid or surface whose ancestor moves, and a group
// member whose group moves, are carried along and left out.
void BuildModifyList(std::vector<EntData*>& list);
// One move step of the list by `step`: the first step (first non-zero)
// opens the undo command and records the entities (with first 2, the
// copies just made as new), `now` - `start` being the whole move.
// `noDraw` leaves the drawing to the caller (a nudge has the window redraw
// both areas at once).
void modifyselects(std::vector<EntData*>& ents, const Pt3D& step, short* first, short noDraw, const Pt3D& now,
                   const Pt3D& start);
// Ends a move of `list`: closes its undo command; unless a new tool ended
// it, regenerates the dependants when AutoRegen is on and a moved entity has
// links (a failure undoes the move), and asks whether to keep a large move
// (a no undoes it).
void ModifyCleanUp(const std::vector<EntData*>& list);
// Drags the selection (or copies of it) from `start` while the button is
// down; 1 when it moved, 0 when the button came up without a step.
short ModifyDrag(const Pt3D& start);
// Moves the picked face of the first selected solid by a press and drag:
// the pointer is followed while the button is held, and on release the
// face is moved from the press to the last point as one undo command (the
// solid tools' face move). Nothing without a face of a solid picked first,
// or when the pointer did not move.
void ModifyFace();
// Nudges the selection for an arrow key (128 left, 129 right, 130 up, 131
// down along the work plane's axes).
void ModifyKeyHit(char key);
// A copy of the entity in place, appended and selected; the source
// deselected. Null when the entity cannot be copied.
EntData* SimpleCopy(EntData* entity);
// An instance of a solid or free-form surface in place, appended and
// selected; the source's selection is the caller's. Null when none is made.
EntData* CopyAsInstance(EntData* entity);

// The diagonal of the box enclosing the model boxes of the list's entities;
// 0 when none has one.
double maxLen(const std::vector<EntData*>& list);
// Whether a move of `distance` is large enough to be questioned: the
// copying preferences ask for it, and it exceeds both their share of the
// moved entities' size and their least length.
bool isLargeMove(const std::vector<EntData*>& list, double distance);
// Asks whether to keep a large move; true for yes.
bool keepLargeMove();
