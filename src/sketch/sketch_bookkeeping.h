// The constraint and dimension bookkeeping of sketches: the constraints of
// an entity, deleting and restoring constraints and dimensions together with
// their geometry, copying coincidences with copied curves, recognising an
// arc as a fillet, the edge curve a constraint or dimension refers to, the
// dimension names kept in step with their variables, and the selection
// filter of sketch mode.
#pragma once

#include <vector>

#include "base/math/matrix4.h"
#include "base/qoz_list.h"

class EntData;
class CircleClass;
class CurveClass;
class DCMClass;
class DCMGEIClass;

// Any constraint kind in a query.
inline constexpr short DCM_AnyKind = 100;
// The deleted value that marks the geometry deleted before its sketch was:
// restoring the sketch brings back exactly these.
inline constexpr unsigned char DCM_DeletedWithSketch = 10;

// Appends e's constraints of that kind (or any, DCM_AnyKind) in link order;
// deleted ones only with `includeDeleted`, each once with `unique`.
short DCM_BuildConstraintList(EntData* e, short kind, qozList& list, short unique, short includeDeleted);
// Appends e unless the list holds it: 1 when appended.
short AddEntToList(qozList* list, EntData* e);
// The copy at the index of e's first occurrence among the sources, or null.
EntData* FindCopy(qozList& sources, qozList& copies, EntData* e);
// The dimensions of the sketch (or of the first listed entity's sketch), or
// with a list and no sketch those hanging on the listed entities.
short DCM_GetDimensions(EntData* sketch, qozList* list, std::vector<EntData*>& dims);

// The constraints and dimensions of a removed (or restored) entity follow
// it: recorded for undo with `recordUndo`, else given the deleted value.
// A sketch marks its already deleted curves and constraints with
// DCM_DeletedWithSketch, and on restoring brings back exactly those. 1.
short DCM_UpdateAfterDelete(EntData* e, short deletedValue, short recordUndo);
// Every constraint of the curve removed (erased; recorded for undo with
// `recordUndo`, else deleted value 1): the corner tools' slot.
short DCM_RemoveAllConstraints(EntData* e, short recordUndo);
// The constraints of one kind removed without erasing (deleted value 2).
void DCM_RemoveConstraints(EntData* e, short kind, short recordUndo);

// Copies the coincidences among the sources onto the matching copies; the
// new constraints appended. Their number; 0 when the lists differ in length
// or are empty.
short DCMCopyCoincidentList(qozList& sources, short unused, qozList& copies, qozList& newConstraints);
// Whether the arc is a fillet: under 359.98 degrees, with exactly two
// tangent constraints whose other curves exist; `first` is the curve at the
// arc's start. Either out-argument may be null.
short DCM_IsFillet(CircleClass* arc, CurveClass** first, CurveClass** second);
// The other curve of a tangent constraint on e.
void GetTangentCurvePt(DCMClass* constraint, EntData* e, CurveClass** other);

// A solid's last edge curve of that edge id (null when none); any other
// entity itself.
EntData* DCM_GetCurveEdge(EntData* e, long edgeId);
// The entity a dimension measures at its first (1) or second end: a curve,
// point or surface itself (fromSolid 0), or a solid's edge curve (1).
EntData* GetDimCurve(EntData* dim, EntData* e, short which, short* fromSolid);
// Turns a dimension's stored direction vectors by the transform.
void UpdateDimensions(EntData* dim, Matrix4& m);
// A constraint's connection parameter on one of its curves, stored in the
// constraint and in the node (tangent, coincident and normal kinds only).
void DCMUpdateParameter(DCMGEIClass* node, DCMGEIClass* curveNode, double value);

// Renames the dimension and the variable of its name together (nothing
// without such a variable); mode 2 leaves the feature tree, mode 1 the
// object editing dialog alone.
void DCM_UpdateDimenName(EntData* dim, const char* name, short mode);
// Names a new dimension "D" and one more than the largest number that
// follows the first character of the document's dimension names.
void DCM_SetDimenName(EntData* dim);

// Whether variable names are shown; setting it answers the previous value.
short DCM_ShowVarNames();
short DCM_ShowVarNames(short show);
// Every constraint takes the sketch's show-constraints flag; the view is
// drawn again.
void DCM_ShowHide();
// Sketch mode refuses to pick a locked entity whose pen ends in no axis
// arrow (the sketch's own axis lines); 1 when e may be picked.
short DCM_ValidSelect(const EntData* e, short mode);
