// The entity model's feature history module (FEATU_): regenerating a
// solid's whole history in order with reports that name the failing
// feature, regenerating features after the design explorer suppressed or
// reordered them, stepping through a history for the user, copying an
// entity with everything it was built from, and preparing a solid to live
// without its history. It belongs to the entity model; it is built here,
// beside the solids, because it regenerates solids and reads their bodies.
#pragma once

#include <map>

class EntData;
class SolidClass;
class qozList;

// Appends the features that follow `base` (through splits), taking their
// clues where they have none; 1 when the list is not empty, 0 for a null base.
short FEATU_BuildFeatureList(SolidClass* base, qozList* list);
// Of a and b, the first met walking a's history from its first solid; null
// when the walk ends before.
SolidClass* FEATU_FindFirstFeature(SolidClass* a, SolidClass* b);
// Regenerates the history that `solid` belongs to, from its first due
// feature; on a failure reports the feature, its part and layer, marks the
// rest failed and not due, and answers 0.
short FEATU_RegenTree(SolidClass* solid, short withProgress);
short FEATU_RegenSuppressedList(qozList* features);
short FEATU_RegenReorderList(qozList* features);
short FEATU_UpdateSketchFeatures(SolidClass* sketch);
// Shows each feature of the history in turn in place of the finished solid,
// waiting for an event after each; auto-save is held meanwhile and the
// owner kinds and the last feature's body are put back on every way out.
// `wait` replaces the note and the wait for an event when given.
void FEATU_Replay(SolidClass* solid, void (*wait)(SolidClass* feature, EntData* last) = nullptr);
// The text in a note titled with the module's title.
void FEATU_DisplayError(const char* text);
// For an instance, the solid it was instanced from (*isInstance 1).
EntData* FEATU_GetInstanceParent(EntData* e, short* isInstance);

using FEATU_CopyMap = std::map<EntData*, EntData*>;
// Copies e with everything it was built from into `copies` (in creation
// order); *inputs the copy of e's input chain end. 1 when it is set; a
// failed copy leaves nothing behind (the copies made are deleted) and 0.
short FEATU_CopyHistory(EntData* e, qozList* copies, EntData** inputs);
// One copy, recorded in the map and appended to `copies`; null when the
// source is missing or cannot be copied faithfully (the copy is not kept).
EntData* CreateCopyEntity(EntData* from, qozList& copies, FEATU_CopyMap& old2new);
// Copies `from` (an input of refFrom, whose copy is refTo) and its inputs
// (an explicit stack: a long chain is no deep recursion); null on failure.
EntData* CopyInputs(EntData* from, EntData* refFrom, EntData* refTo, qozList& copies, FEATU_CopyMap& old2new);
// Gives the copies the link records between their sources.
void CopyPCLinks(EntData* a, EntData* b, EntData* aCopy, EntData* bCopy);

// A solid without a body takes the body of its history's last solid or of
// its container; 1 when it has or gets one.
short FEATU_PrepareForRemoveLinks(SolidClass* solid);
short FEATU_RemoveDataOnlySolids(SolidClass* solid);
