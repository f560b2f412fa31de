// Dragging a render library entry from the library grid into the drawing
// window: the drag loop that follows the mouse while the button is held,
// the pick of the object (and face) under it, and the two track callbacks
// that apply what is dropped: a material, background, foreground or
// environment map given to the object under the mouse, and a decal placed
// on the face under the mouse. Each drop that changes the document is one
// undo command.
#pragma once

#include <string>

#include "base/math/pt3d.h"
#include "input/point_input.h"
#include "platform/platform_types.h"

class EntData;
class qozRenderSpec;

// The cursors of a drag: the arrow once it ends, the open hand while no
// object is under the mouse, the closed hand over an object.
enum : short { RENLIBDRAG_ArrowCursor = 0, RENLIBDRAG_NoTargetCursor = 9, RENLIBDRAG_TargetCursor = 114 };

// The phases a track callback is called with.
enum : short { RENLIBDRAG_Start = 1, RENLIBDRAG_Drag = 2, RENLIBDRAG_Drop = 3 };

// Runs one drag of the entry into the current drawing window while the
// left button is held: track gets phase 1 once the mouse reaches the
// window, phase 2 at each poll over an object, phase 3 at the release (not
// when the drag was cancelled). The object under the mouse becomes the only
// selection. Escape, or another tool chosen (NewOption), ends it at once.
// 1 when the drag reached the drawing window, 0 otherwise.
short HandleDragDrop(qozRenderSpec* spec, DragCallback track);

// Polls the mouse until it is over the current drawing window, the button
// is up or NewOption is set, yielding a tick at each poll; Escape sets
// NewOption. p gets the window-local point and model its point of the
// current view. The button state (0 up).
short GetDrawWindowMouse(qozPoint& p, Pt3D& model);

// The solid, trimmed surface or decal under a window point, null for none;
// faceId gets the picked face's id (-1 without one). A picked face is also
// projected into the snap engine's face hit (point, normal, id, u, v).
EntData* SelectFacets(short x, short y, long* faceId);

// The track callbacks (phase 1 start, 2 drag, 3 drop).
short _ObjectTrackCB(EVT_DAClass* action, Pt3D point, short phase);
short _DecalFaceTrackCB(EVT_DAClass* action, Pt3D point, short phase);

// The entry a drag carries (null for none).
qozRenderSpec* RENLIBDRAG_Spec(const EVT_DAClass* action);
// The undo command name of a drop of the entry.
std::string RENLIBDRAG_UndoName(const qozRenderSpec& spec);
// Tells in the prompt line what an application gave: the entry's name and
// how many objects took it (a scene entry: 1); nothing when none did.
void RENLIB_TellApplied(const qozRenderSpec& spec, long objects);
// The track callback of a library by its capability bits (RENSPECDB_):
// objects and faces (materials) and objects or scene alone drag onto
// objects, faces alone (decals) onto faces; null for none.
DragCallback RENLIBDRAG_TrackOfCaps(unsigned caps);
