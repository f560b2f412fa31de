// Entity-list commands of the Edit menu that change how the selected
// objects are displayed or represented: the resolution command (the object
// resolution dialog's only caller), simplification and the reversal of
// directions. They live here, beside that dialog, because they reach the
// solids, the free-form surfaces and the dialog, which lie below this
// folder and above the entity model.
#pragma once

class ASurfClass;

// Edits the resolution, isolines, silhouettes, precise facets and even
// distribution of the selected curves, polygons, solids and free-form
// surfaces in the object resolution dialog, as one undo command.
void ENTLIST_ChangeResolution();
// Replaces the selected curves by simpler ones (a curve of length 1e-7 or
// less by a point) and the bodies of the selected solids and surfaces by
// simplified copies when they lose free-form faces; reports the counts.
void ENTLIST__SimplifyEntity();
// Reverses the selected curves, plane and free-form surfaces, meshes and
// polygons, as one undo command.
void ENTLIST_ChangeDirection();
// Reverses the surface and regenerates the render decals it carries.
void ChangeSurfDirection(ASurfClass* surface);
