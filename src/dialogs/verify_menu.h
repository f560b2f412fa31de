// The Verify menu: the dispatcher of its items, the enabled and checked
// states that follow the selection, and the normals and curvature display
// toggles of the selected objects.
#pragma once

class EntData;

// Runs item `item` of the Verify menu (menu 137) and returns when it is
// done. Whatever the item does, also when it is cancelled or ends early,
// the prompt line gets its former instruction back and snapping is as it
// was. Returns 1.
short VERIFY_uio(short item);
// Sets the enabled and checked states of the Verify menu from the selection
// and the first shown, selected object (installed as the selection change's
// menu refresh).
void VERIFY_SetMenu();
// normalsOff becomes 1, then 0 when the first shown, selected object of the
// document shows normals; curvatureOff becomes 0 when it shows curvature
// (left as the caller set it otherwise).
void GetMenuStatus(short& normalsOff, short& curvatureOff);
// Some selection record's object is a plane or free-form surface, a solid
// or a mesh.
bool VerifySurfAnalItemsSelected();
// Item 12: every shown, selected eligible object takes the opposite of the
// first one's normals display, as one undo command.
void verify_normals();
// Item 13: the curvature display of every shown, selected eligible object
// flips on its own, as one undo command.
void verify_curvature();
// Regenerates an edited object (left due for regeneration when that fails)
// and, with `regenerateAll`, then everything due, with an alert when some of
// that fails: the object's result, the whole regeneration's, or 0.
short VERIFY_EditChanges(EntData* object, short regenerateAll);
